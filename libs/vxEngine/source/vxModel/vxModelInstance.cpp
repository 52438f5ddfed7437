// Model instance: group selection, lazy meshes and textures, the per-frame
// calculation (pose, effects, skinning into triangle groups, billboards,
// particles), attach points, reports and the outline, which shares the
// calculation's steps.
//
// The calculation writes world positions, normals and colours into the shared
// scratch buffers of the model manager (kMaxMeshVertices entries, indexed by
// vertex) and the per-corner streams of the triangle groups it takes from the
// manager's pool; it allocates nothing.

#include "vxModel/vxModelInstance.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "shaders/ccGLStateCache.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxAnimation.h"
#include "vxModel/vxJoint.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelEffect.h"
#include "vxModel/vxModelManager.h"
#include "vxModel/vxModelRender.h"
#include "vxModel/vxParticleEmitter.h"
#include "vxModel/vxRibbon.h"
#include "vxTime.h"

namespace vx {
namespace model {

// Elements name their emitter by index, and the same index picks the emitter's slot in
// m_fParticleSpawn. If the two limits differed, a valid emitter could have no slot of its own.
static_assert(kMaxParticleSpawn == kMaxParticleEmitters, "one spawn accumulator per emitter");

// ---- tagAnimInfo ----

tagAnimInfo::tagAnimInfo()
    : m_fReserved(1.0f),
      m_matWorld(),
      m_matView(),
      m_matBillboardY(),
      m_matBillboardZ(),
      m_nCurAnim(0),
      m_nCurTime(0),
      m_nLoopCount(0),
      m_nCurAnimLength(1000),
      m_nPreAnim(0),
      m_nPreTime(0),
      m_nPreAnimLength(1000),
      m_bBlending(0),
      m_nBlendElapse(0),
      m_nBlendTime(0),
      m_nBlendStart(0),
      m_fParticleSpawn()
{
}

tagAnimInfo& tagAnimInfo::operator=(const tagAnimInfo& other)
{
    m_fReserved = other.m_fReserved;
    m_matWorld = other.m_matWorld;
    m_matBillboardY = other.m_matBillboardY;
    m_matBillboardZ = other.m_matBillboardZ;
    m_nCurAnim = other.m_nCurAnim;
    m_nCurTime = other.m_nCurTime;
    m_nLoopCount = other.m_nLoopCount;
    m_nCurAnimLength = other.m_nCurAnimLength;
    m_nPreAnim = other.m_nPreAnim;
    m_nPreTime = other.m_nPreTime;
    m_nPreAnimLength = other.m_nPreAnimLength;
    m_bBlending = other.m_bBlending;
    m_nBlendElapse = other.m_nBlendElapse;
    m_nBlendTime = other.m_nBlendTime;
    for (int i = 0; i < kMaxParticleSpawn; ++i)
        m_fParticleSpawn[i] = other.m_fParticleSpawn[i];
    return *this;
}

namespace {

// Indexed by m_nBlendMode in GetModelMtlInfo, which tests for a mode below 8 first. The order must
// follow the mode values, and the test must change with the number of entries.
const char* const kBlendModeNames[] = {"OPAQUE",         "Transparent",      "ALPHA_BLEND",      "ADDITIVE_COLOR",
                                       "ADDITIVE_ALPHA", "MODULATESRC_DEST", "MODULATEDEST_SRC", "COLORADD"};

// The selected level of a shown group, or null when the group is hidden or
// its subset or level does not exist.
const Model::tagGeoLevel* ShownLevel(const Model& model, size_t group)
{
    const Model::tagGroupShow& show = model.m_groupShow[group];
    if (!show.m_bShow)
        return nullptr;
    const Model::tagGeoGroup& g = model.m_vecGroups[group];
    // ShowGroup stores the subset and level without checking them, and its short form writes the
    // same pair to each entry whatever the group holds. The bounds are therefore tested here at
    // use: subset 2 of a group with two subsets shows nothing.
    if (show.m_nSubSet >= g.m_vecSubSets.size())
        return nullptr;
    const Model::tagGeoSubSet& s = g.m_vecSubSets[show.m_nSubSet];
    if (show.m_nLevel >= s.m_vecLevels.size())
        return nullptr;
    return &s.m_vecLevels[show.m_nLevel];
}

// Calls fn on every element of the selected level of every shown group.
template <class Fn>
void ForEachShownElement(const Model& model, Fn fn)
{
    // A model may list more groups than there are selection entries. Groups from kMaxGeoGroups on
    // are not visited, because ShownLevel would have no entry to read for them.
    const size_t groups = model.m_vecGroups.size() < static_cast<size_t>(kMaxGeoGroups)
                              ? model.m_vecGroups.size()
                              : static_cast<size_t>(kMaxGeoGroups);
    for (size_t g = 0; g < groups; ++g) {
        const Model::tagGeoLevel* level = ShownLevel(model, g);
        if (!level)
            continue;
        for (const Model::tagGeoElement& e : level->m_vecElements)
            fn(e);
    }
}

// list[index], or null when index is outside the list.
template <class T>
T* ItemAt(const std::vector<T*>& list, int64_t index)
{
    // The 64-bit index takes signed and unsigned 32-bit values unchanged: -1 stays negative and
    // 0xFFFFFFFF stays 4294967295, so both fail this test instead of wrapping to a valid slot. A
    // null stored in the list comes back as null too, so callers need one check for both cases.
    if (index < 0 || static_cast<uint64_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<size_t>(index)];
}

tagShadeMaterial* MaterialAt(const Model& model, int64_t index)
{
    return ItemAt(model.m_vecMaterials, index);
}

// Vertex of corner c of the first geometry set; 0 for an index past the vertices.
uint32_t CornerVertex(const tagGeometrySet& geo, uint32_t c)
{
    // Falling back to 0 keeps reads of the scratch buffers within what TransformVertices wrote for
    // this mesh. Vertex 0 exists because ResolveElement has refused meshes without vertices.
    const uint32_t vertex = geo.m_pCorners[c].vertex;
    return vertex < geo.m_nVertexCount ? vertex : 0;
}

// The mesh's triangle indices into the group, wound the other way for a
// mirrored model.
void CopyIndices(tagTriangleGroup& group, const Mesh& mesh, bool mirrored)
{
    // The copy length comes from the face count. ResolveElement has checked that the mesh's index
    // count equals three per face, and the callers request a group of that same size, so source
    // and destination both hold enough.
    std::memcpy(group.m_pIndices, mirrored ? mesh.m_pIndicesReversed : mesh.m_pIndices,
                sizeof(uint16_t) * mesh.m_sets[0].m_nFaceCount * 3);
}

// Steps shared by the calculation and the outline: stamps the model, takes the
// world matrix and its scale, makes sure the playing animation's file was
// tried and poses every joint (blended when asked and the state blends).
// Returns whether the whole skeleton was posed this frame.
bool PoseModel(Model& model, const tagAnimInfo& info, bool allowBlend, kmMat4& world, kmVec3& scale)
{
    model.m_nLastUseTime = vx::time::GetCurTime();
    model.m_bDrawn = true;
    world = info.m_matWorld;
    vx::math::MathMatrixDecomposeScale(&scale, &world);

    // Must come before the joints are posed, since they are asked for this animation just below.
    // The low 16 bits of the animation number are passed as a signed value, so 0xFFFF arrives as
    // -1.
    model.CreateAnimFromBIN(static_cast<int16_t>(info.m_nCurAnim & 0xFFFFu));

    const size_t joints = model.m_vecJoints.size();
    if (joints == 0 || !model.m_pPoseMatrices || !model.m_pWorldMatrices)
        return false;

    // When blending, the weight is the elapsed share of the blend: 50 ms of 200 ms gives 0.25 on
    // the way from the previous animation to the current one. It is not clamped here.
    const bool blending = allowBlend && info.m_bBlending != 0;
    // A zero duration means the blend is over.
    const float weight =
        info.m_nBlendTime ? static_cast<float>(info.m_nBlendElapse) / static_cast<float>(info.m_nBlendTime) : 1.0f;
    for (size_t j = 0; j < joints; ++j) {
        AnimJoint* joint = model.m_vecJoints[j];
        kmMat4& pose = model.m_pPoseMatrices[j];
        const int result = blending ? joint->CalculateBlending(info.m_nPreAnim, info.m_nPreTime, info.m_nCurAnim,
                                                               info.m_nCurTime, weight, pose)
                                    : joint->Calculate(info.m_nCurAnim, info.m_nCurTime, pose);
        // One joint without a result makes the whole call return false. Callers then put every
        // vertex through the plain world matrix, because m_pWorldMatrices now mixes this frame's
        // joints with older ones.
        if (result != 1)
            return false;  // the remaining joints keep last frame's matrices
        // The first operand applies first, so a joint-space vertex goes through the pose into
        // model space and then through the world matrix. TransformVertices reads the result by
        // joint index.
        vx::math::MathMatrixMultiply(&model.m_pWorldMatrices[j], &pose, &world);
    }
    return true;
}

// Mesh and material of an element for this frame (reading the mesh file when
// it is still unread); false when the element is skipped.
bool ResolveElement(Model& model, const Model::tagGeoElement& element, Mesh*& mesh, tagShadeMaterial*& material)
{
    mesh = ItemAt(model.m_vecMeshes, element.m_nMeshIndex);
    if (!mesh)
        return false;
    // An unread mesh with no name has nothing to load, so it stays in the not-loaded state and the
    // next test skips the element.
    if (mesh->m_nLoadState == Mesh::STATE_NOT_LOADED && !element.m_strMeshName.empty())
        model.LoadElementMesh(element);
    if (mesh->m_nLoadState != Mesh::STATE_LOADED)
        return false;

    // A flipbook index outside the list falls back to the element's own material. A valid flipbook
    // whose current material does not exist leaves material null instead, and the element is
    // skipped. The flipbooks must have been advanced before this for the material to belong to
    // this frame.
    if (element.m_nMaterialAnim >= 0 &&
        static_cast<size_t>(element.m_nMaterialAnim) < model.m_vecFxMaterialAnim.size()) {
        const FxMaterialAnim* anim = model.m_vecFxMaterialAnim[static_cast<size_t>(element.m_nMaterialAnim)];
        material = anim ? MaterialAt(model, anim->GetCurMaterial()) : nullptr;
    } else {
        material = MaterialAt(model, element.m_nMaterialIndex);
    }
    if (!material)
        return false;

    // Geometry that fits the scratch buffers and 16-bit indices.
    const tagGeometrySet& set = mesh->m_sets[0];
    // The later steps index without further checks and rely on these limits. Corners stay below
    // 65536 because the indices are 16-bit, vertices fit the scratch buffers, and both index
    // arrays exist because either may be copied depending on mirroring.
    return set.m_nFaceCount > 0 && set.m_nCornerCount > 0 && set.m_nCornerCount < 65536 &&
           set.m_nVertexCount > 0 && set.m_nVertexCount <= kMaxMeshVertices && set.m_pVertices &&
           set.m_pCorners && mesh->m_pIndices && mesh->m_pIndicesReversed &&
           mesh->m_nIndexCount == set.m_nFaceCount * 3;
}

// World positions (and unit world normals when asked) of every vertex into the
// scratch buffers: each through its joint's world matrix when posed, through
// the world matrix otherwise.
void TransformVertices(const Model& model, const Mesh& mesh, bool posed, const kmMat4& world, bool normals)
{
    const tagGeometrySet& set = mesh.m_sets[0];
    const size_t joints = model.m_vecJoints.size();
    for (uint32_t i = 0; i < set.m_nVertexCount; ++i) {
        const tagMeshVertex& v = set.m_pVertices[i];
        // The choice is made per vertex: even in a posed model, a vertex whose joint number is
        // past the joint list uses the plain world matrix.
        const kmMat4* m = (posed && v.joint0 < joints) ? &model.m_pWorldMatrices[v.joint0] : &world;
        const kmVec3 pos(v.x, v.y, v.z);
        vx::math::MathVec3Transform(&g_vertexPosBuffer[i], &pos, m);
        // When normals are not asked for, g_vertexNormalBuffer keeps the values of an earlier
        // mesh. A caller that reads normals afterwards must pass true.
        if (normals) {
            const kmVec3 n(v.nx, v.ny, v.nz);
            kmVec3 out;
            vx::math::MathVec3TransformNormal(&out, &n, m);
            // A normal of zero length is stored as it is, since normalizing it would divide by
            // zero.
            if (kmVec3Length(&out) > 0.0f)
                kmVec3Normalize(&out, &out);
            g_vertexNormalBuffer[i] = out;
        }
    }
}

// Re-places a billboard material's element facing the camera, scaled by the
// model's scale.
void PlaceBillboard(Model& model, Mesh& mesh, const tagShadeMaterial& material, const tagAnimInfo& info,
                    const kmVec3& scale, int set)
{
    // Other billboard types leave the skinned positions in the scratch buffer untouched.
    if (material.m_nBillboardType != 1 && material.m_nBillboardType != 2)
        return;
    const kmMat4& billboard = material.m_nBillboardType == 1 ? info.m_matBillboardY : info.m_matBillboardZ;
    kmMat4 scaling;
    vx::math::MathMatrixScaling(&scaling, scale.x, scale.y, scale.z);
    kmMat4 matrix;
    // The camera-facing matrix replaces the joint rotation, so the model's scale has to be put
    // back in here. CalculateBillboard supplies the translation.
    vx::math::MathMatrixMultiply(&matrix, &billboard, &scaling);
    mesh.CalculateBillboard(set, matrix, &model);
}

// Vertex colour (bytes red, green, blue, alpha) times an ARGB effect colour,
// channel by channel, each (vertex × effect) / 256.
uint32_t ModulateColor(uint32_t vertex, uint32_t effect)
{
    // The two colours order their bytes differently: red is the low byte of the vertex colour but
    // bits 16-23 of the effect. Vertex 0xFF0000FF times effect 0xFF800000 gives red 255 × 128 /
    // 256 = 127 and alpha 255 × 255 / 256 = 254, so 0xFE00007F. Dividing by 256 means a full
    // effect channel still lowers 255 to 254.
    const uint32_t r = (vertex & 0xFFu) * ((effect >> 16) & 0xFFu) / 256u;
    const uint32_t g = ((vertex >> 8) & 0xFFu) * ((effect >> 8) & 0xFFu) / 256u;
    const uint32_t b = ((vertex >> 16) & 0xFFu) * (effect & 0xFFu) / 256u;
    const uint32_t a = ((vertex >> 24) & 0xFFu) * ((effect >> 24) & 0xFFu) / 256u;
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Key of the particles one vertex of one mesh of an instance emitted: the
// instance key's low half; its high half OR-ed with the mesh and the vertex.
uint64_t VertexKey(uint64_t instanceKey, int mesh, uint32_t vertex)
{
    // The mesh goes into the low bits of the high half and the vertex 16 bits up. With an instance
    // high half of 0x10, mesh 2 and vertex 3 the result is 0x10 | 0x2 | 0x30000 = 0x30012. The
    // mask drops vertex bits that would pass bit 31 of that half.
    const uint64_t high = ((instanceKey >> 32) | static_cast<uint32_t>(mesh) | (static_cast<uint64_t>(vertex) << 16)) &
                          0xFFFFFFFFull;
    return (instanceKey & 0xFFFFFFFFull) | (high << 32);
}

// Emitters spawn while the model has no animation descriptions, plays none of
// them, or the animation time lies strictly inside the emitter's window.
bool InSpawnWindow(const Model& model, const tagAnimInfo& info, const FxParticle& fx)
{
    const size_t descs = model.m_mapAnimDescByName.size();
    // Both ends are excluded: a window of 100 to 500 spawns at 101 and at 499 but not at 100 or
    // 500.
    return descs == 0 || info.m_nCurAnim >= descs ||
           (info.m_nCurTime > fx.m_param.m_nWindowStart && info.m_nCurTime < fx.m_param.m_nWindowEnd);
}

// The emitter an element names when its material is present; null otherwise.
FxParticle* ElementEmitter(const Model& model, const Model::tagGeoElement& element, tagShadeMaterial*& material)
{
    // This limit protects the accumulator array, which SpawnElementParticles indexes with the same
    // number. ItemAt then checks the number against the emitters the model really has.
    if (element.m_nParticleFx >= kMaxParticleSpawn)
        return nullptr;
    FxParticle* fx = ItemAt(model.m_vecFxParticle, element.m_nParticleFx);
    if (!fx)
        return nullptr;
    material = MaterialAt(model, fx->m_param.m_nMaterial);
    return material ? fx : nullptr;
}

// Handles two kinds of emitter. A joint emitter makes one spawn call placed at its joint, under
// the instance key. A vertex emitter makes one call per vertex of the mesh it names, each under
// its own key, and reads the positions and normals that TransformVertices left in the scratch
// buffers, so it must run before the next element overwrites them.
void SpawnElementParticles(Model& model, const Model::tagGeoElement& element, const Mesh& mesh, tagAnimInfo& info,
                           const kmMat4& world, const kmVec3& scale, uint64_t instanceKey)
{
    tagShadeMaterial* material = nullptr;
    FxParticle* fx = ElementEmitter(model, element, material);
    if (!fx)
        return;
    // The accumulator belongs to the animation state passed in, not to the model, and is taken by
    // reference so that it persists between frames.
    float& accumulator = info.m_fParticleSpawn[element.m_nParticleFx];
    const bool spawn = InSpawnWindow(model, info, *fx);
    const uint32_t billboard = material->m_nBillboardType;

    if (fx->IsJointEmitter()) {
        AnimJoint* joint = model.GetAnimJoint(fx->m_param.m_nJoint);
        if (!joint || !spawn)
            return;
        kmMat4 placement;
        kmMat4 direction;
        vx::math::MathMatrixMultiply(&placement, &joint->GetPoseMatrix(), &world);
        vx::math::MathMatrixMultiply(&direction, &joint->GetRotationMatrix(), &world);
        fx->SpawnParticle(accumulator, billboard, placement, direction, world, scale.x, instanceKey, nullptr,
                          nullptr);
        return;
    }

    const tagGeometrySet& set = mesh.m_sets[0];
    // Several elements may name the same emitter; only those drawing the mesh it was set up for
    // emit from their vertices.
    if (fx->m_param.m_nMesh != static_cast<uint32_t>(element.m_nMeshIndex) || set.m_nVertexCount == 0)
        return;
    kmMat4 identity;
    vx::math::MathMatrixIdentity(&identity);
    for (uint32_t i = 0; i < set.m_nVertexCount; ++i) {
        const tagMeshVertex& v = set.m_pVertices[i];
        const kmVec3 stored(v.x, v.y, v.z);
        // The way from the stored position to this frame's world position. A vertex stored at (1,
        // 0, 0) and now at (5, 2, 0) has the offset (4, 2, 0). The spawn call gets the stored
        // position as placement and this offset separately.
        const kmVec3 offset = g_vertexPosBuffer[i] - stored;
        const uint64_t key = VertexKey(instanceKey, element.m_nMeshIndex, i);
        // Done before the spawn test, so the offsets keep being updated outside the spawn window,
        // when no new particles are made.
        fx->UpdateOffset(key, offset);
        if (!spawn)
            continue;
        kmMat4 placement;
        vx::math::MathMatrixTranslation(&placement, stored.x, stored.y, stored.z);
        fx->SpawnParticle(accumulator, billboard, placement, identity, identity, scale.x, key, &offset,
                          &g_vertexNormalBuffer[i]);
    }
}

}  // namespace

// ---- Group selection and textures ----

void Model::ShowGroup(bool show, uint32_t subset, uint32_t level)
{
    // m_nValue is left alone here; the overload with a group number sets it.
    for (tagGroupShow& g : m_groupShow) {
        g.m_bShow = show ? 1 : 0;
        g.m_nSubSet = subset;
        g.m_nLevel = level;
    }
}

void Model::ShowGroup(bool show, uint32_t group, uint32_t subset, uint32_t level, uint32_t value)
{
    // A group number past the table is ignored. Subset and level are stored unchecked, and
    // ShownLevel hides the group if they do not exist.
    if (group >= static_cast<uint32_t>(kMaxGeoGroups))
        return;
    tagGroupShow& g = m_groupShow[group];
    g.m_bShow = show ? 1 : 0;
    g.m_nSubSet = subset;
    g.m_nLevel = level;
    g.m_nValue = value;
}

void Model::LoadCurGroupMesh()
{
    // ResolveElement also loads unread meshes while drawing. Calling this after a change of
    // selection moves that file reading ahead of the first frame that needs it.
    ForEachShownElement(*this, [this](const tagGeoElement& e) { LoadElementMesh(e); });
}

void Model::LoadCurGroupTexture()
{
    ForEachShownElement(*this, [this](const tagGeoElement& e) {
        const tagShadeMaterial* material = MaterialAt(*this, e.m_nMaterialIndex);
        if (!material)
            return;
        tagShadeTexture* texture = GetShadeTextureByName(material->m_strTextureName.c_str());
        // A nonzero handle means the texture already exists, so repeated calls, or several
        // elements sharing one texture, do not create it again.
        if (!texture || texture->m_nTexture != 0)
            return;
        const std::string path = "texture/" + texture->m_strPath;
        texture->m_nTexture = vx::graphics::CreateTexture(path.c_str());
    });
}

// ---- Per-frame calculation ----

void Model::Calculate(int set, uint32_t color, tagAnimInfo& animInfo, uint64_t instanceKey)
{
    kmMat4 world;
    kmVec3 scale;
    // Posing comes first because the ribbons, the vertices and the particles below work from this
    // frame's joints and world matrix.
    const bool posed = PoseModel(*this, animInfo, true, world, scale);
    const uint32_t effectTime = vx::time::GetCurTime();
    // An invalid set falls back to 0. The number matters only for PlaceBillboard; positions,
    // corners, colours and indices come from set 0.
    if (set < 0 || set >= Mesh::kGeometrySets)
        set = 0;

    // The effects advance once per call, before any element is visited, since several elements may
    // share one and read its current value. Those not tied to animation time use one clock value
    // read above, so they stay in step with each other.
    for (FxColor* fx : m_vecFxColor)
        fx->Calculate(fx->UsesAnimTime() ? animInfo.m_nCurTime : effectTime);
    for (FxTexcoord* fx : m_vecFxTexcoord)
        fx->Calculate(fx->UsesAnimTime() ? animInfo.m_nCurTime : effectTime);
    for (FxMaterialAnim* fx : m_vecFxMaterialAnim)
        fx->Calculate(animInfo.m_nCurTime);
    CalculateRibbon(animInfo);

    Manager* manager = Manager::GetInstance();
    const bool mirrored = scale.x < 0.0f;
    ForEachShownElement(*this, [&](const tagGeoElement& e) {
        Mesh* mesh = nullptr;
        tagShadeMaterial* material = nullptr;
        if (!ResolveElement(*this, e, mesh, material))
            return;
        const tagGeometrySet& geo = mesh->m_sets[0];
        // When no group is available the element is left out for this frame, and so are the
        // particles it would have spawned.
        tagTriangleGroup* group = manager->GetTriangleGroup(geo.m_nFaceCount * 3, geo.m_nCornerCount);
        if (!group)
            return;
        // The material receives the group while its streams are still unfilled. The steps below
        // fill them through the same pointer, so none of them may return early.
        AppendTriangleGroup(material, group);

        tagShadeMaterial* emitterMaterial = nullptr;
        const FxParticle* emitter = ElementEmitter(*this, e, emitterMaterial);
        // Normals are computed only for vertex emitters, the one user of them in this calculation.
        // The scratch buffers are shared by all elements, so the results must be copied into the
        // group before the next element is transformed.
        TransformVertices(*this, *mesh, posed, world, emitter && !emitter->IsJointEmitter());

        const FxTexcoord* texFx = ItemAt(m_vecFxTexcoord, e.m_nTexcoordFx);
        for (uint32_t c = 0; c < geo.m_nCornerCount; ++c) {
            const tagMeshCorner& corner = geo.m_pCorners[c];
            kmVec2& out = group->m_pTexcoords[c];
            if (texFx) {
                // Scale first, then offset: u = 0.5 with scale 2 and offset 0.25 gives 1.25.
                out.x = corner.u * texFx->m_vCurScale.x + texFx->m_vCurOffset.x;
                out.y = corner.v * texFx->m_vCurScale.y + texFx->m_vCurOffset.y;
            } else {
                out.x = corner.u;
                out.y = corner.v;
            }
        }

        const FxColor* colorFx = ItemAt(m_vecFxColor, e.m_nColorFx);
        if (colorFx) {
            // The mesh's own colours are read by vertex number, so they count only when there is
            // exactly one per vertex. Otherwise the colour passed in is modulated. Without a
            // colour effect the mesh's colours are not used at all.
            const bool ownColors = geo.m_pColors && geo.m_nColorCount == geo.m_nVertexCount;
            const uint32_t effect = colorFx->GetColor();
            for (uint32_t i = 0; i < geo.m_nVertexCount; ++i)
                g_diffColorBuffer[i] = ModulateColor(ownColors ? geo.m_pColors[i] : color, effect);
        }

        // Must stand between the transform, whose world positions give the billboard its centre,
        // and the corner copy, which takes the re-placed positions.
        PlaceBillboard(*this, *mesh, *material, animInfo, scale, set);

        for (uint32_t c = 0; c < geo.m_nCornerCount; ++c) {
            const uint32_t vertex = CornerVertex(geo, c);
            group->m_pPositions[c] = g_vertexPosBuffer[vertex];
            group->m_pColors[c] = colorFx ? g_diffColorBuffer[vertex] : color;
        }
        CopyIndices(*group, *mesh, mirrored);

        // Last, because vertex emitters take their offsets from the final scratch positions,
        // including those a billboard has moved.
        SpawnElementParticles(*this, e, *mesh, animInfo, world, scale, instanceKey);
    });
}

void Model::CalculateRibbon(tagAnimInfo& animInfo)
{
    for (FxRibbon* ribbon : m_vecFxRibbon) {
        if (!ribbon)
            continue;
        // Ribbons naming a joint or material the model lacks draw nothing.
        AnimJoint* joint = GetAnimJoint(ribbon->m_nJoint);
        tagShadeMaterial* material = MaterialAt(*this, ribbon->m_nMaterial);
        if (joint && material)
            ribbon->Calculate(animInfo, joint, material);
    }
}

int Model::CalculateAttachPoint(ATTACHPOINT point, tagAnimInfo& animInfo, kmMat4& matrix)
{
    const tagAttachPoint* attach = GetAttachPoint(point);
    if (!attach || m_vecJoints.empty())
        return 0;
    AnimJoint* joint = attach->m_nJoint >= 0 ? GetAnimJoint(static_cast<unsigned int>(attach->m_nJoint)) : nullptr;
    if (!joint)
        return 0;
    // Uses the current animation alone, even while the state is blending. The matrix is the
    // joint's pose before the world matrix is applied, so the caller must still multiply by the
    // world matrix to place something in the scene. The early returns above leave the matrix
    // unchanged.
    return joint->Calculate(animInfo.m_nCurAnim, animInfo.m_nCurTime, matrix);
}

// ---- Billboards ----

void Mesh::CalculateBillboard(int set, const kmMat4& matrix, Model* model)
{
    if (set < 0 || set >= kGeometrySets || !g_vertexPosBuffer)
        return;
    const tagGeometrySet& geo = m_sets[set];
    uint32_t count = geo.m_nVertexCount;
    if (count > kMaxMeshVertices)
        count = kMaxMeshVertices;
    if (count == 0 || !geo.m_pVertices)
        return;
    const size_t joints = model ? model->m_vecJoints.size() : 0;
    const bool posed = model && model->m_pPoseMatrices;

    // Model-space position: the stored (joint-space) position carried back by
    // its joint's bind matrix.
    auto modelSpace = [&](const tagMeshVertex& v) {
        kmVec3 p(v.x, v.y, v.z);
        if (v.joint0 < joints)
            vx::math::MathVec3Transform(&p, &p, &model->m_vecJoints[v.joint0]->GetBindMatrix());
        return p;
    };

    kmVec3 worldCentre;
    kmVec3 modelCentre;
    // The centres need a full pass of their own, because the second loop overwrites the world
    // positions they are averaged from.
    for (uint32_t i = 0; i < count; ++i) {
        worldCentre += g_vertexPosBuffer[i];
        modelCentre += modelSpace(geo.m_pVertices[i]);
    }
    const float inv = 1.0f / static_cast<float>(count);
    worldCentre = worldCentre * inv;
    modelCentre = modelCentre * inv;

    // Keeps the facing and scale of the given matrix and replaces its translation, elements 12 to
    // 14, with the world centre, so the billboard turns about its own middle.
    kmMat4 placed = matrix;
    placed.mat[12] = worldCentre.x;
    placed.mat[13] = worldCentre.y;
    placed.mat[14] = worldCentre.z;

    int scaleJoint = -1;
    kmVec3 jointScale(1.0f, 1.0f, 1.0f);
    for (uint32_t i = 0; i < count; ++i) {
        const tagMeshVertex& v = geo.m_pVertices[i];
        // With model-space vertices at x = 1 and x = 3 the centre is 2 and the offsets are -1 and
        // 1. An unrotated, unscaled matrix and a world centre of x = 10 then place them at 9 and
        // 11.
        kmVec3 offset = modelSpace(v) - modelCentre;
        if (v.joint0 < joints && posed) {
            // The joint scale is decomposed again only when the joint changes from one vertex to
            // the next. The starting value -1 forces it for the first posed vertex.
            if (scaleJoint != v.joint0) {
                // Scale of the joint's current transform: inverse bind, then pose.
                kmMat4 current;
                vx::math::MathMatrixMultiply(&current, &model->m_vecJoints[v.joint0]->GetInverseBindMatrix(),
                                             &model->m_pPoseMatrices[v.joint0]);
                vx::math::MathMatrixDecomposeScale(&jointScale, &current);
                scaleJoint = v.joint0;
            }
            offset = kmVec3(offset.x * jointScale.x, offset.y * jointScale.y, offset.z * jointScale.z);
        }
        vx::math::MathVec3Transform(&g_vertexPosBuffer[i], &offset, &placed);
    }
}

// ---- Reports ----

int Model::GetFaceNum()
{
    int faces = 0;
    ForEachShownElement(*this, [&](const tagGeoElement& e) {
        const Mesh* mesh = ItemAt(m_vecMeshes, e.m_nMeshIndex);
        // Counts only meshes already loaded and does not trigger loading, so the number can rise
        // as elements are drawn for the first time.
        if (mesh && mesh->m_nLoadState == Mesh::STATE_LOADED)
            faces += static_cast<int>(mesh->m_sets[0].m_nFaceCount);
    });
    return faces;
}

std::string Model::GetModelMtlInfo()
{
    std::string text;
    char line[256];
    std::snprintf(line, sizeof(line), "ModelID:[%d]\n", m_nID);
    text += line;
    for (size_t i = 0; i < m_vecFxParticle.size(); ++i) {
        const FxParticle* fx = m_vecFxParticle[i];
        std::snprintf(line, sizeof(line), "P[%d]:totalCount[%d] MaxCount[%d]\n", static_cast<int>(i),
                      fx ? static_cast<int>(fx->GetLiveCount()) : 0, fx ? static_cast<int>(fx->GetCapacity()) : 0);
        text += line;
    }

    // Marking by index lists a material once however many elements use it, and in material order
    // rather than element order.
    std::vector<bool> used(m_vecMaterials.size(), false);
    ForEachShownElement(*this, [&](const tagGeoElement& e) {
        if (MaterialAt(*this, e.m_nMaterialIndex))
            used[static_cast<size_t>(e.m_nMaterialIndex)] = true;
    });
    for (size_t i = 0; i < used.size(); ++i) {
        if (!used[i])
            continue;
        const tagShadeMaterial* m = m_vecMaterials[i];
        const char* billboard = m->m_nBillboardType == 1 ? "y" : (m->m_nBillboardType == 2 ? "z" : "No");
        // Modes outside the name table print an empty name instead of reading past its end.
        const char* blend = m->m_nBlendMode < 8 ? kBlendModeNames[m->m_nBlendMode] : "";
        std::snprintf(line, sizeof(line), "[%d] | 2x:%d | 2s:%d | bT:%s | BM:%s\n", static_cast<int>(i),
                      m->m_bDoubleColor ? 1 : 0, m->m_bTwoSided ? 1 : 0, billboard, blend);
        text += line;
    }
    return text;
}

// ---- Outline ----

void Model::RenderOutLine(tagAnimInfo& animInfo, uint32_t color, float width)
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    // Back faces of the enlarged model show around it.
    glFrontFace(GL_CW);
    cc::ccGLBlendFunc(GL_ONE, GL_ZERO);

