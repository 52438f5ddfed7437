// The scene-entry and town HUD pages: loading screen, scene overlay, town
// info bar, line choice, quest tracker with its route finder and the NPC talk
// box, driven through the real UI manager on a pinned clock with a seeded
// random source, real Lua and headless GL pixels.

#include "TeamSupport.h"
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <functional>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
}

#include "ConsoleCapture.h"
#include "FileFolders.h"
#include "scene/CGeneral.h"
#include "GLTestContext.h"
#include "PageTap.h"
#include "SceneMsgSupport.h"
#include "SetDigits.h"
#include "ScriptTestSupport.h"
#include "data/zConfigDB.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/generals/MercenaryPage1.h"
#include "interface/hud/GamePointLinePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudRole.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/hud/MovingTargetPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/WuJiangPage.h"
#include "interface/social/MyTeamMiniPage.h"
#include "interface/social/MyTeamPage.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/NpcTalkBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/items/PhysicalBuying.h"
#include "interface/items/QuickChangeEquip.h"
#include "interface/growth/MeridianSystemPage.h"
#include "interface/growth/RoleSkillPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/hud/SpecialGuidePage.h"
#include "interface/hud/WaitingEnterScenePage.h"
#include "platform/CCFileUtils.h"
#include "platform/CCRandom.h"
#include "platform/CCClock.h"
#include "scene/CGoods.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/PlayerAutoCommand.h"
#include "scene/PromptGuide.h"
#include "scene/PublicScene.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "CCDirector.h"
#include "layers_scenes/CCScene.h"
#include "scene/Scene.h"
#include "VeilPaths.h"
#include "vxLanguage/vxLanguage.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/SdlPlatform.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxUIManager.h"
#include "interface/framework/SystemPage.h"
#include "game/PageFunctions.h"
#include "interface/items/ShoppingMallPage.h"

namespace {

// A scene whose preload lists the test fills.
class PreloadScene : public CPublicScene {
public:
    using CScene::m_vecPreLoadMonster;
    using CScene::m_dwTotalTime;
};

// A role with a fight power of its own.
class PowerPlayer : public CPlayer {
public:
    int GetFightPowerValue() override { return m_nPower; }
    int m_nPower = 1;
};

class HudTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        cc::random::Seed(27);
        vx::language::Init("EngineConfig");
        setenv("TZ", "UTC", 1);
        tzset();
        m_pPlayer = new PowerPlayer();
        m_pPlayer->SetName("Aster");
        m_pPlayer->SetLevel(12);
        m_pManager->SetMainPlayer(m_pPlayer);
        m_pScene = CScene::CreateScene(1000);
        m_pScene->SetConnect(false);
        m_pManager->SetCurrentScene(m_pScene);
        m_pManager->m_eGameState = E_MAINLOOP;
        vx::ui::Manager::GetInstance()->EndPopup();
        // The shipped sample tables: task rows of the tracker cases, the VIP list.
        ReadAllData();
    }

    // The town page set with no page left as the popup (the least-form pages of
    // the set open themselves as one).
    void Town()
    {
        m_pManager->SetGameState(E_MAINLOOP);
        vx::ui::Manager::GetInstance()->EndPopup();
        Tick(16);
    }

    // The colour drawn at a design point of the last frame.
    static Rgba PixelAt(float x, float y)
    {
        int px, py;
        DesignToWindowPixel(x, y, &px, &py);
        return GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py);
    }

    // Commands of one byParam (and sub-id for 247) the client sent or still
    // holds: what reached the loopback peer, then the send buffer.
    std::vector<std::string> SentOf(uint8_t byParam, uint32_t dwSubID = 0)
    {
        while (m_pPeer) {
            const std::string head = m_pPeer->recv(4, 50);
            if (head.size() != 4) break;
            const uint32_t len = LE32(head, 0) & 0xFFFF;
            m_received.push_back(m_pPeer->recv(len, 500));
        }
        std::vector<std::string> all = m_received;
        for (const std::string& c : QueuedCommands()) all.push_back(c);
        // A player's own command travels inside the relay (1,50) after its 14-byte head.
        for (size_t i = 0, n = all.size(); i < n; ++i) {
            if (all[i].size() > 14 && static_cast<uint8_t>(all[i][1]) == 50) all.push_back(all[i].substr(14));
        }
        std::vector<std::string> out;
        for (const std::string& c : all) {
            if (c.size() >= 10 && static_cast<uint8_t>(c[1]) == byParam && (byParam != 247 || LE32(c, 6) == dwSubID)) {
                out.push_back(c);
            }
        }
        return out;
    }

    std::vector<std::string> Toasts()
    {
        std::vector<std::string> lines;
        for (const CPromptPage::PROMPT1& prompt : m_pInterface->GetPromptPage()->m_listPrompt) {
            lines.push_back(prompt.strText);
        }
        return lines;
    }

    PowerPlayer* m_pPlayer = nullptr;
    CScene* m_pScene = nullptr;
    std::vector<std::string> m_received;
};

// ---- Loading screen ----

TEST_F(HudTest, LoadingShowsFullProgressOnTheSeventhPreloadFrameAndFinishesOnTheEleventh)
{
    auto* scene = new PreloadScene();
    scene->SetID(4242);
    scene->SetConnect(false);
    m_pManager->SetCurrentScene(scene);
    for (uint32_t i = 0; i < 10; ++i) scene->AddPreLoadModelID(900 + i);
    // Monster 50 stays (its further byte copied), 51 is created only to load its resources.
    for (uint32_t i = 0; i < 2; ++i) {
        tagMCreate entry;
        entry.dwObjectID = 50 + i;
        entry.dwMonsterID = 101;
        entry.bExpend = i == 0;
        entry.bDelAfterLoad = i == 1;
        scene->m_vecPreLoadMonster.push_back(entry);
    }
    // A skill hidden from the slots and the spirit display off before the entry.
    m_pPlayer->SetSkillPos(0, 7);
    m_pPlayer->SetNotShowSkill(7);
    ASSERT_EQ(m_pPlayer->GetSkillID(0), -1);
    m_pPlayer->SetShowSpirit(false);
    CWaitingEnterScenePage* page = m_pInterface->GetWaitingEnterScenePage();
    page->EnterScene(4242, 0);
    ASSERT_TRUE(page->IsVisible());
    EXPECT_EQ(m_pPlayer->GetSkillID(0), 7) << "no skill hidden while a scene is entered";
    EXPECT_TRUE(m_pPlayer->IsShowSpirit());
    for (int i = 0; i < 3; ++i) page->Render();  // steps 0-2: the scene starts
    EXPECT_EQ(m_pPlayer->m_nSkillPreloads, 1);
    std::vector<float> shown;
    for (int frame = 1; frame <= 11; ++frame) {
        shown.push_back(std::min(page->Progress(), 1.0f));
        EXPECT_FALSE(page->m_bLoadingDone) << "frame " << frame;
        page->Render();
    }
    EXPECT_TRUE(page->m_bLoadingDone) << "the tenth model was loaded on the eleventh frame";
    EXPECT_LT(shown[5], 1.0f);
    EXPECT_FLOAT_EQ(shown[6], 1.0f) << "100 % from the seventh preload frame";
    auto* kept = static_cast<CMonster*>(scene->FindChildObject(TYPE_MONSTER, 50));
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->IsVisible());
    EXPECT_TRUE(kept->isExpend());
    EXPECT_EQ(scene->FindChildObject(TYPE_MONSTER, 51), nullptr) << "deleted once its resources were loaded";
}

TEST_F(HudTest, LoadingWithEmptyListsFinishes)
{
    m_pScene->SetID(4243);
    CWaitingEnterScenePage* page = m_pInterface->GetWaitingEnterScenePage();
    page->EnterScene(4243, 0);
    for (int i = 0; i < 3; ++i) page->Render();
    EXPECT_EQ(page->Progress(), 0.0f);
    page->Render();
    EXPECT_TRUE(page->m_bLoadingDone) << "an empty load counts as complete";

    // The spinner wraps at 360 degrees.
    page->m_fAngle = 348.0f;
    page->Render();
    EXPECT_EQ(page->m_fAngle, 0.0f);

    page->Close();
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(page->m_hSceneTexture, 0u);
    EXPECT_EQ(page->m_hFrameTexture, 0u);
}

// The title and the tip are drawn opaque black (two tip lines where it wraps):
// the frame lays a light plate under both, each line of the tip included.
TEST_F(HudTest, LoadingTextsLieOnALightPlate)
{
    m_pScene->SetID(4244);
    CWaitingEnterScenePage* page = m_pInterface->GetWaitingEnterScenePage();
    page->EnterScene(4244, 0);
    ASSERT_NE(page->m_hFrameTexture, 0u);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    page->Render();
    const float fSize = static_cast<float>(vx::ui::Manager::GetInstance()->GetTypeFont(0)->GetFontSize()) * 1.2f;
    const RECTF title = page->GetControl(2003)->m_rect;
    const RECTF tip = page->GetControl(2004)->m_rect;
    const float tipFirst = tip.top + (tip.bottom - tip.top - fSize) / 2.0f;
    const struct {
        const char* what;
        float y;
    } rows[] = {{"title", title.top + (title.bottom - title.top) / 2.0f},
                {"tip's first line", tipFirst + fSize / 2.0f},
                {"tip's second line", tipFirst - fSize / 2.0f}};
    for (const auto& row : rows) {
        for (const float x : {title.left - 4.0f, tip.right - 10.0f}) {
            const Rgba c = PixelAt(x, row.y);
            EXPECT_GT(c.r + c.g + c.b, 450) << row.what << " at x " << x << ": " << c;
        }
    }
    page->Close();
}

