// The quest log's index of the task table and the NPC task queries, over a
// small task table of the test's own (GBK names, as the shipped table).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "GameTestSupport.h"
#include "SampleTablesOverride.h"
#include "interface/activities/TaskPage.h"
#include "interface/framework/Interface.h"
#include "scene/GameObject.h"
#include "scene/Player.h"

namespace {

// The names are spelled as byte escapes, so they reach the table in GBK whatever encoding this
// source is saved in.
const char kIndexMentor[] = "\xb5\xbc\xca\xa6";                               // 导师
const char kIndexWarriorMentor[] = "N_\xd5\xbd\xca\xbf\xb5\xbc\xca\xa6";      // N_战士导师
const char kIndexLoliMentor[] = "N_\xc2\xdc\xc0\xf2\xb5\xbc\xca\xa6";         // N_萝莉导师

// Rows 1001 to 1004 form a chain through PRETASKID and NEXTTASKID, with a level limit of 30 on
// 1003. Rows 1004, 1005 and 1006 each set one of the AUTOACCEPT, AUTOSHELLOUT and TOUCHSHELLOUT
// flags, 1007 is deleted, 1008 has type 0, and 1010 and 1011 name each other as prerequisite.
// Changing a row shifts the expected lists in several tests.
std::string TaskIndexTable()
{
    const std::string mentor = kIndexMentor;
    const std::string warrior = kIndexWarriorMentor;
    return "tasks\n"
           "ID,TTYPE,ISDELETE,PRETASKID,NEXTTASKID,TLEVEL,AUTOACCEPT,AUTOSHELLOUT,TOUCHSHELLOUT,TACCEPTNPC,TFINISHNPC\n"
           "1001,1,0,0,1002,1,0,0,0," + mentor + ",N_Smith\n"
           "1002,1,0,1001,1003,1,0,0,0,N_Smith,N_Smith\n"
           "1003,1,0,1002,1004,30,0,0,0,N_Smith," + warrior + "\n"
           "1004,2,0,0,0,1,1,0,0,N_Smith,N_Smith\n"
           "1005,2,0,0,0,1,0,1,0,N_Smith,N_Smith\n"
           "1006,2,0,0,0,1,0,0,1,N_Smith,N_Smith\n"
           "1007,1,1,0,1008,1,0,0,0,N_Smith,N_Smith\n"
           "1008,0,0,0,1009,1,0,0,0,N_Smith,N_Smith\n"
           "1010,2,0,1011,0,1,0,0,0,N_Smith,\n"
           "1011,2,0,1010,0,1,0,0,0,N_Smith,\n";
}

class TaskIndexTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        LoadSampleDataOnce();
        // The override has to stand before ReadAllTaskSimpleInfo runs, since the page builds its
        // index from the table at that moment.
        m_tables.reset(new SampleTablesOverride({{"task.csv", TaskIndexTable()}}));
        m_page = m_pInterface->GetTaskPage();
        m_page->ReadAllTaskSimpleInfo();
        m_main = new CPlayer();
        m_pManager->SetMainPlayer(m_main);
        Role(1, 10);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the override goes first, then the index is read again, so the page
        // does not carry these rows into later tests.
        m_tables.reset();
        m_page->ReadAllTaskSimpleInfo();
        GameTest::TearDown();
        // The main player is parked for reuse: no later test meets it.
        CleanObjGarbage(true);
    }
    // The queries look at occupation and level when they are called, so a test can change the role
    // without reading the index again.
    void Role(int occupation, int level)
    {
        m_main->GetPlayerProperty().occ = static_cast<uint32_t>(occupation);
        m_main->SetLevel(level);
    }
    std::string OnNpc(const char* npc, bool* pAnswer = nullptr)
    {
        // The map starts with a stray entry that no expected string contains, so a query that only
        // adds to it fails the comparison.
        std::map<uint32_t, uint32_t> out{{1, 1}};
        const bool b = m_page->IsHaveTaskOnNpc(npc, out);
        if (pAnswer) *pAnswer = b;
        std::string s;
        // Each entry prints as task:prerequisite in ascending id order, so row 1002 gives
        // "1002:1001 " and a task without a prerequisite gives "1001:0 ".
        for (const auto& t : out) s += std::to_string(t.first) + ":" + std::to_string(t.second) + " ";
        return s;
    }

    std::unique_ptr<SampleTablesOverride> m_tables;
    CTaskPage* m_page = nullptr;
    CPlayer* m_main = nullptr;
};

TEST_F(TaskIndexTest, MentorTasksShowOnTheOwnOccupationsMentorOnly)
{
    struct Case {
        int occupation;
        const char* npc;
        bool answer;
        const char* tasks;
    };
    // Row 1001 names the plain mentor, yet it is found under the mentor of the player's own
    // occupation. With occupation 7 only row 1003 names the warrior mentor; it needs level 30, so
    // at level 10 the answer is true while the list stays empty.
    const Case cases[] = {
        {1, kIndexWarriorMentor, true, "1001:0 "},
        {2, kIndexWarriorMentor, false, ""},
        {2, kIndexLoliMentor, true, "1001:0 "},
        // No occupation of the six: the name is looked up as it stands.
        {7, kIndexWarriorMentor, true, ""},
        {1, "N_Smith", true, "1001:0 1002:1001 1004:0 1005:0 1006:0 1010:1011 1011:1010 "},
        {1, "N_Nobody", false, ""},
        {1, "", false, ""},
    };
    for (const Case& c : cases) {
        Role(c.occupation, 10);
        // Starts as the opposite of the expected value, so the check passes only if the query's
        // answer is really passed back.
        bool answer = !c.answer;
        EXPECT_EQ(c.tasks, OnNpc(c.npc, &answer)) << c.occupation << " " << c.npc;
        EXPECT_EQ(c.answer, answer) << c.occupation << " " << c.npc;
    }
    Role(1, 10);
    EXPECT_TRUE(m_page->IsFindSameNpc(1001, ETASK_CANACCEPT, kIndexLoliMentor)) << "any mentor hands it out";
    Role(0, 10);
    EXPECT_FALSE(m_page->IsFindSameNpc(1001, ETASK_CANACCEPT, kIndexLoliMentor));
    Role(1, 10);
    EXPECT_TRUE(m_page->HasTaskOnNpc(kIndexWarriorMentor));
    // IsTaskOnNpc is stricter than IsFindSameNpc above: for occupation 1, task 1001 belongs to the
    // warrior mentor and not to the other one.
    EXPECT_TRUE(m_page->IsTaskOnNpc(1001, kIndexWarriorMentor));
    EXPECT_FALSE(m_page->IsTaskOnNpc(1001, kIndexLoliMentor));
}

