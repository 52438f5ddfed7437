// Reward and status overlays the frame draws over the pages, and the
// operations that start them: goods drops flying into the bag, ready
// count-downs, banners, attribute-change lines, skill notices, the red screen
// and the full-screen icon. Drawing is in design coordinates (origin bottom
// left, y up); nothing here allocates once warm.

#include <cmath>
#include <cstring>

#include "game/GameManager.h"
#include "game/GameManagerOverlay.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "platform/CCRandom.h"
#include "interface/activities/RewardPage.h"
#include "interface/items/ShoppingBlackPage.h"
#include "interface/items/ShoppingLingPaiPage.h"
#include "interface/items/ShoppingMallPage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxUIManager.h"

namespace {

using overlay::DesignH;
using overlay::DesignW;
using overlay::Visible;
using overlay::WithAlpha;

}  // namespace

// ---- Goods drops ----

bool GameManager::GoodsDropKnapsack(const char* pszName, int nAmount)
{
    // Decides whether goods just received may be shown flying to the bag. False means they are not
    // shown; true means they were handed to the reward page, merged into a waiting drop or queued
    // for RenderGoodsDrops.
    const zConfigTable* pGoods = GetGoodsTable();
    if (!pszName || !*pszName || !pGoods) {
        return false;
    }
    CInterface* pI = m_pInterface;
    // Scene 994 needs no particular page open. Elsewhere page 168 must be visible in the ladder
    // fight, and page 20 in every other state.
    if (!(m_pCurScene && m_pCurScene->GetSceneID() == 994)) {
        const bool bLadder = m_eGameState == E_JINGJICHANG && m_eFightSceneState == FIGHTSCENESTATE_LADDER;
        if (!Visible(pI, bLadder ? 168 : 20)) {
            return false;
        }
    }
    if (m_nTalkState != 0) {
        return false;
    }
    if (Visible(pI, 139) || Visible(pI, 140) || Visible(pI, 33) || Visible(pI, 172)) {
        return false;
    }
    // The shopping pages' dialog flag: set while their purchase dialog is up.
    if (pI && ((pI->GetShoppingMallPage() && pI->GetShoppingMallPage()->m_bDialogFlag) ||
               (pI->GetShoppingBlackPage() && pI->GetShoppingBlackPage()->m_bDialogFlag) ||
               (pI->GetShoppingLingPaiPage() && pI->GetShoppingLingPaiPage()->m_bDialogFlag))) {
        return false;
    }
    if (!m_pMainPlayer || m_pMainPlayer->GetVarInt("mainbar_hicon_8") < 1) {
        return false;
    }
    // Filled before the destination is known, because the reward page and the queue take the same
    // record. The table is looked up by the goods name.
    goodsDropOut drop;
    drop.strName = pszName;
    drop.nImageSetID = pGoods->cellToInt32(pszName, "imagesetid");
    drop.nIconID = pGoods->cellToInt32(pszName, "iconid");
    drop.nQuality = pGoods->cellToInt32(pszName, "pinzhi");
    drop.nGoodsType = pGoods->cellToInt32(pszName, "goodstype");
    drop.nCount = nAmount;
    drop.fAlpha = 255.0f;
    // The lucky draw (139) is not among them: goods got while it is open are
    // not shown, as the game has always done (its own result feeds the pop-up).
    static const int kRewardSlots[] = {39, 163, 158, 81, 82, 2, 180, 147, 199};
    // If one of these pages is open the goods are listed there instead of flying, and the search
    // stops at the first match.
    for (int nSlot : kRewardSlots) {
        if (Visible(pI, nSlot)) {
            if (CRewardPage* pReward = pI->GetRewardPage()) {
                pReward->SetGoodsData(drop);
            }
            return true;
        }
    }
    // Goods of the same name and quality share one icon: 3 followed by 2 waits as a single drop of
    // 5. Drops already in the air are not searched, so their count never changes in flight.
    for (goodsDropOut& d : m_vGoodsDropOut) {
        if (d.strName == drop.strName && d.nQuality == drop.nQuality) {
            d.nCount += drop.nCount;
            return true;
        }
    }
    m_vGoodsDropOut.push_back(drop);
    return true;
}

// A trail emits while its drop flies: once the row has landed, been cleared
// or left with the main loop, its particles fade out instead of staying over
// every page drawn after it.
void GameManager::StopLandedDropTrails()
{
    // A row is in the air only when it has been launched and still holds drops; either condition
    // failing stops the trails.
    if (m_bDropLaunched && !m_vGoodsFlying.empty()) {
        return;
    }
    for (vx::ui::ParticleSystemQuad* p : m_pDropTrail) {
        if (p && p->isActive()) {
            p->stopSystem();
        }
    }
}

