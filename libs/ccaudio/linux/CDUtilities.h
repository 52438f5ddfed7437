#pragma once
// Path resolution for the audio classes, in place of the application-bundle
// lookup: resource names go through the file layer's search paths.

#include <string>

namespace ccaudio {

class CDUtilities {
public:
    // A path beginning with "/" as it is; otherwise the file layer's full path,
    // falling back to the path itself when the file layer refuses the name.
    static std::string fullPathFromRelativePath(const std::string& path);
};

}  // namespace ccaudio
