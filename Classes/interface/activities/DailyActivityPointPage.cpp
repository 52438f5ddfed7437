/*
 * Shows a scrolling list of daily tasks and a bar of point gift boxes, and sends a claim when a
 * reached box is tapped. Open measures a row, then Refresh turns the player's held tasks and some
 * built-in rows into m_mapTask, keyed by draw order, and ReloadPointRewards fills the boxes.
 * Touches record a press or move m_fOffset; DrawRows recognises the tap while drawing, and Render
 * acts on it once the list is done, because the click may rebuild the map. Boxes are handled in
 * HandleInput, and SetGiftHaveGet ends the wait for a claim.
 */
#include "interface/activities/DailyActivityPointPage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/activities/DailyRows.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/social/MyTeamPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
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

using dailyrows::kEveningRow;
using dailyrows::kMiddayRow;
using dailyrows::kMonthCardRow;
using dailyrows::kTimedRow;
// Bounds both the drawing and the taps of the boxes. Their controls start at 4000 and step by 100,
// so the fifth is 4400; the reward table may hold more rows than that.
constexpr int kDailyBoxes = 5;
// Black row texts carry a light outline: they stay readable on dark row frames.
constexpr uint32_t kDailyTextOutline = 0xffe8dcc0u;

CDailyActivityPointPage* DailyPointsPage() { return pages::Get(&CInterface::GetDailyActivityPointPage); }

// The task table's fixed data of a row.
void DailyReadRow(const zConfigTable* pTask, int nID, CDailyActivityPointPage::_TASK_NEWS_& row)
{
    CDailyActivityPointPage::ReadTaskFields(pTask, nID, row);
    row.points = pTask->cellToInt32(static_cast<uint32_t>(nID), "TAYHYD");
}

bool DailyListed(const zConfigTable* pTask, int nID)
{
    const uint32_t id = static_cast<uint32_t>(nID);
    // The same gate serves held tasks and built-in rows, so the task table can switch off either
    // kind.
    return pTask->cellToInt32(id, "ISDELETE") < 1 && pTask->cellToInt32(id, "TTYPE") > 0;
}

// Whether a candidate is shown under its show-order group.
bool DailyShown(const std::map<std::string, CDailyActivityPointPage::taglstaskshoworder>& groups, CPlayer* pMain,
                const CDailyActivityPointPage::_TASK_NEWS_& row, int nGroup)
{
    char szID[16];
    std::snprintf(szID, sizeof(szID), "%d", row.id);
    // The first group whose key holds the id decides. Its ids are walked in listed order, and the
    // first held task in a state that matters for nGroup gives the answer. Take ids 11, 12, 13
    // with 11 in state 4 and 12 in state 1: candidate 12 (nGroup 1) passes over 11 and is shown at
    // 12, while candidate 11 (nGroup 2) meets its own state 4 and is hidden, as only the last id,
    // 13, may stand for a finished group.
    for (const auto& g : groups) {
        if (g.first.find(szID) == std::string::npos) {
            continue;
        }
        const auto& held = pMain->GetDailyTasks();
        for (const int32_t id : g.second.ids) {
            const auto it = held.find(id);
            if (it == held.end() || !it->second) {
                continue;
            }
            const int s = it->second->state;
            if (nGroup == 0) {
                if (s == 1 || s == 2) return row.id == id;
                if (s == 4) return row.id != id;
            } else if (nGroup == 1) {
                if (s == 1 || s == 2) return row.id == id;
            } else {
                if (s == 1 || s == 2) return false;
                if (s == 4) return row.id == g.second.ids.back();
            }
        }
        // No held task of the group decided, so the candidate stays; a candidate in no group stays
        // as well.
        return true;
    }
    return true;
}

}  // namespace

CDailyActivityPointPage::~CDailyActivityPointPage()
{
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
}

bool CDailyActivityPointPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    dailyrows::HideScrollbar(this, 1005);
    m_guideAnim.dwAnimID = 16;
    // Lets DrawRows collect up to 64 row numbers without allocating during a frame.
    m_vWholeRows.reserve(64);
    return bLoaded;
}

// ---- Opening and closing ----

void CDailyActivityPointPage::Open(bool bCheckTeam)
{
    // Once the question is asked nothing below runs. The yes answer leaves the team first and then
    // calls Open again with the check off, so the question is not repeated.
    if (dailyrows::AskLeaveTeam(bCheckTeam, &OnYesLeaveTeamAndDailyActivityPointPage)) {
        return;
    }
    PlayUiSoundEffect(1);
    m_fMaxPoint = 0.0f;
    // The row must be measured before Refresh, which places the first row with m_fRowHeight.
    const RECTF rcRow = hud::Rect(this, 6000);
    m_fRowHeight = hud::Height(rcRow);
    m_fRowWidth = hud::Width(rcRow);
    Refresh();
    ReloadPointRewards();
    m_nGuideTaskID = 0;
    m_guideAnim.dwCurTime = 0;
    m_guideAnim.dwTimes = 0;
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal", m_wRow);
    vx::ui::Static::QueryStyleImageRectIndex(13, "StaticNormal", m_wPanel);
    vx::ui::Static::QueryStyleImageRectIndex(8, "StaticNormal", m_wBarFrame);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButton);
    // Open can run again without a Close in between, so textures still held are released before
    // the handles are overwritten.
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    m_hLeft = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg");
    m_hRight = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg");
    BeginPopup();
}

