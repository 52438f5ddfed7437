/*
 * Builds a list of tasks with the claimable ones first and lets the player claim, hand in or go to
 * one. Open runs Refresh, which gathers the held tasks and built-in rows, drops duplicates and
 * numbers the rest into m_mapTask. Touches only move m_fOffset or record points in m_press;
 * DrawRow tests the buttons and leaves a pending key, which Render acts on once the rows are
 * drawn. Create has to run before Refresh, since it measures the row size that the layout uses.
 */
#include "interface/activities/DailyTaskPage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/activities/DailyRows.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/social/MyTeamPage.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace {

using pages::Main;
using pages::Pages;
using pages::Text;

CDailyTaskPage* DailyTasksPage() { return pages::Get(&CInterface::GetDailyTaskPage); }

void DailyTaskRead(const zConfigTable* pTask, int nID, CDailyTaskPage::_TASK_NEWS_& row)
{
    // The table supplies the shared fields; star, progress and state stay 0 until Refresh sets
    // them. The animation starts from the current time and is moved on by DrawRow.
    CDailyActivityPointPage::ReadTaskFields(pTask, nID, row);
    row.anim.dwAnimID = 16;
    row.anim.dwCurTime = vx::time::GetCurTime();
}

}  // namespace

bool CDailyTaskPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    dailyrows::HideScrollbar(this, 1005);
    const RECTF rcList = hud::Rect(this, 2000);
    // Each row gives up 10 units for the gap, so three rows with their gaps fill the list exactly:
    // a list 360 high gives rows of 110 at a pitch of 120.
    m_fRowHeight = hud::Height(rcList) / 3.0f - 10.0f;
    m_fRowWidth = hud::Width(rcList);
    return bLoaded;
}

void CDailyTaskPage::Open(bool bCheckTeam)
{
    // When the question goes up nothing else happens here; OnYesLeaveTeamAndDailyTaskPage calls
    // Open again with false.
    if (dailyrows::AskLeaveTeam(bCheckTeam, &OnYesLeaveTeamAndDailyTaskPage)) {
        return;
    }
    PlayUiSoundEffect(1);
    Refresh();
    // The image pieces are looked up once per opening and kept in the members, so drawing a frame
    // needs no style lookup.
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal", m_wRow);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButton);
    BeginPopup();
}

void CDailyTaskPage::Close()
{
    dailyrows::HidePopup(this);
    // Drops a half-finished press, so it can't carry over to the next opening.
    m_press.Clear();
}

void OnYesLeaveTeamAndDailyTaskPage(void* pParam)
{
    (void)pParam;
    // The team is left before the page opens.
    CloseTeamPagesAndLeaveTeam();
    if (CDailyTaskPage* p = DailyTasksPage()) {
        p->Open(false);
    }
}

