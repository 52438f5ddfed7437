// Other player's information page.
//   Life: Create, SetPlayerinfo, Open, Close, ReadRoleAttribute
//   Drawing: Render, DisPlaymember (the model), PlayerInformationDraw (the list)
//   Input: HandleInput (worn slots), touches (list drag, model turn)

#include "interface/growth/PlayersinfoPage.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/dungeons/EndlessTrialRankPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/RoleSheetDraw.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/social/AddfriendPage.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/FriendPage.h"
#include "km/GL/matrix.h"
#include "scene/CGoods.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/AttributeText.h"
#include "utility/FormatCut.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Shows another player's name, level, model, worn goods and attribute list in a popup. The way in
// is SetPlayerinfo: it takes over the player, has ReadRoleAttribute build the list rows, and calls
// Open, which fills the texts, measures the list and starts the popup. Touches change only the
// scroll offset, the glide and the model's angle; PlayerInformationDraw then limits the offset and
// spends the glide frame by frame. Close empties the rows and gives the popup back to a page that
// is still visible, while the player is held until another replaces it.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

using pages::Table;

}  // namespace

CPlayersinfoPage::~CPlayersinfoPage() = default;

bool CPlayersinfoPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

// Takes ownership of pPlayer in every case. The rows are read before Open because they need the
// new player's values, and a null player just clears the old one without opening the page.
void CPlayersinfoPage::SetPlayerinfo(CPlayer* pPlayer)
{
    if (IsVisible()) {
        // Not shown; the reply is freed here rather than leaked.
        delete pPlayer;
        return;
    }
    m_pPlayer.reset(pPlayer);
    if (m_pPlayer) {
        ReadRoleAttribute();
        Open();
    }
}

// Rebuilds the rows from the attribute-order table. The map is keyed by the numeric row key, so
// the list is drawn in number order whatever order the table yields its rows in.
void CPlayersinfoPage::ReadRoleAttribute()
{
    m_mapAttributes.clear();
    zConfigTable* pTable = GetAttributeOrderTable();
    if (!pTable) {
        return;
    }
    char szKey[16];
    for (const auto& row : pTable->rows()) {
        const uint32_t dwKey = static_cast<uint32_t>(std::atoi(row.first.c_str()));
        // The key is written back from its number, so a row named "007" is looked up as "7"; the
        // cells must be reachable under that plain form.
        std::snprintf(szKey, sizeof(szKey), "%u", dwKey);
        // Rows whose show flag is 0 are left out, and of two keys with the same number the first
        // one met wins.
        if (pTable->cellToInt32(szKey, "ROLESPANESHOW") == 0 || m_mapAttributes.count(dwKey)) {
            continue;
        }
        PLAYERATTRIBUTES a;
        a.dwNameID = pTable->cellToUInt32(szKey, "ATTRIBUTENAME");
        a.dwFormatID = pTable->cellToUInt32(szKey, "ATTRIBUTEFORMAT");
        a.strIdentific = pTable->cell(szKey, "IDENTIFIC");
        const char* pszVariable = rolesheet::AttributeVariable(a.strIdentific);
        // An attribute without a matching player variable still gets its row, with the value it
        // was constructed with.
        if (m_pPlayer && pszVariable) {
            a.value = m_pPlayer->GetVarInt(pszVariable);
        }
        m_mapAttributes.emplace(dwKey, a);
    }
}

