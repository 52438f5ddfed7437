/*
 * Starts the server as a child process with its standard output on a pipe, and answers questions
 * about what it logged. The reader thread appends complete lines to m_lines under m_mutex and
 * wakes waiters, while the query methods work on copies taken under the same lock. The constructor
 * blocks until the line with the ports arrives; if starting fails, the ports stay 0 and ok() is
 * false.
 */
#include "DevServerProcess.h"

#include "VeilPaths.h"
#include "WireBytes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

DevServerProcess::DevServerProcess(const std::vector<std::string>& extraArgs)
    : m_pid(-1), m_loginPort(0), m_gamePort(0), m_httpPort(0) {
    // Both ends close on exec, but the copy dup2 puts on descriptor 1 does not inherit that flag,
    // so the server keeps its output.
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        return;
    }
    std::vector<std::string> args = {DEVSERVER_EXE, "--login-port", "0", "--game-port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // Everything the child needs is made before fork: it only calls
    // async-signal-safe functions until exec.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal would ever come, so the child
        // checks that it still has the same parent.
        if (getppid() != parent) _exit(1);
        dup2(out[1], 1);
        execv(argv[0], argv.data());
        // _exit skips the exit handlers and stdio buffers copied from the test process.
        _exit(127);
    }
    ::close(out[1]);
    if (m_pid < 0) {
        ::close(out[0]);
        return;
    }
    m_reader = std::thread(&DevServerProcess::readLoop, this, out[0]);
    // A sanitized devserver on a loaded machine can take many seconds to start; the
    // minute only keeps a broken one from hanging the test.
    waitFor("devserver login ", 60000);
    for (const std::string& line : lines()) {
        char host[64];
        char host2[64];
        char host3[64];
        const int n = std::sscanf(line.c_str(), "devserver login %63[^:]:%d game %63[^:]:%d http %63[^:]:%d", host,
                                  &m_loginPort, host2, &m_gamePort, host3, &m_httpPort);
        // Four conversions cover the login and game ports. The HTTP part may be absent, and
        // m_httpPort then stays 0.
        if (n >= 4) {
            break;
        }
    }
}

DevServerProcess::~DevServerProcess() {
    // The guard matters because kill with -1 would signal every process it may reach. The child
    // must end before the join: its exit closes the pipe's write end, which ends the reader's
    // loop.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    if (m_reader.joinable()) {
        m_reader.join();
    }
}

void DevServerProcess::readLoop(int fd) {
    // Holds an unfinished line between reads: "ab\ncd" followed by "e\n" gives the lines "ab" and
    // "cde".
    std::string pending;
    char buf[1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof(buf));
        if (n <= 0) {
            break;
        }
        pending.append(buf, static_cast<size_t>(n));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(pending.substr(0, nl));
            pending.erase(0, nl + 1);
            m_cond.notify_all();
        }
    }
    ::close(fd);
}

std::vector<std::string> DevServerProcess::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

bool DevServerProcess::waitFor(const std::string& text, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Lines logged before the call count too. The predicate runs with m_mutex held, so it must
    // read m_lines directly; lines() would lock the mutex again.
    return m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (const std::string& l : m_lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    });
}

std::vector<std::string> DevServerProcess::grep(const std::string& text) const {
    std::vector<std::string> found;
    for (const std::string& l : lines())
        if (l.find(text) != std::string::npos) found.push_back(l);
    return found;
}

bool DevServerProcess::recorded(const std::string& what, const std::string& bytes) const {
    const std::string hex = WireHex(bytes);
    // The space after the name keeps a longer name with the same beginning from matching.
    for (const std::string& line : grep("devserver: scene " + what + " "))
        if (line.size() >= hex.size() && line.compare(line.size() - hex.size(), std::string::npos, hex) == 0)
            return true;
    return false;
}

std::vector<std::string> DevServerProcess::recordedHex(const std::string& what) const {
    std::vector<std::string> out;
    for (const std::string& line : grep("devserver: scene " + what + " conn")) {
        const size_t at = line.find("bytes ");
        if (at != std::string::npos) out.push_back(line.substr(at + 6));
    }
    return out;
}

std::string DevServerProcess::log() const {
    std::string all;
    for (const std::string& l : lines()) all += l + "\n";
    return all;
}
