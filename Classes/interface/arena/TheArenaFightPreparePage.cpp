// The arena's versus screen: countdown, searching animation, reveal and the
// start of the offline fight.

#include "interface/arena/TheArenaFightPreparePage.h"

#include <algorithm>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/arena/DuelBars.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MercenaryListPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"

namespace {

constexpr uint32_t kToastColour = 0xCCFFu;

using pages::Table;
// Milliseconds as a signed int, the type of the page's timer fields, which Render subtracts from
// and compares with this value.
int NowMs() { return static_cast<int>(vx::time::GetCurTime()); }

// The language text of a dan's name.
const char* DanName(int nDan)
{
    // ArenaDanRow holds the level to a valid table row, so any fight level may be passed. Without
    // the advance table, text id 0 is looked up.
    const zConfigTable* p = GetAdvanceTable();
    const auto dwRow = static_cast<uint32_t>(ArenaDanRow(nDan));
    return hud::Text(p ? static_cast<int>(p->cellToFloat(dwRow, "nameid")) : 0);
}

}  // namespace

float CTheArenaFightPreparePage::OccupationTurn(int nOcc, float fOther)
{
    // Indexed directly by occupation, so entry 0 is only a filler: 0 and anything above 4 return
    // fOther before the lookup. Occupation 2 gives -75 degrees, about -1.309 radians.
    static const float kDegrees[5] = {0.0f, -45.0f, -75.0f, -75.0f, -77.0f};
    if (nOcc < 1 || nOcc > 4) {
        return fOther;
    }
    return kDegrees[nOcc] * 0.017453292f;
}

CTheArenaFightPreparePage::~CTheArenaFightPreparePage()
{
    // The opponent and listed players are scene objects that this page placed under its care by
    // id, so they are deleted here along with the textures.
    ClearVsPlayerInfo();
    DeleteTextures();
}

bool CTheArenaFightPreparePage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pStart = GetControl(1001);
    m_vecReplyIDs.reserve(8);
    return true;
}

void CTheArenaFightPreparePage::DeleteTextures()
{
    vx::graphics::DeleteTexture(m_hBackground);
    for (unsigned int& h : m_hSearching) {
        vx::graphics::DeleteTexture(h);
    }
}

void CTheArenaFightPreparePage::Open()
{
    // Resets the timers and the searching state but leaves m_dwVsPlayerID alone, so an opponent
    // stored before the page opens is still found by Render.
    PlayUiSoundEffect(1);
    CInterface* t = Table();
    if (t && t->GetMainScenePage()->IsVisible()) {
        t->GetMainScenePage()->Close();
    }
    m_nFrame = 0;
    m_bSearching = true;
    m_bStartPending = false;
    m_nStartTime = 0;
    m_nCountdown = 5;
    m_nLastTick = NowMs();
    m_nNextFrameTime = m_nLastTick + 100;
    CPlayer* pMain = gm::GetMainPlayer();
    // A missing player or a level below 1 counts as dan 1.
    m_nPlayerDan = pMain && pMain->GetFightLevel() > 1 ? pMain->GetFightLevel() : 1;
    hud::SetText(GetControl(2000), pMain ? pMain->GetName() : "");
    hud::SetText(GetControl(2001), DanName(m_nPlayerDan));
    // The opponent's name and dan stay blank until Reveal fills them.
    hud::SetText(GetControl(3000), "");
    hud::SetText(GetControl(3001), "");
    // Drops the handles of an earlier opening before they are overwritten below.
    DeleteTextures();
    m_hBackground = vx::graphics::CreateTexture("interfacetexture/bj_5.png", false);
    for (int i = 0; i < 4; ++i) {
        char sz[64];
        // i from 0 to 3 gives tt05.png to tt08.png, the four frames that Render cycles through.
        vx::format::Format(sz, sizeof(sz), "interfacetexture/tt0%d.png", 5 + i);
        m_hSearching[i] = vx::graphics::CreateTexture(sz, false);
    }
    BeginPopup();
}

void CTheArenaFightPreparePage::Close()
{
    // Clears the pending start so that it cannot fire on a later opening. The opponent stays in
    // the scene, because SetFail closes the page just as the fight with it begins.
    ShowWindow(false);
    m_bSearching = true;
    m_nStartTime = 0;
    m_nCountdown = 0;
    m_nLastTick = 0;
    m_bStartPending = false;
    DeleteTextures();
}

