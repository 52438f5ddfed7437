#pragma once
// Replays the player's steps of a text file, one step a frame, for headless
// runs (--input-script). Lines, '#' starts a comment:
//   wait-state STATE [FRAMES]   until the game state is STATE
//   wait-page PAGE [FRAMES]     until the page is visible
//   wait-control PAGE ID [FRAMES]
//                               until the page and its control ID are visible
//   tap PAGE ID                 press and release at the centre of the control
//   click PAGE ID               the same, quicker than a frame: press and
//                               release reach the game together
//   pick PAGE ID ITEM           press and release on row ITEM (from 0) of the
//                               list box ID; the row must be scrolled into view
//   tap-object ID               press and release at the centre of the screen
//                               box of the current scene's monster object ID
//   press F PAGE ID             finger F (1-9) goes down at the control's centre
//   press F at X Y              finger F goes down at the design point (y up)
//   move F DX DY                finger F moves to DX, DY from where it went down
//   release F                   finger F goes up where it is
//   type TEXT                   the rest of the line as keyboard text
//   frames N                    let N frames pass
//   back                        the device's back key
//   open PAGE                   opens the page through its own Open
//   confirm-update [FRAMES]     until the start-up page is past its resource
//                               list (state 5 or later, or the game went on),
//                               tapping its OK button while it asks (state 4)
//   wait-msg CMD PARA[/ID] [FRAMES]
//                               until the client has received a server command
//                               CMD/PARA since the step before this one began;
//                               ID is the sub-id of PARA 247 or the function
//                               name of a script record (PARA 2, 3, 4, 251).
//                               A command ends one wait: two waits in a row
//                               want two commands
//   screenshot NAME             the frame is saved as NAME.png (NAME: 1-63 of
//                               A-Z a-z 0-9 _ -); the runner takes it with
//                               TakeScreenshot
//   close PAGE                  closes the page through its own Close
//   check PAGE [over SLOT]      the page gallery's checks of the page over the
//                               next two frames (the runner takes it with
//                               TakeCheck); its picture is saved as page<SLOT>.png.
//                               With "over SLOT" the page is a popup over the
//                               page of that slot, which shows around its panel
//   mark                        where the next loop goes back to
//   loop MINUTES                back to the step after the last mark (or the
//                               first step) until MINUTES of wall time have
//                               passed since the script began
//   answer-reconnect            from here on, whenever the game offers to
//                               reconnect a lost connection, its yes is tapped,
//                               and the steps wait while the connection is
//                               down or its reconnection unanswered (at most
//                               kMaxHeldFrames frames in a row; then the
//                               script fails)
//   auto-fight                  the main player's auto-fight brain starts, as
//                               the fight HUD's auto-fight toggle starts it
//   way-out [SCENE END [PROOF...] [within=FRAMES]]
//                               the fight ended: the way back is counted from
//                               here. With SCENE END, until the end is proven:
//                               the player's last scene but the one he came
//                               into the game in was SCENE (any with "*") and
//                               each PROOF holds: page=PAGE (shown),
//                               msg=CMD/PARA[/ID][@OFF:VALUE|@OFF=TEXT] (the
//                               server sent it since SCENE was entered, the
//                               int32 at OFF being VALUE or the bytes there
//                               beginning with TEXT), state=won|timed-out|fallen
//                               (the fight scene's own count, or the player's
//                               HP at 0, since it was entered), no-page=,
//                               no-msg=, no-state= (the contrary:
//                               the script fails at once). Unproven within
//                               FRAMES (default 900), the script fails
//   way-back town|PAGE [FRAMES] until the player is back in the town or on
//                               the page; prints the way back
//   walk-pages [SKIPFILE [picks]]
//                               the reach walk (PageWalk.h): taps every control
//                               a player sees, breadth first, from the state the
//                               script has reached, and prints the path that
//                               first showed each page; SKIPFILE lists "SLOT ID"
//                               controls it leaves alone; "picks": a row whose
//                               tap changed its page leads to a state of its own
//                               (PageWalk::SetPicks). Pages shown before the
//                               step are printed with the script's taps, and
//                               those the script's taps open in the town are
//                               checked as they stand (the steps wait)
// PAGE is a page-table slot, or the layout file name of a page outside the
// table ("scriptdraw.xml"). A wait gives up after FRAMES frames (default 900);
// the script then fails, as does a tap or pick on a missing control or
// object, and a move or release of a finger that is not down.

