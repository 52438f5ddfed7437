/*
 * Simulates a model's particles in a fixed array and turns the visible ones into textured quads.
 * CreateFromBIN sizes the array, SpawnParticle fills records behind the live ones, and Update
 * removes the dead, has Advance recompute the rest from their birth values, and writes the quads
 * into a group on the material for the later draw passes. The live records stay packed at the
 * front, so their order changes whenever one dies. Records of several instances and world-space
 * ids share the array, and Update draws only those of the current id.
 */
#include "vxModel/vxParticleEmitter.h"

#include <cmath>

#include "platform/CCRandom.h"
#include "vxConsole.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxModel/vxModelReader.h"
#include "vxTime.h"

namespace vx {
namespace model {

namespace {

// Used to turn degrees, the unit of the parameters and of m_fAngle, into the radians the
// trigonometric functions take.
const float kPi = 3.14159265358979f;
const uint32_t kMaxFrameForSpawn = 200;  // ms; a longer frame emits nothing
// 43 values of 4 bytes each, the same number that CreateFromBIN reads one by one; adding or
// removing a read there changes this size too.
const uint32_t kParameterBytes = 172;

// Channel value of a colour blend: negative (or not a number) gives 0, above
// 255 gives 255.
uint32_t ClampChannel(float v) {
    // Written as a negated comparison because a comparison with NaN is false, which sends NaN to
    // 0. Both limits must be applied before the conversion: casting a float outside the target's
    // range is undefined in C++.
    if (!(v > 0.0f)) return 0;
    if (v > 255.0f) return 255;
    return static_cast<uint32_t>(v);
}

float Random01() { return cc::random::Float01(); }

}  // namespace

// ---------------------------------------------------------------- records

FxParticle::tagParameter::tagParameter()
    : m_nShape(0),
      m_nMaterial(0),
      m_nPlacement(1),
      m_nMesh(0),
      m_nJoint(0),
      m_nWindowStart(0),
      m_nWindowEnd(100),
      m_fSpeed(0.1f),
      m_fSpeedRange(0.0f),
      m_fPush(0.0f),
      m_fPushRange(0.0f),
      m_fAccelY(0.0f),
      m_fAccelYRange(0.0f),
      m_fAccelX(0.0f),
      m_fAccelXRange(0.0f),
      m_fAccelZ(0.0f),
      m_fAccelZRange(0.0f),
      m_nLife(300),
      m_nLifeRange(0),
      m_nMotionDelay(0),
      m_fWidth(0.25f),
      m_fWidthRange(0.0f),
      m_fHeight(0.25f),
      m_fHeightRange(0.0f),
      m_fRate(5.0f),
      m_fBoxX(0.1f),
      m_fBoxZ(0.1f),
      m_fConeAngle(60.0f),
      m_fConeAngleRange(30.0f),
      m_nSpinFactor(0),
      m_fSpin(0.0f),
      m_fSpinRange(0.0f),
      m_nColors{0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u},
      m_fMiddlePoint(0.5f),
      m_fSizes{1.0f, 1.0f, 1.0f},
      m_nSheetColumns(1),
      m_nSheetRows(1),
      m_nSheetCycle(400),
      m_nSpare(0) {}

FxParticle::tagParticle::tagParticle()
    : m_nOwnerKey(0),
      m_nWorldSpaceID(0),
      m_nColor(0),
      m_fSize(1.0f),
      m_fAngle(0.0f),
      m_fScale(1.0f),
      m_nCell(0),
      m_nCycleStart(0),
      m_nBirthTime(0),
      m_nLife(0),
      m_fWidth(0.0f),
      m_fHeight(0.0f),
      m_fSpin(0.0f),
      m_nSpinFactor(1),
      m_nBillboardType(0) {
    kmMat4Identity(&m_matBirthOrientation);
}

FxParticle::FxParticle() : m_nModelVersion(0), m_nLiveCount(0), m_nCapacity(0) {}

// ---------------------------------------------------------------- reading

uint32_t FxParticle::Capacity(float rate, uint32_t life, uint32_t lifeRange) {
    // Computed in double so that life plus range cannot wrap as 32-bit integers would. A rate of
    // 50 with a life of 1000 and a range of 500 gives n = 75 and room for 300 records.
    const double n = static_cast<double>(rate) * (static_cast<double>(life) + static_cast<double>(lifeRange)) * 0.001;
    // Fewer than one particle alive on average still needs room for the ones
    // that do appear; a negative or unreadable rate gets the same floor.
    if (!(n >= 1.0)) return 4;
    // Tested before the conversion, so a huge rate is never cast to an integer. The limit is 256:
    // from there on, four records each would reach or pass 1024.
    if (n >= kMaxCapacity / 4) return kMaxCapacity;
    return 4u * static_cast<uint32_t>(n);
}

int FxParticle::CreateFromBIN(ModelReader& cursor) {
    // Cleared before anything is read, so a failed load leaves a capacity of 0. SpawnParticle then
    // adds nothing and Update returns at once.
    m_nLiveCount = 0;
    m_nCapacity = 0;
    m_vecParticles.clear();

    m_strName = cursor.ReadLongString();
    // The remaining length is checked once for the whole block, before the first parameter is
    // overwritten; m_strName has already been replaced by then.
    if (!cursor.CheckCount(1, kParameterBytes)) {
        vx::console::OutputEx(12, "FxParticle block damaged: %s at %zu\n", cursor.FailReason(), cursor.FailOffset());
        return 0;
    }
    tagParameter& p = m_param;
    // The values carry no tags, so the order of these reads is the format itself; swapping two
    // lines would shift meanings without any error.
    p.m_nShape = cursor.ReadU32();
    p.m_nMaterial = cursor.ReadU32();
    p.m_nPlacement = cursor.ReadU32();
    p.m_nMesh = cursor.ReadU32();
    p.m_nJoint = cursor.ReadU32();
    p.m_nWindowStart = cursor.ReadU32();
    p.m_nWindowEnd = cursor.ReadU32();
    p.m_fSpeed = cursor.ReadFloat();
    p.m_fSpeedRange = cursor.ReadFloat();
    p.m_fPush = cursor.ReadFloat();
    p.m_fPushRange = cursor.ReadFloat();
    p.m_fAccelY = cursor.ReadFloat();
    p.m_fAccelYRange = cursor.ReadFloat();
    p.m_fAccelX = cursor.ReadFloat();
    p.m_fAccelXRange = cursor.ReadFloat();
    p.m_fAccelZ = cursor.ReadFloat();
    p.m_fAccelZRange = cursor.ReadFloat();
    p.m_nLife = cursor.ReadU32();
    p.m_nLifeRange = cursor.ReadU32();
    p.m_nMotionDelay = cursor.ReadS32();
    p.m_fWidth = cursor.ReadFloat();
    p.m_fWidthRange = cursor.ReadFloat();
    p.m_fHeight = cursor.ReadFloat();
    p.m_fHeightRange = cursor.ReadFloat();
    p.m_fRate = cursor.ReadFloat();
    p.m_fBoxX = cursor.ReadFloat();
    p.m_fBoxZ = cursor.ReadFloat();
    p.m_fConeAngle = cursor.ReadFloat();
    p.m_fConeAngleRange = cursor.ReadFloat();
    p.m_nSpinFactor = cursor.ReadS32();
    p.m_fSpin = cursor.ReadFloat();
    p.m_fSpinRange = cursor.ReadFloat();
    for (uint32_t& c : p.m_nColors) c = cursor.ReadU32();
    p.m_fMiddlePoint = cursor.ReadFloat();
    for (float& s : p.m_fSizes) s = cursor.ReadFloat();
    p.m_nSheetColumns = cursor.ReadU32();
    p.m_nSheetRows = cursor.ReadU32();
    p.m_nSheetCycle = cursor.ReadU32();
    p.m_nSpare = cursor.ReadU32();
    if (cursor.Failed()) return 0;

    // Needs the rate and life just read. The records are created here in one go, and spawning
    // later only overwrites them.
    m_nCapacity = Capacity(p.m_fRate, p.m_nLife, p.m_nLifeRange);
    m_vecParticles.assign(m_nCapacity, tagParticle());
    return 1;
}

// ---------------------------------------------------------------- spawning

void FxParticle::SpawnParticle(float& accumulator, uint32_t billboardType, const kmMat4& placement,
                               const kmMat4& direction, const kmMat4& orientation, float scale, uint64_t ownerKey,
                               const kmVec3* offset, const kmVec3* normal) {
    const uint32_t now = vx::time::GetCurTime();
    const uint32_t elapsed = vx::time::GetTimeElapse();
    // Leaves before the accumulator is touched, so the time of a long frame is dropped, not saved
    // up for a burst, and the fraction from earlier frames is kept.
    if (elapsed > kMaxFrameForSpawn) return;

    const tagParameter& prm = m_param;
    accumulator = static_cast<float>(accumulator + elapsed * 0.001 * prm.m_fRate);
    // Whole particles due, rounded; fractions carry over to the next frame.
    const double due = static_cast<double>(accumulator) + 0.5;
    // At 50 per second and 16 ms a frame adds 0.8: due is 1.3, one particle is emitted and the
    // accumulator goes to -0.2. The next frame reaches 0.6, emits one and leaves -0.4; the third
    // reaches 0.4 and emits none. A negative remainder is therefore normal.
    uint32_t count = 0;
    // A double too large for 32 bits must not be cast, so the count is capped first.
    if (due >= 4294967295.0) {
        count = 0xFFFFFFFFu;
    } else if (due >= 1.0) {
        count = static_cast<uint32_t>(due);
    }
    // The whole count is taken off even if the buffer has room for fewer, so particles that do not
    // fit are lost and not emitted later.
    accumulator -= static_cast<float>(count);
    if (count == 0) return;

    kmMat4 rotation;
    vx::math::MathMatrixDecomposeRot(&rotation, &orientation);
    const uint32_t worldID = static_cast<uint32_t>(Manager::GetInstance()->GetWorldSpaceID());

    for (uint32_t n = 0; n < count && m_nLiveCount < m_nCapacity; ++n) {
        // The slot may still hold a dead particle's data, so every field is assigned below; a new
        // field in tagParticle needs its own assignment here.
        tagParticle& p = m_vecParticles[m_nLiveCount++];
        p.m_vFollowOffset = offset ? *offset : kmVec3(0.0f, 0.0f, 0.0f);
        p.m_nOwnerKey = ownerKey;
        p.m_nWorldSpaceID = worldID;
        p.m_matBirthOrientation = rotation;
        p.m_nBirthTime = now;
        p.m_nCycleStart = now;
        p.m_nCell = 0;
        p.m_fScale = scale;
        p.m_nBillboardType = billboardType;

        p.m_nLife = prm.m_nLife;
        // The test avoids a division by zero. With a life of 300 and a range of 200 the result
        // lies between 300 and 499.
        if (prm.m_nLifeRange) p.m_nLife += cc::random::Next() % prm.m_nLifeRange;

        if (prm.m_nShape) {
            const kmVec3 origin(0.0f, 0.0f, 0.0f);
            // Cone particles all start at the point where the placement puts the origin; the box
            // extents and the normal play no part.
            vx::math::MathVec3Transform(&p.m_vStartPosition, &origin, &placement);
            const float phi = Random01() * 2.0f * kPi;
            const float theta = (prm.m_fConeAngle + Random01() * prm.m_fConeAngleRange) * kPi / 180.0f;
            // A vector of length 1, with theta measured from the y axis and phi turning around it.
            // With an angle of 60 and a range of 30, theta runs from 60 to 90 degrees, and at 90
            // the particle leaves flat in the x-z plane. Speed and push both follow this one
            // direction.
            const kmVec3 local(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            kmVec3 dir;
            vx::math::MathVec3TransformNormal(&dir, &local, &direction);
            p.m_vStartVelocity = dir * prm.m_fSpeed;
            p.m_vAcceleration = dir * prm.m_fPush;
        } else {
            const float rx = Random01();
            const float rz = Random01();
            // Maps a random value of 0 to minus the half extent, 0.5 to the centre and 1 to plus
            // the half extent: for 0.1, from -0.1 to 0.1.
            const kmVec3 local(rx * 2.0f * prm.m_fBoxX - prm.m_fBoxX, 0.0f, rz * 2.0f * prm.m_fBoxZ - prm.m_fBoxZ);
            vx::math::MathVec3Transform(&p.m_vStartPosition, &local, &placement);
            const float speed = prm.m_fSpeed + Random01() * prm.m_fSpeedRange;
            const float push = prm.m_fPush + Random01() * prm.m_fPushRange;
            // The normal is used as given and not passed through the direction matrix, so the
            // caller must supply it in drawing space.
            if (normal) {
                p.m_vStartVelocity = *normal * speed;
                p.m_vAcceleration = *normal * push;
            } else {
                const kmVec3 v(0.0f, speed, 0.0f);
                const kmVec3 a(0.0f, push, 0.0f);
                vx::math::MathVec3TransformNormal(&p.m_vStartVelocity, &v, &direction);
                vx::math::MathVec3TransformNormal(&p.m_vAcceleration, &a, &direction);
            }
        }
        // Added after the direction matrix was applied, so these accelerations stay on the axes of
        // drawing space however the emitter is turned.
        p.m_vAcceleration.y += prm.m_fAccelY + Random01() * prm.m_fAccelYRange;
        p.m_vAcceleration.x += prm.m_fAccelX + Random01() * prm.m_fAccelXRange;
        p.m_vAcceleration.z += prm.m_fAccelZ + Random01() * prm.m_fAccelZRange;

        // One random number for both sides keeps their growth in step: width 1 with range 1 and
        // height 2 with range 2 always gives a 1:2 quad.
        const float r = Random01();
        p.m_fWidth = prm.m_fWidth + r * prm.m_fWidthRange;
        p.m_fHeight = prm.m_fHeight + r * prm.m_fHeightRange;

        p.m_nSpinFactor = prm.m_nSpinFactor ? prm.m_nSpinFactor : ((cc::random::Next() & 1u) ? 1 : -1);
        p.m_fSpin = prm.m_fSpin + Random01() * prm.m_fSpinRange;

        // Motion, colour, size and angle come from the next update.
        p.m_vPosition = p.m_vStartPosition;
        p.m_vVelocity = p.m_vStartVelocity;
        p.m_nColor = 0;
        p.m_fSize = prm.m_fSizes[0];
        p.m_fAngle = 0.0f;
    }
}

void FxParticle::UpdateOffset(uint64_t ownerKey, const kmVec3& offset) {
    // Update adds the follow offset for vertex emitters only, so for a joint emitter the scan
    // would have no effect.
    if (IsJointEmitter()) return;
    for (uint32_t i = 0; i < m_nLiveCount; ++i) {
        if (m_vecParticles[i].m_nOwnerKey == ownerKey) m_vecParticles[i].m_vFollowOffset = offset;
    }
}

// ---------------------------------------------------------------- update

uint32_t FxParticle::InterpolationColor(uint32_t age, uint32_t life, uint32_t birthColor, uint32_t middleColor,
                                        uint32_t deathColor) const {
    // Needs a life above 0. While age is below life, f is below 1, so neither division below meets
    // a zero: f < m implies m > 0, and otherwise m is below 1. With life 1000, age 250 and a
    // middle point of 0.5, g is 0.5, and a channel going from 200 to 100 gives 150.
    const float f = static_cast<float>(age) / static_cast<float>(life);
    const float m = m_param.m_fMiddlePoint;
    uint32_t a;
    uint32_t b;
    float g;
    if (f < m) {
        a = birthColor;
        b = middleColor;
        g = f / m;
    } else {
        a = middleColor;
        b = deathColor;
        g = (f - m) / (1.0f - m);
    }
    auto channel = [&](int shift) {
        const float ca = static_cast<float>((a >> shift) & 0xFFu);
        const float cb = static_cast<float>((b >> shift) & 0xFFu);
        return ClampChannel(ca + g * (cb - ca));
    };
    // Red and blue trade places: vertex colours are stored red first.
    return channel(24) << 24 | channel(0) << 16 | channel(8) << 8 | channel(16);
}

void FxParticle::Advance(tagParticle& p, uint32_t age, uint32_t now) const {
    const tagParameter& prm = m_param;
    // The delay may be negative. The sum is formed unsigned and read back as signed, so age 100
    // with delay -300 gives -200 and t = -0.2, a point on the path before the start position. A
    // delay of 500 starts the particle half a second along its path.
    const float t = static_cast<float>(static_cast<int32_t>(age + static_cast<uint32_t>(prm.m_nMotionDelay))) * 0.001f;
    p.m_vVelocity = p.m_vStartVelocity + p.m_vAcceleration * t;
    // Computed from the birth values and not from the last position, so the path does not depend
    // on the frame rate and frames without an update cause no drift. A start velocity of 2 and an
    // acceleration of -4 give an offset of 1 - 0.5 = 0.5 at t = 0.5.
    p.m_vPosition = p.m_vStartPosition + p.m_vStartVelocity * t + (p.m_vAcceleration * t) * t * 0.5f;

    const float f = static_cast<float>(age) / static_cast<float>(p.m_nLife);
    // Size always turns at half life, whatever m_fMiddlePoint says for the colour. Factors 1, 2, 0
    // give 1.5 at a quarter of the life and 1 at three quarters.
    if (f < 0.5f) {
        p.m_fSize = prm.m_fSizes[0] + (prm.m_fSizes[1] - prm.m_fSizes[0]) * 2.0f * f;
    } else {
        p.m_fSize = prm.m_fSizes[1] + (prm.m_fSizes[2] - prm.m_fSizes[1]) * 2.0f * (f - 0.5f);
    }
    p.m_fAngle = static_cast<float>(age) * p.m_fSpin * static_cast<float>(p.m_nSpinFactor);

    const uint32_t c = InterpolationColor(age, p.m_nLife, prm.m_nColors[0], prm.m_nColors[1], prm.m_nColors[2]);
    // Each colour channel is scaled by alpha while alpha itself is kept: a channel of 200 with
    // alpha 128 becomes 100.
    const uint32_t alpha = c >> 24;
    auto premultiply = [alpha](uint32_t ch) {
        return static_cast<uint32_t>(static_cast<float>(ch) * static_cast<float>(alpha) / 255.0f);
    };
    p.m_nColor = (c & 0xFF000000u) | premultiply((c >> 16) & 0xFFu) << 16 | premultiply((c >> 8) & 0xFFu) << 8 |
                 premultiply(c & 0xFFu);

    // A cycle of 0 means no animation: the cell stays at the 0 set at spawn, and the division
    // below is not reached.
    if (prm.m_nSheetCycle) {
        const uint32_t d = now - p.m_nCycleStart;
        if (d >= prm.m_nSheetCycle) p.m_nCycleStart = now;
        p.m_nCell = (d * prm.m_nSheetColumns * prm.m_nSheetRows) / prm.m_nSheetCycle;
    }
}

int FxParticle::Update(const kmMat4& billboardZ, const kmMat4& billboardY, tagShadeMaterial* material,
                       Model* /*model*/) {
    if (m_nLiveCount == 0) return 0;
    const uint32_t now = vx::time::GetCurTime();
    Manager* manager = Manager::GetInstance();
    const uint32_t worldID = static_cast<uint32_t>(manager->GetWorldSpaceID());

    uint32_t shown = 0;
    uint32_t i = 0;
    while (i < m_nLiveCount) {
        tagParticle& p = m_vecParticles[i];
        // Unsigned subtraction gives the right age even when the millisecond clock has wrapped
        // past zero between birth and now.
        const uint32_t age = now - p.m_nBirthTime;
        // Comes before Advance, which divides by the life: a particle with a life of 0 is removed
        // here and never gets that far.
        if (age >= p.m_nLife) {
            // The last live record takes the slot, which is examined again.
            --m_nLiveCount;
            if (i != m_nLiveCount) p = m_vecParticles[m_nLiveCount];
            continue;
        }
        // Particles of another world-space id were checked for age above but keep their old motion
        // and colour until an update runs under their own id.
        if (p.m_nWorldSpaceID == worldID) {
            Advance(p, age, now);
            ++shown;
        }
        ++i;
    }

    if (shown == 0 || material == nullptr) return 0;
    // The group stores its index count in 16 bits. A full buffer of 1024 particles asks for 6144
    // indices and 4096 vertices.
    if (6u * shown >= 65536u) return 0;
    tagTriangleGroup* group = manager->GetTriangleGroup(6u * shown, 4u * shown);
    if (!group) return 0;
    // The list keeps a pointer, so the group can be hung before it is filled, as long as the loop
    // below completes it before a pass draws it.
    AppendTriangleGroup(material, group);

    // A column or row count of 0 is treated as one, since both are divisors below.
    const uint32_t columns = m_param.m_nSheetColumns ? m_param.m_nSheetColumns : 1u;
    const uint32_t rows = m_param.m_nSheetRows ? m_param.m_nSheetRows : 1u;
    static const kmVec3 kCorners[4] = {
        kmVec3(0.5f, 0.5f, 0.0f), kmVec3(-0.5f, 0.5f, 0.0f), kmVec3(0.5f, -0.5f, 0.0f), kmVec3(-0.5f, -0.5f, 0.0f)};
    static const float kCornerU[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    static const float kCornerV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const bool follow = !IsJointEmitter();

    // Counts written quads apart from n, because skipped particles leave no gap in the streams.
    // The filter matches the one behind shown, and no record is added or removed in between, so
    // the loop fills the group exactly.
    uint32_t quad = 0;
    for (uint32_t n = 0; n < m_nLiveCount; ++n) {
        const tagParticle& p = m_vecParticles[n];
        if (p.m_nWorldSpaceID != worldID) continue;

        kmVec3 centre = p.m_vPosition;
        if (follow) centre += p.m_vFollowOffset;

        kmMat4 scaling;
        kmMat4 spin;
        kmMat4 m;
        vx::math::MathMatrixScaling(&scaling, p.m_fWidth * p.m_fSize * p.m_fScale,
                                    p.m_fHeight * p.m_fSize * p.m_fScale, 1.0f);
        vx::math::MathMatrixRotationZ(&spin, p.m_fAngle * kPi / 180.0f);
        if (p.m_nBillboardType == 1 || p.m_nBillboardType == 2) {
            // A copy, because the billboard matrix is shared by all particles and its translation
            // is replaced by this one's centre.
            kmMat4 facing = p.m_nBillboardType == 2 ? billboardZ : billboardY;
            facing.mat[12] = centre.x;
            facing.mat[13] = centre.y;
            facing.mat[14] = centre.z;
            vx::math::MathMatrixMultiply(&m, &scaling, &spin);
            // The product is written over its own left operand, so MathMatrixMultiply has to
            // accept an output that is also an input.
            vx::math::MathMatrixMultiply(&m, &m, &facing);
        } else {
            kmMat4 turn;
            kmMat4 move;
            // Without a camera-facing type, the quad keeps the emitter's rotation from the moment
            // of birth, even if the emitter has turned since.
            vx::math::MathMatrixMultiply(&turn, &spin, &p.m_matBirthOrientation);
            vx::math::MathMatrixTranslation(&move, centre.x, centre.y, centre.z);
            vx::math::MathMatrixMultiply(&m, &scaling, &turn);
            vx::math::MathMatrixMultiply(&m, &m, &move);
        }

        // Cells run left to right, then down. Cell 5 on a sheet of 4 by 4 is column 1, row 1, so u
        // and v both run from 0.25 to 0.5.
        const uint32_t column = p.m_nCell % columns;
        const uint32_t row = p.m_nCell / columns;
        const uint32_t k = 4u * quad;
        for (int c = 0; c < 4; ++c) {
            vx::math::MathVec3Transform(&group->m_pPositions[k + c], &kCorners[c], &m);
            group->m_pColors[k + c] = p.m_nColor;
            group->m_pTexcoords[k + c].x = (static_cast<float>(column) + kCornerU[c]) / static_cast<float>(columns);
            group->m_pTexcoords[k + c].y = (static_cast<float>(row) + kCornerV[c]) / static_cast<float>(rows);
        }
        uint16_t* idx = group->m_pIndices + 6u * quad;
        // Two triangles share the diagonal between corners 1 and 2 and wind the same way; the
        // second quad uses 4, 5, 6 and 6, 5, 7. The largest index of a full buffer is 4095, so the
        // casts lose nothing.
        idx[0] = static_cast<uint16_t>(k);
        idx[1] = static_cast<uint16_t>(k + 1);
        idx[2] = static_cast<uint16_t>(k + 2);
        idx[3] = static_cast<uint16_t>(k + 2);
        idx[4] = static_cast<uint16_t>(k + 1);
        idx[5] = static_cast<uint16_t>(k + 3);
        ++quad;
    }
    return 1;
}

}  // namespace model
}  // namespace vx
