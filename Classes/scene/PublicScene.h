#pragma once
// The concrete scene: the scene plus the messages that keep the other clients
// of a shared scene informed (they come with the peer synchronisation).

#include "scene/Scene.h"

class CPublicScene : public CScene {
public:
    CPublicScene() = default;
    ~CPublicScene() override = default;
};
