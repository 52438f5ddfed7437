/*
 * Lists the activities open at the player's level and lets the player scroll them, look at their
 * rewards and set off for one. Open builds the entries from the tables, sorts them and resets the
 * selection and both scroll states. Touches then change the selection and offsets, and Render
 * places rows and goods from the same rectangles that the touch code tests. The selection is an
 * index into the entry list, so code that uses it checks it against the list's size first or
 * relies on its caller for that. Close empties the list, so whatever needs the chosen entry has to
 * run before it.
 */
#include "interface/activities/HuodongPage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/activities/DailyRows.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/dungeons/LimitKill.h"
#include "interface/dungeons/MasterTestPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/results/ResultGoods.h"
#include "interface/social/MyTeamPage.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace {

using pages::Main;
using pages::Pages;
using pages::Text;

// The distance between two rows. RowRect, ListLimit and the first drawn row in Render all depend
// on it, so drawing, touch and scrolling stay in step only while they share this value.
constexpr float kHuodongRowPitch = 91.0f;
constexpr int kHuodongRowsInView = 5;
// Six goods are two rows of three. GoodsRect and GoodsLimit have the 3 and the 2 written into
// them, so a change here must be made there too.
constexpr int kHuodongGoodsInView = 6;

// Activity names as the table stores them (GBK).
const char kSpiderCave[] = "\xd6\xa9\xd6\xeb\xb6\xb4\xd1\xa8";   // 蜘蛛洞穴
const char kEndlessTrial[] = "\xce\xde\xbe\xa1\xca\xd4\xc1\xb7";  // 无尽试练
const char kMine[] = "\xc3\xd4\xd6\xae\xbf\xf3\xb6\xb4";          // 迷之矿洞
const char kProvingGround[] = "\xca\xd4\xc1\xb6\xd6\xae\xb5\xd8";  // 试炼之地
const char kEscort[] = "\xbb\xa4\xcb\xcd\xce\xef\xd7\xca";        // 护送物资
const char kRob[] = "\xbd\xd9\xc2\xd3\xce\xef\xd7\xca";           // 劫掠物资
const char kMachineCity[] = "\xbb\xfa\xb9\xd8\xb3\xc7";           // 机关城
const char kMentorTrial[] = "\xb5\xbc\xca\xa6\xca\xd4\xc1\xb6";   // 导师试炼
const char kDragonHunt[] = "\xd1\xb0\xc1\xfa\xb6\xe1\xb1\xa6";    // 寻龙夺宝
const char kLimitKill[] = "\xbc\xab\xcf\xde\xc9\xb1\xc2\xbe";     // 极限杀戮
const char kPrayer[] = "\xc5\xae\xc9\xf1\xc6\xed\xb5\xbb";        // 女神祈祷
const char kInvasion[] = "\xc4\xa7\xca\xde\xc8\xeb\xc7\xd6";      // 魔兽入侵

CHuodongPage* HuodongListPage() { return pages::Get(&CInterface::GetHuodongPage); }

// Without a player each count reads as 0, so HasEntriesLeft then answers true where the allowance
// is a fixed number above 0.
int HuodongVar(CPlayer* p, const char* pszName)
{
    return p ? p->GetVarInt(pszName) : 0;
}

// The "crazykillcount" of the VIP row of the role's VIP level.
int HuodongCrazyKills(CPlayer* p)
{
    // The VIP level itself is the row key. Without a player or the table the result is 0.
    const zConfigTable* pVip = GetVipListTable();
    return pVip && p ? pVip->cellToInt32(p->GetVipLevel(), "crazykillcount") : 0;
}

}  // namespace

CHuodongPage::~CHuodongPage()
{
    // The page can be destroyed without having been closed, so the background textures are
    // released here as well.
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
}

bool CHuodongPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // The bar starts hidden; Open shows it when there are more rows than fit.
    dailyrows::HideScrollbar(this, 1009);
    hud::SetText(GetControl(2002), "");
    hud::SetText(GetControl(4004), "");
    if (vx::ui::Window* w = GetControl(1002)) {
        w->SetCanBeActive(false);
    }
    // Render checks for this same ID before it draws the hint, so the two numbers must change
    // together.
    m_slideHint.dwAnimID = 42;
    m_slideHint.dwCurTime = 0;
    return bLoaded;
}

