// The arena reward browser and its ladder view, in four parts:
//   Lists: the goods texts, the arena lists (Init) and the ladder list
//   Open, close and claims: Open, Close, the state setters, the claim answer
//   Input: HandleInput and the list touches
//   Frame: Render, the list painters and the ladder panels

#include "interface/arena/TheArenaRewardPage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// The first two colours mark the lit and unlit tab labels, the third is for goods counts and
// ladder lines, and the last two are the text colours of an enabled and a disabled claim button.
constexpr uint32_t kArenaGold = 0xFFFFBA36u;
constexpr uint32_t kArenaDim = 0xFF864D4Du;
constexpr uint32_t kArenaText = 0xFFD8CAB4u;
constexpr uint32_t kArenaOn = 0xFFF3CE9Fu;
constexpr uint32_t kArenaOff = 0xFF6D6964u;
// Row keys read from the arena rewards table by Init, one for each king entry. Index i is paired
// with name text 20283 + i, so index 3 reads row 11 and shows text 20286; the length must stay in
// step with the loop of seven there.
constexpr int kKingRows[7] = {1, 2, 4, 11, 21, 51, 101};

// The pattern comes from the language texts, so the arguments have to fit the placeholders of that
// text. A failed format gives an empty string, which RewardReceivePrompt takes as "show no box".
template <class... Args>
std::string ArenaFormat(int nTextID, Args... args)
{
    char sz[256];
    if (vx::format::Format(sz, sizeof(sz), hud::Text(nTextID), args...) < 0) {
        sz[0] = '\0';
    }
    return sz;
}

// An id without a control is skipped, so ButtonSwitch can walk whole id ranges.
void ArenaShow(vx::ui::Dialog* pPage, unsigned int nID, bool bShow)
{
    if (vx::ui::Control* p = pPage->GetControl(nID)) {
        p->ShowWindow(bShow);
    }
}

// Visibility is tested before TestClick, so a button that ButtonSwitch has hidden cannot fire a
// claim. An id that is absent or is not a button counts as not clicked.
bool ArenaClicked(vx::ui::Dialog* pPage, unsigned int nID)
{
    auto* b = dynamic_cast<vx::ui::Button*>(pPage->GetControl(nID));
    return b && b->IsVisible() && b->TestClick();
}

// Compares the numeric ids, not the text keys of the table rows, so key 10 sorts after key 2.
// DrawLadderPanels relies on this ascending order for its search.
bool ListSort(const CTheArenaRewardPage::CONTENT& a, const CTheArenaRewardPage::CONTENT& b) { return a.nId < b.nId; }

// A goods count (text 10512) inside its cell: the digits' tops 5 px under the
// cell's upper edge, right-aligned 5 px inside it or centred, at scale 0.8 or
// smaller when the text would overrun the cell.
void DrawCount(vx::ui::TypeFont* pFont, const RECTF& rcCell, int nCount, bool bCentred)
{
    char sz[32];
    if (vx::format::Format(sz, sizeof(sz), hud::Text(10512), nCount) < 0) {
        return;
    }
    // The room leaves 5 px on both sides. In a cell 80 px wide it is 70: a text 60 px wide needs
    // 48 and keeps scale 0.8, while one 100 px wide would need 80 and is drawn at 70 / 100 = 0.7.
    const float fRoom = hud::Width(rcCell) - 10.0f;
    const float fWidth = pFont->GetWidthFromString(sz);
    const float fScale = fWidth * 0.8f > fRoom && fWidth > 0.0f ? fRoom / fWidth : 0.8f;
    // The height of the digit 0 stands for the height of the whole text; without that glyph the
    // font size is used.
    const vx::ui::tagTTFontGlyph* pDigit = pFont->GetGlyphByCharacter(L'0');
    const float fAscent = pDigit ? pDigit->top + 2.0f : static_cast<float>(pFont->GetFontSize());
    const float w = fWidth * fScale;
    const float x = bCentred ? (rcCell.left + rcCell.right - w) / 2.0f : rcCell.right - 5.0f - w;
    pFont->BeginRenderText();
    // On this page y grows upwards, so a rectangle's "bottom" is its upper edge and "top" its
    // lower one. Subtracting the scaled ascent from the upper edge puts the text inside the cell.
    pFont->RenderText(x, rcCell.bottom - 5.0f - fScale * fAscent, sz, kArenaText, 0xFF000000u, 1.0f, fScale);
    pFont->EndRenderText();
}

// The arena history-rank query (1/223).
void ArenaHistoryQuery()
{
    Cmd::tagQustHistoryArenaRank query;
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(query.bytes), static_cast<int>(sizeof(query.bytes)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 223);
}

// Runs when the claim message box is confirmed. It looks the page up again instead of using its
// argument, which RewardReceivePrompt passes as null, and does nothing if the page has been hidden
// meanwhile.
void Determine(void*)
{
    CInterface* t = gm::GetInterface();
    CTheArenaRewardPage* p = t ? t->GetTheArenaRewardPage() : nullptr;
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

}  // namespace

// ---- Lists ----

CTheArenaRewardPage::~CTheArenaRewardPage() = default;

bool CTheArenaRewardPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    // Both bars are disabled because they just display the position: the lists are moved by the
    // page's own touch handlers, and Glide sets the thumb. Their range stays 0 until ResetBar
    // works it out.
    for (unsigned int id : {3104u, 5110u}) {
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(id))) {
            pBar->ModifyStyle(0x2000, 0);
            pBar->SetMaxPos(0);
            pBar->SetPos(0);
            pBar->Enable(false);
        }
    }
    return true;
}

// The goods name is the key into the goods table, so strName must be set before the call. The name
// and count are left as they are.
void CTheArenaRewardPage::FillGoods(RewardGoods& g, const zConfigTable* pGoods)
{
    const char* pszName = g.strName.c_str();
    g.nNameId = pGoods->cellToUInt32(pszName, "nameid");
    g.nIconId = pGoods->cellToUInt32(pszName, "iconid");
    g.nImageSet = pGoods->cellToUInt32(pszName, "imagesetid");
    const int nType = pGoods->cellToInt32(pszName, "goodstype");
    // The mask picks the goods types that get a quality frame: 1, 2, 3, 5, 6, 7 and 10 to 13. For
    // type 4, 0x3CEE >> 4 is 0x3CE, whose lowest bit is 0, so there is no frame. The range test
    // comes first because shifting by a negative or too large count is undefined.
    if (nType >= 0 && nType <= 13 && ((0x3CEE >> nType) & 1)) {
        g.bFrame = true;
        const uint32_t nQuality = pGoods->cellToUInt32(pszName, "pinzhi");
        // Qualities above 4 fall back to 0, which keeps the frame icon, drawn as nQuality + 4,
        // between 4 and 8.
        g.nQuality = nQuality < 5 ? nQuality : 0;
    }
}

