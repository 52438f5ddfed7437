// The town's activity pages, one town frame (GameManager::visit) each, in µs
// per frame and operator new calls per frame once warm (0 expected):
// - the activity bar: twelve icons shown in both rows, blinking, four with a
//   badge count and three with an exclamation mark, a finger resting on one
//   of them, and every icon's square hit-tested and looked up once a frame;
// - the daily activity page under the same twelve icons: 20 rows (17 of the
//   role's daily tasks in states 1, 2 and 4 and the month-card and two
//   stamina rows), the list dragged up and down, and 5 gift boxes, two of
//   them claimable (animated), over a bar 60 points full;
// - the quest log: the main task, twelve circle tasks and four bounty tasks,
//   half of them finished (their animations running), the list dragged up
//   and down;
// - the activity list: the sample activities at level 30, the list and the
//   goods of the entry with the most goods gliding.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/HuodongPage.h"
#include "interface/activities/TaskPage.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

// Twelve icons of image set 7 in both rows, every third blinking with a badge,
// every fourth with an exclamation mark.
void ShowTwelveActivityIcons(CLuaActivityPage* pBar)
{
    pBar->SetFunctionIconWidHid(60, 10);
    for (unsigned int id = 1; id <= 12; ++id) {
        pBar->PushBackActivityInfo(id, 7, 10 + id % 8, 0, 0, "", id % 2 == 0 ? 1 : 0);
        pBar->SetShowOut(id, true);
        if (id % 3 == 0) pBar->SetShowAnim(id, true, static_cast<int>(id));
        if (id % 4 == 0) pBar->ExclamationPointTip_Any(id, true);
    }
}

void BM_ActivityBar_TwelveIcons(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-activity/", 30);
    if (!pManager) return;
    CLuaActivityPage* pBar = pManager->GetInterface()->GetLuaActivityPage();
    ShowTwelveActivityIcons(pBar);
    RECTF rcPressed;
    if (!pBar->IsVisible() || !pBar->GetActivityControlRectf(11, rcPressed)) {
        state.SkipWithError("the bar is not shown in town");
        return;
    }
    // The finger rests on icon 11 for the whole run.
    pBar->fingerDown = true;
    pBar->touchX = (rcPressed.left + rcPressed.right) / 2.0f;
    pBar->touchY = (rcPressed.top + rcPressed.bottom) / 2.0f;
    int nHits = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
        pBar->fingerDown = true;
        nHits = 0;
        for (unsigned int id = 1; id <= 12; ++id) {
            const RECTF rc = pBar->GetActivityControlRectf(id);
            nHits += pBar->BinActivityControl(POINTF{rc.left + 1.0f, rc.top + 1.0f}) ? 1 : 0;
        }
    };
    bench::RunFrames(state, 300, frame);
    state.counters["hits/frame"] = static_cast<double>(nHits);
    pBar->bar.clear();
    pBar->fingerDown = false;
}
BENCHMARK(BM_ActivityBar_TwelveIcons)->Unit(benchmark::kMicrosecond);

void BM_DailyActivityPage_RowsAndBoxes(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-daily/", 30);
    if (!pManager) return;
    CPlayer* pMain = pManager->GetMainPlayer();
    // Listed rows of the sample task table.
    const int ids[17] = {1000, 1001, 1002, 1003, 5, 7, 9, 2000001, 100002, 3001, 3, 2001, 3007, 4001, 6001, 6002, 6003};
    for (int i = 0; i < 17; ++i) {
        taskItem t;
        t.id = ids[i];
        t.state = i % 3 == 0 ? 2 : i % 3 == 1 ? 1 : 4;
        t.process = i % 5;
        t.target = 5;
        pMain->AddDailyTask(t);
    }
    pMain->SaveVarInt("FM_ACTIVE_POINT", 60);
    pMain->SaveVarInt("FM_ACITVE_REWARD_1", 1);
    CLuaActivityPage* pBar = pManager->GetInterface()->GetLuaActivityPage();
    ShowTwelveActivityIcons(pBar);
    CDailyActivityPointPage* pPage = pManager->GetInterface()->GetDailyActivityPointPage();
    pPage->Open(false);
    if (!pPage->IsVisible() || pPage->m_mapTask.size() != 20 || pPage->m_mapPointRewards.size() != 5) {
        state.SkipWithError("the page did not open with 20 rows and 5 boxes");
        return;
    }
    const float fMax = 17.0f * (pPage->m_fRowHeight + 5.0f);
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // Dragged 20 units a frame, turning at either end.
        const int nStep = nFrame++ % 120;
        pPage->m_fOffset = static_cast<float>(nStep < 60 ? nStep : 120 - nStep) / 60.0f * fMax;
        pManager->visit();
    };
    bench::RunFrames(state, 300, frame);
    state.counters["rows"] = static_cast<double>(pPage->m_mapTask.size());
    pPage->Close();
    pBar->bar.clear();
}
BENCHMARK(BM_DailyActivityPage_RowsAndBoxes)->Unit(benchmark::kMicrosecond);

