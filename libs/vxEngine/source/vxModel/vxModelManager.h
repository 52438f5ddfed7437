#pragma once
// The single owner of every loaded model. Models are named by id (0 to
// kMaxModelID); the file of each id comes from "model/modellist.xml". A model
// is read the first time anybody asks for its id, shared by every user, stamped
// with the game clock at each use and purged at moments the game chooses when
// idle for the configured time. The manager also owns the per-frame geometry
// streams and triangle-group pool of the model drawing, the shared scratch
// buffers of the per-frame calculation, the bounding-box cache and the current
// world-space id that keeps particles of different views apart.
//
// Constraint: every buffer is allocated by Create and reset in one step by
// Update; a frame allocates nothing. Main thread only; nothing is locked.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "km/mat4.h"
#include "km/vec2.h"
#include "km/vec3.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxModelRender.h"

namespace vx {
namespace model {

class Model;

const uint32_t kMaxModelID = 8999;
const uint32_t kModelCount = kMaxModelID + 1;
// Per-frame streams and pool shared by every triangle group of the frame.
const uint32_t kMaxFrameVertices = 80000;
const uint32_t kMaxFrameIndices = 240000;
const uint32_t kMaxTriangleGroups = 8192;
// Largest vertex or index count of one group.
const uint32_t kMaxGroupElements = 65500;

// Scratch buffers of kMaxMeshVertices entries each, allocated by
// Manager::Create and freed by Manager::Destroy: world positions, world normals
// and vertex colours of the mesh being assembled (indexed by vertex), and the
// merge buffers of the draw passes (positions, colours, texture coordinates,
// indices). Null before Create.
extern kmVec3* g_vertexPosBuffer;
extern kmVec3* g_vertexNormalBuffer;
extern uint32_t* g_diffColorBuffer;
extern kmVec2* g_texcoorderBuffer;
extern uint16_t* g_pvertexIndexBuffer;

// One entry of the model list; the engine uses only the path.
struct tagModelInfo {
    std::string m_strPath;  // below the folder "model"
    std::string m_strName;
    uint32_t m_nID;
    uint32_t m_nSimplifyID;

    tagModelInfo() : m_nID(0), m_nSimplifyID(0) {}
};

class Manager {
public:
    // The one manager, constructed on the first call.
    static Manager* GetInstance();

    ~Manager();

    // Allocates what is not yet allocated (model table, streams, pool, scratch
    // buffers), resets the frame counters and reads the model list. Returns 1.
    int Create();
    // Unloads every model, resets the frame counters and reads the model list
    // again; a missing or unparsable list leaves the entries as they were.
    void ReloadModelList();

    // The model of an id, loaded on demand with every group shown at subset 0,
    // level 0 and their textures created. An id that cannot be loaded logs
    // "Model[%d] not Found" and gives model 0 instead (null when model 0
    // cannot be loaded either). Null for ids above kMaxModelID or before Create.
    Model* GetModel(uint32_t nID);
    // Reads the model of an id into its slot; null when the id is out of range,
    // has no list path or its file cannot be read.
    Model* Load(uint32_t nID);
    // Unloads the model of an id when it is loaded.
    void DelModel(uint32_t nID);
    // Unloads every model idle for longer than the purge time
    // (vx::graphics::GetPurgeModelTimeElapse), except ids 11-14.
    void DeleteNotUseModel();

    // Start of the model frame: sets the world-space id, resets the pool, the
    // streams and every model's material lists, then advances the particles of
    // every loaded model.
    void Update(const kmMat4& billboardZ, const kmMat4& billboardY, int nWorldSpaceID);
    // Opaque pass, then blended pass, over every model drawn this frame, in id order.
    void RenderPass0();
    void RenderPass1();

    // The next pool entry with room for the counts, or null when a count is 0
    // or above kMaxGroupElements, the pool is spent or the streams are full.
    tagTriangleGroup* GetTriangleGroup(uint32_t nIndexCount, uint32_t nVertexCount);
    // Draws a list of groups with a shader type: three or fewer one call each,
    // more merged into calls of up to kMaxMeshVertices vertices and indices.
    void RenderTriangleGroup(int nType, tagTriangleGroup* pList, bool bDoubleColor);

    // The id's second bounding box (its only one when it has one), copied into
    // a cache on first request and never refreshed. A missing id gives model
    // 0's box; null for ids above kMaxModelID or without a box.
    const vx::math::BoundingBox* GetModelMaxBoundingBox(uint32_t nID);
    // Ids of all loaded models in increasing order: "3|250"; "" when none.
    std::string GetModelListInCache() const;

    // Unloads every model, frees the table, streams, pool and scratch buffers
    // and empties the box cache.
    void Destroy();

    int GetWorldSpaceID() const { return m_nCurWorldSpaceID; }
    void SetWorldSpaceID(int nID) { m_nCurWorldSpaceID = nID; }
    // The model of a loaded id without loading or stamping it; null otherwise.
    Model* GetLoadedModel(uint32_t nID) const;
    const tagModelInfo* GetModelInfo(uint32_t nID) const;

    // Frame counters.
    uint32_t GetUsedGroupCount() const { return m_nUsedGroups; }
    uint32_t GetUsedVertexCount() const { return m_nUsedVertices; }
    uint32_t GetUsedIndexCount() const { return m_nUsedIndices; }
    uint32_t GetTriangleCount() const { return m_nTriangles; }

private:
    Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    void UnloadAll();
    void ResetFrame();
    void FlushBatch(int nType, bool bDoubleColor, uint32_t& nVertices, uint32_t& nIndices);

    Model** m_ppModels;  // kModelCount slots, null where not loaded
    int m_nCurWorldSpaceID;
    std::vector<tagModelInfo> m_vecModelInfo;  // kModelCount entries
    kmVec3* m_pStreamPositions;
    uint32_t* m_pStreamColors;
    kmVec2* m_pStreamTexcoords;
    uint16_t* m_pStreamIndices;
    tagTriangleGroup* m_pGroupPool;
    uint32_t m_nUsedGroups;
    uint32_t m_nUsedVertices;
    uint32_t m_nUsedIndices;
    uint32_t m_nTriangles;
    std::map<uint32_t, vx::math::BoundingBox> m_mapBoundingBox;
};

}  // namespace model
}  // namespace vx
