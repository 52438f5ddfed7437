// Union messages through the real dispatch: the union list and the union
// ranking, the member list for the partner page, the invitation list and the
// two union pages, event lines through the checked formatter, the player's
// own union record with its broadcast, and damaged messages that change
// nothing.

#include <string>
#include <vector>

#include "FeatureMsgSupport.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/framework/InputNumOrTextPage.h"
#include "interface/generals/PartnerSystemPage.h"
#include "interface/social/GameUnionListPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/MyTrainUnionInfoPage.h"
#include "interface/social/PopUp3Page.h"
#include "interface/social/TeamInvitationListPage.h"
#include "net/RoleCommand.h"

namespace {

// One union as a test states it; UnionRecord adds fixed numbers for the remaining fields. The rank
// decides the order on the list page and the key in the ranking, so the list test sends its unions
// in another order than their ranks.
struct Union {
    uint32_t id;
    int32_t power;
    int32_t members;
    std::string name;
    int32_t rank;  // the value at 664
};

// A 708-byte union list record.
std::string UnionRecord(const Union& u)
{
    // A record inside a list has no command header of its own, so its union id sits at offset 0
    // and the offsets below count from the start of the record.
    MsgBytes r(0, 708);
    r.u32(0, u.id).i32(4, u.power).i32(8, u.members).text(12, u.name).text(140, "motto of " + u.name);
    // Distinct numbers let a page field be traced to its offset: joinPower must show 11 and so
    // comes from 652, level must show 14 and so comes from 668.
    r.i32(652, 11).i32(656, 12).i32(660, 13).i32(664, u.rank).i32(668, 14).i32(672, 3).text(676, "Lead");
    return r.b;
}

std::string UnionList(const std::vector<Union>& unions)
{
    // Ten bytes come before the records: the six of the command header and the count at 6. The
    // records follow without gaps, so two unions make 10 + 2 * 708 = 1426 bytes.
    MsgBytes m(151, 10);
    m.i32(6, static_cast<int32_t>(unions.size()));
    for (const Union& u : unions) m.append(UnionRecord(u));
    return m.b;
}

struct Member {
    uint32_t id;
    std::string name;
    int32_t position;
    int32_t level;
    bool online;
};

// A 78-byte member record.
std::string MemberRecord(const Member& m)
{
    MsgBytes r(0, 78);
    // The power is derived from the level, so that the two cannot be mixed up on a page: level 30
    // is sent as power 530.
    r.u32(0, m.id).text(4, m.name).i32(36, 500 + m.level).i32(40, m.position).i32(44, m.level).i32(48, 2);
    // The online flag at 77 is the last byte of the 78, so a list cut by one byte loses the flag
    // of its last member.
    r.i32(52, 1000).i32(56, 9).i32(64, 1699990000).i32(68, 4).u8(77, m.online ? 1 : 0);
    return r.b;
}

// When no other page waits for the list, kind 0 goes to the union page and kind 1 to the training
// union page. The count at 14 comes after the kind, so the records start at 18.
std::string MemberList(int32_t kind, const std::vector<Member>& members)
{
    MsgBytes m(156, 18);
    m.i32(10, kind).i32(14, static_cast<int32_t>(members.size()));
    for (const Member& one : members) m.append(MemberRecord(one));
    return m.b;
}

// A 222-byte union event record (its first six bytes a command header).
std::string EventRecord(int32_t kind, int32_t textID, const std::string& arg, int32_t position, uint32_t time)
{
    // The command number is set because the record is used in two ways: alone it is a complete
    // 1/158 message, and in a 1/161 array it is appended whole, header included. The time fills
    // the last four bytes, 218 to 221.
    MsgBytes r(158, 222);
    r.i32(6, kind).i32(10, textID).text(14, arg).i32(206, position).u32(218, time);
    return r.b;
}

// 1/159 with the union id, name, the values at 140 and 144 and the union type.
MsgBytes OwnUnion(int32_t id, const std::string& name, int32_t v140, int32_t v144, int32_t type)
{
    // The offsets are written as 6 plus the place within the record, so they can be compared with
    // the record's 152 bytes. A caller that wants to cut the message takes the bytes from b.
    MsgBytes m(159, 6 + 152);
    m.i32(6, id).text(10, name).i32(6 + 136, 2).i32(6 + 140, v140).i32(6 + 144, v144).i32(6 + 148, type);
    return m;
}

// 7001 is the id of the test's own player, the same one the broadcast must carry. Bram is the
// other member online and Cira the one offline; the member tests depend on these three roles.
const Member kSelf{7001, "Aster", 2, 30, true};
const Member kBram{7002, "Bram", 1, 40, true};
const Member kCira{7003, "Cira", 5, 20, false};

// The tests build a message, pass it to Feed and then read the lists of the pages directly. The
// pages and the player's union record are shared state, so Reset runs around each test and again
// inside the loops whose cases must start from empty pages.
class UnionMsgTest : public FeatureMsgTest {
protected:
    void SetUp() override
    {
        // The base goes first, because Reset already uses the interface and the player it
        // provides.
        FeatureMsgTest::SetUp();
        Reset();
    }
    void TearDown() override
    {
        // Here the order is reversed: the pages and the player are cleaned while the base fixture
        // still holds them.
        Reset();
        FeatureMsgTest::TearDown();
    }

