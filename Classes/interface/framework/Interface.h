#pragma once
// The page table: every page lives in a numbered slot (1-206; slot 177 stays
// empty) and is reached through its getter. Pages are created one per init
// call so that the start-up page can draw between two pages; the UI manager
// owns every created page and destroys it. Main thread only.
//
// Deleting the table: call Destroy, then delete the object at once (the slots
// are cleared by Destroy, but the pages are gone).

#include <map>
#include <string>

#include "interface/framework/PageList.h"
#include "vxUI/vxDialog.h"

class CInterface {
public:
    // One past the last slot number.
    static constexpr int kSlotCount = 207;

    CInterface();
    virtual ~CInterface() = default;

    // Runs one creation step; pPage receives the page it created (hidden) and
    // is left as passed when the call creates none. 1 when this call created
    // the last page, else 0.
    virtual int init(vx::ui::Dialog*& pPage);
    // Calls init until the table is complete.
    void CreateAll();

    // Closes the overlay pages and hides every page; the scene-loading page
    // stays visible when it was.
    void HideAll();
    // Empties the blocking-page map and destroys every page through the UI manager.
    void Destroy();
    // 1 when a page that stops the player moving is visible.
    int IsPlayerNotCanMovePageVisible();
    std::map<std::string, vx::ui::Dialog*>& GetNotCanMoveShowPageList() { return m_mapNotCanMove; }

    // ---- Page sets ----
    void ShowMainLoopPage();
    void ShowFightLoopPage(bool bShowInfo);
    void ShowJingJiChangPage(bool bFlag);
    void ShowSpiderCavePage();
    void ShowWorldBossPage();
    void ShowMiningPage(bool bBegin);
    void ShowForeverGuardPage();
    void ShowFightFailPage();
    void ShowAccountNumberBindingPage();
    void ShowVisitorPagePage();
    void ShowScorePage();
    // 1 when a visible page is not one of the town pages.
    int IsNotOnlyMainLoopPageOpen();

    // The page in a slot, null when the slot is empty or out of range.
    vx::ui::Dialog* GetPage(int nSlot) const;

    // One getter per page; null before the page's creation step. "class Class"
    // declares the page class: a source that calls a page includes that page's
    // header (the page table's own sources include them all).
#define VX_PAGE_GETTER(slot, Class, layout, Getter, block) \
    class Class* Getter() const { return m_pSlot##slot; }
    VX_PAGE_LIST(VX_PAGE_GETTER)
#undef VX_PAGE_GETTER
    // Slot 177's page: never created.
    class CdkPage* GetCdkPage() const { return nullptr; }

private:
    struct tagCreateStep;
    static const tagCreateStep* CreateSteps();
    void RecordMainLoopPage(vx::ui::Dialog* pPage);
    void RunFightChatRule();

#define VX_PAGE_SLOT(slot, Class, layout, Getter, block) Class* m_pSlot##slot = nullptr;
    VX_PAGE_LIST(VX_PAGE_SLOT)
#undef VX_PAGE_SLOT

    std::map<std::string, vx::ui::Dialog*> m_mapNotCanMove;
    std::map<std::string, vx::ui::Dialog*> m_mapMainLoopPage;
};
