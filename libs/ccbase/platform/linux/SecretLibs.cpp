/*
 * Loads two shared libraries and fills a table of function pointers from them. GetSecretLibs does
 * this through function-local statics, so OpenSecretLibs runs for it once and its outcome is kept.
 */
#include "platform/linux/SecretLibs.h"

namespace cc {

namespace {

const SecretLibNames kDefaultNames = {"libsecret-1.so.0", "libglib-2.0.so.0"};

struct Handles {
    void* secret = nullptr;
    void* glib = nullptr;
};

const char* const pszUser = "secret store";
const char* const pszConsequence = "no password is stored or found";

}  // namespace

const SecretLibNames& DefaultSecretLibNames()
{
    return kDefaultNames;
}

bool OpenSecretLibs(const SecretLibNames& names, SecretLibs& table)
{
    Handles handles;
    if (!(handles.secret = OpenSharedLib(names.secret, pszUser, pszConsequence)) ||
        !(handles.glib = OpenSharedLib(names.glib, pszUser, pszConsequence))) {
        return false;
    }
    bool bOk = true;
    // A miss clears bOk and the lookups go on, so one run names every function that is missing.
    CC_SECRET_LIB_FUNCTIONS(CC_SHARED_LIB_LOOKUP)
    return bOk;
}

const SecretLibs* GetSecretLibs()
{
    static SecretLibs s_libs;
    static const bool s_bOpen = OpenSecretLibs(kDefaultNames, s_libs);
    return s_bOpen ? &s_libs : nullptr;
}

}  // namespace cc
