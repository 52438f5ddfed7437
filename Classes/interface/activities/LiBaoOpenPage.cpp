/*
 * Plays the opening of a gift bag as two timed steps over a darkened screen. AddGoods queues the
 * entries; in mode 0 ShowStep starts them one after another and lays them out, and once m_bDone is
 * set a touch switches to mode 1, where FlyStep moves them to the corner and then calls Close.
 * Render takes the time once per frame into m_tNow and both steps measure from it. m_tLast is
 * shared: it holds the last appearance in mode 0 and the start of the flight in mode 1.
 */
#include "interface/activities/LiBaoOpenPage.h"

#include <cmath>

#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/activities/LuckyDrawPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"

namespace {

using pages::Pages;
using pages::Text;

constexpr uint32_t kLiBaoText = 0xFFD8CAB4u;

// Mind the order of the arguments: left, right, top, bottom.
RECTF LiBaoRect(float l, float r, float t, float b)
{
    RECTF rc;
    rc.left = l;
    rc.right = r;
    rc.top = t;
    rc.bottom = b;
    return rc;
}

}  // namespace

// The entry owns its sparkle, so clearing the list frees it; the type cannot be copied, which
// keeps two entries from deleting the same one.
sGoodsOfLibao::~sGoodsOfLibao()
{
    delete pParticle;
}

CLiBaoOpenPage::~CLiBaoOpenPage() = default;

bool CLiBaoOpenPage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // These values repeat the member defaults in the header, so a change has to be made in both
    // places.
    m_fIcon = 96.0f;
    m_fBack = 135.0f;
    m_fGapX = 90.0f;
    m_fGapY = 90.0f;
    m_fAppearMs = 100.0;
    m_fSettleMs = 500.0;
    m_fFlyMs = 350.0;
    m_bDone = false;
    return true;
}

void CLiBaoOpenPage::AddGoods(const char* pszName, int nNameID, int nQuality, int nCount, bool bSpecial)
{
    // Built in place because the entry cannot be copied. It waits unstarted until ShowStep reaches
    // it; a null name becomes an empty one.
    sGoodsOfLibao& g = m_listGoods.emplace_back();
    g.name = pszName ? pszName : "";
    g.nNameID = nNameID;
    g.nQuality = nQuality;
    g.nCount = nCount;
    g.bSpecial = bSpecial;
}

void CLiBaoOpenPage::Close()
{
    GameManager::GetInstance()->SetIsLibaoOpen(false);
    m_listGoods.clear();
    ShowWindow(false);
    m_bShown = false;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    // Comes after this page has ended its own popup, so that the lucky-draw page can take the
    // place back.
    if (CLuckyDrawPage* pDraw = Pages() ? Pages()->GetLuckyDrawPage() : nullptr) {
        pDraw->TakeBackPopup();
    }
}

bool CLiBaoOpenPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // Touches before the goods have rested do not start the flight. From here on m_tLast is the
    // flight's start.
    if (m_bDone) {
        m_nMode = 1;
        cc::CCTime::gettimeofdayCC(&m_tLast, nullptr);
    }
    return bResult;
}

// Even intervals rise from 0 to 1 and odd ones fall back, so the curve has no jumps and the last
// interval, 1,230 to 1,500, ends at rest on 0. At t = 60 the first is half way up and gives 0.5;
// at t = 150 the second is a quarter through and gives 0.75.
float CLiBaoOpenPage::PulseFactor(double t)
{
    // Alternating rises and falls between these times (ms).
    static const double kEdges[] = {0, 120, 240, 270, 330, 390, 450, 510, 600, 690, 810, 930, 1050, 1230, 1500};
    if (t < 0.0 || t >= 1500.0) {
        return 0.0f;
    }
    for (int i = 0; i < 14; ++i) {
        if (t < kEdges[i + 1]) {
            const double f = (t - kEdges[i]) / (kEdges[i + 1] - kEdges[i]);
            return static_cast<float>(i % 2 == 0 ? f : 1.0 - f);
        }
    }
    return 0.0f;
}

