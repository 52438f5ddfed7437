// The material pages, one town frame (GameManager::visit) each, in µs per
// frame and operator new calls per frame once warm (0 expected): the
// strengthening page on a worn sword with both material rows, the hint marks
// and a running ten-times pace check; the inlay page with 40 attack gems in
// its list while the list is flung up and down; the black market with 30
// offers gliding up and down its rows.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "game/ScriptResults.h"
#include "interface/equipment/InlayPage.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/items/ShoppingBlackPage.h"
#include "platform/CCClock.h"
#include "scene/CGoods.h"
#include "scene/Player.h"

namespace {

// Prepares the bag and the variables first, then shows the role page and opens the strengthening
// page on top of it, because Open is handed the role page. The clock moves 33 ms before each
// visit, so the time-driven parts of the page advance at the same pace on a fast or a slow
// machine.
void BM_MaterialPages_StrengtheningFrame(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-material/", 30);
    if (!pManager) return;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    CInterface* t = pManager->GetInterface();
    pPlayer->SaveVarInt("STRENGTHENING_OPEN", 1);
    bench::AddGoods(pPlayer, "bench-sword", "sword_01",
             bench::Prop(EGP_GOODSLEVEL, 5) + "," + bench::Prop(EGP_LEVELLIMIT, 30) + "," + bench::Prop(EGP_PINZHI, 2) + "," +
                 bench::Prop(EGP_EQUIPPOS, 1) + "," + bench::Prop(EGP_BASEATTACKADD, 120) + "," + bench::Prop(EGP_BASEHP, 300),
             1);
    bench::AddGoods(pPlayer, "bench-runes", "qianghuafuwen", bench::Prop(EGP_CURRENTACCOUNT, 3));
    CFreshRoleAttributePage* pRole = t->GetFreshRoleAttributePage();
    pRole->ShowWindow(true);
    CStrengthenEquipPage* pPage = t->GetStrengthenEquipPage();
    // Only the first of the nine marks is set, and the same array serves both the equipment marks
    // and the inlay marks.
    const int marks[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    pPage->SetUpEquipId(marks);
    pPage->SetInlayId(marks);
    // The 1 is the same number that ends the sword's AddGoods call above; the inlay benchmark
    // pairs 2 with 2 in the same way.
    pPage->Open(1, pRole);
    // Without this check a page that stayed shut would go unnoticed, and the result would be the
    // time of a bare town frame.
    if (!pPage->IsVisible()) {
        state.SkipWithError("the strengthening page did not open");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    // The page's values are read before Close, while they still describe the frames just run.
    state.counters["odds"] = pPage->m_nOdds;
    pPage->Close();
    pRole->ShowWindow(false);
}
BENCHMARK(BM_MaterialPages_StrengtheningFrame)->Unit(benchmark::kMicrosecond);

void BM_MaterialPages_InlayFlinging40Gems(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-material/", 30);
    if (!pManager) return;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    CInterface* t = pManager->GetInterface();
    pPlayer->SaveVarInt("MOSAIC_OPEN", 1);
    pPlayer->SaveVarInt("BAG_COUNT", 6);
    bench::AddGoods(pPlayer, "bench-inlay-sword", "sword_01",
             bench::Prop(EGP_GOODSTYPE, 1) + "," + bench::Prop(EGP_HOLE_GEM_GJ, 1) + "," + bench::Prop(EGP_HOLE_NUM, 4) + "," +
                 bench::Prop(EGP_HOLE_GEM_2, 3501),
             2);
    // Levels run from 1 to 6 and start over: gem 0 has level 1, gem 5 level 6, gem 6 level 1
    // again. Of the 40 gems, levels 1 to 4 get seven each and levels 5 and 6 get six. The running
    // number keeps the ids distinct although the goods names repeat.
    for (int i = 0; i < 40; ++i) {
        const int level = 1 + i % 6;
        bench::AddGoods(pPlayer, "bench-gem-" + std::to_string(i), ("gem_gj_" + std::to_string(level)).c_str(),
                 bench::Prop(EGP_GOODSTYPE, 5) + "," + bench::Prop(EGP_GEM_LEVEL, level) + "," + bench::Prop(EGP_CURRENTACCOUNT, 1));
    }
    CFreshRoleAttributePage* pRole = t->GetFreshRoleAttributePage();
    pRole->ShowWindow(true);
    CInlayPage* pPage = t->GetInlayPage();
    pPage->Open(2, pRole);
    // More than 40 gems are accepted, since the bag may hold others; the counter below reports the
    // number really listed.
    if (!pPage->IsVisible() || pPage->m_gemList.size() < 40) {
        state.SkipWithError("the inlay page did not list the 40 gems");
        return;
    }
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // A fling every 90 frames, alternately down and up the list.
        if (nFrame % 90 == 0) {
            // The fling is started by writing the page's own fields, with no touch input involved.
            // Calls 0 to 89 follow a speed of 0.8, calls 90 to 179 one of -0.8, and so on, which
            // keeps the list from resting at one end for the whole run.
            pPage->m_nFlingFrames = CInlayPage::kFlingFrames;
            pPage->m_fFlingSpeed = (nFrame / 90) % 2 == 0 ? 0.8f : -0.8f;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    state.counters["gems"] = static_cast<double>(pPage->m_gemList.size());
    state.counters["offset"] = pPage->m_fScrollOffset;
    pPage->Close();
    pRole->ShowWindow(false);
}
BENCHMARK(BM_MaterialPages_InlayFlinging40Gems)->Unit(benchmark::kMicrosecond);

// Feeds the page through InitShoppingBlackData, as a JSON reply would, and never calls Open
// itself: the check that follows depends on that call having both filled the page and shown it.
void BM_MaterialPages_BlackMarket30Offers(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-material/", 30);
    if (!pManager) return;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    CInterface* t = pManager->GetInterface();
    pPlayer->SaveVarInt("FM_CANYE_POINT", 300);
    static const char* const kGoods[] = {"sword_01", "potion_hp", "gem_gj_1", "armor_01", "ring_04", "scroll_02"};
    std::string goods;
    for (int i = 0; i < 30; ++i) {
        // The comma goes before every offer but the first, which keeps the array valid JSON. The
        // different divisors mix the cases: i = 7 gives index 8, potion_hp, not costless, sellnum
        // 4, costtype 2, costnum 80 and issell 1, while i = 0 is both costless and marked issell.
        goods += std::string(i ? "," : "") + "{\"index\":" + std::to_string(i + 1) + ",\"orgname\":\"" +
                 kGoods[i % 6] + "\",\"iscostless\":" + std::to_string(i % 5 == 0 ? 1 : 0) +
                 ",\"sellnum\":" + std::to_string(1 + i % 4) + ",\"costtype\":" + std::to_string(1 + i % 3) +
                 ",\"costnum\":" + std::to_string(10 * (i + 1)) + ",\"issell\":" + std::to_string(i % 7 == 0 ? 1 : 0) +
                 "}";
    }
    InitShoppingBlackData(("{\"lasttime\":100000,\"goods\":[" + goods + "]}").c_str());
    CShoppingBlackPage* pPage = t->GetShoppingBlackPage();
    if (!pPage->IsVisible() || pPage->m_nGoodsNum != 30) {
        state.SkipWithError("the black market did not open with 30 offers");
        return;
    }
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // A glide every 90 frames, alternately down and up the rows.
        if (nFrame % 90 == 0) {
            // The glide is given as many frames as there are between two restarts, so it is
            // renewed with the opposite sign after 90 calls, or 2.97 s of clock time.
            pPage->m_scroll.nFrames = 90;
            pPage->m_scroll.fSpeed = (nFrame / 90) % 2 == 0 ? 0.8f : -0.8f;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    state.counters["offers"] = pPage->m_nGoodsNum;
    state.counters["offset"] = pPage->m_scroll.fOffset;
    pPage->Close();
}
BENCHMARK(BM_MaterialPages_BlackMarket30Offers)->Unit(benchmark::kMicrosecond);

}  // namespace

// The goods look-up panel over the town: a long description and a five-entry
// where-to-get list, both flung up and down by the shared inertia.
#include "interface/items/SeekGoodsLockPage.h"

namespace {

// The look-up has to succeed before the panel is opened, so each step has its own check and
// message. The text and the list are then set moving together through one velocity.
void BM_MaterialPages_LookUpPanelFlinging(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-material/", 30);
    if (!pManager) return;
    CSeekGoodsLockPage* pPanel = pManager->GetInterface()->GetSeekGoodsLockPage();
    if (pPanel->LookUp("seek_blade", 1) != 1) {
        state.SkipWithError("the look-up was refused");
        return;
    }
    pPanel->Open(nullptr);
    if (!pPanel->IsVisible()) {
        state.SkipWithError("the look-up panel did not open");
        return;
    }
    // Repeats the last entry to make the list one row longer. back() needs a list that is not
    // empty, so the look-up must have found at least one guide for seek_blade.
    pPanel->m_guides.push_back(pPanel->m_guides.back());
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // A fling every 90 frames, alternately down and up.
        if (nFrame % 90 == 0) {
            // Both fields are renewed together every 90 calls, and the sign of the velocity
            // follows the number of the fling: flings 0 and 2 are positive, 1 and 3 negative.
            pPanel->m_nInertiaSteps = 90;
            pPanel->m_fVelocity = (nFrame / 90) % 2 == 0 ? 0.05f : -0.05f;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    state.counters["lines"] = pPanel->m_nLineCount;
    // Counts the repeated entry too, as it is read after the push_back.
    state.counters["rows"] = static_cast<double>(pPanel->m_guides.size());
    pPanel->Close();
}
BENCHMARK(BM_MaterialPages_LookUpPanelFlinging)->Unit(benchmark::kMicrosecond);

}  // namespace
