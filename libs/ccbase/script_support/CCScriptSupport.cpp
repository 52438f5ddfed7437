/*
 * Creates the shared script engine manager on demand and builds autoreleased entries that hold a
 * script handler number. Both entry types draw their id from one counter through the base
 * constructor, so they share a single sequence.
 */
#include "script_support/CCScriptSupport.h"

namespace cc {

namespace {
CCScriptEngineManager* s_pSharedScriptEngineManager = nullptr;
int s_nextEntryId = 0;
}  // namespace

CCScriptEngineManager* CCScriptEngineManager::sharedManager() {
    if (!s_pSharedScriptEngineManager) {
        s_pSharedScriptEngineManager = new CCScriptEngineManager();
    }
    return s_pSharedScriptEngineManager;
}

void CCScriptEngineManager::purgeSharedManager() {
    delete s_pSharedScriptEngineManager;
    // Resetting the pointer lets a later sharedManager call build a fresh manager instead of
    // returning the deleted one.
    s_pSharedScriptEngineManager = nullptr;
}

// The counter is raised before use, so ids start at 1, and two entries for the same handler still
// get different ids.
CCScriptHandlerEntry::CCScriptHandlerEntry(int handler) : m_nHandler(handler), m_nEntryId(++s_nextEntryId) {}

CCScriptHandlerEntry* CCScriptHandlerEntry::create(int handler) {
    CCScriptHandlerEntry* entry = new CCScriptHandlerEntry(handler);
    entry->autorelease();
    return entry;
}

CCTouchScriptHandlerEntry::CCTouchScriptHandlerEntry(int handler, bool isMultiTouches, int priority,
                                                     bool swallowsTouches)
    : CCScriptHandlerEntry(handler),
      m_bIsMultiTouches(isMultiTouches),
      m_nPriority(priority),
      m_bSwallowsTouches(swallowsTouches) {}

CCTouchScriptHandlerEntry* CCTouchScriptHandlerEntry::create(int handler, bool isMultiTouches, int priority,
                                                             bool swallowsTouches) {
    CCTouchScriptHandlerEntry* entry =
        new CCTouchScriptHandlerEntry(handler, isMultiTouches, priority, swallowsTouches);
    entry->autorelease();
    return entry;
}

}  // namespace cc
