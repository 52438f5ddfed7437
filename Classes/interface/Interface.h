#pragma once
// The page table: every page lives in a numbered slot (1-206) and is reached
// through it. Pages are created one per init call so that the start-up page
// can draw between two pages; the UI manager owns every created page. This
// table creates the pages the game core uses so far; slots of pages not built
// yet stay null.

#include <map>
#include <string>

#include "vxUI/vxDialog.h"

class CMsgBoxPage;
class CPromptPage;
class CGamePromptPage;
class CWaitingEnterScenePage;
class CMainScenePage;
class CMoorLandPage;
class CSystemPage;
class CPublicNotifyPage;
class CGodGirlGuidePage;
class CRewardPage;
class CLoginPage;
class CRegisterPage;
class CChatRoomPage;
class CEssentialInformation;
class CWaitingPage;
class CMilitaryOfficerMainPage;
class CSorcePage;
class CFailPage;
class CNewCreateRolePage;

class CInterface {
public:
    static constexpr int kSlotCount = 207;

    CInterface();
    virtual ~CInterface() = default;

    // Runs one creation step; pPage receives the page it created (hidden).
    // 1 when this call created the last page, else 0.
    virtual int init(vx::ui::Dialog*& pPage);
    // Runs every remaining creation step.
    void CreateAll();

    // Closes the overlay pages and hides every page; the scene-loading page
    // stays visible when it was.
    void HideAll();
    // Empties the blocking-page map and destroys every page.
    void Destroy();
    // 1 when a page that stops the player moving is visible.
    int IsPlayerNotCanMovePageVisible();
    std::map<std::string, vx::ui::Dialog*>& GetNotCanMoveShowPageList() { return m_mapNotCanMove; }

    // Page sets.
    void ShowMainLoopPage();
    void ShowFightLoopPage(bool bShowInfo);
    void ShowJingJiChangPage(bool bFlag);
    void ShowSpiderCavePage();

    // The page in a slot, null when the slot is empty or out of range.
    vx::ui::Dialog* GetPage(int nSlot) const;

    CWaitingEnterScenePage* GetWaitingEnterScenePage() const;
    CMsgBoxPage* GetMsgBoxPage() const;
    CMainScenePage* GetMainScenePage() const;
    vx::ui::Dialog* GetGameServerListPage() const { return GetPage(16); }
    vx::ui::Dialog* GetScorePage() const { return GetPage(18); }
    CGamePromptPage* GetGamePromptPage() const;
    vx::ui::Dialog* GetGmPage() const { return GetPage(30); }
    CSystemPage* GetSystemPage() const;
    CPublicNotifyPage* GetPublicNotifyPage() const;
    CPromptPage* GetPromptPage() const;
    vx::ui::Dialog* GetShoppingMallPage() const { return GetPage(83); }
    CGodGirlGuidePage* GetGodGirlGuidePage() const;
    CMoorLandPage* GetMoorLandPage() const;
    vx::ui::Dialog* GetLuckyDrawPage() const { return GetPage(139); }
    vx::ui::Dialog* GetNewCreateRolePage() const { return GetPage(178); }
    vx::ui::Dialog* GetMilitaryOfficerSkillPage() const { return GetPage(193); }
    CRewardPage* GetRewardPage() const;
    CSorcePage* GetSorcePage() const;
    CFailPage* GetFailPage() const;
    // The role page as its own class (slot 178).
    CNewCreateRolePage* GetNewCreateRolePageEx() const;
    CLoginPage* GetLoginPage() const;
    CRegisterPage* GetRegisterPage() const;
    CChatRoomPage* GetChatRoomPage() const;
    CEssentialInformation* GetEssentialInformation() const;
    CWaitingPage* GetWaitingPage() const;
    CMilitaryOfficerMainPage* GetMilitaryOfficerMainPage() const;

private:
    void ShowPage(int nSlot);
    void OpenPage(int nSlot);

    vx::ui::Dialog* m_pSlot[kSlotCount];
    std::map<std::string, vx::ui::Dialog*> m_mapNotCanMove;
    std::map<std::string, vx::ui::Dialog*> m_mapMainLoopPage;
};
