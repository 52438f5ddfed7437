// Union buildings.
//   Levels: SetBuildingLevel, SetBuildLevel, GetBuildingLevel, CanUpgrade
//   Lifecycle: Create, Open, Close; input: HandleInput and the strip's touches
//   Frame: Render, the card blocks and the union state

#include "interface/social/UnionBuildingPage.h"

#include <cstdio>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/UnionHallPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "utility/HeldInt.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Shows two building cards in a strip that scrolls sideways and turns touches into a drag, an
// upgrade request or a jump into a building. The touch handlers move the strip or leave a tap
// point behind; the next Render offers that point, through TapIn, to the buttons it draws, and the
// first match uses it up and acts. Levels arrive through the two setters and are read every frame
// with the union record and the config tables. Create has to run before Open, because the scroll
// limits need the card width it measures.
constexpr float kBuildingTapRange = 50.0f;
constexpr uint32_t kBuildingLabel = 0xFFF3CE9Fu;

// Besides the picture and the text ids, each building names the row of the discrete data table
// that holds its highest level.
struct BuildingLook {
    const char* pszPicture;
    int nName, nEnter, nLabel[2];
    int nMaxRow;
};
// The entries stand in EU_BUILDING_TYPE order. The same index picks the stored level, the upgrade
// row and the building number sent to the server, so reordering this table alone would mix up the
// buildings.
const BuildingLook kBuildingLooks[CUnionBuildingPage::kBuildings] = {
    {"interfacetexture/jianzhu_dating.jpg", 39804, 39830, {39853, 39854}, 1},
    {"interfacetexture/jianzhu_shangdian.jpg", 39805, 39831, {39855, 39856}, 2},
};

// A null table reads as 0. CanUpgrade tests its tables first, since any unsigned amount meets a
// requirement of 0.
uint32_t BuildingCell(const zConfigTable* p, uint32_t nRow, const char* pszColumn)
{
    return p ? p->cellToUInt32(nRow, pszColumn) : 0;
}

// The upgrade table's row of a building's level. The level is the server's
// and may be any int: the key is taken in 64 bits and held within int's range.
uint32_t BuildingRow(int nIndex, int64_t nLevel)
{
    // The index gives the hundreds: the shop at level 3 reads row 1 * 100 + 3 = 103. Rows stay
    // distinct only below level 100, as the hall at level 100 would share row 100 with the shop at
    // level 0.
    return static_cast<uint32_t>(HeldInt32(static_cast<int64_t>(nIndex) * 100 + nLevel));
}

// The x argument counts only when bCentre is false; vertically the text is centred either way. In
// a rectangle from 100 to 300, a string 80 wide at s = 0.5 takes 40 and starts at (400 - 40) / 2 =
// 180.
void BuildingText(vx::ui::TypeFont* pFont, float x, const RECTF& rc, const char* psz, uint32_t dwColor, float s,
                  bool bCentre = false)
{
    const float w = pFont->GetWidthFromString(psz) * s;
    const float h = static_cast<float>(pFont->GetFontSize()) * s;
    pFont->RenderText(bCentre ? (rc.left + rc.right - w) / 2.0f : x, (rc.top + rc.bottom - h) / 2.0f, psz, dwColor, s);
}

const CMyGameUnionInfoPage::tagMyGameUnionInfo& BuildingUnion() { return GetGameUnionInfo(); }

}  // namespace

bool CUnionBuildingPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    for (int i = 0; i < kBuildings; ++i) {
        m_picture[i].SetPath(kBuildingLooks[i].pszPicture);
    }
    m_fCardWidth = GetControlRect(3001).left - GetControlRect(3000).left;
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

RECTF CUnionBuildingPage::GetControlRect(unsigned int nID)
{
    return GetControl(nID) ? hud::Rect(this, nID) : RECTF{0.0f, 0.0f, 0.0f, 0.0f};
}

// ---- Levels ----

void CUnionBuildingPage::SetBuildingLevel(const int* pLevels)
{
    // The array must hold at least two ints; null keeps the levels already stored.
    if (!pLevels) {
        return;
    }
    m_nLevel[EU_BUILDING_HALL] = pLevels[0];
    m_nLevel[EU_BUILDING_SHOP] = pLevels[1];
}

void CUnionBuildingPage::SetBuildLevel(EU_BUILDING_TYPE eType, int nLevel)
{
    if (eType < 0 || eType >= kBuildings) {
        return;
    }
    m_nLevel[eType] = nLevel;
}

int CUnionBuildingPage::GetBuildingLevel(int nIndex) const
{
    return nIndex >= 0 && nIndex < kBuildings ? m_nLevel[nIndex] : 0;
}

