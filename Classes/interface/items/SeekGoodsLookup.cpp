// The goods look-up of the ways-to-get pages.

#include "interface/items/SeekGoodsLookup.h"

#include "data/zConfigDB.h"

bool CSeekGoodsLookup::HasGoodsRow() const
{
    const zConfigTable* pGoods = GetGoodsTable();
    return pGoods && !m_strGoods.empty() && pGoods->celln(m_strGoods.c_str(), 1) != nullptr;
}
