// Notice, chat, friend, mail and union messages through the real dispatch:
// the notice line and overlay text, chat lines, friend changes, the mail list
// with its dates and unread count, mail contents and deletions, team chat, the
// union record of a regular and a training union, union building results,
// and damaged messages that change nothing.

#include <string>
#include <vector>

#include "FeatureMsgSupport.h"
#include "game/GameServices.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/SimpleInfoPage.h"
#include "ChatRoomLines.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/FriendPage.h"
#include "interface/social/MailListPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/MyTeamPage.h"
#include "interface/social/MyTrainUnionInfoPage.h"
#include "interface/social/UnionBuildingPage.h"
#include "interface/social/UnionHallPage.h"
#include "scene/PromptGuide.h"

namespace {

// 1/25: language text, colour, place, argument count and the two arguments.
MsgBytes Notice(uint32_t textID, uint32_t place, uint32_t count, const std::string& a1 = "",
                const std::string& a2 = "")
{
    // The two argument fields start 128 bytes apart, at 22 and 150, and the second ends with the
    // message at 278. The count is passed apart from the arguments, so a case can claim a count of
    // 4 while filling one field.
    MsgBytes m(25, 278);
    return m.u32(6, textID).u32(10, 0x00ccff).u32(14, place).u32(18, count).text(22, a1).text(150, a2);
}

// 1/30: channel, receiver and sender names, result and the text with its length.
MsgBytes Chat(uint32_t channel, int32_t result, const std::string& text, uint32_t length)
{
    // The fixed part is 86 bytes and ends with the length at 82; the text follows it unpadded. The
    // length is a parameter of its own so that it can disagree with the text: "hello there" with 5
    // must show "hello", and "hello" with 6 reaches one byte past the end.
    MsgBytes m(30, 86);
    m.u32(6, channel).text(10, "Aster").text(42, "Bram").u32(74, 4).i32(78, result).u32(82, length);
    return m.append(text);
}

// A 120-byte mail header.
std::string MailHeader(int32_t id, const std::string& title, int32_t sent, int32_t second, uint32_t read,
                       uint32_t value)
{
    // The buffer serves as a bare record here, so the offsets count from the record's own start
    // and the id takes bytes 0 to 3. The value at 116 comes back as the page's nGoods.
    MsgBytes h(0, 120);
    h.i32(0, id).text(36, title).i32(100, sent).i32(104, second).u32(108, read).u32(116, value);
    return h.b;
}

// Builds 1/45, a list of mails: the count at 6, then the headers back to back from 10. Three
// headers make 10 + 3 * 120 = 370 bytes. The count follows the vector, so a case that needs a
// wrong count has to cut the bytes afterwards.
std::string MailList(const std::vector<std::string>& headers)
{
    MsgBytes m(45, 10);
    m.u32(6, static_cast<uint32_t>(headers.size()));
    for (const std::string& h : headers) m.append(h);
    return m.b;
}

// 1/149: a union information message with the training flag.
MsgBytes UnionInfo(uint32_t training)
{
    MsgBytes m(149, 552);
    m.text(10, "Iron Fist").text(138, "motto").text(170, "Train at dawn");
    // The numbers differ from each other so that a field read from the wrong offset shows up in
    // the record test: 3 must arrive as the experience, 4 as the money, 5 as the level, 12 as the
    // member count and 9000 as the badge. The 7 at 454 is the rank of a regular union and the
    // level of a training one.
    m.u32(426, 1).u32(430, 3).u32(434, 4).u32(438, 5).u32(442, 6).u32(446, 12).u32(450, 9000).u32(454, 7);
    // The 9 at 462 matters for a training union, whose shown name ends in "7/9" from the values at
    // 454 and 462.
    m.u32(458, training).u32(462, 9).u32(466, 2).u32(470, 1);
    // The value at 514 is the role's position in the union, and the 77 at 530 ends up in the last
    // of the record's three spare values.
    m.u32(474, 7001).u32(514, 2).u32(530, 77);
    return m;
}

// Fixture for messages whose effects are read straight from the pages' public fields. SetUp
// fetches the pages from the interface and empties what an earlier test may have left in them, so
// each test can compare whole lists and exact counts.
class SocialMsgTest : public FeatureMsgTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the page pointers below are taken from the
        // interface it provides.
        FeatureMsgTest::SetUp();
        m_pChat = m_pInterface->GetChatRoomPage();
        m_pMail = m_pInterface->GetMailListPage();
        m_pMine = m_pInterface->GetMyGameUnionInfoPage();
        m_pTrain = m_pInterface->GetMyTrainUnionInfoPage();
        // The page table outlives a test: its records start empty.
        m_pChat->ClearMsg();
        // The id -1 stands for all mails, as the 1/44 message with -1 shows in the mail list test.
        m_pMail->DeleteMail(-1);
        m_pMine->m_stUnionInfo = CMyGameUnionInfoPage::tagMyGameUnionInfo();
        // The first 1/149 after this only marks the pages ready and the second fills the record. A
        // flag left true by an earlier test would let the first message fill it already.
        m_pMine->m_bReady = false;
        m_pTrain->m_info = CMyGameUnionInfoPage::tagMyGameUnionInfo();
        m_pTrain->m_bReady = false;
        m_pInterface->GetMyTeamPage()->m_mapTalk.clear();
        m_pMail->m_strContent.clear();
        m_pInterface->GetEssentialInformation()->SetNotifyStr("");
        // The building test expects exactly one entry per flight, so leftovers here would break
        // its count.
        m_pManager->m_vGoodsDropOut.clear();
    }

    // These pointers are borrowed from the interface in SetUp, and the fixture does not free them.
    CChatRoomPage* m_pChat = nullptr;
    CMailListPage* m_pMail = nullptr;
    CMyGameUnionInfoPage* m_pMine = nullptr;
    CMyTrainUnionInfoPage* m_pTrain = nullptr;
};

}  // namespace

