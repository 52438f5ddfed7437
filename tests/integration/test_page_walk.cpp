// The reach walk's building blocks: its skip list, the targets it finds on
// the pages shown (a modal page's controls but the skipped ones, the activity
// bar's drawn icons) and where each target lies; the input step that runs it;
// a path's replay that meets the town's pushes on arrival again; a tab that
// shows new controls on its page; a tap that hides controls still to be tapped;
// the page checks it asks for (a page come over the page to check closed
// first); the pages the script opened before it, walked on from; the login's
// pages and the loading pages, checked in passing.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "InputScript.h"
#include "PageTap.h"
#include "PageWalk.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/arena/TheArenaHelpPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/framework/SystemPage.h"
#include "interface/hud/PublicNotifyPage.h"
#include "vxUI/vxUIManager.h"

namespace {

class integration_page_walk : public GameTest {
protected:
    void HidePages()
    {
        for (int i = 0; i < CInterface::kSlotCount; ++i) {
            if (vx::ui::Dialog* page = m_pInterface->GetPage(i)) page->ShowWindow(false);
        }
        vx::ui::Manager::GetInstance()->EndPopup();
    }
    // The town a walk starts from: no page shown, the main loop running.
    void InTown()
    {
        HidePages();
        m_pManager->m_eGameState = E_MAINLOOP;
    }
    // The system page's controls that leave the game, which a walk leaves alone.
    static void SkipLeaving(PageWalk& walk)
    {
        for (const char* line : {"38 7000", "38 7001", "38 7002"}) {
            ASSERT_TRUE(walk.AddSkip(line));
        }
    }
    // Whether the walk's tap lands on control nID of the system page.
    static bool TapsSystemControl(unsigned int nID, const PageWalk::Action& a)
    {
        PageWalk::Target t;
        t.nSlot = 38;
        t.nID = nID;
        float x = 0.0f, y = 0.0f;
        return PageWalk::Locate(t, &x, &y) && x == a.x && y == a.y;
    }
    // A walk from the town, the system page's controls that leave the game
    // skipped: the system page (slot 38), or null when it lacks one of the
    // controls named.
    vx::ui::Dialog* WalkFromTown(PageWalk& walk, std::initializer_list<unsigned int> controls = {})
    {
        InTown();
        SkipLeaving(walk);
        vx::ui::Dialog* system = m_pInterface->GetPage(38);
        for (unsigned int nID : controls) {
            if (system && !system->GetControl(nID)) system = nullptr;
        }
        return system;
    }
    // A frame of that walk: until it starts, the town it walks from shows no
    // page (its only target is the back key).
    void WalkFrame(const PageWalk& walk)
    {
        Tick(16);
        if (!walk.Started()) {
            HidePages();
        }
    }
    // The system page's answer to the walk's action: the back key opens it
    // with control nID hidden (bTabShows) or shown, and its tab 2002 shows
    // (bTabShows) or hides nID.
    enum class SystemAnswer { kNone, kOpened, kTab, kControl };
    SystemAnswer AnswerSystemPage(const PageWalk::Action& action, unsigned int nID, bool bTabShows)
    {
        vx::ui::Control* control = m_pInterface->GetPage(38)->GetControl(nID);
        if (action.bBack) {
            m_pInterface->GetSystemPage()->Open(true);
            control->ShowWindow(!bTabShows);
            return SystemAnswer::kOpened;
        }
        if (action.bTap && TapsSystemControl(2002, action)) {
            control->ShowWindow(bTabShows);
            return SystemAnswer::kTab;
        }
        return action.bTap && TapsSystemControl(nID, action) ? SystemAnswer::kControl : SystemAnswer::kNone;
    }
};

// A page check the walk asks for.
struct AskedCheck {
    vx::ui::Dialog* page = nullptr;
    vx::ui::Dialog* under = nullptr;
    int slot = 0;
    std::string name;
    bool TakeFrom(PageWalk& walk) { return walk.TakeCheck(page, slot, name, under); }
};

TEST_F(integration_page_walk, skip_lines_name_a_slot_and_a_control)
{
    const struct {
        const char* line;
        bool ok;
    } cases[] = {
        {"38 7000", true}, {"38 7001 # quits", true}, {"# a comment", true}, {"", true},
        {"38", false},     {"0 5", false},          {"999 1", false},       {"x y", false},
    };
    for (const auto& c : cases) {
        PageWalk walk;
        EXPECT_EQ(walk.AddSkip(c.line), c.ok) << c.line;
    }
    const std::string bad = "walk-pages /nonexistent/reach.skip\n";
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(bad.data(), bad.size(), error)) << "a skip list that cannot be read";
    const std::string good = "walk-pages\n";
    InputScript plain;
    EXPECT_TRUE(plain.Parse(good.data(), good.size(), error)) << error;
}

