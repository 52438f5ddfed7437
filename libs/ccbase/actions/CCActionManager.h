#pragma once
// Keeps running actions per target. No action type exists in this engine, so
// no target ever holds actions: every operation finds nothing to do. It stays
// because the director schedules it and nodes pause, resume and clear their
// (empty) action lists through it on enter, exit and cleanup.

#include "cocoa/CCObject.h"

namespace cc {

class CCActionManager : public CCObject {
public:
    CCActionManager();
    ~CCActionManager() override;

    // Advances the actions of every unpaused target.
    void update(float dt) override;

    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);
    void removeAllActionsFromTarget(CCObject* target);
};

}  // namespace cc