void CLiBaoOpenPage::DrawEntry(sGoodsOfLibao& g, double t, bool bPlain)
{
    const float f = bPlain ? 0.0f : PulseFactor(t);
    const float fIcon = m_fIcon;
    const RECTF rcIcon = LiBaoRect(g.x, g.x + fIcon, g.y - fIcon, g.y);
    const RECTF rcBack = hud::Grow(rcIcon, (m_fBack - fIcon) / 2.0f);
    hud::Icon(2, 13, hud::Grow(rcBack, -m_fBack * f * 0.45f, 0.0f));
    GameManager::GetInstance()->RenderGoodsAndPinzhiBg(g.name.c_str(), hud::Grow(rcIcon, -fIcon * f * 0.45f, 0.0f), 5,
                                                       0xFFFFFFFFu);
    if (bPlain) {
        return;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // The name and count wait until the pulse has ended, so they never stand beside a narrowed
    // icon.
    if (t >= 1500.0 && pFont) {
        const char* pszName = Text(g.nNameID);
        const float fName = pFont->GetWidthFromString(pszName) * 0.9f;
        char sz[64];
        FormatCut(sz, sizeof(sz), Text(10512), g.nCount);
        const float fCount = pFont->GetWidthFromString(sz) * 0.8f;
        pFont->BeginRenderText();
        pFont->RenderText(g.x + (fIcon - fName) / 2.0f,
                          g.y - fIcon - (static_cast<float>(pFont->GetFontSize()) * 0.9f + 5.0f), pszName, kLiBaoText,
                          0xFF000000u, 1.0f, 0.9f);
        pFont->RenderText(g.x + fIcon - (fCount + 5.0f), g.y - fIcon + 5.0f, sz, kLiBaoText, 0xFF000000u, 1.0f, 0.8f);
        pFont->EndRenderText();
    }
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    // Created on the entry's first full drawing and then kept; if creation fails, the next frame
    // tries again.
    if (!g.pParticle) {
        g.pParticle = vx::ui::ParticleSystemQuad::create("particles_effect/libaowupin.plist");
    }
    if (g.pParticle) {
        g.pParticle->setPosition(kmVec2{g.x + fIcon / 2.0f, g.y - fIcon / 2.0f});
        g.pParticle->draw();
        g.pParticle->update(static_cast<float>(dwElapse) / 1000.0f);
    }
    // ShowStep sets m_bDone from this same entry just before the call, so with the default times
    // the animation begins once t passes 2,000 ms.
    if (g.bSpecial && m_bDone && t > 480.0) {
        static const uint32_t kColours[6] = {0xFFD8CAB4u, 0xFF00DEFFu, 0xFFFD30FFu,
                                             0xFFFF7F13u, 0xFFFF3737u, 0xFF00FF00u};
        // A quality outside 0 to 5 must not index the table; it gets a half-transparent colour
        // instead.
        const uint32_t dwColour = g.nQuality >= 0 && g.nQuality < 6 ? kColours[g.nQuality] : 0x7FD8CAB4u;
        g.anim.dwCurTime += dwElapse;
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(g.x + fIcon / 2.0f - 76.8f, g.y - fIcon / 2.0f - 76.8f, g.anim,
                                                         dwColour, 2.4f);
    }
}

void CLiBaoOpenPage::ShowStep()
{
    // Starts at most one entry per frame, the first unstarted in the list, so a slow frame delays
    // the rest and does not release several at once.
    if (cc::CCTime::timersubCC(&m_tLast, &m_tNow) > m_fAppearMs) {
        for (sGoodsOfLibao& g : m_listGoods) {
            if (!g.bStarted) {
                g.bStarted = true;
                g.tStart = m_tNow;
                g.anim = vx::ui::Manager::tagSequecenAnim{};
                g.anim.dwAnimID = 52;
                break;
            }
        }
        m_tLast = m_tNow;
    }
    const int n = static_cast<int>(m_listGoods.size());
    if (n == 0) {
        return;
    }
    const float fStepX = m_fIcon + m_fGapX;
    const float fStepY = m_fIcon + m_fGapY;
    // Rounds up to full rows of five: 7 goods give 2 rows.
    const int nRows = (n + 4) / 5;
    const float fRowW = 5.0f * fStepX - m_fGapX;
    const float fLeft = static_cast<float>(vx::graphics::GetDesignWidth()) / 2.0f - fRowW / 2.0f;
    // This is the bottom edge of the whole block, centred on the screen. The first row sits there
    // and later rows are stacked above it.
    const float fY0 = static_cast<float>(vx::graphics::GetDesignHeight()) / 2.0f +
                      (static_cast<float>(nRows) * fStepY - m_fGapY) / 2.0f;
    int i = 0;
    for (sGoodsOfLibao& g : m_listGoods) {
        ++i;
        if (!g.bStarted) {
            continue;
        }
        // With i counted from 1, the seventh goods gets row 2 and column 1, the columns counting
        // from 0.
        const int v = (i + 4) / 5;
        const int c = i - 5 * (v - 1) - 1;
        g.x = fLeft + static_cast<float>(c) * fStepX;
        // Centres a last row that is not full. With 2 goods in it and a step of 186 it moves right
        // by 3 * 186 / 2 = 279.
        if (v == nRows && n % 5 != 0) {
            g.x += static_cast<float>(5 - n % 5) * fStepX / 2.0f;
        }
        g.y = fY0 - static_cast<float>(v - 1) * fStepY;
        const double t = cc::CCTime::timersubCC(&g.tStart, &m_tNow);
        // Each started entry overwrites the flag, and they start in list order, so after the loop
        // it tells whether the latest one has rested: 500 + 1,500 = 2,000 ms by default.
        m_bDone = t > m_fSettleMs + 1500.0;
        DrawEntry(g, t, false);
    }
}

void CLiBaoOpenPage::FlyStep()
{
    const double t = cc::CCTime::timersubCC(&m_tLast, &m_tNow);
    if (t > m_fFlyMs) {
        // Close empties the list and hides the page, so nothing may be drawn after it.
        Close();
        return;
    }
    const float dt = static_cast<float>(vx::time::GetTimeElapse());
    const float fLeft = static_cast<float>(m_fFlyMs - t);
    for (sGoodsOfLibao& g : m_listGoods) {
        const float cx = g.x + m_fIcon / 2.0f, cy = g.y - m_fIcon / 2.0f;
        const float d = std::sqrt(cx * cx + cy * cy);
        if (d > 0.0f && fLeft > 0.0f) {
            // Covers the remaining distance to the point (0, 0) in the remaining time: 500 away
            // with 250 ms left, a 16 ms frame moves 32. The cap at d keeps a long frame from
            // overshooting, and the test above avoids dividing by zero.
            const float fMove = std::min(d, d / fLeft * dt);
            g.x -= cx / d * fMove;
            g.y -= cy / d * fMove;
        }
        DrawEntry(g, 0.0, true);
    }
}

void CLiBaoOpenPage::Render()
{
    if (!IsVisible()) {
        // Forgetting the show while hidden makes the next visible frame begin again in mode 0.
        m_bShown = false;
        return;
    }
    cc::CCTime::gettimeofdayCC(&m_tNow, nullptr);
    if (!m_bShown) {
        // Every show starts with the goods appearing, also after an earlier flight.
        m_bShown = true;
        m_nMode = 0;
        m_bDone = false;
        m_tLast = m_tNow;
    }
    // Drawn before the dialog and the goods so that it darkens only what lies behind them.
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, static_cast<float>(vx::graphics::GetDesignWidth()),
                                  static_cast<float>(vx::graphics::GetDesignHeight()), 0xA0000000u);
    vx::ui::Dialog::Render();
    if (m_nMode == 0) {
        ShowStep();
    } else {
        FlyStep();
    }
}
