#pragma once
// The fight's name plates against the fight controls, as a player sees them:
// no name plate (name block and HP bar over an actor's head) of an actor in
// view lies under a control of the fight HUD (a skill button, the potion, the
// auto-fight toggle, the QTE button) or under the stick's ring, and the main
// player's own plate lies whole on the screen.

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

// The same test on given boxes (the main player's plate is plates[0] when
// bMain), the screen's size and the stick ring's centre and radius.
std::vector<std::string> Faults(const std::vector<std::pair<std::string, Box>>& plates, bool bMain,
                                const std::vector<std::pair<std::string, Box>>& controls, float fWidth,
                                float fHeight, float fRingX, float fRingY, float fRingRadius);

// Watches the frames: once a fight scene has loaded and its HUD has shown
// for a second, and at each call of AtEnd (from the way-out step, which names
// the fight " SCENE END"), prints a line "plates SCENE start ok",
// "plates SCENE END end ok" or the same with "covered: [FAULT]..." for "ok".
class Watch {
public:
    void Frame();
    void AtEnd(const std::string& strWhat);

private:
    void Report(const char* pszWhen, const std::string& strWhat);
    unsigned int m_nScene = 0;
    int m_nShownFrames = 0;
    bool m_bStartDone = false;
};

}  // namespace platecheck
