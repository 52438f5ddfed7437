// Spirit, elf, ladder and duel messages fed to the game manager's dispatch
// as bytes built here: the sample elf and ladder tables, the shipped scripts
// in real Lua hosts, the real pages of the page table and the pinned clock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <cstdio>
#include <list>
#include <limits>
#include <vector>

#include "ConsoleCapture.h"
#include "data/zConfigDB.h"
#include "FileFolders.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/arena/HighLadderChallengeRewardPage.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/growth/ElfLineageMainPage.h"
#include "interface/growth/ElvesAnimationPage.h"
#include "interface/growth/ElvesAttributePage.h"
#include "interface/growth/ElvesMianPage.h"
#include "interface/hud/MainScenePage.h"
#include "LuaEval.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Spirit.h"
#include "SceneMsgSupport.h"
#include "ScriptTestSupport.h"
#include "TempDir.h"
#include "VeilPaths.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxTextEx.h"
#include "vxTime.h"

namespace {

// SetUp feeds this time as the server clock, so cruise ends can be written as offsets from it. It
// is 2023-11-14 22:13:20 UTC.
constexpr uint32_t kNow = 1700000000u;

// One elf record (52 bytes) of the fields the handlers read.
struct Elf {
    // The defaults describe an elf that the elf page accepts. A test with id 32 gets one that is
    // kept in the player's list but not on the page.
    uint32_t id = 31;
    uint32_t serial = 501;
    uint32_t level = 1;     // L
    uint32_t star = 0;      // S
    uint32_t grade = 4;     // G
    uint32_t cruise = 0;
    // The end is in seconds of the server clock; 0 means that no cruise is running.
    uint32_t cruiseEnd = 0;
    std::string bytes() const
    {
        MsgBytes m(0, 52);
        // The constants 7, 8, 9 and 10 mark fields that the tests do not vary. The 7 at 12 and the
        // 10 at 28 are read back as dwValue12 and dwValue28.
        m.u32(0, id).u32(4, serial).u32(8, level).u32(12, 7).u32(16, 8).u32(20, star).u32(24, 9).u32(28, 10);
        m.u32(32, 1).u32(36, grade).u32(40, cruise).u32(48, cruiseEnd);
        return m.b;
    }
};

// Builds 259: the count at 14, then the elves from 18 at 52 bytes each, so one elf makes 70 bytes.
// The count matches the vector, and the damaged cases build their messages by hand.
std::string ElvesMsg(const std::vector<Elf>& elves)
{
    MsgBytes m = MsgBytes::Ext(259, 18);
    m.u32(14, static_cast<uint32_t>(elves.size()));
    for (const Elf& e : elves) m.append(e.bytes());
    return m.b;
}

// A ladder player record (74 bytes).
std::string LadderRecord(int level, int rowValue, const std::string& name, int rank, uint32_t roleId, int grade,
                         int points, int power)
{
    // The offsets count from the record's start, so the same bytes serve in the opponents' message
    // 292 and the rank list 294.
    MsgBytes m(0, 74);
    m.i32(0, level).i32(4, rowValue).text(8, name).i32(40, rank).u32(44, roleId).i32(48, grade).i32(52, points);
    m.i32(56, power);
    return m.b;
}

// A fight record line (85 bytes; the time at 81 is not aligned).
std::string FightLine(uint32_t result, uint32_t value, uint32_t before, uint32_t after, const std::string& attacker,
                      const std::string& defender, uint32_t time)
{
    // The names take 32 bytes each from 16 and 48, which ends at 80. One more byte puts the time
    // at 81 and the end of the record at 85.
    MsgBytes m(0, 85);
    m.u32(0, result).u32(4, value).u32(8, before).u32(12, after).text(16, attacker).text(48, defender);
    m.u32(81, time);
    return m.b;
}

// Builds the smallest role JSON the ladder test needs. PLAYER_ATTACK comes back as the final
// attack and PLAYER_HP as both the current and the maximum HP. The name goes in unescaped, so it
// must not contain quotes or backslashes.
std::string RoleJson(const std::string& name, uint32_t id, int attack, int hp)
{
    return "{\"rolebase\":{\"rname\":\"" + name + "\",\"roleid\":" + std::to_string(id) +
           ",\"accid\":" + std::to_string(id) + ",\"level\":10},\"svars\":{\"vars\":[{\"varsname\":"
           "\"PLAYER_ATTACK\",\"varvalue\":" + std::to_string(attack) +
           "},{\"varsname\":\"PLAYER_HP\",\"varvalue\":" + std::to_string(hp) + "}]}}";
}

// 292 with five records and the deflated JSON array.
std::string FighterMsg(const std::vector<int>& ranks, const std::string& json, uint32_t robot = 0xFFFFFFFFu)
{
    // The fixed part is the robot ID at 10, five records of 74 bytes from 14 to 383, and the
    // packed length at 384. The packed JSON starts at 388.
    MsgBytes m = MsgBytes::Ext(292, 388);
    m.u32(10, robot);
    // Ranks past the fifth are dropped, since a sixth record would overwrite the length at 384.
    // With fewer than five, the remaining records are left unfilled.
    for (size_t i = 0; i < ranks.size() && i < 5; ++i) {
        // The power 1000 + i marks the record's position, so a test can tell which record a player
        // was paired with: power 1003 means the fourth one.
        m.text(14 + 74 * i, LadderRecord(10, 0, "R" + std::to_string(i), ranks[i], 900 + i, 3, 0,
                                         1000 + static_cast<int>(i)));
    }
    const std::string zip = Deflate(json);
    // This is the size of the packed bytes, not of the JSON. A damaged case later overwrites these
    // four bytes to claim more than is there.
    m.u32(384, static_cast<uint32_t>(zip.size()));
    m.append(zip);
    return m.b;
}

// Fixture with a named main player who has a spirit, running script hosts and a known server time.
// Feed sends bytes through the whole dispatch, while Handle calls one extended handler directly
// and gives its own result, which the tests of refused messages need.
class FeatureSpiritTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        vx::language::Init("EngineConfig");
        LoadSampleDataOnce();
        // The player is created here and handed to the manager; the fixture keeps the pointer but
        // does not delete it.
        m_pPlayer = new CPlayer();
        m_pPlayer->SetName("Aster");
        // This ID returns in the busy answer to a duel invitation, where the test looks for 4242.
        m_pPlayer->GetGameObjectProperty()->dwID = 4242;
        m_pManager->SetMainPlayer(m_pPlayer);
        // The lineage tests use GetSpirit without a null check, so the spirit has to exist before
        // they start.
        m_pPlayer->NewSprit();
        m_pPlayer->StartScript("public_lua/publicfunction.lua", false);
        Global(gm::GLOBAL_SCRIPT_PUBLIC, "public_lua/publicfunction.lua");
        Global(gm::GLOBAL_SCRIPT_PAGE, "interface/CommonPage.lua");
        // 1/117 sets the server clock. The cruise tests rely on it, because an end of kNow + 30
        // must come out as 30 s from now.
        Feed(MsgBytes(117, 10).u32(6, kNow).b);
        // Anything the setup itself put on the prompt list would otherwise turn up in the first
        // Toasts call.
        Prompt()->m_listPrompt.clear();
        // The value is copied into a string because the pointer from getenv need not stay valid
        // once PinTZ calls setenv. The flag keeps an unset variable apart from one that is set but
        // empty.
        const char* tz = getenv("TZ");
        m_strTZ = tz ? tz : "";
        m_bHadTZ = tz != nullptr;
    }
    void TearDown() override
    {
        // The time zone belongs to the whole process, so it is put back for the tests that follow.
        // tzset makes the C library read the restored value.
        m_bHadTZ ? setenv("TZ", m_strTZ.c_str(), 1) : unsetenv("TZ");
        tzset();
        // The public script host is taken out of the manager before the base fixture tears down.
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC, nullptr);
        ScriptTest::TearDown();
    }

    void Global(int nIndex, const char* pszFile)
    {
        // The host runs its file before it is handed over, so the script's functions and tables
        // exist by the time the manager can call them.
        CToLuaScript* pHost = new CToLuaScript(true);
        pHost->ExecuteScriptFile(pszFile);
        m_pManager->SetGlobalScript(nIndex, pHost);
    }
    bool Feed(const std::string& cmd)
    {
        // The dispatch takes a pointer to bytes it may change, so it gets a copy and the caller's
        // message can be fed again.
        std::string copy = cmd;
        return m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&copy[0]), static_cast<int>(copy.size()));
    }
    // The handler's own result.
    bool Handle(uint32_t sub, const std::string& cmd)
    {
        std::string copy = cmd;
        // The handler is looked up by its sub number in the manager's own table. A number without
        // a handler fails the test and gives false instead of calling a null pointer.
        const GameManager::MsgHandleFun fun = m_pManager->GetMsgExHandleFun(static_cast<int>(sub));
        EXPECT_NE(fun, nullptr) << sub;
        return fun && (m_pManager->*fun)(reinterpret_cast<Cmd::t_NullCmd*>(&copy[0]), static_cast<int>(copy.size()));
    }
    CPromptPage* Prompt() { return m_pInterface->GetPromptPage(); }
    std::vector<std::string> Toasts()
    {
        // Reading the toasts also empties the list, so each call gives the lines since the last
        // one and a test can compare case by case.
        std::vector<std::string> lines;
        for (const CPromptPage::PROMPT1& p : Prompt()->m_listPrompt) lines.push_back(p.strText);
        Prompt()->m_listPrompt.clear();
        return lines;
    }
    static std::string Lang(int id) { return vx::language::GetStringByID(id); }
    // Fills a language text as printf would, so the arguments must match its conversions in type
    // and order: const char* for a name, int for a number. Results longer than 511 bytes are cut.
    template <class... Args>
    static std::string Format(int id, Args... args)
    {
        char sz[512];
        std::snprintf(sz, sizeof(sz), Lang(id).c_str(), args...);
        return sz;
    }
    std::string Calls(int nIndex, const char* table)
    {
        // The test scripts note their calls in a Lua table, and this joins its entries with
        // semicolons. A negative index picks the player's own script instead of a global one.
        CToLuaScript* pHost = nIndex < 0 ? m_pPlayer->GetLuaScript() : m_pManager->GetGlobalScript(nIndex);
        return EvalLua(pHost->GetLuaState(), std::string("table.concat(") + table + ", ';')");
    }
    CElvesMianPage* Elves() { return m_pInterface->GetElvesMianPage(); }
    CElfLineageMainPage* Lineage() { return m_pInterface->GetElfLineageMainPage(); }
    CHighLadderChallengePage* Ladder() { return m_pInterface->GetHighLadderChallengePage(); }
    void PinTZ(const char* tz)
    {
        // setenv alone may leave the zone already loaded in place; tzset makes it take effect.
        // TearDown undoes the change.
        setenv("TZ", tz, 1);
        tzset();
    }

    CPlayer* m_pPlayer = nullptr;
    std::string m_strTZ;
    bool m_bHadTZ = false;
};

