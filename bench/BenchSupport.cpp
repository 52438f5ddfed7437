// GCC pairs the replaced operator new with free() below and warns; the pair is correct.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "BenchSupport.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "CCDirector.h"
#include "game/GameManager.h"
#include "data/PublicDefineConfig.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "km/GL/matrix.h"
#include "km/km.h"
#include "platform/CCClock.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/LinuxPaths.h"
#include "scene/CGoods.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "VeilPaths.h"
#include "vxTime.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxModel/vxModelManager.h"
#include "vxUI/vxUIManager.h"

namespace {
// Constant-initialised, so the replaced operators can count while other globals are still being
// constructed.
std::atomic<unsigned long> g_allocations{0};
}  // namespace

namespace bench {

int WarmFrames(int nWarm)
{
    // The variable is read once, on the first call. Unset or empty gives -1, no cap; text that is
    // not a number gives 0, no warm-up. With a cap of 5, a request for 400 frames returns 5 and a
    // request for 3 stays 3.
    static const int s_nCap = [] {
        const char* pszCap = std::getenv("VEIL_BENCH_WARM_FRAMES");
        return pszCap && *pszCap ? std::atoi(pszCap) : -1;
    }();
    return s_nCap >= 0 && s_nCap < nWarm ? s_nCap : nWarm;
}

unsigned long Allocations()
{
    return g_allocations.load();
}

// Call it after the measuring loop: kAvgIterations divides by the iteration count, so 1200
// allocations over 400 iterations show as 3. Take `before` after the warm-up, or its allocations
// are averaged in.
void ReportAllocations(benchmark::State& state, unsigned long before)
{
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(Allocations() - before), benchmark::Counter::kAvgIterations);
}

bool OpenHeadlessView(benchmark::State& state)
{
    // The last argument 0 keeps a driver already chosen in the environment. It has to be set
    // before the view is made, because SDL reads it when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    cc::CCEGLView* view = cc::CCEGLView::sharedOpenGLView();
    if (!view) {
        state.SkipWithError("no headless GL ES 2.0 context");
        return false;
    }
    view->makeCurrent();
    return true;
}

GameManager* PrepareGame(benchmark::State& state, const char* writableFolder)
{
    if (!OpenHeadlessView(state)) {
        return nullptr;
    }
    // The setup below runs once per program, so the benchmarks share one game manager and its
    // state, and `writableFolder` counts only on the call that does the setup.
    static GameManager* s_pManager = nullptr;
    if (!s_pManager) {
        // The folders and the GL view are set before the graphics and UI setup, which name their
        // configuration by a relative path.
        cc::platform::SetResourceFolder(VEIL_SOURCE_DIR + "/assets/");
        cc::platform::SetWritableFolderOverride(writableFolder);
        cc::CCFileUtils::purgeFileUtils();
        cc::CCDirector::sharedDirector()->setOpenGLView(cc::CCEGLView::sharedOpenGLView());
        vx::graphics::Init("EngineConfig/engine_config.xml");
        vx::ui::Manager::GetInstance()->Create("EngineConfig/engine_config.xml");
        s_pManager = GameManager::GetInstance();
        // The shipped scripts as they are: no received update list to check them against.
        PublicDefineConfig::getInstance()->m_define.ResourceUpdate = 0;
    }
    return s_pManager;
}

GameManager* PrepareTown(benchmark::State& state, const char* writableFolder, int level)
{
    GameManager* pManager = PrepareGame(state, writableFolder);
    if (!pManager) {
        return nullptr;
    }
    // Kept apart from the flag in PrepareGame, so a program can prepare the bare game first and
    // still get its tables and texts here later.
    static bool s_bData = false;
    if (!s_bData) {
        ReadAllData();
        vx::language::Init("EngineConfig");
        s_bData = true;
    }
    EnsurePages(pManager);
    EnterTown(pManager, "Aster", level);
    // The director's clock of a running game: frames drawn through visit()
    // leave it still, and at 0 the activity bar would run its ten-second
    // check every frame.
    vx::time::SetCurTime(1000);
    return pManager;
}

