// The auto-command queue of the player and the auto-walk to NPCs here and
// across scenes.
#include "scene/PlayerAutoCommand.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <lua.h>
}

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/WorldMapPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MiniMapPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/TaskNpc.h"
#include "vxConsole.h"
#include "vxTime.h"

namespace {

// How far beside an NPC a walk to him ends: within the 1.5 units at which the
// player counts as near him (his outline, the tracker's touch).
constexpr float kNpcTalkDistance = 1.0f;

// The first live NPC (monster-kind child) of the scene whose name key passes the test.
template <class Match>
CMonster* FindSceneNpcWhere(CScene* pScene, Match match)
{
    if (!pScene) {
        return nullptr;
    }
    // Which match comes first follows the order of the child map, not the distance to the player.
    // The type is tested before the cast to CMonster, and a child already marked for deletion is
    // passed over.
    for (const auto& child : pScene->GetChildMap()) {
        CGameObject* p = child.second;
        if (p->GetType() == TYPE_MONSTER && !p->IsDelete() && match(GetNpcNameKey(static_cast<CMonster*>(p)))) {
            return static_cast<CMonster*>(p);
        }
    }
    return nullptr;
}

// The first monster of the scene whose name key holds the text.
CMonster* FindSceneNpcContaining(CScene* pScene, const char* pszPart)
{
    return FindSceneNpcWhere(pScene, [pszPart](const char* pszKey) { return std::strstr(pszKey, pszPart) != nullptr; });
}

}  // namespace

// Only Lua functions of the game's scripts answer server- or data-named calls.
bool IsGameScriptFunction(CToLuaScript* pScript, const char* pszFunc)
{
    // A null or empty name is refused here, so callers may hand over names unchecked.
    if (!pScript || !pszFunc || !*pszFunc) {
        return false;
    }
    return pScript->IsLuaFunction(pszFunc);
}

bool IsPlayerScriptFunction(CPlayer* pPlayer, const char* pszFunc)
{
    return pPlayer && IsGameScriptFunction(pPlayer->GetLuaScript(), pszFunc);
}

// ---- Commands ----

int ACAutoTranser2Map::exec(CPlayer* pPlayer)
{
    (void)pPlayer;
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = pManager->GetCurrentScene();
    // If the touch queued before this transfer has already moved the player, the current scene is
    // the target and entering it again is skipped. Either way the command is done.
    if (!pScene || pScene->GetSceneID() != m_nSceneID) {
        pManager->EnterScene(m_nSceneID, 0);
    }
    return 1;
}

int ACAutoChangeScene::exec(CPlayer* pPlayer)
{
    (void)pPlayer;
    // The signed difference keeps the order right when a 32-bit clock wraps: due at 0xFFFFFFF0 and
    // now at 0x10 gives 32, so the time has come, while due at 150 and now at 100 gives -50 and
    // waits.
    if (static_cast<int32_t>(vx::time::GetCurTime() - m_dwDueTime) < 0) {
        return 0;
    }
    GameManager::GetInstance()->RequestEnterScene(m_nSceneID, 0, 0, 1);
    return 1;
}

int ACAutoMoveTo::exec(CPlayer* pPlayer)
{
    if (!pPlayer) {
        return 1;
    }
    // The walk is ordered once. Later runs only check whether it has ended, so the order isn't
    // restarted each time.
    if (!m_bStarted) {
        pPlayer->AutoMoveTo(m_fX, m_fY);
        m_bStarted = true;
    }
    const float dx = pPlayer->GetPosX() - m_fX;
    const float dy = pPlayer->GetPosY() - m_fY;
    // Having stopped isn't enough, since the player may have stopped elsewhere. Offsets of 0.3 and
    // 0.3 give about 0.42 and finish the command, while 0.4 and 0.4 give about 0.57 and keep it at
    // the front of the queue.
    return pPlayer->IsArrive() && std::sqrt(dx * dx + dy * dy) < 0.5f ? 1 : 0;
}

int ACAutoTouchNpC::exec(CPlayer* pPlayer)
{
    (void)pPlayer;
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = pManager->GetCurrentScene();
    CMonster* pNpc = pScene ? pScene->FindNpcByOriname(m_strName.c_str()) : nullptr;
    // Returning 0 keeps the command queued, so the search is repeated on the next run until the
    // NPC is found.
    if (!pNpc) {
        return 0;
    }
    pNpc->OnClickedByPlayer();
    // The click may have cancelled the queue, yet the members can still be read, because
    // DropAutoCommand puts off deleting a running command. A negative scene ID leaves the world
    // map alone.
    if (m_nSceneID >= 0 && pManager->GetInterface()) {
        if (CWorldMapPage* pWorldMap = pManager->GetInterface()->GetWorldMapPage()) {
            pWorldMap->SetCurGuideFigehtBgeinSceneId(m_nSceneID);
        }
    }
    return 1;
}

