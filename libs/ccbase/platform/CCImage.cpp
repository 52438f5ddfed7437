// Image decoding: PNG (libpng), WebP (libwebp), TGA (own reader) and raw RGBA,
// plus the pixel preparation for saveToFile. JPEG and everything else go to the
// platform decoder in platform/linux/CCImageLinux.cpp.

#include "platform/CCImage.h"

#include "platform/CCCommon.h"

#include <png.h>
#include <webp/decode.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace cc {

namespace {

// Deflate cannot shrink data by more than about 1032:1, so a PNG whose pixel
// rows would need more than this many times its own length is lying about its size.
const unsigned long kMaxDeflateRatio = 1032;

// Lossless WebP reaches about 24,000 pixels a byte on a single-colour image;
// data shorter than its announced size allows at this ratio is refused before
// the pixels are allocated.
const unsigned long long kMaxWebpPixelsPerByte = 32768;

// Read position over the caller's bytes, which are borrowed. offset never passes size, and the
// callback's subtraction relies on that.
struct PngSource {
    const unsigned char* data;
    unsigned long size;
    unsigned long offset;
};

// Compares with the bytes left instead of adding to offset, so a huge length cannot overflow.
// png_error does not return, so the copy runs just for requests that fit.
void pngReadCallback(png_structp png, png_bytep out, png_size_t length)
{
    PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > src->size - src->offset) {
        png_error(png, "pngReaderCallback failed");
    }
    std::memcpy(out, src->data + src->offset, length);
    src->offset += length;
}

// libpng requires that an error handler never return. The jump lands in the setjmp branch of
// initWithPngData, which frees what was allocated.
void pngErrorCallback(png_structp png, png_const_charp message)
{
    CCLog("libpng error: %s", message);
    png_longjmp(png, 1);
}

// Returning lets the decoding go on.
void pngWarningCallback(png_structp, png_const_charp message)
{
    CCLog("libpng warning: %s", message);
}

// The bytes 80 02 (hex) give 0x0280 = 640.
inline unsigned short readLE16(const unsigned char* p)
{
    return static_cast<unsigned short>(p[0] | (p[1] << 8));
}

} // namespace

CCImage::CCImage()
    : m_width(0), m_height(0), m_bitsPerComponent(0), m_pixelData(nullptr), m_hasAlpha(false),
      m_premultiplied(false)
{
}

CCImage::~CCImage()
{
    delete[] m_pixelData;
}

// Brings the object back to its constructed state, so one image can be filled repeatedly.
void CCImage::clear()
{
    delete[] m_pixelData;
    m_pixelData = nullptr;
    m_width = 0;
    m_height = 0;
    m_bitsPerComponent = 0;
    m_hasAlpha = false;
    m_premultiplied = false;
}

// Rows are packed without padding: 100 x 50 pixels take 20,000 bytes with alpha and 15,000
// without. The cast makes the whole product unsigned long.
unsigned long CCImage::getDataLen() const
{
    if (!m_pixelData) {
        return 0;
    }
    return static_cast<unsigned long>(m_width) * m_height * (m_hasAlpha ? 4 : 3);
}

// Missing or empty data returns before clear and keeps the old image; any later failure has
// already dropped it. data must not point into this image's own pixels, because clear frees them
// before decoding. The last three arguments matter for raw data alone.
bool CCImage::initWithImageData(const void* data, long dataLen, int fmt, int width, int height,
                                int bitsPerComponent)
{
    if (!data || dataLen < 1) {
        return false;
    }
    clear();
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const unsigned long len = static_cast<unsigned long>(dataLen);
    switch (fmt) {
    case kFmtPng:
        return initWithPngData(bytes, len);
    case kFmtWebp:
        return initWithWebpData(bytes, len);
    case kFmtTGA:
        return initWithTgaData(bytes, len);
    case kFmtRawData:
        return initWithRawData(bytes, len, width, height, bitsPerComponent);
    default:
        return initWithPlatformData(bytes, len);
    }
}

