// Raw pixel data decoded from memory: the first five bytes give the width and
// height (16-bit little-endian) and the bits per component the caller passes.

#include "FuzzSupport.h"
#include "platform/CCImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const int width = data[0] | (data[1] << 8);
    const int height = data[2] | (data[3] << 8);
    const int bits = data[4];
    cc::CCImage* image = new cc::CCImage();
    image->initWithImageData(data + 5, static_cast<long>(size - 5), cc::CCImage::kFmtRawData, width, height, bits);
    image->release();
    return 0;
}
