// The actor's built-in fight machine (birth, stand, skill, follow, run away),
// its weighted draws, the common-AI and own-script events, and the start of
// the auto-fight brain.

#include <cstdio>

#include "data/dataread.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MainScenePage.h"
#include "km/km.h"
#include "LuaInterface/ToLuaScript.h"
#include "platform/CCRandom.h"
#include "scene/Effect.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/PlayerAutoCommand.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "scene/Skill.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include <map>

namespace {

// Gate for the stand, skill, follow and run-away states: where it returns false they return before
// changing anything. The two birth states and the hurt reaction do not ask it.
bool DecidesHere(CShape* pShape)
{
    CScene* pScene = GetCurrentScene();
    return !pScene || !pScene->GetNeedSyncAIMessage() || pShape->IsCommander();
}

// The shape as the monster its kind says it is: null for another kind, or an
// object of another class.
CMonster* MonsterOf(CShape* pShape)
{
    return pShape->GetType() == TYPE_MONSTER ? dynamic_cast<CMonster*>(pShape) : nullptr;
}

// The name of a common-AI hook: "Start_%d" and its kin with the type id, or the
// monster's table id when the type id is 0.
void CommonAIName(char (&szName)[64], const char* pszHook, CShape* pShape)
{
    uint32_t dwID = pShape->m_dwCommonAITypeID;
    CMonster* pMonster = MonsterOf(pShape);
    if (dwID == 0 && pMonster) {
        dwID = pMonster->GetOrigID();
    }
    // Type id 7 with hook "Update" gives "Update_7"; snprintf cuts the name off at 63 characters
    // rather than overrun the buffer.
    std::snprintf(szName, sizeof(szName), "%s_%u", pszHook, dwID);
}

}  // namespace

// ---- Weighted draws ----

namespace {

// Keys get cumulative lower bounds in ascending order; walking from the
// largest key down, the first whose bound lies below the draw wins. With all
// weights 0 only the smallest key has a bound (0); -1 when nothing qualifies.
template <typename Keep>
int WeightedDraw(const std::map<int, int>& mapWeights, Keep keep)
{
    // Sums the kept keys first, because the bounds are shares of this total. With weights 0:30 and
    // 1:70 the total is 100; key 1 gets bound 0.3 and key 0 gets bound 0, so a draw of 0.5 returns
    // 1 and a draw of 0.2 returns 0.
    int nTotal = 0;
    int nFirst = 0;
    bool bAny = false;
    for (const auto& entry : mapWeights) {
        if (keep(entry.first)) {
            nTotal += entry.second;
            if (!bAny) {
                nFirst = entry.first;
            }
            bAny = true;
        }
    }
    if (!bAny) {
        return -1;
    }
    const float r = vx::math::MathRandFloat(0.0f, 1.0f);
    int nAfter = 0;
    for (auto it = mapWeights.rbegin(); it != mapWeights.rend(); ++it) {
        if (!keep(it->first)) {
            continue;
        }
        // nAfter holds the weight of this key and all larger kept keys, so nTotal - nAfter is the
        // weight below it. A zero-weight key shares its bound with the next larger key, which is
        // tested first and takes the draw.
        nAfter += it->second;
        float fBound = 0.0f;
        // The smallest kept key keeps bound 0 without a division, which is what lets it win when
        // every weight is 0.
        if (it->first != nFirst) {
            if (nTotal == 0) {
                continue;
            }
            fBound = static_cast<float>(nTotal - nAfter) / static_cast<float>(nTotal);
        }
        // The comparison is strict: a draw of exactly 0 lies above no bound and falls through to
        // -1.
        if (fBound < r) {
            return it->first;
        }
    }
    return -1;
}

}  // namespace

// An empty table gives -1. Callers compare with particular action numbers, so -1 lands in their
// else branch.
int CShape::PieChoose(const std::map<int, int>& mapWeights)
{
    return WeightedDraw(mapWeights, [](int) { return true; });
}

