#pragma once
// The notice page (page-table slot 79): a queue of rich-text notice lines
// shown one at a time.

#include <deque>
#include <string>

#include "vxUI/vxDialog.h"

class CPromptPage : public vx::ui::Dialog {
public:
    // Queues one line and opens the page. Nothing is queued for an empty text,
    // in scene 998, or when the text equals the most recently queued line.
    void Addprompt(std::string strText);

    // "#" and the colour's lowest nWidth hexadecimal digits, lower case.
    static std::string ChangeUintColor2Str(unsigned int dwColor, int nWidth);

    std::deque<std::string> m_listPrompt;
    std::string m_strLast;
};
