// The gift-bag list as a player meets it: a small catalogue of its own, the
// page opened through its script opener, driven by presses and drags through
// SDL; claims reach the loopback peer and replies come back as messages.
// Server time is pinned to 2026-06-01 12:00 UTC.

#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "SceneMsgSupport.h"
#include "data/GiftBagDataMgr.h"
#include "game/PageFunctions.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/items/ShopPageTest.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

// The gift windows in the rows below are judged against this moment, down to the second.
constexpr uint32_t kGiftTestNow = 1780315200u;  // 2026-06-01 12:00:00 UTC

// The first line names the table and the second holds the columns. GiftRow writes its values in
// this order, so a column added or moved here has to be changed there as well.
const char* const kGiftHeader =
    "giftbaglist\n"
    "INDEX,PAGETYPE,PAGENAME,CHAPTERTYPE,CHAPTERNAME,GIFTINDEX,GIFTNAME,REQUIREDESC,NEEDPLAYERLEVEL,VIPLEVELNEED,"
    "MAXVIPLEVEL,MAXGETTIME,REQUIREMAXPROGRESS,BSHOWREQUIREPROGRESS,BSHOWGETPROGRESS,PROGRESSTITLE,MAPCHECK,GOLDNEED,"
    "CONSUMEGOLD,PAYRMBNUM,MINLADDER,RIGHTTIMEBEGIN,RIGHTTIMEEND,GOODSNAMEANDNUM,CHECKFUNCTION,TOUCHFUNCTION,"
    "BCHECKROLELEVEL,BCHECKVIPLEVEL,BCHECKGETGETTIME,BCHECKMAPSCORE,BCHECKNEEDGOLDNUM,BCHECKCONSUMGOLDNUM,"
    "BCHECKRMBNUM,BCHECKLADDER\n";

// A level gift: id, page, chapter, display index, level needed, window.
std::string GiftRow(int id, int page, int chapter, int index, int level, const char* begin = "2026:1:1:0:0:0",
                    const char* end = "2026:12:31:23:59:59", const char* flags = "1,0,0,0,0,0,0,0", int minLadder = 0,
                    int target = 0, int vip = 0)
{
    // The flags string fills the last eight columns, the checks that apply to the gift: the first
    // is the role level, the second the VIP level and the eighth the ladder. The default
    // "1,0,0,0,0,0,0,0" checks the level alone. Each gift can be taken once and gives two gold
    // bags.
    return std::to_string(id) + "," + std::to_string(page) + ",40201," + std::to_string(chapter) + ",40211," +
           std::to_string(index) + ",40221,40231," + std::to_string(level) + "," + std::to_string(vip) + ",15,1," +
           std::to_string(target) + ",1,0,40241,,0,0,0," + std::to_string(minLadder) + "," + begin + "," + end +
           ",gold_bag:2,CheckLevelGift,gift_openvip," + flags + "\n";
}

// Page 1: chapter 1 three gifts (one row too high for level 30), chapter 2
// four gifts, chapter 4 a ladder gift and the month card; page 2: chapter 5
// six gifts.
std::string GiftCatalogue()
{
    std::string s = kGiftHeader;
    s += GiftRow(1, 1, 1, 1, 10);
    s += GiftRow(2, 1, 1, 2, 20);
    s += GiftRow(3, 1, 1, 3, 40);
    // These four get ids 4 to 7, one more than the list can show at once, which the scroll test
    // needs. The six gifts of chapter 5 get ids 8 to 13.
    for (int i = 0; i < 4; ++i) s += GiftRow(4 + i, 1, 2, i + 1, 1);
    // Level checking is off and the ladder check is on, with a limit of rank 10. A player without
    // a rank sees the gift but cannot claim it.
    s += GiftRow(20, 1, 4, 1, 0, "2026:1:1:0:0:0", "2026:12:31:23:59:59", "0,0,0,0,0,0,0,1", 10, 10);
    s += GiftRow(44, 1, 4, 2, 0);
    for (int i = 0; i < 6; ++i) s += GiftRow(8 + i, 2, 5, i + 1, 1);
    return s;
}

