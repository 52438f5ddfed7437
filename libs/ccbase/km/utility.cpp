/*
 * Small scalar helpers; when an argument is NaN the comparisons in kmMin and kmMax fail and b is
 * returned.
 */
#include "km/utility.h"

kmScalar kmSQR(kmScalar x)
{
    return x * x;
}

kmScalar kmDegreesToRadians(kmScalar degrees)
{
    return degrees * 0.017453f;
}

kmScalar kmMin(kmScalar a, kmScalar b)
{
    return a < b ? a : b;
}

kmScalar kmMax(kmScalar a, kmScalar b)
{
    return a > b ? a : b;
}
