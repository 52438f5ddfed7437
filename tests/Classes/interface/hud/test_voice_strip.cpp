// The fight voice strip: presses of the talk button recorded through the
// engine's capture seam and sent as 1/123, the size limits of the message,
// and received voice messages saved, played, shown for their time and
// deleted with their files, driven through the real UI manager on the pinned
// clock; the strip stands clear of the stick and the fight buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "PageTap.h"
#include "ToneInput.h"
#include "interface/framework/Interface.h"
#include "interface/hud/FightSceneChatPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTool/SpeexPlayer.h"
#include "vxTool/VoiceMessage.h"
#include "vxTool/vxTool.h"
#include "vxUI/vxUIManager.h"

namespace {

using tone::kRate;
using tone::WaitForEncoder;

class VoiceStripTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        cc::SetAudioInputQueueFactory(&tone::NewInput);
        m_main->SetName("Aster");
        m_main->GetPlayerProperty().occ = 1;
        m_pInterface->HideAll();
        vx::ui::Manager::GetInstance()->EndPopup();
        m_pPage = m_pInterface->GetFightSceneChatPage();
        m_pPage->Open();
        ForgetSent();
    }
    void TearDown() override
    {
        cc::StopRecord();
        tone::WaitForStartedEncoder();
        cc::SpeexPlayer::shareMySpeexPlayer()->stopPlay();
        cc::SetAudioInputQueueFactory(nullptr);
        m_pPage->Close();
        m_pPage->ShowWindow(false);
        CombatTest::TearDown();
    }

    // Holds the talk button for the time on the game clock and lets go on it.
    void Press(uint32_t dwMillis)
    {
        const RECTF button = hud::Rect(m_pPage, 2000);
        const float x = (button.left + button.right) / 2.0f;
        const float y = (button.top + button.bottom) / 2.0f;
        PressAt(x, y);
        Tick(1);
        tone::WaitForWholeTone();
        Tick(static_cast<int>(dwMillis) - 1);
        ReleaseAt(x, y);
        Tick(1);
    }

    std::string File(const char* name) { return m_writable.file(name); }
    bool Exists(const char* name) { return std::ifstream(File(name)).good(); }
    void WriteFile(const char* name, const std::string& bytes)
    {
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    std::string ReadFile(const char* name)
    {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A received voice message: chat type, id field (64 bytes), seconds,
    // stated length and the data bytes that follow.
    static std::string VoiceMsg(uint8_t byType, const std::string& id, int nSeconds, uint32_t dwLength,
                                const std::string& data)
    {
        MsgBytes m(123, 215);
        m.u32(6, 2);
        m.b[14] = static_cast<char>(byType);
        m.b.replace(15, 5, "Brisk");
        m.b.replace(143, std::min<size_t>(id.size(), 64), id.substr(0, 64));
        m.u32(207, static_cast<uint32_t>(nSeconds)).u32(211, dwLength);
        return m.b + data;
    }
    void Receive(std::string bytes)
    {
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }

    CFightSceneChatPage* m_pPage = nullptr;
};

TEST_F(VoiceStripTest, PressesAboveOneSecondSendTheRecordingWithWholeSeconds)
{
    struct Case {
        uint32_t held;
        bool sent;
        uint32_t seconds;
    };
    const Case cases[] = {{900, false, 0}, {1001, true, 1}, {2999, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        ForgetSent();
        Press(c.held);
        ASSERT_TRUE(WaitForEncoder());
        Tick(16);
        const std::vector<std::string> sent = SentOf(123);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (!c.sent) continue;
        const std::string file = ReadFile("audiorecordtest.spx");
        ASSERT_FALSE(file.empty());
        const std::string& m = sent[0];
        ASSERT_EQ(m.size(), 215 + file.size());
        EXPECT_EQ(LE32(m, 6), 1u) << "occupation";
        EXPECT_EQ(static_cast<uint8_t>(m[14]), 6);
        EXPECT_EQ(std::string(m.c_str() + 15), "Aster");
        EXPECT_EQ(m.substr(79, 128), std::string(128, '\0')) << "no receiver, no voice id";
        EXPECT_EQ(LE32(m, 207), c.seconds);
        EXPECT_EQ(LE32(m, 211), file.size());
        EXPECT_EQ(m.substr(215), file);
    }

    // Letting go outside the button drops the recording.
    ForgetSent();
    const RECTF button = hud::Rect(m_pPage, 2000);
    PressAt(button.left + 2.0f, button.top + 2.0f);
    Tick(1);
    EXPECT_NE(m_pPage->m_dwRecordStart, 0u);
    Tick(2000);
    ReleaseAt(button.right + 60.0f, button.top + 2.0f);
    Tick(1);
    ASSERT_TRUE(WaitForEncoder());
    Tick(16);
    EXPECT_TRUE(SentOf(123).empty());
    EXPECT_EQ(m_pPage->m_dwRecordStart, 0u);
    EXPECT_EQ(m_pPage->m_nRecordTouchID, -1);
}

TEST_F(VoiceStripTest, RecordingsUpToTheLimitMakeA59999ByteMessage)
{
    struct Case {
        size_t bytes;
        bool sent;
    };
    const Case cases[] = {{59784, true}, {59785, false}, {1, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        ForgetSent();
        WriteFile("audiorecordtest.spx", std::string(c.bytes, 'v'));
        m_pPage->SendRecording(3);
        const std::vector<std::string> sent = SentOf(123);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(sent[0].size(), 215 + c.bytes);
        }
    }
}

TEST_F(VoiceStripTest, ReceivedMessagesAreShownForTheirTimeThenDeleted)
{
    // A real voice file of half a second.
    ASSERT_TRUE(vx::tool::BeginEncodeSound(File("tone.spx").c_str()));
    std::vector<short> pcm(kRate / 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<short>(5000.0 * std::sin(0.3 * i));
    vx::tool::EncodeSound(pcm.data(), static_cast<int>(pcm.size()));
    vx::tool::EndEncodeSound();
    const std::string voice = ReadFile("tone.spx");
    ASSERT_FALSE(voice.empty());

    // Refused before anything is saved or played.
    struct Refused {
        const char* what;
        std::string bytes;
    };
    const Refused refused[] = {
        {"path in the id", VoiceMsg(6, "../x", 1, static_cast<uint32_t>(voice.size()), voice)},
        {"64-byte id", VoiceMsg(6, std::string(64, 'a'), 1, static_cast<uint32_t>(voice.size()), voice)},
        {"empty id", VoiceMsg(6, "", 1, static_cast<uint32_t>(voice.size()), voice)},
        {"length 0", VoiceMsg(6, "v-0", 1, 0, voice)},
        {"past the bytes", VoiceMsg(6, "v-0", 1, static_cast<uint32_t>(voice.size() + 1), voice)},
        {"above the limit", VoiceMsg(6, "v-0", 1, 59785, std::string(59785, 'v'))},
        {"another chat type", VoiceMsg(2, "v-0", 1, static_cast<uint32_t>(voice.size()), voice)},
        {"header cut", VoiceMsg(6, "v-0", 1, 1, "").substr(0, 200)},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        Receive(r.bytes);
        EXPECT_TRUE(m_pPage->m_listVoice.empty());
        EXPECT_FALSE(Exists("v-0.spx"));
    }
    EXPECT_FALSE(std::ifstream(m_writable.path() + "/../x.spx").good());

    // Two messages together: both saved and played at once; the first is shown for 2 s (1 s long),
    // then the second for 7 s.
    Receive(VoiceMsg(6, "v-1", 1, static_cast<uint32_t>(voice.size()), voice));
    EXPECT_TRUE(cc::SpeexPlayer::shareMySpeexPlayer()->isPlaying());
    Receive(VoiceMsg(6, "v_2", 7, static_cast<uint32_t>(voice.size()), voice));
    ASSERT_EQ(m_pPage->m_listVoice.size(), 2u);
    EXPECT_EQ(ReadFile("v-1.spx"), voice);
    EXPECT_EQ(ReadFile("v_2.spx"), voice);
    vx::ui::Window* name = m_pPage->GetControl(1002);
    struct Step {
        int ms;
        const char* shown;
        bool first;
        bool second;
    };
    const Step steps[] = {
        {16, "Brisk", true, true},  // the first starts
        {1999, "Brisk", true, true},
        {2, "Brisk", false, true},  // 2,001 ms: the first is gone with its file
        {16, "Brisk", false, true}, // the second starts
        {6999, "Brisk", false, true},
        {2, "Brisk", false, false},
        {16, "", false, false},  // nothing left to show
    };
    for (const Step& s : steps) {
        Tick(s.ms);
        SCOPED_TRACE(s.ms);
        EXPECT_STREQ(name->GetWindowText(), s.shown);
        EXPECT_EQ(Exists("v-1.spx"), s.first);
        EXPECT_EQ(Exists("v_2.spx"), s.second);
    }
    EXPECT_TRUE(m_pPage->m_listVoice.empty());
}

}  // namespace

// The strip stands where it covers no control: its portrait, bubble, name and
// talk button lie on the screen, clear of the stick's ring (drawn 196 wide
// round 156.8, 156.8) and of the fight HUD's buttons and potion.
TEST_F(VoiceStripTest, TheStripCoversNeitherTheStickNorTheFightButtons)
{
    struct Box {
        float l, r, b, t;
    };
    const auto box = [](const RECTF& rc) {
        return Box{std::fmin(rc.left, rc.right), std::fmax(rc.left, rc.right), std::fmin(rc.top, rc.bottom),
                   std::fmax(rc.top, rc.bottom)};
    };
    const auto overlap = [](const Box& a, const Box& c) { return a.l < c.r && c.l < a.r && a.b < c.t && c.b < a.t; };
    const Box ring{156.8f - 98.0f, 156.8f + 98.0f, 156.8f - 98.0f, 156.8f + 98.0f};
    const float w = static_cast<float>(vx::graphics::GetDesignWidth());
    const float h = static_cast<float>(vx::graphics::GetDesignHeight());
    CMainScenePage* pHud = m_pInterface->GetMainScenePage();
    ASSERT_NE(pHud, nullptr);
    for (unsigned int nID : {1000u, 1001u, 1002u, 2000u}) {
        SCOPED_TRACE(nID);
        ASSERT_NE(m_pPage->GetControl(nID), nullptr);
        const Box c = box(hud::Rect(m_pPage, nID));
        EXPECT_GE(c.l, 0.0f);
        EXPECT_LE(c.r, w);
        EXPECT_GE(c.b, 0.0f);
        EXPECT_LE(c.t, h);
        EXPECT_FALSE(overlap(c, ring)) << "x " << c.l << "-" << c.r << ", y " << c.b << "-" << c.t;
        for (unsigned int nHud : {3000u, 6000u, 5000u, 4000u, 4001u, 4002u, 8005u, 8009u, 9001u, 9002u}) {
            if (!pHud->GetControl(nHud)) continue;
            const Box o = box(hud::Rect(pHud, nHud));
            if (o.r - o.l <= 0.0f || o.t - o.b <= 0.0f) continue;
            EXPECT_FALSE(overlap(c, o)) << "over the fight HUD's control " << nHud;
        }
    }
}
