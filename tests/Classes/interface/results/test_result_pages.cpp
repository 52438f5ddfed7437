// The scene result page and the defeat page: settlements and lottery updates
// through the game manager's message handlers, draws sent over the loopback
// connection, touches through SDL and the UI manager, the pinned game clock,
// the seeded random source, the shipped tables and scripts, pixels read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "GLTestContext.h"
#include "PageTap.h"
#include "PixelBox.h"
#include "SimpleAudioEngine.h"
#include "interface/framework/DaojishiPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/EnemyBossNameBarPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/results/FailPage.h"
#include "interface/results/SorceOverChoosePage.h"
#include "interface/results/SorcePage.h"
#include "scene/CGoods.h"
#include "scene/SceneConfigMgr.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"
#include "interface/hud/MainScenePage.h"

namespace {

// Bytes of one card record, the same in the settlement and the lottery update: a kind byte at 0,
// 32-bit values at 1, 5, 9 and 13, and the name from 17, which leaves 145 - 17 = 128 bytes for it.
constexpr size_t kCard = 145;

// One goods entry of a settlement. On the wire it takes 133 bytes: the flag at 0 and the key from
// 5, with room for 128 bytes.
struct Goods {
    uint8_t flag;
    std::string key;
};

// A settlement 1/66 with n cards (kind 3 and the goods of the card index).
MsgBytes Settlement(int32_t nResult, int32_t nExp, int32_t nMoney, int32_t nEssence, std::vector<Goods> goods,
                    int nCards, uint8_t byStay = 1)
{
    // The goods start at 127 and ten entries of 133 bytes end at 1457, where the cards begin. More
    // than ten goods would therefore run into the card records.
    MsgBytes m(66, 1457 + static_cast<size_t>(nCards) * kCard);
    // The 75 at offset 7 is the fight's time in seconds, which the score view shows as 01:15. The
    // card count at 123 is written separately from the message length, so a test can overwrite it
    // to make the two disagree.
    m.u8(6, byStay).i32(7, 75).i32(15, nExp).i32(19, nMoney).i32(27, nEssence).i32(35, nResult).i32(123, nCards);
    for (size_t i = 0; i < goods.size(); ++i) {
        m.u8(127 + i * 133, goods[i].flag).text(127 + i * 133 + 5, goods[i].key);
    }
    const char* const keys[4] = {"sword_01", "armor_01", "gem_red_1", "ring_04"};
    for (int i = 0; i < nCards; ++i) {
        const size_t o = 1457 + static_cast<size_t>(i) * kCard;
        // Card 4, the first of the second row of four, carries the price 50 and the others 0. The
        // amount 100 + i tells the cards apart, and the state at offset 13 starts at 0, not drawn.
        m.u8(o, 3).i32(o + 1, i == 4 ? 50 : 0).i32(o + 5, 2).i32(o + 9, 100 + i).i32(o + 13, 0);
        m.text(o + 17, keys[i % 4]);
    }
    return m;
}

// A lottery update 1/140 with the states given (kind 1, amount 10 + index).
MsgBytes Lottery(const std::vector<int>& states, int32_t nPrice = 50, int32_t nCurrency = 2)
{
    // The records follow 6 bytes of header and the 32-bit count, hence the offset 10. The count is
    // taken from the states, so count and length agree here.
    MsgBytes m(140, 10 + states.size() * kCard);
    m.i32(6, static_cast<int32_t>(states.size()));
    for (size_t i = 0; i < states.size(); ++i) {
        const size_t o = 10 + i * kCard;
        m.u8(o, 1).i32(o + 1, nPrice).i32(o + 5, nCurrency).i32(o + 9, static_cast<int32_t>(10 + i));
        m.i32(o + 13, states[i]).text(o + 17, "sword_01");
    }
    return m;
}

// Fixture for the score, defeat and choice pages. Parse hands built messages straight to the game
// manager, which fills the pages; Touch and TapPage then act on them, and the outcome is read from
// page fields, from the messages sent, from the prompts or from pixels. Reset must come right
// before the action whose messages are counted, since opening and closing pages may send some too.
class ResultPagesTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        ReadSceneConfig();
        m_scene->SetID(2001);
        m_scene->isfightmap = 1;
        m_pManager->m_eGameState = E_FIGHTLOOP;
        // Scene 1000 is the place the back-to-town checks expect in their requests.
        m_main->SetReturnScene(1000);
        // One bag page, which is 16 slots; FillBag and the loops that empty the bag count on that
        // number.
        m_main->SaveVarInt("BAG_COUNT", 1);
        m_main->SaveVarInt("VIT_POINT", 100);
        m_main->SetLevel(10);
        // The player script answers the defeat page and the revival requests.
        m_player = new CToLuaScript(false);
        m_player->ExecuteScriptFile("public_lua/publicfunction.lua");
        m_main->SetLuaScript(m_player);
        vx::ui::Manager::GetInstance()->EndPopup();
        m_score = m_pInterface->GetScorePage();
        m_fail = m_pInterface->GetFailPage();
        // The pages belong to the interface, not to the fixture, so they are brought to a closed
        // state first. Reset follows so that nothing sent by the closing is counted.
        m_score->Close();
        m_fail->Close();
        Reset();
    }
    void TearDown() override
    {
        m_score->Close();
        m_fail->Close();
        CombatTest::TearDown();
    }

    // Forgets what was sent; the next scene request is not held back.
    void Reset()
    {
        ForgetSent();
        g_sendRequestEnterSceneMsg = false;
        g_sendRequestEnterSceneTime = 0;
    }

    // Skips the network and calls the message handler directly. The message is taken by value
    // because the handler wants a writable pointer, and its real length goes along so that short
    // messages can be recognised.
    void Parse(MsgBytes m) { m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&m.b[0]), static_cast<int>(m.b.size())); }

    // The card view opened on a filled page, dealt until the draw button shows.
    void DealtCardView()
    {
        // Uses grade 3 and the stay flag 1, so touches do not leave for town. Dealing gets at most
        // 40 frames, 640 ms. The assertion ends this helper but not the calling test, which would
        // go on with a failure recorded.
        Parse(Settlement(3, 100, 200, 0, {}, 8));
        m_score->Open(true);
        for (int i = 0; i < 40 && !Visible(90007); ++i) Tick(16);
        ASSERT_TRUE(Visible(90007));
    }
    // A control that does not exist counts as hidden, so an expectation of false cannot tell a
    // hidden control from a wrong id.
    bool Visible(unsigned int nID)
    {
        vx::ui::Window* p = m_score->GetControl(nID);
        return p && p->IsVisible();
    }
    // A press and release at the centre of a control of the score page.
    void Touch(unsigned int nID)
    {
        // The control must exist on the score page: it is dereferenced unchecked. Its rectangle is
        // used whether it is shown or not, which lets a test touch a place rather than a button.
        float x = 0.0f, y = 0.0f;
        WindowCentre(*m_score->GetControl(nID), &x, &y);
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    bool Prompted(int nTextID)
    {
        // Searches the prompt list for the localized text as a part of each entry. Entries stay in
        // the list, so a test clears it before the action, and the id needs a text that is not
        // empty, as an empty one is found in any string.
        const std::string want = vx::language::GetStringByID(nTextID);
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) {
            if (p.strText.find(want) != std::string::npos) return true;
        }
        return false;
    }
    // Scene requests (1/63) the client sent: the scene ids.
    std::vector<uint32_t> SceneRequests()
    {
        std::vector<uint32_t> out;
        // The scene id is the 32-bit value at offset 10 of the request.
        for (const std::string& c : SentOf(63)) out.push_back(LE32(c, 10));
        return out;
    }
    static Rgba PixelAt(float x, float y)
    {
        int px, py;
        DesignToWindowPixel(x, y, &px, &py);
        // OpenGL counts rows from the bottom while the window counts from the top, so the row is
        // mirrored: window row 0 is read as kHeight - 1.
        return GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py);
    }
    // Fills all but nFree slots of the one-page bag.
    void FillBag(int nFree)
    {
        // Each call takes a slot of its own: 4 free slots mean 12 goods. The bag has to be empty
        // before, or the result is short by what was already in it.
        for (int i = 0; i < 16 - nFree; ++i) Own("sword_01", 1);
    }
    // A new goods of the role in the first free bag slot.
    void Own(const char* pszKey, int nCount)
    {
        // Static, so the uuid stays unique over all goods made in the process; two swords are then
        // two goods.
        static int s_nNext = 0;
        CGoods* g = new CGoods();
        const std::string json = std::string("{\"origname\":\"") + pszKey + "\",\"uuid\":\"own" +
                                 std::to_string(++s_nNext) + "\",\"propertyarray\":[{\"pid\":101,\"pvalue\":" +
                                 std::to_string(nCount) + "}]}";
        // Property 101 carries the count. The goods goes into the bag only after it was decoded.
        ASSERT_TRUE(g->json_decode(json.c_str()));
        m_main->AddGoods(g, false);
    }

    CToLuaScript* m_player = nullptr;
    CSorcePage* m_score = nullptr;
    CFailPage* m_fail = nullptr;
};

