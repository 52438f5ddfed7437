// What a change of the role's data makes other parts do: the endless tower's
// next floor, the equipment-hint and gem-list refreshers of the game's
// scripts, the score page's rewards, the quest tracker on a new level, the
// activity bar, the union member counts and the ladder check; and the pet and
// general update messages. Sample tables, pinned clock, real Lua.

#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <functional>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "GameTestSupport.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/dungeons/WujinshilianwaitingPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/PartnerSystemPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/items/BackpackPage.h"
#include "interface/results/CopyActivityTallyPage.h"
#include "interface/results/SorcePage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/MyTrainUnionInfoPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/ClientConnect.h"
#include "scene/Buffer.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Spirit.h"
#include "SceneMsgSupport.h"
#include "vxTime.h"

namespace {

// Name and uuid go into the JSON unescaped, so they must hold no quote or backslash. Property 2
// carries the type and property 101 the amount; the tests vary just these two.
std::string GoodsJson(const std::string& name, const std::string& uuid, int type, int amount)
{
    return "{\"origname\":\"" + name + "\",\"uuid\":\"" + uuid + "\",\"propertyarray\":[{\"pid\":2,\"pvalue\":" +
           std::to_string(type) + "},{\"pid\":101,\"pvalue\":" + std::to_string(amount) + "}]}";
}

// Lua text run in one of the manager's global script hosts; a host the test
// had to make is removed afterwards, otherwise the names it set are cleared.
class ScriptHostScope {
public:
    // The set-up chunk is checked with EXPECT, so a Lua error in it is reported but the test goes
    // on with whatever names were defined before the error.
    ScriptHostScope(GameManager* pManager, int nIndex, const std::string& lua, const std::string& cleanup)
        : m_pManager(pManager), m_nIndex(nIndex), m_cleanup(cleanup)
    {
        m_pHost = pManager->GetGlobalScript(nIndex);
        if (!m_pHost) {
            m_pHost = new CToLuaScript(true);
            pManager->SetGlobalScript(nIndex, m_pHost);
            m_bMade = true;
        }
        EXPECT_EQ(0, luaL_dostring(m_pHost->GetLuaState(), lua.c_str()));
    }
    ~ScriptHostScope()
    {
        if (m_bMade) {
            m_pManager->SetGlobalScript(m_nIndex, nullptr);
        } else {
            // A host that was there before the test stays in the manager, so functions left in it
            // would still be called by later tests. The cleanup text sets them to nil.
            luaL_dostring(m_pHost->GetLuaState(), m_cleanup.c_str());
        }
    }
    // The text the Lua expression gives; its value is then reset by reset.
    std::string Take(const char* pszExpr, const char* pszReset)
    {
        // The evaluated chunk leaves one value on the stack, which is popped again to keep the
        // state balanced. If the expression fails, that value is Lua's error message, so the
        // caller's comparison shows the error text.
        lua_State* L = m_pHost->GetLuaState();
        luaL_dostring(L, (std::string("return ") + pszExpr).c_str());
        // The text is copied before the pop, because Lua owns the memory and may collect it
        // afterwards. A value that is neither string nor number gives a null pointer and so an
        // empty result.
        std::string s = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        luaL_dostring(L, pszReset);
        return s;
    }

private:
    GameManager* m_pManager;
    int m_nIndex;
    std::string m_cleanup;
    CToLuaScript* m_pHost = nullptr;
    bool m_bMade = false;
};

// Gives each test a new main player with id 7001 on a plain connection with an empty send queue.
// The tests change the player and then look at pages, Lua tables or queued commands. They fill the
// pages directly, so a test that fills another page has to add it to TearDown.
class RoleRefreshTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        LoadSampleDataOnce();
        ConnectPlain();
        // Setting the fill level to 0 forgets what connecting has queued, so the tests count only
        // their own commands.
        vx::net::g_curSendSize = 0;
        m_player = new CPlayer();
        m_player->SetID(7001);
        m_pManager->SetMainPlayer(m_player);
    }
    void TearDown() override
    {
        // The casts are needed: a braced list in a range-for must have one element type, and these
        // getters return different page classes. The pages are hidden because the member count
        // depends on which of them is visible.
        for (vx::ui::Dialog* pPage :
             {static_cast<vx::ui::Dialog*>(m_pInterface->GetPartnerSystemPage()),
              static_cast<vx::ui::Dialog*>(m_pInterface->GetMyGameUnionInfoPage()),
              static_cast<vx::ui::Dialog*>(m_pInterface->GetMyTrainUnionInfoPage()),
              static_cast<vx::ui::Dialog*>(m_pInterface->GetWujinshilianwaitingPage())}) {
            pPage->EndPopup();
            pPage->ShowWindow(false);
        }
        m_pInterface->GetPartnerSystemPage()->m_vPartners.clear();
        m_pInterface->GetMyGameUnionInfoPage()->m_vMemberList.clear();
        m_pInterface->GetMyTrainUnionInfoPage()->m_vMemberList.clear();
        m_pInterface->GetEssentialInformation()->m_vTowerGoods.clear();
        m_pInterface->GetScorePage()->m_vReward.clear();
        m_pInterface->GetMiniMapPage()->Reset();
        vx::net::g_curSendSize = 0;
        // The base class is torn down last, since the lines above still reach the pages through
        // the interface.
        GameTest::TearDown();
    }
    CGoods* NewGoods(const std::string& name, const std::string& uuid, int type, int amount)
    {
        // Returns a raw pointer. The test either gives the goods to the player's bags or deletes
        // them itself, as it does with goods that AddGoods refuses.
        CGoods* g = new CGoods();
        EXPECT_EQ(g->json_decode(GoodsJson(name, uuid, type, amount)), 1);
        return g;
    }
    CScene* Town()
    {
        // Both calls name scene 1000, and the scene is read back from the manager afterwards. The
        // result can be null, so the caller asserts it before use.
        m_pManager->EnterScene(1000, 0);
        m_pManager->PreEnterScene(1000, 0);
        return m_pManager->GetCurrentScene();
    }

    CPlayer* m_player = nullptr;
};

