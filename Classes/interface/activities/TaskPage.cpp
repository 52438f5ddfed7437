/*
 * Builds and draws the role's task list and turns taps on its rows into actions. Refresh collects
 * rows from the player object, puts finished ones first and stores them in m_mapTask under keys
 * counting from 1. Render draws that map, and DrawRow only notes a tapped key, which Render passes
 * to ClickRow once the list is drawn. Row places derive from sizes measured in Create, offsets
 * measured in Refresh and the scroll offset m_fScroll. So Create must run before Refresh, and
 * Refresh again whenever the role's tasks change. m_szText is one scratch buffer shared by the
 * formatting steps, so each text has to be used before the next is formatted.
 */
#include "interface/activities/TaskPage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/activities/BountyMissionPage.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/DailyTaskPage.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/login/LoginBoxes.h"
#include "interface/social/MyTeamPage.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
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

CTaskPage* QuestLogPage() { return pages::Get(&CInterface::GetTaskPage); }

// The table's texts, target, rewards, order and goods of the task.
void QuestLogRead(const zConfigTable* pTask, int nID, CTaskPage::_TASK_NEWS_& row)
{
    // Fills only what the task table knows; star, progress and state keep their defaults until the
    // caller copies them from the role's held task.
    CDailyActivityPointPage::ReadTaskFields(pTask, nID, row);
    row.isGiftTask = pTask->cellToInt32(static_cast<uint32_t>(nID), "ISLIBAOTASK") != 0;
}

// Compares by order alone. Refresh uses it with a stable sort, so rows of equal order stay in the
// sequence main, gift-bag, circle, bounty.
bool QuestLogByOrder(const CTaskPage::_TASK_NEWS_& a, const CTaskPage::_TASK_NEWS_& b) { return a.order < b.order; }

}  // namespace

bool CTaskPage::Create(const char* pszFile)
{
    // The layout has to be loaded first, because the row size below is measured from its list
    // control 2000.
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    dailyrows::HideScrollbar(this, 1005);
    m_guideAnim.dwAnimID = 16;
    ReadAllTaskSimpleInfo();
    const RECTF rcList = hud::Rect(this, 2000);
    // Three rows, each with a gap of 10, fill the list: a list 480 high gives rows of 150 at a
    // pitch of 160.
    m_fRowHeight = hud::Height(rcList) / 3.0f - 10.0f;
    m_fRowWidth = hud::Width(rcList);
    return bLoaded;
}

void CTaskPage::Open(bool bCheckTeam)
{
    // A true result means the question is now up and the page stays shut; its yes handler comes
    // back with bCheckTeam false, so the question is not asked twice.
    if (dailyrows::AskLeaveTeam(bCheckTeam, &OnYesLeaveTeamAndTaskPage)) {
        return;
    }
    if (!GetVipListTable()) {
        return;
    }
    PlayUiSoundEffect(1);
    Refresh();
    // Opening drops an earlier guide, so GetTaskRenderRect has to be called after Open for its
    // task to be highlighted.
    m_nGuidedTaskId = 0;
    m_guideAnim.dwCurTime = 0;
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal", m_wRow);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButton);
    // Open may run while the page still holds its two background textures; creating new ones
    // without this release would lose the old handles.
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    m_hLeft = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg");
    m_hRight = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg");
    BeginPopup();
}

void CTaskPage::Close()
{
    dailyrows::HidePopup(this);
    if (CPromptGuide* pPrompt = gm::GetPromptGuide()) {
        pPrompt->DetectionTaskListNumber();
    }
    m_nGuidedTaskId = 0;
    m_press.Clear();
    m_bClickPending = false;
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    // Zeroed because the next Open deletes whatever these two hold, and a stale handle would then
    // be deleted a second time.
    m_hLeft = m_hRight = 0;
}

void OnYesLeaveTeamAndTaskPage(void* pParam)
{
    (void)pParam;
    // The team is left before the log opens, and Open(false) skips the team question.
    CloseTeamPagesAndLeaveTeam();
    if (CTaskPage* p = QuestLogPage()) {
        p->Open(false);
    }
}