void CTheArenaFightPreparePage::AddVsPlayerInfo(CPlayer* pPlayer)
{
    // The same opponent sent again comes under the last one's id, and the scene
    // already holds the new object under it: that one is kept.
    const uint32_t dwNew = pPlayer ? pPlayer->GetID() : 0;
    if (dwNew != 0) {
        // With the id zeroed, ClearVsPlayerInfo finds no opponent to delete and the new object
        // survives. For example, with opponent 70, listed players 71 and 72 and new opponent 71,
        // the erase below leaves only 72 in the list, so 70 and 72 are deleted and 71 is kept.
        if (m_dwVsPlayerID == dwNew) {
            m_dwVsPlayerID = 0;
        }
        m_vecReplyIDs.erase(std::remove(m_vecReplyIDs.begin(), m_vecReplyIDs.end(), dwNew), m_vecReplyIDs.end());
    }
    ClearVsPlayerInfo();
    // Must follow ClearVsPlayerInfo, which sets the id to 0. A null player leaves the page with no
    // opponent and an empty name.
    m_dwVsPlayerID = pPlayer ? pPlayer->GetID() : 0;
    m_strVsName = pPlayer ? pPlayer->GetName() : "";
}

void CTheArenaFightPreparePage::AddVsReplyPlayer(uint32_t dwID)
{
    // Call this after AddVsPlayerInfo for the same list, since that call deletes the players
    // listed so far. The opponent itself is not listed, as its own id already covers it.
    if (dwID != 0 && dwID != m_dwVsPlayerID) {
        m_vecReplyIDs.push_back(dwID);
    }
}

CPlayer* CTheArenaFightPreparePage::GetVsPlayerInfo()
{
    // Looked up afresh on each call, so an object that has left the scene gives null instead of a
    // stale pointer.
    CScene* pScene = gm::GetCurrentScene();
    if (!pScene || m_dwVsPlayerID == 0) {
        return nullptr;
    }
    return dynamic_cast<CPlayer*>(pScene->GetChildObjectByTypeId(TYPE_PLAYER, m_dwVsPlayerID));
}

int CTheArenaFightPreparePage::ClearVsPlayerInfo()
{
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = pManager->GetCurrentScene();
    CPlayer* pMain = pManager->GetMainPlayer();
    if (pScene) {
        if (CPlayer* p = GetVsPlayerInfo()) {
            p->Delete();
        }
        for (uint32_t dwID : m_vecReplyIDs) {
            CGameObject* p = pScene->GetChildObjectByTypeId(TYPE_PLAYER, dwID);
            // A listed id may now belong to the main player's own object, which must not be
            // deleted.
            if (p && p != pMain) {
                p->Delete();
            }
        }
    }
    // The ids are forgotten even when there is no scene, so they cannot match objects of a later
    // one.
    m_vecReplyIDs.clear();
    m_dwVsPlayerID = 0;
    return 0;
}

void CTheArenaFightPreparePage::Reveal(CPlayer* pVs)
{
    // Switches Render from the searching frames to the opponent's model. Calling it twice is
    // harmless, which matters because both the countdown and the start button do so.
    m_bSearching = false;
    hud::SetText(GetControl(3000), pVs->GetName());
    hud::SetText(GetControl(3001), DanName(pVs->GetFightLevel()));
}

void CTheArenaFightPreparePage::BackToHub()
{
    gm::TNoastL(11532, kToastColour);
    if (CInterface* t = Table()) {
        // Uses TrueOpen to show the hub at once, without the query that Open would send first.
        t->GetTheArenaDirectPage()->TrueOpen();
    }
    Close();
}

