// veilclient headless at 960 x 640 plays the arena's and the ladder's duels to
// their end against devserver, by input steps: the opponent fights by its own
// script (started by the game when the duel starts, in front of the player,
// who faces him), the player by the fight HUD's first skill button. Whoever
// falls, the opponent's script reports the end once (the arena 1/57, the
// ladder 1/247 sub-id 293); devserver's answer opens the result page, which
// leads back to the hub or the ladder page. The sample arena opponent and a
// weak one (devserver's --arena-opponent-hp, --ladder-opponent-hp) lose, a
// strong one (--arena-opponent-attack, --ladder-opponent-attack with the HP to
// outlast the player's hits whatever the fight's pace) wins, a master (who strikes from
// range with his occupation's normal skill) as well as a soldier. The ladder's give-up in its scene 1109
// reports the loss and shows the result too.
// The pushed duel invitation's duel in scene 1112 ends the same way, with
// devserver as the server that deals its hits and tells its result.
// The five-against-one fight in scene 2004 ends the same way, with devserver
// as the overlord, and shows its tally.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

struct DuelCase {
    const char* name;
    const char* script;               // tests/fixtures/NAME
    std::vector<std::string> server;  // devserver's switches
    const char* report;               // devserver's record of the report
    std::string bytes;                // the report's bytes that matter, from its start
    std::vector<const char*> shots;   // fight or question, result, back
    bool won;
    int pictureBottom, pictureTop;    // the result picture's rows (y up), 330-630 wide
};

const std::vector<std::string> kLadderWorld = {"--world", "--var", "function_offlinevs=1", "--var", "s_20=1",
                                               "--role-level", "20"};

// A picture with a sign on it: light glyph pixels (every channel above 200)
// and darker plate pixels (every channel below 150) both in the box.
bool Signed(const Png& shot, int left, int bottom, int right, int top)
{
    const int light = countPixels(shot, left, bottom, right, top, [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    const int dark = countPixels(shot, left, bottom, right, top, [](const Rgb& c) { return c.r < 150 && c.g < 150 && c.b < 150; });
    return light >= 20 && dark >= 100;
}

// Light text pixels of the box (every channel above 180).
int LightPixels(const Png& shot, int left, int bottom, int right, int top)
{
    return countPixels(shot, left, bottom, right, top, [](const Rgb& c) { return c.r > 180 && c.g > 180 && c.b > 180; });
}

std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The arena report: the opponent Briar 7002 (0x1b5a) at 6, rank 0 at 10, the result at 14.
std::string ArenaReport(bool won) { return std::string("013900000000" "5a1b0000" "00000000") + (won ? "01" : "00") + "000000"; }
// The ladder report: sub-id 293 at 6, the opponent at 10, his rank at 14, the
// result at 18. The first opponent is the ladder's fifth, Fay 7006 (a soldier,
// occupation 1), the last above the role; the second Eli 7005 (a master,
// occupation 2), rank 4.
std::string LadderReport(bool won, const char* opponent = "5e1b0000", const char* rank = "05000000")
{
    return std::string("01f700000000" "25010000") + opponent + rank + (won ? "01" : "00") + "000000";
}
std::string MasterLadderReport(bool won) { return LadderReport(won, "5d1b0000", "04000000"); }

void PlayDuel(const DuelCase& c)
{
    SCOPED_TRACE(c.name);
    DevServerProcess server(c.server);
    ASSERT_TRUE(server.ok());
    TempDir dir("duelrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/" + c.script;
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png")));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    for (const std::string& line : missingResourceLines(run.out, {"arena", "jingjichang", "tianti", "highladder",
                                                                  "zhandoushengli", "shibai", "bj_", "Model["})) {
        ADD_FAILURE() << line;
    }
    const auto report = server.grep(std::string("scene ") + c.report);
    ASSERT_EQ(report.size(), 1u) << "reported once\n" << server.log();
    EXPECT_NE(report[0].find("bytes " + c.bytes), std::string::npos) << report[0];
    for (const char* shot : c.shots) {
        EXPECT_TRUE(readPng(dir.file(std::string(shot) + ".png")).ok) << shot;
    }
    // The result page's picture: green after a win, red after a loss.
    const Png result = readPng(dir.file(std::string(c.shots[1]) + ".png"));
    ASSERT_TRUE(result.ok);
    const int green = countPixels(result, 330, c.pictureBottom, 630, c.pictureTop,
                                  [](const Rgb& p) { return p.g > p.r + 40 && p.g > p.b + 40; });
    const int red = countPixels(result, 330, c.pictureBottom, 630, c.pictureTop,
                                [](const Rgb& p) { return p.r > p.g + 40 && p.r > p.b + 40; });
    EXPECT_GT(c.won ? green : red, 300 * 60) << "green " << green << ", red " << red;
    EXPECT_LT(c.won ? red : green, 300) << "green " << green << ", red " << red;
}

