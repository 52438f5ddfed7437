// The chat room in process: messages laid out into runs and capped lists (with
// their voice files), the copy the town strip takes, and the page's sending,
// tabs and taps; commands read back from the loopback connection, taps through
// SDL and the UI manager on the pinned clock.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "ChatRoomLines.h"
#include "PageTap.h"
#include "TeamSupport.h"
#include "interface/items/ItemsPageTest.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/BiaoqingPage.h"
#include "interface/social/ChatPage.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/MyTeamPage.h"
#include "interface/social/PopUpPage.h"
#include "platform/linux/CCEGLView.h"
#include "scene/SceneConfigMgr.h"
#include "vxTime.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

using Msg = CChatRoomPage::tagMSGInfo;

class ChatRoomTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        ReadSceneConfig();
        m_main->SetName("Aster");
        m_room = m_pInterface->GetChatRoomPage();
        m_strip = m_pInterface->GetChatPage();
        m_room->ClearMsg();
        m_font = vx::ui::Manager::GetInstance()->GetTypeFont(0);
        ASSERT_NE(m_font, nullptr);
        ForgetPrompts();
    }
    void TearDown() override
    {
        m_room->ClearMsg();
        m_room->Close();
        ItemsPageTest::TearDown();
    }

    void Line(const char* from, const char* to, int channel, const std::string& text, bool plain = false, int vip = 0)
    {
        std::string name = from, toName = to, body = text;
        m_room->decodechatcontent(&name[0], &toName[0], channel, &body[0], static_cast<int>(body.size()), vip, plain);
    }
    float W(const std::string& s) { return m_font->GetWidthFromString(s.c_str()); }
    bool Exists(const std::string& name) { return std::ifstream(m_writable.file(name)).good(); }
    void Touch(const std::string& name) { ASSERT_TRUE(m_writable.write(name, "spx")); }
    vx::ui::EditBox* Edit() { return dynamic_cast<vx::ui::EditBox*>(m_room->GetControl(2000)); }
    void Type(const std::string& text)
    {
        Edit()->Clear();
        Edit()->InsertText(text.c_str());
    }
    // Chat lines (1/30) sent since the last call.
    std::vector<std::string> ChatSent()
    {
        std::vector<std::string> lines = SentOf(30);
        ForgetSent();
        return lines;
    }
    // The design point of a message line's name area: y is the line's y in the content area.
    void TapContent(float x, float y)
    {
        const RECTF area = hud::Rect(m_room, 1020);
        PressAt(area.left + x, area.top + y);
        Tick(16);
        ReleaseAt(area.left + x, area.top + y);
        Tick(16);
    }
    // y of the first line of the view with the scroll offset as it is.
    float FirstLineY() { return m_room->m_fOffset + hud::Height(hud::Rect(m_room, 1020)) - 40.0f; }

    CChatRoomPage* m_room = nullptr;
    CChatPage* m_strip = nullptr;
    vx::ui::TypeFont* m_font = nullptr;
};

// ---- Messages and layout ----

TEST_F(ChatRoomTest, EvictedVoiceFilesGoWhenNoListHoldsTheirMessage)
{
    Touch("v-world.spx");
    Touch("v-team.spx");
    Touch("v-keep.spx");
    m_room->OnRecieveVoice("Bram", "v-world", 1, "", 5, 2);
    m_room->OnRecieveVoice("Bram", "v-team", 7, "", 5, 2);  // the all list only
    for (int i = 0; i < 298; ++i) Line("Bram", "", 0, "line");
    ASSERT_EQ(m_room->m_vAllMsg.size(), 300u);
    Line("Bram", "", 0, "the 301st");
    EXPECT_EQ(m_room->m_vAllMsg.size(), 300u);
    EXPECT_EQ(m_room->m_vAllMsg.front().vContent.at(0).strVoiceID, "v-team") << "the oldest went first";
    EXPECT_TRUE(Exists("v-world.spx")) << "the world list still holds it";
    Line("Bram", "", 0, "the 302nd");
    EXPECT_FALSE(Exists("v-team.spx")) << "no list holds it any more";
    for (int i = 0; i < 49; ++i) Line("Bram", "", 1, "world");
    EXPECT_TRUE(Exists("v-world.spx"));
    Line("Bram", "", 1, "the 51st world line");
    EXPECT_EQ(m_room->m_vWorldMsg.size(), 50u);
    EXPECT_FALSE(Exists("v-world.spx"));

    // Emptying deletes nothing; ids that are not plain names add nothing.
    m_room->OnRecieveVoice("Bram", "v-keep", 1, "", 5, 2);
    const size_t n = m_room->m_vAllMsg.size();
    for (const char* id : {"", "../x", "a/b", "x.spx"}) m_room->OnRecieveVoice("Bram", id, 1, "", 5, 2);
    m_room->OnRecieveVoice("Bram", std::string(64, 'k').c_str(), 1, "", 5, 2);
    EXPECT_EQ(m_room->m_vAllMsg.size(), n);
    m_room->ClearMsg();
    EXPECT_TRUE(m_room->m_vAllMsg.empty() && m_room->m_vWorldMsg.empty());
    EXPECT_TRUE(Exists("v-keep.spx"));
}

