// The elves main page, its extraction and cruise, the bonus popup and the
// extraction result page: elves data fed through the game manager's dispatch
// as bytes built here, the shipped elf tables, taps through SDL, the view and
// the UI manager on the pinned clock (TZ pinned to UTC), and the requests read
// back from the loopback connection.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "FingerTouch.h"
#include "PageTap.h"
#include "FileFolders.h"
#include "SceneMsgSupport.h"
#include "TempDir.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/growth/ElvesAnimationPage.h"
#include "interface/growth/ElvesAttributePage.h"
#include "interface/growth/ElvesDetailsPage.h"
#include "interface/growth/ElvesDraw.h"
#include "interface/growth/ElvesMianPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/SeekGoodsLockPage2.h"
#include "scene/Player.h"
#include "VeilPaths.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

using Elf = CElvesMianPage::ELVESDATA;

// One server elf record (52 bytes).
struct Rec {
    // The order of these fields is the order of the brace lists in the tests: id, quality, star,
    // state, level, cruise, cruise end, star experience, star total. It differs from the order in
    // the message, so moving a field changes the meaning of every list.
    uint32_t id = 31;
    uint32_t quality = 4;
    uint32_t star = 1;
    uint32_t state = 0;
    uint32_t level = 1;
    uint32_t cruise = 0;
    uint32_t cruiseEnd = 0;
    uint32_t starExp = 0;
    uint32_t starAll = 0;
    std::string bytes() const
    {
        // Places the fields at their message offsets. The type at 4 is 500 + id, so elf 31 is type
        // 531. Offsets 12, 16 and 44 are not set by the record.
        MsgBytes m(0, 52);
        m.u32(0, id).u32(4, 500 + id).u32(8, level).u32(20, star).u32(24, starExp).u32(28, starAll);
        m.u32(32, state).u32(36, quality).u32(40, cruise).u32(48, cruiseEnd);
        return m.b;
    }
};

std::string ElvesMsg(const std::vector<Rec>& elves)
{
    // An 18-byte head with the count at offset 14, followed by the records end to end; three elves
    // make 18 + 3 x 52 = 174 bytes. The count is taken from the list so that it agrees with the
    // records.
    MsgBytes m = MsgBytes::Ext(259, 18);
    m.u32(14, static_cast<uint32_t>(elves.size()));
    for (const Rec& r : elves) m.b += r.bytes();
    return m.b;
}

// Seconds of a UTC calendar time.
int64_t Utc(int y, int mo, int d, int h, int mi, int s)
{
    // Years count from 1900 and months from 0. timegm reads the fields as UTC whatever the time
    // zone is, so the expected seconds do not depend on the TZ setting.
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return static_cast<int64_t>(timegm(&t));
}

// Fixture for the main page and the result page. Data enters as message bytes through Feed, as it
// would from the server, and what the pages send is read back from the connection. Opening the
// main page takes two steps, a request and its answer, which OpenWith joins.
class ElvesPagesTest : public CombatTest {
protected:
    void SetUp() override
    {
        // The old value is copied into a string at once, as the pointer from getenv may no longer
        // hold after setenv. Whether it existed is kept apart, because an unset TZ and an empty
        // one mean different things.
        const char* tz = getenv("TZ");
        m_bHadTZ = tz != nullptr;
        m_strTZ = tz ? tz : "";
        setenv("TZ", "UTC", 1);
        // setenv alone does not have to reach the C library's time functions; tzset makes them
        // read the new zone. Both run before the base SetUp so that everything it starts sees UTC.
        tzset();
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        m_pManager->m_eGameState = E_MAINLOOP;
        // A popup left by an earlier test could hold the touches, so it is ended before the pages
        // are used.
        vx::ui::Manager::GetInstance()->EndPopup();
        m_page = m_pInterface->GetElvesMianPage();
        m_anim = m_pInterface->GetElvesAnimationPage();
        m_pInterface->HideAll();
        // Slots, the special draw and the first-of-day flags change what the pages show and
        // charge, so every test starts with them at 0 and raises those it needs.
        for (const char* v : {"SPRITE_SLOT_1", "SPRITE_SLOT_2", "SPRITE_SLOT_3", "SPECIAL_EXTRACT",
                              "SPRITE_LOTTO_DAY_FIRST", "SPRITE_LOTTO_SP_DAY_FIRST", "SPRITE_ALL_POWER"}) {
            m_main->SaveVarInt(v, 0);
        }
        // Noon keeps the tests twelve hours away from the midnight reset unless they set another
        // time.
        ServerTime(Utc(2023, 11, 14, 12, 0, 0));
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        // Comes last so that nothing sent during the preparation is counted as a request of the
        // test.
        ForgetSent();
    }
    void TearDown() override
    {
        m_pInterface->HideAll();
        CombatTest::TearDown();
        // Puts back the old zone, or removes the variable if there was none, and the tzset after
        // it makes the change take effect for later tests.
        m_bHadTZ ? setenv("TZ", m_strTZ.c_str(), 1) : unsetenv("TZ");
        tzset();
    }