TEST_F(TaskIndexTest, NpcChecksFollowTheStateAndTheTasksFlags)
{
    // Level 30 meets the limit of every row, so a false below comes from the state, a flag or a
    // missing row.
    Role(1, 30);
    struct Case {
        uint32_t task;
        ETaskSTATE state;
        bool same;
    };
    // Row 1002 starts and ends at N_Smith, which matches for CANACCEPT and FINISHED but not for
    // the two other states. AUTOSHELLOUT on 1005 and TOUCHSHELLOUT on 1006 take away the finishing
    // NPC only, and 4242 has no row.
    const Case cases[] = {
        {1002, ETASK_CANACCEPT, true},  {1002, ETASK_FINISHED, true},  {1002, ETASK_RUNNING, false},
        {1002, ETASK_SHELLOUT, false},  {1004, ETASK_CANACCEPT, false},  // accepted without an NPC
        {1004, ETASK_FINISHED, true},   {1005, ETASK_FINISHED, false},  {1005, ETASK_CANACCEPT, true},
        {1006, ETASK_FINISHED, false},  {1006, ETASK_CANACCEPT, true},  {1007, ETASK_CANACCEPT, false},
        {1008, ETASK_CANACCEPT, false}, {4242, ETASK_CANACCEPT, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.same, m_page->IsFindSameNpc(c.task, c.state, "N_Smith")) << c.task << " state " << c.state;
    }
}

TEST_F(TaskIndexTest, ALowLevelHidesTheTaskButKeepsItsSuccessor)
{
    Role(1, 10);
    EXPECT_EQ(std::string::npos, OnNpc("N_Smith").find("1003:"));
    EXPECT_FALSE(m_page->IsFindSameNpc(1003, ETASK_CANACCEPT, "N_Smith"));
    EXPECT_FALSE(m_page->IsTaskOnNpc(1003, "N_Smith"));
    // The successor is answered from the row alone, without the level check that hides the task
    // from the NPC queries.
    EXPECT_EQ(1004u, m_page->GetTaskNextTaskId(1003));
    Role(1, 30);
    EXPECT_NE(std::string::npos, OnNpc("N_Smith").find("1003:1002"));
    EXPECT_TRUE(m_page->IsFindSameNpc(1003, ETASK_CANACCEPT, "N_Smith"));
    EXPECT_EQ(1004u, m_page->GetTaskNextTaskId(1003));
    EXPECT_EQ(1002u, m_page->GetTaskNextTaskId(1001));
    EXPECT_EQ(0u, m_page->GetTaskNextTaskId(1004));
}

TEST_F(TaskIndexTest, PrerequisiteChainsAndRowsLeftOut)
{
    struct Case {
        uint32_t task;
        std::map<uint32_t, uint32_t> pre;
    };
    // The walk follows PRETASKID until it meets 0: 1003 leads to 1002, then 1001, and stops. The
    // starting task is not in its own list unless a loop leads back to it, as with 1010.
    const Case cases[] = {
        {1003, {{1001, 1001}, {1002, 1002}}},
        {1001, {}},
        {1010, {{1010, 1010}, {1011, 1011}}},  // a loop in the table ends at an id already taken
        {1007, {}},
        {4242, {}},
    };
    for (const Case& c : cases) {
        std::map<uint32_t, uint32_t> out{{9, 9}};
        m_page->GetTaskPreTaskList(c.task, out);
        EXPECT_EQ(c.pre, out) << c.task;
    }
    // Deleted rows and rows of type 0 are nowhere.
    for (uint32_t id : {1007u, 1008u}) {
        // Row 1007 names 1008 as its successor and row 1008 names 1009, so a 0 here shows that the
        // row itself was left out.
        EXPECT_EQ(0u, m_page->GetTaskNextTaskId(id)) << id;
        EXPECT_FALSE(m_page->IsFindSameNpc(id, ETASK_FINISHED, "N_Smith")) << id;
        EXPECT_EQ(0u, m_page->taskNpcs.count(id)) << id;
    }
    ASSERT_EQ(2u, m_page->tasksByType.size());
    EXPECT_EQ(1001u, m_page->tasksByType.at(1).tasks.begin()->first) << "the lowest main task";
    // These are 1001, 1002 and 1003; the deleted 1007 is of type 1 too but is not counted.
    EXPECT_EQ(3u, m_page->tasksByType.at(1).tasks.size());
    // The index keeps the mentor's name as the table has it; the occupation comes in only when a
    // query is made.
    EXPECT_EQ(1u, m_page->tasksByNpc.count(kIndexMentor));
}

}  // namespace
