// The chat room, one town frame (GameManager::visit) each, in µs per frame and
// operator new calls per frame once warm (0 expected): the all tab holding 300
// messages, 50 of them voice bubbles (one playing), some lines with emoticons
// and some coloured system notices, flung up and down. Then a
// world line added to full lists (300 in the all list, 50 in the world list)
// each iteration: µs and operator new calls per line (the message and the
// town strip's copy are new records).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/social/ChatRoomPage.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

// 220 lines (some two lines long, some with two faces), 30 coloured notices
// and 50 bubbles of 5 to 54 seconds.
CChatRoomPage* ChatRoomFilled(GameManager* pManager)
{
    CChatRoomPage* pRoom = pManager->GetInterface()->GetChatRoomPage();
    pRoom->ClearMsg();
    char szName[] = "Briar", szTo[] = "";
    for (int i = 0; i < 300; ++i) {
        if (i % 6 == 0) {
            const std::string id = "bench-" + std::to_string(i);
            pRoom->OnRecieveVoice("Briar", id.c_str(), 1, "", 5 + i % 50, 1 + i % 15);
            continue;
        }
        if (i % 10 == 5) {
            std::string notice = "#00ccffnotice " + std::to_string(i) + " #ffcc00of the day";
            pRoom->decodechatcontent(szName, szTo, 3, &notice[0], static_cast<int>(notice.size()), 0, true);
            continue;
        }
        std::string text = "line " + std::to_string(i) + (i % 4 == 0 ? std::string(120, 'x') : " of the town square") +
                           (i % 7 == 0 ? " [/A3] and [/A4]" : "");
        pRoom->decodechatcontent(szName, szTo, i % 5 == 0 ? 4 : 1, &text[0], static_cast<int>(text.size()), i % 16,
                                 false);
    }
    return pRoom;
}

void BM_ChatRoom_ScrollingBubbles(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-chat/", 30);
    if (!pManager) return;
    CChatRoomPage* pRoom = ChatRoomFilled(pManager);
    pRoom->Open();
    pRoom->TurnToALLChatPage();
    // A bubble that stays "playing" for the whole run.
    pRoom->m_strPlayingVoiceID = "bench-0";
    pRoom->m_nPlayStart = 1700000000;
    if (!pRoom->IsVisible() || pRoom->m_vAllMsg.size() != 300 || pRoom->GetMaxPos() <= 0.0f) {
        state.SkipWithError("the room did not open with its messages");
        return;
    }
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // A fling every 60 frames, up then down.
        if (nFrame % 60 == 0) {
            pRoom->m_nFlingSpeed = 90;
            pRoom->m_fFlingDir = (nFrame / 60) % 2 == 0 ? 2.0f : -2.0f;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 300, frame);
    state.counters["messages"] = static_cast<double>(pRoom->m_vAllMsg.size());
    pRoom->Close();
    pRoom->ClearMsg();
}
BENCHMARK(BM_ChatRoom_ScrollingBubbles)->Unit(benchmark::kMicrosecond);

void BM_ChatRoom_LineIntoFullLists(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-chat/", 30);
    if (!pManager) return;
    CChatRoomPage* pRoom = ChatRoomFilled(pManager);
    char szName[] = "Briar", szTo[] = "";
    std::string text = "a world line of the town square";
    for (int i = 0; i < 60; ++i) {
        pRoom->decodechatcontent(szName, szTo, 1, &text[0], static_cast<int>(text.size()), 3, false);
    }
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        pRoom->decodechatcontent(szName, szTo, 1, &text[0], static_cast<int>(text.size()), 3, false);
    }
    bench::ReportAllocations(state, before);
    state.counters["all"] = static_cast<double>(pRoom->m_vAllMsg.size());
    pRoom->ClearMsg();
}
BENCHMARK(BM_ChatRoom_LineIntoFullLists)->Unit(benchmark::kMicrosecond);

}  // namespace
