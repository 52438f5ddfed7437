// A script's mistakes with objects (delete, tolua.cast, ownership and
// collection, out-of-range arguments) end as a Lua error or a plain result in
// a full-package host, and the game draws its next frames: the page table's GM
// page is shown with whatever controls the scripts left in it.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "ScriptTestSupport.h"
#include "interface/framework/Interface.h"
#include "scene/Buffer.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "vxUI/vxComboBox.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"

// A memory limit as a phone has: while set, operator new of at least this
// many bytes fails (0: none fails); any other goes to the next one (the
// sanitizer's or the library's).
std::atomic<std::size_t> g_nFailNewFrom{0};

void* operator new(std::size_t n)
{
    const std::size_t nFrom = g_nFailNewFrom.load(std::memory_order_relaxed);
    if (nFrom != 0 && n >= nFrom) {
        throw std::bad_alloc();
    }
    using New = void* (*)(std::size_t);
    static const New s_pfnNext = reinterpret_cast<New>(dlsym(RTLD_NEXT, "_Znwm"));
    return s_pfnNext(n);
}

namespace {

// Controls the cases add to the GM page have ids from here on.
const int kFirstCaseControl = 900;

// The case name of a row of a case table: its name.
template <class Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

// Runs the chunk: its first result as text ("nil" for none), or "error: " and
// the message.
std::string Outcome(lua_State* L, const char* pszChunk)
{
    std::string got;
    if (luaL_loadstring(L, pszChunk) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        got = std::string("error: ") + lua_tostring(L, -1);
    } else {
        got = lua_isnil(L, -1) ? "nil" : lua_tostring(L, -1);
    }
    lua_pop(L, 1);
    return got;
}

// An outcome is the expected text, or for "error: " and a part of the message,
// an error with that part in its message.
void ExpectOutcome(const std::string& expected, const std::string& got)
{
    if (expected.rfind("error: ", 0) == 0) {
        EXPECT_EQ(0u, got.rfind("error: ", 0)) << got;
        EXPECT_NE(std::string::npos, got.find(expected.substr(7))) << got;
    } else {
        EXPECT_EQ(expected, got);
    }
}

// The text run in a full-package host that holds the game's skill object as
// "skill" ends as expected; the host then still runs a script, and the next two
// frames (each drawn by frame) draw.
void RunThenTwoFrames(CSkill* pSkill, const std::string& text, const char* expected,
                      const std::function<void()>& frame)
{
    CToLuaScript host(true);
    host.SetVar("skill", "CSkill", pSkill);
    ExpectOutcome(expected, Outcome(host.GetLuaState(), text.c_str()));
    EXPECT_EQ(0, host.ExecuteString("collectgarbage('collect'); ok = tostring(GameManager:GetInstance() ~= nil)"));
    lua_getglobal(host.GetLuaState(), "ok");
    EXPECT_STREQ("true", lua_tostring(host.GetLuaState(), -1));
    lua_pop(host.GetLuaState(), 1);
    cc::CCDirector* pDirector = cc::CCDirector::sharedDirector();
    const unsigned int nFrames = pDirector->getTotalFrames();
    frame();
    frame();
    EXPECT_EQ(nFrames + 2, pDirector->getTotalFrames());
}

struct Mistake {
    const char* name;
    const char* text;
    // The chunk's first result as text, or "error: " and a part of the message.
    const char* expected;
};

const char* const kPrelude =
    "local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); ";

const Mistake kMistakes[] = {
    {"CastRectTakenOverAndCollected",
     "local r = RECTF:new(1, 2, 3, 4); local b = tolua.cast(r, 'vx::ui::Button'); "
     "local taken = tolua.takeownership(b); b = nil; collectgarbage('collect'); "
     "local bottom = r.bottom; tolua.takeownership(r); return tostring(taken) .. ',' .. bottom",
     "false,4"},
    {"CastRectDeleted", "tolua.cast(RECTF(1, 2, 3, 4), 'vx::ui::Button'):delete()", "error: attempt to index a nil value"},
    {"ButtonDeletedTwice", "local b = vx.ui.Button(); b:delete(); b:delete()",
     "error: vx::ui::Button: delete of an object deleted already"},
    {"ButtonTakenOverDeletedCollected",
     "local b = vx.ui.Button:new(); tolua.takeownership(b); b:delete(); b = nil; collectgarbage('collect'); "
     "return 'collected'",
     "collected"},
    {"ButtonUsedAfterDelete", "local b = vx.ui.Button(); b:delete(); return b:GetID()",
     "error: invalid 'self' in function 'GetID'"},
    {"ButtonTextSetAfterDelete", "local b = vx.ui.Button(); b:delete(); b:SetWindowText('x')",
     "error: invalid 'self' in function 'SetWindowText'"},
    {"ControlOfADialogDeletedThroughACast",
     "local b = vx.ui.Button(); b:SetID(901); dlg:AddControl(b); "
     "tolua.cast(dlg:GetControl(901), 'vx::ui::Button'):delete()",
     "error: vx::ui::Button: delete of an object the script does not own"},
    {"ControlOfADialogDeleted", "local b = vx.ui.Button(); b:SetID(902); dlg:AddControl(b); b:delete()",
     "error: vx::ui::Button: delete of an object the script does not own"},
    {"PageCastToAButtonDeleted", "tolua.cast(page:GetSystemPage(), 'vx::ui::Button'):delete()",
     "error: attempt to index a nil value"},
    {"PageCastToAScriptPageStarted", "tolua.cast(page:GetSystemPage(), 'CDialogBase'):StartScript()",
     "error: attempt to index a nil value"},
    {"CastObjectHandedToTheWaits",
     "local r = tolua.cast(vx.ui.Button(), 'tagcallbackParent'); gm:pushluacallback(r); return tostring(r)", "nil"},
    {"DataTableDeleted",
     "local t = GetGoodsTable(); local ok, e = pcall(t.delete, t); return tostring(e) .. ' ' .. (GetGoodsTable():rowcount() > 0 and 'rows' or 'none')",
     "zConfigTable: delete of an object the script does not own rows"},
    {"ComboListOfTwoToThe31Rows",
     "local c = tolua.cast(dlg:AddControl('ComboBox', '950', '10,10,200,30', 'Combo', '21'), 'vx::ui::ComboBox'); "
     "c:InsertItem('a'); c:SetListMax(2^31); c:CalcRect(); c:SetListMax(-2^31); c:CalcRect(); "
     "return c:GetItemCount()",
     "1"},
    {"SequenceAnimationScaledBy1e30",
     "local a = vx.ui.Manager.tagSequecenAnim(); a.dwAnimID = 0; local m = vx.ui.Manager:GetInstance(); "
     "m:DrawSequenceAnim(0, 0, a, 4294967295, 1e30); m:DrawSequenceAnim(0, 0, a, 4294967295, -1e30); "
     "m:DrawSequenceAnim(0, 0, a, 4294967295, 0/0); return 'drawn'",
     "drawn"},
};

class ScriptMistakeTest : public ScriptTest, public ::testing::WithParamInterface<Mistake> {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        LoadSampleDataOnce();
        m_pPage = m_pInterface->GetGmPage();
        ASSERT_NE(m_pPage, nullptr);
        m_pPage->ShowWindow(true);
        m_pSkill = std::make_unique<CSkill>();
    }

