#pragma once
// A model of the engine: one binary model file (textures, materials, mesh
// names, joints, effect blocks, geometry groups, animation descriptions,
// boxes, attach points) plus one ".mesh" side file per mesh and one ".anim"
// side file per animation, read on demand.
//
// Data and loading live in vxModel.cpp. The per-frame calculation, group
// selection, drawing and reports (ShowGroup, LoadCurGroupMesh,
// LoadCurGroupTexture, Calculate, CalculateAttachPoint, CalculateRibbon,
// GetFaceNum, GetModelMtlInfo, Update, Render, BatchRender*Pass,
// RenderOutLine, Mesh::CalculateBillboard) are defined with the model
// instance (vxModelInstance.cpp / vxModelRender.cpp).
//
// Every reader walks its buffer with ModelReader; a damaged file is refused
// whole with a console line, never read past its end.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "km/mat4.h"
#include "km/vec3.h"
#include "vxMath/vxMath.h"

namespace vx {
namespace model {

class ModelReader;
class AnimJoint;
class CJointAnim;
class FxColor;
class FxTexcoord;
class FxParticle;
class FxLink;
class FxRibbon;
class FxMaterialAnim;
class Model;
struct tagTriangleGroup;
struct tagAnimInfo;

// Attach points 0-22; the game's attach-point constants use the same numbers.
enum ATTACHPOINT { ATTACHPOINT_FIRST = 0, ATTACHPOINT_LAST = 22, ATTACHPOINT_COUNT = 23 };

// Geometry limits shared by the reader and the per-frame scratch buffers.
const uint32_t kMaxMeshVertices = 12000;  // size of the scratch buffers
const int kMaxGeoGroups = 32;             // groups kept (and display-table entries)
const int kMaxParticleEmitters = 16;      // emitter blocks a model may hold

// Blend modes of tagShadeMaterial::m_nBlendMode.
enum BLENDMODE {
    BLEND_OPAQUE = 0,
    BLEND_TRANSPARENT = 1,
    BLEND_ALPHA_BLEND = 2,
    BLEND_ADDITIVE_COLOR = 3,
    BLEND_ADDITIVE_ALPHA = 4,
    BLEND_MODULATESRC_DEST = 5,
    BLEND_MODULATEDEST_SRC = 6,
    BLEND_COLORADD = 7,
};

struct tagShadeTexture {
    std::string m_strName;
    std::string m_strPath;       // below "texture/"; backslashes read as slashes
    unsigned int m_nTexture;     // texture handle, 0 until created
    std::vector<int> m_vecMaterials;  // indices of the materials that use it

    tagShadeTexture() : m_nTexture(0) {}
};

struct tagShadeMaterial {
    std::string m_strName;
    std::string m_strTextureName;
    float m_fValues[4];          // kept; not read by the drawing
    uint32_t m_nBlendMode;       // BLENDMODE
    uint32_t m_nBillboardType;   // 1 about y, 2 facing the camera, else none
    uint32_t m_bTwoSided;        // nonzero: no culling
    uint32_t m_nValue;           // kept; not read
    uint32_t m_bDoubleColor;     // nonzero: colour-scale shader at 2x
    // This frame's triangle groups; filled by the calculation, emptied by the
    // draw passes.
    tagTriangleGroup* m_pTriangleHead;
    tagTriangleGroup* m_pTriangleTail;

    tagShadeMaterial();
};

// Vertex in memory: position and normal in its joint's space after loading.
struct tagMeshVertex {
    float x, y, z;
    float nx, ny, nz;
    uint16_t joint0;
    uint16_t joint1;
    float weight0;  // 1.0: bound to joint0 alone
    float weight1;  // 0
};

struct tagMeshCorner {
    float u, v;
    uint16_t vertex;  // the vertex this corner belongs to
};

struct tagMeshFace {
    uint16_t vertices[3];
    uint16_t corners[3];
};
static_assert(sizeof(tagMeshFace) == 12, "tagMeshFace is the 12-byte file record");

struct tagGeometrySet {
    float m_fValue;  // 1.0
    tagMeshVertex* m_pVertices;
    uint32_t m_nVertexCount;
    uint32_t* m_pColors;  // bytes red, green, blue, alpha in memory order
    uint32_t m_nColorCount;
    tagMeshCorner* m_pCorners;
    uint32_t m_nCornerCount;
    tagMeshFace* m_pFaces;
    uint32_t m_nFaceCount;

