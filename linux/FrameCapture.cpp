/*
 * Copies the drawn frame from GL into memory and stores such an image as a PNG file. ReadFrame
 * fills a FrameImage with tightly packed RGBA rows, and WritePng checks that layout before
 * writePngFile hands the rows to libpng. The file is built under a temporary name and takes its
 * final name only once it is complete. ReadFrame needs the GL context current; WritePng works from
 * memory alone.
 */
#include "FrameCapture.h"

#include <GLES2/gl2.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/linux/CCEGLView.h"
#include "platform/linux/SdlPlatform.h"

bool ReadFrame(FrameImage& image) {
    const cc::CCEGLView* view = cc::CCEGLView::existingOpenGLView();
    if (view && view->isFrameSketched()) {
        std::fprintf(stderr, "veilclient: the frame to read was sketched, not drawn whole\n");
        return false;
    }
    int width = 0;
    int height = 0;
    cc::sdl::GetDrawableSize(&width, &height);
    if (width <= 0 || height <= 0) {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Nothing in image changes before this point, so a false return leaves the caller's earlier
    // frame intact.
    image.width = width;
    image.height = height;
    image.rgba.resize(rowBytes * static_cast<size_t>(height));
    // Rows must follow each other without padding. With an alignment of 8, a row of 3 pixels (12
    // bytes) would take 16 and overrun the buffer. The setting stays in force after the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return true;
}

namespace {

// libpng reports errors by longjmp; this keeps the FILE and structs outside it.
bool writePngFile(FILE* file, const FrameImage& image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Built before setjmp, so a libpng error jumps over no destructor and the vector is still
    // released on return.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    // The image holds GL's bottom row first; PNG starts at the top.
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    // With a height of 3, PNG row 0 points at stored row 2 and row 2 at stored row 0. Only
    // pointers are reversed; no pixels are copied.
    for (int y = 0; y < image.height; ++y) {
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(image.rgba.data() + static_cast<size_t>(image.height - 1 - y) * rowBytes);
    }
    // setjmp returns 0 at first; a libpng error in the calls below comes back here with a nonzero
    // value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Opaque, as the window shows it: the frame's alpha (0 where only the
    // clear colour lies, such as the bars beside the design area) is dropped.
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // When writing, this tells libpng that each input pixel has a fourth byte to skip: 4 bytes in,
    // 3 out. It depends on the colour type, so it follows the header.
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const FrameImage& image) {
    // The row pointers rely on this exact size: a 2x3 image must hold 24 bytes.
    if (path.empty() || image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        std::fprintf(stderr, "veilclient: no frame to save\n");
        return false;
    }
    // Lies in the target's directory, so the rename stays within one file system. The process id
    // keeps two processes from sharing a name.
    const std::string temp = path + ".tmp-" + std::to_string(static_cast<long>(getpid()));
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "veilclient: cannot write %s: %s\n", temp.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = writePngFile(file, image);
    // fflush must come first: fsync only stores what has already left the stdio buffer.
    const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    // Closed whatever happened before, so a failed write does not leak the handle.
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        std::fprintf(stderr, "veilclient: writing %s failed\n", temp.c_str());
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "veilclient: cannot rename to %s: %s\n", path.c_str(), std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
