// A fight scene's stages: the stage state from the configuration, the waves
// that refill up to the stage maximum, kills, key monsters, the escorted NPC,
// the clocks of the fail types, drops, the scene-wide kill operations and the
// local summons.

#include <algorithm>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameStateFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/hud/EnemyBossNameBarPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/MainScenePage.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/PublicScene.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"

namespace {

// Runs a fight scene's stages from its configuration. ResetSceneInfo loads the counts, fail type
// and clock, then OpenStagesAndObjectives places the first wave and sets up the objectives. From
// there OnShapeDied lowers the counts, refills the wave, moves to the next stage and records a
// win, while UpdateStageClocks adds elapsed time and records time-outs. Both announce an end only
// through flags such as m_byStopped and m_byResultPending, which the result code reads later. The
// reset has to come before the opening, which relies on SceneType, m_nStageMax and m_nFailType.
constexpr int kMentorTrialScene = 1114;

CMainScenePage* FightPage()
{
    CInterface* pPages = gm::GetInterface();
    return pPages ? pPages->GetMainScenePage() : nullptr;
}

// Shows the scene clock counting down from the value (nothing below 1).
void SetBasicExerciseTime(CScene* pScene, int nMillis)
{
    // A configured time of 0 means no limit, so both the overlay and the scene clock are left as
    // they are.
    if (nMillis < 1) {
        return;
    }
    CInterface* pPages = gm::GetInterface();
    if (CEssentialInformation* pOverlay = pPages ? pPages->GetEssentialInformation() : nullptr) {
        pOverlay->SetBasicExerciseTime(nMillis);
    }
    pScene->SetSceneTime(true, static_cast<uint32_t>(nMillis));
}

bool IsLivingEnemy(CMonster* pMonster, int nMainCamp)
{
    // Callers pass camp -1 when there is no main player; then each living monster whose own camp
    // is not -1 counts as an enemy.
    return pMonster->GetHP() > 0 && pMonster->GetCamp() != nMainCamp;
}

// Every monster child (the walk may not change the child map).
template <typename F>
void ForEachMonster(CScene* pScene, F f)
{
    for (const auto& entry : pScene->GetChildMap()) {
        if (entry.second->GetType() == TYPE_MONSTER && !entry.second->IsDelete()) {
            f(static_cast<CMonster*>(entry.second));
        }
    }
}

// Loses all HP at once, no attacker, no hard-straight immunity.
void KillAtOnce(CMonster* pMonster)
{
    // The slow flag has to go before the HP does, since OnShapeDied starts slow motion and the
    // black screen for a monster that still carries it.
    pMonster->SetSlowEffect(false);
    pMonster->CancelCannotHardStraight();
    pMonster->LostHP(pMonster->GetHP(), false, 0xFFFF0000u, nullptr, BLOOD_OTHER);
    PlaySoundEffect(pMonster->GetDeadSound());
}

// Kills at once every monster the test picks; picked first, as a kill may change the child map.
template <typename F>
void KillMonstersWhere(CScene* pScene, F pick)
{
    std::vector<CMonster*> victims;
    ForEachMonster(pScene, [&](CMonster* p) {
        if (pick(p)) {
            victims.push_back(p);
        }
    });
    for (CMonster* p : victims) {
        KillAtOnce(p);
    }
}

}  // namespace

// ---- Stage state ----

