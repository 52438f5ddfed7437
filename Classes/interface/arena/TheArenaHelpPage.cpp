/*
 * Shows a scrollable help text over the screen and brings the arena hub back when it closes. Open
 * runs Init, which fetches the font, wraps the texts into lines and works out how many rows fit,
 * and only then starts the pop-up. The touch handlers and Render share one scroll offset: a drag
 * changes it, and a flick leaves a coasting count that Render uses up frame by frame. Render also
 * limits the offset, sets the scrollbar from it and draws only the rows in view.
 */
#include "interface/arena/TheArenaHelpPage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "game/GameServices.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/framework/FlingScroll.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

CTheArenaHelpPage::~CTheArenaHelpPage() = default;

bool CTheArenaHelpPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    if (vx::ui::Window* w = GetControl(1004)) {
        w->ModifyStyle(0x2000, 0);
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(w)) {
            pBar->SetMaxPos(0);
            pBar->SetPos(0);
        }
        // The bar only displays the position: Render sets it from m_fOffset and nothing here reads
        // it back.
        w->Enable(false);
    }
    return bLoaded;
}

float CTheArenaHelpPage::RowHeight() const
{
    return hud::Height(hud::Rect(const_cast<CTheArenaHelpPage*>(this), 2001));
}

float CTheArenaHelpPage::MaxOffset() const
{
    // The height of the rows that do not fit. With 30 lines, 12 visible rows and a row height of
    // 20, that is 18 * 20 = 360.
    return Overflows() ? static_cast<float>(static_cast<int>(m_vecLines.size()) - m_nVisibleRows) * RowHeight() : 0.0f;
}

int CTheArenaHelpPage::Init()
{
    // The font must be there before AccordContent, because StringParsing adds no lines without it.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!m_pFont) {
        return 0;
    }
    AccordContent();
    m_nTouchID = -1;
    const float fRow = RowHeight();
    // Counts whole rows only: an area 250 high with rows of 41 gives 6. The check avoids dividing
    // by a zero row height.
    m_nVisibleRows = fRow > 0.0f ? static_cast<int>(hud::Height(hud::Rect(this, 2000)) / fRow) : 0;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wFrame);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wTrack);
    // Needed again although AccordContent has called it, because m_nVisibleRows was not yet
    // updated then.
    SetBarRange();
    return 1;
}

void CTheArenaHelpPage::SetBarRange()
{
    vx::ui::Window* pBar = GetControl(1004);
    if (!Overflows()) {
        if (pBar) {
            pBar->ShowWindow(false);
        }
        return;
    }
    if (auto* p = dynamic_cast<vx::ui::Scrollbar*>(pBar)) {
        const float n = static_cast<float>(m_vecLines.size());
        // The bar's range is the hidden share of the text times the bar's height: 30 lines with 12
        // visible and a bar 300 high give 18 / 30 * 300 = 180.
        p->SetMaxPos(static_cast<int>((n - static_cast<float>(m_nVisibleRows)) / n * hud::Height(hud::Rect(pBar))));
        p->SetPos(0);
        p->ShowWindow(true);
    }
}

void CTheArenaHelpPage::AccordContent()
{
    m_vecLines.clear();
    // Each "@"-separated piece of text 14200 names a language text.
    const char* p = hud::Text(14200);
    while (*p) {
        // atoi stops at the separator, so "12@@15" yields 12, then 0 for the empty piece, which is
        // skipped, then 15.
        const int nID = std::atoi(p);
        if (nID > 0) {
            StringParsing(nID, hud::Width(hud::Rect(this, 2001)));
        }
        // Goes to the next separator or to the end of the text; only a separator is stepped over,
        // so the loop always stops at the terminator.
        p += std::strcspn(p, "@");
        if (*p == '@') {
            ++p;
        }
    }
    // New content starts at the top, with no drag or coasting carried over.
    m_bDragging = false;
    m_fOffset = 0.0f;
    m_fLastStep = 0.0f;
    m_nCoast = 0;
    m_fCoastStep = 0.0f;
    SetBarRange();
}

void CTheArenaHelpPage::StringParsing(int nID, float fWidth)
{
    const char* pszText = hud::Text(nID);
    if (m_pFont && *pszText) {
        m_pFont->SplitText(pszText, fWidth, m_vecLines, 1.0f);
    }
}

void CTheArenaHelpPage::Open()
{
    PlayUiSoundEffect(1);
    if (Init()) {
        BeginPopup();
    } else {
        // Close also reopens the hub, so a failed Init does not leave the player without a page.
        Close();
    }
}

void CTheArenaHelpPage::Close()
{
    if (CTheArenaDirectPage* pHub = gm::GetInterface() ? gm::GetInterface()->GetTheArenaDirectPage() : nullptr) {
        pHub->TrueOpen();
    }
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Showing the hub may already have replaced the current pop-up; ending it is right only while
    // it is still this page.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
}