// ---- Score page ----

TEST_F(ResultPagesTest, SettlementResultsAndRewards)
{
    // The expected values follow from the result: 1 to 3 become the grade, while 0, -1 and 4 leave
    // the 2 set before. A loss and -1 list no rewards. The list runs money, exp, essence, goods,
    // and in these rows four lines appear exactly when two rewards are listed, else three.
    struct Case {
        const char* what;
        int32_t result, exp, money, essence;
        std::vector<Goods> goods;
        bool failOpens;
        char gradeAfter;  // with a grade of 2 before
        std::vector<std::string> keys;
        int lines;
    } cases[] = {
        {"lost", 0, 10, 20, 0, {}, true, 2, {}, 3},
        {"no result page", -1, 10, 20, 0, {}, false, 2, {}, 3},
        {"three values, no goods", 3, 10, 20, 5, {}, false, 3, {"money", "exp", "molijinghua"}, 3},
        {"zero amounts are not listed", 1, 0, 20, 0, {}, false, 1, {"money"}, 3},
        {"two rewards: four lines", 2, 10, 20, 0, {}, false, 2, {"money", "exp"}, 4},
        {"grade 4 keeps the grade", 4, 10, 0, 0, {{1, "ring_04"}}, false, 2, {"exp", "ring_04"}, 4},
        {"goods until the first empty name", 3, 0, 0, 0, {{1, "ring_04"}, {0, ""}, {0, "cloth_00"}}, false, 3,
         {"ring_04"}, 3},
    };
    for (const Case& c : cases) {
        m_fail->Close();
        // Together with the grade below, this gives each row the same start; otherwise a kept
        // grade or a merged reward would come from the row before.
        m_score->ClearRewards();
        m_score->m_cGrade = 2;
        Parse(Settlement(c.result, c.exp, c.money, c.essence, c.goods, 0));
        EXPECT_EQ(m_fail->IsVisible(), c.failOpens) << c.what;
        EXPECT_FALSE(m_score->IsVisible()) << c.what << ": the settlement does not open the page";
        EXPECT_EQ(m_score->m_cGrade, c.gradeAfter) << c.what;
        std::vector<std::string> keys;
        for (const auto& r : m_score->m_vReward) keys.push_back(r.strName);
        EXPECT_EQ(keys, c.keys) << c.what;
        EXPECT_EQ(m_score->LineCount(), c.lines) << c.what;
    }
    // Picked-up goods and the settlement merge by key; a goods won counts once.
    m_score->ClearRewards();
    CGoods picked;
    ASSERT_TRUE(picked.json_decode("{\"origname\":\"ring_04\",\"uuid\":\"p1\",\"propertyarray\":[{\"pid\":101,\"pvalue\":3}]}"));
    m_score->SetRewardByGoods(&picked);
    // A null goods is ignored; the size of three checked below proves that it adds no entry.
    m_score->SetRewardByGoods(nullptr);
    // The ring picked up with count 3 gets 1 more from the settlement: 4, still in place 0 and
    // with its old flag 0 although the message says 1. Money 7 and cloth_00 follow behind it, so
    // cloth_00 has index 2 and a delay of 3,000 ms.
    Parse(Settlement(3, 0, 7, 0, {{1, "ring_04"}, {0, "cloth_00"}}, 0));
    ASSERT_EQ(m_score->m_vReward.size(), 3u);
    EXPECT_EQ(m_score->m_vReward[0].strName, "ring_04");
    EXPECT_EQ(m_score->m_vReward[0].nAmount, 4);
    EXPECT_EQ(m_score->m_vReward[0].byValue, 0) << "the first entry keeps its flag";
    EXPECT_EQ(m_score->m_vReward[1].strName, "money");
    EXPECT_EQ(m_score->m_vReward[2].strName, "cloth_00");
    EXPECT_EQ(m_score->m_vReward[2].nAmount, 1);
    EXPECT_EQ(m_score->m_vReward[2].nDelay, 2000 + 500 * 2);
    // Another settlement starts a new list.
    Parse(Settlement(3, 0, 0, 0, {{0, "cloth_00"}}, 0));
    // Pick-ups made before the first settlement stay in its list, but a second settlement replaces
    // it. Merged instead, cloth_00 would stand at 2.
    ASSERT_EQ(m_score->m_vReward.size(), 1u);
    EXPECT_EQ(m_score->m_vReward[0].strName, "cloth_00");
    EXPECT_EQ(m_score->m_vReward[0].nAmount, 1);
}

// The same settlement twice, or a pick-up of the largest count, never overflows an amount.
TEST_F(ResultPagesTest, RewardAmountsAreHeldWithinInt)
{
    m_score->ClearRewards();
    for (int i = 0; i < 2; ++i) {
        Parse(Settlement(3, INT32_MAX, INT32_MAX, INT32_MAX, {{0, "ring_04"}}, 0));
    }
    // Money, experience, essence and the ring, in that order, which is why the ring is read at
    // index 3 below.
    ASSERT_EQ(m_score->m_vReward.size(), 4u);
    EXPECT_EQ(m_score->m_vReward[0].nAmount, INT32_MAX) << "money of the second settlement alone";
    CGoods picked;
    ASSERT_TRUE(picked.json_decode(
        "{\"origname\":\"ring_04\",\"uuid\":\"p2\",\"propertyarray\":[{\"pid\":101,\"pvalue\":2147483647}]}"));
    // The list holds one ring from the second settlement, so 1 + 2147483647 would wrap to a
    // negative amount; it has to stop at the largest int.
    m_score->SetRewardByGoods(&picked);
    EXPECT_EQ(m_score->m_vReward[3].strName, "ring_04");
    EXPECT_EQ(m_score->m_vReward[3].nAmount, INT32_MAX) << "1 + the largest count, held";
}