const DuelCase kCases[] = {
    {"arena won", "duel-arena.input", {"--world", "--var", "ARENA_CHANCE=1", "--arena-opponent-hp", "200"},
     "offline-fight", ArenaReport(true), {"duel-fight", "duel-result", "duel-back"}, true, 380, 490},
    {"arena lost", "duel-arena.input",
     {"--world", "--var", "ARENA_CHANCE=1", "--arena-opponent-attack", "2000", "--arena-opponent-hp", "80000"},
     "offline-fight", ArenaReport(false), {"duel-fight", "duel-result", "duel-back"}, false, 380, 490},
    {"arena won against the sample opponent", "duel-arena.input", {"--world", "--var", "ARENA_CHANCE=1"},
     "offline-fight", ArenaReport(true), {"duel-fight", "duel-result", "duel-back"}, true, 380, 490},
    {"ladder won", "duel-ladder.input", Plus(kLadderWorld, {"--ladder-opponent-hp", "200"}),
     "ladder-result", LadderReport(true), {"ladder-fight", "ladder-result", "ladder-back"}, true, 430, 550},
    {"ladder lost", "duel-ladder.input", Plus(kLadderWorld, {"--ladder-opponent-attack", "600", "--ladder-opponent-hp", "20000"}),
     "ladder-result", LadderReport(false), {"ladder-fight", "ladder-result", "ladder-back"}, false, 430, 550},
    {"ladder given up in scene 1109", "duel-ladder-giveup.input", kLadderWorld,
     "ladder-result", LadderReport(false), {"giveup-ask", "giveup-result", "giveup-back"}, false, 430, 550},
    {"ladder lost to a master", "duel-ladder-master.input",
     Plus(kLadderWorld, {"--ladder-opponent-attack", "600", "--ladder-opponent-hp", "20000"}), "ladder-result",
     MasterLadderReport(false), {"ladder-fight", "ladder-result", "ladder-back"}, false, 430, 550},
};

TEST(integration_duel_end, arena_won) { PlayDuel(kCases[0]); }
TEST(integration_duel_end, arena_lost) { PlayDuel(kCases[1]); }
TEST(integration_duel_end, arena_won_against_the_sample_opponent) { PlayDuel(kCases[2]); }
TEST(integration_duel_end, ladder_won) { PlayDuel(kCases[3]); }
TEST(integration_duel_end, ladder_lost) { PlayDuel(kCases[4]); }
TEST(integration_duel_end, ladder_given_up_in_scene_1109) { PlayDuel(kCases[5]); }
TEST(integration_duel_end, ladder_lost_to_a_master) { PlayDuel(kCases[6]); }