// Puts (0, 0) at the lower left with y growing upwards. The previous matrices are overwritten, not
// saved, and model-view is left as the current matrix mode.
void LoadOrtho(float width, float height)
{
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmGLMultMatrix(kmMat4OrthographicProjection(&ortho, 0, width, 0, height, -1024, 1024));
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

void EnsurePages(GameManager* pManager)
{
    if (!pManager->GetInterface()) {
        CInterface* pInterface = new CInterface();
        pInterface->CreateAll();
        pManager->SetInterface(pInterface);
    }
}

void EnterTown(GameManager* pManager, const char* name, int level)
{
    // Name and level are used only when the player is made here; a player left by an earlier
    // benchmark keeps its own.
    if (!pManager->GetMainPlayer()) {
        CPlayer* pPlayer = new CPlayer();
        pPlayer->SetName(name);
        pPlayer->SetLevel(level);
        pManager->SetMainPlayer(pPlayer);
    }
    if (!pManager->GetCurrentScene()) {
        CScene* pScene = CScene::CreateScene(1000);
        pScene->SetConnect(false);
        pManager->SetCurrentScene(pScene);
    }
    pManager->SetGameState(E_MAINLOOP);
    pManager->m_eGameState = E_MAINLOOP;
    vx::ui::Manager::GetInstance()->EndPopup();
}

CScene* StartScene(GameManager* pManager, cc::clock::ManualClock& clock, float maxX)
{
    vx::model::Manager::GetInstance()->Create();
    PathAStar::Init();
    PathAStar::Clear();
    // The clock counts microseconds, so this is 33 ms. It must move before mainLoop(), which
    // measures the time passed since the director's last reading.
    clock.Advance(33000);
    cc::CCDirector::sharedDirector()->mainLoop();
    CScene* scene = CScene::CreateScene(1000);
    scene->SetMinPosX(0.0f);
    scene->SetMaxPosX(maxX);
    // Unlike EnterTown, this replaces whatever scene was current, so each call starts from an
    // empty one.
    pManager->SetCurrentScene(scene);
    return scene;
}

bool RunLuaLoop(benchmark::State& state, lua_State* L, const std::string& body, int nCalls,
                const std::string& before, const std::string& after)
{
    // The body shares its line with the closing "end", so it must not finish with a Lua line
    // comment; `before` and `after` have lines of their own.
    const std::string chunk = "function loop()\n " + before + "\n for i = 1, " + std::to_string(nCalls) + " do " +
                              body + " end\n " + after + "\nend";
    if (luaL_dostring(L, chunk.c_str()) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        return false;
    }
    auto run = [L] {
        lua_getglobal(L, "loop");
        lua_pcall(L, 0, 0, 0);
    };
    run();  // warm
    // Taken after the warm run, so compiling the chunk and first-time growth of Lua's tables stay
    // out of the count.
    const unsigned long nAllocs = Allocations();
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    ReportAllocations(state, nAllocs);
    // At least 1, so the division below is defined even when no time was measured. For example,
    // 1000 iterations of 100 calls in 50000 µs give 2 calls per µs.
    const double us = seconds * 1e6 > 0 ? seconds * 1e6 : 1;
    state.counters["calls_per_us"] = static_cast<double>(state.iterations()) * nCalls / us;
    return true;
}

CGoods* AddGoods(CPlayer* pPlayer, const std::string& uuid, const char* orig, const std::string& props, int wornAt)
{
    // A repeated benchmark run finds its goods here and adds no second copy; `props` and `wornAt`
    // are then ignored.
    if (CGoods* held = pPlayer->GetGoodsByID(uuid.c_str())) {
        return held;
    }
    CGoods* g = new CGoods();
    // The strings are pasted in without escaping, so they must hold no bare quotes or backslashes.
    // Prop(3, 50) yields {"pid":3,"pvalue":50}, and several are joined with commas.
    const std::string json =
        std::string("{\"origname\":\"") + orig + "\",\"uuid\":\"" + uuid + "\",\"propertyarray\":[" + props + "]}";
    // The player has not been given the goods yet, so a refused one is still ours to delete.
    if (!g->json_decode(json.c_str())) {
        delete g;
        return nullptr;
    }
    pPlayer->AddGoods(g, false);
    // Position 0 is a valid place to wear something; the default -1 leaves the goods in the bag.
    // For worn goods, the bag slot AddGoods filled is emptied first, so the same pointer does not
    // sit in both bag and equipment.
    if (wornAt >= 0) {
        for (int i = 0; i < CPlayer::kBagSlots; ++i) {
            if (pPlayer->GetGoodsInBag(i) == g) pPlayer->SetGoodsInBags(i, nullptr, false);
        }
        pPlayer->SetGoodsInEquip(wornAt, g);
    }
    return g;
}

std::string Prop(int id, int value)
{
    return "{\"pid\":" + std::to_string(id) + ",\"pvalue\":" + std::to_string(value) + "}";
}

}  // namespace bench

namespace {

// Shared by the four operator new forms below; null means out of memory, and the caller decides
// whether that throws.
void* countedAlloc(std::size_t size) noexcept
{
    // Relaxed order is enough: only the total matters, and no other data is published through the
    // counter.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, while operator new must give a
    // real pointer for size 0.
    return std::malloc(size ? size : 1);
}

}  // namespace

// Every plain form is replaced, so that arrays and nothrow calls are counted
// too and each pairs with free() even where a sanitizer runtime brings its own.
void* operator new(std::size_t size)
{
    if (void* p = countedAlloc(size))
        return p;
    // The plain forms may not return null, since a new expression uses their result without
    // testing it.
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    if (void* p = countedAlloc(size))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return countedAlloc(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return countedAlloc(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

// The sized forms ignore the size, as free() finds the block from its pointer alone.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

// Called when a constructor throws inside a new (std::nothrow) expression, so it must release
// memory the same way.
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
