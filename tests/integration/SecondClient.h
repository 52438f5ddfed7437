/*
 * Connects to a loopback port and exchanges length-prefixed commands over a blocking socket.
 * LogIn() must come before Send() and WaitFor(), since it creates the two ciphers they use.
 * Received bytes gather in m_raw, move to m_clear once whole blocks can be decrypted, and leave it
 * as complete commands.
 */
#pragma once
// A second game client for the relay tests, written from the wire format: the
// plain login command, then RC5 frames under the token's first 16 bytes, both
// ways.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cryptopp/rc5.h>

#include <cstring>
#include <memory>
#include <string>

#include "WireBytes.h"

class SecondClient {
public:
    explicit SecondClient(int port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_ok = ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    }
    ~SecondClient() { ::close(m_fd); }

    bool LogIn(const std::string& token)
    {
        std::string login = WireHead(7) + token;
        login.resize(979, '\0');
        // A token shorter than 16 bytes is filled up with zeros to make the key.
        const std::string key = (token + std::string(16, '\0')).substr(0, 16);
        m_enc.reset(new CryptoPP::RC5::Encryption(reinterpret_cast<const unsigned char*>(key.data()), 16, 8));
        m_dec.reset(new CryptoPP::RC5::Decryption(reinterpret_cast<const unsigned char*>(key.data()), 16, 8));
        // The login itself goes out unencrypted: a 4-byte length, then exactly 979 bytes.
        return m_ok && Write(WireU32(979) + login);
    }
    bool Send(const std::string& cmd)
    {
        std::string frame = WireU32(0) + cmd;
        // Rounds up to whole 8-byte cipher blocks, and the length counts the padding. A 6-byte
        // command makes 10 bytes with its prefix, grows to 16, and is sent with length 12.
        frame.resize((frame.size() + 7) & ~size_t(7), '\0');
        const uint32_t n = static_cast<uint32_t>(frame.size() - 4);
        std::memcpy(&frame[0], &n, 4);
        for (size_t off = 0; off < frame.size(); off += 8) m_enc->ProcessBlock(reinterpret_cast<unsigned char*>(&frame[off]));
        return Write(frame);
    }
    // The next command whose byParam is the given one; empty after the time.
    std::string WaitFor(int byParam, int timeoutMs = 5000)
    {
        for (int waited = 0; waited < timeoutMs; waited += 10) {
            std::string cmd;
            while (Next(&cmd)) {
                // Commands that do not match are dropped, so a later call cannot find them.
                if (cmd.size() >= 2 && static_cast<unsigned char>(cmd[1]) == byParam) return cmd;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char buf[4096];
                const ssize_t n = ::recv(m_fd, buf, sizeof(buf), 0);
                if (n <= 0) return std::string();
                m_raw.append(buf, static_cast<size_t>(n));
            }
        }
        return std::string();
    }

private:
    // MSG_NOSIGNAL turns a closed connection into a false result instead of a SIGPIPE that would
    // end the test.
    bool Write(const std::string& bytes) { return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()); }
    bool Next(std::string* cmd)
    {
        // Only whole blocks can be decrypted. Of 19 raw bytes, 16 move to m_clear and 3 wait for
        // the next read.
        const size_t blocks = m_raw.size() & ~size_t(7);
        for (size_t off = 0; off < blocks; off += 8) m_dec->ProcessBlock(reinterpret_cast<unsigned char*>(&m_raw[off]));
        m_clear += m_raw.substr(0, blocks);
        m_raw.erase(0, blocks);
        if (m_clear.size() < 4) return false;
        uint32_t n = 0;
        std::memcpy(&n, m_clear.data(), 4);
        // Only the low 16 bits of the prefix are taken as the length.
        n &= 0xFFFFu;
        // The prefix stays in m_clear until its whole command is there, so the next call starts at
        // the same place.
        if (m_clear.size() < n + 4) return false;
        *cmd = m_clear.substr(4, n);
        m_clear.erase(0, n + 4);
        return true;
    }

    int m_fd;
    bool m_ok = false;
    std::string m_raw, m_clear;
    std::unique_ptr<CryptoPP::RC5::Encryption> m_enc;
    std::unique_ptr<CryptoPP::RC5::Decryption> m_dec;
};

