#pragma once
// Binding tables run in a host of each package: every row's code is run and
// its result compared with the row's expected text.

#include <gtest/gtest.h>

#include <string>

#include "LuaEval.h"
#include "LuaInterface/ToLuaScript.h"

// host(bFull) gives a host of the full (true) or the scene (false) package.
template <class HostFn, size_t N>
void CheckRowsInBothPackages(HostFn host, const LuaRow (&rows)[N])
{
    for (bool bFull : {true, false}) {
        CToLuaScript& h = host(bFull);
        for (const LuaRow& r : rows) {
            SCOPED_TRACE(std::string(bFull ? "full: " : "scene: ") + r.code);
            const std::string got = RunLuaRow(h.GetLuaState(), r.code);
            EXPECT_TRUE(LuaRowMatches(r.expect, got)) << "want: " << r.expect << "\n got: " << got;
        }
    }
}
