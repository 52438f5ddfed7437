#pragma once
// Model-view, projection and texture matrix stacks in place of the fixed-function
// GL matrix state. Main thread only. Every call except kmGLPopMatrix and
// kmGLFreeAll creates the stacks on first use, each holding one identity, with
// the model-view stack current.

#include "km/GL/mat4stack.h"

typedef unsigned int kmGLEnum;

const kmGLEnum KM_GL_MODELVIEW = 0x1700;
const kmGLEnum KM_GL_PROJECTION = 0x1701;
const kmGLEnum KM_GL_TEXTURE = 0x1702;

extern km_mat4_stack modelview_matrix_stack;
extern km_mat4_stack projection_matrix_stack;
extern km_mat4_stack texture_matrix_stack;
// The stack kmGLMatrixMode selected; null before first use and after kmGLFreeAll.
extern km_mat4_stack* current_stack;

// Selects the stack for the calls below; any other mode changes nothing.
void kmGLMatrixMode(kmGLEnum mode);
// Pushes a copy of the current top.
void kmGLPushMatrix();
// Pops the current stack; its last entry is kept (with a console line).
void kmGLPopMatrix();
void kmGLLoadIdentity();
void kmGLLoadMatrix(const kmMat4* m);
// top = top · m
void kmGLMultMatrix(const kmMat4* m);
// top = top · translation(x, y, z)
void kmGLTranslatef(float x, float y, float z);
// Copies the top of the stack the mode names; any other mode leaves out as it was.
void kmGLGetMatrix(kmGLEnum mode, kmMat4* out);
// Releases the three stacks; the next call starts again from three identities.
void kmGLFreeAll();
