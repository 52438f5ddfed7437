#pragma once
// The one scene of the game: an empty scene whose only child is the game layer.

namespace cc {
class CCScene;
}

class HelloWorld {
public:
    // A new (autoreleased) scene holding GameManager::GetInstance().
    static cc::CCScene* scene();
};
