#include "interface/activities/RewardPage.h"

#include <algorithm>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/activities/LuckyDrawPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/results/ResultGoods.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Pages;
using pages::Text;

const char* const kRewardTextures[4] = {"interfacetexture/xinwupin.png", "interfacetexture/xinwupin_biaoti.png",
                                        "interfacetexture/quan_2.png", "interfacetexture/bj_3.png"};
enum { kRewardPicture = 0, kRewardTitle = 1, kRewardFrame = 2, kRewardLight = 3 };
constexpr size_t kRewardRowMax = 8;
constexpr float kRewardGap = 30.0f;

uint32_t RewardAlpha(uint32_t dwColor, float fAlpha)
{
    const uint32_t a = static_cast<uint32_t>(std::clamp(fAlpha, 0.0f, 255.0f));
    return (dwColor & 0x00FFFFFFu) | (a << 24);
}

uint32_t RewardNameColour(int nQuality)
{
    static const uint32_t kColours[6] = {0xFFFFFFFFu, 0xFF00F000u, 0xFF0066FFu,
                                         0xFFF000F0u, 0xFFFFC600u, 0xFFEE0000u};
    return nQuality >= 0 && nQuality < 6 ? kColours[nQuality] : 0xFFFFFFFFu;
}

RECTF RewardRect(float l, float t, float w, float h)
{
    RECTF rc;
    rc.left = l;
    rc.right = l + w;
    rc.top = t;
    rc.bottom = t + h;
    return rc;
}

}  // namespace

float CRewardPage::s_fCellW = 0.0f;
float CRewardPage::s_fCellH = 0.0f;

CRewardPage::~CRewardPage()
{
    for (unsigned int& h : m_hTex) {
        vx::graphics::DeleteTexture(h);
    }
}

bool CRewardPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_vGoods.reserve(kRewardRowMax * 2);
    m_vShown.reserve(kRewardRowMax);
    return bLoaded;
}

float CRewardPage::CountTextX(float x, float w, float fTextWidth, int nCount)
{
    return nCount >= 100000 ? x + (w - fTextWidth) / 2.0f : x + w - (fTextWidth + 5.0f);
}

void CRewardPage::ShowReward(bool bShow)
{
    m_bShowReward = bShow;
    if (bShow && m_bHeldByGuide && !IsVisible() && !m_vGoods.empty() &&
        !GameManager::GetInstance()->NewGuide_GetGuideFlag()) {
        Open();
    }
}

void CRewardPage::SetGoodsData(const goodsDropOut& drop)
{
    const zConfigTable* pGoods = GetGoodsTable();
    const int nQuality = pGoods ? pGoods->cellToInt32(drop.strName.c_str(), "pinzhi") : 0;
    for (goodsDropOut& d : m_vGoods) {
        if (d.strName == drop.strName && d.nQuality == nQuality) {
            d.nCount += drop.nCount;
            return;
        }
    }
    m_vGoods.push_back(drop);
    if (!IsVisible()) {
        Open();
    }
}

void CRewardPage::Open()
{
    m_pReturn = nullptr;
    GameManager* pManager = GameManager::GetInstance();
    m_bHeldByGuide = pManager->NewGuide_GetGuideFlag();
    if (m_bHeldByGuide) {
        return;
    }
    const E_GAMESTATE eState = pManager->GetGameState();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (eState != E_FIGHTLOOP && eState != E_JINGJICHANG && eState != E_SPIDERCAVE) {
        vx::ui::Dialog* pPopup = pUI->GetPopUpDialog();
        if (pPopup && pPopup != this) {
            m_pReturn = pPopup;
        }
    }
    for (int i = 0; i < 4; ++i) {
        vx::graphics::DeleteTexture(m_hTex[i]);
        m_hTex[i] = vx::graphics::CreateTexture(kRewardTextures[i]);
    }
    PlayUiSoundEffect(1);
    ShowWindow(true);
    BeginPopup();
    m_fOpenTime = static_cast<float>(vx::time::GetCurTime());
}

void CRewardPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    if (CLuckyDrawPage* pDraw = Pages() ? Pages()->GetLuckyDrawPage() : nullptr) {
        pDraw->TakeBackPopup();
    }
    if (m_pReturn && gm::GetGameState() == E_MAINLOOP) {
        vx::ui::Dialog* pPopup = pUI->GetPopUpDialog();
        if (pPopup && pPopup != this) {
            pPopup->BeginPopup();
        } else {
            m_pReturn->BeginPopup();
        }
    }
    m_pReturn = nullptr;
    for (unsigned int& h : m_hTex) {
        vx::graphics::DeleteTexture(h);
        h = 0;
    }
    m_vGoods.clear();
    m_vShown.clear();
    m_nStage = 0;
    m_bRowShown = false;
    m_fScale = 0.85f;
    m_fOpenTime = 0.0f;
    m_fLightAngle = 0.0f;
    m_bShowReward = false;
    m_bHeldByGuide = false;
}

bool CRewardPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return vx::ui::Dialog::TouchBegan(pTouch, pEvent);
}

bool CRewardPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return vx::ui::Dialog::TouchMoved(pTouch, pEvent);
}

bool CRewardPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !m_vGoods.empty()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    if (pt.x >= 0.0f && pt.x <= fW && pt.y >= 0.0f && pt.y <= fH) {
        Close();
    }
    return bResult;
}

void CRewardPage::LayOutRow()
{
    if (s_fCellW <= 0.0f) {
        const RECTF rc = hud::Rect(this, 1003);
        s_fCellW = hud::Width(rc);
        s_fCellH = hud::Height(rc);
    }
    const size_t n = std::min(kRewardRowMax, m_vGoods.size());
    if (n < 1 || m_bRowShown) {
        return;
    }
    m_vShown.clear();
    const float W = s_fCellW;
    const int nHalf = static_cast<int>(n) / 2;
    const float fHalf = n % 2 == 1 ? W / 2.0f + static_cast<float>(nHalf) * (W + kRewardGap)
                                   : W + 15.0f + static_cast<float>(nHalf - 1) * (W + kRewardGap);
    const float fLeft = static_cast<float>(vx::graphics::GetDesignWidth()) / 2.0f - fHalf;
    const float fY = static_cast<float>(vx::graphics::GetDesignHeight()) * 0.45f;
    for (size_t i = 0; i < n; ++i) {
        goodsDropOut& d = m_vGoods[i];
        d.vPos.x = fLeft + static_cast<float>(i) * (W + kRewardGap);
        d.vPos.y = fY;
        d.fAge = 0.0f;
        m_vShown.push_back(d);
    }
    m_vGoods.erase(m_vGoods.begin(), m_vGoods.begin() + static_cast<std::ptrdiff_t>(n));
    m_bRowShown = true;
}

bool CRewardPage::DrawRow(uint32_t dwElapse)
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    const zConfigTable* pGoods = GetGoodsTable();
    const float W = s_fCellW, H = s_fCellH;
    const float fFont = static_cast<float>(pFont->GetFontSize());
    for (goodsDropOut& d : m_vShown) {
        const float x = d.vPos.x, y = d.vPos.y;
        const RECTF rcCell = RewardRect(x, y, W, H);
        hud::Icon(2, 13, hud::Grow(rcCell, 15.0f), RewardAlpha(0xFFFFFFFFu, d.fAlpha));
        const RECTF rcPlate = RewardRect(x - 15.0f, y - 50.0f, W + 30.0f, fFont * 0.8f + 20.0f);
        hud::Icon(0, 189, rcPlate, RewardAlpha(0xFFFFFFFFu, d.fAlpha));
        if (results::IsFramedGoodsType(d.nGoodsType)) {
            static const unsigned int kFrames[6] = {4, 5, 6, 7, 8, 17};
            const unsigned int nFrame = d.nQuality >= 0 && d.nQuality < 6 ? kFrames[d.nQuality] : 4u;
            hud::Icon(15, nFrame, rcCell, RewardAlpha(0xFFFFFFFFu, d.fAlpha));
        }
        hud::Icon(static_cast<unsigned int>(d.nImageSetID), static_cast<unsigned int>(d.nIconID), rcCell,
                  RewardAlpha(0xFFFFFFFFu, d.fAlpha));
        char sz[64];
        FormatCut(sz, sizeof(sz), Text(10512), d.nCount);
        const float fCountW = pFont->GetWidthFromString(sz) * 0.9f;
        pFont->BeginRenderText();
        pFont->RenderText(CountTextX(x, W, fCountW, d.nCount), y + 5.0f, sz, RewardAlpha(0xFFD8CAB4u, d.fAlpha),
                          RewardAlpha(0xFF000000u, d.fAlpha), 1.0f, 0.9f);
        const char* pszName = Text(pGoods ? pGoods->cellToInt32(d.strName.c_str(), "nameid") : 0);
        const float fNameW = pFont->GetWidthFromString(pszName) * 0.8f;
        pFont->RenderText(rcPlate.left + (hud::Width(rcPlate) - fNameW) / 2.0f, y - 50.0f + 10.0f, pszName,
                          RewardNameColour(d.nQuality), 0.8f);
        pFont->EndRenderText();
        if (d.fAge <= 3.0f) {
            d.fAge += static_cast<float>(dwElapse) / 1000.0f;
        }
        if (!m_vGoods.empty() && d.fAge > 1.0f) {
            const float fStep = static_cast<float>(static_cast<int>(static_cast<float>(dwElapse) / 500.0f * 255.0f));
            if (fStep >= d.fAlpha) {
                d.fAlpha = 0.0f;
                m_vShown.clear();
                m_bRowShown = false;
                return false;
            }
            d.fAlpha -= fStep;
        }
    }
    return true;
}

