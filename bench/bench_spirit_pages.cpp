// The spirit lineage page: one town frame (GameManager::visit) with the page
// open on its card and a 30-skill list, the advance glow, the level-up burst
// and the skill flash running and the experience bar climbing, in µs per
// frame and operator new calls per frame once warm (0 expected); the same
// page on its details (levels, gains, anger skill lines) scrolling. The role
// skill page's live demonstration: the page scene with the caster and its
// target, casting, idling and spinning in turn.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/growth/ElfLineageMainPage.h"
#include "interface/growth/RoleSkillPage.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Spirit.h"
#include "vxUI/vxParticleSystem.h"

namespace {

void BM_SpiritPages_CardAndThirtySkills(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-spirit/", 30);
    if (!pManager) return;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    if (!pPlayer->GetSpirit()) pPlayer->NewSprit();
    CSpirit* pRecord = pPlayer->GetSpirit();
    pRecord->SetCurrentLevel(20);
    pRecord->SetCurrentStage(2);
    pRecord->SetCurrentExp(19500);
    pRecord->LearnSkill(611, 1);
    pRecord->SkillEquipment(0, 611);
    CElfLineageMainPage* pPage = pManager->GetInterface()->GetElfLineageMainPage();
    pPage->Close();
    CElfLineageMainPage::_SPIRIT_ spirit;
    spirit.nSpiritID = 1;
    spirit.nLevel = 20;
    spirit.nStageCap = 20;
    spirit.nStage = 2;
    spirit.nExp = 19500;
    spirit.nSpecialSkillLevel = 1;
    pPage->RefreshSpiritInformation(spirit);
    if (!pPage->IsVisible()) {
        state.SkipWithError("the page did not open");
        return;
    }
    // Thirty rows: the list scrolls, so its rows move every frame.
    const CElfLineageMainPage::_ELFSKILL_ row = pPage->m_mapSkill.rbegin()->second;
    for (int k = 2; k < 31; ++k) pPage->m_mapSkill[k] = row;
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        ++nFrame;
        // Glide down and up; restart the burst and the flash, and let the bar climb again.
        pPage->m_skillScroll.fOffset = static_cast<float>((nFrame * 7) % 2200);
        if (nFrame % 60 == 0) {
            pPage->m_bLevelUp = true;
            pPage->m_pLevelUpBurst->resetSystem();
            pPage->m_nEffectState = 1;
            pPage->m_pSkillFlash->resetSystem();
            pPage->m_nShownExp = 19000;
        }
        pManager->visit();
    };
    bench::RunFrames(state, 240, frame);
    state.counters["skills"] = static_cast<double>(pPage->m_mapSkill.size());
    pPage->Close();
}
BENCHMARK(BM_SpiritPages_CardAndThirtySkills)->Unit(benchmark::kMicrosecond);

void BM_SpiritPages_Details(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-spiritdetails/", 30);
    if (!pManager) return;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    if (!pPlayer->GetSpirit()) pPlayer->NewSprit();
    CSpirit* pRecord = pPlayer->GetSpirit();
    pRecord->SetCurrentLevel(20);
    pRecord->SetCurrentStage(2);
    pRecord->SetCurrentExp(19500);
    CElfLineageMainPage* pPage = pManager->GetInterface()->GetElfLineageMainPage();
    pPage->Close();
    CElfLineageMainPage::_SPIRIT_ spirit;
    spirit.nSpiritID = 1;
    spirit.nLevel = 20;
    spirit.nStageCap = 20;
    spirit.nStage = 2;
    spirit.nExp = 19500;
    spirit.nPower = 300;
    spirit.nSpecialSkillLevel = 1;
    pPage->RefreshSpiritInformation(spirit);
    if (!pPage->IsVisible()) {
        state.SkipWithError("the page did not open");
        return;
    }
    pPage->TouchFeedPageBt(1);
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        ++nFrame;
        pPage->m_detailScroll.fOffset = static_cast<float>((nFrame * 5) % 300);
        pManager->visit();
    };
    bench::RunFrames(state, 240, frame);
    pPage->Close();
}
BENCHMARK(BM_SpiritPages_Details)->Unit(benchmark::kMicrosecond);

void BM_SpiritPages_SkillDemonstration(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-skilldemo/", 30);
    if (!pManager) return;
    // The page scenes come with the game's resources.
    if (!pManager->GetPageScene(0)) pManager->initResource();
    // A role of occupation 1, whose skills carry demonstration columns.
    pManager->GetMainPlayer()->GetPlayerProperty().occ = 1;
    pManager->GetMainPlayer()->SaveVarInt("mainbar_hicon_7", 1);
    CRoleSkillPage* pPage = pManager->GetInterface()->GetRoleSkillPage();
    pPage->Close();
    pPage->ClearRoleSkill();
    pPage->Open();
    if (!pPage->IsVisible() || !pPage->GetDemoPlayer()) {
        state.SkipWithError("the page or its demonstration did not open");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
    };
    bench::RunFrames(state, 240, frame);
    state.counters["actors"] = static_cast<double>(pPage->GetDemoScene()->GetObjectNum());
    pPage->Close();
}
BENCHMARK(BM_SpiritPages_SkillDemonstration)->Unit(benchmark::kMicrosecond);

}  // namespace
