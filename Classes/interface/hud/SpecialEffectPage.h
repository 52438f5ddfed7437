#pragma once
// Page of page-table slot 114 (layout "specialeffectpage.xml"): 3D effects
// drawn in a perspective view clipped to control 1000 over the user
// interface, each with an optional caption and screen tint (only the first
// tinting effect of a frame tints). An effect goes when its life ends; the
// page closes itself when none is left. Without a main player nothing opens.

#include <cstdint>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

class CEffect;

class CSpecialEffectPage : public vx::ui::Dialog {
public:
    struct tagSpecialEffect {
        float fCameraHeight = 0.0f;
        float fLookHeight = 0.0f;
        uint8_t byTint = 0;
        uint32_t dwTintColor = 0;
        std::string strCaption;
        CEffect* pEffect = nullptr;
    };

    ~CSpecialEffectPage() override;
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Adds one effect (life in ms, -1 until reset) and opens the page. Without
    // keepExisting the running effects go first; with restoreActive the
    // current popup is made the popup again when the page closes.
    void Open(int nType, unsigned int nLife, unsigned int nModelID, float fScale, float fAnimScale, float fDirAngle,
              float fHeight, float fCameraHeight, float fLookHeight, int nGroup, int nGroupValue, bool bKeepExisting,
              bool bTint, unsigned int dwTintColor, const char* pszCaption, bool bRestoreActive);
    using vx::ui::Dialog::Open;
    // Destroys every effect.
    void Reset();
    void Close() override;
    void Render() override;

    std::vector<tagSpecialEffect> m_vEffects;
    vx::ui::Dialog* m_pRestore = nullptr;
    uint8_t m_byTint = 0;
    uint32_t m_dwTintColor = 0;

private:
    void DrawEffect(const tagSpecialEffect& effect, const RECTF& rcView);
    vx::math::Camera m_camera;
};