void CScene::ResetSceneInfo()
{
    // Puts the stage state back to its start and then fills it from the configuration. Without a
    // configuration, or without an entry for this level in Expend, the fail type stays 1 and no
    // clock is started.
    ++m_nStageInfoResets;
    m_byFinalStagePending = 1;
    SceneType = 0;
    m_nCurStage = m_nRemainMonsters = m_nStageCount = m_nLiveStageMonsters = m_nNextEntry = m_nStageMax = 0;
    m_bConnect = true;
    m_vecStageMonster.clear();
    m_vecPlayer.clear();
    m_byKeyMonstersDead = 0;
    m_nFailType = 1;
    m_nExerciseTimer = 0;
    m_nLastEnteredStage = 0;
    m_byCountDownRunning = m_byNextStageAllowed = m_byWon = m_byTimedOut = m_byNpcDied = 0;
    m_byResultPending = m_byKeyMonsterKilled = 0;
    m_byResultNotDealt = 1;
    m_dwKeyMonsterID = m_dwNpcObjectID = 0;
    m_fStageCountDown = 0.0f;
    m_fTotalTime = 0.0f;

    m_pConfig = SceneConfigMgr::GetInstance()->getSceneConfig(m_property.dwID, m_eSceneLevel);
    if (!m_pConfig) {
        return;
    }
    // The counts for stage 0 are assigned here, while enterStage adds those of later stages on
    // top.
    m_nRemainMonsters = m_pConfig->GetNoIgnorMonstarNumByStage(m_eSceneLevel, 0);
    m_nRemainKeyMonsters = m_pConfig->GetKeyMonstarNumByStage(m_eSceneLevel, 0);
    const std::vector<MonsterStage>* pStages = m_pConfig->getStages(m_eSceneLevel);
    m_nStageCount = pStages ? static_cast<int>(pStages->size()) : 0;
    SceneType = m_pConfig->SceneType;
    if (const MonsterStage* pStage = m_pConfig->getStage(0, m_eSceneLevel)) {
        m_nStageMax = pStage->stagemaxmonster;
        m_fMinPosX = pStage->startx;
        m_fMaxPosX = pStage->endx;
    }
    const auto it = m_pConfig->Expend.find(m_eSceneLevel);
    if (it == m_pConfig->Expend.end()) {
        return;
    }
    const SeceneExpend& e = it->second;
    m_nFailType = e.failType;
    // Type 3 has one limit for the whole scene. Type 4 starts with the limit of stage 0 and gets a
    // new one as the player enters each later stage. Type 5 loads its limit now, but the clock
    // stands still until the last stage is entered.
    if (m_nFailType == 3) {
        SetBasicExerciseTime(this, e.timeOut);
    } else if (m_nFailType == 4) {
        m_dwKeyMonsterID = static_cast<uint32_t>(e.keyMonster);
        const MonsterStage* pStage = m_pConfig->getStage(m_nCurStage, m_eSceneLevel);
        m_fStageCountDown = pStage ? static_cast<float>(pStage->stageTimeOut) : 0.0f;
        SetBasicExerciseTime(this, static_cast<int>(m_fStageCountDown));
    } else if (m_nFailType == 5) {
        m_dwNpcObjectID = static_cast<uint32_t>(e.npcObjectID);
        // Without a time-out the timer stays off, so a type 5 scene can then end only through its
        // stages or the NPC's death.
        m_nExerciseTimer = e.timeOut != 0 ? 1 : 0;
        if (e.timeOut != 0) {
            SetBasicExerciseTime(this, e.timeOut);
        }
    }
}

// Prepares the counts and bounds of a stage but places no monsters; the caller follows with
// CreateMonsterByStage, which needs m_nNextEntry back at 0 to start with the stage's first entry.
void CScene::enterStage(int nStage)
{
    m_nNextEntry = 0;
    if (!m_pConfig) {
        return;
    }
    // Added, not assigned: if the key monsters fell while 2 others still live, a new stage of 5
    // makes 7 remaining, and the 2 must die as well.
    m_nRemainMonsters += m_pConfig->GetNoIgnorMonstarNumByStage(m_eSceneLevel, nStage);
    m_nRemainKeyMonsters += m_pConfig->GetKeyMonstarNumByStage(m_eSceneLevel, nStage);
    if (nStage >= 0 && nStage < m_nStageCount) {
        if (const MonsterStage* pStage = m_pConfig->getStage(nStage, m_eSceneLevel)) {
            m_nStageMax = pStage->stagemaxmonster;
        }
    }
    const float fEnd = m_pConfig->GetStageMaxX(m_eSceneLevel, nStage);
    // The right bound only ever moves outwards here, and the go sign is shown only when there is
    // new ground to walk to.
    if (fEnd > m_fMaxPosX) {
        if (CMainScenePage* pPage = FightPage()) {
            pPage->ShowGo(100000);
        }
        m_fMaxPosX = fEnd;
    }
    if (SceneType != 4) {
        m_fNextMinPosX = m_pConfig->GetStageMinX(m_eSceneLevel, nStage);
    }
}

// Reports the entry into a stage once, when the main player reaches its startx. Stages must be
// entered in order, so only the one after m_nLastEnteredStage can succeed, and success moves that
// mark on. A stage whose startx is not above 0 is never entered this way.
int CScene::isEnterNextStage(ESCENELEVEL eLevel, int nStage)
{
    CPlayer* pMain = GetMainPlayer();
    if (!m_pConfig || !pMain || nStage != m_nLastEnteredStage + 1) {
        return 0;
    }
    const MonsterStage* pStage = m_pConfig->getStage(nStage, eLevel);
    if (!pStage || !(pStage->startx > 0.0f) || pMain->GetPosX() < pStage->startx) {
        return 0;
    }
    m_nLastEnteredStage = nStage;
    return 1;
}

