// Guides the frame draws over the pages, and the glue that starts them: the
// picture guide, the guide mask and shadow, the touch-guide arrow with its
// text bubble, the page arrow, the new-player guide's shadow and opening
// flight. Positions are the frame's overlay order; all drawing is in design
// coordinates (origin bottom left, y up). Nothing here allocates once warm.

#include <cmath>
#include <cstring>

#include "game/GameManager.h"
#include "game/GameManagerOverlay.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "LuaInterface/ScriptGuideGlue.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "interface/hud/GodGirlGuidePage.h"
#include "interface/hud/HudDraw.h"
#include "interface/framework/Interface.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// High byte 0xB2 is the alpha, 178 of 255, so about 70 percent black. The guide mask and the
// new-player shadow both use it and look equally dark; the picture guide uses its own, lighter
// value.
const uint32_t kShadow = 0xB2000000u;

using overlay::DesignH;
using overlay::DesignW;
using overlay::FindPageControl;
using overlay::IconSize;

// Null while there is no interface, so callers test the result before asking for a rectangle.
CLuaActivityPage* ActivityBar()
{
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    return pInterface ? pInterface->GetLuaActivityPage() : nullptr;
}

// Four dark quads around the hole, over the whole design screen.
void QuadsAround(const RECTF& hole)
{
    // The side quads run the full height and the other two fill just the hole's width, so no two
    // overlap and darken twice. RECTF is ordered left, right, top, bottom, and with y up top is
    // the smaller y: a hole of {100, 300, 200, 250} leaves x 100 to 300, y 200 to 250 clear. An
    // all-zero hole makes the right quad cover the whole screen.
    const float W = DesignW(), H = DesignH();
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, hole.left, H, kShadow);
    vx::graphics::RenderSolidQuad(hole.right, 0.0f, W - hole.right, H, kShadow);
    vx::graphics::RenderSolidQuad(hole.left, hole.bottom, hole.right - hole.left, H - hole.bottom, kShadow);
    vx::graphics::RenderSolidQuad(hole.left, 0.0f, hole.right - hole.left, hole.top, kShadow);
}

// Twice as wide and high around the same centre (whole-unit halves).
RECTF Enlarged(RECTF rc)
{
    // Halves are cut to whole units by integer division: left 100 and right 151 give w = 51, 25 on
    // each side, so 75 to 176. A zero rectangle stays zero, which the shadow code relies on to
    // darken the full screen.
    const int w = vx::math::MathFloatToInt(rc.right - rc.left);
    const int h = vx::math::MathFloatToInt(rc.bottom - rc.top);
    rc.left -= static_cast<float>(w / 2);
    rc.right += static_cast<float>(w / 2);
    rc.top -= static_cast<float>(h / 2);
    rc.bottom += static_cast<float>(h / 2);
    return rc;
}

}  // namespace

// ---- Guide glue ----

void GameManager::SetGuideParameter(bool bPanel, bool bForced, int nTextID, RECTF rcPage, RECTF rcGuide)
{
    // This flag starts RenderTouchGuide and makes RenderGuideMask cut a hole instead of darkening
    // everything. The rectangles are copied, so the guide does not follow a control that moves
    // later.
    m_bGuideState = true;
    m_bGuidePanel = bPanel;
    m_bTouchInGuideControl = true;
    m_bForceGuide = bForced;
    m_nGuideTextID = nTextID;
    m_rcGuidePage = rcPage;
    m_rcGuide = rcGuide;
}

// Points the page arrow at a control. The control is looked up before anything is stored, so an
// arrow already showing survives a failed lookup.
void GameManager::ShowArrowInPage(const char* pszPage, unsigned int nControlID, const char* pszText)
{
    vx::ui::Control* pControl = FindPageControl(pszPage, nControlID);
    if (!pControl) {
        return;
    }
    m_fArrowScale = 1.0f;
    // Taken once, here; RenderPageArrow keeps drawing at this rectangle until another call
    // replaces it.
    pControl->GetRect(&m_rcArrow);
    m_bShowArrow = true;
    m_strArrowText = pszText ? pszText : "";
    // Page and control are kept besides the rectangle because RenderPageArrow looks the dialog up
    // again while drawing, to keep the text bubble off its controls.
    m_strArrowPage = pszPage;
    m_nArrowControl = nControlID;
    m_bIsGuideOver = false;
}