void CDailyActivityPointPage::Close()
{
    dailyrows::HidePopup(this);
    m_nGuideTaskID = 0;
    m_press.Clear();
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    // The destructor and the next Open delete both handles again; zeroing them keeps released
    // handles from being passed a second time.
    m_hLeft = m_hRight = 0;
}

void OnYesLeaveTeamAndDailyActivityPointPage(void* pParam)
{
    (void)pParam;
    CloseTeamPagesAndLeaveTeam();
    if (CDailyActivityPointPage* p = DailyPointsPage()) {
        p->Open(false);
    }
}

// ---- Rows ----

void CDailyActivityPointPage::ReadTaskFields(const zConfigTable* pTask, int nID, TaskFields& row)
{
    // Texts are looked up once here and kept in the row, so drawing does not go back to the tables
    // for them. The goods lists are parsed here too, the second one for the main player's occ at
    // this moment.
    const uint32_t id = static_cast<uint32_t>(nID);
    row.id = nID;
    row.type = pTask->cellToInt32(id, "TTYPE");
    row.nameid = pTask->cellToInt32(id, "TNAME");
    row.name = Text(row.nameid);
    row.descid = pTask->cellToInt32(id, "TDESTDESC");
    row.desc = Text(row.descid);
    row.total = pTask->cellToInt32(id, "TASKALLTIME");
    row.money = pTask->cellToInt32(id, "TAYMONEY");
    row.exp = pTask->cellToInt32(id, "TPAYEXP");
    row.gold = pTask->cellToInt32(id, "TAYGOLD");
    row.mljh = pTask->cellToInt32(id, "TAYMLJH");
    row.ryz = pTask->cellToInt32(id, "TAYRYZ");
    row.tl = pTask->cellToInt32(id, "TAYTL");
    row.order = pTask->cellToInt32(id, "ADDORDER");
    GeTaskRewardStringGoodsList(pTask->cell(id, "REWARDGOODS"), row.goods);
    GeTaskRewardStringGoodsListByOcc(pTask->cell(id, "REWARDGOODS_OCC"), row.occgoods);
}

void CDailyActivityPointPage::GeTaskRewardStringGoodsList(const std::string& strText,
                                                          std::vector<tagrewardgoodsimpinfo>& out)
{
    out.clear();
    const zConfigTable* pGoods = GetGoodsTable();
    // Nine characters is the shortest entry that can pass: five fields of one character and four
    // colons. The output is already cleared, so a short text or a missing goods table gives an
    // empty list.
    if (strText.size() < 9 || !pGoods) {
        return;
    }
    // Entries are split at '@' and fields at ':'. For example "sword:3:1:16:42" looks up the name
    // of "sword" and gives count 3, image set 16 and icon 42. An entry with fewer than five
    // fields, or with a third field below 1, is dropped without affecting the others.
    for (const std::string& entry : dailyrows::Split(strText, '@')) {
        const std::vector<std::string> f = dailyrows::Split(entry, ':');
        if (f.size() < 5 || std::atoi(f[2].c_str()) < 1) {
            continue;
        }
        tagrewardgoodsimpinfo g;
        g.name = Text(pGoods->cellToInt32(f[0].c_str(), "nameid"));
        g.count = std::atoi(f[1].c_str());
        g.imagesetid = std::atoi(f[3].c_str());
        g.iconid = std::atoi(f[4].c_str());
        out.push_back(g);
    }
}

void CDailyActivityPointPage::GeTaskRewardStringGoodsListByOcc(const std::string& strText,
                                                               std::vector<tagrewardgoodsimpinfo>& out)
{
    out.clear();
    const zConfigTable* pGoods = GetGoodsTable();
    CPlayer* pMain = Main();
    // One more field in front makes the shortest entry eleven characters: six fields and five
    // colons.
    if (strText.size() < 11 || !pGoods || !pMain) {
        return;
    }
    const int nOcc = static_cast<int>(pMain->GetPlayerProperty().occ);
    // The layout is the one of GeTaskRewardStringGoodsList shifted by one field, the first being
    // the occ. "2:sword:3:1:16:42" therefore gives three of "sword" to a player whose occ is 2 and
    // nothing to others.
    for (const std::string& entry : dailyrows::Split(strText, '@')) {
        const std::vector<std::string> f = dailyrows::Split(entry, ':');
        if (f.size() < 6 || std::atoi(f[3].c_str()) < 1 || std::atoi(f[0].c_str()) != nOcc) {
            continue;
        }
        tagrewardgoodsimpinfo g;
        g.name = Text(pGoods->cellToInt32(f[1].c_str(), "nameid"));
        g.count = std::atoi(f[2].c_str());
        g.imagesetid = std::atoi(f[4].c_str());
        g.iconid = std::atoi(f[5].c_str());
        out.push_back(g);
    }
}

// Compares with a strict less-than, as sorting requires. Rows of equal order count as equivalent,
// and the stable sort in Refresh then keeps them in the order they were collected.
bool CDailyActivityPointPage::DailyActivityPointPageCompareShowIndex(const _TASK_NEWS_& a, const _TASK_NEWS_& b)
{
    return a.order < b.order;
}