// Reuses a parked monster if there is one, then a child with this ID, and allocates only when both
// fail. Parked and new monsters get the ID and join the scene here. The callers in this file
// follow with CreateByID to load the table row.
CMonster* CScene::CreateMonster(uint32_t dwObjectID)
{
    CMonster* pMonster = nullptr;
    bool bExisting = false;
    if (CGameObject* pParked = FindFromGarbage(TYPE_MONSTER)) {
        pMonster = static_cast<CMonster*>(pParked);
    } else if (CGameObject* pChild = FindChildObject(TYPE_MONSTER, dwObjectID)) {
        pMonster = static_cast<CMonster*>(pChild);
        bExisting = true;
    } else {
        pMonster = new CMonster();
    }
    if (!bExisting) {
        pMonster->SetType(TYPE_MONSTER);
        pMonster->SetID(dwObjectID);
        pMonster->m_bServerPlaced = false;
        pMonster->m_pTarget = nullptr;
    }
    const zConfigTable* pTable = GetMonsterTable();
    const char* pszAI = pTable ? pTable->cell(pMonster->GetOrigID(), "AISCRIPT") : nullptr;
    pMonster->SetIsDefaultAI(pszAI && std::strcmp(pszAI, "DEFAULTAI") == 0);
    if (!bExisting) {
        AddObject(pMonster);
    }
    return pMonster;
}

int CScene::CreateMonsterByStage()
{
    return CreateMonsterByStage(m_eSceneLevel, m_nCurStage, m_nStageMax);
}

// Places entries of the stage from m_nNextEntry on until nMax monsters are alive or the entries
// run out, and returns how many it handled. With 5 entries and a maximum of 3, the first call
// places 3; each later death makes room for one more. A maximum of 0 or less means no cap, so the
// whole stage comes at once.
int CScene::CreateMonsterByStage(ESCENELEVEL eLevel, int nStage, int nMax)
{
    if (!m_bAutoCreateMonster || (nMax > 0 && m_nLiveStageMonsters >= nMax) || !m_pConfig) {
        return 0;
    }
    const MonsterStage* pStage = m_pConfig->getStage(nStage, eLevel);
    if (!pStage) {
        return 0;
    }
    CPlayer* pMain = GetMainPlayer();
    const zConfigTable* pTable = GetMonsterTable();
    int nHandled = 0;
    while (m_nNextEntry < static_cast<int>(pStage->monsters.size())) {
        const MonsterCreate& entry = pStage->monsters[static_cast<size_t>(m_nNextEntry)];
        ++m_nLiveStageMonsters;
        ++m_nNextEntry;
        ++nHandled;
        CMonster* pMonster = static_cast<CMonster*>(FindChildObject(TYPE_MONSTER, entry.objectid));
        bool bFresh = pMonster == nullptr;
        if (pMonster) {
            // The escorted NPC joins the main player's camp. For another monster already in the
            // scene, the NPC gets a taunt that names this monster's type and ID.
            if (entry.objectid == m_dwNpcObjectID && m_dwNpcObjectID != 0) {
                if (pMain) {
                    pMonster->SetCamp(pMain->GetCamp());
                }
            } else if (CGameObject* pNpc = m_dwNpcObjectID ? FindChildObject(TYPE_MONSTER, m_dwNpcObjectID) : nullptr) {
                static_cast<CShape*>(pNpc)->BeginTaunt(0xFFFFFFFFu, TYPE_MONSTER, pMonster->GetID(), true);
            }
            pMonster->SetSlowEffect(entry.sloweffect);
            // A monster already standing in the scene is kept if it is of the right kind and only
            // gets its sleep time and visibility. A different kind under the same ID is built anew
            // from the table.
            if (pMonster->GetOrigID() == entry.mindex) {
                pMonster->Sleep(entry.sleeptime);
                pMonster->SetVisible(!pMonster->IsDefaultAI());
            } else {
                bFresh = true;
            }
        }
        if (bFresh) {
            pMonster = CreateMonster(entry.objectid);
            pMonster->CreateByID(static_cast<int>(entry.mindex), true, false);
        }
        pMonster->SetType(TYPE_MONSTER);
        pMonster->SetID(entry.objectid);
        pMonster->SetName(vx::language::GetStringByID(
            pTable ? pTable->cellToInt32(entry.mindex, "NAME") : 0));
        pMonster->m_nStageBornEffect = pTable ? pTable->cellToInt32(entry.mindex, "AI_BORN_EFFECTID") : 0;
        pMonster->SetPosXYZ(entry.posx, entry.posy, 0.0f);
        pMonster->setExpend(entry.expend);
        // Only IDs the configuration knows are listed, by the same test OnShapeDied uses before it
        // lowers the stage counts.
        if (m_pConfig->IsExistMonster(eLevel, entry.objectid)) {
            m_vecStageMonster.push_back(entry.objectid);
        }
        if (pMonster->GetMonsterType() == TYPE_MONSTER_BOSS) {
            PlaySoundEffect("sounds/YunBiaoTiShi.wav");
            if (CMainScenePage* pPage = FightPage()) {
                pPage->ShowBossTip(3000);
            }
            // The mentor trial is the mentor alone: his bar stands from the start, not from the first hit.
            CInterface* pPages = gm::GetInterface();
            CEnemyBossNameBarPage* pBar = pPages ? pPages->GetEnemyBossNameBarPage() : nullptr;
            if (pBar && GetSceneID() == kMentorTrialScene) {
                pBar->Rest();
                pBar->SetEnemyBossInfo(pMonster->GetID(), pMonster->GetType());
                pBar->ShowWindow(true);
            }
        }
        if (nMax > 0 && m_nLiveStageMonsters == nMax) {
            break;
        }
    }
    std::sort(m_vecStageMonster.begin(), m_vecStageMonster.end());
    return nHandled;
}

