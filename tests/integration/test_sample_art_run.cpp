// veilclient headless at 960 x 640 plays tests/fixtures/sample_art.input
// against devserver's gallery world and looks at the sample tiles a player met
// blank, wrong or covered: the VIP page's greyed chip, the black market's
// cloak, the role's skill page (the selected skill's icon, the upgrade mark
// and the demonstration's figures)
// and the generals' skill page (the upgrade button, its mark and the skill
// icons of the general's list), and the mall's sword.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

std::vector<std::string> WorldSwitches()
{
    std::ifstream in(std::string(VEIL_SOURCE_DIR) + "/scripts/gallery.world");
    std::vector<std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            words.push_back(line);
        }
    }
    return words;
}

// Pixels of the box within the distance (summed over the channels) of the colour.
int Near(const Png& shot, int left, int bottom, int right, int top, Rgb colour, int distance = 24)
{
    return countPixels(shot, left, bottom, right, top, [&](const Rgb& c) { return colourDiff(c, colour) <= distance; });
}

// Light sign strokes (every channel above 200).
int Light(const Png& shot, int left, int bottom, int right, int top)
{
    return countPixels(shot, left, bottom, right, top, [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; });
}

int Area(int left, int bottom, int right, int top)
{
    return (right - left) * (top - bottom);
}

TEST(integration_sample_art, tiles_a_player_meets_read)
{
    std::vector<std::string> switches = WorldSwitches();
    DevServerProcess server(switches);
    ASSERT_TRUE(server.ok());
    TempDir dir("sampleart");
    const std::string script = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/sample_art.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), script, dir.file("last.png")));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    const Png vip = readPng(dir.file("art-vip.png"));
    const Png black = readPng(dir.file("art-black.png"));
    const Png skills = readPng(dir.file("art-skills.png"));
    const Png general = readPng(dir.file("art-general-skills.png"));
    const Png mall = readPng(dir.file("art-mall.png"));
    ASSERT_TRUE(vip.ok && black.ok && skills.ok && general.ok && mall.ok);

    // The rising arrow (image set 16, icon 6: white on green 0x2E6A2E) beside
    // the upgrade buttons: roleskillpage.xml 5002 (660,45 40 x 40) and
    // militaryofficerskillpage.xml 4003 (712,46 40 x 36).
    const Rgb arrowGreen {0x2e, 0x6a, 0x2e};
    for (const auto& mark : {std::make_pair(&skills, 660), std::make_pair(&general, 712)}) {
        const Png& shot = *mark.first;
        const int x = mark.second;
        EXPECT_GT(Near(shot, x, 48, x + 40, 80, arrowGreen), Area(x, 48, x + 40, 80) / 3) << "the mark at " << x;
        EXPECT_GT(Light(shot, x + 10, 52, x + 30, 76), 100) << "the arrow at " << x;
    }
    // The generals' upgrade button (1008: 760,40 150 x 50) is its own plain
    // button under its black caption, not a plate laid over it.
    const auto buttonBlue = [](const Rgb& c) { return c.b > 150 && c.b > c.r + 60 && c.b > c.g + 30; };
    EXPECT_GT(countPixels(general, 760, 40, 910, 90, buttonBlue), Area(760, 40, 910, 90) / 2) << "the upgrade button";

    // The general's skills show their named skill tiles (image set 19): the
    // fifth row's 雷霆一击 the role's 雷霆 tile (0x6A2A8A), not a digit; the
    // first four rows' tiles (裂空 0x2A4A7A, 旋风 0x2A6A5A, 铁壁 0x4A5A6A,
    // 破军 0x8A3A1A), each with its name in light strokes over its top rows.
    const struct {
        Rgb tile;
        int bottom;  // the row icon's lower edge, design y
    } rows[] = {
        {{0x2a, 0x4a, 0x7a}, 367}, {{0x2a, 0x6a, 0x5a}, 287}, {{0x4a, 0x5a, 0x6a}, 207},
        {{0x8a, 0x3a, 0x1a}, 127}, {{0x6a, 0x2a, 0x8a}, 47},
    };
    for (const auto& row : rows) {
        EXPECT_GT(Near(general, 120, row.bottom + 2, 168, row.bottom + 24, row.tile), 48 * 22 / 2)
            << "the skill tile of the row at " << row.bottom;
        EXPECT_GT(Light(general, 118, row.bottom + 34, 170, row.bottom + 54), 20) << "the skill's name at " << row.bottom;
    }

    // The skill's demonstration (5000: 360,300 260 x 260) shows the role's
    // figure (its body 0x8030C0) and the monster it strikes (a green checker).
    EXPECT_GT(Near(skills, 360, 300, 620, 560, Rgb {0x80, 0x30, 0xc0}, 12), 200) << "the demonstration's caster";
    EXPECT_GT(Near(skills, 360, 300, 620, 560, Rgb {0x60, 0xa0, 0x40}, 12), 20) << "the demonstration's monster";

    // The role's selected skill (4000: 115,460 80 x 80) shows its tile
    // (雷霆 0x6A2A8A) inside the selection ring.
    EXPECT_GT(Near(skills, 130, 468, 180, 490, Rgb {0x6a, 0x2a, 0x8a}), 50 * 22 / 2) << "the selected skill's icon";

    // The black market's 猎手披风 (the third row's right offer, its icon at
    // 520,177 80 x 80): the cloak's tile (0x3A5A5A) with its sign.
    EXPECT_GT(Near(black, 522, 180, 545, 255, Rgb {0x3a, 0x5a, 0x5a}), 23 * 75 * 3 / 4) << "the cloak's tile";
    EXPECT_GT(Light(black, 540, 200, 580, 250), 40) << "the cloak's sign";

    // The mall's item tab: its first offer, 新手长剑 (icon at 165,497 55 x 55),
    // on the swords' own tile (0x7A5A2A) with its sign, not on the light
    // trough of the experience bars.
    EXPECT_GT(Near(mall, 172, 502, 212, 510, Rgb {0x7a, 0x5a, 0x2a}), 40 * 8 * 3 / 4) << "the sword's tile";
    EXPECT_GT(Light(mall, 175, 510, 210, 545), 40) << "the sword's sign";

    // The VIP page's greyed chip (1007) lies under the role's VIP level digit
    // (2008) below the VIP plate, inside the upper panel; no blank grey square
    // is left before the amount still to charge (180,500 40 x 40).
    const auto grey = [](const Rgb& c) {
        return c.r > 150 && c.r < 215 && std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12;
    };
    EXPECT_GT(countPixels(vip, 100, 442, 140, 472, grey), Area(100, 442, 140, 472) / 2) << "the greyed chip";
    // The digit (0xF4D3B0) and its black outline.
    const auto digit = [](const Rgb& c) {
        return colourDiff(c, Rgb {0xf4, 0xd3, 0xb0}) <= 60 || (c.r < 80 && c.g < 80 && c.b < 80);
    };
    EXPECT_GT(countPixels(vip, 100, 442, 140, 472, digit), 20) << "the VIP level on the chip";
    EXPECT_LT(countPixels(vip, 180, 500, 220, 540, grey), Area(180, 500, 220, 540) / 4) << "no blank square";
}

}  // namespace
