// The team and hire messages as the server sends them, with the page table.
// Byte 0 picks the command, the rest follows its 6-byte header. A main player
// (7001) stands in town 1000. After each message the team page (filled by a
// member list, 1/86) is drawn when it opened, the team list (filled by 1/88)
// is opened and drawn, and the team panel is shown and drawn; the nearby
// players (1/90) fill the add-friend page and the team invitation list, which
// are drawn with the friend page's rebuilt list; then every page is hidden,
// the found players dropped and the team left, so that nothing grows from run
// to run.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/social/AddfriendPage.h"
#include "interface/social/FriendPage.h"
#include "interface/social/MyTeamMiniPage.h"
#include "interface/social/MyTeamPage.h"
#include "interface/social/TeamInvitationListPage.h"
#include "interface/social/TeamListPage.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenTown();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint8_t kParams[] = {80,  82,  83,  85,  86,  87,  88,  90,  137, 98,  100, 104,
                                      105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 116, 118};
    if (size < 1) {
        return 0;
    }
    GameManager* pManager = GameManager::GetInstance();
    std::vector<uint8_t> cmd(6, 0);
    cmd[0] = 1;
    cmd[1] = kParams[data[0] % sizeof(kParams)];
    cmd.insert(cmd.end(), data + 1, data + size);
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    if (CInterface* pPages = pManager->GetInterface()) {
        CMyTeamPage* pTeam = pPages->GetMyTeamPage();
        if (pTeam->IsVisible()) {
            pTeam->Render();
        }
        CTeamListPage* pList = pPages->GetTeamListPage();
        pList->Open();
        pList->Render();
        CMyTeamMiniPage* pMini = pPages->GetMyTeamMiniPage();
        pMini->Open();
        pMini->Render();
        CAddfriendPage* pAdd = pPages->GetAddfriendPage();
        pAdd->ShowWindow(true);
        pAdd->Render();
        CTeamInvitationListPage* pInvite = pPages->GetTeamInvitationListPage();
        pInvite->ShowWindow(true);
        pInvite->Render();
        CFriendPage* pFriends = pPages->GetFriendPage();
        pFriends->UpDateFriend();
        pFriends->ShowWindow(true);
        pFriends->Render();
        pPages->HideAll();
        pAdd->clearplayer();
        pInvite->clearplayer();
        fuzz::EndFrame();
        pTeam->FreshMyTeam(CMyTeamPage::tagMyTeamInfo());
        pTeam->m_mapTalk.clear();
        pList->Close();
        pMini->Close();
    }
    if (CPlayer* pMain = pManager->GetMainPlayer()) {
        pMain->m_bTeamLeader = false;
        pMain->m_bInTeam = false;
    }
    vx::net::g_curSendSize = 0;
    return 0;
}
