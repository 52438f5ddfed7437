// The frame's overlays: one town frame (GameManager::visit in the main loop
// with a scene and the town pages) carrying goods drops, page effects and a
// flying effect, blink highlights, attribute lines, a level-up banner, a guide
// arrow with its text bubble and the new-player guide's icon flight, next to
// the same frame without them (µs and operator new calls per frame once warm;
// 0 expected); and a touch begin, move and end routed through the game layer
// onto the input queue and taken off it (ns).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "cocoa/CCSet.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/items/BackpackPage.h"
#include "platform/CCClock.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxInput/vxInput.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"

namespace {

GameManager* PrepareTown(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-overlays/");
    if (!pManager) return nullptr;
    bench::EnsurePages(pManager);
    bench::EnterTown(pManager, "Aster", 12);
    cc::CCTime::gettimeofdayCC(&pManager->m_tLastPingSend, nullptr);
    return pManager;
}

// Starts the overlays once and keeps them running: records that end by
// themselves are started again from kept storage (no allocation).
struct Overlays {
    explicit Overlays(GameManager* m) : pManager(m)
    {
        CInterface* pInterface = m->GetInterface();
        pInterface->GetSimpleInfoPage()->ShowWindow(true);
        pInterface->GetPage(59)->ShowWindow(true);  // attribute lines are shown over the union hall
        CBackpackPage* pBag = pInterface->GetBackpackPage();
        pBag->ShowWindow(true);
        pBag->m_nCurPageIndex = 0;
        m->m_vGoodsDropOut.reserve(8);
        m->m_vGoodsFlying.reserve(8);
        drop.strName = "money";
        drop.nImageSetID = 5;
        drop.nIconID = 0;
        drop.nGoodsType = 5;
        drop.nQuality = 2;
        drop.nCount = 120;
        drop.fAlpha = 255.0f;
        m->m_vPropertyChange.reserve(8);
        m->PlayEffectOnPageControl("simpleinfopage.xml", "particles_effect/libaowupin.plist", 1004);
        m->RECTF12RECTF2TeXiao("simpleinfopage.xml", 1000, "simpleinfopage.xml", 1001,
                               "particles_effect/fasan.plist", 11, 1000000);
        // Bag slot 0 under control 5000 of the info bar; a count of -1 blinks for ever.
        m->ObtainGoodsOnPackEffect("simpleinfopage.xml", 0, 0, -1, 300);
        m->ShowArrowInPage("simpleinfopage.xml", 1004, "The bag: your goods, gems and rewards are kept here");
        m->NewGuide_AddFly(5, 0, RECTF{100, 140, 500, 540});
        m->NewGuide_Begin(false, RECTF{12, 80, 540, 608}, -1, -1, "", "");
        m->m_bDisableInput = false;
        m->m_bNewGuideBlockedInput = false;
    }

    void Keep()
    {
        GameManager* m = pManager;
        const uint32_t now = vx::time::GetCurTime();
        if (m->m_vGoodsDropOut.empty() && !m->m_bDropLaunched) {
            for (int i = 0; i < 4; ++i) {
                drop.nQuality = i;
                m->m_vGoodsDropOut.push_back(drop);
            }
        }
        if (m->m_vPropertyChange.empty()) {
            m->SetFourPorpertyChange(1, 25);
            m->SetFourPorpertyChange(3, -7);
        }
        if (!m->m_bRenderLevelUp) {
            m->m_bRenderLevelUp = true;
        }
        // The guide's flight runs through its showcase, flight and landing, then again.
        if (static_cast<int32_t>(m->NewGuide_FlyEndTime - now) < 100) {
            m->NewGuide_IsBegin = true;
            m->NewGuide_BeginFly = false;
            m->NewGuide_FlyEndTime = now + 3000;
        }
        m->m_bShowArrow = true;
        if (m->m_vTopicDraw.empty()) {
            ++lostBlinks;
        }
    }

    GameManager* pManager;
    GameManager::goodsDropOut drop;
    int lostBlinks = 0;
};

void RunTownFrames(benchmark::State& state, bool bOverlays)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = PrepareTown(state);
    if (!pManager) return;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    pPlayer->SaveVarInt("mainbar_hicon_8", 1);
    CGoods goods;
    goods.json_decode("{\"origname\":\"sword_01\",\"uuid\":\"bench-1\",\"propertyarray\":[]}");
    pPlayer->SetGoodsInBags(0, bOverlays ? &goods : nullptr, false);
    Overlays* pOverlays = bOverlays ? new Overlays(pManager) : nullptr;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        if (pOverlays) pOverlays->Keep();
        pManager->visit();
    };
    // Warm: every overlay has run through its phases (drops launched and landed,
    // the banner shown to its end, the guide flight through its landing).
    for (int i = 0, n = bench::WarmFrames(400); i < n; ++i) frame();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        frame();
    }
    bench::ReportAllocations(state, before);
    if (pOverlays) {
        state.counters["drops_flying"] = static_cast<double>(pManager->m_vGoodsFlying.size());
        state.counters["page_effects"] = static_cast<double>(pManager->m_vRect2RectTeXiao.size());
        delete pOverlays;
        pManager->ReleaseOverlayEffects();
        pManager->m_vGoodsDropOut.clear();
        pManager->m_vGoodsFlying.clear();
        pManager->m_bDropLaunched = pManager->m_bDropTimeMarked = false;
        pManager->m_vPropertyChange.clear();
        pManager->m_vTopicDraw.clear();
        pManager->m_bRenderLevelUp = pManager->m_bShowArrow = false;
        pManager->NewGuide_IsBegin = pManager->NewGuide_ShowShadow = false;
        pManager->NewGuide_SingleTable.clear();
    }
}

void BM_Overlays_TownFrame(benchmark::State& state)
{
    RunTownFrames(state, true);
}
BENCHMARK(BM_Overlays_TownFrame)->Unit(benchmark::kMicrosecond);

void BM_Overlays_TownFrameWithout(benchmark::State& state)
{
    RunTownFrames(state, false);
}
BENCHMARK(BM_Overlays_TownFrameWithout)->Unit(benchmark::kMicrosecond);

// A finger down, moved and lifted in the open town (the stick side) through
// the game layer's handlers, then the three queued events taken off the queue.
void BM_Overlays_TouchBeginMoveEnd(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = PrepareTown(state);
    if (!pManager) return;
    vx::input::Manager* pInput = vx::input::Manager::GetInstance();
    cc::CCTouch touch;  // outlives the set, which releases it
    cc::CCSet set;
    set.addObject(&touch);
    const auto once = [&] {
        touch.setTouchInfo(1, 150.0f, 480.0f);
        pManager->ccTouchesBegan(&set, nullptr);
        touch.setTouchInfo(1, 190.0f, 470.0f);
        pManager->ccTouchesMoved(&set, nullptr);
        pManager->ccTouchesEnded(&set, nullptr);
        pInput->Update();
        pInput->Update();
        pInput->Update();
    };
    for (int i = 0, n = bench::WarmFrames(100); i < n; ++i) once();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        once();
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_Overlays_TouchBeginMoveEnd)->Unit(benchmark::kNanosecond);

}  // namespace
