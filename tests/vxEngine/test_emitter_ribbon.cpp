// Model particle emitters and ribbon trails, driven through the game clock
// (a manual clock under the director), the seeded random source and the model
// manager's real triangle-group pool. Expected values are worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "ModelWriter.h"
#include "platform/CCClock.h"
#include "platform/CCRandom.h"
#include "vxModel/vxJoint.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelInstance.h"
#include "vxModel/vxModelManager.h"
#include "vxModel/vxModelReader.h"
#include "vxModel/vxModelRender.h"
#include "vxModel/vxParticleEmitter.h"
#include "vxModel/vxRibbon.h"
#include "vxTime.h"

namespace {

using vx::model::AnimJoint;
using vx::model::FxParticle;
using vx::model::FxRibbon;
using vx::model::Manager;
using vx::model::ModelReader;
using vx::model::tagAnimInfo;
using vx::model::tagShadeMaterial;
using vx::model::tagTriangleGroup;
using Bytes = modelgen::Bytes;

kmMat4 Identity() {
    kmMat4 m;
    kmMat4Identity(&m);
    return m;
}

kmMat4 Translation(float x, float y, float z) {
    kmMat4 m = Identity();
    m.mat[12] = x;
    m.mat[13] = y;
    m.mat[14] = z;
    return m;
}

// A quarter turn about y in the row-vector convention: (x, y, z) → (z, y, −x).
kmMat4 QuarterTurnY() {
    kmMat4 m = Identity();
    m.mat[0] = 0.0f;
    m.mat[2] = -1.0f;
    m.mat[8] = 1.0f;
    m.mat[10] = 0.0f;
    return m;
}

Bytes EmitterBlock(const modelgen::ParticleFx& fx) {
    modelgen::ByteWriter w;
    modelgen::WriteParticleFx(w, fx);
    return w.bytes();
}

Bytes RibbonBlock(const modelgen::RibbonFx& fx) {
    modelgen::ByteWriter w;
    modelgen::WriteRibbonFx(w, fx);
    return w.bytes();
}

// A long-lived joint emitter of the box shape at the origin, no randomness in
// its draws' effects unless a test asks for ranges.
modelgen::ParticleFx QuietEmitter() {
    modelgen::ParticleFx fx;
    fx.name = "spark";
    fx.life = 100000;
    fx.boxX = 0.0f;
    fx.boxZ = 0.0f;
    fx.speed = 0.0f;
    fx.spinFactor = 1;
    return fx;
}

void ExpectVec(const kmVec3& expected, const kmVec3& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// One process-wide director runs the game clock from a manual clock; each
// test owns a fresh model manager pool and one material.
class ModelFrame : public testing::Test {
protected:
    void SetUp() override {
        cc::random::Seed(20240611);
        m_director = cc::CCDirector::sharedDirector();
        m_director->mainLoop();  // measure from the manual clock on
        ASSERT_EQ(1, Manager::GetInstance()->Create());
        BeginPass(0);
    }

    // Advances the game clock by one frame of ms milliseconds. The real clock
    // moves half a millisecond more, so that the director's float arithmetic
    // cannot truncate the frame to ms − 1.
    void Frame(uint32_t ms) {
        m_clock.Advance(static_cast<int64_t>(ms) * 1000 + 500);
        m_director->mainLoop();
        ASSERT_EQ(ms, vx::time::GetTimeElapse());
    }

    // Start of a model frame for one world-space id: empty pool and material list.
    void BeginPass(int worldSpaceID) {
        const kmMat4 identity = Identity();
        Manager::GetInstance()->Update(identity, identity, worldSpaceID);
        vx::model::ClearTriangleGroups(&m_material);
    }

    void Load(FxParticle& fx, const Bytes& block) {
        ModelReader cursor(block.data(), block.size());
        ASSERT_EQ(1, fx.CreateFromBIN(cursor));
        ASSERT_EQ(0u, cursor.Remaining());
    }

    void Spawn(FxParticle& fx, float& accumulator, uint64_t key = 1, const kmMat4& placement = Identity(),
               const kmMat4& direction = Identity(), uint32_t billboard = 0, const kmVec3* offset = nullptr,
               const kmVec3* normal = nullptr, float scale = 1.0f) {
        fx.SpawnParticle(accumulator, billboard, placement, direction, Identity(), scale, key, offset, normal);
    }

    // Spawns exactly one particle at the current game time.
    void SpawnOne(FxParticle& fx, uint64_t key = 1, const kmMat4& placement = Identity(), uint32_t billboard = 0,
                  const kmVec3* offset = nullptr, float scale = 1.0f) {
        const uint32_t before = fx.GetLiveCount();
        float accumulator = 1.0f;
        Frame(0);
        Spawn(fx, accumulator, key, placement, Identity(), billboard, offset, nullptr, scale);
        ASSERT_EQ(before + 1, fx.GetLiveCount());
    }

    // Runs the emitter's update for the current pass; the material's one group.
    const tagTriangleGroup* Draw(FxParticle& fx, const kmMat4& billboardZ = Identity(),
                                 const kmMat4& billboardY = Identity()) {
        vx::model::ClearTriangleGroups(&m_material);
        if (fx.Update(billboardZ, billboardY, &m_material, nullptr) != 1) return nullptr;
        EXPECT_EQ(m_material.m_pTriangleHead, m_material.m_pTriangleTail);
        return m_material.m_pTriangleHead;
    }

    cc::clock::ManualClock m_clock{1'000'000'000'000LL};
    cc::CCDirector* m_director = nullptr;
    tagShadeMaterial m_material;
};

// ---------------------------------------------------------------- emitter: buffer and rate

TEST_F(ModelFrame, EmitterBufferIsSizedOnceFromRateAndLife)
{
    struct Case {
        float rate;
        uint32_t life, lifeRange;
        uint32_t capacity;
    };
    const Case cases[] = {
        {5.0f, 300, 0, 4},            // 1.5 alive at once → 1 → 4 records
        {2.0f, 300, 0, 4},            // 0.6 alive at once still gets room
        {10.0f, 1000, 500, 60},       // 15 → 60
        {100.0f, 2000, 0, 800},       // 200 → 800
        {1000.0f, 10000, 0, 1024},    // 10,000 → capped
        {-5.0f, 300, 0, 4},           // negative rate
        {0.0f, 300, 0, 4},
        {5.0f, 0xFFFFFFFFu, 0xFFFFFFFFu, 1024},  // the sum of life and range does not wrap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " per s, life " << c.life << " + " << c.lifeRange);
        modelgen::ParticleFx desc;
        desc.rate = c.rate;
        desc.life = c.life;
        desc.lifeRange = c.lifeRange;
        FxParticle fx;
        Load(fx, EmitterBlock(desc));
        EXPECT_EQ(c.capacity, fx.GetCapacity());
        EXPECT_EQ(0u, fx.GetLiveCount());
    }
}

TEST_F(ModelFrame, EmitterSpawnsTheDueParticlesAndCarriesFractions)
{
    // Rate 5 at 33 ms a frame adds 0.165 a frame: the first particle comes on
    // the 4th frame (0.66 rounds to 1), then one every 6th frame.
    {
        modelgen::ParticleFx desc = QuietEmitter();
        desc.rate = 5.0f;
        FxParticle fx;
        Load(fx, EmitterBlock(desc));
        float accumulator = 0.0f;
        std::vector<int> emittedAt;
        for (int frame = 1; frame <= 60; ++frame) {
            Frame(33);
            const uint32_t before = fx.GetLiveCount();
            Spawn(fx, accumulator);
            if (fx.GetLiveCount() != before) emittedAt.push_back(frame);
        }
        EXPECT_EQ((std::vector<int>{4, 10, 16, 22, 28, 34, 40, 46, 52, 58}), emittedAt);
    }

    // At any rate, the particles emitted so far are the elapsed time × rate
    // rounded to the nearest whole particle.
    struct Case {
        float rate;
        uint32_t frameMs;
    };
    const Case cases[] = {{30.0f, 33}, {100.0f, 16}, {7.5f, 50}, {250.0f, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " per s at " << c.frameMs << " ms");
        modelgen::ParticleFx desc = QuietEmitter();
        desc.rate = c.rate;
        FxParticle fx;
        Load(fx, EmitterBlock(desc));
        float accumulator = 0.0f;
        for (int frame = 1; frame <= 30; ++frame) {
            Frame(c.frameMs);
            Spawn(fx, accumulator);
            const double due = frame * c.frameMs * 0.001 * c.rate;
            EXPECT_LE(std::fabs(fx.GetLiveCount() - due), 0.5 + 1e-3) << "frame " << frame;
        }
    }
}

TEST_F(ModelFrame, EmitterSkipsLongFramesAndDropsWhenFull)
{
    modelgen::ParticleFx desc = QuietEmitter();
    desc.rate = 5.0f;
    desc.life = 300;  // 4 records
    FxParticle fx;
    Load(fx, EmitterBlock(desc));
    ASSERT_EQ(4u, fx.GetCapacity());

    // More than 200 ms: nothing, and the accumulator is left alone.
    float accumulator = 0.7f;
    Frame(201);
    Spawn(fx, accumulator);
    EXPECT_EQ(0u, fx.GetLiveCount());
    EXPECT_FLOAT_EQ(0.7f, accumulator);

    // Exactly 200 ms: 0.7 + 1.0 rounds to 2.
    Frame(200);
    Spawn(fx, accumulator);
    EXPECT_EQ(2u, fx.GetLiveCount());
    EXPECT_NEAR(-0.3f, accumulator, 1e-5f);

    // Ten due with two places left: eight are dropped, the debt is still paid.
    accumulator = 9.7f;
    Frame(1);
    Spawn(fx, accumulator);
    EXPECT_EQ(4u, fx.GetLiveCount());
    EXPECT_NEAR(-0.295f, accumulator, 1e-5f);
}

TEST_F(ModelFrame, SlowEmitterStillShowsItsParticles)
{
    // Two a second living 300 ms: on average fewer than one is alive, yet each
    // one that is due appears and is drawn.
    modelgen::ParticleFx desc = QuietEmitter();
    desc.rate = 2.0f;
    desc.life = 300;
    FxParticle fx;
    Load(fx, EmitterBlock(desc));
    float accumulator = 0.0f;
    int framesDrawn = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frame(33);
        BeginPass(0);
        Spawn(fx, accumulator);
        if (Draw(fx)) ++framesDrawn;
    }
    // About 4 particles in 1.98 s, each shown for about 9 frames.
    EXPECT_GE(framesDrawn, 30);
    EXPECT_LE(framesDrawn, 40);
}

// ---------------------------------------------------------------- emitter: spawning

TEST_F(ModelFrame, SpawnDrawsFromTheSeededSourceWithinTheParameterRanges)
{
    modelgen::ParticleFx desc;
    desc.rate = 1000.0f;
    desc.life = 300;
    desc.lifeRange = 50;
    desc.boxX = 1.0f;
    desc.boxZ = 2.0f;
    desc.speed = 1.0f;
    desc.speedRange = 0.5f;
    desc.width = 1.0f;
    desc.widthRange = 2.0f;
    desc.height = 3.0f;
    desc.heightRange = 4.0f;
    desc.spinFactor = 0;
    desc.spin = 0.1f;
    desc.spinRange = 0.2f;
    desc.accelY = -1.0f;
    desc.accelYRange = 0.5f;

    auto spawnAll = [&](std::vector<FxParticle::tagParticle>& out) {
        cc::random::Seed(77);
        FxParticle fx;
        Load(fx, EmitterBlock(desc));
        float accumulator = 200.0f;
        Frame(0);
        Spawn(fx, accumulator, 5, Translation(10.0f, 0.0f, 0.0f));
        ASSERT_EQ(200u, fx.GetLiveCount());
        out.assign(fx.GetParticles(), fx.GetParticles() + fx.GetLiveCount());
    };
    std::vector<FxParticle::tagParticle> first;
    std::vector<FxParticle::tagParticle> second;
    spawnAll(first);
    spawnAll(second);

    std::set<int> spinFactors;
    for (size_t i = 0; i < first.size(); ++i) {
        const FxParticle::tagParticle& p = first[i];
        SCOPED_TRACE(i);
        EXPECT_GE(p.m_vStartPosition.x, 9.0f);
        EXPECT_LT(p.m_vStartPosition.x, 11.0f);
        EXPECT_EQ(0.0f, p.m_vStartPosition.y);
        EXPECT_GE(p.m_vStartPosition.z, -2.0f);
        EXPECT_LT(p.m_vStartPosition.z, 2.0f);
        EXPECT_GE(p.m_nLife, 300u);
        EXPECT_LT(p.m_nLife, 350u);
        // Box shape without a normal: straight up, speed 1 to 1.5.
        EXPECT_EQ(0.0f, p.m_vStartVelocity.x);
        EXPECT_GE(p.m_vStartVelocity.y, 1.0f);
        EXPECT_LT(p.m_vStartVelocity.y, 1.5f);
        EXPECT_GE(p.m_vAcceleration.y, -1.0f);
        EXPECT_LT(p.m_vAcceleration.y, -0.5f);
        // Width and height share one random number.
        EXPECT_NEAR((p.m_fWidth - 1.0f) / 2.0f, (p.m_fHeight - 3.0f) / 4.0f, 1e-5f);
        EXPECT_GE(p.m_fSpin, 0.1f);
        EXPECT_LT(p.m_fSpin, 0.3f);
        spinFactors.insert(p.m_nSpinFactor);
        EXPECT_EQ(5u, p.m_nOwnerKey);
        // The same seed gives the same particles.
        ExpectVec(p.m_vStartPosition, second[i].m_vStartPosition, 0.0f);
        EXPECT_EQ(p.m_nLife, second[i].m_nLife);
        EXPECT_EQ(p.m_fWidth, second[i].m_fWidth);
        EXPECT_EQ(p.m_nSpinFactor, second[i].m_nSpinFactor);
    }
    EXPECT_EQ((std::set<int>{-1, 1}), spinFactors);
}

TEST_F(ModelFrame, SpawnDirectionFollowsShapeAndMatrices)
{
    struct Case {
        const char* what;
        uint32_t shape;
        float coneAngle;
        kmMat4 direction;
        bool withNormal;
        kmVec3 velocity;  // speed 2
        kmVec3 acceleration;  // push 3
    };
    kmMat4 toX = Identity();  // (0, 1, 0) → (1, 0, 0)
    toX.mat[0] = 0.0f;
    toX.mat[1] = -1.0f;
    toX.mat[4] = 1.0f;
    toX.mat[5] = 0.0f;
    const Case cases[] = {
        {"cone along y", 1, 0.0f, Identity(), false, {0, 2, 0}, {0, 3, 0}},
        {"cone turned to x", 1, 0.0f, toX, false, {2, 0, 0}, {3, 0, 0}},
        {"cone at 90 degrees stays level", 1, 90.0f, Identity(), false, {NAN, 0, NAN}, {NAN, 0, NAN}},
        {"box carried by the direction", 0, 0.0f, toX, false, {2, 0, 0}, {3, 0, 0}},
        {"box along the normal", 0, 0.0f, toX, true, {0, 0, -2}, {0, 0, -3}},
    };
    const kmVec3 normal(0.0f, 0.0f, -1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modelgen::ParticleFx desc = QuietEmitter();
        desc.shape = c.shape;
        desc.coneAngle = c.coneAngle;
        desc.coneAngleRange = 0.0f;
        desc.speed = 2.0f;
        desc.push = 3.0f;
        FxParticle fx;
        Load(fx, EmitterBlock(desc));
        float accumulator = 1.0f;
        Frame(0);
        Spawn(fx, accumulator, 1, Translation(1, 2, 3), c.direction, 0, nullptr, c.withNormal ? &normal : nullptr);
        ASSERT_EQ(1u, fx.GetLiveCount());
        const FxParticle::tagParticle& p = fx.GetParticles()[0];
        ExpectVec(kmVec3(1, 2, 3), p.m_vStartPosition);
        if (std::isnan(c.velocity.x)) {
            // Any heading in the x-z plane at full speed.
            EXPECT_NEAR(0.0f, p.m_vStartVelocity.y, 1e-5f);
            EXPECT_NEAR(2.0f, std::hypot(p.m_vStartVelocity.x, p.m_vStartVelocity.z), 1e-5f);
            EXPECT_NEAR(3.0f, std::hypot(p.m_vAcceleration.x, p.m_vAcceleration.z), 1e-5f);
        } else {
            ExpectVec(c.velocity, p.m_vStartVelocity);
            ExpectVec(c.acceleration, p.m_vAcceleration);
        }
    }
}

// ---------------------------------------------------------------- emitter: update

TEST_F(ModelFrame, ParticlesMoveAndDieAtTheirLife)
{
    struct Case {
        int32_t motionDelay;
        float y200;  // height at an age of 200 ms
    };
    // Start (1, 2, 3), velocity 2 up, acceleration 10 down:
    // y = 2 + 2t − 5t² with t = (age + delay) s.
    const Case cases[] = {{0, 2.2f}, {100, 2.15f}, {-200, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motionDelay);
        modelgen::ParticleFx desc = QuietEmitter();
        desc.life = 300;
        desc.speed = 2.0f;
        desc.accelY = -10.0f;
        desc.motionDelay = c.motionDelay;
        FxParticle fx;
        Load(fx, EmitterBlock(desc));
        BeginPass(0);
        SpawnOne(fx, 1, Translation(1, 2, 3));

        Frame(200);
        BeginPass(0);
        ASSERT_NE(nullptr, Draw(fx));
        const FxParticle::tagParticle& p = fx.GetParticles()[0];
        ExpectVec(kmVec3(1.0f, c.y200, 3.0f), p.m_vPosition);
        const float t = (200 + c.motionDelay) * 0.001f;
        EXPECT_NEAR(2.0f - 10.0f * t, p.m_vVelocity.y, 1e-5f);

        Frame(99);  // age 299: still alive
        BeginPass(0);
        EXPECT_NE(nullptr, Draw(fx));
        EXPECT_EQ(1u, fx.GetLiveCount());
        Frame(1);  // age 300: gone
        BeginPass(0);
        EXPECT_EQ(nullptr, Draw(fx));
        EXPECT_EQ(0u, fx.GetLiveCount());
        EXPECT_EQ(nullptr, m_material.m_pTriangleHead);
    }
}

TEST_F(ModelFrame, PassesDrawOnlyTheirOwnParticlesButAllAge)
{
    modelgen::ParticleFx desc = QuietEmitter();
    desc.life = 250;
    FxParticle fx;
    Load(fx, EmitterBlock(desc));

    BeginPass(0);
    SpawnOne(fx, 0xA, Translation(1, 0, 0));
    Frame(100);
    BeginPass(1);
    SpawnOne(fx, 0xB, Translation(2, 0, 0));
    Frame(100);
    BeginPass(0);
    SpawnOne(fx, 0xC, Translation(3, 0, 0));
    ASSERT_EQ(3u, fx.GetLiveCount());

    // 250 ms after the first: it dies and the last record takes its slot,
    // keeping its own key and pass; only that one is drawn in pass 0.
    Frame(50);
    BeginPass(0);
    const tagTriangleGroup* group = Draw(fx);
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(4u, group->m_nVertexCount);
    EXPECT_EQ(6u, group->m_nIndexCount);
    ASSERT_EQ(2u, fx.GetLiveCount());
    EXPECT_EQ(0xCu, fx.GetParticles()[0].m_nOwnerKey);
    EXPECT_EQ(0u, fx.GetParticles()[0].m_nWorldSpaceID);
    EXPECT_EQ(0xBu, fx.GetParticles()[1].m_nOwnerKey);
    EXPECT_EQ(1u, fx.GetParticles()[1].m_nWorldSpaceID);
    // The quad of the third particle, centred on x = 3.
    EXPECT_NEAR(3.125f, group->m_pPositions[0].x, 1e-5f);

    // Pass 1 draws its own particle.
    BeginPass(1);
    group = Draw(fx);
    ASSERT_NE(nullptr, group);
    EXPECT_NEAR(2.125f, group->m_pPositions[0].x, 1e-5f);

    // The pass-1 particle dies on time during a pass-0 update.
    Frame(100);
    BeginPass(0);
    EXPECT_NE(nullptr, Draw(fx));
    ASSERT_EQ(1u, fx.GetLiveCount());
    EXPECT_EQ(0xCu, fx.GetParticles()[0].m_nOwnerKey);
    BeginPass(1);
    EXPECT_EQ(nullptr, Draw(fx));
}

TEST_F(ModelFrame, ColourOverLifeTradesRedAndBlue)
{
    modelgen::ParticleFx desc = QuietEmitter();
    desc.life = 400;
    desc.middle = 0.25f;
    desc.colors[0] = 0xFFFF0000u;  // opaque red
    desc.colors[1] = 0x8000FF00u;  // half-transparent green
    desc.colors[2] = 0x000000FFu;  // transparent blue
    FxParticle fx;
    Load(fx, EmitterBlock(desc));

    struct Case {
        uint32_t age;
        uint32_t abgr;
    };
    const Case cases[] = {
        {0, 0xFF0000FFu},    // birth: red lands in the low byte
        {50, 0xBF007F7Fu},   // halfway to the middle: alpha 191, red 127, green 127
        {100, 0x8000FF00u},  // a quarter of the life is exactly the middle colour
        {250, 0x407F7F00u},  // halfway from middle to death: alpha 64, green 127, blue 127
        {400, 0x00FF0000u},  // death
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.abgr, fx.InterpolationColor(c.age, 400, desc.colors[0], desc.colors[1], desc.colors[2]))
            << c.age;
    }