// ---- The endless tower's next floor ----

TEST_F(RoleRefreshTest, NextFloorRestartsThePlayerOnlyWithAScript)
{
    // The first case asks for rewards without a script, which shows that the flag alone has no
    // effect. The other two differ only in the flag, so the reward cells can depend on nothing
    // else.
    struct Case {
        bool bScript;
        bool bShowReward;
    } cases[] = {{false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bScript) + "/" + std::to_string(c.bShowReward));
        CPlayer* p = new CPlayer();
        m_pManager->SetMainPlayer(p);
        if (c.bScript) {
            p->SetLuaScript(new CToLuaScript(false));
        }
        // The saved floor is 2, so the next one is 3, and its rewards are the ones listed at the
        // end of the loop.
        p->SaveVarInt("T_SHOWFLOOR", 2);
        // HP starts at 20 of 500 and MP at 5 of 80, so a refill to the maximum can be told from
        // values that were left alone.
        p->SetMaxHP(500);
        p->SetHP(20);
        p->SetMaxMP(80);
        p->SetMP(5);
        p->SetPosXY(9.0f, 2.0f);
        p->AddBuffer(12, 0, 0);
        // The count is taken rather than assumed, so the case without a script can check that the
        // buffers are unchanged whatever AddBuffer did.
        const size_t nBuffers = p->GetBuffers().size();
        m_pInterface->GetEssentialInformation()->m_vTowerGoods.clear();
        CWujinshilianwaitingPage* waiting = m_pInterface->GetWujinshilianwaitingPage();
        // The cases share the page, so it is hidden before each call; otherwise one shown by an
        // earlier case would pass the visibility check.
        waiting->ShowWindow(false);
        vx::net::g_curSendSize = 0;

        const int nSent = p->NextFloor(c.bShowReward);
        const auto sent = QueuedOf(247, 284);
        // Without a script the call returns 0 and must leave everything as it was: position, HP,
        // buffers, waiting page and reward cells, as well as the send queue.
        if (!c.bScript) {
            EXPECT_EQ(nSent, 0);
            EXPECT_TRUE(sent.empty());
            EXPECT_FLOAT_EQ(p->GetPosX(), 9.0f);
            EXPECT_EQ(p->GetHP(), 20u);
            EXPECT_EQ(p->GetBuffers().size(), nBuffers);
            EXPECT_FALSE(waiting->IsVisible());
            EXPECT_TRUE(m_pInterface->GetEssentialInformation()->m_vTowerGoods.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        // The first six bytes of the message are left out of the comparison; the rest must equal a
        // ten-byte message 284 with no further values set.
        EXPECT_EQ(sent[0].substr(6), MsgBytes::Ext(284, 10).b.substr(6));
        EXPECT_FLOAT_EQ(p->GetPosX(), 4.0f);
        EXPECT_FLOAT_EQ(p->GetPosY(), -1.0f);
        EXPECT_EQ(p->GetHP(), 500u);
        EXPECT_EQ(p->GetMP(), 80u);
        EXPECT_TRUE(p->GetBuffers().empty());
        EXPECT_TRUE(waiting->IsVisible());
        EXPECT_EQ(waiting->m_nDuration, 1000);
        // The view moves along with the player from x 9 to x 4; a restart that set only the
        // player's position would fail here.
        EXPECT_FLOAT_EQ(m_pManager->m_vViewPos.x, 4.0f);
        const auto& cells = m_pInterface->GetEssentialInformation()->m_vTowerGoods;
        if (!c.bShowReward) {
            EXPECT_TRUE(cells.empty());
            continue;
        }
        // Floor 3 of the sample tower rewards: experience, then three goods.
        ASSERT_EQ(cells.size(), 4u);
        // Experience comes first, as a cell without a frame and with the amount as its count. The
        // frame differs between goods too: the gem has none, while the armour and the gold bag
        // have one.
        struct Want {
            const char* name;
            int count;
            uint32_t icon;
            bool frame;
        } want[] = {{"exp", 200, 12, false}, {"gem_red_1", 1, 1, false}, {"armor_01", 1, 68, true},
                    {"gold_bag", 3, 90, true}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(cells[i].strName, want[i].name);
            EXPECT_EQ(cells[i].nCount, want[i].count);
            EXPECT_EQ(cells[i].dwIconID, want[i].icon);
            EXPECT_EQ(cells[i].bFrame, want[i].frame) << cells[i].strName;
        }
    }
}

// ---- Equipment hint and gem list ----

TEST_F(RoleRefreshTest, ItemChangesRunTheScriptsRefreshersOnlyAsLuaFunctions)
{
    // The refreshers append to a table instead of counting, so the joined text shows which ran,
    // how often and in what order: "hint,stone" means each ran once, the hint first.
    ScriptHostScope host(m_pManager, 0,
                         "refreshes = {}\n"
                         "function RefrishEquipHint() refreshes[#refreshes + 1] = 'hint' end\n"
                         "function RefrishStone() refreshes[#refreshes + 1] = 'stone' end\n",
                         "RefrishEquipHint = nil RefrishStone = nil refreshes = nil");
    // Each reading empties the table, so an expectation covers only the calls made since the
    // previous one.
    auto take = [&] { return host.Take("table.concat(refreshes, ',')", "refreshes = {}"); };

    ASSERT_EQ(m_player->json_decode("{\"rolebase\":{\"rname\":\"Aster\",\"roleid\":7001,\"accid\":501},"
                                    "\"items\":[{\"uid\":\"w\",\"item\":" +
                                    GoodsJson("sword_01", "w", 1, 1) + "}]}"),
              1);
    EXPECT_EQ(take(), "hint,stone") << "after the role's items";
    // The same role is decoded again without an "items" key. The refresh is therefore tied to the
    // item list being present, not to decoding a role.
    ASSERT_EQ(m_player->json_decode("{\"rolebase\":{\"rname\":\"Aster\",\"roleid\":7001,\"accid\":501}}"), 1);
    EXPECT_EQ(take(), "") << "a role without items refreshes nothing";

    CGoods* sword = NewGoods("sword_01", "s1", 1, 1);
    CGoods* bag = NewGoods("gold_bag", "b1", 5, 2);
    CGoods* potion = NewGoods("potion_hp", "p1", 3, 4);
    // This has the uuid "b1" of the gem bag above, which is what makes it a duplicate; name and
    // type are the same as well, and only the amount differs.
    CGoods* dup = NewGoods("gold_bag", "b1", 5, 1);
    // The rows run in order and build on each other: the duplicate is refused because the bag is
    // already held, and the deletions need the earlier additions. Adding a potion refreshes the
    // gem list but deleting it does not, so the two paths follow different conditions.
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* want;
    } cases[] = {
        {"add equipment", [&] { m_player->AddGoods(sword, false); }, "hint,stone"},
        {"add a gem bag", [&] { m_player->AddGoods(bag, false); }, "stone"},
        {"add a duplicate", [&] { EXPECT_EQ(m_player->AddGoods(dup, false), -1); }, "stone"},
        {"add a potion", [&] { m_player->AddGoods(potion, false); }, "stone"},
        {"delete a potion", [&] { m_player->DelGoodsInBags(potion); }, ""},
        {"delete a gem bag", [&] { m_player->DelGoodsInBags(bag); }, "stone"},
        {"delete equipment", [&] { m_player->DelGoodsInBags(sword); }, "hint,stone"},
        {"bag page rows", [&] {
             std::vector<CBackpackPage::BACKPACKGOODS> rows;
             m_player->GetBackPackData(rows);
         },
         "hint,stone"},
    };
    for (const Case& c : cases) {
        c.run();
        EXPECT_EQ(take(), c.want) << c.what;
    }
    // AddGoods answered -1 and did not take the duplicate, so the test still owns it.
    delete dup;

    // A library function under the name is not the game's script: it never runs.
    host.Take("0", "RefrishEquipHint = error RefrishStone = error");
    // Both names now hold Lua's built-in error function, which is a C function and not a Lua one.
    // The test takes a refresher's name in the console output as the sign that it was called.
    const std::string console = CaptureConsole([&] { m_player->AddGoods(NewGoods("sword_01", "s2", 1, 1), false); });
    EXPECT_EQ(console.find("RefrishEquipHint"), std::string::npos) << console;
    EXPECT_EQ(console.find("RefrishStone"), std::string::npos) << console;
}

