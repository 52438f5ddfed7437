// Colour, texture-coordinate, material-animation and link effects: read from
// their model-file blocks and advanced at chosen times. Expected values are
// worked out by hand from the keys, not by the effect's own formulas.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ModelWriter.h"
#include "vxModel/vxModelEffect.h"
#include "vxModel/vxModelReader.h"

namespace {

using vx::model::FxColor;
using vx::model::FxLink;
using vx::model::FxMaterialAnim;
using vx::model::FxTexcoord;
using vx::model::ModelReader;

using Bytes = modelgen::Bytes;

// Wraps the writer so a test states only what varies. The name is fixed to "glow", which the first
// colour test checks. A timeSource of 1 is the value for which UsesAnimTime() answers true, and 0
// the one for which it answers false.
Bytes ColorBlock(uint32_t timeSource, const std::vector<modelgen::ColorFx::Key>& keys) {
    modelgen::ColorFx fx;
    fx.name = "glow";
    fx.timeSource = timeSource;
    fx.keys = keys;
    modelgen::ByteWriter w;
    modelgen::WriteColorFx(w, fx);
    return w.bytes();
}

// The first number of each key is its time in milliseconds, followed by offset u, offset v, scale
// u and scale v. An interpolate value of 1 blends between keys and 0 holds a key until the next
// one.
Bytes TexcoordBlock(uint32_t interpolate, const std::vector<modelgen::TexcoordFx::Key>& keys) {
    modelgen::TexcoordFx fx;
    fx.name = "flow";
    fx.interpolate = interpolate;
    fx.keys = keys;
    modelgen::ByteWriter w;
    modelgen::WriteTexcoordFx(w, fx);
    return w.bytes();
}

Bytes MaterialAnimBlock(uint32_t frameTime, uint32_t first, uint32_t last) {
    modelgen::MaterialAnimFx fx;
    fx.frameTime = frameTime;
    fx.firstMaterial = first;
    fx.lastMaterial = last;
    modelgen::ByteWriter w;
    modelgen::WriteMaterialAnimFx(w, fx);
    return w.bytes();
}

Bytes LinkBlock(const std::string& name = "chain") {
    modelgen::LinkFx fx;
    fx.name = name;
    // The twelve values differ from one another, so a swapped, skipped or repeated value shows up
    // when they are compared by index.
    for (uint32_t i = 0; i < 12; ++i) fx.values[i] = 0x1000u + i;
    modelgen::ByteWriter w;
    modelgen::WriteLinkFx(w, fx);
    return w.bytes();
}

// Reads one block and insists that it uses up the buffer. The remaining-bytes check catches a
// reader that stops early, which the return value alone would not show. The checks are EXPECT and
// not ASSERT because ASSERT macros return without a value and so cannot stand in a function that
// returns Fx.
template <typename Fx>
Fx ReadWhole(const Bytes& b) {
    Fx fx;
    ModelReader cursor(b.data(), b.size());
    EXPECT_EQ(1, fx.CreateFromBIN(cursor));
    EXPECT_FALSE(cursor.Failed()) << cursor.FailReason();
    EXPECT_EQ(0u, cursor.Remaining());
    return fx;
}

// ---------------------------------------------------------------- colour

TEST(FxColor, BlendsKeysInIntegerStepsOfOneTwoHundredFiftySixth)
{
    // Opaque red at 0 ms, opaque blue at 1000 ms.
    FxColor fx = ReadWhole<FxColor>(ColorBlock(1, {{0, 0xFFFF0000u}, {1000, 0xFF0000FFu}}));
    EXPECT_EQ("glow", fx.m_strName);
    EXPECT_TRUE(fx.UsesAnimTime());
    EXPECT_EQ(0xFFFFFFFFu, fx.GetColor());  // white until the first calculation

    struct Case {
        uint32_t time;
        uint32_t argb;
    };
    // The period is the time of the last key, here 1000, so a time is first reduced modulo 1000.
    // The weight w is the fraction of the segment in 256ths, and each channel is shifted down, not
    // rounded: at 250 ms w is 64 and blue is 16320 >> 8 = 63.
    const Case cases[] = {
        {0, 0xFFFF0000u},     // on the first key
        {500, 0xFF7F007Fu},   // w 128: red (255·128)>>8 = 127, blue (255·128)>>8 = 127
        {250, 0xFFBF003Fu},   // w 64: red (255·192)>>8 = 191, blue (255·64)>>8 = 63
        {999, 0xFF0000FEu},   // w 255: red (255·1)>>8 = 0, blue (255·255)>>8 = 254
        {1000, 0xFFFF0000u},  // the period wraps back to the first key
        {1500, 0xFF7F007Fu},  // same as 500
        // 4294967295 mod 1000 = 295, w 75: red (255·181)>>8 = 180, blue (255·75)>>8 = 74
        {4294967295u, 0xFFB4004Au},
    };
    // One effect object serves all rows, with times that wrap past the period, so each result has
    // to depend on the time given and not on the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        fx.Calculate(c.time);
        EXPECT_EQ(c.argb, fx.GetColor());
    }
}

