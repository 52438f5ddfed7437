// The player's learnt skills, button slots, super-skill slots and skill
// weights; the choice of the next usable or a random skill; skill use with
// facing; and the player's monster searches.

#include <jansson.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "data/dataread.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "LuaInterface/ToLuaScript.h"
#include "platform/CCRandom.h"
#include "scene/maincamera.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "vxMath/vxMath.h"

namespace {

// One row per occupation. The bound entries are the three skills that RemovePosSikll takes away.
struct OccSkills {
    int normal, transform, anger;
    int bound[3];
};

// Rows follow occupation numbers 1 to 4, because Occ indexes with nOcc - 1: occupation 3 gives 40,
// 50 and 45. Reordering rows would hand players another occupation's skills.
const OccSkills kOcc[4] = {{100, 10, 5, {303, 301, 300}},
                           {20, 29, 28, {35, 33, 34}},
                           {40, 50, 45, {305, 307, 304}},
                           {60, 70, 65, {308, 310, 309}}};

// Null for anything outside 1 to 4, including the 0 that MainOccupation gives without a main
// player. Callers must test it and supply their own default.
const OccSkills* Occ(int nOcc)
{
    return nOcc >= 1 && nOcc <= 4 ? &kOcc[nOcc - 1] : nullptr;
}

// Reads the main player rather than the object a method runs on, so methods using it follow the
// main player's occupation even when called on another player.
int MainOccupation()
{
    CPlayer* pMain = GetMainPlayer();
    return pMain ? static_cast<int>(pMain->GetOcupation()) : 0;
}

float Distance2D(CGameObject* a, CGameObject* b)
{
    const kmVec2 pa{a->GetPosX(), a->GetPosY()};
    const kmVec2 pb{b->GetPosX(), b->GetPosY()};
    return vx::math::MathP2PDistance(&pa, &pb);
}

}  // namespace

int CPlayer::GetOccNormalSkill(int nOcc) { return Occ(nOcc) ? Occ(nOcc)->normal : -1; }
int CPlayer::GetOccTransformSkill(int nOcc) { return Occ(nOcc) ? Occ(nOcc)->transform : -1; }
// An unknown occupation gives 0 here, while the two getters above give -1, so the results can't
// share one "no skill" test.
int CPlayer::GetOccAngerSkill(int nOcc) { return Occ(nOcc) ? Occ(nOcc)->anger : 0; }

// ---- Learnt skills ----

int CPlayer::GetSkillLevel(int nID) const
{
    // Level 0 means either not learnt or learnt with a stored level of 0; the map itself tells
    // them apart.
    const auto it = m_mapSkill.find(nID);
    return it == m_mapSkill.end() ? 0 : it->second;
}

// Changes the level of a skill that is already learnt and never adds one. An unknown id or a
// negative level returns 0 and changes nothing; level 0 is accepted and keeps the entry.
int CPlayer::UpdateSkill(int nID, int nLevel)
{
    const auto it = m_mapSkill.find(nID);
    if (nLevel < 0 || it == m_mapSkill.end()) {
        return 0;
    }
    it->second = nLevel;
    return 1;
}

// Walks the slots, not the learnt skills, so a learnt skill without a slot is not preloaded here.
void CPlayer::PreLoadAllSkill()
{
    ++m_nSkillPreloads;
    for (const auto& entry : m_mapSkillPos) {
        PreLoadSkill(entry.second);
    }
}

namespace {
// A missing key, a null object, a string or a real number all fail the integer test, and nOut is
// written only on success.
bool IntField(json_t* pObject, const char* pszKey, int& nOut)
{
    json_t* p = json_object_get(pObject, pszKey);
    if (!json_is_integer(p)) {
        return false;
    }
    const json_int_t n = json_integer_value(p);
    // Checked before the cast: 3000000000 does not fit an int, so the field is refused instead of
    // wrapping to a negative id or level.
    if (n < INT32_MIN || n > INT32_MAX) {
        return false;
    }
    nOut = static_cast<int>(n);
    return true;
}
}  // namespace

