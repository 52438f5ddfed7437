// The FFmpeg table of the video player: the sonames of the headers' versions
// open and give every function; a missing library is named on the console and
// leaves the table unusable instead of failing the program.

#include <gtest/gtest.h>

#include <string>

#include "platform/linux/VideoLibs.h"

namespace {

TEST(VideoLibs, DefaultNamesOpenWithEveryFunction)
{
    const cc::VideoLibNames& names = cc::DefaultVideoLibNames();
    EXPECT_STREQ("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), names.avformat);
    cc::VideoLibs libs{};
    ASSERT_TRUE(cc::OpenVideoLibs(names, libs));
    EXPECT_NE(nullptr, libs.avformat_open_input);
    EXPECT_NE(nullptr, libs.sws_scale);
    EXPECT_NE(nullptr, libs.av_frame_alloc);
    // A real call through the table.
    AVFrame* frame = libs.av_frame_alloc();
    ASSERT_NE(nullptr, frame);
    libs.av_frame_free(&frame);
    EXPECT_EQ(nullptr, frame);
    EXPECT_EQ(cc::GetVideoLibs(), cc::GetVideoLibs()) << "opened once and kept";
    EXPECT_NE(nullptr, cc::GetVideoLibs());
}

TEST(VideoLibs, AMissingLibraryIsNamedAndRefused)
{
    const cc::VideoLibNames& defaults = cc::DefaultVideoLibNames();
    struct Case {
        const char* what;
        cc::VideoLibNames names;
        const char* named;
    } cases[] = {
        {"codec library", {defaults.avutil, defaults.swscale, "libavcodec.so.0-missing", defaults.avformat},
         "libavcodec.so.0-missing"},
        {"no name", {defaults.avutil, nullptr, defaults.avcodec, defaults.avformat}, "(none)"},
        // A library that exists but is not FFmpeg lacks the functions.
        {"wrong library", {defaults.avutil, defaults.swscale, defaults.avcodec, "libz.so.1"}, "avformat_open_input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cc::VideoLibs libs{};
        testing::internal::CaptureStdout();
        EXPECT_FALSE(cc::OpenVideoLibs(c.names, libs));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find(c.named)) << out;
        EXPECT_NE(std::string::npos, out.find("no video is played")) << out;
    }
}

}  // namespace
