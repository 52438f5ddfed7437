/*
 * Loads a map from XML into two owned lists, scrolling layers of models and single placed models,
 * and walks both on every render. Loading fills the lists and puts the layers in order; RenderMap
 * then shifts each layer by LayerOffset, culls its models against the frustum and advances their
 * animations. GroundViewRange uses the same offset formula to work out where the layers fill the
 * view, and ViewXOnGround holds the camera x to that range. CheckCollision reads rectangles that
 * CModelInstance::Render stores, so an instance must have been rendered before it can be hit.
 */
#include "scene/Map.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameManager.h"
#include "scene/maincamera.h"
#include "scene/PathAStar.h"
#include "scene/SceneConfigMgr.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"

namespace {

// Animation 0 advances: restarts after its length, else by the frame's time.
void AdvanceAnim(vx::model::tagAnimInfo& info)
{
    // The test comes before the step, so the time may pass the length for one call: with length
    // 1000, time 990 and a 16 ms frame it becomes 1006, and the next call sets it to 0 and counts
    // a loop. The overshoot is dropped, not carried over.
    if (info.m_nCurAnimLength < info.m_nCurTime) {
        info.m_nCurTime = 0;
        ++info.m_nLoopCount;
    } else {
        info.m_nCurTime += vx::time::GetTimeElapse();
    }
}

// Must run before Calculate, which is handed the info holding these matrices.
void StoreCameraMatrices(vx::model::tagAnimInfo& info, CMainCamera* pCamera)
{
    info.m_matBillboardY = pCamera->GetBillboardY();
    info.m_matBillboardZ = pCamera->GetBillboardZ();
    info.m_matView = pCamera->GetViewMatrix();
}

// The box of a model moved by a translation; null when the model has none.
bool MovedBox(uint32_t nModelID, float x, float y, float z, kmMat4& mat, vx::math::BoundingBox& box)
{
    // On false, mat and box are left as the caller had them. On success the box is copied before
    // Transform, so the manager's own box stays at the model's origin for the next placement.
    const vx::math::BoundingBox* pBox = vx::model::Manager::GetInstance()->GetModelMaxBoundingBox(nModelID);
    if (!pBox) {
        return false;
    }
    kmMat4Translation(&mat, x, y, z);
    box = *pBox;
    box.Transform(mat);
    return true;
}

}  // namespace

// Runs for every layer model, including one that was never drawn.
tagLayerModelInfo::~tagLayerModelInfo()
{
    vx::model::Manager::GetInstance()->DelModel(nModelID);
}

tagLayerInfo::~tagLayerInfo()
{
    for (tagLayerModelInfo* pModel : listModel) {
        delete pModel;
    }
}

// The map owns both lists through raw pointers; deleting a layer also deletes the layer's models.
CMap::~CMap()
{
    for (CModelInstance* pInstance : m_listInstance) {
        delete pInstance;
    }
    for (tagLayerInfo* pLayer : m_listLayer) {
        delete pLayer;
    }
}

// pDocument must point to a tinyxml2::XMLDocument. Only a missing root fails; without "Layers" or
// "modelinstances" the matching list just gains nothing. Entries are appended, so reading a second
// document adds to what is already there.
bool CMap::ReadDocument(void* pDocument)
{
    const tinyxml2::XMLElement* pRoot = static_cast<tinyxml2::XMLDocument*>(pDocument)->RootElement();
    if (!pRoot) {
        return false;
    }
    if (const tinyxml2::XMLElement* pLayers = pRoot->FirstChildElement("Layers")) {
        for (const tinyxml2::XMLElement* pLayerEl = pLayers->FirstChildElement("Layer"); pLayerEl;
             pLayerEl = pLayerEl->NextSiblingElement()) {
            tagLayerInfo* pLayer = new tagLayerInfo();
            pLayer->fSpeed = pLayerEl->FloatAttribute("speed", 0.0f);
            pLayer->fZ = pLayerEl->FloatAttribute("z", 0.0f);
            // LayerOffset divides by the speed, so 0 cannot be kept. Speed 1 gives offset 0, which
            // leaves the layer fixed in the world.
            if (pLayer->fSpeed == 0.0f) {
                vx::console::OutputEx(12, "Map layer z %f has speed 0: drawn with speed 1\n", pLayer->fZ);
                pLayer->fSpeed = 1.0f;
            }
            for (const tinyxml2::XMLElement* pModelEl = pLayerEl->FirstChildElement("model"); pModelEl;
                 pModelEl = pModelEl->NextSiblingElement()) {
                tagLayerModelInfo* pModel = new tagLayerModelInfo();
                pModel->nModelID = static_cast<uint32_t>(pModelEl->IntAttribute("modelID", 0));
                pModel->fXOffset = pModelEl->FloatAttribute("xoffset", 0.0f);
                pModel->fYOffset = pModelEl->FloatAttribute("yoffset", 0.0f);
                pLayer->listModel.push_back(pModel);
            }
            m_listLayer.push_back(pLayer);
        }
    }
    // RenderMap draws in list order, so the order set here is the drawing order. The list sort is
    // stable: layers that compare equal keep their order from the document.
    m_listLayer.sort(tagLayerZSort());
    if (const tinyxml2::XMLElement* pInstances = pRoot->FirstChildElement("modelinstances")) {
        for (const tinyxml2::XMLElement* pEl = pInstances->FirstChildElement("modelinstance"); pEl;
             pEl = pEl->NextSiblingElement()) {
            CModelInstance* pInstance = new CModelInstance();
            pInstance->m_nModelID = static_cast<uint32_t>(pEl->IntAttribute("modelID", 0));
            pInstance->m_nCollision = pEl->IntAttribute("collision", 0);
            pInstance->m_fPosX = pEl->FloatAttribute("xpos", 0.0f);
            pInstance->m_fPosY = pEl->FloatAttribute("ypos", 0.0f);
            pInstance->m_fPosZ = pEl->FloatAttribute("zpos", 0.0f);
            m_listInstance.push_back(pInstance);
        }
    }
    return true;
}

