// The fight HUD page: the stick touch, the potion and its two commands,
// auto-fight, the QTE button and the six skill buttons with presses, costs,
// cooldown digits, learning and rage. Touches go through SDL, the view, the
// game layer and the real UI manager; the clock is pinned, the random source
// seeded, the player's script is the shipped public script (real Lua).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "FingerTouch.h"
#include "GLTestContext.h"
#include "PageTap.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/results/ExerciseFailPage.h"
#include "scene/CGoods.h"
#include "scene/SceneConfigMgr.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxTextEx.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

// Fixture shared by the cases below: it puts a level 12 player into drill scene 970 with the fight
// HUD freshly opened, and gives the helpers that press a button, read the toasts and pick out sent
// commands. A case sets player, scene or page state, runs frames with Tick, and then checks page
// fields, sent commands or drawn pixels. The HUD page outlives a case, so SetUp reopens it and
// TearDown resets it. What SetUp leaves behind, such as gold 100, VIP 1 and rage 0 of 100, is the
// baseline that the rows of the cases count on.
class FightHudTest : public CombatTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, because the lines below already work on m_scene,
        // m_main, m_pManager and m_pInterface.
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        ReadSceneConfig();
        m_scene->SetID(970);
        m_main->GetPlayerProperty().viplevel = 1;
        m_main->GetPlayerProperty().gold = 100;
        m_main->GetPlayerProperty().money = 5000;
        m_main->GetPlayerProperty().critters = 10;
        m_main->SetLevel(12);
        m_main->SetMaxNq(100);
        m_main->SetNq(0);
        m_main->SetSkillLevel(1, 1);
        m_main->SetSkillPos(0, 1);
        // The first argument is the slot, the second the skill: button 1 gets 101, button 2 gets
        // 102 and button 5 gets 100. Slot 3 stays unlearned on purpose of the learning, lock and
        // caption cases, which need skill 103 to be missing.
        m_main->StudySkillID(1, 101);
        m_main->StudySkillID(2, 102);
        m_main->StudySkillID(5, 100);
        m_pManager->m_eGameState = E_FIGHTLOOP;
        m_hud = m_pInterface->GetMainScenePage();
        // A fatal failure in SetUp makes gtest skip the body of the case, so no case runs with a
        // null page.
        ASSERT_NE(m_hud, nullptr);
        // Closing before ShowFightLoopPage makes the page open anew even if an earlier case left
        // it open; ending the popup matters because skill presses do nothing while one is up.
        m_hud->Close();
        m_pInterface->ShowFightLoopPage(false);
        vx::ui::Manager::GetInstance()->EndPopup();
        ASSERT_TRUE(m_hud->IsVisible());
        Tick(16);
        // Opening the page and running the first frame may send commands of their own. Forgetting
        // them here lets a case compare exact counts, such as one /95 command.
        ForgetSent();
    }

    void TearDown() override
    {
        // The finger goes up first, while the page and the player still exist. The talk state, the
        // page and the QTE are then put back, and the base class tears down last because these
        // steps use its objects.
        Release();
        m_pManager->setTalkState(0);
        m_hud->Reset();
        m_hud->Close();
        DisableQTESkill();
        CombatTest::TearDown();
    }

    // The centre of a skill button.
    void Centre(int nIndex, float* x, float* y)
    {
        // kButtonID turns a button index into its control id, for example 1 into 6000 and 3 into
        // 4000. The cases speak in indices, since kPressRadius, g_bInRect and m_bCoolFlash are
        // indexed the same way.
        const RECTF rc = hud::Rect(m_hud, CMainScenePage::kButtonID[nIndex]);
        *x = (rc.left + rc.right) * 0.5f;
        *y = (rc.top + rc.bottom) * 0.5f;
    }

    // A finger held at a design point, as the game layer records it for the frame.
    void Hold(float x, float y)
    {
        // The leading false marks the finger as down; Release passes true with the same id 77, and
        // the two ids must stay equal for the release to end this touch. The touch is only
        // recorded here, so a Tick has to follow before the HUD reacts.
        vx::input::tagTouchesPointInfo pt{false, 77, cc::CCPoint(x, y)};
        vx::input::Manager::GetInstance()->RefleshTouchPoint(&pt, 1);
    }
    void Release()
    {
        vx::input::tagTouchesPointInfo pt{true, 77, cc::CCPoint(0, 0)};
        vx::input::Manager::GetInstance()->RefleshTouchPoint(&pt, 1);
        // The game's frames pass: a touch no frame saw yet leaves after one.
        vx::input::Manager::GetInstance()->Update();
        vx::input::Manager::GetInstance()->Update();
    }

    // Copies the texts out of the prompt page's list, so a later frame that changes the list
    // cannot disturb the lines being checked.
    std::vector<std::string> Toasts()
    {
        std::vector<std::string> lines;
        for (const CPromptPage::PROMPT1& prompt : m_pInterface->GetPromptPage()->m_listPrompt) {
            lines.push_back(prompt.strText);
        }
        return lines;
    }
    // Looks for the language text as a part of a toast, cut at its first %. A text like "Needs %d
    // gold" is searched as "Needs ", so the number filled in does not matter; a text without % is
    // searched whole, since find then gives npos.
    bool Toasted(int nID)
    {
        const std::vector<std::string> lines = Toasts();
        std::string text = vx::language::GetStringByID(nID);
        text = text.substr(0, text.find('%'));
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& s) { return s.find(text) != std::string::npos; });
    }
    void ClearToasts() { m_pInterface->GetPromptPage()->m_listPrompt.clear(); }

    // The /95 potion commands sent since the last ForgetSent.
    std::vector<std::string> Potions() { return SentOf(247, 95); }

    CMainScenePage* m_hud = nullptr;
};

// ---- Stick touch ----

TEST_F(FightHudTest, MoveTouchIsTakenOnlyOnTheFreeScreen)
{
    // The rows sit close to the limits of the area. On the 960 x 640 design screen the right
    // quarter starts at x = 720, so 721 is just outside; five sixths of the height is 533.3, so
    // 528 is inside and 538 outside.
    struct Row {
        const char* name;
        float x, y;
        int talk;
        bool move;
    };
    const Row rows[] = {
        {"free ground", 200.0f, 300.0f, 0, true},
        {"just below five sixths", 200.0f, 528.0f, 0, true},
        {"right quarter", 721.0f, 300.0f, 0, false},
        {"beyond five sixths", 200.0f, 538.0f, 0, false},
        {"on the potion", 632.0f, 162.0f, 0, false},
        {"during a talk", 200.0f, 300.0f, 1, false},
    };
    // The potion row needs the button on the screen, so the variable is set and a frame run before
    // the first finger goes down.
    m_main->SaveVarInt("function_addhp_addmp", 1);
    Tick(16);
    for (const Row& r : rows) {
        m_pManager->setTalkState(r.talk);
        FingerDown(3, r.x, r.y);
        Tick(16);
        // m_nMoveTouchID is -1 while no finger steers. After the finger goes up it must be -1 in
        // the refused rows too, so that no row starts with a touch left by the one before.
        EXPECT_EQ(r.move, m_hud->m_nMoveTouchID != -1) << r.name;
        FingerUp(3, r.x, r.y);
        Tick(16);
        EXPECT_EQ(-1, m_hud->m_nMoveTouchID) << r.name;
    }
    m_pManager->setTalkState(0);

    // The stick side answers 1 on its own.
    const float h = static_cast<float>(vx::graphics::GetDesignHeight());
    // Both points lie outside the steering area, at x 721 and at height 535 of 533.3, yet
    // TouchBegan must still return true: its answer and the choice of the move touch are separate
    // matters. A cocos2d touch counts y from the top, hence h - p.y.
    for (const cc::CCPoint& p : {cc::CCPoint(721.0f, 300.0f), cc::CCPoint(200.0f, 535.0f)}) {
        cc::CCTouch touch;
        touch.setTouchInfo(9, p.x, h - p.y);
        EXPECT_TRUE(m_hud->TouchBegan(&touch, nullptr)) << p.x << "," << p.y;
        m_hud->TouchEnded(&touch, nullptr);
    }
}

