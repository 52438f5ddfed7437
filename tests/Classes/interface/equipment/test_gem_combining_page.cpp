// The gem combining page: attack gems in the bag, the pinned clock, taps
// through the UI manager and the public script's requests.

#include "../items/ShopPageTest.h"
#include "interface/equipment/Gemcombiningpage.h"

namespace {

// Drives the combining page by giving the player gems, writing their ids into the page's slots and
// tapping its buttons. A tick between filling the slots and checking lets the page work out its
// labels, chance and next stone from them. Results are read from the controls, the recorded
// requests and the prompt list, so those records are cleared before a tap whose effect is checked.
// The page is reset before and after each test so that slots and results don't carry over.
class GemCombiningTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_page = m_pInterface->GetGemcombiningpage();
        m_page->Reset();
        m_page->m_candidateGems.clear();
        m_page->BeginPopup();
        m_main->GetPlayerProperty().money = 20000;
    }
    void TearDown() override
    {
        m_page->Reset();
        m_page->ShowWindow(false);
        ShopPageTest::TearDown();
    }
    // The goods name stops at level 6 while EGP_GEM_LEVEL keeps the level passed in; level 8 would
    // give gem_gj_6 with a gem level of 8.
    void Gem(const std::string& uuid, int level, int type = 5)
    {
        Goods(uuid, ("gem_gj_" + std::to_string(std::min(level, 6))).c_str(),
              {{EGP_GOODSTYPE, type}, {EGP_GEM_LEVEL, level}, {EGP_CURRENTACCOUNT, 1}});
    }
    // Writes the id directly, without a tap or a check that the bag holds such a gem.
    void Slot(int i, const std::string& uuid) { m_page->m_slots[i].goodsId = uuid; }
    // Counts matching prompts instead of just finding one, so a test can require that a notice
    // appears exactly once.
    int Notices(int nID)
    {
        int n = 0;
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) {
            n += p.strText.find(Text(nID)) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    CGemcombiningpage* m_page = nullptr;
};

TEST_F(GemCombiningTest, ChanceFollowsTheGemsInTheSlots)
{
    for (int i = 0; i < 4; ++i) Gem("g" + std::to_string(i), 2);
    struct Case {
        int gems;
        std::string label;
        std::string chance;
        bool combine;
    } cases[] = {
        {1, Text(20209), Text(20210), false},
        {2, Text(20050), "35%", true},
        {3, Text(20050), "65%", true},
        {4, Text(20050), "100%", true},
    };
    for (const Case& c : cases) {
        // The four gems stay in the bag for every case; only the slots are emptied, so the chance
        // depends on how many are filled again.
        m_page->Reset();
        for (int i = 0; i < c.gems; ++i) Slot(i, "g" + std::to_string(i));
        Tick(16);
        EXPECT_EQ(ControlText(m_page, 3007), c.label) << c.gems;
        EXPECT_EQ(ControlText(m_page, 3008), c.chance) << c.gems;
        EXPECT_EQ(m_page->GetControl(6001)->IsEnable(), c.combine) << c.gems;
    }
}

TEST_F(GemCombiningTest, TwoLevelTwoGemsAskForTheNextLevel)
{
    Gem("g1", 2);
    Gem("g2", 2);
    Slot(0, "g1");
    Slot(1, "g2");
    Tick(16);
    // The next stone's name must be known before the tap, since the request below carries it.
    EXPECT_EQ(m_page->m_strNextStoneName, "gongjishi3");
    ForgetSent();
    TapPage(33, 6001);
    EXPECT_TRUE(SentText("s_compundgem")) << "the combine request";
    EXPECT_TRUE(SentText("gem_gj_2,gongjishi3,2,5,0"));
    // No script answer is given here, so the tap alone empties the slots and starts the effects.
    EXPECT_EQ(m_page->FilledSlots(), 0) << "the slots are emptied";
    EXPECT_TRUE(m_page->m_bEffectsRunning);
}

TEST_F(GemCombiningTest, CandidatesAndAutoFill)
{
    Gem("g1", 3);
    Gem("g2", 3);
    Gem("g6", 6);
    m_page->FreshStoneListByType();
    EXPECT_EQ(m_page->m_candidateGems.count("g6"), 0u) << "a level-6 gem never combines";
    // Every slot free: auto-fill notices once and fills nothing.
    ForgetPrompts();
    TapPage(33, 6000);
    EXPECT_EQ(Notices(30756), 1);
    EXPECT_EQ(m_page->FilledSlots(), 0);
    // One gem in place: each stack fills one slot.
    Slot(0, "g1");
    // The list is rebuilt with g1 already in a slot, then ReMoveStoneInList runs before the tap.
    // Auto-fill must pick g2 and not place g1 a second time.
    m_page->FreshStoneListByType();
    m_page->ReMoveStoneInList();
    TapPage(33, 6000);
    EXPECT_EQ(m_page->m_slots[1].goodsId, "g2");
    EXPECT_EQ(m_page->FilledSlots(), 2);
}

TEST_F(GemCombiningTest, ResultsAndMoney)
{
    // Only result 1 of the three tried starts an animation; 5 is still stored in m_nGemResult.
    m_page->SetGemResult(-2);
    EXPECT_EQ(m_page->m_resultAnim.dwAnimID, 0u);
    m_page->SetGemResult(5);
    EXPECT_EQ(m_page->m_resultAnim.dwAnimID, 0u);
    EXPECT_EQ(m_page->m_nGemResult, 5);
    m_page->SetGemResult(1);
    EXPECT_EQ(m_page->m_resultAnim.dwAnimID, CGemcombiningpage::kSuccessAnim);
    // Clears the success result so the money check starts from an idle page.
    m_page->Reset();
    // Short of money at level 20 with blessings left: the notice, not the prayer offer.
    Gem("g1", 2);
    Gem("g2", 2);
    Slot(0, "g1");
    Slot(1, "g2");
    m_main->GetPlayerProperty().money = 9999;
    m_main->SetLevel(20);
    m_main->SaveVarInt("FREE_BLESS_COUNT", 0);
    ForgetPrompts();
    ForgetSent();
    TapPage(33, 6001);
    EXPECT_EQ(Notices(20216), 1);
    // The box would carry the prayer offer, so it must stay closed while the money notice appears.
    EXPECT_FALSE(m_box->IsVisible());
    EXPECT_FALSE(SentText("s_compundgem"));
}

}  // namespace