// Two arena duels in a row (duel-arena-again.input): devserver sends the same
// opponent for the second challenge as for the first; the VS screen reveals
// him and the second duel is fought and reported, not turned back to the hub
// as if no opponent had come.
TEST(integration_duel_end, arena_fought_again_after_a_win)
{
    DevServerProcess server({"--world", "--var", "ARENA_CHANCE=2", "--arena-opponent-hp", "200"});
    ASSERT_TRUE(server.ok());
    TempDir dir("arenaagain");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/duel-arena-again.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png")));
    EXPECT_EQ(server.grep("scene arena-challenge").size(), 2u) << server.log();
    const auto reports = server.grep("scene offline-fight");
    ASSERT_EQ(reports.size(), 2u) << run.out << server.log();
    for (const std::string& report : reports) {
        EXPECT_NE(report.find("bytes " + ArenaReport(true)), std::string::npos) << report;
    }
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    // The second VS screen names the opponent under his model.
    const Png vs = readPng(dir.file("again-vs.png"));
    ASSERT_TRUE(vs.ok);
    EXPECT_GT(countPixels(vs, 560, 120, 880, 156, [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 40)
        << "the opponent's name, revealed";
    for (const char* shot : {"again-first", "again-second", "again-back"}) {
        EXPECT_TRUE(readPng(dir.file(std::string(shot) + ".png")).ok) << shot;
    }
}

// A ladder fight after a lost one (duel-ladder-again.input): the player, knocked
// out in the first fight without striking, stands up whole for the second and
// wins it by walking up and striking a weak opponent; the finger still held on
// the skill button when the result's continue shows is released without
// closing the result, which a fresh tap and the continue do close.
TEST(integration_duel_end, ladder_fight_after_a_lost_one_is_played)
{
    DevServerProcess server(Plus(kLadderWorld, {"--ladder-opponent-attack", "600", "--ladder-opponent-hp", "200"}));
    ASSERT_TRUE(server.ok());
    TempDir dir("duelagain");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/duel-ladder-again.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png")));
    // The result after the held button's release: the win's green picture.
    const Png held = readPng(dir.file("again-held.png"));
    ASSERT_TRUE(held.ok) << run.out << server.log();
    const int green = countPixels(held, 330, 430, 630, 550, [](const Rgb& p) { return p.g > p.r + 40 && p.g > p.b + 40; });
    EXPECT_GT(green, 300 * 60) << "the result closed on the release";
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    const auto reports = server.grep("scene ladder-result");
    ASSERT_EQ(reports.size(), 2u) << server.log();
    EXPECT_NE(reports[0].find("bytes " + LadderReport(false)), std::string::npos) << reports[0];
    EXPECT_NE(reports[1].find("bytes " + LadderReport(true)), std::string::npos) << reports[1];
    for (const char* shot : {"again-lost", "again-fight", "again-back"}) {
        EXPECT_TRUE(readPng(dir.file(std::string(shot) + ".png")).ok) << shot;
    }
}

// The pushed duel invitation accepted from the town's box, played in scene
// 1112 against devserver's Bram (who walks up and strikes; devserver deals
// both sides' HP loss from the player's damage reports 1/122 and tells the
// result 1/247 sub-id 255), to the result page and back to town: won against
// a weak Bram, lost to a strong one, and lost at the time limit by the smaller
// share of HP left (the player never strikes; the result page then leads back
// by itself 10 s later); and won by a player who only holds the skill button
// where the duel puts him, facing a Bram of 3000 HP (the panel's 12000, the
// duel's four times) who strikes as hard as by default: the player's HP is
// the duel's four times his own too (devserver learns it from his loading's
// sync, sent before the refill, though he holds no key), and lost by one who
// only holds it against a strong Bram.
struct InviteCase {
    const char* name;
    const char* script;               // tests/fixtures/NAME
    std::vector<std::string> server;  // devserver's switches besides --world --duel-invite
    const char* end;                  // devserver's line of the duel's end
    const char* shotPrefix;
    bool won;
};

const InviteCase kInviteCases[] = {
    {"invitation won", "duel-invite.input", {"--duel-opponent-hp", "100"}, "won (opponent fell)", "invite", true},
    {"invitation lost", "duel-invite.input", {"--duel-opponent-hp", "20000", "--duel-opponent-attack", "5000"},
     "lost (fell)", "invite", false},
    {"invitation lost at the time limit", "duel-invite-timeout.input", {"--duel-time-limit", "8000"},
     "lost (time limit)", "timeout", false},
    {"invitation won by striking alone", "duel-invite-strike.input",
     {"--duel-opponent-hp", "3000"}, "won (opponent fell)", "strike", true},
    {"invitation lost by striking alone", "duel-invite-strike.input",
     {"--duel-opponent-hp", "20000", "--duel-opponent-attack", "5000"}, "lost (fell)", "strike", false},
};

void PlayInvitation(const InviteCase& c)
{
    SCOPED_TRACE(c.name);
    DevServerProcess server(Plus({"--world", "--duel-invite"}, c.server));
    ASSERT_TRUE(server.ok());
    TempDir dir("duelinvite");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/" + c.script;
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png")));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    for (const std::string& line : missingResourceLines(run.out, {".wav", ".png", ".xml", ".lua", "Model["})) {
        ADD_FAILURE() << line;
    }
    const std::string self = "7001";
    EXPECT_EQ(server.grep("duel of " + self + " against 7002 starts in 1112").size(), 1u) << server.log();
    EXPECT_EQ(server.grep(std::string("duel of ") + self + " against 7002 " + c.end).size(), 1u) << server.log();
    if (!c.won) {
        EXPECT_FALSE(server.grep("duel opponent hits " + self).empty()) << "Bram strikes\n" << server.log();
    } else {
        // The player's hits on Bram reach the server as damage reports of Bram (kind 1, 7002).
        const auto reports = server.grep("scene hero-hp-lose");
        ASSERT_FALSE(reports.empty()) << server.log();
        EXPECT_NE(reports[0].find("bytes 017a00000000" "01000000" "5a1b0000"), std::string::npos) << reports[0];
    }
    const std::string prefix = c.shotPrefix;
    for (const char* shot : {"-fight", "-result", "-back"}) {
        EXPECT_TRUE(readPng(dir.file(prefix + shot + ".png")).ok) << shot;
    }
    // The result page's picture: green after a win, red after a loss.
    const Png result = readPng(dir.file(prefix + "-result.png"));
    ASSERT_TRUE(result.ok);
    const int green = countPixels(result, 330, 462, 630, 540,
                                  [](const Rgb& p) { return p.g > p.r + 40 && p.g > p.b + 40; });
    const int red = countPixels(result, 330, 462, 630, 540,
                                [](const Rgb& p) { return p.r > p.g + 40 && p.r > p.b + 40; });
    EXPECT_GT(c.won ? green : red, 300 * 60) << "green " << green << ", red " << red;
    EXPECT_LT(c.won ? red : green, 300) << "green " << green << ", red " << red;
}

TEST(integration_duel_end, invitation_won) { PlayInvitation(kInviteCases[0]); }
TEST(integration_duel_end, invitation_lost) { PlayInvitation(kInviteCases[1]); }
TEST(integration_duel_end, invitation_lost_at_the_time_limit) { PlayInvitation(kInviteCases[2]); }
TEST(integration_duel_end, invitation_won_by_striking_alone) { PlayInvitation(kInviteCases[3]); }
TEST(integration_duel_end, invitation_lost_by_striking_alone) { PlayInvitation(kInviteCases[4]); }

// Both duels from the town by taps only (duel-e2e.input): the activity bar's
// PvP icon, the browser's arena card, the hub's challenge, the won duel, the
// result and the way back to the hub and to town; then the browser's ladder
// card, the ladder page's challenge, the won duel, its result and the way back
// to the ladder page.
TEST(integration_duel_end, both_duels_won_from_the_town_by_taps)
{
    DevServerProcess server({"--world", "--var", "ARENA_CHANCE=1", "--arena-opponent-hp", "200", "--ladder-opponent-hp",
                             "200"});
    ASSERT_TRUE(server.ok());
    TempDir dir("duele2e");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/duel-e2e.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png"), 20000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_EQ(server.grep("devserver: scene request 1110").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: scene request 1109").size(), 1u) << server.log();
    const auto arena = server.grep("scene offline-fight");
    ASSERT_EQ(arena.size(), 1u) << server.log();
    EXPECT_NE(arena[0].find("bytes " + ArenaReport(true)), std::string::npos) << arena[0];
    const auto ladder = server.grep("scene ladder-result");
    ASSERT_EQ(ladder.size(), 1u) << server.log();
    EXPECT_NE(ladder[0].find("bytes " + LadderReport(true)), std::string::npos) << ladder[0];
    for (const char* shot : {"e2e-browser", "e2e-hub", "e2e-arena-result", "e2e-hub-back", "e2e-ladder",
                             "e2e-ladder-result", "e2e-ladder-back"}) {
        EXPECT_TRUE(readPng(dir.file(std::string(shot) + ".png")).ok) << shot;
    }
}

}  // namespace

