// modelgen: writes the sample models and their textures below an assets root.
//   modelgen <assets folder>

#include <cstdio>

#include "SampleModels.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: modelgen <assets folder>\n");
        return 2;
    }
    if (!modelgen::WriteSampleModels(argv[1])) {
        std::fprintf(stderr, "modelgen: could not write the sample models below %s\n", argv[1]);
        return 1;
    }
    return 0;
}
