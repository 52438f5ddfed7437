/*
 * Carries length-prefixed commands over a non-blocking TCP socket, driven by repeated calls of
 * Update. SendMsg appends frames to the send buffer and sendStep writes them out. On the way in,
 * recvStep collects raw bytes, decipherStep moves them on as plain bytes, and frameStep cuts out
 * frames for handleFrame, which inflates where needed and calls the message handler. The buffers,
 * fill counters, cipher and state flags are globals, not members, so connections share them. A new
 * connection zeroes the counters, and anything still queued or half received is dropped.
 */
#include "net/ClientConnect.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "net/NetCipher.h"
#include "vxConsole.h"
#include "vxTime.h"

namespace vx {
namespace net {

unsigned char* g_sendBuffer = nullptr;
unsigned char* g_recvEncodeBuffer = nullptr;
unsigned char* g_recvBuffer = nullptr;
// The three fill levels belong to the buffers above. Held bytes start at offset 0, so whoever
// takes some from the front has to move the rest down.
int g_curSendSize = 0;
int g_curRecvEncodeSize = 0;
int g_curRecvSize = 0;
int g_sendBytesCount = 0;
SendWatchFunc g_sendWatch = nullptr;
void* g_sendWatchUser = nullptr;
int g_recvBytesCount = 0;
int g_msgCount = 0;
cc::cc_timeval g_start = {0, 0};
cc::cc_timeval g_end = {0, 0};
// While this is true SendMsg refuses commands; ConnectServerBlock and ConnectServerNoBlock clear
// it.
bool g_waitReconnectReponseState = false;

bool bIsEncypt = false;
unsigned char key[16] = {};
bool bIsConnect = false;
// Last number SendMsg wrote into a game command. Connecting leaves it alone, so the count runs on
// across reconnects.
uint32_t g_externMsgIncresID = 0;

namespace {

bool bInit = false;
const int kScratchSize = 65536;
const int kRecvChunk = 1024;
const int kInflateStart = 262144;
const uint32_t kConnectTimeoutMs = 8000;
const int kBlockConnectWaitMs = 5000;
const int kConnectingWaitMs = 50;

// SendMsg and SetMsgDirect both build enciphered frames here, so a frame lasts only until the next
// one is built.
unsigned char s_scratch[kScratchSize];
RC5Cipher* s_cipher = nullptr;

// Inflation state and output, kept between frames.
z_stream s_inflate;
bool s_inflateReady = false;
unsigned char* s_inflateBuf = nullptr;
int s_inflateCap = 0;

// Bumped whenever the fill counters are zeroed, so the frame loop notices a
// handler that reconnected under it.
unsigned int s_streamGeneration = 0;

// The key is set anew on each use, so a change to the global key takes effect with the next frame
// sent or bytes received. LayzInitNet must have created the cipher first.
RC5Cipher& cipher() {
    s_cipher->SetKey(key);
    return *s_cipher;
}

void zeroCounters() {
    g_curSendSize = 0;
    g_curRecvSize = 0;
    g_curRecvEncodeSize = 0;
    ++s_streamGeneration;
}

// Reading byte by byte fixes the order as little-endian on any processor and works at any address;
// frames can start at odd offsets in the buffer.
uint32_t readLE32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void writeLE32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// Frames a command for the cipher into s_scratch; returns the frame length.
int buildEncipheredFrame(const Cmd::t_NullCmd* cmd, int len) {
    // Length field plus command, rounded up to a multiple of 8: for len 10 this is 21 & ~7 = 16,
    // so 14 bytes are used and 2 stay zero.
    const int total = (len + 11) & ~7;
    std::memset(s_scratch, 0, static_cast<size_t>(total));
    // The top bit is set on enciphered frames, and the length includes the padding: 12 for the
    // 16-byte frame of a 10-byte command. The header is enciphered along with the rest.
    writeLE32(s_scratch, 0x80000000u | static_cast<uint32_t>(total - 4));
    std::memcpy(s_scratch + 4, cmd, static_cast<size_t>(len));
    cipher().Encrypt(s_scratch, total);
    return total;
}

// Inflates a zlib or gzip stream into s_inflateBuf; the length, or -1.
int inflateFrame(const unsigned char* in, int len) {
    // zlib's state is set up once and then only reset, which spares allocating it for each
    // compressed frame.
    if (!s_inflateReady) {
        std::memset(&s_inflate, 0, sizeof(s_inflate));
        // Window bits 15 allow the largest window, and adding 32 makes zlib detect a zlib or gzip
        // header by itself.
        if (inflateInit2(&s_inflate, 15 + 32) != Z_OK) {
            return -1;
        }
        s_inflateReady = true;
    } else if (inflateReset(&s_inflate) != Z_OK) {
        return -1;
    }
    if (!s_inflateBuf) {
        s_inflateBuf = static_cast<unsigned char*>(std::malloc(kInflateStart));
        if (!s_inflateBuf) {
            return -1;
        }
        s_inflateCap = kInflateStart;
    }
    s_inflate.next_in = const_cast<unsigned char*>(in);
    s_inflate.avail_in = static_cast<uInt>(len);
    int produced = 0;
    for (;;) {
        // Set on every round, because growing the buffer may have moved it; output goes on after
        // the bytes already produced.
        s_inflate.next_out = s_inflateBuf + produced;
        s_inflate.avail_out = static_cast<uInt>(s_inflateCap - produced);
        const int rc = inflate(&s_inflate, Z_NO_FLUSH);
        produced = s_inflateCap - static_cast<int>(s_inflate.avail_out);
        if (rc == Z_STREAM_END) {
            return produced;
        }
        // Z_BUF_ERROR means only that no progress was possible. The checks below tell whether more
        // room can help or the input has run out.
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            return -1;
        }
        if (s_inflate.avail_out != 0) {
            return -1;  // input used up before the stream ended
        }
        // The separate value lets handleFrame log that the size limit was hit rather than that the
        // data is bad.
        if (s_inflateCap >= kMaxInflatedSize) {
            return -2;
        }
        // Doubles from 262144 to 524288 and so on, capped at kMaxInflatedSize. The larger buffer
        // is kept for later frames until DestroyNet.
        const int cap = s_inflateCap * 2 > kMaxInflatedSize ? kMaxInflatedSize : s_inflateCap * 2;
        // The result goes into its own pointer, since a failed realloc leaves the old block valid
        // and s_inflateBuf must still own it.
        unsigned char* grown = static_cast<unsigned char*>(std::realloc(s_inflateBuf, static_cast<size_t>(cap)));
        if (!grown) {
            return -1;
        }
        s_inflateBuf = grown;
        s_inflateCap = cap;
    }
}

// Waits up to timeoutMs for fd to become writable: 1 writable, 0 time-out, -1 error.
int waitWritable(int fd, int timeoutMs) {
    pollfd p;
    p.fd = fd;
    p.events = POLLOUT;
    p.revents = 0;
    int rc;
    do {
        rc = ::poll(&p, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    if (rc <= 0) {
        return rc;
    }
    // An error or hang-up counts as ready too, so 1 does not mean connected; the caller learns the
    // outcome from socketError or the next send.
    return (p.revents & (POLLOUT | POLLERR | POLLHUP)) ? 1 : 0;
}

int socketError(int fd) {
    int err = 0;
    socklen_t len = sizeof(err);
    // Reading SO_ERROR also clears it, so a second call would no longer report the same failure.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) {
        return errno ? errno : -1;
    }
    return err;
}

}  // namespace

// Each constructor calls this, but only the first call allocates; later ones find bInit set until
// DestroyNet clears it.
void LayzInitNet() {
    if (bInit) {
        return;
    }
    g_sendBuffer = static_cast<unsigned char*>(std::calloc(kNetBufferSize, 1));
    g_recvEncodeBuffer = static_cast<unsigned char*>(std::calloc(kNetBufferSize, 1));
    g_recvBuffer = static_cast<unsigned char*>(std::calloc(kNetBufferSize, 1));
    s_cipher = new RC5Cipher(8);
    bInit = true;
}

// With the send buffer and cipher gone, SendMsg and SetMsgDirect return 0 until LayzInitNet has
// run again.
void DestroyNet() {
    std::free(g_sendBuffer);
    std::free(g_recvEncodeBuffer);
    std::free(g_recvBuffer);
    g_sendBuffer = g_recvEncodeBuffer = g_recvBuffer = nullptr;
    delete s_cipher;
    s_cipher = nullptr;
    if (s_inflateReady) {
        inflateEnd(&s_inflate);
        s_inflateReady = false;
    }
    std::free(s_inflateBuf);
    s_inflateBuf = nullptr;
    s_inflateCap = 0;
    g_curSendSize = g_curRecvSize = g_curRecvEncodeSize = 0;
    bInit = false;
}

ClientConnect::ClientConnect(const char* host, int port, bool byName)
    : m_socket(-1),
      m_bConnected(false),
      m_port(0),
      m_byName(false),
      m_onConnected(nullptr),
      m_onConnectFailed(nullptr),
      m_bConnecting(false),
      m_connectStart(0),
      m_connectTimeout(kConnectTimeoutMs),
      m_bDraining(false),
      m_drainStart(0),
      m_drainGrace(0),
      m_addrValid(false),
      m_msgParse(nullptr),
      m_msgParseUser(nullptr) {
    std::memset(&m_addr, 0, sizeof(m_addr));
    LayzInitNet();
    SetServerAddr(host, port, byName);
    createSocket();
    zeroCounters();
}

ClientConnect::~ClientConnect() {
    m_bConnected = false;
    bIsConnect = false;
    bIsEncypt = false;
    closeSocket();
}

// Overwrites m_socket without closing it, so callers must close an open one first or its
// descriptor is lost.
bool ClientConnect::createSocket() {
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        m_socket = -1;
        vx::console::OutputEx(12, "ClientConnect: socket failed: %s\n", std::strerror(errno));
        return false;
    }
    int one = 1;
    setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    const int flags = fcntl(m_socket, F_GETFL, 0);
    // Non-blocking mode keeps send, recv and connect from stalling the caller; where waiting is
    // wanted, waitWritable does it with a limit.
    fcntl(m_socket, F_SETFL, (flags < 0 ? 0 : flags) | O_NONBLOCK);
    return true;
}

void ClientConnect::closeSocket() {
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}

// Leaves the socket and bIsEncypt as they are, because bytes already received may still have to be
// deciphered and handled.
void ClientConnect::markLost() {
    m_bConnected = false;
    bIsConnect = false;
}

// Only stores the address for the next connect; a running connection is untouched. A name lookup
// blocks until the resolver answers and its first IPv4 result is used. A null host becomes an
// empty string, which fails with -1.
int ClientConnect::SetServerAddr(const char* host, int port, bool byName) {
    m_host = host ? host : "";
    m_port = port;
    m_byName = byName;
    std::memset(&m_addr, 0, sizeof(m_addr));
    m_addr.sin_family = AF_INET;
    m_addr.sin_port = htons(static_cast<uint16_t>(port));
    m_addrValid = false;
    if (byName) {
        addrinfo hints;
        std::memset(&hints, 0, sizeof(hints));
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* res = nullptr;
        if (!m_host.empty() && getaddrinfo(m_host.c_str(), nullptr, &hints, &res) == 0 && res) {
            m_addr.sin_addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
            m_addrValid = true;
        }
        if (res) {
            freeaddrinfo(res);
        }
    } else {
        m_addrValid = inet_pton(AF_INET, m_host.c_str(), &m_addr.sin_addr) == 1;
    }
    if (!m_addrValid) {
        vx::console::OutputEx(12, "ClientConnect: cannot resolve server address \"%s\"\n", m_host.c_str());
        return -1;
    }
    return 0;
}

void ClientConnect::Disconnect() {
    m_bDraining = false;
    m_bConnected = false;
    bIsConnect = false;
    bIsEncypt = false;
    closeSocket();
}

void ClientConnect::DisconnectAfterReceive(uint32_t graceMs) {
    if (!m_bConnected || m_socket < 0) {
        Disconnect();
        return;
    }
    // Clearing the connected flag stops further sending, while the open socket lets drainStep go
    // on reading until the peer closes or the grace time is over.
    markLost();
    m_bDraining = true;
    m_drainStart = vx::time::GetCurTime();
    m_drainGrace = graceMs;
}

// Enciphering is switched off only here, since the bytes read during the drain still needed it.
void ClientConnect::finishDrain() {
    m_bDraining = false;
    bIsEncypt = false;
    closeSocket();
}

// False does not mean failure: a non-blocking connect normally reports that it is still under way,
// and the result has to be polled for.
bool ClientConnect::startConnect() {
    if (!m_addrValid) {
        return false;
    }
    return ::connect(m_socket, reinterpret_cast<const sockaddr*>(&m_addr), sizeof(m_addr)) == 0;
}

bool ClientConnect::ConnectServerBlock() {
    g_waitReconnectReponseState = false;
    m_bConnecting = false;
    m_connectStart = vx::time::GetCurTime();
    if (m_bDraining) {
        finishDrain();
    }
    if (m_socket < 0) {
        if (!createSocket()) {
            return false;
        }
        zeroCounters();
        m_bConnected = false;
    }
    if (!m_addrValid) {
        m_bConnected = false;
        return false;
    }
    if (startConnect()) {
        m_bConnected = true;
    } else {
        // A refused connect makes the socket ready as well, so the pending error must also be 0.
        // This can hold the caller for up to 5000 ms.
        m_bConnected = waitWritable(m_socket, kBlockConnectWaitMs) == 1 && socketError(m_socket) == 0;
    }
    return m_bConnected;
}

// True means connected at once, and then neither callback is called. After false, Update carries
// the attempt on and reports through them, even if no socket could be created yet.
bool ClientConnect::ConnectServerNoBlock(ConnectFunc onConnected, ConnectFunc onConnectFailed) {
    g_waitReconnectReponseState = false;
    m_onConnected = onConnected;
    m_onConnectFailed = onConnectFailed;
    m_bConnecting = true;
    m_connectStart = vx::time::GetCurTime();
    if (NetErrorReconnect()) {
        m_bConnected = true;
        m_bConnecting = false;
        return true;
    }
    return false;
}

// Starts over with a fresh socket and empty counters. It keeps m_bConnecting and m_connectStart,
// so updateConnecting can use it for retries.
bool ClientConnect::NetErrorReconnect() {
    m_bDraining = false;
    m_bConnected = false;
    bIsConnect = false;
    bIsEncypt = false;
    closeSocket();
    if (!createSocket()) {
        return false;
    }
    zeroCounters();
    return startConnect();
}

// A result of 1 means queued, not sent; the bytes leave with a later sendStep. A command that does
// not fit the buffer is refused whole, so no partial frame is queued.
int ClientConnect::SendMsg(Cmd::t_NullCmd* cmd, int len) {
    if (g_waitReconnectReponseState || !m_bConnected || !cmd || len < 2 || len > kMaxCommandSize || !g_sendBuffer) {
        return 0;
    }
    if (cmd->byCmd == Cmd::CMD_GAME && len >= static_cast<int>(sizeof(Cmd::t_GameCmd))) {
        ++g_externMsgIncresID;
        // The number is written into the caller's own command, over the four bytes from offset 2.
        writeLE32(reinterpret_cast<unsigned char*>(cmd) + 2, g_externMsgIncresID);
    }
    int appended;
    if (bIsEncypt) {
        const int total = buildEncipheredFrame(cmd, len);
        if (g_curSendSize + total > kNetBufferSize) {
            return 0;
        }
        std::memcpy(g_sendBuffer + g_curSendSize, s_scratch, static_cast<size_t>(total));
        appended = total;
    } else {
        if (len + g_curSendSize + 4 > kNetBufferSize) {
            return 0;
        }
        writeLE32(g_sendBuffer + g_curSendSize, static_cast<uint32_t>(len));
        std::memcpy(g_sendBuffer + g_curSendSize + 4, cmd, static_cast<size_t>(len));
        appended = len + 4;
    }
    g_curSendSize += appended;
    if (g_sendWatch) {
        // The watcher sees the command in plain form, number included, and only once it has been
        // queued.
        g_sendWatch(g_sendWatchUser, cmd, len);
    }

    // Send-rate watch: logs only, never holds a command back.
    if (g_msgCount == 0) {
        cc::CCTime::gettimeofdayCC(&g_start, nullptr);
    }
    ++g_msgCount;
    cc::CCTime::gettimeofdayCC(&g_end, nullptr);
    if (cc::CCTime::timersubCC(&g_start, &g_end) > 1000.0) {
        if (g_msgCount > 20) {
            vx::console::OutputEx(4, "send message more than 20 times per second! times:%d\n", g_msgCount);
        }
        g_msgCount = 0;
    }
    return 1;
}

// Sends past the send buffer and enciphers whatever bIsEncypt says. It returns 1 once the socket
// has taken the whole frame, and neither numbers the command nor calls the watcher.
int ClientConnect::SetMsgDirect(Cmd::t_NullCmd* cmd, int len) {
    if (!m_bConnected || m_socket < 0 || !cmd || len < 2 || len > kMaxCommandSize || !s_cipher) {
        return 0;
    }
    const int total = buildEncipheredFrame(cmd, len);
    int sent = 0;
    while (sent < total) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would by default end the process.
        const ssize_t r = ::send(m_socket, s_scratch + sent, static_cast<size_t>(total - sent), MSG_NOSIGNAL);
        if (r > 0) {
            sent += static_cast<int>(r);
            g_sendBytesCount += static_cast<int>(r);
            continue;
        }
        // A full socket buffer is waited out, up to 5000 ms each time, so this can stall the
        // calling thread.
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) &&
            waitWritable(m_socket, kBlockConnectWaitMs) == 1) {
            continue;
        }
        return 0;
    }
    return 1;
}

