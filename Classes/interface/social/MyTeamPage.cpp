// My team page.
//   Team: FreshMyTeam, IsMeInTeam, IsTeamScene, AddTeamMemberInfo, AddTalkContent, Reset
//   Commands: SendLeaveTeam, DeleteRoleById, AddFriend, ReadyOrEnter, JianChiDanRenFuBen
//   Input: Open, Close, HandleInput, TouchEnded
//   Frame: Render, FreshButtonShow, SetTeamInfo, DrawBubble, the model views

#include "interface/social/MyTeamPage.h"

#include <algorithm>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/generals/MercenaryListPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/social/FriendCommands.h"
#include "interface/social/FriendPage.h"
#include "interface/social/MyTeamMiniPage.h"
#include "interface/social/TeamInvitationListPage.h"
#include "km/km.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "scene/maincamera.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "utility/RoleView.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Holds the player's team, draws it in three slots and turns taps into team commands. FreshMyTeam
// takes in a new team, drops the looked-up players and asks for every teammate again;
// AddTeamMemberInfo then stores the answers. Each frame Render sets the buttons, lets SetTeamInfo
// fill the slots and draws the chat bubbles. SetTeamInfo also writes each member's role ID as the
// text of the slot's window, and SlotRoleID reads it back for selection, kicking and friend
// requests. Leaving, kicking and readying send commands and wait for a new team rather than
// editing the member list.
constexpr unsigned int kSlotWindow[3] = {5000, 5100, 5200};
constexpr unsigned int kLevelCaption[3] = {5001, 5101, 5201};
constexpr unsigned int kPowerCaption[3] = {8000, 8100, 8200};

#pragma pack(push, 1)
// These structs are sent as raw bytes, so they are packed. The head takes 2 bytes, which gives
// 2+4+4 = 10, 2+4+4+32 = 42 and 2+4*4 = 18; without packing, the first 32-bit field would move to
// offset 4 and each size would grow by 2.
struct stTeamLeaveCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwZero;
};
struct stTeamKickCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwRoleID;
    char szName[32];
};
struct stTeamChatCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubID;
    uint32_t dwChatID;
    uint32_t dwZero;
};
#pragma pack(pop)
static_assert(sizeof(stTeamLeaveCmd) == 10, "leave-team command is 10 bytes");
static_assert(sizeof(stTeamKickCmd) == 42, "kick command is 42 bytes");
static_assert(sizeof(stTeamChatCmd) == 18, "team chat line is 18 bytes");

using pages::Table;

using pages::Show;
using pages::VisibleClicked;

void TeamSetText(vx::ui::Dialog* pPage, unsigned int nID, const char* pszText)
{
    if (vx::ui::Window* w = pPage->GetControl(nID)) {
        w->SetWindowText(pszText);
    }
}

const SceneConfig* TeamConfig(int nSceneID, int nLevel)
{
    // The range is checked before the casts: a negative scene would turn into a huge unsigned ID,
    // and a level outside the enum would be looked up as if it were valid. Callers take null as
    // "no such scene at this level".
    if (nSceneID < 0 || nLevel < ESCENELEVEL_EASY || nLevel > ESCENELEVEL_DREAM) {
        return nullptr;
    }
    return SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(nSceneID),
                                                         static_cast<ESCENELEVEL>(nLevel));
}

bool TeamLeads(const CPlayer* pMain) { return pMain && pMain->m_bTeamLeader; }

// Shows the small panel with the members it already holds; nothing is copied over from this page.
void OpenMiniPanel()
{
    CInterface* t = Table();
    CMyTeamMiniPage* pMini = t ? t->GetMyTeamMiniPage() : nullptr;
    if (pMini && !pMini->IsVisible()) {
        pMini->Open();
    }
}

void OpenInvitations(int nScene, int nLevel)
{
    CInterface* t = Table();
    if (CTeamInvitationListPage* p = t ? t->GetTeamInvitationListPage() : nullptr) {
        p->Open(nScene, nLevel);
    }
}

}  // namespace

// ---- Commands ----

void SendLeaveTeam()
{
    if (CPlayer* pPlayer = gm::GetMainPlayer()) {
        stTeamLeaveCmd cmd;
        Cmd::InitCommand(cmd, 1, 85);
        pPlayer->SendCmdToMe(&cmd.head, static_cast<int>(sizeof(cmd)));
    }
}

// Takes the same steps as a yes to the leave question, but without touching the scene that
// question remembers. The mini page is reached through the Dialog base, and its overridden Close
// also empties its member list. The command goes out even when there is no interface table.
void CloseTeamPagesAndLeaveTeam()
{
    if (CInterface* pTable = gm::GetInterface()) {
        if (vx::ui::Dialog* pMini = pTable->GetPage(142)) {
            if (pMini->IsVisible()) {
                pMini->Close();
            }
        }
        if (CMyTeamPage* pTeam = pTable->GetMyTeamPage()) {
            if (pTeam->IsVisible()) {
                pTeam->Close(true);
            }
        }
    }
    SendLeaveTeam();
}