bool CMap::LoadMap(const char* pszPath)
{
    tinyxml2::XMLDocument doc;
    // The order matters: null is ruled out before the name check, and the name is checked before
    // anything is opened.
    if (!pszPath || !IsSafeAssetName(pszPath) || !vx::resource::OpenXMLDocument(pszPath, &doc) ||
        !ReadDocument(&doc)) {
        vx::console::OutputEx(12, "LoadMap: cannot read map %s\n", pszPath ? pszPath : "(null)");
        return false;
    }
    // The walkability file is named after the whole map path, extension included: "a.xml" gives
    // "a.xml.block". Its load result is not looked at, so the map counts as loaded either way.
    const std::string strBlock = std::string(pszPath) + ".block";
    PathAStar::LoadBlock(strBlock.c_str());
    return true;
}

// Fills the lists as LoadMap does but loads no block file, so PathAStar keeps the grid it had.
bool CMap::LoadMapFromText(const char* pszText)
{
    tinyxml2::XMLDocument doc;
    return vx::resource::OpenXMLDocumentFromText(pszText, &doc) && ReadDocument(&doc);
}

// How far a layer is shifted in world x for a camera x. Speeds within about 0.0001 of 1 do not
// move at all; others give (camera x - 3.5 * aspect) / speed. With speed 2, camera x 10 and aspect
// 2 that is (10 - 7) / 2 = 1.5.
float CMap::LayerOffset(float fSpeed, float fCameraX, float fAspect)
{
    if (fSpeed > 0.9999f && fSpeed <= 1.0001f) {
        return 0.0f;
    }
    return fCameraX / fSpeed + (fAspect * -3.5f) / fSpeed;
}

namespace {

// Camera x range over which a layer span [fLeft, fRight] (at camera x 0)
// moving by fK per unit of camera x covers the view; false when it cannot.
bool SpanViewRange(float fLeft, float fRight, float fK, float fHalfWidth, float& fLo, float& fHi)
{
    // With fK at 1 or more the layer keeps up with the camera or outruns it, so the division below
    // would be by zero or swap the two limits. The negated test also turns away NaN.
    if (!(fK < 1.0f) || !std::isfinite(fK) || !std::isfinite(fLeft) || !std::isfinite(fRight)) {
        return false;
    }
    // At camera x c the span is [fLeft + fK * c, fRight + fK * c] and the view is c plus or minus
    // fHalfWidth; solving for c gives both limits. For span -10 to 30, fK 0.5 and half width 5
    // they are -10 and 50. A span too narrow for the view gives fLo > fHi.
    fLo = (fLeft + fHalfWidth) / (1.0f - fK);
    fHi = (fRight - fHalfWidth) / (1.0f - fK);
    return fLo <= fHi;
}

}  // namespace