// Expands palette and low-bit grey, turns a transparency chunk into alpha, strips
// 16-bit samples and grey to RGB; a pixel with alpha 0 becomes transparent black.
bool CCImage::initWithPngData(const unsigned char* data, unsigned long len)
{
    // The length is tested first because png_sig_cmp reads 8 bytes.
    if (len < 8 || png_sig_cmp(data, 0, 8) != 0) {
        return false;
    }
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngErrorCallback, pngWarningCallback);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source = {data, len, 0};

    // Only png, info and the members are read after a longjmp; none of them is
    // changed between here and the jump, and no destructor is skipped.
    if (setjmp(png_jmpbuf(png))) {
        // Reached from libpng's own errors and from the png_error calls below, so those need no
        // cleanup of their own.
        png_destroy_read_struct(&png, &info, nullptr);
        delete[] m_pixelData;
        m_pixelData = nullptr;
        return false;
    }

    png_set_read_fn(png, &source, pngReadCallback);
    // Set before the header is read, so that libpng itself refuses larger sides.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    if (!isSizeAllowed(width, height)) {
        png_error(png, "image size out of range");
    }
    // Uses the layout stored in the file, before the conversions below, as that is what was
    // compressed. Each row is rounded up to whole bytes plus one filter byte: 1000 x 1000 at 8-bit
    // RGBA is 4001 x 1000 = 4,001,000 bytes, so fewer than 3876 bytes of input are refused before
    // the pixels are allocated.
    const unsigned long fileBits = static_cast<unsigned long>(width) * bitDepth * png_get_channels(png, info);
    const unsigned long rawBytes = ((fileBits + 7) / 8 + 1) * height;
    if (rawBytes / kMaxDeflateRatio > len) {
        png_error(png, "image data too short for its size");
    }
    m_width = static_cast<unsigned short>(width);
    m_height = static_cast<unsigned short>(height);
    m_bitsPerComponent = bitDepth;

    // The conversions from here on are just registered; png_read_update_info puts them into
    // effect. Together they leave 8-bit RGB or RGBA whatever the file holds.
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    // Also covers palette images: one with a transparency chunk ends up with four channels, one
    // without it with three.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    // Keeps the high byte of each sample.
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // Must come before png_read_update_info. Gives 7 for an interlaced image and 1 otherwise.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    m_bitsPerComponent = 8;

    // Taken from libpng after the update, so it describes the converted row: 400 bytes for a width
    // of 100 mean 4 channels. Other layouts are refused, since getDataLen knows 3 and 4 bytes per
    // pixel and no padding.
    const unsigned long rowBytes = png_get_rowbytes(png, info);
    const unsigned long channels = rowBytes / width;
    if ((channels != 3 && channels != 4) || rowBytes != channels * width) {
        png_error(png, "unexpected row layout");
    }
    const unsigned long total = rowBytes * height;
    // Stored in the member at once, so the setjmp branch can free it; a local changed after setjmp
    // would have no reliable value there.
    m_pixelData = new (std::nothrow) unsigned char[total];
    if (!m_pixelData) {
        png_error(png, "out of memory");
    }
    // Each interlace pass fills in some pixels and keeps those of earlier passes, so the rows must
    // start out with defined contents.
    if (passes > 1) {
        std::memset(m_pixelData, 0, total);
    }
    // Every pass walks all rows of the same buffer, which lets libpng merge the new pixels into
    // them.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, m_pixelData + y * rowBytes, nullptr);
        }
    }
    // Chunks after the last row are not read.
    png_destroy_read_struct(&png, &info, nullptr);

    // The colours are as the file stores them, not multiplied by alpha.
    m_premultiplied = false;
    m_hasAlpha = channels == 4;
    if (m_hasAlpha) {
        unsigned char* p = m_pixelData;
        for (unsigned long i = 0, n = static_cast<unsigned long>(width) * height; i < n; ++i, p += 4) {
            if (p[3] == 0) {
                p[0] = p[1] = p[2] = 0;
            }
        }
    }
    return true;
}