    // The vertex stream gets the colour premultiplied by its alpha:
    // at 50 ms red and green become 127 × 191 / 255 = 95.
    BeginPass(0);
    SpawnOne(fx);
    Frame(50);
    BeginPass(0);
    const tagTriangleGroup* group = Draw(fx);
    ASSERT_NE(nullptr, group);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(0xBF005F5Fu, group->m_pColors[v]) << v;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(group->m_pColors);
    EXPECT_EQ(0x5F, bytes[0]);  // red first in memory
    EXPECT_EQ(0xBF, bytes[3]);  // alpha last
}

TEST_F(ModelFrame, SpriteSheetStepsThroughItsCells)
{
    modelgen::ParticleFx desc = QuietEmitter();
    desc.sheetColumns = 2;
    desc.sheetRows = 2;
    desc.sheetCycle = 400;
    FxParticle fx;
    Load(fx, EmitterBlock(desc));
    BeginPass(0);
    SpawnOne(fx);

    struct Case {
        uint32_t advance;  // ms since the previous update
        uint32_t cell;
    };
    const Case cases[] = {
        {0, 0}, {99, 0}, {1, 1}, {99, 1}, {1, 2}, {99, 2}, {1, 3}, {99, 3},
        {11, 4},  // 410 ms: the cycle restarts, this update still shows cell 4
        {10, 0},  // 10 ms into the new cycle
        {100, 1},
    };
    for (const Case& c : cases) {
        Frame(c.advance);
        BeginPass(0);
        const tagTriangleGroup* group = Draw(fx);
        ASSERT_NE(nullptr, group);
        SCOPED_TRACE(testing::Message() << "cell " << c.cell);
        EXPECT_EQ(c.cell, fx.GetParticles()[0].m_nCell);
        const float column = static_cast<float>(c.cell % 2);
        const float row = static_cast<float>(c.cell / 2);
        // Corners (1, 0), (0, 0), (1, 1), (0, 1) of the cell.
        const float cu[4] = {1, 0, 1, 0};
        const float cv[4] = {0, 0, 1, 1};
        for (int v = 0; v < 4; ++v) {
            EXPECT_FLOAT_EQ((column + cu[v]) / 2.0f, group->m_pTexcoords[v].x);
            EXPECT_FLOAT_EQ((row + cv[v]) / 2.0f, group->m_pTexcoords[v].y);
        }
    }
}

