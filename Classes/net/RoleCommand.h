#pragma once
// Command records of the role's data: pick-up, title and union syncs, the
// relay of a command to the player himself, the vital-values report and the
// pet record of the pet messages (packed little-endian layouts, Command.h),
// and the decoded blessing result.

#include <cstdint>
#include <vector>

#include "net/Command.h"

namespace Cmd {

#pragma pack(push, 1)

// One pet of the pet messages, in the order the server sends its fields.
struct tagGetSpriteData {
    struct Sprite {
        uint32_t id;
        int32_t type;
        int32_t lv;
        uint32_t lvexp;
        uint32_t lvallexp;
        int32_t star;
        uint32_t starexp;
        uint32_t starallexp;
        uint32_t state;
        int32_t character;
        int32_t cruiseid;
        int32_t cruisestate;
        uint32_t nextcruisetime;
    };
};

// 1/71 pick up a drop: the item's uuid at 70.
struct stPickUpGoodsCmd {
    t_GameCmd head;
    char szReserved[64];
    char szUUID[64];
    uint32_t dwReserved;
};
static_assert(sizeof(stPickUpGoodsCmd) == 138, "pick-up command is 138 bytes");

// 1/143 title off (relayed to the player himself).
struct stTitleOffCmd {
    t_GameCmd head;
    char szTitle[128];
    uint32_t dwOn;
    uint32_t dwReserved;
};
static_assert(sizeof(stTitleOffCmd) == 142, "title-off command is 142 bytes");

// 1/145 the shown titles to the players around: n records follow the header.
struct stSyncTitleCmd {
    t_GameCmd head;
    uint32_t dwPlayerID;
    uint32_t dwCount;
};
static_assert(sizeof(stSyncTitleCmd) == 14, "title sync header is 14 bytes");

// The union record, also sent whole to other players.
struct stUnionPlayerInfo {
    int32_t nUnionID;
    char szUnionName[128];
    int32_t nLogo;
    int32_t nPosition;
    int32_t nClass;
    int32_t nDegree;
    int32_t nKind;
};
static_assert(sizeof(stUnionPlayerInfo) == 152, "union record is 152 bytes");

// 1/146 the union record to the players around.
struct stSyncUnionCmd {
    t_GameCmd head;
    uint32_t dwPlayerID;
    stUnionPlayerInfo info;
};
static_assert(sizeof(stSyncUnionCmd) == 162, "union sync is 162 bytes");

// 1/50 relays the command that follows to the player himself.
struct stSendCmdToMeCmd {
    t_GameCmd head;
    uint32_t dwReserved;
    uint32_t dwLen;
};
static_assert(sizeof(stSendCmdToMeCmd) == 14, "relay header is 14 bytes");

// 1/247 sub-id 95: the player's vital values.
struct stResetServerPlayerCmd {
    t_GameCmdExt head;
    uint32_t dwReserved;
    uint32_t dwHP;
    uint32_t dwMP;
    uint32_t dwReserved2[2];
    uint32_t dwHPRecover;
    uint32_t dwMPRecover;
    uint32_t dwReserved3[2];
};
static_assert(sizeof(stResetServerPlayerCmd) == 46, "vital values are 46 bytes");

#pragma pack(pop)

}  // namespace Cmd

namespace Cmd {

// A blessing result ((1,247)/90) as the handler decoded it: the kind (0 one
// prayer, 1 several, 2 collect), the server's further value and the money
// entries. A kind-0 result holds its one entry whatever its count says.
struct tagBless {
    struct Entry {
        int32_t nMoney = 0;
        int32_t nDoubled = 0;
    };
    int32_t nType = 0;
    int32_t nValue = 0;
    int32_t nCount = 0;
    std::vector<Entry> entries;
};

}  // namespace Cmd
