#pragma once
// A TCP proxy on 127.0.0.1 for connection-fault tests: every client that
// connects to port() gets its own connection to the target port, and bytes
// are relayed both ways on a thread of the proxy. Faults: one-byte writes
// (every byte in its own send), a stall (nothing is relayed until it is
// lifted) and a reset (both sides of every open pair are closed with RST).

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class FaultProxy {
public:
    explicit FaultProxy(int targetPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // Binds and starts relaying; false when the socket cannot be made.
    bool start();
    void stop();
    int port() const { return m_port; }

    void setOneByteWrites(bool on) { m_oneByte = on; }
    void setStalled(bool on);
    // Resets every open pair; returns once done.
    void reset();
    // Pairs accepted so far.
    int connections() const { return m_accepted; }
    // Bytes relayed so far (both directions).
    long relayed() const { return m_relayed; }

private:
    struct Pair {
        int client;
        int server;
    };
    void run();
    void wake();
    bool relay(int from, int to);
    void closePair(Pair& p, bool reset);

    int m_target;
    int m_listenFd;
    int m_port;
    int m_wake[2];
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_oneByte{false};
    std::atomic<bool> m_stalled{false};
    std::atomic<int> m_resetAsked{0};
    std::atomic<int> m_resetDone{0};
    std::atomic<int> m_accepted{0};
    std::atomic<long> m_relayed{0};
    std::vector<Pair> m_pairs;
    std::thread m_thread;
};