// The five-against-one fight from the town by taps (duel-overlord.input): the
// PvP browser's overlord card, the room list's enter button (1/206), the
// fight in scene 2004 against devserver's overlord Bram (who walks up and
// strikes; devserver deals both sides' HP loss from the player's damage
// reports and the refill report's HP), its end (1/136 phase 3) and the tally
// the player's script shows, whose leave button goes back to town: won
// against a weak Bram, lost to a strong one; and won by a player who only
// clicks the first skill button (duel-overlord-click.input), each click's
// press and release reaching the game between two frames, as a mouse's quick
// click may (the fight HUD sees the click's point for one frame): his tally
// may close itself while he clicks, and the server moves him back to town.
struct OverlordCase {
    const char* name;
    const char* script;               // tests/fixtures/NAME
    std::vector<std::string> server;  // devserver's switches besides the world's and --overlord-fight
    const char* end;                  // devserver's line of the fight's end
    const char* tally;                // the tally devserver sent, as JSON
    bool won;
    bool tallyShot = true;            // the script checks and pictures the tally
};

const OverlordCase kOverlordCases[] = {
    {"overlord fight won", "duel-overlord.input", {"--duel-opponent-hp", "200"}, "won (opponent fell)",
     "[{\"id\":7001,\"curkillnum\":1,\"curfightpoint\":10,\"curScore\":30},"
     "{\"id\":7002,\"curkillnum\":0,\"curfightpoint\":0,\"curScore\":0}]", true},
    {"overlord fight lost", "duel-overlord.input", {"--duel-opponent-hp", "20000", "--duel-opponent-attack", "300"},
     "lost (fell)", "{\"id\":7002,\"curkillnum\":1,\"curfightpoint\":50,\"curScore\":20}]", false},
    {"overlord fight won by clicking alone", "duel-overlord-click.input", {"--duel-opponent-hp", "200"},
     "won (opponent fell)", "[{\"id\":7001,\"curkillnum\":1,\"curfightpoint\":10,\"curScore\":30},", true, false},
};

