// The player's union page, the union buildings, the union shop and the union
// activities as a player meets them: the shipped tables and texts, taps
// through SDL on the pinned clock and TZ, commands read back from the
// loopback peer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <jansson.h>

#include "CDAudioManager.h"
#include "CDSoundEngine.h"
#include "SceneMsgSupport.h"
#include "SimpleAudioEngine.h"
#include "game/GameServices.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/dungeons/TeamCopyroomSelectPage.h"
#include "interface/framework/MsgBoxPage.h"
#include "game/ScriptResults.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ItemsPageTest.h"
#include "interface/items/ShopConvertPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/MyUnionExercisesPage.h"
#include "interface/social/ShoppingUnionPage.h"
#include "interface/social/UnionBuildingPage.h"
#include "vxUI/vxButton.h"

namespace {

using UnionRow = CMyGameUnionInfoPage::tagUnionMemberInfo;

// Builds one row for SetUnionMemberInfo, which recognises a member by dwRoleID. logout is a second
// on the server clock. The position name and the scene text are left unset here, and the tests
// read both back from the page's list.
UnionRow UnionPageMember(uint32_t id, const char* name, int position, int level, int contribution, bool online,
                         int logout = 0)
{
    UnionRow m;
    m.dwRoleID = id;
    m.strName = name;
    m.nPositionType = position;
    m.nLevel = level;
    m.nValue56 = contribution;
    m.bOnline = online;
    m.nLogoutTime = logout;
    return m;
}

// These take the place of the network probe in CTeamCopyroomSelectPage::s_pfnNetType, a plain
// function pointer. With 0 an activity is entered without a question; with 1 the player is asked
// first from level 25 on.
int UnionWifi() { return 0; }
int UnionMobile() { return 1; }

class OwnUnionPagesTest : public ItemsPageTest {
protected:
    // The base fixture goes first because m_main, m_pInterface and m_pManager are used right after
    // it. The pages are fetched rather than created, so members, records and union data are
    // emptied to keep the counts in each test its own.
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        // Record dates are made in the local calendar. kNow is 22:13:20 in UTC, so a zone two
        // hours further east would already give the next day and break the date check.
        setenv("TZ", "UTC", 1);
        tzset();
        m_main->SetName("Hero");
        m_mine = m_pInterface->GetMyGameUnionInfoPage();
        m_building = m_pInterface->GetUnionBuildingPage();
        m_shop = m_pInterface->GetShoppingUnionPage();
        m_box = m_pInterface->GetMsgBoxPage();
        m_mine->ClearUnionMemberInfo();
        m_mine->ClearUnionRecord();
        m_mine->m_stUnionInfo = CMyGameUnionInfoPage::tagMyGameUnionInfo();
        m_savedServerTime = m_pManager->m_dwServerTimeAtSync;
        m_savedLocalTime = m_pManager->m_dwLocalTimeAtSync;
        // The server clock is a pair: a server second and the local second at which it was taken.
        // Both are set together so that kNow is the present moment; setting only one would shift
        // every offline time.
        m_pManager->m_dwServerTimeAtSync = kNow;
        m_pManager->m_dwLocalTimeAtSync = static_cast<uint32_t>(cc::clock::NowMicros() / 1000000);
        // Position 4 has the right to upgrade buildings. A reply fed through UnionInfo brings its
        // own position, and the upgrade test sets one for each case.
        m_main->GetUnionInfo().nPosition = 4;
        // Drops whatever the setup itself sent, so the tests count only their own commands.
        ForgetSent();
    }
    // Undoes SetUp in reverse, with the base fixture last because the pages and the manager are
    // still used here.
    void TearDown() override
    {
        m_mine->Close();
        m_building->Close();
        m_shop->Close();
        m_box->Close();
        m_mine->ClearUnionRecord();
        m_mine->m_stUnionInfo = CMyGameUnionInfoPage::tagMyGameUnionInfo();
        // The probe pointer is static and outlives the test. The activities test ends with
        // UnionMobile in it, which would make later entries ask first.
        CTeamCopyroomSelectPage::s_pfnNetType = UnionWifi;
        m_pManager->m_dwServerTimeAtSync = m_savedServerTime;
        m_pManager->m_dwLocalTimeAtSync = m_savedLocalTime;
        ItemsPageTest::TearDown();
    }
    // Hands a server message straight to msgParse, so its effects can be checked on the next line
    // without a tick. The bytes are copied because the parser takes a pointer to writable memory.
    void Feed(const MsgBytes& m)
    {
        std::string bytes = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }
    // The union information reply of a regular union.
    MsgBytes UnionInfo(const std::string& name, uint32_t position = 4)
    {
        // Offsets count from the start of the message, header included. The name field runs from
        // 138 to 169 and the declaration follows at 170 with no gap.
        MsgBytes info(149, 552);
        info.text(10, "Oakshield of the North").text(138, name).text(170, "Hold #ff0000 the gate");
        // The 2 at offset 466 comes back as the level of the hall in the opening test.
        info.u32(430, 9000).u32(434, 5000).u32(438, 3).u32(446, 3).u32(450, 1).u32(454, 1).u32(466, 2).u32(470, 1);
        // The entry at 474 starts with the player's own id and holds the position 40 bytes further
        // on. That position decides which of the leave and dissolve buttons the page shows.
        info.u32(474, m_main->GetID()).u32(474 + 40, position);
        return info;
    }
    // Marks the button as clicked and lets the page handle it, without touch or hit testing. An id
    // that is missing or is no button fails the test, but the assertion leaves only this helper
    // and the caller goes on.
    void Click(vx::ui::Dialog* page, unsigned int id)
    {
        auto* b = dynamic_cast<vx::ui::Button*>(page->GetControl(id));
        ASSERT_NE(nullptr, b) << id;
        b->m_bClicked = true;
        page->HandleInput();
    }
    // The id must belong to a control of the page.
    std::string TextOf(vx::ui::Dialog* page, unsigned int id) { return page->GetControl(id)->GetWindowText(); }
    // Counts the commands that contain the function name anywhere in their bytes. A command counts
    // once even if the name occurs in it twice.
    int Sends(const char* function)
    {
        int n = 0;
        for (const std::string& c : Sent()) n += c.find(function) != std::string::npos ? 1 : 0;
        return n;
    }