// Rebuilds the whole list: collects held tasks, adds the built-in rows, drops repeated ids, sorts
// three groups and filters them through DailyShown. References and iterators into m_mapTask do not
// survive it, and the same key may name another row afterwards. Without a task table the list is
// left empty.
void CDailyActivityPointPage::Refresh()
{
    m_mapTask.clear();
    const zConfigTable* pTask = GetTaskTable();
    if (!pTask) {
        vx::console::OutputEx(10, "GetTaskTable() == NULL\n");
        return;
    }
    CPlayer* pMain = Main();
    std::vector<_TASK_NEWS_> candidates;
    std::map<std::string, taglstaskshoworder> groups;
    if (pMain) {
        for (const auto& held : pMain->GetDailyTasks()) {
            if (held.first <= 0 || !held.second || !DailyListed(pTask, held.first)) {
                continue;
            }
            const taskItem& t = *held.second;
            _TASK_NEWS_ row;
            DailyReadRow(pTask, held.first, row);
            row.star = t.star;
            row.progress = t.process;
            // States other than 1, 2 and 4 become -1, and such a row is not added further down.
            // Its show-order text is still read first, so even a dropped task can define a group.
            row.state = t.state == 1 || t.state == 2 || t.state == 4 ? t.state : -1;
            const std::string order = pTask->cell(static_cast<uint32_t>(held.first), "COMPAREAANDSHOWORDER");
            // The text has the form key@id:id. For example "11:12@11:12" makes a group with key
            // "11:12" and the ids 11 and 12. Without an '@' the task defines no group.
            const size_t at = order.find('@');
            if (!order.empty() && at != std::string::npos) {
                taglstaskshoworder& g = groups[order.substr(0, at)];
                // Several tasks of one group may carry the same key; clearing first keeps the ids
                // from piling up, and the last task read sets the list.
                g.ids.clear();
                for (const std::string& id : dailyrows::Split(order.substr(at + 1), ':')) {
                    g.ids.push_back(std::atoi(id.c_str()));
                }
            }
            // A name id whose text is empty gets a substitute text for both name and description,
            // so the row stays listed. A name id below 1 is left as it is.
            if (row.name.empty() && row.nameid >= 1) {
                row.nameid = row.descid = 10167;
                row.name = row.desc = Text(10167);
            }
            if (row.state != -1) {
                if (row.name.size() > 255) {
                    row.name.resize(255);
                }
                candidates.push_back(std::move(row));
            }
        }
    }
    // Built-in rows.
    auto builtIn = [&](int nID, int nState, const char* pszDesc) {
        // Built-in rows are made from the task table and a computed state instead of a held task,
        // with progress fixed at 1. A given description replaces the table's; it is copied into
        // the row, so the caller's buffer need not outlive the call.
        if (!DailyListed(pTask, nID)) {
            return;
        }
        _TASK_NEWS_ row;
        DailyReadRow(pTask, nID, row);
        row.progress = 1;
        row.state = nState;
        if (pszDesc) {
            row.desc = pszDesc;
        }
        candidates.push_back(std::move(row));
    };
    if (pMain) {
        char szCard[256];
        const int nCardState = dailyrows::MonthCardState(pMain, szCard, sizeof(szCard));
        builtIn(kMonthCardRow, nCardState, szCard);
        // The time windows are judged by the server's hour. Midday passes 12 and 15 and evening 18
        // and 21, while the timed row takes its two bounds from the NEXTTASKID and PRETASKID
        // columns, which for this row act as hours and not as task ids.
        const int nHour = dailyrows::ServerHour();
        builtIn(kMiddayRow, dailyrows::StaminaState(pMain, nHour, 12, 15, "VIT_TAKE_FALGE_1"), nullptr);
        builtIn(kEveningRow, dailyrows::StaminaState(pMain, nHour, 18, 21, "VIT_TAKE_FALGE_2"), nullptr);
        if (gm::IsActivityEnabled(10230)) {
            const int nFirst = pTask->cellToInt32(static_cast<uint32_t>(kTimedRow), "NEXTTASKID");
            const int nLast = pTask->cellToInt32(static_cast<uint32_t>(kTimedRow), "PRETASKID");
            builtIn(kTimedRow, dailyrows::StaminaState(pMain, nHour, nFirst, nLast, "ACTIVITY_10230"), nullptr);
        }
    }
    // Repeated ids: the first wins; then three groups, each stably sorted by order key.
    std::vector<_TASK_NEWS_> group[3];
    std::vector<int32_t> seen;
    // Held tasks were collected before the built-in rows, so when both use an id the held task is
    // the one kept.
    for (_TASK_NEWS_& row : candidates) {
        if (std::find(seen.begin(), seen.end(), row.id) != seen.end()) {
            continue;
        }
        seen.push_back(row.id);
        // State 2 goes to the front group and state 4 to the last. All others land in the middle,
        // including the states 7, 8 and 9 that CaptionOf knows for built-in rows. The group number
        // is also what DailyShown receives as nGroup.
        group[row.state == 2 ? 0 : row.state == 4 ? 2 : 1].push_back(std::move(row));
    }
    // Keys are given only to rows that pass the filter, so they run from 1 without gaps and the
    // map's order is the draw order. A key is a place in the list, not a task id.
    int nKey = 1;
    for (int k = 0; k < 3; ++k) {
        std::stable_sort(group[k].begin(), group[k].end(), &DailyActivityPointPageCompareShowIndex);
        for (_TASK_NEWS_& row : group[k]) {
            if (!pMain || DailyShown(groups, pMain, row, k)) {
                m_mapTask[nKey++] = std::move(row);
            }
        }
    }
    dailyrows::ShowListBar(this, static_cast<int>(m_mapTask.size()));
    // A press remembered under an old key could now point at a different row.
    m_press.Clear();
    const RECTF rcList = hud::Rect(this, 2000);
    const RECTF rcHead = hud::Rect(this, 2001);
    // Places are kept relative to the list's corner. Y grows up the screen, so a rect's top is its
    // smaller, lower edge and the first row lies one row height under the heading: heading top
    // 500, list top 100 and row height 80 give 500 - 100 - 80 = 320.
    m_fFirstX = rcHead.left - rcList.left;
    m_fFirstY = rcHead.top - rcList.top - m_fRowHeight;
    m_fOffset = 0.0f;
}

