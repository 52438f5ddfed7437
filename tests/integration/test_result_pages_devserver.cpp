// Dungeon 2001 won by the auto-fight brain against devserver, then the result:
// the common page script's countdown, the score view filled from devserver's
// settlement (merged with what was picked up in the scene), continue, the free
// and the paid draw (one 163-byte 1/77 each), devserver's card states (1/140)
// revealed and drawn, and back to town. Pinned game clock, seeded random
// source, real Lua, touches through SDL and the UI manager, pixels read back.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "DevServerProcess.h"
#include "FightScenario.h"
#include "PageTap.h"
#include "PixelBox.h"
#include "interface/framework/DaojishiPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/results/SorcePage.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"

namespace {

using integration_result_pages = MonsterFightScenario;

// The bytes of the last recorded line of a name, as hex.
std::string LastRecorded(const DevServerProcess& server, const std::string& name)
{
    const auto lines = server.grep("scene " + name + " ");
    if (lines.empty()) return "";
    const std::string& line = lines.back();
    const size_t at = line.find("bytes ");
    return at == std::string::npos ? "" : line.substr(at + 6);
}

Rgba CardCorner(CSorcePage* page, int i)
{
    const RECTF rc = page->m_cards[i].rcLayout;
    int px, py;
    DesignToWindowPixel(rc.left + 4.0f, rc.top + 4.0f, &px, &py);
    return GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py);
}

}  // namespace

