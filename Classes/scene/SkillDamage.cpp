// One hit of a running skill: block, dodge, pet skills, critical hits,
// shields, buffer modifiers, rebound and the special monsters; whether a hit
// staggers; and the syncs that tell the other players of the scene.

#include <algorithm>
#include <cstdio>

#include "data/PropertyRecords.h"
#include "data/SkillSet.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/EnemyBossNameBarPage.h"
#include "interface/hud/EnemyNameBarPage.h"
#include "interface/hud/MainScenePage.h"
#include "scene/Buffer.h"
#include "scene/CGeneral.h"
#include "scene/CombatCmd.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "scene/Spirit.h"
#include "vxConsole.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"

namespace {

// Resolves one hit of a running skill, from the attacking shape down to the HP its target loses,
// and sends the resulting stagger, buffer and movement messages to nearby players. LostHP drives
// it: it credits a summoned monster's hit to its summoner, ends early on a block, a dodge or a
// target it won't hurt, then builds the damage step by step, so the order of its steps changes the
// result. On the way it sets m_bSync, which the target syncs test later, so they follow the sync
// state of the last hit that got past the block check. CanBeHardStraight decides staggering
// separately, and pet skills use it too.
constexpr uint32_t kOpaqueRed = 0xFFFF0000u;
constexpr uint32_t kOpaqueBlue = 0xFF0000FFu;

// True while one of the two animations treated as lying down is playing. LostHP uses it to spare
// targets on the ground, so p must not be null.
bool IsLying(CShape* p)
{
    return p->IsCurAnim("c002") || p->IsCurAnim("c000");
}

// Checked downcast by type tag: null or another type gives null, so callers can test the result
// instead of the type.
CMonster* AsMonster(CShape* p)
{
    return p && p->GetType() == TYPE_MONSTER ? static_cast<CMonster*>(p) : nullptr;
}

CPlayer* AsPlayer(CShape* p)
{
    return p && p->GetType() == TYPE_PLAYER ? static_cast<CPlayer*>(p) : nullptr;
}

// A null scene counts as scene 0 and so gives false. These three scenes switch on the special
// damage rules near the end of LostHP.
bool IsWoodenManScene(CScene* pScene)
{
    const int n = pScene ? pScene->GetSceneID() : 0;
    return n == 973 || n == 974 || n == 975;
}

}  // namespace

// Follows the summon chain from a monster to whoever gets the credit, at most two steps up: a
// monster summoned by a monster summoned by a player resolves to the player. If a summoner can't
// be found, the last shape reached is returned; null stays null.
CShape* CSkill::ResolveAttacker(CShape* pAttacker) const
{
    CShape* p = pAttacker;
    for (int i = 0; i < 2 && p && p->GetType() == TYPE_MONSTER && p->GetSummonSrcShapeType() != TYPE_KNOWEN; ++i) {
        CShape* pSource = p->GetSummonSource();
        if (!pSource) {
            break;
        }
        p = pSource;
    }
    return p;
}

// Tells nearby players about a dodge (nBlood BLOOD_SHANBI, dwHP 0) or a rebound (dwHP is the
// amount lost). pLoser must not be null; a null pCause is sent as TYPE_KNOWEN with ID 0.
void CSkill::SendLostHP(CShape* pLoser, CShape* pCause, int nBlood, uint32_t dwHP, bool bDodged)
{
    if (!CombatSyncs()) {
        return;
    }
    // The first argument is the full message length and must match the last field: the byte at
    // offset 31 ends the message at 32. Fields start at offset 6, and receivers depend on these
    // exact positions.
    CombatCmd m(32, 53);
    m.I32(6, pLoser->GetType());
    m.U32(10, pLoser->GetID());
    m.I32(14, pCause ? pCause->GetType() : TYPE_KNOWEN);
    m.U32(18, pCause ? pCause->GetID() : 0);
    m.I32(22, nBlood);
    m.U32(26, dwHP);
    m.U8(30, bDodged ? 1 : 0);
    m.U8(31, 0);
    gm::sendMsgAround(m.cmd(), m.len());
}

