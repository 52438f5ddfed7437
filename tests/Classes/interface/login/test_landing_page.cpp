// The landing page through the real UI manager on a pinned clock: zone
// choice, press-and-slide-off buttons, the waiting view's 30 s limit, the
// login notice's drag and fling, and what it draws (headless GL pixels).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GLTestContext.h"
#include "GameTestSupport.h"
#include "PageTap.h"
#include "interface/framework/Interface.h"
#include "interface/login/LoginPage.h"
#include "interface/login/MoorLandPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "platform/CCRandom.h"
#include "platform/linux/PlatformBridge.h"
#include "support/user_default/CCUserDefault.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxUIManager.h"

namespace {

versionupdate::tagGameServerInfo Zone(uint32_t id, const char* name, uint32_t status)
{
    versionupdate::tagGameServerInfo z;
    z.dwZoneID = id;
    z.strName = name;
    z.dwStatus = status;
    return z;
}

class LandingPageTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        cc::random::Seed(7);
        versionupdate::GetServerListInfo().clear();
        cc::CCUserDefault* defaults = cc::CCUserDefault::sharedUserDefault();
        for (const char* key : {"recentZoneNum", "recentZoneID1", "recentZoneID2", "lastzoneid"}) {
            defaults->setIntegerForKey(key, 0);
        }
        cc::SetChannelHandler([this](int nID, const char*) { m_vChannelIDs.push_back(nID); });
        m_pManager->m_strLoginNotice.clear();
        Landing()->ControlsShow();
        Landing()->BeginPopup();
        Tick(16);
    }
    void TearDown() override
    {
        cc::SetChannelHandler(nullptr);
        m_pManager->m_strLoginNotice.clear();
        versionupdate::GetServerListInfo().clear();
        Landing()->ControlsShow();
        GameTest::TearDown();
    }

    CMoorLandPage* Landing() { return m_pInterface->GetMoorLandPage(); }
    void Centre(unsigned int nID, float* x, float* y) { WindowCentre(*Landing()->GetControl(nID), x, y); }
    std::string LastNotice()
    {
        CPromptPage* band = m_pInterface->GetPromptPage();
        return band->m_listPrompt.empty() ? std::string() : band->m_listPrompt.back().strText;
    }
    // The pixel the last frame drew at a design point.
    Rgba PixelAt(float x, float y)
    {
        Frame();
        int px = 0, py = 0;
        DesignToWindowPixel(x, y, &px, &py);
        return GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py);
    }

    std::vector<int> m_vChannelIDs;
};

}  // namespace

TEST_F(LandingPageTest, ZoneChoiceAndRecentZones)
{
    CMoorLandPage* page = Landing();
    struct Case {
        std::vector<versionupdate::tagGameServerInfo> zones;
        int last;
        int want;
        const char* name;
    } cases[] = {
        // The saved zone wins over zones of status 1.
        {{Zone(3, "three", 1), Zone(5, "five", 2), Zone(7, "seven", 1)}, 5, 5, "five"},
        // Not listed: the only zone of status 1.
        {{Zone(3, "three", 2), Zone(9, "nine", 1)}, 4, 9, "nine"},
        // No zone of status 1: the last listed.
        {{Zone(3, "three", 2), Zone(5, "five", 0), Zone(7, "seven", 3)}, 0, 7, "seven"},
        // No list: zone 0 and no name.
        {{}, 5, 0, ""},
    };
    for (const Case& c : cases) {
        versionupdate::GetServerListInfo() = c.zones;
        page->m_nLastZoneID = c.last;
        page->ServerDetected();
        EXPECT_EQ(page->GetCurZoneID(), c.want) << "last " << c.last;
        EXPECT_EQ(page->GetCurZoneName(), c.name) << "last " << c.last;
    }

    // Choosing the same zone twice keeps it once among the recent zones.
    cc::CCUserDefault* defaults = cc::CCUserDefault::sharedUserDefault();
    page->SetCurInfo(5, "five");
    page->SetCurInfo(5, "five");
    page->SetCurInfo(7, "seven");
    EXPECT_EQ(defaults->getIntegerForKey("recentZoneNum"), 2);
    EXPECT_EQ(defaults->getIntegerForKey("recentZoneID1"), 5);
    EXPECT_EQ(defaults->getIntegerForKey("recentZoneID2"), 7);
    EXPECT_EQ(defaults->getIntegerForKey("lastzoneid"), 7);
    EXPECT_EQ(page->GetCurZoneName(), "seven");
}