// Yes handler of the go-alone box. The parameter is a C string "scene:level", so "12:1" enters
// scene 12 at level 1; a null pointer or a text without a colon does nothing.
void JianChiDanRenFuBen(void* pParam)
{
    if (!pParam) {
        return;
    }
    const std::vector<std::string> parts = vx::resource::split(static_cast<const char*>(pParam), ":");
    if (parts.size() >= 2) {
        EnterScene(vx::math::str2int32(parts[0].c_str()), vx::math::str2int32(parts[1].c_str()));
    }
}

// Sends the kick only for an ID found in the current member list, since the command carries the
// name as well. The list itself stays as it is until FreshMyTeam brings the new team. The
// selection is dropped whether or not a member was found.
void CMyTeamPage::DeleteRoleById(int nRoleID)
{
    CPlayer* pMain = gm::GetMainPlayer();
    for (const member& m : m_team.members) {
        if (pMain && m.dwID == static_cast<uint32_t>(nRoleID)) {
            stTeamKickCmd cmd;
            Cmd::InitCommand(cmd, 1, 84);
            cmd.dwRoleID = m.dwID;
            // The name is cut to the fixed 32-byte field, so a long one cannot run past the
            // struct.
            gm::CutUtf8(m.strName.c_str(), cmd.szName, sizeof(cmd.szName));
            pMain->SendCmdToMe(&cmd.head, static_cast<int>(sizeof(cmd)));
            break;
        }
    }
    m_nSelected = -1;
}

void CMyTeamPage::AddFriend()
{
    // Slots count from 1 here, and -1 means no selection, so this also covers the unselected
    // state.
    if (m_nSelected < 1 || m_nSelected > 3) {
        return;
    }
    const uint32_t dwID = SlotRoleID(m_nSelected);
    CInterface* t = Table();
    CFriendPage* pFriends = t ? t->GetFriendPage() : nullptr;
    if (pFriends && pFriends->IsMyFrined(dwID)) {
        gm::TNotify(30480, "#00ccff", "", "");
        return;
    }
    // The request goes by name, so the slot's ID is first matched to a member. An ID that belongs
    // to no current member, such as the 0 of an empty slot, sends nothing.
    for (const member& m : m_team.members) {
        if (m.dwID != dwID) {
            continue;
        }
        SendFriendRequest(m.strName.c_str(), 0);
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,target:%s]\n", 1, 31, m.strName.c_str());
        gm::TNotify(30470, "#00ccff", "", "");
        return;
    }
}

// The ready button has two meanings. A member who is not the leader, or anyone in a team without a
// target, sends a ready line to the team chat. The leader of a team with a target tries to enter
// the scene: the level is settled, the members' levels are checked, and a leader without teammates
// is asked before going in alone.
void CMyTeamPage::ReadyOrEnter()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    CInterface* t = Table();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    if (m_team.dwLeaderID != pMain->GetID() || m_team.nLabelTextID == kNoTargetLabel) {
        stTeamChatCmd cmd;
        Cmd::InitCommand(cmd, 1, 247);
        cmd.dwSubID = 91;
        cmd.dwChatID = 30701;
        gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,nChatId:%d]\n", 1, 247, 30701);
        // The button is locked after a ready line so that repeated taps do not flood the chat;
        // Render enables it again once this time has passed.
        m_dwReadyRelease = vx::time::GetCurTime() + kReadyLockMillis;
        if (vx::ui::Window* w = GetControl(9002)) {
            w->Enable(false);
        }
        return;
    }
    if (m_team.members.empty()) {
        gm::TNoastL(30222, 0x00CCFF);
        return;
    }
    const size_t nMembers = m_team.members.size();
    // Asks whether to enter without teammates. Scene and level travel as text to
    // JianChiDanRenFuBen, which splits them again; the length passed includes the terminating zero
    // because that handler reads a C string.
    auto askAlone = [&](int nLevel) {
        if (!pBox) {
            return;
        }
        char szParam[56];
        FormatCut(szParam, sizeof(szParam), "%d:%d", m_team.nTargetScene, nLevel);
        pBox->Open(hud::Text(30800), EMSG_YESNO, &JianChiDanRenFuBen, nullptr, 30802, 30801, 30140, false, false);
        pBox->SetParamYes(szParam, static_cast<int>(std::strlen(szParam)) + 1);
        pBox->SetParentDlg(this);
    };
    if (m_team.nTargetLevel < 0) {
        int nLevel = -1;
        // Without a chosen level, the highest one that has a configuration wins. If a scene has
        // levels 0 and 1 only, 2 fails, 1 is taken and 0 is not tried.
        for (int l : {2, 1, 0}) {
            if (TeamConfig(m_team.nTargetScene, l)) {
                nLevel = l;
                break;
            }
        }
        if (nLevel < 0) {
            return;
        }
        if (nMembers > 1) {
            EnterScene(m_team.nTargetScene, nLevel);
        } else {
            askAlone(nLevel);
        }
        return;
    }
    if (!TeamConfig(m_team.nTargetScene, m_team.nTargetLevel)) {
        return;
    }
    const zConfigTable* pExercise = GetBasicExerciseTable();
    const uint32_t dwRow = static_cast<uint32_t>(m_team.nTargetScene);
    // The scene ID is the row key. Level 0 takes its required member level from one column and the
    // higher levels from another; without the table the requirement is 0 and the check below is
    // skipped.
    const int nRequired =
        pExercise ? pExercise->cellToInt32(dwRow, m_team.nTargetLevel == 0 ? "OPENLEVEL" : "STAGELEVEL") : 0;
    if (nRequired > 0) {
        bool bBelow = false;
        for (const member& m : m_team.members) {
            if (m.nLevel < nRequired && pBox) {
                char sz[100];
                FormatCut(sz, sizeof(sz), hud::Text(130112), m.strName.c_str());
                pBox->Open(sz, EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
                pBox->SetParentDlg(this);
                bBelow = true;
            }
        }
        if (bBelow) {
            return;
        }
    }
    // This scene is handled apart from the rest: with a level chosen, it never reaches the
    // go-alone question and is entered with two or more members only.
    if (m_team.nTargetScene == 979) {
        if (nMembers >= 2) {
            EnterScene(979, m_team.nTargetLevel);
        } else if (nRequired > 0 && pBox) {
            pBox->Open(hud::Text(130113), EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
            pBox->SetParentDlg(this);
        }
        return;
    }
    if (nMembers >= 2) {
        EnterScene(m_team.nTargetScene, m_team.nTargetLevel);
    } else {
        askAlone(m_team.nTargetLevel);
    }
}

// ---- Team ----

CMyTeamPage::~CMyTeamPage() { ReleaseMembers(); }

// The map owns its CPlayer objects, so each is deleted before the pointers go. A pointer taken
// from the map earlier must not be used after this call.
void CMyTeamPage::ReleaseMembers()
{
    for (auto& held : m_mapMemberInfo) {
        delete held.second;
    }
    m_mapMemberInfo.clear();
}

bool CMyTeamPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    Show(this, 10001, false);
    return true;
}