    void TearDown() override
    {
        if (m_pPage) {
            // What the cases left in the page goes with the case.
            std::vector<vx::ui::Control*>& list = m_pPage->m_listControl;
            for (auto it = list.begin(); it != list.end();) {
                if ((*it)->GetID() >= kFirstCaseControl) {
                    (*it)->Destroy();
                    delete *it;
                    it = list.erase(it);
                } else {
                    ++it;
                }
            }
            m_pPage->ShowWindow(false);
        }
        // With whatever the cases put under it.
        m_pSkill.reset();
        ScriptTest::TearDown();
    }

    vx::ui::Dialog* m_pPage = nullptr;
    // A game object the game owns, global "skill" of the cases.
    std::unique_ptr<CSkill> m_pSkill;
};

// Each mistake ends as a Lua error or a result in the host, the host still
// runs a script, and the next frames draw the page with the controls left in it.
TEST_P(ScriptMistakeTest, EndsAsALuaErrorOrAResultAndTheNextFramesDraw)
{
    const Mistake& m = GetParam();
    RunThenTwoFrames(m_pSkill.get(), std::string(kPrelude) + m.text, m.expected, [this] { Tick(33); });
    EXPECT_TRUE(m_pPage->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptMistakeTest, ::testing::ValuesIn(kMistakes), RowName<Mistake>);

// The tolua table and the collectors its metatables hand out, given what they
// cannot work on: no value, numbers, tables, odd type names, a live object.
const Mistake kToluaMistakes[] = {
    {"PeerSetToANumber", "tolua.setpeer(vx.ui.Button(), 1)", "error: bad argument #2 to 'setpeer'"},
    {"PeerOfNothing", "return tolua.getpeer()", "error: bad argument #1 to 'getpeer' (object expected, got no value)"},
    {"PeerOfATable", "return tolua.getpeer({})", "error: bad argument #1 to 'getpeer' (object expected, got table)"},
    {"PeerSetAndRead", "local b = vx.ui.Button(); tolua.setpeer(b, {x = 5}); return tolua.getpeer(b).x", "5"},
    {"NumberInheritsANumber", "tolua.inherit(1, 2)", "error: bad argument #1 to 'inherit' (table expected, got number)"},
    {"ButtonInheritsATable", "tolua.inherit(vx.ui.Button(), {})", "error: bad argument #1 to 'inherit'"},
    {"TableInheritsANumber", "tolua.inherit({}, 5)", "error: bad argument #2 to 'inherit' (object expected, got number)"},
    {"TableInheritsAButton",
     "local b = vx.ui.Button(); b:SetID(7); local t = {}; tolua.inherit(t, b); return vx.ui.Control.GetID(t)", "7"},
    {"TypeOfNothing", "return tolua.type()", "error: bad argument #1 to 'type' (value expected)"},
    {"TypeOfADeletedButton", "local b = vx.ui.Button(); b:delete(); return tolua.type(b)", "vx::ui::Button"},
    {"OwnershipOfANumberAndATable", "return tostring(tolua.releaseownership(5)) .. tostring(tolua.takeownership({}))",
     "falsefalse"},
    {"CastToAnEmptyName", "return tostring(tolua.cast(vx.ui.Button(), ''))", "nil"},
    {"CastToConstOfNothing", "return tostring(tolua.cast(vx.ui.Button(), 'const '))", "nil"},
    {"CastToANameNoTypeHas", "return tostring(tolua.cast(page, 'vx::ui::'))", "nil"},
    {"CastOfATableToANumber", "return tostring(tolua.cast({}, 5))", "nil"},
    {"CastToATableOfTheRunTime", "return tostring(tolua.cast(vx.ui.Button(), 'tolua_ubox'))", "nil"},
    // The collectors are fields of the run time: a script does not reach them.
    {"CollectorCalledWithNumbers",
     "getmetatable(vx.ui.Button()).__gc(1); getmetatable(RECTF(1, 2, 3, 4)).__gc(5); vx.ui.Button['.collector'](6); "
     "return 'ok'",
     "error: attempt to call field '__gc' (a nil value)"},
    {"CollectorsCalledOnALiveButton",
     "local b = vx.ui.Button(); b:SetID(8); local ok = pcall(getmetatable(b).__gc, b); "
     "ok = ok or pcall(vx.ui.Button['.collector'], b); return tostring(ok) .. ' ' .. b:GetID()",
     "false 8"},
};

INSTANTIATE_TEST_SUITE_P(ToluaLibrary, ScriptMistakeTest, ::testing::ValuesIn(kToluaMistakes), RowName<Mistake>);

// The classes' metatables, which are the class tables of the package too, and
// the run time's fields in them: the value tables of objects by address, the
// collectors, the field accessors. A script reads and sets only the members.
const Mistake kClassMistakes[] = {
    {"ValueTableSwappedBeforeADelete",
     "local x = vx.ui.Button(); x:delete(); rawset(getmetatable(x), 'tolua_ubox', {}); "
     "local b = vx.ui.Button(); b:delete(); return b:GetID()",
     "error: invalid 'self' in function 'GetID'"},
    {"ValueOfAnotherClassUnderAnObject",
     "local b = vx.ui.Button(); local r = RECTF(1, 2, 3, 4); local box = getmetatable(b).tolua_ubox; "
     "for k, v in pairs(box) do if v == b then box[k] = r end end; return tolua.cast(b, 'vx::ui::Button'):GetID()",
     "error: bad argument #1 to 'pairs'"},
    {"ValueTableSetToANumber",
     "rawset(getmetatable(RECTF(0, 0, 0, 0)), 'tolua_ubox', 5); rawset(RECTF, 'tolua_ubox', 6); "
     "return RECTF(1, 2, 3, 4).bottom",
     "4"},
    {"CollectorWrappedByTheScript",
     "local mt = getmetatable(vx.ui.Button()); local gc = mt.__gc; "
     "mt.__gc = function(o) gc(o); o:SetID(1) end; local b = vx.ui.Button(); b = nil; collectgarbage('collect')",
     "error: vx::ui::Button: '__gc' cannot be set"},
    {"ClassGivenAFreshValueTable", "vx.ui.Button.tolua_ubox = {}", "error: vx::ui::Button: 'tolua_ubox' cannot be set"},
    {"RunTimeFieldsThroughObjectsAndClasses",
     "local r = RECTF(1, 2, 3, 4); return tostring(r.tolua_ubox) .. tostring(r['.get']) .. tostring(r.__gc) .. "
     "tostring(RECTF['.collector']) .. tostring(vx.ui.Button.tolua_ubox) .. tostring(getmetatable(RECTF)) .. "
     "tostring(rawget(RECTF, '.get'))",
     "nilnilnilnilnilfalsenil"},
    {"ClassesStillMakeCallAndGrow",
     "function vx.ui.Button:Twice() return self:GetID() * 2 end; local b = vx.ui.Button:new(); b:SetID(5); "
     "local r = RECTF:new_local(1, 2, 3, 4); local a = vx.ui.Manager.tagSequecenAnim(); a.dwAnimID = 3; "
     "local t = b:Twice() .. ',' .. r.left .. ',' .. a.dwAnimID .. ',' .. tostring(getmetatable(b) == vx.ui.Button) "
     ".. ',' .. tolua.type(vx.ui.Button) .. ',' .. tostring(tolua.cast(b, 'vx::ui::Control') ~= nil); "
     "b:delete(); return t",
     "10,1,3,true,class vx::ui::Button,true"},
};

INSTANTIATE_TEST_SUITE_P(ClassTables, ScriptMistakeTest, ::testing::ValuesIn(kClassMistakes), RowName<Mistake>);

// Field accessors given another self than an object of their class: a record
// of another class, a bare userdata, a table; an array field's table given
// another object.
const Mistake kAccessorMistakes[] = {
    {"SetterGivenAVectorAsSelf", "getmetatable(RECTF(0, 0, 0, 0))['.set'].bottom(kmVec2(1, 2), 5)",
     "error: attempt to index field '.set' (a nil value)"},
    {"GetterGivenABareUserdataAsSelf", "return getmetatable(RECTF(0, 0, 0, 0))['.get'].top(newproxy())",
     "error: attempt to index field '.get' (a nil value)"},
    {"ArrayTableGivenAnotherObject",
     "local a = skill.m_vPos; rawset(a, '.self', newproxy()); a[1] = kmVec2(7, 8); return skill.m_vPos[1].x", "7"},
    {"ArrayAccessorGivenATable",
     "local a = skill.m_vPos; return getmetatable(a).__index({['.self'] = RECTF(0, 0, 0, 0)}, 0).x",
     "error: attempt to index a boolean value"},
    {"FieldsStillReadAndWritten",
     "local r = RECTF(1, 2, 3, 4); r.bottom = 9; local v = kmVec2(1, 2); v.y = 5; skill.m_vPos[0] = v; "
     "return r.bottom + skill.m_vPos[0].y + (skill.m_vPos == skill.m_vPos and 1 or 0)",
     "15"},
};

INSTANTIATE_TEST_SUITE_P(FieldAccessors, ScriptMistakeTest, ::testing::ValuesIn(kAccessorMistakes), RowName<Mistake>);

// Game objects a script made, put under one another and under the game's: a
// tree is freed once, by its one owner.
const Mistake kTreeMistakes[] = {
    {"MadeObjectPutUnderAnother", "local a, b = CBuffer(1), CBuffer(2); a:AddObject(b); return a:GetChildNumber()",
     "1"},
    {"MadeObjectPutUnderAnotherThenDeleted",
     "local a, b = CBuffer(1), CBuffer(2); a:AddObject(b); local id = b:GetID(); local ok, e = pcall(b.delete, b); "
     "return tostring(e) .. ' ' .. tostring(a:FindChildObject(b:GetType(), id) == b)",
     "CBuffer: delete of an object the script does not own true"},
    {"MadeObjectPutUnderTheGamesThenDeleted",
     "local b = CBuffer(2); skill:AddObject(b); return tostring(pcall(b.delete, b)) .. ' ' .. skill:GetChildNumber()",
     "false 1"},
    {"GamesObjectPutUnderAMadeObject", "local a = CBuffer(1); a:AddObject(skill); return a:GetChildNumber()", "0"},
    {"ObjectOfAMadeTreeMovedUnderAnother",
     "local a, b, c = CBuffer(1), CBuffer(2), CBuffer(3); a:AddObject(b); a:AddObject(c); c:AddObject(b); "
     "skill:AddObject(b); return a:GetChildNumber() .. c:GetChildNumber() .. skill:GetChildNumber()",
     "200"},
    {"ParentCollectedBeforeItsChild",
     "local b = CBuffer(2); do local a = CBuffer(1); a:AddObject(b) end; collectgarbage('collect'); "
     "return b:GetID()",
     "error: invalid 'self' in function 'GetID'"},
};

INSTANTIATE_TEST_SUITE_P(GameObjectTrees, ScriptMistakeTest, ::testing::ValuesIn(kTreeMistakes), RowName<Mistake>);

// A child freed by anything but its parent leaves the parent's children: the
// parent's script finds nothing where the child was, and the parent frees
// nothing twice.
class FreedChildTest : public ScriptTest {};

TEST_F(FreedChildTest, LeavesItsParentsChildren)
{
    auto pParent = std::make_unique<CSkill>();
    CSkill* pChild = new CSkill();
    pParent->AddObject(pChild);
    ASSERT_EQ(1, pParent->GetChildNumber());
    const uint32_t dwID = pChild->GetID();
    CToLuaScript host(true);
    host.SetVar("parent", "CSkill", pParent.get());
    delete pChild;
    EXPECT_EQ(0, pParent->GetChildNumber());
    EXPECT_TRUE(pParent->GetChildList().empty());
    const std::string find = "found = tostring(parent:FindChildObject(" + std::to_string(TYPE_SKILL) + ", " +
                             std::to_string(dwID) + "))";
    ASSERT_EQ(0, host.ExecuteString(find.c_str()));
    EXPECT_EQ("nil", Text(host, "found"));
}

// Sizes and edges past what is drawn: tiles over 1e9 pixels or an endless
// area, a touch guide's rectangle of NaN and infinite edges.
const Mistake kDrawingMistakes[] = {
    {"IconTiledOver1e9",
     "local m = vx.ui.Manager:GetInstance(); m:DrawIconBegin(25); m:DrawIconTile(0, 0, 1e9, 1e9, 4294967295, 13); "
     "m:DrawIconEnd(); return 'drawn'",
     "drawn"},
    {"IconTiledGrayOverInfinity",
     "local m = vx.ui.Manager:GetInstance(); m:DrawIconBegin(25); "
     "m:DrawIconTileGray(0, 0, 1/0, 1/0, 4294967295, 13, true); "
     "m:DrawIconTileGray(0/0, -1/0, 1e30, 2^31, 4294967295, 13, false); m:DrawIconEnd(); return 'drawn'",
     "drawn"},
    {"TouchGuideOfEndlessEdges",
     "g_waittouchrectguide(0/0, -1/0, 1/0, 1e30, 0, -1, false, false, '', ''); return 'waiting'", "waiting"},
};

INSTANTIATE_TEST_SUITE_P(DrawingSizes, ScriptMistakeTest, ::testing::ValuesIn(kDrawingMistakes), RowName<Mistake>);

// Every field accessor of both packages, called as a script could once reach
// it (out of its class's ".get" and ".set"), with another self: a record of
// another class, a bare userdata, a light userdata, a table, nothing. Each is
// a Lua error naming the invalid self; none reads or writes through it.
class FieldAccessorTest : public ScriptTest {};

TEST_F(FieldAccessorTest, EveryAccessorRefusesAnotherSelf)
{
    static char s_zeros[64] = {};
    for (bool bFull : {true, false}) {
        SCOPED_TRACE(bFull ? "full package" : "scene package");
        CToLuaScript host(bFull);
        lua_State* L = host.GetLuaState();
        ASSERT_EQ(0, luaL_dostring(L, "return kmVec2(1, 2), RECTF(1, 2, 3, 4), newproxy(), {}"));
        const int nVec = lua_gettop(L) - 3;
        const int nRect = nVec + 1;
        // The class metatables, as the run time keeps them.
        std::vector<std::string> classes;
        lua_pushnil(L);
        while (lua_next(L, LUA_REGISTRYINDEX)) {
            if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
                const std::string name = lua_tostring(L, -2);
                lua_rawget(L, LUA_REGISTRYINDEX);
                if (lua_type(L, -1) == LUA_TSTRING && name == lua_tostring(L, -1) && name.rfind("const ", 0) != 0) {
                    classes.push_back(name);
                }
            }
            lua_pop(L, 1);
        }
        int nCalls = 0;
        for (const std::string& name : classes) {
            for (const char* pszTable : {".get", ".set"}) {
                luaL_getmetatable(L, name.c_str());
                lua_getfield(L, -1, pszTable);
                if (!lua_istable(L, -1)) {
                    lua_pop(L, 2);
                    continue;
                }
                const int nAccessors = lua_gettop(L);
                lua_pushnil(L);
                while (lua_next(L, nAccessors)) {
                    if (lua_iscfunction(L, -1)) {
                        const std::string what = name + " " + pszTable + " " + lua_tostring(L, -2);
                        for (int nSelf = 0; nSelf < 5; ++nSelf) {
                            lua_pushvalue(L, -1);
                            switch (nSelf) {
                            case 0: lua_pushvalue(L, name == "kmVec2" ? nRect : nVec); break;
                            case 1: lua_pushvalue(L, nVec + 2); break;
                            case 2: lua_pushlightuserdata(L, s_zeros); break;
                            case 3: lua_pushvalue(L, nVec + 3); break;
                            default: break;
                            }
                            lua_pushnumber(L, 1);
                            const int nArgs = nSelf < 4 ? 2 : 0;
                            if (nArgs == 0) {
                                lua_pop(L, 1);
                            }
                            ASSERT_NE(0, lua_pcall(L, nArgs, 0, 0)) << what << " self " << nSelf;
                            EXPECT_NE(std::string::npos, std::string(lua_tostring(L, -1)).find("invalid 'self'"))
                                << what << ": " << lua_tostring(L, -1);
                            lua_pop(L, 1);
                            ++nCalls;
                        }
                    }
                    lua_pop(L, 1);
                }
                lua_pop(L, 2);
            }
        }
        EXPECT_GT(nCalls, 500);
        lua_settop(L, 0);
    }
}