    static constexpr uint32_t kNow = 1700000000u;
    uint32_t m_savedServerTime = 0, m_savedLocalTime = 0;
    CMyGameUnionInfoPage* m_mine = nullptr;
    CUnionBuildingPage* m_building = nullptr;
    CShoppingUnionPage* m_shop = nullptr;
    CMsgBoxPage* m_box = nullptr;
};

// ---- The player's union ----

TEST_F(OwnUnionPagesTest, OpenAsksAndTheReplyShowsTheInformation)
{
    // Open only sends its two requests; it is the reply that makes the page visible.
    m_mine->Open();
    EXPECT_FALSE(m_mine->IsVisible()) << "the page waits for the reply";
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(2u, sent.size());
    // 0x95 is 149, the number UnionInfo uses for the reply, and the request has the reply's length
    // too. Behind the six header bytes its remaining 546 bytes are zero.
    EXPECT_EQ(std::string("\x01\x95", 2), sent[0].substr(0, 2));
    EXPECT_EQ(552u, sent[0].size());
    EXPECT_EQ(std::string(546, '\0'), sent[0].substr(6));
    EXPECT_EQ(std::string("\x01\x9c", 2), sent[1].substr(0, 2));
    EXPECT_EQ(18u, sent[1].size());

    // A name filling its whole field stays within it.
    Feed(UnionInfo(std::string(32, 'N')));
    ASSERT_TRUE(m_mine->IsVisible());
    EXPECT_EQ(0, m_mine->GetTab());
    // 32 characters fill offsets 138 to 169 and leave no room for a terminator. A read that looked
    // for one would run on into the declaration.
    EXPECT_EQ(std::string(32, 'N'), TextOf(m_mine, 5001));
    EXPECT_EQ("3", TextOf(m_mine, 5101));
    EXPECT_EQ("3/30", TextOf(m_mine, 5301)) << "the hall at level 2 allows 30";
    EXPECT_EQ(2, m_building->GetBuildingLevel(EU_BUILDING_HALL));
    EXPECT_EQ(1, m_building->GetBuildingLevel(EU_BUILDING_SHOP));
    // The stored declaration keeps the colour code as it was sent; only the text given to the
    // control is turned into markup.
    EXPECT_EQ("Hold #ff0000 the gate", m_mine->m_stUnionInfo.strDeclaration);
    EXPECT_EQ("Hold <C FF0000> the gate</C>", TextOf(m_mine, 5801)) << "the colour code colours, as in the chat";
    // Position 4 may set the threshold and the declaration and leaves rather than dissolves.
    for (unsigned int id : {5900u, 5901u, 5902u}) EXPECT_TRUE(m_mine->GetControl(id)->IsVisible()) << id;
    // Button 5903 dissolves the union and is offered to position 5, as the test on leaving shows.
    EXPECT_FALSE(m_mine->GetControl(5903)->IsVisible());

    // Outside the town the reply closes the page instead.
    m_pManager->m_eGameState = E_FIGHTLOOP;
    Feed(UnionInfo("Oakshield"));
    EXPECT_FALSE(m_mine->IsVisible());
    // TearDown of this fixture does not touch the game state, so it is put back here.
    m_pManager->m_eGameState = E_MAINLOOP;
}

