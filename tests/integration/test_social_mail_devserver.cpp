// The headless client against devserver with seven mails and three chat
// lines: the strip keeps the lines with one private line counted; the
// mailbox's list, opening, taking and deleting go wrapped over the socket and
// devserver's answers reach the page (page text, newest first, three of five
// goods, the bag check before taking, the deletes of every plain mail).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DevServerProcess.h"
#include "PageTap.h"
#include "PinnedTimeZone.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/ChatPage.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/MailListPage.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "vxModel/vxModelManager.h"

namespace {

class integration_social_mail : public WorldScenario {
protected:
    void Tap(unsigned int nID)
    {
        const RECTF rc = hud::Rect(m_pInterface->GetMailListPage(), nID);
        PressAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
        Tick(16);
        ReleaseAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
        Tick(16);
    }

    // Mail dates are local calendar dates.
    PinnedTimeZone m_zone;
};

TEST_F(integration_social_mail, strip_lines_and_the_mailbox_over_the_socket)
{
    DevServerProcess server({"--world", "--mails", "7", "--chat-lines", "3", "--var", "mainbar_vicon_3=1"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();

    CChatPage* strip = m_pInterface->GetChatPage();
    ASSERT_TRUE(FramesUntil([&] { return strip->messages.size() == 3u; })) << server.log();
    EXPECT_EQ(strip->unreadPrivate, 1) << "Briar's private line";
    EXPECT_EQ(strip->messages[1].strName, "Briar");

    CMailListPage* mail = m_pInterface->GetMailListPage();
    mail->Open();
    ASSERT_TRUE(FramesUntil([&] { return mail->m_mapMail.size() == 7u; })) << server.log();
    EXPECT_EQ(server.grep("devserver: mail list of 7 mails").size(), 1u) << server.log();
    EXPECT_STREQ(mail->GetControl(2003)->GetWindowText(), "1/2");
    EXPECT_EQ(mail->MailOfRow(0), 207);

    // The newest mail: five goods, three shown; a full bag refuses to take them.
    Tap(3000);
    ASSERT_TRUE(FramesUntil([&] { return !mail->m_vShownGoods.empty(); })) << server.log();
    EXPECT_EQ(mail->m_vShownGoods.size(), 3u);
    EXPECT_EQ(server.recordedHex("mail-open").size(), 1u);
    CPlayer* me = m_pManager->GetMainPlayer();
    me->SaveVarInt("BAG_COUNT", 0);
    Tap(2008);
    for (int i = 0; i < 10; ++i) Tick(16);
    EXPECT_TRUE(server.recordedHex("mail-take").empty()) << server.log();

    // The third newest holds only gold and exp: taken with a full bag, it comes back without goods.
    Tap(3002);
    ASSERT_TRUE(FramesUntil([&] { return mail->m_vShownGoods.size() == 2u; })) << server.log();
    Tap(2008);
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("devserver: mail 205 taken").empty(); })) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return mail->m_vShownGoods.empty(); })) << server.log();
    EXPECT_EQ(mail->m_mapMail.at(205).nGoods, 0);

    // Delete all: every mail without goods (now five of seven) goes, each confirmed.
    Tap(2007);
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    ASSERT_NE(box->m_pfnYes, nullptr);
    box->m_pfnYes(nullptr);
    box->Close();
    ASSERT_TRUE(FramesUntil([&] { return mail->m_mapMail.size() == 2u; })) << server.log();
    EXPECT_EQ(server.recordedHex("mail-delete").size(), 5u);
    EXPECT_STREQ(mail->GetControl(2003)->GetWindowText(), "1/1");
    mail->Close();
}

// The mail badge counts the mailbox's unread mails: the town's list, a mail
// read, and the list that comes again when the town is loaded once more agree.
TEST_F(integration_social_mail, the_badge_counts_the_mailboxs_unread_mails)
{
    DevServerProcess server({"--world", "--social", "--mails", "7", "--var", "mainbar_vicon_3=1"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPromptGuide* guide = m_pManager->GetPromptGuide();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_TRUE(FramesUntil([&] { return !me->GetMails().empty(); })) << server.log();
    EXPECT_EQ(guide->GetMailListNoReadNumber(), 2u) << "the newest two";

    CMailListPage* mail = m_pInterface->GetMailListPage();
    mail->Open();
    ASSERT_TRUE(FramesUntil([&] { return mail->m_mapMail.size() == 7u; })) << server.log();
    EXPECT_EQ(guide->GetMailListNoReadNumber(), 2u);
    Tap(3000);
    ASSERT_TRUE(FramesUntil([&] { return mail->m_mapMail.at(207).nRead != 0; })) << server.log();
    mail->Close();
    EXPECT_EQ(guide->GetMailListNoReadNumber(), 1u);

    // The town loaded again (as on a way back): its list is the same mailbox.
    // The chat line follows the list.
    CChatPage* strip = m_pInterface->GetChatPage();
    strip->messages.clear();
    std::string loaded = WireHead(23) + WireU32(1000) + WireU32(0) +
                         WireU32(me->GetID()) + WireField(me->GetName(), 32);
    ASSERT_EQ(1, m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(&loaded[0]),
                                             static_cast<int>(loaded.size())));
    ASSERT_TRUE(FramesUntil([&] { return !strip->messages.empty(); })) << server.log();
    EXPECT_EQ(guide->GetMailListNoReadNumber(), 1u) << server.log();
    EXPECT_EQ(me->GetMails().size(), 7u);
}

// Taking a mail's goods credits them: the currencies and experience go to
// the role and the goods into the bag; the mail then holds nothing.
TEST_F(integration_social_mail, taken_goods_reach_the_role)
{
    DevServerProcess server({"--world", "--mails", "7", "--var", "mainbar_vicon_3=1"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    CMailListPage* mail = m_pInterface->GetMailListPage();
    mail->Open();
    ASSERT_TRUE(FramesUntil([&] { return mail->m_mapMail.size() == 7u; })) << server.log();
    struct Value {
        const char* what;
        std::function<long()> read;
    };
    const Value values[] = {
        {"gold", [&] { return static_cast<long>(me->GetGold()); }},
        {"exp", [&] { return static_cast<long>(me->GetExp()); }},
        {"potion_hp", [&] { return static_cast<long>(me->GetGoodsAmountInBags("potion_hp")); }},
    };
    struct Take {
        unsigned int row;
        int mailId;
        long gained[3];  // gold, exp, potions
    } takes[] = {
        {3002, 205, {500, 1200, 0}},
        {3001, 206, {0, 0, 2}},
    };
    for (const Take& t : takes) {
        SCOPED_TRACE(t.mailId);
        long before[3];
        for (int i = 0; i < 3; ++i) before[i] = values[i].read();
        Tap(t.row);
        ASSERT_TRUE(FramesUntil([&] { return !mail->m_vShownGoods.empty(); })) << server.log();
        Tap(2008);
        ASSERT_TRUE(FramesUntil([&] { return mail->m_vShownGoods.empty(); })) << server.log();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(values[i].read() - before[i], t.gained[i]) << values[i].what << "\n" << server.log();
        }
        EXPECT_EQ(mail->m_mapMail.at(t.mailId).nGoods, 0);
    }
    mail->Close();
}

}  // namespace
