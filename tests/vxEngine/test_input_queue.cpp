// The input queue: events pushed by the platform's callbacks are replayed to the
// UI manager one per frame (or one run of moves), touch points are kept by id,
// pushes from other threads keep their order, and a real mouse click travels
// from SDL through the view, the touch dispatcher, the queue and the UI manager
// to a button that a page polls.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

#include "CCDirector.h"
#include "GLTestContext.h"
#include "UiTestSupport.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/SdlPlatform.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "vxInput/vxInput.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

using vx::input::tagTouchesEvent;
using vx::input::tagTouchesPointInfo;
using Queue = vx::input::Manager;
using UI = vx::ui::Manager;

namespace {

typedef std::vector<std::string> Log;

// A dialog over the whole design area that logs what the UI manager hands it.
class Probe : public vx::ui::Dialog {
public:
    explicit Probe(Log* log) : m_log(log)
    {
        const RECTF r = {0, 960, 0, 640};
        SetRect(&r);
        ModifyStyle(vx::ui::HWS_VISIBLE, 0);
    }
    bool TouchBegan(cc::CCTouch* t, cc::CCEvent* e) override { return note("began", t, Dialog::TouchBegan(t, e)); }
    bool TouchMoved(cc::CCTouch* t, cc::CCEvent* e) override { return note("moved", t, Dialog::TouchMoved(t, e)); }
    bool TouchEnded(cc::CCTouch* t, cc::CCEvent* e) override { return note("ended", t, Dialog::TouchEnded(t, e)); }
    bool TouchCancelled(cc::CCTouch* t, cc::CCEvent* e) override
    {
        return note("cancelled", t, Dialog::TouchCancelled(t, e));
    }
    void keyBackClicked() override
    {
        m_log->push_back("back");
        if (m_bPushMenuOnBack) {
            tagTouchesEvent menu;
            menu.type = vx::input::KEY_MENU;
            menu.count = 1;
            Queue::GetInstance()->PushTouchesEvent(menu);
        }
    }
    void keyMenuClicked() override { m_log->push_back("menu"); }

    bool m_bPushMenuOnBack = false;

private:
    bool note(const char* what, cc::CCTouch* t, bool result)
    {
        m_log->push_back(std::string(what) + "(" + std::to_string(t->getID()) + ")");
        return result;
    }
    Log* m_log;
};

tagTouchesEvent makeEvent(int type, std::vector<int> ids)
{
    tagTouchesEvent e;
    e.type = type;
    e.count = static_cast<int>(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        e.touches[i].setTouchInfo(ids[i], 10.0f * static_cast<float>(i + 1), 20.0f);
    return e;
}

// Drops whatever an earlier test left in the process-wide queue.
void drainQueue()
{
    for (int i = 0; i < 100000; ++i) {
        Queue::GetInstance()->Update();
        if (Queue::GetInstance()->GetCurTouchesEvent()->type == vx::input::TOUCHES_NONE)
            return;
    }
}

class InputQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        drainQueue();
        probe = new Probe(&log);
        UI::GetInstance()->AddDialog(probe);
    }
    void TearDown() override { UI::GetInstance()->Destroy(); }

    // One frame: Update, then what reached the UI and the current event's type.
    std::string frame()
    {
        log.clear();
        Queue::GetInstance()->Update();
        std::string text;
        for (const std::string& s : log)
            text += s + " ";
        return text + "|" + std::to_string(Queue::GetInstance()->GetCurTouchesEvent()->type);
    }

    Log log;
    Probe* probe = nullptr;
};

}  // namespace

TEST(InputQueueEvent, DefaultEventHasNoTypeNoTouchesAndEightBlankRecords)
{
    tagTouchesEvent e;
    EXPECT_EQ(e.type, 10);
    EXPECT_EQ(e.count, 0);
    for (const cc::CCTouch& t : e.touches) {
        EXPECT_EQ(t.getID(), 0);
        EXPECT_EQ(t.getLocationInView().x, 0.0f);
        EXPECT_EQ(t.getLocationInView().y, 0.0f);
    }
    for (int key : {0, 13, 65, 162, 255})
        EXPECT_FALSE(Queue::GetInstance()->GetKeyState(static_cast<unsigned char>(key))) << key;
}