// Drives TouchBegan and TouchEnded directly, without frames between them, so that a change of the
// four walking flags can come from nothing but these two calls.
TEST_F(FightHudTest, EndingTheMoveTouchClearsTheFourFlagsAndNoOtherTouchDoes)
{
    auto set = [&](bool b) { m_main->m_bKeyLeft = m_main->m_bKeyRight = m_main->m_bKeyUp = m_main->m_bKeyDown = b; };
    auto any = [&] { return m_main->m_bKeyLeft || m_main->m_bKeyRight || m_main->m_bKeyUp || m_main->m_bKeyDown; };
    // Another touch: on the skill side.
    const float h = static_cast<float>(vx::graphics::GetDesignHeight());
    cc::CCTouch other;
    other.setTouchInfo(4, 800.0f, h - 400.0f);
    // The flags are set after the touch begins, so the check that follows tests the end of the
    // touch alone. At x = 800 the finger is right of 720 and does not become the move touch.
    m_hud->TouchBegan(&other, nullptr);
    set(true);
    m_hud->TouchEnded(&other, nullptr);
    EXPECT_TRUE(m_main->m_bKeyLeft && m_main->m_bKeyRight && m_main->m_bKeyUp && m_main->m_bKeyDown);
    // The move touch, with the player already stopped and with it walking.
    for (bool walking : {false, true}) {
        // With walking false the flags are already clear when the finger leaves; the end must
        // still drop the touch id to -1 and must not set a flag.
        cc::CCTouch move;
        move.setTouchInfo(5, 150.0f, h - 250.0f);
        m_hud->TouchBegan(&move, nullptr);
        ASSERT_EQ(5, m_hud->m_nMoveTouchID);
        set(walking);
        m_hud->TouchEnded(&move, nullptr);
        EXPECT_FALSE(any()) << walking;
        EXPECT_EQ(-1, m_hud->m_nMoveTouchID);
    }
}

// ---- Potion ----

TEST_F(FightHudTest, PotionRulesInOrder)
{
    // A bought recovery runs through the player's Lua script, so the script has to be loaded
    // before the first row that buys.
    m_main->StartScript("public_lua/publicfunction.lua", true);
    // Most rows change one thing against "enough gold", so a failing row points to one rule. Gold
    // is 100 from SetUp: price 200 is refused with toast 10506, price 10 is bought. A toast of 0
    // means that no toast may appear. In the last row a yaoping is held, but price 0 still buys
    // and leaves the item alone.
    struct Row {
        const char* name;
        int talk;
        E_GAMESTATE state;
        bool locked;
        int hp;
        int used;
        int price;
        bool item;
        int toast;
        bool item_used;
        bool bought;
    };
    const Row rows[] = {
        {"during a talk", 1, E_FIGHTLOOP, false, 500, 0, 10, false, 0, false, false},
        {"in the arena state", 0, E_JINGJICHANG, false, 500, 0, 10, false, 0, false, false},
        {"locked", 0, E_FIGHTLOOP, true, 500, 0, 10, false, 0, false, false},
        {"HP full", 0, E_FIGHTLOOP, false, 1000, 0, 10, false, 10528, false, false},
        {"recoveries used", 0, E_FIGHTLOOP, false, 500, 4, 10, false, 180518, false, false},
        {"yaoping held", 0, E_FIGHTLOOP, false, 500, 0, 10, true, 0, true, false},
        {"no gold", 0, E_FIGHTLOOP, false, 500, 0, 200, false, 10506, false, false},
        {"enough gold", 0, E_FIGHTLOOP, false, 500, 0, 10, false, 0, false, true},
        {"price 0 with yaoping", 0, E_FIGHTLOOP, false, 500, 0, 0, true, 0, false, true},
    };
    m_main->SaveVarInt("function_addhp_addmp", 1);
    Tick(16);
    for (const Row& r : rows) {
        ClearToasts();
        ForgetSent();
        // The count goes up by one for a recovery or a used item, and the check below expects
        // exactly 0 or 1, so it has to start from 0 in each row.
        m_scene->m_nRecoverCount = 0;
        m_pManager->setTalkState(r.talk);
        m_pManager->m_eGameState = r.state;
        // The lock is written in both directions for each row, since a heal can lock the potion
        // for twelve seconds and the next row must not inherit that.
        m_hud->m_bAddHPEnable = !r.locked;
        m_main->SetHP(static_cast<uint32_t>(r.hp));
        m_main->SaveVarInt("DW_COPYROMM_RECOVER_NUM", r.used);
        m_main->SaveVarInt("COPYROMM_MONEY_RECOVER", r.price);
        CGoods* pItem = nullptr;
        if (r.item) {
            // The item goes into the bag for this row and is taken out again after the checks.
            // Left there, it would be used in the following "no gold" row, which would then never
            // reach the price check.
            pItem = new CGoods();
            ASSERT_TRUE(pItem->json_decode(R"({"origname":"yaoping","uuid":"potion-uuid-1","propertyarray":[]})"));
            ASSERT_GE(m_main->AddGoods(pItem, false), 0);
        }
        m_hud->TouchAddHPBt();
        // For a row without a toast both sides are false and this line passes by itself; the check
        // that the list is empty then does the work.
        EXPECT_EQ(r.toast != 0, r.toast != 0 && Toasted(r.toast)) << r.name;
        if (r.toast == 0) {
            EXPECT_TRUE(Toasts().empty()) << r.name;
        }
        // A bought recovery runs the sample s_recover: its heal of 200 goes out as /95.
        EXPECT_EQ(r.bought ? 1u : 0u, Potions().size()) << r.name;
        // A used item is recognised by its uuid anywhere in a sent command, so the check does not
        // depend on the layout of that command.
        bool bUseSent = false;
        for (const std::string& c : Sent()) {
            bUseSent = bUseSent || c.find("potion-uuid-1") != std::string::npos;
        }
        EXPECT_EQ(r.item_used, bUseSent) << r.name;
        EXPECT_EQ(r.bought || r.item_used ? 1 : 0, m_scene->m_nRecoverCount) << r.name;
        if (pItem) {
            m_main->DelGoodsInBags(pItem);
        }
    }
    m_pManager->setTalkState(0);
    m_pManager->m_eGameState = E_FIGHTLOOP;
    m_hud->m_bAddHPEnable = true;
}

// Checks the two commands of one heal byte by byte, then the lock on the game clock. Times are set
// relative to t0, so the case does not depend on where the pinned clock stands.
TEST_F(FightHudTest, HealReportSendsBothCommandsAndLocksThePotionTwelveSeconds)
{
    m_main->SaveVarInt("function_addhp_addmp", 1);
    const uint32_t t0 = vx::time::GetCurTime();
    m_hud->SetRenderAddHp(50, 0);
    const std::vector<std::string> potion = Potions();
    ASSERT_EQ(1u, potion.size());
    // The 46 bytes are a 10-byte header and nine 32-bit values at offsets 10 to 42. The loop
    // covers the six zero values at 14 to 34. The heal stands at 38 with its sign turned: 50 goes
    // out as -50, read back unsigned as 4294967246.
    EXPECT_EQ(46u, potion[0].size());
    EXPECT_EQ(1u, LE32(potion[0], 10));
    for (size_t off = 14; off < 38; off += 4) EXPECT_EQ(0u, LE32(potion[0], off)) << off;
    EXPECT_EQ(static_cast<uint32_t>(-50), LE32(potion[0], 38));
    EXPECT_EQ(0u, LE32(potion[0], 42));
    const std::vector<std::string> relay = SentOf(35);
    ASSERT_EQ(1u, relay.size());
    EXPECT_EQ(42u, relay[0].size());
    // Dropping the 10-byte header leaves 32 bytes of inner message. It carries the same type and
    // id pair twice, at 6 and 10 and again at 14 and 18, so the player is named on both sides of
    // the heal. Here the amount is a plain positive 50, unlike in the /95 command.
    const std::string inner = relay[0].substr(10);
    EXPECT_EQ(1, inner[0]);
    EXPECT_EQ(53, static_cast<uint8_t>(inner[1]));
    EXPECT_EQ(static_cast<uint32_t>(TYPE_PLAYER), LE32(inner, 6));
    EXPECT_EQ(4242u, LE32(inner, 10));
    EXPECT_EQ(static_cast<uint32_t>(TYPE_PLAYER), LE32(inner, 14));
    EXPECT_EQ(4242u, LE32(inner, 18));
    EXPECT_EQ(15u, LE32(inner, 22));
    EXPECT_EQ(50u, LE32(inner, 26));
    EXPECT_TRUE(m_hud->m_bShowAddHP);
    EXPECT_EQ(50, m_hud->m_nAddHPNum);
    EXPECT_FALSE(m_hud->m_bAddHPEnable);
    EXPECT_EQ(t0 + 12000, m_hud->m_dwAddHPLockEnd);
    // Unlocked by the frame once the game clock reaches the end.
    vx::time::SetCurTime(t0 + 11990);
    Tick(0);
    EXPECT_FALSE(m_hud->m_bAddHPEnable);
    vx::time::SetCurTime(t0 + 12000);
    Tick(0);
    EXPECT_TRUE(m_hud->m_bAddHPEnable);

    // HP 0 sends both and leaves the potion alone.
    ForgetSent();
    m_hud->SetRenderAddHp(0, 30);
    EXPECT_EQ(1u, Potions().size());
    EXPECT_EQ(1u, SentOf(35).size());
    EXPECT_TRUE(m_hud->m_bAddHPEnable);
}

