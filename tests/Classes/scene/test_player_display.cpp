// The player drawn in headless frames and read back: body groups from the
// equipment, the weapon on attach point 13 (and 12 for occupation 3, the pick
// on 15 while mining), the gem glow, red after a hit, the wing and the role
// window's old equipment. The sample role is devserver's; manual clock.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ActorWorld.h"
#include "GLTestContext.h"
#include "PageTap.h"
#include "PixelBox.h"
#include "ScriptTestSupport.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "km/GL/matrix.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/maincamera.h"
#include "VeilPaths.h"
#include "vxGraphics/vxGraphics.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include "vxUI/vxDialog.h"

namespace {

// Texture colours of the sample models.
const Rgba kSword{224, 224, 240, 255};
const Rgba kArmor{128, 48, 192, 255};
const Rgba kPads{224, 192, 32, 255};
const Rgba kPick{64, 224, 160, 255};
const Rgba kWing{240, 240, 96, 255};
const Rgba kKnight{176, 176, 192, 255};
const Rgba kGlow[4] = {{255, 96, 16, 255}, {192, 64, 255, 255}, {48, 208, 255, 255}, {48, 255, 48, 255}};

constexpr int kTolerance = 10;

// Whether a window pixel (GL rows, bottom up) lies in the lower left corner
// where the HUD draws the idle stick's ring and knob over every scene.
bool InStickCorner(int x, int y)
{
    int right = 0, top = 0;
    StickCornerPixels(&right, &top);
    return x <= right && y <= top;
}

// Pixels of the colour inside a window box (all of the window by default),
// the stick's corner left out.
int Count(const Rgba& colour, int x0 = 0, int y0 = 0, int x1 = GLTestContext::kWidth, int y1 = GLTestContext::kHeight)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, GLTestContext::kWidth);
    y1 = std::min(y1, GLTestContext::kHeight);
    if (x1 <= x0 || y1 <= y0) {
        return 0;
    }
    const std::vector<Rgba> px = GLTestContext::readPixels(x0, y0, x1 - x0, y1 - y0);
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgba& p = px[static_cast<size_t>(y - y0) * static_cast<size_t>(x1 - x0) + static_cast<size_t>(x - x0)];
            n += !InStickCorner(x, y) && pixels::Near(p, colour, kTolerance) ? 1 : 0;
        }
    }
    return n;
}

// The colour as the model shows it tinted red: only its red channel left.
Rgba Reddened(const Rgba& c)
{
    return Rgba{c.r, 0, 0, 255};
}

// Width in window pixels of the horizontal run of a colour's pixels.
int Width(const Rgba& colour)
{
    const pixels::Box b = pixels::Find(colour, kTolerance);
    return b.count ? b.right - b.left + 1 : 0;
}

std::string ReadRole()
{
    std::ifstream in(VEIL_SOURCE_DIR + "/assets/devserver/role.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A player that hangs its wing on after its own drawing, as the pages that show wings do.
class WingedPlayer : public CPlayer {
public:
    void Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override
    {
        CPlayer::Display(pCamera, pFrustum);
        if (GetFaceNum() == 1000) {  // the body was drawn
            RenderWing(GetBodyAnim(), nullptr);
        }
    }
};

class PlayerDisplayTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_scene = new CScene();
        m_main = actorworld::Open(m_pManager, m_scene, 11, -20.0f, 20.0f, 0.0f, -1.0f);
        ASSERT_EQ(1, m_main->json_decode(ReadRole()));
        // Connected, so the frames run the scene's update; the town's pages hidden.
        ConnectPlain();
        for (int i = 0; i < CInterface::kSlotCount; ++i) {
            if (vx::ui::Dialog* page = m_pInterface->GetPage(i)) page->ShowWindow(false);
        }
        m_pManager->m_eGameState = E_MAINLOOP;
        Frames(300);
    }
    void TearDown() override
    {
        actorworld::Close(m_pManager);
        ScriptTest::TearDown();
        CleanObjGarbage(true);
    }

    // Two frames, the first after ms.
    void Frames(int ms)
    {
        Tick(ms);
        Tick(0);
    }

    // Window pixel (GL rows, bottom up) of a world point through the camera's orthographic view.
    std::pair<int, int> Window(const kmVec3& world)
    {
        const CMainCamera* camera = m_pManager->GetMainCamera();
        const float a = GetViewAspect();
        const float left = camera->m_vLookAt.x - 4.0f * a;
        const float bottom = camera->m_vLookAt.y - 4.0f;
        return {static_cast<int>(std::lround((world.x - left) / (8.0f * a) * GLTestContext::kWidth)),
                static_cast<int>(std::lround((world.y - bottom) / 8.0f * GLTestContext::kHeight))};
    }

    // Pixels of the colour on the part of a handle just above the main player's attach point.
    int AboveHand(int nPoint, const Rgba& colour, float fFrom, float fTo)
    {
        kmMat4 m;
        kmVec3 hand{0, 0, 0};
        EXPECT_TRUE(m_main->CalculateAttachPoint(nPoint, m, hand));
        const auto low = Window(kmVec3{hand.x, hand.y + fFrom, hand.z});
        const auto high = Window(kmVec3{hand.x, hand.y + fTo, hand.z});
        return Count(colour, low.first - 12, low.second, low.first + 13, high.second);
    }

    CGoods* Weapon() { return m_main->GetGoodsInEquip(1); }

    CScene* m_scene = nullptr;
    CPlayer* m_main = nullptr;
};

