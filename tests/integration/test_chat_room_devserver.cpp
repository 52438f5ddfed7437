// The chat room against devserver with a second client (Briar) logged in:
// private and world lines relayed under the sender's logged-in name and VIP
// level, whatever the client wrote; voice messages recorded through the
// engine's capture seam (the tone input), sent as 1/123 with their seconds,
// relayed, fetched with 1/124, stored and played with the music muted. Pinned
// game clock, touches through SDL and the UI manager.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "DevServerProcess.h"
#include "PageTap.h"
#include "SecondClient.h"
#include "ToneInput.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "vxLanguage/vxLanguage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/VersionUpdatePage.h"
#include "interface/social/ChatRoomPage.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "SimpleAudioEngine.h"
#include "vxTool/SpeexPlayer.h"
#include "vxTool/VoiceMessage.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

uint32_t ChatLE32(const std::string& b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

class integration_chat_room : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");
        cc::SetAudioInputQueueFactory(&tone::NewInput);
    }
    void TearDown() override
    {
        cc::StopRecord();
        tone::WaitForStartedEncoder();
        cc::SpeexPlayer::shareMySpeexPlayer()->stopPlay();
        cc::SetAudioInputQueueFactory(nullptr);
        if (m_room) {
            m_room->ClearMsg();
            m_room->Close();
        }
        WorldScenario::TearDown();
    }

    // In town with the room open and Briar logged in on a second connection.
    ::testing::AssertionResult EnterWithBriar(const DevServerProcess& server)
    {
        if (!EnterTheTown(server.loginPort())) return ::testing::AssertionFailure() << server.log();
        m_other.reset(new SecondClient(server.gamePort()));
        if (!m_other->LogIn(versionupdate::GetLogicServerInfo().strToken) || m_other->WaitFor(7).empty())
            return ::testing::AssertionFailure() << "second login\n" << server.log();
        if (!m_other->Send(WireHead(8) + WireU32(7002)) || !server.waitFor("enter game role 7002"))
            return ::testing::AssertionFailure() << server.log();
        m_pInterface->HideAll();
        vx::ui::Manager::GetInstance()->EndPopup();
        m_room = m_pInterface->GetChatRoomPage();
        m_room->ClearMsg();
        m_room->Open();
        Tick(16);
        return ::testing::AssertionSuccess();
    }
    vx::ui::EditBox* Edit() { return dynamic_cast<vx::ui::EditBox*>(m_room->GetControl(2000)); }
    void Send(const std::string& text)
    {
        Edit()->Clear();
        Edit()->InsertText(text.c_str());
        TapPage(31, 4003);
    }
    // Holds the talk button for the time on the game clock (moving by dy
    // half-way when asked) and lets go on it.
    void Hold(uint32_t dwMillis, float dy = 0.0f)
    {
        const RECTF button = hud::Rect(m_room, 4005);
        const float x = (button.left + button.right) / 2.0f;
        const float y = (button.top + button.bottom) / 2.0f;
        PressAt(x, y);
        Tick(1);
        ASSERT_TRUE(m_room->m_bRecording);
        ASSERT_TRUE(tone::WaitForWholeTone());
        if (dy != 0.0f) {
            DragTo(x, y + dy);
            Tick(1);
            EXPECT_TRUE(m_room->m_bCancelSign) << "the cancel sign shows until the finger is lifted";
            EXPECT_FALSE(m_room->m_bRecording);
        }
        Tick(static_cast<int>(dwMillis) - (dy != 0.0f ? 2 : 1));
        ReleaseAt(x, y + dy);
        Tick(1);
        EXPECT_FALSE(m_room->m_bCancelSign);
        ASSERT_TRUE(tone::WaitForEncoder());
        ASSERT_TRUE(FramesUntil([&] { return !m_room->m_sendWait.bPending; }));
    }
    // Taps the bubble of the only message in the view.
    void TapBubble()
    {
        const RECTF area = hud::Rect(m_room, 1020);
        const float y = m_room->m_fOffset + hud::Height(area) - 40.0f;
        const float x = m_room->PrefixWidth(m_room->m_vAllMsg.back()) + 30.0f;
        PressAt(area.left + x, area.top + y);
        Tick(16);
        ReleaseAt(area.left + x, area.top + y);
        Tick(16);
    }
    // The next command of that byParam Briar receives, while the client's frames run.
    std::string OtherGets(int byParam)
    {
        std::string got;
        FramesUntil([&] { return !(got = m_other->WaitFor(byParam, 5)).empty(); }, 300);
        return got;
    }
    bool Exists(const std::string& name) { return std::ifstream(m_writable.file(name)).good(); }

    CChatRoomPage* m_room = nullptr;
    std::unique_ptr<SecondClient> m_other;
};