// Prepares everything Render and the touches depend on, then starts the popup as the last step.
// The sound plays even when the page then stays closed for want of a player or of model data.
void CPlayersinfoPage::Open()
{
    PlayUiSoundEffect(1);
    if (!m_pPlayer) {
        return;
    }
    CInterface* pTable = Table();
    CNewCreateRolePage* pCreate = pTable ? pTable->GetNewCreateRolePage() : nullptr;
    CNewCreateRolePage::tagNewRoleInfo info;
    if (pCreate) {
        pCreate->GetModelInfo(static_cast<int>(m_pPlayer->GetOcupation()), info);
    }
    // No entry for the occupation: nothing was copied (the look-up still sets the occupation).
    if (info.nOcc == -1 || (info.nModelID == 0 && info.vOccNames.empty())) {
        return;
    }
    m_fModelAngle = -info.fRoleAngle;
    hud::SetText(GetControl(2000), m_pPlayer->GetOccName(-1).c_str());
    hud::SetText(GetControl(2001), m_pPlayer->GetName());
    FormatCut(m_szText, sizeof(m_szText), hud::Text(10248), m_pPlayer->GetRoleLevel());
    hud::SetText(GetControl(2002), m_szText);
    // Scroll state outlives Close, so a drag or glide cut off by closing must be cleared here or
    // the next player's list would start displaced.
    m_bDrag = false;
    m_fOffset = m_fVelocity = 0.0f;
    m_nMomentum = 0;
    m_fStartY = m_fLastY = 0.0f;
    m_nLastDelta = 0;
    m_fClipHeight = hud::Height(hud::Rect(this, 3000));
    m_fRowHeight = hud::Height(hud::Rect(this, 3003));
    // Whole rows that fit the clip area: a height of 200 with rows of 30 gives 6. A row height of
    // 0 gives 0 instead of dividing by it, and the list is then not drawn.
    m_nVisible = m_fRowHeight > 0.0f ? static_cast<unsigned int>(m_fClipHeight / m_fRowHeight) : 0;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    BeginPopup();
}

// Safe to reach from Render and HandleInput alike, which both return straight after it.
void CPlayersinfoPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The popup is ended only if it is this page's own, so another dialog that has taken it over
    // keeps it.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    CInterface* pTable = Table();
    if (!pTable) {
        return;
    }
    if (vx::ui::Dialog* pAdd = pTable->GetAddfriendPage(); pAdd && pAdd->IsVisible()) {
        pAdd->BeginPopup();
    }
    // With no rows left the size tests in the touch methods fail, so a hidden page can't start a
    // list drag.
    m_mapAttributes.clear();
    vx::ui::Dialog* pBack[4] = {pTable->GetChatRoomPage(), pTable->GetEndlessTrialRankPage(),
                                pTable->GetTheChartsPage(), pTable->GetFriendPage()};
    // Only the first visible page in this order gets the popup back.
    for (vx::ui::Dialog* p : pBack) {
        if (p && p->IsVisible()) {
            p->BeginPopup();
            break;
        }
    }
}

// Picks the image set and icon for a VIP level. Level 0 has its own icon, 1 to 12 use the level as
// index, and higher ones skip ahead by 23: 12 gives 12, 13 gives 36.
void CPlayersinfoPage::VipIcon(uint32_t dwVip, unsigned int* pSet, unsigned int* pIcon)
{
    if (dwVip < 1) {
        *pSet = 4;
        *pIcon = 5;
    } else if (dwVip <= 12) {
        *pSet = 25;
        *pIcon = dwVip;
    } else {
        *pSet = 25;
        *pIcon = dwVip + 23;
    }
}

void CPlayersinfoPage::DisPlaymember()
{
    rolesheet::Model(m_pPlayer.get(), hud::Rect(this, 2004), 65, m_modelAnim, m_fModelAngle);
}