    // The page table outlives a test: its lists start empty, its pages hidden.
    void Reset()
    {
        m_pList = m_pInterface->GetGameUnionListPage();
        m_pList->ClearTempList();
        m_pList->m_mapUnion.clear();
        m_pCharts = m_pInterface->GetTheChartsPage();
        m_pCharts->m_bPageOpen = false;
        m_pCharts->Close();
        m_pCharts->ClearUnionList();
        m_pPartner = m_pInterface->GetPartnerSystemPage();
        m_pPartner->m_vPartners.clear();
        m_pPartner->m_bFromPartner = false;
        m_pPartner->Close();
        m_pInvite = m_pInterface->GetTeamInvitationListPage();
        m_pInvite->clearplayer();
        m_pInvite->Close();
        m_pMine = m_pInterface->GetMyGameUnionInfoPage();
        m_pMine->ClearUnionMemberInfo();
        m_pMine->ClearUnionRecord();
        m_pMine->Close();
        m_pTrain = m_pInterface->GetMyTrainUnionInfoPage();
        m_pTrain->ClearUnionMemberInfo();
        m_pTrain->ClearUnionRecord();
        // The union id, name, position and ranking place belong to the player and not to a page,
        // so clearing the pages does not cover them. An id left over would give the player a place
        // when a later ranking contains that union.
        m_pPlayer->GetUnionInfo() = Cmd::stUnionPlayerInfo{};
        // A pop-up left open by one case must not carry over into the next.
        vx::ui::Manager::GetInstance()->EndPopup();
    }

    // These pointers are borrowed from the interface and fetched again by Reset. The fixture
    // deletes none of them.
    CGameUnionListPage* m_pList = nullptr;
    CTheChartsPage* m_pCharts = nullptr;
    CPartnerSystemPage* m_pPartner = nullptr;
    CTeamInvitationListPage* m_pInvite = nullptr;
    CMyGameUnionInfoPage* m_pMine = nullptr;
    CMyTrainUnionInfoPage* m_pTrain = nullptr;
};

// Reduces the rows to names in list order, so one comparison checks the members, their order and
// their number.
std::vector<std::string> Names(const std::vector<CMyGameUnionInfoPage::tagUnionMemberInfo>& list)
{
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(m.strName);
    return out;
}

}  // namespace

// ---- Union list ----

