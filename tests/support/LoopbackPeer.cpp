/*
 * Acts as the remote side of a TCP connection on the test's own thread. The constructor opens the
 * listener, accept() takes a client and closes any earlier one, and send() and recv() then use
 * that client. If the listener could not be made, accept() returns false.
 */
#include "LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool waitFor(int fd, short events, int timeoutMs) {
    pollfd p = {fd, events, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    // True also for a hang-up or an error on fd; the call that follows reports it.
    return rc > 0;
}

}  // namespace

int ListenOnLoopback(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    // sin_port is still 0 from the memset, so the system picks a port; getsockname() reads it
    // back.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

LoopbackPeer::LoopbackPeer() : m_listenFd(-1), m_clientFd(-1), m_port(0) {
    m_listenFd = ListenOnLoopback(&m_port);
}

LoopbackPeer::~LoopbackPeer() {
    closeClient();
    closeListener();
}

bool LoopbackPeer::accept(int timeoutMs) {
    if (m_listenFd < 0 || !waitFor(m_listenFd, POLLIN, timeoutMs)) {
        return false;
    }
    closeClient();
    m_clientFd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    return m_clientFd >= 0;
}

bool LoopbackPeer::send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t r = ::send(m_clientFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (r <= 0) {
            if (r < 0 && errno == EINTR) continue;
            return false;
        }
        sent += static_cast<size_t>(r);
    }
    return true;
}

std::string LoopbackPeer::recv(size_t n, int timeoutMs) {
    std::string out;
    char buf[4096];
    while (out.size() < n && m_clientFd >= 0 && waitFor(m_clientFd, POLLIN, timeoutMs)) {
        // Asks for no more than is missing, so bytes past n stay queued for the next recv(). For n
        // = 5000 a full first read of 4096 leaves 904.
        const size_t want = n - out.size() < sizeof(buf) ? n - out.size() : sizeof(buf);
        const ssize_t r = ::recv(m_clientFd, buf, want, 0);
        if (r <= 0) {
            if (r < 0 && errno == EINTR) continue;
            break;
        }
        out.append(buf, static_cast<size_t>(r));
    }
    return out;
}

void LoopbackPeer::closeClient(bool reset) {
    if (m_clientFd < 0) {
        return;
    }
    if (reset) {
        // Lingering for zero seconds makes close() drop unsent data and send a reset in place of
        // the normal end.
        linger lg = {1, 0};
        setsockopt(m_clientFd, SOL_SOCKET, SO_LINGER, &lg, sizeof(lg));
    }
    ::close(m_clientFd);
    m_clientFd = -1;
}

// An accepted client stays open, and port() keeps its number.
void LoopbackPeer::closeListener() {
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
    }
}
