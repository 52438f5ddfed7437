// The fight bars: the main player's top bar (drain, buffs, escape). Pinned
// clock, the shipped sample tables, the real page table and message box.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "GLTestContext.h"
#include "PageTap.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "game/GameStateFunctions.h"
#include "interface/hud/EnemyBossNameBarPage.h"
#include "interface/hud/EnemyNameBarPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/NameBarPage.h"
#include "scene/SceneConfigMgr.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

// Drives the fight-loop bars of the interface: the main player's bar with its guide gauge and
// escape button, the boss bar and the enemy bar. The fixture puts the main player at 1000 of 1000
// HP into scene 2001 and opens the fight pages. A typical test changes a character's HP or the
// scene, runs frames with Tick, and then compares the page's recorded state, control texts or
// framebuffer pixels. The order matters, because the pages pick up a change during a frame, so a
// check made before the next Tick sees the old state. The drain arithmetic and the buff helpers
// are called directly, with times passed in.
class FightBarsTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        ReadSceneConfig();
        // Tests that need another scene's rules overwrite this ID themselves, such as 998 for the
        // guide gauge or 975 for the fire drill.
        m_scene->SetID(2001);
        m_pManager->m_eGameState = E_FIGHTLOOP;
        m_main->SetMaxHP(1000);
        m_main->SetHP(1000);
        m_pInterface->ShowFightLoopPage(false);
        vx::ui::Manager::GetInstance()->EndPopup();
        m_bar = m_pInterface->GetNameBarPage();
        // A fatal failure here in SetUp makes gtest skip the test body, so the tests can use m_bar
        // without a check of their own.
        ASSERT_TRUE(m_bar->IsVisible());
        Tick(16);
        // Drops what the set-up sent, so that a test counting messages, such as the escape test
        // expecting exactly one, sees its own alone.
        ForgetSent();
    }

    CNameBarPage* m_bar = nullptr;
};

TEST_F(FightBarsTest, DrainOfATwoHundredPixelBar)
{
    // 100 % to 60 %: fill 120, trail 80 shrinking by 10 every 40 ms, flash 255, 224, 193 ...
    CNameBarPage::tagBarAnim a;
    a.Reset(1000);
    // The drop from 1000 to 600 starts the drain at time 0. The flash covers the old level, 1000 /
    // 1000 * 200 = 200, and the trail covers the loss, 400 / 1000 * 200 = 80.
    EXPECT_EQ(600, a.Update(600, 1000, 200.0f, 0, 40));
    EXPECT_TRUE(a.bActive);
    EXPECT_EQ(200, a.nFlashWidth);
    EXPECT_FLOAT_EQ(80.0f, a.fTrailWidth);
    EXPECT_EQ(255, a.nFlashAlpha);
    const float trail[8] = {70, 60, 50, 40, 30, 20, 10, 0};
    for (int step = 0; step < 8; ++step) {
        // Probes 1 ms before each boundary and then on it, to pin that the trail moves in whole 40
        // ms steps: at 39 ms it is still 80, at 40 ms it is 70.
        a.Update(600, 1000, 200.0f, static_cast<uint32_t>(40 * (step + 1)) - 1, 40);
        EXPECT_FLOAT_EQ(step == 0 ? 80.0f : trail[step - 1], a.fTrailWidth) << "before step " << step;
        a.Update(600, 1000, 200.0f, static_cast<uint32_t>(40 * (step + 1)), 40);
        EXPECT_FLOAT_EQ(trail[step], a.fTrailWidth) << step;
        // Alpha falls by 31 a step and ends at 255 - 31 * 8 = 7. The drain therefore stops because
        // the trail has reached 0, not because the flash has faded out.
        EXPECT_EQ(255 - 31 * (step + 1), a.nFlashAlpha) << step;
        EXPECT_EQ(step < 7, a.bActive) << step;
    }
    // A heal starts nothing.
    a.Update(900, 1000, 200.0f, 400, 40);
    EXPECT_FALSE(a.bActive);

    // A second hit during the drain restarts it from the level before it.
    CNameBarPage::tagBarAnim b;
    b.Reset(1000);
    b.Update(600, 1000, 200.0f, 0, 40);
    b.Update(600, 1000, 200.0f, 80, 40);
    // By 80 ms two steps have cut the first trail to 60. The new hit drops that remainder: the
    // flash starts from the 600 level, 120 wide, and the trail is the new loss alone, 200 / 1000 *
    // 200 = 40. The step count also returns to 0, so the new drain gets its full length.
    b.Update(400, 1000, 200.0f, 90, 40);
    EXPECT_EQ(120, b.nFlashWidth);
    EXPECT_FLOAT_EQ(40.0f, b.fTrailWidth);
    EXPECT_EQ(255, b.nFlashAlpha);
    EXPECT_FLOAT_EQ(0.0f, b.fSteps);
}

