// Model manager: the model list, loading and sharing by id, the idle purge,
// the per-frame pool and streams of triangle groups and their merged drawing,
// the passes over all models and the bounding-box cache.

#include "vxModel/vxModelManager.h"

#include <GLES2/gl2.h>
#include <tinyxml2.h>

#include <bitset>
#include <cstdio>
#include <cstring>

#include "shaders/ccGLStateCache.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxModel/vxModel.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"

namespace vx {
namespace model {

// Positions and colours serve both mesh assembly and the merging in RenderTriangleGroup, which
// overwrites them from element 0, so an assembled mesh must be copied out before a draw pass runs.
kmVec3* g_vertexPosBuffer = nullptr;
kmVec3* g_vertexNormalBuffer = nullptr;
uint32_t* g_diffColorBuffer = nullptr;
kmVec2* g_texcoorderBuffer = nullptr;
uint16_t* g_pvertexIndexBuffer = nullptr;

namespace {

const char* const kModelListFile = "model/modellist.xml";
// Longest model file name, "model/" and the list path.
const size_t kModelPathSize = 256;

int GetCurrentWorldSpaceID()
{
    return Manager::GetInstance()->GetWorldSpaceID();
}

void SetCurrentWorldSpaceID(int nID)
{
    Manager::GetInstance()->SetWorldSpaceID(nID);
}

// Exempts ids 11 to 14 inclusive from the idle purge only; DelModel and UnloadAll still remove
// them.
bool IsNeverPurged(uint32_t nID)
{
    return nID >= 11 && nID <= 14;
}

// Takes the pointer by reference so the owner's variable itself becomes null. Since delete[]
// accepts null, Destroy can run twice, and Create sees what it has to allocate again.
template <class T>
void FreeArray(T*& p)
{
    delete[] p;
    p = nullptr;
}

// Ids whose "not Found" line was written, until the manager is destroyed.
std::bitset<kModelCount>& NotFoundLogged()
{
    static std::bitset<kModelCount> s_logged;
    return s_logged;
}

}  // namespace

Manager* Manager::GetInstance()
{
    // Construction registers the world-space callbacks but allocates no buffers, so GetModel
    // returns null until Create has run.
    static Manager s_manager;
    return &s_manager;
}

Manager::Manager()
    : m_ppModels(nullptr),
      m_nCurWorldSpaceID(0),
      m_vecModelInfo(kModelCount),
      m_pStreamPositions(nullptr),
      m_pStreamColors(nullptr),
      m_pStreamTexcoords(nullptr),
      m_pStreamIndices(nullptr),
      m_pGroupPool(nullptr),
      m_nUsedGroups(0),
      m_nUsedVertices(0),
      m_nUsedIndices(0),
      m_nTriangles(0)
{
    vx::graphics::SetWorldSpaceIDAccess(&GetCurrentWorldSpaceID, &SetCurrentWorldSpaceID);
}

Manager::~Manager()
{
    // The callbacks reach the manager through GetInstance, so they are withdrawn before its
    // contents are torn down.
    vx::graphics::SetWorldSpaceIDAccess(nullptr, nullptr);
    Destroy();
}

// Each buffer is tested on its own, so a repeated call keeps existing allocations, yet it still
// unloads every model through ReloadModelList.
int Manager::Create()
{
    // The trailing parentheses zero the table. A null slot is what marks an id as not loaded;
    // without them the UnloadAll below would delete garbage pointers.
    if (!m_ppModels)
        m_ppModels = new Model*[kModelCount]();
    if (!m_pStreamPositions)
        m_pStreamPositions = new kmVec3[kMaxFrameVertices];
    if (!m_pStreamColors)
        m_pStreamColors = new uint32_t[kMaxFrameVertices]();
    if (!m_pStreamTexcoords)
        m_pStreamTexcoords = new kmVec2[kMaxFrameVertices];
    if (!m_pStreamIndices)
        m_pStreamIndices = new uint16_t[kMaxFrameIndices]();
    if (!m_pGroupPool)
        m_pGroupPool = new tagTriangleGroup[kMaxTriangleGroups]();
    if (!g_vertexPosBuffer)
        g_vertexPosBuffer = new kmVec3[kMaxMeshVertices];
    if (!g_vertexNormalBuffer)
        g_vertexNormalBuffer = new kmVec3[kMaxMeshVertices];
    if (!g_diffColorBuffer)
        g_diffColorBuffer = new uint32_t[kMaxMeshVertices]();
    if (!g_texcoorderBuffer)
        g_texcoorderBuffer = new kmVec2[kMaxMeshVertices];
    if (!g_pvertexIndexBuffer)
        g_pvertexIndexBuffer = new uint16_t[kMaxMeshVertices]();
    ResetFrame();
    ReloadModelList();
    return 1;
}

void Manager::ReloadModelList()
{
    // Every Model pointer handed out earlier is invalid after this, even when the list then fails
    // to open.
    UnloadAll();
    m_nUsedGroups = 0;
    m_nUsedVertices = 0;
    m_nUsedIndices = 0;

    tinyxml2::XMLDocument doc;
    if (!vx::resource::OpenXMLDocument(kModelListFile, &doc))
        return;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root)
        return;
    // Entries are overwritten one at a time and never cleared first: an id absent from the new
    // list keeps its former path, and an id listed twice takes the values of its last element.
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const uint32_t id = vx::math::str2uint32(e->Attribute("id"));
        if (id > kMaxModelID)
            continue;
        const char* path = e->Attribute("path");
        const char* name = e->Attribute("name");
        const char* simplify = e->Attribute("simplifyid");
        tagModelInfo& info = m_vecModelInfo[id];
        // A missing attribute comes back as null, which std::string must not be given. The empty
        // path stored instead makes Load return null for that id.
        info.m_strPath = path ? path : "";
        info.m_strName = name ? name : "";
        info.m_nID = id;
        info.m_nSimplifyID = simplify ? vx::math::str2uint32(simplify) : 0;
    }
}

