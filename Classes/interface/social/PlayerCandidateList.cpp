/*
 * Keeps a list of players and draws it clipped to an area of the bound page, repeating one set of
 * template controls for each row. Touch handlers only record state: a drag changes scrollOffset,
 * and a finished tap waits in tapX and tapY. Render tests that tap against the rows as it draws
 * them, so the owner learns of a press only from Render's result. Zero in the drag and tap fields
 * means none. Bind must come first, since the rectangles are read from that page's controls.
 */
#include "interface/social/PlayerCandidateList.h"

#include <cmath>

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/NewCreateRolePage.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"

namespace {

// The head, button, name and level controls are templates: Measure reads their place once, and
// Render repeats it in each row.
constexpr unsigned int kCandidateArea = 7000;
constexpr unsigned int kCandidateHead = 5001;
constexpr unsigned int kCandidateButton = 5000;
constexpr unsigned int kCandidateName = 6001;
constexpr unsigned int kCandidateLevel = 6003;
constexpr unsigned int kCandidateScroll = 9000;
// A press that moves this far, in x or y, is no tap.
constexpr float kCandidateTapSlack = 50.0f;

// RECTF is filled in the order left, right, top, bottom: (5, 400, 100, 96) gives left 5, right
// 105, top 400, bottom 496.
RECTF CandidateRect(float x, float y, float w, float h)
{
    return RECTF{x, x + w, y, y + h};
}

}  // namespace

float PlayerCandidateList::ListHeight() const
{
    return hud::Height(hud::Rect(m_pPage, kCandidateArea));
}

void PlayerCandidateList::ShowScrollBar()
{
    auto* pBar = m_pPage ? dynamic_cast<vx::ui::Scrollbar*>(m_pPage->GetControl(kCandidateScroll)) : nullptr;
    if (!pBar) {
        return;
    }
    // The bar counts whole rows, so its range is the surplus over the shown ones: 8 players give a
    // maximum of 3, while 5 or fewer hide it.
    const int n = static_cast<int>(players.size());
    if (n < kShownRows + 1) {
        pBar->ShowWindow(false);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        return;
    }
    pBar->ShowWindow(true);
    pBar->SetMaxPos(n - kShownRows);
}

void PlayerCandidateList::Clear()
{
    players.clear();
    ResetTouches();
    ShowScrollBar();
}

void PlayerCandidateList::ResetTouches()
{
    // With no finger tracked, the rest of a press already under way is ignored until the next
    // TouchBegan.
    m_nTouchID = -1;
    scrollOffset = dragStartY = 0.0f;
    tapStartX = tapStartY = tapX = tapY = 0.0f;
    if (auto* pBar = m_pPage ? dynamic_cast<vx::ui::Scrollbar*>(m_pPage->GetControl(kCandidateScroll)) : nullptr) {
        pBar->ShowWindow(false);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
    }
}

bool PlayerCandidateList::Holds(uint32_t dwRoleID) const
{
    for (const tagAddFriendPagePlayerInfo& p : players) {
        if (p.roleId == dwRoleID) {
            return true;
        }
    }
    return false;
}

// Does not look for duplicates; a caller that wants unique ids asks Holds first. A null name is
// stored as an empty one.
bool PlayerCandidateList::Add(int nOccupation, const char* pszName, int nLevel, uint32_t dwRoleID)
{
    CInterface* pTable = gm::GetInterface();
    CNewCreateRolePage* pRoles = pTable ? pTable->GetNewCreateRolePage() : nullptr;
    const CNewCreateRolePage::tagNewRoleInfo* pInfo = pRoles ? pRoles->FindModelInfo(nOccupation) : nullptr;
    if (!pInfo || pInfo->nOcc < 0) {
        return false;
    }
    tagAddFriendPagePlayerInfo row;
    row.roleId = dwRoleID;
    row.name = pszName ? pszName : "";
    row.level = nLevel;
    char szLevel[64];
    FormatCut(szLevel, sizeof(szLevel), hud::Text(30425), nLevel);
    // Formatted once here and drawn as it stands, so a later change to level alone would not show.
    row.levelText = szLevel;
    row.occupation = nOccupation;
    // The round head picture: columns CIRHEADIMAGESET and CIRHEADICON.
    row.headImageSet = pInfo->nIcons[18];
    row.headIcon = pInfo->nIcons[19];
    players.push_back(std::move(row));
    ShowScrollBar();
    return true;
}

