/*
 * Lets the player pick one partner from the union's members in a scrolling popup list. Open stores
 * where the page was called from, empties the list and asks the server for members;
 * OpenParthenPage then orders whatever m_vPartners holds and shows the popup. Touches only move
 * m_scroll and mark a row, HandleInput turns button clicks into a confirmed choice or a close, and
 * Render advances the scroll and draws. InitPartnerInfo has to run before drawing, because it
 * fetches the frame images that Render and DrawRow use. Close undoes the scene and player state
 * that Open changed, so leaving the page has to go through it.
 */
#include "interface/generals/PartnerSystemPage.h"

#include <algorithm>
#include <cmath>

#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

#pragma pack(push, 1)
// Union member list for the partner page (1,156).
struct stPartnerListCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwWanted;
    uint32_t dwZero1;
    uint32_t dwZero2;
};
// Partner confirmed (1,247)/252.
struct stPartnerChosenCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubID;
    uint32_t dwZero;
};
#pragma pack(pop)
// The four 32-bit fields take 16 bytes, which leaves 2 for the header. Without the one-byte
// packing, the first field would be aligned to offset 4 and the message would grow to 20 bytes.
static_assert(sizeof(stPartnerListCmd) == 18, "member list request is 18 bytes");
static_assert(sizeof(stPartnerChosenCmd) == 14, "partner confirmation is 14 bytes");

constexpr uint8_t kParamUnionMember = 156;
constexpr uint32_t kSubPartnerChosen = 252;

// Portrait (image set 3) and emblem (image set 0) of occupations 1-4; others draw none.
constexpr unsigned int kPortrait[4] = {13, 14, 2, 3};
constexpr unsigned int kEmblem[4] = {193, 36, 125, 6};

using pages::Pages;

// Gives the message box callbacks their page, since they ignore the pointer they are called with.
// Callers must allow for a null result.
CPartnerSystemPage* Page() { return pages::Get(&CInterface::GetPartnerSystemPage); }

}  // namespace

CPartnerSystemPage::CPartnerSystemPage()
{
    // This is the animation Render plays while more rows lie below the visible ones.
    m_moreAnim.dwAnimID = 42;
}

CPartnerSystemPage::~CPartnerSystemPage() = default;

// The setup continues even when the layout fails to load, which is why each control is tested
// before use; the caller learns of the failure only through the return value.
bool CPartnerSystemPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    if (vx::ui::Window* w = GetControl(1005)) {
        w->ModifyStyle(0x2000, 0);
        // The bar is disabled because it only displays a position: the list is dragged directly
        // and Render writes the matching value into the bar. Its range stays 0 until
        // OpenParthenPage knows the number of members.
        w->Enable(false);
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(w)) {
            pBar->SetMaxPos(0);
            pBar->SetPos(0);
        }
    }
    if (vx::ui::Window* w = GetControl(1002)) {
        w->SetCanBeActive(false);
    }
    m_selectAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    // The font also serves as the ready flag: InitPartnerInfo, HandleInput and Render do nothing
    // while it is null.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_strClock.reserve(32);
    return bLoaded;
}

// Prepares the page and sends the request but does not show anything; the popup starts in
// OpenParthenPage. The four arguments are kept so that CloseKept can later close with the same
// origin.
void CPartnerSystemPage::Open(int nSceneID, int nValue1, int nValue2, CNewSceneSelectPage::PAGEOPENFROM eFrom)
{
    CPlayer* pMain = gm::GetMainPlayer();
    PlayUiSoundEffect(1);
    CScene* pScene = gm::GetCurrentScene();
    // The scene is put to sleep for the longest possible time only when the page was opened from a
    // scene and the guide variable is at least 1. Close wakes it with Sleep(0).
    if (eFrom == CNewSceneSelectPage::PAGEOPENFROM_SCENE && pScene && pMain &&
        pMain->GetVarInt("fightscene_chosehelper_guide") >= 1) {
        pScene->Sleep(static_cast<uint32_t>(-1));
    }
    if (pMain) {
        // The player cannot be attacked while choosing; Close turns this back on.
        pMain->EnableCanBeAttack(false);
    }
    m_bFromPartner = true;
    m_nSceneID = nSceneID;
    m_nValue1 = nValue1;
    m_nValue2 = nValue2;
    m_eFrom = eFrom;
    m_vPartners.clear();
    m_strTitle.clear();
    // An earlier hire is reset by passing 0 to the same script function that HandleInput later
    // calls with the chosen member's id.
    if (pMain && pMain->GetVarInt("HIRED_ID") != 0) {
        pMain->ExcuteScriptFunction("s_setchoosemercenary", 0);
    }
    stPartnerListCmd cmd;
    Cmd::InitCommand(cmd, 1, kParamUnionMember);
    cmd.dwWanted = 1;
    gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, static_cast<int>(kParamUnionMember));
    if (pMain) {
        m_strTitle = hud::Text(pMain->GetVarInt("UNION_TYPE") == 1 ? 11339 : 11340);
        m_strTitle += pMain->GetUnionName();
    }
}

