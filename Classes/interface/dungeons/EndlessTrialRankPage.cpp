/*
 * Shows the tower ranking as a scrolling list and asks the server about a player whose row is
 * tapped. Open clears the old state and sends the request, but doesn't show the page. Rows are
 * then added one by one through ObtainData, and RelatedOperate, which has to come after the last
 * of them, sorts them, sets up the scroll bar, pops the page up and closes the tower page. Drawing
 * and tapping share the list, the scroll offset and one row formula, so a tap finds the row seen
 * on screen.
 */
#include "interface/dungeons/EndlessTrialRankPage.h"

#include <algorithm>

#include "game/GameServices.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/dungeons/TrialListParts.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PageText.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "net/Command.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

#pragma pack(push, 1)
// Packed to one byte because the bytes are sent as they lie in memory. The 10 bytes are a 2-byte
// head and two 4-byte fields; default alignment could insert padding after the head.
struct stRankRequestCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    int32_t nKind;
};
// The size adds up as 2 for the head, five 4-byte fields, 32 for the name and 4 for the last
// field, 58 in all. A changed field breaks the assertion below rather than the message.
struct stPlayerInfoCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwZero;
    uint32_t dwRoleID;
    uint32_t dwInfoKind;
    uint32_t dwZero2;
    char szName[32];
    uint32_t dwZero3;
};
#pragma pack(pop)
static_assert(sizeof(stRankRequestCmd) == 10, "ranking request is 10 bytes");
static_assert(sizeof(stPlayerInfoCmd) == 58, "player-information request is 58 bytes");

constexpr uint32_t kTextColour = 0xffd8cab4;

CInterface* Table()
{
    return gm::GetInterface();
}

unsigned int OccupationIcon(int32_t nOcc)
{
    switch (nOcc) {
    case 1: return 193;
    case 2: return 36;
    case 3: return 125;
    case 4: return 6;
    default: return 0;  // no icon of its own: none is drawn
    }
}

// Makes a screen rectangle relative to the corner of the clip area, as drawing between
// BeginClipRectRender and EndClipRectRender needs.
RECTF Local(RECTF rc, const RECTF& rcArea)
{
    rc.left -= rcArea.left;
    rc.right -= rcArea.left;
    rc.top -= rcArea.top;
    rc.bottom -= rcArea.top;
    return rc;
}

}  // namespace

// Higher floors come first. The comparison is strict, as the sort requires, and equal floors count
// as equivalent, so they stay in the order in which ObtainData received them.
bool RankSort(const CEndlessTrialRankPage::ENDLESSTRIALDATA& a, const CEndlessTrialRankPage::ENDLESSTRIALDATA& b)
{
    return a.nFloor > b.nFloor;
}

bool CEndlessTrialRankPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    triallist::SetUp(this, 1003, 2001);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return bLoaded;
}

int CEndlessTrialRankPage::Init()
{
    // Rows are only ever appended, so without this a second opening would list the old ranking
    // together with the new one.
    m_listData.clear();
    m_nTouchID = -1;
    m_dwClickGuard = 0;
    m_dwLastClick = 0;
    m_scroll.Reset();
    m_nScrollMax = 0;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    return 1;
}

void CEndlessTrialRankPage::Open()
{
    PlayUiSoundEffect(1);
    // A page already on screen keeps its rows: neither the clearing nor a new request happens,
    // only the sound.
    if (IsVisible()) {
        return;
    }
    Init();
    stRankRequestCmd cmd;
    Cmd::InitCommand(cmd, 1, 59);
    cmd.nKind = -1;
    vx::console::OutputEx(10, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 59);
    gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
}

// The row is taken by value and moved into the list, which spares a second copy of its name. Order
// and duplicates aren't checked here.
void CEndlessTrialRankPage::ObtainData(ENDLESSTRIALDATA data)
{
    m_listData.push_back(std::move(data));
}

void CEndlessTrialRankPage::RelatedOperate()
{
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (m_listData.size() >= 2) {
        m_listData.sort(&RankSort);  // std::list::sort is a stable merge sort
    }
    const int n = static_cast<int>(m_listData.size());
    const bool bScrolls = n > kVisibleRows;
    // The bar gets the share of the list that lies outside the view. With 20 rows and 8 visible
    // that is 12 / 20 = 0.6. A list that fits passes 0, which also avoids dividing by an empty
    // list's size.
    m_nScrollMax = triallist::ShowBar(this, 2001, 2000, bScrolls,
                                      bScrolls ? static_cast<float>(n - kVisibleRows) / static_cast<float>(n) : 0.0f);
    PlayUiSoundEffect(1);
    BeginPopup();
    // The tower page closes after this page has popped up. Its Close ends a popup only if the
    // tower is still the current one, so the ranking stays.
    if (CEndlessTrialPage* pTower = Table() ? Table()->GetEndlessTrialPage() : nullptr) {
        pTower->Close();
    }
}

