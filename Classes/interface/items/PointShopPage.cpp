// The score and token shops' shared frame.
//   Data and opening: InitData, MakeLooks, Create, Open, Close, BuyGoodsByScores
//   Frame: Render, RelatedOutput, RenderCountdown, RenderRefresh
//   Input: HandleInput, TouchBegan, TouchMoved, TouchEnded

#include "interface/items/PointShopPage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/ScriptUtils.h"
#include "interface/framework/Interface.h"
#include "interface/hud/BossDescPage.h"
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

CPlayer* Main() { return GameManager::GetInstance()->GetMainPlayer(); }
const char* Text(int nID) { return vx::language::GetStringByID(nID); }

bool Clicked(vx::ui::Dialog* pPage, unsigned int nID)
{
    auto* b = dynamic_cast<vx::ui::Button*>(pPage->GetControl(nID));
    return b && b->TestClick();
}

bool FramedType(int nType)
{
    switch (nType) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 10: case 11: case 12: case 13:
        return true;
    default:
        return false;
    }
}

}  // namespace

// ---- Data and opening ----

CPointShopPage::~CPointShopPage()
{
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
}

int CPointShopPage::InitData(json_t* pRoot)
{
    const int nAccepted = m_data.Read(pRoot, m_kind.bTokenShop);
    m_dwCountdown = static_cast<uint32_t>(std::max(m_data.nLastTime, 0));
    m_dwShownCountdown = UINT32_MAX;
    MakeLooks();
    return nAccepted;
}

void CPointShopPage::MakeLooks()
{
    const zConfigTable* pGoods = GetGoodsTable();
    for (int i = 0; i < tagScoreShopData::kCells; ++i) {
        const tagScoreShopData::tagCell& c = m_data.cells[i];
        CellLook& l = m_look[i];
        l = CellLook{};
        if (!pGoods || c.strGoods.empty()) {
            continue;
        }
        const char* n = c.strGoods.c_str();
        l.nNameID = pGoods->cellToInt32(n, "nameid");
        unsigned int dwColour = 0;
        GameManager::GetGoodsColorAndIconID(pGoods->cellToInt32(n, "pinzhi"), dwColour, l.nFrameIcon);
        l.dwColour = dwColour;
        l.bFrame = FramedType(pGoods->cellToInt32(n, "goodstype"));
        l.nImageSet = pGoods->cellToInt32(n, "imagesetid");
        l.nIcon = pGoods->cellToInt32(n, "iconid");
        if (c.nNum < 2) {
            FormatCut(l.szName, sizeof(l.szName), "%s", Text(l.nNameID));
        } else {
            FormatCut(l.szName, sizeof(l.szName), Text(180498), Text(l.nNameID), c.nNum);
        }
        std::snprintf(l.szCost, sizeof(l.szCost), "%d", c.nCost);
        FormatCut(l.szBuy, sizeof(l.szBuy), Text(180504), c.Remaining());
    }
}

bool CPointShopPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (m_kind.bClipCells) {
        if (vx::ui::Window* p = GetControl(3002)) {
            p->ShowWindow(false);
        }
    }
    return true;
}

void CPointShopPage::Open()
{
    PlayUiSoundEffect(1);
    m_nHeldCell = -1;
    CPlayer* pMain = Main();
    m_nPoints = pMain ? pMain->GetVarInt(m_kind.pszPointsVar) : 0;
    m_dwLastTick = vx::time::GetCurTime();
    m_nRefreshCost = kRefreshCost;
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
    m_hBack[0] = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg", false);
    m_hBack[1] = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg", false);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButton);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal2", m_wStatic2);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    BeginPopup();
}

void CPointShopPage::Close()
{
    ShowWindow(false);
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
    vx::ui::Dialog* pParent = m_pCurOpenPage;
    m_pCurOpenPage = nullptr;
    if (pParent && pParent->IsVisible()) {
        pParent->BeginPopup();
    }
}

void CPointShopPage::BuyGoodsByScores(unsigned int)
{
    if (m_nLastPressed > 0) {
        m_nLastPressed = 0;
    }
}

bool CPointShopPage::CellShown(int i) const
{
    return i >= 0 && i < m_data.nCellsInUse && (!m_kind.bNamedCellsOnly || m_look[i].nNameID != 0);
}

RECTF CPointShopPage::CellRect(int i)
{
    const RECTF t = hud::Rect(this, i % 2 == 0 ? 1008 : 1009);
    const float dy = static_cast<float>(i / 2) * kRowStep;
    return RECTF{t.left, t.right, t.top - dy, t.bottom - dy};
}

RECTF CPointShopPage::BuyRect(int i)
{
    const RECTF c = CellRect(i);
    return RECTF{c.right - 145.0f, c.right - 25.0f, c.top + 17.5f, c.top + 66.5f};
}