// Of the arguments only eFrom has an effect: it decides whether the scene is woken. The kept
// values return to their idle state at the end, so a later CloseKept no longer refers to this
// opening.
void CPartnerSystemPage::Close(int nSceneID, int nValue1, int nValue2, CNewSceneSelectPage::PAGEOPENFROM eFrom)
{
    (void)nSceneID;
    (void)nValue1;
    (void)nValue2;
    if (eFrom == CNewSceneSelectPage::PAGEOPENFROM_SCENE) {
        if (CScene* pScene = gm::GetCurrentScene()) {
            pScene->Sleep(0);
        }
    }
    if (CPlayer* pMain = gm::GetMainPlayer()) {
        pMain->EnableCanBeAttack(true);
    }
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The popup is ended only if this page holds it; otherwise another dialog's popup would be
    // ended instead.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    m_bFromPartner = false;
    m_nSceneID = -1;
    m_nValue1 = -1;
    m_nValue2 = 0;
    m_eFrom = static_cast<CNewSceneSelectPage::PAGEOPENFROM>(0);
}

void CPartnerSystemPage::CloseKept()
{
    // Close takes these by value, so its resetting of the members does not change the origin it is
    // working with.
    Close(m_nSceneID, m_nValue1, m_nValue2, m_eFrom);
}

// Returns 0 without touching anything when there is no font, otherwise 1. The image set given in
// each query must be the one used when the frame is drawn: 3 for m_wSelect, 0 for the others.
int CPartnerSystemPage::InitPartnerInfo()
{
    if (!m_pFont) {
        return 0;
    }
    m_scroll.Reset();
    m_nPressedRow = -1;
    m_nSelectedRow = -1;
    m_moreAnim.dwCurTime = 0;
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wSelect);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    return 1;
}

void CPartnerSystemPage::OpenParthenPage()
{
    // The two members ranked first by PowerSort keep the top places whether free or not. Behind
    // them come the free members in PowerSort order, then the rest in PriceSort order. For A, B,
    // C, D, E by power with only D free, the result is A, B, D, then C and E by price. Lists of 0
    // or 1 are skipped, as begin() + 2 would pass their end.
    if (m_vPartners.size() > 1) {
        std::sort(m_vPartners.begin(), m_vPartners.end(), &PowerSort);
        std::vector<PARTNER> result(m_vPartners.begin(), m_vPartners.begin() + 2);
        std::vector<PARTNER> freeOnes;
        std::vector<PARTNER> others;
        for (size_t i = 2; i < m_vPartners.size(); ++i) {
            (m_vPartners[i].free ? freeOnes : others).push_back(m_vPartners[i]);
        }
        if (freeOnes.size() > 1) {
            std::sort(freeOnes.begin(), freeOnes.end(), &PowerSort);
        }
        if (others.size() > 1) {
            std::sort(others.begin(), others.end(), &PriceSort);
        }
        result.insert(result.end(), freeOnes.begin(), freeOnes.end());
        result.insert(result.end(), others.begin(), others.end());
        m_vPartners.swap(result);
    }
    const int n = static_cast<int>(m_vPartners.size());
    vx::ui::Window* pBar = GetControl(1005);
    vx::ui::Window* pBack = GetControl(1004);
    if (n > kVisibleRows) {
        if (pBack) pBack->ShowWindow(false);
        if (auto* p = dynamic_cast<vx::ui::Scrollbar*>(pBar)) {
            p->SetPos(0);
            p->ShowWindow(true);
            // The bar's range is its height times the share of rows that do not fit: with twice as
            // many members as visible rows, half the height. The cast drops any fraction.
            m_nScrollRange = static_cast<int>(static_cast<float>(n - kVisibleRows) / static_cast<float>(n) *
                                              hud::Height(hud::Rect(p)));
            p->SetMaxPos(m_nScrollRange);
        }
    } else {
        if (pBar) pBar->ShowWindow(false);
        if (pBack) pBack->ShowWindow(true);
        m_nScrollRange = 0;
    }
    hud::SetText(GetControl(1009), hud::Text(n == 0 ? 10646 : 10342));
    BeginPopup();
    // An empty list still opens the popup, with a different button text, and a notice chosen by
    // union type explains it. HandleInput then treats the button as a close.
    if (n == 0) {
        const CPlayer* pMain = gm::GetMainPlayer();
        const bool bType1 = pMain && pMain->GetVarInt("UNION_TYPE") == 1;
        gm::TNoastL(bType1 ? 11334 : 11335, 0xCCFF);
    }
}

