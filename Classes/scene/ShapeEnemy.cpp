// Enemy choice of the actor AI and the actor's list of summoned monsters.

#include <vector>

#include "data/dataread.h"
#include "game/GameServices.h"
#include "km/km.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Shape.h"

namespace {

// Guards the casts to CShape: a scene's children can be of other types, and those must not be cast
// and used as actors.
bool IsFighter(const CGameObject* p)
{
    return p->GetType() == TYPE_PLAYER || p->GetType() == TYPE_MONSTER;
}

}  // namespace

CShape* CShape::AI_GetEnemy()
{
    // While taunted the weighted choice is skipped and the stored enemy is used.
    if (IsInTauntState()) {
        return GetFirstEnemy();
    }
    CScene* pScene = GetCurrentScene();
    if (!pScene) {
        return nullptr;
    }
    const int t = PieChoose(m_mapEnemyChoose);
    const auto itParam = m_mapEnemyChooseParam.find(t);
    // The meaning of p depends on the rule t: a percentage of HP for rule 0, a monster's original
    // id for rule 2. A rule without a parameter gets 0.
    const int p = itParam == m_mapEnemyChooseParam.end() ? 0 : itParam->second;
    const auto& children = pScene->GetChildMap();
    auto hurtable = [&](CGameObject* o) { return IsFighter(o) && IsCanHurt(this, static_cast<CShape*>(o)) == 1; };
    if (t == 0) {
        for (const auto& entry : children) {
            CShape* s = static_cast<CShape*>(entry.second);
            // hurtable comes first, so HP is read from fighters only. The limit is strict: with p
            // = 30 a target at 30 of 100 HP does not match, one at 29 does. The first match in
            // child order wins, not the weakest.
            if (hurtable(s) && static_cast<float>(s->GetHP()) / static_cast<float>(s->GetMaxHP()) * 100.0f <
                                   static_cast<float>(p)) {
                return s;
            }
        }
    }
    // Rule 0 also ends up here when nobody is below its HP limit, and then takes the nearest
    // target like rule 1.
    if (t == 0 || t == 1) {
        CShape* pBest = nullptr;
        float fBest = 0.0f;
        for (const auto& entry : children) {
            if (!hurtable(entry.second)) continue;
            CShape* s = static_cast<CShape*>(entry.second);
            const float d = Distance(s);
            if (!pBest || d < fBest || fBest == 0.0f) {
                pBest = s;
                fBest = d;
            }
        }
        return pBest;
    }
    if (t == 2) {
        for (const auto& entry : children) {
            // The type test must precede the cast to CMonster, as hurtable lets players through
            // too.
            if (entry.second->GetType() == TYPE_MONSTER && hurtable(entry.second) &&
                static_cast<int>(static_cast<CMonster*>(entry.second)->GetOrigID()) == p) {
                return static_cast<CShape*>(entry.second);
            }
        }
        return nullptr;
    }
    if (t == 3 || t == 4) {
        std::vector<CShape*> vec;
        CPlayer* pMain = GetMainPlayer();
        for (const auto& entry : children) {
            if (!hurtable(entry.second)) continue;
            // Rule 4 narrows the list to players other than the main one; rule 3 keeps every
            // fighter that can be hurt.
            if (t == 4 && (entry.second->GetType() != TYPE_PLAYER || entry.second == pMain)) continue;
            vec.push_back(static_cast<CShape*>(entry.second));
        }
        if (vec.empty()) {
            return nullptr;
        }
        // The list cannot be empty here; with no entries the upper bound would be -1.
        return vec[static_cast<size_t>(vx::math::MathRandNumber(0, static_cast<int>(vec.size()) - 1))];
    }
    return nullptr;
}

