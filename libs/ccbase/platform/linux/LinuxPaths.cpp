/*
 * Works out the folders the game writes to and reads from, falling through an ordered list of
 * sources: a value set by the program, then the environment where one applies, then a default.
 * Setters store a path with its closing slash, and an empty stored path means not set. The
 * searches near the executable run once and keep their result, found or not, while the writable
 * folder is worked out and created if needed on every call.
 */
#include "platform/linux/LinuxPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace cc {
namespace platform {

namespace {

std::string g_writableOverride;
std::string g_resourceFolder;
bool g_exeAssetsSearched = false;
std::string g_exeAssets;
std::string g_generatedFolder;
bool g_exeGeneratedSearched = false;
std::string g_exeGenerated;

// An empty path stays empty instead of becoming "/", which would turn an unset folder into the
// file system root.
std::string WithSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// A folder given relative to the working folder, made whole once: the file
// lookup takes a whole path as final and looks a relative one up again under
// the resource folder.
std::string WholeFolder(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return WithSlash(path);
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(path, ec).lexically_normal();
    if (ec) {
        std::printf("CC: cannot resolve the folder %s: %s\n", path.c_str(), ec.message().c_str());
        return WithSlash(path);
    }
    return WithSlash(whole.string());
}

bool IsFolder(const std::string& path)
{
    // stat follows symbolic links, so a link that leads to a folder counts as one.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0])
        return home;

    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, so 4096 is only a starting size; ERANGE
    // below means the buffer was too small and doubles it, to 8192 and so on.
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 4096);
    struct passwd pw;
    struct passwd* found = nullptr;
    while (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == ERANGE)
        buf.resize(buf.size() * 2);
    if (found && found->pw_dir && found->pw_dir[0])
        return found->pw_dir;
    return std::string();
}

// The nearest folder of that name walking up from the executable's folder.
std::string FindNearExecutable(const char* name)
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::string();
    for (std::filesystem::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        const std::string candidate = (dir / name).string();
        if (IsFolder(candidate))
            return WithSlash(candidate);
        // The parent of "/" is "/" again, so without this stop the walk would never end. The root
        // itself has been searched by then.
        if (dir == dir.root_path())
            break;
    }
    return std::string();
}

// Creates a folder and its missing parents; true when it exists afterwards.
bool CreateFolders(const std::string& path, mode_t mode)
{
    if (path.empty())
        return false;
    // Each prefix ending before a '/' and the whole path, parents first.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        // For "/a/b" the parts made are "/a" at position 2 and "/a/b" at position 4.
        if (pos < path.size() && path[pos] != '/')
            continue;
        const std::string part = path.substr(0, pos);
        // Doubled slashes: in "/a//b" position 3 gives "/a/", already made as "/a".
        if (part.back() == '/')
            continue;
        if (mkdir(part.c_str(), mode) != 0) {
            // Saved because the stat in IsFolder may overwrite errno, and WritableFolder prints it
            // as the reason.
            const int err = errno;
            if (err != EEXIST && !IsFolder(part)) {
                errno = err;
                return false;
            }
        }
    }
    return IsFolder(path);
}

} // namespace

std::string WritableFolder()
{
    std::string folder;
    if (!g_writableOverride.empty()) {
        folder = g_writableOverride;
    } else {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // Relative values are invalid for XDG folders and are ignored.
        if (xdg && xdg[0] == '/') {
            folder = WithSlash(xdg) + "veilclient/";
        } else {
            const std::string home = HomeFolder();
            if (home.empty()) {
                std::printf("CC: no home folder; the writable folder is unavailable\n");
                return std::string();
            }
            folder = WithSlash(home) + ".local/share/veilclient/";
        }
    }
    folder = WithSlash(folder);
    if (!CreateFolders(folder.substr(0, folder.size() - 1), 0700)) {
        std::printf("CC: cannot create the writable folder %s: %s\n", folder.c_str(), std::strerror(errno));
        return std::string();
    }
    return folder;
}

void SetWritableFolderOverride(const std::string& path)
{
    g_writableOverride = WithSlash(path);
}

std::string ResourceFolder()
{
    if (!g_resourceFolder.empty())
        return g_resourceFolder;
    const char* env = std::getenv("VEIL_ASSETS");
    if (env && env[0]) {
        // Made whole once per value: a later change of the working folder does not move it.
        static std::string s_env;
        static std::string s_envWhole;
        // The variable is read on each call but resolved only when its text differs from the last
        // one seen. s_env starts empty and env is not empty here, so the first call resolves it.
        if (s_env != env) {
            s_env = env;
            s_envWhole = WholeFolder(s_env);
        }
        return s_envWhole;
    }
    if (!g_exeAssetsSearched) {
        // Set before the result is known, so a failed search is neither repeated nor reported
        // again.
        g_exeAssetsSearched = true;
        g_exeAssets = FindNearExecutable("assets");
        if (g_exeAssets.empty())
            std::printf("CC: no assets folder found; set VEIL_ASSETS or pass the resource folder\n");
    }
    return g_exeAssets;
}

void SetResourceFolder(const std::string& path)
{
    g_resourceFolder = WholeFolder(path);
}

std::string GeneratedFolder()
{
    if (!g_generatedFolder.empty())
        return g_generatedFolder;
    if (!g_exeGeneratedSearched) {
        g_exeGeneratedSearched = true;
        g_exeGenerated = FindNearExecutable("generated-assets");
    }
    return g_exeGenerated;
}

void SetGeneratedFolder(const std::string& path)
{
    g_generatedFolder = WholeFolder(path);
}

} // namespace platform
} // namespace cc
