// Scripts as an author could write them, run in the game's script host (the
// full package) with a main player with a skill and a monster in town 1000, and
// frames of the game drawn after each. An input that starts with "--" is run
// as it stands (the corpus keeps its cases as texts); any other input's bytes
// choose the statements of a text built from the bound names
// (tests/fixtures/LuaInterface/): objects made of every class, members and
// fields used with values of other classes, nil, NaN, infinities and huge
// numbers, delete, collection, finalizers reaching objects through upvalues,
// set metatables, casts and ownership, game objects put under one another,
// coroutines and callbacks that yield, waits between frames.
//
// Each text has a budget of Lua instructions (a count hook) and of memory;
// the host is made for the text and closed after its frames, and the town is
// made anew. VEIL_FUZZ_SHOW_TEXT=1 writes each text to stderr.
// VEIL_FUZZ_LUA_SKIP leaves out what its words name, so that a long run can
// look past a fault already known: "finalizers" (no __gc of the script's
// own), "inside" (no object read out of a field is kept), "settype" (no
// SetType calls), "parents" (no AddObject calls).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "FuzzTown.h"
#include "LuaInterface/ToLuaScript.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "data/PublicDefineConfig.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "net/ClientConnect.h"
#include "scene/GameObject.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "vxTime.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

#ifndef VEIL_LUA_NAMES
#define VEIL_LUA_NAMES "tests/fixtures/LuaInterface"
#endif

namespace {

const uint32_t kPlayerID = 7001;
const uint32_t kMonsterID = 9101;
const char* const kScriptName = "fuzz_lua_scripts.lua";
// Instructions of a text, in hook calls of kHookCount instructions.
const int kHookCount = 1000;
const int kHookBudget = 2000;
const int64_t kMemoryCap = 256 << 20;
const int kFrames = 6;
const int kFrameMillis = 100;

// ---- The bound names ----

struct Form {
    std::vector<std::string> kinds;  // parameter kinds
    size_t nRequired = 0;
    std::string result;  // declared result ("" for none)
};

struct Class {
    std::string path;  // as a script names it: vx.ui.Button
    std::string type;  // as the run time names it: vx::ui::Button
    int parent = -1;
    bool bMakeable = false;
    std::map<std::string, std::vector<Form>> methods;  // own
    std::vector<std::string> fields;
    std::vector<int> fieldClass;  // class of each field's value, -1 unknown
    // Own and inherited members.
    std::vector<std::pair<std::string, const Form*>> callable;
    std::vector<std::pair<std::string, int>> readable;
};

struct Root {
    std::string expr;
    int cls;
};

struct Names {
    std::vector<Class> classes;
    std::map<std::string, int> byName;  // path, type and last part of the path
    std::vector<std::pair<std::string, Form>> functions;
    std::vector<Root> roots;
    std::vector<std::string> consts;
};

Names g_names;

bool g_bShowText = false;
bool g_bNoFinalizers = false;
bool g_bNoInside = false;
bool g_bNoSetType = false;
bool g_bNoParents = false;

std::vector<std::string> Split(const std::string& s, const std::string& sep)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (true) {
        const size_t next = s.find(sep, pos);
        out.push_back(s.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
        if (next == std::string::npos) {
            return out;
        }
        pos = next + sep.size();
    }
}

int ClassOf(const std::string& name)
{
    auto it = g_names.byName.find(name);
    return it == g_names.byName.end() ? -1 : it->second;
}

bool IsA(int c, int base)
{
    for (int depth = 0; c >= 0 && depth < 32; ++depth) {
        if (c == base) {
            return true;
        }
        c = g_names.classes[c].parent;
    }
    return false;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

// "NAME(KIND, KIND=DEFAULT) -> RESULT, RESULT" as the name and its form.
bool ParseForm(const std::string& text, std::string* pName, Form* pForm)
{
    const size_t open = text.find('(');
    const size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return false;
    }
    *pName = text.substr(0, open);
    const std::string args = text.substr(open + 1, close - open - 1);
    if (!args.empty()) {
        for (const std::string& a : Split(args, ", ")) {
            const size_t eq = a.find('=');
            pForm->kinds.push_back(a.substr(0, eq));
            if (eq == std::string::npos) {
                pForm->nRequired = pForm->kinds.size();
            }
        }
    }
    const size_t arrow = text.find("-> ", close);
    if (arrow != std::string::npos) {
        pForm->result = Split(text.substr(arrow + 3), ", ")[0];
    }
    return true;
}

// Pushes the value a script's path names (nil when a part is missing).
void PushPath(lua_State* L, const std::string& path)
{
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    for (const std::string& part : Split(path, ".")) {
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return;
        }
        lua_getfield(L, -1, part.c_str());
        lua_remove(L, -2);
    }
}

