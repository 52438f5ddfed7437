/*
 * Draws the basic display during play: panel, scene timer, kill counter, latency, server clock,
 * notices and screen flash. Open prepares the members for the game state being entered, and the
 * setters store texts, counts and times that the next Render reads. The timers share one scene
 * clock, made of a start time, a length and a direction, which SceneTime turns into milliseconds.
 * Time values become lists of icon numbers before they are drawn. Render checks the font once for
 * its helpers, so they should be called from there.
 */
#include "interface/hud/EssentialInformation.h"

#include <cstdio>
#include <ctime>

#include "game/GameManager.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/DaojishiPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"

namespace {

constexpr uint32_t kTextColour = 0xFFD8CAB4;

using pages::Table;

// A missing page table or an empty slot counts as not shown.
bool PageShown(int nSlot)
{
    CInterface* pTable = Table();
    vx::ui::Dialog* pPage = pTable ? pTable->GetPage(nSlot) : nullptr;
    return pPage && pPage->IsVisible();
}

vx::ui::TypeFont* Font()
{
    return vx::ui::Manager::GetInstance()->GetTypeFont(0);
}

// Decimal digits of a non-negative value, most significant first, into the buffer.
size_t Digits(int nValue, int* pOut, size_t nMax)
{
    char sz[16];
    // Negative values print as 0, so no minus sign can end up as a digit. For example, 407 gives
    // 4, 0, 7.
    const int n = std::snprintf(sz, sizeof(sz), "%d", nValue < 0 ? 0 : nValue);
    size_t nCount = 0;
    for (int i = 0; i < n && nCount < nMax; ++i) {
        pOut[nCount++] = sz[i] - '0';
    }
    return nCount;
}

// The scene's monster target, copied from its configuration (0 = none).
int KillTarget(const CScene* pScene)
{
    return pScene ? pScene->GetTotalMonsterNum() : 0;
}

}  // namespace

CEssentialInformation::~CEssentialInformation()
{
    vx::graphics::DeleteTexture(m_hPanel);
    vx::graphics::DeleteTexture(m_hFlash);
    for (vx::ui::ParticleSystemQuad*& p : m_pParticle) {
        if (p) {
            p->release();
            p = nullptr;
        }
    }
}

bool CEssentialInformation::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    for (unsigned int nID : {1000u, 1001u, 2000u, 2001u, 2002u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->SetCanBeActive(false);
        }
    }
    for (int& n : m_nTimeIcon) {
        n = -1;
    }
    // Create can run again: the textures are deleted before they are loaded anew, while existing
    // particle systems are kept.
    vx::graphics::DeleteTexture(m_hPanel);
    m_hPanel = vx::graphics::CreateTexture("interfacetexture/loading_3.png");
    vx::graphics::DeleteTexture(m_hFlash);
    m_hFlash = vx::graphics::CreateTexture("interfacetexture/quan_5.png");
    for (vx::ui::ParticleSystemQuad*& p : m_pParticle) {
        if (!p) {
            p = vx::ui::ParticleSystemQuad::create("particles_effect/bawangtishi.plist");
        }
    }
    m_notifyAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    m_highlightAnim.dwAnimID = 16;
    m_highlightAnim.dwCurTime = 0;
    // The longest time is minutes, seconds and hundredths with two separators, which makes 8
    // icons. Reserving them here spares the per-frame refill an allocation.
    m_vDigitIcons.reserve(8);
    return true;
}

// The unsigned subtraction stays right when the millisecond clock wraps. Counting down, a length
// of 60000 with 45000 gone leaves 15000, and a countdown that has run out stays at 0.
uint32_t CEssentialInformation::SceneTime() const
{
    const uint32_t dwGone = vx::time::GetCurTime() - m_dwClockStart;
    if (m_bClockDown) {
        return m_dwClockLength > dwGone ? m_dwClockLength - dwGone : 0;
    }
    return dwGone;
}

