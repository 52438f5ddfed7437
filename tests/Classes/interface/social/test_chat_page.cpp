// The town chat strip as the chat room feeds it: messages cut to one line when
// stored, the last three shown for ten seconds on the pinned clock, the unread
// badge and the button's pulse, and taps through SDL. What the strip draws is
// read through the UI toolkit's draw probe (glyphs and icons of its dialog).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/hud/HudDraw.h"
#include "interface/items/ItemsPageTest.h"
#include "interface/social/ChatPage.h"
#include "interface/social/ChatRoomPage.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

using StripMsg = CChatRoomPage::tagMSGInfo;
using StripPiece = CChatRoomPage::tagMsgContent;

// Glyphs (without their outline copies) and icons the strip's dialog draws.
class StripProbe : public vx::ui::DrawProbe {
public:
    explicit StripProbe(vx::ui::Dialog* pStrip) : m_pStrip(pStrip) { vx::ui::g_pDrawProbe = this; }
    ~StripProbe() override { vx::ui::g_pDrawProbe = nullptr; }
    void DialogBegin(vx::ui::Dialog* p) override { m_bIn = p == m_pStrip; }
    void DialogEnd(vx::ui::Dialog*) override { m_bIn = false; }
    void ControlBegin(vx::ui::Control*) override {}
    void ControlEnd(vx::ui::Control*) override {}
    void Button(vx::ui::Control*, const RECTF&, bool, bool) override {}
    bool Glyph(unsigned int code, float, float, float, float, uint32_t, bool bOutline) override
    {
        if (m_bIn && !bOutline) text.push_back(code < 128 ? static_cast<char>(code) : '?');
        return true;
    }
    void Icon(unsigned int nSet, unsigned int nIcon, float, float, float fW, float fH, bool) override
    {
        if (m_bIn) icons.push_back({nSet, nIcon, fW, fH});
    }
    void MissingImageSet(unsigned int) override {}
    void Clear()
    {
        text.clear();
        icons.clear();
    }
    // The drawn size of an icon; 0 x 0 when it was not drawn.
    std::pair<float, float> Size(unsigned int nSet, unsigned int nIcon) const
    {
        for (const auto& i : icons) {
            if (i.set == nSet && i.icon == nIcon) return {i.w, i.h};
        }
        return {0.0f, 0.0f};
    }

    struct Drawn {
        unsigned int set, icon;
        float w, h;
    };
    std::string text;
    std::vector<Drawn> icons;

private:
    vx::ui::Dialog* m_pStrip;
    bool m_bIn = false;
};

class ChatStripTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        m_main->SetName("Aster");
        m_room = m_pInterface->GetChatRoomPage();
        m_strip = m_pInterface->GetChatPage();
        m_room->ClearMsg();
        m_room->Close();
        m_strip->ClearChatContent();
        m_strip->Open();
        m_font = vx::ui::Manager::GetInstance()->GetTypeFont(0);
        ASSERT_NE(m_font, nullptr);
    }
    void TearDown() override
    {
        m_room->ClearMsg();
        m_room->Close();
        m_strip->ClearChatContent();
        ItemsPageTest::TearDown();
    }

    static StripPiece Text(const std::string& s)
    {
        StripPiece p;
        p.strText = s;
        return p;
    }
    static StripPiece Face()
    {
        StripPiece p;
        p.nType = 1;
        p.faceAnim.dwAnimID = 26;
        return p;
    }
    static StripPiece Voice(const char* id, int seconds)
    {
        StripPiece p;
        p.nType = 4;
        p.strVoiceID = id;
        p.nVoiceSeconds = seconds;
        return p;
    }
    static StripMsg Msg(int channel, const std::string& from, std::vector<StripPiece> pieces, const std::string& to = "")
    {
        StripMsg m;
        m.nChannel = channel;
        m.strName = from;
        m.strToName = to;
        m.vContent = std::move(pieces);
        return m;
    }
    float W(const std::string& s) { return m_font->GetWidthFromString(s.c_str()); }
    float LineWidth() { return std::trunc(hud::Width(hud::Rect(m_strip, 1002))); }
    // Where a world line of this sender starts its pieces.
    float WorldPrefix(const std::string& from)
    {
        const float x = std::trunc(W("[" + Text(30062).strText + "]"));
        return std::trunc(x + W(from + ":")) + 5.0f;
    }
    // Characters 'a' that fit from x, each advance truncated as it is added.
    int Fitting(float x)
    {
        const float a = W("a");
        int n = 0;
        while (x + a <= LineWidth()) {
            x = std::trunc(x + a);
            ++n;
        }
        return n;
    }
    static StripPiece Text(int nID) { return Text(ItemsPageTest::Text(nID)); }

    CChatRoomPage* m_room = nullptr;
    CChatPage* m_strip = nullptr;
    vx::ui::TypeFont* m_font = nullptr;
};

