/*
 * Gathers prompts from two call forms into one queue.
 */
#pragma once
// The game-prompt page (page-table slot 29): queued feature prompts.

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CGamePromptPage : public vx::ui::Dialog {
public:
    // One record serves both overloads: the named form fills strName, a and strText, leaving b, c
    // and d at 0.
    struct tagPrompt {
        int a = 0, b = 0, c = 0, d = 0;
        std::string strName;
        std::string strText;
    };

    void AddPromptNow(int a, int b, int c, int d, const char* pszText);
    void AddPromptNow(const char* pszName, int nValue, const char* pszText);

    std::vector<tagPrompt> m_listPrompt;
};
