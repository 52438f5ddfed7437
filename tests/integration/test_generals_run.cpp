// veilclient headless at 960 x 640 plays tests/fixtures/generals.input
// against devserver's sample world with the generals unlocked: from the town
// the back key and the system page's side bar open the generals page, a list
// row is selected, the fighting button asks (the general stands in the
// formation) and the yes sends 1/247 sub-id 337; devserver's general update
// makes that general the fighting one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "scene/CGeneral.h"
#include "scene/Player.h"

namespace {

TEST(integration_generals, the_generals_page_sets_the_fighting_general)
{
    DevServerProcess server({"--world", "--var", "mainbar_hicon_10=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("generalsrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/generals.input";
    const std::string pageShot = dir.file("generals.png");
    const std::string shot = dir.file("last.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos);

    // The request names general 2: 18 bytes, sub-id 337 at 6, the id at 10.
    const auto asked = server.grep("fighting general 2 asked");
    EXPECT_EQ(asked.size(), 1u) << server.log();
    const auto recorded = server.grep("scene fight-general");
    ASSERT_EQ(recorded.size(), 1u) << server.log();
    EXPECT_NE(recorded[0].find("01f7000000005101000002000000" "00000000"), std::string::npos) << recorded[0];

    const Png page = readPng(pageShot);
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.width, 960u);
    ASSERT_EQ(page.height, 640u);
    // militaryofficermainpage.xml: model area 6014 at 512,200 (108 x 290) over
    // the frame; equipment frames (icon 143) 6006-6011; list rows from 410 down
    // in 110-unit steps inside 4001 (140,70 - 420,520); button 1004 at 500,64.
    auto distinct = [&](int left, int bottom, int right, int top, const Rgb& ground) {
        int n = 0;
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) n += colourDiff(pixelAt(page, x, y), ground) > 40 ? 1 : 0;
        }
        return n;
    };
    const Rgb frame = pixelAt(page, 445, 65);
    EXPECT_GT(distinct(512, 200, 620, 490, frame), 300) << "the model";
    const int slots[6][2] = {{450, 420}, {450, 350}, {450, 280}, {624, 420}, {624, 350}, {624, 280}};
    // General 2 wears one item (armour, slot 2): the first icon holds it, the other five show the bare frame.
    const Rgb slotFace{0x5a, 0x4a, 0x36};
    for (int i = 0; i < 6; ++i) {
        const Rgb corner = pixelAt(page, slots[i][0] + 2, slots[i][1] + 53);
        if (i == 0) {
            EXPECT_GT(colourDiff(corner, slotFace), 40) << "the worn item's frame";
        } else {
            EXPECT_LT(colourDiff(corner, slotFace), 40) << "slot frame " << i << ": " << corner.r << "," << corner.g << ","
                                                  << corner.b;
        }
    }
    // Four listed generals: every row drawn differs from the list frame around it.
    const Rgb listGround = pixelAt(page, 135, 300);
    for (int row = 0; row < 4; ++row) {
        const int top = 520 - row * 110;
        EXPECT_GT(distinct(145, top - 100, 415, top - 10, listGround), 500) << "row " << row;
    }
    // The selected row (general 2, now first) carries the highlight frame along its left edge; the next
    // row's edge is bare list frame.
    EXPECT_GT(colourDiff(pixelAt(page, 143, 465), pixelAt(page, 143, 355)), 40) << "the selected row's highlight";
    // The backdrop halves (beijing_1, beijing_2 of the caption list) below the panels.
    EXPECT_LT(colourDiff(pixelAt(page, 20, 20), Rgb{0x2e, 0x2a, 0x3a}), 30) << "the left backdrop";
    EXPECT_LT(colourDiff(pixelAt(page, 940, 20), Rgb{0x2a, 0x2e, 0x3a}), 30) << "the right backdrop";
    // The button's caption (11966 now: general 2 fights) is drawn in black over the button face.
    int dark = 0;
    for (int y = 64; y < 104; ++y) {
        for (int x = 500; x < 630; ++x) {
            const Rgb p = pixelAt(page, x, y);
            dark += p.r + p.g + p.b < 90 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20) << "the 1004 caption";
}

// In the town against devserver: the formation and its attributes arrive after
// every login; the request for general 2 makes it the fighting general (general
// 1 withdrawn) and the update re-sorts the roster; with --refuse-general the
// request is recorded and nothing comes back.
class integration_generals_world : public WorldScenario {};

TEST_F(integration_generals_world, the_fighting_general_request_is_answered_or_refused)
{
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse);
        std::vector<std::string> args = {"--world"};
        if (refuse) args.push_back("--refuse-general");
        DevServerProcess server(args);
        ASSERT_TRUE(server.ok());
        ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
        CPlayer* self = m_pManager->GetMainPlayer();
        CMilitaryOfficerMainPage* roster = m_pInterface->GetMilitaryOfficerMainPage();
        ASSERT_TRUE(FramesUntil([&] { return !roster->rosterList.empty(); })) << server.log();
        EXPECT_EQ(roster->rosterList.front().id, 1u);
        // Every login gets the formation (general 2 at place 1) and its attributes.
        ASSERT_TRUE(FramesUntil([&] { return self->GetZhenfa().size() == 3u; })) << server.log();
        EXPECT_EQ(self->GetZhenfa().at(1), 2);
        EXPECT_EQ(self->GetZhenFaAdd().size(), 2u);
        ASSERT_TRUE(CMilitaryOfficerMainPage::SendFightGeneral(2));
        ASSERT_TRUE(FramesUntil([&] { return !server.grep("scene fight-general").empty(); })) << server.log();
        if (refuse) {
            for (int i = 0; i < 30; ++i) Frame();
            EXPECT_EQ(self->GetGeneralByID(2)->GetState(), 0);
            EXPECT_TRUE(server.grep("(general update)").empty()) << server.log();
            continue;
        }
        ASSERT_TRUE(FramesUntil([&] { return self->GetGeneralByID(2)->GetState() == 1; })) << server.log();
        EXPECT_EQ(self->GetGeneralByID(1)->GetState(), 0);
        EXPECT_EQ(self->GetGeneralByID(2)->GetSkills().at(1003), 1) << "the update carries the whole general";
        EXPECT_EQ(roster->rosterList.front().id, 2u) << "the update re-sorts the list";
        EXPECT_EQ(self->getCurrentFightGeneralID(), 2);
    }
}

}  // namespace
