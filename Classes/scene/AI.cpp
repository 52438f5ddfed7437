/*
 * Plays a shape automatically: a brain picks a target, picks a skill from a weighted tree and
 * walks or attacks through small state objects, one of which runs per Logic call. AutoFighting
 * must come first, as it binds the owner, reads the rates and times and, for a player, builds the
 * tree. Standing looks for the nearest enemy through a distance heap; the running states wait for
 * the walk to end and the skill state for the skill to finish. Hits are only recorded by
 * SetDeAttack and answered later by a state, while Attach drops a target that is no longer fit to
 * fight.
 */
#include "scene/AI.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/dataread.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MainScenePage.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "scene/Skill.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"

namespace {

float Rand01()
{
    return vx::math::MathRandFloat(0.0f, 1.0f);
}

// Looks the shape up anew at each call. The brain keeps kind and id instead of a pointer, so a
// shape that has left the scene or is marked deleted reads as null and not as a dangling pointer.
CShape* FindShape(int nKind, uint32_t dwID)
{
    if (nKind == 0 && dwID == 0) {
        return nullptr;
    }
    CScene* pScene = GetCurrentScene();
    CGameObject* p = pScene ? pScene->FindChildObject(nKind, dwID) : nullptr;
    // The type test must come before the cast below, since the scene's objects need not be shapes.
    if (!p || p->IsDelete() || (p->GetType() != TYPE_PLAYER && p->GetType() != TYPE_MONSTER)) {
        return nullptr;
    }
    return static_cast<CShape*>(p);
}

// A slot's skill; an empty slot reads 0.
int SlotSkill(CPlayer* pPlayer, int nSlot)
{
    const int n = pPlayer->GetSkillID(nSlot);
    return n < 0 ? 0 : n;
}

bool SkillPayable(CShape* pOwner, uint32_t dwSkill)
{
    return pOwner->MeetSkill(static_cast<int>(dwSkill));
}

}  // namespace

// ---- Skill tree ----

SkillTree::SkillTree()
{
    m_root.dwWeight = 1;
    // Skill 0 stands for no skill; the states test for it before they attack.
    m_root.dwSkillID = 0;
}

SkillTree::~SkillTree()
{
    Clear();
}

// Passes depth 1, which skips the unlinking and frees the whole first level with everything under
// it; the root itself is a member and stays.
void SkillTree::Clear()
{
    if (m_root.pChild) {
        DeleteSkillNode(m_root.pChild, 1);
    }
    m_root.pChild = nullptr;
    m_pCurrent = nullptr;
}

// At depth 0 one node goes with its subtree and its siblings are joined up. At any other depth the
// node and all siblings after it go, which is what the recursion needs for a child list.
void SkillTree::DeleteSkillNode(SkillNode* pNode, uint32_t dwDepth)
{
    if (!pNode) {
        return;
    }
    if (dwDepth == 0) {
        // The top call unlinks the node from its siblings and parent.
        if (pNode->pPrev) {
            pNode->pPrev->pNext = pNode->pNext;
        } else if (pNode->pParent) {
            pNode->pParent->pChild = pNode->pNext;
        }
        // Only the first child of a list carries pParent, so when that one is removed its
        // successor must inherit the link.
        if (pNode->pNext) {
            pNode->pNext->pPrev = pNode->pPrev;
            pNode->pNext->pParent = pNode->pParent;
        }
        // Ends the loop below after this node, so the siblings survive.
        pNode->pNext = nullptr;
    }
    // Iterative over siblings so a wide level does not deepen the recursion.
    while (pNode) {
        SkillNode* pNext = pNode->pNext;
        if (pNode->pChild) {
            DeleteSkillNode(pNode->pChild, dwDepth + 1);
        }
        // The walk position must not outlive its node; FindNextSkill starts again from the root
        // when it is null.
        if (m_pCurrent == pNode) {
            m_pCurrent = nullptr;
        }
        delete pNode;
        pNode = pNext;
    }
}

