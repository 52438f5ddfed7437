#pragma once
// Callbacks a test records in order, read back as one line.

#include <string>
#include <vector>

// The entries joined by single spaces; the log is emptied.
inline std::string TakeCallLog(std::vector<std::string>& log)
{
    std::string out;
    for (const std::string& item : log) {
        out += (out.empty() ? "" : " ") + item;
    }
    log.clear();
    return out;
}
