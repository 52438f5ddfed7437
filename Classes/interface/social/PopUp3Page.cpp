// Union member pop-up.
//   Functions: FreshShowBtFunction, LayOut
//   Input: HandleInput, Act, the message-box answers

#include "interface/social/PopUp3Page.h"

#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/FriendCommands.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxUIManager.h"

namespace {

// Appointment waiting for the message box's yes (positions 1-5).
int32_t g_nPendingPosition = 1;

// Position names 1-5; null for any other position.
const char* PopUp3PositionName(int nPosition)
{
    // Entry 0 is a filler so that a position indexes the array directly. The text ids do not run
    // with the positions: 3 gives 30540, but 4 gives 30537.
    static const int kTexts[6] = {0, 30538, 30539, 30540, 30537, 30536};
    // The range test comes before the array access, so the -1 that PopUp3TargetPosition can
    // return, or a 0, gives null instead of a stray read.
    return nPosition >= 1 && nPosition <= 5 ? hud::Text(kTexts[nPosition]) : nullptr;
}

// Appoint and kick columns of own positions 2-5.
const char* PopUp3AppointColumn(int nOwn)
{
    // The index is the own position less 2: position 2 reads "setbyjingying" and position 5
    // "setbyhuizhang". Position 1 has no column, and the null makes every appointment check fail.
    static const char* const kColumns[4] = {"setbyjingying", "setbyzhanglao", "setbyfuhuizhang", "setbyhuizhang"};
    return nOwn >= 2 && nOwn <= 5 ? kColumns[nOwn - 2] : nullptr;
}

// Same indexing as the appoint columns, but kept apart, because the right to appoint a member does
// not imply the right to kick them.
const char* PopUp3KickColumn(int nOwn)
{
    static const char* const kColumns[4] = {"firbyjingying", "firbyzhanglao", "firbyfuhuizhang", "firebyhuizhang"};
    return nOwn >= 2 && nOwn <= 5 ? kColumns[nOwn - 2] : nullptr;
}

// Rows are position numbers. A missing table, a null column or a negative row reads as 0, which
// callers take as a right not granted, so they can pass lookup results on unchecked. Without the
// sign test a row of -1 would be cast to 4294967295.
int PopUp3Cell(const zConfigTable* pTable, int nRow, const char* pszColumn)
{
    return pTable && pszColumn && nRow >= 0 ? pTable->cellToInt32(static_cast<uint32_t>(nRow), pszColumn) : 0;
}

CMyGameUnionInfoPage* PopUp3OwnUnion() { return pages::Get(&CInterface::GetMyGameUnionInfoPage); }

// The member's position comes from the union info page, while the player's own comes from the
// player object. Without that page the result is -1, which the kick check tests for.
int PopUp3TargetPosition(uint32_t dwID)
{
    const CMyGameUnionInfoPage* p = PopUp3OwnUnion();
    return p ? p->GetMemZhiWeiById(dwID) : -1;
}

// Without a main player this gives 0, for which neither an appoint nor a kick column exists.
int PopUp3OwnPosition()
{
    CPlayer* pMain = gm::GetMainPlayer();
    return pMain ? pMain->GetUnionInfo().nPosition : 0;
}

// The message-box answers are plain functions without an object, so they find the pop-up and its
// target through this.
CPopUp3Page* PopUp3Page() { return pages::Get(&CInterface::GetPopUp3Page); }

// Builds the message in a zeroed 16-byte buffer: command 1, the parameter, then each field as an
// offset and a 4-byte value. Each offset plus 4, and nLen, must stay within 16. The appointment's
// last field starts at 10 and ends at 14, the length it sends.
void PopUp3Send(uint8_t byParam, size_t nLen, std::initializer_list<std::pair<size_t, uint32_t>> fields)
{
    uint8_t buf[16] = {};
    buf[0] = 1;
    buf[1] = byParam;
    for (const auto& f : fields) {
        // A copy rather than a cast, since offsets such as 6 and 10 are not aligned for a 32-bit
        // write.
        std::memcpy(buf + f.first, &f.second, 4);
    }
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), static_cast<int>(nLen));
}