// Decides each frame whether the upgrade button is drawn, and its tap is tested only after that,
// so these conditions also gate the request. An unbuilt building (level below 1), a missing table
// or a missing player all refuse.
bool CUnionBuildingPage::CanUpgrade(int nIndex) const
{
    if (nIndex < 0 || nIndex >= kBuildings) {
        return false;
    }
    const int nLevel = m_nLevel[nIndex];
    const zConfigTable* pUpgrade = GetUnionBuildingUpgrade();
    const zConfigTable* pDiscrete = GetDiscreteDataTable();
    const zConfigTable* pPower = GetUnionMemPowerTable();
    CPlayer* pMain = gm::GetMainPlayer();
    if (nLevel < 1 || !pUpgrade || !pDiscrete || !pPower || !pMain) {
        return false;
    }
    // With a configured value of 10, level 9 passes and level 10 is refused.
    const int nMax = pDiscrete->cellToInt32(static_cast<uint32_t>(kBuildingLooks[nIndex].nMaxRow), "value");
    if (nLevel >= nMax) {
        return false;
    }
    const uint32_t dwPosition = static_cast<uint32_t>(pMain->GetUnionInfo().nPosition);
    if (pPower->cellToInt32(dwPosition, "upgrade_building") == 0) {
        return false;
    }
    // Requirements stand in the row of the level to be reached: the hall at level 3 reads row 4.
    const uint32_t nNext = BuildingRow(nIndex, static_cast<int64_t>(nLevel) + 1);
    const CMyGameUnionInfoPage::tagMyGameUnionInfo& u = BuildingUnion();
    return u.dwLevel >= BuildingCell(pUpgrade, nNext, "union_limit") &&
           u.dwExp >= BuildingCell(pUpgrade, nNext, "consume_exp") &&
           u.dwMoney >= BuildingCell(pUpgrade, nNext, "consume_money");
}

// ---- Lifecycle ----

void CUnionBuildingPage::Open()
{
    PlayUiSoundEffect(1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStaticNormal8);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal5", m_wStaticNormal5);
    vx::ui::Static::QueryStyleImageRectIndex(0, "DialogNormal3", m_wDialogNormal3);
    // Puts the strip at its right limit, where dx is 0 for the hall, so each opening starts with
    // the hall's card at its layout position.
    m_fOffset = GetControlRect(3000).left - GetControlRect(2001).left;
    ChangeLeftRightXposLimit();
    m_fStartX = m_fStartY = m_fTapX = m_fTapY = 0.0f;
    m_nPressedEnter = -1;
    BeginPopup();
}

void CUnionBuildingPage::Close()
{
    ShowWindow(false);
    for (OpTexture& t : m_picture) {
        t.Delete();
    }
}

void CUnionBuildingPage::ChangeLeftRightXposLimit()
{
    const RECTF view = GetControlRect(2001);
    const float fMax = GetControlRect(3000).left - view.left;
    // With cards 400 apart and a strip 600 wide, fMin is -(800 - 600) = -200, which brings the end
    // of the second card to the strip's right edge. The factor 2 is the number of cards and must
    // follow kBuildings.
    const float fMin = -(2.0f * m_fCardWidth - hud::Width(view));
    if (m_fOffset < fMin) m_fOffset = fMin;
    // Applied last, so this limit wins when the strip is wider than both cards and fMin lies above
    // fMax.
    if (m_fOffset > fMax) m_fOffset = fMax;
}

// ---- Input ----

void CUnionBuildingPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* pClose = dynamic_cast<vx::ui::Button*>(GetControl(10000));
    if (pClose && pClose->TestClick()) {
        PlayUiSoundEffect(2);
        Close();
        CInterface* pPages = gm::GetInterface();
        if (CMyGameUnionInfoPage* pMine = pPages ? pPages->GetMyGameUnionInfoPage() : nullptr) {
            pMine->Open();
        }
    }
}

bool CUnionBuildingPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // A new touch drops a tap that no button took, even when it starts outside the strip.
    m_fTapX = m_fTapY = 0.0f;
    m_nPressedEnter = -1;
    if (hud::Inside(GetControlRect(2001), pt.x, pt.y)) {
        m_fStartX = m_fLastX = pt.x;
        m_fStartY = m_fLastY = pt.y;
        // The click sound of an enter button plays once per press.
        const RECTF enter = GetControlRect(4400);
        for (int i = 0; i < kBuildings; ++i) {
            // The same shift as in Render, but the rectangle stays in screen coordinates like the
            // touch point. Both formulas must stay alike, or the sound would no longer match the
            // drawn button.
            const float dx = GetControlRect(2001).left + m_fOffset + static_cast<float>(i) * m_fCardWidth -
                             GetControlRect(3000).left;
            if (m_nLevel[i] >= 1 && hud::Inside(hud::Moved(enter, dx, 0.0f), pt.x, pt.y)) {
                m_nPressedEnter = i;
                PlayUiSoundEffect(3);
            }
        }
    }
    return bResult;
}