// ---- Auto-fight and QTE ----

TEST_F(FightHudTest, AutoFightToggleNeedsItsScenesAndVipLevel)
{
    // Scene and VIP level are both needed, and each refusing row breaks one of them: 970 has the
    // right scene with VIP 0, 2001 has VIP 5 in the wrong scene. Toast 180545 goes with switching
    // on, 40708 with a refusal.
    struct Row {
        const char* name;
        int scene;
        uint32_t vip;
        bool on;
    };
    const Row rows[] = {
        {"drill 970 at VIP 1", 970, 1, true},
        {"drill 970 at VIP 0", 970, 0, false},
        {"dungeon 2001", 2001, 5, false},
    };
    for (const Row& r : rows) {
        ClearToasts();
        m_scene->SetID(static_cast<uint32_t>(r.scene));
        m_main->GetPlayerProperty().viplevel = r.vip;
        // The button is a toggle, so both the page's flag and the player's own auto-fight have to
        // be off before the tap; otherwise a tap after a successful row would switch it off.
        m_hud->m_bAutoFight = false;
        m_main->StopAAI();
        // The button is forced visible because the tap must reach it even in a scene that hides
        // it; the rule under test is the one behind the tap.
        m_hud->GetControl(8009)->ShowWindow(true);
        TapPage(14, 8009);
        EXPECT_EQ(r.on, m_hud->m_bAutoFight) << r.name;
        EXPECT_EQ(r.on, m_main->InAAI()) << r.name;
        EXPECT_EQ(r.on, Toasted(180545)) << r.name;
        EXPECT_EQ(!r.on, Toasted(40708)) << r.name;
    }
    // Opening in a scene outside the list hides the toggle.
    m_hud->Close();
    m_hud->Open();
    EXPECT_FALSE(m_hud->GetControl(8009)->IsVisible());
    m_main->StopAAI();
}

// The potion button and the auto-fight toggle show their pictures (image set 1
// icon 32, set 2 icon 21) where the drill scene shows them.
TEST_F(FightHudTest, PotionAndAutoFightButtonsAreDrawn)
{
    m_main->SaveVarInt("function_addhp_addmp", 1);
    m_hud->Close();
    m_hud->Open();
    ASSERT_TRUE(m_hud->GetControl(8009)->IsVisible()) << "drill 970 at VIP 1";
    Tick(16);
    struct Row {
        unsigned int control;
        Rgba colour;
    };
    for (const Row& r : {Row{8005u, Rgba{0xb0, 0x28, 0x3c, 255}}, Row{8009u, Rgba{0x2a, 0x7a, 0x4a, 255}}}) {
        const RECTF rc = hud::Rect(m_hud, r.control);
        // Reads a patch of 10 x 10 design units near a corner of the button and compares its
        // middle pixel, allowing 24 of difference per colour. The emptiness check has to stand
        // before px.size() / 2 is used as an index.
        const std::vector<Rgba> px = ReadDesignRect(rc.left + 4.0f, rc.top + 4.0f, rc.left + 14.0f, rc.top + 14.0f);
        ASSERT_FALSE(px.empty());
        EXPECT_TRUE(GLTestContext::colorIsNear(px[px.size() / 2], r.colour, 24))
            << "control " << r.control << ": " << px[px.size() / 2];
    }
}

// Runs the button once with a target armed and once without. In both passes the tap must disarm
// the QTE and hide the button, but skill 11 may start only with the target.
TEST_F(FightHudTest, QteButtonUsesTheOccupationsSkillOnTheTargetAndDisarms)
{
    CMonster* pTarget = AddMonster(901, 6.0f);
    for (bool withTarget : {true, false}) {
        m_main->StopSkill();
        if (withTarget) {
            EnableQTESkill(pTarget->GetType(), pTarget->GetID());
        } else {
            DisableQTESkill();
        }
        // EnableQTE shows the button whether or not a target is armed, which lets the second pass
        // tap it with nothing to strike.
        m_hud->EnableQTE();
        ASSERT_TRUE(m_hud->GetControl(8006)->IsVisible());
        TapPage(14, 8006);
        EXPECT_FALSE(IsQTEIsEnable()) << withTarget;
        EXPECT_FALSE(m_hud->GetControl(8006)->IsVisible()) << withTarget;
        CSkill* pSkill = m_main->GetCurSkill();
        if (withTarget) {
            ASSERT_NE(pSkill, nullptr);
            EXPECT_EQ(11, pSkill->GetSkillID());
            EXPECT_EQ(pTarget, pSkill->GetLockDestShape());
        } else {
            // The first pass may leave its finished skill 11 as the current one, so a finished
            // skill is accepted here beside no skill and another skill.
            EXPECT_TRUE(pSkill == nullptr || pSkill->GetSkillID() != 11 || pSkill->IsFinish());
        }
    }
}

// ---- Skill buttons ----

TEST_F(FightHudTest, PressNeedsTheTouchStrictlyInsideTheRadius)
{
    m_hud->m_bAutoFight = true;  // pressed views only
    struct Row {
        int index;
        float inset;
        bool pressed;
    };
    // Inset 0 puts the finger exactly on the radius, which does not count as a press; inset 1 puts
    // it one unit inside. For button 0 that is 90 against 89 from the centre, for button 1 it is
    // 60 against 59.
    const Row rows[] = {{0, 0.0f, false}, {0, 1.0f, true}, {1, 0.0f, false}, {1, 1.0f, true}};
    for (const Row& r : rows) {
        float x, y;
        Centre(r.index, &x, &y);
        // Straight down from the centre, where no other button is near.
        Hold(x, y - (CMainScenePage::kPressRadius[r.index] - r.inset));
        Tick(16);
        EXPECT_EQ(r.pressed, g_bInRect[r.index]) << r.index << " inset " << r.inset;
        Release();
        Tick(16);
    }
    EXPECT_EQ(90.0f, CMainScenePage::kPressRadius[0]);
    EXPECT_EQ(60.0f, CMainScenePage::kPressRadius[1]);
}

// The HUD's own check and the free function IsMainPlayerCanUseSkill must give the same answer in
// each row; a rule changed in one of them has to be changed in the other.
TEST_F(FightHudTest, UsabilityFollowsHpCooldownAndCosts)
{
    // Skill 101 (consume type 3, level 1): 10 MP.
    struct Row {
        const char* name;
        uint32_t hp;
        uint32_t mp;
        bool cooling;
        int usable;
    };
    const Row rows[] = {
        {"ready", 1000, 200, false, 1},
        {"dead", 0, 200, false, 0},
        {"MP below the cost", 1000, 9, false, 0},
        {"MP at the cost", 1000, 10, false, 1},
        {"cooling", 1000, 200, true, 0},
    };
    for (const Row& r : rows) {
        m_main->ResetSkillCoolDownTime();
        m_main->SetHP(r.hp);
        m_main->SetMP(r.mp);
        // StopSkill ends the strike but leaves the cooldown running. The 200 MP cover the cost of
        // 10 many times over, so the refusal can come from nothing but the cooldown.
        if (r.cooling) {
            ASSERT_TRUE(m_main->UseSkill(101));
            m_main->StopSkill();
        }
        EXPECT_EQ(r.usable, m_hud->IsCanUseThisSkill(101)) << r.name;
        EXPECT_EQ(r.usable, IsMainPlayerCanUseSkill(101)) << r.name;
    }
    m_main->ResetSkillCoolDownTime();
    m_main->SetHP(1000);
    // A missing slot-map entry reads as skill 0 and is not added.
    m_hud->m_mapSlotSkill.erase(4);
    // The count afterwards matters because a lookup with operator[] would quietly add the missing
    // key with value 0.
    EXPECT_EQ(0, m_hud->SlotSkill(4));
    EXPECT_EQ(0u, m_hud->m_mapSlotSkill.count(4));
}

