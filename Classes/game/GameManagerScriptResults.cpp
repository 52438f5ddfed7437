// Boss, overlord and arena results for scripts: the damage ranking, the
// overlord log, the boss and overlord settlement pages, the offline-arena
// settlement text, the defence tips and the returns to town after a trial.

#include <jansson.h>

#include <cstring>
#include <memory>
#include <string>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "game/ScriptResults.h"
#include "interface/arena/BaWangCaculatePage.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/arena/JingJiChangRewardPage.h"
#include "interface/dungeons/EliteBossPage.h"
#include "interface/dungeons/FailInWorldBossPage.h"
#include "interface/dungeons/MasterTestPage.h"
#include "interface/dungeons/SummonBossPage.h"
#include "interface/dungeons/SweepingPage.h"
#include "interface/dungeons/TestPlacePage.h"
#include "interface/dungeons/WorldBossRankPage.h"
#include "interface/framework/DaojishiPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/results/CopyActivityTallyPage.h"
#include "interface/results/FailPage.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "utility/FormatCut.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"

namespace {

// Turns the results that scripts report for bosses, overlord fights, trials and arena matches into
// pages, texts and scene changes. The code keeps no state of its own: the main player, the current
// scene and the pages are fetched anew from the GameManager singleton on each call, and a null
// page is tested by most callers. Boss and trial pages receive their data before they are shown.
// Trial pages are queued as pop-ups after the return to town, while the boss message boxes reach
// town through the callbacks they are given.
GameManager* Manager()
{
    return GameManager::GetInstance();
}

CInterface* Table()
{
    return Manager()->GetInterface();
}

// The getter is passed as a member pointer, so one test covers two cases: the result is null when
// there is no interface and when the interface has no such page.
template <class Page>
Page* PageOf(Page* (CInterface::*getter)() const)
{
    CInterface* t = Table();
    return t ? (t->*getter)() : nullptr;
}

// Hides the page when it is shown (through its own close).
template <class Page>
void CloseVisible(Page* (CInterface::*getter)() const)
{
    if (Page* p = PageOf(getter); p && p->IsVisible()) {
        p->Close();
    }
}

// Gives back the one reference that json_loads hands out. unique_ptr does not call its deleter on
// a null pointer, so a failed parse needs no special case.
struct JsonFree {
    void operator()(json_t* p) const { json_decref(p); }
};
// A decoded script text; null when it is not one JSON object or array. The
// readers copy what they keep, so the document is released after them.
using JsonDoc = std::unique_ptr<json_t, JsonFree>;
// A null text is caught before json_loads sees it. The parse error is dropped, so callers learn of
// bad text only through the null document.
JsonDoc Decode(const char* pszJson)
{
    json_error_t error;
    return JsonDoc(pszJson ? json_loads(pszJson, 0, &error) : nullptr);
}

// Revives the main player when its hit points are 0.
void ReviveDeadMain()
{
    CPlayer* pMain = Manager()->GetMainPlayer();
    if (pMain && pMain->GetHP() == 0) {
        pMain->Relive(0, 0, 0);
    }
}

// Pages that are not shown are left alone, so this can be called whether or not the player had
// failed.
void CloseFailPages()
{
    CloseVisible(&CInterface::GetFailInWorldBossPage);
    CloseVisible(&CInterface::GetFailPage);
}

// The monster of the current scene with the object id; null when there is none.
CMonster* SceneMonster(int nMonsterID)
{
    CScene* pScene = Manager()->GetCurrentScene();
    return pScene ? pScene->GetMonsterByID(static_cast<uint32_t>(nMonsterID)) : nullptr;
}

// The boss dies on screen: its death sound, skill and movement stopped, its
// script's "DeadEffect", stiff without end, the death actions, no hit points.
void DieOnScreen(CShape* pShape)
{
    PlaySoundEffect(pShape->GetDeadSound());
    pShape->StopSkill();
    pShape->StopMove();
    // Both cancels come before BeginHardStraight, so that they cannot wipe the endless stiffness
    // set below. The script's "DeadEffect" also runs before this function sets the hit points to
    // 0, which is its last step.
    pShape->CancelHardStraight();
    pShape->CancelCannotHardStraight();
    pShape->ExcuteScriptFunction("DeadEffect");
    pShape->BeginHardStraight(0xFFFFFFFFu);
    pShape->PlayActionImmediately("d000", 1, true);
    pShape->PlayAction("c000", -1);
    pShape->SetHP(0);
}

// Returns to town and queues the page as a pop-up.
void ReturnAndPop(vx::ui::Dialog* pPage)
{
    ReturnToMainLoopGame();
    if (pPage) {
        Manager()->AddPopDialog(pPage);
    }
}

// Win and loss of the trial share this path. The state is written before the page is queued, so it
// is in place by the time the pop-up opens. Without the page the player still returns to town.
void TrialResult(int nWinState)
{
    CTestPlacePage* pPage = PageOf(&CInterface::GetTestPlacePage);
    if (pPage) {
        pPage->m_nWinState = nWinState;
        // The won page opens in its result mode: the passed stage's stamp.
        pPage->m_bOpenFlag = nWinState == 1;
    }
    ReturnAndPop(pPage);
}

// Points of the ranking's tiers: 120 a tier from tier 1, all 21 tiers above 21.
int TierBase(int nTier)
{
    // Tier 1 starts at 0, tier 3 at 240 and tier 21 at 2400. The cap repeats the value of tier 21,
    // and tiers below 1 count as 0 instead of going negative.
    if (nTier < 1) {
        return 0;
    }
    if (nTier > 21) {
        return 2400;
    }
    return 120 * nTier - 120;
}

int Truncated(float f)
{
    return vx::math::MathFloatToInt(f);
}

// The rank-progress text of a won offline-arena fight.
void VictoryText(CPlayer* pMain, char* pszOut, size_t nSize)
{
    // The level is held to 1 to 21, the tiers that TierBase also knows. S puts tier and arena
    // points on one scale: tier 3 with 50 points gives 50 + 360 - 120 = 290. If the tier's
    // "advancepoint" is 360, the text reports the 70 still needed.
    const int t = std::clamp(pMain->GetFightLevel(), 1, 21);
    zConfigTable* pAdvance = GetAdvanceTable();
    const int A = pAdvance ? pAdvance->cellToInt32(std::to_string(t).c_str(), "advancepoint") : 0;
    const int S = pMain->GetArenaLevel() + 120 * t - 120;
    // A is 0 when the table is absent, and S is 0 for a player at the very bottom. Both cases skip
    // this text and go on to the rank comparison.
    if (S != 0 && A != 0 && S < A) {
        FormatCut(pszOut, nSize, vx::language::GetStringByID(10860), Truncated(static_cast<float>(A) - S));
        return;
    }
    // F and L use the same scale as S, for example 30 points in tier 5 give 30 + 480 = 510. The
    // order of the tests matters: a player with rank 0 or from 101 on who is below L sees the gap
    // to L, and only then is the gap to F considered. Rank 1, or a score that has reached F, ends
    // in the plain text.
    const int R = pMain->GetArenaRank();
    const int F = pMain->GetVarInt("fx_offline_arena_first_point") + TierBase(pMain->GetVarInt("fx_offline_arena_first_dan"));
    const int L = pMain->GetVarInt("fx_offline_arena_last_point") + TierBase(pMain->GetVarInt("fx_offline_arena_last_dan"));
    if (S < L && (R == 0 || R >= 101)) {
        FormatCut(pszOut, nSize, vx::language::GetStringByID(10862), Truncated(static_cast<float>(L) - S));
    } else if (F > S && R != 1) {
        FormatCut(pszOut, nSize, vx::language::GetStringByID(10861), Truncated(static_cast<float>(F) - S));
    } else {
        FormatCut(pszOut, nSize, vx::language::GetStringByID(10863));
    }
}

// Books the last arena fight's rewards on the tally page.
void BookArenaRewards(CPlayer* pMain)
{
    CCopyActivityTallyPage* pTally = PageOf(&CInterface::GetCopyActivityTallyPage);
    // The emptiness test must come before back(), which is undefined on an empty container.
    if (!pTally || pMain->GetArenaRecords().empty()) {
        return;
    }
    const sArenaReocrd& r = pMain->GetArenaRecords().back();
    // The record's item keys are fixed fields: never read past them.
    const std::string strItem1(r.szText1, strnlen(r.szText1, sizeof(r.szText1)));
    const std::string strItem2(r.szText2, strnlen(r.szText2, sizeof(r.szText2)));
    if (r.nValue[0] > 0) {
        pTally->ObtainRewardGoods("jingjijifen", r.nValue[0]);
    }
    if (r.nValue[2] > 0) {
        pTally->ObtainRewardGoods("rongyuzhi", r.nValue[2]);
    }
    if (r.nValue[1] != 0) {
        pTally->ObtainRewardGoods("money", r.nValue[1]);
    }
    if (r.nValue[3] != 0) {
        pTally->ObtainRewardGoods(strItem1.c_str(), r.nValue[3]);
    }
    if (r.nValue[4] != 0) {
        pTally->ObtainRewardGoods(strItem2.c_str(), r.nValue[4]);
    }
}

}  // namespace