void CTheArenaFightPreparePage::SetFail()
{
    CPlayer* pVs = GetVsPlayerInfo();
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pMain = pManager->GetMainPlayer();
    // Nothing has changed at this point, so the page stays open and Render can call again on a
    // later tick.
    if (!pVs || !pMain) {
        return;
    }
    if (CScene* pScene = pManager->GetCurrentScene()) {
        pScene->ExcuteScriptFunction("Ready", static_cast<int>(pVs->GetID()), 0, 0);
    }
    pVs->PreLoadAllSkill();
    // The two fighters get different camps, 3 for the opponent and 2 for the main player.
    pVs->SetCamp(3);
    pMain->SetCamp(2);
    pMain->ResetSkillCoolDownTime();
    duelbars::StartFighter(pVs, pMain);
    pManager->SetFightSceneState(FIGHTSCENESTATE_OUTLINE);
    pManager->SetGameState(E_JINGJICHANG, false);
    if (CInterface* t = Table()) {
        // Both HP pages are given the opponent's id, not one id each.
        t->GetJingJiChangMyHpPage()->SetEnemyPlayerId(pVs->GetID());
        t->GetJingJiChangEnemyHpPage()->SetEnemyPlayerId(pVs->GetID());
    }
    Close();
}

void CTheArenaFightPreparePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    vx::graphics::RenderSolidQuad(0, 0, vx::graphics::GetDesignWidth(), vx::graphics::GetDesignHeight(), 0xD0000000u);
    hud::Icon(8, 5, hud::Rect(this, 1000));
    if (m_hBackground) {
        for (unsigned int id : {2002u, 3002u}) {
            const RECTF rc = hud::Rect(this, id);
            vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFFu, m_hBackground,
                                        false);
        }
    }
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pMain = pManager->GetMainPlayer();
    // The main player's turn also serves as the fallback for an opponent whose occupation has no
    // entry.
    const float fMainTurn = OccupationTurn(pMain ? static_cast<int>(pMain->GetOcupation()) : 0, 0.0f);
    if (pMain) {
        const RECTF rc = hud::Rect(this, 2003);
        CMercenaryListPage::DisPlayRole(&rc, nullptr, "s000", fMainTurn, pMain);
    }
    const int nNow = NowMs();
    CPlayer* pVs = GetVsPlayerInfo();
    if (m_bSearching) {
        // Moves on by at most one frame per Render and no sooner than 100 ms after the last
        // change; a slow frame does not skip pictures.
        if (nNow > m_nNextFrameTime) {
            m_nFrame = (m_nFrame + 1) % 4;
            m_nNextFrameTime = nNow + 100;
        }
        if (m_hSearching[m_nFrame]) {
            const RECTF rc = hud::Rect(this, 3004);
            vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFFu,
                                        m_hSearching[m_nFrame], false);
        }
    } else if (pVs) {
        const RECTF rc = hud::Rect(this, 3003);
        CMercenaryListPage::DisPlayRole(&rc, nullptr, "s000",
                                        OccupationTurn(static_cast<int>(pVs->GetOcupation()), fMainTurn), pVs);
    }
    char sz[128];
    FormatCut(sz, sizeof(sz), hud::Text(10825), m_nCountdown);
    hud::SetText(m_pStart, sz);
    // Comes after the dark quad, the backgrounds and the models so that the controls lie on top of
    // them.
    DrawControl();

    // One step per elapsed second, however long the gap, since m_nLastTick restarts from now. From
    // 5, the second step reaches 3 and reveals the opponent, and the fifth reaches 0 and starts
    // the fight, or returns to the hub if no opponent is there.
    if (nNow - m_nLastTick > 1000) {
        m_nCountdown = m_nCountdown > 0 ? m_nCountdown - 1 : 0;
        m_nLastTick = nNow;
        if (!pVs) {
            if (m_nCountdown < 1) {
                BackToHub();
                return;
            }
        } else if (m_nCountdown == 3) {
            Reveal(pVs);
        } else if (m_nCountdown < 1) {
            SetFail();
            return;
        }
    }
    // The half second after a click lets the revealed opponent be seen. The countdown keeps
    // running meanwhile, so whichever ends first starts the fight; if the opponent has gone,
    // SetFail does nothing and the countdown leads back to the hub.
    if (m_bStartPending && nNow - m_nStartTime > 500) {
        SetFail();
    }
}

void CTheArenaFightPreparePage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* pButton = dynamic_cast<vx::ui::Button*>(m_pStart);
    if (!pButton || !pButton->TestClick()) {
        return;
    }
    PlayUiSoundEffect(28);
    CPlayer* pVs = GetVsPlayerInfo();
    if (!pVs) {
        BackToHub();
        return;
    }
    Reveal(pVs);
    m_bStartPending = true;
    m_nStartTime = NowMs();
}
