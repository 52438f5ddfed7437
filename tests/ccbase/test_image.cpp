// Image decoding and writing (CCImage) and Base64 decoding. Inputs are made here
// with libpng, libjpeg and libwebp, and handed to the decoder in heap buffers of
// exactly their length so that AddressSanitizer sees any read past the end.

#include "platform/CCImage.h"
#include "platform/CCFileUtils.h"
#include "support/base64.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using cc::CCImage;

namespace {

typedef std::vector<unsigned char> Bytes;

// The image is given back through release() and not delete. Tying that to unique_ptr means a test
// that leaves early through an ASSERT still releases it.
struct ImageReleaser {
    void operator()(CCImage* image) const { image->release(); }
};
typedef std::unique_ptr<CCImage, ImageReleaser> ImagePtr;

// Nothing here retains the new object, so the single release() in ImageReleaser balances the new.
ImagePtr newImage()
{
    return ImagePtr(new CCImage());
}

// Decodes from a heap copy of exactly bytes.size() bytes.
bool decodeInto(CCImage* image, const std::string& bytes, int fmt, int width = 0, int height = 0,
                int bitsPerComponent = 8)
{
    // An empty input still gets a one-byte buffer while the length passed on stays 0, so the
    // decoder receives a valid pointer together with no data.
    std::unique_ptr<unsigned char[]> exact(new unsigned char[bytes.size() ? bytes.size() : 1]);
    std::memcpy(exact.get(), bytes.data(), bytes.size());
    // The default size of 0x0 suits formats whose own header gives the dimensions. Raw pixels
    // carry none, so those tests pass width and height themselves.
    return image->initWithImageData(exact.get(), static_cast<long>(bytes.size()), fmt, width, height,
                                    bitsPerComponent);
}

// Call this only after a successful decode, because it reads getDataLen() bytes from getData().
// The result is a copy and stays valid after the image is released.
Bytes pixelsOf(const CCImage* image)
{
    return Bytes(image->getData(), image->getData() + image->getDataLen());
}

// --- encoders for the inputs --------------------------------------------------

struct PngInput {
    // The tests fill this struct by position in braces, so the field order matters: a field
    // inserted in the middle would shift the values in those initialisers.
    unsigned width;
    unsigned height;
    int colorType;
    int bitDepth;
    // Rows must have equal length, since encodePng divides the total by the height. Below 8 bits
    // per sample a row is padded to whole bytes: two 1-bit pixels take one byte, such as 0x80 for
    // white then black.
    Bytes rows;                     // packed rows as stored in the file
    std::vector<png_color> palette; // palette images
    // This may be shorter than the palette; colours without an entry are opaque. With {0, 128} and
    // three colours, the third has alpha 255.
    Bytes paletteAlpha;             // tRNS entries of a palette image
    // A separate flag is needed because 0 is a valid grey key; greyKeyValue is read only when this
    // is true.
    bool greyKey;                   // tRNS grey value of a grey image
    unsigned short greyKeyValue;
    bool interlace;
};

// Write callback for libpng, which hands over the file in several pieces. The target string is the
// io pointer that encodePng registers, so it must outlive the writing.
void appendToString(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Encodes to memory in the order libpng needs: destination, header, optional palette and
// transparency, then pixels. The height must not be 0, and the fields must form a combination that
// PNG allows.
std::string encodePng(const PngInput& input)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendToString, nullptr);
    png_set_IHDR(png, info, input.width, input.height, input.bitDepth, input.colorType,
                 input.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and transparency have to be set before png_write_info, which writes those chunks
    // out ahead of the pixel data.
    if (!input.palette.empty()) {
        png_set_PLTE(png, info, input.palette.data(), static_cast<int>(input.palette.size()));
    }
    if (!input.paletteAlpha.empty()) {
        png_set_tRNS(png, info, input.paletteAlpha.data(), static_cast<int>(input.paletteAlpha.size()), nullptr);
    }
    // A grey image passes its transparent value through the colour argument, with no alpha table
    // and a count of 0, whereas a palette image passes the table and its length.
    if (input.greyKey) {
        png_color_16 key = {};
        key.gray = input.greyKeyValue;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // The stride comes from the data and not from the colour type, so one formula serves packed
    // and wide samples: 27 bytes over 3 rows gives 9, and two 1-bit rows in 2 bytes give 1.
    const size_t rowBytes = input.rows.size() / input.height;
    std::vector<png_bytep> rowPointers;
    // The pointers refer straight into input.rows, without a copy. The const_cast is there because
    // libpng takes non-const row pointers, even for writing.
    for (unsigned y = 0; y < input.height; ++y) {
        rowPointers.push_back(const_cast<png_bytep>(input.rows.data() + y * rowBytes));
    }
    // Given the whole image at once, png_write_image goes through the Adam7 passes itself, so
    // interlaced input needs no loop here.
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Shorthand for 8-bit, non-interlaced RGBA. The pixel vector must hold width * height * 4 bytes.
std::string encodeRgbaPng(unsigned width, unsigned height, const Bytes& rgba)
{
    return encodePng({width, height, PNG_COLOR_TYPE_RGBA, 8, rgba, {}, {}, false, 0, false});
}

// Expects one byte per pixel when grey is true and three otherwise, tightly packed. Quality 100
// keeps the loss small enough for the tests to compare pixels within a narrow tolerance.
std::string encodeJpeg(unsigned width, unsigned height, const Bytes& pixels, bool grey)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // errors through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer and size 0 makes libjpeg allocate the output and grow it as
    // needed. Both variables hold the final values only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults are derived from the input colour space, so that must be set first. Quality and
    // sampling factors come afterwards, or this call would overwrite them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // No chroma subsampling, so that colour edges come back sharp.
    cinfo.comp_info[0].h_samp_factor = 1;
    cinfo.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * cinfo.input_components;
    // jpeg_write_scanlines advances next_scanline, which therefore serves both as the loop counter
    // and as the row index into the pixels.
    while (cinfo.next_scanline < height) {
        JSAMPROW row = const_cast<unsigned char*>(pixels.data() + cinfo.next_scanline * rowBytes);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The bytes are copied out before the buffer is freed. It came from libjpeg's malloc, so
    // free() is its match and delete[] would not be.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

// Takes tightly packed RGBA, hence the stride of width * 4. Lossy mode runs at quality 100; in
// both modes libwebp allocates the output, which must go back through WebPFree.
std::string encodeWebp(unsigned width, unsigned height, const Bytes& rgba, bool lossless)
{
    uint8_t* buffer = nullptr;
    const size_t size = lossless
        ? WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &buffer)
        : WebPEncodeRGBA(rgba.data(), width, height, width * 4, 100.0f, &buffer);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    WebPFree(buffer);
    return out;
}

// Builds an 18-byte header, then the image id, then the body. Header bytes not set here stay 0,
// and the body is not checked against the size or type, which lets tests announce more pixels than
// they supply.
std::string makeTga(unsigned char type, unsigned width, unsigned height, unsigned char bitsPerPixel,
                    unsigned char descriptor, const std::string& imageId, const Bytes& body)
{
    std::string out(18, '\0');
    // The id length is a single header byte, so an id can have at most 255 characters.
    out[0] = static_cast<char>(imageId.size());
    out[2] = static_cast<char>(type);
    // Width and height are stored low byte first: 200 becomes 200, 0 and 65535 becomes 0xFF, 0xFF.
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    out[16] = static_cast<char>(bitsPerPixel);
    out[17] = static_cast<char>(descriptor);
    out += imageId;
    out.append(body.begin(), body.end());
    return out;
}

// Overwrites four existing bytes, most significant first, so at + 3 must lie inside the string.
// For example 70000, or 0x00011170, is stored as 00 01 11 70.
void putBE32(std::string& s, size_t at, uint32_t v)
{
    s[at] = static_cast<char>(v >> 24);
    s[at + 1] = static_cast<char>(v >> 16);
    s[at + 2] = static_cast<char>(v >> 8);
    s[at + 3] = static_cast<char>(v);
}

// A valid PNG whose header claims width x height (CRC fixed so libpng reads on).
std::string pngClaiming(uint32_t width, uint32_t height)
{
    std::string png = encodeRgbaPng(1, 1, {1, 2, 3, 4});
    // The 8-byte signature, the chunk length and the chunk type take 16 bytes, so the IHDR width
    // starts at offset 16 and the height at 20.
    putBE32(png, 16, width);
    putBE32(png, 20, height);
    // The checksum covers the 4 type bytes and the 13 data bytes of IHDR, that is 17 bytes from
    // offset 12. It is stored right after them, at offset 29.
    const uint32_t crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    putBE32(png, 29, crc);
    return png;
}

// Rewrites only the announced size; the compressed data stay those of a flat 8x8 image. JPEG
// headers have no checksum, so nothing else needs adjusting. Both values must fit in 16 bits.
std::string jpegClaiming(unsigned width, unsigned height)
{
    std::string jpg = encodeJpeg(8, 8, Bytes(8 * 8 * 3, 128), false);
    // Finds the baseline frame header, starting behind the two-byte start marker. After the marker
    // come two length bytes and one precision byte, which puts the height at +5 and the width at
    // +7, high byte first.
    const size_t sof = jpg.find("\xFF\xC0", 2);
    jpg[sof + 5] = static_cast<char>(height >> 8);
    jpg[sof + 6] = static_cast<char>(height);
    jpg[sof + 7] = static_cast<char>(width >> 8);
    jpg[sof + 8] = static_cast<char>(width);
    return jpg;
}

// A lossless WebP whose bitstream header claims width x height.
std::string webpClaiming(unsigned width, unsigned height)
{
    // Distinct pixels, so that the bitstream cannot repeat one colour for ever.
    Bytes rgba;
    // Sixteen pixels fill the 4x4 image. No component leaves the byte range: at i = 15 they are
    // 240, 105, 120 and 195.
    for (unsigned char i = 0; i < 16; ++i) {
        rgba.insert(rgba.end(), {static_cast<unsigned char>(i * 16), static_cast<unsigned char>(i * 7),
                                 static_cast<unsigned char>(255 - i * 9), static_cast<unsigned char>(i * 13)});
    }
    std::string webp = encodeWebp(4, 4, rgba, true);
    // The offsets below hold only when the lossless chunk directly follows the 12-byte RIFF
    // header. With any other layout the function gives up and returns an empty string.
    if (webp.compare(12, 4, "VP8L") != 0) {
        return std::string();
    }
    uint32_t bits = 0;
    // The chunk name and size end at offset 20, where one signature byte sits. The four bytes from
    // 21 hold the size fields, least significant byte first.
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<uint32_t>(static_cast<unsigned char>(webp[21 + i])) << (8 * i);
    }
    // Width and height are stored minus one in 14 bits each, so 16384 is the largest size that
    // fits. The top four bits keep their old values. For 8192x8192 the lower 28 bits become
    // 0x7FFDFFF, since 8191 is 0x1FFF.
    bits = (bits & 0xF0000000u) | ((width - 1) & 0x3FFF) | (((height - 1) & 0x3FFF) << 14);
    for (int i = 0; i < 4; ++i) {
        webp[21 + i] = static_cast<char>(bits >> (8 * i));
    }
    return webp;
}

// A size mismatch returns from this helper at once, which keeps the indexing below in range; the
// calling test itself carries on. A failure names the byte index, and for four-byte pixels index /
// 4 gives the pixel and index % 4 the channel.
void expectNear(const Bytes& actual, const Bytes& expected, int tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "byte " << i;
    }
}

} // namespace