// Keeps scrollOffset between 0 and the height of the surplus rows. With a list height of 500 and 8
// players a row is 100 high and the limit 300; an offset of 250 puts the bar at position 2.
void PlayerCandidateList::ClampScroll()
{
    const int n = static_cast<int>(players.size());
    const float fRow = ListHeight() / kShownRows;
    const float fMax = n > kShownRows ? fRow * static_cast<float>(n - kShownRows) : 0.0f;
    scrollOffset = scrollOffset < 0.0f ? 0.0f : (scrollOffset > fMax ? fMax : scrollOffset);
    auto* pBar = m_pPage ? dynamic_cast<vx::ui::Scrollbar*>(m_pPage->GetControl(kCandidateScroll)) : nullptr;
    if (pBar && pBar->IsVisible() && fRow > 0.0f) {
        pBar->SetPos(static_cast<int>(scrollOffset / fRow));
    }
}

void PlayerCandidateList::TouchBegan(float x, float y)
{
    if (hud::Inside(hud::Rect(m_pPage, kCandidateArea), x, y)) {
        dragStartY = y;
        tapStartX = x;
        tapStartY = y;
    }
    // A new press drops a tap that no draw has used yet.
    tapX = tapY = 0.0f;
}

void PlayerCandidateList::TouchMoved(float x, float y, float fPrevY)
{
    // Leaving the area or moving 50 in either direction cancels the tap for good: the start stays
    // zero until the next press, even if the finger comes back.
    if (!hud::Inside(hud::Rect(m_pPage, kCandidateArea), x, y) || std::fabs(x - tapStartX) >= kCandidateTapSlack ||
        std::fabs(y - tapStartY) >= kCandidateTapSlack) {
        tapStartX = tapStartY = 0.0f;
    }
    // Scrolling begins only 50 away from the press, so a slightly shaky tap does not move the
    // list. Each step then adds just the change since the last move.
    if (dragStartY > 0.0f && std::fabs(dragStartY - y) >= kCandidateTapSlack) {
        scrollOffset += y - fPrevY;
    }
    ClampScroll();
}

void PlayerCandidateList::TouchEnded(float x, float y)
{
    dragStartY = 0.0f;
    // Only a release inside the list area counts, which keeps the clipped part of a half-visible
    // row from being hit.
    if (hud::Inside(hud::Rect(m_pPage, kCandidateArea), x, y) && tapStartX > 0.0f && tapStartY > 0.0f &&
        std::fabs(x - tapStartX) < kCandidateTapSlack && std::fabs(y - tapStartY) < kCandidateTapSlack) {
        tapX = x;
        tapY = y;
    }
    tapStartX = tapStartY = 0.0f;
}

void PlayerCandidateList::TouchBegan(const cc::CCTouch* pTouch)
{
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    m_fLastY = pt.y;
    TouchBegan(pt.x, pt.y);
}

void PlayerCandidateList::TouchMoved(const cc::CCTouch* pTouch)
{
    if (pTouch->getID() == m_nTouchID) {
        const cc::CCPoint pt = pTouch->getLocation();
        TouchMoved(pt.x, pt.y, m_fLastY);
        m_fLastY = pt.y;
    }
}

void PlayerCandidateList::TouchEnded(const cc::CCTouch* pTouch)
{
    if (pTouch->getID() == m_nTouchID) {
        const cc::CCPoint pt = pTouch->getLocation();
        TouchEnded(pt.x, pt.y);
        m_nTouchID = -1;
    }
}

// Offsets are taken relative to the area's left edge because rows are drawn in the area's own
// coordinates. The caption width is kept too, so a different caption passed to a later draw would
// be centred with the old width.
void PlayerCandidateList::Measure(vx::ui::TypeFont* pFont, const std::string& strCaption)
{
    const RECTF area = hud::Rect(m_pPage, kCandidateArea);
    const RECTF head = hud::Rect(m_pPage, kCandidateHead);
    const RECTF button = hud::Rect(m_pPage, kCandidateButton);
    m_fRowHeight = hud::Height(area) / kShownRows;
    m_fHeadX = head.left - area.left;
    m_fHeadW = hud::Width(head);
    m_fHeadH = hud::Height(head);
    m_fButtonX = button.left - area.left;
    m_fButtonW = hud::Width(button);
    m_fButtonH = hud::Height(button);
    m_fNameX = hud::Rect(m_pPage, kCandidateName).left - area.left;
    m_fLevelX = hud::Rect(m_pPage, kCandidateLevel).left - area.left;
    m_fListW = hud::Width(area);
    m_fFontSize = static_cast<float>(pFont->GetFontSize());
    m_fCaptionW = pFont->GetRichTextWidth(strCaption.c_str());
    m_bMeasured = true;
}