// Parses "name:count" items joined by "@", so "A:5@B:2" appends two goods. The output is added to,
// not cleared, and a null text counts as empty.
void CTheArenaRewardPage::ReadGoods(const char* pszText, std::vector<RewardGoods>& out)
{
    const zConfigTable* pGoods = GetGoodsTable();
    std::vector<std::string> items;
    vx::resource::stringtok(items, pszText ? pszText : "", "@");
    for (const std::string& item : items) {
        const std::vector<std::string> parts = vx::resource::split(item, ":");
        // An item without exactly two parts is dropped and the rest of the text is still read.
        if (parts.size() != 2) {
            continue;
        }
        RewardGoods g;
        g.strName = parts[0];
        g.nCount = std::atoi(parts[1].c_str());
        // atoi gives 0 for text that does not start with a number, so such counts are dropped
        // together with real zeros.
        if (g.nCount == 0) {
            continue;
        }
        // Without the goods table the entry still keeps its name and count, but its icon, name id
        // and frame are not looked up.
        if (pGoods) {
            FillGoods(g, pGoods);
        }
        out.push_back(std::move(g));
    }
}

// Produces the two halves of the weekly countdown: it returns the text for the whole days left and
// stores the end of the current day in m_nWeekEndTime. SetRankReward joins them.
std::string CTheArenaRewardPage::GetWeeksEndTime()
{
    const int64_t nServer = gm::GetServiceTimeUN();
    const time_t t = static_cast<time_t>(nServer);
    std::tm local {};
    localtime_r(&t, &local);
    // Indexed by tm_wday, where 0 is Sunday, so the week ends after Saturday. Wednesday gives 3
    // full days after today; Saturday gives 0, and then the day text is left out.
    static const int kDaysLeft[7] = {6, 5, 4, 3, 2, 1, 0};
    const int nDays = kDaysLeft[local.tm_wday % 7];
    std::string strText = nDays > 0 ? ArenaFormat(10868, nDays) : std::string();
    std::tm midnight = local;
    midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
    const int64_t nMidnight = static_cast<int64_t>(mktime(&midnight));
    // Despite its name this is the end of today, in milliseconds on the GetCurTime clock. At 18:00
    // midnight lies 64800 s back, so -64800 + 86400 = 21600 s are left, and 21600000 is added to
    // the current tick. Changing it to the end of the week would count the days twice, as they are
    // already in the text.
    m_nWeekEndTime = static_cast<uint32_t>((nMidnight - nServer + 86400) * 1000) + vx::time::GetCurTime();
    return strText;
}

// Shared start of Init and InitTianTiInfo. It must run before the lists are filled, because it
// empties the king and week lists; the dan and ladder lists are cleared by the caller that fills
// them.
void CTheArenaRewardPage::ResetCommon()
{
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_nTouchId = -1;
    m_fKingExtent = m_fWeekExtent = 0.0f;
    m_bKingClaimed = m_bRankClaimed = false;
    for (int i = 0; i < 4; ++i) {
        m_bDanClaimed[i] = false;
        // State 2 is the disabled, unclaimed state, so a dan reward cannot be claimed until its
        // state becomes 1.
        m_nDanState[i] = 2;
    }
    m_nSelDan = 0;
    m_strWeekDays = GetWeeksEndTime();
    m_vecKing.clear();
    m_vecWeek.clear();
}

// The header plus one row for up to four goods, with 20 px between rows. Five goods give r = 1, so
// two rows and one gap. GoodsUnder and DrawList place the cells with the same numbers; change all
// three together.
float CTheArenaRewardPage::EntryHeight(const CONTENT& c, unsigned int nHeader, unsigned int nRow)
{
    float h = hud::Height(hud::Rect(this, nHeader));
    // An empty list has to be kept out here: size() - 1 would wrap round on the unsigned size.
    if (!c.vecGoods.empty()) {
        const int r = static_cast<int>(c.vecGoods.size() - 1) / 4;
        h += static_cast<float>(r) * 20.0f + hud::Height(hud::Rect(this, nRow)) * static_cast<float>(r + 1);
    }
    return h;
}

// Bundles the list, its control ids and pointers to the page's scroll fields, so the scrolling
// code is written once and writes straight back into the page. The king and ladder lists share the
// controls and the scroll state; the current tab decides which list is behind them.
CTheArenaRewardPage::ListView CTheArenaRewardPage::KingView()
{
    return ListView{m_nCurTab >= 4 ? &m_vecLadder : &m_vecKing, 5109, 5103, 5104, 5110, &m_fKingExtent,
                    &m_fKingOffset, &m_fKingDelta, &m_nKingInertia, &m_fKingStep, m_ptKingLast, m_ptKingDown,
                    &m_bDragKing};
}

// The week list has its own controls and scroll fields, so its position is independent of the king
// list.
CTheArenaRewardPage::ListView CTheArenaRewardPage::WeekView()
{
    return ListView{&m_vecWeek, 3103, 3102, 3106, 3104, &m_fWeekExtent, &m_fWeekOffset, &m_fWeekDelta,
                    &m_nWeekInertia, &m_fWeekStep, m_ptWeekLast, m_ptWeekDown, &m_bDragWeek};
}

// Tabs 0, 1 and 5 have a scrolling list. For the others it returns false and leaves *pOut
// untouched, so callers must test the result before using the view.
bool CTheArenaRewardPage::CurrentView(ListView* pOut)
{
    if (m_nCurTab == 0 || m_nCurTab == 5) {
        *pOut = KingView();
        return true;
    }
    if (m_nCurTab == 1) {
        *pOut = WeekView();
        return true;
    }
    return false;
}

// Puts the list back at its start and stops any drag or coasting. It reads *v.pExtent, so the
// extent has to be computed first.
void CTheArenaRewardPage::ResetBar(const ListView& v)
{
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(v.nBar));
    const float fView = hud::Height(hud::Rect(this, v.nView));
    if (Scrolls(v) && fView > 0.0f) {
        if (pBar) {
            pBar->ShowWindow(true);
            // The range grows with the number of entries and the hidden height: 7 entries with an
            // extent of 600 in a view of 400 give 10.5, cut to 10. The height test above keeps the
            // division from being by zero.
            pBar->SetMaxPos(static_cast<int>(static_cast<float>(v.pList->size()) * *v.pExtent / fView));
            pBar->SetPos(0);
        }
        *v.pOffset = *v.pDelta = *v.pStep = 0.0f;
        *v.pInertia = 0;
        *v.pDrag = false;
    } else if (pBar) {
        // A list that fits needs no bar. ButtonSwitch shows the bar with the tab's other controls
        // and then calls this, so that order decides whether it stays visible.
        pBar->ShowWindow(false);
    }
}