void CHuodongPage::CountSuffix(CPlayer* p, const std::string& a, char* pszOut, size_t nSize)
{
    // The buffer is emptied first, so an activity without a rule gets no suffix after its name.
    pszOut[0] = '\0';
    int nCount = 0;
    int nMax = 0;
    if (a == kSpiderCave) {
        // The maximum shown is 3 while activity 10240 or 10242 is enabled, and 2 otherwise.
        nMax = gm::IsActivityEnabled(10240) || gm::IsActivityEnabled(10242) ? 3 : 2;
        nCount = std::min(HuodongVar(p, "ENTER_ZZD"), HuodongVar(p, "BUY_ZZD") + nMax);
    } else if (a == kMine) {
        // This activity gets a fixed text in place of a count and a maximum.
        gm::CutUtf8(Text(11331), pszOut, nSize);
        return;
    } else {
        // One row for each activity with a plain counter: the variable that counts entries, an
        // optional variable that raises the maximum, and the base maximum. A negative maximum
        // means that the number comes from the VIP table.
        struct Rule {
            const char* name;
            const char* count;
            const char* extra;  // added to the maximum; null for none
            int max;
        };
        static const Rule kRules[] = {
            {kEndlessTrial, "TOWER_CONTINUE", nullptr, 1},
            {kProvingGround, "ProvingGround_num", nullptr, 2},
            {kEscort, "zp_day_use_protect_count", "zp_buy_protect_count", 2},
            {kRob, "zp_day_use_rob_count", "zp_buy_rob_count", 5},
            {kMachineCity, "DW_MUTONG_TODAY_NUM", nullptr, 3},
            {kMentorTrial, "DAOSHI_SHILIAN_NUM", nullptr, 1},
            {kDragonHunt, "dj_alreadyhunttimes", "dj_totalhunttimes", 0},
            {kLimitKill, "ENTER_HUNTBEAST", nullptr, -1},
        };
        const Rule* pRule = nullptr;
        for (const Rule& r : kRules) {
            if (a == r.name) {
                pRule = &r;
                break;
            }
        }
        if (!pRule) {
            return;
        }
        // For the escort with one bought entry the maximum is 2 + 1 = 3.
        nMax = pRule->max < 0 ? HuodongCrazyKills(p) : pRule->max;
        if (pRule->extra) {
            nMax += HuodongVar(p, pRule->extra);
        }
        // The count is held to the maximum, so a counter of 5 against a maximum of 3 is shown as
        // 3.
        nCount = std::min(HuodongVar(p, pRule->count), nMax);
    }
    FormatCut(pszOut, nSize, Text(11332), nCount, nMax);
}

// Decides whether DrawRow puts the corner mark on an activity's icon. The limits are written out
// here apart from the rules in CountSuffix, so a changed limit has to be looked at in both places.
// An activity without a line of its own gets no mark.
bool CHuodongPage::HasEntriesLeft(CPlayer* p, const std::string& a)
{
    if (a == kProvingGround) return HuodongVar(p, "ProvingGround_num") < 2;
    if (a == kSpiderCave) return HuodongVar(p, "ENTER_ZZD") < HuodongVar(p, "BUY_ZZD") + 2;
    if (a == kDragonHunt) return HuodongVar(p, "dj_alreadyhunttimes") < HuodongVar(p, "dj_totalhunttimes");
    if (a == kEndlessTrial) return HuodongVar(p, "TOWER_ENTER_DAY") < 1;
    if (a == kMachineCity) return HuodongVar(p, "DW_MUTONG_TODAY_NUM") < 3;
    if (a == kEscort) return HuodongVar(p, "zp_day_use_protect_count") < HuodongVar(p, "zp_buy_protect_count") + 2;
    if (a == kRob) return HuodongVar(p, "zp_day_use_rob_count") < HuodongVar(p, "zp_buy_rob_count") + 5;
    if (a == kMentorTrial) return HuodongVar(p, "DAOSHI_SHILIAN_NUM") < 1;
    if (a == kLimitKill) return HuodongVar(p, "ENTER_HUNTBEAST") < 1;
    return false;
}

// Gives the mode and text ID that the goods window is opened with. Both the activity and the goods
// must match: the first row's activity with "exp" gives mode 2 and text 10344, while the same
// activity with other goods gives mode 1 and text 0.
int CHuodongPage::TooltipOf(const std::string& a, const std::string& g, int* pTextID)
{
    struct Tip {
        const char* activity;
        const char* goods;
        int text;
    };
    static const Tip kTips[] = {
        {kMachineCity, "exp", 10344}, {kSpiderCave, "exp", 10345}, {kEndlessTrial, "exp", 10348},
        {kPrayer, "money", 10357},    {kEscort, "money", 10358},   {kRob, "money", 10359},
        {kMine, "money", 10360},      {kMentorTrial, "exp", 10361}, {kInvasion, "money", 10362},
    };
    for (const Tip& t : kTips) {
        if (a == t.activity && g == t.goods) {
            *pTextID = t.text;
            return 2;
        }
    }
    *pTextID = 0;
    return 1;
}

