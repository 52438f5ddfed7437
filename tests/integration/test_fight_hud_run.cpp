// veilclient headless at 960 x 640 plays scripts/fight.input against
// devserver's sample world and fights: the tap on the town guide takes the
// player into dungeon 2001, the fight HUD's set is up, a held stick walks the
// player right while fingers hold skill buttons 0 and 1, whose skills strike
// the stage's monsters down, the boss stage's quake hurts the player, the
// potion heals (its command and the heal's relay reach devserver), the boss
// and the stage's key monster fall and the win is reported, and the script's
// pictures show the top bar's HP fill, button 0 with its named icon, button
// 1's cooldown digit and the whole boss bar at their layout rectangles. After the win the countdown
// opens the result page: the "score" picture holds the rewards, the free and
// the paid draw are answered by devserver's card states, the "result" pictures
// show the cards, and the page's back button returns to the town.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "SetDigits.h"
#include "TempDir.h"
#include "VeilPaths.h"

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

    // The town, the guide's EnterScene(2001, 0) and the town again after the
    // result page: three scene requests (1/63).
    EXPECT_EQ(server.grep("scene request 1000 ").size(), 2u) << server.log();
    EXPECT_EQ(server.grep("scene request 2001 level 0 ").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("recv game 1/63 ").size(), 3u) << server.log();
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
    EXPECT_NE(run.out.find("scene 2001 result: preonbattewin -> 1"), std::string::npos) << run.out;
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
    // the player was hurt by the quake but is alive, so its left end is the
    // fill's dark green (its white text lies in the middle).
    for (const int x : {114, 125}) {
        const Rgb p = pixelAt(frame, x, 609);
        EXPECT_TRUE(p.g > 110 && p.g > p.r + 60 && p.g > p.b + 40)
            << "HP fill at x " << x << ": " << p.r << "," << p.g << "," << p.b;
    }
    // Button 0 (control 3000 of mainscenepage.xml, 800,30 120 x 120) shows its
    // skill's icon, pressed: not the map behind it; the icon is named (the
    // white glyphs of its sign), not a plain square.
    const Rgb centre = pixelAt(frame, 860, 90);
    EXPECT_FALSE(centre.b > centre.r + 60 && centre.b > centre.g + 60)
        << "button 0: " << centre.r << "," << centre.g << "," << centre.b;
    const auto glyph = [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    EXPECT_GT(countPixels(frame, 815, 45, 905, 135, glyph), 40) << "button 0's icon carries no sign";
    // Button 1 (control 6000, 680,20 80 x 80) cools after its strike: the
    // pictures taken a turn's hold after its press, before any win, show the
    // whole seconds left (0, 1 or 2) as one digit icon of set 5 (50 + digit,
    // 18 x 22), 10 left of the button's centre and 27 above its bottom, on the
    // pressed button: read back against the set's own tiles.
    const std::string digitSet = std::string(VEIL_BINARY_DIR) + "/generated-assets/ui/imageset/solid_digits.xml";
    for (const char* name : {"fight", "boss1", "boss2"}) {
        const Png shot = readPng(dir.file(std::string(name) + ".png"));
        ASSERT_TRUE(shot.ok) << name;
        const int digit = setdigits::ReadDigitInImage(shot.rgba.data(), static_cast<int>(shot.width),
                                                      static_cast<int>(shot.height), RECTF{710, 728, 69, 47}, digitSet,
                                                      std::string(VEIL_BINARY_DIR) + "/generated-assets");
        EXPECT_TRUE(digit >= 0 && digit <= 2) << name << ": read " << digit;
    }

    // The boss bar shows once the boss is struck, which happens in a turn that
    // varies from run to run (even before the picture "fight"), as does how
    // far its top layer has drained from the bar's left end: one of the boss
    // stage's pictures shows a layer's fill (blue, dark blue as the layers
    // go) along at least a fifth of control 1002 of enemybossnamebarpage.xml
    // (600,495 300 x 24), unlike the frame above it. The whole bar is in
    // sight: at its right end the top layer or the one below it (red), not the
    // scene information panel of the top right (700-960 x 560-640).
    int bossShown = 0;
    for (const char* name : {"turn1", "turn2", "turn3", "turn4", "turn5", "turn6", "turn7", "turn8", "fight", "boss1",
                             "boss2", "boss3", "boss4", "boss5", "boss6"}) {
        const Png shot = readPng(dir.file(std::string(name) + ".png"));
        ASSERT_TRUE(shot.ok) << name;
        int filled = 0;
        for (int x = 605; x < 900; ++x) {
            const Rgb p = pixelAt(shot, x, 507);
            filled += p.r < 60 && p.b >= 120 && colourDiff(p, pixelAt(shot, x, 523)) > 40 ? 1 : 0;
        }
        const bool layer = filled >= 60;
        bossShown += layer ? 1 : 0;
        if (layer) {
            const Rgb right = pixelAt(shot, 895, 507);
            EXPECT_TRUE(right.r >= 150 || right.b >= 120)
                << name << ": the boss bar's right end " << right.r << "," << right.g << "," << right.b;
        }
    }
    EXPECT_GE(bossShown, 1) << "no picture of the boss stage shows the boss layer";

    // The result page. The countdown is the win's (opened by preonbattewin);
    // each press of the draw button sends one 163-byte 1/77, and the town's
    // scene request follows the draws.
    const std::string log = server.log();
    const auto draws = server.grep("scene draw conn");
    ASSERT_EQ(draws.size(), 2u) << log;
    for (const std::string& line : draws) {
        const size_t b = line.find("bytes ");
        ASSERT_NE(b, std::string::npos) << line;
        EXPECT_EQ(line.size() - (b + 6), 2u * 163u) << line;
        EXPECT_EQ(line.substr(b + 6, 4), "014d") << line;
    }
    EXPECT_EQ(server.grep("send game 1/140 ").size(), 2u) << log;
    EXPECT_LT(log.find("(settlement)"), log.find("scene draw conn")) << log;
    EXPECT_LT(log.rfind("scene draw conn"), log.rfind("scene request 1000 ")) << log;

    // The score view's rewards (control 20003 of scorepage.xml, 300,120 64 x 64,
    // one slot every 76): the goods picked up in the fight, which the win's
    // report lists (how many varies with the fight, none when the fight ends
    // before the player walks over a drop), first; then the
    // settlement's money and experience (drawn as lines, not in their slots),
    // its essence and its new ring.
    const int picked = static_cast<int>(std::strtoul(hex.substr(36, 2).c_str(), nullptr, 16));
    ASSERT_LE(picked, 5) << hex;
    const Png score = readPng(dir.file("score.png"));
    ASSERT_TRUE(score.ok);
    // A goods picture: the sample armour's tile (icon 20 of set 3), the rings'
    // (icon 64), the swords' (icon 72) or the white that stands for an icon
    // the sample art lacks, looked at left of the tile's sign, at height y.
    auto drawnAt = [&](int slot, int y) {
        const Rgb p = pixelAt(score, 310 + 76 * slot, y);
        return (p.r > 240 && p.g > 240 && p.b > 240) || colourDiff(p, Rgb{0x4a, 0x5a, 0x6a}) < 16 ||
               colourDiff(p, Rgb{0x7a, 0x4a, 0x8a}) < 16 || colourDiff(p, Rgb{0x7a, 0x5a, 0x2a}) < 16;
    };
    // The row stands at its layout place (tiles 120 to 184) unless the main
    // player's name plate lies there: then it moves up or down off the plate,
    // as a whole. Its height is found by the settlement's ring, looked for
    // from the bottom of its slot's column; the other slots are read level
    // with the ring's middle.
    int ringBottom = -1;
    for (int y = 8; y < 560 && ringBottom < 0; ++y) {
        if (drawnAt(picked + 3, y)) ringBottom = y;
    }
    ASSERT_GE(ringBottom, 0) << "the settlement's ring; report " << hex;
    const int rowMiddle = ringBottom + 32;
    auto slotDrawn = [&](int slot) { return drawnAt(slot, rowMiddle); };
    if (picked > 0) {
        EXPECT_TRUE(slotDrawn(0)) << "first picked-up goods; report " << hex;
    }
    EXPECT_FALSE(slotDrawn(picked)) << "money's slot; report " << hex;
    EXPECT_FALSE(slotDrawn(picked + 1)) << "experience's slot; report " << hex;
    EXPECT_TRUE(slotDrawn(picked + 3)) << "the settlement's ring; report " << hex;

    // The cards (controls 10000-10007, 120 x 160, rows at y 330 and 130, one
    // every 160 from x 170) as devserver's 1/140 left them: the free draw won
    // top card 1, the paid draw bottom card 5; the other top cards lie face
    // down (the dark back), the other bottom cards are shown. The won cards'
    // frames (15 wider a side) pulse: half a pulse apart, one of the two
    // pictures shows each frame against the gap beside it (at the card's right,
    // clear of the idle stick in the lower left); the others have none.
    const Png cards[2] = {readPng(dir.file("result.png")), readPng(dir.file("result2.png"))};
    ASSERT_TRUE(cards[0].ok && cards[1].ok);
    const Rgb back{30, 42, 90};
    for (const int row : {0, 1}) {
        const int y = row == 0 ? 410 : 210;
        for (int i = 0; i < 4; ++i) {
            const bool won = i == 1;
            const Rgb centre = pixelAt(cards[0], 230 + 160 * i, y);
            EXPECT_EQ(colourDiff(centre, back) < 20, row == 0 && !won)
                << "card " << row * 4 + i << ": " << centre.r << "," << centre.g << "," << centre.b;
            int framed = 0;
            for (const Png& shot : cards) {
                const Rgb band = pixelAt(shot, 297 + 160 * i, y);
                const Rgb gap = pixelAt(shot, 310 + 160 * i, y);
                framed += colourDiff(band, gap) > 60 ? 1 : 0;
            }
            if (won) {
                EXPECT_GE(framed, 1) << "frame of card " << row * 4 + i;
            } else {
                EXPECT_EQ(framed, 0) << "frame of card " << row * 4 + i;
            }
        }
    }
}

}  // namespace

