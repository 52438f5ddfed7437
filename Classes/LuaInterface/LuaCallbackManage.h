#pragma once
// Non-blocking script waits. Only the frame's loop entry is here so far; with
// no wait registered it has nothing to fire.

class LuaCallbackManage {
public:
    static LuaCallbackManage* GetInstance();
    // Fires every finished wait.
    void Loop() {}
};