std::string ClientConnect::GetLocalIP() {
    if (!m_bConnected || m_socket < 0) {
        return std::string();
    }
    sockaddr_in local;
    socklen_t len = sizeof(local);
    if (getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET) {
        return std::string();
    }
    char text[32] = {};
    if (!inet_ntop(AF_INET, &local.sin_addr, text, sizeof(text))) {
        return std::string();
    }
    return text;
}

void ClientConnect::Update() {
    if (m_bConnecting) {
        updateConnecting();
        return;
    }
    if (m_bDraining) {
        drainStep();
        return;
    }
    if (!m_bConnected) {
        return;
    }
    sendStep();
    // sendStep may just have lost the connection. The two steps after this run regardless, so
    // complete frames that arrived before the loss still reach the handler.
    if (m_bConnected) {
        recvStep();
    }
    decipherStep();
    frameStep();
}

void ClientConnect::updateConnecting() {
    if (vx::time::GetCurTime() - m_connectStart > m_connectTimeout) {
        // Cleared before the callback, so a handler that starts a new connect does not have its
        // attempt cancelled on return.
        m_bConnecting = false;
        if (m_onConnectFailed) {
            m_onConnectFailed();
        }
        return;
    }
    // Holds the frame for at most 50 ms. Without a socket the -1 leads straight to the retry
    // below.
    const int rc = m_socket >= 0 ? waitWritable(m_socket, kConnectingWaitMs) : -1;
    if (rc == 0) {
        if (socketError(m_socket) == 0) {
            return;  // still under way
        }
    } else if (rc == 1) {
        if (socketError(m_socket) == 0) {
            m_bConnected = true;
            m_bConnecting = false;
            // Must come before the callback, which may already queue commands that zeroing would
            // throw away.
            zeroCounters();
            if (m_onConnected) {
                m_onConnected();
            }
            return;
        }
    }
    // Retry with a new socket; the start time stays, so the time-out still counts.
    // A retry that connects at once completes the connect like any other.
    if (NetErrorReconnect()) {
        m_bConnected = true;
        m_bConnecting = false;
        if (m_onConnected) {
            m_onConnected();
        }
    }
}

