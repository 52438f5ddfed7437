// The first-charge and honour gift pages, the VIP wing showcase, the month
// card pop-up and the gift-code entry as a player meets them: opened through
// their openers, tapped, dragged and typed into through SDL, their claims
// reaching the town script or the loopback peer; the shipped tables unless a
// case loads its own.

#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/activities/ConversionCodePage.h"
#include "interface/activities/FirstFlushPage.h"
#include "interface/activities/HonourEnjoyPage.h"
#include "interface/activities/MonthCardPage.h"
#include "interface/activities/Vip5WingPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ShopPageTest.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxEditBox.h"

extern "C" {
#include "lua.h"
}

namespace {

// Exercises the charge-related pages through their openers and checks where a tap leads: to a call
// in the town script, to a message for the server, or to the mall. The fixture loads a town script
// that logs its calls and hands it to the scene, so a script claim can be told apart from a sent
// command. Player variables hold the charge state and are set before a page opens or its value is
// read. Cases clear the call log or the sent messages just before acting, so that earlier steps
// are not counted.
class ChargePagesTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        // These variables decide which label, button state and destination the pages choose, so
        // every test starts from a player who has charged and claimed nothing.
        for (const char* v : {"DW_FIRST_CHARGE", "FM_FIRST_CHARGE_REWARD", "PLAYER_ALL_CHARGE_RMB_NUM",
                              "DW_BUY_ZHUNXIANGLIBAO"}) {
            m_main->SaveVarInt(v, 0);
        }
        // The fixture owns this script and the scene is just given the pointer, so the two must be
        // separated before the script is deleted in TearDown.
        m_town = new CToLuaScript(false);
        ASSERT_EQ(m_town->ExecuteScriptFile("scene_lua/town.lua"), 0);
        m_scene->SetLuaScript(m_town);
        // Notices raised during set-up are dropped so that a test sees just its own.
        ForgetPrompts();
    }
    void TearDown() override
    {
        // The pages are closed first, while the script and tables they may use are still in place.
        for (vx::ui::Dialog* p : std::vector<vx::ui::Dialog*>{
                 m_pInterface->GetFirstFlushPage(), m_pInterface->GetHonourEnjoyPage(), m_pInterface->GetVip5WingPage(),
                 m_pInterface->GetMonthCardPage(), m_pInterface->GetConversionCodePage()}) {
            p->Close();
        }
        // The scene must let go of the script before the delete on the next line, or it would keep
        // a pointer to freed memory.
        m_scene->SetLuaScript(nullptr);
        delete m_town;
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    // The town script's note of its calls.
    std::string TownCalls()
    {
        // Stores the result in a Lua global, because the value has to be fetched from the
        // interpreter's stack afterwards.
        m_town->ExecuteString("__c = CallLog()");
        lua_getglobal(m_town->GetLuaState(), "__c");
        // Copies the text before the pop: Lua guarantees the pointer just while the value is on
        // the stack. A nil result gives an empty string, the same as no calls.
        std::string s = lua_tostring(m_town->GetLuaState(), -1) ? lua_tostring(m_town->GetLuaState(), -1) : "";
        lua_pop(m_town->GetLuaState(), 1);
        return s;
    }
    // Whether the mall was asked for (its shopping-info request went out).
    bool MallAsked() { return SentText("s_requestshoppinginfo"); }
    // The control is used without a null check, so the id must exist on the given page. CentreY
    // has the same condition.
    static float CentreX(vx::ui::Dialog* p, unsigned int nID)
    {
        float x = 0.0f, y = 0.0f;
        WindowCentre(*p->GetControl(nID), &x, &y);
        return x;
    }
    static float CentreY(vx::ui::Dialog* p, unsigned int nID)
    {
        float x = 0.0f, y = 0.0f;
        WindowCentre(*p->GetControl(nID), &x, &y);
        return y;
    }

    // Created in SetUp and deleted in TearDown. The table override next to it stays empty unless a
    // test loads its own tables, in which case it is released in TearDown as well.
    CToLuaScript* m_town = nullptr;
    std::unique_ptr<SampleTablesOverride> m_tables;
};

// ---- First-charge and honour pages ----

