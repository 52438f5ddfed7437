// The mercenary pages: the hire-out page (status, price entry typed through
// SDL, history scrolling, slots and their look-up), the hire page (cool-down,
// sorted hire list, star rows, swiping, the star player's one owner) and the
// mercenary list page (scene asleep until woken, power order, slide-in, the
// hire request); the role-creation look-ups they use. Taps and drags go
// through SDL, the view and the UI manager on the pinned clock; requests are
// read back from the loopback connection.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "PageTap.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/SystemPage.h"
#include "interface/generals/MercenaryListPage.h"
#include "interface/generals/MercenaryPage1.h"
#include "interface/generals/MercenaryPage2.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/NewCreateRolePage.h"
#include "platform/linux/CCEGLView.h"
#include "scene/OfflinePlayer.h"
#include "utility/FormatCut.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxUIManager.h"

namespace {

COfflinePlayer* Offline(uint32_t id, int power = 0, const char* name = "Merc", int occ = 1)
{
    COfflinePlayer* p = new COfflinePlayer();
    p->SetID(id);
    p->GetPlayerProperty().occ = static_cast<uint32_t>(occ);
    p->SetName(name);
    p->SaveVarInt("PLAYER_POWER", power);
    p->SetLevel(20);
    return p;
}

std::string Formatted(int nID, int n)
{
    char sz[256];
    FormatCut(sz, sizeof(sz), vx::language::GetStringByID(nID), n);
    return sz;
}

class MercenaryPagesTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        m_pManager->m_eGameState = E_MAINLOOP;
        vx::ui::Manager::GetInstance()->EndPopup();
        m_p1 = m_pInterface->GetMercenaryPage1();
        m_p2 = m_pInterface->GetMercenaryPage2();
        m_list = m_pInterface->GetMercenaryListPage();
        m_main->SetLevel(30);
        m_main->SetMoney(100000, false);
        m_main->SetGold(1000, false);
        ForgetSent();
    }
    void TearDown() override
    {
        m_pInterface->GetMsgBoxPage()->Close();
        m_p2->Close();
        m_p1->Close();
        m_p1->openRequested = -1;
        m_list->Close();
        m_p2->SetTiaoZhanMingXingPlayer(nullptr);
        CombatTest::TearDown();
    }

    // The hire-out page opened and its data arrived (price editable, star challenge open).
    void OpenHireOut(uint32_t rank = 7)
    {
        m_p1->Open();
        CMercenaryPage1::PLAYERDATA d;
        d.priceFlag = 0;
        d.editFlag = 1;
        d.starFlag = 1;
        d.rank = rank;
        d.price = 500;
        m_p1->Data(d);
        Tick(16);
        ASSERT_TRUE(m_p1->IsVisible());
    }
    std::string TextOf(vx::ui::Dialog* p, unsigned id) { return p->GetControl(id)->GetWindowText(); }
    static float Cx(const RECTF& rc) { return (rc.left + rc.right) / 2.0f; }
    static float Cy(const RECTF& rc) { return (rc.top + rc.bottom) / 2.0f; }

    CMercenaryPage1* m_p1 = nullptr;
    CMercenaryPage2* m_p2 = nullptr;
    CMercenaryListPage* m_list = nullptr;
};

// ---- Hire-out page ----

