// Language tables loaded from files, and the UTF-8, UTF-16 and GBK conversions.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "VeilPaths.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"

namespace lang = vx::language;

namespace {

// EF BB BF is the UTF-8 byte order mark. The tests put it in front of a table to show that it
// never ends up in the first id.
const std::string kBom = "\xEF\xBB\xBF";

// Tables are process-wide: every test starts from an empty one and frees it.
class VxLanguage : public ::testing::Test {
protected:
    // A null folder loads no file, so a test that needs texts calls Init again with a folder or
    // feeds in lines of its own.
    void SetUp() override { lang::Init(nullptr); }
    void TearDown() override { lang::Destroy(); }
};

TEST_F(VxLanguage, LooksTextsUpByIdFromTheFilesOfAFolder)
{
    TempDir dir("vxlang");
    // The text begins after the first comma, so id 12 keeps its own commas. A line may end in
    // \r\n, \n or a lone \r: "7,second\r" ends before 150000 starts. The second line for id 7
    // replaces the first.
    ASSERT_TRUE(dir.write("language_0_10000.txt", kBom +
                                                      "1,OK\r\n"
                                                      "\r\n"
                                                      "12,a, b, and c\n"
                                                      "7,first\n"
                                                      "7,second\r"
                                                      "150000,ids are not bound to their file\n"
                                                      "200000,out of range\n"
                                                      "-3,negative\n"
                                                      "13,\n"
                                                      "100,\xE7\xA1\xAE\xE5\xAE\x9A"));  // 确定, no final line break
    // One Init has to load both files of the folder into the same table. The %.2f is stored as it
    // stands; formatting is left to the caller.
    ASSERT_TRUE(dir.write("language_190000_200000.txt", kBom + "190031,%.2fM\n"));

    lang::Init(dir.path().c_str());
    struct Case {
        int id;
        const char* text;
    } const cases[] = {
        {1, "OK"},
        {12, "a, b, and c"},
        {7, "second"},
        {150000, "ids are not bound to their file"},
        {100, "\xE7\xA1\xAE\xE5\xAE\x9A"},
        {190031, "%.2fM"},
        {13, ""},
        {0, ""},
        {200000, ""},
        {-1, ""},
        {-3, ""},
        {2147483647, ""},
    };
    // An empty text (13), an id that no line gave (0) and ids outside the table (200000, -1) all
    // answer an empty string, so a caller can't tell them apart but also never gets null here.
    for (const Case& k : cases) {
        EXPECT_STREQ(k.text, lang::GetStringByID(k.id)) << "id " << k.id;
    }

    // A second Init empties the table first.
    lang::Init((dir.path() + "/nothing-here").c_str());
    // That folder does not exist, so nothing new is loaded, and id 1 is empty only because the
    // earlier table was dropped.
    EXPECT_STREQ("", lang::GetStringByID(1));
}

TEST_F(VxLanguage, ByteOrderMarkIsSkippedOnlyWhenPresent)
{
    TempDir dir("vxbom");
    ASSERT_TRUE(dir.write("with.txt", kBom + "5,five\n"));
    ASSERT_TRUE(dir.write("without.txt", "6,six\n"));
    ASSERT_TRUE(dir.write("only.txt", kBom));
    EXPECT_TRUE(lang::LoadStringFromFile(dir.file("with.txt").c_str()));
    EXPECT_TRUE(lang::LoadStringFromFile(dir.file("without.txt").c_str()));
    // A file holding nothing but the mark counts as an empty table and loads; only the missing
    // file makes the call fail.
    EXPECT_TRUE(lang::LoadStringFromFile(dir.file("only.txt").c_str()));
    EXPECT_FALSE(lang::LoadStringFromFile(dir.file("missing.txt").c_str()));
    // Both texts are present because LoadStringFromFile adds to the table, where Init starts a
    // fresh one.
    EXPECT_STREQ("five", lang::GetStringByID(5));
    EXPECT_STREQ("six", lang::GetStringByID(6));
}

TEST_F(VxLanguage, DamagedLinesAreSkippedWithAConsoleLine)
{
    TempDir dir("vxdamaged");
    const std::string longText(5000, 'x');
    // 4,094 ASCII bytes then a 3-byte character: the line limit cuts inside it.
    const std::string cutText = std::string(4094 - 2, 'y') + "\xE4\xB8\xAD" + "tail";
    ASSERT_TRUE(dir.write("table.txt", kBom +
                                           "20,good\n"
                                           "no comma at all\n"
                                           ",no id\n"
                                           "abc,letters for an id\n"
                                           "21,bad \xC0\x80 utf-8\n"
                                           "99999999999999999999,huge id\n"
                                           "22," + longText + "\n" +
                                           "23," + cutText + "\n" +
                                           "24,also good\n"));
    // The damaged-line count is looked for on stdout, so console output is on and captured around
    // the load alone. The load itself still answers true: bad lines cost only themselves.
    vx::console::EnableConsole(true);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(lang::LoadStringFromFile(dir.file("table.txt").c_str()));
    const std::string log = testing::internal::GetCapturedStdout();
    vx::console::EnableConsole(false);

    // The five are the line without a comma, the empty id, the letters, the overlong bytes C0 80
    // and the id too large for an int. Lines that are merely too long are shortened and not
    // counted.
    EXPECT_NE(std::string::npos, log.find("table.txt: 5 damaged lines skipped")) << log;
    EXPECT_STREQ("good", lang::GetStringByID(20));
    EXPECT_STREQ("also good", lang::GetStringByID(24));
    EXPECT_STREQ("", lang::GetStringByID(21));
    EXPECT_EQ(std::string(4095 - 3, 'x'), lang::GetStringByID(22));  // line kept to 4,095 bytes
    EXPECT_EQ(std::string(4094 - 2, 'y'), lang::GetStringByID(23));  // cut character dropped
}

TEST_F(VxLanguage, AFullPoolRefusesNewTextsAndKeepsTheOldOnes)
{
    const std::string text(4000, 'p');
    int stored = 0;
    // 400 texts would need 1,600,400 bytes, more than the pool holds, so the loop is sure to run
    // into the refusal.
    for (int id = 0; id < 400; ++id) {
        if (lang::ParseLineString((std::to_string(id) + "," + text).c_str())) {
            ++stored;
        }
    }
    // Offset 0 is the empty text; each entry takes 4,001 bytes of 1,048,576.
    EXPECT_EQ(static_cast<int>((lang::kPoolSize - 2) / 4001), stored);
    EXPECT_EQ(text, lang::GetStringByID(0));
    EXPECT_EQ(text, lang::GetStringByID(stored - 1));
    EXPECT_STREQ("", lang::GetStringByID(stored));
    // What room is left still takes short texts; a replacement keeps the old bytes in the pool.
    EXPECT_TRUE(lang::ParseLineString("5,short"));
    EXPECT_STREQ("short", lang::GetStringByID(5));
    // Only about 300 bytes are left, too few for another 4,001. The refused replacement must leave
    // id 6 with its earlier text rather than empty it.
    EXPECT_FALSE(lang::ParseLineString(("6," + text).c_str()));
    EXPECT_EQ(text, lang::GetStringByID(6));
}

TEST_F(VxLanguage, ShippedTablesOfTheGameAndThePatcher)
{
    lang::Init("EngineConfig");
    EXPECT_STREQ("确定要退出游戏吗？", lang::GetStringByID(180107));
    EXPECT_STREQ("", lang::GetStringByID(190031));

    // Changing folders swaps the whole table: the game's 180107 disappears and the patcher's
    // 190031 takes effect.
    lang::Init("patcherresource");
    EXPECT_STREQ("", lang::GetStringByID(180107));
    char line[256];
    // The table text serves as the format string, so its placeholder must match the argument
    // passed here: %.2f turns 1.5 into 1.50.
    ASSERT_GT(vx::format::Format(line, sizeof(line), lang::GetStringByID(190031), 1.5f), 0);
    EXPECT_STREQ("当前使用移动网络，本次更新需要下载 1.50M，是否继续？", line);
}

TEST(VxLanguageConvert, Utf8AndUtf16RoundTripChineseText)
{
    // "中文 ok €😀": CJK, ASCII, a 3-byte sign and a character beyond the BMP.
    const char* utf8 = "\xE4\xB8\xAD\xE6\x96\x87 ok \xE2\x82\xAC\xF0\x9F\x98\x80";
    // The last character is U+1F600. Less 0x10000 that is 0xF600; its upper ten bits give 0xD800 +
    // 0x3D = 0xD83D and its lower ten 0xDC00 + 0x200 = 0xDE00. The pair brings the count to nine
    // units.
    const unsigned short expected[] = {0x4E2D, 0x6587, ' ', 'o', 'k', ' ', 0x20AC, 0xD83D, 0xDE00};
    unsigned short units[32] = {};
    // Both counts are read and written. The input count comes back as what is left unread, the
    // output count goes in as room and comes back as the number of units written.
    int inBytes = static_cast<int>(std::strlen(utf8));
    int outUnits = 32;
    ASSERT_EQ(1, lang::utf8_to_ucs2(utf8, &inBytes, units, &outUnits));
    ASSERT_EQ(9, outUnits);
    EXPECT_EQ(0, inBytes);
    EXPECT_EQ(0, std::memcmp(expected, units, sizeof(expected)));

    char back[64] = {};
    int inUnits = outUnits;
    // The buffer is zeroed and its last byte held back, so the text is terminated for the string
    // comparison even if the conversion adds no zero.
    int outBytes = sizeof(back) - 1;
    ASSERT_EQ(1, lang::ucs2_to_utf8(units, &inUnits, back, &outBytes));
    EXPECT_EQ(static_cast<int>(std::strlen(utf8)), outBytes);
    EXPECT_STREQ(utf8, back);

    char wide[64] = {};
    outBytes = sizeof(wide) - 1;
    // This overload takes no input count, so it has to stop at the terminating zero of the wide
    // text.
    ASSERT_EQ(1, lang::ucs2_to_utf8(L"中文€😀", wide, &outBytes));
    EXPECT_STREQ("\xE4\xB8\xAD\xE6\x96\x87\xE2\x82\xAC\xF0\x9F\x98\x80", wide);
}

TEST(VxLanguageConvert, MalformedUtf8AndBrokenSurrogatesAnswerZero)
{
    // Overlong forms hide a short character in more bytes: C0 AF and E0 80 AF would both decode to
    // 0x2F. ED A0 80 would be U+D800, half of a surrogate pair, and F4 90 80 80 would be U+110000,
    // one past the last code point.
    struct Utf8Case {
        const char* label;
        const char* bytes;
        int length;
    } const bad[] = {
        {"lone continuation", "\x80", 1},
        {"overlong slash", "\xC0\xAF", 2},
        {"overlong 3-byte", "\xE0\x80\xAF", 3},
        {"surrogate value", "\xED\xA0\x80", 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 4},
        {"5-byte lead", "\xF8\x88\x80\x80\x80", 5},
        {"sequence cut by the input", "\xE4\xB8", 2},
        {"bad continuation", "\xE4\x41\xAD", 3},
    };
    for (const Utf8Case& k : bad) {
        unsigned short out[8];
        int in = k.length, room = 8;
        EXPECT_EQ(0, lang::utf8_to_ucs2(k.bytes, &in, out, &room)) << k.label;
    }

    // Room runs out: the conversion stops early and succeeds.
    unsigned short one[1];
    int in = 7, room = 1;
    ASSERT_EQ(1, lang::utf8_to_ucs2("\xF0\x9F\x98\x80" "abc", &in, one, &room));
    // The count is units written, not room left, so it drops from 1 to 0.
    EXPECT_EQ(0, room);  // the pair did not fit
    EXPECT_EQ(7, in);

    // The count of 2 excludes the closing 0, so the high surrogate at the end fails because the
    // input is over, not because of the unit behind it.
    struct Utf16Case {
        const char* label;
        unsigned short units[3];
        int count;
    } const broken[] = {
        {"lone low", {0xDC00, 'a', 0}, 2},
        {"high at the end", {'a', 0xD83D, 0}, 2},
        {"high before a non-low", {0xD83D, 'a', 0}, 2},
    };
    for (const Utf16Case& k : broken) {
        char out[16];
        int units = k.count, bytes = 16;
        EXPECT_EQ(0, lang::ucs2_to_utf8(k.units, &units, out, &bytes)) << k.label;
    }

    const unsigned short han[] = {0x4E2D, 0x6587};
    char two[4] = {};
    int units = 2, bytes = 4;
    ASSERT_EQ(1, lang::ucs2_to_utf8(han, &units, two, &bytes));
    EXPECT_EQ(3, bytes);  // the second character would not fit
    // One unit is left unread, so a caller could carry on from the second character with a new
    // buffer.
    EXPECT_EQ(1, units);
}

TEST(VxLanguageConvert, GbkRoundTripsAndRefusals)
{
    struct Case {
        const char* utf8;
        const char* gbk;
    } const cases[] = {
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},                                   // 中文
        {"\xE7\x8E\xA9\xE5\xAE\xB6" "abc", "\xCD\xE6\xBC\xD2" "abc"},                         // 玩家abc
        {"\xE9\x87\x91\xE5\xB8\x81 100", "\xBD\xF0\xB1\xD2 100"},                           // 金币 100
    };
    for (const Case& k : cases) {
        char gbk[32];
        unsigned long room = sizeof(gbk);
        ASSERT_TRUE(lang::utf8_to_gbk(k.utf8, gbk, &room)) << k.utf8;
        EXPECT_STREQ(k.gbk, gbk);
        // Unlike the UTF-16 calls, this one returns the room that is left: 中文 takes 4 of 32 bytes
        // and leaves 28. The closing zero is written but not subtracted.
        EXPECT_EQ(sizeof(gbk) - std::strlen(k.gbk), room);

        char utf8[32];
        room = sizeof(utf8);
        ASSERT_TRUE(lang::gbk_to_utf8(gbk, utf8, &room));
        EXPECT_STREQ(k.utf8, utf8);
    }

