// Role progress and notice messages through the real dispatch: circle tasks
// and the remembered NPC's touch, bounty tasks, the bag after a change,
// titles of the role and of others, achievements, announcements in the
// marquee, voice announcements and voice data saved as records, a learnt
// skill, the activity board and gift claims, and damaged messages that
// change nothing.

#include <fstream>
#include <string>
#include <vector>

#include "FeatureMsgSupport.h"
#include "interface/activities/BountyMissionPage.h"
#include "interface/activities/GameActivityNotice.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/equipment/WashRefinePage.h"
#include "interface/growth/AchievementPage.h"
#include "interface/growth/TitlePage.h"
#include "interface/hud/PublicNotifyPage.h"
#include "interface/items/BackpackPage.h"
#include "interface/social/ChatRoomPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Monster.h"
#include "vxTool/SpeexPlayer.h"

extern "C" {
#include <lua.h>
#include "game/GameServices.h"
}

namespace {

// 1/94 quest progress.
MsgBytes Quest(int32_t task, int32_t add, int32_t state)
{
    // The fields sit back to back from byte 6, so the last one ends at 10 + 4 + 4 = 18, the size
    // given. The finished message is moved out of the temporary before the statement ends.
    return std::move(MsgBytes(94, 18).i32(6, task).i32(10, add).i32(14, state));
}

// 1/240 with bounty records of (id, progress, state, star, target).
MsgBytes Bounty(const std::vector<std::vector<int32_t>>& tasks)
{
    // Ten bytes come before the records and each record takes 20, so two tasks make 50 bytes.
    // Field k of record i lies at 10 + 20i + 4k: the star (k = 3) of the second record is at 42.
    // Each inner vector must hold at least five values, as the loop indexes them unchecked.
    MsgBytes m(240, 10 + 20 * tasks.size());
    m.u32(6, static_cast<uint32_t>(tasks.size()));
    for (size_t i = 0; i < tasks.size(); ++i) {
        for (size_t k = 0; k < 5; ++k) m.i32(10 + 20 * i + 4 * k, tasks[i][k]);
    }
    return m;
}

// A 136-byte title record.
std::string TitleRec(uint32_t value, const std::string& name, uint32_t state)
{
    // MsgBytes serves here as a plain byte buffer, and only its bytes are returned, for Titles to
    // append. The name has bytes 4 to 131, 128 in all, before the state at 132.
    MsgBytes r(0, 136);
    r.u32(0, value).text(4, name).u32(132, state);
    return r.b;
}

// 1/144 for the role id with the worn title and the records.
MsgBytes Titles(int32_t op, uint32_t role, const std::string& worn, const std::vector<std::string>& records)
{
    // The worn title fills bytes 22 to 149 and the records start at 154, so a message with two
    // records is 154 + 2 * 136 = 426 bytes long. The tests below use op 0 to add, 1 to replace the
    // whole set and 2 to delete.
    MsgBytes m(144, 154);
    m.i32(6, op).u32(10, role).u32(14, static_cast<uint32_t>(records.size()));
    m.u32(18, 7).text(22, worn).u32(150, 2);
    for (const std::string& r : records) m.append(r);
    return m;
}

// 1/141 with sub-progress records of (key, value, flag).
MsgBytes Achievement(int32_t id, int32_t state, int32_t progress, int32_t points,
                     const std::vector<std::vector<int32_t>>& steps)
{
    // A step record is 9 bytes, two numbers and a flag byte, so from the second record on the
    // numbers are not aligned. With two steps the second starts at 39, has its flag at 47 and ends
    // the message at 48.
    MsgBytes m(141, 30 + 9 * steps.size());
    m.i32(6, id).i32(10, state).i32(14, 0).i32(18, progress).u32(22, static_cast<uint32_t>(steps.size()));
    m.i32(26, points);
    for (size_t i = 0; i < steps.size(); ++i) {
        m.i32(30 + 9 * i, steps[i][0]).i32(34 + 9 * i, steps[i][1]).u8(38 + 9 * i, static_cast<uint8_t>(steps[i][2]));
    }
    return m;
}

// 1/99: format id, value, argument count, arguments, raw length and raw bytes.
MsgBytes Notice(int32_t textID, int32_t count, const std::vector<std::string>& args, int32_t rawLength = 0,
                const std::string& raw = "")
{
    // Five argument slots of 128 bytes follow byte 18, which puts the raw length at 18 + 640 = 658
    // and the raw bytes at 662. The count and the raw length are passed apart from the data, so
    // that a test can declare more or less than it sends. The fixed 3 at byte 10 is the value
    // checked at the end of the marquee test.
    MsgBytes m(99, 662);
    m.i32(6, textID).i32(10, 3).i32(14, count);
    for (size_t i = 0; i < args.size() && i < 5; ++i) m.text(18 + 128 * i, args[i]);
    m.i32(658, rawLength).append(raw);
    return m;
}

// 1/124: voice id, declared length and the bytes that follow.
MsgBytes VoiceData(const std::string& id, int32_t length, const std::string& data)
{
    // The id has 64 bytes from 6 to 69, so the length lies at 70 and the data starts at 74. The
    // length is not taken from the data, which lets the tests make the two disagree.
    MsgBytes m(124, 74);
    m.text(6, id).i32(70, length).append(data);
    return m;
}

// Fixture for the tests below. It adds the skill script, the title catalogue and a cleared marquee
// and chat to the base set-up, and helpers that read results back from Lua, the marquee list and
// the writable folder.
class ProgressMsgTest : public FeatureMsgTest {
protected:
    // The base set-up runs first because the lines after it already use the manager and the
    // interface.
    void SetUp() override
    {
        FeatureMsgTest::SetUp();
        // NpcCalls and LuaInt look up this script through the manager, so it has to be registered
        // under GLOBAL_SCRIPT_SKILL before either is called.
        CToLuaScript* pScript = new CToLuaScript(false);
        pScript->ExecuteScriptFile("public_lua/commonskill.lua");
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_SKILL, pScript);
        m_pManager->SetNpc(nullptr);
        m_pNotify = m_pInterface->GetPublicNotifyPage();
        m_pNotify->m_listNotify.clear();
        m_pInterface->GetChatRoomPage()->ClearMsg();
        // The new-title test needs the catalogue: only a title found there is toasted, and its
        // image set and icon are checked too.
        m_pInterface->GetTitlePage()->ReadTitleCsvData();
        // Messages raise these two flags, and the tests tell a raised flag from an untouched one
        // only if both start out false.
        m_pManager->m_bShowNewTitle = false;
        m_pManager->m_bShowAchievementPic = false;
    }
    // Undoes this class's own state before the base tears down what it stands on. Playback is
    // stopped first, since the voice data test ends with a clip started.
    void TearDown() override
    {
        cc::SpeexPlayer::shareMySpeexPlayer()->stopPlay();
        m_pManager->SetNpc(nullptr);
        m_pNotify->m_listNotify.clear();
        FeatureMsgTest::TearDown();
    }

