#include "interface/dungeons/TestPlacePage.h"

#include <jansson.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "LuaInterface/ScriptRemoteCall.h"
#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/dungeons/TrialListParts.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

// The goods types that take a quality frame.
bool TestPlaceFramed(int nType)
{
    switch (nType) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 10: case 11: case 12: case 13: return true;
    default: return false;
    }
}

void TestPlaceQuality(int nQuality, int* pIcon, uint32_t* pColor)
{
    static const uint32_t kColours[5] = {0xFFD8CAB4, 0xFF0096FF, 0xFFE300E6, 0xFFFF7800, 0xFFFF0000};
    const int q = nQuality >= 0 && nQuality <= 4 ? nQuality : 0;
    *pIcon = 4 + q;
    *pColor = kColours[q];
}

int TestPlaceCell(const zConfigTable* pTable, int nStage, const char* pszFormat, int d)
{
    char szColumn[32];
    vx::format::Format(szColumn, sizeof(szColumn), pszFormat, d);
    return pTable->cellToInt32(static_cast<uint32_t>(nStage), szColumn);
}

CTestPlacePage* TestPlacePage()
{
    CInterface* t = gm::GetInterface();
    return t ? t->GetTestPlacePage() : nullptr;
}

}  // namespace

void TestGoToBuyGold(void*)
{
    OpenCShoppingMallPage(0, TestPlacePage());
}

void TestCancelGoToBuyGold(void*)
{
    CTestPlacePage* p = TestPlacePage();
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

bool CTestPlacePage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return bLoaded;
}

int CTestPlacePage::CountUnlocked() const
{
    CPlayer* pMain = gm::GetMainPlayer();
    const zConfigTable* pTable = GetTestPlaceBossTable();
    if (!pMain || !pTable) {
        return 0;
    }
    int n = 0;
    for (uint32_t r = 1; r <= kMaxStages; ++r) {
        n += pTable->row(r) && pMain->GetRoleLevel() >= pTable->cellToInt32(r, "unlocklevel") ? 1 : 0;
    }
    return n;
}

void CTestPlacePage::SetEnterButton(int nTextID)
{
    if (vx::ui::Window* w = GetControl(2012)) {
        w->ShowWindow(true);
        hud::SetText(w, hud::Text(nTextID));
    }
}

void CTestPlacePage::Open()
{
    if (!InitData()) {
        return;
    }
    FreeTextures();
    m_hBack[0] = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg", false);
    m_hBack[1] = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg", false);
    PlayUiSoundEffect(1);
    BeginPopup();
    m_dwLastFrame = vx::time::GetCurTime();
}

void CTestPlacePage::FreeTextures()
{
    for (unsigned int& h : m_hBack) {
        if (h) {
            vx::graphics::DeleteTexture(h);
            h = 0;
        }
    }
}

void CTestPlacePage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    FreeTextures();
}

