#pragma once
// The name plates against the controls that stand on the screen, as a player
// sees them: no name plate (name block, worn title and HP bar over an actor's
// head) of an actor in view lies under a control of the fight HUD (a skill
// button, the potion, the auto-fight toggle, the QTE button) or, in the town,
// under a control of the town's HUD (info bar, its hints, the activity icons,
// quest tracker, chat strip, clock strip, team panel), nor under the stick's
// ring, and the main player's own plate lies whole on the screen.

#include <string>
#include <vector>

namespace platecheck {

// A box in design points, y up.
struct Box {
    float left, right, low, high;
};

// One fault a line ("Lv10 Weir under 5000"); empty when the frame passes or no
// fight HUD is shown.
std::vector<std::string> Faults();
// The same in the town ("Aster#1 under 27:16"); empty outside the town or
// while a page stands over it.
std::vector<std::string> TownFaults();

// The same test on given boxes (the main player's plate is plates[0] when
// bMain), the screen's size and the stick ring's centre and radius.
std::vector<std::string> Faults(const std::vector<std::pair<std::string, Box>>& plates, bool bMain,
                                const std::vector<std::pair<std::string, Box>>& controls, float fWidth,
                                float fHeight, float fRingX, float fRingY, float fRingRadius);

// Watches the frames: once a fight scene has loaded and its HUD has shown
// for a second, and at each call of AtEnd (from the way-out step, which names
// the fight " SCENE END"), prints a line "plates SCENE start ok",
// "plates SCENE END end ok" or the same with "covered: [FAULT]..." for "ok".
// In the town, each time the player has stood half a second on a new spot
// (half a unit from the last one checked), it prints "plates town SCENE X,Y ok"
// or the same with "covered: ...".
class Watch {
public:
    void Frame();
    void AtEnd(const std::string& strWhat);

private:
    void Report(const char* pszWhen, const std::string& strWhat);
    void TownFrame();
    static void Print(std::string strLine, const std::vector<std::string>& faults);
    unsigned int m_nScene = 0;
    int m_nShownFrames = 0;
    bool m_bStartDone = false;
    // The town: the spot last checked, the player's last position and the
    // frames it has stood there.
    int m_nTownScene = -1;
    bool m_bTownSpot = false;
    float m_fSpotX = 0.0f, m_fSpotY = 0.0f;
    float m_fLastX = 0.0f, m_fLastY = 0.0f;
    int m_nRestFrames = 0;
};

}  // namespace platecheck
