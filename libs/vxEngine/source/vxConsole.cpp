/*
 * Formats printf-style lines into a stack buffer and passes them to CCLog, gated by one switch
 * that starts off and is tested before formatting.
 */
#include "vxConsole.h"

#include <cstdarg>
#include <cstdio>

#include "platform/CCCommon.h"

namespace vx {
namespace console {

namespace {

bool ENABLE_CONSOLE_OUT = false;

constexpr size_t kLineBuffer = 1024;

void Write(const char* pszFormat, va_list ap)
{
    char szBuf[kLineBuffer];
    // A negative result means the formatting failed, so the line is dropped; a result above the
    // buffer size is only a cut line and is still logged.
    if (vsnprintf(szBuf, sizeof(szBuf), pszFormat, ap) < 0) {
        return;
    }
    cc::CCLog("%s", szBuf);
}

}  // namespace

void EnableConsole(bool bOn)
{
    ENABLE_CONSOLE_OUT = bOn;
}

void Output(const char* pszFormat, ...)
{
    if (!ENABLE_CONSOLE_OUT || !pszFormat) {
        return;
    }
    va_list ap;
    va_start(ap, pszFormat);
    Write(pszFormat, ap);
    va_end(ap);
}

void OutputEx(unsigned int /*nLevel*/, const char* pszFormat, ...)
{
    if (!ENABLE_CONSOLE_OUT || !pszFormat) {
        return;
    }
    va_list ap;
    va_start(ap, pszFormat);
    Write(pszFormat, ap);
    va_end(ap);
}

void Destroy() {}

}  // namespace console
}  // namespace vx
