#include "data/VoiceRecord.h"

#include <dirent.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/linux/CCDevice.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"

namespace {

bool EndsWithSpx(const char* pszName)
{
    const size_t n = std::strlen(pszName);
    return n > 4 && std::strcmp(pszName + n - 4, ".spx") == 0;
}

}  // namespace

void DataRead_DeleteVoiceRecordByUuid(const char* pszUuid)
{
    std::string folder = cc::getExternalStoragePath();
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (folder.empty()) {
        return;
    }
    char szPath[256];
    if (pszUuid && *pszUuid) {
        if (std::strstr(pszUuid, "..") || std::strchr(pszUuid, '/') || std::strchr(pszUuid, '\\')) {
            vx::console::OutputEx(0, "DeleteVoiceRecord: refused id outside the voice folder\n");
            return;
        }
        const int n = vx::format::Format(szPath, sizeof(szPath), "%s/%s.spx", folder.c_str(), pszUuid);
        if (n > 0 && static_cast<size_t>(n) < sizeof(szPath)) {
            std::remove(szPath);
        }
        return;
    }
    DIR* pDir = opendir(folder.c_str());
    if (!pDir) {
        return;
    }
    while (dirent* pEntry = readdir(pDir)) {
        const char* pszName = pEntry->d_name;
        if (std::strcmp(pszName, ".") == 0 || std::strcmp(pszName, "..") == 0 || !EndsWithSpx(pszName)) {
            continue;
        }
        const int n = vx::format::Format(szPath, sizeof(szPath), "%s/%s", folder.c_str(), pszName);
        if (n > 0 && static_cast<size_t>(n) < sizeof(szPath)) {
            std::remove(szPath);
        }
    }
    closedir(pDir);
}
