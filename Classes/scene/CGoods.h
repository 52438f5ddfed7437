#pragma once
// An item, owned or dropped. Only what the object pool and the goods table
// loader call is here so far.

#include <map>
#include <string>

#include "scene/GameObject.h"

// Goods-table row key (original name) -> its "index" cell.
extern std::map<std::string, int> maporigname2id;

class CGoods : public CGameObject {
public:
    CGoods();
    ~CGoods() override = default;

    // Rebuilds maporigname2id from the "goods" table; nothing without the table.
    static void initnamedbtable();
};
