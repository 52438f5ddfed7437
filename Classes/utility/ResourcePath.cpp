#include "utility/ResourcePath.h"

#include <cstring>

bool ResourcePathAllowed(const char* pszPath)
{
    if (!pszPath || !*pszPath || *pszPath == '/' || *pszPath == '\\' || std::strchr(pszPath, ':')) {
        return false;
    }
    for (const char* p = pszPath; *p;) {
        const size_t n = std::strcspn(p, "/\\");
        if (n == 2 && p[0] == '.' && p[1] == '.') {
            return false;
        }
        p += n;
        if (*p) {
            ++p;
        }
    }
    return true;
}