int ACAutoOpenMapGuild::exec(CPlayer* pPlayer)
{
    (void)pPlayer;
    // The flag travels as the task ID, 1 or 0.
    OpenLittleMap(static_cast<unsigned int>(m_nA), static_cast<unsigned int>(m_nB), m_bFlag ? 1 : 0, false);
    return 1;
}

void OpenLittleMap(unsigned int nChapter, unsigned int nScene, int nTaskID, bool bShowTarget)
{
    CInterface* pInterface = gm::GetInterface();
    if (CCustomsSelectPage* pChapters = pInterface ? pInterface->GetCustomsSelectPage() : nullptr) {
        pChapters->Open(nChapter, nScene, nTaskID, bShowTarget);
    }
}

int ACDelayedNotify::exec(CPlayer* pPlayer)
{
    // The result of OnNotify decides whether the command stays queued. Without a player it is
    // finished at once.
    return pPlayer ? pPlayer->OnNotify(m_strFunc.c_str(), m_strData.c_str()) : 1;
}

// Returns 1 when the notice is finished with and 0 when it should be tried again. A missing script
// or an unknown function counts as finished, so neither can block the queue.
int CPlayer::OnNotify(const char* pszFunc, const char* pszData)
{
    CToLuaScript* pScript = GetLuaScript();
    if (!pScript) {
        return 1;
    }
    if (!IsGameScriptFunction(pScript, pszFunc)) {
        vx::console::OutputEx(12, "notify %s: not a function of the script\n", pszFunc ? pszFunc : "");
        return 1;
    }
    // Only a result of -1 from the call asks for another try.
    return pScript->call(pszFunc, pszData) == -1 ? 0 : 1;
}

// ---- Queue ----

void CPlayer::AddAutoCommand(CShapeAutoCommandBase* pCommand)
{
    // The queue owns the command from here on and deletes it once it is done or dropped. Callers
    // must pass one made with new.
    if (pCommand) {
        m_queAutoCommand.push_back(pCommand);
    }
}

// Runs only the front command, one per call. A command that returns 0 stays in front, so those
// behind it wait and a walk ends before its touch begins.
void CPlayer::RunAutoCommands()
{
    // A script started by a command could lead back here. The running pointer stops a second
    // command from starting inside the first.
    if (m_queAutoCommand.empty() || m_pRunningCommand) {
        return;
    }
    CShapeAutoCommandBase* p = m_queAutoCommand.front();
    m_pRunningCommand = p;
    m_bRunningCommandDropped = false;
    // The touch and notify commands run scripts, which may cancel or replace the queue.
    const int nDone = p->exec(this);
    m_pRunningCommand = nullptr;
    // Whoever dropped the command has already taken it out of the queue, so only the deletion is
    // left, whatever exec returned.
    if (m_bRunningCommandDropped) {
        delete p;
        return;
    }
    if (nDone == 1) {
        // The command is looked up by pointer because exec may have changed the queue, so its
        // position is not relied on.
        const auto it = std::find(m_queAutoCommand.begin(), m_queAutoCommand.end(), p);
        if (it != m_queAutoCommand.end()) {
            m_queAutoCommand.erase(it);
        }
        delete p;
    }
}

// Frees a command that the caller takes out of the queue. The running one is only marked, since
// deleting it would destroy the object whose exec is still on the stack; RunAutoCommands deletes
// it afterwards.
void CPlayer::DropAutoCommand(CShapeAutoCommandBase* pCommand)
{
    if (pCommand == m_pRunningCommand) {
        m_bRunningCommandDropped = true;
    } else {
        delete pCommand;
    }
}

void CPlayer::CancelAutoCommands()
{
    // Commands of kind 4 survive and move forward in their old order. With kinds 1, 4, 2 the 4 is
    // written to the first slot, and the erase below cuts off the two slots left over.
    auto kept = m_queAutoCommand.begin();
    for (CShapeAutoCommandBase* p : m_queAutoCommand) {
        if (p->m_nKind == 4) {
            *kept++ = p;
        } else {
            DropAutoCommand(p);
        }
    }
    m_queAutoCommand.erase(kept, m_queAutoCommand.end());
    m_bAutoXunLu = false;
}

