#include "interface/social/ChatRoomPage.h"

#include <cstring>

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PageText.h"

void CopyNoticeToChatRoom(const std::string& strText, size_t nBufferSize)
{
    CInterface* pTable = GameManager::GetInstance()->GetInterface();
    CChatRoomPage* pChat = pTable ? pTable->GetChatRoomPage() : nullptr;
    if (!pChat) {
        return;
    }
    char szLine[2048];
    CopyTextCut(szLine, nBufferSize < sizeof(szLine) ? nBufferSize : sizeof(szLine), strText.c_str());
    char szEmpty1[1] = "", szEmpty2[1] = "";
    pChat->decodechatcontent(szEmpty1, szEmpty2, 3, szLine, static_cast<int>(std::strlen(szLine)), 0, true);
}