// ---- Notices and chat ----

TEST_F(SocialMsgTest, NoticeLineAndOverlayText)
{
    // This gives the last case a text whose %d cannot take the string argument "Bram". It has to
    // be in place before that message is fed, since the handler looks the text up by its ID.
    SetString(199990, "%d gold");
    struct Case {
        const char* name;
        MsgBytes msg;
        const char* line;     // queued on the notice line, or "" for none
        const char* overlay;  // the overlay's notice text afterwards
    } cases[] = {
        {"count 1 at place 3: both", Notice(30174, 3, 1, "Bram"), "Bram请求加你为好友", "Bram请求加你为好友"},
        {"count 4 at place 3: no line, an empty overlay text", Notice(30174, 3, 4, "Bram"), "", ""},
        {"count 2 at place 1: the line only", Notice(102234, 1, 2, "Bram", "the tower"),
         "Bram邀请你进入the tower，是否加入队伍？", "unchanged"},
        {"an argument is text, never a format", Notice(30174, 3, 1, "%n%s"), "%n%s请求加你为好友",
         "%n%s请求加你为好友"},
        {"a conversion that does not fit its argument stays plain text", Notice(199990, 3, 1, "Bram"), "",
         "%d gold"},
    };
    for (const Case& c : cases) {
        // Emptying the list per case keeps a line queued by the previous case from satisfying
        // Prompted.
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        // The marker tells an untouched overlay from one set to an empty text: place 1 must leave
        // "unchanged", while count 4 at place 3 must replace it with "".
        m_pInterface->GetEssentialInformation()->SetNotifyStr("unchanged");
        Feed(c.msg);
        // Two cases expect no line. The one with count 4, recognised by the low byte of the count
        // at offset 18, also requires an empty prompt list; the case with the unfitting conversion
        // is judged by its overlay text alone.
        if (*c.line) {
            EXPECT_TRUE(Prompted(c.line)) << c.name;
        } else if (c.msg.b[18] == 4) {
            EXPECT_TRUE(Prompts().empty()) << c.name;
        }
        EXPECT_EQ(m_pInterface->GetEssentialInformation()->m_strNotify, c.overlay) << c.name;
    }
}

