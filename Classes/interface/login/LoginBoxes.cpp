/*
 * Gives login pages their text lookup, placeholder handling, box lifting and click tests.
 * UpdatePlaceholderBox is run per frame and writes the prompt into the box as ordinary text, so
 * IsRealText must be asked before that text is used as input. LiftBox moves a box for typing and
 * relies on positions stored earlier with SavedPos::Take to put it back.
 */
#include "interface/login/LoginBoxes.h"

#include <cstring>

#include "platform/linux/CCEGLView.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxStatic.h"

namespace loginui {

namespace {
constexpr uint32_t kRealColor = 0xfff3ce9f;
// Doubles as a marker: an idle box holding its prompt in this colour is taken as finished and left
// alone.
constexpr uint32_t kPlaceholderColor = 0xff6d5650;
}  // namespace

std::string Text(int nID)
{
    const char* psz = vx::language::GetStringByID(nID);
    return psz ? psz : "";
}

const char* CText(int nID)
{
    const char* psz = vx::language::GetStringByID(nID);
    return psz ? psz : "";
}

// Compares by content only, so a user who types exactly the prompt's words counts as having
// entered nothing.
bool IsRealText(vx::ui::EditBox* pBox, int nPlaceholderID)
{
    if (!pBox) {
        return false;
    }
    const char* pszText = pBox->GetEditTextUTF8();
    return *pszText != '\0' && std::strcmp(pszText, CText(nPlaceholderID)) != 0;
}

void UpdatePlaceholderBox(vx::ui::EditBox* pBox, int nPlaceholderID, bool bPassword)
{
    if (!pBox) {
        return;
    }
    // No copies: this runs every frame.
    const char* pszPlaceholder = CText(nPlaceholderID);
    const char* pszText = pBox->GetEditTextUTF8();
    const bool bEmpty = *pszText == '\0';
    const bool bPlaceholder = std::strcmp(pszText, pszPlaceholder) == 0;
    if (pBox->IsActive()) {
        pBox->SetTextColor(kRealColor, kRealColor, 0);
        // Removes the prompt when typing starts. The mask is still off in this frame; the next one
        // finds the box without a prompt and turns it on through the branch below.
        if (bPlaceholder && !bEmpty) {
            pBox->Clear();
            if (bPassword) {
                pBox->SetPassword(false);
            }
        } else if (bPassword && !pBox->IsPassword()) {
            pBox->SetPassword(true);
        }
    } else if (!bEmpty && !bPlaceholder) {
        pBox->SetTextColor(kRealColor, kRealColor, 0);
        if (bPassword && !pBox->IsPassword()) {
            pBox->SetPassword(true);
        }
    } else if (bEmpty || pBox->GetTextColor() != kPlaceholderColor) {
        pBox->Clear();
        pBox->SetTextColor(kPlaceholderColor, kPlaceholderColor, 0);
        if (bPassword) {
            pBox->SetPassword(false);
        }
        pBox->InsertText(pszPlaceholder);
    }
}

void SavedPos::Take(vx::ui::Window* pWindow)
{
    // A null window keeps the earlier values. Fractions are dropped, since MoveTo is given whole
    // units.
    if (pWindow) {
        RECTF rc;
        pWindow->GetRect(&rc);
        x = static_cast<int>(rc.left);
        y = static_cast<int>(rc.top);
    }
}

void SavedPos::Restore(vx::ui::Window* pWindow) const
{
    if (pWindow) {
        pWindow->MoveTo(x, y);
    }
}

void LiftBox(vx::ui::Window* pBox, const SavedPos& box, vx::ui::Window* pLabel, const SavedPos& label, bool bLift)
{
    if (!pBox) {
        return;
    }
    // Only an on-screen keyboard covers the lower screen: with a physical one
    // the box stays where the layout puts it.
    if (!bLift || !cc::CCEGLView::hasKeyboardFrame()) {
        box.Restore(pBox);
        label.Restore(pLabel);
        return;
    }
    RECTF rcBox;
    pBox->GetRect(&rcBox);
    const float fBoxH = rcBox.bottom - rcBox.top;
    // The y axis points up, so the highest place is the screen height less the box height: 640 and
    // 40 give 600.
    const float fTop = static_cast<float>(vx::graphics::GetDesignHeight()) - fBoxH;
    pBox->MoveTo(static_cast<int>(rcBox.left), static_cast<int>(fTop));
    if (pLabel) {
        RECTF rcLabel;
        pLabel->GetRect(&rcLabel);
        const float fLabelH = rcLabel.bottom - rcLabel.top;
        // Half the height difference centres the label on the box: with the box at 600 and 40
        // high, a label 60 high goes to 590, and both have their middle at 620.
        pLabel->MoveTo(static_cast<int>(rcLabel.left), static_cast<int>(fTop - (fLabelH - fBoxH) * 0.5f));
    }
}

// Ask once per frame and keep the result if it is needed twice, as a click is used up by reading
// it. Null and other window kinds give false.
bool Clicked(vx::ui::Window* pWindow)
{
    if (vx::ui::Button* pButton = dynamic_cast<vx::ui::Button*>(pWindow)) {
        return pButton->TestClick();
    }
    if (vx::ui::Static* pStatic = dynamic_cast<vx::ui::Static*>(pWindow)) {
        return pStatic->TestClick();
    }
    return false;
}

bool InRect(vx::ui::Window* pWindow, float x, float y)
{
    if (!pWindow) {
        return false;
    }
    RECTF rc;
    pWindow->GetRect(&rc);
    // Edges count as inside, so a point on the border shared by two windows hits both.
    return x >= rc.left && x <= rc.right && y >= rc.top && y <= rc.bottom;
}

}  // namespace loginui