// Rolls at most one pet skill. Equipped entries outside 2001 to 2007, or not studied, are passed
// over; the first usable one is rolled and ends the loop, whether it lands or not.
void CSkill::RollPetSkill(CPlayer* pPlayer, CShape* pTarget)
{
    CSpirit* pPet = pPlayer->GetSpirit();
    if (!pPet) {
        return;
    }
    // The mapped value is the skill ID; the key isn't used, but the container's order decides
    // which usable skill gets the roll.
    for (const auto& entry : pPet->GetSkillEquiped()) {
        const int nSkill = entry.second;
        const int nLevel = nSkill >= 2001 && nSkill <= 2007 ? pPet->GetSkillStudied(nSkill) : 0;
        if (nLevel <= 0) {
            continue;
        }
        const tagSpiritSkillInfo* p = GetSpiritSkillInfo(nLevel);
        const float S = pPlayer->GetNPSkillScale();
        struct Row {
            float rate;
            bool onTarget;
            int buffer;
            float scale;
            int last;
            int elapse;
            uint32_t value;
        };
        // Skills 2001 and 2002 put their buffer on the player, the others on the target. 2003 and
        // 2004 carry their strength in scale, the rest in value with scale 1. The default case can
        // only be 2007, because the level lookup above gives 0 for IDs outside the range.
        Row r{};
        switch (nSkill) {
        case 2001: r = {p->fMpAddRate, false, 91, 1.0f, 1000, 1000, static_cast<uint32_t>(S * p->fMpAddScale)}; break;
        case 2002: r = {p->fHpAddRate, false, 90, 1.0f, 1000, 1000, static_cast<uint32_t>(S * p->fHpAddScale)}; break;
        case 2003: r = {p->fPfSubRate, true, 94, S * p->fPfSubScale, static_cast<int>(p->fPfSubTime), 0, 0}; break;
        case 2004: r = {p->fPgSubRate, true, 95, S * p->fPgSubScale, static_cast<int>(p->fPgSubTime), 0, 0}; break;
        case 2005: r = {p->fJtRate, true, 96, 1.0f, 1600, 0, static_cast<uint32_t>(p->fJtDistance)}; break;
        case 2006:
            r = {p->fHpSubRate, true, 92, 1.0f, static_cast<int>(p->fHpSubTime), 1000,
                 static_cast<uint32_t>(S * p->fHpSubScale)};
            break;
        default:
            r = {p->fMpSubRate, true, 93, 1.0f, static_cast<int>(p->fMpSubTime), 1000,
                 static_cast<uint32_t>(S * p->fMpSubScale)};
            break;
        }
        const bool bLands = vx::math::MathRandFloat(0.0f, 1.0f) <= r.rate;
        // Skills from 2003 on act on the target and must also pass the stagger test, which makes a
        // random roll of its own. With a rate of 0.5 and a stagger chance of 0.4, such a skill
        // lands about 0.2 of the time. The test runs only after the rate roll succeeds.
        const bool bStaggerRow = nSkill >= 2003;
        if (bLands && (!bStaggerRow || (CanBeHardStraight(pTarget, 0) && !pTarget->IsInCannotHardStraight()))) {
            CShape* pHolder = r.onTarget ? pTarget : pPlayer;
            pHolder->AddBufferEx(r.buffer, r.scale, r.last, TYPE_PLAYER, pPlayer->GetID(),
                                 static_cast<uint32_t>(r.elapse), r.value, 0);
            SendAddBufferArround(pHolder, r.buffer, 1, r.scale, r.last, TYPE_PLAYER, pPlayer->GetID(), r.elapse,
                                 r.value);
        }
        break;
    }
    // Set even when nothing landed or no usable skill was equipped, so later hits skip the roll. A
    // player without a pet returns earlier and leaves it unset, so the next hit looks again.
    m_bSpiritSkillDone = true;
}

