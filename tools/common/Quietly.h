#pragma once
// Runs a piece of a content tool with standard output sent to /dev/null, so
// that the game's loading messages do not mix with the tool's answer.

#include <unistd.h>

#include <cstdio>

template <class F>
void Quietly(F f)
{
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    FILE* null = std::fopen("/dev/null", "w");
    if (null) {
        dup2(fileno(null), STDOUT_FILENO);
    }
    f();
    std::fflush(stdout);
    if (saved >= 0) {
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
    if (null) {
        std::fclose(null);
    }
}
