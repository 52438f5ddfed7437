/*
 * Drives the client through the shell and turns what a run leaves into values a test can compare.
 * An argument string, from devRunArgs or a test's own text, goes into runClient, and the line
 * functions then search the output it captured. Images pass through readPng, whose buffer the
 * pixel functions index directly, so a test checks ok before it reads colours.
 */
#include "ClientRun.h"

#include <dirent.h>
#include <png.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "TempDir.h"
#include "VeilPaths.h"

// Nothing can be escaped inside single quotes, so an inner quote closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'. Empty text gives '', which still
// counts as one argument.
std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

RunResult runClient(const std::string& args, const std::string& dataHome, int nTimeoutSeconds)
{
    // The final 0 keeps a driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    TempDir ownHome("veilclient-home");
    const std::string home = dataHome.empty() ? ownHome.path() : dataHome;
    // args goes in unquoted so that callers can add redirections such as 2>&1; paths inside it
    // must already have gone through quoted().
    const std::string command =
        "XDG_DATA_HOME=" + quoted(home) + " timeout " + std::to_string(nTimeoutSeconds) + " " + quoted(VEILCLIENT_EXE) + " " + args;
    RunResult result;
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.out.append(buffer, n);
    // Reading to the end comes first: closing the pipe early could cut off a client that is still
    // writing.
    const int status = pclose(pipe);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A shell ended by a signal has no exit status and gives -1, the same value as when popen
    // fails.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> missingLines(const std::string& out)
{
    std::vector<std::string> found;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        for (const char* mark : {"not found", "not Found", "cannot", "Can't", "doesn't exist"}) {
            if (line.find(mark) != std::string::npos) {
                found.push_back(line);
                // A line holding two of the marks is still listed once.
                break;
            }
        }
        start = end + 1;
    }
    return found;
}

std::string lastLine(const std::string& text)
{
    // Trailing newlines go first, so "a\nb\n\n" gives "b" and not an empty line.
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    const size_t cut = t.rfind('\n');
    return cut == std::string::npos ? t : t.substr(cut + 1);
}

std::vector<std::string> missingResourceLines(const std::string& out, const std::vector<const char*>& names)
{
    std::vector<std::string> found;
    for (const std::string& line : missingLines(out)) {
        for (const char* name : names) {
            if (line.find(name) != std::string::npos) {
                found.push_back(line);
                break;
            }
        }
    }
    return found;
}

Png readPng(const std::string& path)
{
    Png png;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return png;
    image.format = PNG_FORMAT_RGBA;
    // The size depends on the format set just above: four bytes a pixel, so 320 x 200 needs
    // 256000.
    png.rgba.resize(PNG_IMAGE_SIZE(image));
    png.ok = png_image_finish_read(&image, nullptr, png.rgba.data(), 0, nullptr) != 0;
    png.width = image.width;
    png.height = image.height;
    return png;
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives the same empty list as an empty one.
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

std::string devRunArgs(int httpPort, const std::string& inputScript, const std::string& shot, int frames)
{
    const std::string http = "http://127.0.0.1:" + std::to_string(httpPort);
    return "--fixed-step --sketch-frames --width 960 --height 640 --assets " + quoted(std::string(VEIL_SOURCE_DIR) + "/assets") +
           " --server-list " + quoted(http + "/serverlist.xml") + " --account-service " + quoted(http) +
           " --channel-token dev-channel-token --frames " + std::to_string(frames) + " --screenshot " + quoted(shot) +
           " --input-script " + quoted(inputScript);
}

Rgb pixelAt(const Png& frame, int x, int y)
{
    // Rows are stored top first, so y is flipped: in a 640-high frame y = 0 reads row 639. The
    // point must lie inside the frame, as no bounds are checked.
    const size_t i = (static_cast<size_t>(frame.height - 1 - static_cast<unsigned>(y)) * frame.width +
                      static_cast<size_t>(x)) * 4;
    return Rgb{frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]};
}

int colourDiff(const Rgb& a, const Rgb& b)
{
    // The sum runs from 0 to 765 for byte channels.
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

int drawnPixels(const Png& frame, int left, int bottom, int right, int top, int bx, int by)
{
    const Rgb back = pixelAt(frame, bx, by);
    int n = 0;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) n += colourDiff(pixelAt(frame, x, y), back) > 40 ? 1 : 0;
    }
    return n;
}
