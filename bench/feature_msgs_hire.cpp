// The hireable list (1/104) with five offline players through the real
// dispatch: inflating the stream, decoding five role JSON texts into new
// offline players and handing them to the list page, which releases the
// previous five. µs and operator new calls per message.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MercenaryListPage.h"

namespace {

void Put32(std::string& b, size_t off, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<char>(v >> (8 * i));
}

void Append32(std::string& b, uint32_t v)
{
    b.resize(b.size() + 4);
    Put32(b, b.size() - 4, v);
}

std::string Role(uint32_t id)
{
    return "{\"rolebase\":{\"rname\":\"Merc" + std::to_string(id) + "\",\"roleid\":" + std::to_string(id) +
           ",\"accid\":1,\"datainit\":1,\"occ\":2,\"level\":15},\"skills\":{\"skillarray\":[{\"id\":100,\"level\":1}],"
           "\"skillpos\":[{\"skillid\":100,\"pos\":0}],\"shift\":0},\"svars\":{\"vars\":["
           "{\"varsname\":\"PLAYER_HP\",\"varvalue\":5000},{\"varsname\":\"PLAYER_MP\",\"varvalue\":300},"
           "{\"varsname\":\"PLAYER_ATTACK\",\"varvalue\":200}]}}";
}

void BM_HireList5(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-hire/");
    if (!pManager) {
        return;
    }
    bench::EnsurePages(pManager);
    bench::EnterTown(pManager, "Aster", 20);
    constexpr uint32_t kPlayers = 5;
    std::string stream;
    for (uint32_t i = 0; i < kPlayers; ++i) {
        const std::string role = Role(7600 + i);
        Append32(stream, 100 + i);
        Append32(stream, 200 + i);
        Append32(stream, 3000 + i);
        Append32(stream, static_cast<uint32_t>(role.size()));
        stream += role;
    }
    uLongf zipped = compressBound(stream.size());
    std::string zip(zipped, '\0');
    compress2(reinterpret_cast<Bytef*>(&zip[0]), &zipped, reinterpret_cast<const Bytef*>(stream.data()), stream.size(),
              6);
    zip.resize(zipped);
    std::string cmd(14, '\0');
    cmd[0] = 1;
    cmd[1] = 104;
    Put32(cmd, 6, kPlayers);
    Put32(cmd, 10, static_cast<uint32_t>(zip.size()));
    cmd += zip;
    CMercenaryListPage* pList = pManager->GetInterface()->GetMercenaryListPage();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        // Each list replaces the last one's players, as a fresh list does in play.
        pList->ClearMercenaryList();
        pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), static_cast<int>(cmd.size()));
        benchmark::DoNotOptimize(pList->m_entry[0].player);
    }
    bench::ReportAllocations(state, before);
    uint32_t listed = 0;
    for (const CMercenaryListPage::tagMercenary& entry : pList->m_entry) {
        listed += entry.player ? 1 : 0;
    }
    if (listed != kPlayers) {
        state.SkipWithError("the offline players did not arrive");
    }
    pList->ClearMercenaryList();
}
BENCHMARK(BM_HireList5)->Unit(benchmark::kMicrosecond);

}  // namespace