void CEndlessTrialRankPage::Close() { triallist::CloseToTower(this); }

void CEndlessTrialRankPage::HandleInput() { triallist::HandleClose(this); }

// The offset at which the last rows fill the view: 20 rows with 8 visible give 12 * kRowHeight. A
// list that fits can't scroll.
float CEndlessTrialRankPage::MaxOffset() const
{
    const int n = static_cast<int>(m_listData.size());
    return n > kVisibleRows ? static_cast<float>(n - kVisibleRows) * kRowHeight : 0.0f;
}

// Screen rectangle of a row, used for taps. The shift must match the one in RenderRankingList, or
// a tap would pick another row than the one drawn. At an offset of 3 * kRowHeight, row 3 lies
// exactly on template 2003.
RECTF CEndlessTrialRankPage::RowRect(int nRow) const
{
    RECTF rc = hud::Rect(const_cast<CEndlessTrialRankPage*>(this), 2003);
    const float dy = m_scroll.fOffset - kRowHeight * static_cast<float>(nRow);
    rc.top += dy;
    rc.bottom += dy;
    return rc;
}

void CEndlessTrialRankPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    const int n = static_cast<int>(m_listData.size());
    DrawBackGround();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wGroupBox, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImage(hud::Rect(this, 1001), m_wStatic1, false, 0xFFFFFFFF);
    // A list too short to scroll still gets the empty bar's background, so the frame looks the
    // same.
    if (n <= kVisibleRows) {
        vx::ui::Static::DrawImage(hud::Rect(this, 2000), m_wScrollbar, false, 0xFFFFFFFF);
    }
    vx::ui::Static::DrawImageEnd();
    triallist::DrawTitle(m_pFont, hud::Rect(this, 1003), hud::Text(10960), 0xFFF1CB9D, 0xffa02318);
    DrawControl();
    DrawForeground();
    // Follow runs before the rows are drawn, so the first row below is worked out from this
    // frame's offset.
    if (n > kVisibleRows) {
        triallist::Follow(m_scroll, MaxOffset(), this, 2001, m_nScrollMax);
    }
    const RECTF rcArea = hud::Rect(this, 2002);
    vx::graphics::BeginClipRectRender(&rcArea, 26);
    RenderRankingList(static_cast<int>(m_scroll.fOffset / kRowHeight));
    vx::graphics::EndClipRectRender();
}

