// Connection hot paths: RC5 deciphering, framing of outgoing commands, one
// Update over 1,024 received bytes, and the message dispatch.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "net/ClientConnect.h"
#include "net/NetCipher.h"
#include "vxConsole.h"

namespace {

// One key serves the whole file: the benchmarks that switch the cipher on copy these 16 bytes into
// vx::net::key, and BM_Update1024 also enciphers its input with them, so both uses have to keep
// the same bytes.
const unsigned char kKey[16] = {'Q', 'm', '7', 't', 'R', 'w', '2', 'b', 'H', 'k', '9', 'p', 'L', 'd', '4', 'z'};

int g_dispatched = 0;
// Counts a command when byParam plus len is above zero, so the command's memory is really read; a
// parameter of 20 with a length of 10 gives 30 and adds 1.
bool countCommand(void*, Cmd::t_NullCmd* cmd, int len) {
    g_dispatched += cmd->byParam + len > 0 ? 1 : 0;
    return true;
}

// A connection to a loopback listener whose accepted end stays silent.
struct Loopback {
    int listenFd = -1;
    int peerFd = -1;
    std::unique_ptr<vx::net::ClientConnect> conn;

    Loopback() {
        listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr;
        std::memset(&addr, 0, sizeof(addr));
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        ::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::listen(listenFd, 1);
        // The port was left at zero, so bind picked a free one; getsockname writes it back into
        // addr, where the next line reads it.
        getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
        conn.reset(new vx::net::ClientConnect("127.0.0.1", ntohs(addr.sin_port), false));
        conn->SetMsgParse(countCommand, nullptr);
        // Connecting before accept works on one thread because the kernel completes the handshake
        // for a listening socket by itself.
        conn->ConnectServerBlock();
        peerFd = ::accept(listenFd, nullptr, nullptr);
    }
    ~Loopback() {
        // Released by hand so that the connection goes while the peer and listener descriptors are
        // still open; as a member it would otherwise outlive this body.
        conn.reset();
        ::close(peerFd);
        ::close(listenFd);
    }
};

void BM_Decipher(benchmark::State& state) {
    vx::net::RC5Cipher cipher;
    cipher.SetKey(kKey);
    std::vector<unsigned char> data(65536, 0x5a);
    for (auto _ : state) {
        // Works in place and the buffer is not refilled, so each pass takes the previous output as
        // its input.
        cipher.Decrypt(data.data(), static_cast<int>(data.size()));
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Decipher);

// SendMsg with the cipher on: sequence stamp, frame, padding and RC5.
void BM_FrameOutgoing(benchmark::State& state) {
    Loopback lb;
    vx::net::bIsEncypt = true;
    std::memcpy(vx::net::key, kKey, 16);
    std::vector<unsigned char> cmd(static_cast<size_t>(state.range(0)), 0);
    cmd[0] = 1;
    cmd[1] = 125;
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        lb.conn->SendMsg(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
        // Puts the global send size back to zero, so that each pass starts from the same fill
        // level.
        vx::net::g_curSendSize = 0;
    }
    bench::ReportAllocations(state, before);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FrameOutgoing)->Arg(10)->Arg(979);

// One Update over 1,024 enciphered bytes: 64 frames of a 10-byte command.
void BM_Update1024(benchmark::State& state) {
    Loopback lb;
    vx::net::bIsEncypt = true;
    std::memcpy(vx::net::key, kKey, 16);
    vx::net::RC5Cipher cipher;
    cipher.SetKey(kKey);
    std::vector<unsigned char> wire;
    for (int i = 0; i < 64; ++i) {
        // Four bytes holding 12, then 12 more that begin with the command bytes 1 and 20, make 16;
        // 64 such frames fill 1,024 bytes.
        unsigned char frame[16] = {12, 0, 0, 0, 1, 20};
        cipher.Encrypt(frame, 16);
        wire.insert(wire.end(), frame, frame + 16);
    }
    lb.conn->Update();  // warm-up
    const unsigned long before = bench::Allocations();
    g_dispatched = 0;
    for (auto _ : state) {
        // Places the enciphered bytes and their count straight in the receive buffer, so the
        // silent peer need not send; this copy is part of the measured time.
        std::memcpy(vx::net::g_recvEncodeBuffer, wire.data(), wire.size());
        vx::net::g_curRecvEncodeSize = static_cast<int>(wire.size());
        lb.conn->Update();
    }
    bench::ReportAllocations(state, before);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024);
    // With 64 frames fed in per pass, a value of 64 means that each one reached countCommand.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(g_dispatched) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Update1024)->Unit(benchmark::kMicrosecond);

// GameManager::msgParse: table look-up and the ping reply's handler.
void BM_MsgParse(benchmark::State& state) {
    // Needs no Loopback: the plain ten bytes go directly into msgParse, past socket, cipher and
    // framing.
    GameManager* manager = GameManager::GetInstance();
    vx::console::EnableConsole(false);
    unsigned char ping[10] = {1, 125, 1, 0, 0, 0, 0, 0, 0, 0};
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        manager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(ping), sizeof(ping));
    }
    bench::ReportAllocations(state, before);
    benchmark::DoNotOptimize(manager->m_dwPingRoundTrip);
}
BENCHMARK(BM_MsgParse);

}  // namespace