// ---- Score page, tracker and activity bar ----

TEST_F(RoleRefreshTest, PickedUpGoodsBecomeRewardsOfAFightScene)
{
    CScene* town = Town();
    ASSERT_NE(town, nullptr);
    CSorcePage* score = m_pInterface->GetScorePage();
    score->m_vReward.clear();
    // The two potions share a name but not a uuid. They must end in one reward entry, so rewards
    // are merged by name: 2 + 5 = 7.
    CGoods* first = NewGoods("potion_hp", "p1", 3, 2);
    CGoods* second = NewGoods("potion_hp", "p2", 3, 5);
    CGoods* none = NewGoods("gold_bag", "b1", 5, 0);

    // The same scene object is used for both halves and only its flag changes, so the difference
    // in rewards comes from the flag alone.
    town->isfightmap = 0;
    m_player->ReQuest2PickUpGoods(first);
    EXPECT_TRUE(score->m_vReward.empty()) << "not a fight map";

    town->isfightmap = 1;
    // The first potion is picked up a second time here. The total of 7 rather than 9 shows that
    // its amount from the town was not kept for later.
    for (CGoods* g : {first, second, none}) m_player->ReQuest2PickUpGoods(g);
    ASSERT_EQ(score->m_vReward.size(), 1u) << "an amount of 0 adds no entry";
    EXPECT_EQ(score->m_vReward[0].strName, "potion_hp");
    EXPECT_EQ(score->m_vReward[0].nAmount, 7);
    // One request from the town and three from the fight map make four, so neither a missing
    // reward nor an amount of 0 holds a request back.
    EXPECT_EQ(QueuedOf(71).size(), 4u) << "each pick-up still asks the server";
    // Picking up only asks the server and does not take the object over, so the test frees all
    // three.
    for (CGoods* g : {first, second, none}) delete g;
}

