// The role as the server describes it: the role JSON decoder, items, bags and
// equipment, role variables, currencies, levels, VIP, titles, final
// properties, generals and pets, against the shipped sample tables (pinned
// clock and time zone) and, for the table rules, small tables of their own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include <lua.h>

#include "scene/CGeneral.h"
#include "LuaInterface/ToLuaScript.h"
#include "ConsoleCapture.h"
#include "DataTestSupport.h"
#include "GameTestSupport.h"
#include "SceneMsgSupport.h"
#include "data/PropertyRecords.h"
#include "data/zConfigDB.h"
#include "interface/items/GetItemPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/MeridianSystemPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/framework/PromptPage.h"
#include "net/ClientConnect.h"
#include "scene/Buffer.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "scene/Spirit.h"
#include "VeilPaths.h"
#include "vxConsole.h"
#include "vxTime.h"
#include "interface/items/BackpackPage.h"

namespace {

// Builds an item's JSON. Nothing is escaped, so name and uuid must hold no quotes or backslashes.
// props is a comma-joined run of Prop() entries; an empty string gives an item with an empty
// property array.
std::string Goods(const std::string& name, const std::string& uuid, const std::string& props)
{
    return "{\"origname\":\"" + name + "\",\"uuid\":\"" + uuid + "\",\"propertyarray\":[" + props + "]}";
}

// One property entry for Goods(). The value goes in as a bare number, so an amount wider than 32
// bits reaches the decoder as written.
std::string Prop(int pid, long long value)
{
    return "{\"pid\":" + std::to_string(pid) + ",\"pvalue\":" + std::to_string(value) + "}";
}

// Returns the whole file as text. A file that cannot be opened yields an empty string and not an
// error, so a wrong path first shows up as a role that fails to decode.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The scene's PvP flag, set by the scene configuration, for the HP rule.
struct PvpFlag : CScene {
    // Naming the member through PvpFlag is what grants access to it, yet the pointer has the type
    // bool CScene::*, because the member is declared in CScene. It can therefore be applied to a
    // scene that is not a PvpFlag, with no cast.
    static void Set(CScene* pScene, bool bOn)
    {
        bool CScene::*flag = &PvpFlag::m_bPVP;
        pScene->*flag = bOn;
    }
};

// Fixture for the role tests. It builds role JSON from small text pieces, decodes it into the
// manager's main player, and leaves the send queue and the manager's notice lists empty, so that a
// test counts just what it caused itself.
class RoleDataTest : public GameTest {
protected:
    void SetUp() override
    {
        // The zone is set before the base set-up and before the tables are loaded, so that
        // local-time conversions there already use UTC. Changing the environment alone is not
        // enough: tzset makes the C library read it again.
        setenv("TZ", "UTC", 1);
        tzset();
        GameTest::SetUp();
        LoadSampleDataOnce();
        ConnectPlain();
        // Drops whatever connecting has queued. QueuedOf and QueuedCommands read this buffer, so
        // leftover bytes would be counted as messages of the test.
        vx::net::g_curSendSize = 0;
        m_pManager->m_vPropertyChange.clear();
        m_pManager->m_vGoodsDropOut.clear();
    }
    void TearDown() override
    {
        // Some tests switch to E_MAINLOOP. The state goes back before the base class tears down,
        // so the next test does not start in the main loop.
        m_pManager->m_eGameState = E_VERSIONUPDATE;
        m_pManager->m_vGoodsDropOut.clear();
        GameTest::TearDown();
    }
    // A fresh main player decoded from the text.
    CPlayer* Decode(const std::string& json, int* pResult = nullptr)
    {
        // The player becomes the main player before decoding, because parts of the decode depend
        // on that, such as the pages it fills. A failed decode still returns the player, with its
        // code in pResult. A later call replaces the main player, so tests go on with the newest
        // pointer.
        CPlayer* p = new CPlayer();
        m_pManager->SetMainPlayer(p);
        const int n = p->json_decode(json);
        if (pResult) *pResult = n;
        return p;
    }
    // Gives the rolebase member without the outer braces; the caller adds them and joins further
    // sections with commas. extra is pasted in after accid and must therefore begin with a comma.
    static std::string Base(const std::string& extra = "")
    {
        return "\"rolebase\":{\"rname\":\"Aster\",\"roleid\":7001,\"accid\":501" + extra + "}";
    }
    static std::string Vars(const std::string& list) { return "\"svars\":{\"vars\":[" + list + "]}"; }
    // The value is pasted in raw, so one helper covers numbers, null and strings. A string needs
    // its own quotes, as in Var("S", "\"text\"").
    static std::string Var(const std::string& name, const std::string& value)
    {
        return "{\"varsname\":\"" + name + "\",\"varvalue\":" + value + "}";
    }
    // Makes a heap item to hand to AddGoods; the player argument is not used. The check is an
    // EXPECT because gtest's ASSERT macros return without a value and do not compile in a function
    // that returns one.
    CGoods* Own(CPlayer*, const std::string& json)
    {
        CGoods* g = new CGoods();
        EXPECT_EQ(g->json_decode(json), 1);
        return g;
    }
    // Goes through both entry calls for scene 1000 and returns what the manager then holds as the
    // current scene. Tests that need a scene around the player, for sending or for the PvP rule,
    // call it after decoding.
    CScene* Town()
    {
        m_pManager->EnterScene(1000, 0);
        m_pManager->PreEnterScene(1000, 0);
        return m_pManager->GetCurrentScene();
    }
};

// ---- The role JSON ----

TEST_F(RoleDataTest, RolebaseIdentityAndRequiredKeys)
{
    // roleid and accid are both required, but the name is read even when one of them is missing,
    // so the failing rows still expect "Cato". An id of 0 means that the id is not compared.
    struct Case {
        const char* name;
        std::string json;
        int result;
        const char* roleName;
        uint32_t id;
        uint32_t vip;
    } cases[] = {
        {"minimal", "{" + Base() + "}", 1, "Aster", 7001, 0},
        {"vip exp 150", "{" + Base(",\"vipexp\":150") + "}", 1, "Aster", 7001, 1},
        {"no roleid", "{\"rolebase\":{\"rname\":\"Cato\",\"accid\":1}}", 0, "Cato", 0, 0},
        {"no accid", "{\"rolebase\":{\"rname\":\"Cato\",\"roleid\":9}}", 0, "Cato", 9, 0},
        {"no rolebase", "{\"items\":[]}", 0, "", 0, 0},
        {"not JSON", "{\"rolebase\":", 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value that no row expects, so a result that was never written cannot pass
        // for the failure code 0.
        int n = -1;
        std::string out = CaptureConsole([&] { Decode(c.json, &n); });
        CPlayer* p = m_pManager->GetMainPlayer();
        EXPECT_EQ(n, c.result);
        EXPECT_STREQ(p->GetName(), c.roleName);
        if (c.id) {
            EXPECT_EQ(p->GetID(), c.id);
        }
        EXPECT_EQ(p->GetVipLevel(), c.vip);
        // A failed decode must report itself on the console. A good one that gave neither money
        // nor level must leave the defaults, money 0 and level 1.
        if (c.result == 0) {
            EXPECT_NE(out.find("role data:"), std::string::npos) << out;
        } else {
            EXPECT_STREQ(p->GetAccountID(), "501");
            EXPECT_EQ(p->GetMoney(), 0u);
            EXPECT_EQ(p->GetRoleLevel(), 1);
        }
    }
}

TEST_F(RoleDataTest, SampleRoleFillsEverySection)
{
    // The meridian page keeps the acupoints of its table (read at creation).
    m_pInterface->GetMeridianSystemPage()->ReadMeridianData();
    // The checks below depend on the numbers in this shared file. GemListsAndSockets reads it too,
    // so a change to its items, gems or generals has to be followed in both tests.
    CPlayer* p = Decode(ReadFile(VEIL_SOURCE_DIR + "/assets/devserver/role.json"));
    EXPECT_STREQ(p->GetName(), "Aster");
    EXPECT_EQ(p->GetRoleLevel(), 12);
    EXPECT_EQ(p->GetMoney(), 15000u);
    EXPECT_EQ(p->GetExp(), 13250u) << "half way through level 12";
    EXPECT_EQ(p->GetVipLevel(), 1u) << "computed before the time VIP of the variables arrives";
    EXPECT_EQ(p->GetFreePosCountInBags(), 25);
    EXPECT_STREQ(p->GetGoodsByPosInEquip(1)->GetUUID(), "u-sword-1");
    EXPECT_EQ(p->GetGoodsCount(), 16u);
    EXPECT_STREQ(p->GetGoodsByPosInEquip(3)->GetUUID(), "u-helm-1");
    EXPECT_EQ(p->GetMainTask().id, 0) << "the quests start with none";
    EXPECT_TRUE(p->GetHuntTasks().empty()) << "task 9007 is not in the task table";
    EXPECT_EQ(p->GetFriends().size(), 2u);
    EXPECT_EQ(p->GetTitles().size(), 2u);
    EXPECT_EQ(p->GetShownTitles().size(), 1u) << "one title type: the later time is shown";
    EXPECT_EQ(p->GetShownTitles().count("Hunter"), 1u);
    EXPECT_STREQ(p->GetUnionName(), "Dawn Guard");
    EXPECT_EQ(p->GetUnionContribute(), 260);
    EXPECT_EQ(p->GetSpiritList().size(), 2u);
    // An assertion and not an expectation, because the next line goes through the pointer. The
    // size checks before at() and index access further down are there for the same reason.
    ASSERT_NE(p->GetSprit(), nullptr);
    EXPECT_EQ(p->GetSprit()->GetID(), 31u);
    EXPECT_EQ(p->GetMapScrore(2, 1), 3);
    EXPECT_EQ(p->GetArenaRank(), 35);
    EXPECT_EQ(p->GetWingInfo().wingSet.size(), 2u);
    ASSERT_EQ(p->GetGenerals().size(), 4u);
    EXPECT_NE(p->GetGeneralByID(1)->GetEquipe(1), nullptr);
    EXPECT_EQ(p->GetZhenfa().at(1), 2);
    EXPECT_EQ(p->GetYanWu().at(1).star, 2);
    EXPECT_EQ(p->GetFinalAttack(), 180u);
    // PLAYER_HP, with the worn set's upgrade bonus where the role is the main
    // player and the role sheet's bonus tiers are read (+100).
    EXPECT_EQ(p->GetVarInt("PLAYER_HP"), 1000);
    EXPECT_TRUE(p->GetMaxHP() == 1000u || p->GetMaxHP() == 1100u) << p->GetMaxHP();
    EXPECT_EQ(p->GetHP(), p->GetMaxHP());
    EXPECT_EQ(p->GetMP(), 200u);
    // The meridian page got the acupoint, the generals page its roster.
    const auto& points = m_pInterface->GetMeridianSystemPage()->m_mapAcupoint;
    // points is a const map, where at() throws on a missing key. Checking the count first turns
    // that into an ordinary test failure.
    ASSERT_EQ(points.count(1), 1u);
    EXPECT_EQ(points.at(1).nExpTotal, 100);
    const auto& listed = m_pInterface->GetMilitaryOfficerMainPage()->rosterList;
    // The fighting general first, then by power.
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].id, 1u);
    EXPECT_EQ(listed[1].id, 4u);
    EXPECT_EQ(listed[2].id, 2u);
    EXPECT_EQ(listed[3].id, 5u);
}

