// The world map: region list from "mapinworldmap", dragging and clamping,
// taps that enter a region's scene, the painting, pin, badges, light
// overlays, lightning and the frame.
//   Building: Create, FreshMapInfo, Open, Close
//   Touches: TouchBegan, TouchMoved, TouchEnded
//   Drawing: Render, RenderRegion, RenderOverlays, RenderFrame, RenderTitle

#include "interface/dungeons/WorldMapPage.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "km/km.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

namespace {

// Draws a draggable map with tappable regions and turns a tap into a scene change. Open rebuilds
// the region list, loads both halves of the painting and centres on one map. The touch handlers
// only move the shared offset or store a tap; Render tests that tap against the regions while
// drawing them, and enters the scene and closes the page once the frame is complete. The offset is
// added to every map position, and -1 in the press and tap fields means none. The page owns its
// texture handles and gives them back in Close and in the destructor.
const char* const kColorFiles[4] = {"uvcoloranim/2_color.xml", "uvcoloranim/0_color.xml", "uvcoloranim/3_color.xml",
                                    "uvcoloranim/1_color.xml"};
const char* const kUVFiles[4] = {"uvcoloranim/2_uv.xml", "uvcoloranim/0_uv.xml", "uvcoloranim/3_uv.xml",
                                 "uvcoloranim/1_uv.xml"};
// Layout control ids. The four arrays run in parallel, entry i describing overlay i, and
// RenderOverlays draws entries 0 and 1 differently from 2 and 3, so a reordering has to be made in
// all of them and keep these pairs.
const unsigned int kPlaces[4] = {5002, 5000, 5003, 5001};
const float kRotations[4] = {52.0f, 8.0f, -52.0f, -8.0f};

// Takes the pointer by reference and clears it, so a second call on the same member does nothing.
void ReleaseEffect(vx::ui::ParticleSystemQuad*& p)
{
    if (p) {
        p->release();
        p = nullptr;
    }
}

// Advances the effect by the frame time and draws it in one step, so an effect stands still during
// frames in which it is not drawn.
void PlayEffect(vx::ui::ParticleSystemQuad* p, float x, float y, float fSeconds)
{
    if (!p) {
        return;
    }
    p->setPosition(kmVec2{x, y});
    p->update(fSeconds);
    p->draw();
}

float IconWidth(unsigned int nSet, unsigned int nIcon)
{
    float w = 0.0f, h = 0.0f;
    hud::IconSize(nSet, nIcon, &w, &h);
    return w;
}

float IconHeight(unsigned int nSet, unsigned int nIcon)
{
    float w = 0.0f, h = 0.0f;
    hud::IconSize(nSet, nIcon, &w, &h);
    return h;
}

}  // namespace

CWorldMapPage::~CWorldMapPage()
{
    ReleaseHalves();
    // The entries hold plain texture handles that nothing frees on destruction, so they must be
    // deleted before the list is cleared.
    FreshMapInfo(true);
    m_mapInfo.clear();
    ReleaseEffect(m_pPinEffect);
    ReleaseEffect(m_pLightningEffect);
}

bool CWorldMapPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pMapArea = GetControl(1000);
    m_pCloseBt = GetControl(10000);
    m_pTitle = GetControl(4900);
    // Releasing the old effect first keeps a repeated Create from losing it; the lightning effect
    // below is instead kept when it already exists.
    ReleaseEffect(m_pPinEffect);
    m_pPinEffect = vx::ui::ParticleSystemQuad::create("particles_effect/dingwei.plist");
    if (m_pPinEffect) {
        // Grouped particles travel with their emitter, so those already alive follow the pin while
        // the map is dragged.
        m_pPinEffect->setPositionType(vx::ui::PARTICLE_POSITION_GROUPED);
    }
    if (!m_pLightningEffect) {
        m_pLightningEffect = vx::ui::ParticleSystemQuad::create("particles_effect/shandian.plist");
    }
    for (int i = 0; i < 4; ++i) {
        m_overlay[i].color.Create(kColorFiles[i]);
        m_overlay[i].uv.Create(kUVFiles[i]);
        m_overlay[i].pPlace = GetControl(kPlaces[i]);
        m_overlay[i].fRotation = kRotations[i];
    }
    m_pLightning = GetControl(5004);
    return true;
}

