// Conformance of the two script packages with their name lists
// (tests/fixtures/LuaInterface/*.names): every registered type, constant, class,
// function and class member must be in its package's list with the listed
// value, and every listed name must be registered.
// Signatures (LuaInterface.signatures): each listed function and member has,
// in each package that binds it, exactly the listed forms: parameter kinds,
// defaults and results, both as the .pkg files declare them and as a script
// calling the registered functions in a real host sees them.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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

#include "CombatTestSupport.h"
#include "LuaInterface/LuaBindingSupport.h"
#include "LuaInterface/LuaPackages.h"
#include "PkgSignatures.h"
#include "scene/CGoods.h"
#include "scene/Spirit.h"
#include "tolua++.h"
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
    ~PackageState()
    {
        LuaMarkClosing(L);
        lua_close(L);
    }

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
// exactly the listed forms, and every name it declares has listed forms; the
// scene package binds a subset of the names and of their forms.
std::vector<std::string> SignatureProblems(const std::vector<std::string>& declared,
                                           const std::vector<std::string>& listed, bool bFull)
{
    const Forms got = GroupForms(declared);
    const Forms wanted = GroupForms(listed);
    std::vector<std::string> out;
    for (const auto& g : got) {
        if (bFull && !wanted.count(g.first)) {
            out.push_back("signature declared but not listed: " + g.first);
        }
    }
    for (const auto& want : wanted) {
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
        // What the host registers under these names (hand-written bindings
        // and rewritten ones included) is called in ScriptSignatureCallTest.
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
        {"a declared name not listed", {listed[0], listed[1], listed[2], "function GetGoodsTable() -> zConfigTable"},
         "signature declared but not listed: function GetGoodsTable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> problems = SignatureProblems(c.declared, listed, true);
        ASSERT_EQ(1u, problems.size()) << (problems.empty() ? "" : problems.front());
        EXPECT_EQ(0u, problems.front().find(c.expected)) << problems.front();
    }
    EXPECT_TRUE(SignatureProblems(listed, listed, true).empty());
}

// ---- signatures as a script sees them ----
// Every listed form is called from Lua in a host of each package over the
// combat tests' scene: with its listed arguments, without its defaulted ones,
// with one argument short, one too many and a table in each place, and with
// nil for each object. The listed call gives the listed count and kinds of
// results; the short, long and table calls raise an error; none ends the process.
// The calls run in forks of the test process, a class's names (or 64
// functions) in one, so that no effect reaches the test or a later one; a
// name found at fault is called again alone in a fresh fork, and that verdict
// stands, so that it is not blamed for what the names before it did.

struct CallForm {
    std::string line;
    std::string key;
    std::string cls;     // the member's class as C++ names it, "" for a function
    std::string callee;  // the function's Lua path, or the member's name
    std::vector<std::string> kinds;
    std::vector<std::string> results;
    size_t nRequired = 0;
};

std::string CppName(std::string path)
{
    for (size_t at = path.find('.'); at != std::string::npos; at = path.find('.', at + 2)) {
        path.replace(at, 1, "::");
    }
    return path;
}

CallForm ParseForm(const std::string& line)
{
    CallForm f;
    f.line = line;
    f.key = SignatureKey(line);
    const size_t arrow = line.rfind(" -> ");
    const size_t close = line.rfind(')', arrow);
    const size_t open = line.find('(');
    std::istringstream ks(f.key);
    std::string what, a, b;
    ks >> what >> a >> b;
    if (what == "member") {
        f.cls = CppName(a);
        f.callee = b;
    } else {
        f.callee = a;
    }
    for (const std::string& p : pkgsig::SplitTop(line.substr(open + 1, close - open - 1))) {
        const size_t eq = p.find('=');
        f.kinds.push_back(pkgsig::Trim(p.substr(0, eq)));
        if (eq == std::string::npos) {
            f.nRequired = f.kinds.size();
        }
    }
    if (arrow != std::string::npos) {
        f.results = pkgsig::SplitTop(line.substr(arrow + 4));
    }
    return f;
}

bool Registered(lua_State* L, const std::string& type)
{
    luaL_getmetatable(L, type.c_str());
    const bool bHave = lua_istable(L, -1);
    lua_pop(L, 1);
    return bHave;
}

// The registered type a listed object kind names ("Control" in vx.ui is
// vx::ui::Control), or "" for a kind no binding registers.
std::string ObjectType(lua_State* L, std::string kind, const std::string& cls)
{
    if (kind.compare(0, 6, "const ") == 0) {
        kind = kind.substr(6);
    }
    if (Registered(L, kind)) {
        return kind;
    }
    if (!cls.empty() && Registered(L, cls + "::" + kind)) {
        return cls + "::" + kind;
    }
    const size_t ns = cls.rfind("::");
    if (ns != std::string::npos && Registered(L, cls.substr(0, ns + 2) + kind)) {
        return cls.substr(0, ns + 2) + kind;
    }
    return "";
}

// What the values on the stack from first are, as the signature list names kinds.
std::string KindsOf(lua_State* L, int first, int n)
{
    std::string s;
    for (int i = first; i < first + n; ++i) {
        std::string k = lua_typename(L, lua_type(L, i));
        if (lua_type(L, i) == LUA_TUSERDATA) {
            lua_getmetatable(L, i);
            lua_rawget(L, LUA_REGISTRYINDEX);
            k = lua_isstring(L, -1) ? lua_tostring(L, -1) : "userdata";
            lua_pop(L, 1);
        }
        s += (s.empty() ? "" : ", ") + k;
    }
    return "(" + s + ")";
}

std::string ListedResults(const CallForm& f)
{
    std::string s;
    for (const std::string& r : f.results) {
        s += (s.empty() ? "" : ", ") + r;
    }
    return "(" + s + ")";
}

// "" when the n values from first are the form's results: a number or a
// boolean as listed, a text or nil for a text, an object of the listed type
// (or a derived one) or nil for an object.
std::string ResultProblem(lua_State* L, int first, int n, const CallForm& f)
{
    bool bSame = n == static_cast<int>(f.results.size());
    for (int i = 0; bSame && i < n; ++i) {
        const int idx = first + i;
        const std::string& k = f.results[i];
        const int t = lua_type(L, idx);
        if (k == "number") {
            bSame = t == LUA_TNUMBER;
        } else if (k == "boolean") {
            bSame = t == LUA_TBOOLEAN;
        } else if (k == "string") {
            bSame = t == LUA_TSTRING || t == LUA_TNIL;
        } else if (t != LUA_TNIL) {
            const std::string type = ObjectType(L, k, f.cls);
            tolua_Error err;
            bSame = t == LUA_TUSERDATA &&
                    (type.empty() || tolua_isusertype(L, idx, type.c_str(), 0, &err) ||
                     tolua_isusertype(L, idx, ("const " + type).c_str(), 0, &err));
        }
    }
    return bSame ? "" : "gives " + KindsOf(L, first, n) + ", listed " + ListedResults(f);
}

// The tables and objects the calls take, looked up by C++ type name: the
// game's own objects, the combat scene's actors, the pages by their getters,
// else one a script makes with new.
const char* const kObjectMakers = R"(
local gm = GameManager and GameManager:GetInstance()
local page = gm and gm:GetInterface()
local ui = vx and vx.ui and vx.ui.Manager and vx.ui.Manager:GetInstance()
__pageGetters = {}
local function control(kind)
    local c = dlg:AddControl(kind, '990', '10,10,100,40', 'ButtonNormal', '0')
    return tolua.cast(c, 'vx::ui::' .. kind)
end
local made = {
    ['GameManager'] = function() return gm end,
    ['CInterface'] = function() return page end,
    ['vx::ui::Manager'] = function() return ui end,
    ['vx::ui::TypeFont'] = function() return ui:GetTypeFont(0) end,
    ['vx::ui::ImageSet'] = function() return ui:GetImageSet(1) end,
    ['vx::ui::Dialog'] = function() return dlg end,
    ['vx::ui::Window'] = function() return vx.ui.Button:new() end,
    ['vx::ui::Control'] = function() return vx.ui.Button:new() end,
    ['vx::ui::ParticleSystem'] = function() return vx.ui.ParticleSystem:create('particles_effect/fasan2.plist') end,
    ['vx::ui::ParticleSystemQuad'] = function() return vx.ui.ParticleSystemQuad:create('particles_effect/fasan2.plist') end,
    ['CDialogBase'] = function() return page:GetLuaActivityPage() end,
    ['zConfigTable'] = function() return GetGoodsTable() end,
    ['RECTF'] = function() return RECTF:new(0, 10, 0, 10) end,
    ['POINTF'] = function() return POINTF:new(1, 2) end,
    ['kmVec2'] = function() return kmVec2:new(1, 2) end,
    ['kmVec3'] = function() return kmVec3:new(1, 2, 0) end,
    ['CShape'] = function() return p end,
    ['CPlayer'] = function() return p end,
    ['CGameObject'] = function() return p end,
    ['CMonster'] = function() return near end,
    ['CScene'] = function() return scene end,
    ['CSkill'] = function() return s end,
    ['CEffect'] = function() return e end,
    ['CPromptGuide'] = function() return pg end,
    ['CSpirit'] = function() return sp end,
    ['CBuffer'] = function() return p:AddBuffer(1) end,
    ['CGoods'] = function() return goods end,
    ['CMainCamera'] = function() return gm:GetMainCamera() end,
    ['vx::math::Frustum'] = function() return gm:GetMainFrustum() end,
}
for _, kind in ipairs({'ListBox', 'ComboBox', 'EditBox', 'TextEx', 'CheckBox', 'GroupBox', 'Static', 'Scrollbar', 'Icon'}) do
    made['vx::ui::' .. kind] = function() return control(kind) end
end
function __obj(t)
    if made[t] then
        local ok, v = pcall(made[t])
        return ok and v or nil
    end
    if __pageGetters[t] then return page[__pageGetters[t]](page) end
    local c = _G
    for part in string.gmatch(t, '[^:]+') do c = type(c) == 'table' and c[part] or nil end
    if type(c) == 'table' and c.new then
        local ok, v = pcall(c.new, c)
        if ok then return v end
    end
    return nil
end
function __class(t)
    local c = _G
    for part in string.gmatch(t, '[^:]+') do c = c[part] end
    return c
end
)";

