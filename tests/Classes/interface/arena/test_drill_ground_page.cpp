// The drill ground as a player meets it: its own small drill, difficulty and
// VIP tables, the main player's drill tasks from the real 401 handler, taps
// through SDL and the UI manager under the pinned clock, the message box's
// answers and the commands the client queues on the loopback peer.

#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "SceneMsgSupport.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/arena/YanWuChangPage.h"
#include "interface/items/ShopPageTest.h"

namespace {

// Three challenges whose columns ending in 1, 2 and 3 are picked by the difficulty. The odd cells
// are deliberate: row 1 lists one, two and four money pieces, row 2's powerdes has an empty piece
// in place of difficulty 2 and a picture path that climbs out of its folder, and row 3's last
// powerdes piece has no power.
const char kDrillTable[] =
    "drill\n"
    "ID,name,title,describle,yanWuPicture,costgold,powerdes,exp1,exp2,exp3,money1,money2,money3,goods1,goods2,goods3,"
    "lingpai1,lingpai2,lingpai3\n"
    "1,197741,197742,197743,interfacetexture/yanwu_1.png,20,1:1000@2:2000@3:3000,100,200,300,money:5000,"
    "money:12345@gold:5,money:1@gold:1@gold:2@gold:3,,gem_red_1:1,potion_hp:1,5,10,20\n"
    "2,197744,197745,197746,../../etc/passwd,20,1:1500@@3:4500,120,240,360,money:6000,money:9000,money:15000,"
    "potion_hp:2,potion_hp:3,armor_01:1,5,10,20\n"
    "3,197744,197745,197746,interfacetexture/yanwu_2.png,20,1:1800@2:3600@3,150,300,450,money:8000,money:16000,"
    "money:24000,,gem_red_1:1,sword_01:1,6,12,24\n";
// The single row stands at level 30, the level SetUp gives the player. Its rates differ from one
// another where it matters: power times 1.5, experience times 2, and money doubled at difficulty 2
// alone.
const char kDifficultyTable[] =
    "drill difficulty\n"
    "LEVEL,powerx,expreward,lingpaireward,reward1,reward2,reward3\n"
    "30,1.5,2,1,1,2,1\n";
// YANWU is the number of entries and YanwuPay the number of bought refreshes: 2 and 1 at VIP 0, 3
// and 2 at VIP 1. The limits in the tests below come from here.
const char kVipTable[] =
    "vip levels\n"
    "LEVEL,vipvalue,YANWU,YanwuPay\n"
    "0,0,2,1\n"
    "1,100,3,2\n";

class DrillPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        // The three tables replace their namesakes until TearDown resets the pointer, so expected
        // numbers in this file must be worked out from the strings above.
        m_tables = std::make_unique<SampleTablesOverride>(std::vector<std::pair<std::string, std::string>>{
            {"yanwu.csv", kDrillTable}, {"yanwudifficulty.csv", kDifficultyTable}, {"viplist.csv", kVipTable}});
        m_drill = m_pInterface->GetYanWuChangPage();
        m_main->SetLevel(30);
        m_main->GetPlayerProperty().viplevel = 0;
        // With this variable at 0 the page refuses to open, so each test starts with it at 1.
        m_main->SaveVarInt("function_huodong", 1);
        m_main->SaveVarInt("FM_ENTER_YANWU_COUNT", 0);
        m_main->SaveVarInt("FM_GOLD_YANWU_COUNT", 0);
        // The flag is a global that outlives the page and the fixture, hence the reset both here
        // and in TearDown.
        g_bDrillGround = false;
    }
    void TearDown() override
    {
        m_drill->Close();
        // The tasks are kept by the player, not by the page. Clearing them stops one test's cards
        // from turning up in the next.
        m_main->GetYanWuMap().clear();
        g_bDrillGround = false;
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    // The drill update message (1/247 sub-id 401) with (difficulty, challenge id) tasks.
    void Deal(const std::vector<std::pair<int, int>>& tasks)
    {
        // The head is 14 bytes with the task count at offset 10. Each task follows as a record of
        // size 13, with its difficulty at offset 0 and its challenge id at 4.
        MsgBytes m = MsgBytes::Ext(401, 14);
        m.u32(10, static_cast<uint32_t>(tasks.size()));
        for (const auto& t : tasks) m.append(MsgBytes(0, 13).i32(0, t.first).i32(4, t.second).b);
        // msgParse takes a pointer to non-const bytes, so the message is handed over as a writable
        // copy that lives until the call returns.
        std::string copy = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&copy[0]), static_cast<int>(copy.size()));
    }
    void OpenDrill()
    {
        // Closing first makes a repeated call a real reopening. The sent commands and prompts are
        // forgotten at the end so that a test counts just what its own taps cause.
        m_drill->Close();
        OpenYanWuChangPage();
        Tick(16);
        ForgetSent();
        ForgetPrompts();
    }
    void Tap(unsigned int nID) { TapAt(hud::Rect(m_drill, nID)); }
    // Goods icon of the goods table row.
    int IconOf(const char* pszGoods) { return GetGoodsTable()->cellToInt32(pszGoods, "iconid"); }

    std::unique_ptr<SampleTablesOverride> m_tables;
    // Borrowed from the interface, which hands out the page; the fixture closes it but does not
    // delete it.
    CYanWuChangPage* m_drill = nullptr;
};

