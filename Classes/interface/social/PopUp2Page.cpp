// Player action pop-up.
//   Menu: Open (lay-out), MoveTo
//   Input: HandleInput, the challenge and its withdrawal

#include "interface/social/PopUp2Page.h"

#include <algorithm>
#include <cstring>

#include "CCDirector.h"
#include "interface/PageHelpers.h"
#include "touch_dispatcher/CCTouch.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/FriendCommands.h"
#include "interface/social/FriendPage.h"
#include "interface/social/MyTeamMiniPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxUIManager.h"

namespace {

// The buttons from the bottom of the menu up, each with its icon control and
// icon of image set 3.
struct PopUp2Button {
    unsigned int id;
    unsigned int icon;
};
// The order is the stacking order in Open, lowest first. An icon's control is the button's id plus
// one, so 5000 goes with 5001.
constexpr PopUp2Button kPopUp2Buttons[4] = {{5000, 28}, {4000, 27}, {3000, 26}, {2000, 25}};

// The buffer must already hold the complete message, command bytes included; it is sent as it is.
void PopUp2Send(uint8_t* pBuf, size_t nLen)
{
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(pBuf), static_cast<int>(nLen));
}

using pages::Clicked;
using pages::Show;
using pages::Shown;

// Looks the player up anew at each call instead of keeping a pointer, as the player may leave the
// scene while the menu is open. Null without a scene or when the id is not found.
CPlayer* PopUp2PlayerInScene(uint32_t dwID)
{
    CScene* pScene = gm::GetCurrentScene();
    return pScene ? pScene->GetPlayerByID(dwID) : nullptr;
}

}  // namespace

bool CPopUp2Page::Create(const char* pszFile)
{
    return vx::ui::Dialog::Create(pszFile);
}

// The name and id of the player must be set before this call, because they decide which buttons
// appear.
void CPopUp2Page::Open()
{
    PlayUiSoundEffect(1);
    // Every button is set to a known state first, as the last opening may have been for another
    // player.
    for (unsigned int id : {2000u, 2001u, 3000u, 3001u}) Show(this, id, true);
    for (unsigned int id : {4000u, 4001u, 5000u, 5001u}) Show(this, id, false);
    Show(this, 1000, true);
    hud::SetText(GetControl(1000), m_strPlayerName.c_str());
    CInterface* pPages = gm::GetInterface();
    const CFriendPage* pFriends = pPages ? pPages->GetFriendPage() : nullptr;
    // Without a friend page the player counts as no friend, so the button is offered.
    if (!pFriends || !pFriends->IsMyFrined(m_strPlayerName)) {
        Show(this, 5000, true);
        Show(this, 5001, true);
    }
    if (!PopUp2PlayerInScene(m_dwPlayerID)) {
        return;
    }
    hud::SetText(GetControl(4000), hud::Text(30183));
    Show(this, 4000, true);
    Show(this, 4001, true);
    // The shown buttons stack up from the menu's lower edge, the name on top.
    RECTF rc = m_rect;
    // Each visible button takes its height plus a gap of 11, and hidden ones take no room. With
    // top at 100 and four buttons 50 high, they go to 125, 186, 247 and 308, and the name to 369;
    // a name 30 high brings the bottom to 420.
    int y = static_cast<int>(rc.top + 25.0f);
    rc.bottom = rc.top;
    for (const PopUp2Button& b : kPopUp2Buttons) {
        vx::ui::Window* pButton = GetControl(b.id);
        if (!pButton || !pButton->IsVisible()) {
            continue;
        }
        const RECTF* pRect = pButton->GetRect();
        const float h = pRect->bottom - pRect->top;
        pButton->MoveTo(static_cast<int>(pRect->left), y);
        if (vx::ui::Window* pIcon = GetControl(b.id + 1)) {
            pIcon->MoveTo(static_cast<int>(pIcon->GetRect()->left), y - 7);
        }
        rc.bottom += h + 11.0f;
        y = static_cast<int>(static_cast<float>(y) + h) + 11;
    }
    if (vx::ui::Window* pName = GetControl(1000); pName && pName->IsVisible()) {
        const RECTF* pRect = pName->GetRect();
        const float h = pRect->bottom - pRect->top;
        pName->MoveTo(static_cast<int>(pRect->left), y);
        rc.bottom += h + 11.0f + 35.0f;
    }
    SetRect(&rc);
    BeginPopup();
}

// Places the menu 20 to the right of the point and centred on it vertically, then pushes it back
// onto the screen. With a visible width of 1280 and a menu 300 wide, x = 1100 gives 1120, which
// would end at 1420, so left becomes 980. A hidden menu is not moved.
void CPopUp2Page::MoveTo(int x, int y)
{
    if (!IsVisible()) {
        return;
    }
    const cc::CCSize design = cc::CCDirector::sharedDirector()->getVisibleSize();
    const int w = static_cast<int>(m_rect.right - m_rect.left);
    const int h = static_cast<int>(m_rect.bottom - m_rect.top);
    int left = x + 20;
    if (static_cast<float>(left + w) > design.width) {
        left = static_cast<int>(design.width) - w;
    }
    left = std::max(left, 0);
    int top = y - h / 2;
    top = std::max(top, 0);
    if (static_cast<float>(top + h) > design.height) {
        top = static_cast<int>(design.height) - h;
    }
    vx::ui::Dialog::MoveTo(left, top);
}

void CPopUp2Page::Close()
{
    PlayUiSoundEffect(2);
    ShowWindow(false);
}