// Values a getter hands out pointing into a control the script made, kept
// after the control is freed (deleted, collected, or taken over by a dialog
// and freed with it): a use is a Lua error, never a use of freed memory.
const Mistake kInsideMistakes[] = {
    {"RectOfADeletedButton", "local b = vx.ui.Button(); local r = b:GetRect(); b:delete(); return r.left",
     "error: invalid 'self'"},
    {"RectOfACollectedButtonWritten",
     "local b = vx.ui.Button(); local r = b:GetRect(); b = nil; collectgarbage('collect'); r.right = 5",
     "error: invalid 'self'"},
    {"RectOfADeletedScrollbarPassedOn",
     "local s = vx.ui.Scrollbar(); local r = s:GetRect(); s:delete(); return tostring(PtInRectF(r, POINTF(0, 0)))",
     "false"},
    {"RectOfACollectedIconReadTwice",
     "local i = vx.ui.Icon(); local r = i:GetRect(); local r2 = tolua.cast(r, 'RECTF'); i = nil; "
     "collectgarbage('collect'); local ok = pcall(function() return r.top end); return tostring(ok) .. ' ' .. "
     "tostring(pcall(function() return r2.bottom end))",
     "false false"},
    {"RectCopiedBeforeTheDelete",
     "local b = vx.ui.Button(); local r = b:GetRect(); local c = RECTF(r.left, r.top, r.right, r.bottom); "
     "b:delete(); return tostring(c.bottom)",
     "0"},
};

