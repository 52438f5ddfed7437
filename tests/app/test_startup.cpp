// The start-up of the client as a process: its console lines in order, the
// update folder first in the search paths, the client-version bookkeeping
// that empties the update folder, and the frame trace of developer runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientRun.h"
#include "TempDir.h"
#include "platform/linux/SettingsFile.h"
#include "VeilPaths.h"

namespace {

// Quoting keeps a source folder with spaces in its path as one shell argument.
std::string assetsArg()
{
    return "--assets " + quoted(std::string(VEIL_SOURCE_DIR) + "/assets");
}

// Position of each text in the output, in order; fails when one is missing or
// comes before the previous one.
::testing::AssertionResult InOrder(const std::string& out, const std::vector<std::string>& texts)
{
    size_t from = 0;
    for (const std::string& text : texts) {
        const size_t at = out.find(text, from);
        if (at == std::string::npos) {
            return ::testing::AssertionFailure() << "\"" << text << "\" missing after offset " << from << " in\n" << out;
        }
        // The search resumes behind the match, so a text listed twice must also occur twice, and
        // overlapping matches do not count.
        from = at + text.size();
    }
    return ::testing::AssertionSuccess();
}

// gtest builds a new fixture for each test, so every test starts with its own data home, while
// several runs inside one test share it.
class StartUp : public ::testing::Test {
protected:
    // Mirrors the folder the client makes under its data home. The trailing slash lets tests
    // append names directly and match the paths as the console prints them.
    std::string writable() const { return m_home.file("veilclient/"); }
    TempDir m_home{"startup"};
};

TEST_F(StartUp, ConsoleLinesComeInStartUpOrder)
{
    const RunResult run = runClient(assetsArg() + " --frames 2", m_home.path());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The home is new and holds no stored version, which is why the list can end with the line
    // about emptying the update folder.
    EXPECT_TRUE(InOrder(run.out, {
                                     "CC: Console Init\n",
                                     "CC: resource Init\n",
                                     "CC: vx::resource::Init cost mem[",
                                     "CC: graphics Init\n",
                                     "EngineConfig/engine_config.xml\n",
                                     "CC: vx::graphics::Init cost mem[",
                                     "CC: search path: " + writable() + "glend/\n",
                                     "data/publicdefine.xml\n",
                                     "CC: client version 4: update folder emptied\n",
                                 }));
}

TEST_F(StartUp, UpdateFolderComesFirstEvenWhenEmpty)
{
    // First launch: the folder is made, empty.
    RunResult run = runClient(assetsArg() + " --frames 1", m_home.path());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // filesIn also returns nothing for a folder it cannot open, so this shows only that no files
    // are there.
    EXPECT_TRUE(filesIn(writable() + "glend").empty());
    EXPECT_NE(run.out.find("CC: " + std::string(VEIL_SOURCE_DIR) + "/assets/data/publicdefine.xml\n"),
              std::string::npos);

    // A downloaded file wins over the shipped one of the same name.
    ASSERT_TRUE(m_home.write("veilclient/glend/data/publicdefine.xml",
                             "<d><ClientVersion value=\"4\"/><ResourceUpdate value=\"0\"/></d>"));
    // The second run uses the same home on purpose. The first one stored version 4, so this start
    // counts as the same version and leaves the file just written in place; a new home would have
    // it wiped as on a first launch.
    run = runClient(assetsArg() + " --frames 1", m_home.path());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("CC: " + writable() + "glend/data/publicdefine.xml\n"), std::string::npos) << run.out;
}

TEST_F(StartUp, ClientVersionBookkeeping)
{
    struct Case {
        const char* name;
        int storedVersion;  // 0: never stored
        bool wiped;
    };
    // The client's own version is 4, so a stored 4 keeps the update folder, while a missing or
    // different one empties it. A new client version means changing these numbers, the expected 4
    // below and the console line in the order test.
    const Case cases[] = {
        {"first launch", 0, true},
        {"same version", 4, false},
        {"new version", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own home, so that the version stored by one run cannot decide the
        // next.
        TempDir home("startup-version");
        const std::string folder = home.file("veilclient/");
        ASSERT_TRUE(home.write("veilclient/glend/old/update.txt", "downloaded"));
        {
            // The inner block ends this object's life before the client starts and opens the same
            // settings.
            cc::platform::SettingsFile file(folder + "UserDefault.settings");
            cc::platform::SettingsFile::Value flag;
            flag.type = cc::platform::SettingsFile::kBool;
            // 0 is the opposite of what a wipe leaves (1), so the flag shows afterwards whether
            // the client reset it.
            flag.number = 0;
            file.Set("IsPlayVideo", flag);
            // For the first launch the settings exist but have no ClientVersion entry, so it is
            // the missing entry, not a missing file, that counts as never stored.
            if (c.storedVersion) {
                cc::platform::SettingsFile::Value version;
                version.number = c.storedVersion;
                file.Set("ClientVersion", version);
            }
        }

        const RunResult run = runClient(assetsArg() + " --frames 1", home.path());
        ASSERT_EQ(run.exitCode, 0) << run.out;

        EXPECT_EQ(home.exists("veilclient/glend/old/update.txt"), !c.wiped);
        // Wiping removes the contents, but the folder itself must be there afterwards in all three
        // cases.
        EXPECT_TRUE(home.exists("veilclient/glend"));
        // A new object loads from disk, so the checks see what the client wrote and not the values
        // set above.
        cc::platform::SettingsFile file(folder + "UserDefault.settings");
        ASSERT_TRUE(file.Load());
        const cc::platform::SettingsFile::Value* version = file.Find("ClientVersion");
        ASSERT_NE(version, nullptr);
        // Ends at 4 in every case: written anew after a wipe, or left as stored.
        EXPECT_EQ(version->number, c.wiped ? 4 : c.storedVersion);
        const cc::platform::SettingsFile::Value* video = file.Find("IsPlayVideo");
        ASSERT_NE(video, nullptr);
        // After a wipe the flag is back at 1; with the same version the 0 set above survives.
        EXPECT_EQ(video->number, c.wiped ? 1 : 0);
    }
}

TEST_F(StartUp, TraceFrameLogsEachFramesSteps)
{
    const RunResult run = runClient(assetsArg() + " --dev --trace-frame --frames 3", m_home.path());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Frames are numbered from 1, so --frames 3 must log frames 1 to 3, each with its four steps
    // in ascending order on one line.
    EXPECT_TRUE(InOrder(run.out, {"CC: frame 1 steps: 1 2 3 4\n", "CC: frame 2 steps: 1 2 3 4\n",
                                  "CC: frame 3 steps: 1 2 3 4\n"}));
}

}  // namespace
