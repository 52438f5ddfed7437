#pragma once
// A running skill of an actor. Only what the script waits ask of it is here so
// far: whether it has finished.

#include "scene/GameObject.h"

class CSkill : public CGameObject {
public:
    bool IsFinish() const { return m_bFinish; }
    void EnableFinish(bool bFinish) { m_bFinish = bFinish; }

private:
    bool m_bFinish = false;
};
