// The settlement page and the common result popup: opening by kind, the
// reward map, the buttons through the real UI manager with the commands they
// queue, the idle-fight and mining messages byte by byte (counts that do not
// fit refused), the popup queue and its OK button, and the pictures drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "PageTap.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/results/ComResultPage.h"
#include "interface/results/CopyActivityTallyPage.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

// Copying the table string into std::string makes the comparisons below test the characters and
// not the pointers.
std::string Text(int nID)
{
    return vx::language::GetStringByID(nID);
}

// Fixture shared by the tests of both pages. The pages belong to the interface that CombatTest
// sets up, so m_tally and m_popup are borrowed pointers, and whatever a test leaves in them or in
// the globals has to be undone here.
class SettlementTest : public CombatTest {
protected:
    // The base set-up must run first, because the interface and manager used below come from it.
    // The language table is loaded before any test looks up a string. The sent commands are
    // forgotten last, so that a test counts only what it causes itself.
    void SetUp() override
    {
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        m_tally = m_pInterface->GetCopyActivityTallyPage();
        m_popup = m_pInterface->GetComResultPage();
        m_pManager->m_eGameState = E_FIGHTLOOP;
        g_sendRequestEnterSceneMsg = false;
        g_sendRequestEnterSceneTime = 0;
        // The UI manager is a single shared instance, so a popup still active from an earlier test
        // would otherwise carry over into this one.
        vx::ui::Manager::GetInstance()->EndPopup();
        m_pManager->m_bEnterSceneRequested = false;
        ForgetSent();
    }
    // The pages are closed and the popup queue emptied while the base fixture is still up;
    // CombatTest::TearDown therefore stays last.
    void TearDown() override
    {
        m_tally->Close();
        m_popup->Close();
        vx::ui::Manager::GetInstance()->EndPopup();
        m_pManager->m_listPopDialog.clear();
        g_sendRequestEnterSceneMsg = false;
        m_pManager->m_bEnterSceneRequested = false;
        CombatTest::TearDown();
    }
    // A control the page does not have counts as hidden, just like one that exists but is
    // invisible.
    bool Shown(unsigned int nID)
    {
        vx::ui::Window* p = m_tally->GetControl(nID);
        return p && p->IsVisible();
    }
    // Feeds a message through the manager's own parser, so the popup queue is exercised too. The
    // bytes are copied first because msgParse takes a non-const pointer while the message is
    // const.
    void Parse(const MsgBytes& m)
    {
        std::string b = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&b[0]), static_cast<int>(b.size()));
    }
    // The mining reward 1/138 with its entries (kind or goods index, amount).
    static MsgBytes Mining(uint32_t dwSeconds, int32_t nCount, const std::vector<std::pair<uint32_t, uint32_t>>& entries)
    {
        // Layout: seconds at byte 14, entry count at 18, then 8 bytes per entry from 22 on. The
        // count is passed apart from the entries so that a test can make it disagree with the
        // bytes really present; five entries give 62 bytes.
        MsgBytes m(138, 22 + entries.size() * 8);
        m.u32(14, dwSeconds).i32(18, nCount);
        for (size_t i = 0; i < entries.size(); ++i) {
            m.u32(22 + i * 8, entries[i].first).u32(26 + i * 8, entries[i].second);
        }
        return m;
    }
    CCopyActivityTallyPage* m_tally = nullptr;
    CComResultPage* m_popup = nullptr;
};

// ---- Settlement page ----