// A result from LowHPSkillChoose bypasses both the weights and the cooldown filter here. Otherwise
// skills that fail CheckSkillCooldown leave the total as well: with 10:50, 20:30 and 30:20 and
// skill 10 filtered out, the total is 50 and skill 30 wins above 0.6.
int CShape::PieChooseSkill(const std::map<int, int>& mapWeights)
{
    const int nLow = LowHPSkillChoose();
    if (nLow != -1) {
        return nLow;
    }
    return WeightedDraw(mapWeights, [this](int nSkill) { return CheckSkillCooldown(nSkill); });
}

// ---- Moves of the machine ----

int CShape::AI_GetMoveToPostionWithType(int nType, float& x, float& y)
{
    CPlayer* pMain = GetMainPlayer();
    CScene* pScene = GetCurrentScene();
    // Without a main player the shape's own position stands in, so the target stays around the
    // shape.
    const float px = pMain ? pMain->GetPosX() : GetPosX();
    const float py = pMain ? pMain->GetPosY() : GetPosY();
    const float fMinX = pScene ? pScene->GetMinPosX() : 0.0f;
    const float fMaxX = pScene ? pScene->GetMaxPosX() : 200.0f;
    // Overrides the drawn type: a shape out of the player's view is sent to an x between itself
    // and the player instead of retreating or sidestepping.
    if (!pMain || !pMain->checkShapeInViewPoint(this)) {
        nType = 1;
    }
    const float ox = GetPosX();
    // Type 2 backs away from the player by up to 2 units, clamped to the scene. A shape at x 10
    // with the player at 6 and d 1.5 goes to 11.5. The new y is taken around the player's y, not
    // the shape's.
    if (nType == 2) {
        const float d = vx::math::MathRandFloat(0.0f, 2.0f);
        if (ox > px) {
            x = ox + d;
            x = x > fMaxX ? fMaxX : x;
        } else {
            x = ox - d;
            x = x < fMinX ? fMinX : x;
        }
        y = py + vx::math::MathRandFloat(-1.0f, 1.0f);
    } else if (nType == 1) {
        // The branches only order the two ends so that the smaller one is passed first.
        x = ox < px ? vx::math::MathRandFloat(ox, px) : vx::math::MathRandFloat(px, ox);
        y = py + vx::math::MathRandFloat(-1.0f, 1.0f);
    } else if (nType == 3) {
        x = ox + vx::math::MathRandFloat(-2.0f, 2.0f);
        x = x < fMinX ? fMinX : (x > fMaxX ? fMaxX : x);
        y = py + vx::math::MathRandFloat(-1.0f, 1.0f);
    } else {
        // Any other type, including -1 from an empty move table, targets the current position.
        x = ox;
        y = GetPosY();
    }
    // Tries points an eighth of a unit around a blocked target in table order and takes the first
    // free one; (10, 4) is first moved to (9.875, 3.875). If none is free the blocked target is
    // kept.
    if (PathAStar::IsBlock(x, y)) {
        static const int kOffsets[9][2] = {{-1, -1}, {1, 0}, {1, 1}, {-1, 0}, {0, 0},
                                           {1, 0},   {-1, 1}, {-1, 0}, {-1, 1}};
        for (const auto& off : kOffsets) {
            const float nx = x + static_cast<float>(off[0]) / 8.0f;
            const float ny = y + static_cast<float>(off[1]) / 8.0f;
            if (!PathAStar::IsBlock(nx, ny)) {
                x = nx;
                y = ny;
                break;
            }
        }
    }
    return 1;
}

// The target is stored as kind and id and looked up again on each call, so one that is no longer
// among the parent's children yields null. The type test must come before the static_cast, since
// the child may be some other game object.
CShape* CShape::AI_GetLockedEnemy()
{
    if (IsInTauntState()) {
        return GetFirstEnemy();
    }
    if (!m_pParent) {
        return nullptr;
    }
    CGameObject* p = m_pParent->FindChildObject(m_nFollowKind, m_dwFollowID);
    return p && (p->GetType() == TYPE_PLAYER || p->GetType() == TYPE_MONSTER) ? static_cast<CShape*>(p) : nullptr;
}

// ---- States ----

void CShape::ChangeToStandState()
{
    // Restarting the think time makes StandState wait a full interval before it acts. A pending
    // first skill goes straight to the skill state instead.
    m_dwLastThinkTime = vx::time::GetCurTime();
    m_dwAIState = m_nFirstSkill != 0 ? 3 : 2;
}

