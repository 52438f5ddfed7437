// The new-goods pop-up and the gift-bag opening page as the frame draws them
// under the pinned clock, closed by taps through SDL.

#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameStateFunctions.h"
#include "game/PageFunctions.h"
#include "interface/activities/LiBaoOpenPage.h"
#include "interface/activities/LuckyDrawPage.h"
#include "interface/activities/RewardPage.h"
#include "interface/items/ShopPageTest.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "vxGraphics/vxGraphics.h"

namespace {

// Fixture for two pages driven by frames: the new-goods pop-up, which moves entries from the
// waiting list m_vGoods to the shown row m_vShown, and the gift-bag page, which lets its goods
// appear one by one. Both pages are closed before and after a test.
class RewardPagesTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_reward = m_pInterface->GetRewardPage();
        m_reward->Close();
        m_libao = m_pInterface->GetLiBaoOpenPage();
        m_libao->Close();
        // Entries stay hidden while the guide flag is set, so it is cleared here and again in
        // TearDown, in case a test stopped with it on.
        m_pManager->NewGuide_SetGuideFlag(false);
    }
    void TearDown() override
    {
        m_reward->Close();
        m_libao->Close();
        m_pManager->NewGuide_SetGuideFlag(false);
        ShopPageTest::TearDown();
    }
    // An entry as the game builds it: quality from the goods table.
    static CRewardPage::goodsDropOut Drop(const std::string& name, int count)
    {
        CRewardPage::goodsDropOut d;
        d.strName = name;
        d.nQuality = GetGoodsTable()->cellToInt32(name.c_str(), "pinzhi");
        d.nCount = count;
        d.fAlpha = 255.0f;
        return d;
    }
    // A frame is 16 ms, so 70 frames are 1,120 ms and 100 frames 1,600 ms.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) Tick(16);
    }
    void TapScreen()
    {
        PressAt(480.0f, 600.0f);
        Tick(16);
        ReleaseAt(480.0f, 600.0f);
        Tick(16);
    }
    std::vector<float> ShownXs() const
    {
        std::vector<float> xs;
        for (const auto& d : m_reward->m_vShown) xs.push_back(d.vPos.x);
        return xs;
    }

    CRewardPage* m_reward = nullptr;
    CLiBaoOpenPage* m_libao = nullptr;
};

// Equal goods add up while they wait: 2 + 3 = 5 in one entry. Once the cell is shown its count is
// fixed, and a later entry of the same goods waits in m_vGoods as a new one.
TEST_F(RewardPagesTest, SameGoodsMergeWhileWaitingAndLaterMakeANewCell)
{
    m_reward->SetGoodsData(Drop("sword_01", 2));
    m_reward->SetGoodsData(Drop("sword_01", 3));
    ASSERT_TRUE(m_reward->IsVisible());
    ASSERT_EQ(1u, m_reward->m_vGoods.size());
    EXPECT_EQ(5, m_reward->m_vGoods[0].nCount);
    Frames(70);
    ASSERT_EQ(1u, m_reward->m_vShown.size()) << "laid out";
    m_reward->SetGoodsData(Drop("sword_01", 1));
    EXPECT_EQ(1u, m_reward->m_vGoods.size()) << "the shown cell takes nothing";
    EXPECT_EQ(5, m_reward->m_vShown[0].nCount);
}