TEST(FxColor, ChannelsBlendIndependently)
{
    // Alpha falls, green rises, red and blue hold.
    FxColor fx = ReadWhole<FxColor>(ColorBlock(0, {{100, 0xFF204000u}, {300, 0x2020C000u}, {400, 0x80102030u}}));
    EXPECT_FALSE(fx.UsesAnimTime());
    struct Case {
        uint32_t time;
        uint32_t argb;
    };
    // The 300 ms row has to stay last: the check after the loop relies on the colour it leaves
    // behind.
    const Case cases[] = {
        // 200 ms: segment 0, f = 0.5, w = 128. alpha (255·128 + 32·128)>>8 = 143 (0x8F),
        // red 0x20, green (64·128 + 192·128)>>8 = 128, blue 0.
        {200, 0x8F208000u},
        // 350 ms: segment 1, w = 128. alpha (32 + 128)/2 = 80, red (32+16)/2 = 24,
        // green (192+32)/2 = 112, blue (0+48)/2 = 24.
        {350, 0x50187018u},
        {300, 0x2020C000u},  // exactly on a key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        fx.Calculate(c.time);
        EXPECT_EQ(c.argb, fx.GetColor());
    }
    // Before the first key: no segment, the colour stays.
    fx.Calculate(450);  // 450 mod 400 = 50
    // 50 ms lies before the first key at 100, so this is still the colour from the 300 ms row. A
    // change to the last row changes the value expected here.
    EXPECT_EQ(0x2020C000u, fx.GetColor());
}

TEST(FxColor, FewerThanTwoKeysOrAZeroPeriodNeverChange)
{
    // No key, one key, and two keys that both stand at 0 ms. In the third case the period is 0, so
    // reducing the time modulo the period would divide by zero. None of the key colours is white,
    // so taking over a key would be noticed.
    const Bytes blocks[] = {
        ColorBlock(0, {}),
        ColorBlock(0, {{500, 0x12345678u}}),
        ColorBlock(0, {{0, 0x12345678u}, {0, 0x87654321u}}),
    };
    for (const Bytes& b : blocks) {
        FxColor fx = ReadWhole<FxColor>(b);
        // The times surround the lone key at 500 ms, to show that neither reaching nor passing it
        // takes over its colour.
        for (uint32_t t : {0u, 1u, 499u, 500u, 501u, 100000u}) {
            fx.Calculate(t);
            EXPECT_EQ(0xFFFFFFFFu, fx.GetColor()) << t;
        }
    }
}

// ---------------------------------------------------------------- texture coordinates