TEST_F(OwnUnionPagesTest, MembersAreOrderedOnlineThenPositionLevelContributionAndName)
{
    // The rows differ by one sort key at a time. Fenn leads the online members by position, Dara
    // by level 31, Edda by contribution 9. Cira and Bram tie on all of these, and the later name
    // comes first. Gale and Ash are offline and come last, again by position.
    for (const UnionRow& m : {UnionPageMember(1, "Ash", 1, 30, 5, false, static_cast<int>(kNow - 60)),
                              UnionPageMember(2, "Bram", 1, 30, 5, true), UnionPageMember(3, "Cira", 1, 30, 5, true),
                              UnionPageMember(4, "Dara", 1, 31, 0, true), UnionPageMember(5, "Edda", 1, 30, 9, true),
                              UnionPageMember(6, "Fenn", 5, 10, 0, true), UnionPageMember(7, "Gale", 5, 10, 0, false, 0)}) {
        m_mine->SetUnionMemberInfo(m);
    }
    m_mine->SortMemberList();
    std::vector<std::string> names;
    for (const UnionRow& m : m_mine->m_vMemberList) names.push_back(m.strName);
    EXPECT_EQ((std::vector<std::string>{"Fenn", "Dara", "Edda", "Cira", "Bram", "Gale", "Ash"}), names);
    EXPECT_EQ(1u, m_mine->GetPageCount());
    // Row 0 is Fenn with position 5 and row 1 is Dara with position 1; the names of the positions
    // come from the text table.
    EXPECT_EQ(Text(30536), m_mine->m_vMemberList[0].strPosition);
    EXPECT_EQ(Text(30538), m_mine->m_vMemberList[1].strPosition);
    // A listed id is updated in place.
    m_mine->SetUnionMemberInfo(UnionPageMember(3, "Cira", 4, 30, 5, true));
    EXPECT_EQ(7u, m_mine->m_vMemberList.size());
    // The update changed Cira from position 1 to 4 while the list stayed at seven rows. An unknown
    // id gives -1, which is no position.
    EXPECT_EQ(4, m_mine->GetMemZhiWeiById(3));
    EXPECT_EQ(-1, m_mine->GetMemZhiWeiById(99));
    // Fenn and Gale both hold position 5, so offline members count too. The count is not cut to
    // the maximum of 1 for that position.
    EXPECT_EQ(2, m_mine->GetZhiWeiNumByZhiWei(5));
    EXPECT_EQ(1, m_mine->GetZhiWeiMaxNumByZhiWei(5));
}