TEST_F(UnionMsgTest, UnionListShowsUnionsByRankAndFeedsAnOpenedRanking)
{
    // 52 is Ash, sent with rank 2. The id has to be known before the list arrives, since the
    // player's place is taken from the entry of the own union.
    m_pPlayer->GetUnionInfo().nUnionID = 52;
    const std::vector<Union> unions = {
        {51, 3, 10, "Oak", 7}, {52, 5, 8, "Ash", 2}, {53, 5, 12, "Elm", 1}, {54, 1, 30, "Yew", 9}};
    Feed(UnionList(unions));
    std::vector<std::string> order;
    for (const auto& entry : m_pList->m_mapUnion) order.push_back(entry.second.name);
    // Sorted by the ranks 1, 2, 7 and 9. Elm and Ash have the same power 5, so the power alone
    // could not put Elm first.
    EXPECT_EQ(order, (std::vector<std::string>{"Elm", "Ash", "Oak", "Yew"}));
    EXPECT_EQ(m_pList->m_dwSelectUnion, 53u) << "the first union is selected";
    const CGameUnionListPage::tagUnionDetelInfo& elm = m_pList->m_mapUnion.begin()->second;
    EXPECT_EQ(elm.rank, 1u);
    EXPECT_EQ(elm.power, 5u);
    EXPECT_EQ(elm.level, 14u);
    EXPECT_EQ(elm.joinPower, 11u);
    EXPECT_EQ(elm.rankingValue, 12u);
    EXPECT_EQ(elm.createTime, 13u);
    EXPECT_EQ(elm.notice, "motto of Elm");
    EXPECT_EQ(elm.rankingText, "Lead");
    EXPECT_EQ(elm.hallLevel, 3u);
    EXPECT_TRUE(m_pCharts->m_mapUnions.empty()) << "a ranking never opened is left alone";
    // Ash is in this list with rank 2, yet the place stays 0 because the ranking has not been
    // opened.
    EXPECT_EQ(m_pPlayer->GetUnionInfo().nDegree, 0);

    // Opened: the ranking keys the unions by their ranking value, and the
    // role's own union gives the role its place.
    m_pCharts->Open(3);
    m_pCharts->TrueOpen();
    Feed(UnionList(unions));
    ASSERT_EQ(m_pCharts->m_mapUnions.size(), 4u);
    const CTheChartsPage::_UNIONS_& first = m_pCharts->m_mapUnions.begin()->second;
    EXPECT_EQ(first.strName, "Elm");
    // The first value is the number sent at 668, which the list page shows as the level; the
    // second is the power.
    EXPECT_EQ(first.nValue[0], 14);
    EXPECT_EQ(first.nValue[1], 5);
    EXPECT_EQ(first.nValue[2], 0);
    EXPECT_EQ(first.nValue[3], 12);
    EXPECT_EQ(m_pPlayer->GetUnionInfo().nDegree, 2);

    // Only the first 20 keys stay.
    std::vector<Union> many;
    // The ranks fall from 25 for U0 to 1 for U24, so the five unions that must go arrive first.
    // Keeping the first 20 to arrive would leave 25 as the last key instead of 20.
    for (uint32_t i = 0; i < 25; ++i) many.push_back({100 + i, 1, 1, "U" + std::to_string(i), static_cast<int32_t>(25 - i)});
    Feed(UnionList(many));
    ASSERT_EQ(m_pCharts->m_mapUnions.size(), 20u);
    EXPECT_EQ(m_pCharts->m_mapUnions.rbegin()->first, 20);
    // The list page has no such limit. It holds 25 and not 29, so the four unions of the previous
    // message do not add to the new ones.
    EXPECT_EQ(m_pList->m_mapUnion.size(), 25u);
}

// ---- Members ----

