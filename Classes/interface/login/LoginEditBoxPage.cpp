/*
 * Runs the popup in which a player types a role name or has one drawn at random. A drawn name is
 * not shown at once: SrandName sends it to the server, SetRandNameFromSer takes the reply, and a
 * refusal leads straight to another draw. An accepted name waits in m_strAnswer until Render,
 * through ShowRandNameing, puts it in the box. HandleInput hands the final text to the role page.
 * m_bWaiting spans the whole exchange and blocks a second request meanwhile.
 */
#include "interface/login/LoginEditBoxPage.h"

#include <cstring>

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PageText.h"
#include "interface/login/NewCreateRolePage.h"
#include "net/Command.h"
#include "platform/CCRandom.h"
#include "platform/linux/CCEGLView.h"
#include "tinyxml2.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxUIManager.h"

namespace {

#pragma pack(push, 1)
// Sent as raw bytes, so the packing and field order are part of the protocol. The size check
// leaves 6 bytes for the head beside the 32 of the name and 4 of the result.
struct stRandNameCmd {
    Cmd::t_GameCmd head;
    char szName[32];
    uint32_t dwResult;
};
#pragma pack(pop)
static_assert(sizeof(stRandNameCmd) == 42, "random-name proposal is 42 bytes");

void SplitNames(const char* pszText, std::vector<std::string>& out)
{
    out.clear();
    // Without this return an empty attribute would give a list of one empty name, and SrandName's
    // check for empty lists would pass. Empty pieces between commas are kept: "a,,b" gives three
    // entries.
    if (!pszText || !*pszText) {
        return;
    }
    const std::string strText = pszText;
    size_t start = 0;
    for (;;) {
        const size_t end = strText.find(',', start);
        out.push_back(strText.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
}

// The list must not be empty, as the upper bound would then be -1. The reference points into the
// list and lasts only while it is unchanged.
const std::string& Pick(const std::vector<std::string>& list)
{
    return list[static_cast<size_t>(cc::random::Range(0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

bool CLoginEditBoxPage::Create(const char* pszFile)
{
    const bool bResult = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_pBox = dynamic_cast<vx::ui::EditBox*>(GetControl(2000));
    // Taken after Center, so the saved place is the box's position in the centred dialog.
    m_posBox.Take(m_pBox);
    m_anim.dwAnimID = 13;
    LoadSrandName("data/srandName.xml");
    return bResult;
}

void CLoginEditBoxPage::LoadSrandName(const char* pszFile)
{
    // Cleared before loading: if the file or a list is missing, the list stays empty and SrandName
    // declines to draw instead of using old names.
    m_vSurnames.clear();
    m_vMen.clear();
    m_vWomen.clear();
    tinyxml2::XMLDocument doc;
    if (!vx::resource::OpenXMLDocument(pszFile, &doc)) {
        vx::console::OutputEx(12, "%s: no random names\n", pszFile);
        return;
    }
    tinyxml2::XMLElement* pRoot = doc.RootElement();
    if (!pRoot) {
        return;
    }
    struct {
        const char* pszName;
        std::vector<std::string>* pList;
    } lists[] = {{"Surname", &m_vSurnames}, {"MenName", &m_vMen}, {"WomenName", &m_vWomen}};
    for (auto& list : lists) {
        if (tinyxml2::XMLElement* p = pRoot->FirstChildElement(list.pszName)) {
            SplitNames(p->Attribute("str"), *list.pList);
        }
    }
}

void CLoginEditBoxPage::Open(int nCard)
{
    if (m_pBox) {
        m_pBox->Clear();
        // The prompt shows while the box is empty; it is never sent as the name.
        m_pBox->SetHint(loginui::CText(40164));
    }
    m_bWaiting = false;
    m_bAnswer = false;
    m_dwProposalTime = 0;
    // Card 0 draws from the men's names, any other card from the women's.
    m_bMale = nCard == 0;
    m_nTouchID = -1;
    m_anim.dwCurTime = 0;
    m_posBox.Take(m_pBox);
    BeginPopup();
}

void CLoginEditBoxPage::Close()
{
    ShowWindow(false);
    if (m_pBox) {
        m_pBox->Clear();
    }
    // Puts a lifted box back, so that the next Open saves its resting place and not the lifted
    // one.
    m_posBox.Restore(m_pBox);
}

void CLoginEditBoxPage::HandleInput()
{
    CInterface* pTable = gm::GetInterface();
    CNewCreateRolePage* pRolePage = pTable ? pTable->GetNewCreateRolePage() : nullptr;
    if (loginui::Clicked(GetControl(4001))) {
        if (pRolePage) {
            pRolePage->SavePlayerName("", 0);
        }
        Close();
    } else if (loginui::Clicked(GetControl(3000))) {
        // Copied before Close, which empties the box. The text goes on as typed, even when empty.
        const std::string strName = m_pBox ? m_pBox->GetEditTextUTF8() : "";
        Close();
        if (pRolePage) {
            pRolePage->SavePlayerName(strName.c_str(), 1);
        }
    } else if (!m_bWaiting && loginui::Clicked(GetControl(3001))) {
        m_bAnswer = false;
        // Zero marks a fresh request, which makes SrandName start the clock; a redraw after a
        // refusal finds it set.
        m_dwProposalTime = 0;
        m_strAnswer.clear();
        SrandName();
    }
}

void CLoginEditBoxPage::SrandName()
{
    const std::vector<std::string>& given = m_bMale ? m_vMen : m_vWomen;
    if (m_vSurnames.empty() || given.empty()) {
        vx::console::OutputEx(12, "no random names to draw from\n");
        return;
    }
    m_strProposed = Pick(m_vSurnames) + Pick(given);
    m_bWaiting = true;
    // Only the first draw of a request starts the clock and animation. If a name is refused after
    // 300 and the next accepted after 600, it appears at 1000 counted from the first draw, and the
    // animation runs on without a jump.
    if (m_dwProposalTime == 0) {
        m_dwProposalTime = vx::time::GetCurTime();
        m_anim.dwCurTime = 0;
        m_bAnswer = false;
    }
    PlayUiSoundEffect(19);
    stRandNameCmd cmd{};
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 202;
    CopyTextCut(cmd.szName, sizeof(cmd.szName), m_strProposed.c_str());
    gm::SendMsgToServer(&cmd.head.head, sizeof(cmd));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,rname:%s]\n", 1, 202, cmd.szName);
}

// Any non-zero result means the name was refused, and a new one is sent while the page goes on
// waiting. On zero the name from the reply, not m_strProposed, is what the box will show.
void CLoginEditBoxPage::SetRandNameFromSer(uint32_t dwResult, const char* pszName, size_t nLength)
{
    if (dwResult != 0) {
        SrandName();
        return;
    }
    // The name is read within its field, terminated or not.
    m_strAnswer.assign(pszName ? pszName : "", pszName ? strnlen(pszName, nLength) : 0);
    m_bAnswer = true;
}

void CLoginEditBoxPage::ShowRandNameing()
{
    // Holds even a quick answer back until 1000 clock units after the first draw, so the animation
    // is seen. Until both conditions are met the page stays in its waiting state.
    if (!m_bAnswer || vx::time::GetCurTime() - m_dwProposalTime < 1000) {
        return;
    }
    if (m_pBox) {
        m_pBox->Clear();
        m_pBox->InsertText(m_strAnswer.c_str());
    }
    m_bWaiting = false;
    m_anim.dwCurTime = 0;
}

bool CLoginEditBoxPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // One finger is followed at a time; a second one reaches the dialog above but neither clears
    // nor moves the box.
    if (m_nTouchID != -1) {
        return false;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    const bool bInBox = loginui::InRect(m_pBox, pt.x, pt.y);
    if (bInBox && m_pBox) {
        // Tapping the box discards its text, a drawn name included, so typing starts from nothing.
        // A tap elsewhere keeps the text and lets LiftBox return the box to its saved place.
        m_pBox->Clear();
    }
    // Lifted over an on-screen keyboard only when there is one.
    loginui::LiftBox(m_pBox, m_posBox, nullptr, loginui::SavedPos(), bInBox && cc::CCEGLView::hasKeyboardFrame());
    return bResult;
}

bool CLoginEditBoxPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return vx::ui::Dialog::TouchMoved(pTouch, pEvent);
}

bool CLoginEditBoxPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    m_nTouchID = -1;
    return bResult;
}

void CLoginEditBoxPage::keyBackClicked()
{
    m_posBox.Restore(m_pBox);
}

void CLoginEditBoxPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (!pUI->GetTypeFont(0)) {
        return;
    }
    vx::ui::Dialog::Render();
    vx::ui::Window* pRandom = GetControl(3001);
    if (pRandom) {
        if (m_bWaiting) {
            m_anim.dwCurTime += vx::time::GetTimeElapse();
            pUI->DrawSequenceAnim(pRandom->m_rect.left - 8.0f, pRandom->m_rect.top - 8.0f, m_anim, 0xffffffff, 1.0f);
            // The answer is delivered from drawing, so a hidden page does not fill its box. The
            // reveal also ends m_bWaiting, and the next frame shows the plain icon again.
            ShowRandNameing();
        } else {
            pUI->DrawIconBegin(0, false);
            pUI->DrawIcon(&pRandom->m_rect, 0xffffffff, 76);
            pUI->DrawIconEnd();
        }
    }
}
