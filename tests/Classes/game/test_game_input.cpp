// Game-layer touch and key input: SDL fingers through the view, the touch
// dispatcher and the game layer into the input queue, which each test drains
// through the real UI manager; the stick, the scene tap, the touch guide, the
// new-player guide's touch rules and the device keys.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cocoa/CCSet.h"
#include "FingerTouch.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "GameTestSupport.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxInput/vxInput.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

// A scene that counts the taps the game layer hands it (the scene's own tap
// handling belongs to the world and does nothing here).
class TapScene : public CScene {
public:
    // Does not call CScene::OnClickScene, so a tap leaves nothing behind but the count and the
    // last position. The route cases reset only taps between them, so lastX and lastY mean
    // something only after a tap counted in the same case.
    void OnClickScene(float x, float y) override
    {
        ++taps;
        lastX = x;
        lastY = y;
    }
    int taps = 0;
    float lastX = 0.0f, lastY = 0.0f;
};

// One drained event, copied out by value because the drain loop asks the input manager for a new
// current event on each pass.
struct Queued {
    int type;
    int count;
};

class GameInputTest : public GameTest {
protected:
    // The pages are hidden so that none lies over the touch positions the tests use. The state is
    // written straight to the field, which bypasses SetGameState. The drain comes last, so events
    // queued during set-up cannot show up in a test's expected list.
    void SetUp() override
    {
        GameTest::SetUp();
        m_pInterface->HideAll();
        m_pManager->m_eGameState = E_MAINLOOP;
        m_pScene = new TapScene();
        // A scene starts with its connect flag set and would offer reconnection while
        // disconnected; the focus test runs a frame without a connection.
        m_pScene->SetConnect(false);
        m_pManager->SetCurrentScene(m_pScene);
        m_pPlayer = new CPlayer();
        m_pManager->SetMainPlayer(m_pPlayer);
        Drain();
    }

    // Puts back by hand the guide, stick and input fields the tests write, plus the global
    // g_curTouchID, so that one test's guide or held finger cannot steer the next one's routing.
    // It runs before the base tear-down, while the manager is still there to be written to.
    void TearDown() override
    {
        m_pManager->m_bDisableInput = false;
        m_pManager->SetGuideState(false);
        m_pManager->m_bGuideBeginInside = false;
        m_pManager->m_bForceGuide = true;
        m_pManager->m_bTouchInGuideControl = true;
        m_pManager->m_nStickTouchID = -1;
        m_pManager->NewGuide_GuideFlag = false;
        m_pManager->NewGuide_IsReturn = true;
        m_pManager->NewGuide_IsBegin = false;
        m_pManager->NewGuide_TouchScreen = false;
        m_pManager->NewGuide_ShowGodGirl = false;
        m_pManager->NewGuide_IndicateRect = RECTF{0, 0, 0, 0};
        m_pManager->NewGuide_RcallFunction.clear();
        m_pManager->NewGuide_RcallParam.clear();
        m_pManager->NewGuide_ClikBack.clear();
        m_pManager->m_bShowArrow = false;
        // Takes away the script that UseCommonPage installed, so later tests do not start with it.
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, nullptr);
        g_curTouchID = -1;
        Drain();
        GameTest::TearDown();
    }

    // Takes every queued event off the input queue through the UI manager.
    std::vector<Queued> Drain()
    {
        std::vector<Queued> out;
        vx::input::Manager* pInput = vx::input::Manager::GetInstance();
        // Each Update makes the next queued event the current one, and TOUCHES_NONE marks the end
        // of the queue. The queue is therefore empty on return, and a second call straight after
        // gives an empty list.
        for (;;) {
            pInput->Update();
            const vx::input::tagTouchesEvent* e = pInput->GetCurTouchesEvent();
            if (e->type == vx::input::TOUCHES_NONE) {
                return out;
            }
            out.push_back({e->type, e->count});
        }
    }

    // Writes the events as type x count, parted by spaces: two fingers down and then up give "0x2
    // 1x2". As the cases below show, 0 is a begin, 1 an end, 2 a move, 3 a cancel, 4 the back key
    // and 5 the menu key. An empty string means nothing was queued.
    static std::string Types(const std::vector<Queued>& v)
    {
        std::string s;
        for (const Queued& q : v) {
            s += (s.empty() ? "" : " ") + std::to_string(q.type) + "x" + std::to_string(q.count);
        }
        return s;
    }

    // The common page script, loaded as the game loads it.
    void UseCommonPage()
    {
        CToLuaScript* host = new CToLuaScript(true);
        ASSERT_EQ(host->ExecuteScriptFile("interface/CommonPage.lua"), 0);
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, host);
    }

    // Evaluates an expression in the page script and returns it as text. The tostring call turns a
    // field that was never set into "nil" and a count into "1". UseCommonPage has to run first,
    // since the host is used without a check.
    std::string LuaText(const char* expr)
    {
        CToLuaScript* host = m_pManager->GetGlobalScript(gm::GLOBAL_SCRIPT_PAGE);
        lua_State* L = host->GetLuaState();
        EXPECT_EQ(luaL_dostring(L, (std::string("return tostring(") + expr + ")").c_str()), 0);
        const char* s = lua_tostring(L, -1);
        // Copied before the pop, because Lua guarantees the characters only while the value is on
        // the stack.
        std::string v = s ? s : "";
        lua_pop(L, 1);
        return v;
    }

    // The tests compare this count before and after a touch rather than with a fixed number, as
    // the list may already hold notices.
    size_t Notices() const { return m_pInterface->GetPromptPage()->m_listPrompt.size(); }

    TapScene* m_pScene = nullptr;
    CPlayer* m_pPlayer = nullptr;
};