void CEssentialInformation::SetBasicExerciseTime(int nMillis)
{
    if (nMillis < 1) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    m_bShowTime = true;
    // This must come before the clock is overwritten, since SceneTime still reads the old
    // countdown. Extending a countdown that is still running does not restart the highlight; a
    // fresh one does.
    if (SceneTime() == 0 || !m_bClockDown) {
        m_dwHighlightStart = dwNow;
    }
    m_dwClockStart = dwNow;
    m_dwClockLength = static_cast<uint32_t>(nMillis);
    m_bClockDown = true;
    m_dwBlinkTime = dwNow;
    m_bBlinkOn = false;
    m_bTrialMode = true;
}

void CEssentialInformation::SetSceneOutputInfo(int nTextID, int nMax)
{
    m_nOutputTextID = nTextID;
    m_nOutputCurrent = 0;
    m_nOutputMax = nMax;
}

void CEssentialInformation::UpDateSceneInfo(int nTextID, int nCurrent, int nMax)
{
    m_nOutputTextID = nTextID;
    // The unsigned comparison handles both ends at once: with a maximum of 10, both 12 and -1
    // become 10.
    m_nOutputCurrent = static_cast<uint32_t>(nCurrent) > static_cast<uint32_t>(nMax) ? nMax : nCurrent;
    m_nOutputMax = nMax;
}

void CEssentialInformation::SetTheSpiderHoleStringShow(int nTextID, unsigned int nSeconds)
{
    m_nSpiderTextID = nTextID;
    m_dwSpiderTextEnd = vx::time::GetCurTime() + nSeconds * 1000u;
}

void CEssentialInformation::SetFlashScreen(int nMillis)
{
    const uint32_t dwNow = vx::time::GetCurTime();
    // The first flash frame has full alpha; DrawFlash lowers it from 40 ms later until the end
    // time has passed.
    m_nFlashAlpha = 255;
    m_dwFlashNext = dwNow + 40;
    m_dwFlashEnd = dwNow + static_cast<uint32_t>(nMillis);
}

// A longer round trip gives a lower icon number: 300 ms still gives 16, 350 gives 15, 500 gives 14
// and anything above gives 13.
int CEssentialInformation::LatencyIcon(uint32_t dwRoundTrip)
{
    if (dwRoundTrip <= 300) {
        return 16;
    }
    if (dwRoundTrip <= 400) {
        return 15;
    }
    return dwRoundTrip <= 500 ? 14 : 13;
}

// Four texts cover the combinations of one-digit hours and minutes: 14:30 uses 10518, 14:05 uses
// 10519, 9:30 uses 10520 and 9:05 uses 10521.
int CEssentialInformation::ClockTextID(int nHour, int nMinute)
{
    return 10518 + (nHour < 10 ? 2 : 0) + (nMinute < 10 ? 1 : 0);
}

