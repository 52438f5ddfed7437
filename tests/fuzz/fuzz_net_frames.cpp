// The connection's receive path: deciphering, framing, inflation and the
// keep-alive echo over arbitrary received bytes. The first input byte picks
// the cipher (odd: on under the login key); the rest is what arrived.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "net/ClientConnect.h"
#include "net/MsgReader.h"

namespace {

vx::net::ClientConnect* g_conn = nullptr;

bool readSome(void*, Cmd::t_NullCmd* cmd, int len) {
    vx::net::MsgReader r(cmd, len);
    volatile uint32_t sink = r.U8(0) + r.U8(1) + r.U32(2) + r.U32(6) + static_cast<uint32_t>(r.Text(10, 64).size());
    (void)sink;
    return true;
}

// A connected client whose peer never writes, so Update only works on the
// bytes placed in the receive buffer.
void connectOnce() {
    const int listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    ::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::listen(listenFd, 1);
    getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    g_conn = new vx::net::ClientConnect("127.0.0.1", ntohs(addr.sin_port), false);
    g_conn->SetMsgParse(readSome, nullptr);
    g_conn->ConnectServerBlock();
    ::accept(listenFd, nullptr, nullptr);  // kept open for the whole run
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!g_conn) {
        connectOnce();
    }
    if (size < 1 || !g_conn->IsConnected()) {
        return 0;
    }
    vx::net::bIsEncypt = (data[0] & 1) != 0;
    std::memcpy(vx::net::key, "Qm7tRw2bHk9pLd4z", 16);
    const size_t n = size - 1 < static_cast<size_t>(vx::net::kNetBufferSize) ? size - 1 : vx::net::kNetBufferSize;
    std::memcpy(vx::net::g_recvEncodeBuffer, data + 1, n);
    vx::net::g_curRecvEncodeSize = static_cast<int>(n);
    vx::net::g_curRecvSize = 0;
    g_conn->Update();
    vx::net::g_curRecvEncodeSize = 0;
    vx::net::g_curRecvSize = 0;
    vx::net::g_curSendSize = 0;
    return 0;
}