TEST_F(ModelFrame, QuadsFaceAsTheirBillboardSays)
{
    // Width 2, height 4 at instance scale 0.5: half extents 0.5 × 1.
    struct Case {
        const char* what;
        uint32_t billboard;
        uint32_t placement;  // 0: vertex emitter
        float spin;          // degrees per ms, factor 1
        bool moveOffset;     // UpdateOffset after spawning
        kmVec3 corners[4];
    };
    const Case cases[] = {
        {"birth orientation", 0, 1, 0.0f, false, {{5.5f, 1, 0}, {4.5f, 1, 0}, {5.5f, -1, 0}, {4.5f, -1, 0}}},
        // 90 degrees after 100 ms: (x, y) → (−y, x).
        {"spun a quarter turn", 0, 1, 0.9f, false, {{4, 0.5f, 0}, {4, -0.5f, 0}, {6, 0.5f, 0}, {6, -0.5f, 0}}},
        // Facing the camera: the quarter turn about y maps (x, y, z) to (z, y, −x).
        {"full billboard", 2, 1, 0.0f, false, {{5, 1, -0.5f}, {5, 1, 0.5f}, {5, -1, -0.5f}, {5, -1, 0.5f}}},
        // About the vertical axis: the Y billboard here is the identity.
        {"vertical billboard", 1, 1, 0.0f, false, {{5.5f, 1, 0}, {4.5f, 1, 0}, {5.5f, -1, 0}, {4.5f, -1, 0}}},
        // Vertex emitters add their follow offset (spawned with (0, 0, 7)).
        {"vertex emitter", 0, 0, 0.0f, false, {{5.5f, 1, 7}, {4.5f, 1, 7}, {5.5f, -1, 7}, {4.5f, -1, 7}}},
        {"vertex emitter moved", 0, 0, 0.0f, true, {{6.5f, 2, 1}, {5.5f, 2, 1}, {6.5f, 0, 1}, {5.5f, 0, 1}}},
        // Joint emitters ignore offsets.
        {"joint emitter", 0, 1, 0.0f, true, {{5.5f, 1, 0}, {4.5f, 1, 0}, {5.5f, -1, 0}, {4.5f, -1, 0}}},
    };
    const kmVec3 spawnOffset(0.0f, 0.0f, 7.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modelgen::ParticleFx desc = QuietEmitter();
        desc.width = 2.0f;
        desc.height = 4.0f;
        desc.spin = c.spin;
        desc.placement = c.placement;
        FxParticle fx;
        Load(fx, EmitterBlock(desc));
        BeginPass(0);
        SpawnOne(fx, 42, Translation(5, 0, 0), c.billboard, &spawnOffset, 0.5f);
        if (c.moveOffset) {
            fx.UpdateOffset(41, kmVec3(9, 9, 9));  // another key: untouched
            fx.UpdateOffset(42, kmVec3(1, 1, 1));
        }
        Frame(100);
        BeginPass(0);
        const tagTriangleGroup* group = Draw(fx, QuarterTurnY(), Identity());
        ASSERT_NE(nullptr, group);
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE(v);
            ExpectVec(c.corners[v], group->m_pPositions[v]);
        }
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(indices[i], group->m_pIndices[i]);
    }
}

