// Team messages: team created, invitations (checked against the scenes the
// main player may enter and refused on the spot when it may not), join
// answers, leaving, the member list, the visible teams, nearby players and
// team lines of the chat room. Every count and record is checked through
// vx::net::MsgReader; a message that does not hold them changes nothing.

#include "game/GameManager.h"

#include <cstring>

#include "data/zConfigDB.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/social/AddfriendPage.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/MyTeamMiniPage.h"
#include "interface/social/MyTeamPage.h"
#include "interface/social/TeamInvitationListPage.h"
#include "interface/social/TeamListPage.h"
#include "net/Command.h"
#include "net/MsgReader.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "vxConsole.h"

namespace {

// These numbers index m_msgHandleFun, where InitTeamMsgHandleFun puts the matching handler. 83 is
// used in both directions: it arrives as the answer to a join, and HandleInviteJoinTeam sends it
// out as the refusal of an invitation.
constexpr uint8_t MSG_CREATE_TEAM = 80;
constexpr uint8_t MSG_INVITE_JOIN_TEAM = 82;
constexpr uint8_t MSG_RES_INVITE_JOIN_TEAM = 83;
constexpr uint8_t MSG_QUIT_TEAM = 85;
constexpr uint8_t MSG_TEAM_MEMBER_LIST = 86;
constexpr uint8_t MSG_TEAM_MEMEBER_UPDATA = 87;
constexpr uint8_t MSG_VISABLE_TEAM_LIST = 88;
constexpr uint8_t MSG_QUEST_NEARBY = 90;
constexpr uint8_t MSG_CG_TEAM_NEW = 137;

constexpr const char* kNoticeColor = "#00ccff";
// Serves both as the result code that JoinNotice compares with and as the text number shown when a
// success names no text of its own.
constexpr int kJoinSuccess = 100056;
// The refusal values double as text numbers: InvitationRefusal returns them and the answer carries
// them in nTextID. 0 is taken by "may enter", so a new reason must not be 0.
constexpr int kRefuseScene = 30623;
constexpr int kRefuseLevel = 30628;

// For the three lists, "First" is the byte offset of record 0 from the start of the command and
// "Record" the distance between records, so record i starts at First + Record * i. Member 2 starts
// at 54 + 57 * 2 = 168.
constexpr size_t kMemberFirst = 54;
constexpr size_t kMemberRecord = 57;
constexpr size_t kTeamFirst = 14;
constexpr size_t kTeamRecord = 52;
constexpr size_t kNearbyFirst = 10;
constexpr size_t kNearbyRecord = 44;

#pragma pack(push, 1)
// Refusal of an invitation, (1,83) sent through the player's command path.
struct stRefuseInviteCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwAnswer;
    uint32_t dwInviterID;
    // Echoed unchanged from offset 18 of the invitation.
    int32_t nTeamKey;
    int32_t nTextID;
    uint8_t reserved[64];
};
#pragma pack(pop)
// The header takes 2 bytes, the five 32-bit fields 20 and the reserve 64. Without the packing,
// dwSeq would move from offset 2 to 4 and shift what follows, which this check would catch.
static_assert(sizeof(stRefuseInviteCmd) == 86, "invitation refusal is 86 bytes");

// The notice of a join answer; 0 for none.
int JoinNotice(int32_t nResult, int32_t nTextID)
{
    // Codes without a case give 0, which HandleJoinTeam takes as "show nothing". -3 and -4 share
    // one text.
    switch (nResult) {
    case kJoinSuccess:
        return nTextID != 0 ? nTextID : kJoinSuccess;
    case -8:
        return 100056;
    case -7:
        return 100055;
    case -6:
        return 100054;
    case -5:
        return 100049;
    case -4:
    case -3:
        return 100053;
    case -2:
        return 100052;
    case -1:
        return 100051;
    default:
        return 0;
    }
}

const SceneConfig* ConfigAt(int nSceneID, int nDifficulty)
{
    // Both values can come straight from a message. The test must precede the casts: a negative
    // scene would turn into a huge unsigned number, and a difficulty outside EASY to DREAM would
    // not be a valid level. Callers must expect nullptr.
    if (nSceneID < 0 || nDifficulty < ESCENELEVEL_EASY || nDifficulty > ESCENELEVEL_DREAM) {
        return nullptr;
    }
    return SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(nSceneID),
                                                         static_cast<ESCENELEVEL>(nDifficulty));
}

}  // namespace

