// The general skill page with its live demonstration: one town frame
// (GameManager::visit) with the page open on the sample general's eight-skill
// list, the caster and its target in the second page scene casting, idling
// and the wait icon turning in turn, in µs per frame and operator new calls
// per frame once warm (0 expected).

#include <benchmark/benchmark.h>
#include <jansson.h>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "platform/CCClock.h"
#include "scene/CGeneral.h"
#include "scene/Player.h"
#include "scene/Scene.h"

namespace {

void BM_GeneralPages_SkillDemonstration(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-generalskill/", 30);
    if (!pManager) return;
    if (!pManager->GetPageScene(1)) pManager->initResource();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    // The sample general 1 (eight skills) as the fighting general.
    if (!pPlayer->GetGeneralByID(1)) {
        CGeneral* pGeneral = new CGeneral();
        json_error_t error;
        json_t* pJson = json_loads("{\"index\":1,\"level\":10,\"state\":1,\"skills\":[{\"skillid\":5801,\"skilllev\":1},"
                                   "{\"skillid\":5802,\"skilllev\":5},{\"skillid\":5804,\"skilllev\":10}]}",
                                   0, &error);
        pGeneral->GeneralJsonDecode(pJson, pPlayer);
        json_decref(pJson);
        pPlayer->AddGeneral(pGeneral);
    }
    CInterface* pTable = pManager->GetInterface();
    pTable->GetMilitaryOfficerMainPage()->GetGeneralList();
    CMilitaryOfficerSkillPage* pPage = pTable->GetMilitaryOfficerSkillPage();
    pPage->Close();
    pPage->Open(1, 0.0f);
    if (!pPage->IsVisible() || !pPage->demoGeneral) {
        state.SkipWithError("the page or its demonstration did not open");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
    };
    bench::RunFrames(state, 240, frame);
    state.counters["actors"] = static_cast<double>(pPage->demoScene->GetObjectNum());
    state.counters["skills"] = static_cast<double>(pPage->skillsByOrder.size());
    pPage->Close();
}
BENCHMARK(BM_GeneralPages_SkillDemonstration)->Unit(benchmark::kMicrosecond);

}  // namespace
