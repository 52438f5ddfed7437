// The treasure-hunt board and its dialog as a player meets them: the board
// opened through its script opener, the server's run results, outcomes and
// questions arriving as messages (1,247)/32, 27 and 53, the buttons tapped
// through SDL; the requests reach the loopback peer.

#include <string>
#include <vector>

#include "SceneMsgSupport.h"
#include "game/PageFunctions.h"
#include "interface/activities/XunBaoMainPage.h"
#include "interface/activities/XunbaoDialogPage.h"
#include "interface/framework/Interface.h"
#include "interface/items/ShopPageTest.h"
#include "scene/Player.h"
#include "vxTime.h"

namespace {

// Fixture for the board and its dialog. Both page objects come from the shared interface and keep
// their fields between tests, so each test starts with them closed and their flags reset by hand.
// A test feeds packed messages through msgParse or taps controls, lets frames pass with Tick, then
// reads the pages' fields and the requests that SentOf collected.
class HuntPagesTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the lines below use m_pInterface and m_main,
        // which this class does not create.
        ShopPageTest::SetUp();
        m_board = m_pInterface->GetXunBaoMainPage();
        m_dialog = m_pInterface->GetXunbaoDialogPage();
        m_dialog->Close();
        m_board->Close();
        m_board->m_records.clear();
        m_board->m_bCoolDown = false;
        m_board->m_bBuyOffered = false;
        // The buy-offer test depends on this reset: it expects no offer until an outcome has
        // arrived.
        m_board->m_bOutcome = false;
        m_main->GetPlayerProperty().viplevel = 0;
        m_main->SaveVarInt("scenehunttimes", 3);
        m_main->SaveVarInt("dj_doublereward", 0);
        m_main->SaveVarInt("dj_alreadybuytimes", 0);
        m_main->SetGold(1000, false);
        // Format strings under ids picked for the tests, so the expected text is known exactly:
        // 27901 takes a number, 27902 a name and a number, 27903 a count of seconds.
        SetString(27901, "获得铜钱%d");
        SetString(27902, "获得%s×%d");
        SetString(27903, "休息%d秒");
        SetString(27904, "记录%d");
    }
    void TearDown() override
    {
        m_dialog->Close();
        m_board->Close();
        m_board->m_bCoolDown = false;
        ShopPageTest::TearDown();
    }
    void Feed(const MsgBytes& m)
    {
        // msgParse takes a non-const pointer while m is const, so the bytes are copied; the copy
        // lives until the call returns.
        std::string bytes = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }
    // Packs an outcome, message 27. The seven fields fill offsets 10 to 34, so the last one, the
    // sentence id at 31, ends exactly at the size of 35. The cool-down is in milliseconds,
    // although the text shows seconds: 5000 becomes "休息5秒".
    static MsgBytes Tips(uint32_t type, uint32_t number, uint32_t goods, uint32_t event, uint32_t cool,
                         uint32_t sentence)
    {
        MsgBytes m = MsgBytes::Ext(27, 35);
        m.u32(10, type).u32(14, number).u32(18, goods).u8(22, 1).u32(23, event).u32(27, cool).u32(31, sentence);
        return m;
    }
    // Packs a run result, message 32. The signed type is stored as one raw byte at offset 11, not
    // at 10, and the value at 28 is derived from the steps: a roll of 4 writes 5 there.
    static MsgBytes Run(int8_t type, uint32_t steps)
    {
        MsgBytes m = MsgBytes::Ext(32, 32);
        m.u8(11, static_cast<uint8_t>(type)).u32(16, steps).u32(20, 0).u32(24, 1).u32(28, 1 + steps);
        return m;
    }
    // The main player still on his way.
    void Walking()
    {
        // Arrival has two parts, the flag and the path. The roll test undoes both, by
        // ClearPathPoint and SetIsArrive(true), before it expects the arrival report.
        m_main->SetIsArrive(false);
        m_main->AddPathPoint(3000.0f, -2.0f);
    }
    void OpenBoard()
    {
        ShowXunBaoPage();
        Tick(16);
        // Requests sent while opening are dropped, so later counts cover just what the test itself
        // triggers.
        ForgetSent();
    }

    CXunBaoMainPage* m_board = nullptr;
    CXunbaoDialogPage* m_dialog = nullptr;
};