// ---- Weapons on their attach points ----

TEST_F(PlayerDisplayTest, TheWeaponHangsOnItsHandsByOccupationAndThePickWhileMining)
{
    // Attach points 12 and 13 stand apart on the sideways figure; a blade rises
    // a unit from its hand, the pick half a unit.
    struct Case {
        const char* what;
        uint32_t occ;
        bool mining;
        bool swordAt12, swordAt13, pickAt15;
    } cases[] = {
        {"occupation 1", 1, false, false, true, false},
        {"occupation 3: two weapons", 3, false, true, true, false},
        {"occupation 3 mining: the pick alone", 3, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_main->GetPlayerProperty().occ = c.occ;
        if (c.mining) {
            m_main->BeginMining();
        }
        Frames(16);
        EXPECT_EQ(c.swordAt13, AboveHand(13, kSword, 0.55f, 0.9f) > 40);
        EXPECT_EQ(c.swordAt12, AboveHand(12, kSword, 0.55f, 0.9f) > 40);
        EXPECT_EQ(c.pickAt15, AboveHand(15, kPick, 0.05f, 0.4f) > 40);
        if (c.mining) {
            EXPECT_LT(Count(kSword), 5) << "no blade while mining";
            m_main->StopMining();
        }
    }
}

TEST_F(PlayerDisplayTest, TheOccupationsWeaponStandsInWithoutAWeaponItem)
{
    CGoods* pSword = Weapon();
    ASSERT_NE(nullptr, pSword);
    m_main->SetGoodsInEquip(1, nullptr);
    Frames(16);
    EXPECT_EQ(80u, m_main->GetWeaponModelID()) << "occupation 1";
    EXPECT_GT(AboveHand(13, kSword, 0.55f, 0.9f), 40) << "model 80, groups 0 at level 0 element 0";
    EXPECT_EQ(-1, m_main->GetGemGlowKind());
    EXPECT_EQ(pSword, m_main->GetWeapon(false)) << "the weapon before the change";
    EXPECT_EQ(nullptr, m_main->GetWeapon(true));
}

TEST_F(PlayerDisplayTest, TheGemGlowTakesTheLastSocketThatNamesAKind)
{
    // Sockets are visited 231 to 238, then 230; gems are found by their goods "index".
    struct Case {
        const char* what;
        std::vector<std::pair<int, uint32_t>> sockets;
        int kind;
    } cases[] = {
        {"thunder in 232", {{232, 3201}}, 1},
        {"thunder in 232, fire in 230", {{232, 3201}, {230, 3101}}, 0},
        {"frost in 235, poison in 237", {{235, 3301}, {237, 3401}}, 3},
        {"poison in 231, an unknown gem in 238", {{231, 3401}, {238, 77}}, 3},
        {"no gem", {}, -1},
    };
    CGoods* pSword = Weapon();
    ASSERT_NE(nullptr, pSword);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 230; s <= 238; ++s) pSword->setEGP(s, 0);
        for (const auto& socket : c.sockets) pSword->setEGP(socket.first, socket.second);
        Frames(16);
        EXPECT_EQ(c.kind, m_main->GetGemGlowKind());
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(k == c.kind, AboveHand(13, kGlow[k], 0.55f, 0.9f) > 40) << "glow " << k;
        }
    }
}

