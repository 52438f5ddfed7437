// Fights: one frame of the main player and 30 opponents, each running a skill
// whose hurt window stays open (the shipped common skill script's hurt
// function searches its targets every frame) and carrying four buffers; and
// one hit through CSkill::LostHP. Game time moves by 33 ms a frame.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchSupport.h"
#include "CCDirector.h"
#include "game/GameManager.h"
#include "LuaInterface/ToLuaScript.h"
#include "data/SkillSet.h"
#include "data/zConfigDB.h"
#include "platform/CCClock.h"
#include "scene/Buffer.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

namespace {

// Skill 100 with a hurt window as long as the run.
const char kStages[] =
    "<skillset><skill id=\"100\" skilltime=\"100000000\" functionname=\"Skill_CommonHurt\">"
    "<actionstages><stage from=\"0\" actionscale=\"1.0\" actionname=\"a001\"/></actionstages>"
    "<hurtstages><stage from=\"0\" to=\"100000000\"/></hurtstages></skill></skillset>";

// Plain pointers that the struct never frees. actors[0] is pMain and the 30 opponents follow, so
// actors[1] is the first opponent.
struct Fight {
    GameManager* pManager = nullptr;
    CScene* pScene = nullptr;
    CPlayer* pMain = nullptr;
    std::vector<CPlayer*> actors;
};

// The saved variables go in before UpdatePlayerFinalProperty, and the current HP is set after it.
// Two billion HP still fits a signed 32-bit int and keeps the actors alive through a long run of
// hits. The shape is one unit wide around x: for x = 10 it spans 9.5 to 10.5.
CPlayer* AddActor(CScene* pScene, uint32_t id, float x, int camp)
{
    CPlayer* p = new CPlayer();
    p->SetID(id);
    p->SetPosXY(x, -2.0f);
    p->SaveVarInt("PLAYER_HP", 2000000000);
    p->SaveVarInt("PLAYER_HIT", 100);
    p->SaveVarInt("PLAYER_ATTACK", 300);
    p->UpdatePlayerFinalProperty();
    p->SetHP(2000000000u);
    p->SetShapeRect(RECTF{x - 0.5f, x + 0.5f, -2.0f, 0.0f});
    pScene->AddObject(p);
    p->SetCamp(camp);
    p->SetSkillLevel(100, 1);
    return p;
}

// Returns false only when the game could not be prepared; nothing has been set up by then, so
// callers leave without TearDownFight.
bool SetUpFight(benchmark::State& state, const char* folder, Fight& f)
{
    f.pManager = bench::PrepareGame(state, folder);
    if (!f.pManager) return false;
    f.pManager->m_eGameState = E_SELECTROLE;
    vx::model::Manager::GetInstance()->Create();
    PathAStar::Init();
    PathAStar::Clear();
    ReadAllData();
    CSkillSet::GetInstance()->LoadFromMemory(kStages, std::strlen(kStages));
    CToLuaScript* pCommon = new CToLuaScript(false);
    pCommon->ExecuteScriptFile("public_lua/commonskill.lua");
    f.pManager->SetGlobalScript(1, pCommon);
    f.pScene = CScene::CreateScene(2001);
    f.pScene->SetMinPosX(0.0f);
    f.pScene->SetMaxPosX(60.0f);
    f.pManager->SetCurrentScene(f.pScene);
    f.pMain = AddActor(f.pScene, 4242, 10.0f, 1);
    f.pManager->SetMainPlayer(f.pMain);
    f.pMain->SaveVarInt("MAX_LIANJI_TIME", 1 << 30);  // the combo record stands: no new record each hit
    f.actors.push_back(f.pMain);
    // Opponents get ids 100 to 129 and stand 0.1 apart from x = 11.0 to 13.9, close to the main
    // player at 10 and in the other camp.
    for (uint32_t i = 0; i < 30; ++i) f.actors.push_back(AddActor(f.pScene, 100 + i, 11.0f + 0.1f * i, 2));
    // A second pass, so that all 31 actors are in the scene before the first skill starts.
    for (CPlayer* p : f.actors) {
        p->AddBufferEx(62, 0.2f, 3600000, 0, 0, 1000, 0, 0);
        p->AddBufferEx(63, 0.1f, 3600000, 0, 0, 1000, 0, 0);
        p->AddBufferEx(84, 0.1f, 3600000, 0, 0, 1000, 0, 0);
        p->AddBufferEx(90, 1.0f, 3600000, 0, 0, 1000, 5, 0);
        // A quarter turn (pi / 2) either way: the main player is turned opposite to the opponents.
        p->SetDir(p == f.pMain ? 1.5707964f : -1.5707964f);
        p->UseSkill(100);
    }
    return true;
}

// The manager, script slot and skill set outlive the benchmark, so they must let go of this fight
// before the next one builds its own. The garbage is cleaned last, once the manager no longer
// points at the scene or player.
void TearDownFight(Fight& f)
{
    f.pManager->SetCurrentScene(nullptr);
    f.pManager->SetMainPlayer(nullptr);
    f.pManager->SetGlobalScript(1, nullptr);
    CSkillSet::GetInstance()->Init();
    CleanObjGarbage(true);
}

void BM_FightFrame31(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    Fight f;
    if (!SetUpFight(state, "/tmp/veilbench-fight/", f)) return;
    // The manual clock counts microseconds, so this is one 33 ms frame. The single mainLoop runs
    // before now is read, and the loop below then moves the game time by hand.
    clock.Advance(33000);
    cc::CCDirector::sharedDirector()->mainLoop();
    uint32_t now = vx::time::GetCurTime();
    // Only the scene's AI is timed; the director's loop and drawing stay out of it. The 200
    // warm-up calls cover 6.6 seconds of game time.
    auto frame = [&]() {
        now += 33;
        vx::time::SetCurTime(now);
        f.pScene->AI(nullptr, nullptr);
    };
    for (int n = 0; n < 200; ++n) frame();  // warm-up: every hurt stage has its targets
    const unsigned long before = bench::Allocations();
    for (auto _ : state) frame();
    bench::ReportAllocations(state, before);
    // 1 means the main player's skill was still running at the end; 0 would mean that some of the
    // timed frames had no skill of his to work on.
    state.counters["running"] = static_cast<double>(f.pMain->IsSkillRunning());
    TearDownFight(f);
}
BENCHMARK(BM_FightFrame31)->Unit(benchmark::kMicrosecond);

void BM_SkillLostHP(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    Fight f;
    if (!SetUpFight(state, "/tmp/veilbench-losthp/", f)) return;
    // This is the skill that SetUpFight started on the main player, so the hits go through a live
    // skill without running the scene's frames.
    CSkill* pSkill = f.pMain->GetCurSkill();
    CPlayer* pFoe = f.actors[1];
    uint32_t now = vx::time::GetCurTime();
    for (int n = 0; n < 100; ++n) pSkill->LostHP(f.pMain, pFoe, 1.0f, false);
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        // One millisecond per hit, so that no two timed hits share the same game time.
        now += 1;
        vx::time::SetCurTime(now);
        benchmark::DoNotOptimize(pSkill->LostHP(f.pMain, pFoe, 1.0f, false));
    }
    bench::ReportAllocations(state, before);
    TearDownFight(f);
}
BENCHMARK(BM_SkillLostHP);

}  // namespace
