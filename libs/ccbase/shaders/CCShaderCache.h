#ifndef CC_SHADERS_CCSHADERCACHE_H
#define CC_SHADERS_CCSHADERCACHE_H

// The built-in programs, compiled once and found by key.

#include "cocoa/CCObject.h"

namespace cc {

class CCDictionary;
class CCGLProgram;

// Program types of loadDefaultShader, in creation order.
enum {
    kCCShaderType_PositionTextureColor,
    kCCShaderType_PositionTextureColorAlphaTest,
    kCCShaderType_PositionColor,
    kCCShaderType_PositionTexture,
    kCCShaderType_PositionTexture_uColor,
    kCCShaderType_PositionTextureA8Color,
    kCCShaderType_Position_uColor,
    kCCShaderType_PositionLengthTextureColor,
    kCCShaderType_PositionTextureColor_Scale,
    kCCShaderType_PositionTextureColor_Gray,
    kCCShaderType_PositionTextureColor_Bright,
    kCCShaderType_MAX,
};

class CCShaderCache : public CCObject {
public:
    CCShaderCache();
    virtual ~CCShaderCache();

    // Created on first use with every built-in program loaded; needs a current GL context.
    static CCShaderCache* sharedShaderCache();
    // Releases the cache and with it every program it holds.
    static void purgeSharedShaderCache();

    bool init();
    void loadDefaultShaders();
    // Compiles, binds attributes, links and reads uniforms for one type; a type
    // beyond the list does nothing. A program that fails to build keeps its
    // console lines and stays usable as a GL object (draws with it show nothing).
    void loadDefaultShader(CCGLProgram* program, int type);

    // The program under the key, or null.
    CCGLProgram* programForKey(const char* key);

private:
    CCDictionary* m_pPrograms;
};

} // namespace cc

#endif
