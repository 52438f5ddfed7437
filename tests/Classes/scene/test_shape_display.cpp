// Actor drawing and its neighbours: blood numbers and the HP bar read back
// from pixels where the layout puts them, the talk bubble, attach points and
// the world matrix, the AI's standing points, summons, and the actor's own
// script hooks in real Lua. Manual clock, seeded random.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ActorWorld.h"
#include "GLTestContext.h"
#include "PageTap.h"
#include "PixelBox.h"
#include "ScriptTestSupport.h"
#include "data/zConfigDB.h"
#include "interface/social/CreateGameUnionPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/TitlePage.h"
#include "vxUI/vxDialog.h"
#include "platform/CCRandom.h"
#include "scene/Effect.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "scene/maincamera.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr float kRight = 1.5707964f;
constexpr float kLeft = -1.5707964f;

const Rgba kRed{255, 48, 48, 255};       // damage digits (image set 1)
const Rgba kYellow{255, 255, 48, 255};   // blood labels
const Rgba kNavy{32, 32, 128, 255};      // HP-bar background, icon 4
const Rgba kFillRed{224, 32, 32, 255};   // enemy HP fill, icon 22

using pixels::Box;
using pixels::Find;

// A weapon model drawn by an earlier case is not drawn again in the same process,
// so CTest runs each case in a process of its own (VEIL_TEST_PER_CASE in
// tests/CMakeLists.txt) until the model cache can be reset between cases.
class ActorDisplayTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_scene = new CScene();
        m_main = actorworld::Open(m_pManager, m_scene, 11, -20.0f, 20.0f, -6.0f, -2.0f);
        Tick(16);  // a frame sets the 2D matrices
    }
    void TearDown() override
    {
        actorworld::Close(m_pManager);
        ScriptTest::TearDown();
        CleanObjGarbage(true);
    }

    CMonster* AddMonster(uint32_t id, float x, float y, uint32_t hp = 100)
    {
        return actorworld::AddMonster(m_scene, id, x, y, hp);
    }

    // Design points to window pixels: the design is shown whole, centred, at one scale.
    static float Scale()
    {
        return std::min(static_cast<float>(GLTestContext::kWidth) / vx::graphics::GetDesignWidth(),
                        static_cast<float>(GLTestContext::kHeight) / vx::graphics::GetDesignHeight());
    }
    static float ToWindowX(float x)
    {
        return x * Scale() + (GLTestContext::kWidth - vx::graphics::GetDesignWidth() * Scale()) / 2.0f;
    }
    static float ToWindowY(float y)
    {
        return y * Scale() + (GLTestContext::kHeight - vx::graphics::GetDesignHeight() * Scale()) / 2.0f;
    }
    static float Size(float d) { return d * Scale(); }

    static void Clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // One blood-number pass of the actor on a black frame.
    void DrawBlood(CShape* p)
    {
        Clear();
        m_pManager->Begin2DRender();
        p->DisplayBloodText();
        m_pManager->End2DRender();
    }

    // "Rowan" of the union "Oak" at (0, 1), drawn by draw(fight map value) on a black frame.
    CPlayer* AddUnionPlayer()
    {
        CPlayer* p = new CPlayer();
        p->SetID(77);
        p->SetPosXY(0.0f, 1.0f);
        p->SetName("Rowan");
        m_scene->AddObject(p);
        p->GetUnionInfo().nUnionID = 5;
        std::snprintf(p->GetUnionInfo().szUnionName, sizeof(p->GetUnionInfo().szUnionName), "%s", "Oak");
        p->AI(m_pManager->GetMainCamera(), nullptr);  // places the body the overlay follows
        return p;
    }
    void DrawOn(CShape* p, int fight)
    {
        m_scene->isfightmap = fight;
        Clear();
        p->Display2DContent();
    }

    // The union line's pixels, in its yellow-to-orange shades, left of xLimit.
    static Box UnionLine(int xLimit = GLTestContext::kWidth)
    {
        Box b;
        const std::vector<Rgba> px = GLTestContext::readPixels(0, 0, GLTestContext::kWidth, GLTestContext::kHeight);
        for (int y = 0; y < GLTestContext::kHeight; ++y) {
            for (int x = 0; x < xLimit; ++x) {
                const Rgba& p = px[static_cast<size_t>(y * GLTestContext::kWidth + x)];
                if (p.r > 200 && p.g > 150 && p.g < 248 && p.b < 90) {
                    b.left = std::min(b.left, x);
                    b.bottom = std::min(b.bottom, y);
                    b.top = std::max(b.top, y);
                    b.count++;
                }
            }
        }
        return b;
    }

    CScene* m_scene = nullptr;
    CPlayer* m_main = nullptr;
};

// ---- Blood numbers ----