int CDailyActivityPointPage::GetIsHavaTaskCanShellout()
{
    // An open page answers 0 even with a row to hand in (its player sees the row).
    if (IsVisible()) {
        return 0;
    }
    // The rows of a closed page may be out of date, so they are rebuilt before looking. This also
    // resets the scroll offset and the press, which on an open page would make the list jump.
    // Built-in rows in state 2 count as well.
    Refresh();
    for (const auto& row : m_mapTask) {
        if (row.second.state == 2) {
            return 1;
        }
    }
    return 0;
}

// ---- Scrolling and guides ----

void CDailyActivityPointPage::CheckUpDownLinimt()
{
    // The row height plus a gap of 5 is the step from row to row. GuideRect and RowPlace use the
    // same step and must change together with this call.
    m_fOffset = dailyrows::LimitOffset(this, m_fOffset, static_cast<int>(m_mapTask.size()), m_fRowHeight,
                                       m_fRowHeight + 5.0f);
}

// Finds the first row in state 2, or the one with the given id, scrolls it into view and answers
// the place of its button on the screen. It is more than a query: it changes m_fOffset and sets
// m_nGuideTaskID, which makes DrawRows play the guide animation on that row.
RECTF CDailyActivityPointPage::GuideRect(bool bCanFinish, unsigned int nTaskID)
{
    if (m_mapTask.empty()) {
        Refresh();
    }
    // p is the row's lower edge relative to the list; each row passed over lowers it by one step.
    float p = m_fFirstY + m_fOffset;
    for (const auto& entry : m_mapTask) {
        const _TASK_NEWS_& row = entry.second;
        const bool bWanted = bCanFinish ? row.state == 2 : static_cast<unsigned int>(row.id) == nTaskID;
        if (!bWanted) {
            p -= m_fRowHeight + 5.0f;
            continue;
        }
        m_nGuideTaskID = row.id;
        const RECTF rcList = hud::Rect(this, 2000);
        const float H = hud::Height(rcList);
        const float h = m_fRowHeight;
        // Shifts the list just far enough for the whole row to fit. With a list height of 400 and
        // a row height of 80, a row at 360 is 40 over the limit of 320, so the offset drops by 40;
        // a row at -50 raises it by 50. A row already inside moves nothing.
        if (p > H - h) {
            const float e = p - (H - h);
            m_fOffset -= e;
            p -= e;
        } else if (p < 0.0f) {
            const float e = -p;
            m_fOffset += e;
            p += e;
        }
        RECTF rc;
        // The answer is a rect of fixed size, 150 by 49, near the row's right end and centred on
        // its height, 24.5 being half of 49. With list top 100, p 0 and row height 80 it runs from
        // 115.5 to 164.5.
        rc.right = rcList.left + m_fFirstX + m_fRowWidth - (bCanFinish ? 20.0f : 30.0f);
        rc.left = rc.right - 150.0f;
        rc.top = rcList.top + p + h / 2.0f - 24.5f;
        rc.bottom = rc.top + 49.0f;
        CheckUpDownLinimt();
        return rc;
    }
    // All zeros tell the caller that no row matched; the remembered guide task is then left
    // unchanged.
    return RECTF{0.0f, 0.0f, 0.0f, 0.0f};
}

RECTF CDailyActivityPointPage::GetTaskRenderRect(unsigned int nTaskID)
{
    return GuideRect(false, nTaskID);
}

RECTF CDailyActivityPointPage::GetCurCanFinishTaskRectf()
{
    return GuideRect(true, 0);
}

// ---- Touches ----

bool CDailyActivityPointPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    dailyrows::TouchDown(this, m_press, pTouch);
    return bResult;
}

bool CDailyActivityPointPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    // Vertical movement turns the touch into a scroll, so the press is forgotten and lifting the
    // finger does not count as a tap on the row. Purely sideways movement keeps it.
    if (pTouch->getLocation().y != m_press.down.y) {
        m_press.down = POINTF{0.0f, 0.0f};
        m_press.pressed = -1;
    }
    if (dailyrows::Drag(this, pTouch, m_mapTask.size(), m_fOffset)) {
        CheckUpDownLinimt();
    }
    return bResult;
}

