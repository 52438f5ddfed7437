// The fight voice strip against devserver: presses of the talk button
// recorded through the engine's capture seam, sent as 1/123 over the real
// connection, echoed by devserver with its voice id, then saved, played,
// shown for their time and deleted with their files; the size limit of the
// message both ways; an echo whose id is a path is dropped. Pinned game
// clock, touches through SDL and the UI manager.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "DevServerProcess.h"
#include "PageTap.h"
#include "ToneInput.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "interface/hud/FightSceneChatPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include "vxTool/SpeexPlayer.h"
#include "vxTool/VoiceMessage.h"
#include "vxUI/vxUIManager.h"

namespace {

class integration_voice_strip : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        cc::SetAudioInputQueueFactory(&tone::NewInput);
    }
    void TearDown() override
    {
        cc::StopRecord();
        tone::WaitForStartedEncoder();
        cc::SpeexPlayer::shareMySpeexPlayer()->stopPlay();
        cc::SetAudioInputQueueFactory(nullptr);
        if (m_pPage) {
            m_pPage->Close();
            m_pPage->ShowWindow(false);
        }
        WorldScenario::TearDown();
    }

    // In the town with the strip as the only page shown.
    ::testing::AssertionResult EnterWithTheStrip(const DevServerProcess& server)
    {
        if (vx::model::Manager::GetInstance()->Create() != 1) return ::testing::AssertionFailure() << "models";
        if (!EnterTheTown(server.loginPort())) return ::testing::AssertionFailure() << server.log();
        m_pInterface->HideAll();
        vx::ui::Manager::GetInstance()->EndPopup();
        m_pPage = m_pInterface->GetFightSceneChatPage();
        m_pPage->Open();
        return ::testing::AssertionSuccess();
    }

    // Holds the talk button for the time on the game clock, lets go on it and
    // waits for the encoder to finish the file.
    void Press(uint32_t dwMillis)
    {
        const RECTF button = hud::Rect(m_pPage, 2000);
        const float x = (button.left + button.right) / 2.0f;
        const float y = (button.top + button.bottom) / 2.0f;
        PressAt(x, y);
        Tick(1);
        ASSERT_TRUE(tone::WaitForWholeTone());
        Tick(static_cast<int>(dwMillis) - 1);
        ReleaseAt(x, y);
        Tick(1);
        ASSERT_TRUE(tone::WaitForEncoder());
    }

    std::string ReadFile(const std::string& name)
    {
        std::ifstream in(m_writable.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) { return std::ifstream(m_writable.file(name)).good(); }

    CFightSceneChatPage* m_pPage = nullptr;
};

