#include "cocoa/CCGeometry.h"

// The geometry records are header-only.