TEST_F(MercenaryPagesTest, OpenAsksAndTheReplyShowsTwoSlotModels)
{
    OpenHireOut();
    const std::vector<std::string> asked = SentOf(105);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].size(), 49u);
    m_p1->DataRead(0, 500, 30, 20, 1, 3600, Offline(7701, 0, "Corin"));
    m_p1->DataRead(1, 0, 30, 20, 0, 3600, Offline(7702, 0, "Dara"));
    Tick(16);
    EXPECT_EQ(m_p1->m_slot[0].state, 1u);
    EXPECT_EQ(m_p1->m_slot[1].state, 2u) << "hp 0: fallen";
    EXPECT_EQ(m_p1->m_slot[0].player->GetID(), 7701u);
    EXPECT_TRUE(m_p1->GetControl(3011)->IsVisible()) << "dismiss shown";
    EXPECT_FALSE(m_p1->GetControl(3009)->IsVisible()) << "marker hidden";
    EXPECT_FALSE(m_p1->GetControl(3008)->IsVisible()) << "a fallen slot's text is hidden";
    // The dismiss button sends the slot player's id.
    ForgetSent();
    TapPage(67, 3011);
    const std::vector<std::string> dismiss = SentOf(109);
    ASSERT_EQ(dismiss.size(), 1u);
    EXPECT_EQ(LE32(dismiss[0], 6), 7701u);
}

// The back key with the price entry raised only lowers it, through the game's
// back-key handling: the page stays and no system page opens over it. Without
// the entry the key closes the page, and once it is closed the key opens the
// system page again.
// The price entry with this platform's physical keyboard: a tap in it opens
// it where the page stands; nothing moves while the price is typed.
TEST_F(MercenaryPagesTest, ThePriceEntryOpensInPlaceWithAPhysicalKeyboard)
{
    OpenHireOut();
    const RECTF home = *m_p1->GetRect();
    TapPage(67, 2010);
    ASSERT_TRUE(m_p1->GetControl(2018)->IsVisible());
    TypeText("25");
    Tick(16);
    EXPECT_FALSE(m_p1->keyboardRaised);
    EXPECT_EQ(m_p1->GetRect()->top, home.top) << "the page stays where it is";
    EXPECT_EQ(m_p1->GetRect()->left, home.left);
    TapPage(67, 2018);
    EXPECT_EQ(m_p1->GetRect()->top, home.top);
}

// (A touch device's on-screen keyboard: the page moves up for it.)
TEST_F(MercenaryPagesTest, BackKeyLowersThePriceEntryAndOpensNoSystemPage)
{
    struct StandIn {
        StandIn() { cc::CCEGLView::setKeyboardFrameStandIn(true); }
        ~StandIn() { cc::CCEGLView::setKeyboardFrameStandIn(false); }
    } keyboard;
    OpenHireOut();
    const RECTF home = *m_p1->GetRect();
    TapPage(67, 2010);
    ASSERT_TRUE(m_p1->keyboardRaised);
    ASSERT_TRUE(m_p1->GetControl(2018)->IsVisible());
    ASSERT_NE(m_p1->GetRect()->top, home.top) << "raised over the keyboard";
    vx::ui::Dialog* system = m_pInterface->GetSystemPage();
    ASSERT_FALSE(system->IsVisible());
    Tick(400);
    m_pManager->keyBackClicked();
    Tick(16);
    EXPECT_FALSE(m_p1->keyboardRaised);
    EXPECT_EQ(m_p1->GetRect()->top, home.top) << "back at its home position";
    EXPECT_TRUE(m_p1->IsVisible()) << "the raised entry keeps the back key";
    EXPECT_FALSE(system->IsVisible()) << "no system page over the hire-out page";
    // The entry lowered but still open: the key still leaves the page.
    Tick(400);
    m_pManager->keyBackClicked();
    Tick(16);
    EXPECT_TRUE(m_p1->IsVisible());
    EXPECT_FALSE(system->IsVisible());
    // Without the entry the key closes the page and opens nothing over it.
    m_p1->GetControl(2018)->ShowWindow(false);
    m_p1->GetControl(2019)->ShowWindow(false);
    m_p1->GetControl(2010)->ShowWindow(true);
    Tick(400);
    m_pManager->keyBackClicked();
    Tick(16);
    EXPECT_FALSE(m_p1->IsVisible()) << "the back key closes the hire-out page";
    EXPECT_FALSE(system->IsVisible());

    m_p1->Close();
    Tick(400);
    m_pManager->keyBackClicked();
    Tick(16);
    EXPECT_TRUE(system->IsVisible()) << "without the page the key opens the system page";
    system->Close();
}

