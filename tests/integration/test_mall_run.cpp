// veilclient headless at 960 x 640 plays tests/fixtures/mall.input against
// devserver's sample world: the info bar opens the mall, two potions are
// bought through the number box, a top-up offer asks for an order and the
// confirmation's yes pays it through the channel's "/Pay".

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"

namespace {

constexpr unsigned kHeight = 640;

struct Rgb {
    int r, g, b;
};

Rgb At(const Png& frame, int x, int y)
{
    const size_t i = (static_cast<size_t>(kHeight - 1 - y) * frame.width + static_cast<size_t>(x)) * 4;
    return Rgb{frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]};
}

int Diff(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Pixels of the box that differ from the background colour at (bx, by).
int Drawn(const Png& frame, int left, int bottom, int right, int top, int bx, int by)
{
    const Rgb back = At(frame, bx, by);
    int n = 0;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) n += Diff(At(frame, x, y), back) > 40 ? 1 : 0;
    }
    return n;
}

TEST(integration_mall, the_mall_buys_with_gold_and_pays_a_top_up)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("mallrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/mall.input";
    const std::string itemsShot = dir.file("mall-items.png");
    const std::string shot = dir.file("mall.png");
    const std::string http = "http://127.0.0.1:" + std::to_string(server.httpPort());
    const std::string args = "--width 960 --height 640 --assets " + quoted(std::string(VEIL_SOURCE_DIR) + "/assets") +
                             " --server-list " + quoted(http + "/serverlist.xml") + " --account-service " +
                             quoted(http) + " --channel-token dev-channel-token --frames 9000 --screenshot " +
                             quoted(shot) + " --input-script " + quoted(scriptPath);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    EXPECT_GE(server.grep("page request s_requestshoppinginfo 0,0,0").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("mall buy s_buygoodscostsgold index 1 count 2").size(), 1u) << server.log();
    const auto request = server.grep("scene top-up-request");
    ASSERT_EQ(request.size(), 1u) << server.log();
    EXPECT_NE(request[0].find("bytes 01f7000000006100000002000000"), std::string::npos) << request[0];
    EXPECT_EQ(server.grep("http /Pay price 6").size(), 1u) << server.log();

    const Png items = readPng(itemsShot);
    ASSERT_TRUE(items.ok);
    // shoppingmallpage.xml: tabs at x 40-130, the first row's cells at y 400-560
    // (left 155-465, right 475-785), the VIP bar at 290-430 x 580-600; the
    // background at the gap between the tab column and the list.
    EXPECT_GT(Drawn(items, 40, 230, 130, 540, 142, 120), 2000) << "the four tabs";
    EXPECT_GT(Drawn(items, 160, 405, 460, 555, 142, 120), 3000) << "the left offer cell";
    EXPECT_GT(Drawn(items, 480, 405, 780, 555, 142, 120), 3000) << "the right offer cell";
    EXPECT_GT(Drawn(items, 290, 580, 430, 600, 142, 120), 100) << "the VIP bar";
}

}  // namespace
