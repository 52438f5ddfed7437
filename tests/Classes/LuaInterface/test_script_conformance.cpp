// Conformance of the two script packages with their name lists
// (tests/fixtures/LuaInterface/*.names): every registered type, constant, class,
// function and class member must be in its package's list with the listed
// value, and every listed name must be registered.
// Signatures (LuaInterface.signatures): each listed function and member has,
// in each package that binds it, exactly the listed forms: parameter kinds,
// defaults and results.

#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <functional>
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
#include "PkgSignatures.h"
#include "VeilPaths.h"

namespace {

const std::string kFixtures = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/LuaInterface/";

struct Names {
    std::set<std::string> entries;             // "type X", "class X", "function X", "member C N"
    std::map<std::string, std::string> consts;  // path -> value
};

// One line of a list as its entry ("" for comments and blank lines).
std::string Entry(const std::string& line, Names* pConsts)
{
    if (line.empty() || line[0] == '#') {
        return "";
    }
    std::istringstream ls(line);
    std::string kind, a, b;
    ls >> kind >> a >> b;
    if (kind == "const") {
        if (pConsts) {
            pConsts->consts[a] = b;
        }
        return "const " + a;
    }
    if (kind == "type") {
        return "type " + line.substr(5);
    }
    if (kind == "member") {
        return "member " + a + " " + b;
    }
    return kind + " " + a;
}

Names ReadNames(const std::string& text)
{
    Names n;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::string e = Entry(line, &n);
        if (!e.empty() && e.compare(0, 6, "const ") != 0) {
            n.entries.insert(e);
        }
    }
    return n;
}