TEST_F(integration_voice_strip, presses_go_to_devserver_and_its_echoes_play_for_their_time)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterWithTheStrip(server));
    const std::string name = m_pManager->GetMainPlayer()->GetName();
    ASSERT_FALSE(name.empty());
    vx::ui::Window* shownName = m_pPage->GetControl(1002);

    struct Case {
        uint32_t held;
        bool sent;
        uint32_t seconds;
        uint32_t shownMillis;
    };
    const Case cases[] = {{900, false, 0, 0}, {1001, true, 1, 2000}, {2999, true, 2, 2000}, {7000, true, 7, 7000}};
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        Press(c.held);
        if (!c.sent) {
            // Long enough for a message to reach devserver and come back.
            for (int i = 0; i < 60; ++i) Tick(16);
            EXPECT_EQ(server.recordedHex("voice").size(), sent) << "a press of 1,000 ms or less sends nothing";
            EXPECT_TRUE(m_pPage->m_listVoice.empty());
            continue;
        }
        ++sent;
        const std::string voiceID = "v-" + std::to_string(sent);
        ASSERT_TRUE(FramesUntil([&] { return server.recordedHex("voice").size() == sent; })) << server.log();
        const std::string head = server.recordedHex("voice").back();
        ASSERT_EQ(head.size(), 2u * 215u);
        EXPECT_EQ(head.substr(0, 4), "017b");
        EXPECT_EQ(head.substr(28, 2), "06") << "chat type";
        EXPECT_EQ(HexLE32(head, 207), c.seconds);
        const std::string recording = ReadFile("audiorecordtest.spx");
        ASSERT_FALSE(recording.empty());
        EXPECT_EQ(HexLE32(head, 211), recording.size());

        // The echo: saved under devserver's id, played at once and shown from the next drawing.
        uint32_t dwShownAt = 0;
        ASSERT_TRUE(FramesUntil([&] {
            dwShownAt = vx::time::GetCurTime();
            return m_pPage->m_strCurVoiceID == voiceID;
        })) << server.log();
        EXPECT_EQ(ReadFile(voiceID + ".spx"), recording);
        EXPECT_TRUE(cc::SpeexPlayer::shareMySpeexPlayer()->isPlaying());
        EXPECT_STREQ(shownName->GetWindowText(), name.c_str());
        ASSERT_EQ(m_pPage->m_dwVoiceEndTime - dwShownAt, c.shownMillis);
        Tick(static_cast<int>(m_pPage->m_dwVoiceEndTime - vx::time::GetCurTime()));
        EXPECT_STREQ(shownName->GetWindowText(), name.c_str()) << "shown to the end of its time";
        EXPECT_TRUE(Exists(voiceID + ".spx"));
        Tick(1);
        EXPECT_TRUE(m_pPage->m_listVoice.empty());
        EXPECT_FALSE(Exists(voiceID + ".spx")) << "deleted once shown";
        Tick(16);
        EXPECT_STREQ(shownName->GetWindowText(), "");
    }
}

TEST_F(integration_voice_strip, the_largest_recording_goes_both_ways_and_one_byte_more_is_refused)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterWithTheStrip(server));

    const std::string recording(CFightSceneChatPage::kMaxVoiceBytes, 'v');
    ASSERT_TRUE(m_writable.write("audiorecordtest.spx", recording));
    m_pPage->SendRecording(3);
    ASSERT_TRUE(FramesUntil([&] { return server.waitFor("voice message of 59784 bytes, 3 s", 10); }))
        << server.log();
    // devserver echoes only what it received whole: the 59,999-byte message came back.
    ASSERT_TRUE(FramesUntil([&] { return Exists("v-1.spx"); })) << server.log();
    EXPECT_EQ(ReadFile("v-1.spx"), recording);
    EXPECT_EQ(server.grep("send game 1/123 len 59999").size(), 1u) << server.log();

    ASSERT_TRUE(m_writable.write("audiorecordtest.spx", recording + "v"));
    m_pPage->SendRecording(3);
    // A small one after it: once devserver has it, it has all that was sent before.
    ASSERT_TRUE(m_writable.write("audiorecordtest.spx", "tiny"));
    m_pPage->SendRecording(2);
    ASSERT_TRUE(FramesUntil([&] { return server.waitFor("voice message of 4 bytes, 2 s", 10); })) << server.log();
    EXPECT_EQ(server.recordedHex("voice").size(), 2u) << "one byte more is not sent";
}

TEST_F(integration_voice_strip, an_echo_whose_id_is_a_path_is_dropped)
{
    DevServerProcess server({"--world", "--voice-bad-id"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterWithTheStrip(server));
    Press(1500);
    // devserver sends the "../x" echo first, then "v-1" on the same stream:
    // once "v-1" is shown the client has read the other one.
    ASSERT_TRUE(FramesUntil([&] { return m_pPage->m_strCurVoiceID == "v-1"; })) << server.log();
    EXPECT_EQ(server.grep("(voice echo, bad id)").size(), 1u) << server.log();
    ASSERT_EQ(m_pPage->m_listVoice.size(), 1u) << "the echo with a path for an id was dropped";
    EXPECT_TRUE(Exists("v-1.spx"));
    EXPECT_FALSE(std::ifstream(m_writable.path() + "/../x.spx").good());
    EXPECT_FALSE(Exists("x.spx"));
}

}  // namespace
