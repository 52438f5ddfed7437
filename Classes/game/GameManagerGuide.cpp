// Talk and guide glue of the game manager, in its least form: talk lines go to
// the fight HUD page, the touch guide targets a control of the first dialog
// whose name contains the page name, and the picture guide remembers its icon.
// A guide on a page that is not open answers false.

#include "game/GameManager.h"

#include <cstring>

#include "interface/framework/GamePromptPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/GodGirlGuidePage.h"
#include "interface/hud/MainScenePage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxUI/vxControl.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxUIManager.h"

namespace {

// The first dialog (front first) whose layout name contains the text.
vx::ui::Dialog* FindDialogByName(const char* pszPage)
{
    // Searching a std::string for a null pointer is undefined, so a missing name counts as not
    // found.
    if (!pszPage) {
        return nullptr;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    for (vx::ui::Dialog* pDialog : pUI->GetDialogList()) {
        // A substring match: "Bag" would fit both "BagPage" and "SmallBagPage", and the one nearer
        // the front of the list wins. An empty text fits every name and so returns the first
        // dialog.
        if (pDialog && pDialog->m_strTemplate.find(pszPage) != std::string::npos) {
            return pDialog;
        }
    }
    return nullptr;
}

// Goes through the singleton because the free functions below use it too and have no member
// access. Null when either the interface or the page is missing.
CMainScenePage* TalkHud()
{
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    return pInterface ? pInterface->GetMainScenePage() : nullptr;
}

}  // namespace

bool GameManager::OpenGuideNow(const char* pszPage, int nControlID, int nTextID, bool bForced, bool bPanel)
{
    // Cleared before either lookup, so a failed call does not leave the value of an earlier guide
    // behind.
    m_bGuideBeginInside = false;
    vx::ui::Dialog* pDialog = FindDialogByName(pszPage);
    if (!pDialog) {
        return false;
    }
    vx::ui::Manager::GetInstance()->ActiveDialog(pDialog);
    if (!pDialog->IsVisible()) {
        pDialog->ShowWindow(true);
    }
    vx::ui::Control* pControl = pDialog->GetControl(nControlID);
    // By now the dialog has already been activated and shown, and it stays so. The remaining guide
    // fields are written only past this point, so they keep their earlier values.
    if (!pControl) {
        return false;
    }
    m_bGuideState = true;
    m_bGuidePanel = bPanel;
    m_bTouchInGuideControl = true;
    m_bForceGuide = bForced;
    m_nGuideTextID = nTextID;
    pDialog->GetRect(&m_rcGuidePage);
    pControl->GetRect(&m_rcGuide);
    // True only when the target is a button; other control types leave it false.
    m_bGuideBeginInside = pControl->GetType() == vx::ui::CONTROL_BUTTON;
    // A forced guide also holds the player in place. SetIsDoingWaitTouchGuide(false) makes the
    // matching call with 0.
    if (bForced && m_pMainPlayer) {
        m_pMainPlayer->BeginCannotMove(-1);
    }
    return true;
}

// The form for a bare screen area. With no dialog or control to look up it cannot fail, and
// m_bGuideBeginInside stays false.
bool GameManager::OpenGuideNow(int nLeft, int nTop, int nRight, int nBottom, int nTextID, bool bForced, bool bPanel)
{
    m_bGuideBeginInside = false;
    m_bGuideState = true;
    m_bGuidePanel = bPanel;
    m_bTouchInGuideControl = true;
    m_bForceGuide = bForced;
    m_nGuideTextID = nTextID;
    // RECTF is filled as left, right, top, bottom, while the parameters come as left, top, right,
    // bottom. A call with 10, 20, 110, 60 gives {10, 110, 20, 60}.
    m_rcGuide = RECTF{static_cast<float>(nLeft), static_cast<float>(nRight), static_cast<float>(nTop),
                      static_cast<float>(nBottom)};
    // There is no surrounding dialog, so the page area is the target area itself.
    m_rcGuidePage = m_rcGuide;
    if (bForced && m_pMainPlayer) {
        m_pMainPlayer->BeginCannotMove(-1);
    }
    return true;
}

void GameManager::SetIsDoingWaitTouchGuide(bool bDoing)
{
    // Without a player even the flag at the end stays unchanged.
    if (!m_pMainPlayer) {
        return;
    }
    // Only ending the wait lifts the movement hold and marks the guide as over; starting it just
    // sets the flag.
    if (!bDoing) {
        m_pMainPlayer->BeginCannotMove(0);
        m_bIsGuideOver = true;
    }
    m_bDoingWaitTouchGuide = bDoing;
}

int GameManager::OpenPictureGuideNow(int nImageSetID, int nIconID)
{
    m_nPictureImageSet = static_cast<unsigned int>(nImageSetID);
    m_nPictureIcon = static_cast<unsigned int>(nIconID);
    // The icon's halved size, centred on the design screen, in whole numbers.
    RECTF rcIcon{0.0f, 0.0f, 0.0f, 0.0f};
    // If the image set is not found, the rectangle stays zero and the guide area shrinks to the
    // centre point. The guide still counts as shown and 1 is returned.
    if (vx::ui::ImageSet* pSet = vx::ui::Manager::GetInstance()->GetImageSet(m_nPictureImageSet)) {
        pSet->GetIconRect(static_cast<unsigned short>(m_nPictureIcon), &rcIcon);
    }
    // Integer halves: an icon 101 wide gives 50, and on a design width of 960 the area runs from
    // 430 to 530, which is 100 wide.
    const int w = static_cast<int>(rcIcon.right - rcIcon.left) / 2;
    const int h = static_cast<int>(rcIcon.bottom - rcIcon.top) / 2;
    const int W = vx::graphics::GetDesignWidth();
    const int H = vx::graphics::GetDesignHeight();
    m_rcGuide = RECTF{static_cast<float>(W / 2 - w), static_cast<float>(W / 2 + w), static_cast<float>(H / 2 - h),
                      static_cast<float>(h + H / 2)};
    m_bPictureShown = true;
    return 1;
}

void GameManager::ClosePictureGuideNow()
{
    m_bPictureShown = false;
}

int GameManager::OpenGodGirlGuideNow(const char* pszText)
{
    // The text is copied into the member first, so the pointer given to the page below does not
    // depend on the caller's buffer. A null text becomes an empty one.
    m_strGodGirlText = pszText ? pszText : "";
    NewGuide_ShowGodGirl = true;
    if (CGodGirlGuidePage* pGirl = m_pInterface ? m_pInterface->GetGodGirlGuidePage() : nullptr) {
        pGirl->Init(m_strGodGirlText.c_str());
    }
    return 1;
}


// Talk openers hide every page and open the HUD before handing it the line;
// the HUD keeps its state when it was shown. Nothing without the HUD page.
CMainScenePage* GameManager::OpenTalkHud(bool bKeepState)
{
    CMainScenePage* pHud = TalkHud();
    if (!pHud) {
        return nullptr;
    }
    // Visibility has to be tested before HideAll, which would otherwise hide the HUD and make the
    // answer useless.
    if (bKeepState && pHud->IsVisible()) {
        pHud->m_bKeepRageState = true;
    }
    m_pInterface->HideAll();
    pHud->Open();
    return pHud;
}

void GameManager::PlayerTalkWithID(int nTextID)
{
    if (CMainScenePage* pHud = OpenTalkHud(true)) {
        pHud->SetMainPlayerTalkText(nTextID);
    }
}

void GameManager::PlayerTalkWithStr(const char* pszText)
{
    if (CMainScenePage* pHud = OpenTalkHud(true)) {
        pHud->SetMainPlayerTalkText(pszText);
    }
}

void GameManager::NpcTalkWithID(int nMonsterID, int nNameID, int nTextID)
{
    if (CMainScenePage* pHud = OpenTalkHud(true)) {
        pHud->SetMonsterTalkText(nMonsterID, nNameID, nTextID);
    }
}

void GameManager::NpcTalkWithStr(int nMonsterID, const char* pszText, int nThird)
{
    if (CMainScenePage* pHud = OpenTalkHud(true)) {
        pHud->SetMonsterTalkText(nMonsterID, pszText, nThird);
    }
}

void GameManager::NpcTalkWithStr(const char* pszName, const char* pszText, int nThird)
{
    if (CMainScenePage* pHud = OpenTalkHud(true)) {
        pHud->SetMonsterTalkText(pszName, pszText, nThird);
    }
}

void GameManager::FullScreenDescWithID(int nTextID, int nCanSkip)
{
    // Unlike the other openers this passes false, so the HUD is not told to keep its state.
    if (CMainScenePage* pHud = OpenTalkHud(false)) {
        pHud->SetFullScreenTalkText(nTextID, nCanSkip);
    }
}

void GameManager::AddFixPosTalkText(int x, int y, int nTextID, unsigned int dwDuration, unsigned int dwColor)
{
    // Uses TalkHud rather than OpenTalkHud: the text is added without hiding other pages or
    // opening the HUD. The text id moves ahead of the position in the call.
    if (CMainScenePage* pHud = TalkHud()) {
        pHud->AddFixPosTalkText(nTextID, x, y, dwDuration, dwColor);
    }
}

// Puts the scene and the manager into talk state and clears the screen, but opens no HUD; the talk
// openers above do that when a line arrives. EndTalk undoes the scene flag and the state.
void GameManager::HeadTalk()
{
    if (CScene* pScene = GetCurrentScene()) {
        pScene->m_bTalk = true;
    }
    m_nTalkState = 4;
    if (m_pInterface) {
        m_pInterface->HideAll();
    }
}

void GameManager::EndTalk()
{
    // The HUD, the scene and the state are handled independently, so the state returns to 0 even
    // if the page or the scene is missing.
    if (CMainScenePage* pHud = TalkHud()) {
        pHud->EndTalk();
    }
    if (CScene* pScene = GetCurrentScene()) {
        pScene->m_bTalk = false;
    }
    m_nTalkState = 0;
}

// ---- Script-callable forms ----

void PlayerTalkWithID(int nTextID)
{
    GameManager::GetInstance()->PlayerTalkWithID(nTextID);
}

void NpcTalkWithID(int nNpcID, int nTextID, int nValue)
{
    // Arguments are passed by position: the second lands where the member function takes the name
    // id, the third where it takes the text id.
    GameManager::GetInstance()->NpcTalkWithID(nNpcID, nTextID, nValue);
}

void EndTalk()
{
    GameManager::GetInstance()->EndTalk();
}

void FullScreenDescWithID(int nTextID, int nCanSkip)
{
    GameManager::GetInstance()->FullScreenDescWithID(nTextID, nCanSkip);
}

void HeadTalk()
{
    GameManager::GetInstance()->HeadTalk();
}

void SetGuideMonster(bool bGuide)
{
    GameManager::GetInstance()->SetGuideMonster(bGuide);
}

void SetIsGuideOver(bool bOver)
{
    GameManager::GetInstance()->SetIsGuideOver(bOver);
}

bool ShowTalkEnd()
{
    CMainScenePage* pHud = TalkHud();
    // Without a HUD the answer is false.
    return pHud ? pHud->ShowTalkEnd() : false;
}

int GetTalkState()
{
    return GameManager::GetInstance()->getTalkState();
}

void SetIsDoingWaitTouchGuide(bool bDoing)
{
    GameManager::GetInstance()->SetIsDoingWaitTouchGuide(bDoing);
}

int DoGamePromptGuide(const char* pszFunction, const char* pszParam)
{
    GameManager* gm = GameManager::GetInstance();
    CInterface* pInterface = gm->GetInterface();
    CGamePromptPage* pPrompt = pInterface ? pInterface->GetGamePromptPage() : nullptr;
    // A script gets 0 if the player, the prompt page or a function name is missing. A missing
    // parameter is no error and is passed as an empty text.
    if (!gm->GetMainPlayer() || !pPrompt || !pszFunction || !*pszFunction) {
        return 0;
    }
    return pPrompt->DoGamePromptGuide(pszFunction, pszParam ? pszParam : "");
}

// The overload for a number returns nothing, so a script cannot tell whether it ran. A literal 0
// as second argument selects this form, nullptr the text form.
void DoGamePromptGuide(const char* pszFunction, int nValue)
{
    GameManager* gm = GameManager::GetInstance();
    CInterface* pInterface = gm->GetInterface();
    CGamePromptPage* pPrompt = pInterface ? pInterface->GetGamePromptPage() : nullptr;
    if (gm->GetMainPlayer() && pPrompt) {
        pPrompt->DoGamePromptGuide(pszFunction, nValue);
    }
}