TEST_F(integration_page_walk, a_walk_reads_none_of_its_frames)
{
    // A sketching run draws whole only the frames a script reads: a walk as the
    // script's last step reads none of its thousands (only the one it ends on)
    // but those of its page checks: here the town's own pages', checked first.
    InTown();
    const std::string text = "walk-pages\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text.data(), text.size(), error)) << error;
    long nRead = 0;
    for (int i = 0; i < 300 && !script.IsDone() && !script.IsFailed(); ++i) {
        Tick(16);
        script.Step();
        nRead += script.ReadsNextFrame() ? 1 : 0;
    }
    EXPECT_FALSE(script.IsDone()) << "the town's pages are still being walked";
    const long nTownPages = static_cast<long>(PageWalk::Current().pages.size());
    EXPECT_GT(nTownPages, 0);
    EXPECT_LE(nRead, nTownPages * (PageWalk::kCheckFrames + 2));
    // The walk may stop between a tap's press and its release: the finger is
    // lifted, or the next test's taps would be a second one, which pages ignore.
    ReleaseAt(0.0f, 0.0f);
    m_pInterface->HideAll();
    HidePages();
}

TEST_F(integration_page_walk, a_modal_page_offers_its_controls_but_the_skipped_ones)
{
    HidePages();
    CSystemPage* system = m_pInterface->GetSystemPage();
    system->Open(false);
    Tick(16);
    ASSERT_TRUE(system->IsVisible());
    PageWalk walk;
    ASSERT_TRUE(walk.AddSkip("38 7000"));
    const std::vector<PageWalk::Target> targets = walk.Targets(PageWalk::State{});
    ASSERT_FALSE(targets.empty());
    bool quit = false;
    for (const PageWalk::Target& t : targets) {
        SCOPED_TRACE(t.Label());
        EXPECT_EQ(t.nSlot, 38) << "only the modal page";
        EXPECT_FALSE(t.eKind == PageWalk::Target::kControl && t.nID == 7000u) << "skipped";
        quit = quit || (t.eKind == PageWalk::Target::kControl && t.nID == 7001u);
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(PageWalk::Locate(t, &x, &y));
        if (t.eKind == PageWalk::Target::kControl) {
            const RECTF& rc = system->GetControl(t.nID)->m_rect;
            EXPECT_FLOAT_EQ(x, (rc.left + rc.right) / 2.0f);
            EXPECT_FLOAT_EQ(y, (rc.top + rc.bottom) / 2.0f);
        }
    }
    EXPECT_TRUE(quit) << "a control not in the list is offered";
    system->Close();
    PageWalk::Target gone;
    gone.nSlot = 38;
    gone.nID = 7001;
    float x = 0.0f, y = 0.0f;
    EXPECT_FALSE(PageWalk::Locate(gone, &x, &y)) << "a closed page's control is not there";
}

TEST_F(integration_page_walk, the_activity_bars_drawn_icons_are_tapped_at_their_squares)
{
    HidePages();
    CLuaActivityPage* bar = m_pInterface->GetLuaActivityPage();
    bar->ShowWindow(true);
    bar->PushBackActivityInfo(41, 7, 10, 0, 0, "OnTouchSignIn");
    bar->SetShowOut(41, true);
    bar->PushBackActivityInfo(42, 7, 11, 0, 0, "OnTouchPray");  // not shown: no target
    Tick(16);
    PageWalk walk;
    // In the town (the state walked from) its own pages are tapped.
    const std::vector<PageWalk::Target> targets = walk.Targets(PageWalk::Current());
    RECTF rc;
    ASSERT_TRUE(bar->GetActivityControlRectf(41, rc));
    const float cx = (rc.left + rc.right) / 2.0f, cy = (rc.top + rc.bottom) / 2.0f;
    RECTF hidden;
    ASSERT_TRUE(bar->GetActivityControlRectf(42, hidden));
    const float hx = (hidden.left + hidden.right) / 2.0f;
    const auto at = [&](float x, float y) {
        return std::count_if(targets.begin(), targets.end(), [&](const PageWalk::Target& t) {
            return t.eKind == PageWalk::Target::kPoint && t.nSlot == 27 && t.x == x && t.y == y;
        });
    };
    EXPECT_EQ(at(cx, cy), 1) << "the shown icon";
    EXPECT_EQ(std::count_if(targets.begin(), targets.end(),
                            [&](const PageWalk::Target& t) { return t.nSlot == 27 && t.x == hx && hx != cx; }),
              0)
        << "the hidden icon";
    EXPECT_EQ(std::count_if(targets.begin(), targets.end(),
                            [](const PageWalk::Target& t) { return t.eKind == PageWalk::Target::kBack; }),
              1)
        << "the device's back key, which opens the system page in the town";
    bar->bar.erase(41);
    bar->bar.erase(42);
}

