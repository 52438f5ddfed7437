#pragma once
// Command records the client sends for roles, scenes and fights (game server,
// byCmd 1): packed little-endian layouts, zero-filled before the fields are written.

#include <cstddef>
#include <cstdint>

#include "net/Command.h"

namespace Cmd {

#pragma pack(push, 1)

// 1/247 sub-id 256: how many other players to show.
struct stShowPlayerNumCmd {
    t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubId;
    uint32_t dwNum;
};

// 1/63 enter-scene request.
struct stRequestGoToCopyRoomCmd {
    t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwLine;
    uint32_t dwSceneID;
    uint32_t dwLevel;
    uint32_t dwSceneObjectID;
    uint32_t dwMaxPlayerSync;
    uint32_t dwPlayerID;
    char szName[32];
    uint32_t dwReserved;
    uint8_t byFlag;
};

// 1/64 enter report.
struct stEnterSceneReportCmd {
    t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSceneObjectID;
    int32_t nSceneType;
    int32_t nHP;
    int32_t nMP;
};

// 1/126 one of the own player's buffers, for an actor that entered.
struct stSelfBufferCmd {
    t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwKind;
    uint32_t dwID;
    uint32_t dwOwnKind;
    uint32_t dwOwnID;
    uint32_t dwBufferID;
    float fHurtScale;
    uint32_t dwLastTime;
    uint32_t dwCasterKind;
    uint32_t dwCasterID;
    uint32_t dwElapse;
    uint32_t dwFixed;
};

// 1/247 sub-id 95: recovery values after a revival (or a potion).
struct stRecoverReportCmd {
    t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubId;
    int32_t nHasHP;
    int32_t nMaxHP;
    int32_t nMaxMP;
    uint8_t reserved1[8];
    int32_t nHpRecover;
    int32_t nMpRecover;
    int32_t nHpMissing;
    uint8_t reserved2[4];
};

#pragma pack(pop)

static_assert(sizeof(stShowPlayerNumCmd) == 14, "1/247 256");
static_assert(sizeof(stRequestGoToCopyRoomCmd) == 67, "1/63");
static_assert(offsetof(stRequestGoToCopyRoomCmd, szName) == 30, "1/63 name");
static_assert(sizeof(stEnterSceneReportCmd) == 22, "1/64");
static_assert(sizeof(stSelfBufferCmd) == 50, "1/126");
static_assert(sizeof(stRecoverReportCmd) == 46, "1/247 95");
static_assert(offsetof(stRecoverReportCmd, nHpRecover) == 30, "1/247 95 recovery");

}  // namespace Cmd