CShape* CShape::GetFirstEnemy()
{
    CScene* pScene = GetCurrentScene();
    // Kind and id both 0 mean that no enemy is stored, and the first child that can be hurt is
    // returned. A stored enemy is looked up in the parent scene, not the current one.
    if (m_nFirstEnemyKind != 0 || m_dwFirstEnemyID != 0) {
        CScene* pParent = GetParentScene();
        if (!pParent) {
            return nullptr;
        }
        CGameObject* p = pParent->FindChildObject(m_nFirstEnemyKind, m_dwFirstEnemyID);
        if (p && !IsFighter(p)) {
            return nullptr;
        }
        if (p && static_cast<CShape*>(p)->GetHP() != 0) {
            return static_cast<CShape*>(p);
        }
        // Reached when the stored enemy is gone or has 0 HP. The replacement may be stored by
        // GetRandEnemy, so a later call can return the same one.
        return GetRandEnemy();
    }
    if (!pScene) {
        return nullptr;
    }
    for (const auto& entry : pScene->GetChildMap()) {
        if (IsFighter(entry.second) && IsCanHurt(this, static_cast<CShape*>(entry.second)) == 1) {
            return static_cast<CShape*>(entry.second);
        }
    }
    return nullptr;
}

CShape* CShape::GetRandEnemy()
{
    CScene* pScene = GetCurrentScene();
    if (!pScene || pScene->GetChildMap().empty()) {
        return nullptr;
    }
    // Based on all children, not just on possible targets. With four children each candidate has a
    // 25% chance in turn, and the last candidate is taken if none was drawn, so the pick is not
    // even.
    const float fChance = 1.0f / static_cast<float>(pScene->GetChildMap().size());
    CShape* pLast = nullptr;
    for (const auto& entry : pScene->GetChildMap()) {
        if (!IsFighter(entry.second) || IsCanHurt(this, static_cast<CShape*>(entry.second)) != 1) continue;
        pLast = static_cast<CShape*>(entry.second);
        // In the taunt state nothing is drawn or stored, which protects the taunting enemy's
        // entry; the loop then ends with the last candidate.
        if (!IsInTauntState() && vx::math::MathRandFloat(0.0f, 1.0f) < fChance) {
            SetFirstEnemy(pLast->GetType(), pLast->GetID());
            return pLast;
        }
    }
    return pLast;
}

namespace {

// The children the actor may hurt and the skill reaches, of the kinds, in child order.
template <typename Visit>
void ForEachReachable(CShape* pSelf, uint32_t dwSkillID, bool bPlayers, bool bMonsters, Visit visit)
{
    CScene* pScene = GetCurrentScene();
    if (!pScene) {
        return;
    }
    for (const auto& entry : pScene->GetChildMap()) {
        CGameObject* p = entry.second;
        const int nType = p->GetType();
        if (p == pSelf || !((bPlayers && nType == TYPE_PLAYER) || (bMonsters && nType == TYPE_MONSTER))) {
            continue;
        }
        CShape* pShape = static_cast<CShape*>(p);
        // visit runs last, for children that passed both checks, and returns false to end the
        // walk.
        if (IsCanHurt(pSelf, pShape) == 1 && CheckCanAttackEx(pSelf, pShape, dwSkillID) == 1 && !visit(pShape)) {
            return;
        }
    }
}

CShape* FirstReachable(CShape* pSelf, uint32_t dwSkillID, bool bPlayers)
{
    CShape* pFound = nullptr;
    // Returning false stops at the first hit. Monsters are included in either case; bPlayers
    // merely adds players.
    ForEachReachable(pSelf, dwSkillID, bPlayers, true, [&](CShape* p) {
        pFound = p;
        return false;
    });
    return pFound;
}

int FillReachable(CShape* pSelf, uint32_t dwSkillID, bool bPlayers, std::vector<CShape*>& vecOut)
{
    vecOut.clear();
    // Here the flag chooses one kind: players when set, otherwise monsters, never both.
    ForEachReachable(pSelf, dwSkillID, bPlayers, !bPlayers, [&](CShape* p) {
        vecOut.push_back(p);
        return true;
    });
    return static_cast<int>(vecOut.size());
}

// An entry of a search list, only while it is still a live child of the
// current scene (the list may hold actors deleted since the search).
CShape* EntryAt(const std::vector<CShape*>& vec, int nIndex)
{
    // Tested before the cast to size_t, where a negative index would turn into a huge one.
    if (nIndex < 0 || nIndex >= static_cast<int>(vec.size())) {
        return nullptr;
    }
    CScene* pScene = GetCurrentScene();
    return pScene ? static_cast<CShape*>(pScene->FindLiveChild(vec[static_cast<size_t>(nIndex)])) : nullptr;
}

}  // namespace