// Ends the fight without deciding it: the clocks stop, and the next UpdateResultAndReport works
// out the result from the flags set so far.
void CScene::alterEndInfo()
{
    m_byStopped = 1;
    m_byResultPending = 1;
}

// The direction matters only to fail types other than 3, 4 and 5, because UpdateStageClocks counts
// those three down regardless of it.
void CScene::SetSceneTime(bool bCountDown, uint32_t dwMillis)
{
    m_byCountDownMode = bCountDown ? 1 : 0;
    m_dwSceneTime = dwMillis;
}

CMonster* CScene::getLieShaKeyMonster()
{
    return static_cast<CMonster*>(FindChildObject(TYPE_MONSTER, m_dwKeyMonsterID));
}

// ---- Deaths ----

void CScene::OnShapeDied(CShape* pDead, CShape* pKiller)
{
    if (!pDead) {
        return;
    }
    CPlayer* pMain = GetMainPlayer();
    (void)pKiller;
    (void)pMain;
    // Only monsters move the stages on; the death of a player or another shape ends here.
    if (pDead->GetType() != TYPE_MONSTER) {
        return;
    }
    CMonster* pMonster = static_cast<CMonster*>(pDead);
    const uint32_t dwID = pMonster->GetID();

    // Slow kill: slow motion and a black screen, the result waits for both.
    if (pMonster->GetSlowEffect() || (m_pConfig && m_pConfig->IsSlowEffect(m_eSceneLevel, m_nCurStage, dwID))) {
        m_bSlowMotion = true;
        m_bBlack = true;
        // Stamped only while it is -1, so a second slow kill keeps the time of the first.
        if (m_nMusicRecoverTime == -1) {
            m_nMusicRecoverTime = static_cast<int32_t>(vx::time::GetCurTime());
        }
        TimeRadioEffect(0.1f, 2000);
        BlackEffect(true, 2000);
        pMonster->SetSlowEffect(false);
    }
    if (m_nTotalMonsterNum > 0 && pMonster->GetIgnoreOnStage() != 1) {
        ++m_nKilledCount;
        if (SceneType != 0) {
            uint8_t buf[10] = {1, 112};
            gm::sendMsgAround(reinterpret_cast<Cmd::t_NullCmd*>(buf), sizeof(buf));
        }
    }
    // The script is told of the death in each kind of scene and before the stage counts change.
    // What follows is for scenes of type 0 only.
    ExcuteScriptFunction("OnMonsterDie", static_cast<int>(dwID), 0, 0);
    if (SceneType != 0) {
        return;
    }
    if (isfightmap == 1) {
        for (int n = 1; n <= 2; ++n) {
            if (SceneSecondGetType(n) == 4) {
                // The kill list holds table ids, so the monster's GetOrigID value is passed and
                // not its object ID in the scene.
                SceneSecondCheck(4, n, static_cast<int>(pMonster->GetOrigID()));
            }
        }
    }
    if (!m_pConfig) {
        return;
    }
    if (m_pConfig->IsExistMonster(m_eSceneLevel, dwID)) {
        // The live count must fall before the refill below, or CreateMonsterByStage would still
        // see a full wave and return at once.
        --m_nRemainMonsters;
        --m_nLiveStageMonsters;
        const auto it = std::find(m_vecStageMonster.begin(), m_vecStageMonster.end(), dwID);
        if (it != m_vecStageMonster.end()) {
            m_vecStageMonster.erase(it);
        }
        // Without a maximum the whole stage was placed in one go, so there is nothing to refill.
        if (m_nStageMax > 0) {
            CreateMonsterByStage(m_eSceneLevel, m_nCurStage, m_nStageMax);
        }
        // Drops are keyed by object ID. Each is marked as dropped only when its goods were really
        // created, so one that failed is not used up.
        const auto drops = m_mapDrop.find(dwID);
        if (drops != m_mapDrop.end()) {
            for (tagSingleSceneData& drop : drops->second) {
                if (drop.bDropped) {
                    continue;
                }
                const float x = pMonster->GetPosX() + vx::math::MathRandFloat(-1.0f, 1.0f);
                // A monster killed in the air drops its goods around the height it rose from, not
                // where it hangs.
                const float fGround = pMonster->IsFloating() ? pMonster->GetFloatingStartY() : pMonster->GetPosY();
                float y = fGround + vx::math::MathRandFloat(-1.0f, 1.0f);
                // Keeps goods from landing lower than -3.9: a ground of -3.5 with a random -0.8
                // gives -4.3, which becomes -3.9.
                y = y < -3.9f ? -3.9f : y;
                if (CreateGoods(x, y, drop.strName.c_str(), static_cast<int>(drop.dwCount))) {
                    drop.bDropped = true;
                }
            }
        }
    }
    if (m_pConfig->IsKeyMonster(m_eSceneLevel, m_nCurStage, dwID)) {
        --m_nRemainKeyMonsters;
        if (m_nRemainKeyMonsters <= 0) {
            m_byKeyMonstersDead = 1;
        }
    }
    if (m_nFailType == 4 && dwID == m_dwKeyMonsterID) {
        // Type 7 asks how far the fight had gone when the key monster fell. The stage index starts
        // at 0, so a kill in the second stage records 1 and meets a limit of 1 or more.
        for (int n = 1; n <= 2; ++n) {
            if (SceneSecondGetType(n) == 7) {
                SceneSecondCheck(7, n, m_nCurStage);
            }
        }
        m_byKeyMonsterKilled = 1;
        m_byStopped = 1;
        m_byResultPending = 1;
    } else if (m_nFailType == 5 && dwID == m_dwNpcObjectID) {
        m_byNpcDied = 1;
        m_byStopped = 1;
        m_byResultPending = 1;
    }
    // A stage ends when its counted monsters are gone and no result is pending, or as soon as its
    // key monsters are dead. The key flag is cleared right away so that it ends one stage only.
    if ((!m_byResultPending && m_nRemainMonsters <= 0) || m_byKeyMonstersDead) {
        m_byKeyMonstersDead = 0;
        // In the last stage of type 4 the index stays put, so the stage cannot run past the end
        // while the key monster may still live.
        const bool bAdvance = !(m_nFailType == 4 && m_nCurStage == m_nStageCount - 1);
        if (bAdvance) {
            ++m_nCurStage;
        }
        if (bAdvance && m_nCurStage < m_nStageCount) {
            enterStage(m_nCurStage);
            // The new stage's first wave; without it a later stage would
            // wait for a script that nothing requires.
            CreateMonsterByStage(m_eSceneLevel, m_nCurStage, m_nStageMax);
        } else if (m_byFinalStagePending) {
            m_byFinalStagePending = 0;
            m_byWon = 1;
            // Type 6 records the win but lets the scene run on; the result then has to be raised
            // elsewhere, for example through alterEndInfo.
            if (m_nFailType != 6) {
                m_byStopped = 1;
                m_byResultPending = 1;
            }
        }
    }
}