// Turns base damage into skill damage. pDirect is the shape that struck, pAttacker the one
// credited with the hit; they differ for summons.
float CSkill::SkillDamage(CShape* pDirect, CShape* pAttacker, float fBase, float fScale)
{
    if (CPlayer* pPlayer = AsPlayer(pAttacker)) {
        int nSkill = m_info.nID;
        // A summon's hit is scaled by the skill that summoned it, at the summoning player's level,
        // not by the skill the summon is using.
        if (pDirect->GetType() == TYPE_MONSTER && pDirect->GetSummonSrcSkillID() != 0) {
            nSkill = static_cast<int>(pDirect->GetSummonSrcSkillID());
        }
        const int nLevel = std::max(1, pPlayer->GetSkillLevel(nSkill));
        if (const tagSkillUpgrageProperty* p = GetSkillUpgrageProperty(nSkill, nLevel)) {
            // The row's power is flat and powervalue multiplies the base; a powervalue of
            // practically 0 counts as 1. With base 200, power 120 and powervalue 1.2 the result is
            // 120 + 240 = 360. fScale is used only when there is no upgrade row.
            const float fPower = p->powervalue > 0.001f ? p->powervalue : 1.0f;
            return static_cast<float>(p->power) + fBase * fPower;
        }
        return fBase * fScale;
    }
    CMonster* pMonster = AsMonster(pAttacker);
    const tagSkillStagesInfo* pStages = CSkillSet::GetInstance()->GetSkillStagesInfo(m_info.nID);
    zConfigTable* pTable = GetMonsterTable();
    // No hurt stages would divide by zero: such a skill deals base x scale.
    if (pStages && pMonster && pMonster->GetMonsterID() >= 1 && !pStages->hurtstages.empty() && pTable) {
        char szRow[16];
        snprintf(szRow, sizeof(szRow), "%d", pMonster->GetMonsterID());
        const float fNum = pTable->cellToFloat(szRow, "MONSTER_SKILL_NUM");
        // Spreads the damage of the whole skill over its hurt stages, so longer skills hit harder
        // and more stages mean weaker hits. Base 100, a skilltime of 2000, 4 stages and a table
        // factor of 1 give 100 * 2 / 4 * 1 = 50 per hit.
        return fBase * (static_cast<float>(pStages->skilltime) / 1000.0f) /
               static_cast<float>(pStages->hurtstages.size()) * fNum;
    }
    return fBase * fScale;
}

