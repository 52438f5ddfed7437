// veilclient headless at 960 x 640 plays tests/fixtures/titles.input against
// devserver's sample world: the role sheet's title button opens the titles
// page, a tap on the first row and the wear button ask the server to wear
// Hunter; devserver records the relayed 1/143 and answers with the title in
// use, which the page then marks on Hunter's row.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "WireBytes.h"

namespace {

TEST(integration_titles, the_role_sheet_leads_to_the_titles_and_a_wear_reaches_the_server)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("titles");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/titles.input";
    const std::string shot = dir.file("last.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    // The wear request: 1/143, the held title's name in 128 bytes, flag 1, 0.
    const std::string wear = WireHead(143) + WireField("Hunter", 128) + WireU32(1) + WireU32(0);
    EXPECT_TRUE(server.recorded("title-off", wear)) << server.log();
    EXPECT_EQ(server.grep("(title in use)").size(), 1u) << server.log();

    const Png png = readPng(dir.file("titles.png"));
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, 960u);
    ASSERT_EQ(png.height, 640u);
    // titlepage.xml: with Hunter now worn and selected, the take-off button
    // (23 at 790,45, 120 x 50) shows and the wear button (21 at 650,45) does
    // not: the page followed the server's answer.
    const auto blue = [](const Rgb& p) { return p.b > 180 && p.r < 120; };
    EXPECT_GT(countPixels(png, 795, 50, 905, 90, blue), 2000) << "the take-off button";
    EXPECT_LT(countPixels(png, 655, 50, 765, 90, blue), 100) << "no wear button";
}

}  // namespace
