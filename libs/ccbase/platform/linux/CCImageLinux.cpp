// Stands in for the UIKit/CoreGraphics image decoder and encoder: JPEG through
// libjpeg-turbo and PNG through libpng, read by their content. TIFF and any other
// format are refused with a console line; CMYK JPEGs are refused by libjpeg.

#include "platform/CCImage.h"

#include "platform/CCCommon.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace cc {

namespace {

const int kJpegQuality = 100;

// Huffman-coded JPEG spends at least one bit on every 8 x 8 block (the DC code
// of a progressive first scan), so it cannot hold more than 512 pixels a byte;
// twice that is allowed. A file far shorter than the size its frame header
// announces is refused before the pixels are allocated and filler is decoded.
const unsigned long long kMaxJpegPixelsPerByte = 1024;

// pub must stay the first member: the callbacks receive a pointer to it and cast that back to the
// whole struct to reach jump and incomplete.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool incomplete;
};

// libjpeg requires that error_exit does not return, and its default handler ends the process. The
// jump lands in the setjmp of decodeJpeg or writeJpeg, so that function's frame must still be live
// when an error is raised.
void jpegErrorExit(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    CCLog("libjpeg error: %s", message);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings are counted; data that ends before the image does fails the decode.
void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    // Level -1 marks a warning; 0 and above are trace messages, which are dropped.
    if (level >= 0) {
        return;
    }
    JpegErrorManager* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    // On these two warnings libjpeg carries on and fills the rest of the picture with made-up
    // data, so the flag is the one trace that rows are not real.
    if (err->pub.msg_code == JWRN_JPEG_EOF || err->pub.msg_code == JWRN_HIT_MARKER) {
        err->incomplete = true;
    }
    err->pub.num_warnings++;
}

// The pixels come from new[] and belong to the caller once decodeJpeg returns true. On failure
// pixels is null and width and height are not set.
struct DecodedPixels {
    unsigned char* pixels;
    unsigned width;
    unsigned height;
};