// The UI manager of a process that has never loaded font 0: the shipped engine
// configuration without its font set. (A loaded font cannot be taken back
// while pages hold it: ctest runs this suite in a process of its own.)
class LoadingNoFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(GLTestContext::attachToDirector(), nullptr);
        UseFileFolders(VEIL_SOURCE_DIR + "/assets/", m_writable.folder());
        vx::ui::Manager* ui = vx::ui::Manager::GetInstance();
        if (ui->GetTypeFont(0)) {
            GTEST_SKIP() << "font 0 was loaded earlier in this process";
        }
        vx::graphics::Init("EngineConfig/engine_config.xml");
        std::ifstream in(VEIL_SOURCE_DIR + "/assets/EngineConfig/engine_config.xml");
        std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t from = config.find("<FontSet>");
        const size_t to = config.find("</FontSet>");
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
        config.erase(from, to + std::strlen("</FontSet>") - from);
        ASSERT_TRUE(m_writable.write("nofont_config.xml", config));
        m_bReplaced = true;
        ASSERT_TRUE(ui->Create(m_writable.file("nofont_config.xml").c_str()));
        ASSERT_EQ(ui->GetTypeFont(0), nullptr);
        cc::CCDirector* director = cc::CCDirector::sharedDirector();
        director->getOpenGLView()->setDesignResolutionSize(
            static_cast<float>(vx::graphics::GetDesignWidth()), static_cast<float>(vx::graphics::GetDesignHeight()),
            vx::graphics::IsFindDesignResolutionSize() ? cc::kResolutionExactFit : cc::kResolutionShowAll);
        director->runWithScene(cc::CCScene::create());
        director->mainLoop();
    }
    void TearDown() override
    {
        // A skipped case leaves the fonts that pages still hold in place.
        if (!m_bReplaced) return;
        vx::ui::Manager::GetInstance()->EndPopup();
        vx::ui::Manager::GetInstance()->Create("EngineConfig/engine_config.xml");
    }
    TempDir m_writable{"nofont"};
    bool m_bReplaced = false;
};

TEST_F(LoadingNoFontTest, NoTextIsDrawnAndLoadingWaitsUntilTheFontExists)
{
    CWaitingEnterScenePage page;
    ASSERT_TRUE(page.Create("waitingenterscenepage.xml"));
    vx::language::Init("EngineConfig");
    ASSERT_TRUE(vx::language::ParseLineString("160114,LOADING"));
    page.Open();
    // Dark pixels of the title line: its text is drawn opaque black.
    const RECTF title = page.GetControl(2003)->m_rect;
    auto titleInk = [&] {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        page.Render();
        int n = 0;
        for (float x = title.left; x < title.right; x += 1.0f) {
            int px, py;
            DesignToWindowPixel(x, (title.top + title.bottom) / 2.0f, &px, &py);
            const Rgba c = GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py);
            n += c.r < 60 && c.g < 60 && c.b < 60 ? 1 : 0;
        }
        return n;
    };
    int inkWithout = 0;
    for (int i = 0; i < 5; ++i) inkWithout += titleInk();
    EXPECT_EQ(inkWithout, 0) << "no title without the font";
    EXPECT_EQ(page.m_nStep, 0) << "loading waits for the font";
    EXPECT_EQ(page.m_fAngle, 0.0f) << "no spinner";
    EXPECT_FALSE(page.m_bLoadingDone);

    ASSERT_TRUE(vx::ui::Manager::GetInstance()->Create("EngineConfig/engine_config.xml"));
    EXPECT_GT(titleInk(), 0) << "the title with the font";
    EXPECT_EQ(page.m_nStep, 1);
    EXPECT_EQ(page.m_fAngle, 12.0f);
    page.Close();
    page.Destroy();
}

TEST_F(HudTest, LoadingTipsFollowTheLevelBand)
{
    CWaitingEnterScenePage* page = m_pInterface->GetWaitingEnterScenePage();
    const std::string band1[] = {vx::language::GetStringByID(160201), vx::language::GetStringByID(160202)};
    for (int level : {1, 101}) {
        m_pPlayer->SetLevel(level);
        for (int i = 0; i < 20; ++i) {
            const std::string tip = page->GetShowPromptTextId();
            EXPECT_TRUE(tip == band1[0] || tip == band1[1]) << "level " << level << ": " << tip;
        }
    }
    m_pPlayer->SetLevel(6);
    std::map<std::string, int> seen;
    for (int i = 0; i < 200; ++i) ++seen[page->GetShowPromptTextId()];
    EXPECT_EQ(seen.size(), 4u) << "band 2 sees all four tips: " << seen.begin()->first << " level " << m_pPlayer->GetLevel();
    m_pManager->SetMainPlayer(nullptr);
    m_pPlayer = nullptr;
    EXPECT_EQ(page->GetShowPromptTextId(), "");
}

// ---- Scene overlay ----

TEST_F(HudTest, OverlayTimerForms)
{
    CEssentialInformation* page = m_pInterface->GetEssentialInformation();
    EXPECT_FALSE(page->SceneShowkeepTime(3600)) << "no plain timer from an hour on";
    ASSERT_TRUE(page->SceneShowkeepTime(3599 - 3540 + 65));
    EXPECT_EQ(std::vector<int>(page->m_nTimeIcon, page->m_nTimeIcon + 5), (std::vector<int>{3, 5, 27, 3, 7}));

    // Trial mode: above 30 s the quiet icons, below them a style change every 300 ms.
    page->SetBasicExerciseTime(60000);
    page->ObtainTimeToIcon(45000);
    EXPECT_EQ(page->m_vDigitIcons, (std::vector<int>{50, 50, 49, 54, 55, 49, 50, 50}));
    std::vector<bool> phases;
    for (int i = 0; i < 4; ++i) {
        page->ObtainTimeToIcon(20000);
        phases.push_back(page->m_vDigitIcons[0] == 3);
        Tick(301);
    }
    EXPECT_EQ(phases, (std::vector<bool>{false, true, false, true}));
    page->ObtainTimeToIcon(20000);
    const int first = page->m_vDigitIcons[0];
    Tick(200);
    page->ObtainTimeToIcon(20000);
    EXPECT_EQ(page->m_vDigitIcons[0], first) << "within 300 ms the style holds";
}

// The trial timer reads minutes, seconds and hundredths ("01:13:61" is 73.61 s
// left): the seconds field stays within 0-59, the hundredths within 0-99, in
// both icon styles; hours are dropped.
TEST_F(HudTest, OverlayTrialTimerFields)
{
    CEssentialInformation* page = m_pInterface->GetEssentialInformation();
    page->SetBasicExerciseTime(120000);
    auto text = [&](uint32_t ms) {
        page->ObtainTimeToIcon(ms);
        std::string s;
        for (int icon : page->m_vDigitIcons) {
            if (icon == 49 || icon == 27) {
                s += ':';
            } else if (icon >= 50 && icon <= 59) {
                s += static_cast<char>('0' + icon - 50);
            } else if (icon >= 3 && icon <= 12) {
                s += static_cast<char>('0' + icon - 3);
            } else {
                s += '?';
            }
        }
        return s;
    };
    const struct {
        uint32_t ms;
        const char* shown;
    } cases[] = {
        {73610, "01:13:61"}, {75000, "01:15:00"}, {60000, "01:00:00"},   {59999, "00:59:99"},
        {30001, "00:30:00"}, {29999, "00:29:99"}, {1010, "00:01:01"},    {9, "00:00:00"},
        {0, "00:00:00"},     {3599990, "59:59:99"}, {3600000, "00:00:00"}, {3661230, "01:01:23"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(c.ms), c.shown) << c.ms << " ms";
    }
    // Every time of the first two minutes, each hundredth, in both styles.
    for (uint32_t ms = 0; ms < 120000; ms += 10) {
        const std::string s = text(ms);
        ASSERT_EQ(s.size(), 8u) << ms;
        const int nSeconds = std::stoi(s.substr(3, 2));
        const int nHundredths = std::stoi(s.substr(6, 2));
        ASSERT_LE(nSeconds, 59) << s;
        ASSERT_EQ(static_cast<uint32_t>(std::stoi(s.substr(0, 2)) * 60000 + nSeconds * 1000 + nHundredths * 10), ms)
            << s;
    }
}

TEST_F(HudTest, OverlayTrialEndIsSentOnceInScene965)
{
    ConnectPlain();
    m_pScene->SetID(965);
    m_pManager->SetGameState(E_FIGHTLOOP);
    m_pManager->m_eGameState = E_FIGHTLOOP;
    CEssentialInformation* page = m_pInterface->GetEssentialInformation();
    ASSERT_TRUE(page->IsVisible());
    page->SetBasicExerciseTime(1000);
    Tick(16);
    page->Render();
    EXPECT_TRUE(SentOf(247, 113).empty()) << "not while time is left";
    for (int i = 0; i < 5; ++i) {
        Tick(500);
        page->Render();
    }
    Tick(16);
    const std::vector<std::string> sent = SentOf(247, 113);
    ASSERT_EQ(sent.size(), 1u) << "however many frames show 0";
    EXPECT_EQ(sent[0].size(), 10u);
}

TEST_F(HudTest, OverlayCountersFlashScoreLatencyAndClock)
{
    CEssentialInformation* page = m_pInterface->GetEssentialInformation();
    float offsets[8];
    CEssentialInformation::KillDigitOffsets(3, 100.0f, offsets);
    EXPECT_FLOAT_EQ(offsets[0], 0.0f);
    EXPECT_FLOAT_EQ(offsets[1], 10.0f);
    EXPECT_FLOAT_EQ(offsets[2], 30.0f);

    page->UpDateSceneInfo(40001, 12, 10);
    EXPECT_EQ(page->m_nOutputCurrent, 10);
    page->UpDateSceneInfo(40001, -1, 10);
    EXPECT_EQ(page->m_nOutputCurrent, 10) << "compared as unsigned";

    Town();
    ASSERT_TRUE(page->IsVisible());
    page->SetFlashScreen(100);
    std::vector<int> alphas;
    for (int i = 0; i < 4; ++i) {
        page->Render();
        if (page->m_dwFlashEnd != 0) alphas.push_back(page->m_nFlashAlpha);
        Tick(40);
    }
    EXPECT_EQ(alphas, (std::vector<int>{255, 224, 193}));

    m_pScene->SetID(984);
    page->m_nScore = -1;
    page->Render();
    EXPECT_EQ(page->m_nScore, 0);

    struct { uint32_t ms; int icon; } latency[] = {{300, 16}, {301, 15}, {401, 14}, {501, 13}};
    for (const auto& c : latency) EXPECT_EQ(CEssentialInformation::LatencyIcon(c.ms), c.icon) << c.ms;

    struct { int h, m, id; const char* text; } clock[] = {
        {19, 15, 10518, "19:15"}, {19, 5, 10519, "19:05"}, {9, 15, 10520, "09:15"}, {9, 5, 10521, "09:05"}};
    for (const auto& c : clock) {
        EXPECT_EQ(CEssentialInformation::ClockTextID(c.h, c.m), c.id);
        m_pManager->m_dwServerTimeAtSync = static_cast<uint32_t>(c.h * 3600 + c.m * 60);
        m_pManager->m_dwLocalTimeAtSync = static_cast<uint32_t>(cc::clock::NowMicros() / 1000000);
        page->Render();
        EXPECT_STREQ(page->GetControl(1003)->GetWindowText(), c.text);
    }
}

