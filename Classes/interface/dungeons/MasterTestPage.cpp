#include "interface/dungeons/MasterTestPage.h"

#include "game/GameManager.h"

void CMasterTestPage::SetMonsterData(int nAtk, int nHP, int nPower, int nDefense, int nShanBi, int nBaoji)
{
    m_nMasterAtk = nAtk;
    m_nMasterHP = nHP;
    m_nMasterPower = nPower;
    m_nMasterDefense = nDefense;
    m_nMasterShanBi = nShanBi;
    m_nMasterBaoji = nBaoji;
    EnterSceneClient(1114);
}