TEST_F(ActorDisplayTest, BloodNumbersAreDrawnWhereTheLayoutPutsThem)
{
    // The last digit of a kind-7 number stands at x + Nw(60) × s × W × 0.4, the
    // label left of the first digit; at t ≤ 49 ms the scale is 4.
    struct Case {
        uint32_t value;
        float w;  // 1.2 from 1000 up
    } cases[] = {{999, 1.0f}, {1000, 1.2f}};
    int heights[2] = {0, 0};
    uint32_t id = 10;
    for (size_t i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.value);
        CMonster* m = AddMonster(++id, 0.0f, 1.0f);
        m->AddBloodText(c.value, BLOOD_ATTACK);
        const tagBloodText slot = m->GetBloodSlot(0);
        DrawBlood(m);
        const Box digits = Find(kRed);
        ASSERT_GT(digits.count, 0);
        heights[i] = digits.height();
        const int nDigits = c.value >= 1000 ? 4 : 3;
        const float s = 4.0f * c.w;
        const float lastDigitRight = slot.fX + 10.0f * nDigits * s * 0.4f + 10.0f * s;
        EXPECT_NEAR(ToWindowX(lastDigitRight), static_cast<float>(digits.right), 3.0f);
        EXPECT_NEAR(ToWindowY(slot.fY), static_cast<float>(digits.bottom), 3.0f);
        const Box label = Find(kYellow);
        ASSERT_GT(label.count, 0) << "the attack label";
        EXPECT_LE(label.right, digits.left + 2) << "the label stands left of the first digit";
        m->Delete();
    }
    EXPECT_NEAR(1.2, static_cast<double>(heights[1]) / heights[0], 0.03) << "1000 drawn 1.2 times 999";
}

TEST_F(ActorDisplayTest, OtherKindsAreCountedButNeverDrawnAndDodgesShowOnlyTheirIcon)
{
    CMonster* m = AddMonster(11, 0.0f, 1.0f);
    m->AddBloodText(77, BLOOD_OTHER);
    DrawBlood(m);
    EXPECT_EQ(0, Find(kRed).count + Find(kYellow).count);
    EXPECT_EQ(1, m->GetBusyBloodSlots());

    CMonster* d = AddMonster(12, 0.0f, 1.0f);
    d->AddBloodText(5, BLOOD_SHANBI);
    DrawBlood(d);
    EXPECT_GT(Find(kYellow).count, 0) << "the dodge icon";
    EXPECT_EQ(0, Find(kRed).count) << "no digits";
}

TEST_F(ActorDisplayTest, NumbersAboveEightyPercentOfTheScreenStayThere)
{
    CMonster* m = AddMonster(11, 0.0f, 40.0f);
    m->AddBloodText(5, BLOOD_ATTACK);
    EXPECT_FLOAT_EQ(0.8f * vx::graphics::GetDesignHeight(), m->GetBloodSlot(0).fY);
}

// ---- Overlay ----

TEST_F(ActorDisplayTest, TheHpBarStandsUnderTheNameAtItsLayoutSize)
{
    m_pManager->m_eGameState = E_FIGHTLOOP;
    m_scene->isfightmap = 1;
    CMonster* m = AddMonster(7, 0.0f, 1.0f);
    m->SetName("Golem");
    m->SetHP(40);
    Clear();
    m->Display2DContent();
    kmVec2 head{0.0f, 0.0f};
    m_pManager->Coordinate3DTo2D(kmVec3{0.0f, 1.0f, m->GetPosZ()}, head);
    const float fh = static_cast<float>(vx::ui::Manager::GetInstance()->GetTypeFont(0)->GetFontSize());
    const float x0 = head.x - 1.0f;  // icon 4 is 2 pixels wide
    const float y = head.y + fh;
    // A common monster's bar: background 97 x 10.5 at (x0, y), fill 69 x 40 % by 5 at (x0 + 14, y + 3.5).
    const Box bar = Find(kNavy);
    const Box fill = Find(kFillRed);
    ASSERT_GT(bar.count, 0);
    ASSERT_GT(fill.count, 0);
    EXPECT_NEAR(ToWindowX(x0), bar.left, 2.0f);
    EXPECT_NEAR(ToWindowY(y), bar.bottom, Size(6.0f)) << "under the name line";
    EXPECT_NEAR(Size(97.0f), bar.right - bar.left + 1, 2.0f);
    EXPECT_NEAR(Size(10.5f), bar.height(), 2.0f) << "half the layout height";
    EXPECT_NEAR(Size(14.0f), fill.left - bar.left, 2.0f);
    EXPECT_NEAR(Size(3.5f), fill.bottom - bar.bottom, 2.0f);
    EXPECT_NEAR(Size(69.0f * 0.4f), fill.right - fill.left + 1, 2.0f) << "40 % of the fill";
    EXPECT_NEAR(Size(5.0f), fill.height(), 2.0f);

    // A boss has the full layout height.
    m->SetMonsterType(TYPE_MONSTER_BOSS);
    Clear();
    m->Display2DContent();
    EXPECT_NEAR(Size(21.0f), Find(kNavy).height(), 2.0f);
    EXPECT_NEAR(Size(10.0f), Find(kFillRed).height(), 2.0f);
}

TEST_F(ActorDisplayTest, APlayersNameCarriesItsUnionLineAndVipIcon)
{
    m_pManager->m_eGameState = E_MAINLOOP;
    CPlayer* other = AddUnionPlayer();
    other->GetPlayerProperty().viplevel = 3;
    const Rgba kGold{255, 192, 0, 255};
    const Rgba kPlainName{230, 221, 212, 255};  // a member of a union, not the main player
    auto draw = [&](int fight) { DrawOn(other, fight); };
    // The name alone first: the badge's caption "VIP3" is as light as the name.
    other->GetPlayerProperty().viplevel = 0;
    draw(0);
    const Box name = Find(kPlainName);
    other->GetPlayerProperty().viplevel = 3;
    draw(0);
    const Box vip = Find(kGold);
    ASSERT_GT(vip.count, 20) << "VIP icon 3 of image set 25";
    ASSERT_GT(name.count, 5);
    EXPECT_NEAR(name.right, vip.left, 4) << "at the name line's right end";
    // The union line in its yellow-to-orange shades, a font line above the name (y grows upwards).
    auto unionLine = [&] { return UnionLine(vip.left - 2); };  // the gold VIP icon is of the same shades
    const Box line = unionLine();
    EXPECT_GT(line.count, 10) << "the union line";
    EXPECT_GT(line.bottom, name.bottom) << "a line above the name";
    draw(1);
    EXPECT_EQ(0, unionLine().count) << "no union line on a fight map";
    EXPECT_GT(Find(kGold).count, 20) << "the VIP icon on every map";
}