// The box gets the pop-up's parent, not the pop-up, which closes right after asking. Without a box
// page nothing is asked, so no answer runs and nothing is sent.
void PopUp3Box(const char* pszText, E_MSGBOXTYPE eType, MSGBOXCALLBACK pfnYes, vx::ui::Dialog* pParent)
{
    CInterface* p = gm::GetInterface();
    CMsgBoxPage* pBox = p ? p->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    pBox->Open(pszText, eType, pfnYes, nullptr, 30136, 30137, 30140, false, false);
    pBox->SetParentDlg(pParent);
}

}  // namespace

bool CPopUp3Page::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    for (int i = 0; i < kButtons; ++i) {
        // Button ids run 1000, 2000 up to 8000. A control that is missing or is no button leaves a
        // null slot, which the later loops test for.
        m_buttons[i].pButton = dynamic_cast<vx::ui::Button*>(GetControl(1000u * static_cast<unsigned>(i + 1)));
    }
    return true;
}

void CPopUp3Page::Open(POPUP3PAGEFROMPAGE eView, uint32_t dwMemberID, const char* pszName, vx::ui::Dialog* pParent)
{
    if (eView > POPUP3PAGEFROMPAGE_APPOINT) {
        return;
    }
    // Id and name outlive Close: the yes-answers read the id from here after the menu has gone.
    m_dwTargetID = dwMemberID;
    // A std::string must not be built from a null pointer, so a null name becomes an empty one.
    m_strTargetName = pszName ? pszName : "";
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain || dwMemberID == pMain->GetID()) {
        return;
    }
    PlayUiSoundEffect(1);
    m_eView = eView;
    // Reads m_eView and m_dwTargetID, so both must be set before this call.
    FreshShowBtFunction();
    // The front pop-up: the back key closes the menu, which raises its
    // parent again, and never the union page under it.
    BeginPopup();
    m_pParent = pParent;
}

void CPopUp3Page::Close()
{
    PlayUiSoundEffect(2);
    ShowWindow(false);
    if (m_pParent) {
        // The parent is cleared before it is raised, so a second Close cannot raise it again.
        vx::ui::Dialog* pParent = m_pParent;
        m_pParent = nullptr;
        pParent->BeginPopup();
    }
}

// ---- Functions ----

void CPopUp3Page::FreshShowBtFunction()
{
    // Every slot is emptied first, since the next view may offer fewer functions and an old one
    // must not stay clickable.
    for (ButtonSlot& b : m_buttons) {
        b.eFunction = POPUP2FUNCTION_NONE;
        if (b.pButton) {
            b.pButton->ShowWindow(false);
            b.pButton->SetWindowText("");
        }
    }
    m_mapFunction.clear();
    const zConfigTable* pRights = GetUnionMemPowerTable();
    const int nOwn = PopUp3OwnPosition();
    // Needs both the right in the own row and an appoint column. Own position 1 has no column, so
    // this is false whatever the cell holds.
    const bool bMayAppoint = PopUp3Cell(pRights, nOwn, "power_setpower") > 0 && PopUp3AppointColumn(nOwn);
    if (m_eView == POPUP3PAGEFROMPAGE_MEMBER) {
        Offer(POPUP2FUNCTION_CHAT);
        CPlayer* pMain = gm::GetMainPlayer();
        if (pMain && !pMain->GetFriend(static_cast<int>(m_dwTargetID))) {
            Offer(POPUP2FUNCTION_FRIEND);
        }
        if (pRights) {
            const int t = PopUp3TargetPosition(m_dwTargetID);
            // The row is the member's position and the column the player's: own position 4 with a
            // member at 2 reads row 2, "setbyfuhuizhang".
            if (bMayAppoint && t >= 1 && t <= 5 && PopUp3Cell(pRights, t, PopUp3AppointColumn(nOwn)) > 0) {
                Offer(POPUP2FUNCTION_APPOINT);
            }
            // The own row says whether the player may kick at all, the member's row whether that
            // position may be kicked by them. Own position 5 with a member at 3 reads row 3,
            // "firebyhuizhang".
            if (PopUp3Cell(pRights, nOwn, "power_fire") >= 1 && t != -1 && PopUp3KickColumn(nOwn) &&
                PopUp3Cell(pRights, t, PopUp3KickColumn(nOwn)) != 0) {
                Offer(POPUP2FUNCTION_KICK);
            }
        }
    } else if (m_eView == POPUP3PAGEFROMPAGE_APPOINT && pRights && bMayAppoint) {
        const int t = PopUp3TargetPosition(m_dwTargetID);
        const char* pszColumn = PopUp3AppointColumn(nOwn);
        // Here the row is the position to be given, not the one held, and the position the member
        // already has is left out.
        for (int r = 1; r <= 5; ++r) {
            if (PopUp3Cell(pRights, r, pszColumn) > 0 && t != r) {
                // Position 5 becomes SET5 (5) and position 1 becomes SET1 (9). As the map sorts by
                // value, higher position numbers come first in the list.
                Offer(static_cast<POPUP2FUNCTION>(10 - r));
            }
        }
    }
    LayOut();
}