// Names whose binding refuses every call by design, with a part of the error.
const std::map<std::string, std::string> kRefusedNames = {
    {"member GameManager onEnter", "run by the game, not by scripts"},
    {"member GameManager onExit", "run by the game, not by scripts"},
    {"member GameManager init", "run by the game, not by scripts"},
    {"member GameManager initResource", "run by the game, not by scripts"},
    {"member GameManager visit", "run by the game, not by scripts"},
    {"member GameManager registerWithTouchDispatcher", "run by the game, not by scripts"},
};

// Forms with an argument of a kind no script can make (no binding registers
// it, or the test world has none): their argument checks are called, the
// functions themselves are not.
const std::set<std::string> kByArgumentsOnly = {
    "member CSpirit UpDateSpriteData(Cmd::tagGetSpriteData::Sprite)",
    "member CScene dealWithResult(SCENEFAILEDTYPE)",
    "member CScene GetPlayerByCamp(std::map<UINT,UINT>, number)",
    "member CScene CreateMonsterByStage(ESCENELEVEL, number, number) -> number",
    "member CPlayer SetCurTitle(stUseTitle)",
    "member CPlayer RenderWing(vx::model::tagAnimInfo, vx::model::tagAnimInfo=nil)",
    "member CPlayer DeleteSameTouchNpc(ACAutoTouchNpC)",
    "member CPlayer DeleteSameOpenMapGuide(ACAutoOpenMapGuild)",
    "member CPlayer DeleteSameMoveTo(ACAutoMoveTo)",
    "member CPlayer AddZhenFaProperty(ROLE_PROPERTY, number)",
    "member CPlayer AddTitle(stUseTitle)",
    "member CPlayer AddGeneral(CGeneral) -> boolean",
    "member CPlayer AddDailyTask(taskItem)",
    "member CPlayer AddAchievement(stAchieveInfo)",
    "member zConfigDB gettable(string) -> zConfigTable",
    "member GameManager pushluacallback(tagcallbackParent)",
    "member GameManager WstrReplace(std::wstring, std::wstring, std::wstring) -> std::wstring",
    "member GameManager TurnSecondToTimeIcon(number, std::vector<int>, boolean=true, boolean=true)",
    "member GameManager TNoastL(std::vector<std::string>, number=52479)",
    "member GameManager SendMsgToServer(Cmd::t_NullCmd, number) -> boolean",
    "member CBuffer AI(CMainCamera, vx::math::Frustum)",
};