// Clears what is shown and looked up, not the team: m_team and the chat lines stay. FreshMyTeam
// relies on this, because it carries over the lines of members who remain.
void CMyTeamPage::Reset()
{
    m_bUnionActivity = false;
    m_nSelected = -1;
    for (unsigned int nID : {8100u, 8200u, 5200u, 5100u}) {
        TeamSetText(this, nID, "");
    }
    ReleaseMembers();
}

// Replaces the team and returns 1 only when its target scene and level have a configuration. An
// empty team, a team without a target and an unknown target all return 0, but they differ in what
// is stored: the empty team is kept as it is, the one without a target is kept with substitute
// texts, and an unknown target leaves an empty team.
int CMyTeamPage::FreshMyTeam(tagMyTeamInfo team)
{
    Reset();
    if (team.members.empty()) {
        // Stored although it is empty, because Render closes the page when it finds no members.
        m_team = std::move(team);
        return 0;
    }
    const bool bNoTarget = team.nTargetScene < 1;
    if (bNoTarget) {
        team.nNameTextID = 30371;
        // This label doubles as a marker: ReadyOrEnter tests for it to send a ready line instead
        // of entering a scene.
        team.nLabelTextID = kNoTargetLabel;
    }
    TeamSetText(this, 4101, hud::Text(30374));
    const SceneConfig* pConfig = TeamConfig(team.nTargetScene, team.nTargetLevel);
    if (!pConfig && !bNoTarget) {
        m_team = tagMyTeamInfo();
        return 0;
    }
    if (pConfig) {
        // A scene without an activity name shows a general title with the scene's own name as
        // label. One with an activity name shows that as title and the level as label, so level 1
        // takes the second entry, 30613.
        if (pConfig->huodongname < 1) {
            team.nNameTextID = 11981;
            team.nLabelTextID = pConfig->scenenameid;
        } else {
            team.nNameTextID = pConfig->huodongname;
            static const int kLevelLabels[3] = {30612, 30613, 30614};
            team.nLabelTextID =
                team.nTargetLevel >= 0 && team.nTargetLevel <= 2 ? kLevelLabels[team.nTargetLevel] : 0;
            TeamSetText(this, 4101, hud::Text(30615));
        }
    }
    // The parameter is moved from here and must not be read any more; everything below uses
    // m_team.
    m_team = std::move(team);
    CPlayer* pMain = gm::GetMainPlayer();
    if (pMain) {
        if (!pMain->m_bTeamLeader && m_team.dwLeaderID != pMain->GetID()) {
            TeamSetText(this, 9002, hud::Text(30421));
        } else {
            pMain->m_bTeamLeader = true;
            if (m_team.nLabelTextID != kNoTargetLabel) {
                TeamSetText(this, 9002, hud::Text(30420));
            }
        }
    }
    std::map<uint32_t, tagTalkContentInfo> kept;
    for (const member& m : m_team.members) {
        // Reset has just deleted the looked-up players, so every teammate is requested again. The
        // main player is left out because SetTeamInfo draws that one from the live object.
        if (pMain && m.dwID != pMain->GetID()) {
            SendPlayerLookUp(m.dwID, 2, "");
            vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,type:%d ,id:%d]\n", 1, 101, 2,
                                  static_cast<int>(m.dwID));
        }
        // Only lines of members still in the team are carried over. With lines from A and B and a
        // new team of A and C, A's bubble stays and B's is dropped.
        const auto it = m_mapTalk.find(m.dwID);
        if (it != m_mapTalk.end()) {
            kept.insert(*it);
        }
    }
    m_mapTalk.swap(kept);
    m_bUnionActivity = false;
    if (const zConfigTable* pUnion = pConfig ? GetSociatyActivityTable() : nullptr) {
        // A non-empty index means the activity table has a row for this map. Render then checks on
        // each frame that the player still meets the union condition.
        m_bUnionActivity = pUnion->cellindex("mapid", pConfig->id)[0] != '\0';
    }
    return pConfig ? 1 : 0;
}