void CEssentialInformation::Open()
{
    m_bCountdownRunning = false;
    m_dwCountdownLength = 0;
    m_dwCountdownElapsed = 0;
    m_nCountdownScene = 0;
    m_nScore = -1;
    GameManager* pManager = GameManager::GetInstance();
    // Opened by the page set of the state being entered (stored after the set).
    auto isPlayState = [](int n) {
        return n == E_MAINLOOP || n == E_FIGHTLOOP || n == E_JINGJICHANG || n == E_SPIDERCAVE;
    };
    // The state being entered takes precedence if it is one of the four play states; otherwise the
    // current one decides. With neither, Open returns before the page is shown.
    const int nState = isPlayState(pManager->m_eEnteringState) ? pManager->m_eEnteringState : pManager->GetGameState();
    if (nState != E_MAINLOOP && nState != E_FIGHTLOOP && nState != E_JINGJICHANG && nState != E_SPIDERCAVE) {
        return;
    }
    CScene* pScene = pManager->GetCurrentScene();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    const int nSceneID = pScene ? pScene->GetSceneID() : 0;
    vx::ui::Window* pName = GetControl(1004);
    // The main loop drops what a scene left behind: the output line, the trial mode with its sent
    // mark, and the countdown direction.
    if (nState == E_MAINLOOP) {
        m_nOutputTextID = 0;
        m_nOutputCurrent = 0;
        m_nOutputMax = 0;
        m_bTrialMode = false;
        m_bTrialEndSent = false;
        m_bShowTime = true;
        m_bClockDown = false;
        if (pName) {
            pName->ShowWindow(false);
        }
    } else if (nState == E_JINGJICHANG) {
        if (pName) {
            pName->ShowWindow(false);
        }
    } else {
        if (nState == E_SPIDERCAVE) {
            m_bShowTime = true;
            m_strNotify.clear();
            m_nSpiderTextID = 0;
            m_dwSpiderTextEnd = 0;
            m_bPlayParticle[0] = false;
        } else if (m_nLastState != E_FIGHTLOOP) {
            // The scene timer starts with the fight.
            if (!m_bClockDown) {
                m_dwClockStart = vx::time::GetCurTime();
            }
        }
        if (pPlayer && nSceneID == 994) {
            m_nTowerFloor = pPlayer->GetVarInt("T_SHOWFLOOR");
            SetReward(m_nTowerFloor);
        }
        if (pPlayer && nSceneID == 1114) {
            m_nMentorStage = pPlayer->GetVarInt("DAOSHI_SHILIAN_STAGE");
        }
        CInterface* pTable = Table();
        CExerciseBrowsePage* pBrowse = pTable ? pTable->GetExercisBrowsePage() : nullptr;
        if (pBrowse && pBrowse->IsMeInActivityScene(2, nSceneID)) {
            m_listFeed.clear();
            m_nBaWangKills = 0;
            m_nBaWangSecond = 0;
            for (bool& b : m_bPlayParticle) {
                b = false;
            }
            const uint32_t dwNow = vx::time::GetCurTime();
            // An invite cooldown survives only if it ends within the next 30000 ms. Testing that
            // the end lies ahead comes first, because the unsigned difference would otherwise wrap
            // to a huge number.
            if (m_dwInviteCooldownEnd != 0 &&
                !(m_dwInviteCooldownEnd > dwNow && m_dwInviteCooldownEnd - dwNow <= 30000)) {
                m_dwInviteCooldownEnd = 0;
            }
        }
        if (pName) {
            pName->ShowWindow(true);
            SceneConfig* pConfig = nullptr;
            // The configuration is looked up by scene and level, so levels 0 to 2 are tried in
            // turn and the first hit supplies the names. Without one, text 10516 is shown instead.
            for (int nLevel = 0; nLevel <= 2 && !pConfig; ++nLevel) {
                pConfig = SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(nSceneID),
                                                                         static_cast<ESCENELEVEL>(nLevel));
            }
            char szName[256];
            if (pConfig) {
                vx::format::Format(szName, sizeof(szName), hud::Text(10517), hud::Text(pConfig->mapnameid),
                                   hud::Text(pConfig->scenenameid));
            } else {
                vx::format::Format(szName, sizeof(szName), "%s", hud::Text(10516));
            }
            pName->SetWindowText(szName);
        }
    }
    if (nSceneID >= 984 && nSceneID <= 988 && m_pParticle[0]) {
        m_pParticle[0]->resetSystem();
        pManager->SetKillNum(0, 0);
    }
    // -1 marks the timer icons as unset until SceneShowkeepTime fills them.
    for (int& n : m_nTimeIcon) {
        n = -1;
    }
    // Stored this late because the fight branch above still needs the state of the previous Open.
    m_nLastState = nState;
    m_nSceneOver = 0;
    ShowWindow(true);
    vx::ui::Manager::GetInstance()->ActiveDialog(this);
}