    void Feed(const std::string& cmd)
    {
        // The dispatch takes a pointer it may write through, so it gets a copy and the caller's
        // bytes stay as they were.
        std::string copy = cmd;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&copy[0]), static_cast<int>(copy.size()));
    }
    // Message 117 is 10 bytes with the seconds at offset 6. Tests that depend on dates call it
    // again to move the server's clock.
    void ServerTime(int64_t t) { Feed(MsgBytes(117, 10).u32(6, static_cast<uint32_t>(t)).b); }
    // Opens the page and answers its request with the elves.
    void OpenWith(const std::vector<Rec>& elves, int page = 1)
    {
        // Open sends the request and leaves the page hidden; the answer shows it. The page must be
        // hidden beforehand, so tests with several cases call HideAll first.
        m_page->Open(page);
        Feed(ElvesMsg(elves));
        Tick(16);
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(m_page->IsVisible());
    }
    std::vector<uint32_t> Listed() const { return m_page->GetSortedList(); }
    RECTF Rect(vx::ui::Dialog* p, unsigned id) { return hud::Rect(p, id); }
    void Tap(vx::ui::Dialog* p, unsigned id)
    {
        const RECTF rc = Rect(p, id);
        const float x = (rc.left + rc.right) / 2.0f;
        const float y = (rc.top + rc.bottom) / 2.0f;
        // Press and release each get a frame of their own, so the page sees the finger go down
        // before it sees it lift.
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    // Reading also empties the queue, so a second call returns just the toasts shown since the
    // first.
    std::vector<std::string> Toasts()
    {
        std::vector<std::string> lines;
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) lines.push_back(p.strText);
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        return lines;
    }

    CElvesMianPage* m_page = nullptr;
    CElvesAnimationPage* m_anim = nullptr;
    bool m_bHadTZ = false;
    std::string m_strTZ;
};

// ---- Opening and the list ----

TEST_F(ElvesPagesTest, OpeningAsksAndShowsOnTheAnswer)
{
    m_page->Open(1);
    // The first open did not show the page, so the second is again an open of a hidden page and
    // sends a second request.
    m_page->Open(1);
    const std::vector<std::string> asked = SentOf(247, 259);
    ASSERT_EQ(asked.size(), 2u) << "each open while hidden asks";
    EXPECT_EQ(asked[0].size(), 18u);
    // After the 10-byte head the request carries nothing but zeros.
    EXPECT_EQ(asked[0].substr(10), std::string(8, '\0'));
    EXPECT_FALSE(m_page->IsVisible());
    // This flag marks the time between asking and the answer; it drops once the data shows the
    // page.
    EXPECT_TRUE(m_page->IsClickPage());
    ForgetSent();
    Feed(ElvesMsg({Rec{}}));
    EXPECT_TRUE(m_page->IsVisible());
    EXPECT_FALSE(m_page->IsClickPage());
    m_page->Open(1);
    EXPECT_TRUE(SentOf(247, 259).empty()) << "open while visible does nothing";
}

