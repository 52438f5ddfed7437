#pragma once
// Small control and command steps the pages share: a button's click, a
// control shown or hidden by id, a command sent whole, and a page fetched
// from the page table.

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxDialog.h"

namespace pages {

// The button's click flag (read clears it); false when the id is no button.
inline bool Clicked(vx::ui::Dialog* pPage, unsigned int nID)
{
    auto* b = dynamic_cast<vx::ui::Button*>(pPage->GetControl(nID));
    return b && b->TestClick();
}

// As Clicked, but a hidden button never counts (its flag stays set).
inline bool VisibleClicked(vx::ui::Dialog* pPage, unsigned int nID)
{
    auto* b = dynamic_cast<vx::ui::Button*>(pPage->GetControl(nID));
    return b && b->IsVisible() && b->TestClick();
}

// Shows or hides a control; nothing when the layout has no such id.
inline void Show(vx::ui::Dialog* pPage, unsigned int nID, bool bShow)
{
    if (vx::ui::Window* w = pPage->GetControl(nID)) {
        w->ShowWindow(bShow);
    }
}

inline bool Shown(vx::ui::Dialog* pPage, unsigned int nID)
{
    vx::ui::Window* w = pPage->GetControl(nID);
    return w && w->IsVisible();
}

// A command struct sent whole (its `head` starts the frame).
template <class T>
int Send(T& cmd)
{
    return gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
}

// A page of the page table through its getter; null before the table or the
// page exists: `pages::Get(&CInterface::GetShopPage)`.
template <class P>
P* Get(P* (CInterface::*pGetter)() const)
{
    CInterface* t = Table();
    return t ? (t->*pGetter)() : nullptr;
}

}  // namespace pages