// Turns milliseconds into icon numbers in m_vDigitIcons, which the trial and cave timers draw. In
// trial mode 83450 ms reads 01:23:45 and gives 50, 51, 49, 52, 53, 49, 54, 55; without trial mode
// the last three are left out. Whole hours are dropped.
void CEssentialInformation::ObtainTimeToIcon(uint32_t dwMillis)
{
    const uint32_t dwSeconds = dwMillis / 1000;
    const uint32_t dwMinutes = (dwSeconds % 3600) / 60;
    const uint32_t dwSecs = dwSeconds % 60;
    const uint32_t dwHundredths = (dwMillis % 1000) / 10;
    const uint32_t dwNow = vx::time::GetCurTime();
    // In the last 30 seconds of a trial the digits switch between two icon rows, at most once
    // every 300 ms. Outside that span the blink is forced off, so the normal row returns at once.
    if (m_bTrialMode && dwMillis <= 30000) {
        if (dwNow - m_dwBlinkTime > 300) {
            m_bBlinkOn = !m_bBlinkOn;
            m_dwBlinkTime = dwNow;
        }
    } else {
        m_bBlinkOn = false;
    }
    const int nDigit0 = m_bBlinkOn ? 3 : 50;
    const int nColon = m_bBlinkOn ? 27 : 49;
    m_vDigitIcons.clear();
    auto two = [&](uint32_t v) {
        m_vDigitIcons.push_back(nDigit0 + static_cast<int>(v / 10 % 10));
        m_vDigitIcons.push_back(nDigit0 + static_cast<int>(v % 10));
    };
    two(dwMinutes);
    m_vDigitIcons.push_back(nColon);
    two(dwSecs);
    if (m_bTrialMode) {
        m_vDigitIcons.push_back(nColon);
        two(dwHundredths);
    }
}

// Fills the five icons of the plain timer: 754 seconds is 12:34 and gives 4, 5, 27, 6, 7. From one
// hour on it returns false and leaves the icons alone, and DrawPlainTimer then draws nothing.
bool CEssentialInformation::SceneShowkeepTime(uint32_t dwSeconds)
{
    if (dwSeconds >= 3600) {
        return false;
    }
    const int nMinutes = static_cast<int>(dwSeconds % 3600 / 60);
    const int nSeconds = static_cast<int>(dwSeconds % 60);
    m_nTimeIcon[0] = 3 + nMinutes / 10;
    m_nTimeIcon[1] = 3 + nMinutes % 10;
    m_nTimeIcon[2] = 27;
    m_nTimeIcon[3] = 3 + nSeconds / 10;
    m_nTimeIcon[4] = 3 + nSeconds % 10;
    return true;
}

void CEssentialInformation::SendTrialEnd()
{
    Cmd::t_GameCmdExt cmd;
    Cmd::InitCommand(cmd, 1, Cmd::MSG_CG_MESSAGEEXT);
    cmd.dwSubId = 113;
    gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 247);
}

void CEssentialInformation::DrawTimeIcons(const int* pIcons, size_t nCount, unsigned int nAnchorID)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (!pUI->GetImageSet(5)) {
        return;
    }
    const RECTF rc = hud::Rect(this, nAnchorID);
    const float fMid = (rc.top + rc.bottom) / 2.0f;
    float x = rc.left;
    pUI->DrawIconBegin(5, false);
    for (size_t i = 0; i < nCount; ++i) {
        float w = 0.0f;
        float h = 0.0f;
        hud::IconSize(5, static_cast<unsigned int>(pIcons[i]), &w, &h);
        // Icons are drawn at 1.5 times their size; subtracting 0.75 of the original height centres
        // them on the anchor.
        pUI->DrawIcon(x, fMid - h * 0.75f, w * 1.5f, h * 1.5f, 0xFFFFFFFF, static_cast<unsigned int>(pIcons[i]));
        // Each step is half a unit shorter than the one before, which moves later icons closer
        // together. With icons 20 wide they start at 0, 30, 59.5 and 88.5.
        x += 1.5f * w - 0.5f * static_cast<float>(i);
    }
    pUI->DrawIconEnd();
}

