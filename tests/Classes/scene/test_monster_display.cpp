// A monster's own drawing read back from the pixels of real frames: the NPC
// outline while the main player stands close, the task markers over an NPC's
// head by the role's task state, and the QTE marker over the offered target.
// Shipped tables and sample models, manual clock.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ActorWorld.h"
#include "GLTestContext.h"
#include "PixelBox.h"
#include "ScriptTestSupport.h"
#include "interface/framework/Interface.h"
#include "interface/activities/TaskPage.h"
#include "interface/social/PopUp2Page.h"
#include "game/GameManager.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxGraphics/vxGraphics.h"
#include "vxModel/vxModelManager.h"
#include "vxUI/vxDialog.h"

namespace {

// Colours of the sample models as drawn.
const Rgba kOutline{0, 170, 0, 255};     // 0xFF00AA00
const Rgba kTaskDone{0, 255, 128, 255};  // model 2800
const Rgba kTaskOffer{255, 0, 255, 255};  // model 2801
const Rgba kQTE{128, 0, 255, 255};       // model 2802

using pixels::Box;
using pixels::Find;

class MonsterDisplayTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_scene = new CScene();
        m_main = actorworld::Open(m_pManager, m_scene, 5, -20.0f, 20.0f, -1.0f, 0.0f);
        m_main->SetName("Aster");
        m_main->SetIsShowName(false);  // its green name would read as outline at the edges
        m_main->GetPlayerProperty().occ = 4;
        m_main->SetLevel(10);
        m_pManager->m_eGameState = E_MAINLOOP;
        m_pManager->setTalkState(0);
        m_pInterface->GetTaskPage()->ReadAllTaskSimpleInfo();
        for (int i = 0; i < CInterface::kSlotCount; ++i) {
            if (vx::ui::Dialog* page = m_pInterface->GetPage(i)) page->ShowWindow(false);
        }
        DisableQTESkill();
    }
    void TearDown() override
    {
        DisableQTESkill();
        m_pManager->setTalkState(0);
        m_pInterface->GetTaskPage()->ReadAllTaskSimpleInfo();
        actorworld::Close(m_pManager);
        ScriptTest::TearDown();
        CleanObjGarbage(true);
    }

    // A table NPC at (x, 0) without its shadow and its name (the overlay's texts).
    CMonster* AddNpc(int nTableID, uint32_t id, float x)
    {
        CMonster* npc = new CMonster();
        EXPECT_TRUE(npc->CreateByID(nTableID, true, false));
        npc->SetID(id);
        npc->SetPosXY(x, 0.0f);
        npc->SetMaxHP(100);
        npc->SetHP(100);
        npc->ShowShadow(false);
        npc->SetIsShowName(false);
        m_scene->AddObject(npc);
        // Its model loaded, as the scene's loading step leaves it.
        EXPECT_NE(nullptr, vx::model::Manager::GetInstance()->GetModel(npc->GetModelID()));
        return npc;
    }

    // The scene's update walk places the actors (the frame leaves the logic to
    // a connected client), then frames draw them: a model met for the first
    // time is loaded by the first and shown by the next.
    Box Drawn(const Rgba& c)
    {
        Tick(16);
        m_scene->AI(m_pManager->GetMainCamera(), nullptr);
        Tick(16);
        Tick(16);
        return Find(c);
    }

    CScene* m_scene = nullptr;
    CPlayer* m_main = nullptr;
};

}  // namespace