void CPopUp3Page::LayOut()
{
    static const int kTexts[5] = {0, 30561, 30562, 30563, 30564};
    const CMyGameUnionInfoPage* pUnion = PopUp3OwnUnion();
    int nNext = 0;
    // The map runs in ascending function value, so offered functions fill the buttons from the
    // first without gaps: chat and kick alone take buttons 0 and 1.
    for (const auto& f : m_mapFunction) {
        if (nNext >= kButtons) {
            break;
        }
        ButtonSlot& b = m_buttons[nNext++];
        b.eFunction = f.first;
        if (!b.pButton) {
            continue;
        }
        char sz[128] = "";
        if (f.first <= POPUP2FUNCTION_KICK) {
            FormatCut(sz, sizeof(sz), hud::Text(kTexts[f.first]));
        } else if (f.first == POPUP2FUNCTION_SET1) {
            FormatCut(sz, sizeof(sz), hud::Text(30565));
        } else {
            // Undoes the 10 - r of the offer: SET3 (7) is position 3, shown as its name with the
            // places taken and the maximum, or 0/0 without the union page.
            const int p = 10 - f.first;
            FormatCut(sz, sizeof(sz), "%s(%d/%d)", PopUp3PositionName(p), pUnion ? pUnion->GetZhiWeiNumByZhiWei(p) : 0,
                      pUnion ? pUnion->GetZhiWeiMaxNumByZhiWei(p) : 0);
        }
        b.pButton->SetWindowText(sz);
        b.pButton->ShowWindow(true);
    }
}

// ---- Input ----

bool CPopUp3Page::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // Tested before the base class sees the touch, so a touch that closes the menu cannot also
    // press something in it.
    if (hud::TouchedOutside(this, pTouch)) {
        Close();
        return false;
    }
    return vx::ui::Dialog::TouchBegan(pTouch, pEvent);
}

void CPopUp3Page::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (!IsActive()) {
        Close();
        return;
    }
    DrawBackGround();
    vx::ui::Dialog::Render();
}

void CPopUp3Page::HandleInput()
{
    if (!IsVisible() || !gm::GetMainPlayer()) {
        return;
    }
    for (ButtonSlot& b : m_buttons) {
        if (b.pButton && b.pButton->IsVisible() && b.eFunction != POPUP2FUNCTION_NONE && b.pButton->TestClick()) {
            Act(b.eFunction);
            // One action per call. Act may refill the slots with the position list, and going on
            // would test the new functions against the same click.
            return;
        }
    }
}

