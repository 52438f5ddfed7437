// The texts a player reads at the door, read back as pixels in a headless run
// against devserver: the login notice on the landing page and the message boxes
// of a refused login, a login elsewhere and a lost connection, with their
// buttons. Each text is found by matching the drawn pixels against the same
// text drawn alone with the same font; a text not shown must match clearly worse.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "DevServerProcess.h"
#include "GLTestContext.h"
#include "GameTestSupport.h"
#include "PageTap.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/login/MoorLandPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "platform/linux/CCEGLView.h"
#include "scene/Scene.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

// Brightness of a rectangle of the last frame, rows from the bottom.
struct Patch {
    int width = 0;
    int height = 0;
    std::vector<float> luma;
    float At(int x, int y) const { return luma[static_cast<size_t>(y) * width + x]; }
};

Patch ReadPatch(const RECTF& rc)
{
    cc::CCEGLView* view = cc::CCDirector::sharedDirector()->getOpenGLView();
    const cc::CCRect& vp = view->getViewPortRect();
    Patch p;
    p.width = static_cast<int>(vp.origin.x + rc.right * view->getScaleX()) - 1 -
              (static_cast<int>(vp.origin.x + rc.left * view->getScaleX()) + 1);
    p.height = static_cast<int>(vp.origin.y + rc.bottom * view->getScaleY()) - 1 -
               (static_cast<int>(vp.origin.y + rc.top * view->getScaleY()) + 1);
    for (const Rgba& c : ReadDesignRect(rc.left, rc.top, rc.right, rc.bottom)) {
        p.luma.push_back(0.299f * c.r + 0.587f * c.g + 0.114f * c.b);
    }
    return p;
}

// The text alone, white on black, drawn with the font at the scale inside the
// rectangle: the part of it the text's ink covers.
Patch DrawAlone(vx::ui::TypeFont* font, const std::string& text, float scale, const RECTF& rc)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    font->BeginRenderText();
    font->RenderText(rc.left + 4.0f, rc.top + 4.0f, text.c_str(), 0xffffffff, scale);
    font->EndRenderText();
    glFinish();
    const Patch whole = ReadPatch(rc);
    int left = whole.width, right = -1, bottom = whole.height, top = -1;
    for (int y = 0; y < whole.height; ++y) {
        for (int x = 0; x < whole.width; ++x) {
            if (whole.At(x, y) > 40.0f) {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
        }
    }
    Patch ink;
    if (right < left) {
        return ink;
    }
    ink.width = right - left + 1;
    ink.height = top - bottom + 1;
    for (int y = bottom; y <= top; ++y) {
        for (int x = left; x <= right; ++x) {
            ink.luma.push_back(whole.At(x, y));
        }
    }
    return ink;
}

// The best correlation (absolute, so dark text on light ground counts too) of
// the text's ink with any same-sized window of the drawn pixels. The window
// sums come from summed-area tables; the cross term runs over lit ink only.
double BestMatch(const Patch& drawn, const Patch& ink)
{
    if (ink.width == 0 || ink.width > drawn.width || ink.height > drawn.height) {
        return 0.0;
    }
    const double n = static_cast<double>(ink.luma.size());
    double inkMean = 0.0;
    for (float v : ink.luma) inkMean += v;
    inkMean /= n;
    double inkVar = 0.0;
    for (float v : ink.luma) inkVar += (v - inkMean) * (v - inkMean);
    struct Lit {
        int x, y;
        double v;
    };
    std::vector<Lit> lit;
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) {
            if (ink.At(x, y) > 0.0f) lit.push_back({x, y, ink.At(x, y)});
        }
    }
    const int w = drawn.width + 1;
    std::vector<double> sum(static_cast<size_t>(w) * (drawn.height + 1)), sumSq(sum.size());
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            const double d = drawn.At(x, y);
            const size_t i = static_cast<size_t>(y + 1) * w + x + 1;
            sum[i] = d + sum[i - 1] + sum[i - w] - sum[i - w - 1];
            sumSq[i] = d * d + sumSq[i - 1] + sumSq[i - w] - sumSq[i - w - 1];
        }
    }
    const auto window = [&](const std::vector<double>& t, int x, int y) {
        const size_t a = static_cast<size_t>(y) * w + x, b = static_cast<size_t>(y + ink.height) * w + x;
        return t[b + ink.width] - t[b] - t[a + ink.width] + t[a];
    };
    double best = 0.0;
    for (int oy = 0; oy + ink.height <= drawn.height; ++oy) {
        for (int ox = 0; ox + ink.width <= drawn.width; ++ox) {
            const double s = window(sum, ox, oy);
            const double var = window(sumSq, ox, oy) - s * s / n;
            if (var <= 1.0 || inkVar <= 1.0) continue;
            double dotInk = 0.0;
            for (const Lit& l : lit) dotInk += drawn.At(ox + l.x, oy + l.y) * l.v;
            best = std::max(best, std::fabs(dotInk - inkMean * s) / std::sqrt(var * inkVar));
        }
    }
    return best;
}

class FaultTextsTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The shipped language tables, as a player has them.
        vx::language::Init("EngineConfig");
    }
    void TearDown() override
    {
        versionupdate::SetLoginServerOverride("", 0);
        vx::net::g_waitReconnectReponseState = false;
        m_pInterface->GetMoorLandPage()->ShowWindow(false);
        if (box()->IsVisible()) {
            box()->Close();
        }
        GameTest::TearDown();
    }

    CMsgBoxPage* box() { return m_pInterface->GetMsgBoxPage(); }
    vx::ui::TypeFont* font() { return vx::ui::Manager::GetInstance()->GetTypeFont(0); }

    // How well the shown text and a text that is not shown match the pixels of
    // the rectangle (drawn at the scale the page uses).
    void ExpectReads(const RECTF& rc, float scale, const std::string& shown, const std::string& other)
    {
        SCOPED_TRACE(shown);
        Frame();
        const Patch drawn = ReadPatch(rc);
        const double match = BestMatch(drawn, DrawAlone(font(), shown, scale, rc));
        const double wrong = BestMatch(drawn, DrawAlone(font(), other, scale, rc));
        EXPECT_GT(match, 0.6) << "the text is drawn in its place";
        EXPECT_GT(match, wrong + 0.15) << "and it is this text (another scores " << wrong << ")";
        std::printf("read \"%s\": %.2f, \"%s\": %.2f\n", shown.c_str(), match, other.c_str(), wrong);
    }

    // The message box's text reads as the shipped text of the id, and its first
    // button (control 1001 OK or 1002 yes) as the button's text.
    void ExpectBoxReads(int nTextID, int nOtherID, unsigned int nButton, int nButtonTextID, int nButtonOtherID)
    {
        ASSERT_TRUE(FramesUntil([&] { return box()->IsVisible(); })) << "the box opens";
        // The box's text control (3000).
        vx::ui::Window* text = box()->GetControl(3000);
        ASSERT_NE(text, nullptr);
        const std::string shown = vx::language::GetStringByID(nTextID);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(box()->m_strText, shown);
        ExpectReads(text->m_rect, text->m_fTextScale, shown, vx::language::GetStringByID(nOtherID));
        vx::ui::Window* button = box()->GetControl(nButton);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsVisible());
        ExpectReads(button->m_rect, button->m_fTextScale, vx::language::GetStringByID(nButtonTextID),
                    vx::language::GetStringByID(nButtonOtherID));
    }

    void EnterTown()
    {
        CScene* scene = new CScene();
        scene->SceneType = 1;
        m_pManager->SetCurrentScene(scene);
        m_pManager->m_eGameState = E_MAINLOOP;
        scene->SetConnect(true);
    }
};

}  // namespace

TEST_F(FaultTextsTest, TheLandingPageShowsDevserversLoginNotice)
{
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    m_pManager->m_eGameState = E_GAMESERVERLIST;
    versionupdate::SetLoginServerOverride("localhost", server.loginPort());
    ASSERT_TRUE(m_pManager->CheckVersion());
    ASSERT_TRUE(FramesUntil([&] { return !m_pManager->m_strLoginNotice.empty(); })) << server.log();
    m_pManager->m_eGameState = E_VERSIONUPDATE;
    QuietStartUp();

    CMoorLandPage* page = m_pInterface->GetMoorLandPage();
    page->ControlsShow();
    page->BeginPopup();
    Tick(16);
    const RECTF area = page->GetControl(4000)->m_rect;
    ExpectReads(area, 0.9f, "Welcome to the dev server.", "Quests of the West are shut.");
    ExpectReads(area, 0.9f, "Tianshan suits newcomers.", "Nothing suits anyone.");
}

TEST_F(FaultTextsTest, ARefusedLoginSaysSo)
{
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(LogInToGameServer(server.loginPort(), "not-the-token"));
    ExpectBoxReads(40035, 180027, 1001, 30136, 74);
}

TEST_F(FaultTextsTest, ALoginElsewhereSaysSo)
{
    DevServerProcess server({"--logged-in-elsewhere"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(LogInToGameServer(server.loginPort()));
    ExpectBoxReads(180027, 40035, 1001, 30136, 74);
}

TEST_F(FaultTextsTest, ALostConnectionOffersToReconnect)
{
    auto server = std::make_unique<DevServerProcess>();
    ASSERT_TRUE(server->ok());
    ASSERT_TRUE(LogInToGameServer(server->loginPort()));
    ASSERT_TRUE(FramesUntil([] { return vx::net::bIsConnect; }));
    EnterTown();
    server.reset();  // devserver is gone: the connection drops
    ExpectBoxReads(64, 75, 1002, 70, 71);
}
