// A town frame's quest work: 20 NPCs choosing their task markers
// (CPlayer::ChangeNpcTaskState) plus the main player's update, reporting µs
// and operator new calls per frame once warm (should be 0 allocations).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "data/zConfigDB.h"
#include "interface/activities/TaskPage.h"
#include "interface/framework/Interface.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"

namespace {

void BM_TownTaskMarkers(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-tasks/");
    if (!pManager) return;
    bench::EnsurePages(pManager);
    ReadAllData();
    // The quest log indexes the task table when it is created; the tables came after the pages here.
    pManager->GetInterface()->GetTaskPage()->ReadAllTaskSimpleInfo();
    CScene* pScene = CScene::CreateScene(1000);
    pManager->SetCurrentScene(pScene);
    CPlayer* pPlayer = new CPlayer();
    pPlayer->SetID(4242);
    pPlayer->GetPlayerProperty().occ = 4;
    pPlayer->SetLevel(10);
    pPlayer->SetPosXY(2.0f, -2.0f);
    pManager->SetMainPlayer(pPlayer);
    pScene->AddObject(pPlayer);
    // The first main task turned in: the merchant offers the next one; a circle task runs.
    pPlayer->GetMainTask() = taskItem{1000, 3, ETASK_SHELLOUT, 0, 1};
    pPlayer->AddQuest(5);
    std::vector<CMonster*> npcs;
    for (int i = 0; i < 20; ++i) {
        CMonster* pNpc = new CMonster();
        pNpc->CreateByID(301 + i % 4, true, false);
        pNpc->SetID(static_cast<uint32_t>(900 + i));
        pNpc->SetPosXY(4.0f + static_cast<float>(i), -2.0f);
        pScene->AddObject(pNpc);
        npcs.push_back(pNpc);
    }
    pManager->SetGameState(E_MAINLOOP);
    auto frame = [&] {
        int marks = 0;
        for (CMonster* pNpc : npcs) {
            marks += pPlayer->ChangeNpcTaskState(pNpc);
        }
        pPlayer->AI(pManager->GetMainCamera(), nullptr);
        benchmark::DoNotOptimize(marks);
        return marks;
    };
    for (int i = 0; i < 30; ++i) frame();
    if (frame() == 0) state.SkipWithError("no NPC shows a task marker");
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        frame();
    }
    bench::ReportAllocations(state, before);
    pManager->DeleteCurrentScene();
    pManager->DeleteMainPlayer();
}
BENCHMARK(BM_TownTaskMarkers)->Unit(benchmark::kMicrosecond);

}  // namespace