// Both modes first delete the pictures. The paths are emptied too, which keeps RenderRegion from
// loading a picture again after a release; only a rebuild brings the paths back.
void CWorldMapPage::FreshMapInfo(bool bRelease)
{
    for (auto& entry : m_mapInfo) {
        if (entry.second.hPicture) {
            vx::graphics::DeleteTexture(entry.second.hPicture);
        }
        entry.second.hPicture = 0;
        entry.second.strPicPath.clear();
    }
    if (bRelease) {
        return;
    }
    m_mapInfo.clear();
    const zConfigTable* pTable = GetMapInWorldMapInfoTable();
    // Without the table the list stays empty and the painting gets a default size, so the page can
    // still be drawn and dragged.
    if (!pTable) {
        m_fMapWidth = 1440.0f;
        m_fMapHeight = 950.0f;
        return;
    }
    const int nDesignW = static_cast<int>(vx::graphics::GetDesignWidth());
    const int nDesignH = static_cast<int>(vx::graphics::GetDesignHeight());
    char szKey[32];
    // The map size is stored in a row keyed by the product of the design size, while region
    // positions use columns named after both sides. A design size of 960 by 640 reads row "614400"
    // and columns "X_POS_960_640" and "Y_POS_960_640".
    std::snprintf(szKey, sizeof(szKey), "%d", nDesignW * nDesignH);
    m_fMapWidth = pTable->cellToFloat(szKey, "MAPWID");
    m_fMapHeight = pTable->cellToFloat(szKey, "MAPHID");
    char szXCol[32], szYCol[32];
    std::snprintf(szXCol, sizeof(szXCol), "X_POS_%d_%d", nDesignW, nDesignH);
    std::snprintf(szYCol, sizeof(szYCol), "Y_POS_%d_%d", nDesignW, nDesignH);
    CPlayer* pMain = GetMainPlayer();
    // A copy: reading a scene configuration may not change the walk.
    std::vector<int> vMaps;
    for (const auto& entry : SceneConfigMgr::GetInstance()->m_mapMap) {
        vMaps.push_back(entry.first);
    }
    for (int nMapID : vMaps) {
        std::snprintf(szKey, sizeof(szKey), "%d", nMapID);
        const std::string strPath = pTable->cell(szKey, "MAPPICPATH");
        if (strPath.empty()) {
            continue;
        }
        const uint32_t dwTask = pTable->cellToUInt32(szKey, "OPEN_BY_TASKID");
        const uint32_t dwLevel = pTable->cellToUInt32(szKey, "OPEN_BY_LEVEL");
        // A task condition takes precedence: when a task id is set, the level column is not looked
        // at. Only states 1, 2 and 4 open the region, and without a main player the state counts
        // as 0, which keeps it closed. With neither condition set the region is open to everyone.
        if (dwTask != 0) {
            const int nState = pMain ? pMain->GetTaskState(static_cast<int>(dwTask)) : 0;
            if (nState != 1 && nState != 2 && nState != 4) {
                continue;
            }
        } else if (dwLevel != 0) {
            // The negative test has to come before the cast, since a level of -1 would turn into
            // 4294967295 and pass every limit.
            if (!pMain || pMain->GetLevel() < 0 || static_cast<uint32_t>(pMain->GetLevel()) < dwLevel) {
                continue;
            }
        }
        tagMapInfo info;
        info.fX = pTable->cellToFloat(szKey, szXCol);
        info.fY = pTable->cellToFloat(szKey, szYCol);
        // A refused path leaves the region listed but with neither path nor picture, and
        // RenderRegion neither draws such a region nor accepts a tap on it.
        if (IsSafeAssetName(strPath.c_str())) {
            info.strPicPath = strPath;
            info.hPicture = vx::graphics::CreateTexture(strPath.c_str());
        } else {
            vx::console::OutputEx(1, "world map: picture path of map %d refused\n", nMapID);
            info.bLoadFailed = true;
        }
        // A handle of 0 also counts as a failure, so that drawing does not repeat the load every
        // frame.
        info.bLoadFailed = info.bLoadFailed || info.hPicture == 0;
        info.nMapID = nMapID;
        info.nEnterScene = pTable->cellToInt32(szKey, "TOUCH_INTO_SCENE");
        info.nIndexID = pTable->cellToInt32(szKey, "SHOW_INDEX_ID");
        info.bOpen = true;
        // The map is ordered by map id, which also sets the drawing order and decides which of two
        // overlapping regions gets a tap: the lower id.
        m_mapInfo[nMapID] = std::move(info);
    }
}