    // How often the common skill script's NPC touch of that name ran.
    int NpcCalls(const char* pszName)
    {
        // The table and then its field are pushed, so two values must be popped to leave the Lua
        // stack as it was. A name absent from the table reads as nil, which lua_tointeger turns
        // into 0, so a touch without an entry counts as not run.
        lua_State* L = m_pManager->GetGlobalScript(gm::GLOBAL_SCRIPT_SKILL)->GetLuaState();
        lua_getglobal(L, "npccalls");
        lua_getfield(L, -1, pszName);
        const int n = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 2);
        return n;
    }
    // Reads a global number from the same script. One push is matched by one pop, and an undefined
    // global reads as 0.
    int LuaInt(const char* pszName)
    {
        lua_State* L = m_pManager->GetGlobalScript(gm::GLOBAL_SCRIPT_SKILL)->GetLuaState();
        lua_getglobal(L, pszName);
        const int n = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return n;
    }
    // Every NPC is built from id 101 and then given its own id, before it enters the scene, where
    // the test later deletes it by that id. The check is an EXPECT because a googletest ASSERT
    // can't be used in a function that returns a value.
    CMonster* AddNpc(uint32_t id)
    {
        CMonster* npc = new CMonster();
        EXPECT_TRUE(npc->CreateByID(101, true, false));
        npc->SetID(id);
        npc->SetPosXY(3.0f, -2.0f);
        m_pScene->AddObject(npc);
        return npc;
    }
    // Copies the texts in list order, so that one comparison covers their number, order and
    // content.
    std::vector<std::string> Marquee() const
    {
        std::vector<std::string> texts;
        for (const CPublicNotifyPage::PublicNotify& n : m_pNotify->m_listNotify) texts.push_back(n.strText);
        return texts;
    }
    // Opened as binary so that the bytes compare exactly on every platform. A missing file gives
    // an empty string, which differs from the non-empty data the tests expect.
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(m_writable.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // True when the file can be opened for reading, even if it is empty.
    bool Exists(const std::string& name) const { return std::ifstream(m_writable.file(name)).good(); }

    // Borrowed from the interface in SetUp and not deleted here.
    CPublicNotifyPage* m_pNotify = nullptr;
};

}  // namespace

