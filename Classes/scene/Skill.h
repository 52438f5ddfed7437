#pragma once
// A running skill of an actor. Only what the object pool and the script waits
// ask of it are here so far.

#include "scene/GameObject.h"

class CSkill : public CGameObject {
public:
    CSkill();
    ~CSkill() override = default;

    // Prepares a pooled skill object for another skill id.
    void ReInit(int nSkillID) { m_nSkillID = nSkillID; }
    int GetSkillID() const { return m_nSkillID; }
    bool IsFinish() const { return m_bFinish; }
    void EnableFinish(bool bFinish) { m_bFinish = bFinish; }

private:
    int m_nSkillID = 0;
    bool m_bFinish = false;
};