TEST_F(InputQueue, EachFrameReplaysOneEventOrOneUnbrokenRunOfMoves)
{
    using namespace vx::input;
    const struct {
        const char* what;
        std::vector<tagTouchesEvent> pushed;
        std::vector<std::string> frames;
    } cases[] = {
        {"began, two moves, ended",
         {makeEvent(TOUCHES_BEGAN, {1}), makeEvent(TOUCHES_MOVED, {1}), makeEvent(TOUCHES_MOVED, {1}),
          makeEvent(TOUCHES_ENDED, {1})},
         {"began(1) |0", "moved(1) moved(1) |2", "ended(1) |1", "|10"}},
        {"a began between moves breaks the run",
         {makeEvent(TOUCHES_MOVED, {1}), makeEvent(TOUCHES_BEGAN, {2}), makeEvent(TOUCHES_MOVED, {2}),
          makeEvent(TOUCHES_MOVED, {3})},
         {"moved(1) |2", "began(2) |0", "moved(2) moved(3) |2", "|10"}},
        {"began and ended with two touches stay away from the UI",
         {makeEvent(TOUCHES_BEGAN, {4, 5}), makeEvent(TOUCHES_ENDED, {4, 5})},
         {"|0", "|1", "|10"}},
        {"moves and cancels pass their first touch whatever the count",
         {makeEvent(TOUCHES_MOVED, {6, 7}), makeEvent(TOUCHES_CANCELLED, {7, 6})},
         {"moved(6) |2", "cancelled(7) |3", "|10"}},
        {"back and menu keys", {makeEvent(KEY_BACK, {0}), makeEvent(KEY_MENU, {0})}, {"back |4", "menu |5", "|10"}},
    };
    for (const auto& c : cases) {
        for (const tagTouchesEvent& e : c.pushed)
            Queue::GetInstance()->PushTouchesEvent(e);
        std::vector<std::string> frames;
        for (size_t i = 0; i < c.frames.size(); ++i)
            frames.push_back(frame());
        EXPECT_EQ(frames, c.frames) << c.what;
    }
}

TEST_F(InputQueue, TheLastMoveOfARunIsTheCurrentEvent)
{
    Queue::GetInstance()->PushTouchesEvent(makeEvent(vx::input::TOUCHES_MOVED, {1}));
    Queue::GetInstance()->PushTouchesEvent(makeEvent(vx::input::TOUCHES_MOVED, {1, 9}));
    Queue::GetInstance()->Update();
    const tagTouchesEvent* cur = Queue::GetInstance()->GetCurTouchesEvent();
    EXPECT_EQ(cur->type, vx::input::TOUCHES_MOVED);
    EXPECT_EQ(cur->count, 2);
    EXPECT_EQ(cur->touches[1].getID(), 9);
}

TEST_F(InputQueue, AHandlerThatPushesAnEventGetsItOnTheNextFrame)
{
    probe->m_bPushMenuOnBack = true;
    Queue::GetInstance()->PushTouchesEvent(makeEvent(vx::input::KEY_BACK, {0}));
    EXPECT_EQ(frame(), "back |4");
    EXPECT_EQ(frame(), "menu |5");
    EXPECT_EQ(frame(), "|10");
}

TEST(InputQueuePoints, TouchPointsFollowTheirIdsUntilTheyEnd)
{
    Queue* queue = Queue::GetInstance();
    const struct {
        std::vector<tagTouchesPointInfo> points;
        std::map<int, std::pair<float, float>> expected;
    } steps[] = {
        {{{false, 1, {10, 20}}, {false, 2, {30, 40}}}, {{1, {10, 20}}, {2, {30, 40}}}},
        {{{false, 1, {11, 21}}}, {{1, {11, 21}}, {2, {30, 40}}}},
        {{{true, 2, {0, 0}}, {false, 3, {5, 6}}}, {{1, {11, 21}}, {3, {5, 6}}}},
        {{{true, 7, {0, 0}}}, {{1, {11, 21}}, {3, {5, 6}}}},
        {{{true, 1, {0, 0}}, {true, 3, {0, 0}}}, {}},
    };
    int n = 0;
    for (const auto& step : steps) {
        std::vector<tagTouchesPointInfo> points = step.points;
        queue->RefleshTouchPoint(points.data(), static_cast<int>(points.size()));
        queue->Update();  // a frame between the callbacks
        std::map<int, std::pair<float, float>> got;
        for (const auto& kv : queue->GetCurTouchesPoint())
            got[kv.first] = {kv.second.x, kv.second.y};
        EXPECT_EQ(got, step.expected) << "step " << n;
        ++n;
    }
}

