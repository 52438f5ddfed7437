#include "interface/dungeons/EndlessTrialRankPage.h"

#include <algorithm>

#include "game/GameServices.h"
#include "interface/dungeons/EndlessTrialPage.h"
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
struct stRankRequestCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    int32_t nKind;
};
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

RECTF Local(RECTF rc, const RECTF& rcArea)
{
    rc.left -= rcArea.left;
    rc.right -= rcArea.left;
    rc.top -= rcArea.top;
    rc.bottom -= rcArea.top;
    return rc;
}

}  // namespace

bool RankSort(const CEndlessTrialRankPage::ENDLESSTRIALDATA& a, const CEndlessTrialRankPage::ENDLESSTRIALDATA& b)
{
    return a.nFloor > b.nFloor;
}

bool CEndlessTrialRankPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    if (vx::ui::Window* w = GetControl(1003)) {
        w->SetCanBeActive(false);
    }
    if (vx::ui::Window* w = GetControl(2001)) {
        w->ModifyStyle(0, 8192);
        w->Enable(false);
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(w)) {
            pBar->SetMaxPos(0);
            pBar->SetPos(0);
        }
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return bLoaded;
}

int CEndlessTrialRankPage::Init()
{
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
    vx::ui::Window* pBar = GetControl(2001);
    vx::ui::Window* pBack = GetControl(2000);
    if (n <= kVisibleRows) {
        if (pBar) pBar->ShowWindow(false);
        if (pBack) pBack->ShowWindow(true);
        m_nScrollMax = 0;
    } else {
        if (pBar) pBar->ShowWindow(true);
        if (pBack) pBack->ShowWindow(false);
        m_nScrollMax = static_cast<int>(static_cast<float>(n - kVisibleRows) / static_cast<float>(n) *
                                        hud::Height(hud::Rect(pBar)));
        if (auto* p = dynamic_cast<vx::ui::Scrollbar*>(pBar)) {
            p->SetMaxPos(m_nScrollMax);
            p->SetPos(0);
        }
    }
    PlayUiSoundEffect(1);
    BeginPopup();
    if (CEndlessTrialPage* pTower = Table() ? Table()->GetEndlessTrialPage() : nullptr) {
        pTower->Close();
    }
}

void CEndlessTrialRankPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    if (CEndlessTrialPage* pTower = Table() ? Table()->GetEndlessTrialPage() : nullptr) {
        pTower->Open();
    }
}

void CEndlessTrialRankPage::HandleInput()
{
    if (IsVisible() && loginui::Clicked(GetControl(1002))) {
        PlayUiSoundEffect(2);
        Close();
    }
}

float CEndlessTrialRankPage::MaxOffset() const
{
    const int n = static_cast<int>(m_listData.size());
    return n > kVisibleRows ? static_cast<float>(n - kVisibleRows) * kRowHeight : 0.0f;
}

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
    if (n <= kVisibleRows) {
        vx::ui::Static::DrawImage(hud::Rect(this, 2000), m_wScrollbar, false, 0xFFFFFFFF);
    }
    vx::ui::Static::DrawImageEnd();
    const RECTF rcTitle = hud::Rect(this, 1003);
    const float fHalf = hud::Width(rcTitle) / 2.0f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(25, false);
    pUI->DrawIcon(rcTitle.left, rcTitle.top, fHalf, hud::Height(rcTitle), 0xFFFFFFFF, 24);
    pUI->DrawIconFlip(rcTitle.left + fHalf, rcTitle.top, fHalf, hud::Height(rcTitle), 0xFFFFFFFF, 24, true, false);
    pUI->DrawIconEnd();
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rcTitle, hud::Text(10960), 0xFFF1CB9D, 0xFFF1CB9D, 0xffa02318, 0xffa02318, 0xFF000000, 1.5f,
                        1.0f);
    m_pFont->EndRenderText();
    DrawControl();
    DrawForeground();
    if (n > kVisibleRows) {
        m_scroll.Advance();
        const float fMax = MaxOffset();
        m_scroll.Clamp(fMax);
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(2001))) {
            pBar->SetPos(static_cast<int>(m_scroll.fOffset / fMax * static_cast<float>(m_nScrollMax)));
        }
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
        if (i > nFirstRow + kVisibleRows) {
            break;
        }
        if (i < nFirstRow) {
            ++i;
            continue;
        }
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
        const float x = (rcName.left + rcName.right - iw - fNameW) / 2.0f;
        const float fSize = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
        m_pFont->RenderText(x + iw, (rcName.top + rcName.bottom - fSize) / 2.0f, row.strName.c_str(), kTextColour,
                            0.9f);
        vx::format::Format(sz, sizeof(sz), "%d", row.nExtra);
        m_pFont->RenderText(moved(rc3002, i), sz, kTextColour, 0.9f);
        vx::format::Format(sz, sizeof(sz), "%d", row.nFloor);
        m_pFont->RenderText(moved(rc3003, i), sz, kTextColour, 0.9f);
        m_pFont->EndRenderText();
        if (nOccIcon) {
            hud::IconAt(0, nOccIcon, x, (rcName.top + rcName.bottom - ih) / 2.0f);
        }
        ++i;
    }
}

bool CEndlessTrialRankPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !loginui::TakeTouch(m_nTouchID, pTouch->getID())) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (!hud::Inside(hud::Rect(this, 2002), pt.x, pt.y)) {
        return bResult;
    }
    m_scroll.Touch(pt.x, pt.y, static_cast<int>(m_listData.size()) > kVisibleRows);
    return bResult;
}

bool CEndlessTrialRankPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_scroll.bDrag) {
        m_scroll.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CEndlessTrialRankPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    if (!m_scroll.Tap(pt.x, pt.y, static_cast<int>(m_listData.size()) > kVisibleRows)) {
        return bResult;
    }
    if (!hud::Inside(hud::Rect(this, 2002), pt.x, pt.y)) {
        return bResult;
    }
    vx::ui::Dialog* pInfo = Table() ? Table()->GetPage(65) : nullptr;
    if (pInfo && pInfo->IsVisible()) {
        return bResult;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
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
        if (i >= nFirst && hud::Inside(RowRect(i), pt.x, pt.y)) {
            SendPlayerInfo(row);
            break;
        }
        ++i;
    }
    return bResult;
}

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
