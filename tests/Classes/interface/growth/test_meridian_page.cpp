// The meridian page (slot 187): the two-step opening, the acupoints taken
// from the table, practice series (one 38-byte request per answer), the gold
// practice, the rising lines, the panel states, the prompt answer and the
// attribute list's drag, on the test's small tables. Answers go through the
// game manager's message parser; taps and drags through SDL, the view and the
// UI manager under the pinned clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GrowthPageTest.h"
#include "interface/growth/MeridianSystemPage.h"
#include "interface/hud/HudDraw.h"

namespace {

// Nine rows; the table's row order is by key text ("1", "10", "2", ... "9"):
// the first eight (ids 1, 10, 2-7) are used, 9 is not. Only 1 and 10 open
// below level 99; both reach level 3 at most.
const char kAcupoints[] =
    "acupoint\nID,NAMEID,OPENLEVEL,EFFECTID,PROMOTIONMAXLEVEL\n"
    "9,196500,1,40004,3\n3,196502,99,40004,3\n1,196500,1,40003,3\n2,196501,99,40004,3\n"
    "4,196503,99,40001,3\n5,196504,99,40002,3\n6,196505,99,40003,3\n7,196506,99,40004,3\n10,196507,1,40001,3\n";
const char kNeeds[] = "xp\nLEVEL,1_xp,10_xp\n0,100,100\n1,100,100\n2,100,100\n3,5,5\n";
// Level 1 is paid in gold; the promotion from level L needs row L + 1's role level and two runes.
const char kCosts[] =
    "cost\nLEVEL,1_money,10_money,1_gold,10_gold,1_zhenqi,10_zhenqi,NEXTSTAGELEVEL,STAGEGOODSNAME,STAGECONSUNUM\n"
    "0,10,10,0,0,1,1,0,qianghuafuwen,2\n1,0,0,7,7,1,1,5,qianghuafuwen,2\n"
    "2,10,10,0,0,1,1,10,qianghuafuwen,2\n3,10,10,0,0,1,1,20,qianghuafuwen,2\n";
const char kGains[] = "gain\nLEVEL,1_add,1_addnext,10_add,10_addnext\n0,0,5,0,5\n1,5,9,5,9\n2,9,12,9,12\n3,12,12,12,12\n";

// Twenty listed attributes, more than the list shows.
std::string Attributes()
{
    std::string t = "order\nORDER,IDENTIFIC,ATTRIBUTENAME,ATTRIBUTEFORMAT,ROLESPANESHOW,VEINSPANESHOW\n";
    t += "1,ERP_BASEHP,40003,195000,1,1\n2,ERP_BASEMP,40004,195000,1,1\n";
    for (int i = 3; i <= 20; ++i) {
        t += std::to_string(i) + ",ERP_X" + std::to_string(i) + "," + std::to_string(195000 + i) + ",195000,1,1\n";
    }
    return t;
}

class MeridianPageTest : public GrowthPageTest {
protected:
    void SetUp() override
    {
        GrowthPageTest::SetUp();
        m_page = m_pInterface->GetMeridianSystemPage();
        m_page->Close();
        OwnTables({{"data/acupoint.csv", kAcupoints},
                   {"data/acupointxp.csv", kNeeds},
                   {"data/acupointcost.csv", kCosts},
                   {"data/acupointadd.csv", kGains},
                   {"data/attributeorder.csv", Attributes()}});
        m_main->SetMoney(1000, false);
        m_main->SetGold(100, false);
        m_main->SetEnergy(50, false);
    }
    void TearDown() override
    {
        m_page->Close();
        m_page->m_nRequestsLeft = 0;
        m_pInterface->GetGoldSupplementaryMaterialshPage()->Close();
        GrowthPageTest::TearDown();
    }
    void Reread() override
    {
        m_page->ReadMeridianData();
        m_page->ReadAttributesData();
    }

    // The 361 answer: records of (id, experience, level, total).
    struct Rec {
        uint32_t id, exp, level, total;
    };
    void Answer361(const std::vector<Rec>& recs)
    {
        MsgBytes m = MsgBytes::Ext(361, 14 + 16 * recs.size());
        m.u32(10, static_cast<uint32_t>(recs.size()));
        size_t at = 14;
        for (const Rec& r : recs) {
            m.u32(at, r.id).u32(at + 4, r.exp).u32(at + 8, r.level).u32(at + 12, r.total);
            at += 16;
        }
        Feed(m);
    }
    void Answer(uint32_t sub, const Rec& r)
    {
        Feed(MsgBytes::Ext(sub, 26).u32(10, r.id).u32(14, r.exp).u32(18, r.level).u32(22, r.total));
    }
    void OpenWith(const std::vector<Rec>& recs)
    {
        m_page->Open();
        Answer361(recs);
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
        ForgetSent();
    }
    // The practices sent since the last look.
    std::vector<std::string> Practices()
    {
        std::vector<std::string> sent = SentOf(247, 362);
        ForgetSent();
        return sent;
    }
    bool Shown(unsigned int nID) { return m_page->GetControl(nID)->IsVisible(); }
    bool Enabled(unsigned int nID) { return m_page->GetControl(nID)->IsEnable(); }