void ClientConnect::drainStep() {
    // The result is only acted on after the next two steps, so the last bytes before the peer
    // closed are still handled.
    const bool open = recvStep();
    decipherStep();
    frameStep();
    // A handler may have closed or replaced the connection meanwhile.
    if (m_bDraining && (!open || vx::time::GetCurTime() - m_drainStart > m_drainGrace)) {
        finishDrain();
    }
}

void ClientConnect::sendStep() {
    if (g_curSendSize < 1 || m_socket < 0) {
        return;
    }
    const ssize_t r = ::send(m_socket, g_sendBuffer, static_cast<size_t>(g_curSendSize), MSG_NOSIGNAL);
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return;  // socket buffer full: again next frame
    }
    if (r <= 0) {
        markLost();
        return;
    }
    // The socket may take only part: of 100 bytes queued with 60 accepted, the other 40 move to
    // the front for the next call.
    g_sendBytesCount += static_cast<int>(r);
    g_curSendSize -= static_cast<int>(r);
    std::memmove(g_sendBuffer, g_sendBuffer + r, static_cast<size_t>(g_curSendSize));
}

// Reads at most 1024 bytes per call. True means the connection is still open, even if nothing had
// arrived.
bool ClientConnect::recvStep() {
    unsigned char chunk[kRecvChunk];
    const ssize_t n = ::recv(m_socket, chunk, sizeof(chunk), 0);
    if (n > 0) {
        // Undeciphered bytes count too: they all end in g_recvBuffer.
        if (g_curRecvSize + g_curRecvEncodeSize + n > kNetBufferSize) {
            vx::console::OutputEx(12, "ClientConnect: receive buffer full, connection dropped\n");
            markLost();
            return false;
        }
        g_recvBytesCount += static_cast<int>(n);
        std::memcpy(g_recvEncodeBuffer + g_curRecvEncodeSize, chunk, static_cast<size_t>(n));
        g_curRecvEncodeSize += static_cast<int>(n);
        return true;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        markLost();  // closed by the peer, or failed
        return false;
    }
    return true;
}