TEST_F(DrillPageTest, CardsTakeTheFirstThreeTasksByChallengeId)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> tasks;
        int ids[3];
    } cases[] = {
        {"three tasks, sent out of order", {{1, 3}, {2, 1}, {3, 2}}, {1, 2, 3}},
        {"two tasks: the third card is empty", {{1, 2}, {2, 1}}, {1, 2, -1}},
        {"four tasks: the lowest three ids", {{1, 9}, {1, 3}, {1, 1}, {1, 2}}, {1, 2, 3}},
        {"none", {}, {-1, -1, -1}},
    };
    // Each deal replaces the tasks of the one before: the last case sends none after four and all
    // three cards must fall back to -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deal(c.tasks);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m_drill->m_cards[i].nChallengeID, c.ids[i]) << "card " << i;
    }
    // Card 1 was filled by the earlier cases and then emptied, so the checks below would show any
    // field left over from them.
    Deal({{1, 1}});
    const CYanWuChangPage::YANWUCHANGDATA& empty = m_drill->m_cards[1];
    EXPECT_EQ(empty.strName, "") << "an emptied card keeps no text, picture or rewards";
    EXPECT_EQ(empty.hPicture, 0u);
    EXPECT_EQ(empty.nRewardSet[0], -1);
    EXPECT_EQ(empty.nExp, 0);
    EXPECT_EQ(m_drill->m_cards[0].strName, Text(197741));
    EXPECT_NE(m_drill->m_cards[0].hPicture, 0u);
    Deal({{1, 2}});
    EXPECT_EQ(m_drill->m_cards[0].hPicture, 0u) << "a picture path leaving the asset folders is not loaded";
}

