// The union list (1/151) with 50 unions through the real dispatch, the union
// ranking opened: the list page's ordered map and the ranking's first 20.
// µs and operator new calls per message.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/framework/Interface.h"
#include "interface/social/GameUnionListPage.h"

namespace {

// Stores v lowest byte first, for example 50 as 32 00 00 00 in hex, without growing b.
void Put32(std::string& b, size_t off, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<char>(v >> (8 * i));
}

void BM_UnionList50(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-union/");
    if (!pManager) {
        return;
    }
    bench::EnsurePages(pManager);
    bench::EnterTown(pManager, "Aster", 20);
    constexpr uint32_t kUnions = 50;
    constexpr size_t kRecord = 708;
    // 10 + 50 * 708 gives 35410 bytes, all zero until filled, so texts shorter than their room are
    // ended.
    std::string cmd(10 + kUnions * kRecord, '\0');
    cmd[0] = 1;
    // 151 does not fit a signed char; the cast makes the conversion explicit and the byte is 0x97.
    cmd[1] = static_cast<char>(151);
    Put32(cmd, 6, kUnions);
    for (uint32_t i = 0; i < kUnions; ++i) {
        const size_t o = 10 + i * kRecord;
        Put32(cmd, o, 100 + i);
        Put32(cmd, o + 4, 1 + i % 7);
        Put32(cmd, o + 8, 5 + i % 11);
        const std::string name = "Union " + std::to_string(i);
        // The name has 128 bytes before the motto at o + 140, and the motto 524 before o + 664.
        // Longer texts would run into the next field.
        cmd.replace(o + 12, name.size(), name);
        const std::string motto = "We hold the gate of " + name;
        cmd.replace(o + 140, motto.size(), motto);
        Put32(cmd, o + 664, i + 1);
        Put32(cmd, o + 672, 2);
        // Four bytes at 676 leave 28 zero bytes before the record ends at 708.
        cmd.replace(o + 676, 4, "Bram");
    }
    CInterface* pPages = pManager->GetInterface();
    // Sets the flag alone, without Open, before any message is sent: the final check needs the
    // ranking to have taken its unions as well.
    pPages->GetTheChartsPage()->m_bPageOpen = true;
    CGameUnionListPage* pList = pPages->GetGameUnionListPage();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), static_cast<int>(cmd.size()));
        benchmark::DoNotOptimize(pList->m_mapUnion.size());
    }
    bench::ReportAllocations(state, before);
    // The list page must hold all 50, the ranking just 20 of them.
    if (pList->m_mapUnion.size() != kUnions || pPages->GetTheChartsPage()->m_mapUnions.size() != 20) {
        state.SkipWithError("the unions did not arrive");
    }
}
BENCHMARK(BM_UnionList50)->Unit(benchmark::kMicrosecond);

}  // namespace
