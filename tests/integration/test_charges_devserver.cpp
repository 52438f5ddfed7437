// The headless client in the town against devserver: what devserver's answers
// say they charge and give is what the role holds afterwards, on both sides.
// Purchases (the NPC shop, the black market, the score shop) are charged and
// their goods put in the bag; a skill raise takes its 铜 and 灵; a new login
// is sent the role as play left it (the ladder's daily reward among its
// goods); an escort run pays what the escort page promises for its cart; the
// tower, a campaign stage, the team copy (what its stage row says), the
// spider cave and the mentor trial take their stamina, and one the role
// cannot pay for is refused and told; the summon boss's reward claims are
// counted alike on its page and in the boss list.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "PageTap.h"
#include "SecondClient.h"
#include "TempDir.h"
#include "ToolRun.h"
#include "VeilPaths.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "game/PageFunctions.h"
#include "interface/dungeons/FightBossPage.h"
#include "interface/dungeons/SummonBossPage.h"
#include "interface/dungeons/SuppliesToEscortPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/items/ShoppingBlackPage.h"
#include "interface/items/ShoppingScorePage.h"
#include "interface/login/VersionUpdatePage.h"
#include "scene/Player.h"
#include "scene/RoleRecord.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// A role document decoded by roletool with the client's role code; "" when it cannot be had.
std::string RecordOf(const std::string& path)
{
    int status = 0;
    const std::string out =
        RunToolCommand(std::string(ROLETOOL_EXE) + " --assets " + VEIL_SOURCE_DIR + "/assets --record " + path, &status);
    return status == 0 ? out : "";
}

// devserver's own record ("GET /role").
std::string ServerRecord(const DevServerProcess& server, const TempDir& dir)
{
    const std::string doc = dir.file("role.json");
    int status = 0;
    RunToolCommand("curl -fsS -o " + doc + " http://127.0.0.1:" + std::to_string(server.httpPort()) + "/role",
                   &status);
    return status == 0 ? RecordOf(doc) : "";
}

struct StaminaCase;

class integration_charges : public WorldScenario {
public:
    // The fight entered costs its stamina, or, short of it, is refused and told.
    void Stamina(const StaminaCase& c);
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");
    }
    CPlayer* Me() { return m_pManager->GetMainPlayer(); }
    void Send(std::string bytes) { m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size())); }
    // A scene request (1/63): the scene at 10, its level at 14, line 1 at 6.
    void AskScene(uint32_t scene, uint32_t level)
    {
        std::string ask = WireHead(63) + WireU32(1) + WireU32(scene) + WireU32(level);
        ask.resize(67, '\0');
        Send(ask);
    }
};

TEST_F(integration_charges, purchases_are_charged_and_their_goods_delivered)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("charges");
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = Me();
    me->SetLevel(30);

    // The NPC shop: two defence gems at 100 money each.
    const uint32_t money = me->GetMoney();
    const int gems = me->GetGoodsAmountInBags("gem_fy_1");
    me->BuyGoods("gem_fy_1", 2);
    ASSERT_TRUE(FramesUntil([&] { return me->GetGoodsAmountInBags("gem_fy_1") == gems + 2; })) << server.log();
    EXPECT_EQ(me->GetMoney(), money - 200);

    // The black market's offer 32: an attack gem for 30 gold.
    const int64_t gold = static_cast<int64_t>(me->GetGold());
    const int attack = me->GetGoodsAmountInBags("gem_gj_1");
    CShoppingBlackPage* black = m_pInterface->GetShoppingBlackPage();
    OpenBlackShoppingPage(1, 0, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return black->IsVisible() && black->m_nGoodsNum == 8; })) << server.log();
    TapAt(black->BuyRect(1));
    ASSERT_TRUE(FramesUntil([&] { return me->GetGoodsAmountInBags("gem_gj_1") == attack + 1; })) << server.log();
    EXPECT_EQ(static_cast<int64_t>(me->GetGold()), gold - 30);
    black->Close();

    // The score shop's offer 12: an attack gem for 300 points.
    CShoppingScorePage* score = m_pInterface->GetShoppingScorePage();
    OpenScoresShoppingPage(1, 0, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return score->IsVisible() && score->m_data.nCellsInUse == 6; })) << server.log();
    TapAt(score->BuyRect(1));
    ASSERT_TRUE(FramesUntil([&] { return me->GetGoodsAmountInBags("gem_gj_1") == attack + 2; })) << server.log();
    EXPECT_EQ(me->GetVarInt("TOTALSCORES"), 1700);
    score->Close();

    // devserver holds what the client holds.
    EXPECT_EQ(ServerRecord(server, dir), RoleRecordText(*me)) << server.log();
}

