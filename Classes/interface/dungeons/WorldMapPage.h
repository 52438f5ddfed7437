#pragma once
// Page of page-table slot 55 (layout "worldmappage.xml"): the painted world
// map dragged inside a framed window. Every opened map is a region picture
// with an optional number badge; the player's map carries a pin with the
// occupation's head and a small effect. Tapping a region enters its scene.
// Region pictures load lazily while drawing; nothing allocates per frame
// once they are loaded.

#include <cstdint>
#include <map>
#include <string>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class ParticleSystemQuad;
class Window;
}  // namespace vx::ui

class CWorldMapPage : public vx::ui::Dialog {
public:
    // One listed region of the table "mapinworldmap".
    struct tagMapInfo {
        float fX = 0.0f;
        float fY = 0.0f;
        std::string strPicPath;
        unsigned int hPicture = 0;
        int nMapID = 0;
        int nEnterScene = 0;
        bool bOpen = false;
        int nIndexID = 0;
        // A picture that failed to load is not tried again until the next Open.
        bool bLoadFailed = false;
    };

    // One animated light overlay over the painting.
    struct tagOverlay {
        vx::ui::ColorAnim color;
        vx::ui::UVAnim uv;
        vx::ui::Window* pPlace = nullptr;
        float fRotation = 0.0f;
    };

    static constexpr float kRegionSquare = 128.0f;
    static constexpr float kTapSlop = 30.0f;

    CWorldMapPage() = default;
    ~CWorldMapPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Opens the page on the map (-1: the current scene's map; a guided scene
    // set before wins once). Without a main player only the sound plays.
    void Open(int nMapID);
    using vx::ui::Dialog::Open;
    // false: rebuilds the region list from the table (pictures of the old
    // list are released first); true: releases the pictures and keeps the list.
    void FreshMapInfo(bool bRelease);
    // The scene a guided walk leads to; used once by the next Open.
    void SetCurGuideFigehtBgeinSceneId(int nSceneID) { m_nGuideSceneID = nSceneID; }

    // ---- State (read by tests) ----
    vx::ui::Window* m_pMapArea = nullptr;
    vx::ui::Window* m_pCloseBt = nullptr;
    vx::ui::Window* m_pTitle = nullptr;
    int m_nCurMapID = -1;
    unsigned int m_hLeft = 0;
    unsigned int m_hRight = 0;
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
    float m_fPressX = -1.0f;
    float m_fPressY = -1.0f;
    float m_fTapX = -1.0f;
    float m_fTapY = -1.0f;
    int m_nPlayerIcon = -1;
    std::map<int, tagMapInfo> m_mapInfo;
    int m_nGuideSceneID = -1;
    float m_fMapWidth = 1440.0f;
    float m_fMapHeight = 950.0f;
    tagOverlay m_overlay[4];
    vx::ui::Window* m_pLightning = nullptr;
    // Whether the pin was drawn in the last frame, and its rectangle.
    bool m_bPinDrawn = false;
    RECTF m_rcPin = {0.0f, 0.0f, 0.0f, 0.0f};

private:
    void ClampOffsets();
    void ReleaseHalves();
    // Inside the map area and not on the close button (edges included).
    bool InMapArea(float x, float y) const;
    // Draws the region; answers true when a pending tap entered its scene.
    bool RenderRegion(tagMapInfo& info, const RECTF& rcArea);
    void RenderOverlays(const RECTF& rcArea);
    void RenderFrame();
    void RenderTitle();

    int m_nTouchID = -1;
    vx::ui::ParticleSystemQuad* m_pPinEffect = nullptr;
    vx::ui::ParticleSystemQuad* m_pLightningEffect = nullptr;
};
