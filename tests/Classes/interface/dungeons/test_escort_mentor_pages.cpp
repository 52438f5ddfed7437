// The supplies escort, the mentor trial and its skill choice as a player
// meets them: the server's answers through the real dispatch, taps through
// SDL and the UI manager, the commands on the loopback peer, the shipped
// tables (small tables of the test's own where exact values matter), the
// pinned clock and the seeded random source.

#include <algorithm>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "SceneMsgSupport.h"
#include "data/zConfigDB.h"
#include "interface/dungeons/ChooseSkillToFightPage.h"
#include "interface/dungeons/MasterTestPage.h"
#include "interface/dungeons/SuppliesToEscortPage.h"
#include "interface/items/ShopPageTest.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxDrawProbe.h"

namespace {

// (1,247)/101: runs left and (star, mark) per vehicle.
MsgBytes Offer(int32_t runs, const std::vector<std::pair<int, int>>& vehicles)
{
    // The vehicles start at byte 18, after the count at 10 and the runs at 14, and take 8 bytes
    // each, star first and mark 4 bytes later. Five vehicles make 18 + 8 x 5 = 58 bytes; the size
    // and the offsets in the loop must change together.
    MsgBytes m = MsgBytes::Ext(101, 18 + 8 * vehicles.size());
    m.u32(10, static_cast<uint32_t>(vehicles.size())).i32(14, runs);
    for (size_t i = 0; i < vehicles.size(); ++i) {
        m.i32(18 + 8 * i, vehicles[i].first).i32(22 + 8 * i, vehicles[i].second);
    }
    return m;
}

using Files = std::vector<std::pair<std::string, std::string>>;

// Vehicle i carries star i + 1, so a star seen in a command or a description tells which vehicle
// it came from. Vehicle 3 is the one with a mark, which the refusal test relies on.
const std::vector<std::pair<int, int>> kFive = {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 0}};

// Shared ground for the three pages. They are fetched from the interface, not created here, so
// SetUp puts the state the tests depend on back to known values and TearDown closes the pages
// again.
class EscortMentorTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        // Has to run first: the interface pointer, the player and the message box used below come
        // from the base fixture.
        ShopPageTest::SetUp();
        m_escort = m_pInterface->GetSuppliesToEscortPage();
        m_master = m_pInterface->GetMasterTestPage();
        m_choose = m_pInterface->GetChooseSkillToFightPage();
        m_escort->Close();
        // Written straight into the page so that a test starts at vehicle 0 with no runs, whatever
        // the page held before.
        m_escort->m_nSelected = 0;
        m_escort->m_nRunsLeft = 0;
        m_master->Close();
        m_master->m_bWin = false;
        m_master->ClearSelectSkill();
        m_choose->Close();
        // Comes last, so a prompt raised while the pages are being reset is not counted for the
        // test.
        ForgetPrompts();
    }
    void TearDown() override
    {
        // The pages are closed and the chosen skills dropped before the base fixture takes its own
        // state down.
        m_escort->Close();
        m_master->Close();
        m_choose->Close();
        m_master->ClearSelectSkill();
        ShopPageTest::TearDown();
    }
    void Feed(const MsgBytes& m)
    {
        // msgParse takes a pointer to non-const data, so it gets a copy and the caller's message
        // stays as built.
        std::string bytes = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }
    // The escort shown with an offer.
    void ShowOffer(int runs, const std::vector<std::pair<int, int>>& vehicles)
    {
        // Goes through the dispatch like a server answer. The assertion ends only this helper when
        // it fails, not the calling test. Sent commands and prompts are forgotten at the end, so
        // later checks see just what the test's own taps caused.
        Feed(Offer(runs, vehicles));
        Tick(16);
        ASSERT_TRUE(m_escort->IsVisible());
        ForgetSent();
        ForgetPrompts();
    }
    void OpenMaster(int cleared, int attempts = 0)
    {
        // The two saved variables are written before Open because the page derives the current
        // card, the scroll offset and the start button from the stages cleared.
        m_main->SaveVarInt("DAOSHI_SHILIAN_STAGE", cleared);
        m_main->SaveVarInt("DAOSHI_SHILIAN_NUM", attempts);
        m_master->Open();
        Tick(16);
        ASSERT_TRUE(m_master->IsVisible());
        ForgetSent();
        ForgetPrompts();
    }
    // The centre of mentor card i as the page lays it out.
    void CardCentre(int i, float* x, float* y)
    {
        // Control 2002 is laid out for card 0, so it is shifted by the card's place in the list,
        // by 206 per card and by the page's scroll offset. With an offset of -183, card 2 lies 2 x
        // 206 - 183 = 229 to the right of an unscrolled card 0.
        const RECTF list = hud::Rect(m_master, 1004), card = hud::Rect(m_master, 2000);
        const RECTF rc = hud::Moved(hud::Rect(m_master, 2002),
                                    card.left - list.left + 206.0f * static_cast<float>(i) + m_master->m_fOffset,
                                    -(card.top - list.top));
        *x = (rc.left + rc.right) / 2.0f;
        *y = (rc.top + rc.bottom) / 2.0f;
    }

    CSuppliesToEscortPage* m_escort = nullptr;
    CMasterTestPage* m_master = nullptr;
    CChooseSkillToFightPage* m_choose = nullptr;
};

}  // namespace

