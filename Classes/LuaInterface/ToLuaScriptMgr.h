#pragma once
// Suspended scripts and their blocking waits. Only the frame's loop entry is
// here so far; with no wait registered it has nothing to resume.

class CToLuaScriptMgr {
public:
    static CToLuaScriptMgr* GetInstance();
    // Resumes at most one finished wait per frame.
    void Loop() {}
};
