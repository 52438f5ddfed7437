// CSV table registry: parsing rules, lookups, the shared cell blocks, the size
// file and full loads of the sample set.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "DataTestSupport.h"
#include "data/PropertyRecords.h"
#include "data/zConfigDB.h"
#include "scene/CGoods.h"
#include "scene/SceneConfigMgr.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// One parsing case: the text is loaded as table "t" and check then runs on the parsed result. The
// text is a std::string because the long inputs are put together with Repeat and fill
// constructors.
struct CsvCase {
    const char* name;
    std::string text;
    std::function<void(const zConfigTable&)> check;
};

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

// Each text opens with a title line that becomes neither header nor row. The next line that is not
// blank gives the column names, the first of them the key column, and the lines after it are the
// rows.
const CsvCase kCsvCases[] = {
    {"crlf_and_blank_lines", "title\r\n\r\nKEY,A,B\r\n\r\n\r\n1,x,y\r\n2,p,q",
     [](const zConfigTable& t) {
         // Blank lines around the header count for nothing, and the last row counts although no
         // line break ends it. The key column is one of the three columns.
         EXPECT_EQ(t.rowcount(), 2);
         EXPECT_STREQ(t.cell(1u, "B"), "y");
         EXPECT_STREQ(t.cell("2", "A"), "p");
         EXPECT_EQ(t.columnCount(), 3);
     }},
    {"lf_same_as_crlf", "title\n\nKEY,A,B\n\n\n1,x,y\n2,p,q\n",
     [](const zConfigTable& t) {
         EXPECT_EQ(t.rowcount(), 2);
         EXPECT_STREQ(t.cell(1u, "B"), "y");
         EXPECT_STREQ(t.cell("2", "A"), "p");
     }},
    {"trailing_comma_adds_no_cell", "t\na,b,\n1,2,\n",
     [](const zConfigTable& t) {
         // The header "a,b," makes two columns, not three. Cell numbers start at 1, so 2 is the
         // last real cell, 3 the empty entry behind it and 4 is out of range.
         EXPECT_EQ(t.columnCount(), 2);
         EXPECT_STREQ(t.celln(1u, 2), "2");
         EXPECT_STREQ(t.celln(1u, 3), "");  // the appended final entry
         EXPECT_EQ(t.celln(1u, 4), nullptr);
     }},
    {"leading_comma_gives_empty_key", "t\nK,A\n,z\n",
     [](const zConfigTable& t) {
         // The empty text is a valid key: the row ",z" is counted and found under "".
         EXPECT_STREQ(t.cell("", "A"), "z");
         EXPECT_EQ(t.rowcount(), 1);
     }},
    {"double_comma_gives_empty_cells", "t\nK,A,B,C\n1,,,z\n",
     [](const zConfigTable& t) {
         EXPECT_STREQ(t.cell(1u, "A"), "");
         EXPECT_STREQ(t.cell(1u, "B"), "");
         EXPECT_STREQ(t.cell(1u, "C"), "z");
         // The title and the header names take no room in this total: 2 + 1 + 1 + 2 bytes are the
         // row's cells alone.
         EXPECT_EQ(GetDbTableBytesUsed(), 6u);  // "1", "", "", "z" with terminators
     }},
    {"short_row_reads_empty_and_zero", "t\nK,A,B,C\n5\n",
     [](const zConfigTable& t) {
         // A column the row does not reach reads as an empty text or zero instead of null, so a
         // caller that asks by column name need not know the row's length.
         EXPECT_STREQ(t.cell(5u, "C"), "");
         EXPECT_EQ(t.cellToInt32(5u, "C"), 0);
         EXPECT_EQ(t.cellToFloat(5u, "B"), 0.0f);
         EXPECT_STREQ(t.celln(5u, 5), "");  // column count + 1: the final empty entry
         EXPECT_EQ(t.celln(5u, 6), nullptr);
         EXPECT_EQ(t.celln(5u, 0), nullptr);
     }},
    {"long_row_keeps_extra_cells", "t\nK,A\n1,2,3,4\n",
     [](const zConfigTable& t) {
         // Cells beyond the header have no column name; they are kept and reached by number or
         // through row().
         EXPECT_STREQ(t.celln(1u, 4), "4");
         EXPECT_STREQ(t.celln(1u, 5), "");
         EXPECT_EQ(t.celln(1u, 6), nullptr);
         std::vector<const char*> row;
         ASSERT_EQ(t.row("1", row), 1);
         // Four cells and the final empty entry.
         EXPECT_EQ(row.size(), 5u);
         std::vector<const char*> untouched{"keep"};
         // An unknown key returns 0 and leaves the caller's vector as it was, old entries
         // included.
         EXPECT_EQ(t.row("9", untouched), 0);
         EXPECT_EQ(untouched.size(), 1u);
     }},
    {"duplicate_key_replaces", "t\nK,A\n1,a\n2,b\n1,c\n",
     [](const zConfigTable& t) {
         // The third row takes the place of the first under key 1, so the count stays at two and
         // the later text wins.
         EXPECT_EQ(t.rowcount(), 2);
         EXPECT_STREQ(t.cell(1u, "A"), "c");
     }},
    {"numeric_and_text_key_and_minus_one", "t\nK,A\n7,seven\n-1,minus\n",
     [](const zConfigTable& t) {
         // A numeric key is looked up by its text, so 7u and "7" reach the same cell.
         EXPECT_STREQ(t.cell(7u, "A"), t.cell("7", "A"));
         EXPECT_STREQ(t.cell(7u, "A"), "seven");
         // The number becomes text as a signed 32-bit value: 4294967295 turns into "-1", which is
         // the key written in the file.
         EXPECT_STREQ(t.cell(4294967295u, "A"), "minus");
         EXPECT_EQ(t.row(7u), 1);
         EXPECT_EQ(t.row(8u), 0);
     }},
    {"cellindex_byte_order", "t\nK,A\n9,v\n10,v\n3,w\n",
     [](const zConfigTable& t) {
         // Rows are walked in the byte order of their key texts, "10", "3", "9", and the first
         // match wins. In file order or numeric order the answer would be "9".
         EXPECT_STREQ(t.cellindex("A", "v"), "10");
         EXPECT_STREQ(t.cellindex("A", "none"), "");
         EXPECT_STREQ(t.cellindex("Z", "v"), "");
         // The key column can be searched like the others, and a number is accepted as the value
         // to look for.
         EXPECT_STREQ(t.cellindex("K", 3), "3");
     }},
    {"rowindex_and_duplicate_header", "t\nK,A,B,A\n1,x,y,z\n",
     [](const zConfigTable& t) {
         // The repeated name A counts once, so K, A and B make three columns although each row
         // holds four cells.
         EXPECT_EQ(t.columnCount(), 3);
         EXPECT_EQ(t.rowIndex("A"), 3);  // the last occurrence
         // Positions start at 0, so the second A is at 3. An unknown name gives 3 here as well,
         // the number of columns, so the result alone does not prove that the column exists.
         EXPECT_EQ(t.rowIndex("missing"), 3);
         EXPECT_STREQ(t.cell(1u, "A"), "z");
     }},
    {"line_over_4096_bytes_keeps_4096", "t\nK,A\n1" + Repeat(",abcd", 1000) + "\n2,next\n",
     [](const zConfigTable& t) {
         // "1" and 819 ",abcd" make exactly 4,096 bytes.
         EXPECT_STREQ(t.celln(1u, 820), "abcd");
         // Cell 1 is the key, so the 819 complete groups end at cell 820 and the final empty entry
         // follows at 821.
         EXPECT_STREQ(t.celln(1u, 821), "");
         EXPECT_EQ(t.celln(1u, 822), nullptr);
         // The cut-off rest of the long line is dropped and not read as a row of its own; the next
         // line parses normally.
         EXPECT_STREQ(t.cell(2u, "A"), "next");
     }},
    {"cell_over_1023_bytes_cut", "t\nK,A\n1," + std::string(2000, 'x') + "\n",
     [](const zConfigTable& t) { EXPECT_EQ(std::strlen(t.cell(1u, "A")), 1023u); }},
    {"quotes_and_spaces_are_content", "t\nK,A\n1, \"a\" \n",
     [](const zConfigTable& t) { EXPECT_STREQ(t.cell(1u, "A"), " \"a\" "); }},
    {"hex_and_float_cells", "t\nK,H,F,N\n1,0x1F,2.5,-3\n",
     [](const zConfigTable& t) {
         EXPECT_EQ(t.cellToInt32(1u, "H"), 31);
         EXPECT_FLOAT_EQ(t.cellToFloat(1u, "F"), 2.5f);
         EXPECT_EQ(t.cellToInt32("1", "N"), -3);
         // The unsigned read keeps the bits of -3, which is 2^32 - 3.
         EXPECT_EQ(t.cellToUInt32(1u, "N"), 4294967293u);
     }},
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages instead of the raw bytes of the struct. It has to stay in the same namespace as
// CsvCase.
void PrintTo(const CsvCase& c, std::ostream* os)
{
    *os << c.name;
}

class CsvCaseTest : public DataFolderTest, public ::testing::WithParamInterface<CsvCase> {};

TEST_P(CsvCaseTest, Parses)
{
    const CsvCase& c = GetParam();
    // The assertion that follows stops the test before check would follow a null table.
    const zConfigTable* t = LoadCsv("t", c.text);
    ASSERT_NE(t, nullptr);
    c.check(*t);
}

// The case name becomes part of the test name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Csv, CsvCaseTest, ::testing::ValuesIn(kCsvCases),
                         [](const ::testing::TestParamInfo<CsvCase>& info) { return std::string(info.param.name); });

