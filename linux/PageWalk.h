#pragma once
// The reach walk (the input script's "walk-pages" step, scripts/reach.sh):
// from the town, taps every control a player sees, breadth first, and notes
// for each page of the page table the first path of taps that showed it.
// Between branches it puts the town back as it was (closes the pages it
// opened, returns to the town scene): resetting is not reaching, so no path
// holds it. The input script performs the taps the walk asks for.
//
// Targets of a state: the visible, enabled controls of the pages shown since
// the town (of the town's own pages in the town), the shown rows of their list
// boxes, the drawn icons of the activity bar, points on a grid over each large
// area a page draws its own rows or cards in (where no smaller control lies)
// and, in the town, the scene's objects that answer a touch, the other
// players standing in it and the device's back key. A tap that
// changes nothing is replayed before the next one (it may have scrolled) but
// left out of the printed path; one that shows new controls on its page (a
// tab) leads to a state of its own, once for each such tap; one that hides
// controls of its page still to be tapped (a panel over them, another view)
// puts the page back as it was (a reset) before the next tap. A tap whose
// page-table slot and control are in the skip list is left out (it would leave the game: switching the account).
// The pages the town pushes on arrival come back whenever a tap enters the
// town again: after such a load the walk waits until each has shown, a path's
// replay closes them before each of its taps (but where the path itself
// opened them) and does not hold them against the replay.
// Each page a tap of the walk first shows is checked as the page gallery's
// check step checks a page (GalleryCheck.h), as it stands over what lies
// under it: over the page the tap was made on, or over the town, without the
// announcement marquee that runs over every page for a while after each
// arrival in the town and the prompt strip's notices (held back during the
// check's frames; their own pages are checked with them), and without a page that came over it since which none of
// the check's taps showed (an earlier tap's late answer: closed first, the
// page then stands its delay again); the walk waits for the check before it
// goes on.
// Some pages cannot be waited for: the login's (a held script would miss the
// states it waits for) and the loading pages, which go by themselves. Those
// are checked in passing: once they have shown kPassingDelay frames in a
// row, while the script (or the walk) goes on. A check whose page went
// before its frames were drawn (CheckMissed) is taken in passing the next
// time the page shows.
// A tap has settled once what is shown stands still and, when it sent the
// server anything, the server has echoed a ping sent behind it: the server
// answers in order, so every answer to the tap's requests has been handled
// by then (a page whose rows come in a later answer is not passed over).
// A tap of the walk's that sent the server a request and, once it has
// settled, changed nothing a player sees (no page, no notice of the prompt
// strip or the marquee, no state of a control shown, the player standing
// still) is a silent tap: "reach-silent TAP REQUESTS PATH", once for each tap.
// Output, on standard output: "reach SLOT PATH" when a page first shows,
// "reach-push SLOT" for a page that showed by itself in the town before the
// walk (pushed on arrival), "reach-walk done N targets M resets" at the end.

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vx {
namespace ui {
class Dialog;
class Control;
}
}  // namespace vx
namespace Cmd {
struct t_NullCmd;
}

class PageWalk {
public:
    struct State;
    // What a player sees of one tap: the requests it sent the server and
    // whether anything shown changed since Arm (see the file comment).
    class TapWatch {
    public:
        TapWatch() = default;
        TapWatch(const TapWatch&) = delete;
        TapWatch& operator=(const TapWatch&) = delete;
        ~TapWatch();
        // Before the tap: what is shown now; the prompt strip's notices are
        // emptied, so that one the tap brings is new. Watches the sends from here.
        void Arm();
        // Each frame while the tap settles.
        void Frame();
        // The requests the tap sent ("1/149 1/3:s_name 1/247:32", each once,
        // in order: a script notify or call with its function's name, a 1/247
        // with its sub-id; not the pings and the keep-alive), empty for none.
        // Only those sent before the kTapFrames-th Frame, and not while a page
        // draws, are the tap's: a page's own timer may ask meanwhile.
        std::string Requests() const;
        // Whether anything a player sees changed since Arm.
        bool Changed() const;
        // The controls of the pages shown (or of pOnly alone), as a player
        // sees them: one text.
        static std::string Look(const vx::ui::Dialog* pOnly = nullptr);

    private:
        static void OnSend(void* pUser, const Cmd::t_NullCmd* pCmd, int nLen);
        static std::set<std::string> Shown(const State& s);
        static constexpr size_t kMaxSent = 16;
        static constexpr int kTapFrames = 2;
        std::vector<std::string> m_sent;
        int m_nFrames = 0;
        std::set<std::string> m_pages;
        int m_nGameState = 0, m_nScene = 0;
        std::string m_strLook;
        size_t m_nNotices = 0, m_nGold = 0;
        bool m_bNoticed = false;
        bool m_bWalked = false;
    };

