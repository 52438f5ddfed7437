/*
 * Every operation here is an empty body, so no argument is read and the manager keeps no state.
 */
#include "actions/CCActionManager.h"

namespace cc {

CCActionManager::CCActionManager() {}

CCActionManager::~CCActionManager() {}

void CCActionManager::update(float) {}

void CCActionManager::pauseTarget(CCObject*) {}

void CCActionManager::resumeTarget(CCObject*) {}

void CCActionManager::removeAllActionsFromTarget(CCObject*) {}

}  // namespace cc
