#pragma once
// Writes small MPEG-4 clips with FFmpeg's own encoder, so tests and benchmarks
// make their media at run time instead of keeping media files.

#include <cstdint>
#include <string>

// A clip of one solid colour (0xRRGGBB), width × height, frames at fps.
// False when FFmpeg cannot write it.
bool WriteSolidClip(const std::string& path, int width, int height, int frames, int fps, uint32_t rgb);