namespace {

// T must be the class that carries nKind, because the cast is unchecked. The pointer is saved
// before the erase, which makes the old iterator invalid.
template <class T, class Same>
void DeleteSame(CPlayer* pPlayer, std::deque<CShapeAutoCommandBase*>& queue, int nKind, Same same)
{
    for (auto it = queue.begin(); it != queue.end();) {
        if ((*it)->m_nKind == nKind && same(static_cast<T*>(*it))) {
            CShapeAutoCommandBase* p = *it;
            it = queue.erase(it);
            pPlayer->DropAutoCommand(p);
        } else {
            ++it;
        }
    }
}

}  // namespace

void CPlayer::DeleteSameMoveTo(ACAutoMoveTo* pCommand)
{
    if (pCommand) {
        DeleteSame<ACAutoMoveTo>(this, m_queAutoCommand, 1, [pCommand](ACAutoMoveTo* p) {
            // The coordinates are compared exactly, so only a walk to the very same point counts
            // as a duplicate.
            return p != pCommand && p->m_fX == pCommand->m_fX && p->m_fY == pCommand->m_fY;
        });
    }
}

void CPlayer::DeleteSameTouchNpc(ACAutoTouchNpC* pCommand)
{
    if (pCommand) {
        DeleteSame<ACAutoTouchNpC>(this, m_queAutoCommand, 2,
                                   [pCommand](ACAutoTouchNpC* p) { return p != pCommand && p->m_strName == pCommand->m_strName; });
    }
}

void CPlayer::DeleteSameOpenMapGuide(ACAutoOpenMapGuild* pCommand)
{
    if (pCommand) {
        DeleteSame<ACAutoOpenMapGuild>(this, m_queAutoCommand, 3, [pCommand](ACAutoOpenMapGuild* p) {
            return p != pCommand && p->m_nA == pCommand->m_nA && p->m_nB == pCommand->m_nB &&
                   p->m_bFlag == pCommand->m_bFlag;
        });
    }
}

// ---- Walks ----

void CPlayer::QueueWalkToNpc(CMonster* pNpc, const char* pszName)
{
    // The walk ends at talking distance on the player's side of the NPC, not
    // on top of him: both figures and his name plate stay in view.
    ACAutoMoveTo* pMove = new ACAutoMoveTo();
    // With the NPC at x 10, a player at 7 stops at 9 and a player at 12 stops at 11. Equal x
    // counts as the left side.
    pMove->m_fX = pNpc->GetPosX() + (GetPosX() <= pNpc->GetPosX() ? -kNpcTalkDistance : kNpcTalkDistance);
    // Together with the sideways step this puts the goal about 1.12 units from the NPC, within the
    // 1.5 named above.
    pMove->m_fY = pNpc->GetPosY() - 0.5f;
    DeleteSameMoveTo(pMove);
    AddAutoCommand(pMove);
    // The touch must be queued behind the move, as the queue runs in order. Removing the older
    // duplicates first leaves this new pair at the back.
    ACAutoTouchNpC* pTouch = new ACAutoTouchNpC(pszName);
    DeleteSameTouchNpc(pTouch);
    AddAutoCommand(pTouch);
}

void QueueMapGuide(CPlayer* pPlayer, int a, int b)
{
    ACAutoOpenMapGuild* pGuide = new ACAutoOpenMapGuild();
    pGuide->m_nA = a;
    pGuide->m_nB = b;
    pGuide->m_bFlag = true;
    pPlayer->DeleteSameOpenMapGuide(pGuide);
    pPlayer->AddAutoCommand(pGuide);
}

// Queues the walk, touch and transfer for one leg of the route and returns true. It returns false,
// with the route unchanged, if the current scene has no leg or its NPC isn't found.
bool CPlayer::QueueRouteHop()
{
    CScene* pScene = gm::GetCurrentScene();
    if (!pScene) {
        return false;
    }
    const auto hop = m_mapSceneRoute.find(pScene->GetSceneID());
    if (hop == m_mapSceneRoute.end()) {
        return false;
    }
    CMonster* pTeleport = pScene->FindNpcByOriname(hop->second.strNpc.c_str());
    if (!pTeleport) {
        return false;
    }
    QueueWalkToNpc(pTeleport, hop->second.strNpc.c_str());
    ACAutoTranser2Map* pTransfer = new ACAutoTranser2Map();
    pTransfer->m_nSceneID = hop->second.nTo;
    AddAutoCommand(pTransfer);
    m_bAutoXunLu = true;
    // The leg is erased only after its name and target have been read, since the iterator is
    // invalid afterwards. Being gone, it can't be queued twice.
    m_mapSceneRoute.erase(hop);
    return true;
}

