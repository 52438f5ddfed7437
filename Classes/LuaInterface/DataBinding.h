#pragma once
// Included by the full package's bindings of the data tables: a table that a
// script makes with new starts empty, with no name.

#include "LuaInterface/LuaBindingSupport.h"
#include "data/PropertyRecords.h"
#include "data/zConfigDB.h"

template <>
struct LuaMake<zConfigTable> {
    static zConfigTable* New() { return new zConfigTable(""); }
    static void Delete(zConfigTable* p) { delete p; }
};