TEST_F(RoleRefreshTest, NewLevelRunsTheTrackersAutoAcceptAndTheActivityCheck)
{
    ScriptHostScope pages(m_pManager, gm::GLOBAL_SCRIPT_PAGE, "guides = {}\nfunction autoaddnewtask(n) guides[#guides + 1] = n end\n",
                          "autoaddnewtask = nil guides = nil");
    auto take = [&] { return pages.Take("table.concat(guides, ',')", "guides = {}"); };
    CMiniMapPage* tracker = m_pInterface->GetMiniMapPage();
    tracker->Reset();
    taskItem& main = m_player->GetMainTask();
    main.id = 1001;  // next task 1002: auto-accepted from level 5

    // The first row fails on the level and the second on the state; only state 4 at level 5
    // passes. A single level change then calls the function three times, all for task 1002.
    struct Case {
        int state;
        int level;
        const char* want;
    } cases[] = {{4, 4, ""}, {1, 5, ""}, {4, 5, "1002,1002,1002"}};
    for (const Case& c : cases) {
        main.state = c.state;
        // The second and third rows both set level 5, so the last call does not change the level
        // and must still start the auto-accept.
        m_player->SetRoleLevel(c.level);
        EXPECT_EQ(m_player->GetRoleLevel(), c.level);
        EXPECT_EQ(take(), c.want) << "state " << c.state << " level " << c.level;
    }
    main.id = 0;
    m_player->SetRoleLevel(9);
    EXPECT_EQ(take(), "") << "no main task";

    // One level per experience change; the activity bar re-checks at the game time.
    main.id = 0;
    // The level goes back to 1 so that the large experience value can show the limit: 1000000
    // points raise the role to level 2 and no further.
    m_player->SetRoleLevel(1);
    CLuaActivityPage* bar = m_pInterface->GetLuaActivityPage();
    // Starting from 0 makes the later value meaningful: lastCheck can only equal the pinned 123456
    // if the experience change ran the check.
    bar->lastCheck = 0;
    vx::time::SetCurTime(123456);
    m_player->SetExp(1000000, false);
    EXPECT_EQ(m_player->GetRoleLevel(), 2);
    EXPECT_EQ(bar->lastCheck, 123456u);
}

