// The UI manager: z order with topmost dialogs and the popup, touch and key
// routing, the render walk over a snapshot of the list, the engine
// configuration's fonts, image sets and sequence animations, icons and
// sequence animations drawn on the headless GLES2 view, the idle-texture purge,
// an allocation-free frame, keyboard text from SDL reaching the active dialog,
// and the colour and texture-coordinate keyframe players.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <link.h>
#include <unwind.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "GLTestContext.h"
#include "UiTestSupport.h"
#include "TempDir.h"
#include "km/km.h"
#include "platform/CCClock.h"
#include "platform/CCImage.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/SdlPlatform.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxTouchCover.h"
#include "vxUI/vxUIManager.h"

using vx::ui::Dialog;
using vx::ui::Manager;

namespace {

typedef std::vector<std::string> Log;

// Puts one space between entries and none at the ends, so a whole routing sequence compares with a
// single literal such as "T.began B.began".
std::string join(const Log& log)
{
    std::string s;
    for (const std::string& e : log)
        s += (s.empty() ? "" : " ") + e;
    return s;
}

// A dialog that logs every call the manager routes to it as "<name>.<call>".
class Probe : public Dialog {
public:
    Probe(const std::string& name, Log* log, const RECTF& r, uint32_t style = vx::ui::HWS_VISIBLE)
        : m_name(name), m_log(log)
    {
        SetRect(&r);
        ModifyStyle(style, 0);
    }
    // The note is written before Dialog handles the touch, so the log shows the order in which the
    // manager called the dialogs. Dialog's own result is returned, which keeps its normal hit
    // behaviour in play.
    bool TouchBegan(cc::CCTouch* t, cc::CCEvent* e) override { note("began"); return Dialog::TouchBegan(t, e); }
    bool TouchMoved(cc::CCTouch* t, cc::CCEvent* e) override { note("moved"); return Dialog::TouchMoved(t, e); }
    bool TouchEnded(cc::CCTouch* t, cc::CCEvent* e) override { note("ended"); return Dialog::TouchEnded(t, e); }
    // Dialog's result is dropped here and m_bTakesCancel returned instead, so the script decides
    // at which dialog the manager's walk stops.
    bool TouchCancelled(cc::CCTouch* t, cc::CCEvent* e) override
    {
        note("cancelled");
        Dialog::TouchCancelled(t, e);
        return m_bTakesCancel;
    }
    // The key and wheel overrides only log and do not call Dialog, so these tests see pure routing
    // without any effect on controls.
    void keyBackClicked() override { note("back"); }
    void keyMenuClicked() override { note("menu"); }
    void OnKeyDown(unsigned int) override { note("key"); }
    void OnMouseWheel(short) override { note("wheel"); }

    std::string m_name;
    bool m_bTakesCancel = false;

private:
    void note(const char* what) { m_log->push_back(m_name + "." + what); }
    // Not owned. The log must outlive the probe; in ManagerLists it is a fixture member, and
    // TearDown() empties the manager before the fixture goes away.
    Log* m_log;
};

// Names of the manager's list, front first.
std::string order()
{
    // The static_cast is valid only while the manager's list holds nothing but Probe objects.
    // Tests that register other dialog classes must not call order(), active() or nameOf().
    std::string s;
    for (Dialog* d : Manager::GetInstance()->GetDialogList())
        s += static_cast<Probe*>(d)->m_name;
    return s;
}

// Names of the active dialogs.
std::string active()
{
    std::string s;
    for (Dialog* d : Manager::GetInstance()->GetDialogList())
        if (d->IsActive())
            s += static_cast<Probe*>(d)->m_name;
    return s;
}

// A missing dialog becomes "-", which no probe is called, so the tables can state "none" in the
// same column as a name.
std::string nameOf(const Dialog* d)
{
    return d ? static_cast<const Probe*>(d)->m_name : "-";
}

// Dialogs by one-letter name; letters from T on are topmost. The manager owns
// them once registered.
class World {
public:
    explicit World(Log* log) : m_log(log) {}

    // A probe is made the first time its letter appears and is not registered by that, so a script
    // can prepare a dialog before adding it, as in "!A +A". After the manager's Destroy() a world
    // must not be used again, because its map still holds the old pointers.
    Probe* get(char name)
    {
        auto it = m_dialogs.find(name);
        if (it != m_dialogs.end())
            return it->second;
        const RECTF r = {0, 100, 0, 100};
        // The comparison uses the character code: T and U are topmost, while A, B, C, H and P are
        // ordinary.
        uint32_t style = vx::ui::HWS_VISIBLE | (name >= 'T' ? vx::ui::HWS_TOPMOST : 0);
        Probe* p = new Probe(std::string(1, name), m_log, r, style);
        m_dialogs[name] = p;
        return p;
    }

    // Steps separated by spaces: +X register, ^X ActiveDialog, pX BeginPopup,
    // hX hide X without ShowWindow, !X X cannot be active, cX X takes cancels,
    // kX X covers what lies under it, KX X covers the whole screen, E edit mode on.
    void run(const std::string& script)
    {
        Manager* m = Manager::GetInstance();
        for (size_t i = 0; i < script.size(); ++i) {
            const char op = script[i];
            if (op == ' ')
                continue;
            // This is the one step without a dialog letter, so it has to be handled before the
            // next character is consumed as a name.
            if (op == 'E') {
                m->EditMode(true);
                continue;
            }
            // Moves the index on to the letter after the operation. A script must therefore never
            // end in an operation other than E.
            Probe* d = get(script[++i]);
            switch (op) {
            case '+': m->AddDialog(d); break;
            case '^': m->ActiveDialog(d); break;
            case 'p': m->BeginPopup(d); break;
            // Only the style bit changes, so the manager is not told. The routing tests use this
            // to leave a hidden popup registered as the popup.
            case 'h': d->ModifyStyle(0, vx::ui::HWS_VISIBLE); break;
            case '!': d->SetCanBeActive(false); break;
            case 'c': d->m_bTakesCancel = true; break;
            case 'k': vx::ui::SetCoverTouches(d, true); break;
            case 'K':
                vx::ui::SetCoverTouches(d, true);
                vx::ui::SetCoverScreen(d, true);
                break;
            default: ADD_FAILURE() << "bad step " << op;
            }
        }
    }

private:
    Log* m_log;
    std::map<char, Probe*> m_dialogs;
};

// Touch locations are the raw points: with no view on the director they are
// anyway; with one (an earlier test in this process) the 2-D stacks are set so
// that the conversion to GL coordinates keeps them.
void keepRawTouchPoints()
{
    cc::CCEGLView* view = cc::CCDirector::sharedDirector()->getOpenGLView();
    if (!view)
        return;
    const cc::CCSize size = view->getDesignResolutionSize();
    // The projection runs from y = 0 at the top edge to the design height at the bottom, so y is
    // not flipped: on a view 640 high, a point at y = 200 has clip coordinate 1 - 400 / 640 =
    // 0.375 and maps back to 200.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmGLMultMatrix(kmMat4OrthographicProjection(&ortho, 0, size.width, size.height, 0, -1, 1));
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

class ManagerLists : public ::testing::Test {
protected:
    void SetUp() override { keepRawTouchPoints(); }
    // The manager is a singleton and outlives the fixture. Edit mode, registered dialogs and the
    // console switch would otherwise carry over into the next test.
    void TearDown() override
    {
        Manager::GetInstance()->EditMode(false);
        Manager::GetInstance()->Destroy();
        vx::console::EnableConsole(false);
    }
    Log log;
};

}  // namespace

// ---- Z order, topmost dialogs and the popup ----

TEST_F(ManagerLists, RegistrationAndActivationKeepTopmostDialogsAndThePopupInOrder)
{
    // Traced for "+A +T +B ^A": A is alone, T goes in front of it (TA), B enters behind the
    // topmost group (TBA), and activating A lifts it over everything (ATB). The script column runs
    // first and the other three are compared afterwards.
    const struct {
        const char* what;
        const char* script;
        const char* order;  // front first
        const char* active;
        const char* popup;
    } cases[] = {
        {"ordinary dialogs come in at the front", "+A +B +C", "CBA", "C", "-"},
        {"topmost at the very front, later ordinary dialogs behind every topmost", "+A +T +B +U +C", "UTCBA", "C",
         "-"},
        {"activation moves a dialog ahead of topmost ones", "+A +T +B ^A", "ATB", "A", "-"},
        {"a dialog that cannot be active is not moved", "!A +A +B ^A", "BA", "B", "-"},
        {"edit mode activates any dialog", "!A +A +B E ^A", "AB", "A", "-"},
        {"a dialog registered twice stays where it is", "+A +B +A", "BA", "B", "-"},
        {"a popup comes to the very front", "+A +T +B pA", "ATB", "A", "A"},
        {"activating another dialog ends the popup", "+A +T +B pA ^B", "BAT", "B", "-"},
        {"registering a dialog ends the popup", "+A +B pA +C", "CAB", "C", "-"},
        {"activating the popup itself keeps it", "+A +B pA ^A", "AB", "A", "A"},
    };
    for (const auto& c : cases) {
        // A new world for each case, because the Destroy() at the end of the loop ends the life of
        // the probes the old one points to.
        World world(&log);
        world.run(c.script);
        EXPECT_EQ(order(), c.order) << c.what;
        EXPECT_EQ(active(), c.active) << c.what;
        EXPECT_EQ(nameOf(Manager::GetInstance()->GetPopUpDialog()), c.popup) << c.what;
        Manager::GetInstance()->EditMode(false);
        Manager::GetInstance()->Destroy();
    }

    // Hiding the popup through ShowWindow() ends it at once. Clearing the visible bit alone does
    // not, which the "hP" cases of the routing tests depend on.
    World world(&log);
    world.run("+A +B pA");
    world.get('A')->ShowWindow(false);
    EXPECT_EQ(Manager::GetInstance()->GetPopUpDialog(), nullptr);
}

TEST_F(ManagerLists, ADialogRegisteredTwiceIsReported)
{
    World world(&log);
    world.run("+A");
    // The console line names the dialog by its template path, so the probe needs one before the
    // second registration.
    world.get('A')->m_strTemplate = "interface/960x640/shop.xml";
    vx::console::EnableConsole(true);
    testing::internal::CaptureStdout();
    world.run("+A");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("interface/960x640/shop.xml already Add In"), std::string::npos) << out;
    EXPECT_EQ(Manager::GetInstance()->GetDialogList().size(), 1u);
}