bool CDailyActivityPointPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    dailyrows::TouchUp(this, m_press, pTouch);
    return bResult;
}

// ---- Buttons ----

void CDailyActivityPointPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(1004))) {
        PlayUiSoundEffect(2);
        Close();
        if (CLuaActivityPage* pBar = Pages() ? Pages()->GetLuaActivityPage() : nullptr) {
            pBar->DetectLuaActivityPage();
        }
        // The page is closed by now, so the box buttons must not be looked at in the same pass.
        return;
    }
    CPlayer* pMain = Main();
    int k = 0;
    for (auto& entry : m_mapPointRewards) {
        if (k >= kDailyBoxes) {
            break;
        }
        // The count advances before the click test, so boxes that were not clicked still use up a
        // control. Reward three therefore belongs to control 4200, as in RenderPointGift.
        const unsigned int nButton = 4000 + 100 * static_cast<unsigned int>(k++);
        if (!loginui::Clicked(GetControl(nButton))) {
            continue;
        }
        tagActivityPointReward& box = entry.second;
        if (box.unlocked && !box.claimed) {
            // One claim in flight: the box answers no further tap until the reply.
            if (box.pending) {
                return;
            }
            // Set before sending; SetGiftHaveGet clears it whether or not the gift was got, so a
            // claim that failed can be tapped again.
            box.pending = true;
            // 18 bytes with the sub command at 6 and the box id at 14; everything not written
            // stays zero.
            uint8_t buf[18] = {};
            buf[0] = 1;
            buf[1] = 247;
            const uint32_t sub = 286;
            const uint32_t id = static_cast<uint32_t>(box.id);
            std::memcpy(buf + 6, &sub, 4);
            std::memcpy(buf + 14, &id, 4);
            gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), static_cast<int>(sizeof(buf)));
            return;
        }
        // A box that is not reached yet, or already claimed, shows its goods instead. The
        // description is chosen by level from entries of the form low:high:text, both ends
        // included: with "1:30:501@31:60:502" a level 35 player gets 502. Without a match the id
        // stays 0 and the goods page opens without a text.
        int nTextID = 0;
        const zConfigTable* pRewards = GetActivityPointRewardsTable();
        if (pRewards && pMain) {
            const int nLevel = pMain->GetRoleLevel();
            for (const std::string& g : dailyrows::Split(pRewards->cell(static_cast<uint32_t>(box.id), "rewarddesc"), '@')) {
                const std::vector<std::string> f = dailyrows::Split(g, ':');
                if (f.size() >= 3 && std::atoi(f[0].c_str()) <= nLevel && std::atoi(f[1].c_str()) >= nLevel) {
                    nTextID = std::atoi(f[2].c_str());
                    break;
                }
            }
        }
        if (nTextID != 0) {
            OpenGoodsLockPage(this, box.goods.c_str(), -1, 2, nTextID, 0, 0);
        } else {
            OpenGoodsLockPage(this, box.goods.c_str(), -1, 1, 0, 0, 0);
        }
    }
}

// ---- Gift boxes ----

void CDailyActivityPointPage::ReloadPointRewards()
{
    const zConfigTable* pRewards = GetActivityPointRewardsTable();
    CPlayer* pMain = Main();
    if (!pRewards || !pMain) {
        return;
    }
    // Row 1 holds the maximum for the whole bar. It is kept at 1 or more because RenderPointGift
    // divides by it.
    m_fMaxPoint = std::max(1.0f, pRewards->cellToFloat(1u, "maxpoint"));
    m_mapPointRewards.clear();
    const int nPoints = pMain->GetCurActivityPoint();
    const zConfigTable* pGoods = GetGoodsTable();
    // Rows must be numbered from 1 without gaps, since the first threshold of 0 or less ends the
    // loop and hides whatever follows.
    for (uint32_t i = 1;; ++i) {
        const int nThreshold = pRewards->cellToInt32(i, "activepointlimit");
        if (nThreshold <= 0) {
            break;
        }
        tagActivityPointReward box;
        box.id = static_cast<int32_t>(i);
        box.threshold = nThreshold;
        box.imagesetid = pRewards->cellToInt32(i, "imagesetid");
        box.iconclose = pRewards->cellToInt32(i, "iconid_close");
        box.iconopen = pRewards->cellToInt32(i, "iconid_open");
        box.name = Text(pRewards->cellToInt32(i, "giftname"));
        box.goods = pRewards->cell(i, "giftgoodoriname");
        // When the goods table is there, its image set and icon replace the reward table's image
        // set and closed icon.
        if (pGoods) {
            box.imagesetid = pGoods->cellToInt32(box.goods.c_str(), "imagesetid");
            box.iconclose = pGoods->cellToInt32(box.goods.c_str(), "iconid");
        }
        // Reached and claimed come from different sources: the first from the current points, the
        // second from a player variable named after the row, such as FM_ACITVE_REWARD_3 for the
        // third.
        box.unlocked = nPoints >= nThreshold;
        char szVar[48];
        std::snprintf(szVar, sizeof(szVar), "FM_ACITVE_REWARD_%d", static_cast<int>(i));
        box.claimed = pMain->GetVarInt(szVar) >= 1;
        m_mapPointRewards[box.id] = box;
    }
}