#include <chrono>
#include <string>
#include <vector>

#include "PageWalk.h"
#include "PlateCheck.h"

namespace Cmd {
struct t_NullCmd;
}
namespace vx {
namespace ui {
class Dialog;
}
}  // namespace vx

class InputScript {
public:
    InputScript() = default;
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;
    // Takes its observer off the game manager's commands.
    ~InputScript();
    // False, with the reason in strError, for a file that cannot be read or a
    // bad line. At most 10,000 lines of at most 1,024 bytes.
    bool Load(const std::string& strPath, std::string& strError);
    // The same over the nLength bytes of a script's text.
    bool Parse(const char* pData, size_t nLength, std::string& strError);
    // One step; call once per presented frame.
    void Step();
    bool IsDone() const { return m_nNext >= m_vSteps.size() && !m_bReleasePending; }
    bool IsFailed() const { return m_bFailed; }
    // Rounds begun: the mark passed, and every loop back to it.
    long RoundsBegun() const { return m_nRounds; }
    // Whether the frame the next Step() follows is read: the step due is a
    // screenshot, a page check or the script's last (the run's last frame).
    bool ReadsNextFrame() const;
    // The name of a screenshot the last step asked for, once; false when none.
    bool TakeScreenshot(std::string& strName);
    // The page a check step asked for (its slot, 0 outside the table, its
    // picture's name and the page it is a popup over, or null), once; false
    // when none.
    // bInPlace: a check of the reach walk, of a page as a player meets it.
    bool TakeCheck(vx::ui::Dialog*& pPage, int& nSlot, std::string& strName, vx::ui::Dialog*& pUnder,
                   bool& bInPlace);
    // The last check in place (the reach walk's) was dropped: its page went
    // before its frames were drawn.
    void CheckMissed()
    {
        if (m_bWalks) {
            m_walk.CheckMissed();
        }
    }
    // Frames a check step lasts: the request and the two checked frames.
    static constexpr long kCheckFrames = 3;

private:
    enum Kind { kWaitState, kWaitPage, kTap, kPick, kType, kFrames, kConfirmUpdate, kTapObject, kPress, kMove, kRelease, kBack,
                kScreenshot, kTapAt, kCall, kOpen, kWaitMsg, kClose, kCheck, kMark, kLoop, kAnswerReconnect,
                kAutoFight, kWaitPageOrLoop, kWalkPages, kWaitControl, kWaitClosed, kWayOut, kWayBack };
    static constexpr int kFingers = 10;
    struct tagStep {
        Kind eKind;
        int nLine;
        long a;  // slot (0 when strText names the page's layout), state or count;
                 // wait-msg: CMD
        long b;  // the waits' frames
        long c;  // pick: the row; press, move: x or dx; wait-msg: PARA; loop: the step it goes back to;
                 // check: the slot of the page it is a popup over, 0 for none
        long d;  // press, move: y or dy; wait-msg: the sub-id, -1 for any; tap: 1 for a click
        long nFinger;
        std::string strText;  // wait-msg: the function name, empty for any
        std::string strGoods;  // open: the goods id the page opens for, empty for none
        // call: the arguments, their count (in b) and which are booleans (bits of c).
        long args[4] = {0, 0, 0, 0};
    };

    // Reads PAGE into the step: a slot or a layout file name.
    static bool ParsePage(const std::string& strWord, tagStep& step);
    // Presses at the point; released on the next step.
    void Press(float x, float y);
    // Adds a tap to the path the reach walk credits the pages shown before it
    // with, and to the taps the walk may replay to reach those pages again.
    void NoteTap(const std::string& strTap, const PageWalk::Target& target);
    static PageWalk::Target TapTarget(const tagStep& step, PageWalk::Target::Kind eKind);
    // A drag the walk's replay asks for, one finger event (or none) a frame;
    // WalkDrag makes the next one, false when the drag is over.
    void BeginWalkDrag(const PageWalk::Action& action);
    bool WalkDrag();
    // The step's finger down, moved or up; false when it cannot be.
    bool Finger(const tagStep& step);
    void Fail(const tagStep& step, const char* pszWhat);
    // The game manager's observer: marks the current and the next step when
    // they are waits for this command.
    static void OnMsg(void* pContext, const Cmd::t_NullCmd* pCmd, int nLen);
    static bool IsMsg(const tagStep& step, const Cmd::t_NullCmd* pCmd, int nLen);
    // The observer on (while the script runs and has a wait-msg) or off.
    void Observe(bool bOn);
    // The next step becomes the current one.
    void Advance();
    // The first loop step after step nFrom; the step count when there is none.
    size_t NextLoop(size_t nFrom) const;
    // Taps yes on the reconnection offer when it shows; true when it did.
    bool AnswerReconnect();
    // The game connection is down or its token reconnection is unanswered.
    static bool Reconnecting();
    static constexpr long kMaxHeldFrames = 27000;

