/*
 * Serves canned HTTP answers to tests from one background thread. start() opens the stop pipe and
 * the listening socket, then launches serve(), which takes clients in turn and has handle() read
 * one request, record it and answer from the route table. Waits for input go through
 * waitReadable(), which also watches the stop pipe, so stop() can end them. m_mutex guards the
 * request list; the route table has no lock and must not change while the thread runs.
 */
#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

const size_t kMaxHeaderBytes = 64 * 1024;
const size_t kMaxBodyBytes = 1024 * 1024;
const int kReadTimeoutMs = 5000;

const char* reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

bool sendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL makes a write to a client that has hung up return an error, where SIGPIPE
        // would by default end the test process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Content-Length of a raw header block; 0 when absent or unreadable.
size_t contentLength(const std::string& headers)
{
    size_t pos = 0;
    while (pos < headers.size()) {
        size_t end = headers.find("\r\n", pos);
        if (end == std::string::npos) {
            end = headers.size();
        }
        const std::string line = headers.substr(pos, end - pos);
        static const char kName[] = "content-length:";
        // kName ends in a zero byte, so sizeof - 1 is its 15 characters. For "Content-Length: 12"
        // strtoull starts after the colon, skips the space and gives 12.
        if (line.size() > sizeof(kName) - 1 && strncasecmp(line.c_str(), kName, sizeof(kName) - 1) == 0) {
            return static_cast<size_t>(strtoull(line.c_str() + sizeof(kName) - 1, nullptr, 10));
        }
        pos = end + 2;
    }
    return 0;
}

}  // namespace

HttpTestServer::HttpTestServer(int maxConnections, int lifetimeMs)
    : m_maxConnections(maxConnections), m_lifetimeMs(lifetimeMs), m_listenFd(-1), m_stopPipe{-1, -1}, m_port(0)
{
}

HttpTestServer::~HttpTestServer()
{
    stop();
}

void HttpTestServer::route(const std::string& path, const Route& route)
{
    m_routes[path] = route;
}

std::string HttpTestServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<HttpTestServer::Request> HttpTestServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

bool HttpTestServer::start()
{
    // The thread stays joinable after serve() has returned by itself, so a finished server needs
    // stop() before it can start again.
    if (m_thread.joinable()) {
        return false;
    }
    if (pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        return false;
    }
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0) {
        stop();
        return false;
    }
    sockaddr_in addr;
    memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(m_listenFd, 16) != 0 ||
        getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        stop();
        return false;
    }
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread(&HttpTestServer::serve, this);
    return true;
}

void HttpTestServer::stop()
{
    // The byte is never read, so the pipe stays readable and later waits end at once too.
    if (m_stopPipe[1] >= 0) {
        const char byte = 1;
        (void)!write(m_stopPipe[1], &byte, 1);
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Closed after the join, when the thread can no longer be polling them. The -1 marks let
    // stop() run again, as it does from the destructor.
    for (int* fd : {&m_listenFd, &m_stopPipe[0], &m_stopPipe[1]}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

int HttpTestServer::waitReadable(int fd, int timeoutMs)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    for (;;) {
        // poll() waits without limit on a negative time, so that becomes 0.
        const int n = poll(fds, 2, timeoutMs < 0 ? 0 : timeoutMs);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 || (fds[1].revents & POLLIN)) {
            return -1;
        }
        if (n == 0) {
            return 0;
        }
        return 1;
    }
}

void HttpTestServer::serve()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_lifetimeMs);
    // A failed accept counts towards the limit too. The lifetime is checked between connections,
    // so a request already being handled may run past it.
    for (int served = 0; served < m_maxConnections; ++served) {
        const long long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || waitReadable(m_listenFd, static_cast<int>(left)) != 1) {
            return;
        }
        const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // Limits each blocking send to 5 seconds: sends do not watch the stop pipe, and the join
        // in stop() waits for them.
        timeval sendTimeout = {5, 0};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof(sendTimeout));
        handle(fd);
        shutdown(fd, SHUT_WR);
        close(fd);
    }
}

void HttpTestServer::handle(int fd)
{
    std::string data;
    size_t headerEnd = std::string::npos;
    char buf[4096];
    while (headerEnd == std::string::npos) {
        // The size is checked before each read, so data can pass the limit by up to one buffer.
        if (data.size() > kMaxHeaderBytes || waitReadable(fd, kReadTimeoutMs) != 1) {
            return;
        }
        const ssize_t n = recv(fd, buf, sizeof(buf), 0);
        if (n <= 0) {
            return;
        }
        data.append(buf, static_cast<size_t>(n));
        // Searches from the start again, as the blank line may be split between two reads.
        headerEnd = data.find("\r\n\r\n");
    }

    Request request;
    const size_t lineEnd = data.find("\r\n");
    const std::string line = data.substr(0, lineEnd);
    const size_t sp1 = line.find(' ');
    const size_t sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
    if (sp2 == std::string::npos) {
        return;
    }
    request.method = line.substr(0, sp1);
    request.path = line.substr(sp1 + 1, sp2 - sp1 - 1);
    // Keeps the last header's own line end. With no headers lineEnd equals headerEnd and the
    // length comes to 0.
    request.headers = data.substr(lineEnd + 2, headerEnd + 2 - (lineEnd + 2));

    const size_t want = contentLength(request.headers);
    if (want > kMaxBodyBytes) {
        return;
    }
    request.body = data.substr(headerEnd + 4);
    while (request.body.size() < want) {
        if (waitReadable(fd, kReadTimeoutMs) != 1) {
            return;
        }
        const ssize_t n = recv(fd, buf, sizeof(buf), 0);
        if (n <= 0) {
            return;
        }
        request.body.append(buf, static_cast<size_t>(n));
    }
    // Drops bytes past the announced length; without a Content-Length the body becomes empty.
    request.body.resize(want);
    {
        // Recorded before the route's delay, so a request whose client gives up still shows in
        // requests().
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
    }

    Route answer;
    // The whole request target must match, so a query string is part of the key.
    auto found = m_routes.find(request.path);
    if (found != m_routes.end()) {
        answer = found->second;
    } else {
        answer.status = 404;
        answer.body = "not found";
    }
    // Readable during the delay means the client gave up (or the server stops).
    if (answer.delayMs > 0 && waitReadable(fd, answer.delayMs) != 0) {
        return;
    }

    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonOf(answer.status) + "\r\n";
    head += "Content-Type: text/plain\r\nConnection: close\r\n";
    if (answer.sendLength) {
        head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    }
    head += answer.headers;
    head += "\r\n";
    if (sendAll(fd, head.data(), head.size())) {
        sendAll(fd, answer.body.data(), answer.body.size());
    }
}