int CTestPlacePage::InitData()
{
    CPlayer* pMain = gm::GetMainPlayer();
    const zConfigTable* pVip = GetVipListTable();
    if (!pMain || !GetTestPlaceBossTable() || !pVip) {
        return 0;
    }
    m_nUnlocked = CountUnlocked();
    m_nFreshLimit = pVip->cellToInt32(pMain->GetPlayerProperty().viplevel, "testplacefreshnum");
    m_nFreshUsed = std::min(m_nFreshLimit, pMain->GetVarInt("DW_SHILIANZHIDI_FRESH_NUM"));
    const int nPassed = pMain->GetVarInt("DW_SHILIANZHIDI_STAGE");
    m_bSettled = false;
    if (!m_bOpenFlag) {
        m_nCurStage = nPassed + 1;
        // Opening compares the passed stages with the unlocked ones, the result's
        // settling (SettleResult) the next stage: the same state reads "enter"
        // (160147) here and "all passed" (160146) there. Kept on purpose: the two
        // tests differ only in the button's text.
        if (nPassed < m_nUnlocked) {
            SetEnterButton(160147);
        } else {
            m_nCurStage = m_nUnlocked;
            SetEnterButton(160146);
        }
        if (!InitBossData()) {
            return 0;
        }
    } else {
        m_nCurStage = nPassed;
        if (m_nCurStage < 1) {
            return 0;
        }
        if (m_nCurStage >= m_nUnlocked) {
            m_nCurStage = m_nUnlocked;
            m_bSettled = true;
        }
        if (!InitBossData()) {
            return 0;
        }
        const int nJust = m_nCurStage - 1;
        if (nJust >= 0 && nJust < static_cast<int>(m_vecStages.size())) {
            m_vecStages[static_cast<size_t>(nJust)].bJustPassed = true;
        }
        m_nStampAlpha = 128;
        m_fStampGrowth = 100.0f;
    }
    m_fPitch = hud::Width(hud::Rect(this, 2015));
    m_fStripLength = m_fPitch * static_cast<float>(m_vecStages.size());
    if (m_nCurStage <= 2) {
        m_fOffset = 0.0f;
    } else if (m_nCurStage <= 7) {
        m_fOffset = static_cast<float>(m_nCurStage - 2) * m_fPitch;
    } else {
        m_fOffset = m_fStripLength - AreaWidth();
    }
    m_nGlowAlpha = 255;
    m_bDragging = false;
    m_nMomentum = 0;
    m_fGlide = 0.0f;
    m_fLastDelta = 0.0f;
    return 1;
}

int CTestPlacePage::InitBossData()
{
    CPlayer* pMain = gm::GetMainPlayer();
    const zConfigTable* pTable = GetTestPlaceBossTable();
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    if (!pMain || !pTable || !m_pFont) {
        return 0;
    }
    m_nFreshCost = pTable->cellToInt32(static_cast<uint32_t>(m_nCurStage), "freshcost");
    m_vecStages.clear();
    if (!pMain->HasVar("DW_SHILIANZHIDI_DATA")) {
        SendNotifyToServer("notify_shilianzhidi_data", "", 1);
        return 0;
    }
    const std::string strJson = pMain->GetVarString("DW_SHILIANZHIDI_DATA");
    json_error_t err;
    json_t* pRoot = json_loads(strJson.c_str(), 0, &err);
    if (!pRoot) {
        return 0;
    }
    m_nUnlocked = CountUnlocked();
    const int nCards = std::min(m_nUnlocked, json_is_array(pRoot) ? static_cast<int>(json_array_size(pRoot)) : 0);
    bool bOk = nCards >= 1;
    const float fDescWidth = hud::Width(hud::Rect(this, 2004));
    const zConfigTable* pGoods = GetGoodsTable();
    for (int i = 0; bOk && i < nCards; ++i) {
        json_t* e = json_array_get(pRoot, static_cast<size_t>(i));
        json_t* pStage = e ? json_object_get(e, "stage") : nullptr;
        json_t* pDiffc = e ? json_object_get(e, "diffc") : nullptr;
        json_t* pPass = e ? json_object_get(e, "bpass") : nullptr;
        if (!pStage || !pDiffc || !pPass) {
            bOk = false;
            break;
        }
        BossListInfo card;
        card.nStage = jsonnum::ToInt32(pStage);
        if (card.nStage > kMaxStages) {
            bOk = false;
            break;
        }
        const int d = std::max(1, jsonnum::ToInt32(pDiffc));
        card.nBadgeSet = 28;
        card.nBadgeIcon = card.nStage + 10;
        card.nBossSet = TestPlaceCell(pTable, card.nStage, "imageid%d", d);
        card.nBossIcon = TestPlaceCell(pTable, card.nStage, "iconid%d", d);
        card.nNameID = TestPlaceCell(pTable, card.nStage, "nameid%d", d);
        card.nDiffc = d;
        card.bPass = jsonnum::ToInt32(pPass) > 0;
        const int nDesc = TestPlaceCell(pTable, card.nStage, "desc%d", d);
        if (nDesc > 0) {
            m_pFont->SplitText(hud::Text(nDesc), fDescWidth, card.vecDesc, 0.9f);
        }
        char szColumn[32];
        vx::format::Format(szColumn, sizeof(szColumn), "reward%d", d);
        const char* pszRewards = pTable->cell(static_cast<uint32_t>(card.nStage), szColumn);
        std::string strRewards = pszRewards ? pszRewards : "";
        size_t at = 0;
        while (!strRewards.empty() && at <= strRewards.size()) {
            const size_t end = std::min(strRewards.find('#', at), strRewards.size());
            const std::string piece = strRewards.substr(at, end - at);
            Reward r;
            const size_t colon = piece.find(':');
            if (colon != std::string::npos) {
                r.strName = piece.substr(0, colon);
                r.strAmount = piece.substr(colon + 1);
            }
            if (pGoods && !r.strName.empty() && pGoods->cell(r.strName.c_str(), "nameid")) {
                const char* k = r.strName.c_str();
                r.nNameID = pGoods->cellToInt32(k, "nameid");
                r.nImageSet = pGoods->cellToInt32(k, "imagesetid");
                r.nIcon = pGoods->cellToInt32(k, "iconid");
                r.nType = pGoods->cellToInt32(k, "goodstype");
                r.bFramed = TestPlaceFramed(r.nType);
                TestPlaceQuality(pGoods->cellToInt32(k, "pinzhi"), &r.nFrameIcon, &r.dwColor);
            }
            card.vecReward.push_back(r);
            at = end + 1;
        }
        m_vecStages.push_back(card);
    }
    json_decref(pRoot);
    if (!bOk) {
        m_vecStages.clear();
        return 0;
    }
    return 1;
}

