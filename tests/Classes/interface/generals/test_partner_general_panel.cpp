// The partner choice and the fighting general's panel as a player meets them:
// the member list through the real dispatch, taps through SDL and the UI
// manager, the public script as the player's script (its calls reach the
// loopback peer), the fighting general added to the scene by the script
// global, and frames under the pinned clock.

#include "TeamSupport.h"
#include <jansson.h>

#include <string>
#include <vector>

#include "game/GameStateFunctions.h"
#include "game/PageFunctions.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/PartnerSystemPage.h"
#include "interface/generals/WuJiangPage.h"
#include "interface/items/ShopPageTest.h"
#include "interface/social/MyTeamPage.h"
#include "scene/CGeneral.h"
#include "vxUI/vxScrollbar.h"

namespace {

using PARTNER = CPartnerSystemPage::PARTNER;

// Defaults give a priced member with price 0, no free time and occupation 1, so a case spells out
// only what it tests. The name follows the id: id 31 becomes "m31".
PARTNER Member(int id, int power, bool bFree, int price = 0, int freeTime = 0, int occupation = 1)
{
    PARTNER p;
    p.id = id;
    p.name = "m" + std::to_string(id);
    p.occupation = occupation;
    p.level = 20;
    p.power = power;
    p.free = bFree ? 1u : 0u;
    p.price = price;
    p.freeTime = freeTime;
    return p;
}

// Drives the partner page with rows placed straight into it, so order, selection and payment can
// be checked without a member-list message.
class PartnerPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below already use the interface and the
        // main player.
        ShopPageTest::SetUp();
        m_page = m_pInterface->GetPartnerSystemPage();
        m_page->CloseKept();
        // A nonzero HIRED_ID makes Open send a dismissal first, and UNION_TYPE picks the toast for
        // an empty list, so both start from known values in each test.
        m_main->SaveVarInt("HIRED_ID", 0);
        m_main->SaveVarInt("UNION_TYPE", 1);
        ForgetPrompts();
    }
    void TearDown() override
    {
        m_page->CloseKept();
        m_page->m_vPartners.clear();
        ShopPageTest::TearDown();
    }
    // The page as the member-list handler leaves it.
    void Show(const std::vector<PARTNER>& members)
    {
        // ASSERT_EQ returns from the enclosing function, which therefore has to return void. The
        // clear below drops the rows of an earlier case, since one test may call Show several
        // times.
        ASSERT_EQ(m_page->InitPartnerInfo(), 1);
        m_page->m_vPartners.clear();
        for (const PARTNER& p : members) m_page->SetPartnerInfo(p);
        m_page->OpenParthenPage();
        Tick(16);
    }
    // Ids in the order the page holds them now, read from its own vector, so a test sees the
    // result of the sort and not the order it passed in.
    std::vector<int> Order() const
    {
        std::vector<int> ids;
        for (const PARTNER& p : m_page->m_vPartners) ids.push_back(p.id);
        return ids;
    }
    void TapRow(int nRow) { TapAt(m_page->RowRect(2001, nRow)); }

    CPartnerSystemPage* m_page = nullptr;
};

// The two highest powers lead whether free or not. In the third case 2 (90) and 7 (80) lead, then
// come the free 4 (70) and 3 (40), then the rest by rising price: 5 and 6 at 10, with power 60
// before 30, and last 1 at 30.
TEST_F(PartnerPageTest, OrderPutsTheTwoStrongestFirstThenFreeByPowerThenOthersByPrice)
{
    struct Case {
        const char* what;
        std::vector<PARTNER> members;
        std::vector<int> order;
    } cases[] = {
        {"two members are both the strongest", {Member(1, 10, false, 50), Member(2, 20, true)}, {2, 1}},
        {"one member", {Member(1, 10, false, 50)}, {1}},
        {"free by power, then price, equal prices by power",
         {Member(1, 50, false, 30), Member(2, 90, false, 20), Member(3, 40, true), Member(4, 70, true),
          Member(5, 60, false, 10), Member(6, 30, false, 10), Member(7, 80, false, 20)},
         {2, 7, 4, 3, 5, 6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.members);
        EXPECT_EQ(Order(), c.order);
        EXPECT_TRUE(m_page->IsVisible());
        EXPECT_EQ(ControlText(m_page, 1009), Text(10342));
        // With more than four members control 1005 is shown and 1004 hidden, otherwise the
        // reverse. The seven-member case takes the first branch, the other two the second.
        const bool scrolls = c.members.size() > 4;
        EXPECT_EQ(Shown(m_page, 1005), scrolls);
        EXPECT_EQ(Shown(m_page, 1004), !scrolls);
        m_page->CloseKept();
    }
}

// The member list scrolls up and down: its bar is vertical.
TEST_F(PartnerPageTest, ScrollbarIsVertical)
{
    auto* bar = dynamic_cast<vx::ui::Scrollbar*>(m_page->GetControl(1005));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsVertical());
}