// ---- Union pages and the ladder ----

TEST_F(RoleRefreshTest, UnionMemberCountsFollowTheVisiblePage)
{
    CPartnerSystemPage* partner = m_pInterface->GetPartnerSystemPage();
    CMyGameUnionInfoPage* unionPage = m_pInterface->GetMyGameUnionInfoPage();
    CMyTrainUnionInfoPage* train = m_pInterface->GetMyTrainUnionInfoPage();
    // The lists have the different sizes 2, 4 and 6, so each result tells which page it was read
    // from.
    partner->m_vPartners.resize(2);
    partner->m_vPartners[0].free = 1;
    unionPage->m_vMemberList.resize(4);
    train->m_vMemberList.resize(6);
    // With all three pages shown the partner page wins, and its count adds the role himself: 2 + 1
    // = 3. The union page comes next, then the train page, and both give their list size
    // unchanged, 4 and 6. With no page shown the count is 0.
    struct Case {
        bool partner, unionShown, train;
        int members, firstFree;
    } cases[] = {{false, false, false, 0, 0},
                 {true, true, true, 3, 1},
                 {false, true, true, 4, 0},
                 {false, false, true, 6, 0}};
    for (const Case& c : cases) {
        partner->ShowWindow(c.partner);
        unionPage->ShowWindow(c.unionShown);
        train->ShowWindow(c.train);
        EXPECT_EQ(m_player->GetUnionMemberNum(), c.members);
        // The first partner stays marked free in all rows, yet the answer is 1 only while the
        // partner page is visible; the other two pages do not supply this value.
        EXPECT_EQ(m_player->GetFirstUnionMemIsFree(), c.firstFree);
    }
    partner->ShowWindow(true);
    partner->m_vPartners[0].free = 0;
    EXPECT_EQ(m_player->GetFirstUnionMemIsFree(), 0);
    // An empty partner list on a visible page must give 0 for the first member instead of reading
    // an element that is not there.
    partner->m_vPartners.clear();
    EXPECT_EQ(m_player->GetFirstUnionMemIsFree(), 0);
    EXPECT_EQ(m_player->GetUnionMemberNum(), 1) << "the role himself";
}

