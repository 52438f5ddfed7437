/*
 * Builds a GL program from vertex and fragment source and sends uniform values to it, skipping a
 * value whose bytes match the last ones sent. The expected order is initWithVertexShaderByteArray,
 * addAttribute, link, updateUniforms; after that use makes the program current and the setters may
 * run. Each setter passes its bytes through updateUniformLocation and calls GL only when that
 * returns true. glUniform calls act on the current program while the cache belongs to this object,
 * so use must come before a setter. Program binding and deletion go through the GL state cache to
 * keep its record of the current program right.
 */
#include "shaders/CCGLProgram.h"

#include <cmath>
#include <cstring>

#include "CCDirector.h"
#include "km/GL/matrix.h"
#include "km/mat4.h"
#include "platform/CCCommon.h"
#include "platform/CCRandom.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccShaders.h"

namespace cc {

namespace {

const char* const kVertexPrecision = "precision highp float;\n";
// GLSL ES gives fragment stages no default float precision, and the common header declares float
// matrices and vectors, so a precision line has to come before it.
const char* const kFragmentPrecision = "precision mediump float;\n";

// GL's info log of a shader or program; empty when GL keeps none.
std::vector<char> shaderInfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The buffer is zero-filled and has at least one byte, so data() is a terminated string even
    // when GL reports length 0 and nothing is copied.
    std::vector<char> log(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    if (length > 0) {
        if (isProgram)
            glGetProgramInfoLog(object, length, nullptr, log.data());
        else
            glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return log;
}

} // namespace

CCGLProgram::CCGLProgram()
    : m_uProgram(0), m_uVertShader(0), m_uFragShader(0), m_bUsesTime(false)
{
    // -1 is GL's answer for a missing uniform, so until updateUniforms runs the built-in slots are
    // treated as absent and updateUniformLocation refuses them.
    for (GLint& location : m_uUniforms)
        location = -1;
}

CCGLProgram::~CCGLProgram()
{
    // The shader names are still set only if link has not run, since link deletes both and zeroes
    // them.
    if (m_uVertShader)
        glDeleteShader(m_uVertShader);
    if (m_uFragShader)
        glDeleteShader(m_uFragShader);
    if (m_uProgram)
        ccGLDeleteProgram(m_uProgram);
}

bool CCGLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray,
                                                const GLchar* fShaderByteArray)
{
    if (m_uProgram)
        ccGLDeleteProgram(m_uProgram);
    m_uProgram = glCreateProgram();
    m_uVertShader = m_uFragShader = 0;
    bool compiled = true;

    // A null source leaves its stage out without counting as a failure. When the vertex stage
    // fails the fragment stage is still compiled, so one run logs the errors of both.
    if (vShaderByteArray) {
        if (compileShader(&m_uVertShader, GL_VERTEX_SHADER, vShaderByteArray))
            glAttachShader(m_uProgram, m_uVertShader);
        else
            compiled = false;
    }
    if (fShaderByteArray) {
        if (compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fShaderByteArray))
            glAttachShader(m_uProgram, m_uFragShader);
        else
            compiled = false;
    }

    // Cached bytes describe the previous program. A new program's uniforms start at zero, so an
    // old entry with equal bytes would suppress a send that the new program needs.
    m_pHashForUniforms.clear();
    return compiled;
}

bool CCGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source)
{
    *shader = 0;
    if (!source)
        return false;

    // GL joins the three strings in this order. The null length array passed to glShaderSource
    // means that each one is zero-terminated.
    const GLchar* sources[] = {
        type == GL_VERTEX_SHADER ? kVertexPrecision : kFragmentPrecision,
        ccShaderCommonHeader,
        source,
    };
    GLuint created = glCreateShader(type);
    glShaderSource(created, 3, sources, nullptr);
    glCompileShader(created);

    GLint status = GL_FALSE;
    glGetShaderiv(created, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        std::vector<char> log = shaderInfoLog(created, false);
        CCLog("GL program: %s shader failed to compile: %s",
              type == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(created);
        return false;
    }
    *shader = created;
    return true;
}

void CCGLProgram::addAttribute(const char* attributeName, GLuint index)
{
    // GL records the binding in the program and applies it at the next link, so the index does not
    // depend on how the linker would number attributes.
    glBindAttribLocation(m_uProgram, index, attributeName);
}

bool CCGLProgram::link()
{
    glLinkProgram(m_uProgram);

    // A linked program keeps its own executable, and GL holds a deleted shader until it is no
    // longer attached. Deleting before the status check covers a failed link too, and zeroing the
    // names keeps the destructor from deleting them again.
    if (m_uVertShader)
        glDeleteShader(m_uVertShader);
    if (m_uFragShader)
        glDeleteShader(m_uFragShader);
    m_uVertShader = m_uFragShader = 0;

    GLint status = GL_FALSE;
    glGetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        std::vector<char> log = shaderInfoLog(m_uProgram, true);
        CCLog("GL program %u failed to link: %s", m_uProgram, log.data());
        return false;
    }
    return true;
}