void CEndlessTrialRankPage::RenderRankingList(int nFirstRow)
{
    const RECTF rcArea = hud::Rect(this, 2002);
    const RECTF rc3000 = hud::Rect(this, 3000);
    const RECTF rc3001 = hud::Rect(this, 3001);
    const RECTF rc3002 = hud::Rect(this, 3002);
    const RECTF rc3003 = hud::Rect(this, 3003);
    const RECTF rcTemplate = hud::Rect(this, 2003);
    auto moved = [&](RECTF rc, int i) {
        const float dy = m_scroll.fOffset - kRowHeight * static_cast<float>(i);
        rc.top += dy;
        rc.bottom += dy;
        return Local(rc, rcArea);
    };
    const int n = static_cast<int>(m_listData.size());
    // Empty positions up to the eighth get their background only.
    for (int i = n; i < kVisibleRows; ++i) {
        hud::Icon(11, i < 3 ? static_cast<unsigned int>(i + 1) : 4u, moved(rcTemplate, i));
    }
    int i = 0;
    for (const ENDLESSTRIALDATA& row : m_listData) {
        // Goes one row past the visible count, because a list stopped between two rows shows part
        // of a ninth. With a first row of 2, rows 2 to 10 are drawn and the clip area cuts off the
        // excess.
        if (i > nFirstRow + kVisibleRows) {
            break;
        }
        if (i < nFirstRow) {
            ++i;
            continue;
        }
        // The medal follows the rank sent with the row, not its place in the list. Ranks 1 to 3
        // pick backgrounds 1 to 3 and icons 51 to 53; others get background 4 and their number as
        // text.
        const bool bMedal = row.nRank >= 1 && row.nRank <= 3;
        hud::Icon(11, bMedal ? static_cast<unsigned int>(row.nRank) : 4u, moved(rcTemplate, i));
        char sz[32];
        const RECTF rcRank = moved(rc3000, i);
        if (bMedal) {
            float w = 0.0f, h = 0.0f;
            const unsigned int nIcon = 50 + static_cast<unsigned int>(row.nRank);
            hud::IconSize(5, nIcon, &w, &h);
            hud::IconAt(5, nIcon, (rcRank.left + rcRank.right - w) / 2.0f, (rcRank.top + rcRank.bottom - h) / 2.0f);
        }
        m_pFont->BeginRenderText();
        if (!bMedal) {
            vx::format::Format(sz, sizeof(sz), "%d", row.nRank);
            m_pFont->RenderText(rcRank, sz, kTextColour, 0xFF000000, 1.0f, 0.9f);
        }
        const RECTF rcName = moved(rc3001, i);
        const unsigned int nOccIcon = OccupationIcon(row.nRowValue);
        float iw = 0.0f, ih = 0.0f;
        if (nOccIcon) {
            hud::IconSize(0, nOccIcon, &iw, &ih);
        }
        const float fNameW = m_pFont->GetWidthFromString(row.strName.c_str()) * 0.9f;
        // Centres icon and name as one block. In a column from 0 to 200, an icon 30 wide and a
        // name 100 wide start at (200 - 30 - 100) / 2 = 35, with the name at 65. Without an icon
        // iw stays 0 and the name is centred alone.
        const float x = (rcName.left + rcName.right - iw - fNameW) / 2.0f;
        const float fSize = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
        m_pFont->RenderText(x + iw, (rcName.top + rcName.bottom - fSize) / 2.0f, row.strName.c_str(), kTextColour,
                            0.9f);
        vx::format::Format(sz, sizeof(sz), "%d", row.nExtra);
        m_pFont->RenderText(moved(rc3002, i), sz, kTextColour, 0.9f);
        vx::format::Format(sz, sizeof(sz), "%d", row.nFloor);
        m_pFont->RenderText(moved(rc3003, i), sz, kTextColour, 0.9f);
        m_pFont->EndRenderText();
        // Drawn after EndRenderText so that the icon doesn't fall into the open text batch; x was
        // worked out above for both.
        if (nOccIcon) {
            hud::IconAt(0, nOccIcon, x, (rcName.top + rcName.bottom - ih) / 2.0f);
        }
        ++i;
    }
}

bool CEndlessTrialRankPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    triallist::TouchDown(this, 2002, m_nTouchID, m_scroll, pTouch, static_cast<int>(m_listData.size()) > kVisibleRows);
    return bResult;
}

bool CEndlessTrialRankPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    triallist::TouchMove(m_nTouchID, m_scroll, pTouch);
    return bResult;
}

bool CEndlessTrialRankPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    POINTF pt{0.0f, 0.0f};
    if (!triallist::Tapped(this, 2002, m_nTouchID, m_scroll, pTouch,
                           static_cast<int>(m_listData.size()) > kVisibleRows, &pt)) {
        return bResult;
    }
    vx::ui::Dialog* pInfo = Table() ? Table()->GetPage(65) : nullptr;
    // While page 65 is up, a tap on the list behind it asks for nothing.
    if (pInfo && pInfo->IsVisible()) {
        return bResult;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // Allows one request in two seconds: a tap at 10000 blocks others until 12000. The guard is
    // set before the row is looked up, so a tap that hits no row starts the wait too. Init clears
    // it.
    if (dwNow < m_dwClickGuard) {
        return bResult;
    }
    m_dwClickGuard = dwNow + 2000;
    m_dwLastClick = dwNow;
    const int nFirst = static_cast<int>(m_scroll.fOffset / kRowHeight);
    int i = 0;
    for (const ENDLESSTRIALDATA& row : m_listData) {
        if (i > nFirst + kVisibleRows) {
            break;
        }
        // Rows before the first visible one are skipped, and the loop ends at the same last row as
        // the drawing, so a row outside the drawn range can't be picked.
        if (i >= nFirst && hud::Inside(RowRect(i), pt.x, pt.y)) {
            SendPlayerInfo(row);
            break;
        }
        ++i;
    }
    return bResult;
}

// Asks for one player by role number and name. Expects a row from the current list; the name is
// copied into the message, so the row isn't needed after the call.
void CEndlessTrialRankPage::SendPlayerInfo(const ENDLESSTRIALDATA& row)
{
    stPlayerInfoCmd cmd;
    Cmd::InitCommand(cmd, 1, 101);
    cmd.dwRoleID = static_cast<uint32_t>(row.nRoleID);
    // The name goes out cut to 31 bytes on a character boundary, zero-terminated.
    CopyTextCut(cmd.szName, sizeof(cmd.szName), row.strName.c_str());
    vx::console::OutputEx(10, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d]\n", 1, 101, 0);
    gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
}