// A touch that begins and ends between two frames (a click quicker than a
// frame) is at its point for the next frame, and gone after it; one that a
// frame saw leaves as it ends.
TEST(InputQueuePoints, ATouchNoFrameSawStaysForTheNextFrame)
{
    Queue* queue = Queue::GetInstance();
    auto ids = [queue]() {
        std::vector<int> v;
        for (const auto& kv : queue->GetCurTouchesPoint())
            v.push_back(kv.first);
        return v;
    };
    std::vector<tagTouchesPointInfo> down = {{false, 4, {100, 200}}};
    std::vector<tagTouchesPointInfo> up = {{true, 4, {100, 200}}};
    queue->RefleshTouchPoint(down.data(), 1);
    queue->RefleshTouchPoint(up.data(), 1);
    EXPECT_EQ(ids(), std::vector<int>{4}) << "ended before a frame saw it";
    queue->Update();
    ASSERT_EQ(ids(), std::vector<int>{4}) << "the frame sees the click";
    EXPECT_FLOAT_EQ(queue->GetCurTouchesPoint().begin()->second.x, 100.0f);
    queue->Update();
    EXPECT_TRUE(ids().empty()) << "gone after one frame";

    // Seen by a frame, then ended: it leaves at once.
    queue->RefleshTouchPoint(down.data(), 1);
    queue->Update();
    queue->RefleshTouchPoint(up.data(), 1);
    EXPECT_TRUE(ids().empty());

    // Ended unseen, then down again before the frame: held as a new touch.
    queue->RefleshTouchPoint(down.data(), 1);
    queue->RefleshTouchPoint(up.data(), 1);
    queue->RefleshTouchPoint(down.data(), 1);
    queue->Update();
    queue->Update();
    EXPECT_EQ(ids(), std::vector<int>{4}) << "still held";
    queue->RefleshTouchPoint(up.data(), 1);
    EXPECT_TRUE(ids().empty());
}

TEST_F(InputQueue, EventsPushedFromOtherThreadsArriveWholeAndInOrder)
{
    const int kThreads = 4;
    const int kPerThread = 300;
    // Built here: the records are only copied on the pushing threads.
    std::vector<std::vector<tagTouchesEvent>> events(kThreads);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i)
            events[t].push_back(makeEvent(vx::input::TOUCHES_ENDED, {t * 1000 + i, -1}));

    std::atomic<int> pushed{0};
    std::vector<std::thread> pushers;
    for (int t = 0; t < kThreads; ++t)
        pushers.emplace_back([&events, &pushed, t] {
            for (const tagTouchesEvent& e : events[t])
                Queue::GetInstance()->PushTouchesEvent(e);
            ++pushed;
        });

    // Frames until every pusher is done and a frame finds the queue empty,
    // however slowly the pushers run on a busy machine.
    std::vector<int> next(kThreads, 0);
    int received = 0;
    while (received < kThreads * kPerThread) {
        const bool bAllPushed = pushed == kThreads;
        Queue::GetInstance()->Update();
        const tagTouchesEvent* cur = Queue::GetInstance()->GetCurTouchesEvent();
        if (cur->type == vx::input::TOUCHES_NONE) {
            if (bAllPushed) break;
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(cur->type, vx::input::TOUCHES_ENDED);
        ASSERT_EQ(cur->count, 2);
        ASSERT_EQ(cur->touches[1].getID(), -1) << "a torn record";
        const int id = cur->touches[0].getID();
        const int t = id / 1000;
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(id % 1000, next[t]) << "thread " << t << " out of order";
        next[t] = id % 1000 + 1;
        ++received;
    }
    for (std::thread& th : pushers)
        th.join();
    EXPECT_EQ(received, kThreads * kPerThread);
    EXPECT_TRUE(log.empty()) << "ended events with two touches never reach the UI";
}

// ---- A real click: SDL → view → touch dispatcher → game layer → queue → UI ----

namespace {

// The push-button pattern: press inside then release inside sets the click flag.
class ClickButton : public vx::ui::Control {
public:
    ClickButton()
    {
        m_eType = vx::ui::CONTROL_BUTTON;
        m_nID = 1;
        const RECTF r = {400, 560, 300, 340};
        SetRect(&r);
        ModifyStyle(vx::ui::HWS_VISIBLE, 0);
    }
    bool TouchBegan(cc::CCTouch* t, cc::CCEvent* e) override
    {
        const bool r = Control::TouchBegan(t, e);
        m_bPressed = r && Window::PtInRectF(&m_ptTouch) == 1;
        return r;
    }
    bool TouchEnded(cc::CCTouch* t, cc::CCEvent* e) override
    {
        const bool r = Control::TouchEnded(t, e);
        if (r && m_bPressed && Window::PtInRectF(&m_ptTouch) == 1) {
            m_bClicked = true;
            ++m_nClickFlagSets;
        }
        m_bPressed = false;
        return r;
    }
    bool TestClick()
    {
        const bool b = m_bClicked;
        m_bClicked = false;
        return b;
    }

