#pragma once
// The backdrop of a scene: parallax layers of models and model instances
// placed in the world, which may block movement with their collision
// rectangles. Loaded from the map XML named by the scene configuration,
// together with its ".block" walkability grid.

#include <cstdint>
#include <list>

#include "vxMath/vxMath.h"
#include "vxModel/vxModelInstance.h"

// Debug flags g_bShowBox and g_showModelInfo live with the game manager.

class CMainCamera;

struct tagLayerModelInfo {
    tagLayerModelInfo() = default;
    ~tagLayerModelInfo();
    tagLayerModelInfo(const tagLayerModelInfo&) = delete;
    tagLayerModelInfo& operator=(const tagLayerModelInfo&) = delete;

    uint32_t nModelID = 0;
    vx::model::tagAnimInfo animInfo;
    float fXOffset = 0.0f;
    float fYOffset = 0.0f;
};

struct tagLayerInfo {
    tagLayerInfo() = default;
    virtual ~tagLayerInfo();
    tagLayerInfo(const tagLayerInfo&) = delete;
    tagLayerInfo& operator=(const tagLayerInfo&) = delete;

    // Parallax divisor (0 is drawn as 1).
    float fSpeed = 0.0f;
    float fZ = 0.0f;
    std::list<tagLayerModelInfo*> listModel;
};

// Farthest layer (greatest z) first.
struct tagLayerZSort {
    bool operator()(const tagLayerInfo* a, const tagLayerInfo* b) const { return a->fZ > b->fZ; }
};

class CModelInstance {
public:
    CModelInstance() = default;

    void Render(CMainCamera* pCamera, vx::math::Frustum* pFrustum);
    void Display2DContent();

    uint32_t m_nModelID = 0;
    int32_t m_nCollision = 0;
    bool m_bVisible = false;
    // Left, right, top (smaller y), bottom; valid once m_bRectSet.
    RECTF m_rect{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bRectSet = false;
    float m_fPosX = 0.0f;
    float m_fPosY = 0.0f;
    float m_fPosZ = 0.0f;
    vx::model::tagAnimInfo m_animInfo;
};

class CMap {
public:
    CMap() = default;
    virtual ~CMap();
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    // Reads the map file and its "<path>.block" grid. False (with a console
    // line) when the file cannot be read; the grid then keeps its cells.
    bool LoadMap(const char* pszPath);
    // Reads a map from XML text (no grid).
    bool LoadMapFromText(const char* pszText);
    void RenderMap(CMainCamera* pCamera, vx::math::Frustum* pFrustum);
    void Display2DContent();
    // The first colliding instance whose rectangle overlaps (edges included).
    int CheckCollision(const RECTF& rect, CModelInstance*& pInstance);

    // Parallax x offset of a layer for a camera x.
    static float LayerOffset(float fSpeed, float fCameraX, float fAspect);
    // The camera x range over which the drawn layers cover the whole view
    // width (fHalfWidth either side of the camera) at the aspect: per layer
    // the span of its models when they leave no gap, else of each model; the
    // widest bound of any layer on each side. False when no layer can cover
    // the view (no model box, or all narrower than the view).
    bool GroundViewRange(float fAspect, float fHalfWidth, float& fMinX, float& fMaxX) const;
    // A followed camera's x kept so the view (4 x aspect x zoom either side)
    // stays inside the walk fMinX..fMaxX (the lower bound first) and then
    // inside the map's drawn ground, beyond which only the clear colour shows.
    // pMap may be null (the walk alone).
    static float ViewXOnGround(const CMap* pMap, float x, float fMinX, float fMaxX, float fAspect, float fZoom);

    const std::list<CModelInstance*>& GetInstances() const { return m_listInstance; }
    const std::list<tagLayerInfo*>& GetLayers() const { return m_listLayer; }

private:
    bool ReadDocument(void* pDocument);

    std::list<CModelInstance*> m_listInstance;
    std::list<tagLayerInfo*> m_listLayer;
};
