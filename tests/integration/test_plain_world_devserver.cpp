// The plain world (devserver --world and nothing else) answers what a new
// player's taps ask, in process: each case enters the town through the role
// page's start button, taps its way from the town to the request and waits
// for what the player sees: a page, a notice or a control's state.

#include <gtest/gtest.h>

#include <jansson.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

#include "DevServerProcess.h"
#include "PageTap.h"
#include "SecondClient.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "LuaInterface/ToLuaScript.h"
#include "interface/activities/BountyMissionPage.h"
#include "interface/activities/HuodongPage.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/dungeons/MiningPage1.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/dungeons/TeamCopyroomSelectPage.h"
#include "interface/dungeons/WorldBossPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/PlayersinfoPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/hud/NpcTalkBoxPage.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/login/VersionUpdatePage.h"
#include "interface/social/AddfriendPage.h"
#include "interface/social/FriendPage.h"
#include "interface/social/MailListPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/MyTeamMiniPage.h"
#include "interface/social/MyTeamPage.h"
#include "interface/social/PopUpPage.h"
#include "interface/social/TeamListPage.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxLanguage/vxLanguage.h"
#include "vxModel/vxModelManager.h"

namespace {

class integration_plain_world;

struct PlainCase {
    const char* name;
    // The taps from the town to the request and what they show; a failure
    // names the step that showed nothing.
    std::function<::testing::AssertionResult(integration_plain_world&)> play;
};

::testing::AssertionResult Missing(const char* what) { return ::testing::AssertionFailure() << what; }

class integration_plain_world : public WorldScenario, public ::testing::WithParamInterface<PlainCase> {
public:
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");
        // The global hosts the loading makes: the town's NPCs run their touches
        // in the common-skill script, their talks in the page script.
        m_pManager->SetGlobalScript(GameManager::GLOBAL_SCRIPT_SKILL, NewHost(false, "public_lua/commonskill.lua"));
        m_pManager->SetGlobalScript(GameManager::GLOBAL_SCRIPT_PAGE, NewHost(true, "interface/CommonPage.lua"));
    }
    void TearDown() override
    {
        for (vx::ui::Dialog* p : std::initializer_list<vx::ui::Dialog*>{
                 m_pInterface->GetMyGameUnionInfoPage(), m_pInterface->GetBountyMissionPage(),
                 m_pInterface->GetNewSceneSelectPage(), m_pInterface->GetMailListPage(),
                 m_pInterface->GetAddfriendPage(), m_pInterface->GetFriendPage(), m_pInterface->GetTeamListPage(),
                 m_pInterface->GetMyTeamPage(), m_pInterface->GetTeamCopyroomSelectPage(),
                 m_pInterface->GetHuodongPage(), m_pInterface->GetNpcTalkBox(), m_pInterface->GetWorldBossPage()}) {
            if (p && p->IsVisible()) p->Close();
        }
        // The team a case joined is not the next test's.
        m_pInterface->GetMyTeamPage()->FreshMyTeam(CMyTeamPage::tagMyTeamInfo{});
        if (m_pInterface->GetMyTeamMiniPage()->IsVisible()) m_pInterface->GetMyTeamMiniPage()->Close();
        m_pManager->SetGlobalScript(GameManager::GLOBAL_SCRIPT_PAGE, nullptr);
        m_pManager->SetGlobalScript(GameManager::GLOBAL_SCRIPT_SKILL, nullptr);
        WorldScenario::TearDown();
    }

    // The login, the role page's start button (enter game and the server time
    // ask) and the town.
    ::testing::AssertionResult Enter(DevServerProcess& server)
    {
        m_pServer = &server;
        if (!LogInToGameServer(server.loginPort())) return Missing("login");
        CNewCreateRolePage* roles = m_pInterface->GetNewCreateRolePage();
        if (!FramesUntil([&] { return roles->IsVisible() && !roles->GetRoleInfo().empty(); }))
            return Missing("the role page with the sample role");
        TapPage(178, 1002);
        if (!FramesUntil([&] { return m_pManager->GetGameState() == E_MAINLOOP; }, 2000)) return Missing("the town");
        for (int i = 0; i < 30; ++i) Tick(16);
        return ::testing::AssertionSuccess();
    }