// The run time's name of the class table on the top (popped); "" for none.
std::string TypeOfTable(lua_State* L)
{
    std::string name;
    if (lua_istable(L, -1)) {
        lua_rawget(L, LUA_REGISTRYINDEX);
        if (lua_type(L, -1) == LUA_TSTRING) {
            name = lua_tostring(L, -1);
        }
    }
    lua_pop(L, 1);
    return name;
}

// tolua.type of what the expression gives, in the host; "" when it fails.
std::string TypeOfExpression(lua_State* L, const std::string& expr)
{
    const std::string chunk = "return tolua.type(" + expr + ")";
    std::string name;
    if (luaL_loadstring(L, chunk.c_str()) == 0 && lua_pcall(L, 0, 1, 0) == 0 && lua_isstring(L, -1)) {
        name = lua_tostring(L, -1);
    }
    lua_settop(L, 0);
    return name;
}

void ReadNames(lua_State* L)
{
    const std::string dir = std::string(VEIL_LUA_NAMES) + "/";
    std::vector<std::pair<std::string, std::string>> members;
    for (const std::string& line : ReadLines(dir + "LuaInterface.names")) {
        std::istringstream ls(line);
        std::string kind, a, b;
        ls >> kind >> a >> b;
        if (kind == "class") {
            Class c;
            c.path = a;
            PushPath(L, a);
            c.type = TypeOfTable(L);
            if (c.type.empty() || c.type.compare(0, 6, "const ") == 0) {
                continue;
            }
            const int n = static_cast<int>(g_names.classes.size());
            g_names.byName.emplace(a, n);
            g_names.byName.emplace(c.type, n);
            g_names.byName.emplace(a.substr(a.rfind('.') + 1), n);
            g_names.classes.push_back(c);
        } else if (kind == "member") {
            members.emplace_back(a, b);
        } else if (kind == "const") {
            g_names.consts.push_back(a);
        }
    }
    // Base classes: the metatable of a class table is its base's.
    for (Class& c : g_names.classes) {
        PushPath(L, c.path);
        if (lua_istable(L, -1) && lua_getmetatable(L, -1)) {
            c.parent = ClassOf(TypeOfTable(L));
        }
        lua_settop(L, 0);
    }
    for (const std::string& line : ReadLines(dir + "LuaInterface.signatures")) {
        std::istringstream ls(line);
        std::string kind, owner;
        ls >> kind;
        if (kind == "member") {
            ls >> owner;
        }
        std::string rest;
        std::getline(ls, rest);
        rest.erase(0, rest.find_first_not_of(' '));
        std::string name;
        Form form;
        if (!ParseForm(rest, &name, &form)) {
            continue;
        }
        if (kind == "function") {
            g_names.functions.emplace_back(name, form);
        } else if (ClassOf(owner) >= 0) {
            g_names.classes[ClassOf(owner)].methods[name].push_back(form);
        }
    }
    for (const auto& m : members) {
        const int c = ClassOf(m.first);
        if (c < 0) {
            continue;
        }
        Class& cls = g_names.classes[c];
        if (m.second == "new") {
            cls.bMakeable = true;
        } else if (m.second != "new_local" && m.second != ".call" && m.second != "delete" &&
                   !cls.methods.count(m.second)) {
            cls.fields.push_back(m.second);
        }
    }
    // What a field gives, read on an object made for the collector to free
    // (records have no delete).
    for (Class& c : g_names.classes) {
        for (const std::string& f : c.fields) {
            std::string type;
            const std::string chunk = "local C = " + c.path + "; local o = (C.new_local or C.new)(C); "
                                      "local ok, t = pcall(function() return tolua.type(o." + f +
                                      ") end); return ok and t or ''";
            if (c.bMakeable && luaL_loadstring(L, chunk.c_str()) == 0 && lua_pcall(L, 0, 1, 0) == 0 &&
                lua_isstring(L, -1)) {
                type = lua_tostring(L, -1);
            }
            lua_settop(L, 0);
            c.fieldClass.push_back(ClassOf(type));
        }
    }
    for (size_t i = 0; i < g_names.classes.size(); ++i) {
        Class& c = g_names.classes[i];
        for (int k = static_cast<int>(i), depth = 0; k >= 0 && depth < 32; k = g_names.classes[k].parent, ++depth) {
            const Class& base = g_names.classes[k];
            for (const auto& m : base.methods) {
                for (const Form& f : m.second) {
                    c.callable.emplace_back(m.first, &f);
                }
            }
            for (size_t j = 0; j < base.fields.size(); ++j) {
                c.readable.emplace_back(base.fields[j], base.fieldClass[j]);
            }
        }
    }
    const char* const roots[] = {
        "GameManager:GetInstance()",
        "GameManager:GetInstance():GetMainPlayer()",
        "GameManager:GetInstance():GetCurrentScene()",
        "GameManager:GetInstance():GetInterface()",
        "GameManager:GetInstance():GetInterface():GetGmPage()",
        "GameManager:GetInstance():GetInterface():GetSystemPage()",
        "GameManager:GetInstance():GetCurrentScene():GetMonsterByID(9101)",
        "vx.ui.Manager:GetInstance()",
        "vx.ui.Manager:GetInstance():GetTypeFont(0)",
        "skill",
        "GetGoodsTable()",
    };
    for (const char* r : roots) {
        const int c = ClassOf(TypeOfExpression(L, r));
        if (c >= 0) {
            g_names.roots.push_back({r, c});
        }
    }
}

