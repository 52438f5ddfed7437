// The formation page: one town frame (GameManager::visit) with the page open
// on six owned generals, three of them placed, the board's particles running
// and the general list gliding up and down; µs per frame and operator new
// calls per frame once warm. Linked into bench_general_pages.

#include <benchmark/benchmark.h>
#include <jansson.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/ZhenFaPage.h"
#include "platform/CCClock.h"
#include "scene/CGeneral.h"
#include "scene/Player.h"

namespace {

void BM_FormationPage_ParticlesAndList(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-formation/", 30);
    if (!pManager) return;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    for (int id = 1; id <= 6; ++id) {
        if (pPlayer->GetGeneralByID(id)) continue;
        const std::string text = "{\"index\":" + std::to_string(id) + ",\"level\":5,\"star\":2,\"state\":" +
                                 (id == 1 ? "1" : "0") + ",\"npower\":" + std::to_string(3000 - id * 100) + "}";
        json_error_t error;
        json_t* pJson = json_loads(text.c_str(), 0, &error);
        CGeneral* pGeneral = new CGeneral();
        if (!pJson || pGeneral->GeneralJsonDecode(pJson, pPlayer) != 1 || !pPlayer->AddGeneral(pGeneral)) {
            delete pGeneral;
        }
        json_decref(pJson);
    }
    pPlayer->CleanZhenFa();
    pPlayer->AddZhenFa(1, 2);
    pPlayer->AddZhenFa(2, 1);
    pPlayer->AddZhenFa(3, 4);
    pPlayer->SetZhenFaLevel(2);
    pPlayer->CleanZhenFaProperty();
    pPlayer->AddZhenFaProperty(static_cast<ROLE_PROPERTY>(2), 120);
    pPlayer->AddZhenFaProperty(static_cast<ROLE_PROPERTY>(3), 60);
    CInterface* pInterface = pManager->GetInterface();
    pInterface->GetMilitaryOfficerMainPage()->GetGeneralList();
    CZhenFaPage* pPage = pInterface->GetZhenFaPage();
    pPage->Close();
    pPage->Open(1, 0.0f);
    // The general list of position 2 (display slot 0).
    pPage->selectedSlot = pPage->lastSlot = 0;
    pPage->choosingGeneral = true;
    pPage->showingProperties = false;
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        // A fresh glide every 90 frames, alternately down and up the list.
        if (pPage->list.nFrames == 0) {
            pPage->list.fSpeed = ((nFrame / 90) % 2 == 0 ? 12.0f : -12.0f) * 4.0f / 8100.0f * 2.5f;
            pPage->list.nFrames = 90;
            pPage->listMax = 300.0f;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["rows"] = static_cast<double>(pPage->generalRects.size());
    state.counters["visible"] = pPage->IsVisible() ? 1.0 : 0.0;
    pPage->Close();
}
BENCHMARK(BM_FormationPage_ParticlesAndList)->Unit(benchmark::kMicrosecond);

}  // namespace