// The copies need no size check of their own, because recvStep keeps both fill levels together
// within kNetBufferSize.
void ClientConnect::decipherStep() {
    if (bIsEncypt) {
        if (g_curRecvEncodeSize < 8) {
            return;
        }
        // Only whole 8-byte blocks can be deciphered: of 21 bytes 16 move on, and 5 wait at the
        // front for more to arrive.
        const int blocks = g_curRecvEncodeSize & ~7;
        cipher().Decrypt(g_recvEncodeBuffer, blocks);
        std::memcpy(g_recvBuffer + g_curRecvSize, g_recvEncodeBuffer, static_cast<size_t>(blocks));
        g_curRecvSize += blocks;
        g_curRecvEncodeSize -= blocks;
        std::memmove(g_recvEncodeBuffer, g_recvEncodeBuffer + blocks, static_cast<size_t>(g_curRecvEncodeSize));
    } else if (g_curRecvEncodeSize > 0) {
        std::memcpy(g_recvBuffer + g_curRecvSize, g_recvEncodeBuffer, static_cast<size_t>(g_curRecvEncodeSize));
        g_curRecvSize += g_curRecvEncodeSize;
        g_curRecvEncodeSize = 0;
    }
}

void ClientConnect::frameStep() {
    // Every complete frame held is handled now, even when a handler closes
    // the connection; a handler that reconnects empties the stream.
    int consumed = 0;
    const unsigned int generation = s_streamGeneration;
    while (g_curRecvSize - consumed >= 4) {
        unsigned char* frame = g_recvBuffer + consumed;
        const uint32_t header = readLE32(frame);
        // The low 16 bits hold the payload length and the high bits flags: 0x4000000A is a
        // compressed payload of 10 bytes, 14 with its header.
        const int len = static_cast<int>(header & 0xFFFFu);
        if (g_curRecvSize - consumed < len + 4) {
            break;
        }
        handleFrame(header, frame + 4, len);
        // A reconnect in the handler has zeroed g_curRecvSize, so subtracting the bytes consumed
        // from the old stream would make it negative.
        if (generation != s_streamGeneration) {
            return;
        }
        consumed += len + 4;
    }
    // What is left, perhaps the start of a frame, moves down once after the loop rather than after
    // each frame.
    if (consumed > 0) {
        g_curRecvSize -= consumed;
        std::memmove(g_recvBuffer, g_recvBuffer + consumed, static_cast<size_t>(g_curRecvSize));
    }
}