INSTANTIATE_TEST_SUITE_P(InsideMadeObjects, ScriptMistakeTest, ::testing::ValuesIn(kInsideMistakes), RowName<Mistake>);

// A control the script made and a page took over, freed with the page's
// controls while the script keeps it and its rectangle.
class FreedControlTest : public ScriptTest {};

TEST_F(FreedControlTest, ItAndItsRectangleAreLuaErrorsOnceThePageFreedIt)
{
    LoadSampleDataOnce();
    vx::ui::Dialog* pPage = m_pInterface->GetGmPage();
    ASSERT_NE(pPage, nullptr);
    CToLuaScript host(true);
    ASSERT_EQ(0, host.ExecuteString("kept = vx.ui.Button(); kept:SetID(964); "
                                    "GameManager:GetInstance():GetInterface():GetGmPage():AddControl(kept); "
                                    "keptRect = kept:GetRect()"));
    std::vector<vx::ui::Control*>& list = pPage->m_listControl;
    auto it = std::find_if(list.begin(), list.end(), [](vx::ui::Control* c) { return c->GetID() == 964; });
    ASSERT_NE(it, list.end());
    vx::ui::Control* pControl = *it;
    list.erase(it);
    pControl->Destroy();
    delete pControl;
    const char* const uses[] = {"return kept:GetID()", "return keptRect.left", "keptRect.top = 1",
                                "kept:SetWindowText('x')"};
    lua_State* L = host.GetLuaState();
    for (const char* use : uses) {
        SCOPED_TRACE(use);
        ASSERT_EQ(0, luaL_loadstring(L, use));
        ASSERT_NE(0, lua_pcall(L, 0, 0, 0));
        EXPECT_NE(std::string::npos, std::string(lua_tostring(L, -1)).find("invalid 'self'")) << lua_tostring(L, -1);
        lua_pop(L, 1);
    }
    const unsigned int nFrames = cc::CCDirector::sharedDirector()->getTotalFrames();
    Tick(33);
    EXPECT_EQ(nFrames + 1, cc::CCDirector::sharedDirector()->getTotalFrames());
}

// Geometry and timing past what the engine draws: NaN, infinities and numbers
// past int as rectangles, moves, sizes, positions, line sizes and fade rates
// of controls the cases add to the GM page, which the next frames draw.
#define ADD_TEXT_EX                                                                                      \
    "local t = tolua.cast(dlg:AddControl('TextEx', '961', '10,10,200,60', '', '0'), 'vx::ui::TextEx'); " \
    "t:SetText('a rich text'); "
