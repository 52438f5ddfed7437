// The eternal guard HUD: flag health, red warning, danger pulse, wave tips,
// scene money and the flag reset request.

#include "interface/dungeons/ForeverGuardPage.h"

#include <cstdio>
#include <cstring>

#include "game/GameManager.h"
#include "interface/framework/DaojishiPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "net/Command.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

namespace {

// Looks the flag up anew on each call instead of keeping a pointer, as the monster or the whole
// scene may be gone by the next frame. Callers must handle null.
CMonster* Flag()
{
    CScene* pScene = GetCurrentScene();
    return pScene ? pScene->GetMonsterByID(CForeverGuardPage::kFlagID) : nullptr;
}

}  // namespace

// Formats the data first, because its length decides whether the record fits. Player id 7 gives
// {"playerid":7}, 14 characters, so n is 15 with the closing zero. A null or too small buffer gets
// nothing written and the answer is 0.
size_t CForeverGuardPage::BuildResetFlagHP(uint8_t* pBuf, size_t nSize, uint32_t dwPlayerID)
{
    char szData[64];
    vx::format::Format(szData, sizeof(szData), "{\"playerid\":%d}", static_cast<int>(dwPlayerID));
    const size_t n = std::strlen(szData) + 1;
    if (!pBuf || nSize < scriptcall::NOTIFY_HEAD + n) {
        return 0;
    }
    return scriptcall::BuildNotify(pBuf, 0, "resetflagHP", szData);
}

// Runs when the player answers the box, possibly many frames after it was opened, so it fetches
// the main player again and does nothing without one.
void ReSetFlagHP(void*)
{
    CPlayer* pMain = GetMainPlayer();
    if (!pMain) {
        return;
    }
    static uint8_t s_buf[scriptcall::MAX_RECORD];
    const size_t n = CForeverGuardPage::BuildResetFlagHP(s_buf, sizeof(s_buf), pMain->GetID());
    if (n == 0) {
        return;
    }
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(s_buf), static_cast<int>(n));
    // The logged num is the record length less the head, which is the data with its closing zero;
    // the data itself starts right behind the head.
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d ,target:%d ,data:%s, funname:%s]\n", 1, 3,
                          static_cast<int>(n - scriptcall::NOTIFY_HEAD), 0,
                          reinterpret_cast<const char*>(s_buf + scriptcall::NOTIFY_HEAD), "resetflagHP");
}

CForeverGuardPage::~CForeverGuardPage()
{
    // The page holds the particle system by a reference of its own and gives it back here.
    if (m_pTipParticle) {
        m_pTipParticle->release();
        m_pTipParticle = nullptr;
    }
}

bool CForeverGuardPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    // Guards against a second particle system when Create runs again. It can still be null
    // afterwards, so each later use tests it.
    if (!m_pTipParticle) {
        m_pTipParticle = vx::ui::ParticleSystemQuad::create("particles_effect/bawangtishi.plist");
    }
    if (vx::ui::Window* p = GetControl(1007)) {
        p->SetActive(false);
    }
    return true;
}

void CForeverGuardPage::Open()
{
    // Restarts the particles, so a reopened page plays the effect from its beginning.
    if (m_pTipParticle) {
        m_pTipParticle->resetSystem();
    }
    for (unsigned int id : {1003u, 1005u}) {
        if (vx::ui::Window* p = GetControl(id)) {
            p->ShowWindow(true);
        }
    }
    ShowWindow(true);
}

void CForeverGuardPage::Close()
{
    ShowWindow(false);
}

// Starts the tip that hides the health block; Render ends it once the duration has passed. A null
// text is shown as an empty one. A new call replaces the running tip and restarts its time.
void CForeverGuardPage::SetWaveTipsText(const char* pszText, int nSeconds)
{
    const char* pszTip = pszText ? pszText : "";
    if (gm::GetGameState() != E_WAITINGENTERSCENE) {
        OpenDaoshu(pszTip, nSeconds, false);
    }
    // Zero or negative seconds give a duration of 0, which ends the tip at the next Render that
    // finds the flag. Without the test, a negative number would turn into a huge unsigned
    // duration. Three seconds give 6000 ms.
    m_dwTipDuration = nSeconds > 0 ? static_cast<uint32_t>(nSeconds) * 2000u : 0u;
    m_bTipShowing = true;
    m_dwTipStart = vx::time::GetCurTime();
    if (m_pTipParticle) {
        m_pTipParticle->resetSystem();
    }
    hud::SetText(GetControl(1003), pszTip);
}

