// veilclient --input-script: steps replayed one a frame; bad scripts refused
// before the window opens, a wait that never ends fails the run.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ClientRun.h"
#include "TempDir.h"

namespace {

std::string Script(TempDir& dir, const std::string& name, const std::string& text)
{
    const std::string path = dir.file(name);
    std::ofstream(path) << text;
    return path;
}

TEST(InputScript, StepsRunAndTheRunSaysSo)
{
    TempDir dir("inputscript");
    const std::string path =
        Script(dir, "ok.txt", "# start-up state, then a few frames\nwait-state 0\nframes 3\n\nwait-state 0 5\n");
    const RunResult run = runClient("--frames 20 --input-script " + quoted(path));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(lastLine(run.out), "input script done");
}

TEST(InputScript, AScreenshotStepSavesThatFrameBesideTheLastOne)
{
    TempDir dir("inputscript");
    const std::string path = Script(dir, "shot.txt", "frames 2\nscreenshot early-1\nframes 2\n");
    const RunResult run = runClient("--frames 50 --width 320 --height 200 --screenshot " +
                                    quoted(dir.file("last.png")) + " --input-script " + quoted(path));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("screenshot " + dir.file("early-1.png") + "\n"), std::string::npos) << run.out;
    const Png early = readPng(dir.file("early-1.png"));
    ASSERT_TRUE(early.ok);
    EXPECT_EQ(early.width, 320u);
    EXPECT_EQ(early.height, 200u);
    EXPECT_TRUE(readPng(dir.file("last.png")).ok);
}

TEST(InputScript, AWaitThatNeverEndsFailsTheRun)
{
    TempDir dir("inputscript");
    // No server list answers: the start-up page never gets to its update. The frame
    // bound is out of reach (runClient's time limit ends the run first): only the
    // wait giving up ends it with status 1.
    for (const char* text : {"wait-state 3 10\n", "confirm-update 10\n", "wait-msg 1 247/334 10\n"}) {
        SCOPED_TRACE(text);
        const std::string path = Script(dir, "wait.txt", text);
        const RunResult run = runClient("--fixed-step --frames 1000000 --input-script " + quoted(path) + " 2>&1");
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_NE(run.out.find("input script line 1 timed out"), std::string::npos) << run.out;
    }
}

// A page named by its layout file is looked up in the UI manager's list (the
// developer page exists only with --dev); a tap or a pick on a control that
// is not there ends the run, naming the page.
TEST(InputScriptPages, StepsOnAMissingPageFailTheRun)
{
    TempDir dir("inputscript");
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"tap scriptdraw.xml 101\n", "no control 101 in page scriptdraw.xml"},
        {"pick 129 1000 0\n", "no list box 1000 in slot 129"},
        {"press 1 129 999999\n", "line 1: no such control"},
        {"frames 2\nmove 1 5 5\n", "line 2: the finger is not down"},
        {"press 2 at 5 5\nrelease 2\nrelease 2\n", "line 3: the finger is not down"},
        {"press 3 at 5 5\npress 3 at 6 6\n", "line 2: the finger is already down"},
        {"tap-object 1001\n", "line 1: no such object in the scene"},
        {"tap-at 180 10 10\n", "line 1: the page is not shown"},
        {"call NoSuchGlobal 1 true\n", "input script line 1: no"},
        {"open nosuchpage.xml\n", "line 1: no such page"},
        {"close nosuchpage.xml\n", "line 1: no such page"},
        {"check nosuchpage.xml\n", "line 1: no such page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = Script(dir, "page.txt", c.text);
        const RunResult run = runClient("--fixed-step --frames 1000000 --input-script " + quoted(path) + " 2>&1");
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}

TEST(InputScript, BadScriptsAreRefused)
{
    // Every refused form is checked against the parser in process (integration
    // tests); here the run's exit code for a bad line and a missing file.
    TempDir dir("inputscript");
    const RunResult bad = runClient("--frames 3 --input-script " + quoted(Script(dir, "bad.txt", "tap 10\n")) +
                                    " 2>/dev/null");
    EXPECT_EQ(bad.exitCode, 2);
    const RunResult missing = runClient("--frames 3 --input-script " + quoted(dir.file("none.txt")) + " 2>/dev/null");
    EXPECT_EQ(missing.exitCode, 2);
}

}  // namespace
