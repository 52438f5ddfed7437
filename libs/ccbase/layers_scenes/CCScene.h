#pragma once
// Root of the tree the director draws: a full-window node anchored at its
// centre and placed by its lower-left corner, so it maps with the identity.

#include "base_nodes/CCNode.h"

namespace cc {

class CCScene : public CCNode {
public:
    CCScene();
    ~CCScene() override;

    // Autoreleased, initialised scene.
    static CCScene* create();

    // Content size = the director's window size.
    bool init() override;
};

}  // namespace cc
