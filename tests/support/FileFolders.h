#pragma once
// Points the platform's resource and writable folders at a test's own folders
// and starts the file layer afresh on them; ResetFileFolders undoes it.

#include <string>

namespace cc {
class CCFileUtils;
}

// An empty writablePath leaves the writable folder as it is. Returns the new
// file layer.
cc::CCFileUtils* UseFileFolders(const std::string& resourceFolder, const std::string& writablePath = std::string());

// Ends the file layer, drains the current autorelease pool and clears the
// resource, generated and writable folders.
void ResetFileFolders();
