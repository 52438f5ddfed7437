// The sign-in calendar, the VIP page and its notices, the level gift bags and
// the emoticon picker as a player meets them: opened through their openers,
// their buttons tapped through SDL, their requests (script notifies) reaching
// the loopback peer; the shipped tables unless a case loads its own.

#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "SceneMsgSupport.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "data/GiftBagDataMgr.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/activities/LanZhuanLevelGiftBagPage.h"
#include "interface/activities/SignInRewardPage.h"
#include "interface/activities/SignNotifyPage.h"
#include "interface/activities/VIPPage.h"
#include "interface/activities/VipNotifyPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ShopPageTest.h"
#include "interface/social/BiaoqingPage.h"
#include "interface/social/ChatRoomPage.h"
#include "scene/Player.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxEditBox.h"

namespace {

// Gives each test a player with 1000 gold, no VIP level and cleared sign-in and gift variables.
// The tests play the server's part by writing those variables directly, then let a frame pass so
// that an open page can pick up the change.
class VipSignPagesTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first, because the lines after it already use m_main.
        ShopPageTest::SetUp();
        m_main->SetGold(1000, false);
        SetVip(0, 0);
        for (const char* v : {"S_DAY", "SIGN_DAY", "C_SIGN_DAY", "FC_SIGN_DAY", "LVGIFTGOODS_1", "LVGIFTGOODS_2",
                              "LVGIFTGOODS_3", "DW_TIME_VIP_LEVEL", "DW_GET_VIP_TIME"}) {
            m_main->SaveVarInt(v, 0);
        }
    }
    void TearDown() override
    {
        // Closes the pages whatever state a test left them in, since a failed ASSERT leaves the
        // test before its own Close. The tables are given back only after that, so no page here is
        // open while they change.
        for (vx::ui::Dialog* p :
             std::vector<vx::ui::Dialog*>{m_pInterface->GetSignInRewardPage(), m_pInterface->GetVipPage(),
                                          m_pInterface->GetVipNotifyPage(), m_pInterface->GetSignNotifyPage(),
                                          m_pInterface->GetLanZhuanLevelGiftBagPage(), m_pInterface->GetBiaoqingPage(),
                                          m_pInterface->GetChatRoomPage()}) {
            p->Close();
        }
        SetVip(0, 0);
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    // Level and experience are written as they are given and need not fit each other: a test may
    // set level 5 with 0 experience.
    void SetVip(unsigned int nLevel, uint32_t dwExp)
    {
        m_main->GetPlayerProperty().viplevel = nLevel;
        m_main->GetPlayerProperty().vipexp = dwExp;
    }
    // The player-script notifies of the name sent since the last call, by their data.
    std::vector<std::string> Calls(const std::string& name)
    {
        std::vector<std::string> out;
        // In these messages the name starts at byte 10 and ends at its first zero, the data length
        // stands at byte 138 and the data follows at 142. The size check keeps both reads inside
        // the message.
        for (const std::string& c : SentOf(3)) {
            if (c.size() >= 142 && std::string(c.c_str() + 10) == name) {
                const std::string data = c.substr(142, LE32(c, 138));
                // The data may carry a closing zero and more bytes after it; only the text before
                // the first zero is kept, or all of it if there is none.
                out.push_back(data.substr(0, data.find('\0')));
            }
        }
        // Forgets every sent message, not just those of the asked name. A test that needs two
        // names from the same step cannot get them with two calls.
        ForgetSent();
        return out;
    }

    std::unique_ptr<SampleTablesOverride> m_tables;
};

// ---- Sign-in ----