void CDailyTaskPage::Refresh()
{
    // Cleared before the table is checked, so a missing table leaves an empty list and not stale
    // rows.
    m_mapTask.clear();
    const zConfigTable* pTask = GetTaskTable();
    if (!pTask) {
        vx::console::OutputEx(10, "GetTaskTable() == NULL\n");
        return;
    }
    CPlayer* pMain = Main();
    std::vector<_TASK_NEWS_> candidates;
    if (pMain) {
        for (const auto& held : pMain->GetDailyTasks()) {
            if (held.first <= 0 || !held.second || held.second->state == 4) {
                continue;
            }
            const int s = held.second->state;
            // Only states 1 and 2 get a row; tasks in other states are passed over.
            if (s != 1 && s != 2) {
                continue;
            }
            _TASK_NEWS_ row;
            DailyTaskRead(pTask, held.first, row);
            row.star = held.second->star;
            row.progress = held.second->process;
            row.state = s;
            if (row.name.empty() && row.nameid >= 1) {
                row.nameid = row.descid = 10167;
                row.name = row.desc = Text(10167);
            }
            if (row.name.size() > 255) {
                row.name.resize(255);
            }
            candidates.push_back(std::move(row));
        }
        auto builtIn = [&](int nID, int nState, const char* pszDesc) {
            // A built-in row appears only when the table gives it a positive TTYPE, so the table
            // can switch it off.
            if (pTask->cellToInt32(static_cast<uint32_t>(nID), "TTYPE") <= 0) {
                return;
            }
            _TASK_NEWS_ row;
            DailyTaskRead(pTask, nID, row);
            row.progress = 1;
            row.state = nState;
            // Only the month card passes a description, because its text carries the days left;
            // the others keep the table's.
            if (pszDesc) {
                row.desc = pszDesc;
            }
            candidates.push_back(std::move(row));
        };
        char szCard[256];
        const int nCardState = dailyrows::MonthCardState(pMain, szCard, sizeof(szCard));
        builtIn(dailyrows::kMonthCardRow, nCardState, szCard);
        // One stamina row serves both windows.
        const int nHour = dailyrows::ServerHour();
        // Hours outside both windows keep 9. Hour 16 stays at 9, while hour 19 reads the second
        // flag, so taking the midday stamina doesn't use up the evening one.
        int nStamina = 9;
        if (nHour >= 12 && nHour <= 15) {
            nStamina = dailyrows::StaminaState(pMain, nHour, 12, 15, "VIT_TAKE_FALGE_1");
        } else if (nHour >= 18 && nHour <= 21) {
            nStamina = dailyrows::StaminaState(pMain, nHour, 18, 21, "VIT_TAKE_FALGE_2");
        }
        builtIn(dailyrows::kMiddayRow, nStamina, nullptr);
        if (gm::IsActivityEnabled(10230)) {
            const uint32_t nTimed = static_cast<uint32_t>(dailyrows::kTimedRow);
            // For this row the NEXTTASKID and PRETASKID columns hold the first and last hour of
            // the window, not task ids.
            builtIn(dailyrows::kTimedRow,
                    dailyrows::StaminaState(pMain, nHour, pTask->cellToInt32(nTimed, "NEXTTASKID"),
                                            pTask->cellToInt32(nTimed, "PRETASKID"), "ACTIVITY_10230"),
                    nullptr);
        }
    }
    // Group 0 takes the claimable rows (state 2) and group 1 the rest, so claimable rows lead
    // whatever their order value.
    std::vector<_TASK_NEWS_> group[2];
    std::vector<int32_t> seen;
    for (_TASK_NEWS_& row : candidates) {
        // The first candidate with an id wins. Held tasks were added first, so one takes
        // precedence over a built-in row with the same id.
        if (std::find(seen.begin(), seen.end(), row.id) != seen.end()) {
            continue;
        }
        seen.push_back(row.id);
        group[row.state == 2 ? 0 : 1].push_back(std::move(row));
    }
    int nKey = 1;
    for (std::vector<_TASK_NEWS_>& g : group) {
        // A stable sort keeps rows with equal order values in the sequence they were gathered.
        std::stable_sort(g.begin(), g.end(), &DailyTaskPageCompareShowIndex);
        for (_TASK_NEWS_& row : g) {
            // The map walks its keys in ascending order, so the key fixes the place on screen:
            // with 2 claimable rows and 3 others, the claimable ones get 1 and 2, the others 3 to
            // 5.
            m_mapTask[nKey++] = std::move(row);
        }
    }
    dailyrows::ShowListBar(this, static_cast<int>(m_mapTask.size()));
    // Keys were just renumbered, so a press kept from before could point at a different row.
    m_press.Clear();
    const RECTF rcList = hud::Rect(this, 2000);
    const RECTF rcHead = hud::Rect(this, 2001);
    // The first row's place is stored relative to the list, and RowRect adds the list's current
    // position. With the head's top at 400, the list's at 40 and rows of 110, m_fFirstY is 250.
    m_fFirstX = rcHead.left - rcList.left;
    m_fFirstY = rcHead.top - rcList.top - m_fRowHeight;
    m_fOffset = 0.0f;
}

