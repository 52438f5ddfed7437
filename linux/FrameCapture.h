#pragma once
// Reads the finished frame back from the GL view and saves it as a PNG file.

#include <cstdint>
#include <string>
#include <vector>

struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // bottom row first, as GL reads it
};

// Reads the current framebuffer (drawable size) into image; the buffer is
// reused, so repeated reads of one size allocate nothing. False without a
// drawable, or when the frame is a sketch (a line on stderr says so).
bool ReadFrame(FrameImage& image);

// Writes an 8-bit RGB PNG (the frame as the window shows it, alpha left out)
// next to path and renames it into place, so a reader never sees a partial
// file. False (with a line on stderr) on any failure.
bool WritePng(const std::string& path, const FrameImage& image);
