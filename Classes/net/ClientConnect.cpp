#include "net/ClientConnect.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vx {
namespace net {

unsigned char* g_sendBuffer = nullptr;
int g_curSendSize = 0;
bool g_waitReconnectReponseState = false;
bool bIsEncypt = false;
bool bIsConnect = false;
uint32_t g_externMsgIncresID = 0;

void LayzInitNet()
{
    if (!g_sendBuffer) {
        g_sendBuffer = static_cast<unsigned char*>(std::calloc(kNetBufferSize, 1));
    }
}

void DestroyNet()
{
    std::free(g_sendBuffer);
    g_sendBuffer = nullptr;
    g_curSendSize = 0;
}

ClientConnect::ClientConnect(const char* pszHost, int nPort, bool bByName)
    : m_strHost(pszHost ? pszHost : ""), m_nPort(nPort), m_bByName(bByName)
{
    LayzInitNet();
    g_curSendSize = 0;
}

ClientConnect::~ClientConnect()
{
    Disconnect();
}

int ClientConnect::SendMsg(Cmd::t_NullCmd* pCmd, int nLen)
{
    if (g_waitReconnectReponseState || !pCmd || nLen < 2 || nLen > 0xFFFF) {
        return 0;
    }
    LayzInitNet();
    if (!g_sendBuffer) {
        return 0;
    }
    if (pCmd->byCmd == 1 && nLen >= 6) {
        ++g_externMsgIncresID;
        std::memcpy(reinterpret_cast<unsigned char*>(pCmd) + 2, &g_externMsgIncresID, 4);
    }
    if (nLen + g_curSendSize + 4 > kNetBufferSize) {
        return 0;
    }
    const uint32_t header = static_cast<uint32_t>(nLen);
    std::memcpy(g_sendBuffer + g_curSendSize, &header, 4);
    std::memcpy(g_sendBuffer + g_curSendSize + 4, pCmd, static_cast<size_t>(nLen));
    g_curSendSize += nLen + 4;
    return 1;
}

namespace {

// IPv4 address of the host: resolved by name, or read as a dotted address;
// 127.0.0.1 when neither works.
in_addr ResolveHost(const std::string& host, bool bByName)
{
    in_addr addr{};
    addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!bByName) {
        inet_pton(AF_INET, host.c_str(), &addr);
        return addr;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &result) == 0 && result) {
        addr = reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr;
    }
    if (result) {
        freeaddrinfo(result);
    }
    return addr;
}

}  // namespace

int ClientConnect::SetServerAddr(const char* pszHost, int nPort, bool bByName)
{
    m_strHost = pszHost ? pszHost : "";
    m_nPort = nPort;
    m_bByName = bByName;
    return 0;
}

bool ClientConnect::ConnectServerBlock()
{
    g_waitReconnectReponseState = false;
    if (m_nSocket < 0) {
        m_nSocket = socket(AF_INET, SOCK_STREAM, 0);
        if (m_nSocket < 1) {
            m_nSocket = -1;
            return false;
        }
        const int reuse = 1;
        setsockopt(m_nSocket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
        fcntl(m_nSocket, F_SETFL, fcntl(m_nSocket, F_GETFL, 0) | O_NONBLOCK);
        g_curSendSize = 0;
        m_bConnected = false;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(m_nPort));
    addr.sin_addr = ResolveHost(m_strHost, m_bByName);
    if (connect(m_nSocket, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
        m_bConnected = true;
        return true;
    }
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(m_nSocket, &writable);
    timeval wait{5, 0};
    if (select(m_nSocket + 1, nullptr, &writable, nullptr, &wait) > 0 && FD_ISSET(m_nSocket, &writable)) {
        int error = 0;
        socklen_t len = sizeof(error);
        getsockopt(m_nSocket, SOL_SOCKET, SO_ERROR, &error, &len);
        m_bConnected = error == 0;
    }
    return m_bConnected;
}

void ClientConnect::Update()
{
    if (!m_bConnected || g_curSendSize < 1 || !g_sendBuffer) {
        return;
    }
    const ssize_t sent = send(m_nSocket, g_sendBuffer, static_cast<size_t>(g_curSendSize), MSG_NOSIGNAL);
    if (sent <= 0) {
        m_bConnected = false;
        bIsConnect = false;
        return;
    }
    std::memmove(g_sendBuffer, g_sendBuffer + sent, static_cast<size_t>(g_curSendSize - sent));
    g_curSendSize -= static_cast<int>(sent);
}

void ClientConnect::Disconnect()
{
    m_bConnected = false;
    bIsConnect = false;
    bIsEncypt = false;
    if (m_nSocket >= 0) {
        close(m_nSocket);
        m_nSocket = -1;
    }
}

}  // namespace net
}  // namespace vx