TEST_F(ChatRoomTest, VoiceBubblesGrowWithTheLengthUpTo400PxAt40Seconds)
{
    m_room->Open();
    TapPage(31, 3000);
    // Width of the bubble: 160 plus 240 x seconds / 40, at most 400.
    struct Case {
        int nSeconds;
        float fWidth;
    } cases[] = {{2, 172.0f}, {20, 280.0f}, {30, 340.0f}, {40, 400.0f}, {60, 400.0f}};
    for (const Case& c : cases) {
        m_room->ClearMsg();
        m_room->OnRecieveVoice("Bram", "v-bubble", 1, "", c.nSeconds, 0);
        Tick(16);
        ASSERT_FALSE(m_room->m_vWorldMsg.empty());
        const float x0 = m_room->PrefixWidth(m_room->m_vWorldMsg.back());
        // Inside its right end the tap asks for the recording (not on the device); past it nothing.
        for (float dx : {-3.0f, 3.0f}) {
            const bool bInside = dx < 0.0f;
            m_room->m_nRequestSeconds = 0;
            ForgetSent();
            TapContent(x0 + c.fWidth + dx, FirstLineY() + 5.0f);
            EXPECT_EQ(SentOf(124).size(), bInside ? 1u : 0u) << c.nSeconds << " s, dx " << dx;
            EXPECT_EQ(m_room->m_nRequestSeconds, bInside ? c.nSeconds : 0) << c.nSeconds << " s, dx " << dx;
        }
    }
}

// A voice length from the server can be any int: a playing voice of the
// longest length is still playing when drawn, and asking for it again while it
// plays sends nothing.
TEST_F(ChatRoomTest, AVoiceOfTheLongestLengthPlaysWithoutOverflow)
{
    m_room->Open();
    m_room->OnRecieveVoice("Bram", "v-long", 1, "", INT32_MAX, 0);
    Tick(16);
    ASSERT_FALSE(m_room->m_vWorldMsg.empty());
    m_room->m_strPlayingVoiceID = "v-long";
    m_room->m_nPlayStart = 1000000;
    m_room->TurnToALLChatPage();
    m_room->Render();
    EXPECT_EQ(m_room->m_strPlayingVoiceID, "v-long");
    ForgetSent();
    m_room->PlayVoiceData("v-long", static_cast<unsigned int>(INT32_MAX));
    EXPECT_TRUE(SentOf(124).empty());
}