// ---- Touch and key routing ----

namespace {

// T (topmost) and A, B overlapping, H hidden over everything, P hidden (the
// popup when shown). List after registration: T B A H P, T active.
void buildRoutingWorld(World& world)
{
    // Rectangles are left, right, top, bottom. Registration in this order puts each ordinary
    // dialog in front of the previous one and T before them, which gives T B A H P. Of the points
    // used below, (300, 200) lies in A and B, (50, 50) in A, (650, 420) in T, (150, 450) in P, and
    // (900, 600) only in the hidden H.
    const struct {
        char name;
        RECTF rect;
    } layout[] = {
        {'P', {100, 300, 400, 500}}, {'H', {0, 960, 0, 640}}, {'A', {0, 400, 0, 300}},
        {'B', {200, 600, 100, 400}}, {'T', {500, 700, 350, 450}},
    };
    for (const auto& l : layout) {
        Probe* p = world.get(l.name);
        p->SetRect(&l.rect);
        // Hidden before registration, so H and P are in the list from the start without being
        // visible.
        if (l.name == 'P' || l.name == 'H')
            p->ModifyStyle(0, vx::ui::HWS_VISIBLE);
        Manager::GetInstance()->AddDialog(p);
    }
}

// A touch whose location is (x, y) in the 2-D space (no view: the raw point).
struct TouchAt {
    TouchAt(float x, float y) { touch.setTouchInfo(0, x, y); }
    cc::CCTouch touch;
};

}  // namespace

// Activation happens before delivery: a touch at (50, 50) first brings A ahead of B, and only then
// do the dialogs receive it, as T, A, B. The hover dialog and the activated one can differ, since
// hover is the first hit even when that dialog cannot be active.
TEST_F(ManagerLists, TouchBeganActivatesTheFirstDialogHitAndReachesEveryVisibleDialog)
{
    // The prep column runs on the world of buildRoutingWorld(). With "kB !B" a touch at (300, 200)
    // hits the cover B, which cannot be active; A lies under it, so A neither gets the touch nor
    // comes forward, and T stays active.
    const struct {
        const char* what;
        const char* prep;
        float x, y;
        const char* received;
        const char* hover;
        const char* order;
        const char* active;
    } cases[] = {
        {"overlap: the front dialog stays in front; all visible dialogs get the touch", "", 300, 200,
         "T.began B.began A.began", "B", "TBAHP", "B"},
        {"a dialog behind comes to the front of its group", "", 50, 50, "T.began A.began B.began", "A", "TABHP",
         "A"},
        {"a topmost dialog hit", "", 650, 420, "T.began B.began A.began", "T", "TBAHP", "T"},
        {"nothing hit: nothing moves", "", 900, 600, "T.began B.began A.began", "-", "TBAHP", "T"},
        {"the first dialog hit that can be active is activated; hover stays on the first hit", "!B", 300, 200,
         "T.began A.began B.began", "B", "TABHP", "A"},
        {"a visible popup alone gets the touch, hit or not", "pP", 300, 200, "P.began", "-", "PTBAH", "P"},
        {"a popup that is hit becomes the hover dialog", "pP", 150, 450, "P.began", "P", "PTBAH", "P"},
        {"a popup hidden behind the manager's back is dropped", "pP hP", 300, 200, "B.began T.began A.began",
         "B", "BPTAH", "B"},
        {"a covering dialog hit that cannot be active brings none behind it to the front", "kB !B", 300, 200,
         "T.began B.began", "B", "TBAHP", "T"},
        {"a dialog covering the screen keeps a touch outside its frame from those behind it", "KB", 50, 50,
         "T.began B.began", "-", "TBAHP", "T"},
        {"a hidden dialog covering the screen covers nothing", "KB hB", 50, 50, "T.began A.began", "A", "TABHP",
         "A"},
    };
    for (const auto& c : cases) {
        World world(&log);
        buildRoutingWorld(world);
        world.run(c.prep);
        // Drops whatever the preparation steps logged, so that only calls caused by the touch are
        // compared.
        log.clear();
        TouchAt t(c.x, c.y);
        EXPECT_TRUE(Manager::GetInstance()->TouchBegan(&t.touch, nullptr)) << c.what;
        EXPECT_EQ(join(log), c.received) << c.what;
        EXPECT_EQ(nameOf(Manager::GetInstance()->GetHoverDialog()), c.hover) << c.what;
        // Checks the flag of each dialog and not just the manager's pointer, so a flag left on the
        // previous hover dialog is caught. When "-" is expected, no name matches and all flags
        // must be off.
        for (Dialog* d : Manager::GetInstance()->GetDialogList())
            EXPECT_EQ(d->IsHover(), nameOf(d) == c.hover) << c.what << ": hover flag of " << nameOf(d);
        EXPECT_EQ(order(), c.order) << c.what;
        EXPECT_EQ(active(), c.active) << c.what;
        Manager::GetInstance()->Destroy();
    }
}