TEST_F(LandingPageTest, ButtonsActOnReleaseAndSlidingOffDoesNothing)
{
    CMoorLandPage* page = Landing();
    vx::ui::Dialog* zones = m_pInterface->GetPage(16);
    for (unsigned int nID : {1000u, 1002u}) {
        SCOPED_TRACE(nID);
        float x = 0, y = 0;
        Centre(nID, &x, &y);
        PressAt(x, y);
        Tick(16);
        EXPECT_TRUE(nID == 1000u ? page->IsLoginPressed() : page->IsZonePressed());
        DragTo(x, y + 150.0f);
        Tick(16);
        EXPECT_FALSE(page->IsLoginPressed() || page->IsZonePressed()) << "slid off";
        DragTo(x, y);
        Tick(16);
        EXPECT_FALSE(page->IsLoginPressed() || page->IsZonePressed()) << "coming back does not press again";
        ReleaseAt(x, y);
        Tick(16);
        EXPECT_FALSE(page->IsWaiting());
        EXPECT_TRUE(page->IsVisible());
        EXPECT_FALSE(zones->IsVisible());
        EXPECT_TRUE(m_vChannelIDs.empty());
    }

    // The zone button opens the zone list and hides the page.
    TapPage(129, 1002);
    EXPECT_TRUE(zones->IsVisible());
    EXPECT_FALSE(page->IsVisible());
    zones->Close();
    page->BeginPopup();
    Tick(16);

    // The login button: the waiting view and the channel's login window.
    TapPage(129, 1000);
    EXPECT_TRUE(page->IsWaiting());
    EXPECT_EQ(m_vChannelIDs, std::vector<int>{4});
    EXPECT_FALSE(page->GetControl(1000)->IsVisible());
    EXPECT_TRUE(page->GetControl(8004)->IsVisible());
    // While waiting, touches on the (hidden) buttons are not followed.
    float x = 0, y = 0;
    Centre(1000, &x, &y);
    PressAt(x, y);
    Tick(16);
    EXPECT_FALSE(page->IsLoginPressed());
    ReleaseAt(x, y);
    Tick(16);

    // Cancel: main view, the zone list, the page hidden.
    TapPage(129, 8004);
    EXPECT_FALSE(page->IsWaiting());
    EXPECT_TRUE(zones->IsVisible());
    EXPECT_FALSE(page->IsVisible());
    zones->Close();
    page->BeginPopup();
    Tick(16);

    // The channel log-out button.
    m_vChannelIDs.clear();
    TapPage(129, 1001);
    EXPECT_EQ(m_vChannelIDs, std::vector<int>{5});
}

TEST_F(LandingPageTest, WaitingEndsAfter30SecondsWithItsNotice)
{
    CMoorLandPage* page = Landing();
    SetString(180071, "no answer");
    TapPage(129, 1000);
    ASSERT_TRUE(page->IsWaiting());
    for (int i = 0; i < 15; ++i) {
        Tick(1000);
    }
    // A queue position from the game server (1/247 sub-id 312) does not restart the limit.
    unsigned char queue[14] = {1, 247, 0, 0, 0, 0, 312 & 0xFF, 312 >> 8, 0, 0, 4, 0, 0, 0};
    m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(queue), sizeof(queue));
    EXPECT_EQ(m_pInterface->GetLoginPage()->m_nQueuePos, 4);
    for (int i = 0; i < 14; ++i) {
        Tick(1000);
    }
    EXPECT_TRUE(page->IsWaiting());
    EXPECT_EQ(page->m_nQueuePos, 4);
    Tick(1000);
    EXPECT_FALSE(page->IsWaiting());
    EXPECT_EQ(page->m_nQueuePos, -1);
    EXPECT_NE(LastNotice().find("no answer"), std::string::npos) << LastNotice();
    EXPECT_TRUE(page->GetControl(1000)->IsVisible());
}

TEST_F(LandingPageTest, NoticeDragsAndFlingsButATapDoesNot)
{
    SketchedFrames sketched;  // no pixel of it is read
    CMoorLandPage* page = Landing();
    std::string text;
    for (int i = 0; i < 20; ++i) {
        text += "line " + std::to_string(i) + (i < 19 ? "\r\n" : "");
    }
    m_pManager->m_strLoginNotice = text;
    Tick(16);
    vx::ui::Scrollbar* bar = dynamic_cast<vx::ui::Scrollbar*>(page->GetControl(3000));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsEnable());
    EXPECT_GT(bar->GetMaxPos(), 0);
    EXPECT_EQ(bar->GetPos(), 0);

    float x = 0, y = 0;
    Centre(4000, &x, &y);
    // A tap moves less than 30 units: no scroll, no fling.
    PressAt(x, y);
    Tick(16);
    ReleaseAt(x + 10, y);
    Tick(16);
    EXPECT_EQ(page->GetNoticeOffset(), 0.0f);
    EXPECT_EQ(page->GetNoticeFlingFrames(), 0);

    // Dragging up follows the finger; the release flings on, slowing down.
    PressAt(x, y - 60);
    Tick(16);
    for (int i = 1; i <= 4; ++i) {
        DragTo(x, y - 60 + 30 * i);
        Tick(16);
    }
    const float dragged = page->GetNoticeOffset();
    EXPECT_GT(dragged, 100.0f);
    ReleaseAt(x, y + 60);
    Tick(16);
    EXPECT_GT(page->GetNoticeFlingFrames(), 80);
    Tick(16);
    EXPECT_GT(page->GetNoticeOffset(), dragged) << "the fling goes on";
    EXPECT_GT(bar->GetPos(), 0) << "the scrollbar follows";
    for (int i = 0; i < 100; ++i) {
        Tick(16);
    }
    vx::ui::Window* line = page->GetControl(4001);
    const float fMax = (20 - page->GetNoticeFitLines()) * (line->m_rect.bottom - line->m_rect.top);
    EXPECT_GT(page->GetNoticeOffset(), dragged);
    EXPECT_LE(page->GetNoticeOffset(), fMax);
    // Further drags stop at the last line.
    for (int n = 0; n < 3; ++n) {
        PressAt(x, y - 60);
        Tick(16);
        for (int i = 1; i <= 4; ++i) {
            DragTo(x, y - 60 + 30 * i);
            Tick(16);
        }
        ReleaseAt(x, y + 60);
        for (int i = 0; i < 100; ++i) {
            Tick(16);
        }
    }
    EXPECT_EQ(page->GetNoticeOffset(), fMax) << "held at the last line";
    EXPECT_EQ(bar->GetPos(), bar->GetMaxPos());

    // A notice that fits never scrolls.
    m_pManager->m_strLoginNotice = "short";
    Tick(16);
    EXPECT_EQ(page->GetNoticeOffset(), 0.0f);
    EXPECT_FALSE(bar->IsEnable());
}

