/*
 * Keeps textures in one dictionary, m_pTextures, behind a shared instance made on first use.
 * addImage resolves the name, looks the full path up, and on a miss chooses a loader from the file
 * name: PVR files go to addPVRImage, the rest are decoded into a temporary CCImage and uploaded
 * from it. Only textures whose init succeeded are stored, so a failed load is tried afresh on the
 * next request. Nothing here takes a lock, so calls must stay on one thread.
 */
#include "textures/CCTextureCache.h"

#include <cctype>
#include <string>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "textures/CCTexture2D.h"

namespace cc {

namespace {

CCTextureCache* g_sharedTextureCache = nullptr;

std::string lowerCased(const std::string& text)
{
    // tolower is undefined for negative values other than EOF, so each char passes through
    // unsigned char first; non-ASCII path bytes may be negative as plain char.
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

CCTextureCache::CCTextureCache() : m_pTextures(new CCDictionary())
{
}

CCTextureCache::~CCTextureCache()
{
    CC_SAFE_RELEASE(m_pTextures);
}

CCTextureCache* CCTextureCache::sharedTextureCache()
{
    if (!g_sharedTextureCache)
        g_sharedTextureCache = new CCTextureCache();
    return g_sharedTextureCache;
}

void CCTextureCache::purgeSharedTextureCache()
{
    CC_SAFE_RELEASE_NULL(g_sharedTextureCache);
}

CCTexture2D* CCTextureCache::addImage(const char* path)
{
    if (!path)
        return nullptr;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    if (fullPath.empty())
        return nullptr;

    CCTexture2D* texture = static_cast<CCTexture2D*>(m_pTextures->objectForKey(fullPath));
    if (texture)
        return texture;

    const std::string lowerCase = lowerCased(fullPath);
    CCImage::EImageFormat format = CCImage::kFmtUnKnown;
    // Tested first because PVR files bypass CCImage. The substring match also catches wrapped
    // names such as "a.pvr.ccz". Passing fullPath makes it the key, so the lookup above finds the
    // texture next time.
    if (contains(lowerCase, ".pvr"))
        return addPVRImage(fullPath.c_str());
    else if (contains(lowerCase, ".png"))
        format = CCImage::kFmtPng;
    else if (contains(lowerCase, ".jpg") || contains(lowerCase, ".jpeg"))
        format = CCImage::kFmtJpg;
    else if (contains(lowerCase, ".tif") || contains(lowerCase, ".tiff"))
        format = CCImage::kFmtTiff;
    else if (contains(lowerCase, ".webp"))
        format = CCImage::kFmtWebp;
    else if (contains(lowerCase, ".tga"))
        format = CCImage::kFmtTGA;

    CCImage* image = new CCImage();
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(fullPath.c_str(), "rb", &size);
    const bool decoded =
        data && image->initWithImageData(data, static_cast<long>(size), format, 0, 0, 8);
    // getFileData may hand back the shared decompression buffer, which is not this function's to
    // free.
    if (data && data != GetUnCompressBytesCache())
        delete[] data;

    texture = nullptr;
    if (decoded) {
        texture = new CCTexture2D();
        if (texture->initWithImage(image)) {
            // The dictionary takes its own reference, so the release below leaves the cache as the
            // only owner.
            m_pTextures->setObject(texture, fullPath);
            texture->release();
        } else {
            texture->release();
            texture = nullptr;
        }
    }
    image->release();
    return texture;
}

CCTexture2D* CCTextureCache::addPVRImage(const char* path)
{
    if (!path)
        return nullptr;
    CCTexture2D* texture = static_cast<CCTexture2D*>(m_pTextures->objectForKey(path));
    if (texture)
        return texture;

    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    if (fullPath.empty())
        return nullptr;
    texture = new CCTexture2D();
    if (!texture->initWithPVRFile(fullPath.c_str())) {
        texture->release();
        return nullptr;
    }
    m_pTextures->setObject(texture, path);
    // Gives up the creation reference later instead of now; the dictionary's reference keeps the
    // texture alive meanwhile.
    texture->autorelease();
    return texture;
}

CCTexture2D* CCTextureCache::textureForKey(const char* key)
{
    if (!key)
        return nullptr;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(key);
    return static_cast<CCTexture2D*>(m_pTextures->objectForKey(fullPath));
}

void CCTextureCache::removeTexture(CCTexture2D* texture)
{
    if (!texture)
        return;
    // One texture can sit under several keys, so they are all collected before anything is
    // removed. Dropping the last reference destroys the texture.
    CCArray* keys = m_pTextures->allKeysForObject(texture);
    if (keys)
        m_pTextures->removeObjectsForKeys(keys);
}

void CCTextureCache::removeAllTextures()
{
    m_pTextures->removeAllObjects();
}

void CCTextureCache::removeUnusedTextures()
{
}

} // namespace cc