TEST_F(integration_charges, a_skill_raise_costs_its_copper_and_critters)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("skillcharge");
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = Me();
    const uint32_t money = me->GetMoney();
    const uint32_t critters = me->GetCritters();
    // Skill 101 (cost type 3) from level 1 to 2: 2,000 money and 10 critters.
    me->UpgradeOldSkill(101);
    ASSERT_TRUE(FramesUntil([&] { return me->GetMoney() == money - 2000; })) << server.log();
    EXPECT_EQ(me->GetCritters(), critters - 10);
    EXPECT_EQ(ServerRecord(server, dir), RoleRecordText(*me)) << server.log();
}

// The arena hub's + buys a challenge at the price its box names: 10 gold,
// then 15; each adds a challenge.
TEST_F(integration_charges, a_bought_arena_challenge_is_paid)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = Me();
    const int64_t gold = static_cast<int64_t>(me->GetGold());
    const int chances = me->GetVarInt("ARENA_CHANCE");
    for (const int paid : {10, 25}) {
        const int bought = me->GetVarInt("ARENA_BUY");
        SendNotifyToServer("s_buyarenafight", "", 1);
        ASSERT_TRUE(FramesUntil([&] { return me->GetVarInt("ARENA_BUY") == bought + 1; })) << server.log();
        EXPECT_EQ(static_cast<int64_t>(me->GetGold()), gold - paid);
    }
    EXPECT_EQ(me->GetVarInt("ARENA_CHANCE"), chances + 2);
}

// A second login of the account after the ladder's daily reward: the role
// data it is sent (1/9) is the role the client holds, the reward among its goods.
TEST_F(integration_charges, a_new_login_is_sent_the_goods_play_gave)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("relogin");
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = Me();
    const int swords = me->GetGoodsAmountInBags("sword_01");
    const int potions = me->GetGoodsAmountInBags("potion_hp");
    Send(WireHead(247) + WireU32(296));
    // Each sword its own item, then the potions onto their stack.
    ASSERT_TRUE(FramesUntil([&] {
        return me->GetGoodsAmountInBags("sword_01") == swords + 2 && me->GetGoodsAmountInBags("potion_hp") > potions;
    })) << server.log();

    SecondClient again(server.gamePort());
    ASSERT_TRUE(again.LogIn(versionupdate::GetLogicServerInfo().strToken));
    ASSERT_FALSE(again.WaitFor(7).empty()) << server.log();
    ASSERT_TRUE(again.Send(WireHead(8) + WireU32(me->GetID())));
    const std::string data = again.WaitFor(9);
    ASSERT_GE(data.size(), 10u) << server.log();
    uint32_t zipped = 0;
    std::memcpy(&zipped, data.data() + 6, 4);
    ASSERT_LE(10u + zipped, data.size());
    std::string doc(1 << 20, '\0');
    uLongf n = doc.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(&doc[0]), &n, reinterpret_cast<const Bytef*>(data.data() + 10), zipped),
              Z_OK);
    doc.resize(n);
    const std::string path = dir.file("login.json");
    std::ofstream(path, std::ios::binary) << doc;
    EXPECT_EQ(RecordOf(path), RoleRecordText(*me)) << server.log();
}

TEST_F(integration_charges, an_escort_run_pays_what_the_page_promises)
{
    DevServerProcess server({"--world", "--open-fights"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = Me();
    const uint32_t money = me->GetMoney();
    // The escort of a one-star cart (start 1/247 sub-id 103: avoid war 0 at 10,
    // the star at 14, no text), then its arrival in the run's scene.
    Send(WireHead(247) + WireU32(103) + WireU32(0) + WireU32(1) + WireU32(0));
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("escort run scene 2007").empty(); })) << server.log();
    SendNotifyToServer("notify_escort_arrived", "", 1);
    ASSERT_TRUE(FramesUntil([&] { return me->GetMoney() != money; })) << server.log();
    // data/dartvehicle.csv: the one-star cart's "baseIncome", the figure the page shows.
    EXPECT_EQ(me->GetMoney(), money + 1000);
}

// The escort page's refresh (4000) is paid at the price its caption shows,
// counted, and brings another offer.
TEST_F(integration_charges, an_escort_refresh_is_paid_and_offers_other_carts)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CSuppliesToEscortPage* page = m_pInterface->GetSuppliesToEscortPage();
    ASSERT_TRUE(page);
    page->Open();
    ASSERT_TRUE(FramesUntil([&] { return page->IsVisible() && !page->m_vVehicles.empty(); })) << server.log();
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        const uint32_t gold = Me()->GetGold();
        const int price = page->RefreshPrice();
        const int star = page->m_vVehicles[0].star;
        ASSERT_GE(gold, static_cast<uint32_t>(price));
        TapPage(119, 4000);
        ASSERT_TRUE(FramesUntil([&] { return !page->m_vVehicles.empty() && page->m_vVehicles[0].star != star; }))
            << server.log();
        ASSERT_TRUE(FramesUntil([&] { return Me()->GetGold() != gold; })) << server.log();
        EXPECT_EQ(Me()->GetGold(), gold - static_cast<uint32_t>(price));
        EXPECT_EQ(Me()->GetVarInt("FM_VEHICLE_REFRESH_TIME"), n + 1);
    }
    page->Close();
}