TEST_F(SocialMsgTest, ChatLines)
{
    // The channel is that of the newest stored line, with 0 standing for no line at all.
    // bRefusedNotice tells whether notice 30172 must be on the prompt line as well.
    struct Case {
        const char* name;
        MsgBytes msg;
        std::vector<std::string> lines;
        int channel;
        bool bRefusedNotice;
    } cases[] = {
        {"a line of channel 1", Chat(1, 0, "hello", 5), {"hello"}, 1, false},
        {"channel 5 becomes a system line of channel 3", Chat(5, 0, "hello", 5), {"【系统】hello"}, 3, false},
        {"only the given length is the text", Chat(1, 0, "hello there", 5), {"hello"}, 1, false},
        // The notice line is copied into the chat room as a system line.
        {"refused: notice 30172", Chat(1, -1, "hello", 5),
         {std::string("#00ccff") + vx::language::GetStringByID(30172)}, 3, true},
        {"other negative results show nothing", Chat(1, -2, "hello", 5), {}, 0, false},
        {"a length past the end: nothing", Chat(1, 0, "hello", 6), {}, 0, false},
    };
    for (const Case& c : cases) {
        // Both lists are emptied because one message can reach both: a refusal queues a notice,
        // and its copy lands in the chat room.
        m_pChat->ClearMsg();
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        Feed(c.msg);
        // The whole list is compared, so the refused case also proves that "hello" itself is not
        // shown: the one stored line is the coloured notice.
        EXPECT_EQ(ChatRoomTexts(m_pChat->m_vAllMsg), c.lines) << c.name;
        EXPECT_EQ(m_pChat->m_vAllMsg.empty() ? 0 : m_pChat->m_vAllMsg.back().nChannel, c.channel) << c.name;
        EXPECT_EQ(Prompted(vx::language::GetStringByID(30172)), c.bRefusedNotice) << c.name;
    }
}

// ---- Friends ----

