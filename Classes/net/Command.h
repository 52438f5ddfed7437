#pragma once
// Command records of the login-server and game-server protocols: packed,
// little-endian byte layouts without alignment gaps, zero-filled by the sender
// before the fields are written. Offsets count from the command's first byte.
// Text fields are fixed-size, zero-terminated and cut to the width minus one.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Cmd {

#pragma pack(push, 1)

// Every command begins with these two bytes; {0, 0} is the server's keep-alive.
struct t_NullCmd {
    uint8_t byCmd;
    uint8_t byParam;
};

// Game-server command (byCmd 1): sequence number at 2, payload from 6.
struct t_GameCmd {
    t_NullCmd head;
    uint32_t dwSeq;
};

// Extended game-server command (byParam 247): sub-id at 6, payload from 10.
struct t_GameCmdExt {
    t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubId;
};

// ---- Login server (byCmd 2) ----

// 2/1 login check (version check); the reply has the same layout.
struct stLoginCheckCmd {
    t_NullCmd head;
    char szDeviceID[128];
    uint32_t dwVersion;
    uint8_t reserved[136];
    char szUpdateURL[256];  // 270, reply
    uint8_t byStatus;       // 526, reply
};

// 2/3 account login: type 1 account and password, 2 Facebook, 3 Google uuid.
struct stAccountLoginCmd {
    t_NullCmd head;
    uint32_t dwType;
    char szUUID[64];
    uint32_t dwZoneID;
    char szDeviceID[128];
    char szAccount[64];
    char szPassword[64];
    uint8_t byStatus;  // 330, refusal reply
};

// 2/7 register account; the reply has the same layout.
struct stRegAccountCmd {
    t_NullCmd head;
    int32_t nResult;
    char szAccount[64];
    char szPassword[64];
};

// 2/9 token authentication: fixed part, then the product code and its zero.
struct stTokenAuthCmd {
    t_NullCmd head;
    char szPlatform[256];
    char szUserID[64];
    char szToken[256];
    uint8_t reserved[68];
    uint32_t dwZoneID;
    int32_t nResult;  // 650, reply
    uint32_t dwProductLen;
};

// 2/10 device information post.
struct stDeviceInfoCmd {
    t_NullCmd head;
    char szModel[32];
    uint32_t dwPlatform;
    char szOSVersion[64];
    char szDeviceID[64];
    char szLocalIP[32];
    char szMac[64];
    char szChannel[64];
    char szProvider[64];
    char szCpu[64];
    char szMemory[32];
    char szScreen[16];
    char szBridge20[65];
};

// 2/11 debug login.
struct stDebugLoginCmd {
    t_NullCmd head;
    uint32_t dwValue;
    int32_t nArg;
};

// ---- Game server (byCmd 1) ----

// 1/7 game-server login; the reply has the same layout.
struct stGameLoginCmd {
    t_NullCmd head;
    uint32_t dwSeq;
    char szToken[64];
    char szAccName[64];
    uint8_t reserved1[128];
    char szClientID[128];
    char szClientOS[128];
    char szUnionAlias[64];
    char szClientScreen[64];
    char szModel[64];
    char szChannel[64];
    int32_t nResult;       // 774, reply: 1 accepted, -2 refused
    uint32_t dwGameTime;   // 778, reply
    uint32_t dwSeqBase;    // 782, reply
    char szPushID[64];
    char szMac[64];
    char szBridge20[65];
};

// 1/125 ping; the reply echoes it.
struct stPingCmd {
    t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwTime;
};

// 1/248 token reconnection; the reply has the same layout.
struct stTokenReconnectCmd {
    t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwAccountID;
    int32_t nTownOrResult;  // 10: request 1 in scene types 0 and 9; reply 1 accepted, -1 refused
    uint32_t dwSceneID;
    uint32_t reserved;
    char szToken[64];
    uint32_t dwGameTime;  // 86, reply
    char szClientID[128];
    char szClientOS[128];
    char szUnionAlias[64];
    char szClientScreen[64];
    char szModel[64];
    char szChannel[64];
    char szMac[64];
    char szBridge20[65];
};