TEST_F(OwnUnionPagesTest, OfflineTimeIsTold)
{
    // Hours, days and months are rounded up: 3601 s is 2 hours, 86401 s is 2 days, and one second
    // past 30 days is 2 months of 2592000 s. Years are rounded down: 13 months give 1 and 47 give
    // 3. From 48 months on another text is used and the number stays 3.
    struct Case {
        uint32_t away;
        int text, number;
    } cases[] = {
        {60, 30555, 1},           {3600, 30555, 1},           {3601, 30555, 2},
        {86400, 30555, 24},       {86401, 30556, 2},          {30u * 86400, 30556, 30},
        {30u * 86400 + 1, 30557, 2}, {13u * 2592000, 40047, 1}, {47u * 2592000, 40047, 3},
        {48u * 2592000, 40046, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Formatted(c.text, c.number), CMyGameUnionInfoPage::OfflineText(c.away)) << c.away;
    }
    // Through the member record, on the server clock.
    m_mine->SetUnionMemberInfo(UnionPageMember(8, "Hale", 1, 20, 0, false, static_cast<int>(kNow - 86400)));
    m_mine->SetUnionMemberInfo(UnionPageMember(9, "Ivor", 1, 20, 0, false, static_cast<int>(kNow - 86401)));
    // The rows are in the order they were added, as the list was not sorted. Hale lies exactly on
    // the limit of 24 hours, so a server clock one second ahead would already tell 2 days.
    EXPECT_EQ(Formatted(30555, 24), m_mine->m_vMemberList[0].strSceneText);
    EXPECT_EQ(Formatted(30556, 2), m_mine->m_vMemberList[1].strSceneText);
}

TEST_F(OwnUnionPagesTest, RecordsKeepTheNewestHundredDatedInTheLocalCalendar)
{
    m_mine->SetUnionRecord(kNow, "");
    EXPECT_TRUE(m_mine->m_vRecord.empty()) << "an empty text is no record";
    // One record more than the page keeps, a minute apart, so event 0 is the one dropped. Event
    // 100 falls 6000 s after kNow, at 23:53:20, and still has the same date.
    for (uint32_t i = 0; i < 101; ++i) m_mine->SetUnionRecord(kNow + i * 60, ("event " + std::to_string(i)).c_str());
    m_mine->SortRecordList();
    ASSERT_EQ(100u, m_mine->m_vRecord.size());
    EXPECT_EQ("event 100", m_mine->m_vRecord.front().strText);
    EXPECT_EQ("event 1", m_mine->m_vRecord.back().strText);
    EXPECT_EQ("2023-11-14", m_mine->m_vRecord.front().strDate);
    // Eight records fit on a page: 100 / 8 is 12.5 and makes 13 pages, and nine records need 2.
    EXPECT_EQ(13u, m_mine->GetPageCount());
    m_mine->ClearUnionRecord();
    // The same text at different seconds gives separate records; they are not merged.
    for (uint32_t i = 0; i < 9; ++i) m_mine->SetUnionRecord(kNow + i, "again");
    m_mine->SortRecordList();
    EXPECT_EQ(2u, m_mine->GetPageCount());
}