// Reports at most one action per call; *pRow is written only together with an action, so read it
// only then.
PlayerCandidateList::Action PlayerCandidateList::Render(vx::ui::TypeFont* pFont, const std::string& strCaption,
                                                        int* pRow)
{
    if (players.empty() || !pFont || !m_pPage) {
        return ACTION_NONE;
    }
    if (!m_bMeasured) {
        Measure(pFont, strCaption);
    }
    const RECTF area = hud::Rect(m_pPage, kCandidateArea);
    const float fListH = hud::Height(area);
    const RECTF buttonControl = hud::Rect(m_pPage, kCandidateButton);
    Action action = ACTION_NONE;
    vx::graphics::BeginClipRectRender(&area, m_nClipID);
    for (size_t i = 0; i < players.size(); ++i) {
        tagAddFriendPagePlayerInfo& p = players[i];
        // Larger y is higher up, so row 0 sits at the top. With height 500 and rows of 100, row 0
        // is at 400 and row 5 at -100; an offset of 100 lifts row 5 to 0, just into view.
        const float y = fListH + scrollOffset - static_cast<float>(i + 1) * m_fRowHeight;
        // Rows scrolled out above are skipped, and the first one wholly below ends the loop, since
        // later rows lie lower still.
        if (y > fListH) {
            continue;
        }
        if (y + m_fRowHeight < 0.0f) {
            break;
        }
        const float cy = y + m_fRowHeight / 2.0f;
        hud::Icon(16, 5, CandidateRect(5.0f, y, m_fListW - 10.0f, m_fRowHeight - 4.0f));
        const RECTF headRc = CandidateRect(m_fHeadX, cy - m_fHeadH / 2.0f, m_fHeadW, m_fHeadH);
        hud::Icon(5, 16, headRc);
        hud::Icon(static_cast<unsigned int>(p.headImageSet), static_cast<unsigned int>(p.headIcon), headRc);
        // The button's screen rectangle, for the held look and the tap.
        const RECTF buttonScreen =
            CandidateRect(buttonControl.left, area.top + cy - m_fButtonH / 2.0f, m_fButtonW, m_fButtonH);
        // The held look ends as soon as the tap is cancelled or the finger lifts, because both
        // zero tapStartX.
        const bool bHeld = tapStartX > 0.0f && hud::Inside(buttonScreen, tapStartX, tapStartY);
        hud::Icon(0, p.invited ? 111 : (bHeld ? 110 : 109),
                  CandidateRect(m_fButtonX, cy - m_fButtonH / 2.0f, m_fButtonW, m_fButtonH));
        // Marking the row as invited here means its button reports only once; the tap is cleared
        // so that the next draw does not see it again.
        if (action == ACTION_NONE && !p.invited && tapX > 0.0f && hud::Inside(buttonScreen, tapX, tapY)) {
            p.invited = true;
            tapX = tapY = 0.0f;
            action = ACTION_BUTTON;
            *pRow = static_cast<int>(i);
        }
        hud::Icon(0, 41, CandidateRect(m_fNameX - 30.0f, cy - 14.5f, 26.0f, 29.0f));
        // Ends 10 short of the button, so a tap on a used button does not count as a tap on the
        // row.
        const RECTF info{area.left + 5.0f, buttonControl.left - 10.0f, area.top + y, area.top + y + m_fRowHeight - 4.0f};
        if (action == ACTION_NONE && tapX > 0.0f && hud::Inside(info, tapX, tapY)) {
            tapX = tapY = 0.0f;
            action = ACTION_DETAILS;
            *pRow = static_cast<int>(i);
        }
        const float ty = cy - m_fFontSize / 2.0f;
        pFont->BeginRenderText();
        pFont->RenderText(m_fNameX, ty, p.name.c_str(), 0xFFD8CAB4u, 1.0f);
        pFont->RenderText(m_fLevelX, ty, p.levelText.c_str(), 0xFFD8CAB4u, 1.0f);
        pFont->RenderText(m_fButtonX + m_fButtonW / 2.0f - m_fCaptionW / 2.0f, ty, strCaption.c_str(), 0xFF000000u,
                          1.0f);
        pFont->EndRenderText();
    }
    vx::graphics::EndClipRectRender();
    return action;
}
