// veilclient headless at 960 x 640 plays scripts/fight.input against
// devserver's sample world and fights: the tap on the town guide takes the
// player into dungeon 2001, the fight HUD's set is up, a held stick walks the
// player right while fingers hold skill buttons 0 and 1, whose skills strike
// the stage's monsters down, the boss stage's quake hurts the player, the
// potion heals (its command and the heal's relay reach devserver), the boss
// and the stage's key monster fall and the win is reported, and the
// script's "fight" picture shows the top bar's HP fill and button 0 at their
// layout rectangles.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"

namespace {

TEST(integration_fight_hud, the_guide_npc_leads_into_the_dungeon_where_the_held_touches_fight)
{
    DevServerProcess server({"--world", "--fights", "--var", "function_addhp_addmp=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("fighthud");
    const std::string shot = dir.file("last.png");
    const std::string args = devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/scripts/fight.input", shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos);

    // The town first, then the guide's EnterScene(2001, 0): two scene requests (1/63).
    EXPECT_EQ(server.grep("scene request 1000 ").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("scene request 2001 level 0 ").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("recv game 1/63 ").size(), 2u) << server.log();
    // The held buttons fight: the first stage's five monsters die (1/28
    // reports) and its key monster's fall opens the boss stage.
    EXPECT_GE(server.grep("scene death-report conn").size(), 5u) << server.log();
    // The potion, tapped once hurt: the recovery asked of the player's script,
    // the 46-byte heal report (1/247 sub-id 95) and the heal relayed (1/35, kind 15).
    EXPECT_GE(server.grep("notify target 1 s_recover ").size(), 1u) << server.log();
    EXPECT_GE(server.grep("potion heal hp 200 mp 0").size(), 1u) << server.log();
    EXPECT_GE(server.grep("scene add-blood conn").size(), 1u) << server.log();
    // The boss and the last key monster fall: the page script's preonbattewin
    // marks the win and the scene reports it (1/247 sub-id 94, result 0 = won).
    const auto over = server.grep("scene scene-over conn");
    ASSERT_EQ(over.size(), 1u) << server.log();
    const size_t at = over.front().find("bytes ");
    ASSERT_NE(at, std::string::npos) << over.front();
    const std::string hex = over.front().substr(at + 6);
    ASSERT_GE(hex.size(), 52u) << hex;
    EXPECT_EQ(hex.substr(0, 4), "01f7") << hex;
    EXPECT_EQ(hex.substr(12, 8), "5e000000") << hex;
    EXPECT_EQ(hex.substr(28, 8), "00000000") << "won: " << hex;

    const std::string picture = dir.file("fight.png");
    EXPECT_NE(run.out.find("screenshot " + picture), std::string::npos) << run.out;
    const Png frame = readPng(picture);
    ASSERT_TRUE(frame.ok) << picture;
    ASSERT_EQ(frame.width, 960u);
    ASSERT_EQ(frame.height, 640u);
    // The top bar's HP fill (control 1000 of namebarpage.xml, 110,600 200 x 18):
    // the player was hurt by the quake but is alive, so its left end is green
    // (its text lies in the middle).
    for (const int x : {114, 125}) {
        const Rgb p = pixelAt(frame, x, 609);
        EXPECT_TRUE(p.g > 150 && p.r < 120 && p.b < 120) << "HP fill at x " << x << ": " << p.r << "," << p.g << ","
                                                           << p.b;
    }
    // Button 0 (control 3000 of mainscenepage.xml, 800,30 120 x 120) shows its
    // skill's icon, pressed: not the map behind it.
    const Rgb centre = pixelAt(frame, 860, 90);
    EXPECT_FALSE(centre.b > centre.r + 60 && centre.b > centre.g + 60)
        << "button 0: " << centre.r << "," << centre.g << "," << centre.b;
}

}  // namespace