    // One tap: a control (slot or layout, id), a list row, a scene object,
    // another player in the scene or a drawn point of a page.
    struct Target {
        enum Kind { kControl, kRow, kObject, kPoint, kBack, kPlayer, kDrag } eKind = kControl;
        int nSlot = 0;            // page-table slot; 0 outside the table
        std::string strLayout;    // outside the table: the layout file name
        unsigned int nID = 0;     // control, list box, object or player id
        long nRow = 0;            // list row; drawn point: its index
        float x = 0.0f, y = 0.0f; // drawn point (design, y up); a drag's start
        float dx = 0.0f, dy = 0.0f;  // how far a drag goes (a script's, replayed)
        std::string Label() const;
    };
    // What the walk wants done this frame.
    struct Action {
        bool bTap = false;
        bool bBack = false;  // the device's back key instead
        bool bDrag = false;  // a finger drawn from x, y by dx, dy instead
        float x = 0.0f, y = 0.0f;
        float dx = 0.0f, dy = 0.0f;
    };

    // Picks: a row or drawn point whose tap changed its page's controls (a
    // list's row chosen, its details shown) leads to a state of its own, in
    // which the page's controls are tapped with the pick made (at most
    // kMaxPicks a page).
    void SetPicks(bool bOn) { m_bPicks = bOn; }
    static constexpr int kMaxPicks = 12;
    // Skip list lines "SLOT ID" ('#' comments); false for a bad line.
    bool AddSkip(const std::string& strLine);
    // A tap (or drag) of the script before the walk: the pages it opens from
    // the town are walked on from, their path of the script's taps replayed.
    void NoteScriptTap(const Target& t);
    // Every frame from the script's start: pages that show before the walk are
    // noted with the script's taps so far (strPath), but those that showed by
    // themselves in the town before the script's first tap there (pushed on
    // arrival). A page the script's taps in the town open is credited with the
    // taps since the last one made while the town showed none but its own pages.
    void Observe(const std::string& strPath);
    // One frame of the walk; true when it is over.
    bool Step(Action& action);
    // Each command the game manager received, after its handler.
    void OnMsg(const Cmd::t_NullCmd* pCmd, int nLen);
    // Whether the next Step() ends the walk (its frame is the last one).
    bool Ending() const { return m_ePhase == kDone; }
    // Whether the town it walks from is settled and the start-up's pages noted.
    bool Started() const { return m_ePhase != kStart && !PreludeChecking(); }
    // The page check the walk asks for (the page, its slot, 0 outside the
    // table, its picture's name and the page it is a popup over, or null),
    // once; false when none (or the page has gone since). The walk waits
    // kCheckDelay and then kCheckFrames frames for it.
    bool TakeCheck(vx::ui::Dialog*& pPage, int& nSlot, std::string& strName, vx::ui::Dialog*& pUnder);
    // Whether a check of a page the script's taps opened before the walk is
    // under way: the script waits, and Step() runs it (its actions are none).
    bool PreludeChecking() const { return m_ePhase == kCheck && m_eAfterCheck == kStart; }
    // Whether a check is asked for or under way: its frames are read.
    bool Checking() const { return m_ePhase == kCheck && m_nFrames + 1 >= kCheckDelay; }
    // The check asked for last was dropped: its page went before its frames
    // were drawn. It is checked in passing the next time the page shows.
    void CheckMissed();
    // A page checked in passing is asked for once it has shown kPassingDelay
    // frames in a row; no other check is asked for in the kPassingFrames
    // frames that follow (the check's own).
    static constexpr long kPassingDelay = 3;
    static constexpr long kPassingFrames = 4;
    // A page is checked once it has stood kCheckDelay frames (a page that
    // slides or fades in has come to rest); the check takes kCheckFrames.
    static constexpr long kCheckDelay = 15;
    static constexpr long kCheckFrames = 4;

