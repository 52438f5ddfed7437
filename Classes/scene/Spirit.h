#pragma once
// One pet (elf) of the role: not a scene object. Only its position as the
// player's follower is here so far.

#include <map>

class CSpirit {
public:
    CSpirit() = default;
    ~CSpirit() = default;
    CSpirit(const CSpirit&) = delete;
    CSpirit& operator=(const CSpirit&) = delete;

    void SetPosX(float x) { m_fPosX = x; }
    void SetPosY(float y) { m_fPosY = y; }
    float GetPosX() const { return m_fPosX; }
    float GetPosY() const { return m_fPosY; }

    // Combat: equipped skills by slot and studied skills by id (level).
    int GetSkillStudied(int nSkillID) const
    {
        const auto it = m_mapStudiedSkill.find(nSkillID);
        return it == m_mapStudiedSkill.end() ? 0 : it->second;
    }
    std::map<int, int> m_mapEquipedSkill;
    std::map<int, int> m_mapStudiedSkill;

private:
    float m_fPosX = 0.0f;
    float m_fPosY = 0.0f;
};
