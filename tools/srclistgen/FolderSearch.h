// Stands in for the Windows folder search (FindFirstFileA/FindNextFileA/FindClose) and the
// console set-up (GetStdHandle, SetConsoleScreenBufferSize) on Linux. Leaves out wildcard
// matching beyond "all entries", short names, time stamps and sizes, and the screen-buffer size.
#pragma once

#include <string>
#include <vector>

namespace srclist {

// Attribute bits with the Windows values, so a plain folder is exactly kAttrDirectory.
constexpr unsigned kAttrReadOnly = 0x01;     // mode lacks the owner-write bit
constexpr unsigned kAttrDirectory = 0x10;
constexpr unsigned kAttrNormal = 0x80;       // a file with no other flag
constexpr unsigned kAttrReparsePoint = 0x400;  // a symbolic link (never followed as a folder)

struct FindEntry {
    std::string name;
    unsigned attributes = 0;
};

// One folder search. Start takes a snapshot of the folder's entries (".", ".." included),
// sorted by name in byte order so the output does not depend on the file system's order.
class FolderSearch {
public:
    // pattern: "*.*" or "*" for the current folder, or "<folder>/*.*" ("<folder>/*").
    // Returns false when the pattern is not one of those or the folder cannot be read.
    bool Start(const std::string& pattern);
    // Returns false when no entry is left.
    bool Next(FindEntry& entry);
    void Close();

private:
    std::vector<FindEntry> entries_;
    size_t next_ = 0;
};

// Makes sure standard input, output and error are open (closed ones read and write /dev/null)
// and leaves input and output unbuffered.
void SetUpConsole();

// Waits for one character on standard input; returns at once at end of input.
void WaitForCharacter();

}  // namespace srclist
