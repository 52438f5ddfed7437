// The role page's equipment description panel: one town frame
// (GameManager::visit) plus the panel's frame work, sliding in and out and
// drawing a gliding 40-line description of a worn item with two gems, in µs
// per frame and operator new calls per frame once warm (0 expected); and the
// line build of that item (µs per GetGoodDesc).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "platform/CCClock.h"
#include "platform/CCFileUtils.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// Ends in a slash because the layout paths below are appended to it directly.
const char* const kFolder = "/tmp/veilbench-rolepanel/";

// The panel's controls alone, at the places the role page gives them.
const char* const kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<Dialog text="" style="" rect="0,0,960,640" image_rect="" imagesetID="0" fontID="0">
<Control>
<Static id="6000" text="" style="HWS_VISIBLE," rect="560,40,380,560" imagesetID="0" fontID="0"/>
<Static id="6001" text="" style="HWS_VISIBLE," rect="570,50,40,40" imagesetID="0" fontID="0"/>
<Static id="6002" text="" style="HWS_VISIBLE," rect="580,200,340,300" imagesetID="0" fontID="0"/>
<Static id="6003" text="" style="HWS_VISIBLE," rect="600,520,60,60" imagesetID="0" fontID="0"/>
<Static id="6004" text="" style="HWS_VISIBLE," rect="700,520,60,60" imagesetID="0" fontID="0"/>
<Static id="6005" text="" style="HWS_VISIBLE," rect="800,520,60,60" imagesetID="0" fontID="0"/>
<Static id="6007" text="" style="HWS_VISIBLE," rect="580,60,80,80" imagesetID="0" fontID="0"/>
<Static id="6008" text="" style="HWS_VISIBLE," rect="680,60,40,40" imagesetID="0" fontID="0"/>
<Static id="6009" text="" style="HWS_VISIBLE," rect="720,60,40,40" imagesetID="0" fontID="0"/>
<Static id="6010" text="" style="HWS_VISIBLE," rect="760,60,40,40" imagesetID="0" fontID="0"/>
<Static id="6011" text="" style="HWS_VISIBLE," rect="800,60,40,40" imagesetID="0" fontID="0"/>
<Static id="6012" text="" style="HWS_VISIBLE," rect="840,60,40,40" imagesetID="0" fontID="0"/>
<Static id="6013" text="" style="HWS_VISIBLE," rect="880,60,40,40" imagesetID="0" fontID="0"/>
<Static id="6014" text="" style="HWS_VISIBLE," rect="680,110,240,40" imagesetID="0" fontID="0"/>
<Static id="6015" text="" style="HWS_VISIBLE," rect="900,40,40,40" imagesetID="0" fontID="0"/>
<Static id="6016" text="" style="HWS_VISIBLE," rect="580,200,340,30" imagesetID="0" fontID="0"/>
</Control>
</Dialog>
)";

// Builds a page of its own on top of a prepared town, with a described item worn in position 1.
// The manager comes back through the reference; a null page means that the town, the folder or the
// layout could not be had, and callers then simply return.
std::unique_ptr<CFreshRoleAttributePage> PreparePanel(benchmark::State& state, GameManager*& pManager)
{
    pManager = bench::PrepareTown(state, kFolder, 30);
    if (!pManager) return nullptr;
    // The folder is named after the design size, read once the town is prepared: 960 by 640 gives
    // layout/interface/960x640 under kFolder.
    const std::string strDir = std::string(kFolder) + "layout/interface/" +
                               std::to_string(vx::graphics::GetDesignWidth()) + "x" +
                               std::to_string(vx::graphics::GetDesignHeight());
    // With -p an existing folder counts as success, so the second benchmark passes here too.
    std::string strMake = "mkdir -p '" + strDir + "'";
    if (std::system(strMake.c_str()) != 0) return nullptr;
    if (FILE* f = std::fopen((strDir + "/rolepanelbench.xml").c_str(), "wb")) {
        std::fputs(kLayout, f);
        std::fclose(f);
    }
    cc::CCFileUtils* pFiles = cc::CCFileUtils::sharedFileUtils();
    // The bench layout folder goes in front and the earlier search paths follow in their old
    // order, so other files can still be found through them.
    std::vector<std::string> paths{std::string(kFolder) + "layout/"};
    for (const std::string& p : pFiles->getSearchPaths()) paths.push_back(p);
    pFiles->setSearchPaths(paths);
    auto pPage = std::make_unique<CFreshRoleAttributePage>();
    if (!pPage->Create("rolepanelbench.xml")) {
        state.SkipWithError("panel layout not found");
        return nullptr;
    }
    CPlayer* pPlayer = pManager->GetMainPlayer();
    // Both benchmarks come through here; a player that already holds the item keeps it, and no
    // second one with the same uuid is made.
    if (!pPlayer->GetGoodsByID("bench-panel")) {
        // Long description text (wrapped into many lines) and every base attribute.
        vx::language::ParseLineString(
            "196200,A long description of a sword that was forged in the far north and carried through many wars "
            "by the guard of the old king; its edge never dulls and its weight never tires the hand that holds "
            "it, so that a soldier may fight from dawn until night without rest and still strike as hard as at "
            "the first blow of the day, which is why the smiths of the capital still speak of it with awe and "
            "why every young fighter of the kingdom dreams of holding it once before growing old and grey");
        CGoods* g = new CGoods();
        // The property array is left open here for the loop to extend. The value under pid 205 is
        // the number that heads the language line parsed above, so the two must be changed
        // together.
        std::string json = "{\"origname\":\"sword_01\",\"uuid\":\"bench-panel\",\"propertyarray\":[{\"pid\":2,"
                           "\"pvalue\":2},{\"pid\":3,\"pvalue\":5},{\"pid\":202,\"pvalue\":30},{\"pid\":205,"
                           "\"pvalue\":196200},{\"pid\":900,\"pvalue\":12345},{\"pid\":231,\"pvalue\":3901},"
                           "{\"pid\":232,\"pvalue\":3501}";
        // Each of the twelve entries brings its own leading comma, which is why the text above
        // ends without one and the closing brackets come only after the loop.
        for (int p : {300, 301, 303, 304, 305, 306, 307, 308, 311, 312, 313, 314}) {
            json += ",{\"pid\":" + std::to_string(p) + ",\"pvalue\":100}";
        }
        json += "]}";
        g->json_decode(json.c_str());
        pPlayer->AddGoods(g, false);
        // Any bag slot holding the new item is emptied before it is put on, so the item is not in
        // the bag and worn at once. Slots are matched by pointer, so other items stay where they
        // are.
        for (int i = 0; i < CPlayer::kBagSlots; ++i) {
            if (pPlayer->GetGoodsInBag(i) == g) pPlayer->SetGoodsInBags(i, nullptr, false);
        }
        pPlayer->SetGoodsInEquip(1, g);
    }
    pPlayer->SaveVarInt("UPGRADE_OPEN", 1);
    pPlayer->SaveVarInt("STRENGTHENING_OPEN", 1);
    pPlayer->SaveVarInt("MOSAIC_OPEN", 1);
    pPage->ClntrolsReset();
    // The same position the item was put on at above; change both together.
    pPage->m_nSelectedPos = 1;
    pPage->m_nDescVisible = 10;
    return pPage;
}