namespace {

// Enemy and skill step: use the skill when it reaches, else walk towards.
void EnemySkillStep(CShape* pSelf, CShape* pEnemy, int nSkill, bool bStandState)
{
    // Only a call from StandState holds a fixed shape still. Other callers may put it in state 4,
    // which ScriptUpdate turns back into stand.
    const bool bFixed = bStandState && pSelf->IsFixPos();
    if (CheckCanAttackEx(pSelf, pEnemy, static_cast<uint32_t>(nSkill))) {
        if (!bFixed) {
            pSelf->FaceTo(pEnemy->GetPosX());
            pSelf->SetIsArrive(true);
        }
        pSelf->UseSkill(nSkill, 0);
        pSelf->RecordSkillUse(nSkill);
        pSelf->m_dwAIState = 3;
        return;
    }
    // A fixed shape that cannot reach stays in the stand state and draws again after the next
    // think interval.
    if (bFixed) {
        return;
    }
    // FollowPlayerState uses this skill on arrival, and AI_GetLockedEnemy finds the target again
    // by this kind and id.
    pSelf->m_nFollowSkill = nSkill;
    pSelf->m_nFollowKind = pEnemy->GetType();
    pSelf->m_dwFollowID = pEnemy->GetID();
    const kmVec2 p = pSelf->Distance(pEnemy) < pSelf->m_fAlertRange ? pSelf->GetAttackShapePos(pEnemy, nSkill)
                                                                      : pSelf->GetNearShapePos(pEnemy, nSkill);
    pSelf->AutoMoveTo(p.x, p.y);
    pSelf->m_dwAIState = 4;
}

}  // namespace

// Keeps one time per skill: the first use inserts it, later uses overwrite it.
void CShape::RecordSkillUse(int nSkillID)
{
    m_mapCoolDown[nSkillID] = vx::time::GetCurTime();
}

void CShape::CheckBornState()
{
    if (CPlayer* pMain = GetMainPlayer()) {
        SetDirAngle(pMain->GetPosX() > GetPosX() ? 90.0f : -90.0f);
    }
    // Both the animation and a nonzero m_nStageBornEffect are needed for the staged birth, which
    // hides the shape and hands over to BornState. Otherwise birth completes within this call,
    // with an optional effect.
    if (IsHaveAnim("b000") && m_nStageBornEffect != 0) {
        SetVisible(false);
        m_dwAIState = 1;
        m_dwBornStart = vx::time::GetCurTime();
        m_byBornPlayed = 0;
        return;
    }
    if (m_pParent && m_nBornEffectModel != 0) {
        if (CScene* pScene = GetCurrentScene()) {
            CEffect* pEffect = pScene->AddEffect();
            pEffect->SetEffectType(4);
            pEffect->SetModelID(static_cast<uint32_t>(m_nBornEffectModel));
            pEffect->SetEffectLife(800);
            pEffect->SetPosXYZ(GetPosX(), GetPosY(), GetPosZ());
        }
    }
    // Reverses the hidden, unattackable condition that ScriptStart set.
    ChangeToStandState();
    SetVisible(true);
    EnableCanBeAttack(true);
}

void CShape::BornState()
{
    if (!GetMainPlayer()) {
        return;
    }
    // The birth waits until the main player has the shape in view; m_byBornPlayed makes the block
    // run once, and until then the function stops below.
    if (GetMainPlayer()->checkShapeInViewPoint(this) && !m_byBornPlayed) {
        SetVisible(true);
        PlayActionImmediately("b000", 1, true);
        PlayAction("fs000", -1);
        m_dwBornLength = static_cast<uint32_t>(GetAnimTimeLength("b000"));
        BeginHardStraight(m_dwBornLength);
        m_byBornPlayed = 1;
    }
    if (!m_byBornPlayed) {
        return;
    }
    // A pending first skill skips the wait for the birth length; UseSkillState then fires it.
    if (m_nFirstSkill != 0) {
        SetVisible(true);
        EnableCanBeAttack(true);
        m_dwAIState = 3;
    } else if (vx::time::GetCurTime() - m_dwBornStart > m_dwBornLength) {
        SetVisible(true);
        ChangeToStandState();
        EnableCanBeAttack(true);
    }
}