bool CPopUp2Page::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // A touch outside only closes the menu and is not passed on to the base dialog.
    if (hud::TouchedOutside(this, pTouch)) {
        Close();
        return false;
    }
    return vx::ui::Dialog::TouchBegan(pTouch, pEvent);
}

void CPopUp2Page::Render()
{
    if (!IsVisible()) {
        return;
    }
    // The menu closes itself at the next draw once it is no longer the active window.
    if (!IsActive()) {
        Close();
        return;
    }
    vx::ui::Dialog::Render();
    // Drawn after the dialog itself so that the icons lie on top of the buttons.
    for (const PopUp2Button& b : kPopUp2Buttons) {
        if (Shown(this, b.id + 1)) {
            hud::Icon(3, b.icon, hud::Rect(this, b.id + 1));
        }
    }
}

// Handles one button per call. Closing only hides the page, so the stored name and id can still be
// used after Close.
void CPopUp2Page::HandleInput()
{
    if (!IsVisible() || !gm::GetMainPlayer()) {
        return;
    }
    CInterface* pPages = gm::GetInterface();
    if (Clicked(this, 2000)) {
        Close();
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,name:%s ,id:%d]\n", 1, 101,
                              m_strPlayerName.c_str(), static_cast<int>(m_dwPlayerID));
        SendPlayerLookUp(m_dwPlayerID, 0, m_strPlayerName.c_str());
        PlayUiSoundEffect(28);
    } else if (Clicked(this, 5000)) {
        PlayUiSoundEffect(28);
        Close();
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,target:%s]\n", 1, 31,
                              m_strPlayerName.c_str());
        SendFriendRequest(m_strPlayerName.c_str(), 0);
        gm::TNotify(30470, "#00ccff", "", "");
    } else if (Clicked(this, 3000)) {
        PlayUiSoundEffect(28);
        if (CFriendPage* pFriends = pPages ? pPages->GetFriendPage() : nullptr; pFriends && pFriends->IsVisible()) {
            pFriends->Close();
        }
        if (CChatRoomPage* pChat = pPages ? pPages->GetChatRoomPage() : nullptr) {
            // An open chat page is left as it is and just receives the name; only a hidden one is
            // opened first.
            if (!pChat->IsVisible()) {
                pChat->Open();
                pChat->ActivityEditMsgConrol(true);
            }
            pChat->InsertPrivateChatName(m_strPlayerName);
        }
        Close();
    } else if (Clicked(this, 4000)) {
        Send1V1();
    }
}

// Relies on HandleInput having checked that the main player exists. The checks run from the
// player's own state to the target's, and the first that fails ends the call before anything is
// sent.
void CPopUp2Page::Send1V1()
{
    CPlayer* pMain = gm::GetMainPlayer();
    CInterface* pPages = gm::GetInterface();
    // In a team the menu stays open and the team page's message box is used instead.
    if (pMain->IsMeInTeam()) {
        if (CMyTeamMiniPage* pTeam = pPages ? pPages->GetMyTeamMiniPage() : nullptr) {
            pTeam->MsgBox(-1);
        }
        return;
    }
    PlayUiSoundEffect(28);
    Close();
    if (pMain->GetIsMining()) {
        gm::TNotify(180128, "#00ccff", "", "");
        return;
    }
    if (pMain->InGuaJi()) {
        gm::TNotify(183000, "#00ccff", "", "");
        return;
    }
    CPlayer* pTarget = PopUp2PlayerInScene(m_dwPlayerID);
    // The target may have left the scene since the menu opened; then the call ends without a
    // notice.
    if (!pTarget) {
        return;
    }
    if (pTarget->GetIsMining()) {
        gm::TNotify(180350, "#00ccff", "", "");
        return;
    }
    if (pTarget->InGuaJi()) {
        gm::TNotify(183001, "#00ccff", "", "");
        return;
    }
    // Layout: command bytes at 0 and 1, the sub-code at 6, the own name in 32 bytes from 10, the
    // own id at 42 and the target's id at 46. The bytes not written stay zero from the
    // initializer. The numbers are copied with memcpy because the buffer is plain bytes.
    uint8_t buf[54] = {1, 247};
    const uint32_t dwSub = 50;
    std::memcpy(buf + 6, &dwSub, 4);
    gm::CutUtf8(pMain->GetName(), reinterpret_cast<char*>(buf + 10), 32);
    const uint32_t dwOwn = pMain->GetID();
    std::memcpy(buf + 42, &dwOwn, 4);
    std::memcpy(buf + 46, &m_dwPlayerID, 4);
    // The log writes the names as text.
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,szInName:%s ,nInID:%d ,nTarID:%d]\n", 1, 247,
                          pMain->GetName(), static_cast<int>(dwOwn), static_cast<int>(m_dwPlayerID));
    PopUp2Send(buf, sizeof(buf));
    // The challenge has already gone out, so without a message box it simply stands. Cancel1V1 is
    // given both as a button callback and as the close event, so closing the box also withdraws
    // the challenge.
    if (CMsgBoxPage* pBox = pPages ? pPages->GetMsgBoxPage() : nullptr) {
        pBox->Open(hud::Text(40037), EMSG_OK, &Cancel1V1, nullptr, 40038, 0, 40039, false, false);
        pBox->SetLastTime(20000, 40037, nullptr);
        pBox->SetCloseEvent(&Cancel1V1);
    }
}

// Uses the same command bytes as the challenge with sub-code 80 in place of 50. The message names
// no target, and the callback's argument is ignored.
void Cancel1V1(void*)
{
    uint8_t buf[10] = {1, 247};
    const uint32_t dwSub = 80;
    std::memcpy(buf + 6, &dwSub, 4);
    PopUp2Send(buf, sizeof(buf));
}
