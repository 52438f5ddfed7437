#pragma once
// The one bounds-checked reader over a received command (pointer, length).
// Every read names an offset from the command's first byte; a read that does
// not fit returns 0 (or an empty text) and marks the reader failed, so a
// handler reads all its fields and then tests Ok() once before acting.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace vx {
namespace net {

class MsgReader {
public:
    MsgReader(const void* data, int len)
        : m_data(static_cast<const unsigned char*>(data)),
          m_len(data && len > 0 ? static_cast<size_t>(len) : 0) {}

    size_t Size() const { return m_len; }
    bool Ok() const { return m_ok; }

    // True when [off, off + width) lies inside the command; no failure mark.
    bool Has(size_t off, size_t width) const { return off <= m_len && width <= m_len - off; }

    uint8_t U8(size_t off) { return Has(off, 1) ? m_data[off] : fail<uint8_t>(); }

    uint32_t U32(size_t off) {
        if (!Has(off, 4)) {
            return fail<uint32_t>();
        }
        const unsigned char* p = m_data + off;
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }

    int32_t I32(size_t off) { return static_cast<int32_t>(U32(off)); }

    // The zero-terminated text of a fixed field of the given width: it ends at
    // the first zero byte or the field's end. A field that does not lie wholly
    // inside the command is a failure.
    std::string Text(size_t off, size_t width) {
        if (!Has(off, width)) {
            return fail<std::string>();
        }
        const void* end = std::memchr(m_data + off, 0, width);
        const size_t used = end ? static_cast<size_t>(static_cast<const unsigned char*>(end) - (m_data + off)) : width;
        return std::string(reinterpret_cast<const char*>(m_data + off), used);
    }

    // True when the reads so far fit and count records of size bytes from
    // first lie inside the command (the product taken in 64 bits).
    bool RecordsFit(size_t first, uint32_t count, size_t size) const
    {
        return m_ok && first <= m_len && static_cast<uint64_t>(count) * size <= static_cast<uint64_t>(m_len - first);
    }

    // Pointer to [off, off + width) or null (failure) when it does not fit.
    const unsigned char* Bytes(size_t off, size_t width) {
        return Has(off, width) ? m_data + off : fail<const unsigned char*>();
    }

private:
    template <typename T>
    T fail() {
        m_ok = false;
        return T();
    }

    const unsigned char* m_data;
    size_t m_len;
    bool m_ok = true;
};

// Copies text into a fixed field of width bytes: cut to width - 1 and
// zero-terminated; the rest of the field is left as it is (zero-filled records).
inline void CopyTextField(char* field, size_t width, const char* text) {
    if (!field || width == 0) {
        return;
    }
    size_t n = 0;
    if (text) {
        while (n + 1 < width && text[n] != '\0') {
            ++n;
        }
        std::memcpy(field, text, n);
    }
    field[n] = '\0';
}

}  // namespace net
}  // namespace vx