TEST_F(ElvesPagesTest, ListKeepsListedQualitiesAndStars)
{
    struct Case {
        const char* name;
        std::vector<Rec> elves;
        std::vector<uint32_t> listed;
    };
    // In the last case 35 leads although its quality is 1, because it is deployed. Then 36 follows
    // with quality 4, and 33 comes before 34 by id although 34 has the higher star; 31 has the
    // lowest quality.
    const std::vector<Case> cases = {
        {"qualities 0 and 5 are held, not listed", {{31, 0, 1}, {33, 5, 1}}, {}},
        {"beside another quality 2, star 0 is left out", {{34, 2, 0}, {35, 2, 3}}, {35}},
        {"a lone quality 2 at star 0 is listed", {{34, 2, 0}}, {34}},
        {"deployed first, then quality, then id",
         {{31, 1, 1, 0}, {33, 3, 1, 0}, {34, 3, 2, 0}, {35, 1, 1, 1}, {36, 4, 1, 0}},
         {35, 36, 33, 34, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pInterface->HideAll();
        OpenWith(c.elves);
        // The map holds every elf of the message, listed or not. Its size equals that of the new
        // message, so elves of the case before are gone.
        EXPECT_EQ(m_page->GetElvesMap().size(), c.elves.size());
        EXPECT_EQ(Listed(), c.listed);
    }
}

TEST_F(ElvesPagesTest, EightElvesMakeThreePagesAndTheArrowsClamp)
{
    std::vector<Rec> elves;
    // Ids 33 to 40 run through the qualities 1 to 4 twice, so none is filtered out. At three cells
    // a page, eight elves need three pages.
    for (uint32_t id = 33; id < 41; ++id) elves.push_back({id, 1 + id % 4, 1});
    OpenWith(elves);
    EXPECT_EQ(m_page->m_nPageCount, 3);
    Tap(m_page, 1014);
    EXPECT_EQ(m_page->m_nCurPage, 1) << "previous on page 1";
    // From page 1 two taps reach page 3 and the third must have no effect.
    for (int i = 0; i < 3; ++i) Tap(m_page, 1015);
    EXPECT_EQ(m_page->m_nCurPage, 3) << "next on page 3";
    Tap(m_page, 1014);
    EXPECT_EQ(m_page->m_nCurPage, 2);
}

TEST_F(ElvesPagesTest, DeployedSlotsFollowTheUnlockedCount)
{
    struct Case {
        int unlocked;
        int deployed;
        int models;
    };
    // The number of models is the smaller of deployed and unlocked, with at least one slot
    // counted: 4 deployed in 3 slots show 3, and 1 deployed with none unlocked still shows 1.
    const Case cases[] = {{3, 4, 3}, {0, 1, 1}, {1, 2, 1}, {2, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unlocked) + " unlocked, " + std::to_string(c.deployed) + " deployed");
        m_pInterface->HideAll();
        // The comparison stores 1 or 0, so slots opened by the case before are closed again.
        for (int n = 1; n <= 3; ++n) m_main->SaveVarInt(("SPRITE_SLOT_" + std::to_string(n)).c_str(), n <= c.unlocked);
        std::vector<Rec> elves;
        for (int i = 0; i < 5; ++i) elves.push_back({33u + i, 2, 1, i < c.deployed ? 1u : 0u});
        OpenWith(elves);
        EXPECT_EQ(m_page->m_nUnlocked, c.unlocked);
        int models = 0;
        for (const auto& d : m_page->m_deployed) models += d.pModel != nullptr;
        EXPECT_EQ(models, c.models);
    }
}

TEST_F(ElvesPagesTest, TotalsAddDeployedAndHalfTheResting)
{
    // The empty answer clears the map, which leaves the two elves added below as the only ones in
    // the totals.
    OpenWith({});
    Elf on;
    on.nHP = 101;
    on.bFlag = true;
    on.fBaoJiAdd = 3.0f;
    Elf rest;
    rest.nHP = 101;
    rest.fBaoJiAdd = 3.0f;
    // The records go straight into the map, past the message, so their attributes stay as written
    // here and are not worked out from the tables.
    m_page->SetElvesData(1, on);
    m_page->SetElvesData(2, rest);
    Tap(m_page, 1016);
    ASSERT_TRUE(m_page->m_bAttributeView);
    // Entry 1 adds the deployed, entry 2 the resting at half, entry 0 both. Half of 101 is cut to
    // 50, so the total is 151, while the fraction of 3.0 survives as 1.5 because that attribute is
    // a float.
    EXPECT_EQ(m_page->m_attributes[1].HP, 101u);
    EXPECT_EQ(m_page->m_attributes[2].HP, 50u);
    EXPECT_EQ(m_page->m_attributes[0].HP, 151u);
    EXPECT_FLOAT_EQ(m_page->m_attributes[2].baojiadd, 1.5f);
    EXPECT_EQ(m_page->m_attributes[0].MP, 0u);
    CElvesDetailsPage* details = m_pInterface->GetElvesDetailsPage();
    EXPECT_TRUE(details->IsVisible());
    EXPECT_EQ(details->m_records[0].HP, 151u);
    EXPECT_EQ(details->m_records[2].HP, 50u);
    // Opening again while shown copies nothing.
    CElvesMianPage::SPIRITATTRIBUTE other[3];
    // The call returns 1 even though it changes nothing, so the result does not tell whether the
    // records were taken over.
    EXPECT_EQ(details->Open(other, 3), 1);
    EXPECT_EQ(details->m_records[0].HP, 151u);
    // A count above three is cut to three.
    details->Close();
    CElvesMianPage::SPIRITATTRIBUTE many[3];
    many[2].HP = 7;
    // The array has three entries; without the cut a count of 9 would read past its end.
    EXPECT_EQ(details->Open(many, 9), 1);
    EXPECT_EQ(details->m_records[2].HP, 7u);
}

TEST_F(ElvesPagesTest, ResentDataKeepsTheModelAndRefreshesTheList)
{
    OpenWith({{33, 2, 1, 0, 1}});
    const Elf* first = m_page->GetElvesData(33);
    ASSERT_NE(first, nullptr);
    // The model's address is noted by itself, and the record is looked up again after the next
    // message, because the message may replace the record.
    CEffect* model = first->pModel;
    ASSERT_NE(model, nullptr);
    Feed(ElvesMsg({{33, 2, 1, 0, 7}, {34, 3, 1}}));
    EXPECT_EQ(m_page->GetElvesData(33)->pModel, model);
    ASSERT_NE(m_page->ListEntry(0), nullptr);
    // The listed elf shows level 7 at once without a sort, while elf 34 is in the map but not yet
    // in the list.
    EXPECT_EQ(m_page->ListEntry(0)->dwLevel, 7u);
    EXPECT_EQ(Listed(), std::vector<uint32_t>{33}) << "a new elf joins at the next sort";
    // Sorting rebuilds the list from the map: 34 has quality 3 and goes before 33 with quality 2.
    m_page->SpiritSort();
    EXPECT_EQ(Listed(), (std::vector<uint32_t>{34, 33}));
}

// ---- Extraction and cruise ----

TEST_F(ElvesPagesTest, PriceFollowsTheDatedRowAndTheFirstOfTheDay)
{
    struct Case {
        const char* name;
        int64_t when;
        int first;
        float factor;
        int kind;
        int price;
    };
    // The row charges 199 and ends with the last second of 20 March; one second later no price
    // applies. The factor cuts to a whole number: 199 x 0.8 = 159.2 becomes 159. Free draws report
    // kind 2 and price 0.
    const Case cases[] = {
        {"in the row: first of the day free", Utc(2015, 3, 15, 12, 0, 0), 0, 0.8f, 2, 0},
        {"in the row: later ones cost", Utc(2015, 3, 15, 12, 0, 0), 1, 1.0f, 0, 199},
        {"the factor applies to the price", Utc(2015, 3, 15, 12, 0, 0), 1, 0.8f, 0, 159},
        {"the row's last second", Utc(2015, 3, 20, 23, 59, 59), 1, 1.0f, 0, 199},
        {"after the row: free", Utc(2015, 3, 21, 0, 0, 0), 1, 1.0f, 2, 0},
    };
    OpenWith({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerTime(c.when);
        m_main->SaveVarInt("SPRITE_LOTTO_DAY_FIRST", c.first);
        m_page->SetSpiritLuckyDrawIconId(true, 0, 29, c.factor);
        // The rows are chosen by date, so this has to follow the new server time, or the price of
        // the case before would still stand.
        m_page->RescanPriceRows();
        // Starting at -1, a value no case expects, shows that both outputs were written.
        int kind = -1;
        int price = -1;
        ASSERT_EQ(m_page->GetElvesExtractingInformation(kind, price), 1);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(price, c.price);
    }
}

TEST_F(ElvesPagesTest, ExtractionChecksTheCurrencyAndSends74Bytes)
{
    OpenWith({});
    // A date inside the priced row, with the free draw of the day already used, so the price is
    // 199 and the cases below stand on either side of it.
    ServerTime(Utc(2015, 3, 15, 12, 0, 0));
    m_main->SaveVarInt("SPRITE_LOTTO_DAY_FIRST", 1);
    m_page->RescanPriceRows();
    struct Case {
        uint32_t money;
        bool sent;
    };
    for (const Case& c : {Case{199, true}, Case{198, false}}) {
        SCOPED_TRACE(c.money);
        ForgetSent();
        m_main->SetMoney(c.money, false);
        EXPECT_EQ(m_page->SpiritExtracting(), c.sent ? 1 : 0);
        const std::vector<std::string> sent = SentOf(247, 263);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            // After the head come kind 1 at offset 10, forty zero bytes from 14 to 53, and
            // 0xFFFFFFFF at 54. The draw button of the attribute page sends a request of the same
            // size and kind.
            ASSERT_EQ(sent[0].size(), 74u);
            EXPECT_EQ(LE32(sent[0], 10), 1u);
            EXPECT_EQ(LE32(sent[0], 54), 0xFFFFFFFFu);
            EXPECT_EQ(sent[0].substr(14, 40), std::string(40, '\0'));
            EXPECT_TRUE(Toasts().empty());
        } else {
            // The toast is the language text with a colour code in front, so the comparison
            // includes both.
            EXPECT_EQ(Toasts(), std::vector<std::string>{"#00ccff" + std::string(hud::Text(10293))});
        }
    }
    // The special draw costs gold: short of it the buy-gold box opens and nothing is sent.
    ForgetSent();
    // With its first draw of the day used up the special draw has to be paid, and 298 gold does
    // not cover it.
    m_main->SaveVarInt("SPRITE_LOTTO_SP_DAY_FIRST", 1);
    m_main->SetGold(298, false);
    EXPECT_EQ(m_page->SpiritSpecialExtracting(), 0);
    EXPECT_TRUE(SentOf(247, 263).empty());
    EXPECT_TRUE(m_pInterface->GetMsgBoxPage()->IsVisible());
}

TEST_F(ElvesPagesTest, CruiseAreaSendsOrOpensTheAttributePage)
{
    // The same moment SetUp gave the server clock, so the end times below are 5 seconds past and
    // 60 seconds ahead.
    const uint32_t now = static_cast<uint32_t>(Utc(2023, 11, 14, 12, 0, 0));
    struct Case {
        const char* name;
        uint32_t end;
        bool sent;
    };
    const Case cases[] = {{"finished cruise: 261", now - 5, true}, {"running cruise: the attribute page", now + 60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pInterface->HideAll();
        // The elf is deployed, level 4, on cruise 1. The two cases differ in the end time alone,
        // and one tap on the same control leads either to the request or to the page.
        OpenWith({{31, 4, 1, 1, 4, 1, c.end}});
        ForgetSent();
        Tap(m_page, 4036);
        const std::vector<std::string> sent = SentOf(247, 261);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            // The head is followed by id 31, type 531 and eight zero bytes: 10 + 4 + 4 + 8 = 26.
            ASSERT_EQ(sent[0].size(), 26u);
            EXPECT_EQ(LE32(sent[0], 10), 31u);
            EXPECT_EQ(LE32(sent[0], 14), 531u);
            EXPECT_EQ(sent[0].substr(18), std::string(8, '\0'));
        }
        EXPECT_EQ(m_pInterface->GetElvesAttributePage()->IsVisible(), !c.sent);
    }
}

TEST_F(ElvesPagesTest, DailyResetMovesToTheFollowingMidnight)
{
    ServerTime(Utc(2023, 11, 14, 23, 59, 50));
    const uint32_t before = vx::time::GetCurTime();
    m_page->Open(1);
    // Set by Open itself, before the answer arrives. It is in local milliseconds, so ten seconds
    // to midnight appear as about 10000 above the current time.
    const uint32_t first = m_page->m_dwNextReset;
    EXPECT_NEAR(static_cast<double>(first - before), 10000.0, 1000.0) << "ten seconds to the server's midnight";
    // The page has to be shown before its frames run. Twelve ticks of one second then carry the
    // clock past the reset, which moves on by 24 hours, 86400000 milliseconds.
    Feed(ElvesMsg({}));
    for (int i = 0; i < 12; ++i) Tick(1000);
    EXPECT_NEAR(static_cast<double>(m_page->m_dwNextReset - first), 86400000.0, 2000.0) << "then the following one";
}

// ---- Drawing rules ----

TEST_F(ElvesPagesTest, BarsLinesLocksAndDigits)
{
    Elf top;
    top.nGrade = 1;
    top.dwLevel = 10;
    int64_t num = 0;
    int64_t den = 0;
    float ratio = 0.0f;
    // At the highest level there is no next step, so the bar shows the full need on both sides and
    // a ratio of 1.
    CElvesMianPage::ExpBar(top, &num, &den, &ratio);
    EXPECT_EQ(num, 1000);
    EXPECT_EQ(den, 1000) << "max level: need / need";
    EXPECT_FLOAT_EQ(ratio, 1.0f);
    Elf mid;
    mid.nGrade = 1;
    mid.dwLevel = 2;
    // Level 2 begins at 100, so a total of 200 leaves 100 inside the level, against a need of 200:
    // half a bar.
    mid.dwValue16 = 200;
    CElvesMianPage::ExpBar(mid, &num, &den, &ratio);
    EXPECT_EQ(num, 100);
    EXPECT_EQ(den, 200);
    EXPECT_FLOAT_EQ(ratio, 0.5f);

    Elf rest;
    rest.nHP = 101;
    int value = 0;
    // A resting elf shows half its value, 101 cut to 50. An elf whose attributes are all zero has
    // nothing to show and gives false.
    ASSERT_TRUE(CElvesMianPage::MainAttribute(rest, &value));
    EXPECT_EQ(value, 50);
    EXPECT_FALSE(CElvesMianPage::MainAttribute(Elf(), &value));

    struct Lock {
        int unlocked;
        unsigned icon;
        int slot;
    };
    // Three unlocked slots need no lock, so the icon is 0. With none unlocked the icon is 62, the
    // same as with two, but the slot stays 0.
    for (const Lock& l : {Lock{3, 0, 3}, Lock{1, 61, 1}, Lock{2, 62, 2}, Lock{0, 62, 0}}) {
        int slot = -1;
        EXPECT_EQ(CElvesMianPage::LockIcon(l.unlocked, &slot), l.icon) << l.unlocked;
        EXPECT_EQ(slot, l.slot);
    }
    // Digits come highest first, so 1250 gives 1, 2, 5, 0. Zero still gives one digit, and a
    // negative number is shown as 0.
    int digits[24];
    ASSERT_EQ(elves::Digits(0, digits, 24), 1);
    EXPECT_EQ(digits[0], 0);
    ASSERT_EQ(elves::Digits(-5, digits, 24), 1);
    EXPECT_EQ(digits[0], 0);
    ASSERT_EQ(elves::Digits(1250, digits, 24), 4);
    EXPECT_EQ(digits[0], 1);
    EXPECT_EQ(digits[3], 0);
}

TEST_F(ElvesPagesTest, OneElfAndTheBonusTableDraw)
{
    // One owned elf (the other two cells grey), the special extraction, then the bonus table.
    m_main->SaveVarInt("SPECIAL_EXTRACT", 1);
    // No pixel is compared; the frames run the drawing of a lone elf and of the table, and the
    // flag at the end confirms that the tap changed the view.
    OpenWith({{31, 4, 1, 1, 4, 1, 0}});
    for (int i = 0; i < 3; ++i) Tick(16);
    Tap(m_page, 1016);
    Tick(16);
    EXPECT_TRUE(m_page->m_bAttributeView);
}

TEST_F(ElvesPagesTest, PicturePathsStayUnderTheResourceRoots)
{
    TempDir root("elfpictures");
    // Row 4 climbs out after first going down a folder, so looking at the start of the path is not
    // enough. Row 5 has a folder name that begins with two dots but is not a parent step, and must
    // pass.
    ASSERT_TRUE(root.write("data/sprite_new.csv", "elf attributes\nID,IMAGE_PATH\n1,interfacetexture/bj_5.png\n"
                                                  "2,../outside.png\n3,/etc/passwd\n4,a/../../b.png\n"
                                                  "5,a/..b/c.png\n6,C:/x.png\n"));
    UseFileFolders(root.folder(), m_writable.folder());
    ReadAllData();
    const char* picked[7];
    // Id 7 has no row and must give null like the refused paths.
    for (uint32_t id = 1; id <= 7; ++id) picked[id - 1] = elves::ElfPicturePath(id);
    // The accepted paths are copied while the test table is loaded, as the pointers lead into data
    // that the next ReadAllData replaces. Those of refused rows are later compared with null and
    // not read.
    const std::string first = picked[0] ? picked[0] : "";
    const std::string fifth = picked[4] ? picked[4] : "";
    // The shipped tables are loaded again before the checks, so the tests that follow do not run
    // on the temporary ones.
    UseFileFolders(VEIL_SOURCE_DIR + "/assets/", m_writable.folder());
    ReadAllData();
    EXPECT_EQ(first, "interfacetexture/bj_5.png");
    EXPECT_EQ(picked[1], nullptr);
    EXPECT_EQ(picked[2], nullptr);
    EXPECT_EQ(picked[3], nullptr);
    EXPECT_EQ(fifth, "a/..b/c.png") << "a name that only starts with dots";
    EXPECT_EQ(picked[5], nullptr);
    EXPECT_EQ(picked[6], nullptr) << "no row";
}

// ---- Result page ----

TEST_F(ElvesPagesTest, ResultKindsShowTheirButtons)
{
    struct Case {
        int kind;
        int special;
        bool show2000;
        bool show2002;
        bool show2003;
    };
    // Control 2003 needs both kind 1 and the special draw; 3008 takes its place otherwise. Kinds 2
    // and 3 show 2002 instead of 2000, and 2001 is there in all four cases.
    const Case cases[] = {{1, 0, true, false, false}, {1, 1, true, false, true}, {2, 0, false, true, false},
                          {3, 0, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.special ? " special" : ""));
        m_pInterface->HideAll();
        // Set before Open, so the page already finds it when it chooses its buttons.
        m_main->SaveVarInt("SPECIAL_EXTRACT", c.special);
        Elf drawn;
        drawn.dwID = 33;
        m_anim->Open(drawn, c.kind, 100);
        Tick(16);
        ASSERT_TRUE(m_anim->IsVisible());
        EXPECT_EQ(m_anim->GetControl(2000)->IsVisible(), c.show2000);
        EXPECT_EQ(m_anim->GetControl(2002)->IsVisible(), c.show2002);
        EXPECT_EQ(m_anim->GetControl(2003)->IsVisible(), c.show2003);
        EXPECT_EQ(m_anim->GetControl(3008)->IsVisible(), !c.show2003);
        EXPECT_TRUE(m_anim->GetControl(2001)->IsVisible());
    }
}

