#pragma once
// RC5-32 block cipher of the game connection: 16-byte key, 8-byte blocks,
// little-endian words, each block on its own (no chaining, no IV). The key
// schedule is kept and rebuilt only when the key bytes change.

#include <cstdint>
#include <memory>

namespace vx {
namespace net {

class RC5Cipher {
public:
    static const int kKeySize = 16;
    static const int kBlockSize = 8;

    explicit RC5Cipher(unsigned int rounds = 8);
    ~RC5Cipher();
    RC5Cipher(const RC5Cipher&) = delete;
    RC5Cipher& operator=(const RC5Cipher&) = delete;

    // Takes effect at once; a key equal to the current one costs a compare.
    void SetKey(const unsigned char* key16);

    // In place, block by block; a length that is not a multiple of 8 is
    // rounded up, so the buffer must hold the rounded length.
    void Encrypt(unsigned char* data, int len);
    void Decrypt(unsigned char* data, int len);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace net
}  // namespace vx