// The catalogue lives in a singleton that outlasts the test, so this fixture loads its own table
// on the way in and reloads the regular one on the way out. The page itself belongs to the
// interface.
class GiftBagListPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_tables.reset(new SampleTablesOverride({{"giftbaglist.csv", GiftCatalogue()}}));
        // Installing the override does not change a catalogue that is already in memory; the
        // manager has to read it again.
        GiftBagDataMgr::GetInstance()->LoadData();
        m_page = m_pInterface->GetGiftBagListPage();
        m_page->Close();
        // The two values are a pair: the present local second and the server time that goes with
        // it. Setting both pins the server clock to noon, and it runs on from there.
        m_pManager->m_dwLocalTimeAtSync = static_cast<uint32_t>(cc::clock::NowMicros() / 1000000);
        m_pManager->m_dwServerTimeAtSync = kGiftTestNow;
    }
    void TearDown() override
    {
        m_page->Close();
        // The override must be gone before LoadData runs. In the other order the manager would
        // read the small catalogue again and hand it on to later tests.
        m_tables.reset();
        GiftBagDataMgr::GetInstance()->LoadData();
        ShopPageTest::TearDown();
    }
    void Feed(const MsgBytes& m)
    {
        // msgParse wants a writable buffer and the message is const, so a copy is passed.
        std::string bytes = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }
    // A 0 leaves the choice to the page: tab 0 with chapter 4 opens the first tab, and tab 2 with
    // chapter 0 opens that tab's first chapter, 5. The frame afterwards lets the page draw and
    // take input.
    void OpenAt(int page, int chapter)
    {
        OpenLiBaoPage(page, chapter);
        Tick(16);
    }
    // Gift ids of the shown gifts in display order.
    std::vector<int> ShownIDs() const
    {
        // The map runs in display order, and the field index holds the gift's id, not its place in
        // the chapter.
        std::vector<int> ids;
        for (const auto& e : m_page->m_mapShowGifts) ids.push_back(e.second.index);
        return ids;
    }
    // Null means that the gift is not in the chapter on show. The pointer leads into the page's
    // map, so it is looked up again after the page is reopened or a reply arrives.
    const tagLiBaoInfo* Shown(int nGiftID) const
    {
        for (const auto& e : m_page->m_mapShowGifts) {
            if (e.second.index == nGiftID) return &e.second;
        }
        return nullptr;
    }
    vx::ui::Scrollbar* GiftBar() { return dynamic_cast<vx::ui::Scrollbar*>(m_page->GetControl(2201)); }
    // A frame runs between press and release, so the page sees two separate events as it would
    // from a real finger.
    void TapAt(const RECTF& rc)
    {
        const float x = (rc.left + rc.right) / 2.0f, y = (rc.top + rc.bottom) / 2.0f;
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }

    CGiftBagListPage* m_page = nullptr;
    std::unique_ptr<SampleTablesOverride> m_tables;
};

TEST_F(GiftBagListPageTest, OpensAtTheAskedTabAndChapter)
{
    // Tab 0 is not a tab of the catalogue, so the page falls back to the first one but still
    // honours the chapter.
    OpenAt(0, 4);
    ASSERT_TRUE(m_page->IsVisible());
    EXPECT_EQ(1, m_page->m_nCurPageID) << "the first tab";
    EXPECT_EQ(4, m_page->m_nSelectChapter);
    EXPECT_EQ((std::vector<int>{20, 44}), ShownIDs());
    m_page->Close();

    OpenAt(2, 0);
    EXPECT_EQ(2, m_page->m_nCurPageID);
    EXPECT_EQ(5, m_page->m_nSelectChapter) << "its first chapter";
    EXPECT_EQ((std::vector<int>{8, 9, 10, 11, 12, 13}), ShownIDs());

    // No gift in the catalogue has tab 7. The call must leave the page on tab 2 instead of showing
    // an empty tab.
    m_page->FreshShowChapter(7);
    EXPECT_EQ(2, m_page->m_nCurPageID) << "an unknown tab keeps the current one";
    m_page->FreshShowGift(99);
    EXPECT_TRUE(m_page->m_mapShowGifts.empty()) << "an unknown chapter shows nothing";
}