// The directions differ by call: moves, ends and the back key go front to back, cancels and
// key-down go back to front. A hidden popup still swallows the back key but not a key-down, so the
// two must not share one popup check.
TEST_F(ManagerLists, OtherTouchesAndKeysFollowThePopupOrTheListOrder)
{
    const struct {
        const char* what;
        const char* prep;
        const char* call;
        float x, y;
        const char* received;
        const char* hover;
    } cases[] = {
        {"moved: every visible dialog, front to back, nothing activated", "", "moved", 50, 50,
         "T.moved B.moved A.moved", "A"},
        {"moved with a visible popup", "pP", "moved", 150, 450, "P.moved", "P"},
        {"ended: every visible dialog, hover cleared", "", "ended", 50, 50, "T.ended B.ended A.ended", "-"},
        {"ended on a visible popup", "pP", "ended", 150, 450, "P.ended", "P"},
        {"cancelled: back to front until one takes it", "cB", "cancelled", 0, 0, "A.cancelled B.cancelled", "-"},
        {"cancelled that nobody takes reaches every visible dialog", "", "cancelled", 0, 0,
         "A.cancelled B.cancelled T.cancelled", "-"},
        {"cancelled with a visible popup", "pP", "cancelled", 0, 0, "P.cancelled", "-"},
        {"back key: every dialog in list order, hidden ones too", "", "back", 0, 0,
         "T.back B.back A.back H.back P.back", "-"},
        {"back key with a hidden popup still goes to the popup alone", "pP hP", "back", 0, 0, "P.back", "-"},
        {"menu key with a visible popup", "pP", "menu", 0, 0, "P.menu", "-"},
        {"key down: every dialog, back to front", "", "key", 0, 0, "P.key H.key A.key B.key T.key", "-"},
        {"key down with a visible popup", "pP", "key", 0, 0, "P.key", "-"},
        {"key down with a hidden popup goes to every dialog", "pP hP", "key", 0, 0,
         "H.key A.key B.key T.key P.key", "-"},
        {"wheel with a visible popup", "pP", "wheel", 0, 0, "P.wheel", "-"},
    };
    for (const auto& c : cases) {
        World world(&log);
        buildRoutingWorld(world);
        world.run(c.prep);
        // Taken after the preparation, since BeginPopup() itself reorders the list; only changes
        // made by the routed call count.
        const std::string before = order();
        log.clear();
        Manager* m = Manager::GetInstance();
        TouchAt t(c.x, c.y);
        const std::string call = c.call;
        if (call == "moved") {
            m->TouchMoved(&t.touch, nullptr);
        } else if (call == "ended") {
            m->TouchEnded(&t.touch, nullptr);
        } else if (call == "cancelled") {
            // The call should report true exactly when a dialog took the cancel, and in these
            // cases that is when the preparation holds a "c" step. With "cB" the walk goes from A
            // to B and stops, so T gets nothing.
            EXPECT_EQ(m->TouchCancelled(&t.touch, nullptr), std::string(c.prep).find('c') != std::string::npos)
                << c.what;
        } else if (call == "back")
            m->keyBackClicked();
        else if (call == "menu")
            m->keyMenuClicked();
        else if (call == "key")
            m->OnKeyDown(65);
        else if (call == "wheel")
            m->OnMouseWheel(-120);
        EXPECT_EQ(join(log), c.received) << c.what;
        // Hover is compared for moves and ends only. The "-" in the other rows is a filler that is
        // not checked.
        if (call == "moved" || call == "ended") {
            EXPECT_EQ(nameOf(m->GetHoverDialog()), c.hover) << c.what;
        }
        EXPECT_EQ(order(), before) << c.what << ": no reordering";
        m->Destroy();
    }

    // A covering dialog keeps the touches inside its frame from the dialogs behind it.
    {
        // Each case: steps of one touch, "b"/"m"/"e" (began, moved, ended) at a
        // point; B covers and lies over A from (200, 100) to (600, 400); "!A"
        // keeps A behind B when A is touched.
        const struct {
            const char* what;
            const char* prep;
            // Sequences of two steps are padded with a zero step, whose call matches none of the
            // branches below and so sends nothing.
            struct Step {
                char call;
                float x, y;
            } steps[3];
            // For "kB !A" begun at (50, 50), A gets the first touch because the point is outside
            // B. The move to (300, 200) is inside the cover, yet A still receives it, since the
            // touch began with A. "!A" keeps the order T B A, so B really lies over A.
            const char* received;
        } cases[] = {
            {"a tap inside the cover stops at it", "kB", {{'b', 300, 200}, {'e', 300, 200}, {0, 0, 0}},
             "T.began B.began T.ended B.ended"},
            {"a tap outside the cover reaches every dialog (A comes to the front)", "kB",
             {{'b', 50, 50}, {'e', 50, 50}, {0, 0, 0}}, "T.began A.began B.began T.ended A.ended B.ended"},
            {"a touch begun behind follows its dialog into the cover", "kB !A",
             {{'b', 50, 50}, {'m', 300, 200}, {'e', 300, 200}},
             "T.began B.began A.began T.moved B.moved A.moved T.ended B.ended A.ended"},
            {"a touch begun in the cover reaches the dialog behind only once outside", "kB !A",
             {{'b', 300, 200}, {'m', 50, 50}, {'e', 50, 50}},
             "T.began B.began T.moved B.moved A.moved T.ended B.ended A.ended"},
            {"a hidden cover covers nothing", "kB hB", {{'b', 300, 200}, {'e', 300, 200}, {0, 0, 0}},
             "T.began A.began T.ended A.ended"},
            {"a cover behind another dialog does not hide that one", "kA", {{'b', 300, 200}, {'e', 300, 200}, {0, 0, 0}},
             "T.began B.began A.began T.ended B.ended A.ended"},
        };
        for (const auto& c : cases) {
            World world(&log);
            buildRoutingWorld(world);
            world.run(c.prep);
            log.clear();
            Manager* m = Manager::GetInstance();
            for (const auto& step : c.steps) {
                // A new CCTouch with id 0 is made for each step, so what the manager remembers
                // between began, moved and ended cannot rest on the touch object itself.
                TouchAt t(step.x, step.y);
                if (step.call == 'b')
                    m->TouchBegan(&t.touch, nullptr);
                else if (step.call == 'm')
                    m->TouchMoved(&t.touch, nullptr);
                else if (step.call == 'e')
                    m->TouchEnded(&t.touch, nullptr);
            }
            EXPECT_EQ(join(log), c.received) << c.what;
            m->Destroy();
        }
    }
}

// The walk goes the other way from TouchBegan(): at (300, 200) the result is A, the rearmost
// visible dialog, where a touch would pick B. H lies behind both and contains all three points, so
// this also shows that hidden dialogs are skipped.
TEST_F(ManagerLists, HitTestTakesTheFirstDialogFromTheBack)
{
    World world(&log);
    buildRoutingWorld(world);
    Manager* m = Manager::GetInstance();
    const cc::CCPoint overlap(300, 200), onlyB(550, 350), nothing(900, 600);
    EXPECT_TRUE(m->HitTest(&overlap));
    EXPECT_EQ(nameOf(m->GetHitTestDialog()), "A");
    EXPECT_TRUE(m->HitTest(&onlyB));
    EXPECT_EQ(nameOf(m->GetHitTestDialog()), "B");
    // A miss must also clear the dialog found by the previous call, otherwise callers would read a
    // stale B.
    EXPECT_FALSE(m->HitTest(&nothing));
    EXPECT_EQ(m->GetHitTestDialog(), nullptr);

    m->HideAll();
    for (Dialog* d : m->GetDialogList())
        EXPECT_FALSE(d->IsVisible()) << nameOf(d);
}

// ---- The render walk ----

namespace {

// Records its renders and input steps; its input step may run a callback.
class RenderProbe : public Dialog {
public:
    // The id is the dialog's position in the order of creation, so the recorded renders can be
    // compared as plain numbers.
    RenderProbe(int id, std::vector<int>* renders) : m_id(id), m_renders(renders)
    {
        const RECTF r = {0, 10, 0, 10};
        SetRect(&r);
        ModifyStyle(vx::ui::HWS_VISIBLE, 0);
    }
    // The count goes up before the callback runs, so a step that changes the manager's list is
    // still counted.
    void HandleInput() override
    {
        ++m_inputSteps;
        if (m_onInput)
            m_onInput();
    }
    // Only records the id and does not call Dialog, so the walk can be tested without a GL
    // context.
    void Render() override { m_renders->push_back(m_id); }

    int m_id;
    int m_inputSteps = 0;
    std::function<void()> m_onInput;
    std::vector<int>* m_renders;
};

}  // namespace

TEST_F(ManagerLists, RenderWalksASnapshotOfAnyLengthBottomFirstWithThePopupLast)
{
    Manager* m = Manager::GetInstance();
    std::vector<int> renders;
    std::vector<RenderProbe*> dialogs;
    const int kDialogs = 700;  // more than any fixed snapshot of 512
    for (int i = 0; i < kDialogs; ++i) {
        dialogs.push_back(new RenderProbe(i, &renders));
        m->AddDialog(dialogs.back());
    }
    // List, front first: 699 ... 0. Dialog 300 becomes the popup (front).
    m->BeginPopup(dialogs[300]);
    // A touched dialog gets its input step during the walk. One is in the middle of the list and
    // the other is the popup, so both paths are covered.
    dialogs[10]->m_bTouched = true;
    dialogs[300]->m_bTouched = true;
    RenderProbe* late = new RenderProbe(kDialogs, &renders);
    // Dialog 10's input step changes the list in the middle of the walk.
    dialogs[10]->m_onInput = [&] {
        // Registering a dialog ends the popup and activating dialog 0 moves it from the back to
        // the front. A walk over the live list could now skip or repeat dialogs, while a snapshot
        // goes on unchanged.
        m->AddDialog(late);
        m->ActiveDialog(dialogs[0]);
    };

    m->Render();
    // Expected order is 0 to 699 without 300, then 300, because the popup was taken into the
    // snapshot before dialog 10 ended it.
    std::vector<int> expected;
    for (int i = 0; i < kDialogs; ++i)
        if (i != 300)
            expected.push_back(i);
    expected.push_back(300);
    EXPECT_EQ(renders, expected) << "bottom first, each once, the popup last; the late dialog not yet";
    EXPECT_EQ(dialogs[10]->m_inputSteps, 1);
    EXPECT_EQ(dialogs[300]->m_inputSteps, 1);
    EXPECT_FALSE(dialogs[10]->m_bTouched);
    EXPECT_EQ(dialogs[11]->m_inputSteps, 0);

    // The second frame works from the changed list: the late dialog makes 701 renders and dialog 0
    // comes last. Dialog 10 was marked untouched after its step, so its callback does not add the
    // late dialog again.
    renders.clear();
    m->Render();
    ASSERT_EQ(renders.size(), static_cast<size_t>(kDialogs + 1));
    EXPECT_EQ(renders.back(), 0) << "dialog 0 was activated to the front";
    EXPECT_EQ(dialogs[10]->m_inputSteps, 1) << "one input step per touch";
}

