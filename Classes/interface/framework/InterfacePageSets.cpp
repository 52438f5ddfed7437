// The page sets of the page table: which pages stand together in the town, in
// the fight scenes and on the start-up and result screens.

#include "game/GameServices.h"
#include "interface/framework/AllPages.h"
#include "interface/framework/Interface.h"
#include "scene/Scene.h"
#include "vxUI/vxUIManager.h"

namespace {

// Only makes the page visible, whereas OpenPage runs the page's own Open. Both skip a slot whose
// page has not been created.
void ShowPage(vx::ui::Dialog* pPage)
{
    if (pPage) {
        pPage->ShowWindow(true);
    }
}

void OpenPage(vx::ui::Dialog* pPage)
{
    if (pPage) {
        pPage->Open();
    }
}

}  // namespace

// Marks a page as belonging to the town for IsNotOnlyMainLoopPageOpen. The template name is the
// key, so recording a page again just overwrites its entry.
void CInterface::RecordMainLoopPage(vx::ui::Dialog* pPage)
{
    if (pPage) {
        m_mapMainLoopPage[pPage->m_strTemplate] = pPage;
    }
}

// Clears the screen, then builds the town set and records its pages. A page added here without
// being recorded would make IsNotOnlyMainLoopPageOpen report 1 whenever it is visible.
void CInterface::ShowMainLoopPage()
{
    HideAll();
    ShowPage(m_pSlot20);
    RecordMainLoopPage(m_pSlot20);
    OpenPage(m_pSlot21);
    RecordMainLoopPage(m_pSlot21);
    ShowPage(m_pSlot22);
    RecordMainLoopPage(m_pSlot22);
    ShowPage(m_pSlot27);
    RecordMainLoopPage(m_pSlot27);
    ShowPage(m_pSlot62);
    RecordMainLoopPage(m_pSlot62);
    if (m_pSlot53 && m_pSlot53->IsMeInTeam(0) == 1) {
        ShowPage(m_pSlot142);
        RecordMainLoopPage(m_pSlot142);
    }
    OpenPage(m_pSlot74);
    RecordMainLoopPage(m_pSlot74);
    if (m_pSlot63) {
        m_pSlot63->Reset();
    }
    // Recorded but not shown here, like slot 79 below: these pages may appear later and still
    // count as town pages.
    RecordMainLoopPage(m_pSlot19);
    OpenPage(m_pSlot78);
    RecordMainLoopPage(m_pSlot78);
    OpenPage(m_pSlot5);
    RecordMainLoopPage(m_pSlot5);
    // At most one of the two opens, slot 118 first, yet both are recorded below.
    if (m_pSlot118 && m_pSlot118->IsEnterScene() == 1) {
        OpenPage(m_pSlot118);
    } else if (m_pSlot119 && m_pSlot119->IsEnterScene() == 1) {
        OpenPage(m_pSlot119);
    }
    RecordMainLoopPage(m_pSlot118);
    RecordMainLoopPage(m_pSlot119);
    RecordMainLoopPage(m_pSlot79);
}

// The voice chat strip stands in scenes of type 4 and in the scenes of
// activity 2; elsewhere a visible one is closed. Nothing without a current scene.
void CInterface::RunFightChatRule()
{
    CScene* pScene = gm::GetCurrentScene();
    if (!pScene || !m_pSlot144) {
        return;
    }
    const bool bChatScene = pScene->SceneType == 4 ||
                            (m_pSlot109 && m_pSlot109->IsMeInActivityScene(2, pScene->GetSceneID()) == 1);
    if (bChatScene) {
        m_pSlot144->Open();
    } else if (m_pSlot144->IsVisible()) {
        m_pSlot144->Close();
    }
}

