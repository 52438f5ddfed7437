/*
 * Carries out the page side of script waits: showing and closing the talk box, guides and message
 * box, and judging a touch during a talk. The interface and its page are looked up anew on each
 * call and no page pointer is kept, so a missing page turns the page call into a no-op or a plain
 * answer. The one state held here is g_talkBoxShown, which ShowNpcTalkBox fills and
 * CloseNpcTalkBox marks closed.
 */
#include "LuaInterface/ScriptGuideGlue.h"

#include "game/GameManager.h"
#include "interface/activities/HuodongPage.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/FunctionGuidePage.h"
#include "interface/hud/GodGirlGuidePage.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/NpcTalkBoxPage.h"

tagTalkBoxShown g_talkBoxShown;

void ShowNpcTalkBox(lua_State* L, int nNpcID, int nTextID,
                    const std::vector<std::pair<std::string, std::string>>& options, const char* pszPicPath)
{
    // The request is recorded before the page is looked up, so it is kept even when there is no
    // talk box to show it. A null picture path becomes an empty string, since a std::string must
    // not be assigned from null.
    g_talkBoxShown.pLuaState = L;
    g_talkBoxShown.nNpcID = nNpcID;
    g_talkBoxShown.nTextID = nTextID;
    g_talkBoxShown.vOptions = options;
    g_talkBoxShown.strPicPath = pszPicPath ? pszPicPath : "";
    g_talkBoxShown.bOpen = true;
    CInterface* pInterface = gm::GetInterface();
    if (NpcTalkBoxPage* pBox = pInterface ? pInterface->GetNpcTalkBox() : nullptr) {
        pBox->TalkBoxEx(L, nNpcID, nTextID, g_talkBoxShown.vOptions, g_talkBoxShown.strPicPath);
    }
}

void ClearAllSceneGuide()
{
    GameManager::GetInstance()->ClearAllSceneGuide();
}

void CloseNpcTalkBox()
{
    // The waiting state is dropped before Close runs, so the record no longer names a script while
    // the page closes. The ids, options and picture keep their last values; bOpen tells whether
    // they still count.
    g_talkBoxShown.bOpen = false;
    g_talkBoxShown.pLuaState = nullptr;
    CInterface* pInterface = gm::GetInterface();
    NpcTalkBoxPage* pBox = pInterface ? pInterface->GetNpcTalkBox() : nullptr;
    if (pBox && pBox->IsVisible()) {
        pBox->Close();
    }
}

int OpenHuodongGuide(int nActivityID, int nTextID, bool bForced, bool bPanel)
{
    CInterface* pInterface = gm::GetInterface();
    CHuodongPage* pList = pInterface ? pInterface->GetHuodongPage() : nullptr;
    return pList && pList->OpenGuideNow(nActivityID, nTextID, bForced, bPanel) ? 1 : 0;
}

int OpenActivityBarGuide(int nActivityID, int nTextID, bool bForced, bool bPanel)
{
    CInterface* pInterface = gm::GetInterface();
    CLuaActivityPage* pBar = pInterface ? pInterface->GetLuaActivityPage() : nullptr;
    return pBar && pBar->OpenGuideNow(nActivityID, nTextID, bForced, bPanel) ? 1 : 0;
}

void OpenFunctionGuidePage(int nFirst, int nSecond)
{
    CInterface* pInterface = gm::GetInterface();
    if (CFunctionGuidePage* pPage = pInterface ? pInterface->GetFunctionGuidePage() : nullptr) {
        pPage->Open(nFirst, nSecond);
    }
}

void CloseFunctionGuidePage()
{
    CInterface* pInterface = gm::GetInterface();
    CFunctionGuidePage* pPage = pInterface ? pInterface->GetFunctionGuidePage() : nullptr;
    if (pPage && pPage->IsVisible()) {
        pPage->CloseFunctionGuidePage();
    }
}

void CloseGodGirlGuide()
{
    GameManager* gm = GameManager::GetInstance();
    // Cleared before the page lookup, so the flag goes off even without a page.
    gm->NewGuide_ShowGodGirl = false;
    CInterface* pInterface = gm->GetInterface();
    if (CGodGirlGuidePage* pGirl = pInterface ? pInterface->GetGodGirlGuidePage() : nullptr) {
        pGirl->ReLoad();
        pGirl->ShowWindow(false);
    }
}

bool HasMsgBoxPage()
{
    CInterface* pInterface = gm::GetInterface();
    return pInterface && pInterface->GetMsgBoxPage();
}

void OpenScriptMsgBox(const char* pszText, int nKind)
{
    CInterface* pInterface = gm::GetInterface();
    CMsgBoxPage* pBox = pInterface ? pInterface->GetMsgBoxPage() : nullptr;
    if (pBox) {
        // Any nonzero kind gives the yes/no box, not just 1. Nothing is reported when the page is
        // missing, so a caller that must know asks HasMsgBoxPage first.
        pBox->Open(pszText, nKind ? EMSG_YESNO : EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
    }
}

bool TouchTalkText()
{
    PlayUiSoundEffect(3);
    CInterface* pInterface = gm::GetInterface();
    CMainScenePage* pHud = pInterface ? pInterface->GetMainScenePage() : nullptr;
    // With text still running, the first touch shows it whole and answers false; the next finds
    // IsShowTalkEnd true and answers true. A missing HUD answers true, so a talk cannot hang on
    // text that nobody can see.
    if (!pHud || pHud->IsShowTalkEnd()) {
        return true;
    }
    pHud->ShowTalkEnd();
    return false;
}
