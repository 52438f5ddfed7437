#ifndef CC_TEXTURES_CCTEXTURECACHE_H
#define CC_TEXTURES_CCTEXTURECACHE_H

// Loads each image file once and hands out the same texture for the same file.
// Keyed by full path; the cache holds one reference to each texture. Loading is
// synchronous on the main thread, which owns the GL context.

#include "cocoa/CCObject.h"

namespace cc {

class CCDictionary;
class CCTexture2D;

class CCTextureCache : public CCObject {
public:
    CCTextureCache();
    virtual ~CCTextureCache();

    static CCTextureCache* sharedTextureCache();
    // Releases the cache (and its references); the next sharedTextureCache makes a new one.
    static void purgeSharedTextureCache();

    // The texture for the file, decoded and uploaded on first request; null when
    // the name does not resolve, the file cannot be read or decoded, or the image
    // is larger than GL takes. The cache owns the texture; retain to keep it.
    CCTexture2D* addImage(const char* path);
    // The same for a PVR file (path used as the key as given).
    CCTexture2D* addPVRImage(const char* path);

    // The texture cached for the file, or null.
    CCTexture2D* textureForKey(const char* key);
    // Drops every entry holding the texture; nothing for null.
    void removeTexture(CCTexture2D* texture);
    void removeAllTextures();
    // Kept for callers that purge on low memory; unused textures stay cached.
    void removeUnusedTextures();

private:
    CCDictionary* m_pTextures;
};

} // namespace cc

#endif
