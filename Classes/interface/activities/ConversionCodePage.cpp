/*
 * Takes a code typed into an edit box, checks its length and sends it to the server in a command
 * of fixed size. Open empties the box, OnInputingResult bounds what typing may add, and Submit
 * reads the box again when HandleInput sees the button clicked. Create stores the laid-out place
 * of the box, which TouchBegan needs to put it back after moving it up.
 */
#include "interface/activities/ConversionCodePage.h"

#include <algorithm>
#include <cstring>

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/framework/SystemPage.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr uint32_t kUseCodeSubID = 116;

}  // namespace

vx::ui::EditBox* CConversionCodePage::Box()
{
    return dynamic_cast<vx::ui::EditBox*>(GetControl(1003));
}

bool CConversionCodePage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // Read after Center, so that the stored corner is the centred one; TouchBegan puts the box
    // back there.
    if (vx::ui::EditBox* p = Box()) {
        const RECTF rc = hud::Rect(p);
        m_fBoxLeft = rc.left;
        m_fBoxTop = rc.top;
    }
    return bLoaded;
}

void CConversionCodePage::Open()
{
    // A finger still recorded from an earlier showing would make TouchBegan ignore all others.
    m_nTouchID = -1;
    EmplyInputBox();
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wFrame);
    PlayUiSoundEffect(1);
    BeginPopup();
}

void CConversionCodePage::Close()
{
    CInterface* t = gm::GetInterface();
    vx::ui::Dialog* pSystem = t ? t->GetSystemPage() : nullptr;
    if (pSystem && pSystem->IsVisible()) {
        pSystem->BeginPopup();
    }
    ShowWindow(false);
}

void CConversionCodePage::EmplyInputBox()
{
    if (vx::ui::EditBox* p = Box()) {
        p->Clear();
    }
    m_strCode.clear();
}

void CConversionCodePage::OnInputingResult(const char* pszText, int nLength)
{
    vx::ui::EditBox* p = Box();
    if (p && p->IsActive() && pszText && std::strcmp(pszText, "\n") != 0) {
        // Lengths count bytes, not characters: 60 bytes plus a three-byte character make 63 and
        // pass, 61 plus three make 64 and are refused. A lone newline and an inactive box skip the
        // check.
        const size_t nHave = std::strlen(p->GetEditTextUTF8());
        const size_t nAdd = nLength > 0 ? std::strlen(pszText) : 0;
        if (nHave + nAdd > kCodeField - 1) {
            gm::TNotify(kTooLongText, "#00ccff", nullptr, nullptr);
            return;
        }
    }
    vx::ui::Dialog::OnInputingResult(pszText, nLength);
}

void CConversionCodePage::Submit()
{
    PlayUiSoundEffect(3);
    vx::ui::EditBox* p = Box();
    m_strCode = p ? p->GetEditTextUTF8() : "";
    if (m_strCode.empty()) {
        gm::TNotify(11534, "#00ccff", nullptr, nullptr);
        return;
    }
    // Codes this short are never valid, so they are refused here.
    if (m_strCode.size() <= kShortCode) {
        gm::TNotify(11543, "#00ccff", nullptr, nullptr);
        EmplyInputBox();
        return;
    }
    // 74 bytes: the sub id at 6, the code from 10, the rest zero. At most 63 code bytes are
    // copied, so the zeroed last byte ends the text, and the whole buffer is sent whatever the
    // code's length.
    uint8_t buf[10 + kCodeField] = {};
    buf[0] = 1;
    buf[1] = 247;
    std::memcpy(buf + 6, &kUseCodeSubID, 4);
    // The box refuses longer input; a longer text (pasted) is cut to the field.
    std::memcpy(buf + 10, m_strCode.data(), std::min(m_strCode.size(), kCodeField - 1));
    vx::console::OutputEx(10, "MSG_CGEX_USE_ACTIVICATION_CODE\n");
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), static_cast<int>(sizeof(buf)));
}

void CConversionCodePage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(2000))) {
        Submit();
    }
    if (loginui::Clicked(GetControl(2001))) {
        PlayUiSoundEffect(3);
        Close();
    }
}

bool CConversionCodePage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    // A second finger does not move the box while the first is down.
    if (m_nTouchID != -1 && m_nTouchID != pTouch->getID()) {
        return true;
    }
    m_nTouchID = pTouch->getID();
    if (vx::ui::EditBox* p = Box()) {
        const cc::CCPoint pt = pTouch->getLocation();
        if (hud::Inside(hud::Rect(p), pt.x, pt.y)) {
            const RECTF rc = hud::Rect(p);
            p->MoveTo(static_cast<int>(rc.left),
                      static_cast<int>(static_cast<float>(vx::graphics::GetDesignHeight()) - hud::Height(rc)));
        } else {
            // Nothing lowers the box when the finger lifts; it goes back at the next touch that
            // begins outside its raised place.
            p->MoveTo(static_cast<int>(m_fBoxLeft), static_cast<int>(m_fBoxTop));
        }
    }
    return bResult;
}

bool CConversionCodePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (pTouch && pTouch->getID() == m_nTouchID) {
        m_nTouchID = -1;
    }
    return bResult;
}

void CConversionCodePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    hud::Frame(0, m_wFrame, hud::Rect(this, 1002));
    DrawControl();
    DrawForeground();
}