void CHuodongPage::Open(bool bCheckTeam)
{
    CPlayer* pMain = Main();
    // A team member is asked first, and the page does not open on this call even when no message
    // box is available. The yes handler leaves the team and calls Open again with the check off,
    // so the question is not repeated.
    if (bCheckTeam && pMain && pMain->IsMeInTeam()) {
        if (CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr) {
            pBox->Open(Text(150000), EMSG_YESNO, &OnYesLeaveTeamAndHuodongPage, nullptr, 30136, 30137, 30140, false,
                       false);
        }
        return;
    }
    PlayUiSoundEffect(1);
    // The player's level filters the rows below, and the VIP table supplies one of the maximums,
    // so nothing is built without them.
    if (!pMain || !GetVipListTable()) {
        return;
    }
    m_entries.clear();
    // Without the table the list stays empty.
    if (const zConfigTable* pTable = GetHuodongTable()) {
        const zConfigTable* pGoods = GetGoodsTable();
        for (const auto& r : pTable->rows()) {
            const char* pszKey = r.first.c_str();
            const int32_t nLevel = pTable->cellToInt32(pszKey, "level");
            const int32_t nID = std::atoi(pszKey);
            // Rows above the player's level are left out, as are keys that atoi reads as 0, such
            // as one that does not start with a number.
            if (nLevel > pMain->GetLevel() || nID == 0) {
                continue;
            }
            EXERCISE e;
            e.id = nID;
            e.imageSetId = pTable->cellToInt32(pszKey, "imagesetid");
            e.iconId = pTable->cellToInt32(pszKey, "iconid");
            e.descId = pTable->cellToUInt32(pszKey, "miaoshu");
            e.energy = pTable->cellToUInt32(pszKey, "energyconsumption");
            e.level = static_cast<uint32_t>(nLevel);
            e.mapId = pTable->cellToInt32(pszKey, "mapid");
            e.goalNpc = pTable->cell(pszKey, "goalnpc");
            e.activityName = pTable->cell(pszKey, "activityname");
            const std::string strRewards = pTable->cell(pszKey, "jiangli");
            // An entry without rewards is kept with an empty goods list. Otherwise the cell holds
            // goods names separated by '@'.
            if (!strRewards.empty()) {
                for (const std::string& k : dailyrows::Split(strRewards, '@')) {
                    OUTPUT o;
                    o.name = k;
                    // Without the goods table the name is still kept, so the number of goods stays
                    // right and a tap still knows which one was meant.
                    if (pGoods) {
                        o.iconId = pGoods->cellToUInt32(k.c_str(), "iconid");
                        o.imageSetId = pGoods->cellToUInt32(k.c_str(), "imagesetid");
                        o.quality = pGoods->cellToUInt32(k.c_str(), "pinzhi");
                        o.framed = results::IsFramedGoodsType(pGoods->cellToInt32(k.c_str(), "goodstype"));
                    }
                    e.rewards.push_back(std::move(o));
                }
            }
            // The count becomes part of the name here and stays as it was at opening. The corner
            // mark, in contrast, is worked out again at each draw.
            CountSuffix(pMain, e.activityName, m_szText, sizeof(m_szText));
            e.name = std::string(Text(pTable->cellToInt32(pszKey, "name"))) + m_szText;
            m_entries.push_back(std::move(e));
        }
    }
    // Equal levels keep the table's order.
    std::stable_sort(m_entries.begin(), m_entries.end(), &my_sort);
    const int n = static_cast<int>(m_entries.size());
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1009))) {
        pBar->SetPos(0);
        if (n <= kHuodongRowsInView) {
            pBar->ShowWindow(false);
            pBar->SetMaxPos(0);
        } else {
            pBar->ShowWindow(true);
            const float fSpan = hud::Height(hud::Rect(pBar));
            // The bar's range is its own height times the share of rows out of view: with 10 rows
            // and a bar 300 high it is 5 / 10 * 300 = 150.
            pBar->SetMaxPos(static_cast<int>(static_cast<float>(n - kHuodongRowsInView) / static_cast<float>(n) * fSpan));
        }
    }
    m_nTouchID = -1;
    // The first entry is chosen from the start. In an empty list index 0 is out of range, which
    // the bounds checks in the other methods catch.
    m_nSelected = 0;
    m_list.Reset();
    m_goods.Reset();
    m_bListDown = m_bGoodsDown = false;
    // One goods row is as high as cell 3002. Render skips the goods while this is 0, since it
    // divides by it.
    m_fGoodsRowHeight = hud::Height(hud::Rect(this, 3002));
    // This has to follow the sort and the new selection, or the text would belong to another
    // entry.
    ShowDescription();
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_wStatic6);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal", m_wRow);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal3", m_wRowLit);
    // Open has no check for a page that is already shown, so textures from an earlier opening are
    // released before new ones are made.
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    m_hLeft = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg");
    m_hRight = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg");
    BeginPopup();
    DoGamePromptGuide("huodongpage_first_open_guide", "");
}