void CCGLProgram::updateUniforms()
{
    // Locations exist only after a link. GL also returns -1 for a uniform that is declared but not
    // used, which is how the common header can declare more than a given program needs.
    m_uUniforms[kCCUniformPMatrix] = glGetUniformLocation(m_uProgram, kCCUniformPMatrix_s);
    m_uUniforms[kCCUniformMVMatrix] = glGetUniformLocation(m_uProgram, kCCUniformMVMatrix_s);
    m_uUniforms[kCCUniformMVPMatrix] = glGetUniformLocation(m_uProgram, kCCUniformMVPMatrix_s);
    m_uUniforms[kCCUniformTime] = glGetUniformLocation(m_uProgram, kCCUniformTime_s);
    m_uUniforms[kCCUniformSinTime] = glGetUniformLocation(m_uProgram, kCCUniformSinTime_s);
    m_uUniforms[kCCUniformCosTime] = glGetUniformLocation(m_uProgram, kCCUniformCosTime_s);
    m_uUniforms[kCCUniformRandom01] = glGetUniformLocation(m_uProgram, kCCUniformRandom01_s);
    m_uUniforms[kCCUniformSampler] = glGetUniformLocation(m_uProgram, kCCUniformSampler_s);

    m_bUsesTime = m_uUniforms[kCCUniformTime] != -1 || m_uUniforms[kCCUniformSinTime] != -1 ||
                  m_uUniforms[kCCUniformCosTime] != -1;

    // The program must be current before the sampler is set, because glUniform1i writes to the
    // current program.
    use();
    setUniformLocationWith1i(m_uUniforms[kCCUniformSampler], 0);
}

void CCGLProgram::use()
{
    ccGLUseProgram(m_uProgram);
}

GLint CCGLProgram::getUniformLocation(int slot) const
{
    if (slot < 0 || slot >= kCCUniform_MAX)
        return -1;
    return m_uUniforms[slot];
}

bool CCGLProgram::updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes)
{
    // Lets callers pass the location of a uniform the program lacks without checking it first.
    if (location < 0)
        return false;

    for (UniformValue& value : m_pHashForUniforms) {
        if (value.location != location)
            continue;
        // The comparison is bitwise and includes the size. Setting an int to 0 twice stores 4
        // bytes and returns true, then returns false; one matrix (64 bytes) followed by two (128
        // bytes) counts as a change. 0.0f and -0.0f differ in bits, so that change is sent.
        if (value.bytes.size() == bytes && std::memcmp(value.bytes.data(), data, bytes) == 0)
            return false;
        value.bytes.assign(static_cast<const unsigned char*>(data),
                           static_cast<const unsigned char*>(data) + bytes);
        // The new bytes are already recorded here, so a caller that gets true has to make the GL
        // call or the cache no longer matches GL.
        return true;
    }

    m_pHashForUniforms.push_back(UniformValue{location, {}});
    m_pHashForUniforms.back().bytes.assign(static_cast<const unsigned char*>(data),
                                           static_cast<const unsigned char*>(data) + bytes);
    return true;
}

void CCGLProgram::setUniformLocationWith1i(GLint location, GLint i1)
{
    if (updateUniformLocation(location, &i1, sizeof(i1)))
        glUniform1i(location, i1);
}

void CCGLProgram::setUniformLocationWith1f(GLint location, GLfloat f1)
{
    if (updateUniformLocation(location, &f1, sizeof(f1)))
        glUniform1f(location, f1);
}

void CCGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3,
                                           GLfloat f4)
{
    const GLfloat floats[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, floats, sizeof(floats)))
        glUniform4f(location, f1, f2, f3, f4);
}

void CCGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats,
                                            unsigned int numberOfArrays)
{
    // The size covers the whole array: two vectors are compared as 32 bytes, and a change in one
    // float resends both.
    if (updateUniformLocation(location, floats, sizeof(GLfloat) * 4 * numberOfArrays))
        glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                                  unsigned int numberOfMatrices)
{
    // GL_FALSE means no transpose, the only value GL ES 2 accepts, so the matrices must already be
    // column-major.
    if (updateUniformLocation(location, matrixArray, sizeof(GLfloat) * 16 * numberOfMatrices))
        glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE,
                           matrixArray);
}

void CCGLProgram::setUniformsForBuiltins()
{
    kmMat4 matrixP;
    kmMat4 matrixMV;
    kmMat4 matrixMVP;
    kmGLGetMatrix(KM_GL_PROJECTION, &matrixP);
    kmGLGetMatrix(KM_GL_MODELVIEW, &matrixMV);
    // Projection times model-view: a vertex multiplied by the product goes through model-view
    // first, then projection.
    kmMat4Multiply(&matrixMVP, &matrixP, &matrixMV);

    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformPMatrix], matrixP.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVMatrix], matrixMV.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVPMatrix], matrixMVP.mat, 1);

    if (m_bUsesTime) {
        CCDirector* director = CCDirector::sharedDirector();
        // Time is frames multiplied by the frame interval, not a clock reading. 120 frames at 1/60
        // s give 2.0, so CC_Time becomes (0.2, 2, 4, 8).
        float time = static_cast<float>(director->getTotalFrames() *
                                        director->getAnimationInterval());
        setUniformLocationWith4f(m_uUniforms[kCCUniformTime], time / 10.0f, time, time * 2,
                                 time * 4);
        setUniformLocationWith4f(m_uUniforms[kCCUniformSinTime], time / 8.0f, time / 4.0f,
                                 time / 2.0f, std::sin(time));
        setUniformLocationWith4f(m_uUniforms[kCCUniformCosTime], time / 8.0f, time / 4.0f,
                                 time / 2.0f, std::cos(time));
    }

    // The check also avoids drawing four random numbers for a program that has no use for them.
    if (m_uUniforms[kCCUniformRandom01] != -1) {
        setUniformLocationWith4f(m_uUniforms[kCCUniformRandom01], random::Float01(),
                                 random::Float01(), random::Float01(), random::Float01());
    }
}

} // namespace cc
