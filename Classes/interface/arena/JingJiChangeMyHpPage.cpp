// The two HP pages of a duel: the player's (bars, numbers, buffs, fight power
// and the give-up question with its answers) and the opponent's.

#include <cstring>

#include "game/GameManager.h"
#include "interface/arena/DuelBars.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "interface/results/CopyActivityTallyPage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxFormat/vxFormat.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr int kExerciseDuel = 1112;
constexpr int kArenaScene = 1110;
constexpr int kLadderScene = 3;
constexpr int kLadderBrowseScene = 1109;

using pages::Table;

// Without a scene the result is -1, which equals none of the scene constants.
int SceneID()
{
    CScene* p = gm::GetCurrentScene();
    return p ? p->GetSceneID() : -1;
}

// The scene sleeps and the player cannot move for the time (0 ends both).
void HoldFight(uint32_t dwTime)
{
    // Scene and player are tested apart, so one is held even when the other is absent. The give-up
    // button passes 4294967295, the largest value the type holds, and the answers pass 0 through
    // Wake.
    if (CScene* p = gm::GetCurrentScene()) {
        p->Sleep(dwTime);
    }
    if (CPlayer* p = gm::GetMainPlayer()) {
        p->BeginCannotMove(dwTime);
    }
}

// The scene runs again and the player may move.
void Wake() { HoldFight(0); }

// Both Close calls set their page's opponent id to 0, so EnemyOf gives 0 afterwards; whatever
// needs the opponent has to run first.
void CloseHpPages()
{
    CInterface* t = Table();
    if (!t) {
        return;
    }
    t->GetJingJiChangMyHpPage()->Close();
    t->GetJingJiChangEnemyHpPage()->Close();
}

// The ladder's duel, in whichever scene it runs: scene 3, the browser's
// ladder scene 1109, or any scene while the ladder's fight is on.
bool InLadder(int nScene)
{
    return nScene == kLadderScene || nScene == kLadderBrowseScene ||
           GameManager::GetInstance()->GetFightSceneState() == FIGHTSCENESTATE_LADDER;
}

uint32_t EnemyOf()
{
    CInterface* t = Table();
    return t ? t->GetJingJiChangMyHpPage()->m_dwEnemyID : 0;
}

}  // namespace

// The yes answer in scene 1112. The scene is tested and the pages are closed before the return to
// the main loop, and Wake comes last to undo the hold HandleInput placed when it asked.
void FightOk(void*)
{
    if (SceneID() == kExerciseDuel) {
        CloseHpPages();
        if (CInterface* t = Table()) {
            t->GetMainScenePage()->Close();
            t->GetMainScenePage()->ShowWindow(false);
        }
    }
    ReturnToMainLoopGame();
    GameManager::GetInstance()->SetFightSceneState(FIGHTSCENESTATE_NONE);
    Wake();
}

// Serves as the no answer and as the box's close event, so dismissing the question also lets the
// fight go on.
void FightCancel(void*) { Wake(); }

void ExitCancel(void*) { Wake(); }

// The yes answer outside scene 1112 has three ways out: arena and ladder report the fight through
// OnFight, and the remaining cases return to the main loop. A missing main player also ends in
// that last branch. Wake follows each of them, since the question put the fight on hold.
void ExitOk(void*)
{
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pMain = pManager->GetMainPlayer();
    CScene* pScene = pManager->GetCurrentScene();
    const int nScene = SceneID();
    if (nScene == kArenaScene && pMain) {
        pMain->OnFight(0, static_cast<int>(EnemyOf()), 0, 0, "");
        // The opponent's script stops fighting once the duel is given up.
        if (CPlayer* pEnemy = pScene ? pScene->GetPlayerByID(EnemyOf()) : nullptr) {
            pEnemy->m_nEnemyID = 0;
        }
        CInterface* t = Table();
        if (t) {
            t->GetCopyActivityTallyPage()->DeletData();
        }
        CloseHpPages();
        if (t && t->GetMainScenePage()->IsVisible()) {
            t->GetMainScenePage()->ShowWindow(false);
        }
        OpneWujinshilianwaiting();
        pMain->SetPosXYZ(11.97f, -1.3f, 0.0f);
        SetSpiritPosXY(11.97f, -1.3f);
        pMain->SetDirAngle(90.0f);
    } else if (InLadder(nScene) && pMain && pScene) {
        // The report takes rank, occupation and name from the opponent's object, so Delete has to
        // come after it. With no such object there is nothing to report, and the player is set to
        // 1 HP with buffer 54 instead.
        if (CPlayer* pEnemy = pScene->GetPlayerByID(EnemyOf())) {
            pMain->OnFight(0, static_cast<int>(pEnemy->GetID()), pEnemy->GetCurLadderRank(),
                           static_cast<int>(pEnemy->GetOcupation()), pEnemy->GetName());
            pEnemy->Delete();
        } else {
            pMain->SetHP(1);
            pMain->AddBuffer(54, 0, 0);
        }
    } else {
        ReturnToMainLoopGame();
        pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
    }
    Wake();
}