TEST_F(ActorDisplayTest, TheTalkBubbleLastsItsLength)
{
    m_pManager->m_eGameState = E_MAINLOOP;
    CMonster* m = AddMonster(7, 0.0f, 1.0f);
    m->SetIsShowName(false);
    SetString(90001, "Halt!");
    m->Talk(90001, 3000, 0xFF00FF00u);
    EXPECT_EQ("Halt!", m->GetTalkText());
    EXPECT_GT(m->GetTalkWidth(), 0) << "measured by the label";
    auto green = [&] {
        Clear();
        m->Display2DContent();
        return Find(Rgba{0, 255, 0, 255}).count;
    };
    EXPECT_GT(green(), 10);
    vx::time::SetCurTime(vx::time::GetCurTime() + 3000);
    EXPECT_EQ(0, green()) << "gone after 3000 ms";
    m->TalkEx("Again", 500, 0xFF00FF00u);
    EXPECT_GT(green(), 10);
}

// ---- Attach points and the world matrix ----

TEST_F(ActorDisplayTest, AttachPointsFollowTheWorldMatrix)
{
    CMonster* m = AddMonster(7, 2.0f, 1.0f);
    kmMat4 mat;
    kmVec3 pos{0, 0, 0};
    EXPECT_FALSE(m->CalculateAttachPoint(0, mat, pos)) << "no model";
    m->SetModelID(1);
    m->SetDir(kRight);
    Tick(16);
    m->AI(m_pManager->GetMainCamera(), nullptr);
    const kmMat4& world = m->GetWorldMatrix();
    EXPECT_FLOAT_EQ(2.0f, world.mat[12]);
    EXPECT_FLOAT_EQ(1.0f, world.mat[13]);
    EXPECT_NEAR(1.1f, std::sqrt(world.mat[0] * world.mat[0] + world.mat[1] * world.mat[1] + world.mat[2] * world.mat[2]),
                1e-4f)
        << "monsters are drawn 1.1 times their scale";
    ASSERT_TRUE(m->CalculateAttachPoint(0, mat, pos));
    EXPECT_NEAR(2.0f, pos.x, 1e-3f);
    EXPECT_NEAR(1.0f + 1.6f * 1.1f, pos.y, 0.05f) << "the head on the body's top, bobbing a little";

    // A strike box round the head is refreshed by the update: left 0.5, top 0.25, right 1, bottom 0.75.
    m->AddStrikeBox(0, 0.5f, 0.25f, 1.0f, 0.75f);
    EXPECT_FALSE(m->GetStrikeBoxes().front().bValid);
    m->AI(m_pManager->GetMainCamera(), nullptr);
    ASSERT_TRUE(m->CalculateAttachPoint(0, mat, pos));  // the bob has moved on a little since
    const tagStrikeBox& box = m->GetStrikeBoxes().front();
    EXPECT_TRUE(box.bValid);
    EXPECT_NEAR(pos.x - 0.5f, box.vCorner[0].x, 1e-4f);
    EXPECT_NEAR(pos.y - 0.25f, box.vCorner[0].y, 0.01f);
    EXPECT_NEAR(pos.x + 1.0f, box.vCorner[2].x, 1e-4f);
    EXPECT_NEAR(pos.y + 0.75f, box.vCorner[2].y, 0.01f);

    // An effect attached to the monster's head takes that point as its place.
    CEffect* e = m_scene->AddEffect();
    e->SetEffectType(4);
    e->SetEffectLife(-1);
    e->AttachToShape(TYPE_MONSTER, m->GetID(), 0);
    e->AI(m_pManager->GetMainCamera(), nullptr);
    EXPECT_NEAR(pos.x, e->GetWorldMatrix().mat[12], 1e-3f);
    EXPECT_NEAR(pos.y, e->GetWorldMatrix().mat[13], 1e-3f);

    // A player facing left is mirrored; facing right it is not.
    m_main->SetModelID(11);
    for (float dir : {kLeft, kRight}) {
        m_main->SetDir(dir);
        m_main->AI(m_pManager->GetMainCamera(), nullptr);
        const float det = kmMat4Determinant(&m_main->GetWorldMatrix());
        EXPECT_EQ(dir < 0.0f, det < 0.0f) << dir;
    }
}

// A monster that draws a weapon in its hand and an icon over its head, as the
// monsters' and players' own drawing does.
class ArmedMonster : public CMonster {
public:
    void Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override
    {
        CShape::Display(pCamera, pFrustum);
        RenderWeapon(weapon, attach_point_hand_right_hold, 0, 0, 0, 0xFFFFFFFFu, false);
        const kmVec3 above{GetPosX() - 1.5f, GetPosY(), GetPosZ()};
        Render2DTexIcon(&above, 0, 4, 1.0f, 1.0f, 0.5f);
    }
    vx::model::tagAnimInfo weapon;
};

