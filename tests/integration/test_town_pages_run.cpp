// veilclient headless at 960 x 640 against devserver's sample world: pages a
// player opens from the town by taps (tests/fixtures/town-pages/) cover the
// town where they stand. Each script saves the town (town.png) and then the
// page over it (page.png); inside the page's boxes the town's pixels (shaded
// as the page shades the screen) must not show through, a close button's
// surroundings included. The hire-out page closes on the back key, the role
// sheet's system entry opens the system page in the sheet's place, the floor
// rewards stand in the tower page's place (the scripts wait for those), and
// the general hint opens a filled awakening page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

// A design box, y up: left <= x < right, bottom <= y < top.
struct Box {
    int left, bottom, right, top;
};

struct TownPageCase {
    const char* name;    // the fixture town-pages/NAME.input
    float shade;         // what the page leaves of the town under its dimming (1: no dimming)
    std::vector<Box> covered;  // boxes in which the town must not show
    Box filled;          // a box the page fills with its own drawing (empty: none)
    int minFilled;       // pixels of it unlike its commonest colour (0: no such box)
};

void PrintTo(const TownPageCase& c, std::ostream* os)
{
    *os << c.name;
}

// Share of the box's pixels that are the town's own (times the shade), each
// channel within 8.
double TownShare(const Png& town, const Png& page, const Box& b, float shade)
{
    int same = 0;
    for (int y = b.bottom; y < b.top; ++y) {
        for (int x = b.left; x < b.right; ++x) {
            const Rgb t = pixelAt(town, x, y);
            const Rgb p = pixelAt(page, x, y);
            same += std::abs(static_cast<int>(t.r * shade) - p.r) <= 8 &&
                            std::abs(static_cast<int>(t.g * shade) - p.g) <= 8 &&
                            std::abs(static_cast<int>(t.b * shade) - p.b) <= 8
                        ? 1
                        : 0;
        }
    }
    const int area = (b.right - b.left) * (b.top - b.bottom);
    return area > 0 ? static_cast<double>(same) / area : 0.0;
}

class TownPages : public ::testing::TestWithParam<TownPageCase> {};

TEST_P(TownPages, the_page_covers_the_town_where_it_stands)
{
    const TownPageCase& c = GetParam();
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    const std::string dirName = std::string("townpage-") + c.name;
    TempDir dir(dirName.c_str());
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/town-pages/" + c.name + ".input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png")));
    // A wait that times out (a page that does not open, or stays open) ends the run with status 1.
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    ASSERT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    const Png town = readPng(dir.file("town.png"));
    const Png page = readPng(dir.file("page.png"));
    ASSERT_TRUE(town.ok && page.ok);
    for (const Box& b : c.covered) {
        EXPECT_LT(TownShare(town, page, b, c.shade), 0.05)
            << "the town shows in " << b.left << "," << b.bottom << "-" << b.right << "," << b.top;
    }
    if (c.minFilled > 0) {
        // An empty panel is one colour: count what differs from the commonest.
        const Box& b = c.filled;
        std::map<int, int> colours;
        for (int y = b.bottom; y < b.top; ++y) {
            for (int x = b.left; x < b.right; ++x) {
                const Rgb p = pixelAt(page, x, y);
                ++colours[(p.r << 16) | (p.g << 8) | p.b];
            }
        }
        const auto most = std::max_element(colours.begin(), colours.end(),
                                            [](const auto& a, const auto& z) { return a.second < z.second; });
        const Rgb ground{most->first >> 16, (most->first >> 8) & 0xFF, most->first & 0xFF};
        EXPECT_GT(countPixels(page, b.left, b.bottom, b.right, b.top,
                              [&](const Rgb& p) { return colourDiff(p, ground) > 40; }),
                  c.minFilled)
            << "the page's own drawing in its box";
    }
}

// 0x8F black over the screen leaves 112/255 of the town under the stage page.
const TownPageCase kCases[] = {
    // The hire-out page (mercenarypage1.xml): its left half over the town's
    // stick and names, the strip left of its close button 1003 (830,550).
    {"hire", 1.0f, {{100, 150, 470, 250}, {760, 550, 825, 590}}, {}, 0},
    // The team copy's stage page (newsceneselectpage.xml): its panel, the
    // description beside the town's names, the strip left of its close 4000.
    {"team-stage", 112.0f / 255.0f, {{200, 80, 760, 560}, {195, 120, 465, 330}, {700, 530, 728, 570}}, {}, 0},
    // The general hint's awakening page: the town's stick corner, and the
    // general's figures in its right panel.
    {"general-hint", 1.0f, {{0, 0, 125, 250}, {0, 0, 960, 640}}, {450, 120, 930, 560}, 20000},
    // The system page from the role sheet's side bar.
    {"side-system", 1.0f, {{130, 60, 830, 580}}, {}, 0},
    // The floor rewards over the whole screen.
    {"floor-reward", 1.0f, {{0, 60, 140, 580}, {0, 0, 960, 640}}, {}, 0},
};

INSTANTIATE_TEST_SUITE_P(integration_town_pages, TownPages, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TownPageCase>& info) {
                             std::string s = info.param.name;
                             for (char& ch : s) ch = ch == '-' ? '_' : ch;
                             return s;
                         });

}  // namespace