void GameManager::InitTeamMsgHandleFun()
{
    // The handlers share one convention: false is returned only when the message does not hold its
    // fields, while a missing page or player still yields true.
    m_msgHandleFun[MSG_CREATE_TEAM] = &GameManager::HandleCreateTeam;
    m_msgHandleFun[MSG_INVITE_JOIN_TEAM] = &GameManager::HandleInviteJoinTeam;
    m_msgHandleFun[MSG_RES_INVITE_JOIN_TEAM] = &GameManager::HandleJoinTeam;
    m_msgHandleFun[MSG_QUIT_TEAM] = &GameManager::HandleQuitTeam;
    m_msgHandleFun[MSG_TEAM_MEMBER_LIST] = &GameManager::HandleTeamMemberList;
    m_msgHandleFun[MSG_TEAM_MEMEBER_UPDATA] = &GameManager::HandleTeamMemberUpdate;
    m_msgHandleFun[MSG_VISABLE_TEAM_LIST] = &GameManager::HandleVisibleTeamList;
    m_msgHandleFun[MSG_QUEST_NEARBY] = &GameManager::HandleQuestNearby;
    m_msgHandleFun[MSG_CG_TEAM_NEW] = &GameManager::HandleTeamNew;
}

bool GameManager::HandleCreateTeam(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CREATE_TEAM\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // Result 1 opens the team page, -3 and -1 show a notice, and other values are accepted without
    // any effect.
    const int32_t nResult = reader.I32(14);
    if (!reader.Ok()) {
        return false;
    }
    if (nResult == 1) {
        if (CMyTeamPage* pPage = m_pInterface ? m_pInterface->GetMyTeamPage() : nullptr) {
            pPage->Open();
        }
    } else if (nResult == -3) {
        TNotify(100046, kNoticeColor, "", "");
    } else if (nResult == -1) {
        TNotify(100047, kNoticeColor, "", "");
    }
    return true;
}

// Returns 0 when the main player may enter, otherwise the number of the text that explains the
// refusal. A row in the activity table settles the matter by level alone; scenes without one are
// judged by the player's scores, first in the scene itself, then in the scene before it.
int GameManager::InvitationRefusal(int nMapID, int nDifficulty) const
{
    const CPlayer* pMe = m_pMainPlayer;
    if (!pMe) {
        return kRefuseScene;
    }
    if (const zConfigTable* pUnion = GetSociatyActivityTable()) {
        const char* pszRow = pUnion->cellindex("mapid", nMapID);
        // An empty key means that no row has this map. With a row the function returns inside this
        // block, so the score rules below do not apply to activity scenes.
        if (pszRow[0] != '\0') {
            static const char* const kLevelColumn[] = {"normal_level", "hard_level", "dream_level"};
            // The range test guards the index into the three column names. With nDifficulty 1 and
            // a hard_level of 40, a player of level 39 gets kRefuseLevel and one of level 40 gets
            // 0.
            const int nNeeded =
                nDifficulty >= 0 && nDifficulty <= 2 ? pUnion->cellToInt32(pszRow, kLevelColumn[nDifficulty]) : 0;
            return pMe->GetRoleLevel() < nNeeded ? kRefuseLevel : 0;
        }
    }
    const SceneConfig* pConfig = ConfigAt(nMapID, nDifficulty);
    // Must come before the score lookup, because pConfig is dereferenced there and ConfigAt gives
    // nullptr for values out of range.
    if (pMe->GetVarInt("mainbar_hicon_0") <= 0 || !pConfig) {
        return kRefuseScene;
    }
    // A score of 0 is enough for the scene itself, whereas the previous scene below needs a score
    // above 0.
    if (pMe->GetMapScrore(pConfig->mapid, pConfig->id) >= 0) {
        return 0;
    }
    const zConfigTable* pPass = GetCustomsPassInformationTable();
    const int nPrevious = pPass && nMapID >= 0 ? pPass->cellToInt32(static_cast<uint32_t>(nMapID), "PRESCENEID") : 0;
    // Without a previous scene the loop is skipped and the invitation ends in kRefuseScene.
    if (nPrevious > 0) {
        // One scored difficulty of the previous scene is enough, so the order of the levels does
        // not affect the result.
        for (int nLevel : {ESCENELEVEL_HARD, ESCENELEVEL_EASY, ESCENELEVEL_DREAM}) {
            const SceneConfig* pPrev = ConfigAt(nPrevious, nLevel);
            if (pPrev && pMe->GetMapScrore(pPrev->mapid, pPrev->id) > 0) {
                return 0;
            }
        }
    }
    return kRefuseScene;
}

