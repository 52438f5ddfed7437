// Language tables ("id,text" lines) read from a file; a few texts are then
// used as formats through the checked formatter, as pages use them.

#include "FuzzSupport.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Put("language/language_0_10000.txt", data, size);
    vx::language::Destroy();
    vx::language::LoadStringFromFile(path.c_str());
    char out[256];
    for (int id : {0, 1, 2, 5, 9999, 199999}) {
        vx::format::Format(out, sizeof(out), vx::language::GetStringByID(id), 12, "name", 3.5);
    }
    vx::language::Destroy();
    return 0;
}
