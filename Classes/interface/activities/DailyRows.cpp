/*
 * Turns the role's variables, the server clock and raw touches into what a list page shows and
 * does for its rows. The state functions return the numbers that Click later branches on, so both
 * sides must agree on them. Touch handlers only store points in a ListPress; the page tests those
 * points against the row buttons while it draws, through PressOrTap. Scrolling goes through Drag
 * and then LimitOffset, which also moves the bar that ShowListBar sized for the row count. Screen
 * y grows upwards, so a rectangle's bottom is its larger y.
 */
#include "interface/activities/DailyRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "LuaInterface/ScriptRemoteCall.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MiniMapPage.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxFormat/vxFormat.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxScrollbar.h"

namespace dailyrows {

std::vector<std::string> Split(const std::string& s, char c)
{
    std::vector<std::string> out;
    size_t at = 0;
    // A separator at the very end leaves the start equal to the string's length, which substr
    // accepts, so "a,b," gives "a", "b" and an empty third part.
    while (true) {
        const size_t next = s.find(c, at);
        out.push_back(s.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) {
            return out;
        }
        at = next + 1;
    }
}

int ServerHour()
{
    GameManager* pManager = GameManager::GetInstance();
    return pManager ? pManager->GetServiceTime().tm_hour : 0;
}

int StaminaState(CPlayer* pMain, int nHour, int nFirst, int nLast, const char* pszFlag)
{
    // Both ends count, so 12 and 15 keep the row open through the whole of hour 15. A first hour
    // greater than the last matches nothing, so one window can't span midnight.
    if (nHour < nFirst || nHour > nLast) {
        return 9;
    }
    return pMain->GetVarInt(pszFlag) < 1 ? 2 : 4;
}

int MonthCardState(CPlayer* pMain, char* pszDesc, size_t nSize)
{
    if (pMain->GetVarInt("DW_MONTHCARD") < 1) {
        FormatCut(pszDesc, nSize, pages::Text(30672));
        return 7;
    }
    const int64_t now = gm::GetServiceTimeUN();
    // Whole days are rounded down and held at 1 or more: 300000 seconds left is 3 days, while the
    // last hours, or a limit already past, still read 1.
    const int64_t days = std::max<int64_t>((pMain->GetVarInt("DW_MONTHCARD_LIMITETIME") - now) / 86400, 1);
    FormatCut(pszDesc, nSize, pages::Text(days < 4 ? 30674 : 30673), static_cast<int>(days));
    // An uncollected reward wins over the running-out state: a card with 2 days left gives 2
    // first, and 8 once the reward variable reaches 1.
    return pMain->GetVarInt("DW_GET_MONTHCARD_REWARD") < 1 ? 2 : days < 4 ? 8 : 4;
}

void Click(vx::ui::Dialog* pPage, int nTaskID, int nState, bool bStaminaRow)
{
    CPlayer* pMain = pages::Main();
    if (!pMain || !pPage) {
        return;
    }
    // Tested before the kind of row, so the refusal covers them all. The mining notice wins when
    // both conditions hold.
    if (pMain->IsMiningInRole() || pMain->InGuaJi()) {
        if (GameManager* pManager = GameManager::GetInstance()) {
            pManager->TNotify(pMain->IsMiningInRole() ? 180128 : 183000, "#00ccff", nullptr, nullptr);
        }
        pPage->Close();
        return;
    }
    CMiniMapPage* pTracker = pages::Pages() ? pages::Pages()->GetMiniMapPage() : nullptr;
    if (nTaskID == kMonthCardRow) {
        if (nState == 2) {
            SendNotifyToServer("notify_getmonthcardreward", "{\"buycard\":0}", 1);
            pPage->Close();
        } else if (nState == 7 || nState == 8) {
            pPage->Close();
            OpenCShoppingMallPage(0, nullptr);
        }
    } else if (bStaminaRow) {
        if (nState == 2) {
            pMain->GetVitDaily();
        }
    } else if (nState == 2) {
        if (pTracker) {
            pTracker->TouchControlToTask(nTaskID, 2);
        }
    } else if (nState != 4) {
        // Going to a task closes the page first, whereas handing one in (state 2) leaves it open.
        pPage->Close();
        if (pTracker) {
            pTracker->TouchControlToTask(nTaskID, nState);
        }
    }
}

void ListPress::Clear()
{
    down = up = POINTF{0.0f, 0.0f};
    pressed = -1;
}

void ListPress::Began(const RECTF& rcList, float x, float y)
{
    // A new touch drops the previous key and lift point, so an old lift can't count as a tap on a
    // newly pressed row.
    pressed = -1;
    if (hud::Inside(rcList, x, y)) {
        down = POINTF{x, y};
    }
    up = POINTF{0.0f, 0.0f};
}

void ListPress::Moved(float y)
{
    // Only the height is compared, so sideways movement never cancels. A finger down at y 300
    // keeps its press at 350 and loses it at 351.
    if (std::fabs(down.y - y) > 50.0f) {
        down = POINTF{0.0f, 0.0f};
        pressed = -1;
    }
}

bool ListPress::Presses(const RECTF& rcButton) const
{
    // (0, 0) stands for no point, hence the tests above zero. Requiring -1 keeps one touch from
    // pressing a second row.
    return pressed == -1 && down.x > 0.0f && down.y > 0.0f && hud::Inside(rcButton, down.x, down.y);
}

bool ListPress::Taps(int nKey, const RECTF& rcButton) const
{
    return pressed == nKey && up.x > 0.0f && up.y > 0.0f && hud::Inside(rcButton, up.x, up.y);
}

RECTF RowButton(const RECTF& rcRow)
{
    RECTF rc;
    rc.right = rcRow.right - 30.0f;
    rc.left = rc.right - 150.0f;
    // 24.5 is half the button's height: a row from 100 to 210 has its centre at 155 and its button
    // from 130.5 to 179.5.
    rc.top = (rcRow.top + rcRow.bottom) / 2.0f - 24.5f;
    rc.bottom = rc.top + 49.0f;
    return rc;
}

void HideScrollbar(vx::ui::Dialog* pPage, unsigned int nID)
{
    vx::ui::Window* w = pPage->GetControl(nID);
    if (!w) {
        return;
    }
    w->ModifyStyle(0x2000, 0);
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(w)) {
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
    }
    w->ShowWindow(false);
    w->Enable(false);
}

