// The downloaded resource list: a packed body (two lengths and a zlib stream)
// whose XML names files with paths, codes and sizes. Every name it yields must
// be one the download thread accepts or refuses without leaving its folder.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/DownLoadFile.h"
#include "interface/login/VersionUpdatePage.h"

namespace {
int Wifi()
{
    return 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    versionupdate::g_pfnNetType = Wifi;
    versionupdate::SetUpdateURL("http://127.0.0.1/update/");
    versionupdate::CVersionUpdatePage* page = versionupdate::CVersionUpdatePage::GetInstance();
    page->RequestFileListBody(reinterpret_cast<const char*>(data), size);
    for (const versionupdate::tagDownFileInfo& info : versionupdate::g_curNeedDownLoadFiles) {
        const std::string name = CDownLoadFile::RelativeName("http://127.0.0.1/update/" + info.strName,
                                                             "http://127.0.0.1/update/");
        if (!name.empty() && (name.find("..") == 0 || name[0] == '/')) {
            __builtin_trap();
        }
    }
    return 0;
}