TEST_F(ElvesPagesTest, DuplicateCountsUpAndCrossesAStar)
{
    struct Case {
        int amount;
        int step;
    };
    // An amount of 100 goes down by 4 a step and so takes 25 steps. For 24 the step is 1, the
    // least that still moves the count.
    for (const Case& c : {Case{100, 4}, Case{24, 1}}) {
        SCOPED_TRACE(c.amount);
        m_pInterface->HideAll();
        OpenWith({{31, 1, 0, 1, 4}});
        Elf drawn = *m_page->GetElvesData(31);
        // The given record says star 1 and a total of 1000, but the count starts from the elf the
        // main page holds, at star 0 and total 0. That is why the total is 8 after two steps of 4.
        drawn.dwStar = 1;
        drawn.dwValue24 = 0;
        drawn.dwValue28 = 1000;
        m_anim->Open(drawn, 2, c.amount);
        EXPECT_FALSE(m_page->IsVisible()) << "the result closes the main page";
        Tick(1);
        EXPECT_EQ(m_anim->m_nRemaining, c.amount - c.step) << "the first step at once";
        // 10 and then 15 milliseconds add up to one interval of 25, so the second step falls in
        // the later frame.
        Tick(10);
        EXPECT_EQ(m_anim->m_nRemaining, c.amount - c.step) << "then one per 25 ms";
        Tick(15);
        EXPECT_EQ(m_anim->m_nRemaining, c.amount - 2 * c.step);
        EXPECT_EQ(m_anim->m_data.dwValue28, static_cast<uint32_t>(2 * c.step));
    }
    // Quality 1 reaches star 1 at 20: the fifth step of 4 crosses it.
    m_pInterface->HideAll();
    OpenWith({{31, 1, 0, 1, 4}});
    Elf drawn = *m_page->GetElvesData(31);
    drawn.dwStar = 2;
    drawn.dwValue28 = 1000;
    m_anim->Open(drawn, 2, 100);
    // The first frame takes a step at once and the next four take one each: 5 x 4 = 20, exactly
    // the start of star 1.
    for (int i = 0; i < 5; ++i) Tick(25);
    EXPECT_EQ(m_anim->m_data.dwStar, 1u);
    EXPECT_TRUE(m_anim->m_bStarText);
    EXPECT_TRUE(m_anim->m_bParticles[0]);
    EXPECT_TRUE(m_anim->m_bParticles[1]);
    EXPECT_EQ(m_anim->m_data.dwValue24, 0u) << "the bar restarts at the star";
}

