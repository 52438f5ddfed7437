#pragma once
// Runs tools/devserver for one test: started on free loopback ports, its log
// lines collected on a reader thread, stopped (SIGTERM, then waited for) on
// destruction. The child also dies with the test process.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DevServerProcess {
public:
    explicit DevServerProcess(const std::vector<std::string>& extraArgs = {});
    ~DevServerProcess();
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    // False when it did not start or print its ports within five seconds.
    bool ok() const { return m_loginPort > 0 && m_gamePort > 0; }
    int loginPort() const { return m_loginPort; }
    int gamePort() const { return m_gamePort; }
    // The HTTP side: server list, update files, account service.
    int httpPort() const { return m_httpPort; }

    std::vector<std::string> lines() const;
    // Waits until a line containing text has been logged.
    bool waitFor(const std::string& text, int timeoutMs = 5000) const;
    // Lines containing text.
    std::vector<std::string> grep(const std::string& text) const;
    // A "scene WHAT" record whose logged bytes end with these bytes.
    bool recorded(const std::string& what, const std::string& bytes) const;
    // The bytes (as hex) of every command recorded under the name, in order.
    std::vector<std::string> recordedHex(const std::string& what) const;
    // Every log line, for the test output.
    std::string log() const;

private:
    void readLoop(int fd);

    int m_pid;
    int m_loginPort;
    int m_gamePort;
    int m_httpPort;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cond;
    std::vector<std::string> m_lines;
    std::thread m_reader;
};
