// The union pages, one town frame (GameManager::visit) each, in µs per frame
// and operator new calls per frame once warm (0 expected):
// - the union list page with 50 unions listed (the server's 1/151), turned
//   through its seven pages one a frame, the selected row flashing, under the
//   resource bar and the side function bar.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/social/GameUnionListPage.h"
#include "platform/CCClock.h"

namespace {

void UnionBenchPut32(std::string& b, size_t off, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<char>(v >> (8 * i));
}

// A union list message of n unions with distinct ranks.
std::string UnionBenchList(uint32_t n)
{
    constexpr size_t kRecord = 708;
    std::string cmd(10 + n * kRecord, '\0');
    cmd[0] = 1;
    cmd[1] = static_cast<char>(151);
    UnionBenchPut32(cmd, 6, n);
    for (uint32_t i = 0; i < n; ++i) {
        const size_t o = 10 + i * kRecord;
        UnionBenchPut32(cmd, o, 100 + i);
        UnionBenchPut32(cmd, o + 4, 90000 - 37 * i);
        UnionBenchPut32(cmd, o + 8, 5 + i % 11);
        const std::string name = "Union " + std::to_string(i);
        cmd.replace(o + 12, name.size(), name);
        const std::string notice = "We hold the gate of " + name;
        cmd.replace(o + 140, notice.size(), notice);
        UnionBenchPut32(cmd, o + 664, i + 1);
        UnionBenchPut32(cmd, o + 668, 1 + i % 5);
        UnionBenchPut32(cmd, o + 672, 1);
    }
    return cmd;
}

void BM_UnionListPage_FiftyUnions(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-unions/", 30);
    if (!pManager) return;
    CGameUnionListPage* pList = pManager->GetInterface()->GetGameUnionListPage();
    pList->Open();
    std::string cmd = UnionBenchList(50);
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), static_cast<int>(cmd.size()));
    if (!pList->IsVisible() || pList->m_mapUnion.size() != 50 || pList->m_nPageCount != 7) {
        state.SkipWithError("the fifty unions are not listed");
        return;
    }
    uint32_t nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        pList->m_nCurPage = 1 + nFrame++ % pList->m_nPageCount;
        pManager->visit();
    };
    bench::RunFrames(state, 300, frame);
    pList->Close();
}
BENCHMARK(BM_UnionListPage_FiftyUnions)->Unit(benchmark::kMicrosecond);

}  // namespace
