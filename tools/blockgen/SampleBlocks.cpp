/*
 * Builds each grid in memory by stamping blocking rectangles onto open ground, then saves it as
 * raw bytes through a temporary file that replaces the old one only after a complete write.
 */
#include "SampleBlocks.h"

#include <cstdio>

namespace blockgen {

namespace {

// Both ends are inclusive and unchecked, so callers must stay inside the grid; column 2, row 3 is
// byte 2 * 64 + 3 = 131.
void Block(std::vector<uint8_t>& grid, int c0, int c1, int r0, int r1)
{
    for (int c = c0; c <= c1; ++c)
        for (int r = r0; r <= r1; ++r) grid[static_cast<size_t>(c) * kHeight + r] = 9;
}

}  // namespace

std::vector<uint8_t> SampleBlockGrid()
{
    std::vector<uint8_t> grid(static_cast<size_t>(kWidth) * kHeight, 0);
    Block(grid, 0, kWidth - 1, 0, kRoadRow0 - 1);
    Block(grid, 0, kWidth - 1, kRoadRow1 + 1, kHeight - 1);
    Block(grid, kRoadColumn1 + 1, kWidth - 1, kRoadRow0, kRoadRow1);
    // Rows 23 to 63 are already blocked, so the arm adds only rows 16 to 22, leaving rows 10 to 15
    // passable.
    Block(grid, kArmColumn0, kArmColumn1, kArmRow0, kArmRow1);
    Block(grid, kFootColumn0, kFootColumn1, kFootRow0, kFootRow1);
    return grid;
}

std::vector<uint8_t> DungeonBlockGrid()
{
    std::vector<uint8_t> grid(static_cast<size_t>(kWidth) * kHeight, 0);
    Block(grid, 0, kWidth - 1, 0, kLaneRow0 - 1);
    Block(grid, 0, kWidth - 1, kLaneRow1 + 1, kLaneWallRow1);
    return grid;
}

std::vector<std::string> SampleBlockFiles()
{
    return {"map/town.xml.block", "map/dungeon.xml.block"};
}

bool WriteSampleBlocks(const std::string& root)
{
    // Paired with the file names by index, so both lists must keep the same order.
    const std::vector<uint8_t> grids[] = {SampleBlockGrid(), DungeonBlockGrid()};
    const std::vector<std::string> files = SampleBlockFiles();
    bool ok = true;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::vector<uint8_t>& grid = grids[i];
        const std::string path = root + "/" + files[i];
        const std::string tmp = path + ".tmp";
        FILE* fp = std::fopen(tmp.c_str(), "wb");
        bool written = fp && std::fwrite(grid.data(), 1, grid.size(), fp) == grid.size();
        // Closing comes first in the condition so it happens even after a short write; it can also
        // report a failed flush.
        if (fp) written = std::fclose(fp) == 0 && written;
        written = written && std::rename(tmp.c_str(), path.c_str()) == 0;
        if (!written) std::remove(tmp.c_str());
        ok = ok && written;
    }
    return ok;
}

}  // namespace blockgen