// --- PNG ------------------------------------------------------------------------

TEST(CCImage, PngColourTypesExpandToRgbOrRgba)
{
    struct Case {
        const char* name;
        PngInput input;
        bool hasAlpha;
        Bytes expected;
    };
    // Expected bytes are three per pixel without alpha and four with it. Small grey samples are
    // stretched to the full range: 0x8F holds 8 and 15, which become 0x88 and 0xFF, and the 1-bit
    // row 0x40 becomes 0 then 255. In the transparent palette case index 0 has alpha 0 and so
    // turns into four zeros, index 1 gets 128, and index 2 has no alpha entry and gets 255.
    const std::vector<Case> cases = {
        {"rgba: alpha 0 becomes transparent black, alpha 1 keeps its colour",
         {2, 2, PNG_COLOR_TYPE_RGBA, 8, {255, 0, 0, 0, 255, 0, 0, 1, 10, 20, 30, 255, 40, 50, 60, 128}, {}, {}, false, 0, false},
         true,
         {0, 0, 0, 0, 255, 0, 0, 1, 10, 20, 30, 255, 40, 50, 60, 128}},
        {"rgb",
         {2, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}, false, 0, false},
         false,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"rgb 16-bit keeps the high bytes",
         {2, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF, 0x00, 0x01, 0x7F, 0x80, 0x80, 0x7F}, {}, {}, false, 0, false},
         false,
         {0x12, 0xAB, 0xFF, 0x00, 0x7F, 0x80}},
        {"palette without transparency",
         {2, 2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 0}, {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}}, {}, false, 0, false},
         false,
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 10, 20, 30}},
        {"palette with transparency",
         {2, 2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 0}, {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}}, {0, 128}, false, 0, false},
         true,
         {0, 0, 0, 0, 40, 50, 60, 128, 70, 80, 90, 255, 0, 0, 0, 0}},
        {"grey 1-bit",
         {2, 2, PNG_COLOR_TYPE_GRAY, 1, {0x80, 0x40}, {}, {}, false, 0, false},
         false,
         {255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255}},
        {"grey 4-bit",
         {2, 1, PNG_COLOR_TYPE_GRAY, 4, {0x8F}, {}, {}, false, 0, false},
         false,
         {0x88, 0x88, 0x88, 0xFF, 0xFF, 0xFF}},
        {"grey with alpha",
         {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {100, 200, 50, 0}, {}, {}, false, 0, false},
         true,
         {100, 100, 100, 200, 0, 0, 0, 0}},
        {"grey with a transparent key",
         {2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 9}, {}, {}, true, 7, false},
         true,
         {0, 0, 0, 0, 9, 9, 9, 255}},
        {"interlaced rgb",
         {3, 3, PNG_COLOR_TYPE_RGB, 8,
          {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27},
          {}, {}, false, 0, true},
         false,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = newImage();
        // A failed decode must end the test here, because the checks below read the size and
        // pixels of the image.
        ASSERT_TRUE(decodeInto(image.get(), encodePng(c.input), CCImage::kFmtPng));
        EXPECT_EQ(image->getWidth(), c.input.width);
        EXPECT_EQ(image->getHeight(), c.input.height);
        EXPECT_EQ(image->getBitsPerComponent(), 8);
        EXPECT_EQ(image->hasAlpha(), c.hasAlpha);
        // With kFmtPng the colours stay unmultiplied even when there is alpha; only pixels with
        // alpha 0 lose their colour. The same kind of PNG read as kFmtUnKnown behaves differently,
        // as a later test shows.
        EXPECT_FALSE(image->isPremultipliedAlpha());
        EXPECT_EQ(pixelsOf(image.get()), c.expected);
    }
}