// Undoes ShowArrowInPage. The rectangle and control number stay behind, but with the page name
// empty ArrowPage finds no dialog for them. The result is the constant 1.
int GameManager::CloseArrowInPage()
{
    m_bShowArrow = false;
    m_strArrowText.clear();
    m_strArrowPage.clear();
    m_bIsGuideOver = true;
    return 1;
}

void GameManager::DrawShadow(const char* pszPage, unsigned int nControlID)
{
    // Starts at zero so that, in activity mode without an activity bar, the whole screen goes
    // dark. A missing control in page mode returns early instead and draws no shadow at all.
    RECTF hole{0, 0, 0, 0};
    if (m_bShadowByPage) {
        vx::ui::Control* pControl = FindPageControl(pszPage, nControlID);
        if (!pControl) {
            return;
        }
        pControl->GetRect(&hole);
    } else if (CLuaActivityPage* pBar = ActivityBar()) {
        hole = pBar->GetActivityControlRectf(static_cast<unsigned int>(m_nGuideActivityID));
    }
    // Doubled before drawing because the texture and the quads must share the same edges: the
    // texture fills the hole and the quads begin where it ends. A texture handle of 0 leaves the
    // hole open.
    hole = Enlarged(hole);
    if (m_nGuideMaskTexture) {
        vx::graphics::RenderTexture(hole.left, hole.top, hole.right - hole.left, hole.bottom - hole.top, 0xFFFFFFFFu,
                                    m_nGuideMaskTexture, false);
    }
    QuadsAround(hole);
}

void GameManager::DrawShadow(RECTF rc)
{
    // A rectangular shadow keeps the hole exactly as given and skips the texture; otherwise the
    // hole is doubled as in the control form. RenderGuideMask also comes through here with
    // m_rcShadow, so this new-player flag shapes that mask too.
    if (!NewGuide_IsRectShadow) {
        rc = Enlarged(rc);
        if (m_nGuideMaskTexture) {
            vx::graphics::RenderTexture(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, 0xFFFFFFFFu,
                                        m_nGuideMaskTexture, false);
        }
    }
    QuadsAround(rc);
}

namespace {

// The dialog FindPageControl takes the control from; null when none (or no page).
const vx::ui::Dialog* ArrowPage(const char* pszPage, unsigned int nControlID)
{
    // The empty name has to be refused here: find("") succeeds on any string, so the first dialog
    // with a matching control number would be taken.
    if (!pszPage || !*pszPage) {
        return nullptr;
    }
    for (vx::ui::Dialog* pDialog : vx::ui::Manager::GetInstance()->GetDialogList()) {
        // The name may be just a part of the template name, so several dialogs can match;
        // requiring the control as well picks the first one that can really be the target.
        if (pDialog && pDialog->m_strTemplate.find(pszPage) != std::string::npos && pDialog->GetControl(nControlID)) {
            return pDialog;
        }
    }
    return nullptr;
}

// The bubble moved the least way off the page's visible controls (the one
// pointed at too), inside the screen: a page arrow's text covers none of the
// page's buttons. As it is when the page is hidden or no such place exists.
RECTF BubbleClearOfControls(const RECTF& rb, const vx::ui::Dialog& page)
{
    // A hidden page shows no buttons to cover, so the bubble keeps its place.
    if (!page.IsVisible()) {
        return rb;
    }
    // A fixed array on the stack avoids an allocation in each frame; its size must agree with the
    // limit passed below.
    RECTF avoid[64];
    const int n = hud::VisibleControlRects(page, avoid, 64);
    return hud::StandClear(rb, avoid, n, RECTF{0.0f, DesignW(), 0.0f, DesignH()});
}

}  // namespace

// ---- Arrow placement ----