// The widths the page draws icon 24 of image set 25 at.
class PlateProbe : public vx::ui::DrawProbe {
public:
    // The probe registers itself in a global pointer and clears it on destruction, so one probe at
    // a time can be active and it must not outlive its scope.
    explicit PlateProbe(vx::ui::Dialog* pPage) : m_pPage(pPage) { vx::ui::g_pDrawProbe = this; }
    ~PlateProbe() override { vx::ui::g_pDrawProbe = nullptr; }
    // The flag is set while the watched page draws itself. The same icon drawn by another dialog
    // is thereby not counted.
    void DialogBegin(vx::ui::Dialog* p) override { m_bIn = p == m_pPage; }
    void DialogEnd(vx::ui::Dialog*) override { m_bIn = false; }
    void ControlBegin(vx::ui::Control*) override {}
    void ControlEnd(vx::ui::Control*) override {}
    void Button(vx::ui::Control*, const RECTF&, bool, bool) override {}
    bool Glyph(unsigned int, float, float, float, float, uint32_t, bool) override { return true; }
    void Icon(unsigned int nSet, unsigned int nIcon, float, float, float fW, float, bool) override
    {
        if (m_bIn && nSet == 25 && nIcon == 24) widths.push_back(fW);
    }
    void MissingImageSet(unsigned int) override {}
    std::vector<float> widths;

private:
    vx::ui::Dialog* m_pPage;
    bool m_bIn = false;
};

// The title plate: its left half and the mirrored right half, each half the bar wide.
TEST_F(GiftBagListPageTest, TheTitlePlateIsDrawnWhole)
{
    OpenAt(0, 4);
    ASSERT_TRUE(m_page->IsVisible());
    // The probe is created after the page has opened and drawn, so it records the single frame
    // that follows. That is why exactly two widths are expected, one for each half.
    PlateProbe probe(m_page);
    Tick(16);
    const float half = hud::Width(hud::Rect(m_page, 2100)) / 2.0f;
    ASSERT_EQ(probe.widths.size(), 2u);
    for (float w : probe.widths) EXPECT_FLOAT_EQ(w, half);
    m_page->Close();
}

// Each row's decoration 3001 is the plate under the gift's name: it holds the
// name's row band and every shown name, centred in 3002, fits on it.
TEST_F(GiftBagListPageTest, TheRowPlateLiesUnderTheGiftName)
{
    OpenAt(0, 4);
    ASSERT_TRUE(m_page->IsVisible());
    ASSERT_FALSE(m_page->m_mapShowGifts.empty());
    vx::ui::TypeFont* font = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    ASSERT_NE(font, nullptr);
    const RECTF plate = hud::Rect(m_page, 3001);
    const RECTF name = hud::Rect(m_page, 3002);
    EXPECT_LE(plate.top, name.top);
    EXPECT_GE(plate.bottom, name.bottom);
    const float mid = (name.left + name.right) / 2.0f;
    for (const auto& gift : m_page->m_mapShowGifts) {
        // A centred name reaches half its width to either side of the middle: one 100 units wide
        // needs the plate to extend 50 units both ways.
        const float half = font->GetWidthFromString(gift.second.giftname.c_str()) / 2.0f;
        EXPECT_LE(plate.left, mid - half) << gift.second.giftname;
        EXPECT_GE(plate.right, mid + half) << gift.second.giftname;
    }
    m_page->Close();
}