bool CUnionBuildingPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    // The start is zero unless the press began inside the strip, so a finger sliding in from
    // outside does not scroll it.
    if (!pTouch || m_fStartX == 0.0f) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const RECTF view = GetControlRect(2001);
    // Within 50 units of the press the strip holds still, yet the last point keeps following the
    // finger. Pressed at 200, a move to 245 scrolls nothing and the next to 255 scrolls by 10, not
    // by 55.
    if (pt.x - m_fStartX > kBuildingTapRange || m_fStartX - pt.x > kBuildingTapRange) {
        m_nPressedEnter = -1;
        if (hud::Inside(view, m_fLastX, m_fLastY) && hud::Inside(view, pt.x, pt.y)) {
            m_fOffset += pt.x - m_fLastX;
            ChangeLeftRightXposLimit();
        }
    }
    m_fLastX = pt.x;
    m_fLastY = pt.y;
    return bResult;
}

bool CUnionBuildingPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Pressed at 200, a release at 250 still counts as a tap and one at 251 does not. This has to
    // be worked out before the start point is reset below.
    const bool bNear = m_fStartX != 0.0f && pt.x - m_fStartX <= kBuildingTapRange && m_fStartX - pt.x <= kBuildingTapRange;
    if (bNear && hud::Inside(GetControlRect(2001), pt.x, pt.y)) {
        m_fTapX = pt.x;
        m_fTapY = pt.y;
    }
    m_fStartX = m_fStartY = 0.0f;
    m_nPressedEnter = -1;
    return bResult;
}

RECTF CUnionBuildingPage::CardRect(unsigned int nID, float dx)
{
    // Inside the strip's clip drawing is relative to its lower-left corner.
    const RECTF view = GetControlRect(2001);
    return hud::Moved(GetControlRect(nID), dx - view.left, -view.top);
}

bool CUnionBuildingPage::TapIn(const RECTF& drawn)
{
    const RECTF view = GetControlRect(2001);
    // Undoes the shift by the view's corner in CardRect, because the tap point is in screen
    // coordinates.
    const RECTF rc = hud::Moved(drawn, view.left, view.top);
    if ((m_fTapX == 0.0f && m_fTapY == 0.0f) || !hud::Inside(rc, m_fTapX, m_fTapY)) {
        return false;
    }
    // Clearing the point lets one tap fire one button. Within a card the upgrade button is asked
    // before the enter button.
    m_fTapX = m_fTapY = 0.0f;
    return true;
}

void CUnionBuildingPage::_HandleClickBuildingButton(int nIndex)
{
    CInterface* pPages = gm::GetInterface();
    // Any index but the hall's leads to the shop. This page closes either way, even when there is
    // no hall page to open.
    if (nIndex == EU_BUILDING_HALL) {
        if (CUnionHallPage* pHall = pPages ? pPages->GetUnionHallPage() : nullptr) {
            pHall->Open();
        }
    } else {
        OpenUnionShoppingPage(0, 0, nullptr);
    }
    Close();
}

// ---- Frame ----

void CUnionBuildingPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    hud::Frame(0, m_wDialogNormal3, GetControlRect(2000));
    const RECTF view = GetControlRect(2001);
    hud::Icon(14, 1, view, 0xFF0066FFu);
    vx::graphics::BeginClipRectRender(&view, 142);
    const RECTF card = GetControlRect(3000);
    for (int i = 0; i < kBuildings; ++i) {
        // With the strip at 100, the card at 110, an offset of 10 and cards 400 apart, dx is 0 for
        // the hall and 400 for the shop.
        const float dx = view.left + m_fOffset + static_cast<float>(i) * m_fCardWidth - card.left;
        // A card wholly outside the strip is skipped, so its buttons are not asked about the tap
        // either.
        if (card.left + dx >= view.right || card.left + dx + m_fCardWidth <= view.left) {
            continue;
        }
        const bool bGrey = m_nLevel[i] < 1;
        // The order is left, right, top, bottom. Taking off 8 leaves a gap: a card from 10 with a
        // step of 400 ends at 402, and the next starts at 410.
        hud::Icon(12, 1,
                  RECTF{card.left + dx - view.left, card.left + dx - view.left + m_fCardWidth - 8.0f, 4.0f,
                        hud::Height(view) - 4.0f},
                  0xFFFFFFFFu, bGrey);
        const RECTF pic = CardRect(4100, dx);
        m_picture[i].SetRect(static_cast<int32_t>(pic.left), static_cast<int32_t>(pic.top),
                             static_cast<int32_t>(hud::Width(pic)), static_cast<int32_t>(hud::Height(pic)));
        m_picture[i].Render(bGrey);
        hud::Icon(115, 18, CardRect(4200, dx), 0x80FFFFFFu, bGrey);
        if (m_pFont) {
            m_pFont->BeginRenderText();
            BuildingText(m_pFont, 0.0f, CardRect(4201, dx), hud::Text(kBuildingLooks[i].nName),
                         kBuildingLabel, 1.0f, true);
            m_pFont->EndRenderText();
        }
        if (GetUnionBuildingUpgrade()) {
            _renderLevelEffectState(i, dx);
            _renderBuildingUpgradeInfo(i, dx);
        }
        _Render_HandleUpgradeUnionBuilding(i, dx);
        _renderEnterButton(i, dx);
    }
    vx::graphics::EndClipRectRender();
    _renderUnionState();
    // Follows _renderUnionState, which fills the label controls, so the labels show this frame's
    // numbers.
    DrawControl();
    DrawForeground();
}

void CUnionBuildingPage::_renderLevelEffectState(int nIndex, float dx)
{
    const zConfigTable* p = GetUnionBuildingUpgrade();
    // The light texts are read on a dark plate.
    const RECTF block = CardRect(10024, dx);
    hud::Frame(0, m_wStaticNormal8, block);
    const RECTF sheet = hud::Grow(block, -4.0f);
    vx::graphics::RenderSolidQuad(&sheet, 0xFF1E1810u);
    if (!m_pFont) {
        return;
    }
    const int nLevel = m_nLevel[nIndex];
    char sz[160];
    m_pFont->BeginRenderText();
    const RECTF head = CardRect(10002, dx);
    std::snprintf(sz, sizeof(sz), "%s:%d", hud::Text(39851), nLevel);
    BuildingText(m_pFont, head.left, head, sz, 0xFFD47C25u, 0.9f);
    // Current level's effects on rows 10003-10004, the next level's on 10005-10006 and 10020.
    static const unsigned int kRows[2][2] = {{10003, 10004}, {10006, 10020}};
    static const char* const kColumns[2] = {"effectd_param1", "effectd_param2"};
    const RECTF next = CardRect(10005, dx);
    BuildingText(m_pFont, next.left, next, hud::Text(39852), 0xFFD47C25u, 0.9f);
    for (int step = 0; step < 2; ++step) {
        // The level is widened before the step is added, since 2147483647 + 1 would overflow an
        // int and no maximum is tested here. The shop at level 3 reads rows 103 and 104.
        const uint32_t nRow = BuildingRow(nIndex, static_cast<int64_t>(nLevel) + step);
        for (int e = 0; e < 2; ++e) {
            const char* pszLabel = hud::Text(kBuildingLooks[nIndex].nLabel[e]);
            // Only the second effect can drop out, label and value together, when its label text
            // is empty.
            if (e == 1 && !*pszLabel) {
                continue;
            }
            const RECTF rc = CardRect(kRows[step][e], dx);
            BuildingText(m_pFont, rc.left, rc, pszLabel, 0xFFD8CAB4u, 0.8f);
            std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(BuildingCell(p, nRow, kColumns[e])));
            // Measured at the drawing scale so that the number ends at the row's right edge: 50
            // wide at 0.8 takes 40 and starts at 160 when the edge is 200.
            const float w = m_pFont->GetWidthFromString(sz) * 0.8f;
            BuildingText(m_pFont, rc.right - w, rc, sz, 0xFF00C6FFu, 0.8f);
        }
    }
    m_pFont->EndRenderText();
}

