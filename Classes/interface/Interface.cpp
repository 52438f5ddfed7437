/*
 * Builds the pages from a fixed table, one per init call, and then shows or hides them in sets by
 * slot number. Each step makes a page, stores it in its slot, loads its layout and hands it to the
 * UI manager; steps marked blocking also enter the map that the movement check scans. The step
 * counter is shared by all CInterface objects. The page sets begin with HideAll and then bring up
 * their own slots; an empty slot is skipped, so a set may name slots that no step fills.
 */
#include "interface/Interface.h"

#include <cstring>

#include "MemRecord.h"
#include "interface/ChatRoomPage.h"
#include "interface/EssentialInformation.h"
#include "interface/GamePromptPage.h"
#include "interface/LoginPage.h"
#include "interface/MilitaryOfficerMainPage.h"
#include "interface/RegisterPage.h"
#include "interface/WaitingPage.h"
#include "interface/GodGirlGuidePage.h"
#include "interface/MainScenePage.h"
#include "interface/MoorLandPage.h"
#include "interface/MsgBoxPage.h"
#include "interface/PromptPage.h"
#include "interface/PublicNotifyPage.h"
#include "interface/RewardPage.h"
#include "interface/SystemPage.h"
#include "interface/WaitingEnterScenePage.h"
#include "interface/FightResultPages.h"
#include "interface/NewCreateRolePage.h"
#include "vxUI/vxUIManager.h"

namespace {

// Gives each page class a plain function of one common type, so its address can stand in the
// constant step table.
template <class T>
vx::ui::Dialog* MakePage()
{
    return new T();
}

// bBlocking marks a page that stops the player moving while it is visible. nSlot indexes m_pSlot
// directly in init, so it must lie in 1 to 206.
struct tagCreateStep {
    int nSlot;
    vx::ui::Dialog* (*pfnMake)();
    const char* pszLayout;
    bool bBlocking;
};

// Creation order of the pages built so far; plain dialogs stand in the slots
// of pages whose own classes come with their features.
const tagCreateStep kCreateSteps[] = {
    {10, &MakePage<CMsgBoxPage>, "msgboxpage.xml", true},
    {14, &MakePage<CMainScenePage>, "mainscenepage.xml", false},
    {16, &MakePage<vx::ui::Dialog>, "gameserverlistpage.xml", false},
    {18, &MakePage<CSorcePage>, "scorepage.xml", true},
    {70, &MakePage<CFailPage>, "failpage.xml", true},
    {129, &MakePage<CMoorLandPage>, "moorlandpage.xml", false},
    {20, &MakePage<vx::ui::Dialog>, "simpleinfopage.xml", false},
    {21, &MakePage<vx::ui::Dialog>, "minimappage.xml", false},
    {22, &MakePage<vx::ui::Dialog>, "chatpage.xml", false},
    {8, &MakePage<CWaitingEnterScenePage>, "waitingenterscenepage.xml", false},
    {29, &MakePage<CGamePromptPage>, "gamepromptpage.xml", false},
    {38, &MakePage<CSystemPage>, "systempage.xml", true},
    {62, &MakePage<CPublicNotifyPage>, "publicnotifypage.xml", false},
    {27, &MakePage<vx::ui::Dialog>, "luaactivitypage.xml", false},
    {30, &MakePage<vx::ui::Dialog>, "gmpage.xml", false},
    {74, &MakePage<CEssentialInformation>, "essentialInformation.xml", false},
    {79, &MakePage<CPromptPage>, "promptpage.xml", false},
    {83, &MakePage<vx::ui::Dialog>, "shoppingmallpage.xml", true},
    {113, &MakePage<CGodGirlGuidePage>, "godgirlguidepage.xml", true},
    {139, &MakePage<vx::ui::Dialog>, "luckydrawpage.xml", false},
    {199, &MakePage<CRewardPage>, "rewardpage.xml", true},
    {178, &MakePage<CNewCreateRolePage>, "newcreaterolepage.xml", false},
    {193, &MakePage<vx::ui::Dialog>, "militaryofficerskillpage.xml", true},
    {9, &MakePage<CLoginPage>, "loginpage.xml", false},
    {11, &MakePage<CRegisterPage>, "registerpage.xml", false},
    {31, &MakePage<CChatRoomPage>, "chatroompage.xml", false},
    {75, &MakePage<CWaitingPage>, "waitingpage.xml", false},
    {191, &MakePage<CMilitaryOfficerMainPage>, "militaryofficermainpage.xml", true},
};
// Derived from the table, so a new row extends the sequence by itself; 28 rows make the last step
// index 27.
constexpr int kStepCount = static_cast<int>(sizeof(kCreateSteps) / sizeof(kCreateSteps[0]));

// Next creation step; -1 once a table is complete.
int s_nCreateStep = 0;

}  // namespace

