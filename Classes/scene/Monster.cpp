#include "scene/Monster.h"

#include <string>

#include "data/zConfigDB.h"
#include "vxConsole.h"
#include "vxModel/vxModelManager.h"

CMonster::CMonster()
{
    m_property.nType = TYPE_MONSTER;
}

bool CMonster::CreateByID(int nMonsterID, bool bFlag1, bool bFlag2)
{
    (void)bFlag1;
    (void)bFlag2;
    const zConfigTable* pMonster = GetMonsterTable();
    const uint32_t dwRow = static_cast<uint32_t>(nMonsterID);
    if (!pMonster || nMonsterID < 0 || !pMonster->row(dwRow)) {
        return false;
    }
    m_nMonsterID = nMonsterID;
    m_nKindType = pMonster->cellToInt32(dwRow, "TYPE");
    m_dwSleepTime = pMonster->cellToUInt32(dwRow, "SLEEPTIME");
    m_bDefaultAI = pMonster->cellToInt32(dwRow, "DEFAULTAI") != 0;
    // The model is loaded at once so that the first frames need no loading.
    vx::model::Manager::GetInstance()->GetModel(pMonster->cellToUInt32(dwRow, "MODELID"));
    const uint32_t dwBase = pMonster->cellToUInt32(dwRow, "BASEID");
    if (const zConfigTable* pBase = GetMonsterBaseTable()) {
        SetMaxHP(pBase->cellToUInt32(dwBase, "HP"));
        SetHP(GetMaxHP());
        SetMaxMP(pBase->cellToUInt32(dwBase, "MP"));
        SetMP(GetMaxMP());
        SetFinalXSpeed(pBase->cellToFloat(dwBase, "SPEED"));
        AddDeadSound(pBase->cell(dwBase, "DEADSOUND"));
    }
    return true;
}

// ---- Monsters the server sends ----

namespace {

// A JSON number (integer or real) truncated toward zero; 0 when absent.
double NumberOf(json_t* pObject, const char* pszKey)
{
    json_t* p = json_object_get(pObject, pszKey);
    return json_is_number(p) ? json_number_value(p) : 0.0;
}

int IntOf(json_t* pObject, const char* pszKey)
{
    const double d = NumberOf(pObject, pszKey);
    return d >= -2147483648.0 && d <= 2147483647.0 ? static_cast<int>(d) : 0;
}

uint32_t UIntOf(json_t* pObject, const char* pszKey)
{
    const double d = NumberOf(pObject, pszKey);
    return d >= 0.0 && d <= 4294967295.0 ? static_cast<uint32_t>(d) : 0u;
}

}  // namespace

int CMonster::json_decode(const std::string& strText)
{
    json_t* pRoot = json_loadb(strText.data(), strText.size(), 0, nullptr);
    const int nResult = json_decode(pRoot);
    json_decref(pRoot);
    return nResult;
}

int CMonster::json_decode(json_t* pRoot)
{
    if (!json_is_object(pRoot)) {
        return 0;
    }
    if (json_t* pExtra = json_object_get(pRoot, "extrarray"); json_is_array(pExtra)) {
        for (size_t i = 0; i < json_array_size(pExtra) && i < 5; ++i) {
            json_t* p = json_array_get(pExtra, i);
            const double d = json_is_number(p) ? json_number_value(p) : 0.0;
            SetExtraValue(static_cast<int>(i), d >= -2147483648.0 && d <= 2147483647.0 ? static_cast<int>(d) : 0);
        }
    }
    CreateByID(IntOf(pRoot, "index"), true, false);
    vx::console::OutputEx(11, "json Decode Monster [%d]\n", IntOf(pRoot, "index"));
    const uint32_t dwHP = UIntOf(pRoot, "hp");
    SetHP(dwHP < GetMaxHP() ? dwHP : GetMaxHP());
    m_property.dwID = UIntOf(pRoot, "monsterid");
    SetMaxHP(UIntOf(pRoot, "maxhp"));
    SetPosX(static_cast<float>(NumberOf(pRoot, "xpos")));
    SetPosY(static_cast<float>(NumberOf(pRoot, "ypos")));
    if (json_object_get(pRoot, "ignoreonstage")) {
        m_nIgnoreOnStage = IntOf(pRoot, "ignoreonstage");
    }
    if (json_object_get(pRoot, "etype") && json_object_get(pRoot, "eID")) {
        SetFirstEnemy(IntOf(pRoot, "etype"), UIntOf(pRoot, "eID"));
    }
    if (json_object_get(pRoot, "mineid")) {
        m_bMine = IntOf(pRoot, "mineid") >= 1;
        if (m_bMine && json_object_get(pRoot, "mineindex")) {
            m_nMineIndex = IntOf(pRoot, "mineindex");
        }
    }
    return 1;
}

void CMonster::SetExtraValue(int nIndex, int nValue)
{
    if (nIndex >= 0 && nIndex < 5) {
        m_nExtraValue[nIndex] = nValue;
    }
}

int CMonster::GetExtraValue(int nIndex) const
{
    return nIndex >= 0 && nIndex < 5 ? m_nExtraValue[nIndex] : 0;
}