// The hire-out page opened behind the waiting page, and the hire page opened
// from its empty slot as the hire-out page closes, are each the popup: a tap
// beside them reaches no town page under them (the quest tracker stays
// behind the page).
TEST_F(MercenaryPagesTest, TapsBesideTheHirePagesBringNoTownPageOverThem)
{
    vx::ui::Manager* ui = vx::ui::Manager::GetInstance();
    vx::ui::Dialog* tracker = m_pInterface->GetPage(21);
    tracker->ShowWindow(true);
    // A dialog's place in the UI manager's list: the front one first.
    auto order = [&](const vx::ui::Dialog* d) {
        const auto& list = ui->GetDialogList();
        return std::find(list.begin(), list.end(), d) - list.begin();
    };
    auto tapBeside = [&](vx::ui::Dialog* page) {
        const RECTF tr = hud::Rect(tracker);
        const float x = tr.left + 8.0f, y = (tr.top + tr.bottom) / 2.0f;
        ASSERT_FALSE(hud::Inside(hud::Rect(page), x, y)) << "the tracker stands beside the page";
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    };
    // The waiting page stands while the hire-out data is asked for.
    vx::ui::Dialog* wait = m_pInterface->GetPage(75);
    ui->BeginPopup(wait);
    OpenHireOut();
    EXPECT_FALSE(wait->IsVisible());
    EXPECT_EQ(ui->GetPopUpDialog(), m_p1) << "the hire-out page is the popup";
    tapBeside(m_p1);
    EXPECT_LT(order(m_p1), order(tracker)) << "the tracker stays behind the hire-out page";
    EXPECT_TRUE(m_p1->IsVisible());

    // An empty slot opens the hire page and closes the hire-out page.
    const RECTF slot = hud::Rect(m_p1, 4002);
    PressAt(Cx(slot), Cy(slot));
    Tick(16);
    ReleaseAt(Cx(slot), Cy(slot));
    Tick(16);
    ASSERT_TRUE(m_p2->IsVisible());
    EXPECT_FALSE(m_p1->IsVisible());
    EXPECT_EQ(ui->GetPopUpDialog(), m_p2) << "the hire page is the popup";
    tapBeside(m_p2);
    EXPECT_LT(order(m_p2), order(tracker)) << "the tracker stays behind the hire page";
    tracker->ShowWindow(false);
}

TEST_F(MercenaryPagesTest, ReplyWhileClosedLeavesThePageClosedWithoutObjects)
{
    ASSERT_EQ(m_p1->openRequested, -1);
    CMercenaryPage1::PLAYERDATA d;
    d.rank = 3;
    m_p1->Data(d);
    m_p1->DataRead(0, 100, 1, 1, 0, 60, Offline(7711));
    m_p1->DataRead(1, 100, 1, 1, 0, 60, Offline(7712));
    EXPECT_FALSE(m_p1->IsVisible());
    EXPECT_EQ(m_p1->m_slot[0].player, nullptr);
    EXPECT_EQ(m_p1->m_slot[1].player, nullptr);
    EXPECT_EQ(TextOf(m_p1, 2001), Formatted(10472, 3)) << "the status is still updated";
}

TEST_F(MercenaryPagesTest, SetStatusClampsThePrice)
{
    OpenHireOut();
    const struct {
        unsigned in;
        const char* shown;
    } cases[] = {{50, "100"}, {100, "100"}, {999999, "999999"}, {1000000, "999999"}};
    for (const auto& c : cases) {
        m_p1->SetStatus(c.in);
        EXPECT_EQ(TextOf(m_p1, 2008), c.shown) << c.in;
        EXPECT_TRUE(m_p1->GetControl(2010)->IsVisible());
        EXPECT_FALSE(m_p1->GetControl(2018)->IsVisible());
    }
}

