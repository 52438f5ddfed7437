// veilclient headless at 960 x 640 plays tests/fixtures/arena.input against
// devserver's sample world with one arena chance and three recent fights: the
// hub opens in arena scene 1110, the challenge brings the VS screen and the
// duel's HP bars, the give-up reports the loss (1/57: the opponent, result 0)
// and shows the tower loader, whose close leaves the lost fight's result to
// bring the hub back; the result page opened by the script function leads
// back to the hub.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

// Pixels of the box that differ from a dark backdrop (any channel above 90).
int Lit(const Png& shot, int left, int bottom, int right, int top)
{
    return countPixels(shot, left, bottom, right, top, [](const Rgb& c) { return c.r > 90 || c.g > 90 || c.b > 90; });
}

// A picture with a sign on it: light glyph pixels (every channel above 200)
// and darker plate pixels (every channel below 150) both in the box.
bool Signed(const Png& shot, int left, int bottom, int right, int top)
{
    const int light = countPixels(shot, left, bottom, right, top, [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    const int dark = countPixels(shot, left, bottom, right, top, [](const Rgb& c) { return c.r < 150 && c.g < 150 && c.b < 150; });
    return light >= 20 && dark >= 100;
}

// Pixels of the box close to the colour.
int Near(const Png& shot, int left, int bottom, int right, int top, Rgb colour)
{
    return countPixels(shot, left, bottom, right, top, [&](const Rgb& c) { return colourDiff(c, colour) <= 24; });
}

// A crisp frame of the duel HP pages over the box: its border colour runs
// along the top and bottom rows and is gone four pixels inside.
void ExpectCrispFrame(const Png& shot, int left, int bottom, int right, int top, const char* what)
{
    const Rgb border {0xc8, 0xa0, 0x64};
    const int width = right - left;
    EXPECT_GE(Near(shot, left, top - 1, right, top, border), width * 9 / 10) << what << ": top edge";
    EXPECT_GE(Near(shot, left, bottom, right, bottom + 1, border), width * 9 / 10) << what << ": bottom edge";
    EXPECT_EQ(Near(shot, left + 4, top - 5, right - 4, top - 4, border), 0) << what << ": inside the top edge";
    EXPECT_EQ(Near(shot, left + 4, bottom + 4, right - 4, bottom + 5, border), 0) << what << ": inside the bottom edge";
}

TEST(integration_arena, challenge_duel_give_up_and_result)
{
    DevServerProcess server({"--world", "--var", "ARENA_CHANCE=1", "--arena-records", "3"});
    ASSERT_TRUE(server.ok());
    TempDir dir("arenarun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/arena.input";
    const std::string shot = dir.file("arena.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    // Nothing the arena pages name is missing.
    for (const std::string& line :
         missingResourceLines(run.out, {"arena", "jingjichang", "wujinshilian", "limitkill", "tt0", "bj_5", "zhandoushengli",
                                        "shibai", "loading_", "/huo.plist", "/yanwu.plist", "sidoubiaoti", "Model[",
                                        "solid_digits", "hud_titles", "(StaticNormal6/", "(StaticNormal7/",
                                        "(StaticNormal8/", "(StaticNormal14/", "(DialogDark/", "(GroupBoxNormal/",
                                        "(ScrollbarNormal/"})) {
        ADD_FAILURE() << line;
    }

    // The hub's query (228 bytes, 1 at 54, 128 and 202), the arena scene, the challenge and the give-up.
    const auto query = server.grep("scene arena-history-rank");
    ASSERT_GE(query.size(), 1u) << server.log();
    EXPECT_NE(query[0].find("01df00000000" + std::string(96, '0') + "01000000"), std::string::npos) << query[0];
    EXPECT_EQ(server.grep("devserver: scene request 1110 level 0").size(), 1u) << server.log();
    const auto challenge = server.grep("scene arena-challenge");
    ASSERT_EQ(challenge.size(), 1u) << server.log();
    EXPECT_NE(challenge[0].find("bytes 013700000000"), std::string::npos) << challenge[0];
    const auto lost = server.grep("scene offline-fight");
    ASSERT_EQ(lost.size(), 1u) << server.log();
    // The opponent Briar (7002) at 6, rank 0 at 10, result 0 at 14.
    EXPECT_NE(lost[0].find("bytes 013900000000" "5a1b0000" "00000000" "00000000"), std::string::npos) << lost[0];

    const Png hub = readPng(dir.file("arena-hub.png"));
    const Png vs = readPng(dir.file("arena-vs.png"));
    const Png hp = readPng(dir.file("arena-hp.png"));
    const Png loader = readPng(dir.file("arena-loader.png"));
    const Png result = readPng(dir.file("arena-result.png"));
    ASSERT_TRUE(hub.ok && vs.ok && hp.ok && loader.ok && result.ok);
    // thearenadirectpage.xml: the dan badge (114-234 x 352-452), the points bar
    // (72-302 x 226-250), the reward buttons (3001, 3002) and rankings,
    // challenge and help (3003-3005).
    EXPECT_GT(Lit(hub, 114, 352, 234, 452), 500) << "the dan badge";
    EXPECT_GT(Lit(hub, 72, 226, 302, 250), 300) << "the points bar";
    for (int x : {36, 182}) EXPECT_GT(Lit(hub, x, 70, x + 130, 126), 500) << "reward button at " << x;
    for (int x : {350, 500, 650}) EXPECT_GT(Lit(hub, x, 60, x + 130, 116), 500) << "button at " << x;
    // The dan name (0xD4C8B4) is written over the badge control's bottom edge
    // (y 370): the rows it takes hold none of the silver badge (0x8C8C9C).
    for (int y = 340; y < 400; ++y) {
        if (Near(hub, 96, y, 252, y + 1, Rgb {0xd4, 0xc8, 0xb4}) == 0) continue;
        EXPECT_EQ(Near(hub, 114, y, 234, y + 1, Rgb {0x8c, 0x8c, 0x9c}), 0) << "the dan name on the badge, row " << y;
    }
    EXPECT_GT(Near(hub, 96, 340, 252, 400, Rgb {0xd4, 0xc8, 0xb4}), 30) << "the dan name";
    // The plate over the dan panel (2011) and the mark left of the points bar (1020) carry signs.
    EXPECT_TRUE(Signed(hub, 134, 470, 214, 494)) << "the plate over the dan panel";
    EXPECT_TRUE(Signed(hub, 34, 222, 66, 254)) << "the mark left of the points bar";
    // thearenafightpreparepage.xml: the VS sign (1000) and both names under the models.
    EXPECT_TRUE(Signed(vs, 440, 280, 520, 360)) << "the VS sign";
    const auto white = [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    EXPECT_GT(countPixels(vs, 80, 120, 400, 156, white), 40) << "the player's name";
    EXPECT_GT(countPixels(vs, 560, 120, 880, 156, white), 40) << "the opponent's name, revealed";
    // jingjichangmyhppage.xml and jingjichangenemyhppage.xml: both HP bars.
    EXPECT_GT(Lit(hp, 84, 578, 304, 598), 500) << "the player's HP bar";
    EXPECT_GT(Lit(hp, 656, 518, 876, 538), 500) << "the opponent's HP bar";
    // Both heads (1002) show their occupation's picture; the frames (1000) are crisp.
    EXPECT_TRUE(Signed(hp, 16, 558, 76, 618)) << "the player's head";
    EXPECT_TRUE(Signed(hp, 884, 498, 944, 558)) << "the opponent's head";
    ExpectCrispFrame(hp, 10, 548, 310, 630, "the player's frame");
    ExpectCrispFrame(hp, 650, 488, 950, 570, "the opponent's frame");
    EXPECT_GT(Lit(result, 330, 380, 630, 490), 500) << "the result picture";
    // wujinshilianwaitingpage.xml: the loader is opaque black round its floor
    // picture (2001) and progress bar (2002).
    const auto black = [](const Rgb& c) { return c.r < 8 && c.g < 8 && c.b < 8; };
    const auto drawn = [&](const Rgb& c) { return !black(c); };
    EXPECT_EQ(countPixels(loader, 0, 0, 960, 90, black), 960 * 90) << "the loader's black page";
    EXPECT_GT(countPixels(loader, 130, 170, 830, 570, drawn), 700 * 400 * 9 / 10) << "the floor picture";
    EXPECT_GT(countPixels(loader, 180, 100, 780, 124, drawn), 600 * 24 * 9 / 10) << "the progress bar";
}

}  // namespace
