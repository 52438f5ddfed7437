// Equipment combine page.
//   Set-up: Create, Init, Open, Close
//   Recipe: SetEquipCombin
//   Input: HandleInput, TouchBegan, TouchMoved, TouchEnded
//   Frame: Render, EquipCombinNewsOutput

#include "interface/equipment/EquipCombinPage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/hud/HudDraw.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// The name of goods the language files do not know.
const char kUnknownGoods[] = "未知物品";
// Indexed by the quality of a goods, 0 to 4. EquipCombinNewsOutput checks that range before the
// lookup and takes opaque black for other values.
constexpr uint32_t kQualityColours[5] = {0xFFD8CAB4u, 0xFF0096FFu, 0xFFE300E6u, 0xFFFF7800u, 0xFFFF0000u};

using pages::Main;

using pages::Clicked;

// Goes from the goods key to its "nameid" cell and from there to the language text, so recipes can
// name goods by key alone. A null or empty text becomes kUnknownGoods, so a row is not left
// without a name.
std::string NameOf(const zConfigTable* pGoods, const std::string& key)
{
    const char* psz = hud::Text(pGoods->cellToInt32(key.c_str(), "nameid"));
    return psz && *psz ? psz : kUnknownGoods;
}

void Toast(int nID)
{
    std::vector<std::string> lines{hud::Text(nID)};
    gm::TNoastL(lines, 0xCCFF);
}

// Gives null when control 1006 is missing or is not a scrollbar, so callers test the result before
// they use it.
vx::ui::Scrollbar* Bar(vx::ui::Dialog* p) { return dynamic_cast<vx::ui::Scrollbar*>(p->GetControl(1006)); }

}  // namespace

// ---- Set-up ----

bool CEquipCombinPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    if (vx::ui::Window* w = GetControl(1005)) {
        w->ShowWindow(true);
    }
    // The bar starts hidden, with the plain track (control 1005) in its place; SetEquipCombin
    // swaps the two when a recipe has more rows than fit. It is also disabled: its position is
    // written from m_fOffset in Render.
    if (vx::ui::Scrollbar* pBar = Bar(this)) {
        pBar->ModifyStyle(vx::ui::HWS_SBS_VERTICAL, 0);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        pBar->ShowWindow(false);
        pBar->Enable(false);
    }
    hud::SetText(GetControl(2009), hud::Text(10091));
    // The image indices of the styles are looked up once here and kept for the DrawImage calls of
    // each frame.
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroup);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal2", m_wPanel);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wFrame1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal2", m_wRow);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wTrack);
    Init();
    // The geometry of the sample row 3001 is stored relative to the list area 3000.
    // EquipCombinNewsOutput adds the area's current position again, so the rows follow the area.
    const RECTF area = hud::Rect(this, 3000), row = hud::Rect(this, 3001);
    m_fRowLeft = row.left - area.left;
    m_fRowRight = row.right - area.left;
    m_fFirstY = row.top - area.top;
    m_fRowHeight = hud::Height(row);
    return true;
}

// Puts the page in its empty state, used by Create and again by Close. Clearing m_bCanCombin
// together with the recipe keeps the two in step: without a loaded recipe the combine button sends
// no request. The scroll fields are left to SetEquipCombin.
void CEquipCombinPage::Init()
{
    m_bCanCombin = false;
    m_recipe.clear();
    hud::SetText(GetControl(2000), "");
    hud::SetText(GetControl(2009), hud::Text(10091));
    FormatCut(m_szText, sizeof(m_szText), hud::Text(10093), 0, 0);
    hud::SetText(GetControl(2001), m_szText);
    FormatCut(m_szText, sizeof(m_szText), hud::Text(10089), 0);
    hud::SetText(GetControl(2002), m_szText);
    hud::SetText(GetControl(2005), "0");
}

// Shows the page with whatever recipe is in m_recipe; loading one is the separate job of
// SetEquipCombin.
void CEquipCombinPage::Open()
{
    BeginPopup();
    PlayUiSoundEffect(1);
}