CShape* CShape::GetCanAttackEnemy(uint32_t dwSkillID)
{
    return FirstReachable(this, dwSkillID, false);
}

CShape* CShape::GetCanAttackEnemyAndPlayer(uint32_t dwSkillID)
{
    return FirstReachable(this, dwSkillID, true);
}

int CShape::GetAllAttackEnemy(uint32_t dwSkillID)
{
    // Replaces the list of the previous search. The count returned is the range for
    // GetAttackEnemyByID, which may still give null for an actor that has since left the scene.
    return FillReachable(this, dwSkillID, false, m_vecAttackMonster);
}

CShape* CShape::GetAttackEnemyByID(int nIndex)
{
    return EntryAt(m_vecAttackMonster, nIndex);
}

int CShape::GetCanAttackPlayerOnly(uint32_t dwSkillID)
{
    // Uses a list of its own, so a search for players leaves the monster indices of
    // GetAllAttackEnemy valid.
    return FillReachable(this, dwSkillID, true, m_vecAttackPlayer);
}

CShape* CShape::CanAttackEnemyOnlyShape(int nIndex)
{
    return EntryAt(m_vecAttackPlayer, nIndex);
}

CShape* CShape::GetFirstAtkTarget(CPlayer* pFrom)
{
    CScene* pScene = GetCurrentScene();
    if (!pFrom || !pScene) {
        return nullptr;
    }
    const kmVec2 from{pFrom->GetPosX(), pFrom->GetPosY()};
    CShape* pBest = nullptr;
    float fBest = 0.0f;
    for (const auto& entry : pScene->GetChildMap()) {
        if (!IsFighter(entry.second) || IsCanHurt(this, static_cast<CShape*>(entry.second)) != 1) {
            continue;
        }
        CShape* s = static_cast<CShape*>(entry.second);
        const kmVec2 at{s->GetPosX(), s->GetPosY()};
        // Distance is measured from pFrom, while the check of who can be hurt is made for this
        // actor.
        const float d = vx::math::MathP2PDistance(&from, &at);
        if (!pBest || d < fBest || fBest == 0.0f) {
            pBest = s;
            fBest = d;
        }
    }
    return pBest;
}

int CShape::LowHPSkillChoose()
{
    // Needs exactly three values: HP ratio limit, chance and skill id. With 0.3, 0.5 and 1001, an
    // actor at 25% HP gets 1001 in about half the calls; above 30% the result is -1.
    if (m_vecLowHPSkill.size() != 3) {
        return -1;
    }
    const float r = vx::math::MathRandFloat(0.0f, 1.0f);
    const float fRatio = static_cast<float>(GetHP()) / static_cast<float>(GetMaxHP());
    if (r < m_vecLowHPSkill[1] && fRatio <= m_vecLowHPSkill[0]) {
        return static_cast<int>(m_vecLowHPSkill[2]);
    }
    return -1;
}

int CShape::GetStandUpSkillID()
{
    if (m_vecStandUpSkill.empty()) {
        return -1;
    }
    // The empty case has returned -1 above, so the range is valid. An id listed twice is drawn
    // twice as often.
    const int n = vx::math::MathRandNumber(0, static_cast<int>(m_vecStandUpSkill.size()) - 1);
    return static_cast<int>(m_vecStandUpSkill[static_cast<size_t>(n)]);
}

void CShape::AddToAllSummonMonsters(uint32_t dwMonsterID)
{
    // Counter and list change together here and in UpdateAllSummonMonsters, so the count keeps
    // matching the list.
    m_nSummonCount++;
    m_vecSummon.push_back(dwMonsterID);
}

void CShape::UpdateAllSummonMonsters()
{
    CScene* pScene = GetCurrentScene();
    auto it = m_vecSummon.begin();
    while (it != m_vecSummon.end()) {
        if (!pScene || !pScene->FindChildObject(TYPE_MONSTER, *it)) {
            // erase returns the next position, so the iterator advances only in the other branch;
            // advancing here too would skip an entry. Without a current scene every entry is
            // dropped and the count falls with it.
            it = m_vecSummon.erase(it);
            m_nSummonCount--;
        } else {
            ++it;
        }
    }
}