using DataTablesTest = DataFolderTest;

TEST_F(DataTablesTest, FilesWithoutHeaderOrRows)
{
    zConfigDB* db = zConfigDB::GetInstance();
    // A title alone registers no table, while a title and a header register one with zero rows, as
    // the second load shows.
    LoadCsv("one", "only a title line\n");
    EXPECT_EQ(db->gettable("one"), nullptr);
    const zConfigTable* header = LoadCsv("two", "title\nK,A\n");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->rowcount(), 0);
    EXPECT_STREQ(header->cell(1u, "A"), "");
    // The two lookups differ on a missing row: cell gives an empty text, celln gives null.
    EXPECT_EQ(header->celln(1u, 1), nullptr);
}

TEST_F(DataTablesTest, MissingFileLogsAndReturnsZero)
{
    // Starts at 1 so that the 0 of a failed load cannot be mistaken for the initial value.
    int result = 1;
    const std::string out = Console([&] { result = zConfigDB::GetInstance()->loadtable("nope", "data/nope.csv"); });
    EXPECT_EQ(result, 0);
    EXPECT_NE(out.find("opentable[nope] Failed------"), std::string::npos) << out;
    EXPECT_EQ(zConfigDB::GetInstance()->gettable("nope"), nullptr);
}

TEST_F(DataTablesTest, FullBlockContinuesInANewBlock)
{
    // A row needs 9 bytes ("0" and "value0" with terminators) or 11 from row 10 on, so the twenty
    // rows take 200 bytes and cannot fit in fewer than thirteen blocks of 16.
    g_maxdbtableBufferSize = 16;
    std::string text = "t\nK,A\n";
    for (int i = 0; i < 20; ++i) {
        text += std::to_string(i) + ",value" + std::to_string(i) + "\n";
    }
    const zConfigTable* t = nullptr;
    const std::string out = Console([&] { t = LoadCsv("t", text); });
    ASSERT_NE(t, nullptr);
    // Kept across the twenty lookups below: a cell pointer refers to stored text and must not
    // change when other cells are read.
    const char* first = t->cell(0u, "A");
    EXPECT_GT(GetDbTableBlockCount(), 5u);
    EXPECT_NE(out.find("new block"), std::string::npos);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(std::string(t->cell(static_cast<uint32_t>(i), "A")), "value" + std::to_string(i));
    }
    EXPECT_STREQ(first, "value0");
    // A cell longer than a whole block gets a block of its own size.
    const zConfigTable* big = LoadCsv("big", "t\nK,A\n1," + std::string(100, 'y') + "\n");
    EXPECT_EQ(std::strlen(big->cell(1u, "A")), 100u);
}