TEST_F(ModelFrame, ManyParticlesShareOneGroup)
{
    modelgen::ParticleFx desc = QuietEmitter();
    desc.rate = 1000.0f;  // capacity 1024
    FxParticle fx;
    Load(fx, EmitterBlock(desc));
    float accumulator = 3.0f;
    Frame(0);
    BeginPass(0);
    Spawn(fx, accumulator);
    ASSERT_EQ(3u, fx.GetLiveCount());
    Frame(10);
    BeginPass(0);
    const tagTriangleGroup* group = Draw(fx);
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(12u, group->m_nVertexCount);
    EXPECT_EQ(18u, group->m_nIndexCount);
    const uint16_t last[6] = {8, 9, 10, 10, 9, 11};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(last[i], group->m_pIndices[12 + i]);
    EXPECT_EQ(1u, Manager::GetInstance()->GetUsedGroupCount());
}

TEST_F(ModelFrame, DamagedEmitterBlockFailsCleanly)
{
    const Bytes whole = EmitterBlock(QuietEmitter());
    for (size_t n = 0; n < whole.size(); ++n) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        ModelReader cursor(cut.data(), cut.size());
        FxParticle fx;
        EXPECT_EQ(0, fx.CreateFromBIN(cursor)) << n;
        EXPECT_TRUE(cursor.Failed());
        EXPECT_EQ(0u, fx.GetCapacity());
        // A refused emitter spawns and draws nothing.
        float accumulator = 5.0f;
        Spawn(fx, accumulator);
        EXPECT_EQ(0u, fx.GetLiveCount());
        EXPECT_EQ(0, fx.Update(Identity(), Identity(), &m_material, nullptr));
    }
}

