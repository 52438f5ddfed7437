// Sweeping progress list.
//   Run: HandleInput, SendSweep, EndRun, Close, SetStage
//   List: SetSweepingReward, the touches, SyncBar
//   Frame: Render, RenderRows

#include "interface/dungeons/SweepingPage.h"

#include <algorithm>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Clicked;
using pages::Show;

}  // namespace

// Loads the layout and puts the page into its idle state: no finger tracked, no glide running and
// the three sweep buttons pressable. A failed layout load is the one case that returns false; a
// missing control is skipped. The font fetched here is needed later, since Render does nothing
// without it.
bool CSweepingPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (vx::ui::Window* w = GetControl(2003)) {
        w->SetCanBeActive(false);
    }
    // The bar starts hidden with range 0 and stays disabled. The list is moved by touches inside
    // control 1006, and the bar merely follows through SyncBar.
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1009))) {
        pBar->ModifyStyle(0x2000, 0);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        pBar->ShowWindow(false);
        pBar->Enable(false);
    }
    // The frames of the panels: the group box, as the other sweep pages draw theirs.
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wFrame);
    m_nTouchID = -1;
    m_bDragging = false;
    m_nMomentum = 0;
    for (unsigned int nID : {3001u, 3002u, 3003u}) {
        if (vx::ui::Window* w = GetControl(nID)) w->Enable(true);
    }
    return true;
}

// Must see the old m_nSceneID before it is overwritten: a changed stage sets rank and chapter to
// -1, while the same stage keeps the stored pair. Both values are handed back to the stage detail
// page in Close. A stamina cost of zero or less falls back to kStaminaPerSweep.
void CSweepingPage::SetStage(int nSceneID, int nStamina)
{
    // The stage detail page showing this stage hands over its rank and
    // chapter (it forgets its rank when the sweep page takes over); else -1
    // lets the reopened page keep what it has.
    CInterface* t = gm::GetInterface();
    const CNewSceneSelectPage* pDetail = t ? t->GetNewSceneSelectPage() : nullptr;
    if (pDetail && pDetail->IsVisible() && pDetail->m_nSceneID == nSceneID) {
        m_nLevel = pDetail->m_nRank;
        m_nStagePos = pDetail->m_nChapter;
    } else if (nSceneID != m_nSceneID) {
        m_nLevel = m_nStagePos = -1;
    }
    m_nSceneID = nSceneID;
    m_nStamina = nStamina > 0 ? nStamina : kStaminaPerSweep;
}

// ---- Run ----

void CSweepingPage::SendSweep()
{
    // m_bOption is read at each send, so toggling control 3000 during a run changes the sweeps
    // still to come. Without a main player nothing is sent, though the callers still count the
    // sweep.
    if (CPlayer* pMain = gm::GetMainPlayer()) {
        pMain->SaoDang(m_nSceneID, 0, m_bOption ? 1 : 0);
    }
}

// A zero target is what stops Render from sending more, so clearing the counters and enabling the
// buttons belong together.
void CSweepingPage::EndRun()
{
    m_nTarget = m_nSent = 0;
    for (unsigned int nID : {3001u, 3002u, 3003u}) {
        if (vx::ui::Window* w = GetControl(nID)) w->Enable(true);
    }
}