// The kill counter shows while the scene has a monster target; without one
// its anchor's text is emptied.
TEST_F(HudTest, OverlayKillCounterFollowsTheSceneTarget)
{
    CEssentialInformation* page = m_pInterface->GetEssentialInformation();
    Town();
    ASSERT_TRUE(page->IsVisible());
    vx::ui::Window* anchor = page->GetControl(3001);
    ASSERT_NE(anchor, nullptr);
    anchor->SetWindowText("x");
    page->Render();
    EXPECT_STREQ(anchor->GetWindowText(), "") << "the town has no target";
    // Scene 2001 of the sample configuration has a target of 9 monsters.
    LoadSampleDataOnce();
    m_pScene->SetID(2001);
    m_pScene->StartScene();
    ASSERT_EQ(m_pScene->GetTotalMonsterNum(), 9);
    anchor->SetWindowText("x");
    page->Render();
    EXPECT_STREQ(anchor->GetWindowText(), "x");
}

TEST_F(HudTest, OverlaySpiderCaveParticleBurnsAtItsAnchor)
{
    CEssentialInformation* page = m_pInterface->GetEssentialInformation();
    ASSERT_NE(page->m_pParticle[0], nullptr) << "particles_effect/bawangtishi.plist";
    m_pManager->SetGameState(E_SPIDERCAVE);
    vx::ui::Manager::GetInstance()->EndPopup();
    ASSERT_TRUE(page->IsVisible());
    EXPECT_FALSE(page->m_bPlayParticle[0]) << "the spider cave opens with the particle off";
    const RECTF anchor = page->GetControl(2003)->m_rect;
    const float x = anchor.left + 5.0f * (anchor.right - anchor.left);
    const float y = anchor.top - 0.5f * (anchor.bottom - anchor.top);
    auto greenAround = [&] {
        int n = 0;
        for (float dy = -8.0f; dy <= 8.0f; dy += 2.0f) {
            for (float dx = -8.0f; dx <= 8.0f; dx += 2.0f) {
                const Rgba c = PixelAt(x + dx, y + dy);
                n += c.g > 150 && c.g > c.r + 60 && c.g > c.b + 60 ? 1 : 0;
            }
        }
        return n;
    };
    for (int i = 0; i < 10; ++i) Tick(33);
    const int before = greenAround();
    page->m_pParticle[0]->resetSystem();
    page->m_bPlayParticle[0] = true;
    for (int i = 0; i < 10; ++i) Tick(33);
    EXPECT_GT(greenAround(), before + 10) << "the green burst round (" << x << ", " << y << ")";
}

// ---- Town info bar ----

std::string Invitation(uint32_t inviter, int scene, int level, int occupation, const char* name)
{
    return MsgBytes(82, 60).u32(6, inviter).i32(10, scene).i32(14, level).i32(22, occupation).text(26, name).b;
}

std::string FriendRequest(uint32_t requester, const char* name)
{
    return MsgBytes(31, 90).text(6, name).u32(70, requester).i32(74, 2).u32(78, 99).b;
}

// Queued notices are compared by their fields: two invitations whose sequence
// numbers hold zero bytes are both kept, the same invitation sent again is not.
TEST_F(HudTest, InfoBarQueuesEachDifferentInvitationOnce)
{
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    bar->m_vInvite.clear();
    std::string first = Invitation(5, 2301, 0, 1, "Ed");
    std::string second = Invitation(6, 2301, 0, 1, "Bo");
    bar->yaoqingtishi(&first[0], static_cast<int>(first.size()), 1);
    bar->yaoqingtishi(&second[0], static_cast<int>(second.size()), 1);
    ASSERT_EQ(bar->m_vInvite.size(), 2u) << "the second invitation is not the first";
    std::string again = Invitation(5, 2301, 0, 1, "Ed");
    again[2] = 7;  // another sequence number
    bar->yaoqingtishi(&again[0], static_cast<int>(again.size()), 1);
    EXPECT_EQ(bar->m_vInvite.size(), 2u) << "the same invitation is queued once";
    std::string friendA = FriendRequest(40, "Al");
    std::string friendB = FriendRequest(41, "Al");
    bar->m_vFriend.clear();
    bar->addfriendtishi(&friendA[0], static_cast<int>(friendA.size()), 2);
    bar->addfriendtishi(&friendB[0], static_cast<int>(friendB.size()), 2);
    bar->addfriendtishi(&friendA[0], static_cast<int>(friendA.size()), 2);
    EXPECT_EQ(bar->m_vFriend.size(), 2u);
    bar->m_vInvite.clear();
    bar->m_vFriend.clear();
}

TEST_F(HudTest, InfoBarAnswersFriendRequestsFirstThenInvitations)
{
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    // Invitations to the sample union activity 3301, open to level 12 at difficulty 0.
    ASSERT_EQ(SceneConfigMgr::GetInstance()->loadtext(
                  "<SceneConfig><Scene id=\"3301\" mapid=\"0\" mapnameid=\"0\" scenenameid=\"199011\" SceneType=\"0\" "
                  "isfightmap=\"1\"><Easy><Stages/></Easy></Scene></SceneConfig>"),
              1);
    SetString(199011, "union drill");
    Town();
    auto parse = [&](std::string bytes) {
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    };
    parse(Invitation(71, 3301, 0, 2, "Bo"));
    parse(Invitation(71, 3301, 0, 2, "Bo"));
    EXPECT_EQ(bar->m_vInvite.size(), 1u) << "an equal invitation is not queued twice";
    parse(FriendRequest(8, "Cy"));
    HoldTeam(m_pInterface->GetMyTeamPage(), true);
    parse(Invitation(72, 3301, 0, 3, "Di"));
    HoldTeam(m_pInterface->GetMyTeamPage(), false);
    EXPECT_EQ(bar->m_vInvite.size(), 1u) << "no invitation is queued while in a team";
    ASSERT_TRUE(bar->GetControl(10000)->IsVisible());
    parse(std::string(300, '\1'));
    EXPECT_EQ(bar->m_vFriend.size(), 1u) << "notices over 255 bytes are ignored";

    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    SetString(30174, "%s wants to be friends");
    SetString(100061, "%s invites you to %s (%s)");
    SetString(100087, "town");
    TapPage(20, 10000);
    ASSERT_TRUE(box->IsVisible());
    EXPECT_NE(std::string(box->GetControl(3000) ? box->GetControl(3000)->GetWindowText() : ""), "x");
    EXPECT_TRUE(bar->m_vFriend.empty()) << "the friend request first";
    box->Close();
    TapPage(20, 10000);
    EXPECT_TRUE(bar->m_vInvite.empty());
    EXPECT_TRUE(box->IsVisible());
    EXPECT_FALSE(bar->GetControl(10000)->IsVisible()) << "nothing left: the icon is hidden";
    box->Close();

    // The yes answer: 86 bytes with the inviter id.
    ConnectPlain();
    const uint32_t inviter = 71;
    AcceptInvitJoinTeam1(const_cast<uint32_t*>(&inviter));
    const std::vector<std::string> sent = SentOf(83);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 86u);
    EXPECT_EQ(LE32(sent[0], 6), 1u);
    EXPECT_EQ(LE32(sent[0], 10), 71u);
}

TEST_F(HudTest, InfoBarLadderNoticeAndTwoArgumentInvitation)
{
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    std::string first = MsgBytes::Ext(298, 40).i32(22, 17).b;
    std::string second = MsgBytes::Ext(298, 40).i32(22, 18).b;
    bar->addladderfightfailtishi(&first[0], static_cast<int>(first.size()), 0);
    bar->addladderfightfailtishi(&second[0], static_cast<int>(second.size()), 0);
    ASSERT_EQ(bar->m_vLadder.size(), 1u);
    EXPECT_EQ(LE32(std::string(bar->m_vLadder[0].data, 40), 22), 18u) << "the newest replaces the older";

    ASSERT_EQ(SceneConfigMgr::GetInstance()->loadtext(
                  "<SceneConfig><Scene id=\"2301\" mapnameid=\"0\" scenenameid=\"199010\" SceneType=\"0\" "
                  "isfightmap=\"1\"><Easy><Stages/></Easy></Scene></SceneConfig>"),
              1);
    SetString(199010, "cave");
    SetString(100088, "easy");
    SetString(102234, "%s asks you into %s");
    std::string invite = Invitation(5, 2301, 0, 1, "Ed");
    bar->m_vLadder.clear();
    bar->yaoqingtishi(&invite[0], static_cast<int>(invite.size()), 1);
    Town();
    TapPage(20, 10000);
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    ASSERT_TRUE(box->IsVisible());
    EXPECT_EQ(box->m_strText, "Ed asks you into cave");
    box->Close();
}

