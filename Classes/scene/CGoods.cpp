#include "scene/CGoods.h"

#include "data/zConfigDB.h"

std::map<std::string, int> maporigname2id;

CGoods::CGoods()
{
    m_property.nType = TYPE_GOODS;
}

void CGoods::initnamedbtable()
{
    const zConfigTable* goods = zConfigDB::GetInstance()->gettable("goods");
    if (!goods) {
        return;
    }
    maporigname2id.clear();
    for (const auto& row : goods->rows()) {
        maporigname2id[row.first] = goods->cellToInt32(row.first.c_str(), "index");
    }
}
