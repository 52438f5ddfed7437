// The video libraries cost a run nothing until a video plays: a start-up
// without the intro clip loads no FFmpeg library, and the intro clip loads
// them when the start-up page plays it (the dynamic loader's own report).
// Likewise libcurl and libsecret wait for the first transfer and the first
// question to the secret store.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "TempDir.h"
#include "VeilPaths.h"
#include "VideoClip.h"

namespace {

// A run with the dynamic loader reporting every library it opens.
RunResult runReportingLibraries(const std::string& args, const std::string& dataHome)
{
    setenv("LD_DEBUG", "files", 1);
    const RunResult run = runClient(args + " 2>&1", dataHome);
    unsetenv("LD_DEBUG");
    return run;
}

TEST(VideoLibraries, LoadedOnlyWhenTheIntroVideoPlays)
{
    const std::string assets = "--assets " + quoted(std::string(VEIL_SOURCE_DIR) + "/assets");
    {
        TempDir home("videolibs-none");
        const RunResult run = runReportingLibraries(assets + " --frames 3", home.path());
        EXPECT_EQ(0, run.exitCode);
        EXPECT_NE(std::string::npos, run.out.find("file=libSDL2")) << "the loader's report is read";
        EXPECT_EQ(std::string::npos, run.out.find("libavcodec")) << "no video library at start-up";
        EXPECT_EQ(std::string::npos, run.out.find("libavformat"));
    }
    {
        // The splash fades in and out (about 6.4 s of frames), then the clip plays.
        TempDir home("videolibs-intro");
        ASSERT_TRUE(home.write("veilclient/.keep", ""));
        ASSERT_TRUE(WriteSolidClip(home.file("veilclient/xcm.mp4"), 64, 48, 10, 10, 0x00FF00));
        const RunResult run = runReportingLibraries(assets + " --frames 240", home.path());
        EXPECT_EQ(0, run.exitCode);
        const size_t at = run.out.find("file=libavformat");
        ASSERT_NE(std::string::npos, at) << "the intro clip loads FFmpeg";
        EXPECT_NE(std::string::npos, run.out.find("dynamically loaded", at));
    }
}

TEST(StartUpLibraries, NoHttpOrSecretLibraryBeforeFirstUse)
{
    TempDir home("startlibs");
    const RunResult run = runReportingLibraries(
        "--assets " + quoted(std::string(VEIL_SOURCE_DIR) + "/assets") + " --frames 3", home.path());
    EXPECT_EQ(0, run.exitCode);
    EXPECT_NE(std::string::npos, run.out.find("file=libSDL2")) << "the loader's report is read";
    EXPECT_EQ(std::string::npos, run.out.find("file=libcurl")) << "no HTTP library at start-up";
    EXPECT_EQ(std::string::npos, run.out.find("file=libsecret")) << "no secret store library at start-up";
}

}  // namespace