// Holds a finger on button 1, which carries skill 101, in three situations. Auto-fight and an open
// popup must each be enough to keep the press from casting.
TEST_F(FightHudTest, PressUsesTheSkillUnlessAutoFightOrAPopup)
{
    struct Row {
        const char* name;
        bool autoFight;
        bool popup;
        bool used;
    };
    const Row rows[] = {
        {"plain", false, false, true},
        {"auto-fight", true, false, false},
        {"popup", false, true, false},
    };
    for (const Row& r : rows) {
        m_main->StopSkill();
        m_main->ResetSkillCoolDownTime();
        m_main->SetMP(200);
        m_hud->m_bAutoFight = r.autoFight;
        // The prompt page merely stands in as a dialog to put on top. BeginPopup must be matched
        // by EndPopup before the next row, or that row would be blocked as well.
        vx::ui::Dialog* pPopup = m_pInterface->GetPromptPage();
        if (r.popup) {
            vx::ui::Manager::GetInstance()->BeginPopup(pPopup);
        }
        float x, y;
        Centre(1, &x, &y);
        // The start time is compared with the clock before the press, so a 101 left over from an
        // earlier row does not pass for a new cast.
        const uint32_t before = vx::time::GetCurTime();
        Hold(x, y);
        Tick(16);
        Release();
        CSkill* pSkill = m_main->GetCurSkill();
        EXPECT_EQ(r.used, pSkill != nullptr && pSkill->GetSkillID() == 101 && pSkill->GetSkillStartTime() > before)
            << r.name;
        if (r.popup) {
            vx::ui::Manager::GetInstance()->EndPopup();
        }
        Tick(16);
    }
    m_hud->m_bAutoFight = false;
}

// The sample role's buttons: each of the four skill buttons uses a skill the
// role owns, enough MP given (controls 6000, 5000, 4000 unlocks at 20, 4001).
TEST_F(FightHudTest, TheSampleRolesSkillButtonsStrike)
{
    ASSERT_EQ(DecodeSampleRole(*m_main), 1);
    // Decoding the role brings its own level, so level 12 is set afterwards. Button 3 opens at 20
    // and is therefore missing from the rows.
    m_main->SetLevel(12);
    struct Row {
        int index;
        unsigned int control;
    };
    for (const Row& r : {Row{1, 6000u}, Row{2, 5000u}, Row{4, 4001u}}) {
        m_main->StopSkill();
        m_main->ResetSkillCoolDownTime();
        m_main->SetHP(1000);
        m_main->SetMP(200);
        Tick(16);
        // The skill is asked from the decoded role, not written down here, so the case follows the
        // sample if its skills change.
        const int nSkill = m_main->GetSkillID(r.index);
        EXPECT_GT(nSkill, 0) << "button " << r.control << " has a skill";
        float x, y;
        Centre(r.index, &x, &y);
        const uint32_t before = vx::time::GetCurTime();
        Hold(x, y);
        Tick(16);
        Release();
        CSkill* pSkill = m_main->GetCurSkill();
        EXPECT_TRUE(pSkill != nullptr && static_cast<int>(pSkill->GetSkillID()) == nSkill &&
                    pSkill->GetSkillStartTime() > before)
            << "button " << r.control << ", skill " << nSkill << ", current "
            << (pSkill ? static_cast<int>(pSkill->GetSkillID()) : -1);
        Tick(16);
    }
}

// While skill 105 is out, a press on button 1 must not start 101. The current skill has to remain
// the very same object, and its script must have counted one recall.
TEST_F(FightHudTest, AttackTypeSixIsRecalledInsteadOfANewSkill)
{
    m_main->StudySkillID(3, 105);
    m_main->SetMP(200);
    ASSERT_TRUE(m_main->UseSkill(105));
    CSkill* pAxe = m_main->GetCurSkill();
    ASSERT_NE(pAxe, nullptr);
    ASSERT_NE(pAxe->GetLuaScript(), nullptr);
    float x, y;
    Centre(1, &x, &y);
    Hold(x, y);
    Tick(16);
    Release();
    EXPECT_EQ(pAxe, m_main->GetCurSkill());
    // The script copies its counter into a global, which is then read over the Lua stack.
    // lua_getglobal pushes one value, so the pop is needed to leave the script's stack as it was.
    pAxe->GetLuaScript()->ExecuteString("__n = recalls");
    lua_State* L = pAxe->GetLuaScript()->GetLuaState();
    lua_getglobal(L, "__n");
    EXPECT_EQ(1, static_cast<int>(lua_tonumber(L, -1)));
    lua_pop(L, 1);
}

// Tests the digits through the static CoolDownText, then follows a real 8 s cooldown to the frame
// that arms the flash.
TEST_F(FightHudTest, CooldownDigitsAndTheEndFlash)
{
    SketchedFrames sketched;  // no pixel of it is read
    struct Row {
        uint32_t left;
        const char* shown;
    };
    // Digits of the whole seconds left, "0" below one, "9999" from five digits.
    const Row rows[] = {{1500, "1"}, {999, "0"}, {12000, "12"}, {99999000, "9999"}};
    for (const Row& r : rows) {
        EXPECT_EQ(std::string(r.shown), CMainScenePage::CoolDownText(r.left)) << r.left;
    }
    // A real cooldown: skill 102 (8 s) after use arms the flash in its last 100 ms.
    m_main->SetMP(200);
    ASSERT_TRUE(m_main->UseSkill(102));
    m_main->StopSkill();
    CSkill* pSkill = m_main->GetSkillFromCache(102);
    ASSERT_NE(pSkill, nullptr);
    Tick(16);
    EXPECT_GT(pSkill->GetSkillLastCoolTime(), 7000u);
    EXPECT_FALSE(m_hud->m_bCoolFlash[2]);
    // The loop stops at 116 because that is 100 plus one 16 ms frame. The value before was above
    // 116, so it stops with more than 100 left, and the next frame lands between 84 and 100. 600
    // frames are 9.6 s, enough for the 8 s.
    for (int i = 0; i < 600 && pSkill->GetSkillLastCoolTime() > 116; ++i) {
        Tick(16);
        m_main->AI(nullptr, nullptr);
        EXPECT_FALSE(m_hud->m_bCoolFlash[2]) << "armed with " << pSkill->GetSkillLastCoolTime() << " ms left";
    }
    // The next frame is drawn with at most 100 ms left, before the end: it arms the flash.
    Tick(16);
    ASSERT_LE(pSkill->GetSkillLastCoolTime(), 100u);
    ASSERT_GT(pSkill->GetSkillLastCoolTime(), 0u);
    Tick(16);
    EXPECT_TRUE(m_hud->m_bCoolFlash[2]);
}

// A press on a skill not yet learned asks the server for it; the client does not learn it by
// itself. The case goes through the refusals, the request, and the first presses once the skill is
// there.
TEST_F(FightHudTest, LearningFromTheHud)
{
    m_main->StartScript("public_lua/publicfunction.lua", true);
    m_main->SaveVarInt("mainbar_hicon_7", 0);
    // Skill 103 unlocks at 20 in slot 3.
    ASSERT_EQ(103, m_hud->SlotSkill(3));
    struct Row {
        const char* name;
        int level;
        uint32_t money;
        uint32_t critters;
        int toast;
        bool learned;
    };
    // After the level row, one resource falls short at a time: money 999 with enough critters,
    // then critters 4 with enough money. Below the level the press stays silent, without toast or
    // command.
    const Row rows[] = {
        {"below the level", 12, 5000, 10, 0, false},
        {"no money", 20, 999, 10, 10452, false},
        {"no critters", 20, 5000, 4, 10453, false},
        {"learned", 20, 5000, 10, 40649, true},
    };
    for (const Row& r : rows) {
        ClearToasts();
        ForgetSent();
        m_main->SetLevel(r.level);
        m_main->GetPlayerProperty().money = r.money;
        m_main->GetPlayerProperty().critters = r.critters;
        float x, y;
        Centre(3, &x, &y);
        Hold(x, y);
        Tick(16);
        Release();
        Tick(16);
        if (r.toast) {
            EXPECT_TRUE(Toasted(r.toast)) << r.name;
        } else {
            EXPECT_TRUE(Toasts().empty()) << r.name;
        }
        bool bAsked = false;
        for (const std::string& c : Sent()) bAsked = bAsked || c.find("s_addskill") != std::string::npos;
        EXPECT_EQ(r.learned, bAsked) << r.name;
    }
    EXPECT_EQ(3, m_hud->m_nRememberedSkillButton);
    // The server's answer puts it in its slot: the first press is dropped.
    m_main->StudySkillID(3, 103);
    m_main->SetMP(200);
    float x, y;
    Centre(3, &x, &y);
    Hold(x, y);
    Tick(16);
    CSkill* pSkill = m_main->GetCurSkill();
    EXPECT_TRUE(pSkill == nullptr || pSkill->GetSkillID() != 103);
    Tick(16);
    Release();
    pSkill = m_main->GetCurSkill();
    ASSERT_NE(pSkill, nullptr);
    EXPECT_EQ(103, pSkill->GetSkillID());
}