TEST_F(OwnUnionPagesTest, LeavingAndDissolvingAskThenSendAndClose)
{
    // Position 4 leaves with command 154 and position 5 dissolves with command 157. The first
    // carries two numbers behind the six header bytes, 6 + 4 + 4 = 14; the second is the header
    // alone.
    struct Case {
        int position;
        unsigned int button;
        int text;
        uint8_t param;
        size_t len;
    } cases[] = {{4, 5902, 30567, 154, 14}, {5, 5903, 30566, 157, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // The reply shows the page and sets the player's position without a call to Open, so each
        // case starts from a visible page with its own buttons.
        Feed(UnionInfo("Oakshield", static_cast<uint32_t>(c.position)));
        ASSERT_TRUE(m_mine->GetControl(c.button)->IsVisible());
        ForgetSent();
        Click(m_mine, c.button);
        ASSERT_TRUE(m_box->IsVisible());
        // The union table waits 90 s before a new union: two minutes, rounded up.
        EXPECT_EQ(c.param == 154 ? Formatted(30567, 2) : Text(30566), m_box->m_strText);
        EXPECT_TRUE(SentOf(c.param).empty()) << "nothing before the answer";
        ASSERT_NE(nullptr, m_box->m_pfnYes);
        // Calls the answer directly, as the box would on yes.
        m_box->m_pfnYes(nullptr);
        const std::vector<std::string> sent = SentOf(c.param);
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(c.len, sent[0].size());
        if (c.param == 154) {
            EXPECT_EQ(0u, LE32(sent[0], 6));
            EXPECT_EQ(m_main->GetID(), LE32(sent[0], 10)) << "the player's own id";
        }
        // The page closes as soon as the command is sent, without waiting for the server.
        EXPECT_FALSE(m_mine->IsVisible());
        // The direct call went past the box's own buttons, so it is closed here. Left open, it
        // would satisfy the visibility check of the next case without a new question.
        m_box->Close();
    }
}

// ---- Union buildings ----

TEST_F(OwnUnionPagesTest, UpgradeOnlyWithAllFourConditions)
{
    // Upgrading the hall from level 2 takes union level 3, 6000 experience and 3000 funds, and
    // exactly these amounts are enough. Each refused row breaks one condition. The row at level 5
    // has plenty of everything else, so only the highest level can refuse it.
    struct Case {
        const char* what;
        int level, position;
        uint32_t unionLevel, exp, money;
        bool offered;
    } cases[] = {
        {"all four hold", 2, 4, 3, 6000, 3000, true},
        {"not built", 0, 4, 3, 6000, 3000, false},
        {"at the highest level", 5, 4, 5, 90000, 90000, false},
        {"position without the right", 2, 1, 3, 6000, 3000, false},
        {"union level too low", 2, 4, 2, 6000, 3000, false},
        {"experience short", 2, 4, 3, 5999, 3000, false},
        {"funds short", 2, 4, 3, 6000, 2999, false},
    };
    m_building->Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The array holds the hall first and the shop second; the shop stays at 1 throughout.
        const int levels[2] = {c.level, 1};
        m_building->SetBuildingLevel(levels);
        m_main->GetUnionInfo().nPosition = c.position;
        m_mine->m_stUnionInfo.dwLevel = c.unionLevel;
        m_mine->m_stUnionInfo.dwExp = c.exp;
        m_mine->m_stUnionInfo.dwMoney = c.money;
        // The rule is checked twice, once by asking CanUpgrade and once by a real tap, so the
        // button and the rule cannot drift apart unnoticed.
        EXPECT_EQ(c.offered, m_building->CanUpgrade(EU_BUILDING_HALL));
        ForgetSent();
        // A frame runs between the new values and the tap, so the page can take them up before it
        // is touched.
        Tick(16);
        TapAt(m_building->GetControlRect(4000));
        const std::vector<std::string> sent = SentOf(162);
        ASSERT_EQ(c.offered ? 1u : 0u, sent.size());
        if (!c.offered) continue;
        EXPECT_EQ(18u, sent[0].size());
        // Three numbers follow the header, 6 + 3 * 4 = 18 bytes, and only the first is not zero.
        EXPECT_EQ(3u, LE32(sent[0], 6));
        EXPECT_EQ(0u, LE32(sent[0], 10));
        EXPECT_EQ(0u, LE32(sent[0], 14));
        EXPECT_EQ(c.level, m_building->GetBuildingLevel(EU_BUILDING_HALL)) << "the level waits for the server";
    }
    // There are two buildings, numbered 0 and 1. Setting the level of number 2 is ignored, and
    // asking for a number outside the range gives 0.
    m_building->SetBuildLevel(static_cast<EU_BUILDING_TYPE>(2), 9);
    EXPECT_EQ(0, m_building->GetBuildingLevel(2));
    EXPECT_EQ(0, m_building->GetBuildingLevel(5));
}