TEST_F(SocialMsgTest, FriendChanges)
{
    CFriendPage* page = m_pInterface->GetFriendPage();
    // The level of the listed friend, -1 when the page's list lacks it.
    auto listed = [page](int id) {
        // The lambda reads the page's list at the time of the call, so it shows whether the page
        // was rebuilt after the player's own friend record changed.
        for (const s_friend& f : page->friendList) {
            if (f.roleid == id) return f.level;
        }
        return -1;
    };
    MsgBytes add(34, 72);
    // Kind 2 at 10 adds a friend. The online byte at 34 pushes the power to the unaligned offset
    // 35 and the name to 39.
    add.u32(6, 7002).u32(10, 2).u32(14, 30).u32(18, 2).u32(22, 1).u8(34, 1).u32(35, 4500).text(39, "Bram");
    Feed(add);
    s_friend* f = m_pPlayer->GetFriend(7002);
    // The fatal check guards the dereferences below; a plain EXPECT would go on with a null
    // pointer.
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->name, "Bram");
    EXPECT_EQ(f->level, 30);
    EXPECT_TRUE(f->online);
    EXPECT_EQ(f->power, 4500);
    EXPECT_TRUE(Prompted(vx::language::GetStringByID(30471)));
    EXPECT_EQ(listed(7002), 30);

    // Kind 1 updates a known friend. This message stops at 39 bytes, before the name, so the short
    // form has to be accepted for changes that carry no name.
    Feed(MsgBytes(34, 39).u32(6, 7002).u32(10, 1).u32(14, 31).u8(34, 0));
    EXPECT_FALSE(m_pPlayer->GetFriend(7002)->online);
    EXPECT_EQ(m_pPlayer->GetFriend(7002)->level, 31);
    EXPECT_EQ(listed(7002), 31);

    // States of kind 1: level at +9, online at +4; other kinds do nothing.
    MsgBytes states = MsgBytes::Ext(54, 18 + 21);
    // One state record of 21 bytes follows the 18-byte head. Its id is at 18, the online byte at
    // 18 + 4 = 22 and the level at 18 + 9 = 27.
    states.u32(10, 1).u32(14, 1).u32(18, 7002).u8(22, 1).u32(27, 33);
    Feed(states);
    EXPECT_TRUE(m_pPlayer->GetFriend(7002)->online);
    EXPECT_EQ(m_pPlayer->GetFriend(7002)->level, 33);
    EXPECT_EQ(listed(7002), 33);
    // The same bytes are sent again as kind 2 with the online byte cleared. If the kind were
    // ignored, the friend would go offline.
    states.u32(10, 2).u8(22, 0);
    Feed(states);
    EXPECT_TRUE(m_pPlayer->GetFriend(7002)->online);

    // The level is changed behind the page's back. A rebuild would show 40, so a listed level of
    // 33 after the unknown kind 9 proves that none took place.
    m_pPlayer->GetFriend(7002)->level = 40;
    Feed(MsgBytes(34, 39).u32(6, 7002).u32(10, 9));
    EXPECT_EQ(listed(7002), 33) << "an unknown change does not rebuild the list";
    // Kind 3 removes the friend from the player and from the page's list, so the lookup gives null
    // and the lambda -1.
    Feed(MsgBytes(34, 39).u32(6, 7002).u32(10, 3));
    EXPECT_EQ(m_pPlayer->GetFriend(7002), nullptr);
    EXPECT_EQ(listed(7002), -1);
}

// ---- Mail ----

TEST_F(SocialMsgTest, MailListDatesUnreadCountAndDeletion)
{
    // Mails 11 and 13 are unread and 12 is read, which gives the unread count of 2. The time
    // 1700000000 is 2023-11-14 22:13:20 UTC, and the second time is 86,400 s later, so the two
    // dates lie one day apart.
    Feed(MailList({MailHeader(11, "Welcome", 1700000000, 1700086400, 0, 1),
                   MailHeader(12, "Old letter", -5, -5, 1, 0), MailHeader(13, "Reward", 0, 0, 0, 2)}));
    EXPECT_EQ(m_pPlayer->GetMails().size(), 3u);
    EXPECT_EQ(gm::GetPromptGuide()->GetMailListNoReadNumber(), 2u);
    ASSERT_EQ(m_pMail->m_mapMail.size(), 3u);
    // The reference points into the page's map, so it is read only before the second list replaces
    // the entries.
    const CMailListPage::MAILINFO& first = m_pMail->m_mapMail.at(11);
    EXPECT_EQ(first.nMailID, 11);
    EXPECT_EQ(first.strTitle, "Welcome");
    EXPECT_EQ(first.strSendDate, "2023-11-14");
    EXPECT_EQ(first.strSecondDate, "2023-11-15");
    EXPECT_EQ(first.nGoods, 1);
    // The date carries no leading zeros, hence "1970-1-1" and not "1970-01-01".
    EXPECT_EQ(m_pMail->m_mapMail.at(12).strSendDate, "1970-1-1") << "a negative time is dated 0";
    EXPECT_EQ(m_pMail->m_mapMail.at(12).nRead, 1);
    EXPECT_EQ(m_pMail->m_nCurPage, 1);

    // A new unread mail counts.
    MsgBytes added(41, 126);
    // The header fills the rest of the message, 6 + 120 = 126 bytes.
    added.text(6, MailHeader(14, "News", 1700000000, 0, 0, 0));
    Feed(added);
    EXPECT_EQ(m_pPlayer->GetMails().size(), 4u);
    EXPECT_EQ(gm::GetPromptGuide()->GetMailListNoReadNumber(), 3u);

    // A second list replaces the role's mails and the page's headers.
    Feed(MailList({MailHeader(11, "Welcome", 1700000000, 1700086400, 1, 1), MailHeader(15, "Later", 0, 0, 0, 0)}));
    EXPECT_EQ(m_pPlayer->GetMails().size(), 2u);
    // Mail 11 comes back marked read and 15 is new and unread, so the count falls from 3 to 1. It
    // is taken from the new list and not added to the old one.
    EXPECT_EQ(gm::GetPromptGuide()->GetMailListNoReadNumber(), 1u);
    ASSERT_EQ(m_pMail->m_mapMail.size(), 2u) << "headers of the old list are gone";
    EXPECT_EQ(m_pMail->m_mapMail.count(12), 0u);

    // A deletion names one mail by id and takes it from both the role's mails and the page's
    // headers; mail 15 remains.
    Feed(MsgBytes(44, 10).i32(6, 11));
    EXPECT_EQ(m_pPlayer->GetMails().size(), 1u);
    EXPECT_EQ(m_pMail->m_mapMail.size(), 1u);
    Feed(MsgBytes(44, 10).i32(6, -1));
    EXPECT_TRUE(m_pMail->m_mapMail.empty());
}