// A skill not yet open (slot 3's skill unlocks at level 20) shows its grey
// icon with the lock at the lock's own size in the middle: the icon's name
// above it stays readable, and the lock's slate reaches neither the name's
// rows nor the button's sides.
TEST_F(FightHudTest, ALockedSkillsLockLeavesItsNameReadable)
{
    m_main->SetLevel(12);
    Tick(16);
    const RECTF rc = hud::Rect(m_hud, CMainScenePage::kButtonID[3]);
    // The rectangle may hold its lower edge in top, as y grows upwards; taking min and max makes
    // lo and hi right either way.
    const float lo = std::min(rc.top, rc.bottom), hi = std::max(rc.top, rc.bottom);
    const float cx = (rc.left + rc.right) * 0.5f, cy = (lo + hi) * 0.5f, h = hi - lo;
    const Rgba kSlate{0x24, 0x28, 0x3c, 255};
    // Counts the pixels of an area that are within 10 of the lock's colour. The same count is used
    // to prove the lock present in the middle and absent beside it and above it.
    auto slate = [&](float l, float b, float r, float t) {
        int n = 0;
        for (const Rgba& p : ReadDesignRect(l, b, r, t)) n += GLTestContext::colorIsNear(p, kSlate, 10) ? 1 : 0;
        return n;
    };
    EXPECT_GT(slate(cx - 12.0f, cy - 14.0f, cx + 12.0f, cy + 14.0f), 20) << "the lock in the middle";
    EXPECT_EQ(0, slate(rc.left + 2.0f, cy - 6.0f, cx - 20.0f, cy + 6.0f)) << "the lock beside the middle";
    EXPECT_EQ(0, slate(cx - 30.0f, hi - 0.3f * h, cx + 30.0f, hi - 2.0f)) << "the lock over the name's rows";
    // The name: white strokes in the top rows (y grows upwards), across the middle.
    const LightStrokes name = ReadLightStrokes(cx - 34.0f, hi - 0.32f * h, cx + 34.0f, hi - 2.0f);
    EXPECT_GT(name.count, 30) << "the icon's name";
    EXPECT_NEAR(0.5f, name.cx, 0.15f);
}

// The glyphs of two characters as the frame draws them (outline copies left out).
class CaptionGlyphs : public vx::ui::DrawProbe {
public:
    // The probe installs itself in the global pointer and the destructor clears it, so the
    // object's lifetime is the recording time. Two probes alive at once would displace each other.
    CaptionGlyphs(unsigned int a, unsigned int b) : m_a(a), m_b(b) { vx::ui::g_pDrawProbe = this; }
    ~CaptionGlyphs() override { vx::ui::g_pDrawProbe = nullptr; }
    void DialogBegin(vx::ui::Dialog*) override {}
    void DialogEnd(vx::ui::Dialog*) override {}
    void ControlBegin(vx::ui::Control*) override {}
    void ControlEnd(vx::ui::Control*) override {}
    void Button(vx::ui::Control*, const RECTF&, bool, bool) override {}
    bool Glyph(unsigned int code, float x, float y, float w, float h, uint32_t, bool bOutline) override
    {
        // RECTF is filled in the order left, right, top, bottom. With y growing upwards, top
        // receives the lower edge and bottom the upper one, which the caption case relies on.
        if (!bOutline && (code == m_a || code == m_b)) quads.push_back(RECTF{x, x + w, y, y + h});
        return true;
    }
    void Icon(unsigned int, unsigned int, float, float, float, float, bool) override {}
    void MissingImageSet(unsigned int) override {}
    // The quads pile up over as many frames as the probe lives, so exactly one frame must be drawn
    // if glyphs are to be counted.
    std::vector<RECTF> quads;

private:
    unsigned int m_a, m_b;
};

// A skill open to learn (slot 3's skill at level 20, not yet learned) shows its
// grey icon with 学习 over the middle: the text is centred on the button, below
// the icon's name in its top rows, so that the two do not draw over each other.
TEST_F(FightHudTest, ALearnableSkillsCaptionLeavesItsNameReadable)
{
    m_main->SetLevel(20);
    ASSERT_EQ(103, m_hud->SlotSkill(3));
    ASSERT_FALSE(m_main->CheckSkill(103));
    // This frame runs before the probe exists, so the new level has reached the page by the time
    // glyphs are recorded.
    Tick(16);
    CaptionGlyphs glyphs(0x5B66, 0x4E60);  // 学习
    Tick(16);
    const RECTF rc = hud::Rect(m_hud, CMainScenePage::kButtonID[3]);
    const float lo = std::min(rc.top, rc.bottom), hi = std::max(rc.top, rc.bottom);
    const float cy = (lo + hi) * 0.5f, h = hi - lo;
    // The caption's glyphs: those across the button's middle (x).
    float fLow = 1e9f, fHigh = -1e9f;
    int n = 0;
    for (const RECTF& q : glyphs.quads) {
        const float x = (q.left + q.right) * 0.5f;
        if (x > rc.left && x < rc.right) {
            fLow = std::min(fLow, q.top);
            fHigh = std::max(fHigh, q.bottom);
            ++n;
        }
    }
    // Two glyphs are the two characters of a caption drawn once. This also has to hold before fLow
    // and fHigh are used, since without a glyph they keep their start values of 1e9 and -1e9.
    ASSERT_EQ(n, 2) << "the caption is drawn once on the button";
    EXPECT_NEAR(cy, (fLow + fHigh) * 0.5f, 0.1f * h) << "centred on the button";
    // The name stands in the icon's top 30 of 85 rows (y grows upwards).
    EXPECT_LT(fHigh, hi - 0.3f * h) << "clear of the name's rows";
    EXPECT_GT(fLow, lo) << "inside the button";
}

TEST_F(FightHudTest, TheNewSkillBubbleCoversNoFightButton)
{
    // Skill 103 of button 3 opens at 20: at 20, without it, the arrow points at
    // button 3 (control 4000) with text 40648 in its bubble.
    m_main->SaveVarInt("function_addhp_addmp", 1);
    m_main->SaveVarInt("mainbar_hicon_7", 1);
    m_main->SetLevel(20);
    // The page is reopened after the level and the variables are set, so that opening sees the
    // skill as newly available; the arrow is checked two frames later.
    m_hud->Close();
    m_hud->Open();
    Tick(16);
    Tick(16);
    ASSERT_TRUE(m_pManager->m_bShowArrow);
    ASSERT_EQ(m_pManager->m_strArrowText, vx::language::GetStringByID(40648));
    // The bubble's text is drawn in 0xFF00CCFF, a colour no button carries.
    auto cyan = [](const RECTF& rc) {
        int n = 0;
        const float lo = std::min(rc.top, rc.bottom), hi = std::max(rc.top, rc.bottom);
        for (const Rgba& p : ReadDesignRect(rc.left, lo, rc.right, hi)) {
            // 0xFF00CCFF is red 0, green 204, blue 255. The limits 70, 160 and 210 leave room for
            // letter edges blended with what lies behind them.
            n += p.r < 70 && p.g > 160 && p.b > 210 ? 1 : 0;
        }
        return n;
    };
    // Without this count over the whole screen, the zeros below would also come out if the bubble
    // were not drawn at all.
    EXPECT_GT(cyan(RECTF{0.0f, 960.0f, 0.0f, 640.0f}), 40) << "the bubble's text is drawn";
    for (unsigned int id : {3000u, 6000u, 5000u, 4000u, 4001u, 8005u, 8009u}) {
        const vx::ui::Control* pControl = m_hud->GetControl(id);
        if (pControl && pControl->IsVisible()) {
            EXPECT_EQ(0, cyan(hud::Rect(m_hud, id))) << "the bubble over control " << id;
        }
    }
}

