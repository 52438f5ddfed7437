// The veilclient program run as a user runs it: headless frames, the
// screenshot, and the command line.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

#include "TempDir.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
    double seconds = 0;
};

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

// Runs veilclient headless with the arguments; stdout is captured, stderr passes through.
RunResult runClient(const std::string& args) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string command = "timeout 120 " + quoted(VEILCLIENT_EXE) + " " + args;
    RunResult result;
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string lastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    const size_t cut = t.rfind('\n');
    return cut == std::string::npos ? t : t.substr(cut + 1);
}

struct Png {
    bool ok = false;
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgba;
};

Png readPng(const std::string& path) {
    Png png;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return png;
    image.format = PNG_FORMAT_RGBA;
    png.rgba.resize(PNG_IMAGE_SIZE(image));
    png.ok = png_image_finish_read(&image, nullptr, png.rgba.data(), 0, nullptr) != 0;
    png.width = image.width;
    png.height = image.height;
    return png;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

TEST(Veilclient, HeadlessRunDrawsNinetyFramesAndSavesTheLastOne) {
    TempDir dir("veilclient");
    ASSERT_FALSE(dir.path().empty());
    const std::string shot = dir.file("last frame.png");
    const RunResult run = runClient("--assets " + quoted(std::string(VEIL_SOURCE_DIR) + "/assets") +
                                    " --frames 90 --screenshot " + quoted(shot));

    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(lastLine(run.out), shot);
    // 90 frames at 30 a second: every second refresh of the 60 Hz clock.
    EXPECT_GE(run.seconds, 2.9);

    const Png png = readPng(shot);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 1024u);
    EXPECT_EQ(png.height, 768u);
    // The scene draws nothing: the whole frame is the director's opaque black.
    size_t offColour = 0;
    for (size_t i = 0; i < png.rgba.size(); i += 4) {
        if (png.rgba[i] > 3 || png.rgba[i + 1] > 3 || png.rgba[i + 2] > 3 || png.rgba[i + 3] < 252) ++offColour;
    }
    EXPECT_EQ(offColour, 0u);
    // Written in place by rename: no temporary file is left beside it.
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"last frame.png"}));
}

TEST(Veilclient, WindowSizeOptionSizesTheFrame) {
    TempDir dir("veilclient");
    const std::string shot = dir.file("small.png");
    const RunResult run = runClient("--width 640 --height 480 --frames 3 --screenshot " + quoted(shot));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const Png png = readPng(shot);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 640u);
    EXPECT_EQ(png.height, 480u);
}

TEST(Veilclient, BadCommandLinesAreRefused) {
    const char* cases[] = {
        "--frames 0", "--frames -3", "--frames 12abc", "--frames", "--width 0", "--height 99999",
        "--assets", "--screenshot", "--bogus",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const RunResult run = runClient(std::string(args) + " 2>/dev/null");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
