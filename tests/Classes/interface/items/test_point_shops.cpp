// The score and token shops: the server's answer through InitShoppingScoreData,
// the pinned clock, touches through the UI manager and the public script's
// requests.

#include "ShopPageTest.h"
#include "game/ScriptResults.h"
#include "interface/items/ShoppingLingPaiPage.h"
#include "interface/items/ShoppingScorePage.h"

namespace {

const char* const kGoods[] = {"sword_01", "potion_hp", "gem_gj_1", "armor_01", "ring_04", "scroll_02"};

// An answer of the shop type with the "totalnum" and six goods; goods 2 sold out, goods 3 five a purchase.
std::string Answer(int shopType, int total, int lastTime = 30)
{
    std::string goods;
    for (int i = 0; i < 6; ++i) {
        goods += std::string(i ? "," : "") + "{\"index\":" + std::to_string(i + 11) +
                 ",\"maxsell\":3,\"issell\":" + std::to_string(i == 2 ? 3 : 1) +
                 ",\"num\":" + std::to_string(i == 3 ? 5 : 1) + ",\"scorecost\":" + std::to_string(100 * (i + 1)) +
                 ",\"origname\":\"" + kGoods[i] + "\"}";
    }
    return "{\"shoptype\":" + std::to_string(shopType) + ",\"lasttime\":" + std::to_string(lastTime) +
           ",\"totalnum\":" + std::to_string(total) + ",\"goods\":[" + goods + "]}";
}

class PointShopTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_score = m_pInterface->GetShoppingScorePage();
        m_token = m_pInterface->GetShoppingLingPaiPage();
        m_score->Close();
        m_token->Close();
        m_main->SaveVarInt("TOTALSCORES", 10000);
    }
    void TearDown() override
    {
        m_score->Close();
        m_token->Close();
        ShopPageTest::TearDown();
    }
    void TapBuy(CPointShopPage* page, int cell, float slideOff = 0.0f)
    {
        const RECTF rc = page->BuyRect(cell);
        const float x = (rc.left + rc.right) / 2.0f, y = (rc.top + rc.bottom) / 2.0f;
        PressAt(x, y);
        Tick(16);
        if (slideOff != 0.0f) {
            DragTo(x, y + slideOff);
            Tick(16);
        }
        ReleaseAt(x, y + slideOff);
        Tick(16);
    }
    int Count(const char* text)
    {
        int n = 0;
        for (const std::string& c : Sent()) n += c.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    CShoppingScorePage* m_score = nullptr;
    CShoppingLingPaiPage* m_token = nullptr;
};

TEST_F(PointShopTest, TotalnumChoosesTheCellsInUse)
{
    InitShoppingScoreData(Answer(1, 9).c_str());
    Tick(16);
    ASSERT_TRUE(m_score->IsVisible());
    EXPECT_EQ(m_score->m_data.nCellsInUse, 6);
    m_score->Close();
    InitShoppingScoreData(Answer(1, 4).c_str());
    Tick(16);
    EXPECT_TRUE(m_score->CellShown(3));
    EXPECT_FALSE(m_score->CellShown(4)) << "only the first four are drawn";
    ForgetSent();
    TapBuy(m_score, 4);
    EXPECT_EQ(Count("s_buygoodscostscore"), 0) << "and only they can be pressed";
    // The token shop takes exactly six; a refusal is told, while the shop is open once per opening.
    const auto notices = [this] {
        int n = 0;
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) {
            n += p.strText.find(Text(160137)) != std::string::npos ? 1 : 0;
        }
        return n;
    };
    ForgetPrompts();
    InitShoppingScoreData(Answer(2, 5).c_str());
    EXPECT_FALSE(m_token->IsVisible());
    EXPECT_EQ(notices(), 1);
    InitShoppingScoreData(Answer(2, 6).c_str());
    EXPECT_TRUE(m_token->IsVisible());
    ForgetPrompts();
    InitShoppingScoreData(Answer(2, 5).c_str());
    InitShoppingScoreData(Answer(2, 5).c_str());
    EXPECT_EQ(notices(), 1);
}

TEST_F(PointShopTest, CellsShowNumbersAndSoldOutOffersSellNothing)
{
    InitShoppingScoreData(Answer(1, 6).c_str());
    Tick(16);
    const std::string name3 = Text(GetGoodsTable()->cellToInt32(kGoods[3], "nameid"));
    const std::string name0 = Text(GetGoodsTable()->cellToInt32(kGoods[0], "nameid"));
    EXPECT_EQ(std::string(m_score->m_look[3].szName), Formatted(180498, name3, 5));
    EXPECT_EQ(std::string(m_score->m_look[0].szName), name0);
    EXPECT_EQ(std::string(m_score->m_look[2].szBuy), Formatted(180504, 0));
    ForgetSent();
    TapBuy(m_score, 2);
    EXPECT_EQ(Count("s_buygoodscostscore"), 0) << "sold out";
    TapBuy(m_score, 1, 150.0f);
    EXPECT_EQ(Count("s_buygoodscostscore"), 0) << "slid off the button";
    TapBuy(m_score, 1);
    EXPECT_EQ(Count("s_buygoodscostscore"), 1);
    EXPECT_TRUE(SentText("12,1")) << "offer index and shop type";
    m_main->SaveVarInt("TOTALSCORES", 150);
    ForgetPrompts();
    TapBuy(m_score, 1);
    EXPECT_TRUE(Prompted(180141));
    EXPECT_EQ(Count("s_buygoodscostscore"), 1);
}

TEST_F(PointShopTest, TheCountdownAsksAgainWhenItRunsOut)
{
    InitShoppingScoreData(Answer(1, 6, 3).c_str());
    Tick(16);
    ASSERT_TRUE(m_score->IsVisible());
    ForgetSent();
    std::vector<int> askedAt;  // tenths of a second
    for (int t = 1; t <= 60; ++t) {
        Tick(100);
        const int n = Count("s_requestscoreshoppinginfo");
        while (static_cast<int>(askedAt.size()) < n) askedAt.push_back(t);
    }
    ASSERT_GE(askedAt.size(), 3u);
    EXPECT_GE(askedAt[0], 25);
    EXPECT_LE(askedAt[0], 35) << "about three seconds after opening";
    EXPECT_NEAR(askedAt[1] - askedAt[0], 10, 1) << "then once a second";
}

}  // namespace