// The extent is the content height minus the view height, which is also the largest scroll offset:
// entries adding up to 1000 in a view of 400 give 600. It is negative when the content is shorter
// than the view.
void CTheArenaRewardPage::ComputeExtent(const ListView& v)
{
    float fSum = 0.0f;
    for (const CONTENT& c : *v.pList) {
        fSum += EntryHeight(c, v.nHeader, v.nRow);
    }
    *v.pExtent = fSum - hud::Height(hud::Rect(this, v.nView));
    ResetBar(v);
}

int CTheArenaRewardPage::Init()
{
    CPlayer* pMain = gm::GetMainPlayer();
    const zConfigTable* pKingTable = GetArenaRewardsTable();
    const zConfigTable* pGoods = GetGoodsTable();
    const zConfigTable* pWeekTable = GetTheArenaWeekRewarTable();
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Nothing has been reset yet, so a failed Init leaves the earlier lists in place. Open stops
    // when it gets 0.
    if (!m_pFont || !pMain || !pKingTable || !pGoods || !pWeekTable) {
        return 0;
    }
    ResetCommon();
    // True from level 21 on. ButtonSwitch then shows just the first two controls of the next-level
    // panel, since its level texts stop at 21.
    m_bTopDan = pMain->GetFightLevel() > 20;
    m_vecDan.clear();
    for (const auto& row : pWeekTable->rows()) {
        CONTENT c;
        c.nId = std::atoi(row.first.c_str());
        c.nType = pWeekTable->cellToInt32(row.first.c_str(), "Type");
        c.nNameId = pWeekTable->cellToUInt32(row.first.c_str(), "NameID");
        ReadGoods(pWeekTable->cell(row.first.c_str(), "RewarGoods"), c.vecGoods);
        // One table feeds two lists: type 1 rows go to the dan list and type 0 rows to the week
        // list. Rows of another type are left out.
        if (c.nType == 1) {
            m_vecDan.push_back(std::move(c));
        } else if (c.nType == 0) {
            m_vecWeek.push_back(std::move(c));
        }
    }
    std::sort(m_vecDan.begin(), m_vecDan.end(), ListSort);
    std::sort(m_vecWeek.begin(), m_vecWeek.end(), ListSort);
    for (int i = 0; i < 7; ++i) {
        CONTENT c;
        c.nId = i + 1;
        c.nType = 3;
        c.nNameId = static_cast<uint32_t>(20283 + i);
        const uint32_t nRow = static_cast<uint32_t>(kKingRows[i]);
        // Adds one reward to the entry being built. The two fixed rewards below take their names
        // from language texts, so those texts have to equal keys of the goods table for the icons
        // to be found.
        auto add = [&](const char* pszName, int nCount) {
            RewardGoods g;
            g.strName = pszName;
            g.nCount = nCount;
            FillGoods(g, pGoods);
            c.vecGoods.push_back(std::move(g));
        };
        if (const int n = pKingTable->cellToInt32(nRow, "HONNERREWARD")) {
            add(hud::Text(10849), n);
        }
        if (const int n = pKingTable->cellToInt32(nRow, "MONEYREWARD")) {
            add(hud::Text(10831), n);
        }
        // The column names are themselves formatted from texts 10829 and 10830 with j. The first
        // empty name ends the list, so later columns are not read. With both fixed rewards an
        // entry can hold 10 goods, which makes three rows.
        for (int j = 1; j <= 8; ++j) {
            const std::string strName = pKingTable->cell(nRow, ArenaFormat(10829, j).c_str());
            if (strName.empty()) {
                break;
            }
            add(strName.c_str(), pKingTable->cellToInt32(nRow, ArenaFormat(10830, j).c_str()));
        }
        m_vecKing.push_back(std::move(c));
    }
    ComputeExtent(WeekView());
    // Built by hand because KingView would choose the ladder list if m_nCurTab still held a ladder
    // tab from an earlier opening; Open calls ButtonSwitch after Init.
    ComputeExtent(ListView{&m_vecKing, 5109, 5103, 5104, 5110, &m_fKingExtent, &m_fKingOffset, &m_fKingDelta,
                           &m_nKingInertia, &m_fKingStep, m_ptKingLast, m_ptKingDown, &m_bDragKing});
    vx::ui::Static::QueryStyleImageRectIndex(0, "ButtonNormal2", m_TabImg);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_StaticImg);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_GroupImg);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_ScrollImg);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_Static6Img);
    return 1;
}

// Finds the table row whose rank range holds nRank, walking the keys from 1 upwards. With rows
// 1-1, 2-10 and 11-50, rank 7 gives row 2 and rank 900, outside every range, gives the last row,
// 3. A table with no usable first row gives 0, which DrawLadderPanels takes as nothing to draw.
int CTheArenaRewardPage::LadderRowOf(const zConfigTable* pTable, int nRank)
{
    int nRow = 0;
    int nLast = 0;
    for (uint32_t r = 1;; ++r) {
        const int nBegin = pTable->cellToInt32(r, "BeginPaiMing");
        const int nEnd = pTable->cellToInt32(r, "EndPaiMing");
        // Both bounds below 1 mark the end of the table, so a gap in the keys that reads this way
        // hides the rows after it.
        if (nBegin < 1 && nEnd < 1) {
            break;
        }
        nLast = static_cast<int>(r);
        if (nBegin <= nRank && nRank <= nEnd) {
            nRow = nLast;
            break;
        }
        // A row with just one valid bound ends the walk too, but it has already been stored as the
        // last row and can still be the fallback.
        if (nBegin < 1 || nEnd < 1) {
            break;
        }
    }
    return nRow != 0 ? nRow : nLast;
}

int CTheArenaRewardPage::InitTianTiInfo()
{
    CPlayer* pMain = gm::GetMainPlayer();
    const zConfigTable* pTable = GetHighLadderRewardTable();
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Checked before the reset, so a failure leaves the lists alone. Open then returns to the
    // ladder page through Close.
    if (!m_pFont || !pMain || !pTable || !GetGoodsTable()) {
        return 0;
    }
    ResetCommon();
    m_vecLadder.clear();
    // Rows sharing a reward text make one entry under their largest key.
    std::map<std::string, int> byText;
    for (const auto& row : pTable->rows()) {
        const std::string strText = pTable->cell(row.first.c_str(), "Reward");
        if (strText.empty()) {
            continue;
        }
        const int nKey = std::atoi(row.first.c_str());
        // If rows 4, 5 and 6 have the same text, the entry ends up with key 6. The comparison is
        // numeric, so the order in which rows are visited does not matter.
        auto it = byText.find(strText);
        if (it == byText.end()) {
            byText.emplace(strText, nKey);
        } else if (nKey > it->second) {
            it->second = nKey;
        }
    }
    for (const auto& group : byText) {
        CONTENT c;
        c.nId = group.second;
        c.nNameId = pTable->cellToUInt32(static_cast<uint32_t>(group.second), "NameID");
        ReadGoods(group.first.c_str(), c.vecGoods);
        // Copied here and moved on the next line; swapping the two would put an emptied entry in
        // the second list.
        m_vecLadder.push_back(c);
        m_vecWeek.push_back(std::move(c));
    }
    // The map was ordered by reward text, so the entries have to be sorted by key before anything
    // searches them.
    std::sort(m_vecLadder.begin(), m_vecLadder.end(), ListSort);
    std::sort(m_vecWeek.begin(), m_vecWeek.end(), ListSort);
    ComputeExtent(WeekView());
    // KingView picks the ladder list from tab 4 upwards, so the tab is set before the extent is
    // computed. Open's ButtonSwitch then sets the tab that was asked for.
    m_nCurTab = 5;
    ComputeExtent(KingView());
    // DrawHeader paints its title over this control, so the control's own text is emptied to avoid
    // two texts in one place.
    hud::SetText(GetControl(5102), "");
    vx::ui::Static::QueryStyleImageRectIndex(0, "ButtonNormal2", m_TabImg);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_StaticImg);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_GroupImg);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_ScrollImg);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_Static6Img);
    m_nLadderRow = LadderRowOf(pTable, pMain->GetCurLadderRank());
    return 1;
}

