#pragma once
// Little-endian command records of the fight syncs, filled in a fixed buffer
// (the sequence number at bytes 2-5 stays 0 for the connection to stamp).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "net/Command.h"

class CombatCmd {
public:
    CombatCmd(size_t n, uint8_t byParam) : m_n(n)
    {
        std::memset(m_buf, 0, sizeof(m_buf));
        m_buf[0] = 1;
        m_buf[1] = byParam;
    }
    void U8(size_t at, uint8_t v) { m_buf[at] = v; }
    void U32(size_t at, uint32_t v) { std::memcpy(m_buf + at, &v, 4); }
    void I32(size_t at, int32_t v) { std::memcpy(m_buf + at, &v, 4); }
    void F32(size_t at, float v) { std::memcpy(m_buf + at, &v, 4); }
    Cmd::t_NullCmd* cmd() { return reinterpret_cast<Cmd::t_NullCmd*>(m_buf); }
    int len() const { return static_cast<int>(m_n); }
    const uint8_t* bytes() const { return m_buf; }

private:
    uint8_t m_buf[64];
    size_t m_n;
};

// Scene type of the game manager's current scene (0 without one); types 0
// and 9 send no fight syncs.
int CombatSceneType();
inline bool CombatSyncs()
{
    const int n = CombatSceneType();
    return n != 0 && n != 9;
}