// --- platform decoder: JPEG, and PNG read by content ------------------------------

TEST(CCImage, JpegDecodesToOpaqueFourBytePixels)
{
    // 32x16: left half red, right half blue.
    Bytes rgb;
    // Built next to the source pixels, with a 255 after each triple, because the decoder is
    // expected to return four bytes per pixel for a format that has no alpha.
    Bytes expected;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The colour edge at x = 16 falls on a boundary of JPEG's 8x8 blocks, so each block
            // has a single colour and the edge does not smear.
            const Bytes px = x < 16 ? Bytes{220, 30, 30} : Bytes{20, 40, 200};
            rgb.insert(rgb.end(), px.begin(), px.end());
            expected.insert(expected.end(), px.begin(), px.end());
            expected.push_back(255);
        }
    }
    Bytes grey;
    Bytes greyExpected;
    for (int i = 0; i < 16 * 8; ++i) {
        // Index 64 is the start of row 4 in a 16-pixel-wide image, so the top half is 60 and the
        // bottom half 190. This edge does cut through the 8x8 blocks, which is one reason for
        // comparing with a tolerance.
        const unsigned char g = i < 64 ? 60 : 190;
        grey.push_back(g);
        greyExpected.insert(greyExpected.end(), {g, g, g, 255});
    }

    struct Case {
        const char* name;
        std::string bytes;
        int fmt;
        unsigned width;
        unsigned height;
        Bytes expected;
    };
    // The second case passes kFmtUnKnown, so the decoder has to recognise the JPEG from its bytes.
    const std::vector<Case> cases = {
        {"colour jpeg", encodeJpeg(32, 16, rgb, false), CCImage::kFmtJpg, 32, 16, expected},
        {"grey jpeg of unknown format", encodeJpeg(16, 8, grey, true), CCImage::kFmtUnKnown, 16, 8, greyExpected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = newImage();
        ASSERT_TRUE(decodeInto(image.get(), c.bytes, c.fmt));
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getHeight(), c.height);
        EXPECT_EQ(image->getBitsPerComponent(), 8);
        // True although JPEG stores no alpha: the flag goes with the four-byte pixel layout, and
        // the fourth byte is 255.
        EXPECT_TRUE(image->hasAlpha());
        EXPECT_FALSE(image->isPremultipliedAlpha());
        expectNear(pixelsOf(image.get()), c.expected, 4);
    }
}