TEST_F(DrillPageTest, PowerRewardsAndExperienceFollowTheDifficulty)
{
    // Expected values are table cells times the level 30 rates. Row 1 at difficulty 2 gives power
    // 2000 x 1.5 = 3000, experience 200 x 2 = 400 and 10 x 1 tokens; row 2 at difficulty 2 gives
    // money 9000 x 2 = 18000.
    struct Slot {
        const char* goods;  // null: empty slot
        int count;
    };
    struct Case {
        const char* what;
        int id, difficulty;
        int power, exp;
        Slot slots[4];
    } cases[] = {
        {"two money pieces and a goods piece: the token takes the fourth slot", 1, 2, 3000, 400,
         {{"money", 12345}, {"gold", 5}, {"gem_red_1", 1}, {"lingpai", 10}}},
        {"one money piece, no goods: the token follows it", 1, 1, 1500, 200,
         {{"money", 5000}, {"lingpai", 5}, {nullptr, 0}, {nullptr, 0}}},
        {"four money pieces: no slot left for the token", 1, 3, 4500, 600,
         {{"money", 1}, {"gold", 1}, {"gold", 2}, {"gold", 3}}},
        {"powerdes without the difficulty: power 0; rate reward2 doubles money", 2, 2, 0, 480,
         {{"money", 18000}, {"potion_hp", 3}, {"lingpai", 10}, {nullptr, 0}}},
        {"a piece without its power is skipped", 3, 3, 0, 900,
         {{"money", 24000}, {"sword_01", 1}, {"lingpai", 24}, {nullptr, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A single task has the lowest challenge id, so it lands on card 0 whichever row it names.
        Deal({{c.difficulty, c.id}});
        const CYanWuChangPage::YANWUCHANGDATA& card = m_drill->m_cards[0];
        EXPECT_EQ(card.nPower, c.power);
        EXPECT_EQ(card.nExp, c.exp);
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE(j);
            if (!c.slots[j].goods) {
                // -1 marks an unused slot; its icon and count are not looked at.
                EXPECT_EQ(card.nRewardSet[j], -1);
                continue;
            }
            EXPECT_EQ(card.nRewardIcon[j], IconOf(c.slots[j].goods));
            EXPECT_EQ(card.nRewardCount[j], c.slots[j].count);
        }
    }
}

TEST_F(DrillPageTest, CountsAboveNineThousandNineHundredNinetyNineShowTensOfThousands)
{
    struct Case {
        int count;
        std::string text;
    } cases[] = {{9999, "9999"}, {10000, "1.0" + Text(160142)}, {12345, "1.2" + Text(160142)}, {0, "0"}};
    // The short form starts at 10000 and keeps one decimal: 12345 / 10000 = 1.2345 is shown as 1.2
    // followed by text 160142.
    for (const Case& c : cases) {
        char sz[64];
        CYanWuChangPage::CountText(c.count, sz, sizeof(sz));
        EXPECT_EQ(sz, c.text) << c.count;
    }
}

TEST_F(DrillPageTest, ConfirmedCardEntersItsChallenge)
{
    // Cards are ordered by challenge id, not by arrival: challenge 1 at difficulty 2 goes left,
    // challenge 3 at difficulty 3 goes to the middle and the right card stays empty.
    Deal({{3, 3}, {2, 1}});
    OpenDrill();
    ASSERT_TRUE(m_drill->IsVisible());
    struct Case {
        const char* what;
        unsigned int card;
        int used;
        bool box;
        uint32_t sent;  // challenge id of 402, 0 none
    } cases[] = {
        {"no entries left: notice 160134 instead of the box", 1000, 2, false, 0},
        {"the left card", 1000, 0, true, 1},
        {"the middle card (challenge 3 at difficulty 3)", 1001, 1, true, 3},
        {"the empty right card asks but sends nothing", 1002, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_box->Close();
        m_drill->BeginPopup();
        // VIP 0 has two entries, so 2 used is refused while 1 used still gets the box.
        m_main->SaveVarInt("FM_ENTER_YANWU_COUNT", c.used);
        ForgetSent();
        ForgetPrompts();
        Tap(c.card);
        EXPECT_EQ(m_box->IsVisible(), c.box);
        EXPECT_EQ(Prompted(160134), !c.box);
        if (c.box) {
            // The card controls 1000 to 1002 match the card indexes 0 to 2.
            const CYanWuChangPage::YANWUCHANGDATA& card = m_drill->m_cards[c.card - 1000];
            EXPECT_EQ(m_box->m_strText, Formatted(160241, card.nDifficulty, card.strName.c_str()));
            // Calls the box's yes handler directly, so the test does not depend on where the box
            // puts its button.
            m_box->m_pfnYes(nullptr);
        }
        const std::vector<std::string> sent = SentOf(247, 402);
        // The assertion also guards the reads of sent[0] below, which need one captured command.
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(sent[0].size(), 14u);
            EXPECT_EQ(LE32(sent[0], 10), c.sent);
            EXPECT_EQ(m_drill->m_nCurValue, static_cast<int>(c.sent)) << "recorded for the drill result";
        }
    }
    EXPECT_TRUE(g_bDrillGround) << "challenge 3 at difficulty 3 sets the drill flag";
}

TEST_F(DrillPageTest, CardReleasedOutsideItDoesNothing)
{
    Deal({{1, 1}});
    // A tap needs both press and release on the card. The release here comes 40 px past its right
    // edge, with a frame after each step so that the UI handles them one by one.
    OpenDrill();
    const RECTF rc = hud::Rect(m_drill, 1000);
    PressAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
    Tick(16);
    DragTo(rc.right + 40.0f, (rc.top + rc.bottom) / 2.0f);
    Tick(16);
    ReleaseAt(rc.right + 40.0f, (rc.top + rc.bottom) / 2.0f);
    Tick(16);
    EXPECT_FALSE(m_box->IsVisible());
    EXPECT_FALSE(Prompted(160134));
}

TEST_F(DrillPageTest, RefreshWithinTheVipLimitAndGold)
{
    Deal({{1, 1}});
    OpenDrill();
    struct Case {
        const char* what;
        int vip, bought;
        uint32_t gold;
        int toast;
        bool sent;
    } cases[] = {
        {"VIP 0 allows one refresh, one bought: refused", 0, 1, 1000, 120162, false},
        {"VIP 1 allows two", 1, 1, 1000, 0, true},
        {"gold below the price", 0, 0, 19, 160124, false},
        {"gold equal to the price", 0, 0, 20, 0, true},
    };
    // Each refusal has one cause: the first case has ample gold but 1 of 1 refreshes bought, the
    // third has a refresh left but 19 gold against the price of 20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_main->GetPlayerProperty().viplevel = c.vip;
        m_main->SaveVarInt("FM_GOLD_YANWU_COUNT", c.bought);
        m_main->GetPlayerProperty().gold = c.gold;
        ForgetSent();
        ForgetPrompts();
        Tap(1021);
        // A toast of 0 means that no notice is expected; such cases are judged by the command
        // alone.
        if (c.toast) {
            EXPECT_TRUE(Prompted(c.toast));
        }
        const std::vector<std::string> sent = SentOf(247, 400);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(sent[0].size(), 14u);
            EXPECT_EQ(LE32(sent[0], 10), 1u);
        }
    }
    EXPECT_EQ(m_drill->m_nRefreshPrice, 20) << "costgold of row 1";
}

TEST_F(DrillPageTest, OpensOnlyWithTheActivityOpen)
{
    // Both openings use the same player and tables and differ in this variable alone, so it must
    // be what keeps the page shut.
    m_main->SaveVarInt("function_huodong", 0);
    OpenDrill();
    EXPECT_FALSE(m_drill->IsVisible());
    m_main->SaveVarInt("function_huodong", 1);
    OpenDrill();
    EXPECT_TRUE(m_drill->IsVisible());
    EXPECT_EQ(m_drill->m_nEntriesLeft, 2) << "VIP 0's YANWU";
    Tap(1026);
    EXPECT_FALSE(m_drill->IsVisible());
    EXPECT_EQ(m_drill->m_cards[0].hPicture, 0u) << "pictures are freed on closing";
}

}  // namespace
