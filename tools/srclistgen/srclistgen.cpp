// srclistgen: run inside the game's source folder, writes makefile.txt, the LOCAL_SRC_FILES
// list of the Android makefile naming every file below the current folder whose name
// contains ".cpp". Takes no arguments.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FolderSearch.h"

namespace srclist {

namespace {

const char kOutputName[] = "makefile.txt";
const char kFirstLine[] = "LOCAL_SRC_FILES := hellocpp/main.cpp \\\n";
const char kPathIndent[] = "                   ../../Classes/";  // 19 blanks
const char kLineEnd[] = " \\\n";

bool Contains(const std::string& name, const char* part)
{
    return name.find(part) != std::string::npos;
}

std::string JoinPath(const std::string& prefix, const std::string& name)
{
    return prefix.empty() ? name : prefix + "/" + name;
}

// Appends to `paths`, in the order the search yields them, every file whose name contains
// ".cpp" below the folder that `pattern` names. A folder that cannot be read adds nothing.
void Walk(const std::string& prefix, const std::string& pattern, std::vector<std::string>& paths)
{
    FolderSearch search;
    if (!search.Start(pattern))
        return;
    FindEntry entry;
    while (search.Next(entry)) {
        const std::string& name = entry.name;
        if (name.empty() || name[0] == '.')
            continue;
        if (entry.attributes == kAttrDirectory) {
            // Subversion's alternative administrative folder holds pristine copies
            // ("x.cpp.svn-base") that are not sources.
            if (name == "_svn")
                continue;
            const std::string path = JoinPath(prefix, name);
            Walk(path, path + "/*.*", paths);
            continue;
        }
        if (Contains(name, ".exe") || Contains(name, ".dll"))
            continue;
        if (Contains(name, ".cpp"))
            paths.push_back(JoinPath(prefix, name));
    }
    search.Close();
}

bool WriteLine(std::FILE* file, const std::string& line)
{
    return std::fwrite(line.data(), 1, line.size(), file) == line.size();
}

// Writes the list; returns false (with errno set) when the file cannot be created or written.
bool WriteMakefile(const std::vector<std::string>& paths)
{
    std::FILE* file = std::fopen(kOutputName, "w");
    if (file == nullptr)
        return false;
    std::string line = kFirstLine;
    bool ok = WriteLine(file, line);
    for (size_t i = 0; ok && i < paths.size(); ++i) {
        line.assign(kPathIndent);
        line.append(paths[i]);
        line.append(kLineEnd);
        ok = WriteLine(file, line);
    }
    const int writeErrno = errno;
    if (std::fclose(file) != 0)
        return false;
    if (!ok)
        errno = writeErrno;
    return ok;
}

}  // namespace

}  // namespace srclist

int main()
{
    srclist::SetUpConsole();
    std::vector<std::string> paths;
    srclist::Walk("", "*.*", paths);
    int status = 0;
    if (!srclist::WriteMakefile(paths)) {
        std::fprintf(stderr, "srclistgen: cannot write %s: %s\n", srclist::kOutputName,
                     std::strerror(errno));
        status = 1;
    }
    srclist::WaitForCharacter();
    return status;
}