void BM_QuestLog_Rows(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-questlog/", 30);
    if (!pManager) return;
    CPlayer* pMain = pManager->GetMainPlayer();
    pMain->GetMainTask() = taskItem{1001, 1, 1, 0, 3};
    const int circle[12] = {5, 7, 9, 2000001, 100002, 3, 2001, 3007, 4001, 2101, 2102, 2103};
    for (int i = 0; i < 12; ++i) {
        pMain->AddQuest(circle[i]);
        if (taskItem* t = pMain->GetTask(circle[i])) t->state = i % 2 == 0 ? 2 : 1;
    }
    const int bounty[4] = {6001, 6002, 6003, 6004};
    for (int i = 0; i < 4; ++i) pMain->SetHuntTask(i, taskItem{bounty[i], 1, i % 2 == 0 ? 2 : 1, 1 + i % 3, 5});
    CTaskPage* pPage = pManager->GetInterface()->GetTaskPage();
    pPage->Open(false);
    const size_t nRows = pPage->m_mapTask.size();
    if (!pPage->IsVisible() || nRows < 10) {
        state.SkipWithError("the quest log did not open with its rows");
        return;
    }
    const float fMax = static_cast<float>(nRows - 3) * (pPage->m_fRowHeight + 10.0f);
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        const int nStep = nFrame++ % 120;
        pPage->m_fScroll = static_cast<float>(nStep < 60 ? nStep : 120 - nStep) / 60.0f * fMax;
        pManager->visit();
    };
    bench::RunFrames(state, 300, frame);
    state.counters["rows"] = static_cast<double>(nRows);
    pPage->Close();
    pMain->ClearTask();
}
BENCHMARK(BM_QuestLog_Rows)->Unit(benchmark::kMicrosecond);

void BM_ActivityList_RowsAndGoods(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-huodong/", 30);
    if (!pManager) return;
    CHuodongPage* pPage = pManager->GetInterface()->GetHuodongPage();
    pPage->Open(false);
    const int n = static_cast<int>(pPage->m_entries.size());
    if (!pPage->IsVisible() || n <= 5) {
        state.SkipWithError("the activity list did not open with a scrolling list");
        return;
    }
    // The entry with the most goods, so that its goods scroll too.
    for (int i = 0; i < n; ++i) {
        if (pPage->m_entries[i].rewards.size() > pPage->m_entries[pPage->m_nSelected].rewards.size()) {
            pPage->m_nSelected = i;
        }
    }
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // The list and the goods flung every 60 frames, each way in turn.
        if (nFrame % 60 == 0) {
            pPage->m_list.fStep = (nFrame / 60) % 2 == 0 ? 12.0f : -12.0f;
            pPage->m_list.Fling();
            pPage->m_goods.fStep = pPage->m_list.fStep;
            pPage->m_goods.Fling();
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 300, frame);
    state.counters["entries"] = static_cast<double>(n);
    pPage->Close();
}
BENCHMARK(BM_ActivityList_RowsAndGoods)->Unit(benchmark::kMicrosecond);

}  // namespace
