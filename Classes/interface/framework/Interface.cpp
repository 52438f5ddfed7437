#include "interface/framework/Interface.h"

#include "game/MemRecord.h"
#include "interface/framework/AllPages.h"
#include "interface/framework/ScriptDrawPage.h"
#include "vxUI/vxTouchCover.h"
#include "vxUI/vxUIManager.h"

namespace {

// Next creation step; -1 once a table is complete. One counter for the whole
// program, so a table built after a complete one starts at -1.
int s_nCreateStep = 0;

constexpr int kStepCount = 205;
constexpr int kLuaActivitySlot = 27;

bool PageVisible(const vx::ui::Dialog* pPage)
{
    return pPage && pPage->IsVisible();
}

}  // namespace

struct CInterface::tagCreateStep {
    int nSlot;
    const char* pszLayout;
    bool bBlocking;
    // Allocates the page and stores it in its slot.
    vx::ui::Dialog* (*pfnMake)(CInterface& table);
};

const CInterface::tagCreateStep* CInterface::CreateSteps()
{
#define VX_PAGE_STEP(slot, Class, layout, Getter, block) \
    {slot, layout, block, [](CInterface& t) -> vx::ui::Dialog* { return t.m_pSlot##slot = new Class(); }},
    static const tagCreateStep kSteps[] = {VX_PAGE_LIST(VX_PAGE_STEP)};
#undef VX_PAGE_STEP
    static_assert(sizeof(kSteps) / sizeof(kSteps[0]) == kStepCount, "one step per page");
    return kSteps;
}

CInterface::CInterface() = default;

int CInterface::init(vx::ui::Dialog*& pPage)
{
    BeginMemRecord();
    if (s_nCreateStep == 0) {
        m_mapNotCanMove.clear();
    }
    if (s_nCreateStep >= 0 && s_nCreateStep < kStepCount) {
        const tagCreateStep& step = CreateSteps()[s_nCreateStep];
        vx::ui::Dialog* pDialog = step.pfnMake(*this);
        if (step.nSlot == kLuaActivitySlot) {
            m_pSlot27->Create(step.pszLayout, "");
        } else {
            pDialog->Create(step.pszLayout);
        }
        vx::ui::Manager::GetInstance()->AddDialog(pDialog);
        pPage = pDialog;
        if (step.bBlocking) {
            m_mapNotCanMove[pDialog->m_strTemplate] = pDialog;
            // A page that stops the player covers the town: taps inside its
            // frame do not reach the town's pages under it.
            vx::ui::SetCoverTouches(pDialog, true);
        }
    }
    if (pPage) {
        pPage->ShowWindow(false);
        EndMemRecord(pPage->m_strTemplate.c_str(), false);
    }
    if (s_nCreateStep == kStepCount - 1) {
        s_nCreateStep = -1;
        // Developer mode only: the script-drawn sheet of the engine bindings.
        CScriptDrawPage::CreateForDeveloper();
        HideAll();
        return 1;
    }
    s_nCreateStep = s_nCreateStep < 0 ? 0 : s_nCreateStep + 1;
    return 0;
}

void CInterface::CreateAll()
{
    for (int i = 0; i <= kStepCount; ++i) {
        vx::ui::Dialog* pPage = nullptr;
        if (init(pPage) == 1) {
            break;
        }
    }
}

vx::ui::Dialog* CInterface::GetPage(int nSlot) const
{
    switch (nSlot) {
#define VX_PAGE_CASE(slot, Class, layout, Getter, block) \
    case slot:                                           \
        return m_pSlot##slot;
        VX_PAGE_LIST(VX_PAGE_CASE)
#undef VX_PAGE_CASE
    default:
        return nullptr;
    }
}

void CInterface::HideAll()
{
    vx::ui::Dialog* const overlays[] = {m_pSlot23, m_pSlot113, m_pSlot114, m_pSlot27};
    for (vx::ui::Dialog* pPage : overlays) {
        if (PageVisible(pPage)) {
            pPage->Close();
        }
    }
    const bool bLoadingShown = PageVisible(m_pSlot8);
    vx::ui::Manager::GetInstance()->HideAll();
    if (bLoadingShown) {
        m_pSlot8->ShowWindow(true);
    }
}

void CInterface::Destroy()
{
    m_mapNotCanMove.clear();
    vx::ui::Manager::GetInstance()->Destroy();
    // The pages are gone: no getter may hand one out again.
#define VX_PAGE_CLEAR(slot, Class, layout, Getter, block) m_pSlot##slot = nullptr;
    VX_PAGE_LIST(VX_PAGE_CLEAR)
#undef VX_PAGE_CLEAR
}

int CInterface::IsPlayerNotCanMovePageVisible()
{
    for (const auto& entry : m_mapNotCanMove) {
        if (PageVisible(entry.second)) {
            return 1;
        }
    }
    return 0;
}