    CMeridianSystemPage* m_page = nullptr;
};

TEST_F(MeridianPageTest, OpensWhenTheAcupointsArriveWithTheTablesFirstEightById)
{
    ForgetSent();
    m_page->Open();
    const std::vector<std::string> asks = SentOf(247, 361);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].size(), 14u);
    EXPECT_EQ(LE32(asks[0], 10), 0u);
    Tick(16);
    EXPECT_FALSE(m_page->IsVisible()) << "hidden until the answer";
    Answer361({{1, 4, 0, 20}, {9, 1, 1, 1}});
    EXPECT_TRUE(m_page->IsVisible());
    std::vector<uint32_t> ids;
    for (const auto& e : m_page->m_mapAcupoint) ids.push_back(e.first);
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 10})) << "row 9 is the ninth; id 9 is ignored";
    EXPECT_EQ(m_page->m_dwCurID, 1u);
    EXPECT_EQ(m_page->m_mapAcupoint.at(1).nExp, 4);
    EXPECT_EQ(m_page->m_mapAttributes.at(1).nValue, 20) << "the first attribute named by the effect";
    EXPECT_FALSE(m_page->m_mapAcupoint.at(10).bLocked);
    EXPECT_TRUE(m_page->m_mapAcupoint.at(3).bLocked);
}

// Ten times: one request now and one per answer, each with the stored values.
TEST_F(MeridianPageTest, TenPracticesGoOnePerAnswer)
{
    OpenWith({{1, 0, 0, 0}, {10, 0, 0, 0}});
    TapAt(hud::Rect(m_page, 6004));
    std::vector<std::string> sent = Practices();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(Enabled(6003));
    for (uint32_t i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const std::string& last = sent.back();
        ASSERT_EQ(last.size(), 38u);
        EXPECT_EQ(LE32(last, 10), 1u);
        EXPECT_EQ(LE32(last, 14), i - 1) << "the stored experience";
        EXPECT_EQ(LE32(last, 22), (i - 1) * 10);
        EXPECT_EQ(LE32(last, 26), 1u) << "energy";
        EXPECT_EQ(LE32(last, 30), 10u) << "money";
        EXPECT_EQ(LE32(last, 34), 0u) << "gold";
        Answer(362, {1, i, 0, i * 10});
        const std::vector<std::string> more = Practices();
        EXPECT_EQ(more.size(), i < 10 ? 1u : 0u);
        if (!more.empty()) sent = more;
    }
    EXPECT_EQ(m_page->m_nRequestsLeft, 0);
    EXPECT_TRUE(Enabled(6003) && Enabled(6004));
}

TEST_F(MeridianPageTest, ASeriesStopsAtALevelChangeAndGoesOnAfterClosing)
{
    OpenWith({{1, 0, 0, 0}});
    TapAt(hud::Rect(m_page, 6004));
    ASSERT_EQ(Practices().size(), 1u);
    Answer(362, {1, 1, 0, 10});
    ASSERT_EQ(Practices().size(), 1u);
    Answer(362, {1, 0, 1, 20});
    EXPECT_TRUE(Practices().empty()) << "the level changed";
    EXPECT_TRUE(Enabled(6003) && Enabled(6004));

    // Closing mid-series sends nothing at once; each answer brings the next request.
    TapAt(hud::Rect(m_page, 6004));
    ASSERT_EQ(Practices().size(), 1u);
    m_page->Close();
    EXPECT_TRUE(Practices().empty());
    Answer(362, {1, 1, 1, 30});
    const std::vector<std::string> next = Practices();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(LE32(next[0], 14), 1u) << "the answered experience";
    EXPECT_FALSE(m_page->IsVisible());
}

TEST_F(MeridianPageTest, AZeroMoneyCostIsPaidInGold)
{
    OpenWith({{1, 0, 1, 0}});
    TapAt(hud::Rect(m_page, 6003));
    const std::vector<std::string> sent = Practices();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(LE32(sent[0], 30), 0u);
    EXPECT_EQ(LE32(sent[0], 34), 7u);
    // Short of gold: a toast, nothing sent.
    m_main->SetGold(3, false);
    ForgetPrompts();
    TapAt(hud::Rect(m_page, 6003));
    EXPECT_TRUE(Practices().empty());
    EXPECT_TRUE(Toasted(10445));
}

