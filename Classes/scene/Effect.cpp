#include "scene/Effect.h"

CEffect::CEffect()
{
    m_property.nType = TYPE_EFFECT;
}
