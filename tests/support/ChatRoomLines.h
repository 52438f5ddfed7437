#pragma once
// The chat room's messages as texts: each message's runs joined, oldest first.

#include <string>
#include <vector>

#include "interface/social/ChatRoomPage.h"

inline std::string ChatRoomText(const CChatRoomPage::tagMSGInfo& msg)
{
    std::string text;
    for (const CChatRoomPage::tagMsgContent& run : msg.vContent) text += run.strText;
    return text;
}

inline std::vector<std::string> ChatRoomTexts(const CChatRoomPage::MsgList& list)
{
    std::vector<std::string> texts;
    for (const CChatRoomPage::tagMSGInfo& msg : list) texts.push_back(ChatRoomText(msg));
    return texts;
}
