#include <cstdlib>
#include <string_view>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/DailyTaskPage.h"
#include "interface/activities/TaskPage.h"
#include "interface/framework/Interface.h"
#include "scene/Player.h"
#include "scene/TaskNpc.h"
#include <set>

namespace {

int Occupation()
{
    CPlayer* p = GetMainPlayer();
    return p ? static_cast<int>(p->GetOcupation()) : 0;
}

const char* TaskNpcCell(zConfigTable* pTable, int nTaskID, int nState)
{
    const char* pszColumn = nState == 3 ? "TACCEPTNPC" : nState == 2 ? "TFINISHNPC" : nState == 1 ? "TTARGETRANSNPC"
                                                                                                 : nullptr;
    return pszColumn ? pTable->cell(static_cast<uint32_t>(nTaskID), pszColumn) : "";
}

}  // namespace

int CTaskPage::GetTaskNextTaskId(int nTaskID)
{
    zConfigTable* pTable = GetTaskTable();
    return pTable && nTaskID > 0 ? pTable->cellToInt32(static_cast<uint32_t>(nTaskID), "NEXTTASKID") : 0;
}

void CTaskPage::GetTaskPreTaskList(int nTaskID, std::set<int>& setOut)
{
    setOut.clear();
    zConfigTable* pTable = GetTaskTable();
    // A cycle in the table ends at the first id seen again.
    for (int n = nTaskID; pTable && n > 0;) {
        const int nPre = pTable->cellToInt32(static_cast<uint32_t>(n), "PRETASKID");
        if (nPre <= 0 || !setOut.insert(nPre).second) {
            break;
        }
        n = nPre;
    }
}

bool CTaskPage::IsFindSameNpc(int nTaskID, int nState, const char* pszNpc)
{
    zConfigTable* pTable = GetTaskTable();
    if (!pTable || !pszNpc || !*pszNpc) {
        return false;
    }
    const char* pszCell = TaskNpcCell(pTable, nTaskID, nState);
    return *pszCell && IsSameTaskNpc(pszNpc, pszCell, Occupation()) == 1;
}

bool CTaskPage::IsHaveTaskOnNpc(const char* pszNpc, std::set<int>& setOut)
{
    setOut.clear();
    zConfigTable* pTable = GetTaskTable();
    CPlayer* pPlayer = GetMainPlayer();
    if (!pTable || !pszNpc || !*pszNpc || !pPlayer) {
        return false;
    }
    const int nOcc = static_cast<int>(pPlayer->GetOcupation());
    const int nLevel = pPlayer->GetLevel();
    const int nAccept = pTable->rowIndex("TACCEPTNPC");
    const int nFinish = pTable->rowIndex("TFINISHNPC");
    const int nLevelColumn = pTable->rowIndex("TLEVEL");
    const int nColumns = pTable->columnCount();
    for (const auto& row : pTable->rows()) {
        const zConfigTable::Row& cells = row.second;
        auto at = [&](int i) { return i < nColumns && i < static_cast<int>(cells.size()) ? cells[i] : ""; };
        if (std::atoi(at(nLevelColumn)) > nLevel) {
            continue;
        }
        if (IsSameTaskNpc(pszNpc, at(nAccept), nOcc) || IsSameTaskNpc(pszNpc, at(nFinish), nOcc)) {
            setOut.insert(std::atoi(row.first.c_str()));
        }
    }
    return !setOut.empty();
}

bool CTaskPage::IsTaskOnNpc(int nTaskID, const char* pszNpc)
{
    zConfigTable* pTable = GetTaskTable();
    CPlayer* pPlayer = GetMainPlayer();
    if (!pTable || !pPlayer || !pszNpc || !*pszNpc || nTaskID <= 0) {
        return false;
    }
    const uint32_t nRow = static_cast<uint32_t>(nTaskID);
    if (!pTable->row(nRow) || pTable->cellToInt32(nRow, "TLEVEL") > pPlayer->GetLevel()) {
        return false;
    }
    const int nOcc = static_cast<int>(pPlayer->GetOcupation());
    return IsSameTaskNpc(pszNpc, pTable->cell(nRow, "TACCEPTNPC"), nOcc) ||
           IsSameTaskNpc(pszNpc, pTable->cell(nRow, "TFINISHNPC"), nOcc);
}

bool CTaskPage::HasTaskOnNpc(const char* pszNpc)
{
    zConfigTable* pTable = GetTaskTable();
    CPlayer* pPlayer = GetMainPlayer();
    if (!pTable || !pPlayer || !pszNpc || !*pszNpc) {
        return false;
    }
    auto it = m_mapNpcTasks.find(std::string_view(pszNpc));
    if (it == m_mapNpcTasks.end()) {
        it = m_mapNpcTasks.emplace(pszNpc, tagNpcTasks()).first;
    }
    tagNpcTasks& entry = it->second;
    if (entry.qwTable != pTable->serial() || entry.nLevel != pPlayer->GetLevel()) {
        std::set<int> setTasks;
        entry.bHas = IsHaveTaskOnNpc(pszNpc, setTasks);
        entry.qwTable = pTable->serial();
        entry.nLevel = pPlayer->GetLevel();
    }
    return entry.bHas;
}

void FreshTaskPage()
{
    CInterface* pInterface = gm::GetInterface();
    if (!pInterface) {
        return;
    }
    CTaskPage* pTasks = pInterface->GetTaskPage();
    if (pTasks && pTasks->IsVisible()) {
        pTasks->Refresh();
    }
    CDailyTaskPage* pDaily = pInterface->GetDailyTaskPage();
    if (pDaily && pDaily->IsVisible()) {
        pDaily->Refresh();
    }
    CDailyActivityPointPage* pPoints = pInterface->GetDailyActivityPointPage();
    if (pPoints && pPoints->IsVisible()) {
        pPoints->Refresh();
        pPoints->ReloadPointRewards();
    }
}