CInterface::CInterface()
{
    std::memset(m_pSlot, 0, sizeof(m_pSlot));
}

// After the table is complete the counter is -1: the next call creates nothing, leaves pPage as
// the caller set it and moves the counter to 0, so the call after that begins a new table. Pass
// pPage as null, or the page it holds is hidden in that call.
int CInterface::init(vx::ui::Dialog*& pPage)
{
    BeginMemRecord();
    if (s_nCreateStep == 0) {
        m_mapNotCanMove.clear();
    }
    if (s_nCreateStep >= 0 && s_nCreateStep < kStepCount) {
        const tagCreateStep& step = kCreateSteps[s_nCreateStep];
        vx::ui::Dialog* pDialog = step.pfnMake();
        m_pSlot[step.nSlot] = pDialog;
        pDialog->Create(step.pszLayout);
        vx::ui::Manager::GetInstance()->AddDialog(pDialog);
        pPage = pDialog;
        if (step.bBlocking) {
            // Keyed by template name, so blocking pages need distinct names or the later one
            // replaces the earlier.
            m_mapNotCanMove[pDialog->m_strTemplate] = pDialog;
        }
    }
    if (pPage) {
        pPage->ShowWindow(false);
        EndMemRecord(pPage->m_strTemplate.c_str(), false);
    }
    // True in the call that has just run the last row; the counter is parked at -1 and the
    // finished set is hidden.
    if (s_nCreateStep == kStepCount - 1) {
        s_nCreateStep = -1;
        HideAll();
        return 1;
    }
    s_nCreateStep = s_nCreateStep < 0 ? 0 : s_nCreateStep + 1;
    return 0;
}

void CInterface::CreateAll()
{
    // The bound allows 29 calls for 28 rows: one may be spent moving the counter from -1 back to 0
    // before the rows run.
    for (int i = 0; i <= kStepCount; ++i) {
        vx::ui::Dialog* pPage = nullptr;
        if (init(pPage) == 1) {
            break;
        }
    }
}

vx::ui::Dialog* CInterface::GetPage(int nSlot) const
{
    // Slot 0 counts as out of range although the array has it, so valid slots are 1 to 206.
    return nSlot > 0 && nSlot < kSlotCount ? m_pSlot[nSlot] : nullptr;
}

// The cast is not checked at run time, so Type must be the class that the slot's row in
// kCreateSteps creates; change both together. An empty slot still yields null.
#define VX_TYPED_GETTER(Type, Name, Slot) \
    Type* CInterface::Name() const { return static_cast<Type*>(GetPage(Slot)); }
VX_TYPED_GETTER(CWaitingEnterScenePage, GetWaitingEnterScenePage, 8)
VX_TYPED_GETTER(CMsgBoxPage, GetMsgBoxPage, 10)
VX_TYPED_GETTER(CMainScenePage, GetMainScenePage, 14)
VX_TYPED_GETTER(CMoorLandPage, GetMoorLandPage, 129)
VX_TYPED_GETTER(CGamePromptPage, GetGamePromptPage, 29)
VX_TYPED_GETTER(CSystemPage, GetSystemPage, 38)
VX_TYPED_GETTER(CPublicNotifyPage, GetPublicNotifyPage, 62)
VX_TYPED_GETTER(CPromptPage, GetPromptPage, 79)
VX_TYPED_GETTER(CGodGirlGuidePage, GetGodGirlGuidePage, 113)
VX_TYPED_GETTER(CRewardPage, GetRewardPage, 199)
VX_TYPED_GETTER(CSorcePage, GetSorcePage, 18)
VX_TYPED_GETTER(CFailPage, GetFailPage, 70)
VX_TYPED_GETTER(CNewCreateRolePage, GetNewCreateRolePageEx, 178)
VX_TYPED_GETTER(CLoginPage, GetLoginPage, 9)
VX_TYPED_GETTER(CRegisterPage, GetRegisterPage, 11)
VX_TYPED_GETTER(CChatRoomPage, GetChatRoomPage, 31)
VX_TYPED_GETTER(CEssentialInformation, GetEssentialInformation, 74)
VX_TYPED_GETTER(CWaitingPage, GetWaitingPage, 75)
VX_TYPED_GETTER(CMilitaryOfficerMainPage, GetMilitaryOfficerMainPage, 191)
#undef VX_TYPED_GETTER

