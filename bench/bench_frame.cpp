// One director frame (mainLoop) over a scene of 500 nodes, with 100 update
// targets that move their nodes and 100 selector timers. Reports ns per frame
// and the operator new calls per frame after warm-up, which should be 0.
// No GL view: the frame is the director, scheduler and scene-graph work alone.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "base_nodes/CCNode.h"
#include "layers_scenes/CCScene.h"
#include "platform/CCClock.h"

namespace {

using namespace cc;

// A node that drifts every frame, so its transform is rebuilt each visit.
class Mover : public CCNode {
public:
    void update(float dt) override {
        m_t += dt;
        setPosition(CCPoint(m_base + m_t, m_base - m_t));
        setRotation(m_t * 10.0f);
    }
    void tick(float dt) { m_ticks += dt; }

    float m_base = 0.0f;
    float m_t = 0.0f;
    float m_ticks = 0.0f;
};

constexpr int kGroups = 10;
constexpr int kLeavesPerGroup = 49;  // 10 groups + 490 leaves = 500 nodes
constexpr int kUpdateTargets = 100;
constexpr int kTimers = 100;

void BM_DirectorFrame(benchmark::State& state) {
    clock::ManualClock manualClock(1700000000LL * 1000000);
    CCDirector* director = CCDirector::sharedDirector();
    CCScheduler* scheduler = director->getScheduler();

    CCScene* scene = CCScene::create();
    std::vector<Mover*> movers;
    for (int g = 0; g < kGroups; ++g) {
        CCNode* group = CCNode::create();
        group->setPosition(CCPoint(g * 10.0f, g * 5.0f));
        scene->addChild(group, g % 3 - 1);
        for (int i = 0; i < kLeavesPerGroup; ++i) {
            Mover* leaf = new Mover();
            leaf->init();
            leaf->m_base = static_cast<float>(i);
            leaf->setContentSize(CCSize(32, 32));
            leaf->setAnchorPoint(CCPoint(0.5f, 0.5f));
            group->addChild(leaf, (i * 7) % 5 - 2);
            movers.push_back(leaf);
            leaf->release();
        }
    }
    for (int i = 0; i < kUpdateTargets; ++i) {
        scheduler->scheduleUpdateForTarget(movers[i * 4], i % 3 - 1, false);
    }
    for (int i = 0; i < kTimers; ++i) {
        scheduler->scheduleSelector(schedule_selector(Mover::tick), movers[i * 4 + 1], (i % 2) ? 0.0f : 0.1f, false);
    }

    director->runWithScene(scene);
    for (int i = 0; i < 10; ++i) {
        manualClock.Advance(33333);
        director->mainLoop();
    }

    const long long before = static_cast<long long>(bench::Allocations());
    for (auto _ : state) {
        manualClock.Advance(33333);
        director->mainLoop();
    }
    const long long allocations = static_cast<long long>(bench::Allocations()) - before;
    state.counters["new_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    std::printf("bench_frame: %lld operator new calls over %lld frames after warm-up\n", allocations,
                static_cast<long long>(state.iterations()));

    director->end();
    director->mainLoop();
}
BENCHMARK(BM_DirectorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
