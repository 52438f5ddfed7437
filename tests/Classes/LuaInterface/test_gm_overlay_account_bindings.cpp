// The game manager's overlay, goods-icon, talk, account and text members as
// page scripts call them: a real Lua host of the full package, the headless
// GL context for the icon drawing, the pinned game clock and the user
// defaults in the test's own writable folder.

#include "ScriptTestSupport.h"

#include <GLES2/gl2.h>
#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

extern "C" {
#include <tolua++.h>
}

#include "CCDirector.h"
#include "game/GameManager.h"
#include "GLTestContext.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MainScenePage.h"
#include "LuaEval.h"
#include "LuaInterface/LuaBindingSupport.h"
#include "PixelBox.h"
#include "platform/linux/CCEGLView.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "support/user_default/CCUserDefault.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxUIManager.h"

namespace {

// Each test gets its own Lua host, with the game manager bound to the script global `gm`. Tests
// call the manager through that global and then read its C++ fields directly, so a binding that
// drops or reorders an argument shows up. Most checks are rows of Lua code with the expected text,
// run by ExpectRows. The fields that tests change are put back in TearDown.
class GmOverlayAccountBindingsTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        LoadSampleDataOnce();
        m_host = std::make_unique<CToLuaScript>(true);
        // Each row below relies on this global. If the chunk fails, the assertion leaves SetUp
        // with a fatal failure and gtest does not run the test body.
        ASSERT_EQ(0, luaL_dostring(L(), "gm = GameManager:GetInstance()"));
    }
    void TearDown() override
    {
        // The host goes first, so the Lua state and the objects it still owns are released while
        // the manager behind `gm` is still standing.
        m_host.reset();
        // Only the goods icon test adds this entry. Erasing a key that is absent does nothing, so
        // the line suits the other tests too.
        m_pManager->m_mapGoodsSimpInfo.erase("probe_goods");
        m_pManager->m_vGoodsDropOut.clear();
        m_pManager->m_bRenderProperty = false;
        m_pManager->SetIsRenderTaskOver(false);
        m_pManager->SetIsLibaoOpen(false);
        m_pManager->SetBuyFlag(0);
        m_pManager->SetPauseSound(false);
        m_pManager->SetIsOtherAccountLogin(false);
        m_pManager->SetNetGame(false);
        m_pManager->setTalkState(0);
        // Both halves of the clock are cleared together. The service time is the synced value plus
        // the local time since the sync, so a leftover half would shift the next reading.
        m_pManager->m_dwServerTimeAtSync = m_pManager->m_dwLocalTimeAtSync = 0;
        ScriptTest::TearDown();
    }

    // Usable only between SetUp and the reset in TearDown, because it dereferences m_host.
    lua_State* L() { return m_host->GetLuaState(); }

    // Runs the rows in order in the one Lua state and compares each result as text. A mismatch is
    // recorded without stopping the loop, so later rows still run. They also see whatever earlier
    // rows changed: a talk state set in one row is still set in the next.
    void ExpectRows(const std::vector<LuaRow>& rows)
    {
        for (const LuaRow& r : rows) {
            const std::string got = RunLuaRow(L(), r.code);
            EXPECT_TRUE(LuaRowMatches(r.expect, got)) << r.code << "\n  got: " << got << "\n want: " << r.expect;
        }
    }

    // Reads one pixel at a position given in the coordinates the scripts draw in. The viewport
    // origin is added after scaling: with an origin of 10 and a scale of 2, x = 103 reads column
    // 10 + 206 = 216. The cast drops any fraction. The drawing has to be finished before the call,
    // since this reads what the framebuffer holds at that moment.
    static Rgba PixelAt(float x, float y)
    {
        cc::CCEGLView* pView = cc::CCDirector::sharedDirector()->getOpenGLView();
        const cc::CCRect& vp = pView->getViewPortRect();
        return GLTestContext::readPixels(static_cast<int>(vp.origin.x + x * pView->getScaleX()),
                                         static_cast<int>(vp.origin.y + y * pView->getScaleY()), 1, 1)[0];
    }

    std::unique_ptr<CToLuaScript> m_host;
    CScene* m_pScene = nullptr;  // owned by the manager
};

