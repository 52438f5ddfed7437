// Wash costs, refresh kinds and lock factors from data/baptize.xml.
#include <gtest/gtest.h>

#include <string>

#include "DataTestSupport.h"
#include "scene/EquipRefreshConfig.h"

namespace {

// The config is one shared instance, so it is cleared before and after each test; otherwise
// entries loaded by one test would answer lookups in the next.
class EquipRefreshTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        cfg()->Clear();
    }
    void TearDown() override
    {
        cfg()->Clear();
        DataFolderTest::TearDown();
    }
    static CEquipRefreshConfig* cfg() { return CEquipRefreshConfig::GetInstance(); }
    // Parses XML text straight from memory, so a test can state its data inline without a file.
    static bool Load(const std::string& xml) { return cfg()->loadFromMemory(xml.data(), xml.size()); }
};

TEST_F(EquipRefreshTest, SampleFileLoadsThroughTheResourceLayer)
{
    UseRoot(SampleAssets());
    ASSERT_TRUE(ReadEquipRefreshConfig());
    // The arguments are level, quality and wash type, in that order: level 10, quality 2, type 1.
    const CEquipRefreshConfig::SpendEntry* e = cfg()->GetSpend(10, 2, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->szReplaceGoods, "xilianshi");
    EXPECT_EQ(e->nReplaceNum, 3);
    EXPECT_EQ(e->nMoney, 3000);
    EXPECT_EQ(e->nFixGold, 15);
    ASSERT_NE(cfg()->GetRefreshContent(2), nullptr);
    EXPECT_FLOAT_EQ(cfg()->GetRefreshContent(2)->fCostAddon, 2.5f);
    EXPECT_EQ(cfg()->GetRefreshContent(2)->nRed, 5);
    EXPECT_FLOAT_EQ(cfg()->GetLockAddon(1), 1.5f);
    EXPECT_EQ(cfg()->m_nRedMin, 81);
}

TEST_F(EquipRefreshTest, MissingOrRootlessFileLeavesItEmpty)
{
    EXPECT_FALSE(cfg()->loadxml("data/baptize.xml"));
    // A declaration with no root element fails to load, as broken text does. A root with an
    // unknown name loads, but adds nothing.
    EXPECT_FALSE(Load("<?xml version=\"1.0\"?>"));
    EXPECT_FALSE(Load("not xml <"));
    EXPECT_TRUE(Load("<x/>"));
    EXPECT_EQ(cfg()->GetSpend(10, 0, 1), nullptr);
    EXPECT_EQ(cfg()->GetRefreshContent(1), nullptr);
    // With no entry for a lock count, the factor falls back to 3.0, whatever the number.
    for (int n : {0, 1, 7}) EXPECT_FLOAT_EQ(cfg()->GetLockAddon(n), 3.0f);
}

