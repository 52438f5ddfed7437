#include "scene/Monster.h"

#include <string>

#include "data/zConfigDB.h"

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
    const uint32_t dwBase = pMonster->cellToUInt32(dwRow, "BASEID");
    if (const zConfigTable* pBase = GetMonsterBaseTable()) {
        SetMaxHP(pBase->cellToUInt32(dwBase, "HP"));
        SetHP(GetMaxHP());
        SetMaxMP(pBase->cellToUInt32(dwBase, "MP"));
        SetMP(GetMaxMP());
        SetFinalXSpeed(pBase->cellToFloat(dwBase, "SPEED"));
        m_strDeadSound = pBase->cell(dwBase, "DEADSOUND");
    }
    return true;
}
