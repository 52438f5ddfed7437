// The input script's rounds: wait-page-or-loop's page goes on with the round,
// the game state skips the rest of the round to its loop, neither times out;
// every round begun is counted (the soak run samples as one begins). An open
// step with a goods id hands the upgrade page that item.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "InputScript.h"
#include "interface/equipment/EquipLevelUpPage.h"
#include "interface/framework/Interface.h"
#include "scene/CGoods.h"
#include "scene/Player.h"

namespace {

class integration_input_script_round : public GameTest {};

TEST_F(integration_input_script_round, the_page_goes_on_the_state_skips_to_the_loop)
{
    struct Case {
        const char* text;
        E_GAMESTATE eState;
        bool bShot, bFailed;
    };
    const Case cases[] = {
        // Back in town first: the screenshot after the wait is skipped, round after round.
        {"wait-page-or-loop 38 3 50\nscreenshot skipped\nloop 1\n", E_MAINLOOP, false, false},
        // Neither the page nor the state: the wait times out.
        {"wait-page-or-loop 38 3 50\nscreenshot skipped\nloop 1\n", E_FIGHTLOOP, false, true},
        // The page: the round goes on.
        {"open 38\nwait-page-or-loop 38 3 50\nscreenshot shown\nloop 1\n", E_FIGHTLOOP, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        InputScript script;
        std::string strError;
        ASSERT_TRUE(script.Parse(text.data(), text.size(), strError)) << strError;
        m_pManager->m_eGameState = c.eState;
        bool bShot = false;
        ::testing::internal::CaptureStderr();
        for (int i = 0; i < 200 && !bShot && !script.IsFailed(); ++i) {
            Tick(16);
            script.Step();
            std::string strName;
            bShot = script.TakeScreenshot(strName);
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.bShot, bShot);
        EXPECT_EQ(c.bFailed, script.IsFailed()) << err;
        if (CInterface* pPages = m_pInterface) {
            pPages->HideAll();
        }
    }
}

TEST_F(integration_input_script_round, every_round_begun_is_counted)
{
    const std::string text = "frames 1\nmark\nframes 2\nwait-page-or-loop 38 3 50\nframes 5\nloop 1\n";
    InputScript script;
    std::string strError;
    ASSERT_TRUE(script.Parse(text.data(), text.size(), strError)) << strError;
    m_pManager->m_eGameState = E_MAINLOOP;
    std::vector<long> rounds;
    for (int i = 0; i < 12; ++i) {
        Tick(16);
        script.Step();
        rounds.push_back(script.RoundsBegun());
    }
    // The mark at the second step, then a loop back every fourth (two frames,
    // the wait that skips to the loop, the loop).
    const std::vector<long> expected = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3};
    EXPECT_EQ(rounds, expected);
    EXPECT_FALSE(script.IsFailed());
}

TEST_F(integration_input_script_round, open_hands_the_upgrade_page_its_goods)
{
    AllowGoodsDrops();
    m_pManager->m_eGameState = E_MAINLOOP;
    CPlayer* pMain = m_pManager->GetMainPlayer();
    CGoods* g = new CGoods();
    ASSERT_TRUE(g->json_decode(GoodsJson("u-up", "work_sword", {{2, 2}, {200, 1}, {201, 1}, {202, 12}}).c_str()));
    pMain->AddGoods(g, false);
    CEquipLevelUpPage* pPage = m_pInterface->GetEquipLevelUpPage();
    const struct {
        const char* text;
        bool bShown, bFailed;
    } cases[] = {
        {"open 60 goods u-up\n", true, false},
        {"open 38 goods u-up\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        pPage->Close();
        const std::string text = c.text;
        InputScript script;
        std::string strError;
        ASSERT_TRUE(script.Parse(text.data(), text.size(), strError)) << strError;
        ::testing::internal::CaptureStderr();
        for (int i = 0; i < 3 && !script.IsFailed(); ++i) {
            Tick(16);
            script.Step();
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(pPage->IsVisible(), c.bShown);
        EXPECT_EQ(script.IsFailed(), c.bFailed) << err;
        EXPECT_EQ(err.find("the page opens for no goods") != std::string::npos, c.bFailed) << err;
    }
    pPage->Close();
    m_pInterface->HideAll();
    ASSERT_EQ(m_pManager->GetMainPlayer(), pMain);
    pMain->DelGoodsInBags(g);
}

}  // namespace
