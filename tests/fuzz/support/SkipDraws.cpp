// Linked into the libFuzzer programs only: the pages read the input and build
// every vertex of their frame as in the game, and the GL calls that would make
// the software rasteriser touch pixels (draws and clears) do nothing. Those
// took most of each run, which left a target a few dozen inputs a second.

#include <GLES2/gl2.h>

extern "C" {

GL_APICALL void GL_APIENTRY glClear(GLbitfield) {}

GL_APICALL void GL_APIENTRY glDrawArrays(GLenum, GLint, GLsizei) {}

GL_APICALL void GL_APIENTRY glDrawElements(GLenum, GLsizei, GLenum, const void*) {}

}