bool CTestPlacePage::JudgeAllPass() const
{
    const auto nPassed = std::count_if(m_vecStages.begin(), m_vecStages.end(),
                                       [](const BossListInfo& c) { return c.bPass; });
    return static_cast<size_t>(nPassed) >= m_vecStages.size();
}

int CTestPlacePage::GetCurStageStar() const
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return 0;
    }
    const int n = std::min(pMain->GetVarInt("DW_SHILIANZHIDI_STAGE"), CountUnlocked());
    return n >= 0 && n < static_cast<int>(m_vecStages.size()) ? m_vecStages[static_cast<size_t>(n)].nDiffc : 0;
}

void CTestPlacePage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    CInterface* t = gm::GetInterface();
    if (loginui::Clicked(GetControl(1000))) {
        PlayUiSoundEffect(2);
        if (CLuaActivityPage* pBar = t ? t->GetLuaActivityPage() : nullptr) {
            pBar->DetectLuaActivityPage();
        }
        Close();
    }
    if (loginui::Clicked(GetControl(2009))) {
        CBossDescPage* pDesc = t ? t->GetBossDescPage() : nullptr;
        if (pDesc && pDesc->Init(hud::Text(184080), this) == 1) {
            pDesc->Open();
        }
    }
    if (loginui::Clicked(GetControl(2013))) {
        CPlayer* pMain = gm::GetMainPlayer();
        CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
        if (m_nFreshUsed < m_nFreshLimit) {
            if (pMain && pMain->GetGold() < static_cast<uint32_t>(m_nFreshCost)) {
                if (pBox) {
                    pBox->Open(hud::Text(180371), EMSG_YESNO, TestGoToBuyGold, TestCancelGoToBuyGold, 180431, 30137,
                               30140, false, false);
                    pBox->SetParentDlg(this);
                    pBox->SetCloseEvent(TestCancelGoToBuyGold);
                }
            } else if (!JudgeAllPass()) {
                SendNotifyToServer("notify_shilianzhidi_fresh_data", "", 1);
            } else if (pBox) {
                pBox->Open(hud::Text(192010), EMSG_OK, TestCancelGoToBuyGold, nullptr, 30136, 0, 30140, false, false);
                pBox->SetParentDlg(this);
                pBox->SetCloseEvent(TestCancelGoToBuyGold);
            }
        } else {
            gm::TNotify(180711, "#00ccff", "", "");
        }
    }
    if (loginui::Clicked(GetControl(2012))) {
        EnterScene(978, 0);
    }
}

bool CTestPlacePage::Scrolls() const
{
    return m_fStripLength > AreaWidth();
}

float CTestPlacePage::AreaWidth() const
{
    return hud::Width(hud::Rect(const_cast<CTestPlacePage*>(this), 1003));
}