TEST_F(ChatRoomTest, PrefixesAndLineBreaks)
{
    // One's own private line: the private tag, 30066 and "->Cira:".
    Line("Aster", "Cira", 2, "hi");
    const Msg own = m_room->m_vPrivateMsg.back();
    EXPECT_EQ(own.strToName, "Cira");
    const float tag = std::trunc(W("[" + Text(30063) + "]") + 20.0f);
    EXPECT_EQ(m_room->PrefixWidth(own), std::trunc(tag + W(Text(30066) + "->Cira:")) + 5.0f);
    Line("Bram", "Aster", 2, "hi", false, 3);
    float vipW = 0.0f, vipH = 0.0f;
    ASSERT_TRUE(hud::IconSize(25, 3, &vipW, &vipH));
    EXPECT_EQ(m_room->PrefixWidth(m_room->m_vPrivateMsg.back()), std::trunc(std::trunc(tag + vipW) + W("Bram:")) + 5.0f);
    // No VIP icon outside 1-15.
    for (int vip : {0, -1, 16, 1000}) {
        Line("Bram", "", 1, "x", false, vip);
        EXPECT_EQ(m_room->PrefixWidth(m_room->m_vWorldMsg.back()),
                  std::trunc(std::trunc(W("[" + Text(30062) + "]") + 20.0f) + W("Bram:")) + 5.0f)
            << vip;
    }

    // A line one character too long ends before that character, which starts the next line.
    Line("Bram", "", 1, "x");
    const float prefix = m_room->PrefixWidth(m_room->m_vWorldMsg.back());
    const int fit = static_cast<int>((m_room->AvailableWidth() - prefix) / W("a"));
    Line("Bram", "", 1, std::string(fit, 'a'));
    EXPECT_EQ(ChatRoomTexts(m_room->m_vWorldMsg).back(), std::string(fit, 'a'));
    EXPECT_EQ(m_room->m_vWorldMsg.back().vContent.size(), 1u) << "exactly as wide as the area";
    Line("Bram", "", 1, std::string(fit, 'a') + "b");
    const Msg& broken = m_room->m_vWorldMsg.back();
    ASSERT_EQ(broken.vContent.size(), 2u);
    EXPECT_EQ(broken.vContent[0].strText, std::string(fit, 'a'));
    EXPECT_EQ(broken.vContent[1].strText, "b");

    // Notices split at "#BR#"; an empty text has no run, or one empty run when split plainly.
    Line("", "", 3, "first#BR#second", true);
    EXPECT_EQ(m_room->m_vAnnounceMsg.back().vContent.size(), 2u);
    EXPECT_EQ(m_room->m_vAnnounceMsg.back().vContent[0].strText, "first");
    EXPECT_EQ(m_room->m_vAnnounceMsg.back().vContent[1].strText, "second");
    EXPECT_EQ(m_room->m_vAnnounceMsg.back().strName, Text(30408));
    Line("Bram", "", 1, "", false);
    EXPECT_TRUE(m_room->m_vWorldMsg.back().vContent.empty());
    EXPECT_TRUE(m_strip->messages.back().vContent.empty()) << "the strip gets it without a run";
    Line("", "", 3, "", true);
    ASSERT_EQ(m_room->m_vAnnounceMsg.back().vContent.size(), 1u);
    EXPECT_EQ(m_room->m_vAnnounceMsg.back().vContent[0].strText, "");
}