TEST_F(FightBarsTest, TheBarOfThePageFollowsThePlayerAndAZeroMaximumDrawsNothing)
{
    const float width = hud::Width(hud::Rect(m_bar, 1000));
    // The 80-unit trail expected below holds only for this width, so a changed layout stops the
    // test here.
    ASSERT_FLOAT_EQ(200.0f, width);
    m_main->SetHP(600);
    Tick(16);
    EXPECT_TRUE(m_bar->m_hp.bActive);
    EXPECT_FLOAT_EQ(80.0f, m_bar->m_hp.fTrailWidth);
    // Twelve frames of 40 ms make 480 ms, more than the 320 ms that the eight steps of an 80-unit
    // trail take.
    for (int i = 0; i < 12; ++i) Tick(40);
    EXPECT_FALSE(m_bar->m_hp.bActive);
    EXPECT_EQ(600, m_bar->m_hp.nTrail);

    // A maximum of 0 leaves the animation untouched.
    Stats(m_main, {{"PLAYER_HP", 0}});
    m_main->SetHP(0);
    m_main->SetMaxMP(0);
    ASSERT_EQ(0u, m_main->GetFinalHP());
    Tick(16);
    EXPECT_FALSE(m_bar->m_hp.bActive);
    // HP is 0 by now, so a last level still at 600 shows that the frame did not feed the new
    // values into the animation.
    EXPECT_EQ(600, m_bar->m_hp.nLast);
}

TEST_F(FightBarsTest, BuffTimesAndRows)
{
    struct Row {
        int ms;
        const char* text;
    };
    // Times are cut, not rounded: 59900 ms gives "59" and 999 ms gives "0". From 60000 ms on,
    // whole minutes are shown, so 125000 ms gives "2m".
    const Row rows[] = {{61000, "1m"}, {59900, "59"}, {60000, "1m"}, {999, "0"}, {125000, "2m"}};
    for (const Row& r : rows) {
        char sz[16];
        CNameBarPage::BuffTimeText(r.ms, sz, sizeof(sz));
        EXPECT_STREQ(r.text, sz) << r.ms;
    }
    // Slots are 32 wide and 38 apart, five to a row. Index 4 starts at 100 + 4 * 38 = 252; index 5
    // returns to the left edge, 38 lower, since y grows upwards in design units.
    const RECTF first = CNameBarPage::BuffSlot(100.0f, 500.0f, 0);
    const RECTF fifth = CNameBarPage::BuffSlot(100.0f, 500.0f, 4);
    const RECTF sixth = CNameBarPage::BuffSlot(100.0f, 500.0f, 5);
    EXPECT_FLOAT_EQ(100.0f, first.left);
    EXPECT_FLOAT_EQ(32.0f, first.right - first.left);
    EXPECT_FLOAT_EQ(100.0f + 4 * 38.0f, fifth.left);
    EXPECT_FLOAT_EQ(100.0f, sixth.left);
    EXPECT_FLOAT_EQ(first.bottom - 38.0f, sixth.bottom);
}