int CMyTeamPage::IsMeInTeam(unsigned int dwRoleID) const
{
    const CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain || m_team.members.empty()) {
        return 0;
    }
    // ID 0 stands for the main player, which is why callers holding a possibly empty ID have to
    // rule out 0 themselves.
    const uint32_t dwID = dwRoleID == 0 ? pMain->GetID() : dwRoleID;
    for (const member& m : m_team.members) {
        if (m.dwID == dwID) {
            return 1;
        }
    }
    return 0;
}

int CMyTeamPage::IsTeamScene(int nSceneID, int nLevel) const
{
    // A team without a target fits every scene, so the level is not compared either.
    if (m_team.nTargetScene < 1) {
        return 1;
    }
    return nSceneID == m_team.nTargetScene && nLevel == m_team.nTargetLevel ? 1 : 0;
}

// Takes ownership of the player in every case: it is stored in the map or deleted here, and the
// caller must not delete it. An answer for somebody who has left the team in the meantime is one
// that gets deleted.
void CMyTeamPage::AddTeamMemberInfo(CPlayer* pPlayer)
{
    if (!pPlayer) {
        return;
    }
    const uint32_t dwID = pPlayer->GetID();
    bool bMember = false;
    for (const member& m : m_team.members) {
        bMember = bMember || m.dwID == dwID;
    }
    if (!bMember) {
        delete pPlayer;
        return;
    }
    // A second reply for the same member replaces the first.
    CPlayer*& held = m_mapMemberInfo[dwID];
    // For a member seen for the first time the map lookup has just created a null entry, and
    // deleting null does nothing. The comparison keeps the same object handed in twice from being
    // deleted and then stored.
    if (held != pPlayer) {
        delete held;
    }
    held = pPlayer;
}

void CMyTeamPage::AddTalkContent(unsigned int dwSenderID, unsigned int nTextID)
{
    // Sender 0 has to be refused first, because IsMeInTeam would take it for the main player. IDs
    // outside the team are dropped, so the map holds lines of members only.
    if (dwSenderID == 0 || IsMeInTeam(dwSenderID) != 1) {
        return;
    }
    const char* pszText = vx::language::GetStringByID(static_cast<int>(nTextID));
    if (!pszText || pszText[0] == '\0') {
        return;
    }
    // One line per sender: a new one overwrites the old text and starts the display time afresh.
    tagTalkContentInfo& talk = m_mapTalk[dwSenderID];
    talk.nAlpha = 255;
    talk.strText = pszText;
    talk.dwEndTime = vx::time::GetCurTime() + kBubbleMillis;
}

// Turns a slot from 1 to 3 into the role ID that SetTeamInfo wrote as the window's text. It
// therefore reflects the last drawn frame rather than m_team, and is 0 for a slot number out of
// range or a missing window.
uint32_t CMyTeamPage::SlotRoleID(int nSlot)
{
    if (nSlot < 1 || nSlot > 3) {
        return 0;
    }
    vx::ui::Window* w = GetControl(kSlotWindow[nSlot - 1]);
    return w ? static_cast<uint32_t>(vx::math::str2int32(w->GetWindowText())) : 0u;
}

// ---- Input ----

void CMyTeamPage::Open()
{
    PlayUiSoundEffect(1);
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    // Lines and the ready lock of an earlier showing must not carry over, so the button is also
    // enabled again here.
    m_mapTalk.clear();
    m_dwReadyRelease = 0;
    if (vx::ui::Window* w = GetControl(9002)) {
        w->Enable(true);
    }
    pMain->SetPlayerStand();
    // The image rectangles are looked up once per opening; Render and DrawBubble draw their frames
    // from these members on every frame.
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal4", m_wStatic4);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "Talk2", m_wTalk);
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wSelect);
    BeginPopup();
}