TEST_F(ChatRoomTest, ListsAndTheStripCopy)
{
    struct Case {
        const char* name;
        std::function<void()> add;
        size_t all, world, priv, uni, team, announce;
        int strip;
    } cases[] = {
        {"world", [&] { Line("Bram", "", 1, "w"); }, 1, 1, 0, 0, 0, 0, 1},
        {"channel 0: the all tab only", [&] { Line("Bram", "", 0, "g"); }, 1, 0, 0, 0, 0, 0, 1},
        {"private", [&] { Line("Bram", "Aster", 2, "p"); }, 1, 0, 1, 0, 0, 0, 1},
        {"union", [&] { Line("Bram", "", 4, "u"); }, 1, 0, 0, 1, 0, 0, 1},
        {"announcement", [&] { Line("", "", 3, "a", true); }, 1, 0, 0, 0, 0, 1, 1},
        {"channel 5 and 9 are ignored", [&] { Line("Bram", "", 5, "x"), Line("Bram", "", 9, "x"); }, 0, 0, 0, 0, 0, 0, 0},
        {"invitation: the all tab only", [&] { m_room->CreateBaInvitationMsg(12, "Cira", 3); }, 1, 0, 0, 0, 0, 0, 1},
        {"team line", [&] { m_room->decodesysteaminfo("Cira", 77, 2001, 0); }, 1, 0, 0, 0, 1, 0, 1},
        {"team line of a scene without configuration", [&] { m_room->decodesysteaminfo("Cira", 77, 4242, 0); }, 0, 0,
         0, 0, 0, 0, 0},
        {"team line of a level outside the scene's", [&] { m_room->decodesysteaminfo("Cira", 77, 2001, 7); }, 0, 0, 0,
         0, 0, 0, 0},
        {"voice of the union", [&] { m_room->OnRecieveVoice("Bram", "v-1", 4, "", 3, 1); }, 1, 0, 0, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        m_room->ClearMsg();
        m_strip->ClearChatContent();
        c.add();
        EXPECT_EQ(m_room->m_vAllMsg.size(), c.all) << c.name;
        EXPECT_EQ(m_room->m_vWorldMsg.size(), c.world) << c.name;
        EXPECT_EQ(m_room->m_vPrivateMsg.size(), c.priv) << c.name;
        EXPECT_EQ(m_room->m_vUnionMsg.size(), c.uni) << c.name;
        EXPECT_EQ(m_room->m_vTeamMsg.size(), c.team) << c.name;
        EXPECT_EQ(m_room->m_vAnnounceMsg.size(), c.announce) << c.name;
        EXPECT_EQ(static_cast<int>(m_strip->messages.size()), c.strip) << c.name << ": one copy per message";
    }

    // The strip's copy of a team line is the plain sentence; the room's runs carry the link on the last piece.
    m_room->ClearMsg();
    m_room->decodesysteaminfo("Cira", 77, 2001, 0);
    ASSERT_EQ(m_strip->messages.back().vContent.size(), 1u);
    EXPECT_EQ(m_strip->messages.back().vContent[0].nType, 0);
    EXPECT_EQ(m_strip->messages.back().vContent[0].strText.rfind("Cira", 0), 0u);
    const Msg& team = m_room->m_vTeamMsg.back();
    EXPECT_EQ(team.vContent.front().strText, "Cira");
    EXPECT_EQ(team.vContent.front().dwColor, 0xff4c8cceu);
    EXPECT_EQ(team.vContent.back().nTeamID, 77);
    EXPECT_EQ(team.vContent.back().dwColor, 0xffff0000u);

    // The text ends at the received length or a zero before it; names at 32 bytes.
    m_room->ClearMsg();
    char text[16] = "abc";
    std::string longName(40, 'n');
    char to[1] = "";
    m_room->decodechatcontent(&longName[0], to, 1, text, 12, 0, false);
    EXPECT_EQ(ChatRoomText(m_room->m_vAllMsg.back()), "abc");
    EXPECT_EQ(m_room->m_vAllMsg.back().strName, std::string(32, 'n'));
}

// ---- Sending, tabs and taps ----

TEST_F(ChatRoomTest, WorldAndPrivateLinesAreSentWithTheirRefusals)
{
    m_main->SetLevel(30);
    m_room->Open();
    ForgetSent();
    // The world cool-down counts the game clock.
    Type("hello");
    TapPage(31, 4003);
    std::vector<std::string> sent = ChatSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 86u + 6u);
    EXPECT_EQ(LE32(sent[0], 6), 1u);
    EXPECT_EQ(sent[0].substr(42, 6), std::string("Aster\0", 6));
    EXPECT_EQ(LE32(sent[0], 82), 6u);
    EXPECT_EQ(sent[0].substr(86), std::string("hello\0", 6));
    EXPECT_STREQ(Edit()->GetEditTextUTF8(), "");
    Tick(9999 - 32);
    Type("again");
    TapPage(31, 4003);
    EXPECT_TRUE(ChatSent().empty());
    EXPECT_TRUE(Prompted(30661));
    Type("again");
    TapPage(31, 4003);
    EXPECT_EQ(ChatSent().size(), 1u) << "10,000 ms after the first";

    // Private: "/Cira/hello" goes to Cira and "/Cira/" comes back into the input.
    TapPage(31, 3001);
    Type("/Cira/hello");
    TapPage(31, 4003);
    sent = ChatSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 92u);
    EXPECT_EQ(LE32(sent[0], 6), 2u);
    EXPECT_EQ(sent[0].substr(10, 5), std::string("Cira\0", 5));
    EXPECT_STREQ(Edit()->GetEditTextUTF8(), "/Cira/");
    // 100 CJK characters and one more byte: 201 GBK bytes.
    std::string longText;
    for (int i = 0; i < 100; ++i) longText += "\xe5\x90\x8d";
    struct Refusal {
        std::string input;
        const char* left;  // the input afterwards; null: as it was
        int notice;
    };
    const Refusal refusals[] = {
        {"/Cira/", "", 0},
        {"Cira/hello", "", 0},
        {"//hello", "", 0},
        {"/" + std::string(32, 'n') + "/hello", nullptr, 30853},
        {"/Cira/" + longText + "x", "/Cira/", 30459},
    };
    for (const Refusal& r : refusals) {
        ForgetPrompts();
        Type(r.input);
        TapPage(31, 4003);
        EXPECT_TRUE(ChatSent().empty()) << r.input;
        EXPECT_EQ(std::string(Edit()->GetEditTextUTF8()), r.left ? r.left : r.input) << r.input;
        if (r.notice) {
            EXPECT_TRUE(Prompted(r.notice)) << r.input;
        }
    }
}