TEST_F(HudTest, InfoBarRewardVipDigitsAndPray)
{
    char text[16];
    CSimpleInfoPage::RemainText(125, text, sizeof(text));
    EXPECT_STREQ(text, "2:05");
    CSimpleInfoPage::RemainText(130, text, sizeof(text));
    EXPECT_STREQ(text, "2:10");
    EXPECT_EQ(CSimpleInfoPage::VipIcon(0), 18);
    EXPECT_EQ(CSimpleInfoPage::VipIcon(14), 37);
    EXPECT_EQ(CSimpleInfoPage::VipIcon(16), -1);

    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    Town();
    // The info bar's own taps: the activity bar's icons lie over the reward box.
    m_pInterface->GetLuaActivityPage()->ShowWindow(false);
    m_pManager->m_setOpenActivity.insert(30060);
    for (int n = 1; n <= 3; ++n) m_pPlayer->SaveVarInt(("FM_DAY_ONLINE_REWARD_" + std::to_string(n)).c_str(), 1);
    SetString(11999, "not yet");
    TapPage(20, 1008);
    EXPECT_EQ(bar->m_nBoxPressed, -1);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"#00ccffnot yet"}) << "all three boxes taken";

    // Prayer locked: no press, and the toast says why.
    SetString(11698, "prayer locked");
    m_pInterface->GetPromptPage()->m_listPrompt.clear();
    TapPage(20, 2007);
    EXPECT_EQ(bar->m_nLeftPressed, -1);
    EXPECT_EQ(bar->m_nIconSelected, -1);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"#00ccffprayer locked"});

    // Fight power 1,234: four digits of set 5 (light glyphs), each 85 % of the control's width further.
    // Taken as the first known value, so the fight-power change display does not cover the bar.
    m_pManager->m_fightPower.nLast = 0;
    m_pPlayer->m_nPower = 1234;
    Tick(16);
    const RECTF rc = bar->GetControl(1003)->m_rect;
    const float shift = static_cast<float>(static_cast<int>(rc.right - rc.left)) * 0.85f;
    for (int i = 0; i < 4; ++i) {
        const RECTF at{rc.left + shift * static_cast<float>(i), rc.right + shift * static_cast<float>(i), rc.top,
                       rc.bottom};
        EXPECT_EQ(setdigits::ReadDigit(at), i + 1) << "digit " << i;
    }
}

// With the online reward open, the info bar's reward box (control 1008) and
// its time line under it stand clear of every icon the activity bar shows, so
// a tap on the box reaches the info bar, not an activity.
TEST_F(HudTest, TheOnlineRewardBoxStandsClearOfTheActivityBar)
{
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    CLuaActivityPage* acts = m_pInterface->GetLuaActivityPage();
    m_pManager->m_setOpenActivity.insert(30060);
    Town();
    Tick(16);
    ASSERT_TRUE(acts->IsVisible());
    RECTF box = hud::Rect(bar, 1008);
    const float lo = std::min(box.top, box.bottom), hi = std::max(box.top, box.bottom);
    const float line = 30.0f;  // the time line's room on either side of the box
    auto clear = [&](const RECTF& icon) {
        const float ilo = std::min(icon.top, icon.bottom), ihi = std::max(icon.top, icon.bottom);
        return icon.right <= box.left || box.right <= icon.left || ihi <= lo - line || hi + line <= ilo;
    };
    int shown = 0;
    auto check = [&](const std::map<uint32_t, tagactivityinfo>& icons) {
        for (const auto& entry : icons) {
            if (!entry.second.showOut) continue;
            RECTF rc{0, 0, 0, 0};
            ASSERT_TRUE(acts->GetActivityControlRectf(entry.first, rc)) << entry.first;
            ++shown;
            EXPECT_TRUE(clear(rc)) << "activity " << entry.first << " at " << rc.left << "," << rc.top << " - "
                                   << rc.right << "," << rc.bottom << " over the reward box at " << box.left << ","
                                   << box.top << " - " << box.right << "," << box.bottom;
        }
    };
    check(acts->bar);
    for (const auto& group : acts->groups) check(group.second.icons);
    EXPECT_GE(shown, 6) << "the sample role's activity icons";
    const POINTF centre{(box.left + box.right) / 2.0f, (lo + hi) / 2.0f};
    EXPECT_FALSE(acts->BinActivityControl(centre)) << "a tap on the box lands on an activity icon";
}

// The info bar's stamina button opens the purchase page the way the town does
// (Open with 0, 0): the cap is read and the price shows.
TEST_F(HudTest, StaminaButtonOpensThePurchasePageForTheTown)
{
    tagPlayerProperty& prop = m_pPlayer->GetPlayerProperty();
    prop.maxvit = 100;
    prop.vitadd = 15;
    m_pPlayer->SaveVarInt("VIT_POINT", 50);
    CPhysicalBuying* buy = m_pInterface->GetPhysicalBuying();
    buy->Close();
    Town();
    TapPage(20, 2004);
    ASSERT_TRUE(buy->IsVisible());
    EXPECT_EQ(buy->m_nCap, 115);
    EXPECT_EQ(buy->m_nSceneID, 0);
    EXPECT_EQ(buy->m_nDifficulty, 0);
    EXPECT_NE(std::string(buy->m_szPrice).find("20"), std::string::npos) << "the price shows: " << buy->m_szPrice;
    buy->Close();
}

TEST_F(HudTest, InfoBarBadgesCountTasksAndUnreadMail)
{
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    CPromptGuide* guide = m_pManager->GetPromptGuide();
    ASSERT_NE(guide, nullptr);
    m_pPlayer->SaveVarInt("mainbar_vicon_3", 1);
    Town();
    // Yellow-to-orange badge digits at the icon's lower right corner.
    auto badgeInk = [&](unsigned int id) {
        const RECTF rc = bar->GetControl(id)->m_rect;
        int n = 0;
        for (float y = rc.bottom - 15.0f; y < rc.bottom + 13.0f; y += 1.0f) {
            for (float x = rc.right - 18.0f; x < rc.right + 10.0f; x += 1.0f) {
                const Rgba c = PixelAt(x, y);
                n += c.r > 220 && c.g > 110 && c.b < 60 ? 1 : 0;
            }
        }
        return n;
    };
    guide->SetMailListNoReadNumber(0);
    guide->DetectionTaskListNumber();
    Tick(16);
    EXPECT_EQ(bar->m_nLastTaskCount, 0);
    EXPECT_EQ(bar->m_nLastMailCount, 0);
    const int taskInkNone = badgeInk(4003);
    const int mailInkNone = badgeInk(4000);

    // A running main task and a ready circle task; three unread mails.
    m_pPlayer->GetMainTask() = taskItem{1000, 0, ETASK_RUNNING, 0, 3};
    ASSERT_EQ(m_pPlayer->AddQuest(2102), 1);
    m_pPlayer->GetTask(2102)->state = ETASK_FINISHED;
    guide->DetectionTaskListNumber();
    guide->SetMailListNoReadNumber(3);
    Tick(16);
    EXPECT_EQ(bar->m_nLastTaskCount, 2);
    EXPECT_EQ(bar->m_nLastMailCount, 3);
    EXPECT_GT(badgeInk(4003), taskInkNone + 5) << "task badge";
    EXPECT_GT(badgeInk(4000), mailInkNone + 5) << "mail badge";

    // The mail icon and its badge only with the role's mail icon unlocked.
    m_pPlayer->SaveVarInt("mainbar_vicon_3", 0);
    Tick(16);
    EXPECT_LE(badgeInk(4000), mailInkNone);
}

TEST_F(HudTest, InfoBarGeneralHintNeedsAFightingGeneral)
{
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    m_pPlayer->SaveVarInt("mainbar_hicon_10", 1);
    bar->SetWuJiangWaken(true);
    Town();
    Tick(16);
    EXPECT_TRUE(bar->HintKinds().empty()) << "no fighting general";

    CGeneral* g = new CGeneral();
    json_error_t error;
    json_t* root = json_loads("{\"index\":4,\"level\":30,\"state\":1}", 0, &error);
    ASSERT_EQ(1, g->GeneralJsonDecode(root, m_pPlayer));
    json_decref(root);
    m_pPlayer->AddGeneral(g);
    Tick(16);
    EXPECT_EQ(bar->HintKinds(), std::vector<int>{5});

    m_pPlayer->SaveVarInt("mainbar_hicon_10", 0);
    Tick(16);
    EXPECT_TRUE(bar->HintKinds().empty()) << "generals locked";
}

// The skill and meridian hints open their pages: the skill page at once,
// the meridian page by asking the server for the acupoints first.
TEST_F(HudTest, InfoBarSkillAndMeridianHintsOpenTheirPages)
{
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    CRoleSkillPage* skills = m_pInterface->GetRoleSkillPage();
    CMeridianSystemPage* meridian = m_pInterface->GetMeridianSystemPage();
    skills->ReadAllSkill();
    skills->ClearRoleSkill();
    meridian->ReadMeridianData();
    m_pPlayer->GetPlayerProperty().occ = 1;
    m_pPlayer->SaveVarInt("mainbar_hicon_7", 1);
    m_pPlayer->SaveVarInt("mainbar_hicon_9", 1);
    ConnectPlain();
    struct Case {
        bool skill;
        int kind;
    };
    for (const Case& c : {Case{false, 8}, Case{true, 10}}) {
        SCOPED_TRACE(c.kind);
        bar->m_bRoleSkill = c.skill;
        bar->m_bMeridian = !c.skill;
        Town();
        Tick(16);
        ASSERT_EQ(bar->HintKinds(), std::vector<int>{c.kind});
        ASSERT_EQ(bar->m_vHintRect.size(), 1u);
        const RECTF rc = bar->m_vHintRect[0];
        PressAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
        Tick(16);
        ReleaseAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
        Tick(16);
        if (c.skill) {
            EXPECT_TRUE(skills->IsVisible());
        } else {
            EXPECT_EQ(SentOf(247, 361).size(), 1u) << "the acupoints asked";
            EXPECT_FALSE(meridian->IsVisible()) << "until they arrive";
        }
    }
    skills->Close();
}

