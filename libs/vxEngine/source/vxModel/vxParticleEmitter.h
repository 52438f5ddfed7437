#pragma once
// Particle emitter of a model: sprays textured quads from one joint (joint
// emitter) or from every vertex of one mesh (vertex emitter). The emitter
// belongs to the loaded model, which all its instances share, so each
// particle carries the key of the instance (and vertex) that emitted it and
// the world-space id of the pass it was born in.
//
// Constraint: the particle buffer is allocated once when the block is read
// (at most 1,024 records) and never grows; spawning, ageing and writing quads
// allocate nothing. Random draws go through cc::random, time through the game
// clock.

#include <cstdint>
#include <string>
#include <vector>

#include "km/mat4.h"
#include "km/vec3.h"

namespace vx {
namespace model {

class ModelReader;
class Model;
struct tagShadeMaterial;

class FxParticle {
public:
    static const uint32_t kMaxCapacity = 1024;

    // Emitter parameters in block order; the defaults are those of a new
    // record, every one overwritten by the block.
    struct tagParameter {
        uint32_t m_nShape;        // 0 box in the x-z plane, else cone about y
        uint32_t m_nMaterial;     // model material the quads are drawn with
        uint32_t m_nPlacement;    // nonzero joint emitter, 0 vertex emitter
        uint32_t m_nMesh;         // vertex emitters: emitting mesh
        uint32_t m_nJoint;        // joint emitters: emitting joint
        uint32_t m_nWindowStart;  // ms of animation time, exclusive
        uint32_t m_nWindowEnd;
        float m_fSpeed;
        float m_fSpeedRange;      // box shape only
        float m_fPush;
        float m_fPushRange;       // box shape only
        float m_fAccelY;
        float m_fAccelYRange;
        float m_fAccelX;
        float m_fAccelXRange;
        float m_fAccelZ;
        float m_fAccelZRange;
        uint32_t m_nLife;         // ms
        uint32_t m_nLifeRange;    // ms; a random value below it is added
        int32_t m_nMotionDelay;   // ms added to the age for motion
        float m_fWidth;
        float m_fWidthRange;
        float m_fHeight;
        float m_fHeightRange;     // same random number as the width's
        float m_fRate;            // particles per second
        float m_fBoxX;            // box half extents
        float m_fBoxZ;
        float m_fConeAngle;       // degrees from the y axis
        float m_fConeAngleRange;
        int32_t m_nSpinFactor;    // 0: −1 or 1 at random per particle
        float m_fSpin;            // degrees per ms of age
        float m_fSpinRange;
        uint32_t m_nColors[3];    // birth, middle, death; 0xAARRGGBB
        float m_fMiddlePoint;     // fraction of the life at the middle colour
        float m_fSizes[3];        // size factors at birth, half life, death
        uint32_t m_nSheetColumns;
        uint32_t m_nSheetRows;
        uint32_t m_nSheetCycle;   // ms for one pass over all cells
        uint32_t m_nSpare;

        tagParameter();
    };

    // One live particle.
    struct tagParticle {
        kmVec3 m_vFollowOffset;   // vertex emitters: added when drawn
        uint64_t m_nOwnerKey;
        uint32_t m_nWorldSpaceID;
        kmVec3 m_vPosition;
        kmVec3 m_vVelocity;
        uint32_t m_nColor;        // premultiplied; red in the low byte (vertex stream order)
        float m_fSize;
        float m_fAngle;           // degrees
        float m_fScale;
        uint32_t m_nCell;
        uint32_t m_nCycleStart;   // game ms
        kmVec3 m_vStartPosition;
        kmVec3 m_vStartVelocity;
        kmVec3 m_vAcceleration;
        uint32_t m_nBirthTime;    // game ms
        uint32_t m_nLife;         // ms
        float m_fWidth;
        float m_fHeight;
        float m_fSpin;
        int32_t m_nSpinFactor;
        uint32_t m_nBillboardType;  // 1 about y, 2 facing the camera, else birth orientation
        kmMat4 m_matBirthOrientation;

        tagParticle();
        tagParticle& operator=(const tagParticle& other) = default;
    };

    FxParticle();

    // Reads the name and the 172 bytes of parameters, empties the buffer and
    // allocates it for the rate and life (see Capacity). 1, or 0 when the
    // block is damaged (the cursor is failed; no buffer).
    int CreateFromBIN(ModelReader& cursor);

    // Emits the particles due since the last frame. The accumulator is kept by
    // the caller per emitting place; the placement matrix carries emitter
    // positions into drawing space, the direction matrix carries directions
    // (no translation), the orientation matrix's rotation is kept for quads
    // that face no camera. offset (may be null) becomes the follow offset;
    // normal (may be null) replaces the box shape's emission direction.
    // A frame of more than 200 ms emits nothing; a full buffer drops.
    void SpawnParticle(float& accumulator, uint32_t billboardType, const kmMat4& placement, const kmMat4& direction,
                       const kmMat4& orientation, float scale, uint64_t ownerKey, const kmVec3* offset,
                       const kmVec3* normal);
    // Vertex emitters: every live particle of the key follows the offset.
    void UpdateOffset(uint64_t ownerKey, const kmVec3& offset);
    // Removes dead particles (any pass), advances those of the current
    // world-space id and writes their quads into one triangle group hung on
    // the material. 1 when quads were written; 0 with no particle of this
    // pass, no material or no group left (the particles still age).
    int Update(const kmMat4& billboardZ, const kmMat4& billboardY, tagShadeMaterial* material, Model* model);

    // Colour over life from the three key colours (0xAARRGGBB) with the
    // emitter's middle point; the result has red in the low byte and blue in
    // bits 16-23.
    uint32_t InterpolationColor(uint32_t age, uint32_t life, uint32_t birthColor, uint32_t middleColor,
                                uint32_t deathColor) const;

    // Buffer size for a rate and life: four records for every particle that
    // can be alive at once, at least 4 (so that slow emitters still show
    // their particles) and at most kMaxCapacity.
    static uint32_t Capacity(float rate, uint32_t life, uint32_t lifeRange);

    bool IsJointEmitter() const { return m_param.m_nPlacement != 0; }
    uint32_t GetLiveCount() const { return m_nLiveCount; }
    uint32_t GetCapacity() const { return m_nCapacity; }
    const tagParticle* GetParticles() const { return m_vecParticles.data(); }
    void SetModelVersion(int16_t version) { m_nModelVersion = version; }

    std::string m_strName;
    int16_t m_nModelVersion;  // not used
    tagParameter m_param;

private:
    void Advance(tagParticle& p, uint32_t age, uint32_t now) const;

    uint32_t m_nLiveCount;  // the live particles are the first records
    uint32_t m_nCapacity;
    std::vector<tagParticle> m_vecParticles;  // sized once at load
};

}  // namespace model
}  // namespace vx