// Advances the glide, limits the offset and draws the rows in view. It uses m_pFont unchecked, so
// Render must test the font before calling it.
void CPlayersinfoPage::PlayerInformationDraw()
{
    const RECTF clip = hud::Rect(this, 3000);
    const RECTF rowTmpl = hud::Rect(this, 3003);
    const RECTF nameTmpl = hud::Rect(this, 3004);
    const RECTF valueTmpl = hud::Rect(this, 3005);
    const float h = m_fRowHeight;
    const unsigned int r = static_cast<unsigned int>(m_mapAttributes.size());
    const unsigned int v = m_nVisible;
    // Only a list longer than the view scrolls; the test also keeps the unsigned r - v from
    // wrapping. With 20 rows of 30 and 6 visible, the offset ends at 420, where row 14 comes
    // first.
    if (v < r) {
        if (m_nMomentum > 0) {
            --m_nMomentum;
            // The step shrinks with the frames left, so the glide slows down evenly and stops at
            // 0.
            m_fOffset += m_fVelocity * static_cast<float>(m_nMomentum);
        }
        m_fOffset = std::clamp(m_fOffset, 0.0f, h * static_cast<float>(r - v));
    }
    if (!(h > 0.0f) || r == 0) {
        return;
    }
    const unsigned int first = static_cast<unsigned int>(m_fOffset / h);
    const float fFont = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
    char sz[256];
    vx::graphics::BeginClipRectRender(&clip, 0);
    unsigned int i = 0;
    for (const auto& entry : m_mapAttributes) {
        // One row more than fits is drawn, since a partly scrolled list shows a piece of a row at
        // both ends; the clip cuts off the rest.
        if (i > first + v) {
            break;
        }
        if (i >= first) {
            // Positions inside the clip are relative to it, hence the subtraction. With rows of 30
            // and an offset of 45, row 1 is shifted by +15 and row 2 by -15 from the template row.
            const float dy = -static_cast<float>(i) * h + m_fOffset - clip.top;
            const float top = rowTmpl.top + dy;
            const float y = top + (h - fFont) / 2.0f;
            FormatAttributeValue(sz, sizeof(sz), entry.second.dwFormatID, entry.second.strIdentific,
                                 entry.second.value);
            m_pFont->BeginRenderText();
            m_pFont->RenderText(nameTmpl.left - clip.left, y, hud::Text(static_cast<int>(entry.second.dwNameID)),
                                kBlack, 0.9f);
            m_pFont->RenderText(valueTmpl.left - clip.left, y, sz, 0xFF682828u, 0.9f);
            m_pFont->EndRenderText();
            // The dividing line is left out for the last row.
            if (i + 1 < r) {
                vx::graphics::RenderSolidQuad(rowTmpl.left - clip.left, top, hud::Width(rowTmpl), 1.0f, kBlack);
            }
        }
        ++i;
    }
    vx::graphics::EndClipRectRender();
}

void CPlayersinfoPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (!m_pPlayer) {
        Close();
        return;
    }
    DrawBackGround();
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1005));
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1006));
    hud::Frame(0, m_wStatic1, hud::Rect(this, 1007));
    hud::Frame(0, m_wStatic1, hud::Rect(this, 1008));
    // The attribute list's ground: light, as on the role sheet, under its black
    // names and dark red values.
    hud::Frame(0, m_wStatic1, hud::Rect(this, 1009));
    DisPlaymember();
    hud::Icon(0, 189, hud::Rect(this, 1001));
    DrawControl();
    for (unsigned int i = 0; i < 9; ++i) {
        hud::Icon(0, 143, hud::Rect(this, 2005 + i));
    }
    // Everything below writes text, so without a font the page stops at its frames, model and
    // empty slots.
    if (!m_pFont) {
        return;
    }
    // Slot controls 2005 to 2013 stand for equipment positions 1 to 9, so control 2008 shows
    // position 4. HandleInput relies on the same mapping.
    for (int i = 0; i < 9; ++i) {
        const RECTF slot = hud::Rect(this, 2005u + static_cast<unsigned int>(i));
        rolesheet::WornItem(m_pFont, m_pPlayer->GetGoodsByPosInEquip(i + 1), slot);
    }
    DrawForeground();
    PlayerInformationDraw();
    const RECTF power = hud::Rect(this, 1010);
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    const float y = power.top + (hud::Height(power) - fs) / 2.0f;
    const char* pszPower = hud::Text(10489);
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%d", m_pPlayer->GetFightPowerValue());
    m_pFont->BeginRenderText();
    m_pFont->RenderText(power.left, y, pszPower, 0xFFD47C25u, kBlack, 1.0f, 1.0f);
    // The number starts where the label ends, so its place follows the label's width.
    m_pFont->RenderText(power.left + m_pFont->GetWidthFromString(pszPower), y, sz, 0xFFF3CE9Fu, kBlack, 1.0f, 1.0f);
    m_pFont->EndRenderText();
    hud::Icon(4, 3, hud::Rect(this, 1011));
    unsigned int nSet = 0, nIcon = 0;
    VipIcon(m_pPlayer->GetVipLevel(), &nSet, &nIcon);
    hud::Icon(nSet, nIcon, hud::Rect(this, 1012));
}

void CPlayersinfoPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (!m_pPlayer) {
        Close();
        return;
    }
    // A control that is missing or is not a button counts as not clicked.
    auto clicked = [this](unsigned int id) {
        auto* p = dynamic_cast<vx::ui::Button*>(GetControl(id));
        return p && p->TestClick();
    };
    if (clicked(1000)) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    // The first clicked slot ends the handling for this frame. An empty slot still plays the sound
    // but opens no description.
    for (int i = 0; i < 9; ++i) {
        if (!clicked(2005u + static_cast<unsigned int>(i))) {
            continue;
        }
        PlayUiSoundEffect(3);
        const CGoods* g = m_pPlayer->GetGoodsByPosInEquip(i + 1);
        CInterface* pTable = Table();
        if (g && pTable && pTable->GetGoodDesc2Page()) {
            pTable->GetGoodDesc2Page()->ShowGoodDesc(g, 3);
        }
        return;
    }
}

bool CPlayersinfoPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    if (pTouch && m_nVisible < m_mapAttributes.size()) {
        const cc::CCPoint pt = pTouch->getLocation();
        if (hud::Inside(hud::Rect(this, 3000), pt.x, pt.y)) {
            m_bDrag = true;
            // Touching the list stops a glide that is still running.
            m_nMomentum = 0;
            m_fVelocity = 0.0f;
            m_fStartY = m_fLastY = pt.y;
        }
    }
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (pTouch) {
        const cc::CCPoint pt = pTouch->getLocation();
        // The model turn remembers the touch's ID, so other fingers don't turn it.
        if (hud::Inside(hud::Rect(this, 2004), pt.x, pt.y)) {
            m_nModelTouch = pTouch->getID();
            m_fModelLastX = pt.x;
        }
    }
    return bResult;
}

// Moves the list and the model by the distance since the previous event. The offset may leave its
// range here, because the next draw clamps it.
bool CPlayersinfoPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    if (pTouch && m_nVisible < m_mapAttributes.size() && m_bDrag) {
        const cc::CCPoint pt = pTouch->getLocation();
        // Whole units only: a move of 2.7 scrolls by 2, and the same 2 is kept as the speed for
        // the release.
        const int dy = static_cast<int>(pt.y - m_fLastY);
        m_fOffset += static_cast<float>(dy);
        m_nLastDelta = dy;
        m_fLastY = pt.y;
    }
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch && pTouch->getID() == m_nModelTouch) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_fModelAngle -= pt.x - m_fModelLastX;
        m_fModelLastX = pt.x;
    }
    return bResult;
}

// Ends the list drag, turning its last movement into a glide, and releases the model when its own
// touch ends.
bool CPlayersinfoPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    if (m_nVisible < m_mapAttributes.size() && m_bDrag) {
        // A last movement of one unit or less counts as a finger at rest and starts no glide.
        if (m_nLastDelta < -1 || m_nLastDelta > 1) {
            m_nMomentum = 90;
            // The draw adds this speed times 89, 88 and so on down to 0, a sum of 4005. A last
            // movement of 10 gives about 0.0074, so the list glides on by roughly 30, three times
            // that movement, unless it reaches an end first.
            m_fVelocity = static_cast<float>(m_nLastDelta) * 4.0f / 8100.0f * 1.5f;
        }
        m_bDrag = false;
        m_fStartY = m_fLastY = 0.0f;
    }
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (pTouch && pTouch->getID() == m_nModelTouch) {
        m_nModelTouch = -1;
    }
    return bResult;
}
