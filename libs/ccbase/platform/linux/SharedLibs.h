#pragma once
// Shared libraries opened on first use (dlopen) rather than at start-up. A
// user lists its functions in an X macro of (library, function) pairs and
// declares its table and opens it with the macros below; whatever is missing
// is named on the console and the table is refused, never the program.

namespace cc {

// Opens a library, which stays loaded; null, with the console line
// "<user>: <name> cannot be loaded (<reason>); <consequence>", when it cannot.
void* OpenSharedLib(const char* pszName, const char* pszUser, const char* pszConsequence);

// A function of an opened library; null, with the console line
// "<user>: <name> has no <function>; <consequence>", when it has none.
void* FindSharedLibFunction(void* pLib, const char* pszName, const char* pszFunction, const char* pszUser,
                            const char* pszConsequence);

}  // namespace cc

// A table member per function, of the function's own pointer type.
#define CC_SHARED_LIB_MEMBER(lib, name) decltype(&::name) name;

// Looks `name` up in handles.lib (file names.lib) into table.name; clears bOk
// when it is missing. Expects handles, names, table, bOk, pszUser and
// pszConsequence in scope.
#define CC_SHARED_LIB_LOOKUP(lib, name)                                                                        \
    table.name = reinterpret_cast<decltype(table.name)>(                                                     \
        ::cc::FindSharedLibFunction(handles.lib, names.lib, #name, pszUser, pszConsequence));                 \
    if (!table.name) {                                                                                         \
        bOk = false;                                                                                           \
    }
