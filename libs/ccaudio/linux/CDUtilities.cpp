/*
 * Passes empty and absolute paths through and looks other names up, keeping the name when the
 * lookup returns nothing.
 */
#include "linux/CDUtilities.h"

#include "platform/CCFileUtils.h"

namespace ccaudio {

std::string CDUtilities::fullPathFromRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/') {
        return path;
    }
    std::string full = cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(path.c_str());
    return full.empty() ? path : full;
}

}  // namespace ccaudio
