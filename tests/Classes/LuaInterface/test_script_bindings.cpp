// The generated bindings as scripts see them: value types, argument checks and
// their error texts, number conversion, ownership, and the constants.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "LuaInterface/LuaBindingSupport.h"
#include "game/GameManager.h"
#include "data/PropertyRecords.h"
#include "data/zConfigDB.h"
#include "LuaEval.h"
#include "LuaInterface/LuaPackages.h"
#include "vxTime.h"
#include "tolua++.h"

namespace {

// A Lua state with the standard libraries and one of the two packages.
class Package {
public:
    // Owns one Lua state, closed by the destructor. Pass a Package by reference, since a copy
    // would close the same state twice.
    explicit Package(bool bFull) : m_L(luaL_newstate())
    {
        luaL_openlibs(m_L);
        if (bFull) {
            tolua_LuaInterface_open(m_L);
        } else {
            tolua_LuaScene_open(m_L);
        }
    }
    ~Package()
    {
        // lua_close runs the remaining __gc metamethods, so the mark has to be set before it,
        // while the state still exists.
        LuaMarkClosing(m_L);
        lua_close(m_L);
    }
    lua_State* GetLuaState() const { return m_L; }
    // Returns 0 on success. On failure the error message stays on the Lua stack, and the callers
    // here only test the code.
    int ExecuteString(const char* text) { return luaL_dostring(m_L, text); }
    // Pushes the pointer under a type name without giving Lua ownership, so the object must
    // outlive its use by the script.
    void SetVar(const char* name, const char* type, void* p)
    {
        tolua_pushusertype(m_L, p, type);
        lua_setglobal(m_L, name);
    }

private:
    lua_State* m_L;
};

// Evaluates an expression in the host's state: its value as text, or "error: "
// and the error text.
std::string Eval(Package& host, const std::string& expr)
{
    return EvalLua(host.GetLuaState(), expr);
}

std::string RunBlock(Package& host, const std::string& block)
{
    // The block becomes the body of a function called on the spot, so its return statement
    // supplies the value of the expression.
    return Eval(host, "(function() " + block + " end)()");
}

struct Case {
    const char* code;  // expression, or a block when it starts with "do "
    const char* expect;
};

// Runs the rows in order in one state, so globals set beforehand, or by an earlier row, are
// visible to later ones.
void Check(Package& host, const Case* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const std::string code = cases[i].code;
        SCOPED_TRACE(code);
        // The leading "do " is only a marker and is cut off before Lua sees the code, which is why
        // such rows have no closing "end".
        const std::string got = code.rfind("do ", 0) == 0 ? RunBlock(host, code.substr(3)) : Eval(host, code);
        const std::string want = cases[i].expect;
        if (want.rfind("error: ", 0) == 0) {
            // Error rows match by substring, so a position or other text that Lua puts around the
            // message does not matter. The 7 is the length of "error: ".
            EXPECT_NE(std::string::npos, got.find(want.substr(7))) << got;
        } else {
            EXPECT_EQ(want, got);
        }
    }
}