TEST_F(ResultPagesTest, GoodsKeysAreReadWithinTheirFieldAndCardsStopAtEight)
{
    // A 128-byte key without its zero, followed by the next entry's flag.
    MsgBytes m = Settlement(3, 0, 0, 0, {}, 9);
    // The key fills bytes 132 to 259 completely and the next entry's flag, set to 7, stands at
    // 260. A read that looked for a terminating zero would run on and return more than 128
    // characters.
    m.text(127 + 5, std::string(128, 'k')).u8(127 + 133, 7);
    Parse(m);
    bool found = false;
    for (const auto& r : m_score->m_vReward) found = found || r.strName == std::string(128, 'k');
    EXPECT_TRUE(found);
    EXPECT_EQ(m_score->m_nCardsSet, 8) << "nine cards fill cards 0 to 7";
    // A card count past the bytes received is refused whole.
    m_score->m_nCardsSet = 0;
    // The message has room for two cards, 1457 + 290 = 1747 bytes, but claims three, which need
    // 1892. The counter set to 0 above stays 0, so not even the two complete cards are taken.
    MsgBytes shortCards = Settlement(3, 0, 0, 0, {}, 2);
    shortCards.i32(123, 3);
    Parse(shortCards);
    EXPECT_EQ(m_score->m_nCardsSet, 0);
    // Lottery: nine records fill 0-7; the card view opens alone with the fight-again flag cleared.
    m_score->m_nDrawCounter = 1;
    Parse(Lottery({1, 2, 2, 2, 0, 0, 0, 0, 1}));
    // The ninth record is dropped rather than written past card 7. Card 7 has the amount 10 + 7 =
    // 17.
    EXPECT_EQ(m_score->m_nCardsSet, 8);
    EXPECT_EQ(m_score->m_cards[0].nState, 1);
    EXPECT_EQ(m_score->m_cards[7].nAmount, 17);
    EXPECT_STREQ(m_score->m_cards[7].szLabel, "+17");
    EXPECT_TRUE(m_score->IsVisible());
    EXPECT_TRUE(m_score->m_bCardView);
    EXPECT_EQ(m_score->m_nDrawCounter, 0);
    // Goods cards are named by the goods table; others show "+amount".
    m_score->SetPai(2, 3, 0, 1, "ring_04", 0, 0);
    EXPECT_EQ(m_score->m_cards[2].nQuality, 4);
    EXPECT_STREQ(m_score->m_cards[2].szLabel, vx::language::GetStringByID(40111));
    // Indexes 8 and -1 lie just outside the eight cards on both sides; the calls must change
    // nothing, the count included.
    m_score->SetPai(8, 3, 0, 1, "ring_04", 0, 0);
    m_score->SetPai(-1, 3, 0, 1, "ring_04", 0, 0);
    EXPECT_EQ(m_score->m_nCardsSet, 8);
}

TEST_F(ResultPagesTest, ScoreViewLinesIconsStarsAndContinue)
{
    m_pManager->initAllGoodsSimpInfo();  // as the loading step builds it: the reward icons
    // Grade 2 with four rewards: money, experience, essence and the ring. The later checks on
    // stars, the completion time and the essence's slot build on this message.
    Parse(Settlement(2, 1200, 300, 15, {{1, "ring_04"}}, 8));
    ccaudio::SimpleAudioEngine* audio = ccaudio::SimpleAudioEngine::getInstance();
    // Both volumes start at 1, so it shows that opening the page silences the music and leaves the
    // effects alone.
    audio->setBackgroundMusicVolume(1.0f);
    audio->setEffectsVolume(1.0f);
    OpenFightResultPage(0);
    ASSERT_TRUE(m_score->IsVisible());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f) << "the fight's music stops";
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f) << "the page's own sounds play";
    EXPECT_FALSE(m_score->m_bCardView);
    EXPECT_STREQ(m_score->m_szLine[0], "1200");
    EXPECT_STREQ(m_score->m_szLine[1], "300");
    EXPECT_STREQ(m_score->m_szLine[2], "01:15");
    EXPECT_FALSE(Visible(20006));
    // The portrait slides in, the three lines follow, then the icons drop in.
    for (int i = 0; i < 200 && !m_score->m_bLinesDone; ++i) Tick(33);
    ASSERT_TRUE(m_score->m_bLinesDone);
    EXPECT_EQ(m_score->m_nLine, 3);
    const uint32_t dwOpen = m_score->m_dwOpenTime;
    // 2000 + 100 × 4 = 2,400 ms after opening. The clock is stepped to the last frame before this
    // moment, so that the continue button is seen hidden just before it is due.
    const uint32_t dwComplete = dwOpen + 2000 + 100 * 4;
    while (vx::time::GetCurTime() + 16 < dwComplete) Tick(16);
    EXPECT_FALSE(Visible(20006)) << "not before the score is complete";
    EXPECT_EQ(m_score->StarsShown(vx::time::GetCurTime()), 0);
    // 70 frames are 1,120 ms, well past the completion time, so the continue button must be up by
    // now.
    for (int i = 0; i < 70; ++i) Tick(16);
    EXPECT_TRUE(Visible(20006));
    // The first star shows from the completion time, the second from 500 ms later. The grade is
    // the upper limit: at 5,000 ms there are still two.
    EXPECT_EQ(m_score->StarsShown(dwComplete + 499), 1);
    EXPECT_EQ(m_score->StarsShown(dwComplete + 500), 2);
    EXPECT_EQ(m_score->StarsShown(dwComplete + 5000), 2) << "grade 2";
    // Grade 2: two lit stars and one unlit, each its own picture, not a flat square.
    while (vx::time::GetCurTime() < dwComplete + 1100) Tick(16);
    const RECTF rcStar[3] = {m_score->GetControl(7000)->m_rect, m_score->GetControl(7001)->m_rect,
                             m_score->GetControl(7002)->m_rect};
    const auto starPixel = [&](int i) {
        // Samples near the left edge at half height, at the same spot of each star, so the
        // pictures can be compared with each other.
        return PixelAt(rcStar[i].left + 4.0f, (rcStar[i].top + rcStar[i].bottom) / 2.0f);
    };
    // The third star is the reference: the lit ones are judged by their distance from it rather
    // than by a fixed colour.
    const Rgba unlit = starPixel(2);
    for (int i = 0; i < 2; ++i) {
        const Rgba lit = starPixel(i);
        EXPECT_GT(lit.r, unlit.r + 60) << "star " << i << " lit, gold: " << lit << ", unlit " << unlit;
        EXPECT_GT(lit.r, lit.b + 60) << "star " << i << " lit, gold: " << lit;
    }
    EXPECT_LT(unlit.r + unlit.g + unlit.b, 3 * 128) << "the third star unlit: " << unlit;
    // The essence (third reward, slot 2) shows its own item tile, a violet square.
    const RECTF rcFirst = hud::Moved(m_score->GetControl(20003)->m_rect, m_score->m_fRowDx, m_score->m_fRowDy);
    // The distance between two slots is the width of control 20003 plus that of 20002. Slot 2
    // therefore starts two such steps from the first.
    const float fStep = (rcFirst.right - rcFirst.left) + (m_score->GetControl(20002)->m_rect.right -
                                                          m_score->GetControl(20002)->m_rect.left);
    const float fEssence = rcFirst.left + 2.0f * fStep;
    const std::vector<Rgba> essence =
        ReadDesignRect(fEssence + 8.0f, rcFirst.top + 8.0f, fEssence + 56.0f, rcFirst.top + 56.0f);
    ASSERT_FALSE(essence.empty());
    // The 48 × 48 sample leaves out the tile's border. Half of it has to be near the violet, which
    // leaves room for a frame or an amount drawn over it.
    const long nViolet = std::count_if(essence.begin(), essence.end(), [](const Rgba& c) {
        return GLTestContext::colorIsNear(c, Rgba{0x6a, 0x3a, 0x9a, 255}, 30);
    });
    EXPECT_GT(nViolet * 2, static_cast<long>(essence.size())) << "the essence's icon: " << essence[essence.size() / 2];
    // The reward row lies on the dark panel (over whatever actor stands behind),
    // which starts at the first drawn reward: slot 1 (experience) is outside it.
    const float fAbove = rcFirst.bottom + 12.0f;
    // Both samples lie in the same row just off the icons, one at slot 2 and one at slot 1, so the
    // difference between them comes from the panel.
    const Rgba onPanel = PixelAt(fEssence + 32.0f, fAbove);
    const Rgba beside = PixelAt(rcFirst.left + fStep + 32.0f, fAbove);
    EXPECT_GE(onPanel.r, beside.r + 8) << "panel " << onPanel << ", beside it " << beside;
    EXPECT_TRUE(GLTestContext::colorIsNear(onPanel, Rgba{0x14, 0x10, 0x08, onPanel.a}, 8)) << onPanel;
    for (const auto& r : m_score->m_vReward) {
        // Money and experience are shown in the value lines, so the drop of the icons does not
        // concern them.
        if (r.strName == "money" || r.strName == "exp") continue;
        EXPECT_FLOAT_EQ(r.fZoom, 0.0f) << r.strName;
        EXPECT_TRUE(r.bLanded) << r.strName;
    }
    // The lines read over any scene: light labels on a dark panel.
    for (unsigned int id : {1006u, 1007u, 1008u}) {
        const RECTF rc = m_score->GetControl(id)->m_rect;
        // Reads the left half of the line's rectangle, where the label stands, so that light
        // strokes of the value are not counted.
        const LightStrokes label = ReadLightStrokes(rc.left, rc.top, (rc.left + rc.right) / 2.0f, rc.bottom);
        EXPECT_GT(label.count, 10) << "label of line " << id;
        const Rgba gap = PixelAt(rc.right + 4.0f, (rc.top + rc.bottom) / 2.0f);
        EXPECT_LT(gap.r + gap.g + gap.b, 3 * 64) << "the panel beside line " << id << ": " << gap;
    }
    TapPage(18, 20006);
    // The continue button turns the page over to the card view: the same page stays open, the
    // score's controls such as star 7000 hide and those of the cards appear.
    EXPECT_TRUE(m_score->m_bCardView);
    EXPECT_FALSE(Visible(20006));
    EXPECT_TRUE(Visible(1000));
    EXPECT_FALSE(Visible(7000));
}