TEST_F(RoleRefreshTest, LadderChallengeNeedsFightsLeftAndTheCoolDownOver)
{
    CHighLadderChallengePage* ladder = m_pInterface->GetHighLadderChallengePage();
    // The wait length is in seconds, like the server times in the table, while the engine clock
    // set per row is in milliseconds.
    ladder->m_nWaitLength = 600;
    ladder->m_bWaitFreshed = false;
    // The server time is read once, so all rows are offsets from the same moment.
    const int nNow = static_cast<int>(m_pManager->GetServiceTimeUN());
    vx::time::SetCurTime(50000);
    // VIP level 0 has 5 free fights in the sample table.
    struct Case {
        // Fights left are 5 + bought - taken, for example 5 + 2 - 6 = 1. A fight 100 s ago leaves
        // 600 - 100 = 500 s of waiting, and one 700 s ago leaves none. The rows must keep their
        // order, because the answer is kept for a second: 52500 is only 500 ms after 52000 and
        // still gives the old 0, while 53000 computes anew.
        int taken, bought, lastFight, engineMs, fights, can;
    } cases[] = {
        {5, 0, nNow - 1000, 50000, 0, 0},  // no fights left
        {6, 2, nNow - 1000, 51000, 1, 1},  // a bought one left
        {2, 0, nNow - 100, 52000, 3, 0},   // 500 s of cool-down left
        {2, 0, nNow - 700, 52500, 3, 0},   // within the second: the last answer stands
        {2, 0, nNow - 700, 53000, 3, 1},   // recomputed
        {2, 0, nNow + 50, 54000, 3, 0},    // a fight time ahead of the server: the whole length
    };
    for (const Case& c : cases) {
        m_player->SaveVarInt("FM_LADDER_COUNT", c.taken);
        m_player->SaveVarInt("FM_PAY_COUNT", c.bought);
        m_player->SaveVarInt("FM_LAST_LADDER_TIME", c.lastFight);
        // The clock is moved before the question is asked, since it decides whether the kept
        // answer is still used.
        vx::time::SetCurTime(static_cast<uint32_t>(c.engineMs));
        EXPECT_EQ(ladder->GetCurHaveFightTime(), c.fights) << c.engineMs;
        EXPECT_EQ(m_player->GetIsCanChallengeLadder(), c.can) << c.engineMs;
    }
    ladder->m_nWaitLength = 0;
    ladder->m_bWaitFreshed = false;
}

// ---- Pet and general update messages ----

std::string SpriteRecord(uint32_t id, uint32_t level, uint32_t star, uint32_t character)
{
    // Clearing and then resizing gives 52 zero bytes whatever the constructor wrote; a resize
    // alone would keep its bytes at the front, where the record has its id.
    MsgBytes r(0, 52);
    r.b.clear();
    r.b.resize(52, '\0');
    r.u32(0, id).u32(4, 1).u32(8, level).u32(12, 5).u32(16, 90).u32(20, star).u32(32, 1).u32(36, character);
    r.u32(48, 1234);
    return r.b;
}

// The length at offset 18 always gives the full compressed size, while nCut removes bytes from the
// end of the data. With a cut of 4 the message therefore announces four bytes more than it
// carries.
std::string GeneralUpdate(const std::string& json, int nCut = 0)
{
    const std::string zip = Deflate(json);
    MsgBytes m = MsgBytes::Ext(334, 22);
    m.u32(18, static_cast<uint32_t>(zip.size()));
    m.append(zip.substr(0, zip.size() - static_cast<size_t>(nCut)));
    return m.b;
}

TEST_F(RoleRefreshTest, PetUpdatesChangeTheMainPlayersPetsAndRefuseOverlongCounts)
{
    // The parser takes a pointer to changeable data, so it gets a copy and the caller's bytes stay
    // as they were built.
    auto send = [&](const std::string& bytes) {
        std::string b = bytes;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&b[0]), static_cast<int>(b.size()));
    };
    // The count is at offset 14 and the records follow from 18, so two pets make a message of 18 +
    // 2 * 52 = 122 bytes.
    MsgBytes two = MsgBytes::Ext(259, 18).u32(14, 2);
    two.append(SpriteRecord(31, 4, 2, 1) + SpriteRecord(32, 7, 3, 2));
    send(two.b);
    ASSERT_EQ(m_player->GetSpiritList().size(), 2u);
    const CSpirit* second = m_player->GetSpiritList()[1];
    EXPECT_EQ(second->GetID(), 32u);
    EXPECT_EQ(second->GetLevel(), 7);
    EXPECT_EQ(second->GetStar(), 3);

    MsgBytes again = MsgBytes::Ext(259, 18).u32(14, 1);
    again.append(SpriteRecord(32, 8, 3, 2));
    send(again.b);
    ASSERT_EQ(m_player->GetSpiritList().size(), 2u) << "the pet of that id is updated";
    // The pet is fetched from the list again, so the check holds whether the update changes the
    // old object or puts a new one in its place.
    EXPECT_EQ(m_player->GetSpiritList()[1]->GetLevel(), 8);

    // A count the message cannot hold changes nothing.
    MsgBytes lying = MsgBytes::Ext(259, 18).u32(14, 0x80000000u);
    lying.append(SpriteRecord(33, 1, 1, 1));
    const std::string console = CaptureConsole([&] { send(lying.b); });
    EXPECT_EQ(m_player->GetSpiritList().size(), 2u);
    EXPECT_NE(console.find("do not fit"), std::string::npos) << console;
    // A message of 16 bytes ends in the middle of the count, which takes up offsets 14 to 17, so
    // the size has to be checked before the count is read.
    send(MsgBytes::Ext(259, 16).b);
    EXPECT_EQ(m_player->GetSpiritList().size(), 2u);
}