    tagGeometrySet();
};

class Mesh {
public:
    enum { STATE_NOT_LOADED = 0, STATE_LOADED = 1, STATE_LOADING = 2, STATE_FAILED = 255 };
    static const int kGeometrySets = 3;

    explicit Mesh(const std::string& name);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Reads one mesh file at the cursor into set 0 and moves each vertex into
    // its joint's space. 1, or 0 when the file is damaged: over
    // kMaxMeshVertices vertices, a joint index outside the model's joints (for
    // a model that has joints), a face index outside the vertices or corners,
    // or data past the end. On 0 the mesh holds no geometry; the caller marks
    // it failed.
    int CreateFromBIN(ModelReader& cursor, Model* model);
    // Re-places the world positions of a billboard element (model instance).
    void CalculateBillboard(int set, const kmMat4& matrix, Model* model);
    // Frees the geometry and index arrays.
    void Destroy();

    std::string m_strName;
    uint8_t m_nLoadState;
    uint16_t m_nValue;  // kept; not read
    // Three indices per face: corners in file order, and reversed (c0, c2, c1)
    // for mirrored instances.
    uint16_t* m_pIndices;
    uint16_t* m_pIndicesReversed;
    uint32_t m_nIndexCount;
    tagGeometrySet m_sets[kGeometrySets];
    uint32_t m_nMaxVertexCount;
    bool m_bVertexRead;
};

class Model {
public:
    struct tagGeoElement {
        std::string m_strMeshName;
        std::string m_strMaterialName;
        int16_t m_nMeshIndex;      // resolved after reading; −1 none
        int16_t m_nMaterialIndex;  // resolved after reading; −1 none
        int16_t m_nColorFx;        // negative: none
        int16_t m_nTexcoordFx;
        int16_t m_nParticleFx;
        int16_t m_nValue;          // kept; not read
        int16_t m_nMaterialAnim;
        uint8_t m_nFlag;

        tagGeoElement()
            : m_nMeshIndex(-1), m_nMaterialIndex(-1), m_nColorFx(-1), m_nTexcoordFx(-1), m_nParticleFx(-1),
              m_nValue(0), m_nMaterialAnim(-1), m_nFlag(0) {}
    };
    struct tagGeoLevel {
        std::string m_strName;
        std::vector<tagGeoElement> m_vecElements;
    };
    struct tagGeoSubSet {
        std::string m_strName;
        std::vector<tagGeoLevel> m_vecLevels;
    };
    struct tagGeoGroup {
        std::string m_strName;
        std::vector<tagGeoSubSet> m_vecSubSets;
    };
    struct tagAnimDesc {
        char m_szName[64];
        uint32_t m_nID;
        int16_t m_nFileIndex;  // the animation file, and the value callers play
        int16_t m_nLength;     // ms
    };
    struct tagAttachPoint {
        int16_t m_nJoint;  // joint index; negative: none
        kmMat4 m_mat;      // not filled by the engine
    };
    // One entry of the group display table.
    struct tagGroupShow {
        uint8_t m_bShow;
        uint32_t m_nSubSet;
        uint32_t m_nLevel;
        uint32_t m_nValue;
    };

    enum { STATE_NEW = 0, STATE_LOADED = 1, STATE_FAILED = 255 };

    // The time of last use starts at the game clock.
    explicit Model(int nID);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Remembers path as the model's file path, reads it (CreateFromBIN) and
    // logs "CreateModel[%d] Suc" (level 9) or "... Failed" (level 12). The load
    // state becomes 1 or 255. Returns the reader's result.
    bool Create(const char* path);
    // Reads the model file, then the meshes of subset 0 / level 0 of every
    // group and every described animation. false: missing file (silent), wrong
    // version or damaged file (console line); the model then holds nothing.
    bool CreateFromBIN(const char* path);
    // Loads the animation file of a description by name; nothing when unknown.
    void CreateAnimFromBIN(const char* name);
    // Loads an animation file once (record state 0 only): state 1 on success,
    // 255 otherwise.
    void CreateAnimFromBIN(int16_t fileIndex);
    // Reads one element's mesh file when its mesh is still in state 0 and its
    // mesh name is not empty; a missing or damaged file leaves the mesh failed
    // (logged once). Shared with the per-frame calculation.
    void LoadElementMesh(const tagGeoElement& element);
    // Releases everything the model holds; the display table, the attach
    // points and the identity fields stay.
    void Destroy();