void ListPress::Ended(const RECTF& rcList, float x, float y)
{
    // A good lift keeps down and pressed, because the next drawn frame still needs them to
    // recognise the tap.
    if (hud::Inside(rcList, x, y) && std::fabs(y - down.y) <= 50.0f) {
        up = POINTF{x, y};
    } else {
        down = POINTF{0.0f, 0.0f};
        pressed = -1;
    }
}

void ShowListBar(vx::ui::Dialog* pPage, int n)
{
    vx::ui::Window* pTrack = pPage->GetControl(1006);
    if (pTrack) {
        pTrack->ShowWindow(false);
    }
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(pPage->GetControl(1005));
    if (!pBar) {
        return;
    }
    pBar->ShowWindow(false);
    if (n < 4) {
        if (pTrack) {
            pTrack->ShowWindow(true);
        }
        pBar->SetMaxPos(0);
        return;
    }
    pBar->ShowWindow(true);
    const float fSpan = std::fabs(pBar->m_rect.bottom - pBar->m_rect.top);
    // The range is the share of rows out of view times the bar's height: 6 rows on a bar 300 high
    // give 3 / 6 x 300 = 150.
    pBar->SetMaxPos(static_cast<int>(static_cast<float>(n - 3) / static_cast<float>(n) * fSpan));
    pBar->SetPos(0);
}

float LimitOffset(vx::ui::Dialog* pPage, float fOffset, int n, float fRowHeight, float fPitch)
{
    if (fOffset <= 0.0f) {
        fOffset = 0.0f;
    }
    // Three rows give a limit of 0, and five rows at a pitch of 120 give 240.
    if (n >= 3) {
        const float fLimit = static_cast<float>(n - 3) * fPitch;
        if (std::fabs(fOffset) >= fLimit) {
            fOffset = fLimit;
        }
    }
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(pPage->GetControl(1005));
    // The row count and row height are divisors below, so an empty list or an unmeasured row
    // leaves the bar alone.
    if (pBar && n > 0 && fRowHeight > 0.0f) {
        const float fSpan = std::fabs(pBar->m_rect.bottom - pBar->m_rect.top);
        pBar->SetPos(static_cast<int>(fOffset / fRowHeight / static_cast<float>(n) * fSpan));
    }
    return fOffset;
}