Model* Manager::Load(uint32_t nID)
{
    if (nID > kMaxModelID || !m_ppModels)
        return nullptr;
    const std::string& listPath = m_vecModelInfo[nID].m_strPath;
    if (listPath.empty())
        return nullptr;
    char path[kModelPathSize];
    // snprintf returns the length it needed, without the terminator, so a result of 256 or more
    // means truncation. With 6 characters for "model/", a list path may have up to 249.
    const int n = std::snprintf(path, sizeof(path), "model/%s", listPath.c_str());
    if (n < 0 || static_cast<size_t>(n) >= sizeof(path)) {
        vx::console::OutputEx(12, "Model[%d] path too long\n", static_cast<int>(nID));
        return nullptr;
    }
    // A model already in the slot goes before the new one is read, so a failed read leaves the
    // slot empty. The early returns above leave an existing model in place.
    DelModel(nID);

    Model* model = new Model(static_cast<int>(nID));
    if (!model->Create(path)) {
        delete model;  // the destructor releases what was read
        return nullptr;
    }
    // Stored only once Create has succeeded, so the passes over the table never meet a half-read
    // model.
    m_ppModels[nID] = model;
    return model;
}

Model* Manager::GetModel(uint32_t nID)
{
    if (nID > kMaxModelID || !m_ppModels)
        return nullptr;
    if (Model* model = m_ppModels[nID]) {
        // This stamp is what DeleteNotUseModel measures idleness from. A user that keeps the
        // pointer without asking again does not renew it and may find the model purged.
        model->m_nLastUseTime = vx::time::GetCurTime();
        return model;
    }
    // The group and texture setup happens only on this path; a direct call to Load returns the
    // model without it.
    if (Model* model = Load(nID)) {
        model->ShowGroup(true, 0, 0);
        model->LoadCurGroupTexture();
        return model;
    }
    // Asked again every frame by whatever draws it: one line per id.
    if (!NotFoundLogged()[nID]) {
        // Only the message is remembered, not the failure: each later request for the id tries
        // Load again.
        NotFoundLogged()[nID] = true;
        vx::console::OutputEx(12, "Model[%d] not Found\n", static_cast<int>(nID));
    }
    // The recursion is at most one level deep, because a failing id 0 returns null. The slot of
    // nID stays empty, so the caller holds the shared model 0 and not a copy.
    return nID == 0 ? nullptr : GetModel(0);
}

