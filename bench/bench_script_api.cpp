// Script API page queries as guide scripts call them: GetPageControlRectf over
// the whole page table (about 205 dialogs) from Lua, for a file name that no
// dialog has (every dialog compared) and for the control of the dialog found
// last in the list. The activity bar's script operations on the bar of the
// page table (flags, counts and the touched test by id, the icon's screen
// rectangle) and the page getters scripts reach it by. Counters
// "calls_per_us" and "allocs" (per iteration of 100 calls; a rectangle a call
// returns is a new script value). A member call on a monster of the scene, and
// a monster freed by the scene while 0 or 8 hosts hold it (µs per monster:
// made, added, fetched by each host, freed).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "LuaInterface/ToLuaScript.h"
#include "game/GameManager.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/framework/Interface.h"
#include "scene/Monster.h"
#include "scene/Scene.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxUIManager.h"

namespace {

const int kCalls = 100;

void RunQuery(benchmark::State& state, bool bHit)
{
    GameManager* pManager = bench::PrepareGame(state, "bench_script_api");
    if (!pManager) {
        return;
    }
    bench::EnsurePages(pManager);
    vx::ui::Manager::DialogList& list = vx::ui::Manager::GetInstance()->GetDialogList();
    // The last dialog of the walk that has a control.
    std::string name = "no_such_page.xml";
    int nControl = 1;
    if (bHit) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (*it && !(*it)->m_listControl.empty()) {
                const std::string& path = (*it)->m_strTemplate;
                name = path.substr(path.find_last_of("/\\") + 1);
                nControl = (*it)->m_listControl.front()->GetID();
                break;
            }
        }
    }
    CToLuaScript host(true);
    const std::string call = "r = GetPageControlRectf('" + name + "', " + std::to_string(nControl) + ")";
    state.counters["dialogs"] = static_cast<double>(list.size());
    bench::RunLuaLoop(state, host.GetLuaState(), call, kCalls);
}

void BM_GetPageControlRectfMiss(benchmark::State& state)
{
    RunQuery(state, false);
}
BENCHMARK(BM_GetPageControlRectfMiss)->Unit(benchmark::kMicrosecond);

void BM_GetPageControlRectfLastHit(benchmark::State& state)
{
    RunQuery(state, true);
}
BENCHMARK(BM_GetPageControlRectfLastHit)->Unit(benchmark::kMicrosecond);

// The bar with its shipped icons, the loop body called on it from a full host.
void RunBar(benchmark::State& state, const std::string& body)
{
    GameManager* pManager = bench::PrepareGame(state, "bench_script_api");
    if (!pManager) {
        return;
    }
    bench::EnsurePages(pManager);
    CLuaActivityPage* pBar = pManager->GetInterface()->GetLuaActivityPage();
    if (!pBar || pBar->bar.empty()) {
        state.SkipWithError("no activity bar icons");
        return;
    }
    CToLuaScript host(true);
    state.counters["icons"] = static_cast<double>(pBar->bar.size());
    bench::RunLuaLoop(state, host.GetLuaState(), body, kCalls,
                      "local bar = GameManager:GetInstance():GetInterface():GetLuaActivityPage()");
}

void BM_ActivityBarFlags(benchmark::State& state)
{
    RunBar(state, "bar:SetShowAnim(7, true, i) bar:SetBeTouch(3, false) local t = bar:GetBeTouch(5)");
}
BENCHMARK(BM_ActivityBarFlags)->Unit(benchmark::kMicrosecond);

void BM_ActivityBarIconRectf(benchmark::State& state)
{
    RunBar(state, "r = GetActivityControlRectf(1)");
}
BENCHMARK(BM_ActivityBarIconRectf)->Unit(benchmark::kMicrosecond);

void BM_PageGetters(benchmark::State& state)
{
    RunBar(state, "local t = GameManager:GetInstance():GetInterface() local a = t:GetLuaActivityPage() "
                  "local b = t:GetCdkPage() local c = t:GetVip5WingPage()");
}
BENCHMARK(BM_PageGetters)->Unit(benchmark::kMicrosecond);

// Plain bound calls on objects a script made: a member call on a button, a
// field read and write of a rectangle, and a rectangle made and collected.
void RunMade(benchmark::State& state, const std::string& body)
{
    GameManager* pManager = bench::PrepareGame(state, "bench_script_api");
    if (!pManager) {
        return;
    }
    CToLuaScript host(true);
    bench::RunLuaLoop(state, host.GetLuaState(), body, kCalls, "local b = vx.ui.Button() local rc = RECTF(1, 2, 3, 4)");
}

void BM_MadeButtonMember(benchmark::State& state)
{
    RunMade(state, "local n = b:GetID()");
}
BENCHMARK(BM_MadeButtonMember)->Unit(benchmark::kMicrosecond);

void BM_MadeRectField(benchmark::State& state)
{
    RunMade(state, "rc.left = rc.right + i");
}
BENCHMARK(BM_MadeRectField)->Unit(benchmark::kMicrosecond);

void BM_MadeRectCollected(benchmark::State& state)
{
    RunMade(state, "local r = RECTF(i, 2, 3, 4)");
}
BENCHMARK(BM_MadeRectCollected)->Unit(benchmark::kMicrosecond);

// A scene of the game manager's with one monster (id 9101).
CScene* SceneWithMonster(GameManager* pManager)
{
    CScene* pScene = CScene::CreateScene(1000);
    pScene->SetConnect(false);
    pManager->SetCurrentScene(pScene);
    CMonster* pMonster = new CMonster();
    pMonster->SetID(9101);
    pScene->AddObject(pMonster);
    return pScene;
}

void BM_SceneMonsterMember(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "bench_script_api");
    if (!pManager) {
        return;
    }
    SceneWithMonster(pManager);
    CToLuaScript host(true);
    bench::RunLuaLoop(state, host.GetLuaState(), "local n = m:GetID()", kCalls,
                      "local m = GameManager:GetInstance():GetCurrentScene():GetMonsterByID(9101)");
    pManager->SetCurrentScene(nullptr);
}
BENCHMARK(BM_SceneMonsterMember)->Unit(benchmark::kMicrosecond);

void BM_SceneMonsterFreedWhileHeld(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "bench_script_api");
    if (!pManager) {
        return;
    }
    CScene* pScene = SceneWithMonster(pManager);
    std::vector<std::unique_ptr<CToLuaScript>> hosts;
    for (int64_t i = 0; i < state.range(0); ++i) {
        hosts.push_back(std::make_unique<CToLuaScript>(true));
        hosts.back()->ExecuteString("function hold(id) o = GameManager:GetInstance():GetCurrentScene():GetMonsterByID(id) end");
    }
    uint32_t dwID = 9200;
    for (auto _ : state) {
        CMonster* pMonster = new CMonster();
        pMonster->SetID(++dwID);
        pScene->AddObject(pMonster);
        for (auto& host : hosts) {
            host->ExecuteGlobalFunction("hold", static_cast<int>(dwID));
        }
        pScene->DeleteChildObject(pMonster);
        CleanObjGarbage(true);
    }
    state.counters["hosts"] = static_cast<double>(hosts.size());
    hosts.clear();
    pManager->SetCurrentScene(nullptr);
}
BENCHMARK(BM_SceneMonsterFreedWhileHeld)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