TEST_F(SettlementTest, KindsChooseMessagePictureAndButtons)
{
    // Times are in milliseconds and shown as minutes and seconds: 65000 becomes 01:05 and 5000
    // becomes 00:05.
    char sz[128];
    vx::format::Format(sz, sizeof(sz), vx::language::GetStringByID(10733), "01:05");
    const std::string newRecord65 = sz;
    vx::format::Format(sz, sizeof(sz), vx::language::GetStringByID(10756), "00:05");
    const std::string failed5 = sz;
    struct Row {
        int kind, time, caption;
        const char* text;
        std::string message;
        const char* picture;
        bool single;
    };
    // For kind 1 a caption wins over a time, and a time wins over the default string. Kind 5 shows
    // the given text and falls back to a string only when it is empty. Kind 10 reads the time as
    // the outcome: 1 gives the victory picture, while 0 and 2 give the defeat one.
    const Row rows[] = {
        {1, 0, 0, "", Text(10723), "interfacetexture/xinjilu.png", true},
        {1, 65000, 0, "", newRecord65, "interfacetexture/xinjilu.png", true},
        {1, 65000, 10722, "", Text(10722), "interfacetexture/xinjilu.png", true},
        {2, 0, 0, "", Text(10724), "interfacetexture/zhandoushengli.png", true},
        {3, 0, 0, "", Text(10722), "interfacetexture/zhandoushengli.png", false},
        {4, 5000, 0, "", Text(10724), "interfacetexture/lingqujiangli.png", false},
        {5, 0, 0, "boss down", "boss down", "interfacetexture/zhandoushengli.png", true},
        {5, 0, 0, "", Text(10723), "interfacetexture/zhandoushengli.png", true},
        {6, 5000, 0, "", failed5, "interfacetexture/shibai.png", true},
        {7, 0, 0, "", Text(10755), "interfacetexture/shibai.png", true},
        {9, 0, 0, "", Text(10724), "interfacetexture/lingqujiangli.png", true},
        {10, 1, 10722, "arena won", "arena won", "interfacetexture/zhandoushengli.png", true},
        {10, 0, 0, "arena lost", "arena lost", "interfacetexture/shibai.png", true},
        {10, 2, 0, "arena lost", "arena lost", "interfacetexture/shibai.png", true},
    };
    for (const Row& r : rows) {
        // Set before Open on purpose: Open drops it, as checked below, so a second text has to be
        // given after opening.
        m_tally->SetSecondText("spare");
        m_tally->Open(r.kind, r.time, r.caption, r.text);
        EXPECT_TRUE(m_tally->IsVisible()) << r.kind;
        EXPECT_EQ(m_tally->m_strMessage, r.message) << r.kind << " " << r.time;
        EXPECT_EQ(m_tally->m_strPicture, r.picture) << r.kind << " " << r.time;
        EXPECT_NE(m_tally->m_hPicture, 0u) << r.picture;
        // Either the single button 2002 is shown or the pair 2000 and 2001, never a mixture; in
        // this table only kinds 3 and 4 use the pair.
        EXPECT_EQ(Shown(2002), r.single) << r.kind;
        EXPECT_EQ(Shown(2000), !r.single) << r.kind;
        EXPECT_EQ(Shown(2001), !r.single) << r.kind;
        EXPECT_TRUE(m_tally->m_strSecondText.empty());
        EXPECT_EQ(vx::ui::Manager::GetInstance()->GetPopUpDialog(), m_tally);
        // Closing releases the picture handle to 0, so the non-zero check in the next round proves
        // that its own picture was loaded.
        m_tally->Close();
        EXPECT_EQ(m_tally->m_hPicture, 0u);
    }
    // Kinds outside the known range leave the page closed, even when a text is given.
    for (int kind : {0, 11, -1}) {
        m_tally->Open(kind, 0, 0, "x");
        EXPECT_FALSE(m_tally->IsVisible()) << kind;
    }
}

TEST_F(SettlementTest, RewardMapKeepsTheFirstCountOfAKey)
{
    // Sample goods: sword_01 (set 3, icon 72, quality 1, type 1), statue_01 (quality 4).
    m_tally->ObtainRewardGoods("sword_01", 3);
    // A repeated key is neither added up nor overwritten: the count stays 3, not 9 or 12.
    m_tally->ObtainRewardGoods("sword_01", 9);
    m_tally->ObtainRewardGoods("statue_01", 1);
    // Zero and negative counts, an empty key and a null key add no entry, which is why the map
    // ends with three.
    m_tally->ObtainRewardGoods("potion_hp", 0);
    m_tally->ObtainRewardGoods("potion_hp", -2);
    m_tally->ObtainRewardGoods("", 4);
    m_tally->ObtainRewardGoods(nullptr, 4);
    // Goods missing from the configuration still get an entry, with icon, image set and quality
    // all 0.
    m_tally->ObtainRewardGoods("nosuch", 2);
    ASSERT_EQ(m_tally->m_mapReward.size(), 3u);
    const auto& blade = m_tally->m_mapReward.at("sword_01");
    EXPECT_EQ(blade.nCount, 3);
    EXPECT_EQ(blade.nImageSetID, 3);
    EXPECT_EQ(blade.nIconID, 72);
    EXPECT_EQ(blade.nQuality, 1);
    EXPECT_EQ(blade.nGoodsType, 1);
    EXPECT_EQ(blade.nNameID, 40101);
    EXPECT_EQ(blade.dwNameColour, 0xff0096ffu);
    EXPECT_EQ(m_tally->m_mapReward.at("statue_01").dwNameColour, 0xffff0000u);
    const auto& unknown = m_tally->m_mapReward.at("nosuch");
    EXPECT_EQ(unknown.nIconID, 0);
    EXPECT_EQ(unknown.nImageSetID, 0);
    EXPECT_EQ(unknown.nQuality, 0);
    // Key order: nosuch, statue_01, sword_01.
    EXPECT_EQ(m_tally->m_mapReward.begin()->first, "nosuch");
    // Rewards stay until the page closes.
    m_tally->Open(2, 0, 0, "");
    // Open must not clear the map, since these rewards were gathered before the page was shown.
    EXPECT_EQ(m_tally->m_mapReward.size(), 3u);
    m_tally->Close();
    EXPECT_TRUE(m_tally->m_mapReward.empty());
}

