/*
 * Carries a scene change over two steps: EnterScene stores the target and PreEnterStep later reads
 * it, so EnterScene must come first.
 */
#include "interface/WaitingEnterScenePage.h"

#include "GameManager.h"

void CWaitingEnterScenePage::EnterScene(int nSceneID, int nValue)
{
    m_nSceneID = nSceneID;
    m_nValue = nValue;
    m_bLoadingDone = false;
    g_clientChange = false;
    GameManager::GetInstance()->SetGameState(E_WAITINGENTERSCENE);
}

void CWaitingEnterScenePage::PreEnterStep()
{
    GameManager::GetInstance()->PreEnterScene(m_nSceneID, m_nValue);
}
