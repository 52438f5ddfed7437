/*
 * Emulates the GL matrix state with three stacks and a pointer to the selected one. Most calls go
 * through lazyInitialize, which gives each stack a base identity, and then change the top of
 * current_stack in place. Pop never removes that base entry, so top stays usable once storage
 * exists.
 */
#include "km/GL/matrix.h"

#include <cstdio>

// All zero until first use, so kmGLFreeAll may run before anything was created: it then frees only
// null pointers.
km_mat4_stack modelview_matrix_stack = {0, 0, nullptr, nullptr};
km_mat4_stack projection_matrix_stack = {0, 0, nullptr, nullptr};
km_mat4_stack texture_matrix_stack = {0, 0, nullptr, nullptr};
km_mat4_stack* current_stack = nullptr;

namespace {

bool initialized = false;

void lazyInitialize()
{
    if (initialized)
        return;

    kmMat4 identity;
    kmMat4Identity(&identity);

    km_mat4_stack* stacks[] = {&modelview_matrix_stack, &projection_matrix_stack, &texture_matrix_stack};
    for (km_mat4_stack* s : stacks) {
        km_mat4_stack_initialize(s);
        // If the allocation failed, capacity is 0 and this push is dropped, leaving top null. The
        // callers test for that.
        km_mat4_stack_push(s, &identity);
    }
    current_stack = &modelview_matrix_stack;
    initialized = true;
}

km_mat4_stack* stackForMode(kmGLEnum mode)
{
    switch (mode) {
    case KM_GL_MODELVIEW:
        return &modelview_matrix_stack;
    case KM_GL_PROJECTION:
        return &projection_matrix_stack;
    case KM_GL_TEXTURE:
        return &texture_matrix_stack;
    default:
        return nullptr;
    }
}

// The current top after lazy initialisation; null only when storage could not be allocated.
kmMat4* currentTop()
{
    lazyInitialize();
    return current_stack->top;
}

} // namespace

void kmGLMatrixMode(kmGLEnum mode)
{
    lazyInitialize();
    if (km_mat4_stack* s = stackForMode(mode))
        current_stack = s;
}

void kmGLPushMatrix()
{
    if (kmMat4* top = currentTop())
        km_mat4_stack_push(current_stack, top);
}

void kmGLPopMatrix()
{
    if (!initialized)
        return;
    // One entry is the base identity slot. A count of 0, after a failed allocation, also ends
    // here.
    if (current_stack->item_count <= 1) {
        std::printf("CC: kmGLPopMatrix without a matching push, ignored\n");
        return;
    }
    km_mat4_stack_pop(current_stack);
}

void kmGLLoadIdentity()
{
    if (kmMat4* top = currentTop())
        kmMat4Identity(top);
}

void kmGLLoadMatrix(const kmMat4* m)
{
    if (kmMat4* top = currentTop())
        kmMat4Assign(top, m);
}

void kmGLMultMatrix(const kmMat4* m)
{
    // Output and left operand may be the same matrix because kmMat4Multiply finishes its result
    // before storing it.
    if (kmMat4* top = currentTop())
        kmMat4Multiply(top, top, m);
}

void kmGLTranslatef(float x, float y, float z)
{
    kmMat4* top = currentTop();
    if (!top)
        return;
    kmMat4 t;
    kmMat4Translation(&t, x, y, z);
    // Multiplying on the right applies the translation to a vertex before the transforms already
    // in top.
    kmMat4Multiply(top, top, &t);
}

void kmGLGetMatrix(kmGLEnum mode, kmMat4* out)
{
    lazyInitialize();
    km_mat4_stack* s = stackForMode(mode);
    if (s && s->top)
        kmMat4Assign(out, s->top);
}

void kmGLFreeAll()
{
    km_mat4_stack_release(&modelview_matrix_stack);
    km_mat4_stack_release(&projection_matrix_stack);
    km_mat4_stack_release(&texture_matrix_stack);
    // Makes the next lazyInitialize build the stacks again, which also resets the selection to
    // model-view.
    initialized = false;
    current_stack = nullptr;
}