TEST_F(ChatRoomTest, LevelNineSwitchesToTheWorldTabWithAToastAndBlocksSending)
{
    m_main->SetLevel(9);
    m_room->Open();
    TapPage(31, 3001);
    ForgetPrompts();
    TapPage(31, 3000);
    EXPECT_TRUE(Prompted(160161));
    EXPECT_EQ(m_room->m_nTab, 1);
    EXPECT_FALSE(m_room->GetControl(4003)->IsEnable());
    EXPECT_FALSE(m_room->GetControl(4005)->IsEnable());
    m_main->SetLevel(10);
    Tick(16);
    EXPECT_TRUE(m_room->GetControl(4003)->IsEnable());
}

TEST_F(ChatRoomTest, TapsOnNamesAndLinks)
{
    m_main->SetLevel(30);
    m_room->Open();
    CPopUpPage* menu = m_pInterface->GetPopUpPage();
    menu->ShowWindow(false);
    const float pitch = static_cast<float>(m_font->GetFontSize()) + 20.0f;

    // One's own name in the world tab opens nothing.
    Line("Aster", "", 1, "mine");
    Tick(16);
    TapContent(30.0f, FirstLineY() + 5.0f);
    EXPECT_FALSE(menu->IsVisible());
    // One's own private line opens the menu for the receiver.
    TapPage(31, 3001);
    Line("Aster", "Cira", 2, "to Cira");
    Tick(16);
    TapContent(30.0f, FirstLineY() + 5.0f);
    EXPECT_TRUE(menu->IsVisible());
    EXPECT_EQ(menu->playerName, "Cira");
    EXPECT_EQ(menu->playerId, 0u);
    EXPECT_EQ(menu->Parent(), m_room);
    menu->Close();

    // The team link: an 18-byte 1/81 (inside the relay 1/50) and the room closes.
    TapPage(31, 3004);
    m_room->decodesysteaminfo("Cira", 77, 2001, 0);
    Tick(16);
    const CChatRoomPage::tagMsgContent link = m_room->m_vTeamMsg.back().vContent.back();
    float y = FirstLineY();
    for (size_t i = 1; i < m_room->m_vTeamMsg.back().vContent.size(); ++i) {
        if (m_room->m_vTeamMsg.back().vContent[i].fX <= 20.9f) y -= pitch;
    }
    ForgetSent();
    TapContent(link.fX + 4.0f, y + 5.0f);
    const std::vector<std::string> relays = SentOf(50);
    ASSERT_EQ(relays.size(), 1u);
    EXPECT_EQ(relays[0].size(), 14u + 18u);
    EXPECT_EQ(static_cast<uint8_t>(relays[0][15]), 81);
    EXPECT_EQ(LE32(relays[0], 14 + 6), 77u);
    EXPECT_FALSE(m_room->IsVisible());

    // The invitation link: nothing while in a team, else 247/281 with the values as they came.
    m_room->Open();
    TapPage(31, 3003);
    m_room->ClearMsg();
    m_room->CreateBaInvitationMsg(12, "Cira", 3);
    Tick(16);
    const CChatRoomPage::tagMsgContent invite = m_room->m_vAllMsg.back().vContent.front();
    CMyTeamPage* team = m_pInterface->GetMyTeamPage();
    for (bool inTeam : {true, false}) {
        HoldTeam(team, inTeam);
        ForgetSent();
        TapContent(invite.fX + 4.0f, FirstLineY() + 5.0f);
        const std::vector<std::string> joins = SentOf(247, 281);
        ASSERT_EQ(joins.size(), inTeam ? 0u : 1u) << inTeam;
        if (!inTeam) {
            EXPECT_EQ(joins[0].size(), 58u);
            EXPECT_EQ(LE32(joins[0], 42), 1u);
            EXPECT_EQ(LE32(joins[0], 46), 12u);
            EXPECT_EQ(LE32(joins[0], 50), 3u);
        }
    }
    HoldTeam(team, false);

    // The emoticon button shows and hides the picker.
    CBiaoqingPage* faces = m_pInterface->GetBiaoqingPage();
    faces->ShowWindow(false);
    TapPage(31, 4002);
    EXPECT_TRUE(faces->IsVisible());
    // The picker is the pop-up now; with the room in front again the button closes it.
    m_room->BeginPopup();
    TapPage(31, 4002);
    EXPECT_FALSE(faces->IsVisible());
    // The picker goes with the room: its close button closes both.
    TapPage(31, 4002);
    ASSERT_TRUE(faces->IsVisible());
    m_room->BeginPopup();
    TapPage(31, 5000);
    EXPECT_FALSE(m_room->IsVisible());
    EXPECT_FALSE(faces->IsVisible()) << "no picker left over the town";
}