// ---- GL: configuration, icons, sequence animations, purge, allocations ----

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

namespace {

// Allocations made by a thread while its t_counting is set, counted through the
// sanitizer runtime's hooks (there are none without a sanitizer build). The GL
// driver (Mesa's software rasteriser) allocates inside draw calls; allocations
// with a driver frame on their stack are the driver's and are not counted.
thread_local bool t_counting = false;
// Keeps the hook from entering itself. Walking the stack inside countAllocation() may allocate,
// and without this flag that would recurse.
thread_local bool t_inHook = false;
std::atomic<long> g_allocations{0};

// Half-open range of addresses: begin belongs to it, end does not.
struct CodeRange {
    uintptr_t begin, end;
};
// Fixed storage, so that collecting and comparing ranges needs no allocation. Ranges beyond 64 are
// dropped, and allocations from them would be counted as the engine's.
CodeRange g_driverCode[64];
int g_driverRanges = 0;

// Called once for each loaded object. It keeps the executable segments of libraries whose name
// contains one of the driver parts, and returns 0 because any other value would end the iteration
// early.
int collectDriverCode(dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    const char* const driverParts[] = {"_dri", "libGL", "libEGL", "glapi", "gallium", "LLVM", "libgbm"};
    bool driver = false;
    for (const char* part : driverParts)
        driver = driver || std::strstr(name, part) != nullptr;
    for (int i = 0; driver && i < info->dlpi_phnum && g_driverRanges < 64; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        // p_vaddr is relative to the load address, so dlpi_addr is added to get ranges that
        // compare directly with instruction pointers.
        if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X))
            g_driverCode[g_driverRanges++] = {info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz};
    }
    return 0;
}

struct StackWalk {
    bool driver = false;
    int frames = 0;
};

// Called for each stack frame from the innermost outwards. The walk stops at the first driver
// frame, as one is enough to put the allocation down to the driver.
_Unwind_Reason_Code checkFrame(_Unwind_Context* context, void* arg)
{
    StackWalk* walk = static_cast<StackWalk*>(arg);
    const uintptr_t pc = _Unwind_GetIP(context);
    for (int i = 0; i < g_driverRanges; ++i)
        if (pc >= g_driverCode[i].begin && pc < g_driverCode[i].end) {
            walk->driver = true;
            return _URC_END_OF_STACK;
        }
    // Limits the cost of an allocation to 32 frames. A driver frame further out than that is not
    // seen, and the allocation is then counted.
    return ++walk->frames < 32 ? _URC_NO_REASON : _URC_END_OF_STACK;
}

// Returns at once on threads that are not counting, so the hook costs little when it stays
// installed for the rest of the process.
void countAllocation(const volatile void*, size_t)
{
    if (!t_counting || t_inHook)
        return;
    t_inHook = true;
    StackWalk walk;
    _Unwind_Backtrace(checkFrame, &walk);
    if (!walk.driver)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    t_inHook = false;
}

void ignoreFree(const volatile void*) {}

// The hook function is a weak symbol and is null without the sanitizer runtime, so it must be
// tested before the call. The static local makes sure the hooks are installed once however many
// tests ask.
bool installAllocationCounter()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree) != 0;
    return installed;
}

// Starts counting on this thread; the driver must be loaded by now.
void startCounting()
{
    // collectDriverCode() appends to the table, so an earlier scan has to be dropped first or its
    // ranges would be stored twice.
    g_driverRanges = 0;
    dl_iterate_phdr(collectDriverCode, nullptr);
    g_allocations = 0;
    // Set last, so the scan above is not part of the count.
    t_counting = true;
}

long stopCounting()
{
    t_counting = false;
    return g_allocations.load();
}

// Four solid 16 x 16 icons side by side: red, green, blue, yellow.
const Rgba kIconColours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
const Rgba kBlack = {0, 0, 0, 255};

// Shared set-up for the tests that read back pixels or depend on textures. Both clock and folder
// are members, so they exist before SetUp() and are still there in TearDown().
class ManagerGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        view = GLTestContext::view();
        ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
        // The GL context is shared by the tests of this process, so the engine's record of bound
        // state may not match the real one; forgetting it forces the next draw to set its state
        // again.
        cc::ccGLInvalidateStateCache();
        vx::graphics::Init("EngineConfig/engine_config.xml");
        UseWindowPixelSpace();
        clear();
        director = cc::CCDirector::sharedDirector();
        director->setTimeRatio(1.0f);
        director->mainLoop();  // the first frame after the clock change adds nothing
    }
    void TearDown() override
    {
        // Image sets and fonts go before the graphics layer and the texture cache that hold their
        // textures.
        Manager::GetInstance()->Destroy();
        vx::graphics::Destroy();
        cc::CCTextureCache::purgeSharedTextureCache();
        vx::console::EnableConsole(false);
    }

    static void clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Moving the clock alone changes nothing the engine sees. The director's main loop reads it
    // and moves the game time forward.
    void advance(uint32_t ms)
    {
        clock.AdvanceMillis(ms);
        director->mainLoop();
    }

    // The four-icon atlas as image set file "icons.xml" in the temporary folder.
    void writeIconSet()
    {
        std::vector<unsigned char> rgba(64 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x) {
                // Sixteen columns share a colour: x = 37 gives 37 / 16 = 2, which is blue.
                const Rgba& c = kIconColours[x / 16];
                // Rows are 64 pixels of 4 bytes: x = 37, y = 1 starts at byte (64 + 37) * 4 = 404.
                unsigned char* p = &rgba[(y * 64 + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
            }
        cc::CCImage* image = new cc::CCImage();
        ASSERT_TRUE(image->initWithImageData(rgba.data(), static_cast<long>(rgba.size()), cc::CCImage::kFmtRawData,
                                             64, 16, 8));
        ASSERT_TRUE(image->saveToFile(dir.file("icons.png").c_str(), false));
        image->release();
        std::string xml = "<Set imagefile=\"" + dir.file("icons.png") + "\"><Icon>";
        // The images are called 0000 to 0003 and start at x = 0, 16, 32 and 48, in the order of
        // kIconColours, so an icon number is also the index of its expected colour.
        for (int i = 0; i < 4; ++i)
            xml += "<Image name=\"000" + std::to_string(i) + "\" xpos=\"" + std::to_string(16 * i) +
                   "\" ypos=\"0\" width=\"16\" height=\"16\"/>";
        ASSERT_TRUE(dir.write("icons.xml", xml + "</Icon></Set>"));
    }

    // A configuration with the icon set as set 3 and the given animation file text.
    void createWithIconSet(const std::string& seqAnim)
    {
        // A failed ASSERT in a helper returns from that helper only. The checks at the end of this
        // function therefore stop it here, but the calling test goes on.
        writeIconSet();
        ASSERT_TRUE(dir.write("seq.xml", seqAnim));
        ASSERT_TRUE(dir.write("config.xml", "<EngineConfig><UI><seqAnim file=\"" + dir.file("seq.xml") +
                                                "\"/><ImageSetAll><ImageSet ID=\"3\" file=\"" +
                                                dir.file("icons.xml") + "\"/></ImageSetAll></UI></EngineConfig>"));
        ASSERT_TRUE(Manager::GetInstance()->Create(dir.file("config.xml").c_str()));
        ASSERT_NE(Manager::GetInstance()->GetImageSet(3), nullptr);
    }

    TempDir dir{"vxuimanager"};
    cc::clock::ManualClock clock{1700000000LL * 1000000};
    cc::CCEGLView* view = nullptr;
    cc::CCDirector* director = nullptr;
};

}  // namespace