// ---------------------------------------------------------------- ribbons

// A joint named "blade" with one animation whose keys move it along x.
class RibbonFrame : public ModelFrame {
protected:
    struct Key {
        int16_t time;
        float x;
    };

    void MakeJoint(const std::vector<Key>& keys) {
        modelgen::ByteWriter w;
        w.ShortString("blade");
        w.S16(0);
        const kmMat4 bind = Identity();
        for (float f : bind.mat) w.F32(f);
        w.S16(1);
        w.ShortString("swing");
        ModelReader cursor(w.bytes().data(), w.Size());
        ASSERT_EQ(1, m_joint.CreateFromBIN(cursor));

        vx::model::tagJointKey* array = new vx::model::tagJointKey[keys.size()];
        for (size_t i = 0; i < keys.size(); ++i) {
            vx::model::tagJointKey& k = array[i];
            k.time = keys[i].time;
            k.pos[0] = modelgen::FloatToHalf(keys[i].x);
            k.pos[1] = k.pos[2] = modelgen::FloatToHalf(0.0f);
            k.rot[0] = k.rot[1] = k.rot[2] = modelgen::FloatToHalf(0.0f);
            k.rot[3] = modelgen::FloatToHalf(1.0f);
            k.scale[0] = k.scale[1] = k.scale[2] = modelgen::FloatToHalf(1.0f);
        }
        ASSERT_TRUE(m_joint.SetAnimationKeys(0, array, static_cast<int16_t>(keys.size())));
    }