// ---- Routing of touch sets ----

struct RouteCase {
    // The parts of a case run in order: setup, touches, the comparison of the drained queue with
    // queued, then check.
    const char* name;
    std::function<void(GameManager*)> setup;
    std::function<void()> touches;
    const char* queued;  // types x counts, in order
    std::function<void(GameManager*, TapScene*)> check;
};

TEST_F(GameInputTest, TouchesAreRoutedByLocksGuidesAndFingerCount)
{
    // The fields go left and right, then the two y limits: x from 400 to 500 and y from 300 to
    // 400. OpenGuideNow takes the same area as two corners, (400, 300) and (500, 400). So (450,
    // 350) is inside, while (560, 350) misses by x alone.
    const RECTF rcGuide{400.0f, 500.0f, 300.0f, 400.0f};
    // Builds the setup step for a guide case. The returned lambda captures by value because it
    // runs long after this call has ended. The begin-inside flag is set after the guide is opened;
    // true makes it a button guide, which must also be begun inside, and false a static one, where
    // the end alone decides.
    auto guide = [rcGuide](bool bForced, bool bButton) {
        return [=](GameManager* gm) {
            gm->OpenGuideNow(400, 300, 500, 400, 0, bForced, false);
            gm->m_bGuideBeginInside = bButton;
            EXPECT_EQ(gm->m_rcGuide.left, rcGuide.left);
        };
    };
    const std::vector<RouteCase> cases = {
        {"two fingers: one event each, no stick, no tap", [](GameManager*) {},
         [] {
             // Both fingers are pushed before the one pump, so they reach the game layer as a
             // single set and queue one event with count 2. A pump between them would deliver two
             // sets of one finger, which take the single-touch path with its stick and tap.
             PushFinger(SDL_FINGERDOWN, 1, 100, 100);
             PushFinger(SDL_FINGERDOWN, 2, 130, 100);
             PumpFingers();
             PushFinger(SDL_FINGERUP, 1, 100, 100);
             PushFinger(SDL_FINGERUP, 2, 130, 100);
             PumpFingers();
         },
         "0x2 1x2",
         [](GameManager* gm, TapScene* s) {
             EXPECT_EQ(gm->m_nStickTouchID, -1);
             EXPECT_EQ(s->taps, 0);
         }},
        {"two fingers pass a forced guide", guide(true, false),
         [] {
             // Both fingers are outside the guide, where a single touch would be swallowed, yet
             // both events are queued and the guide stays open.
             PushFinger(SDL_FINGERDOWN, 1, 700, 600);
             PushFinger(SDL_FINGERDOWN, 2, 730, 600);
             PumpFingers();
             PushFinger(SDL_FINGERUP, 1, 700, 600);
             PushFinger(SDL_FINGERUP, 2, 730, 600);
             PumpFingers();
         },
         "0x2 1x2", [](GameManager* gm, TapScene*) { EXPECT_TRUE(gm->GetGuideState()); }},
        {"forced guide swallows a touch outside and stays", guide(true, false),
         [] {
             FingerDown(1, 700, 600);
             FingerUp(1, 700, 600);
         },
         "",
         [](GameManager* gm, TapScene*) {
             EXPECT_TRUE(gm->GetGuideState());
             EXPECT_TRUE(gm->GetIsTouchInGuideControl());
         }},
        {"unforced guide is dismissed by a touch outside", guide(false, false),
         [] {
             // The touch that dismisses the guide is not used up by it: begin and end still reach
             // the queue.
             FingerDown(1, 700, 600);
             FingerUp(1, 700, 600);
         },
         "0x1 1x1",
         [](GameManager* gm, TapScene*) {
             EXPECT_FALSE(gm->GetGuideState());
             EXPECT_FALSE(gm->GetIsTouchInGuideControl());
         }},
        {"a touch inside completes the guide", guide(true, true),
         [] {
             FingerDown(1, 450, 350);
             FingerUp(1, 455, 352);
         },
         "0x1 1x1",
         [](GameManager* gm, TapScene*) {
             EXPECT_FALSE(gm->GetGuideState());
             EXPECT_TRUE(gm->GetIsTouchInGuideControl());
         }},
        {"a button guide begun outside is dismissed, not completed", guide(false, true),
         [] {
             // The finger goes down at x 560, slides in and lifts at x 450. The guide is unforced,
             // so all three events are queued. The end lies inside, but for a button guide that is
             // not enough, and the touch-in-control flag reads false.
             FingerDown(1, 560, 350);
             FingerMove(1, 450, 350);
             FingerUp(1, 450, 350);
         },
         "0x1 2x1 1x1",
         [](GameManager* gm, TapScene*) {
             EXPECT_FALSE(gm->GetGuideState());
             EXPECT_FALSE(gm->GetIsTouchInGuideControl());
         }},
        {"a static guide begun outside completes", guide(true, false),
         [] {
             FingerDown(1, 560, 350);
             FingerUp(1, 450, 350);
         },
         "1x1",  // the begin outside a forced guide is swallowed
         [](GameManager* gm, TapScene*) {
             EXPECT_FALSE(gm->GetGuideState());
             EXPECT_TRUE(gm->GetIsTouchInGuideControl());
         }},
        {"input off: touches only recorded; cancel and keys still queued",
         [](GameManager* gm) { gm->SetCanInput(false); },
         [] {
             // With input off no begin, move or end is queued, but the input manager's list of
             // current points is still kept up to date.
             FingerDown(1, 700, 600);
             EXPECT_EQ(vx::input::Manager::GetInstance()->GetCurTouchesPoint().size(), 1u) << "point recorded";
             FingerMove(1, 710, 600);
             FingerUp(1, 710, 600);
             EXPECT_EQ(vx::input::Manager::GetInstance()->GetCurTouchesPoint().size(), 1u)
                 << "ended before a frame saw it: kept for the next frame";
             // This finger is left down so that losing the focus has a touch to cancel. The cancel
             // is queued with count 0, ahead of the two keys.
             FingerDown(2, 700, 600);
             LoseFocus();
             RegainFocus();
             GameManager::GetInstance()->keyBackClicked();
             GameManager::GetInstance()->keyMenuClicked();
         },
         "3x0 4x1 5x1",
         [](GameManager* gm, TapScene* s) {
             EXPECT_TRUE(gm->IsInputDisabled());
             EXPECT_EQ(s->taps, 0);
             EXPECT_TRUE(gm->m_bBackKeyPending) << "back key in the main loop";
         }},
        {"tap that moved 29 and 29 reaches the scene", [](GameManager*) {},
         [] {
             // The limit holds for each axis by itself, not for the distance: 29 and 29 is about
             // 41 away in a straight line and still counts as a tap, while 30 along one axis does
             // not.
             FingerDown(1, 700, 500);
             FingerUp(1, 729, 529);
         },
         "0x1 1x1",
         [](GameManager*, TapScene* s) {
             EXPECT_EQ(s->taps, 1);
             EXPECT_NEAR(s->lastX, 729.0f, 0.01f);
             EXPECT_NEAR(s->lastY, 529.0f, 0.01f);
             EXPECT_EQ(g_curTouchID, -1);
         }},
        {"tap that moved 30 in x does not", [](GameManager*) {},
         [] {
             FingerDown(1, 700, 500);
             FingerUp(1, 730, 500);
         },
         "0x1 1x1", [](GameManager*, TapScene* s) { EXPECT_EQ(s->taps, 0); }},
        {"tap that moved 30 in y does not", [](GameManager*) {},
         [] {
             // This one moves by -30, which shows that the size of the movement counts and not its
             // sign.
             FingerDown(1, 700, 500);
             FingerUp(1, 700, 470);
         },
         "0x1 1x1", [](GameManager*, TapScene* s) { EXPECT_EQ(s->taps, 0); }},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one manager and scene, so the input lock, the guide and the tap count are
        // reset before setup, which may then change them.
        m_pManager->SetCanInput(true);
        m_pManager->SetGuideState(false);
        m_pScene->taps = 0;
        c.setup(m_pManager);
        c.touches();
        // The comparison also empties the queue, so no event carries over into the next case.
        EXPECT_EQ(Types(Drain()), c.queued);
        c.check(m_pManager, m_pScene);
        m_pManager->m_bBackKeyPending = false;
    }
}

