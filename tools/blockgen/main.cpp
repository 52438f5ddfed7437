// blockgen <assets root>: writes the walkability grids of the sample maps.

#include <cstdio>

#include "SampleBlocks.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: blockgen <assets root>\n");
        return 2;
    }
    if (!blockgen::WriteSampleBlocks(argv[1])) {
        std::fprintf(stderr, "blockgen: cannot write the grids below %s\n", argv[1]);
        return 1;
    }
    return 0;
}
