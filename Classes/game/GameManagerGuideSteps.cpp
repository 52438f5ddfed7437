// Script forms of the new-player guide steps and the function-opening guide:
// the free globals that call the one game manager, the lookups by page and by
// activity, the function-opening target and its re-arming after the flight,
// the centre icon and the small guide devices.

#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "LuaInterface/ScriptGuideGlue.h"
#include "LuaInterface/ScriptGuideWaits.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "game/GameManagerOverlay.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/generals/MilitaryOfficerIdentificationPage.h"
#include "interface/growth/AchievementGuidePage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/GodGirlGuidePage.h"
#include "interface/hud/SpecialGuidePage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"

namespace {

// The result is used without a test throughout these functions, so they need a game manager to
// exist when a script calls them.
GameManager* GM()
{
    return GameManager::GetInstance();
}

const char* LangText(int nID)
{
    // Null becomes an empty string, so callers can hand the result on as text without a test.
    const char* p = vx::language::GetStringByID(nID);
    return p ? p : "";
}

RECTF ByPage(const char* pszPage, int nControlID)
{
    // Activity 0 rules out a fallback: an unknown page or control gives the zero rectangle.
    return GM()->NewGuide_GetPos(true, pszPage, nControlID, 0);
}

RECTF ByActivity(int nActivityID)
{
    // False with an empty page skips the page branch of the lookup; an activity below 1 or without
    // an activity bar gives the zero rectangle.
    return GM()->NewGuide_GetPos(false, "", 0, nActivityID);
}

}  // namespace

// ---- Function-opening guide ----

void GameManager::InitNewGuide(const char* pszPage, int nControlID, int nTextID, const char* pszFunction,
                               const char* pszParam, int nActivityID)
{
    // Only stores the target; nothing is drawn or armed here. The page and control, or the
    // activity, also place the hole that RenderGuideMask draws, and ReArmFunctionGuide reads all
    // six values later. The strings are copied, so the script's pointers need not outlive the
    // call.
    m_strGuidePage = pszPage ? pszPage : "";
    m_nGuideControlID = nControlID;
    m_nFlyGuideTextID = nTextID;
    m_strFlyGuideFunction = pszFunction ? pszFunction : "";
    m_strFlyGuideParam = pszParam ? pszParam : "";
    m_nGuideActivityID = nActivityID;
}

// Turns the target stored by InitNewGuide into a touch guide. It returns true only when one of the
// two wait calls was made, and false leaves everything as it was.
bool GameManager::ReArmFunctionGuide()
{
    CScene* pScene = GetCurrentScene();
    // Without a scene the number is 0, which is not among the refused ones, so the guide can still
    // be armed.
    const int nSceneID = pScene ? pScene->GetSceneID() : 0;
    if (nSceneID == 1003 || nSceneID == 2005 || nSceneID == 998 || m_bLevelGuide) {
        return false;
    }
    // Only a flight that a function guide started has a target.
    if (m_bShadowByPage ? m_strGuidePage.empty() || m_nGuideControlID < 1 : m_nGuideActivityID < 1) {
        // The condition reads as two cases: by page it needs a name and a control of at least 1,
        // by activity an activity of at least 1. A page target is not enough in activity mode, nor
        // the other way round.
        return false;
    }
    // The same flag chooses the hole in DrawShadow, so the guide is armed on the very target that
    // the mask leaves open.
    if (m_bShadowByPage) {
        g_waittouchguide(m_strGuidePage.c_str(), m_nGuideControlID, m_nFlyGuideTextID, -1, true, false,
                         m_strFlyGuideFunction.c_str(), m_strFlyGuideParam.c_str());
    } else {
        g_waittouchactivitypageguide(m_nGuideActivityID, m_nFlyGuideTextID, -1, true, false,
                                     m_strFlyGuideFunction.c_str(), m_strFlyGuideParam.c_str());
    }
    return true;
}

void GameManager::ShowNoFly(int nImageSetID, int nIconID, int nGirlTextID)
{
    // Starts the centre icon, which has no target to fly to. A second call restarts it: the time
    // and rotation are reset and the icon is replaced.
    m_bLevelEffect = true;
    m_nLevelEffectParam[0] = nImageSetID;
    m_nLevelEffectParam[1] = nIconID;
    m_dwLevelEffectStart = vx::time::GetCurTime();
    // Releases the handle from an earlier call before it is overwritten, so repeated calls do not
    // pile up textures.
    vx::graphics::DeleteTexture(m_nLevelEffectTexture);
    m_nLevelEffectTexture = vx::graphics::CreateTexture("interfacetexture/quan_3.png", false);
    m_fLevelEffectRotation = 0.0f;
    // -1 means no text, and then the girl's guide is not started.
    if (nGirlTextID != -1) {
        g_waittouchgodgirlguide(LangText(nGirlTextID), -1, "", "");
    }
}

