// Add-friend page.
//   Opening: Open, Reset, clearplayer, Close; rows: addplayer
//   Input: HandleInput, the touches; frame: Render, RenderFriendList

#include "interface/social/AddfriendPage.h"

#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/social/FriendCommands.h"
#include "net/Command.h"
#include "platform/linux/CCEGLView.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// The name box is looked up under this id on each use, and each user copes with a layout that
// lacks it.
constexpr unsigned int kAddfriendNameBox = 20000;

#pragma pack(push, 1)
// Packed so that the fields follow each other without padding. A 2-byte head and two 4-byte values
// make 10 bytes; default alignment would put 2 bytes after the head and make 12, which the
// assertion below rejects.
struct stAddfriendNearbyCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwZero;
};
#pragma pack(pop)
static_assert(sizeof(stAddfriendNearbyCmd) == 10, "nearby query is 10 bytes");

// True while a guide is running. HandleInput then ignores refresh and search but still lets the
// page be closed. A missing manager counts as no guide, so the buttons keep working.
bool AddfriendGuideRuns()
{
    GameManager* pManager = GameManager::GetInstance();
    return pManager && pManager->GetGuideState();
}

}  // namespace

// Close has already set the handles to 0 after a normal closing, so a texture is freed here just
// when the page is destroyed while still open.
CAddfriendPage::~CAddfriendPage()
{
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
}

bool CAddfriendPage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_list.Bind(this);
    // The home position is read after Center, so any shift from centring is included. Open and
    // TouchBegan move the box back to it.
    if (vx::ui::Window* pBox = GetControl(kAddfriendNameBox)) {
        m_fNameBoxHomeX = pBox->GetRect()->left;
        m_fNameBoxHomeY = pBox->GetRect()->top;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

// The order matters: the list is emptied before the query goes out, so the replies fill a fresh
// list, and the page pops up last, once its textures and labels are ready.
void CAddfriendPage::Open(vx::ui::Dialog* pOpener)
{
    PlayUiSoundEffect(1);
    m_pOpener = pOpener;
    if (vx::ui::Window* pBox = GetControl(kAddfriendNameBox)) {
        pBox->MoveTo(static_cast<int>(m_fNameBoxHomeX), static_cast<int>(m_fNameBoxHomeY));
    }
    Reset();
    clearplayer();
    // The page can be opened again without a Close in between. Overwriting the handles without
    // freeing them first would lose the old textures.
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
    m_hBack[0] = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg", false);
    m_hBack[1] = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg", false);
    SendNearbyQuery();
    BeginPopup();
}

void CAddfriendPage::Close()
{
    ShowWindow(false);
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
    // Zeroed so that the next Open or the destructor does not delete the same handles again.
    m_hBack[0] = m_hBack[1] = 0;
    m_list.dragStartY = 0.0f;
    // An opener that was hidden in the meantime stays hidden. The pointer is not owned and is kept
    // after closing, so the opener has to outlive its use here.
    if (m_pOpener && m_pOpener->IsVisible()) {
        m_pOpener->BeginPopup();
    }
}

// Fetches the frame styles and the button label once per opening, so Render can use them each
// frame without another lookup. It drops touch state but keeps the rows; clearplayer empties
// those.
void CAddfriendPage::Reset()
{
    m_list.ResetTouches();
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollFrame);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupFrame);
    m_strAddLabel = hud::Text(30611);
}

void CAddfriendPage::clearplayer()
{
    m_list.Clear();
}

void CAddfriendPage::addplayer(int nOccupation, const char* pszName, int nLevel, int nRoleID)
{
    CPlayer* pMain = gm::GetMainPlayer();
    const uint32_t dwID = static_cast<uint32_t>(nRoleID);
    // The main player is tested first because the next two conditions use it. Holds keeps a player
    // who turns up in two replies from being listed twice.
    if (!pMain || dwID == pMain->GetID() || pMain->GetFriend(nRoleID) || m_list.Holds(dwID)) {
        return;
    }
    m_list.Add(nOccupation, pszName, nLevel, dwID);
}

// Both callers empty the list first, as the answer comes back later through addplayer. Without a
// main player nothing is sent and the list stays empty.
void CAddfriendPage::SendNearbyQuery()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    stAddfriendNearbyCmd cmd;
    Cmd::InitCommand(cmd, 1, 90);
    pMain->SendCmdToMe(&cmd.head, static_cast<int>(sizeof(cmd)));
}

void CAddfriendPage::SendSearch()
{
    auto* pBox = dynamic_cast<vx::ui::EditBox*>(GetControl(kAddfriendNameBox));
    // The box's text is the player's: cut to 31 bytes on a character boundary.
    char szName[32];
    gm::CutUtf8(pBox ? pBox->GetEditTextUTF8() : "", szName, sizeof(szName));
    // Id 0 with flag 1 asks by name; a tap on a row passes the role id with flag 0 instead. The
    // name was copied into szName, so clearing the box afterwards does not affect it.
    SendPlayerLookUp(0, 1, szName);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,name:%s]\n", 1, 101, szName);
    if (pBox) {
        pBox->Clear();
    }
}