Model* Manager::GetLoadedModel(uint32_t nID) const
{
    return (nID <= kMaxModelID && m_ppModels) ? m_ppModels[nID] : nullptr;
}

const tagModelInfo* Manager::GetModelInfo(uint32_t nID) const
{
    // An id the list never named still gives an entry, with an empty path and m_nID 0.
    return nID <= kMaxModelID ? &m_vecModelInfo[nID] : nullptr;
}

void Manager::DelModel(uint32_t nID)
{
    if (nID > kMaxModelID || !m_ppModels || !m_ppModels[nID])
        return;
    Model* model = m_ppModels[nID];
    // The slot is cleared before the teardown, so a lookup in the table meanwhile finds no model
    // instead of a dying one.
    m_ppModels[nID] = nullptr;
    model->Destroy();
    delete model;
}

void Manager::DeleteNotUseModel()
{
    if (!m_ppModels)
        return;
    const uint32_t now = vx::time::GetCurTime();
    const uint32_t purgeTime = vx::graphics::GetPurgeModelTimeElapse();
    int counted = 0;
    int purged = 0;
    for (uint32_t id = 0; id < kModelCount; ++id) {
        Model* model = m_ppModels[id];
        if (!model || IsNeverPurged(id))
            continue;
        ++counted;
        // The comparison is strict: with a purge time of 60000, a model idle for exactly 60000
        // stays and one idle for 60001 goes.
        if (now - model->m_nLastUseTime > purgeTime) {
            vx::console::OutputEx(14, "Destroy Model[%d]\n", static_cast<int>(id));
            DelModel(id);
            ++purged;
        }
    }
    // The first number includes the models just purged and leaves out the exempt ids. With five
    // models loaded, one of them id 12, and two purged, it reports 4 and 2.
    vx::console::OutputEx(14, "已读取模型共计%d个,本次清除%d个 \n", counted, purged);
}

void Manager::UnloadAll()
{
    if (!m_ppModels)
        return;
    for (uint32_t id = 0; id < kModelCount; ++id)
        DelModel(id);
}

// Only counters change. Groups handed out earlier still point into storage that will be reused, so
// material lists holding them must be emptied before new groups are requested, as Update does.
void Manager::ResetFrame()
{
    m_nTriangles = 0;
    m_nUsedGroups = 0;
    m_nUsedVertices = 0;
    m_nUsedIndices = 0;
}

// ---- Frame ----

void Manager::Update(const kmMat4& billboardZ, const kmMat4& billboardY, int nWorldSpaceID)
{
    // Set before the loop so that whatever asks for the id during Model::Update gets the one of
    // this view.
    m_nCurWorldSpaceID = nWorldSpaceID;
    ResetFrame();
    if (!m_ppModels)
        return;
    for (uint32_t id = 0; id < kModelCount; ++id) {
        // Read straight from the table and not through GetModel, which would stamp every model as
        // used and defeat the purge.
        Model* model = m_ppModels[id];
        if (!model)
            continue;
        // The pool the lists point into starts over; lists no pass emptied
        // (materials of no texture, unknown blend modes, undrawn models) go too.
        for (tagShadeMaterial* material : model->m_vecMaterials)
            ClearTriangleGroups(material);
        model->Update(billboardZ, billboardY);
    }
}

void Manager::RenderPass0()
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    if (!m_ppModels)
        return;
    for (uint32_t id = 0; id < kModelCount; ++id) {
        Model* model = m_ppModels[id];
        // m_bDrawn stays set because RenderPass1 still needs it. Running the passes in the other
        // order would leave nothing to draw here.
        if (model && model->m_bDrawn)
            model->BatchRenderNormalPass();
    }
}