TEST_F(ActorDisplayTest, TheWeaponHangsOnItsAttachPointAndIconsStandInTheScene)
{
    ConnectPlain();  // no lost-connection box over the scene
    for (int i = 0; i < CInterface::kSlotCount; ++i) {
        if (vx::ui::Dialog* page = m_pInterface->GetPage(i)) page->ShowWindow(false);
    }
    m_pManager->m_eGameState = E_MAINLOOP;
    ArmedMonster* m = new ArmedMonster();
    m->SetID(7);
    m->SetModelID(1);
    m->SetWeaponModelID(101);
    m->SetPosXY(0.0f, 0.0f);
    m->ShowShadow(false);
    m_scene->AddObject(m);
    Tick(16);
    Tick(16);
    // The blade's colour, away from the idle stick's light ring in the lower left.
    int right = 0, top = 0;
    StickCornerPixels(&right, &top);
    const auto blade = [&] { return Find(Rgba{224, 224, 240, 255}, 12, right, top); };
    const Box sword = blade();
    ASSERT_GT(sword.count, 20) << "the blade";
    // The knight's hand is 0.5 above... its arm pivot at 1.2; the blade hangs from there upwards.
    const float s = Scale();
    EXPECT_GT(sword.top - sword.bottom, static_cast<int>(0.5f * 8.0f * s)) << "a blade about a unit long";
    const Box icon = Find(kNavy);
    ASSERT_GT(icon.count, 20) << "icon 4 as a quad beside the monster";
    EXPECT_LT(icon.right, sword.left) << "one and a half units left of it";
    EXPECT_NEAR(icon.right - icon.left + 1, icon.top - icon.bottom + 1, 2) << "one unit square";

    m->SetWeaponModelID(0);
    Tick(16);
    EXPECT_EQ(0, blade().count) << "no weapon model, nothing drawn";
}

TEST_F(ActorDisplayTest, EffectsShowTheirNumberAndTheirParticlesFollowThem)
{
    CMonster* src = AddMonster(7, 0.0f, 1.0f);
    CEffect* e = m_scene->AddEffect();
    e->SetEffectType(3);
    e->SetEffectLife(-1);
    e->SetPosXY(-2.0f, 1.0f);
    e->SetGravSrcType(TYPE_MONSTER);
    e->SetGravSrcID(src->GetID());
    e->Set2DParticle("particle/ring_radius.plist");
    ASSERT_NE(nullptr, e->Get2DParticle());
    EXPECT_FLOAT_EQ(0.0f, e->GetFixAngle());
    e->Enable2DEffect(true);
    Tick(16);
    e->AI(nullptr, nullptr);
    kmVec2 p{0.0f, 0.0f};
    m_pManager->Coordinate3DTo2D(kmVec3{e->GetPosX(), e->GetPosY(), e->GetPosZ()}, p);
    EXPECT_NEAR(p.x, e->Get2DParticle()->getPosition().x, 1e-3f) << "the particles stand where the effect projects";
    EXPECT_NEAR(p.y, e->Get2DParticle()->getPosition().y, 1e-3f);

    // A display number over a plain effect: "X3" in its pink.
    CEffect* n = m_scene->AddEffect();
    n->SetEffectType(4);
    n->SetPosXY(0.0f, 1.0f);
    Clear();
    n->Display2DContent();
    EXPECT_EQ(0, Find(Rgba{243, 206, 223, 255}).count);
    n->SetDisplayNumber(3);
    n->Display2DContent();
    EXPECT_GT(Find(Rgba{243, 206, 223, 255}).count, 5);
}

TEST_F(ActorDisplayTest, AnEffectDrawnIntoAPageFollowsItsActor)
{
    CMonster* m = AddMonster(7, 2.0f, 1.0f);
    m->SetScale(2.0f);
    m->SetDir(kRight);
    CEffect* e = m->AddEffect(2556, -1, 0);
    e->SetXOffset(0.5f);
    e->SetYOffset(0.25f);
    e->SetEffectScale(0.5f);
    CMainCamera* camera = m_pManager->GetMainCamera();
    e->DisplayforWindows(&camera->GetViewMatrix(), &camera->GetBillboardZ(), &camera->GetBillboardY(), 1);
    EXPECT_FLOAT_EQ(2.5f, e->GetPosX());
    EXPECT_FLOAT_EQ(1.25f, e->GetPosY());
    EXPECT_FLOAT_EQ(1.0f, e->GetScale()) << "the actor's scale times the effect's";
    EXPECT_FLOAT_EQ(2.5f, e->GetWorldMatrix().mat[12]);
    EXPECT_FLOAT_EQ(1.25f, e->GetWorldMatrix().mat[13]);
}

// ---- Standing points and summons ----

