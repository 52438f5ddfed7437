// The overlay's activity panels: the overlord kill feed (lines, streaks,
// particles, names escaped, the 5-second life), the invite button through
// real touches under the pinned clock with the 58-byte command, the trial
// stages, the mentor target, the tower's reward cells and the countdown.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "PageTap.h"
#include "data/zConfigDB.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/HudDraw.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxUIManager.h"

namespace {

// Checks the HUD overlay's panels by calling it directly, through Lua and through taps, then
// reading back its feed, flags, reward cells and the commands sent. The fixture puts the main
// player and two opponents in scene 1101 and resets the overlay's state before each test. Time
// moves through Tick, which also draws, so a change that belongs to a frame shows after the next
// Tick. The tower layout test also installs a draw probe that records where glyphs and icons land,
// and compares those rectangles.
constexpr int kOverlordScene = 1101;

// Builds the expected text from the same language table the overlay uses, so a comparison tests
// which string id and names were chosen, not the wording. The second name stays empty for lines
// that take one.
std::string Line(int nID, const char* a, const char* b = "")
{
    char sz[256];
    vx::format::Format(sz, sizeof(sz), vx::language::GetStringByID(nID), a, b);
    return sz;
}

class OverlordPanelTest : public CombatTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the interface, manager, scene and main player used
        // below are its members.
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        zConfigDB::GetInstance()->loadtable("activityinfo", "data/activityinfo.csv");
        // The map and its built flag are reset together, after the table is loaded: with the flag
        // still set, an empty map would pass for a finished one.
        m_pInterface->GetExercisBrowsePage()->m_mapActivityScene.clear();
        m_pInterface->GetExercisBrowsePage()->m_bActivitySceneBuilt = false;
        m_info = m_pInterface->GetEssentialInformation();
        m_scene->SetID(kOverlordScene);
        m_main->SetName("Me");
        m_killer = AddOpponent(5001, 6.0f);
        // The # in this name gives the tests a character that must not reach a feed line as it
        // stands.
        m_killer->SetName("Rival#ff0000");
        m_victim = AddOpponent(5002, 7.0f);
        m_victim->SetName("Other");
        m_pManager->m_eGameState = E_FIGHTLOOP;
        // The overlay is fetched from the interface, not created here, so whatever state it
        // already holds is put back to a known start: no lines, no particles, no cooldown.
        m_info->m_listFeed.clear();
        for (bool& b : m_info->m_bPlayParticle) b = false;
        m_info->m_dwInviteCooldownEnd = 0;
        m_pManager->m_bBaWangHide = false;
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        vx::ui::Manager::GetInstance()->EndPopup();
        // Comes last, so that commands sent while setting up don't count in a test's SentOf.
        ForgetSent();
    }
    void TearDown() override
    {
        // The overlay is emptied, stopped and closed while the base fixture still stands; after
        // the base tear-down m_info must not be used.
        m_info->m_listFeed.clear();
        m_info->m_bCountdownRunning = false;
        m_info->Close();
        CombatTest::TearDown();
    }
    // Copies the texts in list order, oldest first, so a result taken earlier stays the same when
    // the feed changes.
    std::vector<std::string> Feed()
    {
        std::vector<std::string> out;
        for (const auto& l : m_info->m_listFeed) out.push_back(l.strText);
        return out;
    }
    // The text needs only to occur somewhere in a prompt, so a colour code or other words around
    // it don't matter.
    bool Notified(int nID)
    {
        std::string text = vx::language::GetStringByID(nID);
        const auto& prompts = m_pInterface->GetPromptPage()->m_listPrompt;
        return std::any_of(prompts.begin(), prompts.end(),
                           [&](const CPromptPage::PROMPT1& p) { return p.strText.find(text) != std::string::npos; });
    }
    CEssentialInformation* m_info = nullptr;
    CPlayer* m_killer = nullptr;
    CPlayer* m_victim = nullptr;
};

