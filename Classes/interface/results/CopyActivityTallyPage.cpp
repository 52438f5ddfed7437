// The activity tally page's record of a general just obtained.

#include "interface/results/CopyActivityTallyPage.h"

#include "scene/CGeneral.h"
#include "data/zConfigDB.h"

void CCopyActivityTallyPage::SetGetWuJiang(const CGeneral* pGeneral)
{
    if (!pGeneral) {
        return;
    }
    m_gotGeneral = tagGotGeneral();
    if (const zConfigTable* pTable = GetGeneralTable()) {
        const uint32_t nRow = static_cast<uint32_t>(pGeneral->GetIndex());
        m_gotGeneral.nHeadIcon = pTable->cellToInt32(nRow, "headicon");
        m_gotGeneral.nHeadImageSet = pTable->cellToInt32(nRow, "headimaseid");
        m_gotGeneral.nNameID = pTable->cellToInt32(nRow, "nameid");
        m_gotGeneral.nColor = pTable->cellToInt32(nRow, "color");
    }
    m_bGotGeneral = true;
}
