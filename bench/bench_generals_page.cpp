// The generals page: one town frame (GameManager::visit) with the page open on
// eight owned generals whose list keeps gliding up and down, the selected
// general's model with its two hand-held models, its halo rings and equipment,
// in µs per frame and operator new calls per frame once warm (0 expected).

#include <benchmark/benchmark.h>
#include <jansson.h>

#include <string>

#include "BenchSupport.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "platform/CCClock.h"
#include "scene/CGeneral.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"

namespace {

GameManager* PrepareGenerals(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-generals/", 30);
    if (!pManager) return nullptr;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    pPlayer->SaveVarInt("mainbar_hicon_10", 1);
    for (int id = 1; id <= 8; ++id) {
        if (pPlayer->GetGeneralByID(id)) continue;
        // Ids above the table's rows reuse its models through rows 1-5.
        const std::string text =
            "{\"index\":" + std::to_string(id) + ",\"level\":5,\"star\":2,\"nexp\":300,\"state\":" +
            (id == 1 ? "1" : "0") + ",\"npower\":" + std::to_string(3000 - id * 100) +
            ",\"items\":[{\"pos\":1,\"goods\":{\"origname\":\"sword_01\",\"uuid\":\"bench-g" + std::to_string(id) +
            "\",\"propertyarray\":[{\"pid\":2,\"pvalue\":2},{\"pid\":200,\"pvalue\":1},{\"pid\":3,\"pvalue\":4}]}}],"
            "\"property\":[{\"attribute\":1,\"value\":800},{\"attribute\":7,\"value\":20}]}";
        json_error_t error;
        json_t* pJson = json_loads(text.c_str(), 0, &error);
        CGeneral* pGeneral = new CGeneral();
        if (!pJson || pGeneral->GeneralJsonDecode(pJson, pPlayer) != 1 || !pPlayer->AddGeneral(pGeneral)) {
            delete pGeneral;
        }
        json_decref(pJson);
    }
    return pManager;
}

void BM_GeneralsPage_GlidingListAndModel(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = PrepareGenerals(state);
    if (!pManager) return;
    CMilitaryOfficerMainPage* pPage = pManager->GetInterface()->GetMilitaryOfficerMainPage();
    pPage->Close();
    pPage->Open(1, 0.0f);
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        // A fresh glide every 90 frames, alternately down and up the list.
        loginui::FlingScroll& list = pPage->GeneralsScroll();
        if (list.nFrames == 0) {
            list.fSpeed = ((nFrame / 90) % 2 == 0 ? 12.0f : -12.0f) * 4.0f / 8100.0f * 2.5f;
            list.nFrames = 90;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["generals"] = static_cast<double>(pPage->rosterList.size());
    state.counters["visible"] = pPage->IsVisible() ? 1.0 : 0.0;
    pPage->Close();
}
BENCHMARK(BM_GeneralsPage_GlidingListAndModel)->Unit(benchmark::kMicrosecond);

}  // namespace