TEST_F(HudTest, InfoBarTouchesSendTheirCommands)
{
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    Town();
    ConnectPlain();
    Tick(16);
    EXPECT_FALSE(bar->GetControl(10001)->IsVisible());
    TapPage(20, 1007);
    std::vector<std::string> sent = SentOf(249);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 14u);
    EXPECT_EQ(static_cast<int32_t>(LE32(sent[0], 6)), -1);
    EXPECT_EQ(LE32(sent[0], 10), 0u);

    m_pScene->SetID(949);
    Tick(16);
    ASSERT_TRUE(bar->GetControl(10001)->IsVisible());
    TapPage(20, 10001);
    sent = SentOf(247, 277);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 30u);
    EXPECT_EQ(LE32(sent[0], 10), 1u);

    // One finger at a time.
    cc::CCTouch first;
    first.setTouchInfo(0, 300.0f, 300.0f);
    cc::CCTouch second;
    second.setTouchInfo(1, 300.0f, 300.0f);
    bar->TouchBegan(&first, nullptr);
    EXPECT_FALSE(bar->TouchBegan(&second, nullptr));
    bar->TouchEnded(&first, nullptr);
}

TEST_F(HudTest, TownSetShowsTheGuideCardAndTheQuickChangeOnlyWithSomethingWaiting)
{
    CSpecialGuidePage* guide = m_pInterface->GetSpecialGuidePage();
    CQuickChangeEquip* quick = m_pInterface->GetQuickChangeEquip();
    Town();
    EXPECT_FALSE(guide->IsVisible()) << "no card";
    EXPECT_FALSE(quick->IsVisible()) << "no item waiting";

    // An item no longer in the bag is dropped; the next one, still there, is offered.
    CGoods* goods = new CGoods();
    ASSERT_TRUE(goods->json_decode(R"({"origname":"x","uuid":"sword-1","propertyarray":[{"pid":202,"pvalue":1}]})"));
    ASSERT_GE(m_pPlayer->AddGoods(goods, false), 0);
    quick->AddGoods("sold-1", true);
    quick->AddGoods("sword-1", true);
    guide->m_vGuideIndex = {1002};
    Town();
    EXPECT_TRUE(guide->IsVisible());
    EXPECT_TRUE(quick->IsVisible());
    EXPECT_EQ(quick->m_strCurUUID, "sword-1");
    // The shown offer stays at the front until it is worn; the sold one never queued.
    EXPECT_EQ(quick->m_listUUID, std::list<std::string>{"sword-1"});

    // A card index below 1 is not shown; the guide removes a walked-to task's card.
    guide->m_vGuideIndex = {1002, 0};
    Town();
    EXPECT_FALSE(guide->IsVisible());
    guide->DelSpecialGuideIndex(0);
    EXPECT_EQ(guide->m_vGuideIndex, std::vector<int>{1002});
}

// ---- Pages a player opens, and the back key ----

// The desktop's back key as a player presses it: Escape through SDL, the
// keypad dispatcher and the game layer; the frame acts on it 400 ms later.
void PressEscape()
{
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&e);
    }
    cc::sdl::PumpEvents();
}

TEST_F(HudTest, InfoBarPagesCloseWithTheBackKey)
{
    ConnectPlain();
    m_pPlayer->SaveVarInt("mainbar_vicon_3", 1);
    m_pPlayer->SaveVarInt("mainbar_vicon_2", 1);
    m_pPlayer->SaveVarInt("function_gameactivitynotice", 1);
    m_pPlayer->SaveVarInt("function_pray", 1);
    struct Case {
        unsigned int control;
        int slot;
    };
    const Case cases[] = {
        {1004, 182},  // role sheet
        {2007, 39},   // prayer
        {2000, 41},   // VIP badge
        {4003, 43},   // tasks
        {4000, 101},  // mail
    };
    vx::ui::Dialog* system = m_pInterface->GetSystemPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        vx::ui::Dialog* page = m_pInterface->GetPage(c.slot);
        ASSERT_NE(page, nullptr);
        Town();
        Tick(400);
        TapPage(20, c.control);
        Tick(16);
        ASSERT_TRUE(page->IsVisible());
        PressEscape();
        Tick(400);
        EXPECT_FALSE(page->IsVisible()) << "closed by the back key";
        EXPECT_FALSE(system->IsVisible()) << "the same press does not open the system page";
    }
    // The rankings ask the server first: the tap opens them on the power list
    // and they show only once the answers come.
    CTheChartsPage* charts = m_pInterface->GetTheChartsPage();
    charts->m_nOpenTab = 0;
    Town();
    Tick(400);
    const std::string out = CaptureConsole([&] { TapPage(20, 4002); });
    Tick(16);
    EXPECT_EQ(out.find("is not built yet"), std::string::npos) << out;
    EXPECT_EQ(charts->m_nOpenTab, 2);
    EXPECT_FALSE(charts->IsVisible());
    // With nothing open the back key brings the system page, and closes it again.
    Town();
    Tick(400);
    PressEscape();
    Tick(400);
    EXPECT_TRUE(system->IsVisible());
    PressEscape();
    Tick(400);
    EXPECT_FALSE(system->IsVisible());
}

// A page the role sheet's side bar opens in the sheet's place (through the
// functions its entries run) stays the pop-up, and a tap beside its panel,
// where the town's quest tracker lies under it, brings nothing of the town
// over it; the system page's backdrop does so too once a message box over it
// has closed and it is no longer the pop-up.
TEST_F(HudTest, SideBarPagesStayThePopupAndTapsBesideThemLeaveTheTownUnder)
{
    for (const char* var : {"mainbar_vicon_4", "mainbar_hicon_8"}) {
        m_pPlayer->SaveVarInt(var, 1);
    }
    vx::ui::Manager* ui = vx::ui::Manager::GetInstance();
    vx::ui::Dialog* sheet = m_pInterface->GetPage(182);
    vx::ui::Dialog* tracker = m_pInterface->GetMiniMapPage();
    // Front first: whether the page lies in front of the tracker.
    const auto inFront = [&](const vx::ui::Dialog* page) {
        const vx::ui::Manager::DialogList& list = ui->GetDialogList();
        return std::find(list.begin(), list.end(), page) < std::find(list.begin(), list.end(), tracker);
    };
    const auto tapBeside = [&] {
        PressAt(40.0f, 420.0f);
        Tick(16);
        ReleaseAt(40.0f, 420.0f);
        Tick(16);
    };
    struct Case {
        const char* what;
        void (*open)();
        int slot;
    };
    const Case cases[] = {
        {"bag", [] { OpenUI("packpage"); }, 26},
        {"system", [] { OpenSystemPage(); }, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vx::ui::Dialog* page = m_pInterface->GetPage(c.slot);
        ASSERT_NE(page, nullptr);
        Town();
        m_pInterface->ShowMainLoopPage();
        Tick(400);
        ASSERT_TRUE(tracker->IsVisible());
        TapPage(20, 1004);
        Tick(16);
        ASSERT_TRUE(sheet->IsVisible());
        c.open();
        Tick(16);
        ASSERT_TRUE(page->IsVisible());
        EXPECT_FALSE(sheet->IsVisible());
        EXPECT_EQ(ui->GetPopUpDialog(), page) << "the page opened in the sheet's place";
        tapBeside();
        EXPECT_TRUE(page->IsVisible());
        EXPECT_TRUE(inFront(page)) << "the tracker stays under the page";
        page->Close();
    }
    // The system page, no longer the pop-up once a box over it closed.
    vx::ui::Dialog* system = m_pInterface->GetSystemPage();
    vx::ui::Dialog* box = m_pInterface->GetMsgBoxPage();
    Town();
    m_pInterface->ShowMainLoopPage();
    Tick(400);
    system->ShowWindow(true);
    ui->ActiveDialog(system);
    box->Open();
    Tick(16);
    box->Close();
    Tick(16);
    ASSERT_EQ(ui->GetPopUpDialog(), nullptr);
    tapBeside();
    EXPECT_TRUE(system->IsVisible());
    EXPECT_TRUE(inFront(system)) << "the backdrop keeps the tap from the tracker";
    system->ShowWindow(false);
}

// A blocking page left shown under a closed pop-up is the next the back key
// closes; a page whose own rule keeps the key is neither closed nor covered.
TEST_F(HudTest, BackKeyClosesTheUncoveredPageAndLeavesAPageThatKeepsIt)
{
    Town();
    vx::ui::Dialog* mall = m_pInterface->GetShoppingMallPage();
    vx::ui::Dialog* system = m_pInterface->GetSystemPage();
    vx::ui::Dialog* box = m_pInterface->GetMsgBoxPage();
    mall->ShowWindow(true);
    box->Open();
    Tick(400);
    PressEscape();
    Tick(400);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(mall->IsVisible());
    PressEscape();
    Tick(400);
    EXPECT_FALSE(mall->IsVisible());
    EXPECT_FALSE(system->IsVisible());

    // The hire-out page with its price entry raised.
    CMercenaryPage1* hire = m_pInterface->GetMercenaryPage1();
    hire->ShowWindow(true);
    hire->m_data.editFlag = 1;
    if (vx::ui::Control* entry = hire->GetControl(2018)) entry->ShowWindow(true);
    Tick(400);
    PressEscape();
    Tick(400);
    EXPECT_TRUE(hire->IsVisible()) << "the raised price entry keeps the back key";
    EXPECT_FALSE(system->IsVisible()) << "nor opens the system page over it";
    hire->ShowWindow(false);
}

// The idle stick in the lower left: the knob's dark centre over its light
// face, inside the light band of the ring (image set 2).
TEST_F(HudTest, IdleStickShowsItsRingAndKnob)
{
    Town();
    Tick(16);
    EXPECT_TRUE(GLTestContext::colorNear(PixelAt(156.8f, 156.8f), Rgba{90, 110, 140, 255}, 30))
        << PixelAt(156.8f, 156.8f);
    for (float dx : {-30.0f, 30.0f}) {
        const Rgba face = PixelAt(156.8f + dx, 156.8f);
        EXPECT_GE(std::min({face.r, face.g, face.b}), 200) << "knob face " << face;
    }
    for (float dx : {-84.0f, 84.0f}) {
        const Rgba band = PixelAt(156.8f + dx, 156.8f);
        EXPECT_GE(std::min({band.r, band.g, band.b}), 150) << "ring band " << band;
    }
}

// ---- Line choice ----

std::string LineList(const std::vector<std::pair<int, int>>& lines)
{
    MsgBytes m(249, 14 + 8 * lines.size());
    m.u32(10, static_cast<uint32_t>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) m.i32(14 + 8 * i, lines[i].first).i32(18 + 8 * i, lines[i].second);
    return m.b;
}

TEST_F(HudTest, LinePageScrollsTapsAndAsksInATeam)
{
    CGamePointLinePage* page = m_pInterface->GetGamePointLinePage();
    auto reply = [&](int n) {
        std::vector<std::pair<int, int>> lines;
        for (int i = 1; i <= n; ++i) lines.push_back({i, i % 3});
        std::string bytes = LineList(lines);
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    };
    reply(13);
    ASSERT_TRUE(page->IsVisible());
    EXPECT_FLOAT_EQ(page->MaxOffset(), page->m_fPitch);
    page->SetLineInfo(14, false);
    EXPECT_FLOAT_EQ(page->MaxOffset(), page->m_fPitch);
    page->SetLineInfo(15, false);
    EXPECT_FLOAT_EQ(page->MaxOffset(), 2.0f * page->m_fPitch);
    EXPECT_TRUE(!page->m_vLines[1].bFree && page->m_vLines[2].bFree) << "free below load 2";

    // A flick whose last step is 10.
    for (int i = 16; i <= 30; ++i) page->SetLineInfo(i, true);
    const RECTF list = page->GetControl(1003)->m_rect;
    const float x = list.left + 10.0f;
    float y = list.top + 40.0f;
    PressAt(x, y);
    Tick(16);
    for (int i = 0; i < 5; ++i) {
        DragTo(x, y += 10.0f);
        Tick(16);
    }
    ReleaseAt(x, y);
    const float before = page->m_scroll.fOffset;
    Tick(16);
    EXPECT_EQ(page->m_scroll.nFrames, 89) << "90 frames, the first drawn with the release";
    // Design points land on whole window pixels: the step is 10 within a pixel.
    EXPECT_NEAR(page->m_scroll.fStep, 10.0f, 0.5f);
    for (int i = 0; i < 95; ++i) page->Render();
    // 89 + 88 + ... + 0 steps of a speed 1/810 of the last step: about 49.4
    // units for a step of exactly 10, 47 to 52 for a step within half a unit.
    EXPECT_NEAR(page->m_scroll.fOffset - before, 49.4f, 2.5f);
    EXPECT_EQ(page->m_scroll.nFrames, 0) << "the fling ended";

    // The current line toasts, another is entered.
    page->LineInfoClear();
    page->SetLineInfo(1, true);
    page->SetLineInfo(2, true);
    page->Init();
    m_pPlayer->SetLineId(1);
    SetString(11433, "on line %d");
    const RECTF cell0 = page->FrameCell(0);
    PressAt(cell0.left + 5.0f, cell0.top + 5.0f);
    Tick(16);
    ReleaseAt(cell0.left + 5.0f, cell0.top + 5.0f);
    Tick(16);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"#00ccffon line 1"});
    EXPECT_TRUE(page->IsVisible());
    const RECTF cell1 = page->FrameCell(1);
    PressAt(cell1.left + 5.0f, cell1.top + 5.0f);
    Tick(16);
    ReleaseAt(cell1.left + 5.0f, cell1.top + 5.0f);
    Tick(16);
    EXPECT_EQ(m_pPlayer->GetLineId(), 2);
    EXPECT_FALSE(page->IsVisible());

    // In a team: the question first; yes leaves the team and opens the list.
    ConnectPlain();
    m_pPlayer->m_bInTeam = true;
    reply(13);
    EXPECT_FALSE(page->IsVisible());
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    ASSERT_TRUE(box->IsVisible());
    OnYesLeaveTeamAndGamePointLinePage(nullptr);
    const std::vector<std::string> leave = SentOf(85);
    ASSERT_EQ(leave.size(), 1u);
    EXPECT_EQ(leave[0].size(), 10u);
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ(page->m_vLines.size(), 13u);

    // A count the message cannot hold is refused.
    page->Close();
    std::string bad = MsgBytes(249, 30).u32(10, 100).b;
    EXPECT_FALSE(m_pManager->HandleToObtainLine(reinterpret_cast<Cmd::t_NullCmd*>(&bad[0]), 30));
    EXPECT_FALSE(page->IsVisible());
}