// Returns the lowest and highest limit over all ranges found, from single models and from whole
// layers. When none is found it returns false and leaves fMinX and fMaxX untouched.
bool CMap::GroundViewRange(float fAspect, float fHalfWidth, float& fMinX, float& fMaxX) const
{
    vx::model::Manager* pManager = vx::model::Manager::GetInstance();
    bool bAny = false;
    auto take = [&](float fLo, float fHi) {
        fMinX = bAny ? std::min(fMinX, fLo) : fLo;
        fMaxX = bAny ? std::max(fMaxX, fHi) : fHi;
        bAny = true;
    };
    // The x extent of a layer model at camera x 0; false without a box.
    auto extent = [pManager](const tagLayerModelInfo* pInfo, float fB, float& l, float& r) {
        const vx::math::BoundingBox* pBox = pManager->GetModelMaxBoundingBox(pInfo->nModelID);
        if (!pBox) {
            return false;
        }
        l = fB + pInfo->fXOffset + pBox->m_vMin.x;
        r = fB + pInfo->fXOffset + pBox->m_vMax.x;
        return true;
    };
    for (const tagLayerInfo* pLayer : m_listLayer) {
        // The layer's offset is linear in the camera x, as drawn.
        const float fB = LayerOffset(pLayer->fSpeed, 0.0f, fAspect);
        // Two samples, at camera x 0 and 1, give the slope, so this stays in step with
        // LayerOffset: 0 for a speed of 1, 0.5 for a speed of 2.
        const float fK = LayerOffset(pLayer->fSpeed, 1.0f, fAspect) - fB;
        float fLeft = 0.0f, fRight = 0.0f, fLo = 0.0f, fHi = 0.0f;
        bool bSpan = false;
        for (const tagLayerModelInfo* pInfo : pLayer->listModel) {
            float l, r;
            if (!extent(pInfo, fB, l, r)) {
                continue;
            }
            // A single model wide enough for the view counts by itself, even if its layer has gaps
            // elsewhere.
            if (SpanViewRange(l, r, fK, fHalfWidth, fLo, fHi)) {
                take(fLo, fHi);
            }
            fLeft = bSpan ? std::min(fLeft, l) : l;
            fRight = bSpan ? std::max(fRight, r) : r;
            bSpan = true;
        }
        // The span counts when every model's right edge short of its end lies
        // inside another model.
        bool bGap = false;
        // Models at 0 to 10 and 10 to 20 join up, since 10 lies in the second; 0 to 10 and 12 to
        // 20 leave a gap. The other model must reach strictly further right, so two models ending
        // at the same x cannot vouch for each other.
        for (const tagLayerModelInfo* pInfo : pLayer->listModel) {
            float l, r;
            if (bGap || !extent(pInfo, fB, l, r) || r >= fRight) {
                continue;
            }
            bGap = true;
            for (const tagLayerModelInfo* pOther : pLayer->listModel) {
                float ol, orr;
                if (pOther != pInfo && extent(pOther, fB, ol, orr) && ol <= r && r < orr) {
                    bGap = false;
                    break;
                }
            }
        }
        if (bSpan && !bGap && SpanViewRange(fLeft, fRight, fK, fHalfWidth, fLo, fHi)) {
            take(fLo, fHi);
        }
    }
    return bAny;
}

float CMap::ViewXOnGround(const CMap* pMap, float x, float fMinX, float fMaxX, float fAspect, float fZoom)
{
    // The visible edge, not the look-at point, stays inside.
    const float h = 4.0f * fAspect * fZoom;
    // With aspect 1.5 and zoom 1, h is 6, so limits 0 and 100 keep x within 6 to 94. If the limits
    // are closer together than the view is wide, the right one wins because it is applied last.
    if (x < fMinX + h) {
        x = fMinX + h;
    }
    if (x > fMaxX - h) {
        x = fMaxX - h;
    }
    float fLo, fHi;
    // Applied after the scene limits, so the ground range has the final say where the two
    // disagree.
    if (pMap && pMap->GroundViewRange(fAspect, h, fLo, fHi)) {
        x = std::min(std::max(x, fLo), fHi);
    }
    return x;
}

void CMap::RenderMap(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    if (!pCamera || !pFrustum) {
        return;
    }
    CMainCamera* pMain = gm::GetMainCamera();
    // Layers scroll with the main camera even when another camera is passed in, except in page
    // rendering or without a main camera, where the passed camera's look-at point is used.
    const float fCameraX = g_renderForPage || !pMain ? pCamera->m_vLookAt.x : pMain->GetCurViewPos().x;
    const float fAspect = GetViewAspect();
    vx::model::Manager* pManager = vx::model::Manager::GetInstance();
    kmMat4 mat;
    vx::math::BoundingBox box;
    for (tagLayerInfo* pLayer : m_listLayer) {
        const float fOffset = LayerOffset(pLayer->fSpeed, fCameraX, fAspect);
        for (tagLayerModelInfo* pInfo : pLayer->listModel) {
            // The box test comes before GetModel, so a model out of view is not requested and its
            // animation stands still. A layer model without a box is skipped.
            if (!MovedBox(pInfo->nModelID, fOffset + pInfo->fXOffset, pInfo->fYOffset, pLayer->fZ, mat, box) ||
                !pFrustum->TestBoundingBoxIntersected(box)) {
                continue;
            }
            vx::model::Model* pModel = pManager->GetModel(pInfo->nModelID);
            if (!pModel) {
                continue;
            }
            vx::model::tagAnimInfo& info = pInfo->animInfo;
            info.m_matWorld = mat;
            StoreCameraMatrices(info, pCamera);
            pModel->m_bClamp = 1;
            info.m_nCurAnim = 0;
            AdvanceAnim(info);
            pModel->ShowGroup(true, 0, 0);
            // Animation state belongs to the placement, not the model, so two placements of one
            // model ID can be at different times; the info's address tells them apart.
            pModel->Calculate(0, 0xFFFFFFFFu, info, reinterpret_cast<uintptr_t>(&info));
            pModel->Render(info.m_matBillboardZ, info.m_matBillboardY);
        }
    }
    for (CModelInstance* pInstance : m_listInstance) {
        pInstance->Render(pCamera, pFrustum);
    }
}