// Drives one outcome per case and compares two places, the board's newest record and the dialog's
// text. No frame passes inside the loop, so what is checked comes from the message handling alone.
TEST_F(HuntPagesTest, OutcomesBecomeRecordsAndMessages)
{
    OpenBoard();
    struct Case {
        const char* name;
        MsgBytes tips;
        // The dash is needed as a marker because an empty string is a real result: the unknown
        // sentence id does add a record, and that record is empty.
        std::string record;  // the newest record ("-": none added)
        bool opens;          // the dialog shows the message
        std::string message;
    };
    // The same name as in the record, wrapped in a colour tag. The record is expected to hold the
    // bare name and the dialog the marked-up one.
    const std::string red = "<FONT color=#ff0000>" + Text(10227) + "</FONT>";
    // The type decides how a sentence is filled. Sentence 27902 gets both name and number under
    // type 3, but under type 0 there is just a number for it, so the format stays untouched. Type
    // 4 also leaves its sentence unfilled and adds a record without opening the dialog.
    const Case cases[] = {
        {"money", Tips(0, 500, 0, 0, 0, 27901), "获得铜钱500", true, "获得铜钱500"},
        {"goods: red in the dialog", Tips(3, 2, 0, 0, 0, 27902), "获得" + Text(10227) + "×2", true,
         "获得" + red + "×2"},
        {"record only", Tips(4, 1, 0, 0, 0, 27904), "记录%d", false, ""},
        {"cool-down in seconds", Tips(8, 0, 0, 0, 5000, 27903), "休息5秒", true, "休息5秒"},
        {"unknown sentence id: empty", Tips(0, 7, 0, 0, 0, 190999), "", true, ""},
        {"a format the number does not fit stands as it is", Tips(0, 3, 0, 0, 0, 27902), "获得%s×%d", true,
         "获得%s×%d"},
        {"event 2 of type 9: nothing", Tips(9, 1, 0, 2, 0, 27901), "-", false, ""},
    };
    for (const Case& c : cases) {
        // Without this a dialog left open by the previous case would pass for one opened by this
        // message.
        m_dialog->Close();
        const size_t before = m_board->m_records.size();
        Feed(c.tips);
        // An unchanged count proves that nothing was added. The opposite cannot be shown by the
        // count, since a full list of three stays at three when a record is added, so the other
        // branch compares the newest entry.
        if (c.record == "-") {
            EXPECT_EQ(m_board->m_records.size(), before) << c.name;
        } else {
            // Guards the call of back(), which is undefined on an empty list.
            ASSERT_FALSE(m_board->m_records.empty()) << c.name;
            EXPECT_EQ(m_board->m_records.back(), c.record) << c.name;
        }
        EXPECT_EQ(m_dialog->IsVisible(), c.opens) << c.name;
        if (c.opens) {
            EXPECT_EQ(m_dialog->m_strText, c.message) << c.name;
            EXPECT_EQ(m_dialog->m_nEventType, 1) << c.name;
        }
        EXPECT_TRUE(m_board->m_bOutcome);
        EXPECT_LE(m_board->m_records.size(), 3u) << "a fourth record drops the oldest";
    }
    // The fourth case started the cool-down with 5000 ms. The outcomes after it carry 0, so this
    // also shows that a zero does not stop one that is running.
    EXPECT_TRUE(m_board->m_bCoolDown) << "the outcome's cool-down runs";
}

// Calls AddRecord directly, without messages. Comparing the whole list also fixes its order,
// oldest first: a, b, c, d leaves b, c, d.
TEST_F(HuntPagesTest, AFourthRecordDropsTheOldest)
{
    for (const char* line : {"a", "b", "c", "d"}) m_board->AddRecord(line);
    EXPECT_EQ(std::vector<std::string>(m_board->m_records.begin(), m_board->m_records.end()),
              (std::vector<std::string>{"b", "c", "d"}));
}

