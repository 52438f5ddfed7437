#pragma once
// Building game-server commands byte by byte for the role, scene and fight
// handler tests, and reading back what the client queued for the server.

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "net/ClientConnect.h"

// One command under construction; offsets count from its first byte.
struct MsgBytes {
    std::string b;
    MsgBytes(uint8_t byParam, size_t len) : b(len, '\0')
    {
        b[0] = 1;
        b[1] = static_cast<char>(byParam);
    }
    // Extended command (byParam 247) with its sub-id at 6.
    static MsgBytes Ext(uint32_t dwSubID, size_t len)
    {
        MsgBytes m(247, len);
        return m.u32(6, dwSubID);
    }
    MsgBytes& u8(size_t off, uint8_t v)
    {
        b[off] = static_cast<char>(v);
        return *this;
    }
    MsgBytes& u32(size_t off, uint32_t v)
    {
        for (int i = 0; i < 4; ++i) b[off + i] = static_cast<char>(v >> (8 * i));
        return *this;
    }
    MsgBytes& i32(size_t off, int32_t v) { return u32(off, static_cast<uint32_t>(v)); }
    MsgBytes& f32(size_t off, float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return u32(off, v);
    }
    MsgBytes& text(size_t off, const std::string& s)
    {
        b.replace(off, s.size(), s);
        return *this;
    }
    MsgBytes& append(const std::string& s)
    {
        b += s;
        return *this;
    }
    MsgBytes& resize(size_t n)
    {
        b.resize(n);
        return *this;
    }
};

inline std::string Deflate(const std::string& text)
{
    uLongf n = compressBound(text.size());
    std::string out(n, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &n, reinterpret_cast<const Bytef*>(text.data()), text.size(), 6);
    out.resize(n);
    return out;
}

inline uint32_t LE32(const std::string& s, size_t off)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[off + i]);
    return v;
}

inline float LEF(const std::string& s, size_t off)
{
    const uint32_t v = LE32(s, off);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

// The commands queued on a plain (cipher off) connection, in order.
inline std::vector<std::string> QueuedCommands()
{
    std::vector<std::string> list;
    int off = 0;
    while (off + 4 <= vx::net::g_curSendSize) {
        const uint32_t len = LE32(std::string(reinterpret_cast<char*>(vx::net::g_sendBuffer + off), 4), 0) & 0xFFFF;
        list.emplace_back(reinterpret_cast<char*>(vx::net::g_sendBuffer + off + 4), len);
        off += 4 + static_cast<int>(len);
    }
    return list;
}

// Queued commands of one byParam (and, for 247, one sub-id).
inline std::vector<std::string> QueuedOf(uint8_t byParam, uint32_t dwSubID = 0)
{
    std::vector<std::string> out;
    for (const std::string& c : QueuedCommands()) {
        if (static_cast<uint8_t>(c[1]) == byParam && (byParam != 247 || LE32(c, 6) == dwSubID)) out.push_back(c);
    }
    return out;
}