TEST_F(OwnUnionPagesTest, TheStripStopsAtTheSecondCardsRightEdge)
{
    m_building->Open();
    const RECTF view = m_building->GetControlRect(2001);
    const float start = m_building->GetOffset();
    const float y = (view.top + view.bottom) / 2.0f;
    PressAt(view.right - 20.0f, y);
    Tick(16);
    // Moves left in steps of 60 with a frame after each, so the page sees a drag and not a single
    // jump. The finger stays inside the view while the strip is pulled as far as it will go.
    for (float x = view.right - 80.0f; x > view.left + 10.0f; x -= 60.0f) {
        DragTo(x, y);
        Tick(16);
    }
    ReleaseAt(view.left + 10.0f, y);
    Tick(16);
    // The distance between the left edges of two cards does not depend on how far the strip has
    // moved. With cards 300 apart and a view 400 wide, the offset would stop at -(600 - 400) =
    // -200.
    const float card = m_building->GetControlRect(3001).left - m_building->GetControlRect(3000).left;
    EXPECT_FLOAT_EQ(-(2.0f * card - hud::Width(view)), m_building->GetOffset());
    // Makes sure the strip moved at all, so the stop was reached by dragging.
    EXPECT_LT(m_building->GetOffset(), start);
}

// Holding a built building's enter button clicks once, however many frames the
// finger rests on it. The effects play on the pool's sources in turn, so two
// probe plays around the press are two sources apart when one sound came between.
TEST_F(OwnUnionPagesTest, HoldingAnEnterButtonClicksOnce)
{
    ASSERT_NE(nullptr, UiSoundFile(3));
    ccaudio::CDSoundEngine* engine = ccaudio::CDAudioManager::sharedManager()->soundEngine();
    ASSERT_TRUE(engine->functioning());
    ccaudio::SimpleAudioEngine* audio = ccaudio::SimpleAudioEngine::getInstance();
    // Plays a sound and tells which source it got. The low five bits of the handle hold the
    // source, so the codes for a failed play must be ruled out before the mask is applied.
    const auto sourceOfProbe = [&] {
        const unsigned int handle = audio->playEffect(UiSoundFile(3));
        EXPECT_TRUE(handle != ccaudio::CD_RESULT_MUTE && handle != ccaudio::CD_RESULT_NO_SOURCE &&
                    handle != ccaudio::CD_RESULT_EMPTY_PATH);
        return static_cast<int>(handle & 31u);
    };
    const int levels[2] = {2, 1};
    m_building->SetBuildingLevel(levels);
    m_building->Open();
    Tick(16);
    const RECTF enter = m_building->GetControlRect(4400);
    const float x = (enter.left + enter.right) / 2.0f, y = (enter.top + enter.bottom) / 2.0f;

    // If this probe gets source 5, the click gets 6 and the second probe 7. A click in each of the
    // eight frames would put the second probe at 14. The remainder in the check covers the wrap
    // from the last source back to the first.
    const int before = sourceOfProbe();
    PressAt(x, y);
    for (int frame = 0; frame < 8; ++frame) {
        Tick(16);
    }
    const int after = sourceOfProbe();
    EXPECT_EQ((before + 2) % engine->sourceTotal(), after) << "sounds between the probes: " << after - before - 1;
    // Released off the button: no tap, the page stays.
    ReleaseAt(5.0f, 5.0f);
    Tick(16);
    EXPECT_TRUE(m_building->IsVisible());
    audio->stopAllEffects();
}

