/*
 * Keeps one Crypto++ RC5 encryption and one decryption schedule for the same key in a hidden Impl;
 * SetKey rebuilds the two together, so Encrypt and Decrypt stay inverse to each other.
 */
#include "net/NetCipher.h"

#include <cstring>

#include <cryptopp/rc5.h>

namespace vx {
namespace net {

struct RC5Cipher::Impl {
    unsigned int rounds;
    // False until the first SetKey, so that call builds the schedules whatever the compare would
    // say.
    bool keyed = false;
    unsigned char key[kKeySize] = {};
    CryptoPP::RC5::Encryption enc;
    CryptoPP::RC5::Decryption dec;
};

RC5Cipher::RC5Cipher(unsigned int rounds) : m_impl(new Impl) {
    m_impl->rounds = rounds;
    const unsigned char zero[kKeySize] = {};
    SetKey(zero);
}

// Defined here because unique_ptr can delete Impl only where the type is complete.
RC5Cipher::~RC5Cipher() = default;

void RC5Cipher::SetKey(const unsigned char* key16) {
    Impl& im = *m_impl;
    if (im.keyed && std::memcmp(im.key, key16, kKeySize) == 0) {
        return;
    }
    std::memcpy(im.key, key16, kKeySize);
    im.enc.SetKeyWithRounds(im.key, kKeySize, static_cast<int>(im.rounds));
    im.dec.SetKeyWithRounds(im.key, kKeySize, static_cast<int>(im.rounds));
    im.keyed = true;
}

void RC5Cipher::Encrypt(unsigned char* data, int len) {
    // A len of 9 runs offsets 0 and 8, changing 16 bytes.
    for (int off = 0; off < len; off += kBlockSize) {
        m_impl->enc.ProcessBlock(data + off);
    }
}

void RC5Cipher::Decrypt(unsigned char* data, int len) {
    for (int off = 0; off < len; off += kBlockSize) {
        m_impl->dec.ProcessBlock(data + off);
    }
}

}  // namespace net
}  // namespace vx