// A roll with dj_doublereward at 2 gives the next outcome the suffix "（双倍×2）". The test does not
// touch the variable between the two outcomes, so the missing suffix on the second shows that the
// first one used it up.
TEST_F(HuntPagesTest, TheDoubleRewardSuffixIsUsedOnce)
{
    OpenBoard();
    m_main->SaveVarInt("dj_doublereward", 2);
    SetString(27040, "（双倍×%d）");
    Feed(Run(0, 3));
    Feed(Tips(0, 500, 0, 0, 0, 27901));
    EXPECT_EQ(m_board->m_records.back(), "获得铜钱500（双倍×2）");
    Feed(Tips(0, 500, 0, 0, 0, 27901));
    EXPECT_EQ(m_board->m_records.back(), "获得铜钱500") << "consumed by the first outcome";
}

// Forces the board into each state and taps the start button. State 0 is idle and sends one
// request; 2, 3 and 4 belong to a roll or walk in progress and send none.
TEST_F(HuntPagesTest, TheRunIsAskedOnlyWhenIdle)
{
    for (int state : {0, 2, 3, 4}) {
        OpenBoard();
        m_board->m_nState = state;
        // Keeps state 4 from ending during the tap: a frame that finds the player arrived would
        // send the report and return the board to 0.
        Walking();
        TapPage(7, 1000);
        const std::vector<std::string> runs = SentOf(247, 32);
        // An ASSERT, since the lines below index runs[0].
        ASSERT_EQ(runs.size(), state == 0 ? 1u : 0u) << state;
        if (state == 0) {
            EXPECT_EQ(runs[0].size(), 32u);
            EXPECT_EQ(LE32(runs[0], 20), 1u);
            EXPECT_EQ(runs[0][10], 0);
        }
        // Puts the board back to idle and clears the path, so the next round is not affected by
        // the state forced here.
        m_board->m_nState = 0;
        m_board->Close();
        m_main->ClearPathPoint();
    }
}

// Follows one roll through its states: the result sets 2 with the die value, the walk is state 4,
// and arrival brings the board back to 0 with one request 33.
TEST_F(HuntPagesTest, ARollWalksAndReportsTheArrival)
{
    OpenBoard();
    Walking();
    Feed(Run(0, 4));
    EXPECT_EQ(m_board->m_nState, 2);
    EXPECT_EQ(m_board->m_nDieValue, 4);
    // The wait is bounded, so a roll that does not finish fails the test here instead of hanging
    // it.
    ASSERT_TRUE(FramesUntil([&] { return m_board->m_nState == 4; }, 600)) << "rolled, then the walk starts";
    Tick(16);
    EXPECT_TRUE(SentOf(247, 33).empty()) << "still walking";
    m_main->ClearPathPoint();
    m_main->SetIsArrive(true);
    Tick(16);
    const std::vector<std::string> ends = SentOf(247, 33);
    ASSERT_EQ(ends.size(), 1u);
    // Ten bytes is a bare header: the payload fields of the other messages start at offset 10 or
    // later.
    EXPECT_EQ(ends[0].size(), 10u);
    EXPECT_EQ(m_board->m_nState, 0);
}

// The remaining time is preset to 1000 so that a kept value can be told from a new one. Type 2
// starts a cool-down of 300000 ms, five minutes, unless one is running. Types 0 and 1 clear the
// flag but leave the remaining time at 1000, so the flag tells whether a cool-down runs. No frame
// passes before the checks, which keeps the values exact.
TEST_F(HuntPagesTest, RunResultsAndTheCoolDown)
{
    struct Case {
        const char* name;
        int8_t type;
        bool running;  // a cool-down runs before
        bool after;
        int remain;    // remaining after (ms)
    };
    const Case cases[] = {
        {"type 2 keeps a running cool-down", 2, true, true, 1000},
        {"type 2 starts one", 2, false, true, 300000},
        {"type 1 stops it", 1, true, false, 1000},
        {"type 0 stops it", 0, true, false, 1000},
    };
    for (const Case& c : cases) {
        OpenBoard();
        m_board->m_bCoolDown = c.running;
        m_board->m_nCoolRemain = 1000;
        Feed(Run(c.type, 2));
        EXPECT_EQ(m_board->m_bCoolDown, c.after) << c.name;
        EXPECT_EQ(m_board->m_nCoolRemain, c.remain) << c.name;
        // Type 0 alone begins a roll; the other results leave the board idle.
        EXPECT_EQ(m_board->m_nState, c.type == 0 ? 2 : 0) << c.name;
        m_board->m_bCoolDown = false;
        m_board->Close();
    }
}