    std::vector<tagStep> m_vSteps;
    // Frames stepped so far, and the fight a way-out step named (" SCENE END" or empty),
    // the frame it ended on and the last tap since (the control that led back).
    long m_nFrame = 0;
    std::string m_strWayOut;
    platecheck::Watch m_plates;  // the name plates against the fight controls
    long m_nWayOutFrame = 0;
    std::string m_strWayTap;
    // The reach walk, and the taps of the script so far (its start-up path).
    PageWalk m_walk;
    bool m_bWalks = false;
    std::string m_strTaps;
    struct WalkDragEvent {
        uint32_t nType;  // 0: a frame without one
        float x, y;
    };
    std::vector<WalkDragEvent> m_walkDrag;
    size_t m_nWalkDrag = 0;
    size_t m_nNext = 0;
    bool m_bAnswerReconnect = false;
    long m_nRounds = 0;
    long m_nHeldFrames = 0;  // frames held in a row while reconnecting
    bool m_bStarted = false;
    std::chrono::steady_clock::time_point m_tStart{};
    long m_nFramesInStep = 0;
    bool m_bReleasePending = false;
    float m_fTapX = 0.0f;
    float m_fTapY = 0.0f;
    bool m_bFailed = false;
    std::string m_strScreenshot;
    bool m_bObserving = false;
    bool m_bObserved = false;  // the first step has decided whether to observe
    // A command a wait-msg waits for has come: [0] for the current step, [1]
    // for the next one.
    bool m_bMsgSeen[2] = {};
    vx::ui::Dialog* m_pCheckPage = nullptr;
    vx::ui::Dialog* m_pCheckUnder = nullptr;
    int m_nCheckSlot = 0;
    std::string m_strCheckName;
    // Fingers down and where they went down and are now (design points).
    bool m_bFingerDown[kFingers] = {};
    float m_fFingerX0[kFingers] = {};
    float m_fFingerY0[kFingers] = {};
    float m_fFingerX[kFingers] = {};
    float m_fFingerY[kFingers] = {};
    long m_nFingerDownFrame[kFingers] = {};

    // What proves a way-out step's end: a page shown (or not shown), a server
    // command come since the fight scene was entered (or not come), its int32
    // at an offset holding a value or its bytes there beginning with a text.
    struct EndProof {
        size_t nStep = 0;  // the way-out step it belongs to
        bool bNot = false;
        bool bPage = false;
        int nState = 0;    // a state of the fight scene (kFightWon...), 0 for none
        tagStep spec{};    // a page as wait-page's, a command as wait-msg's
        long nAt = -1;     // the offset, -1 for none
        long nValue = 0;
        std::string strValue;  // the text there (empty: the int32 nValue)
        long nSeenFrame = -1;  // the frame the command last came on
        std::string strWord;  // as written
    };
    // Reads one proof word of the way-out step at nStep; false when it is none.
    bool ParseEndProof(const std::string& strWord, size_t nStep);
    // Whether the way-out step's end is proven; the first proof missing, or a
    // proof against it, named.
    bool ProveEnd(const tagStep& step, std::string& strMissing, std::string& strAgainst) const;
    std::vector<EndProof> m_vProofs;
    // The scene the player came into the game in (the town), the fight scene
    // he was last in (another; 0: none yet), the frame he entered it on and
    // what it has come to since: won, timed out, the player fallen.
    enum { kFightWon = 1, kFightTimedOut = 2, kFightFallen = 4 };
    long m_nHomeScene = 0;
    long m_nFightScene = 0;
    long m_nFightSceneFrame = 0;
    int m_nFightState = 0;
    void NoteFightScene();
};
