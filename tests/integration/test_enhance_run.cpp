// veilclient headless at 960 x 640 plays input scripts against devserver's
// sample world. starup.input: the bag sword's goods popup leads to the star-up
// page, one step goes to the server as "s_equipupstar", and the server's
// result (a client call) reaches the page as a notice and the success effect.
// inherit.input: wearing a better helmet over the +5 worn one offers the
// inheritance page, whose blinking preview is saved; the inheritance is asked
// for and the helmet worn; the old helmet's star-up page then runs a ten-step
// series of answered steps.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "WireBytes.h"

namespace {

constexpr unsigned kWidth = 960;
constexpr unsigned kHeight = 640;

TEST(integration_enhance, the_popup_opens_the_star_up_page_and_a_step_is_answered)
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

struct Px {
    int r, g, b;
};
// The pixel at (x, y), y counted up from the bottom row as the layouts do.
Px px(const Png& frame, int x, int y)
{
    const size_t at = (static_cast<size_t>(kHeight - 1 - y) * frame.width + static_cast<size_t>(x)) * 4;
    return {frame.rgba[at], frame.rgba[at + 1], frame.rgba[at + 2]};
}

// Pixels of the box (left <= x < right, bottom <= y < top) that pass the test.
template <class F>
int countPixels(const Png& frame, int left, int bottom, int right, int top, F test)
{
    int n = 0;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) n += test(px(frame, x, y)) ? 1 : 0;
    }
    return n;
}

std::string runArgs(int httpPort, const std::string& script, const std::string& shot, int frames)
{
    const std::string http = "http://127.0.0.1:" + std::to_string(httpPort);
    return "--width 960 --height 640 --assets " + quoted(std::string(VEIL_SOURCE_DIR) + "/assets") +
           " --server-list " + quoted(http + "/serverlist.xml") + " --account-service " + quoted(http) +
           " --channel-token dev-channel-token --frames " + std::to_string(frames) + " --screenshot " + quoted(shot) +
           " --input-script " + quoted(std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/" + script);
}

TEST(integration_enhance, inheritance_then_a_ten_step_star_up)
{
    DevServerProcess server({"--world", "--new-helmet", "--vip", "6", "--var", "function_inherit=1", "--var",
                             "function_upstar=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("inheritrun");
    const std::string shot = dir.file("last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(runArgs(server.httpPort(), "inherit.input", shot, 9000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    // The inheritance of the worn +5 helmet into the new one, the 70-byte
    // wear and the wear script call, then ten answered ten-step requests: the
    // first with 1, the rest with 0.
    const std::vector<std::string> lines = server.lines();
    auto firstLine = [&](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    };
    const int inherit = firstLine("notify s_inherit u-helm-1,u-helm-2");
    const int wear = firstLine("wear u-helm-2 (70 bytes)");
    const int script = firstLine("page request s_takeupequip u-helm-2");
    const int star = firstLine("notify s_upstar10 u-helm-2,1");
    EXPECT_GE(inherit, 0) << server.log();
    EXPECT_LT(inherit, wear);
    EXPECT_LT(wear, script);
    EXPECT_LT(script, star);
    EXPECT_TRUE(server.recorded("wear", WireHead(17) + WireField("u-helm-2", 64))) << server.log();
    EXPECT_EQ(server.grep("notify s_upstar10 u-helm-2,1").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("notify s_upstar10 u-helm-2,0").size(), 9u) << server.log();
    EXPECT_EQ(server.grep("notify s_upstar10").size(), 10u) << server.log();

    // The saved inheritance page: the right column's blinking gains (green
    // "+7" and "+23" beside defence 40 and life 200, 590-660 x 325-375) and
    // its ten star pips (white stars on grey, 600-910 x 127-157).
    const Png page = readPng(dir.file("inherit.png"));
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.width, kWidth);
    const int green = countPixels(page, 590, 325, 660, 375, [](const Px& p) { return p.g > p.r + 40 && p.g > p.b + 20; });
    EXPECT_GT(green, 20);
    const int white = countPixels(page, 600, 127, 910, 157, [](const Px& p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    const int grey = countPixels(page, 600, 127, 910, 157, [](const Px& p) {
        return std::abs(p.r - 0x50) + std::abs(p.g - 0x50) + std::abs(p.b - 0x50) < 40;
    });
    EXPECT_GT(white, 100);
    EXPECT_GT(grey, 2000);
}

}  // namespace
