// The fight HUD: one fight frame of the UI with the six skill buttons cooling,
// the rage view, the potion, the charge bar, 30 off-screen monsters with their
// arrows, and the top and boss bars with 10 buffs each (µs and operator new
// calls per frame once warm; 0 expected: costs are cached per skill and level,
// buff rows are walked, not copied). BM_FightHud_DropNames: the scene's 2D
// pass over 20 drops whose names lie among the fight buttons, with the HUD
// shown (names moved clear of its buttons) and hidden (names where they are).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/hud/EnemyBossNameBarPage.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/NameBarPage.h"
#include "platform/CCClock.h"
#include "scene/Buffer.h"
#include "scene/CGoods.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/PublicScene.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "vxUI/vxUIManager.h"

namespace {

// A fight scene whose stage list the bench fills.
class BenchFightScene : public CPublicScene {
public:
    using CScene::m_vecStageMonster;
};

// Ten buffers of the sample row that has an icon (bars skip icon-less rows).
void AddBuffs(CShape* pShape, uint32_t dwFirstID)
{
    for (uint32_t i = 0; i < 10; ++i) {
        CBuffer* pBuffer = new CBuffer(12);
        pBuffer->SetID(dwFirstID + i);
        pBuffer->SetBufferLastTime(90000);
        pShape->AddObject(pBuffer);
    }
}

// Fight scene 970 over the sample tables (the buffer rows carry the buff
// icons the bars draw), made the current scene.
BenchFightScene* StartFightScene(GameManager* pManager, cc::clock::ManualClock& clock)
{
    ReadAllData();
    bench::EnsurePages(pManager);
    ReadSceneConfig();
    bench::StartScene(pManager, clock, 200.0f);
    BenchFightScene* pScene = new BenchFightScene();
    pScene->SetID(970);
    pScene->SetMinPosX(0.0f);
    pScene->SetMaxPosX(200.0f);
    pManager->SetCurrentScene(pScene);
    return pScene;
}

void BM_FightHud_Frame(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-fighthud/");
    if (!pManager) return;
    BenchFightScene* pScene = StartFightScene(pManager, clock);
    CPlayer* pPlayer = new CPlayer();
    pPlayer->SetName("Aster");
    pPlayer->SetID(4242);
    pPlayer->GetPlayerProperty().occ = 1;
    pPlayer->GetPlayerProperty().viplevel = 2;
    pPlayer->SetMaxHP(1000);
    pPlayer->SetHP(600);
    pPlayer->SetMaxMP(500);
    pPlayer->SetMP(400);
    pPlayer->SetMaxNq(100);
    pPlayer->SetNq(40);
    pPlayer->SetPosXY(5.0f, -2.0f);
    pPlayer->SaveVarInt("function_addhp_addmp", 1);
    pPlayer->SaveVarInt("COPYROMM_MONEY_RECOVER", 10);
    pPlayer->SetSkillLevel(1, 1);
    pPlayer->SetSkillPos(0, 1);
    const int kSkills[5] = {101, 102, 103, 105, 5};
    for (int i = 0; i < 5; ++i) pPlayer->StudySkillID(i + 1, kSkills[i]);
    pManager->SetMainPlayer(pPlayer);
    pScene->AddObject(pPlayer);
    pPlayer->SetCamp(1);
    AddBuffs(pPlayer, 9000);
    // 30 monsters far to the right, out of view.
    for (uint32_t i = 0; i < 30; ++i) {
        CMonster* pMonster = new CMonster();
        pMonster->SetID(500 + i);
        pMonster->SetPosXY(120.0f + static_cast<float>(i), -2.0f + 0.05f * static_cast<float>(i));
        pMonster->SetMaxHP(3000);
        pMonster->SetHP(2500);
        pMonster->SetOrigID(110);
        pScene->AddObject(pMonster);
        pScene->m_vecStageMonster.push_back(500 + i);
    }
    CMonster* pBoss = pScene->GetMonsterByID(500);
    AddBuffs(pBoss, 9100);
    pManager->m_eGameState = E_FIGHTLOOP;
    CInterface* pInterface = pManager->GetInterface();
    pInterface->ShowFightLoopPage(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->EndPopup();
    CMainScenePage* pHud = pInterface->GetMainScenePage();
    CEnemyBossNameBarPage* pBossBar = pInterface->GetEnemyBossNameBarPage();
    pBossBar->Rest();
    pBossBar->SetEnemyBossInfo(pBoss->GetID(), pBoss->GetType());
    pBossBar->ShowWindow(true);
    // Every button cooling.
    for (int i = 0; i <= 5; ++i) {
        const int nID = pPlayer->GetSkillID(i);
        if (nID > 0 && pPlayer->UseSkill(nID)) pPlayer->StopSkill();
    }
    pHud->BeginXuli(1000000000);
    const auto frame = [&] {
        pUI->Render();
        pHud->RenderBattleNum();
    };
    for (int i = 0; i < 30; ++i) frame();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        frame();
    }
    bench::ReportAllocations(state, before);
    state.counters["buffs_top"] = pInterface->GetNameBarPage()->m_nBuffsShown;
    state.counters["buffs_boss"] = pBossBar->m_nBuffsShown;
    state.counters["button1_skill"] = pHud->GetButtonSkill(1);
}
BENCHMARK(BM_FightHud_Frame)->Unit(benchmark::kMicrosecond);

void BM_FightHud_DropNames(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-fighthud/");
    if (!pManager) return;
    BenchFightScene* pScene = StartFightScene(pManager, clock);
    CPlayer* pPlayer = new CPlayer();
    pPlayer->SetID(4242);
    pPlayer->GetPlayerProperty().occ = 1;
    pPlayer->SetPosXY(5.0f, -2.0f);
    pPlayer->SaveVarInt("function_addhp_addmp", 1);
    pManager->SetMainPlayer(pPlayer);
    pScene->AddObject(pPlayer);
    // Twenty drops from the player's place to the right edge, where the buttons are.
    for (int i = 0; i < 20; ++i) {
        pScene->CreateGoods(5.0f + 0.4f * static_cast<float>(i), -2.0f - 0.05f * static_cast<float>(i), "money", 1);
    }
    pManager->m_eGameState = E_FIGHTLOOP;
    CInterface* pInterface = pManager->GetInterface();
    pInterface->ShowFightLoopPage(false);
    vx::ui::Manager::GetInstance()->EndPopup();
    pInterface->GetMainScenePage()->ShowWindow(state.range(0) != 0);
    const auto frame = [&] { pScene->Display2DContent(); };
    for (int i = 0; i < 30; ++i) frame();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        frame();
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_FightHud_DropNames)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
