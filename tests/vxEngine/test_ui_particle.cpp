// vx::ui::ParticleSystem / ParticleSystemQuad: particle files in gravity and
// radius mode driven through update and draw on the headless GLES2 view.
// Motion, colour and size are checked against closed forms worked out here;
// random variances against their bounds with a seeded cc::random; drawing by
// reading pixels back; damaged files by what loading leaves behind.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <png.h>
#include <zlib.h>
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GLTestContext.h"
#include "UiTestSupport.h"
#include "TempDir.h"
#include "platform/CCFileUtils.h"
#include "platform/CCRandom.h"
#include "platform/linux/CCEGLView.h"
#include "km/GL/matrix.h"
#include "km/mat4.h"
#include "platform/linux/LinuxPaths.h"
#include "shaders/ccGLStateCache.h"
#include "support/CCNotificationCenter.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "VeilPaths.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxParticleSystem.h"

using vx::ui::ParticleSystem;
using vx::ui::ParticleSystemQuad;
using vx::ui::tagParticle;

namespace {

// One simulation step. It stays under the 0.1 s frame length above which update is expected to
// skip the frame, so repeated steps advance the system. The expected values are worked out as step
// count times kDt: 6 steps stand for 0.3 s of a 2 s life.
const float kDt = 0.05f;
// Pi / 180. Multiplying by it turns degrees into radians for cos and sin; dividing an atan2 result
// by it turns radians back into degrees.
const float kDeg = 0.0174532924f;
// The colour that clear() fills the surface with. Its three channels differ and none is 0 or 255,
// so black output or a pure red, green or blue quad can't be mistaken for untouched background.
const Rgba kBackground = {10, 20, 30, 255};

// An ordered list and not a map: plist() writes the pairs in the order given, and with() can
// overlay one list on another.
typedef std::vector<std::pair<std::string, std::string>> Keys;

// A particle file: root, dictionary, then key / value pairs in order.
std::string plist(const Keys& keys)
{
    // Numbers are written as strings too. Nothing is escaped, so keys and values must be free of
    // markup characters such as < and &; paths of the temporary folder and Base64 text meet this.
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& kv : keys)
        s += "  <key>" + kv.first + "</key><string>" + kv.second + "</string>\n";
    return s + "</dict>\n</plist>\n";
}

// Lays extra over a copy of base, so the shared constants stay as they are. A key already present
// keeps its place and gets the new value: with(kGravity, {{"speed", "0"}}) turns the 100 into 0. A
// new key such as textureFileName goes to the end.
Keys with(Keys base, const Keys& extra)
{
    for (const auto& kv : extra) {
        // Searched afresh for each extra pair, and pairs appended earlier are part of the search.
        // A key given twice in extra therefore ends up once, with its last value.
        bool replaced = false;
        for (auto& b : base) {
            if (b.first == kv.first) {
                b.second = kv.second;
                replaced = true;
            }
        }
        if (!replaced)
            base.push_back(kv);
    }
    return base;
}

// Encodes a w x h picture of one colour as a PNG in memory through libpng's simplified API. It
// returns an empty string when the encoder fails, so a caller that needs a valid picture depends
// on a non-empty result.
std::string pngBytes(unsigned w, unsigned h, const Rgba& c)
{
    std::vector<unsigned char> pixels;
    // The pixels are packed with no gap between rows. The row stride of 0 passed to libpng below
    // stands for this layout of w * 4 bytes a row.
    for (unsigned i = 0; i < w * h; ++i)
        pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // First of two passes: with no output buffer libpng stores just the number of bytes it needs
    // in size, which then sizes the string for the pass that writes.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, &out[0], &size, 0, pixels.data(), 0, nullptr))
        return std::string();
    // The second pass sets size to the bytes really written, so the string is cut to that;
    // trailing zero bytes would otherwise become part of the file.
    out.resize(size);
    return out;
}