int GameManager::ChooseArrowSide(const RECTF& rc, float w, float h, float bubbleW, float bubbleH)
{
    // Returns the first side with room, tried in the order 0 above, 1 below, 2 left, 3 right as
    // seen on screen. The number indexes the tables in DrawGuideArrow and drives its switches, so
    // the meanings must change together.
    const float W = DesignW(), H = DesignH();
    const float mx = (rc.left + rc.right) / 2.0f;
    const float my = (rc.top + rc.bottom) / 2.0f;
    // Beyond the arrow: the bubble and a gap of 8 (nothing without a bubble).
    const float extra = bubbleW > 0.0f ? 8.0f : 0.0f;
    const float acrossV = std::fmax(w, bubbleW) / 2.0f;  // half the width across, sides 0 and 1
    const float acrossH = std::fmax(h, bubbleH) / 2.0f;
    // rc.bottom is the upper edge, since y grows upward. With H = 640, an arrow 60 wide, no bubble
    // and rc.bottom = 600, the sum 600 + 60 + 8 = 668 is too high, and the test goes on to side 1.
    // With a bubble, its height and a second gap of 8 are added.
    if (rc.bottom + w + 8.0f + extra + bubbleH <= H && mx - std::fmax(w / 2.0f, acrossV) >= 0.0f &&
        mx + std::fmax(w / 2.0f, acrossV) <= W) {
        return 0;
    }
    if (rc.top - w - 8.0f - extra - bubbleH >= 0.0f && mx - std::fmax(h / 2.0f, acrossV) >= 0.0f &&
        mx + std::fmax(h / 2.0f, acrossV) <= W) {
        return 1;
    }
    if (rc.left - w - 8.0f - extra - bubbleW >= 0.0f && my - acrossH >= 0.0f && my + acrossH <= H && my >= 0.0f &&
        my <= H) {
        return 2;
    }
    if (rc.right + h + 8.0f + extra + bubbleW <= W && my - acrossH >= 0.0f && my + acrossH <= H && my >= 0.0f &&
        my <= H) {
        return 3;
    }
    // No side has room. The arrow is still drawn, above the target, even if part of it leaves the
    // screen.
    return 0;
}