    void Load(FxRibbon& ribbon, const modelgen::RibbonFx& desc) {
        const Bytes block = RibbonBlock(desc);
        ModelReader cursor(block.data(), block.size());
        ASSERT_EQ(1, ribbon.CreateFromBIN(cursor));
        ASSERT_EQ(0u, cursor.Remaining());
    }

    // The strip for an animation time; null when none was built.
    const tagTriangleGroup* Strip(FxRibbon& ribbon, uint32_t time, const kmMat4& world = Identity(),
                                  uint32_t anim = 0) {
        BeginPass(0);
        tagAnimInfo info;
        info.m_matWorld = world;
        info.m_nCurAnim = anim;
        info.m_nCurTime = time;
        ribbon.Calculate(info, &m_joint, &m_material);
        EXPECT_EQ(m_material.m_pTriangleHead, m_material.m_pTriangleTail);
        return m_material.m_pTriangleHead;
    }

    AnimJoint m_joint;
};

modelgen::RibbonFx PlainRibbon() {
    modelgen::RibbonFx desc;
    desc.name = "trail";
    desc.firstOffset = 0.0f;
    desc.secondOffset = 1.0f;
    desc.colors[0] = 0xFFFF0000u;  // opaque red at the newest end
    desc.colors[1] = 0x8000FF00u;
    desc.colors[2] = 0x000000FFu;  // transparent blue at the oldest
    return desc;
}