// Scene 998: the chosen guide general's gauge is looked up each frame (the general
// may leave the scene), and the script function CloseHpBar closes it.
TEST_F(FightBarsTest, GuideGeneralGaugeFollowsTheSceneAndCloses)
{
    m_scene->SetID(998);
    CMonster* general = AddMonster(70001, 8.0f);
    general->SetOrigID(100511);
    // The value 2 stands for a choice just made. One frame turns it into 4 and stores the
    // general's original ID, which later frames use for the lookup.
    m_bar->m_nGuideGeneral = 2;
    Tick(16);
    EXPECT_EQ(m_bar->m_nGuideGeneral, 4);
    EXPECT_EQ(m_bar->m_nGuideGeneralID, 100511);
    // The shape is deleted by its scene ID, 70001, while the gauge keeps the original ID, 100511.
    // The next two frames must therefore cope with a lookup that finds nothing.
    m_scene->DeleteShape(TYPE_MONSTER, 70001);
    Tick(16);
    Tick(16);
    EXPECT_EQ(m_scene->GetGeneral(100511), nullptr) << "the general is gone; the gauge drew without it";
    CloseHpBar();
    EXPECT_EQ(m_bar->m_nGuideGeneral, 5);
    Tick(16);
    EXPECT_EQ(m_bar->m_nGuideGeneral, 5) << "a closed gauge stays closed";
    // Opening the page again is what clears the closed state: the value goes from 5 back to -1, no
    // general chosen.
    m_bar->Open();
    EXPECT_EQ(m_bar->m_nGuideGeneral, -1);
}

TEST_F(FightBarsTest, EscapeAskFirstAndCancelResumes)
{
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    // Scene 999 and a scene without configuration do nothing.
    for (int scene : {999, 4321}) {
        m_scene->SetID(static_cast<uint32_t>(scene));
        // Closed before each tap, so a visible box could only come from that tap.
        box->Close();
        TapPage(15, 2000);
        EXPECT_FALSE(box->IsVisible()) << scene;
    }
    // Fire drill 975: the fire stops, the player freezes; cancelling restarts it and reports the time.
    m_scene->SetID(975);
    // The test owns this script and lends it to the scene, which is why it is detached with
    // SetLuaScript(nullptr) before the delete at the end. Its two functions append to one string,
    // so the order of the calls is checked as well as their number.
    CToLuaScript* script = new CToLuaScript(false);
    script->ExecuteString("calls = '' function StopHuoYan() calls = calls .. 'stop ' end "
                          "function StartHuoYan() calls = calls .. 'start ' end");
    m_scene->SetLuaScript(script);
    TapPage(15, 2000);
    ASSERT_TRUE(box->IsVisible());
    EXPECT_TRUE(m_main->IsInCannotMove());
    // Calls the cancel handler directly instead of tapping the box, which is why the box is still
    // closed by hand at the end.
    EscapeCancel(nullptr);
    EXPECT_FALSE(m_main->IsInCannotMove());
    script->ExecuteString("__c = calls");
    lua_getglobal(script->GetLuaState(), "__c");
    // The string belongs to the Lua stack, so it is compared before the pop that restores the
    // stack.
    EXPECT_STREQ("stop start ", lua_tostring(script->GetLuaState(), -1));
    lua_pop(script->GetLuaState(), 1);
    const std::vector<std::string> sent = SentOf(247, 92);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(14u, sent[0].size());
    // The time is the last four bytes of the 14-byte message, little-endian at offset 10, in whole
    // seconds.
    EXPECT_EQ(m_scene->GetSceneTime() / 1000, LE32(sent[0], 10));
    m_scene->SetLuaScript(nullptr);
    delete script;
    box->Close();
}

// ---- Boss bar ----