TEST_F(ManagerGL, CreateReadsFontsImageSetsAndSequenceAnimations)
{
    // The image x.png is never written, so this also requires that a set can be created without
    // its image being there.
    ASSERT_TRUE(dir.write("set.xml", "<Set imagefile=\"x.png\"><Icon/></Set>"));
    ASSERT_TRUE(dir.write("seq.xml",
                          "<Anims>"
                          "<anim ID=\"42\">"
                          "<keyframe srcImageSetID=\"5\" iconID=\"7\" time=\"100\" flipx=\"true\" flipy=\"1\""
                          " xoffset=\"1.5\" yoffset=\"-2\" scale=\"0.5\" scalebycenter=\"true\"/>"
                          "<keyframe/>"
                          "</anim>"
                          "<anim/>"
                          "</Anims>"));
    // Ids are given in decimal and hexadecimal. Font 8 uses the same file as font 1 and must still
    // be missing afterwards, so it is the id that is refused and not the file. Image sets 199 and
    // 200 stand on the two sides of the table's limit.
    const std::string config = "<EngineConfig><UI>"
                               "<FontSet><Font ID=\"0x1\" file=\"font/font_22.xml\"/>"
                               "<Font ID=\"8\" file=\"font/font_22.xml\"/></FontSet>"
                               "<seqAnim file=\"" + dir.file("seq.xml") + "\"/>"
                               "<ImageSetAll>"
                               "<ImageSet ID=\"0x05\" file=\"" + dir.file("set.xml") + "\"/>"
                               "<ImageSet ID=\"7\" file=\"" + dir.file("missing.xml") + "\"/>"
                               "<ImageSet ID=\"200\" file=\"" + dir.file("absent.xml") + "\"/>"
                               "<ImageSet ID=\"199\" file=\"" + dir.file("set.xml") + "\"/>"
                               "</ImageSetAll></UI></EngineConfig>";
    ASSERT_TRUE(dir.write("config.xml", config));

    Manager* m = Manager::GetInstance();
    vx::console::EnableConsole(true);
    testing::internal::CaptureStdout();
    const bool created = m->Create(dir.file("config.xml").c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(created);
    EXPECT_NE(out.find("Create [" + dir.file("missing.xml") + "] Failed!"), std::string::npos) << out;
    EXPECT_EQ(out.find("absent.xml"), std::string::npos) << "an id above 199 is skipped silently";

    // The last id is the largest unsigned value, as -1 would become, and must give null and not an
    // index outside the table.
    const struct {
        unsigned int id;
        bool present;
    } sets[] = {{5, true}, {199, true}, {7, false}, {0, false}, {200, false}, {0xFFFFFFFF, false}};
    for (const auto& s : sets)
        EXPECT_EQ(m->GetImageSet(s.id) != nullptr, s.present) << "image set " << s.id;
    const struct {
        unsigned int id;
        bool present;
    } fonts[] = {{1, true}, {0, false}, {7, false}, {8, false}};
    for (const auto& f : fonts)
        EXPECT_EQ(m->GetTypeFont(f.id) != nullptr, f.present) << "font " << f.id;
    EXPECT_GT(m->GetTypeFont(1)->GetFontSize(), 0);

    const auto& anims = m->GetSequenceAnims();
    // The empty <anim/> is kept as an entry. Animations are drawn by position, so dropping one
    // would shift those after it.
    ASSERT_EQ(anims.size(), 2u);
    EXPECT_EQ(anims[0].ID, 42);
    ASSERT_EQ(anims[0].keyframes.size(), 2u);
    const auto& k = anims[0].keyframes[0];
    EXPECT_EQ(k.srcImageSetID, 5);
    EXPECT_EQ(k.iconID, 7);
    EXPECT_EQ(k.time, 100u);
    EXPECT_TRUE(k.flipx);
    EXPECT_TRUE(k.flipy);
    EXPECT_FLOAT_EQ(k.xoffset, 1.5f);
    EXPECT_FLOAT_EQ(k.yoffset, -2.0f);
    EXPECT_FLOAT_EQ(k.scale, 0.5f);
    EXPECT_TRUE(k.scalebycenter);
    // A keyframe without attributes: numbers and flags are zero or false, but scale has to be 1,
    // since 0 would make the icon vanish.
    const auto& d = anims[0].keyframes[1];
    EXPECT_EQ(d.srcImageSetID, 0);
    EXPECT_EQ(d.iconID, 0);
    EXPECT_EQ(d.time, 0u);
    EXPECT_FALSE(d.flipx || d.flipy || d.scalebycenter);
    EXPECT_FLOAT_EQ(d.scale, 1.0f) << "scale defaults to 1";
    EXPECT_TRUE(anims[1].keyframes.empty());

    // A use stamps the set with the game clock.
    advance(1234);
    // Looking a set up is what counts as a use, even when nothing is drawn. The idle purge works
    // from this stamp.
    EXPECT_EQ(m->GetImageSet(5)->m_dwLastUseTime, vx::time::GetCurTime());

    // Without a UI element (or a file) nothing changes.
    ASSERT_TRUE(dir.write("noui.xml", "<EngineConfig><Other/></EngineConfig>"));
    // A failed Create() must return before it clears anything, so the sets, the font and both
    // animations of the first configuration are still there.
    EXPECT_FALSE(m->Create(dir.file("noui.xml").c_str()));
    EXPECT_FALSE(m->Create(dir.file("nothing.xml").c_str()));
    EXPECT_NE(m->GetImageSet(5), nullptr);
    EXPECT_NE(m->GetTypeFont(1), nullptr);
    EXPECT_EQ(m->GetSequenceAnims().size(), 2u);

    // A UI element without seqAnim empties the animations; sets are replaced in place.
    ASSERT_TRUE(dir.write("again.xml", "<EngineConfig><UI><ImageSetAll><ImageSet ID=\"5\" file=\"" +
                                           dir.file("set.xml") + "\"/></ImageSetAll></UI></EngineConfig>"));
    // The two kinds of data differ on a second successful Create(): animations are cleared and
    // read again, while an image set is replaced only where the new file names its id.
    EXPECT_TRUE(m->Create(dir.file("again.xml").c_str()));
    EXPECT_TRUE(m->GetSequenceAnims().empty());
    EXPECT_NE(m->GetImageSet(5), nullptr);
}

TEST_F(ManagerGL, SampleConfigurationLoadsItsFontSetsAndAnimation)
{
    Manager* m = Manager::GetInstance();
    ASSERT_TRUE(m->Create("EngineConfig/engine_config.xml"));
    EXPECT_NE(m->GetTypeFont(0), nullptr);
    EXPECT_NE(m->GetImageSet(0), nullptr);
    EXPECT_NE(m->GetImageSet(1), nullptr);
    ASSERT_FALSE(m->GetSequenceAnims().empty());
    // Follows each keyframe's reference, so the sample animation file cannot name an image set
    // that the sample configuration does not load.
    for (const auto& anim : m->GetSequenceAnims())
        for (const auto& key : anim.keyframes)
            EXPECT_NE(m->GetImageSet(static_cast<unsigned int>(key.srcImageSetID)), nullptr) << anim.ID;
}

TEST_F(ManagerGL, IconVariantsDrawTheirIconFromTheBatchSet)
{
    createWithIconSet("<Anims/>");
    Manager* m = Manager::GetInstance();
    // Left, right, top, bottom: 8 wide and 16 high. At scale 2 this covers 100 to 116 by 100 to
    // 132, so (114, 130) is inside while (117, 110) and (110, 133) are outside.
    const RECTF part = {4, 12, 0, 16};
    // The fractions are cut off, not rounded: the icon covers 100 to 150 by 100 to 130. Rounding
    // 150.9 up would colour a column more.
    const RECTF target = {100.7f, 150.9f, 100.2f, 130.6f};
    // Inside points lie just within the far edges and outside points just beyond them, so a wrong
    // size shows up as well as a wrong icon. At scale 2.5 the 16-pixel icon becomes 40, so 138 is
    // inside and 141 is not. Modulating yellow with 0x80 gives 255 * 128 / 255 = 128.
    const struct {
        const char* what;
        unsigned int set;
        std::function<void()> draw;
        std::vector<std::pair<int, int>> inside;
        std::vector<std::pair<int, int>> outside;
        Rgba colour;
    } cases[] = {
        {"natural size", 3, [&] { m->DrawIcon(100, 100, 0xFFFFFFFF, 1); }, {{101, 101}, {114, 114}},
         {{117, 108}, {108, 117}}, kIconColours[1]},
        {"stretched", 3, [&] { m->DrawIcon(100, 100, 40, 20, 0xFFFFFFFF, 2); }, {{138, 118}}, {{142, 110}, {120, 122}},
         kIconColours[2]},
        {"scaled, size truncated", 3, [&] { m->DrawIcon(100, 100, 2.5f, 0xFFFFFFFF, 3); }, {{138, 138}},
         {{141, 120}, {120, 141}}, kIconColours[3]},
        {"part of the icon, scaled", 3, [&] { m->DrawIcon(100, 100, part, 2.0f, 0xFFFFFFFF, 0); }, {{114, 130}},
         {{117, 110}, {110, 133}}, kIconColours[0]},
        {"into a rectangle, truncated", 3, [&] { m->DrawIcon(&target, 0xFFFFFFFF, 1); }, {{147, 127}, {102, 102}},
         {{151, 115}, {120, 131}}, kIconColours[1]},
        {"colour modulates the icon", 3, [&] { m->DrawIcon(100, 100, 0xFF808080, 3); }, {{108, 108}}, {},
         {128, 128, 0, 255}},
        {"an icon beyond the table draws image 0", 3, [&] { m->DrawIcon(100, 100, 0xFFFFFFFF, 5000); },
         {{108, 108}}, {}, kIconColours[0]},
        {"tiled", 3, [&] { m->DrawIconTile(100, 100, 40, 16, 0xFFFFFFFF, 2); }, {{138, 108}}, {{142, 108}},
         kIconColours[2]},
        {"flipped", 3, [&] { m->DrawIconFlip(100, 100, 0xFFFFFFFF, 3, true, true); }, {{108, 108}}, {},
         kIconColours[3]},
        {"rotated, stretched", 3, [&] { m->DrawIconRotation(100, 100, 20, 20, 0xFFFFFFFF, 1, 90.0f); },
         {{110, 110}}, {}, kIconColours[1]},
        {"a set that does not exist draws nothing", 150, [&] { m->DrawIcon(100, 100, 0xFFFFFFFF, 1); }, {},
         {{108, 108}}, kBlack},
        {"a set id above 199 draws nothing", 4000, [&] { m->DrawIcon(100, 100, 0xFFFFFFFF, 1); }, {},
         {{108, 108}}, kBlack},
    };
    for (const auto& c : cases) {
        clear();
        // The set is chosen here for the whole batch, and the draw calls carry only an icon
        // number. A set that cannot be found must therefore make the calls in between harmless.
        m->DrawIconBegin(c.set, false);
        c.draw();
        m->DrawIconEnd();
        for (const auto& p : c.inside)
            EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(p.first, p.second), c.colour, 4))
                << c.what << " at " << p.first << "," << p.second;
        for (const auto& p : c.outside)
            EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(p.first, p.second), kBlack, 4))
                << c.what << " (outside) at " << p.first << "," << p.second;
    }

    // Gray and plain icons in one batch: the batch switches state between them.
    clear();
    m->DrawIconBegin(3, false);
    // Order matters for this check: gray, plain, gray makes the batch change state in both
    // directions.
    m->DrawIconGray(100, 100, 0xFFFFFFFF, 0, true);
    m->DrawIcon(200, 100, 0xFFFFFFFF, 0);
    m->DrawIconGray(300, 100, 0xFFFFFFFF, 0, true);
    m->DrawIconEnd();
    for (int x : {108, 308}) {
        const Rgba g = GLTestContext::readPixel(x, 108);
        // Equal channels alone would also be true of the black background, so the pixel must be
        // bright enough to prove that something was drawn.
        EXPECT_GT(g.r, 10) << x;
        EXPECT_NEAR(g.r, g.g, 3) << x;
        EXPECT_NEAR(g.r, g.b, 3) << x;
    }
    // The plain icon between the two gray ones must keep its full red, which fails if the gray
    // state leaks into it.
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(208, 108), kIconColours[0], 4));
}

