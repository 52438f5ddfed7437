// The table cell splitters of the drill ground and the boss lists: byte 0 is
// the difficulty, the rest holds up to four cells separated by new lines: a
// "difficulty:power@..." power cell, a money and a goods reward cell
// ("goods:count@...") filling one card's four slots, and a boss reward cell
// ("goods#goods") read into reward records.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTown.h"
#include "interface/arena/YanWuChangPage.h"
#include "interface/dungeons/FightBossPage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenTown();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const int nDifficulty = data[0] % 5;
    std::vector<std::string> cells(4);
    size_t k = 0;
    for (size_t i = 1; i < size && k < cells.size(); ++i) {
        if (data[i] == '\n') {
            ++k;
        } else {
            cells[k].push_back(static_cast<char>(data[i]));
        }
    }
    (void)CYanWuChangPage::PowerFor(cells[0].c_str(), nDifficulty, 1.5f);
    CYanWuChangPage::YANWUCHANGDATA card;
    const size_t nMoney = CYanWuChangPage::PutRewards(card, 0, cells[1].c_str(), 1e9f, true);
    (void)CYanWuChangPage::PutRewards(card, nMoney, cells[2].c_str(), 1.0f, false);
    std::vector<CFightBossPage::Reward> rewards;
    CFightBossPage::ReadRewards(cells[3].c_str(), rewards);
    return 0;
}
