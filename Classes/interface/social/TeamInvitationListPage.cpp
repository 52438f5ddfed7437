// Team invitation list.
//   Opening: Open, Reset, clearplayer, Close; rows: addplayer
//   Input: HandleInput, the touches; frame: Render, RenderFriendList

#include "interface/social/TeamInvitationListPage.h"

#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/social/FriendCommands.h"
#include "interface/social/MyTeamPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

#pragma pack(push, 1)
// Packing puts dwSeq right behind the 2-byte head, giving 2 + 4 + 4 = 10 bytes; default alignment
// would push it to offset 4 and make the command 12.
struct stInvitationNearbyCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwZero;
};
// Three words follow dwSeq here instead of one: 2 + 4 + 12 = 18 bytes.
struct stInvitationUnionCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwZero[3];
};
#pragma pack(pop)
// The send methods pass sizeof(cmd) as the length, so a changed field or lost packing stops the
// build here instead of altering what goes out.
static_assert(sizeof(stInvitationNearbyCmd) == 10, "nearby query is 10 bytes");
static_assert(sizeof(stInvitationUnionCmd) == 18, "union-member query is 18 bytes");

constexpr uint32_t kInvitationActive = 0xFFFFBA36u;
constexpr uint32_t kInvitationIdle = 0xFF463225u;

// Centres the text in rc both ways: with left 100, right 200 and a width of 40 it starts at x 130.
// Text wider than rc sticks out equally on both sides. The caller must already have called
// BeginRenderText.
void InvitationTabText(vx::ui::TypeFont* pFont, const RECTF& rc, int nTextID, uint32_t dwColour)
{
    const char* psz = hud::Text(nTextID);
    const float w = pFont->GetRichTextWidth(psz);
    const float fs = static_cast<float>(pFont->GetFontSize());
    pFont->RenderText((rc.left + rc.right - w) / 2.0f, (rc.top + rc.bottom - fs) / 2.0f, psz, dwColour, 1.0f);
}

}  // namespace

CTeamInvitationListPage::~CTeamInvitationListPage()
{
    m_list.players.clear();
}

bool CTeamInvitationListPage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_list.Bind(this);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

// Open calls this before choosing the source, so the nearby default set here is only a starting
// value. The target scene and level are left alone.
void CTeamInvitationListPage::Reset()
{
    m_list.ResetTouches();
    m_nSource = SOURCE_NEARBY;
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollFrame);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupFrame);
    m_strInviteLabel = hud::Text(30607);
}

void CTeamInvitationListPage::Open(int nSceneID, int nLevel)
{
    // A level outside the easy-to-dream range never reaches the lookup; it counts as having no
    // configuration, and the page stays closed without a sound.
    SceneConfig* pConfig = nLevel >= ESCENELEVEL_EASY && nLevel <= ESCENELEVEL_DREAM
                               ? SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(nSceneID),
                                                                               static_cast<ESCENELEVEL>(nLevel))
                               : nullptr;
    if (!pConfig) {
        return;
    }
    PlayUiSoundEffect(1);
    if (!gm::GetMainPlayer()) {
        return;
    }
    Reset();
    // Kept for later: RenderFriendList sends these two values with each invitation.
    m_nSceneID = nSceneID;
    m_nLevel = nLevel;
    const zConfigTable* pUnion = GetSociatyActivityTable();
    // The target is a union activity when the table gives a non-empty cell for its scene id. A
    // missing table means an ordinary target.
    const bool bUnionActivity = pUnion && pUnion->cellindex("mapid", pConfig->id)[0] != '\0';
    // Set in both directions, because the controls outlive one opening: tabs disabled for a union
    // activity have to work again when the page next opens for an ordinary target.
    for (unsigned int nID : {8000u, 8001u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->Enable(!bUnionActivity);
        }
    }
    if (bUnionActivity) {
        m_nSource = SOURCE_UNION;
        SendUnionMemberQuery();
    } else {
        m_nSource = SOURCE_NEARBY;
        SendNearbyQuery();
    }
    BeginPopup();
}

void CTeamInvitationListPage::Close()
{
    ShowWindow(false);
    m_list.players.clear();
}

void CTeamInvitationListPage::clearplayer()
{
    m_list.Clear();
}

// Both the script and the friends tab come through here, so the filters hold for either source.
// The role id arrives signed and is compared unsigned: -2 stands for 4294967294. Without a main
// player nothing is listed.
void CTeamInvitationListPage::addplayer(int nOccupation, const char* pszName, int nLevel, int nRoleID)
{
    CPlayer* pMain = gm::GetMainPlayer();
    const uint32_t dwID = static_cast<uint32_t>(nRoleID);
    if (!pMain || dwID == pMain->GetID() || m_list.Holds(dwID)) {
        return;
    }
    CInterface* pTable = gm::GetInterface();
    CMyTeamPage* pTeam = pTable ? pTable->GetMyTeamPage() : nullptr;
    // With no interface or team page this test is skipped and the player can still be listed.
    if (pTeam && pTeam->IsMeInTeam(dwID)) {
        return;
    }
    m_list.Add(nOccupation, pszName, nLevel, dwID);
}