TEST_F(SettlementTest, RewardRowIsCentredOnTheDesignWidth)
{
    float w83 = 0.0f, h83 = 0.0f;
    hud::IconSize(0, 83, &w83, &h83);
    const float W = static_cast<float>(vx::graphics::GetDesignWidth());
    EXPECT_FLOAT_EQ(CCopyActivityTallyPage::RewardRowLeft(W, w83, 1), W / 2.0f - w83 / 2.0f);
    // With icons 40 wide on a 960 design, two start at 425, and a third moves the start left by
    // half an icon to 405.
    EXPECT_FLOAT_EQ(CCopyActivityTallyPage::RewardRowLeft(960.0f, 40.0f, 2), 480.0f - 55.0f);
    EXPECT_FLOAT_EQ(CCopyActivityTallyPage::RewardRowLeft(960.0f, 40.0f, 3), 480.0f - 55.0f - 20.0f);
}

TEST_F(SettlementTest, SingleButtonInTheDrillHallAsksForTheSettlementAndGoesToTown)
{
    m_scene->SetID(970);
    // Lowered so that the refill to full health by the button can be seen.
    m_main->SetHP(10);
    m_tally->Open(1, 0, 0, "");
    Tick(16);
    // Drops whatever opening the page and running a frame queued, leaving only the commands of the
    // tap to be counted.
    ForgetSent();
    TapPage(100, 2002);
    EXPECT_FALSE(m_tally->IsVisible());
    EXPECT_EQ(m_main->GetHP(), m_main->GetMaxHP());
    const std::vector<std::string> clearing = SentOf(247, 403);
    ASSERT_EQ(clearing.size(), 1u);
    EXPECT_EQ(clearing[0].size(), 22u);
    EXPECT_EQ(LE32(clearing[0], 14), 0xFFFFFFFFu) << "the score -1";
    EXPECT_EQ(SentOf(63).size(), 1u) << "back to town";

    // Outside the drill hall: no settlement request.
    m_scene->SetID(2001);
    // This global outlives the first tap, so it is put back to its SetUp value before the second
    // case.
    g_sendRequestEnterSceneMsg = false;
    m_tally->Open(1, 0, 0, "");
    Tick(16);
    ForgetSent();
    TapPage(100, 2002);
    EXPECT_TRUE(SentOf(247, 403).empty());
}

TEST_F(SettlementTest, PairButtonsOfTheTower)
{
    // Here 2001 is a scene number; further down the same number names the second button of the
    // pair.
    m_scene->SetID(2001);
    m_tally->Open(3, 0, 0, "");
    Tick(16);
    ForgetSent();
    TapPage(100, 2000);
    EXPECT_FALSE(m_tally->IsVisible());
    EXPECT_EQ(SentOf(63).size(), 1u) << "kind 3 returns to town";
    m_tally->Open(3, 0, 0, "");
    Tick(16);
    ForgetSent();
    TapPage(100, 2001);
    EXPECT_FALSE(m_tally->IsVisible());
}

TEST_F(SettlementTest, PictureAndDimmingAreDrawn)
{
    m_tally->Open(1, 0, 0, "");
    Tick(16);
    const RECTF rc = hud::Rect(m_tally, 1000);
    const std::vector<Rgba> pic =
        ReadDesignRect(rc.left + 10, rc.top + 10, rc.right - 10, rc.bottom - 10);
    ASSERT_FALSE(pic.empty());
    const Rgba mid = pic[pic.size() / 2];
    EXPECT_NEAR(mid.r, 230, 6);
    EXPECT_NEAR(mid.g, 190, 6);
    EXPECT_NEAR(mid.b, 40, 6);
    m_tally->Close();
    m_tally->Open(6, 0, 0, "");
    Tick(16);
    // The rectangle is the same as before, so the index taken from the first read points at the
    // same pixel.
    const Rgba red = ReadDesignRect(rc.left + 10, rc.top + 10, rc.right - 10, rc.bottom - 10)[pic.size() / 2];
    // The captioned defeat picture's ground, 0x5a1010.
    EXPECT_NEAR(red.r, 0x5a, 6);
    EXPECT_NEAR(red.g, 0x10, 6);
}