void CEssentialInformation::DrawPlainTimer()
{
    if (SceneShowkeepTime(m_dwShownTime / 1000)) {
        DrawTimeIcons(m_nTimeIcon, 5, 3000);
    }
}

void CEssentialInformation::DrawTrialTimer(int nSceneID)
{
    // While page 123 is shown, this return holds back the end message as well as the drawing.
    if (PageShown(123)) {
        return;
    }
    const uint32_t dwSceneTime = SceneTime();
    // The countdown stays at 0 for many frames, so the flag limits the message to one. Open clears
    // the flag when the main loop is entered.
    if (dwSceneTime == 0 && nSceneID >= 965 && nSceneID <= 967 && !m_bTrialEndSent) {
        SendTrialEnd();
        m_bTrialEndSent = true;
    }
    // Must run before the first icon is measured below: it leaves at least five entries, so index
    // 0 exists. That icon's size is then used for the whole row.
    ObtainTimeToIcon(dwSceneTime);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (!pUI->GetImageSet(5)) {
        return;
    }
    const RECTF rc = hud::Rect(this, 3000);
    const float fMid = (rc.top + rc.bottom) / 2.0f;
    float W = 0.0f;
    float H = 0.0f;
    hud::IconSize(5, static_cast<unsigned int>(m_vDigitIcons[0]), &W, &H);
    W *= 1.5f;
    H *= 1.5f;
    float Wc = 0.0f;
    float Hc = 0.0f;
    hud::IconSize(5, 34, &Wc, &Hc);
    Wc *= 1.5f;
    Hc *= 1.5f;
    pUI->DrawIconBegin(5, false);
    pUI->DrawIcon(rc.left - Wc / 2.0f, fMid - Hc / 2.0f, Wc, Hc, 0xFFFFFFFF, 34);
    float x = rc.left + Wc / 2.0f;
    for (size_t i = 0; i < m_vDigitIcons.size(); ++i) {
        pUI->DrawIcon(x, fMid - H / 2.0f, W, H, 0xFFFFFFFF, static_cast<unsigned int>(m_vDigitIcons[i]));
        x += W - 0.5f * static_cast<float>(i);
    }
    pUI->DrawIconEnd();
    const uint32_t dwNow = vx::time::GetCurTime();
    m_highlightAnim.dwCurTime += vx::time::GetTimeElapse();
    // The frame animation plays for the first 10 seconds after the countdown began and again
    // during its last 30 seconds.
    if (dwNow - m_dwHighlightStart <= 10000 || dwSceneTime <= 29999) {
        const float fLeft = rc.left - Wc / 2.0f - 10.0f;
        pUI->DrawSequenceAnim(fLeft, rc.top - 10.0f, Wc + static_cast<float>(m_vDigitIcons.size()) * W + 20.0f,
                              hud::Height(rc) + 20.0f, m_highlightAnim, 0xFFFFFFFF);
    }
}