    CPlayer* Self() { return m_pManager->GetMainPlayer(); }
    CScene* Scene() { return m_pManager->GetCurrentScene(); }
    CInterface* Pages() { return m_pInterface; }
    DevServerProcess& Server() { return *m_pServer; }
    void Tap(int slot, unsigned int id) { TapPage(slot, id); }
    bool Until(const std::function<bool()>& done, int frames = 1000) { return FramesUntil(done, frames); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) Tick(16);
    }
    // A tap at a design point (y up), as a finger makes it.
    void TapAt(float x, float y)
    {
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    // A tap on the town activity bar's icon of the activity.
    ::testing::AssertionResult TapIcon(unsigned int activity)
    {
        RECTF rc;
        if (!m_pInterface->GetLuaActivityPage()->GetActivityControlRectf(activity, rc)) return Missing("the icon");
        TapAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
        return ::testing::AssertionSuccess();
    }
    bool Shown(vx::ui::Dialog* page) { return FramesUntil([&] { return page->IsVisible(); }); }
    // Whether the notice band held the text (its part before any "%") at some frame until now.
    bool Told(int textId)
    {
        std::string want = vx::language::GetStringByID(textId);
        want = want.substr(0, want.find('%'));
        return !want.empty() && FramesUntil([&] {
            for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) {
                if (p.strText.find(want) != std::string::npos) return true;
            }
            return false;
        });
    }
    // The label of the talk box's option button, "" when it is hidden.
    std::string Option(unsigned int id)
    {
        vx::ui::Window* w = m_pInterface->GetNpcTalkBox()->GetControl(id);
        return w && w->IsVisible() ? w->GetWindowText() : "";
    }
    // The quest tracker's first line tapped: the walk to its NPC ends in his talk.
    ::testing::AssertionResult TalkAtTracker()
    {
        NpcTalkBoxPage* talk = m_pInterface->GetNpcTalkBox();
        Tap(21, 2000);
        if (!FramesUntil([&] { return talk->IsVisible(); }, 1500)) return Missing("the NPC's talk");
        return ::testing::AssertionSuccess();
    }

    // The stage page of stage 1001 and its 挑战: the stage loaded with its two monsters.
    ::testing::AssertionResult EnterStage()
    {
        m_pInterface->GetNewSceneSelectPage()->Open(1001, 0, 1, 0, 0);
        if (!Shown(m_pInterface->GetNewSceneSelectPage())) return Missing("the stage page");
        Tap(181, 4002);
        if (!FramesUntil([&] {
                CScene* s = Scene();
                return s && s->GetSceneID() == 1001 && s->GetIsSceneLoadFinish() && s->GetMonsterByID(1) &&
                       s->GetMonsterByID(2);
            }, 3000))
            return Missing("stage 1001 with its monsters");
        return ::testing::AssertionSuccess();
    }
    // The player's blows bring the stage's monsters down, the key one last.
    void KillTheMonsters()
    {
        for (uint32_t id : {1u, 2u}) {
            CMonster* m = Scene()->GetMonsterByID(id);
            if (!m || m->GetHP() == 0) continue;
            m->SetHP(0);
            Scene()->OnShapeDied(m, Self());
            Frames(2);
        }
    }
    // A second login of the account: the role list (1/5) and the role data (1/9) it is sent, as JSON.
    ::testing::AssertionResult LogInAgain(json_t** list, json_t** data)
    {
        SecondClient again(m_pServer->gamePort());
        if (!again.LogIn(versionupdate::GetLogicServerInfo().strToken)) return Missing("the second login");
        const std::string roles = again.WaitFor(5);
        if (!again.Send(WireHead(8) + WireU32(Self()->GetID()))) return Missing("the second entry");
        const std::string role = again.WaitFor(9);
        *list = Inflated(roles, 10, 18);
        *data = Inflated(role, 6, 10);
        if (!*list || !*data) return Missing("the role list and role data");
        return ::testing::AssertionSuccess();
    }

