// A request the server refuses, or one the client cannot make, tells the
// player what happened: in process against devserver's sample world, each
// case makes the request the way its page does and waits for the text in the
// notice band (or the message box that answers it).

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "PageTap.h"
#include "WorldScenario.h"
#include "LuaInterface/ToLuaScript.h"
#include "game/GameServices.h"
#include "interface/activities/ConversionCodePage.h"
#include "interface/activities/HuodongPage.h"
#include "interface/arena/YanWuChangPage.h"
#include "interface/arena/SiDouRoomPage.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/dungeons/LimitKill.h"
#include "interface/dungeons/SpiderCavesPage.h"
#include "interface/dungeons/SuppliesPlunderedPage.h"
#include "interface/equipment/EquipUpgradePage.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/social/UnionHallPage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxEditBox.h"

namespace {

class integration_refusals_told;

struct RefusalCase {
    const char* name;
    std::vector<std::string> server;  // devserver switches after --world
    // The player's request; false when the way to it was not there.
    std::function<::testing::AssertionResult(integration_refusals_told&)> ask;
    int textId;    // the language text told (cut before its first "%")
    bool msgBox;   // told by the message box instead of the notice band
};

class integration_refusals_told : public WorldScenario, public ::testing::WithParamInterface<RefusalCase> {
public:
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");
        // The page script host the town's loading makes (the goods' use steps run there).
        auto* page = new CToLuaScript(true);
        page->ExecuteScriptFile("interface/CommonPage.lua");
        m_pManager->SetGlobalScript(GameManager::GLOBAL_SCRIPT_PAGE, page);
    }
    void TearDown() override
    {
        for (vx::ui::Dialog* p : std::initializer_list<vx::ui::Dialog*>{
                 m_pInterface->GetSpiderCavesPage(), m_pInterface->GetEndlessTrialPage(),
                 m_pInterface->GetSiDouRoomPage(), m_pInterface->GetSuppliesPlunderedPage(),
                 m_pInterface->GetConversionCodePage(), m_pInterface->GetUnionHallPage(),
                 m_pInterface->GetGoodDesc2Page(), m_pInterface->GetEquipUpgradePage(),
                 m_pInterface->GetYanWuChangPage(), m_pInterface->GetLimitKillPage(),
                 m_pInterface->GetHuodongPage(), m_pInterface->GetMsgBoxPage()}) {
            if (p && p->IsVisible()) p->Close();
        }
        m_pInterface->GetFreshRoleAttributePage()->ShowWindow(false);
        m_pManager->SetGlobalScript(GameManager::GLOBAL_SCRIPT_PAGE, nullptr);
        WorldScenario::TearDown();
    }

    CPlayer* Self() { return m_pManager->GetMainPlayer(); }
    void Tap(int slot, unsigned int id) { TapPage(slot, id); }
    bool Until(const std::function<bool()>& done) { return FramesUntil(done); }
    CInterface* Pages() { return m_pInterface; }
    // The uuid of the first bag goods of the key, "" when none.
    std::string BagGoods(const char* orig)
    {
        for (int i = 0; i < CPlayer::kBagSlots; ++i) {
            if (const CGoods* g = Self()->GetGoodsInBag(i); g && std::string(g->GetOrigName()) == orig)
                return g->GetUUID();
        }
        return "";
    }

    // Whether the notice band holds the text (its part before any "%").
    bool Told(int textId) const
    {
        std::string want = vx::language::GetStringByID(textId);
        want = want.substr(0, want.find('%'));
        if (want.empty()) return false;
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) {
            if (p.strText.find(want) != std::string::npos) return true;
        }
        return false;
    }
    bool Boxed(int textId) const
    {
        const CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
        return box->IsVisible() && box->m_strText == vx::language::GetStringByID(textId);
    }
};