void GameManager::CloseLevelEffect()
{
    m_bLevelEffect = false;
    m_dwLevelEffectStart = static_cast<uint32_t>(-1);
    vx::graphics::DeleteTexture(m_nLevelEffectTexture);
    // Forgets the released handle; otherwise the next ShowNoFly would delete it a second time.
    m_nLevelEffectTexture = 0;
    // Ends the guide mask along with the icon, since RenderGuideMask draws only while this flag is
    // set.
    m_bRanderBack = false;
}

void GameManager::AddFlyIcon(int nImageSetID, int nIconID, RECTF rcDest)
{
    // There is a single slot, so a second call replaces an icon that is still showing. This
    // differs from NewGuide_AddFly, which adds to a list.
    SecondFly& f = m_secondFly;
    f.nImageSet = nImageSetID;
    f.nIcon = nIconID;
    f.fLeft = rcDest.left;
    f.fTop = rcDest.top;
    const float w = rcDest.right - rcDest.left, h = rcDest.bottom - rcDest.top;
    // A script's size: negative, NaN or past the int's end saturates.
    f.nWidth = static_cast<uint32_t>(std::max(0, vx::math::MathFloatToInt(w)));
    // The max has to come before the cast: a height of -5 becomes 0, where the bare cast would
    // give 4294967291.
    f.nHeight = static_cast<uint32_t>(std::max(0, vx::math::MathFloatToInt(h)));
    f.anim.dwAnimID = 11;
    f.anim.dwCurTime = vx::time::GetCurTime();
    f.anim.dwTimes = 0;
    // Set last, once the slot is completely filled in.
    f.bShown = true;
}

// Takes the target from a page control. A null page, a control below 1 or a failed lookup returns
// before the slot is touched, so an earlier icon stays as it was.
void GameManager::AddFlyIcon(int nImageSetID, int nIconID, const char* pszPage, int nControlID)
{
    if (!pszPage || nControlID < 1) {
        return;
    }
    vx::ui::Control* pControl = overlay::FindPageControl(pszPage, static_cast<unsigned int>(nControlID));
    if (!pControl) {
        return;
    }
    RECTF rc{0.0f, 0.0f, 0.0f, 0.0f};
    // The rectangle is read once, so the target does not follow the control if the page moves
    // afterwards.
    pControl->GetRect(&rc);
    AddFlyIcon(nImageSetID, nIconID, rc);
}

void GameManager::ShowArrowInSceneByMyPos(float x, float y, float z, int nTextID)
{
    m_bShowSceneArrow = true;
    m_vSceneArrowPos = kmVec3{x, y, z};
    m_nSceneArrowTextID = nTextID;
    // The arrow now has a position as its target, so the stored name is emptied; a terminator in
    // the first place is enough for that.
    m_szTakeInBagArrowName[0] = '\0';
}

// ---- Free globals of the new-player guide ----

RECTF NewGuide_GetPos(bool bByPage, const char* pszPage, int nControlID, int nActivityID)
{
    // Inside this free function the bare name would mean itself, so the member is reached through
    // GM(). The other functions here that share a member's name work the same way.
    return GM()->NewGuide_GetPos(bByPage, pszPage, nControlID, nActivityID);
}

void NewGuide_AddFly(unsigned int nImageSetID, unsigned int nIconID, RECTF rcDest)
{
    GM()->NewGuide_AddFly(nImageSetID, nIconID, rcDest);
}

void NewGuide_ClearFly()
{
    GM()->NewGuide_ClearFly();
}

void NewGuide_Begin(bool bShowGirl, RECTF rc, int nGirlTextID, int nArrowTextID, const char* pszFunction,
                    const char* pszParam)
{
    GM()->NewGuide_Begin(bShowGirl, rc, nGirlTextID, nArrowTextID, pszFunction, pszParam);
}

void NewGuide_CloseGodGirl()
{
    GM()->NewGuide_CloseGodGirl();
}

void NewGuide_SetShadowRect(RECTF rc, bool bRectHole)
{
    GM()->NewGuide_SetShadowRect(rc, bRectHole);
}

// Kept as the scripts know it: the page and control are not read and the
// shadow rectangle is all zero.
void NewGuide_SetShadowRect(const char* pszPage, int nControlID, bool bRectHole)
{
    (void)pszPage;
    (void)nControlID;
    // A zero hole leaves nothing open, and doubling it changes nothing, so the shadow covers the
    // whole screen with either value of bRectHole.
    GM()->NewGuide_SetShadowRect(RECTF{0.0f, 0.0f, 0.0f, 0.0f}, bRectHole);
}

void NewGuide_SetShadowRect(int nActivityID, bool bRectHole)
{
    // An activity that is not found gives the zero rectangle and therefore a fully dark screen.
    GM()->NewGuide_SetShadowRect(ByActivity(nActivityID), bRectHole);
}