// ---- the supplies escort ----

TEST_F(EscortMentorTest, EscortOpensOnTheOfferAndOffersFourOfFiveVehicles)
{
    // Open sends request 100 and the page stays hidden until answer 101 arrives.
    m_escort->Open();
    EXPECT_FALSE(m_escort->IsVisible()) << "opening only asks";
    ASSERT_EQ(SentOf(247, 100).size(), 1u);
    // Ten bytes is a bare header: the fields of the other commands in these tests start at offset
    // 10.
    EXPECT_EQ(SentOf(247, 100)[0].size(), 10u);

    ShowOffer(3, kFive);
    ASSERT_EQ(m_escort->m_vVehicles.size(), 5u);
    EXPECT_TRUE(m_escort->IsEnterScene());
    for (int i = 0; i < 4; ++i) EXPECT_NE(m_escort->m_hPicture[i], 0u) << "picture of vehicle " << i;
    // The description follows the star as 197814 + star: star 1 gives 197815 here, and star 4
    // gives 197818 after the tap below.
    EXPECT_EQ(ControlText(m_escort, 2002), Text(197815)) << "vehicle 0's description";

    // Control 3004 + i selects vehicle i, so 3007 is vehicle 3. The first argument names the page:
    // 119 is the escort, 121 the mentor trial and 122 the skill choice.
    TapPage(119, 3007);
    EXPECT_EQ(m_escort->m_nSelected, 3);
    EXPECT_EQ(ControlText(m_escort, 2002), Text(197818));

    // A shorter offer while shown replaces the list and moves the selection onto it.
    Feed(Offer(3, {{2, 0}, {5, 0}}));
    EXPECT_EQ(m_escort->m_vVehicles.size(), 2u);
    // Index 3 does not exist in a list of two, so the selection falls back to the last entry, 1.
    // That entry has star 5, hence text 197819 below; a text picked by index would be another one.
    EXPECT_EQ(m_escort->m_nSelected, 1);
    EXPECT_EQ(ControlText(m_escort, 2002), Text(197819));

    TapPage(119, 1001);
    EXPECT_FALSE(m_escort->IsVisible());
    EXPECT_FALSE(m_escort->IsEnterScene());
    EXPECT_TRUE(m_escort->m_vVehicles.empty());
}

