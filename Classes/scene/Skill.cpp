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

void CSkill::ReInit(int nSkillID)
{
    m_nSkillID = nSkillID;
    m_bFinish = false;
    m_nPreset = 0;
    m_info = tagSkillInfo();
    m_info.nID = nSkillID;
    if (zConfigTable* pTable = GetSkillTable()) {
        char szRow[16];
        snprintf(szRow, sizeof(szRow), "%d", nSkillID);
        m_info.nAttackType = pTable->cellToInt32(szRow, "ATTACKTYPE");
        m_info.dwTalkID = pTable->cellToUInt32(szRow, "TALKID");
        m_info.fLeft = pTable->cellToFloat(szRow, "X_LEFT_DISTANCE");
        m_info.fTop = pTable->cellToFloat(szRow, "Y_TOP_DISTANCE");
        m_info.fRight = pTable->cellToFloat(szRow, "X_RIGHT_DISTANCE");
        m_info.fBottom = pTable->cellToFloat(szRow, "Y_BOTTOM_DISTANCE");
        m_info.fRadius = pTable->cellToFloat(szRow, "RADIUS");
        m_info.strAI = pTable->cell(szRow, "SKILLAI");
        m_info.nHardStraight = pTable->cellToInt32(szRow, "HARDSTRAIGHT");
        m_info.byBreak = pTable->cellToInt32(szRow, "BREAK") != 0 ? 1 : 0;
        m_info.dwCoolDown = pTable->cellToUInt32(szRow, "SKILLCOOLDOWN");
    }
}
