// Packed ".vxzpk" files through the file layer: header of uncompressed and
// compressed lengths, then one zlib stream.

#include "FuzzSupport.h"
#include "platform/CCFileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Put("packed/input.vxzpk", data, size);
    unsigned long length = 0;
    unsigned char* out = cc::CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &length);
    if (out && out != cc::GetUnCompressBytesCache())
        delete[] out;
    return 0;
}