// Handles at most one click per call. A sweep button sends its first sweep at once and leaves the
// rest of the run to Render.
void CSweepingPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (Clicked(this, 1004)) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    if (Clicked(this, 3000)) {
        m_bOption = !m_bOption;
        return;
    }
    static const unsigned int kButtons[3] = {3001, 3002, 3003};
    static const int kCounts[3] = {1, 5, 10};
    for (int i = 0; i < 3; ++i) {
        if (!Clicked(this, kButtons[i])) {
            continue;
        }
        PlayUiSoundEffect(1);
        // The old rows go before the stamina test, so a refused press also leaves the list empty.
        m_vecRows.clear();
        Show(this, 1008, true);
        Show(this, 1009, false);
        m_nTarget = kCounts[i];
        m_nSent = 1;
        CPlayer* pMain = gm::GetMainPlayer();
        const uint32_t dwStamina = pMain ? static_cast<uint32_t>(pMain->GetVarInt("VIT_POINT")) : 0u;
        // The whole run must be affordable up front. With a cost of 6, the button for 5 sweeps
        // needs 30 points, and 29 refuses all five instead of sending four. No main player counts
        // as 0 points.
        if (dwStamina < static_cast<uint32_t>(m_nTarget * m_nStamina)) {
            m_nTarget = m_nSent = 0;
            std::vector<std::string> lines{vx::language::GetStringByID(10664)};
            gm::TNoastL(lines, 0x00CCFF);
            return;
        }
        SendSweep();
        // A single sweep is finished here. If the target stayed at 1, Render would send a second
        // one after the gap, because it sends before it compares the counts.
        if (m_nTarget == 1) {
            m_nTarget = m_nSent = 0;
            return;
        }
        // Starts the gap from the first send. The buttons are then disabled until EndRun, so a
        // second press can't overwrite the counters of the run in progress.
        m_dwLastSend = vx::time::GetCurTime();
        for (unsigned int nID : kButtons) {
            if (vx::ui::Window* w = GetControl(nID)) w->Enable(false);
        }
        return;
    }
}

// The detail page is reopened first because it needs the stage, rank and chapter that are zeroed
// further down. SendSweep also needs the stage id, so the remaining sweeps must go before that
// reset. With 3 of 10 sent, the loop sends the other 7 without waiting for the gap.
void CSweepingPage::Close()
{
    CInterface* t = gm::GetInterface();
    if (CNewSceneSelectPage* p = t ? t->GetNewSceneSelectPage() : nullptr) {
        p->Open(m_nSceneID, m_nLevel, m_nStagePos, 0, 0);
    }
    // Closing does not cut a run short: the sweeps not sent yet go at once.
    while (m_nTarget > 0 && m_nSent < m_nTarget) {
        ++m_nSent;
        SendSweep();
    }
    EndRun();
    m_nSceneID = m_nLevel = m_nStagePos = 0;
    m_vecRows.clear();
    ShowWindow(false);
}

// ---- List ----

float CSweepingPage::ScrollExtent() const
{
    // The distance the list can scroll: the height of the rows that don't fit in view, or 0 when
    // all fit. It is the upper limit of m_fOffset.
    const float f = static_cast<float>(m_vecRows.size()) * kRowPitch - kRowPitch * kRowsInView;
    return f > 0.0f ? f : 0.0f;
}

// Appends one result row and keeps the newest in view. Null item names are stored as empty
// strings, which RenderRows treats as no item. While all rows fit, the offset is 0 and control
// 1008 is shown in place of the bar.
void CSweepingPage::SetSweepingReward(int nGain1, int nGain2, int nGain3, const char* pszItem1, int nAmount1,
                                      const char* pszItem2, int nAmount2)
{
    m_vecRows.push_back(
        {nGain1, nGain2, nGain3, pszItem1 ? pszItem1 : "", nAmount1, pszItem2 ? pszItem2 : "", nAmount2});
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1009));
    if (m_vecRows.size() <= static_cast<size_t>(kRowsInView)) {
        m_fOffset = 0.0f;
        Show(this, 1008, true);
        Show(this, 1009, false);
        return;
    }
    Show(this, 1008, false);
    Show(this, 1009, true);
    const float fRows = static_cast<float>(m_vecRows.size());
    if (pBar) {
        // The bar's range is its height times the share of rows out of view: with a fifth of the
        // rows hidden, a bar 200 high gets a range of 40.
        const int nMax = static_cast<int>((fRows - kRowsInView) / fRows * hud::Height(hud::Rect(pBar)));
        pBar->SetMaxPos(nMax);
        pBar->SetPos(static_cast<int>(m_fOffset / ScrollExtent() * static_cast<float>(nMax)));
    }
    // Jumps to the end of the list, overriding any scroll position. The next Render moves the bar
    // to match.
    m_fOffset = ScrollExtent();
}

