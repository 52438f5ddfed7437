// Players in a town frame: 20 copies of devserver's role (uuids of real
// length) updated and drawn with their body groups, glowing swords, a second
// weapon for occupation 3 and a hit now and then, plus one role-window
// drawing; µs and operator new calls per frame once warm (should be 0).
// The name plates of the same 20 players standing in a crowd round the main
// player, µs per frame: /1 the scene's 2D pass (the main player's plate box
// worked out once), /0 each player drawn on its own (the box worked out
// again for each other player, as before the pass kept it).

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "data/zConfigDB.h"
#include "platform/CCClock.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/maincamera.h"
#include "VeilPaths.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

namespace {

// devserver's role with its uuids as long as the server's.
std::string LongUuidRole()
{
    std::ifstream in(VEIL_SOURCE_DIR + "/assets/devserver/role.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string role = text.str();
    const std::pair<const char*, const char*> uuids[] = {{"u-sword-1", "0f6c2b1e-5d7a-4c3b-9e8f-sword0000001"},
                                                         {"u-armor-1", "7a1d9c4e-2b6f-4a8d-8c1e-armor0000001"}};
    for (const auto& u : uuids) {
        for (size_t at = role.find(u.first); at != std::string::npos; at = role.find(u.first, at)) {
            role.replace(at, std::string(u.first).size(), u.second);
        }
    }
    return role;
}

// Twenty copies of the role in a started town scene, the first the main
// player; `place` sets each copy's place and looks before it joins the scene.
template <typename Place>
CScene* StartCrowd(benchmark::State& state, cc::clock::ManualClock& clock, const char* pszDir, uint32_t dwFirstId,
                   std::vector<CPlayer*>& players, Place place)
{
    GameManager* pManager = bench::PrepareGame(state, pszDir);
    if (!pManager) return nullptr;
    bench::EnsurePages(pManager);
    ReadAllData();
    CScene* scene = bench::StartScene(pManager, clock, 30.0f);
    pManager->SetGameState(E_MAINLOOP);
    const std::string role = LongUuidRole();
    for (int i = 0; i < 20; ++i) {
        CPlayer* p = new CPlayer();
        p->json_decode(role);
        p->SetID(dwFirstId + static_cast<uint32_t>(i));
        place(p, i);
        scene->AddObject(p);
        players.push_back(p);
    }
    pManager->SetMainPlayer(players[0]);
    return scene;
}

void EndCrowd()
{
    GameManager* pManager = GameManager::GetInstance();
    pManager->SetMainPlayer(nullptr);
    pManager->SetCurrentScene(nullptr);
    CleanObjGarbage(true);
}

void BM_PlayerDisplay20(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    std::vector<CPlayer*> players;
    CScene* scene = StartCrowd(state, clock, "/tmp/veilbench-players/", 5000, players, [](CPlayer* p, int i) {
        p->SetPosXY(1.0f + 0.5f * static_cast<float>(i), -1.0f - 0.05f * static_cast<float>(i));
        if (i % 4 == 3) p->GetPlayerProperty().occ = 3;
        if (CGoods* sword = p->GetGoodsInEquip(1)) sword->setEGP(232, 3201);
    });
    if (!scene) return;
    vx::model::Manager* models = vx::model::Manager::GetInstance();
    CMainCamera* camera = GameManager::GetInstance()->GetMainCamera();
    vx::model::tagAnimInfo page;
    uint32_t now = vx::time::GetCurTime();
    auto frame = [&](int n) {
        now += 33;
        vx::time::SetCurTime(now);
        if (n % 10 == 0) players[static_cast<size_t>(n / 10) % players.size()]->IncreaseHurtNumber();
        models->Update(camera->GetBillboardZ(), camera->GetBillboardY(), 0);
        bench::LoadOrtho(8.0f * GetViewAspect(), 8.0f);
        scene->AI(camera, nullptr);
        scene->Display(camera, nullptr);
        models->RenderPass0();
        models->RenderPass1();
        players[0]->DisplayForRoleWindow(page, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, "s000", 1.0f, nullptr, nullptr);
    };
    int n = 0;
    for (; n < 300; ++n) frame(n);  // warm-up: every model and mesh loaded, every path run
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        frame(n++);
    }
    bench::ReportAllocations(state, before);
    int drawn = 0;
    for (CPlayer* p : players) drawn += p->GetFaceNum() == 1000 ? 1 : 0;
    state.counters["drawn"] = drawn;
    EndCrowd();
}
BENCHMARK(BM_PlayerDisplay20)->Unit(benchmark::kMicrosecond);

void BM_NamePlates20(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    std::vector<CPlayer*> players;
    CScene* scene = StartCrowd(state, clock, "/tmp/veilbench-plates/", 6000, players, [](CPlayer* p, int i) {
        p->SetPosXY(3.0f + 0.1f * static_cast<float>(i), -1.5f - 0.05f * static_cast<float>(i));
    });
    if (!scene) return;
    CMainCamera* camera = GameManager::GetInstance()->GetMainCamera();
    uint32_t now = vx::time::GetCurTime();
    bench::LoadOrtho(8.0f * GetViewAspect(), 8.0f);
    auto frame = [&]() {
        now += 33;
        vx::time::SetCurTime(now);
        scene->AI(camera, nullptr);
        if (state.range(0) == 1) {
            scene->Display2DContent();
        } else {
            for (CPlayer* p : players) p->Display2DContent();
        }
    };
    for (int n = 0; n < 30; ++n) frame();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        frame();
    }
    bench::ReportAllocations(state, before);
    EndCrowd();
}
BENCHMARK(BM_NamePlates20)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