void CRewardPage::Render()
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!IsVisible() || !pFont || !m_bShowReward) {
        return;
    }
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, fW, fH, 0xCC000000u);
    const float fSinceOpen = static_cast<float>(vx::time::GetCurTime()) - m_fOpenTime;
    if (fSinceOpen < 600.0f) {
        return;
    }
    if (m_nStage == 0) {
        m_fScale += 0.05f;
        if (m_fScale >= 1.0f) m_nStage = 1;
    } else if (m_nStage == 1) {
        m_fScale -= 1.0f / 60.0f;
        if (m_fScale >= 1.0f || m_fScale < 0.95f) m_nStage = 2;
    } else if (m_nStage == 2) {
        m_fScale += 0.025f;
        if (m_fScale >= 1.0f) m_nStage = 3;
    }
    // The picture centred on the screen, the title about its own centre.
    const RECTF rcPic = hud::Rect(this, 1000);
    const float s = m_fScale;
    vx::graphics::RenderTexture((fW - s * hud::Width(rcPic)) / 2.0f, (fH - s * hud::Height(rcPic)) / 2.0f,
                                s * hud::Width(rcPic), s * hud::Height(rcPic), 0xFFFFFFFFu, m_hTex[kRewardPicture],
                                false);
    const RECTF rcTitle = hud::Rect(this, 1001);
    const float cx = (rcTitle.left + rcTitle.right) / 2.0f, cy = (rcTitle.top + rcTitle.bottom) / 2.0f;
    vx::graphics::RenderTexture(cx - s * hud::Width(rcTitle) / 2.0f, cy - s * hud::Height(rcTitle) / 2.0f,
                                s * hud::Width(rcTitle), s * hud::Height(rcTitle), 0xFFFFFFFFu, m_hTex[kRewardTitle],
                                false);
    if (m_nStage >= 3 && fSinceOpen > 800.0f) {
        const uint32_t dwElapse = vx::time::GetTimeElapse();
        m_fLightAngle += static_cast<float>(dwElapse) / 500.0f * 20.0f;
        if (m_fLightAngle >= 360.0f) {
            m_fLightAngle = 0.0f;
        }
        const RECTF rcLight = hud::Rect(this, 1004);
        vx::graphics::RenderTextureRotation(rcLight.left, rcLight.top, hud::Width(rcLight), hud::Height(rcLight),
                                            0xFFFFFFFFu, m_hTex[kRewardLight], m_fLightAngle, false);
        m_fScale = 1.0f;
        const RECTF rcFrame = hud::Rect(this, 1002);
        vx::graphics::RenderTexture(rcFrame.left, rcFrame.top, hud::Width(rcFrame), hud::Height(rcFrame),
                                    0xFFFFFFFFu, m_hTex[kRewardFrame], false);
        LayOutRow();
        if (m_vShown.empty()) {
            m_bRowShown = false;
        } else if (m_bRowShown && !DrawRow(dwElapse)) {
            return;
        }
    }
    vx::ui::Dialog::Render();
}
