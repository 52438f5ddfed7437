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

bool CGoods::json_decode(json_t* pObject)
{
    m_strOrigName.clear();
    m_strUUID.clear();
    m_mapProperty.clear();
    json_t* pName = json_object_get(pObject, "origname");
    json_t* pUUID = json_object_get(pObject, "uuid");
    json_t* pArray = json_object_get(pObject, "propertyarray");
    if (!json_is_string(pName) || !json_is_string(pUUID) || !json_is_array(pArray)) {
        return false;
    }
    m_strOrigName = json_string_value(pName);
    m_strUUID = json_string_value(pUUID);
    for (size_t i = 0; i < json_array_size(pArray); ++i) {
        json_t* pEntry = json_array_get(pArray, i);
        json_t* pID = json_object_get(pEntry, "pid");
        json_t* pValue = json_object_get(pEntry, "pvalue");
        if (json_is_integer(pID) && json_is_integer(pValue)) {
            m_mapProperty[static_cast<int>(json_integer_value(pID))] = static_cast<int>(json_integer_value(pValue));
        }
    }
    SetName(m_strOrigName.c_str());
    return true;
}

bool CGoods::json_decode(const char* pszText)
{
    json_t* pRoot = pszText ? json_loads(pszText, 0, nullptr) : nullptr;
    const bool bOk = pRoot && json_decode(pRoot);
    json_decref(pRoot);
    return bOk;
}

int CGoods::getEGP(int nProperty) const
{
    const auto it = m_mapProperty.find(nProperty);
    return it == m_mapProperty.end() ? 0 : it->second;
}

void CGoods::GetGoodsIconRenderId(int& nImageSetID, int& nIconID) const
{
    nImageSetID = -1;
    nIconID = -1;
    const zConfigTable* goods = GetGoodsTable();
    if (goods && goods->celln(m_strOrigName.c_str(), 1)) {
        nImageSetID = goods->cellToInt32(m_strOrigName.c_str(), "imagesetid");
        nIconID = goods->cellToInt32(m_strOrigName.c_str(), "iconid");
    }
}
