/*
 * A printf-style formatter that reads its values from an array of typed arguments instead of a
 * va_list. Format walks the text, copies literal runs and hands each conversion to Convert, which
 * checks the argument's type, rebuilds the conversion to suit the stored value and lets snprintf
 * do the work. The Out cursor passes through both and keeps counting after the buffer is full, so
 * the return value is the length of the uncut text. On a mismatch, Refuse replaces the output with
 * the raw format text and returns -1.
 */
#include "vxFormat/vxFormat.h"

#include <cstdio>
#include <cstring>

#include "vxConsole.h"

namespace vx {
namespace format {

namespace {

// Output cursor: counts the whole length, writes what fits, keeps the zero.
struct Out {
    char* buf;
    size_t size;
    size_t total;

    // Once total reaches size this gives null and Room() gives 0, a pair with which snprintf only
    // measures.
    char* At() const { return (size > 0 && total < size) ? buf + total : nullptr; }
    size_t Room() const { return (size > 0 && total < size) ? size - total : 0; }

    void Literal(const char* p, size_t n)
    {
        const size_t room = Room();
        if (room > 0) {
            // One byte of the room is kept for the zero. With size 8 and total 5 the room is 3, so
            // two characters are copied and the zero goes to index 7; total still grows by the
            // full n.
            const size_t copy = n < room - 1 ? n : room - 1;
            std::memcpy(buf + total, p, copy);
            buf[total + copy] = '\0';
        }
        total += n;
    }
};

bool IsInteger(const Arg& a)
{
    return a.type == Arg::kSigned || a.type == Arg::kUnsigned;
}

// Reads digits as a width or precision; false past kMaxWidth.
bool ReadNumber(const char*& p, int* pValue)
{
    int v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        // Tested after each digit, so a long run of digits is refused before v can overflow. No
        // digits at all gives 0, as "%.f" requires.
        if (v > kMaxWidth) {
            return false;
        }
        ++p;
    }
    *pValue = v;
    return true;
}

long long SignedValue(const Arg& a, int size)
{
    if (size >= 8) {
        return a.i;
    }
    // Moves the value's top bit to bit 63 and shifts back to extend the sign: with size 2, 0xFFFE
    // is shifted by 48 and returns as -2.
    const int shift = 64 - 8 * size;
    return static_cast<long long>(a.u << shift) >> shift;
}

unsigned long long UnsignedValue(const Arg& a, int size)
{
    if (size >= 8) {
        return a.u;
    }
    // Keeps the low bytes only: with size 1, 0x1FF becomes 0xFF. Eight bytes are handled above
    // because a shift by 64 is undefined.
    return a.u & ((1ULL << (8 * size)) - 1);
}

// Formats one conversion starting after its '%'; advances p past it. Returns
// false when the conversion is refused.
bool Convert(const char*& p, const Arg* pArgs, size_t nArgs, size_t& next, Out& out)
{
    enum { kMinus = 1, kPlus = 2, kSpace = 4, kHash = 8, kZero = 16 };
    unsigned flags = 0;
    for (;; ++p) {
        if (*p == '-') {
            flags |= kMinus;
        } else if (*p == '+') {
            flags |= kPlus;
        } else if (*p == ' ') {
            flags |= kSpace;
        } else if (*p == '#') {
            flags |= kHash;
        } else if (*p == '0') {
            flags |= kZero;
        } else {
            break;
        }
    }

    // -1 marks a width that was not given. Leading zeros were already taken as flags, so a written
    // width starts with 1 to 9.
    int width = -1;
    if (*p == '*') {
        ++p;
        if (next >= nArgs || !IsInteger(pArgs[next])) {
            return false;
        }
        // The width is read as a 4-byte int. A negative one means left alignment: -8 sets the
        // minus flag and gives width 8. Negating in long long also works for the smallest int.
        long long w = SignedValue(pArgs[next++], 4);
        if (w < 0) {
            flags |= kMinus;
            w = -w;
        }
        if (w > kMaxWidth) {
            return false;
        }
        width = static_cast<int>(w);
    } else if (*p >= '1' && *p <= '9') {
        if (!ReadNumber(p, &width)) {
            return false;
        }
        if (*p == '$') {
            return false;  // positional arguments
        }
    }

    int precision = -1;
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            if (next >= nArgs || !IsInteger(pArgs[next])) {
                return false;
            }
            const long long v = SignedValue(pArgs[next++], 4);
            if (v > kMaxWidth) {
                return false;
            }
            // A negative precision from an argument counts as none given, as in C.
            precision = v < 0 ? -1 : static_cast<int>(v);
        } else if (!ReadNumber(p, &precision)) {
            return false;
        }
    }

    int lengthSize = 0;  // bytes the length modifier names; 0 for none
    // The doubled letters are tested before the single ones; otherwise "hh" would match as "h" and
    // leave the second letter as the conversion.
    if (p[0] == 'h' && p[1] == 'h') {
        lengthSize = 1;
        p += 2;
    } else if (p[0] == 'l' && p[1] == 'l') {
        lengthSize = 8;
        p += 2;
    } else if (*p == 'h') {
        lengthSize = 2;
        ++p;
    } else if (*p == 'l' || *p == 'j' || *p == 'z' || *p == 't' || *p == 'q' || *p == 'L') {
        lengthSize = 8;
        ++p;
    }
    const bool lengthGiven = lengthSize != 0;