// ---- Spirit lineage ----

TEST_F(FeatureSpiritTest, StageUpPlaysTheAnimationOfTheNewStage)
{
    struct Case {
        int from;
        int to;
        int anim;       // -1: no animation set
        int stageAfter;
    };
    const Case cases[] = {{1, 3, 2017, 3}, {1, 6, 0, 6}, {0, 2, 2016, 2}, {4, 5, 2019, 5}, {3, 2, -1, 3}, {3, 3, -1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // Each case starts from its own stage, so the results do not depend on the cases before
        // it.
        m_pPlayer->GetSpirit()->SetCurrentStage(c.from);
        // The handler leaves this at -1 unless the stage rises, which is how the cases 3 to 2 and
        // 3 to 3 are recognised.
        Lineage()->m_nEffectState = -1;
        Lineage()->m_bEffectPending = false;
        // The new stage is at 22. The values at 10 and 18 come back as the page's stage cap and
        // special skill level.
        ASSERT_TRUE(Handle(6, MsgBytes::Ext(6, 26).u32(10, 70).u32(18, 80).u32(22, c.to).b));
        // A new stage flashes its star (state 1); a new slot (2016-2019) also
        // plays the slot animation afterwards (pending off).
        EXPECT_EQ(Lineage()->m_nEffectState, c.anim >= 0 ? 1 : -1);
        if (c.anim >= 0) {
            EXPECT_EQ(Lineage()->m_bEffectPending, c.anim == 0);
        }
        // The spirit keeps the higher stage while the page takes what was sent: after 3 to 2 the
        // spirit still has 3 and the page shows 2. The toast appears in both situations.
        EXPECT_EQ(m_pPlayer->GetSpirit()->GetCurrentStage(), c.stageAfter);
        EXPECT_EQ(Lineage()->m_spirit.nStage, c.to);
        EXPECT_EQ(Lineage()->m_spirit.nStageCap, 70);
        EXPECT_EQ(Lineage()->m_spirit.nSpecialSkillLevel, 80);
        EXPECT_EQ(Toasts(), std::vector<std::string>{"#00ccff" + Lang(11273)});
    }
    // Six messages give four script calls, one for each case in which the stage rises.
    EXPECT_EQ(Calls(gm::GLOBAL_SCRIPT_PUBLIC, "spiritcalls"),
              "CheckSpiritStarTask:0,0,0;CheckSpiritStarTask:0,0,0;CheckSpiritStarTask:0,0,0;"
              "CheckSpiritStarTask:0,0,0");
}

TEST_F(FeatureSpiritTest, LineageMessagesUpdateSpiritAndPage)
{
    CSpirit* pSpirit = m_pPlayer->GetSpirit();
    // 3: the spirit record; the model change runs the page script's guide.
    MsgBytes info = MsgBytes::Ext(3, 70);
    // The nine values run from 100 at offset 10 to 108 at offset 42. The experience 106 therefore
    // comes from 10 + 4 * 6 = 34 and the level 107 from 38.
    for (int i = 0; i < 9; ++i) info.u32(10 + 4 * i, 100 + i);
    info.u32(62, 200).u32(66, 4);
    ASSERT_TRUE(Handle(3, info.b));
    EXPECT_EQ(Lineage()->m_spirit.nSpiritID, 100);
    EXPECT_EQ(Lineage()->m_spirit.nSpecialSkillLevel, 200);
    EXPECT_EQ(pSpirit->GetCurrentStage(), 4);
    EXPECT_EQ(pSpirit->GetModelID(), 100u);
    EXPECT_EQ(pSpirit->GetCurrentExp(), 106);
    EXPECT_EQ(pSpirit->GetCurrentLevel(), 107);
    // The spirit had model 0 before the record, so the page script sees one change, from 0 to 100.
    EXPECT_EQ(Calls(gm::GLOBAL_SCRIPT_PAGE, "spiritmodelchanges"), "0->100");

    // A toast of 0 means that the message is handled without a notice.
    struct Case {
        const char* name;
        uint32_t sub;
        std::string cmd;
        int toast;
    };
    const Case cases[] = {
        {"skill learnt", 2, MsgBytes::Ext(2, 18).u32(10, 3).u32(14, 2).b, 11285},
        {"skill upgraded", 12, MsgBytes::Ext(12, 18).u32(10, 3).u32(14, 5).b, 11286},
        {"equipment eaten", 4, MsgBytes::Ext(4, 18).u32(14, 999).b, 11271},
        {"level up", 11, MsgBytes::Ext(11, 14).u32(10, 12).b, 0},
        {"skill mounted", 7, MsgBytes::Ext(7, 22).u32(10, 1).u32(14, 3).i32(18, 1).b, 11277},
        {"mount refused", 7, MsgBytes::Ext(7, 22).u32(10, 1).u32(14, 3).i32(18, 0).b, 0},
    };
    // The cases build on each other. Skill 3 is learnt at level 2 and then raised to 5, and the
    // checks after the loop read the final state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Handle(c.sub, c.cmd));
        EXPECT_EQ(Toasts(), c.toast ? std::vector<std::string>{"#00ccff" + Lang(c.toast)} : std::vector<std::string>{});
    }
    // The record keeps the learnt and upgraded level and the placed skill.
    EXPECT_EQ(pSpirit->GetSkillStudied(3), 5);
    // The refused mount comes after the accepted one and leaves the placement as it was, with
    // skill 3 in place 1.
    EXPECT_EQ(pSpirit->GetSkillEquiped().at(3), 1);
    EXPECT_EQ(Lineage()->m_spirit.nExp, 999);
    EXPECT_EQ(pSpirit->GetCurrentExp(), 999);
    EXPECT_EQ(Lineage()->m_spirit.nLevel, 12);
    EXPECT_EQ(pSpirit->GetCurrentLevel(), 12);
    // The first call carries stage 4 and level 107 from the record, and the last one the level 12
    // that the level-up brought.
    EXPECT_EQ(Calls(gm::GLOBAL_SCRIPT_PUBLIC, "spiritcalls"),
              "CheckSpiritStarTask:4,107,0;CheckSpiritStarTask:0,107,0;CheckSpiritStarTask:0,12,0");

    // 43: a spirit JSON makes the spirit; text that is not JSON changes nothing.
    m_pPlayer->ClearSpirit();
    // The spirit was cleared just before, so what is checked below can only come from this JSON.
    // pSpirit belongs to the cleared spirit and must not be used from here on.
    const std::string json = "{\"id\":31,\"type\":1,\"lv\":3,\"lvexp\":0,\"lvallexp\":0,\"star\":1,\"starexp\":0,"
                             "\"starallexp\":0,\"state\":0,\"character\":2,\"cruiseid\":0,\"cruisestate\":0,"
                             "\"nextcruisetime\":0}";
    EXPECT_FALSE(Handle(43, MsgBytes::Ext(43, 14).append("not json").append(std::string(1, '\0')).b));
    ASSERT_TRUE(Handle(43, MsgBytes::Ext(43, 14).append(json).append(std::string(1, '\0')).b));
    ASSERT_NE(m_pPlayer->GetSpirit(), nullptr);
    EXPECT_EQ(m_pPlayer->GetSpirit()->GetID(), 31u);
    EXPECT_EQ(m_pPlayer->GetSpirit()->GetLevel(), 3);
}