// Appends the skill as the last child of pParent and then, recursively, the follow-up skills its
// SECOND cell names. Depth 4 is the last one accepted: a call with 4 adds a node without
// followers, a call with 0 can build a chain of five.
void SkillTree::AddSkillNodeForCsv(SkillNode* pParent, uint32_t dwSkill, uint32_t dwWeight, uint32_t dwDepth,
                                   const uint32_t allowed[5])
{
    if (!pParent || dwDepth > 4) {
        return;
    }
    // Only skills the player has in his five slots enter the tree; a refused skill takes its whole
    // branch with it.
    bool bAllowed = false;
    for (int i = 0; i < 5; ++i) {
        bAllowed = bAllowed || allowed[i] == dwSkill;
    }
    if (!bAllowed) {
        return;
    }
    SkillNode* pNode = new SkillNode();
    pNode->dwWeight = dwWeight;
    pNode->dwSkillID = dwSkill;
    // The first child is tied to the parent, later ones only to the sibling before them.
    if (!pParent->pChild) {
        pParent->pChild = pNode;
        pNode->pParent = pParent;
    } else {
        SkillNode* pLast = pParent->pChild;
        while (pLast->pNext) {
            pLast = pLast->pNext;
        }
        pLast->pNext = pNode;
        pNode->pPrev = pLast;
    }
    const zConfigTable* pTable = GetAISkillTreeTable();
    const char* pszSecond = pTable ? pTable->cell(dwSkill, "SECOND") : nullptr;
    if (!pszSecond || !*pszSecond) {
        return;
    }
    // Pieces between "#"; empty ones read as skill 0.
    uint32_t dwCount = 1;
    for (const char* p = pszSecond; *p; ++p) {
        dwCount += *p == '#' ? 1u : 0u;
    }
    const char* pStart = pszSecond;
    for (uint32_t i = 0; i < dwCount; ++i) {
        // atoi stops at the "#", so "12#30" gives 12 here and 30 in the next round.
        const uint32_t dwNext = static_cast<uint32_t>(std::atoi(pStart));
        // Followers share 10,000 evenly in whole numbers: three get 3333 each. The share of a
        // follower that is refused goes to nobody, and a draw that lands there ends in
        // FindNextSkill's fallback.
        AddSkillNodeForCsv(pNode, dwNext, 10000 / dwCount, dwDepth + 1, allowed);
        while (*pStart && *pStart != '#') {
            ++pStart;
        }
        if (*pStart == '#') {
            ++pStart;
        }
    }
}

// Fills the first level on a scale of 10,000: NORMAL_ATTACK is the normal attack's part, the
// filled slots share the rest. It appends, so the caller clears the tree first. With 0.5 and two
// filled slots the normal attack weighs 5000 and each slot gets 2500 / 2 = 1250 in each of two
// passes, 5000 together.
int SkillTree::LoadCSVFile(int nAIID, int nNormal, int s1, int s2, int s3, int s4)
{
    const zConfigTable* pAI = GetAITable();
    const float n = pAI ? pAI->cellToFloat(static_cast<uint32_t>(nAIID), "NORMAL_ATTACK") : 0.0f;
    const uint32_t allowed[5] = {static_cast<uint32_t>(nNormal), static_cast<uint32_t>(s1),
                                 static_cast<uint32_t>(s2), static_cast<uint32_t>(s3), static_cast<uint32_t>(s4)};
    const int w = static_cast<int>(n * 10000.0f);
    if (nNormal > 0 && w >= 1) {
        const uint32_t dwNormal = static_cast<uint32_t>(nNormal);
        AddSkillNodeForCsv(&m_root, dwNormal, static_cast<uint32_t>(w), 4, allowed);
        SkillNode* pLast = m_root.pChild;
        while (pLast && pLast->pNext) {
            pLast = pLast->pNext;
        }
        // Hangs a second and a third normal attack below the first. Their weight of 10,000 takes
        // any draw below that, so a normal attack runs on as a series of three.
        AddSkillNodeForCsv(pLast, dwNormal, 10000, 4, allowed);
        AddSkillNodeForCsv(pLast ? pLast->pChild : nullptr, dwNormal, 10000, 4, allowed);
    }
    const int slots[4] = {s1, s2, s3, s4};
    int k = 0;
    for (int s : slots) {
        k += s > 0 ? 1 : 0;
    }
    if (k == 0) {
        return 1;
    }
    const int m = static_cast<int>((1.0f - n) * 5000.0f);
    if (m > 0) {
        // The first pass adds each skill with its follow-ups (depth 0), the second the same skill
        // alone (depth 4), so half of a skill's weight leads into a chain.
        for (int pass = 0; pass < 2; ++pass) {
            for (int s : slots) {
                if (s > 0) {
                    AddSkillNodeForCsv(&m_root, static_cast<uint32_t>(s), static_cast<uint32_t>(m / k),
                                       pass == 0 ? 0u : 4u, allowed);
                }
            }
        }
    }
    return 1;
}