// ---- Union shop ----

std::string UnionShopJson(int total, int offers, bool dropKey = false)
{
    // The announced total and the number of offers are set apart so that they can disagree.
    // dropKey leaves the goods out of the second offer only, so it needs at least two offers.
    std::string goods;
    for (int i = 0; i < offers; ++i) {
        goods += std::string(i ? "," : "") + "{\"index\":" + std::to_string(i) +
                 ",\"issell\":0,\"sellnum\":2,\"costtype\":1,\"costnum\":50" +
                 (dropKey && i == 1 ? "" : ",\"orgname\":\"potion_hp\"") + "}";
    }
    return "{\"lasttime\":7200,\"totalnum\":" + std::to_string(total) + ",\"goods\":[" + goods + "]}";
}

TEST_F(OwnUnionPagesTest, ShopOpensOnlyOnAWholeList)
{
    // A list is accepted only if it is complete. The count tells how many offers were read before
    // the refusal: four when the fifth is missing, one when the second has no goods, none without
    // a total. Six offers fit without a scrollbar.
    struct Case {
        const char* what;
        std::string json;
        int result, count;
        bool scrollbar;
    } cases[] = {
        {"six offers", UnionShopJson(6, 6), 1, 6, false},
        {"seven offers scroll", UnionShopJson(7, 7), 1, 7, true},
        {"a total of 5 over four offers", UnionShopJson(5, 4), 0, 4, false},
        {"an offer without its goods", UnionShopJson(3, 3, true), 0, 1, false},
        {"no total", "{\"lasttime\":5,\"goods\":[]}", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json_error_t err;
        json_t* root = json_loads(c.json.c_str(), 0, &err);
        ASSERT_NE(nullptr, root);
        EXPECT_EQ(c.result, m_shop->InitData(root));
        // The test owns the parsed tree and releases it at once, so the checks below run without
        // it.
        json_decref(root);
        EXPECT_EQ(c.count, m_shop->m_nGoodsNum);
        EXPECT_EQ(c.result == 1, m_shop->m_bReady);
        // The scrollbar is checked only for an accepted list.
        if (c.result == 1) {
            EXPECT_EQ(c.scrollbar, m_shop->GetControl(1006)->IsVisible());
        }
    }
}

TEST_F(OwnUnionPagesTest, ShopRefreshPriceAndOneRenewalRequestAtZero)
{
    // Open works out the price from the saved number of refreshes, so the shop is opened anew for
    // each. Both prices are ten times the number of the coming refresh: 10 * (0 + 1) and 10 * (3 +
    // 1).
    for (auto [done, price] : {std::pair{0, 10}, std::pair{3, 40}}) {
        m_main->SaveVarInt("DW_Union_SHOPPING_REFRESH_NUM", done);
        m_shop->Open();
        EXPECT_EQ(price, m_shop->m_nRefreshPrice) << done;
        m_shop->Close();
    }
    m_shop->Open();
    m_shop->m_dwCountdown = 1;
    ForgetSent();
    // Slightly more than a second, so the countdown takes its last step in this tick.
    Tick(1001);
    EXPECT_EQ(0u, m_shop->m_dwCountdown);
    EXPECT_EQ(1, Sends("s_requestunionshoppinginfo"));
    // No list comes: the next ticks wait five seconds before asking again.
    for (int i = 0; i < 3; ++i) Tick(1001);
    EXPECT_EQ(1, Sends("s_requestunionshoppinginfo"));
    // Three ticks made 3003 ms since the request. These two bring it to 5005 ms, just past the
    // wait of five seconds.
    Tick(1001);
    Tick(1001);
    EXPECT_EQ(2, Sends("s_requestunionshoppinginfo"));
}

// The script's shop data opens each shop through the shop's own Open: the
// union shop prices its refresh (the fourth is 40 gold), so a player short of
// gold is asked to buy some and nothing is sent; the exchange shop lets go of
// a count button left held.
TEST_F(OwnUnionPagesTest, ScriptShopDataOpensEachShopThroughItsOwnOpen)
{
    m_main->SaveVarInt("DW_Union_SHOPPING_REFRESH_NUM", 3);
    m_main->GetPlayerProperty().gold = 25;
    InitShoppingUnionData(UnionShopJson(6, 6).c_str());
    ASSERT_TRUE(m_shop->IsVisible());
    EXPECT_EQ(40, m_shop->m_nRefreshPrice);
    ForgetSent();
    Click(m_shop, 2006);
    EXPECT_EQ(0, Sends("s_requestunionshoppinginfo")) << "no paid refresh without the gold";
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(Text(180371), m_box->m_strText);
    m_box->Close();
    m_shop->Close();

    CShopConvertPage* exchange = m_pInterface->GetShopConvertPage();
    // Leaves a count button held while the shop is closed; only an opening through the shop's own
    // Open lets go of it.
    exchange->m_hold.Press(1);
    InitConverShopData("{\"cellnum\":0}");
    ASSERT_TRUE(exchange->IsVisible());
    EXPECT_FALSE(exchange->m_hold.bHeld) << "opened afresh";
    exchange->Close();
}

// ---- Union activities ----

TEST_F(OwnUnionPagesTest, ActivitiesEnterWithTheirChecks)
{
    CMyUnionExercisesPage* page = m_pInterface->GetMyUnionExercisesPage();
    m_main->SaveVarInt("UNION_TYPE", 1);
    page->Open();
    EXPECT_FALSE(page->IsVisible()) << "only a union of type 2";
    m_main->SaveVarInt("UNION_TYPE", 2);
    page->Open();
    ASSERT_TRUE(page->IsVisible());
    // The second activity has no scene, and choosing it brings a message instead of an entry.
    ASSERT_EQ(2u, page->m_vActivities.size());
    EXPECT_EQ(-1, page->m_vActivities[1].nScene);

    page->Select(1);
    page->EnterSelected();
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(Text(130093), m_box->m_strText);
    m_box->Close();

    struct Case {
        int level;
        int (*net)();
        bool asks;
    } cases[] = {{24, UnionMobile, false}, {25, UnionWifi, false}, {25, UnionMobile, true}};
    // At level 24 even the mobile network raises no question, and at 25 only the mobile network
    // does.
    page->Select(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        m_box->Close();
        // The box and the exercise page are both hidden before each entry, so what is seen
        // afterwards comes from this case.
        m_pInterface->GetBasicExercisePage()->ShowWindow(false);
        m_main->SetLevel(c.level);
        CTeamCopyroomSelectPage::s_pfnNetType = c.net;
        page->EnterSelected();
        EXPECT_EQ(c.asks, m_box->IsVisible());
        if (c.asks) {
            // The answer is compared but not called, so the test stops at the question.
            ASSERT_EQ(OpenHuoDongPage, m_box->m_pfnYes);
        }
    }
    // Level 24 got in above without a message, so the required level lies between 20 and 24. The
    // probe still answers for the mobile network, and the text tells this refusal from the network
    // question.
    m_main->SetLevel(19);
    m_box->Close();
    page->EnterSelected();
    EXPECT_TRUE(m_box->IsVisible()) << "below the activity's level";
    EXPECT_EQ(Text(130120), m_box->m_strText);
    page->Close();
    // The fixture's own TearDown leaves the level alone, so it is set back by hand.
    m_main->SetLevel(30);
}

}  // namespace