// ---- Elves ----

TEST_F(FeatureSpiritTest, ElfAttributesFollowTheGrowthFactor)
{
    // Grade 4 of the sample growth table gives T = 0.5 + 1.0 = 1.5 for every star and level.
    struct Case {
        // With T at 1.5, HP and attack stay at 150 and 30 for every case. The defense is 15 plus
        // the level, 19 for level 4 and 25 for level 10, and fBaoJiAdd is 4 plus the level, 8 and
        // 14.
        uint32_t level;
        uint32_t star;
        int hp;
        int attack;
        int defense;
        float baojiadd;
    };
    const Case cases[] = {{4, 0, 150, 30, 19, 8.0f}, {1, 2, 150, 30, 16, 5.0f}, {10, 5, 150, 30, 25, 14.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("L " + std::to_string(c.level) + " S " + std::to_string(c.star));
        Elf e;
        e.level = c.level;
        e.star = c.star;
        // The same elf is sent in each case, so this also shows that a second record updates the
        // entry already held.
        ASSERT_TRUE(Handle(259, ElvesMsg({e})));
        const CElvesMianPage::ELVESDATA* p = Elves()->GetElvesData(31);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->nHP, c.hp);
        EXPECT_EQ(p->nAttack, c.attack);
        EXPECT_EQ(p->nDefense, c.defense);
        EXPECT_EQ(p->nMP, 0) << "a 0 column stays 0";
        EXPECT_EQ(p->nCrit, 0) << "a 0 column gets no L";
        EXPECT_FLOAT_EQ(p->fBaoJiAdd, c.baojiadd);
        EXPECT_EQ(p->dwSerial, 501u);
        EXPECT_EQ(p->nModelID, 3101);
        EXPECT_EQ(p->dwValue12, 7u);
        EXPECT_EQ(p->dwValue28, 10u);
        ASSERT_NE(p->pModel, nullptr);
    }
}