void CEquipCombinPage::Close()
{
    // A finger may still be down when the page closes. If its ID stayed here, TouchBegan would
    // refuse new touches after the next opening, because it accepts one only while the ID is
    // negative.
    m_nTouchID = -1;
    hud::SetText(GetControl(2009), hud::Text(10091));
    ShowWindow(false);
    Init();
}

// ---- Recipe ----

int CEquipCombinPage::SetEquipCombin(const char* pszUUID)
{
    CPlayer* pMain = Main();
    const CGoods* g = pMain && pszUUID ? pMain->GetGoodsByID(pszUUID) : nullptr;
    const zConfigTable* pRecipes = GetCompundTable();
    const zConfigTable* pGoods = GetGoodsTable();
    // Both early returns come before the first write to m_recipe, so a call that fails leaves the
    // recipe on show as it was. A blueprint property of 0 means that the goods carries no recipe.
    if (!g || g->getEGP(EGP_BULEPRINT) == 0 || !pRecipes || !pGoods) {
        return 0;
    }
    const std::string strRecipe = std::to_string(g->getEGP(EGP_BULEPRINT));
    const std::string result = pRecipes->cell(strRecipe.c_str(), "origname");
    // The property is the row number of the recipe table. A missing row or a row without a result
    // goods counts as no recipe.
    if (!pRecipes->row(static_cast<uint32_t>(g->getEGP(EGP_BULEPRINT))) || result.empty()) {
        return 0;
    }
    const int nMoney = pRecipes->cellToInt32(strRecipe.c_str(), "compundmoney");
    const std::string material = pRecipes->cell(strRecipe.c_str(), "material");
    // The attack number outlives the clear; the property loop further down replaces it when the
    // result goods has an entry for it.
    const int nAttack = m_recipe.attack;
    m_recipe.clear();
    m_recipe.attack = nAttack;
    m_recipe.resultName = NameOf(pGoods, result);
    m_recipe.icon = pGoods->cellToInt32(result.c_str(), "iconid");
    m_recipe.imageSet = pGoods->cellToInt32(result.c_str(), "imagesetid");
    m_recipe.quality = pGoods->cellToInt32(result.c_str(), "pinzhi");
    m_recipe.money = nMoney;
    m_recipe.blueprint = static_cast<int>(g->getEGP(EGP_BULEPRINT));
    m_recipe.goodsID = pszUUID;
    size_t at = 0;
    // The materials are "key:amount" entries joined by '@'. For "a:2@b:5" the first pass cuts
    // "a:2" and moves at to 4; the second finds no '@', takes the end at 7, cuts "b:5" and leaves
    // at at 8, which ends the loop. A single '@' at the end adds no entry.
    while (at < material.size()) {
        size_t end = material.find('@', at);
        if (end == std::string::npos) end = material.size();
        const std::string entry = material.substr(at, end - at);
        at = end + 1;
        const size_t colon = entry.find(':');
        const std::string key = entry.substr(0, colon);
        _EQUIP_ m;
        m.name = NameOf(pGoods, key);
        // An entry without a colon is all key and needs 0, so it counts as held.
        m.needed = colon == std::string::npos ? 0 : std::atoi(entry.c_str() + colon + 1);
        // The amount held is a snapshot. Neither it nor the enough flag follows later changes in
        // the bags until a recipe is loaded again.
        m.held = pMain->GetGoodsAmountInBags(key.c_str());
        m.icon = pGoods->cellToInt32(key.c_str(), "iconid");
        m.imageSet = pGoods->cellToInt32(key.c_str(), "imagesetid");
        m.quality = pGoods->cellToInt32(key.c_str(), "pinzhi");
        m.descID = pGoods->cellToInt32(key.c_str(), "descid");
        m.enough = m.held >= m.needed;
        m_recipe.materials.push_back(m);
    }
    // True for an empty material list as well. The test covers materials; the money is put on show
    // without entering into it.
    m_bCanCombin = std::all_of(m_recipe.materials.begin(), m_recipe.materials.end(),
                               [](const _EQUIP_& m) { return m.enough; });
    hud::SetText(GetControl(2000), m_recipe.resultName.c_str());
    FormatCut(m_szText, sizeof(m_szText), hud::Text(10089), pGoods->cellToInt32(result.c_str(), "levellimit"));
    hud::SetText(GetControl(2002), m_szText);
    const std::string props = pGoods->cell(result.c_str(), "randomproperty");
    at = 0;
    while (at < props.size()) {
        size_t end = props.find('@', at);
        if (end == std::string::npos) end = props.size();
        const std::string entry = props.substr(at, end - at);
        at = end + 1;
        const size_t colon = entry.find(':');
        // The whole name before the colon must match, not just its start. "EGP_BASEATTACKADD:120"
        // gives 120, and the first match ends the search.
        if (colon != std::string::npos && entry.compare(0, colon, "EGP_BASEATTACKADD") == 0) {
            m_recipe.attack = std::atoi(entry.c_str() + colon + 1);
            break;
        }
    }
    FormatCut(m_szText, sizeof(m_szText), hud::Text(10093), m_recipe.attack);
    hud::SetText(GetControl(2001), m_szText);
    std::snprintf(m_szText, sizeof(m_szText), "%d", m_recipe.money);
    hud::SetText(GetControl(2005), m_szText);
    // A new recipe starts at its first row, whatever the last one left.
    m_fOffset = 0.0f;
    m_fStep = 0.0f;
    m_nFlingFrames = 0;
    m_fFlingSpeed = 0.0f;
    const int n = static_cast<int>(m_recipe.materials.size());
    vx::ui::Window* pTrack = GetControl(1005);
    vx::ui::Scrollbar* pBar = Bar(this);
    // Up to five rows fit, so the still track is shown. With more rows the real bar takes its
    // place; exactly one of the two is visible.
    if (n <= kVisibleRows) {
        if (pTrack) pTrack->ShowWindow(true);
        if (pBar) pBar->ShowWindow(false);
    } else {
        if (pTrack) pTrack->ShowWindow(false);
        if (pBar) {
            pBar->ShowWindow(true);
            // The range of the bar is the hidden share of the rows times the bar's height: with 8
            // rows and a bar 400 high it is 3 / 8 x 400 = 150. Render scales the list offset to
            // this range.
            pBar->SetMaxPos(static_cast<int>(static_cast<float>(n - kVisibleRows) / static_cast<float>(n) *
                                             hud::Height(hud::Rect(pBar))));
            pBar->SetPos(0);
        }
    }
    return 1;
}