// Steps from the current node to one of its children by weighted draw, or starts over at the root
// after a leaf. With weights 5000, 1250 and 1250 a draw of 5600 passes the first sum and stops at
// the second, 6250. In an empty tree the current node ends up null.
int SkillTree::FindNextSkill()
{
    if (!m_pCurrent || !m_pCurrent->pChild) {
        m_pCurrent = &m_root;
    }
    const uint32_t dwDraw = static_cast<uint32_t>(vx::math::MathRandFloat(0.0f, 1.0f) * 10000.0f);
    uint32_t dwSum = 0;
    for (SkillNode* p = m_pCurrent->pChild; p; p = p->pNext) {
        dwSum += p->dwWeight;
        if (dwDraw < dwSum) {
            m_pCurrent = p;
            return 1;
        }
    }
    // Weights short of 10,000 and a draw above them: the root's first child.
    m_pCurrent = m_root.pChild;
    return 1;
}

// ---- Enemy heap ----

AIHeap::AIHeap() : m_vEntries(32, nullptr) {}

// Returns 1 only when a is strictly nearer to the owner than b. Squared distances order the same
// way as real ones and need no root.
int AIHeap::CompareShapes(CShape* pOwner, CShape* a, CShape* b)
{
    const float ax = a->GetPosX() - pOwner->GetPosX(), ay = a->GetPosY() - pOwner->GetPosY();
    const float bx = b->GetPosX() - pOwner->GetPosX(), by = b->GetPosY() - pOwner->GetPosY();
    return ax * ax + ay * ay < bx * bx + by * by ? 1 : 0;
}

// Sifts the shape up a binary heap in which slot n has its parent at n / 2: from slot 5 it is
// compared with slot 2, then slot 1. A tie does not climb, so the earlier shape stays ahead.
// Without an owner there is nothing to measure from and the push is ignored.
void AIHeap::Push(CShape* pShape)
{
    if (!m_pOwner || !pShape) {
        return;
    }
    if (m_nCount >= static_cast<int>(m_vEntries.size())) {
        // Doubling keeps the growth linear (count x count would explode).
        m_vEntries.resize(m_vEntries.size() * 2, nullptr);
    }
    int nPos = m_nCount;
    while (nPos > 1 && CompareShapes(m_pOwner, pShape, m_vEntries[static_cast<size_t>(nPos / 2)]) == 1) {
        m_vEntries[static_cast<size_t>(nPos)] = m_vEntries[static_cast<size_t>(nPos / 2)];
        nPos /= 2;
    }
    m_vEntries[static_cast<size_t>(nPos)] = pShape;
    ++m_nCount;
}

// ---- Brain ----

CAAI::CAAI()
    : m_states{&m_stand, &m_arround, &m_attack, &m_away, &m_circle, &m_forward, &m_skill}
{
}

// An id above 99 is refused and leaves the previous setup running. When the table is missing, all
// rates and times read 0.
void CAAI::AutoFighting(CShape* pOwner, uint32_t dwAIID)
{
    if (!pOwner || dwAIID > 99) {
        return;
    }
    m_dwAIID = dwAIID;
    const zConfigTable* pAI = GetAITable();
    m_dwThinkTime = pAI ? pAI->cellToUInt32(dwAIID, "THINK_TIME") : 0;
    m_fAttackRate = pAI ? pAI->cellToFloat(dwAIID, "ATTACK") : 0.0f;
    m_fDeAttackRate = pAI ? pAI->cellToFloat(dwAIID, "DEATTACK") : 0.0f;
    m_dwStandTime = pAI ? static_cast<uint32_t>(pAI->cellToFloat(dwAIID, "STAND_TIME")) : 0;
    m_nEvade = pAI ? pAI->cellToInt32(dwAIID, "ISFARAWAY") : 0;
    m_bAttacked = false;
    m_pOwner = pOwner;
    // Also restarts the standing clock, from which the think and stand times are counted.
    SwitchTo(STAND);
    m_heap.SetOwner(pOwner);
    if (pOwner->GetType() == TYPE_PLAYER) {
        pOwner->DeleteAllBuffer();
        // LoadCSVFile only appends; without this a second start would add every skill again.
        m_tree.Clear();
        CPlayer* pPlayer = static_cast<CPlayer*>(pOwner);
        m_tree.LoadCSVFile(static_cast<int>(dwAIID), SlotSkill(pPlayer, 0), SlotSkill(pPlayer, 1),
                           SlotSkill(pPlayer, 2), SlotSkill(pPlayer, 3), SlotSkill(pPlayer, 4));
    }
}

