/*
 * Sets or clears the platform's folders for a test and drops the shared file utilities object each
 * time, so that no object from before the change stays in use.
 */
#include "FileFolders.h"

#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/LinuxPaths.h"

cc::CCFileUtils* UseFileFolders(const std::string& resourceFolder, const std::string& writablePath)
{
    cc::platform::SetResourceFolder(resourceFolder);
    if (!writablePath.empty()) {
        cc::platform::SetWritableFolderOverride(writablePath);
    }
    // Comes after the folders are set, so the object fetched next starts with them in place.
    cc::CCFileUtils::purgeFileUtils();
    return cc::CCFileUtils::sharedFileUtils();
}

void ResetFileFolders()
{
    cc::CCFileUtils::purgeFileUtils();
    if (cc::CCPoolManager::existingPoolManager()) {
        cc::CCPoolManager::existingPoolManager()->pop();
    }
    cc::platform::SetResourceFolder("");
    cc::platform::SetGeneratedFolder("");
    cc::platform::SetWritableFolderOverride("");
}