TEST_F(SocialMsgTest, MailContentWithAttachments)
{
    // The count of an attachment is the value of the property with pid 101: 30 for the money, 2
    // for the potion.
    const std::string json =
        R"([{"origname":"money","uuid":"u1","propertyarray":[{"pid":101,"pvalue":30}]},)"
        R"({"origname":"potion_hp","uuid":"u2","propertyarray":[{"pid":101,"pvalue":2}]}])";
    MsgBytes m(47, 382);
    // The byte at 362 says whether JSON follows the fixed 382 bytes, and the byte at 364 is the
    // new read state. The JSON is closed with a zero byte.
    m.u32(6, 11).text(74, "Thanks for playing").u8(362, 1).u8(364, 3).append(json).append(std::string(1, '\0'));
    // The header has to be known before its content arrives. It starts with 0 for both values, so
    // the later 1 and 3 can only come from the content message.
    Feed(MailList({MailHeader(11, "Welcome", 1700000000, 1700086400, 0, 0)}));
    Feed(m);
    EXPECT_EQ(m_pMail->m_strContent, "Thanks for playing");
    EXPECT_EQ(m_pMail->m_mapMail.at(11).nGoods, 1) << "the flags go into the known header";
    EXPECT_EQ(m_pMail->m_mapMail.at(11).nRead, 3);
    ASSERT_EQ(m_pMail->m_vShownGoods.size(), 2u);
    EXPECT_EQ(m_pMail->m_vShownGoods[0].strOrigName, "money");
    EXPECT_EQ(m_pMail->m_vShownGoods[0].nCount, 30);
    EXPECT_EQ(m_pMail->m_vShownGoods[1].strOrigName, "potion_hp");

    // Without the flag the JSON is not read; broken JSON gives no attachments.
    m.u8(362, 0);
    // The JSON is still attached to this message. The empty list therefore comes from the cleared
    // flag, and it also shows that the previous attachments are dropped.
    Feed(m);
    EXPECT_TRUE(m_pMail->m_vShownGoods.empty());
    MsgBytes broken(47, 382);
    // Mail 12 is in no list fed here, so this covers two things at once: the text is shown for an
    // unknown id, and no header is made up for it.
    broken.u32(6, 12).text(74, "unknown mail").u8(362, 1).append("[{\"origname\":");
    Feed(broken);
    EXPECT_EQ(m_pMail->m_strContent, "unknown mail") << "an unknown mail still shows its text";
    EXPECT_TRUE(m_pMail->m_vShownGoods.empty());
    EXPECT_EQ(m_pMail->m_mapMail.count(12), 0u);
}

