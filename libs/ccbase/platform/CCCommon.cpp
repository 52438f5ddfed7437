#include "platform/CCCommon.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace cc {

namespace {
constexpr size_t kMaxLogLength = 16 * 1024;
}

void CCLog(const char* pszFormat, ...)
{
    if (!pszFormat) {
        return;
    }
    char szBuf[kMaxLogLength];
    va_list ap;
    va_start(ap, pszFormat);
    int n = vsnprintf(szBuf, sizeof(szBuf), pszFormat, ap);
    va_end(ap);
    if (n < 0) {
        szBuf[0] = '\0';
    }
    // The text is written as bytes; a "%" in it is never read as a format.
    fputs("CC: ", stdout);
    fwrite(szBuf, 1, strlen(szBuf), stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

}  // namespace cc
