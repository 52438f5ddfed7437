// Conformance of the two script packages with their name lists
// (tests/fixtures/LuaInterface/*.names): every registered type, constant, class,
// function and class member must be in its package's list, constants with the
// listed values. Names of the list not registered yet are printed, not failed.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "LuaInterface/LuaPackages.h"

namespace {

struct Names {
    std::set<std::string> entries;             // "type X", "class X", "function X", "member C N"
    std::map<std::string, std::string> consts;  // path -> value
};

Names ReadList(const std::string& file)
{
    Names n;
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << file;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream ls(line);
        std::string kind, a, b;
        ls >> kind >> a >> b;
        if (kind == "const") {
            n.consts[a] = b;
        } else if (kind == "type") {
            n.entries.insert("type " + line.substr(5));
        } else if (kind == "member") {
            n.entries.insert("member " + a + " " + b);
        } else {
            n.entries.insert(kind + " " + a);
        }
    }
    return n;
}

std::string Number(lua_State* L, int idx)
{
    std::ostringstream os;
    os.precision(17);
    os << lua_tonumber(L, idx);
    return os.str();
}

// The type name of a class table, or "" for any other table.
std::string ClassName(lua_State* L, int idx)
{
    lua_pushvalue(L, idx);
    lua_rawget(L, LUA_REGISTRYINDEX);
    std::string name = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return name;
}

void WalkClass(lua_State* L, int idx, const std::string& path, Names& out, int depth);

// Variables of a module or class live in its ".get" table.
void AddVariables(lua_State* L, int idx, const std::string& entryPrefix, Names& out)
{
    lua_getfield(L, idx, ".get");
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            if (lua_type(L, -2) == LUA_TSTRING) {
                out.entries.insert(entryPrefix + lua_tostring(L, -2));
            }
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}

// Walks a module table: constants, functions, classes and sub-modules.
void WalkModule(lua_State* L, int idx, const std::string& prefix, const std::set<std::string>& skip, Names& out,
                int depth)
{
    idx = lua_gettop(L) - (lua_gettop(L) - idx);
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            const std::string key = lua_tostring(L, -2);
            const std::string path = prefix + key;
            if (!skip.count(key) && key.compare(0, 1, ".") != 0) {
                const int t = lua_type(L, -1);
                if (t == LUA_TNUMBER) {
                    out.consts[path] = Number(L, -1);
                } else if (t == LUA_TFUNCTION) {
                    out.entries.insert("function " + path);
                } else if (t == LUA_TTABLE && depth < 4) {
                    if (!ClassName(L, lua_gettop(L)).empty()) {
                        WalkClass(L, lua_gettop(L), path, out, depth + 1);
                    } else {
                        WalkModule(L, lua_gettop(L), path + ".", {}, out, depth + 1);
                    }
                }
            }
        }
        lua_pop(L, 1);
    }
    AddVariables(L, idx, "function " + prefix, out);
}

void WalkClass(lua_State* L, int idx, const std::string& path, Names& out, int depth)
{
    out.entries.insert("class " + path);
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            const std::string key = lua_tostring(L, -2);
            const bool bEvent = key.compare(0, 2, "__") == 0 || key == ".collector" || key == ".get" || key == ".set";
            if (!bEvent) {
                if (lua_isfunction(L, -1)) {
                    out.entries.insert("member " + path + " " + key);
                } else if (lua_istable(L, -1) && !ClassName(L, lua_gettop(L)).empty() && depth < 4) {
                    WalkClass(L, lua_gettop(L), path + "." + key, out, depth + 1);
                }
            }
        }
        lua_pop(L, 1);
    }
    AddVariables(L, idx, "member " + path + " ", out);
}

// Everything a package put into a state beside the Lua libraries.
Names Registered(bool bFull)
{
    Names out;
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    std::set<std::string> skip = {"tolua"};
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX)) {
        skip.insert(lua_tostring(L, -2));
        lua_pop(L, 1);
    }
    if (bFull) {
        tolua_LuaInterface_open(L);
    } else {
        tolua_LuaScene_open(L);
    }
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    WalkModule(L, lua_gettop(L), "", skip, out, 0);
    lua_pop(L, 1);
    // Type names: the registry maps each type's metatable to its name.
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX)) {
        if (lua_istable(L, -2) && lua_isstring(L, -1)) {
            const std::string name = lua_tostring(L, -1);
            if (name.compare(0, 6, "const ") != 0 && name != "tolua_commonclass") {  // the run time's own
                out.entries.insert("type " + name);
            }
        }
        lua_pop(L, 1);
    }
    lua_close(L);
    return out;
}

void Conform(const char* package, bool bFull, const Names* pFullList)
{
    const Names list = ReadList(std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/LuaInterface/" + package + ".names");
    const Names got = Registered(bFull);
    for (const std::string& e : got.entries) {
        const bool bFullOnly = pFullList && pFullList->entries.count(e);
        EXPECT_TRUE(list.entries.count(e)) << package << ": not in its list: " << e
                                           << (bFullOnly ? " (a name of the full package only)" : "");
    }
    for (const auto& c : got.consts) {
        auto it = list.consts.find(c.first);
        if (it == list.consts.end()) {
            ADD_FAILURE() << package << ": constant not in its list: " << c.first;
        } else {
            EXPECT_EQ(it->second, c.second) << package << ": value of " << c.first;
        }
    }
    std::map<std::string, std::vector<std::string>> missing;
    for (const std::string& e : list.entries) {
        if (!got.entries.count(e)) {
            missing[e.substr(0, e.find(' '))].push_back(e.substr(e.find(' ') + 1));
        }
    }
    for (const auto& c : list.consts) {
        if (!got.consts.count(c.first)) {
            missing["const"].push_back(c.first);
        }
    }
    std::ostringstream report;
    report << package << ": registered " << got.entries.size() + got.consts.size() << " of "
           << list.entries.size() + list.consts.size() << " names\n";
    for (const auto& m : missing) {
        report << "  missing " << m.first << " (" << m.second.size() << "):";
        for (const std::string& n : m.second) {
            report << ' ' << n;
        }
        report << '\n';
    }
    std::cout << report.str();
}

TEST(ScriptConformance, FullPackageMatchesItsList)
{
    Conform("LuaInterface", true, nullptr);
}

TEST(ScriptConformance, ScenePackageMatchesItsListAndHoldsNoFullPackageName)
{
    const Names full = ReadList(std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/LuaInterface/LuaInterface.names");
    Conform("LuaScene", false, &full);
}

}  // namespace