#define ADD_SCROLLBAR                                                                                   \
    "local s = tolua.cast(dlg:AddControl('Scrollbar', '962', '10,10,20,200', 'ScrollbarNormal', '0'), " \
    "'vx::ui::Scrollbar'); "
#define ADD_COMBO                                                                                              \
    "local c = tolua.cast(dlg:AddControl('ComboBox', '963', '10,10,200,30', 'Combo', '21'), 'vx::ui::ComboBox'); " \
    "c:InsertItem('a'); "

const Mistake kGeometryMistakes[] = {
    {"RichTextFadingAt1e30", ADD_TEXT_EX "t:BeginTextFadeOut(1e30); return 'fading'", "fading"},
    {"RichTextFadingAtNaN", ADD_TEXT_EX "t:BeginTextFadeOut(0/0); return 'fading'", "fading"},
    {"RichTextFadingAtMinusInfinity", ADD_TEXT_EX "t:BeginTextFadeOut(-1/0); return 'fading'", "fading"},
    {"RichTextOfAnEndlessRect", ADD_TEXT_EX "t:SetRect(RECTF(-1/0, -1e30, 1/0, 1e30)); return 'set'", "set"},
    {"RichTextOfANaNRect", ADD_TEXT_EX "t:SetRect(RECTF(0/0, 0/0, 0/0, 0/0)); return 'set'", "set"},
    {"RichTextLinesPastInt", ADD_TEXT_EX "t:SetLineHeight(2^31); t:SetLineWidthLimit(2^31); return 'set'", "set"},
    {"ScrollbarOfAnEndlessRect",
     ADD_SCROLLBAR "s:SetMaxPos(100); s:SetPageSize(10); s:SetRect(RECTF(0, 0, 1e30, 1/0)); return 'set'", "set"},
    {"ScrollbarOfANaNRect", ADD_SCROLLBAR "s:SetMaxPos(100); s:SetRect(RECTF(0/0, 0, 20, 0/0)); return 'set'", "set"},
    {"ScrollbarPositionsPastInt",
     ADD_SCROLLBAR "s:SetMaxPos(2^31); s:SetPageSize(2^31); s:SetPos(2^31); return s:GetPos() >= 0 and 'set'", "set"},
    {"ControlMovedPastInt",
     ADD_COMBO "for i = 1, 4 do c:MoveWindow(2^31, -2^31) end; c:MoveTo(2^31, 2^31); c:SizeWindow(2^31, 2^31); "
               "c:SizeWindow(2^31, 2^31); c:MoveTo(-2^31, 0); return 'moved'",
     "moved"},
    {"ComboOfAnEndlessRect", ADD_COMBO "c:SetRect(RECTF(0/0, -1/0, 1/0, 1e38)); c:CalcRect(); return 'set'", "set"},
    {"PageMovedPastIntAndBack",
     "local r = dlg:GetRect(); local l, t = r.left, r.top; dlg:MoveTo(2^31, -2^31); dlg:Align(0, 2^31, 0, -2^31); "
     "dlg:Align(2, 2^31, 1, 2^31); dlg:MoveTo(l, t); r = dlg:GetRect(); return r.left == l and r.top == t and 'back'",
     "back"},
};

INSTANTIATE_TEST_SUITE_P(Geometry, ScriptMistakeTest, ::testing::ValuesIn(kGeometryMistakes), RowName<Mistake>);

// Errors raised where no script called: a finalizer the host's collection
// runs, a metamethod of the globals the host reads or sets, a function the
// engine calls back. Each is logged as a Lua error, and the host and the
// game go on.
enum class HostStep { None, CallMissing, IsLuaFunction, SetVar, CollectAndCount, Frames };

struct HostError {
    const char* name;
    const char* text;
    HostStep step;
    const char* logged;
};

const HostError kHostErrors[] = {
    {"FinalizerInTheHostsCollection",
     "local p = newproxy(true); getmetatable(p).__gc = function() error('finalizer fails') end; p = nil",
     HostStep::None, "finalizer fails"},
    {"FinalizerInTheCountOfTheSoak",
     "keep = newproxy(true); getmetatable(keep).__gc = function() error('counted finalizer fails') end",
     HostStep::CollectAndCount, "counted finalizer fails"},
    {"FinalizerUsingAnObjectInTheHostsCollection",
     "local b = vx.ui.Button(); local t = {}; tolua.inherit(t, b); "
     "local p = newproxy(true); getmetatable(p).__gc = function() b:SetID(1); error('object finalizer fails') end",
     HostStep::None, "object finalizer fails"},
    {"GlobalsIndexOnACall",
     "setmetatable(_G, {__index = function(t, k) error('no global ' .. k) end})", HostStep::CallMissing,
     "no global NoSuchGlobal"},
    {"GlobalsIndexOnALookUp",
     "setmetatable(_G, {__index = function(t, k) error('no global ' .. k) end})", HostStep::IsLuaFunction,
     "no global NoSuchGlobal"},
    {"GlobalsNewIndexOnASet",
     "setmetatable(_G, {__newindex = function(t, k) error('no new global ' .. k) end})", HostStep::SetVar,
     "no new global held"},
    {"TimeOutFunctionFails", "function Later() error('later fails') end; settimeout(0, 'Later'); after = 1",
     HostStep::Frames, "later fails"},
};

class ScriptHostErrorTest : public ScriptTest, public ::testing::WithParamInterface<HostError> {};

TEST_P(ScriptHostErrorTest, IsLoggedAsALuaErrorAndTheGameGoesOn)
{
    const HostError& e = GetParam();
    std::unique_ptr<CToLuaScript> host;
    const std::string out = Console([&]() {
        // A wait needs the script run as a file; a text run as a chunk is
        // followed by the host's own collection.
        if (e.step == HostStep::Frames) {
            host = Run("host_error.lua", e.text, true);
        } else {
            host = std::make_unique<CToLuaScript>(true);
            host->ExecuteString(e.text);
        }
        lua_State* L = host->GetLuaState();
        switch (e.step) {
        case HostStep::None:
            break;
        case HostStep::CallMissing:
            EXPECT_EQ(0, host->call("NoSuchGlobal", 1, 2, 3));
            break;
        case HostStep::IsLuaFunction:
            EXPECT_FALSE(host->IsLuaFunction("NoSuchGlobal"));
            break;
        case HostStep::SetVar:
            host->SetVar("held", "vx::ui::Dialog", m_pInterface->GetGmPage());
            break;
        case HostStep::CollectAndCount:
            lua_pushnil(L);
            lua_setglobal(L, "keep");
            CToLuaScriptMgr::GetInstance()->CollectAndCountKB();
            break;
        case HostStep::Frames:
            // Until the function has run and the script goes on.
            for (int i = 0; i < 100 && host->IsYed(); ++i) {
                Frame(1);
            }
            EXPECT_EQ(0, host->IsYed());
            EXPECT_EQ(1, Number(*host, "after"));
            break;
        }
    });
    EXPECT_NE(std::string::npos, out.find("[LuaScriptModule]")) << out;
    EXPECT_NE(std::string::npos, out.find(e.logged)) << out;
    // The host still runs a script, and the next frames draw.
    lua_State* L = host->GetLuaState();
    lua_pushnil(L);
    lua_setmetatable(L, LUA_GLOBALSINDEX);
    EXPECT_EQ(0, host->ExecuteString("ok = tostring(GameManager:GetInstance() ~= nil)"));
    EXPECT_EQ("true", Text(*host, "ok"));
    cc::CCDirector* pDirector = cc::CCDirector::sharedDirector();
    const unsigned int nFrames = pDirector->getTotalFrames();
    Tick(33);
    Tick(33);
    EXPECT_EQ(nFrames + 2, pDirector->getTotalFrames());
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptHostErrorTest, ::testing::ValuesIn(kHostErrors), RowName<HostError>);


