#pragma once
// An item, owned by the role or dropped in a scene: its goods-table key, its
// unique id and its property values, decoded from the server's goods JSON.

#include <jansson.h>

#include <map>
#include <string>

#include "scene/GameObject.h"

// Goods-table row key (original name) -> its "index" cell.
extern std::map<std::string, int> maporigname2id;

enum EGoodProperty {
    EGP_GOODSTYPE = 2,
    EGP_CURRENTACCOUNT = 101,
};

class CGoods : public CGameObject {
public:
    CGoods();
    ~CGoods() override = default;

    // Rebuilds maporigname2id from the "goods" table; nothing without the table.
    static void initnamedbtable();

    // Fills the item from {"origname", "uuid", "propertyarray": [{"pid", "pvalue"}]};
    // false (the item emptied) when a key is missing or of the wrong type.
    bool json_decode(json_t* pObject);
    // The same over a JSON text.
    bool json_decode(const char* pszText);

    const std::string& GetUUID() const { return m_strUUID; }
    const std::string& GetOrigName() const { return m_strOrigName; }
    int getEGP(int nProperty) const;
    void setEGP(int nProperty, int nValue) { m_mapProperty[nProperty] = nValue; }
    // Image-set and icon ids of the goods table row; -1 when unknown.
    void GetGoodsIconRenderId(int& nImageSetID, int& nIconID) const;

    // Dropped goods: the pick-up plays the local effect without asking the server.
    bool m_bSendPickUp = true;
    int m_nDropCount = 0;

private:
    std::string m_strOrigName;
    std::string m_strUUID;
    std::map<int, int> m_mapProperty;
};
