// Linux folder search and console set-up for srclistgen (in place of the Windows calls).
// Leaves out: wildcard patterns other than "all entries", the console's screen-buffer size.
#include "FolderSearch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace srclist {

namespace {

bool IsAllEntriesPattern(const std::string& name)
{
    return name == "*.*" || name == "*";
}

// Windows-style attribute value of one entry of an open folder.
unsigned AttributesOf(int folderFd, const char* name)
{
    struct stat st;
    if (fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return kAttrNormal;
    if (S_ISLNK(st.st_mode)) {
        // A link is a reparse point; a link to a folder keeps the folder flag as well,
        // so it is never exactly a plain folder and never walked (no loops).
        struct stat target;
        unsigned value = kAttrReparsePoint;
        if (fstatat(folderFd, name, &target, 0) == 0 && S_ISDIR(target.st_mode))
            value |= kAttrDirectory;
        return value;
    }
    unsigned value = 0;
    if (S_ISDIR(st.st_mode))
        value |= kAttrDirectory;
    if ((st.st_mode & S_IWUSR) == 0)
        value |= kAttrReadOnly;
    return value != 0 ? value : kAttrNormal;
}

}  // namespace

bool FolderSearch::Start(const std::string& pattern)
{
    Close();
    std::string folder = ".";
    std::string namePattern = pattern;
    const size_t slash = pattern.rfind('/');
    if (slash != std::string::npos) {
        folder = pattern.substr(0, slash);
        namePattern = pattern.substr(slash + 1);
        if (folder.empty())
            folder = "/";
    }
    if (!IsAllEntriesPattern(namePattern))
        return false;

    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    const int fd = dirfd(dir);
    bool readFailed = false;
    for (;;) {
        errno = 0;  // readdir tells its end from a failure only by errno
        const dirent* ent = readdir(dir);
        if (ent == nullptr) {
            readFailed = errno != 0;
            break;
        }
        FindEntry entry;
        entry.name = ent->d_name;
        entry.attributes = AttributesOf(fd, ent->d_name);
        entries_.push_back(std::move(entry));
    }
    closedir(dir);
    if (readFailed) {
        entries_.clear();
        return false;
    }
    std::sort(entries_.begin(), entries_.end(),
              [](const FindEntry& a, const FindEntry& b) { return a.name < b.name; });
    return true;
}

bool FolderSearch::Next(FindEntry& entry)
{
    if (next_ >= entries_.size())
        return false;
    entry = entries_[next_++];
    return true;
}

void FolderSearch::Close()
{
    entries_.clear();
    next_ = 0;
}

void SetUpConsole()
{
    // A closed standard descriptor would otherwise be handed to the output file.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int opened = open("/dev/null", O_RDWR);
            if (opened >= 0 && opened != fd) {
                dup2(opened, fd);
                close(opened);
            }
        }
    }
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
}

void WaitForCharacter()
{
    std::getchar();
}

}  // namespace srclist