// Writes a line to the parent process.
void Tell(int fd, const std::string& line)
{
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
}

// The forms of one listed name, called in a child process that tells its
// findings on fd: "P text" for a problem, "A line" for a form called by
// arity only (an argument kind no script can make), "C text" before each call.
class NameCalls {
public:
    NameCalls(lua_State* L, const std::vector<CallForm>& forms, int fd) : L(L), m_forms(forms), m_fd(fd) {}

    void Run()
    {
        const CallForm& first = m_forms.front();
        if (!first.cls.empty()) {
            m_self = Make(first.cls) ? "__obj('" + first.cls + "')" : "";
        }
        for (const CallForm& f : m_forms) {
            Form(f);
        }
    }

private:
    bool Make(const std::string& type)
    {
        auto it = m_made.find(type);
        if (it != m_made.end()) {
            return it->second;
        }
        const std::string text = "return __obj('" + type + "') ~= nil";
        bool bMade = luaL_loadstring(L, text.c_str()) == 0 && lua_pcall(L, 0, 1, 0) == 0 && lua_toboolean(L, -1);
        lua_settop(L, 0);
        return m_made[type] = bMade;
    }

    // The Lua value of a listed argument kind, "" when none can be made.
    std::string Value(const std::string& kind, const std::string& cls)
    {
        if (kind == "number") {
            return "1";
        }
        if (kind == "string") {
            return "''";
        }
        if (kind == "boolean") {
            return "false";
        }
        if (kind == "userdata") {
            return "nil";
        }
        // Checked as the usertype "const", which no binding makes: nil is the
        // one value that passes.
        if (kind.size() > 6 && kind.compare(kind.size() - 6, 6, " const") == 0) {
            return "nil";
        }
        const std::string type = ObjectType(L, kind, cls);
        return !type.empty() && Make(type) ? "__obj('" + type + "')" : "";
    }