// Zeroes the handles after deleting them, so Open, Close and the destructor can each call it
// whether or not the halves are loaded.
void CWorldMapPage::ReleaseHalves()
{
    if (m_hLeft) {
        vx::graphics::DeleteTexture(m_hLeft);
    }
    if (m_hRight) {
        vx::graphics::DeleteTexture(m_hRight);
    }
    m_hLeft = m_hRight = 0;
}

// Keeps the painting covering the whole area, assuming it is at least as large. With an area 960
// wide and a map 1440 wide the x offset stays within -480 to 0: 30 becomes 0 and -500 becomes
// -480.
void CWorldMapPage::ClampOffsets()
{
    const RECTF rc = hud::Rect(m_pMapArea);
    const float fMinX = hud::Width(rc) - m_fMapWidth;
    const float fMinY = hud::Height(rc) - m_fMapHeight;
    if (m_fOffsetX > 0.0f) m_fOffsetX = 0.0f;
    if (m_fOffsetX < fMinX) m_fOffsetX = fMinX;
    if (m_fOffsetY > 0.0f) m_fOffsetY = 0.0f;
    if (m_fOffsetY < fMinY) m_fOffsetY = fMinY;
}

void CWorldMapPage::Open(int nMapID)
{
    PlayUiSoundEffect(1);
    CPlayer* pMain = GetMainPlayer();
    if (!pMain) {
        return;
    }
    // The head icon drawn in the pin; -1 for any other occupation makes Render leave out the whole
    // pin.
    switch (pMain->GetOcupation()) {
    case 1: m_nPlayerIcon = 13; break;
    case 2: m_nPlayerIcon = 14; break;
    case 3: m_nPlayerIcon = 2; break;
    case 4: m_nPlayerIcon = 3; break;
    default: m_nPlayerIcon = -1; break;
    }
    m_fOffsetX = m_fOffsetY = 0.0f;
    m_fPressX = m_fPressY = m_fTapX = m_fTapY = -1.0f;
    m_nTouchID = -1;
    // Has to run before the lookup further down, which needs the new list and its positions for
    // centring.
    FreshMapInfo(false);
    // Open may be called while the page is already open, so the old halves are freed before their
    // handles are overwritten.
    ReleaseHalves();
    m_hLeft = vx::graphics::CreateTexture("interfacetexture/map_3.jpg");
    m_hRight = vx::graphics::CreateTexture("interfacetexture/map_4.jpg");
    SceneConfigMgr* pConfigs = SceneConfigMgr::GetInstance();
    if (nMapID != -1) {
        m_nCurMapID = nMapID;
    } else {
        CScene* pScene = GetCurrentScene();
        SceneConfig* pConfig =
            pScene ? pConfigs->getSceneConfig(static_cast<unsigned>(pScene->GetSceneConfigID()), ESCENELEVEL(0)) : nullptr;
        m_nCurMapID = pConfig ? pConfig->mapid : -1;
    }
    // A guide scene overrides both the argument and the current scene. It is cleared even when its
    // configuration is not found, so it affects one Open only.
    if (m_nGuideSceneID >= 0) {
        if (SceneConfig* pGuide = pConfigs->getSceneConfig(static_cast<unsigned>(m_nGuideSceneID), ESCENELEVEL(0))) {
            m_nCurMapID = pGuide->mapid;
        }
        m_nGuideSceneID = -1;
    }
    // A map that is not listed, for instance one whose condition is unmet, leaves the offset at 0
    // and the view on the painting's corner.
    auto it = m_mapInfo.find(m_nCurMapID);
    if (it != m_mapInfo.end()) {
        const RECTF rc = hud::Rect(m_pMapArea);
        // 64 is half of kRegionSquare, so the middle of the region lands in the middle of the
        // area. For an area 960 wide and a region at x 700 the offset is 480 - 700 - 64 = -284,
        // which puts the region's middle, 764, at 480. Near the border the clamp wins over
        // centring.
        m_fOffsetX = hud::Width(rc) * 0.5f - it->second.fX - 64.0f;
        m_fOffsetY = hud::Height(rc) * 0.5f - it->second.fY - 64.0f;
        ClampOffsets();
    }
    BeginPopup();
}

