// The checked formatter: good formats come out as snprintf writes them,
// formats that do not match their arguments are refused and shown as text.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "vxFormat/vxFormat.h"

namespace {

using vx::format::Format;

// The enumerators count from 0, so kGold is 3, and the enum row of the first test expects "3 1"
// for kGold and true.
enum Coin { kCopper, kSilver, kBronze, kGold };

// The arguments go to snprintf as they are, so they must be of types that C varargs accept. A
// std::string is not one of them, and that row spells its expected text out. Results longer than
// 255 characters would be cut.
template <class... Args>
std::string Reference(const char* fmt, Args... args)
{
    char buf[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    std::snprintf(buf, sizeof(buf), fmt, args...);
#pragma GCC diagnostic pop
    return buf;
}

TEST(VxFormat, MatchingFormatsComeOutLikeSnprintf)
{
    // One buffer serves the whole table; run copies its text out before the next call overwrites
    // it.
    char buf[256];
    struct Case {
        // The text Format wrote; it is compared with want in the outer table.
        std::string expected;
        int rc;
    };
    // Arguments are taken by value with their own types: literals decay to const char*, and an
    // int16_t reaches Format still 16 bits wide. That is how -1 under %x can give ffff, where the
    // promoted int would give ffffffff.
    const auto run = [&](const char* fmt, auto... args) {
        const int rc = Format(buf, sizeof(buf), fmt, args...);
        return Case{buf, rc};
    };
    // The length modifiers cut values down: 70000 under %hd is 70000 - 65536 = 4464, and 300 under
    // %hhu is 300 - 256 = 44. A star takes its number from the arguments, so 6, 42 pads 42 to six
    // columns and 2, "xyz" prints xy.
    const struct {
        const char* label;
        Case got;
        std::string want;
    } cases[] = {
        {"plain text", run("no conversions"), "no conversions"},
        {"percent", run("100%% sure"), Reference("100%% sure")},
        {"ints", run("%d/%i/%5d/%-5d|/%05d", 42, -7, 3, 4, -12), Reference("%d/%i/%5d/%-5d|/%05d", 42, -7, 3, 4, -12)},
        {"unsigned and hex", run("%u %x %X %#o %08x", 7u, 255, 0xABCu, 8, -1),
         Reference("%u %x %X %#o %08x", 7u, 255, 0xABCu, 8, -1)},
        {"64-bit with ll", run("%lld %llu", static_cast<long long>(-5000000000LL), 18000000000000000000ULL),
         Reference("%lld %llu", -5000000000LL, 18000000000000000000ULL)},
        {"short and char lengths", run("%hd %hhu", 70000, 300), Reference("%hd %hhu", 70000, 300)},
        {"floats", run("%.2f %e %g %+.1f %8.3f", 3.14159, 12345.678f, 0.0001, 2.25, -1.5),
         Reference("%.2f %e %g %+.1f %8.3f", 3.14159, static_cast<double>(12345.678f), 0.0001, 2.25, -1.5)},
        {"strings", run("[%s] [%10s] [%-4s] [%.3s]", "abc", "right", "l", "truncate"),
         Reference("[%s] [%10s] [%-4s] [%.3s]", "abc", "right", "l", "truncate")},
        {"std::string and UTF-8", run("%s得到%d金币", std::string("玩家"), 50), "玩家得到50金币"},
        {"star width and precision", run("[%*d] [%.*s] [%-*d]", 6, 42, 2, "xyz", -4, 1),
         Reference("[%*d] [%.*s] [%-*d]", 6, 42, 2, "xyz", -4, 1)},
        {"char", run("%c%c", 'o', 'k'), "ok"},
        {"null string", run("%s", static_cast<const char*>(nullptr)), "(null)"},
        {"negative int as unsigned keeps its width", run("%x", static_cast<int16_t>(-1)), "ffff"},
        {"enum and bool as integers", run("%d %d", kGold, true), "3 1"},
        {"more arguments than conversions", run("only %d", 1, 2, 3), "only 1"},
    };
    // The result counts bytes, not characters: the UTF-8 row has six three-byte characters and two
    // digits, so 20.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        EXPECT_EQ(k.want, k.got.expected);
        EXPECT_EQ(static_cast<int>(k.want.size()), k.got.rc);
    }

    int local = 0;
    char ptr[64];
    // The address differs between runs, so the expected text is made here from the same pointer.
    // Format takes the int* directly, while snprintf needs the cast to void*.
    ASSERT_GT(Format(ptr, sizeof(ptr), "%p", &local), 0);
    EXPECT_EQ(Reference("%p", static_cast<void*>(&local)), ptr);
}

TEST(VxFormat, MismatchedFormatsAreRefusedAndShownAsText)
{
    char buf[128];
    // The %n rows pass its address; a value other than 0 at the end would mean that %n had stored
    // a count.
    int sink = 0;
    // The calls run from top to bottom while the table is built, and only their results are kept.
    const struct {
        const char* label;
        const char* fmt;
        int rc;
    } cases[] = {
        {"string given an int", "gold: %s", Format(buf, sizeof(buf), "gold: %s", 100)},
        {"int given a string", "%d", Format(buf, sizeof(buf), "%d", "100")},
        {"int given a double", "%d", Format(buf, sizeof(buf), "%d", 1.5)},
        {"float given an int", "%f", Format(buf, sizeof(buf), "%f", 1)},
        {"%n", "%d%n", Format(buf, sizeof(buf), "%d%n", 5, &sink)},
        {"%n alone", "%n", Format(buf, sizeof(buf), "%n", &sink)},
        {"too many conversions", "%d and %d", Format(buf, sizeof(buf), "%d and %d", 1)},
        {"conversion without arguments", "%s", Format(buf, sizeof(buf), "%s")},
        {"positional", "%1$s", Format(buf, sizeof(buf), "%1$s", "x")},
        {"wide string", "%ls", Format(buf, sizeof(buf), "%ls", "x")},
        {"unknown conversion", "%k", Format(buf, sizeof(buf), "%k", 1)},
        {"dangling percent", "50%", Format(buf, sizeof(buf), "50%")},
        {"huge width", "%99999d", Format(buf, sizeof(buf), "%99999d", 1)},
        {"star given a string", "%*d", Format(buf, sizeof(buf), "%*d", "9", 1)},
        {"pointer given an int", "%p", Format(buf, sizeof(buf), "%p", 12)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        EXPECT_EQ(-1, k.rc);
    }
    // Each call overwrote buf; the last refusal left its format as plain text.
    EXPECT_STREQ("%p", buf);
    EXPECT_EQ(0, sink);

    // The first conversion fits its argument, yet no x appears: one bad conversion turns the whole
    // format into plain text.
    EXPECT_EQ(-1, Format(buf, sizeof(buf), "%s gets %n", "x", &sink));
    EXPECT_STREQ("%s gets %n", buf);
}

TEST(VxFormat, OutputIsCutToTheBufferAndAlwaysTerminated)
{
    char buf[8];
    // With no zero byte left in the buffer, the terminator has to come from Format.
    std::memset(buf, 'Z', sizeof(buf));
    // The full text has 8 + 1 + 6 = 15 characters; seven of them and the terminator fit.
    EXPECT_EQ(15, Format(buf, sizeof(buf), "%s-%d", "abcdefgh", 123456));
    EXPECT_STREQ("abcdefg", buf);

    std::memset(buf, 'Z', sizeof(buf));
    EXPECT_EQ(12, Format(buf, sizeof(buf), "0123456789%c%c", 'a', 'b'));
    EXPECT_STREQ("0123456", buf);

    std::memset(buf, 'Z', sizeof(buf));
    // A refused format is cut to the buffer in the same way, but the result stays -1 instead of a
    // length.
    EXPECT_EQ(-1, Format(buf, sizeof(buf), "too long %s", 5));
    EXPECT_STREQ("too lon", buf);

    // Without a buffer the call only measures: five digits.
    EXPECT_EQ(5, Format(nullptr, 0, "%d", 12345));
    char one[1] = {'Z'};
    EXPECT_EQ(3, Format(one, sizeof(one), "abc"));
    EXPECT_EQ('\0', one[0]);
}

}  // namespace
