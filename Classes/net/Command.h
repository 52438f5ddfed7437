#pragma once
// Command records of the login-server and game-server protocols: packed,
// little-endian byte layouts without alignment gaps, zero-filled by the sender
// before the fields are written. Offsets count from the command's first byte.
// Text fields are fixed-size, zero-terminated and cut to the width minus one.

#include <cstddef>
#include <cstdint>

namespace Cmd {

#pragma pack(push, 1)

// Every command begins with these two bytes; {0, 0} is the server's keep-alive.
struct t_NullCmd {
    uint8_t byCmd;
    uint8_t byParam;
};

// Game-server command (byCmd 1): sequence number at 2, payload from 6.
struct t_GameCmd : t_NullCmd {
    uint32_t dwSeq;
};

// Extended game-server command (byParam 247): sub-id at 6, payload from 10.
struct t_GameCmdExt : t_GameCmd {
    uint32_t dwSubId;
};

#pragma pack(pop)

static_assert(sizeof(t_NullCmd) == 2, "command header");
static_assert(sizeof(t_GameCmd) == 6, "game command header");
static_assert(sizeof(t_GameCmdExt) == 10, "extended command header");

// Command families.
const uint8_t CMD_GAME = 1;
const uint8_t CMD_LOGIN = 2;
// byParam of the extended command.
const uint8_t MSG_CG_MESSAGEEXT = 247;

}  // namespace Cmd
