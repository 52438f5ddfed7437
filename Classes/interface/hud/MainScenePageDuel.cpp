// The exercise duel of scene 1112 on the fight HUD: the arena HP bars once
// the ready-go countdown ends, the knock-out with slow motion, the leave
// message, the result page after 2 s and the way back to town 10 s later.

#include <cstring>

#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/arena/JingJiChangRewardPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/MainScenePage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"

namespace {

// Milliseconds from the knock-out to the earliest moment RenderDuel may open the result page.
const uint32_t kResultDelay = 2000;
// Milliseconds for both waits in DuelClock: how long the leave message may stay unanswered, and
// how long the result page stands before the HUD closes.
const uint32_t kBackToTown = 10000;

}  // namespace

// A null name leaves the old one in place. Clearing the whole field first supplies the terminator,
// because the copy takes at most sizeof - 1 bytes and adds none itself.
void CMainScenePage::SetEnemyName(const char* pszName)
{
    if (!pszName) {
        return;
    }
    std::memset(m_szEnemyName, 0, sizeof(m_szEnemyName));
    size_t n = strnlen(pszName, sizeof(m_szEnemyName) - 1);
    // Cut before a UTF-8 continuation byte so the field keeps whole characters.
    if (n == sizeof(m_szEnemyName) - 1) {
        // Reading pszName[n] is within the string here: strnlen met no terminator before n, so
        // index n holds a further byte or the terminator. If a three-byte character starts at n -
        // 2, n drops by 2 and that character is left out whole.
        while (n > 0 && (static_cast<unsigned char>(pszName[n]) & 0xC0) == 0x80) {
            --n;
        }
    }
    std::memcpy(m_szEnemyName, pszName, n);
}

// Uses the same page argument as a positive m_nDuelWin. The time stamp starts DuelClock's wait for
// the result page, and being non-zero it also keeps RenderDuel from opening the leave message
// again after the flag is cleared.
void CMainScenePage::PopReward()
{
    GameManager::GetInstance()->SetUpDaoShu(10000, 10);
    OpenExerciseOverPage(1);
    m_dwDuelResultTime = vx::time::GetCurTime();
    m_bDuelLeaveMsg = false;
}

// Callback of the leave message's OK button. The box is opened with a null parameter, so the HUD
// page is looked up afresh, and nothing happens if it is gone.
void QuitOk(void* /*pParam*/)
{
    CInterface* pPages = gm::GetInterface();
    if (CMainScenePage* pHud = pPages ? pPages->GetMainScenePage() : nullptr) {
        pHud->PopReward();
    }
}

