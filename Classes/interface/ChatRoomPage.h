#pragma once
// Page of page-table slot 31 (layout "chatroompage.xml").

#include <string>

#include "vxUI/vxDialog.h"

class CChatRoomPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Adds a chat line of the channel; the latest line is kept here until the
    // chat room proper keeps its channels.
    void decodechatcontent(char* pszName, char* pszToName, int nChannel, char* pszText, int nLength, int nValue,
                           bool bSystem)
    {
        (void)pszName;
        (void)pszToName;
        (void)nValue;
        (void)bSystem;
        m_nLastChannel = nChannel;
        m_strLastLine.assign(pszText ? pszText : "", pszText && nLength > 0 ? static_cast<size_t>(nLength) : 0);
        ++m_nLineCount;
    }

    int m_nLastChannel = 0;
    int m_nLineCount = 0;
    std::string m_strLastLine;
};