    kmMat4 world;
    kmVec3 scale;
    // Blending is refused here, so during a blend the outline shows the current animation's pose
    // alone.
    const bool posed = PoseModel(*this, animInfo, false, world, scale);
    const bool mirrored = scale.x < 0.0f;

    Manager* manager = Manager::GetInstance();
    ForEachShownElement(*this, [&](const tagGeoElement& e) {
        Mesh* mesh = nullptr;
        tagShadeMaterial* material = nullptr;
        // Elements with any other blend mode get no outline.
        if (!ResolveElement(*this, e, mesh, material) || material->m_nBlendMode != BLEND_OPAQUE)
            return;
        const tagGeometrySet& geo = mesh->m_sets[0];
        tagTriangleGroup* group = manager->GetTriangleGroup(geo.m_nFaceCount * 3, geo.m_nCornerCount);
        if (!group)
            return;
        // Normals are always requested here, since each corner is pushed out along them.
        TransformVertices(*this, *mesh, posed, world, true);
        PlaceBillboard(*this, *mesh, *material, animInfo, scale, 0);
        for (uint32_t c = 0; c < geo.m_nCornerCount; ++c) {
            const uint32_t vertex = CornerVertex(geo, c);
            // The width is in world units because position and normal are both in world space: x =
            // 2 with normal (1, 0, 0) and width 0.05 moves to 2.05. A vertex with a zero normal is
            // not pushed out.
            kmVec3 p = g_vertexPosBuffer[vertex] + g_vertexNormalBuffer[vertex] * width;
            p.z += 0.1f;
            group->m_pPositions[c] = p;
            group->m_pColors[c] = color;
            group->m_pTexcoords[c] = kmVec2();
        }
        CopyIndices(*group, *mesh, mirrored);
        // Culling is switched off for this element alone and back on after its draw, so the next
        // element starts with it enabled.
        if (material->m_bTwoSided)
            glDisable(GL_CULL_FACE);
        // Drawn at once and not appended to the material, unlike the groups in Calculate, so the
        // outline does not appear again in the material's own drawing.
        RenderTriangleListForModel(vx::graphics::MST_POSITION_COLOR, group->m_nIndexCount, group->m_pPositions,
                                   group->m_pColors, group->m_pTexcoords, group->m_pIndices, false);
        if (material->m_bTwoSided)
            glEnable(GL_CULL_FACE);
    });

    // Returns to counter-clockwise front faces, the GL default; later culled drawing would
    // otherwise lose the wrong side. The depth and blend settings made above are left in force.
    glFrontFace(GL_CCW);
    m_bDrawn = true;
    m_nLastUseTime = vx::time::GetCurTime();
}

}  // namespace model
}  // namespace vx