TEST_F(ActorDisplayTest, StandingPointsReachTheTargetBySkillType)
{
    CMonster* me = AddMonster(7, 8.0f, 0.0f);
    CMonster* target = AddMonster(8, 2.0f, 0.0f);
    target->SetShapeRect(RECTF{1.5f, 2.5f, -0.5f, 0.5f});
    struct Case {
        int skill;
        float xMin, xMax, yMin, yMax;  // where the random point may fall
    } cases[] = {
        // 1001: type 0, left 2, top 1, right 5, bottom 1.
        {1001, 1.5f - 5.0f + 0.01f, 2.5f + 5.0f - 0.01f, -0.5f - 1.0f, 0.5f + 1.0f},
        // 1002: type 3, all distances 1.
        {1002, 1.5f - 1.0f + 0.01f, 2.5f + 1.0f - 0.01f, -0.5f - 1.0f, 0.5f + 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        for (int i = 0; i < 40; i++) {
            const kmVec2 p = me->GetAttackShapePos(target, c.skill);
            EXPECT_GE(p.x, c.xMin - 1e-4f);
            EXPECT_LE(p.x, c.xMax + 1e-4f);
            EXPECT_GE(p.y, c.yMin - 1e-4f);
            EXPECT_LE(p.y, c.yMax + 1e-4f);
            const kmVec2 q = me->GetAttackShapePosEx(target, c.skill);
            EXPECT_GE(q.x, 2.5f - 1e-4f) << "the side facing the actor, right of the target";
            EXPECT_GE(q.y, 0.5f - 1e-4f);
        }
    }
    const kmVec2 t = me->GetAttackShapePos(target, 1004);
    EXPECT_FLOAT_EQ(2.0f, t.x) << "type 1 stands on the target";
    EXPECT_FLOAT_EQ(2.0f, me->GetAttackShapePosEx(target, 1004).x);

    // Facing left with skill 1001 (left 2, right 5) from the rect [7.5, 8.5]: x in [2.5, 9.5], y in [-1, 1].
    me->SetShapeRect(RECTF{7.5f, 8.5f, -0.5f, 0.5f});
    me->SetDir(kLeft);
    AddMonster(20, 3.0f, 0.5f)->SetShapeRect(RECTF{2.6f, 3.4f, 0.0f, 1.0f});
    AddMonster(21, 1.0f, 0.0f)->SetShapeRect(RECTF{0.5f, 1.5f, -0.5f, 0.5f});
    EXPECT_EQ(3, me->GetSkillAttackNum(1001)) << "the target, the one at 3 and the actor itself";
    EXPECT_EQ(0, me->GetSkillAttackNum(0));
}

TEST_F(ActorDisplayTest, ClearingSummonsHidesAndKillsThoseStillThere)
{
    CMonster* me = AddMonster(7, 0.0f, 0.0f);
    CMonster* a = AddMonster(30, 1.0f, 0.0f);
    CMonster* b = AddMonster(31, 2.0f, 0.0f);
    me->AddToAllSummonMonsters(30);
    me->AddToAllSummonMonsters(99);  // gone already
    me->AddToAllSummonMonsters(31);
    me->ClearAllSummonMonsters();
    EXPECT_TRUE(me->GetSummonList().empty());
    EXPECT_EQ(0, me->GetCurSummonMonsterNumber());
    for (CMonster* s : {a, b}) {
        EXPECT_FALSE(s->CheckVisible());
        EXPECT_EQ(0u, s->GetHP());
        EXPECT_EQ("d000", s->GetActionQueue().front().strActionName);
    }
}

TEST_F(ActorDisplayTest, AGroundBlockingMonsterBlocksItsCellsWhileVisible)
{
    CMonster* m = AddMonster(7, 5.0f, 0.0f);
    m->m_nBlock = 1;
    m->m_fBlockLeft = m->m_fBlockRight = m->m_fBlockTop = m->m_fBlockBottom = 0.5f;
    EXPECT_FALSE(PathAStar::IsBlock(5.0f, 0.0f));
    m->SetVisible(true);
    EXPECT_TRUE(PathAStar::IsBlock(5.0f, 0.0f));
    EXPECT_TRUE(PathAStar::IsBlock(4.6f, -0.4f));
    EXPECT_FALSE(PathAStar::IsBlock(5.6f, 0.0f));
    m->SetVisible(true);
    m->SetVisible(false);
    EXPECT_FALSE(PathAStar::IsBlock(5.0f, 0.0f)) << "freed once hidden";

    // Hiding ends the auto fight of a player below.
    CPlayer* rider = new CPlayer();
    m->AddObject(rider);
    rider->m_bAutoFight = true;
    m->SetVisible(false);
    EXPECT_FALSE(rider->InAAI());
}

TEST_F(ActorDisplayTest, ATouchOnTheFreeUseButtonHidesIt)
{
    CMonster* m = AddMonster(7, 0.0f, 1.0f);
    m->ShowFreeUseBtn(true);
    m->Display(m_pManager->GetMainCamera(), nullptr);
    const RECTF rc = m->GetFreeUseBtnRect();
    EXPECT_FLOAT_EQ(78.0f, rc.right - rc.left);
    EXPECT_FLOAT_EQ(79.0f, rc.bottom - rc.top);
    vx::input::Manager* input = vx::input::Manager::GetInstance();
    // Beside the button, then inside it; touches are view points, y downwards.
    for (float dx : {200.0f, 0.0f}) {
        vx::input::tagTouchesEvent* ev = input->GetCurTouchesEvent();
        ev->type = vx::input::TOUCHES_BEGAN;
        ev->count = 1;
        ev->touches[0].setTouchInfo(0, (rc.left + rc.right) / 2.0f + dx,
                                    vx::graphics::GetDesignHeight() - (rc.top + rc.bottom) / 2.0f);
        m->AI(nullptr, nullptr);
        EXPECT_EQ(dx != 0.0f, m->checkFreeBtnShow()) << dx;
    }
    input->GetCurTouchesEvent()->type = vx::input::TOUCHES_NONE;
}

// ---- Script hooks of the actor's own script ----

TEST_F(ActorDisplayTest, TheActorsOwnScriptHearsItsHooks)
{
    Put("monster_lua/hooks.lua",
        "hurt = 0 dead = 0 up = 0 baseup = 0 suc = 0 msg = ''\n"
        "function OnHurt() hurt = hurt + 1 end\n"
        "function DeadEffect() dead = dead + 1 end\n"
        "function StandUp() up = up + 1 end\n"
        "function base_Onstandup() baseup = baseup + 1 end\n"
        "function OnAttackSuc() suc = suc + 1 end\n"
        "function dispatchmsg(a, b, c) msg = a .. ',' .. b .. ',' .. c end\n");
    CMonster* m = AddMonster(7, 0.0f, 0.0f, 500);
    m->StartScript("monster_lua/hooks.lua", false);
    ASSERT_NE(nullptr, m->GetLuaScript());
    CToLuaScript& s = *m->GetLuaScript();

    m->LostHP(10, false, 0, m_main, BLOOD_ATTACK);
    EXPECT_EQ(1.0, Number(s, "hurt"));
    EXPECT_EQ(0, m->OnAttackSuc());
    EXPECT_EQ(1.0, Number(s, "suc"));
    EXPECT_EQ(1, m->DispatchMsg(4, 5, 6));
    EXPECT_EQ("4,5,6", Text(s, "msg"));
    CMonster* other = AddMonster(8, 3.0f, 0.0f);
    EXPECT_TRUE(other->SendMsgtoAround(9, 0));
    EXPECT_EQ("9,0,0", Text(s, "msg")) << "told by a monster of the scene";

    // A knock-down: the stand-up hook when its window ends, the base hook once it may move again.
    m->BeginKnockDownTime(300);
    for (int i = 0; i < 3; i++) {
        Tick(200);
        m->AI(nullptr, nullptr);
    }
    EXPECT_EQ(1.0, Number(s, "up"));
    EXPECT_EQ(1.0, Number(s, "baseup"));

    m->LostHP(10000, false, 0, m_main, BLOOD_ATTACK);
    EXPECT_EQ(1.0, Number(s, "dead"));
    EXPECT_EQ(2.0, Number(s, "hurt"));
}

TEST_F(ActorDisplayTest, AStoppedSkillWithoutItsOwnScriptTellsTheCommonSkillScript)
{
    std::unique_ptr<CToLuaScript> common = Run("common_skill.lua", "stopped = 0\n"
                                                                   "function OnSkillStop_1001(skill) stopped = stopped + 1 end\n");
    CToLuaScript* host = common.release();
    m_pManager->SetGlobalScript(1, host);
    CMonster* m = AddMonster(7, 0.0f, 0.0f);
    ASSERT_TRUE(m->UseSkill(1001, 0));
    m->StopSkill();
    EXPECT_EQ(1.0, Number(*host, "stopped"));
    m->StopSkill();
    EXPECT_EQ(1.0, Number(*host, "stopped")) << "a finished skill is not stopped again";
    m_pManager->SetGlobalScript(1, nullptr);
}

}  // namespace