// ---- Quests ----

TEST_F(ProgressMsgTest, CircleTasksMarkTheirRoleVariable)
{
    // The cases sit on the lower bound: 1999999 is the last id that leaves no variable and 2000000
    // the first that does. Each id has its own variable name, such as CircleTask_2000000, so the
    // cases can't affect each other.
    struct Case {
        int32_t task;
        bool bMarked;
    } cases[] = {{2000000, true}, {1999999, false}, {2000001, true}};
    for (const Case& c : cases) {
        const std::string var = "CircleTask_" + std::to_string(c.task);
        Feed(Quest(c.task, 1, 1));
        // Both checks are needed: the number alone can't tell a missing variable from one saved as
        // 0.
        EXPECT_EQ(m_pPlayer->HasVar(var.c_str()), c.bMarked) << c.task;
        EXPECT_EQ(m_pPlayer->GetVarInt(var.c_str()), c.bMarked ? 1 : 0) << c.task;
    }
}

// The touch needs three things at once: a remembered NPC, task 2000001 and state 4. Each of the
// first three steps lacks just one of them.
TEST_F(ProgressMsgTest, FinishedCircleTaskRunsTheRememberedNpcsTouch)
{
    CMonster* npc = AddNpc(39);
    struct Step {
        const char* name;
        bool bRemember;
        int32_t task;
        int32_t state;
        int calls;
    } steps[] = {
        {"no NPC remembered", false, 2000001, 4, 0},
        {"another state", true, 2000001, 3, 0},
        {"another circle task", true, 2000000, 4, 0},
        {"task 2000001 reaches state 4", true, 2000001, 4, 1},
    };
    for (const Step& s : steps) {
        m_pManager->SetNpc(s.bRemember ? npc : nullptr);
        Feed(Quest(s.task, 1, s.state));
        // The count adds up over the whole test, so the last step's 1 also shows that no earlier
        // step ran the touch.
        EXPECT_EQ(NpcCalls("npc_touch_037"), s.calls) << s.name;
    }
    // The touch saw the id given to AddNpc, 39, although the function name ends in 037, so that
    // name is not built from the NPC's id.
    EXPECT_EQ(LuaInt("npctouched"), 39);

    // The remembered NPC left the scene: nothing dangles, nothing runs.
    m_pScene->DeleteChildObject(TYPE_MONSTER, 39);
    Feed(Quest(2000001, 1, 4));
    // Still the one call from the loop above.
    EXPECT_EQ(NpcCalls("npc_touch_037"), 1);
}

TEST_F(ProgressMsgTest, BountyTasksAreStoredByPosition)
{
    CBountyMissionPage* page = m_pInterface->GetBountyMissionPage();
    // Key 0 selects the first position, the one that the second list overwrites.
    page->m_nSelectedKey = 0;
    Feed(Bounty({{501, 2, 1, 3, 5}, {502, 0, 0, 1, 4}}));
    // A reference to the role's own container, so the checks after the second message see the
    // updated records.
    const auto& tasks = m_pPlayer->GetHuntTasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks.at(0)->id, 501);
    EXPECT_EQ(tasks.at(0)->process, 2);
    EXPECT_EQ(tasks.at(0)->star, 3);
    EXPECT_EQ(tasks.at(0)->target, 5);
    EXPECT_EQ(tasks.at(1)->id, 502);
    // Kept to compare addresses later. Equal values alone would not show whether the record was
    // updated or replaced by a new one.
    const taskItem* first = tasks.at(0);
    // A later list updates the stored record in place.
    Feed(Bounty({{503, 4, 2, 1, 5}}));
    EXPECT_EQ(tasks.at(0), first);
    EXPECT_EQ(tasks.at(0)->id, 503);
    EXPECT_EQ(tasks.at(0)->state, 2);
    // The page's buttons follow the selected task: complete, so handed in.
    EXPECT_TRUE(page->m_bShelloutAnim);
    // The button passes either when it is hidden or when the page has no control 4002.
    EXPECT_FALSE(page->GetControl(4002) && page->GetControl(4002)->IsVisible());
}

// ---- Bag and equipment ----