// ---- Open, close and claims ----

void CTheArenaRewardPage::Open(unsigned int nMode)
{
    PlayUiSoundEffect(1);
    if (nMode > 6) {
        return;
    }
    CInterface* t = gm::GetInterface();
    // Modes 4 to 6 are the ladder view and 0 to 3 the arena view; the mode is also the first tab.
    // The two views fill the lists from different tables, so the choice comes before any data is
    // loaded.
    if (nMode >= 4) {
        hud::SetText(GetControl(1003), hud::Text(30794));
        // ButtonSwitch fills these four with win and loss texts on tab 3, and tab 4 shows them
        // again, so old arena texts would otherwise appear in the ladder panels.
        for (unsigned int id : {4105u, 4106u, 4205u, 4206u}) {
            hud::SetText(GetControl(id), "");
        }
        if (!InitTianTiInfo()) {
            // The mode doubles as the close reason, and 4 to 6 make Close open the ladder
            // challenge page, so the player is not left without a page.
            Close(static_cast<int>(nMode));
            return;
        }
        ButtonSwitch(nMode);
        if (!IsVisible()) {
            BeginPopup();
        }
        return;
    }
    hud::SetText(GetControl(1003), hud::Text(11348));
    if (!Init()) {
        return;
    }
    // Must follow Init, since it uses the list extents and m_bTopDan.
    ButtonSwitch(nMode);
    CPlayer* pMain = gm::GetMainPlayer();
    // With a level above 0 the ranks are asked for and this call ends there: it neither sets the
    // claim buttons nor pops the page up. The lines below serve a missing player or level 0, who
    // get the page at once with the three claims disabled.
    if (pMain && pMain->GetFightLevel() != 0) {
        ArenaHistoryQuery();
        return;
    }
    SetKingReward(2);
    SetRankReward(2);
    SetDanReward(2);
    if (vx::ui::Dialog* pHub = t ? t->GetTheArenaDirectPage() : nullptr; pHub && pHub->IsVisible()) {
        pHub->Close();
    }
    if (!IsVisible()) {
        BeginPopup();
    }
}

// Reasons 4 to 6 equal the ladder tabs and bring the ladder challenge page back; other reasons
// just hide this one.
void CTheArenaRewardPage::Close(int nReason)
{
    m_nCloseReason = nReason;
    ShowWindow(false);
    if (nReason >= 4 && nReason <= 6) {
        CInterface* t = gm::GetInterface();
        if (CHighLadderChallengePage* pLadder = t ? t->GetHighLadderChallengePage() : nullptr) {
            pLadder->Open();
        }
    }
}

void CTheArenaRewardPage::SetClaimButton(unsigned int nID, bool bEnabled, const char* pszText, uint32_t dwColor)
{
    vx::ui::Control* p = GetControl(nID);
    if (!p) {
        return;
    }
    p->Enable(bEnabled);
    hud::SetText(p, pszText);
    p->SetTextColor(dwColor, dwColor, dwColor);
}

// State 1 enables the button, 2 disables it with the same text, and 3 disables it with text 10216.
// Values outside 1 to 3 are ignored, so the button keeps its last look.
void CTheArenaRewardPage::SetDanReward(int nState)
{
    if (nState < 1 || nState > 3) {
        return;
    }
    m_nDanButtonState = nState;
    SetClaimButton(3206, nState == 1, hud::Text(nState == 3 ? 10216 : 10467), nState == 1 ? kArenaOn : kArenaOff);
}

void CTheArenaRewardPage::SetKingReward(int nState)
{
    if (nState < 1 || nState > 3) {
        return;
    }
    m_nKingState = nState;
    // Render reads this flag and refreshes the countdown while the king tab is open.
    m_bKingClaimed = nState == 3;
    if (nState != 3) {
        SetClaimButton(5108, nState == 1, hud::Text(10537), nState == 1 ? kArenaOn : kArenaOff);
        return;
    }
    vx::ui::Control* p = GetControl(5108);
    if (p) {
        // Disabled separately because KingCountdown returns early, without touching the button,
        // when there is no server time yet.
        p->Enable(false);
    }
    KingCountdown();
}

// Counts down to the server's midnight. At 21:30:00 it shows 86400 - 77400 = 9000 s, which is two
// and a half hours.
void CTheArenaRewardPage::KingCountdown()
{
    if (gm::GetServiceTimeUN() <= 0) {
        return;
    }
    const std::tm now = GameManager::GetInstance()->GetServiceTime();
    std::string strTime;
    gm::ChangeUint2TimeStr(86400 - (now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec), strTime);
    SetClaimButton(5108, false, strTime.c_str(), kArenaOff);
}

// Works like the king button, but state 3 shows the time to the end of the week. Render calls it
// again with 3 on each frame of the week tab, which is what makes the text tick.
void CTheArenaRewardPage::SetRankReward(int nState)
{
    if (nState < 1 || nState > 3) {
        return;
    }
    m_nRankState = nState;
    m_bRankClaimed = nState == 3;
    if (nState != 3) {
        SetClaimButton(3105, nState == 1, hud::Text(10538), nState == 1 ? kArenaOn : kArenaOff);
        return;
    }
    std::string strTime;
    gm::ChangeUint2TimeStr(static_cast<int>((m_nWeekEndTime - vx::time::GetCurTime()) / 1000), strTime);
    // The day part was made when the lists were loaded; just the time within the day is worked out
    // here.
    SetClaimButton(3105, false, (m_strWeekDays + strTime).c_str(), kArenaOff);
}

