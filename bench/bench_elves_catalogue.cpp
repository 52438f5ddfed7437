// The elf catalogue page, one town frame (GameManager::visit) each, in µs per
// frame and operator new calls per frame once warm (0 expected): eight open
// elves on one page (three owned, with stars and level; five silhouettes
// under the turning light), the arrows' animations and the titles.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "BenchSupport.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/growth/ElvesMapPage.h"
#include "interface/growth/ElvesMianPage.h"
#include "platform/CCClock.h"
#include "platform/CCFileUtils.h"

namespace {

// An elf book of eight open elves, searched before the sample content.
bool UseEightElves(const char* pszFolder)
{
    const std::string folder = pszFolder;
    mkdir(folder.c_str(), 0755);
    mkdir((folder + "data").c_str(), 0755);
    FILE* f = std::fopen((folder + "data/spritebook_new.csv").c_str(), "w");
    if (!f) return false;
    std::fputs("elf book\nID,EFFECT,EFFECTGROUPLEVEL,ISOPEN,MODELID,GROUPLEVEL,MAXSTAR,ORIGNAMEID,DESCRIBEID,"
               "ACQUIREID,MAXLEVEL,SPIRITSCALE,DIRANGLE,PosX,PosY,ROTATIONANGLE,QUALITY,NAMESUFFIXID\n",
               f);
    for (int id = 31; id < 39; ++id) {
        std::fprintf(f, "%d,0,0,1,3101,1,5,77111,0,0,10,1.0,0,0,0,0,%d,77112\n", id, 1 + id % 4);
    }
    std::fclose(f);
    cc::CCFileUtils* pFiles = cc::CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths{folder};
    for (const std::string& p : pFiles->getSearchPaths()) paths.push_back(p);
    pFiles->setSearchPaths(paths);
    ReadAllData();
    return true;
}

void BM_ElvesCatalogue_EightCells(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-elves/", 30);
    if (!pManager) return;
    if (!UseEightElves("/tmp/veilbench-elves/tables/")) {
        state.SkipWithError("the elf book could not be written");
        return;
    }
    CInterface* pPages = pManager->GetInterface();
    CElvesMianPage* pMain = pPages->GetElvesMianPage();
    for (uint32_t id = 31; id < 34; ++id) {
        CElvesMianPage::ELVESDATA e;
        e.dwID = id;
        e.nGrade = 2;
        e.dwStar = id - 30;
        e.dwLevel = 5;
        e.nMaxLevel = 10;
        pMain->SetElvesData(id, e);
    }
    CElvesMapPage* pMap = pPages->GetElvesMapPage();
    pMap->ReadAllElvesData();
    pMap->Open(1, 1);
    if (!pMap->IsVisible() || pMap->GetList().size() < 8) {
        state.SkipWithError("the catalogue did not open on eight elves");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    state.counters["cells"] = static_cast<double>(pMap->GetList().size());
    pMap->Close();
    pMain->m_mapElves.clear();
}
BENCHMARK(BM_ElvesCatalogue_EightCells)->Unit(benchmark::kMicrosecond);

}  // namespace