RECTF CPointShopPage::IconRect(int i)
{
    const RECTF c = CellRect(i);
    return RECTF{c.left + 25.0f, c.left + 105.0f, c.top + 17.5f, c.top + 97.5f};
}

// ---- Frame ----

void CPointShopPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    CPlayer* pMain = Main();
    m_nPoints = pMain ? pMain->GetVarInt(m_kind.pszPointsVar) : 0;
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::BeginSelfAlphaBlendMode(1, 0);
    vx::graphics::RenderTexture(0.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFFu, m_hBack[0], false);
    vx::graphics::RenderTexture(fW / 2.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFFu, m_hBack[1], false);
    vx::graphics::EndSelfAlphaBlendMode();
    DrawBackGround();
    const RECTF title = hud::Rect(this, 1001);
    const float fHalf = hud::Width(title) / 2.0f;
    hud::Icon(25, 24, RECTF{title.left, title.left + fHalf + 5.0f, title.top, title.bottom});
    // The right half mirrored: drawn from its right edge leftwards.
    hud::Icon(25, 24, RECTF{title.right, title.left + fHalf - 0.5f, title.top, title.bottom});
    m_pFont->BeginRenderText();
    m_pFont->RenderText(title, Text(m_kind.nTitleText), 0xFFF1CB9Du, 0xFFF1CB9Du, 0xFFA02318u, 0xFFA02318u,
                        0xFF000000u, 1.0f, 1.5f);
    m_pFont->EndRenderText();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wGroupBox, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(this, 2000), m_wStatic1, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    DrawControl();
    DrawForeground();
    RelatedOutput();

    hud::Icon(0, m_kind.nPointsIcon, hud::Rect(this, 2003));
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%d", m_nPoints);
    const RECTF value = hud::Rect(this, 2004);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(value.left, value.top + (hud::Height(value) - fs) / 2.0f, sz, 0xFF682828u, 1.0f);
    m_pFont->EndRenderText();

    const uint32_t dwNow = vx::time::GetCurTime();
    if (dwNow - m_dwLastTick > 1000) {
        if (m_dwCountdown < 2) {
            // Kept as the shop renews: at 0 the offers are asked for again once a second.
            m_dwCountdown = 0;
            Request(1, 0);
        } else {
            --m_dwCountdown;
        }
        m_dwLastTick = dwNow;
    }
    RenderCountdown();
    RenderRefresh();
}

void CPointShopPage::RelatedOutput()
{
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    (void)fs;
    const RECTF clip = hud::Rect(this, 3001);
    // Inside the clip drawing is relative to its lower-left corner.
    const float dx = m_kind.bClipCells ? clip.left : 0.0f, dy = m_kind.bClipCells ? clip.top : 0.0f;
    if (m_kind.bClipCells) {
        vx::graphics::BeginClipRectRender(&clip, 170002);
    }
    for (int i = 0; i < m_data.nCellsInUse && i < tagScoreShopData::kCells; ++i) {
        if (!CellShown(i)) {
            continue;
        }
        const tagScoreShopData::tagCell& c = m_data.cells[i];
        const CellLook& l = m_look[i];
        RECTF rc = CellRect(i);
        rc = RECTF{rc.left - dx, rc.right - dx, rc.top - dy, rc.bottom - dy};
        const float x0 = rc.left, x1 = rc.right, y0 = rc.top, y1 = rc.bottom;
        vx::ui::Static::DrawImageBegin(16);
        vx::ui::Static::DrawImage(rc, m_wStatic2, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
        if (l.bFrame) {
            hud::IconAt(15, static_cast<unsigned>(l.nFrameIcon), x0 + 25.0f, y0 + 17.5f);
        }
        const RECTF icon{x0 + 30.0f, x0 + 110.0f, y0 + 22.5f, y0 + 102.5f};
        hud::Icon(static_cast<unsigned>(l.nImageSet), static_cast<unsigned>(l.nIcon), icon);
        if (c.SoldOut()) {
            hud::Icon(27, 8, icon);
        }
        hud::Icon(0, m_kind.nPointsIcon, RECTF{x0 + 120.0f, x0 + 153.0f, y0 + 25.0f, y0 + 58.0f});
        const RECTF buy{x1 - 145.0f, x1 - 25.0f, y0 + 17.5f, y0 + 66.5f};
        const vx::ui::Button::BTNSTATUS eLook = c.SoldOut()      ? vx::ui::Button::BTN_DISABLED
                                                : m_nHeldCell == i ? vx::ui::Button::BTN_PUSHED
                                                                   : vx::ui::Button::BTN_NORMAL;
        vx::ui::Button::DrawImageBegin(0);
        vx::ui::Button::DrawImage(buy, m_wButton, eLook, false, 0xFFFFFFFFu);
        vx::ui::Button::DrawImageEnd();
        m_pFont->BeginRenderText();
        m_pFont->RenderTextEx(x0 + 120.0f, y1 - 47.5f, l.szName, l.dwColour, 1.0f);
        m_pFont->RenderText(x0 + 153.0f, y0 + 30.0f, l.szCost, 0xFFD8CAB4u, 1.0f);
        m_pFont->RenderText(buy, l.szBuy, 0xFF000000u, 1.0f);
        m_pFont->EndRenderText();
    }
    if (m_kind.bClipCells) {
        vx::graphics::EndClipRectRender();
    }
}

void CPointShopPage::RenderCountdown()
{
    if (m_dwShownCountdown != m_dwCountdown) {
        m_dwShownCountdown = m_dwCountdown;
        std::string strTime;
        SetTimetoStr(m_dwCountdown, strTime, true);
        FormatCut(m_szCountdown, sizeof(m_szCountdown), Text(180296), strTime.c_str());
    }
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, m_kind.nCountdownID), m_szCountdown, 0xFFD47C25u, 0xFF000000u, 1.0f, 1.0f);
    m_pFont->EndRenderText();
}