// Records the outcome of a claim for the box with this id, which is its row number in the reward
// table. A got gift also counts as reached, even if the points known here are still below the
// threshold. An id without a box is ignored.
void CDailyActivityPointPage::SetGiftHaveGet(int nIndex, bool bGot)
{
    const auto it = m_mapPointRewards.find(nIndex);
    if (it == m_mapPointRewards.end()) {
        return;
    }
    it->second.claimed = bGot;
    if (bGot) {
        it->second.unlocked = true;
    }
    it->second.pending = false;
}

bool CDailyActivityPointPage::IsGiftHaveGet(int nIndex) const
{
    const auto it = m_mapPointRewards.find(nIndex);
    return it != m_mapPointRewards.end() && it->second.claimed;
}

void CDailyActivityPointPage::RenderPointGift()
{
    CPlayer* pMain = Main();
    if (m_mapPointRewards.empty() || !pMain || !m_pFont) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    int k = 0;
    for (auto& entry : m_mapPointRewards) {
        if (k >= kDailyBoxes) {
            break;
        }
        tagActivityPointReward& box = entry.second;
        const unsigned int nBase = 4000 + 100 * static_cast<unsigned int>(k++);
        // Three texts, for a box not reached, claimed and ready to claim; each is formatted with
        // the threshold.
        const int nText = !box.unlocked ? 30901 : box.claimed ? 30906 : 30905;
        FormatCut(m_szText, sizeof(m_szText), Text(nText), box.threshold);
        const RECTF rcLabel = hud::Rect(this, nBase + 2);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rcLabel.left, rcLabel.top, m_szText, 0xfff3ce9fu, 0xff000000u, 1.0f, 0.8f);
        m_pFont->EndRenderText();
        const RECTF rcBox = hud::Rect(this, nBase);
        hud::Icon(static_cast<unsigned int>(box.imagesetid),
                  static_cast<unsigned int>(box.claimed ? box.iconopen : box.iconclose), rcBox);
        if (box.unlocked && !box.claimed) {
            // The clock runs only while the box is ready to claim, and each box keeps its own.
            box.anim.dwCurTime += vx::time::GetTimeElapse();
            pUI->DrawSequenceAnim(rcBox.left, rcBox.top, hud::Width(rcBox), hud::Height(rcBox), box.anim,
                                  0xFFFFFFFF);
        }
    }
    const RECTF rcBar = hud::Rect(this, 3201);
    float fTickW = 0.0f, fTickH = 0.0f;
    hud::IconSize(8, 26, &fTickW, &fTickH);
    for (int j = 1; j <= 5; ++j) {
        // Ticks stand at every 20 points, whatever the thresholds of the boxes. With a maximum of
        // 100 and a bar 300 high, the second is centred 300 x 40 / 100 = 120 from the bar's start.
        // The fifth is drawn 10 nearer to it.
        float y = rcBar.top + (rcBar.bottom - rcBar.top) * 20.0f * static_cast<float>(j) / m_fMaxPoint - fTickH / 2.0f;
        if (j == 5) {
            y -= 10.0f;
        }
        RECTF rcTick;
        rcTick.left = rcBar.left;
        rcTick.right = rcBar.left + fTickW;
        rcTick.top = y;
        rcTick.bottom = y + fTickH;
        hud::Icon(8, 26, rcTick);
    }
    vx::ui::Static::DrawImageBegin(8);
    vx::ui::Static::DrawImage(hud::Rect(this, 3200), m_wBarFrame, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImageEnd();
    const int nPoints = pMain->GetCurActivityPoint();
    if (m_fMaxPoint < 0.1f) {
        m_fMaxPoint = 1.0f;
    }
    // Points beyond the maximum fill the bar and no more: 120 of 100 gives 1, not 1.2. With no
    // points the fill is not drawn at all.
    const float fFraction = std::min(1.0f, static_cast<float>(nPoints) / m_fMaxPoint);
    RECTF rcFill = rcBar;
    rcFill.bottom = rcBar.top + fFraction * (rcBar.bottom - rcBar.top);
    if (fFraction > 0.0f) {
        hud::Icon(8, 16, rcFill);
    }
    const RECTF rcPanel = hud::Rect(this, 3001);
    const RECTF rcFrame = hud::Rect(this, 3200);
    const float fSize = static_cast<float>(m_pFont->GetFontSize());
    RECTF rcNote;
    rcNote.left = rcPanel.left + 5.0f;
    rcNote.right = rcNote.left + hud::Width(rcPanel);
    rcNote.top = rcFrame.bottom;
    rcNote.bottom = rcNote.top + 1.5f * fSize;
    hud::Icon(0, 135, rcNote);
    FormatCut(m_szText, sizeof(m_szText), Text(30900), static_cast<double>(nPoints));
    // The width is scaled by the same 1.2 as the drawing below, otherwise the line would be off
    // centre. A plain width of 100 in a panel from 0 to 200 becomes 120 and starts at 40.
    const float w = m_pFont->GetWidthFromString(m_szText) * 1.2f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText((rcPanel.left + rcPanel.right - w) / 2.0f, rcFrame.bottom + 5.0f, m_szText, 0xffffffffu,
                        0xff000000u, 1.0f, 1.2f);
    m_pFont->EndRenderText();
}