TEST_F(MonsterDisplayTest, AnNpcIsOutlinedOnlyWhileTheMainPlayerStandsCloseAndNothingCoversIt)
{
    CMonster* npc = AddNpc(301, 900, 0.0f);
    npc->SetShowOutLine(true);
    ASSERT_GT(npc->m_fOutlineWidth, 0.0f) << "the table's outline width";
    struct Case {
        const char* what;
        std::function<void()> set;
        bool outlined;
    };
    const Case cases[] = {
        {"player 1 unit away", [&] { m_main->SetPosXY(-1.0f, 0.0f); }, true},
        {"player 1.6 units away", [&] { m_main->SetPosXY(-1.2f, 1.06f); }, false},
        {"a talk runs", [&] { m_pManager->setTalkState(1); }, false},
        {"the NPC talk box is shown", [&] { m_pInterface->GetPage(23)->ShowWindow(true); }, false},
        {"the shop page is shown", [&] { m_pInterface->GetPage(45)->ShowWindow(true); }, false},
        {"role selection", [&] { m_pManager->m_eGameState = E_SELECTROLE; }, false},
        {"outline switched off", [&] { npc->SetShowOutLine(false); }, false},
        {"width 0", [&] { npc->m_fOutlineWidth = 0.0f; }, false},
        {"a fighting monster", [&] { npc->SetMonsterType(TYPE_MONSTER_NORMAL); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_main->SetPosXY(-1.0f, 0.0f);
        c.set();
        const Box b = Drawn(kOutline);
        EXPECT_EQ(c.outlined, b.count > 20) << b.count;
        // Back to the outlined state for the next case.
        m_pManager->setTalkState(0);
        m_pInterface->GetPage(23)->ShowWindow(false);
        m_pInterface->GetPage(45)->ShowWindow(false);
        m_pManager->m_eGameState = E_MAINLOOP;
        npc->SetShowOutLine(true);
        npc->m_fOutlineWidth = 0.05f;
        npc->SetMonsterType(TYPE_MONSTER_NPC);
    }
}

TEST_F(MonsterDisplayTest, TaskMarkersStandOverTheNpcsHeadByTheTaskState)
{
    m_main->SetPosXY(0.0f, -3.0f);
    CMonster* mentor = AddNpc(302, 902, -2.5f);
    CMonster* merchant = AddNpc(303, 903, 2.5f);
    EXPECT_EQ(0, m_main->ChangeNpcTaskState(mentor)) << "task 1000 is accepted without an NPC";
    // Task 1000 handed in: the merchant offers task 1001.
    m_main->GetMainTask() = taskItem{1000, 3, ETASK_SHELLOUT, 0, 1};
    ASSERT_EQ(3, m_main->ChangeNpcTaskState(merchant));
    // No marker in a fight.
    m_pManager->m_eGameState = E_FIGHTLOOP;
    EXPECT_EQ(0, Drawn(kTaskOffer).count);
    m_pManager->m_eGameState = E_MAINLOOP;
    // Marker 2801 over the merchant only.
    const Box offer = Drawn(kTaskOffer);
    ASSERT_GT(offer.count, 20);
    EXPECT_EQ(0, Find(kTaskDone).count);
    // Over the head: its lowest pixel well above the merchant's feet on screen.
    kmVec2 feet{0.0f, 0.0f};
    m_pManager->Coordinate3DTo2D(kmVec3{2.5f, 0.0f, 0.0f}, feet);
    const float scale = std::min(static_cast<float>(GLTestContext::kWidth) / vx::graphics::GetDesignWidth(),
                                 static_cast<float>(GLTestContext::kHeight) / vx::graphics::GetDesignHeight());
    const float feetY = feet.y * scale + (GLTestContext::kHeight - vx::graphics::GetDesignHeight() * scale) / 2.0f;
    const float feetX = feet.x * scale + (GLTestContext::kWidth - vx::graphics::GetDesignWidth() * scale) / 2.0f;
    EXPECT_GT(offer.bottom, feetY + 40.0f) << "feet at " << feetY;
    EXPECT_LT(offer.left, feetX);
    EXPECT_GT(offer.right, feetX) << "centred over the merchant";

    // Task 1001 accepted and run to the hand-in state: 2800 over the mentor.
    m_main->AddQuest(1001);
    m_main->UpdateQuest(1001, 3, 2);
    const Box done = Drawn(kTaskDone);
    ASSERT_GT(done.count, 20);
    EXPECT_LT(done.right, offer.left) << "over the mentor, left of the merchant";
    EXPECT_EQ(0, Find(kTaskOffer).count) << "the merchant offers nothing now";

    // None while a talk runs.
    m_pManager->setTalkState(1);
    EXPECT_EQ(0, Drawn(kTaskDone).count);
    m_pManager->setTalkState(0);
    EXPECT_GT(Drawn(kTaskDone).count, 20);
}

TEST_F(MonsterDisplayTest, TheQteMarkerStandsOverTheOfferedTargetOnly)
{
    m_main->SetPosXY(0.0f, -3.0f);
    CMonster* a = AddNpc(301, 904, -2.5f);
    CMonster* b = AddNpc(301, 905, 2.5f);
    EXPECT_EQ(0, Drawn(kQTE).count) << "no QTE offered";
    EnableQTESkill(TYPE_MONSTER, b->GetID());
    const Box overB = Drawn(kQTE);
    ASSERT_GT(overB.count, 20);
    // Neither the talk nor the game state holds the QTE marker back.
    m_pManager->setTalkState(1);
    m_pManager->m_eGameState = E_FIGHTLOOP;
    EXPECT_GT(Drawn(kQTE).count, 20);
    // A new offer needs the old one finished.
    DisableQTESkill();
    EnableQTESkill(TYPE_MONSTER, a->GetID());
    const Box overA = Drawn(kQTE);
    ASSERT_GT(overA.count, 20);
    EXPECT_LT(overA.right, overB.left) << "over the left-hand monster now";
    DisableQTESkill();
    EnableQTESkill(TYPE_MONSTER, 999);
    EXPECT_EQ(0, Drawn(kQTE).count) << "a target not in the scene";
}

// A tap on the world at an actor's screen box: a monster becomes the
// selection, another player opens the action popup; taps elsewhere, or while
// a talk runs, change nothing.
TEST_F(MonsterDisplayTest, TappingTheWorldSelectsTheMonsterOrOpensThePlayerPopup)
{
    CMonster* npc = AddNpc(301, 900, 0.0f);
    CPlayer* other = new CPlayer();
    other->SetID(77);
    other->SetName("Brier");
    other->SetModelID(npc->GetModelID());
    other->SetPosXY(-3.5f, -0.5f);
    m_scene->AddObject(other);
    m_main->SetPosXY(4.0f, -0.5f);
    Drawn(kOutline);
    // No page lies over the tapped points (earlier cases of this process leave some open).
    m_pInterface->HideAll();
    // The screen point at the middle of an actor's big rectangle.
    auto centre = [&](CShape* s) {
        const RECTF& rc = s->GetShapeBigRect();
        kmVec2 p{0.0f, 0.0f};
        m_pManager->Coordinate3DTo2D(kmVec3{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f, 0.0f}, p);
        return p;
    };
    const kmVec2 atNpc = centre(npc);
    const kmVec2 atOther = centre(other);
    ASSERT_GT(std::fabs(atNpc.x - atOther.x), 40.0f) << "the two boxes are apart on screen";
    CPopUp2Page* popup = m_pInterface->GetPopUp2Page();
    ASSERT_NE(nullptr, popup);

    g_curSelectShapeType = 0;
    g_curSelectShapeID = 0;
    EXPECT_EQ(0, m_scene->PtInMonster(atNpc.x + 1000.0f, atNpc.y));
    m_scene->OnClickScene(atNpc.x + 1000.0f, atNpc.y);
    EXPECT_EQ(0, g_curSelectShapeID) << "a tap off every box";
    m_pManager->setTalkState(1);
    m_scene->OnClickScene(atNpc.x, atNpc.y);
    EXPECT_EQ(0, g_curSelectShapeID) << "ignored while a talk runs";
    m_pManager->setTalkState(0);

    EXPECT_EQ(1, m_scene->PtInMonster(atNpc.x, atNpc.y));
    m_scene->OnClickScene(atNpc.x, atNpc.y);
    EXPECT_EQ(TYPE_MONSTER, g_curSelectShapeType);
    EXPECT_EQ(900, g_curSelectShapeID);
    EXPECT_FALSE(popup->IsVisible());

    // A page that stops the player's movement keeps the tap from the player.
    for (auto& page : m_pInterface->GetNotCanMoveShowPageList()) {
        if (page.second) page.second->ShowWindow(false);
    }
    ASSERT_EQ(0, m_pInterface->IsPlayerNotCanMovePageVisible());
    EXPECT_EQ(0, m_scene->PtInMonster(atOther.x, atOther.y)) << "a player is no monster";
    m_scene->OnClickScene(atOther.x, atOther.y);
    EXPECT_EQ(TYPE_PLAYER, g_curSelectShapeType);
    EXPECT_EQ(77, g_curSelectShapeID);
    EXPECT_TRUE(popup->IsVisible());
    EXPECT_EQ("Brier", popup->m_strPlayerName);
    EXPECT_EQ(77u, popup->m_dwPlayerID);
    popup->ShowWindow(false);
}
