// Feature messages: the elves (sub-id 259) with 50 elves on the elves page,
// and the ladder's opponents (292) with five zlib role JSONs on the visible
// ladder page (inflate, five role decodes). µs and operator new calls per message.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "BenchSupport.h"
#include "data/zConfigDB.h"
#include "platform/CCFileUtils.h"
#include "game/GameManager.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/framework/Interface.h"
#include "scene/Player.h"

namespace {

// Writes v lowest byte first whatever the host's byte order: 259 (0x103) becomes 03 01 00 00. The
// index is not checked, so off + 4 must not pass the end of b.
void Put32(std::string& b, size_t off, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<char>(v >> (8 * i));
}

// Bytes 0 and 1 are fixed and the sub-id fills bytes 6 to 9, so len must be at least 10. The
// string starts zero-filled, so a field the caller never sets goes out as 0.
std::string Ext(uint32_t sub, size_t len)
{
    std::string b(len, '\0');
    b[0] = 1;
    b[1] = static_cast<char>(247);
    Put32(b, 6, sub);
    return b;
}

GameManager* Prepare(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-feature-msgs/");
    if (pManager) {
        bench::EnsurePages(pManager);
        bench::EnterTown(pManager, "Aster", 30);
    }
    return pManager;
}

// The parser gets the string's own buffer, not a copy, and both benchmarks parse the same cmd
// again on every iteration.
void Parse(GameManager* pManager, std::string& cmd)
{
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), static_cast<int>(cmd.size()));
}

// Elf tables of 50 open elves (ids 100-149) in a folder searched before the
// shipped assets, read as every table is.
void LoadFiftyElves()
{
    // The library may call a benchmark function several times while it settles the iteration
    // count. Without this flag each call would put root into the search paths again and reload
    // every table.
    static bool s_bDone = false;
    if (s_bDone) return;
    s_bDone = true;
    const std::string root = "/tmp/veilbench-feature-msgs/elves/";
    mkdir("/tmp/veilbench-feature-msgs", 0755);
    mkdir(root.c_str(), 0755);
    mkdir((root + "data").c_str(), 0755);
    std::ofstream book(root + "data/spritebook_new.csv");
    book << "pet book\nID,EFFECT,EFFECTGROUPLEVEL,ISOPEN,MODELID,GROUPLEVEL,MAXSTAR,MAXLEVEL,SPIRITSCALE\n";
    std::ofstream attr(root + "data/sprite_new.csv");
    attr << "elf attributes\nID,HP,MP,attack,HP_recover,MP_recover,defense,crit,duck,kangbaoji,hit,baojiadd,baojidef\n";
    for (int id = 100; id < 150; ++id) {
        book << id << ",3101,1,1,3101,1,5,10,1.0\n";
        attr << id << ",100,50,20,2,1,10,5,5,5,5,3,2\n";
    }
    // Closing flushes both tables to disk; ReadAllData below would otherwise risk reading them
    // empty or cut short.
    book.close();
    attr.close();
    cc::CCFileUtils* pFiles = cc::CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = pFiles->getSearchPaths();
    // First place lets the two files under root win over shipped ones of the same name, while the
    // old paths stay behind it for all other tables.
    paths.insert(paths.begin(), root);
    pFiles->setSearchPaths(paths);
    // Paths resolved before root was added may be cached, and would still lead to the shipped
    // tables.
    pFiles->purgeCachedEntries();
    ReadAllData();
}

void BM_Elves50(benchmark::State& state)
{
    GameManager* pManager = Prepare(state);
    if (!pManager) return;
    LoadFiftyElves();
    // 50 open elves, half of them on a cruise.
    std::string cmd = Ext(259, 18 + 50 * 52);
    // The elf count sits at offset 14, and the records of 52 bytes each start right after it at
    // 18, 2618 bytes in total.
    Put32(cmd, 14, 50);
    for (uint32_t i = 0; i < 50; ++i) {
        const size_t o = 18 + 52 * i;
        // Ids 100 to 149 match the rows LoadFiftyElves wrote, so each record has its table entry.
        Put32(cmd, o, 100 + i);
        Put32(cmd, o + 4, 500 + i);
        Put32(cmd, o + 8, 1 + i % 10);
        Put32(cmd, o + 20, i % 6);
        Put32(cmd, o + 32, 1);
        Put32(cmd, o + 36, 4);
        Put32(cmd, o + 40, i % 2 ? 1 : 0);
    }
    Parse(pManager, cmd);  // makes the entries and models; the loop updates them
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        Parse(pManager, cmd);
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_Elves50)->Unit(benchmark::kMicrosecond);

void BM_LadderFighters5(benchmark::State& state)
{
    GameManager* pManager = Prepare(state);
    if (!pManager) return;
    pManager->GetInterface()->GetHighLadderChallengePage()->ShowWindow(true);
    std::string array = "[";
    for (int i = 0; i < 5; ++i) {
        const std::string id = std::to_string(7002 + i);
        std::string vars;
        for (int v = 0; v < 40; ++v) {
            // The escaped backslashes leave \" in the text, because each role is itself a JSON
            // string inside the outer array: the array is decoded first, then each role on its
            // own.
            vars += (v ? "," : "") + std::string("{\\\"varsname\\\":\\\"VAR_") + std::to_string(v) +
                    "\\\",\\\"varvalue\\\":" + std::to_string(v * 7) + "}";
        }
        array += (i ? "," : "") + std::string("\"{\\\"rolebase\\\":{\\\"rname\\\":\\\"Op") + id +
                 "\\\",\\\"roleid\\\":" + id + ",\\\"accid\\\":" + id + ",\\\"level\\\":30},\\\"svars\\\":{\\\"vars\\\":[" +
                 vars + "]}}\"";
    }
    array += "]";
    // zlen goes in as the buffer's capacity, the worst case for this input, and compress2
    // overwrites it with the real size. The resize then cuts the unused tail, so that z.size() is
    // the true length sent below.
    uLongf zlen = compressBound(array.size());
    std::string z(zlen, '\0');
    compress2(reinterpret_cast<Bytef*>(&z[0]), &zlen, reinterpret_cast<const Bytef*>(array.data()), array.size(), 6);
    z.resize(zlen);
    // 388 = 14 bytes of header + 5 records of 74 + 4 bytes for the compressed length at offset
    // 384. The zlib data is appended straight after it.
    std::string cmd = Ext(292, 388);
    Put32(cmd, 10, 0xFFFFFFFFu);
    for (uint32_t i = 0; i < 5; ++i) {
        Put32(cmd, 14 + 74 * i + 40, 5 - i);
        Put32(cmd, 14 + 74 * i + 56, 5000 + i);
    }
    Put32(cmd, 384, static_cast<uint32_t>(z.size()));
    cmd += z;
    Parse(pManager, cmd);
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        Parse(pManager, cmd);
    }
    bench::ReportAllocations(state, before);
    state.counters["players"] =
        static_cast<double>(pManager->GetInterface()->GetHighLadderChallengePage()->GetPlayers().size());
}
BENCHMARK(BM_LadderFighters5)->Unit(benchmark::kMicrosecond);

}  // namespace