// The cost is the whole five-minute spans left plus one: 299999 gives 0 + 1 = 1, while exactly
// 300000 gives 1 + 1 = 2.
TEST_F(HuntPagesTest, EndingTheCoolDownCostsAUnitPerFiveMinutes)
{
    struct Case {
        int remain, units;
    };
    for (const Case& c : {Case{299999, 1}, Case{300000, 2}, Case{1, 1}, Case{600000, 3}}) {
        m_board->m_nCoolRemain = c.remain;
        EXPECT_EQ(m_board->CoolDownUnits(), c.units) << c.remain;
    }
    OpenBoard();
    // Three frames take 48 ms, leaving 599962, which costs 2; the full 600010 would cost 3. The
    // expected 2 therefore shows that the price follows the time left at the tap. The dialog
    // opened by this outcome is closed next, so that the tap's question can be told from it.
    Feed(Tips(0, 0, 0, 0, 600010, 27903));  // three frames of 16 ms before the tap
    m_dialog->Close();
    Tick(16);
    // While the cool-down runs, control 1013 stands in for the start button 1000.
    ASSERT_TRUE(m_board->GetControl(1013)->IsVisible());
    EXPECT_FALSE(m_board->GetControl(1000)->IsVisible());
    TapPage(7, 1013);
    ASSERT_TRUE(m_dialog->IsVisible());
    EXPECT_EQ(m_dialog->m_nCode, -2);
    EXPECT_EQ(m_dialog->m_nCost, 2) << "a little under ten minutes";
    EXPECT_EQ(m_dialog->m_strText, Formatted(27042, 2));
    // Confirming sends request 52 with the units at offset 11. The flag is checked after the
    // server's own message 52, a bare header, has come back.
    TapPage(124, 1003);
    const std::vector<std::string> ends = SentOf(247, 52);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].size(), 19u);
    EXPECT_EQ(ends[0][10], 1);
    EXPECT_EQ(LE32(ends[0], 11), 2u);
    Feed(MsgBytes::Ext(52, 10));
    EXPECT_FALSE(m_board->m_bCoolDown);
}

// The offer needs two things, an outcome received and no times left, and then stays away until
// times have been seen again.
TEST_F(HuntPagesTest, TheBuyOfferOpensOnceWhenTheTimesRunOut)
{
    OpenBoard();
    m_main->SaveVarInt("scenehunttimes", 0);
    Tick(16);
    EXPECT_FALSE(m_dialog->IsVisible()) << "no outcome yet";
    // Type 4 is chosen because it adds a record without opening the dialog, so a visible dialog on
    // the next frame can only be the offer.
    Feed(Tips(4, 0, 0, 0, 0, 27904));
    Tick(16);
    ASSERT_TRUE(m_dialog->IsVisible());
    EXPECT_EQ(m_dialog->m_nCode, -4);
    m_dialog->Close();
    Tick(16);
    Tick(16);
    EXPECT_FALSE(m_dialog->IsVisible()) << "offered once";
    m_main->SaveVarInt("scenehunttimes", 1);
    // This frame lets the board see that a time is left. Setting 1 and then 0 without a frame
    // between would go unnoticed.
    Tick(16);
    m_main->SaveVarInt("scenehunttimes", 0);
    Tick(16);
    EXPECT_TRUE(m_dialog->IsVisible()) << "again after times were left in between";
}