TEST_F(GameInputTest, MoreThanEightTouchesQueueTheirFirstEight)
{
    cc::CCTouch touches[10];  // outlive the set, which releases them
    cc::CCSet set;
    for (int i = 0; i < 10; ++i) {
        touches[i].setTouchInfo(i + 1, 10.0f * i, 10.0f);
        set.addObject(&touches[i]);
    }
    // The handlers are called directly, so all ten touches arrive in one set without SDL or the
    // dispatcher. The cap applies to the begin and to the end alike.
    m_pManager->ccTouchesBegan(&set, nullptr);
    EXPECT_EQ(Types(Drain()), "0x8");
    m_pManager->ccTouchesEnded(&set, nullptr);
    EXPECT_EQ(Types(Drain()), "1x8");
}

// ---- The virtual stick ----

struct StickCase {
    // The expected flags are those after one drag by (dx, dy) from the point where the finger went
    // down.
    const char* name;
    float dx, dy;
    bool right, up, left, down;
    float baseBehind;  // distance of the base from the finger afterwards
};

// The base starts under the finger and is pulled along once the finger is more than 196/3, about
// 65.333, away. From (200, 200), a drag of 200 to the right puts the knob at (400, 200) and the
// base at about (334.667, 200). A drag of 15 is shorter than that, so the base stays and the
// distance is 15.
TEST_F(GameInputTest, StickDragsItsBaseAndSetsTheOctantFlags)
{
    const float kPi = 3.14159265358979f;
    // Half of a 45 degree sector. At this angle the finger is still in the sector centred on the x
    // axis; b, 0.01 radians further, falls into the diagonal one and sets two flags.
    const float a = kPi / 8.0f;
    const float b = kPi / 8.0f + 0.01f;
    const std::vector<StickCase> cases = {
        {"200 right: base 65.333 behind, only right", 200.0f, 0.0f, true, false, false, false, 196.0f / 3.0f},
        {"15 right: nothing new", 15.0f, 0.0f, false, false, false, false, 15.0f},
        {"exactly pi/8: only right", 100.0f * std::cos(a), 100.0f * std::sin(a), true, false, false, false,
         196.0f / 3.0f},
        {"a hair above pi/8: right and up", 100.0f * std::cos(b), 100.0f * std::sin(b), true, true, false, false,
         196.0f / 3.0f},
        {"straight down", 0.0f, -100.0f, false, false, false, true, 196.0f / 3.0f},
        {"up-left", -50.0f, 50.0f, false, true, true, false, 196.0f / 3.0f},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame runs in this loop to clear the flags, so they are cleared by hand. Otherwise
        // the drag of 15 would seem to set the flag left by the case before it.
        m_pPlayer->m_bKeyRight = m_pPlayer->m_bKeyUp = m_pPlayer->m_bKeyLeft = m_pPlayer->m_bKeyDown = false;
        FingerDown(3, 200.0f, 200.0f);
        ASSERT_NE(m_pManager->m_nStickTouchID, -1) << "a touch low on the left takes the stick";
        FingerMove(3, 200.0f + c.dx, 200.0f + c.dy);
        EXPECT_EQ(m_pPlayer->m_bKeyRight, c.right);
        EXPECT_EQ(m_pPlayer->m_bKeyUp, c.up);
        EXPECT_EQ(m_pPlayer->m_bKeyLeft, c.left);
        EXPECT_EQ(m_pPlayer->m_bKeyDown, c.down);
        const kmVec2 base = m_pManager->m_vStickBase, knob = m_pManager->m_vStickKnob;
        EXPECT_NEAR(std::hypot(knob.x - base.x, knob.y - base.y), c.baseBehind, 0.01f);
        // Lifted where the drag ended, so the release adds no movement of its own.
        FingerUp(3, 200.0f + c.dx, 200.0f + c.dy);
        EXPECT_EQ(m_pManager->m_nStickTouchID, -1);
        Drain();
    }
}

