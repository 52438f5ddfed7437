// The sweep, sweeping-progress and chapter-award pages' links to the chapter
// map, the stage detail page and the sweep results page.

#include "game/GameServices.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/MapAwardPage.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/dungeons/SceneSweepPage.h"
#include "interface/dungeons/SceneSweepRewardPage.h"
#include "interface/dungeons/SweepingPage.h"
#include "interface/framework/Interface.h"
#include "interface/social/MyTeamPage.h"

namespace {

using pages::Pages;

}  // namespace

void CSceneSweepPage::SweepOnce()
{
    if (CSceneSweepRewardPage* p = Pages() ? Pages()->GetSceneSweepRewardPage() : nullptr) {
        p->SetContinueSweep(0);
    }
    m_nSweepsAsked = 1;
}

void CSceneSweepPage::SweepTen()
{
    if (CSceneSweepRewardPage* p = Pages() ? Pages()->GetSceneSweepRewardPage() : nullptr) {
        p->SetContinueSweep(1);
    }
    m_nSweepsAsked = 10;
}

void CSweepingPage::Close()
{
    if (CNewSceneSelectPage* p = Pages() ? Pages()->GetNewSceneSelectPage() : nullptr) {
        p->Open(m_nSceneID, m_nRank, m_nChapter, 0, 0);
    }
    m_nRoundsLeft = 0;
    m_vecRows.clear();
    ShowWindow(false);
}

void CMapAwardPage::Close()
{
    ShowWindow(false);
    CCustomsSelectPage* pMap = Pages() ? Pages()->GetCustomsSelectPage() : nullptr;
    if (pMap && pMap->IsVisible()) {
        pMap->BeginPopup();
    }
}

// ---- Pages of other areas that lead into the stage detail page ----

#include "data/zConfigDB.h"
#include "interface/activities/BountyMissionPage.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/login/LoginBoxes.h"
#include "interface/social/MyTeamMiniPage.h"
#include "scene/Player.h"

void CBountyMissionPage::OpenTaskStage(int nTaskID)
{
    const zConfigTable* pTask = GetTaskTable();
    CPlayer* pMain = gm::GetMainPlayer();
    CNewSceneSelectPage* p = Pages() ? Pages()->GetNewSceneSelectPage() : nullptr;
    if (!pTask || !pMain || !p || nTaskID <= 0) {
        return;
    }
    const int nScene = pTask->cellToInt32(static_cast<uint32_t>(nTaskID), "TDESTREGIONID");
    const int nMap = pTask->cellToInt32(static_cast<uint32_t>(nTaskID), "TDESTMAPID");
    p->Open(nScene, pMain->GetMapScrore(nMap, nScene), nMap, 0, 0);
}

namespace {

void LeaveTeamForScene(void*)
{
    SendLeaveTeam();
}

void StayInTeam(void*)
{
    if (CMyTeamMiniPage* pMini = Pages() ? Pages()->GetMyTeamMiniPage() : nullptr) {
        pMini->m_nAskedSceneID = 0;
    }
}

}  // namespace

void CMyTeamMiniPage::MsgBox(int nSceneID)
{
    m_nAskedSceneID = nSceneID;
    if (CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr) {
        pBox->Open(loginui::CText(150000), EMSG_YESNO, &LeaveTeamForScene, &StayInTeam, 30136, 30137,
                   30140, false, false);
        pBox->SetCloseEvent(&StayInTeam);
    }
}

void CMyTeamMiniPage::TouchBg()
{
    ShowWindow(false);
    if (CInterface* t = Pages()) {
        if (vx::ui::Dialog* pFull = t->GetMyTeamPage()) {
            pFull->Open();
        }
    }
}
