// RC5-32 known answers and the cipher's block-by-block behaviour.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/NetCipher.h"

namespace {

// Writes each byte as two lowercase digits, high half first, so 0x0f becomes "0f".
std::string hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

}  // namespace

TEST(NetCipher, KnownAnswers) {
    struct Case {
        unsigned int rounds;
        const char* key;  // 16 bytes, or null for zeros
        const char* expected;
    } cases[] = {
        {12, nullptr, "21a5dbee154b8f6d"},
        {8, "Qm7tRw2bHk9pLd4z", "71910c829cad1233"},
    };
    for (const Case& c : cases) {
        // The key starts as zeros, which is what the null-key case uses. A given key must hold at
        // least 16 characters, because exactly 16 are copied, without the terminator.
        unsigned char key[16] = {};
        if (c.key) std::memcpy(key, c.key, 16);
        vx::net::RC5Cipher cipher(c.rounds);
        cipher.SetKey(key);
        unsigned char block[8] = {};
        cipher.Encrypt(block, 8);
        EXPECT_EQ(hex(block, 8), c.expected) << "rounds " << c.rounds;
        // Both calls work in place, so decrypting the same buffer must bring back the zeros it
        // started with.
        cipher.Decrypt(block, 8);
        EXPECT_EQ(hex(block, 8), "0000000000000000");
    }
}

TEST(NetCipher, BlocksAreIndependentAndKeyChangesApply) {
    unsigned char key[16] = {};
    std::memcpy(key, "Qm7tRw2bHk9pLd4z", 16);
    // No round count is passed, yet the 8-round answer above is expected for this key.
    vx::net::RC5Cipher cipher;
    cipher.SetKey(key);
    unsigned char two[16] = {};
    cipher.Encrypt(two, 16);
    // No chaining: equal blocks give equal output.
    EXPECT_EQ(0, std::memcmp(two, two + 8, 8));
    EXPECT_EQ(hex(two, 8), "71910c829cad1233");

    // One flipped bit, on the same cipher object: the second SetKey has to replace the earlier
    // key.
    key[0] ^= 1;
    cipher.SetKey(key);
    unsigned char other[8] = {};
    cipher.Encrypt(other, 8);
    EXPECT_NE(hex(other, 8), "71910c829cad1233");
}