void Manager::RenderPass1()
{
    // Blended surfaces are tested against the opaque depth but do not write their own, so they
    // cannot hide one another; with culling off both faces are drawn.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    if (m_ppModels) {
        for (uint32_t id = 0; id < kModelCount; ++id) {
            Model* model = m_ppModels[id];
            if (model && model->m_bDrawn) {
                model->BatchRenderBlendPass();
                // Cleared after the last pass, so a model must be marked again to be drawn in the
                // next frame.
                model->m_bDrawn = false;
            }
        }
    }
    // Depth writes must come back on, since glClear leaves the depth buffer untouched while the
    // mask is off. GL_ONE, GL_ZERO makes new colour replace the old.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    cc::ccGLBlendFunc(GL_ONE, GL_ZERO);
}

tagTriangleGroup* Manager::GetTriangleGroup(uint32_t nIndexCount, uint32_t nVertexCount)
{
    if (!m_pGroupPool || nIndexCount == 0 || nVertexCount == 0 || nIndexCount > kMaxGroupElements ||
        nVertexCount > kMaxGroupElements)
        return nullptr;
    // All limits are checked before anything is taken, so a refusal uses up nothing. With 79998
    // vertices used, a request for 4 would reach 80002 and gets null.
    if (m_nUsedGroups >= kMaxTriangleGroups || m_nUsedVertices + nVertexCount > kMaxFrameVertices ||
        m_nUsedIndices + nIndexCount > kMaxFrameIndices)
        return nullptr;
    tagTriangleGroup* group = &m_pGroupPool[m_nUsedGroups++];
    // The three vertex arrays share one offset, so element i of each describes the same vertex.
    group->m_pPositions = m_pStreamPositions + m_nUsedVertices;
    group->m_pColors = m_pStreamColors + m_nUsedVertices;
    group->m_pTexcoords = m_pStreamTexcoords + m_nUsedVertices;
    group->m_pIndices = m_pStreamIndices + m_nUsedIndices;
    group->m_pNext = nullptr;
    // The cast loses nothing, as both counts are at most kMaxGroupElements (65500).
    group->m_nVertexCount = static_cast<uint16_t>(nVertexCount);
    group->m_nIndexCount = static_cast<uint16_t>(nIndexCount);
    m_nUsedVertices += nVertexCount;
    m_nUsedIndices += nIndexCount;
    return group;
}

// Draws what the merge buffers hold and restarts both of the caller's cursors. The batch may be
// empty, in which case the draw call gets an index count of 0.
void Manager::FlushBatch(int nType, bool bDoubleColor, uint32_t& nVertices, uint32_t& nIndices)
{
    RenderTriangleListForModel(nType, nIndices, g_vertexPosBuffer, g_diffColorBuffer, g_texcoorderBuffer,
                               g_pvertexIndexBuffer, bDoubleColor);
    nVertices = 0;
    nIndices = 0;
}

