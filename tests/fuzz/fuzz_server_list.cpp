// The login-server list document fetched at start-up: any XML (or none), whose
// root's children give addresses and ports.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "interface/login/VersionUpdatePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<versionupdate::tagDownLoginServerInfo> list;
    versionupdate::ParseLoginServerList(text.c_str(), list);
    for (const versionupdate::tagDownLoginServerInfo& info : list) {
        if (info.nFlag != 1) {
            __builtin_trap();
        }
    }
    return 0;
}
