// Data tables: a full load of a generated 135-table set of about 2 MB, cell
// lookups by text and numeric key (no allocation expected), and the chat
// filter on a 200-character text against a 2,000-word table.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "data/zConfigDB.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/LinuxPaths.h"

namespace {

// Every table file of the load order, 20 columns and 90 rows of short cells,
// and a chat word table of 2,000 two-character GBK words.
class GeneratedSet {
public:
    // Writes the files, then points the resource folder at them. If the temporary folder can't be
    // made, m_root stays empty, ok() returns false and the resource folder is left alone.
    GeneratedSet()
    {
        // A writable array, not a literal pointer, because mkdtemp replaces the X characters in
        // place.
        char pattern[] = "/tmp/bench_tables-XXXXXX";
        if (!mkdtemp(pattern)) {
            return;
        }
        m_root = pattern;
        // Opening an ofstream does not create folders, so data/ has to exist before the first
        // table is written.
        std::filesystem::create_directories(m_root + "/data");
        static const char* const kFiles[] = {
#define ZCONFIG_TABLE(name, file, getter) file,
#include "data/zConfigTableList.h"
#undef ZCONFIG_TABLE
        };
        for (const char* file : kFiles) {
            if (std::string(file) == "data/filtrater.csv") {
                WriteWords(m_root + "/" + file);
            } else {
                WriteTable(m_root + "/" + file);
            }
        }
        // The folder is set first, then the shared file utilities are dropped and requested again,
        // so the new instance starts with the generated set.
        cc::platform::SetResourceFolder(m_root + "/");
        cc::CCFileUtils::purgeFileUtils();
        cc::CCFileUtils::sharedFileUtils();
    }
    ~GeneratedSet()
    {
        zConfigDB::GetInstance()->Destroy();
        // An empty root means nothing was created, so there is nothing to remove.
        if (!m_root.empty()) {
            std::filesystem::remove_all(m_root);
        }
    }

    bool ok() const { return !m_root.empty(); }

    double FileBytes() const
    {
        double total = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root)) {
            if (entry.is_regular_file()) {
                total += static_cast<double>(entry.file_size());
            }
        }
        return total;
    }

private:
    // Writes a title line, a header line and 90 rows keyed 1 to 90. Cells differ by row and
    // column: row 2, column 7 holds "v207x7".
    static void WriteTable(const std::string& path)
    {
        std::ofstream f(path, std::ios::binary);
        f << "generated table\r\nID";
        for (int c = 1; c < 20; ++c) {
            f << ",COL" << c;
        }
        f << "\r\n";
        for (int r = 1; r <= 90; ++r) {
            f << r;
            for (int c = 1; c < 20; ++c) {
                f << ",v" << r * 100 + c << "x" << c;
            }
            f << "\r\n";
        }
    }

    // Each word is two GBK characters with the same lead byte and neighbouring trail bytes, the
    // first being B0 A1 B0 A2. Stepping the trail by 2 keeps words from sharing a character, and
    // trail + 1 never passes 0xFE.
    static void WriteWords(const std::string& path)
    {
        std::ofstream f(path, std::ios::binary);
        f << "words\r\nWORD,CONTENT\r\n";
        int n = 0;
        for (int lead = 0xB0; lead <= 0xD7 && n < 2000; ++lead) {
            for (int trail = 0xA1; trail <= 0xFE && n < 2000; trail += 2, ++n) {
                f << static_cast<char>(lead) << static_cast<char>(trail) << static_cast<char>(lead)
                  << static_cast<char>(trail + 1) << ",1\r\n";
            }
        }
    }

    std::string m_root;
};

// Built on first use and shared by the benchmarks, so the files are written once; they are removed
// at program exit.
GeneratedSet& Set()
{
    static GeneratedSet set;
    return set;
}

void BM_ReadAllData(benchmark::State& state)
{
    if (!Set().ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        ReadAllData();
        // Emptying the database makes the next pass a full load again; the time reported therefore
        // includes the release.
        zConfigDB::GetInstance()->Destroy();
    }
    // Loads once more outside the timing, since the counters below need filled tables. Later
    // benchmarks can use them too.
    ReadAllData();
    state.counters["bytes"] = static_cast<double>(GetDbTableBytesUsed());
    state.counters["file_bytes"] = Set().FileBytes();
    state.counters["tables"] = static_cast<double>(zConfigDB::GetInstance()->tableCount());
}
BENCHMARK(BM_ReadAllData)->Unit(benchmark::kMillisecond);

void BM_CellByTextKey(benchmark::State& state)
{
    // Set() is evaluated first, so the resource folder is in place before any load. The load
    // itself is needed when a filter runs this benchmark alone.
    if (!Set().ok() || !GetGoodsTable()) {
        ReadAllData();
    }
    const zConfigTable* t = GetGoodsTable();
    // All five keys lie within the generated rows 1 to 90, so each lookup finds its row.
    static const char* const kKeys[] = {"1", "17", "35", "52", "90"};
    size_t i = 0;
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t->cell(kKeys[i++ % 5], "COL7"));
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_CellByTextKey)->Iterations(bench::Iterations(1000000));

void BM_CellByNumericKey(benchmark::State& state)
{
    if (!Set().ok() || !GetGoodsTable()) {
        ReadAllData();
    }
    const zConfigTable* t = GetGoodsTable();
    uint32_t key = 0;
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        // The key cycles through 1 to 90: key 89 gives 90, key 90 gives 1 again.
        benchmark::DoNotOptimize(t->cellToInt32(key++ % 90 + 1, "COL13"));
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_CellByNumericKey)->Iterations(bench::Iterations(1000000));

void BM_ChatFilter(benchmark::State& state)
{
    if (!Set().ok() || !GetFiltraterTable()) {
        ReadAllData();
    }
    // 200 characters of which none is a banned pair.
    std::string text;
    for (int i = 0; i < 100; ++i) {
        // The two characters have different GBK lead bytes, C4 and BA, while a banned word repeats
        // one lead byte, so the filter scans the whole text without a hit.
        text += "你好";
    }
    std::string out;
    GameManager::CheckStrFiltrater(text.c_str(), out);  // converts the word table once
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameManager::CheckStrFiltrater(text.c_str(), out));
    }
}
BENCHMARK(BM_ChatFilter)->Unit(benchmark::kMicrosecond);

}  // namespace
