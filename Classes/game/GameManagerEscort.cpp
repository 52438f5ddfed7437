// Escort, mining and overlord messages: the vehicle and plunder lists of the
// escort pages, mining start, rewards, state and stop, and the overlord
// activity's phases with its buffers, camps and recovery report.
//
// Index: escort handlers · mining handlers · overlord state · scene timer functions

#include "game/GameManager.h"
#include "game/GameManagerMsg.h"

#include <cstring>

#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/dungeons/MiningPage1.h"
#include "interface/dungeons/SuppliesPlunderedPage.h"
#include "interface/dungeons/SuppliesToEscortPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/results/ComResultPage.h"
#include "net/Command.h"
#include "net/MsgReader.h"
#include "net/RoleCommand.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"

namespace {

using gmmsg::ReadOk;

constexpr uint32_t MSG_CGEX_GET_DART_VEHICLE_INFO = 100;
constexpr uint32_t MSG_CGEX_DART_VEHICLE_INFO = 101;
constexpr uint32_t MSG_CGEX_FRESH_GOODS = 102;
constexpr uint32_t MSG_CGEX_START_PROTECT = 103;
constexpr uint32_t MSG_CGEX_GET_ROBBER_LIST = 104;
constexpr uint32_t MSG_CGEX_ROBBER_LIST = 105;
constexpr uint32_t MSG_CGEX_ROBBER_GOOD = 107;
constexpr uint32_t MSG_CGEX_BUY_PROTECT_TIMES = 108;
constexpr uint32_t MSG_CGEX_BUY_ROBBER_TIMES = 109;
constexpr uint32_t MSG_CGEX_NOTIFY_VEHICLE_BACK = 114;
constexpr uint8_t MSG_CG_BEGINMINENOW = 127;
constexpr uint8_t MSG_CG_STOPMINING = 132;
constexpr uint8_t MSG_CG_MINE_USERDATA = 135;
constexpr uint8_t MSG_CG_ONLINE_BAWANG = 136;
constexpr uint8_t MSG_CG_GETMINING_REWARD = 138;
constexpr uint8_t MSG_CG_GETMINING_STATE = 139;
// Sent by SetBaWangState and not registered as an incoming message here.
constexpr uint32_t MSG_CGEX_RESET_SERVER_PLAYER = 95;

// The overlord activity's kind in the activity browser's table.
constexpr int kBaWangActivity = 2;
constexpr const char* kNoticeColor = "#00ccff";
constexpr unsigned int kToastColor = 0x00CCFF;

// The player faces the mine: -90 when it stands right of it, else 90.
void FaceMine(CPlayer* pPlayer, CGameObject* pMine)
{
    // At equal x the comparison is false, so the player turns to 90.
    pPlayer->SetDir(pPlayer->GetPosX() > pMine->GetPosX() ? -90.0f : 90.0f);
}

// A true result implies that pScene is not null, and callers rely on this when they use
// m_pCurScene without testing it again. A null interface, page or scene gives false.
bool InBaWangScene(CInterface* pInterface, CScene* pScene)
{
    CExerciseBrowsePage* pBrowse = pInterface ? pInterface->GetExercisBrowsePage() : nullptr;
    return pScene && pBrowse && pBrowse->IsMeInActivityScene(kBaWangActivity, pScene->GetSceneID()) != 0;
}

// Calls f while the scene's child map is being walked, so f must not add or remove scene objects.
// The main player is visited like the others when it is in the map.
template <class F>
void ForEachScenePlayer(CScene* pScene, F f)
{
    for (const auto& entry : pScene->GetChildMap()) {
        // The type test is what makes the static_cast below valid. Objects marked as deleted can
        // still be in the map and are passed over.
        if (entry.second->GetType() == TYPE_PLAYER && !entry.second->IsDelete()) {
            f(static_cast<CPlayer*>(entry.second));
        }
    }
}

}  // namespace