void CAAI::Reset()
{
    SwitchTo(STAND);
    // A locked brain goes back to standing but keeps its target.
    if (!m_bLock) {
        ClearTarget();
    }
}

// The owner test here is what lets the states use GetOwner without one of their own.
void CAAI::Logic()
{
    if (m_pOwner) {
        m_states[m_nState]->Doing(this);
    }
}

void CAAI::Attach()
{
    if (!m_pOwner) {
        return;
    }
    m_pOwner->MonitorHP();
    // Without this return a brain with no target would be sent back to STAND at each call, which
    // would restart its clock and cut off its wandering.
    if (m_nTargetKind == 0 && m_dwTargetID == 0) {
        return;
    }
    CShape* pTarget = GetTarget();
    // Reached with a target id set; a null shape means that the target is gone from the scene.
    if (pTarget && pTarget->GetHP() != 0 && pTarget->CheckVisible() && !pTarget->IsInGodTime()) {
        return;
    }
    ClearTarget();
    SwitchTo(STAND);
}

// Records the lock only; UpdateAnemy copies it to the target. Null removes the lock but leaves the
// present target.
void CAAI::SetLockAnemy(CShape* pShape)
{
    m_nLockKind = pShape ? pShape->GetType() : 0;
    m_dwLockID = pShape ? pShape->GetID() : 0;
}

void CAAI::UpdateAnemy()
{
    if (m_nLockKind != 0 || m_dwLockID != 0) {
        m_nTargetKind = m_nLockKind;
        m_dwTargetID = m_dwLockID;
    }
}

// Notes the hit for the next state that looks at it. Attackers the owner may not hurt are ignored,
// and a newer hit replaces one not yet answered.
void CAAI::SetDeAttack(CShape* pAttacker)
{
    if (m_pOwner && pAttacker && IsCanHurt(m_pOwner, pAttacker) == 1) {
        m_bAttacked = true;
        m_nAttackerKind = pAttacker->GetType();
        m_dwAttackerID = pAttacker->GetID();
    }
}

CShape* CAAI::GetTarget() const
{
    return FindShape(m_nTargetKind, m_dwTargetID);
}

void CAAI::SetTarget(CShape* pShape)
{
    m_nTargetKind = pShape ? pShape->GetType() : 0;
    m_dwTargetID = pShape ? pShape->GetID() : 0;
}

CShape* CAAI::GetAttacker() const
{
    return FindShape(m_nAttackerKind, m_dwAttackerID);
}

// An unknown state becomes STAND. Reset runs even when the state does not change, so STAND to
// STAND starts its clock afresh.
void CAAI::SwitchTo(int nState)
{
    m_nState = nState >= 0 && nState < STATE_COUNT ? nState : STAND;
    m_states[m_nState]->Reset();
}

// Starts a new chain from the root. When the owner cannot pay for the drawn skill, the first child
// is taken without a test; that is the normal attack whenever LoadCSVFile gave it a weight.
uint32_t CAAI::ChooseSkill()
{
    m_tree.SetCurrent(m_tree.GetRoot());
    m_tree.FindNextSkill();
    if (m_pOwner && !SkillPayable(m_pOwner, m_tree.GetCurrentSkill())) {
        m_tree.SetCurrent(m_tree.GetRoot()->pChild);
    }
    return m_tree.GetCurrentSkill();
}

// Unlike ChooseSkill this goes on from the current node, so follow-up skills come in the order of
// the tree.
void CAAI::NextSkill()
{
    m_tree.FindNextSkill();
    if (m_pOwner && !SkillPayable(m_pOwner, m_tree.GetCurrentSkill())) {
        m_tree.SetCurrent(m_tree.GetRoot()->pChild);
    }
}