TEST_F(ManagerGL, SequenceAnimationsDrawTheKeyframeOfTheirTime)
{
    createWithIconSet("<Anims>"
                      "<anim ID=\"9\"><keyframe srcImageSetID=\"3\" iconID=\"0\" time=\"0\"/>"
                      "<keyframe srcImageSetID=\"3\" iconID=\"1\" time=\"100\"/>"
                      "<keyframe srcImageSetID=\"3\" iconID=\"2\" time=\"200\"/></anim>"
                      "<anim><keyframe srcImageSetID=\"3\" iconID=\"0\" time=\"100\"/>"
                      "<keyframe srcImageSetID=\"3\" iconID=\"1\" time=\"200\"/></anim>"
                      "<anim><keyframe srcImageSetID=\"3\" iconID=\"3\" time=\"0\" scale=\"2\" scalebycenter=\"true\""
                      " xoffset=\"10\" yoffset=\"-5\" flipx=\"true\"/>"
                      "<keyframe srcImageSetID=\"3\" iconID=\"3\" time=\"1000\"/></anim>"
                      "<anim/>"
                      "<anim><keyframe srcImageSetID=\"9\" iconID=\"0\" time=\"0\"/></anim>"
                      "</Anims>");
    Manager* m = Manager::GetInstance();
    // The anim column is a position in the list, not the ID attribute: the first animation has ID
    // 9 and is addressed as 0. At time 150 the keyframe of time 100 is drawn. At 200 the last one
    // is reached, so it is drawn, the time goes back to 0 and one play is counted.
    const struct {
        const char* what;
        uint32_t anim, time;
        Rgba drawn;
        uint32_t timeAfter, playsAfter;
    } cases[] = {
        {"first frame", 0, 0, kIconColours[0], 0, 0},
        {"between the second and third frame", 0, 150, kIconColours[1], 150, 0},
        {"at the last frame: drawn once, play restarts", 0, 200, kIconColours[2], 0, 1},
        {"past the last frame", 0, 999, kIconColours[2], 0, 1},
        {"before the first frame nothing is drawn", 1, 50, kBlack, 50, 0},
        {"an animation without keyframes", 3, 10, kBlack, 10, 0},
        {"a position beyond the animations", 7, 10, kBlack, 10, 0},
        {"a keyframe on a missing set draws nothing but still ends the play", 4, 0, kBlack, 0, 1},
    };
    for (const auto& c : cases) {
        clear();
        Manager::tagSequecenAnim anim;
        anim.dwAnimID = c.anim;
        anim.dwCurTime = c.time;
        m->DrawSequenceAnim(100, 100, 32, 32, anim, 0xFFFFFFFF);
        // (116, 116) is the centre of the 32 x 32 square drawn at (100, 100), well away from
        // filtered edges.
        EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(116, 116), c.drawn, 4)) << c.what;
        EXPECT_EQ(anim.dwCurTime, c.timeAfter) << c.what;
        EXPECT_EQ(anim.dwTimes, c.playsAfter) << c.what;
    }

    // Scaled about the centre and offset: 20 x 20 at scale 2 covers
    // (400 + 10 - 20, 300 - 5 - 20) to 40 x 40 further.
    clear();
    Manager::tagSequecenAnim pulse;
    // This animation has a second keyframe at 1000, so time 0 is not its end. Drawing leaves the
    // time at 0, and both calls below show the first keyframe.
    pulse.dwAnimID = 2;
    m->DrawSequenceAnim(400, 300, 20, 20, pulse, 0xFFFFFFFF);
    // The natural form: 16 x 16 at 1.5 x 2 = 48 x 48, centred: (700 + 10 - 24, 300 - 5 - 24).
    m->DrawSequenceAnim(700, 300, pulse, 0xFFFFFFFF, 1.5f);
    // The two squares are 390 to 430 by 275 to 315 and 686 to 734 by 271 to 319. The points lie
    // one to three pixels to either side of those edges, so an offset or scale error of a few
    // pixels is noticed.
    const struct {
        int x, y;
        bool inside;
    } probes[] = {
        {393, 278, true}, {427, 312, true}, {388, 295, false}, {432, 295, false}, {410, 273, false},
        {410, 317, false}, {687, 272, true}, {731, 316, true}, {684, 295, false}, {736, 295, false},
        {710, 269, false}, {710, 321, false},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(p.x, p.y),
                                             p.inside ? kIconColours[3] : kBlack, 4))
            << p.x << "," << p.y;
}