TEST_F(DataTablesTest, SizeFile)
{
    // A size counts only when a line break ends its line: "4096" alone leaves the default without
    // a message. Zero, negative and non-numeric lines give the default with a message, and a size
    // above the limit is lowered to the limit, also with a message.
    struct {
        const char* text;
        int expected;
        bool logs;
    } cases[] = {
        {"4096\n", 4096, false},      {"\r\n\r\n8192\r\n", 8192, false}, {"4096", kDefaultDbBufferSize, false},
        {"0\n", kDefaultDbBufferSize, true}, {"-5\n", kDefaultDbBufferSize, true}, {"abc\n", kDefaultDbBufferSize, true},
        {"0x1000\n", 4096, false},    {"999999999\n", kMaxDbBufferSize, true},
    };
    for (const auto& c : cases) {
        // Each case starts from the default, so the size of the case before cannot pass for this
        // one's result.
        g_maxdbtableBufferSize = kDefaultDbBufferSize;
        Put("data/dbstringbuffer_maxsize.txt", c.text);
        const std::string out = Console([] { ReadMaxBufferSize(); });
        EXPECT_EQ(g_maxdbtableBufferSize, c.expected) << c.text;
        const bool logged = out.find("positive size") != std::string::npos || out.find("above the limit") != std::string::npos;
        EXPECT_EQ(logged, c.logs) << c.text << out;
    }
}

