// The exercise result pages: the server's JSON read into the exercise page,
// the button row through real touches, the button lines run in the shipped
// player script (only global functions of it), the duel scene's touch, the
// rewards dropping in under the stepped clock, the relayed cannot-be-attacked
// notice by camp, and the stamp page's touch.

#include <gtest/gtest.h>

#include <jansson.h>

#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "ConsoleCapture.h"
#include "PageTap.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MainScenePage.h"
#include "interface/results/ExerciseFailPage.h"
#include "interface/results/ExerciseScorePage.h"
#include "interface/hud/HudDraw.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxUIManager.h"

namespace {

// Fixture for the two exercise result pages. SetUp takes them from the interface and loads the
// player script. A test then feeds a page through Json, opens it with OpenPage, touches it through
// TouchAt or TouchButton, and reads the outcome from the page's fields, the sent messages and
// GuajiOn. The pages and the scene-request globals outlive one step of a test, so rows of a table
// must close pages and clear what was sent themselves.
class ExercisePageTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        m_page = m_pInterface->GetExerciseFailPage();
        m_stamp = m_pInterface->GetExerciseScorePage();
        m_pManager->m_eGameState = E_FIGHTLOOP;
        // Defines the functions and the guaji table that the button lines and GuajiOn rely on, so
        // it must run before any button is touched.
        m_main->StartScript("public_lua/publicfunction.lua", false);
        // These are globals, not page state: a request left pending by an earlier test would hold
        // back the next one and make the counts of message 63 wrong.
        g_sendRequestEnterSceneMsg = false;
        g_sendRequestEnterSceneTime = 0;
        vx::ui::Manager::GetInstance()->EndPopup();
        // Last step of the set-up, so that nothing sent while preparing is counted by a test.
        ForgetSent();
    }
    // Puts back the shared state before the base fixture ends: a page or popup left open would
    // still take touches in the next test.
    void TearDown() override
    {
        m_page->Close();
        m_stamp->Close();
        vx::ui::Manager::GetInstance()->EndPopup();
        g_sendRequestEnterSceneMsg = false;
        CombatTest::TearDown();
    }
    // The parsed tree is released right after JsonData, so the page may keep no pointer into it;
    // the tests read its fields after that. Malformed text ends this helper alone: the test is
    // marked failed but runs on with the page unchanged.
    void Json(const char* pszText)
    {
        json_t* p = json_loads(pszText, 0, nullptr);
        ASSERT_NE(p, nullptr) << pszText;
        m_page->JsonData(p);
        json_decref(p);
    }
    // nWin is 1 for a won and 0 for a lost duel. The 16 ms frame afterwards lets the page run once
    // before a test touches or measures it.
    void OpenPage(int nWin)
    {
        OpenExerciseOverPage(nWin);
        Tick(16);
    }
    // A press and a release at a design point, one frame each.
    void TouchAt(float x, float y)
    {
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    // Aims at the centre of the rectangle the page computes for button i, not at something drawn,
    // so it also works while the rewards are still dropping and no button is on the screen.
    void TouchButton(int i)
    {
        const RECTF rc = m_page->ButtonRect(i);
        TouchAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
    }
    bool GuajiOn()
    {
        // Brings a Lua boolean over as a number: the chunk stores 1 or 0 in a global, which is
        // then read through the C API. A value that is no number reads as 0, hence as off.
        m_main->ExecuteString("__guaji = guaji.on and 1 or 0");
        lua_State* L = m_main->GetLuaScript()->GetLuaState();
        lua_getglobal(L, "__guaji");
        const bool on = lua_tonumber(L, -1) == 1;
        // Balances lua_getglobal; without it each call would leave one value on the script's
        // stack.
        lua_pop(L, 1);
        return on;
    }
    CExerciseFailPage* m_page = nullptr;
    CExerciseScorePage* m_stamp = nullptr;
};

