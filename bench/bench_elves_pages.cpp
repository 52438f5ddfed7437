// The elves pages, one town frame (GameManager::visit) each, in µs per frame
// and operator new calls per frame once warm (0 expected): the main page open
// on 50 elves (its list cells, three deployed slots, the default model and
// the cells' models: 7 models drawn), paging through the list; the catalogue
// on eight open elves (three owned, with stars and level; five silhouettes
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
#include "scene/Player.h"

namespace {

void BM_ElvesPages_MainPage(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-elves/", 30);
    if (!pManager) return;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    for (const char* v : {"SPRITE_SLOT_1", "SPRITE_SLOT_2", "SPRITE_SLOT_3", "SPECIAL_EXTRACT"}) {
        pPlayer->SaveVarInt(v, 1);
    }
    pPlayer->SaveVarInt("SPRITE_ALL_POWER", 98765);
    CElvesMianPage* pPage = pManager->GetInterface()->GetElvesMianPage();
    pPage->Close();
    pPage->Open(1);
    // 50 elves of the open pet-book rows (ids repeat their rows' models), three deployed.
    const uint32_t kOpen[17] = {31, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 1000};
    for (uint32_t i = 0; i < 50; ++i) {
        CElvesMianPage::ELVESDATA e;
        e.dwID = 100 + i;
        e.nGrade = 1 + static_cast<int>(i % 4);
        e.dwStar = 1 + i % 5;
        e.nMaxStar = 5;
        e.dwLevel = 1 + i % 10;
        e.nMaxLevel = 10;
        e.nHP = 100 + static_cast<int>(i);
        e.nNameID = 196700;
        e.nDescribeID = 196720;
        e.bFlag = i < 3;
        e.nCruiseID = i % 2 ? 1 : 0;
        e.dwCruiseEnd = i % 4 == 1 ? 60000000u : 0u;
        e.pModel = CElvesMianPage::MakeElfModel(kOpen[i % 17], true, false);
        pPage->SetElvesData(e.dwID, e);
    }
    pPage->ResetClickPageData();
    pPage->SpiritSort();
    pPage->BeginPopup();
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        if (++nFrame % 60 == 0) {
            pPage->m_nCurPage = pPage->m_nCurPage % pPage->m_nPageCount + 1;
        }
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["elves"] = static_cast<double>(pPage->GetElvesMap().size());
    pPage->Close();
}
BENCHMARK(BM_ElvesPages_MainPage)->Unit(benchmark::kMicrosecond);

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