bool AskLeaveTeam(bool bCheckTeam, void (*pfnYes)(void*))
{
    CPlayer* pMain = pages::Main();
    // Passing false lets the yes answer reopen a page without the question coming up again.
    if (!bCheckTeam || !pMain || !pMain->IsMeInTeam()) {
        return false;
    }
    CInterface* t = pages::Pages();
    if (CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr) {
        pBox->Open(pages::Text(150000), EMSG_YESNO, pfnYes, nullptr, 30136, 30137, 30140, false, false);
    }
    return true;
}

void HidePopup(vx::ui::Dialog* pPage)
{
    pPage->ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The popup may belong to another dialog, which must not lose it when this page hides.
    if (pUI->GetPopUpDialog() == pPage) {
        pUI->EndPopup();
    }
}

bool ListPress::PressOrTap(int nKey, const RECTF& rcButton)
{
    // Testing the press before the tap lets one frame do both, so a finger that lands and lifts
    // between two frames still counts.
    if (Presses(rcButton)) {
        PlayUiSoundEffect(3);
        pressed = nKey;
    }
    return Taps(nKey, rcButton);
}

void TouchDown(vx::ui::Dialog* pPage, ListPress& press, cc::CCTouch* pTouch)
{
    if (pTouch) {
        const cc::CCPoint pt = pTouch->getLocation();
        press.Began(hud::Rect(pPage, 2000), pt.x, pt.y);
    }
}

void TouchUp(vx::ui::Dialog* pPage, ListPress& press, cc::CCTouch* pTouch)
{
    if (pTouch) {
        const cc::CCPoint pt = pTouch->getLocation();
        press.Ended(hud::Rect(pPage, 2000), pt.x, pt.y);
    }
}

bool Drag(vx::ui::Dialog* pPage, cc::CCTouch* pTouch, size_t nRows, float& fOffset)
{
    if (!pTouch || nRows < 4) {
        return false;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const cc::CCPoint prev = pTouch->getPreviousLocation();
    const RECTF rcList = hud::Rect(pPage, 2000);
    // Both ends of the step must lie in the list, so a finger sliding in from outside doesn't
    // scroll on the step that crosses the edge.
    if (!hud::Inside(rcList, pt.x, pt.y) || !hud::Inside(rcList, prev.x, prev.y)) {
        return false;
    }
    fOffset += pt.y - prev.y;
    return true;
}

void DrawTrack(vx::ui::Dialog* pPage, const uint16_t* pPieces)
{
    vx::ui::Window* pTrack = pPage->GetControl(1006);
    if (pTrack && pTrack->IsVisible()) {
        hud::Frame(0, pPieces, hud::Rect(pTrack));
    }
}

float RewardLabel(vx::ui::TypeFont* pFont, float x, float y)
{
    const char* pszLabel = hud::Text(30670);
    pFont->BeginRenderText();
    pFont->RenderText(x, y, pszLabel, 0xff977c64u, 0.9f);
    pFont->EndRenderText();
    // The width is measured at full size, so it takes the same 0.9 as the drawing: 100 wide moves
    // x by 94.
    return x + pFont->GetWidthFromString(pszLabel) * 0.9f + 4.0f;
}

float RewardItem(char* pszBuf, size_t nSize, float x, float y, int nAmount, unsigned int nSet, unsigned int nIcon)
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    vx::format::Format(pszBuf, nSize, "%d", nAmount);
    const float fSize = static_cast<float>(pFont->GetFontSize()) * 0.9f;
    pFont->BeginRenderText();
    pFont->RenderText(x, y, pszBuf, 0xff977c64u, 0.9f);
    pFont->EndRenderText();
    x += pFont->GetWidthFromString(pszBuf) * 0.9f + 2.0f;
    // The icon is a square of the scaled font size, 18 x 18 for a font of size 20.
    hud::Icon(nSet, nIcon, RECTF{x, x + fSize, y, y + fSize});
    return x + fSize + 8.0f;
}

}  // namespace dailyrows