TEST_F(UnionMsgTest, MemberListGoesToTheWaitingPage)
{
    // A row names the expected content of all four lists and not just of the one that receives the
    // members, so a message that reached a second page as well would fail.
    struct Case {
        const char* name;
        bool partnerAsks;
        bool inviteShown;
        int32_t kind;
        std::vector<Member> members;
        std::vector<std::string> partners, invited, mine, train;
    };
    // The first row has two pages waiting, and the partner page wins over the invitation list. It
    // leaves out the player but keeps Cira, who is offline; the invitation list leaves out both.
    // On the union page Cira, sent first, moves behind the members online.
    const std::vector<Case> cases = {
        {"partner page asked", true, true, 0, {kSelf, kBram, kCira}, {"Bram", "Cira"}, {}, {}, {}},
        {"partner page, only the player", true, false, 0, {kSelf}, {}, {}, {}, {}},
        {"invitation list shown: online others", false, true, 0, {kCira, kSelf, kBram}, {}, {"Bram"}, {}, {}},
        {"union page, online first", false, false, 0, {kCira, kSelf, kBram}, {}, {}, {"Aster", "Bram", "Cira"}, {}},
        {"training union page", false, false, 1, {kCira, kBram}, {}, {}, {}, {"Bram", "Cira"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        m_pPartner->m_bFromPartner = c.partnerAsks;
        if (c.inviteShown) m_pInvite->Open();
        Feed(MemberList(c.kind, c.members));
        std::vector<std::string> partners, invited;
        for (const auto& p : m_pPartner->m_vPartners) partners.push_back(p.name);
        for (const auto& p : m_pInvite->Players()) invited.push_back(p.name);
        EXPECT_EQ(partners, c.partners);
        EXPECT_EQ(invited, c.invited);
        EXPECT_EQ(Names(m_pMine->m_vMemberList), c.mine);
        EXPECT_EQ(Names(m_pTrain->m_vMemberList), c.train);
        EXPECT_EQ(m_pPartner->IsVisible(), c.partnerAsks) << "the partner page opens, even on an empty list";
        EXPECT_EQ(m_pPartner->m_bFromPartner, c.partnerAsks) << "the page's until a partner is confirmed or it closes";
        m_pPartner->CloseKept();
    }
    // The union page's rows: position names, the player's own position.
    Reset();
    // Sent in the order Cira, Aster, Bram. With the online members in front, front() below is
    // Aster and back() is Cira.
    Feed(MemberList(0, {kCira, kSelf, kBram}));
    ASSERT_EQ(m_pMine->m_vMemberList.size(), 3u);
    const auto& aster = m_pMine->m_vMemberList.front();
    // The position number is shown as a language text: 2 for Aster gives text 30539, and 5 for
    // Cira gives 30536.
    EXPECT_EQ(aster.strPosition, vx::language::GetStringByID(30539));
    EXPECT_EQ(aster.nPower, 530);
    EXPECT_EQ(aster.nSceneID, 1000);
    EXPECT_EQ(aster.nLogoutTime, 1699990000);
    EXPECT_EQ(m_pMine->m_vMemberList.back().strPosition, vx::language::GetStringByID(30536));
    EXPECT_EQ(m_pMine->m_nMemberPages, 1);
    // Taken from the row that carries the player's own id, which is kSelf with position 2.
    EXPECT_EQ(m_pPlayer->GetUnionInfo().nPosition, 2);
}

TEST_F(UnionMsgTest, PartnerOffersArePricedByTheRolesHelpVariables)
{
    static const char kCosts[] = "hire costs\nID,expend\n1,300\n2,700\n";
    // The first line of the table is a title and the second names the columns, so the prices start
    // on the third. The length leaves out the closing zero of the literal.
    zConfigDB::GetInstance()->loadtableFromMemory("hiredexpend", kCosts, sizeof(kCosts) - 1);
    // The variable names start with the member's id, and only Cira has them. Her count 2 picks the
    // row with ID 2, price 700, and her time gives 1000 + 43200 = 44200. Bram has neither, so he
    // is free at price 0 with 0 + 43200.
    m_pPlayer->SaveVarInt("7003_HELP", 2);
    m_pPlayer->SaveVarInt("7003_HELP_TIME", 1000);
    m_pPartner->m_bFromPartner = true;
    Feed(MemberList(0, {kBram, kCira}));
    ASSERT_EQ(m_pPartner->m_vPartners.size(), 2u);
    const CPartnerSystemPage::PARTNER& bram = m_pPartner->m_vPartners[0];
    EXPECT_EQ(bram.free, 1u);
    EXPECT_EQ(bram.price, 0);
    EXPECT_EQ(bram.freeTime, 43200);
    EXPECT_EQ(bram.power, 540);
    EXPECT_EQ(bram.occupation, 2);
    const CPartnerSystemPage::PARTNER& cira = m_pPartner->m_vPartners[1];
    EXPECT_EQ(cira.free, 0u);
    EXPECT_EQ(cira.price, 700);
    EXPECT_EQ(cira.freeTime, 44200);
}

// ---- Events ----

TEST_F(UnionMsgTest, EventLinesGoToTheUnionPageOfTheRolesType)
{
    // An event of kind 1 or 3 supplies the name, and kind 2 adds the name of the position. Text
    // 193212 asks for three strings and a %n, more than a kind 1 event can fill, so the formatter
    // must refuse it.
    SetString(193210, "%s joined");
    SetString(193211, "%s is now %s");
    SetString(193212, "%s %s %s %n");
    struct Case {
        const char* name;
        int unionType;
        int32_t kind;
        int32_t textID;
        int32_t position;
        const char* zeroText;  // language text 0, when set
        std::vector<std::string> mine, train;
    };
    const std::string elder = vx::language::GetStringByID(100155);
    // Union type 2 writes to the union page, type 1 to the training union page and type 0 to
    // neither. Kind 4 and a text id without a text leave no line at all, while a refused format
    // still leaves one.
    const std::vector<Case> cases = {
        {"kind 1", 2, 1, 193210, 0, nullptr, {"Bram joined"}, {}},
        {"kind 3 to the training union", 1, 3, 193210, 0, nullptr, {}, {"Bram joined"}},
        {"kind 2 with a position", 2, 2, 193211, 3, nullptr, {"Bram is now " + elder}, {}},
        {"kind 2, position 6 and no text 0", 2, 2, 193211, 6, nullptr, {}, {}},
        {"kind 2, position 6 names text 0", 2, 2, 193211, 6, "nobody", {"Bram is now nobody"}, {}},
        {"other kind", 2, 4, 193210, 0, nullptr, {}, {}},
        {"missing format", 2, 1, 193299, 0, nullptr, {}, {}},
        {"refused format stays literal", 2, 1, 193212, 0, nullptr, {"%s %s %s %n"}, {}},
        {"no union type", 0, 1, 193210, 0, nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // Reset does not touch the language texts, so a text 0 set here stays for the later rows.
        // The row that needs it missing therefore has to stand before the row that sets it.
        if (c.zeroText) SetString(0, c.zeroText);
        m_pPlayer->SaveVarInt("UNION_TYPE", c.unionType);
        Feed(EventRecord(c.kind, c.textID, "Bram", c.position, 1700000000u));
        std::vector<std::string> mine, train;
        for (const auto& r : m_pMine->m_vRecord) mine.push_back(r.strText);
        for (const auto& r : m_pTrain->m_vRecord) train.push_back(r.strText);
        EXPECT_EQ(mine, c.mine);
        EXPECT_EQ(train, c.train);
    }
}

TEST_F(UnionMsgTest, EventArrayDatesEachLine)
{
    SetString(193210, "%s joined");
    m_pPlayer->SaveVarInt("UNION_TYPE", 2);
    // The array has a ten-byte head with the count at 6, followed by whole event records of 222
    // bytes: 10 + 2 * 222 = 454 bytes here.
    MsgBytes m(161, 10);
    m.i32(6, 2);
    m.append(EventRecord(1, 193210, "Bram", 0, 1700000000u));  // 2023-11-14 22:13 UTC
    m.append(EventRecord(3, 193210, "Cira", 0, 1704067199u));  // 2023-12-31 23:59 UTC
    Feed(m);
    ASSERT_EQ(m_pMine->m_vRecord.size(), 2u);
    EXPECT_EQ(m_pMine->m_vRecord[0].strDate, "2023-11-14");
    EXPECT_EQ(m_pMine->m_vRecord[1].strText, "Cira joined");
    // The time is the last second of 2023 in UTC. A date formed in a zone ahead of UTC would
    // already read 2024-01-01.
    EXPECT_EQ(m_pMine->m_vRecord[1].strDate, "2023-12-31");
    EXPECT_EQ(m_pMine->m_vRecord[1].dwTime, 1704067199u);
}

// ---- Own union ----

TEST_F(UnionMsgTest, OwnUnionStoresBroadcastsAndOnLeavingClosesTheUnionPages)
{
    struct Case {
        const char* name;
        int32_t unionID;
        int inputKind;
        int popupMode;
        bool mineOpen, inputOpen, popupOpen;  // afterwards
    };
    // The rows vary the use of the input box and the view of the pop-up. With union 0 the box
    // closes for kind 1 but stays for kind 2, while the pop-up closes in mode 0 and in mode 1. A
    // union id other than 0 leaves everything open.
    const std::vector<Case> cases = {
        {"union 5 only stores", 5, 0, 1, true, true, true},
        {"union 0 closes the union pages", 0, 1, 0, false, false, false},
        {"union 0 keeps other uses of the input box; the member pop-up closes in either view", 0, 2, 1, false, true,
         false},
    };
    CInputNumOrTextPage* input = m_pInterface->GetInputNumOrTextPage();
    CPopUp3Page* popup = m_pInterface->GetPopUp3Page();
    ConnectPlain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // Emptied for each row, so that the relay counted below comes from this message and not
        // from an earlier row.
        vx::net::g_curSendSize = 0;
        // Shown, as after the union information's reply.
        m_pMine->ShowWindow(true);
        // Puts one blank member in the list. Together with the record below it gives the page
        // something to lose; with empty lists the check after leaving would pass without any
        // clearing.
        m_pMine->SetUnionMemberInfo({});
        m_pMine->SetUnionRecord(1, "old");
        input->Open(c.inputKind, "", 10, 1, 1, nullptr, 0);
        popup->Open(static_cast<CPopUp3Page::POPUP3PAGEFROMPAGE>(c.popupMode), 7002, "Bram", nullptr);
        Feed(OwnUnion(c.unionID, "Oakshield", 0, 0, 2));
        EXPECT_EQ(m_pPlayer->GetUnionInfo().nUnionID, c.unionID);
        EXPECT_STREQ(m_pPlayer->GetUnionInfo().szUnionName, "Oakshield");
        EXPECT_EQ(m_pMine->IsVisible(), c.mineOpen);
        EXPECT_EQ(m_pMine->m_vMemberList.empty(), !c.mineOpen);
        EXPECT_EQ(m_pMine->m_vRecord.empty(), !c.mineOpen);
        EXPECT_EQ(input->IsVisible(), c.inputOpen);
        EXPECT_EQ(popup->IsVisible(), c.popupOpen);
        // The record goes to the players around as 1/146 inside a relay.
        const std::vector<std::string> relays = QueuedOf(35);
        ASSERT_EQ(relays.size(), 1u);
        // Ten bytes of the relay come before the inner command. That one has 6 bytes of header, 4
        // for the player's id and the 152-byte union record, 162 in all, which puts the union id
        // at 10.
        const std::string inner = relays[0].substr(10);
        ASSERT_EQ(inner.size(), 162u);
        EXPECT_EQ(static_cast<uint8_t>(inner[1]), 146);
        EXPECT_EQ(LE32(inner, 6), 7001u);
        EXPECT_EQ(static_cast<int32_t>(LE32(inner, 10)), c.unionID);
        input->Close();
        popup->Close();
    }
}

TEST_F(UnionMsgTest, TrainingUnionNameIsComposedOnlyFromNonZeroValues)
{
    SetString(100181, "Camp %d/%d");
    struct Case {
        int32_t v140, v144, type;
        const char* name;
    };
    // The text takes the value at 144 first and the one at 140 second, so 3 and 2 give "Camp 2/3".
    // One value other than 0 is enough, as "Camp 4/0" shows. With both at 0, or with type 2, the
    // name that was sent is kept.
    for (const Case& c : std::vector<Case>{
             {0, 0, 1, "Oakshield"}, {3, 2, 1, "Camp 2/3"}, {0, 4, 1, "Camp 4/0"}, {3, 2, 2, "Oakshield"}}) {
        SCOPED_TRACE(c.name);
        Feed(OwnUnion(5, "Oakshield", c.v140, c.v144, c.type));
        EXPECT_STREQ(m_pPlayer->GetUnionInfo().szUnionName, c.name);
    }
}

// ---- Damaged messages ----

TEST_F(UnionMsgTest, DamagedMessagesChangeNothing)
{
    // The union type and the text are set so that an intact event would leave a line. Without them
    // the events would be dropped for another reason and the empty record list would prove
    // nothing.
    m_pPlayer->SaveVarInt("UNION_TYPE", 2);
    SetString(193210, "%s joined");
    const std::string twoUnions = UnionList({{51, 1, 1, "Oak", 1}, {52, 1, 1, "Ash", 2}});
    const std::string twoMembers = MemberList(0, {kBram, kCira});
    const std::string event = EventRecord(1, 193210, "Bram", 0, 1u);
    MsgBytes events(161, 10);
    events.i32(6, 1).append(event);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The huge counts test the length calculation: 2^31 * 708 and 2^31 * 222 both become 0 in 32
    // bits, so a wrapped product would seem to fit any message. Read as signed numbers, 2^31 and
    // 2^32-1 are negative. The last row keeps 6 + 151 = 157 bytes, one too few for the union
    // record.
    const std::vector<Case> cases = {
        {"1/151 one byte short", twoUnions.substr(0, twoUnions.size() - 1)},
        {"1/151 count 2^31", MsgBytes(151, 10).u32(6, 0x80000000u).append(UnionRecord({51, 1, 1, "Oak", 1})).b},
        {"1/151 count -1", MsgBytes(151, 10).i32(6, -1).b},
        {"1/151 without its count", MsgBytes(151, 8).b},
        {"1/156 one byte short", twoMembers.substr(0, twoMembers.size() - 1)},
        {"1/156 count 2^32-1", MsgBytes(156, 18).u32(14, 0xFFFFFFFFu).append(MemberRecord(kBram)).b},
        {"1/158 221 bytes", event.substr(0, 221)},
        {"1/161 one byte short", events.b.substr(0, events.b.size() - 1)},
        {"1/161 count 2^31", MsgBytes(161, 10).u32(6, 0x80000000u).append(event).b},
        {"1/159 151 bytes of record", OwnUnion(9, "X", 0, 0, 2).b.substr(0, 157)},
    };
    // There is no Reset between the rows: none of them may store anything, so a trace left by one
    // also fails the rows after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string console = CaptureConsole([&] { Feed(c.bytes); });
        // The refusal must also be reported. An empty list alone would not tell a refused message
        // from one that was not dispatched.
        EXPECT_NE(console.find("do not"), std::string::npos) << console;
        EXPECT_TRUE(m_pList->m_mapUnion.empty());
        EXPECT_TRUE(m_pMine->m_vMemberList.empty());
        EXPECT_TRUE(m_pMine->m_vRecord.empty());
        EXPECT_EQ(m_pPlayer->GetUnionInfo().nUnionID, 0);
    }
}
