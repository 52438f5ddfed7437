// veilclient headless at 960 x 640 reaches every activity page of the
// activity list from the town by a player's taps against devserver --world
// (tests/fixtures/activity-entries.input, input steps only): the activity
// bar's 活动 icon, a row, 前往. A row with its own page opens it; a row with a
// keeper walks the player to the keeper in the town, whose touch opens the
// page. The arena hub's card is turned into view by the PvP browser's arrow.
// A page not reached ends the run with status 1 at its wait.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

struct Entry {
    int slot;
    const char* what;
    const char* request;  // devserver's record of the page's request, or null
};

const Entry kEntries[] = {
    {138, "spider caves", nullptr},
    {188, "trial land", "trial land stages asked"},
    {119, "escort", "scene escort offer"},
    {118, "plunder", "scene plunder list"},
    {159, "limit kill", nullptr},
    {121, "master test", nullptr},
    {196, "drill ground", nullptr},
    {97, "endless trial", nullptr},
    {104, "arena hub", "scene request 1110"},
};

TEST(integration_activity_entries, every_activity_page_from_the_town_by_taps)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("entries");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/activity-entries.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png"), 12000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.what);
        EXPECT_TRUE(readPng(dir.file("entry-" + std::to_string(e.slot) + ".png")).ok);
        if (e.request) {
            EXPECT_FALSE(server.grep(e.request).empty()) << server.log();
        }
    }
    for (const std::string& line : missingResourceLines(run.out, {"huodong", "activities", "Model["})) {
        ADD_FAILURE() << line;
    }
}

// The activity bar's boss icon asks devserver for the bosses' states, whose
// answer opens the boss challenge page.
TEST(integration_activity_entries, the_bars_boss_icon_opens_the_boss_challenge_page)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("boss-icon");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/boss-icon.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png"), 3000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_FALSE(server.grep("boss states asked").empty()) << server.log();
    EXPECT_TRUE(readPng(dir.file("boss-icon.png")).ok);
}

// The quest tracker's line walks the role to the merchant, whose touch opens
// his talk over the main task; its 继续 counts a step on devserver.
TEST(integration_activity_entries, the_tracker_walks_to_the_merchant_whose_talk_counts_a_step)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("merchant");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/merchant-talk.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png"), 4000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_EQ(server.grep("quest update 1000").size(), 1u) << server.log();
    for (const char* shot : {"merchant-talk", "merchant-after"}) {
        EXPECT_TRUE(readPng(dir.file(std::string(shot) + ".png")).ok) << shot;
    }
}

// The activity bar's hire icon opens the hire-out page with devserver's answer
// to its request; the page's star challenge opens the star-player list.
TEST(integration_activity_entries, the_bars_hire_icon_opens_the_hire_out_page_and_its_star_list)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("hire-icon");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/hire-icon.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png"), 3000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_FALSE(server.grep("hire-prompt").empty()) << server.log();
    EXPECT_FALSE(server.grep("star-list").empty()) << server.log();
    for (const char* shot : {"hire-icon", "hire-stars"}) {
        EXPECT_TRUE(readPng(dir.file(std::string(shot) + ".png")).ok) << shot;
    }
    // mercenarypage1.xml: the title plate (1001) carries the page's name, the
    // mark beside the hired count (2005, drawn red) and each hired slot's
    // look-up (4002, 4003) their signs: light glyphs on darker plates.
    const Png page = readPng(dir.file("hire-icon.png"));
    ASSERT_TRUE(page.ok);
    const auto count = [&](int left, int bottom, int w, int h, auto test) {
        return countPixels(page, left, bottom, left + w, bottom + h, test);
    };
    const auto light = [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    const auto dark = [](const Rgb& c) { return c.r < 150 && c.g < 150 && c.b < 150; };
    const struct {
        const char* what;
        int left, bottom, w, h;
    } plates[] = {{"the title plate", 140, 555, 200, 36}, {"the first slot's look-up", 620, 440, 40, 40},
                  {"the second slot's look-up", 805, 440, 40, 40}};
    for (const auto& p : plates) {
        EXPECT_GE(count(p.left, p.bottom, p.w, p.h, light), 20) << p.what << ": its sign";
        EXPECT_GE(count(p.left, p.bottom, p.w, p.h, dark), 100) << p.what << ": its plate";
    }
    // The mark's 战 is a red sign on a clear tile (a few thin strokes at 24 units).
    EXPECT_GE(count(330, 422, 26, 26, [](const Rgb& c) { return c.r > 200 && c.g < 80 && c.b < 80; }), 12)
        << "the hired count's mark: its red sign";
    EXPECT_GE(count(330, 422, 26, 26, [](const Rgb& c) { return c.r < 150; }), 100) << "the hired count's mark: its plate";
}

// An achievement devserver has reached on arrival shows its popup; the popup's
// button opens the achievement page.
TEST(integration_activity_entries, a_reached_achievements_popup_opens_the_achievement_page)
{
    DevServerProcess server({"--world", "--achievement-reached", "13"});
    ASSERT_TRUE(server.ok());
    TempDir dir("achievement-reached");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/achievement-reached.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png"), 3000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_EQ(server.grep("achievement 13 reached").size(), 1u) << server.log();
    for (const char* shot : {"achievement-popup", "achievement-page"}) {
        EXPECT_TRUE(readPng(dir.file(std::string(shot) + ".png")).ok) << shot;
    }
}

// The town's shopkeeper, touched, opens his shop.
TEST(integration_activity_entries, the_town_shopkeeper_opens_his_shop)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("shopkeeper");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/shopkeeper.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png"), 3000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_TRUE(readPng(dir.file("shop.png")).ok);
    for (const std::string& line : missingResourceLines(run.out, {"Model[", "shop"})) {
        ADD_FAILURE() << line;
    }
}

}  // namespace