TEST_F(MercenaryPagesTest, TypedPriceIsSentOnlyWithinRangeAndDigitsOnly)
{
    const struct {
        const char* typed;
        bool sent;
    } cases[] = {{"99", false}, {"1000000", false}, {"100", true}, {"999999", true}, {"12.5", false}, {"-300", false}};
    for (const auto& c : cases) {
        OpenHireOut();
        TapPage(67, 2010);
        ASSERT_TRUE(m_p1->GetControl(2018)->IsVisible()) << c.typed;
        auto* edit = dynamic_cast<vx::ui::EditBox*>(m_p1->GetControl(2018));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetEditTextByInt(), vx::math::str2int32(vx::language::GetStringByID(10126)));
        edit->Clear();
        TypeText(c.typed);
        ForgetSent();
        TapPage(67, 2019);
        const std::vector<std::string> sent = SentOf(111);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.typed;
        if (c.sent) {
            EXPECT_EQ(sent[0].size(), 10u);
            EXPECT_EQ(LE32(sent[0], 6), static_cast<uint32_t>(std::stoi(c.typed))) << c.typed;
        }
        m_p1->Close();
    }
}

TEST_F(MercenaryPagesTest, RankLineAndLevelGateOfTheSecondSlot)
{
    for (uint32_t rank : {0u, 51u}) {
        OpenHireOut(rank);
        EXPECT_EQ(TextOf(m_p1, 2001), vx::language::GetStringByID(10461)) << rank;
    }
    for (uint32_t rank : {1u, 50u}) {
        OpenHireOut(rank);
        EXPECT_EQ(TextOf(m_p1, 2001), Formatted(10472, static_cast<int>(rank))) << rank;
    }
    m_main->SetLevel(19);
    OpenHireOut();
    EXPECT_EQ(TextOf(m_p1, 3008), "") << "slot 1 below level 20";
    EXPECT_EQ(TextOf(m_p1, 3006), vx::language::GetStringByID(10471));
    m_main->SetLevel(20);
    OpenHireOut();
    EXPECT_EQ(TextOf(m_p1, 3008), vx::language::GetStringByID(10471));
}

TEST_F(MercenaryPagesTest, HistoryScrollsOnlyPastEightRows)
{
    for (size_t rows : {8u, 9u}) {
        OpenHireOut();
        std::vector<CMercenaryPage1::HIRERECORD> records(rows);
        for (size_t i = 0; i < rows; ++i) records[i] = {"Hirer" + std::to_string(i), 100u, 1};
        m_p1->ReadHireRecord(records);
        auto* bar = dynamic_cast<vx::ui::Scrollbar*>(m_p1->GetControl(2021));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->IsVisible(), rows == 9) << rows;
        if (rows == 9) {
            EXPECT_EQ(bar->GetMaxPos(), 1);
        }
        // A long drag upwards: the offset stays within 0..(rows x 50 - 400).
        const RECTF clip = hud::Rect(m_p1, 2020);
        PressAt(Cx(clip), clip.top + 20.0f);
        Tick(16);
        DragTo(Cx(clip), clip.top + 200.0f);
        Tick(16);
        ReleaseAt(Cx(clip), clip.top + 200.0f);
        for (int i = 0; i < 100; ++i) Tick(16);
        EXPECT_LE(m_p1->m_fOffset, rows == 9 ? 50.0f : 0.0f) << rows;
        EXPECT_GE(m_p1->m_fOffset, 0.0f) << rows;
        // The history button leaves the record view.
        TapPage(67, 2017);
        EXPECT_FALSE(m_p1->recordView);
    }
}