// Returns true only after it has closed this page; RenderDuel must then draw nothing more.
bool CMainScenePage::DuelClock()
{
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = pManager->GetCurrentScene();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    CInterface* pPages = pManager->GetInterface();
    if (!pScene || !pPlayer || !pPages || pScene->GetSceneID() != 1112 || !m_bDuelRunning) {
        return false;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // The decide time is kept in a signed field. Casting it back makes the subtraction unsigned,
    // so the interval stays right when the 32-bit clock wraps.
    if (m_bDuelLeaveMsg && dwNow - static_cast<uint32_t>(m_nDuelDecideTime) > kBackToTown) {
        m_bDuelLeaveMsg = false;
        m_bDuelRunning = false;
        if (CMsgBoxPage* pBox = pPages->GetMsgBoxPage()) {
            pBox->Close();
        }
        PopReward();
    }
    if (m_dwDuelResultTime != 0 && dwNow - m_dwDuelResultTime >= kBackToTown) {
        m_bDuelRunning = false;
        pManager->SetUpDaoShu(0, 0);
        pPlayer->SetHP(pPlayer->GetFinalHP());
        pPlayer->SetMP(pPlayer->GetMaxMP());
        ReturnToMainLoopGame();
        ShowWindow(false);
        Close();
        return true;
    }
    return false;
}

// Runs the duel as a per-frame state machine: bars, opponent or leave message, knock-out, result
// page, clock, low-HP warning. The m_bDuel flags make the one-time steps happen once, so their
// order and their resets matter more than the frame they run in.
void CMainScenePage::RenderDuel()
{
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = pManager->GetCurrentScene();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    if (!pScene || !pPlayer || pScene->GetSceneID() != 1112 || !m_bDuelRunning) {
        return;
    }
    CInterface* pPages = pManager->GetInterface();
    CJingJiChangeMyHpPage* pMine = pPages->GetJingJiChangMyHpPage();
    CJingJiChangeEnemyHpPage* pEnemy = pPages->GetJingJiChangEnemyHpPage();
    const uint32_t dwNow = vx::time::GetCurTime();
    const bool bReady = !pScene->GetShowReadyGo();
    // Entered while the player is still held after the countdown; m_bDuelBarsShown keeps later
    // frames out.
    if (bReady && pPlayer->IsInCannotMove() && !m_bDuelBarsShown) {
        if (pMine && !pMine->IsVisible()) {
            pMine->Open();
        }
        if (pMine) {
            pMine->SetShowBar(true);
        }
        pManager->EnableCameraFollowPlayer(true);
        pPlayer->BeginHardStraight(0);
        pPlayer->BeginCannotMove(0);
        m_bDuelBarsShown = true;
    }
    CPlayer* pOther = pScene->GetOtherPlayer();
    if (pOther) {
        if (pEnemy) {
            pEnemy->SetEnemyPlayerId(pOther->GetID());
        }
        // The enemy bar waits until an opponent exists. The player's own bar is opened here too,
        // in case the block above did not run.
        if (bReady && pEnemy && !pEnemy->IsVisible()) {
            if (pMine && !pMine->IsVisible()) {
                pMine->Open();
            }
            if (pMine) {
                pMine->SetShowBar(true);
            }
            ShowJingJiChangHpPage(1);
        }
    } else {
        vx::ui::Dialog* pReward = pPages->GetJingJiChangRewardPage();
        CMsgBoxPage* pBox = pPages->GetMsgBoxPage();
        // A visible enemy bar proves that an opponent had been there, so a missing one means they
        // left. A duel already decided, a result already stamped or a message box in use
        // suppresses the message.
        if (pEnemy && pEnemy->IsVisible() && !m_bDuelLeaveMsg && !(pReward && pReward->IsVisible()) &&
            !m_bDuelDecided && pBox && !pBox->IsVisible() && m_dwDuelResultTime == 0) {
            m_bDuelLeaveMsg = true;
            pBox->Open(vx::language::GetStringByID(40033), EMSG_OK, QuitOk, nullptr, 30136, 30137, 30140, false,
                       false);
            // Shares the field with the knock-out time; here it starts the 10 s after which
            // DuelClock answers the box itself.
            m_nDuelDecideTime = static_cast<int32_t>(dwNow);
        }
    }
    if (pOther && !m_bDuelDecided && (pOther->GetHP() == 0 || pPlayer->GetHP() == 0)) {
        m_bDuelDecided = true;
        TimeRadioEffect(0.1f, 2000);
        m_nDuelDecideTime = static_cast<int32_t>(dwNow);
    }
    // Both the delay and a non-zero m_nDuelWin are needed. With a knock-out at 50000 and the
    // result known at 51000, the page opens from 52000; with the result known at 55000, it opens
    // then.
    if (m_bDuelDecided && dwNow - static_cast<uint32_t>(m_nDuelDecideTime) >= kResultDelay && !m_bDuelResultPage &&
        m_nDuelWin != 0) {
        // Kept as the game has it: without the server's result no page opens.
        m_bDuelResultPage = true;
        OpenExerciseOverPage(m_nDuelWin > 0 ? 1 : 0);
        pManager->SetUpDaoShu(10000, 10);
        m_dwDuelResultTime = dwNow;
    }
    if (DuelClock()) {
        return;
    }
    const uint32_t dwMax = pPlayer->GetFinalHP();
    if (pPlayer->GetHP() <= dwMax / 6) {
        // The fade moves per frame, not per millisecond: 255, 250 and so on down to 5, then back
        // to 255, a cycle of 51 frames. The threshold is an integer division, so 1000 HP warns
        // from 166 down.
        m_nDuelAlpha -= 5;
        if (m_nDuelAlpha < 1) {
            m_nDuelAlpha = 255;
        }
        if (pOther && m_hLowHP && pOther->GetHP() != 0 && pPlayer->GetHP() != 0) {
            vx::graphics::RenderTexture(0.0f, 0.0f, static_cast<float>(vx::graphics::GetDesignWidth()),
                                        static_cast<float>(vx::graphics::GetDesignHeight()),
                                        (static_cast<uint32_t>(m_nDuelAlpha) << 24) | 0xFFFFFF, m_hLowHP, false);
            m_bDuelWarned = true;
        }
    }
}