void OnYesLeaveTeamAndHuodongPage(void* pParam)
{
    (void)pParam;
    // The team is left before the page opens, and passing false skips the team question that led
    // here.
    CloseTeamPagesAndLeaveTeam();
    if (CHuodongPage* p = HuodongListPage()) {
        p->Open(false);
    }
}

void CHuodongPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    // References into the list end here, so a caller such as HandleInput must be done with the
    // chosen entry first.
    m_entries.clear();
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    // Clearing the handles keeps the next Open or the destructor from releasing the same textures
    // again.
    m_hLeft = m_hRight = 0;
}

void CHuodongPage::ShowDescription()
{
    if (m_nSelected >= 0 && m_nSelected < static_cast<int>(m_entries.size())) {
        hud::SetText(GetControl(2002), Text(static_cast<int>(m_entries[m_nSelected].descId)));
    }
}

RECTF CHuodongPage::RowRect(int nRow, unsigned int nCell) const
{
    // The layout holds only the first row's cells; the others are found by shifting them. Later
    // rows get a smaller y, and a larger offset moves the whole list up. At offset 182 row 2 is
    // shifted by 182 - 2 * 91 = 0 and so stands where row 0 was.
    return hud::Moved(hud::Rect(const_cast<CHuodongPage*>(this), nCell), 0.0f,
                      m_list.fOffset - kHuodongRowPitch * static_cast<float>(nRow));
}

RECTF CHuodongPage::GoodsRect(int nGoods) const
{
    // The column picks one of the cells 3003 to 3005 and the row shifts it down. Goods 4 uses cell
    // 3004 (4 % 3 = 1) and lies one row height below the first row (4 / 3 = 1).
    return hud::Moved(hud::Rect(const_cast<CHuodongPage*>(this), 3003 + static_cast<unsigned int>(nGoods % 3)), 0.0f,
                      m_goods.fOffset - m_fGoodsRowHeight * static_cast<float>(nGoods / 3));
}

float CHuodongPage::ListLimit() const
{
    // The largest offset, at which the last row is the fifth in view: 8 rows give 3 * 91 = 273.
    // With five rows or fewer the result is zero or negative, so callers compare the row count
    // first.
    return static_cast<float>(static_cast<int>(m_entries.size()) - kHuodongRowsInView) * kHuodongRowPitch;
}

float CHuodongPage::GoodsLimit() const
{
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_entries.size())) {
        return 0.0f;
    }
    const int g = static_cast<int>(m_entries[m_nSelected].rewards.size());
    // The goods rows are rounded up, less the two in view: 7 goods make (7 + 2) / 3 = 3 rows, so
    // the limit is one row height. It is negative for three goods or fewer, and Render uses it
    // only above six.
    return m_fGoodsRowHeight * static_cast<float>((g + 2) / 3 - 2);
}

// Selects the activity with the given ID, scrolls it into view and hands its rectangle to the
// guide. It works on the list that Open built, so it returns false before that, and also for an
// activity left out because of its level.
bool CHuodongPage::OpenGuideNow(int nActivityID, int nGuideValue, bool bFlagA, bool bFlagB)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [nActivityID](const EXERCISE& e) { return e.id == nActivityID; });
    if (it == m_entries.end()) {
        return false;
    }
    const int i = static_cast<int>(it - m_entries.begin());
    m_nSelected = i;
    if (static_cast<int>(m_entries.size()) > kHuodongRowsInView) {
        // Aims to show the entry as the last of the five rows: index 7 gives 3 * 91 = 273. An
        // early index gives a negative offset, such as -182 for index 2, which is why Clamp
        // follows.
        m_list.fOffset = static_cast<float>(i - 4) * kHuodongRowPitch;
        m_list.Clamp(ListLimit());
    }
    if (GameManager* pManager = GameManager::GetInstance()) {
        // RowRect depends on the offset, so the guide gets its rectangle only after the scroll
        // above.
        pManager->SetGuideParameter(bFlagB, bFlagA, nGuideValue, hud::Rect(static_cast<vx::ui::Window*>(this)), RowRect(i, 2001));
    }
    ShowDescription();
    return true;
}

