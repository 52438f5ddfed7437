/*
 * Lets the player pick a line of the map from a scrolling two-column list. The entries come in
 * through LineInfoClear and SetLineInfo; Open then resets the view with Init and starts the popup.
 * Render advances the scroll and draws the rows in reach, while the touch methods follow one
 * finger and turn a tap into a line change. Drawing and hit tests share FrameCell, so both agree
 * on where an entry stands at the current scroll offset. A player in a team is first asked to
 * leave it, and the answer's callback opens the page again.
 */
#include "interface/hud/GamePointLinePage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/HudRole.h"
#include "interface/login/LoginBoxes.h"
#include "interface/social/MyTeamPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Table;

}  // namespace

CGamePointLinePage::~CGamePointLinePage()
{
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
}

bool CGamePointLinePage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_moreAnim.dwAnimID = 42;
    m_moreAnim.dwCurTime = 0;
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // This only saves early reallocations; the list may grow past 32.
    m_vLines.reserve(32);
    return bLoaded;
}

void CGamePointLinePage::Open(bool bTeamCheck)
{
    CPlayer* pPlayer = gm::GetMainPlayer();
    // The return below also applies when no message box exists, so a team member never gets the
    // list on this path.
    if (bTeamCheck && pPlayer && pPlayer->IsMeInTeam()) {
        CMsgBoxPage* pBox = Table() ? Table()->GetMsgBoxPage() : nullptr;
        if (pBox) {
            pBox->Open(hud::Text(150000), EMSG_YESNO, &OnYesLeaveTeamAndGamePointLinePage, nullptr, 30136, 30137,
                       30140, false, false);
        }
        return;
    }
    if (!GetVipListTable()) {
        return;
    }
    PlayUiSoundEffect(1);
    Init();
    BeginPopup();
}

// Puts scroll, touch and selection back to their start and loads the textures and frame pieces. It
// leaves m_vLines alone, so entries set before Open survive. It must run before the first draw,
// because the row pitch is measured here from control 2000.
void CGamePointLinePage::Init()
{
    m_scroll.Reset();
    m_moreAnim.dwCurTime = 0;
    m_nTouchID = -1;
    m_nSelected = -1;
    m_fPitch = hud::Height(hud::Rect(this, 2000));
    // The old textures are released before their handles are overwritten, so opening again without
    // a Close does not leak them.
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    m_hLeft = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg");
    m_hRight = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg");
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wFrame);
}

void CGamePointLinePage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The popup is ended only if it is this page, so that closing here does not end another
    // dialog's popup.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
}

void CGamePointLinePage::HandleInput()
{
    if (IsVisible() && loginui::Clicked(GetControl(1000))) {
        PlayUiSoundEffect(2);
        Close();
    }
}

// Adding 1 before halving rounds a half-filled last row up. With 15 entries and a pitch of 60, (15
// - 12 + 1) / 2 gives 2 rows and an offset of 120.
float CGamePointLinePage::MaxOffset() const
{
    const size_t n = m_vLines.size();
    if (n <= kVisibleEntries) {
        return 0.0f;
    }
    return m_fPitch * static_cast<float>((n - kVisibleEntries + 1) / 2);
}

// Even indices use the left control as template and odd ones the right, shifted by whole rows less
// the scroll offset. Entry 5 with pitch 60 and offset 30 is in the right column, row 2, and moves
// by 2 * 60 - 30 = 90. The shift is subtracted because y grows upwards.
RECTF CGamePointLinePage::Cell(size_t nIndex, unsigned int nLeftID, unsigned int nRightID) const
{
    vx::ui::Dialog* pSelf = const_cast<CGamePointLinePage*>(this);
    RECTF rc = hud::Rect(pSelf, nIndex % 2 == 0 ? nLeftID : nRightID);
    const float fDown = static_cast<float>(nIndex / 2) * m_fPitch - m_scroll.fOffset;
    rc.top -= fDown;
    rc.bottom -= fDown;
    return rc;
}

RECTF CGamePointLinePage::FrameCell(size_t nIndex) const
{
    return Cell(nIndex, 2001, 3001);
}