TEST_F(OverlordPanelTest, KillLinesByWhoKilledWhom)
{
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // ff0000 would be read as part of \x83.
    const std::string rival = "Rival\xEF\xBC\x83" "ff0000";  // the "#" shown as "＃"
    struct Row {
        int killer, victim, overlord, streak;
        std::vector<std::string> lines;
    };
    // A second line comes in the rows where the killer is the overlord: a streak of 3 gives
    // 180244, 12 gives 180252, and 1 leaves the line empty. Id 9999 stands for nobody in the
    // scene, and as killer or victim it yields no line at all.
    const Row rows[] = {
        {4242, 5002, 5002, 1, {Line(180184, "Other")}},
        {4242, 5002, 4242, 3, {Line(180186, "Other"), Line(180244, "Me")}},
        {4242, 5002, 5001, 1, {Line(180185, "Other")}},
        {5001, 4242, 5001, 1, {Line(180187, rival.c_str()), ""}},
        {5001, 4242, 4242, 1, {Line(180189, rival.c_str())}},
        {5001, 4242, 5002, 1, {Line(180187, rival.c_str())}},
        {5001, 5002, 5001, 12, {Line(180190, rival.c_str(), "Other"), Line(180252, rival.c_str())}},
        {5001, 5002, 5002, 1, {Line(180191, rival.c_str(), "Other")}},
        {5001, 5002, 4242, 1, {Line(180192, rival.c_str(), "Other")}},
        {5001, 9999, 5001, 2, {}},
        {9999, 4242, 9999, 2, {}},
    };
    for (const Row& r : rows) {
        // Each row starts from an empty feed, since the feed drops its oldest line when full and
        // doesn't repeat an equal text.
        m_info->m_listFeed.clear();
        m_info->AddKillerInfo(r.killer, r.victim, r.overlord, r.streak);
        EXPECT_EQ(Feed(), r.lines) << r.killer << " " << r.victim << " " << r.overlord;
    }
    for (const std::string& l : Feed()) EXPECT_EQ(l.find('#'), std::string::npos);
    // The overlord's fall is announced with the killer's name.
    m_pInterface->GetPromptPage()->m_listPrompt.clear();
    m_info->AddKillerInfo(5001, 5002, 5002, 1);
    // A reference to the live list, so the size checked after the second kill counts any prompt
    // that kill adds.
    const auto& prompts = m_pInterface->GetPromptPage()->m_listPrompt;
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].strText.find(rival), std::string::npos);
    m_info->AddKillerInfo(5002, 5001, 5002, 1);
    EXPECT_EQ(prompts.size(), 1u) << "only the overlord's fall is announced";
}

TEST_F(OverlordPanelTest, FeedTrimsRestartsParticlesAndForgetsOldLines)
{
    m_info->AddOtherInfo("a");
    m_info->AddOtherInfo("b");
    m_info->AddOtherInfo("c");
    ASSERT_EQ(Feed().size(), 3u);
    // Plain lines raise flag 0 themselves. Lowering all flags here means that the ones checked
    // below come from the kill alone.
    for (bool& b : m_info->m_bPlayParticle) b = false;
    // The main player kills the overlord: the oldest goes, 180184 comes, particle 2.
    m_info->AddKillerInfo(4242, 5002, 5002, 1);
    EXPECT_EQ(Feed(), (std::vector<std::string>{"b", "c", Line(180184, "Other")}));
    EXPECT_TRUE(m_info->m_bPlayParticle[2]);
    EXPECT_FALSE(m_info->m_bPlayParticle[0]);

    // The same text twice: one line; the second call still restarts the particle.
    m_info->m_listFeed.clear();
    m_info->AddOtherInfo("same");
    m_info->m_bPlayParticle[0] = false;
    m_info->AddOtherInfo("same");
    EXPECT_EQ(Feed().size(), 1u);
    EXPECT_TRUE(m_info->m_bPlayParticle[0]);
    // A null text is ignored: no line is added and the call returns normally.
    m_info->AddOtherInfo(nullptr);
    EXPECT_EQ(Feed().size(), 1u);

    // Scores: type 2 formatted, type 1 as it stands, others nothing.
    m_info->m_listFeed.clear();
    m_info->AddScoresInfo(2, 45);
    m_info->AddScoresInfo(1, 0);
    m_info->AddScoresInfo(7, 0);
    char sz[64];
    vx::format::Format(sz, sizeof(sz), vx::language::GetStringByID(180147), 45);
    EXPECT_EQ(Feed(), (std::vector<std::string>{sz, vx::language::GetStringByID(180145)}));

    // Lines live 5,000 ms: drawn frames remove them after that.
    m_info->Open();
    // The feed is emptied on opening, so the line whose life is measured has to be added after
    // this frame.
    Tick(16);
    EXPECT_EQ(Feed().size(), 0u) << "opening in the overlord scene empties the feed";
    m_info->AddOtherInfo("fresh");
    Tick(4900);
    EXPECT_EQ(Feed().size(), 1u);
    // 4,900 ms left the line standing; 200 more make 5,100, past its 5,000.
    Tick(200);
    EXPECT_TRUE(Feed().empty());
}