// ---- Clocks ----

void CScene::UpdateStageClocks(uint32_t e)
{
    // Once the fight has stopped, the total time stands still too, so the time objective and the
    // report to the server see the time of the fight itself.
    if (m_byStopped || m_bSleep) {
        return;
    }
    m_fTotalTime += static_cast<float>(e);
    auto countDown = [&]() {
        // Stops at 0 because the unsigned clock would wrap around: 10 ms left and a step of 16 ms
        // gives 0. A clock already at 0 also counts as run out.
        m_dwSceneTime = m_dwSceneTime > e ? m_dwSceneTime - e : 0;
        return m_dwSceneTime == 0;
    };
    if (m_nFailType == 3) {
        if (countDown()) {
            m_byStopped = m_byResultPending = m_byTimedOut = 1;
        }
    } else if (m_nFailType == 4) {
        // On success the call has already moved m_nLastEnteredStage on, so the lines below read
        // the new stage. Entering it wakes the key monster, and the stage's own limit replaces
        // what was left of the old one.
        if (m_pConfig && isEnterNextStage(m_eSceneLevel, m_nLastEnteredStage + 1)) {
            if (CMonster* pKey = getLieShaKeyMonster()) {
                pKey->Sleep(0);
                pKey->CancelGodTime();
            }
            const MonsterStage* pStage = m_pConfig->getStage(m_nLastEnteredStage, m_eSceneLevel);
            m_fStageCountDown = pStage ? static_cast<float>(pStage->stageTimeOut) : 0.0f;
            if (m_fStageCountDown != 0.0f) {
                m_dwSceneTime = static_cast<uint32_t>(m_fStageCountDown);
            }
            m_byCountDownRunning = m_fStageCountDown != 0.0f ? 1 : 0;
            setCountDownVisible(m_byCountDownRunning != 0);
        }
        if (m_byCountDownRunning && countDown()) {
            m_byCountDownRunning = 0;
            setCountDownVisible(false);
            // Running out of time before the last stage does not lose the fight; it only allows
            // the next stage. In the last stage it ends the fight as timed out.
            if (m_nCurStage < m_nStageCount - 1) {
                m_byNextStageAllowed = 1;
            } else {
                m_byStopped = m_byResultPending = m_byTimedOut = 1;
            }
        }
    } else if (m_nFailType == 5) {
        // The clock starts when the player enters the last stage. Earlier entries still have to be
        // noted one by one, since isEnterNextStage accepts only the next stage in order.
        if (m_nExerciseTimer && m_pConfig && isEnterNextStage(m_eSceneLevel, m_nLastEnteredStage + 1) &&
            m_nLastEnteredStage == m_nStageCount - 1) {
            m_byCountDownRunning = 1;
            setCountDownVisible(true);
        }
        if (m_nExerciseTimer && m_byCountDownRunning && countDown()) {
            m_byStopped = m_byResultPending = m_byTimedOut = 1;
        }
    } else if (m_byCountDownMode) {
        countDown();
    } else {
        m_dwSceneTime += e;
    }
}

