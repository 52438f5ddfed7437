#pragma once
// The walkability grids of the sample maps: 1,600 x 64 cells, one byte per
// cell in column order (64 rows of column 0, then column 1, ...), 9 blocking.
// The town's road runs from x 0 to 40 between y -2.75 and -1.125 (rows 10
// to 22): above it the top bar would cover a player, and its ends keep a name
// plate inside the view (the scene shows 4 units beyond each end); players
// pass the colliding rock at (9, -2) on its upper rows. The town carries an
// L-shaped wall: an arm standing at x 12 from y -2 up to the top, and a foot
// along y -2 from x 12 to x 15. The dungeon has no wall across its fight lane: the lane (y -3 to -1.5) is open from end to end,
// closed below and walled along its far side (y -1.5 to -1); the ground
// beyond that wall is open but out of the lane's reach.

#include <cstdint>
#include <string>
#include <vector>

namespace blockgen {

const int kWidth = 1600;
const int kHeight = 64;
// The town's road in cells (inclusive).
const int kRoadColumn1 = 319, kRoadRow0 = 10, kRoadRow1 = 22;
// The town's wall in cells (inclusive).
const int kArmColumn0 = 96, kArmColumn1 = 97, kArmRow0 = 16, kArmRow1 = 63;
const int kFootColumn0 = 96, kFootColumn1 = 119, kFootRow0 = 16, kFootRow1 = 17;
// The dungeon's open lane and the wall above it, in rows (inclusive).
const int kLaneRow0 = 8, kLaneRow1 = 19, kLaneWallRow1 = 23;

// The town's grid.
std::vector<uint8_t> SampleBlockGrid();
// The dungeon's grid.
std::vector<uint8_t> DungeonBlockGrid();

// The files written below the assets root, relative to it, each with its grid.
std::vector<std::string> SampleBlockFiles();

// Writes every sample grid below root (each atomically); false when any write failed.
bool WriteSampleBlocks(const std::string& root);

}  // namespace blockgen