void Manager::RenderTriangleGroup(int nType, tagTriangleGroup* pList, bool bDoubleColor)
{
    // Counting stops at four, since only "more than three" matters; an empty list draws nothing.
    int groups = 0;
    for (const tagTriangleGroup* g = pList; g && groups <= 3; g = g->m_pNext)
        ++groups;

    const bool merge = groups > 3 && g_vertexPosBuffer && g_diffColorBuffer && g_texcoorderBuffer &&
                       g_pvertexIndexBuffer;
    if (!merge) {
        for (const tagTriangleGroup* g = pList; g; g = g->m_pNext) {
            RenderTriangleListForModel(nType, g->m_nIndexCount, g->m_pPositions, g->m_pColors, g->m_pTexcoords,
                                       g->m_pIndices, bDoubleColor);
            m_nTriangles += g->m_nIndexCount / 3u;
        }
        return;
    }

    uint32_t vertices = 0;
    uint32_t indices = 0;
    for (const tagTriangleGroup* g = pList; g; g = g->m_pNext) {
        if (g->m_nVertexCount == 0 || g->m_nIndexCount == 0)
            continue;
        if (g->m_nVertexCount > kMaxMeshVertices || g->m_nIndexCount > kMaxMeshVertices) {
            // Too large for the merge buffers: drawn from its own streams,
            // after what was merged before it.
            FlushBatch(nType, bDoubleColor, vertices, indices);
            RenderTriangleListForModel(nType, g->m_nIndexCount, g->m_pPositions, g->m_pColors, g->m_pTexcoords,
                                       g->m_pIndices, bDoubleColor);
            m_nTriangles += g->m_nIndexCount / 3u;
            continue;
        }
        // After the flush the group is sure to fit, as larger ones were handled above.
        if (vertices + g->m_nVertexCount > kMaxMeshVertices || indices + g->m_nIndexCount > kMaxMeshVertices)
            FlushBatch(nType, bDoubleColor, vertices, indices);
        std::memcpy(g_vertexPosBuffer + vertices, g->m_pPositions, sizeof(kmVec3) * g->m_nVertexCount);
        std::memcpy(g_diffColorBuffer + vertices, g->m_pColors, sizeof(uint32_t) * g->m_nVertexCount);
        std::memcpy(g_texcoorderBuffer + vertices, g->m_pTexcoords, sizeof(kmVec2) * g->m_nVertexCount);
        // Indices are relative to their own group, so they are shifted by the vertices already
        // merged: behind 10 vertices, index 2 becomes 12.
        for (uint32_t i = 0; i < g->m_nIndexCount; ++i)
            g_pvertexIndexBuffer[indices + i] = static_cast<uint16_t>(g->m_pIndices[i] + vertices);
        vertices += g->m_nVertexCount;
        indices += g->m_nIndexCount;
        m_nTriangles += g->m_nIndexCount / 3u;
    }
    // Draws the remainder that never filled a batch.
    FlushBatch(nType, bDoubleColor, vertices, indices);
}

// ---- Boxes and reports ----

const vx::math::BoundingBox* Manager::GetModelMaxBoundingBox(uint32_t nID)
{
    if (nID > kMaxModelID)
        return nullptr;
    // A hit neither loads nor stamps the model, so asking for a box does not keep it from the
    // purge.
    auto it = m_mapBoundingBox.find(nID);
    if (it != m_mapBoundingBox.end())
        return &it->second;
    // When the fallback answers, model 0's box is cached under nID itself.
    const Model* model = GetModel(nID);
    if (!model || model->m_vecBoundingBoxes.empty())
        return nullptr;
    const vx::math::BoundingBox& box =
        model->m_vecBoundingBoxes.size() > 1 ? model->m_vecBoundingBoxes[1] : model->m_vecBoundingBoxes[0];
    // Map nodes do not move on later insertions, so the address holds until Destroy clears the
    // cache, even after the model is purged.
    return &m_mapBoundingBox.emplace(nID, box).first->second;
}

std::string Manager::GetModelListInCache() const
{
    std::string text;
    if (!m_ppModels)
        return text;
    char item[16];
    for (uint32_t id = 0; id < kModelCount; ++id) {
        if (!m_ppModels[id])
            continue;
        std::snprintf(item, sizeof(item), text.empty() ? "%d" : "|%d", static_cast<int>(id));
        text += item;
    }
    return text;
}

void Manager::Destroy()
{
    // Must precede freeing the table: UnloadAll does nothing without it, and FreeArray releases
    // only the slots, not the models they point to.
    UnloadAll();
    FreeArray(m_ppModels);
    FreeArray(m_pStreamPositions);
    FreeArray(m_pStreamColors);
    FreeArray(m_pStreamTexcoords);
    FreeArray(m_pStreamIndices);
    FreeArray(m_pGroupPool);
    FreeArray(g_vertexPosBuffer);
    FreeArray(g_vertexNormalBuffer);
    FreeArray(g_diffColorBuffer);
    FreeArray(g_texcoorderBuffer);
    FreeArray(g_pvertexIndexBuffer);
    m_mapBoundingBox.clear();
    NotFoundLogged().reset();
    ResetFrame();
}

}  // namespace model
}  // namespace vx