// Rewards are booked first, so the tally page already holds them when OpenTally runs. A result
// other than "victory" or "failure" leaves the text empty, and the function then stops after the
// booking without opening the tally.
void Settlement(const char* pszResult, int nValue)
{
    CPlayer* pMain = Manager()->GetMainPlayer();
    if (!pMain) {
        return;
    }
    char szText[512] = "";
    BookArenaRewards(pMain);
    const std::string strResult = pszResult ? pszResult : "";
    if (strResult == "victory") {
        VictoryText(pMain, szText, sizeof(szText));
    } else if (strResult == "failure") {
        // A failure text carries no figures: its string id is picked at random from a small range,
        // so repeated losses do not always read the same.
        FormatCut(szText, sizeof(szText), vx::language::GetStringByID(vx::math::MathRandNumber(28200, 28203)));
    }
    if (szText[0] == '\0') {
        return;
    }
    if (CInterface* t = Table()) {
        t->GetJingJiChangMyHpPage()->Close();
        t->GetJingJiChangEnemyHpPage()->Close();
    }
    OpenTally(10, nValue, 0, szText, nullptr);
}

// Adds one row per call and opens the page only if it is hidden, so a script can send the ranking
// row by row. Rows are dropped outside a fight map.
void AddBossHurtList(int nCount, int nPlace, int nPlayerID, const char* pszName, int nHurt, int nNumber, float fShare)
{
    CScene* pScene = Manager()->GetCurrentScene();
    CWorldBossRankPage* pPage = PageOf(&CInterface::GetWorldBossRankPage);
    if (!pScene || pScene->isfightmap == 0 || !pPage) {
        return;
    }
    if (!pPage->IsVisible()) {
        pPage->Open();
    }
    pPage->AddHurtInfo(nCount, nPlace, nPlayerID, pszName, nHurt, nNumber, fShare);
}

