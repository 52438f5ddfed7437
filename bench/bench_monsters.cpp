// Monster fights: one scene frame of 40 default-AI monsters thinking, walking
// and using skills around the auto-fighting main player. Game time moves by
// 33 ms a frame; monsters are kept alive so the fight goes on, and every skill
// is ended after 20 frames so that the machines keep deciding.

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "CCDirector.h"
#include "game/GameManager.h"
#include "data/zConfigDB.h"
#include "platform/CCClock.h"
#include "platform/CCRandom.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

namespace {

void BM_MonsterFightFrame40(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-monsters/");
    if (!pManager) return;
    vx::model::Manager::GetInstance()->Create();
    ReadAllData();
    ReadSceneConfig();
    PathAStar::Init();
    PathAStar::Clear();
    cc::random::Seed(40);
    clock.Advance(33000);
    cc::CCDirector::sharedDirector()->mainLoop();

    CScene* scene = CScene::CreateScene(2001);
    scene->SetMinPosX(0.0f);
    scene->SetMaxPosX(60.0f);
    pManager->SetCurrentScene(scene);
    CPlayer* hero = new CPlayer();
    hero->SetID(7001);
    hero->SetCamp(1);
    hero->GetPlayerFinalProperty().hp = 100000000;
    hero->SetMaxHP(100000000);
    hero->SetHP(100000000);
    hero->SetPosXY(30.0f, -1.5f);
    hero->SetSkillPos(0, 1001);
    pManager->SetMainPlayer(hero);
    scene->AddObject(hero);
    std::vector<CMonster*> monsters;
    for (int i = 0; i < 40; ++i) {
        CMonster* m = scene->CreateMonster(static_cast<uint32_t>(i + 1));
        m->CreateByID(101, true, false);
        m->SetCamp(2);
        m->SetMaxHP(100000000);
        m->SetHP(100000000);
        m->SetPosXY(10.0f + i, -1.0f - 0.05f * i);
        m->ScriptStart();
        monsters.push_back(m);
    }
    hero->StartAAI(88);
    uint32_t now = vx::time::GetCurTime();
    int nFrame = 0;
    auto frame = [&]() {
        // Skills end after about 660 ms, as a short running skill would.
        if (++nFrame % 20 == 0) {
            for (CMonster* m : monsters) m->StopSkill();
            hero->StopSkill();
        }
        now += 33;
        vx::time::SetCurTime(now);
        scene->AI(nullptr, nullptr);
        hero->ScriptUpdate();
        for (CMonster* m : monsters) {
            if (m->GetHP() < 1000) m->SetHP(100000000);
        }
        if (hero->GetHP() < 1000000) {
            hero->SetMaxHP(100000000);
            hero->SetHP(100000000);
        }
    };
    for (int n = 0; n < 3000; ++n) frame();  // warm-up: states, skills and moves have all run
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        frame();
    }
    bench::ReportAllocations(state, before);
    // How many monsters are fighting (skill, follow or move states) at the end.
    int nBusy = 0;
    for (CMonster* m : monsters) nBusy += m->GetAIState() >= 3 ? 1 : 0;
    state.counters["fighting"] = nBusy;
    state.counters["heroHP"] = hero->GetHP();
    hero->StopAAI();
    pManager->SetCurrentScene(nullptr);
    pManager->SetMainPlayer(nullptr);
    CleanObjGarbage(true);
}
BENCHMARK(BM_MonsterFightFrame40)->Unit(benchmark::kMicrosecond);

}  // namespace
