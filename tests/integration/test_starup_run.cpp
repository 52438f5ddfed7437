// veilclient headless at 960 x 640 plays tests/fixtures/starup.input against
// devserver's sample world: the bag sword's goods popup leads to the star-up
// page, one step goes to the server as "s_equipupstar", and the server's
// result (a client call) reaches the page as a notice and the success effect.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"

namespace {

constexpr unsigned kWidth = 960;
constexpr unsigned kHeight = 640;

TEST(integration_starup, the_popup_opens_the_star_up_page_and_a_step_is_answered)
{
    DevServerProcess server({"--world", "--var", "function_upstar=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("staruprun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/starup.input";
    const std::string shot = dir.file("starup.png");
    const std::string http = "http://127.0.0.1:" + std::to_string(server.httpPort());
    const std::string args = "--width 960 --height 640 --assets " + quoted(std::string(VEIL_SOURCE_DIR) + "/assets") +
                             " --server-list " + quoted(http + "/serverlist.xml") + " --account-service " +
                             quoted(http) + " --channel-token dev-channel-token --frames 9000 --screenshot " +
                             quoted(shot) + " --input-script " + quoted(scriptPath);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_EQ(server.grep("notify s_equipupstar u-sword-2").size(), 1u) << server.log();

    // The server's result reached the page: its notice ("+1", white) stands
    // in the notice box 1101 (40-460 x 140-230), which is otherwise the page's
    // pale background (no channel above 230).
    const Png frame = readPng(shot);
    ASSERT_TRUE(frame.ok);
    ASSERT_EQ(frame.width, kWidth);
    int white = 0;
    for (int y = 140; y < 230; ++y) {
        for (int x = 40; x < 460; ++x) {
            const size_t i = (static_cast<size_t>(kHeight - 1 - y) * frame.width + static_cast<size_t>(x)) * 4;
            white += frame.rgba[i] >= 245 && frame.rgba[i + 1] >= 245 && frame.rgba[i + 2] >= 245 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 5);
    // Star 0: ten unlit pips (icon 200, grey) in row 4001 from x 540, 34 apart,
    // sampled near each pip's lower-left corner.
    for (int i = 0; i < 10; ++i) {
        const int x = 540 + 34 * i + 4, y = 517;
        const size_t at = (static_cast<size_t>(kHeight - 1 - y) * frame.width + static_cast<size_t>(x)) * 4;
        const int r = frame.rgba[at], g = frame.rgba[at + 1], b = frame.rgba[at + 2];
        EXPECT_LT(std::abs(r - 0x50) + std::abs(g - 0x50) + std::abs(b - 0x50), 40) << "pip " << i << ": " << r << ","
                                                                                  << g << "," << b;
    }
}

}  // namespace
