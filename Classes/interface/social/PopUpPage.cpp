// Player action popup.
//   Opening: Open, MoveTo, Close; input: HandleInput, TouchBegan; frame: Render

#include "interface/social/PopUpPage.h"

#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/FriendCommands.h"
#include "interface/social/FriendPage.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Each value is the control id less 1000 and indexes m_pButtons and bShown. It is not the order on
// the screen, which Open sets.
enum { kPopUpLookUp = 0, kPopUpRequest = 1, kPopUpChat = 2, kPopUpDelete = 3 };

CFriendPage* PopUpFriendPage() { return pages::Get(&CInterface::GetFriendPage); }

}  // namespace

bool CPopUpPage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    for (unsigned int i = 0; i < 4; ++i) {
        m_pButtons[i] = GetControl(1000 + i);
    }
    return true;
}

void CPopUpPage::Open(POPFROMPAGE eFrom, vx::ui::Dialog* pParent)
{
    PlayUiSoundEffect(1);
    m_eFrom = eFrom;
    // Look-up and chat are always offered. Each opener can add at most one more, so the menu has
    // two or three buttons.
    bool bShown[4] = {true, false, true, false};
    if (eFrom == POP_FROM_FRIENDPAGE) {
        bShown[kPopUpDelete] = true;
    } else if (eFrom == POP_FROM_CHATROOM) {
        CFriendPage* pFriends = PopUpFriendPage();
        // The request is hidden only when the friend page confirms the friendship; without that
        // page it is offered.
        bShown[kPopUpRequest] = !(pFriends && pFriends->IsMyFrined(playerName) == 1);
    }
    const RECTF rc = *GetRect();
    int y = static_cast<int>(rc.top);
    // This list is the order from top to bottom. A hidden button takes no space, so the ones below
    // it move up.
    for (int i : {kPopUpDelete, kPopUpRequest, kPopUpChat, kPopUpLookUp}) {
        vx::ui::Window* pButton = m_pButtons[i];
        if (!pButton) {
            continue;
        }
        pButton->ShowWindow(bShown[i]);
        if (bShown[i]) {
            pButton->MoveTo(static_cast<int>(rc.left), y);
            // A gap of 5 follows each button: with the top at 100 and three buttons 40 high they
            // start at 100, 145 and 190, and y ends at 235.
            y += static_cast<int>(hud::Height(*pButton->GetRect())) + 5;
        }
    }
    // RECTF takes left, right, top, bottom. The dialog shrinks to the stacked buttons because
    // TouchBegan tests this rectangle and MoveTo centres by its height; a MoveTo before Open would
    // use the height of the previous menu.
    const RECTF fitted{rc.left, rc.right, rc.top, static_cast<float>(y)};
    SetRect(&fitted);
    m_pParent = pParent;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wNameLabel);
    BeginPopup();
}

void CPopUpPage::MoveTo(int x, int y)
{
    const RECTF rc = *GetRect();
    const float w = hud::Width(rc), h = hud::Height(rc);
    const float fDesignW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fDesignH = static_cast<float>(vx::graphics::GetDesignHeight());
    // The 20-unit gap counts towards the fit. At a design width of 960 and a menu 200 wide, x =
    // 800 would end at 1020, so x becomes 740 and the menu spans 760 to 960.
    if (static_cast<float>(x) + 20.0f + w > fDesignW) {
        x = static_cast<int>(fDesignW - w - 20.0f);
    }
    const float half = h / 2.0f;
    // y is the centre, so its smallest value is half the height: a menu 200 high tapped at 60 is
    // centred at 100 and starts at 0.
    if (static_cast<float>(y) - half < 0.0f) {
        y = static_cast<int>(half);
    }
    if (static_cast<float>(y) + half > fDesignH) {
        y = static_cast<int>(fDesignH - half);
    }
    // Turns the adjusted centre into the top edge, adds the gap and keeps the left edge from going
    // below 0.
    vx::ui::Dialog::MoveTo(x + 20 > 0 ? x + 20 : 0, static_cast<int>(static_cast<float>(y) - half));
}