// ---- The town each text runs in ----

CSkill* g_pSkill = nullptr;  // global "skill" of the texts
// The controls of every page before the first text.
std::map<vx::ui::Dialog*, std::set<vx::ui::Control*>> g_pageControls;

void MakeTown()
{
    GameManager* pManager = GameManager::GetInstance();
    pManager->DeleteCurrentScene();
    pManager->DeleteMainPlayer();
    CleanObjGarbage(true);
    CPlayer* pPlayer = new CPlayer();
    pPlayer->SetID(kPlayerID);
    pPlayer->SetPosXY(500.0f, 500.0f);
    pPlayer->NewSprit();
    pManager->SetMainPlayer(pPlayer);
    CScene* pScene = CScene::CreateScene(1000);
    pScene->SetConnect(false);
    pScene->AddObject(pPlayer);
    CMonster* pMonster = new CMonster();
    pMonster->SetID(kMonsterID);
    pMonster->SetPosXY(520.0f, 500.0f);
    pScene->AddObject(pMonster);
    pManager->SetCurrentScene(pScene);
    PublicDefineConfig::getInstance()->m_define.ResourceUpdate = 0;
    // The player's skill, freed with the player.
    g_pSkill = new CSkill();
    pPlayer->AddObject(g_pSkill);
}