TEST_F(GameInputTest, StickIsNotTakenOverControlsFarAwayOrWhileMining)
{
    FingerDown(1, 600.0f, 500.0f);  // farther than 3/5 of the height from the corner
    EXPECT_EQ(m_pManager->m_nStickTouchID, -1);
    FingerUp(1, 600.0f, 500.0f);
    // (100, 100) is nearer the corner than the (200, 200) that takes the stick in the other tests,
    // so only the mining state can be what refuses it here.
    m_pPlayer->SetIsMining(true);
    FingerDown(1, 100.0f, 100.0f);
    EXPECT_EQ(m_pManager->m_nStickTouchID, -1);
    FingerUp(1, 100.0f, 100.0f);
    m_pPlayer->SetIsMining(false);
    Drain();
}

// Cancelling frees the stick at once, but the movement flag stays set until the next frame, hence
// the Tick before the last check.
TEST_F(GameInputTest, FocusLossCancelsTheTouchesAndLetsTheStickGo)
{
    FingerDown(1, 200.0f, 200.0f);
    FingerMove(1, 400.0f, 200.0f);
    ASSERT_NE(m_pManager->m_nStickTouchID, -1);
    ASSERT_TRUE(m_pPlayer->m_bKeyRight);
    LoseFocus();
    RegainFocus();
    EXPECT_EQ(m_pManager->m_nStickTouchID, -1);
    // The begin and the move may still be queued ahead of the cancel, so only the last event is
    // checked.
    const std::vector<Queued> q = Drain();
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(q.back().type, vx::input::TOUCHES_CANCELLED);
    EXPECT_EQ(q.back().count, 0);
    // The frame clears the movement flags once nothing holds the stick.
    Tick(16);
    EXPECT_FALSE(m_pPlayer->m_bKeyRight);
}

