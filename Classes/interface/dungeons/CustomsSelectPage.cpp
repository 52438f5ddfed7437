// The chapter map's stage queries used by the where-to-get guides.

#include "interface/dungeons/CustomsSelectPage.h"

#include "data/zConfigDB.h"

int CCustomsSelectPage::GetSceneRank(int nSceneID)
{
    if (nSceneID == 0) {
        return 0;
    }
    const zConfigTable* pPass = GetCustomsPassInformationTable();
    if (!pPass || nSceneID < 0 || pPass->cellToInt32(static_cast<uint32_t>(nSceneID), "INCHAPTER") <= 0) {
        return -1;
    }
    // Stars earned come with the chapter map's own records; a stage of a
    // chapter counts as open without stars until then.
    return 0;
}

int CCustomsSelectPage::IsSceneOpen(int nSceneID)
{
    return nSceneID != 0 && GetSceneRank(nSceneID) >= 0 ? 1 : 0;
}