// Controls the text left in the pages are taken out and freed.
void ClearPages()
{
    for (vx::ui::Dialog* pDialog : vx::ui::Manager::GetInstance()->GetDialogList()) {
        auto known = g_pageControls.find(pDialog);
        if (known == g_pageControls.end()) {
            continue;
        }
        std::vector<vx::ui::Control*>& list = pDialog->m_listControl;
        for (auto it = list.begin(); it != list.end();) {
            if (!known->second.count(*it)) {
                (*it)->Destroy();
                delete *it;
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// ---- Budgets ----

int g_nHookCalls = 0;

void CountHook(lua_State* L, lua_Debug*)
{
    if (++g_nHookCalls > kHookBudget) {
        luaL_error(L, "instruction budget of the text spent");
    }
}

struct MemoryCap {
    lua_Alloc f = nullptr;
    void* ud = nullptr;
    int64_t nUsed = 0;
};

MemoryCap g_cap;

void* CappedAlloc(void* ud, void* ptr, size_t osize, size_t nsize)
{
    MemoryCap* cap = static_cast<MemoryCap*>(ud);
    if (nsize > osize && cap->nUsed + static_cast<int64_t>(nsize - osize) > kMemoryCap) {
        return nullptr;
    }
    void* p = cap->f(cap->ud, ptr, osize, nsize);
    if (p || nsize == 0) {
        cap->nUsed += static_cast<int64_t>(nsize) - static_cast<int64_t>(ptr ? osize : 0);
    }
    return p;
}

// ---- The text a series of bytes chooses ----

class Writer {
public:
    Writer(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    std::string Text()
    {
        std::string text =
            "local function P(f, ...) local ok, r = pcall(f, ...) if ok then return r end end\n"
            "local G = GameManager:GetInstance()\n"
            "P(function() G:GetInterface():GetGmPage():ShowWindow(true) end)\n"
            "local v1, v2, v3, v4, v5, v6, v7, v8\n";
        for (int n = 0; n < kStatements && More(); ++n) {
            text += Statement(0) + "\n";
        }
        return text;
    }

private:
    static const int kSlots = 8;
    static const int kStatements = 48;

    bool More() const { return m_pos < m_size; }

    uint32_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    size_t Pick(size_t n)
    {
        if (n <= 1) {
            return 0;
        }
        uint32_t v = Byte();
        if (n > 256) {
            v = v << 8 | Byte();
        }
        return v % n;
    }

    bool Chance(int nIn) { return Pick(static_cast<size_t>(nIn)) == 0; }

    template <size_t N>
    const char* From(const char* const (&list)[N])
    {
        return list[Pick(N)];
    }

    int NewSlot() { return static_cast<int>(Pick(kSlots)); }

    static std::string Slot(int k) { return "v" + std::to_string(k + 1); }

    // A slot of a class that is one of base (or any, for base -1); -1 for none.
    int SlotOf(int base)
    {
        std::vector<int> found;
        for (int k = 0; k < kSlots; ++k) {
            if (m_slot[k] >= 0 && (base < 0 || IsA(m_slot[k], base))) {
                found.push_back(k);
            }
        }
        return found.empty() ? -1 : found[Pick(found.size())];
    }

    int AnyClass() { return static_cast<int>(Pick(g_names.classes.size())); }

    std::string Number()
    {
        static const char* const kNumbers[] = {
            "0",    "1",    "-1",   "2",     "3",      "7",          "30",    "100",  "255",
            "901",  "1000", "7001", "9101",  "0.5",    "-0.5",       "1e30",  "-1e30", "0/0",
            "1/0",  "-1/0", "2^31", "-2^31", "2^32",   "4294967295", "2^53",  "1e-300", "2^31-1",
            "-2^63", "13",  "25",   "60",    "-100"};
        if (Chance(16) && !g_names.consts.empty()) {
            return g_names.consts[Pick(g_names.consts.size())];
        }
        return From(kNumbers);
    }

    std::string String()
    {
        static const char* const kStrings[] = {
            "''",          "'x'",          "'a b c'",         "string.rep('w', 300)", "'%s%d%n%%'",
            "'\\0a'",      "'vx::ui::Button'", "'CBuffer'",   "'monster_lua/AI.lua'",
            "'public_lua/publicfunction.lua'", "'../../x'", "'ClientVersion'", "'Button'", "'0'",
            "'10,10,200,30'", "'ComboBox'", "'TextEx'",       "'ScrollbarNormal'", "'Static'", "'950'", "'21'"};
        return From(kStrings);
    }

    // A value of no kind in particular, or of a wrong one.
    std::string Odd()
    {
        static const char* const kOdd[] = {"nil",  "{}",       "newproxy()", "function() end", "true", "'str'",
                                           "0/0",  "1e30",     "RECTF(0, 0, 1/0, 0/0)", "kmVec2(1, 2)",
                                           "G",    "newproxy(true)"};
        if (Chance(2)) {
            const int k = SlotOf(-1);
            if (k >= 0) {
                return Slot(k);
            }
            return Slot(NewSlot());
        }
        return From(kOdd);
    }

    // An expression making an object of the class.
    std::string Make(int c)
    {
        const Class& cls = g_names.classes[c];
        static const char* const kWays[] = {"(", ":new(", ":new_local(", ".new("};
        const std::string way = From(kWays);
        std::string text = cls.path + way;
        const bool bSelf = way == ".new(";
        if (bSelf) {
            text += cls.path;
        }
        const size_t n = Pick(5);
        for (size_t i = 0; i < n; ++i) {
            text += (i || bSelf ? ", " : "") + Number();
        }
        return text + ")";
    }

    // A value of the kind a parameter names.
    std::string Value(const std::string& kind)
    {
        if (Chance(6)) {
            return Odd();
        }
        if (kind == "number") {
            return Number();
        }
        if (kind == "string") {
            return String();
        }
        if (kind == "boolean") {
            return Chance(2) ? "true" : "false";
        }
        if (kind == "userdata" || kind == "value") {
            return Odd();
        }
        const int c = ClassOf(kind);
        if (c < 0) {
            return Odd();
        }
        const int k = SlotOf(c);
        if (k >= 0 && !Chance(4)) {
            return Slot(k);
        }
        if (g_names.classes[c].bMakeable) {
            return Make(c);
        }
        for (const Root& r : g_names.roots) {
            if (IsA(r.cls, c)) {
                return r.expr;
            }
        }
        return Odd();
    }

    std::string Arguments(const Form& f)
    {
        size_t n = f.nRequired + Pick(f.kinds.size() - f.nRequired + 1);
        if (Chance(16)) {
            n = Pick(f.kinds.size() + 2);
        }
        std::string text;
        for (size_t i = 0; i < n; ++i) {
            text += (i ? ", " : "") + (i < f.kinds.size() ? Value(f.kinds[i]) : Odd());
        }
        return text;
    }

    // The class a statement works on a slot as: its own, or another's.
    int ClassForSlot(int k)
    {
        if (m_slot[k] >= 0 && !Chance(8)) {
            return m_slot[k];
        }
        return AnyClass();
    }

    // A slot to use, biased to slots that hold an object.
    int UseSlot()
    {
        const int k = SlotOf(-1);
        return k >= 0 && !Chance(6) ? k : NewSlot();
    }

    // A member of the class called on the value named.
    std::string CallOn(const std::string& var, int c)
    {
        const Class& cls = g_names.classes[c];
        if (cls.callable.empty()) {
            return "P(function() return " + var + ":GetID() end)";
        }
        const auto& m = cls.callable[Pick(cls.callable.size())];
        if ((g_bNoSetType && m.first == "SetType") || (g_bNoParents && m.first == "AddObject")) {
            return "P(function() return " + var + ":GetID() end)";
        }
        std::string call = var + (Chance(12) ? "." : ":") + m.first + "(" + Arguments(*m.second) + ")";
        const int r = ClassOf(m.second->result);
        if (r >= 0) {
            const int j = NewSlot();
            m_slot[j] = r;
            return Slot(j) + " = P(function() return " + call + " end) or " + Slot(j);
        }
        return "P(function() return " + call + " end)";
    }

    std::string Call()
    {
        const int k = UseSlot();
        return CallOn(Slot(k), ClassForSlot(k));
    }

    std::string CallFunction()
    {
        if (g_names.functions.empty()) {
            return "";
        }
        const auto& f = g_names.functions[Pick(g_names.functions.size())];
        const std::string call = f.first + "(" + Arguments(f.second) + ")";
        const int r = ClassOf(f.second.result);
        if (r >= 0) {
            const int j = NewSlot();
            m_slot[j] = r;
            return Slot(j) + " = P(function() return " + call + " end) or " + Slot(j);
        }
        return "P(function() return " + call + " end)";
    }

    // A field of the class read or set on the value named.
    std::string FieldOn(const std::string& var, int c, bool bSet)
    {
        const Class& cls = g_names.classes[c];
        if (cls.readable.empty()) {
            return "P(function() return " + var + ".left end)";
        }
        const auto& f = cls.readable[Pick(cls.readable.size())];
        if (bSet) {
            const std::string value =
                f.second >= 0 ? Value(g_names.classes[f.second].path) : (Chance(3) ? Odd() : Number());
            return "P(function() " + var + "." + f.first + " = " + value + " end)";
        }
        if (g_bNoInside && f.second >= 0) {
            return "P(function() return " + var + "." + f.first + " end)";
        }
        const int j = NewSlot();
        m_slot[j] = f.second;
        return Slot(j) + " = P(function() return " + var + "." + f.first + " end)";
    }

    std::string Field(bool bSet)
    {
        const int k = UseSlot();
        return FieldOn(Slot(k), ClassForSlot(k), bSet);
    }

    std::string Body(int nDepth)
    {
        std::string text;
        const size_t n = 1 + Pick(3);
        for (size_t i = 0; i < n; ++i) {
            text += Statement(nDepth + 1) + "; ";
        }
        return text;
    }

    std::string Statement(int nDepth)
    {
        // Waits, callbacks and coroutines only at the top: a wait suspends
        // the script, which a protected call does not allow.
        const size_t nKinds = nDepth == 0 ? 22 : nDepth < 3 ? 14 : 12;
        switch (Pick(nKinds)) {
        case 0:
        case 1: {
            const int c = AnyClass();
            const int j = NewSlot();
            if (!g_names.classes[c].bMakeable) {
                const Root& r = g_names.roots[Pick(g_names.roots.size())];
                m_slot[j] = r.cls;
                return Slot(j) + " = " + r.expr;
            }
            m_slot[j] = c;
            return Slot(j) + " = P(function() return " + Make(c) + " end)";
        }
        case 2:
        case 3:
        case 4:
            return Call();
        case 5:
            return Field(false);
        case 6:
            return Field(true);
        case 7: {
            const int k = UseSlot();
            return "P(function() " + Slot(k) + ":delete() end)";
        }
        case 8: {
            const int k = NewSlot();
            m_slot[k] = -1;
            return Slot(k) + " = nil";
        }
        case 9: {
            // A whole collection of a full package's state is slow: only at
            // the top.
            static const char* const kCollect[] = {"collectgarbage('step', 1)", "collectgarbage('step', 100)",
                                                   "collectgarbage()", "collectgarbage('collect')"};
            return kCollect[Pick(nDepth == 0 ? 4 : 2)];
        }
        case 10: {
            // The game's tree: a child under a parent, taken out again.
            const int a = UseSlot();
            const int b = UseSlot();
            switch (Pick(4)) {
            case 0:
                if (g_bNoParents) {
                    return "P(function() " + Slot(a) + ":FindChildObject(" + Slot(b) + ":GetType(), " + Slot(b) +
                           ":GetID()) end)";
                }
                return "P(function() " + Slot(a) + ":AddObject(" + Slot(b) + ") end)";
            case 1:
                return "P(function() " + Slot(a) + ":DeleteChildObject(" + Slot(b) + ":GetType(), " + Slot(b) +
                       ":GetID()) end)";
            case 2:
                return "P(function() " + Slot(a) + ":AddControl(" + Slot(b) + ") end)";
            default:
                if (g_bNoSetType) {
                    return "P(function() " + Slot(a) + ":GetType() end)";
                }
                return "P(function() " + Slot(a) + ":SetType(" + Number() + ") end)";
            }
        }
        case 11: {
            const int k = UseSlot();
            const int j = NewSlot();
            switch (Pick(6)) {
            case 0: {
                const int c = AnyClass();
                m_slot[j] = c;
                return Slot(j) + " = P(function() return tolua.cast(" + Slot(k) + ", '" + g_names.classes[c].type +
                       "') end) or " + Slot(j);
            }
            case 1:
                return "P(function() return tolua.takeownership(" + Slot(k) + ") end)";
            case 2:
                return "P(function() return tolua.releaseownership(" + Slot(k) + ") end)";
            case 3:
                return "P(function() tolua.setpeer(" + Slot(k) + ", {}) end)";
            case 4:
                m_slot[j] = m_slot[k];
                return Slot(j) + " = {}; P(function() tolua.inherit(" + Slot(j) + ", " + Slot(k) + ") end)";
            default:
                if (g_bNoFinalizers) {
                    return "P(function() setmetatable(" + Slot(k) + ", {__index = " + Slot(j) + "}) end)";
                }
                return "P(function() setmetatable(" + Slot(k) + ", {__index = " + Slot(j) +
                       ", __gc = function() " + Body(nDepth) + "end}) end)";
            }
        }
        case 12: {
            if (g_bNoFinalizers) {
                return "collectgarbage('step', 10)";
            }
            if (Chance(2)) {
                // A finalizer reaching, through an upvalue of its own, an
                // object made after it: collected together, the object's
                // collector runs first.
                const int c = AnyClass();
                std::string body;
                for (size_t i = 0, n = 1 + Pick(3); i < n; ++i) {
                    switch (Pick(4)) {
                    case 0: body += FieldOn("o", c, false) + "; "; break;
                    case 1: body += FieldOn("o", c, true) + "; "; break;
                    case 2: body += "P(function() " + Slot(UseSlot()) + ":AddControl(o) end); "; break;
                    default: body += CallOn("o", c) + "; "; break;
                    }
                }
                std::string make = g_names.classes[c].bMakeable ? "P(function() return " + Make(c) + " end)" : Odd();
                return "do local o; local p = newproxy(true); getmetatable(p).__gc = function() " + body + "end; o = " +
                       make + (Chance(2) ? "; p = nil" : "") + " end";
            }
            // A finalizer made now, run after the objects made later are
            // collected, using the slots as upvalues.
            const int k = NewSlot();
            m_slot[k] = -1;
            const std::string body = Body(nDepth);
            return "do local p = newproxy(true); getmetatable(p).__gc = function() " + body + "end; " +
                   (Chance(2) ? Slot(k) + " = p " : "") + "end";
        }
        case 13: {
            const std::string body = Body(nDepth);
            return "for i = 1, " + std::to_string(1 + Pick(6)) + " do " + body + "end";
        }
        case 14:
        case 15:
            return CallFunction();
        case 16: {
            static const char* const kWaits[] = {"wait(0)", "wait(50)", "wait(99)", "wait(0/0)", "wait(-1)", "wait(2^40)"};
            return From(kWaits);
        }
        case 17: {
            // A callback the game calls later, which yields.
            const int n = m_nCallbacks++;
            const std::string name = "cb" + std::to_string(n);
            const std::string first = Body(nDepth);
            const std::string second = Body(nDepth);
            static const char* const kDelays[] = {"0", "50", "120", "0/0", "-1"};
            return "function " + name + "() " + first + "coroutine.yield(); " + second + "end; settimeout(" +
                   From(kDelays) + ", '" + name + "')";
        }
        case 18: {
            const int k = NewSlot();
            m_slot[k] = -1;
            const std::string first = Body(nDepth);
            const std::string second = Body(nDepth);
            return Slot(k) + " = coroutine.create(function() " + first + "coroutine.yield(); " + second +
                   "end); P(coroutine.resume, " + Slot(k) + ")";
        }
        case 19: {
            const int k = UseSlot();
            return "P(coroutine.resume, " + Slot(k) + ")";
        }
        case 20: {
            // A coroutine yielding from inside a binding's callback or a
            // metamethod.
            const int k = UseSlot();
            return "P(coroutine.wrap(function() local t = setmetatable({}, {__index = function() "
                   "coroutine.yield() end}); return t.x, " +
                   Slot(k) + " end))";
        }
        default: {
            static const char* const kGlobals[] = {
                "setmetatable(_G, nil)",
                "setmetatable(_G, {__index = function(t, k) error('no global ' .. k) end})",
                "setmetatable(_G, {__newindex = function(t, k, v) error('no new global ' .. k) end})",
                "setmetatable(_G, {__index = function(t, k) return newproxy() end})"};
            return From(kGlobals);
        }
        }
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    int m_slot[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int m_nCallbacks = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!fuzz::OpenTown()) {
        return 0;
    }
    MakeTown();
    for (vx::ui::Dialog* pDialog : vx::ui::Manager::GetInstance()->GetDialogList()) {
        g_pageControls[pDialog].insert(pDialog->m_listControl.begin(), pDialog->m_listControl.end());
    }
    {
        CToLuaScript host(true);
        host.SetVar("skill", "CSkill", g_pSkill);
        ReadNames(host.GetLuaState());
    }
    MakeTown();
    g_bShowText = std::getenv("VEIL_FUZZ_SHOW_TEXT") != nullptr;
    const char* pszSkip = std::getenv("VEIL_FUZZ_LUA_SKIP");
    const std::string skip = pszSkip ? pszSkip : "";
    g_bNoFinalizers = skip.find("finalizers") != std::string::npos;
    g_bNoInside = skip.find("inside") != std::string::npos;
    g_bNoSetType = skip.find("settype") != std::string::npos;
    g_bNoParents = skip.find("parents") != std::string::npos;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameManager* pManager = GameManager::GetInstance();
    if (!pManager->GetInterface() || g_names.classes.empty() || g_names.roots.empty()) {
        return 0;
    }
    std::string text;
    if (size >= 2 && data[0] == '-' && data[1] == '-') {
        text.assign(reinterpret_cast<const char*>(data), size);
    } else {
        text = Writer(data, size).Text();
    }
    if (g_bShowText) {
        std::fprintf(stderr, "---- text\n%s\n----\n", text.c_str());
    }
    g_scriptFileName2Content[kScriptName] = text;
    // The game in its main loop and connected, as when a script runs in town
    // (waits end at once otherwise); put back afterwards for the other targets
    // of a replay.
    const E_GAMESTATE eState = pManager->m_eGameState;
    const bool bConnected = vx::net::bIsConnect;
    pManager->m_eGameState = E_MAINLOOP;
    vx::net::bIsConnect = true;
    {
        CToLuaScript host(true);
        lua_State* L = host.GetLuaState();
        g_cap.f = lua_getallocf(L, &g_cap.ud);
        g_cap.nUsed = 0;
        lua_setallocf(L, CappedAlloc, &g_cap);
        g_nHookCalls = 0;
        lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookCount);
        host.SetVar("skill", "CSkill", g_pSkill);
        host.ExecuteScriptFile(kScriptName);
        // The frames after it: waits end, callbacks run, pages draw what the
        // text left in them.
        for (int i = 0; i < kFrames; ++i) {
            vx::time::SetCurTime(vx::time::GetCurTime() + kFrameMillis);
            pManager->visit();
        }
    }
    CleanScriptObjGarbage();
    ClearPages();
    pManager->GetInterface()->HideAll();
    MakeTown();
    pManager->m_eGameState = eState;
    vx::net::bIsConnect = bConnected;
    vx::net::g_curSendSize = 0;
    fuzz::EndFrame();
    return 0;
}