// With bReset false the looked-up players and the slot texts survive, so the page can come back
// without new requests. m_team is kept either way.
void CMyTeamPage::Close(bool bReset)
{
    ShowWindow(false);
    CInterface* t = Table();
    // If this page is visible underneath, it is made the popup again once the team page is hidden.
    vx::ui::Dialog* pStage = t ? t->GetPage(181) : nullptr;
    if (pStage && pStage->IsVisible()) {
        pStage->BeginPopup();
    }
    if (bReset) {
        Reset();
    }
}

void CMyTeamPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    const bool bLeads = TeamLeads(gm::GetMainPlayer());
    // One chain, so a single pass handles at most one button. This matters because several
    // branches hide the page or reset its state, and a later test would work on what is left.
    if (VisibleClicked(this, 10001)) {
        ShowWindow(false);
        OpenMiniPanel();
    } else if (VisibleClicked(this, 10000)) {
        PlayUiSoundEffect(2);
        SendLeaveTeam();
        Close(true);
    } else if (VisibleClicked(this, 9003)) {
        PlayUiSoundEffect(3);
        AddFriend();
    } else if (VisibleClicked(this, 9000)) {
        PlayUiSoundEffect(3);
        ShowWindow(false);
        OpenMiniPanel();
    } else if (bLeads && VisibleClicked(this, 9001)) {
        PlayUiSoundEffect(3);
        Close(false);
        OpenInvitations(m_team.nTargetScene, m_team.nTargetLevel);
    } else if (VisibleClicked(this, 9002)) {
        PlayUiSoundEffect(3);
        ReadyOrEnter();
    }
}

// The base class handles the touch first and its result is returned on every path. A leader's tap
// on the kick corner is tested before slot selection, because that corner lies inside the slot and
// would otherwise just select it again.
bool CMyTeamPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    CPlayer* pMain = gm::GetMainPlayer();
    const bool bLeads = TeamLeads(pMain);
    if (bLeads) {
        for (int nSlot : {2, 3}) {
            const RECTF rc = hud::Rect(this, kSlotWindow[nSlot - 1]);
            // RECTF is left, right, top, bottom. This is a 33 by 33 square set 20 in from the
            // slot's lower right corner: with right 300 and bottom 400 it spans 247 to 280 and 347
            // to 380. SetTeamInfo draws the kick icon in the same square, so both must change
            // together.
            const RECTF kick{rc.right - 53.0f, rc.right - 20.0f, rc.bottom - 53.0f, rc.bottom - 20.0f};
            // The slot must already be selected, so a kick takes two taps: one to select, one on
            // the corner.
            if (m_nSelected == nSlot && hud::Inside(kick, pt.x, pt.y)) {
                PlayUiSoundEffect(3);
                // The role ID is read from the slot's text, so this has to come before the text is
                // cleared.
                DeleteRoleById(static_cast<int>(SlotRoleID(nSlot)));
                TeamSetText(this, kSlotWindow[nSlot - 1], "");
                TeamSetText(this, kPowerCaption[nSlot - 1], "");
                return bResult;
            }
        }
    }
    if (!m_bTouched || !pMain) {
        return bResult;
    }
    const size_t nMembers = m_team.members.size();
    for (int nSlot = 1; nSlot <= 3; ++nSlot) {
        if (!hud::Inside(hud::Rect(this, kSlotWindow[nSlot - 1]), pt.x, pt.y)) {
            continue;
        }
        // A slot counts as filled by the number of members: with two members, slots 1 and 2 can be
        // selected, while a tap on slot 3 opens the invitations if the player leads.
        if (nMembers >= static_cast<size_t>(nSlot)) {
            m_nSelected = nSlot;
        } else if (nSlot > 1 && bLeads) {
            PlayUiSoundEffect(3);
            Close(false);
            OpenInvitations(m_team.nTargetScene, m_team.nTargetLevel);
        }
        break;
    }
    return bResult;
}

// ---- Frame ----

void CMyTeamPage::FreshButtonShow()
{
    // All four are hidden first, so the branches below only have to show what applies.
    for (unsigned int nID : {9003u, 9001u, 8500u, 9002u}) {
        Show(this, nID, false);
    }
    CPlayer* pMain = gm::GetMainPlayer();
    const uint32_t dwMe = pMain ? pMain->GetID() : 0u;
    const size_t n = m_team.members.size();
    if (!TeamLeads(pMain)) {
        Show(this, 9002, true);
        // The friend button appears for a selected teammate but not for the player's own slot. The
        // IDs compared are those SetTeamInfo wrote on the frame before, since this runs earlier in
        // Render.
        if (m_nSelected == 1 || (m_nSelected == 2 && SlotRoleID(2) != dwMe) ||
            (m_nSelected == 3 && n > 2 && SlotRoleID(3) != dwMe)) {
            Show(this, 9003, true);
        } else if (m_nSelected == 3 && n <= 2) {
            m_nSelected = -1;
        }
        return;
    }
    if (m_nSelected == 2) {
        if (n > 1) {
            Show(this, 9003, true);
        } else {
            // The member may have left since the slot was selected, so a selection that points to
            // an empty slot is dropped.
            m_nSelected = -1;
        }
    } else if (m_nSelected == 3) {
        if (n > 2) {
            Show(this, 9003, true);
        } else {
            m_nSelected = -1;
        }
    }
    if (n == 1) {
        Show(this, 9001, true);
    }
    if (n > 0) {
        Show(this, 9002, true);
    }
}