TEST_F(FeatureSpiritTest, ClosedElfUpdatesOnlyThePlayersCopy)
{
    // Elf 32 is the one that the page does not take, and level 6 differs from the default of 1 so
    // that the copy can be recognised.
    Elf closed;
    closed.id = 32;
    closed.level = 6;
    ASSERT_TRUE(Handle(259, ElvesMsg({closed})));
    EXPECT_EQ(Elves()->GetElvesData(32), nullptr);
    ASSERT_EQ(m_pPlayer->GetSpiritList().size(), 1u);
    EXPECT_EQ(m_pPlayer->GetSpiritList()[0]->GetID(), 32u);
    EXPECT_EQ(m_pPlayer->GetSpiritList()[0]->GetLevel(), 6);
    // The draw of a closed elf does nothing.
    EXPECT_FALSE(Handle(263, MsgBytes::Ext(263, 22).u32(14, 1).u32(18, 2).append(closed.bytes()).b));
    EXPECT_FALSE(m_pInterface->GetElvesAnimationPage()->IsVisible());
}

TEST_F(FeatureSpiritTest, CruiseEndsBecomeGameClockTimes)
{
    Elf e;
    e.cruise = 1;
    // The message gives an end in server seconds, while the page keeps one on the game clock in
    // milliseconds. With the server at kNow, 30 s ahead becomes GetCurTime() + 30000.
    e.cruiseEnd = kNow + 30;
    ASSERT_TRUE(Handle(259, ElvesMsg({e})));
    const CElvesMianPage::ELVESDATA* p = Elves()->GetElvesData(31);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->dwCruiseEnd, vx::time::GetCurTime() + 30000);
    EXPECT_EQ(p->strCruiseReward, "sword_01:1");
    EXPECT_EQ(p->nRewardNameID, 40101);
    EXPECT_TRUE(p->bRewardEquip);

    struct Case {
        const char* name;
        uint32_t serial;
        uint32_t end;
        bool handled;
        uint32_t cruiseEnd;  // offset from the game clock; 0 = none
        bool toast;
    };
    const Case cases[] = {
        {"future end", 501, kNow + 60, true, 60000, true},
        {"past end: 0 without toast", 501, kNow - 5, true, 0, false},
        {"other serial: ignored", 777, kNow + 90, false, 0, false},
        {"end 0: ignored", 501, 0, false, 0, false},
    };
    // This is the end the page should be holding. Ignored cases do not touch it, so they are
    // checked against what the previous case left.
    uint32_t held = p->dwCruiseEnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Elf 31 is named at 10, its serial at 14 and the new end at 22. Both the id and the
        // serial have to fit, as the case with serial 777 shows.
        const bool handled = Handle(261, MsgBytes::Ext(261, 26).u32(10, 31).u32(14, c.serial).u32(22, c.end).b);
        EXPECT_EQ(handled, c.handled);
        // After the first case held is the clock plus 60000, and the past end then makes it 0.
        // Reading the clock after the call is exact because the tests' clock is pinned and does
        // not run on its own.
        if (c.handled) held = c.cruiseEnd ? vx::time::GetCurTime() + c.cruiseEnd : 0;
        EXPECT_EQ(Elves()->GetElvesData(31)->dwCruiseEnd, held);
        EXPECT_EQ(Toasts(), c.toast ? std::vector<std::string>{"#00ccff" + Lang(10397)} : std::vector<std::string>{});
    }
    // The server clock follows 1/117.
    Feed(MsgBytes(117, 10).u32(6, kNow + 1000).b);
    EXPECT_EQ(m_pManager->GetServiceTimeUN(), static_cast<int64_t>(kNow) + 1000);
}

TEST_F(FeatureSpiritTest, DrawAndFeedRunThePlayerScript)
{
    Elf e;
    // The kind is at 14 and the number remaining at 18; one whole elf record follows from 22.
    ASSERT_TRUE(Handle(263, MsgBytes::Ext(263, 22).u32(14, 11).u32(18, 12).append(e.bytes()).b));
    CElvesAnimationPage* pAnim = m_pInterface->GetElvesAnimationPage();
    EXPECT_TRUE(pAnim->IsVisible());
    EXPECT_EQ(pAnim->m_data.nHP, 150);
    EXPECT_EQ(pAnim->m_nKind, 11);
    EXPECT_EQ(pAnim->m_nRemaining, 12);
    EXPECT_EQ(pAnim->m_data.pModel, nullptr) << "the page's model is its own";
    ASSERT_TRUE(Handle(260, MsgBytes::Ext(260, 10).b));
    // Index -1 reads the player's own script. The draw and the feed each call it once, in the
    // order the messages came.
    EXPECT_EQ(Calls(-1, "spiritcalls"), "CheckAddSpiritTask:;CheckFeedSpiritTask:");
}

