#include "scene/CGoods.h"

CGoods::CGoods()
{
    m_property.nType = TYPE_GOODS;
}