TEST_F(ResultPagesTest, TheRewardRowStandsOffThePlayersNamePlate)
{
    m_pManager->initAllGoodsSimpInfo();
    Parse(Settlement(2, 1200, 300, 15, {{1, "ring_04"}}, 8));
    OpenFightResultPage(0);
    ASSERT_TRUE(m_score->IsVisible());
    for (int i = 0; i < 200 && !m_score->m_bLinesDone; ++i) Tick(33);
    ASSERT_TRUE(m_score->m_bLinesDone);
    // Another 1,920 ms, so that the icons have come in and the reward panel has its final place
    // before it is measured.
    for (int i = 0; i < 120; ++i) Tick(16);
    // The layout's row, where the panel lies while no plate is under it.
    const RECTF rcLayout = m_score->m_rcRewardPanel;
    // rcLayout is a copy, not a reference: the page changes its own rectangle when the plate comes
    // near, and the first place is still needed. An empty panel would make the overlap checks
    // below meaningless.
    ASSERT_GT(rcLayout.right - rcLayout.left, 0.0f);
    // The player walks to where his name plate falls in the middle of that row.
    float l = 0, r = 0, lo = 0, hi = 0;
    ASSERT_TRUE(m_main->NamePlateBox(&l, &r, &lo, &hi));
    kmVec2 s0{0, 0}, s1{0, 0};
    // Projects two world points one unit apart on both axes at the player's height. Their distance
    // on the screen gives the scale, design units per world unit, for x and y separately.
    m_pManager->Coordinate3DTo2D(kmVec3{0.0f, 0.0f, m_main->GetPosZ()}, s0);
    m_pManager->Coordinate3DTo2D(kmVec3{1.0f, 1.0f, m_main->GetPosZ()}, s1);
    const float dx = (rcLayout.left + rcLayout.right) / 2.0f - (l + r) / 2.0f;
    const float dy = (rcLayout.top + rcLayout.bottom) / 2.0f - (lo + hi) / 2.0f;
    // Turns the wanted shift on the screen into world units. If one world unit covers 20 design
    // units, a shift of 100 moves the player by 5.
    m_main->SetPosXY(m_main->GetPosX() + dx / (s1.x - s0.x), m_main->GetPosY() + dy / (s1.y - s0.y));
    // The plate's box follows the new position after a frame; it is read again because the old one
    // is out of date. The assertion on the overlap proves that the conversion hit the row, without
    // which the test would show nothing.
    Tick(16);
    ASSERT_TRUE(m_main->NamePlateBox(&l, &r, &lo, &hi));
    ASSERT_TRUE(hud::Overlap(rcLayout, RECTF{l, r, lo, hi})) << "the plate lies in the layout's row";
    // One more frame, so that the page has certainly seen the plate at its new place before the
    // panel is read.
    Tick(16);
    const RECTF rcPanel = m_score->m_rcRewardPanel;
    EXPECT_FALSE(hud::Overlap(rcPanel, RECTF{l, r, lo, hi}))
        << "panel " << rcPanel.left << "," << rcPanel.top << " - " << rcPanel.right << "," << rcPanel.bottom
        << ", plate " << l << "," << lo << " - " << r << "," << hi;
    // The row keeps clear of the value lines and the continue button, on the screen.
    EXPECT_FALSE(hud::Overlap(rcPanel, m_score->GetControl(1008)->m_rect));
    EXPECT_FALSE(hud::Overlap(rcPanel, m_score->GetControl(20006)->m_rect));
    // The smaller of the two edges, whichever field holds it, must not be off the screen.
    EXPECT_GE(std::min(rcPanel.top, rcPanel.bottom), 0.0f);
    // Its icons moved with it: the essence's violet tile (slot 2) inside the panel.
    const RECTF rcFirst = hud::Moved(m_score->GetControl(20003)->m_rect, m_score->m_fRowDx, m_score->m_fRowDy);
    const float fStep = (rcFirst.right - rcFirst.left) + (m_score->GetControl(20002)->m_rect.right -
                                                          m_score->GetControl(20002)->m_rect.left);
    const float fEssence = rcFirst.left + 2.0f * fStep;
    const std::vector<Rgba> essence =
        ReadDesignRect(fEssence + 8.0f, rcFirst.top + 8.0f, fEssence + 56.0f, rcFirst.top + 56.0f);
    const long nViolet = std::count_if(essence.begin(), essence.end(), [](const Rgba& c) {
        return GLTestContext::colorIsNear(c, Rgba{0x6a, 0x3a, 0x9a, 255}, 30);
    });
    EXPECT_GT(nViolet * 2, static_cast<long>(essence.size()));
}