// ---- Route finder ----

// The team panel's question before a scene: yes asks the server to leave
// (the scene is entered once the team is left), no forgets the scene.
TEST_F(HudTest, TeamPanelAsksToLeaveBeforeAScene)
{
    ConnectPlain();
    SetString(150000, "leave the team?");
    CMyTeamMiniPage* mini = m_pInterface->GetMyTeamMiniPage();
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    mini->MsgBox(2001);
    EXPECT_EQ(mini->m_nAskedSceneID, 2001);
    ASSERT_TRUE(box->IsVisible());
    EXPECT_NE(box->m_strText.find("leave the team?"), std::string::npos) << box->m_strText;
    ASSERT_NE(box->m_pfnYes, nullptr);
    box->m_pfnYes(nullptr);
    const std::vector<std::string> leave = SentOf(85);
    ASSERT_EQ(leave.size(), 1u);
    EXPECT_EQ(leave[0].size(), 10u);
    EXPECT_EQ(mini->m_nAskedSceneID, 2001) << "kept for the team-left answer";

    box->Close();
    mini->MsgBox(-1);
    ASSERT_NE(box->m_pfnNo, nullptr);
    box->m_pfnNo(nullptr);
    EXPECT_EQ(mini->m_nAskedSceneID, -1);
    EXPECT_EQ(SentOf(85).size(), 1u);
}

struct RouteCase {
    const char* name;
    int from, to;
    std::vector<std::pair<int, std::string>> hops;  // from scene -> NPC
};

TEST_F(HudTest, RouteFinderTable)
{
    CMiniMapPage* page = m_pInterface->GetMiniMapPage();
    ASSERT_TRUE(page->LoadWordTrainRoadText(
        "<r><MAPID id=\"1\"><TOMAPID id=\"3\" trainnpcorinam=\"a13\"/><TOMAPID id=\"2\" trainnpcorinam=\"a12\"/>"
        "<TOMAPID id=\"2\" trainnpcorinam=\"dup\"/><TOMAPID id=\"5\" trainnpcorinam=\"a15\"/></MAPID>"
        "<MAPID id=\"2\"><TOMAPID id=\"4\" trainnpcorinam=\"a24\"/><TOMAPID id=\"-7\" trainnpcorinam=\"neg\"/></MAPID>"
        "<MAPID id=\"3\"><TOMAPID id=\"4\" trainnpcorinam=\"a34\"/><TOMAPID id=\"9\" trainnpcorinam=\"\"/>"
        "<TOMAPID trainnpcorinam=\"noid\"/><TOMAPID id=\"8\"/></MAPID>"
        "<MAPID id=\"5\"><TOMAPID id=\"1\" trainnpcorinam=\"a51\"/><TOMAPID id=\"2000000\" trainnpcorinam=\"far\"/>"
        "</MAPID><MAPID id=\"4\"><TOMAPID id=\"6\" trainnpcorinam=\"a46\"/></MAPID></r>"));
    EXPECT_EQ(page->GetHighestSceneID(), 6);
    const RouteCase cases[] = {
        {"direct hop", 1, 5, {{1, "a15"}}},
        {"tie-break: the lower neighbour first", 1, 4, {{1, "a12"}, {2, "a24"}}},
        {"three hops", 5, 6, {{1, "a12"}, {2, "a24"}, {4, "a46"}, {5, "a51"}}},
        {"start = target", 2, 2, {}},
        {"back round a loop", 1, 1, {{1, "a15"}, {5, "a51"}}},
        {"no route", 6, 1, {}},
        {"start above the highest id", 7, 1, {}},
        {"negative start", -1, 1, {}},
        {"dropped edge", 3, 9, {}},
    };
    for (const RouteCase& c : cases) {
        std::map<int, CMiniMapPage::tagSCENETRAININFO> result;
        result[99] = {};
        page->GetSceneToScenePath(c.from, c.to, result);
        std::vector<std::pair<int, std::string>> got;
        for (const auto& hop : result) got.push_back({hop.first, hop.second.strNpc});
        EXPECT_EQ(got, c.hops) << c.name;
    }
    page->ClearRoutes();
    std::map<int, CMiniMapPage::tagSCENETRAININFO> result;
    page->GetSceneToScenePath(1, 2, result);
    EXPECT_TRUE(result.empty()) << "no edges, no route";

    // The shipped file: scene 1000 to 1003 in two hops, through 1001.
    ASSERT_TRUE(page->LoadWordTrainRoadFile("data/wordtrainroad.xml"));
    page->GetSceneToScenePath(1000, 1003, result);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[1000].nTo, 1001);
    EXPECT_EQ(result[1001].strNpc, "N_chuansong_4");
}

// ---- Quest tracker ----