TEST_F(FeatureSpiritTest, MissingElfTableLogsItsLine)
{
    // A resource folder whose data has only the pet book.
    TempDir root("elfroot");
    // The book marks elf 31 as open, so the handler gets past that check and reaches the missing
    // table.
    ASSERT_TRUE(root.write("data/spritebook_new.csv", "pet book\nID,ISOPEN\n31,1\n"));
    UseFileFolders(root.folder(), m_writable.folder());
    ReadAllData();
    Elf e;
    // A serial that no other test here gives an elf tells a new or changed entry from one an
    // earlier test left on the page.
    e.serial = 999;
    const std::string out = CaptureConsole([&] { EXPECT_FALSE(Handle(259, ElvesMsg({e}))); });
    // The folders and tables are put back before the checks, since the fatal one below leaves the
    // function at once and would skip a restore placed after it.
    UseFileFolders(VEIL_SOURCE_DIR + "/assets/", m_writable.folder());
    ReadAllData();
    EXPECT_NE(out.find("NULL == GetSpriteNewTable()"), std::string::npos) << out;
    const CElvesMianPage::ELVESDATA* pHeld = Elves()->GetElvesData(31);
    // The page may hold no elf 31 or one from an earlier test; either is fine as long as it is not
    // the one with serial 999.
    EXPECT_TRUE(pHeld == nullptr || pHeld->dwSerial != 999u) << "no entry made or changed";
    ASSERT_EQ(m_pPlayer->GetSpiritList().size(), 1u) << "the player's copy is still updated";
    EXPECT_EQ(m_pPlayer->GetSpiritList()[0]->GetSpriteType(), 999);
}

// ---- Ladder ----

TEST_F(FeatureSpiritTest, LadderOpponentsTakeTheRecordOfTheirPosition)
{
    // The handler ignores 292 while the page is hidden, as the end of this test shows.
    Ladder()->ShowWindow(true);
    // Each array element is a role JSON stored as a string, so its quotes need a backslash.
    // RoleJson produces no backslashes, so escaping the quotes is enough.
    auto escape = [](std::string s) {
        std::string out;
        for (char ch : s) {
            if (ch == '"') out += '\\';
            out += ch;
        }
        return out;
    };
    // Builds the array of opponents. Element n has role ID 700 + n, attack 10 * n and HP 100 * n,
    // and the element at position nonString becomes the bare number 42.
    auto array = [&](const std::vector<int>& idx, int nonString) {
        std::string a = "[";
        for (size_t k = 0; k < idx.size(); ++k) {
            if (k) a += ",";
            a += static_cast<int>(k) == nonString ? "42" : "\"" + escape(RoleJson("Op" + std::to_string(idx[k]),
                                                                                    700 + idx[k], 10 * idx[k],
                                                                                    100 * idx[k])) + "\"";
        }
        return a + "]";
    };
    // A skipped element does not shift the others: with the third one a number, Op3 still takes
    // the fourth record and power 1003. In the last case Op0 and Op1 both have rank 7, so Op1
    // replaces Op0, and Op2 with rank 3 follows.
    struct Case {
        const char* name;
        std::vector<int> elements;
        int nonString;
        std::vector<int> ranks;         // of the five records
        std::vector<std::string> names;  // pushed, highest rank number first
        std::vector<int> powers;
    };
    const Case cases[] = {
        {"seven strings: five players", {0, 1, 2, 3, 4, 5, 6}, -1, {5, 4, 3, 2, 1},
         {"Op0", "Op1", "Op2", "Op3", "Op4"}, {1000, 1001, 1002, 1003, 1004}},
        {"third not a string", {0, 1, 2, 3, 4}, 2, {5, 4, 3, 2, 1}, {"Op0", "Op1", "Op3", "Op4"},
         {1000, 1001, 1003, 1004}},
        {"string past the fifth position is skipped", {0, 1, 2, 3, 4, 5}, 0, {1, 2, 3, 4, 5},
         {"Op4", "Op3", "Op2", "Op1"}, {1004, 1003, 1002, 1001}},
        {"same rank: the later replaces", {0, 1, 2}, -1, {7, 7, 3, 0, 0}, {"Op1", "Op2"}, {1001, 1002}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Handle(292, FighterMsg(c.ranks, array(c.elements, c.nonString), 77)));
        const std::vector<CPlayer*>& players = Ladder()->GetPlayers();
        // The size has to match before the loop indexes the names and powers by the same i.
        ASSERT_EQ(players.size(), c.names.size());
        for (size_t i = 0; i < players.size(); ++i) {
            EXPECT_STREQ(players[i]->GetName(), c.names[i].c_str());
            EXPECT_EQ(players[i]->GetVarInt("PLAYER_POWER"), c.powers[i]);
            // The element's number is the third character of its name, "Op3" giving 3, so this
            // works for one digit.
            const int n = c.names[i][2] - '0';
            EXPECT_EQ(players[i]->GetPlayerFinalProperty().attack, static_cast<uint32_t>(10 * n));
            EXPECT_EQ(players[i]->GetMaxHP(), static_cast<uint32_t>(100 * n));
            EXPECT_EQ(players[i]->GetHP(), static_cast<uint32_t>(100 * n));
        }
        EXPECT_EQ(Ladder()->m_dwRobotID, 77u);
        EXPECT_FALSE(Ladder()->m_bRenderAcceptData);
    }
    // Hidden page: ignored.
    Ladder()->ShowWindow(false);
    // The handler still returns true for a hidden page, so the proof that it did nothing is the
    // two players left from the last case.
    ASSERT_TRUE(Handle(292, FighterMsg({1, 2, 3, 4, 5}, array({0}, -1))));
    EXPECT_EQ(Ladder()->GetPlayers().size(), 2u);
}

