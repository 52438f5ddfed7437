#pragma once
// Byte helpers for protocol tests: little-endian integers, fixed text fields
// and the RC5 of the wire (Crypto++ directly, independent of the client's
// cipher code). Header only; the programs that use it link Crypto++.

#include <cryptopp/rc5.h>

#include <cstdint>
#include <string>

inline std::string WireU32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

inline uint32_t WireLE32(const std::string& s, size_t off) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[off + i]);
    return v;
}

inline std::string WireF32(float v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// A plain command's six header bytes: byCmd 1, byParam, a zero sequence number.
inline std::string WireHead(int byParam) {
    return std::string(1, '\1') + std::string(1, static_cast<char>(byParam)) + std::string(4, '\0');
}

// Lower-case hexadecimal, two digits a byte (as devserver logs records).
inline std::string WireHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline void WirePut32(std::string& s, size_t off, uint32_t v) { s.replace(off, 4, WireU32(v)); }

// The text cut or zero-padded to the field's width.
inline std::string WireField(const std::string& text, size_t width) {
    std::string f = text.substr(0, width);
    f.resize(width, '\0');
    return f;
}

// RC5-32/8 block by block under a 16-byte key; a partial last block is left as it is.
inline std::string WireRC5(const std::string& in, const char* key16, bool encrypt) {
    std::string out = in;
    const unsigned char* k = reinterpret_cast<const unsigned char*>(key16);
    CryptoPP::RC5::Encryption enc(k, 16, 8);
    CryptoPP::RC5::Decryption dec(k, 16, 8);
    for (size_t off = 0; off + 8 <= out.size(); off += 8) {
        unsigned char* b = reinterpret_cast<unsigned char*>(&out[off]);
        if (encrypt) {
            enc.ProcessBlock(b);
        } else {
            dec.ProcessBlock(b);
        }
    }
    return out;
}
// A little-endian 32-bit field of a command given as hex (as devserver logs it).
inline uint32_t HexLE32(const std::string& hex, size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint32_t>(std::stoul(hex.substr(2 * (offset + i), 2), nullptr, 16));
    return v;
}