    const char conv = *p;
    if (conv == '\0') {
        return false;
    }
    ++p;

    // The rebuilt conversion with a length the value below really has.
    char conversion[32];
    // Each flag is written once however often it was repeated. With five flags and two ten-digit
    // numbers the text takes 31 bytes including its zero, so it fits.
    size_t n = 0;
    conversion[n++] = '%';
    if (flags & kMinus) conversion[n++] = '-';
    if (flags & kPlus) conversion[n++] = '+';
    if (flags & kSpace) conversion[n++] = ' ';
    if (flags & kHash) conversion[n++] = '#';
    if (flags & kZero) conversion[n++] = '0';
    if (width >= 0) {
        n += static_cast<size_t>(std::snprintf(conversion + n, sizeof(conversion) - n, "%d", width));
    }
    if (precision >= 0) {
        n += static_cast<size_t>(std::snprintf(conversion + n, sizeof(conversion) - n, ".%d", precision));
    }
    // Ends the rebuilt conversion with its length and conversion letters.
    auto finish = [&](const char* tail) {
        while (*tail) {
            conversion[n++] = *tail++;
        }
        conversion[n] = '\0';
    };

    // Running out of arguments refuses the format; surplus arguments are not checked.
    if (next >= nArgs) {
        return false;
    }
    const Arg& a = pArgs[next++];
    int written = 0;
    switch (conv) {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X': {
        if (!IsInteger(a)) {
            return false;
        }
        // The value is passed as a long long whatever its original size, so the rebuilt conversion
        // needs "ll".
        const char tail[] = {'l', 'l', conv, '\0'};
        finish(tail);
        // A written length wins over the argument's own size: "%hhd" with 300 keeps the low byte
        // 0x2C and prints 44.
        const int size = lengthSize ? lengthSize : a.size;
        written = (conv == 'd' || conv == 'i')
                      ? std::snprintf(out.At(), out.Room(), conversion, SignedValue(a, size))
                      : std::snprintf(out.At(), out.Room(), conversion, UnsignedValue(a, size));
        break;
    }
    case 'c':
        if (!IsInteger(a) || lengthGiven) {
            return false;  // %lc is a wide character
        }
        finish("c");
        written = std::snprintf(out.At(), out.Room(), conversion, static_cast<int>(SignedValue(a, 1)));
        break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A': {
        // The value goes to snprintf without a length modifier, so "l" and "L" are accepted and
        // left out; "h" and "hh" are refused.
        if (a.type != Arg::kFloat || lengthSize == 1 || lengthSize == 2) {
            return false;
        }
        const char tail[] = {conv, '\0'};
        finish(tail);
        written = std::snprintf(out.At(), out.Room(), conversion, a.d);
        break;
    }
    case 's':
        if (a.type != Arg::kString || lengthGiven) {
            return false;  // %ls is a wide string
        }
        finish("s");
        written = std::snprintf(out.At(), out.Room(), conversion, a.s ? a.s : "(null)");
        break;
    case 'p':
        if ((a.type != Arg::kPointer && a.type != Arg::kString) || lengthGiven) {
            return false;
        }
        finish("p");
        written = std::snprintf(out.At(), out.Room(), conversion, a.p);
        break;
    default:
        return false;  // %n and everything unknown
    }
    if (written < 0) {
        return false;
    }
    // snprintf reports the full length even when it wrote less, which keeps total exact for cut
    // output.
    out.total += static_cast<size_t>(written);
    return true;
}

int Refuse(char* pBuffer, size_t nSize, const char* pszFormat)
{
    // A fresh cursor at 0 overwrites whatever the earlier conversions had already written.
    Out out{pBuffer, nSize, 0};
    out.Literal(pszFormat, std::strlen(pszFormat));
    vx::console::OutputEx(12, "format refused (does not match its arguments): %s\n", pszFormat);
    return -1;
}

}  // namespace

int Format(char* pBuffer, size_t nSize, const char* pszFormat, const Arg* pArgs, size_t nArgs)
{
    // A null buffer becomes size 0, so the call only measures.
    if (!pBuffer) {
        nSize = 0;
    }
    if (nSize > 0) {
        pBuffer[0] = '\0';
    }
    if (!pszFormat) {
        return -1;
    }
    Out out{pBuffer, nSize, 0};
    // Shared by all conversions and their "*" fields, so "%*d" takes two arguments, width first.
    size_t next = 0;
    const char* p = pszFormat;
    while (*p) {
        const char* pct = std::strchr(p, '%');
        if (!pct) {
            out.Literal(p, std::strlen(p));
            break;
        }
        out.Literal(p, static_cast<size_t>(pct - p));
        p = pct + 1;
        // "%%" is handled here and uses no argument; a form such as "%5%" goes to Convert and is
        // refused.
        if (*p == '%') {
            out.Literal("%", 1);
            ++p;
            continue;
        }
        if (!Convert(p, pArgs, nArgs, next, out)) {
            return Refuse(pBuffer, nSize, pszFormat);
        }
    }
    // A longer total would not fit the int result.
    if (out.total > static_cast<size_t>(0x7FFFFFFF)) {
        return Refuse(pBuffer, nSize, pszFormat);
    }
    return static_cast<int>(out.total);
}

}  // namespace format
}  // namespace vx