// Targets the nearest hurtable player or monster between the scene's left and right limits. If
// that yields none, the stage's monster list is searched with the IsCanHurtEx test instead.
void CAAI::LockNearAnemy()
{
    CScene* pScene = GetCurrentScene();
    if (m_bLock || !m_pOwner || !pScene) {
        return;
    }
    m_heap.Clear();
    const float fMinX = pScene->GetMinPosX(), fMaxX = pScene->GetMaxPosX();
    for (const auto& entry : pScene->GetChildMap()) {
        CGameObject* p = entry.second;
        if ((p->GetType() != TYPE_PLAYER && p->GetType() != TYPE_MONSTER) || p == m_pOwner || p->IsDelete()) {
            continue;
        }
        CShape* s = static_cast<CShape*>(p);
        if (s->GetPosX() >= fMinX && s->GetPosX() <= fMaxX && IsCanHurt(m_pOwner, s) == 1) {
            m_heap.Push(s);
        }
    }
    SetTarget(m_heap.Top());
    // Looks the new target up by its id, so the second search also runs when the first one's
    // result cannot be found again.
    if (GetTarget()) {
        return;
    }
    m_heap.Clear();
    for (uint32_t dwID : pScene->GetStageMonsterList()) {
        CShape* s = FindShape(TYPE_MONSTER, dwID);
        if (!s || s == m_pOwner) {
            continue;
        }
        if (s->GetPosX() >= fMinX && s->GetPosX() <= fMaxX && IsCanHurtEx(m_pOwner, s) == 1) {
            m_heap.Push(s);
        }
    }
    SetTarget(m_heap.Top());
}

// ---- Moves ----