// A PNG passed as kFmtUnKnown comes back as four bytes per pixel with colours multiplied by alpha,
// unlike with kFmtPng. At alpha 128 the colour 200, 100, 50 becomes 100, 50, 25, since 200 * 128 /
// 255 is about 100.4. Opaque pixels do not change.
TEST(CCImage, PlatformDecoderPremultipliesPngWithAlpha)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool premultiplied;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {"rgba png is premultiplied",
         encodeRgbaPng(2, 1, {200, 100, 50, 128, 10, 20, 30, 255}),
         true,
         {100, 50, 25, 128, 10, 20, 30, 255}},
        {"rgb png gets an opaque fourth byte",
         encodePng({2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, {}, {}, false, 0, false}),
         false,
         {1, 2, 3, 255, 4, 5, 6, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = newImage();
        ASSERT_TRUE(decodeInto(image.get(), c.bytes, CCImage::kFmtUnKnown));
        EXPECT_TRUE(image->hasAlpha());
        // This flag differs from hasAlpha: an RGB source gains an opaque fourth byte, so hasAlpha
        // is true, but nothing was multiplied and this stays false.
        EXPECT_EQ(image->isPremultipliedAlpha(), c.premultiplied);
        EXPECT_EQ(pixelsOf(image.get()), c.expected);
    }
}

TEST(CCImage, PlatformDecoderRefusesTiffAndUnknownData)
{
    // The TIFF headers, one for each byte order, contain zero bytes, so their length of 8 is given
    // explicitly; a plain literal would be cut at the first zero.
    const std::vector<std::pair<std::string, int>> cases = {
        {std::string("II*\0\x08\0\0\0", 8), CCImage::kFmtTiff},
        {std::string("MM\0*\0\0\0\x08", 8), CCImage::kFmtTiff},
        {"GIF89a....", CCImage::kFmtUnKnown},
        {"x", 42},
    };
    for (const auto& c : cases) {
        ImagePtr image = newImage();
        EXPECT_FALSE(decodeInto(image.get(), c.first, c.second));
    }
}

// --- WebP ----------------------------------------------------------------------------

TEST(CCImage, WebpDecodesToRgba)
{
    // The third pixel is blue with alpha 0, which is the case the colour masking further down
    // exists for.
    const Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 8, 7, 6};
    Bytes opaque(16 * 16 * 4);
    for (size_t i = 0; i < opaque.size(); i += 4) {
        opaque[i] = 30;
        opaque[i + 1] = 160;
        opaque[i + 2] = 90;
        opaque[i + 3] = 255;
    }
    struct Case {
        const char* name;
        std::string bytes;
        unsigned width;
        Bytes expected;
        int tolerance;
    };
    // A tolerance of 0 selects the exact comparison with masking; any other value goes to
    // expectNear. Only the lossy image needs the slack.
    const std::vector<Case> cases = {
        {"lossless with alpha", encodeWebp(2, 2, rgba, true), 2, rgba, 0},
        {"lossy opaque", encodeWebp(16, 16, opaque, false), 16, opaque, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = newImage();
        ASSERT_TRUE(decodeInto(image.get(), c.bytes, CCImage::kFmtWebp));
        EXPECT_EQ(image->getWidth(), c.width);
        // Both inputs are square, so the height is compared with the width and the struct has no
        // height field.
        EXPECT_EQ(image->getHeight(), c.width);
        EXPECT_EQ(image->getBitsPerComponent(), 8);
        EXPECT_TRUE(image->hasAlpha());
        EXPECT_FALSE(image->isPremultipliedAlpha());
        if (c.tolerance == 0) {
            // Lossless WebP may drop the colour of fully transparent pixels.
            Bytes actual = pixelsOf(image.get());
            Bytes expected = c.expected;
            // Where the expected alpha is 0, the colour is cleared on both sides. Those pixels are
            // then compared by alpha alone, and the others still have to match exactly.
            for (size_t i = 0; i < actual.size(); i += 4) {
                if (expected[i + 3] == 0) {
                    std::fill(actual.begin() + i, actual.begin() + i + 3, 0);
                    std::fill(expected.begin() + i, expected.begin() + i + 3, 0);
                }
            }
            EXPECT_EQ(actual, expected);
        } else {
            expectNear(pixelsOf(image.get()), c.expected, c.tolerance);
        }
    }
}