TEST_F(OverlordPanelTest, ScriptFunctionsFeedTheOverlay)
{
    const std::string rival = "Rival\xEF\xBC\x83" "ff0000";
    // ASSERT_EQ needs a function returning void and leaves just that function, so after a failing
    // script the test still goes on to the next call.
    auto lua = [&](const char* text) { ASSERT_EQ(0, m_common->ExecuteString(text)) << text; };
    lua("AddBaWangEnterInfo(5001)");
    lua("AddBaWangLeaveInfo(5002)");
    lua("AddBaWangEnterInfo(9999)");  // not in the scene: no line
    EXPECT_EQ(Feed(), (std::vector<std::string>{Line(180142, rival.c_str()), Line(180144, "Other")}));
    lua("AddBaWangKillerInfo(4242, 5002, 5002, 1)");
    lua("AddBaWangScoreInfo(1, 0)");
    // The two lines from before plus a kill and a score make four. The feed holds three, so the
    // rival's entry, the oldest, has gone.
    EXPECT_EQ(Feed(), (std::vector<std::string>{Line(180144, "Other"), Line(180184, "Other"),
                                                vx::language::GetStringByID(180145)}));
    lua("AddBaWangKillInfo(7, 3)");
    EXPECT_EQ(m_info->m_nBaWangKills, 7);
    EXPECT_EQ(m_info->m_nBaWangSecond, 3);
    lua("SetNotifyStr('next wave')");
    EXPECT_EQ(m_info->m_strNotify, "next wave");
}

TEST_F(OverlordPanelTest, InviteButtonCooldown)
{
    m_info->Open();
    Tick(16);
    ForgetSent();
    TapPage(74, 2006);
    std::vector<std::string> sent = SentOf(247, 281);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 58u);
    // The 58 bytes are a 10-byte head and 48 bytes that must all be zero.
    EXPECT_EQ(sent[0].substr(10), std::string(48, '\0'));
    EXPECT_TRUE(Notified(40106));
    EXPECT_FALSE(m_info->m_bInvitePressed) << "released with the touch";

    // 10 s later: refused with notice 40066.
    Tick(10000 - 32);
    // Cleared so that the next check sees the notice of this tap and not one left from the first.
    m_pInterface->GetPromptPage()->m_listPrompt.clear();
    ForgetSent();
    TapPage(74, 2006);
    EXPECT_TRUE(SentOf(247, 281).empty());
    EXPECT_TRUE(Notified(40066));

    // 30 s after the accepted touch: sent again, also while the button is hidden.
    m_pManager->m_bBaWangHide = true;
    // With the 10 s before, this makes 30 s since the accepted tap. Had the refused tap restarted
    // the cooldown, about 20 s would have passed and nothing would be sent.
    Tick(20000);
    ForgetSent();
    TapPage(74, 2006);
    EXPECT_EQ(SentOf(247, 281).size(), 1u);

    // Outside the activity's scenes the button's area does nothing.
    m_scene->SetID(2001);
    // Longer than the 30 s cooldown, so the missing command can only be due to the scene id.
    Tick(31000);
    ForgetSent();
    TapPage(74, 2006);
    EXPECT_TRUE(SentOf(247, 281).empty());
}

TEST_F(OverlordPanelTest, TrialStagesAndMentorTarget)
{
    struct Row {
        int stage, total;
        int storedStage, storedTotal, next;
    };
    m_info->m_nTrialStage = 0;
    m_info->m_nTrialStageMax = 0;
    m_info->m_nNextTrialStage = 0;
    // The stage is capped at the total and the next stage is one more, capped too: 9 of 10 gives
    // 10, 12 of 10 gives 10 and 10. Totals 3 and 10 are stored. The order of rows matters: the
    // last one expects the 3, 3, 3 left by the row before it.
    const Row rows[] = {
        {12, 10, 10, 10, 10}, {3, 10, 3, 10, 4}, {9, 10, 9, 10, 10}, {0, 3, 0, 3, 1},
        {1, 3, 1, 3, 2},      {2, 3, 2, 3, 3},   {3, 3, 3, 3, 3},    {5, 3, 3, 3, 3},
        {2, 5, 3, 3, 3},  // other totals store nothing
    };
    for (const Row& r : rows) {
        // Raised before each call, so the check below proves that the call lowers it, even for a
        // total that is not stored.
        m_info->m_bNotifyShown = true;
        m_info->SetTestCurStage(r.stage, r.total);
        EXPECT_EQ(m_info->m_nTrialStage, r.storedStage) << r.stage << "/" << r.total;
        EXPECT_EQ(m_info->m_nTrialStageMax, r.storedTotal) << r.stage << "/" << r.total;
        EXPECT_EQ(m_info->m_nNextTrialStage, r.next) << r.stage << "/" << r.total;
        EXPECT_FALSE(m_info->m_bNotifyShown);
    }
    // Five kills are needed and nine made; the stored count is cut to 5.
    m_info->SetNeedKillNum(2, 5, 9);
    EXPECT_EQ(m_info->m_nMentorKillMade, 5) << "kills made never exceed kills needed";

    // The notify highlight shows 500 ms after the text, until the next stage.
    m_scene->SetID(972);
    m_info->Open();
    m_info->SetNotifyStr("next wave");
    Tick(400);
    EXPECT_FALSE(m_info->m_bNotifyShown);
    // 400 ms were too early; now 600 have passed since the text was set, beyond the 500 ms wait.
    Tick(200);
    EXPECT_TRUE(m_info->m_bNotifyShown);
    m_info->SetTestCurStage(1, 10);
    EXPECT_FALSE(m_info->m_bNotifyShown);
}