bool CJingJiChangeMyHpPage::Create(const char* pszFile)
{
    return duelbars::CreatePage(this, pszFile, &m_pFont);
}

// Both give-up flags start afresh because a fight that ended with HP 0 leaves the button disabled.
// The page is shown even without a main player; name, values and head are then left as they were.
void CJingJiChangeMyHpPage::Open()
{
    m_bGiveUpPressed = false;
    m_bGiveUpEnabled = true;
    ShowWindow(true);
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    char sz[160];
    vx::format::Format(sz, sizeof(sz), "%s LV.%d", pMain->GetName(), pMain->GetRoleLevel());
    hud::SetText(GetControl(1001), sz);
    // Half of the maximum, cut to a whole number: 101 gives 50. HP and MP start full.
    pMain->SetNq(static_cast<int>(static_cast<float>(pMain->GetMaxNq()) * 0.5f));
    pMain->SetHP(pMain->GetMaxHP());
    pMain->SetMP(pMain->GetMaxMP());
    duelbars::HeadIcon(static_cast<int>(pMain->GetOcupation()), &m_nHeadImageSet, &m_nHeadIcon);
}

void CJingJiChangeMyHpPage::Close()
{
    m_dwEnemyID = 0;
    ShowWindow(false);
}

// Runs from Render in each visible frame. Control 2000 lends its rectangle for the digit icons,
// and its own text is emptied so that DrawControl does not print over them.
void CJingJiChangeMyHpPage::FreshPlayerDate()
{
    hud::SetText(GetControl(2000), "");
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain || !m_pFont) {
        return;
    }
    duelbars::DrawPower(hud::Rect(this, 2000), pMain->GetFightPowerValue());
}

void CJingJiChangeMyHpPage::DrawBars()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain || !m_bShowBar) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const RECTF rcFrame = hud::Rect(this, 1000);
    const RECTF rcFrame2 = hud::Rect(this, 1005);
    // The frame is drawn before the bars and again after them, so that it lies behind the fill and
    // also covers its edges. Icon 90 is mirrored here and icon 59 is not; the opponent's page does
    // it the other way round.
    auto frames = [&] {
        pUI->DrawIconBegin(0, false);
        float w = 0.0f, h = 0.0f;
        hud::IconSize(0, 90, &w, &h);
        pUI->DrawIconFlip(rcFrame.left, rcFrame.top, w, h, 0xFFFFFFFFu, 90, true, false);
        pUI->DrawIconEnd();
        hud::IconAt(0, 59, rcFrame2.left, rcFrame2.top);
    };
    frames();
    hud::IconAt(25, 63, rcFrame.left + 110.0f, rcFrame.top - 15.0f);
    if (m_nHeadImageSet > 0) {
        const RECTF rcHead = hud::Rect(this, 1002);
        for (int i = 0; i < 2; ++i) {
            pUI->DrawIconBegin(static_cast<unsigned int>(m_nHeadImageSet), false);
            pUI->DrawIconFlip(rcHead.left, rcHead.top, hud::Width(rcHead), hud::Height(rcHead), 0xFFFFFFFFu,
                              static_cast<unsigned int>(m_nHeadIcon), true, false);
            pUI->DrawIconEnd();
        }
    }
    const uint32_t dwHP = pMain->GetHP(), dwMaxHP = pMain->GetMaxHP();
    const uint32_t dwMP = pMain->GetMP(), dwMaxMP = pMain->GetMaxMP();
    const RECTF rcHP = hud::Rect(this, 1003);
    const RECTF rcMP = hud::Rect(this, 1006);
    const float fHP = duelbars::BarWidth(hud::Width(rcHP), dwHP, dwMaxHP);
    const float fMP = duelbars::BarWidth(hud::Width(rcMP), dwMP, dwMaxMP);
    if (fHP > 0.0f) {
        // RECTF is filled as left, right, top, bottom. The fill hangs on the left edge: with left
        // 100 and a width of 60 it runs from 100 to 160.
        hud::Icon(0, 95, RECTF{rcHP.left, rcHP.left + fHP, rcHP.top, rcHP.bottom});
    }
    if (fMP > 0.0f) {
        hud::Icon(0, 23, RECTF{rcMP.left, rcMP.left + fMP, rcMP.top, rcMP.bottom});
    }
    // The numbers become the controls' text here and reach the screen when Render calls
    // DrawControl.
    duelbars::SetBarNumbers(GetControl(1003), dwHP, dwMaxHP);
    duelbars::SetBarNumbers(GetControl(1006), dwMP, dwMaxMP);
    frames();
    // At 0 HP the duel is decided and there is nothing left to give up; the next Open enables the
    // button again.
    if (dwHP == 0) {
        m_bGiveUpEnabled = false;
    }
}

void CJingJiChangeMyHpPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // The bars go under the controls that carry their numbers.
    DrawBackGround();
    DrawBars();
    FreshPlayerDate();
    if (m_bGiveUpEnabled) {
        RECTF rc = hud::Rect(this, 1004);
        if (m_bGiveUpPressed) {
            rc = hud::Grow(rc, 10.0f);
        }
        hud::Icon(0, 89, rc);
    }
    if (vx::ui::Window* p = GetControl(1004)) {
        p->ShowWindow(m_bGiveUpEnabled);
    }
    DrawControl();
    DrawForeground();
    if (m_bShowBar) {
        duelbars::DrawBuffs(gm::GetMainPlayer(), hud::Rect(this, 1007), m_pFont);
    }
}

// Asks the question while the fight is held; which callbacks it gets depends on the scene. The
// fight goes on when one of them calls Wake, so a new callback here must do the same.
void CJingJiChangeMyHpPage::HandleInput()
{
    if (!IsVisible() || !m_bGiveUpEnabled) {
        return;
    }
    auto* pButton = dynamic_cast<vx::ui::Button*>(GetControl(1004));
    if (!pButton || !pButton->TestClick()) {
        return;
    }
    PlayUiSoundEffect(28);
    HoldFight(static_cast<uint32_t>(-1));
    CInterface* t = Table();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    const int nScene = SceneID();
    if (nScene == kExerciseDuel) {
        pBox->Open(hud::Text(11437), EMSG_YESNO, FightOk, FightCancel, 30136, 30137, 30140, false, false);
        pBox->SetCloseEvent(FightCancel);
    } else {
        // Arena and ladder ask with text 11437 and other fights with 180072; ExitOk sorts the
        // modes out by itself.
        const int nText = (nScene == kArenaScene || InLadder(nScene)) ? 11437 : 180072;
        pBox->Open(hud::Text(nText), EMSG_YESNO, ExitOk, ExitCancel, 30136, 30137, 30140, false, false);
        pBox->SetCloseEvent(ExitCancel);
    }
}

// Runs when a touch begins and when it moves, so sliding off the button releases it and sliding
// back presses it. The flag affects how the icon is drawn; the click comes from TestClick in
// HandleInput.
void CJingJiChangeMyHpPage::TrackGiveUp(cc::CCTouch* pTouch)
{
    if (m_bGiveUpEnabled) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_bGiveUpPressed = hud::Inside(hud::Rect(this, 1004), pt.x, pt.y);
    }
}

bool CJingJiChangeMyHpPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    TrackGiveUp(pTouch);
    return bResult;
}

bool CJingJiChangeMyHpPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    TrackGiveUp(pTouch);
    return bResult;
}

bool CJingJiChangeMyHpPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (m_bGiveUpEnabled) {
        m_bGiveUpPressed = false;
    }
    return bResult;
}

// ---- The opponent's page ----

bool CJingJiChangeEnemyHpPage::Create(const char* pszFile)
{
    return duelbars::CreatePage(this, pszFile, &m_pFont);
}

// An id of 0 stands for no opponent. Looking the player up each time keeps the page from holding a
// pointer to an object that has left the scene.
CPlayer* CJingJiChangeEnemyHpPage::GetEnemy() const
{
    CScene* pScene = gm::GetCurrentScene();
    if (!pScene || m_dwEnemyID == 0) {
        return nullptr;
    }
    return dynamic_cast<CPlayer*>(pScene->GetChildObjectByTypeId(TYPE_PLAYER, m_dwEnemyID));
}

// Has to run before Open, which shows nothing unless this id belongs to a player in the scene. The
// name is cleared first, so an unknown id does not keep the previous name.
void CJingJiChangeEnemyHpPage::SetEnemyPlayerId(uint32_t dwID)
{
    m_dwEnemyID = dwID;
    m_strEnemyName.clear();
    if (CPlayer* p = GetEnemy()) {
        m_strEnemyName = p->GetName();
    }
}