void CPopUpPage::Close()
{
    PlayUiSoundEffect(2);
    ShowWindow(false);
    // The friend page is raised whenever it is visible, whichever page opened the menu.
    CFriendPage* pFriends = PopUpFriendPage();
    if (pFriends && pFriends->IsVisible()) {
        pFriends->BeginPopup();
    }
}

// The parent is raised after Close has dealt with the friend page, so it ends up in front. A
// parent hidden in the meantime stays hidden.
void CPopUpPage::CloseAndParent()
{
    Close();
    if (m_pParent && m_pParent->IsVisible()) {
        m_pParent->BeginPopup();
    }
}

// ---- Input ----

void CPopUpPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(m_pButtons[kPopUpLookUp])) {
        // The name and id are members that Close leaves alone, so they can still be sent
        // afterwards.
        CloseAndParent();
        SendPlayerLookUp(playerId, 0, playerName.c_str());
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,name:%s ,id:%d]\n", 1, 101,
                              playerName.c_str(), static_cast<int>(playerId));
        PlayUiSoundEffect(28);
        return;
    }
    if (loginui::Clicked(m_pButtons[kPopUpRequest])) {
        PlayUiSoundEffect(28);
        CloseAndParent();
        // By name alone: the chat room's opener knows no role id.
        SendFriendRequest(playerName.c_str(), 0);
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,target:%s]\n", 1, 31, playerName.c_str());
        gm::TNotify(30470, "#00ccff", "", "");
        return;
    }
    if (loginui::Clicked(m_pButtons[kPopUpChat])) {
        PlayUiSoundEffect(28);
        CInterface* pTable = gm::GetInterface();
        CFriendPage* pFriends = PopUpFriendPage();
        // The friend page has to go before CloseAndParent, whose visibility tests would otherwise
        // raise it over the chat room.
        if (pFriends && pFriends->IsVisible()) {
            pFriends->Close();
        }
        if (CChatRoomPage* pChat = pTable ? pTable->GetChatRoomPage() : nullptr) {
            // A room that is already open is not opened again; it only receives the name.
            if (!pChat->IsVisible()) {
                pChat->Open();
            }
            pChat->InsertPrivateChatName(playerName);
        }
        CloseAndParent();
        return;
    }
    if (loginui::Clicked(m_pButtons[kPopUpDelete])) {
        PlayUiSoundEffect(28);
        CPlayer* pMain = gm::GetMainPlayer();
        // The id comes from the main player's own lookup by name, not from playerId. A negative
        // result sends nothing, and the menu closes all the same.
        const int nID = pMain ? pMain->GetFrinedId(playerName.c_str()) : -1;
        if (nID >= 0) {
            SendFriendRemoval(static_cast<uint32_t>(nID));
            vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,roleid:%d]\n", 1, 33, nID);
        }
        CloseAndParent();
    }
}

bool CPopUpPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base class handles the touch first, and the outside test follows. The result is true
    // even when the touch has closed the menu.
    vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    const cc::CCPoint pt = pTouch->getLocation();
    if (IsVisible() && IsActive() && !hud::Inside(*GetRect(), pt.x, pt.y)) {
        CloseAndParent();
    }
    return true;
}

// ---- Drawing ----

void CPopUpPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Another dialog has taken over, so the menu closes itself instead of drawing.
    if (!IsActive()) {
        CloseAndParent();
        return;
    }
    vx::ui::Dialog::Render();
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    const RECTF rc = *GetRect();
    const float w = pFont->GetWidthFromString(playerName.c_str());
    const float cx = (rc.left + rc.right) / 2.0f;
    const float fs = static_cast<float>(pFont->GetFontSize());
    // The name hangs under the menu on a plate twice its width: with a centre of 200 and text 80
    // wide the plate spans 120-280 and the text 160-240. It lies mostly outside the dialog's
    // rectangle, so a touch on the name counts as outside.
    hud::Frame(0, m_wNameLabel, RECTF{cx - w, cx + w, rc.bottom - 8.0f, rc.bottom + fs});
    pFont->BeginRenderText();
    pFont->RenderText(cx - w / 2.0f, rc.bottom, playerName.c_str(), 0xFF00FF00u, 1.0f);
    pFont->EndRenderText();
}