// The login notice is drawn inside its area under the heading: the area's
// pixels change once there is a notice (20 lines, as devserver sends).
TEST_F(LandingPageTest, NoticeLinesAreDrawnInsideTheirArea)
{
    CMoorLandPage* page = Landing();
    const RECTF rc = page->GetControl(4000)->m_rect;
    Frame();
    const std::vector<Rgba> empty = ReadDesignRect(rc.left, rc.top, rc.right, rc.bottom);
    std::string text;
    for (int i = 1; i <= 20; ++i) text += "WWWWWWWW MMMMMMMM " + std::to_string(i) + "\n";
    m_pManager->m_strLoginNotice = text;
    Frame();
    const std::vector<Rgba> shown = ReadDesignRect(rc.left, rc.top, rc.right, rc.bottom);
    ASSERT_EQ(shown.size(), empty.size());
    EXPECT_GT(CountChangedPixels(empty, shown), static_cast<int>(shown.size() / 50))
        << "the lines land in the notice area";
    // The top line sits in the area's upper part: its upper half changes.
    const std::vector<Rgba> upperEmpty = std::vector<Rgba>(empty.begin() + empty.size() / 2, empty.end());
    const std::vector<Rgba> upperShown = std::vector<Rgba>(shown.begin() + shown.size() / 2, shown.end());
    EXPECT_GT(CountChangedPixels(upperEmpty, upperShown), 0);
}

TEST_F(LandingPageTest, DrawsHeroesPressedButtonsAndTheSpinner)
{
    CMoorLandPage* page = Landing();
    const auto near = [](const Rgba& a, const Rgba& b) { return GLTestContext::colorNear(a, b, 12); };

    // The first hero's outline colour (the picture's dark edge) sweeps over a
    // point left of its frame as the picture swings out and back.
    vx::ui::Window* hero = page->GetControl(1007);
    const float heroX = hero->m_rect.left - 4.0f;
    const float heroY = (hero->m_rect.top + hero->m_rect.bottom) / 2.0f;
    const Rgba edge{100, 30, 20, 255};
    int covered = 0, uncovered = 0;
    for (int i = 0; i < 30; ++i) {
        Tick(100);
        (near(PixelAt(heroX, heroY), edge) ? covered : uncovered) += 1;
    }
    EXPECT_GT(covered, 0);
    EXPECT_GT(uncovered, 0);
    float cx = 0, cy = 0;
    WindowCentre(*hero, &cx, &cy);
    EXPECT_TRUE(near(PixelAt(cx, cy), (Rgba{200, 60, 40, 255}))) << "the picture inside its frame";

    // The login button is drawn 5 units larger on every side while pressed: a
    // point just outside it takes the button's dark red (blended at the edge).
    float x = 0, y = 0;
    Centre(1000, &x, &y);
    const float outsideX = page->GetControl(1000)->m_rect.left - 3.0f;
    const Rgba unpressed = PixelAt(outsideX, y);
    PressAt(x, y);
    Tick(16);
    const Rgba pressed = PixelAt(outsideX, y);
    EXPECT_FALSE(near(pressed, unpressed));
    EXPECT_GT(pressed.r, pressed.g + 40);
    DragTo(x, y + 150.0f);
    Tick(16);
    ReleaseAt(x, y + 150.0f);
    Tick(16);
    EXPECT_TRUE(near(PixelAt(outsideX, y), unpressed)) << "released by sliding off";

    // The waiting view's spinner (icon 43 of image set 5) where the main view has none.
    Centre(6001, &x, &y);
    const Rgba before = PixelAt(x, y);
    page->ShowHGGY(false);
    Tick(16);
    const Rgba spinner = PixelAt(x, y);
    EXPECT_FALSE(near(spinner, before));
    EXPECT_GT(spinner.b, 150);
    EXPECT_LT(spinner.r, 100);
}
