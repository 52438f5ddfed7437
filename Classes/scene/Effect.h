#pragma once
// A visual effect in the scene. Only what the scene and the pool call is here
// so far.

#include "scene/GameObject.h"

class CEffect : public CGameObject {
public:
    CEffect();
    ~CEffect() override = default;
};