    char out[8];
    unsigned long room = sizeof(out);
    EXPECT_FALSE(lang::gbk_to_utf8("\xD6", out, &room));  // cut double-byte character
    // The calls may change the room, so it is set again before a call whose result depends on it.
    room = sizeof(out);
    EXPECT_FALSE(lang::utf8_to_gbk("\xF0\x9F\x98\x80", out, &room));  // not in GBK
    room = 4;
    EXPECT_FALSE(lang::utf8_to_gbk("\xE4\xB8\xAD\xE6\x96\x87", out, &room));  // no room for both
    // Two characters need 4 GBK bytes and a closing zero, one more than the room. The call fails,
    // yet the last byte it was given must be zero, so the buffer still ends inside its bounds.
    EXPECT_EQ('\0', out[3]);
    room = sizeof(out);
    EXPECT_FALSE(lang::code_convert("NO-SUCH-CHARSET", "UTF-8", "a", 1, out, &room));
    EXPECT_FALSE(lang::gbk_to_utf8(nullptr, out, &room));
}

// Every line of the sample tables is kept: a run's log names no skipped line.
TEST_F(VxLanguage, TheSampleTablesLoadWithoutADamagedLine)
{
    const std::filesystem::path folder = std::filesystem::path(VEIL_SOURCE_DIR) / "assets" / "EngineConfig";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start of the name, which makes
        // this a prefix test.
        if (name.rfind("language_", 0) != 0 || entry.path().extension() != ".txt") continue;
        ++files;
        // Each file gets its own capture, so a failure shows the log of that file alone.
        vx::console::EnableConsole(true);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(lang::LoadStringFromFile(entry.path().string().c_str())) << name;
        const std::string log = testing::internal::GetCapturedStdout();
        vx::console::EnableConsole(false);
        EXPECT_EQ(std::string::npos, log.find("damaged lines skipped")) << log;
    }
    // Without this check an empty folder would pass, since the loop would have nothing to test.
    EXPECT_GT(files, 10);
    // The lines that were once lost: one after a stray byte-order mark.
    EXPECT_STRNE("", lang::GetStringByID(130114));
}

}  // namespace