    // Another form of the name takes n arguments.
    bool OtherTakes(const CallForm& f, size_t n) const
    {
        for (const CallForm& o : m_forms) {
            if (&o != &f && o.nRequired <= n && n <= o.kinds.size()) {
                return true;
            }
        }
        return false;
    }

    std::string Text(const CallForm& f, const std::string& self, const std::vector<std::string>& args) const
    {
        // A member is called as its class binds it, not as a derived class
        // of the object may bind the same name.
        std::string call = f.cls.empty() ? f.callee + "(" : "__class('" + f.cls + "')." + f.callee + "(" + self;
        for (size_t i = 0; i < args.size(); ++i) {
            call += (i || !f.cls.empty() ? ", " : "") + args[i];
        }
        return "return " + call + ")";
    }

    // Runs a call; the results stay on the stack from index 1. False and the
    // message on a Lua error.
    bool Call(const std::string& text, std::string* pError)
    {
        Tell(m_fd, "C " + text);
        lua_settop(L, 0);
        if (luaL_loadstring(L, text.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
            *pError = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(an error object)";
            lua_settop(L, 0);
            return false;
        }
        return true;
    }

    void Problem(const CallForm& f, const std::string& what) { Tell(m_fd, "P " + f.line + ": " + what); }

    // The call raises an error.
    void Refused(const CallForm& f, const std::string& self, const std::vector<std::string>& args,
                 const std::string& what)
    {
        std::string error;
        if (Call(Text(f, self, args), &error)) {
            Problem(f, "takes " + what + " (" + Text(f, self, args).substr(7) + " gives " + KindsOf(L, 1, lua_gettop(L)) + ")");
        }
    }

    // The call with the listed results; static members take the class table.
    void Listed(const CallForm& f, const std::vector<std::string>& args, std::string* pSelf)
    {
        std::string error;
        bool bDone = Call(Text(f, *pSelf, args), &error);
        if (!bDone && !f.cls.empty() && error.find("error in function") != std::string::npos) {
            std::string classError;
            const std::string table = "__class('" + f.cls + "')";
            if (Call(Text(f, table, args), &classError)) {
                *pSelf = table;
                bDone = true;
            }
        }
        auto refused = kRefusedNames.find(f.key);
        if (refused != kRefusedNames.end()) {
            if (bDone || error.find(refused->second) == std::string::npos) {
                Problem(f, "does not raise \"" + refused->second + "\" (" + Text(f, *pSelf, args).substr(7) + ")");
            }
            return;
        }
        if (!bDone) {
            std::replace(error.begin(), error.end(), '\n', ' ');
            Problem(f, "raises " + error + " (" + Text(f, *pSelf, args).substr(7) + ")");
            return;
        }
        const std::string problem = ResultProblem(L, 1, lua_gettop(L), f);
        if (!problem.empty()) {
            Problem(f, problem + " (" + Text(f, *pSelf, args).substr(7) + ")");
        }
    }

    void Form(const CallForm& f)
    {
        std::vector<std::string> args;
        for (const std::string& k : f.kinds) {
            args.push_back(Value(k, f.cls));
        }
        std::string self = m_self;
        const bool bCallable = (f.cls.empty() || !self.empty()) &&
                               std::find(args.begin(), args.end(), std::string()) == args.end();
        if (!bCallable) {
            Tell(m_fd, "A " + f.line);
            // Arguments that fail their checks are refused before the call
            // needs its object: nil stands for it.
            for (std::string& a : args) {
                a = a.empty() ? "nil" : a;
            }
            self = self.empty() && !f.cls.empty() ? "__class('" + f.cls + "')" : self;
        } else {
            Listed(f, args, &self);
            if (f.nRequired < args.size()) {
                const std::vector<std::string> required(args.begin(), args.begin() + f.nRequired);
                Listed(f, required, &self);
            }
        }
        if (f.nRequired > 0 && !OtherTakes(f, f.nRequired - 1)) {
            const std::vector<std::string> fewer(args.begin(), args.begin() + f.nRequired - 1);
            Refused(f, self, fewer, "one argument fewer than it needs");
        }
        if (!OtherTakes(f, args.size() + 1)) {
            std::vector<std::string> more = args;
            more.push_back("1");
            Refused(f, self, more, "one argument more than it has");
        }
        for (size_t i = 0; i < args.size(); ++i) {
            std::vector<std::string> wrong = args;
            wrong[i] = "{}";
            Refused(f, self, wrong, "a table as argument " + std::to_string(i + 1));
        }
        // A script's nil for an object gives a result or a Lua error; a crash
        // ends the process and is reported.
        if (bCallable) {
            for (size_t i = 0; i < args.size(); ++i) {
                if (args[i].compare(0, 6, "__obj(") == 0) {
                    std::vector<std::string> nils = args;
                    nils[i] = "nil";
                    std::string error;
                    Call(Text(f, self, nils), &error);
                }
            }
        }
    }

    lua_State* const L;
    const std::vector<CallForm>& m_forms;
    const int m_fd;
    std::string m_self;
    std::map<std::string, bool> m_made;
};

struct Findings {
    std::vector<std::string> problems;
    std::vector<std::string> arityOnly;
};

using NameForms = std::vector<CallForm>;

// Runs a child process that calls the names of batch from first on, and
// reads what it tells into found, by name. Returns the index of the name it
// ended in when it did not end cleanly (with the way in *pEnd), else batch.size().
size_t CallInChild(lua_State* L, const std::vector<const NameForms*>& batch, size_t first,
                   std::map<size_t, Findings>& found, std::string* pEnd)
{
    int fds[2];
    if (pipe(fds) != 0) {
        *pEnd = "no pipe";
        return first;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        for (size_t i = first; i < batch.size(); ++i) {
            Tell(fds[1], "K " + std::to_string(i));
            alarm(120);  // a call that never returns ends the child, and is reported
            NameCalls(L, *batch[i], fds[1]).Run();
        }
        Tell(fds[1], "E");
        _exit(0);
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        *pEnd = "no process";
        return first;
    }
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::istringstream in(text);
    std::string line, last;
    size_t at = first;
    bool bEnded = false;
    while (std::getline(in, line)) {
        if (line.compare(0, 2, "P ") == 0) {
            found[at].problems.push_back(line.substr(2));
        } else if (line.compare(0, 2, "A ") == 0) {
            found[at].arityOnly.push_back(line.substr(2));
        } else if (line.compare(0, 2, "C ") == 0) {
            last = line.substr(2);
        } else if (line.compare(0, 2, "K ") == 0) {
            at = std::stoul(line.substr(2));
            found[at] = Findings();
        } else if (line == "E") {
            bEnded = true;
        }
    }
    if (bEnded && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return batch.size();
    }
    *pEnd = (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                 : "status " + std::to_string(WEXITSTATUS(status))) +
            " in " + last.substr(7);
    return at;
}

// Calls the names of a batch in child processes. A name found at fault (or
// in whose calls the process ended) is called again alone in a fresh process,
// whose findings stand: the effects of the names before it do not count.
void CallBatch(lua_State* L, const std::vector<const NameForms*>& batch, Findings& out)
{
    std::map<size_t, Findings> found;
    std::set<size_t> ended;
    for (size_t first = 0; first < batch.size();) {
        std::string end;
        const size_t at = CallInChild(L, batch, first, found, &end);
        if (at < batch.size()) {
            ended.insert(at);
        }
        first = at + 1;
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        Findings f = found[i];
        bool bUnexpected = false;
        for (const std::string& a : f.arityOnly) {
            bUnexpected = bUnexpected || !kByArgumentsOnly.count(a);
        }
        if (!f.problems.empty() || ended.count(i) || bUnexpected) {
            std::map<size_t, Findings> alone;
            std::string end;
            const std::vector<const NameForms*> one = {batch[i]};
            const bool bEnded = CallInChild(L, one, 0, alone, &end) < 1;
            f = alone[0];
            if (bEnded) {
                f.problems.push_back(batch[i]->front().key + ": the process ended (" + end + ")");
            }
        }
        out.problems.insert(out.problems.end(), f.problems.begin(), f.problems.end());
        out.arityOnly.insert(out.arityOnly.end(), f.arityOnly.begin(), f.arityOnly.end());
    }
}

class ScriptSignatureCallTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        m_foe = AddOpponent(77, 5.0f);
        m_near = AddMonster(901, 3.3f);
        m_skill = Cast(5);
        m_effect = m_scene->AddEffect();
        ASSERT_EQ(1, DecodeSampleRole(*m_main));
        ASSERT_NE(nullptr, m_main->GetGoodsByPosInEquip(1));
    }

    // The host's globals the object makers read, and the makers; the page
    // classes are made by the listed page getters.
    void Prepare(CToLuaScript& host, const std::vector<std::string>& lines)
    {
        lua_State* L = host.GetLuaState();
        host.SetVar("p", "CPlayer", m_main);
        host.SetVar("foe", "CPlayer", m_foe);
        host.SetVar("near", "CMonster", m_near);
        host.SetVar("s", "CSkill", m_skill);
        host.SetVar("e", "CEffect", m_effect);
        host.SetVar("scene", "CScene", m_scene);
        host.SetVar("pg", "CPromptGuide", m_pManager->GetPromptGuide());
        host.SetVar("sp", "CSpirit", &m_spirit);
        host.SetVar("goods", "CGoods", m_main->GetGoodsByPosInEquip(1));
        host.SetVar("dlg", "vx::ui::Dialog", m_pInterface->GetGmPage());
        std::string pages;
        for (const std::string& line : lines) {
            const CallForm f = ParseForm(line);
            if (f.cls == "CInterface" && f.kinds.empty() && f.results.size() == 1) {
                pages += "__pageGetters['" + f.results[0] + "'] = '" + f.callee + "'\n";
            }
        }
        EXPECT_EQ(0, luaL_dostring(L, kObjectMakers)) << lua_tostring(L, -1);
        EXPECT_EQ(0, luaL_dostring(L, pages.c_str()));
        lua_settop(L, 0);
    }

    // The findings of every listed form the package binds.
    Findings CallAll(bool bFull, const std::vector<std::string>& lines)
    {
        CToLuaScript host(bFull);
        lua_State* L = host.GetLuaState();
        Prepare(host, lines);
        Findings out;
        std::map<std::string, NameForms> byName;
        std::vector<std::string> order;
        for (const std::string& line : lines) {
            const CallForm f = ParseForm(line);
            if (byName[f.key].empty()) {
                order.push_back(f.key);
            }
            byName[f.key].push_back(f);
        }
        size_t nFunctions = 0;
        std::map<std::string, std::vector<const NameForms*>> batches;  // by class; functions in runs of 64
        std::vector<std::string> batchOrder;
        for (const std::string& key : order) {
            const CallForm& f = byName[key].front();
            // The scene package binds a part of the names.
            const std::string bound = f.cls.empty() ? "return " + f.callee + " ~= nil"
                                                    : "return __class('" + f.cls + "')." + f.callee + " ~= nil";
            const bool bBound = luaL_loadstring(L, bound.c_str()) == 0 && lua_pcall(L, 0, 1, 0) == 0 && lua_toboolean(L, -1);
            lua_settop(L, 0);
            if (bBound) {
                std::string batch = f.cls.empty() ? "function " : "member " + f.cls;
                if (f.cls.empty()) {
                    batch += std::to_string(nFunctions++ / 64);
                }
                if (batches[batch].empty()) {
                    batchOrder.push_back(batch);
                }
                batches[batch].push_back(&byName[key]);
            } else if (bFull) {
                out.problems.push_back(key + ": not bound");
            }
        }
        for (const std::string& b : batchOrder) {
            CallBatch(L, batches[b], out);
        }
        return out;
    }

    CPlayer* m_foe = nullptr;
    CMonster* m_near = nullptr;
    CSkill* m_skill = nullptr;
    CEffect* m_effect = nullptr;
    CSpirit m_spirit;
};

