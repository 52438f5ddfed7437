/*
 * Stores matrices in one malloc block, with top pointing at the last used entry. Push copies, then
 * enlarges the block once it is full; pop only moves the count and top. Since growth replaces the
 * block, a top pointer saved by a caller does not survive a push.
 */
#include "km/GL/mat4stack.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int kInitialCapacity = 30;
const int kIncrement = 50;

} // namespace

void km_mat4_stack_initialize(km_mat4_stack* stack)
{
    stack->stack = static_cast<kmMat4*>(std::malloc(sizeof(kmMat4) * kInitialCapacity));
    stack->capacity = stack->stack ? kInitialCapacity : 0;
    stack->item_count = 0;
    stack->top = nullptr;
    if (!stack->stack)
        std::printf("CC: matrix stack: out of memory\n");
}

void km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* m)
{
    if (stack->item_count >= stack->capacity) {
        std::printf("CC: matrix stack full (%d entries), push dropped\n", stack->item_count);
        return;
    }
    // Copied before any growth, because m may point into the block that growing frees.
    stack->stack[stack->item_count] = *m;
    stack->top = &stack->stack[stack->item_count];
    ++stack->item_count;

    // Grow as soon as the last slot is taken, so the next push always has room.
    if (stack->item_count == stack->capacity) {
        // Capacities run 30, 80, 130 and so on.
        const int capacity = stack->capacity + kIncrement;
        kmMat4* storage = static_cast<kmMat4*>(std::malloc(sizeof(kmMat4) * capacity));
        if (!storage) {
            std::printf("CC: matrix stack: out of memory growing to %d entries\n", capacity);
            // The old block and the entry just pushed stay valid. The stack is now full, so
            // further pushes are dropped until a pop makes room.
            return;
        }
        std::memcpy(storage, stack->stack, sizeof(kmMat4) * stack->item_count);
        std::free(stack->stack);
        stack->stack = storage;
        stack->capacity = capacity;
        // top still pointed into the freed block.
        stack->top = &stack->stack[stack->item_count - 1];
    }
}

void km_mat4_stack_pop(km_mat4_stack* stack)
{
    if (stack->item_count <= 0)
        return;
    --stack->item_count;
    stack->top = stack->item_count > 0 ? &stack->stack[stack->item_count - 1] : nullptr;
}

void km_mat4_stack_release(km_mat4_stack* stack)
{
    std::free(stack->stack);
    stack->stack = nullptr;
    stack->top = nullptr;
    stack->capacity = 0;
    stack->item_count = 0;
}
