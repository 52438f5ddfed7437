// The game manager's chat, friend, mail and union handlers with the page
// table (a main player in town 1000, every page created). Byte 0 picks the
// message, the rest follows its header: plain 1/25 (notice), 1/30 (chat line),
// 1/31 (friend request), 1/34 (friend change), 1/41 (new mail), 1/44 (mail
// deleted), 1/45 (mail list), 1/47 (mail content), 1/149 (union info), 1/156
// (members), 1/158 (one event), 1/159 (own union), 1/161 (events), 1/162
// (union buildings) after the sequence number; extended sub-ids 54 (friend
// states) and 91 (team line) after the sub-id. The mailbox is open while the
// message arrives; afterwards its first row is selected and the town chat
// strip, the mailbox, the friend page and the union page are drawn.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/social/ChatPage.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/FriendPage.h"
#include "interface/social/MailListPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "net/ClientConnect.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenTown();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameManager* pManager = GameManager::GetInstance();
    std::vector<uint8_t> cmd =
        fuzz::GameMsg(data, size, {25, 30, 31, 34, 41, 44, 45, 47, 149, 156, 158, 159, 161, 162}, {54, 91});
    CInterface* pTable = pManager->GetInterface();
    if (cmd.empty() || !pTable) {
        return 0;
    }
    CMailListPage* pMail = pTable->GetMailListPage();
    CChatPage* pStrip = pTable->GetChatPage();
    pMail->Open();
    pStrip->Open();
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    const int nFirst = pMail->MailOfRow(0);
    if (nFirst != -1) {
        pMail->m_nSelectedMail = nFirst;
    }
    pStrip->Render();
    pMail->Render();
    if (CFriendPage* pFriends = pTable->GetFriendPage()) {
        pFriends->Render();
    }
    if (CMyGameUnionInfoPage* pUnion = pTable->GetMyGameUnionInfoPage()) {
        pUnion->Render();
    }
    fuzz::EndFrame();
    // Keep what grows bounded across runs.
    pMail->Close();
    pMail->DeletMailInfo();
    pStrip->ClearChatContent();
    pTable->GetChatRoomPage()->ClearMsg();
    pTable->HideAll();
    vx::net::g_curSendSize = 0;
    return 0;
}
