#pragma once
// Model drawing. Calculations and particle emitters only hang triangle groups
// on materials; the passes then walk each model texture by texture and
// material by material, opaque materials (with depth writing) before blended
// ones (without), and empty the lists. Lists of more than three groups are
// merged into draw calls of up to kMaxMeshVertices vertices and indices.
// Everything a frame draws lives in the model manager's preallocated streams;
// nothing here allocates. Main thread only (the thread owning the GL context).

#include <cstdint>

#include "km/vec2.h"
#include "km/vec3.h"

namespace vx {
namespace model {

struct tagShadeMaterial;

// One entry of the model manager's per-frame pool. The four pointers point
// into the manager's frame streams; the group is valid until the next
// Manager::Update.
struct tagTriangleGroup {
    kmVec3* m_pPositions;     // one world position per vertex
    uint32_t* m_pColors;      // one per vertex; bytes red, green, blue, alpha in memory order
    kmVec2* m_pTexcoords;     // one per vertex
    uint16_t* m_pIndices;     // three per triangle, into this group's vertices
    tagTriangleGroup* m_pNext;  // next group on the same material's list
    uint16_t m_nVertexCount;
    uint16_t m_nIndexCount;
};

// Appends a group (its m_pNext is cleared) to the material's list of this frame.
void AppendTriangleGroup(tagShadeMaterial* pMaterial, tagTriangleGroup* pGroup);
// Forgets the material's list (the groups stay in the pool until it is reset).
void ClearTriangleGroups(tagShadeMaterial* pMaterial);

// One indexed draw call of 16-bit indices with the shader of
// vx::graphics::MULTI_STREAM_TYPE nType: 2 textured (3, colour scaled by 2,
// when bDoubleColor), 4 textured with alpha test, 1 position and colour (the
// texture coordinates are not read). Counts one draw in
// vx::graphics::g_uNumberOfDraws. Nothing for an index count of 0, another
// type or a missing shader.
void RenderTriangleListForModel(int nType, unsigned int nIndexCount, const kmVec3* pPositions,
                                const uint32_t* pColors, const kmVec2* pTexcoords, const uint16_t* pIndices,
                                bool bDoubleColor);

}  // namespace model
}  // namespace vx
