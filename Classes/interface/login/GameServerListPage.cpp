/*
 * Shows two scrolling lists side by side: groups of zones, and the zones of the selected group.
 * Open rebuilds the groups through Init, and the touch handlers then turn a press and release on
 * one row into a selection, or a longer movement into a scroll. Choosing a zone hands its ID and
 * name to the moor-land page and closes this one. Render advances and clamps the scroll offsets
 * before it draws the rows, and RowAt uses the same offsets for hit testing, so drawing and touch
 * must keep the same row formula.
 */
#include "interface/login/GameServerListPage.h"

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/login/LoginBoxes.h"
#include "interface/login/MoorLandPage.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Look of a zone's status: an icon of set 5, a text ID, and the colour shared by the zone name and
// the status text.
struct ZoneLook {
    unsigned int nIcon;
    int nTextID;
    uint32_t dwColor;
};

// States 2 and 3 share icon and colour and differ only in their text. An unknown state falls back
// to icon 0, text ID 0 and white.
ZoneLook LookOf(uint32_t dwState)
{
    switch (dwState) {
    case 0: return {26, 180354, 0xffd8cab4};
    case 1: return {25, 180355, 0xff00ff00};
    case 2: return {42, 180672, 0xffff1f1f};
    case 3: return {42, 180356, 0xffff1f1f};
    default: return {0, 0, 0xffffffff};
    }
}

float Height(vx::ui::Window* pWindow)
{
    return pWindow ? pWindow->m_rect.bottom - pWindow->m_rect.top : 0.0f;
}

// Counts whole rows only: an area of 400 with rows of 90 gives 4. A row height of zero, as from a
// missing template control, gives 0 instead of a division by zero.
int Visible(vx::ui::Window* pArea, float fRowH)
{
    return fRowH > 0.0f ? static_cast<int>(Height(pArea) / fRowH) : 0;
}

}  // namespace

bool CGameServerListPage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // The controls are looked up once and kept for drawing and hit testing. Some serve purely as
    // templates: 2000 and 3005 place the first row of each list, and 2004 gives the group row
    // height.
    m_pZoneHint = GetControl(1002);
    m_pGroupHint = GetControl(1003);
    m_pGroupRow = GetControl(2000);
    m_pBack = GetControl(2001);
    m_pTitle = GetControl(2002);
    m_pGroupArea = GetControl(2003);
    m_pGroupH = GetControl(2004);
    m_pZoneName = GetControl(3002);
    m_pZoneState = GetControl(3003);
    m_pZoneArea = GetControl(3004);
    m_pZoneRow = GetControl(3005);
    m_pClose = GetControl(3006);
    m_hint.dwAnimID = 42;
    m_hint.dwCurTime = 0;
    return true;
}

void CGameServerListPage::Init()
{
    // Groups end up in a fixed order: recent zones, recommended zones, then one group per label.
    // m_nSelected is an index into that order, so it has to be set anew whenever the list is
    // rebuilt.
    m_mapByGroup.clear();
    const std::vector<versionupdate::tagGameServerInfo>& listAll = versionupdate::GetServerListInfo();
    for (const versionupdate::tagGameServerInfo& zone : listAll) {
        m_mapByGroup[zone.strLabel].push_back(zone);
    }
    m_vGroups.clear();
    // -1 means no group is selected; it remains so when there are neither recent nor recommended
    // zones, and the zone list then stays undrawn until a group is tapped.
    m_nSelected = -1;

    ServerInfo recent;
    recent.name = loginui::Text(180610);
    const int nRecent = getIntegerForKey("recentZoneNum");
    // The stored keys count from 1: a recentZoneNum of 3 reads recentZoneID1 to recentZoneID3. IDs
    // of zero or below, and IDs no longer in the server list, are left out; the rest keep their
    // stored order.
    for (int k = 1; k <= nRecent; ++k) {
        char szKey[32];
        vx::format::Format(szKey, sizeof(szKey), "recentZoneID%d", k);
        const int nID = getIntegerForKey(szKey);
        if (nID <= 0) {
            continue;
        }
        for (const versionupdate::tagGameServerInfo& zone : listAll) {
            if (zone.dwZoneID == static_cast<uint32_t>(nID)) {
                recent.zones.push_back(zone);
                break;
            }
        }
    }
    if (!recent.zones.empty()) {
        m_vGroups.push_back(recent);
        m_nSelected = 0;
    }
    ServerInfo recommend;
    recommend.name = loginui::Text(180611);
    recommend.zones = versionupdate::GetRecommendServerListInfo();
    if (!recommend.zones.empty()) {
        m_vGroups.push_back(recommend);
        // Recommended zones are preselected only if the recent group is absent, so recent zones
        // take precedence.
        if (m_nSelected < 0) {
            m_nSelected = static_cast<int>(m_vGroups.size()) - 1;
        }
    }
    for (const auto& entry : m_mapByGroup) {
        m_vGroups.push_back(ServerInfo{entry.first, entry.second});
    }
    // Resolves the two row styles by name once per opening; the row loop then draws from the
    // stored indices.
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal3", m_wUnselected);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal5", m_wSelected);
}