// Returns true only when the full damage path has run. Blocks, dodges, spared targets and the
// fixed 1-point loss of touch monsters return false, so false doesn't always mean that nothing
// happened.
bool CSkill::LostHP(CShape* pAttacker, CShape* pTarget, float fScale, bool)
{
    // Done before any early return, so a blocked or missed hit still counts and moves the next
    // hurt time on. At 600 elapsed with an interval of 200, the offset becomes 800.
    if (m_stages.isDynamicHurtStage == 1) {
        ++m_nHurtCount;
        m_dwHurtOffset = GetSkillTimeElapse() + static_cast<uint32_t>(m_stages.intervalTime);
    }
    if (!pAttacker || !pTarget) {
        return false;
    }
    // Normal attacks and hits struck directly by a monster, summons included, can't touch a lying
    // target. Other skills can, unless the target is also dead and not floating, which is checked
    // further down.
    if ((m_bNormalAttack || pAttacker->GetType() == TYPE_MONSTER) && IsLying(pTarget)) {
        return false;
    }
    CShape* pSrc = ResolveAttacker(pAttacker);
    GameManager* gm = GameManager::GetInstance();
    CScene* pScene = gm->GetCurrentScene();
    CPlayer* pMain = gm->GetMainPlayer();
    const int nType = pScene ? pScene->GetSceneType() : 0;
    // The fight is shared only in these scene types and only when the main player, or a summon
    // credited to them, deals the hit. The scene is told on each hit, so the flag also goes back
    // to false.
    const bool bShared = (nType == 4 || nType == 5 || nType == 8 || nType == 9) && pSrc == pMain;
    if (pScene) {
        pScene->SetSharedFight(bShared);
    }
    CMonster* pTargetMonster = AsMonster(pTarget);
    const bool bSync = bShared || (pTargetMonster && pTargetMonster->IsServerMonster());
    // A block costs no HP, but it ends the skill the target is running and then tells that skill
    // about the block. Returning here leaves m_bSync as the previous hit set it.
    if (pTarget->IsInGeDang()) {
        if (CSkill* pCur = pTarget->GetCurSkill()) {
            pCur->EnableFinish(true);
            pCur->OnGeDang();
        }
        return false;
    }
    // Must be set before the dodge, pet skill and rebound steps below, since their messages depend
    // on it.
    m_bSync = bSync;

    if (pSrc == pMain && gm->GetInterface()) {
        CInterface* pUI = gm->GetInterface();
        if (pTargetMonster && pTargetMonster->GetMonsterKind() == 2) {
            if (CEnemyBossNameBarPage* pBar = pUI->GetEnemyBossNameBarPage()) {
                pBar->Rest();
                pBar->SetEnemyBossInfo(pTarget->GetID(), pTarget->GetType());
                pBar->ShowWindow(true);
            }
        } else if (pTarget->GetType() == TYPE_PLAYER && pScene) {
            CExerciseBrowsePage* pBrowse = pUI->GetExercisBrowsePage();
            CEnemyNameBarPage* pBar = pUI->GetEnemyNameBarPage();
            if (pBrowse && pBar && pBrowse->IsMeInActivityScene(2, pScene->GetSceneID()) == 1) {
                pBar->Rest();
                pBar->SetEnemyInfo(pTarget->GetID(), pTarget->GetType());
                pBar->ShowWindow(true);
            }
        }
    }
    // Such a monster loses exactly 1 HP per hit, with no dodge roll, critical or damage formula,
    // and no source is passed on.
    if (pTargetMonster && pTargetMonster->m_nTouchFlag != 0) {
        pTargetMonster->LostHP(1, false, kOpaqueRed, nullptr, BLOOD_BEATTACK);
        return false;
    }
    if (pTarget->GetHP() == 0 && !pTarget->IsFloating() && IsLying(pTarget)) {
        return false;
    }

    // Hit or dodge; both 0 always dodge.
    CMonster* pSrcMonster = AsMonster(pSrc);
    CPlayer* pSrcPlayer = AsPlayer(pSrc);
    CPlayer* pTargetPlayer = AsPlayer(pTarget);
    const float fHit = static_cast<float>(pSrcPlayer ? pSrcPlayer->GetHit() : pSrcMonster ? pSrcMonster->GetFinalHit() : 0u);
    const float fDodge = static_cast<float>(pTargetPlayer ? pTargetPlayer->GetShanbi()
                                            : pTargetMonster ? pTargetMonster->GetFinalShanBi() : 0u);
    // Hit chance is (hit + dodge) / (hit + dodge * m / f). Equal values of 100 give 200 / 222.2 =
    // 0.9, while hit 50 against dodge 100 gives 150 / 216.7, about 0.69. The factor changes where
    // hit reaches dodge, so the chance jumps there from about 0.75 to 0.9. With dodge 0 and some
    // hit it is 1.
    const float m = fHit >= fDodge ? 11.0f : 5.0f;
    const float f = fHit >= fDodge ? 9.0f : 3.0f;
    const float fRoll = vx::math::MathRandFloat(0.0f, 1.0f);
    const bool bBothZero = fHit == 0.0f && fDodge == 0.0f;
    const float fChance = bBothZero ? 0.0f : (fHit + fDodge) / (fHit + fDodge * m / f);
    if (bBothZero || !(fRoll < fChance)) {
        if (m_bSync) {
            SendLostHP(pTarget, pSrc, BLOOD_SHANBI, 0, true);
        }
        pTarget->AddBloodText(0, BLOOD_SHANBI);
        return false;
    }

    if (const char* pszSound = pTarget->GetBeAttackSound(); pszSound && *pszSound) {
        PlaySoundEffect(pszSound);
    }
    if (pSrc) {
        pSrc->IncreaseBatterNumber();
    }
    // The critical roll, drawn here but compared only after the base damage is known.
    const float r = vx::math::MathRandFloat(0.0f, 1.0f);
    if (!m_bSpiritSkillDone && pSrcPlayer) {
        RollPetSkill(pSrcPlayer, pTarget);
    }

    // Critical chance.
    const float c = pSrcPlayer ? static_cast<float>(pSrcPlayer->GetBaoji()) + pSrcPlayer->GetBufferBaojiAdd()
                    : pSrcMonster ? static_cast<float>(pSrcMonster->GetFinalBaoJi()) + pSrcMonster->GetBufferBaojiAdd()
                                  : 0.0f;
    const float a = static_cast<float>(pTargetPlayer ? pTargetPlayer->GetKangBaoJi()
                                       : pTargetMonster ? pTargetMonster->GetFinalKangBaoJi() : 0u);
    float fCritChance = 0.1f;
    // Avoids dividing by zero when both values are 0, leaving the chance at 0.1. Otherwise equal
    // values give 2 / 8 * 1.773 - 0.153, about 0.29; critical 0 against some resistance gives
    // about 0.1; and some critical against resistance 0 gives 1.62, a certain critical.
    if ((c + 7.0f * a) * 1.773f != 0.0f) {
        fCritChance = static_cast<float>(static_cast<double>(c + a) / static_cast<double>(c + 7.0f * a) * 1.773 - 0.153);
    }

    // Base damage.
    const uint32_t dwAttack = pSrcPlayer ? pSrcPlayer->GetAttack() : pSrcMonster ? pSrcMonster->GetFinalAttack() : 0u;
    const uint32_t dwDefense = pTargetPlayer ? pTargetPlayer->GetBaseDefense()
                               : pTargetMonster ? pTargetMonster->GetFinalDefense() : 0u;
    // The unsigned difference is cast to signed so that a defense above the attack turns negative
    // and loses to the floor of a quarter of the attack. Attack 100 against defense 150 gives
    // max(-50, 25) = 25.
    const float fBase = std::max(static_cast<float>(static_cast<int32_t>(dwAttack - dwDefense)),
                                 static_cast<float>(dwAttack) * 0.25f);
    float fDamage = SkillDamage(pAttacker, pSrc, fBase, fScale);
    const bool bCritical = r <= fCritChance;
    if (bCritical) {
        const float fHurt = static_cast<float>(pSrcPlayer ? pSrcPlayer->GetBaoJiAdd() : 0u);
        const float fDef = static_cast<float>(pTargetPlayer ? pTargetPlayer->GetBaoJiDef()
                                              : pTargetMonster ? pTargetMonster->GetFinalBaoJiDef() : 0u);
        // A critical starts at 1.5 times, shifted by thousandths: 200 extra against 100 defense
        // gives 1.6 times. Monsters get no extra as attackers.
        fDamage *= fHurt / 1000.0f + 1.5f - fDef / 1000.0f;
    }
    fDamage *= vx::math::MathRandFloat(0.95f, 1.05f);

    // The shield is worn down by the skill's SHIELD_REDUCE share of the damage before buffer
    // modifiers, and stops at 0. fDamage itself is not lowered here. While any shield is left,
    // CanBeHardStraight refuses to stagger the monster.
    if (pTargetMonster && pTargetMonster->m_dwShield > 0) {
        char szRow[16];
        snprintf(szRow, sizeof(szRow), "%d", m_info.nID);
        zConfigTable* pTable = GetSkillTable();
        const float fReduce = pTable ? pTable->cellToFloat(szRow, "SHIELD_REDUCE") : 0.0f;
        const float fLeft = static_cast<float>(pTargetMonster->m_dwShield) - fDamage * fReduce;
        pTargetMonster->m_dwShield = fLeft > 0.0f ? static_cast<uint32_t>(fLeft) : 0u;
    }
    if (pSrc) {
        // The modifiers are summed before being applied, not multiplied together: +0.2 attack,
        // +0.1 from lowered defense and -0.05 give 1.25 times. Large reductions can push the
        // result below 0, hence the clamp that follows.
        fDamage = fDamage + fDamage * (pSrc->GetBufferAttackAdd() + pTarget->GetBufferDefenseSub()) -
                  fDamage * (pSrc->GetBufferAttackSub() + pTarget->GetBufferDefenseAdd());
    }
    fDamage = std::max(0.0f, fDamage);
    // Overrides everything computed so far. Only the special rules and the buffer 73 bonus below
    // can still change the value.
    if (pTarget->FindBuffer(83)) {
        fDamage = 1.0f;
    }

    // Rebound.
    if (pTarget->FindBuffer(58) || pTarget->FindBuffer(101)) {
        // Thirty percent, rounded down, goes back to the shape that struck, which may be a summon
        // rather than its summoner. Damage 3 gives 0.9, so nothing rebounds; damage 10 gives 3.
        // The target still takes its own damage.
        const uint32_t dwRebound = static_cast<uint32_t>(fDamage * 0.3f);
        if (dwRebound >= 1) {
            pAttacker->LostHP(dwRebound, false, kOpaqueBlue, pTarget, BLOOD_FANTAN);
            if (pAttacker->GetType() == TYPE_MONSTER && pScene) {
                pScene->ExcuteScriptFunction("OnMonserLostHP", static_cast<int>(pAttacker->GetID()),
                                             static_cast<int>(fDamage), 0);
            }
            if (m_bSync) {
                SendLostHP(pAttacker, pTarget, BLOOD_FANTAN, dwRebound, false);
            }
        }
    }

    // Special monsters and buffer 73.
    if (pSrcPlayer && pTargetMonster && pTargetMonster->GetMonsterID() == 631 && IsWoodenManScene(pScene) &&
        g_bDrillGround) {
        // Halves the hit and caps it at the HP left, so a hit of 300 on a monster with 100 HP
        // counts as 100.
        fDamage = std::min(fDamage * 0.5f, static_cast<float>(pTargetMonster->GetHP()));
    }
    // For these monsters the computed damage is replaced by a share of the target's maximum HP,
    // capped at the main player's maximum. At 5000 maximum HP, 726 deals 1000 and 727 deals 500 in
    // the wooden man scenes; elsewhere 723 to 728 deal 500.
    if (pSrcMonster && pTargetPlayer && pMain) {
        const int nID = pSrcMonster->GetMonsterID();
        const float fMax = static_cast<float>(pTargetPlayer->GetMaxHP());
        const float fMainMax = static_cast<float>(pMain->GetMaxHP());
        if (IsWoodenManScene(pScene)) {
            if (nID == 726 || nID == 727) {
                const float k = nID == 726 ? 0.2f : 0.1f;
                fDamage = std::min(static_cast<float>(static_cast<uint32_t>(k * fMax)), fMainMax);
            }
        } else if (nID >= 723 && nID <= 728) {
            fDamage = std::min(static_cast<float>(static_cast<uint32_t>(0.1f * fMax)), fMainMax);
        }
    }
    // Added after the rebound, caps and overrides, so this flat bonus is neither scaled nor
    // reflected. The level counts as at least 1 even if the player hasn't learned skill 12.
    if (pSrcPlayer && pSrcPlayer->FindBuffer(73)) {
        const int nLevel = std::max(1, pSrcPlayer->GetSkillLevel(12));
        if (const tagSkillUpgrageProperty* p = GetSkillUpgrageProperty(12, nLevel)) {
            fDamage += static_cast<float>(p->power);
        }
    }

    // The fraction is dropped, so 12.9 becomes 12. The earlier clamp to 0 matters here, because
    // converting a negative float to unsigned is undefined.
    const uint32_t dwDamage = static_cast<uint32_t>(fDamage);
    pTarget->BeginTaunt(0, 0, 0, true);
    if (pSrc) {
        pTarget->SetHurtSrcShape(pSrc->GetType(), pSrc->GetID());
    }
    pTarget->LostHP(dwDamage, bCritical, kOpaqueRed, pSrc, BLOOD_OTHER);
    // Objectives that count the hits a player takes from listed monsters.
    if (pTargetPlayer && !pTargetPlayer->IsGeneralBody() && pSrcMonster && pScene) {
        // Both objective slots are checked, as either or both may be of type 6. The credited
        // monster's ID is passed, not that of its summon.
        for (int n = 1; n <= 2; ++n) {
            if (pScene->SceneSecondGetType(n) == 6) {
                pScene->SceneSecondCheck(6, n, pSrcMonster->GetMonsterID());
            }
        }
    }
    if (pTargetPlayer && pSrcMonster && pTarget == pMain) {
        CInterface* pUI = gm->GetInterface();
        CMainScenePage* pHud = pUI ? pUI->GetMainScenePage() : nullptr;
        if (pHud && pHud->m_bAutoFight) {
            // With auto fight on, the player's script is handed the monster that hit them; for a
            // summon's hit this is the summoner.
            pMain->ExcuteScriptFunction("SetAttackMonster", static_cast<int>(pSrcMonster->GetID()));
        }
    }
    // The scripts run after the HP loss and receive the computed damage, which can be more than
    // the HP the target had left.
    pTarget->ExcuteScriptFunction("OnLostHP", static_cast<int>(dwDamage));
    if (pTargetMonster && pScene) {
        pScene->ExcuteScriptFunction("OnMonserLostHP", static_cast<int>(pTarget->GetID()), static_cast<int>(dwDamage),
                                     0);
    }
    return true;
}

