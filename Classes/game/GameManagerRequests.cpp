// Server requests made by script functions: command records sent straight
// through the connection, notifies to the server script and calls of the main
// player's script.

#include <cstdio>
#include <cstring>

#include "LuaInterface/ScriptRemoteCall.h"
#include "data/VoiceRecord.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameStateFunctions.h"
#include "game/IOSiAP.h"
#include "interface/activities/LuckyDrawPage.h"
#include "interface/framework/Interface.h"
#include "net/ClientConnect.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxConsole.h"

namespace {

// A zeroed command record of a fixed size (byCmd 1).
template <size_t N>
struct Record {
    // Everything is zeroed first, so header bytes 2 to 5 and any argument a caller does not set go
    // out as 0. U32 and Text do not check their offsets: a caller must keep each field inside N.
    explicit Record(uint8_t byParam)
    {
        std::memset(b, 0, N);
        b[0] = 1;
        b[1] = byParam;
    }
    void U32(size_t at, uint32_t v) { std::memcpy(b + at, &v, 4); }
    // Zero-terminated text cut to the field size minus one.
    void Text(size_t at, size_t nField, const char* psz)
    {
        // Copying at most nField - 1 bytes into the zeroed record leaves the terminator in place.
        // A null text leaves the field empty.
        if (psz) {
            std::strncpy(reinterpret_cast<char*>(b + at), psz, nField - 1);
        }
    }
    // Sends all N bytes, whatever was filled in. The requests below ignore the result.
    int Send() { return GameManager::GetInstance()->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(b), N); }
    uint8_t b[N];
};

// An extended command (byParam 247) with its sub-id.
template <size_t N>
struct ExtRecord : Record<N> {
    // The sub-id takes bytes 6 to 9, so the arguments of an extended command start at offset 10.
    explicit ExtRecord(uint32_t dwSubID) : Record<N>(247) { this->U32(6, dwSubID); }
};

constexpr size_t kUuidField = 64;

}  // namespace

// The id sits at offset 6, and the remaining eight bytes of the record stay 0.
void HireNow(int nPlayerID)
{
    Record<18> r(97);
    r.U32(6, static_cast<uint32_t>(nPlayerID));
    r.Send();
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,playerID:%d]\n", 1, 97, nPlayerID);
}

void PlayInheritSuccEffect(bool bMount, const char* pszUuid)
{
    if (!bMount) {
        return;
    }
    const char* pszID = pszUuid ? pszUuid : "";
    // A cut uuid would name another item.
    if (std::strlen(pszID) >= kUuidField) {
        vx::console::OutputEx(12, "MSG_CG_MOUNTGOODS: uuid of %zu bytes refused\n", std::strlen(pszID));
        return;
    }
    vx::console::OutputEx(14, "MSG_CG_MOUNTGOODS\n");
    Record<70> r(17);
    r.Text(6, kUuidField, pszID);
    r.Send();
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,uuid:%s]\n", 1, 17, pszID);
    // The server is told first, then the player's script gets the same id. Without a main player
    // the request has still been sent.
    if (CPlayer* pPlayer = GetMainPlayer()) {
        pPlayer->ExcuteScriptFunction("s_takeupequip", pszID);
    }
}

// The name starts at 22 in a 32-byte field, so it is cut to 31 bytes. The fields at 6 and 18 are
// not set and go out as 0, and the logged num is a fixed 0.
void RequestPlayerInfoByIdAndType(int nPlayerID, const char* pszName, int nType)
{
    Record<58> r(101);
    r.U32(10, static_cast<uint32_t>(nPlayerID));
    r.U32(14, static_cast<uint32_t>(nType));
    r.Text(22, 32, pszName);
    r.Send();
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d]\n", 1, 101, 0);
}

void Enter5V1PVPScene()
{
    Record<10> r(206);
    r.Send();
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 206);
}

void RequestEnterHuntScene()
{
    ExtRecord<22> r(35);
    r.Send();
    // Logs the shared byParam 247; the sub-id 35 that identifies the request does not appear.
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 247);
}