// ---- Input ----

void CEquipCombinPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // Closing is tested first and returns, so a combine click in the same pass is not handled on a
    // page that has just been emptied.
    if (Clicked(this, 2010)) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    if (Clicked(this, 2009)) {
        PlayUiSoundEffect(3);
        CPlayer* pMain = Main();
        if (!pMain) {
            return;
        }
        // The answer worked out by SetEquipCombin decides here. The request carries the ID of the
        // blueprint goods, not the recipe number, and the page stays open with the recipe still
        // loaded.
        if (m_bCanCombin) {
            pMain->CompundGoods(m_recipe.goodsID.c_str());
            Toast(10271);
        } else {
            Toast(10270);
        }
    }
}

// The dialog handles the touch first and its result is returned in each case; following the finger
// for the list is a side effect. Lists that fit their five rows are not tracked. Touching the area
// also stops a running glide.
bool CEquipCombinPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || static_cast<int>(m_recipe.materials.size()) <= kVisibleRows) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // A second finger while one is tracked is ignored.
    if (m_nTouchID < 0 && hud::Inside(hud::Rect(this, 3000), pt.x, pt.y)) {
        m_nTouchID = pTouch->getID();
        m_nFlingFrames = 0;
        m_fFlingSpeed = 0.0f;
        // With the step at zero, a tap that never moves starts no glide in TouchEnded.
        m_fStep = 0.0f;
        m_fLastX = pt.x;
        m_fLastY = pt.y;
    }
    return bResult;
}