TEST_F(EscortMentorTest, EscortRefreshNeedsRunsAndGold)
{
    // The price is min(10 + 10 x refreshes, 50): 2 refreshes cost 30, and 9 would cost 100 but
    // stop at 50. Gold equal to the price is enough. The first case has plenty of gold, so its
    // refusal can come only from the missing runs.
    struct Case {
        const char* what;
        int runs;
        int refreshes;  // "FM_VEHICLE_REFRESH_TIME"; band 30: 10 + 10 each, at most 50
        unsigned int gold;
        bool sends;
        bool asksGold;
        bool toast;
    } cases[] = {
        {"no runs: toast 180492, nothing sent", 0, 0, 1000, false, false, true},
        {"price 30 with 30 gold", 2, 2, 30, true, false, false},
        {"price 30 with 29 gold: the gold question", 2, 2, 29, false, true, false},
        {"the price stops at 50", 2, 9, 50, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_main->SaveVarInt("FM_VEHICLE_REFRESH_TIME", c.refreshes);
        m_main->GetPlayerProperty().gold = c.gold;
        ShowOffer(c.runs, kFive);
        // Moved off 0 so that the return to vehicle 0 can be seen. No answer to the refresh is
        // fed, so the page must reset the selection when it sends.
        m_escort->m_nSelected = 2;
        TapPage(119, 4000);
        EXPECT_EQ(SentOf(247, 102).size(), c.sends ? 1u : 0u);
        EXPECT_EQ(Prompted(180492), c.toast);
        EXPECT_EQ(m_box->IsVisible(), c.asksGold);
        if (c.asksGold) {
            EXPECT_EQ(m_box->m_strText, Text(180371));
        }
        if (c.sends) {
            EXPECT_EQ(m_escort->m_nSelected, 0) << "a refresh selects vehicle 0";
        }
        // An open question box would carry over into the next case and spoil its visibility check.
        m_box->Close();
        m_escort->Close();
    }
}

TEST_F(EscortMentorTest, EscortRunsOfMinusOneChangeNothing)
{
    // Minus one run is a value the page ignores, both in the offer and in message 108. The last
    // message with 4 runs proves that 108 does reach the page, so the unchanged 3 before it is a
    // real refusal.
    Feed(Offer(-1, kFive));
    EXPECT_FALSE(m_escort->IsVisible()) << "an offer with -1 runs shows nothing";
    ShowOffer(3, kFive);
    Feed(MsgBytes::Ext(108, 14).i32(10, -1));
    EXPECT_EQ(m_escort->m_nRunsLeft, 3);
    Feed(MsgBytes::Ext(108, 14).i32(10, 4));
    EXPECT_EQ(m_escort->m_nRunsLeft, 4);
}

TEST_F(EscortMentorTest, EscortBuyRunAsksByVipAndSendsOneRun)
{
    // With VIP 2, no purchase made today and enough gold, a page at 0 runs offers to sell one.
    m_main->GetPlayerProperty().viplevel = 2;
    m_main->GetPlayerProperty().gold = 1000;
    m_main->SaveVarInt("zp_day_buy_protect_count", 0);
    ShowOffer(0, kFive);
    ASSERT_TRUE(m_escort->m_bBuyOffered);
    TapAt(hud::Rect(m_escort, 1007));
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->m_strText, Text(11260));
    // The handler is compared first and then called directly, in place of a tap on the box's yes
    // button.
    ASSERT_EQ(m_box->m_pfnYes, &DetermineEscort);
    m_box->m_pfnYes(nullptr);
    const std::vector<std::string> buy = SentOf(247, 108);
    ASSERT_EQ(buy.size(), 1u);
    // Header of 10 bytes plus the number of runs at offset 10. Number 108 serves both ways: a
    // purchase going out and the runs left coming in.
    EXPECT_EQ(buy[0].size(), 14u);
    EXPECT_EQ(LE32(buy[0], 10), 1u);
    m_box->Close();

    // The day's limit of VIP 2 (2 runs) reached: no purchase is offered.
    m_main->SaveVarInt("zp_day_buy_protect_count", 2);
    // The runs are 0 as before, so the used-up day limit is what withdraws the offer. The message
    // makes the page work the offer out again after the saved count changed.
    Feed(MsgBytes::Ext(108, 14).i32(10, 0));
    EXPECT_FALSE(m_escort->m_bBuyOffered);
}