void CInterface::HideAll()
{
    // Overlays are closed first because the manager's HideAll hides them, after which IsVisible
    // would be false and Close would be skipped.
    static const int kOverlaySlots[] = {23, 113, 114, 27};
    for (int nSlot : kOverlaySlots) {
        vx::ui::Dialog* pPage = GetPage(nSlot);
        if (pPage && pPage->IsVisible()) {
            pPage->Close();
        }
    }
    vx::ui::Dialog* pLoading = GetPage(8);
    // Read before the manager hides everything, as the answer would be lost afterwards.
    const bool bLoadingShown = pLoading && pLoading->IsVisible();
    vx::ui::Manager::GetInstance()->HideAll();
    if (bLoadingShown) {
        pLoading->ShowWindow(true);
    }
}

void CInterface::Destroy()
{
    m_mapNotCanMove.clear();
    vx::ui::Manager::GetInstance()->Destroy();
    // The manager has destroyed the pages, so the slots must go back to null or GetPage would
    // return dead pointers.
    std::memset(m_pSlot, 0, sizeof(m_pSlot));
}

int CInterface::IsPlayerNotCanMovePageVisible()
{
    for (const auto& entry : m_mapNotCanMove) {
        if (entry.second && entry.second->IsVisible()) {
            return 1;
        }
    }
    return 0;
}

void CInterface::ShowPage(int nSlot)
{
    if (vx::ui::Dialog* pPage = GetPage(nSlot)) {
        pPage->ShowWindow(true);
    }
}

void CInterface::OpenPage(int nSlot)
{
    if (vx::ui::Dialog* pPage = GetPage(nSlot)) {
        pPage->Open();
    }
}

void CInterface::ShowMainLoopPage()
{
    HideAll();
    // Rows with bOpen run the page's Open; the others only make it visible.
    static const struct {
        int nSlot;
        bool bOpen;
    } kTown[] = {{20, false}, {21, true}, {22, false}, {27, false}, {62, false}, {74, true}, {78, true}, {5, true}};
    for (const auto& entry : kTown) {
        if (vx::ui::Dialog* pPage = GetPage(entry.nSlot)) {
            entry.bOpen ? pPage->Open() : pPage->ShowWindow(true);
            m_mapMainLoopPage[pPage->m_strTemplate] = pPage;
        }
    }
    // These pages are not shown here, only entered in the main-loop map.
    static const int kRecordOnly[] = {19, 118, 119, 79};
    for (int nSlot : kRecordOnly) {
        if (vx::ui::Dialog* pPage = GetPage(nSlot)) {
            m_mapMainLoopPage[pPage->m_strTemplate] = pPage;
        }
    }
}

void CInterface::ShowFightLoopPage(bool bShowInfo)
{
    HideAll();
    vx::ui::Dialog* pControls = GetPage(14);
    if (pControls && !pControls->IsVisible()) {
        pControls->Open();
    }
    ShowPage(15);
    // True only makes slot 74 visible; false runs its Open.
    bShowInfo ? ShowPage(74) : OpenPage(74);
    ShowPage(25);
    OpenPage(157);
}

void CInterface::ShowJingJiChangPage(bool bFlag)
{
    (void)bFlag;
    HideAll();
    OpenPage(14);
    OpenPage(74);
}

void CInterface::ShowSpiderCavePage()
{
    HideAll();
    OpenPage(14);
    ShowPage(15);
    OpenPage(74);
}