// Follows the phases in order: 1 is the free draw's shuffle and running highlight, 2 its reveal, 3
// the paid run and 4 the end with the bottom row open. The draw button works before phase 1 and
// again once the free draw is done.
TEST_F(ResultPagesTest, FreeAndPaidDrawsShuffleRevealAndSendOneRequestEach)
{
    DealtCardView();
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(m_score->m_cards[i].fOffset, 0.0f) << i;
    // Seeded right before the tap, so that the shuffle draws the first numbers of the sequence,
    // which the test can then repeat.
    cc::random::Seed(45);
    int orderBefore[8];
    // The order is a static member that outlives the page, so an earlier draw may have left it
    // mixed. It is copied instead of being assumed to be 0 to 7.
    std::copy(std::begin(CSorcePage::s_nOrder), std::end(CSorcePage::s_nOrder), orderBefore);
    TapPage(18, 90007);
    ASSERT_EQ(SentOf(77).size(), 1u);
    EXPECT_EQ(SentOf(77)[0].size(), 163u);
    // The request carries no choice of the client: after the 6 bytes of header the other 157 of
    // its 163 bytes are zero.
    EXPECT_EQ(SentOf(77)[0].substr(6), std::string(157, '\0'));
    // The shuffle: four swaps from the seeded source.
    ASSERT_EQ(m_score->m_nPhase, 1);
    // The same seed replays the same numbers. Step i swaps place i, from 0 to 3, with a random
    // place of the eight, and this must match the page's number of calls as well as their order.
    cc::random::Seed(45);
    int expected[8];
    std::copy(std::begin(orderBefore), std::end(orderBefore), expected);
    for (int i = 0; i < 4; ++i) std::swap(expected[i], expected[cc::random::Range(0, 7)]);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(CSorcePage::s_nOrder[i], expected[i]) << i;
    // The highlight steps every 150 ms over the eight, then the reveal.
    Parse(Lottery({2, 1, 2, 2, 0, 0, 0, 0}));
    const uint32_t dwStart = m_score->m_dwHighlightStep;
    for (int step = 1; step <= 8; ++step) {
        // Sets the clock by hand and calls UpdateCards without a frame, which allows a look 1 ms
        // before each step. At 150 × step - 1 the highlight is still on the card before; the
        // eighth step, at 1,200 ms, ends the run.
        vx::time::SetCurTime(dwStart + 150 * step - 1);
        m_score->UpdateCards(vx::time::GetCurTime());
        ASSERT_EQ(m_score->m_nPhase, 1) << step;
        EXPECT_EQ(m_score->m_nHighlight, step - 1);
        vx::time::SetCurTime(dwStart + 150 * step);
        m_score->UpdateCards(vx::time::GetCurTime());
    }
    EXPECT_EQ(m_score->m_nPhase, 2);
    EXPECT_FALSE(m_score->IsFaceDown(0)) << "face up for 150 ms, turning";
    for (int i = 0; i < 30 && !m_score->m_bFreeDone; ++i) Tick(16);
    ASSERT_TRUE(m_score->m_bFreeDone);
    // The states say who won: card 0 with state 2 was shown for a moment and lies face down again,
    // while card 1 with state 1 stays open.
    EXPECT_TRUE(m_score->IsFaceDown(0));
    EXPECT_FALSE(m_score->IsFaceDown(1));
    EXPECT_TRUE(Visible(90007) && Visible(20000) && Visible(20005));
    // The drawn frame: face-down top cards show the card back, the won card its quality frame.
    Tick(16);
    const auto centreLeft = [&](int i) {
        const RECTF rc = m_score->m_cards[i].rcLayout;
        return PixelAt(rc.left + 4.0f, rc.top + 4.0f);
    };
    EXPECT_TRUE(pixels::Near(centreLeft(0), Rgba{0x1e, 0x2a, 0x5a, 255})) << "card back";
    EXPECT_TRUE(pixels::Near(centreLeft(4), Rgba{0x3c, 0xb4, 0x4b, 255})) << "quality 1 frame";

    // The paid draw, then a second press does nothing.
    m_main->SetGold(100, false);
    TapPage(18, 90007);
    ASSERT_EQ(SentOf(77).size(), 2u);
    EXPECT_EQ(m_score->m_nPhase, 3);
    Parse(Lottery({2, 1, 2, 2, 2, 1, 2, 2}));
    // The tap comes during the second run; the count of two requests proves that a second paid
    // draw cannot be started.
    TapPage(18, 90007);
    EXPECT_EQ(SentOf(77).size(), 2u);
    // Frames of 50 ms bring the run to its end sooner; 60 of them allow 3,000 ms.
    for (int i = 0; i < 60 && m_score->m_nPhase != 4; ++i) Tick(50);
    EXPECT_EQ(m_score->m_nPhase, 4);
    Tick(16);
    EXPECT_TRUE(m_score->IsFaceDown(0));
    EXPECT_FALSE(m_score->IsFaceDown(4)) << "bottom row face up in the final phase";
    EXPECT_TRUE(Visible(20000));
}

TEST_F(ResultPagesTest, TheWonCardStaysReadableAndTheSkipHintShowsOnlyWhileATouchSkips)
{
    DealtCardView();
    EXPECT_FALSE(m_score->ShowsSkipHint()) << "dealing";
    TapPage(18, 90007);
    ASSERT_EQ(m_score->m_nPhase, 1);
    EXPECT_TRUE(m_score->ShowsSkipHint()) << "first run";
    Parse(Lottery({2, 1, 2, 2, 0, 0, 0, 0}));
    for (int i = 0; i < 120 && !m_score->m_bFreeDone; ++i) Tick(16);
    ASSERT_TRUE(m_score->m_bFreeDone);
    EXPECT_FALSE(m_score->ShowsSkipHint()) << "after the free draw";
    // The won card (state 1, pulsing) shows its own quality frame, as the card
    // beside it that did not pulse, whatever the pulse's brightness.
    const auto corner = [&](int i) {
        // Read from the card's layout place, 4 units inside the corner, which lies on the frame
        // and not on the picture in the middle.
        const RECTF rc = m_score->m_cards[i].rcLayout;
        return PixelAt(rc.left + 4.0f, rc.top + 4.0f);
    };
    // Checks 30 consecutive frames, since the pulse changes the brightness from frame to frame and
    // one sample could hit a harmless moment.
    for (int i = 0; i < 30; ++i) {
        Tick(16);
        EXPECT_TRUE(pixels::Near(corner(1), Rgba{0x3c, 0xb4, 0x4b, 255}))
            << "won card at pulse " << m_score->m_cards[1].nPulse << ": " << corner(1);
    }
    m_main->SetGold(100, false);
    TapPage(18, 90007);
    ASSERT_EQ(m_score->m_nPhase, 3);
    EXPECT_TRUE(m_score->ShowsSkipHint()) << "second run";
    Parse(Lottery({2, 1, 2, 2, 2, 1, 2, 2}));
    for (int i = 0; i < 60 && m_score->m_nPhase != 4; ++i) Tick(50);
    ASSERT_EQ(m_score->m_nPhase, 4);
    EXPECT_FALSE(m_score->ShowsSkipHint()) << "both draws done";
}

TEST_F(ResultPagesTest, TouchesSkipTheHighlightAndTheSecondShuffleListsHiddenCards)
{
    DealtCardView();
    TapPage(18, 90007);
    ASSERT_EQ(m_score->m_nPhase, 1);
    // Control 10005 is no button for the draw; it stands for a touch somewhere on the page. With
    // the stay flag 1 it skips ahead instead of leaving.
    Touch(10005);
    EXPECT_EQ(m_score->m_nPhase, 2) << "a touch during the first run jumps to the reveal";
    EXPECT_TRUE(m_score->IsVisible()) << "stay flag 1";
    // Second shuffle: the four cards not revealed, in card order, then two swaps.
    Parse(Lottery({2, 1, 2, 2, 0, 0, 0, 0}));
    // Marks cards 0 to 3 as revealed, because their state is not 0. That leaves 4, 5, 6 and 7 as
    // the hidden ones from which the second list is built.
    for (int i = 0; i < 8; ++i) m_score->m_cards[i].bRevealed = m_score->m_cards[i].nState != 0;
    for (int i = 0; i < 30 && !m_score->m_bFreeDone; ++i) Tick(16);
    m_main->SetGold(100, false);
    cc::random::Seed(9);
    int list[4] = {4, 5, 6, 7};
    // Works out the expected list in advance: two swaps, place 0 and then place 1, each with a
    // random place from 0 to 3. The source is seeded again afterwards so that the page draws the
    // same numbers.
    for (int i = 0; i < 2; ++i) std::swap(list[i], list[cc::random::Range(0, 3)]);
    cc::random::Seed(9);
    TapPage(18, 90007);
    ASSERT_EQ(m_score->m_nPhase, 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_score->m_nSecondList[i], list[i]) << i;
    // In the second run a touch goes straight to phase 4, as it goes to the reveal in the first.
    Touch(10001);
    EXPECT_EQ(m_score->m_nPhase, 4);
}