TEST_F(GiftBagListPageTest, PageRuleDecidesClaimableWaitingAndUsedUp)
{
    struct Case {
        const char* name;
        std::string row;
        int level, vip, ladder;
        bool canGet, got;
    };
    // The end of a window is inclusive: 12:00:00 is still open at noon and 11:59:59 is not. An
    // empty begin closes the gift, while an empty end leaves it open. With both level flags set, a
    // needed level of 99 does not matter and VIP 2 meets VIP 2. Ladder ranks 1 to 10 pass, and
    // rank 0 means no rank and fails.
    const Case cases[] = {
        {"level reached", GiftRow(1, 1, 1, 1, 10), 30, 0, 0, true, false},
        {"level short", GiftRow(1, 1, 1, 1, 40), 30, 0, 0, false, false},
        {"empty begin text: never", GiftRow(1, 1, 1, 1, 10, ""), 30, 0, 0, false, false},
        {"empty end text: open", GiftRow(1, 1, 1, 1, 10, "2026:1:1:0:0:0", ""), 30, 0, 0, true, false},
        {"window ended", GiftRow(1, 1, 1, 1, 10, "2026:1:1:0:0:0", "2026:6:1:11:59:59"), 30, 0, 0, false, false},
        {"window ends now", GiftRow(1, 1, 1, 1, 10, "2026:1:1:0:0:0", "2026:6:1:12:0:0"), 30, 0, 0, true, false},
        {"both level flags: the VIP level decides",
         GiftRow(1, 1, 1, 1, 99, "2026:1:1:0:0:0", "2026:12:31:0:0:0", "1,1,0,0,0,0,0,0", 0, 0, 2), 30, 2, 0, true,
         false},
        {"ladder rank 0", GiftRow(20, 1, 1, 1, 0, "2026:1:1:0:0:0", "2026:12:31:0:0:0", "0,0,0,0,0,0,0,1", 10, 10), 30,
         0, 0, false, false},
        {"ladder rank 1 of 10", GiftRow(20, 1, 1, 1, 0, "2026:1:1:0:0:0", "2026:12:31:0:0:0", "0,0,0,0,0,0,0,1", 10, 10),
         30, 0, 1, true, false},
        {"ladder rank 11 of 10",
         GiftRow(20, 1, 1, 1, 0, "2026:1:1:0:0:0", "2026:12:31:0:0:0", "0,0,0,0,0,0,0,1", 10, 10), 30, 0, 11, false,
         false},
    };
    for (const Case& c : cases) {
        // This override lies over the fixture's own for one round and is removed at the end of the
        // loop body. The manager is reloaded each round because it keeps the rows of the round
        // before.
        SampleTablesOverride one({{"giftbaglist.csv", kGiftHeader + c.row}});
        GiftBagDataMgr::GetInstance()->LoadData();
        m_main->SetLevel(c.level);
        m_main->GetPlayerProperty().viplevel = static_cast<uint32_t>(c.vip);
        m_main->SaveVarInt("FM_MAX_LADDER", c.ladder);
        OpenAt(1, 1);
        ASSERT_EQ(1u, m_page->m_mapShowGifts.size()) << c.name;
        const tagLiBaoInfo& g = m_page->m_mapShowGifts.begin()->second;
        EXPECT_EQ(c.canGet, g.bcanget) << c.name;
        EXPECT_EQ(c.got, g.bgot) << c.name;
        // The chapter's count has to agree with its one gift: 1 when it can be claimed and 0 when
        // it cannot.
        EXPECT_EQ(c.canGet ? 1 : 0, m_page->GetChapterIsG(1)) << c.name;
        m_page->Close();
    }
    m_main->GetPlayerProperty().viplevel = 0;
}