// ---- Touches and buttons ----

bool CHuodongPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    // A touch that TakeTouch refuses ends here with false, whatever the base dialog answered, so a
    // second finger cannot disturb a drag.
    if (!loginui::TakeTouch(m_nTouchID, pTouch->getID())) {
        return false;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const int n = static_cast<int>(m_entries.size());
    // A drag left over from an earlier touch is ended first. Otherwise TouchMoved would scroll the
    // list for a finger that came down outside it.
    m_list.bDrag = false;
    m_bListDown = hud::Inside(hud::Rect(this, 2000), pt.x, pt.y);
    if (m_bListDown) {
        // The last argument tells the scroll state whether there is anything to scroll; a list of
        // five rows or fewer only takes taps.
        m_list.Touch(pt.x, pt.y, n > kHuodongRowsInView);
    }
    // The goods belong to the selected entry, so without a valid selection their area does not
    // react.
    if (m_nSelected >= 0 && m_nSelected < n) {
        m_goods.bDrag = false;
        m_bGoodsDown = hud::Inside(hud::Rect(this, 3000), pt.x, pt.y);
        if (m_bGoodsDown) {
            m_goods.Touch(pt.x, pt.y,
                          static_cast<int>(m_entries[m_nSelected].rewards.size()) > kHuodongGoodsInView);
        }
    }
    return bResult;
}

bool CHuodongPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // The two areas are followed separately, each only when its own drag was started.
    if (m_list.bDrag) {
        m_list.Move(pt.x, pt.y);
    }
    if (m_goods.bDrag) {
        m_goods.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CHuodongPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const int n = static_cast<int>(m_entries.size());
    // The touch must have begun in the list and count as a tap there; the end of a scroll must not
    // select a row.
    if (m_bListDown && m_list.Tap(pt.x, pt.y, n > kHuodongRowsInView)) {
        const RECTF rcList = hud::Rect(this, 2000);
        // Rows scrolled out of view still have rectangles, so the point must also lie within the
        // list area, or a hidden row could be chosen.
        const bool bInside = pt.x > rcList.left && pt.x < rcList.right && pt.y > rcList.top && pt.y < rcList.bottom;
        for (int k = 0; bInside && k < n; ++k) {
            if (!hud::Inside(RowRect(k, 2001), pt.x, pt.y)) {
                continue;
            }
            PlayUiSoundEffect(3);
            // Another entry has other goods, so their offset goes back to the start and any press
            // on the old goods is dropped. Tapping the selected row again keeps the goods where
            // they are.
            if (k != m_nSelected) {
                m_nSelected = k;
                m_goods.Reset();
                m_bGoodsDown = false;
                ShowDescription();
            }
            return bResult;
        }
    }
    m_bListDown = false;
    if (m_nSelected < 0 || m_nSelected >= n || !m_bGoodsDown) {
        return bResult;
    }
    const EXERCISE& e = m_entries[m_nSelected];
    const int g = static_cast<int>(e.rewards.size());
    m_bGoodsDown = false;
    if (m_goods.Tap(pt.x, pt.y, g > kHuodongGoodsInView)) {
        // As with the rows, goods outside the visible area have rectangles too and must not answer
        // a tap.
        if (!hud::Inside(hud::Rect(this, 3000), pt.x, pt.y)) {
            return bResult;
        }
        for (int k = 0; k < g; ++k) {
            if (!hud::Inside(GoodsRect(k), pt.x, pt.y)) {
                continue;
            }
            PlayUiSoundEffect(3);
            int nTextID = 0;
            const int nMode = TooltipOf(e.activityName, e.rewards[k].name, &nTextID);
            OpenGoodsLockPage(this, e.rewards[k].name.c_str(), -1, nMode, nTextID, 0, 0);
            break;
        }
    }
    return bResult;
}

void CHuodongPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(1006))) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    if (loginui::Clicked(GetControl(2004))) {
        PlayUiSoundEffect(3);
        if (m_nSelected >= 0 && m_nSelected < static_cast<int>(m_entries.size())) {
            // Go reads the selected entry, and Close empties the list, so this order must be kept.
            // The page closes even when Go only shows a notice.
            Go();
            Close();
        }
    }
}

