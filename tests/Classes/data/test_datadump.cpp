// The datadump tool on the committed sample content.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ToolRun.h"
#include "VeilPaths.h"


namespace {

// Standard output of the tool and its exit code.
std::string Dump(const std::string& args, int* status)
{
    // The assets folder of the source tree is the tool's first argument, and args follows it
    // unquoted, so spaces separate the arguments.
    return RunToolCommand(std::string(DATADUMP_EXE) + " " + VEIL_SOURCE_DIR + "/assets " + args, status);
}

TEST(Datadump, PrintsACellAndRecords)
{
    int status = 0;
    // The cell is printed alone with one line break, so the whole output can be compared.
    EXPECT_EQ(Dump("goods sword_01 nameid", &status), "40101\n");
    EXPECT_EQ(status, 0);

    const std::string tower = Dump("--tower 1", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(tower.find("stage 1 CREATE_SHOW"), std::string::npos) << tower;
    EXPECT_NE(tower.find("monster origid 10102 objid 3 at (460, 380) slow"), std::string::npos) << tower;

    EXPECT_NE(Dump("--skill 1003", &status).find("function Skill_Slash"), std::string::npos);
    EXPECT_NE(Dump("--road 301", &status).find("7 39 71 103 135"), std::string::npos);

    // Failures leave standard output empty and show only in the exit code.
    EXPECT_EQ(Dump("goods no_such_row nameid", &status), "");
    EXPECT_NE(status, 0);
    EXPECT_EQ(Dump("--tower 99", &status), "");
    EXPECT_NE(status, 0);
}

}  // namespace
