#pragma once
// Rows of binding calls, each run in a host of either script package: a Lua
// expression, or a block when it starts with "do ", and the text of its result
// ("error: " and a part of the message for a raised error).

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "LuaEval.h"
#include "LuaInterface/ToLuaScript.h"

struct BindingRow {
    const char* code;
    const char* expect;
};

inline std::string RunBindingRow(CToLuaScript& host, const std::string& code)
{
    const std::string expr = code.rfind("do ", 0) == 0 ? "(function() " + code.substr(3) + " end)()" : code;
    return EvalLua(host.GetLuaState(), expr);
}

// Every row in a host of each package; host(bFull) makes one.
template <class MakeHost, size_t N>
void CheckBindingRows(MakeHost&& host, const BindingRow (&rows)[N])
{
    for (bool bFull : {true, false}) {
        CToLuaScript& h = host(bFull);
        for (const BindingRow& r : rows) {
            SCOPED_TRACE(std::string(bFull ? "full: " : "scene: ") + r.code);
            const std::string got = RunBindingRow(h, r.code);
            const std::string want = r.expect;
            if (want.rfind("error: ", 0) == 0) {
                EXPECT_NE(std::string::npos, got.find(want.substr(7))) << got;
            } else {
                EXPECT_EQ(want, got);
            }
        }
    }
}