TEST_F(RoleRefreshTest, GeneralUpdatesDecodeInPlaceOrAddAndDropWhatFails)
{
    auto send = [&](const std::string& bytes) {
        std::string b = bytes;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&b[0]), static_cast<int>(b.size()));
    };
    // The first text is the pattern of the announcement; the other two fill its places, which
    // gives "got purple general Vale".
    SetString(40641, "got %s general %s");
    SetString(40643, "purple");
    SetString(40610, "Vale");
    CMilitaryOfficerMainPage* roster = m_pInterface->GetMilitaryOfficerMainPage();
    // The roster is reset first, so the size of 1 expected below counts only the general from this
    // message.
    roster->DeletGeneral();
    send(GeneralUpdate("[{\"geid\":1,\"generaldata\":{\"index\":1,\"level\":3,\"color\":2}},"
                       "{\"geid\":0,\"generaldata\":{\"level\":9}},"
                       "{\"geid\":5,\"generaldata\":null}]"));
    ASSERT_EQ(m_player->GetGenerals().size(), 1u) << "index 0 and a missing general are dropped";
    CGeneral* vale = m_player->GetGeneralByID(1);
    ASSERT_NE(vale, nullptr);
    EXPECT_EQ(vale->GetLevel(), 3);
    ASSERT_EQ(roster->rosterList.size(), 1u);
    EXPECT_EQ(roster->rosterList[0].id, 1u);
    CCopyActivityTallyPage* tally = m_pInterface->GetCopyActivityTallyPage();
    EXPECT_TRUE(tally->m_bGotGeneral);
    // The message holds only index, level and colour, so the name id and the head icon have to be
    // looked up for general 1.
    EXPECT_EQ(tally->m_gotGeneral.nNameID, 40610);
    EXPECT_EQ(tally->m_gotGeneral.nHeadIcon, 7);
    EXPECT_EQ(m_pManager->m_strGotGeneralLine, "got purple general Vale");

    // The held general decodes again in place and composes no line.
    m_pManager->m_strGotGeneralLine.clear();
    send(GeneralUpdate("[{\"geid\":1,\"generaldata\":{\"index\":1,\"level\":11,\"skills\":[]}}]"));
    // The pointer must be the same as before: code that holds a general keeps a valid object
    // through an update.
    EXPECT_EQ(m_player->GetGeneralByID(1), vale);
    EXPECT_EQ(vale->GetLevel(), 11);
    EXPECT_TRUE(m_pManager->m_strGotGeneralLine.empty());

    // Data that does not inflate, and a length beyond the message, change nothing.
    for (const std::string& bad :
         {GeneralUpdate("[{\"geid\":2,\"generaldata\":{\"index\":2}}]", 4),
          MsgBytes::Ext(334, 22).u32(18, 4096).append("xx").b}) {
        // The first message would add general 2 if it were accepted, so the null result shows that
        // nothing of a damaged message is used. The second announces 4096 bytes but brings only
        // two.
        const std::string console = CaptureConsole([&] { send(bad); });
        EXPECT_EQ(m_player->GetGeneralByID(2), nullptr);
        EXPECT_NE(console.find("general update:"), std::string::npos) << console;
    }
}

}  // namespace
