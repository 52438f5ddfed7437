#pragma once
// A running skill of an actor. Only what the object pool, the script waits and
// the actor's skill use ask of it are here so far.

#include "scene/GameObject.h"
#include "scene/Shape.h"

// Fills the attack type, box, radius, AI name, hard straight, break flag,
// talk id and cooldown of the skill-table row of the id; false without the table.
bool ReadSkillRow(int nSkillID, tagSkillInfo& info);

class CSkill : public CGameObject {
public:
    CSkill();
    explicit CSkill(int nSkillID);
    ~CSkill() override = default;

    // Prepares a pooled skill object for another skill id.
    void ReInit(int nSkillID);
    int GetSkillID() const { return m_nSkillID; }
    bool IsFinish() const { return m_bFinish; }
    void EnableFinish(bool bFinish) { m_bFinish = bFinish; }
    // A new skill breaks this one: it ends at once.
    void OnBreakSkill() { m_bFinish = true; }
    // Every caster can pay for a skill until the costs are read from the table.
    bool MeetSkill() { return true; }
    void StartSkill() { m_bFinish = false; }
    void SetCaster(int nKind, uint32_t dwID)
    {
        m_nCasterKind = nKind;
        m_dwCasterID = dwID;
    }
    void SetTarget(int nKind, uint32_t dwID)
    {
        m_nTargetKind = nKind;
        m_dwTargetID = dwID;
    }
    int GetTargetKind() const { return m_nTargetKind; }
    uint32_t GetTargetID() const { return m_dwTargetID; }
    int GetCasterKind() const { return m_nCasterKind; }
    uint32_t GetCasterID() const { return m_dwCasterID; }
    void SetPreset(int n) { m_nPreset = n; }
    int GetPreset() const { return m_nPreset; }
    tagSkillInfo& GetSkillInfo() { return m_info; }
    void SetCoolDownStart(uint32_t dw) { m_dwCoolDownStart = dw; }
    uint32_t GetCoolDownStart() const { return m_dwCoolDownStart; }

private:
    int m_nSkillID = 0;
    bool m_bFinish = false;
    int m_nCasterKind = 0;
    uint32_t m_dwCasterID = 0;
    int m_nPreset = 0;
    int m_nTargetKind = 0;
    uint32_t m_dwCoolDownStart = 0;
    uint32_t m_dwTargetID = 0;
    tagSkillInfo m_info;
};