TEST_F(integration_chat_room, lines_are_relayed_under_the_logged_in_name)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterWithBriar(server));
    // What the client writes as its name is not what the others see.
    m_pManager->GetMainPlayer()->SetName("Mallory");

    TapPage(31, 3001);
    Send("/Cira/hello");
    ASSERT_TRUE(FramesUntil([&] { return server.recordedHex("chat").size() == 1; })) << server.log();
    const std::string cira = server.recordedHex("chat")[0];
    EXPECT_EQ(cira.size(), 2u * 92u);
    EXPECT_EQ(HexLE32(cira, 6), 2u);
    EXPECT_EQ(cira.substr(20, 10), "4369726100") << "Cira at 10";
    EXPECT_STREQ(Edit()->GetEditTextUTF8(), "/Cira/");
    // Cira is not online: the line comes back refused (status -1) and shows notice 30172.
    ASSERT_TRUE(FramesUntil([&] {
        for (const auto& p : m_pInterface->GetPromptPage()->m_listPrompt) {
            if (p.strText.find(vx::language::GetStringByID(30172)) != std::string::npos) return true;
        }
        return false;
    })) << server.log();

    Send("/Briar/hi");
    const std::string relayed = OtherGets(30);
    ASSERT_GE(relayed.size(), 89u) << server.log();
    EXPECT_EQ(ChatLE32(relayed, 6), 2u);
    EXPECT_EQ(std::string(relayed.c_str() + 42), "Aster") << "the logged-in name, not Mallory";
    EXPECT_EQ(ChatLE32(relayed, 74), 1u) << "the role data's VIP level";
    EXPECT_EQ(std::string(relayed.c_str() + 86), "hi");
    // The sender sees its own line as the server relays it.
    ASSERT_TRUE(FramesUntil([&] { return !m_room->m_vPrivateMsg.empty(); })) << server.log();
    EXPECT_EQ(m_room->m_vPrivateMsg.back().strName, "Aster");
    EXPECT_EQ(m_room->m_vPrivateMsg.back().strToName, "Briar");

    TapPage(31, 3000);
    Send("hello all");
    const std::string world = OtherGets(30);
    ASSERT_FALSE(world.empty()) << server.log();
    EXPECT_EQ(ChatLE32(world, 6), 1u);
    ASSERT_TRUE(FramesUntil([&] { return !m_room->m_vWorldMsg.empty(); })) << server.log();
    EXPECT_EQ(m_room->m_vWorldMsg.back().nVipLevel, 1);
}

TEST_F(integration_chat_room, voice_messages_are_recorded_sent_fetched_and_played)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterWithBriar(server));
    ccaudio::SimpleAudioEngine* audio = ccaudio::SimpleAudioEngine::getInstance();

    Hold(1000);
    EXPECT_TRUE(server.recordedHex("chat-voice").empty()) << "a 1-second recording sends nothing";
    Hold(2000);
    ASSERT_TRUE(FramesUntil([&] { return server.recordedHex("chat-voice").size() == 1; })) << server.log();
    const std::string head = server.recordedHex("chat-voice")[0];
    EXPECT_EQ(HexLE32(head, 207), 2u) << "seconds";
    EXPECT_EQ(head.substr(28, 2), "01") << "the world channel";
    // Briar gets it under Aster's name with the stored id; the room shows it too.
    const std::string relay = OtherGets(123);
    ASSERT_GE(relay.size(), 215u) << server.log();
    EXPECT_EQ(std::string(relay.c_str() + 15), "Aster");
    EXPECT_EQ(std::string(relay.c_str() + 143), "c-1");
    ASSERT_TRUE(FramesUntil([&] { return !m_room->m_vWorldMsg.empty(); })) << server.log();
    EXPECT_EQ(m_room->m_vWorldMsg.back().vContent.at(0).strVoiceID, "c-1");
    EXPECT_EQ(m_room->m_vWorldMsg.back().vContent.at(0).nVoiceSeconds, 2);

    // Not on the device: fetched (74 bytes), stored under its id and played with the music muted.
    TapBubble();
    ASSERT_TRUE(FramesUntil([&] { return server.recordedHex("voice-fetch").size() == 1; })) << server.log();
    EXPECT_EQ(server.recordedHex("voice-fetch")[0].size(), 2u * 74u);
    ASSERT_TRUE(FramesUntil([&] { return m_room->m_strPlayingVoiceID == "c-1"; })) << server.log();
    EXPECT_TRUE(Exists("c-1.spx"));
    EXPECT_TRUE(cc::SpeexPlayer::shareMySpeexPlayer()->isPlaying());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    // Tapped again while it plays: nothing.
    const int32_t start = m_room->m_nPlayStart;
    Tick(1000);
    TapBubble();
    EXPECT_EQ(m_room->m_nPlayStart, start);
    EXPECT_EQ(server.recordedHex("voice-fetch").size(), 1u);
    // On the device now: played again without a fetch once the first play is over.
    Tick(2000);
    EXPECT_EQ(m_room->m_nPlayEnd, 0) << "the end of playing was seen";
    TapBubble();
    EXPECT_EQ(m_room->m_nPlayStart, start + 3);
    EXPECT_EQ(server.recordedHex("voice-fetch").size(), 1u);

    // 20 s sends while the finger is down; 50 px up cancels.
    Tick(10000);
    const RECTF button = hud::Rect(m_room, 4005);
    const float x = (button.left + button.right) / 2.0f, y = (button.top + button.bottom) / 2.0f;
    PressAt(x, y);
    Tick(1);
    ASSERT_TRUE(tone::WaitForWholeTone());
    Tick(20000);
    EXPECT_FALSE(m_room->m_bRecording) << "sent with the finger still down";
    ASSERT_TRUE(tone::WaitForEncoder());
    ASSERT_TRUE(FramesUntil([&] { return server.recordedHex("chat-voice").size() == 2; })) << server.log();
    EXPECT_EQ(HexLE32(server.recordedHex("chat-voice")[1], 207), 20u);
    ReleaseAt(x, y);
    Tick(10000);
    Hold(3000, 52.0f);
    for (int i = 0; i < 30; ++i) Tick(16);
    EXPECT_EQ(server.recordedHex("chat-voice").size(), 2u) << "a cancelled recording sends nothing";
}

}  // namespace
