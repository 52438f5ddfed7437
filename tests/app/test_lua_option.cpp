// The developer option --lua: a Lua text run in a full-package script host
// once the game is up.

#include <gtest/gtest.h>

#include "ClientRun.h"

namespace {

TEST(VeilclientLua, RunsTheTextInAFullPackageHost) {
    const RunResult run = runClient("--dev --lua " + quoted("print(RECTF(1,2,3,4).bottom)") + " --frames 2");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("\n4\n"), std::string::npos) << run.out;
}

TEST(VeilclientLua, NeedsDeveloperModeAndAText) {
    for (const char* args : {"--lua 'print(1)' --frames 1", "--dev --lua", "--dev --lua ''"}) {
        SCOPED_TRACE(args);
        const RunResult run = runClient(std::string(args) + " 2>/dev/null");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