// Draws the bobbing arrow beside rc and, when there is text, a bubble beyond it. Both the touch
// guide and the page arrow end here; only the latter passes a page, and without one the bubble is
// not moved off any controls.
void GameManager::DrawGuideArrow(const RECTF& rc, const char* pszText, const vx::ui::Dialog* pPage)
{
    float w = 0.0f, h = 0.0f;
    // All placement below is built on the icon's size, so without it neither arrow nor bubble is
    // drawn.
    if (!IconSize(0, 77, w, h)) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    // The text in lines no wider than 30 "a"s; split again only when it changes.
    int nLines = 0;
    float bubbleW = 0.0f, bubbleH = 0.0f, fLineH = 0.0f;
    if (pszText && *pszText && pFont) {
        // The split lines are members shared by both kinds of arrow. The source text is the cache
        // key, so two arrows with different texts in one frame make each other split again.
        if (m_strBubbleSource != pszText) {
            m_strBubbleSource = pszText;
            m_vBubbleLines.clear();
            pFont->SplitText(pszText, 30.0f * pFont->GetRichTextWidth("a") * 1.2f, m_vBubbleLines, 1.2f);
        }
        nLines = static_cast<int>(m_vBubbleLines.size());
        fLineH = static_cast<float>(pFont->GetFontSize()) * 1.2f;
        if (nLines > 0) {
            // The first line sets the width; 80 is a margin of 40 on each side, matching the 40
            // added for tx below. A first line measuring 200 gives 200 * 1.2 + 80 = 320, and two
            // lines at font size 20 give 2 * 24 + 20 = 68 in height.
            bubbleW = pFont->GetRichTextWidth(m_vBubbleLines[0].c_str()) * 1.2f + 80.0f;
            bubbleH = static_cast<float>(nLines) * fLineH + 20.0f;
        }
    }
    const int side = ChooseArrowSide(rc, w, h, bubbleW, bubbleH);
    const float mx = (rc.left + rc.right) / 2.0f;
    const float my = (rc.top + rc.bottom) / 2.0f;
    // These tables are indexed by side. kOffset pulls the arrow 20 towards the target, and kBob
    // pushes it 8 away again for half of each cycle.
    static const float kRotation[4] = {0.0f, 180.0f, 270.0f, 90.0f};
    static const float kOffset[4][2] = {{0, -20}, {0, 20}, {20, 0}, {-20, 0}};
    static const float kBob[4][2] = {{0, 8}, {0, -8}, {-8, 0}, {8, 0}};
    float ax = 0.0f, ay = 0.0f;
    switch (side) {
        case 1:
            ax = mx - h / 2.0f;
            ay = rc.top - w;
            break;
        case 2:
            ax = rc.left - w;
            ay = my - h / 2.0f;
            break;
        case 3:
            ax = rc.right;
            ay = my - w / 2.0f;
            break;
        default:
            ax = mx - h / 2.0f;
            ay = rc.bottom;
            break;
    }
    // The arrow jumps between two places instead of sliding: a clock of 1000 leaves 200 and pushes
    // it out, 1300 leaves 500 and lets it rest.
    const bool bBob = vx::time::GetCurTime() % 800 < 400;
    const float bx = bBob ? kBob[side][0] : 0.0f;
    const float by = bBob ? kBob[side][1] : 0.0f;
    const float x = ax + kOffset[side][0] + bx;
    const float y = ay + kOffset[side][1] + by;
    pUI->DrawIconBegin(0, false);
    pUI->DrawIconRotation(x, y, w, h, 0xFFFFFFFFu, 77, kRotation[side]);
    pUI->DrawIconEnd();
    // Lines are counted only when a font was found, so this return also keeps the text code below
    // from using a null pFont.
    if (nLines == 0) {
        return;
    }
    // The bubble beyond the arrow, centred on it across, 8 further out.
    RECTF rb{0, 0, 0, 0};
    // The centre is taken from the final arrow position, bob included, so the bubble starts from a
    // place that moves with the arrow.
    const float cx = x + w / 2.0f, cy = y + h / 2.0f;
    switch (side) {
        case 1:
            rb = RECTF{cx - bubbleW / 2.0f, cx + bubbleW / 2.0f, y - 8.0f - bubbleH, y - 8.0f};
            break;
        case 2:
            rb = RECTF{x - 8.0f - bubbleW, x - 8.0f, cy - bubbleH / 2.0f, cy + bubbleH / 2.0f};
            break;
        case 3:
            rb = RECTF{x + w + 8.0f, x + w + 8.0f + bubbleW, cy - bubbleH / 2.0f, cy + bubbleH / 2.0f};
            break;
        default:
            rb = RECTF{cx - bubbleW / 2.0f, cx + bubbleW / 2.0f, y + w + 8.0f, y + w + 8.0f + bubbleH};
            break;
    }
    // Half the arrow's offset, 10 towards the target. On side 0 the bubble's lower edge thus goes
    // from y + w + 8 to y + w - 2, just touching the arrow's box.
    const float sx = kOffset[side][0] * 0.5f, sy = kOffset[side][1] * 0.5f;
    rb.left += sx;
    rb.right += sx;
    rb.top += sy;
    rb.bottom += sy;
    // Must come after the shift and before drawing: the image and the text both take their place
    // from rb, so they stay together wherever it ends up.
    if (pPage) {
        rb = BubbleClearOfControls(rb, *pPage);
    }
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(rb, "StaticNormal7", false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    // Every line starts where the first one is centred; the block is centred vertically.
    const float tx = rb.left + 40.0f;
    // Upper edge of the text block. For a bubble from y 100 to 168 with two lines of 24, the
    // middle is 134 and top is 158, so the lines are drawn at 134 and 110.
    const float top = (rb.top + rb.bottom) / 2.0f + static_cast<float>(nLines) * fLineH / 2.0f;
    pFont->BeginRenderText();
    for (int i = 0; i < nLines; ++i) {
        pFont->RenderTextEx(tx, top - static_cast<float>(i + 1) * fLineH, m_vBubbleLines[static_cast<size_t>(i)].c_str(),
                            0xFF00CCFFu, 1.2f);
    }
    pFont->EndRenderText();
}

// ---- Overlays of the frame ----

void GameManager::RenderPictureGuide()
{
    if (!m_bPictureShown) {
        return;
    }
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, DesignW(), DesignH(), 0xA0000000u);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(m_nPictureImageSet, false);
    // The picture is drawn into m_rcGuide, the same rectangle that SetGuideParameter fills for the
    // touch guide, so changing one guide's rectangle moves the other.
    pUI->DrawIcon(&m_rcGuide, 0xFFFFFFFFu, m_nPictureIcon);
    pUI->DrawIconEnd();
}