TEST_F(ProgressMsgTest, BagMessageRebuildsTheBagRows)
{
    const std::string json =
        R"({"bags":{"equip":[],"bags":["g-1"]},)"
        R"("items":[{"uid":"g-1","item":{"origname":"sword_01","uuid":"g-1",)"
        R"("propertyarray":[{"pid":101,"pvalue":3}]}}]})";
    CBackpackPage* bag = m_pInterface->GetBackpackPage();
    bag->m_vGoods.clear();

    // A text that does not parse changes nothing.
    Feed(MsgBytes(95, 10).append("{\"bags\":").append(std::string(1, '\0')));
    // The feed above cuts the JSON off after its first key. Both the role's goods and the page's
    // rows are checked, as the message fills both.
    EXPECT_EQ(m_pPlayer->GetGoodsByID("g-1"), nullptr);
    EXPECT_TRUE(bag->m_vGoods.empty());

    // Without its zero byte the text ends with the message.
    Feed(MsgBytes(95, 10).append(json));
    ASSERT_NE(m_pPlayer->GetGoodsByID("g-1"), nullptr);
    ASSERT_EQ(bag->m_vGoods.size(), 1u);
    EXPECT_EQ(bag->m_vGoods[0].strUUID, "g-1");
    // The amount comes from property 101, whose pvalue in the text is 3.
    EXPECT_EQ(bag->m_vGoods[0].nAmount, 3);
}

TEST_F(ProgressMsgTest, EquipmentRefreshShowsTheWashResult)
{
    CWashRefinePage* wash = m_pInterface->GetWashRefinePage();
    // The page knows its item only by this id, so the test can set it before the role owns such an
    // item.
    wash->m_strGoodsID = "w-1";
    wash->m_anim = {};
    // The kept item is not owned: nothing plays.
    Feed(MsgBytes(74, 6));
    EXPECT_EQ(wash->m_anim.dwAnimID, 0u);
    Feed(MsgBytes(95, 10).append(
        R"({"bags":{"equip":[],"bags":["w-1"]},"items":[{"uid":"w-1","item":{"origname":"sword_01","uuid":"w-1",)"
        R"("propertyarray":[{"pid":101,"pvalue":1}]}}]})"));
    // The same bytes as the first refresh, but the bag now holds w-1. The animation is checked
    // after both this message and 1/92.
    Feed(MsgBytes(74, 6));
    Feed(MsgBytes(92, 6));
    EXPECT_EQ(wash->m_anim.dwAnimID, CWashRefinePage::kSuccessAnim);
    wash->m_anim = {};
}

// ---- Titles ----

TEST_F(ProgressMsgTest, NewTitlesOfTheRoleAreToastedOnce)
{
    // The toast shows the catalogue's text for the title, language string 39812, and not the key
    // "Hunter" sent in the message.
    const std::string toast = "恭喜你获得称号【" + std::string(vx::language::GetStringByID(39812)) + "】";
    m_pPlayer->SaveVarInt("mainbar_hicon_1", 1);
    // The open titles page follows the role's title in use.
    CTitlePage* page = m_pInterface->GetTitlePage();
    // Opened before the message, so a changed worn key shows that the message itself updated the
    // visible page.
    page->Open();
    ASSERT_TRUE(page->IsVisible());
    EXPECT_EQ(page->GetWornKey(), "");

    // Op 0 adds two titles, one in the catalogue and one not. Both are stored, but only the first
    // gives a toast.
    Feed(Titles(0, 7001, "Hunter", {TitleRec(9, "Hunter", 2), TitleRec(1, "Nameless", 0)}));
    EXPECT_TRUE(Prompted(toast));
    EXPECT_EQ(Prompts().size(), 1u) << "a title the catalogue does not know is added quietly";
    EXPECT_TRUE(m_pManager->m_bShowNewTitle);
    EXPECT_EQ(m_pManager->m_nTitleImageSet, 5);
    EXPECT_EQ(m_pManager->m_nTitleIcon, 40);
    EXPECT_STREQ(m_pPlayer->GetCurTitle().szTitle, "Hunter");
    EXPECT_EQ(m_pPlayer->GetTitles().size(), 2u);
    EXPECT_EQ(m_pPlayer->GetShownTitles().count("Hunter"), 1u);
    EXPECT_EQ(page->GetWornKey(), "Hunter");
    page->Close();

    // Held already: overwritten without a toast.
    m_pInterface->GetPromptPage()->m_listPrompt.clear();
    // Titles are keyed by name, so the record with value 12 replaces the one with 9.
    Feed(Titles(0, 7001, "Hunter", {TitleRec(12, "Hunter", 2)}));
    EXPECT_TRUE(Prompts().empty());
    EXPECT_EQ(m_pPlayer->GetTitle("Hunter")->dwValue, 12u);

    // Deletion goes by name alone: the record carries value 0, while the stored title had 1.
    Feed(Titles(2, 7001, "Hunter", {TitleRec(0, "Nameless", 0)}));
    EXPECT_EQ(m_pPlayer->GetTitles().size(), 1u);
    // Replacing with no records leaves the role without titles.
    Feed(Titles(1, 7001, "", {}));
    EXPECT_TRUE(m_pPlayer->GetTitles().empty());
    EXPECT_TRUE(m_pPlayer->GetShownTitles().empty());
}

