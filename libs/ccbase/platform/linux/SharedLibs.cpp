/*
 * Wraps dlopen and dlsym so that a failure is logged with its consequence and comes back as null.
 */
#include "platform/linux/SharedLibs.h"

#include <dlfcn.h>

#include "platform/CCCommon.h"

namespace cc {

void* OpenSharedLib(const char* pszName, const char* pszUser, const char* pszConsequence)
{
    // A null name is kept from dlopen, which would return the main program for it. RTLD_NOW makes
    // unresolved symbols fail here instead of at a later call.
    void* pLib = pszName ? dlopen(pszName, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!pLib) {
        const char* pszError = pszName ? dlerror() : nullptr;
        CCLog("%s: %s cannot be loaded (%s); %s", pszUser, pszName ? pszName : "(none)",
              pszError ? pszError : "no name", pszConsequence);
    }
    return pLib;
}

void* FindSharedLibFunction(void* pLib, const char* pszName, const char* pszFunction, const char* pszUser,
                            const char* pszConsequence)
{
    void* pFunction = pLib ? dlsym(pLib, pszFunction) : nullptr;
    if (!pFunction) {
        CCLog("%s: %s has no %s; %s", pszUser, pszName ? pszName : "(none)", pszFunction, pszConsequence);
    }
    return pFunction;
}

}  // namespace cc
