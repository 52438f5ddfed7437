#pragma once
// A running skill of an actor. Only what the object pool calls is here so far.

#include "scene/GameObject.h"

class CSkill : public CGameObject {
public:
    CSkill();
    ~CSkill() override = default;

    // Prepares a pooled skill object for another skill id.
    void ReInit(int nSkillID) { m_nSkillID = nSkillID; }
    int GetSkillID() const { return m_nSkillID; }

private:
    int m_nSkillID = 0;
};
