#pragma once
// Shared body of the model targets: the sample models live below the fuzz
// root; a target replaces one of their files with the input, then the model is
// read through its real entry point and posed as a frame would pose it.

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The knight figure: its model file, meshes and animation files.
constexpr const char* kModelPath = "model/figure/knight";

// Writes the sample models below Root() and creates the model manager's
// buffers; once.
void PrepareModels();

// Writes the input over the file (relative to Root()), reads the model at
// kModelPath and calculates one frame of each of its first two animations.
void RunModel(const char* relative, const uint8_t* data, size_t size);

}  // namespace fuzz