TEST_F(FightBarsTest, BossLayersCounterAndColours)
{
    CMonster* boss = AddMonster(880, 9.0f, 3000);
    boss->SetOrigID(110);  // three layers
    CEnemyBossNameBarPage* bar = m_pInterface->GetEnemyBossNameBarPage();
    bar->Rest();
    bar->SetEnemyBossInfo(boss->GetID(), boss->GetType());
    bar->ShowWindow(true);
    struct Row {
        uint32_t hp;
        int k;
        float fillShare;
        int back;
        int front;
        const char* counter;
        bool counterShown;
    };
    // Three layers over 3000 HP make 1000 each. k is the number of full layers and the fill is the
    // rest: 2500 gives k = 2 and 0.5. The counter rounds up, so 2500 still reads X3, and it is
    // hidden on the last layer. When a layer is used up, its back image becomes the front one: 92
    // is behind at 2500 and in front at 1500.
    const Row rows[] = {
        {3000, 3, 0.0f, 92, 91, "X3", true},
        {2500, 2, 0.5f, 92, 91, "X3", true},
        {1500, 1, 0.5f, 95, 92, "X2", true},
        {400, 0, 0.4f, 0, 95, "X1", false},
    };
    const float W = hud::Width(hud::Rect(bar, 1002));
    for (const Row& r : rows) {
        boss->SetHP(r.hp);
        Tick(16);  // the colour follows the frame before
        Tick(16);
        EXPECT_EQ(r.k, bar->m_nDrawnK) << r.hp;
        EXPECT_NEAR(r.fillShare * W, bar->m_fDrawnFill, 0.01f) << r.hp;
        EXPECT_EQ(r.back, bar->m_nDrawnBack) << r.hp;
        EXPECT_EQ(r.front, bar->m_nDrawnFront) << r.hp;
        EXPECT_EQ(r.counterShown, bar->GetControl(1005)->IsVisible()) << r.hp;
        EXPECT_STREQ(r.counter, bar->GetControl(1005)->GetWindowText()) << r.hp;
    }
}

// The sample boss (row 110) has a name, and the bar writes it in light
// strokes between its level and its right end.
TEST_F(FightBarsTest, TheBossBarNamesTheSampleBoss)
{
    CMonster* boss = AddMonster(882, 9.0f, 3000);
    ASSERT_TRUE(boss->CreateByID(110, false, false));
    ASSERT_STRNE("", boss->GetName()) << "the monster table's name has a language text";
    // Set after CreateByID, so the level is 3000 whatever the table row supplied.
    boss->SetMaxHP(3000);
    boss->SetHP(3000);
    CEnemyBossNameBarPage* bar = m_pInterface->GetEnemyBossNameBarPage();
    bar->Rest();
    bar->SetEnemyBossInfo(boss->GetID(), boss->GetType());
    bar->ShowWindow(true);
    Tick(16);
    Tick(16);
    EXPECT_STREQ(boss->GetName(), bar->GetControl(1001)->GetWindowText());
    const RECTF rc = hud::Rect(bar, 1001);
    int x0, y0, x1, y1;
    DesignToWindowPixel(rc.left, rc.top, &x0, &y0);
    DesignToWindowPixel(rc.right, rc.bottom, &x1, &y1);
    int light = 0;
    // The design's y axis and the window's run in opposite directions, so the two converted
    // corners may arrive swapped; min and max make the loop work either way.
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Window rows count from the top and GL rows from the bottom, hence the flip.
            const Rgba c = GLTestContext::readPixel(x, GLTestContext::kHeight - 1 - y);
            light += c.r > 200 && c.g > 200 && c.b > 200;
        }
    }
    EXPECT_GT(light, 40) << "the name is drawn";
}

TEST_F(FightBarsTest, BossDeathBlinksThreeTimesAndWaitsDuringATalk)
{
    CMonster* boss = AddMonster(881, 9.0f, 3000);
    boss->SetOrigID(110);
    CEnemyBossNameBarPage* bar = m_pInterface->GetEnemyBossNameBarPage();
    bar->Rest();
    bar->SetEnemyBossInfo(boss->GetID(), boss->GetType());
    bar->ShowWindow(true);
    Tick(16);
    boss->SetHP(0);
    Tick(16);
    EXPECT_FALSE(bar->m_bAlive);
    // Idle during a talk (mode 5): neither the blink nor the drain moves.
    m_pManager->setTalkState(5);
    // Taken after the frame that noticed the death, so the blink has already begun and a moving
    // counter would show up.
    const int frames = bar->m_blink.nFrames;
    for (int i = 0; i < 10; ++i) Tick(16);
    EXPECT_EQ(frames, bar->m_blink.nFrames);
    m_pManager->setTalkState(0);
    std::string marks;
    for (int i = 0; i < 100 && bar->IsVisible(); ++i) {
        Tick(16);
        marks += bar->GetControl(1004)->IsVisible() ? '#' : '.';
    }
    EXPECT_FALSE(bar->IsVisible());
    // The first group has 14 marks because the frame before the talk already showed one of its 15.
    // The closing dot is the frame in which the page hides.
    EXPECT_EQ(3, bar->m_blink.nShown);
    EXPECT_EQ(std::string(14, '#') + std::string(15, '.') + std::string(15, '#') + std::string(15, '.') +
                  std::string(15, '#') + ".",
              marks);
}