// ---- Take-up arrow ----

TEST_F(ActorDisplayTest, TheBagItemArrowAnswersOnlyForItsItemName)
{
    m_pManager->m_eGameState = E_MAINLOOP;
    m_pManager->ShowTakeInBagGoodsArrow(90002, "herb");
    struct Case {
        const char* name;
        int ret;
    } cases[] = {{"herb", 1}, {"stone", 0}, {"", 0}, {nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "null");
        int value = -5;
        EXPECT_EQ(c.ret, m_pManager->GetIsShowTakeUpGoodsInScene(value, c.name));
        EXPECT_EQ(c.ret ? 90002 : -5, value) << "written only on a match";
    }
    // The fight loop keeps the arrow; any other state clears it.
    m_pManager->m_eGameState = E_FIGHTLOOP;
    m_pManager->CloseTakeInBagGoodsArrow();
    int value = 0;
    EXPECT_EQ(1, m_pManager->GetIsShowTakeUpGoodsInScene(value, "herb"));
    m_pManager->m_eGameState = E_MAINLOOP;
    m_pManager->CloseTakeInBagGoodsArrow();
    EXPECT_EQ(0, m_pManager->GetIsShowTakeUpGoodsInScene(value, "herb"));
    EXPECT_FALSE(m_pManager->m_bShowTakeInBagArrow);
    EXPECT_EQ(0, m_pManager->m_nTakeInBagArrowValue);
    EXPECT_STREQ("", m_pManager->m_szTakeInBagArrowName);
}

