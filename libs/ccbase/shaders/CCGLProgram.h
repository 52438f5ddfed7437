#ifndef CC_SHADERS_CCGLPROGRAM_H
#define CC_SHADERS_CCGLPROGRAM_H

// One compiled and linked GL program with its built-in uniforms and a cache of
// the values last sent to each uniform, so unchanged uniforms cost no GL call.

#include <vector>

#include <GLES2/gl2.h>

#include "cocoa/CCObject.h"

namespace cc {

// Built-in uniform slots of a program.
enum {
    kCCUniformPMatrix,
    kCCUniformMVMatrix,
    kCCUniformMVPMatrix,
    kCCUniformTime,
    kCCUniformSinTime,
    kCCUniformCosTime,
    kCCUniformRandom01,
    kCCUniformSampler,
    kCCUniform_MAX,
};

// Shader cache keys.
#define kCCShader_PositionTextureColor "ShaderPositionTextureColor"
#define kCCShader_PositionTextureColorAlphaTest "ShaderPositionTextureColorAlphaTest"
#define kCCShader_PositionColor "ShaderPositionColor"
#define kCCShader_PositionTexture "ShaderPositionTexture"
#define kCCShader_PositionTexture_uColor "ShaderPositionTexture_uColor"
#define kCCShader_PositionTextureA8Color "ShaderPositionTextureA8Color"
#define kCCShader_Position_uColor "ShaderPosition_uColor"
#define kCCShader_PositionLengthTextureColor "ShaderPositionLengthTextureColor"
#define kCCShader_PositionTextureColor_Scale "Shader_PositionTextureColor_Scale"
#define kCCShader_PositionTextureColor_Gray "ShaderPositionTextureColor_Gray"
#define kCCShader_PositionTextureColor_Bright "ShaderPositionTextureColor_Bright"

// Built-in uniform names.
#define kCCUniformPMatrix_s "CC_PMatrix"
#define kCCUniformMVMatrix_s "CC_MVMatrix"
#define kCCUniformMVPMatrix_s "CC_MVPMatrix"
#define kCCUniformTime_s "CC_Time"
#define kCCUniformSinTime_s "CC_SinTime"
#define kCCUniformCosTime_s "CC_CosTime"
#define kCCUniformRandom01_s "CC_Random01"
#define kCCUniformSampler_s "CC_Texture0"

// Attribute names.
#define kCCAttributeNameColor "a_color"
#define kCCAttributeNamePosition "a_position"
#define kCCAttributeNameTexCoord "a_texCoord"

class CCGLProgram : public CCObject {
public:
    CCGLProgram();
    virtual ~CCGLProgram();

    // Creates the program and compiles and attaches each given stage. False (with a
    // console line carrying GL's log) when a given stage does not compile.
    bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray,
                                       const GLchar* fShaderByteArray);
    // Creates, sources (precision line, common header, source) and compiles one
    // stage into *shader. False for a null source or a failed compile (console
    // line with GL's log; *shader is then 0).
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);
    // Binds an attribute name to an index; only effective before link().
    void addAttribute(const char* attributeName, GLuint index);
    // Links and deletes both shaders. False (with a console line) when GL refuses the link.
    bool link();
    // Reads the built-in uniform locations and points CC_Texture0 at unit 0.
    void updateUniforms();
    void use();

    // True when the location is valid and the bytes differ from the last ones sent
    // (the cache then holds them); false for a negative location or equal bytes.
    bool updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes);

    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats,
                                   unsigned int numberOfArrays);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                         unsigned int numberOfMatrices);

    // Sends projection, model-view and their product from the km stacks, and the
    // time and random uniforms when the program has them.
    void setUniformsForBuiltins();

    GLuint getProgram() const { return m_uProgram; }
    // Location of a built-in uniform slot (kCCUniform...), -1 when the program lacks it.
    GLint getUniformLocation(int slot) const;

private:
    CCGLProgram(const CCGLProgram&) = delete;
    CCGLProgram& operator=(const CCGLProgram&) = delete;

    // One cached uniform value; programs have a handful, so a flat list is searched.
    struct UniformValue {
        GLint location;
        std::vector<unsigned char> bytes;
    };

    GLuint m_uProgram;
    GLuint m_uVertShader;
    GLuint m_uFragShader;
    GLint m_uUniforms[kCCUniform_MAX];
    std::vector<UniformValue> m_pHashForUniforms;
    bool m_bUsesTime;
};

} // namespace cc

#endif
