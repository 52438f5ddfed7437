// The knight model with the input as its model file, read and posed; its
// meshes and animations are the sample's.

#include "ModelRun.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareModels();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = std::string(fuzz::kModelPath) + "";
    fuzz::RunModel(path.c_str(), data, size);
    return 0;
}
