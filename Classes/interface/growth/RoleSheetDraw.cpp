/*
 * Draws the model view and worn items of a role sheet and maps attribute identifiers to role
 * variable names. The functions share no state: the caller passes in the player, font, rectangles
 * and the animation record. Model replaces the projection and modelview matrices while it draws
 * and restores them before it returns.
 */
#include "interface/growth/RoleSheetDraw.h"

#include <GLES2/gl2.h>
#include <cstdio>

#include "interface/hud/HudDraw.h"
#include "km/GL/matrix.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxFont.h"

namespace rolesheet {

namespace {

// The bound must match the number of rows: a spare entry would hold null pointers, and
// AttributeVariable would compare a string with null.
const struct {
    const char* pszIdentific;
    const char* pszVariable;
} kAttributeVars[12] = {
    {"ERP_BASEHP", "PLAYER_HP"},
    {"ERP_BASEMP", "PLAYER_MP"},
    {"ERP_BASEATTACKADD", "PLAYER_ATTACK"},
    {"ERP_BASEDEFENSEADD", "PLAYER_DEFANCE"},
    {"ERP_BASE_HPRECOVER", "PLAYER_HPRECOVER"},
    {"ERP_BASE_MPRECOVER", "PLAYER_MPRECOVER"},
    {"ERP_BASEHIT", "PLAYER_HIT"},
    {"ERP_BASEDODGE", "PLAYER_DODGE"},
    {"ERP_BASECRITICAL", "PLAYER_CRITICAL"},
    {"ERP_BASECRITICAL_DEF", "PLAYER_CRITICALDEF"},
    {"ERP_BASECRITICAL_HURT", "PLAYER_CRITICAL_HURT"},
    {"ERP_BASECRITICAL_HURT_DEF", "PLAYER_CRITICAL_HURT_DEF"},
};

}  // namespace

void Model(CPlayer* pPlayer, const RECTF& rc, int nClip, vx::model::tagAnimInfo& anim, float fAngle)
{
    const float w = hud::Width(rc), h = hud::Height(rc);
    // Refuses a NaN size as well as zero or less, which keeps h / w below valid.
    if (!pPlayer || !(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    vx::graphics::BeginClipRectRender(&rc, nClip);
    // Whatever the scene left in the depth buffer must not hide the model.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    kmMat4 savedProj, savedView, proj, look;
    kmGLGetMatrix(KM_GL_PROJECTION, &savedProj);
    kmGLGetMatrix(KM_GL_MODELVIEW, &savedView);
    // The view is 2 units wide at any size, so a narrower rectangle shows a smaller model.
    vx::math::MathMatrixOrthoLH(&proj, 2.0f, 2.0f * (h / w), 2.0f, 256.0f);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&proj);
    const kmVec3 eye{0.0f, 1.0f, 4.0f}, at{0.0f, 1.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
    vx::math::MathMatrixLookAtLH(&look, &eye, &at, &up);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&look);
    pPlayer->DisplayForRoleWindow(anim, 0.0f, 0.0f, 0.0f, 1.0f, fAngle * 0.017453292f, "s000", 1.0f, nullptr, nullptr);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&savedProj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&savedView);
    glDisable(GL_DEPTH_TEST);
    vx::graphics::EndClipRectRender();
}

void WornItem(vx::ui::TypeFont* pFont, const CGoods* pItem, const RECTF& rcSlot)
{
    if (!pItem) {
        return;
    }
    unsigned int nSet = 0, nIcon = 0;
    pItem->GetGoodsQualityGardenID(nSet, nIcon);
    hud::Icon(nSet, nIcon, rcSlot);
    pItem->GetGoodsIconRenderId(nSet, nIcon);
    // The same two variables now name the goods icon, drawn second so that it lies over the
    // quality ring.
    hud::Icon(nSet, nIcon, hud::Grow(rcSlot, -8.0f));
    const int nLevel = static_cast<int>(pItem->getEGP(EGP_GOODSLEVEL));
    if (nLevel > 0 && pFont) {
        char szLevel[16];
        std::snprintf(szLevel, sizeof(szLevel), "+%d", nLevel);
        // Scaled by the 0.9 the text is drawn at, or it would sit off centre: width 20 becomes 18,
        // and a slot from 100 to 160 starts the text at 121.
        const float w = static_cast<float>(pFont->GetWidthFromString(szLevel)) * 0.9f;
        pFont->BeginRenderText();
        pFont->RenderText((rcSlot.left + rcSlot.right - w) / 2.0f, rcSlot.top + 0.8f, szLevel, 0xFFFFFFFFu,
                          0xFF000000u, 1.0f, 0.9f);
        pFont->EndRenderText();
    }
}

// Compares the whole identifier, case included. The result points to a string literal, so the
// caller must not free it.
const char* AttributeVariable(const std::string& strIdentific)
{
    for (const auto& v : kAttributeVars) {
        if (strIdentific == v.pszIdentific) {
            return v.pszVariable;
        }
    }
    return nullptr;
}

}  // namespace rolesheet