void CTeamInvitationListPage::SendNearbyQuery()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    stInvitationNearbyCmd cmd;
    Cmd::InitCommand(cmd, 1, 90);
    pMain->SendCmdToMe(&cmd.head, static_cast<int>(sizeof(cmd)));
}

// Does not check for a main player itself; Open, its one caller, has already returned when there
// is none.
void CTeamInvitationListPage::SendUnionMemberQuery()
{
    stInvitationUnionCmd cmd;
    Cmd::InitCommand(cmd, 1, 156);
    // The numbers are written out a second time for the log, so they must change together with the
    // InitCommand line above.
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d]\n", 1, 156, 0);
    gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
}

// ---- Input ----

void CTeamInvitationListPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    CInterface* pTable = gm::GetInterface();
    if (loginui::Clicked(GetControl(10000))) {
        PlayUiSoundEffect(3);
        Close();
        if (CMyTeamPage* pTeam = pTable ? pTable->GetMyTeamPage() : nullptr) {
            pTeam->Open();
        }
        // Leaves at once, so no tab click is handled on a page that has just closed.
        return;
    }
    // Rows go before the query is sent, so players from the other tab don't linger while the
    // answer is awaited. Tapping the tab while it is already active asks again.
    if (loginui::Clicked(GetControl(8000))) {
        PlayUiSoundEffect(3);
        m_nSource = SOURCE_NEARBY;
        clearplayer();
        SendNearbyQuery();
        return;
    }
    if (loginui::Clicked(GetControl(8001))) {
        PlayUiSoundEffect(3);
        m_nSource = SOURCE_FRIENDS;
        clearplayer();
        // Friends need no query: they are read from the main player's own records and listed at
        // once. Offline ones are skipped here, team members by addplayer.
        if (CPlayer* pMain = gm::GetMainPlayer()) {
            for (const auto& entry : pMain->GetFriends()) {
                const s_friend& f = entry.second;
                if (f.online) {
                    // The record's name may fill its 32 bytes without a terminator.
                    const std::string strName(f.name, strnlen(f.name, sizeof(f.name)));
                    addplayer(f.occ, strName.c_str(), f.level, f.roleid);
                }
            }
        }
    }
}

// The list gets the touch whatever the dialog made of it, but only the dialog's result is
// returned. The other two touch methods follow the same order.
bool CTeamInvitationListPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    m_list.TouchBegan(pTouch);
    return bResult;
}

bool CTeamInvitationListPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    m_list.TouchMoved(pTouch);
    return bResult;
}

bool CTeamInvitationListPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    m_list.TouchEnded(pTouch);
    return bResult;
}

// ---- Drawing ----

void CTeamInvitationListPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    hud::Icon(0, 189, hud::Rect(this, 1000));
    hud::Frame(0, m_wGroupFrame, hud::Rect(this, 2000));
    hud::Frame(0, m_wScrollFrame, hud::Rect(this, 4000));
    RenderFriendList();
    DrawControl();
    const RECTF nearby = hud::Rect(this, 8000), friends = hud::Rect(this, 8001);
    // Icon 108 marks the active tab and 85 the idle one. For a union activity bFriends is false,
    // so the first tab is drawn active, with its own label, and the second is not drawn.
    const bool bFriends = m_nSource == SOURCE_FRIENDS;
    hud::Icon(0, bFriends ? 85 : 108, nearby);
    if (m_nSource != SOURCE_UNION) {
        hud::Icon(0, bFriends ? 108 : 85, friends);
    }
    if (m_pFont) {
        m_pFont->BeginRenderText();
        if (m_nSource == SOURCE_UNION) {
            InvitationTabText(m_pFont, nearby, 30619, kInvitationActive);
        } else {
            InvitationTabText(m_pFont, nearby, 30609, bFriends ? kInvitationIdle : kInvitationActive);
            InvitationTabText(m_pFont, friends, 30610, bFriends ? kInvitationActive : kInvitationIdle);
        }
        m_pFont->EndRenderText();
    }
    // Rendered last so that these two controls lie over the rows and tabs.
    for (unsigned int nID : {5000u, 6000u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->Render();
        }
    }
}

void CTeamInvitationListPage::RenderFriendList()
{
    int nRow = -1;
    // The list draws its rows and reports a tap in the same call, so row taps are acted on while
    // drawing, not in HandleInput. nRow starts at -1, which drops an action that comes without a
    // row.
    const PlayerCandidateList::Action action = m_list.Render(m_pFont, m_strInviteLabel, &nRow);
    if (action == PlayerCandidateList::ACTION_NONE || nRow < 0) {
        return;
    }
    // A reference into the vector: use it before anything adds or clears rows.
    const tagAddFriendPagePlayerInfo& p = m_list.players[static_cast<size_t>(nRow)];
    if (action == PlayerCandidateList::ACTION_BUTTON) {
        SendTeamInvitation(static_cast<uint32_t>(m_nSceneID), static_cast<uint32_t>(m_nLevel), p.roleId,
                           p.name.c_str());
        // Shown as soon as the invitation is sent, without waiting for an answer.
        gm::TNotify3(hud::Text(30470), "#00ccff");
    } else {
        SendPlayerLookUp(p.roleId, 0, p.name.c_str());
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d]\n", 1, 101, 0);
    }
}