TEST_F(RibbonFrame, StripGrowsWithTheAnimationTime)
{
    MakeJoint({{0, 0.0f}, {10000, 100.0f}});
    FxRibbon ribbon;
    Load(ribbon, PlainRibbon());
    struct Case {
        uint32_t time;
        uint32_t segments;  // 0: no strip
    };
    const Case cases[] = {
        {0, 0}, {5, 0}, {9, 0}, {10, 1}, {25, 2}, {500, 50}, {989, 98}, {990, 99}, {5000, 99},
        {0x7FFFFFFFu, 99}, {0x80000000u, 0}, {0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const tagTriangleGroup* group = Strip(ribbon, c.time);
        if (c.segments == 0) {
            EXPECT_EQ(nullptr, group);
            continue;
        }
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(6 * c.segments, group->m_nVertexCount);
        EXPECT_EQ(6 * c.segments, group->m_nIndexCount);
        for (uint32_t i = 0; i < 6 * c.segments; ++i) ASSERT_EQ(i, group->m_pIndices[i]);
    }
}

TEST_F(RibbonFrame, SamplesReplayTheJointBackwardsIntoWorldSpace)
{
    // The joint runs 10 units along x in the first second. At 25 ms the
    // samples are at 0 (clamped from −5), 5 and 15 ms: x = 0, 0.05, 0.15.
    MakeJoint({{0, 0.0f}, {1000, 10.0f}});
    FxRibbon ribbon;
    Load(ribbon, PlainRibbon());
    // World: a quarter turn about y, then 5 along z; a joint point (x, y, 0)
    // lands on (0, y, 5 − x) only when the pose is applied first.
    kmMat4 world = QuarterTurnY();
    world.mat[14] = 5.0f;
    const tagTriangleGroup* group = Strip(ribbon, 25, world);
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(12u, group->m_nVertexCount);

    const float z[3] = {5.0f, 4.95f, 4.85f};
    const float u[3] = {1.0f, 2.0f / 3.0f, 0.0f};  // lengths 0, 0.05, 0.15 of 0.15
    struct Vertex {
        int sample;
        int edge;  // 0 first (v 1), 1 second (v 0)
    };
    const Vertex order[6] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int k = 0; k < 2; ++k) {
        for (int j = 0; j < 6; ++j) {
            SCOPED_TRACE(testing::Message() << "segment " << k << " vertex " << j);
            const int s = k + order[j].sample;
            const int v = 6 * k + j;
            ExpectVec(kmVec3(0.0f, order[j].edge == 0 ? 0.0f : 1.0f, z[s]), group->m_pPositions[v]);
            EXPECT_NEAR(u[s], group->m_pTexcoords[v].x, 1e-4f);
            EXPECT_EQ(order[j].edge == 0 ? 1.0f : 0.0f, group->m_pTexcoords[v].y);
        }
    }
    // The joint is left at the newest sample, T − 10 ms.
    EXPECT_NEAR(0.15f, m_joint.GetPoseMatrix().mat[12], 1e-4f);
}

TEST_F(RibbonFrame, FullTrailCoversTheLastSecondAndFadesAlongIt)
{
    // x = t / 100 (halves hold 100 exactly): 100 samples from 4000 to 4990 ms.
    MakeJoint({{0, 0.0f}, {10000, 100.0f}});
    FxRibbon ribbon;
    Load(ribbon, PlainRibbon());
    const tagTriangleGroup* group = Strip(ribbon, 5000);
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(6u * 99u, group->m_nVertexCount);
    EXPECT_NEAR(40.0f, group->m_pPositions[0].x, 1e-3f);             // oldest first point
    EXPECT_NEAR(49.9f, group->m_pPositions[6 * 98 + 5].x, 1e-3f);    // newest second point
    EXPECT_NEAR(1.0f, group->m_pPositions[6 * 98 + 5].y, 1e-5f);
    EXPECT_NEAR(49.9f, m_joint.GetPoseMatrix().mat[12], 1e-3f);
    // Evenly spaced samples: segment k runs from u 1 − k/99 to 1 − (k+1)/99.
    for (int k : {0, 1, 49, 98}) {
        EXPECT_NEAR(1.0f - k / 99.0f, group->m_pTexcoords[6 * k].x, 1e-4f) << k;
        EXPECT_NEAR(1.0f - (k + 1) / 99.0f, group->m_pTexcoords[6 * k + 2].x, 1e-4f) << k;
    }
    // Segment colours by the age of their older sample over the 1000 ms span,
    // red and blue traded for the vertex stream.
    struct Case {
        int segment;
        uint32_t abgr;
    };
    const Case cases[] = {
        {0, 0x00FF0000u},   // age 1000: the third colour
        {50, 0x8000FF00u},  // age 500: the second colour
        {98, 0xF9000AF4u},  // age 20: 4% of the way from the first to the second
    };
    for (const Case& c : cases) {
        for (int j = 0; j < 6; ++j) EXPECT_EQ(c.abgr, group->m_pColors[6 * c.segment + j]) << c.segment;
    }
}