// Rolls whether a hit staggers the target. Fixed refusals come first, then a chance made of the
// skill's base value and a script's comparison of the two sides' power. The result is random, so
// call it once per decision and keep the answer.
bool CSkill::CanBeHardStraight(CShape* pTarget, int)
{
    if (!pTarget || pTarget->IsInKnockDown()) {
        return false;
    }
    CShape* pCaster = GetSrcShape();
    // Goes only one step up the summon chain, so a summon staggers with its summoner's power.
    // Without a summoner the caster itself counts.
    CShape* pSource = pCaster ? pCaster->GetSummonSource() : nullptr;
    if (!pSource) {
        pSource = pCaster;
    }
    if (!pSource) {
        return false;
    }
    // A target in the middle of a skill whose BATISTATE isn't 0 can't be staggered until that
    // skill finishes.
    if (CSkill* pCur = pTarget->GetCurSkill(); pCur && !pCur->IsFinish()) {
        zConfigTable* pTable = GetSkillTable();
        char szRow[16];
        snprintf(szRow, sizeof(szRow), "%d", pCur->GetSkillID());
        if (pTable && pTable->cellToInt32(szRow, "BATISTATE") != 0) {
            return false;
        }
    }
    CMonster* pTargetMonster = AsMonster(pTarget);
    if (!pTarget->GetCanBeHard() || (pTargetMonster && pTargetMonster->m_dwShield > 0)) {
        return false;
    }
    float fChance = m_info.fBaseNum;
    if (m_info.nDrift == 1) {
        const int q = m_info.nMaxLevel > 0 ? m_nSkillLevel / m_info.nMaxLevel : 0;
        fChance += m_info.fDriftNum * static_cast<float>(q * q);
    }
    CPlayer* pMain = GetMainPlayer();
    // A general's body fights with the power of the main player's fighting general.
    auto power = [pMain](CShape* p, bool bSource) {
        if (CPlayer* pPlayer = AsPlayer(p)) {
            if (g_renderForPage) {
                return 999999.0f;
            }
            if (bSource && pPlayer->IsGeneralBody()) {
                CGeneral* pGeneral = pMain ? pMain->GetCurrentFightGeneral() : nullptr;
                return pGeneral ? static_cast<float>(pGeneral->GetPower()) : 1.0f;
            }
            return static_cast<float>(pPlayer->GetFightPowerValue());
        }
        if (CMonster* pMonster = AsMonster(p)) {
            return pMonster->m_fPower;
        }
        return 1.0f;
    };
    const float fSrc = power(pSource, true);
    const float fDst = power(pTarget, false);
    float fAdjust = 1.0f;
    // Two powers of 0 skip the script and keep the adjustment at 1. Without a main player to run
    // the script the adjustment is 0, leaving the skill's own chance.
    if (fSrc + fDst > 0.0f) {
        fAdjust = pMain ? pMain->ExecuteFunc("CanBeHardStraightLua", static_cast<int>(fSrc), static_cast<int>(fDst))
                        : 0.0f;
    }
    // The limits leave room for certain results: a skill chance of 0 or more plus 1.1 always
    // staggers, and one of 0.3 or less plus -0.3 never does. A chance of 0.2 with an adjustment of
    // 0.5 gives 0.7.
    fChance += vx::math::MathClampf(fAdjust, -0.3f, 1.1f);
    return vx::math::MathRandFloat(0.0f, 1.0f) < fChance;
}