bool CEquipCombinPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || m_nTouchID < 0 || pTouch->getID() != m_nTouchID ||
        static_cast<int>(m_recipe.materials.size()) <= kVisibleRows) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Holds just the latest movement, not the whole drag, because TouchEnded takes its glide speed
    // from it.
    m_fStep = pt.y - m_fLastY;
    // The offset may leave its range here; Render clamps it.
    m_fOffset += m_fStep;
    m_fLastX = pt.x;
    m_fLastY = pt.y;
    return bResult;
}

bool CEquipCombinPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || m_nTouchID < 0 || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // The ID is given back before the row count is tested, so the page accepts a new touch even if
    // the recipe changed to a short one during the drag.
    m_nTouchID = -1;
    if (static_cast<int>(m_recipe.materials.size()) > kVisibleRows) {
        if (m_fStep > 1.0f || m_fStep < -1.0f) {
            m_nFlingFrames = 90;
            // Render adds this speed times the frames left, 89 down to 0, which sum to 4005. A
            // last step of 10 points gives about 0.0123 and a glide of about 49 points, so the
            // list runs on for nearly five times the last step.
            m_fFlingSpeed = m_fStep * 4.0f / 8100.0f * 2.5f;
        }
        m_fLastX = m_fLastY = 0.0f;
    }
    return bResult;
}

// ---- Frame ----

void CEquipCombinPage::EquipCombinNewsOutput()
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    const RECTF area = hud::Rect(this, 3000);
    const int n = static_cast<int>(m_recipe.materials.size());
    const float fh = pFont ? static_cast<float>(pFont->GetFontSize()) : 20.0f;
    vx::graphics::BeginClipRectRender(&area, 28);
    vx::ui::Static::DrawImageBegin(0);
    // Fills the slots below a short recipe with empty row images. They ignore m_fOffset, since a
    // list this short does not scroll.
    for (int i = n; i < kVisibleRows; ++i) {
        const float top = area.top + m_fFirstY - kRowStep * static_cast<float>(i);
        vx::ui::Static::DrawImage(RECTF{area.left + m_fRowLeft, area.left + m_fRowRight, top, top + m_fRowHeight},
                                  m_wRow, false, 0xFFFFFFFFu);
    }
    for (int i = 0; i < n; ++i) {
        // Each row lies 95 below the one before, and a growing offset lifts them together. At
        // offset 95, row 1 stands where row 0 stood at rest.
        const float top = area.top + m_fFirstY + m_fOffset - kRowStep * static_cast<float>(i);
        vx::ui::Static::DrawImage(RECTF{area.left + m_fRowLeft, area.left + m_fRowRight, top, top + m_fRowHeight},
                                  m_wRow, false, 0xFFFFFFFFu);
    }
    vx::ui::Static::DrawImageEnd();
    // Icons and texts need a second loop: the row images share one image batch, which has to be
    // ended first, and they must lie under the contents.
    for (int i = 0; i < n && pFont; ++i) {
        const _EQUIP_& m = m_recipe.materials[static_cast<size_t>(i)];
        const float top = area.top + m_fFirstY + m_fOffset - kRowStep * static_cast<float>(i);
        const RECTF icon{area.left + m_fRowLeft + 30.0f, area.left + m_fRowLeft + 90.0f, top + 15.0f, top + 75.0f};
        hud::Icon(static_cast<unsigned>(m.imageSet), static_cast<unsigned>(m.icon), icon);
        // The name goes in the upper part of the 60 point icon height and the description in the
        // lower. With a font size of 20 the name is at icon.top + 35 and the description at
        // icon.top + 8.8.
        const float y = icon.top + (60.0f - fh) * 0.75f + 5.0f;
        const uint32_t dwName = m.quality >= 0 && m.quality <= 4 ? kQualityColours[m.quality] : 0xFF000000u;
        pFont->BeginRenderText();
        pFont->RenderText(icon.right + 15.0f, y, m.name.c_str(), dwName, 1.0f);
        float x = icon.right + 25.0f + pFont->GetWidthFromString(m.name.c_str());
        // A shortage is drawn in two pieces, so that the held amount can be red while the needed
        // one keeps its own colour. x moves on by the width of the first piece.
        if (m.held < m.needed) {
            std::snprintf(m_szText, sizeof(m_szText), "%d", m.held);
            pFont->RenderText(x, y, m_szText, 0xFFFF0000u, 1.0f);
            x += pFont->GetWidthFromString(m_szText);
            std::snprintf(m_szText, sizeof(m_szText), "/%d", m.needed);
            pFont->RenderText(x, y, m_szText, 0xFFF3CE9Fu, 1.0f);
        } else {
            FormatCut(m_szText, sizeof(m_szText), hud::Text(10094), m.held, m.needed);
            pFont->RenderText(x, y, m_szText, 0xFF10E600u, 1.0f);
        }
        pFont->RenderText(icon.right + 15.0f, icon.top + (60.0f - 0.8f * fh) * 0.2f, hud::Text(m.descID), 0xFF977C64u,
                          0.8f);
        pFont->EndRenderText();
    }
    vx::graphics::EndClipRectRender();
}