TEST_F(ManagerGL, IdleImageSetTexturesArePurgedOnceAndLoadAgainOnUse)
{
    Manager* m = Manager::GetInstance();
    ASSERT_TRUE(m->Create("EngineConfig/engine_config.xml"));
    // The pointers are kept so that m_hTexture can be read directly later. Going through
    // GetImageSet() would stamp a new use and change what the purge does.
    vx::ui::ImageSet* common = m->GetImageSet(0);
    vx::ui::ImageSet* icons = m->GetImageSet(1);
    ASSERT_NE(common->GetImageTexture(), 0u);
    // Another user of the same image keeps its own use of the texture.
    unsigned int other = vx::graphics::CreateTexture(common->m_strImageFile.c_str());
    // Both users hold the same handle, so the texture is shared and must survive until the second
    // one gives it up.
    ASSERT_EQ(other, common->m_hTexture);

    advance(30000);
    // The lookup stamps set 1 at 30,000 ms, which puts the two sets on different sides of the
    // one-minute limit after the next step.
    ASSERT_NE(m->GetImageSet(1)->GetImageTexture(), 0u);
    advance(30001);  // set 0 idle for 60,001 ms, set 1 for 30,001 ms

    vx::console::EnableConsole(true);
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 25; ++frame)  // the purge looks at every set within 25 frames
        m->Render();
    std::string out = testing::internal::GetCapturedStdout();
    // The set forgets its handle when it gives up its use, so a later purge finds nothing to
    // release.
    EXPECT_EQ(common->m_hTexture, 0u);
    EXPECT_NE(out.find("DeleteImageSetTexture[" + common->m_strImageFile), std::string::npos) << out;
    EXPECT_NE(icons->m_hTexture, 0u) << "a set used within the last minute keeps its texture";

    // The set gave up its one use: the other user's texture lives on, frame after frame.
    testing::internal::CaptureStdout();
    // A hundred frames are four full rounds of the purge. If the set released its use again in one
    // of them, it would take away the other user's and the texture would be gone.
    for (int frame = 0; frame < 100; ++frame)
        m->Render();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("DeleteImageSetTexture"), std::string::npos) << out;
    EXPECT_NE(vx::graphics::GetTexture(other), nullptr);

    // The next use loads it again.
    EXPECT_NE(m->GetImageSet(0)->GetImageTexture(), 0u);
    // Ends the other user's hold now that the reload is proven, so that the explicit purge below
    // deals with the sets alone.
    vx::graphics::DeleteTexture(other);

    // An explicit purge looks at every set at once.
    advance(60001);
    // Set 0 was last used 60,001 ms ago and set 1 90,002 ms ago, so both are over the limit and
    // one call must free them without any frames in between.
    testing::internal::CaptureStdout();
    m->DeleteNotUseImageSet();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(common->m_hTexture, 0u);
    EXPECT_EQ(icons->m_hTexture, 0u);
    EXPECT_NE(out.find("DeleteImageSetTexture[" + icons->m_strImageFile), std::string::npos) << out;
}

namespace {

// A page that draws an icon batch and a sequence animation in its render, and
// counts its input steps.
class DrawingPage : public Dialog {
public:
    // The frame is 200 x 150, and the icons in Render() are placed relative to its corner, so
    // pages at different positions draw separately.
    DrawingPage(float x, float y)
    {
        const RECTF r = {x, x + 200, y, y + 150};
        SetRect(&r);
        ModifyStyle(vx::ui::HWS_VISIBLE, 0);
        SetImageSetID(0);
        SetImageRect("StaticNormal1");
    }
    void HandleInput() override { ++inputSteps; }
    void Render() override
    {
        Dialog::Render();
        Manager* m = Manager::GetInstance();
        m->DrawIconBegin(1, false);
        m->DrawIcon(m_rect.left + 10, m_rect.top + 10, 0xFFFFFFFF, 3);
        m->DrawIconGray(m_rect.left + 30, m_rect.top + 10, 0xFFFFFFFF, 4, true);
        m->DrawIconEnd();
        // Moves by a fixed 40 ms for each render, independent of the clock, so the animation
        // passes through its keyframes and restarts while frames are being counted.
        anim.dwCurTime += 40;
        m->DrawSequenceAnim(m_rect.left + 60, m_rect.top + 60, anim, 0xFFFFFFFF, 1.0f);
    }

    Manager::tagSequecenAnim anim;
    int inputSteps = 0;
};

}  // namespace

TEST_F(ManagerGL, AWarmedUpFrameAllocatesNothing)
{
    // Without the hooks the count would stay 0 and the test would pass without having measured
    // anything, so it is skipped instead.
    if (!installAllocationCounter())
        GTEST_SKIP() << "allocation hooks need the sanitizer runtime (VEIL_SANITIZE=ON)";
    Manager* m = Manager::GetInstance();
    ASSERT_TRUE(m->Create("EngineConfig/engine_config.xml"));
    std::vector<DrawingPage*> pages;
    testing::internal::CaptureStdout();  // the frame group has no caption pieces: one line per missing piece
    for (int i = 0; i < 40; ++i) {
        // Twenty columns, each page 10 lower than the one before: page 25 is at (100, 250).
        pages.push_back(new DrawingPage(20.0f * static_cast<float>(i % 20), 10.0f * static_cast<float>(i)));
        m->AddDialog(pages.back());
    }
    testing::internal::GetCapturedStdout();
    m->BeginPopup(pages[5]);
    advance(70000);  // past the purge time: the purge runs in every frame

    auto frame = [&] {
        // Touches pages 0, 3, 6 and so on up to 39. Page 0 therefore gets an input step in each
        // frame and page 1 gets none, which the counts at the end confirm.
        for (int i = 0; i < 40; i += 3)
            pages[i]->m_bTouched = true;
        m->Render();
    };
    // Warm-up: buffers and caches may grow here. Thirty frames are more than the 25 the purge
    // needs to look at every set, so its first deletions fall outside the measured part.
    for (int i = 0; i < 30; ++i)
        frame();

    // The comma expression runs the scan for its effect on g_driverRanges and then tests that
    // number. With no driver found, the driver's own allocations would be counted and the result
    // would mean nothing. startCounting() scans again from an empty table.
    ASSERT_GT((dl_iterate_phdr(collectDriverCode, nullptr), g_driverRanges), 0) << "no GL driver found";
    startCounting();
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(stopCounting(), 0) << "allocations in 20 warmed-up frames, outside the GL driver";
    // 30 warm-up frames and 20 measured ones, one step in each, which shows that the counted
    // frames did handle input.
    EXPECT_EQ(pages[0]->inputSteps, 50);
    EXPECT_EQ(pages[1]->inputSteps, 0);
}

// ---- Keyboard text from SDL through the text-input dispatcher ----

namespace {

// An edit box's keyboard side: activating it opens the keyboard; it keeps what is typed.
class EditField : public vx::ui::Control {
public:
    // The type is set to an edit box because activating that kind of control opens the keyboard.
    // Only the top edge varies; the field is 40 high.
    EditField(float top)
    {
        m_eType = vx::ui::CONTROL_EDITBOX;
        const RECTF r = {150, 350, top, top + 40};
        SetRect(&r);
        ModifyStyle(vx::ui::HWS_VISIBLE, 0);
    }
    void OnInputingResult(const char* text, int length) override { typed.append(text, static_cast<size_t>(length)); }
    // Removes one byte. The test erases the "o" of its text, which is a single byte in UTF-8.
    void OnDeleteBackward() override
    {
        if (!typed.empty())
            typed.pop_back();
    }
    const char* GetContentText() override { return typed.c_str(); }
    std::string typed;
};

class PlainControl : public vx::ui::Control {
public:
    // Covers y from 150 to 190, apart from the edit field at 300 to 340, so a touch can hit one
    // without the other.
    PlainControl()
    {
        m_eType = vx::ui::CONTROL_BUTTON;
        const RECTF r = {150, 350, 150, 190};
        SetRect(&r);
        ModifyStyle(vx::ui::HWS_VISIBLE, 0);
    }
};

class EditPage : public Dialog {
public:
    EditPage()
    {
        const RECTF r = {100, 500, 100, 400};
        SetRect(&r);
        ModifyStyle(vx::ui::HWS_VISIBLE, 0);
        field = new EditField(300);
        AddControl(field);
        AddControl(new PlainControl());
    }
    EditField* field;
};

// The text is used only for SDL_TEXTINPUT and the key only for key events. The event goes through
// SDL's real queue, so it is handled when PumpEvents() runs and not here.
void pushSdl(Uint32 type, const char* text, SDL_Keycode key = 0)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT) {
        // The event holds its text in a fixed array, so longer text would be cut; the strings used
        // here are short enough.
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    } else {
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

}  // namespace

