#pragma once
// The game's one TCP client: a non-blocking socket to a login server or the
// game server, a framed (32-bit header) and, with the cipher on, RC5-enciphered
// byte stream, zlib-inflated server frames and the echo of the server's
// two-byte keep-alive. Everything runs on the main thread; Update() is the
// per-frame pump that sends, receives, deciphers and hands every complete
// command to the installed parser (the game manager's msgParse).

#include <netinet/in.h>

#include <cstdint>
#include <string>

#include "cocoa/CCTime.h"
#include "net/Command.h"

namespace vx {
namespace net {

// Size of each of the three stream buffers.
const int kNetBufferSize = 524288;
// Largest inflated server frame; a bigger one is dropped.
const int kMaxInflatedSize = 16 * 1024 * 1024;
// Largest command SendMsg takes (a frame is built in a 64 KiB scratch area).
const int kMaxCommandSize = 65532;

// Module state, shared by every ClientConnect.
extern unsigned char* g_sendBuffer;
extern unsigned char* g_recvEncodeBuffer;
extern unsigned char* g_recvBuffer;
extern int g_curSendSize;
extern int g_curRecvEncodeSize;
extern int g_curRecvSize;
extern int g_sendBytesCount;
extern int g_recvBytesCount;
extern int g_msgCount;
extern cc::cc_timeval g_start;
extern cc::cc_timeval g_end;
// A token reconnection is outstanding: SendMsg refuses every command.
extern bool g_waitReconnectReponseState;
// Told of each command SendMsg queues (a test harness's watch); null for none.
typedef void (*SendWatchFunc)(void* user, const Cmd::t_NullCmd* cmd, int len);
extern SendWatchFunc g_sendWatch;
extern void* g_sendWatchUser;

// Program-wide connection flags.
extern bool bIsEncypt;              // cipher on, both directions
extern unsigned char key[16];       // RC5 key in use
extern bool bIsConnect;             // the game server accepted the login
extern uint32_t g_externMsgIncresID;  // last sequence number given to a byCmd 1 command

// Allocates the three buffers once; later calls do nothing.
void LayzInitNet();
void DestroyNet();

// Receiver of every complete command (never the keep-alive). The command lies
// in the connection's buffer and is valid during the call only.
typedef bool (*MsgParseFunc)(void* user, Cmd::t_NullCmd* cmd, int len);

class ClientConnect {
public:
    typedef void (*ConnectFunc)();

    ClientConnect(const char* host, int port, bool byName);
    ~ClientConnect();
    ClientConnect(const ClientConnect&) = delete;
    ClientConnect& operator=(const ClientConnect&) = delete;

    // Stores the address. With byName the host is resolved (first IPv4
    // answer). 0, or -1 when the host cannot be resolved or read, in which
    // case the connect operations fail until another address is set.
    int SetServerAddr(const char* host, int port, bool byName);
    void Disconnect();
    // Leaves the server without losing what it has already sent: nothing more
    // is sent, but the bytes still arriving are received and handled (cipher
    // unchanged) until the server closes, graceMs of game clock pass, or the
    // next connect or Disconnect closes the socket.
    void DisconnectAfterReceive(uint32_t graceMs);
    // Connects and waits up to 5 s; true when connected. An existing socket is reused.
    bool ConnectServerBlock();
    // Starts a connect that Update completes: onConnected when it completes,
    // onConnectFailed once after the 8,000 ms time-out. True when it
    // connected at once (neither function is called then).
    bool ConnectServerNoBlock(ConnectFunc onConnected, ConnectFunc onConnectFailed);
    // New socket and a non-blocking connect; true only when it connected at once.
    bool NetErrorReconnect();

    // Queues one command (stamping the sequence number of byCmd 1 commands).
    // 1 queued; 0 refused (not connected, reconnection outstanding, too long,
    // send buffer full).
    int SendMsg(Cmd::t_NullCmd* cmd, int len);
    // Sends one command at once, enciphered whatever bIsEncypt says, without a
    // sequence number; 1 when all bytes went out, 0 otherwise.
    int SetMsgDirect(Cmd::t_NullCmd* cmd, int len);
    // The per-frame pump.
    void Update();
    // Local dotted IPv4 address of the connected socket; "" otherwise.
    std::string GetLocalIP();

    void SetMsgParse(MsgParseFunc func, void* user) {
        m_msgParse = func;
        m_msgParseUser = user;
    }

    bool IsConnected() const { return m_bConnected; }
    bool IsConnecting() const { return m_bConnecting; }
    // A server's last bytes are still being received after DisconnectAfterReceive.
    bool IsDraining() const { return m_bDraining; }
    const std::string& GetHost() const { return m_host; }
    int GetPort() const { return m_port; }

private:
    bool createSocket();
    void closeSocket();
    void markLost();
    bool startConnect();
    void updateConnecting();
    void drainStep();
    void finishDrain();
    void sendStep();
    // false when the peer closed the connection or the receive failed.
    bool recvStep();
    void decipherStep();
    void frameStep();
    void handleFrame(unsigned int header, unsigned char* payload, int len);

    int m_socket;
    sockaddr_in m_addr;
    bool m_bConnected;
    std::string m_host;
    int m_port;
    bool m_byName;
    ConnectFunc m_onConnected;
    ConnectFunc m_onConnectFailed;
    bool m_bConnecting;
    uint32_t m_connectStart;
    uint32_t m_connectTimeout;
    bool m_bDraining;
    uint32_t m_drainStart;
    uint32_t m_drainGrace;

    bool m_addrValid;
    MsgParseFunc m_msgParse;
    void* m_msgParseUser;
};

}  // namespace net
}  // namespace vx