void CTheArenaRewardPage::RewardReceivePrompt(int nType, int nKind)
{
    // An answer that arrives while the page is hidden is dropped completely, so no claimed flag is
    // set for it either.
    if (!IsVisible()) {
        return;
    }
    std::string strText;
    if (nType == 1) {
        int nDan = -1;
        for (int i = 0; i < 4; ++i) {
            // nKind holds a single bit, the same form HandleInput sends: 4 is 1 << 2, so it marks
            // dan index 2. A value that is no such bit marks nothing, and the message then uses
            // the first dan name.
            if (nKind == (1 << i)) {
                nDan = i;
            }
        }
        if (nDan >= 0) {
            m_bDanClaimed[nDan] = true;
        }
        strText = ArenaFormat(11511, hud::Text(73066 + (nDan >= 0 ? nDan : 0)));
    } else if (nType == 2) {
        strText = ArenaFormat(11510, m_nWeekRank);
    } else if (nType == 3 && m_nDayRank > 0) {
        strText = ArenaFormat(11512, m_nDayRank);
    }
    CInterface* t = gm::GetInterface();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    // Reached with an empty text for an unknown type, or for type 3 without a day rank. A dan
    // claim has already been recorded by now, so a missing message box does not lose it.
    if (strText.empty() || !pBox) {
        return;
    }
    pBox->Open(strText.c_str(), EMSG_OK, &Determine, nullptr, 30136, 30137, 30140, false, false);
}

// The command pair fills the first two bytes, the next four stay zero, and the two values follow
// at offsets 6 and 10. The kind is 1 for a dan reward, 2 for the weekly and 3 for the king reward;
// the bit is used with kind 1 and sent as 0 otherwise.
void CTheArenaRewardPage::SendClaim(uint32_t nKind, uint32_t nDanBit)
{
    uint8_t cmd[14] = {1, 58};
    std::memcpy(cmd + 6, &nKind, 4);
    std::memcpy(cmd + 10, &nDanBit, 4);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,nreward:%d]\n", 1, 58, nKind);
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), static_cast<int>(sizeof(cmd)));
}

// Hides the controls of the tabs first and then shows those of the new one, so a tab need not know
// what was open before. A control added to a tab has to be in the hiding loops as well, or it
// stays on screen after a switch.
void CTheArenaRewardPage::ButtonSwitch(unsigned int nTab)
{
    m_nCurTab = nTab;
    for (unsigned int id : {3207u, 3208u, 3209u, 3210u, 3000u, 3211u, 5108u, 3107u, 3108u, 3109u}) {
        ArenaShow(this, id, false);
    }
    for (unsigned int base : {3100u, 3200u, 4100u, 4200u}) {
        for (unsigned int k = 0; k <= 6; ++k) {
            ArenaShow(this, base + k, false);
        }
    }
    for (unsigned int id = 5100; id <= 5110; ++id) {
        ArenaShow(this, id, false);
    }
    for (unsigned int id = 2000; id <= 2003; ++id) {
        ArenaShow(this, id, true);
    }
    switch (nTab) {
    case 0:
    case 5:
        for (unsigned int id = 5100; id <= 5110; ++id) {
            // Tab 5 uses the king tab's controls except the claim button.
            ArenaShow(this, id, nTab == 0 || id != 5108);
        }
        // Has to come after the loop above, which also shows the scroll bar; this hides it again
        // when the list fits.
        ResetBar(KingView());
        break;
    case 1:
        for (unsigned int id : {3107u, 3108u, 3109u, 3000u}) {
            ArenaShow(this, id, true);
        }
        for (unsigned int id = 3100; id <= 3106; ++id) {
            ArenaShow(this, id, true);
        }
        ResetBar(WeekView());
        break;
    case 2:
        // Selection restarts at the first dan; HandleInput uses this index for the claim and
        // DrawDanRow for the goods.
        m_nSelDan = 0;
        ArenaShow(this, 3211, true);
        for (unsigned int id = 3200; id <= 3210; ++id) {
            ArenaShow(this, id, true);
        }
        break;
    case 3: {
        for (unsigned int id = 4100; id <= 4106; ++id) {
            ArenaShow(this, id, true);
        }
        for (unsigned int id = 4200; id <= 4206; ++id) {
            ArenaShow(this, id, !m_bTopDan || id < 4202);
        }
        CPlayer* pMain = gm::GetMainPlayer();
        const zConfigTable* pAdvance = GetAdvanceTable();
        int nDan = pMain ? pMain->GetFightLevel() : 1;
        // Keeps the level within 1 to 21 for the table lookups; level 0 is read as 1.
        nDan = nDan < 1 ? 1 : (nDan > 21 ? 21 : nDan);
        if (pAdvance) {
            const uint32_t d = static_cast<uint32_t>(nDan);
            hud::SetText(GetControl(4105), hud::Text(pAdvance->cellToInt32(d, "victorydescribeid")));
            hud::SetText(GetControl(4106), hud::Text(pAdvance->cellToInt32(d, "faildescribeid")));
            // The second panel describes the next level, d + 1. At 21 there is none, so its texts
            // are emptied.
            hud::SetText(GetControl(4205), nDan < 21 ? hud::Text(pAdvance->cellToInt32(d + 1, "victorydescribeid")) : "");
            hud::SetText(GetControl(4206), nDan < 21 ? hud::Text(pAdvance->cellToInt32(d + 1, "faildescribeid")) : "");
        }
        break;
    }
    case 4:
        for (unsigned int base : {4100u, 4200u}) {
            for (unsigned int k = 0; k <= 6; ++k) {
                // Controls 3 and 4 of both panels stay hidden, but DrawLadderPanels still uses the
                // rectangle of number 3 to place its labels.
                ArenaShow(this, base + k, k != 3 && k != 4);
            }
        }
        break;
    default:
        break;
    }
}

// ---- Input ----

void CTheArenaRewardPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    const bool bLadder = m_nCurTab >= 4;
    // Handles at most one click per call: every branch that takes one returns.
    if (ArenaClicked(this, 1004)) {
        PlayUiSoundEffect(2);
        if (bLadder) {
            Close(static_cast<int>(m_nCurTab));
            return;
        }
        CInterface* t = gm::GetInterface();
        if (CTheArenaDirectPage* pHub = t ? t->GetTheArenaDirectPage() : nullptr) {
            pHub->m_nViewMode = 0;
        }
        // In the arena view the close button does not hide the page here. It resets the hub's view
        // mode and asks for the ranks, while the ladder view closes directly.
        ArenaHistoryQuery();
        return;
    }
    if (ArenaClicked(this, 3105)) {
        PlayUiSoundEffect(3);
        // A repeated weekly claim is not refused here: the next rank reply disables the button.
        SendClaim(2, 0);
        return;
    }
    if (ArenaClicked(this, 3206)) {
        PlayUiSoundEffect(3);
        // The bound is tested first, as the flag array has four entries. A dan already claimed in
        // this session of the page gets a notice instead of another request.
        if (m_nSelDan >= 4 || m_bDanClaimed[m_nSelDan]) {
            gm::TNoastL(10834, 0x00CCFF);
            return;
        }
        SendClaim(1, 1u << m_nSelDan);
        return;
    }
    if (ArenaClicked(this, 5108)) {
        PlayUiSoundEffect(3);
        if (m_nCurTab == 4) {
            uint8_t cmd[10] = {1, 247};
            const uint32_t dwSub = 296;
            std::memcpy(cmd + 6, &dwSub, 4);
            vx::console::OutputEx(14, "MSG_LADDER_EVERDY_REWARD\n");
            gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), static_cast<int>(sizeof(cmd)));
        } else {
            // A repeated king claim is not refused here: the next rank reply disables the button.
            SendClaim(3, 0);
        }
        return;
    }
    for (unsigned int k = 0; k < 4; ++k) {
        if (ArenaClicked(this, 3207 + k)) {
            PlayUiSoundEffect(3);
            m_nSelDan = k;
            // The one claim button serves four dans, so selecting one loads its own state into the
            // button.
            SetDanReward(m_nDanState[k]);
            return;
        }
    }
    for (unsigned int k = 0; k < 4; ++k) {
        if (!ArenaClicked(this, 2000 + k)) {
            continue;
        }
        PlayUiSoundEffect(3);
        if (!bLadder) {
            // Pressing the open tab does nothing; switching to it again would send the list back
            // to its start through ResetBar.
            if (k != m_nCurTab) {
                ButtonSwitch(k);
            }
        } else if (k + 3 == m_nCurTab) {
        } else if (k == 3) {
            // In the ladder view button k stands for tab k + 3, so button 2 gives tab 5. Button 3
            // is the exception: it opens the gift list page and leaves this tab as it is.
            CInterface* t = gm::GetInterface();
            if (CGiftBagListPage* pGifts = t ? t->GetGiftBagListPage() : nullptr) {
                pGifts->Open(0, 4);
            }
        } else {
            ButtonSwitch(k + 3);
        }
        return;
    }
}

// Walks the entries with the layout of DrawList, but in screen coordinates, to find the goods
// under a tap. The pointer refers into the list itself and is valid until the list is filled
// again.
const CTheArenaRewardPage::RewardGoods* CTheArenaRewardPage::GoodsUnder(const ListView& v, float x, float y)
{
    const RECTF rcView = hud::Rect(this, v.nView);
    const RECTF rcHead = hud::Rect(this, v.nHeader);
    const float fRowH = hud::Height(hud::Rect(this, v.nRow));
    float fTop = rcHead.top + *v.pOffset;
    for (const CONTENT& c : *v.pList) {
        float fRowTop = fTop - fRowH;
        for (size_t g = 0; g < c.vecGoods.size(); ++g) {
            // The four column controls have consecutive ids and set the horizontal place; the row
            // comes from the index. Goods number 5 is in column 1 of the second row.
            const RECTF rcCol = hud::Rect(this, v.nRow + static_cast<unsigned int>(g % 4));
            const float fy = fRowTop - static_cast<float>(g / 4) * (fRowH + 20.0f);
            // The view is tested too, since a cell scrolled out of sight still has a rectangle and
            // could be hit outside the clipped area.
            if (hud::Inside(RECTF{rcCol.left, rcCol.right, fy, fy + fRowH}, x, y) && hud::Inside(rcView, x, y)) {
                return &c.vecGoods[g];
            }
        }
        fTop -= EntryHeight(c, v.nHeader, v.nRow);
    }
    return nullptr;
}

bool CTheArenaRewardPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bTook = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // The first finger owns the gesture until it is lifted; another finger going down is passed to
    // the dialog but starts no drag.
    if (m_nTouchId == -1) {
        m_nTouchId = pTouch->getID();
    } else if (m_nTouchId != pTouch->getID()) {
        return bTook;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (unsigned int id = 2000; id <= 2003; ++id) {
        if (hud::Inside(hud::Rect(this, id), pt.x, pt.y)) {
            // Hides the lit tab's mark and label in the arena view while a tab is held; TouchEnded
            // brings them back.
            m_bShowTabMark = false;
        }
    }
    ListView v;
    if (!CurrentView(&v)) {
        return bTook;
    }
    *v.pDrag = false;
    if (hud::Inside(hud::Rect(this, v.nView), pt.x, pt.y)) {
        // Kept even for a list that does not scroll, because TouchEnded measures the tap distance
        // from it.
        v.ptDown[0] = pt.x;
        v.ptDown[1] = pt.y;
        // Touching the list also stops coasting, so a moving list can be caught.
        if (Scrolls(v)) {
            *v.pDrag = true;
            *v.pInertia = 0;
            *v.pStep = 0.0f;
            v.ptLast[0] = pt.x;
            v.ptLast[1] = pt.y;
        }
    }
    return bTook;
}

bool CTheArenaRewardPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bTook = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    const cc::CCPoint pt = pTouch->getLocation();
    ListView v;
    // y grows upwards, so dragging up raises the offset and reveals later entries. The offset may
    // leave its range here; Glide clamps it before the next drawing.
    if (CurrentView(&v) && *v.pDrag && hud::Inside(hud::Rect(this, v.nView), pt.x, pt.y) &&
        Scrolls(v)) {
        *v.pDelta = pt.y - v.ptLast[1];
        *v.pOffset += *v.pDelta;
        v.ptLast[0] = pt.x;
        v.ptLast[1] = pt.y;
    }
    return bTook;
}

bool CTheArenaRewardPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bTook = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (m_nTouchId == pTouch->getID()) {
        m_nTouchId = -1;
    }
    m_bShowTabMark = true;
    const cc::CCPoint pt = pTouch->getLocation();
    ListView v;
    if (!CurrentView(&v) || !hud::Inside(hud::Rect(this, v.nView), pt.x, pt.y)) {
        return bTook;
    }
    const float dx = pt.x - v.ptDown[0];
    const float dy = pt.y - v.ptDown[1];
    // A lift within 30 px of the start on both axes is a tap and opens the goods details, even if
    // the list moved a little. Anything longer is a drag and can coast.
    if (dx <= 30.0f && dx >= -30.0f && dy <= 30.0f && dy >= -30.0f) {
        if (const RewardGoods* g = GoodsUnder(v, pt.x, pt.y)) {
            OpenGoodsLockPage(this, g->strName.c_str(), -1, 1, 0, 0, 0);
        }
    } else if (*v.pDrag && Scrolls(v)) {
        *v.pDrag = false;
        // Coasting starts from the last movement and runs 90 frames. A last move of 10 px gives a
        // step of about 0.0123; Glide multiplies it by 89, 88 and so on down to 0, which add up to
        // 4005, so the list travels about 49 px further, slowing down evenly. Moves of 1 px or
        // less start nothing.
        if (*v.pDelta > 1.0f || *v.pDelta < -1.0f) {
            *v.pInertia = 90;
            *v.pStep = *v.pDelta * 4.0f / 8100.0f * 2.5f;
        }
        v.ptLast[0] = v.ptLast[1] = 0.0f;
    }
    return bTook;
}

// ---- Frame ----