void CGameServerListPage::Open()
{
    PlayUiSoundEffect(1);
    Init();
    // A zone offset left over from the last visit could lie beyond the end of the newly selected
    // group.
    m_zoneScroll.Reset();
    m_fStartX = m_fStartY = 0.0f;
    m_hint.dwCurTime = 0;
    // -1 marks that no finger is being tracked, which TouchBegan requires before it accepts a
    // press.
    m_nTouchID = -1;
    m_nPressedZone = -1;
    BeginPopup();
}

void CGameServerListPage::Close()
{
    ShowWindow(false);
}

// Deliberately does nothing: input arrives through the three touch callbacks below.
void CGameServerListPage::HandleInput()
{
}

float CGameServerListPage::GroupRowHeight() const
{
    return Height(m_pGroupH);
}

int CGameServerListPage::GroupVisibleRows() const
{
    return Visible(m_pGroupArea, GroupRowHeight());
}

float CGameServerListPage::ZoneRowHeight() const
{
    return Height(m_pZoneRow);
}

int CGameServerListPage::ZoneVisibleRows() const
{
    return Visible(m_pZoneArea, ZoneRowHeight());
}

// -1 stands for no valid selection, while 0 is a selected group without zones. Callers test for >=
// 0 before they index m_vGroups with m_nSelected.
int CGameServerListPage::SelectedZoneCount() const
{
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_vGroups.size())) {
        return -1;
    }
    return static_cast<int>(m_vGroups[static_cast<size_t>(m_nSelected)].zones.size());
}

// Row i lies i row heights below the template in y, shifted up by the scroll offset. With a
// template top of 500, rows of 60 and an offset of 30, row 0 covers 530 to 590 and row 1 covers
// 470 to 530; y = 480 gives row 1. On a shared edge the lower index wins. Rows scrolled out of the
// list area match too, so a caller that cares must test the area itself.
int CGameServerListPage::RowAt(vx::ui::Window* pTemplate, float fOffset, float fRowH, int nRows, float x,
                               float y) const
{
    if (!pTemplate || fRowH <= 0.0f) {
        return -1;
    }
    const RECTF& rc = pTemplate->m_rect;
    for (int i = 0; i < nRows; ++i) {
        const float fTop = rc.top + fOffset - static_cast<float>(i) * fRowH;
        if (x >= rc.left && x <= rc.right && y >= fTop && y <= fTop + fRowH) {
            return i;
        }
    }
    return -1;
}

bool CGameServerListPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (vx::ui::Manager::GetInstance()->IsEditMode()) {
        return bResult;
    }
    // While one finger is tracked, further fingers cannot start a press or a drag.
    if (m_nTouchID != -1) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    const int nZones = SelectedZoneCount();
    if (nZones >= 0) {
        m_zoneScroll.bDrag = false;
        if (loginui::InRect(m_pZoneArea, pt.x, pt.y)) {
            const int nRow = RowAt(m_pZoneRow, m_zoneScroll.fOffset, ZoneRowHeight(), nZones, pt.x, pt.y);
            if (nRow >= 0) {
                PlayUiSoundEffect(3);
                m_nPressedZone = nRow;
            }
            // The start point is kept even if no row was hit, because TouchEnded measures the
            // distance from it to tell a tap from a drag.
            m_fStartX = pt.x;
            m_fStartY = pt.y;
            // A list whose rows all fit does not begin a drag; the same comparison guards moving
            // and releasing.
            if (nZones > ZoneVisibleRows()) {
                m_zoneScroll.Begin(pt.x, pt.y);
            }
        }
    }
    m_groupScroll.bDrag = false;
    if (loginui::InRect(m_pGroupArea, pt.x, pt.y)) {
        const int nGroups = static_cast<int>(m_vGroups.size());
        const int nRow = RowAt(m_pGroupRow, m_groupScroll.fOffset, GroupRowHeight(), nGroups, pt.x, pt.y);
        if (nRow >= 0) {
            PlayUiSoundEffect(3);
            m_nPressedGroup = nRow;
        }
        m_fStartX = pt.x;
        m_fStartY = pt.y;
        if (nGroups > GroupVisibleRows()) {
            m_groupScroll.Begin(pt.x, pt.y);
        }
    }
    return bResult;
}