TEST_F(ScriptSignatureCallTest, EveryListedFormGivesItsResultsAndRefusesOtherArguments)
{
    const std::vector<std::string> listed = ReadSignatures();
    // The scene package binds a part of the listed forms.
    const std::vector<std::string> declared = pkgsig::Declared(kPackageDir, "LuaScene.pkg");
    const std::set<std::string> sceneForms(declared.begin(), declared.end());
    std::vector<std::string> sceneListed;
    for (const std::string& l : listed) {
        if (sceneForms.count(l)) {
            sceneListed.push_back(l);
        }
    }
    ASSERT_GT(sceneListed.size(), 1000u);
    for (bool bFull : {true, false}) {
        SCOPED_TRACE(bFull ? "LuaInterface" : "LuaScene");
        const Findings found = CallAll(bFull, bFull ? listed : sceneListed);
        for (const std::string& s : found.problems) {
            ADD_FAILURE() << s;
        }
        for (const std::string& s : found.arityOnly) {
            EXPECT_TRUE(kByArgumentsOnly.count(s)) << "no argument of a kind can be made for " << s;
        }
    }
}

// A registered function that differs from its listed form in results or
// arguments is found, naming the form and what differs: Lua stand-ins for
// the voice-record binding, one per way of differing.
TEST_F(ScriptSignatureCallTest, ABindingThatDiffersFromItsFormIsFound)
{
    const std::string line = "member GameManager SaveVoiceRecord(string, string, number, string) -> boolean, string";
    // The stand-in's argument check ("n" is the argument count, "a" the
    // arguments from self on) and results.
    const std::string kinds = "type(a[2]) == 'string' and type(a[3]) == 'string' and type(a[4]) == 'number' and "
                              "type(a[5]) == 'string'";
    const std::string kExact = "n == 5 and " + kinds;
    struct Case {
        const char* what;
        std::string check;
        const char* results;
        const char* expected;  // "" for none
    };
    const Case cases[] = {
        {"as listed", kExact, "true, ''", ""},
        {"one result", kExact, "true", "gives (boolean), listed (boolean, string)"},
        {"a number for a boolean", kExact, "1, ''", "gives (number, string), listed (boolean, string)"},
        {"the last argument optional",
         "(n == 4 or (n == 5 and type(a[5]) == 'string')) and type(a[2]) == 'string' and type(a[3]) == 'string' and "
         "type(a[4]) == 'number'",
         "true, ''", "takes one argument fewer than it needs"},
        {"an argument more", "n >= 5 and " + kinds, "true, ''", "takes one argument more"},
        {"any kind of length", "n == 5 and type(a[2]) == 'string' and type(a[3]) == 'string' and type(a[5]) == 'string'",
         "true, ''", "takes a table as argument 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CToLuaScript host(true);
        lua_State* L = host.GetLuaState();
        Prepare(host, {line});
        const std::string standIn = "rawset(GameManager, 'SaveVoiceRecord', function(...) local n, a = select('#', ...), "
                                    "{...} if not (" + c.check + ") then error('error in function SaveVoiceRecord') end "
                                    "return " + c.results + " end)";
        ASSERT_EQ(0, luaL_dostring(L, standIn.c_str())) << lua_tostring(L, -1);
        int fds[2];
        ASSERT_EQ(0, pipe(fds));
        const NameForms forms = {ParseForm(line)};
        NameCalls(L, forms, fds[1]).Run();
        close(fds[1]);
        std::string told;
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
            told.append(buf, static_cast<size_t>(n));
        }
        close(fds[0]);
        std::vector<std::string> problems;
        std::istringstream in(told);
        for (std::string l; std::getline(in, l);) {
            if (l.compare(0, 2, "P ") == 0) {
                problems.push_back(l.substr(2));
            }
        }
        if (*c.expected == '\0') {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            ASSERT_EQ(1u, problems.size()) << told;
            EXPECT_EQ(0u, problems.front().find(line + ": " + c.expected)) << problems.front();
        }
    }
}

}  // namespace