// Game objects a script was handed and keeps while the scene frees them: a
// monster and a player from the scene's getters, a shape found around a
// point, one seen as its base class, one the host set as a global, a record
// inside one, and one handed back to the game manager as its NPC. After the
// free each use is a Lua
// error (or, as an argument, no object), never a read of freed memory.
struct Freed {
    const char* name;
    const char* take;  // keeps the object in global o
    const char* use;
    const char* expected;  // as for Mistake
};

const Freed kFreed[] = {
    {"MonsterOfTheScene", "o = sc:GetMonsterByID(9101)", "return o:GetID()", "error: invalid 'self' in function 'GetID'"},
    {"PlayerOfTheScene", "o = sc:GetPlayerByID(9102)", "return o:GetPosX()", "error: invalid 'self' in function 'GetPosX'"},
    {"ShapeAroundAPoint", "sc:GetArroundShapeNum(500, 500, 10); o = sc:GetArroundShape(0)", "o:SetPosX(1)",
     "error: invalid 'self' in function 'SetPosX'"},
    {"MonsterSeenAsAShape", "o = tolua.cast(sc:GetMonsterByID(9101), 'CShape')", "return o:GetPosY()",
     "error: invalid 'self' in function 'GetPosY'"},
    {"MonsterSetByTheHost", "", "return o:GetID()", "error: invalid 'self' in function 'GetID'"},
    {"InfoInsideAMonster", "o = sc:GetMonsterByID(9101):GetShapeExInfo()", "o.allTime = 5",
     "error: invalid 'self' in accessing variable 'allTime'"},
    {"MonsterHandedBackAsTheNpc", "o = sc:GetMonsterByID(9101)", "gm:SetNpc(o) return 'remembered'", "remembered"},
};

class FreedObjectTest : public ScriptTest, public ::testing::WithParamInterface<Freed> {};

