// The activity browser's cards, the modes they start and its scene membership.

#include "interface/arena/ExerciseBrowsePage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/arena/SiDouRoomPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/framework/Interface.h"
#include "scene/Player.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"

int CExerciseBrowsePage::IsMeInActivityScene(int nActivityID, int nSceneID)
{
    if (m_mapActivityScene.empty()) {
        // The activity-info table as loaded now (a reloaded table included).
        if (const zConfigTable* pTable = zConfigDB::GetInstance()->gettable("activityinfo")) {
            for (const auto& row : pTable->rows()) {
                const int nID = vx::math::str2int32(row.first.c_str());
                const char* pszScenes = pTable->cell(row.first.c_str(), "sceneid");
                if (nID <= 0 || !*pszScenes) {
                    continue;
                }
                std::set<int> scenes;
                for (const std::string& piece : vx::resource::split(pszScenes, ":")) {
                    scenes.insert(vx::math::str2int32(piece.c_str()));
                }
                if (!scenes.empty()) {
                    m_mapActivityScene[nID] = std::move(scenes);
                }
            }
        }
    }
    auto it = m_mapActivityScene.find(nActivityID);
    return it != m_mapActivityScene.end() && it->second.count(nSceneID) ? 1 : 0;
}

namespace {

bool ActivitySort(const CExerciseBrowsePage::ACTIVITY& a, const CExerciseBrowsePage::ACTIVITY& b)
{
    return a.nID < b.nID;
}

// Nothing without a main player, a card list or a usable card; a closed card or
// one above the role's level shows its toast. The card, or null.
const CExerciseBrowsePage::ACTIVITY* StartableCard(CExerciseBrowsePage* pPage, int nIndex, bool bReload)
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain || (bReload && !pPage->ReadTableInfo())) {
        return nullptr;
    }
    if (nIndex < 0 || nIndex >= static_cast<int>(pPage->m_vActivities.size())) {
        return nullptr;
    }
    const CExerciseBrowsePage::ACTIVITY& card = pPage->m_vActivities[static_cast<size_t>(nIndex)];
    if (card.nOpen == 0) {
        gm::TNoastL(10923, 0x00CCFF);
        return nullptr;
    }
    if (pMain->GetLevel() < card.nOpenLevel) {
        gm::TNoastL(10920, 0x00CCFF);
        return nullptr;
    }
    return &card;
}

}  // namespace

int CExerciseBrowsePage::ReadTableInfo()
{
    const zConfigTable* pTable = zConfigDB::GetInstance()->gettable("activityinfo");
    if (!pTable) {
        return 0;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    m_vActivities.clear();
    for (const auto& row : pTable->rows()) {
        const char* pszRow = row.first.c_str();
        ACTIVITY card;
        card.nID = vx::math::str2int32(pszRow);
        if (card.nID < 1) {
            continue;
        }
        card.nOpen = pTable->cellToInt32(pszRow, "functiondispark");
        card.nNameID = pTable->cellToInt32(pszRow, "nameid");
        card.nOpenLevel = pTable->cellToInt32(pszRow, "openlevel");
        card.nSynopsisID = pTable->cellToInt32(pszRow, "synopsisid");
        card.nIcon = pTable->cellToInt32(pszRow, "iconid");
        card.nImageSet = pTable->cellToInt32(pszRow, "imagesetid");
        card.strEvent = pTable->cell(pszRow, "eventname");
        card.nLabel = pTable->cellToInt32(pszRow, "activitylabel");
        if (pMain && pMain->GetRoleLevel() < card.nOpenLevel) {
            card.nOpen = 0;
        }
        m_vActivities.push_back(card);
    }
    if (m_vActivities.size() > 1) {
        std::sort(m_vActivities.begin(), m_vActivities.end(), ActivitySort);
    }
    return 1;
}

void CExerciseBrowsePage::TouchVsByIndex(int nIndex, bool bReload)
{
    if (bReload && !ReadTableInfo()) {
        return;
    }
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vActivities.size())) {
        return;
    }
    switch (m_vActivities[static_cast<size_t>(nIndex)].nLabel) {
    case 1:
        TianTi(nIndex, false);
        break;
    case 2:
        BaWangVs(nIndex, false);
        break;
    case 3:
        OffLineVs(nIndex, false);
        break;
    default:
        break;
    }
}

void CExerciseBrowsePage::TianTi(int nIndex, bool bReload)
{
    if (StartableCard(this, nIndex, bReload)) {
        GameManager::GetInstance()->EnterScene(1109, 0);
    }
}

void CExerciseBrowsePage::BaWangVs(int nIndex, bool bReload)
{
    if (StartableCard(this, nIndex, bReload)) {
        CInterface* pTable = gm::GetInterface();
        if (CSiDouRoomPage* pRoom = pTable ? pTable->GetSiDouRoomPage() : nullptr) {
            pRoom->Open(true);
        }
    }
}

void CExerciseBrowsePage::OffLineVs(int nIndex, bool bReload)
{
    if (StartableCard(this, nIndex, bReload)) {
        CInterface* pTable = gm::GetInterface();
        if (CTheArenaDirectPage* pArena = pTable ? pTable->GetTheArenaDirectPage() : nullptr) {
            pArena->Open(true);
        }
        Close();
    }
}