// Frees the textures but keeps the region entries, so Render may call it after walking the list.
// It also drops a pending guide scene, which therefore has to be set after Close and before the
// next Open.
void CWorldMapPage::Close()
{
    ShowWindow(false);
    ReleaseHalves();
    m_fOffsetX = m_fOffsetY = 0.0f;
    m_fPressX = m_fPressY = m_fTapX = m_fTapY = -1.0f;
    m_nTouchID = -1;
    FreshMapInfo(true);
    m_nCurMapID = -1;
    m_nGuideSceneID = -1;
}

void CWorldMapPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // The cast gives null when the control is missing or is not a button, and the click test is
    // then skipped.
    auto* pClose = dynamic_cast<vx::ui::Button*>(m_pCloseBt);
    if (pClose && pClose->TestClick()) {
        PlayUiSoundEffect(2);
        Close();
    }
}

// ------------------------------------------------------------ touches

bool CWorldMapPage::InMapArea(float x, float y) const
{
    // The close button is cut out so that pressing it neither drags the map nor taps a region
    // beneath it.
    return m_pMapArea && hud::Inside(hud::Rect(m_pMapArea), x, y) &&
           !(m_pCloseBt && hud::Inside(hud::Rect(m_pCloseBt), x, y));
}

bool CWorldMapPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base dialog sees the touch first in all three handlers, and its answer is returned
    // unchanged whatever the map does with the touch.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible() || !IsActive()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (InMapArea(pt.x, pt.y)) {
        m_fPressX = pt.x;
        m_fPressY = pt.y;
        m_nTouchID = pTouch->getID();
    }
    return bResult;
}

bool CWorldMapPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const cc::CCPoint prev = pTouch->getPreviousLocation();
    // The previous point must lie in the area as well, so a finger sliding in from outside does
    // not move the map by the distance it covered before.
    if (InMapArea(pt.x, pt.y) && m_pMapArea && hud::Inside(hud::Rect(m_pMapArea), prev.x, prev.y)) {
        m_fOffsetX += pt.x - prev.x;
        m_fOffsetY += pt.y - prev.y;
        // Clamping at every move discards the part beyond the edge, so the map follows at once
        // when the finger turns back.
        ClampOffsets();
    }
    return bResult;
}

bool CWorldMapPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible() || !IsActive()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (!InMapArea(pt.x, pt.y)) {
        return bResult;
    }
    PlayUiSoundEffect(3);
    // A tap is a release less than kTapSlop from the press on each axis. Pressing at (100, 100)
    // and releasing at (125, 129) counts; releasing at x 130 does not. The tap is only stored
    // here, at the release point, and the next Render resolves it.
    if (m_fPressX > -1.0f && std::fabs(pt.x - m_fPressX) < kTapSlop && std::fabs(pt.y - m_fPressY) < kTapSlop) {
        m_fTapX = pt.x;
        m_fTapY = pt.y;
    }
    m_nTouchID = -1;
    return bResult;
}

// ------------------------------------------------------------ drawing