// Fills the three slots and draws their models and icons. Because it draws as well as setting
// texts, it has to run inside Render, after the slot frames.
void CMyTeamPage::SetTeamInfo()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain || m_team.members.empty()) {
        return;
    }
    TeamSetText(this, 4102, hud::Text(m_team.nNameTextID));
    for (unsigned int nID : kPowerCaption) {
        TeamSetText(this, nID, "");
    }
    // The leader goes to the first slot and the others follow in list order. A list of A, L, B
    // with L leading gives L, A, B; a third member besides the leader finds no slot.
    const member* slots[3] = {};
    int nOthers = 0;
    for (const member& m : m_team.members) {
        if (m.dwID == m_team.dwLeaderID && !slots[0]) {
            slots[0] = &m;
        } else if (nOthers < 2) {
            slots[1 + nOthers++] = &m;
        }
    }
    char sz[64];
    for (int s = 0; s < 3; ++s) {
        const member* m = slots[s];
        if (!m) {
            continue;
        }
        if (vx::ui::Window* w = GetControl(kLevelCaption[s])) {
            w->SetTextColor(0xff000000u, 0xff808080u, 0u);
            FormatCut(sz, sizeof(sz), hud::Text(30380), m->nLevel);
            w->SetWindowText(sz);
        }
        CPlayer* pShown = nullptr;
        // The own character comes from the live main player, teammates from the looked-up objects.
        // Until a teammate's answer has arrived pShown stays null, and a standard model for the
        // occupation is drawn without a power value.
        if (m->dwID == pMain->GetID()) {
            pShown = pMain;
        } else if (const auto it = m_mapMemberInfo.find(m->dwID); it != m_mapMemberInfo.end()) {
            pShown = it->second;
        }
        if (pShown) {
            DrawSlotModel(s, 93u + static_cast<unsigned>(s), pShown);
            FormatCut(sz, sizeof(sz), hud::Text(10620), pShown->GetFightPowerValue());
            TeamSetText(this, kPowerCaption[s], sz);
        } else if (CNewCreateRolePage* pCreate = Table() ? Table()->GetNewCreateRolePage() : nullptr) {
            int nModel = 0;
            std::string strAction;
            pCreate->GetModelIdAndAction(m->nOccupation, nModel, strAction);
            if (!strAction.empty()) {
                DrawSlotModel(s, 90u + static_cast<unsigned>(s), nModel, strAction);
            }
        }
        // SlotRoleID depends on this text: changing its format would break selection, kicking and
        // friend requests.
        FormatCut(sz, sizeof(sz), "%d", static_cast<int>(m->dwID));
        TeamSetText(this, kSlotWindow[s], sz);
    }
    const RECTF lead = hud::Rect(this, 5000);
    float iw = 0.0f, ih = 0.0f;
    hud::IconSize(0, 97, &iw, &ih);
    hud::IconAt(0, 97, lead.right - 20.0f - iw, lead.bottom - 20.0f - ih);
    if (TeamLeads(pMain)) {
        for (int s = 1; s < 3; ++s) {
            const RECTF rc = hud::Rect(this, kSlotWindow[s]);
            hud::Icon(0, 96, RECTF{rc.right - 53.0f, rc.right - 20.0f, rc.bottom - 53.0f, rc.bottom - 20.0f});
        }
    }
    const size_t n = m_team.members.size();
    hud::IconSize(0, 18, &iw, &ih);
    auto emptySlot = [&](int s, uint32_t dwColor) {
        if (vx::ui::Window* w = GetControl(kLevelCaption[s])) {
            w->SetTextColor(dwColor, 0xff808080u, 0u);
            w->SetWindowText(hud::Text(30381));
        }
        const RECTF rc = hud::Rect(this, kSlotWindow[s]);
        // The icon is drawn at three times its size, so half of the drawn width is 1.5 times the
        // original. An icon 20 wide starts 30 left of the centre; the integer casts then drop
        // fractions of a pixel.
        const float x = static_cast<float>(static_cast<int>((rc.left + rc.right) / 2.0f - iw * 1.5f));
        const float y = static_cast<float>(static_cast<int>((rc.top + rc.bottom) / 2.0f - ih * 1.5f));
        hud::IconAt(0, 18, x, y, 3.0f);
    };
    if (n == 2) {
        emptySlot(2, 0xff000000u);
    } else if (n == 1) {
        emptySlot(1, 0xff000000u);
        emptySlot(2, 0xff43332au);
    }
}