// The same page takes row after row, so each row also proves that JsonData replaces the buttons
// and rewards of the one before. The checks after the loop need the rewards row to stay last.
TEST_F(ExercisePageTest, JsonButtonsTipsAndRewards)
{
    // buttons is the count after limiting. funcs lists just the leading entries to compare, so an
    // empty list beside 16 buttons leaves their lines and captions unchecked.
    struct Row {
        const char* json;
        int buttons;
        std::vector<std::pair<std::string, int>> funcs;  // line, caption
        size_t rewards;
    };
    // A missing "btnnum" gives 1, and given counts are held to 0 to 16: 99 becomes 16 and -4
    // becomes 0. A button without a function gets an empty line and caption 180712. Of the four
    // rewards, the one without a name and the one without a number are dropped, which leaves two.
    const Row rows[] = {
        {"{\"btnnum\":2,\"clickfunction1\":\"BeginGuaJi\",\"btntip1\":30392}", 2, {{"BeginGuaJi", 30392}, {"", 180712}}, 0},
        {"{}", 1, {{"", 180712}}, 0},
        {"{\"btnnum\":0}", 0, {}, 0},
        {"{\"btnnum\":99}", 16, {}, 0},
        {"{\"btnnum\":-4}", 0, {}, 0},
        {"{\"rewards\":[{\"origname\":\"sword_01\",\"number\":2},{\"number\":3},{\"origname\":\"potion_hp\"},"
         "{\"origname\":\"statue_01\",\"number\":100000}]}",
         1, {{"", 180712}}, 2},
    };
    for (const Row& r : rows) {
        Json(r.json);
        EXPECT_EQ(m_page->m_nBtnNum, r.buttons) << r.json;
        // Must stop the test on a mismatch, because the loop below indexes the vector by the row's
        // own length.
        ASSERT_EQ(m_page->m_vClickFunc.size(), static_cast<size_t>(r.buttons)) << r.json;
        for (size_t i = 0; i < r.funcs.size(); ++i) {
            EXPECT_EQ(m_page->m_vClickFunc[i].strLine, r.funcs[i].first) << r.json;
            EXPECT_EQ(m_page->m_vClickFunc[i].nCaptionID, r.funcs[i].second) << r.json;
        }
        EXPECT_EQ(m_page->m_vReward.size(), r.rewards) << r.json;
        // The flag is expected from the presence of the key, not just from kept entries: by this
        // condition a list whose entries were all dropped would still have to set it.
        EXPECT_EQ(m_page->m_bHasRewards, r.rewards > 0 || std::string(r.json).find("rewards") != std::string::npos)
            << r.json;
    }
    // Rewards: their goods-table look, delays 2000 + 500 × index, frames by quality.
    const auto& rewards = m_page->m_vReward;
    EXPECT_EQ(rewards[0].strKey, "sword_01");
    EXPECT_EQ(rewards[0].dwDelay, 2000u);
    EXPECT_EQ(rewards[0].nFrameIcon, 5);
    EXPECT_TRUE(rewards[0].bFramed);
    EXPECT_EQ(rewards[0].dwNameColour, 0xff0096ffu);
    // The index counts kept rewards, not places in the JSON: statue_01 is fourth in the array but
    // second in the list, so its delay is 2000 + 500 × 1.
    EXPECT_EQ(rewards[1].dwDelay, 2500u);
    EXPECT_FALSE(rewards[1].bFramed) << "goods type 9";
    EXPECT_EQ(rewards[1].dwNameColour, 0xffff0000u);
    // Amounts below 100000 are right-aligned, from 100000 centred.
    const RECTF icon{100.0f, 172.0f, 0.0f, 72.0f};
    // Right-aligned, the text ends at the icon's right edge: 172 - 30 = 142. Centred, it starts
    // half its width before the middle: (100 + 172) / 2 - 15 = 121.
    EXPECT_FLOAT_EQ(CExerciseFailPage::AmountLeft(icon, 99999, 30.0f), 142.0f);
    EXPECT_FLOAT_EQ(CExerciseFailPage::AmountLeft(icon, 100000, 30.0f), 121.0f);
    // A null object only empties the rewards.
    m_page->JsonData(nullptr);
    // rewards is a reference to the page's own vector, so it shows the emptying. The button count
    // of 1 comes from the last row and must survive the null object.
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(m_page->m_nBtnNum, 1);
}

