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
RunResult runClient(const std::string& args, const std::string& dataHome = std::string());
std::string lastLine(const std::string& text);

struct Png {
    bool ok = false;
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgba;
};
Png readPng(const std::string& path);
// Names in a folder, "." and ".." left out.
std::vector<std::string> filesIn(const std::string& folder);