RECTF CTestPlacePage::CardRect(int i) const
{
    return hud::Moved(hud::Rect(const_cast<CTestPlacePage*>(this), 2000), static_cast<float>(i) * m_fPitch - m_fOffset,
                      0.0f);
}

RECTF CTestPlacePage::Element(unsigned int nID, const RECTF& rcCard) const
{
    const RECTF rcTemplate = hud::Rect(const_cast<CTestPlacePage*>(this), 2000);
    return hud::Moved(hud::Rect(const_cast<CTestPlacePage*>(this), nID), rcCard.left - rcTemplate.left,
                      rcCard.top - rcTemplate.top);
}

RECTF CTestPlacePage::RewardCell(int i, int k) const
{
    const RECTF rc = Element(2006, CardRect(i));
    const float side = hud::Width(rc);
    const int n = static_cast<int>(m_vecStages[static_cast<size_t>(i)].vecReward.size());
    const float centre = (rc.left + rc.right) / 2.0f;
    float first = 0.0f;
    if (n % 2 == 1) {
        first = centre - side / 2.0f - static_cast<float>(n / 2) * (side + 6.0f);
    } else {
        first = centre - (side + 3.0f) - static_cast<float>(n / 2 - 1) * (side + 6.0f);
    }
    const float left = first + static_cast<float>(k) * (side + 6.0f);
    return RECTF{left, left + side, rc.top, rc.top + side};
}

void CTestPlacePage::SettleResult()
{
    CPlayer* pMain = gm::GetMainPlayer();
    const int nPassed = pMain ? pMain->GetVarInt("DW_SHILIANZHIDI_STAGE") : 0;
    m_nUnlocked = CountUnlocked();
    m_nCurStage = nPassed + 1;
    if (nPassed < 1) {
        if (vx::ui::Window* w = GetControl(2012)) {
            w->ShowWindow(true);
        }
    } else if (nPassed + 1 < m_nUnlocked) {
        // The next stage, not the passed ones as on opening: kept, see InitData.
        SetEnterButton(160147);
    } else {
        m_nCurStage = m_nUnlocked;
        SetEnterButton(160146);
        const int nJust = m_nCurStage - 2;
        if (nJust >= 0 && nJust < static_cast<int>(m_vecStages.size())) {
            m_vecStages[static_cast<size_t>(nJust)].bJustPassed = false;
        }
    }
    m_bOpenFlag = false;
    m_bSettled = true;
}

void CTestPlacePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    const int nElapsed = static_cast<int>(dwNow - m_dwLastFrame);
    m_dwLastFrame = dwNow;
    if (m_bOpenFlag) {
        m_nStampAlpha = std::min(255, m_nStampAlpha + nElapsed * 128 / 500);
        m_fStampGrowth = std::max(0.0f, m_fStampGrowth - static_cast<float>(nElapsed * 100 / 500));
        if (m_nStampAlpha >= 255 && !m_bSettled) {
            SettleResult();
        }
    }
    hud::Halves(m_hBack[0], m_hBack[1]);
    DrawBackGround();
    triallist::DrawTitle(m_pFont, hud::Rect(this, 1001), hud::Text(180706), 0xFFF1CB9D, 0xFFA02318);
    DrawControl();
    if (Scrolls()) {
        if (m_nMomentum > 0) {
            --m_nMomentum;
            m_fOffset += m_fGlide * static_cast<float>(m_nMomentum);
        }
        m_fOffset = std::max(0.0f, std::min(m_fStripLength - AreaWidth(), m_fOffset));
    }
    // The glow's direction is this page's own.
    if (m_bGlowRising) {
        m_nGlowAlpha += 10;
        if (m_nGlowAlpha >= 255) {
            m_nGlowAlpha = 255;
            m_bGlowRising = false;
        }
    } else {
        m_nGlowAlpha -= 10;
        if (m_nGlowAlpha < 11) {
            m_nGlowAlpha = 0;
            m_bGlowRising = true;
        }
    }
    if (m_fPitch <= 0.0f) {
        return;
    }
    RenderInfo(static_cast<int>(m_fOffset / m_fPitch));
    if (vx::ui::Window* w = GetControl(2012)) {
        w->Enable(!m_vecStages.empty() && !JudgeAllPass());
    }
}