// An id of 0 or below falls back to the text of the result, 180151 for a win and 180150 for a
// defeat, while 180235 is used as given. The picture follows the result passed at opening.
TEST_F(ExercisePageTest, TipIdZeroShowsTheWinOrDefeatText)
{
    Json("{\"tipid\":0}");
    OpenPage(1);
    EXPECT_EQ(m_page->TipTextID(), 180151);
    EXPECT_EQ(m_page->m_strPicture, "interfacetexture/zhandoushengli.png");
    m_page->Close();
    Json("{\"tipid\":-3}");
    OpenPage(0);
    EXPECT_EQ(m_page->TipTextID(), 180150);
    EXPECT_EQ(m_page->m_strPicture, "interfacetexture/shibai.png");
    m_page->Close();
    Json("{\"tipid\":180235}");
    OpenPage(0);
    EXPECT_EQ(m_page->TipTextID(), 180235);
}

// The glyphs of the frames drawn while it is installed (outline copies left out).
class PageGlyphs : public vx::ui::DrawProbe {
public:
    // Installs itself in a global pointer that the destructor sets to null rather than to an
    // earlier probe, so two of these must not be alive at once.
    PageGlyphs() { vx::ui::g_pDrawProbe = this; }
    ~PageGlyphs() override { vx::ui::g_pDrawProbe = nullptr; }
    void DialogBegin(vx::ui::Dialog*) override {}
    void DialogEnd(vx::ui::Dialog*) override {}
    void ControlBegin(vx::ui::Control*) override {}
    void ControlEnd(vx::ui::Control*) override {}
    void Button(vx::ui::Control*, const RECTF&, bool, bool) override {}
    bool Glyph(unsigned int, float x, float y, float w, float h, uint32_t, bool bOutline) override
    {
        // RECTF is filled in the order left, right, top, bottom, so bottom holds the larger y.
        // Quads without an area, which cover nothing, are left out because they would spoil the
        // glyph count.
        if (!bOutline && w > 0.0f && h > 0.0f) quads.push_back(RECTF{x, x + w, y, y + h});
        return true;
    }
    void Icon(unsigned int, unsigned int, float, float, float, float, bool) override {}
    void MissingImageSet(unsigned int) override {}
    std::vector<RECTF> quads;
};

// The title of a won or lost duel ("演武胜利", "演武失败") stands wholly in its
// area under the result's plate, not across the plate's edge.
TEST_F(ExercisePageTest, TheTitleStandsInItsAreaUnderThePlate)
{
    const RECTF plate = hud::Rect(m_page, 1003);
    const RECTF area = hud::Rect(m_page, 2000);
    const RECTF rewards = hud::Rect(m_page, 1004);
    for (int won : {1, 0}) {
        SCOPED_TRACE(won);
        Json("{}");
        OpenPage(won);
        // Installed after the page has opened and followed by a single frame, so each title glyph
        // is collected once; a second frame would double the count of four.
        PageGlyphs glyphs;
        Tick(16);
        int n = 0;
        for (const RECTF& g : glyphs.quads) {
            if (g.bottom <= rewards.bottom) continue;  // the buttons' captions and what lies under the page
            ++n;
            EXPECT_FALSE(hud::Overlap(g, plate)) << "a glyph at " << g.left << "," << g.top << " across the plate";
            EXPECT_TRUE(g.top >= area.top && g.bottom <= area.bottom && g.left >= area.left && g.right <= area.right)
                << "a glyph at " << g.left << "," << g.top << "-" << g.bottom << " outside the title's area";
        }
        // Guards the checks in the loop, which would pass unnoticed if no title glyph had been
        // drawn.
        EXPECT_EQ(n, 4) << "the title's four characters";
        m_page->Close();
    }
}

