/*
 * Wraps GL calls with a record of the last values set, and returns early when a call would repeat
 * them. One static struct holds the program, blend pair, texture per unit, vertex array object and
 * attribute switches, and each wrapper updates it alongside the GL call. Delete functions drop
 * matching records, and ccGLInvalidateStateCache drops most of them at once. The same wrappers
 * count live texture and buffer names. Vertex array objects stay inactive until ccGLSetProcLoader
 * finds their entry points.
 */
#include "shaders/ccGLStateCache.h"

#include "CCConfiguration.h"
#include "km/GL/matrix.h"

namespace cc {

namespace {

// The known flags are separate because 0 is a valid program or texture name to bind, so it cannot
// stand for "not recorded".
struct GLStateCache {
    GLuint program;
    bool programKnown;
    GLenum blendSrc;
    GLenum blendDst;
    bool blendKnown;
    GLuint textures[kCCMaxActiveTexture];
    bool textureKnown[kCCMaxActiveTexture];
    GLuint vao;
    bool attribPosition;
    bool attribColor;
    bool attribTexCoords;
};

GLStateCache s_state = {};  // everything unknown, no vertex array object, attributes off
// Names made by ccGLGenTexture and ccGLGenBuffers and not yet deleted.
int s_liveTextures = 0;
int s_liveBuffers = 0;

ccGLVertexArrayProcs s_vaoProcs = {nullptr, nullptr, nullptr};

// Touches GL only on a change. The cached flag is a reference into s_state, so the record follows
// the switch.
void setAttribArray(GLuint index, bool wanted, bool& cached)
{
    if (wanted == cached)
        return;
    if (wanted)
        glEnableVertexAttribArray(index);
    else
        glDisableVertexAttribArray(index);
    cached = wanted;
}

} // namespace

void ccGLInvalidateStateCache()
{
    kmGLFreeAll();
    s_state.programKnown = false;
    s_state.blendKnown = false;
    for (unsigned int i = 0; i < kCCMaxActiveTexture; ++i)
        s_state.textureKnown[i] = false;
    // These flags have no unknown state. Off matches a new context, where GL starts with the
    // arrays disabled.
    s_state.attribPosition = false;
    s_state.attribColor = false;
    s_state.attribTexCoords = false;
}

void ccGLUseProgram(GLuint program)
{
    if (s_state.programKnown && s_state.program == program)
        return;
    s_state.program = program;
    s_state.programKnown = true;
    glUseProgram(program);
}

void ccGLDeleteProgram(GLuint program)
{
    // GL may hand a deleted name out again. With the old record kept, ccGLUseProgram would take
    // the new program for the current one and skip the bind.
    if (s_state.programKnown && s_state.program == program)
        s_state.programKnown = false;
    glDeleteProgram(program);
}

void SetBlending(GLenum sfactor, GLenum dfactor)
{
    // Source times one plus destination times zero is just the source, so blending can be switched
    // off with the same result. This function keeps no record; ccGLBlendFunc stores the pair
    // before calling it.
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

void ccGLBlendFunc(GLenum sfactor, GLenum dfactor)
{
    if (s_state.blendKnown && s_state.blendSrc == sfactor && s_state.blendDst == dfactor)
        return;
    s_state.blendSrc = sfactor;
    s_state.blendDst = dfactor;
    s_state.blendKnown = true;
    SetBlending(sfactor, dfactor);
}

void ccGLBindTexture2D(GLuint textureId)
{
    ccGLBindTexture2DN(0, textureId);
}

void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId)
{
    if (textureUnit < kCCMaxActiveTexture) {
        // A hit returns before glActiveTexture, so the active unit stays as the last bind that
        // reached GL left it.
        if (s_state.textureKnown[textureUnit] && s_state.textures[textureUnit] == textureId)
            return;
        s_state.textures[textureUnit] = textureId;
        s_state.textureKnown[textureUnit] = true;
    }
    glActiveTexture(GL_TEXTURE0 + textureUnit);
    glBindTexture(GL_TEXTURE_2D, textureId);
}

void ccGLDeleteTexture(GLuint textureId)
{
    for (unsigned int i = 0; i < kCCMaxActiveTexture; ++i) {
        if (s_state.textureKnown[i] && s_state.textures[i] == textureId)
            s_state.textureKnown[i] = false;
    }
    glDeleteTextures(1, &textureId);
    // GL ignores deletion of name 0, and ccGLGenTexture does not count it, so the counter leaves
    // it out as well.
    if (textureId != 0) {
        --s_liveTextures;
    }
}

void ccGLGenTexture(GLuint* textureId)
{
    glGenTextures(1, textureId);
    if (*textureId != 0) {
        ++s_liveTextures;
    }
}

void ccGLGenBuffers(GLsizei n, GLuint* buffers)
{
    glGenBuffers(n, buffers);
    for (GLsizei i = 0; i < n; ++i) {
        s_liveBuffers += buffers[i] != 0 ? 1 : 0;
    }
}

void ccGLDeleteBuffers(GLsizei n, const GLuint* buffers)
{
    for (GLsizei i = 0; i < n; ++i) {
        s_liveBuffers -= buffers[i] != 0 ? 1 : 0;
    }
    glDeleteBuffers(n, buffers);
}

int ccGLLiveTextureCount()
{
    return s_liveTextures;
}

int ccGLLiveBufferCount()
{
    return s_liveBuffers;
}

void ccGLBindVAO(GLuint vaoId)
{
    // Without the entry point the record stays untouched too, so it does not claim a binding that
    // was not made.
    if (!s_vaoProcs.bindVertexArray || s_state.vao == vaoId)
        return;
    s_state.vao = vaoId;
    s_vaoProcs.bindVertexArray(vaoId);
}

void ccGLEnableVertexAttribs(unsigned int flags)
{
    // Attribute switches belong to the bound vertex array object, so object 0 must be bound for
    // the cached flags to apply. A mask of 5 (position 1 plus texture coordinates 4) then turns
    // colour off and the other two on.
    ccGLBindVAO(0);
    setAttribArray(kCCVertexAttrib_Position, (flags & kCCVertexAttribFlag_Position) != 0,
                   s_state.attribPosition);
    setAttribArray(kCCVertexAttrib_Color, (flags & kCCVertexAttribFlag_Color) != 0,
                   s_state.attribColor);
    setAttribArray(kCCVertexAttrib_TexCoords, (flags & kCCVertexAttribFlag_TexCoords) != 0,
                   s_state.attribTexCoords);
}

void ccSetProjectionMatrixDirty()
{
}

const ccGLVertexArrayProcs& ccGLVertexArrays()
{
    return s_vaoProcs;
}

void ccGLSetProcLoader(void* (*loader)(const char* name))
{
    // Cleared first, so a null loader, a missing extension or a partial lookup leaves binding
    // disabled.
    s_vaoProcs = ccGLVertexArrayProcs{nullptr, nullptr, nullptr};
    if (!loader || !CCConfiguration::sharedConfiguration()->supportsShareableVAO())
        return;
    ccGLVertexArrayProcs procs;
    procs.genVertexArrays =
        reinterpret_cast<void (*)(GLsizei, GLuint*)>(loader("glGenVertexArraysOES"));
    procs.bindVertexArray = reinterpret_cast<void (*)(GLuint)>(loader("glBindVertexArrayOES"));
    procs.deleteVertexArrays =
        reinterpret_cast<void (*)(GLsizei, const GLuint*)>(loader("glDeleteVertexArraysOES"));
    // All three or none: a half-resolved set would bind arrays that cannot be made.
    if (procs.genVertexArrays && procs.bindVertexArray && procs.deleteVertexArrays)
        s_vaoProcs = procs;
}

} // namespace cc