// Waiting drops are held a moment, launched as a row of up to six, flown to the bag icon and
// cleared together on landing. After that the next row may be timed. dwElapse is in milliseconds.
void GameManager::RenderGoodsDrops(uint32_t dwElapse)
{
    StopLandedDropTrails();
    const bool bArena = Visible(m_pInterface, 106);
    const bool bShow = (m_eGameState == E_MAINLOOP) || bArena ||
                       (m_eGameState == E_JINGJICHANG && m_eFightSceneState == FIGHTSCENESTATE_LADDER) ||
                       (m_pCurScene && m_pCurScene->GetSceneID() == 994);
    // Goods still waiting are discarded here, while a row already in the air is kept and flies on
    // when the overlay shows again.
    if (!bShow) {
        m_vGoodsDropOut.clear();
        // A row in the air stands still here: its trails must not go on
        // emitting on the spot, over every page of the loop.
        for (vx::ui::ParticleSystemQuad* p : m_pDropTrail) {
            if (p && p->isActive()) {
                p->stopSystem();
            }
        }
        return;
    }
    // Page 140 ends the flight at once; goods still waiting stay queued.
    if (Visible(m_pInterface, 140)) {
        m_vGoodsFlying.clear();
        m_bDropLaunched = false;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    const float W = DesignW(), H = DesignH();
    if (!m_vGoodsDropOut.empty() && !m_bDropLaunched) {
        // The first frame with waiting goods just notes the time, and the launch follows more than
        // 300 ms later. Goods arriving in between merge or join the same row.
        if (!m_bDropTimeMarked) {
            m_bDropTimeMarked = true;
            m_dwDropMark = dwNow;
        } else if (dwNow - m_dwDropMark > 300) {
            m_vGoodsFlying.clear();
            // There are six trails, one for each drop of a row; further goods stay queued for the
            // next one.
            const size_t n = std::min<size_t>(6, m_vGoodsDropOut.size());
            // Distance from the screen centre to the row's left edge, for 80-wide icons set 110
            // apart. One drop gives 40, two give 95 and three give 150, so the row is centred for
            // odd and even counts alike.
            const float o = (n % 2 == 0) ? 110.0f * (static_cast<float>(n / 2) - 1.0f) + 95.0f
                                         : 110.0f * static_cast<float>(n / 2) + 40.0f;
            m_vDropTarget = kmVec2{0.0f, 0.0f};
            if (vx::ui::Control* pBag = overlay::TopOpenControl("simpleinfopage.xml", 1004)) {
                RECTF rc;
                pBag->GetRect(&rc);
                const POINTF c = overlay::Centre(rc);
                m_vDropTarget = kmVec2{c.x, c.y};
            }
            for (size_t i = 0; i < n; ++i) {
                goodsDropOut d = m_vGoodsDropOut[i];
                d.vPos = kmVec2{W / 2.0f - o + 110.0f * static_cast<float>(i), H / 4.0f};
                const float dx = m_vDropTarget.x - d.vPos.x, dy = m_vDropTarget.y - d.vPos.y;
                const float fDist = std::sqrt(dx * dx + dy * dy);
                // A drop already at the target has no direction; the test avoids dividing by zero.
                d.vDir = fDist > 0.0f ? kmVec2{dx / fDist, dy / fDist} : kmVec2{0.0f, 0.0f};
                // Speed grows with distance, so every drop needs the same time, H / 4 / 800
                // seconds, and the row arrives together. With H = 640 that is 0.2 s, and a drop
                // 400 away flies at 2000 units per second.
                d.fSpeed = fDist * 800.0f / (H / 4.0f);
                d.fAge = 0.0f;
                d.bStarted = true;
                overlay::Restart(m_pDropTrail[i], "particles_effect/libaowupin.plist", d.vPos.x + 40.0f,
                                 d.vPos.y + 40.0f);
                m_vGoodsFlying.push_back(d);
            }
            // The launched drops have been copied to the flying list, so exactly those n leave the
            // front of the queue.
            m_vGoodsDropOut.erase(m_vGoodsDropOut.begin(), m_vGoodsDropOut.begin() + static_cast<std::ptrdiff_t>(n));
            m_bDropLaunched = true;
        }
    }
    if (!m_bDropLaunched) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    const char* pszCountFormat = vx::language::GetStringByID(10512);
    for (size_t i = 0; i < m_vGoodsFlying.size(); ++i) {
        goodsDropOut& d = m_vGoodsFlying[i];
        pUI->DrawIconBegin(2, false);
        pUI->DrawIcon(d.vPos.x - 10.0f, d.vPos.y - 10.0f, 100.0f, 100.0f, WithAlpha(0xFFFFFF, d.fAlpha), 13);
        pUI->DrawIconEnd();
        if (overlay::IsFramedGoodsType(d.nGoodsType)) {
            static const unsigned int kFrame[6] = {4, 5, 6, 7, 8, 17};
            // Qualities 0 to 5 have their own frame icon; anything outside that range uses icon
            // 18, which also keeps the table index valid.
            const unsigned int nFrame = d.nQuality >= 0 && d.nQuality <= 5 ? kFrame[d.nQuality] : 18;
            pUI->DrawIconBegin(15, false);
            pUI->DrawIcon(d.vPos.x, d.vPos.y, 80.0f, 80.0f, WithAlpha(0xFFFFFF, d.fAlpha), nFrame);
            pUI->DrawIconEnd();
        }
        // A negative id leaves out the goods icon alone; the backing and the count are still
        // drawn.
        if (d.nImageSetID >= 0 && d.nIconID >= 0) {
            pUI->DrawIconBegin(static_cast<unsigned int>(d.nImageSetID), false);
            pUI->DrawIcon(d.vPos.x, d.vPos.y, 80.0f, 80.0f, WithAlpha(0xFFFFFF, d.fAlpha),
                          static_cast<unsigned int>(d.nIconID));
            pUI->DrawIconEnd();
        }
        if (pFont && pszCountFormat) {
            char szCount[64];
            if (vx::format::Format(szCount, sizeof(szCount), pszCountFormat, d.nCount) >= 0) {
                const float fw = pFont->GetWidthFromString(szCount) * 0.9f;
                // Counts are right-aligned to end 75 units into the icon, so a text 30 wide starts
                // at 45. From 100000 on the text is centred over the 80-wide icon instead.
                const float x = d.nCount >= 100000 ? d.vPos.x + (80.0f - fw) / 2.0f : d.vPos.x + 75.0f - fw;
                pFont->BeginRenderText();
                pFont->RenderText(x, d.vPos.y + 5.0f, szCount, WithAlpha(0xD8CAB4, d.fAlpha),
                                  WithAlpha(0x000000, d.fAlpha), 1.0f, 0.9f);
                pFont->EndRenderText();
            }
        }
        // Moved after drawing, so the first frame shows the row at its starting place. The elapsed
        // milliseconds are turned into seconds.
        d.vPos.x += d.vDir.x * d.fSpeed * static_cast<float>(dwElapse) / 1000.0f;
        d.vPos.y += d.vDir.y * d.fSpeed * static_cast<float>(dwElapse) / 1000.0f;
        // The trail follows its drop.
        if (i < 6 && m_pDropTrail[i]) {
            m_pDropTrail[i]->setPosition(kmVec2{d.vPos.x + 40.0f, d.vPos.y + 40.0f});
        }
        // Comparing the height is enough because the row travels upwards in step, and the first
        // drop to arrive ends the flight for all. Clearing the list invalidates d, so the loop
        // must be left at once. Clearing the time mark makes the next row wait its 300 ms again.
        if (d.vPos.y >= m_vDropTarget.y) {
            ++m_nDropBursts;
            overlay::Restart(m_pDropBurst, "particles_effect/fasan.plist", m_vDropTarget.x, m_vDropTarget.y);
            m_vGoodsFlying.clear();
            m_bDropLaunched = false;
            m_bDropTimeMarked = false;
            break;
        }
        const float fAge = d.fAge + static_cast<float>(dwElapse) / 1000.0f;
        // In the fourth second of a flight the drop fades by 2 per frame, and once it reaches 130
        // or less it is held at 128, about half visible.
        if (fAge >= 3.0f && fAge < 4.0f) {
            d.fAlpha -= 2.0f;
            if (d.fAlpha <= 130.0f) {
                d.fAlpha = 128.0f;
            }
        }
        d.fAge = std::fmin(fAge, 3.999f);
    }
}

// ---- Ready count-downs ----

void GameManager::RenderReadyCountDown()
{
    if (!m_bShowReadyGo) {
        return;
    }
    // Waiting to enter a scene ends the count-down for good; it does not come back afterwards.
    if (m_eGameState == E_WAITINGENTERSCENE) {
        m_bShowReadyGo = false;
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // The unsigned difference read as signed stays right when the clock wraps, and turns negative
    // once the end time has passed.
    const int32_t nLeft = static_cast<int32_t>(m_dwReadyGoEnd - dwNow);
    // A step of 0 draws nothing and the count-down ends at its end time.
    if (m_nReadyGoStep <= 0 || nLeft <= 0) {
        if (nLeft <= 0) {
            m_bShowReadyGo = false;
            m_nReadyGoShown = -1;
        }
        return;
    }
    const float W = DesignW(), H = DesignH();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(1, false);
    // Whole steps left are shown as a number: with a step of 1000, 3500 ms left shows 3 and 1500
    // shows 1. From 1000 down the closing icon takes over.
    if (nLeft > m_nReadyGoStep) {
        int nSteps = nLeft / m_nReadyGoStep;
        // Keeps the number to four digits.
        if (nSteps > 9999) {
            nSteps = 9999;
        }
        m_nReadyGoShown = nSteps;
        DrawDigits(1, 0, nSteps, W / 2.0f, H / 2.0f, 1.0f, 0xFFFFFFFFu);
    } else {
        // Share of the last step still left, running from 1 down to 0; it drives both size and
        // fading.
        const float p = static_cast<float>(nLeft) / static_cast<float>(m_nReadyGoStep);
        m_nReadyGoShown = 0;
        float fScale = 9.0f * p * p;
        const uint32_t dwColor = WithAlpha(0xFFFFFF, 255.0f * p);
        if (fScale < 3.0f) {
            // The icon shrinks from scale 9 to 3, stays at 3 while 9p² lies between 1 and 3, then
            // grows towards 4 as it vanishes. At p = 0.5 the square gives 2.25, so 3 is used; at p
            // = 0.1 it gives 0.09, so 3.91.
            fScale = fScale < 1.0f ? 3.0f + (1.0f - fScale) : 3.0f;
            // Two fainter copies are shifted by the same random 0 to 4 units in opposite
            // directions, which makes the icon tremble.
            const float j = static_cast<float>(cc::random::Next() % 5);
            pUI->DrawIcon(W / 2.0f + j, H / 2.0f + j, fScale * 1.1f, WithAlpha(0xFFFFFF, 80.0f * p), 17);
            pUI->DrawIcon(W / 2.0f - j, H / 2.0f - j, fScale * 1.2f, WithAlpha(0xFFFFFF, 40.0f * p), 17);
        }
        pUI->DrawIcon(W / 2.0f, H / 2.0f, fScale, dwColor, 17);
    }
    pUI->DrawIconEnd();
}

// Draws a number centred on cx from ten consecutive icons starting at nBase. The caller must
// already have begun drawing with the same image set, as RenderReadyCountDown does. Negative
// values are drawn as 0.
void GameManager::DrawDigits(unsigned int nImageSet, unsigned int nBase, int nValue, float cx, float y, float fScale,
                             uint32_t dwColor)
{
    char szDigits[16];
    const int n = vx::format::Format(szDigits, sizeof(szDigits), "%d", nValue < 0 ? 0 : nValue);
    vx::ui::ImageSet* pSet = vx::ui::Manager::GetInstance()->GetImageSet(nImageSet);
    if (n <= 0 || !pSet) {
        return;
    }
    RECTF rc{0, 0, 0, 0};
    pSet->GetIconRect(static_cast<unsigned short>(nBase), &rc);
    // Every digit is spaced by the width of the first icon, reduced to 0.8 so that they sit
    // closer. A 20-wide icon at scale 1 advances 16, so a two-digit number starts 16 left of cx.
    const float w = (rc.right - rc.left) * fScale * 0.8f;
    float x = cx - w * static_cast<float>(n) / 2.0f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    for (int i = 0; i < n; ++i, x += w) {
        pUI->DrawIcon(x, y, fScale, dwColor, nBase + static_cast<unsigned int>(szDigits[i] - '0'));
    }
}

// ---- Banners ----

void GameManager::RenderBanners(uint32_t dwElapse)
{
    // A title without a valid image set or icon can never be drawn, so its request is dropped and
    // does not hold the banner state.
    if (m_bShowNewTitle && (m_nTitleImageSet < 0 || m_nTitleIcon <= -1)) {
        m_bShowNewTitle = false;
    }
    // One banner plays at a time, in the order level up, task done, occupation, title. Requests of
    // lower rank keep their flag and wait.
    const bool bTitle = m_bShowNewTitle && !m_bRenderLevelUp && !m_bRenderTaskOver;
    if (!m_bRenderLevelUp && !m_bRenderTaskOver && !m_bRenderOccUp && !bTitle) {
        return;
    }
    // The sound starts with the first frame that draws a banner, not when one is requested, and
    // plays once per request.
    if (m_bBannerSoundPending) {
        m_bBannerSoundPending = false;
        PlayUiSoundEffect(51);
    }
    const float d = static_cast<float>(dwElapse) / 1000.0f;
    // Age 0 marks the start of the occupation banner, so its text is built there and reused for
    // the later frames.
    if (m_fBannerAge == 0.0f && m_bRenderOccUp && !m_bRenderLevelUp && !m_bRenderTaskOver) {
        m_szOccUpText[0] = '\0';
        if (m_bOccUpText && m_pMainPlayer) {
            vx::format::Format(m_szOccUpText, sizeof(m_szOccUpText), "%s->%s", m_pMainPlayer->GetOccName(0).c_str(),
                               m_pMainPlayer->GetOccName(1).c_str());
        }
    }
    m_fBannerAge += d;
    if (d > 0.0f) {
        // Step counts of at least one frame; a frame of 0 changes nothing.
        if (m_fBannerAge <= 0.2f) {
            // Spreads the shrink from 5.0 to 1.6 over the frames that fit into 0.2 s. With 25 ms
            // frames that is 8 steps of 0.425. The minimum of one step covers frames longer than
            // 0.2 s.
            const float n = std::fmax(1.0f, std::floor(0.2f / d));
            m_fBannerScale = std::fmax(1.6f, m_fBannerScale - 3.4f / n);
        } else {
            // Catches a banner whose first phase ended early because of a long frame, so the slow
            // shrink to 1.5 starts from 1.6 at most.
            m_fBannerScale = std::fmin(m_fBannerScale, 1.6f);
            if (m_fBannerAge <= 1.7f) {
                const float n = std::fmax(1.0f, std::floor(1.5f / d));
                m_fBannerScale = std::fmax(1.5f, m_fBannerScale - 0.1f / n);
            }
        }
        if (m_fBannerAge <= 2.0f) {
            m_fBannerRise += 2000.0f * d;
        }
    }
    // Resets age, scale and rise for the next banner and clears a single flag, the one that was
    // playing, so that waiting banners follow one after another. The order of the tests must match
    // the drawing order below.
    if (m_fBannerAge > 2.0f) {
        m_fBannerAge = 0.0f;
        m_fBannerScale = 5.0f;
        m_fBannerRise = 0.0f;
        vx::ui::ParticleSystemQuad* pStars = m_pBannerParticle[m_bRenderLevelUp ? 0 : 1];
        if (pStars) {
            pStars->resetSystem();
        }
        if (m_bRenderLevelUp) {
            m_bRenderLevelUp = false;
        } else if (m_bRenderTaskOver) {
            m_bRenderTaskOver = false;
        } else if (m_bRenderOccUp) {
            m_bRenderOccUp = false;
        } else {
            m_bShowNewTitle = false;
        }
        return;
    }
    const float W = DesignW(), H = DesignH();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Scales a picture's natural size, centres it across the screen and puts its lower edge at 0.8
    // of the free height plus the current rise.
    auto place = [&](float nw, float nh, float& x, float& y, float& w, float& h) {
        w = std::floor(nw * m_fBannerScale);
        h = std::floor(nh * m_fBannerScale);
        x = (W - w) / 2.0f;
        y = 0.8f * (H - h) + m_fBannerRise;
    };
    float x, y, w, h;
    if (m_bRenderLevelUp) {
        vx::ui::ImageSet* pSet = pUI->GetImageSet(106);
        RECTF rc{0, 0, 0, 0};
        if (pSet) {
            pSet->GetIconRect(0, &rc);
            place(rc.right - rc.left, rc.bottom - rc.top, x, y, w, h);
            pUI->DrawIconBegin(106, false);
            pUI->DrawIcon(x, y, w, h, 0xFFFFFFFFu, 0);
            pUI->DrawIconEnd();
        }
    } else if (m_bRenderTaskOver || m_bRenderOccUp) {
        // The task and occupation banners share this branch, with the task banner first. A texture
        // of 0 leaves out the picture, but the occupation names are still drawn.
        const unsigned int nTex = m_bRenderTaskOver ? m_nTaskCompleteTexture : m_nOccUpTexture;
        if (nTex) {
            cc::CCTexture2D* pTex = vx::graphics::GetTexture(nTex);
            const float tw = pTex ? static_cast<float>(pTex->getPixelsWide()) : 0.0f;
            const float th = pTex ? static_cast<float>(pTex->getPixelsHigh()) : 0.0f;
            place(tw, th, x, y, w, h);
            vx::graphics::RenderTexture(x, y, w, h, 0xFFFFFFFFu, nTex, false);
        }
        vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
        if (!m_bRenderTaskOver && m_bOccUpText && m_szOccUpText[0] && pFont) {
            // The names under the banner, centred.
            const float fw = pFont->GetWidthFromString(m_szOccUpText);
            pFont->BeginRenderText();
            pFont->RenderText((W - fw) / 2.0f, 0.8f * H + m_fBannerRise - static_cast<float>(pFont->GetFontSize()),
                              m_szOccUpText, 0xFFFFFFFFu, 0xFF000000u, 1.0f, 1.0f);
            pFont->EndRenderText();
        }
    } else if (bTitle) {
        vx::ui::ImageSet* pSet = pUI->GetImageSet(static_cast<unsigned int>(m_nTitleImageSet));
        RECTF rc{0, 0, 0, 0};
        if (pSet) {
            pSet->GetIconRect(static_cast<unsigned short>(m_nTitleIcon), &rc);
            place(rc.right - rc.left, rc.bottom - rc.top, x, y, w, h);
            pUI->DrawIconBegin(static_cast<unsigned int>(m_nTitleImageSet), false);
            pUI->DrawIcon(x, y, w, h, 0xFFFFFFFFu, static_cast<unsigned int>(m_nTitleIcon));
            pUI->DrawIconEnd();
        }
    }
    // The stars over the banner: one kind for the level up, one for the other three.
    const int nStars = m_bRenderLevelUp ? 0 : 1;
    // A reference into the member array, so a system created here is kept and reused by later
    // banners instead of being loaded again each time.
    vx::ui::ParticleSystemQuad*& pStars = m_pBannerParticle[nStars];
    if (!pStars) {
        overlay::Restart(pStars, nStars == 0 ? "particles_effect/xing1.plist" : "particles_effect/xing2.plist",
                         W / 2.0f, 0.8f * H + m_fBannerRise);
    }
    if (pStars) {
        pStars->setPosition(kmVec2{W / 2.0f, 0.8f * H + m_fBannerRise});
        overlay::StepAndDraw(pStars, dwElapse);
    }
}

void GameManager::SetIsRenderTaskOver(bool bShow)
{
    // Hiding clears just the flag; the texture stays until the next request replaces it.
    if (!bShow) {
        m_bRenderTaskOver = false;
        return;
    }
    m_bBannerSoundPending = true;
    m_bRenderTaskOver = true;
    // The previous texture is released before a new one is created, so repeated requests do not
    // pile up textures.
    vx::graphics::DeleteTexture(m_nTaskCompleteTexture);
    m_nTaskCompleteTexture = vx::graphics::CreateTexture("interfacetexture/renwuwancheng.png", false);
}

// ---- Attribute changes ----

void GameManager::SetFourPorpertyChange(int nKind, int nChange)
{
    // Icon numbers for kinds 1 to 8, looked up with nKind - 1; the range check below protects both
    // tables.
    static const int kGain[8] = {52, 45, 46, 47, 50, 51, 48, 49};
    static const int kLoss[8] = {60, 53, 54, 55, 58, 59, 56, 57};
    if (nKind < 1 || nKind > 8) {
        return;
    }
    // A change of 0 takes the loss icon and digits. Kind 2 with -15 becomes icon 53, the value 15
    // and the digit icons from 110; the sign is carried by icon and colour set, not by the text.
    const bool bGain = nChange > 0;
    PropertyChange rec;
    rec.nKind = nKind;
    rec.nChange = nChange;
    rec.fAlpha = 255.0f;
    rec.fRise = 0.0f;
    rec.nValue = nChange < 0 ? -nChange : nChange;
    rec.fScale = 4.0f;
    rec.nDigitBase = bGain ? 80 : 110;
    rec.nIcon = bGain ? kGain[nKind - 1] : kLoss[nKind - 1];
    m_vPropertyChange.push_back(rec);
}

// Plays the queued lines in a staggered way: each grows smaller while rising, then fades, and the
// next one starts once the one before has begun to fade. Outside the main loop the queue is
// dropped.
void GameManager::RenderPropertyChanges(uint32_t dwElapse)
{
    if (m_eGameState != E_MAINLOOP) {
        m_vPropertyChange.clear();
        return;
    }
    if (m_vPropertyChange.empty()) {
        m_bPropertyShown = false;
        return;
    }
    // Page 59 must be visible when a batch starts, or the batch is discarded. Once started it
    // plays to its end even if that page closes.
    if (!m_bPropertyShown) {
        if (Visible(m_pInterface, 59)) {
            m_bPropertyShown = true;
        } else {
            m_vPropertyChange.clear();
            return;
        }
    }
    // Removes lines that faded out in the last frame, before the counting below. The index stays
    // put after an erase because the next line has moved into its place.
    for (size_t i = 0; i < m_vPropertyChange.size();) {
        if (m_vPropertyChange[i].fAlpha <= 0.0f) {
            m_vPropertyChange.erase(m_vPropertyChange.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    size_t nFaded = 0;
    for (const PropertyChange& r : m_vPropertyChange) {
        nFaded += r.fAlpha < 201.0f ? 1 : 0;
    }
    // One line may run, plus one more for each that has faded below 201. With three lines and the
    // first at 190, two are animated; the third keeps its starting values until its turn.
    const size_t k = std::min(m_vPropertyChange.size(), 1 + nFaded);
    const float d = static_cast<float>(dwElapse) / 1000.0f;
    const float W = DesignW(), H = DesignH();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::ImageSet* pDigits = pUI->GetImageSet(1);
    vx::ui::ImageSet* pIcons = pUI->GetImageSet(25);
    for (size_t i = 0; i < k; ++i) {
        PropertyChange& r = m_vPropertyChange[i];
        r.fRise += 150.0f * d;
        // The scale falls from 4.0 to 2.1 within 0.2 s, and fading starts only after that, at
        // about 255 per second. A 20 ms frame takes off 5.
        r.fScale = std::fmax(2.1f, r.fScale - 1.9f * d / 0.2f);
        if (r.fScale <= 2.1f) {
            r.fAlpha = std::fmax(0.0f, r.fAlpha - std::floor(255.0f * d));
        }
        // Checked after the animation step, so lines still run out and leave the queue when an
        // image set is missing.
        if (!pDigits || !pIcons) {
            continue;
        }
        RECTF rcIcon{0, 0, 0, 0}, rcDigit{0, 0, 0, 0};
        pIcons->GetIconRect(static_cast<unsigned short>(r.nIcon), &rcIcon);
        pDigits->GetIconRect(static_cast<unsigned short>(r.nDigitBase), &rcDigit);
        char szValue[16];
        const int n = vx::format::Format(szValue, sizeof(szValue), "%d", r.nValue);
        const float iw = (rcIcon.right - rcIcon.left) * r.fScale;
        const float dw = (rcDigit.right - rcDigit.left) * r.fScale * 0.8f;
        // The icon and the digits behind it are centred as one block; digits advance by 0.8 of
        // their width.
        float x = (W - iw - dw * static_cast<float>(n)) / 2.0f;
        const float y = 0.3f * H + r.fRise;
        const uint32_t c = WithAlpha(0xFFFFFF, r.fAlpha);
        pUI->DrawIconBegin(25, false);
        pUI->DrawIcon(x, y, r.fScale, c, static_cast<unsigned int>(r.nIcon));
        pUI->DrawIconEnd();
        x += iw;
        pUI->DrawIconBegin(1, false);
        for (int j = 0; j < n; ++j, x += dw) {
            // Digit icons follow each other from the base: a 3 in a gain is icon 83, in a loss
            // 113.
            pUI->DrawIcon(x, y, r.fScale, c, static_cast<unsigned int>(r.nDigitBase + (szValue[j] - '0')));
        }
        pUI->DrawIconEnd();
    }
}

// ---- Skill notices ----

void GameManager::SkillUpAndLearn(int nSkillID, int nValue, bool bFlag)
{
    // Builds the text at request time, so that RenderSkillNotices does no table or language
    // lookups per frame.
    SkillUpInfo info;
    info.nSkillID = nSkillID;
    info.nValue = nValue;
    info.bFlag = bFlag;
    // The name formatted once, through the checked formatter, cut to 63 bytes.
    const zConfigTable* pSkill = GetSkillTable();
    const int nNameID = pSkill ? pSkill->cellToInt32(static_cast<uint32_t>(nSkillID), "SKILLNAME") : 0;
    const char* pszName = vx::language::GetStringByID(nNameID);
    const char* pszFormat = vx::language::GetStringByID(bFlag ? 40050 : 40051);
    if (pszName && pszFormat) {
        char szText[256];
        // The value counts through groups of five, with both parts shown from 1: 7 becomes 2 and
        // 3. The other format takes the name alone.
        const int n = bFlag ? vx::format::Format(szText, sizeof(szText), pszFormat, pszName, nValue / 5 + 1,
                                                 nValue % 5 + 1)
                            : vx::format::Format(szText, sizeof(szText), pszFormat, pszName);
        if (n >= 0) {
            CutUtf8(szText, info.szText, sizeof(info.szText));
        }
    }
    // Queued even if no text could be made; an entry with empty text is not drawn and simply runs
    // out.
    m_vSkillUpInfo.push_back(info);
}

// Copies at most nSize - 1 bytes and always terminates. nSize must be at least 1, since nSize - 1
// would wrap for 0.
void GameManager::CutUtf8(const char* pszText, char* pOut, size_t nSize)
{
    size_t n = std::strlen(pszText);
    if (n > nSize - 1) {
        n = nSize - 1;
        // Back to the start of a character.
        while (n > 0 && (static_cast<unsigned char>(pszText[n]) & 0xC0) == 0x80) {
            --n;
        }
    }
    std::memcpy(pOut, pszText, n);
    pOut[n] = '\0';
}

// Moves every notice by fixed amounts per frame, not by elapsed time, so its pace follows the
// frame rate. Notices run independently and may be on screen together.
void GameManager::RenderSkillNotices()
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    const float W = DesignW(), H = DesignH();
    for (size_t i = 0; i < m_vSkillUpInfo.size();) {
        SkillUpInfo& s = m_vSkillUpInfo[i];
        if (pFont && s.szText[0]) {
            const float fw = pFont->GetWidthFromString(s.szText) * s.fScale;
            pFont->BeginRenderText();
            pFont->RenderText((W - fw) / 2.0f, 0.15f * H + s.fRise, s.szText, WithAlpha(0x00FF00, s.fAlpha),
                              WithAlpha(0x000000, s.fAlpha), 1.0f, s.fScale);
            pFont->EndRenderText();
        }
        if (s.fScale >= 2.0f) {
            s.fScale -= 0.1f;
        }
        // Rises 5 per frame until it has passed 0.3 of the height, 180 for a height of 600, and
        // only then fades by 10 per frame.
        if (s.fRise <= 0.3f * H) {
            s.fRise += 5.0f;
        } else {
            s.fAlpha -= 10.0f;
        }
        // After an erase the index stays, because the next notice has moved into this place; s
        // must not be used from here on.
        if (s.fAlpha < 1.0f) {
            m_vSkillUpInfo.erase(m_vSkillUpInfo.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// ---- Red screen and the full-screen icon ----

void GameManager::BeginScreenChangeRed(const char* pszTexture)
{
    // A request during a running red screen is ignored, so the first texture stays until
    // StopScreenChangeRed.
    if (m_bRedScreen) {
        return;
    }
    m_bRedScreen = true;
    m_nRedAlpha = 255;
    vx::graphics::DeleteTexture(m_nRedTexture);
    // Without a texture name the effect counts as running, but RenderRedScreen draws nothing.
    m_nRedTexture = pszTexture ? vx::graphics::CreateTexture(pszTexture, false) : 0;
}

void GameManager::StopScreenChangeRed()
{
    // Does nothing unless the effect is running, so a repeated stop releases no texture.
    if (!m_bRedScreen) {
        return;
    }
    m_bRedScreen = false;
    m_nRedAlpha = 255;
    vx::graphics::DeleteTexture(m_nRedTexture);
}

void GameManager::RenderRedScreen()
{
    if (!m_bRedScreen) {
        return;
    }
    // Falls by 5 per frame from 255 to 0 and then jumps back to 255, a pulse of 52 frames that
    // repeats until stopped.
    m_nRedAlpha = m_nRedAlpha <= 0 ? 255 : m_nRedAlpha - 5;
    if (m_nRedTexture) {
        vx::graphics::RenderTexture(0.0f, 0.0f, DesignW(), DesignH(), WithAlpha(0xFFFFFF, static_cast<float>(m_nRedAlpha)),
                                    m_nRedTexture, false);
    }
}

// Starts the icon, or restarts it with new values if one is showing. fY is a fraction of the
// screen height, while width and height are design units. t1, t2 and t3 are points in time from
// the start in milliseconds, not lengths, so they should rise.
void GameManager::FullScreenPlayerIcon(int nImageSet, int nIcon, float fY, float fWidth, float fHeight, int t1, int t2,
                                       int t3)
{
    m_fullIcon.bShown = true;
    m_fullIcon.nImageSet = nImageSet;
    m_fullIcon.nIcon = nIcon;
    m_fullIcon.fY = fY * DesignH();
    m_fullIcon.fWidth = fWidth;
    m_fullIcon.fHeight = fHeight;
    m_fullIcon.t[0] = t1;
    m_fullIcon.t[1] = t2;
    m_fullIcon.t[2] = t3;
    m_fullIcon.nTimer = 0;
}

// Until t1 the icon narrows from full screen width to its own while fading in, until t2 it stands
// still, and until t3 it widens again while fading out.
void GameManager::RenderFullScreenIcon(uint32_t dwElapse)
{
    FullIcon& f = m_fullIcon;
    if (!f.bShown) {
        return;
    }
    f.nTimer += static_cast<int>(dwElapse);
    const float W = DesignW();
    const int t1 = f.t[0], t2 = f.t[1], t3 = f.t[2];
    // These are the values of the standing phase, which is why its branch below is empty.
    float fWidth = f.fWidth, fAlpha = 255.0f;
    // A phase of length 0 is skipped; the last one fades 255 x (t3 - timer) / (t3 - t2).
    if (f.nTimer <= t1 && t1 > 0) {
        // With t1 = 200 and the timer at 50, alpha is 63.75 and three quarters of the extra width
        // remain.
        fAlpha = std::fmin(255.0f, 255.0f * static_cast<float>(f.nTimer) / static_cast<float>(t1));
        fWidth = f.fWidth + (W - f.fWidth) * static_cast<float>(t1 - f.nTimer) / static_cast<float>(t1);
    } else if (f.nTimer <= t2) {
    } else if (f.nTimer <= t3 && t3 > t2) {
        // With t2 = 1000, t3 = 1400 and the timer at 1100, k is 0.25: a quarter of the way back to
        // full width, alpha 191.25.
        const float k = static_cast<float>(f.nTimer - t2) / static_cast<float>(t3 - t2);
        fWidth = f.fWidth + (W - f.fWidth) * k;
        fAlpha = 255.0f * static_cast<float>(t3 - f.nTimer) / static_cast<float>(t3 - t2);
    } else {
        // Reached after t3, or right after t2 when there is no fading phase.
        f.bShown = false;
        return;
    }
    // Ends the icon once it is practically invisible. The timer test is needed because alpha is
    // also below 1 at the very start of the fade-in, which must not end it.
    if (fAlpha < 1.0f && f.nTimer > t2) {
        f.bShown = false;
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(static_cast<unsigned int>(f.nImageSet), false);
    pUI->DrawIcon((W - fWidth) / 2.0f, f.fY, fWidth, f.fHeight, WithAlpha(0xFFFFFF, fAlpha),
                  static_cast<unsigned int>(f.nIcon));
    pUI->DrawIconEnd();
}