    // The signature of what is shown: visible pages, game state, scene.
    struct State {
        std::set<std::string> pages;  // "SLOT" or a layout name
        int nGameState = 0;
        int nScene = 0;
        bool operator==(const State& o) const
        {
            return pages == o.pages && nGameState == o.nGameState && nScene == o.nScene;
        }
        bool operator!=(const State& o) const { return !(*this == o); }
    };
    static State Current();
    // The centre of a target now; false when it is not there (not shown).
    static bool Locate(const Target& t, float* pX, float* pY);
    // The targets of a state: see the file comment.
    std::vector<Target> Targets(const State& base) const;

private:
    enum Phase { kStart, kResetClose, kResetWait, kReplay, kPushedWait, kExpand, kTapSettle, kRestoreWait, kCheck,
                 kDone };
    struct Node {
        std::vector<Target> path;   // every tap from the town, replayed
        std::vector<State> states;  // the state after each tap of the path
        std::vector<bool> shown;    // the taps printed: those that changed the state
        // The first taps are the script's (a page it opened before the walk):
        // the states after them are taken as the replay meets them.
        size_t nScript = 0;
        std::string strPage;  // the page the script's taps opened
        bool bTab = false;    // a new view of the page the last tap was made on
        bool bPick = false;   // a row or point picked on it (see SetPicks)
    };
    // Queues the state the last tap of path reached on its own page, walked
    // later from the node's state: a tab's view (&Node::bTab) or a pick (&Node::bPick).
    void QueueView(const std::vector<Target>& path, const std::vector<bool>& shown, bool Node::*pKind);
    // The taps from the town to the node's state, a script's path as one.
    static size_t Depth(const Node& node);
    void Note(const State& before, const std::vector<Target>& path, const std::vector<bool>& shown);
    // A silent tap (see the file comment) of the expansion's last tap t, told once.
    void NoteSilent(const Target& t, const std::vector<Target>& path, const std::vector<bool>& shown);
    // Whether what the settling tap sent has been answered: a ping is sent
    // behind it and false returned until its echo (see Settled).
    bool AnswersIn();
    // Whether the tap just settled entered the town again (a scene load, or
    // the pages pushed on arrival showing together): those pages are not its.
    bool Arrived(const State& before, const State& now) const;
    // The pages pushed on arrival that now shows but expected does not.
    std::set<std::string> Pushed(const State& now, const State& expected) const;
    // now less the pages pushed on arrival that expected does not show.
    State WithoutPushed(const State& now, const State& expected) const;
    static void AddDrawnPoints(vx::ui::Dialog* pPage, vx::ui::Control* pArea, const Target& page,
                               std::vector<Target>& out);
    void NoteStartUp();
    // The controls still to be tapped on t's page that are shown now.
    size_t ShownAhead(const Target& t) const;
    void BeginReset();
    void NextNode();
    bool Settled();
    // Back to the state a tap started from by closing what it opened, when it
    // stayed in the same scene and closed nothing: no reset, no replay.
    void Restore();
    // Closes the visible pages that are not in keep.
    static void CloseAllBut(const std::set<std::string>& keep);
    // After a load that ends in the town, the pages it pushes on arrival come
    // a few answers later: taps wait until each has shown (or kArrivalFrames).
    void WatchArrival();
    // The state the node's path reached (the town for the first node).
    const State& Reached() const { return m_node.path.empty() ? m_base : m_node.states.back(); }
    // Settling from now on (Settled): what is shown and the bytes sent so far.
    void ArmSettle();
    void BeginSettle(Phase eAfter);
    // Queues a check of each page of now that before did not show and that
    // is not checked yet (but the pages pushed on arrival); true when any.
    bool QueueChecks(const State& before, const State& now, const Target& t);
    // The next queued check, or eAfter once none is left.
    void NextCheck();
    // Checks in passing (see the file comment): the page, the page it is
    // checked over ("" for none) and the frames it has shown in a row.
    struct Passing {
        std::string strPage, strUnder;
        long nShown = 0;
    };
    std::vector<Passing> m_passing;
    long m_nPassingBusy = 0;  // frames left of the check in passing asked last
    // The check asked for last (a page's, not a tab view's) and its under page.
    std::string m_strAsked, m_strAskedUnder;
    // Queues the page to be checked in passing, once.
    void QueuePassing(const std::string& strPage, const std::string& strUnder);
    // A page queued for a check of its own is not checked in passing.
    void Unpass(const std::string& strPage);
    // Counts the frames each page to check in passing has shown; the one
    // due, when no other check is asked for or under way.
    bool TakePassing(vx::ui::Dialog*& pPage, int& nSlot, std::string& strName, vx::ui::Dialog*& pUnder);