// Builds a computer-led body for the player's fighting general from its level, attributes and
// skills and puts it into the scene. Returns 0 before anything is created if the tables, the
// general or its roster entry are missing.
int CScene::AddGeneralInScene(CPlayer* pPlayer)
{
    const zConfigTable* pSkills = GetSkillTable();
    CGeneral* pGeneral = pPlayer ? pPlayer->GetCurrentFightGeneral() : nullptr;
    CInterface* pPages = gm::GetInterface();
    const CMilitaryOfficerMainPage* pRoster = pPages ? pPages->GetMilitaryOfficerMainPage() : nullptr;
    const uint32_t dwFighting = pPlayer ? static_cast<uint32_t>(pPlayer->getCurrentFightGeneralID()) : 0;
    if (!pSkills || !pGeneral || !pRoster ||
        std::none_of(pRoster->rosterList.begin(), pRoster->rosterList.end(),
                     [dwFighting](const CMilitaryOfficerMainPage::GENERALHAVELIST& r) { return r.id == dwFighting; })) {
        return 0;
    }
    const zConfigTable* pTable = GetGeneralTable();
    const uint32_t dwRow = static_cast<uint32_t>(pGeneral->GetIndex());
    CPlayer* pBody = new CPlayer();
    pBody->SetID(AssignID());
    pBody->SetFinalXSpeed(4.8f);
    pBody->SetLevel(pGeneral->GetLevel());
    const kmVec2 at = pPlayer->GetArroundPos(1.0f, 1.0f, false);
    pBody->SetPosXY(at.x, at.y);
    pBody->SetGeneralBody(true);
    pBody->SetModelID(pTable ? pTable->cellToUInt32(dwRow, "modelid") : 0);
    pBody->SetName(pTable ? vx::language::GetStringByID(pTable->cellToInt32(dwRow, "nameid")) : "");

    // Indexed by ROLE_PROPERTY value, so the array must stay large enough for ERP_BASE_RAGE if
    // that enumeration grows.
    int nValue[14] = {};
    for (int i = ERP_BASEHP; i <= ERP_BASE_RAGE; ++i) {
        nValue[i] = pGeneral->GetAttribute(static_cast<ROLE_PROPERTY>(i));
    }
    int nIndex = 1;
    bool bNormal = false;
    for (const auto& skill : pGeneral->GetSkills()) {
        const int nType = pSkills->cellToInt32(static_cast<uint32_t>(skill.first), "TYPE");
        // The first skill of type 3 becomes the normal attack. It also takes a numbered place like
        // the others, and places count from 1.
        if (nType == 3 && !bNormal) {
            pBody->SetNormalSkillID(skill.first);
            bNormal = true;
        }
        pBody->SetSkillPos(nIndex++, skill.first);
        pBody->SetSkillLevel(skill.first, skill.second);
        // Skills of type 2 raise the attributes themselves, so their gains must be summed before
        // the final properties are filled in below.
        if (nType == 2) {
            for (int i = ERP_BASEHP; i <= ERP_BASE_RAGE; ++i) {
                nValue[i] += CGeneral::GetPasstiveSkillAttribute(static_cast<ROLE_PROPERTY>(i), skill.first, skill.second);
            }
        }
    }
    tagPlayerFinalProperty& f = pBody->GetPlayerFinalProperty();
    f.hp = static_cast<uint32_t>(nValue[ERP_BASEHP]);
    f.mp = static_cast<uint32_t>(nValue[ERP_BASEMP]);
    f.attack = static_cast<uint32_t>(nValue[ERP_BASEATTACKADD]);
    f.defense = static_cast<uint32_t>(nValue[ERP_BASEDEFENSEADD]);
    f.hprecover = static_cast<uint32_t>(nValue[ERP_BASE_HPRECOVER]);
    f.mprecover = static_cast<uint32_t>(nValue[ERP_BASE_MPRECOVER]);
    f.hit = static_cast<uint32_t>(nValue[ERP_BASEHIT]);
    f.sanbi = static_cast<uint32_t>(nValue[ERP_BASEDODGE]);
    f.baoji = static_cast<uint32_t>(nValue[ERP_BASECRITICAL]);
    f.kangbao = static_cast<uint32_t>(nValue[ERP_BASECRITICAL_DEF]);
    f.baojihurt = static_cast<float>(nValue[ERP_BASECRITICAL_HURT]);
    f.baojidef = static_cast<float>(nValue[ERP_BASECRITICAL_HURT_DEF]);
    pBody->SetMaxHP(f.hp);
    pBody->SetHP(f.hp);
    pBody->SetMaxMP(f.mp);
    pBody->SetMP(f.mp);
    pBody->SetMaxNq(nValue[ERP_BASE_RAGE]);
    pBody->SetNq(nValue[ERP_BASE_RAGE]);
    pBody->PreLoadAllSkill();

    AddObject(pBody);
    m_pFightGeneral = pBody;
    pBody->SetCamp(pPlayer->GetCamp());
    const auto itRecord = pRoster->rosterMap.find(dwFighting);
    pBody->StartScript(
        GeneralAIScript(itRecord != pRoster->rosterMap.end() ? static_cast<int>(itRecord->second.character) : 0), true);
    // Bringing a general breaks the objectives that forbid one.
    for (int n = 1; n <= 2; ++n) {
        if (SceneSecondGetType(n) == 9) {
            // The value 1 is the id that stands for a general in these objectives: with the
            // parameter "1", this turns the pair {1, 1} into {1, 0}, and SceneSecondIsFinish then
            // returns 0.
            SceneSecondCheck(9, n, 1);
        }
    }
    return 1;
}