TEST_F(SocialMsgTest, TeamChatOnlyWhileTheTeamPageIsShown)
{
    CMyTeamPage* team = m_pInterface->GetMyTeamPage();
    CMyTeamPage::tagMyTeamInfo info;
    // The team holds the player and role 7002, who is the speaker in the messages below.
    info.members.resize(2);
    info.members[0].dwID = m_pPlayer->GetID();
    info.members[1].dwID = 7002;
    team->FreshMyTeam(info);
    team->ShowWindow(false);
    // The message carries a language ID at 10 and the speaker's role ID at 14, not the text
    // itself. While the page is hidden nothing is stored, not even for later.
    Feed(MsgBytes::Ext(91, 18).u32(10, 30174).u32(14, 7002));
    EXPECT_TRUE(team->m_mapTalk.empty());
    team->ShowWindow(true);
    Feed(MsgBytes::Ext(91, 18).u32(10, 30174).u32(14, 7002));
    // The size is checked first because operator[] below would insert an empty entry for a missing
    // speaker.
    ASSERT_EQ(team->m_mapTalk.size(), 1u);
    EXPECT_EQ(team->m_mapTalk[7002].strText, vx::language::GetStringByID(30174));
    // The page lives on after this test, so it is hidden again and given an empty team.
    team->ShowWindow(false);
    team->FreshMyTeam(CMyTeamPage::tagMyTeamInfo());
}

// ---- Union ----

TEST_F(SocialMsgTest, UnionRecordOfARegularAndATrainingUnion)
{
    // The first message only marks the pages ready.
    Feed(UnionInfo(0));
    EXPECT_TRUE(m_pMine->m_bReady);
    EXPECT_TRUE(m_pTrain->m_bReady);
    // The record is still empty after the first message, yet the role's own union data below is
    // already set from it: position 2 from 514, class 5 from 438 and degree 7 from 454.
    EXPECT_TRUE(m_pMine->m_stUnionInfo.strFirstText.empty());
    EXPECT_EQ(m_pPlayer->GetUnionInfo().nPosition, 2);
    EXPECT_EQ(m_pPlayer->GetUnionInfo().nClass, 5);
    EXPECT_EQ(m_pPlayer->GetUnionInfo().nDegree, 7);

    // The same bytes now fill the record, because the pages are ready.
    Feed(UnionInfo(0));
    // The record's fields take the message's values in their order.
    const CMyGameUnionInfoPage::tagMyGameUnionInfo& info = m_pMine->m_stUnionInfo;
    // The names do not match their content: strFirstText takes the text at 10, while strName takes
    // the motto at 138.
    EXPECT_EQ(info.strFirstText, "Iron Fist");
    EXPECT_EQ(info.dwBadge, 9000u);
    EXPECT_EQ(info.strName, "motto");
    EXPECT_EQ(info.dwLevel, 5u);
    EXPECT_EQ(info.dwExp, 3u);
    EXPECT_EQ(info.dwMoney, 4u);
    EXPECT_EQ(info.dwMemberNum, 12u);
    EXPECT_EQ(info.nRank, 7);
    EXPECT_EQ(info.dwValue[0], 1u);
    EXPECT_EQ(info.dwValue[1], 6u);
    EXPECT_EQ(info.dwValue[2], 77u);
    EXPECT_EQ(info.strDeclaration, "Train at dawn");
    // The member bytes are a raw little-endian copy. 7001 is 0x1B59, so the first byte is 0x59, or
    // 89.
    EXPECT_EQ(info.byMemberInfo[0], 7001 & 0xFF);
    EXPECT_EQ(m_pInterface->GetUnionBuildingPage()->GetBuildingLevel(EU_BUILDING_HALL), 2);
    EXPECT_EQ(m_pInterface->GetUnionBuildingPage()->GetBuildingLevel(EU_BUILDING_SHOP), 1);

    // A training union's record leaves the regular page.
    m_pPlayer->GetUnionInfo().nClass = 0;
    // The role's class was set to 0 just before, so the 5 at 438 would show if the training
    // message copied it. The position at 514 is changed to 4 to prove that this field is still
    // taken.
    Feed(UnionInfo(1).u32(514, 4));
    EXPECT_EQ(m_pMine->m_stUnionInfo.strFirstText, "Iron Fist");
    EXPECT_EQ(m_pTrain->m_info.strFirstText, "训练公会 7/9");
    EXPECT_EQ(m_pTrain->m_info.nRank, 7);
    EXPECT_EQ(m_pTrain->m_info.strName, "训练公会 7/9") << "the training page shows the formatted name";
    EXPECT_EQ(m_pTrain->m_info.dwLevel, 7u) << "the value at 454 is the training level";
    EXPECT_EQ(m_pPlayer->GetUnionInfo().nPosition, 4);
    EXPECT_EQ(m_pPlayer->GetUnionInfo().nClass, 0) << "the training union leaves the role's class";
}