TEST_F(PlayerDisplayTest, AGeneralBodyHoldsItsGeneralsTwoWeapons)
{
    // The role's fighting general (1, listed by the generals page) holds model
    // 101 in both hands: group 0 on the left shows the fire glow level, group 1
    // on the right the thunder one.
    ASSERT_EQ(1, m_main->getCurrentFightGeneralID());
    m_main->SetPosXY(-4.0f, -1.0f);
    CPlayer* general = new CPlayer();
    general->SetID(88);
    general->SetModelID(1);
    general->SetPosXY(0.0f, -1.0f);
    general->SetGeneralBody(true);
    m_scene->AddObject(general);
    Frames(16);
    EXPECT_EQ(1000, general->GetFaceNum());
    auto above = [&](int nPoint, const Rgba& colour) {
        kmMat4 m;
        kmVec3 hand{0, 0, 0};
        EXPECT_TRUE(general->CalculateAttachPoint(nPoint, m, hand));
        const auto low = Window(kmVec3{hand.x, hand.y + 0.55f, hand.z});
        const auto high = Window(kmVec3{hand.x, hand.y + 0.9f, hand.z});
        return Count(colour, low.first - 12, low.second, low.first + 13, high.second);
    };
    EXPECT_GT(above(12, kGlow[0]), 40) << "left hand";
    EXPECT_GT(above(13, kGlow[1]), 40) << "right hand";
    EXPECT_EQ(0, above(13, kGlow[0]));

    // A general the generals page does not list holds nothing.
    m_pInterface->GetMilitaryOfficerMainPage()->DeletGeneral();
    Frames(16);
    EXPECT_EQ(0, above(12, kGlow[0]) + above(13, kGlow[1]));
}

TEST_F(PlayerDisplayTest, LoadingTheWeaponModelSelectsItsGroupsForTheItem)
{
    // The role's sword: level (property 7) 3; a frost gem in 233; level 25 asked: element 2.
    Weapon()->setEGP(233, 3301);
    vx::model::Model* sword = vx::model::Manager::GetInstance()->GetModel(101);
    ASSERT_NE(nullptr, sword);
    sword->ShowGroup(true, 0, 0);
    m_main->LoadWeaponModel(25);
    EXPECT_EQ(2, m_main->GetGemGlowKind());
    const auto& blade = sword->m_groupShow[0];
    EXPECT_EQ(1, blade.m_bShow);
    EXPECT_EQ(3u, blade.m_nSubSet);
    EXPECT_EQ(2u, blade.m_nLevel);
    const auto& glow = sword->m_groupShow[1];
    EXPECT_EQ(1, glow.m_bShow);
    EXPECT_EQ(0u, glow.m_nSubSet);
    EXPECT_EQ(2u, glow.m_nLevel) << "the frost level";
    EXPECT_EQ(0, sword->m_groupShow[2].m_bShow) << "the rest hidden";

    // Mining shows every group as it is.
    m_main->BeginMining();
    m_main->SetWeaponModelID(101);
    m_main->LoadWeaponModel(25);
    EXPECT_EQ(1, sword->m_groupShow[2].m_bShow);
    EXPECT_EQ(0u, sword->m_groupShow[0].m_nSubSet);
    m_main->StopMining();
}

// ---- Colour ----

