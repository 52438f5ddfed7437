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
#include "interface/growth/ElvesAttributePage.h"
#include "interface/growth/ElvesCareRules.h"
#include "interface/growth/ElvesFeedingPage.h"
#include "interface/growth/ElvesLStarPage.h"
#include "interface/growth/ElvesMianPage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"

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
        if (CElvesMianPage* p = m_pInterface->GetElvesMianPage()) p->m_mapElves.clear();
        m_tables.reset();
        WorldScenario::TearDown();
    }
    std::unique_ptr<SampleTablesOverride> m_tables;
};

using integration_elves_care = ElvesCareScenario;

}  // namespace

TEST_F(integration_elves_care, deploy_star_up_and_feed_follow_the_server)
{
    DevServerProcess server({"--world", "--elves", "21"});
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