TEST_F(RewardPagesTest, TwelveEntriesShowEightThenFourAfterTheFade)
{
    // The names differ, so nothing merges and twelve separate entries wait.
    for (int i = 0; i < 12; ++i) m_reward->SetGoodsData(Drop("g" + std::to_string(i), 1));
    Frames(70);
    ASSERT_EQ(8u, m_reward->m_vShown.size());
    EXPECT_EQ(4u, m_reward->m_vGoods.size());
    const float W = CRewardPage::s_fCellW;
    // Eight cells and the seven gaps of 30 between them; half of this to the left of 480 is where
    // the first cell starts.
    const float fRow = 8.0f * W + 7.0f * 30.0f;
    EXPECT_FLOAT_EQ(480.0f - fRow / 2.0f, m_reward->m_vShown.front().vPos.x);
    TapScreen();
    EXPECT_TRUE(m_reward->IsVisible()) << "no close while entries wait";
    Frames(100);
    ASSERT_EQ(4u, m_reward->m_vShown.size()) << "the second row after the fade";
    EXPECT_TRUE(m_reward->m_vGoods.empty());
    EXPECT_FLOAT_EQ(255.0f, m_reward->m_vShown[0].fAlpha) << "the last row stays";
    // A further 1,600 ms shows that the last row does not fade by itself; it takes the tap below
    // to close the page.
    Frames(100);
    EXPECT_EQ(4u, m_reward->m_vShown.size());
    TapScreen();
    EXPECT_FALSE(m_reward->IsVisible());
}

TEST_F(RewardPagesTest, OneEntryIsCentredAtFortyFivePercentHeight)
{
    m_reward->SetGoodsData(Drop("potion_hp", 150000));
    Frames(70);
    ASSERT_EQ(1u, m_reward->m_vShown.size());
    const float W = CRewardPage::s_fCellW;
    EXPECT_FLOAT_EQ(480.0f - W / 2.0f, m_reward->m_vShown[0].vPos.x);
    EXPECT_FLOAT_EQ(640.0f * 0.45f, m_reward->m_vShown[0].vPos.y);
    // Counts of 100,000 and more centred, smaller ones right-aligned.
    EXPECT_FLOAT_EQ(100.0f + (72.0f - 40.0f) / 2.0f, CRewardPage::CountTextX(100.0f, 72.0f, 40.0f, 150000));
    // Right-aligned with a margin of 5: 100 + 72 - 40 - 5 = 127. The centred count above starts at
    // 100 + 16 = 116.
    EXPECT_FLOAT_EQ(100.0f + 72.0f - 45.0f, CRewardPage::CountTextX(100.0f, 72.0f, 40.0f, 99999));
}

// The title's caption reads while the light turns over it, at every angle.
TEST_F(RewardPagesTest, TheTitleReadsUnderTheTurningLight)
{
    m_reward->SetGoodsData(Drop("potion_hp", 5));
    Frames(70);
    const RECTF title = hud::Rect(m_reward, 1001);
    // Twelve readings, 12 frames or 192 ms apart, catch the light at different angles; the trace
    // names the angle if one fails.
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(m_reward->m_fLightAngle);
        const LightStrokes s = ReadLightStrokes(title.left, title.top, title.right, title.bottom);
        EXPECT_GT(s.count, 20) << "the title's caption";
        Frames(12);
    }
}

TEST_F(RewardPagesTest, EntriesBehindTheGuideOpenWhenItEnds)
{
    m_pManager->NewGuide_SetGuideFlag(true);
    m_reward->SetGoodsData(Drop("sword_01", 1));
    Frames(3);
    EXPECT_FALSE(m_reward->IsVisible());
    EXPECT_EQ(1u, m_reward->m_vGoods.size()) << "kept";
    m_pManager->NewGuide_SetGuideFlag(false);
    // No new goods are added after the guide ends: the page must open by itself for the entry it
    // kept.
    Frames(2);
    EXPECT_TRUE(m_reward->IsVisible());
}

TEST_F(RewardPagesTest, ClosingGivesThePopUpBackToTheLuckyDraw)
{
    CLuckyDrawPage* draw = m_pInterface->GetLuckyDrawPage();
    draw->ShowWindow(true);
    // Set to 0 by hand, so the 1 found after the pop-up closes proves that the state was worked
    // out again.
    draw->m_nFreeState[1] = 0;
    m_main->SaveVarInt("DW_FREE_PRAY_TIME", 0);
    m_reward->SetGoodsData(Drop("sword_01", 1));
    Frames(70);
    TapScreen();
    EXPECT_FALSE(m_reward->IsVisible());
    EXPECT_EQ(draw, vx::ui::Manager::GetInstance()->GetPopUpDialog());
    EXPECT_EQ(1, draw->m_nFreeState[1]) << "fresh free states";
    draw->Close();
}