void CTaskPage::Refresh()
{
    // Cleared before the table is checked, so a missing task table leaves an empty log and not the
    // previous rows.
    m_mapTask.clear();
    const zConfigTable* pTask = GetTaskTable();
    if (!pTask) {
        vx::console::OutputEx(10, "GetTaskTable() == NULL\n");
        return;
    }
    CPlayer* pMain = Main();
    // Main, gift-bag circle, other circle and bounty candidates.
    std::vector<_TASK_NEWS_> lists[4];
    std::vector<int32_t> seen;
    // Takes a row into one of the four lists. Rows without an id, in state -1 or of a type other
    // than 1 to 3 are dropped, and a repeated id keeps its first row, so the order of the collect
    // calls decides which source wins.
    auto collect = [&](_TASK_NEWS_&& row) {
        if (row.id <= 0 || row.state == -1 ||
            std::find(seen.begin(), seen.end(), row.id) != seen.end()) {
            return;
        }
        int nList = -1;
        if (row.type == 1) {
            nList = 0;
        } else if (row.type == 2) {
            nList = row.isGiftTask ? 1 : 2;
        } else if (row.type == 3) {
            nList = 3;
        }
        if (nList < 0) {
            return;
        }
        seen.push_back(row.id);
        row.doneAnim.dwAnimID = 16;
        row.doneAnim.dwCurTime = vx::time::GetCurTime();
        lists[nList].push_back(std::move(row));
    };
    if (pMain) {
        const taskItem& main = pMain->GetMainTask();
        int nID = 0, nState = 0, nProgress = 0;
        // A main task in state 1 or 2 is listed itself. One in state 4 gives way to its
        // NEXTTASKID, shown in state 3 with progress 0; a successor id of 0 adds no row.
        if (main.state == 1 || main.state == 2) {
            nID = main.id;
            nState = main.state;
            nProgress = main.process;
        } else if (main.state == 4) {
            nID = pTask->cellToInt32(static_cast<uint32_t>(main.id), "NEXTTASKID");
            nState = 3;
        }
        if (nID > 0) {
            _TASK_NEWS_ row;
            const int nLevel = pTask->cellToInt32(static_cast<uint32_t>(nID), "TLEVEL");
            // Below the task's level the row carries level notices in place of the table's texts
            // and rewards: at level 38 with TLEVEL 40, both texts are formatted with 40. The type
            // is still read, because collect drops a row without one.
            if (static_cast<int>(pMain->GetLevel()) < nLevel) {
                row.id = nID;
                row.type = pTask->cellToInt32(static_cast<uint32_t>(nID), "TTYPE");
                FormatCut(m_szText, sizeof(m_szText), Text(30585), nLevel);
                row.name = m_szText;
                FormatCut(m_szText, sizeof(m_szText), Text(30185), nLevel);
                row.desc = m_szText;
                row.total = 1;
            } else {
                QuestLogRead(pTask, nID, row);
            }
            row.star = main.star;
            row.progress = nProgress;
            row.state = nState;
            collect(std::move(row));
        }
        // Adds the held tasks of one map. State 4 is skipped, and states other than 1 and 2 become
        // -1, which collect drops unless the gift-bag branch sets the state anew.
        auto held = [&](const std::map<int, taskItem*>& tasks, bool bBounty) {
            for (const auto& entry : tasks) {
                const taskItem* pHeld = entry.second;
                if (!pHeld || pHeld->id <= 0 || pHeld->state == 4) {
                    continue;
                }
                _TASK_NEWS_ row;
                QuestLogRead(pTask, pHeld->id, row);
                row.state = pHeld->state == 1 || pHeld->state == 2 ? pHeld->state : -1;
                row.progress = pHeld->process;
                row.star = pHeld->star;
                if (bBounty) {
                    // A bounty's target count comes from the held task and replaces the table's
                    // total; its money, gold and exp are asked from the bounty page.
                    row.total = pHeld->target;
                    if (CBountyMissionPage* pBounty = Pages() ? Pages()->GetBountyMissionPage() : nullptr) {
                        pBounty->GetRewardTaskReward(static_cast<unsigned int>(pHeld->id), row.money,
                                                     row.gold, row.exp);
                    }
                } else if (row.isGiftTask) {
                    // A gift-bag task's state follows the role's gold and not the held state: with
                    // 500 needed, 499 gives state 1 and 500 gives state 2. It is worked out only
                    // here, so a change in gold shows after the next Refresh. Progress is set to
                    // the total, so the target line reads as complete.
                    const uint32_t dwNeed =
                        static_cast<uint32_t>(pTask->cellToInt32(static_cast<uint32_t>(pHeld->id), "COMPELETENEEDGOLD"));
                    row.state = pMain->GetGold() < dwNeed ? 1 : 2;
                    row.progress = row.total;
                }
                collect(std::move(row));
            }
        };
        // Circle tasks go before bounty ones, so an id held in both maps keeps its circle row.
        held(pMain->GetCircleTasks(), false);
        held(pMain->GetHuntTasks(), true);
    }
    for (std::vector<_TASK_NEWS_>& list : lists) {
        for (_TASK_NEWS_& row : list) {
            // A task without a name gets text 10167 as both name and description. This precedes
            // the title format below, which would otherwise wrap an empty name.
            if (row.name.empty() && row.id > 0) {
                row.nameid = row.descid = 10167;
                row.name = row.desc = Text(10167);
            }
            const int nFormat = row.type == 3 ? 11100
                                : row.type == 2 ? (row.isGiftTask ? 11003 : 10165)
                                                    : 10164;
            FormatCut(m_szText, sizeof(m_szText), Text(nFormat), row.name.c_str());
            row.name = m_szText;
        }
    }
    // Group 0 takes the rows in state 2 and group 1 the rest; order counts only inside a group. A
    // circle task in state 2 with order 50 gets key 1, ahead of a main task in state 1 with order
    // 1, which gets key 2.
    std::vector<_TASK_NEWS_> group[2];
    for (std::vector<_TASK_NEWS_>& list : lists) {
        for (_TASK_NEWS_& row : list) {
            group[row.state == 2 ? 0 : 1].push_back(std::move(row));
        }
    }
    CBountyMissionPage* pBounty = Pages() ? Pages()->GetBountyMissionPage() : nullptr;
    int nKey = 1;
    for (std::vector<_TASK_NEWS_>& g : group) {
        std::stable_sort(g.begin(), g.end(), &QuestLogByOrder);
        for (_TASK_NEWS_& row : g) {
            if (row.type == 3 && pBounty) {
                // Each bounty row's extra reward is placed from cleared flags.
                bool bHave[4] = {};
                pBounty->GetHuntTaskReward(row.id, row.star, row.exp, bHave[0], row.money, bHave[1],
                                           row.gold, bHave[2], row.mljh, bHave[3]);
            }
            // Keys run on without gaps over both groups, so a row's place in the list is its key
            // minus 1. The row is moved from here, so its fields must be read before this line.
            m_mapTask[nKey++] = std::move(row);
        }
    }
    dailyrows::ShowListBar(this, static_cast<int>(m_mapTask.size()));
    // The keys have just been dealt out anew, so a press or click kept from before could act on a
    // different task.
    m_press.Clear();
    m_bClickPending = false;
    const RECTF rcList = hud::Rect(this, 2000);
    const RECTF rcHead = hud::Rect(this, 2001);
    // Kept relative to the list control, so RowRect can add the list's current place on screen.
    // The head control 2001 gives the left edge, and its top less one row height gives the first
    // row's y.
    m_fRowLeft = rcHead.left - rcList.left;
    m_fFirstRowY = rcHead.top - rcList.top - m_fRowHeight;
    m_fScroll = 0.0f;
}

