/*
 * Loads dictionaries and strings from files through the shared file utilities.
 */
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"

namespace cc {

CCDictionary* CCDictionary::createWithContentsOfFile(const char* pFileName)
{
    // A null name is passed on as an empty one.
    CCDictionary* dict = CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(pFileName ? pFileName : "");
    if (dict) {
        dict->autorelease();
    }
    return dict;
}

CCString* CCString::createWithContentsOfFile(const char* pszFileName)
{
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(pszFileName, "rb", &size);
    CCString* ret = CCString::createWithData(data, size);
    // The buffer is freed after the string has been built from it, except when it is the shared
    // decompression buffer, which does not belong to this call.
    if (data && data != GetUnCompressBytesCache()) {
        delete[] data;
    }
    return ret;
}

}  // namespace cc
