#pragma once
// Small helpers shared by the overlay files of the game frame: the design
// size, page visibility, colours with alpha, icon sizes and the page-control
// lookups. Design coordinates: origin bottom left, y up.

#include <cmath>
#include <cstdint>
#include <string>

#include "interface/framework/Interface.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

namespace overlay {

inline float DesignW()
{
    return static_cast<float>(vx::graphics::GetDesignWidth());
}

inline float DesignH()
{
    return static_cast<float>(vx::graphics::GetDesignHeight());
}

inline bool Visible(CInterface* pInterface, int nSlot)
{
    vx::ui::Dialog* pPage = pInterface ? pInterface->GetPage(nSlot) : nullptr;
    return pPage && pPage->IsVisible();
}

// The colour's RGB with the alpha (clamped to 0..255).
inline uint32_t WithAlpha(uint32_t dwRgb, float fAlpha)
{
    const uint32_t a = static_cast<uint32_t>(std::fmax(0.0f, std::fmin(255.0f, fAlpha)));
    return (a << 24) | (dwRgb & 0x00FFFFFFu);
}

// Natural size of an icon; false when the image set or icon is missing.
inline bool IconSize(unsigned int nImageSet, unsigned int nIcon, float& w, float& h)
{
    vx::ui::ImageSet* pSet = vx::ui::Manager::GetInstance()->GetImageSet(nImageSet);
    if (!pSet) {
        return false;
    }
    RECTF rc{0, 0, 0, 0};
    pSet->GetIconRect(static_cast<unsigned short>(nIcon), &rc);
    w = rc.right - rc.left;
    h = rc.bottom - rc.top;
    return w > 0.0f && h > 0.0f;
}

// Control of the first dialog (front first) whose name contains the page name
// and that has the control.
inline vx::ui::Control* FindPageControl(const char* pszPage, unsigned int nControlID)
{
    if (!pszPage || !*pszPage) {
        return nullptr;
    }
    for (vx::ui::Dialog* pDialog : vx::ui::Manager::GetInstance()->GetDialogList()) {
        if (pDialog && pDialog->m_strTemplate.find(pszPage) != std::string::npos) {
            if (vx::ui::Control* pControl = pDialog->GetControl(nControlID)) {
                return pControl;
            }
        }
    }
    return nullptr;
}

// The control of the top-most open dialog whose layout name contains the page
// name; null when that dialog lacks it or none is open.
inline vx::ui::Control* TopOpenControl(const char* pszPage, unsigned int nControlID)
{
    for (vx::ui::Dialog* pDialog : vx::ui::Manager::GetInstance()->GetDialogList()) {
        if (pDialog && pDialog->IsVisible() && pDialog->m_strTemplate.find(pszPage) != std::string::npos) {
            return pDialog->GetControl(nControlID);
        }
    }
    return nullptr;
}

// Goods types drawn with a quality frame.
inline bool IsFramedGoodsType(int nType)
{
    switch (nType) {
        case 1: case 2: case 3: case 5: case 6: case 7: case 10: case 11: case 12: case 13:
            return true;
        default:
            return false;
    }
}

inline POINTF Centre(const RECTF& rc)
{
    return POINTF{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f};
}

inline void Release(vx::ui::ParticleSystemQuad*& p)
{
    if (p) {
        p->release();
        p = nullptr;
    }
}

// Advanced by the frame's seconds and drawn.
inline void StepAndDraw(vx::ui::ParticleSystemQuad* p, uint32_t dwElapse)
{
    if (p) {
        p->update(static_cast<float>(dwElapse) * 0.001f);
        p->draw();
    }
}

// Created on first use, then placed and restarted.
inline void Restart(vx::ui::ParticleSystemQuad*& p, const char* pszFile, float x, float y)
{
    if (!p) {
        p = vx::ui::ParticleSystemQuad::create(pszFile);
    }
    if (p) {
        p->setPosition(kmVec2{x, y});
        p->resetSystem();
    }
}

}  // namespace overlay