TEST_F(ActorDisplayTest, TheTakeUpArrowBobsOverItsMonsterWithItsLabel)
{
    m_pManager->m_eGameState = E_MAINLOOP;
    m_scene->isfightmap = 0;
    CMonster* m = new CMonster();
    ASSERT_TRUE(m->CreateByID(106, false));
    ASSERT_STRNE("", m->GetOrigname()) << "the row has an original name";
    m->SetID(9);
    m->SetPosXY(0.0f, 1.0f);
    m->SetIsShowName(true);
    m_scene->AddObject(m);
    m->AI(m_pManager->GetMainCamera(), nullptr);  // places the body, whose head the arrow follows
    const Rgba kOrange{255, 128, 0, 255};  // icon 77
    auto cyan = [] {
        int n = 0;
        for (const Rgba& p : GLTestContext::readPixels(0, 0, GLTestContext::kWidth, GLTestContext::kHeight)) {
            n += p.r < 60 && p.g > 150 && p.b > 200;
        }
        return n;
    };
    auto draw = [&](uint32_t clock) {
        vx::time::SetCurTime(clock);
        Clear();
        m->Display2DContent();
    };
    draw(8000);
    EXPECT_EQ(0, Find(kOrange).count) << "no arrow before it is shown";

    SetString(90002, "Pick up");
    m_pManager->ShowTakeInBagGoodsArrow(90002, m->GetOrigname());
    draw(8000 + 399);  // clock mod 800 below 400: bobbed down by 8
    const Box low = Find(kOrange);
    ASSERT_GT(low.count, 0);
    EXPECT_GT(cyan(), 10) << "the label text";
    draw(8000 + 400);
    const Box high = Find(kOrange);
    ASSERT_GT(high.count, 0);
    EXPECT_NEAR(Size(8.0f), high.bottom - low.bottom, 1.5f) << "an 8-pixel bob";
    kmVec2 head{0.0f, 0.0f};
    m_pManager->Coordinate3DTo2D(kmVec3{0.0f, 1.0f, m->GetPosZ()}, head);
    EXPECT_GT(static_cast<float>(high.bottom), ToWindowY(head.y)) << "over the name";

    m_pManager->ShowTakeInBagGoodsArrow(90003, m->GetOrigname());  // a text id without text
    draw(8000 + 400);
    EXPECT_GT(Find(kOrange).count, 0);
    EXPECT_EQ(0, cyan()) << "no label for an empty text";

    m_pManager->ShowTakeInBagGoodsArrow(90002, "someone else");
    draw(8000 + 400);
    EXPECT_EQ(0, Find(kOrange).count) << "another item's arrow";
    m_pManager->ShowTakeInBagGoodsArrow(90002, "");
    draw(8000 + 400);
    EXPECT_EQ(0, Find(kOrange).count) << "no arrow for an empty name";
}

// ---- Union badge and title icon ----

TEST_F(ActorDisplayTest, UnionBadgesAndTitlesComeFromTheirPages)
{
    CCreateGameUnionPage* pUnion = m_pInterface->GetCreateGameUnionPage();
    ASSERT_NE(nullptr, pUnion);
    uint32_t set = 77, icon = 77;
    EXPECT_FALSE(pUnion->GetGameUnionIconInfoSmall(99, set, icon));
    EXPECT_EQ(77u, set) << "untouched for an unknown badge";
    EXPECT_EQ(77u, icon);
    ASSERT_TRUE(pUnion->GetGameUnionIconInfoSmall(2, set, icon)) << "read from the badge file";
    EXPECT_EQ(5u, set);
    EXPECT_EQ(29u, icon);

    CTitlePage* pTitle = m_pInterface->GetTitlePage();
    ASSERT_NE(nullptr, pTitle);
    SetString(39812, "Hunter's mark");
    pTitle->Open();
    pTitle->Close();
    const CTitlePage::tagTitleInfo* p = pTitle->GetTitleInfoByTitleOriname("Hunter");
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("Hunter's mark", p->strName);
    EXPECT_EQ(5, p->nImageSetID);
    EXPECT_EQ(40, p->nIconID);
    EXPECT_EQ(nullptr, pTitle->GetTitleInfoByTitleOriname(""));
    EXPECT_EQ(nullptr, pTitle->GetTitleInfoByTitleOriname("Nobody"));
}

TEST_F(ActorDisplayTest, APlayersBadgeLeadsItsUnionLineAndItsTitleIconStandsAbove)
{
    m_pManager->m_eGameState = E_MAINLOOP;
    CTitlePage* pTitle = m_pInterface->GetTitlePage();
    ASSERT_NE(nullptr, pTitle);
    SetString(39813, "Guardian");
    pTitle->Open();
    pTitle->Close();
    CPlayer* other = AddUnionPlayer();
    other->SetCamp(2);  // an enemy: its HP fill is red, not blue
    other->SetMaxHP(100);
    other->SetHP(40);
    other->GetUnionInfo().nLogo = 1;  // small icon 25 of set 5
    std::snprintf(other->GetCurTitle().szTitle, sizeof(other->GetCurTitle().szTitle), "%s", "Guardian");
    const Rgba kTeal{0, 128, 128, 255};   // badge: icon 25 of set 5
    const Rgba kBlue{0, 130, 200, 255};   // title: icon 43 of set 5
    auto draw = [&](int fight) { DrawOn(other, fight); };
    draw(0);
    const Box badge = Find(kTeal);
    const Box title = Find(kBlue);
    ASSERT_GT(badge.count, 0);
    ASSERT_GT(title.count, 0);
    const Box line = UnionLine();
    ASSERT_GT(line.count, 10);
    EXPECT_NEAR(line.left, badge.right + 1, 3) << "the badge ends where the union line begins";
    EXPECT_NEAR(line.bottom, badge.bottom, Size(8.0f)) << "on the union line";
    EXPECT_GT(title.bottom, badge.top) << "the title icon above the union line";
    // The 2-texel icon is filtered at its edges: measure its blue-tinted pixels.
    const Box tinted = Find(kBlue, 60);
    EXPECT_NEAR(Size(2.0f * 1.2f), tinted.right - tinted.left + 1, 1.5f) << "at 1.2 times its size";

    // On a fight map: no badge; the HP bar takes the title's place.
    draw(1);
    EXPECT_EQ(0, Find(kTeal).count);
    EXPECT_EQ(0, Find(kBlue).count);
    EXPECT_GT(Find(kFillRed).count, 0) << "the HP bar";
    other->GetCurTitle().szTitle[0] = '\0';
    draw(0);
    EXPECT_EQ(0, Find(kBlue).count) << "no title in use";
}

