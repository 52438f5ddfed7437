#include "interface/hud/MainScenePage.h"

#include "game/GameManager.h"
#include "scene/Scene.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"

void CMainScenePage::BeginTalk(int nState)
{
    m_bTalkTextShown = false;
    SetSceneTalk(nState);
}

void CMainScenePage::SetSceneTalk(int nState)
{
    GameManager* gm = GameManager::GetInstance();
    if (CScene* pScene = gm->GetCurrentScene()) {
        pScene->m_bTalk = nState != 0;
    }
    gm->m_nTalkState = nState;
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

void CMainScenePage::SetFullScreenTalkText(int nTextID, int nCanSkip)
{
    m_nTalkerID = 0;
    m_nTalkTextID = nTextID;
    const char* pszText = vx::language::GetStringByID(nTextID);
    m_strTalkText = pszText ? pszText : "";
    m_bSkipForbidden = nCanSkip != 1;
    GameManager::GetInstance()->m_bDisableInput = false;
    BeginTalk(3);
}

void CMainScenePage::AddFixPosTalkText(int nTextID, int x, int y, unsigned int dwDuration, unsigned int dwColor)
{
    const char* pszText = vx::language::GetStringByID(nTextID);
    tagTalkInfo info;
    info.strText = pszText ? pszText : "";
    info.x = x;
    info.y = y;
    info.dwStart = vx::time::GetCurTime();
    info.dwDuration = dwDuration;
    info.dwColor = dwColor;
    m_vFixPosTalk.push_back(info);
    SetSceneTalk(5);
}

void CMainScenePage::EndTalk()
{
    m_bTalkTextShown = true;
    m_bKeepRageState = GameManager::GetInstance()->GetGameState() == E_FIGHTLOOP;
    SetSceneTalk(0);
}

bool CMainScenePage::ShowTalkEnd()
{
    m_bTalkTextShown = true;
    return true;
}