TEST_F(SocialMsgTest, UnionBuildingResults)
{
    AllowGoodsDrops();
    CUnionHallPage* hall = m_pInterface->GetUnionHallPage();
    CUnionBuildingPage* building = m_pInterface->GetUnionBuildingPage();
    hall->ShowWindow(true);
    building->ShowWindow(true);
    // The starting values fix the flights: a contribution from 100 to 130 drops 30, and funds from
    // 500 to 800 drop 300.
    m_pPlayer->SetUnionContribute(100);
    m_pMine->m_stUnionInfo.dwMoney = 500;
    // The cases depend on their order, as each starts from the value the last one left: 130 is
    // growth, then unchanged, then 120 is a fall. For kind 10 the value picks the building and
    // second is its new level.
    struct Case {
        const char* name;
        uint32_t kind;
        int32_t value;
        int32_t second;
        int effects0;  // donation effect starts added
        int effects1;
        const char* dropped;  // goods flown into the bag, or ""
        int dropCount;
    } cases[] = {
        {"kind 5 grown: effect 0 and the contribution flies", 5, 130, 0, 1, 0, "gonghuigongxian", 30},
        {"kind 5 unchanged: no effect", 5, 130, 0, 0, 0, "", 0},
        {"kind 5 fallen: the effect without a flight", 5, 120, 0, 1, 0, "", 0},
        {"kind 9 grown: effect 1 and the funds fly", 9, 800, 0, 0, 1, "gonghuizijin", 300},
        {"kind 9 unchanged: no effect", 9, 800, 0, 0, 0, "", 0},
        {"kind 7: the class (the level)", 7, 6, 0, 0, 0, "", 0},
        {"kind 8: the experience", 8, 4, 0, 0, 0, "", 0},
        {"kind 10: the shop's level", 10, 1, 5, 0, 0, "", 0},
        {"kind 10: no third building", 10, 2, 9, 0, 0, "", 0},
    };
    for (const Case& c : cases) {
        // The effect counters keep running over the cases, so each case compares the difference.
        const int before0 = hall->m_nEffectStarts[0];
        const int before1 = hall->m_nEffectStarts[1];
        m_pManager->m_vGoodsDropOut.clear();
        Feed(MsgBytes(162, 18).u32(6, c.kind).i32(10, c.value).i32(14, c.second));
        EXPECT_EQ(hall->m_nEffectStarts[0] - before0, c.effects0) << c.name;
        EXPECT_EQ(hall->m_nEffectStarts[1] - before1, c.effects1) << c.name;
        if (*c.dropped) {
            // The fatal size check comes before the entry is indexed.
            ASSERT_EQ(m_pManager->m_vGoodsDropOut.size(), 1u) << c.name;
            EXPECT_EQ(m_pManager->m_vGoodsDropOut[0].strName, c.dropped) << c.name;
            EXPECT_EQ(m_pManager->m_vGoodsDropOut[0].nCount, c.dropCount) << c.name;
        } else {
            EXPECT_TRUE(m_pManager->m_vGoodsDropOut.empty()) << c.name;
        }
    }
    // These are the totals after all cases. The contribution ends at the fallen 120, and kind 7
    // has set both the record's level and the role's class to 6.
    EXPECT_EQ(m_pPlayer->GetUnionContribute(), 120);
    EXPECT_EQ(m_pMine->m_stUnionInfo.dwMoney, 800u);
    EXPECT_EQ(m_pMine->m_stUnionInfo.dwLevel, 6u);
    EXPECT_EQ(m_pPlayer->GetUnionInfo().nClass, 6);
    EXPECT_EQ(m_pMine->m_stUnionInfo.dwExp, 4u);
    EXPECT_EQ(building->GetBuildingLevel(EU_BUILDING_SHOP), 5);
    EXPECT_EQ(building->GetBuildingLevel(2), 0);
}