std::string ReadFile(const std::string& file)
{
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << file;
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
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

// A state with the Lua libraries and one package, as the package itself
// registers it (not the host's extra opaque types); the global names of the
// libraries are left out of the walk.
class PackageState {
public:
    explicit PackageState(bool bFull) : L(luaL_newstate())
    {
        luaL_openlibs(L);
        m_skip = {"tolua"};
        lua_pushnil(L);
        while (lua_next(L, LUA_GLOBALSINDEX)) {
            m_skip.insert(lua_tostring(L, -2));
            lua_pop(L, 1);
        }
        if (bFull) {
            tolua_LuaInterface_open(L);
        } else {
            tolua_LuaScene_open(L);
        }
    }
    ~PackageState() { lua_close(L); }

    Names Registered() const
    {
        Names out;
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        WalkModule(L, lua_gettop(L), "", m_skip, out, 0);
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
        return out;
    }

    lua_State* const L;

private:
    std::set<std::string> m_skip;
};

// Every way the package and its list disagree, one line each naming the entry.
std::vector<std::string> Problems(const Names& got, const Names& list, const Names* pFullList)
{
    std::vector<std::string> out;
    for (const std::string& e : got.entries) {
        if (list.entries.count(e)) {
            continue;
        }
        if (pFullList && pFullList->entries.count(e)) {
            out.push_back("a name of the full package only in the scene package: " + e);
        } else {
            out.push_back("registered but not in the list: " + e);
        }
    }
    for (const std::string& e : list.entries) {
        if (!got.entries.count(e)) {
            out.push_back("listed but not registered: " + e);
        }
    }
    for (const auto& c : got.consts) {
        auto it = list.consts.find(c.first);
        if (it == list.consts.end()) {
            out.push_back(pFullList && pFullList->consts.count(c.first)
                              ? "a constant of the full package only in the scene package: " + c.first
                              : "constant not in the list: " + c.first);
        } else if (it->second != c.second) {
            out.push_back("constant " + c.first + " is " + c.second + ", listed " + it->second);
        }
    }
    for (const auto& c : list.consts) {
        if (!got.consts.count(c.first)) {
            out.push_back("constant missing: " + c.first);
        }
    }
    return out;
}

struct Package {
    const char* name;
    bool bFull;
};

const Package kFull = {"LuaInterface", true};
const Package kScene = {"LuaScene", false};

std::vector<std::string> CheckPackage(const Package& p, const std::function<void(lua_State*)>& change = nullptr)
{
    PackageState state(p.bFull);
    if (change) {
        change(state.L);
    }
    const Names list = ReadNames(ReadFile(kFixtures + p.name + ".names"));
    const Names full = ReadNames(ReadFile(kFixtures + "LuaInterface.names"));
    return Problems(state.Registered(), list, p.bFull ? nullptr : &full);
}

void ExpectConforms(const Package& p)
{
    const std::vector<std::string> problems = CheckPackage(p);
    for (const std::string& s : problems) {
        ADD_FAILURE() << p.name << ": " << s;
    }
}

TEST(ScriptConformance, FullPackageMatchesItsLists)
{
    ExpectConforms(kFull);
}

TEST(ScriptConformance, ScenePackageMatchesItsListsAndHoldsNoFullPackageName)
{
    ExpectConforms(kScene);
}

int NoOp(lua_State*)
{
    return 0;
}

void SetGlobal(lua_State* L, const std::string& name, lua_CFunction f)
{
    if (f) {
        lua_pushcfunction(L, f);
    } else {
        lua_pushnil(L);
    }
    lua_setglobal(L, name.c_str());
}

// Each fault of a package or its lists is found and named.
TEST(ScriptConformance, EveryDisagreementFailsNamingTheEntry)
{
    // A function of the full list only (not in the scene list).
    const Names fullList = ReadNames(ReadFile(kFixtures + "LuaInterface.names"));
    const Names sceneList = ReadNames(ReadFile(kFixtures + "LuaScene.names"));
    std::string fullOnly;
    for (const std::string& e : fullList.entries) {
        if (e.compare(0, 9, "function ") == 0 && e.find('.') == std::string::npos && !sceneList.entries.count(e)) {
            fullOnly = e.substr(9);
            break;
        }
    }
    ASSERT_FALSE(fullOnly.empty());

    struct Case {
        const char* what;
        Package package;
        std::function<void(lua_State*)> change;
        std::string expected;
    };
    const Case cases[] = {
        {"a name in no list", kFull, [](lua_State* L) { SetGlobal(L, "NotAnyScriptName", NoOp); },
         "registered but not in the list: function NotAnyScriptName"},
        {"a listed name gone", kFull, [](lua_State* L) { SetGlobal(L, "PtInRectF", nullptr); },
         "listed but not registered: function PtInRectF"},
        {"a wrong constant", kFull,
         [](lua_State* L) {
             lua_pushnumber(L, 99);
             lua_setglobal(L, "TYPE_PLAYER");
         },
         "constant TYPE_PLAYER is 99, listed 1"},
        {"a missing constant", kScene,
         [](lua_State* L) {
             lua_pushnil(L);
             lua_setglobal(L, "TYPE_PLAYER");
         },
         "constant missing: TYPE_PLAYER"},
        {"a full-only name in the scene package", kScene, [&](lua_State* L) { SetGlobal(L, fullOnly, NoOp); },
         "a name of the full package only in the scene package: function " + fullOnly},
        {"a listed member gone", kFull,
         [](lua_State* L) {
             lua_getglobal(L, "CLuaActivityPage");
             lua_pushnil(L);
             lua_setfield(L, -2, "GetBeTouch");
             lua_pop(L, 1);
         },
         "listed but not registered: member CLuaActivityPage GetBeTouch"},
        {"a listed global gone from the scene package", kScene,
         [](lua_State* L) { SetGlobal(L, "SetFightScore", nullptr); },
         "listed but not registered: function SetFightScore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> problems = CheckPackage(c.package, c.change);
        bool bNamed = false;
        for (const std::string& s : problems) {
            bNamed = bNamed || s.find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(bNamed) << "expected: " << c.expected << "\nfirst problem: "
                            << (problems.empty() ? "(none)" : problems.front());
    }
}

// ---- signatures ----

const std::string kPackageDir = std::string(VEIL_SOURCE_DIR) + "/Classes/LuaInterface/";

using Forms = std::map<std::string, std::vector<std::string>>;  // "function X" or "member C X" -> forms

std::string SignatureKey(const std::string& line)
{
    return line.substr(0, line.find('('));
}

Forms GroupForms(const std::vector<std::string>& lines)
{
    Forms forms;
    for (const std::string& l : lines) {
        forms[SignatureKey(l)].push_back(l);
    }
    for (auto& f : forms) {
        std::sort(f.second.begin(), f.second.end());
    }
    return forms;
}

std::vector<std::string> ReadSignatures()
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(kFixtures + "LuaInterface.signatures"));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& forms)
{
    std::string s;
    for (const std::string& f : forms) {
        s += (s.empty() ? "" : " | ") + f.substr(f.find('('));
    }
    return s;
}

// Every way a package's declared forms and the listed ones disagree, one line
// each naming the entry. The full package must bind every listed name with
// exactly the listed forms; the scene package binds a subset of the names and
// of their forms.
std::vector<std::string> SignatureProblems(const std::vector<std::string>& declared,
                                           const std::vector<std::string>& listed, bool bFull)
{
    const Forms got = GroupForms(declared);
    std::vector<std::string> out;
    for (const auto& want : GroupForms(listed)) {
        auto it = got.find(want.first);
        if (it == got.end()) {
            if (bFull) {
                out.push_back("signature listed but not declared: " + want.first);
            }
        } else if (bFull ? it->second != want.second
                         : !std::includes(want.second.begin(), want.second.end(), it->second.begin(),
                                          it->second.end())) {
            out.push_back("signature of " + want.first + ": declared " + Joined(it->second) + ", listed " +
                          Joined(want.second));
        }
    }
    return out;
}

TEST(ScriptConformance, BoundFunctionsHaveTheListedSignatures)
{
    const std::vector<std::string> listed = ReadSignatures();
    ASSERT_GT(listed.size(), 1000u);
    for (const Package& p : {kFull, kScene}) {
        const std::vector<std::string> declared = pkgsig::Declared(kPackageDir, std::string(p.name) + ".pkg");
        ASSERT_GT(declared.size(), p.bFull ? 2000u : 1000u) << p.name;
        for (const std::string& s : SignatureProblems(declared, listed, p.bFull)) {
            ADD_FAILURE() << p.name << ": " << s;
        }
        // The names the package binds are all registered (the lists above):
        // what is declared here is what the host registers.
        const Forms got = GroupForms(declared);
        const Forms want = GroupForms(listed);
        size_t nChecked = 0;
        for (const auto& f : got) {
            nChecked += want.count(f.first);
        }
        std::cout << p.name << ": " << nChecked << " of " << got.size() << " bound names have listed signatures\n";
    }
}

// A changed kind, default, result or form count is found and named.
TEST(ScriptConformance, ASignatureDisagreementFailsNamingTheEntry)
{
    const std::vector<std::string> listed = {
        "function BgeinScreenChangeRed(string=\"interfacetexture/quan_5.png\")",
        "function IsSameTaskNpc(string, string, number) -> boolean",
        "member vx.ui.Dialog AddControl(vx::ui::Control)",
    };
    struct Case {
        const char* what;
        std::vector<std::string> declared;
        std::string expected;
    };
    const Case cases[] = {
        {"a default gone",
         {"function BgeinScreenChangeRed(string)", listed[1], listed[2]},
         "signature of function BgeinScreenChangeRed: declared (string), "
         "listed (string=\"interfacetexture/quan_5.png\")"},
        {"a result kind", {listed[0], "function IsSameTaskNpc(string, string, number) -> number", listed[2]},
         "signature of function IsSameTaskNpc"},
        {"a second form", {listed[0], listed[1], listed[2], "member vx.ui.Dialog AddControl(string)"},
         "signature of member vx.ui.Dialog AddControl"},
        {"a parameter kind", {listed[0], listed[1], "member vx.ui.Dialog AddControl(vx::ui::Button)"},
         "signature of member vx.ui.Dialog AddControl"},
        {"a listed name not declared", {listed[0], listed[1]},
         "signature listed but not declared: member vx.ui.Dialog AddControl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> problems = SignatureProblems(c.declared, listed, true);
        ASSERT_EQ(1u, problems.size()) << (problems.empty() ? "" : problems.front());
        EXPECT_EQ(0u, problems.front().find(c.expected)) << problems.front();
    }
    EXPECT_TRUE(SignatureProblems(listed, listed, true).empty());
}

}  // namespace
