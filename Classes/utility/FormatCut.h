#pragma once
// A language text used as a format: applied through the checked formatter
// (a refused format is kept as plain text) and cut to the buffer on a UTF-8
// character boundary. A null format gives an empty text.

#include <cstddef>

#include "game/GameServices.h"
#include "vxFormat/vxFormat.h"

// With an argument list built at run time (n arguments).
inline void FormatCutArgs(char* pOut, size_t nSize, const char* pszFormat, const vx::format::Arg* pArgs, size_t n)
{
    if (!pOut || nSize == 0) {
        return;
    }
    pOut[0] = '\0';
    if (!pszFormat) {
        return;
    }
    char szFull[1024];
    vx::format::Format(szFull, sizeof(szFull), pszFormat, pArgs, n);
    gm::CutUtf8(szFull, pOut, nSize);
}

// With the arguments given in the call.
template <class... Args>
void FormatCut(char* pOut, size_t nSize, const char* pszFormat, const Args&... args)
{
    const vx::format::Arg list[sizeof...(Args) + 1] = {vx::format::Arg(args)..., vx::format::Arg(nullptr)};
    FormatCutArgs(pOut, nSize, pszFormat, list, sizeof...(Args));
}
