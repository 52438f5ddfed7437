#pragma once
// Runs a command-line tool of the build and returns its standard output
// (standard error dropped) and its wait status.

#include <cstdio>
#include <string>

inline std::string RunToolCommand(const std::string& command, int* status)
{
    std::string out;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) {
        *status = -1;
        return out;
    }
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) {
        out.append(buf, n);
    }
    *status = pclose(p);
    return out;
}