void CPopUp3Page::Act(POPUP2FUNCTION e)
{
    CInterface* pPages = gm::GetInterface();
    switch (e) {
    case POPUP2FUNCTION_CHAT: {
        // Closing comes first because it raises the parent, which would otherwise land on top of
        // the chat room opened below.
        Close();
        CMyGameUnionInfoPage* pUnion = PopUp3OwnUnion();
        if (pUnion && pUnion->IsVisible()) {
            pUnion->Close();
        }
        if (CChatRoomPage* pChat = pPages ? pPages->GetChatRoomPage() : nullptr) {
            pChat->Open();
            pChat->InsertPrivateChatName(m_strTargetName);
        }
        return;
    }
    case POPUP2FUNCTION_FRIEND:
        Close();
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,target:%s]\n", 1, 31,
                              m_strTargetName.c_str());
        SendFriendRequest(m_strTargetName.c_str(), 0);
        gm::TNotify(30470, "#00ccff", "", "");
        return;
    case POPUP2FUNCTION_APPOINT:
        // The menu stays open and is refilled with the positions; target and parent are kept for
        // the choice that follows.
        m_eView = POPUP3PAGEFROMPAGE_APPOINT;
        FreshShowBtFunction();
        return;
    case POPUP2FUNCTION_KICK: {
        // A position outside 1-5 has no name, so no question is asked, but the menu still closes.
        if (const char* pszPosition = PopUp3PositionName(PopUp3TargetPosition(m_dwTargetID))) {
            char sz[256];
            FormatCut(sz, sizeof(sz), hud::Text(30569), m_strTargetName, pszPosition);
            PopUp3Box(sz, EMSG_YESNO, &popup3pagetichugonghui, m_pParent);
        }
        // The box has taken over the parent. Were it still set here, Close would raise it over the
        // question.
        m_pParent = nullptr;
        Close();
        return;
    }
    default:
        break;
    }
    if (e < POPUP2FUNCTION_SET5 || e > POPUP2FUNCTION_SET1) {
        return;
    }
    const int p = 10 - e;
    // Kept outside the page for the yes-answer, which runs after this function has returned.
    g_nPendingPosition = p;
    const CMyGameUnionInfoPage* pUnion = PopUp3OwnUnion();
    // Only positions 2-4 are checked for free places: with 3 of 3 taken the player just gets a
    // notice. Positions 1 and 5, or a missing union page, go straight to the question.
    if (p >= 2 && p <= 4 && pUnion && pUnion->GetZhiWeiNumByZhiWei(p) >= pUnion->GetZhiWeiMaxNumByZhiWei(p)) {
        PopUp3Box(hud::Text(30570), EMSG_OK, nullptr, m_pParent);
    } else {
        char sz[256];
        FormatCut(sz, sizeof(sz), hud::Text(30568), m_strTargetName, PopUp3PositionName(p));
        PopUp3Box(sz, EMSG_YESNO, &popup3pagezhiweirenming, m_pParent);
    }
    m_pParent = nullptr;
    Close();
}

void popup3pagetichugonghui(void*)
{
    const CPopUp3Page* p = PopUp3Page();
    if (!p) {
        return;
    }
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,kickID:%d]\n", 1, 154,
                          static_cast<int>(p->GetTargetID()));
    // The member id fills bytes 6-9; the rest of the 14 bytes sent, after the first two, stays
    // zero.
    PopUp3Send(154, 14, {{6, p->GetTargetID()}});
}

void popup3pagezhiweirenming(void*)
{
    const CPopUp3Page* p = PopUp3Page();
    if (!p) {
        return;
    }
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,njob:%d ,tarid:%d]\n", 1, 155,
                          g_nPendingPosition, static_cast<int>(p->GetTargetID()));
    // The position goes to bytes 6-9 and the member id to bytes 10-13. Unlike the kick, the id is
    // the second field.
    PopUp3Send(155, 14, {{6, static_cast<uint32_t>(g_nPendingPosition)}, {10, p->GetTargetID()}});
}