// Decides first whether the page may stay open, then sets the buttons and draws from back to
// front: frames, slot models, controls, selection and bubbles. The order matters because later
// drawing covers earlier drawing.
void CMyTeamPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (m_team.members.empty()) {
        Close(true);
        return;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    // For a union activity the player has to be in a union and have the right union type;
    // otherwise the team is left at once. The return is needed because Close has already reset the
    // slots.
    if (m_bUnionActivity && pMain &&
        (pMain->GetUnionID() < 1 || pMain->GetVarInt("UNION_TYPE") != 2)) {
        SendLeaveTeam();
        Close(true);
        return;
    }
    vx::ui::Window* pReady = GetControl(9002);
    // Ends the lock ReadyOrEnter set. The time is compared only while the button is disabled.
    if (pReady && !pReady->IsEnable() && vx::time::GetCurTime() >= m_dwReadyRelease) {
        pReady->Enable(true);
    }
    FreshButtonShow();
    Show(this, 8500, false);
    vx::ui::Dialog::Render();
    hud::Icon(0, 189, hud::Rect(this, 1000));
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 2000));
    hud::Frame(0, m_wStatic1, hud::Rect(this, 3000));
    hud::Icon(16, 4, hud::Rect(this, 4000));
    hud::Frame(0, m_wStatic4, hud::Rect(this, 4100));
    for (unsigned int nID : kSlotWindow) {
        hud::Frame(0, m_wStatic1, hud::Rect(this, nID));
    }
    SetTeamInfo();
    DrawControl();
    // These windows lie under the frames and models drawn since the dialog's own pass, so they are
    // rendered once more to keep their texts in front.
    for (unsigned int nID : {2000u, 3000u, 4000u, 4100u, 5001u, 5101u, 5201u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->Render();
        }
    }
    if (m_nSelected >= 1 && m_nSelected <= 3) {
        hud::Frame(3, m_wSelect, hud::Grow(hud::Rect(this, kSlotWindow[m_nSelected - 1]), 15.0f));
    }
    if (m_team.members.size() >= 2) {
        const uint32_t dwNow = vx::time::GetCurTime();
        for (int nSlot : {2, 3}) {
            // Bubbles are shown for slots 2 and 3 only. SetTeamInfo has already run in this frame,
            // so the IDs in the slots match the current team.
            const auto it = m_mapTalk.find(SlotRoleID(nSlot));
            if (it == m_mapTalk.end()) {
                continue;
            }
            DrawBubble(nSlot, it->second);
            if (dwNow >= it->second.dwEndTime) {
                // Erased after its last drawing. The iterator is not used again, as the next slot
                // does its own search.
                m_mapTalk.erase(it);
            }
        }
    }
}

// Valid for slots 2 and 3 only, because the cached lines are indexed with nSlot - 2.
void CMyTeamPage::DrawBubble(int nSlot, const tagTalkContentInfo& talk)
{
    if (!m_pFont) {
        return;
    }
    const RECTF rc = hud::Rect(this, kSlotWindow[nSlot - 1]);
    const float h = static_cast<float>(m_pFont->GetFontSize());
    std::vector<std::string>& lines = m_vecBubbleLines[nSlot - 2];
    // Splitting text into lines is repeated only when the text differs from the cached one, not on
    // every frame. The 20 taken off the slot's width leaves a margin inside the frame.
    if (m_strBubbleText[nSlot - 2] != talk.strText) {
        m_strBubbleText[nSlot - 2] = talk.strText;
        lines.clear();
        m_pFont->SplitText(talk.strText.c_str(), hud::Width(rc) - 20.0f, lines, 1.0f);
    }
    const float n = static_cast<float>(lines.size());
    const float y0 = rc.bottom - 0.9f * h - 5.0f;
    // Every line takes 0.9 of the font size plus a gap of 5. With font size 20 and two lines the
    // frame starts 23 above the slot's bottom edge and is 2*18 + 2*5 = 46 high.
    const float y1 = y0 + n * 0.9f * h + n * 5.0f;
    const RECTF frame{rc.left + 5.0f, rc.right - 5.0f, y0, y1};
    const uint32_t dwAlpha = static_cast<uint32_t>(talk.nAlpha & 0xFF) << 24;
    hud::Frame(0, m_wTalk, frame, nSlot == 2 ? (dwAlpha | 0xffffffu) : 0xffffffffu);
    const float cx = (frame.left + frame.right) / 2.0f;
    hud::Icon(0, 129, RECTF{cx - 7.5f, cx + 7.5f, y0 - 10.0f, y0}, dwAlpha | 0xffffffu);
    m_pFont->BeginRenderText();
    float y = y1 - 5.0f - 0.9f * h;
    for (const std::string& line : lines) {
        // The text is drawn at scale 0.9, so the measured width is scaled too; otherwise the line
        // would sit left of centre.
        const float w = m_pFont->GetRichTextWidth(line.c_str()) * 0.9f;
        m_pFont->RenderTextEx(cx + 5.0f - w / 2.0f, y, line.c_str(), dwAlpha | 0xde7a06u, 0.9f);
        y -= 0.9f * h + 5.0f;
    }
    m_pFont->EndRenderText();
}

