// The scene's peer syncs: deaths to the server, moves and skills to the other
// players of a shared scene, summons through the server, the list of players
// shown, and the fail page when the main player dies.

#include "scene/PublicScene.h"

#include <algorithm>
#include <cstring>

#include "game/GameManager.h"
#include "interface/dungeons/FailInWorldBossPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/MercenaryNameBarPage.h"
#include "interface/results/FailPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/Command.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "scene/Skill.h"
#include "vxConsole.h"

namespace {

// A command of fixed size: byCmd 1 and the parameter, little-endian fields.
template <size_t N>
struct PeerCmd {
    // Zeroed first, so bytes that no field covers go out as 0, such as bytes 2-5, which none of
    // the commands here fill.
    uint8_t b[N] = {};
    explicit PeerCmd(uint8_t byParam)
    {
        b[0] = 1;
        b[1] = byParam;
    }
    // Offsets count bytes from the start of the command and are often not multiples of four, hence
    // memcpy instead of a pointer cast. The caller must keep off + 4 within N: in a 22-byte
    // command the last field sits at 18 and fills bytes 18-21.
    PeerCmd& u32(size_t off, uint32_t v)
    {
        std::memcpy(b + off, &v, 4);
        return *this;
    }
    PeerCmd& f32(size_t off, float v)
    {
        std::memcpy(b + off, &v, 4);
        return *this;
    }
    // The pointer leads into this object, so it may be used only while the PeerCmd lives.
    Cmd::t_NullCmd* cmd() { return reinterpret_cast<Cmd::t_NullCmd*>(b); }
    int len() const { return static_cast<int>(N); }
};

// Moves and skills go to the other players only in shared scenes but type 9.
bool SendsMovesAndSkills(const CScene* pScene)
{
    return pScene->SceneType != 0 && pScene->SceneType != 9;
}

// Shared by OnShapeDied and BottleSync. The killer may be null, in which case its id and type go
// out as 0 and the log line leaves them out; the dead shape must not be null.
void SendShapeDied(CScene* pScene, CShape* pDead, CShape* pKiller)
{
    // A floating shape reports the height at which its floating began, not the height it has at
    // the moment.
    const float y = pDead->IsFloating() ? pDead->GetFloatingStartY() : pDead->GetPosY();
    PeerCmd<70> m(28);
    m.u32(6, pScene->GetSceneObjectID())
        .u32(10, pDead->GetID())
        .u32(14, static_cast<uint32_t>(pDead->GetType()))
        .u32(18, pKiller ? pKiller->GetID() : 0)
        .u32(22, pKiller ? static_cast<uint32_t>(pKiller->GetType()) : 0)
        .f32(58, pDead->GetPosX())
        .f32(62, y);
    gm::SendMsgToServer(m.cmd(), m.len());
    if (pKiller) {
        vx::console::OutputEx(14,
                              "SendMsgToServer[byCmd:%d ,byParam:%d ,sceneid:%d ,bekillid:%d ,bekilltype:%d ,killerid:%d "
                              ",killertype:%d ,x:%f ,y:%f]\n",
                              1, 28, static_cast<int>(pScene->GetSceneObjectID()), static_cast<int>(pDead->GetID()),
                              pDead->GetType(), static_cast<int>(pKiller->GetID()), pKiller->GetType(),
                              static_cast<double>(pDead->GetPosX()), static_cast<double>(y));
    } else {
        vx::console::OutputEx(14,
                              "SendMsgToServer[byCmd:%d ,byParam:%d ,sceneid:%d ,bekillid:%d ,bekilltype:%d ,x:%f ,y:%f]\n",
                              1, 28, static_cast<int>(pScene->GetSceneObjectID()), static_cast<int>(pDead->GetID()),
                              pDead->GetType(), static_cast<double>(pDead->GetPosX()), static_cast<double>(y));
    }
}

}  // namespace

void CPublicScene::OnShapeDied(CShape* pDead, CShape* pKiller)
{
    // The base class gets the event first, even with a null pDead; everything after the check
    // reads from it.
    CScene::OnShapeDied(pDead, pKiller);
    if (!pDead) {
        return;
    }
    // Counts a stage kill just for monsters that nobody summoned and that the configuration does
    // not ignore. The map is keyed by id, so the same id dying twice still counts once; StartScene
    // empties it.
    if (pDead->GetType() == TYPE_MONSTER && !pDead->GetSummonSource() && pDead->GetSummonSrcShapeID() == 0 &&
        !SceneConfigMgr::GetInstance()->TheMonsterIsIgnoreonstage(static_cast<unsigned>(GetSceneID()),
                                                                  static_cast<unsigned>(m_eSceneLevel), pDead->GetID())) {
        m_mapKilledStageMonster[pDead->GetID()] = pDead->GetID();
    }
    // Deaths are sent whatever the scene type, while moves and skills have to pass
    // SendsMovesAndSkills.
    SendShapeDied(this, pDead, pKiller);
    // The script hook needs a killer. Its coordinates are cut to whole numbers, so x 12.9 arrives
    // as 12.
    if (pKiller && pDead->GetType() == TYPE_MONSTER) {
        if (m_pScript) {
            ExcuteScriptFunction("OnMonsterDied", static_cast<int>(static_cast<CMonster*>(pDead)->GetOrigID()),
                                 static_cast<int>(pDead->GetPosX()), static_cast<int>(pDead->GetPosY()));
        }
        return;
    }
    if (pDead->GetType() == TYPE_PLAYER) {
        OnMainPlayerDied(pDead, pKiller);
    }
}

