// The friend page, one town frame (GameManager::visit) each, in µs per frame
// and operator new calls per frame once warm (0 expected): 60 friends (half
// online, half gone offline at different times) paged through their six
// screen pages one a frame, every tenth frame half dragged so that two pages
// are drawn and the slide settles, under the resource bar and the side bar.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/social/FriendPage.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

void BM_FriendsPage_SixtyFriendsPaging(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-friends/", 30);
    if (!pManager) return;
    CPlayer* pMain = pManager->GetMainPlayer();
    for (int i = 0; i < 60; ++i) {
        const std::string name = "Friend " + std::to_string(i);
        pMain->AddFriend(i % 2 == 0, 10 + i % 40, 9000 + i, 1 + i % 2, i % 2, name.c_str(), 1000 + 37 * i);
        pMain->GetFriend(9000 + i)->lastofflinetime = 1700000000 - 3000 * i * i;
    }
    CFriendPage* pFriends = pManager->GetInterface()->GetFriendPage();
    pFriends->Open();
    pFriends->UpDateFriend();
    if (!pFriends->IsVisible() || pFriends->friendList.size() != 60 || pFriends->LastPage() != 5) {
        state.SkipWithError("the sixty friends are not listed");
        return;
    }
    uint32_t nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        if (nFrame % 10 == 0) {
            pFriends->slideOffset = nFrame % 20 == 0 ? -300 : 300;
        } else if (pFriends->slideOffset == 0) {
            pFriends->currentPage = static_cast<int>(nFrame % 6);
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 300, frame);
    pFriends->Close();
}
BENCHMARK(BM_FriendsPage_SixtyFriendsPaging)->Unit(benchmark::kMicrosecond);

}  // namespace