TEST_F(DataTablesTest, ReadAllDataOnTheSampleSet)
{
    UseRoot(SampleAssets());
    std::string out = Console([] { ReadAllData(); });
    ASSERT_NE(GetGoodsTable(), nullptr);
    EXPECT_NE(GetPlayerAttributeTable(), nullptr);
    EXPECT_NE(GetSpiritSkillInfoTable(), nullptr);
    EXPECT_NE(GetSkillUpGradeParamTable(), nullptr);
    EXPECT_NE(GetGiftBagListTable(), nullptr);
    EXPECT_NE(GetFiltraterTable(), nullptr);
    EXPECT_NE(GetFiltraterNameTable(), nullptr);
    EXPECT_NE(GetAttributeOrderTable(), nullptr);
    EXPECT_NE(GetUiSoundTable(), nullptr);
    EXPECT_NE(GetMonsterTable(), nullptr);
    EXPECT_NE(GetSkillTable(), nullptr);
    EXPECT_EQ(out.find("opentable["), std::string::npos) << "every table of the sample set opens:\n" << out;
    // The total in the report must equal the counter read afterwards, so the load stores no more
    // cells once it has printed the line.
    EXPECT_NE(out.find("CC: " + std::to_string(GetDbTableBytesUsed()) + "\n"), std::string::npos);
    EXPECT_NE(out.find("CSkillSet Load Finish!"), std::string::npos);
    EXPECT_EQ(out.find("Read TowerConfig Error!"), std::string::npos);
    EXPECT_EQ(celldb("goods"), GetGoodsTable());
    // Indexing adds a zero entry for an unknown name, so a missing name shows up here as a wrong
    // value.
    EXPECT_EQ(maporigname2id["sword_01"], 1001);
    EXPECT_EQ(GetPlayerBaseProperty(10)->m_attack, 150u);
}