bool CGameServerListPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (vx::ui::Manager::GetInstance()->IsEditMode()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const int nZones = SelectedZoneCount();
    // A press is dropped once the finger leaves its row, and coming back does not restore it. The
    // test uses the offset from before this movement, as Move is called further down. Without a
    // selected group nZones is -1, RowAt finds nothing and the press is dropped too.
    if (m_nPressedZone >= 0 &&
        RowAt(m_pZoneRow, m_zoneScroll.fOffset, ZoneRowHeight(), nZones, pt.x, pt.y) != m_nPressedZone) {
        m_nPressedZone = -1;
    }
    if (m_nPressedGroup >= 0 && RowAt(m_pGroupRow, m_groupScroll.fOffset, GroupRowHeight(),
                                      static_cast<int>(m_vGroups.size()), pt.x, pt.y) != m_nPressedGroup) {
        m_nPressedGroup = -1;
    }
    if (nZones > ZoneVisibleRows() && m_zoneScroll.bDrag) {
        m_zoneScroll.Move(pt.x, pt.y);
    }
    if (static_cast<int>(m_vGroups.size()) > GroupVisibleRows() && m_groupScroll.bDrag) {
        m_groupScroll.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CGameServerListPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (vx::ui::Manager::GetInstance()->IsEditMode()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    CInterface* pTable = gm::GetInterface();
    // Lifting the finger outside the page or on the close button returns to the moor-land page
    // without a choice. This is tested before the distance, so a drag that ends outside the page
    // closes it as well.
    if (!loginui::InRect(this, pt.x, pt.y) || (m_pClose && loginui::InRect(m_pClose, pt.x, pt.y))) {
        PlayUiSoundEffect(3);
        if (pTable && pTable->GetMoorLandPage()) {
            pTable->GetMoorLandPage()->BeginPopup();
        }
        Close();
        m_nTouchID = -1;
        m_nPressedZone = m_nPressedGroup = -1;
        return bResult;
    }
    m_nTouchID = -1;
    // Splits the release in two: a short distance can select a row, a long one can only release a
    // scroll.
    const bool bFar = loginui::MovedFar(m_fStartX, m_fStartY, pt.x, pt.y);
    const int nZones = SelectedZoneCount();
    if (nZones >= 0) {
        if (!bFar) {
            // Press and release must hit the same row, and the point must lie inside the area,
            // since RowAt alone would accept a row hidden by clipping.
            if (m_nPressedZone >= 0 && m_nPressedZone < nZones && loginui::InRect(m_pZoneArea, pt.x, pt.y) &&
                RowAt(m_pZoneRow, m_zoneScroll.fOffset, ZoneRowHeight(), nZones, pt.x, pt.y) == m_nPressedZone) {
                const versionupdate::tagGameServerInfo& zone =
                    m_vGroups[static_cast<size_t>(m_nSelected)].zones[static_cast<size_t>(m_nPressedZone)];
                PlayUiSoundEffect(3);
                if (pTable && pTable->GetMoorLandPage()) {
                    // The choice is handed over before the moor-land page is shown.
                    pTable->GetMoorLandPage()->SetCurInfo(static_cast<int>(zone.dwZoneID), zone.strName.c_str());
                    pTable->GetMoorLandPage()->BeginPopup();
                }
                Close();
                m_nPressedZone = m_nPressedGroup = -1;
                return bResult;
            }
        } else if (nZones > ZoneVisibleRows() && m_zoneScroll.bDrag) {
            m_zoneScroll.Release();
        }
    }
    const int nGroups = static_cast<int>(m_vGroups.size());
    if (bFar) {
        if (nGroups > GroupVisibleRows() && m_groupScroll.bDrag) {
            m_groupScroll.Release();
        }
    } else if (m_nPressedGroup >= 0 && loginui::InRect(m_pGroupArea, pt.x, pt.y) &&
               RowAt(m_pGroupRow, m_groupScroll.fOffset, GroupRowHeight(), nGroups, pt.x, pt.y) ==
                   m_nPressedGroup) {
        m_nSelected = m_nPressedGroup;
        // The new group may be shorter than the old one, so its list starts at the top instead of
        // at an offset it might not have.
        m_zoneScroll.fOffset = 0.0f;
    }
    m_nPressedZone = m_nPressedGroup = -1;
    return bResult;
}

// Advances one list by a frame and keeps its offset between 0 and the end. With 10 rows of 60 and
// 6 visible, the largest offset is 60 * 4 = 240. Lists that fit are left untouched.
void CGameServerListPage::ScrollFrame(loginui::FlingScroll& scroll, int nRows, int nVisible, float fRowH,
                                      vx::ui::Window* pHint)
{
    if (nRows <= nVisible) {
        return;
    }
    scroll.Advance();
    const float fMax = fRowH * static_cast<float>(nRows - nVisible);
    // At the end of the list the method returns before the hint is drawn, so the animation appears
    // only while more rows follow.
    if (scroll.fOffset >= fMax) {
        scroll.fOffset = fMax;
        return;
    }
    if (scroll.fOffset < 0.0f) {
        scroll.fOffset = 0.0f;
    }
    if (pHint) {
        // One animation clock serves the hints of both lists.
        m_hint.dwCurTime += vx::time::GetTimeElapse();
        const float cx = (pHint->m_rect.left + pHint->m_rect.right) * 0.5f;
        const float cy = (pHint->m_rect.top + pHint->m_rect.bottom) * 0.5f;
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(cx - 27.65f, cy + 25.2f, m_hint, 0xffffffff, 0.7f);
    }
}

void CGameServerListPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    // Without the font nothing is drawn at all. The two list methods rely on this test and use the
    // same font unchecked.
    if (!pFont) {
        return;
    }
    vx::ui::Dialog::Render();
    if (m_pBack) {
        pUI->DrawIconBegin(10, false);
        pUI->DrawIcon(&m_pBack->m_rect, 0xff000000, 1);
        pUI->DrawIconEnd();
    }
    if (m_pTitle) {
        pFont->BeginRenderText();
        pFont->RenderText(m_pTitle->m_rect, loginui::CText(180613), 0xffd47c25, 1.3f);
        pFont->EndRenderText();
    }
    const int nGroups = static_cast<int>(m_vGroups.size());
    // Has to precede the row drawing, which derives its first row from the offset clamped here.
    ScrollFrame(m_groupScroll, nGroups, GroupVisibleRows(), GroupRowHeight(), m_pGroupHint);
    RenderSelectList();
    const int nZones = SelectedZoneCount();
    // Guards RenderServerLisr, which indexes m_vGroups with m_nSelected without a check of its
    // own.
    if (nZones >= 0) {
        ScrollFrame(m_zoneScroll, nZones, ZoneVisibleRows(), ZoneRowHeight(), m_pZoneHint);
        RenderServerLisr();
    }
}

void CGameServerListPage::RenderSelectList()
{
    const float fRowH = GroupRowHeight();
    if (!m_pGroupArea || !m_pGroupRow || fRowH <= 0.0f) {
        return;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    const int nVisible = GroupVisibleRows();
    // The first row is the number of whole rows scrolled past: an offset of 130 with rows of 60
    // gives row 2.
    const int nFirst = static_cast<int>(static_cast<int>(m_groupScroll.fOffset) / fRowH);
    // Inside the clip rectangle the area's corner is (0, 0).
    const RECTF& rcArea = m_pGroupArea->m_rect;
    vx::graphics::BeginClipRectRender(&rcArea, 0);
    // The inclusive bound draws one row more than fits, because a partly scrolled list shows
    // pieces of rows at both ends.
    for (int i = nFirst; i <= nFirst + nVisible && i < static_cast<int>(m_vGroups.size()); ++i) {
        RECTF rc = m_pGroupRow->m_rect;
        // Same formula as RowAt, then moved into the clip rectangle's coordinates. With an offset
        // of 130, rows of 60, row 2 and an area top of 200, dy is 130 - 120 - 200 = -190, so a
        // template top of 500 becomes 310.
        const float dy = m_groupScroll.fOffset - static_cast<float>(i) * fRowH - rcArea.top;
        rc.left -= rcArea.left;
        rc.right -= rcArea.left;
        rc.top += dy;
        rc.bottom += dy;
        const bool bSelected = i == m_nSelected;
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(rc, bSelected ? m_wSelected : m_wUnselected, false, 0xffffffff);
        vx::ui::Static::DrawImageEnd();
        pFont->BeginRenderText();
        pFont->RenderText(rc, m_vGroups[static_cast<size_t>(i)].name.c_str(), bSelected ? 0xffd8cab4 : 0xff682828,
                          1.0f);
        pFont->EndRenderText();
    }
    vx::graphics::EndClipRectRender();
}

void CGameServerListPage::RenderServerLisr()
{
    const float fRowH = ZoneRowHeight();
    if (!m_pZoneArea || !m_pZoneRow || fRowH <= 0.0f) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    const std::vector<versionupdate::tagGameServerInfo>& zones = m_vGroups[static_cast<size_t>(m_nSelected)].zones;
    const int nVisible = ZoneVisibleRows();
    const int nFirst = static_cast<int>(m_zoneScroll.fOffset / fRowH);
    // Inside the clip rectangle the area's corner is (0, 0).
    const RECTF& rcArea = m_pZoneArea->m_rect;
    const float ox = rcArea.left;
    vx::graphics::BeginClipRectRender(&rcArea, 0);
    for (int i = nFirst; i <= nFirst + nVisible && i < static_cast<int>(zones.size()); ++i) {
        // Keeps a negative first row from reaching the vector index below.
        if (i < 0) {
            continue;
        }
        const float dy = m_zoneScroll.fOffset - static_cast<float>(i) * fRowH - rcArea.top;
        RECTF rc = m_pZoneRow->m_rect;
        rc.left -= ox;
        rc.right -= ox;
        rc.top += dy;
        rc.bottom += dy;
        const versionupdate::tagGameServerInfo& zone = zones[static_cast<size_t>(i)];
        const ZoneLook look = LookOf(zone.dwStatus);
        vx::graphics::RenderSolidQuad(rc.left, rc.bottom - 1.0f, rc.right - rc.left, 1.0f, 0xff000000);
        const float fMid = (rc.top + rc.bottom) * 0.5f;
        // Centres the text by moving up half the font size from the row's middle: a middle of 100
        // and a size of 24 give 88.
        const float fTextY = fMid - static_cast<float>(pFont->GetFontSize()) * 0.5f;
        pFont->BeginRenderText();
        if (m_pZoneName) {
            pFont->RenderText(m_pZoneName->m_rect.left - ox, fTextY, zone.strName.c_str(), look.dwColor, 0xff000000, 1.0f,
                              1.0f);
        }
        // The status text begins at the right edge of this control, while the icon below starts at
        // its left edge, so the control's width sets the gap between them.
        if (m_pZoneState) {
            pFont->RenderText(m_pZoneState->m_rect.right - ox, fTextY, loginui::CText(look.nTextID), look.dwColor,
                              0xff000000, 1.0f, 1.0f);
        }
        pFont->EndRenderText();
        if (m_pZoneState) {
            pUI->DrawIconBegin(5, false);
            // Half of the 25-unit icon is subtracted to centre it on the row.
            pUI->DrawIcon(m_pZoneState->m_rect.left - ox, fMid - 12.5f, 25.0f, 25.0f, 0xffffffff, look.nIcon);
            pUI->DrawIconEnd();
        }
        // Drawn last, so the half-transparent white lies over the name, text and icon of the
        // pressed row.
        if (i == m_nPressedZone) {
            vx::graphics::RenderSolidQuad(&rc, 0x80ffffff);
        }
    }
    vx::graphics::EndClipRectRender();
}