TEST_F(ProgressMsgTest, TitlesOfOtherPlayers)
{
    CPlayer* bram = NewPlayer(7002, "Bram", 2.0f);
    m_pScene->AddObject(bram);
    // The steps build on each other: every list of held titles is what remains after all messages
    // so far. The last one names role 7099, who is not in the scene, and must leave Bram as empty
    // as the step before did.
    struct Step {
        const char* name;
        MsgBytes msg;
        std::vector<std::string> held;
    } steps[] = {
        {"add", Titles(0, 7002, "Hunter", {TitleRec(9, "Hunter", 2), TitleRec(3, "Wanderer", 0)}),
         {"Hunter", "Wanderer"}},
        {"delete", Titles(2, 7002, "Hunter", {TitleRec(0, "Wanderer", 0)}), {"Hunter"}},
        {"replace", Titles(1, 7002, "Guardian", {TitleRec(1, "Guardian", 2)}), {"Guardian"}},
        {"replace with none", Titles(1, 7002, "", {}), {}},
        {"not in the scene", Titles(1, 7099, "Hunter", {TitleRec(1, "Hunter", 2)}), {}},
    };
    for (const Step& s : steps) {
        Feed(s.msg);
        std::vector<std::string> held;
        for (const auto& t : bram->GetTitles()) held.push_back(t.first);
        EXPECT_EQ(held, s.held) << s.name;
    }
    // Titles of others give no toast and never end up with the player's own.
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(m_pPlayer->GetTitles().empty());
}

// ---- Achievements ----

TEST_F(ProgressMsgTest, AchievementRecordsPointsAndThePopup)
{
    m_pManager->m_eGameState = E_FIGHTLOOP;
    CAchievementPage* page = m_pInterface->GetAchievementPage();
    page->Open(false, 0, 0, -1, nullptr);
    ASSERT_TRUE(page->IsVisible());
    // Finds an entry by id, or null. It is called again after each message instead of keeping the
    // pointer, as the page may rebuild its list. The return type is spelled out because the two
    // returns, a pointer and nullptr, would not deduce to one type.
    auto listed = [page](int id) -> const CAchievementPage::ACHIMENTINFORMATION* {
        for (const auto& e : page->GetList()) {
            if (e.nID == id) return &e;
        }
        return nullptr;
    };

    // Id 0 changes only the points.
    Feed(Achievement(0, 2, 5, 40, {}));
    // The message has state 2, so the missing record and popup below come from the id 0 and not
    // from an unfinished state.
    EXPECT_EQ(m_pPlayer->GetAchpoint(), 40);
    EXPECT_TRUE(m_pPlayer->GetAchievements().empty());
    EXPECT_FALSE(m_pManager->m_bShowAchievementPic);

    // Steps are stored under their key: the record (2, 9, 1) becomes step 2 with curstep 9 and
    // breach set.
    Feed(Achievement(12, 1, 3, 45, {{1, 3, 0}, {2, 9, 1}}));
    ASSERT_EQ(m_pPlayer->GetAchievements().count(12), 1u);
    const stAchieveInfo& info = m_pPlayer->GetAchievements().at(12);
    EXPECT_EQ(info.steps.at(2).curstep, 9);
    EXPECT_TRUE(info.steps.at(2).breach);
    EXPECT_EQ(listed(12), nullptr) << "a hidden achievement is not listed";
    Feed(Achievement(14, 1, 0, 45, {{1, 2, 0}}));
    ASSERT_NE(listed(14), nullptr);
    // The message's own progress field is 0, so the 2 can only come from the step record (1, 2,
    // 0).
    EXPECT_EQ(listed(14)->nProgress, 2) << "step 1's progress";
    EXPECT_EQ(listed(14)->nState, 1);
    EXPECT_FALSE(m_pManager->m_bShowAchievementPic);

    // The popup comes with the change from state 1 to 2. The same message sent again below finds
    // state 2 already stored and raises nothing.
    Feed(Achievement(12, 2, 4, 50, {{1, 4, 1}}));
    EXPECT_TRUE(m_pManager->m_bShowAchievementPic) << "reached now";
    EXPECT_EQ(m_pPlayer->GetAchState(12), 2);
    // The page takes the record's reward flag (0 here), not its time (7).
    Feed(Achievement(14, 2, 7, 50, {{1, 3, 1}}));
    EXPECT_EQ(listed(14)->nState, 2);
    EXPECT_EQ(listed(14)->byRewardTaken, 0);
    page->Close();
    // Lowered by hand, or the check after the repeated message could not tell a new popup from the
    // old one.
    m_pManager->m_bShowAchievementPic = false;
    Feed(Achievement(12, 2, 4, 50, {{1, 4, 1}}));
    EXPECT_FALSE(m_pManager->m_bShowAchievementPic) << "reached before: no second popup";
}