void AddBossRewardList(bool bWin, int a, int b, int c, int d, int e, int f, int g, int h)
{
    if (CJingJiChangRewardPage* p = PageOf(&CInterface::GetJingJiChangRewardPage)) {
        p->Open(bWin, a, b, c, d, e, f, g, h);
    }
}

kmVec2 GetWorldBossSkillPosByIndex(int nIndex)
{
    return Manager()->GetWorldBossSkillPosByIndex(nIndex);
}

namespace {

// A boss page filled from the script's JSON: a shown page is closed first.
template <class Page>
void OpenBossPage(Page* (CInterface::*getter)() const, const char* pszJson)
{
    // Text that does not decode leaves a page that is already shown untouched. Once the text
    // decodes, the old page is closed before InitData replaces its contents, and it stays closed
    // unless InitData returns 1.
    JsonDoc doc = Decode(pszJson);
    Page* pPage = PageOf(getter);
    if (!doc || !pPage) {
        return;
    }
    if (pPage->IsVisible()) {
        pPage->Close();
    }
    if (pPage->InitData(doc.get()) == 1) {
        pPage->Open();
    }
}

}  // namespace

void OpenSummonBossPage(const char* pszJson)
{
    OpenBossPage(&CInterface::GetSummonBossPage, pszJson);
}

void OpenEliteBossPage(const char* pszJson)
{
    OpenBossPage(&CInterface::GetEliteBossPage, pszJson);
}