void NewGuide_SetTouchRect(RECTF rc, const char* pszFunction, const char* pszParam)
{
    GM()->NewGuide_SetTouchRect(rc, pszFunction, pszParam);
}

void NewGuide_SetTouchRect(const char* pszFunction, const char* pszParam)
{
    GM()->NewGuide_SetTouchRect(pszFunction, pszParam);
}

void NewGuide_SetTouchRect(const char* pszPage, int nControlID, const char* pszFunction, const char* pszParam)
{
    // The position is looked up now and stored as a rectangle; if the page is not there, the touch
    // area becomes the zero rectangle.
    GM()->NewGuide_SetTouchRect(ByPage(pszPage, nControlID), pszFunction, pszParam);
}

void NewGuide_SetTouchRect(int nActivityID, const char* pszFunction, const char* pszParam)
{
    GM()->NewGuide_SetTouchRect(ByActivity(nActivityID), pszFunction, pszParam);
}

void NewGuide_SetClikShadowRect(RECTF rc, bool bRectHole, const char* pszFunction, const char* pszParam)
{
    // Cuts the hole and makes the same rectangle the touch area. Both calls write
    // NewGuide_IndicateRect, so they must get the same rc or the second would move the hole.
    GameManager* gm = GM();
    if (CPlayer* pPlayer = gm->GetMainPlayer()) {
        // Lasts until NewGuide_EndGuideState passes 0, so a script that uses this step has to end
        // the guide state.
        pPlayer->BeginCannotHardStraight(static_cast<uint32_t>(-1));
    }
    gm->NewGuide_SetShadowRect(rc, bRectHole);
    gm->NewGuide_SetTouchRect(rc, pszFunction, pszParam);
}

void NewGuide_SetClikShadowRect(const char* pszPage, int nControlID, bool bRectHole, const char* pszFunction,
                                const char* pszParam)
{
    // Resolves the control once, so shadow and touch area cannot end up with different rectangles.
    NewGuide_SetClikShadowRect(ByPage(pszPage, nControlID), bRectHole, pszFunction, pszParam);
}

void NewGuide_SetArrowRect(RECTF rc, int nTextID)
{
    GM()->NewGuide_SetArrowRect(rc, nTextID);
}

void NewGuide_SetGodGirlShow(int nTextID)
{
    GM()->NewGuide_SetGodGirlShow(nTextID);
}

void NewGuide_EndGuideState()
{
    GM()->NewGuide_EndGuideState();
}

void NewGuide_SetTouchShadow(bool bRect)
{
    GM()->NewGuide_SetTouchShadow(bRect);
}

void NewGuide_SetShowShadow(bool bShow)
{
    GM()->NewGuide_SetShowShadow(bShow);
}

void NewGuide_SetClikBackFunction(const char* pszFunction)
{
    GM()->NewGuide_SetClikBack(pszFunction);
}

void NewGuide_TaskBegin(int nTaskID, int nBegin, const char* pszFunction, const char* pszParam)
{
    GM()->NewGuide_TaskBegin(nTaskID, nBegin, pszFunction, pszParam);
}

int NewGuide_GetTaskID()
{
    return GM()->NewGuide_GetTaskID();
}

void OpenGod()
{
    GM()->OpenGodGirlGuideNow(LangText(40700));
}

// ---- Free globals of the guide devices ----

void SetIsLeft(bool bLeft)
{
    GM()->SetIsLeft(bLeft);
}

void SetIsLevelGuide(bool bLevel)
{
    GM()->SetLevelGuide(bLevel);
}

void SetIsShadowRect(bool bRect)
{
    GM()->SetIsShadowRect(bRect);
}

void SetShadowRect(RECTF rc)
{
    GM()->SetShadowRect(rc);
}

void ShowNoFly(int nImageSetID, int nIconID, int nGirlTextID)
{
    GM()->ShowNoFly(nImageSetID, nIconID, nGirlTextID);
}

void SetBlackBack(bool bBack)
{
    GM()->SetBlackBack(bBack);
}

void SetGuideState(bool bState)
{
    GM()->SetGuideState(bState);
}

bool GetGuideState()
{
    return GM()->GetGuideState();
}

void ShowArrowInPage(const char* pszPage, unsigned int nControlID, const char* pszText)
{
    GM()->ShowArrowInPage(pszPage, nControlID, pszText);
}

int CloseArrowInPage()
{
    return GM()->CloseArrowInPage();
}

int OpenPictureGuideNow(int nImageSetID, int nIconID)
{
    return GM()->OpenPictureGuideNow(nImageSetID, nIconID);
}

void ClosePictureGuideNow()
{
    GM()->ClosePictureGuideNow();
}