    std::set<std::pair<int, unsigned int>> m_skip;
    TapWatch m_watch;
    bool m_bPicks = false;
    std::string m_strPickLook;         // the tapped page's controls before a row or point tap
    std::map<std::string, int> m_picks;  // picks made on each page
    std::set<std::string> m_silentTold;  // the silent taps printed
    std::set<std::string> m_noted;     // pages noted already
    struct StartUpPage {
        std::string strPage, strPath;
        std::string strRest;  // the script's taps when the town last stood as it was entered
        size_t nRest = 0, nTaps = 0;  // the same as counts of m_scriptTaps
        bool bInTown;  // first shown once the town was entered
        bool bTapped;  // and after a tap of the script's in the town
    };
    // Queues the state of a page the script's taps opened from the town.
    void QueueScriptPage(const StartUpPage& page);
    bool m_bTownSeen = false;
    std::string m_strTownPath;  // the script's taps when the town was entered
    // The pages shown in the town before the script's first tap there (its
    // own and its pushes), and the script's taps when no other page was last shown.
    std::set<std::string> m_townOwn;
    std::string m_strRest;
    std::vector<Target> m_scriptTaps;
    size_t m_nTownTaps = 0, m_nRestTaps = 0, m_nLastTaps = 0;
    std::string m_strLastPath;  // the script's taps in the frame before, and whether
    bool m_bLastRest = false;   // the town stood as it was then
    std::vector<StartUpPage> m_startUp;  // shown before the walk began
    std::set<std::string> m_arrival;     // pages that show by themselves on arriving in the town
    std::set<std::string> m_expanded;  // pages whose state is queued or walked
    std::set<std::set<std::string>> m_walkedStates;  // the pages of each state walked (but a tab's)
    std::set<std::string> m_tabs;      // taps that showed new controls on their page (tabs), queued
    std::vector<Node> m_queue;
    size_t m_nNode = 0;
    Node m_node;                    // the node being walked
    std::vector<Target> m_targets;  // its targets
    std::vector<Target> m_silent;   // taps since the state was reached that changed no page
    size_t m_nTarget = 0;
    size_t m_nShownAhead = 0;       // ShownAhead before the last tap of the expansion
    size_t m_nReplay = 0;           // taps of the path replayed
    long m_nReplayWait = 0;         // frames the next one has not been found (or moved)
    float m_fReplayX = -1.0f;       // where the next one was found the frame before
    float m_fReplayY = -1.0f;
    State m_base;
    State m_before;                 // the state the last tap started from
    State m_last;
    Phase m_ePhase = kStart;
    Phase m_eAfterSettle = kExpand;
    long m_nFrames = 0;             // frames in the phase
    long m_nStable = 0;             // frames the state has not changed
    int m_nResetTries = 0;
    int m_nPushedTries = 0;         // closings of pushed pages before a replay tap
    bool m_bReturned = false;
    long m_nTargetsTapped = 0;
    long m_nResets = 0;
    long m_nRestores = 0;
    long m_nFrameTotal = 0;
    // The echo that follows the tap's requests (see Settled): the bytes out
    // when settling began or the last ping left, the ping's clock and when it
    // left, the pings sent while settling, the frame's ping time seen last.
    long m_nOutAtEcho = 0;
    bool m_bEchoAsked = false;
    bool m_bEchoMet = false;
    uint32_t m_dwEchoClock = 0;
    std::chrono::steady_clock::time_point m_tEchoAsked{};
    int m_nEchoes = 0;
    long m_nPingSeen = -1;
    bool m_bLoaded = false;         // a scene was loaded since the tap
    int m_nStateAtArm = 0;          // the game state when settling began
    long m_nLoadedAt = -1;          // the walk's frame a load or state change was last seen
    bool m_bNodeBroken = false;
    bool m_bLoadSeen = false;        // a scene load is under way
    bool m_bArrivalPending = false;  // the town was entered again, its pushes not all shown yet
    long m_nArrivalFrom = 0;         // the walk's frame the load ended
    std::set<std::string> m_arrivalSeen;
    bool m_bPushesClosed = false;    // the pushes met before the next expansion tap were closed
    // The page checks: pages checked (or queued), those still to check with
    // the page each is checked over ("" for the town), the one asked for.
    std::set<std::string> m_checked;
    std::map<std::string, std::string> m_checkUnder;
    // Pages drawn behind the page their tap was made on, which covers them: that page.
    std::map<std::string, std::string> m_checkBehind;
    std::vector<std::pair<std::string, std::string>> m_checks;
    bool m_bCheckAsked = false;
    // The town's own pages not checked yet, queued where it stands clear.
    bool QueueTownChecks();
    std::string m_strCheck, m_strCheckUnder;
    // Closes the pages drawn over the page to check that its check does not
    // go with (not the town's, the tap's start, its under page or one still
    // to check): true when any.
    bool CloseOverCheck();
    int m_nCoverCloses = 0;  // closings of such pages for the check
    Phase m_eAfterCheck = kExpand;
};
