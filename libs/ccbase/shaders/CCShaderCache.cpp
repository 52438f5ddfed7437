/*
 * Builds the built-in GL programs from a static table and hands them out by string key. The first
 * sharedShaderCache call creates the cache and runs init, which fills a dictionary through
 * loadDefaultShaders. Each table row is compiled, given its attribute indices, linked and asked
 * for its uniform locations by loadDefaultShader. Later lookups through programForKey only read
 * the dictionary, so the cost of compiling falls on that first call.
 */
#include "shaders/CCShaderCache.h"

#include "cocoa/CCDictionary.h"
#include "shaders/CCGLProgram.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccShaders.h"

namespace cc {

namespace {

// Set back to null by purgeSharedShaderCache, so the next sharedShaderCache call compiles the
// whole set again.
CCShaderCache* s_sharedShaderCache = nullptr;

// A null name marks an unused slot, which loadDefaultShader skips.
struct AttributeBinding {
    const char* name;
    GLuint index;
};

// One built-in program: key, stage sources and attribute bindings (unused slots null).
struct DefaultShader {
    const char* key;
    // Address of the source pointer rather than the text itself; loadDefaultShader dereferences it
    // when it compiles the stage.
    const char* const* vertex;
    const char* const* fragment;
    AttributeBinding attributes[4];
};

// Indexed by the kCCShaderType values, so rows must stay in the enum's order. A type added to the
// enum without a row here would leave a zero-filled row, and loadDefaultShader would dereference
// its null source addresses. Several rows share ccPositionTextureColor_vert and differ only in the
// fragment stage.
const DefaultShader kDefaultShaders[kCCShaderType_MAX] = {
    {kCCShader_PositionTextureColor, &ccPositionTextureColor_vert, &ccPositionTextureColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords},
      {nullptr, 0}}},
    {kCCShader_PositionTextureColorAlphaTest, &ccPositionTextureColor_vert,
     &ccPositionTextureColorAlphaTest_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords},
      {nullptr, 0}}},
    {kCCShader_PositionColor, &ccPositionColor_vert, &ccPositionColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {nullptr, 0}}},
    {kCCShader_PositionTexture, &ccPositionTexture_vert, &ccPositionTexture_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords},
      {nullptr, 0}}},
    {kCCShader_PositionTexture_uColor, &ccPositionTexture_vert, &ccPositionTexture_uColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords},
      {nullptr, 0}}},
    {kCCShader_PositionTextureA8Color, &ccPositionTextureColor_vert,
     &ccPositionTextureA8Color_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords},
      {nullptr, 0}}},
    // The program's one attribute is a_position; "aVertex" is its historical name.
    // Both are bound so that position data always arrives on index 0.
    {kCCShader_Position_uColor, &ccPosition_uColor_vert, &ccPosition_uColor_frag,
     {{"aVertex", kCCVertexAttrib_Position},
      {kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {nullptr, 0}}},
    // The shader spells its texture attribute a_texcoord; bind that spelling too.
    {kCCShader_PositionLengthTextureColor, &ccPositionLengthTextureColor_vert,
     &ccPositionLengthTextureColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords},
      {"a_texcoord", kCCVertexAttrib_TexCoords},
      {kCCAttributeNameColor, kCCVertexAttrib_Color}}},
    {kCCShader_PositionTextureColor_Scale, &ccPositionTextureColor_vert,
     &ccPositionTextureColorScale_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords},
      {nullptr, 0}}},
    {kCCShader_PositionTextureColor_Gray, &ccPositionTextureColor_vert,
     &ccPositionTextureColorGray_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords},
      {nullptr, 0}}},
    {kCCShader_PositionTextureColor_Bright, &ccPositionTextureColor_vert,
     &ccPositionTextureColorBright_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords},
      {nullptr, 0}}},
};

} // namespace

// The dictionary is made in init, not here; until then programForKey returns null.
CCShaderCache::CCShaderCache() : m_pPrograms(nullptr)
{
}

CCShaderCache::~CCShaderCache()
{
    CC_SAFE_RELEASE(m_pPrograms);
}

CCShaderCache* CCShaderCache::sharedShaderCache()
{
    if (!s_sharedShaderCache) {
        s_sharedShaderCache = new CCShaderCache();
        s_sharedShaderCache->init();
    }
    return s_sharedShaderCache;
}

void CCShaderCache::purgeSharedShaderCache()
{
    CC_SAFE_RELEASE_NULL(s_sharedShaderCache);
}

bool CCShaderCache::init()
{
    // Running init again drops the old dictionary first and builds a fresh set of programs.
    CC_SAFE_RELEASE(m_pPrograms);
    m_pPrograms = new CCDictionary();
    loadDefaultShaders();
    return true;
}

void CCShaderCache::loadDefaultShaders()
{
    for (int type = 0; type < kCCShaderType_MAX; ++type) {
        CCGLProgram* program = new CCGLProgram();
        loadDefaultShader(program, type);
        m_pPrograms->setObject(program, kDefaultShaders[type].key);
        // Gives up the reference from new, leaving the dictionary as the owner; without this the
        // program would outlive a purge.
        program->release();
    }
}

void CCShaderCache::loadDefaultShader(CCGLProgram* program, int type)
{
    // The type indexes the table directly, so negative values and kCCShaderType_MAX itself must be
    // turned away here.
    if (!program || type < 0 || type >= kCCShaderType_MAX)
        return;
    const DefaultShader& shader = kDefaultShaders[type];
    program->initWithVertexShaderByteArray(*shader.vertex, *shader.fragment);
    // All four slots are visited and empty ones passed over. Two names may share an index, as with
    // the two spellings of the texture attribute, because a name the shader does not use has no
    // effect on the link.
    for (const AttributeBinding& binding : shader.attributes) {
        if (binding.name)
            program->addAttribute(binding.name, binding.index);
    }
    // The bindings above count only if made before link, and uniform locations can be read only
    // after it, so these steps cannot be reordered.
    program->link();
    program->updateUniforms();
}

CCGLProgram* CCShaderCache::programForKey(const char* key)
{
    if (!key || !m_pPrograms)
        return nullptr;
    // The cast relies on loadDefaultShaders storing nothing but CCGLProgram objects. No reference
    // is added here for the caller, so one that keeps the program beyond a purge must retain it.
    return static_cast<CCGLProgram*>(m_pPrograms->objectForKey(key));
}

} // namespace cc
