#pragma once
// Where node, layer, timer and observer events would reach a script engine.
// No engine is ever attached (the game's Lua host is separate), so every hook
// is empty.

#include "cocoa/CCObject.h"

namespace cc {

// Interface a script engine would implement; none exists in this system.
class CCScriptEngineProtocol {
public:
    virtual ~CCScriptEngineProtocol() {}
};

class CCScriptEngineManager {
public:
    // Created on first use, with no engine.
    static CCScriptEngineManager* sharedManager();
    static void purgeSharedManager();

    // Always null here.
    CCScriptEngineProtocol* getScriptEngine() const { return m_pScriptEngine; }

private:
    CCScriptEngineManager() : m_pScriptEngine(nullptr) {}
    CCScriptEngineProtocol* m_pScriptEngine;
};

class CCScriptHandlerEntry : public CCObject {
public:
    // Autoreleased; entry ids come from a process-wide counter starting at 1.
    static CCScriptHandlerEntry* create(int handler);

    int getHandler() const { return m_nHandler; }
    int getEntryId() const { return m_nEntryId; }

protected:
    explicit CCScriptHandlerEntry(int handler);

    int m_nHandler;
    int m_nEntryId;
};

class CCTouchScriptHandlerEntry : public CCScriptHandlerEntry {
public:
    static CCTouchScriptHandlerEntry* create(int handler, bool isMultiTouches, int priority, bool swallowsTouches);

    bool isMultiTouches() const { return m_bIsMultiTouches; }
    int getPriority() const { return m_nPriority; }
    bool getSwallowsTouches() const { return m_bSwallowsTouches; }

private:
    CCTouchScriptHandlerEntry(int handler, bool isMultiTouches, int priority, bool swallowsTouches);

    bool m_bIsMultiTouches;
    int m_nPriority;
    bool m_bSwallowsTouches;
};

}  // namespace cc