// ---- New-player guide touch rules ----

TEST_F(GameInputTest, NewGuideStepRunsItsCallbackOnceAndNoticesTouchesOutside)
{
    UseCommonPage();
    SetString(40667, "Touch the highlighted place");
    // The guide is on and past its opening animation, the state in which a touch outside gives a
    // notice. The callback is named by its Lua function and gets NewGuide_RcallParam as its
    // argument.
    m_pManager->NewGuide_GuideFlag = true;
    m_pManager->NewGuide_IsBegin = false;
    m_pManager->NewGuide_IndicateRect = RECTF{400.0f, 500.0f, 300.0f, 400.0f};
    m_pManager->NewGuide_RcallFunction = "guide_step";
    m_pManager->NewGuide_RcallParam = "bag";

    // Outside: the notice, and the touch goes no further.
    const size_t before = Notices();
    FingerDown(1, 700.0f, 600.0f);
    FingerUp(1, 700.0f, 600.0f);
    EXPECT_EQ(Notices(), before + 1);
    EXPECT_EQ(Types(Drain()), "");
    EXPECT_EQ(LuaText("guidecalls.step"), "nil");

    // Inside: queued once and the callback runs with its argument.
    FingerDown(1, 450.0f, 350.0f);
    FingerUp(1, 450.0f, 350.0f);
    EXPECT_EQ(Types(Drain()), "0x1 1x1");
    // Begin and end both fell inside the area, yet the callback ran for only one of them.
    EXPECT_EQ(LuaText("guidecalls.step"), "1");
    EXPECT_EQ(LuaText("guideargs.step"), "bag");
    EXPECT_TRUE(m_pManager->NewGuide_FullShadow);
    EXPECT_TRUE(m_pManager->NewGuide_IsReturn) << "set again by the end";

    // During the opening animation a touch outside shows no notice.
    m_pManager->NewGuide_IsBegin = true;
    const size_t during = Notices();
    FingerDown(1, 700.0f, 600.0f);
    FingerUp(1, 700.0f, 600.0f);
    EXPECT_EQ(Notices(), during);
    Drain();
}

TEST_F(GameInputTest, BackKeyRunsTheGuideBackCallbackOnce)
{
    UseCommonPage();
    m_pManager->NewGuide_GuideFlag = true;
    m_pManager->NewGuide_SetClikBack("guide_back");
    // The first press runs the callback and empties its name, so the second finds nothing to run.
    // Both presses are still queued as key events.
    m_pManager->keyBackClicked();
    m_pManager->keyBackClicked();
    EXPECT_EQ(LuaText("guidecalls.back"), "1");
    EXPECT_TRUE(m_pManager->NewGuide_ClikBack.empty());
    EXPECT_EQ(Types(Drain()), "4x1 4x1");
    // TearDown does not reset this flag, so it is cleared here to keep a later frame from acting
    // on the press.
    m_pManager->m_bBackKeyPending = false;
}

}  // namespace