void CTaskPage::CheckUpDownLimit()
{
    // Brings m_fScroll back within the bounds for the current row count; code that moves the
    // offset calls this afterwards.
    m_fScroll = dailyrows::LimitOffset(this, m_fScroll, static_cast<int>(m_mapTask.size()), m_fRowHeight,
                                       m_fRowHeight + 10.0f);
}

int CTaskPage::CaptionOf(const _TASK_NEWS_& row)
{
    // State 2 is tested before the gift flag: a gift-bag task with enough gold gets caption 10171,
    // one short of gold 11002, and other unfinished rows 10162.
    return row.state == 2 ? 10171 : row.isGiftTask ? 11002 : 10162;
}

RECTF CTaskPage::RowRect(int nRow) const
{
    const RECTF rcList = hud::Rect(const_cast<CTaskPage*>(this), 2000);
    RECTF rc;
    rc.left = rcList.left + m_fRowLeft;
    rc.right = rc.left + m_fRowWidth;
    // Later rows lie at smaller y, and top holds a row's smaller y. With rows of 150, a first-row
    // offset of 330 and no scroll, rows 0, 1 and 2 start 330, 170 and 10 from the list's top
    // value.
    rc.top = rcList.top + m_fFirstRowY + m_fScroll - static_cast<float>(nRow) * (m_fRowHeight + 10.0f);
    rc.bottom = rc.top + m_fRowHeight;
    return rc;
}