// Free time is compared with the service time while the page runs, so a row can turn free after
// the list was sorted.
TEST_F(PartnerPageTest, PassedFreeTimeMakesTheMemberFreeWithoutReordering)
{
    const int now = static_cast<int>(m_pManager->GetServiceTimeUN());
    // Members 1 and 2 lead by power and the rest follow by price 5, 10, 20, which gives 1, 2, 5,
    // 3, 4. Only member 3 has a free time already in the past, by one second.
    Show({Member(1, 90, true), Member(2, 80, true), Member(3, 70, false, 10, now - 1),
          Member(4, 60, false, 20, now + 3600), Member(5, 50, false, 5, now + 60, 7)});
    const std::vector<int> before = Order();
    EXPECT_EQ(before, (std::vector<int>{1, 2, 5, 3, 4}));
    Tick(16);
    EXPECT_EQ(Order(), before) << "the order is not redone";
    // Index 3 is member 3, not member 4, because the checks index the sorted rows. A new sort
    // would move it ahead of member 5, as free members come before priced ones.
    EXPECT_EQ(m_page->m_vPartners[3].free, 1u) << "its time passed";
    EXPECT_EQ(m_page->m_vPartners[4].free, 0u);
    EXPECT_EQ(m_page->m_vPartners[2].free, 0u) << "an occupation outside 1-4 draws without icons";
    EXPECT_TRUE(m_page->GetFirstPlayerIsFree());
    const RECTF rc = m_page->GetFreePlayerRectf();
    // The first free member is member 1 in row 0, so its rectangle has the same top as the list
    // control 2001.
    EXPECT_EQ(rc.top, hud::Rect(m_page, 2001).top);
}

// With no members the button 1009 carries text 10646 instead of 10342, and a tap on it closes the
// page without sending a choice.
TEST_F(PartnerPageTest, EmptyListOffersCloseAndToastsByUnionType)
{
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        m_main->SaveVarInt("UNION_TYPE", type);
        ForgetPrompts();
        Show({});
        EXPECT_TRUE(m_page->IsVisible());
        EXPECT_EQ(ControlText(m_page, 1009), Text(10646));
        EXPECT_TRUE(Prompted(type == 1 ? 11334 : 11335));
        ForgetSent();
        TapAt(hud::Rect(m_page, 1009));
        EXPECT_FALSE(m_page->IsVisible());
        EXPECT_TRUE(SentOf(247, 252).empty());
    }
}

TEST_F(PartnerPageTest, OpenAsksForMembersAndTheHandlerShowsThem)
{
    m_main->SaveVarInt("HIRED_ID", 77);
    m_main->SaveVarInt("fightscene_chosehelper_guide", 1);
    // Open only sends the request and puts the scene to sleep. The page becomes visible once the
    // answer has been parsed.
    m_page->Open(2001, 0, 0, CNewSceneSelectPage::PAGEOPENFROM_SCENE);
    EXPECT_FALSE(m_page->IsVisible()) << "shown when the list arrives";
    EXPECT_EQ(m_page->FromPartnerOpen(), 1);
    EXPECT_FALSE(m_main->CanBeAttack());
    EXPECT_TRUE(m_scene->IsSleep());
    std::vector<std::string> ask = SentOf(156);
    ASSERT_EQ(ask.size(), 1u);
    EXPECT_EQ(ask[0].size(), 18u);
    EXPECT_EQ(LE32(ask[0], 6), 1u);
    EXPECT_TRUE(SentText("s_setchoosemercenary")) << "the hired partner is dropped first";

    // The member list: the role itself is never offered.
    MsgBytes list(156, 18);
    // The count sits at offset 14 of an 18-byte head, and that many records of 78 bytes follow.
    // Count and appended records have to agree, here three.
    list.i32(14, 3);
    auto member = [](uint32_t id, const char* name, int power) {
        MsgBytes r(0, 78);
        r.u32(0, id).text(4, name).i32(36, power).i32(44, 30).i32(48, 2);
        return r.b;
    };
    // The middle record carries the main player's own id and the highest power, 900, so it would
    // lead the list if it were not filtered out. What remains is 9002 with 700 before 9001 with
    // 500.
    list.append(member(9001, "Bram", 500)).append(member(m_main->GetID(), "Me", 900)).append(member(9002, "Cira", 700));
    m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&list.b[0]), static_cast<int>(list.b.size()));
    Tick(16);
    ASSERT_TRUE(m_page->IsVisible());
    EXPECT_EQ(Order(), (std::vector<int>{9002, 9001}));

    m_page->CloseKept();
    // Closing does not wake the scene at once, so a frame has to pass before the checks below.
    Tick(16);
    EXPECT_FALSE(m_scene->IsSleep()) << "woken on the next frame";
    EXPECT_TRUE(m_main->CanBeAttack());
    EXPECT_EQ(m_page->FromPartnerOpen(), 0);
    m_main->SaveVarInt("fightscene_chosehelper_guide", 0);
}

