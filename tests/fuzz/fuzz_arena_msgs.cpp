// The game manager's arena, ranking and PvP handlers with the page table.
// Byte 0 picks the message, the rest follows its header: plain 1/56, 61, 101,
// 120, 121, 201, 206, 220, 221, 223 after the sequence number; extended
// sub-ids 275, 281, 305, 401, 403 after the sub-id. After each message the
// arena hub is built from the history (1/220) and drawn, a VS screen the
// opponent list (1/56) opened is drawn and its players removed, and the
// five-against-one room list, opened before the message, draws the rooms it
// received (1/247 sub-id 305); the drill ground, whose cards the drill update
// (sub-id 401) rebuilt, is opened and drawn. The rankings, open while the
// message is handled, draw each of their lists.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/arena/SiDouRoomPage.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/arena/YanWuChangPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/arena/TheArenaFightPreparePage.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenTown();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GameManager* s_pManager = [] {
        GameManager* p = GameManager::GetInstance();
        CPlayer* pPlayer = p->GetMainPlayer();
        if (!pPlayer) {
            pPlayer = new CPlayer();
            pPlayer->SetID(7001);
            p->SetMainPlayer(pPlayer);
        }
        // The player-details answer places opponents only in scene 1132.
        CScene* pScene = CScene::CreateScene(1132);
        pScene->AddObject(pPlayer);
        p->SetCurrentScene(pScene);
        return p;
    }();
    std::vector<uint8_t> cmd = fuzz::GameMsg(data, size, {56, 61, 101, 120, 121, 201, 206, 220, 221, 223},
                                             {275, 281, 305, 401, 403});
    if (cmd.empty()) {
        return 0;
    }
    CInterface* pTable = s_pManager->GetInterface();
    CSiDouRoomPage* pRooms = pTable ? pTable->GetSiDouRoomPage() : nullptr;
    if (pRooms) {
        pRooms->Open(true);
    }
    // The rankings take rows only while open.
    CTheChartsPage* pCharts = pTable ? pTable->GetTheChartsPage() : nullptr;
    if (pCharts) {
        pCharts->m_bPageOpen = true;
    }
    s_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    if (pCharts) {
        // Every list the rows could land in, drawn from its last row back.
        for (int nKind : {0, 1, 2, 3, 4, 5, 9}) {
            pCharts->m_nOpenTab = nKind;
            pCharts->FreShCurSelChapter();
            pCharts->ShowWindow(true);
            pCharts->m_fScroll = pCharts->MaxScroll();
            pCharts->Render();
        }
        pCharts->Close();
    }
    if (pRooms) {
        pRooms->Render();
        pRooms->m_vecRoom.clear();
    }
    if (CInterface* pPages = pTable) {
        CTheArenaFightPreparePage* pVs = pPages->GetTheArenaFightPreparePage();
        if (pVs->IsVisible()) {
            pVs->Render();
        }
        pVs->ClearVsPlayerInfo();
        CTheArenaDirectPage* pHub = pPages->GetTheArenaDirectPage();
        pHub->TrueOpen();
        pHub->Render();
        CYanWuChangPage* pDrill = pPages->GetYanWuChangPage();
        pDrill->Open(true);
        pDrill->Render();
        pDrill->Close();
        pPages->HideAll();
        fuzz::EndFrame();
    }
    // Keep what grows bounded across runs: players the messages added go.
    if (CScene* pScene = s_pManager->GetCurrentScene()) {
        pScene->DeleteAllChildObject(s_pManager->GetMainPlayer());
    }
    s_pManager->GetMainPlayer()->GetArenaRecords().clear();
    vx::net::g_curSendSize = 0;
    return 0;
}
