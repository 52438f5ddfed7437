/*
 * Rebuilds a ribbon trail every frame by sampling a joint's animation at past times and turning
 * the samples into triangles. CreateFromBIN loads the offsets and colours that Calculate later
 * uses. Calculate makes several passes over one array on the stack: edge points and times first,
 * then running lengths, then colours, then vertices, and the later passes depend on what the
 * earlier ones stored. The finished group is handed over by AppendTriangleGroup.
 */
#include "vxModel/vxRibbon.h"

#include <cmath>

#include "km/mat4.h"
#include "vxConsole.h"
#include "vxModel/vxJoint.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelInstance.h"
#include "vxModel/vxModelManager.h"
#include "vxModel/vxModelReader.h"

namespace vx {
namespace model {

namespace {

uint32_t ClampChannel(float v) {
    // The negated test also catches NaN, which fails every comparison, so the cast below only gets
    // values from 0 to 255.
    if (!(v > 0.0f)) return 0;
    if (v > 255.0f) return 255;
    return static_cast<uint32_t>(v);
}

float Distance(const kmVec3& a, const kmVec3& b) {
    const kmVec3 d = b - a;
    return kmVec3Length(&d);
}

}  // namespace

FxRibbon::FxRibbon()
    : m_nMaterial(0), m_nJoint(0), m_nSpare(0), m_fFirstOffset(0.0f), m_fSecondOffset(0.0f), m_nColors{0, 0, 0} {}

int FxRibbon::CreateFromBIN(ModelReader& cursor) {
    m_strName = cursor.ReadLongString();
    m_nMaterial = cursor.ReadU32();
    m_nJoint = cursor.ReadU32();
    m_nSpare = cursor.ReadU32();
    m_fFirstOffset = cursor.ReadFloat();
    m_fSecondOffset = cursor.ReadFloat();
    for (uint32_t& c : m_nColors) c = cursor.ReadU32();
    // One check covers all the reads above. The members have already been overwritten by then, so
    // a ribbon that returned 0 holds no usable values.
    if (cursor.Failed()) {
        vx::console::OutputEx(12, "FxRibbon block damaged: %s at %zu\n", cursor.FailReason(), cursor.FailOffset());
        return 0;
    }
    return 1;
}

uint32_t FxRibbon::InterpolationColor(float a, float b, uint32_t firstColor, uint32_t secondColor,
                                      uint32_t thirdColor) const {
    const float f = b > 0.0f ? a / b : 1.0f;
    uint32_t from;
    uint32_t to;
    float g;
    // For a = 250 and b = 1000, f is 0.25 and g is 0.5, halfway from the first colour to the
    // second. At exactly 0.5 the other branch starts with g = 0, which gives the second colour, so
    // the halves meet without a jump.
    if (f < 0.5f) {
        from = firstColor;
        to = secondColor;
        g = 2.0f * f;
    } else {
        from = secondColor;
        to = thirdColor;
        g = 2.0f * (f - 0.5f);
    }
    // Blends one byte of the two colours, chosen by its shift. When both ends are 0xFF112233 the
    // packed result is 0xFF332211.
    auto channel = [&](int shift) {
        const float c1 = static_cast<float>((from >> shift) & 0xFFu);
        const float c2 = static_cast<float>((to >> shift) & 0xFFu);
        return ClampChannel(c1 + g * (c2 - c1));
    };
    // Red and blue trade places: vertex colours are stored red first.
    return channel(24) << 24 | channel(0) << 16 | channel(8) << 8 | channel(16);
}

void FxRibbon::Calculate(const tagAnimInfo& animInfo, AnimJoint* joint, tagShadeMaterial* material) {
    const uint32_t T = animInfo.m_nCurTime;
    if (T == 0 || T >= 0x80000000u || joint == nullptr || material == nullptr) return;

    // T = 35 gives 4 samples at 0, 5, 15 and 25 ms, the first one held at 0 because 40 ms back
    // would be negative. T below 10 gives a single sample and so no segment.
    uint32_t n = T / FxRibbonContainer::kSampleStep + 1;
    if (n > static_cast<uint32_t>(FxRibbonContainer::kMaxSamples)) n = FxRibbonContainer::kMaxSamples;
    const uint32_t segments = n - 1;
    if (segments == 0) return;

    // Corners are not shared, so each segment takes six vertices and six indices. The limit of 99
    // segments makes 594, which fits the 16-bit indices written below.
    tagTriangleGroup* group = Manager::GetInstance()->GetTriangleGroup(6 * segments, 6 * segments);
    if (!group) return;

    FxRibbonContainer scratch;
    FxRibbonContainer::tagRibbonSegment* samples = scratch.m_samples;

    // Samples run from the oldest to T − 10; a failed sample keeps the pose
    // of the one before (or the joint's last pose).
    kmMat4 pose = joint->GetPoseMatrix();
    const kmVec3 firstLocal(0.0f, m_fFirstOffset, 0.0f);
    const kmVec3 secondLocal(0.0f, m_fSecondOffset, 0.0f);
    for (uint32_t i = 0; i < n; ++i) {
        const int64_t back = static_cast<int64_t>(FxRibbonContainer::kSampleStep) * (n - i);
        const uint32_t t = static_cast<int64_t>(T) > back ? static_cast<uint32_t>(T - back) : 0u;
        joint->Calculate(animInfo.m_nCurAnim, t, pose);
        kmVec3 inModel;
        kmVec3TransformCoord(&inModel, &firstLocal, &pose);
        // Every sample goes through this frame's world matrix, so the trail shows the sweep of the
        // animation and not the model's own travel.
        kmVec3TransformCoord(&samples[i].m_vFirst, &inModel, &animInfo.m_matWorld);
        kmVec3TransformCoord(&inModel, &secondLocal, &pose);
        kmVec3TransformCoord(&samples[i].m_vSecond, &inModel, &animInfo.m_matWorld);
        samples[i].m_nTime = t;
    }

    // Length along the first points up to each sample; the total is the last.
    float total = 0.0f;
    // Entry i holds the distance from the oldest sample to sample i + 1. Steps of 3 and 5 store 3
    // and 8, and the last sample repeats 8.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        total += Distance(samples[i].m_vFirst, samples[i + 1].m_vFirst);
        samples[i].m_fLength = total;
    }
    samples[n - 1].m_fLength = total;

