#pragma once
// The auto-fight brain an actor embeds: a weighted tree of skill chains, a
// distance heap of enemies and seven small states (stand, wander, go to attack,
// back away, side-step, walk on, wait for the skill). Targets, attackers and
// lock requests are kept as kind and id and looked up on each use, so a parked
// or freed actor is never reached through a kept pointer. Main thread only.

#include <cstdint>
#include <vector>

class CShape;
class CAAI;

// One node of the skill tree; children in insertion order.
struct SkillNode {
    uint32_t dwWeight = 0;
    uint32_t dwSkillID = 0;
    SkillNode* pParent = nullptr;
    SkillNode* pPrev = nullptr;
    SkillNode* pNext = nullptr;
    SkillNode* pChild = nullptr;
};

class SkillTree {
public:
    SkillTree();
    ~SkillTree();
    SkillTree(const SkillTree&) = delete;
    SkillTree& operator=(const SkillTree&) = delete;

    // Builds the chains of the AI id over the normal skill and slot skills 1-4; 1.
    int LoadCSVFile(int nAIID, int nNormal, int s1, int s2, int s3, int s4);
    // Appends (skill, weight) under the parent when the skill is allowed and
    // depth <= 4, then its follow-ups from the "aiskilltree" table at depth + 1.
    void AddSkillNodeForCsv(SkillNode* pParent, uint32_t dwSkill, uint32_t dwWeight, uint32_t dwDepth,
                            const uint32_t allowed[5]);
    // Walks one weighted step from the current node; 1.
    int FindNextSkill();
    // Frees the node and its children (and, below the top call, its following siblings).
    void DeleteSkillNode(SkillNode* pNode, uint32_t dwDepth);
    // Only the root left.
    void Clear();

    SkillNode* GetRoot() { return &m_root; }
    SkillNode* GetCurrent() const { return m_pCurrent; }
    void SetCurrent(SkillNode* p) { m_pCurrent = p; }
    // The current node's skill; 0 without one (an empty tree reads as no skill).
    uint32_t GetCurrentSkill() const { return m_pCurrent ? m_pCurrent->dwSkillID : 0; }

private:
    SkillNode m_root;
    SkillNode* m_pCurrent = nullptr;
};

// Binary min-heap of actors by x-y distance to the owner; entry 0 unused.
class AIHeap {
public:
    AIHeap();
    void Push(CShape* pShape);
    void Clear() { m_nCount = 1; }
    CShape* Top() const { return m_nCount > 1 ? m_vEntries[1] : nullptr; }
    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return static_cast<int>(m_vEntries.size()); }
    void SetOwner(CShape* p) { m_pOwner = p; }
    static int CompareShapes(CShape* pOwner, CShape* a, CShape* b);

private:
    CShape* m_pOwner = nullptr;
    std::vector<CShape*> m_vEntries;
    int m_nCount = 1;
};

class AI_DOING {
public:
    virtual ~AI_DOING() = default;
    virtual void Doing(CAAI* pAI) = 0;
    virtual void Reset() {}
};

class AI_STAND : public AI_DOING {
public:
    void Doing(CAAI* pAI) override;
    void Reset() override;
    uint32_t m_dwStart = 0;
};
class AI_RUN_ARROUND : public AI_DOING {
public:
    void Doing(CAAI* pAI) override;
};
class AI_RUN_ATTACK : public AI_DOING {
public:
    void Doing(CAAI* pAI) override;
};
class AI_RUN_ARRAY : public AI_DOING {
public:
    void Doing(CAAI* pAI) override;
};
class AI_RUN_CIRCLE : public AI_DOING {
public:
    void Doing(CAAI* pAI) override;
};
class AI_RUN_FORWARD : public AI_DOING {
public:
    void Doing(CAAI* pAI) override;
};
class AI_SKILL : public AI_DOING {
public:
    void Doing(CAAI* pAI) override;
};

class CAAI {
public:
    enum { STAND = 0, RUN_ARROUND, RUN_ATTACK, RUN_ARRAY, RUN_CIRCLE, RUN_FORWARD, SKILL, STATE_COUNT };

    CAAI();
    ~CAAI() = default;
    CAAI(const CAAI&) = delete;
    CAAI& operator=(const CAAI&) = delete;

    void AutoFighting(CShape* pOwner, uint32_t dwAIID);
    void Reset();
    void Logic();
    void Attach();

    // Lock requests of the hang-up flow.
    void SetLockAnemy(CShape* pShape);
    void UpdateAnemy();
    void Lock() { m_bLock = true; }
    void UnLock() { m_bLock = false; }
    bool IsLocked() const { return m_bLock; }
    void SetDeAttack(CShape* pAttacker);

    void LockNearAnemy();
    void ArroundMove();
    void AttackMove();
    void CircleMove();
    void AwayMove();
    void ForwardMove();
    int InCorner();
    float GetOffsetX(CShape* pShape);

    // ---- Used by the states ----
    CShape* GetOwner() const { return m_pOwner; }
    uint32_t GetAIID() const { return m_dwAIID; }
    // The kept target looked up in the current scene; null once gone.
    CShape* GetTarget() const;
    void SetTarget(CShape* pShape);
    void ClearTarget() { m_nTargetKind = 0, m_dwTargetID = 0; }
    CShape* GetAttacker() const;
    bool IsAttacked() const { return m_bAttacked; }
    void ClearAttacked() { m_bAttacked = false; }
    void SwitchTo(int nState);
    int GetStateIndex() const { return m_nState; }
    // Chooses the next skill from the root; the skill id (0 = none).
    uint32_t ChooseSkill();
    // After a skill: the next one of the chain, or the root's first child when unaffordable.
    void NextSkill();
    uint32_t GetCurrentSkill() const { return m_tree.GetCurrentSkill(); }
    SkillTree& GetTree() { return m_tree; }
    AIHeap& GetHeap() { return m_heap; }
    AI_STAND& GetStand() { return m_stand; }

    uint32_t m_dwAIID = 0;
    uint32_t m_dwThinkTime = 0;
    float m_fAttackRate = 0.0f;
    float m_fDeAttackRate = 0.0f;
    uint32_t m_dwStandTime = 0;
    int m_nEvade = 0;
    int m_nAttackOffset = 0;

private:
    bool m_bAttacked = false;
    int m_nAttackerKind = 0;
    uint32_t m_dwAttackerID = 0;
    SkillTree m_tree;
    AIHeap m_heap;
    CShape* m_pOwner = nullptr;
    int m_nState = STAND;
    int m_nTargetKind = 0;
    uint32_t m_dwTargetID = 0;
    int m_nLockKind = 0;
    uint32_t m_dwLockID = 0;
    bool m_bLock = false;
    AI_STAND m_stand;
    AI_RUN_ARROUND m_arround;
    AI_RUN_ATTACK m_attack;
    AI_RUN_ARRAY m_away;
    AI_RUN_CIRCLE m_circle;
    AI_RUN_FORWARD m_forward;
    AI_SKILL m_skill;
    AI_DOING* m_states[STATE_COUNT];
};