TEST(FxTexcoord, InterpolatesOrStepsBetweenKeys)
{
    // The last key repeats the first, so the mapping returns to its start before the period of 400
    // wraps. The values are sums of powers of two and stay exact in float; at 150 ms the fraction
    // is 0.75, which gives scale v = 1 + 0.75·2 = 2.5.
    const std::vector<modelgen::TexcoordFx::Key> keys = {
        {0, 0.0f, 0.0f, 1.0f, 1.0f},
        {200, 1.0f, -0.5f, 2.0f, 3.0f},
        {400, 0.0f, 0.0f, 1.0f, 1.0f},
    };
    struct Case {
        uint32_t interpolate;
        uint32_t time;
        float ou, ov, su, sv;
    };
    const Case cases[] = {
        {1, 0, 0.0f, 0.0f, 1.0f, 1.0f},
        {1, 100, 0.5f, -0.25f, 1.5f, 2.0f},
        {1, 150, 0.75f, -0.375f, 1.75f, 2.5f},
        {1, 200, 1.0f, -0.5f, 2.0f, 3.0f},
        {1, 300, 0.5f, -0.25f, 1.5f, 2.0f},
        {1, 500, 0.5f, -0.25f, 1.5f, 2.0f},  // 500 mod 400 = 100
        {0, 0, 0.0f, 0.0f, 1.0f, 1.0f},
        {0, 199, 0.0f, 0.0f, 1.0f, 1.0f},     // key 0 holds up to, not including, 200
        {0, 200, 1.0f, -0.5f, 2.0f, 3.0f},
        {0, 399, 1.0f, -0.5f, 2.0f, 3.0f},
        {0, 400, 0.0f, 0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interpolate " << c.interpolate << " at " << c.time);
        // A fresh effect for each row, so a Calculate that changed nothing would leave the neutral
        // mapping and could not pass on the previous row's result.
        FxTexcoord fx = ReadWhole<FxTexcoord>(TexcoordBlock(c.interpolate, keys));
        fx.Calculate(c.time);
        EXPECT_FLOAT_EQ(c.ou, fx.m_vCurOffset.x);
        EXPECT_FLOAT_EQ(c.ov, fx.m_vCurOffset.y);
        EXPECT_FLOAT_EQ(c.su, fx.m_vCurScale.x);
        EXPECT_FLOAT_EQ(c.sv, fx.m_vCurScale.y);
    }
}

TEST(FxTexcoord, SteppedKeyRoundsToTheNextWhenTheFractionReachesOne)
{
    // Keys 0 and 2^32 − 1: at 2^32 − 2 the float fraction rounds to exactly 1.0,
    // so the stepped effect shows the second key.
    FxTexcoord fx = ReadWhole<FxTexcoord>(
        TexcoordBlock(0, {{0, 0.0f, 0.0f, 1.0f, 1.0f}, {0xFFFFFFFFu, 0.25f, 0.5f, 4.0f, 8.0f}}));
    // This time is below the period of 2^32 − 1, so the modulo leaves it alone. Floats just below
    // 2^32 lie 256 apart, so both numbers round to 2^32 as floats and their quotient is 1.
    fx.Calculate(0xFFFFFFFEu);
    EXPECT_FLOAT_EQ(0.25f, fx.m_vCurOffset.x);
    EXPECT_FLOAT_EQ(8.0f, fx.m_vCurScale.y);
    // Time goes backwards here. The fraction is about 0.0000002, so the first key must come back;
    // the rounding case may not leave the effect stuck on the second key.
    fx.Calculate(1000);
    EXPECT_FLOAT_EQ(0.0f, fx.m_vCurOffset.x);
    EXPECT_FLOAT_EQ(1.0f, fx.m_vCurScale.y);
}

TEST(FxTexcoord, SingleKeyKeepsTheNeutralMapping)
{
    // All four key values are 3, unlike the neutral offset of 0 and scale of 1, so using the key
    // in any component would fail a check.
    FxTexcoord fx = ReadWhole<FxTexcoord>(TexcoordBlock(1, {{100, 3.0f, 3.0f, 3.0f, 3.0f}}));
    for (uint32_t t : {0u, 50u, 100u, 150u}) fx.Calculate(t);
    EXPECT_FLOAT_EQ(0.0f, fx.m_vCurOffset.x);
    EXPECT_FLOAT_EQ(0.0f, fx.m_vCurOffset.y);
    EXPECT_FLOAT_EQ(1.0f, fx.m_vCurScale.x);
    EXPECT_FLOAT_EQ(1.0f, fx.m_vCurScale.y);
}

// ---------------------------------------------------------------- material animation

TEST(FxMaterialAnim, StepsThroughItsMaterialsOncePerFrameTime)
{
    // Materials 2 to 4 at 100 ms each give a cycle of 100·(4 − 2 + 1) = 300 ms. The shown material
    // is 2 + (time mod 300) / 100, for example 1234 mod 300 = 34, which gives 2.
    FxMaterialAnim fx = ReadWhole<FxMaterialAnim>(MaterialAnimBlock(100, 2, 4));
    // The first material is already in place before any Calculate, so an element drawn early has a
    // valid index.
    EXPECT_EQ(2u, fx.GetCurMaterial());
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 2}, {99, 2}, {100, 3}, {199, 3}, {200, 4}, {299, 4}, {300, 2}, {1234, 2},
        {4294967295u, 3},  // 4294967295 = 300·14316557 + 195
    };
    for (const auto& c : cases) {
        fx.Calculate(c.first);
        EXPECT_EQ(c.second, fx.GetCurMaterial()) << c.first;
    }
}

