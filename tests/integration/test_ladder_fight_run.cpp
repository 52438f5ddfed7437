// veilclient headless at 960 x 640 plays tests/fixtures/ladder-fight.input
// against devserver's sample world: the PvP browser's ladder card enters
// scene 1109, where the ladder page opens; the page's three requests
// reach devserver at their lengths, the five opponents' models are drawn in
// their boxes and the daily reward claim sends its 10 bytes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

// Pixels of the box unlike the ladder backdrop (0x1c2430) and the box frame.
int LadderModelPixels(const Png& shot, int left, int bottom, int right, int top)
{
    return countPixels(shot, left, bottom, right, top,
                       [](const Rgb& c) { return colourDiff(c, Rgb {0x1c, 0x24, 0x30}) > 40; });
}

TEST(integration_ladder_fight, browser_card_opens_the_ladder_with_five_models)
{
    DevServerProcess server({"--world", "--var", "mainbar_vicon_2=1", "--var", "function_offlinevs=1", "--var",
                             "s_20=1", "--role-level", "20"});
    ASSERT_TRUE(server.ok());
    TempDir dir("ladderrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/ladder-fight.input";
    const std::string shot = dir.file("ladder.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    for (const std::string& line : missingResourceLines(
             run.out, {"tianti", "biaotibeijingtiao", "highladder", "(StaticNormal4/", "(StaticNormal8/", "Model["})) {
        ADD_FAILURE() << line;
    }

    EXPECT_EQ(server.grep("devserver: scene request 1109").size(), 1u) << server.log();
    // The page's requests in the ladder scene at their lengths: ranks 158,
    // records 18, opponents 10, the claim 10 (the town asked for the ranks too).
    struct Want {
        const char* what;
        size_t bytes;
    } wants[] = {{"ladder-rank", 158}, {"ladder-record", 18}, {"ladder-fighters", 10}, {"ladder-reward", 10}};
    for (const Want& w : wants) {
        std::vector<std::string> hex;
        for (const std::string& line : server.grep(std::string("scene ") + w.what + " conn")) {
            const size_t at = line.find("scene 1109 bytes ");
            if (at != std::string::npos) hex.push_back(line.substr(at + 17));
        }
        ASSERT_EQ(hex.size(), 1u) << w.what << "\n" << server.log();
        EXPECT_EQ(hex[0].size(), w.bytes * 2) << w.what;
    }

    const Png page = readPng(dir.file("ladder-page.png"));
    if (const char* keep = std::getenv("VEIL_KEEP_SHOTS")) {
        std::system((std::string("cp ") + dir.file("ladder-page.png") + " " + keep).c_str());
    }
    ASSERT_TRUE(page.ok);
    // highladderchallengepage.xml: model box k is 290 + 132 k .. + 126 x 196 .. 382.
    for (int k = 0; k < 5; ++k) {
        const int x = 290 + 132 * k;
        EXPECT_GT(LadderModelPixels(page, x + 10, 210, x + 116, 370), 600) << "the model of opponent " << k;
    }
}

}  // namespace