// Tries the price of 50 one short and exact in both currencies: 49 gold opens a box, 49 money
// gives the notice 38038, and 50 of either gives no message.
TEST_F(ResultPagesTest, PaidDrawShortOfGoldOrMoneyStillSends)
{
    SketchedFrames sketched;  // no pixel of it is read
    struct Case {
        int32_t currency;
        uint32_t gold, money;
        bool box;
        int notice;
    } cases[] = {{2, 49, 1000, true, 0}, {2, 50, 0, false, 0}, {1, 0, 49, false, 38038}, {1, 0, 50, false, 0}};
    for (const Case& c : cases) {
        m_score->Close();
        m_pInterface->GetMsgBoxPage()->Close();
        DealtCardView();
        TapPage(18, 90007);
        Parse(Lottery({2, 1, 2, 2, 0, 0, 0, 0}, 50, c.currency));
        for (int i = 0; i < 200 && !m_score->m_bFreeDone; ++i) Tick(16);
        ASSERT_TRUE(m_score->m_bFreeDone);
        // Gold and money are set after the free draw and just before the paid tap, so that nothing
        // on the way can change the balance being tested.
        m_main->SetGold(c.gold, false);
        m_main->SetMoney(c.money, false);
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        // Forgets the free draw's request, so the count of one below is the paid draw alone.
        Reset();
        TapPage(18, 90007);
        CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
        EXPECT_EQ(box->IsVisible(), c.box) << c.currency << "/" << c.gold << "/" << c.money;
        if (c.box) { EXPECT_NE(box->m_strText.find(vx::language::GetStringByID(180371)), std::string::npos); }
        if (c.notice) { EXPECT_TRUE(Prompted(c.notice)); }
        // The request goes out in every case: the server decides.
        EXPECT_EQ(SentOf(77).size(), 1u);
    }
}

TEST_F(ResultPagesTest, StayFlagZeroSendsAnyTouchToTown)
{
    Parse(Settlement(3, 10, 10, 0, {}, 8, 0));
    // The last argument of the settlement above is the stay flag 0. With it a touch on any
    // control, here 1004, which is no button for leaving, ends the page.
    m_score->Open(false);
    Reset();
    Touch(1004);
    EXPECT_FALSE(m_score->IsVisible());
    EXPECT_EQ(SceneRequests(), std::vector<uint32_t>{1000});
}

TEST_F(ResultPagesTest, BackToTownAndFightAgain)
{
    SketchedFrames sketched;  // no pixel of it is read
    // Fighting again needs at least five free slots: with four the page stays and shows 30633,
    // with five it asks for the same scene. A scene without a configuration leads to town, scene
    // 1000, instead.
    struct Case {
        const char* what;
        int free;
        int scene;
        std::vector<uint32_t> requests;
        bool notice;
    } cases[] = {
        {"four free slots", 4, 2001, {}, true},
        {"five free slots", 5, 2001, {2001}, false},
        {"no configuration", 16, 4321, {1000}, false},
    };
    for (const Case& c : cases) {
        // Empties the slots, since FillBag adds goods without looking at what is there; the
        // assertion after it confirms the count.
        for (int i = 0; i < 16; ++i) m_main->SetGoodsInBags(i, nullptr, false);
        FillBag(c.free);
        ASSERT_EQ(m_main->GetFreePosCountInBags(), c.free);
        m_scene->SetID(static_cast<uint32_t>(c.scene));
        DealtCardView();
        // Pretends that the free draw is over, so the button row can be tested without playing a
        // draw for each case.
        m_score->m_bFreeDone = true;
        m_score->ShowCardView();
        vx::ui::Window* again = m_score->GetControl(20005);
        again->ShowWindow(true);
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        Reset();
        TapPage(18, 20005);
        EXPECT_EQ(Prompted(30633), c.notice) << c.what;
        EXPECT_EQ(m_score->IsVisible(), c.notice) << c.what;
        EXPECT_EQ(SceneRequests(), c.requests) << c.what;
        m_score->Close();
    }
    DealtCardView();
    m_score->GetControl(20000)->ShowWindow(true);
    Reset();
    TapPage(18, 20000);
    EXPECT_FALSE(m_score->IsVisible());
    EXPECT_EQ(SceneRequests(), std::vector<uint32_t>{1000});
}

// ---- Defeat page ----

TEST_F(ResultPagesTest, ReliveOfferTable)
{
    // cost to time are the revivals already used, by counter; coins is the number of revival goods
    // in the bag. In the expected values type 1 goes with price 0, 2 with money, 3 with gold and 5
    // with a coin, whose kind is 2 where money was due and 3 where gold was. Where revival is
    // refused, type, price and kind are not compared.
    struct Case {
        const char* what;
        int scene, vip;
        int cost, free, money, gold, time;
        int coins;
        bool allowed;
        int type, price, coinKind;
        bool timed;
        int wait;
    } cases[] = {
        {"relivenum 5, VIP 3, 2 used", 4001, 0, 2, 0, 3, 0, 0, 0, true, 2, 200, 0, false, 0},
        {"relivenum 5, VIP 3, 3 used", 4001, 0, 3, 0, 0, 0, 0, 0, false, 1, 0, 0, false, 0},
        {"VIP -1 becomes the limit", 4001, 1, 0, 0, 0, 0, 0, 0, true, 2, 100, 0, false, 0},
        {"money uncapped", 4002, 2, 0, 0, 3, 0, 0, 0, true, 2, 250, 0, false, 0},
        {"money with revival coins", 4001, 2, 0, 0, 0, 0, 0, 3, true, 5, 1, 2, false, 0},
        {"relivenum 0", 4003, 15, 0, 0, 0, 0, 0, 0, false, 1, 0, 0, false, 0},
        {"relivenum -1, gold", 4004, 0, 99, 0, 0, 1, 0, 0, true, 3, 30, 0, false, 0},
        {"gold capped", 4004, 0, 99, 0, 0, 9, 0, 0, true, 3, 60, 0, false, 0},
        {"gold with revival coins", 4004, 0, 0, 0, 0, 0, 0, 2, true, 5, 1, 3, false, 0},
        {"timed", 4005, 0, 0, 0, 0, 0, 2, 0, true, 3, 0, 0, true, 20},
        {"numbered counters, free", 4006, 2, 0, 1, 0, 0, 0, 0, true, 1, 0, 0, false, 0},
        {"numbered counters, free used", 4006, 2, 0, 2, 0, 0, 0, 0, true, 2, 100, 0, false, 0},
    };
    for (const Case& c : cases) {
        m_fail->Close();
        m_scene->SetID(static_cast<uint32_t>(c.scene));
        m_main->GetPlayerProperty().viplevel = static_cast<uint32_t>(c.vip);
        const bool numbered = c.scene == 4006;
        const std::string pre = numbered ? "DW_7_" : "DW_";
        // Clears the plain and the numbered counters alike, as a value left by another row under
        // either name could change the offer.
        for (const char* n : {"COST", "FREE", "MONEY", "GOLD", "TIME"}) {
            m_main->SaveVarInt((std::string("DW_") + n + "_RELIVE_NUM").c_str(), 0);
            m_main->SaveVarInt((std::string("DW_7_") + n + "_RELIVE_NUM").c_str(), 0);
        }
        // Written under the prefix this scene reads: DW_7_ for 4006, DW_ for the others. With the
        // wrong prefix the page would see zeros.
        m_main->SaveVarInt((pre + "COST_RELIVE_NUM").c_str(), c.cost);
        m_main->SaveVarInt((pre + "FREE_RELIVE_NUM").c_str(), c.free);
        m_main->SaveVarInt((pre + "MONEY_RELIVE_NUM").c_str(), c.money);
        m_main->SaveVarInt((pre + "GOLD_RELIVE_NUM").c_str(), c.gold);
        m_main->SaveVarInt((pre + "TIME_RELIVE_NUM").c_str(), c.time);
        for (int i = 0; i < 16; ++i) m_main->SetGoodsInBags(i, nullptr, false);
        // The bag was emptied just before, so coins from an earlier row cannot turn a money or
        // gold offer into a coin offer.
        if (c.coins) Own("fuhuobi", c.coins);
        // The page closes by itself once the player has health again, so he must be dead before it
        // opens.
        m_main->SetHP(0);
        m_fail->Open(false);
        ASSERT_TRUE(m_fail->IsVisible()) << c.what;
        EXPECT_EQ(m_fail->m_bCanRelive, c.allowed) << c.what;
        EXPECT_EQ(m_fail->GetControl(2000)->IsVisible(), c.allowed) << c.what;
        if (c.allowed) {
            EXPECT_EQ(m_fail->m_nReliveType, c.type) << c.what;
            EXPECT_EQ(m_fail->m_nReliveCost, c.price) << c.what;
            EXPECT_EQ(m_fail->m_nCoinKind, c.coinKind) << c.what;
        }
        EXPECT_EQ(m_fail->m_bTimeRelive, c.timed) << c.what;
        if (c.timed) { EXPECT_EQ(m_fail->m_nWait, c.wait) << c.what; }
        // The countdown to leaving starts at 30 in every row, apart from the wait of a timed
        // revival, which is 20 for scene 4005.
        EXPECT_EQ(m_fail->m_nCountdown, 30) << c.what;
    }
}