void CTestPlacePage::RenderInfo(int nFirst)
{
    const float fArea = AreaWidth();
    int nLast = nFirst + static_cast<int>(fArea / m_fPitch);
    if (fArea / m_fPitch != static_cast<float>(static_cast<int>(fArea / m_fPitch))) {
        ++nLast;
    }
    const RECTF rcArea = hud::Rect(this, 1003);
    vx::graphics::BeginClipRectRender(&rcArea, 144);
    // Drawing inside the clip is relative to its corner.
    for (int i = std::max(0, nFirst); i <= nLast && i < static_cast<int>(m_vecStages.size()); ++i) {
        RenderCard(i, hud::Moved(CardRect(i), -rcArea.left, -rcArea.top));
    }
    vx::graphics::EndClipRectRender();
}

void CTestPlacePage::RenderCard(int i, const RECTF& rcCard)
{
    const BossListInfo& card = m_vecStages[static_cast<size_t>(i)];
    if (i == m_nCurStage - 1) {
        hud::Icon(3, 18, hud::Grow(rcCard, 20.0f), (static_cast<uint32_t>(m_nGlowAlpha) << 24) | 0xFFFFFF);
    }
    hud::Icon(28, 0, rcCard);
    hud::Icon(28, 10, Element(2001, rcCard));
    hud::Icon(static_cast<unsigned int>(card.nBadgeSet), static_cast<unsigned int>(card.nBadgeIcon),
              Element(2011, rcCard));
    hud::Icon(static_cast<unsigned int>(card.nBossSet), static_cast<unsigned int>(card.nBossIcon),
              Element(2002, rcCard), 0xFFFFFFFF, card.bPass);
    const RECTF rcStars = Element(2014, rcCard);
    const float fStar = hud::Width(rcStars) / 5.0f;
    for (int s = 0; s < 5; ++s) {
        const float left = rcStars.left + fStar * static_cast<float>(s);
        const float side = std::min(fStar, hud::Height(rcStars));
        hud::Icon(0, s < card.nDiffc ? 37u : 200u, RECTF{left, left + side, rcStars.top, rcStars.top + side});
    }
    const RECTF rcName = Element(2003, rcCard);
    hud::Icon(0, 135, rcName);
    const RECTF rcPower = Element(1004, rcCard);
    const RECTF rcTip = Element(2005, rcCard);
    hud::Icon(0, 189, rcTip);
    if (m_pFont) {
        char sz[32];
        m_pFont->BeginRenderText();
        // An outline keeps the light name readable on the light band.
        m_pFont->RenderText(rcName, hud::Text(card.nNameID), 0xFFFFFDF3, 0xFF000000, 1.0f, 1.2f);
        const char* pszPower = hud::Text(40224);
        const float fLabel = m_pFont->GetWidthFromString(pszPower) * 0.8f;
        const float fSize = static_cast<float>(m_pFont->GetFontSize()) * 0.8f;
        const float y = (rcPower.top + rcPower.bottom - fSize) / 2.0f;
        m_pFont->RenderText(rcPower.left, y, pszPower, 0xFF000000, 0.8f);
        const zConfigTable* pTable = GetTestPlaceBossTable();
        vx::format::Format(sz, sizeof(sz), "%d", pTable ? TestPlaceCell(pTable, card.nStage, "power%d", card.nDiffc) : 0);
        m_pFont->RenderText(rcPower.left + fLabel, y, sz, 0xFF682828, 0.8f);
        const RECTF rcDesc = Element(2004, rcCard);
        const float fLine = static_cast<float>(m_pFont->GetFontSize()) * 0.9f + 2.0f;
        for (size_t l = 0; l < card.vecDesc.size(); ++l) {
            m_pFont->RenderText(rcDesc.left, rcDesc.bottom - fLine * static_cast<float>(l + 1),
                                card.vecDesc[l].c_str(), 0xFF000000, 0.9f);
        }
        m_pFont->RenderText(rcTip, hud::Text(180707), 0xFFFFDE50, 1.0f);
        m_pFont->EndRenderText();
    }
    for (size_t k = 0; k < card.vecReward.size(); ++k) {
        const Reward& r = card.vecReward[k];
        const RECTF rcArea = hud::Rect(this, 1003);
        const RECTF rcCell = hud::Moved(RewardCell(i, static_cast<int>(k)), -rcArea.left, -rcArea.top);
        if (r.bFramed) {
            hud::Icon(15, static_cast<unsigned int>(r.nFrameIcon), rcCell);
        }
        hud::Icon(static_cast<unsigned int>(r.nImageSet), static_cast<unsigned int>(r.nIcon), rcCell);
        if (m_pFont) {
            char sz[64];
            FormatCut(sz, sizeof(sz), hud::Text(160149), r.strAmount.c_str());
            m_pFont->BeginRenderText();
            m_pFont->RenderText(RECTF{rcCell.left, rcCell.right, rcCell.top - 18.0f, rcCell.top}, sz, 0xFF000000, 0.8f);
            m_pFont->EndRenderText();
        }
    }
    if (card.bPass) {
        RECTF rcStamp = Element(2007, rcCard);
        uint32_t dwColour = 0xFFFFFFFF;
        if (card.bJustPassed && m_bOpenFlag) {
            const float h = hud::Height(rcStamp);
            const float ratio = h > 0.0f ? hud::Width(rcStamp) / h : 4.0f;
            rcStamp = hud::Grow(rcStamp, ratio * m_fStampGrowth, m_fStampGrowth);
            dwColour = (static_cast<uint32_t>(m_nStampAlpha) << 24) | 0xFFFFFF;
        }
        hud::Icon(4, 6, rcStamp, dwColour);
    }
    if (i + 1 < static_cast<int>(m_vecStages.size())) {
        hud::Icon(16, 6, Element(2010, rcCard));
    }
}

