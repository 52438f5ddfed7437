/*
 * Loads and frees a pair of backdrop textures in the caller's array and draws a title bar.
 * Reloading frees the old pair first, so repeated calls do not pile up textures.
 */
#include "interface/activities/ActivityPageArt.h"

#include "interface/hud/HudDraw.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxFont.h"

void ReloadBackdropHalves(unsigned int (&hTextures)[2])
{
    FreeBackdropHalves(hTextures);
    hTextures[0] = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg", false);
    hTextures[1] = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg", false);
}

void FreeBackdropHalves(unsigned int (&hTextures)[2])
{
    vx::graphics::DeleteTexture(hTextures[0]);
    vx::graphics::DeleteTexture(hTextures[1]);
}

void DrawActivityTitleBar(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText)
{
    const float fMid = (rc.left + rc.right) / 2.0f;
    // Split at the middle: a bar from 100 to 300 gets halves meeting at 200.
    hud::Icon(25, 24, RECTF{rc.left, fMid, rc.top, rc.bottom});
    hud::Portrait(25, 24, RECTF{fMid, rc.right, rc.top, rc.bottom});
    // The text follows both halves so that it lies over them; the caller must pass a font.
    pFont->BeginRenderText();
    pFont->RenderText(rc, pszText, 0xfff9eacdu, 0xfff9eacdu, 0xffea8326u, 0xffea8326u, 0xff000000u, 1.0f, 1.5f);
    pFont->EndRenderText();
}