    // Each segment takes its colour from the age of its older sample over the
    // span of the trail: the first colour at the newest end, the third at the
    // oldest.
    const uint32_t span = T - samples[0].m_nTime;
    for (uint32_t k = 0; k < segments; ++k) {
        samples[k].m_nSpan = span;
        samples[k].m_nColor = InterpolationColor(static_cast<float>(T - samples[k].m_nTime), static_cast<float>(span),
                                                 m_nColors[0], m_nColors[1], m_nColors[2]);
    }

    // Keeps the divisions by total away from zero when the points hardly move. Written as a
    // negation, it also takes this branch for a NaN total.
    const bool degenerate = !(total > 0.00001f);
    for (uint32_t k = 0; k < segments; ++k) {
        const FxRibbonContainer::tagRibbonSegment& a = samples[k];
        const FxRibbonContainer::tagRibbonSegment& b = samples[k + 1];
        float ua;
        float ub;
        if (degenerate) {
            ua = k == 0 ? 1.0f : 0.0f;
            ub = 0.0f;
        } else {
            // u falls from 1 at the oldest edge to 0 at the newest in proportion to length. With
            // steps of 3 and 5, the first segment runs from 1 to 0.625 and the second from 0.625
            // to 0.
            const float lengthA = k == 0 ? 0.0f : samples[k - 1].m_fLength;
            ua = 1.0f - lengthA / total;
            ub = 1.0f - a.m_fLength / total;
        }
        // Two triangles with the same winding cover the quad. The us and vs tables follow this
        // corner order, so the three must change together.
        const kmVec3* points[6] = {&a.m_vFirst, &a.m_vSecond, &b.m_vFirst, &b.m_vFirst, &a.m_vSecond, &b.m_vSecond};
        const float us[6] = {ua, ua, ub, ub, ua, ub};
        const float vs[6] = {1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f};
        const uint32_t base = 6 * k;
        for (uint32_t j = 0; j < 6; ++j) {
            group->m_pPositions[base + j] = *points[j];
            group->m_pColors[base + j] = a.m_nColor;
            group->m_pTexcoords[base + j].x = us[j];
            group->m_pTexcoords[base + j].y = vs[j];
            group->m_pIndices[base + j] = static_cast<uint16_t>(base + j);
        }
    }
    AppendTriangleGroup(material, group);
}

}  // namespace model
}  // namespace vx