// Maps the offset onto the bar's range: halfway through the extent with a range of 40 gives
// position 20. The extent test avoids dividing by zero when all rows fit. Render clamps the offset
// first, which keeps the position within the range.
void CSweepingPage::SyncBar()
{
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1009));
    const float fExtent = ScrollExtent();
    if (pBar && fExtent > 0.0f) {
        pBar->SetPos(static_cast<int>(m_fOffset / fExtent * static_cast<float>(pBar->GetMaxPos())));
    }
}

// The base dialog handles the touch first, so the controls still get it. A drag starts when there
// are more rows than fit and the finger lands inside control 1006.
bool CSweepingPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible() || m_vecRows.size() <= static_cast<size_t>(kRowsInView)) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (!hud::Inside(hud::Rect(this, 1006), pt.x, pt.y)) {
        return bResult;
    }
    // One finger owns the drag. A second one in the list is reported as handled but doesn't change
    // the drag.
    if (m_nTouchID != -1 && m_nTouchID != pTouch->getID()) {
        return true;
    }
    m_nTouchID = pTouch->getID();
    m_bDragging = true;
    // Touching the list stops a running glide, and the cleared delta keeps a tap without movement
    // from starting a new one.
    m_nMomentum = 0;
    m_fGlideStep = 0.0f;
    m_fLastDelta = 0.0f;
    m_fDragX = pt.x;
    m_fDragY = pt.y;
    return bResult;
}

bool CSweepingPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch && m_bDragging && pTouch->getID() == m_nTouchID) {
        const cc::CCPoint pt = pTouch->getLocation();
        // Holds the distance of the latest move alone, which TouchEnded uses as the flick speed.
        // The offset may leave its range here; Render clamps it before drawing.
        m_fLastDelta = pt.y - m_fDragY;
        m_fOffset += m_fLastDelta;
        m_fDragX = pt.x;
        m_fDragY = pt.y;
    }
    return bResult;
}

bool CSweepingPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    if (m_bDragging && (m_fLastDelta > 1.0f || m_fLastDelta < -1.0f)) {
        // A last move of more than 1 in either direction starts a glide of 90 frames. Render adds
        // the step times the falling counter (89, 88, down to 0), so the list slows evenly. A last
        // delta of 10 gives a step of about 0.0123, a first frame of about 1.1 and about 49 in
        // total.
        m_nMomentum = 90;
        m_fGlideStep = m_fLastDelta * 4.0f / 8100.0f * 2.5f;
    }
    m_bDragging = false;
    return bResult;
}

// ---- Frame ----

void CSweepingPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    vx::ui::Dialog::Render();
    for (unsigned int nID : {1000u, 1001u, 1002u, 1003u}) {
        hud::Frame(0, m_wFrame, hud::Rect(this, nID));
    }
    CPlayer* pMain = gm::GetMainPlayer();
    char sz[128];
    FormatCut(sz, sizeof(sz), hud::Text(10636), pMain ? pMain->GetVarInt("VIT_POINT") : 0, 100);
    hud::SetText(GetControl(2002), sz);
    DrawControl();
    hud::Icon(0, 31, hud::Rect(this, 2001));
    hud::Icon(0, 61, hud::Rect(this, 3000));
    if (m_bOption) {
        hud::Icon(0, 60, hud::Rect(this, 2003));
    }
    DrawForeground();

    // Sends the next sweep once at least kSendGap has passed since the last one. For a run of 5,
    // the button press sent the first, so four sends happen here; the count then reaches 5 and
    // EndRun frees the buttons.
    if (m_nTarget > 0 && vx::time::GetCurTime() - m_dwLastSend > kSendGap - 1) {
        ++m_nSent;
        SendSweep();
        m_dwLastSend = vx::time::GetCurTime();
        if (m_nSent >= m_nTarget) {
            EndRun();
        }
    }
    if (m_vecRows.size() > static_cast<size_t>(kRowsInView)) {
        if (m_nMomentum > 0) {
            --m_nMomentum;
            m_fOffset += m_fGlideStep * static_cast<float>(m_nMomentum);
        }
        // Has to come after the glide step and before the bar and rows use the offset, as drags
        // and glides can both push it past either end.
        m_fOffset = std::clamp(m_fOffset, 0.0f, ScrollExtent());
        SyncBar();
    }
    RenderRows();
}