    bool m_bPressed = false;
    bool m_bClicked = false;
    int m_nClickFlagSets = 0;
};

// A page that polls its button in its input step.
class ButtonPage : public vx::ui::Dialog {
public:
    ButtonPage()
    {
        const RECTF r = {300, 700, 200, 500};
        SetRect(&r);
        ModifyStyle(vx::ui::HWS_VISIBLE, 0);
        button = new ClickButton();
        AddControl(button);
    }
    void HandleInput() override
    {
        ++inputSteps;
        if (button->TestClick())
            ++clicks;
    }

    ClickButton* button = nullptr;
    int inputSteps = 0;
    int clicks = 0;
};


}  // namespace

TEST(InputQueueSdl, AMouseClickReplayedThroughTheQueueClicksTheButtonOnce)
{
    cc::CCEGLView* view = GLTestContext::attachToDirector();
    ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
    // 960 x 640 shown whole in the 1024 x 768 window: scale 16/15, 128/3 pixels
    // of bar above and below. Window pixel (512, 384) is design point (480, 320).
    view->setDesignResolutionSize(960, 640, cc::kResolutionShowAll);
    cc::CCDirector* director = cc::CCDirector::sharedDirector();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    drainQueue();

    GameLayerStandIn layer;
    director->getTouchDispatcher()->addStandardDelegate(&layer, 0);
    auto* page = new ButtonPage();
    UI::GetInstance()->AddDialog(page);

    PushSdlMouse(SDL_MOUSEBUTTONDOWN, 512, 384);
    PushSdlMouse(SDL_MOUSEMOTION, 520, 380);
    PushSdlMouse(SDL_MOUSEBUTTONUP, 520, 380);
    ASSERT_EQ(cc::sdl::PumpEvents(), 3);

    // Frame 1: the press. The touch point is known by id from the callback on.
    Queue::GetInstance()->Update();
    EXPECT_EQ(Queue::GetInstance()->GetCurTouchesEvent()->type, vx::input::TOUCHES_BEGAN);
    EXPECT_TRUE(page->button->m_bPressed);
    EXPECT_TRUE(page->button->IsActive());
    UI::GetInstance()->Render();
    EXPECT_EQ(page->inputSteps, 1);
    EXPECT_EQ(page->clicks, 0);

    // Frame 2: the move; frame 3: the release inside the button.
    Queue::GetInstance()->Update();
    EXPECT_EQ(Queue::GetInstance()->GetCurTouchesEvent()->type, vx::input::TOUCHES_MOVED);
    UI::GetInstance()->Render();
    Queue::GetInstance()->Update();
    const tagTouchesEvent* ended = Queue::GetInstance()->GetCurTouchesEvent();
    EXPECT_EQ(ended->type, vx::input::TOUCHES_ENDED);
    ASSERT_EQ(ended->count, 1);
    EXPECT_NEAR(ended->touches[0].getLocation().x, 487.5f, 0.01f);
    EXPECT_NEAR(ended->touches[0].getLocation().y, 640.0f - 316.25f, 0.01f);
    EXPECT_TRUE(Queue::GetInstance()->GetCurTouchesPoint().empty()) << "the ended touch was removed";
    UI::GetInstance()->Render();
    EXPECT_EQ(page->inputSteps, 3);
    EXPECT_EQ(page->clicks, 1);

    // Idle frames: nothing more.
    for (int i = 0; i < 3; ++i) {
        Queue::GetInstance()->Update();
        UI::GetInstance()->Render();
    }
    EXPECT_EQ(Queue::GetInstance()->GetCurTouchesEvent()->type, vx::input::TOUCHES_NONE);
    EXPECT_EQ(page->button->m_nClickFlagSets, 1);
    EXPECT_EQ(page->clicks, 1);
    EXPECT_EQ(page->inputSteps, 3);

    director->getTouchDispatcher()->removeAllDelegates();
    UI::GetInstance()->Destroy();
    cc::CCPoolManager::sharedPoolManager()->pop();
}
