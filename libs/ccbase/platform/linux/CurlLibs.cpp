/*
 * Loads libcurl at run time into a table of function pointers and keeps one such table for the
 * process. The first request opens the default library name, then runs curl's global
 * initialisation through the table just filled; callers get the table only when both succeeded.
 */
#include "platform/linux/CurlLibs.h"

#include "platform/CCCommon.h"

namespace cc {

namespace {

const CurlLibNames kDefaultNames = {"libcurl.so.4"};

struct Handles {
    void* curl = nullptr;
};

const char* const pszUser = "HttpRequest";
const char* const pszConsequence = "no HTTP transfer is made";

}  // namespace

const CurlLibNames& DefaultCurlLibNames()
{
    return kDefaultNames;
}

bool OpenCurlLibs(const CurlLibNames& names, CurlLibs& table)
{
    Handles handles;
    if (!(handles.curl = OpenSharedLib(names.curl, pszUser, pszConsequence))) {
        return false;
    }
    bool bOk = true;
    CC_CURL_LIB_FUNCTIONS(CC_SHARED_LIB_LOOKUP)
    return bOk;
}

const CurlLibs* GetCurlLibs()
{
    static CurlLibs s_libs;
    // The static's initialiser runs once even when several threads make the first call together,
    // so a failure stays recorded too.
    static const bool s_bOpen = [] {
        if (!OpenCurlLibs(kDefaultNames, s_libs)) {
            return false;
        }
        const CURLcode code = s_libs.curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) {
            CCLog("HttpRequest: libcurl could not be initialised: %s", s_libs.curl_easy_strerror(code));
            return false;
        }
        return true;
    }();
    return s_bOpen ? &s_libs : nullptr;
}

}  // namespace cc