// Draws the rows in view, clipped to control 1006, with positions relative to that area. A larger
// offset moves the rows towards higher y, while the lines within a row step down by the font size
// plus 2.
void CSweepingPage::RenderRows()
{
    if (m_vecRows.empty()) {
        return;
    }
    const RECTF area = hud::Rect(this, 1006);
    const RECTF first = hud::Rect(this, 1007);
    const float fLine = static_cast<float>(m_pFont->GetFontSize()) + 2.0f;
    vx::graphics::BeginClipRectRender(&area, 140);
    m_pFont->BeginRenderText();
    // The first row at least partly in view. At an offset of 2.5 row pitches this is row 2, and
    // the loop draws rows 2 to 5 as far as they exist; the clip cuts off what sticks out.
    const int nFirst = static_cast<int>(m_fOffset / kRowPitch);
    char sz[512];
    for (int i = std::max(nFirst, 0); i < nFirst + 4 && i < static_cast<int>(m_vecRows.size()); ++i) {
        const SWEEPINGINFORMATION& r = m_vecRows[static_cast<size_t>(i)];
        const float x = first.left - area.left + 20.0f;
        float y = first.bottom - area.top + m_fOffset - kRowPitch * static_cast<float>(i) - 20.0f;
        auto line = [&](const char* pszText) {
            m_pFont->RenderText(x, y, pszText, 0xFFCBBEAAu, 1.0f);
            y -= fLine;
        };
        // The captions are texts 10665 to 10674, one for each of the ten sweeps of the longest
        // run. The next id is already the text for no gains, so later rows get no caption.
        if (i < 10) {
            line(hud::Text(10665 + i));
        }
        const int gains[3] = {r.nGain1, r.nGain2, r.nGain3};
        const char* labels[3] = {hud::Text(10683), hud::Text(10684), hud::Text(10685)};
        const char* shown[3] = {};
        int values[3] = {};
        int n = 0;
        // Packs the positive gains to the front so that their number picks the text. Gains of 0,
        // 50 and 20 give n = 2, and text 10677 is filled with the second and third labels and
        // values.
        for (int k = 0; k < 3; ++k) {
            if (gains[k] > 0) {
                shown[n] = labels[k];
                values[n++] = gains[k];
            }
        }
        // Needed when no gain is positive but one is negative: no branch below fills the buffer
        // then, and an empty line is drawn.
        sz[0] = '\0';
        if (gains[0] == 0 && gains[1] == 0 && gains[2] == 0) {
            FormatCut(sz, sizeof(sz), hud::Text(10675));
        } else if (n == 1) {
            FormatCut(sz, sizeof(sz), hud::Text(10676), shown[0], values[0]);
        } else if (n == 2) {
            FormatCut(sz, sizeof(sz), hud::Text(10677), shown[0], values[0], shown[1], values[1]);
        } else if (n == 3) {
            FormatCut(sz, sizeof(sz), hud::Text(10678), shown[0], values[0], shown[1], values[1], shown[2], values[2]);
        }
        line(sz);
        const zConfigTable* pGoods = GetGoodsTable();
        // Draws one line in either case, so the second item keeps its place when the first is
        // absent. An empty name, a zero amount, a missing goods table or a name id of 0 selects
        // the nWithout text.
        auto item = [&](const std::string& strName, int nAmount, int nWith, int nWithout) {
            const int nNameID = pGoods && !strName.empty() ? pGoods->cellToInt32(strName.c_str(), "nameid") : 0;
            if (!strName.empty() && nAmount != 0 && nNameID != 0) {
                FormatCut(sz, sizeof(sz), hud::Text(nWith), hud::Text(nNameID), nAmount);
            } else {
                FormatCut(sz, sizeof(sz), hud::Text(nWithout));
            }
            line(sz);
        };
        item(r.strItem1, r.nAmount1, 10680, 10679);
        item(r.strItem2, r.nAmount2, 10682, 10681);
    }
    m_pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
}