void GameManager::InitEscortMsgHandleFun()
{
    // The extended ids are keys of a map, while the uint8_t ids further down index the plain
    // handler table. An id has to be registered in the table that matches its kind.
    m_mapMsgExHandleFun[MSG_CGEX_GET_DART_VEHICLE_INFO] = &GameManager::HandleGetDartVehicleInfo;
    m_mapMsgExHandleFun[MSG_CGEX_DART_VEHICLE_INFO] = &GameManager::HandleDartVehicleInfo;
    m_mapMsgExHandleFun[MSG_CGEX_FRESH_GOODS] = &GameManager::HandleFreshGoods;
    m_mapMsgExHandleFun[MSG_CGEX_START_PROTECT] = &GameManager::HandleStartProtect;
    m_mapMsgExHandleFun[MSG_CGEX_GET_ROBBER_LIST] = &GameManager::HandleGetRobberList;
    m_mapMsgExHandleFun[MSG_CGEX_ROBBER_LIST] = &GameManager::HandleRobberList;
    m_mapMsgExHandleFun[MSG_CGEX_ROBBER_GOOD] = &GameManager::HandleRobberGood;
    m_mapMsgExHandleFun[MSG_CGEX_BUY_PROTECT_TIMES] = &GameManager::HandleBuyProtectTimes;
    m_mapMsgExHandleFun[MSG_CGEX_BUY_ROBBER_TIMES] = &GameManager::HandleBuyRobberTimes;
    m_mapMsgExHandleFun[MSG_CGEX_NOTIFY_VEHICLE_BACK] = &GameManager::HandleVehicleBack;
    m_msgHandleFun[MSG_CG_BEGINMINENOW] = &GameManager::HandleBeginMineNow;
    m_msgHandleFun[MSG_CG_MINE_USERDATA] = &GameManager::HandleMineUseData;
    m_msgHandleFun[MSG_CG_GETMINING_REWARD] = &GameManager::HandleGetMiningReWard;
    m_msgHandleFun[MSG_CG_GETMINING_STATE] = &GameManager::HandleGetMiningState;
    m_msgHandleFun[MSG_CG_STOPMINING] = &GameManager::HandleStopMine;
    m_msgHandleFun[MSG_CG_ONLINE_BAWANG] = &GameManager::HandleOnLineBaWang;
}

// ---- Escort handlers ----

bool GameManager::HandleGetDartVehicleInfo(Cmd::t_NullCmd*, int)
{
    // Logs the arrival and reports the message as handled without reading its payload. The four
    // handlers that follow work the same way.
    vx::console::OutputEx(10, "MSG_CGEX_GET_DART_VEHICLE_INFO\n");
    return true;
}

bool GameManager::HandleFreshGoods(Cmd::t_NullCmd*, int)
{
    vx::console::OutputEx(10, "MSG_CGEX_FRESH_GOODS\n");
    return true;
}

bool GameManager::HandleStartProtect(Cmd::t_NullCmd*, int)
{
    vx::console::OutputEx(10, "MSG_CGEX_START_PROTECT\n");
    return true;
}

bool GameManager::HandleGetRobberList(Cmd::t_NullCmd*, int)
{
    vx::console::OutputEx(10, "MSG_CGEX_GET_ROBBER_LIST\n");
    return true;
}

bool GameManager::HandleRobberGood(Cmd::t_NullCmd*, int)
{
    vx::console::OutputEx(10, "MSG_CGEX_ROBBER_GOOD\n");
    return true;
}