TEST_F(ChatStripTest, AFourthLineDropsTheFirstAndLinesHideAfterTenSeconds)
{
    StripProbe probe(m_strip);
    for (const char* word : {"alpha", "bravo", "charlie", "delta"}) {
        m_strip->AddChatContent(Msg(1, "Bram", {Text(word)}), false);
        Tick(100);
    }
    ASSERT_EQ(m_strip->messages.size(), 3u);
    EXPECT_EQ(m_strip->messages.front().vContent.at(0).strText, "bravo");
    probe.Clear();
    Tick(100);
    EXPECT_EQ(probe.text.find("alpha"), std::string::npos) << probe.text;
    for (const char* word : {"bravo", "charlie", "delta", "Bram:"}) {
        EXPECT_NE(probe.text.find(word), std::string::npos) << word << " in " << probe.text;
    }
    // Oldest first, each next line lower.
    EXPECT_LT(probe.text.find("bravo"), probe.text.find("delta"));

    Tick(9700);  // 9.9 s after the last line
    probe.Clear();
    Tick(16);
    EXPECT_NE(probe.text.find("delta"), std::string::npos) << "still shown below 10 s";
    Tick(1200);
    probe.Clear();
    Tick(16);
    EXPECT_EQ(probe.text.find("delta"), std::string::npos) << "gone 11 s after the last line: " << probe.text;

    // A new line brings the kept ones back.
    m_strip->AddChatContent(Msg(0, "Bram", {Text("echo")}), false);
    probe.Clear();
    Tick(16);
    for (const char* word : {"charlie", "delta", "echo"}) {
        EXPECT_NE(probe.text.find(word), std::string::npos) << word << " in " << probe.text;
    }
}

TEST_F(ChatStripTest, PrivateLinesRaiseTheBadgeAndTheButtonPulses)
{
    m_strip->AddChatContent(Msg(2, "Aster", {Text("mine")}, "Bram"), false);
    EXPECT_EQ(m_strip->unreadPrivate, 0) << "the player's own private line";
    m_strip->AddChatContent(Msg(1, "Bram", {Text("world")}), false);
    EXPECT_EQ(m_strip->unreadPrivate, 0);
    m_strip->AddChatContent(Msg(2, "Bram", {Text("psst")}, "Aster"), false);
    EXPECT_EQ(m_strip->unreadPrivate, 1);

    // 500 ms grown by 5 on every side, 500 ms plain, from the first frame on.
    StripProbe probe(m_strip);
    const RECTF button = hud::Rect(m_strip, 1001);
    const float plain = hud::Width(button);
    struct Frame {
        int elapsed;  // blink clock after the frame
        bool grown;
    } frames[] = {{100, true}, {400, true}, {500, true}, {600, false}, {900, false}, {0, true}, {300, true}};
    int clock = 0;
    for (const Frame& f : frames) {
        const int step = f.elapsed > clock ? f.elapsed - clock : 1000 - clock;
        probe.Clear();
        Tick(step);
        clock = f.elapsed;
        EXPECT_FLOAT_EQ(probe.Size(0, 19).first, plain + (f.grown ? 10.0f : 0.0f)) << "clock " << f.elapsed;
        EXPECT_GT(probe.Size(0, 107).first, 0.0f) << "the badge is drawn";
        EXPECT_NE(probe.text.find('1'), std::string::npos) << "with its count";
    }

    // The button opens the chat room in its private view; the room clears the count.
    TapAt(button);
    EXPECT_TRUE(m_room->IsVisible());
    EXPECT_EQ(m_room->m_nTab, 2);
    EXPECT_EQ(m_strip->unreadPrivate, 0);
    probe.Clear();
    Tick(16);
    EXPECT_EQ(probe.Size(0, 107).first, 0.0f) << "no badge without unread lines";

    // A private line while the room is shown counts nothing; with none unread the button opens all channels.
    m_strip->AddChatContent(Msg(2, "Bram", {Text("again")}, "Aster"), false);
    EXPECT_EQ(m_strip->unreadPrivate, 0);
    m_room->Close();
    m_strip->AddChatContent(Msg(2, "Bram", {Text("more")}, "Aster"), false);
    EXPECT_EQ(m_strip->unreadPrivate, 1);
    m_room->ClearMsg();
    EXPECT_EQ(m_strip->unreadPrivate, 0) << "clearing the room clears the count";
    TapAt(button);
    EXPECT_TRUE(m_room->IsVisible());
    EXPECT_NE(m_room->m_nTab, 2);
}