TEST_F(GmOverlayAccountBindingsTest, QualityColoursFramesAndIconSizes)
{
    vx::ui::ImageSet* pSet = vx::ui::Manager::GetInstance()->GetImageSet(5);
    // The assertion comes before GetIconRect, which would otherwise be called through a null
    // pointer.
    ASSERT_NE(nullptr, pSet) << "the sample image set 5";
    RECTF rc{};
    pSet->GetIconRect(0, &rc);
    // The expected size comes from the loaded image set instead of being written down. The last
    // script argument, 2, is a scale, so an icon of 40 by 30 would have to answer "true,80,60".
    std::ostringstream size;
    size << "true," << (rc.right - rc.left) * 2 << ',' << (rc.bottom - rc.top) * 2;
    // The text is kept in a named string so that the pointer from c_str() stays valid while the
    // rows run.
    const std::string sizeRow = size.str();
    // The colours are unsigned decimals: 4294952448 is 0xFFFFC600 and 4278251520 is 0xFF00F000. A
    // binding that pushed them as signed 32-bit values would give negative numbers and fail the
    // rows. Quality 9 answers full white with icon 4. The `select` row counts the return values,
    // because joining two of them would not reveal a third.
    ExpectRows({
        {"do local c, i = gm:GetGoodsColorAndIconID(4, 0, 0) return c .. ',' .. i", "4294952448,8"},
        {"do local c, i = gm:GetGoodsColorAndIconID(1, 0, 0) return c .. ',' .. i", "4278251520,5"},
        {"do local c, i = gm:GetGoodsColorAndIconID(5, 0, 0) return c .. ',' .. i", "4293787648,17"},
        {"do local c, i = gm:GetGoodsColorAndIconID(9, 0, 0) return c .. ',' .. i", "4294967295,4"},
        {"select('#', gm:GetGoodsColorAndIconID(2, 0, 0))", "2"},
        {"gm:IsNeedDrawGoodsQuality(4)", "false"},
        {"gm:IsNeedDrawGoodsQuality(13)", "true"},
        {"gm:IsNeedDrawGoodsQuality(14)", "false"},
        {"gm:IsNeedDrawGoodsQuality(0)", "false"},
        {"do local ok, w, h = gm:GetIconSize(0, 0, 250, 1) return tostring(ok) .. ',' .. w .. ',' .. h",
         "false,0,0"},
        {"do local ok, w, h = gm:GetIconSize(0, 0, 5, 0, 2) return tostring(ok) .. ',' .. w .. ',' .. h",
         sizeRow.c_str()},
        // The members take the manager object, not the class table.
        {"GameManager:GetGoodsColorAndIconID(4, 0, 0)", "error: argument #1 is 'class GameManager'"},
        {"GameManager.GetIconSize(nil, 0, 0, 5, 0)", "error: invalid 'self' in function 'GetIconSize'"},
    });
}