// --- TGA -------------------------------------------------------------------------------

TEST(CCImage, TgaDecodesTrueColourAndRunLength)
{
    struct Case {
        const char* name;
        std::string bytes;
        unsigned width;
        unsigned height;
        bool hasAlpha;
        Bytes expected;
    };
    // TGA stores blue first, so 3, 2, 1 reads back as 1, 2, 3. Rows run from the bottom unless the
    // descriptor has 0x20 set. In a type 10 packet the top bit marks a run and the low seven bits
    // hold the count minus one: 0x83 repeats one pixel four times, filling the 3-pixel bottom row
    // and the first pixel of the top row, and 0x01 then supplies two literal pixels.
    const std::vector<Case> cases = {
        {"type 2, 24 bits, bottom row first",
         makeTga(2, 2, 2, 24, 0, "", {3, 2, 1, 6, 5, 4, /* top: */ 9, 8, 7, 12, 11, 10}),
         2, 2, false,
         {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}},
        {"type 2, 32 bits, top row first, image id skipped",
         makeTga(2, 2, 1, 32, 0x28, "abc", {3, 2, 1, 4, 7, 6, 5, 8}),
         2, 1, true,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"type 10, 24 bits, runs across rows, bottom row first",
         makeTga(10, 3, 2, 24, 0, "", {0x83, 30, 20, 10, /* raw 2: */ 0x01, 3, 2, 1, 6, 5, 4}),
         3, 2, false,
         {10, 20, 30, 1, 2, 3, 4, 5, 6, 10, 20, 30, 10, 20, 30, 10, 20, 30}},
        {"type 10, 32 bits, top row first",
         makeTga(10, 4, 1, 32, 0x20, "", {0x00, 3, 2, 1, 4, 0x82, 7, 6, 5, 8}),
         4, 1, true,
         {1, 2, 3, 4, 5, 6, 7, 8, 5, 6, 7, 8, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = newImage();
        ASSERT_TRUE(decodeInto(image.get(), c.bytes, CCImage::kFmtTGA));
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getHeight(), c.height);
        EXPECT_EQ(image->getBitsPerComponent(), 8);
        // Whether there is alpha follows the pixel depth here: the 32-bit cases have it and the
        // 24-bit ones do not.
        EXPECT_EQ(image->hasAlpha(), c.hasAlpha);
        EXPECT_FALSE(image->isPremultipliedAlpha());
        EXPECT_EQ(pixelsOf(image.get()), c.expected);
    }
}

// --- raw -------------------------------------------------------------------------------

TEST(CCImage, RawCopiesRgbaWithCallersBitsPerComponent)
{
    const Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8};
    ImagePtr image = newImage();
    // The value 4 is only reported back through getBitsPerComponent. The pixels are still taken as
    // four bytes each, so a 2x1 image uses all 8 bytes unchanged.
    ASSERT_TRUE(decodeInto(image.get(), std::string(rgba.begin(), rgba.end()), CCImage::kFmtRawData, 2, 1, 4));
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 1);
    EXPECT_EQ(image->getBitsPerComponent(), 4);
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_EQ(pixelsOf(image.get()), rgba);
}

// --- damaged inputs ------------------------------------------------------------------