TEST_F(OverlordPanelTest, TowerCellsSkipZeroCounts)
{
    // Sample floor 4: experience, sword_01 × 2, potion_hp × 0, statue_01 × 1; no floor 101.
    m_info->SetReward(4);
    ASSERT_EQ(m_info->m_vTowerGoods.size(), 3u);
    EXPECT_EQ(m_info->m_vTowerGoods[0].strName, "exp");
    EXPECT_EQ(m_info->m_vTowerGoods[1].strName, "sword_01");
    EXPECT_TRUE(m_info->m_vTowerGoods[1].bFrame);
    EXPECT_EQ(m_info->m_vTowerGoods[2].strName, "statue_01") << "the cell below moves up";
    EXPECT_FALSE(m_info->m_vTowerGoods[2].bFrame);
    // A floor without rewards clears the cells of the floor before instead of leaving them up.
    m_info->SetReward(101);
    EXPECT_TRUE(m_info->m_vTowerGoods.empty());

    // The floor variable changing rebuilds the cells while the tower draws.
    m_scene->SetID(994);
    m_main->SaveVarInt("T_SHOWFLOOR", 4);
    m_info->Open();
    // The cells were empty just before, so three of them show that opening read the floor
    // variable.
    EXPECT_EQ(m_info->m_vTowerGoods.size(), 3u);
    m_main->SaveVarInt("T_SHOWFLOOR", 101);
    Tick(16);
    EXPECT_EQ(m_info->m_nTowerFloor, 101);
    EXPECT_TRUE(m_info->m_vTowerGoods.empty());
}

// The glyphs (outline copies left out) and icon quads of the frames drawn while it is installed.
class TowerDraws : public vx::ui::DrawProbe {
public:
    struct Drawn {
        unsigned int code;
        RECTF rc;
    };
    // Installs itself in the global pointer, and the destructor sets that to null without
    // restoring an earlier probe. So keep one alive at a time, for no longer than the frames to be
    // recorded.
    TowerDraws() { vx::ui::g_pDrawProbe = this; }
    ~TowerDraws() override { vx::ui::g_pDrawProbe = nullptr; }
    void DialogBegin(vx::ui::Dialog*) override {}
    void DialogEnd(vx::ui::Dialog*) override {}
    void ControlBegin(vx::ui::Control*) override {}
    void ControlEnd(vx::ui::Control*) override {}
    void Button(vx::ui::Control*, const RECTF&, bool, bool) override {}
    bool Glyph(unsigned int code, float x, float y, float w, float h, uint32_t, bool bOutline) override
    {
        // RECTF takes left, right, top, bottom in that order, hence x + w in second place. Glyphs
        // without an area, which cover nothing, are skipped.
        if (!bOutline && w > 0.0f && h > 0.0f) glyphs.push_back({code, RECTF{x, x + w, y, y + h}});
        return true;
    }
    void Icon(unsigned int, unsigned int, float, float, float, float, bool) override {}
    void IconAt(unsigned int, unsigned int, float x, float y, float w, float h) override
    {
        icons.push_back(RECTF{x, x + w, y, y + h});
    }
    void MissingImageSet(unsigned int) override {}
    std::vector<Drawn> glyphs;
    std::vector<RECTF> icons;
};