    // Look-ups (−1 / null when absent).
    int GetMeshIndexByName(const char* name) const;
    int GetMaterialIndexByName(const char* name) const;
    tagShadeTexture* GetShadeTextureByName(const char* name) const;
    tagAnimDesc* FindAnimDesc(const char* name) const;
    tagAnimDesc* FindAnimDescByID(uint32_t id) const;
    // n-th description in name order.
    tagAnimDesc* GetAnimDesc(unsigned int n) const;
    AnimJoint* GetAnimJoint(unsigned int n) const;
    int GetJointIndexByName(const char* name) const;
    // Null when n is outside 0-22.
    tagAttachPoint* GetAttachPoint(ATTACHPOINT n);
    CJointAnim* GetJointAnim(int16_t fileIndex) const;

    void RefleshTextureMaterialIndexArray();
    void RefleshGroupEleMaterialIndex();
    void RefleshGroupEleMeshIndex();

    // Model instance (vxModelInstance.cpp).
    void ShowGroup(bool show, uint32_t subset, uint32_t level);
    void ShowGroup(bool show, uint32_t group, uint32_t subset, uint32_t level, uint32_t value);
    // Reads the mesh files that the shown group levels need.
    void LoadCurGroupMesh();
    void LoadCurGroupTexture();
    void Calculate(int set, uint32_t color, tagAnimInfo& animInfo, uint64_t instanceKey);
    int CalculateAttachPoint(ATTACHPOINT point, tagAnimInfo& animInfo, kmMat4& matrix);
    void CalculateRibbon(tagAnimInfo& animInfo);
    int GetFaceNum();
    std::string GetModelMtlInfo();
    // Drawing (vxModelRender.cpp).
    void Update(const kmMat4& billboardZ, const kmMat4& billboardY);
    void BatchRenderNormalPass();
    void BatchRenderBlendPass();
    void Render(const kmMat4& billboardZ, const kmMat4& billboardY);
    void RenderOutLine(tagAnimInfo& animInfo, uint32_t color, float width);

    // Identity and state.
    int m_nID;
    std::string m_strFilePath;
    int16_t m_nVersion;
    uint8_t m_nLoadState;
    uint32_t m_nLastUseTime;  // game clock, ms
    bool m_bDrawn;            // drawn this frame
    uint8_t m_bClamp;         // textures sampled clamp-to-edge

    std::vector<tagShadeTexture*> m_vecTextures;
    std::vector<tagShadeMaterial*> m_vecMaterials;
    std::vector<Mesh*> m_vecMeshes;
    std::vector<AnimJoint*> m_vecJoints;
    std::map<std::string, int> m_mapJointName;
    // One matrix per joint: the animated model-space pose and world × pose.
    // Null when the model has no joints.
    kmMat4* m_pPoseMatrices;
    kmMat4* m_pWorldMatrices;

    std::vector<FxColor*> m_vecFxColor;
    std::vector<FxTexcoord*> m_vecFxTexcoord;
    std::vector<FxParticle*> m_vecFxParticle;
    std::vector<FxLink*> m_vecFxLink;
    std::vector<FxRibbon*> m_vecFxRibbon;
    std::vector<FxMaterialAnim*> m_vecFxMaterialAnim;

    std::vector<tagGeoGroup> m_vecGroups;  // at most kMaxGeoGroups
    tagGroupShow m_groupShow[kMaxGeoGroups];

    std::map<uint32_t, tagAnimDesc*> m_mapAnimDescByID;
    std::map<std::string, tagAnimDesc*> m_mapAnimDescByName;  // name order
    std::map<int16_t, CJointAnim*> m_mapJointAnim;

    std::vector<vx::math::BoundingBox> m_vecBoundingBoxes;
    tagAttachPoint m_attachPoints[ATTACHPOINT_COUNT];

private:
    bool ReadModel(ModelReader& cursor);
    bool ReadEffects(ModelReader& cursor);
    bool ReadGroups(ModelReader& cursor);
    bool ReadAnimDescs(ModelReader& cursor);
    bool CheckEffectIndices(ModelReader& cursor);
};

}  // namespace model
}  // namespace vx