// The dark red title over the dark panel reads by its light outline: light
// pixels around the glyphs inside the title's area.
TEST_F(ResultPagesTest, TheDefeatTitleReadsOnItsPanel)
{
    m_main->SetHP(0);
    m_fail->Open(false);
    ASSERT_TRUE(m_fail->IsVisible());
    Tick(16);
    const RECTF rc = hud::Rect(m_fail, 1004);
    int nLight = 0;
    int nRed = 0;
    // Samples one point per design unit and leaves out a border of one unit, so that the edges of
    // neighbouring pictures are not counted.
    for (float y = rc.top + 1.0f; y < rc.bottom - 1.0f; y += 1.0f) {
        for (float x = rc.left + 1.0f; x < rc.right - 1.0f; x += 1.0f) {
            const Rgba p = PixelAt(x, y);
            // Light means high in all three colours; the next line counts dark red by a middle red
            // with little green and blue. The two ranges cannot both match, so outline and glyphs
            // are counted apart.
            nLight += p.r > 190 && p.g > 170 && p.b > 150 ? 1 : 0;
            nRed += p.r > 80 && p.r < 140 && p.g < 60 && p.b < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(nRed, 30) << "the title's glyphs";
    EXPECT_GT(nLight, 100) << "the title's outline";
}

TEST_F(ResultPagesTest, TimedReliveAskedEachSecondUntilHpAboveZero)
{
    SketchedFrames sketched;  // no pixel of it is read
    m_scene->SetID(4005);
    m_main->SaveVarInt("DW_TIME_RELIVE_NUM", 2);
    m_main->SetHP(0);
    m_fail->Open(false);
    ASSERT_TRUE(m_fail->IsVisible());
    Tick(16);
    // The text of 180136 starts with two characters that stand for the number. The page puts the
    // seconds in their place, so the rest is compared from index 2 on.
    EXPECT_EQ(std::string(m_fail->m_szCountdown), "20" + std::string(vx::language::GetStringByID(180136)).substr(2));
    Reset();
    // One step a second: 20 steps to 0, the 21st asks for the revival, and each second after.
    int asked = 0;
    for (int second = 1; second <= 23; ++second) {
        // Ten frames of 100 ms make one second of the game clock, and the page counts down one
        // step in it.
        for (int i = 0; i < 10; ++i) Tick(100);
        const int now = static_cast<int>(SentOf(3).size());
        if (second < 21) { EXPECT_EQ(now, 0) << second; }
        asked = now;
    }
    // The wait of 20 reaches 0 in second 20 and the request goes out in the next. It is repeated
    // each second because nothing answers here; health above 0 is what ends it.
    EXPECT_EQ(asked, 3) << "seconds 21, 22 and 23";
    m_main->SetHP(500);
    Tick(16);
    EXPECT_FALSE(m_fail->IsVisible());
    EXPECT_TRUE(m_pInterface->GetMainScenePage()->IsVisible()) << "the fight page set is back";
}

TEST_F(ResultPagesTest, LeaveCountdownAndTheScenesThatKeepThePage)
{
    SketchedFrames sketched;  // no pixel of it is read
    for (int scene : {2001, 978}) {
        m_fail->Close();
        m_scene->SetID(static_cast<uint32_t>(scene));
        m_main->SetHP(0);
        m_fail->Open(false);
        ASSERT_TRUE(m_fail->IsVisible());
        Reset();
        for (int second = 1; second <= 30; ++second) {
            for (int i = 0; i < 10; ++i) Tick(100);
            // Checked after each second, so a skipped or doubled step is found where it happens.
            // At 30 s the counter is 0 but nothing has been asked for yet.
            ASSERT_EQ(m_fail->m_nCountdown, 30 - second) << scene;
        }
        EXPECT_TRUE(SceneRequests().empty());
        // The 31st second, the first after 0, is the one that gives up the revival. In scene 2001
        // it also asks for town; in 978 the page stays and sends no request.
        for (int i = 0; i < 10; ++i) Tick(100);
        EXPECT_TRUE(m_fail->m_bGiveUpRelive);
        EXPECT_EQ(m_fail->m_nCountdown, 0);
        if (scene == 978) {
            EXPECT_TRUE(SceneRequests().empty());
            EXPECT_TRUE(m_fail->IsVisible()) << "the page stays at 0 in these scenes";
        } else {
            EXPECT_EQ(SceneRequests(), std::vector<uint32_t>{1000});
        }
    }
}

TEST_F(ResultPagesTest, ReliveButtonChecksAndTheLeaveButtonReportsTheEscape)
{
    // Each row expects one outcome: a notice, the box offering gold instead, or the request to
    // revive. Money that is short leads to the box if the player has some gold, and to notice
    // 180362 if he has none.
    struct Case {
        const char* what;
        int scene, type;
        uint32_t money, gold;
        int dieNum;
        int toast;      // text shown, 0 none
        bool box;       // the pay-gold-instead box
        bool revived;   // "s_reliveEx" asked
    } cases[] = {
        {"money short, no gold", 4001, 2, 10, 0, 0, 180362, false, false},
        {"money short, some gold", 4001, 2, 10, 5, 0, 0, true, false},
        {"money enough", 4001, 2, 500, 0, 0, 0, false, true},
        {"gold: VIP count used", 4004, 3, 0, 500, 3, 180169, false, false},
        {"gold short", 4004, 3, 0, 5, 0, 10506, false, false},
        {"gold enough", 4004, 3, 0, 500, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        // The box's closing shows its parent again: closed first.
        m_pInterface->GetMsgBoxPage()->Close();
        m_fail->Close();
        m_scene->SetID(static_cast<uint32_t>(c.scene));
        m_main->GetPlayerProperty().viplevel = 0;
        // The counters decide whether a revival is offered and at what price, so they are zeroed
        // to keep the rows independent of each other.
        for (const char* n : {"DW_COST_RELIVE_NUM", "DW_FREE_RELIVE_NUM", "DW_MONEY_RELIVE_NUM", "DW_GOLD_RELIVE_NUM"}) {
            m_main->SaveVarInt(n, 0);
        }
        m_main->SaveVarInt("SHILIAN_DIE_NUM", c.dieNum);
        m_main->SetMoney(c.money, false);
        m_main->SetGold(c.gold, false);
        m_main->SetHP(0);
        m_fail->Open(false);
        ASSERT_TRUE(m_fail->IsVisible()) << c.what;
        // Stops here if the offer is of another type, since the tap would then test a different
        // branch.
        ASSERT_EQ(m_fail->m_nReliveType, c.type) << c.what << " allowed " << m_fail->m_bCanRelive;
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        Reset();
        TapPage(70, 2000);
        if (c.toast) { EXPECT_TRUE(Prompted(c.toast)) << c.what; }
        EXPECT_EQ(m_pInterface->GetMsgBoxPage()->IsVisible(), c.box) << c.what;
        bool asked = false;
        // Message 3 carries other script requests too, so the name is searched for in each instead
        // of counting the messages.
        for (const std::string& s : SentOf(3)) asked = asked || s.find("s_reliveEx") != std::string::npos;
        EXPECT_EQ(asked, c.revived) << c.what;
    }
    // The box's yes revives with type 4, cost 0, coin kind 2.
    Reset();
    // Calls the function behind the box's yes directly, without tapping the box.
    GoldReplaceMoney(nullptr);
    const auto sent = SentOf(3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("s_reliveEx"), std::string::npos);
    EXPECT_NE(sent[0].find("4,0,2"), std::string::npos);

    // Leave: the escape is reported in a scene with a punish time, the boss bar hides, back to town.
    m_pInterface->GetMsgBoxPage()->Close();
    m_fail->Close();
    for (int scene : {4001, 4004}) {
        m_fail->Close();
        m_scene->SetID(static_cast<uint32_t>(scene));
        m_fail->Open(false);
        // Shown on purpose, so that hiding it by the leave button can be seen.
        m_pInterface->GetEnemyBossNameBarPage()->SetBloodVisible(1);
        Reset();
        TapPage(70, 2001);
        EXPECT_FALSE(m_fail->IsVisible());
        EXPECT_TRUE(m_fail->m_bGiveUpRelive && m_fail->m_bBeStronger);
        EXPECT_FALSE(m_pInterface->GetEnemyBossNameBarPage()->m_bBloodVisible);
        bool punish = false;
        for (const std::string& s : SentOf(3)) {
            // Name and scene must stand in the same message. Scene 4001 has a punish time and
            // reports the escape; 4004 has none and must not.
            punish = punish || (s.find("notifyCheckPunish") != std::string::npos &&
                                s.find("{\"sceneid\":4001}") != std::string::npos);
        }
        EXPECT_EQ(punish, scene == 4001) << scene;
        EXPECT_EQ(SceneRequests(), std::vector<uint32_t>{1000}) << scene;
    }
}

TEST_F(ResultPagesTest, ScriptKeepsThePageClosedAndOpeningRules)
{
    CToLuaScript* player = m_player;
    m_main->SetHP(0);
    // Makes the script's s_FailPageSetData refuse the page while Open is running, the one moment
    // at which a refusal counts.
    player->ExecuteString("keepfailpageclosed = true");
    m_fail->Open(false);
    EXPECT_FALSE(m_fail->IsVisible()) << "refused from s_FailPageSetData";
    // A call outside s_FailPageSetData does not last: Open clears it first.
    player->ExecuteString("keepfailpageclosed = false SetFailPageNotOpen(true)");
    m_fail->Open(false);
    EXPECT_TRUE(m_fail->IsVisible());
    m_fail->Close();
    // Not over the score page; the time-out form hides the relive button and stays at HP > 0.
    Parse(Settlement(3, 0, 0, 0, {}, 8));
    // While the score page is up, Open on the defeat page does nothing. It has to be closed again
    // before the lost settlement below can open the defeat page.
    m_score->Open(false);
    m_fail->Open(false);
    EXPECT_FALSE(m_fail->IsVisible());
    m_score->Close();
    m_scene->SetID(4004);
    // A settlement with result 0 opens the page in its time-out form. Nobody died, so there is
    // nothing to revive and health above 0 must not close it.
    Parse(Settlement(0, 0, 0, 0, {}, 0));
    ASSERT_TRUE(m_fail->IsVisible());
    EXPECT_TRUE(m_fail->m_bTimeOut);
    EXPECT_FALSE(m_fail->GetControl(2000)->IsVisible());
    m_main->SetHP(100);
    Tick(16);
    EXPECT_TRUE(m_fail->IsVisible()) << "a time-out does not close on HP";
    // Opened by the score page's frame: the defeat page closes.
    Parse(Settlement(3, 0, 0, 0, {}, 8));
    m_score->Open(false);
    // ShowWindow goes round the refusal in Open, so both pages are up at once; the score page's
    // next frame has to clear this up.
    m_fail->ShowWindow(true);
    Tick(16);
    EXPECT_FALSE(m_fail->IsVisible());
    // The countdown-over mark while the page is up comes back as a countdown after the revival.
    m_score->Close();
    m_main->SetHP(0);
    m_fail->Open(false);
    OpenDaoshuOver(3, 180168, true);
    // While the defeat page is up, the end of the countdown is just noted and its page stays shut,
    // so the two do not cover each other.
    EXPECT_TRUE(m_fail->m_bCountdownEnded);
    EXPECT_FALSE(m_pInterface->GetDaojishiPage()->IsVisible());
    m_main->SetHP(10);
    Tick(16);
    EXPECT_FALSE(m_fail->IsVisible());
    EXPECT_TRUE(m_pInterface->GetDaojishiPage()->IsVisible());
    // The countdown that returns after the revival starts at 5, not at the 3 passed above.
    EXPECT_EQ(m_pInterface->GetDaojishiPage()->m_nCount, 5);
}

TEST_F(ResultPagesTest, ChoicePageFightsAgainAtTheFirstDefinedLevel)
{
    CSorceOverChoosePage* choose = m_pInterface->GetSoreOverChoosePage();
    int level = -1;
    // level starts at -1, so the 0 read below was really written by the call. For scene 4321,
    // which is not configured, the function returns false.
    ASSERT_TRUE(FirstDefinedSceneLevel(2001, &level));
    EXPECT_EQ(level, 0);
    EXPECT_FALSE(FirstDefinedSceneLevel(4321, &level));
    struct Case {
        // A configured scene is asked for again directly; one without a configuration leads to
        // town by control 1003 and to the notice 30751 by control 1001.
        int scene;
        std::vector<uint32_t> requests;
        bool notice;
    } cases[] = {{2001, {2001}, false}, {4321, {1000}, true}};
    for (const Case& c : cases) {
        m_scene->SetID(static_cast<uint32_t>(c.scene));
        choose->Open();
        ASSERT_TRUE(choose->IsVisible());
        Reset();
        TapPage(137, 1003);
        EXPECT_EQ(SceneRequests(), c.requests) << c.scene;
        EXPECT_TRUE(choose->IsVisible()) << "the page does not close itself";
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        // Shown by hand, so that the tap reaches the control whatever the page decided about it at
        // opening.
        choose->GetControl(1001)->ShowWindow(true);
        TapPage(137, 1001);
        EXPECT_EQ(Prompted(30751), c.notice) << c.scene;
        // Both pages are closed at the end of the row, because a page left in front would take the
        // taps of the next one.
        choose->Close();
        // The chapter map the defined scene opened comes to the front; put it away.
        m_pInterface->GetCustomsSelectPage()->Close();
    }
}

}  // namespace