bool GameManager::HandleInviteJoinTeam(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_INVITE_JOIN_TEAM\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwInviter = reader.U32(6);
    const int32_t nMapID = reader.I32(10);
    const int32_t nDifficulty = reader.I32(14);
    const int32_t nTeamKey = reader.I32(18);
    const int32_t nValue = reader.I32(22);
    // One test after the reads covers the five fields, the last of which ends at byte 26; none of
    // the values is used before it.
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_INVITE_JOIN_TEAM: %d bytes are too short\n", nLen);
        return false;
    }
    // Without a main player there is neither a level or score to check nor a command path for an
    // answer, so the invitation is dropped.
    if (!m_pMainPlayer) {
        return true;
    }
    const int nRefusal = InvitationRefusal(nMapID, nDifficulty);
    if (nRefusal == 0) {
        if (CSimpleInfoPage* pBar = m_pInterface ? m_pInterface->GetSimpleInfoPage() : nullptr) {
            // The page receives the raw command and its length, not the fields parsed here; only
            // nValue is handed over separately.
            pBar->yaoqingtishi(reinterpret_cast<char*>(pCmd), nLen, nValue);
        }
        return true;
    }
    stRefuseInviteCmd cmd;
    // The fields are assigned after InitCommand so that nothing it writes can overwrite them.
    Cmd::InitCommand(cmd, 1, MSG_RES_INVITE_JOIN_TEAM);
    cmd.dwInviterID = dwInviter;
    cmd.nTeamKey = nTeamKey;
    cmd.nTextID = nRefusal;
    m_pMainPlayer->SendCmdToMe(&cmd.head, static_cast<int>(sizeof(cmd)));
    return true;
}

bool GameManager::HandleJoinTeam(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_RES_INVITE_JOIN_TEAM\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nResult = reader.I32(6);
    // Only a success names its own text.
    const int32_t nTextID = nResult == kJoinSuccess ? reader.I32(18) : 0;
    // Because the text is read only on success, a failure answer passes with 10 bytes while a
    // success needs 22.
    if (!reader.Ok()) {
        return false;
    }
    if (const int nNotice = JoinNotice(nResult, nTextID)) {
        TNotify(nNotice, kNoticeColor, "", "");
    }
    return true;
}

bool GameManager::HandleQuitTeam(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    vx::console::OutputEx(10, "MSG_QUIT_TEAM\n");
    // The player's team state is cleared before the pages are refreshed, so a page that looks at
    // the player during its refresh already finds no team. The message content is not used.
    if (m_pMainPlayer) {
        m_pMainPlayer->m_nTeamID = 0;
        m_pMainPlayer->m_bInTeam = false;
    }
    if (!m_pInterface) {
        return true;
    }
    if (CMyTeamPage* pPage = m_pInterface->GetMyTeamPage()) {
        // A default-built team info stands for "no team" here and for the small panel below.
        pPage->FreshMyTeam(CMyTeamPage::tagMyTeamInfo());
    }
    if (CMyTeamMiniPage* pMini = m_pInterface->GetMyTeamMiniPage()) {
        // The panel forgets the team too: it closes on its next frame.
        pMini->FreshMember(CMyTeamPage::tagMyTeamInfo());
        pMini->EnterUpScene();
    }
    return true;
}