TEST_F(integration_page_walk, a_page_the_scripts_taps_open_in_the_town_is_credited_with_those_taps)
{
    // The script logs in and enters the town (a page pushed on arrival shows
    // before any tap there), then taps its way to a page; the walk credits that
    // page with the taps made in the town, and leaves the pushed one to itself.
    // Back in the town as it was, the next page opened is credited with the
    // taps since then only.
    InTown();
    PageWalk walk;
    vx::ui::Dialog* pushed = m_pInterface->GetPage(43);
    vx::ui::Dialog* list = m_pInterface->GetPage(85);
    vx::ui::Dialog* tapped = m_pInterface->GetPage(101);
    vx::ui::Dialog* bar = m_pInterface->GetPage(40);
    vx::ui::Dialog* bag = m_pInterface->GetPage(26);
    vx::ui::Dialog* popup = m_pInterface->GetPage(37);
    ASSERT_TRUE(pushed && list && tapped && bar && bag && popup);
    walk.Observe("129:1000 > 178:1002");
    pushed->ShowWindow(true);
    walk.Observe("129:1000 > 178:1002");
    pushed->ShowWindow(false);
    walk.Observe("129:1000 > 178:1002 > 43:1000");
    list->ShowWindow(true);
    walk.Observe("129:1000 > 178:1002 > 43:1000 > 27@754,570");
    tapped->ShowWindow(true);
    walk.Observe("129:1000 > 178:1002 > 43:1000 > 27@754,570 > 85:2004");
    tapped->ShowWindow(false);
    walk.Observe("129:1000 > 178:1002 > 43:1000 > 27@754,570 > 85:2004 > back");
    list->ShowWindow(false);
    walk.Observe("129:1000 > 178:1002 > 43:1000 > 27@754,570 > 85:2004 > back > back");
    bar->ShowWindow(true);
    walk.Observe("129:1000 > 178:1002 > 43:1000 > 27@754,570 > 85:2004 > back > back > 27@812,508");
    bag->ShowWindow(true);
    walk.Observe("129:1000 > 178:1002 > 43:1000 > 27@754,570 > 85:2004 > back > back > 27@812,508 > 40:20001");
    // A tap that closes its page at once and opens the next a frame later.
    bag->ShowWindow(false);
    bar->ShowWindow(false);
    walk.Observe("129:1000 > 178:1002 > 43:1000 > 27@754,570 > 85:2004 > back > back > 27@812,508 > 40:20001 > "
                 "26@210,444");
    popup->ShowWindow(true);
    walk.Observe("129:1000 > 178:1002 > 43:1000 > 27@754,570 > 85:2004 > back > back > 27@812,508 > 40:20001 > "
                 "26@210,444");
    popup->ShowWindow(false);
    testing::internal::CaptureStdout();
    PageWalk::Action action;
    for (int i = 0; i < 400 && !walk.Started(); ++i) {
        Tick(16);
        walk.Step(action);
    }
    ASSERT_TRUE(walk.Started());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("reach 85 town: 27@754,570\n"), std::string::npos) << out;
    EXPECT_NE(out.find("reach 101 town: 27@754,570 > 85:2004\n"), std::string::npos) << out;
    EXPECT_NE(out.find("reach 26 town: 27@812,508 > 40:20001\n"), std::string::npos) << out;
    EXPECT_NE(out.find("reach 37 town: 27@812,508 > 40:20001 > 26@210,444\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("reach 43 "), std::string::npos) << "pushed on arrival, not tapped: " << out;
    m_pInterface->HideAll();
}

TEST_F(integration_page_walk, a_replay_closes_the_pages_the_town_pushes_again_and_goes_on)
{
    // The town pushed page 43 on arrival (shown before any tap there). The walk
    // taps the back key (the system page); when it replays that tap to walk the
    // system page, the push comes back with it, as it does once a path enters
    // the town again. The replay goes on and the push is closed before the
    // system page's controls are tapped.
    PageWalk walk;
    vx::ui::Dialog* system = WalkFromTown(walk);
    vx::ui::Dialog* pushed = m_pInterface->GetPage(43);
    ASSERT_TRUE(pushed && system);
    pushed->ShowWindow(true);
    walk.Observe("129:1000");
    pushed->ShowWindow(false);
    testing::internal::CaptureStdout();
    PageWalk::Action action;
    int nSystemShown = 0;
    bool bWasShown = false;
    bool bPushClosedUnderSystem = false;
    for (int i = 0; i < 3000 && !walk.Ending(); ++i) {
        WalkFrame(walk);
        walk.Step(action);
        if (action.bBack) {
            m_pInterface->GetSystemPage()->Open(true);  // the town's way with the back key
        } else if (action.bTap) {
            break;  // a control of the system page: the replay went through
        }
        const bool bShown = system->IsVisible();
        if (bShown && !bWasShown && ++nSystemShown == 2) {
            pushed->ShowWindow(true);  // the push comes back with the replayed tap
        }
        bPushClosedUnderSystem = bPushClosedUnderSystem || (nSystemShown == 2 && bShown && !pushed->IsVisible());
        bWasShown = bShown;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(nSystemShown, 2) << out;
    EXPECT_EQ(out.find("replay differs"), std::string::npos) << out;
    EXPECT_TRUE(bPushClosedUnderSystem) << out;
    EXPECT_TRUE(action.bTap) << "a control of the system page is tapped: " << out;
    system->Close();
    m_pInterface->HideAll();
}

TEST_F(integration_page_walk, after_the_town_is_entered_again_the_replay_waits_for_its_pushes)
{
    // The town pushes page 43 on arrival, a few answers after the load; when it
    // shows it closes the page a tap opened (as the elves page does). Between
    // the back key's first tap (the system page) and its replay the town is
    // entered again: the walk taps nothing until the push has come, closes it
    // and opens the system page again, whose controls are then tapped. Whatever
    // the push's delay, the replay does not differ.
    for (const int delay : {1, 4, 8, 12, 20, 40}) {
        SCOPED_TRACE(delay);
        PageWalk walk;
        vx::ui::Dialog* system = WalkFromTown(walk);
        vx::ui::Dialog* pushed = m_pInterface->GetPage(43);
        ASSERT_TRUE(pushed && system);
        pushed->ShowWindow(true);
        walk.Observe("129:1000");
        pushed->ShowWindow(false);
        testing::internal::CaptureStdout();
        PageWalk::Action action;
        bool bWasShown = false, bLoaded = false, bControlTapped = false, bTappedBeforePush = false;
        int nLoadLeft = 0;     // frames of the load still to come
        int nSinceLoad = -1;   // frames since it ended
        for (int i = 0; i < 5000 && !walk.Ending() && !bControlTapped; ++i) {
            WalkFrame(walk);
            // The town walked from shows no page of its own, even when the game
            // shows its own after the load.
            for (int slot = 1; slot < CInterface::kSlotCount; ++slot) {
                vx::ui::Dialog* page = m_pInterface->GetPage(slot);
                if (page && slot != 38 && slot != 43 && page->IsVisible()) page->ShowWindow(false);
            }
            // The load as the walk sees it, whatever the game's own frame made of it.
            if (nLoadLeft > 0) {
                m_pManager->m_eGameState = E_WAITINGENTERSCENE;
                nSinceLoad = --nLoadLeft == 0 ? 0 : -1;
            } else {
                m_pManager->m_eGameState = E_MAINLOOP;
                if (nSinceLoad >= 0 && ++nSinceLoad == delay) {
                    system->ShowWindow(false);
                    vx::ui::Manager::GetInstance()->EndPopup();
                    pushed->ShowWindow(true);
                }
            }
            walk.Step(action);
            bTappedBeforePush = bTappedBeforePush || (nSinceLoad >= 0 && nSinceLoad < delay && (action.bBack || action.bTap));
            if (action.bBack) {
                if (pushed->IsVisible()) {
                    pushed->ShowWindow(false);  // the back key closes the push first
                } else {
                    m_pInterface->GetSystemPage()->Open(true);
                }
            } else if (action.bTap && system->IsVisible()) {
                bControlTapped = true;
            }
            const bool bShown = system->IsVisible();
            if (bWasShown && !bShown && !bLoaded) {
                bLoaded = true;  // the walk closed it: the town is loaded again meanwhile
                nLoadLeft = 3;
            }
            bWasShown = bShown;
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(bLoaded) << out;
        EXPECT_FALSE(bTappedBeforePush) << out;
        EXPECT_EQ(out.find("replay differs"), std::string::npos) << out;
        EXPECT_TRUE(bControlTapped) << "a control of the system page: " << out;
        system->Close();
        m_pInterface->HideAll();
        m_pManager->m_eGameState = E_MAINLOOP;
    }
}

TEST_F(integration_page_walk, a_tap_that_shows_new_controls_on_its_page_leads_to_a_state_walked_later)
{
    // The back key opens the system page with its control 7004 hidden; a tap
    // on its 2002 (a tab) shows 7004 and no page. The walk comes back to the
    // page through that tab and taps 7004.
    PageWalk walk;
    vx::ui::Dialog* system = WalkFromTown(walk, {2002, 7004});
    ASSERT_TRUE(system);
    testing::internal::CaptureStdout();
    PageWalk::Action action;
    bool bTabTapped = false, bRevealedTapped = false;
    for (int i = 0; i < 20000 && !walk.Ending() && !bRevealedTapped; ++i) {
        WalkFrame(walk);
        walk.Step(action);
        const SystemAnswer answer = AnswerSystemPage(action, 7004, true);
        bTabTapped = bTabTapped || answer == SystemAnswer::kTab;
        bRevealedTapped = answer == SystemAnswer::kControl;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(bTabTapped) << out;
    EXPECT_TRUE(bRevealedTapped) << "the control the tab showed: " << out;
    system->Close();
    m_pInterface->HideAll();
}

TEST_F(integration_page_walk, a_tap_that_hides_controls_still_to_be_tapped_puts_the_page_back_first)
{
    // The back key opens the system page; a tap on its 2002 hides 7003 (a panel
    // drawn over it) and shows nothing new. The walk puts the page back as it
    // was (the system page opened again) and still taps 7003.
    PageWalk walk;
    vx::ui::Dialog* system = WalkFromTown(walk, {2002, 7003});
    ASSERT_TRUE(system);
    testing::internal::CaptureStdout();
    PageWalk::Action action;
    int nOpened = 0;
    bool bHidingTapped = false, bHiddenTapped = false;
    for (int i = 0; i < 20000 && !walk.Ending() && !bHiddenTapped; ++i) {
        WalkFrame(walk);
        walk.Step(action);
        const SystemAnswer answer = AnswerSystemPage(action, 7003, false);
        nOpened += answer == SystemAnswer::kOpened ? 1 : 0;
        bHidingTapped = bHidingTapped || answer == SystemAnswer::kTab;
        bHiddenTapped = answer == SystemAnswer::kControl;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(bHidingTapped) << out;
    EXPECT_TRUE(bHiddenTapped) << "the control the tap hid: " << out;
    EXPECT_GE(nOpened, 2) << "the page opened again for it: " << out;
    system->Close();
    m_pInterface->HideAll();
}

TEST_F(integration_page_walk, the_pages_and_views_its_taps_first_show_are_checked_before_the_next_tap)
{
    // The back key opens the system page (over the town: no page under it);
    // its 2002 (a tab) shows 7004. The page is checked as reach38 and the
    // tab's view as reach38-2002, each once (though the page opens again for
    // each of its taps), and the walk taps nothing while a check runs.
    PageWalk walk;
    vx::ui::Dialog* system = WalkFromTown(walk, {2002, 7004});
    ASSERT_TRUE(system);
    testing::internal::CaptureStdout();
    PageWalk::Action action;
    std::vector<std::string> checks;
    long nCheckFrames = 0;
    bool bTappedInCheck = false, bRevealedTapped = false;
    for (int i = 0; i < 20000 && !walk.Ending() && !bRevealedTapped; ++i) {
        WalkFrame(walk);
        const bool bChecking = walk.Checking();
        walk.Step(action);
        bTappedInCheck = bTappedInCheck || (bChecking && walk.Checking() && (action.bTap || action.bBack));
        AskedCheck check;
        if (check.TakeFrom(walk)) {
            EXPECT_EQ(check.page, system);
            EXPECT_EQ(check.slot, 38);
            EXPECT_EQ(check.under, nullptr) << "over the town";
            checks.push_back(check.name);
        }
        nCheckFrames += walk.Checking() ? 1 : 0;
        bRevealedTapped = AnswerSystemPage(action, 7004, true) == SystemAnswer::kControl;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(bRevealedTapped) << out;
    ASSERT_FALSE(checks.empty()) << out;
    EXPECT_EQ(checks.front(), "reach38") << "the page first: " << out;
    EXPECT_EQ(std::count(checks.begin(), checks.end(), "reach38-2002"), 1) << "the tab's view once: " << out;
    std::vector<std::string> once = checks;
    std::sort(once.begin(), once.end());
    EXPECT_EQ(std::unique(once.begin(), once.end()), once.end()) << "no view checked twice: " << out;
    EXPECT_GE(nCheckFrames, 2 * (PageWalk::kCheckFrames - 1)) << "each check's frames are waited for";
    EXPECT_FALSE(bTappedInCheck);
    system->Close();
    m_pInterface->HideAll();
}

TEST_F(integration_page_walk, an_announcement_crossing_the_marquee_is_held_back_while_a_page_is_checked)
{
    // The back key opens the system page while an announcement crosses the
    // marquee (drawn over every page): the page's check sees no marquee, and
    // the announcement goes on where it stood once the check's frames are over.
    PageWalk walk;
    ASSERT_TRUE(WalkFromTown(walk));
    AddPublicNotify("a notice for the whole server");
    CPublicNotifyPage* marquee = m_pInterface->GetPublicNotifyPage();
    ASSERT_EQ(marquee->m_listNotify.size(), 1u);
    PageWalk::Action action;
    bool bChecked = false, bHeld = false, bBack = false;
    float fHeldAt = 0.0f;
    for (int i = 0; i < 2000 && !walk.Ending() && !bBack; ++i) {
        WalkFrame(walk);
        const float fBefore = marquee->m_listNotify.empty() ? 0.0f : marquee->m_listNotify.front().x;
        walk.Step(action);
        if (bChecked && !walk.Checking()) {
            bBack = true;
            break;
        }
        AskedCheck check;
        if (!bChecked && check.TakeFrom(walk)) {
            bChecked = true;
            bHeld = marquee->m_listNotify.empty();
            fHeldAt = fBefore;
        }
        if (action.bBack) {
            m_pInterface->GetSystemPage()->Open(true);
        }
    }
    ASSERT_TRUE(bChecked) << "the system page is checked";
    EXPECT_TRUE(bHeld) << "no announcement crosses the marquee during the check";
    ASSERT_EQ(marquee->m_listNotify.size(), 1u) << "the announcement is back after the check";
    EXPECT_EQ(marquee->m_listNotify.front().x, fHeldAt) << "where it stood";
    m_pInterface->GetSystemPage()->Close();
    m_pInterface->HideAll();
}

TEST_F(integration_page_walk, a_notice_of_the_prompt_strip_is_held_back_while_a_page_is_checked)
{
    // The back key opens the system page and a notice comes up on the prompt
    // strip over it (a refusal told; the strip draws over every page): the
    // page's check sees no notice, and it stands again once the check's frames
    // are over.
    PageWalk walk;
    vx::ui::Dialog* system = WalkFromTown(walk);
    CPromptPage* prompts = m_pInterface->GetPromptPage();
    ASSERT_TRUE(system && prompts);
    PageWalk::Action action;
    bool bChecked = false, bHeldAtCheck = false, bShownAfter = false;
    for (int i = 0; i < 2000 && !walk.Ending() && !bShownAfter; ++i) {
        WalkFrame(walk);
        walk.Step(action);
        AskedCheck check;
        if (!bChecked && check.TakeFrom(walk) && check.page == system) {
            bChecked = true;
            bHeldAtCheck = prompts->m_listPrompt.empty();
        }
        if (bChecked && !walk.Checking()) {
            bShownAfter = prompts->m_listPrompt.size() == 1;
            break;
        }
        if (action.bBack && !bChecked) {
            m_pInterface->GetSystemPage()->Open(true);
            prompts->Addprompt("not enough gold");
        }
    }
    ASSERT_TRUE(bChecked) << "the system page is checked";
    EXPECT_TRUE(bHeldAtCheck) << "no notice over it at its check";
    EXPECT_TRUE(bShownAfter) << "the notice stands again after the check";
    prompts->Addpromptclear();
    prompts->Close();
    system->Close();
    m_pInterface->HideAll();
}

TEST_F(integration_page_walk, a_page_that_comes_over_a_page_before_its_check_is_closed_first)
{
    // The back key opens the system page; a few frames later the late answer
    // of an earlier tap opens the arena's help page over it (no tap of the
    // walk showed it). The system page is checked as the front page, the help
    // page closed before, and only once the page has stood its delay again.
    PageWalk walk;
    vx::ui::Dialog* system = WalkFromTown(walk);
    CTheArenaHelpPage* help = m_pInterface->GetTheArenaHelpPage();
    ASSERT_TRUE(system && help);
    PageWalk::Action action;
    long nOpenedAt = -1, nHelpClosedAt = -1, nCheckedAt = -1;
    bool bHelpShownAtCheck = true;
    for (long i = 0; i < 2000 && !walk.Ending() && nCheckedAt < 0; ++i) {
        WalkFrame(walk);
        if (nOpenedAt >= 0 && i == nOpenedAt + 8) {
            help->Open();
        }
        walk.Step(action);
        if (nOpenedAt >= 0 && i > nOpenedAt + 8 && nHelpClosedAt < 0 && !help->IsVisible()) {
            nHelpClosedAt = i;
        }
        AskedCheck check;
        if (nOpenedAt >= 0 && check.TakeFrom(walk)) {
            EXPECT_EQ(check.page, system);
            EXPECT_EQ(check.name, "reach38");
            bHelpShownAtCheck = help->IsVisible();
            nCheckedAt = i;
        }
        if (action.bBack && nOpenedAt < 0) {
            m_pInterface->GetSystemPage()->Open(true);
            nOpenedAt = i;
        }
    }
    ASSERT_GE(nCheckedAt, 0) << "the system page is checked";
    EXPECT_FALSE(bHelpShownAtCheck) << "nothing stands over it at its check";
    ASSERT_GE(nHelpClosedAt, 0);
    EXPECT_GE(nCheckedAt - nHelpClosedAt, PageWalk::kCheckDelay - 1) << "it stood its delay again";
    EXPECT_TRUE(system->IsVisible());
    help->Close();
    system->Close();
    m_pInterface->HideAll();
}

TEST_F(integration_page_walk, a_page_its_tap_shows_behind_the_page_tapped_is_checked_as_that_page_goes)
{
    // The back key opens the system page, the front page; its 2002 shows the
    // arena's help page behind it (as a prompt the server's answer shows
    // under a shop): a player meets the help page once the system page is
    // closed. It is checked so, over nothing; then the walk goes on.
    PageWalk walk;
    vx::ui::Dialog* system = WalkFromTown(walk, {2002});
    CTheArenaHelpPage* help = m_pInterface->GetTheArenaHelpPage();
    ASSERT_TRUE(system && help);
    PageWalk::Action action;
    AskedCheck helpCheck;
    bool bSystemShownAtCheck = true;
    for (long i = 0; i < 20000 && !walk.Ending() && !helpCheck.page; ++i) {
        WalkFrame(walk);
        walk.Step(action);
        AskedCheck check;
        if (check.TakeFrom(walk) && check.page == help) {
            helpCheck = check;
            bSystemShownAtCheck = system->IsVisible();
        }
        if (action.bBack) {
            m_pInterface->GetSystemPage()->Open(true);
            vx::ui::Manager::GetInstance()->ActiveDialog(system);
        } else if (action.bTap && system->IsVisible() && TapsSystemControl(2002, action)) {
            help->ShowWindow(true);
            ASSERT_TRUE(PageWalk::Current().pages.count("105"));
        }
    }
    ASSERT_EQ(helpCheck.page, help) << "the help page is checked";
    EXPECT_EQ(helpCheck.under, nullptr);
    EXPECT_FALSE(bSystemShownAtCheck) << "the page over it was closed first";
    help->ShowWindow(false);
    system->Close();
    m_pInterface->HideAll();
}

// The pages checked in passing: while the script goes on, never held.
class integration_page_walk_passing : public integration_page_walk {
protected:
    // A frame of the script before the walk: its steps go on (the walk never
    // holds them for these checks); the check asked for, if any.
    bool Frame(PageWalk& walk, const std::string& strPath, AskedCheck& check)
    {
        Tick(16);
        walk.Observe(strPath);
        EXPECT_FALSE(walk.PreludeChecking()) << "the script is not held";
        return check.TakeFrom(walk);
    }
    // Frames until a check is asked for (at most nFrames); its page then.
    AskedCheck Until(PageWalk& walk, const std::string& strPath, int nFrames)
    {
        AskedCheck check;
        for (int i = 0; i < nFrames && !Frame(walk, strPath, check); ++i) {
        }
        return check;
    }
};

TEST_F(integration_page_walk_passing, the_logins_pages_are_checked_as_they_show_the_script_going_on)
{
    // The role page, then its name box over it after a tap on the role page:
    // each is checked within kPassingDelay frames of showing, the name box
    // over the role page; the loading page of the entry after them too.
    HidePages();
    m_pManager->m_eGameState = E_SELECTROLE;
    PageWalk walk;
    vx::ui::Dialog* roles = m_pInterface->GetPage(178);
    vx::ui::Dialog* name = m_pInterface->GetPage(179);
    vx::ui::Dialog* loading = m_pInterface->GetPage(8);
    ASSERT_TRUE(roles && name && loading);
    roles->ShowWindow(true);
    const AskedCheck first = Until(walk, "", PageWalk::kPassingDelay + 1);
    EXPECT_EQ(first.page, roles);
    EXPECT_EQ(first.slot, 178);
    EXPECT_EQ(first.name, "reach178");
    EXPECT_EQ(first.under, nullptr);
    // Its own frames pass before the next is asked for.
    PageWalk::Target tap;
    tap.nSlot = 178;
    tap.nID = 1002;
    walk.NoteScriptTap(tap);
    name->ShowWindow(true);
    AskedCheck check;
    for (long i = 0; i + 1 < PageWalk::kPassingFrames; ++i) {
        EXPECT_FALSE(Frame(walk, "178:1002", check)) << "frame " << i << " of the role page's check";
    }
    const AskedCheck second = Until(walk, "178:1002", 2 * PageWalk::kPassingDelay);
    EXPECT_EQ(second.page, name);
    EXPECT_EQ(second.under, roles) << "over the page its tap was made on";
    name->ShowWindow(false);
    roles->ShowWindow(false);
    for (long i = 0; i < PageWalk::kPassingFrames; ++i) {
        Frame(walk, "178:1002", check);
    }
    m_pManager->m_eGameState = E_WAITINGENTERSCENE;
    loading->ShowWindow(true);
    const AskedCheck third = Until(walk, "178:1002", PageWalk::kPassingDelay + 1);
    EXPECT_EQ(third.page, loading);
    loading->ShowWindow(false);
    m_pInterface->HideAll();
}

TEST_F(integration_page_walk_passing, a_loading_page_the_towns_taps_open_is_checked_before_it_goes_and_again_when_missed)
{
    // In the town a tap of the script's shows the loading page for a few
    // frames (less than a held check's delay): it is checked as it shows.
    // That check missed (the page went before its frames were drawn), it is
    // asked for again the next time the page shows, and once only.
    InTown();
    PageWalk walk;
    vx::ui::Dialog* loading = m_pInterface->GetPage(8);
    ASSERT_TRUE(loading);
    AskedCheck check;
    Frame(walk, "", check);  // the town as it was entered
    PageWalk::Target tap;
    tap.eKind = PageWalk::Target::kPoint;
    tap.nSlot = 27;
    tap.x = tap.y = 100.0f;
    walk.NoteScriptTap(tap);
    loading->ShowWindow(true);
    int nAsked = 0;
    for (long i = 0; i < PageWalk::kCheckDelay / 2; ++i) {
        if (Frame(walk, "27@100,100", check)) {
            ++nAsked;
            EXPECT_EQ(check.page, loading);
            EXPECT_EQ(check.name, "reach8");
            EXPECT_LE(i, PageWalk::kPassingDelay);
        }
    }
    loading->ShowWindow(false);
    EXPECT_EQ(nAsked, 1) << "checked as it showed";
    walk.CheckMissed();
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(Frame(walk, "27@100,100", check)) << "not while it is gone";
    }
    loading->ShowWindow(true);
    const AskedCheck again = Until(walk, "27@100,100", PageWalk::kPassingDelay + 1);
    EXPECT_EQ(again.page, loading) << "the missed check is taken the next time it shows";
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(Frame(walk, "27@100,100", check)) << "checked once";
    }
    loading->ShowWindow(false);
    m_pInterface->HideAll();
}

// Walks from a page the script opened before the walk: the script logged in
// and tapped the activity bar at a point the walk taps not, which showed the
// activity list; the test's further script taps lead on from the list.
class integration_page_walk_script : public integration_page_walk {
protected:
    void SetUp() override
    {
        integration_page_walk::SetUp();
        m_system = WalkFromTown(m_walk);
        m_bar = m_pInterface->GetPage(27);
        m_list = m_pInterface->GetPage(85);
        ASSERT_TRUE(m_bar && m_list && m_system);
        m_bar->ShowWindow(true);
        PageWalk::Target login;
        login.nSlot = 129;
        login.nID = 1000;
        m_walk.NoteScriptTap(login);
        m_walk.Observe("129:1000");
        m_walk.NoteScriptTap(ListPoint());
        m_list->ShowWindow(true);
        m_walk.Observe("129:1000 > 27@100,100");
    }
    static PageWalk::Target ListPoint()
    {
        PageWalk::Target point;
        point.eKind = PageWalk::Target::kPoint;
        point.nSlot = 27;
        point.x = 100.0f;
        point.y = 100.0f;
        return point;
    }
    // The script's last tap (path: its label) showed the system page.
    void ScriptShowsSystem(const PageWalk::Target& t, const std::string& strPath)
    {
        m_walk.NoteScriptTap(t);
        m_walk.Observe("129:1000 > 27@100,100 > " + strPath);
        m_system->ShowWindow(true);
        m_walk.Observe("129:1000 > 27@100,100 > " + strPath);
        m_system->ShowWindow(false);
        m_list->ShowWindow(false);
    }
    // A frame of the walk; the replayed tap on the bar shows the list again.
    void Frame(PageWalk::Action& action)
    {
        Tick(16);
        if (!m_walk.Started()) {
            for (vx::ui::Dialog* p : {m_list, m_system}) p->ShowWindow(false);
        }
        m_walk.Step(action);
        if (action.bTap && action.x == 100.0f && action.y == 100.0f) {
            m_list->ShowWindow(true);
        }
    }
    void TearDown() override
    {
        if (m_system) m_system->Close();
        m_pInterface->HideAll();
        integration_page_walk::TearDown();
    }

    PageWalk m_walk;
    vx::ui::Dialog* m_system = nullptr;
    vx::ui::Dialog* m_bar = nullptr;
    vx::ui::Dialog* m_list = nullptr;
};

TEST_F(integration_page_walk_script, a_page_the_script_opened_from_the_town_is_walked_on_from_its_taps_replayed)
{
    // The script dragged the list (nothing new showed) and so opened the
    // system page. The walk replays the tap and the drag, and taps the system
    // page's controls; the back key (the walk's own way there) opens nothing here.
    PageWalk::Target drag;
    drag.eKind = PageWalk::Target::kDrag;
    drag.x = 290.0f;
    drag.y = 150.0f;
    drag.dy = 273.0f;
    ScriptShowsSystem(drag, "drag@290,150^0,273");
    testing::internal::CaptureStdout();
    PageWalk::Action action;
    bool bDragged = false, bSystemTapped = false;
    for (int i = 0; i < 20000 && !m_walk.Ending() && !bSystemTapped; ++i) {
        Frame(action);
        AskedCheck().TakeFrom(m_walk);
        if (action.bDrag) {
            EXPECT_TRUE(m_list->IsVisible()) << "the tap before it is replayed first";
            EXPECT_EQ(action.x, 290.0f);
            EXPECT_EQ(action.y, 150.0f);
            EXPECT_EQ(action.dy, 273.0f);
            bDragged = true;
            m_pInterface->GetSystemPage()->Open(false);
        } else if (action.bTap && m_system->IsVisible() && TapsSystemControl(2002, action)) {
            bSystemTapped = true;
        }
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("reach 38 town: 27@100,100 > drag@290,150^0,273\n"), std::string::npos) << out;
    EXPECT_TRUE(bDragged) << out;
    EXPECT_TRUE(bSystemTapped) << "a control of the page the script opened: " << out;
}

TEST_F(integration_page_walk_script, a_page_the_script_opened_with_a_tap_on_a_page_is_checked_over_that_page)
{
    // The script's tap on the list at a point the walk taps not opened the
    // system page over it. The walk replays both taps and checks the system
    // page over the list.
    PageWalk::Target point = ListPoint();
    point.nSlot = 85;
    point.x = 301.0f;
    point.y = 301.0f;
    ScriptShowsSystem(point, "85@301,301");
    testing::internal::CaptureStdout();
    PageWalk::Action action;
    AskedCheck systemCheck;
    for (int i = 0; i < 20000 && !m_walk.Ending() && !systemCheck.page; ++i) {
        Frame(action);
        AskedCheck check;
        if (check.TakeFrom(m_walk) && check.page == m_system) {
            systemCheck = check;
        }
        if (action.bTap && action.x == 301.0f && action.y == 301.0f) {
            m_pInterface->GetSystemPage()->Open(false);
        }
    }
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(systemCheck.page, m_system) << "the system page is checked: " << out;
    EXPECT_EQ(systemCheck.under, m_list) << "over the list its tap was made on";
}

TEST_F(integration_page_walk_script, a_replayed_tap_waits_for_its_control_to_come_to_rest)
{
    // The script's tap on the list's button 1006 opened the system page. In
    // the replay the list's panel slides in for a while after the bar's tap
    // shows it: the button is tapped where it comes to rest, not on its way.
    vx::ui::Window* button = m_list->GetControl(1006);
    ASSERT_TRUE(button);
    PageWalk::Target t;
    t.nSlot = 85;
    t.nID = 1006;
    ScriptShowsSystem(t, "85:1006");
    const int nHomeX = static_cast<int>(button->m_rect.left), nHomeY = static_cast<int>(button->m_rect.top);
    const float fHomeX = (button->m_rect.left + button->m_rect.right) / 2.0f;
    testing::internal::CaptureStdout();
    PageWalk::Action action;
    int nSlide = 0, nTaps = 0, nTapsOnTheWay = 0;
    for (int i = 0; i < 20000 && !m_walk.Ending() && !m_system->IsVisible(); ++i) {
        const bool bShown = m_list->IsVisible();
        if (nSlide > 0) {
            button->MoveTo(nHomeX + 40 * --nSlide, nHomeY);
        }
        Frame(action);
        if (!bShown && m_list->IsVisible()) {
            nSlide = 12;  // the bar's tap showed the list: its panel slides in
            button->MoveTo(nHomeX + 40 * nSlide, nHomeY);
        }
        float x = 0.0f, y = 0.0f;
        if (action.bTap && PageWalk::Locate(t, &x, &y) && x == action.x && y == action.y) {
            ++nTaps;
            nTapsOnTheWay += x != fHomeX;
            if (x == fHomeX) m_pInterface->GetSystemPage()->Open(false);
        }
    }
    const std::string out = testing::internal::GetCapturedStdout();
    button->MoveTo(nHomeX, nHomeY);
    EXPECT_GT(nTaps, 0) << out;
    EXPECT_EQ(nTapsOnTheWay, 0) << out;
    EXPECT_TRUE(m_system->IsVisible()) << "the replay reached the page: " << out;
}

}  // namespace
