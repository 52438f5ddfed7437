#pragma once
// A small HTTP/1.1 server for tests: bound to 127.0.0.1 on a port the system
// picks, answering a fixed table of routes one connection at a time (every
// answer closes its connection). It stops by itself after a number of
// connections or a lifetime, whichever comes first, and on destruction.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HttpTestServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        // Extra header lines, each ending in "\r\n" (e.g. "Location: /x\r\n").
        std::string headers;
        // Wait this long before answering; ends early when the client hangs up.
        int delayMs = 0;
        // Without a Content-Length the body ends when the connection closes.
        bool sendLength = true;
    };

    // What the server was asked, in arrival order.
    struct Request {
        std::string method;
        std::string path;
        std::string headers;  // the raw header block
        std::string body;
    };

    explicit HttpTestServer(int maxConnections = 64, int lifetimeMs = 30000);
    ~HttpTestServer();

    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // Routes must be set before start(). Unknown paths answer 404.
    void route(const std::string& path, const Route& route);
    // Binds and starts serving; false when the socket cannot be made.
    bool start();
    // Stops serving and joins the server thread.
    void stop();

    int port() const { return m_port; }
    // "http://127.0.0.1:<port><path>".
    std::string url(const std::string& path) const;
    std::vector<Request> requests() const;

private:
    void serve();
    void handle(int fd);
    // Waits until fd is readable, the stop pipe fires or the time runs out.
    // Answers 1 readable, 0 time-out, -1 stop or error.
    int waitReadable(int fd, int timeoutMs);

    int m_maxConnections;
    int m_lifetimeMs;
    int m_listenFd;
    int m_stopPipe[2];
    int m_port;
    std::map<std::string, Route> m_routes;
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::thread m_thread;
};
