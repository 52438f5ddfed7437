// The trial land against devserver: without its stage list the page asks for
// it with a notify and opens once the server's variable and client call have
// come; only the unlocked stages get cards, a difficulty of 0 reads 1, the
// enter button asks for scene 978; the strip starts where the next stage is,
// and the result animation settles the enter button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "game/PageFunctions.h"
#include "interface/dungeons/TestPlacePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"

namespace {

std::string TrialStages(int n, int passed)
{
    std::string json = "[";
    for (int i = 1; i <= n; ++i) {
        json += (i > 1 ? "," : "") + std::string("{\"stage\":") + std::to_string(i) + ",\"diffc\":" +
                std::to_string(i % 3) + ",\"bpass\":" + (i <= passed ? "1" : "0") + "}";
    }
    return json + "]";
}

class integration_trial_land : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");
        m_page = m_pInterface->GetTestPlacePage();
        m_page->Close();
    }
    void TearDown() override
    {
        m_page->Close();
        m_page->m_bOpenFlag = false;
        WorldScenario::TearDown();
    }
    std::string EnterText() { return m_page->GetControl(2012)->GetWindowText(); }

    CTestPlacePage* m_page = nullptr;
};

TEST_F(integration_trial_land, stage_list_is_asked_then_cards_show_and_enter_asks_978)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    ASSERT_EQ(self->GetRoleLevel(), 12);
    ASSERT_FALSE(self->HasVar("DW_SHILIANZHIDI_DATA"));
    OpenTestPlacePage(false);
    EXPECT_FALSE(m_page->IsVisible()) << "nothing to show before the stages come";
    ASSERT_TRUE(FramesUntil([&] { return m_page->IsVisible(); })) << server.log();
    // One notify: the function at 10, an empty text (its zero: length 1 at 138, 143 bytes in all).
    const std::vector<std::string> asked = server.recordedHex("trial-land");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].substr(20, 48), WireHex("notify_shilianzhidi_data"));
    EXPECT_EQ(asked[0].substr(138 * 2, 8), "01000000");

    // Five stages come, three are open at level 12; stage 3's difficulty 0 reads 1.
    ASSERT_EQ(m_page->m_vecStages.size(), 3u);
    struct Card {
        int stage, diffc;
        bool passed;
        size_t rewards;  // difficulty 3 gives gold and a gem
    } cards[] = {{1, 2, true, 3}, {2, 3, false, 2}, {3, 1, false, 3}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_page->m_vecStages[i].nStage, cards[i].stage);
        EXPECT_EQ(m_page->m_vecStages[i].nDiffc, cards[i].diffc);
        EXPECT_EQ(m_page->m_vecStages[i].bPass, cards[i].passed);
        EXPECT_EQ(m_page->m_vecStages[i].vecReward.size(), cards[i].rewards);
    }
    EXPECT_EQ(m_page->m_nCurStage, 2);
    EXPECT_EQ(m_page->GetCurStageStar(), 3);
    EXPECT_FALSE(m_page->JudgeAllPass());
    EXPECT_EQ(EnterText(), hud::Text(160147));

    TapPage(188, 2012);
    EXPECT_TRUE(FramesUntil([&] { return server.log().find("scene request 978") != std::string::npos; }))
        << server.log();
}

// devserver keeps the stages passed (here two, every stage at five stars) and
// takes a pass report only for the stage after them.
TEST_F(integration_trial_land, the_server_takes_the_pass_of_the_next_stage_only)
{
    DevServerProcess server({"--world", "--trial-difficulty", "5", "--var", "DW_SHILIANZHIDI_STAGE=2"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    OpenTestPlacePage(false);
    ASSERT_TRUE(FramesUntil([&] { return m_page->IsVisible(); })) << server.log();
    ASSERT_EQ(m_page->m_vecStages.size(), 3u);
    const bool passed[] = {true, true, false};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_page->m_vecStages[i].nDiffc, 5);
        EXPECT_EQ(m_page->m_vecStages[i].bPass, passed[i]);
    }
    EXPECT_EQ(m_page->GetCurStageStar(), 5);

    for (const char* stage : {"{\"stage\":2}", "{\"stage\":4}", "{\"stage\":3}"}) {
        SendNotifyToServer("notify_shilianzhidi_pass", stage, 1);
    }
    ASSERT_TRUE(FramesUntil([&] { return self->GetVarInt("DW_SHILIANZHIDI_STAGE") == 3; })) << server.log();
    EXPECT_EQ(server.recordedHex("trial-pass").size(), 3u);
    EXPECT_EQ(server.grep("trial land pass of stage").size(), 2u) << server.log();
    EXPECT_EQ(server.grep("trial land stage 3 passed").size(), 1u) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return self->GetVarString("DW_SHILIANZHIDI_DATA").find(
                                             "{\"stage\":3,\"diffc\":5,\"bpass\":1}") != std::string::npos; }))
        << self->GetVarString("DW_SHILIANZHIDI_DATA");
}