// Decodes a baseline or progressive JPEG into 4-byte pixels whose fourth byte is 255.
bool decodeJpeg(const unsigned char* data, unsigned long len, DecodedPixels* out)
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager jerr;
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = jpegErrorExit;
    jerr.pub.emit_message = jpegEmitMessage;
    jerr.incomplete = false;
    // Cleared before anything can jump, so that the delete[] in the error branch works on null or
    // on a real buffer.
    out->pixels = nullptr;

    // out->pixels lives in the caller's memory, so it survives the jump.
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete[] out->pixels;
        out->pixels = nullptr;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, len);
    jpeg_read_header(&cinfo, TRUE);
    // The header alone gives the size, so an unacceptable picture is turned away before any pixel
    // memory is requested.
    if (!CCImage::isSizeAllowed(cinfo.image_width, cinfo.image_height)) {
        CCLog("CCImage: JPEG size %ux%u out of range", cinfo.image_width, cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // The product is formed in 64 bits so it cannot wrap. For example, 1024 x 1024 is 1048576
    // pixels: 1024 bytes of data just pass, 1023 are refused.
    if (static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height > len * kMaxJpegPixelsPerByte) {
        CCLog("CCImage: JPEG of %lu bytes is too short for %ux%u pixels", len, cinfo.image_width,
              cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // This libjpeg-turbo colour space writes the 255 in the fourth byte itself. It has to be set
    // after the header is read, which picks a default, and before decompression starts.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const unsigned width = cinfo.output_width;
    const unsigned height = cinfo.output_height;
    // The buffer below is sized from these output values at 4 bytes a pixel, so both are confirmed
    // before it is allocated.
    if (cinfo.output_components != 4 || !CCImage::isSizeAllowed(width, height)) {
        CCLog("CCImage: unexpected JPEG output layout");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const unsigned long rowBytes = static_cast<unsigned long>(width) * 4;
    out->pixels = new (std::nothrow) unsigned char[rowBytes * height];
    if (!out->pixels) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // jpeg_read_scanlines advances output_scanline itself, which moves the row pointer on and ends
    // the loop.
    while (cinfo.output_scanline < height) {
        JSAMPROW row = out->pixels + cinfo.output_scanline * rowBytes;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            break;
        }
    }
    const bool complete = cinfo.output_scanline == height;
    // Finishing before the last row was read is an error in libjpeg, so an unfinished picture goes
    // straight to destroy. Finishing may still read up to the end marker and raise a warning,
    // which is why incomplete is tested only afterwards.
    if (complete) {
        jpeg_finish_decompress(&cinfo);
    }
    jpeg_destroy_decompress(&cinfo);
    if (!complete || jerr.incomplete) {
        CCLog("CCImage: JPEG data ends early");
        delete[] out->pixels;
        out->pixels = nullptr;
        return false;
    }
    out->width = width;
    out->height = height;
    return true;
}

// The length is tested first, so empty or very short data is not read beyond its end. The same
// holds for the two tests below.
bool isJpeg(const unsigned char* data, unsigned long len)
{
    return len >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool isPng(const unsigned char* data, unsigned long len)
{
    return len >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

// The number 42 is stored in the byte order that the two leading letters announce. The result only
// selects a clearer console line in initWithPlatformData.
bool isTiff(const unsigned char* data, unsigned long len)
{
    return len >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                        (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42));
}

// libpng does not allow its error handler to return; the jump goes to the setjmp in writePng.
void pngWriteErrorCallback(png_structp png, png_const_charp message)
{
    CCLog("libpng error: %s", message);
    png_longjmp(png, 1);
}

void pngWriteWarningCallback(png_structp, png_const_charp message)
{
    CCLog("libpng warning: %s", message);
}

// Expects rows packed without padding and 3 or 4 channels: the row step uses channels as given,
// while the colour type is RGBA for 4 and RGB otherwise. The file stays open and belongs to the
// caller.
bool writePng(std::FILE* file, const unsigned char* pixels, unsigned width, unsigned height, int channels)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngWriteErrorCallback,
                                              pngWriteWarningCallback);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Set before the first call that writes, so that any later libpng error, a full disk included,
    // frees both structs here and returns false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const unsigned long rowBytes = static_cast<unsigned long>(width) * channels;
    for (unsigned y = 0; y < height; ++y) {
        png_write_row(png, pixels + y * rowBytes);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Takes packed 3-byte RGB rows; there is no channel argument, so 4-byte pixels must not be passed.
// Closing the file is left to the caller.
bool writeJpeg(std::FILE* file, const unsigned char* pixels, unsigned width, unsigned height)
{
    jpeg_compress_struct cinfo;
    JpegErrorManager jerr;
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = jpegErrorExit;
    jerr.incomplete = false;
    if (setjmp(jerr.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and resets quality and sampling factors, so it must
    // come before the lines that change those.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    // Full quality keeps full-resolution colour as well.
    cinfo.comp_info[0].h_samp_factor = 1;
    cinfo.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    const unsigned long rowBytes = static_cast<unsigned long>(width) * 3;
    while (cinfo.next_scanline < height) {
        JSAMPROW row = const_cast<unsigned char*>(pixels + cinfo.next_scanline * rowBytes);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

// Picks the decoder by the leading bytes. Each successful path leaves m_pixelData as 4-byte RGBA
// with m_hasAlpha set, so later code meets one layout whatever the source format.
bool CCImage::initWithPlatformData(const unsigned char* data, unsigned long len)
{
    if (isJpeg(data, len)) {
        DecodedPixels decoded;
        if (!decodeJpeg(data, len, &decoded)) {
            return false;
        }
        m_width = static_cast<unsigned short>(decoded.width);
        m_height = static_cast<unsigned short>(decoded.height);
        m_pixelData = decoded.pixels;
        m_bitsPerComponent = 8;
        // Set because the pixels have a fourth byte, not because JPEG has transparency. That byte
        // is 255 throughout, so multiplying by it would change nothing.
        m_hasAlpha = true;
        m_premultiplied = false;
        return true;
    }
    if (isPng(data, len)) {
        if (!initWithPngData(data, len)) {
            return false;
        }
        const unsigned long count = static_cast<unsigned long>(m_width) * m_height;
        if (m_hasAlpha) {
            unsigned char* p = m_pixelData;
            for (unsigned long i = 0; i < count; ++i, p += 4) {
                const unsigned a = p[3];
                // Adding 127 rounds to the nearest value instead of down. With colour 200 and
                // alpha 128 this is 25727 / 255 = 100; alpha 255 leaves the colour unchanged and
                // alpha 0 gives 0.
                p[0] = static_cast<unsigned char>((p[0] * a + 127) / 255);
                p[1] = static_cast<unsigned char>((p[1] * a + 127) / 255);
                p[2] = static_cast<unsigned char>((p[2] * a + 127) / 255);
            }
            m_premultiplied = true;
            return true;
        }
        // Opaque PNGs arrive as 3 bytes a pixel and are widened into a new buffer, as the old one
        // is a quarter too small. The old one is released only after the copy.
        unsigned char* rgba = new (std::nothrow) unsigned char[count * 4];
        if (!rgba) {
            return false;
        }
        for (unsigned long i = 0; i < count; ++i) {
            rgba[i * 4 + 0] = m_pixelData[i * 3 + 0];
            rgba[i * 4 + 1] = m_pixelData[i * 3 + 1];
            rgba[i * 4 + 2] = m_pixelData[i * 3 + 2];
            rgba[i * 4 + 3] = 255;
        }
        delete[] m_pixelData;
        m_pixelData = rgba;
        m_hasAlpha = true;
        m_premultiplied = false;
        return true;
    }
    if (isTiff(data, len)) {
        CCLog("CCImage: TIFF images are not supported on this platform");
        return false;
    }
    CCLog("CCImage: unknown image format");
    return false;
}

// Writes into a temporary file beside the target and renames it into place.
bool CCImage::saveWithPlatformEncoder(const char* path, const unsigned char* pixels, unsigned width,
                                      unsigned height, int channels, bool png)
{
    // mkstemp replaces the six X characters in this string, so it holds the real name afterwards.
    // Staying in the target's folder keeps both on one file system, which rename needs.
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        CCLog("CCImage: cannot create a file beside %s", path);
        return false;
    }
    // mkstemp creates the file readable by its owner only; this opens reading to others.
    fchmod(fd, 0644);
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        // A failed fdopen does not take over the descriptor, so it is closed by hand; after
        // success fclose closes it.
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    bool ok = png ? writePng(file, pixels, width, height, channels)
                  : writeJpeg(file, pixels, width, height);
    // The order matters: stdio's buffer goes to the kernel, then the kernel's data to disk, and
    // only then may the rename happen. Otherwise a crash could leave the final name on a
    // half-written file.
    ok = ok && std::fflush(file) == 0 && !std::ferror(file) && fsync(fd) == 0;
    // fclose stands on the left so that it runs even when ok is already false.
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path) != 0) {
        ok = false;
    }
    // Only the temporary file is removed; a file that was already at path keeps its old content.
    if (!ok) {
        CCLog("CCImage: writing %s failed", path);
        unlink(temp.c_str());
    }
    return ok;
}

} // namespace cc
