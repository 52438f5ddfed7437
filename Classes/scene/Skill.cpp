#include "scene/Skill.h"

#include "data/zConfigDB.h"

CSkill::CSkill()
{
    m_property.nType = TYPE_SKILL;
}

CSkill::CSkill(int nSkillID) : CSkill()
{
    ReInit(nSkillID);
}

bool ReadSkillRow(int nSkillID, tagSkillInfo& info)
{
    zConfigTable* pTable = GetSkillTable();
    if (!pTable) {
        return false;
    }
    char szRow[16];
    snprintf(szRow, sizeof(szRow), "%d", nSkillID);
    info.nID = nSkillID;
    info.nAttackType = pTable->cellToInt32(szRow, "ATTACKTYPE");
    info.dwTalkID = pTable->cellToUInt32(szRow, "TALKID");
    info.fLeft = pTable->cellToFloat(szRow, "X_LEFT_DISTANCE");
    info.fTop = pTable->cellToFloat(szRow, "Y_TOP_DISTANCE");
    info.fRight = pTable->cellToFloat(szRow, "X_RIGHT_DISTANCE");
    info.fBottom = pTable->cellToFloat(szRow, "Y_BOTTOM_DISTANCE");
    info.fRadius = pTable->cellToFloat(szRow, "RADIUS");
    info.strAI = pTable->cell(szRow, "SKILLAI");
    info.nHardStraight = pTable->cellToInt32(szRow, "HARDSTRAIGHT");
    info.byBreak = pTable->cellToInt32(szRow, "BREAK") != 0 ? 1 : 0;
    info.dwCoolDown = pTable->cellToUInt32(szRow, "SKILLCOOLDOWN");
    return true;
}

void CSkill::ReInit(int nSkillID)
{
    m_nSkillID = nSkillID;
    m_bFinish = false;
    m_nPreset = 0;
    m_info = tagSkillInfo();
    m_info.nID = nSkillID;
    ReadSkillRow(nSkillID, m_info);
}
