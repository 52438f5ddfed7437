/*
 * Gives the skill pages their shared level arithmetic, texture clean-up and drawing. The functions
 * keep no state between calls: the caller passes the dialog, whose control rectangles decide where
 * things go, and the font. CurrencyBar and LevelMarks draw their pictures first and the texts
 * after, so that the texts lie on top.
 */
#include "interface/SkillPageParts.h"

#include <cstdio>

#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"

namespace skillpages {

void StageOf(int nLevel, int& nStage, int& nStep)
{
    if (nLevel <= 0) {
        nStage = 1;
        nStep = 0;
        return;
    }
    // Taking 1 off first keeps a stage's fifth step in that stage: level 5 gives stage 1 step 5,
    // level 6 gives stage 2 step 1.
    nStage = (nLevel - 1) / 5 + 1;
    nStep = (nLevel - 1) % 5 + 1;
}

void FreeTextures(unsigned int* pHandles, int n)
{
    for (int i = 0; i < n; ++i) {
        if (pHandles[i]) {
            vx::graphics::DeleteTexture(pHandles[i]);
            // Cleared so that a second call skips this texture.
            pHandles[i] = 0;
        }
    }
}

void CurrencyBar(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont)
{
    static const unsigned int kIcons[4][2] = {{2000, 29}, {2002, 30}, {2004, 31}, {2006, 134}};
    for (const auto& l : kIcons) {
        hud::Icon(0, l[1], hud::Rect(pPage, l[0]));
    }
    if (CPlayer* p = pages::Main()) {
        char sz[4][32];
        hud::CurrencyTexts(p, sz);
        std::snprintf(sz[3], sizeof(sz[3]), "%d", static_cast<int>(p->GetCritters()));
        static const unsigned int kBoxes[4] = {2001, 2003, 2005, 2007};
        hud::ValueBoxes(pPage, pFont, kBoxes, sz, 4);
    }
}

RECTF LevelMarkRect(vx::ui::Dialog* pPage, unsigned int nLine)
{
    const RECTF line = hud::Rect(pPage, nLine);
    // A line starting at 200 gets a plate from 140 to 196.
    return RECTF{line.left - 60.0f, line.left - 4.0f, line.top, line.bottom};
}

void LevelMarks(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont, unsigned int nCur, unsigned int nNext, bool bNext)
{
    const RECTF cur = LevelMarkRect(pPage, nCur);
    const RECTF next = LevelMarkRect(pPage, nNext);
    hud::Icon(0, 189, cur);
    if (bNext) {
        hud::Icon(0, 189, next);
    }
    // Without a font the plates still show, but unnamed.
    if (!pFont) {
        return;
    }
    pFont->BeginRenderText();
    pFont->RenderText(cur, vx::language::GetStringByID(kCurrentMark), 0xFFFFFFFFu, 0.8f);
    if (bNext) {
        pFont->RenderText(next, vx::language::GetStringByID(kNextMark), 0xFFFFFFFFu, 0.8f);
    }
    pFont->EndRenderText();
}

}  // namespace skillpages