// The dungeon's drop-table rows are found under the keys the language texts
// make of the scene id and level; money and experience cells are left out.
TEST_F(DataTablesTest, TheSampleDropTableNamesTheDungeonsGoods)
{
    UseRoot(SampleAssets());
    vx::language::Init("EngineConfig");
    Console([] { ReadAllData(); });
    // Runs after the language texts and the tables are loaded, because it joins both to find the
    // drop rows.
    ASSERT_EQ(1, ReadSceneConfig());
    SceneConfig* pDungeon = SceneConfigMgr::GetInstance()->getSceneConfig(2001, ESCENELEVEL_EASY);
    ASSERT_NE(pDungeon, nullptr);
    std::map<std::string, std::string>& easy = pDungeon->DropNames[ESCENELEVEL_EASY];
    std::map<std::string, std::string>& dream = pDungeon->DropNames[ESCENELEVEL_DREAM];
    EXPECT_EQ(easy.count("potion_hp"), 1u);
    EXPECT_EQ(easy.count("money"), 0u);
    EXPECT_EQ(pDungeon->DropNames[ESCENELEVEL_HARD].count("gem_red_1"), 1u);
    EXPECT_EQ(dream.count("sword_01"), 1u);
    EXPECT_EQ(dream.count("Exp"), 0u);
    // The manager is a singleton, so its scenes are released here and do not reach the next test.
    SceneConfigMgr::GetInstance()->Destroy();
}

TEST_F(DataTablesTest, PointersSurviveAReload)
{
    UseRoot(SampleAssets());
    Console([] { ReadAllData(); });
    const zConfigTable* before = GetGoodsTable();
    ASSERT_NE(before, nullptr);
    // Taken from the first load; the second load below retires the table this pointer refers to.
    const char* cell = before->cell("sword_01", "nameid");
    Console([] { ReadAllData(); });
    EXPECT_NE(GetGoodsTable(), nullptr);
    // The retired table and its cells are still readable (AddressSanitizer checks it).
    EXPECT_STREQ(cell, "40101");
    EXPECT_STREQ(before->cell("armor_01", "index"), "1002");
    EXPECT_STREQ(GetGoodsTable()->cell("sword_01", "nameid"), "40101");
}

// The reload replaces the table in the registry only. celldb returns the new rows, while
// GetSkillTable keeps the table that ReadAllData gave it, and that old table stays readable.
TEST_F(DataTablesTest, ReloadSkillTableLeavesTheGetter)
{
    Put("data/skill.csv", "t\nID,NAME\n1,old\n");
    Console([] { ReadAllData(); });
    const zConfigTable* loaded = GetSkillTable();
    ASSERT_NE(loaded, nullptr);
    Put("data/skill.csv", "t\nID,NAME\n1,new\n");
    EXPECT_EQ(ReLoadSkillTable(), 1);
    EXPECT_NE(celldb("skill"), loaded);
    EXPECT_STREQ(celldb("skill")->cell(1u, "NAME"), "new");
    EXPECT_EQ(GetSkillTable(), loaded);
    EXPECT_STREQ(GetSkillTable()->cell(1u, "NAME"), "old");
}

TEST_F(DataTablesTest, ParseLineStringBuildsATableLineByLine)
{
    zConfigDB* db = zConfigDB::GetInstance();
    // The last argument is the line number and decides the line's role: 1 is the title and creates
    // nothing, 2 is the header and 3 is a row.
    db->ParseLineString("p", "ignored", 1);
    EXPECT_EQ(db->gettable("p"), nullptr);
    db->ParseLineString("p", "K,A", 2);
    db->ParseLineString("p", "1,a", 3);
    ASSERT_NE(db->gettable("p"), nullptr);
    EXPECT_STREQ(db->gettable("p")->cell(1u, "A"), "a");
    // A row for a table whose header has not been read is dropped and does not create the table.
    db->ParseLineString("q", "1,a", 3);  // no header yet
    EXPECT_EQ(db->gettable("q"), nullptr);
}

}  // namespace