TEST_F(ChargePagesTest, FirstChargeButtonFollowsTheChargeState)
{
    CFirstFlushPage* p = m_pInterface->GetFirstFlushPage();
    // label is the number of the button's text, and script is the exact call expected in the town
    // log, empty when nothing may be called.
    struct Case {
        const char* name;
        int charged;
        int claimed;
        int label;
        bool enabled;
        bool mall;
        const char* script;
    };
    // The three rows follow the two flags: not charged leads to the mall, charged but unclaimed
    // calls the script, and claimed leaves a disabled button whose tap must do nothing.
    const Case cases[] = {
        {"not charged: to the mall", 0, 0, 11720, true, true, ""},
        {"charged, unclaimed: the scene script claims", 1, 0, 40640, true, false, "s_chargereward(first_charge)"},
        {"claimed: disabled, nothing", 1, 1, 11721, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_main->SaveVarInt("DW_FIRST_CHARGE", c.charged);
        m_main->SaveVarInt("FM_FIRST_CHARGE_REWARD", c.claimed);
        // Empties the script's own log, so the comparison below sees the calls of this case and
        // not those of the one before.
        m_town->ExecuteString("calls = {}");
        OpenShouchongPage();
        ASSERT_TRUE(p->IsVisible());
        Tick(16);
        EXPECT_EQ(chargegift::ClaimLabel(c.charged >= 1, c.claimed >= 1), c.label);
        EXPECT_EQ(p->GetControl(1004)->IsEnable(), c.enabled);
        ForgetSent();
        TapPage(82, 1004);
        EXPECT_EQ(MallAsked(), c.mall);
        // The page stays open after a claim and after a tap on the disabled button, and closes
        // when the tap goes to the mall.
        EXPECT_EQ(p->IsVisible(), !c.mall) << "going to the mall closes the page";
        EXPECT_EQ(TownCalls(), c.script);
        EXPECT_TRUE(SentOf(247, 0).empty()) << "a claim is no command";
        p->Close();
    }
}

TEST_F(ChargePagesTest, FirstChargeReadsItsTablesAndReopeningChangesNothing)
{
    CFirstFlushPage* p = m_pInterface->GetFirstFlushPage();
    OpenShouchongPage();
    ASSERT_TRUE(p->IsVisible());
    EXPECT_EQ(p->m_nGeneralID, 1);
    EXPECT_EQ(p->m_strTitle, "Hunter");
    EXPECT_EQ(p->m_rewards[0].strName, "sword_03");
    EXPECT_EQ(p->m_rewards[2].nCount, 5);
    // General 1's skills "1001:1002@1:5801@...@7:5807": eight orders, in order.
    ASSERT_EQ(p->m_mapSkills.size(), 8u);
    // Entries read as order:skill, and the map sorts them by order. Order 1 with skill 5801
    // therefore comes first and order 1001 last, although 1001 stands first in the text.
    EXPECT_EQ(p->m_mapSkills.begin()->second.nSkillID, 5801u);
    EXPECT_EQ(p->m_mapSkills.rbegin()->first, 1001u);
    EXPECT_NE(p->m_props[0].nNameID, 0);
    EXPECT_EQ(p->m_props[0].nValue, 20);
    EXPECT_EQ(p->m_props[1].nValue, 15);

    // A second opening while shown neither reloads nor resets the touch state.
    p->m_fDirection = 123.0f;
    p->m_rewards[0].nCount = 99;
    OpenShouchongPage();
    EXPECT_FLOAT_EQ(p->m_fDirection, 123.0f);
    EXPECT_EQ(p->m_rewards[0].nCount, 99);
    p->Close();
    // Closing empties the skills. The next opening must read the tables again, which the count
    // going from the marker 99 back to 1 confirms.
    EXPECT_TRUE(p->m_mapSkills.empty());
    OpenShouchongPage();
    EXPECT_EQ(p->m_rewards[0].nCount, 1) << "closed, the page reloads";
}

TEST_F(ChargePagesTest, DraggingTheModelTurnsItAndOtherTouchesWait)
{
    CFirstFlushPage* p = m_pInterface->GetFirstFlushPage();
    OpenShouchongPage();
    ASSERT_TRUE(p->IsVisible());
    const float f0 = p->m_fDirection;
    const float x = CentreX(p, 4006);
    const float y = CentreY(p, 4006);
    PressAt(x, y);
    Tick(16);
    DragTo(x + 40.0f, y);
    Tick(16);
    DragTo(x + 60.0f, y + 10.0f);
    Tick(16);
    ReleaseAt(x + 60.0f, y + 10.0f);
    Tick(16);
    // The model turns one unit for each unit of sideways travel, against the direction of the
    // drag: 40 and then 60 to the right gives f0 - 60. The 10 units of vertical movement have no
    // effect.
    EXPECT_NEAR(p->m_fDirection, f0 - 60.0f, 1.0f);
    // -1 means that no touch is turning the model, so the next touch is free to do something else.
    EXPECT_EQ(p->m_nRotateTouchID, -1);

    // The honour tab pressed, slid off and back: no switch.
    const float tx = CentreX(p, 2001);
    const float ty = CentreY(p, 2001);
    PressAt(tx, ty);
    Tick(16);
    EXPECT_EQ(p->m_nTabPressed, 1);
    // Sliding 200 units sideways leaves the tab and cancels the press. Coming back before the
    // release must not revive it, so the page is still the first one afterwards.
    DragTo(tx + 200.0f, ty);
    Tick(16);
    DragTo(tx, ty);
    Tick(16);
    ReleaseAt(tx, ty);
    Tick(16);
    EXPECT_TRUE(p->IsVisible());
    EXPECT_FALSE(m_pInterface->GetHonourEnjoyPage()->IsVisible());
    // A clean tap switches.
    TapPage(82, 2001);
    EXPECT_FALSE(p->IsVisible());
    EXPECT_TRUE(m_pInterface->GetHonourEnjoyPage()->IsVisible());
}

TEST_F(ChargePagesTest, HonourBagNeedsFiftyCharged)
{
    CHonourEnjoyPage* p = m_pInterface->GetHonourEnjoyPage();
    struct Case {
        int charged;
        bool mall;
        const char* script;
    };
    // 49 and 50 sit on either side of the limit: one short leads to the mall, and exactly 50
    // already calls the script.
    for (const Case& c : {Case{49, true, ""}, Case{50, false, "s_chargereward(zunxiang_libao)"}}) {
        SCOPED_TRACE(c.charged);
        m_main->SaveVarInt("PLAYER_ALL_CHARGE_RMB_NUM", c.charged);
        m_town->ExecuteString("calls = {}");
        OpenZhunXiangPage();
        ASSERT_TRUE(p->IsVisible());
        ForgetSent();
        TapPage(147, 1003);
        EXPECT_EQ(MallAsked(), c.mall);
        EXPECT_EQ(TownCalls(), c.script);
        p->Close();
    }
    // The charged amount is still 50 from the last case, so the disabled button is due to this
    // variable alone.
    m_main->SaveVarInt("DW_BUY_ZHUNXIANGLIBAO", 1);
    OpenZhunXiangPage();
    Tick(16);
    EXPECT_FALSE(p->GetControl(1003)->IsEnable()) << "a taken bag disables the button";
}

TEST_F(ChargePagesTest, HonourPropertiesShowOnlyAsThree)
{
    CHonourEnjoyPage* p = m_pInterface->GetHonourEnjoyPage();
    struct Case {
        const char* title;
        bool shown;
    };
    for (const Case& c : {Case{"Slayer", true}, Case{"Hunter", false}, Case{"", false}}) {
        SCOPED_TRACE(c.title);
        // Released before the new override is built. A single reset with the new object would
        // construct it first and destroy the old one afterwards, so the old clean-up would run on
        // top of the new tables.
        m_tables.reset();
        m_tables.reset(new SampleTablesOverride(std::vector<std::pair<std::string, std::string>>{
            {"zhunxiangreward.csv", std::string("h\nID,origname,num,OrigTitleName\n1,ring_04,2,") + c.title +
                                        "\n2,,,\n"}}));
        OpenZhunXiangPage();
        ASSERT_TRUE(p->IsVisible()) << "an empty title still opens";
        // The same reward row is used with three titles, so a difference here comes from the title
        // alone.
        EXPECT_EQ(p->ShowsProperties(), c.shown);
        EXPECT_EQ(p->m_rewards[0].nCount, 2);
        // The second row of the table has an empty name, and the page must keep it as an empty
        // reward instead of failing to open.
        EXPECT_TRUE(p->m_rewards[1].strName.empty());
        Tick(16);
        p->Close();
    }
}

// ---- VIP wing ----

TEST_F(ChargePagesTest, WingAttributesChargeLineAndView)
{
    CVip5WingPage* p = m_pInterface->GetVip5WingPage();
    OpenVip5WingPage();
    ASSERT_TRUE(p->IsVisible());
    // Checked before the lookups because operator[] on a map adds a missing key with an empty
    // value, which would change the count.
    ASSERT_EQ(p->m_mapAttributes.size(), 15u);
    EXPECT_EQ(p->m_mapAttributes[32023], "1200");
    EXPECT_EQ(p->m_mapAttributes[32028], "") << "an empty cell is kept and skipped when drawn";
    Tick(16);

    struct Case {
        int charged;
        int missing;
    };
    // The missing amount is 500 less what was charged and never below zero: 120 leaves 380, while
    // 500 and 900 both give 0.
    for (const Case& c : {Case{0, 500}, Case{120, 380}, Case{500, 0}, Case{900, 0}}) {
        // The page stays open through these cases, so Missing has to follow the variable without a
        // reopening.
        m_main->SaveVarInt("PLAYER_ALL_CHARGE_RMB_NUM", c.charged);
        EXPECT_EQ(p->Missing(), c.missing) << c.charged;
    }

    // Switching to the worn view also turns the model to -90, which is the starting angle for the
    // drag below.
    TapPage(176, 1011);
    EXPECT_TRUE(p->m_bWorn);
    EXPECT_FLOAT_EQ(p->m_fAngle, -90.0f);
    const float x = CentreX(p, 1005);
    const float y = CentreY(p, 1005);
    PressAt(x, y);
    Tick(16);
    // A drag of 30 to the left adds 30 to the angle, taking it from -90 to -60, the same opposite
    // sense as on the first-charge page.
    DragTo(x - 30.0f, y);
    Tick(16);
    ReleaseAt(x - 30.0f, y);
    Tick(16);
    EXPECT_NEAR(p->m_fAngle, -60.0f, 1.0f) << "the model turns with the drag";
    p->Close();
    // Neither the worn view nor the angle may survive a close, so both are checked again after a
    // fresh opening.
    OpenVip5WingPage();
    EXPECT_FALSE(p->m_bWorn) << "reopening shows the wing alone";
    EXPECT_FLOAT_EQ(p->m_fAngle, 0.0f);

    ForgetSent();
    TapPage(176, 1008);
    EXPECT_TRUE(MallAsked());
    EXPECT_FALSE(p->IsVisible());
}

// ---- Month card ----

TEST_F(ChargePagesTest, MonthCardIsQueuedAndClaimsWithOrWithoutACard)
{
    CMonthCardPage* p = m_pInterface->GetMonthCardPage();
    // The six values form two groups of three, one for each card, and the first value of a group
    // says whether that card is present.
    struct Case {
        int v[6];
        bool first;
        bool second;
    };
    for (const Case& c : {Case{{0, 0, 0, 0, 0, 0}, false, false}, Case{{1, 20, 100, 0, 0, 0}, true, false},
                          Case{{0, 0, 0, 1, 5, 300}, false, true}}) {
        OpenGetMonthCardReward(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
        EXPECT_EQ(p->m_bFirstCard, c.first);
        EXPECT_EQ(p->m_bSecondCard, c.second);
        // Checks the last of the six values, which would be wrong if the arguments were shifted or
        // cut short on the way into the page.
        EXPECT_EQ(p->m_nValue[5], c.v[5]);
        // The opener just queues the pop-up, so it may take some ticks to appear. The limit of
        // four keeps a pop-up that never comes from hanging the test.
        for (int i = 0; i < 4 && !p->IsVisible(); ++i) {
            Tick(16);
        }
        ASSERT_TRUE(p->IsVisible()) << "the pop-up queue opens it";
        EXPECT_EQ(p->m_nHaloAlpha, 255);
        ForgetSent();
        TapPage(146, 2001);
        EXPECT_FALSE(p->IsVisible());
        std::vector<std::string> claims;
        for (const std::string& s : SentOf(3)) {
            // Other requests can share command 3, so the claim is picked out by its name at offset
            // 10. The size is tested first because bytes up to 142 are read below.
            if (s.size() >= 143 && std::string(s.c_str() + 10) == "notify_getmonthcardreward") claims.push_back(s);
        }
        ASSERT_EQ(claims.size(), 1u) << "the claim is sent even without a card";
        EXPECT_EQ(LE32(claims[0], 6), 1u);
        // The name field runs from 10 to 138, which is 128 bytes. It is followed by a 4-byte value
        // of 1 and a single zero byte at 142, the last one in a 143-byte message.
        EXPECT_EQ(LE32(claims[0], 138), 1u);
        EXPECT_EQ(claims[0][142], '\0');
    }
}

// ---- Gift code ----

TEST_F(ChargePagesTest, GiftCodeSubmitRules)
{
    CConversionCodePage* p = m_pInterface->GetConversionCodePage();
    // The control is fetched once before the page opens and reused in all cases, so it has to
    // exist while the page is closed and survive closing.
    vx::ui::EditBox* box = dynamic_cast<vx::ui::EditBox*>(p->GetControl(1003));
    ASSERT_NE(box, nullptr);
    struct Case {
        const char* name;
        std::string code;
        bool sent;
        int notice;
        bool emptied;
    };
    // The lower limit lies between 7 and 8 and counts bytes, not characters: three characters of 3
    // bytes make 9 and pass. A code that is too short is wiped, while an empty box just brings its
    // own notice.
    const Case cases[] = {
        {"8 bytes are sent", "VEIL2026", true, 0, false},
        {"7 bytes are refused and emptied", "VEIL202", false, 11543, true},
        {"nothing typed", "", false, 11534, false},
        {"three 3-byte characters count 9 bytes", "\xE7\xA4\xBC\xE5\x8C\x85\xE7\xA0\x81", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p->Open();
        ASSERT_TRUE(p->IsVisible());
        TapPage(136, 1003);
        if (!c.code.empty()) {
            TypeText(c.code);
        }
        // Also shows that the box starts empty on opening: the first case leaves its code in
        // place, yet the second must hold exactly what it typed.
        EXPECT_EQ(std::string(box->GetEditTextUTF8()), c.code);
        ForgetSent();
        ForgetPrompts();
        TapPage(136, 2000);
        const std::vector<std::string> sent = SentOf(247, 116);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            ASSERT_GE(sent[0].size(), 74u);
            EXPECT_EQ(sent[0].substr(10, c.code.size()), c.code);
            // The code sits at offset 10 in a 64-byte field padded with zeros, hence the minimum
            // size of 74. An 8-byte code leaves 64 - 8 = 56 zero bytes.
            EXPECT_EQ(sent[0].substr(10 + c.code.size(), 64 - c.code.size()), std::string(64 - c.code.size(), '\0'));
            EXPECT_EQ(std::string(box->GetEditTextUTF8()), c.code) << "a sent code stays in the box";
        }
        if (c.notice != 0) {
            EXPECT_TRUE(Prompted(c.notice));
        }
        EXPECT_EQ(std::string(box->GetEditTextUTF8()).empty(), c.emptied || c.code.empty());
        p->Close();
    }
}

// The box takes 63 bytes so that the 64-byte field of the request keeps room for a closing zero.
// The test fills it to that edge and then sends it.
TEST_F(ChargePagesTest, GiftCodeBoxHoldsSixtyThreeBytesAndRisesWhileTouched)
{
    CConversionCodePage* p = m_pInterface->GetConversionCodePage();
    vx::ui::EditBox* box = dynamic_cast<vx::ui::EditBox*>(p->GetControl(1003));
    ASSERT_NE(box, nullptr);
    p->Open();
    // Measured before the tap, because touching the box moves it and the last part of the test
    // compares it with this position.
    const RECTF rest = hud::Rect(box);
    TapPage(136, 1003);
    const RECTF risen = hud::Rect(box);
    EXPECT_FLOAT_EQ(risen.left, rest.left);
    // Raised, the box touches the top edge of the design area with its lower or upper side shifted
    // by its own height: its top is the design height less the height of the box.
    EXPECT_FLOAT_EQ(risen.top, static_cast<float>(vx::graphics::GetDesignHeight()) - hud::Height(rest));
    // An SDL text event carries at most 31 bytes.
    for (int i = 0; i < 3; ++i) {
        TypeText(std::string(20, 'A'));
    }
    ForgetPrompts();
    // 60 + 4 = 64 goes over the limit, and the whole burst is refused instead of being cut to the
    // three bytes that would fit. The next burst of three then reaches exactly 63.
    TypeText("BCDE");
    EXPECT_EQ(std::string(box->GetEditTextUTF8()), std::string(60, 'A')) << "64 bytes would not fit";
    EXPECT_TRUE(Prompted(CConversionCodePage::kTooLongText));
    TypeText("BCD");
    EXPECT_EQ(std::string(box->GetEditTextUTF8()).size(), 63u);
    // A touch elsewhere puts the box back.
    TapPage(136, 1002);
    EXPECT_FLOAT_EQ(hud::Rect(box).top, rest.top);
    ForgetSent();
    TapPage(136, 2000);
    const std::vector<std::string> sent = SentOf(247, 116);
    ASSERT_EQ(sent.size(), 1u);
    // The 63rd byte of the code is the last D, at index 62 of the field, and index 63 holds the
    // closing zero, so the longest code arrives uncut.
    EXPECT_EQ(sent[0][10 + 62], 'D');
    EXPECT_EQ(sent[0][10 + 63], '\0');
}

}  // namespace