bool GameManager::HandleTeamMemberList(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_TEAM_MEMBER_LIST\n");
    vx::net::MsgReader reader(pCmd, nLen);
    CMyTeamPage::tagMyTeamInfo team;
    team.dwTeamID = reader.U32(6);
    team.nTargetScene = reader.I32(10);
    team.nTargetLevel = reader.I32(14);
    const uint32_t dwCount = reader.U32(18);
    team.strTeamName = reader.Text(22, 32);
    // The name ends at 22 + 32 = 54, exactly where the records begin. The count comes from the
    // message, so it must be checked before reserve, which could otherwise ask for a huge block.
    // Two members need 54 + 2 * 57 = 168 bytes.
    if (!reader.RecordsFit(kMemberFirst, dwCount, kMemberRecord)) {
        vx::console::OutputEx(12, "MSG_TEAM_MEMBER_LIST: %u members do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    team.members.reserve(dwCount);
    for (uint32_t i = 0; i < dwCount; ++i) {
        // Member 1 starts at 111, with its ID at 155, leader mark at 159 and level at 163. Bytes
        // 36 to 43 and the last byte of a record are not read.
        const size_t nAt = kMemberFirst + kMemberRecord * i;
        CMyTeamPage::member m;
        m.strName = reader.Text(nAt, 32);
        m.nOccupation = reader.I32(nAt + 32);
        m.dwID = reader.U32(nAt + 44);
        m.nLeader = reader.I32(nAt + 48);
        m.nLevel = reader.I32(nAt + 52);
        // Only the value 1 marks the leader. If several members carried it, the last would win; if
        // none does, dwLeaderID keeps its initial value.
        if (m.nLeader == 1) {
            team.dwLeaderID = m.dwID;
        }
        // The player's own state changes only if the list contains the player. Team ID 0 counts as
        // being in no team.
        if (m_pMainPlayer && m.dwID == m_pMainPlayer->GetID()) {
            m_pMainPlayer->m_nTeamID = static_cast<int32_t>(team.dwTeamID);
            m_pMainPlayer->m_bInTeam = team.dwTeamID != 0;
        }
        team.members.push_back(m);
    }
    if (!m_pInterface) {
        return true;
    }
    CMyTeamPage* pPage = m_pInterface->GetMyTeamPage();
    if (pPage) {
        pPage->FreshMyTeam(team);
    }
    if (CMyTeamMiniPage* pMini = m_pInterface->GetMyTeamMiniPage()) {
        pMini->FreshMember(team);
    }
    // Opened after the refresh, so the page comes up with the new members, and left alone when it
    // is already visible.
    if (pPage && !pPage->IsVisible()) {
        pPage->Open();
    }
    return true;
}

bool GameManager::HandleTeamMemberUpdate(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    vx::console::OutputEx(10, "MSG_TEAM_MEMEBER_UPDATA\n");
    return true;
}

bool GameManager::HandleVisibleTeamList(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_VISABLE_TEAM_LIST\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(10);
    if (!reader.RecordsFit(kTeamFirst, dwCount, kTeamRecord)) {
        vx::console::OutputEx(12, "MSG_VISABLE_TEAM_LIST: %u teams do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    CTeamListPage* pList = m_pInterface ? m_pInterface->GetTeamListPage() : nullptr;
    if (!pList) {
        return true;
    }
    // Cleared only after the size check, so a message that does not fit leaves the old list in
    // place. A count of 0 empties it.
    pList->m_mapTeam.clear();
    for (uint32_t i = 0; i < dwCount; ++i) {
        // The third team, i = 2, starts at 14 + 52 * 2 = 118, and its last field ends exactly at
        // the next record.
        const size_t nAt = kTeamFirst + kTeamRecord * i;
        CTeamListPage::tagTeamInfo team;
        team.strTeamName = reader.Text(nAt, 32);
        team.nSceneID = reader.I32(nAt + 32);
        team.nDifficulty = reader.I32(nAt + 36);
        team.nTeamID = reader.I32(nAt + 40);
        team.nMemberCount = reader.I32(nAt + 44);
        team.nNumber = reader.I32(nAt + 48);
        pList->AddOneTeam(team);
    }
    // m_pInterface needs no test here, since pList could only be obtained through it.
    CNewSceneSelectPage* pStage = m_pInterface->GetNewSceneSelectPage();
    CBasicExercisePage* pExercise = m_pInterface->GetBasicExercisePage();
    // The list opens only in place of one of these two pages. If both are visible, the scene page
    // alone is closed; if neither is, the list is filled but not opened.
    if (pStage && pStage->IsVisible()) {
        pList->Open();
        pStage->Close(true);
    } else if (pExercise && pExercise->IsVisible()) {
        pList->Open();
        pExercise->Close();
    }
    return true;
}

bool GameManager::HandleQuestNearby(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_QUEST_NEARBY\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(6);
    if (!reader.RecordsFit(kNearbyFirst, dwCount, kNearbyRecord)) {
        vx::console::OutputEx(12, "MSG_QUEST_NEARBY: %u players do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    CTeamInvitationListPage* pInvite = m_pInterface ? m_pInterface->GetTeamInvitationListPage() : nullptr;
    CAddfriendPage* pFriend = m_pInterface ? m_pInterface->GetAddfriendPage() : nullptr;
    // Done even for a count of 0, so an answer without players empties the invitation page.
    if (pInvite) {
        pInvite->clearplayer();
    }
    for (uint32_t i = 0; i < dwCount; ++i) {
        const size_t nAt = kNearbyFirst + kNearbyRecord * i;
        const uint32_t dwID = reader.U32(nAt);
        const int32_t nLevel = reader.I32(nAt + 4);
        const int32_t nOccupation = reader.I32(nAt + 8);
        // The string lives for one turn of the loop, so the pointer passed to addplayer is valid
        // only during the calls below.
        const std::string strName = reader.Text(nAt + 12, 32);
        if (pInvite) {
            pInvite->addplayer(nOccupation, strName.c_str(), nLevel, dwID);
        }
        if (pFriend) {
            pFriend->addplayer(nOccupation, strName.c_str(), nLevel, dwID);
        }
    }
    return true;
}

bool GameManager::HandleTeamNew(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_TEAM_NEW\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nValue1 = reader.I32(6);
    const int32_t nValue2 = reader.I32(10);
    const int32_t nValue3 = reader.I32(14);
    // The text runs from 18 to its zero or the end of the command.
    const std::string strText = reader.Text(18, reader.Size() > 18 ? reader.Size() - 18 : 0);
    if (!reader.Ok()) {
        return false;
    }
    if (CChatRoomPage* pChat = m_pInterface ? m_pInterface->GetChatRoomPage() : nullptr) {
        pChat->decodesysteaminfo(strText.c_str(), nValue1, nValue2, nValue3);
    }
    return true;
}