// ---- Drawing ----

RECTF CDailyActivityPointPage::RowPlace(unsigned int nTemplate, int nRow) const
{
    // The answer is relative to the list's corner, as drawing under the clip needs; for screen
    // places the callers add the corner back. With a template top of 420, list top 100, offset 0
    // and row height 80, row 2 lies at 420 - 100 - 2 x 85 = 150. The const_cast is there because
    // hud::Rect is given a non-const dialog.
    vx::ui::Dialog* pSelf = const_cast<CDailyActivityPointPage*>(this);
    const RECTF rcList = hud::Rect(pSelf, 2000);
    return hud::Moved(hud::Rect(pSelf, nTemplate), -rcList.left,
                      m_fOffset - rcList.top - static_cast<float>(nRow) * (m_fRowHeight + 5.0f));
}

int CDailyActivityPointPage::CaptionOf(const _TASK_NEWS_& row) const
{
    // An answer of 0 means no caption, which DrawRowTexts checks. Built-in rows answer 0 for
    // states they do not know, while an ordinary task falls back to 10162.
    const int s = row.state;
    if (row.id == kMonthCardRow) {
        return s == 2 ? 30675 : s == 4 ? 30679 : s == 7 ? 30678 : s == 8 ? 30676 : 0;
    }
    if (row.id == kMiddayRow || row.id == kEveningRow) {
        return s == 2 ? 30675 : s == 4 ? 30679 : s == 9 ? 40664 : 0;
    }
    if (row.id == kTimedRow) {
        return s == 2 ? 10171 : s == 4 ? 30679 : s == 9 ? 40664 : 0;
    }
    return s == 2 ? 10171 : s == 4 ? 30679 : 10162;
}

void CDailyActivityPointPage::DrawRowTexts(const _TASK_NEWS_& row, int nRow, bool bInClip)
{
    const RECTF rcList = hud::Rect(this, 2000);
    // Under the clip the list-relative place is used as it is; outside it the list's corner is
    // added, so the same code serves both passes of DrawRows.
    auto place = [&](unsigned int nTemplate) {
        const RECTF rc = RowPlace(nTemplate, nRow);
        return bInClip ? rc : hud::Moved(rc, rcList.left, rcList.top);
    };
    const float fSize = static_cast<float>(m_pFont->GetFontSize());
    m_pFont->BeginRenderText();
    m_pFont->RenderText(place(6001), row.name.c_str(), 0xfff3ce9fu, 0xff000000u, 1.0f, 1.1f);
    const RECTF rcDesc = place(6002);
    m_pFont->RenderText(rcDesc.left, rcDesc.top + (hud::Height(rcDesc) - fSize) / 2.0f, row.desc.c_str(),
                        0xff000000u, kDailyTextOutline, 1.0f, 1.0f);
    // The midday and evening rows show neither progress nor points. m_szText is shared, so each
    // text must be handed to RenderText before the next one is formatted into it.
    if (row.id != kMiddayRow && row.id != kEveningRow) {
        FormatCut(m_szText, sizeof(m_szText), Text(30913), row.progress, row.total);
        const RECTF rcProgress = place(6003);
        m_pFont->RenderText(rcProgress.left, rcProgress.top + (hud::Height(rcProgress) - fSize) / 2.0f, m_szText,
                            0xff000000u, kDailyTextOutline, 1.0f, 1.0f);
        FormatCut(m_szText, sizeof(m_szText), Text(30910), row.points);
        const RECTF rcPoints = place(6004);
        m_pFont->RenderText(rcPoints.left, rcPoints.top + (hud::Height(rcPoints) - fSize) / 2.0f, m_szText,
                            0xff000000u, kDailyTextOutline, 1.0f, 1.0f);
    }
    const int nCaption = CaptionOf(row);
    if (nCaption != 0) {
        m_pFont->RenderText(place(6005), Text(nCaption), 0xff000000u, 1.0f);
    }
    m_pFont->EndRenderText();
}

// Called for each row while the list is drawn, so a tap takes effect at the next frame after the
// touch. The rect must be in screen places, and the press is matched by map key.
void CDailyActivityPointPage::PressAndClick(int nKey, const RECTF& rcButton)
{
    if (m_press.PressOrTap(nKey, rcButton)) {
        // The click may rebuild the rows: it runs once the list is drawn.
        m_bClickPending = true;
        m_nClickKey = nKey;
    }
}

