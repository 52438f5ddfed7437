#ifndef CC_SHADERS_CCSHADERS_H
#define CC_SHADERS_CCSHADERS_H

// Built-in GLSL ES 1.00 sources of the shader cache's programs. Each is the
// program's own text; CCGLProgram puts the precision line and the common
// header with the CC_ uniforms in front of it.

namespace cc {

extern const char* const ccShaderCommonHeader;

extern const char* const ccPositionTextureColor_vert;
extern const char* const ccPositionTextureColor_frag;
extern const char* const ccPositionTextureColorAlphaTest_frag;
extern const char* const ccPositionColor_vert;
extern const char* const ccPositionColor_frag;
extern const char* const ccPositionTexture_vert;
extern const char* const ccPositionTexture_frag;
extern const char* const ccPositionTexture_uColor_frag;
extern const char* const ccPositionTextureA8Color_frag;
extern const char* const ccPosition_uColor_vert;
extern const char* const ccPosition_uColor_frag;
extern const char* const ccPositionLengthTextureColor_vert;
extern const char* const ccPositionLengthTextureColor_frag;
extern const char* const ccPositionTextureColorScale_frag;
extern const char* const ccPositionTextureColorGray_frag;
extern const char* const ccPositionTextureColorBright_frag;

} // namespace cc

#endif
