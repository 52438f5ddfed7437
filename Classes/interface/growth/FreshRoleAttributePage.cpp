#include "interface/growth/FreshRoleAttributePage.h"

#include <algorithm>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "scene/CGoods.h"
#include "scene/Player.h"

namespace {

const size_t kMaxFunctions = 8;

}  // namespace

bool CFreshRoleAttributePage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    LoadAllEquipUpgradeOrStarAddProTable();
    ReadFunctionData();
    return true;
}

void CFreshRoleAttributePage::ReadFunctionData()
{
    zConfigTable* pTable = GetRoleFunctionTable();
    if (!pTable) {
        return;
    }
    m_vFunctions.clear();
    for (const auto& row : pTable->rows()) {
        if (m_vFunctions.size() >= kMaxFunctions) {
            break;
        }
        const char* pszRow = row.first.c_str();
        FUNCTIONBOUTTON entry;
        entry.dwSortID = pTable->cellToUInt32(pszRow, "sortid");
        entry.dwIconID = pTable->cellToUInt32(pszRow, "iconid");
        entry.dwImageSetID = pTable->cellToUInt32(pszRow, "imagesetid");
        entry.dwTaskID = pTable->cellToUInt32(pszRow, "pertaskid");
        entry.strCallFunction = pTable->cell(pszRow, "callfunction");
        entry.strScriptVariable = pTable->cell(pszRow, "scriptvariable");
        m_vFunctions.push_back(entry);
    }
    std::sort(m_vFunctions.begin(), m_vFunctions.end(), &FunctionsSortSeria);
}

void CFreshRoleAttributePage::FreshDescinfo(int nPosition)
{
    GameManager* gm = GameManager::GetInstance();
    CPlayer* pMain = gm->GetMainPlayer();
    const CGoods* pWorn = pMain && nPosition >= 1 && nPosition <= 9 ? pMain->GetGoodsByPosInEquip(nPosition) : nullptr;
    CGoodDesc2Page* pBuilder = gm->GetInterface() ? gm->GetInterface()->GetGoodDesc2Page() : nullptr;
    if (!pWorn || !pBuilder || m_strDescUUID == pWorn->GetUUID()) {
        return;
    }
    m_strDescUUID = pWorn->GetUUID();
    m_descHead.clear();
    m_descBody.clear();
    unsigned int nMoney = 0, nGold = 0;
    pBuilder->SetGoodDescLineInfoLeft(m_strDescUUID.c_str(), m_descHead, m_descBody, nMoney, nGold, 0, nullptr);
}