// Replaces both maps from the JSON. They are cleared first, and a missing array has size 0, so
// absent data leaves its map empty instead of keeping old entries.
void CPlayer::DecodeSkillMaps(json_t* pSkills)
{
    m_mapSkill.clear();
    m_mapSkillPos.clear();
    json_t* pLearnt = json_object_get(pSkills, "skillarray");
    for (size_t i = 0; i < json_array_size(pLearnt); ++i) {
        int nID = 0, nLevel = 0;
        // Both fields must parse, otherwise this entry is skipped and the rest still load. A
        // repeated id keeps its last level.
        if (IntField(json_array_get(pLearnt, i), "id", nID) && IntField(json_array_get(pLearnt, i), "level", nLevel)) {
            m_mapSkill[nID] = nLevel;
        }
    }
    json_t* pSlots = json_object_get(pSkills, "skillpos");
    for (size_t i = 0; i < json_array_size(pSlots); ++i) {
        int nID = 0, nPos = 0;
        if (IntField(json_array_get(pSlots, i), "skillid", nID) && IntField(json_array_get(pSlots, i), "pos", nPos)) {
            m_mapSkillPos[nPos] = nID;
        }
    }
}

// ---- Slots ----

int CPlayer::GetSkillID(int nSlot) const
{
    const auto it = m_mapSkillPos.find(nSlot);
    // A hidden skill looks like an empty slot here, though it stays in the map, so
    // GetSkillPosBySkillID and GetSkillId still find it. A negative m_nHiddenSkill hides nothing.
    if (it == m_mapSkillPos.end() || (m_nHiddenSkill >= 0 && it->second == m_nHiddenSkill)) {
        return -1;
    }
    return it->second;
}

int CPlayer::GetSuperSkillID(int nSlot) const
{
    const auto it = m_mapSuperSkill.find(nSlot);
    if (it == m_mapSuperSkill.end() || (m_nHiddenSkill >= 0 && it->second == m_nHiddenSkill)) {
        return -1;
    }
    return it->second;
}

void CPlayer::SetSuperSkillID(int nSlot, int nID)
{
    // The cast turns a negative slot into a huge number (-1 becomes 4294967295), so one comparison
    // admits just slots 0, 1 and 2. Others are ignored.
    if (static_cast<unsigned>(nSlot) <= 2u) {
        m_mapSuperSkill[nSlot] = nID;
    }
}

int CPlayer::GetSkillPosBySkillID(int nID) const
{
    for (const auto& entry : m_mapSkillPos) {
        if (entry.second == nID) {
            return entry.first;
        }
    }
    return -1;
}

// n is a rank among the filled slots, not a slot number: with slots 1 and 4 filled, n = 1 gives
// the skill in slot 4. Out of range gives 0, not -1.
int CPlayer::GetSkillId(int n) const
{
    if (n < 0 || static_cast<size_t>(n) >= m_mapSkillPos.size()) {
        return 0;
    }
    auto it = m_mapSkillPos.begin();
    std::advance(it, n);
    return it->second;
}

void CPlayer::SetSkillPos(int nSlot, int nID)
{
    // Clearing comes before the check for negative slots, so a negative key can be erased but not
    // filled.
    if (nID == -1) {
        m_mapSkillPos.erase(nSlot);
        return;
    }
    if (nSlot < 0) {
        return;
    }
    // A skill keeps one slot: it leaves its old one before entering the new. Moving skill 7 from
    // slot 1 to slot 2, where 9 sits, leaves only 7 in slot 2, and 9 has no slot. The break is
    // needed because erase invalidates the iterator.
    for (auto it = m_mapSkillPos.begin(); it != m_mapSkillPos.end(); ++it) {
        if (it->second == nID && it->first != nSlot) {
            m_mapSkillPos.erase(it);
            break;
        }
    }
    m_mapSkillPos[nSlot] = nID;
}

int CPlayer::GetSkillFreePos() const
{
    int nSlot = 0;
    while (m_mapSkillPos.count(nSlot)) {
        ++nSlot;
    }
    // The count starts at slot 0 and stops at the first gap. Slots 0 to 2 filled give 3; slots 0
    // to 5 filled reach 6 and give -1. An empty slot 0 stops the count at once and also gives -1.
    return nSlot >= 1 && nSlot <= 5 ? nSlot : -1;
}

// Only passes the request to the script; the slot map is not changed here. The script takes the
// skill first and the slot second.
void CPlayer::ClientSetSkillpos(int nSlot, int nID)
{
    if (CToLuaScript* pScript = GetLuaScript()) {
        pScript->ExecuteGlobalFunction("s_setskillpos", nID, nSlot);
    }
}

