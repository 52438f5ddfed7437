#pragma once
// The chat room page (page-table slot 31). Only what other pages and the
// reconnection use is here: emptying its messages and adding a line (the
// notice band and the marquee copy their texts as channel-3 lines).

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CChatRoomPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void ClearMsg() { m_vMessages.clear(); }
    // Adds a line of the channel (text of nLength bytes).
    void decodechatcontent(char* pszName, char* pszToName, int nChannel, char* pszText, int nLength, int nValue,
                           bool bSystem)
    {
        (void)pszName;
        (void)pszToName;
        (void)nValue;
        (void)bSystem;
        m_nLastChannel = nChannel;
        m_vMessages.emplace_back(pszText ? pszText : "", pszText && nLength > 0 ? static_cast<size_t>(nLength) : 0);
    }

    // A team line of the system: its text and three values.
    struct tagSystemTeamInfo {
        std::string strText;
        int nValue1 = 0;
        int nValue2 = 0;
        int nValue3 = 0;
    };
    void decodesysteaminfo(const char* pszText, int nValue1, int nValue2, int nValue3)
    {
        m_vSystemTeamInfo.push_back(tagSystemTeamInfo{pszText ? pszText : "", nValue1, nValue2, nValue3});
    }

    std::vector<std::string> m_vMessages;
    std::vector<tagSystemTeamInfo> m_vSystemTeamInfo;
    int m_nLastChannel = 0;

    // A five-against-one room invitation line.
    struct BaInvitation {
        int nRoom = 0;
        std::string strInviter;
        int nValue = 0;
    };
    void CreateBaInvitationMsg(int nRoom, const char* pszInviter, int nValue)
    {
        m_vBaInvitation.push_back(BaInvitation{nRoom, pszInviter ? pszInviter : "", nValue});
    }
    std::vector<BaInvitation> m_vBaInvitation;
    // A voice message announced on a channel: kept until its data is fetched.
    struct tagVoiceEntry {
        std::string strName;
        std::string strReceiver;
        int nChannel = 0;
        std::string strVoiceID;
        int nLength = 0;
        int nTime = 0;
    };
    void OnRecieveVoice(const char* pszName, const char* pszReceiver, int nChannel, const char* pszVoiceID,
                        int nLength, int nTime);
    // The fetched data of a voice message: saved as its voice record and
    // played. Nothing for a refused id or an empty body.
    void OnGetVoiceData(const char* pszVoiceID, int nLength, const char* pData);

    std::vector<tagVoiceEntry> m_vVoices;
    // Path of the voice record saved last (empty before the first).
    std::string m_strLastVoicePath;
};

// Copies the text (cut at a character boundary to nBufferSize - 1 bytes, at
// most 2,048) into the chat room of the page table as a channel-3 system line.
void CopyNoticeToChatRoom(const std::string& strText, size_t nBufferSize);