void CShape::StandState()
{
    if (!DecidesHere(this)) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // The unsigned difference stays right when the clock wraps, and widening it keeps the
    // comparison with the interval signed. Now 5000 and last 4200 give 800, so an interval of 1000
    // keeps waiting.
    if (!(static_cast<int64_t>(dwNow - m_dwLastThinkTime) > m_nThinkInterval)) {
        return;
    }
    CShape* pEnemy = IsInTauntState() ? GetFirstEnemy() : AI_GetEnemy();
    // Returns before the think time is stamped, so the search repeats on the next update rather
    // than after another interval.
    if (!pEnemy) {
        return;
    }
    m_dwLastThinkTime = dwNow;
    const int a = PieChoose(m_mapFirstAction);
    // Action 0 moves; every other result, -1 included, goes on to a skill.
    if (a == 0) {
        if (IsFixPos()) {
            return;
        }
        float x = 0.0f, y = 0.0f;
        AI_GetMoveToPostionWithType(PieChoose(m_mapFirstMove), x, y);
        AutoMoveTo(x, y);
        m_dwAIState = 5;
        return;
    }
    const int s = PieChooseSkill(m_mapFirstSkill);
    if (s == -1) {
        ChangeToStandState();
        return;
    }
    EnemySkillStep(this, pEnemy, s, true);
}

void CShape::UseSkillState()
{
    if (!DecidesHere(this)) {
        return;
    }
    // Cleared after use so that it fires once; while it is set, ChangeToStandState would keep
    // returning to this state.
    if (m_nFirstSkill != 0) {
        UseSkill(m_nFirstSkill, 0);
        m_nFirstSkill = 0;
    }
    CShape* pEnemy = AI_GetLockedEnemy();
    if (!pEnemy) {
        ChangeToStandState();
        m_nFollowSkill = 0;
        m_nFollowKind = 0;
        m_dwFollowID = 0;
        return;
    }
    CSkill* pSkill = GetCurSkill();
    if (!pSkill) {
        ChangeToStandState();
        return;
    }
    // The shape stays in this state until the current skill finishes; only then is a follow-up
    // considered.
    if (!pSkill->IsFinish()) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // The rate is a percentage: 30 passes when the draw is below 30. The interval since the last
    // second action must also have passed, otherwise the shape returns to stand.
    if (vx::math::MathRandFloat(0.0f, 100.0f) < m_fSecondActionRate &&
        static_cast<float>(dwNow) > static_cast<float>(m_dwLastSecondAction) + m_fSecondActionInterval) {
        m_dwLastSecondAction = dwNow;
        const int a = PieChoose(m_mapSecondAction);
        if (a == 1) {
            const int s = PieChooseSkill(m_mapSecondSkill);
            if (s == -1) {
                ChangeToStandState();
                return;
            }
            // Read before EnemySkillStep, which may start another skill.
            const int nEnded = pSkill->GetSkillID();
            EnemySkillStep(this, pEnemy, s, false);
            // EnemySkillStep leaves state 3 here only if it used the new skill, and 4 if it began
            // walking. In the first case the ended skill is stamped again, so its recorded time is
            // its end rather than its start.
            if (m_dwAIState == 3) {
                RecordSkillUse(nEnded);
            }
            return;
        }
        const int m = PieChoose(m_mapSecondMove);
        // Move 0 stays put and leaves the state at 3, so the finished skill is looked at again on
        // the next update.
        if (m == 0) {
            return;
        }
        float x = 0.0f, y = 0.0f;
        AI_GetMoveToPostionWithType(m, x, y);
        AutoMoveTo(x, y);
        m_dwAIState = 5;
        return;
    }
    ChangeToStandState();
}

