#pragma once
// Per-instance state of a shared model. A loaded Model is shared by every
// actor, effect, map layer or page that shows the same model id; what differs
// per drawn instance lives in the caller's tagAnimInfo, which the caller fills
// each frame before Model::Calculate (see vxModel.h for the model side).

#include <cstdint>

#include "km/mat4.h"

namespace vx {
namespace model {

// Emitters per model, and so spawn accumulators per instance.
const int kMaxParticleSpawn = 16;

struct tagAnimInfo {
    float m_fReserved;         // owners set it to 1.0; not read
    kmMat4 m_matWorld;         // the instance's world matrix
    kmMat4 m_matView;          // the camera's view matrix
    kmMat4 m_matBillboardY;    // the camera's billboard about the vertical axis
    kmMat4 m_matBillboardZ;    // the camera's full billboard
    uint32_t m_nCurAnim;       // animation file index; the low 16 bits name the file
    uint32_t m_nCurTime;       // ms into the playing animation
    uint32_t m_nLoopCount;     // kept by owners
    uint32_t m_nCurAnimLength; // ms, kept by owners
    uint32_t m_nPreAnim;       // the animation blended from
    uint32_t m_nPreTime;
    uint32_t m_nPreAnimLength;
    uint32_t m_bBlending;      // nonzero: pose blended from m_nPreAnim into m_nCurAnim
    uint32_t m_nBlendElapse;   // ms since the blend started, kept by owners
    uint32_t m_nBlendTime;     // blend duration, ms
    uint32_t m_nBlendStart;    // game clock at the blend's start, kept by owners
    float m_fParticleSpawn[kMaxParticleSpawn];  // per emitter, carried between frames

    // The state actors start with: m_fReserved 1.0, both lengths 1000, all else zero.
    tagAnimInfo();
    tagAnimInfo(const tagAnimInfo& other) = default;
    // Copies every field except m_matView and m_nBlendStart.
    tagAnimInfo& operator=(const tagAnimInfo& other);
};

}  // namespace model
}  // namespace vx