// A line runs when it is the bare name of a function that the player script defines. What happened
// is read from three sides: the guaji switch, the request for town and the console message.
TEST_F(ExercisePageTest, AButtonRunsOnlyAGlobalFunctionOfThePlayerScript)
{
    struct Row {
        const char* line;
        bool runs;
    };
    // Each refused row fails for its own reason: a call expression instead of a name, a global
    // that is a table (guaji), a function of Lua itself (print), an unknown name. The empty line
    // is not an error; it means back to town.
    const Row rows[] = {
        {"BeginGuaJi", true},
        {"os.exit()", false},
        {"BeginGuaJi()", false},
        {"guaji", false},
        {"print", false},
        {"NoSuchFunction", false},
        {"", false},
    };
    for (const Row& r : rows) {
        // The first row switches this on, so without the reset the later rows would seem to have
        // run their line.
        m_main->ExecuteString("guaji.on = false");
        std::string json = std::string("{\"clickfunction1\":\"") + r.line + "\"}";
        Json(json.c_str());
        OpenPage(0);
        ASSERT_TRUE(m_page->m_bReady) << "no rewards: ready at once";
        // Rows that go to town set this flag again; left standing, it would hold back the request
        // expected from the next row.
        g_sendRequestEnterSceneMsg = false;
        ForgetSent();
        // Captures the output of the touch alone, so messages from opening the page cannot be
        // taken for a refusal.
        const std::string console = CaptureConsole([&] { TouchButton(0); });
        EXPECT_FALSE(m_page->IsVisible()) << r.line;
        EXPECT_EQ(GuajiOn(), r.runs) << r.line;
        EXPECT_EQ(SentOf(63).size(), r.runs ? 0u : 1u) << r.line << ": refused or empty goes to town";
        const bool refusedLine = console.find("button line refused") != std::string::npos;
        // An empty line and a refused one both lead to town; the console message is what tells
        // them apart.
        EXPECT_EQ(refusedLine, !r.runs && *r.line != '\0') << r.line;
    }
}

TEST_F(ExercisePageTest, TouchesOfTheButtonRow)
{
    // Two buttons, the second without a line: back to town.
    Json("{\"btnnum\":2,\"clickfunction1\":\"BeginGuaJi\"}");
    OpenPage(1);
    EXPECT_EQ(m_page->ButtonCaption(1), 180712);
    TouchButton(1);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_EQ(SentOf(63).size(), 1u);

    // "btnnum" 0: no touch closes the page.
    Json("{\"btnnum\":0}");
    OpenPage(1);
    TouchAt(480.0f, 134.0f);
    TouchAt(100.0f, 100.0f);
    EXPECT_TRUE(m_page->IsVisible());
    m_page->Close();

    // A touch ending off the pressed button does nothing.
    Json("{\"btnnum\":1}");
    OpenPage(1);
    const RECTF rc = m_page->ButtonRect(0);
    // Press and release are written out because TouchAt uses one point for both, while this case
    // needs the finger to leave the button in between.
    PressAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
    Tick(16);
    ReleaseAt(rc.right + 50.0f, rc.bottom + 50.0f);
    Tick(16);
    EXPECT_TRUE(m_page->IsVisible());
    // Back to -1, no button held, so a later release cannot complete this abandoned press.
    EXPECT_EQ(m_page->m_nPressed, -1);
}

TEST_F(ExercisePageTest, RewardsDropInAndAButtonActsBeforeItIsDrawn)
{
    Json("{\"rewards\":[{\"origname\":\"sword_01\",\"number\":2},{\"origname\":\"potion_hp\",\"number\":5}]}");
    OpenPage(1);
    // The first reward starts at 2,000 ms and falls for 10 frames of 16 ms, so it lands near 2,160
    // ms; the second starts at 2,500 ms. The loop of 160 frames covers 2,560 ms and stops at the
    // first landing.
    EXPECT_FALSE(m_page->m_bReady);
    // 2,000 ms: the first starts to fall (10 frames from zoom 100); 2,500 ms the second.
    for (int i = 0; i < 160 && !m_page->m_vReward[0].bLanded; ++i) Tick(16);
    EXPECT_TRUE(m_page->m_vReward[0].bLanded);
    EXPECT_FALSE(m_page->m_bHoldSparkle) << "the sparkle runs from the first landing";
    EXPECT_FALSE(m_page->m_bReady);
    // Up to 60 further frames, 960 ms, are enough for the second reward's remaining delay and its
    // fall.
    for (int i = 0; i < 60 && !m_page->m_bReady; ++i) Tick(16);
    EXPECT_TRUE(m_page->m_vReward[1].bLanded);
    EXPECT_TRUE(m_page->m_bReady) << "ready once the last reward has landed";

    // Before the buttons are drawn, a touch on their place already acts.
    Json("{\"rewards\":[{\"origname\":\"sword_01\",\"number\":2}],\"clickfunction1\":\"BeginGuaJi\"}");
    m_main->ExecuteString("guaji.on = false");
    OpenPage(1);
    ASSERT_FALSE(m_page->m_bReady);
    TouchButton(0);
    EXPECT_TRUE(GuajiOn());
    EXPECT_FALSE(m_page->IsVisible());
}