namespace {

// A blocked point gives no order at all. The owner then still counts as arrived, so a state such
// as RUN_ARROUND falls back to STAND at its next step.
void WalkIfFree(CShape* pOwner, float x, float y)
{
    if (!PathAStar::IsBlock(x, y)) {
        pOwner->AutoMoveTo(x, y);
    }
}

struct Bounds {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

Bounds SceneBounds()
{
    Bounds b;
    if (CScene* pScene = GetCurrentScene()) {
        b.minX = pScene->GetMinPosX();
        b.maxX = pScene->GetMaxPosX();
        b.minY = pScene->GetMinPosY();
        b.maxY = pScene->GetMaxPosY();
    }
    return b;
}

}  // namespace

// Wanders up to 4 units left or right. From x 10 with r1 0.5 the goal is 12 or 8, each with an
// even chance and held half a unit inside the scene.
void CAAI::ArroundMove()
{
    if (!m_pOwner || !m_pOwner->IsArrive()) {
        return;
    }
    const Bounds b = SceneBounds();
    const float r1 = Rand01(), r2 = Rand01();
    const float ox = m_pOwner->GetPosX();
    float x = ox + 4.0f * r1;
    x = x > b.maxX - 0.5f ? b.maxX - 0.5f : x;
    if (Rand01() < 0.5f) {
        x = ox - 4.0f * r1;
        x = x < b.minX + 0.5f ? b.minX + 0.5f : x;
    }
    // Maps the draw to a depth from -3.5 to 0.5; 0.25 gives -2.5.
    WalkIfFree(m_pOwner, x, 4.0f * r2 - 3.5f);
}

// Walks to the target's depth and to the skill's attack offset from it, on the side where the
// owner already stands. The draw adds up to 0.9, so attackers do not all line up: target 10,
// offset 2 and r1 0.5 give 7.55 from the left.
void CAAI::AttackMove()
{
    CShape* pTarget = GetTarget();
    if (!m_pOwner || !m_pOwner->IsArrive() || !pTarget) {
        return;
    }
    const Bounds b = SceneBounds();
    const zConfigTable* pSkill = GetSkillTable();
    m_nAttackOffset =
        pSkill ? static_cast<int>(pSkill->cellToFloat(m_tree.GetCurrentSkill(), "ATTACK_OFFSETX")) : 0;
    const float d = static_cast<float>(m_nAttackOffset);
    const float r1 = Rand01();
    const float ox = m_pOwner->GetPosX(), tx = pTarget->GetPosX();
    float x;
    if (ox < tx) {
        x = tx - d - 0.9f * r1;
        x = x < b.minX + 0.5f ? b.minX + 0.5f : x;
    } else {
        x = tx + d + 0.9f * r1;
        x = x > b.maxX - 0.5f ? b.maxX - 0.5f : x;
        // Standing exactly at the target's x, the owner picks either side by chance.
        if (ox == tx && Rand01() < 0.5f) {
            x = tx - d - 0.9f * Rand01();
            x = x < b.minX + 0.5f ? b.minX + 0.5f : x;
        }
    }
    // The clamp at the scene's edge can pull the goal too near: with the edge at 0, target 1 and
    // offset 2 it is 0.5, only half a unit away. The owner then circles instead.
    if (std::fabs(x - tx) < d) {
        CircleMove();
        return;
    }
    WalkIfFree(m_pOwner, x, pTarget->GetPosY());
}

// Moves along the axis with the smaller gap, towards the target's side and possibly past it. From
// (0, 0) with the target at (1, 3) x grows by 1 to 9 and y stays. Equal gaps move y, by 1 to 5.
void CAAI::CircleMove()
{
    CShape* pTarget = GetTarget();
    if (!m_pOwner || !m_pOwner->IsArrive() || !pTarget) {
        return;
    }
    const Bounds b = SceneBounds();
    const float r1 = Rand01();
    const float ox = m_pOwner->GetPosX(), oy = m_pOwner->GetPosY();
    const float tx = pTarget->GetPosX(), ty = pTarget->GetPosY();
    float x = ox, y = oy;
    if (std::fabs(tx - ox) < std::fabs(ty - oy)) {
        x = tx > ox ? std::fmin(ox + (8.0f * r1 + 1.0f), b.maxX - 0.5f) : std::fmax(ox - (8.0f * r1 + 1.0f), b.minX + 0.5f);
    } else {
        y = ty > oy ? std::fmin(oy + (4.0f * r1 + 1.0f), b.maxY - 0.5f) : std::fmax(oy - (4.0f * r1 + 1.0f), b.minY + 0.5f);
    }
    WalkIfFree(m_pOwner, x, y);
}

// Retreats 1 to 9 units sideways and 1 to 5 in depth, both away from the target and cut to the
// walkable area.
void CAAI::AwayMove()
{
    CShape* pTarget = GetTarget();
    if (!m_pOwner || !m_pOwner->IsArrive() || !pTarget) {
        return;
    }
    const Bounds b = SceneBounds();
    const float r1 = Rand01(), r2 = Rand01(), r3 = Rand01();
    const float ox = m_pOwner->GetPosX(), oy = m_pOwner->GetPosY();
    const float tx = pTarget->GetPosX(), ty = pTarget->GetPosY();
    const float x = ox < tx ? std::fmax(ox - 8.0f * r1 - 1.0f, b.minX + 0.5f) : std::fmin(ox + 8.0f * r1 + 1.0f, b.maxX - 0.5f);
    float y;
    if (oy < ty) {
        y = std::fmax(oy - 4.0f * r2 - 1.0f, -3.5f);
        // When the retreat point is blocked, the other depth direction gets one try with its own
        // draw; if that is blocked too, WalkIfFree leaves the owner where it is.
        if (PathAStar::IsBlock(x, y)) {
            y = std::fmin(oy + 4.0f * r3 + 1.0f, 0.5f);
        }
    } else {
        y = std::fmin(oy + 4.0f * r2 + 1.0f, 0.5f);
        if (PathAStar::IsBlock(x, y)) {
            y = std::fmax(oy - 4.0f * r3 - 1.0f, -3.5f);
        }
    }
    WalkIfFree(m_pOwner, x, y);
}

void CAAI::ForwardMove()
{
    if (!m_pOwner || !m_pOwner->IsArrive()) {
        return;
    }
    const float g = GetOffsetX(m_pOwner);
    if (std::fabs(g) < 0.001f) {
        return;
    }
    const Bounds b = SceneBounds();
    // The step is never negative, so only the right edge needs a clamp.
    const float x = std::fmin(m_pOwner->GetPosX() + g, b.maxX - 0.5f);
    WalkIfFree(m_pOwner, x, 4.0f * Rand01() - 3.5f);
}

// Random step to the right that ends at least 4 units before the view's right edge. With the edge
// at 20 the limit is 16: x 10 draws from 1 to 6, x 15.5 from 0 to 0.5, and from 16 on the result
// is 0, which ForwardMove takes as no move.
float CAAI::GetOffsetX(CShape* pShape)
{
    if (!pShape) {
        return 0.0f;
    }
    const float fLimit = GetCurrentViewMaxX() - 4.0f;
    const float x = pShape->GetPosX();
    if (x >= fLimit) {
        return 0.0f;
    }
    const float fLow = x + 1.0f >= fLimit ? 0.0f : 1.0f;
    return vx::math::MathRandFloat(fLow, fLimit - x);
}

// Tells whether owner and target share a corner. With the left edge at 0, an owner at (2, -3) and
// a target at (4, -2.5) do. AttackOrEvade then circles, as stepping away would only press the
// owner against the edge.
int CAAI::InCorner()
{
    CShape* pTarget = GetTarget();
    if (!m_pOwner || !m_pOwner->IsArrive() || !pTarget) {
        return 0;
    }
    const Bounds b = SceneBounds();
    const float ox = m_pOwner->GetPosX(), oy = m_pOwner->GetPosY();
    const float tx = pTarget->GetPosX(), ty = pTarget->GetPosY();
    const bool bSide = (ox < b.minX + 2.5f && tx < b.minX + 4.5f) || (ox > b.maxX - 2.5f && tx > b.maxX - 4.5f);
    const bool bDepth = (oy < -2.5f && ty < -2.0f) || (oy > -1.0f && ty > -1.5f);
    return bSide && bDepth ? 1 : 0;
}

// ---- States ----

namespace {

// A chosen skill: attack when ready and the draw passes, else evade (when
// ready, when the brain evades, or always after a hit while wandering) or stay.
void AttackOrEvade(CAAI* pAI, float fRate, bool bAlwaysEvade)
{
    CShape* pOwner = pAI->GetOwner();
    const uint32_t dwSkill = pAI->ChooseSkill();
    const bool bReady = pOwner->CheckSkillCooldown(static_cast<int>(dwSkill));
    // A ready skill that loses the draw leads to an evasion. A cooling one with neither evade flag
    // set changes nothing, so STAND tries again at its next step.
    if (bReady && Rand01() < fRate) {
        pAI->AttackMove();
        pAI->SwitchTo(CAAI::RUN_ATTACK);
    } else if (bReady || bAlwaysEvade || pAI->m_nEvade != 0) {
        if (pAI->InCorner() == 1) {
            pAI->CircleMove();
            pAI->SwitchTo(CAAI::RUN_CIRCLE);
        } else {
            pAI->AwayMove();
            pAI->SwitchTo(CAAI::RUN_ARRAY);
        }
    }
}

// A hit: the attacker becomes the target; without one the brain wanders.
CShape* TakeAttacker(CAAI* pAI)
{
    // Cleared first so that one hit is answered once.
    pAI->ClearAttacked();
    CShape* pAttacker = pAI->GetAttacker();
    pAI->SetTarget(pAttacker);
    if (!pAttacker) {
        pAI->ArroundMove();
        pAI->SwitchTo(CAAI::RUN_ARROUND);
    }
    return pAttacker;
}

}  // namespace

// Runs through every SwitchTo(STAND), so both waiting times count from the latest entry.
void AI_STAND::Reset()
{
    m_dwStart = vx::time::GetCurTime();
}

// A hit is answered at once, even within the think time. After that time an enemy in reach of the
// search comes first, then the walk forward while the page shows its go state, and wandering only
// after the longer stand time.
void AI_STAND::Doing(CAAI* pAI)
{
    const uint32_t dwNow = vx::time::GetCurTime();
    if (pAI->IsAttacked()) {
        if (TakeAttacker(pAI)) {
            AttackOrEvade(pAI, pAI->m_fDeAttackRate, false);
        }
        return;
    }
    // The unsigned difference stays right when the clock wraps round.
    if (dwNow - m_dwStart < pAI->m_dwThinkTime) {
        return;
    }
    pAI->LockNearAnemy();
    if (pAI->GetTarget()) {
        AttackOrEvade(pAI, pAI->m_fAttackRate, false);
        return;
    }
    CInterface* pPages = gm::GetInterface();
    CMainScenePage* pPage = pPages ? pPages->GetMainScenePage() : nullptr;
    if (pPage && pPage->InShowGoState() == 1) {
        pAI->ForwardMove();
        pAI->SwitchTo(CAAI::RUN_FORWARD);
    } else if (dwNow - m_dwStart > pAI->m_dwStandTime) {
        pAI->ArroundMove();
        pAI->SwitchTo(CAAI::RUN_ARROUND);
    }
}

void AI_RUN_ARROUND::Doing(CAAI* pAI)
{
    CShape* pOwner = pAI->GetOwner();
    if (pAI->IsAttacked()) {
        // The moves ignore an owner that is still walking, so the walk is stopped before the
        // answer is chosen.
        pOwner->StopMove();
        if (TakeAttacker(pAI)) {
            AttackOrEvade(pAI, pAI->m_fDeAttackRate, true);
        }
        return;
    }
    if (pOwner->IsArrive()) {
        pAI->SwitchTo(CAAI::STAND);
    }
}

// Checks for a possible attack at every step, not only on arrival, so the skill starts as soon as
// the target can be reached.
void AI_RUN_ATTACK::Doing(CAAI* pAI)
{
    CShape* pOwner = pAI->GetOwner();
    if (pAI->IsAttacked()) {
        // The hit counts as answered even when the draw fails; the owner then carries on towards
        // its present target.
        pAI->ClearAttacked();
        if (Rand01() < pAI->m_fDeAttackRate) {
            pOwner->StopMove();
            pAI->SetTarget(pAI->GetAttacker());
            pAI->AttackMove();
            pAI->SwitchTo(CAAI::RUN_ATTACK);
            return;
        }
    }
    CShape* pTarget = pAI->GetTarget();
    const uint32_t dwSkill = pAI->GetCurrentSkill();
    if (pTarget && dwSkill != 0 && CheckCanAttack(pOwner, pTarget, dwSkill) == 1) {
        pOwner->StopMove();
        pOwner->SetDirAngle(pOwner->GetPosX() < pTarget->GetPosX() ? 90.0f : -90.0f);
        pOwner->UseSkill(static_cast<int>(dwSkill), 0);
        // Picks the follow-up right after the use, so AI_SKILL already finds the next skill as the
        // current one.
        pAI->NextSkill();
        pAI->SwitchTo(CAAI::SKILL);
        return;
    }
    if (!pOwner->IsArrive()) {
        return;
    }
    // Arrived without being able to attack: the target has usually moved, so the approach is
    // repeated while the skill can be paid for; otherwise the owner retreats.
    if (!pTarget) {
        pAI->SwitchTo(CAAI::STAND);
    } else if (SkillPayable(pOwner, dwSkill)) {
        pAI->AttackMove();
    } else {
        pAI->AwayMove();
        pAI->SwitchTo(CAAI::RUN_ARRAY);
    }
}

// Retreat, circle and forward walks are not broken off by a hit. Its flag stays set, and STAND
// answers it first after the arrival.
void AI_RUN_ARRAY::Doing(CAAI* pAI)
{
    if (pAI->GetOwner()->IsArrive()) {
        pAI->SwitchTo(CAAI::STAND);
    }
}

void AI_RUN_CIRCLE::Doing(CAAI* pAI)
{
    if (pAI->GetOwner()->IsArrive()) {
        pAI->SwitchTo(CAAI::STAND);
    }
}

void AI_RUN_FORWARD::Doing(CAAI* pAI)
{
    if (pAI->GetOwner()->IsArrive()) {
        pAI->SwitchTo(CAAI::STAND);
    }
}

void AI_SKILL::Doing(CAAI* pAI)
{
    CShape* pOwner = pAI->GetOwner();
    CSkill* pSkill = pOwner->GetCurSkill();
    // Nothing is decided while the skill still plays; a hit taken meanwhile stays noted for the
    // state that follows.
    if (pSkill && !pSkill->IsFinish()) {
        return;
    }
    const uint32_t dwSkill = pAI->GetCurrentSkill();
    // A follow-up that is ready goes straight to the next approach, without STAND's think time or
    // attack draw. One still cooling ends the chain, since STAND chooses from the root again.
    if (dwSkill != 0 && pOwner->CheckSkillCooldown(static_cast<int>(dwSkill))) {
        pAI->AttackMove();
        pAI->SwitchTo(CAAI::RUN_ATTACK);
    } else {
        pAI->SwitchTo(CAAI::STAND);
    }
}
