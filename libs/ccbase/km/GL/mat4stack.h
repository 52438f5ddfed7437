#pragma once
// A growable stack of matrices. Storage starts at 30 entries and grows in steps
// of 50; it never shrinks, so a warmed-up stack does not allocate.

#include "km/mat4.h"

struct km_mat4_stack {
    int capacity;
    int item_count;
    kmMat4* top;   // the current matrix; null while the stack is empty
    kmMat4* stack; // storage for capacity matrices
};

// Capacity 30, empty. On allocation failure the capacity is 0 and pushes are dropped.
void km_mat4_stack_initialize(km_mat4_stack* stack);
// Copies m on top (m may point into the stack). Dropped with a console line when
// the storage cannot grow.
void km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* m);
// Removes the top entry; an empty stack stays empty.
void km_mat4_stack_pop(km_mat4_stack* stack);
// Frees the storage; capacity, count and top become 0 and null.
void km_mat4_stack_release(km_mat4_stack* stack);
