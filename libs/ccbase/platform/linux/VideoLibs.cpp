#include "platform/linux/VideoLibs.h"

#include <dlfcn.h>

#include "platform/CCCommon.h"

namespace cc {

namespace {

#define CC_STR2(x) #x
#define CC_STR(x) CC_STR2(x)

const VideoLibNames kDefaultNames = {
    "libavutil.so." CC_STR(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." CC_STR(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." CC_STR(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." CC_STR(LIBAVFORMAT_VERSION_MAJOR),
};

struct Handles {
    void* avutil = nullptr;
    void* swscale = nullptr;
    void* avcodec = nullptr;
    void* avformat = nullptr;
};

bool Open(const char* pszName, void*& handle)
{
    handle = pszName ? dlopen(pszName, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!handle) {
        const char* pszError = dlerror();
        CCLog("video: %s cannot be loaded (%s); no video is played", pszName ? pszName : "(none)",
              pszError ? pszError : "no name");
        return false;
    }
    return true;
}

}  // namespace

const VideoLibNames& DefaultVideoLibNames()
{
    return kDefaultNames;
}

bool OpenVideoLibs(const VideoLibNames& names, VideoLibs& libs)
{
    Handles h;
    // Dependencies first, so that a missing one is named as such.
    if (!Open(names.avutil, h.avutil) || !Open(names.swscale, h.swscale) || !Open(names.avcodec, h.avcodec) ||
        !Open(names.avformat, h.avformat)) {
        return false;
    }
    bool bOk = true;
#define CC_VIDEO_LIB_LOOKUP(lib, name)                                          \
    libs.name = reinterpret_cast<decltype(libs.name)>(dlsym(h.lib, #name));    \
    if (!libs.name) {                                                           \
        CCLog("video: %s has no %s; no video is played", names.lib, #name);     \
        bOk = false;                                                            \
    }
    CC_VIDEO_LIB_FUNCTIONS(CC_VIDEO_LIB_LOOKUP)
#undef CC_VIDEO_LIB_LOOKUP
    return bOk;
}

const VideoLibs* GetVideoLibs()
{
    static VideoLibs s_libs;
    static const bool s_bOpen = OpenVideoLibs(kDefaultNames, s_libs);
    return s_bOpen ? &s_libs : nullptr;
}

}  // namespace cc