void CScene::setCountDownVisible(bool b)
{
    // Only changes are passed on, so callers may repeat the same value freely.
    if (b == m_bCountDownVisible) {
        return;
    }
    m_bCountDownVisible = b;
    CInterface* pPages = gm::GetInterface();
    if (CEssentialInformation* pInfo = pPages ? pPages->GetEssentialInformation() : nullptr) {
        pInfo->SetCountDownVisible(b);
    }
}

void CScene::OpenStagesAndObjectives()
{
    if (SceneType == 0) {
        m_nCurStage = 0;
        CreateMonsterByStage(m_eSceneLevel, 0, m_nStageMax);
        // Types 3 and 4 count from the first moment. For type 5 the flag stays 0 until
        // UpdateStageClocks sees the last stage entered.
        if (m_nFailType == 3 || m_nFailType == 4) {
            m_byCountDownRunning = 1;
        }
        setCountDownVisible(m_byCountDownRunning != 0);
    }
    if (isfightmap == 1) {
        const zConfigTable* pTable = GetCustomsPassInformationTable();
        const uint32_t dwRow = static_cast<uint32_t>(m_nSceneConfigID);
        // Both types are set before SceneSecondDataBegin, which chooses by type what to parse. A
        // missing row gives -1, an objective that can never be met. The main player should already
        // be in the scene, because a type 2 limit is taken from his maximum HP.
        SetSceneSecondType(1, pTable && pTable->row(dwRow) ? pTable->cellToInt32(dwRow, "secondobj1") : -1);
        SetSceneSecondType(2, pTable && pTable->row(dwRow) ? pTable->cellToInt32(dwRow, "secondobj2") : -1);
        SceneSecondDataBegin(1);
        SceneSecondDataBegin(2);
    }
}