TEST(FxMaterialAnim, ZeroLengthCycleStaysOnTheFirstMaterial)
{
    struct Case {
        const char* what;
        uint32_t frameTime, first, last;
    };
    // The cycle is frameTime·(last − first + 1) in 32 bits. The rows give 0·5, 100·0 and
    // 65536·65536 = 2^32, which wraps to 0. Each would be a division by zero if the length were
    // not checked after the multiplication.
    const Case cases[] = {
        {"frame time 0", 0, 5, 9},
        {"last one below first", 100, 3, 2},
        {"product wraps to zero", 65536, 0, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FxMaterialAnim fx = ReadWhole<FxMaterialAnim>(MaterialAnimBlock(c.frameTime, c.first, c.last));
        // 70000 lies past one frame time in every row, including the 65536 of the last, so a step
        // to the second material would be seen.
        for (uint32_t t : {0u, 1u, 99u, 100u, 70000u, 4294967295u}) {
            fx.Calculate(t);
            EXPECT_EQ(c.first, fx.GetCurMaterial()) << t;
        }
    }
}

// ---------------------------------------------------------------- link

TEST(FxLink, KeepsNameAndTwelveValuesInFileOrder)
{
    FxLink fx = ReadWhole<FxLink>(LinkBlock());
    EXPECT_EQ("chain", fx.m_strName);
    for (int i = 0; i < FxLink::kValueCount; ++i) EXPECT_EQ(0x1000u + i, fx.m_values[i]);
}

// ---------------------------------------------------------------- damaged blocks

// Reads a copy of exactly n bytes so that any read past them shows up under
// the address sanitizer.
template <typename Fx>
int ReadPrefix(const Bytes& b, size_t n, bool* failed) {
    // The shortened copy gets its own allocation. Reading a prefix inside the full buffer would
    // let an overrun land on valid bytes and go unnoticed.
    Bytes copy(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
    ModelReader cursor(copy.data(), copy.size());
    Fx fx;
    const int r = fx.CreateFromBIN(cursor);
    *failed = cursor.Failed();
    return r;
}

// Tries each length from 0 up to one byte short of the whole block. Both the return value and the
// cursor's failed state are checked, because callers may look at either one.
template <typename Fx>
void ExpectEveryTruncationFails(const char* kind, const Bytes& whole) {
    for (size_t n = 0; n < whole.size(); ++n) {
        bool failed = false;
        EXPECT_EQ(0, ReadPrefix<Fx>(whole, n, &failed)) << kind << " cut to " << n << " bytes";
        EXPECT_TRUE(failed) << kind << " cut to " << n << " bytes";
    }
}

TEST(ModelEffectBlocks, EveryTruncationFailsCleanly)
{
    // Several keys make the cuts fall inside the name, between the fields, inside a key and
    // exactly between two keys.
    ExpectEveryTruncationFails<FxColor>("colour", ColorBlock(1, {{0, 1}, {10, 2}, {20, 3}}));
    ExpectEveryTruncationFails<FxTexcoord>("texcoord", TexcoordBlock(1, {{0, 0, 0, 1, 1}, {10, 1, 1, 2, 2}}));
    ExpectEveryTruncationFails<FxMaterialAnim>("material anim", MaterialAnimBlock(100, 1, 2));
    ExpectEveryTruncationFails<FxLink>("link", LinkBlock());
}

TEST(ModelEffectBlocks, LyingCountsAndLongNamesAreRejectedBeforeReading)
{
    // A key count far beyond the data: refused by the count check, no keys kept.
    modelgen::ByteWriter lying;
    lying.LongString("x");
    lying.U32(0);
    // The count claims 2147483647 keys of 8 bytes, about 17 GB, while a single key follows.
    // Reserving space before comparing the count with the remaining bytes would exhaust memory.
    lying.S32(0x7FFFFFFF);
    lying.U32(0);
    lying.U32(0xFF000000u);
    FxColor colour;
    ModelReader c1(lying.bytes().data(), lying.Size());
    EXPECT_EQ(0, colour.CreateFromBIN(c1));
    EXPECT_TRUE(c1.Failed());
    EXPECT_TRUE(colour.m_keys.empty());

    // A name of 512 bytes does not fit the 511-byte field.
    const Bytes longName = LinkBlock(std::string(512, 'n'));
    FxLink link;
    ModelReader c2(longName.data(), longName.size());
    EXPECT_EQ(0, link.CreateFromBIN(c2));
    EXPECT_TRUE(c2.Failed());

    // 511 bytes fit; a zero byte inside ends the name.
    std::string n511(511, 'e');
    // The stored length stays 511 although the text ends after three characters. ReadWhole also
    // checks that nothing remains, so the bytes after the zero must be consumed as part of the
    // name.
    n511[3] = '\0';
    FxLink ok = ReadWhole<FxLink>(LinkBlock(n511));
    EXPECT_EQ("eee", ok.m_strName);

    // A negative key count means no keys; the block still reads.
    modelgen::ByteWriter negative;
    negative.LongString("");
    negative.U32(1);
    negative.U32(0);
    // Nothing follows the count, so treating −3 as an unsigned number would ask for billions of
    // keys and fail the read.
    negative.S32(-3);
    FxTexcoord tex = ReadWhole<FxTexcoord>(negative.bytes());
    EXPECT_TRUE(tex.m_keys.empty());
}

TEST(ModelEffectBlocks, ConsecutiveBlocksReadFromOneCursor)
{
    Bytes all;
    const Bytes parts[] = {ColorBlock(0, {{0, 1}, {5, 2}}), TexcoordBlock(0, {{0, 1, 2, 3, 4}}),
                           MaterialAnimBlock(7, 1, 3), LinkBlock()};
    // The blocks are joined without padding or a length, so each reader must stop exactly where
    // the next block begins. The CreateFromBIN calls below have to follow the order of parts.
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    ModelReader cursor(all.data(), all.size());
    FxColor c;
    FxTexcoord t;
    FxMaterialAnim m;
    FxLink l;
    EXPECT_EQ(1, c.CreateFromBIN(cursor));
    EXPECT_EQ(1, t.CreateFromBIN(cursor));
    EXPECT_EQ(1, m.CreateFromBIN(cursor));
    EXPECT_EQ(1, l.CreateFromBIN(cursor));
    EXPECT_EQ(0u, cursor.Remaining());
    ASSERT_EQ(2u, c.m_keys.size());
    EXPECT_EQ(5u, c.m_keys[1].time);
    ASSERT_EQ(1u, t.m_keys.size());
    EXPECT_FLOAT_EQ(4.0f, t.m_keys[0].scale.y);
    EXPECT_EQ(7u, m.m_nFrameTime);
    EXPECT_EQ(3u, m.m_nLastMaterial);
    // 0x100B is 0x1000 + 11, the last value of the last block. It comes out right only if none of
    // the earlier readers took a byte too many or too few.
    EXPECT_EQ(0x100Bu, l.m_values[11]);
}

}  // namespace
