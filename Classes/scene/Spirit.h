#pragma once
// One pet (elf) of the role: not a scene object. Only its position as the
// player's follower is here so far.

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

private:
    float m_fPosX = 0.0f;
    float m_fPosY = 0.0f;
};
