#pragma once
// Runs the veilclient program as a user runs it, headless, and reads back
// what it leaves: standard output, exit status, screenshots and folders.

#include <string>
#include <vector>

struct RunResult {
    int exitCode = -1;
    std::string out;
    double seconds = 0;
};

// The text in single quotes for the shell.
std::string quoted(const std::string& s);
// Runs veilclient headless with the arguments (shell syntax); stdout is
// captured, stderr passes through. The writable folder is dataHome/veilclient
// when dataHome is given, else a folder of its own removed afterwards.
// nTimeoutSeconds bounds the run (the client is stopped after it, exit code 124).
RunResult runClient(const std::string& args, const std::string& dataHome = std::string(), int nTimeoutSeconds = 240);
std::string lastLine(const std::string& text);
// The lines of a run's output that say a file or resource is missing ("not
// found", "cannot", "doesn't exist"), for a test to look for its names in.
std::vector<std::string> missingLines(const std::string& out);
// Those of them that name one of names.
std::vector<std::string> missingResourceLines(const std::string& out, const std::vector<const char*>& names);

struct Png {
    bool ok = false;
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgba;
};
Png readPng(const std::string& path);

// Arguments of a headless 960 x 640 run against devserver's sample world:
// its HTTP server, an input script and the last frame's screenshot. Frames are
// fixed steps, so that the machine's load does not change the run's game time,
// and sketched but for the frames read (screenshots, page checks, the last).
std::string devRunArgs(int httpPort, const std::string& inputScript, const std::string& shot, int frames = 9000);

struct Rgb {
    int r, g, b;
};
// The pixel at (x, y), y counted up from the bottom row as the layouts do.
Rgb pixelAt(const Png& frame, int x, int y);
int colourDiff(const Rgb& a, const Rgb& b);
// Pixels of the box that differ by more than 40 from the colour at (bx, by).
int drawnPixels(const Png& frame, int left, int bottom, int right, int top, int bx, int by);
// Pixels of the box (left <= x < right, bottom <= y < top) whose colour passes the test.
template <class Test>
int countPixels(const Png& frame, int left, int bottom, int right, int top, Test test)
{
    int n = 0;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) n += test(pixelAt(frame, x, y)) ? 1 : 0;
    }
    return n;
}
// Names in a folder, "." and ".." left out.
std::vector<std::string> filesIn(const std::string& folder);