// Opens the dialog directly with code -3 and confirms. The gold limit is met at exactly 25. The
// number of times already bought is capped at 5 below VIP 10 and at 25 from VIP 10, and each cap
// has its own refusal text.
TEST_F(HuntPagesTest, BuyingHuntTimes)
{
    struct Case {
        const char* name;
        int vip, bought, gold;
        bool sent, box;
        int message;  // text shown on the dialog (0: closed or unchanged)
    };
    const Case cases[] = {
        {"25 gold buys 5 times", 0, 0, 25, true, false, 0},
        {"24 gold: the gold box", 0, 0, 24, false, true, 0},
        {"at the limit below VIP 10", 0, 5, 1000, false, false, 130110},
        {"at the limit from VIP 10", 10, 25, 1000, false, false, 130107},
    };
    for (const Case& c : cases) {
        ForgetSent();
        m_box->Close();
        m_main->GetPlayerProperty().viplevel = static_cast<uint32_t>(c.vip);
        m_main->SaveVarInt("dj_alreadybuytimes", c.bought);
        m_main->SetGold(static_cast<uint32_t>(c.gold), false);
        m_dialog->Open(0, std::string(Text(130108)), -3);
        Tick(16);
        TapPage(124, 1003);
        const std::vector<std::string> buys = SentOf(247, 31);
        ASSERT_EQ(buys.size(), c.sent ? 1u : 0u) << c.name;
        if (c.sent) {
            EXPECT_EQ(buys[0].size(), 14u);
            EXPECT_EQ(LE32(buys[0], 10), 5u);
            EXPECT_FALSE(m_dialog->IsVisible()) << c.name;
        } else {
            EXPECT_TRUE(m_dialog->IsVisible()) << c.name << ": the dialog stays";
        }
        EXPECT_EQ(m_box->IsVisible(), c.box) << c.name;
        // A refusal turns the open dialog into a plain message, event type 1 as for outcomes, so
        // it stays visible with new text.
        if (c.message) {
            EXPECT_EQ(m_dialog->m_strText, Text(c.message)) << c.name;
            EXPECT_EQ(m_dialog->m_nEventType, 1) << c.name;
        }
        m_dialog->Close();
    }
    m_box->Close();
}

// Every tap sends one answer, including a yes that cannot be paid: with an extra of 4, 21 gold
// sends 1, but 20 gold sends 0. The gold must therefore be above 20. Code 5 asks for no gold.
TEST_F(HuntPagesTest, ServerQuestionsAreAnswered)
{
    OpenBoard();
    SetString(27930, "答题？");
    struct Case {
        const char* name;
        int8_t code;
        uint32_t extra;
        int gold;
        unsigned int button;
        int answer;
    };
    const Case cases[] = {
        {"yes", 5, 0, 0, 1003, 1},
        {"no", 5, 0, 0, 1004, 0},
        {"paid question, 21 gold", 9, 4, 21, 1003, 1},
        {"paid question, 20 gold", 9, 4, 20, 1003, 0},
    };
    for (const Case& c : cases) {
        ForgetSent();
        m_main->SetGold(static_cast<uint32_t>(c.gold), false);
        // The question has its code at 10, its text id at 11 and the extra at 16. The answer has
        // the same 20 bytes, repeats code and id, and puts the choice in the byte at 15.
        Feed(MsgBytes::Ext(53, 20).u8(10, static_cast<uint8_t>(c.code)).u32(11, 27930).u32(16, c.extra));
        ASSERT_TRUE(m_dialog->IsVisible()) << c.name;
        EXPECT_EQ(m_dialog->m_strText, "答题？") << c.name;
        Tick(16);
        TapPage(124, c.button);
        const std::vector<std::string> answers = SentOf(247, 53);
        ASSERT_EQ(answers.size(), 1u) << c.name;
        EXPECT_EQ(answers[0].size(), 20u);
        EXPECT_EQ(static_cast<int8_t>(answers[0][10]), c.code) << c.name;
        EXPECT_EQ(LE32(answers[0], 11), 27930u) << c.name;
        EXPECT_EQ(answers[0][15], c.answer) << c.name;
        m_dialog->Close();
    }
    // The one dialog of the page table answered the questions.
    EXPECT_EQ(m_pInterface->GetPage(124), m_dialog);
    // An unknown question id shows an empty text.
    Feed(MsgBytes::Ext(53, 20).u8(10, 5).u32(11, 199999).u32(16, 0));
    // The empty text must also replace the one left by the last question, which the dialog still
    // held.
    EXPECT_EQ(m_dialog->m_strText, "");
}

}  // namespace