struct StaminaCase {
    std::vector<std::string> server;
    void (*enter)(integration_charges&);
    int cost;  // 0: refused
};

void Tower(integration_charges&) { SendNotifyToServer("s_starttower", "1", 1); }
void TeamCopy(integration_charges& t) { t.AskScene(1301, 0); }
void CampaignStage(integration_charges& t) { t.AskScene(1001, 0); }
void SpiderCave(integration_charges& t) { t.AskScene(1502, 0); }
void MentorTrial(integration_charges& t)
{
    SendNotifyToServer("daoshimonsterdata", "", 1);
    t.AskScene(1114, 0);
}

const std::vector<std::string> kShort = {"--world", "--var", "VIT_POINT=4"};
const StaminaCase kStamina[] = {
    {{"--world"}, &Tower, 5},
    {{"--world"}, &TeamCopy, 10},
    {{"--world", "--open-fights"}, &SpiderCave, 20},
    {{"--world"}, &MentorTrial, 5},
    {kShort, &TeamCopy, 0},
    {kShort, &Tower, 0},
    {{"--world"}, &CampaignStage, 5},
    {kShort, &CampaignStage, 0},
};

void integration_charges::Stamina(const StaminaCase& c)
{
    DevServerProcess server(c.server);
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = Me();
    const int before = me->GetVarInt("VIT_POINT");
    ASSERT_GT(before, 0);
    m_pInterface->GetPromptPage()->m_listPrompt.clear();
    c.enter(*this);
    if (c.cost > 0) {
        ASSERT_TRUE(FramesUntil([&] { return me->GetVarInt("VIT_POINT") != before; })) << server.log();
        EXPECT_EQ(me->GetVarInt("VIT_POINT"), before - c.cost);
    } else {
        ASSERT_TRUE(FramesUntil([&] { return Prompted(10864); })) << server.log();
        EXPECT_EQ(me->GetVarInt("VIT_POINT"), before);
    }
}

TEST_F(integration_charges, a_tower_run_takes_its_stamina) { Stamina(kStamina[0]); }
TEST_F(integration_charges, the_team_copy_takes_its_stamina) { Stamina(kStamina[1]); }
TEST_F(integration_charges, the_spider_cave_takes_its_stamina) { Stamina(kStamina[2]); }
TEST_F(integration_charges, the_mentor_trial_takes_its_stamina) { Stamina(kStamina[3]); }
TEST_F(integration_charges, the_team_copy_is_refused_short_of_stamina) { Stamina(kStamina[4]); }
TEST_F(integration_charges, a_tower_run_is_refused_short_of_stamina) { Stamina(kStamina[5]); }
TEST_F(integration_charges, a_campaign_stage_takes_its_stamina) { Stamina(kStamina[6]); }
TEST_F(integration_charges, a_campaign_stage_is_refused_short_of_stamina) { Stamina(kStamina[7]); }

// The tower's stamina is the day's entry fee: going on with the run costs nothing more.
TEST_F(integration_charges, the_towers_run_goes_on_without_another_charge)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = Me();
    const int before = me->GetVarInt("VIT_POINT");
    Tower(*this);
    ASSERT_TRUE(FramesUntil([&] { return me->GetVarInt("VIT_POINT") == before - 5; })) << server.log();
    SendNotifyToServer("s_continuetower", "", 1);
    ASSERT_TRUE(FramesUntil([&] { return server.grep("tower entered on floor").size() == 2; })) << server.log();
    Tick(16);
    EXPECT_EQ(me->GetVarInt("VIT_POINT"), before - 5);
}

// The boss list's summon card and the summon page count the same claims.
TEST_F(integration_charges, summon_boss_claims_agree_on_both_pages)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = Me();
    me->SetLevel(30);  // the summon page's bosses need level 21
    CFightBossPage* list = m_pInterface->GetFightBossPage();
    CSummonBossPage* summon = m_pInterface->GetSummonBossPage();
    for (int used : {0, 2}) {
        me->SaveVarInt("BOSS_FIGHT_CALL_REWARDS_NUM", used);
        list->InitData(1, 1, 1);
        json_t* bosses = json_loads("[{\"bossindex\":1,\"isopen\":1,\"haveboss\":0,\"bosslev\":30},"
                                    "{\"bossindex\":2,\"isopen\":1,\"haveboss\":0,\"bosslev\":30}]",
                                    0, nullptr);
        ASSERT_EQ(summon->InitData(bosses), 1);
        json_decref(bosses);
        int shown = -1;
        for (const auto& card : list->m_cards) {
            if (card.nTitleID == 180590) shown = card.nFightsLeft;
        }
        EXPECT_EQ(shown, summon->m_nClaimsLeft) << used << " claimed";
        EXPECT_GT(summon->m_nClaimsLeft, 0);
    }
}

}  // namespace
