// veilclient headless at 960 x 640 plays the escort activity's fights against
// devserver (--open-fights), from the town by input steps (the activity
// list's escort row, the escort page, its 劫镖 to the plunder page), to each of
// their ends, and shows the player back afterwards:
// - the escort run: the started vehicle's cart rolls to the far end of the
//   escort scene; the server's notice ends the run and its 确定 leads to town;
// - the plunder won: the player strikes the cart down; the server's notice
//   leads to town, where the plunder page opens again;
// - the plunder lost: the player falls; the defeat page's leave leads to town
//   and the plunder page.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

struct EscortCase {
    std::vector<const char*> inputs;  // tests/fixtures/way-out/NAME.input, played one after the other
    std::vector<std::string> server;  // devserver's switches besides the common ones
    std::vector<const char*> shots;   // the last is back
    std::vector<const char*> logged;  // devserver lines that must each appear once
};

const EscortCase kCases[] = {
    {{"escort", "escort-arrived"},
     {},
     {"escort-page", "escort-run", "escort-arrived", "escort-back"},
     {"escort run scene 2007", "escort run over (cart arrived)", "(escort reward)"}},
    {{"escort", "plunder", "plunder-won"},
     {},
     {"plunder-page", "plunder-fight", "plunder-won", "plunder-won-back"},
     {"plunder fight scene 2008", "plunder fight won (cart fallen)", "(plunder reward)"}},
    {{"escort", "plunder", "plunder-lost"},
     {"--plunder-fall"},
     {"plunder-fight", "plunder-defeat", "plunder-lost-back"},
     {"plunder fight scene 2008"}},
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Play(const EscortCase& c, const char* dirName)
{
    std::vector<std::string> args = {"--world", "--open-fights"};
    args.insert(args.end(), c.server.begin(), c.server.end());
    DevServerProcess server(args);
    ASSERT_TRUE(server.ok());
    TempDir dir(dirName);
    const std::string script = dir.file("steps.input");
    {
        std::ofstream out(script);
        for (const char* input : c.inputs) {
            out << ReadFile(std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/way-out/" + input + ".input");
        }
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), script, dir.file("last.png"), 60000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("back-by"), std::string::npos) << run.out;
    for (const std::string& line : missingResourceLines(run.out, {".wav", ".png", ".xml", ".lua", "Model["})) {
        ADD_FAILURE() << line;
    }
    EXPECT_TRUE(server.grep("is not in the scene configuration").empty()) << server.log();
    for (const char* line : c.logged) {
        EXPECT_EQ(server.grep(line).size(), 1u) << line << "\n" << server.log();
    }
    for (const char* shot : c.shots) {
        EXPECT_TRUE(readPng(dir.file(std::string(shot) + ".png")).ok) << shot;
    }
    // Back in town: the town asked for once at the login and once more at the end.
    EXPECT_EQ(server.grep("devserver: scene request 1000 ").size(), 2u) << server.log();
}

TEST(integration_escort_fights, escort_run_arrives)
{
    Play(kCases[0], "escortarrived");
}

TEST(integration_escort_fights, plunder_won)
{
    Play(kCases[1], "plunderwon");
}

TEST(integration_escort_fights, plunder_lost)
{
    Play(kCases[2], "plunderlost");
}

}  // namespace