// ---- Syncs ----

namespace {
// Limits the target syncs to skills cast by the main player on this client, so that other clients
// showing the same cast don't repeat them. The caster isn't resolved to its summoner, so a
// summon's own skill sends nothing through them.
bool SendsFor(CSkill* pSkill, CShape* pTarget)
{
    return pSkill->GetSyncToPeers() && pTarget && pSkill->GetSrcShape() &&
           pSkill->GetSrcShape() == gm::GetMainPlayer();
}
}  // namespace

// Repeats for nearby players a buffer change already made here; it doesn't touch the target
// itself. RollPetSkill passes the same values it gave to AddBufferEx.
void CSkill::SendAddBufferArround(CShape* pTarget, int nBufferID, unsigned char byAdd, float fHurtScale,
                                  int nLastTime, uint32_t dwCasterKind, uint32_t dwCasterID, int nElapse,
                                  uint32_t dwValue)
{
    if (!SendsFor(this, pTarget)) {
        return;
    }
    vx::console::OutputEx(14, "MSG_CG_SYNADDBUFFER[%d,%d]\n", pTarget->GetType(), pTarget->GetID());
    if (!CombatSyncs()) {
        return;
    }
    CombatCmd m(43, 226);
    m.I32(6, pTarget->GetType());
    m.U32(10, pTarget->GetID());
    m.U8(14, byAdd);
    // The single byte before this field puts the rest at odd offsets. The last value at 39 ends at
    // 43, the message length.
    m.I32(15, nBufferID);
    m.F32(19, fHurtScale);
    m.I32(23, nLastTime);
    m.U32(27, dwCasterKind);
    m.U32(31, dwCasterID);
    m.I32(35, nElapse);
    m.U32(39, dwValue);
    gm::sendMsgAround(m.cmd(), m.len());
}

