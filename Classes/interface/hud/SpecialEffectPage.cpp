/*
 * Keeps a list of 3D effects and draws them over the user interface until their lives run out.
 * Each opening adds a record that owns its effect object and carries its own camera heights, tint
 * and caption. Rendering walks the list once a frame, drops expired records and draws the rest
 * through one shared camera that is set up again for each effect. Once the list is empty, the next
 * render closes the page, which may hand the popup role back to the dialog that held it before.
 */
#include "interface/hud/SpecialEffectPage.h"

#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "km/GL/matrix.h"
#include <GLES2/gl2.h>
#include "km/km.h"
#include "scene/Effect.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

CSpecialEffectPage::~CSpecialEffectPage()
{
    Reset();
}

void CSpecialEffectPage::Open(int nType, unsigned int nLife, unsigned int nModelID, float fScale, float fAnimScale,
                              float fDirAngle, float fHeight, float fCameraHeight, float fLookHeight, int nGroup,
                              int nGroupValue, bool bKeepExisting, bool bTint, unsigned int dwTintColor,
                              const char* pszCaption, bool bRestoreActive)
{
    // This return comes before Reset, so a call without a main player leaves the running effects
    // as they are.
    if (!gm::GetMainPlayer()) {
        return;
    }
    if (!bKeepExisting) {
        Reset();
    }
    // Each call decides anew which dialog to bring back: without bRestoreActive an earlier choice
    // is forgotten, even when the old effects are kept. The page never remembers itself, or Close
    // would make it the popup again.
    m_pRestore = nullptr;
    if (bRestoreActive) {
        vx::ui::Dialog* pPopup = vx::ui::Manager::GetInstance()->GetPopUpDialog();
        m_pRestore = pPopup != this ? pPopup : nullptr;
    }
    CEffect* pEffect = new CEffect();
    pEffect->SetEffectType(nType);
    pEffect->SetEffectLife(static_cast<int>(nLife));
    pEffect->SetModelID(nModelID);
    pEffect->SetScale(fScale);
    pEffect->SetAnimScale(fAnimScale);
    pEffect->SetDirAngle(fDirAngle);
    pEffect->SetPosXYZ(0.0f, fHeight, 0.0f);
    pEffect->ShowGroup(nGroup, nGroupValue);
    pEffect->UpdateAddTime();
    tagSpecialEffect record;
    record.fCameraHeight = fCameraHeight;
    record.fLookHeight = fLookHeight;
    record.byTint = bTint ? 1 : 0;
    record.dwTintColor = dwTintColor;
    record.strCaption = pszCaption ? pszCaption : "";
    record.pEffect = pEffect;
    m_vEffects.push_back(std::move(record));
    m_byTint = bTint ? 1 : 0;
    m_dwTintColor = dwTintColor;
    vx::ui::Dialog::Open();
}

void CSpecialEffectPage::Reset()
{
    // The records hold plain pointers and do not free them, so each effect must be deleted before
    // its record goes. Render does the same for a single expired effect.
    for (tagSpecialEffect& effect : m_vEffects) {
        delete effect.pEffect;
    }
    m_vEffects.clear();
}

void CSpecialEffectPage::Close()
{
    // The popup role is given up first, and only if this page holds it. The remembered dialog
    // takes it last, when this page is already hidden and empty.
    if (vx::ui::Manager::GetInstance()->GetPopUpDialog() == this) {
        EndPopup();
    }
    ShowWindow(false);
    Reset();
    if (m_pRestore) {
        m_pRestore->BeginPopup();
        m_pRestore = nullptr;
    }
}

void CSpecialEffectPage::DrawEffect(const tagSpecialEffect& effect, const RECTF& rcView)
{
    const float w = hud::Width(rcView);
    const float h = hud::Height(rcView);
    m_camera.SetFOVY(53.0f);
    // A view of zero height would divide by zero, so the aspect falls back to 1.
    m_camera.SetAspect(h > 0.0f ? w / h : 1.0f);
    m_camera.SetNear(1.0f);
    m_camera.SetFar(128.0f);
    m_camera.SetPosition(-5.78f, effect.fCameraHeight, 0.0f);
    m_camera.SetLookAt(0.0f, effect.fLookHeight, 0.0f);
    m_camera.SetUp(kmVec3(0.0f, 1.0f, 0.0f));
    // The depth test is needed for the 3D model but must not leak into the flat interface drawn
    // afterwards, so its earlier state is kept and put back at the end.
    const GLboolean bDepth = glIsEnabled(GL_DEPTH_TEST);
    vx::graphics::BeginClipRectRender(&rcView, 0);
    kmGLLoadMatrix(&m_camera.m_matProjection);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadMatrix(&m_camera.GetViewMatrix());
    glEnable(GL_DEPTH_TEST);
    effect.pEffect->DisplayforWindows(&m_camera.GetViewMatrix(), &m_camera.GetBillboardZ(),
                                      &m_camera.GetBillboardY(), 0);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
    vx::graphics::EndClipRectRender();
    if (!bDepth) {
        glDisable(GL_DEPTH_TEST);
    }
}

void CSpecialEffectPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // The check runs before the loop, so when the last effect expires the page closes one frame
    // later.
    if (m_vEffects.empty()) {
        Close();
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    const RECTF rcView = hud::Rect(this, 1000);
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    bool bTinted = false;
    // The index moves on only when a record stays; after an erase the next record has slid into
    // the same place.
    for (size_t i = 0; i < m_vEffects.size();) {
        tagSpecialEffect& effect = m_vEffects[i];
        const int nLife = effect.pEffect->GetEffectLife();
        // With a life of 3000 ms and an add time of 10000, the effect is still drawn at 13000 and
        // removed at 13001. The unsigned difference stays right when the clock wraps; -1 is tested
        // first because as unsigned it would be a huge life.
        if (nLife != -1 && dwNow - effect.pEffect->GetAddTime() > static_cast<uint32_t>(nLife)) {
            delete effect.pEffect;
            m_vEffects.erase(m_vEffects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (effect.byTint && !bTinted) {
            bTinted = true;
            vx::graphics::RenderSolidQuad(0, 0, vx::graphics::GetDesignWidth(), vx::graphics::GetDesignHeight(),
                                          effect.dwTintColor);
        }
        DrawEffect(effect, rcView);
        vx::ui::Window* pCaption = GetControl(3000);
        if (pFont && pCaption && !effect.strCaption.empty()) {
            const RECTF& rc = pCaption->m_rect;
            const char* pszText = effect.strCaption.c_str();
            // The text is drawn at double size, so its width counts twice: in a control from 100
            // to 500, a width of 80 gives x = (600 - 160) / 2 = 220.
            const float x = (rc.left + rc.right - pFont->GetRichTextWidth(pszText) * 2.0f) / 2.0f;
            const float y = (rc.top + rc.bottom - static_cast<float>(pFont->GetFontSize()) * 2.0f) / 2.0f;
            pFont->BeginRenderText();
            pFont->RenderTextShadowEx(x, y, pszText, 0xFFFFFFFFu, 0xFF000000u, 2.0f, 2.0f);
            pFont->EndRenderText();
        }
        ++i;
    }
    vx::ui::Dialog::Render();
}
