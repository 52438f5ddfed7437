// Word filters over GBK word tables, duration and number texts, the server
// clock, attribute names and the zip folder check.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "DataTestSupport.h"
#include "game/GameManager.h"
#include "GameTestSupport.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// Chat words: "坏蛋", "外挂软件", "傻瓜", " 骗子" (stored with a leading space).
const std::string kChatWords =
    "t\r\nWORD,CONTENT\r\n"
    "\xBB\xB5\xB5\xB0,1\r\n"
    "\xCD\xE2\xB9\xD2\xC8\xED\xBC\xFE,1\r\n"
    "\xC9\xB5\xB9\xCF,1\r\n"
    "\x20\xC6\xAD\xD7\xD3,1\r\n";
// Name words: "管理员".
const std::string kNameWords = "t\nWORD,CONTENT\n\xB9\xDC\xC0\xED\xD4\xB1,1\n";

// The fixture starts each test without word tables; a test writes CSV files with Put and loads
// them by running ReadAllData inside Console. The test that expects the filters to accept
// everything depends on that empty start, so no table may be loaded in the constructor.
class GameTextTest : public DataFolderTest {
protected:
    GameTextTest() : DataFolderTest("gametext") {}

    void LoadWordTables()
    {
        // Both tables carry a title line and a header line before the first word. One uses CRLF
        // and the other LF line ends, so a load has to cope with both.
        Put("data/filtrater.csv", kChatWords);
        Put("data/filtratername.csv", kNameWords);
        Console([] { ReadAllData(); });
        // ASSERT in a helper leaves only the helper, so a failed load is reported but the calling
        // test still runs on.
        ASSERT_NE(GetFiltraterTable(), nullptr);
    }

    // Returns what the filter left in out, after checking its result: 0 when a word was masked, 1
    // when the text is clean. Starting out at "old" makes an untouched or merely appended result
    // visible to the caller.
    static std::string Filter(const std::string& text, int expected, std::string out = "old")
    {
        EXPECT_EQ(gm::CheckStrFiltrater(text.c_str(), out), expected) << text;
        return out;
    }
};

TEST_F(GameTextTest, ChatFilter)
{
    LoadWordTables();
    // A whole four-character word, whatever out held before.
    EXPECT_EQ(Filter("外挂软件", 0, "prefilled"), "****");
    // Two different words masked in one text.
    EXPECT_EQ(Filter("你坏蛋傻瓜!", 0), "你****!");
    // Every occurrence is masked, one asterisk per character: two words of two characters give
    // four.
    EXPECT_EQ(Filter("坏蛋坏蛋", 0), "****");
    // A word stored with a leading space matches without it.
    EXPECT_EQ(Filter("大骗子", 0), "大**");
    // A clean text is copied to out, replacing "old".
    EXPECT_EQ(Filter("你好", 1), "你好");
    // The 300 letters come back whole because the cut applies only to a masked text. With the word
    // in front there are 2 + 300 = 302 units, cut to 2 + 253 = 255.
    const std::string longClean(300, 'a');
    EXPECT_EQ(Filter(longClean, 1), longClean);
    // A filtered text is cut to 255 UTF-16 units.
    EXPECT_EQ(Filter("坏蛋" + longClean, 0), "**" + std::string(253, 'a'));
}

TEST_F(GameTextTest, NameFilter)
{
    LoadWordTables();
    EXPECT_EQ(gm::CheckStrFiltraterName("管理员"), 0);
    // The barred word may stand anywhere in the name, here after two other characters.
    EXPECT_EQ(gm::CheckStrFiltraterName("超级管理员"), 0);
    EXPECT_EQ(gm::CheckStrFiltraterName("测试"), 1);
    EXPECT_EQ(gm::CheckStrFiltraterName("坏蛋"), 1);  // chat words do not bar names
}

TEST_F(GameTextTest, FiltersWithoutTablesAcceptEverything)
{
    std::string out = "untouched";
    EXPECT_EQ(gm::CheckStrFiltrater("坏蛋", out), 1);
    // With no table out keeps its old content, unlike a clean text checked against a loaded table,
    // which is copied.
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(gm::CheckStrFiltraterName("管理员"), 1);
}

TEST_F(GameTextTest, WordTablesAreReadAgainAfterAReload)
{
    LoadWordTables();
    // Filtering once before the reload matters: words kept from this first use would show up as
    // wrong results afterwards.
    EXPECT_EQ(Filter("测试", 1), "测试");
    // "测试" becomes a banned word in the next load.
    Put("data/filtrater.csv", "t\nWORD,CONTENT\n\xB2\xE2\xCA\xD4,1\n");
    Console([] { ReadAllData(); });
    EXPECT_EQ(Filter("一个测试", 0), "一个**");
    // The new table replaces the old one instead of adding to it, so a word banned before now
    // passes.
    EXPECT_EQ(Filter("坏蛋", 1), "坏蛋");
}

TEST(GameTextFormat, WstrReplace)
{
    // The inserted text contains the search text, so the scan must go on behind it or it would
    // never end.
    EXPECT_EQ(gm::WstrReplace(L"aXbXc", L"X", L"XX"), L"aXXbXXc");
    // An empty search text matches nothing and returns the input unchanged.
    EXPECT_EQ(gm::WstrReplace(L"abc", L"", L"*"), L"abc");
    // Matches at 0 and 2 each become one letter. Scanning the result again would shrink it to a
    // single "a".
    EXPECT_EQ(gm::WstrReplace(L"aaaa", L"aa", L"a"), L"aa");
}

