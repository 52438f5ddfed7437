/*
 * Holds the GLSL text of the built-in programs as string constants. Each stage is compiled with a
 * precision line and the common header in front, so the sources use CC_MVPMatrix without declaring
 * it. Vertex stages transform the position and pass colour or texture coordinates on through
 * varyings, and fragment stages combine them into the final colour. Attribute and uniform names
 * here must match the strings the C++ code binds and looks up.
 */
#include "shaders/ccShaders.h"

namespace cc {

// CC_Texture0 is not declared here, so each fragment stage that samples declares it. The newlines
// after the closing GLSL comment matter: without them the first line of the stage source would
// become part of the comment.
const char* const ccShaderCommonHeader =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "//CC INCLUDES END\n\n";

// Fragment stages run at low precision for colours on GL ES; texture
// coordinates stay at medium precision so large textures sample exactly.
#define CC_FRAG_PRECISION "#ifdef GL_ES\nprecision lowp float;\n#endif\n"

// Paired with several fragment stages, so renaming a varying or changing its type here means
// changing all of them, or their programs no longer link.
const char* const ccPositionTextureColor_vert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "varying lowp vec4 v_fragmentColor;\n"
    "varying mediump vec2 v_texCoord;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = CC_MVPMatrix * a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

// Tints by multiplying each channel: texel (1, 0.5, 0, 1) with colour (0.5, 0.5, 0.5, 1) gives
// (0.5, 0.25, 0, 1).
const char* const ccPositionTextureColor_frag =
    CC_FRAG_PRECISION
    "varying lowp vec4 v_fragmentColor;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);\n"
    "}\n";

// The test uses the product of both alphas: texel 0.8 with vertex 0.7 gives 0.56 and is dropped,
// while 0.8 with 1.0 is kept. A discarded fragment writes no depth or stencil either, unlike one
// that is merely transparent.
const char* const ccPositionTextureColorAlphaTest_frag =
    CC_FRAG_PRECISION
    "varying lowp vec4 v_fragmentColor;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform float CC_alpha_value;\n"
    "void main()\n"
    "{\n"
    "    vec4 c = texture2D(CC_Texture0, v_texCoord) * v_fragmentColor;\n"
    "    if (c.a <= 0.6)\n"
    "        discard;\n"
    "    gl_FragColor = c;\n"
    "}\n";

const char* const ccPositionColor_vert =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "varying lowp vec4 v_fragmentColor;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = CC_MVPMatrix * a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "}\n";

const char* const ccPositionColor_frag =
    CC_FRAG_PRECISION
    "varying lowp vec4 v_fragmentColor;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = v_fragmentColor;\n"
    "}\n";

// Takes no colour attribute, so the tint, if there is one, must come from a uniform in the
// fragment stage.
const char* const ccPositionTexture_vert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "varying mediump vec2 v_texCoord;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = CC_MVPMatrix * a_position;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

const char* const ccPositionTexture_frag =
    CC_FRAG_PRECISION
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = texture2D(CC_Texture0, v_texCoord);\n"
    "}\n";

// One tint for the whole draw. GL starts uniforms at zero, so the output is transparent black
// until u_color is set.
const char* const ccPositionTexture_uColor_frag =
    CC_FRAG_PRECISION
    "uniform vec4 u_color;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;\n"
    "}\n";

const char* const ccPositionTextureA8Color_frag =
    CC_FRAG_PRECISION
    "varying lowp vec4 v_fragmentColor;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = vec4(v_fragmentColor.rgb,\n"
    "                        v_fragmentColor.a * texture2D(CC_Texture0, v_texCoord).a);\n"
    "}\n";

// The colour is the same for each vertex, so interpolating it changes nothing. u_pointSize matters
// only when drawing points, and has to be set for them because it starts at zero.
const char* const ccPosition_uColor_vert =
    "attribute vec4 a_position;\n"
    "uniform vec4 u_color;\n"
    "uniform float u_pointSize;\n"
    "varying lowp vec4 v_fragmentColor;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = CC_MVPMatrix * a_position;\n"
    "    gl_PointSize = u_pointSize;\n"
    "    v_fragmentColor = u_color;\n"
    "}\n";

const char* const ccPosition_uColor_frag =
    CC_FRAG_PRECISION
    "varying lowp vec4 v_fragmentColor;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = v_fragmentColor;\n"
    "}\n";

// Multiplies rgb by alpha, so (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5); the result suits a
// blend function that expects premultiplied colour.
const char* const ccPositionLengthTextureColor_vert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texcoord;\n"
    "attribute vec4 a_color;\n"
    "varying lowp vec4 v_color;\n"
    "varying mediump vec2 v_texcoord;\n"
    "void main()\n"
    "{\n"
    "    v_color = vec4(a_color.rgb * a_color.a, a_color.a);\n"
    "    v_texcoord = a_texcoord;\n"
    "    gl_Position = CC_MVPMatrix * a_position;\n"
    "}\n";

// Draws a disc without a texture: the coordinate is a distance from the centre, with radius 1.
// (0.6, 0.8) has length 1, and step(0, 0) is 1, so the edge is kept; (1, 1) is about 1.41 away and
// all four channels become 0.
const char* const ccPositionLengthTextureColor_frag =
    CC_FRAG_PRECISION
    "varying lowp vec4 v_color;\n"
    "varying mediump vec2 v_texcoord;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));\n"
    "}\n";

// The factor scales alpha together with rgb, and the output is zero until f_colorScale is set.
const char* const ccPositionTextureColorScale_frag =
    CC_FRAG_PRECISION
    "varying lowp vec4 v_fragmentColor;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform float f_colorScale;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord) * f_colorScale;\n"
    "}\n";

// The weights add up to 1, so white stays white, while pure red becomes a grey of 0.299. The tint
// is applied before the conversion, so it affects only brightness and alpha.
const char* const ccPositionTextureColorGray_frag =
    CC_FRAG_PRECISION
    "varying lowp vec4 v_fragmentColor;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "void main()\n"
    "{\n"
    "    vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);\n"
    "    float g = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;\n"
    "    gl_FragColor = vec4(g, g, g, c.a);\n"
    "}\n";

// Scales only the texel's rgb and leaves alpha alone, unlike the Scale variant: with a factor of
// 1.5, a channel of 0.4 becomes 0.6 before the tint.
const char* const ccPositionTextureColorBright_frag =
    CC_FRAG_PRECISION
    "varying lowp vec4 v_fragmentColor;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform float CC_bright_value;\n"
    "void main()\n"
    "{\n"
    "    vec4 t = texture2D(CC_Texture0, v_texCoord);\n"
    "    t.rgb = t.rgb * CC_bright_value;\n"
    "    gl_FragColor = v_fragmentColor * t;\n"
    "}\n";

} // namespace cc