void GameManager::RenderGuideMask()
{
    if (!m_bRanderBack) {
        return;
    }
    // Without a running guide there is nothing to point at and the full screen is darkened.
    // Otherwise a rectangle set by script takes precedence over the stored page control.
    if (!m_bGuideState) {
        vx::graphics::RenderSolidQuad(0.0f, 0.0f, DesignW(), DesignH(), kShadow);
    } else if (m_bIsShadowRect) {
        DrawShadow(m_rcShadow);
    } else {
        DrawShadow(m_strGuidePage.c_str(), static_cast<unsigned int>(m_nGuideControlID));
    }
    // Drawn after the shadow, so the girl is not dimmed by it.
    if (CGodGirlGuidePage* pGirl = m_pInterface ? m_pInterface->GetGodGirlGuidePage() : nullptr) {
        pGirl->NewGuide_Render();
    }
}

void GameManager::RenderTouchGuide()
{
    if (!m_bGuideState) {
        return;
    }
    if (m_bGuidePanel) {
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(m_rcGuide, "StaticNormal12", false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
    }
    // A text number of 0 or less passes null, which gives an arrow without a bubble.
    DrawGuideArrow(m_rcGuide, m_nGuideTextID > 0 ? vx::language::GetStringByID(m_nGuideTextID) : nullptr);
}

void GameManager::RenderNewGuideShadow()
{
    if (!NewGuide_ShowShadow) {
        return;
    }
    // NewGuide_Begin turns the full shadow on, and the end of the flight turns it off; from then
    // on the hole around NewGuide_IndicateRect shows.
    if (NewGuide_FullShadow) {
        vx::graphics::RenderSolidQuad(0.0f, 0.0f, DesignW(), DesignH(), kShadow);
    } else {
        DrawShadow(NewGuide_IndicateRect);
    }
}

void GameManager::RenderPageArrow()
{
    if (m_bShowArrow) {
        // Arrows placed by the new-player guide clear the page name, so ArrowPage gives null for
        // them and their bubble is not moved.
        DrawGuideArrow(m_rcArrow, m_strArrowText.c_str(), ArrowPage(m_strArrowPage.c_str(), m_nArrowControl));
    }
}

// Runs the opening of the guide by the time left until NewGuide_FlyEndTime. The icons wait in a
// row until less than 1250 is left, fly to their targets until 1000, then play an animation there
// until the time is up. The arrow appears at the end.
void GameManager::RenderNewGuideFlight(uint32_t dwElapse)
{
    if (!NewGuide_IsBegin) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // The signed difference keeps working when the 32-bit clock wraps: with an end time of 0x10
    // and a clock of 0xFFFFFFF0 it is -32, so the flight goes on, and dwLeft below is 32.
    if (static_cast<int32_t>(dwNow - NewGuide_FlyEndTime) >= 0) {
        m_bShowArrow = true;
        NewGuide_IsBegin = false;
        NewGuide_FullShadow = false;
        if (CLuaActivityPage* pBar = ActivityBar()) {
            pBar->SetNotShwoActivityId(0);
        }
        // NewGuide_Begin blocked input for a step with nothing to say or call. The block is lifted
        // here, and the arrow switched on above goes off again, so this must stay after that
        // assignment.
        if (m_bNewGuideBlockedInput) {
            m_bNewGuideBlockedInput = false;
            m_bDisableInput = false;
            m_bShowArrow = false;
        }
        return;
    }
    const uint32_t dwLeft = NewGuide_FlyEndTime - dwNow;
    const float W = DesignW(), H = DesignH();
    const size_t n = NewGuide_SingleTable.size();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    for (size_t i = 0; i < n; ++i) {
        NewGuide_Single& s = NewGuide_SingleTable[i];
        float w = 0.0f, h = 0.0f;
        // A skipped icon still keeps its slot in the row, because the spacing uses i and n and not
        // the number drawn.
        if (!IconSize(s.NewGuide_ImasetId, s.NewGuide_IconId, w, h)) {
            continue;
        }
        s.NewGuide_SelfRect = RECTF{0.0f, w, 0.0f, h};
        // Splits the width into n + 1 equal parts: two icons on a width of 1200 are centred at 400
        // and 800. The start is cx - w and not cx - w / 2 because the icon is drawn at twice its
        // size.
        const float cx = W * static_cast<float>(i + 1) / static_cast<float>(n + 1);
        s.NewGuide_StartPos = kmVec2{cx - w, H / 2.0f - h};
        if (!NewGuide_BeginFly) {
            if (NewGuide_EffectPic) {
                    vx::graphics::RenderTextureRotation(cx - 320.0f, H / 2.0f - 320.0f, 640.0f, 640.0f, 0xFFFFFFFFu,
                                                    NewGuide_EffectPic, static_cast<float>(NewGuide_EffectTime), false);
            }
            pUI->DrawIconBegin(s.NewGuide_ImasetId, false);
            pUI->DrawIcon(s.NewGuide_StartPos.x, s.NewGuide_StartPos.y, 2.0f, 0xFFFFFFFFu, s.NewGuide_IconId);
            pUI->DrawIconEnd();
        } else if (dwLeft >= 1000) {
            // Runs from 0 to 1 while dwLeft falls from 1250 to 1000; at 1125 it is 125 / 250 =
            // 0.5, halfway. The min keeps the unsigned subtraction from wrapping should more than
            // 1250 be left.
            const float t = static_cast<float>(1250 - std::min<uint32_t>(dwLeft, 1250)) / 250.0f;
            const float x = s.NewGuide_StartPos.x + (s.NewGuide_DestRect.left - s.NewGuide_StartPos.x) * t;
            const float y = s.NewGuide_StartPos.y + (s.NewGuide_DestRect.top - s.NewGuide_StartPos.y) * t;
            pUI->DrawIconBegin(s.NewGuide_ImasetId, false);
            pUI->DrawIcon(x, y, 2.0f, 0xFFFFFFFFu, s.NewGuide_IconId);
            pUI->DrawIconEnd();
        } else {
            s.NewGuide_Anim.dwCurTime += dwElapse;
            pUI->DrawSequenceAnim(s.NewGuide_DestRect.left, s.NewGuide_DestRect.top, s.NewGuide_Anim, 0xFFFFFFFFu, 1.0f);
        }
    }
    // Done after the loop, so the icons share one rotation and change phase together: the frame
    // that first sees less than 1250 still draws them waiting, and the next one moves them. The
    // division is in whole units, so an elapsed 33 turns the effect by 3.
    if (!NewGuide_BeginFly) {
        NewGuide_EffectTime += static_cast<int32_t>(dwElapse / 10);
        if (dwLeft < 1250) {
            NewGuide_BeginFly = true;
        }
    }
}

// ---- New-player guide steps ----

namespace {

// An all-zero rectangle is how the guide calls say that no place was given or found.
bool AllZero(const RECTF& rc)
{
    return rc.left == 0.0f && rc.right == 0.0f && rc.top == 0.0f && rc.bottom == 0.0f;
}

const char* LangText(int nID)
{
    // Null becomes an empty string because the result is assigned to std::string, which must not
    // be given null.
    const char* p = vx::language::GetStringByID(nID);
    return p ? p : "";
}

}  // namespace

void GameManager::NewGuide_Begin(bool bShowGirl, RECTF rc, int nGirlTextID, int nArrowTextID,
                                 const char* pszFunction, const char* pszParam)
{
    // Copied before any member changes. Null becomes empty, so the emptiness test further down
    // covers both.
    const std::string strFunction = pszFunction ? pszFunction : "";
    const std::string strParam = pszParam ? pszParam : "";
    // -1 stands for no text. In that case bShowGirl is not read and the girl keeps her present
    // state.
    if (nGirlTextID != -1) {
        NewGuide_ShowGodGirl = bShowGirl;
        if (CGodGirlGuidePage* pGirl = m_pInterface ? m_pInterface->GetGodGirlGuidePage() : nullptr) {
            pGirl->Init(LangText(nGirlTextID));
        }
    }
    // With a zero rectangle the former arrow and hole stay, and nArrowTextID is not used for a
    // text. Clearing the page name stops the new arrow's bubble from being fitted to the page of
    // an earlier one.
    if (!AllZero(rc)) {
        m_rcArrow = rc;
        NewGuide_IndicateRect = rc;
        m_strArrowText.clear();
        m_strArrowPage.clear();
        if (nArrowTextID != -1) {
            m_strArrowText = LangText(nArrowTextID);
        }
        m_bIsGuideOver = false;
        NewGuide_TouchScreen = false;
    }
    // Nothing to call and nothing to say: the step is only the flight, so input is off until
    // RenderNewGuideFlight ends it. This follows the rectangle block because its
    // NewGuide_TouchScreen value has to win.
    if (strFunction.empty() && strParam.empty() && nGirlTextID == -1 && nArrowTextID == -1) {
        NewGuide_TouchScreen = true;
        m_bShowArrow = false;
        m_bDisableInput = true;
        m_bNewGuideBlockedInput = true;
    }
    NewGuide_GuideFlag = NewGuide_FullShadow = NewGuide_ShowShadow = NewGuide_IsBegin = true;
    NewGuide_BeginFly = false;
    NewGuide_EffectTime = 0;
    NewGuide_RcallFunction = strFunction;
    NewGuide_RcallParam = strParam;
    // The old handle is released before it is overwritten, or each new start would leave a texture
    // behind.
    vx::graphics::DeleteTexture(NewGuide_EffectPic);
    NewGuide_EffectPic = vx::graphics::CreateTexture("interfacetexture/quan_3.png", false);
    // 3000 in all: 1750 waiting in the row, 250 in flight and 1000 for the animation.
    // RenderNewGuideFlight has the limits 1250 and 1000 written in, so a change here only alters
    // the wait.
    NewGuide_FlyEndTime = vx::time::GetCurTime() + 3000;
    // -1 becomes the largest unsigned value; NewGuide_EndGuideState passes 0 to take it back.
    if (m_pMainPlayer) {
        m_pMainPlayer->BeginCannotMove(static_cast<uint32_t>(-1));
    }
}

RECTF GameManager::NewGuide_GetPos(bool bByPage, const char* pszPage, int nControlID, int nActivityID)
{
    RECTF rc{0, 0, 0, 0};
    // A complete page request decides the result alone: if the control is not found the zero
    // rectangle is returned, without trying the activity. Only an empty page or a control below 1
    // goes on to the activity.
    if (bByPage && pszPage && *pszPage && nControlID >= 1) {
        if (vx::ui::Control* pControl = FindPageControl(pszPage, static_cast<unsigned int>(nControlID))) {
            pControl->GetRect(&rc);
        }
        return rc;
    }
    if (nActivityID >= 1) {
        if (CLuaActivityPage* pBar = ActivityBar()) {
            const RECTF r = pBar->GetActivityControlRectf(static_cast<unsigned int>(nActivityID));
            if (!AllZero(r)) {
                rc = r;
            }
        }
    }
    return rc;
}

void GameManager::NewGuide_AddFly(unsigned int nImageSetID, unsigned int nIconID, RECTF rcDest)
{
    // Only queues the icon; RenderNewGuideFlight fills in its own rectangle and start position on
    // each frame. Of the target rectangle the flight reads left and top.
    NewGuide_Single s;
    s.NewGuide_ImasetId = nImageSetID;
    s.NewGuide_IconId = nIconID;
    s.NewGuide_DestRect = rcDest;
    s.NewGuide_Anim.dwAnimID = 11;
    s.NewGuide_Anim.dwCurTime = vx::time::GetCurTime();
    s.NewGuide_Anim.dwTimes = 0;
    NewGuide_SingleTable.push_back(s);
}

void GameManager::NewGuide_SetShadowRect(RECTF rc, bool bRectHole)
{
    NewGuide_GuideFlag = true;
    // The hole replaces the full shadow at once, but it is only visible while NewGuide_ShowShadow
    // is on, which this method does not change.
    NewGuide_FullShadow = false;
    NewGuide_IsRectShadow = bRectHole;
    NewGuide_IndicateRect = rc;
}

void GameManager::NewGuide_SetTouchRect(RECTF rc, const char* pszFunction, const char* pszParam)
{
    NewGuide_TouchScreen = false;
    // The same rectangle serves as the hole in the shadow, so a touch area set after
    // NewGuide_SetShadowRect moves the hole as well.
    NewGuide_IndicateRect = rc;
    NewGuide_RcallFunction = pszFunction ? pszFunction : "";
    NewGuide_RcallParam = pszParam ? pszParam : "";
}

void GameManager::NewGuide_SetTouchRect(const char* pszFunction, const char* pszParam)
{
    // The whole screen takes the touch. NewGuide_IndicateRect is left alone, so a hole already
    // shown stays in place.
    NewGuide_TouchScreen = true;
    NewGuide_RcallFunction = pszFunction ? pszFunction : "";
    NewGuide_RcallParam = pszParam ? pszParam : "";
}

void GameManager::NewGuide_SetArrowRect(RECTF rc, int nTextID)
{
    m_rcArrow = rc;
    m_strArrowText = nTextID == -1 ? "" : LangText(nTextID);
    // The rectangle has no page behind it; a name left from ShowArrowInPage would make the bubble
    // avoid that page's controls.
    m_strArrowPage.clear();
    m_bShowArrow = true;
}

void GameManager::NewGuide_SetGodGirlShow(int nTextID)
{
    NewGuide_ShowGodGirl = true;
    if (CGodGirlGuidePage* pGirl = m_pInterface ? m_pInterface->GetGodGirlGuidePage() : nullptr) {
        pGirl->Init(LangText(nTextID));
    }
}

void GameManager::NewGuide_CloseGodGirl()
{
    NewGuide_ShowGodGirl = false;
    if (CGodGirlGuidePage* pGirl = m_pInterface ? m_pInterface->GetGodGirlGuidePage() : nullptr) {
        pGirl->ReLoad();
    }
}

void GameManager::NewGuide_EndGuideState()
{
    m_bShowArrow = false;
    NewGuide_GuideFlag = NewGuide_ShowGodGirl = NewGuide_ShowShadow = NewGuide_IsRectShadow = false;
    // Without a main player there is no stiffness to end.
    if (m_pMainPlayer) {
        // 0 answers the -1 given by NewGuide_SetClikShadowRect, and the next line answers the one
        // from NewGuide_Begin and NewGuide_TaskBegin.
        m_pMainPlayer->BeginCannotHardStraight(0);
        m_pMainPlayer->BeginCannotMove(0);
    }
}

void GameManager::NewGuide_TaskBegin(int nTaskID, int nBegin, const char* pszFunction, const char* pszParam)
{
    // Any other value leaves the guide and the stored task untouched.
    if (nBegin != 1) {
        return;
    }
    NewGuide_GuideFlag = true;
    if (m_pMainPlayer) {
        m_pMainPlayer->BeginCannotMove(static_cast<uint32_t>(-1));
    }
    // Task, function and parameter are stored before the page opens, so they already belong to
    // this task when Open runs.
    NewGuide_TaskID = nTaskID;
    NewGuide_TaskFunction = pszFunction ? pszFunction : "";
    NewGuide_TaskParam = pszParam ? pszParam : "";
    if (CFreshRoleAttributePage* pPage = m_pInterface ? m_pInterface->GetFreshRoleAttributePage() : nullptr) {
        pPage->Open(nTaskID);
    }
}