// Edges that touch count as inside. Both rectangles must have top at or below bottom in value, or
// the comparison means nothing.
bool Within(const RECTF& in, const RECTF& out)
{
    return in.left >= out.left && in.right <= out.right && in.top >= out.top && in.bottom <= out.bottom;
}

// The tower's reward column: each count (x2, x1, the experience gained) stands
// in its own cell's lower right corner, and none lies over the title or the
// experience row's label.
TEST_F(OverlordPanelTest, TowerCountsStandInTheirCellsClearOfTheLabels)
{
    m_scene->SetID(994);
    m_main->SaveVarInt("T_SHOWFLOOR", 4);
    m_info->Open();
    ASSERT_EQ(m_info->m_vTowerGoods.size(), 3u);
    // This frame is drawn before the probe exists, so the lists hold the one frame that follows.
    Tick(16);
    TowerDraws draws;
    Tick(16);
    // The cells: 64 x 64 icons in the left column.
    std::vector<RECTF> cells;
    for (const RECTF& rc : draws.icons) {
        // Position and size together pick the reward icons out of every icon drawn in the frame.
        if (rc.left == 10.0f && rc.right - rc.left == 64.0f && rc.bottom - rc.top == 64.0f) cells.push_back(rc);
    }
    ASSERT_EQ(cells.size(), 4u) << "three reward cells and the experience row's";
    // Glyphs are sorted by code: those below 0x80, such as x and the digits, are taken as counts,
    // the rest as labels. This relies on the labels being written in non-ASCII characters.
    std::vector<RECTF> counts, labels;
    for (const TowerDraws::Drawn& g : draws.glyphs) {
        if (g.rc.left >= 100.0f) continue;  // the floor and countdown stand further right
        (g.code < 0x80 ? counts : labels).push_back(g.rc);
    }
    // Four counts of at least two glyphs each make 8. The minimum keeps the loops below from
    // passing on an empty list.
    ASSERT_GE(counts.size(), 8u) << "x2, x2, x1 and the experience's x0";
    ASSERT_GE(labels.size(), 5u) << "the title and the experience row's label";
    for (const RECTF& c : counts) {
        EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [&](const RECTF& cell) { return Within(c, cell); }))
            << "a count's glyph at " << c.left << "," << c.top << " outside every cell";
        for (const RECTF& l : labels) {
            EXPECT_FALSE(hud::Overlap(c, l)) << "a count's glyph at " << c.left << "," << c.top
                                             << " over a label's at " << l.left << "," << l.top;
        }
    }
}

TEST_F(OverlordPanelTest, CountdownFormsAndBothStepsInTheTower)
{
    std::vector<int> icons;
    EXPECT_FALSE(m_info->CountdownIcons(9500, icons));
    // Whole seconds, rounded down: 9,500 ms shows as 9.
    EXPECT_EQ(icons, std::vector<int>{9});
    EXPECT_TRUE(m_info->CountdownIcons(75000, icons));
    EXPECT_GT(icons.size(), 1u);

    // 9,500 ms in the scene form: icon 9, then icon 0 once as it runs out.
    m_scene->SetID(2001);
    m_info->Open();
    m_info->m_bCountdownRunning = true;
    m_info->m_dwCountdownLength = 9500;
    m_info->m_dwCountdownElapsed = 0;
    // The same id as the current scene, which is what lets the scene step advance this countdown.
    m_info->m_nCountdownScene = 2001;
    Tick(16);
    EXPECT_EQ(m_info->m_vCountdownIcons, std::vector<int>{9});
    // The next 16 ms bring this to 9,506, past the length of 9,500, so that frame ends the
    // countdown.
    m_info->m_dwCountdownElapsed = 9490;
    Tick(16);
    EXPECT_FALSE(m_info->m_bCountdownRunning);
    EXPECT_EQ(m_info->m_vCountdownIcons, std::vector<int>{0});

    // Set for the tower itself: the tower step and the scene step each add the frame time.
    m_scene->SetID(994);
    m_info->Open();
    m_info->m_bCountdownRunning = true;
    m_info->m_dwCountdownLength = 60000;
    m_info->m_dwCountdownElapsed = 0;
    m_info->m_nCountdownScene = 994;
    Tick(16);
    // Two steps of 16 ms in one frame.
    EXPECT_EQ(m_info->m_dwCountdownElapsed, 32u);
    // Another scene id: only the tower step.
    m_info->m_nCountdownScene = 2001;
    Tick(16);
    // 32 plus a single 16; with both steps still running it would be 64.
    EXPECT_EQ(m_info->m_dwCountdownElapsed, 48u);
}

}  // namespace
