#pragma once
// An item, owned or dropped. For now only the shared index of the goods table
// that the table loader rebuilds.

#include <map>
#include <string>

// Goods-table row key (original name) -> its "index" cell.
extern std::map<std::string, int> maporigname2id;

class CGoods {
public:
    // Rebuilds maporigname2id from the "goods" table; nothing without the table.
    static void initnamedbtable();
};