// At most ten lines rise; the next starts when the one before has risen 20-22 pixels.
TEST_F(MeridianPageTest, GainLinesRiseOneAfterAnother)
{
    OpenWith({{1, 0, 0, 0}});
    Answer(362, {1, 1000000, 0, 0});
    EXPECT_EQ(m_page->m_vLines.size(), 10u);
    Answer(362, {1, 1000003, 0, 0});
    ASSERT_EQ(m_page->m_vLines.size(), 3u);
    EXPECT_EQ(m_page->m_vLines[0].dwAlpha, 255u);
    EXPECT_EQ(m_page->m_vLines[1].dwAlpha, 0u);
    float startedAt[3] = {0.0f, -1.0f, -1.0f};
    for (int f = 0; f < 40; ++f) {
        Tick(16);
        for (int i = 1; i < 3; ++i) {
            if (startedAt[i] < 0.0f && m_page->m_vLines[i].dwAlpha != 0) startedAt[i] = m_page->m_vLines[i - 1].fOffset;
        }
    }
    for (int i = 1; i < 3; ++i) {
        EXPECT_GE(startedAt[i], 20.0f) << i;
        EXPECT_LE(startedAt[i], 22.0f) << i;
    }
    Answer(362, {9, 5, 0, 0});
    EXPECT_EQ(m_page->m_mapAcupoint.count(9), 0u) << "an unknown acupoint is ignored";
}

TEST_F(MeridianPageTest, PanelStatesShowTheirControls)
{
    struct Case {
        const char* what;
        Rec rec;
        int state;
        bool practise, promote, costs;
    };
    const Case cases[] = {
        {"practise", {1, 10, 1, 0}, 0, true, false, true},
        {"promote", {1, 100, 1, 0}, 1, false, true, false},
        {"finished", {1, 5, 3, 0}, 2, false, false, false},
    };
    OpenWith({{1, 0, 0, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer(362, c.rec);
        EXPECT_EQ(m_page->m_nState, c.state);
        EXPECT_EQ(Shown(6003) && Shown(6004), c.practise);
        EXPECT_EQ(Shown(6005) && Shown(3017), c.promote);
        EXPECT_EQ(Shown(3013) && Shown(3014), c.costs);
        EXPECT_EQ(Shown(3012), c.state != 2) << "the cost label";
    }
    // The promotion sends the stored values (26 bytes) once the runes are there.
    Answer(362, {1, 100, 1, 40});
    Goods("u-rune", "qianghuafuwen", {{2, 9}, {101, 2}});
    ForgetSent();
    TapAt(hud::Rect(m_page, 6005));
    const std::vector<std::string> sent = SentOf(247, 363);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 26u);
    EXPECT_EQ(LE32(sent[0], 14), 100u);
    EXPECT_EQ(LE32(sent[0], 18), 1u);
    EXPECT_EQ(LE32(sent[0], 22), 40u);
}

// An acupoint ready to promote passes only with its stage goods, even when a practice is affordable.
TEST_F(MeridianPageTest, PromptNeedsTheStageGoodsOfAReadyAcupoint)
{
    OpenWith({{1, 100, 1, 0}, {10, 100, 0, 0}});
    EXPECT_EQ(m_page->IsShowDetect(), 0);
    Goods("u-rune", "qianghuafuwen", {{2, 9}, {101, 2}});
    EXPECT_EQ(m_page->IsShowDetect(), 1);
    m_page->DetectMeridianSystem();
    EXPECT_TRUE(m_page->m_mapAcupoint.at(1).bHint);
    EXPECT_FALSE(m_page->m_mapAcupoint.at(3).bHint) << "locked";
}

TEST_F(MeridianPageTest, ADragReleasedWithAStepOfOneDoesNotGlide)
{
    OpenWith({{1, 0, 0, 0}});
    const RECTF list = hud::Rect(m_page, 3002);
    const float x = (list.left + list.right) / 2.0f, y = list.top + 100.0f;
    struct Case {
        float step;
        bool glides;
    };
    for (const Case& c : {Case{1.0f, false}, Case{-1.0f, false}, Case{5.0f, true}}) {
        SCOPED_TRACE(c.step);
        m_page->m_fOffset = 60.0f;
        m_page->m_nInertia = 0;
        PressAt(x, y);
        Tick(16);
        DragTo(x, y + 10.0f);
        Tick(16);
        DragTo(x, y + 10.0f + c.step);
        Tick(16);
        ReleaseAt(x, y + 10.0f + c.step);
        Tick(16);
        if (c.glides) {
            EXPECT_GE(m_page->m_nInertia, 85);
        } else {
            EXPECT_EQ(m_page->m_nInertia, 0);
        }
    }
}

}  // namespace