void CDailyTaskPage::CheckUpDownLinimt()
{
    // The pitch here must match the row spacing in RowRect, or the last row would stop short of
    // the view or scroll past it.
    m_fOffset = dailyrows::LimitOffset(this, m_fOffset, static_cast<int>(m_mapTask.size()), m_fRowHeight,
                                       m_fRowHeight + 10.0f);
}

int CDailyTaskPage::CaptionOf(const _TASK_NEWS_& row) const
{
    // Built-in rows have their own captions per state, and a state not listed gives 0, which
    // leaves the button blank. Ordinary tasks fall to the last line: 10171 to hand in, otherwise
    // 10162.
    const int s = row.state;
    if (row.id == dailyrows::kMonthCardRow) {
        return s == 2 ? 30675 : s == 4 ? 30679 : s == 7 ? 30678 : s == 8 ? 30676 : 0;
    }
    if (row.id == dailyrows::kMiddayRow) {
        return s == 2 ? 30675 : s == 4 ? 30679 : s == 9 ? 30680 : 0;
    }
    if (row.id == dailyrows::kTimedRow) {
        return s == 2 ? 10171 : s == 4 ? 30679 : s == 9 ? 30680 : 0;
    }
    return s == 2 ? 10171 : 10162;
}

RECTF CDailyTaskPage::RowRect(int nRow) const
{
    const RECTF rcList = hud::Rect(const_cast<CDailyTaskPage*>(this), 2000);
    RECTF rc;
    rc.left = rcList.left + m_fFirstX;
    rc.right = rc.left + m_fRowWidth;
    // Later rows lie lower: with rows of 110, row 2 sits 240 below row 0. A growing offset raises
    // them all, which brings later rows into view.
    rc.top = rcList.top + m_fFirstY + m_fOffset - static_cast<float>(nRow) * (m_fRowHeight + 10.0f);
    rc.bottom = rc.top + m_fRowHeight;
    return rc;
}

// ---- Touches and buttons ----

bool CDailyTaskPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    dailyrows::TouchDown(this, m_press, pTouch);
    return bResult;
}

bool CDailyTaskPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    // Runs before the drag, so a finger that has moved far enough to scroll loses its press and
    // doesn't click a button when it lifts.
    m_press.Moved(pTouch->getLocation().y);
    if (dailyrows::Drag(this, pTouch, m_mapTask.size(), m_fOffset)) {
        CheckUpDownLinimt();
    }
    return bResult;
}

bool CDailyTaskPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    dailyrows::TouchUp(this, m_press, pTouch);
    return bResult;
}

void CDailyTaskPage::HandleInput()
{
    if (IsVisible() && loginui::Clicked(GetControl(1004))) {
        PlayUiSoundEffect(2);
        Close();
    }
}

// ---- Drawing ----