// The names of the history's rows (glyph quads in the name colour, no
// outline copies), as drawn inside the list's clip: y from its lower edge.
class NameRows : public vx::ui::DrawProbe {
public:
    explicit NameRows(vx::ui::Dialog* pPage) : m_pPage(pPage) { vx::ui::g_pDrawProbe = this; }
    ~NameRows() override { vx::ui::g_pDrawProbe = nullptr; }
    void DialogBegin(vx::ui::Dialog* p) override { m_bIn = p == m_pPage; }
    void DialogEnd(vx::ui::Dialog*) override { m_bIn = false; }
    void ControlBegin(vx::ui::Control*) override {}
    void ControlEnd(vx::ui::Control*) override {}
    void Button(vx::ui::Control*, const RECTF&, bool, bool) override {}
    bool Glyph(unsigned int code, float, float y, float, float h, uint32_t dwColor, bool bOutline) override
    {
        if (m_bIn && !bOutline && dwColor == 0xFFA60800u && code >= '1' && code <= '9') digits.push_back({code, y, y + h});
        return true;
    }
    void Icon(unsigned int, unsigned int, float, float, float, float, bool) override {}
    void MissingImageSet(unsigned int) override {}
    struct Digit {
        unsigned int code;
        float low, high;
    };
    std::vector<Digit> digits;

private:
    vx::ui::Dialog* m_pPage;
    bool m_bIn = false;
};

TEST_F(MercenaryPagesTest, HistoryShowsItsFirstEightRowsInsideTheList)
{
    OpenHireOut();
    std::vector<CMercenaryPage1::HIRERECORD> records;
    for (uint32_t i = 0; i < 9; ++i) records.push_back({"Hirer" + std::to_string(i + 1), 100u, 1});
    m_p1->ReadHireRecord(records);
    NameRows probe(m_p1);
    Tick(16);
    const float fList = hud::Height(hud::Rect(m_p1, 2020));
    std::vector<unsigned int> inside;
    for (const NameRows::Digit& d : probe.digits) {
        if (d.low >= 0.0f && d.high <= fList) inside.push_back(d.code);
    }
    // Rows 1 to 8 whole within the list from its top; the ninth waits below.
    EXPECT_EQ(inside, (std::vector<unsigned int>{'1', '2', '3', '4', '5', '6', '7', '8'}));
}

TEST_F(MercenaryPagesTest, PortraitTouchLooksUpWhereverItEnds)
{
    OpenHireOut();
    m_p1->DataRead(0, 500, 30, 20, 1, 3600, Offline(7721));
    ForgetSent();
    const RECTF portrait = hud::Rect(m_p1, 4002);
    PressAt(Cx(portrait), Cy(portrait));
    Tick(16);
    DragTo(Cx(portrait) - 200.0f, Cy(portrait) - 100.0f);
    Tick(16);
    ReleaseAt(Cx(portrait) - 200.0f, Cy(portrait) - 100.0f);
    Tick(16);
    const std::vector<std::string> lookUp = SentOf(101);
    ASSERT_EQ(lookUp.size(), 1u);
    EXPECT_EQ(lookUp[0].size(), 58u);
    EXPECT_EQ(LE32(lookUp[0], 10), 7721u);
    EXPECT_EQ(LE32(lookUp[0], 6), 0u);
}

// ---- Hire page ----

TEST_F(MercenaryPagesTest, CoolDownTextAndCost)
{
    m_p2->Open(CMercenaryPage2::OPENPAGETYPE_STAR);
    m_p2->SetLastFightTime(0);
    Tick(16);
    EXPECT_EQ(TextOf(m_p2, 2004), "00:00:00");
    const struct {
        int64_t remaining;
        uint32_t cost;
    } cases[] = {{1, 5}, {300, 5}, {301, 10}, {1800, 30}};
    for (const auto& c : cases) EXPECT_EQ(CMercenaryPage2::CoolDownCost(c.remaining), c.cost) << c.remaining;
    // A passed cool-down opens no box.
    TapPage(68, 2006);
    EXPECT_FALSE(m_pInterface->GetMsgBoxPage()->IsVisible());
}