// Drives the panel by hand: it writes the control states and scroll fields directly, where a
// player would use touches, so that movement never settles during the run.
void BM_RolePanel_SlidingGlidingFrame(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = nullptr;
    auto pPage = PreparePanel(state, pManager);
    if (!pPage) return;
    // The lines are built once, before the frames, so the loop measures moving and drawing them
    // and not the build.
    pPage->GetGoodDesc("bench-panel");
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        // Slide in, glide the list down and up, slide out, for ever.
        if (pPage->m_nPanelState != 0) {
            // A panel state of -1 sends every control to state 2, any other nonzero state to 1.
            // Setting the panel state back to 0 keeps this branch from restarting the slide until
            // the state is nonzero again.
            const int nState = pPage->m_nPanelState == -1 ? 2 : 1;
            for (auto& c : pPage->m_mapControls) c.second.nState = nState;
            pPage->m_nPanelState = 0;
        }
        // Restarts the glide just as its 90 frames run out. Frames 0 to 89 use 0.05, 90 to 179 use
        // -0.05, and 180 is positive again, so the equal and opposite speeds keep the list from
        // drifting one way.
        if (nFrame % 90 == 0) {
            pPage->m_descScroll.nFrames = 90;
            pPage->m_descScroll.fSpeed = (nFrame / 90) % 2 == 0 ? 0.05f : -0.05f;
        }
        ++nFrame;
        // The town frame goes first, then the panel's controls are moved and the panel is drawn
        // over it. These two calls are made here because the page was created by PreparePanel.
        pManager->visit();
        pPage->ChangeClntrols();
        pPage->EquipmentInformationRender();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["lines"] = static_cast<double>(pPage->m_vDesc.size());
    // The texture id is read from the page, so it is deleted before Destroy and before the
    // unique_ptr frees the page at the end of the function.
    vx::graphics::DeleteTexture(pPage->m_nNamePlateTexture);
    pPage->Destroy();
}
BENCHMARK(BM_RolePanel_SlidingGlidingFrame)->Unit(benchmark::kMicrosecond);

// Rebuilds the lines of the same worn item each round with no frame run or drawn, so the time is
// that of the build alone.
void BM_RolePanel_GetGoodDesc(benchmark::State& state)
{
    GameManager* pManager = nullptr;
    auto pPage = PreparePanel(state, pManager);
    if (!pPage) return;
    for (auto _ : state) {
        pPage->GetGoodDesc("bench-panel");
        // Reading the line count after each build gives the loop a result the compiler must keep.
        benchmark::DoNotOptimize(pPage->m_vDesc.size());
    }
    // Taken after the loop, so it shows the line count left by the last build, and before Destroy,
    // while the page is still intact.
    state.counters["lines"] = static_cast<double>(pPage->m_vDesc.size());
    vx::graphics::DeleteTexture(pPage->m_nNamePlateTexture);
    pPage->Destroy();
}
BENCHMARK(BM_RolePanel_GetGoodDesc)->Unit(benchmark::kMicrosecond);

}  // namespace