// Checks the announced size from the header first, then decodes straight into m_pixelData. The
// output is RGBA even for an opaque picture, so m_hasAlpha is set without asking the file.
bool CCImage::initWithWebpData(const unsigned char* data, unsigned long len)
{
    WebPDecoderConfig config;
    // Fails when the library and the header it was built against do not match.
    if (!WebPInitDecoderConfig(&config)) {
        return false;
    }
    if (WebPGetFeatures(data, len, &config.input) != VP8_STATUS_OK) {
        CCLog("CCImage: not a WebP image");
        return false;
    }
    const int width = config.input.width;
    const int height = config.input.height;
    if (width <= 0 || height <= 0 || !isSizeAllowed(width, height)) {
        CCLog("CCImage: WebP size %dx%d out of range", width, height);
        return false;
    }
    // Multiplied in 64 bits. 1000 x 1000 pixels need at least 31 bytes of input, as 1,000,000 /
    // 32768 is about 30.5.
    if (static_cast<unsigned long long>(width) * height > len * kMaxWebpPixelsPerByte) {
        CCLog("CCImage: WebP of %lu bytes is too short for %dx%d pixels", len, width, height);
        return false;
    }
    m_width = static_cast<unsigned short>(width);
    m_height = static_cast<unsigned short>(height);
    m_bitsPerComponent = 8;
    m_hasAlpha = true;

    const unsigned long stride = static_cast<unsigned long>(width) * 4;
    const unsigned long total = stride * height;
    m_pixelData = new (std::nothrow) unsigned char[total];
    if (!m_pixelData) {
        return false;
    }
    config.output.colorspace = MODE_RGBA;
    // Makes libwebp write into the buffer given below instead of allocating one; the size lets it
    // check that all rows fit.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = m_pixelData;
    config.output.u.RGBA.stride = static_cast<int>(stride);
    config.output.u.RGBA.size = total;
    const VP8StatusCode status = WebPDecode(data, len, &config);
    // Leaves m_pixelData alone, because external memory is not libwebp's to free.
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        CCLog("CCImage: WebP decoding failed (%d)", static_cast<int>(status));
        delete[] m_pixelData;
        m_pixelData = nullptr;
        return false;
    }
    return true;
}

