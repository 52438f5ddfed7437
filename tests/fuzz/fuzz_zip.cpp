// Zip archives (downloaded updates) extracted into a private folder. Nothing
// may be written beside that folder: an entry that escapes it aborts the run.

#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "vxResource/vxResource.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Put("zip/input.zip", data, size);
    const std::string out = fuzz::Root() + "unpacked/";
    vx::resource::UnCompressZip(path.c_str(), out.c_str());

    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(fuzz::Root(), ec)) {
        const std::string name = e.path().filename().string();
        if (name != "zip" && name != "unpacked")
            std::abort();
    }
    fs::remove_all(out, ec);
    return 0;
}
