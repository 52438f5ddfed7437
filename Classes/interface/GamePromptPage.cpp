/*
 * Both overloads append one prompt to the back of m_listPrompt, so prompts keep arrival order;
 * null strings become empty and fields an overload doesn't take keep their defaults.
 */
#include "interface/GamePromptPage.h"

void CGamePromptPage::AddPromptNow(int a, int b, int c, int d, const char* pszText)
{
    tagPrompt prompt;
    prompt.a = a;
    prompt.b = b;
    prompt.c = c;
    prompt.d = d;
    prompt.strText = pszText ? pszText : "";
    m_listPrompt.push_back(prompt);
}

void CGamePromptPage::AddPromptNow(const char* pszName, int nValue, const char* pszText)
{
    tagPrompt prompt;
    prompt.strName = pszName ? pszName : "";
    prompt.a = nValue;
    prompt.strText = pszText ? pszText : "";
    m_listPrompt.push_back(prompt);
}