TEST_P(FreedObjectTest, UseAfterTheSceneFreedItIsALuaError)
{
    const Freed& f = GetParam();
    CScene* pScene = CScene::CreateScene(1000);
    pScene->SetConnect(false);
    m_pManager->SetCurrentScene(pScene);
    CMonster* pMonster = new CMonster();
    pMonster->SetID(9101);
    pScene->AddObject(pMonster);
    CPlayer* pPlayer = new CPlayer();
    pPlayer->SetID(9102);
    pPlayer->SetPosXY(500.0f, 500.0f);
    pScene->AddObject(pPlayer);

    // Two hosts hold it: each one's values go.
    CToLuaScript other(true);
    CToLuaScript host(true);
    ASSERT_EQ(0, other.ExecuteString("o = GameManager:GetInstance():GetCurrentScene():GetMonsterByID(9101)"));
    host.SetVar("o", "CMonster", pMonster);
    const std::string take = std::string("gm = GameManager:GetInstance() sc = gm:GetCurrentScene()\n") + f.take +
                             "\nheld = tostring(o ~= nil)";
    ASSERT_EQ(0, host.ExecuteString(take.c_str()));
    ASSERT_EQ("true", Text(host, "held"));

    pScene->DeleteChildObject(pMonster);
    pScene->DeleteChildObject(pPlayer);
    CleanObjGarbage(true);

    ExpectOutcome(f.expected, Outcome(host.GetLuaState(), f.use));
    EXPECT_EQ(1, other.ExecuteString("return o:GetID()"));
    // An object made later at the same address gets values of its own.
    CMonster* pNext = new CMonster();
    pNext->SetID(9103);
    pScene->AddObject(pNext);
    EXPECT_EQ(0, host.ExecuteString("n = sc:GetMonsterByID(9103):GetID()"));
    EXPECT_EQ(9103.0, Number(host, "n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FreedObjectTest, ::testing::ValuesIn(kFreed), RowName<Freed>);

// Values a script keeps past their object: held by a finalizer of its own
// (a proxy made before the object, so finalized after it) or by the host's
// close, handed out inside an object, passed on as arguments; and bindings
// whose allocation fails under a memory limit. Each case runs at the first
// frame and in the town, and ends as a Lua error or a result, never a use of
// freed memory or an abort.
struct KeptValue {
    const char* name;
    const char* text;
    const char* expected;  // as for Mistake
    bool bTightMemory;     // allocations of 1 MB and more fail while the text runs
};

#define KEPT_BY_A_FINALIZER(make, use)                                                               \
    "local function keep() local p = newproxy(true); local o = " make "; "                          \
    "getmetatable(p).__gc = function() " use " end end; keep(); collectgarbage('collect'); return 'none'"
#define KEPT_TO_THE_CLOSE(make, use) \
    "local p = newproxy(true); local o = " make "; getmetatable(p).__gc = function() " use " end; kept = p; return 'kept'"

const KeptValue kKeptValues[] = {
    {"ButtonByAFinalizer", KEPT_BY_A_FINALIZER("vx.ui.Button()", "o:GetID()"),
     "error: invalid 'self' in function 'GetID'", false},
    {"RectByAFinalizer", KEPT_BY_A_FINALIZER("RECTF(1, 2, 3, 4)", "return o.left"),
     "error: invalid 'self' in accessing variable 'left'", false},
    {"VectorByAFinalizer", KEPT_BY_A_FINALIZER("kmVec2(1, 2)", "o.x = 5"),
     "error: invalid 'self' in accessing variable 'x'", false},
    {"BufferByAFinalizer", KEPT_BY_A_FINALIZER("CBuffer(1)", "o:SetID(7)"),
     "error: invalid 'self' in function 'SetID'", false},
    {"RectPassedOnByAFinalizer", KEPT_BY_A_FINALIZER("RECTF(1, 2, 3, 4)", "CheckRectIntersection(o, o)"),
     "error: a freed object as argument 1", false},
    {"ButtonRectByAFinalizer", KEPT_BY_A_FINALIZER("vx.ui.Button():GetRect()", "o.top = 1"),
     "error: invalid 'self' in accessing variable 'top'", false},
    {"ScaleAndItsRecordByAFinalizer",
     KEPT_BY_A_FINALIZER("tagShapeProperty().m_vScale", "o.z = 1"),
     "error: invalid 'self' in accessing variable 'z'", false},
    {"ButtonToTheClose", KEPT_TO_THE_CLOSE("vx.ui.Button()", "o:SetID(3)"), "kept", false},
    {"BufferToTheClose", KEPT_TO_THE_CLOSE("CBuffer(2)", "o:SetID(3)"), "kept", false},
    {"VectorToTheClose", KEPT_TO_THE_CLOSE("kmVec2(1, 2)", "o.y = 3"), "kept", false},
    {"ScaleOfACollectedShapeProperty",
     "local sp = tagShapeProperty(); local sc = sp.m_vScale; sp = nil; collectgarbage('collect'); sc.x = 5",
     "error: invalid 'self' in accessing variable 'x'", false},
    {"WingSetOfACollectedWingCopied",
     "local w = tagPlayerWing(); local s = w.wingSet; w = nil; collectgarbage('collect'); tagPlayerWing().wingSet = s",
     "error: a freed object as argument 2", false},
    {"ScaleOfACollectedShapePropertyAssigned",
     "local sp = tagShapeProperty(); local sc = sp.m_vScale; sp = nil; collectgarbage('collect'); "
     "tagShapeProperty().m_vScale = sc",
     "error: a freed object as argument 2", false},
    {"ScaleOfALiveShapePropertyAfterACollection",
     "local sp = tagShapeProperty(); local sc = sp.m_vScale; sc.x = 5; local t = tagShapeProperty().m_vScale; "
     "collectgarbage('collect'); sp.m_vScale.y = 6; return sc.x .. ',' .. sc.y",
     "5,6", false},
    {"HugeTextForAButton", "vx.ui.Button():SetWindowText(string.rep('x', 2^21))", "error: not enough memory", true},
    {"HugeTextForAButtonThenAShortOne",
     "local b = vx.ui.Button(); b:SetWindowText('short'); pcall(b.SetWindowText, b, string.rep('x', 2^21)); "
     "return b:GetWindowText()",
     "short", true},
};

#undef KEPT_BY_A_FINALIZER
#undef KEPT_TO_THE_CLOSE

class KeptValueTest : public ScriptTest, public ::testing::WithParamInterface<std::tuple<KeptValue, bool>> {
protected:
    void TearDown() override
    {
        g_nFailNewFrom = 0;
        ScriptTest::TearDown();
    }
};

TEST_P(KeptValueTest, EndsAsALuaErrorOrAResultAndTheNextFramesDraw)
{
    const KeptValue& v = std::get<0>(GetParam());
    if (std::get<1>(GetParam())) {
        CScene* pScene = CScene::CreateScene(1000);
        pScene->SetConnect(false);
        m_pManager->SetCurrentScene(pScene);
        m_pManager->SetMainPlayer(new CPlayer());
    }
    cc::CCDirector* pDirector = cc::CCDirector::sharedDirector();
    Tick(33);
    {
        CToLuaScript host(true);
        g_nFailNewFrom = v.bTightMemory ? (1u << 20) : 0;
        const std::string got = Outcome(host.GetLuaState(), v.text);
        g_nFailNewFrom = 0;
        ExpectOutcome(v.expected, got);
        EXPECT_EQ(0, host.ExecuteString("collectgarbage('collect'); ok = tostring(GameManager:GetInstance() ~= nil)"));
        EXPECT_EQ("true", Text(host, "ok"));
        const unsigned int nFrames = pDirector->getTotalFrames();
        Tick(33);
        EXPECT_EQ(nFrames + 1, pDirector->getTotalFrames());
    }
    // After the host's close too.
    const unsigned int nFrames = pDirector->getTotalFrames();
    Tick(33);
    EXPECT_EQ(nFrames + 1, pDirector->getTotalFrames());
}

std::string KeptValueName(const ::testing::TestParamInfo<std::tuple<KeptValue, bool>>& info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "InTheTown" : "AtTheFirstFrame");
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptValueTest, ::testing::Combine(::testing::ValuesIn(kKeptValues), ::testing::Bool()),
                         KeptValueName);

// A thing's kind, its parent and the sizes it is drawn at, given by a script:
// a kind the game picks the class by, a game object moved from one parent to
// another, endless or NaN sizes converted to whole pixels. At the first frame
// (the game's skill object and a main player) and in the town (the town scene
// current with the player in it, whose frames walk the scene), each ends as a
// Lua error or a result, and the next frames draw; what the case left is freed
// with its owners.
#define GAME_ROOT "local root = GameManager:GetInstance():GetCurrentScene() or skill; "
#define TWO_UNDER_ROOT GAME_ROOT "local a, c = CBuffer(1), CBuffer(3); root:AddObject(a); root:AddObject(c); "

const Mistake kKindAndParentMistakes[] = {
    {"MadeBufferRelabelledAsAMonsterPutUnderAnother",
     "local a, b = CBuffer(1), CBuffer(2); b:SetType(2); a:AddObject(b); return b:GetType() .. ' ' .. a:GetChildNumber()",
     "30 1"},
    {"GamesSkillRelabelledAsABuffer",
     "skill:SetType(30); return skill:GetType() .. ' ' .. tostring(skill:IsThisObject(20, skill:GetID()) == skill)",
     "20 true"},
    {"MainPlayerRelabelledAsAMonster",
     GAME_ROOT "local p = GetMainPlayer(); p:SetType(2); root:AddObject(p); return p:GetType()", "1"},
    {"RelabelledBufferGivenTheMonsterScript",
     GAME_ROOT "local b = CBuffer(1); b:SetType(2); b:StartScript('monster_lua/AI.lua'); root:AddObject(b); "
     "return b:GetType()",
     "30"},
    {"GamesChildMovedUnderAnotherOfTheGames",
     TWO_UNDER_ROOT "local n = root:GetChildNumber(); a:AddObject(c); "
     "return (n - root:GetChildNumber()) .. ' ' .. a:GetChildNumber() .. ' ' .. tostring(root:FindChildObject(30, c:GetID()))",
     "1 1 nil"},
    {"MovedChildDeletedThroughItsFirstParent",
     TWO_UNDER_ROOT "a:AddObject(c); root:DeleteChildObject(30, c:GetID()); "
     "return tostring(c:IsDelete()) .. ' ' .. a:GetChildNumber()",
     "false 1"},
    {"MovedBackAndForth",
     TWO_UNDER_ROOT "for i = 1, 3 do a:AddObject(c); root:AddObject(c) end; a:AddObject(c); "
     "return a:GetChildNumber() .. ' ' .. tostring(root:FindChildObject(30, c:GetID()))",
     "1 nil"},
    {"IconOfAnEndlessOrNaNRect",
     "local m = vx.ui.Manager:GetInstance(); m:DrawIconBegin(25); m:DrawIcon(RECTF(0, 0, 1/0, 1/0), 4294967295, 13); "
     "m:DrawIconGray(RECTF(0/0, -1/0, 1e30, 2^31), 4294967295, 13, true); m:DrawIconEnd(); return 'drawn'",
     "drawn"},
    {"ShadowAroundAnEndlessOrNaNRect",
     "local gm = GameManager:GetInstance(); gm:DrawShadow(RECTF(1/0, 0, 0, 0/0)); "
     "gm:DrawShadow(RECTF(-1e30, -1/0, 1e30, 1/0)); return 'shaded'",
     "shaded"},
    {"SkillEffectSized1e30",
     "RenderSkillEffect(1, 1, 0, 0, 1e30, 1/0); GameManager:GetInstance():RenderSkillEffect(1, 1, 0/0, 0, 2^32, 0/0); "
     "return 'shown'",
     "shown"},
    {"TextScaledByNaNInARect",
     "local f = vx.ui.Manager:GetInstance():GetTypeFont(0); f:BeginRenderText(); "
     "f:RenderText(RECTF(0, 0, 10, 10), 'a text wider than its rectangle', 4294967295, 0/0); "
     "f:RenderText(RECTF(0, 0, 1e-30, 10), 'a text wider than its rectangle', 4294967295, 1e30); "
     "f:EndRenderText(); return 'drawn'",
     "drawn"},
    {"ClientsOwnKeysWrittenByAScript",
     "local changed = {}; for _, k in ipairs({'ClientVersion', 'acc', 'passward', 'ischeck', 'recentZoneNum', "
     "'recentZoneID1', 'lastzoneid', 'lineid', 'IsPlayVideo', 'show_new_activity_3', 'platform_id'}) do "
     "local s, n = getStringForKey(k), getIntegerForKey(k); setStringForKey(k, 'x'); setIntegerForKey(k, 2^31 - 1); "
     "if getStringForKey(k) ~= s or getIntegerForKey(k) ~= n then changed[#changed + 1] = k end end; "
     "setIntegerForKey('my_own_count', 4); return table.concat(changed, ',') .. ' ' .. getIntegerForKey('my_own_count')",
     " 4"},
    {"FlyBetweenRectsAt1e30",
     "local p = 'particles_effect/xing1.plist'; Rect2RectTeXiao(RECTF(0, 0, 1, 1), RECTF(1e30, 1e30, 1/0, 1/0), false, p); "
     "Rect2RectTeXiao(RECTF(0, 0, 1, 1), RECTF(0, 1e9, 1, 1e9), false, p); "
     "Rect2RectTeXiao(RECTF(0, 0, 1, 1), RECTF(0/0, 0, 1, 1), false, p); return 'flying'",
     "flying"},
};

using KindCase = std::tuple<Mistake, bool>;

class ObjectKindTest : public ScriptTest, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        LoadSampleDataOnce();
        m_pSkill = std::make_unique<CSkill>();
        CPlayer* pPlayer = new CPlayer();
        m_pManager->SetMainPlayer(pPlayer);
        if (std::get<1>(GetParam())) {
            CScene* pScene = CScene::CreateScene(1000);
            pScene->SetConnect(false);
            m_pManager->SetCurrentScene(pScene);
            pScene->AddObject(pPlayer);
            m_pManager->m_eGameState = E_MAINLOOP;
        }
    }

    void TearDown() override
    {
        m_pSkill.reset();
        ScriptTest::TearDown();
    }

    std::unique_ptr<CSkill> m_pSkill;
};