TEST(ManagerKeyboard, TypedTextReachesTheEditBoxOfTheActiveDialogOnly)
{
    cc::CCEGLView* view = GLTestContext::attachToDirector();
    ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
    view->setDesignResolutionSize(960, 640, cc::kResolutionShowAll);
    // The keyboard state and the event queue belong to the whole process. Both are reset so that
    // an earlier test cannot open the keyboard or leave events that would be typed here.
    view->setIMEKeyboardState(false);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    Manager* m = Manager::GetInstance();
    auto* behind = new EditPage();
    auto* page = new EditPage();
    // Registered first, so it ends up behind and inactive. Both pages have the same frame, which
    // means only their activity decides who gets the text.
    m->AddDialog(behind);
    m->AddDialog(page);
    EXPECT_FALSE(m->IsImeEnable()) << "building the pages left the keyboard closed";

    // A touch on the edit box (raw points are y-down in the design area).
    cc::CCTouch touch;
    // The point is measured from the top while the page's frame counts from the bottom, so the
    // field's middle at y = 320 is given as 640 - 320. The button's middle at 170 becomes 470
    // further down.
    touch.setTouchInfo(0, 250, 640 - 320);
    m->TouchBegan(&touch, nullptr);
    EXPECT_TRUE(page->field->IsActive());
    EXPECT_TRUE(m->IsImeEnable()) << "the edit box opened the keyboard and the touch left it open";
    // The touch set this flag. It is cleared so that the check after the typing proves that text
    // sets it too.
    page->m_bTouched = false;

    // Five characters in six bytes. Backspace then takes the "o" and "!" is added, which leaves
    // the two bytes of the accented letter whole.
    pushSdl(SDL_TEXTINPUT, "h\xC3\xA9llo");  // "héllo"
    pushSdl(SDL_KEYDOWN, nullptr, SDLK_BACKSPACE);
    pushSdl(SDL_TEXTINPUT, "!");
    // Delivers the three events in the order they were pushed; text before and after the backspace
    // must not be merged or swapped.
    cc::sdl::PumpEvents();
    EXPECT_EQ(page->field->typed, "h\xC3\xA9ll!");
    EXPECT_EQ(behind->field->typed, "") << "an inactive dialog gets no text";
    EXPECT_STREQ(m->getContentText(), "h\xC3\xA9ll!");
    EXPECT_TRUE(page->m_bTouched) << "text marks the page for its input step";

    // A touch on a plain control closes the keyboard; later text goes nowhere.
    touch.setTouchInfo(0, 250, 640 - 170);
    // The keyboard must close because of the newly touched control, although the same dialog stays
    // active.
    m->TouchBegan(&touch, nullptr);
    EXPECT_FALSE(m->IsImeEnable());
    pushSdl(SDL_TEXTINPUT, "late");
    cc::sdl::PumpEvents();
    EXPECT_EQ(page->field->typed, "h\xC3\xA9ll!");

    m->Destroy();
    // Without an active dialog the manager must return an empty string and not null, since callers
    // may read it directly.
    EXPECT_STREQ(m->getContentText(), "") << "no dialog, no text";
    // The next suite of the process finds the view's own resolution again.
    view->setDesignResolutionSize(GLTestContext::kWidth, GLTestContext::kHeight, cc::kResolutionExactFit);
}

// ---- Keyframe players ----

TEST(KeyframePlayers, ColorAnimInterpolatesEachChannelOverItsLoop)
{
    TempDir dir("vxcoloranim");
    // The expected values include the truncation of the interpolation: a constant alpha of 0xFF
    // comes out as 0xFE, and halfway from 0 to 255 gives 0x7E. Falling channels end one higher:
    // 0xFF to 0 gives 0x7F. With a loop of 1000 ms, 1500 is the same as 500.
    const struct {
        const char* what;
        const char* text;
        std::vector<std::pair<unsigned int, uint32_t>> samples;  // ms, colour
    } cases[] = {
        {"black to white", "0 0xFF000000 1000 0xFFFFFFFF",
         {{0, 0xFE000000}, {500, 0xFE7E7E7E}, {999, 0xFEFDFDFD}, {1500, 0xFE7E7E7E}}},
        {"channels falling and rising", "0 0x80FF0000, 100 0x0000FF40",
         {{50, 0x407F7E1F}}},
        {"an odd last number is ignored", "0 0xFF000000 200 0xFF0000FF 7", {{100, 0xFE00007E}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dir.write("c.xml", std::string("<ColorAnim>") + c.text + "</ColorAnim>"));
        vx::ui::ColorAnim anim;
        ASSERT_TRUE(anim.Create(dir.file("c.xml").c_str())) << c.what;
        for (const auto& s : c.samples)
            EXPECT_EQ(anim.Calculate(s.first), s.second) << c.what << " at " << s.first;
    }

    // Nothing to play: the colour stays as it was.
    const char* const empty[] = {"", "5", "0 0xFF00FF00"};
    for (const char* text : empty) {
        ASSERT_TRUE(dir.write("e.xml", std::string("<ColorAnim>") + text + "</ColorAnim>"));
        vx::ui::ColorAnim anim;
        ASSERT_TRUE(anim.Create(dir.file("e.xml").c_str()));
        EXPECT_EQ(anim.Calculate(123), 0xFFFFFFFFu) << "'" << text << "'";
    }
    vx::ui::ColorAnim missing;
    EXPECT_FALSE(missing.Create(dir.file("none.xml").c_str()));
}

TEST(KeyframePlayers, UVAnimMovesOffsetAndScaleWithOrWithoutInterpolation)
{
    TempDir dir("vxuvanim");
    // Five numbers for each key: time, scale u and v, offset u and v. The outer keys are equal, so
    // the halves before and after 100 mirror each other and 50 and 150 give the same values.
    const char* keys = "0 1 1 0 0  100 2 4 0.5 -1  200 1 1 0 0";
    // Halfway between the first two keys the scale is (1 + 2) / 2 = 1.5 and (1 + 4) / 2 = 2.5. A
    // time of 250 wraps at 200 to 50. Without interpolation, 150 keeps the key of time 100
    // unchanged.
    const struct {
        const char* what;
        const char* attribute;
        unsigned int ms;
        float su, sv, ou, ov;
    } cases[] = {
        {"interpolated by default", "", 50, 1.5f, 2.5f, 0.25f, -0.5f},
        {"interpolated when the attribute is anything but false", " interpolation=\"no\"", 150, 1.5f, 2.5f, 0.25f,
         -0.5f},
        {"looping over the last time", "", 250, 1.5f, 2.5f, 0.25f, -0.5f},
        {"stepped without interpolation", " interpolation=\"false\"", 150, 2.0f, 4.0f, 0.5f, -1.0f},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dir.write("uv.xml", std::string("<UVAnim") + c.attribute + ">" + keys + "</UVAnim>"));
        vx::ui::UVAnim anim;
        ASSERT_TRUE(anim.Create(dir.file("uv.xml").c_str()));
        anim.Calculate(c.ms);
        EXPECT_FLOAT_EQ(anim.m_vScale.x, c.su) << c.what;
        EXPECT_FLOAT_EQ(anim.m_vScale.y, c.sv) << c.what;
        EXPECT_FLOAT_EQ(anim.m_vOffset.x, c.ou) << c.what;
        EXPECT_FLOAT_EQ(anim.m_vOffset.y, c.ov) << c.what;
    }

    // A single keyframe at time 0 has no loop length: nothing changes (no division by zero).
    ASSERT_TRUE(dir.write("one.xml", "<UVAnim>0 3 3 1 1</UVAnim>"));
    vx::ui::UVAnim one;
    ASSERT_TRUE(one.Create(dir.file("one.xml").c_str()));
    // The key's own scale of 3 and offset of 1 must not be applied; the player keeps its initial
    // scale of 1 and offset of 0.
    one.Calculate(77);
    EXPECT_FLOAT_EQ(one.m_vScale.x, 1.0f);
    EXPECT_FLOAT_EQ(one.m_vOffset.x, 0.0f);
    vx::ui::UVAnim missing;
    EXPECT_FALSE(missing.Create(dir.file("none.xml").c_str()));
}
