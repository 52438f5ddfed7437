// A headless client run of way-out fixtures (tests/fixtures/way-out/NAME.input,
// played one after the other) against a devserver: it must end its script, come
// back from its fight (the run's "back-by" line), name no missing resource and
// write each screenshot named.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "TempDir.h"
#include "VeilPaths.h"

inline RunResult PlayWayOut(int httpPort, const TempDir& dir, const std::vector<std::string>& inputs,
                            const std::vector<const char*>& shots, int frames = 60000)
{
    std::stringstream steps;
    for (const std::string& input : inputs) {
        std::ifstream in(std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/way-out/" + input + ".input");
        EXPECT_TRUE(in.good()) << input;
        steps << in.rdbuf();
    }
    const std::string script = dir.file("steps.input");
    std::ofstream(script) << steps.str();
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(httpPort, script, dir.file("last.png"), frames));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" back-by "), std::string::npos) << "not back\n" << run.out;
    for (const std::string& line : missingResourceLines(run.out, {".wav", ".png", ".xml", ".lua", "Model["})) {
        ADD_FAILURE() << line;
    }
    for (const char* shot : shots) {
        EXPECT_TRUE(readPng(dir.file(std::string(shot) + ".png")).ok) << shot;
    }
    return run;
}