TEST_F(PartnerPageTest, ConfirmPaysWithGoldOrAsksToBuyIt)
{
    // The far-off free time keeps member 31 priced at 40 through every frame of the test. Its
    // power of 90 puts it in row 0, the row tapped below.
    Show({Member(31, 90, false, 40, 2000000000), Member(32, 80, true)});
    ASSERT_EQ(Order(), (std::vector<int>{31, 32}));

    // Pressing the selected row again clears the selection.
    TapRow(0);
    EXPECT_EQ(m_page->m_nSelectedRow, 0);
    TapRow(0);
    EXPECT_EQ(m_page->m_nSelectedRow, -1);
    TapRow(0);
    ASSERT_EQ(m_page->m_nSelectedRow, 0);

    // One short of the price: the page opens the message box, sends no choice and stays open. The
    // row stays selected, so the second tap on 1009 needs no new row tap.
    m_main->GetPlayerProperty().gold = 39;
    ForgetSent();
    TapAt(hud::Rect(m_page, 1009));
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->m_strText, Text(180371));
    EXPECT_TRUE(SentOf(247, 252).empty());
    EXPECT_TRUE(m_page->IsVisible());
    m_box->Close();

    m_main->GetPlayerProperty().gold = 40;
    // Show bypasses Open, so the flag is set by hand to let the check below prove that confirming
    // clears it.
    m_page->m_bFromPartner = true;
    TapAt(hud::Rect(m_page, 1009));
    std::vector<std::string> chosen = SentOf(247, 252);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].size(), 14u);
    EXPECT_EQ(LE32(chosen[0], 10), 0u);
    EXPECT_TRUE(SentText("s_setchoosemercenary"));
    EXPECT_TRUE(SentText("31"));
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_EQ(m_page->FromPartnerOpen(), 0);
    EXPECT_EQ(m_main->GetGold(), 40u) << "the page pays nothing itself";
}

// ---- the fighting general's panel ----

class GeneralPanelTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_panel = m_pInterface->GetWuJiangPage();
        // Team state decides whether the panel opens, so each test starts outside a team.
        HoldTeam(m_pInterface->GetMyTeamPage(), false);
        CGeneral* general = new CGeneral();
        json_error_t error;
        json_t* json = json_loads(
            "{\"index\":1,\"level\":5,\"state\":1,\"skills\":[],"
            "\"property\":[{\"attribute\":1,\"value\":800},{\"attribute\":2,\"value\":60}]}",
            0, &error);
        ASSERT_NE(nullptr, json);
        ASSERT_EQ(1, general->GeneralJsonDecode(json, m_main));
        json_decref(json);
        // The general is handed to the main player and not deleted here. The list is fetched
        // afterwards so that the officer page includes it.
        m_main->AddGeneral(general);
        m_pInterface->GetMilitaryOfficerMainPage()->GetGeneralList();
    }
    void TearDown() override
    {
        m_panel->Close();
        HoldTeam(m_pInterface->GetMyTeamPage(), false);
        // The talk state lives in the manager, not in this fixture, and a nonzero value holds back
        // revivals, so it is put back to 0.
        m_pManager->m_nTalkState = 0;
        ShopPageTest::TearDown();
    }
    CPlayer* Body() { return m_scene->getFightWuJiang(); }
    // True when a revival put the body back by the player since the last
    // look; then the body is down again far away, as after a failed revival.
    bool Revived()
    {
        // Each call also resets the scene, so a revival is reported once. The body is parked at x
        // 50, and an x below 40 can only mean it was moved back since the last call.
        const bool back = Body()->GetPosX() < 40.0f;
        Body()->SetHP(0);
        Body()->SetPosXY(50.0f, -2.0f);
        return back;
    }

    CWuJiangPage* m_panel = nullptr;
};

