// The arena duel's pages, one town frame (GameManager::visit) each, in µs per
// frame and operator new calls per frame once warm (0 expected): the arena hub
// with 40 fights in its list, coasting up and down, under both duel HP pages
// whose fighters carry 12 buffs each.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "scene/Scene.h"

namespace {

// The hub and both HP pages are opened over the shared town, checked, driven through RunFrames and
// closed again, because the page objects outlive this function.
void BM_ArenaPages_HubAndHpBars(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-arena/", 30);
    if (!pManager) return;
    CPlayer* pMain = pManager->GetMainPlayer();
    CScene* pScene = pManager->GetCurrentScene();
    CInterface* pPages = pManager->GetInterface();
    pMain->SaveVarInt("ARENA_CHANCE", 3);
    pMain->SetArenaValues(5, 40, 12);
    std::vector<sArenaReocrd>& records = pMain->GetArenaRecords();
    // assign() drops whatever the list held, so a repeated run starts from exactly 40 blank
    // records again.
    records.assign(40, sArenaReocrd());
    for (size_t i = 0; i < records.size(); ++i) {
        std::snprintf(records[i].szName, sizeof(records[i].szName), "Rival%zu", i);
        // Even records get 30 and count 1, odd ones -20 and count 0, so both kinds of line are
        // drawn.
        records[i].nValue[0] = i % 2 == 0 ? 30 : -20;
        records[i].nValue[1] = 5;
        records[i].nCount = i % 2 == 0 ? 1 : 0;
    }
    CPlayer* pEnemy = new CPlayer();
    pEnemy->SetID(7002);
    pEnemy->SetName("Briar");
    pEnemy->SetMaxHP(1000);
    pEnemy->SetHP(800);
    pScene->AddObject(pEnemy);
    // 904 to 915 inclusive makes 12 buffs, given to both fighters so that the two HP pages carry
    // the same load.
    for (int id = 904; id <= 915; ++id) {
        pMain->AddBuffer(id, 0, 0);
        pEnemy->AddBuffer(id, 0, 0);
    }
    CTheArenaDirectPage* pHub = pPages->GetTheArenaDirectPage();
    pHub->TrueOpen();
    CJingJiChangeMyHpPage* pMine = pPages->GetJingJiChangMyHpPage();
    CJingJiChangeEnemyHpPage* pOther = pPages->GetJingJiChangEnemyHpPage();
    pMine->Open();
    pMine->SetShowBar(true);
    // The id must match the one set on pEnemy above; both pages are given the opponent by id, not
    // by pointer.
    pMine->SetEnemyPlayerId(7002);
    pOther->SetEnemyPlayerId(7002);
    pOther->Open();
    // Without this check a page that stayed shut would go unnoticed and the figures would describe
    // little more than the bare town.
    if (!pHub->IsVisible() || !pOther->IsVisible() || pHub->m_vecLines.size() < 40) {
        state.SkipWithError("the hub or the HP pages did not open");
        return;
    }
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // A flick every 90 frames, down then up.
        if (nFrame % 90 == 0) {
            // The list is set coasting directly, without touch input. Frames 0 to 89 use 0.05,
            // frames 90 to 179 use -0.05, and so on, so it keeps moving for the whole run.
            pHub->m_scroll.nFrames = 90;
            pHub->m_scroll.fSpeed = (nFrame / 90) % 2 == 0 ? 0.05f : -0.05f;
        }
        ++nFrame;
        pManager->visit();
    };
    // With the full 400 warm-up frames, flicks have started at 0, 90, 180, 270 and 360, so
    // measuring begins 40 frames into the fifth.
    bench::RunFrames(state, 400, frame);
    state.counters["lines"] = static_cast<double>(pHub->m_vecLines.size());
    pHub->Close();
    pMine->Close();
    pOther->Close();
}
BENCHMARK(BM_ArenaPages_HubAndHpBars)->Unit(benchmark::kMicrosecond);

}  // namespace