void CGamePointLinePage::BackgroundRender()
{
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    // GL_ONE with GL_ZERO overwrites what is behind, so the two halves cover the screen without
    // blending.
    vx::graphics::BeginSelfAlphaBlendMode(GL_ONE, GL_ZERO);
    if (m_hLeft) {
        vx::graphics::RenderTexture(0.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFF, m_hLeft, false);
    }
    if (m_hRight) {
        vx::graphics::RenderTexture(fW / 2.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFF, m_hRight, false);
    }
    vx::graphics::EndSelfAlphaBlendMode();
    hud::Icon(0, 29, hud::Rect(this, 3004));
    hud::Icon(0, 30, hud::Rect(this, 3006));
    hud::Icon(0, 31, hud::Rect(this, 3008));
    for (unsigned int nID : {3005u, 3007u, 3009u}) {
        hud::Icon(25, 21, hud::Rect(this, nID));
    }
    // Without a player or a font the icons and value boxes are still drawn, just without numbers.
    CPlayer* pPlayer = gm::GetMainPlayer();
    if (!pPlayer || !m_pFont) {
        return;
    }
    char szGold[32];
    char szMoney[32];
    char szVit[48];
    vx::format::Format(szGold, sizeof(szGold), "%d", static_cast<int>(hudrole::Gold(pPlayer)));
    vx::format::Format(szMoney, sizeof(szMoney), "%d", static_cast<int>(hudrole::Money(pPlayer)));
    vx::format::Format(szVit, sizeof(szVit), "%d/%d", pPlayer->GetVarInt("VIT_POINT"), hudrole::StaminaMax(pPlayer));
    const float fSize = static_cast<float>(m_pFont->GetFontSize());
    m_pFont->BeginRenderText();
    const unsigned int ids[3] = {3005, 3007, 3009};
    const char* texts[3] = {szGold, szMoney, szVit};
    for (int i = 0; i < 3; ++i) {
        const RECTF rc = hud::Rect(this, ids[i]);
        // Half of the spare height centres the text: a box 30 high with a font of 20 starts it 5
        // in.
        m_pFont->RenderText(rc.left + 5.0f, rc.top + (hud::Height(rc) - fSize) / 2.0f, texts[i],
                            0xFFFFFFFF, 1.0f);
    }
    m_pFont->EndRenderText();
}

void CGamePointLinePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    BackgroundRender();
    vx::ui::Dialog::Render();
    const size_t n = m_vLines.size();
    bool bAtEnd = true;
    // A list of up to twelve entries never scrolls and counts as being at its end, which also
    // keeps the animation below hidden.
    if (n > kVisibleEntries) {
        bAtEnd = false;
        m_scroll.Advance();
        const float fMax = MaxOffset();
        // The offset is clamped after each advance, so a fling cannot carry the list past either
        // end.
        if (m_scroll.fOffset >= fMax) {
            m_scroll.fOffset = fMax;
            bAtEnd = true;
        } else if (m_scroll.fOffset < 0.0f) {
            m_scroll.fOffset = 0.0f;
        }
    }
    // Rows wholly scrolled past are skipped: offset 130.7 with pitch 60 gives 130 / 60, so drawing
    // starts at row 2. The test on the pitch avoids a division by zero.
    const int nFirstRow = m_fPitch > 0.0f ? static_cast<int>(static_cast<float>(static_cast<int>(m_scroll.fOffset)) / m_fPitch) : 0;
    LineChooseDraw(nFirstRow);
    if (!bAtEnd) {
        m_moreAnim.dwCurTime += vx::time::GetTimeElapse();
        const RECTF rc = hud::Rect(this, 1002);
        vx::ui::Manager::GetInstance()->DrawSequenceAnim((rc.left + rc.right) / 2.0f - 27.65f,
                                                         (rc.top + rc.bottom) / 2.0f - 25.2f, m_moreAnim,
                                                         0xFFFFFFFF, 0.7f);
    }
}

// Draws up to 13 rows, or 26 entries, from nFirstRow on; the clip rectangle cuts off what reaches
// beyond the list. Frames, icons and texts go in separate passes, so the frames share one image
// batch and the later passes lie on top.
void CGamePointLinePage::LineChooseDraw(int nFirstRow)
{
    if (!m_pFont) {
        return;
    }
    const RECTF rcList = hud::Rect(this, 1003);
    const size_t nFirst = static_cast<size_t>(nFirstRow < 0 ? 0 : nFirstRow) * 2;
    const size_t nEnd = std::min(m_vLines.size(), nFirst + 2 * 13);
    // Drawing inside the clip uses coordinates relative to the list's corner, while FrameCell
    // returns page coordinates, which the touch tests need. Each rectangle is therefore converted
    // just before it is drawn.
    auto local = [&](RECTF rc) {
        rc.left -= rcList.left;
        rc.right -= rcList.left;
        rc.top -= rcList.top;
        rc.bottom -= rcList.top;
        return rc;
    };
    vx::graphics::BeginClipRectRender(&rcList, 45);
    vx::ui::Static::DrawImageBegin(0);
    for (size_t i = nFirst; i < nEnd; ++i) {
        vx::ui::Static::DrawImage(local(FrameCell(i)), m_wFrame, false, 0xFFFFFFFF);
    }
    vx::ui::Static::DrawImageEnd();
    for (size_t i = nFirst; i < nEnd; ++i) {
        hud::Icon(5, m_vLines[i].bFree ? 25 : 42, local(Cell(i, 2002, 3002)));
    }
    for (size_t i = nFirst; i < nEnd; ++i) {
        char sz[128];
        vx::format::Format(sz, sizeof(sz), hud::Text(11430), m_vLines[i].nLineID,
                           hud::Text(m_vLines[i].bFree ? 11431 : 11432));
        m_pFont->BeginRenderText();
        m_pFont->RenderText(local(Cell(i, 2003, 3003)), sz, 0xFFD47C25, 0xFF000000, 1.0f, 1.1f);
        m_pFont->EndRenderText();
        // The highlight comes after the text of its entry and tints the whole cell.
        if (static_cast<int>(i) == m_nSelected) {
            const RECTF rcSel = local(FrameCell(i));
            vx::graphics::RenderSolidQuad(&rcSel, 0x80FFFFFFu);
        }
    }
    vx::graphics::EndClipRectRender();
}