// ---- Kill operations ----

void CScene::KillAll()
{
    CPlayer* pMain = GetMainPlayer();
    const int nCamp = pMain ? pMain->GetCamp() : -1;
    ForEachMonster(this, [&](CMonster* p) {
        p->SetSlowEffect(false);
        if (p->GetCamp() != nCamp) {
            p->KillSelfEx();
        }
    });
}

void CScene::KillAllMonster(bool bAll)
{
    vx::console::OutputEx(13, "清怪 do scene killallmonter function\n");
    CPlayer* pMain = GetMainPlayer();
    const int nCamp = pMain ? pMain->GetCamp() : -1;
    KillMonstersWhere(this, [&](CMonster* p) {
        // With bAll each living monster dies, the player's own side included. Otherwise only
        // living enemies do, and those marked by GetJuQingGuai or isExpend are spared.
        return bAll ? p->GetHP() > 0 : (IsLivingEnemy(p, nCamp) && !p->GetJuQingGuai() && !p->isExpend());
    });
}

void CScene::KillZhaoHuanMonster()
{
    vx::console::OutputEx(13, "清召唤怪 do scene killallmonter function\n");
    KillMonstersWhere(this, [](CMonster* p) {
        // Either trace of a summoner is enough, the source value or the ID of the source shape,
        // which CreateCallMonster stores through SetSummonSourceShape.
        return (p->GetSummonSource() || p->GetSummonSrcShapeID() != 0) && p->GetHP() > 0;
    });
}

void CScene::HideAllMonster()
{
    CPlayer* pMain = GetMainPlayer();
    const int nCamp = pMain ? pMain->GetCamp() : -1;
    ForEachMonster(this, [&](CMonster* p) {
        const uint32_t id = p->GetOrigID();
        // Table ids 650 to 679, 473 and 520 stay in view. The rest are put to sleep, moved aside
        // and made invisible but not killed, so the stage counts do not change.
        const bool bKept = (id >= 650 && id <= 679) || id == 473 || id == 520;
        if (IsLivingEnemy(p, nCamp) && !p->GetJuQingGuai() && !bKept) {
            p->Sleep(0xFFFFFFFFu);
            p->SetPosXY(-2.0f, -2.0f);
            p->SetVisible(false);
        }
    });
}

// Knocks back monsters within 5 units of x, away from it. Left alone are other monster types,
// default-AI monsters whose AI state is still below 2, and those in their hard-straight immunity.
// With x at 10, a monster at 7 is pushed left; one exactly at 10 goes right.
void CScene::MonsterEffect(float x)
{
    ForEachMonster(this, [&](CMonster* p) {
        const int nType = p->GetMonsterType();
        const bool bFighter = nType == TYPE_MONSTER_NORMAL || nType == TYPE_MONSTER_BOSS || nType == TYPE_MONSTER_ELITE;
        const float d = p->GetPosX() - x;
        const bool bBorn = !p->IsDefaultAI() || p->GetAIState() >= 2;
        if (!bFighter || !bBorn || p->IsInCannotHardStraight() || d > 5.0f || d < -5.0f) {
            return;
        }
        p->PlayActionImmediatelyEx("d002", 1, 1, 1500, true);
        if (x > p->GetPosX()) {
            p->MoveOffset(-8.0f, 25.0f, 0.0f, 0.0f, true, -1, -1.0f);
        } else {
            p->MoveOffset(8.0f, -25.0f, 0.0f, 0.0f, true, -1, -1.0f);
        }
    });
}

void CScene::ResetAllMonsterCommander(bool bOn)
{
    ForEachMonster(this, [&](CMonster* p) { p->SetCommander(bOn); });
}

// ---- Summons ----

int CScene::CreateCallMonster(uint32_t dwTableID, CShape* pSource, float x, float y)
{
    if (!pSource) {
        return 0;
    }
    CMonster* pMonster = CreateMonster(AssignID());
    // CreateMonster has already added the monster to the scene, so when its table row cannot be
    // loaded it must be deleted again rather than just dropped.
    if (!pMonster || !pMonster->CreateByID(static_cast<int>(dwTableID), true, false)) {
        if (pMonster) {
            pMonster->Delete();
        }
        return 0;
    }
    pMonster->SetPosXY(x, y);
    // KillZhaoHuanMonster finds summons by this source.
    pMonster->SetSummonSourceShape(pSource->GetType(), pSource->GetID());
    return 1;
}