// Moves the alpha at most one step per call, however long the frame took, and returns white with
// that alpha. Render calls it only while the danger mark is drawn, so the pulse pauses in between.
uint32_t CForeverGuardPage::DangerColour(uint32_t dwNow)
{
    if (dwNow >= m_dwNextPulse) {
        m_dwNextPulse = dwNow + 50;
        if (m_bRising) {
            m_nAlpha += 20;
            // Clamping at the turn keeps the swing between 51 and 204. Rising from 51 it passes
            // 71, 91 and so on to 191; the next step would be 211, so it becomes 204 and the
            // direction flips.
            if (m_nAlpha > 204) {
                m_nAlpha = 204;
                m_bRising = false;
            }
        } else {
            m_nAlpha -= 20;
            // The way down mirrors this: 64 would drop to 44, so it becomes 51 and the alpha rises
            // again.
            if (m_nAlpha <= 50) {
                m_nAlpha = 51;
                m_bRising = true;
            }
        }
    }
    return (static_cast<uint32_t>(m_nAlpha) << 24) | 0xFFFFFFu;
}

void CForeverGuardPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    const uint32_t dwNow = vx::time::GetCurTime();
    m_bDangerShown = false;
    if (CMonster* pFlag = Flag()) {
        const uint32_t dwHP = pFlag->GetHP();
        const uint32_t dwMax = pFlag->GetMaxHP();
        // Strictly below 30% and not yet at zero: with a maximum of 1000, 299 warns while 300 and
        // 0 do not. The test on dwMax keeps a flag without a maximum from warning.
        m_bRedWarning = dwMax > 0 && static_cast<double>(dwHP) < 0.3 * dwMax && dwHP != 0;
        if (m_bRedWarning) {
            BgeinScreenChangeRed("interfacetexture/quan_5.png");
        } else {
            StopScreenChangeRed();
        }
        // The unsigned difference stays right when the millisecond clock wraps past its 32-bit
        // limit. This test is reached only in frames where the flag exists.
        if (m_bTipShowing && dwNow - m_dwTipStart >= m_dwTipDuration) {
            m_bTipShowing = false;
        }
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        if (!m_bTipShowing) {
            const RECTF rc = hud::Rect(this, 1004);
            float w = 0.0f, h = 0.0f;
            hud::IconSize(0, 116, &w, &h);
            pUI->DrawIconBegin(0, false);
            pUI->DrawIconFlip(rc.left, rc.top, 0xFFFFFFFFu, 116, false, false);
            pUI->DrawIconFlip(rc.right - w, rc.bottom - h, 0xFFFFFFFFu, 116, true, false);
            pUI->DrawIconEnd();
        }
        // A maximum of 0 gives a ratio of 0 instead of a division by zero; the bar and percentage
        // below are then skipped.
        const float fRatio = dwMax > 0 ? static_cast<float>(dwHP) / static_cast<float>(dwMax) : 0.0f;
        // Stays white unless the danger mark is drawn, so the bar takes the same pulsing tint as
        // the mark.
        uint32_t dwDanger = 0xFFFFFFFFu;
        if (!m_bTipShowing) {
            hud::Icon(0, 48, hud::Rect(this, 1002));
            if (fRatio <= 0.2f) {
                dwDanger = DangerColour(dwNow);
                hud::Icon(5, 2, hud::Rect(this, 1007), dwDanger);
                m_bDangerShown = true;
            }
        }
        const RECTF rcBar = hud::Rect(this, 1005);
        const int nW = static_cast<int>(hud::Width(rcBar));
        const int nH = static_cast<int>(hud::Height(rcBar));
        m_dwBarColor = fRatio < 0.2f ? dwDanger : 0xFFFFFFFFu;
        if (!m_bTipShowing && dwMax > 0) {
            // The fill grows from the left edge: a bar 200 wide at 250 of 1000 health is drawn 50
            // wide.
            const float fFill = static_cast<float>(nW) * static_cast<float>(dwHP) / static_cast<float>(dwMax);
            hud::Icon(0, 95, RECTF{rcBar.left, rcBar.left + fFill, rcBar.top, rcBar.top + static_cast<float>(nH)},
                      m_dwBarColor);
            vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
            if (pFont) {
                char sz[32];
                // Multiplying in 64 bits keeps large health values from overflowing: 50,000,000
                // times 100 no longer fits in 32 bits. The division cuts off, so 999 of 1000 shows
                // 99%.
                std::snprintf(sz, sizeof(sz), "%d%%",
                              static_cast<int>(static_cast<uint64_t>(dwHP) * 100u / static_cast<uint64_t>(dwMax)));
                const int nTextW = static_cast<int>(0.8f * pFont->GetWidthFromString(sz));
                const int nTextH = static_cast<int>(0.8f * static_cast<float>(pFont->GetFontSize()));
                pFont->BeginRenderText();
                // Centres the text in the bar. The width and height were scaled by the same 0.8
                // the text is drawn with; unscaled sizes would shift it up and left.
                pFont->RenderText(static_cast<float>((nW - nTextW) / 2) + rcBar.left,
                                  static_cast<float>((nH - nTextH) / 2) + rcBar.top, sz, 0xFFD8CAB4u, 0.8f);
                pFont->EndRenderText();
            }
        }
    } else {
        // Without a flag the red screen has to be stopped here, or a warning from an earlier frame
        // would stay on.
        m_bRedWarning = false;
        StopScreenChangeRed();
    }
    if (m_pTipParticle) {
        const RECTF rc = hud::Rect(this, 1003);
        // Placed anew each frame at the centre of the tip line, so the particles follow control
        // 1003.
        m_pTipParticle->setPosition(kmVec2{rc.left + static_cast<float>(static_cast<int>(hud::Width(rc))) / 2.0f,
                                           rc.top + static_cast<float>(static_cast<int>(hud::Height(rc))) / 2.0f});
        // The frame time comes in milliseconds and the particle system counts in seconds.
        m_pTipParticle->update(static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f);
        m_pTipParticle->draw();
    }
    CInterface* pTable = gm::GetInterface();
    // Draws the countdown page from here, after this page's own parts, so it lies on top of them.
    if (CDaojishiPage* pCount = pTable ? pTable->GetDaojishiPage() : nullptr; pCount && pCount->IsVisible()) {
        pCount->Render();
    }
    CPlayer* pMain = GetMainPlayer();
    char sz[256];
    FormatCut(sz, sizeof(sz), hud::Text(130118), static_cast<int>(pMain ? pMain->GetCurSceneGotMoney() : 0));
    hud::SetText(GetControl(1006), sz);
}

void CForeverGuardPage::HandleInput()
{
    if (!IsVisible() || !GetMainPlayer()) {
        return;
    }
    // The cast gives null for a missing control or one that is not a button, and both then count
    // as not clicked.
    auto clicked = [this](unsigned int nID) {
        auto* b = dynamic_cast<vx::ui::Button*>(GetControl(nID));
        return b && b->TestClick();
    };
    if (clicked(1005)) {
        PlayUiSoundEffect(2);
    }
    // Asks first: the request goes out from ReSetFlagHP when the player confirms, and declining
    // has no callback. Without a flag in the scene the click opens no box.
    if (clicked(1002) && Flag()) {
        CInterface* pTable = gm::GetInterface();
        if (CMsgBoxPage* pBox = pTable ? pTable->GetMsgBoxPage() : nullptr) {
            pBox->Open(hud::Text(130084), EMSG_YESNO, ReSetFlagHP, nullptr, 30136, 30137, 30140, false, false);
        }
    }
}