TEST_F(integration_trial_land, strip_starts_at_the_next_stage_and_results_settle)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    self->SetRoleLevel(60);
    self->SaveVarString("DW_SHILIANZHIDI_DATA", TrialStages(10, 0).c_str());
    struct Case {
        int passed;
        float offsetPitches;  // -1: the strip's end
    } cases[] = {{0, 0.0f}, {1, 0.0f}, {2, 1.0f}, {6, 5.0f}, {7, -1.0f}, {9, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passed);
        self->SaveVarInt("DW_SHILIANZHIDI_STAGE", c.passed);
        m_page->Close();
        OpenTestPlacePage(false);
        ASSERT_TRUE(m_page->IsVisible());
        ASSERT_EQ(m_page->m_vecStages.size(), 10u);
        const float end = m_page->m_fStripLength - m_page->AreaWidth();
        const float want = c.offsetPitches < 0.0f ? end : c.offsetPitches * m_page->m_fPitch;
        EXPECT_EQ(m_page->m_fOffset, want);
        Tick(16);
        EXPECT_EQ(m_page->m_fOffset, want) << "kept within the strip";
    }

    // Two of three passed: entered normally the next stage is offered; after
    // the result animation the same state reads as the last.
    self->SetRoleLevel(12);
    self->SaveVarString("DW_SHILIANZHIDI_DATA", TrialStages(3, 2).c_str());
    self->SaveVarInt("DW_SHILIANZHIDI_STAGE", 2);
    m_page->Close();
    OpenTestPlacePage(false);
    ASSERT_TRUE(m_page->IsVisible());
    EXPECT_EQ(EnterText(), hud::Text(160147));
    m_page->Close();
    OpenTestPlacePage(true);
    ASSERT_TRUE(m_page->IsVisible());
    EXPECT_TRUE(m_page->m_vecStages[1].bJustPassed);
    EXPECT_EQ(m_page->m_nStampAlpha, 128);
    for (int i = 0; i < 40 && m_page->m_bOpenFlag; ++i) Tick(16);
    EXPECT_FALSE(m_page->m_bOpenFlag) << "the animation ends";
    EXPECT_EQ(m_page->m_nStampAlpha, 255);
    EXPECT_EQ(EnterText(), hud::Text(160146));
    EXPECT_EQ(m_page->m_nCurStage, 3);

    // Result mode without a passed stage opens nothing.
    self->SaveVarInt("DW_SHILIANZHIDI_STAGE", 0);
    m_page->Close();
    OpenTestPlacePage(true);
    EXPECT_FALSE(m_page->IsVisible());
}

TEST_F(integration_trial_land, broken_stage_lists_open_nothing)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    self->SaveVarInt("DW_SHILIANZHIDI_STAGE", 0);
    struct Case {
        const char* what;
        const char* json;
        bool opens;
    } cases[] = {
        {"not JSON", "[{\"stage\":1,", false},
        {"no bpass", "[{\"stage\":1,\"diffc\":1}]", false},
        {"stage 11", "[{\"stage\":11,\"diffc\":1,\"bpass\":0}]", false},
        {"empty", "[]", false},
        {"one stage", "[{\"stage\":1,\"diffc\":1,\"bpass\":0}]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        self->SaveVarString("DW_SHILIANZHIDI_DATA", c.json);
        m_page->Close();
        OpenTestPlacePage(false);
        EXPECT_EQ(m_page->IsVisible(), c.opens);
    }
}

}  // namespace
