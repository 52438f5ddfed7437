/*
 * Loads a model and its side files, owns all their records and answers look-ups by name, id or
 * index. Create runs CreateFromBIN, which checks the version, lets ReadModel take the sections in
 * their fixed order, resolves names to indices and then loads meshes and animations from files
 * named after the model path. The joints come before effects and meshes, because effect indices
 * are checked against them and mesh vertices are moved into their space. A failed read of the
 * model file ends in Destroy, which frees whatever was built so far; a failed side file only marks
 * its own mesh or animation record.
 */
#include "vxModel/vxModel.h"

#include <algorithm>
#include <cstring>

#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxModel/vxAnimation.h"
#include "vxModel/vxJoint.h"
#include "vxModel/vxModelEffect.h"
#include "vxModel/vxModelReader.h"
#include "vxModel/vxParticleEmitter.h"
#include "vxModel/vxRibbon.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"

namespace vx {
namespace model {

namespace {

template <class T>
void DeleteAll(std::vector<T*>& list) {
    // The list is emptied after the deletes, so a second Destroy finds nothing left to free.
    for (T* item : list) delete item;
    list.clear();
}

// For a map that owns its values. When two maps share the same records, only one of them may go
// through here.
template <class Map>
void DeleteAllValues(Map& map) {
    for (auto& kv : map) delete kv.second;
    map.clear();
}

// Calls fn on every element of every level of every group.
template <class Fn>
void ForEachElement(std::vector<Model::tagGeoGroup>& groups, Fn fn) {
    for (Model::tagGeoGroup& g : groups)
        for (Model::tagGeoSubSet& s : g.m_vecSubSets)
            for (Model::tagGeoLevel& l : s.m_vecLevels)
                for (Model::tagGeoElement& e : l.m_vecElements) fn(e);
}

}  // namespace

// ---- Records ----

tagShadeMaterial::tagShadeMaterial()
    : m_nBlendMode(0),
      m_nBillboardType(0),
      m_bTwoSided(0),
      m_nValue(0),
      m_bDoubleColor(0),
      m_pTriangleHead(nullptr),
      m_pTriangleTail(nullptr) {
    for (float& f : m_fValues) f = 0.0f;
}

// Destroy also assigns these defaults to a set it has freed, so a null array and a zero count go
// together.
tagGeometrySet::tagGeometrySet()
    : m_fValue(1.0f),
      m_pVertices(nullptr),
      m_nVertexCount(0),
      m_pColors(nullptr),
      m_nColorCount(0),
      m_pCorners(nullptr),
      m_nCornerCount(0),
      m_pFaces(nullptr),
      m_nFaceCount(0) {}

// ---- Mesh ----

Mesh::Mesh(const std::string& name)
    : m_strName(name),
      m_nLoadState(STATE_NOT_LOADED),
      m_nValue(0),
      m_pIndices(nullptr),
      m_pIndicesReversed(nullptr),
      m_nIndexCount(0),
      m_nMaxVertexCount(0),
      m_bVertexRead(false) {}

Mesh::~Mesh() { Destroy(); }

// Frees the arrays but leaves m_nLoadState alone. CreateFromBIN sets that state itself, and after
// a failure the caller does.
void Mesh::Destroy() {
    for (tagGeometrySet& s : m_sets) {
        delete[] s.m_pVertices;
        delete[] s.m_pColors;
        delete[] s.m_pCorners;
        delete[] s.m_pFaces;
        s = tagGeometrySet();
    }
    delete[] m_pIndices;
    delete[] m_pIndicesReversed;
    m_pIndices = nullptr;
    m_pIndicesReversed = nullptr;
    m_nIndexCount = 0;
    m_nMaxVertexCount = 0;
    m_bVertexRead = false;
}

// Reads value, name, vertices, colours, corners and faces, in that order, into the first geometry
// set. The model's joints must be loaded by now, as their inverse bind matrices are applied here;
// with a null model or no joints the vertices stay as read. On 0 the arrays are gone and the state
// is still STATE_LOADING, which LoadElementMesh turns into STATE_FAILED.
int Mesh::CreateFromBIN(ModelReader& cursor, Model* model) {
    Destroy();
    m_nLoadState = STATE_LOADING;
    tagGeometrySet& set = m_sets[0];
    const size_t jointCount = model ? model->m_vecJoints.size() : 0;

    m_nValue = cursor.ReadU16();
    // Replaces the name the mesh got from the model file. Elements find their mesh through the
    // index resolved before any mesh is loaded, so they do not depend on the two names being
    // equal.
    m_strName = cursor.ReadShortString();

    uint32_t vertexCount = cursor.ReadU32();
    if (!cursor.Failed() && vertexCount > kMaxMeshVertices) cursor.Fail("mesh has more vertices than the scratch limit");
    // A vertex takes 15 bytes: three halves (6), three normal bytes, and twice a two-byte joint
    // with a one-byte weight (6). The count is checked before the allocation, so a damaged count
    // cannot ask for a huge array.
    if (vertexCount && cursor.CheckCount(vertexCount, 15)) {
        set.m_pVertices = new tagMeshVertex[vertexCount]();
        set.m_nVertexCount = vertexCount;
        for (uint32_t i = 0; i < vertexCount && !cursor.Failed(); ++i) {
            tagMeshVertex& v = set.m_pVertices[i];
            v.x = cursor.ReadHalf();
            v.y = cursor.ReadHalf();
            v.z = cursor.ReadHalf();
            v.nx = cursor.ReadUnitByte();
            v.ny = cursor.ReadUnitByte();
            v.nz = cursor.ReadUnitByte();
            v.joint0 = cursor.ReadU16();
            v.weight0 = cursor.ReadUnitByte();
            v.joint1 = cursor.ReadU16();
            v.weight1 = cursor.ReadUnitByte();
            // The heavier joint moves to slot 0, since only that slot is used afterwards. Weights
            // 0.3 and 0.7 swap the pair; equal weights keep the first joint.
            if (v.weight1 > v.weight0) {
                std::swap(v.joint0, v.joint1);
                std::swap(v.weight0, v.weight1);
            }
            // Each vertex follows its heavier joint alone.
            v.weight0 = 1.0f;
            v.weight1 = 0.0f;
        }
        m_bVertexRead = !cursor.Failed();
    }

    if (!cursor.Failed() && jointCount) {
        // Into the joint's space; a vertex naming no joint keeps its data as
        // read (the per-frame code places it with the world matrix).
        for (uint32_t i = 0; i < set.m_nVertexCount; ++i) {
            tagMeshVertex& v = set.m_pVertices[i];
            const AnimJoint* joint = v.joint0 < jointCount ? model->m_vecJoints[v.joint0] : nullptr;
            if (!joint) continue;
            const kmMat4& inv = joint->GetInverseBindMatrix();
            kmVec3 p(v.x, v.y, v.z), n(v.nx, v.ny, v.nz);
            // After this the pose matrix of the joint alone brings the vertex back into the model.
            // With a bind matrix that only moves by (0, 10, 0), a vertex at (0, 12, 0) is stored
            // as (0, 2, 0). The normal is a direction and takes no translation.
            vx::math::MathVec3Transform(&p, &p, &inv);
            vx::math::MathVec3TransformNormal(&n, &n, &inv);
            v.x = p.x;
            v.y = p.y;
            v.z = p.z;
            v.nx = n.x;
            v.ny = n.y;
            v.nz = n.z;
        }
    }

    uint32_t colorCount = cursor.ReadU32();
    if (colorCount && cursor.CheckCount(colorCount, 4)) {
        set.m_pColors = new uint32_t[colorCount];
        set.m_nColorCount = colorCount;
        cursor.ReadBytes(set.m_pColors, static_cast<size_t>(colorCount) * 4);
    }

    uint32_t cornerCount = cursor.ReadU32();
    // A corner is a texture coordinate pair of two bytes, and later also gets the vertex it
    // belongs to. One vertex can serve several corners with different coordinates.
    if (cornerCount && cursor.CheckCount(cornerCount, 2)) {
        set.m_pCorners = new tagMeshCorner[cornerCount]();
        set.m_nCornerCount = cornerCount;
        for (uint32_t i = 0; i < cornerCount; ++i) {
            set.m_pCorners[i].u = cursor.ReadUnitByte();
            set.m_pCorners[i].v = cursor.ReadUnitByte();
        }
    }

    uint32_t faceCount = cursor.ReadU32();
    // Twelve bytes a face: three vertex indices and three corner indices of two bytes each.
    if (faceCount && cursor.CheckCount(faceCount, 12)) {
        set.m_pFaces = new tagMeshFace[faceCount];
        set.m_nFaceCount = faceCount;
        m_nIndexCount = faceCount * 3;
        m_pIndices = new uint16_t[m_nIndexCount];
        m_pIndicesReversed = new uint16_t[m_nIndexCount];
        for (uint32_t i = 0; i < faceCount && !cursor.Failed(); ++i) {
            tagMeshFace& f = set.m_pFaces[i];
            for (uint16_t& x : f.vertices) x = cursor.ReadU16();
            for (uint16_t& x : f.corners) x = cursor.ReadU16();
            // These checks cover the pass below, which indexes the corners directly, and any later
            // use of a corner's vertex. Fail ends the face loop at its next test.
            for (int k = 0; k < 3; ++k) {
                if (f.vertices[k] >= set.m_nVertexCount) cursor.Fail("face vertex index outside the vertices");
                if (f.corners[k] >= set.m_nCornerCount) cursor.Fail("face corner index outside the corners");
            }
            // The index arrays hold corner indices, not vertex indices. The reversed array swaps
            // the last two of each triangle, so corners 4, 5, 6 become 4, 6, 5 and the triangle
            // faces the other way.
            m_pIndices[i * 3 + 0] = f.corners[0];
            m_pIndices[i * 3 + 1] = f.corners[1];
            m_pIndices[i * 3 + 2] = f.corners[2];
            m_pIndicesReversed[i * 3 + 0] = f.corners[0];
            m_pIndicesReversed[i * 3 + 1] = f.corners[2];
            m_pIndicesReversed[i * 3 + 2] = f.corners[1];
        }
    }

    // A failure anywhere above discards the whole mesh, including the parts that were read in
    // full.
    if (cursor.Failed()) {
        Destroy();
        return 0;
    }

    // Each corner belongs to the vertex at the same place of the last face
    // that lists it; one pass over the faces, corners listed by none keep 0.
    for (uint32_t i = 0; i < set.m_nFaceCount; ++i) {
        // Runs only after the failure check, when every corner and vertex index of the faces is
        // known to be in range.
        const tagMeshFace& f = set.m_pFaces[i];
        for (int k = 0; k < 3; ++k) set.m_pCorners[f.corners[k]].vertex = f.vertices[k];
    }

    m_nMaxVertexCount = 0;
    // Only the first set is filled here and Destroy reset the others, so this comes out as the
    // first set's vertex count.
    for (const tagGeometrySet& s : m_sets) m_nMaxVertexCount = std::max(m_nMaxVertexCount, s.m_nVertexCount);
    m_nLoadState = STATE_LOADED;
    return 1;
}

// ---- Model ----

Model::Model(int nID)
    : m_nID(nID),
      m_nVersion(0),
      m_nLoadState(STATE_NEW),
      m_nLastUseTime(vx::time::GetCurTime()),
      m_bDrawn(false),
      m_bClamp(0),
      m_pPoseMatrices(nullptr),
      m_pWorldMatrices(nullptr) {
    std::memset(m_groupShow, 0, sizeof(m_groupShow));
    for (tagAttachPoint& a : m_attachPoints) {
        // −1 stands for no joint; ReadModel accepts negative values as well and checks only the
        // others against the joint count.
        a.m_nJoint = -1;
        kmMat4Identity(&a.m_mat);
    }
}

Model::~Model() { Destroy(); }

// The path is stored first because the names of the mesh and animation files are built from it.
// After a failure the object stays alive in STATE_FAILED, so the caller can tell a tried model
// from a new one.
bool Model::Create(const char* path) {
    m_strFilePath = path ? path : "";
    bool ok = CreateFromBIN(m_strFilePath.c_str());
    if (ok) {
        vx::console::OutputEx(9, "CreateModel[%d] Suc\n", m_nID);
        m_nLoadState = STATE_LOADED;
    } else {
        vx::console::OutputEx(12, "CreateModel[%d] Failed\n", m_nID);
        m_nLoadState = STATE_FAILED;
    }
    return ok;
}

bool Model::CreateFromBIN(const char* path) {
    if (!path) return false;
    // A path set by Create is kept; this serves a direct call, which would otherwise leave the
    // side files without a base name.
    if (m_strFilePath.empty()) m_strFilePath = path;
    unsigned long size = 0;
    unsigned char* data = vx::resource::OpenFile(path, &size);
    if (!data || size == 0) {
        vx::resource::CloseFile(data);
        return false;
    }

    ModelReader cursor(data, size);
    m_nVersion = cursor.ReadS16();
    if (!cursor.Failed() && m_nVersion != 1) {
        vx::console::OutputEx(12, "Model[%s] version erro!\n", path);
        vx::resource::CloseFile(data);
        return false;
    }
    // ReadModel may leave half-filled lists behind. They are not undone there but by the Destroy
    // below, after the reader's offset and reason have been printed.
    bool ok = !cursor.Failed() && ReadModel(cursor);
    if (!ok || cursor.Failed()) {
        vx::console::OutputEx(12, "Model[%s] damaged at %zu: %s\n", path, cursor.FailOffset(), cursor.FailReason());
        vx::resource::CloseFile(data);
        Destroy();
        return false;
    }
    // Done with the model file before the side files reuse the shared buffer.
    vx::resource::CloseFile(data);

    // Names become indices before any mesh is loaded, because LoadElementMesh picks the mesh by
    // the element's index and reading a mesh can change its name.
    RefleshTextureMaterialIndexArray();
    RefleshGroupEleMaterialIndex();
    RefleshGroupEleMeshIndex();

    // Each group starts visible with its first subset and first level, the choice in force when
    // the meshes are loaded just below.
    for (tagGroupShow& g : m_groupShow) {
        g.m_bShow = 1;
        g.m_nSubSet = 0;
        g.m_nLevel = 0;
    }
    LoadCurGroupMesh();
    // By name, not through the map, so that loading cannot disturb the walk.
    std::vector<std::string> names;
    for (const auto& kv : m_mapAnimDescByName) names.push_back(kv.first);
    // Several descriptions may share one file index. The first call reads the file and sets the
    // record's state, and the later ones return without opening it again.
    for (const std::string& name : names) CreateAnimFromBIN(name.c_str());
    return true;
}

// Reads the sections one after another; each begins where the one before ended, so neither their
// order nor the size of a record can change without changing the file format. A count of zero or
// less gives an empty section, not an error. On false the caller must call Destroy.
bool Model::ReadModel(ModelReader& cursor) {
    // Textures: two names each.
    int16_t count = cursor.ReadS16();
    if (count > 0 && cursor.CheckCount(static_cast<uint64_t>(count), 4)) {
        for (int16_t i = 0; i < count && !cursor.Failed(); ++i) {
            tagShadeTexture* t = new tagShadeTexture;
            // The record joins the list before it is filled, so Destroy frees it even if the data
            // ends inside it.
            m_vecTextures.push_back(t);
            t->m_strName = cursor.ReadShortString();
            t->m_strPath = cursor.ReadShortString();
            // Path separators are made uniform: "a\b.png" becomes "a/b.png".
            std::replace(t->m_strPath.begin(), t->m_strPath.end(), '\\', '/');
        }
    }

    // Materials: two names, four floats, five u32.
    count = cursor.ReadS16();
    // At least 40 bytes a material: two name lengths (4), four floats (16) and five u32 (20).
    if (count > 0 && cursor.CheckCount(static_cast<uint64_t>(count), 4 + 16 + 20)) {
        for (int16_t i = 0; i < count && !cursor.Failed(); ++i) {
            tagShadeMaterial* m = new tagShadeMaterial;
            m_vecMaterials.push_back(m);
            m->m_strName = cursor.ReadShortString();
            m->m_strTextureName = cursor.ReadShortString();
            for (float& f : m->m_fValues) f = cursor.ReadFloat();
            m->m_nBlendMode = cursor.ReadU32();
            m->m_nBillboardType = cursor.ReadU32();
            m->m_bTwoSided = cursor.ReadU32();
            m->m_nValue = cursor.ReadU32();
            m->m_bDoubleColor = cursor.ReadU32();
        }
    }

    uint16_t meshCount = cursor.ReadU16();
    if (meshCount && cursor.CheckCount(meshCount, 2)) {
        for (uint16_t i = 0; i < meshCount && !cursor.Failed(); ++i) {
            const char* name = cursor.ReadShortString();
            // Only the name is known here. The mesh stays in STATE_NOT_LOADED until
            // LoadElementMesh reads its own file.
            if (!cursor.Failed()) m_vecMeshes.push_back(new Mesh(name));
        }
    }

    // Joints: name, value, 64-byte matrix, animation count at least.
    uint16_t jointCount = cursor.ReadU16();
    if (jointCount && cursor.CheckCount(jointCount, 2 + 2 + 64 + 2)) {
        for (uint16_t i = 0; i < jointCount && !cursor.Failed(); ++i) {
            AnimJoint* joint = new AnimJoint;
            joint->SetModelVersion(m_nVersion);
            if (joint->CreateFromBIN(cursor) != 1) {
                // The joint is not in the list yet, so Destroy would not reach it.
                delete joint;
                cursor.Fail("damaged joint block");
                break;
            }
            // The size before the push is the index the joint is about to get. When a name occurs
            // twice, the map ends up with the later joint.
            m_mapJointName[joint->GetName()] = static_cast<int>(m_vecJoints.size());
            m_vecJoints.push_back(joint);
        }
    }
    if (cursor.Failed()) return false;
    if (!m_vecJoints.empty()) {
        // One pose and one world matrix per joint, identity until something is posed. A model
        // without joints keeps both pointers null.
        m_pPoseMatrices = new kmMat4[m_vecJoints.size()];
        m_pWorldMatrices = new kmMat4[m_vecJoints.size()];
        for (size_t i = 0; i < m_vecJoints.size(); ++i) {
            kmMat4Identity(&m_pPoseMatrices[i]);
            kmMat4Identity(&m_pWorldMatrices[i]);
        }
    }

    // Must follow the joints, since the effects are checked against the number of joints loaded.
    if (!ReadEffects(cursor) || !ReadGroups(cursor) || !ReadAnimDescs(cursor)) return false;

    // Boxes: corners A and B, ordered per axis into min and max.
    count = cursor.ReadS16();
    if (count > 0 && cursor.CheckCount(static_cast<uint64_t>(count), 24)) {
        for (int16_t i = 0; i < count; ++i) {
            kmVec3 a, b;
            cursor.ReadVec3(&a);
            cursor.ReadVec3(&b);
            // Each axis is ordered on its own, so the file may name any two opposite corners: (3,
            // 0, 5) and (−2, 4, 1) become min (−2, 0, 1) and max (3, 4, 5).
            if (a.x > b.x) std::swap(a.x, b.x);
            if (a.y > b.y) std::swap(a.y, b.y);
            if (a.z > b.z) std::swap(a.z, b.z);
            vx::math::BoundingBox box;
            box.Set(a, b);
            m_vecBoundingBoxes.push_back(box);
        }
    }

    // The table has a fixed size and no count in the file, so a value is read for every slot, used
    // or not.
    for (tagAttachPoint& a : m_attachPoints) {
        a.m_nJoint = cursor.ReadS16();
        // Only a model with joints ever resolves its attach points.
        if (!m_vecJoints.empty() && a.m_nJoint >= 0 && static_cast<size_t>(a.m_nJoint) >= m_vecJoints.size())
            cursor.Fail("attach point joint index outside the joints");
    }
    return !cursor.Failed();
}

namespace {

// Reads `count` blocks of one effect kind; false on a damaged block.
template <class T>
bool ReadBlocks(ModelReader& cursor, std::vector<T*>& list, size_t minBlockSize) {
    // A count of zero or less means no blocks of this kind and succeeds, provided the count itself
    // could be read.
    int16_t count = cursor.ReadS16();
    if (count <= 0) return !cursor.Failed();
    if (!cursor.CheckCount(static_cast<uint64_t>(count), minBlockSize)) return false;
    for (int16_t i = 0; i < count; ++i) {
        T* fx = new T;
        if (fx->CreateFromBIN(cursor) != 1 || cursor.Failed()) {
            // A block enters the list only when it was read in full, so a damaged one has to be
            // freed here.
            delete fx;
            cursor.Fail("damaged effect block");
            return false;
        }
        list.push_back(fx);
    }
    return true;
}

}  // namespace

// The kinds follow one another as colour, texture coordinate, particle, link, ribbon and material
// animation. Particles have their own loop because each emitter needs the model version before it
// reads its block and because their number is limited.
bool Model::ReadEffects(ModelReader& cursor) {
    if (!ReadBlocks(cursor, m_vecFxColor, 4 + 4 + 4)) return false;
    if (!ReadBlocks(cursor, m_vecFxTexcoord, 4 + 4 + 4 + 4)) return false;

    // Emitter blocks carry no size, so data after a 17th cannot be found.
    int16_t count = cursor.ReadS16();
    if (count > kMaxParticleEmitters) {
        cursor.Fail("more than 16 particle emitters");
        return false;
    }
    if (count > 0 && !cursor.CheckCount(static_cast<uint64_t>(count), 4 + 172)) return false;
    for (int16_t i = 0; i < count; ++i) {
        FxParticle* fx = new FxParticle;
        fx->SetModelVersion(m_nVersion);
        if (fx->CreateFromBIN(cursor) != 1 || cursor.Failed()) {
            delete fx;
            cursor.Fail("damaged particle emitter block");
            return false;
        }
        m_vecFxParticle.push_back(fx);
    }

    if (!ReadBlocks(cursor, m_vecFxLink, 4)) return false;
    if (!ReadBlocks(cursor, m_vecFxRibbon, 4 + 32)) return false;
    if (!ReadBlocks(cursor, m_vecFxMaterialAnim, 12)) return false;
    return CheckEffectIndices(cursor);
}

bool Model::CheckEffectIndices(ModelReader& cursor) {
    // Indices that the per-frame code follows from an effect into the model.
    for (const FxRibbon* r : m_vecFxRibbon) {
        // In a model without joints this refuses every ribbon, as no index is below zero joints.
        if (r->m_nJoint >= m_vecJoints.size()) {
            cursor.Fail("ribbon joint index outside the joints");
            return false;
        }
    }
    for (const FxParticle* p : m_vecFxParticle) {
        // The joint index is checked only for emitters tied to a joint; for the others its value
        // does not matter.
        if (p->IsJointEmitter() && p->m_param.m_nJoint >= m_vecJoints.size()) {
            cursor.Fail("particle emitter joint index outside the joints");
            return false;
        }
    }
    // Material animations are not checked here: a range past the materials or
    // backwards names no material in some time slices, and the elements using
    // it are skipped in those (per frame).
    return true;
}

// Reads groups, their subsets, the levels of each subset and the elements of each level. Every
// count is checked against the data before its list is resized. A group is built in a local
// variable and moved into the model when complete, so an early return drops just the unfinished
// one.
bool Model::ReadGroups(ModelReader& cursor) {
    int16_t groupCount = cursor.ReadS16();
    // Name, subset count.
    if (groupCount > 0 && !cursor.CheckCount(static_cast<uint64_t>(groupCount), 4)) return false;
    for (int16_t g = 0; g < groupCount && !cursor.Failed(); ++g) {
        tagGeoGroup group;
        group.m_strName = cursor.ReadShortString();
        uint16_t subsetCount = cursor.ReadU16();
        if (!cursor.CheckCount(subsetCount, 4)) return false;
        group.m_vecSubSets.resize(subsetCount);
        for (tagGeoSubSet& subset : group.m_vecSubSets) {
            subset.m_strName = cursor.ReadShortString();
            int16_t levelCount = cursor.ReadS16();
            // The empty subset stays in the list, so the subsets after it keep their index; the
            // same holds for a level without elements.
            if (levelCount <= 0) continue;
            if (!cursor.CheckCount(static_cast<uint64_t>(levelCount), 4)) return false;
            subset.m_vecLevels.resize(static_cast<size_t>(levelCount));
            for (tagGeoLevel& level : subset.m_vecLevels) {
                level.m_strName = cursor.ReadShortString();
                int16_t elementCount = cursor.ReadS16();
                if (elementCount <= 0) continue;
                // Two names and five s16.
                if (!cursor.CheckCount(static_cast<uint64_t>(elementCount), 2 + 2 + 10)) return false;
                level.m_vecElements.resize(static_cast<size_t>(elementCount));
                for (tagGeoElement& e : level.m_vecElements) {
                    e.m_strMeshName = cursor.ReadShortString();
                    e.m_strMaterialName = cursor.ReadShortString();
                    e.m_nColorFx = cursor.ReadS16();
                    e.m_nTexcoordFx = cursor.ReadS16();
                    e.m_nParticleFx = cursor.ReadS16();
                    e.m_nValue = cursor.ReadS16();
                    e.m_nMaterialAnim = cursor.ReadS16();
                    // An effect index past its list names no effect; the
                    // per-frame code skips that effect.
                    if (cursor.Failed()) return false;
                }
            }
        }
        if (cursor.Failed()) return false;
        // Groups past the display table are read and dropped.
        if (m_vecGroups.size() < static_cast<size_t>(kMaxGeoGroups)) m_vecGroups.push_back(std::move(group));
    }
    return !cursor.Failed();
}

bool Model::ReadAnimDescs(ModelReader& cursor) {
    int16_t count = cursor.ReadS16();
    // At least 10 bytes a description: name length (2), id (4), file index (2) and length (2).
    if (count > 0 && !cursor.CheckCount(static_cast<uint64_t>(count), 2 + 4 + 2 + 2)) return false;
    for (int16_t i = 0; i < count; ++i) {
        tagAnimDesc desc;
        std::memset(&desc, 0, sizeof(desc));
        const char* name = cursor.ReadShortString(sizeof(desc.m_szName) - 1);
        // The record was zeroed and one byte less than the buffer is copied, so the name stays
        // terminated even at full length.
        std::strncpy(desc.m_szName, name, sizeof(desc.m_szName) - 1);
        desc.m_nID = cursor.ReadU32();
        desc.m_nFileIndex = cursor.ReadS16();
        desc.m_nLength = cursor.ReadS16();
        if (cursor.Failed()) return false;

        // The file record exists even when the description is dropped below.
        if (m_mapJointAnim.find(desc.m_nFileIndex) == m_mapJointAnim.end())
            m_mapJointAnim[desc.m_nFileIndex] = new CJointAnim(desc.m_nFileIndex, this);
        // The first description wins: a later one with the same id or the same name is dropped, so
        // both maps hold the same set of records.
        if (m_mapAnimDescByID.count(desc.m_nID) || m_mapAnimDescByName.count(desc.m_szName)) continue;
        tagAnimDesc* kept = new tagAnimDesc(desc);
        m_mapAnimDescByID[kept->m_nID] = kept;
        m_mapAnimDescByName[kept->m_szName] = kept;
    }
    return true;
}

// Gives each texture the indices of the materials that name it. Several materials may share a
// texture, and a texture used by none gets an empty list. The lists are cleared first, so the
// method can be repeated.
void Model::RefleshTextureMaterialIndexArray() {
    for (tagShadeTexture* t : m_vecTextures) {
        t->m_vecMaterials.clear();
        for (size_t m = 0; m < m_vecMaterials.size(); ++m)
            if (m_vecMaterials[m]->m_strTextureName == t->m_strName) t->m_vecMaterials.push_back(static_cast<int>(m));
    }
}

void Model::RefleshGroupEleMaterialIndex() {
    ForEachElement(m_vecGroups, [this](tagGeoElement& e) {
        // An unknown name gives −1, which the index keeps as the mark for no material.
        e.m_nMaterialIndex = static_cast<int16_t>(GetMaterialIndexByName(e.m_strMaterialName.c_str()));
    });
}

void Model::RefleshGroupEleMeshIndex() {
    ForEachElement(m_vecGroups, [this](tagGeoElement& e) {
        // An unknown name gives −1, and LoadElementMesh then returns without opening a file.
        e.m_nMeshIndex = static_cast<int16_t>(GetMeshIndexByName(e.m_strMeshName.c_str()));
    });
}

// Reads the mesh file of one element, at most once per mesh: any state but STATE_NOT_LOADED
// returns at once, so elements can share a mesh and a failed file is not tried again.
void Model::LoadElementMesh(const tagGeoElement& element) {
    if (element.m_nMeshIndex < 0 || static_cast<size_t>(element.m_nMeshIndex) >= m_vecMeshes.size()) return;
    Mesh* mesh = m_vecMeshes[element.m_nMeshIndex];
    if (mesh->m_nLoadState != Mesh::STATE_NOT_LOADED || element.m_strMeshName.empty()) return;

    // For model path "a.bin" and mesh name "body" this is "a.bin.body.mesh".
    std::string path = m_strFilePath + "." + element.m_strMeshName + ".mesh";
    unsigned long size = 0;
    unsigned char* data = vx::resource::OpenFile(path.c_str(), &size);
    if (!data || size == 0) {
        vx::resource::CloseFile(data);
        mesh->m_nLoadState = Mesh::STATE_FAILED;
        vx::console::OutputEx(12, "Model[%d] Load Mesh[%s] Failed\n", m_nID, path.c_str());
        return;
    }
    ModelReader cursor(data, size);
    if (mesh->CreateFromBIN(cursor, this) != 1) {
        mesh->m_nLoadState = Mesh::STATE_FAILED;
        vx::console::OutputEx(12, "Mesh[%s] damaged at %zu: %s\n", path.c_str(), cursor.FailOffset(),
                              cursor.FailReason());
        vx::console::OutputEx(12, "Model[%d] Load Mesh[%s] Failed\n", m_nID, path.c_str());
    }
    // The buffer is released after both outcomes. The mesh has copied what it needs, and the
    // failure message above still used the reader.
    vx::resource::CloseFile(data);
}

void Model::CreateAnimFromBIN(const char* name) {
    const tagAnimDesc* desc = FindAnimDesc(name);
    if (desc) CreateAnimFromBIN(desc->m_nFileIndex);
}

void Model::CreateAnimFromBIN(int16_t fileIndex) {
    CJointAnim* record = GetJointAnim(fileIndex);
    if (!record || record->m_nState != CJointAnim::STATE_NOT_TRIED) return;
    // The result is recorded either way, so a missing or damaged file costs one attempt and leaves
    // the model usable.
    record->m_nState = record->CreateAnimFromBIN() == 1 ? CJointAnim::STATE_LOADED : CJointAnim::STATE_FAILED;
}

// Frees everything the model owns and empties the lists, so it can follow a failed load and then
// run again from the destructor. The path, the load state, the display table and the attach points
// are left as they are.
void Model::Destroy() {
    for (tagShadeTexture* t : m_vecTextures) {
        // The graphics texture is released before its record, which holds the only handle used
        // here; 0 means none was created.
        if (t->m_nTexture) vx::graphics::DeleteTexture(t->m_nTexture);
        delete t;
    }
    m_vecTextures.clear();
    DeleteAll(m_vecMaterials);
    DeleteAll(m_vecFxRibbon);
    DeleteAll(m_vecMeshes);
    for (AnimJoint* j : m_vecJoints) {
        j->Destroy();
        delete j;
    }
    m_vecJoints.clear();
    delete[] m_pPoseMatrices;
    delete[] m_pWorldMatrices;
    m_pPoseMatrices = nullptr;
    m_pWorldMatrices = nullptr;
    DeleteAll(m_vecFxColor);
    DeleteAll(m_vecFxTexcoord);
    DeleteAll(m_vecFxParticle);
    DeleteAll(m_vecFxLink);
    DeleteAll(m_vecFxMaterialAnim);
    // Both description maps point to the same records. The id map frees them, so the name map is
    // only cleared; deleting through both would free each record twice.
    DeleteAllValues(m_mapAnimDescByID);
    m_mapAnimDescByName.clear();
    DeleteAllValues(m_mapJointAnim);
    m_mapJointName.clear();
    m_vecGroups.clear();
    m_vecBoundingBoxes.clear();
}

// ---- Look-ups ----

int Model::GetMeshIndexByName(const char* name) const {
    if (!name) return -1;
    // The first mesh of that name wins, so with duplicates the later ones are not found by name.
    for (size_t i = 0; i < m_vecMeshes.size(); ++i)
        if (m_vecMeshes[i]->m_strName == name) return static_cast<int>(i);
    return -1;
}

int Model::GetMaterialIndexByName(const char* name) const {
    if (!name) return -1;
    // As with meshes, the lowest index wins when two materials share a name.
    for (size_t i = 0; i < m_vecMaterials.size(); ++i)
        if (m_vecMaterials[i]->m_strName == name) return static_cast<int>(i);
    return -1;
}

tagShadeTexture* Model::GetShadeTextureByName(const char* name) const {
    if (!name) return nullptr;
    for (tagShadeTexture* t : m_vecTextures)
        if (t->m_strName == name) return t;
    return nullptr;
}

Model::tagAnimDesc* Model::FindAnimDesc(const char* name) const {
    if (!name) return nullptr;
    auto it = m_mapAnimDescByName.find(name);
    return it == m_mapAnimDescByName.end() ? nullptr : it->second;
}

Model::tagAnimDesc* Model::FindAnimDescByID(uint32_t id) const {
    auto it = m_mapAnimDescByID.find(id);
    return it == m_mapAnimDescByID.end() ? nullptr : it->second;
}

Model::tagAnimDesc* Model::GetAnimDesc(unsigned int n) const {
    if (n >= m_mapAnimDescByName.size()) return nullptr;
    auto it = m_mapAnimDescByName.begin();
    // Walks the name map from its start, so n counts in the map's order and not in file order, and
    // the cost grows with n.
    std::advance(it, n);
    return it->second;
}

AnimJoint* Model::GetAnimJoint(unsigned int n) const { return n < m_vecJoints.size() ? m_vecJoints[n] : nullptr; }

int Model::GetJointIndexByName(const char* name) const {
    if (!name) return -1;
    auto it = m_mapJointName.find(name);
    // For joints sharing a name this is the last one read, unlike the mesh and material look-ups,
    // which give the first.
    return it == m_mapJointName.end() ? -1 : it->second;
}

Model::tagAttachPoint* Model::GetAttachPoint(ATTACHPOINT n) {
    int i = static_cast<int>(n);
    // The enum is compared as an int, so a value outside the table at either end gives null.
    return (i >= 0 && i < ATTACHPOINT_COUNT) ? &m_attachPoints[i] : nullptr;
}

CJointAnim* Model::GetJointAnim(int16_t fileIndex) const {
    auto it = m_mapJointAnim.find(fileIndex);
    return it == m_mapJointAnim.end() ? nullptr : it->second;
}

}  // namespace model
}  // namespace vx