void CSkill::SendBeginHardStraightMsgArround(CShape* pTarget, int nLength)
{
    if (!SendsFor(this, pTarget)) {
        return;
    }
    vx::console::OutputEx(14, "SendBeginHardStraightMsgArround[%d,%d,%d]\n", pTarget->GetType(), pTarget->GetID(),
                          nLength);
    if (!CombatSyncs()) {
        return;
    }
    CombatCmd m(26, 224);
    m.I32(6, pTarget->GetType());
    m.U32(10, pTarget->GetID());
    m.I32(14, nLength);
    // The position goes along with the stagger, so receivers know where the target stood when it
    // began.
    m.F32(18, pTarget->GetPosX());
    m.F32(22, pTarget->GetPosY());
    gm::sendMsgAround(m.cmd(), m.len());
}

// The four motion values and the limit come first, then the target's position at the time of
// sending, from which receivers can start the same movement.
void CSkill::SendMoveOffsetMsgArround(CShape* pTarget, float vx, float ax, float vy, float ay, float fLimit)
{
    if (!SendsFor(this, pTarget)) {
        return;
    }
    vx::console::OutputEx(14, "MSG_CG_SYNMOVEOFFSET[%d,%d]\n", pTarget->GetType(), pTarget->GetID());
    if (!CombatSyncs()) {
        return;
    }
    CombatCmd m(42, 225);
    m.I32(6, pTarget->GetType());
    m.U32(10, pTarget->GetID());
    m.F32(14, vx);
    m.F32(18, ax);
    m.F32(22, vy);
    m.F32(26, ay);
    m.F32(30, fLimit);
    m.F32(34, pTarget->GetPosX());
    m.F32(38, pTarget->GetPosY());
    gm::sendMsgAround(m.cmd(), m.len());
}

// Unlike the other syncs it checks neither m_bSync nor the caster, so the caller must decide
// whether this client should send it. The caster goes out by kind and ID and needn't be found in
// the scene.
void CSkill::SendJumpToFangMsgArround()
{
    vx::console::OutputEx(14, "SendJumpToFangMsgArround\n");
    if (!CombatSyncs()) {
        return;
    }
    CombatCmd m(18, 222);
    m.U32(6, m_dwSrcKind);
    m.U32(10, m_dwSrcID);
    m.I32(14, m_info.nID);
    gm::sendMsgAround(m.cmd(), m.len());
}