void CPointShopPage::RenderRefresh()
{
    const RECTF rc = hud::Rect(this, m_kind.nRefreshID);
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    char szCost[64];
    std::snprintf(szCost, sizeof(szCost), "%d%s", m_nRefreshCost, Text(180266));
    const char* pszLabel = Text(180295);
    const float w1 = m_pFont->GetWidthFromString(pszLabel), w2 = m_pFont->GetWidthFromString(szCost);
    float x = rc.left + (hud::Width(rc) - (w1 + 33.0f + w2)) / 2.0f;
    const float y = rc.top + (hud::Height(rc) - fs) / 2.0f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, y, pszLabel, 0xFF000000u, 1.0f);
    m_pFont->EndRenderText();
    x += w1;
    hud::Icon(0, 29, RECTF{x, x + 33.0f, rc.top + (hud::Height(rc) - 33.0f) / 2.0f,
                          rc.top + (hud::Height(rc) + 33.0f) / 2.0f});
    x += 33.0f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, y, szCost, 0xFF000000u, 1.0f);
    m_pFont->EndRenderText();
}

// ---- Input ----

void CPointShopPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (Clicked(this, 1004)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (Clicked(this, 3000)) {
        PlayUiSoundEffect(2);
        CInterface* t = GameManager::GetInstance()->GetInterface();
        CBossDescPage* pRules = t ? t->GetBossDescPage() : nullptr;
        char szID[16];
        std::snprintf(szID, sizeof(szID), "%d", m_kind.nHelpText);
        if (pRules && pRules->Init(szID, this) == 1) {
            pRules->Open();
        }
    } else if (Clicked(this, m_kind.nRefreshID)) {
        CPlayer* pMain = Main();
        if (pMain && static_cast<int64_t>(pMain->GetGold()) < m_nRefreshCost) {
            GameManager::GetInstance()->TNotify(160038, "#00ccff", "", "");
        } else if (pMain) {
            Request(1, 1);
        }
    } else if (Clicked(this, 2003)) {
        LookUp(m_kind.bTokenShop ? "lingpai" : "rongyuzhi");
    }
}

bool CPointShopPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (int i = 0; i < m_data.nCellsInUse && i < tagScoreShopData::kCells; ++i) {
        if (CellShown(i) && hud::Inside(BuyRect(i), pt.x, pt.y)) {
            m_nHeldCell = i;
            break;
        }
    }
    return bResult;
}

bool CPointShopPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch && m_nHeldCell >= 0) {
        const cc::CCPoint pt = pTouch->getLocation();
        if (!hud::Inside(BuyRect(m_nHeldCell), pt.x, pt.y)) {
            m_nHeldCell = -1;
        }
    }
    return bResult;
}

bool CPointShopPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_nHeldCell < 0) {
        for (int i = 0; i < m_data.nCellsInUse && i < tagScoreShopData::kCells; ++i) {
            if (CellShown(i) && hud::Inside(IconRect(i), pt.x, pt.y)) {
                LookUp(m_data.cells[i].strGoods.c_str());
                break;
            }
        }
        return bResult;
    }
    const tagScoreShopData::tagCell& c = m_data.cells[m_nHeldCell];
    m_nHeldCell = -1;
    PlayUiSoundEffect(3);
    m_nLastPressed = c.nIndex;
    CPlayer* pMain = Main();
    if (!c.SoldOut() && pMain) {
        if (pMain->GetVarInt(m_kind.pszPointsVar) < c.nCost) {
            GameManager::GetInstance()->TNotify(m_kind.nShortNotice, "#00ccff", "", "");
        } else {
            pMain->BuyGoodsCostScore(c.nIndex, m_kind.nBuyType);
        }
    }
    return bResult;
}
