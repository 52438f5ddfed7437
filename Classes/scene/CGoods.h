#pragma once
// An item lying in the scene. Only what the object pool calls is here so far.

#include "scene/GameObject.h"

class CGoods : public CGameObject {
public:
    CGoods();
    ~CGoods() override = default;
};
