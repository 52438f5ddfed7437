// The chapter map's stage queries used by the where-to-get guides.

#include "interface/dungeons/CustomsSelectPage.h"

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "scene/Player.h"

int CCustomsSelectPage::GetSceneRank(int nSceneID)
{
    if (nSceneID == 0) {
        return 0;
    }
    const zConfigTable* pPass = GetCustomsPassInformationTable();
    const int nChapter =
        pPass && nSceneID > 0 ? pPass->cellToInt32(static_cast<uint32_t>(nSceneID), "INCHAPTER") : 0;
    if (nChapter <= 0) {
        return -1;
    }
    // The rank is the player's best score on the stage, read afresh: -1 until played.
    CPlayer* pMain = GameManager::GetInstance()->GetMainPlayer();
    return pMain ? pMain->GetMapScrore(nChapter, nSceneID) : -1;
}

int CCustomsSelectPage::IsSceneOpen(int nSceneID)
{
    return nSceneID != 0 && GetSceneRank(nSceneID) >= 0 ? 1 : 0;
}