void CPlayer::RouteToNpcScene(CScene* pScene, const std::string& strName)
{
    // The name is kept so that CheckAutoCommands can find the NPC after a scene change.
    m_strAutoTarget = strName;
    zConfigTable* pIndex = GetMname2indexTable();
    zConfigTable* pMonsters = GetMonsterTable();
    const int nID = pIndex ? pIndex->cellToInt32(strName.c_str(), "ID") : 0;
    if (nID <= 0 || !pMonsters) {
        return;
    }
    const int nTargetScene = pMonsters->cellToInt32(static_cast<uint32_t>(nID), "MAP");
    if (CInterface* pInterface = gm::GetInterface()) {
        if (CMiniMapPage* pTracker = pInterface->GetMiniMapPage()) {
            pTracker->GetSceneToScenePath(pScene->GetSceneID(), nTargetScene, m_mapSceneRoute);
        }
    }
    QueueRouteHop();
}

void CPlayer::AutoGotoNpc(const char* pszName, int a, int b)
{
    GameManager* pManager = GameManager::GetInstance();
    // Both refusals come before the cancel, so a refused request leaves the current queue and
    // target as they were.
    if (GetIsMining()) {
        pManager->TNotify(180128, "#00ccff", nullptr, nullptr);
        return;
    }
    if (InGuaJi()) {
        pManager->TNotify(183000, "#00ccff", nullptr, nullptr);
        return;
    }
    m_nMapGuideA = a;
    m_nMapGuideB = b;
    // The old walk is cancelled even if the name is null or there is no scene; the call then ends
    // with nothing new queued.
    CancelAutoCommands();
    m_strAutoTarget.clear();
    CScene* pScene = pManager->GetCurrentScene();
    if (!pScene || !pszName) {
        return;
    }
    if (CInterface* pInterface = pManager->GetInterface()) {
        pInterface->ShowMainLoopPage();
    }
    std::string strName = pszName;
    CMonster* pNpc = nullptr;
    if (strName == kTaskMerchantMark) {
        pNpc = FindSceneNpcContaining(pScene, kTaskMerchantMark);
        // A merchant found here gives his full name key for the touch. Otherwise the default
        // merchant's name is used for the search below and for the route.
        strName = pNpc ? GetNpcNameKey(pNpc) : kTaskDefaultMerchant;
    } else {
        strName = ResolveMentorName(pszName, static_cast<int>(GetOcupation()));
    }
    if (!pNpc) {
        pNpc = pScene->FindNpcByOriname(strName.c_str());
    }
    if (pNpc) {
        QueueWalkToNpc(pNpc, strName.c_str());
        if (strName.find(kTaskTeleportMark) != std::string::npos && a >= 0 && b >= 0) {
            QueueMapGuide(this, a, b);
        }
        return;
    }
    RouteToNpcScene(pScene, strName);
}

void CPlayer::AutoGotoNpcByID(int nMonsterID)
{
    // The ID -1 stands for the mentor, and without the monster table the name is empty. Passing -1
    // twice below turns the map guide off.
    zConfigTable* pMonsters = GetMonsterTable();
    const char* pszName = nMonsterID == -1 ? kTaskMentorMark
                          : pMonsters     ? pMonsters->cell(static_cast<uint32_t>(nMonsterID), "ORGName")
                                          : "";
    AutoGotoNpc(pszName, -1, -1);
}

void CPlayer::CheckAutoCommands()
{
    CScene* pScene = gm::GetCurrentScene();
    if (m_strAutoTarget.empty() || !pScene) {
        return;
    }
    // Once the target's scene is reached, the final walk is queued with the guide numbers stored
    // by AutoGotoNpc. Clearing the target afterwards keeps the next call from queueing it again.
    if (CMonster* pNpc = pScene->FindNpcByOriname(m_strAutoTarget.c_str())) {
        QueueWalkToNpc(pNpc, m_strAutoTarget.c_str());
        if (m_nMapGuideA >= 0 && m_nMapGuideB >= 0 && m_strAutoTarget.find(kTaskTeleportMark) != std::string::npos) {
            QueueMapGuide(this, m_nMapGuideA, m_nMapGuideB);
        }
        m_strAutoTarget.clear();
        m_nMapGuideA = m_nMapGuideB = -1;
        return;
    }
    // Legs are keyed by the scene they leave from, so repeated calls in one scene add nothing
    // after its leg is used; the next leg is queued after the scene changes.
    if (!m_mapSceneRoute.empty()) {
        QueueRouteHop();
    }
}
