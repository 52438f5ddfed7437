/*
 * Splits the name at either slash and refuses a part that is exactly "..", so "a..b/c" passes and
 * "a/../c" does not.
 */
#include "utility/ResourcePath.h"

#include <cstring>

bool IsSafeAssetName(const char* pszName)
{
    if (!pszName || !*pszName || *pszName == '/' || *pszName == '\\' || std::strchr(pszName, ':')) {
        return false;
    }
    for (const char* p = pszName; *p;) {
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
