// The input script's wait-page-or-loop: the page goes on with the round, the
// game state skips the rest of the round to its loop, neither times out.

#include <gtest/gtest.h>

#include <string>

#include "GameTestSupport.h"
#include "InputScript.h"
#include "interface/framework/Interface.h"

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

}  // namespace