// The handler gets a pointer into g_recvBuffer or s_inflateBuf, both reused for later data, so it
// must copy whatever it wants to keep.
void ClientConnect::handleFrame(unsigned int header, unsigned char* payload, int len) {
    if (header & 0x40000000u) {
        const int size = inflateFrame(payload, len);
        // A command needs at least its two leading bytes; the test also catches the negative error
        // values.
        if (size < 2) {
            vx::console::OutputEx(12, "ClientConnect: compressed frame of %d bytes dropped (%s)\n", len,
                                  size == -2 ? "inflates past 16 MiB" : "does not inflate");
            return;
        }
        if (m_msgParse) {
            m_msgParse(m_msgParseUser, reinterpret_cast<Cmd::t_NullCmd*>(s_inflateBuf), size);
        }
        return;
    }
    if (len < 2) {
        vx::console::OutputEx(12, "ClientConnect: frame of %d bytes dropped\n", len);
        return;
    }
    // A command of two zero bytes is answered with the same and not passed to the handler. During
    // a drain SendMsg refuses the answer.
    if (payload[0] == 0 && payload[1] == 0) {
        Cmd::t_NullCmd alive = {0, 0};
        SendMsg(&alive, sizeof(alive));
        return;
    }
    if (m_msgParse) {
        m_msgParse(m_msgParseUser, reinterpret_cast<Cmd::t_NullCmd*>(payload), len);
    }
}

}  // namespace net
}  // namespace vx