TEST_F(RoleDataTest, SlotsTasksFriendsAndNames)
{
    std::string equip;
    // Twelve names, e0 to e11, two more than the ten equipment positions. The loop adds the
    // separating comma from the second name on. e0 to e9 must land on their index, while e10 has
    // no position and is answered with -1.
    for (int i = 0; i < 12; ++i) equip += (i ? ",\"e" : "\"e") + std::to_string(i) + "\"";
    // The test supplies text 11192 itself, so the occupation name expected for occ 2 with occlevel
    // 1 does not depend on the shipped strings.
    SetString(11192, "Warlock");
    // The bag list mixes strings with null and a number. Entries that are not strings leave their
    // slot empty but still use it up, so b3 lands in slot 3 and not in slot 1. The second hunt
    // task has no maxprocess and is kept all the same.
    CPlayer* p = Decode("{" + Base(",\"occ\":2,\"occlevel\":1") + ",\"bags\":{\"equip\":[" + equip +
                        "],\"bags\":[\"b0\",null,7,\"b3\"]}," +
                        "\"tasks\":{\"hunttask\":[{\"taskid\":7,\"taskstate\":1,\"maxprocess\":5,\"star\":2},"
                        "{\"taskid\":3,\"taskstate\":2}]},"
                        "\"friends\":[{\"roleid\":1,\"name\":\"" +
                        std::string(40, 'n') +
                        "\",\"bonline\":1},{\"roleid\":2,\"name\":\"Two\",\"bonline\":true,\"occ\":3}]}");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(p->GetGoodsPosInEquip(("e" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(p->GetGoodsPosInEquip("e10"), -1);
    EXPECT_TRUE(p->GetGoodsInBagsByPos(0));
    EXPECT_FALSE(p->GetGoodsInBagsByPos(1));
    EXPECT_FALSE(p->GetGoodsInBagsByPos(2));
    EXPECT_TRUE(p->GetGoodsInBagsByPos(3));
    const auto& hunt = p->GetHuntTasks();
    ASSERT_EQ(hunt.size(), 2u);
    EXPECT_EQ(hunt.at(0)->id, 7);
    EXPECT_EQ(hunt.at(0)->target, 5);
    EXPECT_EQ(hunt.at(1)->id, 3);
    // Friend 1 has bonline as the number 1 and friend 2 as the JSON value true. Just the boolean
    // counts as online.
    EXPECT_FALSE(p->GetFriend(1)->online);
    // The name was sent with 40 characters and is cut to 31.
    EXPECT_EQ(std::string(p->GetFriend(1)->name), std::string(31, 'n'));
    // Friend 1 was sent without occ, which leaves the default of 1.
    EXPECT_EQ(p->GetFriend(1)->occ, 1);
    EXPECT_TRUE(p->GetFriend(2)->online);
    EXPECT_STREQ(p->GetFinalOccName(), "Warlock");
}

TEST_F(RoleDataTest, SectionsThatLeaveStateAlone)
{
    // The contribution is taken from the variable UNION_CONTRIBUTE_VAL and not from a union
    // section. This first decode gives the next one something that it could wrongly wipe.
    CPlayer* p = Decode("{" + Base() + "," + Vars(Var("UNION_CONTRIBUTE_VAL", "40") + "," + Var("X", "5")) + "}");
    ASSERT_EQ(p->GetUnionContribute(), 40);
    // "vars" as an object: the store and the contribution stay.
    EXPECT_EQ(p->json_decode("{" + Base() + ",\"svars\":{\"vars\":{\"X\":9}}}"), 1);
    EXPECT_EQ(p->GetVarInt("X"), 5);
    EXPECT_EQ(p->GetUnionContribute(), 40);

    // A general that fails (index 0 is refused, a non-object has none) is not kept.
    EXPECT_EQ(p->json_decode("{" + Base() + ",\"generals\":{\"generals\":[{\"index\":3},{\"level\":2},\"x\"]}}"), 1);
    EXPECT_EQ(p->GetGenerals().size(), 1u);
    EXPECT_NE(p->GetGeneralByID(3), nullptr);
}

TEST_F(RoleDataTest, UnionAndTitleTextsAreCutAndFormatsChecked)
{
    // 200 characters, well past the limit. Union name and title are both cut to 127, and the title
    // map is keyed by the cut text, so a lookup with the full name would miss.
    const std::string longName(200, 'u');
    CPlayer* p = Decode("{" + Base() + ",\"union\":{\"unionid\":3,\"unionname\":\"" + longName +
                        "\"},\"titles\":{\"titlearray\":[{\"title\":\"" + longName + "\",\"state\":2}]}}");
    EXPECT_EQ(std::string(p->GetUnionName()), std::string(127, 'u'));
    ASSERT_EQ(p->GetTitles().size(), 1u);
    EXPECT_EQ(p->GetTitles().begin()->first, std::string(127, 'u'));

    // With nclass and ndegree present the shown name comes from text 100181, filled with the
    // degree first and the class second: 4 and 2 give "Rank 4 of class 2". A format that does not
    // fit two integers gives an empty name; %s would take a number for a pointer and %n would
    // write through one.
    struct Case {
        const char* format;
        const char* expect;
    } cases[] = {{"Rank %d of class %d", "Rank 4 of class 2"}, {"%s%s", ""}, {"%n", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The text has to be replaced before decoding, since the decoder builds the union name
        // from it.
        SetString(100181, c.format);
        p = Decode("{" + Base() + ",\"union\":{\"unionid\":3,\"nclass\":2,\"ndegree\":4,\"unionname\":\"x\"}}");
        EXPECT_STREQ(p->GetUnionName(), c.expect);
    }
    // Without a union id the name is not given.
    p = Decode("{" + Base() + ",\"union\":{\"unionid\":0,\"unionname\":\"Dawn\"}}");
    EXPECT_STREQ(p->GetUnionName(), "");
}

// The counts sent by the server are far larger than the entries that follow. The decoder has to
// stop at what is there, and must still take the first entry of each kind.
TEST_F(RoleDataTest, ServerCountsDoNotSpin)
{
    const std::string pet =
        "{\"id\":31,\"type\":1,\"lv\":1,\"lvexp\":0,\"lvallexp\":0,\"star\":0,\"starexp\":0,\"starallexp\":0,"
        "\"state\":0,\"character\":1,\"cruiseid\":0,\"cruisestate\":0,\"nextcruisetime\":0}";
    // 2147483648 is one more than a signed 32-bit integer holds. 4294967296 is 2 to the power 32,
    // which becomes 0 when cut to 32 bits, and then wing0 would be lost. Both values fit in the
    // 64-bit integers of the JSON library.
    CPlayer* p = Decode("{" + Base() + ",\"sprite\":{\"spritenum\":2147483648,\"0sprite\":" + pet +
                        "},\"horcrux\":{\"wingnum\":4294967296,\"wing0\":5}}");
    EXPECT_EQ(p->GetSpiritList().size(), 1u);
    EXPECT_EQ(p->GetWingInfo().wingSet.count(5), 1u);
}

// ---- Items ----

TEST_F(RoleDataTest, GoodsDecodeLooksAndUpgrades)
{
    CGoods g;
    // The middle entry has a pid but no pvalue. It is skipped without failing the item, and the
    // entry after it is still read.
    EXPECT_EQ(g.json_decode(Goods("sword_01", "u1", Prop(2, 2) + ",{\"pid\":3}," + Prop(262, 100))), 1);
    EXPECT_FALSE(g.checkEGP(3));
    EXPECT_EQ(g.getEGP(262), 100u);
    // Next grade without a grade reads row 1: 100 + 10 + 100 * 500 / 10000.
    EXPECT_EQ(g.GetNextGradeEuipProperty(262), 115);
    EXPECT_EQ(g.GetCurBaseProperty(262), 100);
    // The item does not carry property 263, so there is nothing to raise and the answer is 0, not
    // the bonus of the table row alone.
    EXPECT_EQ(g.GetNextGradeEuipProperty(263), 0);
    // Just 291 is set. Its neighbour 290 and the later 297 are absent and read as 0.
    g.setEGP(291, 44);
    EXPECT_EQ(g.GetExtraPropertyValue(291), 44);
    EXPECT_EQ(g.GetExtraPropertyValue(290), 0);
    EXPECT_EQ(g.GetExtraPropertyValue(297), 0);

    // The plain colour is the same value without its top byte, the opaque alpha: 0xFF00F000
    // becomes 0x00F000. The background is 4 plus the quality for 1 to 4. Quality 5 has its own
    // colour but falls back to background 4, and 7 gets the defaults throughout.
    struct Case {
        int quality;  // -1: none
        unsigned color, plain, background;
    } cases[] = {{-1, 0xFFFFFFFF, 0xFFFFFF, 4}, {0, 0xFFFFFFFF, 0xFFFFFF, 4}, {1, 0xFF00F000, 0x00F000, 5},
                 {2, 0xFF0066FF, 0x0066FF, 6},  {3, 0xFFF000F0, 0xF000F0, 7},    {4, 0xFFFFC600, 0xFFC600, 8},
                 {5, 0xFFEE0000, 0xEE0000, 4},  {7, 0xFFFFFFFF, 0xFFFFFF, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        CGoods q;
        // A quality of -1 leaves the property list empty, so property 201 is absent. That is a
        // different input from a quality of 0, though both must give the default look.
        q.json_decode(Goods("sword_01", "q", c.quality < 0 ? "" : Prop(201, c.quality)));
        EXPECT_EQ(q.GetGoodsQualityColor(false), c.color);
        EXPECT_EQ(q.GetGoodsQualityColor(true), c.plain);
        EXPECT_EQ(q.GetGoodsBackgroundIconID(), c.background);
    }
    // Missing keys: 0, what was read stays; text that is no JSON leaves the item empty.
    CGoods bad;
    EXPECT_EQ(bad.json_decode("{\"origname\":\"sword_01\",\"propertyarray\":[]}"), 0);
    EXPECT_STREQ(bad.GetOrigName(), "sword_01");
    EXPECT_EQ(bad.json_decode(std::string("not json")), 0);
    // The name read by the earlier call is gone. The item is reset even when the text cannot be
    // parsed, so no stale data remains in it.
    EXPECT_STREQ(bad.GetOrigName(), "");
}

TEST_F(RoleDataTest, DropsWithAndWithoutModel)
{
    // No drop can be made from this name and the result is null, so callers have to check it
    // before use.
    EXPECT_EQ(CGoods::CreateGoods("statue_01"), nullptr);
    CGoods* pDrop = CGoods::CreateGoods("potion_hp");
    ASSERT_NE(pDrop, nullptr);
    // A drop made from a template has no uuid from the server; its own name stands in for it.
    EXPECT_STREQ(pDrop->GetUUID(), "potion_hp");
    EXPECT_EQ(pDrop->getEGP(EGP_DROPBOXID), 2900u);
    // This drop was never added to a scene, so the test has to delete it.
    delete pDrop;
}

TEST_F(RoleDataTest, DropAtTheFeetIsPickedAfterASecondAndABouncedOneLater)
{
    // p_pickupnumber of 1 allows a single entry in the pick-up list. The second half of the test
    // fills that one place to make a drop bounce.
    CPlayer* me = Decode("{" + Base() + "," + Vars(Var("p_pickupnumber", "1")) + "}");
    CScene* town = Town();
    ASSERT_NE(town, nullptr);
    me->SetPosXY(5.0f, -1.0f);
    // Puts a drop 0.2 units beside the player, near enough to be picked. UpdateAddTime starts its
    // waiting time at the current clock, so every time step below is counted from this call.
    auto drop = [&](const char* name) {
        CGoods* g = CGoods::CreateGoods(name);
        g->SetPosXY(5.2f, -1.0f);
        g->SetID(town->AssignID());
        g->UpdateAddTime();
        town->AddObject(g);
        return g;
    };
    CGoods* first = drop("potion_hp");
    vx::net::g_curSendSize = 0;
    // The pick-up check runs inside Display; the null arguments mean that nothing needs to be
    // drawn. The clock is moved by hand, so the limit can be hit to the millisecond: 1,000 is too
    // early and 1,001 is enough.
    first->Display(nullptr, nullptr);
    vx::time::SetCurTime(vx::time::GetCurTime() + 1000);
    first->Display(nullptr, nullptr);
    EXPECT_FALSE(first->IsPicked()) << "not before more than 1,000 ms";
    vx::time::SetCurTime(vx::time::GetCurTime() + 1);
    first->Display(nullptr, nullptr);
    EXPECT_TRUE(first->IsPicked());
    auto sent = QueuedOf(71);
    ASSERT_EQ(sent.size(), 1u);
    // The request is 138 bytes long and carries the uuid, zero-terminated, from byte 70. For a
    // drop made by CreateGoods that is the item name.
    EXPECT_EQ(sent[0].size(), 138u);
    EXPECT_EQ(sent[0].substr(70, 10), std::string("potion_hp") + '\0');

    // The list is full (one entry, one allowed): bounce, notice, and again a second later.
    me->AddGoods2PickUP(Goods("potion_hp", "p1", Prop(2, 3)).c_str());
    SetString(80029, "pick-up list full");
    CGoods* second = drop("gold_bag");
    // The wait is already over for this drop, so the full list is the only thing left that can
    // hold it back.
    vx::time::SetCurTime(vx::time::GetCurTime() + 1001);
    const size_t prompts = m_pInterface->GetPromptPage()->m_listPrompt.size();
    second->Display(nullptr, nullptr);
    EXPECT_FALSE(second->IsPicked());
    EXPECT_EQ(second->GetActionQueue().front().strActionName, "b000");
    EXPECT_EQ(m_pInterface->GetPromptPage()->m_listPrompt.size(), prompts + 1);
    // Makes room in the list. From here on just the restarted waiting time keeps the drop on the
    // ground: 500 ms after the bounce is too early, and 500 + 501 = 1,001 is enough.
    me->CleanupPickUPGoods();
    vx::time::SetCurTime(vx::time::GetCurTime() + 500);
    second->Display(nullptr, nullptr);
    EXPECT_FALSE(second->IsPicked()) << "the bounce restarted the second";
    vx::time::SetCurTime(vx::time::GetCurTime() + 501);
    second->Display(nullptr, nullptr);
    EXPECT_TRUE(second->IsPicked());
    // The send buffer was not cleared since the first drop, so both requests are in it. The bounce
    // in between sent none.
    EXPECT_EQ(QueuedOf(71).size(), 2u);
}

TEST_F(RoleDataTest, FlyingDropStraightAboveThePlayerMovesAtTheCap)
{
    // Advances the clock so that the elapsed time, which scales the movement, is above zero. With
    // zero the drop would stay in place and the check would say nothing.
    Tick(500);
    CPlayer* me = Decode("{" + Base() + "}");
    me->SetPosXY(5.0f, -1.0f);
    CGoods g;
    // The same x as the player, three units higher. With no horizontal distance a slope cannot be
    // formed by division, so the horizontal speed has to come out at the cap of 8 units/s. An
    // elapsed time of 0.5 s would bring the drop to (1.0, 1.0).
    g.SetPosXY(5.0f, 2.0f);
    g.SetFly(true);
    const float dt = static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f;
    ASSERT_GT(dt, 0.0f);
    g.AI(nullptr, nullptr);
    EXPECT_FLOAT_EQ(g.GetPosX(), 5.0f - 8.0f * dt);
    EXPECT_FLOAT_EQ(g.GetPosY(), 2.0f - 2.0f * dt) << "2 units/s down toward one unit above the feet";
}

TEST_F(RoleDataTest, PickUpListMergesStacksAndLongUuidsAreRefused)
{
    CPlayer* me = Decode("{" + Base() + "}");
    // The return value is the entry's index in the list. The third call comes back with 0 because
    // the potion joins the first entry, whose count becomes 2 + 3 = 5, although the uuids differ.
    EXPECT_EQ(me->AddGoods2PickUP(Goods("potion_hp", "a", Prop(2, 1) + "," + Prop(101, 2)).c_str()), 0);
    EXPECT_EQ(me->AddGoods2PickUP(Goods("sword_01", "b", Prop(2, 2)).c_str()), 1);
    EXPECT_EQ(me->AddGoods2PickUP(Goods("potion_hp", "c", Prop(2, 1) + "," + Prop(101, 3)).c_str()), 0);
    EXPECT_EQ(me->GetPickUPGoods(0)->getEGP(EGP_CURRENTACCOUNT), 5u);
    // The merge slides the list's last slot in again, its count shown.
    EXPECT_EQ(m_pInterface->GetGetItemPage()->m_slots[1].bySliding, 1) << "the list's last index";
    EXPECT_EQ(m_pInterface->GetGetItemPage()->m_slots[1].byHideCount, 0);
    // Text that cannot be parsed gives -1 and a null pointer gives 0. Neither adds an entry, so
    // the list still holds two.
    EXPECT_EQ(me->AddGoods2PickUP("{bad"), -1);
    EXPECT_EQ(me->AddGoods2PickUP(nullptr), 0);
    EXPECT_EQ(me->GetPickUPGoodsNumber(), 2);

    Town();
    vx::net::g_curSendSize = 0;
    // 64 characters are refused with a console line and nothing is sent. 63 is the longest uuid
    // that goes out, as the second request shows.
    const std::string out = CaptureConsole([&] { me->ReQuest2PickUpGoods("x", std::string(64, 'u').c_str(), 0, 0); });
    EXPECT_TRUE(QueuedOf(71).empty());
    EXPECT_NE(out.find("refused"), std::string::npos) << out;
    me->ReQuest2PickUpGoods("x", std::string(63, 'u').c_str(), 0, 0);
    EXPECT_EQ(QueuedOf(71).size(), 1u);
}

// ---- Bags and equipment ----

TEST_F(RoleDataTest, BagCountsAndFreeSlots)
{
    // A bag has 16 slots: 2 bags with 30 items leave 2 * 16 - 30 = 2 free, the first at index 30.
    // 17 bags would make 272 slots, more than the 256 there are; the free count then answers -1,
    // while the number of empty positions stops at 256.
    struct Case {
        int bagCount;
        int filled;
        int freeCount, emptyNum, oneEmpty;
    } cases[] = {{2, 30, 2, 2, 30}, {17, 0, -1, 256, 0}, {0, 0, 0, 0, -1}, {1, 16, 0, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bagCount);
        CPlayer* p = Decode("{" + Base() + "," + Vars(Var("BAG_COUNT", std::to_string(c.bagCount))) + "}");
        for (int i = 0; i < c.filled; ++i) {
            // AddGoods returns the slot it used. Items go into the lowest free slot, so the i-th
            // item has to land in slot i.
            ASSERT_EQ(p->AddGoods(Own(p, Goods("sword_01", "s" + std::to_string(i), Prop(2, 2))), false), i);
        }
        EXPECT_EQ(p->GetFreePosCountInBags(), c.freeCount);
        EXPECT_EQ(p->GetBagsEmptyPosNum(), c.emptyNum);
        EXPECT_EQ(p->GetOneEmptyPosInBag(), c.oneEmpty);
    }
    // The player of the last row. Slot 256 and mount position 10 both lie outside their ranges and
    // must be answered with false instead of being read.
    CPlayer* p = m_pManager->GetMainPlayer();
    EXPECT_FALSE(p->GetGoodsInBagsByPos(256));
    EXPECT_FALSE(p->GetGoodsInMountByPos(10));
}

TEST_F(RoleDataTest, AddGoodsDuplicatesFullBagAndBestItems)
{
    CPlayer* p = Decode("{" + Base(",\"level\":20,\"occ\":1") + "," + Vars(Var("BAG_COUNT", "16")) + "}");
    // Property 200 is the equipment position, here 2, which the search by position uses below.
    // Property 901 is the base power that the candidates are compared by.
    CGoods* a = Own(p, Goods("armor_01", "a", Prop(2, 2) + "," + Prop(200, 2) + "," + Prop(901, 300)));
    EXPECT_EQ(p->AddGoods(a, false), 0);
    CGoods dup;
    dup.json_decode(Goods("armor_01", "a", Prop(2, 2)));
    // The uuid is already owned, so the second item is refused with -1 and the player keeps the
    // first object. The refused one can therefore live on the stack.
    EXPECT_EQ(p->AddGoods(&dup, false), -1);
    EXPECT_EQ(p->GetGoodsByID("a"), a);
    EXPECT_EQ(p->GetGoodsCount(), 1u);
    CGoods* b = Own(p, Goods("armor_01", "b", Prop(2, 2) + "," + Prop(200, 2) + "," + Prop(901, 300)));
    EXPECT_EQ(p->AddGoods(b, false), 1);
    // The two searches break a tie in opposite ways: by position the later item wins, by name the
    // earlier one. Swapping a "greater" for a "greater or equal" in either would change which item
    // is offered.
    EXPECT_EQ(p->GetBestGoodsByEquipPosInMyPackage(2), b) << "the later of equal base power";
    EXPECT_EQ(p->GetBestGoodsInMyPackage("armor_01"), a) << "the first of equals";
    EXPECT_EQ(p->GetBestGoodsByEquipPosInMyPackage(3), nullptr);

    // All three start at -1, so the values below show that the call writes its outputs even when
    // nothing is worn and the returned list is empty.
    int needed = -1, lowest = -1, equipped = -1;
    EXPECT_TRUE(p->GetAllEquipUpGradeLevel(needed, lowest, equipped).empty());
    EXPECT_EQ(needed, 7);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(equipped, 0);

    // A full bag: the item is owned without a slot, and the console says so.
    for (int i = 2; i < 256; ++i) p->AddGoods(Own(p, Goods("potion_hp", "p" + std::to_string(i), Prop(2, 3))), false);
    CGoods* extra = Own(p, Goods("potion_hp", "extra", Prop(2, 3)));
    int slot = 0;
    const std::string out = CaptureConsole([&] { slot = p->AddGoods(extra, false); });
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(p->GetGoodsByID("extra"), extra);
    EXPECT_EQ(p->GetGoodsPosInBags("extra"), -1);
    EXPECT_NE(out.find("without a slot"), std::string::npos);
    // Deleting has to clear both records, the owned item and the slot that names it. Afterwards
    // the uuid finds nothing and slot 0 is empty.
    p->DelGoodsInBags(a);
    EXPECT_EQ(p->GetGoodsByID("a"), nullptr);
    EXPECT_FALSE(p->GetGoodsInBagsByPos(0));
}

TEST_F(RoleDataTest, GemListsAndSockets)
{
    CPlayer* p = Decode(ReadFile(VEIL_SOURCE_DIR + "/assets/devserver/role.json"));
    std::vector<tagStoneInfo> stones;
    p->GetStoneList(stones);
    ASSERT_EQ(stones.size(), 2u);
    EXPECT_EQ(stones[0].strUUID, "u-gem-1");
    EXPECT_EQ(stones[0].nBackImageSet, 15u);
    p->DeleteInListByLevel(stones, 2);
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_EQ(stones[0].strUUID, "u-gem-2");
    // The list now holds u-gem-2 and u-gem-1, since the uuid that is not owned adds nothing.
    // Removing type 6 takes out u-gem-2 and leaves the attack gem.
    p->AddInStoneList(stones, "u-gem-1");
    p->AddInStoneList(stones, "not-owned");
    p->DeleteTypeInStoneList(stones, 6);
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_EQ(stones[0].strUUID, "u-gem-1");

    // The sword's first socket (211, attack) takes gems of type 5; the armor in the bag has socket 212 (type 6).
    std::map<std::string, int> gems;
    p->GetBaoShiList(p->GetGoodsByID("u-sword-1"), gems);
    EXPECT_EQ(gems, (std::map<std::string, int>{{"u-gem-1", 0}}));
    // The call adds to the map it is given, so it is emptied between two items; otherwise the
    // sword's gem would also show up for the armor.
    gems.clear();
    p->GetBaoShiList(p->GetGoodsByID("u-armor-2"), gems);
    EXPECT_EQ(gems, (std::map<std::string, int>{{"u-gem-2", 0}}));
    p->GetBaoShiList(gems, "");
    EXPECT_EQ(gems.size(), 2u);
    gems.clear();
    p->GetGeneralBaoShiList(1, 1, gems);
    EXPECT_EQ(gems.size(), 1u) << "the general's sword has socket 211 too";

    std::vector<CBackpackPage::BACKPACKGOODS> rows;
    p->GetBackPackData(rows);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].strUUID, "u-potion-1");
    EXPECT_EQ(rows[0].nAmount, 12);
    EXPECT_EQ(rows[0].nImageSetID, 4u);
    EXPECT_EQ(rows[0].nIconID, 92u);
}

// ---- Role variables, currencies, levels, VIP, titles ----

TEST_F(RoleDataTest, VariablesByKind)
{
    // Six variables are sent and five are kept: the one with an empty name is dropped, while the
    // null one still counts. 7.9 is cut to 7, and 4294967297, which is 2 to the power 32 plus 1,
    // keeps its low 32 bits, which are 1.
    CPlayer* p = Decode("{" + Base() + "," +
                        Vars(Var("I", "12") + "," + Var("R", "7.9") + "," + Var("S", "\"text\"") + "," +
                             Var("N", "null") + "," + Var("", "1") + "," + Var("BIG", "4294967297")) +
                        "}");
    EXPECT_EQ(p->GetVarInt("I"), 12);
    EXPECT_EQ(p->GetVarInt("R"), 7);
    EXPECT_EQ(p->GetVarInt("S"), 0);
    EXPECT_EQ(p->GetVarInt("N"), 0);
    EXPECT_EQ(p->GetVarInt("MISSING"), 0);
    EXPECT_EQ(p->GetVarInt("BIG"), 1);
    EXPECT_STREQ(p->GetVar("S"), "text");
    // GetVar gives text for string variables only. For a number it returns null, so callers have
    // to check before they use the result.
    EXPECT_EQ(p->GetVar("I"), nullptr);
    EXPECT_EQ(p->GetVarCount(), 5u);
    // Saving a number over a text variable changes its kind; the old text does not stay beside it.
    p->SaveVarInt("S", 3);
    EXPECT_EQ(p->GetVarInt("S"), 3);
    p->DelVar("S");
    EXPECT_FALSE(p->HasVar("S"));
    // The hash ignores case: a second name of one hash is reported.
    const std::string out = CaptureConsole([&] { p->SaveVarString("i", "lower"); });
    EXPECT_NE(out.find("shares its hash"), std::string::npos) << out;
    EXPECT_STREQ(p->GetVar("I"), "lower");
}

TEST_F(RoleDataTest, VipLevelFromExperienceAndTimedVip)
{
    // The end times are set relative to the service clock, so "later" and "passed" hold whatever
    // time the tests are pinned to.
    const int64_t now = m_pManager->GetServiceTimeUN();
    // The higher of the earned and the timed level counts, the timed one just until its end, and
    // 15 is the top. isTime follows the comparison of the levels, not the end time: with an earned
    // 1 and a timed 3 it stays 1 after the time has passed, and with an earned 5 it is 0.
    struct Case {
        const char* name;
        uint32_t vipexp;
        int timeLevel;
        int64_t until;
        uint32_t level;
        int isTime;
    } cases[] = {
        {"499", 499, 0, 0, 1, 0},
        {"timed 3 until later", 499, 3, now + 60, 3, 1},
        {"timed 3 passed", 499, 3, now - 1, 1, 1},
        {"timed 20 clamped", 0, 20, now + 60, 15, 1},
        {"timed below earned", 5000, 3, now + 60, 5, 0},
        {"beyond the table", 9000000, 0, 0, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer* p = Decode("{" + Base() + "," +
                            Vars(Var("DW_TIME_VIP_LEVEL", std::to_string(c.timeLevel)) + "," +
                                 Var("DW_GET_VIP_TIME", std::to_string(c.until))) +
                            "}");
        // Setting the experience again works the level out once more. The decode does so before
        // the variables arrive and would miss the timed level.
        p->SetVipExp(c.vipexp);
        EXPECT_EQ(p->GetVipLevel(), c.level);
        EXPECT_EQ(p->GetIsTimeVip(), c.isTime);
        // The vitality limit follows the level in effect, timed or earned: level 3 gives 100 + 10
        // * 3 = 130.
        EXPECT_EQ(p->GetPlayerProperty().maxvit, 100 + 10 * c.level);
    }
}

TEST_F(RoleDataTest, ExperienceRaisesOneLevelPerChange)
{
    CPlayer* p = Decode("{" + Base(",\"level\":2") + "}");
    ASSERT_EQ(p->GetNextEXP(), 400);
    m_pManager->m_eGameState = E_MAINLOOP;
    // One call raises one level at the most, however much experience it brings. Catching up on
    // several levels takes as many calls.
    p->SetExp(800, true);
    EXPECT_EQ(p->GetRoleLevel(), 3) << "twice the next level's total raises one level";
    EXPECT_EQ(p->GetCurSceneGotExp(), 800u);
    EXPECT_TRUE(m_pManager->m_bRenderLevelUp);
    p->SetExp(1600, false);
    EXPECT_EQ(p->GetRoleLevel(), 4) << "levels 4 and 5 reached, one level taken";
    EXPECT_EQ(p->GetCurSceneGotExp(), 1600u);
    // 1,600 was already enough for level 5, so a single further point triggers the level still
    // owed. The next point finds nothing owed and the level stays at 5.
    p->SetExp(1601, false);
    EXPECT_EQ(p->GetRoleLevel(), 5);
    p->SetExp(1602, false);
    EXPECT_EQ(p->GetRoleLevel(), 5);
}

TEST_F(RoleDataTest, LevelUpTellsThePlayersScript)
{
    CPlayer* p = Decode("{" + Base(",\"level\":2") + "}");
    p->StartScript("scene_lua/town.lua", false);
    ASSERT_NE(p->GetLuaScript(), nullptr);
    // Defines the callback in the player's own script and has it store its argument in a global,
    // which the test can read back from the Lua state.
    p->ExecuteString("function role_levelup(text) last_levelup = text end");
    p->SetExp(400, false);
    ASSERT_EQ(p->GetRoleLevel(), 3);
    lua_State* L = p->GetLuaScript()->GetLuaState();
    lua_getglobal(L, "last_levelup");
    const char* text = lua_tostring(L, -1);
    // If the callback never ran, the global is nil and lua_tostring returns null; the empty string
    // then makes the comparison fail cleanly. The value is popped only afterwards, since the text
    // pointer is valid while the value is on the stack.
    EXPECT_STREQ(text ? text : "", "{\"level\":3}");
    lua_pop(L, 1);
    CToLuaScript* pScript = p->GetLuaScript();
    // The player lets go of the script before it is deleted, so it is not left with a dangling
    // pointer.
    p->SetLuaScript(nullptr);
    delete pScript;
}

TEST_F(RoleDataTest, CurrencyGainsAreAnnouncedAndLossesAreNot)
{
    CPlayer* p = Decode("{" + Base(",\"money\":150") + "}");
    m_pManager->m_eGameState = E_MAINLOOP;
    AllowGoodsDrops();
    // Falling from 150 to 100 is no gain, although the flag asks for an announcement. The scene
    // total stays at 0 as well, and the later rise to 130 counts as 30 because it is measured from
    // the new amount.
    p->SetMoney(100, true);
    EXPECT_TRUE(m_pManager->m_vGoodsDropOut.empty());
    EXPECT_EQ(p->GetCurSceneGotMoney(), 0u);
    EXPECT_EQ(p->GetMoney(), 100u);
    p->SetMoney(130, true);
    ASSERT_EQ(m_pManager->m_vGoodsDropOut.size(), 1u);
    EXPECT_EQ(m_pManager->m_vGoodsDropOut[0].nCount, 30);
    EXPECT_EQ(p->GetCurSceneGotMoney(), 30u);
    // A gain with the flag off changes the amount but adds no notice.
    p->SetGold(10, false);
    EXPECT_EQ(m_pManager->m_vGoodsDropOut.size(), 1u);
}

TEST_F(RoleDataTest, SignInMapScoresAndLadder)
{
    // The next sign-in day is S_DAY + 1, or S_DAY itself when today is already signed: 4 gives 5
    // or 4. After day 28 the count starts again, so 28 gives 1 while 27 still gives 28.
    struct Case {
        int sDay, signed_;
        int expect;
    } cases[] = {{28, 0, 1}, {0, 0, 1}, {4, 0, 5}, {4, 1, 4}, {27, 0, 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sDay * 10 + c.signed_);
        CPlayer* p = Decode("{" + Base() + "," +
                            Vars(Var("S_DAY", std::to_string(c.sDay)) + "," + Var("SIGN_DAY", std::to_string(c.signed_))) +
                            "}");
        EXPECT_EQ(p->GetSignNum(), c.expect);
    }
    CPlayer* p = m_pManager->GetMainPlayer();
    p->SaveMapScore(3, 2, 50);
    // A lower score does not replace a better one, so 50 stays. A map and difficulty without a
    // score answers -1, which tells it apart from a score of 0.
    p->SaveMapScore(3, 2, 40);
    EXPECT_EQ(p->GetMapScrore(3, 2), 50);
    EXPECT_EQ(p->GetMapScrore(3, 1), -1);
    p->m_nCurLadderRank = 35;
    EXPECT_EQ(p->IsHaveLadderRewardCanGet(), 0);
    p->m_bTodayLadderReward = true;
    EXPECT_EQ(p->IsHaveLadderRewardCanGet(), 1);
}

TEST_F(RoleDataTest, DeletingTheTitleInUseSendsTheTitleOffCommand)
{
    CPlayer* p = Decode("{" + Base() +
                        ",\"titles\":{\"titlearray\":[{\"title\":\"Wanderer\",\"time\":5,\"state\":2},"
                        "{\"title\":\"Guardian\",\"time\":6,\"state\":1}],"
                        "\"curtitle\":{\"title\":\"Wanderer\",\"time\":5,\"state\":2}}}");
    vx::net::g_curSendSize = 0;
    // Guardian is owned but not worn and is removed without a message. Nobody is unknown and
    // changes nothing. A command goes out just for the title in curtitle.
    p->DelTitle("Guardian");
    p->DelTitle("Nobody");
    EXPECT_TRUE(QueuedCommands().empty());
    EXPECT_EQ(p->GetTitles().size(), 1u);
    p->DelTitle("Wanderer");
    const auto relays = QueuedOf(50);
    ASSERT_EQ(relays.size(), 1u);
    // A 14-byte relay header, with the inner length at byte 10, is followed by the 142-byte
    // command. Inside that, byte 1 is the command number, the title starts at byte 6 and the value
    // at byte 134 is 1.
    ASSERT_EQ(relays[0].size(), 14u + 142u);
    EXPECT_EQ(LE32(relays[0], 10), 142u);
    const std::string inner = relays[0].substr(14);
    // The cast is needed because char may be signed, in which case 143 would read as a negative
    // number.
    EXPECT_EQ(static_cast<uint8_t>(inner[1]), 143);
    EXPECT_EQ(inner.substr(6, 9), std::string("Wanderer") + '\0');
    EXPECT_EQ(LE32(inner, 134), 1u);
    EXPECT_TRUE(p->GetTitles().empty());
}

TEST_F(RoleDataTest, TitleSyncIsSizedFromTheShownTitles)
{
    CPlayer* p = Decode("{" + Base() +
                        ",\"titles\":{\"titlearray\":[{\"title\":\"A\",\"state\":2},{\"title\":\"B\",\"state\":1},"
                        "{\"title\":\"C\",\"state\":2}]}}");
    Town();
    vx::net::g_curSendSize = 0;
    EXPECT_EQ(p->syscTitle(), 1);
    const auto around = QueuedOf(35);
    ASSERT_EQ(around.size(), 1u);
    const std::string inner = around[0].substr(10);
    EXPECT_EQ(static_cast<uint8_t>(inner[1]), 145);
    // Three titles are owned and two are sent: 14 bytes of header plus 2 * 136 make 286. Sizing by
    // the owned titles would give 422 and not match the count at byte 10.
    EXPECT_EQ(inner.size(), 14u + 2 * 136u);
    EXPECT_EQ(LE32(inner, 10), 2u);
}

// ---- Final properties ----

TEST_F(RoleDataTest, FinalPropertiesFromTheVariables)
{
    CPlayer* p = Decode("{" + Base(",\"occ\":3") + "," +
                        Vars(Var("PLAYER_ATTACK", "100") + "," + Var("PLAYER_HP", "1000") + "," +
                             Var("PLAYER_CRITICAL_HURT", "150")) +
                        "}");
    EXPECT_EQ(p->GetRace(), 1);
    EXPECT_EQ(p->GetFinalBaoJiHurt(), 150u);
    // Decoding works out the properties too and may leave entries of its own, so the list is
    // emptied before the change under test.
    m_pManager->m_vPropertyChange.clear();
    p->SaveVarInt("PLAYER_ATTACK", 120);
    // Saving the variable does not announce anything by itself. The update compares with the
    // values of the last update, so 120 against 100 gives one entry of 20, and a second update
    // with nothing changed gives none.
    p->UpdatePlayerFinalProperty();
    ASSERT_EQ(m_pManager->m_vPropertyChange.size(), 1u);
    EXPECT_EQ(m_pManager->m_vPropertyChange[0].nKind, 1);
    EXPECT_EQ(m_pManager->m_vPropertyChange[0].nChange, 20);
    p->UpdatePlayerFinalProperty();
    EXPECT_EQ(m_pManager->m_vPropertyChange.size(), 1u);

    // HP with a buffer adding 50: four times the base in a PvP scene.
    CScene* town = Town();
    // The HP rule looks at the scene the player is in, so the player has to be part of it before
    // the flag can matter.
    town->AddObject(p);
    CBuffer* b = p->AddBuffer(6, 0, 0);
    ASSERT_NE(b, nullptr);
    b->m_nHPAdd = 50;
    EXPECT_EQ(p->GetFinalHP(), 1050u);
    PvpFlag::Set(town, true);
    // Just the base is multiplied and the buffer is added afterwards: 4 * 1000 + 50 = 4050, not 4
    // * 1050 = 4200.
    EXPECT_EQ(p->GetFinalHP(), 4050u);
    PvpFlag::Set(town, false);
    // The player belongs to the manager as its main player, so the scene gives it up before the
    // test ends.
    town->DetachObject(p);
}

TEST_F(RoleDataTest, AngerTickingOnlyWithTheAngerSkillLearnt)
{
    // Occupation 3's anger skill is 45, read at its learnt level's row of the continuous-time table.
    CPlayer* p = Decode("{" + Base(",\"occ\":3") +
                        ",\"skills\":{\"skillarray\":[{\"id\":45,\"level\":2},{\"id\":1,\"level\":3}],"
                        "\"skillpos\":[{\"skillid\":1,\"pos\":0}],\"shift\":4}}");
    EXPECT_EQ(p->GetSkillLevel(45), 2);
    EXPECT_EQ(p->GetSkillPosMap().at(0), 1);
    EXPECT_EQ(p->GetShift(), 4);
    EXPECT_FLOAT_EQ(p->GetAngerTickInterval(), 1500.0f);
    EXPECT_EQ(p->GetAngerSkillContinuousTime(), 4500);
    EXPECT_FLOAT_EQ(p->GetNPSkillScale(), 1.2f);

    // Not learnt: the previous values stay.
    CPlayer* other = Decode("{" + Base(",\"occ\":3") + ",\"skills\":{\"skillarray\":[{\"id\":1,\"level\":1}]}}");
    // An arbitrary scale that the update must leave alone. If the update wrote a default for a
    // skill that is not learnt, 0.5 would be lost.
    other->SetNPSkillScale(0.5f);
    other->UpdatePlayerFinalProperty();
    EXPECT_FLOAT_EQ(other->GetAngerTickInterval(), 0.0f);
    EXPECT_EQ(other->GetAngerSkillContinuousTime(), 0);
    EXPECT_FLOAT_EQ(other->GetNPSkillScale(), 0.5f);
    // Learning it starts the ticking at level 1.
    other->StudySkillID(4, 45);
    other->UpdatePlayerFinalProperty();
    EXPECT_FLOAT_EQ(other->GetAngerTickInterval(), 1500.0f);
    EXPECT_EQ(other->GetAngerSkillContinuousTime(), 3500);
}

TEST_F(RoleDataTest, WeaponValuesReadTheMainPlayersWeapon)
{
    // The item is owned through "items" and worn because the second equipment entry, position 1,
    // names its uuid. Property 7 is read as the weapon level 4, and the 25 in property 3 comes
    // back as upgrade level 2.
    CPlayer* me = Decode("{" + Base() + ",\"items\":[{\"uid\":\"w\",\"item\":" +
                         Goods("sword_01", "w", Prop(3, 25) + "," + Prop(7, 4)) +
                         "}],\"bags\":{\"equip\":[\"\",\"w\"]}}");
    // This player owns nothing and still reports the main player's weapon. Changing the main
    // player's item below shows up here as well.
    CPlayer other;
    EXPECT_EQ(other.GetWeaponLevel(), 4);
    EXPECT_EQ(other.GetWeaponUpgradeLevel(), 2);
    me->SetEquiLevel(1, 2, 9);
    EXPECT_EQ(other.GetWeaponLevel(), 9);
}

TEST_F(RoleDataTest, RatesDivideByTheLevelCoefficient)
{
    CPlayer* p = Decode("{" + Base(",\"level\":1") + "," + Vars(Var("PLAYER_CRITICAL", "3")) + "}");
    EXPECT_FLOAT_EQ(p->GetBaojiRate(), 2.0f);
    // The pointer leads into the loaded table, which other tests share. The coefficient is
    // therefore saved and put back straight after the one call that needs it to be zero.
    tagPlayerBaseProperty* base = GetPlayerBaseProperty(1);
    const float saved = base->m_sanbixishu;
    base->m_sanbixishu = 0.0f;
    float rate = -1.0f;
    const std::string out = CaptureConsole([&] { rate = p->GetBaojiRate(); });
    base->m_sanbixishu = saved;
    // A zero coefficient must give a rate of exactly 0 and a console line, not the infinity of a
    // float division.
    EXPECT_EQ(rate, 0.0f);
    EXPECT_NE(out.find("BaseValue"), std::string::npos);
}

// ---- Generals and pets ----

TEST_F(RoleDataTest, GeneralDecodeRatesAndEquipment)
{
    CPlayer* p = Decode("{" + Base() + "}");
    CGeneral g;
    EXPECT_EQ(g.GeneralJsonDecode(nullptr, p), 0);
    json_t* j = json_loads(
        "{\"index\":1,\"level\":5,\"items\":[{\"pos\":1,\"goods\":{\"origname\":\"sword_01\",\"uuid\":\"g\","
        "\"propertyarray\":[{\"pid\":200,\"pvalue\":1}]}},{\"pos\":0,\"goods\":{\"origname\":\"x\",\"uuid\":\"z\","
        "\"propertyarray\":[]}}]}",
        0, nullptr);
    EXPECT_EQ(g.GeneralJsonDecode(j, p), 1);
    // The tree is released before the checks, so whatever the general kept has to be its own copy
    // and not a reference into the JSON.
    json_decref(j);
    EXPECT_EQ(g.GetSkillRates(), (std::map<int, int>{{1001, 30}, {1002, 70}}));
    EXPECT_TRUE(g.GetSkills().empty());
    ASSERT_NE(g.GetEquipe(1), nullptr);
    EXPECT_EQ(g.GetEquipment().size(), 1u) << "position 0 is refused";
    EXPECT_EQ(g.GetOwnerID(), 7001u);
    // Without "items" the equipment stays.
    j = json_loads("{\"level\":6}", 0, nullptr);
    g.GeneralJsonDecode(j, p);
    json_decref(j);
    EXPECT_NE(g.GetEquipe(1), nullptr);
    EXPECT_EQ(g.GetLevel(), 6);
    // An item without properties has no equipment position and cannot be mounted.
    CGoods zero;
    EXPECT_FALSE(g.MountGoods(&zero));
    EXPECT_EQ(g.GetNextEXP(), 49 * 50);

    g.PlayActionImmediately("a001", 2, true);
    // The new action replaces the one that is playing instead of waiting behind it. Asking again
    // for the action already in front does not add a second entry.
    g.PlayActionImmediately("s000", -1, false);
    EXPECT_EQ(g.GetActionQueue().front().strActionName, "s000");
    g.PlayActionImmediately("s000", -1, false);
    EXPECT_EQ(g.GetActionQueue().size(), 1u);
}

TEST_F(RoleDataTest, PetRecordAndFactors)
{
    CSpirit s;
    EXPECT_EQ(s.GetActionQueue().front().strActionName, "s000");
    EXPECT_EQ(s.GetActionQueue().front().nLoopTimes, -1);
    json_t* full = json_loads(
        "{\"id\":31,\"type\":1,\"lv\":2,\"lvexp\":5,\"lvallexp\":9,\"star\":3,\"starexp\":0,\"starallexp\":0,"
        "\"state\":1,\"character\":2,\"cruiseid\":4,\"cruisestate\":1,\"nextcruisetime\":77}",
        0, nullptr);
    EXPECT_TRUE(s.json_decode(full));
    EXPECT_FLOAT_EQ(s.GetStarFactor(), 1.35f) << "row 2, column 3staradd";
    EXPECT_FLOAT_EQ(s.GetLevelFactor(), 1.24f);
    EXPECT_EQ(s.GetEffect(), 3101);
    EXPECT_EQ(s.GetEffectGroupLevel(), 1);
    // Takes one required key away and changes the level in the same record. The decode must refuse
    // it as a whole: the level stays at 2 and the cruise time at 77, with no half-applied record.
    json_object_del(full, "nextcruisetime");
    json_object_set_new(full, "lv", json_integer(9));
    EXPECT_FALSE(s.json_decode(full));
    EXPECT_EQ(s.GetLevel(), 2);
    EXPECT_EQ(s.GetNextCruiseTime(), 77u);
    json_decref(full);

    // Counts restarts as a difference, so earlier ones do not matter. The action already playing
    // goes on undisturbed unless the last argument forces it to begin again.
    const int restarts = s.GetAnimRestarts();
    s.PlayActionImmediately("s000", -1, false);
    EXPECT_EQ(s.GetAnimRestarts(), restarts);
    s.PlayActionImmediately("s000", -1, true);
    EXPECT_EQ(s.GetAnimRestarts(), restarts + 1);
    // The spirit messages' learn, upgrade and placement record into the maps.
    EXPECT_EQ(s.LearnSkill(5, 1), 1);
    EXPECT_EQ(s.UpdateSkill(5, 2), 1);
    EXPECT_EQ(s.GetSkillStudied(5), 2);
    EXPECT_EQ(s.SkillEquipment(3, 5), 1);
    EXPECT_EQ(s.SkillEquipment(4, 5), 0) << "four slots";
    EXPECT_EQ(s.GetSkillEquiped().size(), 1u);
}

TEST_F(RoleDataTest, VitalReportAndPetUpdates)
{
    CPlayer* p = Decode("{" + Base() + "," +
                        Vars(Var("PLAYER_HP", "900") + "," + Var("PLAYER_MP", "120") + "," +
                             Var("PLAYER_HPRECOVER", "7") + "," + Var("PLAYER_MPRECOVER", "3")) +
                        "}");
    vx::net::g_curSendSize = 0;
    // Reports the four values taken from the variables: HP at byte 14, MP at 18 and the two
    // recovery rates at 30 and 34. The last eight bytes of the 46 are zero.
    p->ResetServerPlayer();
    const auto sent = QueuedOf(247, 95);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 46u);
    EXPECT_EQ(LE32(sent[0], 14), 900u);
    EXPECT_EQ(LE32(sent[0], 18), 120u);
    EXPECT_EQ(LE32(sent[0], 30), 7u);
    EXPECT_EQ(LE32(sent[0], 34), 3u);
    EXPECT_EQ(sent[0].substr(38), std::string(8, '\0'));

    // A pet message updates the pet of that id, or adds one; only for the main player.
    Cmd::tagGetSpriteData::Sprite pet{};
    pet.id = 31;
    pet.lv = 4;
    pet.character = 1;
    p->UpdateSpriteData(pet);
    ASSERT_EQ(p->GetSpiritList().size(), 1u);
    // The same id with a new level must change the pet already in the list. A second entry would
    // mean that the lookup by id failed.
    pet.lv = 5;
    p->UpdateSpriteData(pet);
    ASSERT_EQ(p->GetSpiritList().size(), 1u);
    EXPECT_EQ(p->GetSpiritList()[0]->GetLevel(), 5);
    CPlayer other;
    other.UpdateSpriteData(pet);
    EXPECT_TRUE(other.GetSpiritList().empty());
}

// Passive skills read the skill table's own columns: a table of this test's own.
class RoleTableTest : public DataFolderTest {
protected:
    void TearDown() override
    {
        DataFolderTest::TearDown();
    }
};

TEST_F(RoleTableTest, PassiveSkillBonusByProperty)
{
    // Both attributes stand in one field, separated by @, and share the value 100 * 1.1 to the
    // power of the level: at level 2 that is 100 * 1.21 = 121. An attribute the skill does not
    // list gives 0.
    Put("data/skill.csv", "skills\nID,PASSTIVEATTR,PASSTIVE_A,PASSTIVE_B\n501,ERP_BASEHP@ERP_BASEMP,1.1,100\n");
    // The data root has to point at the test's own folder before the tables are read; otherwise
    // the row for skill 501 would not be found there.
    UseRoot(m_dir.folder());
    ReadAllData();
    EXPECT_EQ(CGeneral::GetPasstiveSkillValue(501, 2), 121);
    EXPECT_EQ(CGeneral::GetPasstiveSkillAttribute(ERP_BASEHP, 501, 2), 121);
    EXPECT_EQ(CGeneral::GetPasstiveSkillAttribute(ERP_BASEMP, 501, 2), 121);
    EXPECT_EQ(CGeneral::GetPasstiveSkillAttribute(ERP_BASEHIT, 501, 2), 0);
    EXPECT_EQ(CGeneral::_mRoleproperty2index.size(), 13u);
}

}  // namespace