void CMap::Display2DContent()
{
    for (CModelInstance* pInstance : m_listInstance) {
        pInstance->Display2DContent();
    }
}

// Returns the first hit in list order, or null and 0. Touching edges count: a rect ending at x 10
// hits one starting at 10. Instances with collision 0, or with no rectangle stored yet, are passed
// over.
int CMap::CheckCollision(const RECTF& rect, CModelInstance*& pInstance)
{
    for (CModelInstance* p : m_listInstance) {
        if (p->m_nCollision == 0 || !p->m_bRectSet) {
            continue;
        }
        const RECTF& r = p->m_rect;
        if (rect.left <= r.right && rect.right >= r.left && rect.bottom >= r.top && rect.top <= r.bottom) {
            pInstance = p;
            return 1;
        }
    }
    pInstance = nullptr;
    return 0;
}

void CModelInstance::Render(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    kmMat4 mat;
    vx::math::BoundingBox box;
    if (MovedBox(m_nModelID, m_fPosX, m_fPosY, m_fPosZ, mat, box)) {
        const vx::math::BoundingBox* pBox = vx::model::Manager::GetInstance()->GetModelMaxBoundingBox(m_nModelID);
        m_bVisible = true;
        // The rectangle is stored before the frustum test, so instances out of view can still be
        // collided with. Its top is the smaller y and its bottom the larger, as CheckCollision
        // expects.
        m_rect.left = m_fPosX + pBox->m_vMin.x;
        m_rect.right = m_fPosX + pBox->m_vMax.x;
        m_rect.top = m_fPosY + pBox->m_vMin.y;
        m_rect.bottom = m_fPosY + pBox->m_vMax.y;
        m_bRectSet = true;
        if (!pFrustum->TestBoundingBoxIntersected(box)) {
            m_bVisible = false;
            return;
        }
    }
    vx::model::Model* pModel = vx::model::Manager::GetInstance()->GetModel(m_nModelID);
    if (!pModel) {
        return;
    }
    m_animInfo.m_matWorld = mat;
    m_animInfo.m_nCurAnim = 0;
    AdvanceAnim(m_animInfo);
    StoreCameraMatrices(m_animInfo, pCamera);
    pModel->ShowGroup(true, 0, 0);
    pModel->Calculate(0, 0xFFFFFFFFu, m_animInfo, reinterpret_cast<uintptr_t>(&m_animInfo));
    if (g_bShowBox && m_bRectSet) {
        // The outline's depth is three times the y position, not m_fPosZ: at y 2 it is drawn at z
        // 6.
        const float z = 3.0f * m_fPosY;
        const uint32_t dwCyan = 0xFF00FFFFu;
        const kmVec3 a{m_rect.left, m_rect.top, z}, b{m_rect.right, m_rect.top, z};
        const kmVec3 c{m_rect.right, m_rect.bottom, z}, d{m_rect.left, m_rect.bottom, z};
        vx::graphics::RenderLine(a, b, dwCyan, false);
        vx::graphics::RenderLine(b, c, dwCyan, false);
        vx::graphics::RenderLine(c, d, dwCyan, false);
        vx::graphics::RenderLine(d, a, dwCyan, false);
    }
}

void CModelInstance::Display2DContent()
{
    // Debug text only: face count and materials of the model.
    if (!g_showModelInfo) {
        return;
    }
    vx::model::Model* pModel = vx::model::Manager::GetInstance()->GetLoadedModel(m_nModelID);
    if (!pModel) {
        return;
    }
    vx::console::OutputEx(9, "ModelFaceNum:%d %s\n", pModel->GetFaceNum(), pModel->GetModelMtlInfo().c_str());
}