TEST_F(FeatureSpiritTest, RankListClampsTheGrade)
{
    // The grade is held between 1 and 21, and each grade above the first adds 100 points. Grade 5
    // with 7 points gives 4 * 100 + 7 = 407; grade 30 counts as 21 and gives 20 * 100 + 7 = 2007.
    // Near the top of int, nMax - 100 + 2000 is held at nMax instead of wrapping.
    struct Case {
        int grade;
        int sent;  // the record's points
        int dan;
        int points;
    };
    // The sum is held within int's range.
    const int nMax = std::numeric_limits<int>::max();
    const int nMin = std::numeric_limits<int>::min();
    const Case cases[] = {{0, 7, 1, 7},           {30, 7, 21, 2007},        {5, 7, 5, 407},
                          {-3, 7, 1, 7},          {30, nMax - 100, 21, nMax}, {30, nMin, 21, nMin + 2000},
                          {1, nMax, 1, nMax}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grade << " " << c.sent);
        // The rows are emptied so that the single row checked below is the one from this case.
        m_pInterface->GetTheChartsPage()->m_vecRows.clear();
        // One record follows the count at 10 and starts at 14.
        MsgBytes m = MsgBytes::Ext(294, 14).u32(10, 1);
        m.append(LadderRecord(33, 44, "Bram", 9, 7002, c.grade, c.sent, 5555));
        ASSERT_TRUE(Handle(294, m.b));
        const auto& rows = m_pInterface->GetTheChartsPage()->m_vecRows;
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].nLadderDan, c.dan);
        EXPECT_EQ(rows[0].nLadderPoints, c.points);
        EXPECT_EQ(rows[0].nRank, 9);
        EXPECT_EQ(rows[0].nRoleID, 7002);
        EXPECT_EQ(rows[0].strName, "Bram");
        EXPECT_EQ(rows[0].nLevel, 33);
        EXPECT_EQ(rows[0].nRowValue, 44);
        EXPECT_EQ(rows[0].nLadderValue, 5555);
        EXPECT_EQ(rows[0].nList, 10);
        EXPECT_TRUE(m_pInterface->GetTheChartsPage()->IsVisible());
    }
}

TEST_F(FeatureSpiritTest, FightRecordInLocalTime)
{
    PinTZ("CST-8");  // 1,400,000,000 s is 16:53:20 UTC, 00:53 here
    MsgBytes m = MsgBytes::Ext(295, 18).u32(14, 4);
    // The four fights take different paths: Aster wins with rank 6 unchanged, is attacked by Cira
    // an hour later and falls from 6 to 9, then beats Dorn and rises from 9 to 4. The last one is
    // between two other players.
    m.append(FightLine(1, 11, 6, 6, "Aster", "Bram", 1400000000));
    m.append(FightLine(0, 12, 6, 9, "Cira", "Aster", 1400003600));
    m.append(FightLine(1, 13, 9, 4, "Aster", "Dorn", 1400007200));
    m.append(FightLine(1, 14, 1, 2, "Eli", "Fay", 1400000000));
    ASSERT_TRUE(Handle(295, m.b));
    // The reference follows the page's list, so the second message below is checked through the
    // same name.
    const std::list<std::string>& lines = Ladder()->m_listRecord;
    ASSERT_EQ(lines.size(), 3u) << "a record without the player is skipped";
    // Newest first; the time prefix, then the text of (attacked, won, rank kind).
    const std::vector<std::string> want = {"#d8cab402:53 " + Format(30816, "Dorn", 4),
                                           "#d8cab401:53 " + Format(30821, "Cira", 9),
                                           "#d8cab400:53 " + Format(30817, "Bram")};
    // The hours 02, 01 and 00 show both the order and the zone. The text with an unchanged rank
    // takes the opponent's name alone, and the other two also take the new rank.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), want);
    // Seven lines of the player: the page keeps the newest five.
    MsgBytes seven = MsgBytes::Ext(295, 18).u32(14, 7);
    for (uint32_t i = 0; i < 7; ++i) seven.append(FightLine(1, i, 3, 3, "Aster", "Op" + std::to_string(i), 0));
    ASSERT_TRUE(Handle(295, seven.b));
    ASSERT_EQ(lines.size(), 5u);
    // Op0 to Op6 arrive in this order, so Op6 is at the front, Op2 is the fifth and last, and Op0
    // and Op1 have dropped out.
    EXPECT_NE(lines.front().find(Format(30817, "Op6")), std::string::npos);
    EXPECT_NE(lines.back().find(Format(30817, "Op2")), std::string::npos);
}

TEST_F(FeatureSpiritTest, LadderRanksAndRewardFlag)
{
    // The reward counts as taken when the byte says so or when there was no rank yesterday, so 0
    // and -1 give true even with a cleared byte. Only a real rank with a cleared byte leaves it
    // open.
    struct Case {
        int yesterday;
        uint8_t takenByte;
        bool taken;
    };
    const Case cases[] = {{0, 0, true}, {-1, 0, true}, {3, 0, false}, {3, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yesterday);
        // The current rank is at 50, yesterday's at 124 and the taken byte at 152.
        ASSERT_TRUE(Handle(297, MsgBytes::Ext(297, 158).i32(50, 12).i32(124, c.yesterday).u8(152, c.takenByte).b));
        EXPECT_EQ(m_pPlayer->GetCurLadderRank(), 12);
        EXPECT_EQ(m_pPlayer->GetYestadayLadderRank(), c.yesterday);
        EXPECT_EQ(m_pPlayer->IsGetTodayLadderReward(), c.taken);
    }
}