TEST_F(PlayerDisplayTest, BodyAndWeaponAreRedForAQuarterSecondAfterAHit)
{
    struct Case {
        int after;
        bool red;
    } cases[] = {{0, true}, {100, true}, {249, true}, {250, false}, {400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        Frames(1000);
        m_main->LostHP(1, false, 0, nullptr, BLOOD_ATTACK);
        Tick(c.after);
        EXPECT_EQ(c.red, Count(Reddened(kArmor)) > 200) << "the body";
        EXPECT_EQ(!c.red, Count(kArmor) > 200);
        EXPECT_EQ(c.red, AboveHand(13, Reddened(kSword), 0.55f, 0.9f) > 40) << "the weapon";
        EXPECT_EQ(!c.red, AboveHand(13, kSword, 0.55f, 0.9f) > 40);
    }
}

TEST_F(PlayerDisplayTest, TheStandUpBlinkAlternatesItsColourWithTheModelColour)
{
    // Red (ARGB FFFF0000) for the first 200 ms of every 400, for 800 ms; then no hit red either.
    m_main->m_dwBlinkStart = vx::time::GetCurTime();
    struct Step {
        int advance;
        bool red;
    } steps[] = {{50, true}, {200, false}, {200, true}, {200, false}, {200, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.advance);
        Tick(s.advance);
        EXPECT_EQ(s.red, Count(Reddened(kArmor)) > 200);
        EXPECT_EQ(!s.red, Count(kArmor) > 200);
    }
    EXPECT_EQ(0u, m_main->m_dwBlinkStart) << "the blink is over";
}

// ---- Body groups ----

TEST_F(PlayerDisplayTest, ShoulderAndClothesGroupsFollowTheEquipment)
{
    CGoods* pPads = new CGoods();
    ASSERT_EQ(1, pPads->json_decode(std::string(
                     "{\"origname\":\"armor_01\",\"uuid\":\"u-pads\",\"propertyarray\":[{\"pid\":7,\"pvalue\":2}]}")));
    m_main->AddGoods(pPads, false);
    CGoods* pArmor = m_main->GetGoodsInEquip(2);
    ASSERT_NE(nullptr, pArmor);
    struct Case {
        const char* what;
        CGoods* clothes;
        CGoods* shoulder;
        bool armor, pads;
    } cases[] = {
        {"the role's armour (level 2), no shoulder", pArmor, nullptr, true, false},
        {"no clothes: level 1", nullptr, nullptr, false, false},
        {"shoulder pads of level 2", nullptr, pPads, false, true},
        {"both", pArmor, pPads, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_main->SetGoodsInEquip(2, c.clothes);
        m_main->SetGoodsInEquip(4, c.shoulder);
        Frames(16);
        EXPECT_EQ(c.armor, Count(kArmor) > 200);
        EXPECT_EQ(!c.armor, Count(kKnight) > 2000) << "the plain clothes";
        EXPECT_EQ(c.pads, Count(kPads) > 100);
    }
    EXPECT_EQ(1000, m_main->GetFaceNum()) << "the body was drawn";
}

TEST_F(PlayerDisplayTest, OnlyTheMainPlayerIsDrawnDuringATalkInTheTown)
{
    CPlayer* other = new CPlayer();
    ASSERT_EQ(1, other->json_decode(ReadRole()));
    other->SetID(77);
    other->SetPosXY(4.0f, -1.0f);
    m_scene->AddObject(other);
    Frames(16);
    EXPECT_EQ(1000, other->GetFaceNum());
    const int both = Count(kArmor);
    m_pManager->setTalkState(1);
    Frames(16);
    EXPECT_EQ(0, other->GetFaceNum());
    EXPECT_EQ(1000, m_main->GetFaceNum());
    EXPECT_NEAR(both / 2, Count(kArmor), both / 8) << "one body left";
    m_pManager->setTalkState(0);
}

TEST_F(PlayerDisplayTest, PlayersBeyondTheShownSettingAreNotDrawn)
{
    // The settings page shows 15 players; the main player is drawn whatever the count.
    std::vector<CPlayer*> others;
    for (uint32_t i = 0; i < 16; ++i) {
        CPlayer* p = new CPlayer();
        p->SetID(9000 + i);
        p->SetModelID(1);
        p->SetPosXY(-3.0f + 0.4f * static_cast<float>(i), -1.5f);
        m_scene->AddObject(p);
        others.push_back(p);
    }
    Frames(16);
    int drawn = 0;
    for (CPlayer* p : others) drawn += p->GetFaceNum() == 1000 ? 1 : 0;
    EXPECT_EQ(1000, m_main->GetFaceNum());
    EXPECT_EQ(14, drawn) << "the main player and 14 others make 15";
    EXPECT_EQ(1000, others.front()->GetFaceNum());
    EXPECT_EQ(0, others.back()->GetFaceNum());
}

// ---- Wing ----

TEST_F(PlayerDisplayTest, TheWingHangsOnTheBackUnlessItsIdIsZero)
{
    // Wing 1; horcrux step 1 level 2 (row 2002) picks the large pair, step 0 (row 1002) the small one.
    std::string role = ReadRole();
    WingedPlayer* large = new WingedPlayer();
    ASSERT_EQ(1, large->json_decode(role));
    const size_t at = role.find("\"steps\":1");
    ASSERT_NE(std::string::npos, at);
    role.replace(at, 9, "\"steps\":0");
    WingedPlayer* small = new WingedPlayer();
    ASSERT_EQ(1, small->json_decode(role));
    large->SetID(77);
    small->SetID(78);
    for (CPlayer* p : {static_cast<CPlayer*>(large), static_cast<CPlayer*>(small)}) {
        p->SetPosXY(4.0f, -1.0f);
        m_scene->AddObject(p);
    }
    struct Case {
        WingedPlayer* who;
        int id;
        bool drawn;
    } cases[] = {{large, 1, true}, {large, 0, false}, {large, -1, false}, {small, 1, true}};
    int widths[2] = {0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        large->SetVisible(c.who == large);
        small->SetVisible(c.who == small);
        c.who->SetWingID(c.id);
        Frames(16);
        EXPECT_EQ(c.drawn, Count(kWing) > 100);
        if (c.drawn) {
            widths[c.who == small] = Width(kWing);
        }
    }
    ASSERT_GT(widths[1], 0);
    EXPECT_NEAR(1.5, static_cast<double>(widths[0]) / widths[1], 0.05) << "2.4 units against 1.6";
}

// ---- Role window ----

class RoleWindowTest : public PlayerDisplayTest {
protected:
    // The page's model view: orthographic 2 wide, the eye at (0, 1, 4) on (0, 1, 0).
    void DrawRoleWindow()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        kmMat4 proj, view;
        vx::math::MathMatrixOrthoLH(&proj, 2.0f, 2.0f * GLTestContext::kHeight / GLTestContext::kWidth, 2.0f,
                                    256.0f);
        const kmVec3 eye{0.0f, 1.0f, 4.0f}, at{0.0f, 1.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
        vx::math::MathMatrixLookAtLH(&view, &eye, &at, &up);
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLPushMatrix();
        kmGLLoadMatrix(&proj);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLPushMatrix();
        kmGLLoadMatrix(&view);
        glEnable(GL_DEPTH_TEST);
        m_main->DisplayForRoleWindow(m_anim, 0.0f, 0.0f, 0.0f, 1.0f, 1.5707964f, "s000", 1.0f, nullptr, nullptr);
        glDisable(GL_DEPTH_TEST);
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLPopMatrix();
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLPopMatrix();
    }
    vx::model::tagAnimInfo m_anim;
};

TEST_F(RoleWindowTest, TheOldEquipmentShowsFor499MillisecondsAfterAChange)
{
    // The role data's equipment was itself a change: its time has passed.
    Tick(500);
    DrawRoleWindow();
    EXPECT_GT(Count(kArmor), 500) << "the role's armour";
    EXPECT_GT(Count(kSword), 100) << "its weapon";

    // The armour comes off; the player's update sees the change.
    m_main->SetGoodsInEquip(2, nullptr);
    Tick(16);
    const uint32_t changed = m_main->GetEquipChangeTime();
    ASSERT_EQ(vx::time::GetCurTime(), changed);
    struct Step {
        uint32_t since;
        bool armor;
    } steps[] = {{0, true}, {250, true}, {499, true}, {500, false}, {900, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.since);
        Tick(static_cast<int>(changed + s.since - vx::time::GetCurTime()));
        DrawRoleWindow();
        EXPECT_EQ(s.armor, Count(kArmor) > 500);
        EXPECT_EQ(!s.armor, Count(kKnight) > 40000) << "the plain clothes (the pads have some too)";
    }

    // While transformed no weapon is drawn and the current equipment shows at once.
    m_main->SetGoodsInEquip(2, m_main->GetGoodsByID("u-armor-1"));
    Tick(16);
    m_main->SetChangeGroup(true);
    DrawRoleWindow();
    EXPECT_GT(Count(kArmor), 500);
    EXPECT_EQ(0, Count(kSword));
    m_main->SetChangeGroup(false);
}

}  // namespace
