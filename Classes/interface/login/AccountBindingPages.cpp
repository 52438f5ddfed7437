// The visitor, account-binding and new-account pages.

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/login/AccountBindingPage.h"
#include "interface/login/BindNewAccountPage.h"
#include "interface/login/GameServerListPage.h"
#include "interface/login/LoginBoxes.h"
#include "interface/login/RegisterPage.h"
#include "interface/login/VisitorIDPage.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Pairs a control with an icon; the control's rectangle decides where and how large the icon is
// drawn, so moving the control in the layout moves its icon too.
struct IconOn {
    unsigned int nControl;
    unsigned int nSet;
    unsigned int nIcon;
};

const IconOn kBindingIcons[] = {{3000, 5, 14}, {3003, 5, 14}, {3006, 5, 14}, {3001, 1, 14}, {3004, 1, 12},
                                {3007, 1, 13}, {3011, 3, 0},  {3012, 3, 13}, {3013, 3, 0},  {3009, 0, 51},
                                {3010, 0, 52}, {1000, 0, 53}, {1001, 0, 108}};
const IconOn kNewAccountIcons[] = {{3002, 0, 53}, {3003, 0, 108}};
const IconOn kVisitorIcons[] = {{3000, 0, 53}, {3001, 0, 108}};

// Both limits count wide characters, while LimitBox returns UTF-8, whose size() counts bytes: 15
// characters of three bytes each come back as a 45-byte string.
const size_t kMaxAccountChars = 15;
const size_t kMaxPasswordChars = 25;

using pages::Pages;

// The array length is deduced from the argument, so a table can grow without a count to keep in
// step. Controls absent from the layout are skipped, and each icon gets its own begin/end pair
// because neighbouring entries may use different icon sets.
template <size_t N>
void DrawIcons(vx::ui::Dialog* pPage, const IconOn (&icons)[N])
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    for (const IconOn& icon : icons) {
        if (vx::ui::Window* p = pPage->GetControl(icon.nControl)) {
            pUI->DrawIconBegin(icon.nSet, false);
            pUI->DrawIcon(&p->m_rect, 0xffffffff, icon.nIcon);
            pUI->DrawIconEnd();
        }
    }
}

// The full-width band behind a page.
void DrawBand(vx::ui::Dialog* pPage)
{
    // Works on a copy, so stretching the band from 0 to the design width leaves the page's own
    // rectangle, and with it hit testing, unchanged.
    RECTF rc = pPage->m_rect;
    rc.left = 0.0f;
    rc.right = static_cast<float>(vx::graphics::GetDesignWidth());
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(rc, "StaticNormal2", false, 0xffffffff);
    vx::ui::Static::DrawImageEnd();
}

// Cuts the box to its first nMax characters and gives its UTF-8 text.
std::string LimitBox(vx::ui::EditBox* pBox, size_t nMax)
{
    if (!pBox) {
        return std::string();
    }
    // The box is rewritten only when it is over the limit, since this runs on each HandleInput
    // call. With a limit of 15, a 17-character entry loses its last two characters, wherever the
    // newest ones were typed.
    if (pBox->GetEditText().size() > nMax) {
        const std::wstring strCut = pBox->GetEditText().substr(0, nMax);
        pBox->Clear();
        pBox->InsertText(strCut.c_str());
    }
    return pBox->GetEditTextUTF8();
}

// Gives null both for a missing control and for one that is not an edit box, so callers need a
// single test.
vx::ui::EditBox* Box(vx::ui::Dialog* pPage, unsigned int nID)
{
    return dynamic_cast<vx::ui::EditBox*>(pPage->GetControl(nID));
}

// Hides the page and opens another.
void SwitchTo(vx::ui::Dialog* pFrom, vx::ui::Dialog* pTo)
{
    // The old page is hidden even when pTo is null; in that case no page takes its place.
    pFrom->ShowWindow(false);
    if (pTo) {
        pTo->Open();
    }
}

}  // namespace

// ---- Account binding ----

bool CAccountBindingPage::Create(const char* pszFile)
{
    const bool bResult = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    return bResult;
}

void CAccountBindingPage::Open()
{
    BeginPopup();
    PlayUiSoundEffect(1);
}

void CAccountBindingPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    DrawBand(this);
    DrawIcons(this, kBindingIcons);
    DrawControl();
    DrawForeground();
}

void CAccountBindingPage::HandleInput()
{
    CInterface* pTable = Pages();
    if (!pTable) {
        return;
    }
    // The three large choices react to a finger resting on them, not to a finished click, so they
    // fire as soon as a touch point lies inside. Controls 3003 and 3006 both lead to the visitor
    // page.
    const vx::input::TouchPointMap points = vx::input::Manager::GetInstance()->GetCurTouchesPoint();
    for (const auto& entry : points) {
        const cc::CCPoint& pt = entry.second;
        if (loginui::InRect(GetControl(3000), pt.x, pt.y)) {
            ShowWindow(false);
            PlayUiSoundEffect(8);
            if (pTable->GetBindNewAccount()) {
                pTable->GetBindNewAccount()->Open();
            }
        } else if (loginui::InRect(GetControl(3003), pt.x, pt.y) || loginui::InRect(GetControl(3006), pt.x, pt.y)) {
            ShowWindow(false);
            PlayUiSoundEffect(8);
            if (pTable->GetVisitorPage()) {
                pTable->GetVisitorPage()->Open();
            }
        }
    }
    // The remaining controls need a completed click, and the chain handles at most one of them per
    // call. Of these, 1001 moves on to the zone list and 1002 just hides the page; the others only
    // play a sound.
    if (loginui::Clicked(GetControl(1000))) {
        PlayUiSoundEffect(8);
    } else if (loginui::Clicked(GetControl(1001))) {
        PlayUiSoundEffect(3);
        SwitchTo(this, pTable->GetGameServerListPage());
    } else if (loginui::Clicked(GetControl(4000)) || loginui::Clicked(GetControl(4001))) {
        PlayUiSoundEffect(3);
    } else if (loginui::Clicked(GetControl(1002))) {
        PlayUiSoundEffect(2);
        ShowWindow(false);
    } else if (loginui::Clicked(GetControl(3009)) || loginui::Clicked(GetControl(3010))) {
        PlayUiSoundEffect(8);
    }
}