void CShape::FollowPlayerState()
{
    if (!DecidesHere(this)) {
        return;
    }
    // Checked before arrival, so losing the target ends the walk early.
    CShape* pTarget = IsInTauntState() ? GetFirstEnemy() : AI_GetLockedEnemy();
    if (!pTarget) {
        ChangeToStandState();
        return;
    }
    if (!IsArrive()) {
        return;
    }
    FaceTo(pTarget->GetPosX());
    // Reach is tested again because the target may have moved during the walk. If it fails, the
    // shape goes back to stand for a new draw instead of chasing on.
    if (CheckCanAttackEx(this, pTarget, static_cast<uint32_t>(m_nFollowSkill)) == 1) {
        FaceTo(pTarget->GetPosX());
        UseSkill(m_nFollowSkill, 0);
        RecordSkillUse(m_nFollowSkill);
        m_dwAIState = 3;
        SetIsArrive(true);
    } else {
        ChangeToStandState();
    }
}

void CShape::RunAwayState()
{
    if (DecidesHere(this) && IsArrive()) {
        ChangeToStandState();
    }
}

// ---- Script events ----

int CShape::ScriptStart()
{
    if (IsDefaultAI()) {
        SetVisible(false);
        EnableCanBeAttack(false);
        // State 0 makes the first default-AI ScriptUpdate run CheckBornState, which settles
        // visibility and whether the shape can be attacked.
        m_dwAIState = 0;
        return 1;
    }
    if (IsCommonAI() && GetType() == TYPE_MONSTER) {
        return CallCommonAI("Start");
    }
    return CGameObject::ScriptStart();
}

int CShape::ScriptUpdate()
{
    // Auto-fight comes before every other AI, so the state machine and the scripts do not run
    // while it is on.
    if (m_bAutoFight) {
        m_aai.Logic();
        m_aai.Attach();
        return 1;
    }
    if (IsDefaultAI()) {
        // States: 0 birth check, 1 staged birth, 2 stand, 3 skill, 4 follow, 5 run away. A fixed
        // shape in 4 or 5 is returned to stand.
        switch (m_dwAIState) {
        case 0: CheckBornState(); break;
        case 1: BornState(); break;
        case 2: StandState(); break;
        case 3:
            if (!IsVisible()) {
                SetVisible(true);
            }
            UseSkillState();
            break;
        case 4: IsFixPos() ? ChangeToStandState() : FollowPlayerState(); break;
        case 5: IsFixPos() ? ChangeToStandState() : RunAwayState(); break;
        default: break;
        }
        return 1;
    }
    if (IsCommonAI() && GetType() == TYPE_MONSTER) {
        return CallCommonAI("Update");
    }
    return CGameObject::ScriptUpdate();
}

int CShape::ScriptDeadEffect()
{
    CMonster* pMonster = MonsterOf(this);
    if (pMonster) {
        CGameObject::FreeMonsterBlock(this);
        pMonster->m_bBlockApplied = false;
    }
    if (!IsDefaultAI()) {
        if (IsCommonAI() && GetType() == TYPE_MONSTER) {
            CallCommonAI("DeadEffect");
        } else {
            CGameObject::ScriptDeadEffect();
        }
    }
    // Runs after the hook and whatever the AI kind, default AI included.
    if (pMonster && !m_strDeadLuaFunction.empty()) {
        CallGameScriptFunction(0, m_strDeadLuaFunction.c_str(), pMonster);
    }
    return 1;
}

int CShape::ScriptOnHurt()
{
    if (!IsDefaultAI()) {
        if (IsCommonAI() && GetType() == TYPE_MONSTER) {
            return CallCommonAI("OnHurt");
        }
        return CGameObject::ScriptOnHurt();
    }
    // No reaction while a skill is still running, in hard straight, afloat or at 0 HP; the current
    // state is left alone.
    if ((m_pCurSkill && !m_pCurSkill->IsFinish()) || IsInHardStraight() || IsFloating() || GetHP() == 0) {
        return 0;
    }
    if (vx::math::MathRandFloat(0.0f, 1.0f) < GetQteRate() && !IsQTEIsEnable()) {
        EnableQTESkill(GetType(), GetID());
    }
    const int a = PieChoose(m_mapHurtAction);
    // Action 0 moves away, 2 taunts, and anything else, -1 included, strikes back at the source of
    // the hurt, or stands if there is no source or no skill.
    if (a == 0) {
        float x = 0.0f, y = 0.0f;
        AI_GetMoveToPostionWithType(PieChoose(m_mapHurtMove), x, y);
        AutoMoveTo(x, y);
        m_dwAIState = 5;
    } else if (a == 2) {
        // The taunt table is never filled: read without inserting, length 0.
        const int k = PieChoose(m_mapTaunt);
        const auto it = m_mapTaunt.find(k);
        const uint32_t dwLen = it == m_mapTaunt.end() ? 0u : static_cast<uint32_t>(it->second);
        BeginTaunt(dwLen, m_nLastAttackerKind, m_dwLastAttackerID, false);
    } else {
        CShape* pSource = GetHurtSrcShape();
        const int s = PieChooseSkill(m_mapHurtSkill);
        if (pSource && s != -1) {
            EnemySkillStep(this, pSource, s, false);
        } else {
            ChangeToStandState();
        }
    }
    return 1;
}