void CUnionBuildingPage::_renderBuildingUpgradeInfo(int nIndex, float dx)
{
    const zConfigTable* p = GetUnionBuildingUpgrade();
    // The same row CanUpgrade checks, so the shown cost and the condition agree. An unbuilt shop
    // at level 0 shows row 101.
    const uint32_t nRow = BuildingRow(nIndex, static_cast<int64_t>(m_nLevel[nIndex]) + 1);
    hud::Icon(5, 47, CardRect(6002, dx));
    hud::Icon(5, 48, CardRect(6004, dx));
    if (!m_pFont) {
        return;
    }
    char sz[160];
    // The cost on a dark plate, the requirement on a light one.
    const RECTF title = CardRect(6001, dx);
    const RECTF cost{title.left - 4.0f, title.left + 330.0f, CardRect(6002, dx).top - 4.0f, title.bottom + 2.0f};
    vx::graphics::RenderSolidQuad(&cost, 0xFF1E1810u);
    const RECTF need = CardRect(4402, dx);
    const RECTF needPlate = hud::Grow(need, 4.0f, 1.0f);
    vx::graphics::RenderSolidQuad(&needPlate, 0xFFE8DCC8u);
    m_pFont->BeginRenderText();
    BuildingText(m_pFont, title.left, title, hud::Text(39905), 0xFFD47C25u, 0.9f);
    std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(BuildingCell(p, nRow, "consume_exp")));
    const RECTF exp = CardRect(6003, dx);
    BuildingText(m_pFont, exp.left, exp, sz, 0xFFF3C9EFu, 0.8f);
    std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(BuildingCell(p, nRow, "consume_money")));
    const RECTF money = CardRect(6005, dx);
    BuildingText(m_pFont, money.left, money, sz, 0xFFF3C9EFu, 0.8f);
    FormatCut(sz, sizeof(sz), hud::Text(m_nLevel[nIndex] >= 1 ? 39906 : 39907),
              static_cast<int>(BuildingCell(p, nRow, "union_limit")));
    BuildingText(m_pFont, need.left, need, sz, 0xFF58493Du, 0.7f);
    m_pFont->EndRenderText();
}

void CUnionBuildingPage::_Render_HandleUpgradeUnionBuilding(int nIndex, float dx)
{
    if (!CanUpgrade(nIndex)) {
        return;
    }
    const RECTF rc = CardRect(4000, dx);
    hud::Icon(5, 35, rc);
    if (!TapIn(rc)) {
        return;
    }
    // After the pair 1 and 162, offset 6 holds the int 3 and offset 10 the building index; the
    // other bytes stay zero. The hall page's donation sends the same pair with 1 at offset 6.
    // Neither offset is a multiple of 4, hence memcpy.
    uint8_t buf[18] = {};
    buf[0] = 1;
    buf[1] = 162;
    const int32_t nUpgrade = 3, nBuilding = nIndex;
    std::memcpy(buf + 6, &nUpgrade, 4);
    std::memcpy(buf + 10, &nBuilding, 4);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,building:%d]\n", 1, 162, nIndex);
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), static_cast<int>(sizeof(buf)));
}

void CUnionBuildingPage::_renderEnterButton(int nIndex, float dx)
{
    const bool bBuilt = m_nLevel[nIndex] >= 1;
    const RECTF rc = CardRect(4400, dx);
    hud::Icon(0, bBuilt ? 109 : 111, rc);
    // The caption's dark band across the button.
    const RECTF band = hud::Grow(rc, -6.0f, -8.0f);
    vx::graphics::RenderSolidQuad(&band, 0xC0201810u);
    if (m_pFont) {
        m_pFont->BeginRenderText();
        BuildingText(m_pFont, 0.0f, rc, hud::Text(kBuildingLooks[nIndex].nEnter), bBuilt ? kBuildingLabel : 0x80F3CE9Fu,
                     1.0f, true);
        m_pFont->EndRenderText();
    }
    // bBuilt is tested first, so an unbuilt building's button does not use up the tap.
    if (bBuilt && TapIn(rc)) {
        _HandleClickBuildingButton(nIndex);
    }
}

void CUnionBuildingPage::_renderUnionState()
{
    hud::Frame(0, m_wStaticNormal5, GetControlRect(10023));
    hud::Icon(5, 47, GetControlRect(10021));
    hud::Icon(5, 48, GetControlRect(10022));
    const CMyGameUnionInfoPage::tagMyGameUnionInfo& u = BuildingUnion();
    const zConfigTable* pInfo = GetUnionInfoTable();
    char sz[64];
    // The texts' colour is the layout's.
    std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(u.dwLevel));
    hud::SetText(GetControl(10028), sz);
    std::snprintf(sz, sizeof(sz), "%d/%d", static_cast<int>(u.dwExp),
                  static_cast<int>(BuildingCell(pInfo, u.dwLevel + 1, "nexp")));
    hud::SetText(GetControl(10029), sz);
    std::snprintf(sz, sizeof(sz), "%d/%d", static_cast<int>(u.dwMoney),
                  static_cast<int>(BuildingCell(pInfo, u.dwLevel + 1, "nmoney")));
    hud::SetText(GetControl(10030), sz);
}
