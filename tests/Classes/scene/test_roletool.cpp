// The role tool on the sample role and on damaged and partial documents.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ToolRun.h"
#include "VeilPaths.h"


namespace {

// Standard output of the tool and its exit code.
std::string RunTool(const std::string& args, int* status)
{
    // The status comes back as RunToolCommand stores it, so callers decide whether to compare it
    // whole or take the exit code out of it.
    return RunToolCommand(std::string(ROLETOOL_EXE) + " " + args, status);
}

// The trailing slash matters, because the tests append bare file names to it.
const std::string kFixtures = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/scene/role/";

TEST(Roletool, PrintsTheSampleRole)
{
    int status = 0;
    // The names after the path ask for variables, and each one adds a "var" line at the end, in
    // the order given.
    const std::string out =
        RunTool(std::string(VEIL_SOURCE_DIR) + "/assets/devserver/role.json BAG_COUNT DW_TIME_VIP_LEVEL TITLE_TEXT", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out,
              "name Aster\nlevel 12\nvip 1\nattack 180\nhp 1000\nfree bag slots 25\n"
              "equip 1 u-sword-1 sword_01\nequip 2 u-armor-1 armor_01\nequip 3 u-helm-1 helmet_01\n"
              "equip 4 u-worn-4 cloth_00\nequip 5 u-worn-5 ring_04\nequip 6 u-worn-6 ring_05\n"
              "equip 7 u-worn-7 cloak_04\nequip 8 u-worn-8 helmet_02\nequip 9 u-worn-9 sword_03\n"
              "general 1 level 10 star 1 state 1 items 7\ngeneral 2 level 6 star 1 state 0 items 1\n"
              "general 4 level 8 star 1 state 0 items 1\ngeneral 5 level 3 star 1 state 0 items 0\n"
              "var BAG_COUNT 2\nvar DW_TIME_VIP_LEVEL 3\nvar TITLE_TEXT \"Wanderer\"\n");
}

TEST(Roletool, DamagedAndPartialDocuments)
{
    struct Case {
        // The text in expect is a required beginning of the output, not the whole of it.
        const char* file;
        int exit;
        const char* expect;
    } cases[] = {
        {"truncated.json", 1, ""},
        {"no-roleid.json", 1, ""},
        {"partial.json", 0, "name Wren\nlevel 3\nvip 0\nattack 0\nhp 0\nfree bag slots 0\n"},
        {"hostile.json", 0, "name Wren\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        int status = 0;
        const std::string out = RunTool(kFixtures + c.file, &status);
        // The stored value is a wait status, so an exit code of 1 has to be extracted before it is
        // compared.
        EXPECT_EQ(WEXITSTATUS(status), c.exit);
        // An empty expectation matches any output, so the two failing documents are judged by
        // their exit code alone.
        EXPECT_EQ(out.compare(0, std::string(c.expect).size(), c.expect), 0) << out;
    }
    // The partial document's item misses its property array: owned, but not decoded whole.
    int status = 0;
    EXPECT_NE(RunTool(kFixtures + "partial.json", &status).find("equip 0 w-1 sword_01"), std::string::npos);
}

}  // namespace
