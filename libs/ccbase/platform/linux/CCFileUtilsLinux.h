#pragma once
// Stands in for the iOS file utilities: the resource folder (--assets) takes the
// application bundle's place and the writable folder the document folder's.
// Property lists are read from XML (TinyXML-2); binary property lists are not read.

#include "platform/CCFileUtils.h"

namespace cc {

class CCFileUtilsLinux : public CCFileUtils {
public:
    // The writable folder, ending in "/".
    std::string getWritablePath() override;

    // An absolute path: a regular file at that path. A relative path must hold a
    // "/": its folder and file name are looked up in the resource folder.
    bool isFileExist(const std::string& strFilePath) override;

    // Empty when the file is missing, not a regular file, or the dictionary (array)
    // is not the file's root: then an empty container. Never null.
    CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename) override;
    CCArray* createCCArrayWithContentsOfFile(const std::string& filename) override;

protected:
    friend class CCFileUtils;
    CCFileUtilsLinux() = default;

    // An absolute directory is tested on the file system; a relative one inside
    // the resource folder. Empty when not found.
    std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                   const std::string& strFilename) override;
};

}  // namespace cc