TEST_F(VipSignPagesTest, ADayWithoutGoodsLeavesNoCell)
{
    CSignInRewardPage* p = m_pInterface->GetSignInRewardPage();
    // Two days are signed, so cells 0 and 1 are done (state 1), cell 2 is today (state 2) and cell
    // 3 is still to come (state 0).
    m_main->SaveVarInt("S_DAY", 2);
    p->Open();
    ASSERT_TRUE(p->IsVisible());
    // Day 6 of the shipped table has no goods: 27 cells, day 7's ring in the sixth.
    ASSERT_EQ(p->m_vGoods.size(), 27u);
    EXPECT_EQ(p->m_vGoods[5].strName, "ring_04");
    EXPECT_EQ(p->m_vGoods[1].nDayState, 1);
    EXPECT_EQ(p->m_vGoods[2].nDayState, 2) << "the sign-in day is S_DAY + 1 before signing";
    EXPECT_EQ(p->m_vGoods[3].nDayState, 0);
    ASSERT_EQ(p->m_vConGoods.size(), 3u);
    EXPECT_EQ(p->m_vConGoods[2].strName, "ring_04");
}

// Rows hold five cells, and the offset is the row of today's cell, limited so that the last rows
// fill the view. With S_DAY 11 today is day 12, reward index 11, and 11 / 5 gives row 2. With 27
// rewards there are six rows; day 28 would ask for row 5 but is held at 4, which leaves two rows
// in view.
TEST_F(VipSignPagesTest, TheCalendarOffsetFollowsTheSignInDay)
{
    CSignInRewardPage* p = m_pInterface->GetSignInRewardPage();
    struct Case {
        const char* name;
        int rewards;  // days with goods
        int emptyDay; // a day among them without goods (0: none)
        int sDay;
        float rows;  // expected offset in rows
    };
    const Case cases[] = {
        {"day 28 of 27 rewards: clamped to the last row", 27, 0, 27, 4.0f},
        {"day 12", 27, 0, 11, 2.0f},
        {"ten rewards all stand in view", 10, 0, 27, 0.0f},
        // Today stays in view on every multiple of 5: day n is reward n - 1.
        {"day 5 is the first row's last cell", 27, 0, 4, 0.0f},
        {"day 6 opens the second row", 27, 0, 5, 1.0f},
        {"day 10", 27, 0, 9, 1.0f},
        {"day 1", 27, 0, 0, 0.0f},
        // Without goods on day 6 (as the shipped table), day n is reward n - 2
        // from day 7 on: days 11, 16 and 21 end their rows.
        {"day 6 empty: day 11 is the second row's last cell", 28, 6, 10, 1.0f},
        {"day 6 empty: day 16", 28, 6, 15, 2.0f},
        {"day 6 empty: day 21", 28, 6, 20, 3.0f},
        {"day 6 empty: day 22 opens the fifth row", 28, 6, 21, 4.0f},
        {"day 6 empty: on day 6 the row of day 7", 28, 6, 5, 1.0f},
    };
    for (const Case& c : cases) {
        std::string table = "sign\nID,GOODSNAME,REWARDNUMBER,FOCUSON,SIGNGOODS,SIGNNUMBER,IMAGEID,ICONID\n";
        // The table always has 28 rows; a day past the reward count, or the chosen empty day, gets
        // a row with a blank goods name. That is why the cell count below is the reward count less
        // one when a day is empty.
        for (int day = 1; day <= 28; ++day) {
            const bool bGoods = day <= c.rewards && day != c.emptyDay;
            table += std::to_string(day) + "," + (bGoods ? "potion_hp" : "") + ",1,0,,,,\n";
        }
        // The old override is dropped before the new one is built. With the single call below, the
        // new object would be constructed first and the old one destroyed after it.
        m_tables.reset();
        m_tables.reset(new SampleTablesOverride(std::vector<std::pair<std::string, std::string>>{{"signinrewardlist.csv", table}}));
        m_main->SaveVarInt("S_DAY", c.sDay);
        p->Open();
        ASSERT_EQ(p->m_vGoods.size(), static_cast<size_t>(c.rewards - (c.emptyDay ? 1 : 0))) << c.name;
        // With a row height of 0 every expected offset would be 0 as well, and the comparison
        // below would prove nothing.
        ASSERT_GT(p->m_fRowHeight, 0.0f);
        EXPECT_FLOAT_EQ(p->m_fOffset, c.rows * p->m_fRowHeight) << c.name;
        Tick(16);
        p->Close();
    }
}

