// The opening steps of a scene that depend on pages and role data: pages
// asked for before the scene loaded, the spider-cave and drill-ground pages,
// the town's prompts and the guides started when loading ends.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/activities/GameActivityNotice.h"
#include "interface/activities/SignInRewardPage.h"
#include "interface/dungeons/WorldBossRankPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/BeStrongerPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/hud/MovingTargetPage.h"
#include "interface/login/LoginPage.h"
#include "interface/results/FailPage.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "scene/Scene.h"
#include "vxResource/vxResource.h"
#include "vxUI/vxUIManager.h"

namespace {

// Drill-ground scenes by group: the three scene ids, the drill-ground row and
// the moving-target texts (0: the group opens no pages).
struct DrillGroup {
    int scenes[3];
    int row;
    int text1, text2;
};
const DrillGroup kDrillGroups[] = {
    {{984, 985, 986}, 2, 40081, 40082},
    {{973, 974, 975}, 3, 40471, 40472},
    {{970, 971, 972}, 4, 40473, 40474},
    {{997, 980, 981}, 1, 0, 0},
};

// The text id after the colon of the group's entry in "scenedesc"; -1 when
// the cell has no such entry.
int DrillHintText(int nRow, int nIndex)
{
    const zConfigTable* t = GetYanWuChangTable();
    const char* pszDesc = t ? t->cell(static_cast<uint32_t>(nRow), "scenedesc") : nullptr;
    std::vector<std::string> entries;
    vx::resource::stringtok(entries, pszDesc ? pszDesc : "", "@");
    if (nIndex >= static_cast<int>(entries.size())) {
        return -1;
    }
    const size_t colon = entries[nIndex].find(':');
    return colon == std::string::npos ? -1 : std::atoi(entries[nIndex].c_str() + colon + 1);
}

}  // namespace

void CScene::OpenRequestedPages(CPlayer* pMain)
{
    CInterface* pInterface = gm::GetInterface();
    if (!pInterface) {
        return;
    }
    CFailPage* pFail = pInterface->GetFailPage();
    if (pFail && pFail->m_bBeStronger) {
        pFail->m_bBeStronger = false;
        if (CBeStrongerPage* pStronger = pInterface->GetBeStrongerPage()) {
            pStronger->Open();
        }
    }
    // A new role back from its first fight is led to its first quest once the
    // sign-in reward closes.
    if (pMain && pMain->GetVarInt("lastregion") == 998 && !pMain->IsHaveMainTask() &&
        pMain->GetVarInt("init_main_quest") < 1) {
        if (CSignInRewardPage* pSign = pInterface->GetSignInRewardPage()) {
            pSign->m_bFirstQuestGuide = true;
        }
    }
}

void CScene::OpenSceneKindPages()
{
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pInterface = pManager->GetInterface();
    const int nSceneID = GetSceneID();
    auto openCave = [&](int nText1, int nText2) {
        pManager->SetGameState(E_SPIDERCAVE);
        if (!pInterface) {
            return;
        }
        pInterface->ShowSpiderCavePage();
        if (CMovingTargetPage* pTarget = pInterface->GetMovingTargetPage()) {
            pTarget->Open(nText1, nText2, 0);
        }
    };
    const zConfigTable* pCaves = GetSpiderCavesTable();
    if (pCaves && pCaves->cellToInt32(static_cast<uint32_t>(nSceneID), "Energy") > 0) {
        openCave(11358, 11359);
    }
    for (const DrillGroup& g : kDrillGroups) {
        for (int i = 0; i < 3; ++i) {
            if (g.scenes[i] != nSceneID) {
                continue;
            }
            if (g.text1 != 0) {
                openCave(g.text1, g.text2);
            }
            const int nHint = DrillHintText(g.row, i);
            CEssentialInformation* pInfo = pInterface ? pInterface->GetEssentialInformation() : nullptr;
            if (pInfo && nHint != -1) {
                pInfo->m_nHintTextID = nHint;
            }
        }
    }
    if (nSceneID == 1111 && pInterface && pInterface->GetWorldBossRankPage()) {
        pInterface->GetWorldBossRankPage()->ClearData();
    }
}

