// The idle-fight panel, the mining page and the partner list as frames meet
// them: each frame draws the countdowns, the ball with its particles, the
// reward lines or the four partner rows with their clocks (µs and operator
// new calls per frame once warm; 0 expected).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/dungeons/GuaJiPage.h"
#include "interface/dungeons/MiningPage1.h"
#include "interface/framework/Interface.h"
#include "interface/generals/PartnerSystemPage.h"
#include "platform/CCClock.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxTime.h"

namespace {

// One director frame of 33 ms on the clock, then the page drawn.
template <class Page>
void PageFrames(benchmark::State& state, cc::clock::ManualClock& clock, Page* pPage)
{
    // Draws the page alone instead of visiting the whole game, so the town's cost stays out of the
    // figures.
    bench::RunFrames(state, 300, [&] {
        clock.AdvanceMillis(33);
        // The manual clock and vx::time are moved separately; giving both the same 33 ms keeps
        // them in step, whichever one a countdown reads.
        vx::time::SetCurTime(vx::time::GetCurTime() + 33);
        pPage->Render();
    });
}

void BM_IdleFight_Frame(benchmark::State& state)
{
    // The LL suffix makes the product 64-bit; as a 32-bit int it would overflow.
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-idle/");
    if (!pManager) return;
    bench::EnsurePages(pManager);
    bench::EnterTown(pManager, "Aster", 30);
    // Changed before Open, so the page already finds this level when it opens.
    pManager->GetMainPlayer()->GetPlayerProperty().viplevel = 5;
    CGuaJiPage* pPage = pManager->GetInterface()->GetGuaJiPage();
    pPage->Open();
    pPage->SetParam(28800, 7200, 12);
    PageFrames(state, clock, pPage);
    pPage->Close();
}
BENCHMARK(BM_IdleFight_Frame)->Unit(benchmark::kMicrosecond);

void BM_Mining_FiveLines(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-mining/");
    if (!pManager) return;
    bench::EnsurePages(pManager);
    bench::EnterTown(pManager, "Aster", 30);
    CScene* pScene = pManager->GetCurrentScene();
    // The monster joins the scene before the page opens, because the start message refers to it by
    // its number, 900.
    CMonster* pMine = new CMonster();
    pMine->SetID(900);
    pScene->AddObject(pMine);
    pManager->GetMainPlayer()->SetIsMining(true);
    CMiningPage1* pPage = pManager->GetInterface()->GetMiningPage1();
    std::string start(18, '\0');
    start[0] = 1;
    start[1] = static_cast<char>(127);
    // 900 is 0x384, so byte 6 gets 0x84 and byte 7 gets 0x03, lowest first. Bytes 10 and 11 below
    // form 0x0E10, which is 3600, in the same order.
    start[6] = static_cast<char>(900 & 0xFF);
    start[7] = static_cast<char>(900 >> 8);
    start[10] = static_cast<char>(0x10);
    start[11] = static_cast<char>(0x0E);
    pPage->Open(start.data(), static_cast<int>(start.size()));
    for (int i = 0; i < 6; ++i) {
        std::string reward(18, '\0');
        reward[0] = 1;
        reward[1] = static_cast<char>(135);
        // Byte 10 alternates between 1 and 2 while byte 14 counts from 10 to 15, so the last of
        // the six rewards carries 2 and 15.
        reward[10] = static_cast<char>(1 + i % 2);
        reward[14] = static_cast<char>(10 + i);
        pPage->AddRewardInfo(reward.data(), static_cast<int>(reward.size()));
    }
    PageFrames(state, clock, pPage);
    pPage->Close();
    // Takes back the state set before the page opened, so the player is not left mining.
    pManager->GetMainPlayer()->SetIsMining(false);
}
BENCHMARK(BM_Mining_FiveLines)->Unit(benchmark::kMicrosecond);

void BM_PartnerList_SixMembers(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-partner/");
    if (!pManager) return;
    bench::EnsurePages(pManager);
    bench::EnterTown(pManager, "Aster", 30);
    CPartnerSystemPage* pPage = pManager->GetInterface()->GetPartnerSystemPage();
    // Has to succeed before members are added; on any result but 1 the benchmark is skipped with
    // an error.
    if (pPage->InitPartnerInfo() != 1) {
        state.SkipWithError("no font for the partner page");
        return;
    }
    // The members' free times are points in time, not durations, so they are built from the game's
    // own service time: member 0 gets now + 3600 and member 5 now + 21600.
    const int now = static_cast<int>(pManager->GetServiceTimeUN());
    for (int i = 0; i < 6; ++i) {
        CPartnerSystemPage::PARTNER p;
        p.id = 7100 + i;
        p.name = "Member " + std::to_string(i);
        p.occupation = 1 + i % 4;
        p.level = 20 + i;
        p.power = 1000 * (i + 1);
        // Members 1, 3 and 5 get 1 and the others 0, so the list mixes both kinds of row.
        p.free = i % 2;
        p.price = 10 * i;
        p.freeTime = now + 3600 * (i + 1);
        pPage->SetPartnerInfo(p);
    }
    // Opened once the six members are in, and before MaxOffset is read, so that the limit belongs
    // to the filled list.
    pPage->OpenParthenPage();
    // A slow fling down and back keeps the rows moving.
    const float fMax = pPage->MaxOffset();
    bench::RunFrames(state, 300, [&] {
        clock.AdvanceMillis(33);
        vx::time::SetCurTime(vx::time::GetCurTime() + 33);
        // A new fling starts when the last one has used up its frames. At or past the end it goes
        // back at -0.05, and from anywhere short of it forward at 0.05, so the list does not come
        // to rest for the remaining frames.
        if (pPage->m_scroll.nFrames == 0) {
            pPage->m_scroll.nFrames = 90;
            pPage->m_scroll.fSpeed = pPage->m_scroll.fOffset >= fMax ? -0.05f : 0.05f;
        }
        pPage->Render();
    });
    pPage->CloseKept();
}
BENCHMARK(BM_PartnerList_SixMembers)->Unit(benchmark::kMicrosecond);

}  // namespace