void OpenBawangCaculatePage(const char* pszJson)
{
    CScene* pScene = Manager()->GetCurrentScene();
    CPlayer* pMain = Manager()->GetMainPlayer();
    CBaWangCaculatePage* pPage = PageOf(&CInterface::GetBaWangCaculatePage);
    if (!pScene || !pMain || !pPage) {
        return;
    }
    JsonDoc doc = Decode(pszJson);
    if (!pPage->InitData(doc.get())) {
        return;
    }
    // The activity check comes after InitData, so the page can hold new data without being opened.
    // Reviving the player and closing the fail pages wait until this check has passed.
    CExerciseBrowsePage* pBrowse = PageOf(&CInterface::GetExercisBrowsePage);
    if (!pBrowse || pBrowse->IsMeInActivityScene(2, pScene->GetSceneID()) != 1) {
        return;
    }
    ReviveDeadMain();
    CloseFailPages();
    pPage->Open();
}

// Acts only in scene 10. The OK button leads to WorldBossWin and so back to town. The boss, object
// id 888, is put through its death even when there is no message box page; the bool is not used.
void OpenWorldMsgBox(const char* pszText, bool)
{
    CScene* pScene = Manager()->GetCurrentScene();
    if (!pScene || pScene->GetSceneID() != 10) {
        return;
    }
    ReviveDeadMain();
    CloseFailPages();
    if (CMsgBoxPage* pBox = PageOf(&CInterface::GetMsgBoxPage)) {
        pBox->Open(pszText ? pszText : "", EMSG_OK, WorldBossWin, nullptr, 30136, 30137, 30140, false, false);
    }
    if (CMonster* pBoss = pScene->GetMonsterByID(888)) {
        DieOnScreen(pBoss);
    }
}

void WorldBossWin(void*)
{
    ReturnToMainLoopGame();
}

void MsgProtectEscape(void*)
{
    ReturnToMainLoopGame();
}

void NotifyProtecterEscape(int nStringID)
{
    CScene* pScene = Manager()->GetCurrentScene();
    if (!pScene) {
        return;
    }
    pScene->SleepChildByCamp(2);
    if (CMsgBoxPage* pBox = PageOf(&CInterface::GetMsgBoxPage)) {
        const char* pszText = vx::language::GetStringByID(nStringID);
        pBox->Open(pszText ? pszText : "", EMSG_OK, MsgProtectEscape, nullptr, 30136, 30137, 30140, false, false);
        // The same callback is set for closing the box as for its OK button, so both ways out lead
        // back to town.
        pBox->SetCloseEvent(MsgProtectEscape);
    }
}

// The win flag is set before the page joins the pop-up queue, and the return to town happens even
// without the page.
void MasterTestWin()
{
    CMasterTestPage* pPage = PageOf(&CInterface::GetMasterTestPage);
    if (pPage) {
        pPage->m_bWin = true;
    }
    ReturnAndPop(pPage);
}

void ShiLianZhiDiWin()
{
    TrialResult(1);
}

void ShiLianZhiDiFail()
{
    TrialResult(0);
}

void ReliveByFightFail()
{
    CloseVisible(&CInterface::GetFailPage);
    CloseVisible(&CInterface::GetFailInWorldBossPage);
    ReviveDeadMain();
}

void ShowForeverGuardPlayerTips(int nMonsterID, int nKind)
{
    static const int kTips[] = {130114, 130115, 130119};
    // The range test on nKind guards the index into kTips: 0 to 2 select 130114, 130115 and
    // 130119, and other values end here. Tips are also held back while a scene is still being
    // entered.
    if (Manager()->GetGameState() == E_WAITINGENTERSCENE || nKind < 0 || nKind > 2) {
        return;
    }
    CMonster* pMonster = SceneMonster(nMonsterID);
    if (!pMonster) {
        return;
    }
    char szTip[50];
    FormatCut(szTip, sizeof(szTip), vx::language::GetStringByID(kTips[nKind]), pMonster->GetName());
    OpenDaoshu(szTip, 3, false);
}

void SetSweepingReward(int a, int b, int c, const char* pszText1, int nAmount1, const char* pszText2, int nAmount2)
{
    if (CSweepingPage* p = PageOf(&CInterface::GetSweepingPage)) {
        p->SetSweepingReward(a, b, c, pszText1, nAmount1, pszText2, nAmount2);
    }
}