// Reached for the death of any player object, so it first filters out the players that are neither
// the main player nor one of its mercenaries. What remains is handled by scene: a freeze for
// 973-977, nothing for 1112, then the world boss page or the ordinary fail page.
void CScene::OnMainPlayerDied(CShape* pDead, CShape* pKiller)
{
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pMain = pManager->GetMainPlayer();
    CInterface* pPages = pManager->GetInterface();
    // The main player's death or one of its mercenaries'; a registered die
    // function of the scene script takes either.
    CMercenaryNameBarPage* pMercenaries = pPages ? pPages->GetMercenaryNameBarPage() : nullptr;
    const bool bMercenary = pMercenaries && pMercenaries->GetIsMyMercenary(pDead->GetID()) == 1;
    if ((pDead != pMain && !bMercenary) || !m_strPlayerDieFunction.empty()) {
        return;
    }
    // A mercenary's death ends here; from this point on pDead is the main player and the fight
    // scene state is FIGHTSCENESTATE_NONE.
    if (pDead != pMain || pManager->GetFightSceneState() != FIGHTSCENESTATE_NONE) {
        return;
    }
    const int nScene = GetSceneID();
    // These scenes are frozen together with all their children. Just 973 also opens the fail page;
    // 974-977 stop after the freeze.
    if (nScene >= 973 && nScene <= 977) {
        Sleep(0xFFFFFFFFu);
        for (const auto& entry : m_mapChild) {
            entry.second->Sleep(0xFFFFFFFFu);
        }
        CFailPage* pFail = pPages ? pPages->GetFailPage() : nullptr;
        if (nScene == 973 && pFail && !pFail->IsVisible()) {
            pFail->Open(false);
        }
        return;
    }
    // The world boss page is tried before the ordinary one, and a true answer means that the fail
    // page must stay closed.
    if (nScene == 1112 || OpenWorldBossDeathPage()) {
        return;
    }
    CFailPage* pFail = pPages ? pPages->GetFailPage() : nullptr;
    if (pFail && !pFail->IsVisible()) {
        pPages->ShowFightFailPage();
        pFail->Open(false);
    }
    CMainScenePage* pPage = pPages ? pPages->GetMainScenePage() : nullptr;
    // The flag is cleared before BeginAutoFight, so that call starts with auto-fight marked as
    // off. A death without a killer leaves the flag alone.
    if (pKiller && pPage && pPage->m_bAutoFight) {
        pPage->m_bAutoFight = false;
        pPage->BeginAutoFight();
    }
}

// Sends the begin point, end point and horizontal speed of the move, not the current position, so
// a receiver can replay the whole path.
void CPublicScene::OnPlayerMove(CPlayer* pPlayer)
{
    if (!pPlayer || !SendsMovesAndSkills(this)) {
        return;
    }
    CShape* pShape = reinterpret_cast<CShape*>(pPlayer);
    PeerCmd<34> m(20);
    m.u32(6, static_cast<uint32_t>(pShape->GetType()))
        .u32(10, pShape->GetID())
        .f32(14, pShape->GetBeginPos().x)
        .f32(18, pShape->GetBeginPos().y)
        .f32(22, pShape->GetEndPos().x)
        .f32(26, pShape->GetEndPos().y)
        .f32(30, pShape->GetXSpeed());
    gm::SendMsgToServer(m.cmd(), m.len());
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,id:%d ,type:%d ,sx:%f ,sy:%f ,dx:%f ,dy:%f ,speed:%f]\n",
                          1, 20, static_cast<int>(pShape->GetID()), pShape->GetType(),
                          static_cast<double>(pShape->GetBeginPos().x), static_cast<double>(pShape->GetBeginPos().y),
                          static_cast<double>(pShape->GetEndPos().x), static_cast<double>(pShape->GetEndPos().y),
                          static_cast<double>(pShape->GetXSpeed()));
}

