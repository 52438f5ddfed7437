#pragma once
// Ribbon trail: the sweep that two points on a joint's y axis leave behind.
// Each frame the joint's current animation is replayed backwards in 10 ms
// steps (at most 100 samples, the last second), consecutive samples are
// joined into a strip of quads, and the strip is hung on the ribbon's material
// as one triangle group. The ribbon keeps only its block values; the samples
// live in a fixed scratch on the stack, so a frame allocates nothing.

#include <cstdint>
#include <string>

#include "km/vec3.h"

namespace vx {
namespace model {

class ModelReader;
class AnimJoint;
struct tagAnimInfo;
struct tagShadeMaterial;

class FxRibbonContainer {
public:
    static const int kMaxSamples = 100;
    static const uint32_t kSampleStep = 10;  // ms of animation time

    // One sample of the trail, built and dropped within one calculation.
    struct tagRibbonSegment {
        kmVec3 m_vFirst;    // the first edge's point in world space
        kmVec3 m_vSecond;   // the second edge's point
        float m_fLength;    // along the first points, from the oldest sample to the next one
        uint32_t m_nTime;   // animation time of the sample, ms
        uint32_t m_nSpan;   // animation time from the oldest sample to the frame's time
        uint32_t m_nColor;  // vertex stream order: red in the low byte
    };

    tagRibbonSegment m_samples[kMaxSamples];
};

class FxRibbon {
public:
    FxRibbon();

    // Reads the name and the eight values. 1, or 0 when the block is damaged
    // (the cursor is failed).
    int CreateFromBIN(ModelReader& cursor);

    // Builds this frame's strip for the state's current animation and time and
    // appends its triangle group to the material's list. Nothing for a time of
    // 0 or of 2^31 ms or more, fewer than two samples, no joint or material,
    // or no group left this frame. Leaves the joint posed at the newest
    // sample (time − 10 ms); where the joint cannot be sampled the previous
    // pose is used.
    void Calculate(const tagAnimInfo& animInfo, AnimJoint* joint, tagShadeMaterial* material);

    // Colour at a / b along the three colours (0xAARRGGBB): first to second
    // over the first half, second to third over the second. The result has red
    // in the low byte and blue in bits 16-23. A b of 0 counts as the end.
    uint32_t InterpolationColor(float a, float b, uint32_t firstColor, uint32_t secondColor,
                                uint32_t thirdColor) const;

    std::string m_strName;
    uint32_t m_nMaterial;  // model material of the strip
    uint32_t m_nJoint;     // joint that carries the ribbon
    uint32_t m_nSpare;     // read; no effect
    float m_fFirstOffset;  // (0, offset, 0) in the joint's space: the first edge
    float m_fSecondOffset;
    uint32_t m_nColors[3];  // 0xAARRGGBB
};

}  // namespace model
}  // namespace vx