int CShape::ScriptStandUp()
{
    if (GetType() == TYPE_PLAYER) {
        m_dwBlinkStart = vx::time::GetCurTime();
        BeginCannotHardStraight(800);
    }
    // States 0 and 1 are left out so that standing up cannot cut the birth short.
    if (IsDefaultAI() && m_dwAIState >= 2) {
        int s = GetStandUpSkillID();
        // Falls back to a random skill when no stand-up skill was chosen or the list is empty.
        if (s == -1 || m_vecStandUpSkill.empty()) {
            s = GetRandSkillID();
        }
        if (CShape* pEnemy = GetFirstEnemy()) {
            FaceTo(pEnemy->GetPosX());
        }
        SetVisible(true);
        m_dwAIState = 3;
        StopMove();
        UseSkill(s, 0);
        RecordSkillUse(s);
        return 1;
    }
    if (IsCommonAI() && GetType() == TYPE_MONSTER) {
        return CallCommonAI("StandUp");
    }
    if (!IsDefaultAI()) {
        return CGameObject::ScriptStandUp();
    }
    return 0;
}

// Returns 0 for a shape that is not a monster, and also when script 3 has no function of the built
// name.
int CShape::CallCommonAI(const char* pszHook)
{
    CMonster* pMonster = MonsterOf(this);
    if (!pMonster) {
        return 0;
    }
    char szName[64];
    CommonAIName(szName, pszHook, this);
    return CallGameScriptFunction(3, szName, pMonster);
}

// ---- Other operations ----

void CShape::MonitorHP()
{
    // Null for any shape but the main player, so the rest runs for that one alone.
    CPlayer* pPlayer = this == GetMainPlayer() ? dynamic_cast<CPlayer*>(this) : nullptr;
    if (GetType() != TYPE_PLAYER || !pPlayer) {
        return;
    }
    if (pPlayer->GetVarInt("COPYROMM_MONEY_RECOVER") != 0) {
        return;
    }
    const uint32_t dwFinal = GetFinalHP();
    // The zero test guards the division, and the casts keep the fraction: 499 of 1000 gives 0.499
    // and triggers, 500 does not.
    if (dwFinal > 0 && static_cast<float>(GetHP()) / static_cast<float>(dwFinal) < 0.5f) {
        CInterface* pPages = gm::GetInterface();
        if (CMainScenePage* pPage = pPages ? pPages->GetMainScenePage() : nullptr) {
            pPage->TouchAddHPBt();
        }
    }
}

void CShape::StartAAI(uint32_t dwAIID)
{
    // From the next ScriptUpdate on, m_aai drives the shape; it is given the shape and id before
    // being reset.
    m_bAutoFight = true;
    m_aai.AutoFighting(this, dwAIID);
    m_aai.Reset();
}

// ---- Script calls by name from data ----

int CallGameScriptFunction(int nScript, const char* pszName, CMonster* pMonster)
{
    CToLuaScript* pScript = gm::GetGlobalScript(nScript);
    // Hooks are optional: a name the script does not define returns 0 without a call.
    if (!IsGameScriptFunction(pScript, pszName)) {
        return 0;
    }
    return pScript->ExecuteGlobalFunction(pszName, pMonster);
}

// The QTE offer lives with the script functions (GameManagerStateFunctions.cpp).