// Types 2 (true colour) and 10 (run-length true colour) at 24 or 32 bits per
// pixel. Packets that run past the data or past width x height pixels fail.
bool CCImage::initWithTgaData(const unsigned char* data, unsigned long len)
{
    // The pixel data follows this fixed header and the image-ID field, whose length is byte 0.
    const unsigned long kHeader = 18;
    if (len < kHeader) {
        CCLog("CCImage: TGA shorter than its header");
        return false;
    }
    const unsigned idLength = data[0];
    const unsigned type = data[2];
    const unsigned width = readLE16(data + 12);
    const unsigned height = readLE16(data + 14);
    const unsigned bitsPerPixel = data[16];
    // When the bit is clear the rows run from bottom to top and are flipped after decoding.
    const bool topFirst = (data[17] & 0x20) != 0;

    if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        CCLog("CCImage: TGA with %u bits per pixel not supported", bitsPerPixel);
        return false;
    }
    // 8 bits per pixel passes the test above and is turned down here, where the log also names the
    // type.
    if (bitsPerPixel == 8 || (type != 2 && type != 10)) {
        CCLog("CCImage: TGA type %u at %u bits per pixel not supported", type, bitsPerPixel);
        return false;
    }
    if (!isSizeAllowed(width, height)) {
        CCLog("CCImage: TGA size %ux%u out of range", width, height);
        return false;
    }
    // Tested before src is formed, so that the pointer and left stay within the data.
    if (len - kHeader < idLength) {
        CCLog("CCImage: TGA image-ID field runs past the data");
        return false;
    }
    const unsigned char* src = data + kHeader + idLength;
    const unsigned long left = len - kHeader - idLength;
    const unsigned bpp = bitsPerPixel / 8;
    const unsigned long pixels = static_cast<unsigned long>(width) * height;

    // Smallest input that can fill the image: raw pixels, or one packet per 128 pixels.
    const unsigned long needed = type == 2 ? pixels * bpp : (pixels + 127) / 128 * (1 + bpp);
    // For 100 x 100 pixels at 32 bits, raw data needs 40,000 bytes, while run-length data needs at
    // least 79 packets of 5 bytes, 395 in all. A tiny input with a large size is thus refused
    // before the allocation.
    if (left < needed) {
        CCLog("CCImage: TGA pixel data shorter than %ux%u", width, height);
        return false;
    }

    // Kept in a local until decoding has succeeded, so the failure exits below free it and the
    // object stays without pixels.
    unsigned char* out = new (std::nothrow) unsigned char[pixels * bpp];
    if (!out) {
        return false;
    }
    unsigned char* dst = out;
    if (type == 2) {
        // The file stores blue first, the image red first, so bytes 0 and 2 change places; alpha
        // keeps its position.
        for (unsigned long i = 0; i < pixels; ++i, src += bpp, dst += bpp) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            if (bpp == 4) {
                dst[3] = src[3];
            }
        }
    } else {
        const unsigned char* end = src + left;
        unsigned long produced = 0;
        // At the top of each round dst is out + produced * bpp and src has not passed end; the
        // packet test below keeps both true.
        while (produced < pixels) {
            if (src == end) {
                CCLog("CCImage: TGA run-length data ends early");
                delete[] out;
                return false;
            }
            // The top bit selects a repeated pixel, the low seven bits hold the count less one:
            // 0x83 is 131 - 127 = 4 copies of one pixel, 0x03 is 3 + 1 = 4 separate pixels.
            const unsigned packet = *src++;
            const bool repeat = (packet & 0x80) != 0;
            const unsigned long count = repeat ? packet - 127 : packet + 1;
            const unsigned long inBytes = repeat ? bpp : count * bpp;
            // Both limits are tested before the packet writes or reads a pixel. Neither
            // subtraction can wrap, as produced stays below pixels and src does not pass end.
            if (count > pixels - produced || static_cast<unsigned long>(end - src) < inBytes) {
                CCLog("CCImage: TGA run-length packet runs past the image");
                delete[] out;
                return false;
            }
            for (unsigned long i = 0; i < count; ++i, dst += bpp) {
                // A repeat reads the same source pixel each time; src moves on once, after the
                // packet.
                const unsigned char* px = repeat ? src : src + i * bpp;
                dst[0] = px[2];
                dst[1] = px[1];
                dst[2] = px[0];
                if (bpp == 4) {
                    dst[3] = px[3];
                }
            }
            src += inBytes;
            produced += count;
        }
    }

    // Swaps rows from the outside in. With 3 rows the first and last change places, then both
    // pointers meet on the middle one and the loop stops.
    if (!topFirst) {
        const unsigned long rowBytes = static_cast<unsigned long>(width) * bpp;
        unsigned char* top = out;
        unsigned char* bottom = out + (height - 1) * rowBytes;
        for (; top < bottom; top += rowBytes, bottom -= rowBytes) {
            for (unsigned long i = 0; i < rowBytes; ++i) {
                const unsigned char t = top[i];
                top[i] = bottom[i];
                bottom[i] = t;
            }
        }
    }

    // Past the last failure exit: out now belongs to the object, and the destructor or clear frees
    // it.
    m_width = static_cast<unsigned short>(width);
    m_height = static_cast<unsigned short>(height);
    m_bitsPerComponent = 8;
    m_hasAlpha = bpp == 4;
    m_premultiplied = false;
    m_pixelData = out;
    return true;
}

