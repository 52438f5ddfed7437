/*
 * Relays loopback connections to a target port on one background thread and lets a test slow, hold
 * or break them. start() opens the listening socket and a wake pipe, then launches run(), which
 * alone handles the pairs while it lives. Other threads steer it through atomic flags and a byte
 * in the pipe that ends its poll early. stop() joins the thread before it closes the sockets.
 */
#include "FaultProxy.h"

#include "LoopbackPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// send may accept only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into an
// error return instead of a SIGPIPE that would end the test process.
bool sendAll(int fd, const char* data, size_t n) {
    size_t sent = 0;
    while (sent < n) {
        const ssize_t r = ::send(fd, data + sent, n - sent, MSG_NOSIGNAL);
        if (r <= 0) {
            if (r < 0 && errno == EINTR) continue;
            return false;
        }
        sent += static_cast<size_t>(r);
    }
    return true;
}

}  // namespace

FaultProxy::FaultProxy(int targetPort) : m_target(targetPort), m_listenFd(-1), m_port(0) {
    m_wake[0] = m_wake[1] = -1;
}

FaultProxy::~FaultProxy() { stop(); }

bool FaultProxy::start() {
    m_listenFd = ListenOnLoopback(&m_port);
    if (m_listenFd < 0 || pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    // Set before the thread exists, since run() leaves as soon as it finds the flag false.
    m_running = true;
    m_thread = std::thread(&FaultProxy::run, this);
    return true;
}

void FaultProxy::stop() {
    // The exchange lets only one call join the thread; a repeated stop(), or the destructor's,
    // goes on to descriptors that are already -1.
    if (m_running.exchange(false)) {
        wake();
        m_thread.join();
    }
    for (Pair& p : m_pairs) closePair(p, false);
    m_pairs.clear();
    for (int* fd : {&m_listenFd, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void FaultProxy::wake() {
    const char b = 1;
    // The result can be ignored: the pipe does not block, and if it is full, the bytes in it wake
    // the thread anyway.
    if (m_wake[1] >= 0) {
        (void)!::write(m_wake[1], &b, 1);
    }
}

void FaultProxy::setStalled(bool on) {
    m_stalled = on;
    wake();
}

void FaultProxy::reset() {
    // Each call takes a number and waits until the thread has caught up with it: the first waits
    // for m_resetDone to reach 1. The wait is bounded by 5 s.
    const int asked = ++m_resetAsked;
    wake();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (m_running && m_resetDone < asked && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void FaultProxy::closePair(Pair& p, bool reset) {
    for (int* fd : {&p.client, &p.server}) {
        if (*fd < 0) continue;
        if (reset) {
            // Lingering for zero seconds makes close drop unsent data and send RST instead of an
            // orderly FIN.
            linger lg = {1, 0};
            setsockopt(*fd, SOL_SOCKET, SO_LINGER, &lg, sizeof(lg));
        }
        ::close(*fd);
        *fd = -1;
    }
}

// False tells run() to close the pair. An orderly end from either side counts too, so half-closed
// connections are not kept.
bool FaultProxy::relay(int from, int to) {
    char buf[4096];
    const ssize_t n = ::recv(from, buf, sizeof(buf), 0);
    if (n <= 0) {
        return n < 0 && (errno == EINTR || errno == EAGAIN);
    }
    m_relayed += n;
    if (!m_oneByte) {
        return sendAll(to, buf, static_cast<size_t>(n));
    }
    // The pause holds up the whole proxy thread: a full buffer of 4096 bytes takes at least 4096 x
    // 50 us, about 0.2 s.
    for (ssize_t i = 0; i < n; ++i) {
        if (!sendAll(to, buf + i, 1)) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

void FaultProxy::run() {
    while (m_running) {
        if (m_resetAsked != m_resetDone) {
            for (Pair& p : m_pairs) closePair(p, true);
            m_pairs.clear();
            m_resetDone = m_resetAsked.load();
        }
        std::vector<pollfd> fds = {{m_wake[0], POLLIN, 0}, {m_listenFd, POLLIN, 0}};
        // While stalled, the pairs are not polled: their unread data would otherwise make poll
        // return at once, over and over.
        if (!m_stalled) {
            for (const Pair& p : m_pairs) {
                fds.push_back({p.client, POLLIN, 0});
                fds.push_back({p.server, POLLIN, 0});
            }
        }
        if (::poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) {
            break;
        }
        if (fds[0].revents & POLLIN) {
            char drain[64];
            // The read end does not block, so this stops when the pipe is empty; leftover bytes
            // would keep waking poll.
            while (::read(m_wake[0], drain, sizeof(drain)) > 0) {
            }
        }
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in addr;
                std::memset(&addr, 0, sizeof(addr));
                addr.sin_family = AF_INET;
                addr.sin_port = htons(static_cast<uint16_t>(m_target));
                addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                if (server >= 0 && ::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
                    int one = 1;
                    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
                    setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
                    m_pairs.push_back(Pair{client, server});
                    ++m_accepted;
                } else {
                    if (server >= 0) ::close(server);
                    ::close(client);
                }
            }
        }
        if (m_stalled) {
            continue;
        }
        // Pair k sits in slots 2 + 2k and 3 + 2k, so i = 4 is pair 1. Pairs accepted in this round
        // were appended behind the polled ones, and erasing waits until after the loop, so the
        // indices still match.
        for (size_t i = 2; i + 1 < fds.size(); i += 2) {
            Pair& p = m_pairs[(i - 2) / 2];
            bool ok = true;
            if (fds[i].revents) ok = relay(p.client, p.server);
            if (ok && fds[i + 1].revents) ok = relay(p.server, p.client);
            if (!ok) closePair(p, false);
        }
        // From the back, so that erasing one does not shift those still to be looked at.
        for (size_t i = m_pairs.size(); i-- > 0;) {
            if (m_pairs[i].client < 0) m_pairs.erase(m_pairs.begin() + static_cast<long>(i));
        }
    }
}
