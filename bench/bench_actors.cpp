// Actors: one frame of 60 actors walking, pushed and knocked up, carrying
// effects and flying blood numbers: the per-frame update and the blood-number
// drawing. Game time moves by 33 ms a frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "platform/CCClock.h"
#include "scene/Effect.h"
#include "scene/Monster.h"
#include "scene/Scene.h"
#include "vxTime.h"

namespace {

void BM_ActorFrame60(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-actors/");
    if (!pManager) return;
    CScene* scene = bench::StartScene(pManager, clock, 60.0f);
    std::vector<CMonster*> actors;
    for (int i = 0; i < 60; ++i) {
        CMonster* m = new CMonster();
        m->SetModelID(1 + i % 2);
        // The last actor, i = 59, stands at x 60, the scene's right limit, and y -3.36.
        m->SetPosXY(1.0f + i, -1.0f - 0.04f * i);
        m->SetMaxHP(1000000);
        m->SetHP(1000000);
        scene->AddObject(m);
        CEffect* e = m->AddEffect(2021, -1, 22);
        e->SetEffectType(0);
        actors.push_back(m);
    }
    uint32_t now = vx::time::GetCurTime();
    auto frame = [&](int n) {
        for (size_t i = 0; i < actors.size(); ++i) {
            CMonster* m = actors[i];
            // The index shifts each actor within a 90-frame cycle, which spreads the work: in
            // frame 45, actor 0 is pushed while actor 45 starts a walk.
            const int phase = static_cast<int>((n + static_cast<int>(i)) % 90);
            if (phase == 0) {
                const float x = m->GetPosX();
                // The target flips with each 90-frame block, +2 then -2, so actors walk to and fro
                // rather than drifting off.
                m->MoveStep(x, m->GetPosY(), x + ((n / 90) % 2 ? -2.0f : 2.0f), m->GetPosY(), 4.8f, true);
            } else if (phase == 45) {
                m->MoveOffset(i % 2 ? 3.0f : -3.0f, 0.0f, (i % 3) ? 0.0f : 4.0f, -9.0f, false, -1, 1.0f);
            }
            // 60 actors spread over 15 phases make 4 new numbers in each frame.
            if (phase % 15 == 0) m->AddBloodText(static_cast<uint32_t>(100 + n % 2000), 5 + static_cast<int>(i % 3));
        }
        // The director does not run in this loop, so game time is stepped by hand, before the AI
        // call that uses it.
        now += 33;
        vx::time::SetCurTime(now);
        scene->AI(nullptr, nullptr);
        for (CMonster* m : actors) m->DisplayBloodText();
    };
    int n = 0;
    // More than four full cycles; n carries on into the measured loop, so no actor's phase jumps
    // there.
    for (; n < 400; ++n) frame(n);  // warm-up: every kind of step has run
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        frame(n++);
    }
    bench::ReportAllocations(state, before);
    pManager->SetCurrentScene(nullptr);
    CleanObjGarbage(true);
}
BENCHMARK(BM_ActorFrame60)->Unit(benchmark::kMicrosecond);

}  // namespace
