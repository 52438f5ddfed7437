// The elf attribute, star-up and feeding pages against devserver: deploying,
// a star-up and a feed go out as 262, 264 and 260 of their exact lengths, the
// server answers each with the role's elves (259), and each page follows the
// new data (deployed, the next star, the bar climbing to the new level).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DevServerProcess.h"
#include "SampleTablesOverride.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/growth/ElvesAnimationPage.h"
#include "interface/growth/ElvesAttributePage.h"
#include "interface/growth/ElvesCareRules.h"
#include "interface/growth/ElvesFeedingPage.h"
#include "interface/growth/ElvesLStarPage.h"
#include "interface/growth/ElvesMianPage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// Elf 2020 (type 2520) of devserver's role with --elves 21: quality 1, level 1,
// star 1, resting. Levels every 100 experience, stars need 100 each.
std::vector<std::pair<std::string, std::string>> ElfTables()
{
    std::string head = "elf growth\nCHARACTER,1staradd,2staradd,3staradd";
    std::string row = "1,1.0,1.0,1.0";
    for (int k = 0; k <= 11; ++k) {
        head += "," + std::to_string(k) + "lvadd," + std::to_string(k) + "lvexp," + std::to_string(k) + "lvall," +
                std::to_string(k) + "lvneed";
        const std::string start = std::to_string(k <= 10 ? (k - 1) * 100 : 1000);
        row += ",0," + start + "," + start + ",100";
    }
    for (int k = 0; k <= 6; ++k) {
        head += "," + std::to_string(k) + "starneed";
        row += ",100";
    }
    return {
        {"spritebook_new.csv",
         "elf book\nID,EFFECT,EFFECTGROUPLEVEL,ISOPEN,MODELID,GROUPLEVEL,MAXSTAR,ORIGNAMEID,DESCRIBEID,ACQUIREID,"
         "MAXLEVEL,SPIRITSCALE,DIRANGLE,PosX,PosY,ROTATIONANGLE,QUALITY\n2020,0,0,1,3101,1,5,0,0,0,10,1.0,0,0,0,0,1\n"},
        {"sprite_new.csv", "elf attributes\nID,HP\n2020,100\n"},
        {"spriteup_new.csv", head + "\n" + row + "\n"},
        {"spritecruise_new.csv", "elf cruises\nID,rewards,cruise_CD,num\n1,sword_01:1,3600,1\n"},
        {"spiriteat.csv", "feeding\nID,PINZHI,ZHUANHUANPARAM,PINZHIMONEY\n0,1,1,1\n"},
    };
}

class ElvesCareScenario : public WorldScenario {
protected:
    void TearDown() override
    {
        // The game and its elves go first, while the tables they were made from stand.
        WorldScenario::TearDown();
        m_tables.reset();
    }
    std::unique_ptr<SampleTablesOverride> m_tables;
};

using integration_elves_care = ElvesCareScenario;

}  // namespace

// Extractions one after another as devserver charges them (the sample price
// tables: the day's first of each kind free, then 199 money a normal one and
// 299 gold a special one); the purse shown follows each answer, and a special
// one the gold no longer covers is stopped by the client's gold box, unsent.
// The extractions are the server's business here, not the elves they bring.
TEST_F(integration_elves_care, extractions_are_charged_their_price)
{
    DevServerProcess server({"--world", "--elves", "3"});
    ASSERT_TRUE(server.ok());
    // No elf open in the book: the answers build no elf for the page.
    m_tables = std::make_unique<SampleTablesOverride>(std::vector<std::pair<std::string, std::string>>{
        {"spritebook_new.csv", "elf book\nID,ISOPEN\n31,0\n33,0\n"}});
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    ASSERT_EQ(me->GetMoney(), 15000u);
    ASSERT_EQ(me->GetGold(), 320u);
    CElvesMianPage* page = m_pInterface->GetElvesMianPage();
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    struct Draw {
        const char* what;
        bool special;
        uint32_t moneyAfter, goldAfter;
        bool sent;
    } draws[] = {
        {"the first normal", false, 15000, 320, true},
        {"a normal", false, 14801, 320, true},
        {"the first special", true, 14801, 320, true},
        {"a special", true, 14801, 21, true},
        {"a special short of gold", true, 14801, 21, false},
    };
    size_t sent = 0;
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.what);
        const int result = d.special ? page->SpiritSpecialExtracting() : page->SpiritExtracting();
        EXPECT_EQ(result, d.sent ? 1 : 0);
        if (!d.sent) {
            EXPECT_TRUE(box->IsVisible()) << "the gold box";
            box->Close();
            Tick(16);
            EXPECT_EQ(server.grep("elves request 263").size(), sent);
            continue;
        }
        ++sent;
        ASSERT_TRUE(FramesUntil([&] { return server.grep("extraction " + std::string(d.special ? "2" : "1") + " paid").size() >= 1 &&
                                             server.grep("elves request 263").size() == sent; }))
            << server.log();
        // The day's first marked used, the purse as devserver keeps it.
        ASSERT_TRUE(FramesUntil([&] {
            return me->GetVarInt(d.special ? "SPRITE_LOTTO_SP_DAY_FIRST" : "SPRITE_LOTTO_DAY_FIRST") == 1 &&
                   me->GetMoney() == d.moneyAfter && me->GetGold() == d.goldAfter;
        })) << me->GetMoney() << " money, " << me->GetGold() << " gold\n" << server.log();
    }
    EXPECT_EQ(me->GetVarInt("SPRITE_LOTTO_DAY_COUNT"), 6) << "two normal extractions counted";
}