// Measures where a drop's name appears on the screen, then places the drop so that its name would
// land on a button. The name must move aside and still be seen whole.
TEST_F(FightHudTest, ADropsNameStandsClearOfTheFightButtons)
{
    m_main->SaveVarInt("function_addhp_addmp", 1);
    CGoods* pDrop = nullptr;
    // The name is drawn in 0xFFE69D00, a colour of no button: its pixels that
    // the frame without the drop does not have, their number and their centre.
    struct Seen {
        int count = 0;
        float x = 0.0f, y = 0.0f;
    };
    std::vector<Rgba> base;
    // 0xFFE69D00 is red 230, green 157, blue 0, which lies inside these limits. Pixels already
    // orange in the frame without the drop are taken out by seen.
    auto orange = [](const Rgba& p) { return p.r > 200 && p.g > 130 && p.g < 180 && p.b < 60; };
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    DesignToWindowPixel(0.0f, 0.0f, &x0, &y0);
    DesignToWindowPixel(960.0f, 640.0f, &x1, &y1);
    // The reading leaves out a pixel at each side, hence the minus 2. The remainder check on
    // base.size() further down confirms this width, on which the row and column arithmetic rests.
    const int w = std::abs(x1 - x0) - 2;
    auto seen = [&]() {
        Seen out;
        const std::vector<Rgba> px = ReadDesignRect(0.0f, 0.0f, 960.0f, 640.0f);
        const int h = static_cast<int>(px.size()) / w;
        for (int i = 0; i < static_cast<int>(px.size()); ++i) {
            const bool bBase = i < static_cast<int>(base.size()) && orange(base[static_cast<size_t>(i)]);
            if (orange(px[static_cast<size_t>(i)]) && !bBase) {
                ++out.count;
                out.x += static_cast<float>(i % w);
                out.y += static_cast<float>(i / w);
            }
        }
        if (out.count > 0) {
            // Turns the mean pixel back into design units: the area read starts at 1 and is 958 by
            // 638 units large. If w is 958, a mean column of 479 gives x = 480, the middle of the
            // screen.
            out.x = 1.0f + out.x / static_cast<float>(out.count) * 958.0f / static_cast<float>(w);
            out.y = 1.0f + out.y / static_cast<float>(out.count) * 638.0f / static_cast<float>(h);
        }
        return out;
    };
    auto put = [&](float x, float y) {
        pDrop->SetPosXYZ(x, y, 0.0f);
        Tick(16);
        return seen();
    };
    // Where the name stands for two places of the drop, clear of the buttons.
    Tick(16);
    // Until this line base is empty and seen would count each orange pixel; it must be taken
    // before the drop is created.
    base = ReadDesignRect(0.0f, 0.0f, 960.0f, 640.0f);
    ASSERT_EQ(0u, base.size() % static_cast<size_t>(w)) << "rows of " << w << " pixels";
    pDrop = m_scene->CreateGoods(10.0f, -2.0f, "money", 1);
    ASSERT_NE(pDrop, nullptr);
    Tick(16);
    const Seen a = put(6.0f, 0.0f);
    const Seen b = put(7.0f, 0.5f);
    ASSERT_GT(a.count, 20) << "the name on the free scene";
    // Equal values would make the division in the placing formula below one by zero.
    ASSERT_NE(a.x, b.x);
    ASSERT_NE(a.y, b.y);
    const int nFree = a.count;
    // The drop where its name would lie in the middle of the potion button,
    // then of the attack button in the corner.
    for (unsigned int id : {8005u, 3000u}) {
        const RECTF rc = hud::Rect(m_hud, id);
        const float cx = (rc.left + rc.right) * 0.5f, cy = (rc.top + rc.bottom) * 0.5f;
        // Works out the place from the two measurements, one unit apart in x and half a unit in y.
        // If a.x is 400 and b.x is 450, a button centre at 625 needs 6 + 225 / 50 = 10.5. This
        // holds as long as the camera stands still between the measurements.
        const Seen at = put(6.0f + (cx - a.x) / (b.x - a.x), 0.5f * (cy - a.y) / (b.y - a.y));
        // Nine tenths of the free count is the limit, in whole numbers: 150 pixels free ask for at
        // least 135. A name half hidden behind a button would fail here even if its centre were
        // outside.
        EXPECT_GE(at.count, nFree * 9 / 10) << "the whole name in sight by control " << id;
        EXPECT_FALSE(hud::Inside(rc, at.x, at.y)) << "the name by control " << id << ": " << at.x << ", " << at.y;
    }
    pDrop->Delete();
    Tick(16);
}

// Follows rage from the bar through the purchase to the rage form, with m_nNuState going from 1 to
// 2 and back to 0.
TEST_F(FightHudTest, RageBarPurchaseAndState)
{
    // The bar moves 1.5 a frame toward rage / maximum x 85.
    m_main->SetNq(50);
    const float before = m_hud->m_fNqBar;
    Tick(16);
    EXPECT_FLOAT_EQ(before + 1.5f, m_hud->m_fNqBar);
    EXPECT_FLOAT_EQ(42.5f, m_hud->m_fNqTarget);
    // Rage 50 of 100 gives 0.5 x 85 = 42.5. From an empty bar 28 steps reach 42 and the next must
    // stop at 42.5 and not run on to 43.5, so these 40 frames are enough.
    for (int i = 0; i < 40; ++i) Tick(16);
    EXPECT_FLOAT_EQ(42.5f, m_hud->m_fNqBar);
    EXPECT_FALSE(m_hud->m_bNqFull);

    // Purchase at VIP 2 (function 18): price 5 for the first. The rage
    // button carries skill 5, which needs 99 rage.
    m_main->StudySkillID(5, 5);
    m_main->StartScript("public_lua/publicfunction.lua", true);
    m_main->GetPlayerProperty().viplevel = 2;
    // Rage is still 50, below the 99 that skill 5 needs, so a press offers the purchase. With 4
    // gold it ends in toast 10395, with 5 the command goes out: the price itself is enough.
    for (uint32_t gold : {4u, 5u}) {
        ClearToasts();
        ForgetSent();
        m_main->GetPlayerProperty().gold = gold;
        float x, y;
        Centre(5, &x, &y);
        Hold(x, y);
        Tick(16);
        Release();
        Tick(16);
        bool bAsked = false;
        for (const std::string& c : Sent()) bAsked = bAsked || c.find("s_colddownskill") != std::string::npos;
        EXPECT_EQ(gold >= 5, bAsked) << gold;
        EXPECT_EQ(gold < 5, Toasted(10395)) << gold;
    }

    // SetNuState enters the transform; it ends in the rage form (state 2).
    m_main->SetNq(100);
    SetNuState();
    EXPECT_EQ(1, m_hud->m_nNuState);
    // The changed group is what the rage form hangs on: with it set, the transform ends in state
    // 2, and clearing it later brings the state back to 0 in one frame. The loop allows 400
    // frames, 6.4 s.
    m_main->SetChangeGroup(true);
    for (int i = 0; i < 400 && m_hud->m_nNuState == 1; ++i) Tick(16);
    EXPECT_EQ(2, m_hud->m_nNuState);
    // Leaving the rage form returns to state 0.
    m_main->SetChangeGroup(false);
    Tick(16);
    EXPECT_EQ(0, m_hud->m_nNuState);
}

// 975 lies inside the range and 970 outside, with the same rage state set by hand in both. Button
// 0 gives skill 10 in either scene; for button 1 the value -1 means that it has none.
TEST_F(FightHudTest, RageFormInScenes973To977ShowsOnlyButtonZero)
{
    for (int scene : {975, 970}) {
        m_scene->SetID(static_cast<uint32_t>(scene));
        m_hud->m_nNuState = 2;
        m_hud->m_bNuSkillStarted = true;
        m_main->SetChangeGroup(true);
        m_main->StudySkillID(100, 101);
        Tick(16);
        EXPECT_EQ(10, m_hud->GetButtonSkill(0)) << scene;
        EXPECT_EQ(scene == 975 ? -1 : 101, m_hud->GetButtonSkill(1)) << scene;
    }
    m_main->SetChangeGroup(false);
}

// ---- Talk boxes ----

using FightTalkTest = FightHudTest;

