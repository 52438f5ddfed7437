// Role data: the role-variable read (GetVarInt) and the item property read
// (getEGP) that pages and rules call many times a frame, and decoding the
// sample role of devserver with the shipped tables.

#include <fstream>
#include <sstream>
#include <string>

#include "BenchSupport.h"
#include "data/zConfigDB.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/LinuxPaths.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "VeilPaths.h"

namespace {

// Reads the whole file through its stream buffer; a file that cannot be opened gives an empty
// string, not an error.
std::string SampleRole()
{
    std::ifstream in(VEIL_SOURCE_DIR + "/assets/devserver/role.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Loads the tables on the first call; the static flag lets the benchmarks of this program share
// that one load, whichever runs first.
void LoadTables()
{
    static bool s_bLoaded = false;
    if (!s_bLoaded) {
        // The resource folder is set before the file utils are purged and fetched again, and the
        // tables are read last, through the new instance.
        cc::platform::SetResourceFolder(VEIL_SOURCE_DIR + "/assets/");
        cc::CCFileUtils::purgeFileUtils();
        cc::CCFileUtils::sharedFileUtils();
        ReadAllData();
        s_bLoaded = true;
    }
}

void BM_GetVarInt(benchmark::State& state)
{
    LoadTables();
    CPlayer player;
    player.json_decode(SampleRole());
    const char* names[4] = {"BAG_COUNT", "PLAYER_ATTACK", "DW_TIME_VIP_LEVEL", "NOT_A_VARIABLE"};
    // Counted from here, after tables and role are loaded, so setup allocations stay out of the
    // reported figure.
    const unsigned long before = bench::Allocations();
    int i = 0;
    for (auto _ : state) {
        // The mask walks the four names in turn: i = 3 reads the last, i = 4 gives 4 & 3 = 0, the
        // first again. It fits an array of exactly four.
        benchmark::DoNotOptimize(player.GetVarInt(names[i++ & 3]));
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_GetVarInt);

void BM_GetEGP(benchmark::State& state)
{
    LoadTables();
    CPlayer player;
    player.json_decode(SampleRole());
    // Looked up once, so the loop times getEGP without the search by uuid.
    const CGoods* pGoods = player.GetGoodsByID("u-sword-1");
    const int props[4] = {EGP_GOODSTYPE, EGP_PINZHI, EGP_GOODS_BASE_POWER, EGP_EXTRA_VALUE_6};
    const unsigned long before = bench::Allocations();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pGoods->getEGP(props[i++ & 3]));
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_GetEGP);

void BM_DecodeSampleRole(benchmark::State& state)
{
    LoadTables();
    const std::string text = SampleRole();
    for (auto _ : state) {
        // A new player each round puts its construction and destruction inside the measured time;
        // the text is read beforehand, so file access is not.
        CPlayer player;
        benchmark::DoNotOptimize(player.json_decode(text));
    }
}
BENCHMARK(BM_DecodeSampleRole)->Unit(benchmark::kMillisecond);

}  // namespace