bool CGamePointLinePage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // Only the touch taken here is followed; the other handlers ignore further fingers by
    // comparing the ID.
    if (!pTouch || !loginui::TakeTouch(m_nTouchID, pTouch->getID())) {
        return bResult;
    }
    m_scroll.bDrag = false;
    const cc::CCPoint pt = pTouch->getLocation();
    // Cells scrolled out of the list still have rectangles, so the list area is tested before
    // them.
    if (!hud::Inside(hud::Rect(this, 1003), pt.x, pt.y)) {
        return bResult;
    }
    for (size_t i = 0; i < m_vLines.size(); ++i) {
        if (hud::Inside(FrameCell(i), pt.x, pt.y)) {
            m_nSelected = static_cast<int>(i);
            PlayUiSoundEffect(3);
            break;
        }
    }
    m_scroll.Touch(pt.x, pt.y, m_vLines.size() > kVisibleEntries);
    return bResult;
}

bool CGamePointLinePage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Leaving the pressed cell drops the selection for good, so returning to it before release
    // does not choose the line.
    if (m_nSelected >= 0 && !hud::Inside(FrameCell(static_cast<size_t>(m_nSelected)), pt.x, pt.y)) {
        m_nSelected = -1;
    }
    if (m_vLines.size() > kVisibleEntries && m_scroll.bDrag) {
        m_scroll.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CGamePointLinePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // The ID is given back before the tap is handled, so the page can take a new touch whichever
    // branch follows.
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_scroll.Tap(pt.x, pt.y, m_vLines.size() > kVisibleEntries)) {
        // The release must lie inside both the list and the pressed cell, as part of that cell may
        // be clipped away.
        if (hud::Inside(hud::Rect(this, 1003), pt.x, pt.y) && m_nSelected >= 0 &&
            hud::Inside(FrameCell(static_cast<size_t>(m_nSelected)), pt.x, pt.y)) {
            PlayUiSoundEffect(3);
            const int nLine = m_vLines[static_cast<size_t>(m_nSelected)].nLineID;
            CPlayer* pPlayer = gm::GetMainPlayer();
            // The current line only gives a message and the page stays open. Another line is
            // requested with the current scene's ID, or 0 without a scene, and the page closes.
            if (pPlayer && nLine == pPlayer->GetLineId()) {
                char sz[128];
                vx::format::Format(sz, sizeof(sz), hud::Text(11433), nLine);
                std::vector<std::string> lines(1, sz);
                gm::TNoastL(lines, 0x00CCFF);
            } else {
                CScene* pScene = gm::GetCurrentScene();
                EnterLine(pScene ? pScene->GetSceneID() : 0, 0, nLine);
                Close();
            }
        }
    }
    m_nSelected = -1;
    return bResult;
}

void OnYesLeaveTeamAndGamePointLinePage(void* pParam)
{
    (void)pParam;
    CInterface* pTable = Table();
    if (pTable) {
        if (vx::ui::Dialog* pMini = pTable->GetPage(142)) {
            if (pMini->IsVisible()) {
                pMini->Close();
            }
        }
        if (CMyTeamPage* pTeam = pTable->GetMyTeamPage()) {
            if (pTeam->IsVisible()) {
                pTeam->Close();
            }
        }
    }
    // The team pages are closed before the leave request goes out.
    SendLeaveTeam();
    if (CGamePointLinePage* pPage = pTable ? pTable->GetGamePointLinePage() : nullptr) {
        // Passing false skips the team question, which would otherwise appear again if the player
        // still counted as a team member at this point.
        pPage->Open(false);
    }
}