TEST(ScriptBindings, ValueTypesAndTheirArgumentChecks)
{
    Package host(true);
    // The class itself counts as argument 1, so RECTF(1, 2, 3) lacks argument #5, and an explicit
    // nil at the end is a surplus argument #6. Calling new with a dot puts the number 1 in the
    // place of the class. Numeric strings pass as numbers. A field holds a float, so 0.1 reads
    // back as 0.10000000149011612. A nil rectangle is accepted and contains nothing, but a nil
    // point is refused because it is taken by value.
    const Case cases[] = {
        {"RECTF(1, 2, 3, 4).left", "1"},
        {"RECTF(1, 2, 3, 4).top", "2"},
        {"RECTF(1, 2, 3, 4).right", "3"},
        {"RECTF(1, 2, 3, 4).bottom", "4"},
        {"RECTF:new_local(5, 6, 7, 8).bottom", "8"},
        {"RECTF('1', 2, 3, 4).left", "1"},
        {"POINTF(-2.5, 3).x", "-2.5"},
        {"kmVec3(1, 2, 3).z", "3"},
        {"kmVec2(1, 2).y", "2"},
        {"RECTF(1, 2, 3)", "error: argument #5 is '[no object]'; 'number' expected."},
        {"RECTF(1, 2, 3, 4, nil)", "error: argument #6 is 'nil'; '[no object]' expected."},
        {"RECTF('x', 2, 3, 4)", "error: argument #2 is 'string'; 'number' expected."},
        {"RECTF(nil, 2, 3, 4)", "error: argument #2 is 'nil'; 'number' expected."},
        {"RECTF.new(1, 2, 3, 4)", "error: argument #1 is 'number'; 'RECTF' expected."},
        {"do local r = RECTF(0, 0, 0, 0); r.left = 0.1; return string.format('%.17g', r.left)",
         "0.10000000149011612"},
        {"do local r = RECTF(0, 0, 0, 0); r.top = '7'; return r.top", "7"},
        {"do local r = RECTF(0, 0, 0, 0); r.top = 'x'", "error: invalid type in variable assignment."},
        {"do local r = RECTF(0, 0, 0, 0); r.top = nil", "error: invalid type in variable assignment."},
        {"tolua.type(RECTF(1, 2, 3, 4))", "RECTF"},
        {"tolua.type(RECTF)", "class RECTF"},
        {"PtInRectF(RECTF(0, 0, 10, 10), 5)", "error: argument #2 is 'number'; 'POINTF' expected."},
        {"PtInRectF(RECTF(0, 0, 10, 10), nil)", "error: argument #2 is 'nil'; 'value' expected."},
        {"PtInRectF(nil, POINTF(1, 1))", "false"},
    };
    Check(host, cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(ScriptBindings, PtInRectFIncludesEveryEdge)
{
    Package host(false);
    // The four corners count as inside. A NaN coordinate fails every comparison and is outside. A
    // rectangle with left 10 and right 0 contains nothing: x = 5 is not at or beyond 10.
    const Case cases[] = {
        {"PtInRectF(RECTF(0, 0, 10, 20), POINTF(0, 0))", "true"},
        {"PtInRectF(RECTF(0, 0, 10, 20), POINTF(10, 0))", "true"},
        {"PtInRectF(RECTF(0, 0, 10, 20), POINTF(0, 20))", "true"},
        {"PtInRectF(RECTF(0, 0, 10, 20), POINTF(10, 20))", "true"},
        {"PtInRectF(RECTF(0, 0, 10, 20), POINTF(5, 10))", "true"},
        {"PtInRectF(RECTF(0, 0, 10, 20), POINTF(-1, 10))", "false"},
        {"PtInRectF(RECTF(0, 0, 10, 20), POINTF(11, 10))", "false"},
        {"PtInRectF(RECTF(0, 0, 10, 20), POINTF(5, -1))", "false"},
        {"PtInRectF(RECTF(0, 0, 10, 20), POINTF(5, 21))", "false"},
        {"PtInRectF(RECTF(0, 0, 10, 20), POINTF(0/0, 5))", "false"},
        {"PtInRectF(RECTF(10, 0, 0, 20), POINTF(5, 5))", "false"},
    };
    Check(host, cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(ScriptBindings, ConstTwinsObjectIdentityAndOwnership)
{
    Package host(true);
    lua_State* L = host.GetLuaState();
    // One rectangle is pushed under its const and plain type names. The const one may be read and
    // passed as the rectangle, while a const point is refused where a plain POINTF is expected.
    RECTF rc{0, 10, 0, 10};
    POINTF pt{5, 5};
    tolua_pushusertype(L, &rc, "const RECTF");
    lua_setglobal(L, "crc");
    tolua_pushusertype(L, &pt, "const POINTF");
    lua_setglobal(L, "cpt");
    host.SetVar("a", "RECTF", &rc);
    // Pushing the same address again gives the same Lua object. That is why a and b are equal,
    // find the same table entry and share a field added by the script.
    host.SetVar("b", "RECTF", &rc);
    const Case cases[] = {
        {"PtInRectF(crc, POINTF(1, 1))", "true"},
        {"PtInRectF(RECTF(0, 0, 9, 9), cpt)", "error: argument #2 is 'const POINTF'; 'POINTF' expected."},
        {"crc.right", "10"},
        {"a == b", "true"},
        {"do local t = {}; t[a] = 1; return t[b]", "1"},
        {"do a.marker = 'kept'; return b.marker", "kept"},
    };
    Check(host, cases, sizeof(cases) / sizeof(cases[0]));

    // new_local and the class call hand the object to the collector; new does not.
    ASSERT_EQ(0, host.ExecuteString("own1 = RECTF(1, 2, 3, 4); own2 = RECTF:new_local(1, 2, 3, 4); "
                                    "kept = RECTF:new(1, 2, 3, 4)"));
    // Tells whether the collector will free the object behind a global. tolua keeps the addresses
    // it owns as keys in the registry table "tolua_gc", so an entry for the address means owned.
    // The address is returned as well, and the stack is left as it was found.
    auto owned = [&](const char* name) {
        lua_getglobal(L, name);
        void* p = tolua_tousertype(L, -1, nullptr);
        lua_pop(L, 1);
        lua_pushstring(L, "tolua_gc");
        lua_rawget(L, LUA_REGISTRYINDEX);
        lua_pushlightuserdata(L, p);
        lua_rawget(L, -2);
        const bool b = !lua_isnil(L, -1);
        lua_pop(L, 2);
        return std::make_pair(b, p);
    };
    EXPECT_TRUE(owned("own1").first);
    EXPECT_TRUE(owned("own2").first);
    // The address is fetched before the global is cleared, since afterwards no script variable
    // leads to the object.
    const auto kept = owned("kept");
    EXPECT_FALSE(kept.first);
    // A full collection with the globals gone frees the two owned rectangles. The third is left
    // alone, so deleting it from C++ frees it exactly once.
    ASSERT_EQ(0, host.ExecuteString("own1 = nil; own2 = nil; kept = nil; collectgarbage()"));
    delete static_cast<RECTF*>(kept.second);  // the game side frees what new made
}

TEST(ScriptBindings, PackagesRegisterTheirConstants)
{
    // Both states are open at the same time, so a name that reads nil in the second also shows
    // that registering the first did not reach it. HWS_VISIBLE is 2 in one and nil in the other,
    // while vx.input exists in both.
    Package full(true);
    Package scene(false);
    const Case fullCases[] = {
        {"vx.ui.CONTROL_TEXTEX", "12"},
        {"HWS_VISIBLE", "2"},
        {"HWS_TEXTOUTLINE", "1048576"},
        {"vx.input.TET_TOUCHES_UNKNOWEN", "10"},
        {"E_WAITINGENTERSCENE", "5"},
        {"EGP_GOODS_BASE_POWER", "901"},
        {"type(vx.graphics)", "table"},
    };
    Check(full, fullCases, sizeof(fullCases) / sizeof(fullCases[0]));
    const Case sceneCases[] = {
        {"MAX_PATH", "256"},
        {"HWS_VISIBLE", "nil"},
        {"vx.ui", "nil"},
        {"vx.graphics", "nil"},
        {"vx.input.TET_TOUCHES_END", "1"},
        {"BLOOD_OTHER", "20"},
    };
    Check(scene, sceneCases, sizeof(sceneCases) / sizeof(sceneCases[0]));
}

TEST(ScriptBindings, GameFunctionArgumentsAreConvertedAndChecked)
{
    Package host(true);
    // Durations are cut to whole numbers and held in the unsigned 32-bit range: -1 becomes 0,
    // 4294967296 becomes 4294967295 and 3.9 becomes 3. Leaving the argument out gives 1000, but an
    // explicit nil is an error.
    struct {
        const char* call;
        const char* error;  // null: runs
        uint32_t duration;
    } cases[] = {
        {"TimeRadioEffect(1, -1)", nullptr, 0},
        {"TimeRadioEffect(1, 4294967296)", nullptr, 4294967295u},
        {"TimeRadioEffect(1, 3.9)", nullptr, 3},
        {"TimeRadioEffect(1, '250')", nullptr, 250},
        {"TimeRadioEffect(1)", nullptr, 1000},  // absent: the default
        {"TimeRadioEffect(1, nil)", "argument #2 is 'nil'; 'number' expected.", 7},
        {"TimeRadioEffect(1, 2, 3)", "argument #3 is 'number'; '[no object]' expected.", 7},
        {"TimeRadioEffect(true, 2)", "argument #1 is 'boolean'; 'number' expected.", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // A start value that no successful row expects. Finding 7 afterwards means the call was
        // refused before it changed anything.
        g_dwTimeRadioAliveTime = 7;
        const std::string got = RunBlock(host, std::string(c.call) + "; return 'ran'");
        if (c.error) {
            EXPECT_NE(std::string::npos, got.find(c.error)) << got;
        } else {
            EXPECT_EQ("ran", got);
        }
        EXPECT_EQ(c.duration, g_dwTimeRadioAliveTime);
    }
    // These globals outlive the test, so they are set to plain values for whatever runs next.
    g_dwTimeRadioStartTime = cc::cc_timeval{0, 0};
    g_dwTimeRadioAliveTime = 1000;
    vx::time::SetTimeRadio(1.0f);
}

TEST(ScriptBindings, DataTablesAndRecords)
{
    // A title line, a line of column names, then six records. The last record stops after three
    // fields, which is the source of the empty V cell for key 0.
    const char csv[] =
        "sample table\n"
        "KEY,NAME,C,V\n"
        "1001,sword,x,0x1A\n"
        "7,seven,07,-3\n"
        "9,nine,x,5\n"
        "10,ten,x,6\n"
        "abc,letters,7,1\n"
        "0,zero,z\n";
    // The size is reduced by one to leave out the terminating zero of the literal. The table must
    // be loaded before the script asks for it by name.
    zConfigDB::GetInstance()->loadtableFromMemory("scripttest", csv, sizeof(csv) - 1);
    Package host(true);
    ASSERT_EQ(0, host.ExecuteString("t = celldb('scripttest')"));
    // Numeric keys are normalised: 1001.9 finds 1001, '007' finds 7, and -5 finds key 0. Column
    // names give positions from 0, with an unknown name giving the column count 4, while celln
    // counts from 1. cellindex compares text, so 7 finds the row "abc" and not the one holding
    // "07". 0x1A reads as 26, and -3 read unsigned is 4294967293. Player levels 0 and 250 both
    // give the record of 100, whereas a skill id of 351 or a level of 0 gives nil.
    const Case cases[] = {
        {"t:cell(1001, 'NAME')", "sword"},
        {"t:cell('1001', 'NAME')", "sword"},
        {"t:cell(1001.9, 'NAME')", "sword"},
        {"t:cell('007', 'NAME')", "seven"},
        {"t:cell('abc', 'NAME')", "letters"},
        {"t:cell(-5, 'NAME')", "zero"},
        {"t:cell('-5', 'NAME')", "zero"},
        {"t:cell(0, 'V')", ""},
        {"t:celln(9, 1)", "9"},
        {"t:celln(9, 0)", "nil"},
        {"t:rowIndex('KEY')", "0"},
        {"t:rowIndex('NOSUCH')", "4"},
        {"t:cellindex('C', 'x')", "10"},
        {"t:cellindex('C', 7)", "abc"},
        {"t:cellindex('C', '7')", "abc"},
        {"t:cellToInt32(1001, 'V')", "26"},
        {"t:cellToInt32(7, 'V')", "-3"},
        {"t:cellToUInt32(7, 'V')", "4294967293"},
        {"t:rowcount()", "6"},
        {"celldb('nosuchtable')", "nil"},
        {"do local e = zConfigTable:new(); local r = e:cell('1', 'A') .. e:rowcount(); e:delete(); return r", "0"},
        {"zConfigTable():rowcount()", "0"},
        {"zConfigDB:gettable('goods')", "error: argument #1 is 'class zConfigDB'; 'zConfigDB' expected."},
        {"zConfigDB.gettable(nil, 'goods')", "error: invalid 'self' in function 'gettable'"},
        {"zConfigDB()", "error: Attempt to call a non-callable object."},
        {"tagSpiritSkillInfo()", "error: Attempt to call a non-callable object."},
        {"tagSpiritSkillInfo:new()", "error: attempt to call method 'new'"},
        {"GetPlayerBaseProperty(0) == GetPlayerBaseProperty(100)", "true"},
        {"GetPlayerBaseProperty(250) == GetPlayerBaseProperty(100)", "true"},
        {"GetPlayerBaseProperty(1.9) == GetPlayerBaseProperty(1)", "true"},
        {"GetSpiritSkillInfo(11) == GetSpiritSkillInfo(-1)", "true"},
        {"GetSkillUpgrageProperty(351, 1)", "nil"},
        {"GetSkillUpgrageProperty(1, 0)", "nil"},
        {"tolua.type(GetSkillUpgrageProperty(350, 50))", "tagSkillUpgrageProperty"},
        {"tagPlayerBaseProperty().m_sanbixishu", "1"},
        {"tagPlayerBaseProperty().m_HardStraight", "1"},
        {"tagSkillUpgrageProperty().power", "0"},
        {"GetGoodsTable(1)", "error: argument #1 is 'number'; '[no object]' expected."},
    };
    Check(host, cases, sizeof(cases) / sizeof(cases[0]));
    // A record of the game is not a copy: a script's write reaches the game.
    ASSERT_EQ(0, host.ExecuteString("GetPlayerBaseProperty(5).m_attack = 77"));
    EXPECT_EQ(77u, GetPlayerBaseProperty(5)->m_attack);
    // The record is shared by the whole process, so the written value is cleared again.
    GetPlayerBaseProperty(5)->m_attack = 0;
    zConfigDB::GetInstance()->Destroy();
}

TEST(ScriptBindings, NumberConversionOfArguments)
{
    struct {
        double in;
        uint32_t u32;
        int32_t i32;
        uint16_t u16;
        uint8_t u8;
    } cases[] = {
        {-1, 0, -1, 0xFFFF, 0xFF},
        {4294967296.0, 4294967295u, 2147483647, 0xFFFF, 0xFF},
        {3.9, 3, 3, 3, 3},
        {-3.9, 0, -3, 0xFFFD, 0xFD},
        {65537, 65537, 65537, 1, 1},
        {-3e12, 0, INT32_MIN, 0, 0},
        {NAN, 0, 0, 0, 0},
        {4294967295.5, 4294967295u, 2147483647, 0xFFFF, 0xFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.u32, LuaNumberTo<uint32_t>(c.in));
        EXPECT_EQ(c.i32, LuaNumberTo<int32_t>(c.in));
        EXPECT_EQ(c.u16, LuaNumberTo<uint16_t>(c.in));
        EXPECT_EQ(c.u8, LuaNumberTo<uint8_t>(c.in));
    }
    // Exact equality holds because converting the double 0.1 rounds to the same float as the
    // literal.
    EXPECT_EQ(0.1f, LuaNumberTo<float>(0.1));
}

}  // namespace