void CTheArenaRewardPage::Glide(const ListView& v)
{
    if (!Scrolls(v)) {
        return;
    }
    if (*v.pInertia > 0) {
        // Counted down before use, so the last frame adds nothing and the motion ends without a
        // jerk.
        --*v.pInertia;
        *v.pOffset += *v.pStep * static_cast<float>(*v.pInertia);
    }
    *v.pOffset = std::max(0.0f, std::min(*v.pOffset, *v.pExtent));
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(v.nBar))) {
        // The thumb follows the offset in proportion: an offset of 300 in an extent of 600 with a
        // range of 10 gives position 5.
        pBar->SetPos(static_cast<int>(*v.pOffset / *v.pExtent * static_cast<float>(pBar->GetMaxPos())));
    }
}

void CTheArenaRewardPage::DrawList(const ListView& v)
{
    const RECTF rcView = hud::Rect(this, v.nView);
    const RECTF rcHead = hud::Rect(this, v.nHeader);
    const float fRowH = hud::Height(hud::Rect(this, v.nRow));
    // Inside the clip, positions are relative to the view.
    vx::graphics::BeginClipRectRender(&rcView, 0);
    // Painted in three passes, headers, frames, then icons with counts, so a frame that reaches 5
    // px outside its cell cannot cover an icon.
    for (int pass = 0; pass < 3; ++pass) {
        float fTop = rcHead.top - rcView.top + *v.pOffset;
        for (const CONTENT& c : *v.pList) {
            const float h = hud::Height(rcHead);
            const RECTF rcEntry {rcHead.left - rcView.left, rcHead.right - rcView.left, fTop, fTop + h};
            if (pass == 0) {
                hud::Icon(10, 1, rcEntry);
                m_pFont->BeginRenderText();
                m_pFont->RenderText(rcEntry, hud::Text(static_cast<int>(c.nNameId)), 0xFFFFE8C2u, 0xFFFFE8C2u,
                                    0xFFFF7800u, 0xFFFF7800u, 0xFF000000u, 1.0f, 1.0f);
                m_pFont->EndRenderText();
            }
            const float fRowTop = fTop - fRowH;
            for (size_t g = 0; g < c.vecGoods.size(); ++g) {
                const RewardGoods& goods = c.vecGoods[g];
                const RECTF rcCol = hud::Rect(this, v.nRow + static_cast<unsigned int>(g % 4));
                const float fy = fRowTop - static_cast<float>(g / 4) * (fRowH + 20.0f);
                const RECTF rcCell {rcCol.left - rcView.left, rcCol.right - rcView.left, fy, fy + fRowH};
                if (pass == 1 && goods.bFrame) {
                    hud::Icon(15, goods.nQuality + 4, hud::Grow(rcCell, 5.0f));
                } else if (pass == 2) {
                    hud::Icon(goods.nImageSet, goods.nIconId, rcCell);
                    DrawCount(m_pFont, rcCell, goods.nCount, false);
                }
            }
            // The same step as in GoodsUnder; if the two differed, taps would open the wrong
            // goods.
            fTop -= EntryHeight(c, v.nHeader, v.nRow);
        }
    }
    vx::graphics::EndClipRectRender();
}

// Two halves with mirrored colours meet in the middle, so the line is shaded evenly to both sides.
void CTheArenaRewardPage::DrawDivider(unsigned int nID)
{
    const RECTF rc = hud::Rect(this, nID);
    const float fMid = (rc.left + rc.right) / 2.0f;
    const RECTF rcLeft {rc.left, fMid, rc.top, rc.bottom};
    const RECTF rcRight {fMid, rc.right, rc.top, rc.bottom};
    vx::graphics::RenderSolidQuad(&rcLeft, 0xFF201913u, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du);
    vx::graphics::RenderSolidQuad(&rcRight, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du, 0xFF201913u);
}

void CTheArenaRewardPage::DrawFrame()
{
    DrawBackGround();
    hud::Frame(0, m_GroupImg, hud::Rect(this, 1000));
    hud::Frame(0, m_ScrollImg, hud::Rect(this, 1005));
    hud::Icon(0, 189, hud::Rect(this, 1001));
    hud::Icon(12, 3, hud::Rect(this, 1002));
}

void CTheArenaRewardPage::DrawTabLabels()
{
    const bool bLadder = m_nCurTab >= 4;
    // Turns the tab into its button index: ladder tab 5 lights button 2.
    const unsigned int nLit = bLadder ? m_nCurTab - 3 : m_nCurTab;
    if (bLadder || m_bShowTabMark) {
        hud::Frame(0, m_TabImg + 18, hud::Rect(this, 2000 + nLit));
    }
    static const int kArenaLabels[4] = {11580, 11581, 11582, 11583};
    static const int kLadderLabels[4] = {0, 30851, 30708, 30852};
    for (unsigned int k = 0; k < 4; ++k) {
        const int nText = bLadder ? kLadderLabels[k] : kArenaLabels[k];
        if (nText == 0) {
            continue;
        }
        const bool bOn = k == nLit;
        // While a tab is held its mark is gone, and the bright label is left out with it.
        if (bOn && !bLadder && !m_bShowTabMark) {
            continue;
        }
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Rect(this, 2000 + k), hud::Text(nText), bOn ? kArenaGold : kArenaDim, 0xFF000000u,
                            1.0f, 1.0f);
        m_pFont->EndRenderText();
    }
}

// The title goes into control 5102 and the value above its upper edge.
void CTheArenaRewardPage::DrawHeader(const char* pszTitle, const char* pszValue)
{
    const RECTF rc = hud::Rect(this, 5102);
    const float fLine = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc, pszTitle, 0xFFFFFFFFu, 0xFF000000u, 1.0f, 0.9f);
    m_pFont->EndRenderText();
    // Measured at full size and multiplied by the drawing scale of 0.9, otherwise the value would
    // sit left of the centre.
    const float w = m_pFont->GetWidthFromString(pszValue) * 0.9f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText((rc.left + rc.right - w) / 2.0f, rc.bottom + fLine + 5.0f, pszValue, 0xFFFFFFFFu, 0xFF000000u,
                        1.0f, 0.9f);
    m_pFont->EndRenderText();
}

