#pragma once
// The libcurl functions of the HTTP client and the downloader, looked up the
// first time a transfer is made (dlopen), so a run that makes none loads
// neither libcurl nor what it depends on. The header gives only the types.

#include <curl/curl.h>

#include "platform/linux/SharedLibs.h"

namespace cc {

#define CC_CURL_LIB_FUNCTIONS(X)  \
    X(curl, curl_global_init)     \
    X(curl, curl_easy_init)       \
    X(curl, curl_easy_setopt)     \
    X(curl, curl_easy_perform)    \
    X(curl, curl_easy_getinfo)    \
    X(curl, curl_easy_cleanup)    \
    X(curl, curl_easy_strerror)   \
    X(curl, curl_slist_append)    \
    X(curl, curl_slist_free_all)

struct CurlLibs {
    CC_CURL_LIB_FUNCTIONS(CC_SHARED_LIB_MEMBER)
};

struct CurlLibNames {
    const char* curl;
};

// libcurl's soname (the same for every libcurl 7 and 8).
const CurlLibNames& DefaultCurlLibNames();

// Opens the library and fills the table; false, with a console line naming
// the missing library or function, when one cannot be had.
bool OpenCurlLibs(const CurlLibNames& names, CurlLibs& table);

// The table for the default name, opened and globally initialised on the
// first call (from any thread) and kept; null when libcurl is missing or
// cannot be initialised (tried once).
const CurlLibs* GetCurlLibs();

}  // namespace cc