// Typing in the input line: with the physical keyboard of this platform the
// room stays where it is (tabs, history and the close button on the screen)
// through the tap, its release and the typing; with a touch device's
// on-screen keyboard it moves up out of the keyboard's way and comes back
// centred on a touch elsewhere.
TEST_F(ChatRoomTest, TypingMovesTheRoomOnlyForAnOnScreenKeyboard)
{
    for (bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "on-screen keyboard" : "physical keyboard");
        cc::CCEGLView::setKeyboardFrameStandIn(frame);
        m_room->Open();
        Tick(16);
        const RECTF home = *m_room->GetRect();
        TapPage(31, 2000);
        TypeText("hello");
        Tick(16);
        EXPECT_STREQ(Edit()->GetEditTextUTF8(), "hello");
        const RECTF typing = *m_room->GetRect();
        if (frame) {
            EXPECT_NE(typing.top, home.top) << "moved up for the keyboard";
        } else {
            EXPECT_EQ(typing.top, home.top) << "the room stays put while typing";
            EXPECT_EQ(typing.left, home.left);
            const RECTF close = hud::Rect(m_room, 5000);
            EXPECT_GE(close.top, 0.0f) << "the close button stays on the screen";
            EXPECT_LE(close.bottom, 640.0f);
        }
        // A touch elsewhere in the room: centred again.
        const RECTF area = hud::Rect(m_room, 1020);
        PressAt(area.left + 10.0f, area.top + 10.0f);
        Tick(16);
        ReleaseAt(area.left + 10.0f, area.top + 10.0f);
        Tick(16);
        EXPECT_EQ(m_room->GetRect()->top, home.top);
        Edit()->Clear();
        m_room->Close();
    }
    cc::CCEGLView::setKeyboardFrameStandIn(false);
}

// A face goes into the input on a quick tap (press and release before the
// next frame) as on a held one; after typing in the raised room one tap on
// the emoticon button opens the picker, also when it was left open before.
TEST_F(ChatRoomTest, EmoticonsComeOnOneTapAfterTyping)
{
    CBiaoqingPage* faces = m_pInterface->GetBiaoqingPage();
    m_room->Open();
    Tick(16);
    for (bool quick : {true, false}) {
        // The picker is left open from before (quick) or closed; typing hides it.
        if (quick) {
            m_room->BeginPopup();
            TapPage(31, 4002);
            ASSERT_TRUE(faces->IsVisible());
        } else {
            faces->ShowWindow(false);
        }
        m_room->BeginPopup();
        // Typing: a tap in the input line raises the room, then text comes.
        TapPage(31, 2000);
        TypeText("hi");
        ASSERT_STREQ(Edit()->GetEditTextUTF8(), "hi") << quick;
        TapPage(31, 4002);
        ASSERT_TRUE(faces->IsVisible()) << quick << ": one tap opens the picker";
        float x = 0.0f, y = 0.0f;
        WindowCentre(*faces->GetControl(4001), &x, &y);
        PressAt(x, y);
        if (!quick) Tick(200);
        ReleaseAt(x, y);
        Tick(16);
        Tick(16);
        EXPECT_STREQ(Edit()->GetEditTextUTF8(), "hi[/A3]") << quick;
        EXPECT_FALSE(faces->IsVisible()) << quick;
        Edit()->Clear();
    }
}

}  // namespace