bool GameManager::HandleDartVehicleInfo(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGEX_DART_VEHICLE_INFO\n");
    CSuppliesToEscortPage* pPage = m_pInterface ? m_pInterface->GetSuppliesToEscortPage() : nullptr;
    if (!m_pMainPlayer || !pPage) {
        return false;
    }
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(10);
    const int32_t nProtect = reader.I32(14);
    // The count comes from the message, so it is checked against the length before the loop trusts
    // it. With 3 vehicles the records fill bytes 18 to 41. A failed check returns before Reset, so
    // the page keeps its old content.
    if (!reader.RecordsFit(18, dwCount, 8)) {
        vx::console::OutputEx(12, "MSG_CGEX_DART_VEHICLE_INFO: %u vehicles do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    pPage->Reset();
    for (uint32_t i = 0; i < dwCount; ++i) {
        // Each record is two 32-bit values; the record with index 2 starts at 18 + 2 * 8 = 34.
        const size_t nAt = 18 + static_cast<size_t>(i) * 8;
        pPage->SetStar(reader.I32(nAt), reader.I32(nAt + 4));
    }
    // The list passes true as the second argument, whereas the purchase reply in
    // HandleBuyProtectTimes passes false.
    pPage->SetprotecTimes(nProtect, true);
    return true;
}

bool GameManager::HandleRobberList(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGEX_ROBBER_LIST\n");
    CSuppliesPlunderedPage* pPage = m_pInterface ? m_pInterface->GetSuppliesPlunderedPage() : nullptr;
    if (!m_pMainPlayer || !pPage) {
        return false;
    }
    // A record holds a 32-bit value at 0, a 33-byte name at 8 and another 32-bit value at 41,
    // which ends it at 45. Bytes 4 to 7 are not read.
    constexpr size_t kRecord = 45;
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(10);
    const int32_t nRemain = reader.I32(14);
    if (!reader.RecordsFit(18, dwCount, kRecord)) {
        vx::console::OutputEx(12, "MSG_CGEX_ROBBER_LIST: %u targets do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    pPage->SetRobNumber(nRemain);
    pPage->GameDataInitialization();
    for (uint32_t i = 0; i < dwCount; ++i) {
        const size_t nAt = 18 + static_cast<size_t>(i) * kRecord;
        // The string lives for one pass of the loop, so the pointer handed to SetTraffic is valid
        // no longer than that.
        const std::string strName = reader.Text(nAt + 8, 33);
        pPage->SetTraffic(strName.c_str(), reader.I32(nAt + 41), reader.I32(nAt));
    }
    pPage->Obtain();
    // A page that is already on screen is only refreshed. Opening the pop-up, closing the escort
    // page and the toast for an empty list belong to the first showing.
    if (pPage->IsVisible()) {
        pPage->RefreshTimeSettings();
        return true;
    }
    pPage->BeginPopup();
    CSuppliesToEscortPage* pEscort = m_pInterface->GetSuppliesToEscortPage();
    if (pEscort && pEscort->IsVisible()) {
        pEscort->Close();
    }
    if (dwCount == 0) {
        TNoastL(11295, kToastColor);
    }
    return true;
}

bool GameManager::HandleBuyProtectTimes(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGEX_BUY_PROTECT_TIMES\n");
    CSuppliesToEscortPage* pPage = m_pInterface ? m_pInterface->GetSuppliesToEscortPage() : nullptr;
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nCount = reader.I32(10);
    // The count was read before this test and may be used only after it. A bad read, no main
    // player or no page returns false before the success toast appears.
    if (!ReadOk(reader, "MSG_CGEX_BUY_PROTECT_TIMES", nLen) || !m_pMainPlayer || !pPage) {
        return false;
    }
    TNoastL(11265, kToastColor);
    pPage->SetprotecTimes(nCount, false);
    return true;
}

bool GameManager::HandleBuyRobberTimes(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGEX_BUY_ROBBER_TIMES\n");
    CSuppliesPlunderedPage* pPage = m_pInterface ? m_pInterface->GetSuppliesPlunderedPage() : nullptr;
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nCount = reader.I32(10);
    // Same order as in HandleBuyProtectTimes: nothing is shown or changed until the read, the main
    // player and the page have been checked.
    if (!ReadOk(reader, "MSG_CGEX_BUY_ROBBER_TIMES", nLen) || !m_pMainPlayer || !pPage) {
        return false;
    }
    TNoastL(11266, kToastColor);
    pPage->SetRobNumber(nCount);
    return true;
}

bool GameManager::HandleVehicleBack(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGEX_NOTIFY_VEHICLE_BACK\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwMonsterID = reader.U32(14);
    if (!ReadOk(reader, "MSG_CGEX_NOTIFY_VEHICLE_BACK", nLen) || !m_pMainPlayer) {
        return false;
    }
    vx::console::OutputEx(10, "rev CONSOLE_COLOR_GREEN[monsterid:%d]\n", static_cast<int>(dwMonsterID));
    CMonster* pVehicle = m_pCurScene ? m_pCurScene->GetMonsterByID(dwMonsterID) : nullptr;
    // A vehicle that is not in the current scene is no error; the message still counts as handled.
    if (pVehicle) {
        pVehicle->BeginGodTime(3000);
    }
    return true;
}

// ---- Mining handlers ----

bool GameManager::HandleBeginMineNow(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "RecMsg MSG_CG_BEGINMINENOW\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwMineID = reader.U32(6);
    const uint32_t dwResult = reader.U32(14);
    CMiningPage1* pPage = m_pInterface ? m_pInterface->GetMiningPage1() : nullptr;
    // The order of the tests matters: Open gets the raw message only after the read succeeded, the
    // result is 0 and the page exists. A non-zero result therefore never opens the page.
    if (!ReadOk(reader, "MSG_CG_BEGINMINENOW", nLen) || dwResult != 0 || !pPage || !pPage->Open(pCmd, nLen)) {
        return false;
    }
    CMonster* pMine = m_pCurScene ? m_pCurScene->GetMonsterByID(dwMineID) : nullptr;
    if (pMine && m_pMainPlayer) {
        FaceMine(m_pMainPlayer, pMine);
        m_pMainPlayer->BeginMining();
        // The interface needs no test of its own, because pPage was obtained through it and is
        // known to be non-null.
        m_pInterface->ShowMiningPage(true);
    }
    return true;
}

bool GameManager::HandleMineUseData(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "RecMsg MSG_CG_MINE_USERDATA\n");
    CMiningPage1* pPage = m_pInterface ? m_pInterface->GetMiningPage1() : nullptr;
    // The page parses the payload itself; a missing page or a rejected message gives false.
    return pPage && pPage->AddRewardInfo(pCmd, nLen);
}

bool GameManager::HandleGetMiningReWard(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "RecMsg MSG_CG_GETMINING_REWARD\n");
    CComResultPage* pPage = m_pInterface ? m_pInterface->GetComResultPage() : nullptr;
    // The page has to accept the message before it is queued as a pop-up, so a rejected result is
    // not shown.
    if (!pPage || !pPage->SetResult(pCmd, nLen)) {
        return false;
    }
    AddPopDialog(pPage);
    return true;
}

bool GameManager::HandleGetMiningState(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "RecMsg MSG_CG_GETMINING_STATE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwMineID = reader.U32(6);
    const uint32_t dwPlayerID = reader.U32(10);
    const int32_t nState = reader.I32(14);
    if (!ReadOk(reader, "MSG_CG_GETMINING_STATE", nLen) || !m_pCurScene) {
        return false;
    }
    // In spite of its name, this lookup yields the player here; the mine is looked up as a
    // monster.
    CPlayer* pPlayer = m_pCurScene->FindMonsterById(dwPlayerID);
    CMonster* pMine = m_pCurScene->GetMonsterByID(dwMineID);
    if (!pPlayer || !pMine) {
        return false;
    }
    // A positive state means mining, while zero or a negative one means stopped. This applies to
    // whichever player the message names, not just the main player.
    if (nState > 0) {
        // A repeated start message for a player already mining changes nothing, so BeginMining is
        // not called again.
        if (!pPlayer->GetIsMining()) {
            FaceMine(pPlayer, pMine);
            pPlayer->BeginMining();
            pPlayer->SetIsMining(true);
        }
        return true;
    }
    if (pPlayer->GetIsMining()) {
        pPlayer->StopMining();
        pPlayer->SetIsMining(false);
    }
    // The mining page belongs to the local player, so another player's stop leaves it open. This
    // runs even if the mining flag was already off.
    if (pPlayer == m_pMainPlayer && m_pInterface) {
        if (CMiningPage1* pPage = m_pInterface->GetMiningPage1()) {
            pPage->Close();
        }
        m_pInterface->ShowMiningPage(false);
    }
    return true;
}

bool GameManager::HandleStopMine(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "RecMsg MSG_CG_STOPMINING\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwResult = reader.U32(10);
    // A stop is accepted only with result 0 and while the main player is mining; a second stop
    // after the flag is cleared returns false.
    if (!ReadOk(reader, "MSG_CG_STOPMINING", nLen) || dwResult != 0 || !m_pMainPlayer ||
        !m_pMainPlayer->GetIsMining()) {
        return false;
    }
    if (m_pInterface) {
        m_pInterface->ShowMiningPage(false);
        if (CMiningPage1* pPage = m_pInterface->GetMiningPage1()) {
            pPage->Close();
        }
    }
    m_pMainPlayer->StopMining();
    m_pMainPlayer->SetIsMining(false);
    return true;
}

// ---- Overlord state ----

void GameManager::ClearBawangState()
{
    if (!InBaWangScene(m_pInterface, m_pCurScene)) {
        return;
    }
    // Puts the players back on the common camp 1 and removes all their buffers, not just the two
    // that SetBaWangState adds.
    ForEachScenePlayer(m_pCurScene, [](CPlayer* p) {
        p->SetCamp(1);
        p->SetIsBaWang(false);
        p->DeleteAllBuffer();
    });
    m_pCurScene->KillAllMonster(false);
}

// Makes the player with nBaWangID the overlord, with camp 3 and buffers 7 and 8, and puts the
// other players on camp 1. If that id is not in the scene, nobody becomes overlord. With bRefill,
// each player visited also gets full HP and MP and reset cooldowns.
void GameManager::SetBaWangState(int nBaWangID, bool bRefill, float fValue1, float fValue2, unsigned int dwDuration)
{
    if (!InBaWangScene(m_pInterface, m_pCurScene)) {
        return;
    }
    ForEachScenePlayer(m_pCurScene, [&](CPlayer* p) {
        // The caller cast the unsigned id to int, and this cast restores it: 3000000000 arrives as
        // -1294967296 and compares as 3000000000 again.
        if (p->GetID() == static_cast<uint32_t>(nBaWangID)) {
            // The buffers are added before the refill, so whatever they change is already in place
            // when the maximums and recovery values are read below.
            p->AddBufferEx(7, fValue1, static_cast<int>(dwDuration), TYPE_PLAYER, p->GetID(), 0, 0, 0);
            p->AddBufferEx(8, fValue2, static_cast<int>(dwDuration), TYPE_PLAYER, p->GetID(), 0, 0, 0);
            p->SetIsBaWang(true);
            p->SetCamp(3);
        } else {
            p->SetCamp(1);
            p->SetIsBaWang(false);
        }
        if (!bRefill) {
            // Leaves the lambda for this player only; the walk goes on with the next one.
            return;
        }
        p->SetHP(p->GetMaxHP());
        p->SetMP(p->GetMaxMP());
        p->SetNq(50);
        p->ResetSkillCoolDownTime();
        // The other players are refilled locally, but the report to the server is sent for the
        // main player alone.
        if (p != m_pMainPlayer) {
            return;
        }
        Cmd::stResetServerPlayerCmd cmd;
        // Zeroes the whole command first, so that no uninitialised bytes go out in fields that are
        // not set below.
        std::memset(&cmd, 0, sizeof(cmd));
        cmd.head.head.byCmd = 1;
        cmd.head.head.byParam = 247;
        cmd.head.dwSubId = MSG_CGEX_RESET_SERVER_PLAYER;
        cmd.dwHP = p->GetMaxHP();
        cmd.dwMP = p->GetMaxMP();
        cmd.dwHPRecover = p->GetFinalHPRecover() + p->GetBufferHPRecoverAdd();
        cmd.dwMPRecover = p->GetFinalMPRecover() + p->GetBufferMPRecoverAdd();
        SendMsgToServer(&cmd.head.head, sizeof(cmd));
    });
}

bool GameManager::HandleOnLineBaWang(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "RecMsg MSG_CG_ONLINE_BAWANG\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwBaWangID = reader.U32(6);
    const uint32_t dwPlayerID = reader.U32(10);
    const uint32_t dwPhase = reader.U32(14);
    const uint32_t dwGathered = reader.U32(18);
    float fValue1 = 0.0f;
    float fValue2 = 0.0f;
    const uint32_t dwBits1 = reader.U32(22);
    const uint32_t dwBits2 = reader.U32(26);
    // The reader delivers raw 32-bit patterns, and copying the bytes keeps them intact: 0x3F800000
    // becomes 1.0, where a plain conversion would give a huge number.
    std::memcpy(&fValue1, &dwBits1, sizeof(fValue1));
    std::memcpy(&fValue2, &dwBits2, sizeof(fValue2));
    const uint32_t dwDuration = reader.U32(30);
    const uint32_t dwTime = reader.U32(34);
    const int32_t nResult = reader.I32(38);
    // All the reads above are checked at once here. The last field starts at offset 38 and takes
    // four bytes, so a complete message has at least 42.
    if (!ReadOk(reader, "MSG_CG_ONLINE_BAWANG", nLen)) {
        return false;
    }
    // Leaves before m_bBaWangRunning is touched, so an unknown phase cannot switch it off. It also
    // means that the default case below stands for phase 3 alone.
    if (dwPhase > 3) {
        return true;
    }
    // Follows the phase whatever the result is, so a phase 2 message with result 4 sets it too.
    m_bBaWangRunning = dwPhase == 2;
    const bool bMine = m_pMainPlayer && m_pMainPlayer->GetID() == dwPlayerID;
    const bool bActivityScene = InBaWangScene(m_pInterface, m_pCurScene);
    auto waiting = [&](const char* pszText) { SetIsRenderWaitting(pszText, true); };
    // Shared by the -1 result of phase 0 and by phase 3. ClearBawangState tests the scene itself,
    // but the call to KillZhaoHuanMonster needs the explicit test.
    auto endSequence = [&]() {
        SetSceneShowTime(false);
        ClearBawangState();
        if (bActivityScene) {
            m_pCurScene->KillZhaoHuanMonster();
        }
    };
    auto startTimer = [&]() {
        // A time of 0 leaves the timer as it is instead of hiding it.
        if (dwTime != 0) {
            SetSceneShowTime(true);
            SetBasicExerciseTime(static_cast<int>(dwTime));
        }
    };
    switch (dwPhase) {
    case 0:
        if (nResult == 4) {
            TNotify(180382, kNoticeColor, "", "");
        } else if (nResult == 0 || nResult == -1) {
            char szText[256];
            // With 4 gathered, the text is filled with 4 and 6. Both results show it, but 0 only
            // hides the timer, while -1 also resets the players and monsters.
            FormatCut(szText, sizeof(szText), vx::language::GetStringByID(180143), dwGathered, 6);
            waiting(szText);
            if (nResult == 0) {
                SetSceneShowTime(false);
            } else {
                endSequence();
            }
        }
        break;
    case 1:
        startTimer();
        // The notice for result 4 comes after the timer has been started. Result 0 has an effect
        // only if the message names the main player, while -1 applies to everyone who receives it.
        if (nResult == 4) {
            TNotify(180382, kNoticeColor, "", "");
        } else if (nResult == 0 && bMine) {
            SetIsRenderWaitting("", false);
            TNotify(180125, kNoticeColor, "", "");
        } else if (nResult == -1) {
            SetIsRenderWaitting("", false);
            TNotify(180125, kNoticeColor, "", "");
            if (bActivityScene) {
                m_pCurScene->KillZhaoHuanMonster();
                // A main player with no HP left is revived before the camps and buffers are reset.
                if (m_pMainPlayer && m_pMainPlayer->GetHP() == 0) {
                    m_pMainPlayer->Relive(0, 0, 0);
                }
            }
            ClearBawangState();
        }
        break;
    case 2:
        SetIsRenderWaitting("", false);
        startTimer();
        if (nResult == 4) {
            TNotify(180382, kNoticeColor, "", "");
            break;
        }
        // The scene is used directly from here on, and bActivityScene was not required to get this
        // far.
        if (!m_pCurScene) {
            break;
        }
        if (nResult == -1) {
            if (bActivityScene) {
                m_pCurScene->KillZhaoHuanMonster();
            }
            // Must come before SetBaWangState below, because it deletes all buffers and would take
            // the new overlord's two with them.
            ClearBawangState();
            // If the overlord is not in this scene, only the notice and the information line are
            // skipped; the state is still set afterwards.
            if (CPlayer* pBaWang = m_pCurScene->GetPlayerByID(dwBaWangID)) {
                TNotify(180123, kNoticeColor, pBaWang->GetName(), "");
                char szLine[256];
                FormatCut(szLine, sizeof(szLine), vx::language::GetStringByID(180196), pBaWang->GetName());
                if (CEssentialInformation* pInfo = m_pInterface ? m_pInterface->GetEssentialInformation() : nullptr) {
                    pInfo->AddOtherInfo(szLine);
                }
            }
            // The -1 result is the one case that refills the players; the other calls in this
            // phase pass false.
            SetBaWangState(static_cast<int>(dwBaWangID), true, fValue1, fValue2, dwDuration);
        } else if (nResult == 0) {
            // When the message names the main player, the whole scene is set up. For another
            // player only that one is put on camp 1, and the rest keep their state.
            if (bMine) {
                SetBaWangState(static_cast<int>(dwBaWangID), false, fValue1, fValue2, dwDuration);
            } else if (CPlayer* pOther = m_pCurScene->GetPlayerByID(dwPlayerID)) {
                pOther->SetCamp(1);
                pOther->SetIsBaWang(false);
            }
        } else if (nResult >= 1 && nResult <= 3) {
            SetBaWangState(static_cast<int>(dwBaWangID), false, fValue1, fValue2, dwDuration);
        }
        break;
    default:  // 3: the end
        // Result 0 counts only when it names the main player. Results 1 and 2 add a notice, 0 and
        // -1 end without one, and a value such as 5 leaves everything as it is.
        if (nResult == 0 && !bMine) {
            break;
        }
        if (nResult == 1) {
            TNotify(180410, kNoticeColor, "", "");
        } else if (nResult == 2) {
            TNotify(180409, kNoticeColor, "", "");
        } else if (nResult != -1 && nResult != 0) {
            break;
        }
        waiting(vx::language::GetStringByID(180381));
        endSequence();
        break;
    }
    return true;
}

// ---- Scene timer functions ----

void SetSceneShowTime(bool bShow)
{
    // A free function, so it reaches the interface through the singleton; without the information
    // page it does nothing.
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    if (CEssentialInformation* pInfo = pInterface ? pInterface->GetEssentialInformation() : nullptr) {
        pInfo->SetSceneShowTime(bShow);
    }
}

int SetBasicExerciseTime(int nMillis)
{
    // A negative time is refused with 0. Any other value returns 1, even if there is neither a
    // page nor a scene to receive it.
    if (nMillis < 0) {
        return 0;
    }
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pInterface = pManager->GetInterface();
    if (CEssentialInformation* pInfo = pInterface ? pInterface->GetEssentialInformation() : nullptr) {
        pInfo->SetBasicExerciseTime(nMillis);
    }
    CScene* pScene = pManager->GetCurrentScene();
    // Zero still reaches the page above but does not start the scene's own timer; 5000 reaches
    // both.
    if (pScene && nMillis >= 1) {
        pScene->SetSceneTime(true, static_cast<uint32_t>(nMillis));
    }
    return 1;
}