// ---- Announcements ----

TEST_F(ProgressMsgTest, AnnouncementsReachTheMarquee)
{
    const std::string five = "恭喜Aster在天坛中击败Bram，获得金币和宝石";
    // The character takes three bytes in UTF-8, so the text is 4,097 bytes long. A cut at 4,095
    // would keep one byte of it; the partial character is dropped and 4,094 letters remain.
    const std::string longRaw = std::string(4094, 'a') + "中";  // the character crosses byte 4,095
    // Format id 0 takes the raw text, another id the formatted one. Text 193300 has one conversion
    // and 193301 has five; with count 2 the latter is shown unfilled. An empty list means that
    // nothing was queued, which differs from the single empty entry that count 6 gives.
    struct Case {
        const char* name;
        MsgBytes msg;
        std::vector<std::string> marquee;
    } cases[] = {
        {"raw length 0", Notice(0, 0, {}, 0, "hello"), {}},
        {"raw text", Notice(0, 0, {}, 5, "hello world"), {"hello"}},
        {"raw length past the message", Notice(0, 0, {}, 400, "short"), {"short"}},
        {"raw text cut at its zero byte", Notice(0, 0, {}, 9, std::string("ab\0cdefgh", 9)), {"ab"}},
        {"raw text cut inside a character", Notice(0, 0, {}, 4, "ab中"), {"ab"}},
        {"raw text over 4,095 bytes", Notice(0, 0, {}, 5000, longRaw), {std::string(4094, 'a')}},
        {"count 0 keeps %s", Notice(193300, 0, {"Bram"}), {"系统公告：%s"}},
        {"count 1", Notice(193300, 1, {"Bram"}), {"系统公告：Bram"}},
        {"count 5", Notice(193301, 5, {"Aster", "天坛", "Bram", "金币", "宝石"}), {five}},
        {"fewer arguments than conversions", Notice(193301, 2, {"Aster", "天坛"}),
         {"恭喜%s在%s中击败%s，获得%s和%s"}},
        {"an argument is no format", Notice(193300, 1, {"%s%n%s"}), {"系统公告：%s%n%s"}},
        {"count 6 gives an empty entry", Notice(193300, 6, {"Bram"}), {""}},
    };
    for (const Case& c : cases) {
        m_pNotify->m_listNotify.clear();
        Feed(c.msg);
        EXPECT_EQ(Marquee(), c.marquee) << c.name;
    }
    // The last case leaves its empty entry in the list, so back() is valid, and even that entry
    // carries the value 3 from byte 10.
    ASSERT_FALSE(m_pNotify->m_listNotify.empty());
    EXPECT_EQ(m_pNotify->m_listNotify.back().nValue, 3);
    EXPECT_TRUE(m_pNotify->IsVisible());
}

// ---- Voice ----

TEST_F(ProgressMsgTest, VoiceAnnouncementOfAChatChannel)
{
    // Sender at 15, receiver at 79, voice id at 143, seconds at 207, VIP level at 10.
    MsgBytes m(123, 215);
    // The three names and ids take 64 bytes each: 15 + 64 = 79, 79 + 64 = 143 and 143 + 64 = 207,
    // where the seconds begin.
    m.u32(6, 7002).i32(10, 3).u8(14, 2).text(15, "Bram").text(79, "Aster").text(143, "v-77");
    m.i32(207, 12).i32(211, 3);
    Feed(m);
    // A message of channel 2 is filed in the private list and, as the last check shows, in the
    // list of all messages too.
    const auto& voices = m_pInterface->GetChatRoomPage()->m_vPrivateMsg;
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].strName, "Bram");
    EXPECT_EQ(voices[0].strToName, "Aster");
    EXPECT_EQ(voices[0].nChannel, 2);
    EXPECT_EQ(voices[0].nVipLevel, 3);
    ASSERT_EQ(voices[0].vContent.size(), 1u);
    EXPECT_EQ(voices[0].vContent[0].nType, 4);
    EXPECT_EQ(voices[0].vContent[0].strVoiceID, "v-77");
    EXPECT_EQ(voices[0].vContent[0].nVoiceSeconds, 12);
    EXPECT_EQ(m_pInterface->GetChatRoomPage()->m_vAllMsg.size(), 1u);
}

