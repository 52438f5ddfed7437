#pragma once
// Writes test images: an 8-bit RGBA PNG from rows of R, G, B, A bytes.

#include <png.h>

#include <string>
#include <vector>

inline bool WriteRgbaPng(const std::string& path, unsigned width, unsigned height,
                         const std::vector<unsigned char>& rgba)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}