bool CWorldMapPage::RenderRegion(tagMapInfo& info, const RECTF& rcArea)
{
    // A region without a picture is not drawn and cannot be tapped. A picture loaded here shows
    // from the next frame on, and a failure is remembered so that it is tried once.
    if (!info.hPicture) {
        if (!info.bLoadFailed && !info.strPicPath.empty()) {
            info.hPicture = vx::graphics::CreateTexture(info.strPicPath.c_str());
            info.bLoadFailed = info.hPicture == 0;
        }
        return false;
    }
    const float x = m_fOffsetX + info.fX;
    const float y = m_fOffsetY + info.fY;
    vx::graphics::RenderTexture(x, y, 0xFFFFFFFFu, info.hPicture, false);
    // Only stores the rectangle; Render draws the pin after all regions, so that no later picture
    // covers it. With an icon of 60 by 80 the pin is 30 by 40, spans x + 35 to x + 65, and reaches
    // from y - 30 to y + 10.
    if (info.nMapID == m_nCurMapID) {
        const float w = IconWidth(1, 12) * 0.5f;
        const float h = IconHeight(1, 12) * 0.5f;
        m_rcPin.left = x + (100.0f - w) * 0.5f;
        m_rcPin.right = m_rcPin.left + w;
        m_rcPin.bottom = y + 10.0f;
        m_rcPin.top = m_rcPin.bottom - h;
        m_bPinDrawn = true;
    }
    if (info.nIndexID != 0) {
        const float bx = x - 15.0f, by = y + 5.0f;
        hud::IconAt(24, 26, bx, by);
        if (vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0)) {
            char sz[16];
            std::snprintf(sz, sizeof(sz), "%d", info.nIndexID);
            // The width is measured at full size, so it is scaled by the same 0.7 as the drawn
            // text before centring the number in the 26 unit badge.
            const float fw = pFont->GetWidthFromString(sz) * 0.7f;
            const float fh = static_cast<float>(pFont->GetFontSize()) * 0.7f;
            pFont->BeginRenderText();
            pFont->RenderText(bx + (26.0f - fw) * 0.5f, by + (26.0f - fh) * 0.5f, sz, 0xFFE20058u, 0u, 0.0f, 0.7f);
            pFont->EndRenderText();
        }
    }
    if (m_fTapX > -1.0f && m_fTapY > -1.0f) {
        // Regions are drawn relative to the clipped area, but touches are not, so the corner of
        // the area is added. With the area at 100, an offset of -200 and a region at 300, x is 100
        // and taps from 200 to 328 hit. The square is fixed and does not depend on the picture's
        // size.
        const float sx = rcArea.left + x, sy = rcArea.top + y;
        if (m_fTapX >= sx && m_fTapX <= sx + kRegionSquare && m_fTapY >= sy && m_fTapY <= sy + kRegionSquare) {
            m_fTapX = m_fTapY = m_fPressX = m_fPressY = -1.0f;
            return true;
        }
    }
    return false;
}

void CWorldMapPage::RenderOverlays(const RECTF& rcArea)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (!pUI->GetImageSet(118)) {
        return;
    }
    const unsigned int nNow = vx::time::GetCurTime();
    // Two batches of two overlays: 0 and 1 use a blend mode of their own, 2 and 3 the normal one
    // with the texture offset reversed. The blend mode is set before the batch begins and reset
    // after it ends.
    for (int batch = 0; batch < 2; ++batch) {
        if (batch == 0) {
            vx::graphics::BeginSelfAlphaBlendMode(0x300, 1);
        }
        pUI->DrawIconBegin(118, true);
        for (int i = batch * 2; i < batch * 2 + 2; ++i) {
            tagOverlay& o = m_overlay[i];
            if (!o.pPlace) {
                continue;
            }
            const RECTF rc = hud::Rect(o.pPlace);
            // Turns the control's position into one relative to the area and adds the drag offset,
            // so the light stays fixed to the painting. A control at 300 in an area at 100 with an
            // offset of -50 is drawn at 150.
            const float x = rc.left - rcArea.left + m_fOffsetX;
            const float y = rc.top - rcArea.top + m_fOffsetY;
            const uint32_t dwColor = o.color.Calculate(nNow);
            // Stores its result in the animation object; the offset and scale passed below are
            // read from there, so this call must come first.
            o.uv.Calculate(nNow);
            const float fSign = batch == 0 ? 1.0f : -1.0f;
            // Drawn twice with identical values, so the blending is applied twice.
            for (int k = 0; k < 2; ++k) {
                pUI->DrawIconRotationUVAnim(x, y, hud::Width(rc), hud::Height(rc), dwColor, 0, o.fRotation,
                                            fSign * o.uv.m_vOffset.x, fSign * o.uv.m_vOffset.y, o.uv.m_vScale.x,
                                            o.uv.m_vScale.y);
            }
        }
        pUI->DrawIconEnd();
        if (batch == 0) {
            vx::graphics::EndSelfAlphaBlendMode();
        }
    }
}