// The two keys are erased independently, so the slot is emptied whatever skill it holds.
// ForgetSkillID instead looks up the slot by skill and drops the weight too.
void CPlayer::CleanSkillID(int nSlot, int nID)
{
    m_mapSkillPos.erase(nSlot);
    m_mapSkill.erase(nID);
}

void CPlayer::ForgetSkillID(int nID)
{
    for (auto it = m_mapSkillPos.begin(); it != m_mapSkillPos.end(); ++it) {
        if (it->second == nID) {
            m_mapSkillPos.erase(it);
            break;
        }
    }
    m_mapSkill.erase(nID);
    m_mapSkillWeight.erase(nID);
}

void CPlayer::RemovePosSikll()
{
    const OccSkills* p = Occ(MainOccupation());
    for (int i = 0; i < 3; ++i) {
        // Without a table row for the occupation, skill 0 is forgotten instead.
        ForgetSkillID(p ? p->bound[i] : 0);
    }
}

std::map<int, int> CPlayer::GetAllNormalSkillID()
{
    std::map<int, int> out;
    zConfigTable* pTable = GetSkillTable();
    if (!pTable) {
        return out;
    }
    const int nOcc = MainOccupation();
    for (const auto& entry : pTable->rows()) {
        const char* pszKey = entry.first.c_str();
        const int nPos = pTable->cellToInt32(pszKey, "POS");
        // POS 0 marks rows left out of the result. The result is keyed by POS, so of two matching
        // rows with the same POS the later one stays.
        if (pTable->cellToInt32(pszKey, "OCC") == nOcc && pTable->cellToInt32(pszKey, "SKILLTYPE") == 0 && nPos != 0) {
            out[nPos] = std::atoi(pszKey);
        }
    }
    return out;
}

// ---- Choice and use ----

bool CPlayer::ReadSkillCost(int nID, uint32_t& dwHP, uint32_t& dwMP, uint32_t& dwNq) const
{
    zConfigTable* pSkill = GetSkillTable();
    if (!pSkill) {
        return false;
    }
    char szRow[16];
    snprintf(szRow, sizeof(szRow), "%d", nID);
    return ReadSkillLevelCost(pSkill->cellToInt32(szRow, "CONSUMETYPR"), GetSkillLevel(nID), dwHP, dwMP, dwNq);
}

// Tries the slots in map order and takes the first skill that is affordable and cooled down; the
// normal skill is the fallback. A changed player gets the transform skill without any cost check.
int CPlayer::GetCanUseSkillID()
{
    const int nOcc = static_cast<int>(GetOcupation());
    if (GetChangeGroup()) {
        return GetOccTransformSkill(nOcc);
    }
    const int nDefault = GetOccNormalSkill(nOcc);
    for (const auto& entry : m_mapSkillPos) {
        const int nID = entry.second;
        if (entry.first == -1 || nID == -1 || nID == nDefault) {
            continue;
        }
        uint32_t dwHP = 0, dwMP = 0, dwNq = 0;
        // A failed cost lookup ends the search with the normal skill; later slots are not tried.
        if (!ReadSkillCost(nID, dwHP, dwMP, dwNq)) {
            return nDefault;
        }
        // Any skill with an Nq cost is passed over here, whereas GetRandSkillID(float) compares
        // that cost with GetNq.
        bool bOk = GetHP() >= dwHP && GetMP() >= dwMP && dwNq == 0;
        // A skill that isn't in the cache has no cooldown to read, so cost alone decides.
        if (CSkill* pSkill = GetSkillFromCache(static_cast<uint32_t>(nID))) {
            bOk = bOk && pSkill->GetSkillTimeElapse() >= pSkill->GetSkillCoolDownLen();
            CScene* pScene = GetCurrentScene();
            if (MainOccupation() == 3 && nID == 42 && pScene && pScene->IsWolfDead()) {
                bOk = false;
            }
        }
        if (bOk) {
            return nID;
        }
    }
    return nDefault;
}

int CPlayer::GetRandSkillID()
{
    const int n = PieChoose(m_mapSkillWeight);
    return n == -1 ? GetOccNormalSkill(static_cast<int>(GetOcupation())) : n;
}