TEST_F(EscortMentorTest, EscortStartSendsTheStarAndTheCutText)
{
    struct Case {
        const char* what;
        const char* format;  // language text 40053
        bool avoidWar;
    } cases[] = {
        {"name and star, no avoid-war", nullptr, false},
        {"a long text is cut to 127 bytes on a character boundary", "%s%d", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null format keeps the language table's own text. The long text is set in the second
        // case only, after the first has read the original.
        std::string format = c.format ? c.format : Text(40053);
        if (c.format) {
            // "%s%d" yields "Aster3", 6 bytes, and the 60 characters add 180, so the full text has
            // 186 bytes. Of the 127 allowed, 121 remain after the name and star; 40 whole
            // characters fit in them, which gives 126 bytes.
            for (int i = 0; i < 60; ++i) format += "镖";  // 3 bytes each
            SetString(40053, format);
        }
        m_main->SetLevel(24);  // below 25 the network is not asked about
        m_main->SetName("Aster");
        m_main->GetPlayerProperty().gold = 1000;
        ShowOffer(2, kFive);
        // Picks vehicle 2, which is unmarked and has star 3.
        TapPage(119, 3006);
        TapPage(119, 4001);
        ASSERT_TRUE(m_box->IsVisible());
        EXPECT_EQ(m_box->GetType(), EMSG_YESNOLOOK);
        // Both answers start the escort. The yes handler sends 1 at offset 10 to avoid war, the ok
        // handler sends 0.
        ASSERT_EQ(m_box->m_pfnYes, &OnYseAvoidWar);
        ASSERT_EQ(m_box->m_pfnOk, &OnNoAvoidWar);
        (c.avoidWar ? m_box->m_pfnYes : m_box->m_pfnOk)(nullptr);
        const std::vector<std::string> start = SentOf(247, 103);
        ASSERT_EQ(start.size(), 1u);
        const std::string& cmd = start[0];
        // The fixed part is 22 bytes: header, avoid-war flag at 10, star at 14 and text length at
        // 18. It is checked before the fields are read, since a shorter command would be read past
        // its end.
        ASSERT_GE(cmd.size(), 22u);
        EXPECT_EQ(LE32(cmd, 10), c.avoidWar ? 1u : 0u);
        EXPECT_EQ(LE32(cmd, 14), 3u) << "the star of vehicle 2";
        const uint32_t n = LE32(cmd, 18);
        // The length counts just the text bytes, with no closing zero, and nothing follows the
        // text.
        ASSERT_EQ(cmd.size(), 22u + n);
        const std::string text = cmd.substr(22);
        EXPECT_LE(n, 127u);
        if (c.format) {
            // The sent text must be a prefix of the full one, so the cut may drop the tail but not
            // alter what stays.
            EXPECT_EQ(text, Formatted(40053, "Aster", 3).substr(0, n));
            // Guards against a cut that takes away far more than the limit demands.
            EXPECT_GT(n, 120u);
            EXPECT_EQ((n - 6) % 3, 0u) << "ends on a whole character";
            EXPECT_EQ(text.substr(n - 3), "镖");
        } else {
            EXPECT_EQ(text, Formatted(40053, "Aster", 3));
        }
        EXPECT_FALSE(m_escort->IsVisible()) << "the start closes the page";
        m_box->Close();
        ForgetSent();
    }
}

TEST_F(EscortMentorTest, EscortStartRefusals)
{
    ShowOffer(2, kFive);
    TapPage(119, 3007);  // the marked four-star vehicle
    TapPage(119, 4001);
    EXPECT_TRUE(Prompted(11291));
    EXPECT_FALSE(m_box->IsVisible());
    ShowOffer(0, kFive);
    TapPage(119, 4001);
    EXPECT_TRUE(Prompted(11264));
    EXPECT_TRUE(SentOf(247, 103).empty());
}

// ---- the mentor trial ----

TEST_F(EscortMentorTest, MentorOffsetsAndTheStartButtonByStagesCleared)
{
    // Up to 3 stages cleared the list stays unscrolled. From there it moves by one card of 206
    // less 23: 206 - 23 = 183 for 4 and 412 - 23 = 389 for 5. With 6 cleared there is no next
    // card, so the page stays on card 5 and hides the start.
    struct Case {
        int cleared;
        float offset;
        bool start;
        int selected;
    } cases[] = {{0, 0.0f, true, 0}, {3, 0.0f, true, 3}, {4, -183.0f, true, 4}, {5, -389.0f, true, 5},
                 {6, -389.0f, false, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleared);
        OpenMaster(c.cleared);
        EXPECT_FLOAT_EQ(m_master->m_fOffset, c.offset);
        EXPECT_EQ(Shown(m_master, 1009), c.start);
        EXPECT_EQ(m_master->m_nSelected, c.selected);
        for (int i = 0; i < 6; ++i) {
            // With 2 cleared, cards 0 and 1 are cleared and cards 0 to 2 are open: the open ones
            // reach one card further, to the stage to fight next.
            EXPECT_EQ(m_master->m_stage[i].bCleared, i < c.cleared) << i;
            EXPECT_EQ(m_master->m_stage[i].bOpen, i <= c.cleared) << i;
        }
        m_master->Close();
    }
}

TEST_F(EscortMentorTest, MentorSlotsByCardAndTheSixthSlot)
{
    OpenMaster(0);
    // Card 0: every slot free, the two basic skills of occupation 1 in slots 0 and 5.
    EXPECT_EQ(m_master->GetSkillByIndex(0)->nSkillID, 100);
    ASSERT_NE(m_master->GetSkillByIndex(5), nullptr);
    EXPECT_EQ(m_master->GetSkillByIndex(5)->nSkillID, 5) << "slot 5 keeps the second basic skill";
    // The slots run from 0 to 5; an index past them gives null, so callers have to check before
    // using the result.
    EXPECT_EQ(m_master->GetSkillByIndex(6), nullptr);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(m_master->GetSkillByIndex(i)->bFree) << i;

    // The selection is set directly, so InitSkill has to be called to rebuild the slots for card
    // 5. There slots 1 to 4 are no longer free, while the basic skill in slot 5 stays.
    m_master->m_nSelected = 5;
    m_master->InitSkill();
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(m_master->GetSkillByIndex(i)->bFree) << i;
        EXPECT_EQ(m_master->GetSkillByIndex(i)->nIcon, 41) << i;
    }
    EXPECT_EQ(m_master->GetSkillByIndex(5)->nSkillID, 5);
}

