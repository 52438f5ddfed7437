// The ranking update (1/61) and the arena ranking (1/201) with 100 rows each
// through the real dispatch onto an opened rankings page. µs and operator new
// calls per message.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/framework/Interface.h"

namespace {

// Sizes both messages, fills their row-count fields and sets what the checks after the loops
// expect, so changing it keeps the three in step.
constexpr uint32_t kRows = 100;

// Stores v lowest byte first at any offset, aligned or not. It never grows b, so off + 4 must stay
// within the size: kRows at offset 10 becomes the bytes 64 00 00 00 in hex.
void Put32(std::string& b, size_t off, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<char>(v >> (8 * i));
}

CTheChartsPage* OpenedCharts(GameManager* pManager)
{
    bench::EnsurePages(pManager);
    bench::EnterTown(pManager, "Aster", 20);
    CTheChartsPage* pPage = pManager->GetInterface()->GetTheChartsPage();
    pPage->Open(1);
    pPage->TrueOpen();  // as the answers to its asks would show it
    return pPage;
}

void BM_RankUpdate100(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-arena/");
    if (!pManager) {
        return;
    }
    CTheChartsPage* pPage = OpenedCharts(pManager);
    // A 74-byte head and 100 records of 60 bytes make 6074 bytes. The zero fill ends the names and
    // leaves unset fields at 0.
    std::string cmd(74 + kRows * 60, '\0');
    cmd[0] = 1;
    cmd[1] = 61;
    Put32(cmd, 6, 1);
    Put32(cmd, 10, kRows);
    for (uint32_t i = 0; i < kRows; ++i) {
        const size_t o = 74 + i * 60;
        Put32(cmd, o, i + 1);
        Put32(cmd, o + 8, 30 + i % 40);
        const std::string name = "Player" + std::to_string(i);
        // Replacing as many bytes as are written keeps the later offsets valid. "Player99" takes 8
        // of the 32 bytes before o + 52.
        cmd.replace(o + 20, name.size(), name);
        Put32(cmd, o + 52, 5000 - i);
        Put32(cmd, o + 56, 8000 + i);
    }
    // Read after the message is built, so its strings stay out of the count.
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), static_cast<int>(cmd.size()));
        benchmark::DoNotOptimize(pPage->m_vecRows.data());
    }
    bench::ReportAllocations(state, before);
    if (pPage->m_vecRows.size() != kRows) {
        state.SkipWithError("the rows did not arrive");
    }
}
BENCHMARK(BM_RankUpdate100)->Unit(benchmark::kMicrosecond);

void BM_ArenaRank100(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-arena/");
    if (!pManager) {
        return;
    }
    CTheChartsPage* pPage = OpenedCharts(pManager);
    std::string cmd(18 + kRows * 74, '\0');
    cmd[0] = 1;
    // 201 is above the range of a signed char, but the stored byte is still 0xC9.
    cmd[1] = 201;
    Put32(cmd, 6, 12);
    Put32(cmd, 10, kRows);
    Put32(cmd, 14, 3);
    for (uint32_t i = 0; i < kRows; ++i) {
        // Records here are 74 bytes after an 18-byte head: row 2 starts at 166 and its name at
        // 174.
        const size_t o = 18 + i * 74;
        Put32(cmd, o, 30 + i % 40);
        const std::string name = "Player" + std::to_string(i);
        cmd.replace(o + 8, name.size(), name);
        Put32(cmd, o + 40, i + 1);
        Put32(cmd, o + 44, 8000 + i);
        Put32(cmd, o + 48, i % 25);
        Put32(cmd, o + 52, 40);
        Put32(cmd, o + 56, 9000 - i);
    }
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), static_cast<int>(cmd.size()));
        benchmark::DoNotOptimize(pPage->m_vecRows.data());
    }
    bench::ReportAllocations(state, before);
    if (pPage->m_vecRows.size() < kRows) {
        state.SkipWithError("the rows did not arrive");
    }
}
BENCHMARK(BM_ArenaRank100)->Unit(benchmark::kMicrosecond);

}  // namespace