// The largest scroll offset, at which the last member sits in the bottom visible row. Two members
// too many give two row pitches; a list that fits gives 0, which also keeps it from scrolling.
float CPartnerSystemPage::MaxOffset() const
{
    const int n = static_cast<int>(m_vPartners.size());
    return n > kVisibleRows ? static_cast<float>(n - kVisibleRows) * kRowPitch : 0.0f;
}

RECTF CPartnerSystemPage::RowRect(unsigned int nID, int nRow) const
{
    RECTF rc = hud::Rect(const_cast<CPartnerSystemPage*>(this), nID);
    // The layout holds only the controls of row 0. Each further row lies one pitch lower in y, and
    // scrolling adds to y, so with an offset of two pitches row 2 appears where row 0 was laid
    // out.
    const float dy = m_scroll.fOffset - kRowPitch * static_cast<float>(nRow);
    rc.top += dy;
    rc.bottom += dy;
    return rc;
}

// Finds the first free member and returns its row rectangle, but also changes the scroll so that
// the row is in view. When nobody is free, the rectangle is all zeros and the scroll is left
// alone.
RECTF CPartnerSystemPage::GetFreePlayerRectf()
{
    RECTF rc{0.0f, 0.0f, 0.0f, 0.0f};
    int a = -1;
    for (size_t i = 0; i < m_vPartners.size(); ++i) {
        if (m_vPartners[i].free) {
            a = static_cast<int>(i);
            break;
        }
    }
    if (a < 0) {
        return rc;
    }
    const RECTF rcArea = hud::Rect(this, 2000);
    const RECTF rcRow = hud::Rect(this, 2001);
    rc.left = rcArea.left;
    rc.right = rcArea.right;
    if (a <= 3) {
        m_scroll.fOffset = 0.0f;
        rc.top = rcRow.top - static_cast<float>(a) * kRowPitch;
    } else {
        // The row is brought to the fourth place. For index 5 the offset becomes two pitches, and
        // 2 - 5 = -3 puts the row three pitches below row 0, which is the rectangle returned.
        m_scroll.fOffset = kRowPitch * static_cast<float>(a - 3);
        rc.top = rcRow.top - 3.0f * kRowPitch;
    }
    rc.bottom = rc.top + kRowPitch;
    return rc;
}

void CPartnerSystemPage::HandleInput()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    if (loginui::Clicked(GetControl(1003))) {
        PlayUiSoundEffect(2);
        CloseKept();
        return;
    }
    if (!loginui::Clicked(GetControl(1009))) {
        return;
    }
    PlayUiSoundEffect(3);
    const int n = static_cast<int>(m_vPartners.size());
    // With no valid selection the confirm button simply closes the page. The range test matters
    // because Open empties the list without resetting the selected index.
    if (n == 0 || m_nSelectedRow < 0 || m_nSelectedRow >= n) {
        CloseKept();
        return;
    }
    const PARTNER& chosen = m_vPartners[static_cast<size_t>(m_nSelectedRow)];
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    // When the gold does not cover the price, nothing is sent and the page stays open with its
    // selection. The yes answer leads to the shop, while no and closing the box share one callback
    // that brings the popup back.
    if (pMain->GetGold() < static_cast<uint32_t>(chosen.price)) {
        if (CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr) {
            pBox->Open(loginui::CText(180371), EMSG_YESNO, &PartnerBuyGold, &PartnerCancelBuyGold, 180431, 30137,
                       30140, false, false);
            pBox->SetParentDlg(this);
            pBox->SetCloseEvent(&PartnerCancelBuyGold);
        }
        return;
    }
    m_bFromPartner = false;
    // The script learns of the choice first, then the server is told that a partner was confirmed.
    // The message carries no member id of its own, only the sub-id.
    pMain->ExcuteScriptFunction("s_setchoosemercenary", chosen.id);
    stPartnerChosenCmd cmd;
    Cmd::InitCommand(cmd, 1, Cmd::MSG_CG_MESSAGEEXT);
    cmd.dwSubID = kSubPartnerChosen;
    gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
    CloseKept();
}