void CEssentialInformation::DrawPanelAndTimer(int nState, int nSceneID, int nKillTarget)
{
    // Without the panel texture the timer and the output line are skipped too.
    if (!m_hPanel) {
        return;
    }
    const RECTF rcPanel = hud::Rect(this, 1002);
    vx::graphics::RenderTexture(rcPanel.left, rcPanel.top, hud::Width(rcPanel), hud::Height(rcPanel), 0xFFFFFFFF,
                                m_hPanel, false);
    if (nState == E_FIGHTLOOP || nState == E_SPIDERCAVE) {
        const RECTF rcName = hud::Rect(this, 1004);
        vx::graphics::RenderTexture(rcName.left, rcName.top, hud::Width(rcName), hud::Height(rcName), 0xFFFFFFFF,
                                    m_hPanel, false);
    }
    CScene* pScene = gm::GetCurrentScene();
    if (nState != E_FIGHTLOOP || PageShown(18) || PageShown(73) || nSceneID == 994 || nSceneID == 998 ||
        (pScene && pScene->GetSceneType() == 8)) {
        return;
    }
    // Once the scene is over the shown time is no longer updated, so the plain timer stands still.
    // The trial timer reads SceneTime itself.
    if (!m_nSceneOver) {
        m_dwShownTime = SceneTime();
    }
    // A scene with a kill target shows the counter of DrawKillCounter instead of a time.
    if (m_bShowTime && nKillTarget == 0) {
        if (m_bTrialMode) {
            DrawTrialTimer(nSceneID);
        } else {
            DrawPlainTimer();
        }
    }
    if (m_nOutputTextID != 0) {
        vx::ui::TypeFont* pFont = Font();
        char sz[256];
        vx::format::Format(sz, sizeof(sz), "%s%d/%d", hud::Text(m_nOutputTextID), m_nOutputCurrent, m_nOutputMax);
        const RECTF rc = hud::Rect(this, 3000);
        const float fSize = static_cast<float>(pFont->GetFontSize());
        pFont->BeginRenderText();
        // The measured width is scaled by 0.8 like the text itself, otherwise the line would not
        // be centred over control 3000.
        pFont->RenderText(rc.left + (hud::Width(rc) - pFont->GetWidthFromString(sz) * 0.8f) / 2.0f,
                          rc.top - fSize * 0.8f - 5.0f, sz, kTextColour, 0xFF000000, 1.0f, 0.8f);
        pFont->EndRenderText();
    }
}

// The gap grows with each digit, as every offset adds k tenths of the width to the one before. For
// a width of 100 the digits sit at 0, 10, 30 and 60.
void CEssentialInformation::KillDigitOffsets(int nDigits, float fW, float* pOut)
{
    float x = 0.0f;
    for (int k = 0; k < nDigits; ++k) {
        x += static_cast<float>(k) * 0.1f * fW;
        pOut[k] = x;
    }
}

