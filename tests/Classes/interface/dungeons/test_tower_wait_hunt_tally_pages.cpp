// The endless trial's loading page and the limited hunt's tally as a player
// meets them: the loader over a real scene with monsters to clear and a
// creation list, closing on the pinned clock's frames; the tally from the
// sample hunt table (targets 10/20/30/40) and a row the table lacks.

#include <string>
#include <vector>

#include "interface/arena/TheArenaDirectPage.h"
#include "interface/dungeons/LimitKillOver.h"
#include "interface/dungeons/WujinshilianwaitingPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ShopPageTest.h"
#include "PageTap.h"

namespace {

class TowerWaitTallyTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_wait = m_pInterface->GetWujinshilianwaitingPage();
        m_tally = m_pInterface->GetLimitKillOverPage();
        m_wait->m_nWarmUp = 3;
    }
    void TearDown() override
    {
        m_wait->ShowWindow(false);
        m_tally->ShowWindow(false);
        m_pInterface->GetTheArenaDirectPage()->ShowWindow(false);
        ShopPageTest::TearDown();
    }
    CWujinshilianwaitingPage* m_wait = nullptr;
    CLimitKillOver* m_tally = nullptr;
};

TEST_F(TowerWaitTallyTest, AnEmptyCreationListClosesOnTheFirstLoadingFrame)
{
    m_scene->SetID(1110);
    CMonster* old = AddMonster(51, 8.0f);
    m_main->SaveVarInt("T_SHOWFLOOR", 999);  // a floor the tower does not have
    m_wait->Open(1000);
    ASSERT_TRUE(m_wait->IsVisible());
    EXPECT_TRUE(old->IsDelete()) << "the finished floor's monsters leave";
    EXPECT_FALSE(m_main->IsDelete());
    EXPECT_EQ(m_wait->m_nNextFloor, 1000);
    EXPECT_FLOAT_EQ(m_wait->Progress(), 1.0f) << "empty lists count as loaded";
    Tick(16);
    EXPECT_FALSE(m_wait->IsVisible());
    EXPECT_TRUE(m_pInterface->GetTheArenaDirectPage()->IsVisible()) << "scene 1110: back to the hub";
}

TEST_F(TowerWaitTallyTest, FloorMonstersAreMadeOnePerFrame)
{
    m_scene->SetID(994);
    m_main->SaveVarInt("T_SHOWFLOOR", 0);
    m_wait->Open(1000);
    const size_t n = m_scene->GetPreLoadMonsters().size();
    ASSERT_GT(n, 0u) << "the sample tower's first floor has monsters";
    for (size_t i = 0; i < n; ++i) {
        EXPECT_TRUE(m_wait->IsVisible()) << i;
        Tick(16);
    }
    EXPECT_TRUE(m_wait->IsVisible()) << "the (n + 1)th frame closes it";
    Tick(16);
    EXPECT_FALSE(m_wait->IsVisible());
    const tagMCreate& first = m_scene->GetPreLoadMonsters().front();
    CMonster* made = m_scene->GetMonsterByID(first.dwObjectID);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsVisible());
    EXPECT_TRUE(made->IsSleep());
}

TEST_F(TowerWaitTallyTest, CloseWithoutASceneStillCloses)
{
    m_main->SaveVarInt("T_SHOWFLOOR", 999);
    m_wait->Open(1000);
    // The scene goes (the main player stays, detached).
    m_pManager->SetCurrentScene(nullptr);
    m_scene = nullptr;
    m_wait->Close();
    EXPECT_FALSE(m_wait->IsVisible());
}

TEST_F(TowerWaitTallyTest, TallyOfThirtyFiveKillsAndItsCountdown)
{
    m_scene->SetID(1401);
    m_tally->Open(1, 35, 2);
    ASSERT_TRUE(m_tally->IsVisible());
    ASSERT_EQ(m_tally->m_vecLines.size(), 5u);
    struct Want {
        bool reached;
        std::string progress;
    } want[] = {
        {true, Formatted(40093, 10, 10)},
        {true, Formatted(40093, 20, 20)},
        {false, Formatted(40093, 5, 30)},
        {false, Formatted(40093, 0, 40)},
        {false, Formatted(40098, 2, 0)},
    };
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_tally->m_vecLines[i].bReached, want[i].reached);
        EXPECT_EQ(m_tally->m_vecLines[i].strProgress, want[i].progress);
        EXPECT_EQ(m_tally->m_vecLines[i].nNameID, i < 4 ? 40085 + static_cast<int>(i) : 40089);
    }
    EXPECT_EQ(m_tally->m_nTotal, 5 + 10) << "the sample row's first two bonuses";
    EXPECT_EQ(m_tally->m_vecLines[4].strBonus, Formatted(40094, 2 * 2));

    Tick(9000);
    EXPECT_EQ(ControlText(m_tally, 4000), Formatted(40091, 1)) << "1 whole second left";
    ForgetSent();
    Tick(1000);
    EXPECT_TRUE(m_tally->IsVisible()) << "10,000 ms: not yet past";
    Tick(16);
    EXPECT_FALSE(m_tally->IsVisible());
    EXPECT_TRUE(SentText("s_openkilloverlottery"));
    EXPECT_TRUE(SentText("1401"));
}

// The tally's frame covers the whole design area with an opaque dark panel,
// under the light texts of its lines.
TEST_F(TowerWaitTallyTest, TallyDrawsAnOpaqueDarkPanel)
{
    m_tally->Open(1, 35, 2);
    Tick(16);
    // Left of the dialog, clear of the frame's border.
    const std::vector<Rgba> pixels = ReadDesignRect(90.0f, 200.0f, 150.0f, 400.0f);
    ASSERT_FALSE(pixels.empty());
    int panel = 0;
    for (const Rgba& p : pixels) panel += GLTestContext::colorNear(p, Rgba{0x20, 0x1b, 0x15, 255}, 12);
    EXPECT_GT(panel, static_cast<int>(pixels.size() * 9 / 10));
}

TEST_F(TowerWaitTallyTest, ARowTheTableLacksReachesNothing)
{
    m_tally->Open(99, 35, 1);
    for (const CLimitKillOver::CACULATEINFO& line : m_tally->m_vecLines) EXPECT_FALSE(line.bReached);
    EXPECT_EQ(m_tally->m_nTotal, 0);
    // Kills 0 on the real row: nothing reached either.
    m_tally->Open(1, 0, 0);
    for (const CLimitKillOver::CACULATEINFO& line : m_tally->m_vecLines) EXPECT_FALSE(line.bReached);
    EXPECT_EQ(m_tally->m_vecLines[0].strProgress, Formatted(40093, 0, 10));
    // The button closes it at once.
    TapAt(hud::Rect(m_tally, 4000));
    EXPECT_FALSE(m_tally->IsVisible());
}

}  // namespace