TEST_F(integration_result_pages, won_dungeon_ends_on_the_result_page_with_devservers_cards)
{
    DevServerProcess server({"--fights"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterLoadedScene(server, 2001));
    CScene* dungeon = m_pManager->GetCurrentScene();
    ASSERT_TRUE(FramesUntil([&] { return dungeon->GetSingleSceneData().count(5) == 1; })) << server.log();
    CPlayer* me = StartStriking();
    CSorcePage* score = m_pInterface->GetScorePage();
    std::map<std::string, int> picked;
    {
        SketchedFrames fight;  // no pixel of the fight is read
        ASSERT_TRUE(FramesUntil([&] {
            me->SetHP(100000000);
            if (lastResult() != "win:2001") return false;
            for (const auto& r : score->m_vReward) picked[r.strName] = r.nAmount;
            return true;
        }, 3000)) << "last [" << lastResult() << "]\n" << server.log();
    }
    me->StopAAI();

    // The win reports the scene over; devserver's settlement arrives; the countdown opens the page.
    ASSERT_TRUE(FramesUntil([&] { return server.waitFor("scene scene-over", 10); })) << server.log();
    EXPECT_TRUE(m_pInterface->GetDaojishiPage()->IsVisible() || score->IsVisible());
    ASSERT_TRUE(FramesUntil([&] { return score->IsVisible(); }, 600)) << server.log();
    EXPECT_FALSE(score->m_bCardView);
    EXPECT_EQ(score->m_cGrade, 3);
    EXPECT_EQ(score->m_nCardsSet, 8) << "twelve cards, eight shown";
    // The rewards: what was picked up merged with the settlement's, by key.
    const std::map<std::string, int> settled = {
        {"money", 300}, {"exp", 1200}, {"molijinghua", 15}, {"ring_04", 1}, {"scroll_02", 1}};
    std::map<std::string, int> want = picked;
    for (const auto& s : settled) want[s.first] += s.second;
    std::map<std::string, int> got;
    for (const auto& r : score->m_vReward) got[r.strName] = r.nAmount;
    EXPECT_EQ(got, want);
    // devserver credited the role what the settlement names; the client shows it.
    struct Credit {
        const char* key;
        long amount;
        std::function<long()> shown;
    } credits[] = {
        {"money", 300, [&] { return static_cast<long>(me->GetMoney()); }},
        {"essence", 15, [&] { return static_cast<long>(me->GetEssence()); }},
    };
    for (const Credit& c : credits) {
        SCOPED_TRACE(c.key);
        const auto lines = server.grep(std::string("devserver: role ") + c.key + " ");
        ASSERT_FALSE(lines.empty()) << server.log();
        long from = -1, to = -1;
        ASSERT_EQ(std::sscanf(lines.back().c_str() + lines.back().find(" role ") + 6 + std::strlen(c.key),
                              " %ld -> %ld", &from, &to), 2) << lines.back();
        EXPECT_EQ(to - from, c.amount) << lines.back();
        EXPECT_TRUE(FramesUntil([&] { return c.shown() == to; })) << c.shown() << " shown, " << lines.back();
    }
    for (const auto& r : score->m_vReward) {
        if (r.strName == "ring_04") {
            EXPECT_EQ(r.byValue, 1) << "devserver flags the first goods";
        }
    }

    // Score complete, continue, the cards deal in.
    vx::ui::Window* more = score->GetControl(20006);
    ASSERT_TRUE(FramesUntil([&] { return more->IsVisible(); }, 600));
    TapPage(18, 20006);
    ASSERT_TRUE(score->m_bCardView);
    vx::ui::Window* draw = score->GetControl(90007);
    ASSERT_TRUE(FramesUntil([&] { return draw->IsVisible(); }, 200));

    // What the purse and the bag hold before the draws.
    const int64_t money = me->GetMoney(), gold = me->GetGold();
    const int scrolls = me->GetGoodsAmountInBags("scroll_02");

    // The free draw: one request, devserver's states, the reveal with the turns.
    TapPage(18, 90007);
    ASSERT_TRUE(FramesUntil([&] { return server.grep("scene draw ").size() == 1; })) << server.log();
    EXPECT_EQ(LastRecorded(server, "draw").size(), 2u * 163u);
    EXPECT_EQ(LastRecorded(server, "draw").substr(0, 4), "014d");
    EXPECT_EQ(LastRecorded(server, "draw").substr(12), std::string(2 * 157, '0'));
    ASSERT_TRUE(FramesUntil([&] { return score->m_bFreeDone; }, 300)) << server.log();
    EXPECT_EQ(server.grep("scene draw ").size(), 1u);
    const int topStates[4] = {2, 1, 2, 2};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(score->m_cards[i].nState, i < 4 ? topStates[i] : 0) << i;
    Tick(16);
    for (int i = 0; i < 4; ++i) {
        const Rgba c = CardCorner(score, i);
        EXPECT_EQ(pixels::Near(c, Rgba{0x1e, 0x2a, 0x5a, 255}), topStates[i] == 2)
            << "card " << i << " " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }

    // The free draw's card (+500 money) is credited, nothing paid.
    EXPECT_TRUE(FramesUntil([&] { return static_cast<int64_t>(me->GetMoney()) == money + 500; }))
        << me->GetMoney() << "\n" << server.log();
    EXPECT_EQ(static_cast<int64_t>(me->GetGold()), gold);

    // The paid draw: one more request; the bottom row's states.
    TapPage(18, 90007);
    ASSERT_TRUE(FramesUntil([&] { return server.grep("scene draw ").size() == 2; })) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return score->m_nPhase == 4 && score->m_cards[5].nState == 1; }, 300));
    Tick(16);
    EXPECT_EQ(server.grep("scene draw ").size(), 2u);
    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(score->m_cards[i].nState, i == 5 ? 1 : 2) << i;
        EXPECT_FALSE(pixels::Near(CardCorner(score, i), Rgba{0x1e, 0x2a, 0x5a, 255})) << "bottom row face up " << i;
    }
    EXPECT_TRUE(pixels::Near(CardCorner(score, 0), Rgba{0x1e, 0x2a, 0x5a, 255}));
    // It costs card 4's price (50 gold) and gives the won card's goods (2
    // scroll_02), as devserver's record has them.
    EXPECT_EQ(score->m_cards[4].nPrice, 50);
    EXPECT_TRUE(FramesUntil([&] {
        return static_cast<int64_t>(me->GetGold()) == gold - 50 && me->GetGoodsAmountInBags("scroll_02") == scrolls + 2;
    })) << me->GetGold() << " gold, " << me->GetGoodsAmountInBags("scroll_02") << " scrolls\n" << server.log();
    EXPECT_EQ(static_cast<int64_t>(me->GetMoney()), money + 500);
    EXPECT_EQ(server.grep("devserver: role gold " + std::to_string(gold) + " -> " + std::to_string(gold - 50)).size(), 1u)
        << server.log();

    // Back to town: the scene request for 1000 and the town page set.
    ASSERT_TRUE(score->GetControl(20000)->IsVisible());
    TapPage(18, 20000);
    EXPECT_FALSE(score->IsVisible());
    ASSERT_TRUE(FramesUntil([&] { return server.waitFor("scene request 1000", 10); })) << server.log();
    ASSERT_TRUE(FramesUntil([&] {
        CScene* s = m_pManager->GetCurrentScene();
        return m_pManager->GetGameState() == E_MAINLOOP && s && s->GetSceneID() == 1000 && s->GetIsSceneLoadFinish();
    }, 3000)) << server.log();
    EXPECT_TRUE(m_pInterface->GetSimpleInfoPage()->IsVisible()) << "the town set";
    EXPECT_EQ(server.grep("scene draw ").size(), 2u);
}