private:
    // The zlib block of a command (its length at lengthAt, the block from blockAt) as JSON; null when unreadable.
    static json_t* Inflated(const std::string& cmd, size_t lengthAt, size_t blockAt)
    {
        if (cmd.size() < blockAt) return nullptr;
        uint32_t zipped = 0;
        std::memcpy(&zipped, cmd.data() + lengthAt, 4);
        if (blockAt + zipped > cmd.size()) return nullptr;
        std::string text(1 << 20, '\0');
        uLongf n = text.size();
        if (uncompress(reinterpret_cast<Bytef*>(&text[0]), &n, reinterpret_cast<const Bytef*>(cmd.data() + blockAt),
                       zipped) != Z_OK)
            return nullptr;
        return json_loadb(text.data(), n, 0, nullptr);
    }
    static CToLuaScript* NewHost(bool pagePackage, const char* file)
    {
        auto* host = new CToLuaScript(pagePackage);
        host->ExecuteScriptFile(file);
        return host;
    }
    DevServerProcess* m_pServer = nullptr;
};

std::string Text(int id)
{
    const char* s = vx::language::GetStringByID(id);
    return s ? s : "";
}

constexpr unsigned int kActList = 3, kActBounty = 7, kActFriend = 10, kActUnion = 11, kActTeam = 12;

