// A new player in a window-less SDL session against devserver's sample world,
// with the mouse and the keyboard only: SDL mouse presses at the controls'
// centres and SDL key events, through the platform layer, the application
// object, the game layer and the pages. From the landing page (a zone picked
// in its zone list, the channel's login) through the role page into the town,
// a walk on the D key, six pages opened with the mouse and closed with
// Escape, then a click on the town's
// guide into the dungeon (devserver admits its short level: one weak key
// monster), where the four skill buttons strike and the key monster falls to
// button 0; the result page's score view, its cards and free draw, and its
// back button to the town. A screenshot at each step is saved and checked: the
// zone list's rows and close button, the idle stick, drawn ground at both
// edges of the view, the potion's picture, the score view's labels and stars.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "ChannelShell.h"
#include "ClientRun.h"
#include "DevServerProcess.h"
#include "FrameCapture.h"
#include "GameTestSupport.h"
#include "PageTap.h"
#include "VeilPaths.h"
#include "KeyScenario.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/MainScenePage.h"
#include "interface/results/SorcePage.h"
#include "interface/framework/SystemPage.h"
#include "interface/login/GameServerListPage.h"
#include "interface/login/MoorLandPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/PlatformBridge.h"
#include "platform/linux/SdlPlatform.h"
#include "scene/PathAStar.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Skill.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "vxLanguage/vxLanguage.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace {

class PlayerWindowRun : public KeyScenario {
protected:
    void TearDown() override
    {
        GetStartupOverrides() = StartupOverrides();
        cc::SetChannelHandler(nullptr);
        KeyScenario::TearDown();
        for (int i = 0; i < 4; ++i) m_pManager->SetGlobalScript(i, nullptr);
    }

    static void PressKey(SDL_Keycode key)
    {
        PushKey(SDL_KEYDOWN, key);
        PushKey(SDL_KEYUP, key);
    }

    // A frame of 33 ms; the server's answers come in real time. A sketched
    // frame's pixels cannot be read.
    void Frame(bool sketched)
    {
        cc::CCEGLView::sharedOpenGLView()->setSketchFrames(sketched);
        Tick(33);
        usleep(200);
    }
    // Only the last one's pixels can be read, so the others are sketched.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) Frame(i + 1 < n);
    }
    bool Until(const std::function<bool()>& done, int maxFrames)
    {
        for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
        return done();
    }
    bool Shown(int nSlot) { return m_pInterface->GetPage(nSlot) && m_pInterface->GetPage(nSlot)->IsVisible(); }

    // A mouse press and release at a design point, a frame apart.
    void Click(float x, float y)
    {
        PressAt(x, y);
        Frames(1);
        ReleaseAt(x, y);
        Frames(1);
    }

    // The last frame saved as a picture of the run.
    void Screenshot(const char* pszName)
    {
        FrameImage image;
        ASSERT_TRUE(ReadFrame(image));
        const std::string path = std::string(VEIL_BINARY_DIR) + "/player_window_" + pszName + ".png";
        ASSERT_TRUE(WritePng(path, image));
        std::printf("screenshot %s\n", path.c_str());
    }

    // Pixels of a design rectangle (y up, top below bottom) that are the clear colour: nothing
    // drawn there.
    static int VoidPixels(float left, float top, float right, float bottom)
    {
        const std::vector<Rgba> px = ReadDesignRect(left, top, right, bottom);
        return static_cast<int>(
            std::count_if(px.begin(), px.end(), [](const Rgba& c) { return c.r + c.g + c.b < 12; }));
    }
    // The box of a page's shown controls inside the design area.
    static RECTF ControlsBox(const vx::ui::Dialog& page)
    {
        RECTF box{960.0f, 0.0f, 640.0f, 0.0f};
        for (const vx::ui::Control* c : page.m_listControl) {
            if (!c->IsVisible()) continue;
            box.left = std::min(box.left, std::max(c->m_rect.left, 0.0f));
            box.right = std::max(box.right, std::min(c->m_rect.right, 960.0f));
            box.top = std::min(box.top, std::max(c->m_rect.top, 0.0f));
            box.bottom = std::max(box.bottom, std::min(c->m_rect.bottom, 640.0f));
        }
        return box;
    }
    // Both side strips of the scene band show drawn ground.
    void ExpectGroundAtBothEdges(const char* pszWhere)
    {
        const float w = 960.0f;
        EXPECT_EQ(VoidPixels(1.0f, 300.0f, 12.0f, 420.0f), 0) << pszWhere << ": black void at the left";
        EXPECT_EQ(VoidPixels(w - 12.0f, 300.0f, w - 1.0f, 420.0f), 0) << pszWhere << ": black void at the right";
    }
};