TEST_F(HudTest, TrackerRebuildPlaceholderGiftBagAndFold)
{
    CMiniMapPage* page = m_pInterface->GetMiniMapPage();
    SetString(11984, "[main]%s");
    SetString(30709, "level %d");
    page->SetMinimapTask();
    EXPECT_EQ(page->GetCurQuestId(0), 1001) << "no main task: 1001 can be accepted";
    EXPECT_EQ(page->GetCurQuestState(0), 3);
    EXPECT_EQ(page->GetCurQuestId(5), 0);
    EXPECT_EQ(page->GetCurQuestState(5), 3);

    // A can-be-accepted task above the role's level becomes a level placeholder.
    m_pPlayer->SetLevel(3);
    page->SetQuestNameByQuestId(1002, 3);
    EXPECT_EQ(page->GetCurQuestId(1), -1);
    EXPECT_EQ(page->GetCurQuestState(1), 1);
    // The rich-text boxes lay out what they show.
    auto shown = [&](unsigned int id) { return static_cast<vx::ui::TextEx*>(page->GetControl(id))->GetText(); };
    EXPECT_EQ(shown(3004), L"level 5");
    EXPECT_EQ(std::string(page->GetControl(3003)->GetWindowText()),
              std::string("[main]") + vx::language::GetStringByID(30003));
    EXPECT_EQ(shown(3003).substr(0, 6), L"[main]");
    EXPECT_GT(shown(3003).size(), 6u) << "the task's name";

    // A gift-bag task turns ready once the gold suffices; a circle task hidden
    // from the tracker and a never-shown task are not placed.
    m_pPlayer->SetGold(499, false);
    page->SetQuestNameByQuestId(2101, 1);
    EXPECT_EQ(page->GetCurQuestState(2), 1);
    m_pPlayer->SetGold(500, false);
    page->SetQuestNameByQuestId(2101, 1);
    EXPECT_EQ(page->GetCurQuestState(2), 2);
    page->SetQuestNameByQuestId(7, 1);
    page->SetQuestNameByQuestId(4101, 1);
    for (int line = 0; line < 3; ++line) {
        EXPECT_NE(page->GetCurQuestId(line), 7);
        EXPECT_NE(page->GetCurQuestId(line), 4101);
    }

    // Tapping the placeholder opens the experience help page.
    Town();
    Tick(16);
    TapPage(21, 3000);
    EXPECT_EQ(page->m_nSelectedTask, -1);
    EXPECT_TRUE(m_pInterface->GetPage(203)->IsVisible());
    m_pInterface->GetPage(203)->ShowWindow(false);

    // The fold slides the panel out and back, leaving the button's width.
    const RECTF laid = page->m_rcLayout;
    TapPage(21, 1005);
    for (int i = 0; i < 100 && page->m_nSlidePhase != -1; ++i) Tick(16);
    RECTF now;
    page->GetRect(&now);
    EXPECT_FALSE(page->m_bExpanded);
    EXPECT_FLOAT_EQ(now.right, page->m_fFoldWidth);
    const RECTF fold = page->GetControl(1005)->m_rect;
    PressAt((fold.left + fold.right) / 2.0f, (fold.top + fold.bottom) / 2.0f);
    Tick(16);
    ReleaseAt((fold.left + fold.right) / 2.0f, (fold.top + fold.bottom) / 2.0f);
    Tick(16);
    for (int i = 0; i < 100 && page->m_nSlidePhase != -1; ++i) Tick(16);
    page->GetRect(&now);
    EXPECT_TRUE(page->m_bExpanded);
    EXPECT_FLOAT_EQ(now.left, laid.left);
    EXPECT_FLOAT_EQ(now.right, laid.right);
}

struct CandidateCase {
    const char* name;
    taskItem main;
    std::vector<std::pair<int, int>> circles;  // task id, state
    taskItem bounty;
    std::vector<int> lines;
};