// ---- Model views ----

void CMyTeamPage::DrawSlotModel(int nSlot, unsigned int nClip, CPlayer* pPlayer)
{
    // For a real player object. The angle is 270 degrees in radians, the same as in the overload
    // for a bare model.
    CMercenaryListPage::DrawRole(hud::Rect(this, kSlotWindow[nSlot]), static_cast<int>(nClip), 1.0f, pPlayer, "s000",
                                 4.712389f);
}

void CMyTeamPage::DrawSlotModel(int nSlot, unsigned int nClip, int nModelID, const std::string& strAction)
{
    // Each slot has its own animation state in m_slotAnim, so the three models keep their own time
    // even when they share a model and an action.
    roleview::DrawInRect(hud::Rect(this, kSlotWindow[nSlot]), static_cast<int>(nClip), 1.0f, [&] {
        DisplayForRole(m_slotAnim[nSlot], 0.0f, 0.0f, 0.0f, 1.0f, 4.712389f, strAction.c_str(), nModelID);
    });
}

// These wrappers fix slot and clip number in the same pairs SetTeamInfo uses: 93 to 95 for player
// objects, 90 to 92 for bare models.
void CMyTeamPage::DisPlayLeader(CPlayer* pPlayer) { DrawSlotModel(0, 93, pPlayer); }
void CMyTeamPage::DisPlaymember1(CPlayer* pPlayer) { DrawSlotModel(1, 94, pPlayer); }
void CMyTeamPage::DisPlaymember2(CPlayer* pPlayer) { DrawSlotModel(2, 95, pPlayer); }
void CMyTeamPage::DisPlayLeader(int nModelID, std::string strAction) { DrawSlotModel(0, 90, nModelID, strAction); }
void CMyTeamPage::DisPlaymember1(int nModelID, std::string strAction) { DrawSlotModel(1, 91, nModelID, strAction); }
void CMyTeamPage::DisPlaymember2(int nModelID, std::string strAction) { DrawSlotModel(2, 92, nModelID, strAction); }

// Draws one frame of a model and moves its animation on. The state in anim lasts from frame to
// frame, so the caller has to pass the same object each time for the action to play. A model that
// cannot be obtained draws nothing and leaves the state untouched.
void CMyTeamPage::DisplayForRole(vx::model::tagAnimInfo& anim, float x, float y, float z, float fScale, float fAngle,
                                 const char* pszAction, int nModelID)
{
    vx::model::Model* pModel = vx::model::Manager::GetInstance()->GetModel(static_cast<uint32_t>(nModelID));
    if (!pModel) {
        return;
    }
    if (CMainCamera* pCamera = GameManager::GetInstance()->GetMainCamera()) {
        anim.m_matBillboardY = pCamera->GetBillboardY();
        anim.m_matBillboardZ = pCamera->GetBillboardZ();
        anim.m_matView = pCamera->GetViewMatrix();
    }
    kmMat4 scale, rotY, rotX, rot, move, sr;
    // A point is scaled first, then turned about Y by fAngle, then tilted about X by 0.157
    // radians, about 9 degrees, and moved last. Moving earlier would make the rotations swing the
    // model around the origin.
    vx::math::MathMatrixScaling(&scale, fScale, fScale, fScale);
    vx::math::MathMatrixRotationY(&rotY, fAngle);
    vx::math::MathMatrixRotationX(&rotX, 0.15707962f);
    // scaling x (rotation Y x rotation X) x translation, in km's column order.
    kmMat4Multiply(&rot, &rotX, &rotY);
    kmMat4Multiply(&sr, &rot, &scale);
    kmMat4Translation(&move, x, y, z);
    kmMat4Multiply(&anim.m_matWorld, &move, &sr);
    if (const vx::model::Model::tagAnimDesc* pDesc = pszAction ? pModel->FindAnimDesc(pszAction) : nullptr) {
        anim.m_nCurAnim = static_cast<uint32_t>(static_cast<uint16_t>(pDesc->m_nFileIndex));
        anim.m_nCurAnimLength = static_cast<uint32_t>(pDesc->m_nLength > 0 ? pDesc->m_nLength : 0);
        // Time past the end starts again at 0 and counts a loop. With length 1000 and 40 per
        // frame, 990 becomes 1030, and the following frame starts over. If the action is not
        // found, index and time keep their earlier values.
        if (anim.m_nCurTime > anim.m_nCurAnimLength) {
            anim.m_nCurTime = 0;
            ++anim.m_nLoopCount;
        } else {
            anim.m_nCurTime += static_cast<uint32_t>(vx::time::GetTimeElapse());
        }
    }
    pModel->ShowGroup(true, 1, 0, 0, 0);
    pModel->Calculate(0, 0xFFFFFFFFu, anim, reinterpret_cast<uintptr_t>(&anim));
    pModel->Render(anim.m_matBillboardZ, anim.m_matBillboardY);
}