TEST_F(MercenaryPagesTest, HireListSortedByGoldThenPower)
{
    m_p2->Open(CMercenaryPage2::OPENPAGETYPE_HIRE);
    EXPECT_EQ(SentOf(110).size(), 1u);
    m_p2->ClearMercenary();
    m_p2->AddOneMercenary(8001, "A", 1, 1, 10, 20, 1, 5);
    m_p2->AddOneMercenary(8002, "B", 1, 1, 20, 20, 1, 5);
    m_p2->AddOneMercenary(8003, "C", 1, 1, 30, 20, 0, 500);
    m_p2->AddOneMercenary(m_main->GetID(), "Me", 1, 1, 99, 20, 1, 9);
    m_p2->AddOneMercenary(0, "Nobody", 1, 1, 99, 20, 1, 9);
    m_p2->FreshMercenaryList();
    std::vector<std::pair<int, int>> order;
    for (const auto& e : m_p2->m_list) order.emplace_back(e.goldPrice, e.power);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{5, 20}, {5, 10}, {0, 30}}));
    EXPECT_FALSE(m_p2->m_list.front().occName.empty()) << "occupation 1 has a name";
}

TEST_F(MercenaryPagesTest, StarRowsOrderedByPower)
{
    m_p2->Open(CMercenaryPage2::OPENPAGETYPE_STAR);
    m_p2->ClearMingXingMercenary();
    const int powers[] = {3, 9, 9, 1};
    for (int i = 0; i < 4; ++i) {
        m_p2->AddOneMingXingMercenary(9000u + static_cast<unsigned>(i), ("S" + std::to_string(i)).c_str(), 1, 1,
                                      powers[i], 30, 0, 100);
    }
    m_p2->FreshMingXingMercenary();
    for (int r = 0; r < 4; ++r) {
        const int expected[] = {9, 9, 3, 1};
        EXPECT_EQ(m_p2->m_row[r].star.power, expected[r]) << r;
        EXPECT_EQ(TextOf(m_p2, 4003u + 100u * static_cast<unsigned>(r)), std::to_string(r + 1));
        EXPECT_TRUE(m_p2->GetControl(4009u + 100u * static_cast<unsigned>(r))->IsVisible());
    }
    EXPECT_EQ(m_p2->m_row[0].star.roleId, 9001u) << "equal powers keep their order";
    EXPECT_FALSE(m_p2->GetControl(4409)->IsVisible()) << "the fifth slot is empty";
    // Challenging a row sends its role id.
    ForgetSent();
    TapPage(68, 4009);
    const std::vector<std::string> fight = SentOf(114);
    ASSERT_EQ(fight.size(), 1u);
    EXPECT_EQ(LE32(fight[0], 6), 9001u);
    EXPECT_EQ(m_pManager->GetFightSceneState(), FIGHTSCENESTATE_STAR);
    m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
}

