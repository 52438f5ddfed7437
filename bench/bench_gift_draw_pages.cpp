// The gift-bag list and the lucky draw: one town frame (GameManager::visit)
// with the gift list showing 40 gifts of one chapter while its list scrolls up
// and down, and with the lucky draw's three panels sliding open and closed,
// in µs per frame and operator new calls per frame once warm (0 expected).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "data/GiftBagDataMgr.h"
#include "game/GameManager.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/activities/LuckyDrawPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

void BM_GiftDrawPages_FortyGifts(benchmark::State& state)
{
    cc::clock::ManualClock clock(1780315200LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-gifts/", 30);
    if (!pManager) return;
    GiftBagDataMgr::GetInstance()->LoadData();
    CGiftBagListPage* pPage = pManager->GetInterface()->GetGiftBagListPage();
    pPage->Open(1, 1);
    if (pPage->m_mapShowGifts.empty()) {
        state.SkipWithError("the sample catalogue has no gift in tab 1, chapter 1");
        return;
    }
    const tagLiBaoInfo first = pPage->m_mapShowGifts.begin()->second;
    for (int i = 1; i <= 40; ++i) {
        tagLiBaoInfo& g = pPage->m_mapShowGifts[i];
        g = first;
        g.index = 100 + i;
        g.giftindex = i;
        g.bcanget = i % 3 != 0;
        g.bgot = i % 5 == 0;
    }
    const CGiftBagListPage::RowGeometry geometry = pPage->GiftGeometry();
    const float fMax = CGiftBagListPage::MaxOffset(geometry, pPage->m_mapShowGifts.size());
    float fStep = 12.0f;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        float& fOffset = pPage->m_giftList.fOffset;
        fOffset += fStep;
        if (fOffset >= fMax || fOffset <= 0.0f) {
            fStep = -fStep;
        }
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    state.counters["gifts"] = static_cast<double>(pPage->m_mapShowGifts.size());
    pPage->Close();
}
BENCHMARK(BM_GiftDrawPages_FortyGifts)->Unit(benchmark::kMicrosecond);

void BM_GiftDrawPages_SlidingPanels(benchmark::State& state)
{
    cc::clock::ManualClock clock(1780315200LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-draw/", 30);
    if (!pManager) return;
    pManager->GetMainPlayer()->SaveVarInt("function_choujiang", 1);
    CLuckyDrawPage* pPage = pManager->GetInterface()->GetLuckyDrawPage();
    pPage->Open(true);
    if (!pPage->IsVisible()) {
        state.SkipWithError("the lucky draw did not open (pray-cost table?)");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        for (int k = 0; k < CLuckyDrawPage::kKinds; ++k) {
            // Closed panels open, open ones close again, for ever.
            if (pPage->m_nPanelState[k] == 1) {
                pPage->OnTouchBt(3000 + k);
            } else if (pPage->m_nPanelState[k] == 3) {
                pPage->OnTouchBt(2012 + k);
            }
        }
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    pPage->Close();
}
BENCHMARK(BM_GiftDrawPages_SlidingPanels)->Unit(benchmark::kMicrosecond);

}  // namespace