bool CTestPlacePage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_fStartX = pt.x;
    m_fStartY = pt.y;
    m_nPressedCard = -1;
    m_nPressedReward = -1;
    if (!hud::Inside(hud::Rect(this, 1003), pt.x, pt.y)) {
        return bResult;
    }
    if (Scrolls()) {
        m_bDragging = true;
        m_nMomentum = 0;
        m_fGlide = 0.0f;
        m_fLastX = pt.x;
        m_fLastDelta = 0.0f;
    }
    for (int i = 0; i < static_cast<int>(m_vecStages.size()); ++i) {
        for (int k = 0; k < static_cast<int>(m_vecStages[static_cast<size_t>(i)].vecReward.size()); ++k) {
            if (hud::Inside(RewardCell(i, k), pt.x, pt.y)) {
                m_nPressedCard = i;
                m_nPressedReward = k;
                return bResult;
            }
        }
    }
    return bResult;
}

bool CTestPlacePage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !m_bDragging || !Scrolls()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const float dx = pt.x - m_fLastX;
    m_fLastX = pt.x;
    m_fLastDelta = -dx;
    m_fOffset -= dx;
    return bResult;
}

bool CTestPlacePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (!loginui::MovedFar(m_fStartX, m_fStartY, pt.x, pt.y)) {
        if (m_nPressedCard >= 0 && m_nPressedCard < static_cast<int>(m_vecStages.size())) {
            const auto& rewards = m_vecStages[static_cast<size_t>(m_nPressedCard)].vecReward;
            if (m_nPressedReward >= 0 && m_nPressedReward < static_cast<int>(rewards.size())) {
                OpenGoodsLockPage(this, rewards[static_cast<size_t>(m_nPressedReward)].strName.c_str(), -1, 1, 0, 0,
                                  0);
            }
        }
    } else if (m_bDragging && (m_fLastDelta > 1.0f || m_fLastDelta < -1.0f)) {
        m_nMomentum = 90;
        m_fGlide = m_fLastDelta * 4.0f / 8100.0f * 2.5f;
    }
    m_bDragging = false;
    m_nPressedCard = -1;
    m_nPressedReward = -1;
    return bResult;
}