// ---- New account ----

bool CBindNewAccountPage::Create(const char* pszFile)
{
    const bool bResult = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    ClearBoxes();
    // Only the two password boxes are masked; the account box 2000 stays readable.
    for (unsigned int nID : {2001u, 2002u}) {
        if (vx::ui::EditBox* p = Box(this, nID)) {
            p->SetPassword(true);
        }
    }
    return bResult;
}

// Empties the boxes and the copied strings together, so GetAccount and GetPassword do not keep
// returning an entry the player can no longer see.
void CBindNewAccountPage::ClearBoxes()
{
    for (unsigned int nID : {2000u, 2001u, 2002u}) {
        if (vx::ui::EditBox* p = Box(this, nID)) {
            p->Clear();
        }
    }
    m_strAccount.clear();
    m_strPassword.clear();
    m_strPassword2.clear();
}

void CBindNewAccountPage::Open()
{
    BeginPopup();
    PlayUiSoundEffect(1);
    ClearBoxes();
}

void CBindNewAccountPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawForeground();
    DrawBackGround();
    DrawBand(this);
    DrawIcons(this, kNewAccountIcons);
    DrawControl();
}

void CBindNewAccountPage::HandleInput()
{
    CInterface* pTable = Pages();
    // The strings tested and sent here are those the previous call copied from the boxes at its
    // end. The page is hidden before the checks, so an overlong field leads to a notice and a
    // cleared form, not to a second try on the open page.
    if (loginui::Clicked(GetControl(3000))) {
        PlayUiSoundEffect(3);
        ShowWindow(false);
        // The second password box is not compared with the first.
        if (m_strAccount.size() > CRegisterPage::kMaxField) {
            gm::TNotify(40, "#00ccff", nullptr, nullptr);
        } else if (m_strPassword.size() > CRegisterPage::kMaxField) {
            gm::TNotify(41, "#00ccff", nullptr, nullptr);
        } else {
            GameManager::GetInstance()->RegAccount(m_strAccount.c_str(), m_strPassword.c_str());
        }
        ClearBoxes();
    } else if (loginui::Clicked(GetControl(3001))) {
        PlayUiSoundEffect(2);
        ClearBoxes();
        SwitchTo(this, pTable ? pTable->GetAccountNumberBindingPage() : nullptr);
    }
    if (loginui::Clicked(GetControl(3003))) {
        PlayUiSoundEffect(3);
        SwitchTo(this, pTable ? pTable->GetGameServerListPage() : nullptr);
    }
    // Refreshes the copies after the buttons are handled. Following ClearBoxes the boxes are
    // empty, so the copies stay empty as well.
    m_strAccount = LimitBox(Box(this, 2000), kMaxAccountChars);
    m_strPassword = LimitBox(Box(this, 2001), kMaxPasswordChars);
    m_strPassword2 = LimitBox(Box(this, 2002), kMaxPasswordChars);
}

// ---- Visitor ----

bool CVisitorIDPage::Create(const char* pszFile)
{
    const bool bResult = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    if (vx::ui::EditBox* p = Box(this, 2002)) {
        p->SetPassword(true);
    }
    return bResult;
}

void CVisitorIDPage::Open()
{
    BeginPopup();
}

void CVisitorIDPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBand(this);
    DrawForeground();
    DrawBackGround();
    DrawIcons(this, kVisitorIcons);
    DrawControl();
}

void CVisitorIDPage::HandleInput()
{
    CInterface* pTable = Pages();
    if (loginui::Clicked(GetControl(3001))) {
        SwitchTo(this, pTable ? pTable->GetGameServerListPage() : nullptr);
    } else if (loginui::Clicked(GetControl(3003)) || loginui::Clicked(GetControl(3002))) {
        // Going back to the binding page wipes both boxes first, and the copies below then read
        // empty text. Leaving through 3001 keeps the entry.
        for (unsigned int nID : {2001u, 2002u}) {
            if (vx::ui::EditBox* p = Box(this, nID)) {
                p->Clear();
            }
        }
        SwitchTo(this, pTable ? pTable->GetAccountNumberBindingPage() : nullptr);
    }
    // Runs on each call, so the members follow the boxes with a cut to 15 and 25 characters.
    m_strAccount = LimitBox(Box(this, 2001), kMaxAccountChars);
    m_strPassword = LimitBox(Box(this, 2002), kMaxPasswordChars);
}