void ShowTakeInBagGoodsArrow(int nValue, const char* pszName)
{
    GM()->ShowTakeInBagGoodsArrow(nValue, pszName);
}

void ShowArrowInNpcHead(unsigned int nValue, unsigned int nMonsterID)
{
    // Stays null without a monster table, and the arrow call is still made with that.
    const char* pszName = nullptr;
    if (zConfigTable* pMonsters = GetMonsterTable()) {
        // The table is read by the number written as text. The temporary string lives until the
        // end of this statement, long enough for the lookup.
        pszName = pMonsters->cell(std::to_string(nMonsterID).c_str(), "ORGName");
    }
    GM()->ShowTakeInBagGoodsArrow(static_cast<int>(nValue), pszName);
}

void PushBackSpecialGuideIndex(int nIndex)
{
    CInterface* pInterface = GM()->GetInterface();
    // Without an interface or its page the index is dropped, not kept for later.
    if (CSpecialGuidePage* pPage = pInterface ? pInterface->GetSpecialGuidePage() : nullptr) {
        pPage->PushBackSpecialGuideIndex(nIndex);
    }
}

void ShowGuidePage(int nImageSetID, int nIconID, const char* pszPage, int nControlID, int nGirlTextID, int nTextID,
                   const char* pszFunction, const char* pszParam, bool bLeft, int nActivityID)
{
    GameManager* gm = GM();
    // The target is stored first, so that it is in place before the effect starts and
    // ReArmFunctionGuide has something to arm afterwards.
    gm->InitNewGuide(pszPage, nControlID, nTextID, pszFunction, pszParam, nActivityID);
    gm->SetIsLeft(bLeft);
    gm->RenderSkillEffect(nImageSetID, nIconID, pszPage, nControlID);
    // The girl's text is optional, -1 for none. Her guide gets 3000 here, where ShowNoFly passes
    // -1.
    if (nGirlTextID != -1) {
        g_waittouchgodgirlguide(LangText(nGirlTextID), 3000, "", "");
    }
}

void AddFlyIcon(int nImageSetID, int nIconID, RECTF rcDest)
{
    GM()->AddFlyIcon(nImageSetID, nIconID, rcDest);
}

void AddFlyIcon(int nImageSetID, int nIconID, const char* pszPage, int nControlID)
{
    GM()->AddFlyIcon(nImageSetID, nIconID, pszPage, nControlID);
}

void SetDoubleFly(bool bShown)
{
    GM()->SetDoubleFly(bShown);
}

void ShowArrowInSceneByMyPos(float x, float y, float z, int nTextID)
{
    GM()->ShowArrowInSceneByMyPos(x, y, z, nTextID);
}

void SetTouchState(bool bState)
{
    CInterface* pInterface = GM()->GetInterface();
    // Has an effect only when the page exists; the state is not remembered for a page created
    // later.
    if (CGodGirlGuidePage* pPage = pInterface ? pInterface->GetGodGirlGuidePage() : nullptr) {
        pPage->SetTouchState(bState);
    }
}

void OpenAchGuidePage(int nAchievementID)
{
    GameManager* gm = GM();
    const E_GAMESTATE e = gm->GetGameState();
    // Outside these four game states the request is ignored, before any page is looked up.
    if (e != E_MAINLOOP && e != E_FIGHTLOOP && e != E_JINGJICHANG && e != E_SPIDERCAVE) {
        return;
    }
    CInterface* pInterface = gm->GetInterface();
    CAchievementGuidePage* pPage = pInterface ? pInterface->GetAchievementGuidePage() : nullptr;
    if (!pPage) {
        return;
    }
    // The main loop opens the page with true and ignores the result. The other three states pass
    // false, and only a result of 1 turns the achievement picture on, so a failed Open leaves the
    // flag as it was.
    if (e == E_MAINLOOP) {
        pPage->Open(nAchievementID, true);
    } else if (pPage->Open(nAchievementID, false) == 1) {
        gm->m_bShowAchievementPic = true;
    }
}

void SaveGuideMapID(int nMapID)
{
    CInterface* pInterface = GM()->GetInterface();
    // Without the page the number is dropped silently; a script cannot tell from the call.
    if (CCustomsSelectPage* pPage = pInterface ? pInterface->GetCustomsSelectPage() : nullptr) {
        pPage->SetGuideRegionId(nMapID);
    }
}

RECTF GetGuidePosRect()
{
    CInterface* pInterface = GM()->GetInterface();
    CMilitaryOfficerIdentificationPage* pPage =
        pInterface ? pInterface->GetMilitaryOfficerIdentificationPage() : nullptr;
    // The zero rectangle stands for no page. NewGuide_Begin reads such a rectangle as no place
    // given and keeps its former arrow.
    return pPage ? pPage->GetRectPos() : RECTF{0.0f, 0.0f, 0.0f, 0.0f};
}
