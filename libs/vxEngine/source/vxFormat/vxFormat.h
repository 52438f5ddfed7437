#pragma once
// Checked printf-style formatting for texts that come from outside the code
// (language tables, downloaded updates). Each conversion is checked against
// the type of its argument before anything is written:
//   d i u x X o c    any integer (bool, char, enum included)
//   f F e E g G a A  float or double
//   s                C string or std::string (null prints "(null)")
//   p                any pointer
//   %%               literal
// Flags, width and precision (digits or "*" taking an int) are honoured up to
// kMaxWidth; length modifiers are accepted and the value printed at the width
// the modifier names (or the argument's own). Refused: "%n", positional
// arguments, wide strings, unknown conversions, fewer arguments than
// conversions, a type mismatch. A refused format is copied to the buffer as
// plain text (conversions not applied) and the call returns -1.
// No allocation; safe on any thread.

#include <cstddef>
#include <string>
#include <type_traits>

namespace vx {
namespace format {

constexpr int kMaxWidth = 4096;

// One argument as the formatter sees it.
struct Arg {
    enum Type : unsigned char { kSigned, kUnsigned, kFloat, kString, kPointer };

    Type type;
    unsigned char size;  // bytes of the original integer
    union {
        long long i;
        unsigned long long u;
        double d;
        const char* s;
        const void* p;
    };

    Arg(const char* v) : type(kString), size(sizeof(v)), s(v) {}
    Arg(char* v) : type(kString), size(sizeof(v)), s(v) {}
    Arg(const std::string& v) : type(kString), size(sizeof(const char*)), s(v.c_str()) {}
    Arg(std::nullptr_t) : type(kPointer), size(sizeof(void*)), p(nullptr) {}

    template <class T, typename std::enable_if<std::is_integral<T>::value || std::is_enum<T>::value, int>::type = 0>
    Arg(T v) : size(sizeof(T))
    {
        if (std::is_signed<T>::value || (std::is_enum<T>::value && static_cast<long long>(v) < 0)) {
            type = kSigned;
            i = static_cast<long long>(v);
        } else {
            type = kUnsigned;
            u = static_cast<unsigned long long>(v);
        }
    }

    template <class T, typename std::enable_if<std::is_floating_point<T>::value, int>::type = 0>
    Arg(T v) : type(kFloat), size(sizeof(T)), d(static_cast<double>(v))
    {
    }

    template <class T>
    Arg(T* v) : type(kPointer), size(sizeof(v)), p(static_cast<const void*>(v))
    {
    }
};

// Formats into pBuffer (always zero-terminated when nSize > 0; output longer
// than nSize − 1 is cut). Returns the length the whole output needs, as
// snprintf does, or -1 when the format was refused.
int Format(char* pBuffer, size_t nSize, const char* pszFormat, const Arg* pArgs, size_t nArgs);

template <class... Args>
int Format(char* pBuffer, size_t nSize, const char* pszFormat, const Args&... args)
{
    const Arg list[sizeof...(Args) + 1] = {Arg(args)..., Arg(nullptr)};
    return Format(pBuffer, nSize, pszFormat, list, sizeof...(Args));
}

}  // namespace format
}  // namespace vx
