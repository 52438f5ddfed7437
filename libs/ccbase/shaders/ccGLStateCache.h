#ifndef CC_SHADERS_CCGLSTATECACHE_H
#define CC_SHADERS_CCGLSTATECACHE_H

// Process-wide record of the GL state the engine last set, so that calls which
// would change nothing never reach GL. It trusts its own records: every program
// use, blend change, texture bind and attribute switch must go through here.
// Main thread only (the thread that owns the GL context).

#include <GLES2/gl2.h>

namespace cc {

// Fixed vertex attribute indices of every program.
enum {
    kCCVertexAttrib_Position = 0,
    kCCVertexAttrib_Color = 1,
    kCCVertexAttrib_TexCoords = 2,
};

// Masks for ccGLEnableVertexAttribs.
enum {
    kCCVertexAttribFlag_None = 0,
    kCCVertexAttribFlag_Position = 1 << 0,
    kCCVertexAttribFlag_Color = 1 << 1,
    kCCVertexAttribFlag_TexCoords = 1 << 2,
    kCCVertexAttribFlag_PosColorTex =
        kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color | kCCVertexAttribFlag_TexCoords,
};

// Texture units whose bindings are cached; binds on higher units go straight to GL.
const unsigned int kCCMaxActiveTexture = 16;

// Forgets everything (next calls always reach GL) and frees the km matrix stacks.
// The cached vertex array object is kept.
void ccGLInvalidateStateCache();

void ccGLUseProgram(GLuint program);
// Forgets the cached program when it is this one, then deletes it.
void ccGLDeleteProgram(GLuint program);

// (GL_ONE, GL_ZERO) disables blending; any other pair enables it with that function.
void ccGLBlendFunc(GLenum sfactor, GLenum dfactor);
void SetBlending(GLenum sfactor, GLenum dfactor);

void ccGLBindTexture2D(GLuint textureId);
void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId);
// Forgets the texture on every unit that holds it (GL unbinds a deleted texture), then deletes it.
void ccGLDeleteTexture(GLuint textureId);
// Makes one texture name, counted until ccGLDeleteTexture deletes it.
void ccGLGenTexture(GLuint* textureId);
// Buffer names made and deleted through these are counted the same way.
void ccGLGenBuffers(GLsizei n, GLuint* buffers);
void ccGLDeleteBuffers(GLsizei n, const GLuint* buffers);
// Texture and buffer names made through the functions above and not yet deleted.
int ccGLLiveTextureCount();
int ccGLLiveBufferCount();

// Vertex array objects through GL_OES_vertex_array_object; without the extension's
// entry points (see ccGLSetProcLoader) binding does nothing.
void ccGLBindVAO(GLuint vaoId);

// Enables exactly the attribute arrays named by the mask; unbinds any vertex array object first.
void ccGLEnableVertexAttribs(unsigned int flags);

// The projection is read from the km stacks at each draw; nothing to mark.
void ccSetProjectionMatrixDirty();

// Entry points of GL_OES_vertex_array_object, or all null when the context lacks them.
struct ccGLVertexArrayProcs {
    void (*genVertexArrays)(GLsizei n, GLuint* arrays);
    void (*bindVertexArray)(GLuint array);
    void (*deleteVertexArrays)(GLsizei n, const GLuint* arrays);
};
const ccGLVertexArrayProcs& ccGLVertexArrays();

// The platform layer hands over its GL entry-point lookup once the context exists
// (extension functions are not exported by the GL ES library). Resolves the
// vertex-array entry points when the context lists "vertex_array_object".
void ccGLSetProcLoader(void* (*loader)(const char* name));

} // namespace cc

#endif
