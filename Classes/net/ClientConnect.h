#pragma once
// The game's one server connection and the command header every command
// starts with. This holds the send side only: commands are framed
// (unenciphered) into the shared send buffer and sequence-stamped, a blocking
// connect opens the socket and Update sends the queue. The cipher and the
// receive path are not here yet.

#include <cstdint>
#include <string>

namespace Cmd {

#pragma pack(push, 1)
// Two-byte header of every command: kind (1 game server, 2 login server) and
// command code.
struct t_NullCmd {
    uint8_t byCmd;
    uint8_t byParam;
};
#pragma pack(pop)

}  // namespace Cmd

namespace vx {
namespace net {

constexpr int kNetBufferSize = 524288;

extern unsigned char* g_sendBuffer;
extern int g_curSendSize;
extern bool g_waitReconnectReponseState;
// The cipher is on for both directions.
extern bool bIsEncypt;
// The game server has accepted the login.
extern bool bIsConnect;
// Last sequence number given to a byCmd 1 command.
extern uint32_t g_externMsgIncresID;

// Allocates the shared buffers once.
void LayzInitNet();
void DestroyNet();

class ClientConnect {
public:
    // Stores the server address; does not connect.
    ClientConnect(const char* pszHost, int nPort, bool bByName);
    ~ClientConnect();

    // Queues one command (byCmd 1 commands get the next sequence number at
    // offset 2, written into the caller's record). 1 when queued, 0 when
    // refused (reconnection outstanding, send buffer full, bad length).
    int SendMsg(Cmd::t_NullCmd* pCmd, int nLen);
    // Aims the connection at another server; the socket is not touched. 0.
    int SetServerAddr(const char* pszHost, int nPort, bool bByName);
    // Connects and waits at most 5 s; true when connected.
    bool ConnectServerBlock();
    // Per-frame pump: sends the queue once while connected; a failed send
    // marks the connection lost and keeps the queue.
    void Update();
    // Closes the socket; the queue keeps its contents.
    void Disconnect();
    bool IsConnected() const { return m_bConnected; }

    const std::string& GetHost() const { return m_strHost; }
    int GetPort() const { return m_nPort; }

private:
    int m_nSocket = -1;
    bool m_bConnected = false;
    std::string m_strHost;
    int m_nPort = 0;
    bool m_bByName = true;
};

}  // namespace net
}  // namespace vx