bool CPartnerSystemPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // One finger is followed at a time. While one is down, a touch with another id is refused and
    // cannot change the pressed row or the scroll.
    if (!pTouch || m_nTouchID != -1) {
        return pTouch && m_nTouchID == pTouch->getID() ? bResult : false;
    }
    m_nTouchID = pTouch->getID();
    m_scroll.bDrag = false;
    const cc::CCPoint pt = pTouch->getLocation();
    // The finger is already recorded here, so a touch outside the list also blocks others until
    // TouchEnded frees the id. Returning now keeps rows scrolled out of the area from being
    // pressed.
    if (!hud::Inside(hud::Rect(this, 2000), pt.x, pt.y)) {
        return bResult;
    }
    const int n = static_cast<int>(m_vPartners.size());
    m_scroll.Touch(pt.x, pt.y, n > kVisibleRows);
    for (int i = 0; i < n; ++i) {
        if (hud::Inside(RowRect(2001, i), pt.x, pt.y)) {
            m_nPressedRow = i;
            PlayUiSoundEffect(3);
            break;
        }
    }
    return bResult;
}

bool CPartnerSystemPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_scroll.bDrag) {
        m_scroll.Move(pt.x, pt.y);
    }
    // Leaving the row cancels the press. Because RowRect follows the scroll offset, a row dragged
    // along with the finger can stay pressed, so TouchEnded also checks the distance travelled
    // before it selects.
    if (m_nPressedRow >= 0 && !hud::Inside(RowRect(2001, m_nPressedRow), pt.x, pt.y)) {
        m_nPressedRow = -1;
    }
    return bResult;
}

bool CPartnerSystemPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    const bool bInArea = hud::Inside(hud::Rect(this, 2000), pt.x, pt.y);
    const bool bTap = !m_scroll.FarFromStart(pt.x, pt.y);
    if (bTap && m_nPressedRow >= 0) {
        // Tapping works as a toggle: with row 2 selected, a tap on row 2 gives -1 and a tap on row
        // 4 gives 4.
        m_nSelectedRow = m_nSelectedRow == m_nPressedRow ? -1 : m_nPressedRow;
    }
    m_nPressedRow = -1;
    // The list coasts on only after a real drag that ends inside the list area; a tap or a release
    // outside leaves it where it is.
    if (!bTap && bInArea && m_scroll.bDrag) {
        m_scroll.Fling();
    }
    m_scroll.bDrag = false;
    m_scroll.fLastX = m_scroll.fLastY = 0.0f;
    return bResult;
}

void CPartnerSystemPage::DrawTitleBar()
{
    const RECTF rc = hud::Rect(this, 1002);
    // The bar is one icon drawn twice, the second time mirrored. The extra unit makes the halves
    // overlap and hides the seam: at width 200 each is 101 wide, covering 0 to 101 and 99 to 200.
    const float fHalf = hud::Width(rc) / 2.0f + 1.0f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetImageSet(25)) {
        pUI->DrawIconBegin(25, false);
        pUI->DrawIcon(rc.left, rc.top, fHalf, hud::Height(rc), 0xFFFFFFFF, 24);
        pUI->DrawIconFlip(rc.right - fHalf, rc.top, fHalf, hud::Height(rc), 0xFFFFFFFF, 24, true, false);
        pUI->DrawIconEnd();
    }
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc, hud::Text(11322), 0xfff1cb9d, 0xfff1cb9d, 0xffa02318, 0xffa02318, 0xFF000000, 1.0f, 1.5f);
    m_pFont->EndRenderText();
}