// The cells are picked by index, not by day: day 6 has no cell, so index 6 is day 8. The streak of
// 9 is cut to the 7 days the bar can show.
TEST_F(VipSignPagesTest, QualityFramesAndTheStreakBar)
{
    CSignInRewardPage* p = m_pInterface->GetSignInRewardPage();
    m_main->SaveVarInt("C_SIGN_DAY", 9);
    m_main->SaveVarInt("FC_SIGN_DAY", 1);
    p->Open();
    EXPECT_EQ(p->m_nConDays, 7) << "more than 7 days fill the bar";
    struct Case {
        size_t cell;
        const char* goods;
        int frame;
        bool framed;
    };
    for (const Case& c : {Case{0, "potion_hp", 5, true}, Case{2, "sword_01", 5, true}, Case{3, "armor_01", 6, true},
                          Case{6, "ring_05", 4, true}, Case{1, "gold_bag", 6, true}}) {
        // Stops the test before a short list is indexed past its end.
        ASSERT_LT(c.cell, p->m_vGoods.size());
        EXPECT_EQ(p->m_vGoods[c.cell].strName, c.goods);
        EXPECT_EQ(p->m_vGoods[c.cell].nFrameIcon, c.frame) << c.goods;
        EXPECT_EQ(p->m_vGoods[c.cell].bFramed, c.framed) << c.goods;
    }
}

// The request carries the day to be signed, S_DAY + 1, so with four days signed the first number
// is 5. The page does not mark the day by itself here: the test writes the answer into the
// variables and the next frame shows it.
TEST_F(VipSignPagesTest, SigningAsksTheScriptOnceThenTheButtonIsDone)
{
    CSignInRewardPage* p = m_pInterface->GetSignInRewardPage();
    m_main->SaveVarInt("S_DAY", 4);
    p->Open();
    Tick(16);
    ForgetSent();
    // TapPage takes the page's number and then the control's: 81 is the sign-in page and 1009 its
    // sign button, the same control checked below.
    TapPage(81, 1009);
    EXPECT_EQ(Calls("s_rewardsign"), std::vector<std::string>{"5,0,0"});
    // The server's answer: today is signed.
    m_main->SaveVarInt("S_DAY", 5);
    m_main->SaveVarInt("SIGN_DAY", 1);
    Tick(16);
    EXPECT_TRUE(p->m_bSignedToday);
    EXPECT_FALSE(p->GetControl(1009)->IsEnable());
    ForgetPrompts();
    // Reopening with SIGN_DAY still 1 must find the day signed again from the variables and send
    // no second request.
    p->Close();
    p->Open();
    Tick(16);
    p->HandleInput();
    EXPECT_TRUE(p->m_bSignedToday);
    EXPECT_EQ(Calls("s_rewardsign"), std::vector<std::string>{});
}