const PlainCase kCases[] = {
    // The town bar's clock sign: the server answers the role page's time ask
    // and the clock beside the sign tells the time.
    {"the_clock_beside_its_sign",
     [](integration_plain_world& t) {
         vx::ui::Window* clock = t.Pages()->GetEssentialInformation()->GetControl(1003);
         if (!clock) return Missing("the clock");
         if (!t.Until([&] { return !std::string(clock->GetWindowText()).empty(); }))
             return Missing("the clock's time");
         return ::testing::AssertionSuccess();
     }},
    // 公会: the union the role wears (1/149 and 1/156 answered), its event
    // log (1/161) with the first info ask only: three lines, opened again.
    {"the_union_the_role_wears",
     [](integration_plain_world& t) {
         CMyGameUnionInfoPage* page = t.Pages()->GetMyGameUnionInfoPage();
         if (!t.TapIcon(kActUnion)) return Missing("the union icon");
         if (!t.Shown(page)) return Missing("the own union page");
         if (page->m_stUnionInfo.strName != "Dawn Guard") return Missing("the worn union's name");
         if (!t.Until([&] { return page->m_vMemberList.size() == 3u; })) return Missing("its three members");
         if (!t.Until([&] { return page->m_vRecord.size() == 3u; })) return Missing("its three records");
         page->Close();
         const size_t asks = t.Server().grep("recv game 1/156").size();
         if (!t.TapIcon(kActUnion) || !t.Shown(page)) return Missing("the own union page again");
         if (!t.Until([&] { return t.Server().grep("recv game 1/156").size() > asks; })) return Missing("its asks");
         t.Frames(60);
         if (page->m_vRecord.size() != 3u) return Missing("the same three records");
         return ::testing::AssertionSuccess();
     }},
    // 悬赏: four tasks; the refresh is paid and draws new stars; an accepted
    // task's 前往 opens its stage.
    {"the_bounty_list",
     [](integration_plain_world& t) {
         CBountyMissionPage* page = t.Pages()->GetBountyMissionPage();
         if (!t.TapIcon(kActBounty)) return Missing("the bounty icon");
         if (!t.Shown(page)) return Missing("the bounty page");
         if (!t.Until([&] { return t.Self()->GetHuntTasks().size() == 4u; })) return Missing("four bounty tasks");
         const uint32_t gold = t.Self()->GetGold();
         const int star = t.Self()->GetHuntTasks().begin()->second->star;
         t.Tap(111, 4001);
         if (!t.Until([&] { return t.Self()->GetGold() == gold - 10; })) return Missing("the refresh's price");
         if (!t.Until([&] { return t.Self()->GetHuntTasks().begin()->second->star == star % 5 + 1; }))
             return Missing("the refreshed stars");
         t.Tap(111, 4002);
         if (!t.Until([&] {
                 vx::ui::Window* go = page->GetControl(4005);
                 return go && go->IsVisible();
             }))
             return Missing("the accepted task's 前往");
         t.Tap(111, 4005);
         if (!t.Shown(t.Pages()->GetNewSceneSelectPage())) return Missing("the task's stage");
         return ::testing::AssertionSuccess();
     }},
    // 邮件: three mails; the first one with goods opens and its gold is taken.
    {"the_mailbox",
     [](integration_plain_world& t) {
         CMailListPage* page = t.Pages()->GetMailListPage();
         t.Tap(20, 4000);
         if (!t.Shown(page)) return Missing("the mail page");
         if (!t.Until([&] { return page->m_mapMail.size() == 3u; })) return Missing("three mails");
         // Rows list the newest first: the third is the welcome mail (50 gold, experience).
         t.Tap(101, 3002);
         if (!t.Until([&] {
                 vx::ui::Window* take = page->GetControl(2008);
                 return take && take->IsVisible();
             }))
             return Missing("the welcome mail's goods");
         const uint32_t gold = t.Self()->GetGold();
         t.Tap(101, 2008);
         if (!t.Until([&] { return t.Self()->GetGold() == gold + 50; })) return Missing("the mail's gold");
         return ::testing::AssertionSuccess();
     }},
    // 好友 → 添加好友 → 搜索 with the name box empty: refused, and told.
    {"a_name_search_without_a_name",
     [](integration_plain_world& t) {
         if (!t.TapIcon(kActFriend)) return Missing("the friend icon");
         if (!t.Shown(t.Pages()->GetFriendPage())) return Missing("the friend page");
         t.Tap(40, 5000);
         if (!t.Shown(t.Pages()->GetAddfriendPage())) return Missing("the add-friend page");
         t.Tap(61, 8001);
         if (!t.Told(199302)) return Missing("the refusal's notice");
         return ::testing::AssertionSuccess();
     }},
    // 组队 → a team copy's team challenge → 加入队伍 with no team picked is
    // told; a picked team is joined, where 准备 says so and waits.
    {"joining_a_team_and_ready",
     [](integration_plain_world& t) {
         if (!t.TapIcon(kActTeam)) return Missing("the team icon");
         if (!t.Shown(t.Pages()->GetTeamCopyroomSelectPage())) return Missing("the team copies");
         // What the room card's 进入 opens: the stage page of team copy 1301.
         t.Pages()->GetTeamCopyroomSelectPage()->Close();
         t.Pages()->GetNewSceneSelectPage()->Open(1301, 0, 1, 0, CNewSceneSelectPage::PAGEOPENFROM_TEAMCOPY);
         t.Tap(181, 4006);
         CTeamListPage* list = t.Pages()->GetTeamListPage();
         if (!t.Until([&] { return list->IsVisible() && list->m_mapTeam.size() == 2u; })) return Missing("the teams");
         t.Tap(52, 9001);
         if (!t.Told(199301)) return Missing("the pick-a-team notice");
         if (!list->IsVisible()) return Missing("the list kept open");
         t.Tap(52, 7001);
         t.Tap(52, 9001);
         CMyTeamPage* team = t.Pages()->GetMyTeamPage();
         if (!t.Until([&] { return team->IsVisible() && team->IsMeInTeam(0) == 1; })) return Missing("the team");
         t.Tap(53, 9002);
         if (!t.Until([&] { return t.Server().grep("devserver: team line 30701").size() == 1u; }))
             return Missing("the ready line");
         if (!t.Until([&] { return !team->GetControl(9002)->IsEnable(); })) return Missing("准备 waiting");
         return ::testing::AssertionSuccess();
     }},
    // The main line: the merchant's talk counts and takes the first task,
    // then gives the second (拜见商人); its tracker line walks to the mentor,
    // whose talk counts it.
    {"the_second_main_quest",
     [](integration_plain_world& t) {
         CPlayer* me = t.Self();
         for (int step = 1; step <= 3; ++step) {
             if (!t.TalkAtTracker()) return Missing("the merchant's talk");
             if (t.Option(2000) != Text(10721)) return Missing("继续 in his talk");
             t.Tap(23, 2000);
             if (!t.Until([&] { return me->GetTaskPross(1000) == step; })) return Missing("a step of task 1000");
         }
         if (!t.TalkAtTracker() || t.Option(2000) != Text(10937)) return Missing("交付 in his talk");
         t.Tap(23, 2000);
         if (!t.Until([&] { return me->GetTaskState(1000) == ETASK_SHELLOUT; })) return Missing("task 1000 in");
         if (!t.TalkAtTracker() || t.Option(2000) != Text(10936)) return Missing("接受 of task 1001");
         t.Tap(23, 2000);
         if (!t.Until([&] { return me->GetCurMainTaskId() == 1001 && me->GetTaskState(1001) == ETASK_RUNNING; }))
             return Missing("task 1001 running");
         CMonster* mentor = t.Scene() ? t.Scene()->GetMonsterByID(1011) : nullptr;
         if (!mentor) return Missing("the mentor in the town");
         if (!t.TalkAtTracker()) return Missing("the mentor's talk");
         if (std::fabs(me->GetPosX() - mentor->GetPosX()) > 2.5f) return Missing("the walk to the mentor");
         if (t.Option(2000) != Text(10721)) return Missing("继续 in the mentor's talk");
         t.Tap(23, 2000);
         if (!t.Until([&] { return me->GetTaskState(1001) == ETASK_FINISHED; })) return Missing("task 1001 done");
         return ::testing::AssertionSuccess();
     }},
    // 活动 → 魔兽入侵 and 迷之矿洞: 前往 walks to the merchant, whose talk
    // offers both: the world boss page, the walk to the mine and its dig.
    {"the_merchant_offers_the_invasion_and_the_mine",
     [](integration_plain_world& t) {
         CHuodongPage* list = t.Pages()->GetHuodongPage();
         NpcTalkBoxPage* talk = t.Pages()->GetNpcTalkBox();
         for (int row = 0; row < 2; ++row) {
             if (!t.TapIcon(kActList)) return Missing("the activity icon");
             if (!t.Shown(list)) return Missing("the activity list");
             vx::ui::Window* first = list->GetControl(2001);
             float x = 0.0f, y = 0.0f;
             WindowCentre(*first, &x, &y);
             t.TapAt(x, y - 91.0f * row);
             t.Tap(85, 2004);
             if (!t.Until([&] { return talk->IsVisible(); }, 1500)) return Missing("the merchant's talk");
             // His task's option first (继续), then the invasion, then the mine.
             if (t.Option(3003) != Text(196660) || t.Option(3004) != Text(196662))
                 return Missing("the two activities in his talk");
             t.Tap(23, row == 0 ? 3003 : 3004);
             if (row == 0) {
                 if (!t.Shown(t.Pages()->GetWorldBossPage())) return Missing("the world boss page");
                 t.Pages()->GetWorldBossPage()->Close();
             }
         }
         if (!t.Until([&] { return t.Server().grep("devserver: send game 1/127").size() == 1u; }, 1500)) {
             CMiningPage1* m = t.Pages()->GetMiningPage1();
             return Missing("the dig at the mine") << " at " << t.Self()->GetPosX() << "," << t.Self()->GetPosY()
                                                   << " target " << m->m_fTargetX << "," << m->m_fTargetY
                                                   << " walking " << m->m_bWalking;
         }
         if (!t.Shown(t.Pages()->GetMiningPage1())) return Missing("the mining page");
         return ::testing::AssertionSuccess();
     }},
    // 悬赏: an accepted task's 前往 leads to stage 1001; the monsters the
    // player brings down there count for it, on the bounty list and the tracker.
    {"a_bounty_counts_the_kills_in_its_stage",
     [](integration_plain_world& t) {
         CBountyMissionPage* page = t.Pages()->GetBountyMissionPage();
         if (!t.TapIcon(kActBounty)) return Missing("the bounty icon");
         if (!t.Shown(page)) return Missing("the bounty page");
         if (!t.Until([&] { return t.Self()->GetHuntTasks().size() == 4u; })) return Missing("four bounty tasks");
         t.Tap(111, 4002);
         const taskItem* task = t.Self()->GetHuntTasks().begin()->second;
         if (!t.Until([&] { return task->state == ETASK_RUNNING; })) return Missing("the accepted task");
         page->Close();
         if (!t.EnterStage()) return Missing("the task's stage");
         t.KillTheMonsters();
         if (!t.Until([&] { return t.Self()->GetHuntTasks().begin()->second->process == 2; }))
             return Missing("two kills counted") << ": " << t.Self()->GetHuntTasks().begin()->second->process;
         if (t.Self()->GetHuntTasks().begin()->second->state != ETASK_RUNNING) return Missing("the task still running");
         return ::testing::AssertionSuccess();
     }},
    // A won stage's experience raises the role to level 13: the team it
    // creates, the players nearby and a new login (its role list and role
    // data) all show it at level 13 with the experience it holds.
    {"a_level_risen_in_a_stage_holds_everywhere",
     [](integration_plain_world& t) {
         CPlayer* me = t.Self();
         if (me->GetLevel() != 12) return Missing("the sample role at level 12");
         if (!t.EnterStage()) return Missing("the stage");
         t.KillTheMonsters();
         if (!t.Until([&] { return me->GetLevel() == 13; }, 3000)) return Missing("level 13 after the stage");
         // 组队 → a team copy's team challenge → 创建队伍: the team's only member, the role.
         t.Pages()->GetNewSceneSelectPage()->Open(1301, 0, 1, 0, CNewSceneSelectPage::PAGEOPENFROM_TEAMCOPY);
         t.Tap(181, 4006);
         if (!t.Shown(t.Pages()->GetTeamListPage())) return Missing("the team list");
         t.Tap(52, 9000);
         CMyTeamPage* team = t.Pages()->GetMyTeamPage();
         if (!t.Until([&] { return team->m_team.members.size() == 1u; })) return Missing("the created team");
         if (team->m_team.members[0].nLevel != 13) return Missing("the leader at level 13");
         json_t* list = nullptr;
         json_t* data = nullptr;
         const ::testing::AssertionResult again = t.LogInAgain(&list, &data);
         const long listed = list ? json_integer_value(json_object_get(json_array_get(list, 0), "level")) : 0;
         json_t* base = data ? json_object_get(data, "rolebase") : nullptr;
         const long level = json_integer_value(json_object_get(base, "level"));
         const long exp = json_integer_value(json_object_get(base, "exp64"));
         json_decref(list);
         json_decref(data);
         if (!again) return again;
         if (listed != 13) return Missing("the role list at level 13") << ": " << listed;
         if (level != 13 || exp != static_cast<long>(me->GetExp())) return Missing("the role data at level 13 with its experience") << ": " << level << ", " << exp;
         return ::testing::AssertionSuccess();
     }},
    // 好友 → a friend's row → 查看信息: the player shown is the one the friend
    // list lists (occupation, level, fight power).
    {"a_friends_information_is_the_friend_listed",
     [](integration_plain_world& t) {
         const s_friend* briar = t.Self()->GetFriend(7002);
         if (!briar) return Missing("Briar among the friends");
         if (!t.TapIcon(kActFriend)) return Missing("the friend icon");
         if (!t.Shown(t.Pages()->GetFriendPage())) return Missing("the friend page");
         t.Frames(30);
         t.Tap(40, 4100);
         if (!t.Shown(t.Pages()->GetPopUpPage())) return Missing("the friend's menu");
         t.Tap(36, 1000);
         CPlayersinfoPage* info = t.Pages()->GetPlayersinfoPage();
         if (!t.Until([&] { return info->IsVisible() && info->GetPlayer(); })) return Missing("the information page");
         CPlayer* shown = info->GetPlayer();
         if (std::strcmp(shown->GetName(), "Briar") != 0) return Missing("Briar shown");
         if (static_cast<int32_t>(shown->GetPlayerProperty().occ) != briar->occ || shown->GetLevel() != briar->level ||
             shown->GetFightPowerValue() != briar->power)
             return Missing("the friend as listed") << ": occupation " << shown->GetPlayerProperty().occ << ", level "
                                                    << shown->GetLevel() << ", power " << shown->GetFightPowerValue();
         return ::testing::AssertionSuccess();
     }},
};

TEST_P(integration_plain_world, answers_and_shows)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(Enter(server)) << server.log();
    EXPECT_TRUE(GetParam().play(*this)) << server.log();
}

// The main line's task 1003 (通过副本传送进入第一章的试炼) is done once
// the role enters chapter 1's stage 1001, its destination.
TEST_F(integration_plain_world, the_main_task_of_a_stage_is_done_on_entering_it)
{
    DevServerProcess server({"--world", "--map-task"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(Enter(server)) << server.log();
    CPlayer* me = Self();
    ASSERT_TRUE(Until([&] { return me->GetCurMainTaskId() == 1003 && me->GetTaskState(1003) == ETASK_RUNNING; }))
        << server.log();
    ASSERT_TRUE(EnterStage()) << server.log();
    EXPECT_TRUE(Until([&] { return me->GetTaskState(1003) == ETASK_FINISHED; })) << server.log();
    EXPECT_EQ(me->GetTaskPross(1003), 1);
}

INSTANTIATE_TEST_SUITE_P(cases, integration_plain_world, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

}  // namespace
