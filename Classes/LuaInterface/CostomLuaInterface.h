#pragma once
// The 21 hand-written globals of every script host: the waiting globals that
// suspend the calling script until a touch, time, talk, guide or skill end,
// rcall (remote call and wait for the reply) and the two notifies.
//
// A waiting global called under the close-guide condition (or whose guide
// cannot be opened) creates no wait and ends the current run quietly: the code
// after the call does not run and the host stays runnable.

struct lua_State;

int tolua_CostomLuaInterface_open(lua_State* L);