// The page stays open while the server takes the sign-in and then while the
// day changes: the streak bar moves with the streak, and the next day (the
// server clears "SIGN_DAY") the button signs again for the next cell.
TEST_F(VipSignPagesTest, TheOpenPageFollowsTheStreakAndTheNextDay)
{
    CSignInRewardPage* p = m_pInterface->GetSignInRewardPage();
    // One day is signed and SIGN_DAY is 0, so day 2, at index 1, is the one on offer.
    m_main->SaveVarInt("S_DAY", 1);
    m_main->SaveVarInt("C_SIGN_DAY", 1);
    m_main->SaveVarInt("FC_SIGN_DAY", 1);
    p->Open();
    Tick(16);
    EXPECT_EQ(p->m_nConDays, 1);
    EXPECT_EQ(p->m_vGoods[1].nDayState, 2) << "day 2 is today's cell";
    ForgetSent();
    TapPage(81, 1009);
    EXPECT_EQ(Calls("s_rewardsign"), std::vector<std::string>{"2,0,0"});
    // The server's answer: day 2 signed, two days running.
    m_main->SaveVarInt("S_DAY", 2);
    m_main->SaveVarInt("SIGN_DAY", 1);
    m_main->SaveVarInt("C_SIGN_DAY", 2);
    Tick(16);
    EXPECT_TRUE(p->m_bSignedToday);
    EXPECT_EQ(p->m_nConDays, 2) << "the streak bar moves while the page is open";
    EXPECT_FALSE(p->GetControl(1009)->IsEnable());
    // The next day: the server clears today's mark.
    m_main->SaveVarInt("SIGN_DAY", 0);
    m_main->SaveVarInt("FC_SIGN_DAY", 0);
    Tick(16);
    EXPECT_FALSE(p->m_bSignedToday);
    EXPECT_TRUE(p->GetControl(1009)->IsEnable());
    EXPECT_EQ(p->m_vGoods[1].nDayState, 1);
    EXPECT_EQ(p->m_vGoods[2].nDayState, 2) << "day 3 is today's cell";
    ForgetSent();
    TapPage(81, 1009);
    EXPECT_EQ(Calls("s_rewardsign"), std::vector<std::string>{"3,0,0"});
}

// ---- Emoticons ----

TEST_F(VipSignPagesTest, TheEmoticonButtonTogglesThePickerAndAFaceGoesIntoTheInput)
{
    CChatRoomPage* pRoom = m_pInterface->GetChatRoomPage();
    CBiaoqingPage* pFaces = m_pInterface->GetBiaoqingPage();
    pRoom->Open();
    Tick(16);
    // Control 2000 has to be an edit box, as its text is read below; the assertion stops the test
    // if the cast fails.
    auto* pEdit = dynamic_cast<vx::ui::EditBox*>(pRoom->GetControl(2000));
    ASSERT_NE(pEdit, nullptr);
    // Three taps on the same button: open, closed, open again. The last one leaves the picker open
    // for the taps on the faces.
    TapPage(31, 4002);
    EXPECT_TRUE(pFaces->IsVisible());
    TapPage(31, 4002);
    EXPECT_FALSE(pFaces->IsVisible());
    TapPage(31, 4002);
    ASSERT_TRUE(pFaces->IsVisible());
    // These two cells hold no face: a tap must neither close the picker nor put anything into the
    // input.
    for (unsigned int nEmpty : {4009u, 4020u}) {
        TapPage(35, nEmpty);
        EXPECT_TRUE(pFaces->IsVisible()) << nEmpty;
        EXPECT_STREQ(pEdit->GetEditTextUTF8(), "") << nEmpty;
    }
    // A cell with a face does both at once: its code goes into the chat input and the picker
    // closes.
    TapPage(35, 4008);
    EXPECT_FALSE(pFaces->IsVisible());
    EXPECT_STREQ(pEdit->GetEditTextUTF8(), "[/A10]");
}

// ---- VIP page ----