// Draws in three steps: all row frames in one image batch, then icons, buttons and the texts of
// partly visible rows under the clip, and last the texts of wholly visible rows after the clip has
// ended. The map must not change in between, as the last step relies on the row numbers gathered
// before.
void CDailyActivityPointPage::DrawRows()
{
    const RECTF rcList = hud::Rect(this, 2000);
    std::vector<int>& whole = m_vWholeRows;
    whole.clear();
    vx::graphics::BeginClipRectRender(&rcList, 17);
    vx::ui::Static::DrawImageBegin(16);
    const int n = static_cast<int>(m_mapTask.size());
    for (int k = 0; k < n; ++k) {
        vx::ui::Static::DrawImage(RowPlace(6000, k), m_wRow, false, 0xFFFFFFFF);
    }
    vx::ui::Static::DrawImageEnd();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    int i = 0;
    for (auto& entry : m_mapTask) {
        _TASK_NEWS_& row = entry.second;
        hud::Icon(0, 189, RowPlace(6001, i));
        const RECTF rcButton = RowPlace(6005, i);
        const bool bDisabled = row.state == 4 || row.state == 9;
        vx::ui::Button::DrawImageBegin(0);
        vx::ui::Button::DrawImage(rcButton, m_wButton,
                                  bDisabled                ? vx::ui::Button::BTN_DISABLED
                                  : m_press.pressed == entry.first ? vx::ui::Button::BTN_PUSHED
                                                             : vx::ui::Button::BTN_NORMAL,
                                  false, 0xFFFFFFFF);
        vx::ui::Button::DrawImageEnd();
        // A row's texts lie wholly inside the list or are drawn under the clip.
        const RECTF rcRow = hud::Moved(RowPlace(6000, i), rcList.left, rcList.top);
        if (rcRow.top >= rcList.top && rcRow.bottom <= rcList.bottom) {
            whole.push_back(i);
        } else if (m_pFont) {
            DrawRowTexts(row, i, true);
        }
        // The guide animation takes precedence over the row's own, so a guided row in state 2
        // plays one animation, not two.
        if (row.id == m_nGuideTaskID) {
            m_guideAnim.dwCurTime += vx::time::GetTimeElapse();
            pUI->DrawSequenceAnim(rcButton.left, rcButton.top, hud::Width(rcButton), hud::Height(rcButton),
                                  m_guideAnim, 0xFFFFFFFF);
        } else if (row.state == 2) {
            row.anim.dwCurTime += vx::time::GetTimeElapse();
            pUI->DrawSequenceAnim(rcButton.left, rcButton.top, hud::Width(rcButton), hud::Height(rcButton), row.anim,
                                  0xFFFFFFFF);
        }
        PressAndClick(entry.first, hud::Moved(rcButton, rcList.left, rcList.top));
        ++i;
    }
    vx::graphics::EndClipRectRender();
    if (m_pFont) {
        i = 0;
        size_t w = 0;
        for (const auto& entry : m_mapTask) {
            // The numbers in whole are ascending, so one cursor moving along with the rows finds
            // them without a search.
            if (w < whole.size() && whole[w] == i) {
                DrawRowTexts(entry.second, i, false);
                ++w;
            }
            ++i;
        }
    }
}

void CDailyActivityPointPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    hud::Halves(m_hLeft, m_hRight);
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wStatic1, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImage(hud::Rect(this, 1001), m_wGroupBox, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImageEnd();
    const RECTF rcPanel = hud::Rect(this, 3001);
    vx::ui::Static::DrawImageBegin(13);
    vx::ui::Static::DrawImage(rcPanel, m_wPanel, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImageEnd();
    hud::Icon(12, 35, rcPanel);
    const RECTF rcTitle = hud::Rect(this, 5001);
    const float fMid = (rcTitle.left + rcTitle.right) / 2.0f;
    RECTF rcHalf = rcTitle;
    rcHalf.right = fMid;
    hud::Icon(25, 24, rcHalf);
    rcHalf.left = fMid;
    rcHalf.right = rcTitle.right;
    hud::Portrait(25, 24, rcHalf);
    const RECTF rcHead = hud::Rect(this, 2001);
    RECTF rcHeadIcon = rcHead;
    rcHeadIcon.right = rcHead.left + hud::Height(rcHead);
    hud::Icon(16, 7, rcHeadIcon);
    if (m_pFont) {
        const float fSize = static_cast<float>(m_pFont->GetFontSize());
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rcTitle, Text(160139), 0xffe2e7c6u, 0xff000000u, 1.0f, 1.5f);
        m_pFont->RenderText(rcHead.left + hud::Height(rcHead) + 10.0f,
                            rcHead.top + (hud::Height(rcHead) - 1.4f * fSize) / 2.0f, Text(30671), 0xffffffffu,
                            0xff000000u, 1.0f, 1.4f);
        m_pFont->EndRenderText();
    }
    dailyrows::DrawTrack(this, m_wScrollbar);
    DrawRows();
    RenderPointGift();
    // The dialog's own drawing comes after the list and the boxes, so it lies above them.
    vx::ui::Dialog::Render();
    if (m_bClickPending) {
        // Cleared before the click is carried out, so one tap is handled once.
        m_bClickPending = false;
        const auto it = m_mapTask.find(m_nClickKey);
        if (it != m_mapTask.end()) {
            // The id and state are taken out before the call, because Click may rebuild m_mapTask
            // and the iterator must not be used afterwards.
            const int nID = it->second.id;
            dailyrows::Click(this, nID, it->second.state, nID == kMiddayRow || nID == kTimedRow || nID == kEveningRow);
        }
        // A tap ends the guide and the press, even if its key was no longer in the map.
        m_nGuideTaskID = 0;
        m_press.Clear();
    }
}