void PlayOverlord(const OverlordCase& c)
{
    SCOPED_TRACE(c.name);
    DevServerProcess server(Plus(Plus(kLadderWorld, {"--overlord-fight"}), c.server));
    ASSERT_TRUE(server.ok());
    TempDir dir("dueloverlord");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/" + c.script;
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png"), 20000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    for (const std::string& line : missingResourceLines(run.out, {".wav", ".png", ".xml", ".lua", "Model["})) {
        ADD_FAILURE() << line;
    }
    // The tally page passes the gallery's readability checks.
    if (c.tallyShot) {
        EXPECT_NE(run.out.find("gallery 143 "), std::string::npos) << run.out;
    }
    EXPECT_EQ(run.out.find("finding 143 "), std::string::npos) << run.out;
    EXPECT_EQ(server.grep("scene enter-5v1").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("duel of 7001 against 7002 starts in 2004").size(), 1u) << server.log();
    const auto end = server.grep(std::string("overlord fight of 7001 against 7002 ") + c.end);
    ASSERT_EQ(end.size(), 1u) << server.log();
    EXPECT_NE(end[0].find(c.tally), std::string::npos) << end[0];
    // The player's hits reached the server; the strong Bram struck back.
    EXPECT_FALSE(server.grep("duel opponent 7002 loses").empty()) << server.log();
    if (!c.won) {
        EXPECT_FALSE(server.grep("duel opponent hits 7001").empty()) << server.log();
    }
    for (const char* shot : {"overlord-rooms", "overlord-fight", "overlord-back"}) {
        EXPECT_TRUE(readPng(dir.file(std::string(shot) + ".png")).ok) << shot;
    }
    // The room list holds the world's rooms: each row's title, count, score
    // and state in the list's light text (the rows of 42 below the header 480-522).
    const Png rooms = readPng(dir.file("overlord-rooms.png"));
    ASSERT_TRUE(rooms.ok);
    for (int row = 0; row < 3; ++row) {
        const int top = 480 - 42 * row;
        EXPECT_GT(countPixels(rooms, 340, top - 42, 900, top,
                              [](const Rgb& p) { return colourDiff(p, Rgb{0xd8, 0xca, 0xb4}) <= 40; }),
                  60)
            << "room row " << row;
    }
    // The fight's bars: the player's head on the top bar carries its sign,
    // the information strip names the scene (not a lone "·") and the overlord
    // panel's invite button is signed.
    const Png fight = readPng(dir.file("overlord-fight.png"));
    ASSERT_TRUE(fight.ok);
    EXPECT_TRUE(Signed(fight, 10, 550, 100, 640)) << "the head on the top bar";
    EXPECT_GT(LightPixels(fight, 700, 560, 960, 596), 100) << "the scene's name";
    EXPECT_TRUE(Signed(fight, 860, 470, 940, 510)) << "the invite button";
    EXPECT_GT(countPixels(fight, 860, 470, 940, 510, [](const Rgb& p) { return colourDiff(p, Rgb{0x2a, 0x6a, 0x3a}) <= 30; }),
              1000)
        << "the invite button's own picture (not the image set's first tile)";
    if (!c.tallyShot) {
        return;
    }
    // The tally: the player's own row (the first) in its gold band, and the
    // page's opaque backdrop over the scene.
    const Png tally = readPng(dir.file("overlord-tally.png"));
    ASSERT_TRUE(tally.ok);
    const int gold = countPixels(tally, 100, 438, 860, 482,
                                 [](const Rgb& p) { return p.r > 200 && p.g > 160 && p.b < 120; });
    EXPECT_GT(gold, 1000) << "own row band";
    const int gold2 = countPixels(tally, 100, 398, 860, 438,
                                  [](const Rgb& p) { return p.r > 200 && p.g > 160 && p.b < 120; });
    EXPECT_LT(gold2, 100) << "Bram's row has no band";
}

TEST(integration_duel_end, overlord_fight_won) { PlayOverlord(kOverlordCases[0]); }
TEST(integration_duel_end, overlord_fight_lost) { PlayOverlord(kOverlordCases[1]); }
TEST(integration_duel_end, overlord_fight_won_by_clicking_alone) { PlayOverlord(kOverlordCases[2]); }
