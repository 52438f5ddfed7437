/*
 * Opens four shared libraries, named after the major versions in their headers, and fills a table
 * of function pointers from them. GetVideoLibs does this once through function-local statics and
 * then keeps giving the same table or null.
 */
#include "platform/linux/VideoLibs.h"

namespace cc {

namespace {

// Two levels are needed because # does not expand its argument: with a major of 7, CC_STR gives
// "7", while CC_STR2 alone would give the macro's name.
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

const char* const pszUser = "video";
const char* const pszConsequence = "no video is played";

}  // namespace

const VideoLibNames& DefaultVideoLibNames()
{
    return kDefaultNames;
}

bool OpenVideoLibs(const VideoLibNames& names, VideoLibs& table)
{
    Handles handles;
    // Dependencies first, so that a missing one is named as such.
    if (!(handles.avutil = OpenSharedLib(names.avutil, pszUser, pszConsequence)) ||
        !(handles.swscale = OpenSharedLib(names.swscale, pszUser, pszConsequence)) ||
        !(handles.avcodec = OpenSharedLib(names.avcodec, pszUser, pszConsequence)) ||
        !(handles.avformat = OpenSharedLib(names.avformat, pszUser, pszConsequence))) {
        return false;
    }
    bool bOk = true;
    CC_VIDEO_LIB_FUNCTIONS(CC_SHARED_LIB_LOOKUP)
    return bOk;
}

const VideoLibs* GetVideoLibs()
{
    static VideoLibs s_libs;
    static const bool s_bOpen = OpenVideoLibs(kDefaultNames, s_libs);
    return s_bOpen ? &s_libs : nullptr;
}

}  // namespace cc