RECTF CTaskPage::GetTaskRenderRect(unsigned int nTaskID)
{
    // Counts the row's place while searching; reaching the map's size means the task is not
    // listed, and then the guided task stays as it was.
    int k = 0;
    for (const auto& entry : m_mapTask) {
        if (static_cast<uint32_t>(entry.second.id) == nTaskID) {
            break;
        }
        ++k;
    }
    if (k == static_cast<int>(m_mapTask.size())) {
        return RECTF{0.0f, 0.0f, 0.0f, 0.0f};
    }
    m_nGuidedTaskId = nTaskID;
    const RECTF rcList = hud::Rect(this, 2000);
    // y is relative to the list. If the row sticks out at either end, the scroll takes up the
    // difference: in a list 480 high with rows of 150 and a first offset of 330, row 3 has y -150,
    // so the scroll grows by 150 and y becomes 0.
    float y = m_fFirstRowY + m_fScroll - static_cast<float>(k) * (m_fRowHeight + 10.0f);
    const float fLimit = hud::Height(rcList) - m_fRowHeight;
    if (y > fLimit) {
        m_fScroll -= y - fLimit;
        y = fLimit;
    } else if (y < 0.0f) {
        m_fScroll += -y;
        y = 0.0f;
    }
    RECTF rc;
    // The same place ButtonOf gives: 150 wide, ending 30 before the row's right edge, 49 high and
    // centred by the 24.5.
    rc.left = rcList.left + m_fRowLeft + m_fRowWidth - 180.0f;
    rc.right = rcList.left + m_fRowLeft + m_fRowWidth - 30.0f;
    rc.top = rcList.top + y + m_fRowHeight / 2.0f - 24.5f;
    rc.bottom = rc.top + 49.0f;
    CheckUpDownLimit();
    return rc;
}

// ---- Touches and buttons ----

bool CTaskPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    dailyrows::TouchDown(this, m_press, pTouch);
    return bResult;
}

bool CTaskPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    // The base dialog has had its turn by now; the list's own handling reads the touch's location
    // and needs a real touch.
    if (!pTouch) {
        return bResult;
    }
    m_press.Moved(pTouch->getLocation().y);
    if (dailyrows::Drag(this, pTouch, m_mapTask.size(), m_fScroll)) {
        CheckUpDownLimit();
    }
    return bResult;
}

bool CTaskPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    dailyrows::TouchUp(this, m_press, pTouch);
    return bResult;
}

void CTaskPage::HandleInput()
{
    if (IsVisible() && loginui::Clicked(GetControl(1004))) {
        PlayUiSoundEffect(2);
        Close();
        // Only the close button has the Lua activity page look again; the closes in ClickRow leave
        // that out.
        if (CLuaActivityPage* pBar = Pages() ? Pages()->GetLuaActivityPage() : nullptr) {
            pBar->DetectLuaActivityPage();
        }
    }
}

void CTaskPage::ClickRow(const _TASK_NEWS_& row)
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    // A role that is mining or in GuaJi is not sent to the task: the log closes with a notice, the
    // mining one if both hold.
    if (pMain->IsMiningInRole() || pMain->InGuaJi()) {
        gm::TNotify(pMain->IsMiningInRole() ? 180128 : 183000, "#00ccff", nullptr, nullptr);
        Close();
        return;
    }
    // A finished bounty is handed over to the bounty page and does not reach the tracker below.
    if (row.type == 3 && row.state == 2) {
        Close();
        if (CBountyMissionPage* pBounty = Pages() ? Pages()->GetBountyMissionPage() : nullptr) {
            pBounty->Open(true);
        }
        return;
    }
    // Finished circle and gift-bag tasks, both type 2, leave the log open while the tracker acts
    // on them; other rows close it first.
    if (!(row.type == 2 && row.state == 2)) {
        Close();
    }
    if (CMiniMapPage* pTracker = Pages() ? Pages()->GetMiniMapPage() : nullptr) {
        pTracker->SetQuestNameByQuestId(static_cast<unsigned int>(row.id), static_cast<unsigned int>(row.state));
        pTracker->TouchControlToTask(row.id, row.state);
    }
}