// Copies width x height RGBA pixels; the data must hold all of them.
bool CCImage::initWithRawData(const unsigned char* data, unsigned long len, int width, int height,
                              int bitsPerComponent)
{
    if (width <= 0 || height <= 0 || !isSizeAllowed(width, height)) {
        CCLog("CCImage: raw size %dx%d out of range", width, height);
        return false;
    }
    const unsigned long total = static_cast<unsigned long>(width) * height * 4;
    // Four bytes per pixel whatever bitsPerComponent says; that value is merely stored. Surplus
    // data is ignored.
    if (len < total) {
        CCLog("CCImage: raw data of %lu bytes shorter than %dx%d pixels", len, width, height);
        return false;
    }
    m_pixelData = new (std::nothrow) unsigned char[total];
    if (!m_pixelData) {
        return false;
    }
    std::memcpy(m_pixelData, data, total);
    m_width = static_cast<unsigned short>(width);
    m_height = static_cast<unsigned short>(height);
    m_bitsPerComponent = bitsPerComponent;
    m_hasAlpha = true;
    return true;
}

// Hands the platform encoder tightly packed RGB or RGBA rows. When alpha must be dropped or undone
// the work happens on a temporary copy, so the image itself does not change.
bool CCImage::saveToFile(const char* filePath, bool isToRGB)
{
    if (!filePath || !m_pixelData || m_width == 0 || m_height == 0) {
        CCLog("CCImage: nothing to save to %s", filePath ? filePath : "(null)");
        return false;
    }
    // Looks for the lower-case text anywhere in the path, not just at its end.
    const bool png = std::strstr(filePath, ".png") != nullptr;
    // Alpha survives for a PNG target alone, and then just when the image has it and the caller
    // did not ask for RGB.
    const bool keepAlpha = png && m_hasAlpha && !isToRGB;
    const unsigned long count = static_cast<unsigned long>(m_width) * m_height;

    const unsigned char* pixels = m_pixelData;
    unsigned char* copy = nullptr;
    if (m_hasAlpha && !keepAlpha) {
        copy = new (std::nothrow) unsigned char[count * 3];
        if (!copy) {
            return false;
        }
        // The colours are copied as they stand, so premultiplied ones stay multiplied and look as
        // if drawn over black.
        for (unsigned long i = 0; i < count; ++i) {
            copy[i * 3 + 0] = m_pixelData[i * 4 + 0];
            copy[i * 3 + 1] = m_pixelData[i * 4 + 1];
            copy[i * 3 + 2] = m_pixelData[i * 4 + 2];
        }
        pixels = copy;
    } else if (keepAlpha && m_premultiplied) {
        // PNG stores straight alpha.
        copy = new (std::nothrow) unsigned char[count * 4];
        if (!copy) {
            return false;
        }
        for (unsigned long i = 0; i < count * 4; i += 4) {
            const unsigned a = m_pixelData[i + 3];
            for (int c = 0; c < 3; ++c) {
                // Divides alpha out again, with a / 2 added for rounding: 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. Alpha 0 yields 0 instead of a division by zero.
                const unsigned v = a ? (m_pixelData[i + c] * 255u + a / 2) / a : 0;
                // A colour larger than its alpha would not fit a byte: 200 at alpha 100 gives 510
                // and is cut to 255.
                copy[i + c] = static_cast<unsigned char>(v > 255 ? 255 : v);
            }
            copy[i + 3] = static_cast<unsigned char>(a);
        }
        pixels = copy;
    }
    // The encoder must be done with pixels when it returns, because the copy is freed right after;
    // with no copy made, delete[] gets null and does nothing.
    const bool ok = saveWithPlatformEncoder(filePath, pixels, m_width, m_height, keepAlpha ? 4 : 3, png);
    delete[] copy;
    return ok;
}

} // namespace cc