TEST_F(PlayerWindowRun, MouseAndKeysFromTheLandingPageIntoTheDungeonsFight)
{
    AppDelegate app;  // takes the window's key events
    vx::model::Manager::GetInstance()->Create();  // as the loading step makes it
    DevServerProcess server({"--world", "--fights", "--short-dungeon", "--var", "function_pray=1", "--var",
                             "function_addhp_addmp=1"});
    ASSERT_TRUE(server.ok());

    // The landing page after the version check, whose answer brings the zones;
    // the channel's login window answers with devserver's account service.
    m_pManager->m_eGameState = E_GAMESERVERLIST;
    versionupdate::SetLoginServerOverride("localhost", server.loginPort());
    ASSERT_TRUE(m_pManager->CheckVersion());
    ASSERT_TRUE(Until([] { return versionupdate::GetServerListInfo().size() == 3; }, 300)) << server.log();
    // As the loading state after the check: the language tables, the global
    // scripts (the town guide's touch, the skills' stages, the win's page
    // script), the goods' icons and the object pools.
    vx::language::Init("EngineConfig");
    m_pManager->initResource();
    GetStartupOverrides().strAccountService = "http://127.0.0.1:" + std::to_string(server.httpPort());
    GetStartupOverrides().strChannelToken = "dev-channel-token";
    InitChannelShell();
    BackLogin(nullptr);
    CMoorLandPage* landing = m_pInterface->GetMoorLandPage();
    ASSERT_TRUE(Until([&] { return landing->IsVisible(); }, 30));
    Frames(10);
    Screenshot("landing");
    // 切换账号 (1001): the channel logs out and the landing page says so.
    m_pInterface->GetPromptPage()->m_listPrompt.clear();
    TapPage(129, 1001, 33);
    Frames(3);
    ASSERT_FALSE(m_pInterface->GetPromptPage()->m_listPrompt.empty());
    EXPECT_EQ(m_pInterface->GetPromptPage()->m_listPrompt.back().strText, vx::language::GetStringByID(180457));
    EXPECT_TRUE(landing->IsVisible());
    Screenshot("logout");

    // The zone list, opened by the zone button: the Eastern realms' group row,
    // then its first zone (Qingyun, 1), all with the mouse.
    TapPage(129, 1002, 33);
    CGameServerListPage* zones = m_pInterface->GetGameServerListPage();
    ASSERT_TRUE(Until([&] { return zones->IsVisible(); }, 30));
    Frames(3);
    Screenshot("zones");
    const RECTF rcGroup = zones->GetControl(2000)->m_rect;
    const std::vector<Rgba> groupRow = ReadDesignRect(rcGroup.left, rcGroup.top, rcGroup.right, rcGroup.bottom);
    EXPECT_GT(std::count_if(groupRow.begin(), groupRow.end(),
                            [](const Rgba& c) { return GLTestContext::colorIsNear(c, Rgba{0xd8, 0xca, 0xb4, 255}, 30); }),
              10)
        << "the first group's name, light on its dark selected row";
    const RECTF rcClose = zones->GetControl(3006)->m_rect;
    EXPECT_GT(ReadLightStrokes(rcClose.left, rcClose.top, rcClose.right, rcClose.bottom).count, 10)
        << "the close button's caption";
    float x = 0.0f, y = 0.0f;
    WindowCentre(*zones->GetControl(2000), &x, &y);
    Click(x, y - (rcGroup.bottom - rcGroup.top));
    WindowCentre(*zones->GetControl(3005), &x, &y);
    Click(x, y);
    ASSERT_TRUE(Until([&] { return landing->IsVisible(); }, 30));
    EXPECT_FALSE(zones->IsVisible());
    EXPECT_EQ(landing->GetCurZoneID(), 1);
    // The landing page names the picked zone.
    Frames(2);
    Screenshot("picked");
    EXPECT_EQ(landing->GetCurZoneName(), "Qingyun");
    const RECTF rcName = landing->GetControl(2002)->m_rect;
    EXPECT_GT(ReadLightStrokes(rcName.left, rcName.top, rcName.right, rcName.bottom).count, 10)
        << "the zone's name drawn";

    // The login button: the channel's token, the login in zone 1, the game server.
    TapPage(129, 1000, 33);
    ASSERT_TRUE(Until([&] { return !server.grep("token accepted zone 1").empty(); }, 300)) << server.log();

    // The role page: its start button.
    ASSERT_TRUE(Until([&] { return m_pManager->GetGameState() == E_SELECTROLE && Shown(178); }, 900))
        << server.log();
    Frames(30);
    TapPage(178, 1002, 33);
    ASSERT_TRUE(Until([&] { return m_pManager->GetGameState() == E_MAINLOOP; }, 1500)) << server.log();
    Frames(60);
    CPlayer* player = m_pManager->GetMainPlayer();
    ASSERT_NE(player, nullptr);
    Screenshot("town");
    ExpectGroundAtBothEdges("town on arrival");
    const std::vector<Rgba> knob = ReadDesignRect(152.0f, 152.0f, 161.0f, 161.0f);
    ASSERT_FALSE(knob.empty());
    EXPECT_TRUE(GLTestContext::colorNear(knob[knob.size() / 2], Rgba{90, 110, 140, 255}, 40))
        << "the idle stick's knob: " << knob[knob.size() / 2];

    // A walk on the D key.
    const float x0 = player->GetPosX();
    PushKey(SDL_KEYDOWN, SDLK_d);
    Frames(20);
    PushKey(SDL_KEYUP, SDLK_d);
    Frames(5);
    EXPECT_GT(player->GetPosX(), x0 + 0.5f) << "walked right";
    Screenshot("walked");
    ExpectGroundAtBothEdges("town after the walk");

    // Five pages, each opened with the mouse and closed with Escape.
    struct Page {
        const char* name;
        unsigned int control;  // of the town info bar (the line list is asked of the server), 0 for Escape itself
        int slot;
    };
    const Page pages[] = {
        {"rolesheet", 1004, 182}, {"mall", 2006, 83},     {"stamina", 2004, 141},
        {"lines", 1007, 132},     {"vip", 2000, 41}, {"system", 0, 38},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        Frames(12);  // past the back key's 300 ms
        const RECTF rcPage = ControlsBox(*m_pInterface->GetPage(p.slot));
        const std::vector<Rgba> town = ReadDesignRect(rcPage.left, rcPage.top, rcPage.right, rcPage.bottom);
        if (p.control) {
            TapPage(20, p.control, 33);
        } else {
            PressKey(SDLK_ESCAPE);
        }
        ASSERT_TRUE(Until([&] { return Shown(p.slot); }, 90)) << server.log();
        Frames(3);
        Screenshot(p.name);
        // The page is drawn over most of its rectangle.
        const std::vector<Rgba> shown = ReadDesignRect(rcPage.left, rcPage.top, rcPage.right, rcPage.bottom);
        EXPECT_GT(CountChangedPixels(town, shown) * 2, static_cast<int>(shown.size())) << "the page drawn";
        Frames(12);
        PressKey(SDLK_ESCAPE);
        Frames(3);
        EXPECT_FALSE(Shown(p.slot)) << "closed by Escape";
        EXPECT_FALSE(Shown(38)) << "no system page over the town";
    }

    // The dungeon: a click on the town's guide (object 1001), whose touch takes
    // the player into dungeon 2001.
    CMonster* guide = m_pManager->GetCurrentScene()->GetMonsterByID(1001);
    ASSERT_NE(guide, nullptr);
    const RECTF rcGuide = guide->GetShapeBigRect();
    kmVec2 lt{0.0f, 0.0f}, lb{0.0f, 0.0f}, rb{0.0f, 0.0f};
    m_pManager->Coordinate3DTo2D(kmVec3{rcGuide.left, rcGuide.top, 0.0f}, lt);
    m_pManager->Coordinate3DTo2D(kmVec3{rcGuide.left, rcGuide.bottom, 0.0f}, lb);
    m_pManager->Coordinate3DTo2D(kmVec3{rcGuide.right, rcGuide.bottom, 0.0f}, rb);
    // The right part of its box: the player stands just left of it after the walk.
    Click(rb.x - (rb.x - lt.x) * 0.2f, (lt.y + lb.y) / 2.0f);
    ASSERT_TRUE(Until([&] { return m_pManager->GetGameState() == E_FIGHTLOOP && Shown(14); }, 900))
        << server.log();
    Frames(30);
    Screenshot("dungeon");
    ExpectGroundAtBothEdges("dungeon on arrival");

    // A few steps right on the D key, then each skill button held with the
    // mouse: the button's skill strikes.
    PushKey(SDL_KEYDOWN, SDLK_d);
    Frames(15);
    PushKey(SDL_KEYUP, SDLK_d);
    Frames(3);
    CMainScenePage* hud = m_pInterface->GetMainScenePage();
    struct Button {
        int index;
        unsigned int control;
    };
    for (const Button& b : {Button{0, 3000u}, Button{1, 6000u}, Button{2, 5000u}, Button{4, 4001u}}) {
        SCOPED_TRACE(b.control);
        const int nSkill = player->GetSkillID(b.index);
        ASSERT_GT(nSkill, 0);
        WindowCentre(*hud->GetControl(b.control), &x, &y);
        const uint32_t before = vx::time::GetCurTime();
        PressAt(x, y);
        Frames(3);
        CSkill* pSkill = player->GetCurSkill();
        EXPECT_TRUE(pSkill && static_cast<int>(pSkill->GetSkillID()) == nSkill && pSkill->GetSkillStartTime() > before)
            << "skill " << nSkill << ", current " << (pSkill ? static_cast<int>(pSkill->GetSkillID()) : -1);
        Frames(12);
        if (b.control == 5000u) {
            Screenshot("fight");
        }
        ReleaseAt(x, y);
        Frames(15);
    }
    // The fight HUD in the picture: the potion's own picture, ground at both edges.
    const RECTF rcPotion = hud->GetControl(8005)->m_rect;
    const std::vector<Rgba> potion =
        ReadDesignRect(rcPotion.left + 4.0f, rcPotion.top + 4.0f, rcPotion.left + 14.0f, rcPotion.top + 14.0f);
    ASSERT_FALSE(potion.empty());
    EXPECT_TRUE(GLTestContext::colorNear(potion[potion.size() / 2], Rgba{0xb0, 0x28, 0x3c, 255}, 30))
        << "the potion button";
    ExpectGroundAtBothEdges("dungeon in the fight");

    // The stage's one key monster, further right, as a player fights it: walk
    // up to it on the D or A key, then hold skill button 0 while it is in
    // reach, until it falls and the scene is won.
    CScene* dungeon = m_pManager->GetCurrentScene();
    ASSERT_NE(dungeon->GetMonsterByID(1), nullptr);
    WindowCentre(*hud->GetControl(3000), &x, &y);
    SDL_Keycode walking = SDLK_UNKNOWN;
    bool striking = false;
    for (int i = 0; i < 300 && !dungeon->IsWon(); ++i) {
        CMonster* key = dungeon->GetMonsterByID(1);
        const float d = key ? key->GetPosX() - player->GetPosX() : 0.0f;
        const SDL_Keycode walk = d > 1.5f ? SDLK_d : d < -1.5f ? SDLK_a : SDLK_UNKNOWN;
        if (walk != walking) {
            if (walking != SDLK_UNKNOWN) PushKey(SDL_KEYUP, walking);
            if (walk != SDLK_UNKNOWN) PushKey(SDL_KEYDOWN, walk);
            walking = walk;
        }
        if (striking != (walk == SDLK_UNKNOWN)) {
            striking = !striking;
            if (striking) {
                PressAt(x, y);
            } else {
                ReleaseAt(x, y);
            }
        }
        Frame(true);  // no pixel of the fight is read
    }
    if (walking != SDLK_UNKNOWN) PushKey(SDL_KEYUP, walking);
    if (striking) ReleaseAt(x, y);
    ASSERT_TRUE(dungeon->IsWon()) << server.log();

    // The win's countdown opens the result page; its score view fills in, and
    // once complete shows the continue button and the settlement's three stars.
    CSorcePage* score = m_pInterface->GetScorePage();
    ASSERT_TRUE(Until([&] { return score->IsVisible(); }, 150)) << server.log();
    ASSERT_TRUE(Until([&] { return score->GetControl(20006)->IsVisible(); }, 150));
    Frames(36);
    Screenshot("score");
    for (unsigned int id : {1006u, 1007u, 1008u}) {
        const RECTF rc = score->GetControl(id)->m_rect;
        EXPECT_GT(ReadLightStrokes(rc.left, rc.top, (rc.left + rc.right) / 2.0f, rc.bottom).count, 10)
            << "the label of line " << id;
    }
    // Each star lit: gold over most of its square (the unlit picture is dark).
    for (unsigned int id : {7000u, 7001u, 7002u}) {
        const RECTF rc = score->GetControl(id)->m_rect;
        const std::vector<Rgba> px = ReadDesignRect(rc.left + 4.0f, rc.top + 4.0f, rc.right - 4.0f, rc.bottom - 4.0f);
        ASSERT_FALSE(px.empty());
        const long gold =
            std::count_if(px.begin(), px.end(), [](const Rgba& c) { return c.r > 160 && c.r > c.b + 60; });
        EXPECT_GT(gold * 2, static_cast<long>(px.size())) << "star " << id << " lit: " << px[px.size() / 2];
    }

    // Continue to the cards; once dealt, the free draw, answered by the
    // server's card states, turns the other cards and brings the page's back
    // button, which returns to the town.
    WindowCentre(*score->GetControl(20006), &x, &y);
    Click(x, y);
    ASSERT_TRUE(score->m_bCardView);
    ASSERT_TRUE(Until([&] { return score->GetControl(90007)->IsVisible(); }, 90));
    WindowCentre(*score->GetControl(90007), &x, &y);
    Click(x, y);
    ASSERT_TRUE(Until([&] { return score->GetControl(20000)->IsVisible(); }, 300)) << server.log();
    Frames(3);
    Screenshot("cards");
    WindowCentre(*score->GetControl(20000), &x, &y);
    Click(x, y);
    ASSERT_TRUE(Until([&] {
        return m_pManager->GetGameState() == E_MAINLOOP && m_pManager->GetCurrentScene() &&
               m_pManager->GetCurrentScene()->GetSceneID() == 1000;
    }, 900)) << server.log();
    EXPECT_FALSE(score->IsVisible());
    Frames(30);
    Screenshot("back");
    ExpectGroundAtBothEdges("town after the fight");
}

// The bars beside the design area are the clear colour with alpha 0; a
// screenshot shows them as the window does, black, not as see-through.
TEST(PlayerWindowScreenshots, ClearedPixelsAreSavedOpaque)
{
    FrameImage image;
    image.width = 4;
    image.height = 2;
    image.rgba.assign(4 * 2 * 4, 0);
    image.rgba[0] = 200;  // one red pixel, also with alpha 0
    const std::string path = std::string(VEIL_BINARY_DIR) + "/player_window_cleared.png";
    ASSERT_TRUE(WritePng(path, image));
    const Png png = readPng(path);
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.rgba.size(), 4u * 2u * 4u);
    for (size_t i = 3; i < png.rgba.size(); i += 4) EXPECT_EQ(png.rgba[i], 255) << "pixel " << i / 4;
    EXPECT_EQ(pixelAt(png, 0, 0).r, 200);
    EXPECT_EQ(pixelAt(png, 1, 0).r + pixelAt(png, 1, 0).g + pixelAt(png, 1, 0).b, 0);
}

}  // namespace