// In every view a tap anywhere on a shown button (its centre and, 3 units in, its
// corners) reaches that button and no other: the rules icon must not lie over a
// row's challenge button.
TEST_F(MercenaryPagesTest, EveryShownButtonTakesTheTapsOnItsOwnArea)
{
    const struct {
        CMercenaryPage2::OPENPAGETYPE type;
        const char* name;
    } views[] = {{CMercenaryPage2::OPENPAGETYPE_RULES, "rules"},
                 {CMercenaryPage2::OPENPAGETYPE_STAR, "star list"},
                 {CMercenaryPage2::OPENPAGETYPE_HIRE, "hire list"}};
    for (const auto& view : views) {
        m_p2->Open(view.type);
        if (view.type == CMercenaryPage2::OPENPAGETYPE_STAR) {
            m_p2->ClearMingXingMercenary();
            for (unsigned i = 0; i < 5; ++i) {
                m_p2->AddOneMingXingMercenary(9000u + i, ("S" + std::to_string(i)).c_str(), 1, 1, 10, 30, 0, 100);
            }
            m_p2->FreshMingXingMercenary();
        }
        Tick(16);
        ForgetSent();
        const std::vector<vx::ui::Control*> controls = m_p2->m_listControl;
        int buttons = 0;
        for (vx::ui::Control* c : controls) {
            if (c->GetType() != vx::ui::CONTROL_BUTTON || !c->IsVisible()) {
                continue;
            }
            ++buttons;
            const RECTF rc = c->m_rect;
            const float points[5][2] = {{Cx(rc), Cy(rc)},
                                        {rc.left + 3, rc.top + 3},
                                        {rc.right - 3, rc.top + 3},
                                        {rc.left + 3, rc.bottom - 3},
                                        {rc.right - 3, rc.bottom - 3}};
            for (const auto& pt : points) {
                PressAt(pt[0], pt[1]);
                Tick(16);
                EXPECT_EQ(m_p2->m_listControl.back()->GetID(), c->GetID())
                    << view.name << ": the tap at " << pt[0] << "," << pt[1] << " on control " << c->GetID();
                ReleaseAt(1.0f, 1.0f);
                Tick(16);
            }
        }
        EXPECT_GE(buttons, view.type == CMercenaryPage2::OPENPAGETYPE_HIRE ? 11 : 3) << view.name;
        EXPECT_TRUE(SentOf(114).empty()) << view.name << ": no tap challenged anyone";
        m_p2->Close();
    }
}

TEST_F(MercenaryPagesTest, ElevenEntriesSwipeInTwoPages)
{
    m_p2->Open(CMercenaryPage2::OPENPAGETYPE_HIRE);
    for (unsigned i = 0; i < 11; ++i) {
        m_p2->AddOneMercenary(8100 + i, "M", 1, 1, static_cast<int>(100 - i), 20, 0, 10);
    }
    m_p2->FreshMercenaryList();
    EXPECT_EQ(m_p2->LastPage(), 1);
    const RECTF clip = hud::Rect(m_p2, 5100);
    const float y = Cy(clip);
    // A slow drag of more than half the width slides on to the next page.
    PressAt(clip.right - 20.0f, y);
    Tick(50);
    DragTo(clip.right - 20.0f - hud::Width(clip) * 0.6f, y);
    Tick(200);
    ReleaseAt(clip.right - 20.0f - hud::Width(clip) * 0.6f, y);
    for (int i = 0; i < 60 && m_p2->dragOffset != 0; ++i) Tick(16);
    EXPECT_EQ(m_p2->listPage, 1);
    EXPECT_EQ(m_p2->dragOffset, 0);
    // A quick swipe left on the last page keeps it.
    PressAt(clip.right - 20.0f, y);
    DragTo(clip.right - 100.0f, y);
    ReleaseAt(clip.right - 100.0f, y);
    for (int i = 0; i < 60 && m_p2->dragOffset != 0; ++i) Tick(16);
    EXPECT_EQ(m_p2->listPage, 1);
}

TEST_F(MercenaryPagesTest, StarPlayerHasOneOwner)
{
    m_p2->SetTiaoZhanMingXingPlayer(Offline(9100));
    EXPECT_TRUE(m_p2->challengePending);
    // A second replaces (and frees) the first; null frees the held one.
    m_p2->SetTiaoZhanMingXingPlayer(Offline(9101));
    EXPECT_EQ(m_p2->GetChallengedPlayer()->GetID(), 9101u);
    m_p2->SetTiaoZhanMingXingPlayer(nullptr);
    EXPECT_EQ(m_p2->GetChallengedPlayer(), nullptr);
    EXPECT_FALSE(m_p2->challengePending);
}

// ---- Mercenary list page ----

TEST_F(MercenaryPagesTest, ListPageNeedsASceneAndAMainPlayer)
{
    // Without a main player (deleted with the setter), then without a scene either.
    m_pManager->SetMainPlayer(nullptr);
    m_main = nullptr;
    m_list->Open();
    EXPECT_FALSE(m_list->IsVisible());
    EXPECT_FALSE(m_scene->IsSleep());
    m_pManager->SetCurrentScene(nullptr);
    m_scene = nullptr;
    m_list->Open();
    EXPECT_FALSE(m_list->IsVisible());
}