TEST_F(EquipRefreshTest, SpendIsNullOutsideQualitiesAndWashTypes)
{
    // Wash types 0 and 4 and quality 5 stand in the text on purpose: the load succeeds, but
    // lookups for them give null. Level 2 and type 2 are null for another reason, as the text has
    // no such entries.
    ASSERT_TRUE(Load(R"(<r>
        <washtype wtype="0"><equplev lev="1"><color pinzhi="0" gold="1"/></equplev></washtype>
        <washtype wtype="1"><equplev lev="1"><color pinzhi="0" gold="1"/><color pinzhi="5" gold="9"/></equplev></washtype>
        <washtype wtype="4"><equplev lev="1"><color pinzhi="0" gold="1"/></equplev></washtype></r>)"));
    struct Case {
        int level, quality, type;
        bool found;
    } cases[] = {{1, 0, 1, true}, {1, 5, 1, false}, {1, -1, 1, false}, {1, 0, 0, false},
                 {1, 0, 4, false}, {2, 0, 1, false}, {1, 0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << "/" << c.quality << "/" << c.type);
        EXPECT_EQ(cfg()->GetSpend(c.level, c.quality, c.type) != nullptr, c.found);
    }
}

TEST_F(EquipRefreshTest, RepeatedWashTypesReplaceAllTheirLevels)
{
    // The second element for type 2 drops levels 10 and 20 and leaves level 30 alone. The third
    // has no levels and takes nothing away, so level 30 still answers.
    ASSERT_TRUE(Load(R"(<r>
        <washtype wtype="2"><equplev lev="10"><color pinzhi="0" gold="1"/></equplev>
                            <equplev lev="20"><color pinzhi="0" gold="2"/></equplev></washtype>
        <washtype wtype="2"><equplev lev="30"><color pinzhi="0" gold="3"/></equplev></washtype>
        <washtype wtype="2"/></r>)"));
    EXPECT_EQ(cfg()->GetSpend(10, 0, 2), nullptr);
    EXPECT_EQ(cfg()->GetSpend(20, 0, 2), nullptr);
    ASSERT_NE(cfg()->GetSpend(30, 0, 2), nullptr);
    EXPECT_EQ(cfg()->GetSpend(30, 0, 2)->nGold, 3);
}

TEST_F(EquipRefreshTest, ColoursMergeContinueAndCutTheGoodsName)
{
    const std::string longName(80, 'g');
    // A colour without pinzhi continues the quality before it, so fixgold 4 lands on quality 1,
    // next to the money and gold from its two own elements. Attributes that a later element leaves
    // out keep their earlier values.
    ASSERT_TRUE(Load("<r><washtype wtype=\"1\"><equplev lev=\"5\">"
                     "<color gold=\"99\"/>"
                     "<color pinzhi=\"1\" replacegoods=\"stone\" money=\"7\"/>"
                     "<color pinzhi=\"1\" gold=\"8\"/>"
                     "<color fixgold=\"4\"/>"
                     "<color pinzhi=\"2\" repalcenum=\"6\"/>"
                     "<color pinzhi=\"3\" replacegoods=\"" + longName + "\" repalcenum=\"2\"/>"
                     "</equplev></washtype></r>"));
    const auto* q0 = cfg()->GetSpend(5, 0, 1);
    const auto* q1 = cfg()->GetSpend(5, 1, 1);
    const auto* q2 = cfg()->GetSpend(5, 2, 1);
    const auto* q3 = cfg()->GetSpend(5, 3, 1);
    // Quality 0 has no element of its own, but its entry exists because the level does; its fields
    // are zero.
    ASSERT_TRUE(q0 && q1 && q2 && q3);
    EXPECT_EQ(q0->nGold, 0);  // the first colour has no quality to continue
    EXPECT_STREQ(q1->szReplaceGoods, "stone");
    EXPECT_EQ(q1->nReplaceNum, 0);
    EXPECT_EQ(q1->nMoney, 7);
    EXPECT_EQ(q1->nGold, 8);
    EXPECT_EQ(q1->nFixGold, 4);
    EXPECT_EQ(q2->nReplaceNum, 0);  // a number without goods is not read
    // Of the 80 characters 63 are kept, and the number beside the cut name is still read.
    EXPECT_EQ(std::string(q3->szReplaceGoods), longName.substr(0, 63));
    EXPECT_EQ(q3->nReplaceNum, 2);
}

TEST_F(EquipRefreshTest, RefreshKindsInheritAndLockFactorsNeedANumber)
{
    // Kind 2 starts from the values of kind 1 and changes just what it names: white 5 and the cost
    // factor 1.5 carry over, while blue becomes 9. Kind 1 keeps its own blue of 6.
    ASSERT_TRUE(Load(R"(<r>
        <refreshtype ftype="1" white="5" blue="6" costaddon="1.5"/>
        <refreshtype ftype="2" blue="9"/>
        <lockproperty><lockaddon num="-1" addon="7"/><lockaddon addon="8"/>
                      <lockaddon num="2" addon="2.5"/><lockaddon num="3"/></lockproperty></r>)"));
    const auto* k2 = cfg()->GetRefreshContent(2);
    ASSERT_NE(k2, nullptr);
    EXPECT_EQ(k2->nWhite, 5);
    EXPECT_EQ(k2->nBlue, 9);
    EXPECT_FLOAT_EQ(k2->fCostAddon, 1.5f);
    EXPECT_EQ(cfg()->GetRefreshContent(1)->nBlue, 6);
    // The entry with number -1 was skipped, so its 7 does not appear and the fallback of 3.0
    // answers.
    EXPECT_FLOAT_EQ(cfg()->GetLockAddon(-1), 3.0f);
    EXPECT_FLOAT_EQ(cfg()->GetLockAddon(2), 2.5f);
    // An entry with a number but no factor is stored as 0, which differs from the 3.0 given for a
    // number that is absent.
    EXPECT_FLOAT_EQ(cfg()->GetLockAddon(3), 0.0f);
    EXPECT_FLOAT_EQ(cfg()->GetLockAddon(4), 3.0f);
}

}  // namespace
