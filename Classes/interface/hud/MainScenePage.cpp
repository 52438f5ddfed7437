#include "interface/hud/MainScenePage.h"

#include "game/GameManager.h"

void CMainScenePage::BeginTalk(int nState)
{
    m_bTalkTextShown = false;
    GameManager::GetInstance()->m_nTalkState = nState;
}

void CMainScenePage::SetMainPlayerTalkText(int nTextID)
{
    m_nTalkerID = 0;
    m_nTalkTextID = nTextID;
    m_strTalkText.clear();
    BeginTalk(1);
}

void CMainScenePage::SetMainPlayerTalkText(const char* pszText)
{
    m_nTalkerID = 0;
    m_nTalkTextID = 0;
    m_strTalkText = pszText ? pszText : "";
    BeginTalk(1);
}

void CMainScenePage::SetMonsterTalkText(int nMonsterID, int nNameID, int nTextID)
{
    m_nTalkerID = nMonsterID;
    m_strTalker = std::to_string(nNameID);
    m_nTalkTextID = nTextID;
    m_strTalkText.clear();
    BeginTalk(2);
}

void CMainScenePage::SetMonsterTalkText(int nMonsterID, const char* pszText, int /*nThird*/)
{
    m_nTalkerID = nMonsterID;
    m_strTalker.clear();
    m_nTalkTextID = 0;
    m_strTalkText = pszText ? pszText : "";
    BeginTalk(2);
}

void CMainScenePage::SetMonsterTalkText(const char* pszName, const char* pszText, int /*nThird*/)
{
    m_nTalkerID = 0;
    m_strTalker = pszName ? pszName : "";
    m_nTalkTextID = 0;
    m_strTalkText = pszText ? pszText : "";
    BeginTalk(2);
}

void CMainScenePage::EndTalk()
{
    m_bTalkTextShown = true;
    GameManager::GetInstance()->m_nTalkState = 0;
}

bool CMainScenePage::ShowTalkEnd()
{
    m_bTalkTextShown = true;
    return true;
}