void CHuodongPage::Go()
{
    // There is no bounds check here; HandleInput makes it before the call. The reference holds
    // only while the list is unchanged.
    const EXERCISE& e = m_entries[m_nSelected];
    CInterface* pTable = Pages();
    CPlayer* pMain = Main();
    // The map ID picks the destination: the IDs listed here open a page of their own, and any
    // other sends the player to the NPC named in the table row.
    switch (e.mapId) {
    case -1:
        OpenQIFUPage(nullptr);
        break;
    case 960:
        if (CBasicExercisePage* p = pTable ? pTable->GetBasicExercisePage() : nullptr) {
            p->Open(960, false);
        }
        break;
    case 973:
        // More than 2 means that the three entries CountSuffix shows for this activity are used
        // up, so a notice replaces the page.
        if (pMain && pMain->GetVarInt("DW_MUTONG_TODAY_NUM") > 2) {
            gm::TNoastL(11333, 0xCCFF);
        } else if (CBasicExercisePage* p = pTable ? pTable->GetBasicExercisePage() : nullptr) {
            p->Open(973, false);
        }
        break;
    case 978:
        OpenYanWuChangPage();
        break;
    case 984:
        if (CLimitKill* p = pTable ? pTable->GetLimitKillPage() : nullptr) {
            p->Open();
        }
        break;
    case 1113:
        if (CMasterTestPage* p = pTable ? pTable->GetMasterTestPage() : nullptr) {
            p->Open();
        }
        break;
    default:
        if (pMain) {
            pMain->AutoGotoNpc(e.goalNpc.c_str(), -1, -1);
        }
        break;
    }
}

// ---- Drawing ----

void CHuodongPage::DrawRow(int k, float dx, float dy)
{
    // dx and dy turn screen positions into positions relative to the clip's corner. Each rectangle
    // in this method has to be shifted by them, or it would be drawn away from its row.
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    const EXERCISE& e = m_entries[k];
    const RECTF rcIcon = hud::Moved(RowRect(k, 2005), dx, dy);
    float w = 0.0f, h = 0.0f;
    hud::IconSize(static_cast<unsigned int>(e.imageSetId), static_cast<unsigned int>(e.iconId), &w, &h);
    const float cx = (rcIcon.left + rcIcon.right) / 2.0f, cy = (rcIcon.top + rcIcon.bottom) / 2.0f;
    // The icon keeps its own size and is centred in the cell: one 60 wide around x = 100 runs from
    // 70 to 130. RECTF takes left, right, top, bottom.
    hud::Icon(static_cast<unsigned int>(e.imageSetId), static_cast<unsigned int>(e.iconId),
              RECTF{cx - w / 2.0f, cx + w / 2.0f, cy - h / 2.0f, cy + h / 2.0f});
    if (HasEntriesLeft(Main(), e.activityName)) {
        // A corner mark, at most 0.4 of the cell, so that the icon shows.
        float bw = 0.0f, bh = 0.0f;
        hud::IconSize(0, 191, &bw, &bh);
        // In a cell 80 wide a mark of 40 is cut to 32, while one of 20 keeps its size. The same
        // side is used for width and height, so the mark is square.
        const float s = std::min(0.4f * hud::Width(rcIcon), std::max(bw, bh));
        hud::Icon(0, 191, RECTF{rcIcon.right - s, rcIcon.right, rcIcon.bottom - s, rcIcon.bottom});
    }
    // Without a font the row still has its icon; the texts and the small icon placed after them
    // are left out.
    if (!pFont) {
        return;
    }
    const float fSize = static_cast<float>(pFont->GetFontSize());
    // Draws a text at the left of a cell, centred in height, and returns the space to the right of
    // it. The energy icon uses that to follow a number of varying width.
    auto text = [&](unsigned int nCell, const char* psz, uint32_t dwColour) {
        const RECTF rc = hud::Moved(RowRect(k, nCell), dx, dy);
        const float y = (rc.top + rc.bottom - fSize) / 2.0f;
        pFont->RenderText(rc.left, y, psz, dwColour, 0xff000000u, 1.0f, 1.0f);
        return RECTF{rc.left + pFont->GetWidthFromString(psz), rc.right, y, y + fSize};
    };
    pFont->BeginRenderText();
    text(2006, e.name.c_str(), 0xFFD8CAB4u);
    FormatCut(m_szText, sizeof(m_szText), Text(10079), e.level);
    text(2007, m_szText, 0xFF977C64u);
    vx::format::Format(m_szText, sizeof(m_szText), "%d", static_cast<int>(e.energy));
    const RECTF rcAfter = text(2008, m_szText, 0xFFD8CAB4u);
    pFont->EndRenderText();
    // Map 978 has its energy number followed by icon 30 and the others by icon 31, which Render
    // also puts on the stamina line.
    const unsigned int nIcon = e.mapId == 978 ? 30 : 31;
    float iw = 0.0f, ih = 0.0f;
    hud::IconSize(0, nIcon, &iw, &ih);
    iw *= 0.9f;
    ih *= 0.9f;
    const float cyText = (rcAfter.top + rcAfter.bottom) / 2.0f;
    hud::Icon(0, nIcon, RECTF{rcAfter.left + 2.0f, rcAfter.left + 2.0f + iw, cyText - ih / 2.0f, cyText + ih / 2.0f});
}