TEST_F(ElvesPagesTest, BackThenDataClosesTheResultWithoutARequest)
{
    OpenWith({{31, 4, 1}});
    Elf drawn = *m_page->GetElvesData(31);
    m_anim->Open(drawn, 3, 100);
    // The opening effect holds the touches for its two seconds.
    for (int i = 0; i < 70; ++i) Tick(33);
    ASSERT_TRUE(m_anim->IsVisible());
    ForgetSent();
    // The tap notes what to do next, 3 for going back, and asks for the elves. The result page
    // stays open until the answer comes.
    Tap(m_anim, 2002);
    EXPECT_EQ(m_anim->GetSubsequentState(), 3);
    EXPECT_EQ(SentOf(247, 259).size(), 1u) << "the main page asks for the elves";
    ForgetSent();
    Feed(ElvesMsg({{31, 4, 1}}));
    Tick(16);
    EXPECT_FALSE(m_anim->IsVisible());
    EXPECT_TRUE(m_page->IsVisible());
    // Going back to -1 matters: a state left behind would make the next elves message act on it
    // again.
    EXPECT_EQ(m_anim->GetSubsequentState(), -1);
    EXPECT_TRUE(SentOf(247, 263).empty());
    EXPECT_TRUE(SentOf(247, 259).empty());
}