void CTheArenaRewardPage::DrawLadderPanels()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (m_nLadderRow == 0 || !pMain) {
        return;
    }
    if (m_vecLadder.empty()) {
        return;
    }
    // The player's entry is the one whose bracket rows hold the player's row
    // (the smallest key at or above it); the next better bracket goes beside it.
    int nMine = static_cast<int>(m_vecLadder.size()) - 1;
    // With entry keys 1, 3 and 10, a player in row 2 belongs to key 3, index 1. If no key is large
    // enough, the last entry chosen above stands.
    for (size_t k = 0; k < m_vecLadder.size(); ++k) {
        if (m_vecLadder[k].nId >= m_nLadderRow) {
            nMine = static_cast<int>(k);
            break;
        }
    }
    int nPanel = 0;
    // Walks towards the smaller keys for at most two panels. A player already in the first entry
    // gets one panel.
    for (int i = nMine; i >= 0 && nPanel < 2; --i) {
        const CONTENT& c = m_vecLadder[static_cast<size_t>(i)];
        const bool bMine = nPanel == 0;
        const unsigned int base = nPanel == 0 ? 4100u : 4200u;
        const RECTF rcTitle = hud::Rect(this, base + 1);
        hud::Frame(0, m_Static6Img, rcTitle);
        const char* pszTitle = hud::Text(static_cast<int>(c.nNameId));
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rcTitle, pszTitle, bMine ? 0xFF00FF00u : 0xFFFF0000u, 1.0f);
        m_pFont->EndRenderText();
        const float wTitle = m_pFont->GetWidthFromString(pszTitle);
        const float yMid = (rcTitle.top + rcTitle.bottom + static_cast<float>(m_pFont->GetFontSize())) / 2.0f;
        // The right end of the centred title: its middle plus half the title's width, so the
        // suffix follows directly.
        const float xAfter = (rcTitle.left + rcTitle.right + wTitle) / 2.0f;
        if (bMine) {
            m_pFont->BeginRenderText();
            m_pFont->RenderText(rcTitle.left + 20.0f, yMid, ArenaFormat(32004, pMain->GetCurLadderRank()).c_str(),
                                0xFF00FF00u, 1.0f);
            m_pFont->EndRenderText();
            m_pFont->BeginRenderText();
            m_pFont->RenderText(xAfter, yMid, hud::Text(32005), 0xFF00FF00u, 1.0f);
            m_pFont->EndRenderText();
        } else {
            m_pFont->BeginRenderText();
            m_pFont->RenderText(xAfter, yMid, hud::Text(32006), 0xFFFF0000u, 1.0f);
            m_pFont->EndRenderText();
        }
        const RECTF rcGoods = hud::Rect(this, base + 2);
        const RECTF rcLabel = hud::Rect(this, base + 3);
        const float x = (rcGoods.left + rcGoods.right) / 2.0f;
        float yTop = (hud::Rect(this, base).bottom + rcTitle.top) / 2.0f;
        for (const RewardGoods& g : c.vecGoods) {
            // The icons are 85 px high and the next starts 90 px lower, which leaves 5 px between
            // them.
            const RECTF rcIcon {x, x + 85.0f, yTop - 85.0f, yTop};
            hud::Icon(g.nImageSet, g.nIconId, rcIcon);
            DrawCount(m_pFont, rcIcon, g.nCount, false);
            const float yText = rcIcon.bottom - 45.0f + static_cast<float>(m_pFont->GetFontSize()) / 2.0f;
            const char* pszLabel = hud::Text(bMine ? 30848 : 30847);
            m_pFont->BeginRenderText();
            m_pFont->RenderText(rcLabel.left, yText, pszLabel, kArenaText, 1.0f);
            m_pFont->EndRenderText();
            const std::string strLine =
                ArenaFormat(bMine ? 30850 : 30849, hud::Text(static_cast<int>(g.nNameId)), g.nCount);
            m_pFont->BeginRenderText();
            m_pFont->RenderText(rcLabel.left + m_pFont->GetWidthFromString(pszLabel) + 20.0f, yText, strLine.c_str(),
                                kArenaText, 1.0f);
            m_pFont->EndRenderText();
            yTop -= 90.0f;
        }
        ++nPanel;
    }
}

void CTheArenaRewardPage::DrawDanRow()
{
    // The dan list may have fewer rows than there are dan buttons, and in the ladder view Init has
    // not filled it.
    if (m_nSelDan >= m_vecDan.size()) {
        return;
    }
    const CONTENT& c = m_vecDan[m_nSelDan];
    const RECTF rcRow = hud::Rect(this, 3203);
    const RECTF rcCell = hud::Rect(this, 3205);
    const float w = hud::Width(rcCell);
    const int n = static_cast<int>(c.vecGoods.size());
    // Finds the left edge that centres the row. Three goods of width 80 start at the middle - 100
    // - 40 = 140 px to the left, half of their total of 280.
    float x = (rcRow.left + rcRow.right) / 2.0f - static_cast<float>(n / 2) * (w + 20.0f) - (n % 2 ? w / 2.0f : 0.0f);
    for (const RewardGoods& g : c.vecGoods) {
        const RECTF rc {x, x + w, rcCell.top, rcCell.bottom};
        if (g.bFrame) {
            hud::Icon(15, g.nQuality + 4, hud::Grow(rc, 5.0f));
        }
        hud::Icon(g.nImageSet, g.nIconId, rc);
        DrawCount(m_pFont, rc, g.nCount, true);
        x += w + 20.0f;
    }
}

void CTheArenaRewardPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    if (m_nCurTab == 6) {
        return;
    }
    DrawFrame();
    // Painted before DrawControl so that the panels' controls come out on top of these
    // backgrounds.
    if (m_nCurTab == 4) {
        hud::Frame(0, m_StaticImg, hud::Rect(this, 4100));
        hud::Frame(0, m_StaticImg, hud::Rect(this, 4200));
    }
    DrawControl();
    DrawTabLabels();
    ListView v;
    if (CurrentView(&v)) {
        DrawDivider(v.nView == 5109 ? 5101 : 3101);
        // Must run before DrawList, which then paints with an offset already moved and clamped for
        // this frame.
        Glide(v);
        DrawList(v);
    }
    DrawForeground();
    CPlayer* pMain = gm::GetMainPlayer();
    switch (m_nCurTab) {
    case 0: {
        DrawHeader(hud::Text(11580), ArenaFormat(32004, m_nDayRank).c_str());
        // At the server's midnight the ranks are asked for once, not every frame of that second.
        const int64_t nNow = gm::GetServiceTimeUN();
        const std::tm now = GameManager::GetInstance()->GetServiceTime();
        if (nNow > 0 && now.tm_hour == 0 && now.tm_min == 0 && now.tm_sec == 0 && m_nKingAskedDay != nNow) {
            m_nKingAskedDay = nNow;
            ArenaHistoryQuery();
        }
        if (m_bKingClaimed) {
            KingCountdown();
        }
        break;
    }
    case 1:
        DrawHeader(hud::Text(11581), ArenaFormat(32004, m_nWeekRank).c_str());
        if (m_bRankClaimed) {
            // Setting state 3 again rebuilds the button text from the current clock.
            SetRankReward(3);
        }
        break;
    case 2:
        DrawDanRow();
        break;
    case 4:
        DrawLadderPanels();
        break;
    case 5: {
        const int nYesterday = pMain ? pMain->GetYestadayLadderRank() : 0;
        DrawHeader(hud::Text(30841),
                   nYesterday >= 1 ? ArenaFormat(30842, nYesterday).c_str() : hud::Text(30843));
        break;
    }
    default:
        break;
    }
}