TEST(CCImage, DamagedInputsFailCleanly)
{
    const std::string png = encodeRgbaPng(4, 4, Bytes(64, 77));
    const std::string jpg = encodeJpeg(16, 16, Bytes(16 * 16 * 3, 99), false);
    const std::string webp = encodeWebp(16, 16, Bytes(16 * 16 * 4, 200), false);
    std::string pngBadCrc = png;
    // Four bytes of chunk name precede the data, so this alters the third data byte. XOR with a
    // nonzero value is certain to change it, and the stored checksum then no longer matches.
    pngBadCrc[pngBadCrc.find("IDAT") + 6] ^= 0x55;

    struct Case {
        const char* name;
        std::string bytes;
        int fmt;
        int width;
        int height;
    };
    // Many cases miss a limit by the smallest step. A 2x2 TGA at 24 bits needs 12 bytes and gets
    // 11; a 2x2 raw image needs 16 and gets 15. The packet 0x84 repeats 5 pixels where only 4
    // exist, and 0x02 brings 3 literal pixels for 2. The packet 0x03 promises 4 pixels, or 12
    // bytes, but 8 follow. The PNG of 8193x8192 is one column wider than 8192x8192, a size the
    // next test expects to be stopped by another check.
    const std::vector<Case> cases = {
        {"png of 7 bytes", png.substr(0, 7), CCImage::kFmtPng, 0, 0},
        {"png with a wrong signature", "\x89PNG\r\n\x1a\x0b" + png.substr(8), CCImage::kFmtPng, 0, 0},
        {"png cut inside the header", png.substr(0, 20), CCImage::kFmtPng, 0, 0},
        {"png cut inside the pixel data", png.substr(0, png.find("IDAT") + 12), CCImage::kFmtPng, 0, 0},
        {"png with a damaged pixel chunk", pngBadCrc, CCImage::kFmtPng, 0, 0},
        {"png wider than 16 bits", pngClaiming(70000, 1), CCImage::kFmtPng, 0, 0},
        {"png above the pixel limit", pngClaiming(8193, 8192), CCImage::kFmtPng, 0, 0},
        {"png claiming 4000x4000 with one pixel of data", pngClaiming(4000, 4000), CCImage::kFmtPng, 0, 0},
        {"jpeg cut in half", jpg.substr(0, jpg.size() / 2), CCImage::kFmtJpg, 0, 0},
        {"jpeg start marker only", "\xFF\xD8\xFF", CCImage::kFmtJpg, 0, 0},
        {"jpeg above the pixel limit", jpegClaiming(60000, 60000), CCImage::kFmtJpg, 0, 0},
        {"jpeg claiming 2000x2000 with 16x16 of data", jpegClaiming(2000, 2000), CCImage::kFmtJpg, 0, 0},
        {"webp cut in half", webp.substr(0, webp.size() / 2), CCImage::kFmtWebp, 0, 0},
        {"webp header only", webp.substr(0, 12), CCImage::kFmtWebp, 0, 0},
        {"webp above the pixel limit", webpClaiming(16384, 16384), CCImage::kFmtWebp, 0, 0},
        {"webp claiming 4000x4000 with 4x4 of data", webpClaiming(4000, 4000), CCImage::kFmtWebp, 0, 0},
        {"tga shorter than its header", makeTga(2, 1, 1, 24, 0, "", {}).substr(0, 17), CCImage::kFmtTGA, 0, 0},
        {"tga true colour pixels cut short", makeTga(2, 2, 2, 24, 0, "", Bytes(11, 1)), CCImage::kFmtTGA, 0, 0},
        {"tga run past the pixel count", makeTga(10, 2, 2, 24, 0, "", {0x84, 1, 2, 3}), CCImage::kFmtTGA, 0, 0},
        {"tga raw packet past the pixel count", makeTga(10, 2, 1, 24, 0, "", {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
         CCImage::kFmtTGA, 0, 0},
        {"tga raw packet past the data", makeTga(10, 4, 2, 24, 0, "", {0x03, 1, 2, 3, 4, 5, 6, 0x83, 1}),
         CCImage::kFmtTGA, 0, 0},
        {"tga run-length data ending early", makeTga(10, 200, 1, 24, 0, "", {0x80, 1, 2, 3, 0x80, 4, 5, 6}),
         CCImage::kFmtTGA, 0, 0},
        {"tga 16 bits per pixel", makeTga(2, 1, 1, 16, 0, "", {1, 2}), CCImage::kFmtTGA, 0, 0},
        {"tga 8 bits per pixel", makeTga(2, 1, 1, 8, 0, "", {1}), CCImage::kFmtTGA, 0, 0},
        {"tga colour-mapped type", makeTga(1, 1, 1, 24, 0, "", {1, 2, 3}), CCImage::kFmtTGA, 0, 0},
        {"tga of width 0", makeTga(2, 0, 4, 24, 0, "", Bytes(12, 1)), CCImage::kFmtTGA, 0, 0},
        {"tga of 65535x65535", makeTga(2, 65535, 65535, 24, 0, "", Bytes(64, 1)), CCImage::kFmtTGA, 0, 0},
        {"raw shorter than its pixels", std::string(15, 'x'), CCImage::kFmtRawData, 2, 2},
        {"raw of width 0", std::string(16, 'x'), CCImage::kFmtRawData, 0, 4},
        {"raw wider than 16 bits", std::string(16, 'x'), CCImage::kFmtRawData, 70000, 1},
        {"raw of negative height", std::string(16, 'x'), CCImage::kFmtRawData, 2, -2},
        {"empty data", std::string(), CCImage::kFmtPng, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = newImage();
        // The width and height matter for the raw cases; the others pass 0 and rely on the header.
        EXPECT_FALSE(decodeInto(image.get(), c.bytes, c.fmt, c.width, c.height));
    }

    // An image-id length byte that runs past the data.
    std::string idPastData = makeTga(2, 1, 1, 24, 0, "", {1, 2, 3});
    // makeTga wrote an id length of 0, so it is patched afterwards. Skipping 10 bytes behind the
    // 18-byte header would lead to offset 28, while the data end at 21.
    idPastData[0] = 10;
    ImagePtr image = newImage();
    EXPECT_FALSE(decodeInto(image.get(), idPastData, CCImage::kFmtTGA));
    // A null pointer must be refused even with a plausible length. The call also reuses an image
    // whose previous decode failed.
    EXPECT_FALSE(image->initWithImageData(nullptr, 100, CCImage::kFmtPng));
}

// Data far too short for the size its header announces is refused before
// the pixels are allocated (the console line names the ratio check), while
// large single-colour images, the best case of each coder, still decode.
TEST(CCImage, DataTooShortForItsSizeIsRefusedBeforeDecoding)
{
    struct Refused {
        const char* name;
        std::string bytes;
        int fmt;
        const char* line;
    };
    // The first two lines leave out the byte count, because it depends on the encoder. The third
    // input is cut to exactly 33 bytes, so its message can be matched with the number in it.
    const Refused refused[] = {
        {"jpeg claiming 8192x8192", jpegClaiming(8192, 8192), CCImage::kFmtJpg,
         "is too short for 8192x8192 pixels"},
        {"webp claiming 8192x8192", webpClaiming(8192, 8192), CCImage::kFmtWebp,
         "is too short for 8192x8192 pixels"},
        {"33-byte webp header claiming 8192x8192", webpClaiming(8192, 8192).substr(0, 33), CCImage::kFmtWebp,
         "WebP of 33 bytes is too short for 8192x8192 pixels"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        ImagePtr image = newImage();
        // The refusal alone would not show which check caused it, so the console output is
        // captured and searched. EXPECT is used until the capture is closed, so that a failure
        // cannot leave stdout redirected for later tests.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(decodeInto(image.get(), c.bytes, c.fmt));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find(c.line)) << out;
    }

    struct Accepted {
        const char* name;
        std::string bytes;
        int fmt;
        unsigned side;
    };
    // These images have 2048 * 2048 = 4194304 pixels but compress to very little. They guard the
    // other side of the ratio check: making it stricter could refuse valid files.
    const unsigned side = 2048;
    const Accepted accepted[] = {
        {"single-colour jpeg", encodeJpeg(side, side, Bytes(side * side, 90), true), CCImage::kFmtJpg, side},
        {"single-colour lossless webp", encodeWebp(side, side, Bytes(side * side * 4, 200), true),
         CCImage::kFmtWebp, side},
    };
    for (const Accepted& c : accepted) {
        SCOPED_TRACE(c.name);
        ImagePtr image = newImage();
        // The encoded size is printed on failure, since it is the number the ratio check compares
        // with the announced dimensions.
        ASSERT_TRUE(decodeInto(image.get(), c.bytes, c.fmt)) << c.bytes.size() << " bytes";
        EXPECT_EQ(c.side, image->getWidth());
        EXPECT_EQ(c.side, image->getHeight());
    }
}

// --- decoding files read through the file layer --------------------------------------

TEST(CCImage, DecodesFilesReadThroughTheFileLayer)
{
    TempDir dir("ccimage");
    const Bytes rgba = {10, 20, 30, 255, 40, 50, 60, 128};
    struct Case {
        const char* name;
        std::string bytes;
        int fmt;
        unsigned width;
    };
    const std::vector<Case> cases = {
        {"bg.png", encodeRgbaPng(2, 1, rgba), CCImage::kFmtPng, 2},
        {"bg.jpg", encodeJpeg(16, 16, Bytes(16 * 16 * 3, 120), false), CCImage::kFmtJpg, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dir.write(c.name, c.bytes));
        unsigned long size = 0;
        unsigned char* data =
            cc::CCFileUtils::sharedFileUtils()->getFileData(dir.file(c.name).c_str(), "rb", &size);
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(size, c.bytes.size());
        ImagePtr image = newImage();
        // The buffer from the file layer goes to the decoder directly, without the exact-size copy
        // that decodeInto makes.
        const bool ok = image->initWithImageData(data, static_cast<long>(size), c.fmt, 0, 0, 8);
        // The file layer may return its shared cache buffer, which the caller must not delete; any
        // other buffer belongs to this test. It is freed before the result is asserted, so a
        // failed decode does not leak it.
        if (data != cc::GetUnCompressBytesCache()) {
            delete[] data;
        }
        ASSERT_TRUE(ok);
        EXPECT_EQ(image->getWidth(), c.width);
    }
}

// --- saveToFile ----------------------------------------------------------------------

TEST(CCImage, SaveToFileRoundTrips)
{
    TempDir dir("ccimage");
    // 32x16 RGBA: left half (200, 40, 40, 255), right half (30, 90, 210, 100).
    Bytes rgba;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Bytes px = x < 16 ? Bytes{200, 40, 40, 255} : Bytes{30, 90, 210, 100};
            rgba.insert(rgba.end(), px.begin(), px.end());
        }
    }
    Bytes rgb;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // Copies the three colour bytes and drops the alpha without blending, which is also what
        // saving as RGB or JPEG is expected to do.
        rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
    }
    const std::string rawRgba(rgba.begin(), rgba.end());
    const std::string rgbPng = encodePng({32, 16, PNG_COLOR_TYPE_RGB, 8, rgb, {}, {}, false, 0, false});

    struct Case {
        const char* file;
        std::string source;
        int sourceFmt;
        bool toRgb;
        int pngColourType; // colour type byte of the written PNG, -1 for JPEG
        Bytes expected;    // pixels decoded back (PNG as format 1, JPEG as format 0)
        int tolerance;
    };
    // The expected result for both JPEG cases: the file keeps no alpha, and decoding it supplies
    // 255.
    Bytes rgbOpaque;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgbOpaque.insert(rgbOpaque.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    }
    // The premultiplied case must be written with its colours divided by alpha again, as its
    // expected pixels are the original ones. Rounding makes that inexact: 30 at alpha 100 becomes
    // about 11.8, is held as a whole byte and cannot return to exactly 30. Hence the tolerance of
    // 2, while the other PNG cases must match exactly.
    const std::vector<Case> cases = {
        {"rgba.png", rawRgba, CCImage::kFmtRawData, false, PNG_COLOR_TYPE_RGBA, rgba, 0},
        {"rgba-as-rgb.png", rawRgba, CCImage::kFmtRawData, true, PNG_COLOR_TYPE_RGB, rgb, 0},
        {"rgb.png", rgbPng, CCImage::kFmtPng, false, PNG_COLOR_TYPE_RGB, rgb, 0},
        {"premultiplied.png", encodeRgbaPng(32, 16, rgba), CCImage::kFmtUnKnown, false, PNG_COLOR_TYPE_RGBA, rgba, 2},
        {"rgba.jpg", rawRgba, CCImage::kFmtRawData, false, -1, rgbOpaque, 4},
        {"rgb.jpeg", rgbPng, CCImage::kFmtPng, true, -1, rgbOpaque, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ImagePtr image = newImage();
        // The raw sources need 32 and 16 to be understood; the PNG sources carry the same size in
        // their own header.
        ASSERT_TRUE(decodeInto(image.get(), c.source, c.sourceFmt, 32, 16));
        ASSERT_TRUE(image->saveToFile(dir.file(c.file).c_str(), c.toRgb));

        const std::string written = dir.read(c.file);
        // Bytes up to index 25 are read below, so a shorter file has to stop the test first.
        ASSERT_GT(written.size(), 26u);
        if (c.pngColourType >= 0) {
            EXPECT_EQ(written.compare(1, 3, "PNG"), 0);
            // The IHDR width and height occupy offsets 16 to 23, so the bit depth is at 24 and the
            // colour type at 25.
            EXPECT_EQ(written[24], 8);
            EXPECT_EQ(written[25], c.pngColourType);
        } else {
            EXPECT_EQ(written.compare(0, 2, "\xFF\xD8"), 0);
        }
        ImagePtr back = newImage();
        // Reading PNGs as kFmtPng matters here: that route does not premultiply, so the colours
        // can be compared as they were stored.
        ASSERT_TRUE(decodeInto(back.get(), written, c.pngColourType >= 0 ? CCImage::kFmtPng : CCImage::kFmtJpg));
        EXPECT_EQ(back->getWidth(), 32);
        EXPECT_EQ(back->getHeight(), 16);
        expectNear(pixelsOf(back.get()), c.expected, c.tolerance);
    }

    // Each file was written beside its target and moved into place: nothing else is left.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted before being compared with
    // the sorted list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"premultiplied.png", "rgb.jpeg", "rgb.png", "rgba-as-rgb.png",
                                               "rgba.jpg", "rgba.png"}));
}