// Slot 15 is reset through Rest before it is shown. The chat rule runs after HideAll, so its strip
// is not hidden again.
void CInterface::ShowFightLoopPage(bool bShowInfo)
{
    HideAll();
    if (m_pSlot15) {
        m_pSlot15->Rest();
    }
    if (m_pSlot14 && !m_pSlot14->IsVisible()) {
        m_pSlot14->Open();
    }
    ShowPage(m_pSlot15);
    // With bShowInfo the page only becomes visible; without it the page's Open runs.
    bShowInfo ? ShowPage(m_pSlot74) : OpenPage(m_pSlot74);
    ShowPage(m_pSlot25);
    RunFightChatRule();
    OpenPage(m_pSlot157);
}

void CInterface::ShowJingJiChangPage(bool bFlag)
{
    (void)bFlag;
    HideAll();
    OpenPage(m_pSlot14);
    OpenPage(m_pSlot74);
}

// The fight set without slots 25 and 157 and without the chat rule; slot 74 is always opened.
void CInterface::ShowSpiderCavePage()
{
    HideAll();
    if (m_pSlot15) {
        m_pSlot15->Rest();
    }
    OpenPage(m_pSlot14);
    ShowPage(m_pSlot15);
    OpenPage(m_pSlot74);
}

// Adds slot 89 to the fight pages and shows slot 74 without running its Open.
void CInterface::ShowWorldBossPage()
{
    HideAll();
    if (m_pSlot15) {
        m_pSlot15->Rest();
    }
    OpenPage(m_pSlot14);
    ShowPage(m_pSlot15);
    ShowPage(m_pSlot89);
    ShowPage(m_pSlot74);
    RunFightChatRule();
}

// Beginning hides just three town pages and leaves the rest alone. Ending rebuilds a whole set,
// chosen by whether the current scene is a fight map; without a scene nothing changes.
void CInterface::ShowMiningPage(bool bBegin)
{
    if (bBegin) {
        vx::ui::Dialog* const town[] = {m_pSlot21, m_pSlot27, m_pSlot20};
        for (vx::ui::Dialog* pPage : town) {
            if (pPage) {
                pPage->ShowWindow(false);
            }
        }
        return;
    }
    CScene* pScene = gm::GetCurrentScene();
    if (!pScene) {
        return;
    }
    if (pScene->isfightmap != 0) {
        ShowFightLoopPage(false);
    } else {
        ShowMainLoopPage();
    }
}

void CInterface::ShowForeverGuardPage()
{
    OpenPage(m_pSlot125);
}

void CInterface::ShowFightFailPage()
{
    // HideAll would take this page off the screen too, so everything is left as it is while it is
    // visible.
    if (m_pSlot143 && m_pSlot143->IsVisible()) {
        return;
    }
    HideAll();
}

void CInterface::ShowAccountNumberBindingPage()
{
    HideAll();
    ShowPage(m_pSlot178);
    ShowPage(m_pSlot12);
    if (m_pSlot12) {
        // Activated after both pages are shown, so that this one, not slot 178, is the active
        // dialog.
        vx::ui::Manager::GetInstance()->ActiveDialog(m_pSlot12);
    }
}

void CInterface::ShowVisitorPagePage()
{
    HideAll();
    ShowPage(m_pSlot178);
    ShowPage(m_pSlot17);
    if (m_pSlot17) {
        vx::ui::Manager::GetInstance()->ActiveDialog(m_pSlot17);
    }
}

void CInterface::ShowScorePage()
{
    HideAll();
    ShowPage(m_pSlot18);
    if (m_pSlot18) {
        vx::ui::Manager::GetInstance()->ActiveDialog(m_pSlot18);
    }
}

// Stops at the first visible page whose template name was not recorded. Until ShowMainLoopPage has
// recorded something, any visible page gives 1.
int CInterface::IsNotOnlyMainLoopPageOpen()
{
    const vx::ui::Manager::DialogList& list = vx::ui::Manager::GetInstance()->GetDialogList();
    for (vx::ui::Dialog* pPage : list) {
        if (!pPage || pPage->IsVisible() != 1) {
            continue;
        }
        if (m_mapMainLoopPage.find(pPage->m_strTemplate) == m_mapMainLoopPage.end()) {
            return 1;
        }
    }
    return 0;
}