// The box slides in from 307.2 only when a talk begins. The state moves from 1 for the player to 2
// for the NPC, but as the talk has not ended, the slide stays at 0 for the later lines.
TEST_F(FightTalkTest, FirstLineSlidesInLaterLinesOnlyRetype)
{
    SetString(199001, "First line of the talk");
    SetString(199002, "Second line");
    m_pManager->PlayerTalkWithID(199001);
    EXPECT_EQ(1, m_pManager->getTalkState());
    EXPECT_FLOAT_EQ(307.2f, m_hud->m_fSlide);
    int frames = 0;
    // 409.6 ms need 25.6 frames of 16 ms, so the slide is over after 26 frames, or 416 ms. The
    // limit of 100 frames keeps a stuck slide from hanging the case.
    while (m_hud->m_fSlide > 0.0f && frames < 100) {
        Tick(16);
        ++frames;
    }
    // 307.2 / 0.75 = 409.6 ms.
    EXPECT_GE(frames * 16, 400);
    EXPECT_LE(frames * 16, 416);
    m_pManager->NpcTalkWithID(0, 199001, 199002);
    EXPECT_EQ(2, m_pManager->getTalkState());
    EXPECT_FLOAT_EQ(0.0f, m_hud->m_fSlide);
    m_pManager->PlayerTalkWithID(199002);
    EXPECT_FLOAT_EQ(0.0f, m_hud->m_fSlide);
    m_pManager->EndTalk();
}

// The line has 53 characters and would type for about 2.6 s, so after one frame it is surely
// unfinished. ShowTalkEnd completes it at once, and EndTalk then brings the HUD back.
TEST_F(FightTalkTest, ATapCompletesTheTypingAndTheNextEndsTheWait)
{
    SetString(199003, "A long line that takes a while to type out completely");
    m_pManager->PlayerTalkWithID(199003);
    Tick(16);
    EXPECT_EQ(0, m_hud->IsShowTalkEnd()) << "typing at 20 characters a second";
    m_hud->ShowTalkEnd();
    EXPECT_EQ(1, m_hud->IsShowTalkEnd());
    m_pManager->EndTalk();
    EXPECT_EQ(0, m_pManager->getTalkState());
    EXPECT_TRUE(m_hud->IsVisible()) << "the fight set again";
}

// 70 frames are 1120 ms for the animation to move. Its clock or its round counter may show that,
// so either being non-zero counts. Only the clock is reset here, which is why the pass without
// skip goes first.
TEST_F(FightTalkTest, FullScreenWithoutSkipShowsTheMarkButNoAnimation)
{
    SetString(199004, "Full screen");
    for (int canSkip : {0, 1}) {
        m_pManager->FullScreenDescWithID(199004, canSkip);
        EXPECT_EQ(canSkip != 1, m_hud->m_bSkipForbidden);
        m_hud->m_continueAnim.dwCurTime = 0;
        for (int i = 0; i < 70; ++i) Tick(16);
        EXPECT_TRUE(m_hud->GetControl(8008)->IsVisible()) << canSkip;
        EXPECT_EQ(canSkip == 1, m_hud->m_continueAnim.dwCurTime != 0 || m_hud->m_continueAnim.dwTimes != 0)
            << canSkip;
        m_pManager->EndTalk();
    }
}

// The list is cleared first because the page may carry bubbles from before. After 71 frames, 1136
// ms, the bubble of 1000 ms is gone and the one of 3000 remains; state 5 has to last as long as
// one is left.
TEST_F(FightTalkTest, BubblesKeepTheirOrderAndExpire)
{
    SetString(199005, "one");
    SetString(199006, "two");
    m_hud->m_vFixPosTalk.clear();
    m_pManager->AddFixPosTalkText(100, 300, 199005, 1000, 0xFFFFFFFF);
    m_pManager->AddFixPosTalkText(300, 300, 199006, 3000, 0xFFFFFFFF);
    EXPECT_EQ(5, m_pManager->getTalkState());
    Tick(16);
    ASSERT_EQ(2u, m_hud->m_vFixPosTalk.size());
    EXPECT_EQ("one", m_hud->m_vFixPosTalk[0].strText);
    EXPECT_EQ("two", m_hud->m_vFixPosTalk[1].strText);
    for (int i = 0; i < 70; ++i) Tick(16);
    ASSERT_EQ(1u, m_hud->m_vFixPosTalk.size());
    EXPECT_EQ("two", m_hud->m_vFixPosTalk[0].strText);
    EXPECT_EQ(5, m_pManager->getTalkState());
    m_pManager->EndTalk();
}

// ---- Overlays ----

using FightOverlayTest = FightHudTest;

TEST_F(FightOverlayTest, OffScreenArrowEdgeCases)
{
    struct Row {
        const char* name;
        float px, py, mx, my;
        float ex, ey;
    };
    // The view reaches from 5 to 15, and the arrow stays inside it, at 13.6 on the right and 5.9
    // on the left.
    const float cam = 10.0f, half = 5.0f;
    // "Left and up" follows the line from player to monster: at x = 5.9 it has covered 4.1 of 8,
    // so the height is 2 + 4 x 0.5125 = 4.05. A monster almost level gives the player's own
    // height, 2.0. With the player as low as 0.5 the arrow is raised to 1 + 1 / 1.2, about 1.83.
    const Row rows[] = {
        // Straight above: no run to divide by; the monster's own height.
        {"d.x = 0", 10.0f, 2.0f, 10.0f, 6.0f, cam + half - 1.4f, 6.0f},
        {"left and up", 10.0f, 2.0f, 2.0f, 6.0f, cam - half + 0.9f, 2.0f + 4.0f * ((10.0f - 5.9f) / 8.0f)},
        {"level", 10.0f, 2.0f, 30.0f, 2.05f, cam + half - 1.4f, 2.0f},
        {"right and low", 10.0f, 0.5f, 30.0f, 0.55f, cam + half - 1.4f, 1.0f + 1.0f / (1.7f - 0.5f)},
    };
    for (const Row& r : rows) {
        float ex, ey, a;
        CMainScenePage::EnemyArrowEdge(r.px, r.py, r.mx, r.my, cam, half, &ex, &ey, &a);
        EXPECT_FLOAT_EQ(r.ex, ex) << r.name;
        EXPECT_NEAR(r.ey, ey, 1e-4) << r.name;
        EXPECT_TRUE(std::isfinite(a)) << r.name;
    }
}

// The case records lit and dark frames as a string, one character per 100 ms, and reads the rhythm
// from it, so that small shifts of a frame do not matter.
TEST_F(FightOverlayTest, GoPromptFlashesThreeTimesThenRests)
{
    m_hud->ShowGo(0);
    EXPECT_EQ(0, m_hud->InShowGoState());
    m_hud->ShowGo(30);
    EXPECT_EQ(1, m_hud->InShowGoState());
    std::string pattern;
    for (int i = 0; i < 48; ++i) {
        Tick(100);
        pattern += m_hud->m_bGoLit ? '#' : '.';
    }
    // Lit about 300 ms, dark about 300 ms, three times, then about 2.2 s dark.
    const size_t firstRest = pattern.find("........");
    ASSERT_NE(std::string::npos, firstRest) << pattern;
    int flashes = 0;
    // Adds one for a lit frame that follows a dark one or opens the pattern, which counts flashes
    // and not lit frames.
    for (size_t i = 0; i < firstRest; ++i) flashes += pattern[i] == '#' && (i == 0 || pattern[i - 1] != '#');
    EXPECT_EQ(3, flashes) << pattern;
    // Together with the 48 frames before, this makes 34.8 s, past the 30 given to ShowGo.
    for (int i = 0; i < 300; ++i) Tick(100);
    EXPECT_EQ(0, m_hud->InShowGoState()) << "30 s of the wall clock";
}

// Both entries start together and so fade out together, yet the list may lose just one per frame:
// two frames are needed to empty it.
TEST_F(FightOverlayTest, PickUpsSettleFadeAndLeaveOnePerFrame)
{
    m_hud->m_listGoods.clear();
    m_hud->GetGoods(5, 4);
    m_hud->GetGoods(6, 4);
    ASSERT_EQ(2u, m_hud->m_listGoods.size());
    Tick(16);
    EXPECT_EQ(94, m_hud->m_listGoods.front().nSize);
    EXPECT_EQ(340, m_hud->m_listGoods.front().nAngle);
    for (int i = 0; i < 20; ++i) Tick(16);
    EXPECT_EQ(0, m_hud->m_listGoods.front().nSize);
    EXPECT_EQ(255, m_hud->m_listGoods.front().nAlpha);
    // Stopping at alpha 0 is safe for front(), because a faded entry leaves the list one frame
    // later, as the checks below show.
    for (int i = 0; i < 200 && m_hud->m_listGoods.front().nAlpha > 0; ++i) Tick(16);
    EXPECT_EQ(0, m_hud->m_listGoods.front().nAlpha);
    Tick(16);
    EXPECT_EQ(1u, m_hud->m_listGoods.size()) << "one removal per frame";
    Tick(16);
    EXPECT_EQ(0u, m_hud->m_listGoods.size());
}