// Every argument order of the goods icon draws the icon in the rectangle and,
// for a framed goods type, its quality frame widened by the border.
TEST_F(GmOverlayAccountBindingsTest, GoodsIconFormsDrawIconAndFrame)
{
    const Rgba kWhite{255, 255, 255, 255};
    const Rgba kIcon{0x24, 0x28, 0x3c, 255};  // icon 0 of image set 5 (the slate lock plate)
    const Rgba kFrame{210, 245, 60, 255};  // frame icon 4 of image set 15
    // Type 5 is framed; quality 5 takes frame icon 4, not 17.
    m_pManager->m_mapGoodsSimpInfo["probe_goods"] = GameManager::tagAllGoodsSimpInfo{5, 0, 5, 5};
    // The two points bracket the left border of a rectangle that starts at x = 100. Without a
    // border argument, 97 must be frame and 93 must be white, so the default border ends between 3
    // and 7 units out. With a border of 2, 99 is frame and 96 is already white.
    struct Case {
        const char* call;
        float frameX;  // a point inside the widened frame
        float whiteX;  // a point outside it
        Rgba icon;
    };
    // The first four rows are the same drawing with its arguments in different orders, so they
    // share their expected values. The last row adds the tint 4278255360, which is 0xFF00FF00:
    // multiplied into the icon colour (0x24, 0x28, 0x3c) it leaves only the green 0x28. The frame
    // keeps its colour in that row as well.
    const Case cases[] = {
        {"gm:RenderGoodsAndPinzhiBg('probe_goods', RECTF(100, 100, 140, 140))", 97, 93, kIcon},
        {"gm:RenderGoodsAndPinzhiBg(RECTF(100, 100, 140, 140), 'probe_goods')", 97, 93, kIcon},
        {"gm:RenderGoodsAndPinzhiBg('probe_goods', 100, 100, 40, 40)", 97, 93, kIcon},
        {"gm:RenderGoodsAndPinzhiBg(100, 100, 40, 40, 'probe_goods')", 97, 93, kIcon},
        {"gm:RenderGoodsAndPinzhiBg('probe_goods', RECTF(100, 100, 140, 140), 2)", 99, 96, kIcon},
        {"gm:RenderGoodsAndPinzhiBg(100, 100, 40, 40, 'probe_goods', 2, 4278255360)", 99, 96, Rgba{0, 0x28, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Each case starts from a white buffer. Otherwise the icon and frame left by the case
        // before could satisfy the checks of a call that drew nothing.
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The call has to stand between Begin2DRender and End2DRender, so all three go into one
        // chunk and the pixels are read after it has returned.
        const std::string code = std::string("gm:Begin2DRender() ") + c.call + " gm:End2DRender()";
        ASSERT_EQ(0, luaL_dostring(L(), code.c_str())) << lua_tostring(L(), -1);
        EXPECT_TRUE(pixels::Near(PixelAt(103, 103), c.icon)) << "the icon's plate beside its sign, tinted";
        EXPECT_TRUE(pixels::Near(PixelAt(c.frameX, 120), kFrame)) << "the frame";
        EXPECT_TRUE(pixels::Near(PixelAt(c.whiteX, 120), kWhite)) << "outside the frame";
    }
    // A nil rectangle passes the pointer form and draws nothing; an unknown
    // name draws nothing; a call of no form is refused.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The clear colour from the loop is still white, so the clear above gives a blank buffer. Both
    // argument orders are tried with nil, and the unknown name uses the plain number form.
    ASSERT_EQ(0, luaL_dostring(L(), "gm:Begin2DRender() gm:RenderGoodsAndPinzhiBg('probe_goods', nil) "
                                    "gm:RenderGoodsAndPinzhiBg(nil, 'probe_goods') "
                                    "gm:RenderGoodsAndPinzhiBg('nosuchgoods', 100, 100, 40, 40) gm:End2DRender()"))
        << lua_tostring(L(), -1);
    // The centre of the rectangle the earlier cases filled, where any icon drawn by these three
    // calls would be seen.
    EXPECT_TRUE(pixels::Near(PixelAt(120, 120), kWhite));
    ExpectRows({{"gm:RenderGoodsAndPinzhiBg('probe_goods')",
                 "error: error in function 'RenderGoodsAndPinzhiBg'"}});
}

// The recommended power takes its rectangle as a pointer: nil passes and draws nothing.
TEST_F(GmOverlayAccountBindingsTest, RecommendedPowerDrawsOnlyWithARectangle)
{
    SetString(40079, "Power");
    // Draws once on white and returns how many of 200 samples are no longer white. The samples lie
    // on the row y = 330, the middle of the 300 to 360 rectangle, at every second x from 100 to
    // 498. Zero therefore means that nothing crossed that row.
    auto drawn = [&](const char* rect) {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const std::string code =
            std::string("gm:Begin2DRender() gm:RenderRecommendedPower(") + rect + ", 88) gm:End2DRender()";
        // This is EXPECT and not ASSERT because the lambda returns an int, and a failing ASSERT
        // would have to leave it with a plain return.
        EXPECT_EQ(0, luaL_dostring(L(), code.c_str())) << lua_tostring(L(), -1);
        int n = 0;
        for (float x = 100; x < 500; x += 2) {
            n += pixels::Near(PixelAt(x, 330), Rgba{255, 255, 255, 255}) ? 0 : 1;
        }
        return n;
    };
    // Only "more than zero" is asked, as the exact number of samples hit depends on the shapes of
    // the glyphs.
    EXPECT_GT(drawn("RECTF(100, 300, 500, 360)"), 0);
    EXPECT_EQ(0, drawn("nil"));
}

TEST_F(GmOverlayAccountBindingsTest, OverlayFlagsAndObtainedGoods)
{
    AllowGoodsDrops();
    // The order of the rows matters. The first drop comes while the talk state is 0, the second
    // after the same row has set it to 4. The state stays 4 for the rest of the test and is
    // cleared in TearDown.
    ExpectRows({
        {"gm:GoodsDropKnapsack('probe_drop', 3)", "true"},
        {"do gm:setTalkState(4) return gm:GoodsDropKnapsack('probe_drop')", "false"},
    });
    // A fatal check, because the two lines below index element 0.
    ASSERT_EQ(1u, m_pManager->m_vGoodsDropOut.size()) << "queued once, not during a talk";
    EXPECT_EQ("probe_drop", m_pManager->m_vGoodsDropOut[0].strName);
    EXPECT_EQ(3, m_pManager->m_vGoodsDropOut[0].nCount);
    // These members are called for their effect alone. The row returns a constant, and the fields
    // are checked from C++ afterwards.
    ExpectRows({{"do gm:SetIsRenderProperty(true) gm:SetIsRenderTaskOver(true) gm:GoodsDropoutClear() return 0", "0"}});
    EXPECT_TRUE(m_pManager->m_bRenderProperty);
    EXPECT_TRUE(m_pManager->GetIsRenderTaskOver());
    EXPECT_TRUE(m_pManager->m_vGoodsDropOut.empty());
}

// A number passes the text check, so NpcTalkWithStr(5, ...) talks by the name "5".
TEST_F(GmOverlayAccountBindingsTest, TalkByNameOrIdAndTalkState)
{
    CMainScenePage* pHud = m_pInterface->GetMainScenePage();
    ASSERT_NE(nullptr, pHud);
    struct Case {
        const char* call;
        int talkerID;
        const char* talker;
    };
    // The two NpcTalkWithStr rows leave the talker ID at 0 and fill the name. NpcTalkWithID fills
    // both: the ID is 7, and its second number arrives as the digits "10718".
    const Case cases[] = {
        {"gm:NpcTalkWithStr(5, 'hello', 0)", 0, "5"},
        {"gm:NpcTalkWithStr('Bram', 'hello', 0)", 0, "Bram"},
        {"gm:NpcTalkWithID(7, 10718, 0)", 7, "10718"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_EQ(0, luaL_dostring(L(), c.call)) << lua_tostring(L(), -1);
        EXPECT_EQ(c.talkerID, pHud->m_nTalkerID);
        EXPECT_EQ(c.talker, pHud->m_strTalker);
    }
    // setTalkState marks the current scene's dialogue mode; without a scene
    // only the manager's state changes.
    ExpectRows({{"do gm:setTalkState(2) return gm:getTalkState()", "2"}});
    m_pScene = CScene::CreateScene(1000);
    m_pScene->SetConnect(false);
    m_pManager->SetCurrentScene(m_pScene);
    // State 4 must set the scene's flag and state 0 must clear it. Checking both directions shows
    // that the flag follows the setter and does not merely keep its starting value.
    ExpectRows({{"do gm:setTalkState(4) return gm:getTalkState()", "4"}});
    EXPECT_TRUE(m_pScene->m_bTalk);
    ExpectRows({{"do gm:setTalkState(0) return gm:getTalkState()", "0"}});
    EXPECT_FALSE(m_pScene->m_bTalk);
}

TEST_F(GmOverlayAccountBindingsTest, TextNumberAndTimeUtilities)
{
    // The two planted texts are recognisable in the rows: "w" is the suffix in "1,234w", and
    // "over" is what the hourless clock returns for zero seconds when its last argument is 1.
    SetString(30169, "w");
    SetString(10718, "over");
    // 3725 seconds are 1 h, 2 min and 5 s. The hourless form drops the hour instead of carrying it
    // into the minutes, hence "02:05" and not "62:05". In "1,234w" the number 12345678 is divided
    // by 10,000 and the remainder 5678 is lost, while passing true keeps every digit, as in
    // "1,234,567".
    ExpectRows({
        {"gm:ChangeUint2TimeStr(3725, '')", "01:02:05"},
        {"gm:ChangeUint2TimeStr(0, 'x')", "00:00:00"},
        {"gm:ChangeUint2TimeStrNoHour(3725, '')", "02:05"},
        {"gm:ChangeUint2TimeStrNoHour(0, 'x', 0)", "00:00"},
        {"gm:ChangeUint2TimeStrNoHour(0, 'x', 1)", "over"},
        {"gm:ChangeNum2Simple(1234567, '', true)", "1,234,567"},
        {"gm:ChangeNum2Simple(1234, 'old')", "1,234"},
        {"gm:ChangeNum2Simple(12345678, '')", "1,234w"},
        {"gm:ChangeNum2Simple(-123, '')", "-,123"},
        {"gm:baseData(43)", "true"},
        {"gm:baseData(47)", "true"},
        {"gm:baseData(61)", "false"},
        {"gm:baseData(32)", "false"},
        {"gm:GetAttributeNameId('nosuchkey')", "0"},
        {"gm:GetVoiceRecordPathByUuid('nosuchvoice')", ""},
        {"gm:GetLoginNotice()", ""},
        // A number is a text for the name check (the C-string form).
        {"gm:CheckStrFiltraterName(12345)", "true"},
        {"do local ok, out = gm:CheckStrFiltrater('hello', '') return tostring(ok) .. ',' .. out", "true,hello"},
        // The data type of encodeData and decodeData is one no binding makes:
        // a text is refused and nil gives no text.
        {"gm:encodeData('abc', 3)", "error: argument #2 is 'string'; 'const' expected."},
        {"gm:encodeData(nil, 3)", ""},
        {"gm:decodeData('YWJj')", "error: argument #2 is 'string'; 'const' expected."},
        {"gm:decodeData(nil)", ""},
        {"gm:WstrReplace('a', 'b', 'c')", "error: 'const std::wstring' expected."},
        {"gm:TNoastL(nil)", "error: error in function 'TNoastL'"},
    });
}

TEST_F(GmOverlayAccountBindingsTest, FlagsServerClockAndOpaqueValues)
{
    // Taken before the rows run, because one of them passes nil to pushluacallback and the count
    // must be the same afterwards.
    const size_t nRecords = LuaCallbackManage::GetInstance()->GetRecordCount();
    // The comparison of two GetGameNoticeTable results holds because tolua hands out the same
    // userdata for the same C++ address and type. A getter that returned a copy each time would
    // fail it.
    ExpectRows({
        {"do gm:SetIsLibaoOpen(true) return gm:GetIsLibaoOpen()", "true"},
        {"do gm:SetBuyFlag(-7) return gm:GetBuyFlag()", "-7"},
        {"do gm:SetPauseSound(true) return gm:GetIsPauseSound()", "true"},
        {"do gm:SetNetGame(true) gm:SetIsOtherAccountLogin(true) return 0", "0"},
        {"do gm:FreshServiceTime(1800000000) return gm:GetServiceTimeUN()", "1800000000"},
        {"tolua.type(gm:GetGameNoticeTable())", "std::map<int,tagActivityC>"},
        {"gm:GetGameNoticeTable() == gm:GetGameNoticeTable()", "true"},
        {"do gm:pushluacallback(nil) gm:TNotifyGold(10, 20) gm:ClosFunctionPage() return 0", "0"},
    });
    EXPECT_TRUE(m_pManager->m_bNetGame);
    EXPECT_TRUE(m_pManager->m_bOtherLogin);
    EXPECT_EQ(nRecords, LuaCallbackManage::GetInstance()->GetRecordCount()) << "nil is ignored";
    // 5,000 ms on the test clock add 5 whole seconds to the synced 1800000000.
    Tick(5000);
    EXPECT_EQ("1800000005", EvalLua(L(), "gm:GetServiceTimeUN()")) << "the local seconds since";
    ExpectRows({{"do gm:SetNetGame() return 0", "0"}});
    EXPECT_FALSE(m_pManager->m_bNetGame) << "the default is false";
}

// The replaced text is a new object the script owns; its collector frees it.
// The texts passed in are made as a binding makes a record for a script.
TEST_F(GmOverlayAccountBindingsTest, WstrReplaceResultIsOwnedAndCollected)
{
    lua_State* pL = L();
    // Each round leaves one userdata on the Lua stack and registers it with the collector, which
    // then owns the C++ string.
    for (const wchar_t* text : {L"a-b-c", L"from", L"to"}) {
        tolua_pushusertype(pL, LuaMade(new std::wstring(text), "std::wstring"), "std::wstring");
        tolua_register_gc(pL, lua_gettop(pL));
    }
    // lua_setglobal pops the top of the stack, so the names are taken in the reverse of the loop's
    // order: L"to" was pushed last and is named first.
    lua_setglobal(pL, "wto");
    lua_setglobal(pL, "wfrom");
    lua_setglobal(pL, "wsrc");
    tolua_pushusertype(pL, LuaMade(new std::wstring(L"-"), "std::wstring"), "std::wstring");
    tolua_register_gc(pL, lua_gettop(pL));
    lua_setglobal(pL, "wdash");
    // Each "-" in "a-b-c" is replaced by "to", which gives a, to, b, to, c: "atobtoc".
    ASSERT_EQ(0, luaL_dostring(pL, "wres = gm:WstrReplace(wsrc, wdash, wto)")) << lua_tostring(pL, -1);
    lua_getglobal(pL, "wres");
    // The raw pointer outlives the pop because the global `wres` still refers to the userdata.
    const std::wstring* pResult = static_cast<const std::wstring*>(tolua_tousertype(pL, -1, 0));
    lua_pop(pL, 1);
    ASSERT_NE(nullptr, pResult);
    EXPECT_TRUE(*pResult == L"atobtoc");
    // Lua fills the missing values of the assignment with nil, so all five globals are released.
    // The full collection then runs their finalisers, and an object owned twice would be freed
    // twice here. pResult must not be used after this line.
    ASSERT_EQ(0, luaL_dostring(pL, "wres, wsrc, wfrom, wto, wdash = nil; collectgarbage('collect')"));
}

// Joins the contents of every file below the folder into one string, descending into subfolders.
// The order is whatever readdir returns, so the result is fit for searching only. A folder that
// cannot be opened, or a file that cannot be read, adds nothing.
std::string ReadTree(const std::string& folder)
{
    std::string all;
    DIR* pDir = opendir(folder.c_str());
    if (!pDir) {
        return all;
    }
    while (dirent* e = readdir(pDir)) {
        const std::string name = e->d_name;
        // Without this the recursion would enter the same folder or its parent again and never
        // end.
        if (name == "." || name == "..") {
            continue;
        }
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            all += ReadTree(path);
        } else {
            std::ifstream in(path, std::ios::binary);
            all += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    }
    closedir(pDir);
    return all;
}

// The saved account keeps no password in the settings: "passward" stays empty.
TEST_F(GmOverlayAccountBindingsTest, SavedAccountKeepsThePasswordOutOfTheSettings)
{
    // The settings file of this test's writable folder.
    cc::CCUserDefault::purgeSharedUserDefault();
    ASSERT_EQ(0, luaL_dostring(L(), "gm:SetAccAndPassward('tester', 's3cretPw') gm:SaveLocalInfo()"));
    cc::CCUserDefault* pDefaults = cc::CCUserDefault::sharedUserDefault();
    // The account is stored in base64: "tester" becomes "dGVzdGVy". The checks of the file below
    // look for this form too.
    EXPECT_EQ("dGVzdGVy", pDefaults->getStringForKey("acc"));
    EXPECT_EQ("", pDefaults->getStringForKey("passward"));
    // The frame ends: its settings writes reach the file.
    cc::CCUserDefault::flushShared();
    const std::string stored = ReadTree(m_writable.folder());
    // This check gives the next two their meaning: if nothing had been written, the password would
    // be missing from an empty text as well.
    EXPECT_NE(std::string::npos, stored.find("dGVzdGVy")) << "the settings file was written";
    EXPECT_EQ(std::string::npos, stored.find("s3cretPw"));
    // The search text leaves out the closing "=" of the base64 form, so it would match with or
    // without the padding.
    EXPECT_EQ(std::string::npos, stored.find("czNjcmV0UHc")) << "nor its base64";
    // The account in memory is overwritten first. Reading "tester" afterwards proves that it came
    // from the settings.
    ASSERT_EQ(0, luaL_dostring(L(), "gm:SetAccAndPassward('other', 'x') gm:LoadLocalInfo()"));
    EXPECT_EQ("tester", m_pManager->m_strAccount);
    cc::CCUserDefault::purgeSharedUserDefault();
}

// Without a main player nothing is sent; with one, a receipt above 59,917
// bytes is refused with a console line.
TEST_F(GmOverlayAccountBindingsTest, ReceiptNeedsAPlayerAndFitsTheCommand)
{
    ConnectPlain();
    // The size of the send queue is the measure for both halves of the test: if it does not
    // change, no command was queued.
    const int nQueued = vx::net::g_curSendSize;
    ASSERT_EQ(0, luaL_dostring(L(), "gm:SendCheckReceiptMsgToServer('gold_60', 'abc')"));
    EXPECT_EQ(nQueued, vx::net::g_curSendSize) << "no main player";
    m_pManager->SetMainPlayer(new CPlayer());
    const std::string out = Console([&] {
        // 59,918 is one byte over the limit, the smallest receipt that must be refused. The ASSERT
        // leaves only the lambda on failure, so the checks below still run.
        ASSERT_EQ(0, luaL_dostring(L(), "gm:SendCheckReceiptMsgToServer('gold_60', string.rep('r', 59918))"));
    });
    EXPECT_NE(std::string::npos, out.find("receipt of 59918 bytes refused")) << out;
    EXPECT_EQ(nQueued, vx::net::g_curSendSize);
}

}  // namespace
