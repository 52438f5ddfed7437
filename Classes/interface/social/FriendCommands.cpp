/*
 * Builds the fixed-size packets for friend and team requests and sends them at once, keeping
 * nothing between calls. The senders share one path: Cmd::InitCommand prepares the struct, the
 * arguments fill their fields, names are cut to fit, and the whole struct goes out. Four use
 * pages::Send, while the team invitation needs the main player's object. Fields not assigned here
 * go out as InitCommand leaves them.
 */
#include "interface/social/FriendCommands.h"

#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "net/Command.h"
#include "scene/Player.h"

namespace {

#pragma pack(push, 1)
struct stFriendRequestCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    char szRequester[32];
    char szTarget[32];
    uint32_t dwTargetID;
    uint8_t reserved[8];
    uint32_t dwAppended;
};
struct stPlayerLookUpCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwZero;
    uint32_t dwRoleID;
    uint32_t dwType;
    uint32_t dwZero2;
    char szName[32];
    uint32_t dwAppended;
};
struct stFriendRemovalCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint8_t reserved[36];
    uint32_t dwRoleID;
    uint32_t dwZero;
};
struct stFriendAnswerCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    int32_t nInviterID;
    int32_t nKey;
    int32_t nRespond;
    int32_t nZero;
};
struct stTeamInvitationCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwZero;
    uint32_t dwScene;
    uint32_t dwLevel;
    uint32_t dwRoleID;
    uint8_t reserved[36];
    char szName[32];
};
#pragma pack(pop)
// The structs are sent as raw bytes, so a change of field or packing must fail the build. Here the
// fields after the head add up to 84, which leaves 2 for the head.
static_assert(sizeof(stFriendRequestCmd) == 86, "friend request is 86 bytes");
static_assert(sizeof(stPlayerLookUpCmd) == 58, "player look-up is 58 bytes");
static_assert(sizeof(stFriendRemovalCmd) == 50, "friend removal is 50 bytes");
static_assert(sizeof(stFriendAnswerCmd) == 22, "invitation answer is 22 bytes");
static_assert(sizeof(stTeamInvitationCmd) == 90, "team invitation is 90 bytes");

using pages::Send;

}  // namespace

int SendFriendRequest(const char* pszTarget, uint32_t dwTargetID)
{
    stFriendRequestCmd cmd;
    Cmd::InitCommand(cmd, 1, 31);
    // A null name is sent as an empty one.
    gm::CutUtf8(pszTarget ? pszTarget : "", cmd.szTarget, sizeof(cmd.szTarget));
    cmd.dwTargetID = dwTargetID;
    return Send(cmd);
}

int SendPlayerLookUp(uint32_t dwRoleID, uint32_t nType, const char* pszName)
{
    stPlayerLookUpCmd cmd;
    Cmd::InitCommand(cmd, 1, 101);
    cmd.dwRoleID = dwRoleID;
    cmd.dwType = nType;
    gm::CutUtf8(pszName ? pszName : "", cmd.szName, sizeof(cmd.szName));
    return Send(cmd);
}

int SendFriendRemoval(uint32_t dwRoleID)
{
    stFriendRemovalCmd cmd;
    Cmd::InitCommand(cmd, 1, 33);
    cmd.dwRoleID = dwRoleID;
    return Send(cmd);
}

int SendFriendAnswer(int32_t nInviterID, int32_t nKey, int32_t nRespond)
{
    stFriendAnswerCmd cmd;
    Cmd::InitCommand(cmd, 1, 32);
    cmd.nInviterID = nInviterID;
    cmd.nKey = nKey;
    cmd.nRespond = nRespond;
    return Send(cmd);
}

int SendTeamInvitation(uint32_t dwScene, uint32_t dwLevel, uint32_t dwRoleID, const char* pszName)
{
    CPlayer* pMain = gm::GetMainPlayer();
    // Without a main player there is no object to send through, so nothing goes out and the result
    // is 0.
    if (!pMain) {
        return 0;
    }
    stTeamInvitationCmd cmd;
    Cmd::InitCommand(cmd, 1, 82);
    cmd.dwScene = dwScene;
    cmd.dwLevel = dwLevel;
    cmd.dwRoleID = dwRoleID;
    gm::CutUtf8(pszName ? pszName : "", cmd.szName, sizeof(cmd.szName));
    // The pointer is to the head, but the length covers the whole struct that follows it.
    return pMain->SendCmdToMe(&cmd.head, static_cast<int>(sizeof(cmd)));
}