TEST(GameTextFormat, Durations)
{
    // A positive duration is appended to what out holds, while zero or less overwrites it with
    // "00:00:00". The hour part may grow past two digits: 360000 / 3600 = 100.
    struct {
        int seconds;
        const char* before;
        const char* expected;
    } hours[] = {
        {3661, "", "01:01:01"}, {360000, "", "100:00:00"}, {0, "x", "00:00:00"},
        {-5, "x", "00:00:00"},  {36000, "t=", "t=10:00:00"},
    };
    for (const auto& c : hours) {
        std::string out = c.before;
        gm::ChangeUint2TimeStr(c.seconds, out);
        EXPECT_EQ(out, c.expected) << c.seconds;
    }
    // Text 10718 has to be loaded first, since mode 1 shows it for a zero duration.
    vx::language::ParseLineString("10718,over");
    // Whole hours are dropped: 3725 s is 1 h 2 min 5 s and gives "02:05". At zero the mode
    // decides: 0 overwrites out with "00:00", 1 with the loaded text, and 2 leaves it alone.
    struct {
        int seconds;
        int mode;
        const char* expected;
    } minutes[] = {
        {3725, 0, "x02:05"}, {0, 0, "00:00"}, {0, 1, "over"}, {0, 2, "x"}, {59, 0, "x00:59"},
    };
    for (const auto& c : minutes) {
        std::string out = "x";
        gm::ChangeUint2TimeStrNoHour(c.seconds, out, c.mode);
        EXPECT_EQ(out, c.expected) << c.seconds << " mode " << c.mode;
    }
}

TEST(GameTextFormat, CompactNumbers)
{
    vx::language::ParseLineString("30169,万");
    vx::language::ParseLineString("30170,亿");
    // Without grouping, values from 10,000 and from 100,000,000 are divided and cut, not rounded:
    // 12345678 / 10000 gives 1,234 and 2147483647 / 100000000 gives 21. With grouping the full
    // number is written.
    struct {
        int n;
        bool grouped;
        const char* expected;
    } cases[] = {
        {9999, false, "9,999"},     {999, false, "999"},           {12345678, false, "1,234万"},
        {100000000, false, "1亿"},  {2147483647, false, "21亿"},   {1234567, true, "1,234,567"},
        {123, true, "123"},         {-1234567, true, "-1,234,567"}, {0, false, "0"},
        {-123, false, "-,123"},
    };
    for (const auto& c : cases) {
        std::string out = "stale";
        gm::ChangeNum2Simple(c.n, out, c.grouped);
        EXPECT_EQ(out, c.expected) << c.n;
    }
}

using GameTextClock = GameTest;

TEST_F(GameTextClock, ServiceTime)
{
    const char* oldTz = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards oldTz
    // serves only as a null test.
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    m_pManager->m_dwServerTimeAtSync = 86400 * 3 + 13 * 3600 + 5 * 60 + 7;  // 13:05:07 on the 4th
    // The clock counts microseconds and the sync field seconds. Service time is the server time at
    // sync plus the local seconds passed since.
    m_pManager->m_dwLocalTimeAtSync = static_cast<uint32_t>(m_clock.Now() / 1000000);
    EXPECT_EQ(m_pManager->GetServiceTimeString(), "13:05:07");
    // 3610 s is one hour and ten seconds, which takes 13:05:07 to 14:05:17.
    m_clock.Advance(1000000LL * 3610);
    EXPECT_EQ(m_pManager->GetServiceTimeString(), "14:05:17");
    const std::tm t = m_pManager->GetServiceTime();
    EXPECT_EQ(t.tm_hour, 14);
    EXPECT_EQ(t.tm_mday, 4);
    // TZ belongs to the whole process, so it is put back for later tests. The checks above are
    // EXPECTs, so a failing one cannot skip this.
    if (oldTz) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(GameTextTest, AttributeNames)
{
    EXPECT_EQ(gm::GetAttributeNameId("HP"), 0);  // no table yet
    // HP is listed twice; the earlier row, which also has the lower ORDER, gives 40003, and the
    // later 99 is ignored.
    Put("data/attributeorder.csv", "t\nORDER,IDENTIFIC,ATTRIBUTENAME\n2,HP,40003\n1,ATTACK,40001\n3,HP,99\n");
    Console([] { ReadAllData(); });
    EXPECT_EQ(gm::GetAttributeNameId("HP"), 40003);
    EXPECT_EQ(gm::GetAttributeNameId("ATTACK"), 40001);
    // An unknown or empty name gives 0, the same answer as having no table.
    EXPECT_EQ(gm::GetAttributeNameId("MP"), 0);
    EXPECT_EQ(gm::GetAttributeNameId(""), 0);
}

TEST_F(GameTextTest, ZipFolderMustBeBelowTheWritableFolder)
{
    const std::string writable = GetExSearchPath();
    ASSERT_FALSE(writable.empty());
    std::string out;
    // The third path looks relative but climbs out: "a/.." is back at the start and the next ".."
    // is one level above it.
    for (const char* folder : {"../escape", "/tmp/elsewhere", "a/../../b", ""}) {
        out = Console([&] { EXPECT_FALSE(UnCompressZip("missing.zip", folder)) << folder; });
        // For the empty folder only the false result is required, not the message.
        if (*folder) {
            EXPECT_NE(out.find("refused folder"), std::string::npos) << folder;
        }
    }
    // A folder below the writable one goes on to the extractor (which fails on a missing archive).
    out = Console([] { EXPECT_FALSE(UnCompressZip("missing.zip", "unpacked")); });
    // Both a refusal and a missing archive return false, so only the console text tells them
    // apart.
    EXPECT_EQ(out.find("refused folder"), std::string::npos) << out;
}

}  // namespace