// Reports the result together with the id of the current scene, so without a scene nothing is
// sent.
void SendGeneralSceneEnd(int nResult)
{
    CScene* pScene = GetCurrentScene();
    if (!pScene) {
        return;
    }
    ExtRecord<22> r(336);
    r.U32(10, static_cast<uint32_t>(pScene->GetSceneID()));
    r.U32(14, static_cast<uint32_t>(nResult));
    r.Send();
}

// Running auto commands are cancelled before the two checks, so the player stops even when the
// request is then refused with a notice.
void RequestGuaJi(int nMonsterID)
{
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    if (!pPlayer) {
        return;
    }
    if (pPlayer->GetAutoCommandCount() != 0) {
        pPlayer->CancelAutoCommands();
        pPlayer->StopMove();
    }
    if (pPlayer->GetVarInt("VIT_ON_HOOK_TIME") == 28800) {
        pManager->TNotify(120330, "#00ccff", "", "");
        return;
    }
    if (pPlayer->GetVarInt("VIT_POINT") == 0) {
        pManager->TNotify(120331, "#00ccff", "", "");
        return;
    }
    CScene* pScene = pManager->GetCurrentScene();
    // The monster is locked on the client and its id is not part of the record, which carries just
    // the value 1. Without a current scene the lock is set to null.
    pPlayer->GetAAI().SetLockAnemy(pScene ? pScene->GetMonsterByID(static_cast<uint32_t>(nMonsterID)) : nullptr);
    ExtRecord<30> r(277);
    r.U32(10, 1);
    r.Send();
}

bool GameManager::SendCheckReceiptMsgToServer(const char* pszProductID, const char* pszReceipt)
{
    if (!m_pMainPlayer || !m_pClientConnect) {
        return false;
    }
    // The scope operator picks the free function, which takes the receipt first and the product
    // second, the reverse of this method. Without it the name would find this member again.
    return ::SendCheckReceiptMsgToServer(pszReceipt, pszProductID);
}

void RequestMonsterData()
{
    SendNotifyToServer("daoshimonsterdata", "", 1);
}

void OpenFightBossPage()
{
    SendNotifyToServer("notify_BossState", "", 1);
}

// The server script is notified only for scenes whose table row has an escapepunishtime of at
// least 1.
void CheckPunish()
{
    CScene* pScene = GetCurrentScene();
    zConfigTable* pTable = GetReliveCostTable();
    if (!pScene || !pTable) {
        return;
    }
    const uint32_t dwScene = static_cast<uint32_t>(pScene->GetSceneID());
    if (pTable->cellToInt32(dwScene, "escapepunishtime") < 1) {
        return;
    }
    char szData[256];
    std::snprintf(szData, sizeof(szData), "{\"sceneid\":%d}", pScene->GetSceneID());
    SendNotifyToServer("notifyCheckPunish", szData, 1);
}

void RequestEnterWorldBoss()
{
    if (CPlayer* pPlayer = GetMainPlayer()) {
        pPlayer->ExcuteScriptFunction("s_requestenterworldboss");
    }
}

void PrayReward(int nValue1, int nValue2)
{
    CPlayer* pPlayer = GetMainPlayer();
    if (!pPlayer) {
        return;
    }
    // The script makes the request first; the lucky draw page then starts its cooling time if it
    // exists.
    pPlayer->ExcuteScriptFunction("s_prayreward", nValue1, nValue2, 0);
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    if (CLuckyDrawPage* pPage = pInterface ? pInterface->GetLuckyDrawPage() : nullptr) {
        pPage->SetUpCoolingTime();
    }
}

// Ids and times below 1 are dropped. Each accepted call adds its own entry, even for a scene
// already in the list.
void SetPunish(int nSceneID, int nSeconds)
{
    if (nSceneID < 1 || nSeconds < 1) {
        return;
    }
    GameManager::PunishData d;
    d.id = nSceneID;
    d.fSecondsLeft = static_cast<float>(nSeconds);
    GameManager::GetInstance()->m_vPunish.push_back(d);
}
