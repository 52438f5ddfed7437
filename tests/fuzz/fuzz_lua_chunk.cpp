// Script acceptance: the update list's code lookup by file name and the chunk
// loader that every script text, module and loadstring goes through (it
// refuses precompiled chunks). Input: a file name, a new line, the script text.
// The text is compiled, never run.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "LuaInterface/ToLuaScript.h"
#include "interface/login/VersionUpdateCodes.h"
#include "vxResource/vxResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* p = reinterpret_cast<const char*>(data);
    const char* nl = static_cast<const char*>(memchr(p, '\n', size));
    const size_t nameLen = nl ? static_cast<size_t>(nl - p) : 0;
    const std::string name(p, nameLen);
    const char* text = nl ? nl + 1 : p;
    const size_t textLen = size - (text - p);

    versionupdate::g_fileName2Code["a\\b.lua.vxzpk"] = vx::resource::CMd5::MD5String(text, textLen);
    const std::string code = versionupdate::GetMd5CodeByFileName(name.c_str());
    (void)code;

    lua_State* L = luaL_newstate();
    const int status = LuaLoadScriptText(L, text, textLen, "fuzz");
    if (textLen > 0 && text[0] == '\x1b' && status == 0) {
        __builtin_trap();  // a precompiled chunk must never load
    }
    lua_close(L);
    return 0;
}