TEST_F(RewardPagesTest, OpeningPageShowsSevenAsFivePlusTwoCentred)
{
    for (int i = 0; i < 7; ++i) m_libao->AddGoods("sword_01", 40101, i % 6, i + 1, i == 0);
    m_libao->BeginPopup();
    std::vector<int> started;
    for (int f = 0; f < 8; ++f) {
        // 101 ms is just over the 100 ms interval, so each tick after the first starts one more
        // entry without landing on the limit.
        Tick(101);
        int n = 0;
        for (const sGoodsOfLibao& g : m_libao->m_listGoods) n += g.bStarted ? 1 : 0;
        started.push_back(n);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}), started) << "one every 100 ms";
    std::vector<float> xs, ys;
    for (const sGoodsOfLibao& g : m_libao->m_listGoods) {
        xs.push_back(g.x);
        ys.push_back(g.y);
    }
    // A cell of 96 and a gap of 90 make 186. Five cells span 5 x 186 - 90 = 840, so the first
    // starts at 480 - 420 = 60. The two in the second row start at 60 + 279 = 339 and end at 621,
    // which centres them on 480 as well.
    const float step = 96.0f + 90.0f;
    const float left = 480.0f - (5.0f * step - 90.0f) / 2.0f;
    EXPECT_FLOAT_EQ(left, xs[0]);
    EXPECT_FLOAT_EQ(left + 4.0f * step, xs[4]);
    EXPECT_FLOAT_EQ(left + 1.5f * step, xs[5]) << "the last two centred";
    EXPECT_FLOAT_EQ(ys[0] - step, ys[5]);
    EXPECT_FLOAT_EQ(0.0f, CLiBaoOpenPage::PulseFactor(1500.0));
    EXPECT_FLOAT_EQ(1.0f, CLiBaoOpenPage::PulseFactor(120.0));
    EXPECT_FLOAT_EQ(0.5f, CLiBaoOpenPage::PulseFactor(60.0));
}

TEST_F(RewardPagesTest, OpeningPageFliesOnlyAfterTheLastHasRested)
{
    // The flag is set first so that finding it cleared after the flight means something.
    m_pManager->SetIsLibaoOpen(true);
    m_libao->AddGoods("sword_01", 40101, 1, 3, false);
    m_libao->AddGoods("potion_hp", 40103, 1, 5, false);
    m_libao->BeginPopup();
    for (int i = 0; i < 3; ++i) Tick(101);  // both have appeared
    // The last entry has appeared by now. With the two frames of the tap this makes 1,932 ms,
    // short of the 2 s rest; the next 200 ms pass it, and the second tap starts the flight.
    Tick(1900);
    TapScreen();
    EXPECT_EQ(0, m_libao->m_nMode) << "before the last rested 2 s";
    Tick(200);
    TapScreen();
    EXPECT_EQ(1, m_libao->m_nMode) << "flying";
    EXPECT_TRUE(m_libao->IsVisible());
    // Longer than the 350 ms flight, and one more frame follows before the page is checked as
    // closed and emptied.
    Tick(400);
    Tick(16);
    EXPECT_FALSE(m_libao->IsVisible()) << "closed after 350 ms";
    EXPECT_TRUE(m_libao->m_listGoods.empty());
    EXPECT_FALSE(m_pManager->m_bLibaoOpen);
    // Shown again, it starts with the goods appearing.
    m_libao->AddGoods("sword_01", 40101, 1, 3, false);
    m_libao->BeginPopup();
    Tick(16);
    EXPECT_TRUE(m_libao->IsVisible());
    EXPECT_EQ(0, m_libao->m_nMode);
}

}  // namespace
