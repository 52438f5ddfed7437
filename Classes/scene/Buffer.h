#pragma once
// A status effect on an actor. Only what the object pool calls is here so far.

#include "scene/GameObject.h"

class CBuffer : public CGameObject {
public:
    CBuffer();
    ~CBuffer() override = default;
};