TEST_F(HudTest, TrackerShowsAtMostThreeCandidatesInTheirOrder)
{
    CMiniMapPage* page = m_pInterface->GetMiniMapPage();
    // Shipped rows: circle 2102 has order 20, 2103 and 2104 order 10; 3101 is a bounty task.
    const CandidateCase cases[] = {
        {"circle ready before circle running; the fourth is never shown",
         {1000, 0, 1, 0, 3}, {{2102, 1}, {2103, 2}, {2104, 2}}, {3101, 0, 2, 0, 1}, {1000, 2103, 2104}},
        {"circle running before a ready bounty task", {1000, 0, 1, 0, 3}, {{2102, 1}, {2103, 2}},
         {3101, 0, 2, 0, 1}, {1000, 2103, 2102}},
        {"the bounty task fills the third line", {1000, 0, 1, 0, 3}, {{2102, 1}}, {3101, 0, 2, 0, 1},
         {1000, 2102, 3101}},
        {"equal orders keep the held order; no main task shows 1001", {}, {{2104, 2}, {2102, 2}, {2103, 2}},
         {}, {1001, 2103, 2104}},
    };
    for (const CandidateCase& c : cases) {
        m_pPlayer->ClearTask();
        for (const auto& circle : c.circles) {
            ASSERT_EQ(m_pPlayer->AddQuest(circle.first), 1) << c.name;
            m_pPlayer->GetTask(circle.first)->state = circle.second;
        }
        m_pPlayer->GetMainTask() = c.main;
        m_pPlayer->SetHuntTask(0, c.bounty);
        page->SetMinimapTask();
        std::vector<int> got;
        for (int line = 0; line < 3; ++line) got.push_back(page->GetCurQuestId(line));
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

TEST_F(HudTest, TrackerLineTapQueuesTheAutoWalk)
{
    // The role's running main task, its NPCs standing in the town.
    m_pPlayer->GetPlayerProperty().occ = 1;
    m_pPlayer->SetPosXY(2.0f, -2.0f);
    m_pScene->AddObject(m_pPlayer);
    for (int id : {301, 302, 303}) {
        CMonster* npc = new CMonster();
        ASSERT_TRUE(npc->CreateByID(id, true, false));
        npc->SetID(static_cast<uint32_t>(500 + id));
        npc->SetPosXY(3.0f * static_cast<float>(id - 300), -2.0f);
        m_pScene->AddObject(npc);
    }
    m_pPlayer->GetMainTask() = taskItem{1001, 0, 1, 0, 1};
    CMiniMapPage* page = m_pInterface->GetMiniMapPage();
    Town();
    page->SetMinimapTask();
    ASSERT_EQ(page->GetCurQuestId(0), 1001);
    ASSERT_EQ(m_pPlayer->GetAutoCommandCount(), 0u);
    TapPage(21, 2000);
    EXPECT_EQ(page->m_nSelectedTask, 1001);
    // A walk to the task's NPC, then the talk with it.
    ASSERT_EQ(m_pPlayer->GetAutoCommandCount(), 2u);
    const auto* touch = dynamic_cast<const ACAutoTouchNpC*>(m_pPlayer->GetAutoCommands()[1]);
    ASSERT_NE(touch, nullptr);
    EXPECT_FALSE(touch->m_strName.empty());
}

// A tap on a line leaves its title at the size it had before (its layout's),
// whatever that size is: a title that grew after the tap ran into the fold
// arrow beside it.
TEST_F(HudTest, TrackerTitleKeepsItsSizeAfterATap)
{
    m_pPlayer->GetMainTask() = taskItem{1000, 0, 1, 0, 3};
    Town();
    CMiniMapPage* page = m_pInterface->GetMiniMapPage();
    page->SetMinimapTask();
    Tick(16);
    vx::ui::Window* title = page->GetControl(2003);
    ASSERT_NE(title, nullptr);
    const float fRest = title->m_fTextScale;
    TapPage(21, 2000);
    EXPECT_FLOAT_EQ(title->m_fTextScale, fRest);
    // The title at rest ends before the fold button of its line.
    Tick(16);
    vx::ui::TypeFont* font = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    ASSERT_NE(font, nullptr);
    const RECTF rc = title->m_rect;
    const RECTF fold = page->GetControl(1003)->m_rect;
    EXPECT_LT(rc.left + font->GetRichTextWidth(title->GetWindowText()) * title->m_fTextScale, fold.left)
        << title->GetWindowText();
}

TEST_F(HudTest, TrackerLineDrawsItsTitleAndDetail)
{
    m_pPlayer->GetMainTask() = taskItem{1000, 0, 1, 0, 3};
    Town();
    CMiniMapPage* page = m_pInterface->GetMiniMapPage();
    page->SetMinimapTask();
    Tick(16);
    // White text pixels inside each text box of line 0.
    auto ink = [&](unsigned int id) {
        const RECTF rc = page->GetControl(id)->m_rect;
        int n = 0;
        for (float y = rc.top; y < rc.bottom; y += 1.0f) {
            for (float x = rc.left; x < rc.right; x += 1.0f) {
                const Rgba c = PixelAt(x, y);
                n += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_GT(ink(2003), 20) << "title";
    EXPECT_GT(ink(2004), 20) << "detail";
}

// The main task's count in the tracker is the one its progress counts to (the
// task table's 3 for task 1000), as the quest log shows it; the record's own
// count (1, as the role data leaves it) is not shown.
TEST_F(HudTest, TrackerCountsTheMainTaskToTheQuestLogsTotal)
{
    m_pPlayer->GetMainTask() = taskItem{1000, 0, 1, 0, 1};
    Town();
    CMiniMapPage* page = m_pInterface->GetMiniMapPage();
    page->SetMinimapTask();
    Tick(16);
    EXPECT_EQ(hudrole::MainTask(m_pPlayer).nMax, 3);
    auto* detail = dynamic_cast<vx::ui::TextEx*>(page->GetControl(2004));
    ASSERT_NE(detail, nullptr);
    const std::wstring text = detail->GetText();
    EXPECT_NE(text.find(L"(0/3)"), std::wstring::npos);
    EXPECT_EQ(text.find(L"(0/1)"), std::wstring::npos);
    // A step of progress counts towards 3 in both.
    ASSERT_EQ(m_pPlayer->UpdateQuest(1000, 1, 2), 1);
    EXPECT_NE(detail->GetText().find(L"(1/3)"), std::wstring::npos);
}

// ---- NPC talk box ----

class TalkBoxTest : public ScriptTest {
public:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_pManager->SetMainPlayer(new CPlayer());
        vx::ui::Manager::GetInstance()->EndPopup();
    }
    NpcTalkBoxPage* Box() { return m_pInterface->GetNpcTalkBox(); }
    void Tap(unsigned int nID) { TapPage(23, nID); }
    void HideAllPages() { m_pInterface->HideAll(); }
};

TEST_F(TalkBoxTest, ChosenOptionResumesTheScriptWithItsValue)
{
    SetString(1, "Guard");
    SetString(2, "Halt there");
    auto host = Run("talk.lua",
                    "r = talkboxex({name = 1, content = 2, yes = '30', no = '20', later = '10'})\n"
                    "done = 1\n");
    ASSERT_TRUE(Box()->IsVisible());
    EXPECT_EQ(static_cast<vx::ui::TextEx*>(Box()->GetControl(2002))->GetText(), L"Guard");
    EXPECT_EQ(static_cast<vx::ui::TextEx*>(Box()->GetControl(2001))->GetText(), L"Halt there");
    EXPECT_STREQ(Box()->GetControl(2000)->GetWindowText(), "yes");
    EXPECT_STREQ(Box()->GetControl(3003)->GetWindowText(), "no");
    TapPage(23, 3003);
    Frame(16);
    EXPECT_EQ(Text(*host, "r"), "20");
    EXPECT_EQ(Number(*host, "done"), 1.0);
    EXPECT_TRUE(Box()->IsVisible()) << "a choice does not hide the box";
    Box()->Close();
}

TEST_F(TalkBoxTest, FiveButtonsAndEmptyLabelsKeepTheirPlace)
{
    std::vector<NpcTalkBoxPage::tagString_String> options = {
        {"a", "1"}, {"", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"f", "6"}};
    Box()->TalkBoxEx(nullptr, 1, 2, options, "");
    const unsigned int ids[5] = {2000, 3003, 3004, 3005, 3006};
    const bool shown[5] = {true, false, true, true, true};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Box()->GetControl(ids[i])->IsVisible(), shown[i]) << i;
    EXPECT_STREQ(Box()->GetControl(3004)->GetWindowText(), "c") << "the third option keeps its own button";
    EXPECT_FALSE(Box()->GetControl(4000)->IsVisible());
    EXPECT_EQ(Box()->GetSelectControlRectf(5).right, 0.0f);
    Box()->Close();
}

// The close button stays clear of the option rows and the plates drawn 30
// units wider on either side of them, and a tap on it closes the box.
TEST_F(TalkBoxTest, CloseButtonIsClearOfTheOptionRows)
{
    std::vector<NpcTalkBoxPage::tagString_String> options = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}};
    Box()->TalkBoxEx(nullptr, 1, 2, options, "");
    const RECTF close = Box()->GetControl(1000)->m_rect;
    for (int i = 0; i < NpcTalkBoxPage::kOptionCount; ++i) {
        const RECTF row = Box()->GetSelectControlRectf(i);
        const bool apart = row.right + 30.0f <= close.left || row.left - 30.0f >= close.right ||
                           row.bottom <= close.top || row.top >= close.bottom;
        EXPECT_TRUE(apart) << "option " << i;
    }
    Tap(1000);
    Frame(16);
    EXPECT_FALSE(Box()->IsVisible());
}

TEST_F(TalkBoxTest, ClosingWhileTheScriptWaitsResumesItOnce)
{
    struct Case {
        const char* name;
        std::function<void(TalkBoxTest&)> close;
    } cases[] = {
        {"continue without options",
         [](TalkBoxTest& t) {
             t.Box()->GetControl(4000)->ShowWindow(true);
             t.Tap(4000);
         }},
        {"HideAll", [](TalkBoxTest& t) { t.HideAllPages(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = Run("close.lua", "n = 0\nr = talkboxex({name = 1, content = 2})\nn = n + 1\n");
        ASSERT_TRUE(Box()->IsVisible());
        c.close(*this);
        EXPECT_FALSE(Box()->IsVisible());
        EXPECT_EQ(Text(*host, "r"), "{\"ret\":-1}");
        EXPECT_EQ(Number(*host, "n"), 1.0);
        for (int i = 0; i < 3; ++i) Frame(16);
        EXPECT_EQ(Number(*host, "n"), 1.0) << "resumed exactly once";
        EXPECT_EQ(CToLuaScriptMgr::GetInstance()->GetWaitCount(), 0u);
    }
}

// The info bar's buttons drawn as icons of the common set carry their caption
// in the icon; the stop-idle-fight button of the idle-fight scene its layout text.
TEST_F(HudTest, InfoBarButtonsShowTheirCaptions)
{
    for (const char* var : {"mainbar_vicon_2", "mainbar_vicon_3", "function_gameactivitynotice", "function_pray"}) {
        m_pPlayer->SaveVarInt(var, 1);
    }
    m_pScene->SetID(949);
    Town();
    Tick(16);
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    const struct {
        unsigned int id;
        const char* what;
        int strokes;  // light pixels at least; the small buy button's "+" has few
    } buttons[] = {
        {2004, "buy stamina", 3}, {2007, "pray", 8},     {4000, "mail", 8},
        {4001, "activity notice", 8}, {4002, "rankings", 8}, {4003, "tasks", 8},
        {10001, "stop idle fight", 20},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.what);
        vx::ui::Window* button = bar->GetControl(b.id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsVisible());
        const RECTF rc = button->m_rect;
        const LightStrokes s = ReadLightStrokes(rc.left, rc.top, rc.right, rc.bottom);
        EXPECT_GT(s.count, b.strokes) << "caption strokes";
        EXPECT_LT(s.share, 0.5f) << "over the button's own colour";
        EXPECT_NEAR(s.cx, 0.5f, 0.2f);
        EXPECT_NEAR(s.cy, 0.5f, 0.2f);
    }
}

// ---- Scene objective caption ----

// The caption holds the scene and the main player from its opening; a tap
// closes it only in a spider cave whose scene script is not waiting, and then
// starts the scene's clock on the server and in the script.
TEST_F(HudTest, SceneCaptionHoldsTheSceneUntilATapInTheCave)
{
    ConnectPlain();
    auto* scene = new PreloadScene();
    scene->SetID(997);
    scene->SetConnect(false);
    m_pManager->SetCurrentScene(scene);
    auto* script = new CToLuaScript(false);
    lua_State* L = script->GetLuaState();
    ASSERT_EQ(0, luaL_dostring(L, "started = 0 function timestart() started = started + 1 end"));
    scene->SetLuaScript(script);  // the scene owns it
    auto started = [&] {
        lua_getglobal(L, "started");
        const int n = static_cast<int>(lua_tonumber(L, -1));
        lua_pop(L, 1);
        return n;
    };
    SetString(11358, "Caption line");
    SetString(11359, "Second line");
    CMovingTargetPage* caption = m_pInterface->GetMovingTargetPage();
    CWuJiangPage* panel = m_pInterface->GetWuJiangPage();
    panel->ShowWindow(false);
    // The fighting general standing in the scene, whose panel the caption's close opens.
    CGeneral* general = new CGeneral();
    json_error_t error;
    json_t* root = json_loads("{\"index\":1,\"level\":5,\"state\":1}", 0, &error);
    ASSERT_EQ(1, general->GeneralJsonDecode(root, m_pPlayer));
    json_decref(root);
    m_pPlayer->AddGeneral(general);
    m_pInterface->GetMilitaryOfficerMainPage()->GetGeneralList();
    ASSERT_EQ(1, scene->AddGeneralInScene(m_pPlayer));
    Tick(16);
    EXPECT_FALSE(scene->IsSleep());
    const uint32_t before = scene->m_dwTotalTime;
    Tick(16);
    ASSERT_GT(scene->m_dwTotalTime, before) << "the scene's clock runs before the caption";

    ASSERT_FALSE(caption->Open(0, 0, 0)) << "no text, no caption";
    ASSERT_TRUE(caption->Open(11358, 11359, 0));
    EXPECT_TRUE(caption->IsVisible());
    const uint32_t frozen = scene->m_dwTotalTime;
    for (int i = 0; i < 10; ++i) Tick(100);
    EXPECT_TRUE(scene->IsSleep());
    EXPECT_EQ(scene->m_dwTotalTime, frozen) << "asleep while the caption is shown";
    EXPECT_TRUE(m_pPlayer->IsInCannotMove());

    // The caption as drawn: the first line in its pale green over the dimmed screen.
    const RECTF line = caption->GetControl(2000)->m_rect;
    int green = 0;
    for (const Rgba& p : ReadDesignRect(line.left, line.top, line.right, line.bottom)) {
        green += GLTestContext::colorIsNear(p, Rgba{0xca, 0xde, 0xb4, 255}, 40);
    }
    EXPECT_GT(green, 50) << "line 1";

    const RECTF frame = caption->GetControl(1001)->m_rect;
    auto tap = [&] {
        PressAt(frame.left + 20.0f, frame.top + 20.0f);
        Tick(16);
        ReleaseAt(frame.left + 20.0f, frame.top + 20.0f);
        Tick(16);
    };
    struct Case {
        const char* what;
        E_GAMESTATE state;
        bool suspended;
        bool closes;
    };
    const Case cases[] = {
        {"town state", E_MAINLOOP, false, false},
        {"cave, script waiting", E_SPIDERCAVE, true, false},
        {"cave", E_SPIDERCAVE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pManager->m_eGameState = c.state;
        if (c.suspended) {
            ASSERT_EQ(0, luaL_loadstring(L, "coroutine.yield()"));
            ASSERT_EQ(LUA_YIELD, lua_resume(L, 0));
            ASSERT_EQ(1, script->IsYed());
        }
        tap();
        if (c.suspended) {
            ASSERT_EQ(0, lua_resume(L, 0));
        }
        EXPECT_EQ(caption->IsVisible(), !c.closes);
        EXPECT_EQ(started(), c.closes ? 1 : 0);
        const std::vector<std::string> sent = SentOf(247, 61);
        ASSERT_EQ(sent.size(), c.closes ? 1u : 0u);
        if (c.closes) {
            EXPECT_EQ(sent[0].size(), 14u);
            EXPECT_EQ(LE32(sent[0], 10), 1u) << "TimeType";
        }
    }
    Tick(16);
    EXPECT_FALSE(scene->IsSleep());
    const uint32_t woken = scene->m_dwTotalTime;
    Tick(16);
    EXPECT_GT(scene->m_dwTotalTime, woken);
    EXPECT_FALSE(m_pPlayer->IsInCannotMove());
    EXPECT_EQ(caption->m_nLine[0], 0);
    EXPECT_TRUE(panel->IsVisible()) << "scene 997 shows its general's panel";
    m_pManager->m_eGameState = E_MAINLOOP;
}

}  // namespace