// Compresses a string into a gzip stream in one go. A single deflate call with Z_FINISH is enough
// because the output buffer is at least as large as deflateBound's worst case.
std::string gzipBytes(const std::string& in)
{
    z_stream zs = {};
    // Adding 16 to the 15 window bits makes zlib write a gzip header and trailer in place of its
    // own. The damaged-file cases rely on that trailer: its last 8 bytes are a checksum followed
    // by the uncompressed length.
    deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the stream already set up, as the bound depends on the chosen settings,
    // so this must follow deflateInit2.
    std::string out(deflateBound(&zs, in.size()) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // Drops the unused part of the worst-case buffer. Without it the trailer would not be at the
    // end of the string, and the tests that change bytes counted from the end would miss it.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Standard Base64 with padding: three bytes become four characters of 6 bits each. "Man" is
// 0x4D616E, which splits into 19, 22, 5 and 46 and so gives "TWFu". An empty input gives an empty
// string.
std::string base64(const std::string& in)
{
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        // The casts to unsigned char matter for binary input. A byte of 0x80 or more in a signed
        // char would be widened with its sign bits, spoil the neighbouring bytes and push v >> 18
        // past the end of the alphabet.
        const unsigned v = (static_cast<unsigned char>(in[i]) << 16) |
                           (static_cast<unsigned char>(in[i + 1]) << 8) | static_cast<unsigned char>(in[i + 2]);
        out += {abc[v >> 18], abc[(v >> 12) & 63], abc[(v >> 6) & 63], abc[v & 63]};
    }
    // One byte is left over: its 8 bits need two characters and the group is filled with two
    // equals signs, so "M" gives "TQ==".
    if (i + 1 == in.size()) {
        const unsigned v = static_cast<unsigned char>(in[i]) << 16;
        out += {abc[v >> 18], abc[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        // Two bytes are left over: 16 bits need three characters and one equals sign, so "Ma"
        // gives "TWE=".
        const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8);
        out += {abc[v >> 18], abc[(v >> 12) & 63], abc[(v >> 6) & 63], '='};
    }
    return out;
}

std::string assetsRoot()
{
    // The environment variable takes precedence over the asset folder of the source tree. The
    // slash is added in both cases, so that the result can serve as a search path in front of a
    // relative name.
    const char* env = std::getenv("VEIL_ASSETS");
    return std::string(env ? env : (VEIL_SOURCE_DIR + "/assets")) + "/";
}

// Deletes the emitter directly instead of going through release(). One type serves both pointer
// typedefs, since a quad emitter converts to the base pointer; that needs a virtual destructor in
// ParticleSystem. An object held this way must not be released as well.
struct Deleter {
    void operator()(ParticleSystem* p) const { delete p; }
};
typedef std::unique_ptr<ParticleSystemQuad, Deleter> QuadPtr;
typedef std::unique_ptr<ParticleSystem, Deleter> BasePtr;

// Gravity mode, no variance: every draw of the random source is multiplied by 0.
const Keys kGravity = {
    {"maxParticles", "10"},       {"emitterType", "0"},          {"duration", "-1"},
    {"particleLifespan", "2"},    {"angle", "90"},               {"speed", "100"},
    {"gravityx", "0"},            {"gravityy", "0"},             {"startParticleSize", "20"},
    {"finishParticleSize", "10"}, {"startColorRed", "1"},        {"startColorGreen", "0.5"},
    {"startColorBlue", "0"},      {"startColorAlpha", "1"},      {"finishColorRed", "0"},
    {"finishColorGreen", "0.5"},  {"finishColorBlue", "1"},      {"finishColorAlpha", "0"},
    {"sourcePositionx", "300"},   {"sourcePositiony", "200"},    {"rotationIsDir", "1"},
};

// Radius mode without variance. A particle starts at 30 degrees and 50 units, turns by 90 degrees
// a second and closes in to 10 units over a life of 1 s. With that life, seconds and the fraction
// of life used are the same number, which keeps the closed forms short.
const Keys kRadius = {
    {"maxParticles", "10"},      {"emitterType", "1"},        {"duration", "-1"},
    {"particleLifespan", "1"},   {"angle", "30"},             {"maxRadius", "50"},
    {"minRadius", "10"},         {"rotatePerSecond", "90"},   {"startParticleSize", "16"},
    {"finishParticleSize", "-1"}, {"startColorRed", "1"},     {"startColorGreen", "1"},
    {"startColorBlue", "1"},     {"startColorAlpha", "1"},    {"finishColorRed", "1"},
    {"finishColorGreen", "1"},   {"finishColorBlue", "1"},    {"finishColorAlpha", "1"},
    {"sourcePositionx", "500"},  {"sourcePositiony", "400"},
};

// Gives each test a GL view, initialised graphics, a seeded random source and a cleared surface,
// plus a temporary folder for its files. Much of this is process-wide state, so TearDown has to
// undo what a test may have switched.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cache remembers GL state so that repeated binds can be skipped. Entries from an
        // earlier test need not match the context now in use, and a bind skipped on their word
        // would leave the wrong program or texture active.
        cc::ccGLInvalidateStateCache();
        view = GLTestContext::attachToDirector();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use GL
        // without asking for the view again.
        ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
        ASSERT_FALSE(dir.path().empty());
        vx::graphics::Init(nullptr);
        // Window pixels are 2-D drawing units, whatever the director last set.
        UseWindowPixelSpace();
        // The surface is cleared by colour alone, so depth values from earlier drawing could
        // otherwise reject the flat quads.
        glDisable(GL_DEPTH_TEST);
        // A fixed seed makes random draws repeat from run to run. The variance test sets seeds of
        // its own on top of this.
        cc::random::Seed(1234);
        clear();
    }

    void TearDown() override
    {
        // The damaged-file test turns the console on. The switch is global, so it is turned off
        // here even when that test left early on a failed assertion.
        vx::console::EnableConsole(false);
        vx::graphics::Destroy();
        cc::CCTextureCache::purgeSharedTextureCache();
        // savedPaths is filled by useAssets(); while it is empty the search paths were not touched
        // and nothing needs restoring.
        if (!savedPaths.empty())
            cc::CCFileUtils::sharedFileUtils()->setSearchPaths(savedPaths);
        // File lookups are remembered by name. The entries must go, since they may point into this
        // test's temporary folder or to the asset paths just taken out.
        cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    // Returns the full path even if writing failed. The check is an EXPECT because gtest's ASSERT
    // macros can't be used in a function that returns a value. A name used again in a loop, such
    // as g.plist, is written anew for each case.
    std::string writeFile(const std::string& name, const std::string& bytes)
    {
        EXPECT_TRUE(dir.write(name, bytes));
        return dir.file(name);
    }

    std::string writePlist(const std::string& name, const Keys& keys) { return writeFile(name, plist(keys)); }

    // A solid 4 x 4 texture file for quads whose colour then comes from the vertices.
    std::string whiteTexture()
    {
        return writeFile("white.png", pngBytes(4, 4, {255, 255, 255, 255}));
    }

    // Replaces the search paths with the asset folder alone. The old list has to be saved first
    // for TearDown, and the remembered lookups are dropped so that names are resolved again under
    // the new path.
    void useAssets()
    {
        cc::CCFileUtils* fu = cc::CCFileUtils::sharedFileUtils();
        savedPaths = fu->getSearchPaths();
        fu->setSearchPaths({assetsRoot()});
        fu->purgeCachedEntries();
    }

    static void clear()
    {
        // n / 255 is converted back to the same byte in an 8-bit colour buffer, so pixels read
        // back can be compared with kBackground directly.
        glClearColor(kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // True when some pixel of the box around (x, y) differs from the background.
    static bool anyLit(int x, int y, int half)
    {
        // The box runs from x - half up to but not including x + half, and likewise in y: (512,
        // 384) with 80 covers 432 to 591 by 304 to 463. The caller must keep it inside the
        // surface. The tolerance of 6 keeps slight rounding from counting as drawing.
        for (const Rgba& c : GLTestContext::readPixels(x - half, y - half, 2 * half, 2 * half)) {
            if (!GLTestContext::colorIsNear(c, kBackground, 6))
                return true;
        }
        return false;
    }

    cc::CCEGLView* view = nullptr;
    TempDir dir{"uiparticle"};
    std::vector<std::string> savedPaths;
};

// ---- Gravity mode ----

TEST_F(ParticleTest, GravityModeMovesParticlesAsSemiImplicitEulerSays)
{
    // Particle 0 is born in the first update (the counter starts at 1/rate + 0.01)
    // and then takes one step per update, starting from the emitter's centre
    // with velocity (0, 100). After k steps with constant acceleration a:
    // pos = k·v0·dt + a·dt²·k(k+1)/2. A radial acceleration acts from the second
    // step on (the normal is (0, 0) at the origin): a·dt²·(k−1)k/2. A tangential
    // one pushes along (−n.y, n.x) = (−1, 0), first felt at step 2: −t·dt².
    const struct {
        // The keys are laid over kGravity, and x and y give the expected position after a number
        // of steps. The tangential case stops at step 2 because its closed form needs a normal
        // that points straight up; once the particle has moved sideways the normal tilts.
        const char* name;
        Keys keys;
        int steps;
        std::function<float(int)> x;
        std::function<float(int)> y;
    } cases[] = {
        {"gravity", {{"gravityx", "10"}, {"gravityy", "-50"}}, 6,
         [](int k) { return 10 * kDt * kDt * k * (k + 1) / 2; },
         [](int k) { return k * 100 * kDt - 50 * kDt * kDt * k * (k + 1) / 2; }},
        {"radial acceleration", {{"radialAcceleration", "40"}}, 6, [](int) { return 0.0f; },
         [](int k) { return k * 100 * kDt + 40 * kDt * kDt * (k - 1) * k / 2; }},
        {"tangential acceleration", {{"tangentialAcceleration", "30"}}, 2,
         [](int) { return -30 * kDt * kDt; }, [](int k) { return k * 100 * kDt; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuadPtr ps(ParticleSystemQuad::create(writePlist("g.plist", with(kGravity, c.keys)).c_str()));
        ASSERT_TRUE(ps);
        // 10 particles over a life of 2 s make 5 births a second, one per 0.2 s.
        EXPECT_FLOAT_EQ(5.0f, ps->getEmissionRate()) << "maxParticles / particleLifespan";
        for (int i = 0; i < c.steps; ++i)
            ps->update(kDt);
        ASSERT_GE(ps->getParticleCount(), 1u);
        // Slot 0 still holds the first-born: at most 0.3 s have passed of a 2 s life, so no
        // particle has died and freed a slot for another.
        const tagParticle& p = ps->getParticles()[0];
        // For six steps t is 0.3, which gives red 0.85, blue 0.15, alpha 0.85 and size 18.5. The
        // gravity case then stands at x = 0.525 and y = 30 - 2.625 = 27.375, the radial one at y =
        // 30 + 1.5 = 31.5.
        const float t = c.steps * kDt;
        EXPECT_NEAR(c.x(c.steps), p.pos.x, 1e-3f);
        EXPECT_NEAR(c.y(c.steps), p.pos.y, 1e-3f);
        EXPECT_NEAR(2.0f - t, p.timeToLive, 1e-4f);

        // Colour and size move linearly from start to finish over the life of 2 s.
        EXPECT_NEAR(1.0f - t / 2, p.color.r, 1e-4f);
        EXPECT_NEAR(0.5f, p.color.g, 1e-4f);
        EXPECT_NEAR(t / 2, p.color.b, 1e-4f);
        EXPECT_NEAR(1.0f - t / 2, p.color.a, 1e-4f);
        EXPECT_NEAR(20.0f - 10.0f * t / 2, p.size, 1e-3f);
        // Rotation follows the direction of emission: 90° up gives −90.
        EXPECT_NEAR(-90.0f, p.rotation, 1e-3f);

        // Its quad: free position type draws at pos + the emitter's position at
        // birth; the −90° rotation turns corner 0 (top-left) to the bottom-left.
        const vx::ui::tagParticleQuad& q = ps->getQuads()[0];
        // In the gravity case the centre is (300.525, 227.375) and half the size is 9.25, so
        // corner 0 is expected at (291.275, 218.125) and corner 3, diagonally opposite, at
        // (309.775, 236.625).
        const float cx = 300 + p.pos.x, cy = 200 + p.pos.y, h = p.size / 2;
        EXPECT_NEAR(cx - h, q.v[0].x, 1e-3f);
        EXPECT_NEAR(cy - h, q.v[0].y, 1e-3f);
        EXPECT_NEAR(cx + h, q.v[3].x, 1e-3f);
        EXPECT_NEAR(cy + h, q.v[3].y, 1e-3f);
        // Vertex colours are bytes, cut and not rounded: 0.85 * 255 = 216.75 becomes 216. Corners
        // 2 and 1 are read here, so the colour is checked away from the two corners used for
        // position.
        EXPECT_EQ(static_cast<int>(p.color.r * 255), q.v[2].r);
        EXPECT_EQ(static_cast<int>(p.color.a * 255), q.v[1].a);
    }
}

TEST_F(ParticleTest, LongFramesAreSkippedAndDurationEndsEmission)
{
    // The duration of 0.5 s replaces the -1 of kGravity, so that emission ends after about ten
    // steps while the particles still have most of their 2 s to live.
    QuadPtr ps(ParticleSystemQuad::create(writePlist("d.plist", with(kGravity, {{"duration", "0.5"}})).c_str()));
    ASSERT_TRUE(ps);
    ps->update(kDt);
    // A copy, not a reference: the particle array is updated in place, and a reference would show
    // the later state on both sides of the comparison.
    const tagParticle before = ps->getParticles()[0];
    const unsigned int countBefore = ps->getParticleCount();
    ps->update(0.2f);
    // Comparing the raw bytes covers the whole particle, so a skipped frame that still changed
    // some field not named here would be noticed.
    EXPECT_EQ(0, std::memcmp(&before, &ps->getParticles()[0], sizeof(tagParticle)))
        << "a frame longer than 0.1 s changes nothing";
    EXPECT_EQ(countBefore, ps->getParticleCount());
    EXPECT_FLOAT_EQ(kDt, ps->getElapsed());

    // With the one accepted step before, these ten make 0.55 s. The elapsed time is expected to
    // rest at the duration of 0.5 and not at that sum.
    for (int i = 0; i < 10; ++i)
        ps->update(kDt);
    EXPECT_FALSE(ps->isActive()) << "0.55 s of emission passed a duration of 0.5";
    EXPECT_FLOAT_EQ(0.5f, ps->getElapsed());
    const unsigned int live = ps->getParticleCount();
    EXPECT_GT(live, 1u) << "live particles play out";
    // 50 steps are 2.5 s, longer than the 2 s life of even the last particle born before emission
    // stopped.
    for (int i = 0; i < 50; ++i)
        ps->update(kDt);
    EXPECT_EQ(0u, ps->getParticleCount()) << "all died after their 2 s and none were added";

    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    ps->update(kDt);
    EXPECT_EQ(1u, ps->getParticleCount()) << "the first update after a reset emits at once";
}

// ---- Radius mode ----

TEST_F(ParticleTest, RadiusModeCirclesTheCentre)
{
    // angle(t) = 30° + 90°/s·t, radius(t) = 50 + (end − 50)·t over a 1 s life,
    // drawn at (−cos, −sin)·radius from the emitter.
    const struct {
        // endRadius is the radius the formula works towards. For a minRadius of -1 that is the
        // starting 50, so the second case tests pure rotation.
        const char* name;
        const char* minRadius;
        float endRadius;
    } cases[] = {{"shrinking to 10", "10", 10.0f}, {"end radius -1 keeps it", "-1", 50.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuadPtr ps(ParticleSystemQuad::create(
            writePlist("r.plist", with(kRadius, {{"minRadius", c.minRadius}})).c_str()));
        ASSERT_TRUE(ps);
        // 8 steps are 0.4 s, inside the 1 s life, so slot 0 still holds the first particle. The
        // angle is then 30 + 36 = 66 degrees and the radius 50 - 40 * 0.4 = 34, or 50 when it is
        // kept. For 34 the position is about (-13.83, -31.06).
        const int steps = 8;
        for (int i = 0; i < steps; ++i)
            ps->update(kDt);
        const tagParticle& p = ps->getParticles()[0];
        const float t = steps * kDt;
        const float angle = (30.0f + 90.0f * t) * kDeg;
        const float radius = 50.0f + (c.endRadius - 50.0f) * t;
        EXPECT_NEAR(radius, p.radius, 1e-3f);
        EXPECT_NEAR(-std::cos(angle) * radius, p.pos.x, 1e-3f);
        EXPECT_NEAR(-std::sin(angle) * radius, p.pos.y, 1e-3f);
        EXPECT_FLOAT_EQ(16.0f, p.size) << "finish size -1 keeps the start size";

        const vx::ui::tagParticleQuad& q = ps->getQuads()[0];
        // The mean of the four corners is the centre of the quad however it is turned, so this
        // check doesn't depend on rotation or on corner order.
        const float cx = (q.v[0].x + q.v[1].x + q.v[2].x + q.v[3].x) / 4;
        const float cy = (q.v[0].y + q.v[1].y + q.v[2].y + q.v[3].y) / 4;
        EXPECT_NEAR(500 - std::cos(angle) * radius, cx, 1e-3f);
        EXPECT_NEAR(400 - std::sin(angle) * radius, cy, 1e-3f);
    }
}

// ---- Random variances ----

TEST_F(ParticleTest, VariancesSpreadBothWaysAndFollowTheSeed)
{
    // A large capacity gives 200 samples per value, enough to expect draws in the outer parts of
    // each range. The green range of 0.3 to 0.7 stays clear of 0 and 1, so limits on colour can't
    // hide a draw.
    const Keys keys = with(kGravity, {{"maxParticles", "200"},
                                      {"particleLifespanVariance", "0.5"},
                                      {"sourcePositionVariancex", "10"},
                                      {"sourcePositionVariancey", "5"},
                                      {"angleVariance", "45"},
                                      {"speedVariance", "20"},
                                      {"startParticleSizeVariance", "4"},
                                      {"startColorVarianceGreen", "0.2"},
                                      {"rotationIsDir", "0"}});
    const std::string file = writePlist("v.plist", keys);

    // Fills the system in one update of 0 s, so every particle is as it was born.
    auto born = [&](uint32_t seed) {
        // The seed is set before the system is created, so draws made during creation or birth
        // start from the same point in both runs with one seed.
        cc::random::Seed(seed);
        BasePtr ps(ParticleSystem::create(file.c_str()));
        EXPECT_TRUE(ps);
        // The emission counter starts with 0.01 s in hand. At a million births a second 200
        // particles take 0.0002 s of it, so an update of no time at all fills the system.
        ps->setEmissionRate(1e6f);
        ps->updateWithNoTime();
        EXPECT_EQ(200u, ps->getParticleCount());
        // The particles are copied out because ps, and the array it owns, are destroyed on return.
        return std::vector<tagParticle>(ps->getParticles(), ps->getParticles() + ps->getParticleCount());
    };

    const std::vector<tagParticle> a = born(7);
    // Both arrays start far outside any expected value, so the first particle replaces them. Their
    // index order of life, x, speed and green must match the rows of spreads below.
    float lo[4] = {1e9f, 1e9f, 1e9f, 1e9f}, hi[4] = {-1e9f, -1e9f, -1e9f, -1e9f};
    for (const tagParticle& p : a) {
        // Speed and angle are recovered from the velocity vector. The expected angles run from 45
        // to 135 degrees, well away from the jump of atan2 at 180.
        const float speed = std::hypot(p.dir.x, p.dir.y);
        const float angle = std::atan2(p.dir.y, p.dir.x) / kDeg;
        const float values[4] = {p.timeToLive, p.pos.x, speed, p.color.g};
        for (int i = 0; i < 4; ++i) {
            lo[i] = std::min(lo[i], values[i]);
            hi[i] = std::max(hi[i], values[i]);
        }
        // Height, angle and size are held to their bounds here; the four values gathered in lo and
        // hi are also tested for how far they spread.
        EXPECT_LE(std::fabs(p.pos.y), 5.0f);
        EXPECT_NEAR(90.0f, angle, 45.0f + 1e-3f);
        EXPECT_NEAR(20.0f, p.size, 4.0f + 1e-4f);
    }
    const struct {
        const char* what;
        float base;
        float variance;
    } spreads[] = {{"life", 2.0f, 0.5f}, {"x", 0.0f, 10.0f}, {"speed", 100.0f, 20.0f}, {"green", 0.5f, 0.2f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(spreads[i].what);
        // The extremes must stay inside base plus or minus variance and also pass half of it on
        // both sides. For life that means 1.5 to 2.5, with some draw below 1.75 and some above
        // 2.25. A one-sided or constant variance fails the second part.
        EXPECT_GE(lo[i], spreads[i].base - spreads[i].variance - 1e-3f);
        EXPECT_LE(hi[i], spreads[i].base + spreads[i].variance + 1e-3f);
        EXPECT_LT(lo[i], spreads[i].base - spreads[i].variance / 2) << "draws reach below the base";
        EXPECT_GT(hi[i], spreads[i].base + spreads[i].variance / 2) << "draws reach above the base";
    }

    const std::vector<tagParticle> again = born(7);
    const std::vector<tagParticle> other = born(8);
    // Whole particles are compared byte by byte, so a change in the number or order of draws shows
    // up even if the bounds still hold.
    EXPECT_EQ(0, std::memcmp(a.data(), again.data(), a.size() * sizeof(tagParticle))) << "same seed";
    EXPECT_NE(0, std::memcmp(a.data(), other.data(), a.size() * sizeof(tagParticle))) << "another seed";
}

// ---- Drawing ----

TEST_F(ParticleTest, QuadsLightThePixelsWhereTheSystemStands)
{
    // Still, constant-colour particles of 24 units on a white texture: gravity
    // mode draws them on the emitter; radius mode 100 units left of it (−cos 0).
    // Both with a vertex array object and, as on contexts without the
    // extension, with the attributes set at each draw.
    const std::string white = whiteTexture();
    const Keys still = {
        {"maxParticles", "5"},      {"particleLifespan", "1"},    {"duration", "-1"},
        {"startParticleSize", "24"}, {"finishParticleSize", "-1"}, {"textureFileName", white},
        {"blendFuncSource", "770"}, {"blendFuncDestination", "771"},
    };
    const struct {
        const char* name;
        Keys keys;
        // at is where the emitter is put, lit a pixel that must show colour, and dark one that
        // must stay background. A quad reaches 12 units from its centre: in gravity mode x runs
        // from 288 to 312, clear of 340. In radius mode it runs from 488 to 512, so the emitter's
        // own spot at 600 stays dark.
        kmVec2 at;
        kmVec2 lit;
        kmVec2 dark;
        Rgba colour;
    } cases[] = {
        {"gravity",
         {{"emitterType", "0"}, {"startColorRed", "1"}, {"startColorAlpha", "1"}, {"finishColorRed", "1"},
          {"finishColorAlpha", "1"}},
         {300, 200}, {300, 200}, {340, 200}, {255, 0, 0, 255}},
        {"radius",
         {{"emitterType", "1"}, {"maxRadius", "100"}, {"minRadius", "-1"}, {"startColorGreen", "1"},
          {"startColorAlpha", "1"}, {"finishColorGreen", "1"}, {"finishColorAlpha", "1"}},
         {600, 300}, {500, 300}, {600, 300}, {0, 255, 0, 255}},
    };
    for (const bool vertexArrays : {true, false}) {
        SCOPED_TRACE(vertexArrays ? "vertex array object" : "attributes per draw");
        // Without a loader the vertex array functions stay null, which selects the other drawing
        // path. The assertion below confirms that the intended path is the one in use before
        // anything is drawn.
        cc::ccGLSetProcLoader(vertexArrays ? SDL_GL_GetProcAddress : nullptr);
        ASSERT_EQ(vertexArrays, cc::ccGLVertexArrays().genVertexArrays != nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            QuadPtr ps(ParticleSystemQuad::create(writePlist("p.plist", with(still, c.keys)).c_str()));
            ASSERT_TRUE(ps);
            ASSERT_NE(0u, ps->getTexture());
            // Particles take the emitter's position at birth, so it has to be set before the
            // updates that emit them.
            ps->setPosition(c.at);
            ps->resetSystem();
            for (int i = 0; i < 3; ++i)
                ps->update(kDt);
            clear();
            // The counter runs on across cases, so the test compares it with its value just before
            // the draw. A rise of one means the whole system went out in a single draw call.
            const unsigned int draws = vx::graphics::g_uNumberOfDraws;
            ps->draw();
            EXPECT_EQ(draws + 1, vx::graphics::g_uNumberOfDraws);
            EXPECT_TRUE(GLTestContext::colorNear(
                GLTestContext::readPixel(static_cast<int>(c.lit.x), static_cast<int>(c.lit.y)), c.colour));
            EXPECT_TRUE(GLTestContext::colorNear(
                GLTestContext::readPixel(static_cast<int>(c.dark.x), static_cast<int>(c.dark.y)), kBackground));
            EXPECT_EQ(GL_NO_ERROR, glGetError());
        }
    }
    // The loader is global state; this puts the vertex array functions back for whatever runs
    // later in the process.
    cc::ccGLSetProcLoader(SDL_GL_GetProcAddress);
}

TEST_F(ParticleTest, ShippedSampleFilesLoadTheirTexturesAndDraw)
{
    // The sample names are relative, so the asset folder must be the search path before any of
    // them is loaded.
    useAssets();
    const char* files[] = {"particle/sparks_gravity.plist", "particle/ring_radius.plist",
                           "particle/glow_embedded.plist"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        QuadPtr ps(ParticleSystemQuad::create(file));
        ASSERT_TRUE(ps);
        EXPECT_NE(nullptr, vx::graphics::GetTexture(ps->getTexture()));
        ps->setPosition({512, 384});
        ps->resetSystem();
        // Four frames of 1/30 s, about 0.13 s in total; a single step of that length would be
        // skipped as too long.
        for (int i = 0; i < 4; ++i)
            ps->update(1.0f / 30);
        ASSERT_GT(ps->getParticleCount(), 0u);
        clear();
        ps->draw();
        // Just the presence of drawing is tested, not exact colours: something inside the
        // 160-pixel box around the emitter and nothing in an 80-pixel box near the corner.
        EXPECT_TRUE(anyLit(512, 384, 80)) << "pixels appear around the emitter";
        EXPECT_FALSE(anyLit(100, 100, 40)) << "and nowhere far from it";
    }
}

// ---- Embedded texture data ----

TEST_F(ParticleTest, EmbeddedTextureIsDecodedInMemoryOnly)
{
    // A second, empty folder stands in for the writable one, so a loader that unpacked the picture
    // into a temporary file there would leave something to find.
    TempDir writable("uiparticle-writable");
    // Lifts the override on leaving the test, even when a failed assertion returns early. It is
    // declared after the folder and so destroyed before it; the override does not outlive the
    // folder it names.
    struct WritableGuard {
        explicit WritableGuard(const std::string& path) { cc::platform::SetWritableFolderOverride(path); }
        ~WritableGuard() { cc::platform::SetWritableFolderOverride(""); }
    } guard(writable.path());
    // The sides differ, so a loader that swaps width and height fails the size checks.
    const std::string png = pngBytes(8, 4, {0, 0, 255, 255});
    const std::string file = writePlist(
        "embedded.plist", with(kGravity, {{"textureImageData", base64(gzipBytes(png))},
                                          {"speed", "0"}, {"startParticleSize", "16"},
                                          {"finishParticleSize", "-1"}, {"startColorAlpha", "1"},
                                          {"finishColorAlpha", "1"}, {"startColorRed", "1"},
                                          {"startColorGreen", "1"}, {"startColorBlue", "1"},
                                          {"finishColorRed", "1"}, {"finishColorGreen", "1"},
                                          {"finishColorBlue", "1"}}));

    QuadPtr ps(ParticleSystemQuad::create(file.c_str()));
    ASSERT_TRUE(ps);
    cc::CCTexture2D* tex = vx::graphics::GetTexture(ps->getTexture());
    ASSERT_NE(nullptr, tex);
    EXPECT_EQ(8u, tex->getPixelsWide());
    EXPECT_EQ(4u, tex->getPixelsHigh());

    // White vertices on the blue texture: the quad shows the embedded pixels.
    ps->update(kDt);
    clear();
    ps->draw();
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(300, 200), {0, 0, 255, 255}));

    // Files next to the particle file are listed by name and those in the writable folder by path.
    // The first list must hold just the particle file written above, the second nothing.
    std::vector<std::string> besideFile, inWritable;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
        besideFile.push_back(e.path().filename().string());
    for (const auto& e : std::filesystem::recursive_directory_iterator(writable.path()))
        inWritable.push_back(e.path().string());
    EXPECT_EQ(std::vector<std::string>{"embedded.plist"}, besideFile);
    EXPECT_TRUE(inWritable.empty());
}

// ---- Damaged files ----

TEST_F(ParticleTest, DamagedFilesFailCleanly)
{
    // All the damaged streams start from this valid picture, so what is refused is the damage and
    // not the image. The flips below use XOR with a non-zero value, which is certain to change the
    // byte.
    const std::string image = pngBytes(4, 4, {255, 255, 255, 255});
    std::string lyingGzip = gzipBytes(image);
    lyingGzip[lyingGzip.size() - 8] ^= 0x5A;  // CRC of the trailer
    std::string wrongLength = gzipBytes(image);
    wrongLength[wrongLength.size() - 4] ^= 0x01;  // uncompressed length of the trailer
    // 30 bytes hold the 10-byte gzip header and the start of the compressed data, but neither its
    // end nor the trailer.
    const std::string truncated = gzipBytes(image).substr(0, 30);
    // 6 MiB of zeros shrink to a few kilobytes. The file stays small, and the size becomes
    // apparent while inflating.
    const std::string bomb = gzipBytes(std::string(6 * 1024 * 1024, '\0'));

    // kNull: create returns no object. kNoParticles: an emitter with no slots and no texture.
    // kNoTexture: an emitter whose texture handle is 0, with no demand on its capacity.
    enum Outcome { kNull, kNoParticles, kNoTexture };
    const struct {
        const char* name;
        std::string text;  // the file's bytes
        Outcome outcome;
        const char* console;
    } cases[] = {
        {"missing file", "", kNull, "cannot be read"},
        {"not XML", "<plist><dict><key>maxParticles", kNull, "cannot be read"},
        {"root without dictionary", "<plist></plist>", kNull, "no dictionary"},
        {"missing maxParticles", plist({{"particleLifespan", "1"}}), kNoParticles, "yields no particles"},
        {"negative maxParticles", plist(with(kGravity, {{"maxParticles", "-1"}})), kNoParticles,
         "above the limit"},
        {"huge maxParticles", plist(with(kGravity, {{"maxParticles", "100000"}})), kNoParticles,
         "above the limit"},
        {"one past the 16-bit index range", plist(with(kGravity, {{"maxParticles", "16385"}})), kNoParticles,
         "above the limit"},
        {"zero lifespan", plist(with(kGravity, {{"particleLifespan", "0"}})), kNoTexture,
         "yields no particles"},
        {"texture file missing", plist(with(kGravity, {{"textureFileName", "/nowhere/none.png"}})), kNoTexture,
         ""},
        {"bad base64", plist(with(kGravity, {{"textureImageData", "@@@@****"}})), kNoTexture, "not Base64"},
        {"base64 but no gzip", plist(with(kGravity, {{"textureImageData", base64("hello world")}})), kNoTexture,
         "does not inflate"},
        {"gzip with a lying checksum", plist(with(kGravity, {{"textureImageData", base64(lyingGzip)}})),
         kNoTexture, "does not inflate"},
        {"gzip with a lying length", plist(with(kGravity, {{"textureImageData", base64(wrongLength)}})),
         kNoTexture, "does not inflate"},
        {"truncated gzip", plist(with(kGravity, {{"textureImageData", base64(truncated)}})), kNoTexture,
         "does not inflate"},
        {"gzip inflating past the cap", plist(with(kGravity, {{"textureImageData", base64(bomb)}})), kNoTexture,
         "does not inflate"},
        {"gzip of something not an image",
         plist(with(kGravity, {{"textureImageData", base64(gzipBytes("plain words, no picture"))}})), kNoTexture,
         "not an image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without text names a file that is not written; the others overwrite bad.plist in
        // turn.
        const std::string file = c.text.empty() ? dir.file("absent.plist") : writeFile("bad.plist", c.text);
        vx::console::EnableConsole(true);
        ::testing::internal::CaptureStdout();
        QuadPtr ps(ParticleSystemQuad::create(file.c_str()));
        // Capturing ends before the checks, so that their own failure messages reach the terminal
        // instead of the captured text.
        const std::string out = ::testing::internal::GetCapturedStdout();
        vx::console::EnableConsole(false);
        EXPECT_NE(std::string::npos, out.find(c.console)) << out;
        if (c.outcome == kNull) {
            EXPECT_FALSE(ps);
            continue;
        }
        ASSERT_TRUE(ps);
        EXPECT_EQ(0u, ps->getTexture());
        if (c.outcome == kNoParticles) {
            EXPECT_EQ(0u, ps->getAllocatedParticles());
        }
        // Whatever was refused, the emitter still runs and draws without harm.
        ps->resetSystem();
        // With no slots, or with a life of zero, these steps exercise the emission arithmetic; an
        // emitter without slots must still count no particles afterwards.
        for (int i = 0; i < 5; ++i)
            ps->update(kDt);
        if (c.outcome == kNoParticles) {
            EXPECT_EQ(0u, ps->getParticleCount());
        }
        ps->draw();
        EXPECT_EQ(GL_NO_ERROR, glGetError());
    }
}

TEST_F(ParticleTest, TheLargestCapacityKeepsEveryIndexInSixteenBits)
{
    // Four vertices per quad: 16384 quads use 65536 vertices, numbered 0 to 65535, which just
    // fills 16 bits. One more quad would need index 65539, which is why 16385 is refused in the
    // damaged-file cases.
    QuadPtr ps(ParticleSystemQuad::create(writePlist("big.plist", with(kGravity, {{"maxParticles", "16384"}})).c_str()));
    ASSERT_TRUE(ps);
    ASSERT_EQ(16384u, ps->getAllocatedParticles());
    // Six indices per quad. The last quad begins at vertex 16383 * 4 = 65532, and its two
    // triangles, 0 1 2 and 3 2 1 counted from there, share the diagonal. An overflow would show
    // here as small numbers.
    const uint16_t* last = ps->getIndices() + 16383 * 6;
    const uint16_t expected[6] = {65532, 65533, 65534, 65535, 65534, 65533};
    EXPECT_EQ(0, std::memcmp(expected, last, sizeof(expected)));
}

// ---- Capacity growth and the notification centre ----

TEST_F(ParticleTest, GrowingTheCapacityRebuildsIndicesAndStillDraws)
{
    // Speed 0 keeps the quads on the emitter, and the finish colours equal the start colours, so
    // the pixel read at the end doesn't depend on age.
    const Keys keys = with(kGravity, {{"maxParticles", "2"}, {"speed", "0"}, {"textureFileName", whiteTexture()},
                                      {"finishColorAlpha", "1"}, {"finishColorRed", "1"},
                                      {"finishColorBlue", "0"}});
    QuadPtr ps(ParticleSystemQuad::create(writePlist("grow.plist", keys).c_str()));
    ASSERT_TRUE(ps);
    ps->setTotalParticles(8);
    EXPECT_EQ(8u, ps->getAllocatedParticles());
    EXPECT_EQ(8u, ps->getTotalParticles());
    // The last of the 8 quads starts at vertex 7 * 4 = 28. A buffer filled just for the first 2
    // quads would fail here.
    const uint16_t expected[6] = {28, 29, 30, 31, 30, 29};
    EXPECT_EQ(0, std::memcmp(expected, ps->getIndices() + 7 * 6, sizeof(expected)));
    EXPECT_FLOAT_EQ(1.0f, ps->getQuads()[7].v[3].u) << "texture coordinates cover the new quads";

    ps->setTotalParticles(100000);
    EXPECT_EQ(8u, ps->getAllocatedParticles()) << "refused above the index range";

    // At 1000 births a second one step of 0.05 s would allow 50, so the count is held at 8 by the
    // capacity, and the quads added by growing are drawn too.
    ps->setEmissionRate(1000);
    ps->resetSystem();
    ps->update(kDt);
    EXPECT_EQ(8u, ps->getParticleCount());
    clear();
    ps->draw();
    // Half green is 0.5 * 255 = 127 after cutting. The tolerance of 8 leaves room for rounding
    // while eight quads are blended on the same spot.
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(300, 200), {255, 127, 0, 255}, 8));
}

TEST_F(ParticleTest, DestroyedEmitterLeavesTheNotificationCentre)
{
    cc::CCNotificationCenter* centre = cc::CCNotificationCenter::sharedNotificationCenter();
    // A plain pointer, because release() below destroys the object; a QuadPtr would delete it a
    // second time.
    ParticleSystemQuad* ps = ParticleSystemQuad::create(writePlist("n.plist", kGravity).c_str());
    ASSERT_NE(nullptr, ps);
    EXPECT_TRUE(centre->observerExisted(ps, "event_come_to_foreground"));
    // Drops the reference that create handed over, the last one. If the registration stayed
    // behind, the next event of that name would be sent to a destroyed object.
    ps->release();
    EXPECT_FALSE(centre->observerExisted(ps, "event_come_to_foreground"));
}

}  // namespace