TEST_F(EscortMentorTest, MentorChoiceMovesAndRefusesBasicSkills)
{
    // The page is not opened in this test: its slots take choices while it is closed. A skill may
    // sit in one slot at a time, so putting 101 into slot 2 empties slot 1 to skill -1 and icon 0.
    m_master->SetCurSelectSkill(1, 101, 5, 40);
    m_master->SetCurSelectSkill(2, 101, 5, 40);
    EXPECT_EQ(m_master->GetSkillByIndex(1)->nSkillID, -1) << "the skill left slot 1";
    EXPECT_EQ(m_master->GetSkillByIndex(1)->nIcon, 0);
    EXPECT_EQ(m_master->GetSkillByIndex(2)->nSkillID, 101);
    // 100 and 5 are the basic skills that already fill slots 0 and 5. Choosing one raises the
    // toast and leaves the target slot empty.
    for (int basic : {100, 5}) {
        ForgetPrompts();
        m_master->SetCurSelectSkill(3, basic, 5, 25);
        EXPECT_TRUE(Prompted(180231)) << basic;
        EXPECT_EQ(m_master->GetSkillByIndex(3)->nSkillID, -1) << basic;
    }
    m_master->SetCurSelectSkill(0, 102, 5, 43);
    m_master->SetCurSelectSkill(5, 102, 5, 43);
    EXPECT_NE(m_master->GetSkillByIndex(0)->nSkillID, 102) << "slots 0 and 5 are not chosen";
    EXPECT_NE(m_master->GetSkillByIndex(5)->nSkillID, 102);
}

TEST_F(EscortMentorTest, MentorExperienceRewardFollowsTheLevel)
{
    SampleTablesOverride tables(Files{{"mastertestreward.csv",
                                       "rewards\nID,SR_TYPE_NUM,SR_GOODS1,SR_GOODSNUM1,SR_GOODS2,SR_GOODSNUM2\n"
                                       "1,1,exp,1.0,,\n2,1,exp,1.0,,\n3,2,exp,1.5,huoyanjingshi_1,4\n"}});
    // These three texts feed the experience formula as base level, amount per level and base
    // amount. They are set before the page opens, because opening computes the rewards.
    SetString(185001, "30");
    SetString(185002, "10");
    SetString(185003, "100");
    m_main->SetLevel(40);
    // Two stages cleared make card 2 current, which reads row 3. Rows 1 and 2 hold a single reward
    // with factor 1.0, so taking the wrong row would show as 200 experience and one entry.
    OpenMaster(2);
    ASSERT_EQ(m_master->m_vReward.size(), 2u);
    EXPECT_EQ(m_master->m_vReward[0].nCount, 300) << "1.5 x ((40 - 30) x 10 + 100)";
    EXPECT_EQ(m_master->m_vReward[1].nCount, 4);
    EXPECT_NE(m_master->m_vReward[1].nIcon, 0);
    // Neighbouring reward icons stand one width of control 3004 apart.
    EXPECT_FLOAT_EQ(m_master->m_vReward[1].rcIcon.left - m_master->m_vReward[0].rcIcon.left,
                    hud::Width(hud::Rect(m_master, 3004)));
}

