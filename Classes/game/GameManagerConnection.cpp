// Connection-control messages: the server forcing the client offline (1/250),
// the login-lock notice (1/252), the resource update (272) and the closed role
// creation (273); and ClearAllSceneGuide, which ends every running scene
// guide. The line list (1/249) is handled with the town HUD.

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/MainScenePage.h"
#include "net/MsgReader.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"

namespace {

constexpr uint8_t MSG_GC_CLIENT_OFFLINE = 250;
constexpr uint8_t MSG_GC_LOGIN_LOCK = 252;
constexpr uint32_t MSG_RES_UPDATE = 272;
constexpr uint32_t MSG_CLOSE_CREATE_ROLE = 273;

}  // namespace

void GameManager::InitConnectionMsgHandleFun()
{
    // Ids that fit a byte index m_msgHandleFun; 272 and 273 exceed 255 and go into the extended
    // map instead.
    m_msgHandleFun[MSG_GC_CLIENT_OFFLINE] = &GameManager::HandleClientOffline;
    m_msgHandleFun[MSG_GC_LOGIN_LOCK] = &GameManager::HandleLoginLock;
    m_mapMsgExHandleFun[MSG_RES_UPDATE] = &GameManager::HandleResUpdate;
    m_mapMsgExHandleFun[MSG_CLOSE_CREATE_ROLE] = &GameManager::HandleCloseCreateRole;
}

bool GameManager::HandleClientOffline(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    vx::console::OutputEx(10, "MSG_GC_CLIENT_OFFLINE\n");
    if (!m_pInterface) {
        return true;
    }
    // Has to run before the locks below: it calls BeginCannotMove(0) on the main player, which
    // would otherwise follow and override the lock set here.
    ClearAllSceneGuide();
    if (m_pMainPlayer) {
        m_pMainPlayer->SetCamp(-1);
        // Minus one cast to uint32_t is 4294967295, the largest duration the parameter can carry;
        // the scene's Sleep below gets the same value.
        m_pMainPlayer->BeginCannotMove(static_cast<uint32_t>(-1));
    }
    if (m_pCurScene) {
        m_pCurScene->Sleep(static_cast<uint32_t>(-1));
    }
    if (CMsgBoxPage* pBox = m_pInterface->GetMsgBoxPage()) {
        pBox->Open(vx::language::GetStringByID(11527), EMSG_OK, SERVERUPKEEP, nullptr, 30136, 0, 30140, false, false);
    }
    return true;
}

bool GameManager::HandleLoginLock(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nStringID = reader.I32(6);
    // The read above is checked only here, so nStringID must not be used earlier. A message too
    // short for the four bytes at offset 6 is logged and still counts as handled.
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "login lock: %d bytes hold no notice id\n", nLen);
        return true;
    }
    TNotify(nStringID, "#00ccff", "", "");
    return true;
}

bool GameManager::HandleResUpdate(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    // Without an interface or message box page the notice is dropped, yet the message still counts
    // as handled.
    if (CMsgBoxPage* pBox = m_pInterface ? m_pInterface->GetMsgBoxPage() : nullptr) {
        pBox->Open(vx::language::GetStringByID(14500), EMSG_YESNO, OnReturnVerstionUpdate, nullptr, 30136, 30137,
                   30140, false, false);
    }
    return true;
}

bool GameManager::HandleCloseCreateRole(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    if (CMsgBoxPage* pBox = m_pInterface ? m_pInterface->GetMsgBoxPage() : nullptr) {
        // The OK button runs colescreaterole, which is what takes the player back to role
        // selection; this handler itself leaves the game state alone.
        pBox->Open(vx::language::GetStringByID(14501), EMSG_OK, colescreaterole, nullptr, 30136, 0, 30140, false,
                   false);
    }
    return true;
}

void colescreaterole(void* pParam)
{
    (void)pParam;
    GameManager::GetInstance()->SetGameState(E_SELECTROLE, false);
}

// Resets the guide flags, arrows and input lock together, and can be called without an interface
// or a main player. CloseTakeInBagGoodsArrow keeps the bag arrow during E_FIGHTLOOP, so that one
// can outlast this call.
void GameManager::ClearAllSceneGuide()
{
    m_bTouchMoveGuide = false;
    CloseTouchButtonEffect();
    CloseTakeInBagGoodsArrow();
    m_bShowArrow = false;
    m_strArrowText.clear();
    m_bIsGuideOver = true;
    if (CMainScenePage* pHud = m_pInterface ? m_pInterface->GetMainScenePage() : nullptr) {
        pHud->NoticeUseNewSkill(0, 45, vx::time::GetCurTime());
    }
    m_bDisableInput = false;
    m_bGuideState = false;
    if (m_pMainPlayer) {
        m_pMainPlayer->BeginCannotMove(0);
        m_bDoingWaitTouchGuide = false;
        m_bIsGuideOver = true;
    }
    StopScreenChangeRed();
}