// Steps of 60 ms never hit 1000 exactly: 16 frames make 960 with the bar still running, the 17th
// makes 1020 and ends it. In between, the first particle has fired by 360 ms and the second after
// 360 but by 720.
TEST_F(FightOverlayTest, ChargeBarFiresItsParticlesAndEndsWithoutAFullFrame)
{
    m_hud->BeginXuli(1000);
    for (int i = 0; i < 6; ++i) Tick(60);
    EXPECT_TRUE(m_hud->m_bXuliFired[0]);
    EXPECT_FALSE(m_hud->m_bXuliFired[1]);
    for (int i = 0; i < 6; ++i) Tick(60);
    EXPECT_TRUE(m_hud->m_bXuliFired[1]);
    for (int i = 0; i < 4; ++i) Tick(60);
    EXPECT_TRUE(m_hud->m_bXuliFired[2]);
    EXPECT_TRUE(m_hud->m_bXuli);
    Tick(60);
    EXPECT_FALSE(m_hud->m_bXuli);
    EXPECT_EQ(0u, m_hud->m_dwXuliElapsed);
}

TEST_F(FightOverlayTest, HealNumberRunsOneAndAHalfSecondsEvenForZero)
{
    m_main->SaveVarInt("function_addhp_addmp", 1);
    // A heal number an earlier case left running (the page outlives the cases) runs out first.
    for (int i = 0; i < 40 && m_hud->m_bShowAddHP; ++i) Tick(100);
    ASSERT_FALSE(m_hud->m_bShowAddHP);
    for (int hp : {120, 0}) {
        m_hud->SetRenderAddHp(hp, 20);
        EXPECT_TRUE(m_hud->m_bShowAddHP);
        // 14 frames are 1400 ms, just before the end at 1500: the number is still shown but
        // already fading. Two more make 1600, past the end, and the alpha must be back at 255 for
        // the next heal.
        for (int i = 0; i < 14; ++i) Tick(100);
        EXPECT_TRUE(m_hud->m_bShowAddHP) << hp;
        EXPECT_LT(m_hud->m_nHealAlpha, 255) << hp;
        Tick(100);
        Tick(100);
        EXPECT_FALSE(m_hud->m_bShowAddHP) << hp;
        EXPECT_EQ(255, m_hud->m_nHealAlpha);
        // The heal of 120 locks the potion for twelve seconds, so the lock is lifted by hand.
        m_hud->m_bAddHPEnable = true;
    }
}

// ---- Exercise duel ----

using FightDuelTest = FightHudTest;

// The buffer keeps at most 127 bytes of text. With 3 bytes per character, 127 holds 42 whole
// characters, 126 bytes; a cut at 127 would leave a broken one at the end. A null name leaves the
// previous name, here those 126 bytes, in place.
TEST_F(FightDuelTest, EnemyNameIsCutOnACharacterBoundary)
{
    struct Row {
        std::string name;
        size_t kept;
    };
    std::string chinese;
    for (int i = 0; i < 60; ++i) chinese += "\xe4\xb8\xad";  // 3 bytes each
    const Row rows[] = {{"Rival", 5}, {std::string(200, 'a'), 127}, {chinese, 126}};
    for (const Row& r : rows) {
        m_hud->SetEnemyName(r.name.c_str());
        EXPECT_EQ(r.kept, std::strlen(m_hud->m_szEnemyName)) << r.name.size();
        EXPECT_EQ(0, std::memcmp(m_hud->m_szEnemyName, r.name.data(), r.kept));
    }
    m_hud->SetEnemyName(nullptr);
    EXPECT_EQ(126u, std::strlen(m_hud->m_szEnemyName));
}

// The knock-out is decided on the client, but the result page also waits for m_nDuelWin to leave
// 0. The case holds the value back, sees no page, then sets it and gets the page with the next
// frame.
TEST_F(FightDuelTest, KnockOutDecidesOnceAndTheResultWaitsForTheServer)
{
    m_scene->SetID(1112);
    CPlayer* other = AddOpponent(777, 8.0f, 1000);
    (void)other;
    m_hud->m_bDuelRunning = true;
    m_hud->m_bDuelDecided = false;
    m_hud->m_bDuelResultPage = false;
    m_hud->m_nDuelWin = 0;
    // The first frame opens both HP pages, which fill both fighters' HP.
    Tick(16);
    EXPECT_TRUE(m_pInterface->GetJingJiChangEnemyHpPage()->IsVisible());
    EXPECT_FALSE(m_hud->m_bDuelDecided);
    // The HP may drop to 0 only after the frame above, since opening the HP pages would fill it up
    // again.
    other->SetHP(0);
    Tick(16);
    EXPECT_TRUE(m_hud->m_bDuelDecided);
    const int32_t decided = m_hud->m_nDuelDecideTime;
    Tick(16);
    EXPECT_EQ(decided, m_hud->m_nDuelDecideTime) << "decided once";
    // 2 s of slow motion at a tenth, then the 2 s wait.
    for (int i = 0; i < 60; ++i) Tick(100);
    EXPECT_FALSE(m_hud->m_bDuelResultPage) << "no result from the server yet";
    m_hud->m_nDuelWin = 1;
    Tick(16);
    EXPECT_TRUE(m_hud->m_bDuelResultPage);
    EXPECT_EQ(1, m_pInterface->GetExerciseFailPage()->m_nWin);
    m_hud->m_bDuelRunning = false;
    m_main->SetHP(1000);
}

// The result page hides the HUD (and every page) when it opens; 10 s later
// the game still goes back to town and the duel stops.
TEST_F(FightDuelTest, TheWayBackToTownRunsWhileTheResultPageHidesTheHud)
{
    m_scene->SetID(1112);
    CPlayer* other = AddOpponent(779, 8.0f, 1000);
    // The page outlives the cases, so each duel field is set by hand. m_nDuelWin is given from the
    // start here, so the result page has just the delays after the knock-out to wait for.
    m_hud->m_bDuelRunning = true;
    m_hud->m_bDuelDecided = false;
    m_hud->m_bDuelResultPage = false;
    m_hud->m_dwDuelResultTime = 0;
    m_hud->m_nDuelWin = 1;
    Tick(16);
    other->SetHP(0);
    Tick(16);
    ASSERT_TRUE(m_hud->m_bDuelDecided);
    for (int i = 0; i < 80 && !m_hud->m_bDuelResultPage; ++i) Tick(100);
    ASSERT_TRUE(m_hud->m_bDuelResultPage);
    EXPECT_TRUE(m_pInterface->GetExerciseFailPage()->IsVisible());
    EXPECT_FALSE(m_hud->IsVisible()) << "the result page hid the HUD";
    // 99 frames make 9.9 s, so the duel must still run; the next one completes the 10 s. The HUD
    // is hidden all this time, so the countdown must not depend on its being visible.
    for (int i = 0; i < 99; ++i) Tick(100);
    EXPECT_TRUE(m_hud->m_bDuelRunning) << "not before 10 s";
    Tick(100);
    Tick(16);
    EXPECT_FALSE(m_hud->m_bDuelRunning) << "back to town after 10 s";
    EXPECT_EQ(m_main->GetFinalHP(), m_main->GetHP());
    m_main->SetHP(1000);
}

// The limit is a whole-number division: a maximum of 1000 gives 166, so 167 does not warn and 166
// does. The order of the two values matters, because the first frame of a duel opens the HP pages
// and fills the HP; the sixth has to be set after that.
TEST_F(FightDuelTest, LowHpWarningFromASixthOfTheMaximum)
{
    m_scene->SetID(1112);
    AddOpponent(778, 8.0f, 1000);
    m_hud->m_bDuelRunning = true;
    const uint32_t sixth = m_main->GetFinalHP() / 6;
    for (uint32_t hp : {sixth + 1, sixth}) {
        m_main->SetHP(hp);
        // Cleared before each frame, so a warning found afterwards comes from the HP value just
        // set.
        m_hud->m_bDuelWarned = false;
        Tick(16);
        EXPECT_EQ(hp == sixth, m_hud->m_bDuelWarned) << hp;
    }
    m_hud->m_bDuelRunning = false;
}

}  // namespace