void CTheArenaHelpPage::HandleInput()
{
    if (IsVisible() && loginui::Clicked(GetControl(1001))) {
        PlayUiSoundEffect(2);
        Close();
    }
}

void CTheArenaHelpPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, static_cast<float>(vx::graphics::GetDesignWidth()),
                                  static_cast<float>(vx::graphics::GetDesignHeight()), 0x7F000000u);
    hud::Frame(0, m_wFrame, hud::Rect(this, 1000));
    hud::Frame(0, m_wFrame, hud::Rect(this, 1005));
    const float fRow = RowHeight();
    if (Overflows()) {
        SetBarRange();
        // The step shrinks with the count, so coasting slows to a stop: the first frame adds 89
        // times m_fCoastStep, the last adds nothing.
        if (m_nCoast > 0) {
            --m_nCoast;
            m_fOffset += m_fCoastStep * static_cast<float>(m_nCoast);
        }
        const float fMax = MaxOffset();
        // The only place the offset is limited; TouchMoved may push it past either end until the
        // next frame.
        m_fOffset = std::max(0.0f, std::min(fMax, m_fOffset));
        if (auto* p = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1004))) {
            p->SetPos(static_cast<int>(m_fOffset / fMax * static_cast<float>(p->GetMaxPos())));
        }
    } else {
        hud::Frame(0, m_wTrack, hud::Rect(this, 1003));
    }
    const RECTF rcArea = hud::Rect(this, 2000);
    vx::graphics::BeginClipRectRender(&rcArea, 26);
    // The first row is the one cut by the top edge: offset 90 with rows of 20 gives row 4.
    TheArenaHelpDraw(fRow > 0.0f ? static_cast<int>(m_fOffset / fRow) : 0);
    vx::graphics::EndClipRectRender();
    vx::ui::Dialog::Render();
}

void CTheArenaHelpPage::TheArenaHelpDraw(int nFirst)
{
    // Drawing inside the clip is relative to the text area's corner.
    const RECTF rcArea = hud::Rect(this, 2000);
    const RECTF rcRow = hud::Moved(hud::Rect(this, 2001), -rcArea.left, -rcArea.top);
    const float fRow = RowHeight();
    const float fSize = static_cast<float>(m_pFont->GetFontSize());
    m_pFont->BeginRenderText();
    const int n = static_cast<int>(m_vecLines.size());
    // Goes one row past the visible count, because a partly scrolled list shows a cut row at both
    // edges.
    for (int i = std::max(0, nFirst); i <= nFirst + m_nVisibleRows && i < n; ++i) {
        // y grows upwards, so later rows subtract and a larger offset lifts the text. With rows of
        // 20 and offset 90, row 4 sits 10 above the top row's place. The last term centres the
        // font in the row.
        const float y = rcRow.top + m_fOffset - fRow * static_cast<float>(i) + (fRow - fSize) / 2.0f;
        m_pFont->RenderText(rcRow.left, y, m_vecLines[static_cast<size_t>(i)].c_str(), 0xFFFFFFFF, 0xFF000000, 1.0f,
                            1.0f);
    }
    m_pFont->EndRenderText();
}

bool CTheArenaHelpPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible() || !loginui::TakeTouch(m_nTouchID, pTouch->getID())) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 2000), pt.x, pt.y)) {
        m_fStartX = pt.x;
        m_fStartY = pt.y;
        if (Overflows()) {
            // Touching the text also stops any coasting, so the list holds still under the finger.
            m_bDragging = true;
            m_nCoast = 0;
            m_fCoastStep = 0.0f;
            m_fLastX = pt.x;
            m_fLastY = pt.y;
        }
    }
    return bResult;
}

bool CTheArenaHelpPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID || !m_bDragging) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // The last step is kept as the flick speed that TouchEnded reads.
    m_fLastStep = pt.y - m_fLastY;
    m_fOffset += m_fLastStep;
    m_fLastX = pt.x;
    m_fLastY = pt.y;
    return bResult;
}

bool CTheArenaHelpPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // Freed before the checks below, so a release outside the text area also lets the next finger
    // be taken.
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 2000), pt.x, pt.y) && loginui::MovedFar(m_fStartX, m_fStartY, pt.x, pt.y) &&
        Overflows() && m_bDragging && (m_fLastStep > 1.0f || m_fLastStep < -1.0f)) {
        m_nCoast = 90;
        // Over the 90 frames the counts 89 down to 0 add up to 4005, so the list coasts about 4.9
        // times the last step: a step of 10 travels roughly 49 units unless it meets an end.
        m_fCoastStep = m_fLastStep * 4.0f / 8100.0f * 2.5f;
    }
    m_bDragging = false;
    m_fLastX = m_fLastY = 0.0f;
    return bResult;
}