TEST_F(RibbonFrame, StillOrUnsampledJointGivesTheDegenerateMapping)
{
    MakeJoint({{0, 0.0f}, {1000, 10.0f}});
    kmMat4 pose;
    ASSERT_EQ(1, m_joint.Calculate(0, 500, pose));  // the joint rests at x = 5
    FxRibbon ribbon;
    Load(ribbon, PlainRibbon());

    struct Case {
        const char* what;
        uint32_t anim;
        uint32_t time;
        float x;
    };
    const Case cases[] = {
        {"animation without keys keeps the last pose", 3, 300, 5.0f},
        {"time past the last key holds it", 0, 3000, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tagTriangleGroup* group = Strip(ribbon, c.time, Identity(), c.anim);
        ASSERT_NE(nullptr, group);
        const uint32_t segments = group->m_nVertexCount / 6;
        ASSERT_GT(segments, 1u);
        for (uint32_t v = 0; v < group->m_nVertexCount; ++v) EXPECT_NEAR(c.x, group->m_pPositions[v].x, 1e-3f);
        for (uint32_t k = 0; k < segments; ++k) {
            const float ua = k == 0 ? 1.0f : 0.0f;
            EXPECT_EQ(ua, group->m_pTexcoords[6 * k + 0].x) << k;
            EXPECT_EQ(ua, group->m_pTexcoords[6 * k + 1].x) << k;
            EXPECT_EQ(0.0f, group->m_pTexcoords[6 * k + 2].x) << k;
            EXPECT_EQ(0.0f, group->m_pTexcoords[6 * k + 5].x) << k;
        }
    }
}

TEST_F(RibbonFrame, ColourRuleRunsThroughTheThreeColours)
{
    FxRibbon ribbon;
    Load(ribbon, PlainRibbon());
    const uint32_t c1 = 0xFFFF0000u;
    const uint32_t c2 = 0x8000FF00u;
    const uint32_t c3 = 0x000000FFu;
    struct Case {
        float a, b;
        uint32_t abgr;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0xFF0000FFu},   // first colour
        {2.5f, 10.0f, 0xBF007F7Fu},   // halfway to the second: alpha 191, red 127, green 127
        {5.0f, 10.0f, 0x8000FF00u},   // second colour
        {10.0f, 10.0f, 0x00FF0000u},  // third colour
        {20.0f, 10.0f, 0x00FF0000u},  // beyond the end: channels held at 0 and 255
        {7.0f, 0.0f, 0x00FF0000u},    // no span counts as the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.abgr, ribbon.InterpolationColor(c.a, c.b, c1, c2, c3)) << c.a << " / " << c.b;
    }
}

TEST_F(RibbonFrame, NothingWithoutJointMaterialOrGroup)
{
    MakeJoint({{0, 0.0f}, {1000, 10.0f}});
    FxRibbon ribbon;
    Load(ribbon, PlainRibbon());
    tagAnimInfo info;
    info.m_nCurTime = 500;
    BeginPass(0);
    ribbon.Calculate(info, nullptr, &m_material);
    EXPECT_EQ(nullptr, m_material.m_pTriangleHead);
    ribbon.Calculate(info, &m_joint, nullptr);
    EXPECT_EQ(0u, Manager::GetInstance()->GetUsedGroupCount());

    // Spend the frame's vertex streams: the strip is skipped.
    for (uint32_t size : {60000u, 1000u, 1u}) {
        while (Manager::GetInstance()->GetTriangleGroup(6, size)) {
        }
    }
    ribbon.Calculate(info, &m_joint, &m_material);
    EXPECT_EQ(nullptr, m_material.m_pTriangleHead);
}

TEST(FxRibbonBlock, ReadsItsValuesAndRefusesEveryTruncation)
{
    modelgen::RibbonFx desc = PlainRibbon();
    desc.material = 3;
    desc.joint = 7;
    desc.spare = 9;
    desc.firstOffset = -0.5f;
    desc.secondOffset = 1.25f;
    const Bytes whole = RibbonBlock(desc);
    {
        ModelReader cursor(whole.data(), whole.size());
        FxRibbon ribbon;
        ASSERT_EQ(1, ribbon.CreateFromBIN(cursor));
        EXPECT_EQ("trail", ribbon.m_strName);
        EXPECT_EQ(3u, ribbon.m_nMaterial);
        EXPECT_EQ(7u, ribbon.m_nJoint);
        EXPECT_EQ(9u, ribbon.m_nSpare);
        EXPECT_EQ(-0.5f, ribbon.m_fFirstOffset);
        EXPECT_EQ(1.25f, ribbon.m_fSecondOffset);
        EXPECT_EQ(0x8000FF00u, ribbon.m_nColors[1]);
        EXPECT_EQ(0u, cursor.Remaining());
    }
    for (size_t n = 0; n < whole.size(); ++n) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        ModelReader cursor(cut.data(), cut.size());
        FxRibbon ribbon;
        EXPECT_EQ(0, ribbon.CreateFromBIN(cursor)) << n;
        EXPECT_TRUE(cursor.Failed()) << n;
    }
}

}  // namespace
