#pragma once
// Vector and matrix library and the GL matrix stacks, in one include.

#include "km/utility.h"
#include "km/vec2.h"
#include "km/vec3.h"
#include "km/vec4.h"
#include "km/mat4.h"
#include "km/plane.h"
#include "km/ray2.h"
#include "km/GL/mat4stack.h"
#include "km/GL/matrix.h"