TEST(CCImage, SaveToFileFailuresLeaveNothingBehind)
{
    TempDir dir("ccimage");
    ASSERT_TRUE(dir.write("keep.png", "old contents"));

    // An image that was never decoded has no pixels to write. The save must fail before it touches
    // the existing target.
    ImagePtr empty = newImage();
    EXPECT_FALSE(empty->saveToFile(dir.file("keep.png").c_str(), false));
    EXPECT_EQ(dir.read("keep.png"), "old contents");

    ImagePtr image = newImage();
    ASSERT_TRUE(decodeInto(image.get(), std::string(16, '\x7f'), CCImage::kFmtRawData, 2, 2));
    // Saving does not create missing parent folders. The check below also makes sure that the
    // failed attempt did not leave one.
    EXPECT_FALSE(image->saveToFile(dir.file("missing/folder/out.png").c_str(), false));
    EXPECT_FALSE(dir.exists("missing"));

    // A successful save replaces the old file whole.
    ASSERT_TRUE(image->saveToFile(dir.file("keep.png").c_str(), false));
    ImagePtr back = newImage();
    ASSERT_TRUE(decodeInto(back.get(), dir.read("keep.png"), CCImage::kFmtPng));
    EXPECT_EQ(pixelsOf(back.get()), Bytes(16, 0x7f));
}

