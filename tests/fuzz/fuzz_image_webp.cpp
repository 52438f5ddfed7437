// WEBP images decoded from memory by the image reader.

#include "FuzzSupport.h"
#include "platform/CCImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cc::CCImage* image = new cc::CCImage();
    image->initWithImageData(data, static_cast<long>(size), cc::CCImage::kFmtWebp);
    image->release();
    return 0;
}