void CEssentialInformation::DrawKillCounter(int nKillTarget, int nKillCount)
{
    vx::ui::Window* pAnchor = GetControl(3001);
    if (nKillTarget == 0) {
        if (pAnchor) {
            pAnchor->SetWindowText("");
        }
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (!pUI->GetImageSet(5)) {
        return;
    }
    const RECTF rc = hud::Rect(pAnchor);
    const float W = static_cast<float>(static_cast<int>(hud::Width(rc)));
    const float y = rc.bottom + 9.0f;
    float x = rc.left;
    pUI->DrawIconBegin(5, false);
    pUI->DrawIcon(x, y, 0xFFFFFFFF, 32);
    x += 0.2f * W;
    pUI->DrawIcon(x, y, 0xFFFFFFFF, 31);
    x += 0.2f * W;
    // Draws one number and moves x to its last digit, not past it, which is why a further tenth of
    // the width is added before the separator. With a width of 100 and a count of 12, the digits
    // sit at 40 and 50, the separator at 60 and the target starts at 70.
    auto number = [&](int nValue) {
        int digits[12];
        float offsets[12];
        const size_t n = Digits(nValue, digits, 12);
        KillDigitOffsets(static_cast<int>(n), W, offsets);
        for (size_t k = 0; k < n; ++k) {
            pUI->DrawIcon(x + offsets[k], y, 0xFFFFFFFF, static_cast<unsigned int>(3 + digits[k]));
        }
        x += n ? offsets[n - 1] : 0.0f;
    };
    number(nKillCount);
    x += 0.1f * W;
    pUI->DrawIcon(x, y, 0xFFFFFFFF, 30);
    x += 0.1f * W;
    number(nKillTarget);
    pUI->DrawIconEnd();
}

void CEssentialInformation::DrawSpiderCave(int nSceneID)
{
    vx::ui::TypeFont* pFont = Font();
    const float fSize = static_cast<float>(pFont->GetFontSize());
    CPlayer* pPlayer = gm::GetMainPlayer();
    if (pPlayer && (nSceneID == 997 || nSceneID == 980 || nSceneID == 981)) {
        char sz[256];
        vx::format::Format(sz, sizeof(sz), hud::Text(40468), 0);
        const RECTF rc = hud::Rect(this, 2000);
        pFont->BeginRenderText();
        pFont->RenderText(rc.left, rc.top, sz, kTextColour, 0xFF000000, 1.0f, 0.8f);
        pFont->EndRenderText();
    }
    if (m_pParticle[0] && m_bPlayParticle[0]) {
        const RECTF rc = hud::Rect(this, 2003);
        m_pParticle[0]->setPosition(kmVec2{rc.left + 5.0f * hud::Width(rc), rc.top - 0.5f * hud::Height(rc)});
        m_pParticle[0]->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
        m_pParticle[0]->draw();
    }
    if (m_bShowTime && !PageShown(130)) {
        // Refills the same icon list that the trial timer uses, so it has to run right before the
        // drawing.
        ObtainTimeToIcon(SceneTime());
        DrawTimeIcons(m_vDigitIcons.data(), m_vDigitIcons.size(), 2005);
    }
    if (m_nSpiderTextID != 0) {
        const RECTF rc = hud::Rect(this, 2005);
        const char* pszText = hud::Text(m_nSpiderTextID);
        pFont->BeginRenderText();
        pFont->RenderText(rc.left + (hud::Width(rc) - pFont->GetWidthFromString(pszText) * 1.2f) / 2.0f,
                          rc.top - fSize * 1.2f - 5.0f, pszText, 0xFFFF0000, 0xFF000000, 1.0f, 1.2f);
        pFont->EndRenderText();
        // Expiry is tested after drawing, so even a text set for 0 seconds appears for one frame.
        if (vx::time::GetCurTime() >= m_dwSpiderTextEnd) {
            m_nSpiderTextID = 0;
            m_dwSpiderTextEnd = 0;
        }
    }
}

void CEssentialInformation::DrawFlash()
{
    const uint32_t dwNow = vx::time::GetCurTime();
    // The signed difference keeps the comparison right across a wrap of the clock. An end time of
    // 0 means that no flash is active.
    if (static_cast<int32_t>(dwNow - m_dwFlashEnd) > 0 || m_dwFlashEnd == 0) {
        m_dwFlashEnd = 0;
        m_dwFlashNext = 0;
        return;
    }
    if (static_cast<int32_t>(dwNow - m_dwFlashNext) >= 0) {
        // The alpha falls from 255 in steps of 31 down to 7 and then jumps back to 255. That is
        // nine levels of at least 40 ms each, repeated until the end time.
        m_nFlashAlpha -= 31;
        if (m_nFlashAlpha < 1) {
            m_nFlashAlpha = 255;
        }
        m_dwFlashNext = dwNow + 40;
    }
    if (m_hFlash) {
        vx::graphics::RenderTexture(0.0f, 0.0f, static_cast<float>(vx::graphics::GetDesignWidth()),
                                    static_cast<float>(vx::graphics::GetDesignHeight()),
                                    static_cast<uint32_t>(m_nFlashAlpha) * 0x1000000u + 0xFFFFFFu, m_hFlash, false);
    }
}

void CEssentialInformation::DrawActivityLines(int nSceneID)
{
    const bool bTriple = nSceneID >= 984 && nSceneID <= 986;
    const bool bDrill = nSceneID >= 970 && nSceneID <= 972;
    const bool bCave = nSceneID == 997 || nSceneID == 980 || nSceneID == 981 || (nSceneID >= 973 && nSceneID <= 975);
    if (!bTriple && !bDrill && !bCave) {
        return;
    }
    if (nSceneID == 984 && m_nScore <= -1) {
        m_nScore = 0;
    }
    GameManager* pManager = GameManager::GetInstance();
    const int T = pManager->GetKillTNum();
    const int E = pManager->GetKillENum();
    vx::ui::TypeFont* pFont = Font();
    const float fSize = static_cast<float>(pFont->GetFontSize());
    char szScore[256];
    vx::format::Format(szScore, sizeof(szScore), hud::Text(40651), m_nScore < 0 ? 0 : m_nScore);
    // A hint id of -1 gives a null text, which the line helper skips, leaving that row empty.
    const char* pszHint = m_nHintTextID != -1 ? hud::Text(m_nHintTextID) : nullptr;
    auto line = [&](unsigned int nID, const char* pszText, bool bAtEdge) {
        if (!pszText) {
            return;
        }
        const RECTF rc = hud::Rect(this, nID);
        const float y = bAtEdge ? rc.top : rc.top + (hud::Height(rc) - fSize * 0.8f) / 2.0f;
        pFont->RenderTextEx(rc.left, y, pszText, kTextColour, 0.7f);
    };
    char sz[256];
    pFont->BeginRenderText();
    if (bTriple) {
        // The second number E is taken out of the total T, and the next line lists E with three
        // times its value. T = 10 and E = 2 give 8 and 8 here, then 2 and 6.
        vx::format::Format(sz, sizeof(sz), hud::Text(40470), T - E, T - E);
        line(3002, sz, false);
        vx::format::Format(sz, sizeof(sz), hud::Text(40469), E, 3 * E);
        line(3003, sz, false);
        line(3004, pszHint, false);
        line(3005, szScore, false);
    } else if (bDrill) {
        vx::format::Format(sz, sizeof(sz), hud::Text(40475), T, T);
        line(3002, sz, true);
        line(3003, pszHint, false);
        line(3004, szScore, false);
    } else {
        line(3002, pszHint, false);
        line(3003, szScore, false);
    }
    pFont->EndRenderText();
}

void CEssentialInformation::Render()
{
    GameManager* pManager = GameManager::GetInstance();
    if (!IsVisible() || !pManager->GetMainPlayer()) {
        m_nSceneOver = 0;
        return;
    }
    // The helpers below use the font without testing it, so nothing is drawn until there is one.
    if (!Font()) {
        return;
    }
    const int nState = pManager->GetGameState();
    CScene* pScene = pManager->GetCurrentScene();
    const int nSceneID = pScene ? pScene->GetSceneID() : 0;
    const int nKillTarget = KillTarget(pScene);
    const int nKillCount = pScene ? static_cast<int>(pScene->GetDeadMonsters().size()) : 0;

    DrawPanelAndTimer(nState, nSceneID, nKillTarget);
    DrawKillCounter(nKillTarget, nKillCount);
    hud::Icon(25, static_cast<unsigned int>(LatencyIcon(pManager->m_dwPingRoundTrip)), hud::Rect(this, 1000));
    hud::Icon(25, 17, hud::Rect(this, 1001));
    if (vx::ui::Window* pClock = GetControl(1003)) {
        // Until a server time has been received the clock control keeps its text.
        if (pManager->m_dwServerTimeAtSync != 0) {
            const std::tm t = pManager->GetServiceTime();
            char sz[64];
            vx::format::Format(sz, sizeof(sz), hud::Text(ClockTextID(t.tm_hour, t.tm_min)), t.tm_hour, t.tm_min);
            pClock->SetWindowText(sz);
        }
    }
    if (nState == E_SPIDERCAVE) {
        DrawSpiderCave(nSceneID);
    }
    DrawPanels(nSceneID);
    DrawFlash();
    DrawActivityLines(nSceneID);
    // The controls are drawn after the panels, flash and activity lines and so lie over them. The
    // countdown page comes last, on top of everything drawn here.
    vx::ui::Dialog::Render();
    CInterface* pTable = Table();
    CDaojishiPage* pCount = pTable ? pTable->GetDaojishiPage() : nullptr;
    if (pCount && pCount->IsVisible()) {
        pCount->Render();
    }
}
