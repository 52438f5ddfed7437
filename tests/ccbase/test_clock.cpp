/*
 * Checks the replaceable time source and the seeded random generator. Clock tests either bracket a
 * reading between two kernel readings or install a fake source and compare exact microseconds. The
 * installed source is shared state outside the tests, so those that replace it put the system
 * clock back, by ending a ManualClock's scope or by passing a null source. Random tests seed
 * first, which makes their draws repeatable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <vector>

#include "platform/CCClock.h"
#include "platform/CCRandom.h"

using namespace cc;

namespace {
int64_t SystemMicros() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t FixedSource(void* user) {
    return *static_cast<int64_t*>(user);
}
}  // namespace

TEST(ClockTest, DefaultSourceIsTheTimeOfDay) {
    int64_t before = SystemMicros();
    // Bracketed by two direct readings, so no tolerance is needed; only a backward step of the
    // system time during the test could upset it.
    int64_t now = clock::NowMicros();
    int64_t after = SystemMicros();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(ClockTest, ManualClockMovesOnlyWhenToldAndRestoresTheSystemClock) {
    {
        clock::ManualClock manual(5000000);
        EXPECT_EQ(5000000, clock::NowMicros());
        EXPECT_EQ(5000000, clock::NowMicros());
        manual.Advance(1500);
        // 5000000 + 1500 = 5001500; the 2 ms that follow add 2000 more, giving 5003500.
        EXPECT_EQ(5001500, clock::NowMicros());
        manual.AdvanceMillis(2);
        EXPECT_EQ(5003500, clock::NowMicros());
        manual.Set(-42);
        EXPECT_EQ(-42, clock::NowMicros());
        EXPECT_EQ(-42, manual.Now());
    }
    // The manual clock's scope has ended. Were it still installed, the reading would be -42 and
    // fall below this one.
    int64_t before = SystemMicros();
    EXPECT_LE(before, clock::NowMicros());
}

TEST(ClockTest, CustomSourceReceivesItsUserPointer) {
    int64_t value = 77;
    // The source reads through the pointer at each call, so the local must outlive its
    // installation; it is uninstalled before the test returns.
    clock::SetSource(&FixedSource, &value);
    EXPECT_EQ(77, clock::NowMicros());
    value = 78;
    EXPECT_EQ(78, clock::NowMicros());
    clock::SetSource(nullptr, nullptr);  // a null source means the system clock
    EXPECT_GT(clock::NowMicros(), 1000000000LL * 1000000);
    clock::ResetSource();
}

TEST(RandomTest, SameSeedGivesSameSequenceAndOtherSeedsDiffer) {
    auto draw = [](uint32_t seed) {
        random::Seed(seed);
        std::vector<uint32_t> values;
        for (int i = 0; i < 16; ++i) {
            values.push_back(random::Next());
        }
        return values;
    };
    std::vector<uint32_t> a = draw(1);
    EXPECT_EQ(a, draw(1));
    EXPECT_NE(a, draw(2));
    // Seed 0 must give a sequence of its own and not fall back to that of seed 1.
    EXPECT_NE(draw(0), draw(1));
    // Successive values are not stuck.
    EXPECT_NE(a[0], a[1]);
}

TEST(RandomTest, Float01StaysInHalfOpenUnitRange) {
    random::Seed(12345);
    // Both start at the opposite end of the range, so the first draw replaces them.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        float f = random::Float01();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        lowest = f < lowest ? f : lowest;
        highest = f > highest ? f : highest;
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST(RandomTest, RangeIncludesBothEndsAndNothingOutside) {
    struct Case {
        int lo;
        int hi;
    };
    // The last two cases sit at the limits of int, where computing a bound past hi or below lo
    // would overflow.
    const Case cases[] = {{0, 1}, {-3, 3}, {10, 12}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 2, INT_MAX}};
    random::Seed(99);
    for (const Case& c : cases) {
        bool sawLo = false;
        bool sawHi = false;
        for (int i = 0; i < 2000; ++i) {
            int v = random::Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            sawLo |= v == c.lo;
            sawHi |= v == c.hi;
        }
        EXPECT_TRUE(sawLo && sawHi) << c.lo << ".." << c.hi;
    }
    EXPECT_EQ(5, random::Range(5, 5));
    // With the bounds reversed, the first argument is the answer.
    EXPECT_EQ(5, random::Range(5, -5));
    // The whole int range must not overflow.
    for (int i = 0; i < 100; ++i) {
        // The span holds 2^32 values, one more than a 32-bit unsigned count can express. The
        // result needs no check, since each int is in range.
        random::Range(INT_MIN, INT_MAX);
    }
}

TEST(ClockTest, MonotonicReadingKeepsRunningWhenTheTimeOfDayIsSet) {
    {
        clock::ManualClock manual(5000000);
        EXPECT_EQ(5000000, clock::MonotonicMicros());
        manual.Advance(250);
        EXPECT_EQ(5000250, clock::NowMicros());
        EXPECT_EQ(5000250, clock::MonotonicMicros());
        // Setting the clock back moves the time of day alone.
        manual.Set(1000);
        EXPECT_EQ(1000, clock::NowMicros());
        EXPECT_EQ(5000250, clock::MonotonicMicros());
        // One millisecond moves both readings by 1000, although they now stand far apart: 1000 to
        // 2000, and 5000250 to 5001250.
        manual.AdvanceMillis(1);
        EXPECT_EQ(2000, clock::NowMicros());
        EXPECT_EQ(5001250, clock::MonotonicMicros());
        manual.SetMonotonic(7);
        EXPECT_EQ(7, clock::MonotonicMicros());
        EXPECT_EQ(2000, clock::NowMicros());
    }
    // The system's monotonic clock again, which never goes back.
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const int64_t before = static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    const int64_t a = clock::MonotonicMicros();
    const int64_t b = clock::MonotonicMicros();
    EXPECT_LE(before, a);
    EXPECT_LE(a, b);

    int64_t value = 99;
    clock::SetMonotonicSource(&FixedSource, &value);
    EXPECT_EQ(99, clock::MonotonicMicros());
    clock::SetMonotonicSource(nullptr, nullptr);
    EXPECT_NE(99, clock::MonotonicMicros());
}