int CPlayer::GetRandSkillID(float fChance)
{
    const int nNormal = GetOccNormalSkill(static_cast<int>(GetOcupation()));
    const int a = cc::random::Range(0, 100);
    const int b = cc::random::Range(0, static_cast<int>(m_mapSkillPos.size()) - 1);
    if (m_mapSkillPos.empty()) {
        return nNormal;
    }
    fChance = vx::math::MathClampf(fChance, 0.0f, 1.0f);
    // fChance is a share of 100: at 0.25 a draw of 25 goes on to the slot skill and 26 returns the
    // normal one.
    if (static_cast<float>(a) > fChance * 100.0f) {
        return nNormal;
    }
    auto it = m_mapSkillPos.begin();
    std::advance(it, b);
    const int s = it->second;
    uint32_t dwHP = 0, dwMP = 0, dwNq = 0;
    // There is one pick per call. If the picked skill is empty, too dear or cooling down, the
    // normal skill is returned without a second draw.
    if (s == -1 || !ReadSkillCost(s, dwHP, dwMP, dwNq)) {
        return nNormal;
    }
    if (CSkill* pSkill = GetSkillFromCache(static_cast<uint32_t>(s))) {
        if (pSkill->GetSkillTimeElapse() < pSkill->GetSkillCoolDownLen()) {
            return nNormal;
        }
    }
    if (GetHP() < dwHP) {
        return nNormal;
    }
    return GetMP() >= dwMP && static_cast<int64_t>(GetNq()) >= static_cast<int64_t>(dwNq) ? s : nNormal;
}

bool CPlayer::UseSkill(int nID)
{
    TakeKeySnapshot();
    const bool bUsed = CShape::UseSkill(nID, 0);
    // Facing changes only after the skill was accepted. Key 0 wins when both keys are set.
    if (bUsed) {
        if (m_bFrameKey[0]) {
            SetDir(-1.5707964f);
        } else if (m_bFrameKey[1]) {
            SetDir(1.5707964f);
        } else {
            // With neither key set, the facing snaps to the quarter turn of its own sign: 0.3
            // becomes 1.5707964, while 0 or less becomes -1.5707964.
            SetDir(GetDir() > 0.0f ? 1.5707964f : -1.5707964f);
        }
    }
    return bUsed;
}

// Swaps, so the caller's maps come back holding the player's previous skills and slots.
// ReMoveSkillData copies instead and leaves the caller's maps as they were.
void CPlayer::CopySkillData(std::map<int, int>& mapLearnt, std::map<int, int>& mapSlots)
{
    m_mapSkill.swap(mapLearnt);
    m_mapSkillPos.swap(mapSlots);
}

void CPlayer::ReMoveSkillData(std::map<int, int>& mapLearnt, std::map<int, int>& mapSlots)
{
    m_mapSkill = mapLearnt;
    m_mapSkillPos = mapSlots;
}

// ---- Target search ----

uint32_t CPlayer::GetAttackMonsterID(uint32_t dwID)
{
    CScene* pScene = GetCurrentScene();
    CPlayer* pMain = GetMainPlayer();
    if (!pScene) {
        return 0;
    }
    for (const auto& entry : pScene->GetChildMap()) {
        if (entry.second->GetType() != TYPE_MONSTER) {
            continue;
        }
        CShape* p = static_cast<CShape*>(entry.second);
        CSkill* pSkill = p->GetCurSkill();
        if (!pSkill || pSkill->IsFinish()) {
            continue;
        }
        const uint32_t dwTarget = pSkill->GetTargetID();
        // The monster's unfinished skill may aim at the main player or at dwID, but the hurt check
        // below is made for this player.
        const bool bAtUs = (pMain && dwTarget == pMain->GetID()) || dwTarget == dwID;
        if (bAtUs && IsCanHurt(this, p) == 1) {
            return p->GetID();
        }
    }
    return 0;
}

// Returns the first match in child map order, which need not be the closest. The limit itself is
// included, and 0 means none found.
uint32_t CPlayer::GetNearMonsterID(float fDistance)
{
    CScene* pScene = GetCurrentScene();
    if (!pScene) {
        return 0;
    }
    for (const auto& entry : pScene->GetChildMap()) {
        if (entry.second->GetType() == TYPE_MONSTER && Distance2D(this, entry.second) <= fDistance &&
            IsCanHurt(this, static_cast<CShape*>(entry.second)) == 1) {
            return entry.second->GetID();
        }
    }
    return 0;
}