void CDailyTaskPage::DrawRow(int nKey, _TASK_NEWS_& row, int nRow, float dx, float dy)
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Touch points are in screen places, so this rectangle ignores dx and dy. The drawn one is
    // shifted for rows under the clip, and testing against that would miss the finger.
    const RECTF rcScreenButton = ButtonOf(RowRect(nRow));
    const RECTF rcRow = hud::Moved(RowRect(nRow), dx, dy);
    const RECTF rcButton = ButtonOf(rcRow);
    vx::ui::Static::DrawImageBegin(16);
    vx::ui::Static::DrawImage(rcRow, m_wRow, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImageEnd();
    // Only the picture changes. The press test below still runs, and past the mining and
    // auto-fight refusal Click has no action for a built-in row in these states.
    const bool bDisabled = row.state == 4 || row.state == 9;
    vx::ui::Button::DrawImageBegin(0);
    vx::ui::Button::DrawImage(rcButton, m_wButton,
                              bDisabled            ? vx::ui::Button::BTN_DISABLED
                              : m_press.pressed == nKey ? vx::ui::Button::BTN_PUSHED
                                                   : vx::ui::Button::BTN_NORMAL,
                              false, 0xFFFFFFFF);
    vx::ui::Button::DrawImageEnd();
    if (row.state == 2) {
        // The time moves on only while a claimable row is being drawn, so the animation pauses
        // when the row is scrolled out of view.
        row.anim.dwCurTime += vx::time::GetTimeElapse();
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rcButton.left, rcButton.top, hud::Width(rcButton),
                                                         hud::Height(rcButton), row.anim, 0xFFFFFFFF);
    }
    // The press test comes after this, so without the font the button doesn't react either.
    if (!pFont) {
        return;
    }
    const float fSize = static_cast<float>(pFont->GetFontSize());
    const float x = rcRow.left + 15.0f;
    // Lines are placed downwards from the row's upper edge, which is its bottom value. With that
    // at 210 and a font of size 20, the name is at 176, the progress at 148 and the rewards at
    // 122.
    const float yName = rcRow.bottom - 10.0f - fSize * 1.2f;
    RECTF rcNameIcon;
    rcNameIcon.left = x;
    rcNameIcon.right = x + fSize * 1.2f;
    rcNameIcon.top = yName;
    rcNameIcon.bottom = yName + fSize * 1.2f;
    hud::Icon(16, 7, rcNameIcon);
    pFont->BeginRenderText();
    const int nCaption = CaptionOf(row);
    if (nCaption != 0) {
        pFont->RenderText(rcButton, Text(nCaption), 0xfff3ce9fu, 0xff000000u, 1.0f, 1.0f);
    }
    pFont->RenderText(rcNameIcon.right + 6.0f, yName, row.name.c_str(), row.type == 1 ? 0xffc89450u : 0xff006699u,
                      0xfff0e6d2u, 1.0f, 1.0f);
    const float yProgress = yName - fSize * 1.4f;
    // These two rows show their description alone; the others, the timed row included, put it into
    // text 10166 with progress and total.
    if (row.id == dailyrows::kMonthCardRow || row.id == dailyrows::kMiddayRow) {
        pFont->RenderText(x, yProgress, row.desc.c_str(), 0xffd8cab4u, 1.0f);
    } else {
        FormatCut(m_szText, sizeof(m_szText), Text(10166), row.desc.c_str(), row.progress, row.total);
        pFont->RenderText(x, yProgress, m_szText, 0xffd8cab4u, 1.0f);
    }
    // The text batch is closed here because RewardLine opens its own and writes its amounts over
    // m_szText.
    pFont->EndRenderText();
    // The label follows the amounts and the goods list, not the occupation goods.
    const bool bLabel = row.money != 0 || row.gold != 0 || row.exp != 0 || row.mljh != 0 || row.ryz != 0 ||
                        row.tl != 0 || !row.goods.empty();
    dailyrows::RewardLine(pFont, m_szText, sizeof(m_szText), x, yProgress - fSize * 1.3f, row, bLabel);
    // Press and click against the button's screen rectangle.
    if (m_press.PressOrTap(nKey, rcScreenButton)) {
        // The click is only noted. Acting on it here could close the page in the middle of the
        // walk over m_mapTask, and with the clip still open for a partly visible row.
        m_bClickPending = true;
        m_nClickKey = nKey;
    }
}

void CDailyTaskPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    hud::Icon(0, 189, hud::Rect(this, 1002));
    hud::Icon(12, 7, hud::Rect(this, 1003));
    dailyrows::DrawTrack(this, m_wScrollbar);
    dailyrows::DrawClipped(hud::Rect(this, 2000), m_mapTask, [this](int i) { return RowRect(i); },
                           [this](int nKey, _TASK_NEWS_& row, int i, float dx, float dy) {
                               DrawRow(nKey, row, i, dx, dy);
                           });
    if (m_bClickPending) {
        // The flag is reset before the click is handled, so one tap acts once. A key no longer in
        // the map is dropped without action.
        m_bClickPending = false;
        const auto it = m_mapTask.find(m_nClickKey);
        if (it != m_mapTask.end()) {
            const int nID = it->second.id;
            dailyrows::Click(this, nID, it->second.state,
                             nID == dailyrows::kMiddayRow || nID == dailyrows::kTimedRow);
        }
        // Without this the pressed key and lift point would stay set, and the same tap would fire
        // again on the next frame.
        m_press.Clear();
    }
}
