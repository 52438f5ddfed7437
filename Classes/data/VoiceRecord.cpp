/*
 * Maps a message id to its Speex file, reads and deletes such files, and holds a finished
 * recording back until the encoder is done. Building a path runs the id check first, so deletion
 * by id inherits its refusals. The wait keeps its state between frames: Start must run before
 * Ready can answer true.
 */
#include "data/VoiceRecord.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/linux/CCDevice.h"
#include "vxConsole.h"
#include "vxTool/vxTool.h"

namespace {

constexpr size_t kMaxPath = 255;
constexpr size_t kMaxID = 63;

bool EndsWithSpx(const char* pszName)
{
    // A bare ".spx" has length 4 and fails, so a name needs at least one character before the
    // suffix.
    const size_t n = std::strlen(pszName);
    return n > 4 && std::strcmp(pszName + n - 4, ".spx") == 0;
}

std::string VoiceFolder()
{
    std::string folder = cc::getExternalStoragePath();
    // Drops trailing slashes because callers append their own: "/a/b//" becomes "/a/b", while a
    // lone "/" stays.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

}  // namespace

bool IsVoiceRecordID(const char* pszUuid)
{
    // The scan stops at 64 characters, enough to refuse an overlong id; null counts as length 0.
    const size_t n = pszUuid ? strnlen(pszUuid, kMaxID + 1) : 0;
    if (n == 0 || n > kMaxID) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        const char c = pszUuid[i];
        const bool bOk = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                         c == '_';
        if (!bOk) {
            return false;
        }
    }
    return true;
}

bool ReadVoiceRecording(const std::string& path, size_t nMax, std::vector<char>& out)
{
    FILE* pFile = std::fopen(path.c_str(), "rb");
    if (!pFile) {
        return false;
    }
    out.clear();
    char buf[4096];
    size_t n = 0;
    bool bFits = true;
    while (bFits && (n = std::fread(buf, 1, sizeof(buf), pFile)) > 0) {
        // The limit is tested before appending. With nMax 5000 and a file of 5096 bytes, the
        // second chunk fails and out still holds the first 4096.
        bFits = out.size() + n <= nMax;
        if (bFits) {
            out.insert(out.end(), buf, buf + n);
        }
    }
    std::fclose(pFile);
    return bFits && !out.empty();
}

bool VoiceRecordPath(const char* pszUuid, std::string& out)
{
    if (!pszUuid || !IsVoiceRecordID(pszUuid)) {
        vx::console::OutputEx(12, "voice record: id refused\n");
        return false;
    }
    const std::string folder = VoiceFolder();
    if (folder.empty()) {
        return false;
    }
    std::string path = folder + "/" + pszUuid + ".spx";
    if (path.size() > kMaxPath) {
        vx::console::OutputEx(12, "voice record: path of %zu bytes refused\n", path.size());
        return false;
    }
    out.swap(path);
    return true;
}

void DataRead_DeleteVoiceRecordByUuid(const char* pszUuid)
{
    if (pszUuid && *pszUuid) {
        std::string path;
        if (VoiceRecordPath(pszUuid, path)) {
            std::remove(path.c_str());
        }
        // Returns even when the id was refused; falling through would sweep the whole folder.
        return;
    }
    const std::string folder = VoiceFolder();
    DIR* pDir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (!pDir) {
        return;
    }
    while (dirent* pEntry = readdir(pDir)) {
        const char* pszName = pEntry->d_name;
        if (std::strcmp(pszName, ".") == 0 || std::strcmp(pszName, "..") == 0 || !EndsWithSpx(pszName)) {
            continue;
        }
        const std::string path = folder + "/" + pszName;
        struct stat st;
        // lstat looks at a symbolic link itself, not its target, so links are skipped along with
        // directories.
        if (path.size() <= kMaxPath && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            std::remove(path.c_str());
        }
    }
    closedir(pDir);
}

void VoiceSendWait::Start()
{
    bPending = true;
    cc::CCTime::gettimeofdayCC(&start, nullptr);
}

bool VoiceSendWait::Ready()
{
    if (!bPending) {
        return false;
    }
    cc::cc_timeval now;
    cc::CCTime::gettimeofdayCC(&now, nullptr);
    // With the encoder still busy, 1999 ms keeps waiting; from 2000 ms the file goes out unless
    // the encoder reports failure.
    if (!vx::tool::IsEncodeFinish() && cc::CCTime::timersubCC(&start, &now) < kWaitMillis) {
        return false;
    }
    bPending = false;
    if (vx::tool::IsEncodeFailed()) {
        vx::console::OutputEx(12, "voice recording failed: nothing sent\n");
        return false;
    }
    return true;
}
