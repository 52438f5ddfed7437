// End to end: the headless client logs in to devserver, enters the town with
// devserver's role and draws the player there: its armour (clothes group 2)
// and its sword (model 101 from the weapon item) rising from its right hand,
// over the town's backdrop.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "DevServerProcess.h"
#include "GLTestContext.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/maincamera.h"
#include "vxModel/vxModelManager.h"
#include "vxUI/vxDialog.h"

namespace {

using integration_player_display = WorldScenario;

// Pixels of a colour (per-channel tolerance 10) in a window box, GL rows bottom up.
int CountColour(int x, int y, int w, int h, const Rgba& colour)
{
    int n = 0;
    for (const Rgba& p : GLTestContext::readPixels(x, y, w, h)) {
        n += std::abs(p.r - colour.r) <= 10 && std::abs(p.g - colour.g) <= 10 && std::abs(p.b - colour.b) <= 10;
    }
    return n;
}

}  // namespace

TEST_F(integration_player_display, the_town_frame_shows_the_players_body_and_weapon)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(1, vx::model::Manager::GetInstance()->Create());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CScene* town = m_pManager->GetCurrentScene();
    ASSERT_NE(nullptr, town);
    EXPECT_EQ(1000, town->GetSceneID());
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(nullptr, me);
    ASSERT_NE(nullptr, me->GetGoodsInEquip(1)) << "devserver's role wields its sword";
    EXPECT_EQ(101u, me->GetGoodsInEquip(1)->getEGP(6));

    // Between the rocks, facing right; the town's pages hidden for the read-back.
    me->SetPosXY(6.0f, -2.0f);
    me->SetDir(1.5707964f);
    for (int i = 0; i < CInterface::kSlotCount; ++i) {
        if (vx::ui::Dialog* page = m_pInterface->GetPage(i)) page->ShowWindow(false);
    }
    for (int i = 0; i < 5; ++i) Tick(16);
    EXPECT_EQ(101u, me->GetWeaponModelID()) << "the update took the weapon item's model";
    EXPECT_EQ(2, me->GetClothesGroup()) << "the armour's level";
    EXPECT_EQ(1000, me->GetFaceNum()) << "the body was drawn";

    // World to window through the camera's orthographic view (8 units high).
    const CMainCamera* camera = m_pManager->GetMainCamera();
    const float a = GetViewAspect();
    auto window = [&](float wx, float wy) {
        return std::make_pair(
            static_cast<int>((wx - camera->m_vLookAt.x + 4.0f * a) / (8.0f * a) * GLTestContext::kWidth),
            static_cast<int>((wy - camera->m_vLookAt.y + 4.0f) / 8.0f * GLTestContext::kHeight));
    };
    const int unit = GLTestContext::kHeight / 8;
    const auto feet = window(me->GetPosX(), me->GetPosY());
    kmMat4 m;
    kmVec3 hand{0.0f, 0.0f, 0.0f};
    ASSERT_TRUE(me->CalculateAttachPoint(13, m, hand));
    const auto grip = window(hand.x, hand.y);

    // The body stands on its feet; the blade rises from the hand above the body.
    EXPECT_GT(CountColour(feet.first - unit / 2, feet.second, unit, 2 * unit, {128, 48, 192, 255}), unit * unit / 3)
        << "the armour";
    EXPECT_GT(CountColour(grip.first - 12, grip.second + unit / 2, 25, unit / 2, {224, 224, 240, 255}), unit / 2)
        << "the sword";
    EXPECT_EQ(0, CountColour(feet.first - 4 * unit, feet.second, unit, 2 * unit, {128, 48, 192, 255}))
        << "only where the player stands";
    // The town's backdrop is drawn behind the player: blue above its head.
    const Rgba sky = GLTestContext::readPixel(feet.first, feet.second + 3 * unit);
    EXPECT_GT(sky.b, sky.r + 40) << sky;
}
