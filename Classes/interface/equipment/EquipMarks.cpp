// The tab hints, back button and tabs of the position pages.

#include "interface/equipment/EquipMarks.h"

#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/equipment/EquipUpgradePage.h"
#include "interface/equipment/InlayPage.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/HudDraw.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace {

// Shared helpers for the pages that work on one equipment position, where a page is known by its
// parent dialog plus a position number. PositionItem turns that pair into the goods, from the
// player for the role sheet or from the selected general for the general-equipment page. TakeBack
// and TakeTab poll the buttons and then hand the same pair on, to the parent or to the sibling
// page. DrawTabHints plays an animation over tabs with a matching mark, and the texture helpers
// work on handles that the calling page owns.
void DrawHintAnimation(const RECTF& rcTab, vx::ui::Manager::tagSequecenAnim& anim, uint32_t dwAnim)
{
    if (anim.dwAnimID != dwAnim) {
        return;
    }
    anim.dwCurTime += vx::time::GetTimeElapse();
    vx::ui::Manager::GetInstance()->DrawSequenceAnim(rcTab.left + 15.0f, rcTab.top + 20.0f, anim, 0xFFFFFFFFu, 1.0f);
}

using pages::Clicked;

}  // namespace

void CEquipMarks::DrawTabHints(vx::ui::Dialog* pPage, int nEquipPos, vx::ui::Manager::tagSequecenAnim (&anims)[2],
                               unsigned int nTab0, const int* pMarks0, unsigned int nTab1, const int* pMarks1)
{
    for (int k = 0; k < kPositions; ++k) {
        // An unmarked entry is 0 and so never equals a position from 1 to 9. Position 4 can match
        // just entry 3, so a tab's animation clock advances once per call.
        if (pMarks0[k] == nEquipPos) {
            DrawHintAnimation(hud::Rect(pPage, nTab0), anims[0], kHintAnim);
        }
        if (pMarks1[k] == nEquipPos) {
            DrawHintAnimation(hud::Rect(pPage, nTab1), anims[1], kHintAnim);
        }
    }
}

void CEquipMarks::HandBack(vx::ui::Dialog* pParent, int nEquipPos)
{
    CInterface* t = gm::GetInterface();
    if (!pParent || !t) {
        return;
    }
    if (pParent == t->GetFreshRoleAttributePage() && pParent->IsVisible()) {
        t->GetFreshRoleAttributePage()->FreshDescinfo(nEquipPos);
        t->GetFreshRoleAttributePage()->SetRoleAttribute();
    } else if (pParent == t->GetMilitaryOfficerEquipmentPage() && pParent->IsVisible()) {
        t->GetMilitaryOfficerEquipmentPage()->FreshDescinfo(nEquipPos);
    }
    // Runs for any non-null parent, even a hidden one; the visibility tests above limit just the
    // redraw.
    pParent->BeginPopup();
}

void CEquipMarks::OpenPositionPage(unsigned int nTab, int nEquipPos, vx::ui::Dialog* pParent)
{
    CInterface* t = gm::GetInterface();
    if (!t) {
        return;
    }
    if (nTab == 4001u && t->GetEquipUpgradePage()) {
        t->GetEquipUpgradePage()->Open(nEquipPos, pParent);
    } else if (nTab == 4002u && t->GetStrengthenEquipPage()) {
        t->GetStrengthenEquipPage()->Open(nEquipPos, pParent);
    } else if (nTab == 4003u && t->GetInlayPage()) {
        t->GetInlayPage()->Open(nEquipPos, pParent);
    }
}

bool CEquipMarks::TakeBack(vx::ui::Dialog* pPage, vx::ui::Dialog* pParent, int nEquipPos)
{
    if (!Clicked(pPage, 4000)) {
        return false;
    }
    // The parent gets the modal state back before this page closes.
    HandBack(pParent, nEquipPos);
    pPage->Close();
    return true;
}

bool CEquipMarks::TakeTab(vx::ui::Dialog* pPage, unsigned int nTab0, unsigned int nTab1, vx::ui::Dialog* pParent,
                          int nEquipPos)
{
    for (unsigned int nTab : {nTab0, nTab1}) {
        if (Clicked(pPage, nTab)) {
            // Closing comes first, and a page's Close may clear its own parent pointer. The parent
            // and position arrive here by value, so they are still good for the next page.
            pPage->Close();
            OpenPositionPage(nTab, nEquipPos, pParent);
            return true;
        }
    }
    return false;
}

CGoods* CEquipMarks::PositionItem(vx::ui::Dialog* pParent, int nEquipPos)
{
    CInterface* t = gm::GetInterface();
    CPlayer* pMain = gm::GetMainPlayer();
    // A hidden parent counts as having no item, so a position page loses its item as soon as its
    // parent is hidden.
    if (!pParent || !t || !pMain || !pParent->IsVisible()) {
        return nullptr;
    }
    if (pParent == t->GetFreshRoleAttributePage()) {
        return pMain->GetGoodsByPosInEquip(nEquipPos);
    }
    if (pParent == t->GetMilitaryOfficerEquipmentPage()) {
        int nGeneral = 0, nSelected = 0;
        // Just the general's id is used from this call; the position looked up is the caller's
        // nEquipPos, not the page's selection.
        t->GetMilitaryOfficerEquipmentPage()->GetMilitaryOfficerIdAndEquipment(nGeneral, nSelected);
        const CGeneral* pGeneral = pMain->GetGeneralByID(nGeneral);
        return pGeneral ? pGeneral->GetEquipe(nEquipPos) : nullptr;
    }
    return nullptr;
}

void CEquipMarks::LoadTextures(unsigned int& hLeft, unsigned int& hRight, unsigned int& hEquip, const char* pszEquip)
{
    // Deleting first lets a page load again without leaking, but the handles must be initialised
    // before the first call.
    FreeTextures(hLeft, hRight, hEquip);
    hLeft = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg", false);
    hRight = vx::graphics::CreateTexture("interfacetexture/beijing_2.jpg", false);
    hEquip = vx::graphics::CreateTexture(pszEquip, false);
}

void CEquipMarks::FreeTextures(unsigned int& hLeft, unsigned int& hRight, unsigned int& hEquip)
{
    vx::graphics::DeleteTexture(hLeft);
    vx::graphics::DeleteTexture(hRight);
    vx::graphics::DeleteTexture(hEquip);
}
