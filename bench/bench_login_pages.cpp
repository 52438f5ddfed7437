// The login pages: one UI-manager frame of the role page (carousel switching
// back and forth, particles, name plates) and one of the zone list with 200
// zones in one group (µs and operator new calls per frame once warm).

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/login/GameServerListPage.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/login/VersionUpdatePage.h"
#include "platform/CCClock.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxUIManager.h"

namespace {

// Gives both benchmarks their pages, creating the interface only when the manager has none, so a
// later run gets the existing one along with whatever state its pages kept. Returns null when the
// game could not be prepared, and the callers then return before touching a page.
CInterface* Pages(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-loginpages/");
    if (!pManager) return nullptr;
    if (!pManager->GetInterface()) {
        CInterface* pInterface = new CInterface();
        pInterface->CreateAll();
        pManager->SetInterface(pInterface);
    }
    return pManager->GetInterface();
}

void BM_LoginPages_RoleFrame(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    CInterface* pInterface = Pages(state);
    if (!pInterface) return;
    CNewCreateRolePage* pPage = pInterface->GetNewCreateRolePage();
    // The benchmark library may call this function several times while it settles on an iteration
    // count, and Pages can return the same page each time, so old roles are cleared before the two
    // are added.
    pPage->CleanRoleInfo();
    for (int occ = 1; occ <= 2; ++occ) {
        CNewCreateRolePage::roleinfo info;
        info.dwRoleID = static_cast<uint32_t>(occ);
        std::strcpy(info.szName, occ == 1 ? "Aster" : "Briar");
        info.nOccupation = occ;
        info.nLevel = 10 * occ;
        info.dwLastLogin = static_cast<uint32_t>(occ);
        pPage->AddRoleInfo(info);
    }
    pPage->Open();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The arrows are clicked by hand: one switch every 20 frames, alternating.
    vx::ui::Window* pArrows[2] = {pPage->GetControl(2000), pPage->GetControl(2001)};
    int nFrame = 0;
    const auto frame = [&] {
        // The counter is tested before it grows, so clicks fall on calls 0, 21, 42 and so on. With
        // card 0 selected the click goes to control 2001, otherwise to control 2000.
        if (nFrame++ % 21 == 0) {
            vx::ui::Window* pArrow = pArrows[pPage->GetSelectedCard() == 0 ? 1 : 0];
            // A control that is missing or is not a button gives null here, and the click is
            // dropped.
            if (vx::ui::Button* pButton = dynamic_cast<vx::ui::Button*>(pArrow)) {
                pButton->ShowWindow(true);
                pButton->m_bClicked = true;
            }
            pPage->HandleInput();
        }
        clock.Advance(16 * 1000);
        pUI->Render();
    };
    // These 60 calls take in the clicks at 0, 21 and 42, so what the first switches allocate stays
    // out of the count. nFrame runs on into the timed loop, where the first click comes at call
    // 63.
    for (int i = 0; i < 60; ++i) frame();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) frame();
    bench::ReportAllocations(state, before);
    pPage->Close();
}
BENCHMARK(BM_LoginPages_RoleFrame)->Unit(benchmark::kMicrosecond);

void BM_LoginPages_ZoneListFrame(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    CInterface* pInterface = Pages(state);
    if (!pInterface) return;
    auto& zones = versionupdate::GetServerListInfo();
    // The list is held outside this function, so a repeated run must empty it or it would grow by
    // another 200 zones.
    zones.clear();
    for (uint32_t i = 1; i <= 200; ++i) {
        versionupdate::tagGameServerInfo z;
        z.dwZoneID = i;
        z.strName = "Zone number " + std::to_string(i);
        z.strLabel = "all";
        z.dwStatus = i % 4;
        zones.push_back(z);
    }
    versionupdate::GetRecommendServerListInfo() = zones;
    CGameServerListPage* pPage = pInterface->GetGameServerListPage();
    pPage->Open();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    for (int i = 0; i < 30; ++i) {
        clock.Advance(16 * 1000);
        pUI->Render();
    }
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        clock.Advance(16 * 1000);
        pUI->Render();
    }
    bench::ReportAllocations(state, before);
    pPage->Close();
}
BENCHMARK(BM_LoginPages_ZoneListFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