void CScene::RefreshTownPrompts(CPlayer* pMain)
{
    if (!pMain || isfightmap != 0 || gm::GetGameState() != E_MAINLOOP) {
        return;
    }
    CPromptGuide* pPrompt = gm::GetPromptGuide();
    pPrompt->DetectionSkillPrompt();
    pPrompt->DetectionMeridianPrompt();
    RefrishEquipHint();
    RefrishStone();
}

void CScene::StartLoadGuides(CPlayer* pMain)
{
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pInterface = pManager->GetInterface();
    vx::ui::Dialog* pPopup = vx::ui::Manager::GetInstance()->GetPopUpDialog();
    if (!pMain || !pInterface || (pPopup && pPopup->IsVisible())) {
        return;
    }
    const bool bTownAndFree = pManager->GetGameState() == E_MAINLOOP && !pManager->GetGuideState();
    std::string strGuide;
    // The main quest just accepted: its accept guide, until its variable is set.
    CMiniMapPage* pMini = pInterface->GetMiniMapPage();
    const zConfigTable* pTasks = GetTaskTable();
    if (pMini && pTasks && pMini->GetCurQuestState(0) == 1) {
        const uint32_t nTask = static_cast<uint32_t>(pMini->GetCurQuestId(0));
        const char* pszVar = pTasks->cell(nTask, "SHELLOUTFUNCTIONVAR");
        const char* pszGuide = pTasks->cell(nTask, "ACCEPTSUCCESSGUIDE");
        if (pszVar && *pszVar && pMain->GetVarInt(pszVar) < 1 && pszGuide) {
            strGuide = pszGuide;
        }
    }
    // The town opens the functions of every level reached.
    const int nSceneID = GetSceneID();
    const zConfigTable* pLevels = GetLevelGuideTable();
    if (bTownAndFree && pLevels && (nSceneID == 1000 || nSceneID == 1115)) {
        for (int nRow = 0; nRow <= pMain->GetLevel(); ++nRow) {
            if (nRow == 6 && pMain->GetVarInt("DW_BUY_ZHUNXIANGLIBAO") >= 1) {
                continue;
            }
            const char* pszOpen = pLevels->cell(static_cast<uint32_t>(nRow), "OpenName");
            if (!pszOpen || !*pszOpen || pMain->GetVarInt(pszOpen) >= 1) {
                continue;
            }
            pMain->StorageVariable(pszOpen, 1, 0);
            const char* pszVal = pLevels->cell(static_cast<uint32_t>(nRow), "Val");
            if (pszVal && *pszVal) {
                pMain->StorageVariable(pszVal, 1, 0);
            }
        }
    }
    // Once after each login the activity notice pops up; a chosen guide waits
    // for the sign-in reward page to close.
    bool bHanded = false;
    CLoginPage* pLogin = pInterface->GetLoginPage();
    if (bTownAndFree && pMain->GetVarInt("function_gameactivitynotice") >= 1 && pLogin && pLogin->m_bNoticeFlag) {
        if (CGameActivityNotice* pNotice = pInterface->GetGameActivityNoticePage()) {
            pManager->AddPopDialog(pNotice);
            pLogin->m_bNoticeFlag = false;
            CSignInRewardPage* pSign = pInterface->GetSignInRewardPage();
            if (!strGuide.empty() && pSign) {
                pSign->m_strGuide = strGuide;
                bHanded = true;
            }
        }
    }
    if (bHanded) {
        return;
    }
    if (!strGuide.empty()) {
        DoGamePromptGuide(strGuide.c_str(), "");
        return;
    }
    const int nLevel = pMain->GetLevel();
    if (nLevel == 7 || nLevel == 11 || nLevel == 14) {
        char szVar[32];
        std::snprintf(szVar, sizeof(szVar), "Level_%d_TNotify", nLevel);
        if (pMain->GetVarInt(szVar) < 1) {
            TNotify(40647, "#00ccff", nullptr, nullptr);
            pMain->StorageVariable(szVar, 1, 0);
        }
    }
}
