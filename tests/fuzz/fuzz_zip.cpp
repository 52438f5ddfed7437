// Zip archives (downloaded updates) extracted into a private folder. Nothing
// may be written beside that folder: an entry that escapes it aborts the run.

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "vxResource/vxResource.h"

namespace fs = std::filesystem;

namespace {

// The names in the private folder (other targets of the same run write there too).
std::set<std::string> RootNames()
{
    std::set<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(fuzz::Root(), ec))
        names.insert(e.path().filename().string());
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Put("zip/input.zip", data, size);
    const std::string out = fuzz::Root() + "unpacked/";
    const std::set<std::string> before = RootNames();
    vx::resource::UnCompressZip(path.c_str(), out.c_str());

    for (const std::string& name : RootNames()) {
        if (name != "unpacked" && before.count(name) == 0)
            std::abort();
    }
    std::error_code ec;
    fs::remove_all(out, ec);
    return 0;
}