TEST_F(VipSignPagesTest, TheVipPageShowsTheLevelAndWhatTheNextNeeds)
{
    CVIPPage* p = m_pInterface->GetVipPage();
    struct Case {
        unsigned int level;
        uint32_t exp;
        unsigned int shown;
        int needed;
        float fill;
    };
    // viplist: level 1 needs 100, 4 needs 2,000, 15 needs 1,500,000.
    const Case cases[] = {
        {0, 40, 1, 60, 0.4f},
        {3, 1500, 3, 500, 0.75f},
        {15, 1500000, 15, 0, 1.0f},
        {15, 2000000, 15, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SetVip(c.level, c.exp);
        OpenVipPage(nullptr);
        ASSERT_TRUE(p->IsVisible()) << c.level;
        EXPECT_EQ(p->m_nShownLevel, c.shown) << c.level;
        EXPECT_EQ(p->m_nLevelCount, 15u);
        EXPECT_EQ(p->ExperienceNeeded(), c.needed) << c.level;
        // ChargeFraction also hands back the two numbers shown with the bar.
        int e = 0, v = 0;
        EXPECT_FLOAT_EQ(p->ChargeFraction(&e, &v), c.fill) << c.level;
        if (c.level == 15) {
            EXPECT_EQ(e, v) << "a full bar shows equal numbers";
        }
        Tick(16);
        p->Close();
    }
}

// The gift button opens the gift list's VIP chapter (page 1, chapter 6),
// which lists the VIP gifts of the sample table.
TEST_F(VipSignPagesTest, TheGiftButtonOpensTheVipGifts)
{
    // The catalogue the game reads on entering a scene.
    ReadGiftBagData();
    CGiftBagListPage* gifts = m_pInterface->GetGiftBagListPage();
    OpenVipPage(nullptr);
    ASSERT_TRUE(m_pInterface->GetVipPage()->IsVisible());
    TapPage(41, 3006);
    ASSERT_TRUE(gifts->IsVisible());
    EXPECT_EQ(1, gifts->m_nCurPageID);
    EXPECT_EQ(6, gifts->m_nSelectChapter);
    EXPECT_FALSE(gifts->m_mapShowGifts.empty()) << "the chapter has its gifts";
    // The gift list is not among the pages that TearDown closes, so the test closes it here.
    gifts->Close();
}

// The shown level is the page's own and starts from the player's level at each opening. That is
// why the upper end is tested by closing the page, setting level 15 and opening it again.
TEST_F(VipSignPagesTest, TheArrowsBrowseLevelsAndStopAtTheEnds)
{
    CVIPPage* p = m_pInterface->GetVipPage();
    SetVip(0, 0);
    OpenVipPage(nullptr);
    Tick(16);
    TapPage(41, 3001);
    EXPECT_EQ(p->m_nShownLevel, 1u) << "the previous arrow at level 1 only sounds";
    TapPage(41, 3002);
    EXPECT_EQ(p->m_nShownLevel, 2u);
    EXPECT_EQ(std::string(p->GetControl(2007)->GetWindowText()), "2/15");
    p->Close();
    SetVip(15, 1500000);
    OpenVipPage(nullptr);
    Tick(16);
    TapPage(41, 3002);
    EXPECT_EQ(p->m_nShownLevel, 15u) << "the next arrow at the level count only sounds";
}

// Five lines fit in view, so the scroll range is (lines - 5) x 42: six lines give 42 and five give
// 0. The drag of 200 is far longer than that range, so the offset has to stop at the limit.
TEST_F(VipSignPagesTest, SixPrivilegeLinesScrollFortyTwoUnitsALineFiveDoNot)
{
    CVIPPage* p = m_pInterface->GetVipPage();
    struct Case {
        unsigned int level;  // viplist: level 5 has 5 lines, 6 has 6
        unsigned int lines;
        bool scrolls;
    };
    for (const Case& c : {Case{5, 5, false}, Case{6, 6, true}}) {
        SetVip(c.level, 0);
        OpenVipPage(nullptr);
        Tick(16);
        EXPECT_EQ(p->m_nPrivilegeCount, c.lines);
        // Exactly one of the two controls is visible: 1010 when the lines scroll, 1009 when they
        // all fit.
        EXPECT_EQ(p->GetControl(1010)->IsVisible(), c.scrolls) << c.level;
        EXPECT_EQ(p->GetControl(1009)->IsVisible(), !c.scrolls) << c.level;
        // A long drag up the list: it moves at most (lines - 5) x 42.
        const RECTF rc = hud::Rect(p, 2001);
        const float x = (rc.left + rc.right) / 2.0f, y = rc.top + 20.0f;
        PressAt(x, y);
        DragTo(x, y + 200.0f);
        ReleaseAt(x, y + 200.0f);
        // The offset is read after 100 frames, which gives a list still moving after the release
        // time to come to rest.
        for (int i = 0; i < 100; ++i) Tick(16);
        EXPECT_FLOAT_EQ(p->m_fOffset, c.scrolls ? 42.0f : 0.0f) << c.level;
        p->Close();
    }
}

TEST_F(VipSignPagesTest, InATeamTheVipPageOnlyAsksToLeave)
{
    CVIPPage* p = m_pInterface->GetVipPage();
    m_main->m_bInTeam = true;
    OpenVipPage(nullptr);
    EXPECT_FALSE(p->IsVisible());
    // The check above is an EXPECT and not an ASSERT, so this line runs even when it fails and the
    // flag does not stay set on the player.
    m_main->m_bInTeam = false;
}

// ---- VIP notices ----

TEST_F(VipSignPagesTest, ThePrivilegeNoticeKeepsTheEmblemOfLevelsOneAndTwo)
{
    CSignNotifyPage* p = m_pInterface->GetSignNotifyPage();
    struct Case {
        int level;
        int emblem;
        size_t lines;
    };
    // One after the other: level 3 keeps level 1's emblem.
    for (const Case& c : {Case{1, 44, 1}, Case{3, 44, 1}, Case{2, 45, 1}, Case{0, 45, 0}}) {
        OpenSignNotifyPage(c.level, nullptr);
        EXPECT_TRUE(p->IsVisible());
        // The icon outlasts Close and the next opening. Level 1 sets 44 and level 3 leaves it;
        // level 2 sets 45 and level 0 leaves that, so the order of the cases is part of the test.
        EXPECT_EQ(p->m_nEmblemIcon, c.emblem) << c.level;
        // The shipped cells join their ids with "@": one line (the first id).
        EXPECT_EQ(p->m_vPrivilege.size(), c.lines) << c.level;
        Tick(16);
        p->Close();
    }
}

// The right edge of every glyph a dialog draws outside its controls.
class GlyphEdge : public vx::ui::DrawProbe {
public:
    // The probe puts itself into the one global slot for as long as it lives, and its destructor
    // empties the slot without restoring an earlier probe. Only one can be in use at a time.
    explicit GlyphEdge(vx::ui::Dialog* pPage) : m_pPage(pPage) { vx::ui::g_pDrawProbe = this; }
    ~GlyphEdge() override { vx::ui::g_pDrawProbe = nullptr; }
    void DialogBegin(vx::ui::Dialog* p) override { m_bIn = p == m_pPage; }
    void DialogEnd(vx::ui::Dialog*) override { m_bIn = false; }
    // Counts depth instead of keeping a flag, so the end of an inner control does not look like
    // the end of the outer one.
    void ControlBegin(vx::ui::Control*) override { ++m_nControl; }
    void ControlEnd(vx::ui::Control*) override { --m_nControl; }
    void Button(vx::ui::Control*, const RECTF&, bool, bool) override {}
    bool Glyph(unsigned int, float x, float y, float w, float, uint32_t, bool) override
    {
        // Counts only text the watched page draws itself: inside that dialog and with no control
        // open.
        if (m_bIn && m_nControl == 0) {
            right = std::max(right, x + w);
            ++glyphs;
            (void)y;
        }
        return true;
    }
    void Icon(unsigned int, unsigned int, float, float, float, float, bool) override {}
    void MissingImageSet(unsigned int) override {}
    float right = 0.0f;
    int glyphs = 0;

private:
    vx::ui::Dialog* m_pPage;
    bool m_bIn = false;
    int m_nControl = 0;
};

// The headline (scale 2 where it fits) ends inside its control and the panel.
TEST_F(VipSignPagesTest, ThePrivilegeNoticesHeadlineStaysInItsPanel)
{
    CSignNotifyPage* p = m_pInterface->GetSignNotifyPage();
    for (int level : {1, 15}) {
        OpenSignNotifyPage(level, nullptr);
        ASSERT_TRUE(p->IsVisible());
        // Created after the page is open and destroyed at the end of each pass, so each level is
        // measured from 0 by its own probe.
        GlyphEdge edge(p);
        Tick(16);
        // If no glyph was seen, the right edge would still be 0 and both limits below would hold
        // without any measurement.
        EXPECT_GT(edge.glyphs, 0);
        EXPECT_LE(edge.right, hud::Rect(p, 1003).right + 1.0f) << level;
        EXPECT_LE(edge.right, p->GetRect()->right) << level;
        p->Close();
    }
}

// The notice takes its level and value at once but appears only when the queue reaches it, so the
// numbers are checked first and the test then waits up to 30 frames. The tap closes the notice and
// opens the VIP page, which must not keep the notice as its parent.
TEST_F(VipSignPagesTest, TheLevelUpNoticeOpensTheVipPageWithoutAParent)
{
    CVipNotifyPage* p = m_pInterface->GetVipNotifyPage();
    CVIPPage* pVip = m_pInterface->GetVipPage();
    OpenVipNotifyPage(3, 700);
    EXPECT_EQ(p->m_nLevel, 3);
    EXPECT_EQ(p->m_nValue, 700);
    ASSERT_TRUE(FramesUntil([&] { return p->IsVisible(); }, 30)) << "the queue opens it";
    TapPage(162, 2001);
    EXPECT_FALSE(p->IsVisible());
    EXPECT_TRUE(pVip->IsVisible());
    EXPECT_EQ(pVip->m_pParent, nullptr);
}

// ---- Level gift bags ----

const char* const kGiftTable =
    "gifts\nID,openlevel,endlevel,originalprice,saleprice,vipprice,viplevel,imageid,iconid,name,desc\n"
    "1,1,10,300,100,80,2,4,5,192040,192043\n"
    "2,10,20,600,300,240,3,4,9,192041,192044\n"
    "3,20,40,1200,600,480,4,4,11,192042,192045\n";

TEST_F(VipSignPagesTest, TheLevelChoosesTheBracketAndItsNextRow)
{
    m_tables.reset(new SampleTablesOverride(std::vector<std::pair<std::string, std::string>>{{"lvgiftgoods.csv", kGiftTable}}));
    CLanZhuanLevelGiftBagPage* p = m_pInterface->GetLanZhuanLevelGiftBagPage();
    struct Case {
        int level;
        int init;
        int row0, row1;
        bool avail0, avail1;
    };
    // A bracket includes its openlevel but not its endlevel: level 10 belongs to row 2 and level
    // 40, the end of row 3, to none. The second slot takes the following row number as a preview,
    // which cannot be bought yet.
    const Case cases[] = {
        {10, 1, 2, 3, true, false},   // at row 1's end: row 2 is the bracket
        {9, 1, 1, 2, true, false},
        {20, 1, 3, 4, true, false},   // row 4 is past the table
        {40, 0, 0, 0, false, false},  // no bracket
    };
    for (const Case& c : cases) {
        // InitData works from the player's current level, so the level has to be set before each
        // call.
        m_main->SetLevel(c.level);
        EXPECT_EQ(p->InitData(), c.init) << c.level;
        EXPECT_EQ(p->m_info[0].nRow, c.row0) << c.level;
        EXPECT_EQ(p->m_info[1].nRow, c.row1) << c.level;
        EXPECT_EQ(p->m_info[0].bAvailable, c.avail0) << c.level;
        EXPECT_EQ(p->m_info[1].bAvailable, c.avail1) << c.level;
    }
    m_main->SetLevel(20);
    p->InitData();
    EXPECT_EQ(p->m_info[1].nOpenLevel, 0) << "a row past the table is not drawn";
    m_main->SetLevel(10);
    // At level 10 the page holds rows 2 and 3. Once the LVGIFTGOODS variables of both are set,
    // nothing is left to buy and the answer turns to 0.
    EXPECT_EQ(p->IsHaveLvGigtCanBuy(), 1);
    m_main->SaveVarInt("LVGIFTGOODS_2", 1);
    m_main->SaveVarInt("LVGIFTGOODS_3", 1);
    EXPECT_EQ(p->IsHaveLvGigtCanBuy(), 0);
    OpenLanZhuanLevelGiftBagPage();
    EXPECT_FALSE(p->IsVisible()) << "nothing to buy: not opened";
}

// Level 12 falls into row 2, with sale price 300, VIP price 240 and VIP level 3. VIP 3 pays 240,
// so 240 gold is enough and 239 is not. VIP 0 has to pay 300: 299 gold brings the shortage
// message, 1000 brings the question first.
TEST_F(VipSignPagesTest, BuyingAVipPriceAtOnceOtherwiseAfterAQuestion)
{
    m_tables.reset(new SampleTablesOverride(std::vector<std::pair<std::string, std::string>>{{"lvgiftgoods.csv", kGiftTable}}));
    CLanZhuanLevelGiftBagPage* p = m_pInterface->GetLanZhuanLevelGiftBagPage();
    struct Case {
        const char* name;
        unsigned int vip;
        uint32_t gold;
        float dx;  // the release moved away from the button
        std::vector<std::string> bought;
        int box;  // the message box's text id, 0 none
    };
    const Case cases[] = {
        {"VIP 3 with gold", 3, 1000, 0.0f, {"2"}, 0},
        {"VIP 3 with exactly the VIP price", 3, 240, 0.0f, {"2"}, 0},
        {"VIP 3 short of gold", 3, 239, 0.0f, {}, 100254},
        {"VIP 0 with gold: asked first", 0, 1000, 0.0f, {}, 100255},
        {"VIP 0 short of gold", 0, 299, 0.0f, {}, 100254},
        {"released elsewhere", 3, 1000, 300.0f, {}, 0},
    };
    for (const Case& c : cases) {
        m_main->SetLevel(12);
        SetVip(c.vip, 0);
        m_main->SetGold(c.gold, false);
        // The box may still be open from earlier, and its visibility is part of what each case
        // checks.
        m_box->Close();
        OpenLanZhuanLevelGiftBagPage();
        ASSERT_TRUE(p->IsVisible()) << c.name;
        Tick(16);
        ForgetSent();
        const RECTF rc = p->BuyRect(0);
        const float x = (rc.left + rc.right) / 2.0f, y = (rc.top + rc.bottom) / 2.0f;
        PressAt(x, y);
        // A frame between press and release lets the page register the press, which is checked
        // before the finger moves.
        Tick(16);
        EXPECT_TRUE(p->m_bPressed[0]) << c.name;
        // Buying needs the release on the button as well: moving 300 away after a valid press
        // sends nothing and opens no box.
        if (c.dx != 0.0f) DragTo(x + c.dx, y);
        ReleaseAt(x + c.dx, y);
        Tick(16);
        EXPECT_EQ(Calls("s_BuyLvGiftBag"), c.bought) << c.name;
        EXPECT_EQ(m_box->IsVisible(), c.box != 0) << c.name;
        if (c.box == 100255) {
            EXPECT_EQ(m_box->m_strText, Formatted(100255, 3)) << c.name;
            // The call above has already emptied the sent messages, so the request found next can
            // only come from this answer. It names the same row 2 as a direct purchase.
            TapPage(10, 1002);
            EXPECT_EQ(Calls("s_BuyLvGiftBag"), std::vector<std::string>{"2"}) << "the yes answer buys the row";
        } else if (c.box != 0) {
            EXPECT_EQ(m_box->m_strText, Text(c.box)) << c.name;
        }
        m_box->Close();
        p->Close();
    }
}

}  // namespace