TEST_F(EscortMentorTest, MentorCardTapWithinFiftyUnitsSelects)
{
    struct Case {
        float moved;
        bool selects;
    } cases[] = {{50.0f, true}, {51.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        // Card 1 is current and card 0 is cleared but still selectable, so a tap that counts
        // changes the selection from 1 to 0.
        OpenMaster(1);
        ASSERT_EQ(m_master->m_nSelected, 1);
        // Exact design points straight to the page: window pixels would round the distance.
        float x = 0.0f, y = 0.0f;
        CardCentre(0, &x, &y);
        const float h = static_cast<float>(vx::graphics::GetDesignHeight());
        cc::CCTouch touch;
        // The touch takes y from the opposite edge of the design height, hence h - y. The finger
        // then moves straight down or up by the case's distance: 50 is still a tap, 51 is a drag.
        touch.setTouchInfo(1, x, h - y);
        m_master->TouchBegan(&touch, nullptr);
        touch.setTouchInfo(1, x, h - (y + c.moved));
        m_master->TouchMoved(&touch, nullptr);
        m_master->TouchEnded(&touch, nullptr);
        EXPECT_EQ(m_master->m_nSelected, c.selects ? 0 : 1);
        EXPECT_EQ(Shown(m_master, 1009), !c.selects) << "the start shows on the current stage only";
        m_master->Close();
    }
}

TEST_F(EscortMentorTest, MentorStartAsksForSkillsThenTheMentor)
{
    // Three learnt skills are just enough: two for the free slots 1 and 2 of card 2, and one left
    // over for the locked slots.
    m_main->SetSkillLevel(101, 3);
    m_main->SetSkillLevel(102, 2);
    m_main->SetSkillLevel(103, 1);
    OpenMaster(2);  // card 2: slots 3 and 4 locked
    TapPage(121, 1009);
    EXPECT_TRUE(Prompted(180232));
    EXPECT_TRUE(m_choose->IsVisible()) << "empty free slots open the skill choice";
    EXPECT_FALSE(m_master->IsVisible());
    m_choose->Close();
    EXPECT_TRUE(SentOf(3).empty());

    // The tap above closed the page, so it is opened again. The choices are made before that and
    // must survive Open.
    m_master->SetCurSelectSkill(1, 101, 5, 40);
    m_master->SetCurSelectSkill(2, 102, 5, 43);
    OpenMaster(2);
    TapPage(121, 1009);
    EXPECT_TRUE(SentText("daoshimonsterdata"));
    EXPECT_FALSE(m_master->IsVisible());
    // The only learnt skill not chosen yet (103) goes into one locked slot; the other finds none.
    const std::vector<int> locked = {m_master->GetSkillByIndex(3)->nSkillID, m_master->GetSkillByIndex(4)->nSkillID};
    // The random source decides which locked slot gets 103, so both orders are accepted.
    EXPECT_TRUE(locked == (std::vector<int>{103, -1}) || locked == (std::vector<int>{-1, 103}));

    OpenMaster(2, 1);
    TapPage(121, 1009);
    EXPECT_TRUE(Prompted(180240)) << "an attempt used refuses the start";
    // OpenMaster forgot the successful start above, so a command found here could come only from
    // the refused tap.
    EXPECT_TRUE(SentOf(3).empty());
}

TEST_F(EscortMentorTest, MentorWinRevealsTheNextStageAfterTwoSeconds)
{
    // Set before opening, so that the page holds stage 2 back. Without the win flag, two cleared
    // stages would open it at once.
    m_master->m_bWin = true;
    OpenMaster(2);
    EXPECT_FALSE(Shown(m_master, 1009));
    EXPECT_FALSE(m_master->m_stage[2].bOpen);
    // Runs until the page drops the flag. The bound of 200 ticks of 16 ms is 3.2 seconds, enough
    // for the two-second wait, and it keeps a page that never finishes from hanging the test.
    for (int i = 0; i < 200 && m_master->m_bWin; ++i) Tick(16);
    EXPECT_FALSE(m_master->m_bWin);
    EXPECT_TRUE(m_master->m_stage[2].bOpen);
    EXPECT_NE(m_master->m_stage[2].nOccIcon, CMasterTestPage::OccIcon(1)) << "another occupation than the own";
    EXPECT_NE(m_master->m_stage[2].nOccIcon, 0);
    EXPECT_TRUE(SentText("s_daoshishilian_saveocc"));
    EXPECT_EQ(m_master->m_nSelected, 2);
    EXPECT_TRUE(Shown(m_master, 1009));
}

// ---- the skill choice ----

TEST_F(EscortMentorTest, ChoiceGradesAndSlots)
{
    // A grade has five steps: level 6 is one past the first five, so grade 2, step 1, and level 50
    // ends grade 10 at step 5. Level 0 is the exception, grade 1 with step 0.
    struct Grade {
        int level, grade, step;
    } grades[] = {{0, 1, 0}, {5, 1, 5}, {6, 2, 1}, {50, 10, 5}};
    for (const Grade& g : grades) {
        int grade = 0, step = 0;
        CChooseSkillToFightPage::GradeOf(g.level, &grade, &step);
        EXPECT_EQ(grade, g.grade) << g.level;
        EXPECT_EQ(step, g.step) << g.level;
    }

    m_main->SetSkillLevel(101, 3);
    OpenMaster(0);
    m_choose->Open(true);
    Tick(16);
    ASSERT_TRUE(m_choose->IsVisible());
    ASSERT_GE(m_choose->m_vRows.size(), 2u);
    EXPECT_EQ(m_choose->m_vRows[0].skillId, 101);
    // State 3 is a learnt skill and 2 one that can be learnt; the locked-row test uses 1.
    EXPECT_EQ(m_choose->m_vRows[0].state, 3);
    EXPECT_EQ(m_choose->m_vRows[1].state, 2) << "102 learnable, not learnt";

    // Row 1 at level 0 goes into no slot.
    m_choose->m_nSelected = 1;
    TapPage(122, 4003);
    EXPECT_EQ(m_choose->m_slot[0].nSkillID, -1);
    // A passive row neither.
    m_choose->m_nSelected = 0;
    // The type is changed in the loaded row itself, so the same learnt skill is refused as passive
    // and accepted once the type is set back.
    m_choose->m_vRows[0].SKILLTYPE = 1;
    TapPage(122, 4003);
    EXPECT_EQ(m_choose->m_slot[0].nSkillID, -1);
    m_choose->m_vRows[0].SKILLTYPE = 0;
    // The learnt active row goes into slot 1, then moves to slot 3.
    TapPage(122, 4003);
    EXPECT_EQ(m_choose->m_slot[0].nSkillID, 101);
    // Control 4003 + i fills m_slot[i], so 4005 is index 2. The skill moves rather than being
    // copied, as on the trial page.
    TapPage(122, 4005);
    EXPECT_EQ(m_choose->m_slot[0].nSkillID, -1);
    EXPECT_EQ(m_choose->m_slot[2].nSkillID, 101);

    TapPage(122, 2001);
    EXPECT_FALSE(m_choose->IsVisible());
    EXPECT_TRUE(m_master->IsVisible()) << "OK brings the trial back";
    // The choice page's slots leave out the basic slot 0, so its index 2 becomes slot 3 of the
    // trial.
    EXPECT_EQ(m_master->GetSkillByIndex(3)->nSkillID, 101);
}

TEST_F(EscortMentorTest, ChoiceOkOnALockedRowKeepsThePageOpen)
{
    OpenMaster(0);
    m_choose->Open(true);
    Tick(16);
    ASSERT_FALSE(m_choose->m_vRows.empty());
    // Filled by hand so that an OK going through would put 102 into the trial's slot 1; the last
    // check finds that slot still empty.
    m_choose->m_slot[0] = CChooseSkillToFightPage::tagSlot{true, 102, 5, 43};
    m_choose->m_vRows[0].state = 1;
    // The page needs a frame to hide the OK button after the state changed. The tap below still
    // lands on the button's place.
    Tick(16);
    EXPECT_FALSE(Shown(m_choose, 2001));
    TapAt(hud::Rect(m_choose, 2001));
    EXPECT_TRUE(m_choose->IsVisible());
    EXPECT_EQ(m_master->GetSkillByIndex(1)->nSkillID, -1);
}

TEST_F(EscortMentorTest, ChoiceTemplateNumbers)
{
    // The length of the column name decides the scale, so the names are 11 and 10 letters long.
    // Level 1 holds 40 and level 2 holds 60 in both columns.
    SampleTablesOverride tables(Files{{"skillupgrade.csv", "params\nLEVEL,abcdefghijk,abcdefghij\n1,40,40\n2,60,60\n"}});
    CChooseSkillToFightPage::_SKILL_ATTRIBUTE_ row;
    row.skillId = 1001;
    row.level = 1;
    // A span is $column@divisor@multiplier$ with the multiplier optional. 40 / 2 = 20 gives "20%",
    // the longer name gives 20 x 100 = "2000%", and 40 / 2 x 3 = 60 gives "a60%b".
    struct Case {
        const char* what;
        const char* templ;
        std::string want;
    } cases[] = {
        {"11 characters: x 100", "$abcdefghijk@2$", "2000%"},
        {"10 characters: as it is", "$abcdefghij@2$", "20%"},
        {"a multiplier", "a$abcdefghij@2@3$b", "a60%b"},
        {"duration in seconds, one decimal", "$SKILLCOOLDOWN@A$", "1.0%"},
        {"a zero divisor drops the span", "x$abcdefghij@0$y", "xy"},
        {"an open span stays text", "50$ off", "50$ off"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_choose->FillTemplate(c.templ, row, 1, 1, false), c.want) << c.what;
    }
    // 60 / 2 = 30 shows that level 2 was read although the row itself is still at level 1.
    EXPECT_EQ(m_choose->FillTemplate("$abcdefghij@2$", row, 2, 2, true), "30%") << "the next level's row";
}

namespace {

// The glyphs and the image-set icons the mentor page draws inside a box.
class BoxProbe : public vx::ui::DrawProbe {
public:
    // Registers itself as the one global probe, and the destructor clears that pointer. The probe
    // therefore has to outlive the frames it watches, and two at once would displace each other.
    BoxProbe(vx::ui::Dialog* pPage, const RECTF& box) : m_pPage(pPage), m_box(box) { vx::ui::g_pDrawProbe = this; }
    ~BoxProbe() override { vx::ui::g_pDrawProbe = nullptr; }
    // Drawing is recorded between the page's begin and the next dialog end, so other dialogs in
    // the same frame do not count.
    void DialogBegin(vx::ui::Dialog* p) override { m_bIn = p == m_pPage; }
    void DialogEnd(vx::ui::Dialog*) override { m_bIn = false; }
    void ControlBegin(vx::ui::Control*) override {}
    void ControlEnd(vx::ui::Control*) override {}
    void Button(vx::ui::Control*, const RECTF&, bool, bool) override {}
    bool Glyph(unsigned int code, float x, float y, float w, float h, uint32_t, bool bOutline) override
    {
        // Outline draws are skipped so that the character itself is what counts. The glyph's
        // centre decides whether it belongs to the box, so one that sticks out slightly is still
        // kept.
        if (m_bIn && !bOutline && Inside(x + w / 2.0f, y + h / 2.0f)) {
            glyphs.push_back({code, RECTF{x, x + w, y, y + h}});
        }
        return true;
    }
    void Icon(unsigned int, unsigned int, float, float, float, float, bool) override {}
    void IconAt(unsigned int nSet, unsigned int nIcon, float x, float y, float w, float h) override
    {
        if (m_bIn && Inside(x + w / 2.0f, y + h / 2.0f)) {
            // Set and icon are packed into one number: icon 31 of set 0 is 31, icon 31 of set 1 is
            // 1031. The rectangle is filled in the order left, right, top, bottom.
            icons.push_back({nSet * 1000u + nIcon, RECTF{x, x + w, y, y + h}});
        }
    }
    void MissingImageSet(unsigned int) override {}

    struct Drawn {
        unsigned int code;
        RECTF box;
    };
    std::vector<Drawn> glyphs;
    std::vector<Drawn> icons;

private:
    bool Inside(float x, float y) const { return x >= m_box.left && x <= m_box.right && y >= m_box.top && y <= m_box.bottom; }
    vx::ui::Dialog* m_pPage;
    RECTF m_box;
    bool m_bIn = false;
};

}  // namespace

TEST_F(EscortMentorTest, MentorCostLineEndsBeforeItsStaminaIcon)
{
    // Opened before the probe exists, so the frame drawn while opening is not recorded.
    OpenMaster(0);
    // Control 1013: "每次挑战消耗体力5" and the stamina icon (set 0, icon 31) after it.
    BoxProbe probe(m_master, hud::Rect(m_master, 1013));
    Tick(16);
    ASSERT_FALSE(probe.glyphs.empty());
    // Glyphs are stored in drawing order, so the last one is the cost's digit.
    EXPECT_EQ(probe.glyphs.back().code, static_cast<unsigned int>('5'));
    float fTextRight = 0.0f;
    for (const auto& g : probe.glyphs) fTextRight = std::max(fTextRight, g.box.right);
    int nIcons = 0;
    for (const auto& icon : probe.icons) {
        // Other icons may fall into the same box; the stamina icon, set 0 and icon 31, is the one
        // measured.
        if (icon.code != 31u) continue;
        ++nIcons;
        EXPECT_GE(icon.box.left, fTextRight + 4.0f) << "the icon over the cost's last digit";
    }
    // Without this, the loop would pass when the icon is not drawn at all.
    EXPECT_GT(nIcons, 0);
}
