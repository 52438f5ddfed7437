// CSV table reader: arbitrary bytes parsed as one table file, then looked up.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/zConfigDB.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zConfigDB* db = zConfigDB::GetInstance();
    g_maxdbtableBufferSize = 4096;  // small blocks so that block changes are reached
    db->loadtableFromMemory("fuzz", reinterpret_cast<const char*>(data), size);
    if (const zConfigTable* t = db->gettable("fuzz")) {
        std::vector<const char*> row;
        for (const auto& r : t->rows()) {
            for (const auto& c : t->columns()) {
                (void)t->cellToInt32(r.first.c_str(), c.first.c_str());
                (void)t->cellindex(c.first.c_str(), t->cell(r.first.c_str(), c.first.c_str()));
            }
            (void)t->celln(r.first.c_str(), t->columnCount() + 1);
            t->row(r.first.c_str(), row);
        }
        (void)t->cell(4294967295u, "");
    }
    db->Destroy();
    return 0;
}