::testing::AssertionResult Visible(vx::ui::Dialog* page, const char* what)
{
    if (page && page->IsVisible()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " did not open";
}

// The gift code typed into the code page and sent.
::testing::AssertionResult UseCode(integration_refusals_told& t, const char* code)
{
    CConversionCodePage* page = t.Pages()->GetConversionCodePage();
    page->Open();
    auto* box = dynamic_cast<vx::ui::EditBox*>(page->GetControl(1003));
    if (!page->IsVisible() || !box) return Visible(nullptr, "the gift code box");
    box->InsertText(code);
    t.Tap(136, 2000);
    return ::testing::AssertionSuccess();
}

const RefusalCase kCases[] = {
    {"spider_cave_entry", {},
     [](integration_refusals_told& t) {
         CSpiderCavesPage* page = t.Pages()->GetSpiderCavesPage();
         page->Open();
         if (!Visible(page, "the spider caves")) return Visible(page, "the spider caves");
         t.Tap(138, 1012);
         return ::testing::AssertionSuccess();
     },
     199100, false},
    {"tower_continue", {"--refuse-tower"},
     [](integration_refusals_told& t) {
         CEndlessTrialPage* page = t.Pages()->GetEndlessTrialPage();
         page->Open();
         if (!page->IsVisible()) return Visible(page, "the tower");
         t.Tap(97, 3002);
         return ::testing::AssertionSuccess();
     },
     199101, false},
    {"overlord_entry", {},
     [](integration_refusals_told& t) {
         CSiDouRoomPage* page = t.Pages()->GetSiDouRoomPage();
         page->Open();
         if (!page->IsVisible()) return Visible(page, "the overlord room");
         t.Tap(171, 1002);
         return ::testing::AssertionSuccess();
     },
     180170, false},
    {"cart_robbery", {"--escort"},
     [](integration_refusals_told& t) {
         CSuppliesPlunderedPage* page = t.Pages()->GetSuppliesPlunderedPage();
         page->Open();
         if (!t.Until([&] { return page->GetControl(2013) && page->GetControl(2013)->IsVisible(); }))
             return ::testing::AssertionFailure() << "no cart to rob";
         t.Tap(118, 2013);
         return ::testing::AssertionSuccess();
     },
     199102, false},
    {"notice_board_entry", {"--var", "function_gameactivitynotice=1"},
     [](integration_refusals_told& t) {
         // What the board's "参加" button runs.
         t.Self()->ExcuteScriptFunction("activity_test", "double exp");
         return ::testing::AssertionSuccess();
     },
     199105, false},
    {"gift_code_used", {"--code-result", "2"}, [](integration_refusals_told& t) { return UseCode(t, "VEIL2026"); },
     11537, false},
    {"gift_code_taken", {}, [](integration_refusals_told& t) { return UseCode(t, "VEIL2026"); }, 11536, true},
    {"gift_code_unknown", {}, [](integration_refusals_told& t) { return UseCode(t, "NOSUCHCODE"); }, 11544, false},
    {"gift_code_expired", {}, [](integration_refusals_told& t) { return UseCode(t, "VEIL2025"); }, 11545, false},
    {"second_union_donation", {"--union", "--var", "UNION_TYPE=2"},
     [](integration_refusals_told& t) {
         CUnionHallPage* page = t.Pages()->GetUnionHallPage();
         page->Open();
         if (!page->IsVisible()) return Visible(page, "the union hall");
         t.Tap(59, 3000);
         if (!t.Until([&] { return t.Self()->GetVarInt("bulid_donate_num") == 1; }))
             return ::testing::AssertionFailure() << "the first donation was not taken";
         t.Until([&] {
             vx::ui::Window* b = page->GetControl(3000);
             return b && !b->IsEnable();
         });
         // The greyed button, tapped as a player taps it.
         float x = 0.0f, y = 0.0f;
         WindowCentre(*page->GetControl(3000), &x, &y);
         PressAt(x, y);
         ReleaseAt(x, y);
         return ::testing::AssertionSuccess();
     },
     39909, false},
    {"potion_in_town", {},
     [](integration_refusals_told& t) {
         const std::string potion = t.BagGoods("potion_hp");
         if (potion.empty()) return ::testing::AssertionFailure() << "no potion in the bag";
         CGoodDesc2Page* page = t.Pages()->GetGoodDesc2Page();
         page->ShowGoodDesc(potion.c_str(), CGoodDesc2Page::GOODDESC_BAG);
         if (!page->IsVisible()) return Visible(page, "the potion's popup");
         page->TouchFunctionBt(CGoodDesc2Page::BT_USE);
         return ::testing::AssertionSuccess();
     },
     10528, false},
    {"gem_into_a_filled_socket", {},
     [](integration_refusals_told& t) {
         t.Self()->BuyGoodsMore("gem_gj_1:1", 0);
         std::string gem;
         t.Until([&] { return !(gem = t.BagGoods("gem_gj_1")).empty(); });
         if (gem.empty()) return ::testing::AssertionFailure() << "no gem bought";
         // The worn sword carries gems in sockets 1 and 2.
         t.Self()->InlayGem("u-sword-1", gem.c_str(), 2);
         return ::testing::AssertionSuccess();
     },
     199106, false},
    {"upgrade_without_target", {},
     [](integration_refusals_told& t) {
         CFreshRoleAttributePage* role = t.Pages()->GetFreshRoleAttributePage();
         role->ShowWindow(true);
         CEquipUpgradePage* page = t.Pages()->GetEquipUpgradePage();
         page->Open(1, role);
         if (!page->IsVisible()) return Visible(page, "the worn sword's upgrade page");
         t.Tap(184, 5000);
         return ::testing::AssertionSuccess();
     },
     30402, false},
    // The machine city's entries of the day spent (the role's count at three):
    // the activity list's 前往 says so.
    {"machine_city_spent", {"--var", "DW_MUTONG_TODAY_NUM=3"},
     [](integration_refusals_told& t) {
         CHuodongPage* page = t.Pages()->GetHuodongPage();
         page->Open(false);
         if (!page->IsVisible()) return Visible(page, "the activity list");
         for (size_t i = 0; i < page->m_entries.size(); ++i) {
             if (page->m_entries[i].mapId == 973) page->m_nSelected = static_cast<int>(i);
         }
         if (page->m_entries[static_cast<size_t>(page->m_nSelected)].mapId != 973) {
             return ::testing::AssertionFailure() << "no machine city row";
         }
         t.Tap(85, 2004);
         return ::testing::AssertionSuccess();
     },
     11333, false},
    // A scene request for the machine city past the day's three entries is
    // refused by the server as well.
    {"machine_city_request_spent", {"--var", "DW_MUTONG_TODAY_NUM=3"},
     [](integration_refusals_told&) {
         ::EnterScene(973, 0);
         return ::testing::AssertionSuccess();
     },
     199100, false},
};

TEST_P(integration_refusals_told, the_player_is_told)
{
    const RefusalCase& c = GetParam();
    std::vector<std::string> args{"--world"};
    args.insert(args.end(), c.server.begin(), c.server.end());
    DevServerProcess server(args);
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    ASSERT_FALSE(Told(c.textId)) << "told before the request";
    ASSERT_TRUE(c.ask(*this)) << server.log();
    EXPECT_TRUE(FramesUntil([&] { return c.msgBox ? Boxed(c.textId) : Told(c.textId); }))
        << vx::language::GetStringByID(c.textId) << "\n"
        << server.log();
}

INSTANTIATE_TEST_SUITE_P(cases, integration_refusals_told, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

// The wooden-man scenes and limit-kill caves of the sample world are entered
// the way their pages enter them: the server moves the player there and
// counts the entry in the role's variable of the day.
class integration_fights_admitted;

struct AdmissionCase {
    const char* name;
    std::function<::testing::AssertionResult(integration_fights_admitted&)> ask;
    int scene;
    const char* countVar;  // the entries of the day, one after the entry ("" none)
};

class integration_fights_admitted : public WorldScenario, public ::testing::WithParamInterface<AdmissionCase> {
public:
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");
    }
    void TearDown() override
    {
        for (vx::ui::Dialog* p : std::initializer_list<vx::ui::Dialog*>{
                 m_pInterface->GetYanWuChangPage(), m_pInterface->GetLimitKillPage(), m_pInterface->GetHuodongPage(),
                 m_pInterface->GetBasicExercisePage(), m_pInterface->GetMsgBoxPage()}) {
            if (p && p->IsVisible()) p->Close();
        }
        WorldScenario::TearDown();
    }

    CPlayer* Self() { return m_pManager->GetMainPlayer(); }
    void Tap(int slot, unsigned int id) { TapPage(slot, id); }
    CInterface* Pages() { return m_pInterface; }
    bool InScene(int scene)
    {
        return FramesUntil([&] {
            const CScene* s = m_pManager->GetCurrentScene();
            return m_pManager->GetGameState() != E_WAITINGENTERSCENE && s &&
                   static_cast<int>(s->GetSceneID()) == scene && s->GetIsSceneLoadFinish();
        });
    }
};

const AdmissionCase kAdmissions[] = {
    // The drill's 1-star wooden dummy: challenge 1 at difficulty 1, the first
    // card of the deal the town's loading brings.
    {"drill_wooden_dummy",
     [](integration_fights_admitted& t) {
         CYanWuChangPage* page = t.Pages()->GetYanWuChangPage();
         page->Open(true);
         if (!page->IsVisible()) return Visible(page, "the drill ground");
         page->GetEnterLeftYanWuChang();
         return ::testing::AssertionSuccess();
     },
     997, ""},
    // The limit-kill page's default cave for the level-12 role: cave 2.
    {"limit_kill_cave",
     [](integration_fights_admitted& t) {
         CLimitKill* page = t.Pages()->GetLimitKillPage();
         page->Open();
         if (!page->IsVisible()) return Visible(page, "the limit-kill page");
         t.Tap(159, 1012);
         return ::testing::AssertionSuccess();
     },
     1402, "ENTER_HUNTBEAST"},
    // The machine city from the activity list's row: 前往, then the trial
    // entry page's enter button.
    {"machine_city",
     [](integration_fights_admitted& t) {
         CHuodongPage* list = t.Pages()->GetHuodongPage();
         list->Open(false);
         if (!list->IsVisible()) return Visible(list, "the activity list");
         for (size_t i = 0; i < list->m_entries.size(); ++i) {
             if (list->m_entries[i].mapId == 973) list->m_nSelected = static_cast<int>(i);
         }
         t.Tap(85, 2004);
         CBasicExercisePage* page = t.Pages()->GetBasicExercisePage();
         if (!page->IsVisible()) return Visible(page, "the machine city's entry page");
         t.Tap(80, 3014);
         return ::testing::AssertionSuccess();
     },
     973, "DW_MUTONG_TODAY_NUM"},
    // The campaign's first stage, where the main line and the bounty tasks
    // lead: asked for as the stage page's enter button asks.
    {"campaign_stage",
     [](integration_fights_admitted&) {
         ::EnterScene(1001, 0);
         return ::testing::AssertionSuccess();
     },
     1001, ""},
};

TEST_P(integration_fights_admitted, the_player_enters_the_fight)
{
    const AdmissionCase& c = GetParam();
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    const bool counted = *c.countVar != '\0';
    if (counted) {
        EXPECT_EQ(Self()->GetVarInt(c.countVar), 0) << c.countVar;
    }
    ASSERT_TRUE(c.ask(*this)) << server.log();
    EXPECT_TRUE(InScene(c.scene)) << server.log();
    if (counted) {
        EXPECT_EQ(Self()->GetVarInt(c.countVar), 1) << c.countVar;
    }
}

INSTANTIATE_TEST_SUITE_P(cases, integration_fights_admitted, ::testing::ValuesIn(kAdmissions),
                         [](const ::testing::TestParamInfo<AdmissionCase>& i) { return std::string(i.param.name); });

}  // namespace