// The name plate's box, which the plate checks hold against the screen's
// controls, takes in the worn title's icon over the name where it is drawn
// (no HP bar), with the name and union lines.
TEST_F(ActorDisplayTest, ThePlatesBoxHoldsTheWornTitle)
{
    m_pManager->m_eGameState = E_MAINLOOP;
    CTitlePage* pTitle = m_pInterface->GetTitlePage();
    ASSERT_NE(nullptr, pTitle);
    SetString(39811, "Wanderer");
    pTitle->Open();
    pTitle->Close();
    CPlayer* other = AddUnionPlayer();
    std::snprintf(other->GetCurTitle().szTitle, sizeof(other->GetCurTitle().szTitle), "%s", "Wanderer");
    const Rgba kPlum{90, 58, 106, 255};  // title: icon 71 of set 5, a plate with its name
    for (int fight : {0, 1}) {
        other->ShowHpBar(fight == 0);  // on a fight map without its HP bar the title is drawn too
        DrawOn(other, fight);
        const Box title = Find(kPlum, 20);
        ASSERT_GT(title.count, 100) << fight;
        float l = 0, r = 0, lo = 0, hi = 0;
        ASSERT_TRUE(other->NamePlateBox(&l, &r, &lo, &hi));
        EXPECT_LE(ToWindowX(l) - 1.0f, title.left) << fight;
        EXPECT_GE(ToWindowX(r) + 1.0f, title.right) << fight;
        EXPECT_LE(ToWindowY(lo) - 1.0f, title.bottom) << fight;
        EXPECT_GE(ToWindowY(hi) + 1.0f, title.top) << fight << ": the box's top at " << ToWindowY(hi);
    }
}

// ---- Name plates ----

// Another player standing beside the main player (a hired mercenary on a
// fight map) keeps its name plate clear of the main player's: its name line,
// in the ally's blue, stands above the main player's green one instead of
// running into it, and a player standing apart keeps its plate where it is.
TEST_F(ActorDisplayTest, AnotherPlayersNamePlateStandsClearOfTheMainPlayers)
{
    m_pManager->m_eGameState = E_MAINLOOP;
    m_scene->isfightmap = 1;
    m_main->SetName("Aster");
    m_main->SetPosXY(0.0f, 1.0f);  // in the middle of the view
    CPlayer* other = new CPlayer();
    other->SetID(78);
    other->SetCamp(1);
    other->SetName("Weyr");
    m_scene->AddObject(other);
    const Rgba kGreen{16, 230, 0, 255};  // the main player's name
    const Rgba kBlue{0, 150, 255, 255};  // an ally's name on a fight map
    // Drawn one by one, or by the scene's 2D pass, which works the main
    // player's plate out once for all the others (the main player moves too).
    bool bScenePass = false;
    auto draw = [&](float dx) {
        other->SetPosXY(m_main->GetPosX() + dx, m_main->GetPosY());
        m_main->AI(m_pManager->GetMainCamera(), nullptr);
        other->AI(m_pManager->GetMainCamera(), nullptr);
        Clear();
        if (bScenePass) {
            m_scene->Display2DContent();
        } else {
            m_main->Display2DContent();
            other->Display2DContent();
        }
    };
    struct Case {
        float dx;
        bool beside;
        bool scenePass;
        float mainX;
    };
    const Case cases[] = {{0.4f, true, false, 0.0f},  {-0.3f, true, false, 0.0f}, {0.0f, true, false, 0.0f},
                          {3.0f, false, false, 0.0f}, {0.4f, true, true, 0.0f},   {3.0f, false, true, 0.0f},
                          {-0.3f, true, true, 0.5f}};
    draw(3.0f);
    const int apartBottom = Find(kBlue, 40).bottom;
    for (const Case& c : cases) {
        bScenePass = c.scenePass;
        m_main->SetPosXY(c.mainX, 1.0f);
        draw(c.dx);
        const Box mine = Find(kGreen, 40);
        const Box its = Find(kBlue, 40);
        ASSERT_GT(mine.count, 10) << c.dx;
        ASSERT_GT(its.count, 10) << c.dx;
        const bool apart = its.right < mine.left || mine.right < its.left || its.bottom > mine.top;
        EXPECT_TRUE(apart) << "at " << c.dx << ": names at x " << mine.left << "-" << mine.right << " and " << its.left
                           << "-" << its.right << ", y " << mine.bottom << "-" << mine.top << " and " << its.bottom
                           << "-" << its.top;
        if (c.beside) {
            EXPECT_GT(its.bottom, mine.top) << "at " << c.dx << ": above the main player's plate";
        } else {
            EXPECT_EQ(its.bottom, apartBottom) << "a plate standing apart stays at its head";
        }
        if (c.scenePass) {
            m_scene->Display2DContent();
            float box[4];
            EXPECT_FALSE(m_scene->MainPlateBoxOfPass(box)) << "nothing kept once the pass is over";
        }
    }
}
