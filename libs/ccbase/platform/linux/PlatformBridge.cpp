/*
 * Answers the game's numbered requests by switching on the id, and holds the two hooks an
 * application or test can replace: the one that ends the process and the one that receives channel
 * requests. The removal request goes through a check that compares resolved paths before deleting.
 */
#include "platform/linux/PlatformBridge.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "platform/linux/CCVideoPlayer.h"
#include "platform/linux/LinuxPaths.h"

namespace cc {

namespace fs = std::filesystem;

bool RemovePathUnderWritableFolder(const std::string& strPath)
{
    std::error_code ec;
    const std::string strRoot = platform::WritableFolder();
    if (strRoot.empty() || strPath.empty()) {
        CCLog("bridge: no path removed");
        return false;
    }
    // Both paths are resolved the same way, links and ".." included, so the comparison is between
    // real locations and not spellings.
    const fs::path root = fs::weakly_canonical(strRoot, ec);
    if (ec) {
        CCLog("bridge: writable folder not found, nothing removed");
        return false;
    }
    const fs::path target = fs::weakly_canonical(fs::path(strPath), ec);
    if (ec) {
        CCLog("bridge: path %s not resolved, nothing removed", strPath.c_str());
        return false;
    }
    // Strictly below the root: the root's parts are a prefix and something follows.
    auto r = root.begin();
    auto t = target.begin();
    for (; r != root.end() && t != target.end() && *r == *t; ++r, ++t) {
    }
    // A path written with a closing slash can end in an empty part, which must not count as
    // unmatched. With root "/d/v/", target "/d/v/save" leaves "save" over and passes; "/d/v"
    // leaves nothing and is refused, and "/d/vx" differs at its second name, so it is refused too.
    while (r != root.end() && r->empty()) {
        ++r;
    }
    if (r != root.end() || t == target.end() || t->empty()) {
        CCLog("bridge: %s is not below the writable folder, nothing removed", strPath.c_str());
        return false;
    }
    fs::remove_all(target, ec);
    if (ec) {
        CCLog("bridge: removing %s failed: %s", strPath.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

namespace {

void DefaultTerminate(int nStatus)
{
    std::exit(nStatus);
}

void (*g_pfnTerminate)(int) = &DefaultTerminate;

std::function<void(int, const char*)>& ChannelHandler()
{
    // Built on first use, so a handler can be registered even during static initialisation
    // elsewhere.
    static std::function<void(int, const char*)> s_handler;
    return s_handler;
}
}  // namespace

void TerminateProcess(int nStatus)
{
    g_pfnTerminate(nStatus);
}

void SetTerminateHook(void (*pfnHook)(int nStatus))
{
    g_pfnTerminate = pfnHook ? pfnHook : &DefaultTerminate;
}

void SetChannelHandler(std::function<void(int nID, const char* pszText)> handler)
{
    ChannelHandler() = std::move(handler);
}

std::string CallJavaFunction(int nID, const char* pszText)
{
    const char* pszSafe = pszText ? pszText : "";
    switch (nID) {
    case 3:
    case 4:
    case 5:
    case 6:
        if (ChannelHandler()) {
            ChannelHandler()(nID, pszSafe);
        }
        return "";
    case 2:
        CCDirector::sharedDirector()->end();
        return "";
    case 7:
        CCVideoPlayer::setNoSkip(false);
        CCVideoPlayer::playMovieWithFile("xcm.mp4");
        return "";
    case 8:
        CCLog("bridge: role information %s", pszSafe);
        return "";
    case 12:
        // The result is dropped: the game gets "" either way, and a refusal or failure shows only
        // in the log.
        RemovePathUnderWritableFolder(pszSafe);
        return "";
    case 13:
        return "0";
    default:
        return "";
    }
}

}  // namespace cc
