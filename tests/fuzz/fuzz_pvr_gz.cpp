// PowerVR texture files (.pvr.gz) read from a file and uploaded into the headless GL context.

#include "FuzzSupport.h"
#include "textures/CCTexturePVR.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenView();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Put("texture/input.pvr.gz", data, size);
    cc::CCTexturePVR* pvr = new cc::CCTexturePVR();
    // A failed read releases the object itself.
    if (pvr->initWithContentsOfFile(path.c_str()))
        pvr->release();
    fuzz::EndFrame();
    return 0;
}
