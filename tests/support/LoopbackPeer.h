#pragma once
// The far end of one TCP connection on 127.0.0.1 for connection tests: listens
// on a port the system picks, accepts one client, and reads or writes raw
// bytes with a time limit. Blocking calls on the test's thread.

#include <string>

// A listening socket on 127.0.0.1 at a port the system picks (stored in
// *port); -1 when it cannot be made.
int ListenOnLoopback(int* port);

class LoopbackPeer {
public:
    LoopbackPeer();
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int port() const { return m_port; }
    // Waits for a client; false after timeoutMs.
    bool accept(int timeoutMs = 5000);
    bool send(const std::string& bytes);
    // Exactly n bytes, or what arrived before the time ran out.
    std::string recv(size_t n, int timeoutMs = 5000);
    // Closes the accepted connection (with a reset when reset is set).
    void closeClient(bool reset = false);
    // Stops listening, so a connect to port() is refused.
    void closeListener();

private:
    int m_listenFd;
    int m_clientFd;
    int m_port;
};
