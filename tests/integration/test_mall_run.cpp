// veilclient headless at 960 x 640 plays tests/fixtures/mall.input against
// devserver's sample world: the info bar opens the mall, two potions are
// bought through the number box, a top-up offer asks for an order and the
// confirmation's yes pays it through the channel's "/Pay"; the paid gold
// (with the offer's bonus the first time) comes with its result page over the
// mall, twice.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_mall, the_mall_buys_with_gold_and_pays_a_top_up)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("mallrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/mall.input";
    const std::string itemsShot = dir.file("mall-items.png");
    const std::string shot = dir.file("mall.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    EXPECT_GE(server.grep("page request s_requestshoppinginfo 0,0,0").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("mall buy s_buygoodscostsgold index 1 count 2").size(), 1u) << server.log();
    const auto request = server.grep("scene top-up-request");
    ASSERT_EQ(request.size(), 2u) << server.log();
    EXPECT_NE(request[0].find("bytes 01f7000000006100000002000000"), std::string::npos) << request[0];
    EXPECT_EQ(server.grep("http /Pay price 6").size(), 2u) << server.log();
    // Offer 2: 60 gold, 60 more on its first purchase, 60 VIP experience each.
    const auto credits = server.grep("mall charge success sent");
    ASSERT_EQ(credits.size(), 2u) << server.log();
    EXPECT_NE(credits[0].find("offer 2, 120 gold with the first-purchase bonus"), std::string::npos) << credits[0];
    EXPECT_NE(credits[1].find("offer 2, 60 gold, VIP"), std::string::npos) << credits[1];
    EXPECT_EQ(run.out.find("finding 174"), std::string::npos) << run.out;

    const Png items = readPng(itemsShot);
    ASSERT_TRUE(items.ok);
    // shoppingmallpage.xml: tabs at x 40-130, the first row's cells at y 400-560
    // (left 155-465, right 475-785), the VIP bar at 290-430 x 580-600; the
    // background at the gap between the tab column and the list.
    EXPECT_GT(drawnPixels(items, 40, 230, 130, 540, 142, 120), 2000) << "the four tabs";
    EXPECT_GT(drawnPixels(items, 160, 405, 460, 555, 142, 120), 3000) << "the left offer cell";
    EXPECT_GT(drawnPixels(items, 480, 405, 780, 555, 142, 120), 3000) << "the right offer cell";
    EXPECT_GT(drawnPixels(items, 290, 580, 430, 600, 142, 120), 100) << "the VIP bar";
}

}  // namespace