TEST_F(MercenaryPagesTest, ListPageKeepsFiveByPowerAndSleepsTheSceneUntilClosed)
{
    m_list->Open();
    ASSERT_TRUE(m_list->IsVisible());
    EXPECT_TRUE(m_scene->IsSleep());
    const int powers[] = {5, 9, 7, 1, 2, 8};
    for (int i = 0; i < 6; ++i) m_list->AddOneMercenary(0, 0, Offline(7630u + static_cast<unsigned>(i), powers[i]));
    m_list->ShowList();
    std::vector<int> shown;
    for (const auto& r : m_list->m_record) shown.push_back(r.player ? r.player->GetFightPowerValue() : -1);
    EXPECT_EQ(shown, (std::vector<int>{9, 7, 5, 2, 1})) << "the sixth (power 8) was deleted";
    // Long past 1,000,000 ms the scene still sleeps while the page is open.
    Tick(1100000);
    Tick(16);
    EXPECT_TRUE(m_scene->IsSleep());
    m_list->TrueClose();
    Tick(16);
    EXPECT_FALSE(m_scene->IsSleep()) << "woken at the next update";
}

TEST_F(MercenaryPagesTest, SlideTakesOneSecondThenStandsAndHires)
{
    m_list->Open();
    m_list->AddOneMercenary(7, 300, Offline(7640, 5));
    m_list->AddOneMercenary(0, 0, Offline(7641, 9));
    m_list->AddOneMercenary(0, 0, Offline(7642, 7));
    m_list->ShowList();
    EXPECT_EQ(m_list->m_record[0].player->GetID(), 7641u) << "power 9 first, with the badge";
    Tick(16);
    EXPECT_STREQ(m_list->m_record[0].action, "r001");
    EXPECT_TRUE(m_list->m_record[0].sliding);
    for (int i = 0; i < 62; ++i) Tick(16);
    Tick(16);
    Tick(16);
    for (const auto& r : m_list->m_record) {
        if (!r.player) continue;
        EXPECT_STREQ(r.action, "s000");
        EXPECT_FALSE(r.sliding);
        EXPECT_FALSE(r.turning);
    }
    // The power-5 entry (third) carries both prices.
    ForgetSent();
    TapPage(64, 3004 + 2000);
    const std::vector<std::string> hire = SentOf(97);
    ASSERT_EQ(hire.size(), 1u);
    EXPECT_EQ(hire[0].size(), 18u);
    EXPECT_EQ(LE32(hire[0], 6), 7640u);
    EXPECT_EQ(LE32(hire[0], 10), 300u) << "money";
    EXPECT_EQ(LE32(hire[0], 14), 7u) << "gold";
    EXPECT_FALSE(m_list->IsVisible());
    Tick(16);
    EXPECT_FALSE(m_scene->IsSleep());
}

// ---- Role-creation look-ups ----

TEST_F(MercenaryPagesTest, ModelInfoAndOccupationNames)
{
    CNewCreateRolePage* role = m_pInterface->GetNewCreateRolePage();
    CNewCreateRolePage::tagNewRoleInfo info;
    info.nModelID = -1;
    role->GetModelInfo(1, info);
    EXPECT_GE(info.nModelID, 0);
    EXPECT_EQ(role->GetRoleOccName(info, 1), vx::language::GetStringByID(40171));
    EXPECT_EQ(role->GetRoleOccName(info, 99), role->GetRoleOccName(info, info.nOccLevel)) << "default entry";
    CNewCreateRolePage::tagNewRoleInfo none;
    none.nModelID = -1;
    role->GetModelInfo(77, none);
    EXPECT_LT(none.nModelID, 0);
    EXPECT_EQ(role->GetRoleOccName(none, 1), "");
}

}  // namespace
