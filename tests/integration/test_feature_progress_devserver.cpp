// The headless client in the town against devserver: an announcement with
// five arguments scrolls through the marquee, and a voice record is saved
// under its id and played through OpenAL Soft's wave driver.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "DevServerProcess.h"
#include "TempDir.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "interface/hud/PublicNotifyPage.h"
#include "interface/social/ChatRoomPage.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTool/SpeexPlayer.h"

namespace {

// One test watches an announcement's position fall as time is ticked forward; the other lets a
// voice record play out, then reads back the WAV file the wave driver wrote to prove that sound
// was produced. The suite setup writes the OpenAL Soft configuration once, before any test can
// start audio. The page fields that signal an arrival are emptied before each test. The byte
// helpers serve both the saved record file and the WAV file.
std::string ReadBytes(const std::string& path)
{
    // A file that can't be opened gives an empty string, which LoudestSample turns into -1.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Le32(const std::string& b, size_t off)
{
    uint32_t v = 0;
    // The caller must make sure that off + 4 is within the string. The copy avoids a misaligned
    // read and takes the host's byte order, so the result is right on a little-endian machine.
    std::memcpy(&v, b.data() + off, 4);
    return v;
}

// The loudest 16-bit sample of a mono WAV file's data chunk; -1 without one.
int LoudestSample(const std::string& wav)
{
    if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0) return -1;
    // Chunks start after the 12-byte RIFF header, each with a 4-byte name and a 4-byte size.
    for (size_t pos = 12; pos + 8 <= wav.size();) {
        const uint32_t size = Le32(wav, pos + 4);
        if (wav.compare(pos, 4, "data") == 0) {
            int loudest = 0;
            // The stated size may run past the bytes present, so the end is held to the file's
            // length.
            const size_t end = std::min(wav.size(), pos + 8 + static_cast<size_t>(size));
            for (size_t at = pos + 8; at + 2 <= end; at += 2) {
                int16_t v;
                std::memcpy(&v, wav.data() + at, 2);
                // The maximum is kept as an int because -32768 becomes 32768, which int16_t can't
                // hold.
                loudest = std::max(loudest, std::abs(static_cast<int>(v)));
            }
            return loudest;
        }
        // RIFF pads chunks to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    return -1;
}

class integration_feature_progress : public WorldScenario {
protected:
    // The wave driver must be chosen before OpenAL starts in this process
    // (CTest runs the suite in a process of its own).
    static void SetUpTestSuite()
    {
        s_waveDir = new TempDir("progresswav");
        s_wavePath = s_waveDir->file("out.wav");
        // LoudestSample relies on int16 samples, so the sample type here and the reader must
        // change together.
        ASSERT_TRUE(s_waveDir->write("alsoft.conf", "drivers = wave\nchannels = mono\nsample-type = int16\n"
                                                     "frequency = 22050\n[wave]\nfile = " + s_wavePath + "\n"));
        setenv("ALSOFT_CONF", s_waveDir->file("alsoft.conf").c_str(), 1);
        // The last argument replaces a value already in the environment, so a developer's own
        // driver setting can't win.
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    static void TearDownTestSuite()
    {
        delete s_waveDir;
        s_waveDir = nullptr;
    }
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");
        // The tests take a filled list or voice id as the sign that the message arrived; a
        // leftover would end their wait at once.
        m_pInterface->GetPublicNotifyPage()->m_listNotify.clear();
        m_pInterface->GetChatRoomPage()->m_strPlayingVoiceID.clear();
    }
    void TearDown() override
    {
        // A failed assertion can leave the player running on its own thread, so it is stopped
        // before the world is torn down.
        cc::SpeexPlayer::shareMySpeexPlayer()->stopPlay();
        m_pInterface->GetPublicNotifyPage()->m_listNotify.clear();
        WorldScenario::TearDown();
    }

    // Static, because the directory holding the driver's output has to last for the whole suite,
    // not one test.
    static TempDir* s_waveDir;
    static std::string s_wavePath;
};

TempDir* integration_feature_progress::s_waveDir = nullptr;
std::string integration_feature_progress::s_wavePath;

TEST_F(integration_feature_progress, announcement_runs_in_the_marquee)
{
    DevServerProcess server({"--world", "--notice"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPublicNotifyPage* marquee = m_pInterface->GetPublicNotifyPage();
    ASSERT_TRUE(FramesUntil([&] { return !marquee->m_listNotify.empty(); })) << server.log();
    EXPECT_EQ(marquee->m_listNotify.front().strText, "恭喜Aster在天坛中击败Bram，获得金币和宝石");
    EXPECT_EQ(marquee->m_listNotify.front().nValue, 1);
    EXPECT_TRUE(marquee->IsVisible());
    const float start = marquee->m_listNotify.front().x;
    for (int i = 0; i < 10; ++i) Tick(100);
    // Calling front() on an empty list is undefined, so an announcement that has already left
    // fails here first.
    ASSERT_FALSE(marquee->m_listNotify.empty());
    EXPECT_LT(marquee->m_listNotify.front().x, start) << "the announcement scrolls to the left";
}

TEST_F(integration_feature_progress, voice_record_is_saved_and_played)
{
    DevServerProcess server({"--world", "--voice-record"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CChatRoomPage* chat = m_pInterface->GetChatRoomPage();
    ASSERT_TRUE(FramesUntil([&] { return !chat->m_strPlayingVoiceID.empty(); })) << server.log();
    EXPECT_EQ(chat->m_strPlayingVoiceID, "v-progress-1");
    cc::SpeexPlayer* player = cc::SpeexPlayer::shareMySpeexPlayer();
    EXPECT_TRUE(player->isPlaying());

    // Twenty-five Speex records: each a 4-byte length and that many bytes.
    const std::string file = ReadBytes(m_writable.file("v-progress-1.spx"));
    size_t records = 0;
    // A record of 20 bytes moves the position by 24. Fewer than four bytes left at the end are not
    // counted.
    for (size_t at = 0; at + 4 <= file.size(); ++records) at += 4 + Le32(file, at);
    EXPECT_EQ(records, 25u);
    // The size on disk is part of the awaited log line, so it matches only if as many bytes were
    // saved as sent.
    ASSERT_TRUE(server.waitFor("voice record of " + std::to_string(file.size()) + " bytes sent"));

    // Half a second of sound: the player's own thread runs it to the end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The deadline keeps a stuck player from hanging the test; the check after the loop tells the
    // two endings apart.
    while (player->isPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(player->isPlaying());
    player->stopPlay();
    // A missing or unreadable WAV gives -1 and pure silence 0, so both fail this bound.
    EXPECT_GT(LoudestSample(ReadBytes(s_wavePath)), 1000) << "nothing audible reached the wave driver";
}

}  // namespace