namespace {

// Sends just the main player's own skills; the same hook firing for another shape is dropped here
// and not echoed. The skill id is read from the shape at this moment, so the hooks must fire while
// the shape still holds it.
void SendSkillSync(CScene* pScene, CShape* pShape, uint8_t byParam)
{
    CPlayer* pMain = GetMainPlayer();
    if (!pShape || !pMain || pShape != static_cast<CShape*>(pMain) || !SendsMovesAndSkills(pScene)) {
        return;
    }
    const uint32_t dwSkill = static_cast<uint32_t>(pShape->GetCurSkillID());
    // Start (37) and stop (38) carry the same three fields but differ in length: 22 and 18 bytes.
    // In the longer one bytes 18-21 stay 0.
    if (byParam == 37) {
        PeerCmd<22> m(37);
        m.u32(6, 1).u32(10, pShape->GetID()).u32(14, dwSkill);
        gm::sendMsgAround(m.cmd(), m.len());
    } else {
        PeerCmd<18> m(38);
        m.u32(6, 1).u32(10, pShape->GetID()).u32(14, dwSkill);
        gm::sendMsgAround(m.cmd(), m.len());
    }
}

}  // namespace

void CPublicScene::OnShapeUseSkill(CShape* pShape)
{
    SendSkillSync(this, pShape, 37);
}

void CPublicScene::OnShapeSkillStop(CShape* pShape)
{
    SendSkillSync(this, pShape, 38);
}

int CPublicScene::CreateCallMonster(uint32_t dwTableID, CShape* pSource, float x, float y)
{
    // These two scene types build the monster on the spot through the base class; in the others
    // the server is asked and no monster exists yet on return.
    if (SceneType == 0 || SceneType == 9) {
        return CScene::CreateCallMonster(dwTableID, pSource, x, y);
    }
    // In a shared scene just a commander's summons are requested; for other sources the answer is
    // 0 and nothing is sent.
    if (!pSource || !pSource->IsCommander()) {
        return 0;
    }
    PeerCmd<26> m(247);
    m.u32(6, 99).u32(10, dwTableID).u32(14, pSource->GetID()).f32(18, x).f32(22, y);
    // 1 means that the request went out, not that the monster was created.
    return gm::SendMsgToServer(m.cmd(), m.len()) > 0 ? 1 : 0;
}

// ---- Scene peer operations ----

void CScene::BottleSync(CShape* pShape)
{
    // Reuses the death message without a killer, so receivers see killer id and type 0. Scenes of
    // type 0 send nothing.
    if (pShape && SceneType != 0) {
        SendShapeDied(this, pShape, nullptr);
    }
}

void CScene::SyncMainPlayerDown(int nValue)
{
    CPlayer* pMain = GetMainPlayer();
    if (!pMain || !(SceneType == 1 || SceneType == 4 || SceneType == 5 || SceneType == 8)) {
        return;
    }
    int nPlayers = 0;
    for (const auto& entry : m_mapChild) {
        nPlayers += entry.second->GetType() == TYPE_PLAYER ? 1 : 0;
    }
    // The count covers all player objects among the children, a general with a player body
    // included. With fewer than two there is nobody to tell.
    if (nPlayers < 2) {
        return;
    }
    PeerCmd<22> m(247);
    m.u32(6, 62).u32(10, static_cast<uint32_t>(nValue)).u32(14, TYPE_PLAYER).u32(18, pMain->GetID());
    gm::sendMsgAround(m.cmd(), m.len());
}

void CScene::SendAllCannotBeAttack()
{
    if (SceneType == 0) {
        return;
    }
    PeerCmd<23> m(247);
    m.u32(6, 115).u32(10, 1).u32(14, 0).u32(18, static_cast<uint32_t>(GetSceneID()));
    gm::sendMsgAround(m.cmd(), m.len());
}

// Compares the new list with m_vShownPlayers: with 1 and 2 shown and a list of 2 and 3, player 3
// is requested, player 1 is deleted, and 2 and 3 become the shown list.
void CScene::UpdateListShow(const uint32_t* pIDs, uint32_t nCount)
{
    // A null list is accepted with count 0 and means that nobody is to be shown.
    if (!pIDs && nCount != 0) {
        return;
    }
    for (uint32_t i = 0; i < nCount; ++i) {
        if (std::find(m_vShownPlayers.begin(), m_vShownPlayers.end(), pIDs[i]) != m_vShownPlayers.end()) {
            continue;
        }
        PeerCmd<14> m(247);
        m.u32(6, 254).u32(10, pIDs[i]);
        gm::SendMsgToServer(m.cmd(), m.len());
        m_vRequestedPlayers.push_back(pIDs[i]);
    }
    CPlayer* pMain = GetMainPlayer();
    for (uint32_t dwOld : m_vShownPlayers) {
        if (std::find(pIDs, pIDs + nCount, dwOld) != pIDs + nCount) {
            continue;
        }
        CGameObject* pChild = FindChildObject(TYPE_PLAYER, dwOld);
        // The main player is never removed, even when the list leaves it out.
        if (pChild && pChild != pMain) {
            pChild->Delete();
        }
    }
    // Replaced last, because both loops above need the old list.
    m_vShownPlayers.assign(pIDs, pIDs + nCount);
}