#pragma pack(pop)

static_assert(sizeof(stLoginCheckCmd) == 527, "2/1");
static_assert(offsetof(stLoginCheckCmd, szUpdateURL) == 270, "2/1 update address");
static_assert(sizeof(stAccountLoginCmd) == 331, "2/3");
static_assert(offsetof(stAccountLoginCmd, szAccount) == 202, "2/3 account");
static_assert(sizeof(stRegAccountCmd) == 134, "2/7");
static_assert(sizeof(stTokenAuthCmd) == 658, "2/9 fixed part");
static_assert(offsetof(stTokenAuthCmd, dwZoneID) == 646, "2/9 zone");
static_assert(sizeof(stDeviceInfoCmd) == 567, "2/10");
static_assert(offsetof(stDeviceInfoCmd, szLocalIP) == 166, "2/10 local IP");
static_assert(offsetof(stDeviceInfoCmd, szBridge20) == 502, "2/10 bridge text");
static_assert(sizeof(stDebugLoginCmd) == 10, "2/11");
static_assert(sizeof(stGameLoginCmd) == 979, "1/7");
static_assert(offsetof(stGameLoginCmd, szClientID) == 262, "1/7 client id");
static_assert(offsetof(stGameLoginCmd, nResult) == 774, "1/7 result");
static_assert(offsetof(stGameLoginCmd, szPushID) == 786, "1/7 push id");
static_assert(sizeof(stPingCmd) == 10, "1/125");
static_assert(sizeof(stTokenReconnectCmd) == 731, "1/248");
static_assert(offsetof(stTokenReconnectCmd, szToken) == 22, "1/248 token");
static_assert(offsetof(stTokenReconnectCmd, dwGameTime) == 86, "1/248 clock");
static_assert(offsetof(stTokenReconnectCmd, szBridge20) == 666, "1/248 bridge text");

static_assert(sizeof(t_NullCmd) == 2, "command header");
static_assert(sizeof(t_GameCmd) == 6, "game command header");
static_assert(sizeof(t_GameCmdExt) == 10, "extended command header");

// Command families.
const uint8_t CMD_GAME = 1;
const uint8_t CMD_LOGIN = 2;
// byParam values of the login server.
const uint8_t MSG_CL_PARAM_LOGINCHECK = 1;
const uint8_t MSG_CL_PARAM_DEVICEIDLOGIN = 2;
const uint8_t MSG_CL_PARAM_ACCOUNTLOGIN = 3;
const uint8_t MSG_CL_PARAM_SERVERLIST = 4;
const uint8_t MSG_CL_PARAM_LOGINTOGAMELOGIC = 6;
const uint8_t MSG_CL_PARAM_REG_ACC = 7;
const uint8_t MSG_CL_PARAM_ACCOUNTRELOGIN = 8;
const uint8_t MSG_CL_PARAM_AUTH_TOKEN = 9;
const uint8_t MSG_CL_PARAM_DEVICEINFO = 10;
const uint8_t MSG_CL_PARAM_DEBUGLOGIN = 11;
const uint8_t MSG_CL_PARAM_LOGINNOTICE = 253;
// byParam values of the game server used by the connection layer.
const uint8_t MSG_CG_TOKEN_CHECK = 7;
const uint8_t MSG_PING_SERVER = 125;
const uint8_t MSG_CG_MESSAGEEXT = 247;
const uint8_t MSG_CG_TOKEN_RECONNECTION = 248;
// Voice messages of the chat room and the fight voice strip.
const uint8_t MSG_GC_VCHAGE_SEND = 123;

// Zero-fills a command record and writes its header.
template <class T>
inline void InitCommand(T& cmd, uint8_t byCmd, uint8_t byParam) {
    std::memset(&cmd, 0, sizeof(cmd));
    cmd.head.byCmd = byCmd;
    cmd.head.byParam = byParam;
}

}  // namespace Cmd