TEST_F(ChatStripTest, MessagesAreCutToOneLine)
{
    const float x0 = WorldPrefix("Bram");
    const int fit = Fitting(x0);
    ASSERT_GT(fit, 3);
    // A sender name long enough to leave room for exactly two characters.
    std::string longName = "n";
    while (Fitting(WorldPrefix(longName)) > 2) longName += "n";
    ASSERT_EQ(Fitting(WorldPrefix(longName)), 2);
    // A name that leaves less than 30 pixels: an emoticon does not fit.
    std::string fullName = "n";
    while (LineWidth() - WorldPrefix(fullName) >= 30.0f) fullName += "n";

    struct Case {
        const char* name;
        StripMsg msg;
        bool plain;
        std::vector<std::string> texts;  // the kept pieces' texts
    } cases[] = {
        {"a text that fits stays", Msg(1, "Bram", {Text("hello"), Text("there")}), false, {"hello", "there"}},
        {"a long text ends in three dots", Msg(1, "Bram", {Text(std::string(fit + 5, 'a')), Text("after")}), false,
         {std::string(fit - 3, 'a') + "..."}},
        {"two characters fit: both become dots", Msg(1, longName, {Text("aaaaaa")}), false, {".."}},
        {"an emoticon without 30 pixels left", Msg(1, fullName, {Face(), Text("after")}), false, {"..."}},
        {"an emoticon with room takes 35", Msg(1, "Bram", {Face(), Text(std::string(fit, 'a'))}), false,
         {"", std::string(Fitting(x0 + 35.0f) - 3, 'a') + "..."}},
        {"a voice piece ends the cutting", Msg(1, "Bram", {Voice("v1", 4), Text(std::string(fit + 5, 'a'))}), false,
         {"", std::string(fit + 5, 'a')}},
        {"a notice keeps each piece's first line", Msg(3, "", {Text("first#BR#second")}), true, {"first"}},
    };
    for (Case& c : cases) {
        m_strip->ClearChatContent();
        m_strip->AddChatContent(c.msg, c.plain);
        ASSERT_EQ(m_strip->messages.size(), 1u) << c.name;
        const StripMsg& kept = m_strip->messages.back();
        ASSERT_EQ(kept.vContent.size(), c.texts.size()) << c.name;
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(kept.vContent[i].strText, c.texts[i]) << c.name << " piece " << i;
        }
    }
    // The emoticon that did not fit is drawn as text.
    m_strip->ClearChatContent();
    m_strip->AddChatContent(Msg(1, fullName, {Face()}), false);
    EXPECT_EQ(m_strip->messages.back().vContent.at(0).faceAnim.dwAnimID, static_cast<uint32_t>(-1));
}

TEST_F(ChatStripTest, BadgesAndColourCodes)
{
    struct Case {
        int badge, icon;
    } badges[] = {{0, 0}, {1, 1}, {12, 12}, {13, 36}, {15, 38}, {16, 0}};
    for (const Case& c : badges) {
        StripMsg m = Msg(1, "Bram", {Text("hi")});
        m.nVipLevel = c.badge;
        m_strip->AddChatContent(m, false);
        EXPECT_EQ(std::max(m_strip->messages.back().nVipLevel, 0), c.icon) << c.badge;
    }

    // Players' text shows "#" codes as typed; a notice's codes colour it.
    StripProbe probe(m_strip);
    m_strip->ClearChatContent();
    m_strip->AddChatContent(Msg(1, "Bram", {Text("#ff0000red")}), false);
    probe.Clear();
    Tick(16);
    EXPECT_NE(probe.text.find("#ff0000red"), std::string::npos) << probe.text;
    m_strip->ClearChatContent();
    m_strip->AddChatContent(Msg(3, "", {Text("#ff0000red")}), true);
    probe.Clear();
    Tick(16);
    EXPECT_EQ(probe.text.find('#'), std::string::npos) << probe.text;
    EXPECT_NE(probe.text.find("red"), std::string::npos) << probe.text;
}

TEST_F(ChatStripTest, AVoiceWhosePlayingTimeRanOutReturnsToIdle)
{
    StripProbe probe(m_strip);
    m_strip->AddChatContent(Msg(1, "Bram", {Voice("v-strip", 3)}), false);
    m_room->m_strPlayingVoiceID = "v-strip";
    m_room->m_nPlayStart = static_cast<int32_t>(m_clock.Now() / 1000000);
    Tick(16);
    probe.Clear();
    Tick(600);
    EXPECT_EQ(probe.Size(0, 9).first, 0.0f) << "the speaker steps on while it plays";
    EXPECT_GT(probe.Size(0, 10).first, 0.0f);
    EXPECT_EQ(m_room->m_strPlayingVoiceID, "v-strip");
    Tick(3100);
    probe.Clear();
    Tick(16);
    EXPECT_TRUE(m_room->m_strPlayingVoiceID.empty()) << "played out";
    EXPECT_GT(probe.Size(0, 9).first, 0.0f) << "idle again";
}

}  // namespace