void CWorldMapPage::RenderFrame()
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (!pUI->GetImageSet(24)) {
        return;
    }
    const RECTF rc = *GetRect();
    const float cw = IconWidth(24, 21), ch = IconHeight(24, 21);
    const float lw = IconWidth(24, 22), rw = IconWidth(24, 23);
    const float th = IconHeight(24, 24), bh = IconHeight(24, 25);
    const float fW = hud::Width(rc), fH = hud::Height(rc);
    pUI->DrawIconBegin(24, false);
    // One corner picture serves all four corners by flipping it horizontally, vertically or both.
    pUI->DrawIconFlip(rc.left, rc.bottom - ch, 0xFFFFFFFFu, 21, false, false);
    pUI->DrawIconFlip(rc.left, rc.top, 0xFFFFFFFFu, 21, false, true);
    pUI->DrawIconFlip(rc.right - cw, rc.bottom - ch, 0xFFFFFFFFu, 21, true, false);
    pUI->DrawIconFlip(rc.right - cw, rc.top, 0xFFFFFFFFu, 21, true, true);
    // The edges are made 5 longer than the gap and start 2 early, so that they overlap both
    // corners. With a height of 600 and corners of 50 an edge is 505 long and runs from 48 to 553,
    // while the far corner starts at 550.
    const float fSideH = fH - 2.0f * ch + 5.0f;
    pUI->DrawIcon(rc.left, rc.top + ch - 2.0f, lw, fSideH, 0xFFFFFFFFu, 22);
    pUI->DrawIcon(rc.right - rw, rc.top + ch - 2.0f, rw, fSideH, 0xFFFFFFFFu, 23);
    const float fSideW = fW - 2.0f * cw + 5.0f;
    pUI->DrawIcon(rc.left + cw - 2.0f, rc.bottom - th, fSideW, th, 0xFFFFFFFFu, 24);
    pUI->DrawIconFlip(rc.left + cw - 2.0f, rc.top, fSideW, bh, 0xFFFFFFFFu, 25, false, true);
    pUI->DrawIconEnd();
}

void CWorldMapPage::RenderTitle()
{
    if (!m_pTitle) {
        return;
    }
    const RECTF rc = hud::Rect(m_pTitle);
    hud::Icon(24, 28, rc);
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    const char* pszTitle = hud::Text(40052);
    // Scaled by the same 1.2 as the drawn text, so that the title is centred at its final size.
    const float fw = pFont->GetWidthFromString(pszTitle) * 1.2f;
    const float fh = static_cast<float>(pFont->GetFontSize()) * 1.2f;
    pFont->BeginRenderText();
    pFont->RenderText(rc.left + (hud::Width(rc) - fw) * 0.5f, rc.top + (hud::Height(rc) - fh) * 0.5f, pszTitle,
                      0xFFF6E9E0u, 0xFF000000u, 1.0f, 1.2f);
    pFont->EndRenderText();
}

void CWorldMapPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    const RECTF rcArea = hud::Rect(m_pMapArea);
    const float fSeconds = static_cast<float>(vx::time::GetTimeElapse()) * 0.001f;
    // From here to the matching end call, positions are relative to the map area and drawing is
    // cut at its edges.
    vx::graphics::BeginClipRectRender(&rcArea, 158);
    vx::graphics::BeginSelfAlphaBlendMode(1, 0);
    // Each half is a 512 by 512 source stretched to half the map's width and its full height, so a
    // map of 1440 by 950 gives two pieces of 720 by 950 that meet in the middle.
    const float fHalfW = m_fMapWidth * 0.5f;
    const RECTF rcSrc = {0.0f, 512.0f, 0.0f, 512.0f};
    if (m_hLeft) {
        vx::graphics::SetSampleTextureByEdge(m_hLeft);
        vx::graphics::RenderTexture(m_fOffsetX, m_fOffsetY, fHalfW, m_fMapHeight, 0xFFFFFFFFu, m_hLeft, &rcSrc, false);
    }
    if (m_hRight) {
        vx::graphics::SetSampleTextureByEdge(m_hRight);
        vx::graphics::RenderTexture(m_fOffsetX + fHalfW, m_fOffsetY, fHalfW, m_fMapHeight, 0xFFFFFFFFu, m_hRight,
                                    &rcSrc, false);
    }
    vx::graphics::EndSelfAlphaBlendMode();
    // RenderRegion only ever sets this to true, so it is reset each frame; otherwise a pin would
    // remain after its region is gone.
    m_bPinDrawn = false;
    int nEnterScene = 0;
    bool bEnter = false;
    for (auto& entry : m_mapInfo) {
        if (!entry.second.bOpen) {
            continue;
        }
        // Once a region has taken the tap, RenderRegion is not called again, so the rest appear as
        // bare pictures for this one frame before the page closes.
        if (!bEnter && RenderRegion(entry.second, rcArea)) {
            bEnter = true;
            nEnterScene = entry.second.nEnterScene;
        } else if (bEnter) {
            // Later regions are still drawn; the tap is taken.
            tagMapInfo& info = entry.second;
            if (info.hPicture) {
                vx::graphics::RenderTexture(m_fOffsetX + info.fX, m_fOffsetY + info.fY, 0xFFFFFFFFu, info.hPicture,
                                            false);
            }
        }
    }
    // A tap that hit no region is dropped.
    m_fTapX = m_fTapY = -1.0f;
    if (m_nPlayerIcon >= 0 && m_bPinDrawn) {
        // Widens a copy of the stored rectangle by 16 each way, unevenly, so that a pin of 30 by
        // 40 is drawn as 46 by 56 with the head inside it.
        RECTF rc = m_rcPin;
        rc.left -= 8.0f;
        rc.right += 8.0f;
        rc.top -= 14.0f;
        rc.bottom += 2.0f;
        hud::Icon(1, 12, rc);
        hud::Icon(3, static_cast<unsigned int>(m_nPlayerIcon), hud::Grow(rc, -2.0f));
        PlayEffect(m_pPinEffect, (rc.left + rc.right) * 0.5f, (rc.top + rc.bottom) * 0.5f, fSeconds);
    }
    RenderOverlays(rcArea);
    if (m_pLightning) {
        const RECTF rc = hud::Rect(m_pLightning);
        PlayEffect(m_pLightningEffect, m_fOffsetX + rc.left, m_fOffsetY + rc.top, fSeconds);
    }
    vx::graphics::EndClipRectRender();
    // Drawn after the clip has ended, because the frame follows the dialog's own rectangle and not
    // the map area.
    RenderFrame();
    // The map area covered these controls; they go on top again.
    for (vx::ui::Window* w : {m_pCloseBt, m_overlay[0].pPlace, m_overlay[1].pPlace, m_overlay[2].pPlace,
                              m_overlay[3].pPlace, m_pLightning, m_pTitle}) {
        if (w && w->IsVisible()) {
            w->Render();
        }
    }
    RenderTitle();
    // Left to the very end because Close deletes the textures and resets the offsets that the
    // drawing above uses.
    if (bEnter) {
        EnterScene(nEnterScene, 0);
        Close();
    }
}