namespace {

// Glyphs (with their colours, outline copies left out) and icons the chat room draws.
class RoomProbe : public vx::ui::DrawProbe {
public:
    explicit RoomProbe(vx::ui::Dialog* pRoom) : m_pRoom(pRoom) { vx::ui::g_pDrawProbe = this; }
    ~RoomProbe() override { vx::ui::g_pDrawProbe = nullptr; }
    void DialogBegin(vx::ui::Dialog* p) override { m_bIn = p == m_pRoom; }
    void DialogEnd(vx::ui::Dialog*) override { m_bIn = false; }
    void ControlBegin(vx::ui::Control*) override { ++m_nControl; }
    void ControlEnd(vx::ui::Control*) override { --m_nControl; }
    void Button(vx::ui::Control*, const RECTF&, bool, bool) override {}
    bool Glyph(unsigned int code, float, float, float, float, uint32_t dwColor, bool bOutline) override
    {
        if (m_bIn && m_nControl == 0 && !bOutline) glyphs.push_back({code, dwColor});
        return true;
    }
    void Icon(unsigned int nSet, unsigned int nIcon, float, float, float, float, bool) override
    {
        if (m_bIn) icons.push_back({nSet, nIcon});
    }
    void MissingImageSet(unsigned int) override {}
    // The colours the character was drawn in.
    std::vector<uint32_t> ColoursOf(char c) const
    {
        std::vector<uint32_t> out;
        for (const auto& g : glyphs) {
            if (g.first == static_cast<unsigned int>(c)) out.push_back(g.second);
        }
        return out;
    }
    bool Drew(unsigned int nSet, unsigned int nIcon) const
    {
        for (const auto& i : icons) {
            if (i.first == nSet && i.second == nIcon) return true;
        }
        return false;
    }

    std::vector<std::pair<unsigned int, uint32_t>> glyphs;
    std::vector<std::pair<unsigned int, unsigned int>> icons;

private:
    vx::ui::Dialog* m_pRoom;
    bool m_bIn = false;
    int m_nControl = 0;
};

}  // namespace

// A system notice's colour code colours its text, in the all tab as in the
// announcement tab, and an emoticon code in a player's line is its face (the
// picker's animation 3, a face of image set 26).
TEST_F(ChatRoomTest, NoticeColoursAndEmoticonsAreDrawnNotSpelt)
{
    Line("", "", 3, "#00ccffQ notice", true);
    Line("Bram", "", 1, "Z[/A3]Z");
    const auto& anims = vx::ui::Manager::GetInstance()->GetSequenceAnims();
    ASSERT_GT(anims.size(), 3u);
    ASSERT_FALSE(anims[3].keyframes.empty());
    const auto& face = anims[3].keyframes.back();
    ASSERT_EQ(face.srcImageSetID, 26);
    m_room->Open();
    for (int tab : {0, 3}) {
        SCOPED_TRACE(tab);
        m_room->m_nTab = tab;
        RoomProbe probe(m_room);
        Tick(16);
        const std::vector<uint32_t> q = probe.ColoursOf('Q');
        ASSERT_FALSE(q.empty()) << "the notice is drawn";
        for (uint32_t c : q) EXPECT_EQ(c, 0xff00ccffu) << std::hex << c;
        EXPECT_TRUE(probe.ColoursOf('#').empty()) << "the code itself is not spelt";
        if (tab == 0) {
            EXPECT_EQ(probe.ColoursOf('Z').size(), 2u);
            EXPECT_TRUE(probe.Drew(26, face.iconID)) << "the face is drawn";
            EXPECT_TRUE(probe.ColoursOf('/').empty()) << "its code is not spelt";
        }
    }
}
