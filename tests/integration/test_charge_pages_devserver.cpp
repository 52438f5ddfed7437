// The headless client in the town against devserver: a gift code typed into
// the gift-code page reaches the server as the 74-byte sub-id 116 and the
// server's result (117, --code-result) empties the box with its toast; the
// month-card pop-up, queued by the script opener, claims with the 143-byte
// notify that devserver records.

#include <gtest/gtest.h>

#include <string>

#include "DevServerProcess.h"
#include "PageTap.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "game/PageFunctions.h"
#include "interface/activities/ConversionCodePage.h"
#include "interface/activities/MonthCardPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxEditBox.h"

namespace {

using integration_charge_pages = WorldScenario;

}  // namespace

TEST_F(integration_charge_pages, gift_code_result_and_month_card_claim)
{
    DevServerProcess server({"--world", "--code-result", "3"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    vx::language::Init("EngineConfig");

    CConversionCodePage* page = m_pInterface->GetConversionCodePage();
    auto* box = dynamic_cast<vx::ui::EditBox*>(page->GetControl(1003));
    ASSERT_NE(box, nullptr);
    page->Open();
    TapPage(136, 1003);
    TypeText("VEIL2026");
    ASSERT_EQ(std::string(box->GetEditTextUTF8()), "VEIL2026");
    TapPage(136, 2000);
    ASSERT_TRUE(FramesUntil([&] { return server.recordedHex("gift-code").size() == 1; })) << server.log();
    const std::string hex = server.recordedHex("gift-code")[0];
    ASSERT_EQ(hex.size(), 74u * 2) << hex;
    EXPECT_EQ(hex.substr(0, 4), "01f7");
    EXPECT_EQ(HexLE32(hex, 6), 116u);
    EXPECT_EQ(hex.substr(20), WireHex(WireField("VEIL2026", 64)));
    EXPECT_EQ(server.grep("gift code sub-id 116 of 74 bytes").size(), 1u) << server.log();
    // Result 3 (expired): its toast, the box emptied, the page still shown.
    ASSERT_TRUE(FramesUntil([&] { return std::string(box->GetEditTextUTF8()).empty(); })) << server.log();
    EXPECT_TRUE(Prompted(11545));
    EXPECT_TRUE(page->IsVisible());
    page->Close();

    CMonthCardPage* card = m_pInterface->GetMonthCardPage();
    OpenGetMonthCardReward(0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(FramesUntil([&] { return card->IsVisible(); }, 60));
    TapPage(146, 2001);
    EXPECT_FALSE(card->IsVisible());
    ASSERT_TRUE(FramesUntil([&] { return server.recordedHex("notify_getmonthcardreward").size() == 1; }))
        << server.log();
    const std::string claim = server.recordedHex("notify_getmonthcardreward")[0];
    ASSERT_EQ(claim.size(), 143u * 2) << "no card held: the claim is sent all the same";
    EXPECT_EQ(claim.substr(20, 2 * 25), WireHex("notify_getmonthcardreward"));
    EXPECT_EQ(HexLE32(claim, 138), 1u);
}
