// zBytesStream: strings and values read inside what was written, growth.

#include <gtest/gtest.h>

#include <string>

#include "net/zBytesStream.h"

namespace {

// Lowest byte first, so u32(3) is 03 00 00 00, the form in which the stream reads its counts and
// integers.
std::string u32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

// CheckLen has to come before the write address is taken, since it may grow the buffer. The copy
// does not move the write cursor, so that is done by hand.
void fill(zBytesStream& s, const std::string& bytes) {
    ASSERT_TRUE(s.CheckLen(static_cast<uint32_t>(bytes.size())));
    std::copy(bytes.begin(), bytes.end(), s.GetCurrentWriteAt());
    s.writePos += static_cast<uint32_t>(bytes.size());
}

}  // namespace

TEST(zBytesStream, GetStringCases) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
        // A good read moves past the count and the text: 4 + 3 = 7. A refused count still consumes
        // its 4 bytes, while fewer than 4 bytes leave the cursor at 0.
        uint32_t cursorAfter;
    } cases[] = {
        {"three letters", u32(3) + "abc" + "tail", "abc", 7},
        {"count zero", u32(0) + "xyz", "", 4},
        {"count past the data", u32(50) + "abc", "", 4},
        {"oversized count", u32(4096000) + "abc", "", 4},
        {"three bytes left", std::string("\x03\x00\x00", 3), "", 0},
        {"embedded zero kept", u32(3) + std::string("a\0b", 3), std::string("a\0b", 3), 7},
    };
    for (const Case& c : cases) {
        zBytesStream s;
        fill(s, c.bytes);
        EXPECT_EQ(s.GetString(), c.expected) << c.name;
        EXPECT_EQ(s.readPos, c.cursorAfter) << c.name;
    }
}

TEST(zBytesStream, GetIntStopsAtTheEnd) {
    zBytesStream s;
    fill(s, u32(0x01020304) + "xyz");
    EXPECT_EQ(s.GetInt(), 0x01020304u);
    EXPECT_EQ(s.GetInt(), 0u);
    // Three bytes are too few for an integer, so the second read gives 0 and the cursor stays at
    // 4.
    EXPECT_EQ(s.readPos, 4u);
    // A cursor set past the data reads nothing.
    s.SeekForRead(100);
    EXPECT_EQ(s.GetInt(), 0u);
    EXPECT_EQ(s.GetString(), "");
}

TEST(zBytesStream, GrowthKeepsDataAndZeroFills) {
    zBytesStream s;
    EXPECT_EQ(s.capacity, 1024u);
    fill(s, u32(7));
    const uint32_t before = s.writePos;
    // The sum is 3,028, which rounds down to 2,048 and still holds the 2,004 bytes needed.
    ASSERT_TRUE(s.CheckLen(2000));
    EXPECT_EQ(s.capacity, 2048u);  // (4 + 2000 + 1024) rounded down to a multiple of 1,024
    EXPECT_EQ(s.GetInt(), 7u);
    EXPECT_EQ(s.GetCurrentWriteAt()[0], 0);

    zBytesStream empty;
    ASSERT_TRUE(empty.CheckLen(2000));
    EXPECT_EQ(empty.capacity, 2048u);
    // 100 bytes fit already, so the capacity neither grows nor shrinks.
    ASSERT_TRUE(empty.CheckLen(100));
    EXPECT_EQ(empty.capacity, 2048u);
    EXPECT_EQ(before, 4u);

    // A request over the limit fails and leaves the buffer as it was.
    EXPECT_FALSE(empty.CheckLen(zBytesStream::kMaxCapacity + 1));
    EXPECT_EQ(empty.capacity, 2048u);
    EXPECT_EQ(empty.zReAlloc(5000), 1);
    EXPECT_EQ(empty.readPos, 0u);
    EXPECT_EQ(empty.writePos, 0u);
    EXPECT_GE(empty.capacity, 5000u);
}