// ---- Common result popup ----

TEST_F(SettlementTest, IdleFightResultPutsEnergyBeforeExperience)
{
    MsgBytes m = MsgBytes::Ext(277, 30);
    // The duration is at byte 14, experience at 18 and energy at 26, whose four bytes end exactly
    // at the message size of 30.
    m.u32(10, 2).u32(14, 3725).u32(18, 500).u32(26, 70);
    ASSERT_TRUE(m_popup->SetResult(m.b.data(), static_cast<int>(m.b.size())));
    char sz[128];
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
    vx::format::Format(sz, sizeof(sz), vx::language::GetStringByID(120366), 1, 2, 5);
    EXPECT_EQ(m_popup->m_strDuration, sz);
    ASSERT_EQ(m_popup->m_listReward.size(), 2u);
    EXPECT_EQ(m_popup->m_listReward[0].dwAmount, 70u) << "zhenqi first";
    EXPECT_EQ(m_popup->m_listReward[1].dwAmount, 500u);
    EXPECT_STREQ(m_popup->GetControl(1001)->GetWindowText(), vx::language::GetStringByID(120357));
    // A message cut before the energy changes nothing.
    m.resize(29);
    EXPECT_FALSE(m_popup->SetResult(m.b.data(), static_cast<int>(m.b.size())));
    EXPECT_EQ(m_popup->m_listReward.size(), 2u);
}

TEST_F(SettlementTest, MiningEntriesSortKindsFirstAndRefuseCountsThatDoNotFit)
{
    // Sent out of order on purpose. The list comes out as 2, 1, 1001, 2001: kinds before goods,
    // with kind 0 dropped, so five entries give four rewards.
    const auto entries = std::vector<std::pair<uint32_t, uint32_t>>{{1001, 5}, {1, 10}, {2001, 6}, {2, 20}, {0, 99}};
    Parse(Mining(61, 5, entries));
    ASSERT_EQ(m_pManager->m_listPopDialog.size(), 1u) << "the popup is queued";
    // A reference to the page's own list, so the later checks see its state after each further
    // message.
    const auto& list = m_popup->m_listReward;
    ASSERT_EQ(list.size(), 4u);
    struct Want {
        int set, icon;
        uint32_t amount;
    };
    const Want want[] = {{9, 7, 20}, {26, 31, 10}, {3, 72, 5}, {4, 92, 6}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i].nImageSetID, want[i].set) << i;
        EXPECT_EQ(list[i].nIconID, want[i].icon) << i;
        EXPECT_EQ(list[i].dwAmount, want[i].amount) << i;
    }
    EXPECT_STREQ(m_popup->GetControl(1001)->GetWindowText(), vx::language::GetStringByID(120364));

    // Counts below 0 or past the bytes received: refused, nothing queued or changed.
    m_pManager->m_listPopDialog.clear();
    // Six entries would need 70 bytes where 62 arrive. The two extreme values guard the size check
    // against overflow: times 8 in 32 bits they wrap to -8 and 0, which would seem to fit.
    for (int32_t count : {-1, 6, 0x7fffffff, static_cast<int32_t>(0x80000000u)}) {
        Parse(Mining(7, count, entries));
        EXPECT_TRUE(m_pManager->m_listPopDialog.empty()) << count;
        EXPECT_EQ(list.size(), 4u) << count;
    }
    // A count short of the entries reads only those.
    Parse(Mining(7, 1, entries));
    // The new result replaces the four old rewards instead of adding to them.
    EXPECT_EQ(list.size(), 1u);
    // Another message leaves the page as it was.
    const MsgBytes other = MsgBytes::Ext(278, 30);
    EXPECT_FALSE(m_popup->SetResult(other.b.data(), static_cast<int>(other.b.size())));
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(SettlementTest, QueuedPopupOpensAndItsOkCloses)
{
    Parse(Mining(30, 1, {{1, 10}}));
    // Parsing only queues the popup; it takes a frame to open it.
    Tick(16);
    ASSERT_TRUE(m_popup->IsVisible()) << "opened by the frame while no popup is active";
    EXPECT_EQ(vx::ui::Manager::GetInstance()->GetPopUpDialog(), m_popup);
    TapPage(1, 5000);
    EXPECT_FALSE(m_popup->IsVisible());
    EXPECT_EQ(m_popup->m_listReward.size(), 1u) << "the rewards stay until the next result";
}

}  // namespace
