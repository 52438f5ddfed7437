/*
 * Filters and queues notice lines, remembering the last accepted one apart from the queue, and
 * writes colours as hexadecimal text.
 */
#include "interface/PromptPage.h"

#include "GameManager.h"
#include "scene/Scene.h"

void CPromptPage::Addprompt(std::string strText)
{
    if (strText.empty() || strText == m_strLast) {
        return;
    }
    CScene* pScene = GameManager::GetInstance()->GetCurrentScene();
    if (pScene && pScene->GetSceneID() == 998) {
        return;
    }
    m_strLast = strText;
    m_listPrompt.push_back(std::move(strText));
    if (!IsVisible()) {
        vx::ui::Dialog::Open();
    }
}

std::string CPromptPage::ChangeUintColor2Str(unsigned int dwColor, int nWidth)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out = "#";
    for (int i = nWidth - 1; i >= 0; --i) {
        // Digits past the eighth are '0', which also keeps the shift below 32 bits. 0x00ccff with
        // width 6 gives "#00ccff".
        out += i < 8 ? kHex[(dwColor >> (i * 4)) & 0xF] : '0';
    }
    return out;
}
