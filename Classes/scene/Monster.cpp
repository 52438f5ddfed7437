#include "scene/Monster.h"

CMonster::CMonster()
{
    m_property.nType = TYPE_MONSTER;
}
