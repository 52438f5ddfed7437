// The town HUD: one town frame of the 205 pages with the info bar, overlay and
// quest tracker drawn for a main player, a notice on the band and an
// announcement on the marquee (µs and operator new calls per frame once warm;
// 0 expected); and a route search over 200 scenes (µs).

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/PublicNotifyPage.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxUI/vxUIManager.h"

namespace {

GameManager* PrepareTown(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-townhud/");
    if (!pManager) return nullptr;
    if (!pManager->GetInterface()) {
        CInterface* pInterface = new CInterface();
        pInterface->CreateAll();
        pManager->SetInterface(pInterface);
    }
    const bool bNewPlayer = !pManager->GetMainPlayer();
    bench::EnterTown(pManager, "Aster", 12);
    if (bNewPlayer) {
        CPlayer* pPlayer = pManager->GetMainPlayer();
        pPlayer->SetGold(320, false);
        pPlayer->SaveVarInt("VIT_POINT", 45);
    }
    return pManager;
}

void BM_TownHud_Frame(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = PrepareTown(state);
    if (!pManager) return;
    CInterface* pInterface = pManager->GetInterface();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    CPromptPage* pBand = pInterface->GetPromptPage();
    if (pBand->m_listPrompt.empty()) pBand->Addprompt("#ffcc00Bench notice");
    if (pInterface->GetPublicNotifyPage()->m_listNotify.empty()) AddPublicNotify("Bench announcement on the marquee");
    const auto frame = [&] {
        pUI->Render();
        pBand->DrawPrompt();
        pInterface->GetPublicNotifyPage()->RenderNotify();
    };
    for (int i = 0; i < 30; ++i) frame();
    // The pinned clock lets no time pass: the band and marquee keep their entries.
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        frame();
    }
    bench::ReportAllocations(state, before);
    state.counters["tracker_line0"] = pInterface->GetMiniMapPage()->GetCurQuestId(0);
}
BENCHMARK(BM_TownHud_Frame)->Unit(benchmark::kMicrosecond);

// 200 scenes as a world map: scene n leads to 2n and 2n + 1 and back to n / 2;
// the search goes from one leaf to a leaf of the other half.
void BM_TownHud_RouteSearch200(benchmark::State& state)
{
    GameManager* pManager = PrepareTown(state);
    if (!pManager) return;
    CMiniMapPage* pPage = pManager->GetInterface()->GetMiniMapPage();
    std::string xml = "<r>";
    for (int id = 1; id <= 200; ++id) {
        xml += "<MAPID id=\"" + std::to_string(id) + "\">";
        for (int to : {id / 2, 2 * id, 2 * id + 1}) {
            if (to >= 1 && to <= 200) {
                xml += "<TOMAPID id=\"" + std::to_string(to) + "\" trainnpcorinam=\"n" + std::to_string(id) + "_" +
                       std::to_string(to) + "\"/>";
            }
        }
        xml += "</MAPID>";
    }
    xml += "</r>";
    pPage->LoadWordTrainRoadText(xml.c_str());
    std::map<int, CMiniMapPage::tagSCENETRAININFO> result;
    for (auto _ : state) {
        pPage->GetSceneToScenePath(200, 150, result);
        benchmark::DoNotOptimize(result);
    }
    state.counters["hops"] = static_cast<double>(result.size());
    pPage->LoadWordTrainRoadFile("data/wordtrainroad.xml");
}
BENCHMARK(BM_TownHud_RouteSearch200)->Unit(benchmark::kMicrosecond);

}  // namespace
