#pragma once
// The player commands the friend pages, the player popup and the team
// invitation list send: the friend request (1/31, 86 bytes), the player
// look-up (1/101, 58 bytes), the friend removal (1/33, 50 bytes), the answer
// to a friend invitation (1/32, 22 bytes) and the team invitation (1/82, 90
// bytes, relayed through the player's own object). Names go into their
// 32-byte fields cut to 31 bytes on a character boundary and terminated.
// Each returns the connection's result; the callers write their own log line.

#include <cstdint>

int SendFriendRequest(const char* pszTarget, uint32_t dwTargetID);
// nType: 0 details on the other-player page, 1 the add-friend search, 2 team
// member data.
int SendPlayerLookUp(uint32_t dwRoleID, uint32_t nType, const char* pszName);
int SendFriendRemoval(uint32_t dwRoleID);
// nRespond: 0 accept, 1 refuse.
int SendFriendAnswer(int32_t nInviterID, int32_t nKey, int32_t nRespond);
int SendTeamInvitation(uint32_t dwScene, uint32_t dwLevel, uint32_t dwRoleID, const char* pszName);
