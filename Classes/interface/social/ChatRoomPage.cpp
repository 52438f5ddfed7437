#include "interface/social/ChatRoomPage.h"

#include <cstring>

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PageText.h"
#include "vxTool/VoiceMessage.h"

void CopyNoticeToChatRoom(const std::string& strText, size_t nBufferSize)
{
    CInterface* pTable = gm::GetInterface();
    CChatRoomPage* pChat = pTable ? pTable->GetChatRoomPage() : nullptr;
    if (!pChat) {
        return;
    }
    char szLine[2048];
    CopyTextCut(szLine, nBufferSize < sizeof(szLine) ? nBufferSize : sizeof(szLine), strText.c_str());
    char szEmpty1[1] = "", szEmpty2[1] = "";
    pChat->decodechatcontent(szEmpty1, szEmpty2, 3, szLine, static_cast<int>(std::strlen(szLine)), 0, true);
}

void CChatRoomPage::OnRecieveVoice(const char* pszName, const char* pszReceiver, int nChannel,
                                   const char* pszVoiceID, int nLength, int nTime)
{
    tagVoiceEntry entry;
    entry.strName = pszName ? pszName : "";
    entry.strReceiver = pszReceiver ? pszReceiver : "";
    entry.nChannel = nChannel;
    entry.strVoiceID = pszVoiceID ? pszVoiceID : "";
    entry.nLength = nLength;
    entry.nTime = nTime;
    m_vVoices.push_back(std::move(entry));
}

void CChatRoomPage::OnGetVoiceData(const char* pszVoiceID, int nLength, const char* pData)
{
    std::string path;
    if (!GameManager::GetInstance()->SaveVoiceRecord(pszVoiceID, pData, nLength, path)) {
        return;
    }
    cc::PlaySpxSound(path.c_str());
    m_strLastVoicePath.swap(path);
}