TEST_F(ProgressMsgTest, VoiceDataIsSavedUnderItsIdAndPlayed)
{
    const std::string data(300, '\x11');
    // Each entry breaks one rule for the id or the length. Length 301 is a single byte more than
    // the 300 sent, and the resize to 72 leaves only half of the length field at bytes 70 to 73.
    struct Refused {
        const char* name;
        MsgBytes msg;
    } refused[] = {
        {"path in the id", VoiceData("../x", 300, data)},
        {"separator in the id", VoiceData("a/b", 300, data)},
        {"empty id", VoiceData("", 300, data)},
        {"length 0", VoiceData("v-9", 0, data)},
        {"negative length", VoiceData("v-9", -1, data)},
        {"length past the message", VoiceData("v-9", 301, data)},
        {"header cut", std::move(VoiceData("v-9", 300, "").resize(72))},
    };
    for (const Refused& r : refused) {
        Feed(r.msg);
        EXPECT_FALSE(Exists("v-9.spx")) << r.name;
    }
    // The ids with a path would write elsewhere than v-9.spx, so their targets are checked on
    // their own, one of them outside the writable folder.
    EXPECT_FALSE(std::ifstream(m_writable.path() + "/../x.spx").good());
    EXPECT_FALSE(Exists("a/b.spx"));

    // An id of 63 characters is the longest; one that fills its 64 bytes without a zero is refused.
    const std::string id63(63, 'k');
    Feed(VoiceData(id63, 300, data));
    EXPECT_EQ(ReadFile(id63 + ".spx"), data);
    Feed(VoiceData(std::string(64, 'q'), 300, data));
    EXPECT_FALSE(Exists(std::string(64, 'q') + ".spx"));

    // Only 200 of the 300 bytes sent are declared, so the file must end at 200. This valid message
    // comes after the refused ones, which rely on v-9.spx not existing yet.
    Feed(VoiceData("v-9", 200, data));
    EXPECT_EQ(ReadFile("v-9.spx"), data.substr(0, 200)) << "exactly the declared bytes";
    EXPECT_EQ(m_pInterface->GetChatRoomPage()->m_strPlayingVoiceID, "v-9");
}

// ---- Skills, board and gifts ----

TEST_F(ProgressMsgTest, SkillBoardAndGifts)
{
    // Skill 101 goes into slot 2 and starts at level 1.
    Feed(MsgBytes(73, 14).i32(6, 2).i32(10, 101));
    EXPECT_EQ(m_pPlayer->GetSkillID(2), 101);
    EXPECT_EQ(m_pPlayer->GetSkillLevel(101), 1);

    CGameActivityNotice* board = m_pInterface->GetGameActivityNoticePage();
    board->ShowWindow(false);
    // Fed before any activity is stored, as the same message must open the board once one is.
    Feed(MsgBytes::Ext(257, 10));
    EXPECT_FALSE(board->IsVisible()) << "no activity: the board stays shut";
    const std::string xml = "<n><activity><content type=\"str\"><textcontent desc=\"x\"/></content></activity></n>";
    // The declared size counts from byte 22, and the text starts at 487, which is 465 bytes
    // further on. That leaves one byte after the text inside the declared 466 plus its length.
    Feed(MsgBytes::Ext(274, 22 + 466 + xml.size())
             .i32(10, 1).i32(14, 77).u32(18, static_cast<uint32_t>(466 + xml.size()))
             .u8(342, 1).text(487, xml));
    Feed(MsgBytes::Ext(257, 10));
    EXPECT_TRUE(board->IsVisible());
    // Removes the stored activity and closes the board and its popup, so that neither carries over
    // into the gift checks.
    m_pManager->m_mapActivity.clear();
    board->ShowWindow(false);
    vx::ui::Manager::GetInstance()->EndPopup();

    // A shown gift 6 that the server has just counted as claimed.
    CGiftBagListPage* gifts = m_pInterface->GetGiftBagListPage();
    gifts->m_mapShowGifts.clear();
    // The entry's key is 1 but its gift index is 6, so the claim message, which carries 6, has to
    // match the index and not the key.
    gifts->m_mapShowGifts[1].index = 6;
    m_pPlayer->SaveVarInt("GIFT_6_NUM", 1);
    Feed(MsgBytes::Ext(280, 18).i32(10, 6).i32(14, 0));
    EXPECT_FALSE(gifts->m_mapShowGifts[1].bgot) << "not claimed";
    // Differs from the message before only in its last field, 1 for claimed instead of 0.
    Feed(MsgBytes::Ext(280, 18).i32(10, 6).i32(14, 1));
    EXPECT_TRUE(gifts->m_mapShowGifts[1].bgot);
    gifts->m_mapShowGifts.clear();
}