TEST_F(GeneralPanelTest, CountdownFromTheFallAndRevivalAtMostOnceASecond)
{
    AddSceneGeneral();
    ASSERT_NE(Body(), nullptr);
    ASSERT_TRUE(m_panel->IsVisible());
    EXPECT_EQ(m_panel->GetShownGeneralID(), static_cast<int>(Body()->GetID()));
    EXPECT_EQ(m_panel->m_info.id, 1);
    EXPECT_EQ(m_panel->m_info.level, 5);
    Tick(16);
    EXPECT_EQ(m_panel->m_dwBlinkEnd, 0u);

    // The fall: both timers start on the frame that sees it.
    Body()->SetHP(0);
    Tick(16);
    // Read after the tick, because both timers count from the time of the frame that noticed the
    // fall, not from the SetHP call.
    const uint32_t fall = vx::time::GetCurTime();
    EXPECT_EQ(m_panel->m_dwBlinkEnd, fall + 2000);
    EXPECT_EQ(m_panel->m_dwReviveTime, fall + 15000);
    struct Shown {
        uint32_t after;
        // Whole seconds left plus one, never below 1. At 0 ms 15000 remain and show 16, at 1 ms
        // 14999 show 15, at 14001 ms 999 show 1, and past the end it stays 1.
        int seconds;
    } shown[] = {{0, 16}, {1, 15}, {14000, 2}, {14001, 1}, {14999, 1}, {15000, 1}, {20000, 1}};
    for (const Shown& s : shown) EXPECT_EQ(m_panel->SecondsShown(fall + s.after), s.seconds) << s.after;

    // A revival that leaves the general down is asked again once a second, not every frame.
    Body()->SetPosXY(50.0f, -2.0f);
    // Together with the next tick this reaches exactly 15000 ms after the fall. Three ticks of 300
    // then reach 15900, still inside the one-second gap, and the last 100 reach 16000.
    Tick(14900);
    EXPECT_FALSE(Revived()) << "before the revive time";
    Tick(100);
    EXPECT_TRUE(Revived()) << "at the revive time";
    for (int i = 0; i < 3; ++i) Tick(300);
    EXPECT_FALSE(Revived()) << "not every frame";
    Tick(100);
    EXPECT_TRUE(Revived()) << "a second later";

    // Back on its feet, then a second fall: fresh timers.
    Body()->SetHP(800);
    Tick(16);
    EXPECT_EQ(m_panel->m_dwBlinkEnd, 0u);
    // The pause separates the two falls, so timers left over from the first one could not match
    // the values expected below.
    Tick(5000);
    Body()->SetHP(0);
    Tick(16);
    const uint32_t again = vx::time::GetCurTime();
    EXPECT_EQ(m_panel->m_dwBlinkEnd, again + 2000);
    EXPECT_EQ(m_panel->m_dwReviveTime, again + 15000);
}

TEST_F(GeneralPanelTest, NoPanelInATeamAndNoRevivalDuringATalk)
{
    // The team has to be held before the general enters the scene, since it is that entry which
    // would otherwise show the panel.
    HoldTeam(m_pInterface->GetMyTeamPage(), true);
    AddSceneGeneral();
    ASSERT_NE(Body(), nullptr);
    EXPECT_FALSE(m_panel->IsVisible()) << "in a team";
    HoldTeam(m_pInterface->GetMyTeamPage(), false);
    m_panel->Open();
    ASSERT_TRUE(m_panel->IsVisible());

    Body()->SetHP(0);
    Tick(16);
    Body()->SetPosXY(50.0f, -2.0f);
    m_pManager->m_nTalkState = 1;
    // The wait runs past the 15000 ms revive time with the talk still on. The revival is held, not
    // dropped: one frame after the talk ends it happens without a new countdown.
    Tick(16000);
    Tick(16);
    EXPECT_FALSE(Revived()) << "a talk holds the revival";
    m_pManager->m_nTalkState = 0;
    Tick(16);
    EXPECT_TRUE(Revived());

    m_panel->Close();
    // Closing also clears the general's id, both in the panel and in what the page getter reports.
    EXPECT_EQ(m_panel->GetShownGeneralID(), 0);
    EXPECT_EQ(GetPageGeneralID(), 0);
}

}  // namespace
