#pragma once
// Page of page-table slot 22 (layout "chatpage.xml"): the town chat strip.
// Only what the chat room calls is here: it takes a copy of every message the
// room accepts and counts its lines; the room resets the count.

#include <cstdint>

#include "interface/social/ChatRoomPage.h"
#include "vxUI/vxDialog.h"

class CChatPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // A message of the chat room, not yet laid out for the strip.
    void AddChatContent(CChatRoomPage::tagMSGInfo msg, bool bPlainSplit)
    {
        m_lastMsg = std::move(msg);
        m_bLastPlainSplit = bPlainSplit;
        ++m_nLineNum;
    }

    int32_t m_nLineNum = 0;
    CChatRoomPage::tagMSGInfo m_lastMsg;
    bool m_bLastPlainSplit = false;
};