// ---- Damaged messages ----

TEST_F(ProgressMsgTest, DamagedMessagesChangeNothing)
{
    m_pPlayer->SaveVarInt("mainbar_hicon_1", 1);
    CBackpackPage* bag = m_pInterface->GetBackpackPage();
    bag->m_vGoods.clear();
    CGiftBagListPage* gifts = m_pInterface->GetGiftBagListPage();
    gifts->m_mapShowGifts.clear();
    gifts->m_mapShowGifts[1].index = 6;
    // The same set-up under which the whole claim message works in the test above, so only the cut
    // can keep the gift unclaimed.
    m_pPlayer->SaveVarInt("GIFT_6_NUM", 1);
    // The cut 1/73 message names slot 0, so that slot's value is noted first and compared after
    // each case.
    const int emptySlot = m_pPlayer->GetSkillID(0);
    const std::string data(64, 'd');
    // Sizes are cut or counts raised just past what is there, such as 154 + 135 bytes where one
    // title needs 154 + 136. The count 2^31 tests the arithmetic as well: times 20 it is a
    // multiple of 2^32, so a 32-bit product would wrap to 0 and seem to fit.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"1/240 count past the records", Bounty({{501, 1, 1, 1, 1}}).u32(6, 2).b},
        {"1/240 count 2^31", Bounty({}).u32(6, 0x80000000u).b},
        {"1/240 count cut", MsgBytes(240, 8).b},
        {"1/95 no text", MsgBytes(95, 10).b},
        {"1/95 header cut", MsgBytes(95, 6).b},
        {"1/144 one record short", Titles(1, 7001, "Hunter", {TitleRec(1, "Hunter", 2)}).resize(154 + 135).b},
        {"1/144 count -1", Titles(1, 7001, "Hunter", {}).i32(14, -1).b},
        {"1/144 worn title cut", MsgBytes(144, 100).b},
        {"1/141 steps past the message", Achievement(12, 2, 1, 70, {{1, 1, 1}}).u32(22, 2).b},
        {"1/141 step count 2^31", Achievement(12, 2, 1, 70, {}).u32(22, 0x80000000u).b},
        {"1/141 points cut", MsgBytes(141, 28).b},
        {"1/99 raw length field cut", MsgBytes(99, 660).b},
        {"1/99 arguments cut", MsgBytes(99, 200).i32(6, 193300).i32(14, 1).b},
        {"1/124 length field cut", VoiceData("v-5", 64, data).resize(72).b},
        {"1/124 length past the message", VoiceData("v-5", 65, data).b},
        {"1/124 length -2^31", VoiceData("v-5", INT32_MIN, data).b},
        {"1/73 cut", MsgBytes(73, 12).i32(6, 0).b},
        {"280 cut", MsgBytes::Ext(280, 16).i32(10, 6).b},
        {"1/123 cut", MsgBytes(123, 210).u8(14, 2).b},
    };
    // Nothing is reset between the cases, so every check runs against all messages fed so far, and
    // the first name to fail is the message that got through.
    for (const Case& c : cases) {
        Feed(c.bytes);
        EXPECT_TRUE(m_pPlayer->GetHuntTasks().empty()) << c.name;
        EXPECT_TRUE(m_pPlayer->GetTitles().empty()) << c.name;
        EXPECT_TRUE(m_pPlayer->GetAchievements().empty()) << c.name;
        // The damaged achievement messages with a points field carry 70, so points taken before
        // the steps were checked would show here.
        EXPECT_EQ(m_pPlayer->GetAchpoint(), 0) << c.name;
        EXPECT_TRUE(m_pNotify->m_listNotify.empty()) << c.name;
        EXPECT_TRUE(bag->m_vGoods.empty()) << c.name;
        EXPECT_FALSE(Exists("v-5.spx")) << c.name;
        EXPECT_TRUE(m_pInterface->GetChatRoomPage()->m_vAllMsg.empty()) << c.name;
        EXPECT_EQ(m_pPlayer->GetSkillID(0), emptySlot) << c.name;
        EXPECT_FALSE(gifts->m_mapShowGifts[1].bgot) << c.name;
    }
    // One check after the loop is enough, as the test itself never lowers the flag.
    EXPECT_FALSE(m_pManager->m_bShowNewTitle);
}