// --- base64Decode ----------------------------------------------------------------------

TEST(Base64, DecodesSkipsAndStops)
{
    struct Case {
        const char* text;
        bool ok;
        std::string expected;
    };
    // An "=" completes a partial group, and without it the group is dropped: "TWE=" gives "Ma",
    // but the final "TW" of "TWFuTW" gives nothing. In "TQ==" the symbols stand for 19 and 16, and
    // 19 * 4 + 16 / 16 = 77 is "M". A single symbol before "=" has only 6 bits, too few for a
    // byte, so "T=" is an error. The binary results contain zero bytes and therefore need explicit
    // lengths.
    const std::vector<Case> cases = {
        {"TWFu", true, "Man"},
        {"TWE=", true, "Ma"},
        {"TQ==", true, "M"},
        {"T=", false, ""},
        {"TWFuTW", true, "Man"},           // incomplete last group dropped
        {"TWFu\r\nTWFu", true, "ManMan"},  // line break between groups skipped
        {"T W*F.u", true, "Man"},          // characters outside the alphabet skipped
        {"TWFu=TWFu", true, "Man"},        // stops at the first "="
        {"=", true, ""},
        {"", true, ""},
        {"+/+/", true, "\xfb\xff\xbf"},
        {"AAECAwQFBgcICQ", true, std::string("\0\1\2\3\4\5\6\7\x08", 9)},
        {"AAECAwQFBgcICQ==", true, std::string("\0\1\2\3\4\5\6\7\x08\x09", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Exact-size copy so that AddressSanitizer sees any read past the text.
        const size_t length = std::strlen(c.text);
        std::unique_ptr<unsigned char[]> text(new unsigned char[length ? length : 1]);
        std::memcpy(text.get(), c.text, length);
        // Starting from a non-null value shows that the decoder itself sets the pointer to null on
        // failure; a pointer that began as null would prove nothing.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        const int n = cc::base64Decode(text.get(), static_cast<unsigned>(length), &out);
        if (c.ok) {
            // Success must provide a buffer even when nothing was decoded, as with the empty text,
            // so a null pointer only ever means failure.
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), c.expected);
        } else {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(n, 0);
        }
        // The caller owns the decoded buffer and frees it as an array. After a failure the pointer
        // is null, and delete[] then does nothing.
        delete[] out;
    }
}