TEST_P(ObjectKindTest, EndsAsALuaErrorOrAResultAndTheNextFramesDraw)
{
    const Mistake& m = std::get<0>(GetParam());
    RunThenTwoFrames(m_pSkill.get(), m.text, m.expected, [this] { Tick(33); });
    EXPECT_EQ(TYPE_PLAYER, m_pManager->GetMainPlayer()->GetType());
}

INSTANTIATE_TEST_SUITE_P(KindsParentsAndSizes, ObjectKindTest,
                         ::testing::Combine(::testing::ValuesIn(kKindAndParentMistakes), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "InTheTown" : "AtTheFirstFrame");
                         });

// The game's own changes of kind and its pool, met with an object whose kind
// names another class: the kind is kept, the pool does not hand it out as the
// kind's class, and its script gets no "this" of that class.
class ObjectClassTest : public ScriptTest {
protected:
    // What the pool handed out, freed with the test.
    std::vector<std::unique_ptr<CGameObject>> m_taken;
};

TEST_F(ObjectClassTest, AnObjectIsUsedOnlyAsItsOwnClass)
{
    CBuffer buffer;
    buffer.SetType(TYPE_MONSTER);
    EXPECT_EQ(TYPE_BUFFER, buffer.GetType());

    CBuffer* pParked = new CBuffer();
    pParked->GetGameObjectProperty()->nType = TYPE_SKILL;
    const size_t nSkills = CGameObject::GetGarbageCount(TYPE_SKILL);
    AddToGarbage(pParked);
    for (size_t i = 0; i <= nSkills; ++i) {
        CGameObject* pTaken = CGameObject::FindSkillFromGarbage(1);
        ASSERT_NE(pTaken, pParked);
        m_taken.emplace_back(pTaken);
    }
    pParked->GetGameObjectProperty()->nType = TYPE_BUFFER;

    CShape* pShape = new CShape();
    m_taken.emplace_back(pShape);
    pShape->GetGameObjectProperty()->nType = TYPE_MONSTER;
    pShape->StartScript("monster_lua/AI.lua", false);
    ASSERT_NE(pShape->GetLuaScript(), nullptr);
    EXPECT_EQ(0, pShape->GetLuaScript()->ExecuteString("kind = tostring(this)"));
    EXPECT_EQ("nil", Text(*pShape->GetLuaScript(), "kind"));
}

// A child whose update moves the child after it under another object: the
// parent's walk goes on from the children still its own.
class MovingBuffer : public CBuffer {
public:
    void AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override
    {
        if (m_pTo && m_pWhat) {
            m_pTo->AddObject(m_pWhat);
        }
        CBuffer::AI(pCamera, pFrustum);
    }
    CGameObject* m_pTo = nullptr;
    CGameObject* m_pWhat = nullptr;
};

TEST_F(ObjectClassTest, AChildMovedDuringItsParentsWalkLeavesTheWalk)
{
    CGameObject parent;
    CGameObject other;
    MovingBuffer* pMover = new MovingBuffer();
    CBuffer* pNext = new CBuffer();
    CBuffer* pLast = new CBuffer();
    parent.AddObject(pMover);
    parent.AddObject(pNext);
    parent.AddObject(pLast);
    pMover->m_pTo = &other;
    pMover->m_pWhat = pNext;
    parent.AI(nullptr, nullptr);
    EXPECT_EQ(2, parent.GetChildNumber());
    EXPECT_EQ(1, other.GetChildNumber());
    EXPECT_EQ(pNext, other.FindChildObject(TYPE_BUFFER, pNext->GetID()));
    pMover->m_pWhat = nullptr;
    parent.AI(nullptr, nullptr);
}

}  // namespace