void CHuodongPage::DrawGoods(int k, float dx, float dy)
{
    // The selection must be valid here, which Render has checked before it draws the goods.
    const OUTPUT& o = m_entries[m_nSelected].rewards[k];
    const RECTF rc = hud::Moved(GoodsRect(k), dx, dy);
    // The frame's image number is the quality plus 4, so quality 1 uses image 5. It is drawn first
    // and 5 larger, so it shows around the icon.
    if (o.framed) {
        hud::Icon(15, o.quality + 4, hud::Grow(rc, 5.0f));
    }
    hud::Icon(o.imageSetId, o.iconId, rc);
}

void CHuodongPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    CPlayer* pMain = Main();
    // The background goes first, since everything drawn later lies on top of it.
    hud::Halves(m_hLeft, m_hRight);
    hud::Icon(0, 29, hud::Rect(this, 2009));
    hud::Icon(0, 30, hud::Rect(this, 2011));
    hud::Icon(0, 31, hud::Rect(this, 2013));
    if (pMain && pFont) {
        char szTexts[3][32];
        hud::CurrencyTexts(pMain, szTexts);
        static const unsigned int kIDs[3] = {2010, 2012, 2014};
        hud::ValueBoxes(this, pFont, kIDs, szTexts, 3);
    }
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1000));
    hud::Frame(0, m_wStatic8, hud::Rect(this, 1002));
    hud::Frame(0, m_wStatic6, hud::Rect(this, 1011));
    hud::Icon(13, 1, hud::Rect(this, 1001));
    hud::Icon(0, 189, hud::Rect(this, 1003));
    hud::Icon(12, 9, hud::Rect(this, 1004));
    // Stamina line with its icon, centred together.
    if (pMain && pFont) {
        const tagPlayerProperty& prop = pMain->GetPlayerProperty();
        FormatCut(m_szText, sizeof(m_szText), Text(11529), pMain->GetVarInt("VIT_POINT"),
                  static_cast<int>(prop.maxvit + prop.vitadd));
        const RECTF rc = hud::Rect(this, 1011);
        float iw = 0.0f, ih = 0.0f;
        hud::IconSize(0, 31, &iw, &ih);
        iw *= 0.9f;
        ih *= 0.9f;
        const float fw = pFont->GetWidthFromString(m_szText);
        const float fSize = static_cast<float>(pFont->GetFontSize());
        // Text and icon are centred as one piece: in a cell from 0 to 300, a text of 120 and an
        // icon of 30 start at 75 and end at 225, with the icon from 195.
        const float x = (rc.left + rc.right - fw - iw) / 2.0f;
        const float cy = (rc.top + rc.bottom) / 2.0f;
        pFont->BeginRenderText();
        pFont->RenderText(x, cy - fSize / 2.0f, m_szText, 0xFFFFFFFFu, 0xff000000u, 1.0f, 1.0f);
        pFont->EndRenderText();
        hud::Icon(0, 31, RECTF{x + fw, x + fw + iw, cy - ih / 2.0f, cy + ih / 2.0f});
    }
    const int n = static_cast<int>(m_entries.size());
    if (n <= kHuodongRowsInView) {
        // Open has hidden the scrollbar control in this case, so a bare frame fills its place.
        hud::Frame(0, m_wScrollbar, hud::Rect(this, 1008));
    } else {
        // The offset is moved on and then limited before anything is placed by it, so the bar and
        // the rows of this frame agree.
        m_list.Advance();
        m_list.Clamp(ListLimit());
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1009))) {
            // The bar shows the same share of its range as the list: offset 91 of 273 with a range
            // of 150 gives 50. The limit is above 0 here because there are more than five rows.
            pBar->SetPos(static_cast<int>(m_list.fOffset / ListLimit() * static_cast<float>(pBar->GetMaxPos())));
        }
    }
    // The controls are drawn after the frames and the bar's new position, and before the rows,
    // which go on top.
    vx::ui::Dialog::Render();
    // Rows under the list's clip, relative to its corner.
    const RECTF rcList = hud::Rect(this, 2000);
    const float dx = -rcList.left, dy = -rcList.top;
    // At offset 120 the first row is 1 and the last is 6. Six rows are needed because a scrolled
    // list can show part of a row at both ends. For an empty list the last index is -1 and nothing
    // is drawn.
    const int nFirst = static_cast<int>(m_list.fOffset / kHuodongRowPitch);
    const int nLast = std::min(n - 1, nFirst + kHuodongRowsInView);
    vx::graphics::BeginClipRectRender(&rcList, 61);
    for (int k = nFirst; k <= nLast; ++k) {
        hud::Frame(16, m_wRow, hud::Moved(RowRect(k, 2001), dx, dy));
    }
    // The selected row's frame goes under its texts: the frame is opaque.
    if (m_nSelected >= 0 && m_nSelected < n) {
        hud::Frame(16, m_wRowLit, hud::Moved(RowRect(m_nSelected, 2001), dx, dy));
    }
    for (int k = nFirst; k <= nLast; ++k) {
        DrawRow(k, dx, dy);
    }
    // A short list is filled up to five places with empty frames; with five rows or more this loop
    // does not run.
    for (int k = n; k < kHuodongRowsInView; ++k) {
        hud::Frame(16, m_wRow, hud::Moved(RowRect(k, 2001), dx, dy));
    }
    vx::graphics::EndClipRectRender();
    // What follows reads the selected entry, so an empty list ends here.
    if (m_nSelected < 0 || m_nSelected >= n) {
        return;
    }
    // Goods of the selected entry.
    const EXERCISE& e = m_entries[m_nSelected];
    const int g = static_cast<int>(e.rewards.size());
    // Goods that fit without scrolling count as being at the end, so no slide hint is drawn for
    // them.
    bool bAtEnd = true;
    if (g > kHuodongGoodsInView) {
        m_goods.Advance();
        m_goods.Clamp(GoodsLimit());
        bAtEnd = m_goods.fOffset >= GoodsLimit();
    }
    const RECTF rcGoods = hud::Rect(this, 3000);
    vx::graphics::BeginClipRectRender(&rcGoods, 62);
    // The height is a divisor below, so a zero height has to be kept out.
    if (m_fGoodsRowHeight > 0.0f) {
        // Only whole rows that have been scrolled past are skipped: with offset 100 and rows 80
        // high that is one row, so drawing starts at goods 3.
        const int nFirstGoods = static_cast<int>(static_cast<int>(m_goods.fOffset) / m_fGoodsRowHeight) * 3;
        // The range reaches up to 20 goods past the first, more than the area shows; the clip cuts
        // off the rest.
        const int nLastGoods = std::min(g - 1, nFirstGoods + 3 * kHuodongGoodsInView + 2);
        for (int k = nFirstGoods; k <= nLastGoods; ++k) {
            DrawGoods(k, -rcGoods.left, -rcGoods.top);
        }
    }
    vx::graphics::EndClipRectRender();
    // The hint shows only while more goods lie below, and its clock stands still while it is
    // hidden.
    if (!bAtEnd && m_slideHint.dwAnimID == 42) {
        m_slideHint.dwCurTime += vx::time::GetTimeElapse();
        const RECTF rc = hud::Rect(this, 3001);
        vx::ui::Manager::GetInstance()->DrawSequenceAnim((rc.left + rc.right) / 2.0f - 27.65f,
                                                         (rc.top + rc.bottom) / 2.0f - 25.2f, m_slideHint,
                                                         0xFFFFFFFF, 0.7f);
    }
    // The escort notice; its text is set only when it changes (a rich text
    // lays itself out at every change).
    const bool bEscort = e.activityName == kEscort;
    hud::SetText(GetControl(4004), bEscort ? Text(180600) : "");
    if (bEscort) {
        hud::Frame(0, m_wStatic8, hud::Rect(this, 4001));
        hud::Icon(5, 25, hud::Rect(this, 4002));
        hud::Icon(25, 16, hud::Rect(this, 4003));
    }
}
