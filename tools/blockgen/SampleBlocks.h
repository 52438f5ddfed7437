#pragma once
// The walkability grids of the sample maps: 1,600 x 64 cells, one byte per
// cell in column order (64 rows of column 0, then column 1, ...), 9 blocking.
// The town carries an L-shaped wall: an arm standing at x 12 from y -2 up to
// the top, and a foot along y -2 from x 12 to x 15. The dungeon has no wall
// across its fight lane: the lane (y -2.75 to -1.25) is open from end to end,
// what lies above and below it is closed.

#include <cstdint>
#include <string>
#include <vector>

namespace blockgen {

const int kWidth = 1600;
const int kHeight = 64;
// The town's wall in cells (inclusive).
const int kArmColumn0 = 96, kArmColumn1 = 97, kArmRow0 = 16, kArmRow1 = 63;
const int kFootColumn0 = 96, kFootColumn1 = 119, kFootRow0 = 16, kFootRow1 = 17;
// The dungeon's open lane in rows (inclusive).
const int kLaneRow0 = 10, kLaneRow1 = 21;

// The town's grid.
std::vector<uint8_t> SampleBlockGrid();
// The dungeon's grid.
std::vector<uint8_t> DungeonBlockGrid();

// The files written below the assets root, relative to it, each with its grid.
std::vector<std::string> SampleBlockFiles();

// Writes every sample grid below root (each atomically); false when any write failed.
bool WriteSampleBlocks(const std::string& root);

}  // namespace blockgen