TEST_F(ElvesPagesTest, CompensationIconOpensItsLookUp)
{
    OpenWith({{31, 4, 5}});
    m_anim->Open(*m_page->GetElvesData(31), 3, 0);
    for (int i = 0; i < 70; ++i) Tick(33);
    EXPECT_EQ(m_anim->m_goods.strKey, "shengmingjinghua");
    EXPECT_EQ(m_anim->m_nRemaining, 0) << "an amount of 0 shows the digit 0";
    // The icon passes its goods key on to the look-up page, which must show the same name.
    Tap(m_anim, 5001);
    CSeekGoodsLockPage2* lookUp = m_pInterface->GetSeekGoodsLockPage2();
    EXPECT_TRUE(lookUp->IsVisible());
    EXPECT_EQ(lookUp->m_strGoodsName, "shengmingjinghua");
}

TEST_F(ElvesPagesTest, DrawAgainRunsTheExtractionOnTheData)
{
    OpenWith({{31, 4, 1}});
    Elf drawn = *m_page->GetElvesData(31);
    m_anim->Open(drawn, 2, 50);
    for (int i = 0; i < 70; ++i) Tick(33);
    ForgetSent();
    Tap(m_anim, 2001);
    // State 1 stands for drawing again. The draw waits for the elves message that the main page
    // has asked for.
    EXPECT_EQ(m_anim->GetSubsequentState(), 1);
    EXPECT_TRUE(SentOf(247, 263).empty()) << "not before the data";
    Feed(ElvesMsg({{31, 4, 1}}));
    // There is no frame between the message and this check, so the draw request goes out while the
    // message is being handled.
    EXPECT_EQ(SentOf(247, 263).size(), 1u);
    EXPECT_FALSE(m_anim->IsVisible());
}

}  // namespace