TEST_F(FeatureSpiritTest, DailyRewardAndFightResultPages)
{
    // Yesterday's rank has to be set first, since the reward box opened by 296 names it.
    ASSERT_TRUE(Handle(297, MsgBytes::Ext(297, 158).i32(50, 1).i32(124, 1).b));
    ASSERT_TRUE(Handle(296, MsgBytes::Ext(296, 10).b));
    CMsgBoxPage* pBox = m_pInterface->GetMsgBoxPage();
    EXPECT_TRUE(pBox->IsVisible());
    // The expected goods text puts each count before the item's name: two of item 40101, a space,
    // then five potions, whose name ID is looked up in the goods table.
    const std::string goods = "2" + Lang(40101) + " 5" + Lang(zConfigDB::GetInstance()->gettable("goods")
                                                                  ->cellToInt32("potion_hp", "nameid"));
    char want[512];
    snprintf(want, sizeof(want), Lang(30824).c_str(), 1, goods.c_str());
    EXPECT_EQ(pBox->m_strText, want);
    // The box is closed so that it does not stay open beneath the result page.
    pBox->Close();

    // The cards swap when the fight was won and the rank improved, from 9 to 4. A win from 4 to 9
    // and a defeat both leave the cards and arrows still.
    struct Case {
        uint32_t win, a, b, c;
        int upperArrow, lowerArrow;  // 0 no arrows; a swap puts the player's card below, rising
        bool swap;
    };
    const Case cases[] = {{1, 20, 9, 4, -1, 1, true}, {1, 20, 4, 9, 0, 0, false}, {0, 20, 9, 4, 0, 0, false}};
    CHighLadderChallengeRewardPage* pPage = m_pInterface->GetHighLadderChallengeRewardPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.win);
        MsgBytes m = MsgBytes::Ext(293, 143).u32(18, c.win).u32(26, c.a).u32(30, c.b).u32(34, c.c);
        // The rewards follow the fixed 143 bytes as name:count pairs split by @, closed with a
        // zero byte.
        m.append(std::string("sword_01:2@potion_hp:3") + '\0');
        ASSERT_TRUE(Handle(293, m.b));
        ASSERT_EQ(pPage->m_vecReward.size(), 2u);
        EXPECT_EQ(pPage->m_vecReward[1].strName, "potion_hp");
        EXPECT_EQ(pPage->m_vecReward[1].nCount, 3);
        EXPECT_EQ(pPage->m_cards[0].bWillSwap, c.swap);
        EXPECT_EQ(pPage->m_cards[0].nArrow, c.upperArrow);
        EXPECT_EQ(pPage->m_cards[1].nArrow, c.lowerArrow);
        EXPECT_EQ(pPage->m_bWon, c.win >= 1);
        EXPECT_TRUE(pPage->IsVisible());
    }
}

// ---- Duel ----

TEST_F(FeatureSpiritTest, InvitationOpensTheBoxOrAnswersBusy)
{
    // The connection lets the answer be queued, so the test can read its bytes.
    ConnectPlain();
    const std::string invite = MsgBytes::Ext(50, 46).text(10, "Bram").u32(42, 7002).b;
    struct Case {
        const char* name;
        bool guide;
        int talk;
        bool box;
    };
    const Case cases[] = {{"free: the box", false, 0, true}, {"guide: busy", true, 0, false},
                          {"talk: busy", false, 4, false}};
    CMsgBoxPage* pBox = m_pInterface->GetMsgBoxPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pBox->Close();
        // The send queue is emptied per case, so an answer found below belongs to this invitation.
        vx::net::g_curSendSize = 0;
        m_pManager->SetGuideState(c.guide);
        m_pManager->setTalkState(c.talk);
        ASSERT_TRUE(Handle(50, invite));
        EXPECT_EQ(pBox->IsVisible(), c.box);
        const auto sent = QueuedOf(247, 51);
        if (c.box) {
            EXPECT_TRUE(sent.empty());
            char want[256];
            snprintf(want, sizeof(want), Lang(30184).c_str(), "Bram", 20);
            EXPECT_EQ(pBox->m_strText, want);
            EXPECT_TRUE(pBox->IsCountingDown());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            ASSERT_EQ(sent[0].size(), 22u);
            // The answer carries 2 for busy at 10, then the inviter's ID at 14 and the player's
            // own at 18.
            EXPECT_EQ(LE32(sent[0], 10), 2u);
            EXPECT_EQ(LE32(sent[0], 14), 7002u);
            EXPECT_EQ(LE32(sent[0], 18), 4242u);
        }
    }
    // Both states are kept by the manager, so they are set back to free at the end.
    m_pManager->SetGuideState(false);
    m_pManager->setTalkState(0);
}

TEST_F(FeatureSpiritTest, InvitationBoxCountsDownTwentySeconds)
{
    ConnectPlain();
    m_pManager->SetGameState(E_MAINLOOP);
    ASSERT_TRUE(Handle(50, MsgBytes::Ext(50, 46).text(10, "Bram").u32(42, 7002).b));
    CMsgBoxPage* pBox = m_pInterface->GetMsgBoxPage();
    ASSERT_TRUE(pBox->IsVisible());
    // The box tells the seconds left to answer, with the inviter's name.
    auto shown = [&] {
        char sz[512];
        // The variable goes in as the size of the buffer and comes out as the length of the
        // converted text, which is why the string is built from it and not from a terminator.
        int n = sizeof(sz);
        auto* text = dynamic_cast<vx::ui::TextEx*>(pBox->GetControl(3000));
        if (!text) return std::string();
        vx::language::ucs2_to_utf8(text->GetText().c_str(), sz, &n);
        return std::string(sz, static_cast<size_t>(n));
    };
    EXPECT_NE(pBox->m_strText.find("20"), std::string::npos) << pBox->m_strText;
    // The shown text changes with each second, while m_strText was read before the first tick,
    // when it still said 20.
    Tick(1000);
    EXPECT_EQ(shown(), Format(30184, "Bram", 19));
    // Four more seconds make five in all, so 15 are left.
    for (int i = 0; i < 4; ++i) Tick(1000);
    EXPECT_EQ(shown(), Format(30184, "Bram", 15));
    EXPECT_NE(shown().find("15"), std::string::npos) << "the time left is in the text";
    // These bring the total to 19 s, the last full second at which the box must still be open.
    for (int i = 0; i < 14; ++i) Tick(1000);
    EXPECT_TRUE(pBox->IsVisible()) << "19 s";
    // This completes the 20 s; the short tick after it gives the box one more frame to be gone.
    Tick(1000);
    Tick(16);
    EXPECT_FALSE(pBox->IsVisible()) << "20 s";
}