TEST_F(GiftBagListPageTest, MonthCardCountsItsDaysAndRewardOfToday)
{
    struct Case {
        const char* name;
        // The extra 100 seconds keep the remaining time above the full day while the clock runs on
        // during the test; without them 5 days could drop to 4.
        int64_t endFromNow;
        int taken;
        int text;
        int days;
        bool canGet, got;
    };
    // Full days are counted, with 1 as the smallest number shown: 5 days and 100 seconds give 5,
    // and a card that ended a minute ago still gives 1. Whether the gift can be claimed follows
    // from today's reward flag, even for that last case.
    const Case cases[] = {
        {"5 days, untaken", 5 * 86400 + 100, 0, 30673, 5, true, false},
        {"2 days, taken", 2 * 86400 + 100, 1, 30674, 2, false, true},
        {"expired a minute ago", -60, 0, 30674, 1, true, false},
    };
    m_main->SaveVarInt("DW_MONTHCARD", 1);
    for (const Case& c : cases) {
        m_main->SaveVarInt("DW_MONTHCARD_LIMITETIME", static_cast<int>(kGiftTestNow + c.endFromNow));
        m_main->SaveVarInt("DW_GET_MONTHCARD_REWARD", c.taken);
        OpenAt(1, 4);
        const tagLiBaoInfo* g = Shown(44);
        ASSERT_NE(nullptr, g) << c.name;
        EXPECT_EQ(Formatted(c.text, c.days), g->requiredesc) << c.name;
        EXPECT_EQ(c.canGet, g->bcanget) << c.name;
        EXPECT_EQ(c.got, g->bgot) << c.name;
        m_page->Close();
    }
    // Without a card the gift stays in the list, neither claimable nor taken.
    m_main->SaveVarInt("DW_MONTHCARD", 0);
    OpenAt(1, 4);
    ASSERT_NE(nullptr, Shown(44));
    EXPECT_FALSE(Shown(44)->bcanget) << "no card: offered for sale";
    EXPECT_FALSE(Shown(44)->bgot);
}

TEST_F(GiftBagListPageTest, ClaimSendsOneCommandAndTheReplyMovesTheGiftToTheEnd)
{
    OpenAt(1, 1);
    ASSERT_EQ((std::vector<int>{1, 2, 3}), ShownIDs()) << "claimable 1, 2, then waiting 3";
    ForgetSent();
    TapAt(m_page->GetGiftBtRectfByID(1));
    const std::vector<std::string> claims = SentOf(247, 280);
    ASSERT_EQ(1u, claims.size());
    EXPECT_EQ(18u, claims[0].size());
    // The command carries the gift id at byte 10 and a zero at byte 14, which together fill it up
    // to 18 bytes.
    EXPECT_EQ(1u, LE32(claims[0], 10));
    EXPECT_EQ(0u, LE32(claims[0], 14));
    EXPECT_TRUE(Shown(1)->bcanget) << "kept until the reply";

    // The claim count is saved before the reply is fed, so the list rebuilt by the reply finds the
    // one allowed claim used and moves gift 1 behind the waiting gift 3.
    m_main->SaveVarInt("GIFT_1_NUM", 1);
    Feed(MsgBytes::Ext(280, 18).i32(10, 1).i32(14, 1));
    EXPECT_EQ((std::vector<int>{2, 3, 1}), ShownIDs()) << "used up: last";
    EXPECT_TRUE(Shown(1)->bgot);

    ForgetSent();
    TapAt(m_page->GetGiftBtRectfByID(3));
    TapAt(m_page->GetGiftBtRectfByID(1));
    EXPECT_TRUE(SentOf(247, 280).empty()) << "waiting and used-up gifts claim nothing";
}