// ---- Input ----

void CAddfriendPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // Closing is tested first and returns at once, so no query goes out for a page that has just
    // been hidden.
    if (loginui::Clicked(GetControl(10000))) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    // Refresh: the rows go before the query, so players who have left do not stay listed beside
    // the new replies.
    if (loginui::Clicked(GetControl(8000)) && !AddfriendGuideRuns()) {
        PlayUiSoundEffect(3);
        clearplayer();
        SendNearbyQuery();
        return;
    }
    if (loginui::Clicked(GetControl(8001)) && !AddfriendGuideRuns()) {
        PlayUiSoundEffect(3);
        clearplayer();
        SendSearch();
    }
}

bool CAddfriendPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    m_list.TouchBegan(pTouch);
    const cc::CCPoint pt = pTouch->getLocation();
    if (vx::ui::Window* pBox = GetControl(kAddfriendNameBox)) {
        const RECTF rc = *pBox->GetRect();
        // Top of the box when raised: a 40-high box in a 640-high design gives 600. MoveTo takes
        // whole numbers, so the check below allows one unit either way; a box at 600 counts as
        // raised for 599 to 601, and a second touch then sends it home.
        const float fRaisedY = static_cast<float>(vx::graphics::GetDesignHeight()) - hud::Height(rc);
        const bool bInside = hud::Inside(rc, pt.x, pt.y);
        // A touch on the box lifts it above an on-screen keyboard, a second one
        // or a touch elsewhere puts it back.
        if (bInside && cc::CCEGLView::hasKeyboardFrame() && !(rc.top >= fRaisedY - 1.0f && rc.top <= fRaisedY + 1.0f)) {
            pBox->MoveTo(static_cast<int>(rc.left), static_cast<int>(fRaisedY));
        } else {
            pBox->MoveTo(static_cast<int>(m_fNameBoxHomeX), static_cast<int>(m_fNameBoxHomeY));
        }
    }
    return true;
}

bool CAddfriendPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    m_list.TouchMoved(pTouch);
    return true;
}

bool CAddfriendPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    m_list.TouchEnded(pTouch);
    return true;
}

// ---- Drawing ----

void CAddfriendPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // The background halves come first because everything after them is painted on top.
    hud::Halves(m_hBack[0], m_hBack[1]);
    vx::ui::Dialog::Render();
    hud::Icon(0, 189, hud::Rect(this, 1000));
    hud::Frame(0, m_wGroupFrame, hud::Rect(this, 2000));
    hud::Frame(0, m_wScrollFrame, hud::Rect(this, 4000));
    DrawControl();
    RenderFriendList();
    const RECTF title = hud::Rect(this, 8000);
    hud::Icon(0, 108, title);
    if (m_pFont) {
        const char* pszTitle = hud::Text(30609);
        const float w = m_pFont->GetRichTextWidth(pszTitle);
        const float fs = static_cast<float>(m_pFont->GetFontSize());
        m_pFont->BeginRenderText();
        // Centres the title both ways: an 80-wide text in a control from 100 to 300 starts at (100
        // + 300 - 80) / 2 = 160.
        m_pFont->RenderText((title.left + title.right - w) / 2.0f, (title.top + title.bottom - fs) / 2.0f, pszTitle,
                            0xFFFFBA36u, 1.0f);
        m_pFont->EndRenderText();
    }
    // Drawn last so that these two controls lie over the list and the frames.
    for (unsigned int nID : {5000u, 6000u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->Render();
        }
    }
}

// The list draws itself and reports a tapped row in the same call, so requests are sent from the
// drawing path. At most one action is handled per frame.
void CAddfriendPage::RenderFriendList()
{
    int nRow = -1;
    const PlayerCandidateList::Action action = m_list.Render(m_pFont, m_strAddLabel, &nRow);
    if (action == PlayerCandidateList::ACTION_NONE || nRow < 0) {
        return;
    }
    // A reference into the list's vector: it holds only until the list is changed, so nothing in
    // this function may add or clear rows while it is in use.
    const tagAddFriendPagePlayerInfo& p = m_list.players[static_cast<size_t>(nRow)];
    if (action == PlayerCandidateList::ACTION_BUTTON) {
        SendFriendRequest(p.name.c_str(), p.roleId);
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,inviterid:%d ,target:%s]\n", 1, 31,
                              static_cast<int>(p.roleId), p.name.c_str());
        gm::TNotify3(hud::Text(30470), "#00ccff");
    } else {
        SendPlayerLookUp(p.roleId, 0, p.name.c_str());
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,id:%d ,name:%s]\n", 1, 101,
                              static_cast<int>(p.roleId), p.name.c_str());
    }
}