TEST_F(FeatureSpiritTest, DuelAnswerCancelAndResult)
{
    CMsgBoxPage* pBox = m_pInterface->GetMsgBoxPage();
    // A notice of 0 marks an answer that does nothing, so the box must stay open. It comes last on
    // purpose of the next step: the cancel message below needs an open box.
    struct Case {
        uint32_t result;
        int notice;
    };
    const Case cases[] = {{1, 100195}, {2, 100232}, {3, 102233}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The box is opened anew for each case, since results 1 to 3 close it.
        pBox->Open("ask", EMSG_YESNO, nullptr, nullptr, 30138, 30139, 30140, false, false);
        ASSERT_TRUE(Handle(51, MsgBytes::Ext(51, 14).u32(10, c.result).b));
        EXPECT_EQ(pBox->IsVisible(), c.notice == 0);
        EXPECT_EQ(Toasts(), c.notice ? std::vector<std::string>{"#00ccff" + Lang(c.notice)} : std::vector<std::string>{});
    }
    ASSERT_TRUE(Handle(80, MsgBytes::Ext(80, 10).b));
    EXPECT_FALSE(pBox->IsVisible());
    EXPECT_EQ(Toasts(), std::vector<std::string>{"#00ccff" + Lang(40041)});
    // The box is already closed by the first cancel, so the repeated one is handled without a
    // word.
    ASSERT_TRUE(Handle(80, MsgBytes::Ext(80, 10).b));
    EXPECT_TRUE(Toasts().empty()) << "no box: no notice";

    CMainScenePage* pHud = m_pInterface->GetMainScenePage();
    // Each pair is the value sent and the win state expected: positive values become 1, while 0
    // and negative ones become -1.
    const int results[][2] = {{1, 1}, {5, 1}, {-1, -1}, {0, -1}};
    for (const auto& r : results) {
        ASSERT_TRUE(Handle(255, MsgBytes::Ext(255, 14).i32(10, r[0]).b));
        EXPECT_EQ(pHud->m_nDuelWin, r[1]) << r[0];
    }
}

// ---- Damaged messages ----

TEST_F(FeatureSpiritTest, DamagedMessagesChangeNothing)
{
    Ladder()->ClearHighLadderNotice();
    m_pInterface->GetTheChartsPage()->ShowWindow(false);
    Ladder()->ShowWindow(true);
    // Two valid opponents are loaded so that the final count of 0 shows a change and not an empty
    // start.
    ASSERT_TRUE(Handle(292, FighterMsg({1, 2}, "[\"" + std::string("{}") + "\",\"{}\"]")));
    ASSERT_EQ(Ladder()->GetPlayers().size(), 2u);
    Elf e;
    ASSERT_TRUE(Handle(259, ElvesMsg({e})));
    // The end is remembered because the short 261 below names this very elf and serial, so its
    // length is all that keeps it from being applied.
    const uint32_t heldEnd = Elves()->GetElvesData(31)->dwCruiseEnd;

    // A block that inflates past the cap (about 17 MB of zeros).
    const std::string bomb = Deflate(std::string(17 * 1024 * 1024, '\0'));
    // The packed length is stated correctly, so this message passes the length check and has to be
    // stopped while inflating.
    MsgBytes bombMsg = MsgBytes::Ext(292, 388).u32(10, 0xFFFFFFFFu).u32(384, static_cast<uint32_t>(bomb.size()));
    bombMsg.append(bomb);
    std::string longZip = FighterMsg({1, 2}, "[]");
    // The four bytes read as 65535 in little-endian order, far more than the few packed bytes that
    // follow.
    longZip.replace(384, 4, std::string("\xff\xff\x00\x00", 4));

    // The counts are set just above what is there: 259 claims two elves of 52 bytes and brings
    // one, 294 claims two records in 74 bytes, and 295 claims three lines of 85 bytes in 170.
    struct Case {
        const char* name;
        uint32_t sub;
        std::string cmd;
    };
    const Case cases[] = {
        {"259 short", 259, MsgBytes::Ext(259, 16).b},
        {"259 count too big", 259, MsgBytes::Ext(259, 18).u32(14, 2).append(Elf().bytes()).b},
        {"259 huge count", 259, MsgBytes::Ext(259, 18).u32(14, 0xFFFFFFFFu).b},
        {"261 short", 261, MsgBytes::Ext(261, 24).u32(10, 31).u32(14, 501).b},
        {"263 short record", 263, MsgBytes::Ext(263, 60).b},
        {"3 short", 3, MsgBytes::Ext(3, 66).b},
        {"6 short", 6, MsgBytes::Ext(6, 25).b},
        {"292 short records", 292, MsgBytes::Ext(292, 300).b},
        {"292 length past the end", 292, longZip},
        {"292 zlib bomb", 292, bombMsg.b},
        {"294 count too big", 294, MsgBytes::Ext(294, 14).u32(10, 2).append(std::string(74, 'x')).b},
        {"295 count too big", 295, MsgBytes::Ext(295, 18).u32(14, 3).append(std::string(170, 'x')).b},
        {"297 short", 297, MsgBytes::Ext(297, 152).b},
        {"50 short", 50, MsgBytes::Ext(50, 45).b},
        {"255 short", 255, MsgBytes::Ext(255, 12).b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Handle is used instead of Feed because the refusal shows in the handler's own result,
        // and the captured output must hold at least one line.
        const std::string out = CaptureConsole([&] { EXPECT_FALSE(Handle(c.sub, c.cmd)); });
        EXPECT_NE(out.find("\n"), std::string::npos) << "a console line";
    }
    // The other two damaged 292 messages are refused as well, but the inflating one gets as far as
    // emptying the page before it fails.
    EXPECT_EQ(Ladder()->GetPlayers().size(), 0u) << "the bomb clears the slots, then stops";
    EXPECT_EQ(Elves()->GetElvesMap().size(), 1u);
    EXPECT_EQ(Elves()->GetElvesData(31)->dwCruiseEnd, heldEnd);
    EXPECT_EQ(m_pPlayer->GetCurLadderRank(), 0);
    EXPECT_FALSE(m_pInterface->GetTheChartsPage()->IsVisible());
    EXPECT_TRUE(Ladder()->m_listRecord.empty());
}

}  // namespace