// ---- Drawing ----

const char* CTaskPage::TargetText(const _TASK_NEWS_& row)
{
    // The result may point into m_szText, so it has to be drawn before that buffer is formatted
    // again. A bounty's description is itself the format and is given total, progress and total.
    if (row.type == 3) {
        // The text may be a downloaded one: a format it refuses is shown as it stands.
        FormatCut(m_szText, sizeof(m_szText), row.desc.c_str(), row.total, row.progress, row.total);
        return m_szText;
    }
    if (row.type != 1 && row.type != 2) {
        return nullptr;
    }
    // This one task shows its bare description, without progress and total.
    if (row.id == 6021) {
        return row.desc.c_str();
    }
    FormatCut(m_szText, sizeof(m_szText), Text(10166), row.desc.c_str(), row.progress, row.total);
    return m_szText;
}

void CTaskPage::DrawRow(int nKey, _TASK_NEWS_& row, int nRow, float dx, float dy)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    // Touches arrive in screen places while drawing is shifted by dx and dy, so the press test
    // needs this unshifted button; testing rcButton would miss by the shift.
    const RECTF rcScreenButton = ButtonOf(RowRect(nRow));
    const RECTF rcRow = hud::Moved(RowRect(nRow), dx, dy);
    const RECTF rcButton = ButtonOf(rcRow);
    vx::ui::Static::DrawImageBegin(16);
    vx::ui::Static::DrawImage(rcRow, m_wRow, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImageEnd();
    const bool bTapped = m_press.PressOrTap(nKey, rcScreenButton);
    vx::ui::Button::DrawImageBegin(0);
    vx::ui::Button::DrawImage(rcButton, m_wButton,
                              row.state == -1             ? vx::ui::Button::BTN_DISABLED
                              : m_press.pressed == nKey   ? vx::ui::Button::BTN_PUSHED
                                                          : vx::ui::Button::BTN_NORMAL,
                              false, row.state == -1 ? 0x7FFF0000u : 0xFFFFFFFFu);
    vx::ui::Button::DrawImageEnd();
    if (pFont) {
        pFont->BeginRenderText();
        pFont->RenderText(rcButton, Text(CaptionOf(row)), 0xfff3ce9fu, 0xff000000u, 1.0f, 1.0f);
        pFont->EndRenderText();
    }
    // The guide animation takes the place of the finished one, so a guided row in state 2 does not
    // show both. Its time advances only while the row is drawn.
    if (m_nGuidedTaskId != 0 && static_cast<uint32_t>(row.id) == m_nGuidedTaskId) {
        m_guideAnim.dwCurTime += vx::time::GetTimeElapse();
        pUI->DrawSequenceAnim(rcButton.left, rcButton.top, hud::Width(rcButton), hud::Height(rcButton), m_guideAnim,
                              0xFFFFFFFF);
    } else if (row.state == 2 && row.doneAnim.dwAnimID != 0) {
        row.doneAnim.dwCurTime += vx::time::GetTimeElapse();
        pUI->DrawSequenceAnim(rcButton.left, rcButton.top, hud::Width(rcButton), hud::Height(rcButton), row.doneAnim,
                              0xFFFFFFFF);
    }
    // Only noted here: ClickRow may close the page or lead to a Refresh, which would change
    // m_mapTask while the list is still being walked. It stands before the font check, so a tap
    // counts even without a font.
    if (bTapped) {
        m_bClickPending = true;
        m_nClickKey = nKey;
    }
    if (!pFont) {
        return;
    }
    const float fSize = static_cast<float>(pFont->GetFontSize());
    const float y = rcRow.top;
    // Title strip with the title on it.
    RECTF rcStrip;
    rcStrip.left = rcRow.left + 30.0f;
    rcStrip.top = y + m_fRowHeight * 0.6f;
    rcStrip.bottom = rcStrip.top + 36.0f;
    // The factor 1.5 applies to an absolute x, so the shift is taken out first and added back
    // after. With dx -100, a strip left of 30 and a name 222 wide: 30 + 100 + 48 + 222 = 400,
    // times 1.5 is 600, less 100 is 500, the same screen edge as without a shift.
    rcStrip.right = 1.5f * (rcStrip.left - dx + 48.0f + pFont->GetWidthFromString(row.name.c_str())) + dx;
    hud::Icon(16, 7, rcStrip);
    const uint32_t dwTitle = row.isGiftTask ? 0xFF00FF00u : row.type == 1 ? 0xFFC89450u : 0xFF006699u;
    pFont->BeginRenderText();
    pFont->RenderText(rcStrip.left + 24.0f, (rcStrip.top + rcStrip.bottom - fSize) / 2.0f, row.name.c_str(), dwTitle,
                      0xff000000u, 1.0f, 1.0f);
    // Target line.
    const float xText = rcStrip.left + 12.0f;
    if (const char* pszTarget = TargetText(row)) {
        // Light on the dark row frame.
        pFont->RenderText(xText, y + m_fRowHeight * 0.4f, pszTarget, 0xffd8cab4u, 1.0f);
    }
    pFont->EndRenderText();
    // Reward line.
    const int amounts[6] = {row.money, row.gold, row.exp, row.mljh, row.ryz,
                            row.tl};
    // Without any amount or goods the reward line is left out, as for a main task still above the
    // role's level.
    const bool bAny = std::any_of(std::begin(amounts), std::end(amounts), [](int n) { return n != 0; }) ||
                      !row.goods.empty() || !row.occgoods.empty();
    if (!bAny) {
        return;
    }
    // Gets the buffer that may hold the target line, so it has to follow that line's drawing.
    dailyrows::RewardLine(pFont, m_szText, sizeof(m_szText), xText, y + m_fRowHeight * 0.2f, row, true);
}

void CTaskPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    hud::Halves(m_hLeft, m_hRight);
    hud::Icon(0, 29, hud::Rect(this, 10000));
    hud::Icon(0, 30, hud::Rect(this, 10002));
    hud::Icon(0, 31, hud::Rect(this, 10004));
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (CPlayer* pMain = Main()) {
        char szTexts[3][32];
        hud::CurrencyTexts(pMain, szTexts);
        static const unsigned int kIDs[3] = {10001, 10003, 10005};
        hud::ValueBoxes(this, pFont, kIDs, szTexts, 3);
    }
    // The title plate and emblem lie under the controls: the plate's caption reads on it.
    hud::Icon(0, 189, hud::Rect(this, 1002));
    hud::Icon(12, 8, hud::Rect(this, 1003));
    // Controls are drawn over the plate and emblem; the scroll track and rows come after, so the
    // list lies on top of the controls.
    vx::ui::Dialog::Render();
    dailyrows::DrawTrack(this, m_wScrollbar);
    dailyrows::DrawClipped(hud::Rect(this, 2000), m_mapTask, [this](int i) { return RowRect(i); },
                           [this](int nKey, _TASK_NEWS_& row, int i, float dx, float dy) {
                               DrawRow(nKey, row, i, dx, dy);
                           });
    if (m_bClickPending) {
        // Reset before ClickRow so that one tap is carried out once, whatever the click sets off.
        m_bClickPending = false;
        const auto it = m_mapTask.find(m_nClickKey);
        if (it != m_mapTask.end()) {
            // A copy, because a Refresh during ClickRow would clear m_mapTask and leave a
            // reference into it dangling.
            const _TASK_NEWS_ row = it->second;
            ClickRow(row);
        }
        // A tap on any row ends the guide, also when the tapped row is not the guided one.
        m_nGuidedTaskId = 0;
        m_press.Clear();
    }
}

void FreshTaskPage()
{
    CInterface* pInterface = gm::GetInterface();
    if (!pInterface) {
        return;
    }
    CTaskPage* pTasks = pInterface->GetTaskPage();
    // A hidden log needs nothing here, since Open rebuilds the rows. The points page reloads its
    // point rewards besides its rows.
    if (pTasks && pTasks->IsVisible()) {
        pTasks->Refresh();
    }
    CDailyTaskPage* pDaily = pInterface->GetDailyTaskPage();
    if (pDaily && pDaily->IsVisible()) {
        pDaily->Refresh();
    }
    CDailyActivityPointPage* pPoints = pInterface->GetDailyActivityPointPage();
    if (pPoints && pPoints->IsVisible()) {
        pPoints->Refresh();
        pPoints->ReloadPointRewards();
    }
}
