#pragma once
// Non-blocking script waits. Only the frame's loop entry is here so far; with
// no wait registered it has nothing to fire.

class LuaCallbackManage {
public:
    static LuaCallbackManage* GetInstance();
    // Fires every finished wait.
    void Loop() {}
    // The message box was answered yes (OK) or no; 1.
    int ontouchyes() { return 1; }
    int ontouchno() { return 1; }
};
