/*
 * Keeps three tracker lines of task id and state, plus a map of the last state shown for each
 * task. SetMinimapTask rebuilds the lines from the player's text, while the two setters change
 * single tasks; all three also write the map. A rebuild doesn't empty the map, so a task that has
 * left the lines keeps its last state there.
 */
#include <cstdlib>
#include <cstring>

#include "GameManager.h"
#include "interface/MiniMapPage.h"
#include "scene/Player.h"

int CMiniMapPage::GetCurQuestId(int nLine) const
{
    return nLine >= 0 && nLine < kQuestLines ? m_nQuestID[nLine] : -1;
}

int CMiniMapPage::GetCurQuestState(int nLine) const
{
    return nLine >= 0 && nLine < kQuestLines ? m_nQuestState[nLine] : 0;
}

void CMiniMapPage::SetQuestState(int nTaskID, int nState)
{
    for (int i = 0; i < kQuestLines; ++i) {
        if (m_nQuestID[i] == nTaskID) {
            m_nQuestState[i] = nState;
        }
    }
    m_mapShownState[nTaskID] = nState;
}

void CMiniMapPage::SetQuestNameByQuestId(int nTaskID, int nState)
{
    // The task's own line wins over an earlier free one, so the scan goes on after a free line is
    // found. With neither, only the map is updated.
    int nFree = -1;
    for (int i = 0; i < kQuestLines; ++i) {
        if (m_nQuestID[i] == nTaskID) {
            nFree = i;
            break;
        }
        if (nFree < 0 && m_nQuestID[i] <= 0) {
            nFree = i;
        }
    }
    if (nFree >= 0) {
        m_nQuestID[nFree] = nTaskID;
        m_nQuestState[nFree] = nState;
    }
    m_mapShownState[nTaskID] = nState;
}

void CMiniMapPage::SetMinimapTask()
{
    for (int i = 0; i < kQuestLines; ++i) {
        m_nQuestID[i] = -1;
        m_nQuestState[i] = 0;
    }
    CPlayer* pPlayer = GetMainPlayer();
    if (!pPlayer) {
        return;
    }
    // Entries "accept:id", "running:id", "finish:id" joined by ":".
    const std::string strText = pPlayer->QueryNowHaveTaskState();
    const char* p = strText.c_str();
    for (int nLine = 0; *p && nLine < kQuestLines;) {
        const char* pColon = std::strchr(p, ':');
        if (!pColon) {
            break;
        }
        const int nState = std::strncmp(p, "accept", 6) == 0 ? 3 : std::strncmp(p, "running", 7) == 0 ? 1 : 2;
        char* pEnd = nullptr;
        const long nID = std::strtol(pColon + 1, &pEnd, 10);
        m_nQuestID[nLine] = static_cast<int>(nID);
        m_nQuestState[nLine] = nState;
        m_mapShownState[static_cast<int>(nID)] = nState;
        ++nLine;
        p = *pEnd == ':' ? pEnd + 1 : pEnd;
    }
}

int CMiniMapPage::GetShownQuestState(int nTaskID) const
{
    const auto it = m_mapShownState.find(nTaskID);
    return it == m_mapShownState.end() ? -1 : it->second;
}

void CMiniMapPage::GetSceneToScenePath(int nFrom, int nTo, std::map<int, tagSCENETRAININFO>& route)
{
    (void)nFrom;
    (void)nTo;
    route.clear();
}