// dwMode picks the test: 1 and 2 go by monster kind and ignore fDistance, 3 measures from the main
// player, 4 from the fighting general. Other modes match nothing, so the result is 0.
uint32_t CPlayer::GetNeedAttackMonsterID(uint32_t dwMode, float fDistance)
{
    CScene* pScene = GetCurrentScene();
    if (!pScene) {
        return 0;
    }
    CPlayer* pMain = GetMainPlayer();
    CPlayer* pGeneral = pScene->GetFightingGeneral();
    for (const auto& entry : pScene->GetChildMap()) {
        if (entry.second->GetType() != TYPE_MONSTER) {
            continue;
        }
        CMonster* p = static_cast<CMonster*>(entry.second);
        bool bMatch = false;
        switch (dwMode) {
        case 1: bMatch = p->GetKindType() == 2 || p->GetKindType() == 3; break;
        case 2: bMatch = p->GetKindType() == 1; break;
        case 3: bMatch = pMain && Distance2D(pMain, p) <= fDistance; break;
        case 4: {
            // Without a fighting general the distance is measured from the point 0, 0.
            const float x = pGeneral ? pGeneral->GetPosX() : 0.0f;
            const float y = pGeneral ? pGeneral->GetPosY() : 0.0f;
            const kmVec2 pa{x, y};
            const kmVec2 pb{p->GetPosX(), p->GetPosY()};
            bMatch = vx::math::MathP2PDistance(&pa, &pb) <= fDistance;
            break;
        }
        default: break;
        }
        if (bMatch && IsCanHurt(this, p) == 1) {
            return p->GetID();
        }
    }
    return 0;
}

// Unlike the searches above, this one compares distances among the hurtable monsters within the
// display width around the camera.
CMonster* CPlayer::FindDesMonster(bool bAll)
{
    CScene* pScene = GetCurrentScene();
    if (!pScene || pScene->GetChildMap().empty()) {
        return nullptr;
    }
    GameManager* gm = GameManager::GetInstance();
    const int nHalf = static_cast<int>(GetSceneDisplayMaxW() * 0.5f);
    CMainCamera* pCamera = gm->GetMainCamera();
    const int cx = pCamera ? static_cast<int>(pCamera->GetCurViewPos().x) : 0;
    CMonster* pBest = nullptr;
    float fBest = 0.0f;
    for (const auto& entry : pScene->GetChildMap()) {
        if (entry.second->GetType() != TYPE_MONSTER) {
            continue;
        }
        CMonster* p = static_cast<CMonster*>(entry.second);
        const int mx = static_cast<int>(p->GetPosX());
        // Both edges are excluded, after truncation to whole units: with cx 40 and nHalf 12, mx
        // must be 29 to 51. Without bAll, monsters reporting GetIgnoreBuff are skipped.
        if (!(cx - nHalf < mx && mx < cx + nHalf) || (!bAll && p->GetIgnoreBuff())) {
            continue;
        }
        const float d = Distance2D(this, p);
        if ((fBest == 0.0f || fBest > d) && IsCanHurt(this, p) == 1) {
            pBest = p;
            fBest = d;
        }
    }
    return pBest;
}

// Horizontal test like the one in FindDesMonster, but in floats, and without a camera it answers 0
// instead of centring on 0.
int CPlayer::checkShapeInViewPoint(CShape* pShape)
{
    CMainCamera* pCamera = gm::GetMainCamera();
    if (!pShape || !pCamera) {
        return 0;
    }
    const float fHalf = GetSceneDisplayMaxW() * 0.5f;
    const float x = pShape->GetPosX();
    const float cx = pCamera->GetCurViewPos().x;
    return cx - fHalf < x && x < cx + fHalf ? 1 : 0;
}

// Compares X only, so height doesn't matter. A negative fDistance works like its positive value.
int CPlayer::CheckShapeInAround(CShape* pShape, float fDistance)
{
    return pShape && std::fabs(pShape->GetPosX() - GetPosX()) < std::fabs(fDistance) ? 1 : 0;
}