void CPartnerSystemPage::DrawRow(int nRow, const RECTF& rcArea)
{
    // Rows are drawn inside Render's clip region, so positions are made relative to the corner of
    // that area. Touch tests use RowRect without this shift.
    auto at = [&](unsigned int nID) { return hud::Moved(RowRect(nID, nRow), -rcArea.left, -rcArea.top); };
    const int n = static_cast<int>(m_vPartners.size());
    const unsigned int nFrame1 = nRow < 3 ? static_cast<unsigned int>(nRow + 1) : 4u;
    hud::Icon(11, nFrame1, at(2001));
    // Places beyond the end of the list get only their background plate, which fills up a short
    // list.
    if (nRow >= n) {
        return;
    }
    static constexpr unsigned int kFrame2[3] = {6, 7, 9};
    hud::Icon(11, nRow < 3 ? kFrame2[nRow] : 8u, at(2002));
    PARTNER& p = m_vPartners[static_cast<size_t>(nRow)];
    // The check keeps the index inside the four-entry tables. Occupation 3, for example, reads
    // entry 2: portrait 2 and emblem 125.
    if (p.occupation >= 1 && p.occupation <= 4) {
        hud::Icon(3, kPortrait[p.occupation - 1], at(2003));
        hud::Icon(0, kEmblem[p.occupation - 1], at(2005));
    }
    hud::Icon(5, 26, at(2004));
    if (nRow < 3) {
        float fW = 0.0f;
        float fH = 0.0f;
        hud::IconSize(5, 4, &fW, &fH);
        const RECTF rcMedal = at(2008);
        const float cx = (rcMedal.left + rcMedal.right) / 2.0f;
        const float cy = (rcMedal.top + rcMedal.bottom) / 2.0f;
        // The icon's full width and height are laid off on both sides of the centre, so the medal
        // appears at twice its size: a 40-wide icon spans 80. The size of icon 4 is used for all
        // three medals.
        hud::Icon(5, static_cast<unsigned int>(4 + nRow), RECTF{cx - fW, cx + fW, cy - fH, cy + fH});
    }
    const float fFontH = static_cast<float>(m_pFont->GetFontSize());
    char sz[64];
    const RECTF rcName = at(2006);
    const RECTF rcLevel = at(2007);
    const RECTF rcPower = at(2009);
    float fIconW = 0.0f;
    float fIconH = 0.0f;
    hud::IconSize(11, 5, &fIconW, &fIconH);
    const float fPowerMid = (rcPower.top + rcPower.bottom) / 2.0f;
    hud::IconAt(11, 5, rcPower.left, fPowerMid - fIconH / 2.0f);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rcName.left, (rcName.top + rcName.bottom - fFontH) / 2.0f, p.name.c_str(), 0xfff3ce9f,
                        0xFF000000, 1.0f, 1.0f);
    vx::format::Format(sz, sizeof(sz), hud::Text(10079), p.level);
    m_pFont->RenderText(rcLevel.left, (rcLevel.top + rcLevel.bottom - fFontH) / 2.0f, sz, 0xffd47c25, 0xFF000000,
                        1.0f, 1.0f);
    vx::format::Format(sz, sizeof(sz), "%d", p.power);
    m_pFont->RenderText(rcPower.left + fIconW, fPowerMid - fFontH * 0.45f, sz, 0xffd47c25, 0xFF000000, 1.0f, 0.9f);
    m_pFont->EndRenderText();
    if (p.free) {
        const RECTF rcFree = at(2010);
        hud::Frame(0, m_wStatic1, rcFree);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rcFree, hud::Text(11323), 0xff89592a, 0xFF000000, 1.0f, 0.8f);
        m_pFont->EndRenderText();
    } else {
        const RECTF rcPrice = at(2011);
        vx::format::Format(sz, sizeof(sz), "%d", p.price);
        float fGoldW = 0.0f;
        float fGoldH = 0.0f;
        hud::IconSize(0, 29, &fGoldW, &fGoldH);
        const float fTextW = m_pFont->GetWidthFromString(sz);
        // Gold icon and price are centred as one group. In a rectangle from 0 to 100 with a
        // 20-wide icon and 40-wide text, x is 20, the text starts at 40 and ends at 80.
        const float x = (rcPrice.left + rcPrice.right - fGoldW - fTextW) / 2.0f;
        const float fMid = (rcPrice.top + rcPrice.bottom) / 2.0f;
        hud::IconAt(0, 29, x, fMid - fGoldH / 2.0f);
        // A member whose time has passed shows the zero clock once, then counts as free.
        const uint32_t dwNow = static_cast<uint32_t>(gm::GetServiceTimeUN());
        const uint32_t dwFree = static_cast<uint32_t>(p.freeTime);
        m_strClock.clear();
        // The comparison comes before the subtraction because both values are unsigned and would
        // wrap once the time has passed. As p refers to the stored entry, setting free there
        // lasts, and the next frame takes the other branch. The list order is not changed by it.
        if (dwNow < dwFree) {
            gm::ChangeUint2TimeStr(static_cast<int>(dwFree - dwNow), m_strClock);
        } else {
            m_strClock = "00:00:00";
            p.free = 1;
        }
        m_pFont->BeginRenderText();
        m_pFont->RenderText(x + fGoldW, fMid - fFontH / 2.0f, sz, 0xfff3ce9f, 0xFF000000, 1.0f, 1.0f);
        m_pFont->RenderText(at(2012), m_strClock.c_str(), 0xff89592a, 0xFF000000, 1.0f, 0.8f);
        m_pFont->EndRenderText();
    }
    // A pressed row is highlighted only while nothing is selected. With row 2 selected, pressing
    // row 4 shows no change until the finger is lifted.
    if (nRow == m_nSelectedRow || (m_nSelectedRow < 0 && nRow == m_nPressedRow)) {
        hud::Frame(3, m_wSelect, at(2001), m_selectAnim.GetColor());
        hud::Icon(11, 11, at(2002));
    }
}

void CPartnerSystemPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    const int n = static_cast<int>(m_vPartners.size());
    DrawBackGround();
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1000));
    hud::Frame(0, m_wStatic8, hud::Rect(this, 1001));
    if (n <= kVisibleRows) {
        hud::Frame(0, m_wScrollbar, hud::Rect(this, 1004));
    }
    DrawTitleBar();
    hud::Frame(0, m_wStatic7, hud::Rect(this, 1006));
    const RECTF rcTitle = hud::Rect(this, 1007);
    // The factor 1.1 has to match the scale passed to the text call below, or the title would be
    // off centre.
    const float fTitleW = m_pFont->GetWidthFromString(m_strTitle.c_str()) * 1.1f;
    const float fFontH = static_cast<float>(m_pFont->GetFontSize()) * 1.1f;
    m_pFont->BeginRenderText();
    m_pFont->RenderTextShadowEx((rcTitle.left + rcTitle.right - fTitleW) / 2.0f,
                                (rcTitle.top + rcTitle.bottom - fFontH) / 2.0f, m_strTitle.c_str(), 0xFFFFFFFF,
                                0xFF000000, 1.0f, 1.1f);
    m_pFont->EndRenderText();
    DrawControl();
    DrawForeground();

    const float fMax = MaxOffset();
    // Motion is applied first and clamped afterwards, so the bar, the rows and the arrow below all
    // work with an offset inside the list's limits.
    m_scroll.Advance();
    m_scroll.Clamp(fMax);
    if (fMax > 0.0f) {
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1005))) {
            // Scales the offset to the bar's range: halfway through the list with a range of 80
            // gives 40. The test for a positive maximum also prevents a division by zero.
            pBar->SetPos(static_cast<int>(m_scroll.fOffset / fMax * static_cast<float>(m_nScrollRange)));
        }
    }
    m_selectAnim.Calculate(vx::time::GetCurTime());
    const RECTF rcArea = hud::Rect(this, 2000);
    vx::graphics::BeginClipRectRender(&rcArea, 104);
    // Rows that have scrolled out completely are skipped. At 2.5 pitches the first row is 2, and
    // the last is kVisibleRows further on, one more than fits, because the top and bottom rows are
    // then both partly visible.
    const int nFirst = static_cast<int>(m_scroll.fOffset / kRowPitch);
    const int nLast = std::max(nFirst + kVisibleRows, kVisibleRows - 1);
    for (int r = nFirst; r <= nLast; ++r) {
        if (r < n || r < kVisibleRows) {
            DrawRow(r, rcArea);
        }
    }
    vx::graphics::EndClipRectRender();
    // The animated hint disappears once the end is reached. For a list that fits, offset and
    // maximum are both 0, so it is not drawn at all.
    if (m_scroll.fOffset < fMax) {
        m_moreAnim.dwCurTime += vx::time::GetTimeElapse();
        const RECTF rc = hud::Rect(this, 1008);
        vx::ui::Manager::GetInstance()->DrawSequenceAnim((rc.left + rc.right) / 2.0f - 27.65f,
                                                         (rc.top + rc.bottom) / 2.0f - 25.2f, m_moreAnim,
                                                         0xFFFFFFFF, 0.7f);
    }
}

void PartnerBuyGold(void*)
{
    OpenCShoppingMallPage(0, Page());
}

void PartnerCancelBuyGold(void*)
{
    CPartnerSystemPage* pPage = Page();
    // The popup is restored only if the page is still showing; a page closed in the meantime must
    // not be brought back by a late answer.
    if (pPage && pPage->IsVisible()) {
        pPage->BeginPopup();
    }
}