// The enemy bar over another player: one red layer right-aligned to HP, the
// "HP|maximum" text, a maximum of 0 drawing no fill (read back from the frame)
// and the death blink of 15 frames on, 15 off, three times.
TEST_F(FightBarsTest, EnemyBarLayerTextZeroMaximumAndDeathBlink)
{
    CPlayer* foe = AddOpponent(901, 6.0f, 1000);
    CEnemyNameBarPage* bar = m_pInterface->GetEnemyNameBarPage();
    bar->Rest();
    bar->SetEnemyInfo(foe->GetID(), foe->GetType());
    bar->ShowWindow(true);
    const RECTF rc = hud::Rect(bar, 2002);
    const float W = hud::Width(rc);
    ASSERT_GT(W, 0.0f);
    // Samples one pixel at half the bar's height. The fill is right-aligned, so the left end is
    // red at full HP and bare at 400 of 1000, where the fill covers the right 40 %.
    const auto redAt = [&](float x) {
        int px, py;
        DesignToWindowPixel(x, (rc.top + rc.bottom) / 2.0f, &px, &py);
        const Rgba c = GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py);
        return c.r > 150 && c.g < 90 && c.b < 90;
    };
    struct Row {
        uint32_t hp;
        float share;
        const char* text;
    };
    const Row rows[] = {{1000, 1.0f, "1000|1000"}, {400, 0.4f, "400|1000"}};
    for (const Row& r : rows) {
        foe->SetHP(r.hp);
        Tick(16);
        EXPECT_TRUE(bar->IsVisible()) << r.hp;
        EXPECT_NEAR(r.share * W, bar->m_fDrawnFill, 0.01f) << r.hp;
        EXPECT_STREQ(r.text, bar->GetControl(2002)->GetWindowText()) << r.hp;
        EXPECT_EQ(r.share > 0.9f, redAt(rc.left + 4.0f)) << r.hp << ": the left end only when full";
    }

    // A maximum of 0: no fill, no division.
    Stats(foe, {{"PLAYER_HP", 0}});
    foe->SetHP(0);
    ASSERT_EQ(0u, foe->GetFinalHP());
    Tick(16);
    // -1 records that no fill was drawn, which a fill of width 0 could not tell apart.
    EXPECT_FLOAT_EQ(-1.0f, bar->m_fDrawnFill);
    EXPECT_FALSE(redAt(rc.left + 4.0f));
    EXPECT_STREQ("0|0", bar->GetControl(2002)->GetWindowText());

    // HP 0 blinks the mark three times, then the page hides.
    EXPECT_FALSE(bar->m_bAlive);
    // The frame that read HP 0 also showed the first mark. Seeding the string with it gives a full
    // first group of 15, where the boss test, which starts recording later, has 14.
    std::string marks = bar->GetControl(2004)->IsVisible() ? "#" : ".";
    for (int i = 0; i < 100 && bar->IsVisible(); ++i) {
        Tick(16);
        marks += bar->GetControl(2004)->IsVisible() ? '#' : '.';
    }
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(std::string(15, '#') + std::string(15, '.') + std::string(15, '#') + std::string(15, '.') +
                  std::string(15, '#') + ".",
              marks);
}

}  // namespace