// Draws from back to front: panels, icons, controls, result goods, then the material rows. The
// glide and the clamp run after the rows are drawn, so their effect is seen in the next frame.
void CEquipCombinPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    vx::ui::Static::DrawImageBegin(0);
    // The group box is a border only: a dark panel under it hides the town.
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wPanel, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wGroup, false, 0xFFFFFFFFu);
    RECTF list = hud::Rect(this, 3000);
    list.top -= 5.0f;
    list.bottom += 5.0f;
    vx::ui::Static::DrawImage(list, m_wFrame1, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    hud::Icon(0, 189, hud::Rect(this, 1001));
    hud::Icon(12, 4, hud::Rect(this, 1002));
    hud::Icon(13, 1, hud::Rect(this, 1003));
    DrawControl();
    if (vx::ui::Window* w = GetControl(1005); w && w->IsVisible()) {
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(hud::Rect(w), m_wTrack, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
    }
    const RECTF frame = hud::Rect(this, 2007);
    hud::Icon(0, 83, frame);
    const int q = m_recipe.quality;
    // Qualities 0 to 4 take icons 4 to 8. The -1 of an empty recipe, or another value outside the
    // range, takes icon 4.
    hud::Icon(15, static_cast<unsigned>(q >= 0 && q <= 4 ? 4 + q : 4), frame);
    hud::Icon(static_cast<unsigned>(m_recipe.imageSet), static_cast<unsigned>(m_recipe.icon), hud::Rect(this, 2008));
    hud::Icon(0, 30, hud::Rect(this, 2006));
    DrawForeground();
    EquipCombinNewsOutput();
    const int n = static_cast<int>(m_recipe.materials.size());
    if (n > kVisibleRows) {
        if (m_nFlingFrames > 0) {
            // Counting down before the multiplication makes the last glide frame add nothing, so
            // the list slows to a stop.
            --m_nFlingFrames;
            m_fOffset += m_fFlingSpeed * static_cast<float>(m_nFlingFrames);
        }
        // The farthest offset brings the last row to the fifth slot: 8 rows give 3 x 95 = 285. At
        // least one row is hidden in this branch, so fMax is 95 or more and can be divided by
        // below.
        const float fMax = static_cast<float>(n - kVisibleRows) * kRowStep;
        m_fOffset = std::clamp(m_fOffset, 0.0f, fMax);
        if (vx::ui::Scrollbar* pBar = Bar(this)) {
            pBar->SetPos(static_cast<int>(m_fOffset / fMax * static_cast<float>(pBar->GetMaxPos())));
        }
    }
}