TEST_F(GiftBagListPageTest, ScrollBarAndDragFollowTheRowsThatFit)
{
    const CGiftBagListPage::RowGeometry g = m_page->GiftGeometry();
    // The cast drops the fraction, so this counts whole rows. The cases below depend on it: three
    // gifts need no bar and four do.
    ASSERT_EQ(3, static_cast<int>(hud::Height(g.rcArea) / g.fStep)) << "the layout fits three gifts";
    OpenAt(1, 1);
    EXPECT_FALSE(GiftBar()->IsVisible()) << "an exact fit";
    OpenAt(1, 2);
    ASSERT_TRUE(GiftBar()->IsVisible()) << "one more";
    EXPECT_EQ(10, GiftBar()->GetMaxPos());

    const RECTF rc = m_page->GetGiftBtRectfByID(4);
    // The x lies over the gift's name, away from the claim button, so the press starts on the row
    // itself.
    const float x = hud::Rect(m_page, 3002).left + 10.0f, y = (rc.top + rc.bottom) / 2.0f;
    PressAt(x, y);
    Tick(16);
    // The distance counts from the press. At 49 units the list stands still, and the next move to
    // 99 passes the limit of 50.
    DragTo(x, y + 49.0f);
    Tick(16);
    EXPECT_EQ(0.0f, m_page->m_giftList.fOffset) << "49 units do not scroll";
    DragTo(x, y + 99.0f);
    Tick(16);
    EXPECT_GT(m_page->m_giftList.fOffset, 0.0f) << "50 or more start the drag";
    // The offset may not go past the end of a four-gift list, however far the finger moves.
    EXPECT_LE(m_page->m_giftList.fOffset, CGiftBagListPage::MaxOffset(g, 4));
    ForgetSent();
    ReleaseAt(x, y + 99.0f);
    Tick(16);
    EXPECT_TRUE(SentOf(247, 280).empty()) << "a drag claims nothing";

    // Six gifts scrolled to the end: the first gift's row has left the list.
    OpenAt(2, 5);
    // The offset is set by hand to the end of the list. With three rows fitting, the last three of
    // the six gifts remain in view; gift 8 is out of it and its button is reported as an all-zero
    // rectangle, while gift 13 keeps a real one.
    m_page->m_giftList.fOffset = CGiftBagListPage::MaxOffset(g, 6);
    const RECTF gone = m_page->GetGiftBtRectfByID(8);
    EXPECT_EQ(0.0f, gone.left);
    EXPECT_EQ(0.0f, gone.right);
    EXPECT_EQ(0.0f, gone.top);
    EXPECT_EQ(0.0f, gone.bottom);
    EXPECT_NE(0.0f, m_page->GetGiftBtRectfByID(13).right);
}

TEST_F(GiftBagListPageTest, DragEndingOnAClaimButtonClaimsNothing)
{
    OpenAt(1, 1);
    const RECTF rc = m_page->GetGiftBtRectfByID(1);
    const float x = (rc.left + rc.right) / 2.0f, y = (rc.top + rc.bottom) / 2.0f;
    ForgetSent();
    // The press starts 60 units from the button's centre, more than the 50 that start a drag. The
    // release on the button of a claimable gift therefore ends a scroll and must not count as a
    // tap.
    PressAt(x, y - 60.0f);
    Tick(16);
    DragTo(x, y);
    Tick(16);
    ReleaseAt(x, y);
    Tick(16);
    EXPECT_TRUE(SentOf(247, 280).empty());
}

TEST_F(GiftBagListPageTest, CatalogueCountsAnswerOnlyWhileThePageIsClosed)
{
    m_main->SetLevel(30);
    // Gifts 1, 2 (level), 4-13 (level 1) pass; 3 (level 40), 20 (no rank) and
    // 44 (no card) do not.
    EXPECT_EQ(12, m_page->GetIsHaveCanGetNumber());
    EXPECT_TRUE(m_page->GetIsHaveCanGet());
    // A rank within 10 adds the ladder gift 20 to the twelve level gifts. The month card still
    // stays out.
    m_main->SaveVarInt("FM_MAX_LADDER", 3);
    EXPECT_EQ(13, m_page->GetIsHaveCanGetNumber()) << "rank 3 within 10";
    OpenAt(1, 1);
    // Thirteen gifts can still be claimed, but both queries report nothing while the page is open.
    EXPECT_EQ(0, m_page->GetIsHaveCanGetNumber());
    EXPECT_FALSE(m_page->GetIsHaveCanGet());
}

}  // namespace