TEST_F(integration_elves_care, deploy_star_up_and_feed_follow_the_server)
{
    DevServerProcess server({"--world", "--elves", "21", "--essence", "1000"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    m_tables = std::make_unique<SampleTablesOverride>(ElfTables());
    SetString(10540, "%dlvadd");
    SetString(10539, "%dstaradd");
    SetString(10547, "%dlvexp");
    SetString(10947, "%dlvall");
    SetString(10946, "%dlvneed");
    SetString(10541, "%dstarneed");
    SetString(10289, "SPRITE_SLOT_%d");
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    me->SetLevel(20);
    me->SaveVarInt("SPRITE_SLOT_1", 1);
    me->GetPlayerProperty().essence = 1000;
    me->GetPlayerProperty().money = 1000;
    CElvesMianPage* pMain = m_pInterface->GetElvesMianPage();
    CElvesMianPage::ELVESDATA elf;
    elf.dwID = 2020;
    elf.dwSerial = 2520;
    elf.nGrade = 1;
    elf.dwLevel = 1;
    elf.nMaxLevel = 10;
    elf.dwStar = 1;
    elf.nMaxStar = 5;
    pMain->SetElvesData(2020, elf);

    // Deploy: 22 bytes; the server's elves make the page show it deployed.
    CElvesAttributePage* pAttr = m_pInterface->GetElvesAttributePage();
    pAttr->Open(pMain->m_mapElves[2020], true, true, false);
    Frame();
    ASSERT_TRUE(pAttr->IsVisible());
    TapPage(151, 1005);
    EXPECT_TRUE(FramesUntil([&] { return !server.grep("devserver: elf 2020 state 1 (22 bytes)").empty(); })) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return pAttr->GetSpirit().bFlag; })) << server.log();
    pAttr->Close();

    // Star-up: 18 bytes; the page shows the next star.
    CElvesLStarPage* pStar = m_pInterface->GetElvesLStarPage();
    pStar->Open(pMain->m_mapElves[2020], 0);
    Frame();
    ASSERT_TRUE(pStar->IsVisible());
    TapPage(153, 2000);
    EXPECT_TRUE(FramesUntil([&] { return !server.grep("devserver: elf 2020 star 2 (18 bytes)").empty(); })) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return pStar->GetSpirit().dwStar == 2; })) << server.log();
    pStar->Close();

    // Feed one item: 86 bytes; the bar climbs to level 2.
    CGoods* g = new CGoods();
    ASSERT_TRUE(g->json_decode(
        GoodsJson("elf-food-1", "sword_01", {{EGP_GOODSTYPE, 15}, {EGP_PINZHI, 0}, {EGP_SPIRIT_EXP, 100}}).c_str()));
    me->AddGoods(g, false);
    CElvesFeedingPage* pFeed = m_pInterface->GetElvesFeedingPage();
    pFeed->Open(pMain->m_mapElves[2020]);
    Frame();
    ASSERT_TRUE(pFeed->IsVisible());
    // The experience item leads the list, before the role's equipment.
    ASSERT_FALSE(pFeed->GetGoodsList().empty());
    ASSERT_EQ("elf-food-1", pFeed->GetGoodsList()[0].strGoodsID);
    TapPage(152, 3001);
    ASSERT_EQ(1, pFeed->GetGoodsList()[0].bySelected);
    TapPage(152, 2000);
    EXPECT_TRUE(FramesUntil([&] { return !server.grep("devserver: elf 2020 fed 1 items (86 bytes)").empty(); })) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return pFeed->GetSpirit().dwLevel == 2 && !pFeed->IsAnimating(); })) << server.log();
    EXPECT_EQ(100u, pFeed->GetShownExp());
    EXPECT_EQ(2u, pFeed->GetShownLevel());
}

// The plain world's elves with the sample tables: each elf's star bar starts
// at its star (the total star experience is at least the star's own), and a
// star-up costs the next star's essence (240 for elf 34, quality 3, star 3)
// and makes the elf's total the next star's start.
TEST_F(integration_elves_care, sample_elves_stand_on_their_stars_and_a_star_up_costs_essence)
{
    DevServerProcess server({"--world", "--essence", "300"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    vx::language::Init("EngineConfig");
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    ASSERT_EQ(me->GetEssence(), 300u);
    CElvesMianPage* pMain = m_pInterface->GetElvesMianPage();
    pMain->Open(0);
    ASSERT_TRUE(FramesUntil([&] { return pMain->m_mapElves.size() == 3; })) << server.log();
    for (const auto& entry : pMain->m_mapElves) {
        const CElvesMianPage::ELVESDATA& e = entry.second;
        SCOPED_TRACE(e.dwID);
        const uint32_t quality = static_cast<uint32_t>(e.nGrade);
        EXPECT_GE(e.dwValue28, CElvesAnimationPage::GetElvesStarCurEXP(e.dwStar, quality)) << "star " << e.dwStar;
    }
    ASSERT_EQ(pMain->m_mapElves.count(34), 1u);
    ASSERT_EQ(pMain->m_mapElves[34].dwStar, 3u);
    CElvesLStarPage* pStar = m_pInterface->GetElvesLStarPage();
    pStar->Open(pMain->m_mapElves[34], 0);
    Frame();
    ASSERT_TRUE(pStar->IsVisible());
    TapPage(153, 2000);
    ASSERT_TRUE(FramesUntil([&] { return pStar->GetSpirit().dwStar == 4; })) << server.log();
    EXPECT_EQ(server.grep("devserver: elf star-up paid 240 essence").size(), 1u) << server.log();
    EXPECT_TRUE(FramesUntil([&] { return me->GetEssence() == 60u; })) << me->GetEssence();
    EXPECT_EQ(pStar->GetSpirit().dwValue28, CElvesAnimationPage::GetElvesStarCurEXP(4, 3));
    pStar->Close();
    pMain->Close();
}
