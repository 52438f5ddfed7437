// veilclient in developer mode, headless at 960 x 640, against devserver's
// sample world: the scene scripts of the town and of dungeon 2001 open the
// developer page ScriptDraw (interface/CommonPage.lua); the input script taps
// its button and picks a row of its list; the page prints both, and the last
// frame matches the stored picture of the page. With VEIL_UPDATE_REFERENCE=1
// the test writes the pictures instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "FrameCompare.h"
#include "PngFile.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

const std::string kFixtures = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/LuaInterface/scriptdraw/";

bool UpdatingReference()
{
    const char* v = std::getenv("VEIL_UPDATE_REFERENCE");
    return v && std::strcmp(v, "1") == 0;
}

// Lines of the text that start with the prefix.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    }
    return found;
}

struct Place {
    const char* name;                     // fixture stem: NAME.input, NAME.png
    std::vector<std::string> serverArgs;  // devserver's
    const char* scene;                    // what devserver admits
};

class integration_script_draw : public ::testing::TestWithParam<Place> {};

TEST_P(integration_script_draw, the_scene_script_opens_the_page_which_records_a_tap_and_a_pick)
{
    const Place& place = GetParam();
    DevServerProcess server(place.serverArgs);
    ASSERT_TRUE(server.ok());
    TempDir dir("scriptdraw");
    const std::string shot = dir.file(std::string(place.name) + ".png");
    const std::string http = "http://127.0.0.1:" + std::to_string(server.httpPort());
    const std::string args = "--dev --fixed-step --sketch-frames --width 960 --height 640 --assets " +
                             quoted(std::string(VEIL_SOURCE_DIR) + "/assets") + " --server-list " +
                             quoted(http + "/serverlist.xml") + " --account-service " + quoted(http) +
                             " --channel-token dev-channel-token --frames 3000 --screenshot " + quoted(shot) +
                             " --input-script " + quoted(kFixtures + place.name + ".input");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos);
    EXPECT_EQ(server.grep(place.scene).size(), 1u) << server.log();

    // The button's click is read once; the pick names the third row.
    EXPECT_EQ(LinesStartingWith(run.out, "ScriptDraw click"), std::vector<std::string>{"ScriptDraw click 1"})
        << run.out;
    EXPECT_EQ(LinesStartingWith(run.out, "ScriptDraw pick"), std::vector<std::string>{"ScriptDraw pick 2 Healing Potion"})
        << run.out;

    const Png frame = readPng(shot);
    ASSERT_TRUE(frame.ok) << shot;
    ASSERT_EQ(frame.width, 960u);
    ASSERT_EQ(frame.height, 640u);
    const std::string reference = kFixtures + place.name + ".png";
    if (UpdatingReference()) {
        ASSERT_TRUE(WriteRgbaPng(reference, frame.width, frame.height, frame.rgba)) << reference;
        std::printf("reference written: %s\n", reference.c_str());
        return;
    }
    const Png stored = readPng(reference);
    ASSERT_TRUE(stored.ok) << reference << " is missing or unreadable; run with VEIL_UPDATE_REFERENCE=1";
    const FrameComparison c =
        CompareFrames(frame.rgba, stored.rgba, static_cast<int>(frame.width), static_cast<int>(frame.height));
    std::printf("%s: %s\n", place.name, c.Report().c_str());
    if (!c.Matches()) {
        const std::string actual = std::string(VEIL_BINARY_DIR) + "/scriptdraw-" + place.name + "-actual.png";
        WriteRgbaPng(actual, frame.width, frame.height, frame.rgba);
        ADD_FAILURE() << c.Report() << "\nthis frame: " << actual << "\nreference: " << reference;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, integration_script_draw,
    ::testing::Values(Place{"town", {"--world"}, "scene request 1000 "},
                      Place{"dungeon2001", {"--world", "--var", "SAVE_SCENE_ID=2001"}, "scene request 2001 "}),
    [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

}  // namespace