// ---- Damaged messages ----

TEST_F(SocialMsgTest, DamagedMessagesChangeNothing)
{
    // One valid mail is loaded first, so the loop can tell unchanged data from data that was
    // cleared.
    Feed(MailList({MailHeader(11, "Welcome", 0, 0, 0, 0)}));
    // Two sizes are chosen to wrap in 32 bits. 0x02222223 headers of 120 bytes are 4,294,967,400
    // bytes, which wraps to 104, and a text length of 0xFFFFFFF0 after 86 bytes would end at 70,
    // inside the message. The list cut to 10 + 119 bytes lacks just the last byte of its one
    // header.
    struct Case {
        const char* name;
        std::string bytes;
        const char* line;
    } cases[] = {
        {"1/45 count too big", MailList({MailHeader(12, "x", 0, 0, 0, 0)}).substr(0, 10 + 119),
         "mails do not fit"},
        {"1/45 count huge", MsgBytes(45, 10).u32(6, 0x02222223u).b, "mails do not fit"},
        {"1/41 short header", MsgBytes(41, 125).b, "no mail header"},
        {"54 count too big", MsgBytes::Ext(54, 18 + 20).u32(10, 1).u32(14, 1).b, "friends do not fit"},
        {"1/30 short", MsgBytes(30, 85).b, "MSG_CG_CHAT: 85 bytes"},
        {"1/30 text past the end", Chat(1, 0, "hi", 0xFFFFFFF0u).b, "does not fit"},
        {"1/25 short argument", MsgBytes(25, 100).u32(18, 1).b, "MSG_CG_SHOWGAMENOTIFY: 100 bytes"},
        {"1/149 short", MsgBytes(149, 551).b, "MSG_CG_UINON_QUEST_INFO: 551 bytes"},
        {"1/162 short", MsgBytes(162, 13).b, "MSG_CG_UINON_BUILDING_MSG: 13 bytes"},
        {"1/47 short", MsgBytes(47, 364).b, "MSG_GC_MAIL_CONTENT: 364 bytes"},
    };
    for (const Case& c : cases) {
        // The refusal is seen through its console line, so the output is captured around the feed
        // and searched for the fragment the case expects.
        const std::string log = CaptureConsole([&] { Feed(c.bytes); });
        EXPECT_NE(log.find(c.line), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(m_pPlayer->GetMails().size(), 1u) << c.name;
        EXPECT_EQ(m_pMail->m_mapMail.size(), 1u) << c.name;
        EXPECT_TRUE(m_pChat->m_vAllMsg.empty()) << c.name;
        // A short 1/149 must not even mark the page ready, although the first valid one does
        // nothing more than that to the page.
        EXPECT_FALSE(m_pMine->m_bReady) << c.name;
        EXPECT_TRUE(m_pMail->m_strContent.empty()) << c.name;
    }
}