void CJingJiChangeEnemyHpPage::Open()
{
    CPlayer* pEnemy = GetEnemy();
    if (!pEnemy) {
        return;
    }
    ShowWindow(true);
    m_strEnemyName = pEnemy->GetName();
    char sz[160];
    vx::format::Format(sz, sizeof(sz), "%s LV.%d", m_strEnemyName.c_str(), pEnemy->GetRoleLevel());
    hud::SetText(GetControl(1001), sz);
    pEnemy->SetNq(static_cast<int>(static_cast<float>(pEnemy->GetMaxNq()) * 0.5f));
    // GetFinalHP and GetFinalMP serve as the opponent's maxima here, and Render measures the bars
    // against the same getters.
    pEnemy->SetHP(pEnemy->GetFinalHP());
    pEnemy->SetMP(pEnemy->GetFinalMP());
    duelbars::HeadIcon(static_cast<int>(pEnemy->GetOcupation()), &m_nHeadImageSet, &m_nHeadIcon);
    CScene* pScene = gm::GetCurrentScene();
    CInterface* t = Table();
    if (pScene && pScene->GetSceneID() == kExerciseDuel && t) {
        t->GetMainScenePage()->SetEnemyName(m_strEnemyName.c_str());
    }
}

void CJingJiChangeEnemyHpPage::Close()
{
    m_dwEnemyID = 0;
    m_strEnemyName.clear();
    ShowWindow(false);
}

void CJingJiChangeEnemyHpPage::FreshPlayerDate()
{
    hud::SetText(GetControl(2000), "");
    CPlayer* pEnemy = GetEnemy();
    if (!pEnemy || !m_pFont) {
        return;
    }
    duelbars::DrawPower(hud::Rect(this, 2000), pEnemy->GetFightPowerValue());
}

void CJingJiChangeEnemyHpPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    CPlayer* pEnemy = GetEnemy();
    // A visible page without its opponent draws nothing, not even the background, and resumes by
    // itself once the scene holds the id again.
    if (!pEnemy) {
        return;
    }
    DrawBackGround();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const RECTF rcFrame = hud::Rect(this, 1000);
    const RECTF rcFrame2 = hud::Rect(this, 1004);
    auto frames = [&] {
        hud::IconAt(0, 90, rcFrame.left, rcFrame.top);
        float w = 0.0f, h = 0.0f;
        hud::IconSize(0, 59, &w, &h);
        pUI->DrawIconBegin(0, false);
        pUI->DrawIconFlip(rcFrame2.left, rcFrame2.top, w, h, 0xFFFFFFFFu, 59, true, false);
        pUI->DrawIconEnd();
    };
    frames();
    hud::IconAt(25, 63, rcFrame.right - 260.0f, rcFrame.top - 15.0f);
    if (m_nHeadImageSet > 0) {
        hud::Icon(static_cast<unsigned int>(m_nHeadImageSet), static_cast<unsigned int>(m_nHeadIcon),
                  hud::Rect(this, 1002));
    }
    const uint32_t dwHP = pEnemy->GetHP(), dwMaxHP = pEnemy->GetFinalHP();
    const uint32_t dwMP = pEnemy->GetMP(), dwMaxMP = pEnemy->GetFinalMP();
    const RECTF rcHP = hud::Rect(this, 1003);
    const RECTF rcMP = hud::Rect(this, 1005);
    const float fHP = duelbars::BarWidth(hud::Width(rcHP), dwHP, dwMaxHP);
    const float fMP = duelbars::BarWidth(hud::Width(rcMP), dwMP, dwMaxMP);
    if (fHP > 0.0f) {
        // The mirrored fill hangs on the right edge: with right 500 and a width of 120 it runs
        // from 380 to 500, and it shrinks towards the right.
        hud::Icon(0, 95, RECTF{rcHP.right - fHP, rcHP.right, rcHP.top, rcHP.bottom});
    }
    if (fMP > 0.0f) {
        pUI->DrawIconBegin(0, false);
        pUI->DrawIconFlip(rcMP.right - fMP, rcMP.top, fMP, hud::Height(rcMP), 0xFFFFFFFFu, 23, true, false);
        pUI->DrawIconEnd();
    }
    duelbars::SetBarNumbers(GetControl(1003), dwHP, dwMaxHP);
    duelbars::SetBarNumbers(GetControl(1005), dwMP, dwMaxMP);
    frames();
    // The opponent's death disables the button on the player's own page, where DrawBars watches
    // just the player's HP.
    if (dwHP == 0) {
        if (CInterface* t = Table()) {
            t->GetJingJiChangMyHpPage()->m_bGiveUpEnabled = false;
        }
    }
    FreshPlayerDate();
    DrawControl();
    DrawForeground();
    duelbars::DrawBuffs(pEnemy, hud::Rect(this, 1007), m_pFont);
}