TEST_F(ExercisePageTest, DuelSceneTouchEndsTheDuelWithoutClosing)
{
    m_scene->SetID(1112);
    // No JSON since start-up: one button with caption 30392.
    m_page->m_vClickFunc.clear();
    // Puts the page by hand into the state it has before JSON arrives: one button but no entry for
    // it. ButtonCaption then gives 30392 instead of the 180712 of an entry without a function.
    m_page->m_nBtnNum = 1;
    OpenPage(1);
    EXPECT_EQ(m_page->ButtonCaption(0), 30392);
    CMainScenePage* hud = m_pInterface->GetMainScenePage();
    hud->m_bDuelRunning = true;
    // A low value, so that the refill to the maximum is visible after the touch.
    m_main->SetHP(5);
    TouchAt(40.0f, 40.0f);
    EXPECT_FALSE(hud->m_bDuelRunning);
    EXPECT_EQ(m_main->GetHP(), m_main->GetMaxHP());
    EXPECT_EQ(SentOf(63).size(), 1u);
    EXPECT_TRUE(m_page->IsVisible()) << "the touch itself does not close the page";
}

TEST_F(ExercisePageTest, CannotBeAttackedNoticeByCampAndPage)
{
    struct Row {
        int scene, camp;
        bool stamp;
        bool sent;
    };
    // Which camp is reported depends on the page. The lost page sends for scene 965 with camp 3
    // but not for 966 with 1 or 967 with 2; the stamp page sends for 965 with 1 and 967 with 3 but
    // not for 966 with 2. Scene 970 sends from neither.
    const Row rows[] = {
        {965, 3, false, true}, {966, 1, false, false}, {967, 2, false, false}, {965, 1, true, true},
        {967, 3, true, true},  {966, 2, true, false},  {970, 3, false, false}, {970, 1, true, false},
    };
    for (const Row& r : rows) {
        m_scene->SetID(r.scene);
        m_main->SetCamp(r.camp);
        // A row that sends the notice also clears this on the player, so it is set again before
        // each opening.
        m_main->EnableCanBeAttack(true);
        ForgetSent();
        if (r.stamp) {
            m_stamp->Open();
        } else {
            m_page->Open();
        }
        const std::vector<std::string> relayed = Relayed(247);
        ASSERT_EQ(relayed.size(), r.sent ? 1u : 0u) << r.scene << " camp " << r.camp << " stamp " << r.stamp;
        if (r.sent) {
            const std::string& n = relayed[0];
            // Guards the reads below: 6 bytes of header, four 32-bit values at 6, 10, 14 and 18,
            // and one byte at 22 make 23.
            ASSERT_EQ(n.size(), 23u);
            EXPECT_EQ(LE32(n, 6), 115u);
            EXPECT_EQ(LE32(n, 10), 0u);
            EXPECT_EQ(LE32(n, 14), m_main->GetID());
            EXPECT_EQ(LE32(n, 18), 0u);
            EXPECT_EQ(n[22], 0);
            EXPECT_FALSE(m_main->CanBeAttack());
        }
        m_page->Close();
        m_stamp->Close();
    }
    // Scene 997 takes the main player out of the camps.
    m_scene->SetID(997);
    m_main->SetCamp(1);
    m_page->Open();
    EXPECT_EQ(m_main->GetCamp(), -1);
}

TEST_F(ExercisePageTest, StampPageFirstTouchGoesToTownEvenDuringTheAnimation)
{
    // One frame after opening the page is still animating, so the touch must be taken without
    // waiting for the end.
    m_stamp->Open();
    Tick(16);
    ASSERT_TRUE(m_stamp->IsVisible());
    TouchAt(480.0f, 320.0f);
    EXPECT_FALSE(m_stamp->IsVisible());
    EXPECT_EQ(SentOf(63).size(), 1u);
    EXPECT_EQ(m_stamp->m_hStamp, 0u) << "pictures freed";

    std::string s;
    CExerciseScorePage::SetTimetoStr(3725, s);
    // 3725 s is 1 h 2 min 5 s. Whole hours are dropped and minutes and seconds are padded to two
    // digits.
    EXPECT_EQ(s, "02:05");
    CExerciseScorePage::SetTimetoStr(9, s);
    EXPECT_EQ(s, "00:09");
}

}  // namespace
