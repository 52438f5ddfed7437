// An announcement (1/99) whose language text takes five argument texts,
// through the real dispatch into the marquee's queue. µs and operator new
// calls per message (the queued entry's text is the one allocation).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/hud/PublicNotifyPage.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// Lowest byte first: 193301 is 0x2F315 and is stored as 15 F3 02 00. The target bytes must exist
// already, as b is not resized.
void Put32(std::string& b, size_t off, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<char>(v >> (8 * i));
}

void BM_AnnouncementFiveArguments(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-progress/");
    if (!pManager) {
        return;
    }
    bench::EnsurePages(pManager);
    bench::EnterTown(pManager, "Aster", 20);
    // Registers the text under the number the message carries at offset 6, so it has to come
    // before the first msgParse. Its five %s match the five arguments.
    vx::language::ParseLineString("193301,恭喜%s在%s中击败%s，获得%s和%s");
    // Five 128-byte argument slots from offset 18 end at 658; the last four bytes stay zero.
    std::string cmd(662, '\0');
    cmd[0] = 1;
    cmd[1] = 99;
    Put32(cmd, 6, 193301);
    Put32(cmd, 10, 1);
    Put32(cmd, 14, 5);
    const char* const args[5] = {"Aster", "天坛", "Bram", "金币", "宝石"};
    // Lengths are in bytes, not characters, and the rest of each slot stays zero, which ends the
    // text.
    for (size_t i = 0; i < 5; ++i) cmd.replace(18 + 128 * i, std::string(args[i]).size(), args[i]);
    CPublicNotifyPage* pMarquee = pManager->GetInterface()->GetPublicNotifyPage();
    pMarquee->m_listNotify.clear();
    // One untimed message proves the text and the order of its arguments, and keeps first-use
    // allocations out of the count below.
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), static_cast<int>(cmd.size()));
    if (pMarquee->m_listNotify.size() != 1 ||
        pMarquee->m_listNotify.front().strText != "恭喜Aster在天坛中击败Bram，获得金币和宝石") {
        state.SkipWithError("the announcement did not reach the marquee");
        return;
    }
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        // Without this the queue would gain an entry per pass; the time of freeing the old entry
        // is part of the measurement.
        pMarquee->m_listNotify.clear();
        pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), static_cast<int>(cmd.size()));
        benchmark::DoNotOptimize(pMarquee->m_listNotify.back().strText.data());
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_AnnouncementFiveArguments)->Unit(benchmark::kMicrosecond);

}  // namespace
