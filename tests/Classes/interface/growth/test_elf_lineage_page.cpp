// The spirit lineage page (slot 117) as a player meets it: the shipped tables
// and texts, a level-30 role with a spirit record, the server's spirit
// messages through the game manager's handlers, taps through SDL, the view and
// the UI manager on the pinned clock, and the requests read back from the
// loopback connection.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CombatTestSupport.h"
#include "FingerTouch.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/growth/ElfLineageMainPage.h"
#include "interface/hud/HudDraw.h"
#include "PageTap.h"
#include "SampleTablesOverride.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Spirit.h"
#include "SceneMsgSupport.h"
#include "utility/FormatCut.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

using Props = std::vector<std::pair<int, int>>;
using Page = CElfLineageMainPage;

// Builds a zeroed message of len bytes: 1 and 247 in the first two bytes, the sub-id copied in at
// offset 6, and the body from offset 10 for Put to fill. The length must be at least 10, since the
// writes are not checked against it.
std::string Ext(uint32_t sub, size_t len)
{
    std::string b(len, '\0');
    b[0] = 1;
    b[1] = static_cast<char>(247);
    std::memcpy(&b[6], &sub, 4);
    return b;
}
// Overwrites four bytes in place in the machine's byte order and does not grow the string, so at +
// 4 must not exceed its size. The stage in Info, at 66, ends exactly at the 70 bytes made there.
void Put(std::string& b, size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); }

// Gives each test a level-30 role with a spirit record, the page closed, and no prompts or sent
// requests left over. Tests feed server messages through Info or Show, then act by taps or direct
// calls and check the page's fields, the prompt queue and the requests sent.
class ElfLineageTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        // The spirit answer shows the page only in this state, so Show would fail its visibility
        // check without it.
        m_pManager->m_eGameState = E_MAINLOOP;
        m_main->SetLevel(30);
        m_main->SaveVarInt("BAG_COUNT", 2);
        m_main->GetPlayerProperty().money = 100000;
        m_main->NewSprit();
        vx::ui::Manager::GetInstance()->EndPopup();
        m_page = m_pInterface->GetElfLineageMainPage();
        m_box = m_pInterface->GetMsgBoxPage();
        m_page->Close();
        m_box->Close();
        // Prompts and requests are dropped last, so that nothing queued by the steps above is
        // counted as a result of the test.
        ForgetPrompts();
        ForgetSent();
    }
    void TearDown() override
    {
        m_box->Close();
        m_page->Close();
        CombatTest::TearDown();
    }

    // Looks up the handler for the sub-id and calls it on a private copy, because handlers take a
    // non-const pointer. False means either that no handler is registered or that the handler
    // itself refused the message.
    bool Handle(uint32_t sub, const std::string& cmd)
    {
        std::string copy = cmd;
        const GameManager::MsgHandleFun fun = m_pManager->GetMsgExHandleFun(static_cast<int>(sub));
        return fun && (m_pManager->*fun)(reinterpret_cast<Cmd::t_NullCmd*>(&copy[0]), static_cast<int>(copy.size()));
    }
    // The server's spirit information (sub-id 3).
    void Info(int level, int cap, int stage, int exp = 0, int special = 1, int id = 1)
    {
        // Fields not written here (bytes 22 to 33 and 46 to 61) reach the handler as zero. Offsets
        // 14 and 18 carry fixed values, because no caller of this helper needs to vary them.
        std::string b = Ext(3, 70);
        Put(b, 10, id);
        Put(b, 14, 10);
        Put(b, 18, 20);
        Put(b, 34, exp);
        Put(b, 38, level);
        Put(b, 42, cap);
        Put(b, 62, special);
        Put(b, 66, stage);
        // A failed ASSERT in a helper returns from the helper only; the calling test goes on.
        ASSERT_TRUE(Handle(3, b));
    }
    // Counts on the page being closed when a test needs it opened afresh: on a page already shown
    // the message changes the numbers but leaves the panels as they are. Special level and spirit
    // id stay at Info's default of 1.
    void Show(int level, int cap, int stage, int exp = 0)
    {
        Info(level, cap, stage, exp);
        ASSERT_TRUE(m_page->IsVisible());
        ForgetPrompts();
    }
    static std::string Text(int nID) { return vx::language::GetStringByID(nID); }
    // Matches part of a line, so a formatted prompt can be found by a piece of it. The text must
    // not be empty, since find would then match the first queued line whatever it says.
    bool Toasted(const std::string& text)
    {
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) {
            if (p.strText.find(text) != std::string::npos) return true;
        }
        return false;
    }
    bool Toasted(int nID) { return Toasted(Text(nID)); }
    // True for a prompt of whatever text, so call ForgetPrompts before the step under test when
    // this is used to prove silence.
    bool Toasted() { return !m_pInterface->GetPromptPage()->m_listPrompt.empty(); }
    void ForgetPrompts() { m_pInterface->GetPromptPage()->m_listPrompt.clear(); }
    // Decodes the item from JSON and hands it to the role's bag. Tests keep the returned pointer
    // to change the count later, as the rune and book cases do through EGP_CURRENTACCOUNT.
    CGoods* Goods(const std::string& uuid, const char* orig, const Props& props)
    {
        CGoods* g = new CGoods();
        EXPECT_TRUE(g->json_decode(GoodsJson(uuid, orig, props).c_str()));
        m_main->AddGoods(g, false);
        return g;
    }
    // Bag equipment: type 2, worn at position 1.
    CGoods* Equipment(const std::string& uuid, int grade, int quality, int limit, const Props& more = {})
    {
        Props p{{EGP_GOODSTYPE, 2}, {EGP_EQUIPPOS, 1}, {EGP_PINZHI, grade}, {EGP_QUALITY, quality},
                {EGP_LEVELLIMIT, limit}, {EGP_PRICE, 100}};
        // Extra pairs go after the defaults, so a key given again, such as EGP_PRICE in the
        // feeding value test, stands twice in the list.
        p.insert(p.end(), more.begin(), more.end());
        return Goods(uuid, "sword_01", p);
    }
    // Experience items are goods type 15 and carry their experience in EGP_SPIRIT_EXP; the grade
    // matters for their place in the feed list, not for their value.
    CGoods* ExpItem(const std::string& uuid, int grade, int exp, const Props& more = {})
    {
        Props p{{EGP_GOODSTYPE, 15}, {EGP_PINZHI, grade}, {EGP_SPIRIT_EXP, exp}, {EGP_CURRENTACCOUNT, 1}};
        p.insert(p.end(), more.begin(), more.end());
        return Goods(uuid, "spirit_exp", p);
    }
    // Returns the ids in list order, so one comparison checks which items were taken and how they
    // were sorted.
    std::vector<std::string> FeedOrder()
    {
        std::vector<std::string> ids;
        for (const Page::_GOODSFEED_& f : m_page->m_vecFeed) ids.push_back(f.strGoodsID);
        return ids;
    }
    CSpirit* Record() { return m_main->GetSpirit(); }

    Page* m_page = nullptr;
    CMsgBoxPage* m_box = nullptr;
};

// ---- Opening, showing and tabs ----

TEST_F(ElfLineageTest, OpenAsksTheServerAndTheAnswerShowsThePageOnlyInTheMainLoop)
{
    // With this variable at 0 Open only prompts; with 1 it sends the request. Both halves are
    // needed to show that the refusal comes from the variable and not from the page.
    m_main->SaveVarInt("mainbar_hicon_5", 0);
    m_page->Open();
    EXPECT_TRUE(Toasted(10343));
    EXPECT_TRUE(SentOf(247, 1).empty());

    m_main->SaveVarInt("mainbar_hicon_5", 1);
    m_page->Open();
    const std::vector<std::string> sent = SentOf(247, 1);
    ASSERT_EQ(sent.size(), 1u);
    // 74 bytes are the 10-byte header and a 64-byte body, which is expected to be zero.
    EXPECT_EQ(sent[0].size(), 74u);
    EXPECT_EQ(sent[0].substr(10), std::string(64, '\0'));
    EXPECT_FALSE(m_page->IsVisible()) << "shown only on the answer";

    const struct {
        E_GAMESTATE state;
        bool shown;
    } cases[] = {{static_cast<E_GAMESTATE>(2), false}, {E_MAINLOOP, true}};
    for (const auto& c : cases) {
        // Closed before each case, so that visibility afterwards can come only from this message
        // in this state.
        m_page->Close();
        m_pManager->m_eGameState = c.state;
        Info(20, 20, 2);
        EXPECT_EQ(m_page->IsVisible(), c.shown) << c.state;
    }
    m_pManager->m_eGameState = E_MAINLOOP;

    // While shown, a new record changes the numbers but not the page (no Init:
    // the panel and the model stay).
    m_page->TouchFeedPageBt(1);
    const CEffect* pModel = m_page->m_pModel;
    ASSERT_NE(pModel, nullptr);
    // Level 25 of 30, stage 2, experience 31000, special level 3 and spirit id 2: the level and id
    // differ from the first record, so the checks below can tell that the new one was taken.
    Info(25, 30, 2, 31000, 3, 2);
    EXPECT_EQ(m_page->m_spirit.nLevel, 25);
    EXPECT_EQ(m_page->m_spirit.nSpiritID, 2);
    EXPECT_EQ(m_page->m_nLeftPanel, 2);
    EXPECT_EQ(m_page->m_pModel, pModel);
    m_page->Close();
    EXPECT_EQ(m_page->m_pModel, nullptr);
}

// Advance is needed when the level stands at the cap and level / 10, in integers, equals the
// stage. 20 of 20 at stage 2 gives 2 = 2 and opens panel 6; at stage 1 it gives 2 against 1 and
// opens feeding, panel 5. Level 1 at stage 0 fits too, as 1 / 10 is 0.
TEST_F(ElfLineageTest, FeedTabOpensFeedingOrAdvanceByTheNeedsAdvanceRule)
{
    const struct {
        int level, cap, stage;
        int panel;  // right panel after tab 0
        int toast;
    } cases[] = {
        {1, 1, 0, 6, 0},      // stage 0 at level 1 advances first
        {20, 20, 2, 6, 0},    // at the cap, level / 10 = stage
        {20, 20, 1, 5, 0},    // level / 10 is not the stage
        {18, 20, 1, 5, 0},
        {50, 50, 5, 1, 11288},  // needs advance at "MAXLEVEL" 50
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.cap) + " stage " + std::to_string(c.stage));
        // Without closing, Show would only refresh the numbers, and the right panel of the
        // previous case would remain.
        m_page->Close();
        Show(c.level, c.cap, c.stage);
        // Control 2013 is the icon of tab 0, so the choice is made through a real touch and not by
        // calling the page.
        TapPage(117, 2013);
        EXPECT_EQ(m_page->m_nRightPanel, c.panel);
        EXPECT_EQ(Toasted(), c.toast != 0);
        if (c.toast) {
            EXPECT_TRUE(Toasted(c.toast));
        }
    }
    // -1 does nothing; the close button on feeding or advance goes back to the skills.
    m_page->TouchFeedPageBt(-1);
    EXPECT_EQ(m_page->m_nRightPanel, 1);
    EXPECT_EQ(m_page->m_nLeftPanel, 1);
    EXPECT_EQ(m_page->m_nPressedTab, -1);
    for (int tab : {5, 6}) {
        m_page->Close();
        // Level 20 at cap 20 and stage 2 needs an advance and gives panel 6; level 19 is below the
        // cap and gives panel 5.
        Show(tab == 6 ? 20 : 19, 20, 2);
        m_page->TouchFeedPageBt(0);
        ASSERT_EQ(m_page->m_nRightPanel, tab);
        TapPage(117, 1002);
        EXPECT_EQ(m_page->m_nRightPanel, 1);
        EXPECT_TRUE(m_page->IsVisible());
    }
    // The same button closes the whole page once the skills, panel 1, are back on the right.
    TapPage(117, 1002);
    EXPECT_FALSE(m_page->IsVisible());
}

TEST_F(ElfLineageTest, AdvanceButtonChecksLevelMoneyAndMaterials)
{
    // At the cap with 20 / 10 = 2 matching the stage, so tab 0 leads to the advance panel and its
    // costs are read.
    Show(20, 20, 2);
    m_page->TouchFeedPageBt(0);
    ASSERT_EQ(m_page->m_nRightPanel, 6);
    // "money:500@qianghuafuwen:5@qianghuafuwen:2": the money sets the cost and
    // adds no row; the repeated material keeps the last count.
    EXPECT_EQ(m_page->m_dwAdvanceMoney, 500u);
    ASSERT_EQ(m_page->m_mapMaterial.size(), 1u);
    EXPECT_EQ(m_page->m_mapMaterial.begin()->second.strGoodsName, "qianghuafuwen");
    EXPECT_EQ(m_page->m_mapMaterial.begin()->second.nNeed, 2);

    // Each refused row fails one check and meets the others: level 19 under the cap of 20, money
    // 499 under 500, 1 rune under 2. The last row holds exactly 500 and 2, which proves that the
    // limits themselves are enough.
    const struct {
        const char* name;
        int level;
        uint32_t money;
        int runes;
        int toast;  // 0: the 26-byte request
    } cases[] = {
        {"below the cap", 19, 100000, 5, 11341},
        {"money short", 20, 499, 5, 11274},
        {"material short", 20, 100000, 1, 11275},
        {"all met", 20, 500, 2, 0},
    };
    // The stack starts empty and each case sets its count through this pointer, so the bag holds
    // one rune item throughout.
    CGoods* runes = Goods("u-runes", "qianghuafuwen", {{EGP_GOODSTYPE, 9}, {EGP_CURRENTACCOUNT, 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_page->SetSpiritLevel(c.level);
        m_main->GetPlayerProperty().money = c.money;
        runes->setEGP(EGP_CURRENTACCOUNT, static_cast<uint32_t>(c.runes));
        m_page->SetSpiritStage(2, 20, 1);  // refreshes the owned counts
        // Cleared after the case is set up, so that only the tap below can account for a prompt or
        // a request.
        ForgetPrompts();
        ForgetSent();
        TapPage(117, 7005);
        const std::vector<std::string> sent = SentOf(247, 6);
        if (c.toast) {
            EXPECT_TRUE(Toasted(c.toast));
            EXPECT_TRUE(sent.empty());
        } else {
            EXPECT_FALSE(Toasted());
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].size(), 26u);
        }
    }
}

// The page follows one finger at a time. Touches of a second finger must neither press nor release
// a tab until the first is lifted, or two fingers could act on the page together.
TEST_F(ElfLineageTest, SecondFingerIsIgnoredWhileTheFirstIsTracked)
{
    Show(18, 20, 1);
    const RECTF tab = hud::Rect(m_page, 2013);
    const float x = (tab.left + tab.right) / 2.0f, y = (tab.top + tab.bottom) / 2.0f;
    // Finger 1 on the card's empty middle, then finger 2 on the feed icon.
    FingerDown(1, 250.0f, 250.0f);
    // A frame runs after each touch so that the page handles it before the next one arrives.
    Tick(16);
    FingerDown(2, x, y);
    Tick(16);
    EXPECT_EQ(m_page->m_nPressedTab, -1);
    FingerUp(2, x, y);
    Tick(16);
    // The second finger's release over the icon must not count as a tap either, so the right panel
    // is still the skills.
    EXPECT_EQ(m_page->m_nRightPanel, 1);
    FingerUp(1, 250.0f, 250.0f);
    Tick(16);
    // Once the first finger has ended, the next one counts.
    FingerDown(3, x, y);
    Tick(16);
    EXPECT_EQ(m_page->m_nPressedTab, 0);
    FingerUp(3, x, y);
    Tick(16);
    // Level 18 is below the cap of 20, so the accepted tap on tab 0 opens feeding and not the
    // advance panel.
    EXPECT_EQ(m_page->m_nRightPanel, 5);
}

// ---- Attribute rules ----

TEST_F(ElfLineageTest, AttributeAndPowerFormulas)
{
    Show(5, 10, 1);
    // Level 1 attack 100 plus stage 1's 20.5, quality 2 of 4: int(2 x 120 / 4).
    EXPECT_EQ(m_page->GetAttdd(1, 1), 60);
    // Level 5, stage 0: attack 70, defence 35, HP 280, MP 140 give 64; one
    // special skill level adds 1 x 10 x 3 = 30; learnt levels 1 + 2 add
    // int(3 x 2 x 1.8) = 10.
    EXPECT_EQ(m_page->GetPower(0, 5, 0), 64);
    EXPECT_EQ(m_page->GetPower(0, 5, 1), 94);
    // Learnt only after the two checks above, because GetPower adds the record's learnt levels to
    // its result.
    Record()->LearnSkill(611, 1);
    Record()->LearnSkill(612, 2);
    EXPECT_EQ(m_page->GetPower(0, 5, 1), 104);
    // A spirit id without a base row has no attributes (no division by zero).
    m_page->m_spirit.nSpiritID = 99;
    EXPECT_EQ(m_page->GetAttdd(1, 1), 0);
}

// The server's skill levels (learnt 247/2, upgraded 247/12) are held when read,
// and the power sums them without overflow.
TEST_F(ElfLineageTest, ServerSkillLevelsAreHeldAndThePowerDoesNotOverflow)
{
    Show(5, 10, 1);
    // Both messages that carry a level are tried with the largest int, and a negative level must
    // be held at 0. The two large levels are on different skills, so an uncapped sum of them would
    // pass the range of int.
    const struct {
        uint32_t sub, skill;
        int32_t level;
    } msgs[] = {{2, 611, INT32_MAX}, {12, 612, INT32_MAX}, {12, 613, -5}};
    for (const auto& m : msgs) {
        // 18 bytes are the 10-byte header, the skill id and the level. Here the message goes
        // through the general dispatch by sub-id and not through the fixture's Handle.
        MsgBytes msg = MsgBytes::Ext(m.sub, 18);
        msg.u32(10, m.skill).i32(14, m.level);
        m_pManager->HandleMessageExt(reinterpret_cast<Cmd::t_NullCmd*>(&msg.b[0]), static_cast<int>(msg.b.size()));
    }
    EXPECT_EQ(Record()->GetSkillStudied(611), CSpirit::kMaxSkillLevel);
    EXPECT_EQ(Record()->GetSkillStudied(612), CSpirit::kMaxSkillLevel);
    EXPECT_EQ(Record()->GetSkillStudied(613), 0);
    // Learnt levels 1000 + 1000 add int(2000 x 2 x 1.8) = 7200 to the 94 of level 5.
    EXPECT_EQ(m_page->GetPower(0, 5, 1), 94 + 7200);
}

// A gain is the attribute at the new stage and level less the value held in m_computed. The first
// call repeats the stage and level just computed, so the differences are 0 and no line may appear.
TEST_F(ElfLineageTest, GainLinesOnlyForGainsOfAtLeastOne)
{
    Show(5, 10, 1);
    // The record is brought to the page's level and stage before the calculation, so that the base
    // for the gains is that of level 5, stage 1.
    Record()->SetCurrentLevel(5);
    Record()->SetCurrentStage(1);
    m_page->CalculateSpiritAttribute();
    m_page->SetSpiritAttribute(1, 5, 0);
    EXPECT_TRUE(m_page->m_vecAttribute.empty()) << "no gain, no line";
    EXPECT_EQ(m_page->m_nEffectState, 2);
    EXPECT_EQ(m_page->m_spirit.nSpecialSkillLevel, 0) << "reset as the game does";
    m_page->SetSpiritAttribute(1, 6, 0);
    // Power is worked out from the page's own level, which is still 5, so raising the passed level
    // to 6 adds no power line and attack comes first.
    ASSERT_EQ(m_page->m_vecAttribute.size(), 4u) << "attack, defence, HP and MP rise; power is the page's level";
    char sz[256];
    FormatCut(sz, sizeof(sz), vx::language::GetStringByID(11519), m_page->GetAttdd(1, 6) - m_page->m_computed.nAttack);
    EXPECT_EQ(m_page->m_vecAttribute[0].strText, sz);
}

// Powers and attacks the server sends (247/3) down to INT_MIN: the gain lines
// give them whole, taken in 64 bits, directly and after each message that
// recounts them (247/2, 12, 11 and 6).
TEST_F(ElfLineageTest, GainsFromTheServersExtremeValuesStayWhole)
{
    Show(5, 10, 1);
    Record()->SetCurrentLevel(5);
    Record()->SetCurrentStage(1);
    struct Case {
        int32_t power, attack;
    } cases[] = {{INT32_MIN, INT32_MIN}, {INT32_MIN, 0}, {-5, INT32_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        // The base values are overwritten directly, to put the extremes into the subtraction
        // without going through a message.
        m_page->m_computed.nPower = c.power;
        m_page->m_computed.nAttack = c.attack;
        m_page->SetSpiritAttribute(1, 6, 0);
        ASSERT_GE(m_page->m_vecAttribute.size(), 2u);
        char sz[256];
        // The cast comes before the subtraction because the difference does not fit 32 bits: a new
        // value of 60 less INT32_MIN is 2147483708, above INT32_MAX. The page's level is used
        // here, not the 6 passed in, as in the power line.
        const int64_t power = static_cast<int64_t>(m_page->GetPower(1, m_page->m_spirit.nLevel, 0)) - c.power;
        FormatCut(sz, sizeof(sz), vx::language::GetStringByID(11518), power);
        EXPECT_EQ(m_page->m_vecAttribute[0].strText, sz);
        const int64_t attack = static_cast<int64_t>(m_page->GetAttdd(1, 6)) - c.attack;
        FormatCut(sz, sizeof(sz), vx::language::GetStringByID(11519), attack);
        // With a base this low the power gains too and its line comes first, which moves attack to
        // index 1.
        EXPECT_EQ(m_page->m_vecAttribute[1].strText, sz);
    }
    // The same through the messages: the information sets the power, a skill message recounts.
    std::string info = Ext(3, 70);
    Put(info, 10, 1);
    Put(info, 14, INT32_MIN);
    Put(info, 18, INT32_MIN);
    Put(info, 38, 5);
    Put(info, 42, 10);
    Put(info, 66, 1);
    ASSERT_TRUE(Handle(3, info));
    for (uint32_t sub : {2u, 12u, 11u, 6u}) {
        // 26 bytes leave room for the last field written, at 22 to 25, so one message layout can
        // be given to the four handlers. The results are not compared; the check is that each
        // handler runs and leaves spirit 1 in place.
        std::string m = Ext(sub, 26);
        Put(m, 10, 611);
        Put(m, 14, 1);
        Put(m, 22, 2);
        Handle(sub, m);
        EXPECT_EQ(m_page->m_spirit.nSpiritID, 1) << sub;
    }
}

// ---- Skills ----

TEST_F(ElfLineageTest, SkillMapListsTheOccupationSkillFirstAndEachSkillOnce)
{
    // The skill of the role's occupation takes the first row and the others follow, each once.
    // Five rows need no scroll bar and six do. With occupation 9 nothing matches, so skill 0 takes
    // the first row and 601 falls among the ordinary ones, making six.
    const struct {
        int spirit;
        uint32_t occ;
        std::vector<int> ids;
        bool bar;
    } cases[] = {
        {1, 1, {601, 611, 612, 613, 614}, false},     // 611 and 601 repeated
        {2, 1, {601, 611, 612, 613, 614, 615}, true},  // six: the bar
        {1, 9, {0, 611, 612, 601, 613, 614}, true},    // no occupation match: skill 0 first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spirit);
        // Closed so that the message opens the page afresh and the skill list is built for this
        // spirit and occupation.
        m_page->Close();
        m_main->GetPlayerProperty().occ = c.occ;
        Info(20, 20, 2, 0, 1, c.spirit);
        std::vector<int> ids;
        // The map is walked in key order and its keys start at 1, so ids holds the skills as the
        // rows show them.
        for (const auto& e : m_page->m_mapSkill) ids.push_back(e.second.nSkillID);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(m_page->m_mapSkill.begin()->first, 1);
        EXPECT_EQ(m_page->GetControl(4009)->IsVisible(), c.bar);
    }
    // Back to occupation 1, so that row 0 is again skill 601 for the check below.
    m_main->GetPlayerProperty().occ = 1;
    // The occupation row cannot be picked for a slot.
    m_page->Close();
    Show(20, 20, 3);
    Record()->SetCurrentStage(3);
    // 601 is learnt at stage 3, so neither a missing skill nor a locked stage can explain the
    // refusal; only its being the occupation row is left.
    Record()->LearnSkill(601, 1);
    TapPage(117, 4004);
    EXPECT_EQ(m_page->m_nDraggedSkill, -1);
}

// For an unlearnt skill the detail shows level 1 as current and level 2 as next. At the maximum
// level 3 it shows level 3, and both the next text and control 5014 are empty.
TEST_F(ElfLineageTest, DetailTextsOfTheCurrentAndNextLevel)
{
    Show(20, 20, 3);
    std::string one, two;
    m_page->TextExParsing(one, 611, 1);
    m_page->TextExParsing(two, 611, 2);
    // "$$" vanishes; 0.25 in mode 1 is 25, 1500 in mode 2 is 1.
    std::string d;
    m_page->TextExParsing(d, 601, 1);
    EXPECT_EQ(d, "攻击时有25%几率暴击，持续1秒");

    const struct {
        int level;  // learnt level of 611 (maxlevel 3)
        std::string current, next;
    } cases[] = {{0, one, two}, {3, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Key 2 is the second row, skill 611, because the occupation skill 601 holds key 1.
        m_page->m_mapSkill[2].nLevel = c.level;
        m_page->m_nRightPanel = 1;
        m_page->ControlSetShowRight(1);
        const RECTF detail = hud::Rect(m_page, 4008);
        // The control's rectangle belongs to the first row and rows are 88 apart, so y less 88
        // touches the detail button of the second row.
        const float x = (detail.left + detail.right) / 2.0f, y = (detail.top + detail.bottom) / 2.0f - 88.0f;
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
        ASSERT_EQ(m_page->m_nRightPanel, 2);
        EXPECT_EQ(m_page->m_nSelectedSkill, 611);
        if (c.level == 0) {
            EXPECT_STREQ(m_page->GetControl(5015)->GetWindowText(), c.current.c_str());
            EXPECT_STREQ(m_page->GetControl(5016)->GetWindowText(), c.next.c_str());
        } else {
            std::string three;
            m_page->TextExParsing(three, 611, 3);
            EXPECT_STREQ(m_page->GetControl(5015)->GetWindowText(), three.c_str());
            EXPECT_STREQ(m_page->GetControl(5016)->GetWindowText(), "");
            EXPECT_STREQ(m_page->GetControl(5014)->GetWindowText(), "");
        }
        // Returns to the skill list, which the next case needs in order to press the detail button
        // again.
        TapPage(117, 5005);
        EXPECT_EQ(m_page->m_nRightPanel, 1);
    }
}

TEST_F(ElfLineageTest, AngerTextFillsItsKinds)
{
    SampleTablesOverride tables(std::vector<std::pair<std::string, std::string>>{{"skill.csv", "skills\nID,ATTRIBUTR,ATTRIBUTR_NEXT,CONSUMETYPR,SKILLCOOLDOWN\n"
                                               "602,196915,196916,3,2500\n"},
        {"skillupgradeparam.csv", "costs\nLEVEL,0_NQ,3_levellimit\n1,5,7\n"}});
    Show(20, 20, 2);
    std::string text;
    // 1_powervalue (12 letters) 1.1 x 100 / 2, 1_power 110 / 1: each the
    // number and one "%"; B: 2500 / 1000; A: the cost table's 0_NQ of level 1;
    // C: its level limit of the skill's cost kind (3_levellimit).
    m_page->AngerTextRead(text, 602, 1);
    EXPECT_EQ(text, "恢复55%，威力110%，冷却2秒，消耗怒气5");
    // The next-level text is asked for with the current level, 1. The skill's cost kind is 3, so
    // the 7 comes from the column 3_levellimit in the row of level 1.
    m_page->NextAngerTextRead(text, 602, 1);
    EXPECT_EQ(text, "下一级需要等级7，恢复55%");
}

// The order of the cases matters: LearnSkill is not undone between them, so the rows for an
// unlearnt skill must stand before the first that learns it.
TEST_F(ElfLineageTest, LearnAndUpgradeChecksThenSends)
{
    Show(20, 20, 3);
    Record()->SetCurrentStage(3);
    // LearnOrUpgrade works on the selected skill, which is set here directly in place of opening
    // the detail panel.
    m_page->m_nSelectedSkill = 611;
    CGoods* book = Goods("u-book", "spiritbook_1", {{EGP_GOODSTYPE, 9}, {EGP_CURRENTACCOUNT, 0}});
    Goods("u-runes", "qianghuafuwen", {{EGP_GOODSTYPE, 9}, {EGP_CURRENTACCOUNT, 50}});
    // The upgrade row has no books, which shows that only learning uses one. Level 3 at stage 3 is
    // refused because the level must be below the stage; at stage 4 that check passes (3 < 4) and
    // the maximum level is what refuses.
    const struct {
        const char* name;
        int learnt;  // -1: not learnt
        int stage;
        int books;
        int toast;
        uint32_t sub;
        size_t len;
    } cases[] = {
        {"below the unlock stage", -1, 1, 1, 11293, 0, 0},
        // Level 0's empty "skillcost": no money, only the book.
        {"no book", -1, 3, 0, 11282, 0, 0},
        {"learn", -1, 3, 1, 0, 2, 19},
        {"upgrade", 1, 3, 0, 0, 12, 18},
        // Level 2's cost has an entry without a count: refused, never read past it.
        {"malformed cost", 2, 3, 5, 11283, 0, 0},
        {"level not below the stage", 3, 3, 5, 11294, 0, 0},
        {"maximum level", 3, 4, 5, 11284, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.learnt >= 0) Record()->LearnSkill(611, c.learnt);
        Record()->SetCurrentStage(c.stage);
        book->setEGP(EGP_CURRENTACCOUNT, static_cast<uint32_t>(c.books));
        ForgetPrompts();
        ForgetSent();
        m_page->LearnOrUpgrade();
        // This prompt has the needed stage filled in, so the expected line must be formatted with
        // 2 before comparing; the raw text would not match.
        if (c.toast == 11293) {
            char sz[256];
            FormatCut(sz, sizeof(sz), vx::language::GetStringByID(11293), 2);
            EXPECT_TRUE(Toasted(std::string(sz)));
        } else if (c.toast) {
            EXPECT_TRUE(Toasted(c.toast));
        }
        if (c.toast) {
            // A refusal must send neither the learn nor the upgrade request, so both sub-ids are
            // checked.
            EXPECT_TRUE(SentOf(247, 2).empty() && SentOf(247, 12).empty());
        } else {
            const std::vector<std::string> sent = SentOf(247, c.sub);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].size(), c.len);
            int32_t id = 0;
            std::memcpy(&id, &sent[0][10], 4);
            EXPECT_EQ(id, 611);
        }
    }
}

// Slots count from 0 and slot n opens at stage n + 2: slot 0 at 2, slot 1 at 3, slot 3 at 5. The
// refused cases stand one stage below that limit.
TEST_F(ElfLineageTest, PickedSkillGoesIntoAnUnlockedSlotOnly)
{
    Show(20, 20, 5);
    Record()->LearnSkill(611, 1);
    const struct {
        int stage;
        int slot;
        bool sent;
    } cases[] = {{2, 0, true}, {2, 1, false}, {3, 1, true}, {4, 3, false}, {5, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " slot " + std::to_string(c.slot));
        Record()->SetCurrentStage(c.stage);
        // Each case starts again from the skill list, since picking a skill works only with its
        // rows on screen.
        m_page->m_nRightPanel = 1;
        m_page->ControlSetShowRight(1);
        // Pick row 1 (skill 611) by its icon, then touch the slot.
        const RECTF icon = hud::Rect(m_page, 4004);
        const float x = (icon.left + icon.right) / 2.0f, y = (icon.top + icon.bottom) / 2.0f - 88.0f;
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
        ASSERT_EQ(m_page->m_nDraggedSkill, 1);
        ForgetSent();
        TapPage(117, 2016u + static_cast<unsigned>(c.slot));
        // The pick ends after the touch on a slot, whether or not the slot was open.
        EXPECT_EQ(m_page->m_nDraggedSkill, -1);
        const std::vector<std::string> sent = SentOf(247, 7);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            // 22 bytes are the header and three 4-byte numbers: the skill, the slot and a last one
            // that is 0 here.
            EXPECT_EQ(sent[0].size(), 22u);
            int32_t v[3] = {};
            std::memcpy(v, &sent[0][10], 12);
            EXPECT_EQ(v[0], 611);
            EXPECT_EQ(v[1], c.slot);
            EXPECT_EQ(v[2], 0);
        }
    }
}

// ---- Feeding ----

TEST_F(ElfLineageTest, FeedListOrderAndRegrouping)
{
    // Items enter the bag out of order on purpose. The list puts experience items first by rising
    // grade, then equipment, where at equal grade quality 1 stands before 3. The grade 5 sword is
    // left out.
    Equipment("e-g1-q3", 1, 3, 10);
    Equipment("e-g1-q1", 1, 1, 20);
    ExpItem("x-g2", 2, 50);
    ExpItem("x-g0", 0, 40);
    Equipment("e-g5", 5, 1, 5);
    Show(19, 20, 2);
    m_page->TouchFeedPageBt(0);
    ASSERT_EQ(m_page->m_nRightPanel, 5);
    EXPECT_EQ(FeedOrder(), (std::vector<std::string>{"x-g0", "x-g2", "e-g1-q1", "e-g1-q3"}));
    EXPECT_TRUE(m_page->GetControl(6001)->IsVisible());

    // A lone item is never regrouped, even of grade 5.
    m_page->m_vecFeed.resize(1);
    // The last field is 1 for equipment and 0 for experience items wherever this file builds an
    // entry.
    m_page->m_vecFeed[0] = Page::_GOODSFEED_{"e-g5", 5, 5, 0, 1};
    // Regroups the list as it stands and does not read the bag again, which is why a list made by
    // hand can be tested here and below.
    m_page->GetBackPackEquipment();
    EXPECT_EQ(FeedOrder(), std::vector<std::string>{"e-g5"});

    // Eight items show the track, nine the bar.
    for (int n : {8, 9}) {
        SCOPED_TRACE(n);
        // One id is repeated because only the number of entries decides between track and bar.
        m_page->m_vecFeed.assign(static_cast<size_t>(n), Page::_GOODSFEED_{"x-g0", 0, 0, 0, 0});
        m_page->GetBackPackEquipment();
        EXPECT_EQ(m_page->GetControl(6002)->IsVisible(), n == 9);
        EXPECT_EQ(m_page->GetControl(6001)->IsVisible(), n == 8);
    }
}

// Equipment is valued by the table row of its grade, from its price and the money already spent on
// it; an experience item gives its own experience and costs nothing.
TEST_F(ElfLineageTest, FeedValuesFromTheFeedingTable)
{
    Show(19, 20, 2);
    const struct {
        const char* id;
        int grade;
        int price, cast;
        uint32_t exp, money;
    } cases[] = {
        // Grade 1: P 2, Z 0.5, M 2; base int(300 x 0.5) + 100 = 250:
        // money int(250 x 4 / 2 x 0.5) = 250, experience int(250 / (0.5 x 0.5)) = 1000.
        {"g1", 1, 100, 300, 1000, 250},
        // No row for grade 4: nothing rather than 0 / 0.
        {"g4", 4, 100, 300, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Equipment(c.id, c.grade, 1, 1, {{EGP_PRICE, c.price}, {EGP_ALL_CAST_MONEY, c.cast}});
        // Started at 7 so that a result of 0 proves both outputs were written and not merely left
        // alone. The call returns true even for the grade without a row.
        uint32_t exp = 7, money = 7;
        EXPECT_TRUE(m_page->FeedValue(Page::_GOODSFEED_{c.id, c.grade, 1, 0, 1}, exp, money));
        EXPECT_EQ(exp, c.exp);
        EXPECT_EQ(money, c.money);
    }
    ExpItem("x", 3, 77);
    uint32_t exp = 0, money = 9;
    m_page->FeedValue(Page::_GOODSFEED_{"x", 3, 0, 0, 0}, exp, money);
    EXPECT_EQ(exp, 77u);
    EXPECT_EQ(money, 0u);
}

TEST_F(ElfLineageTest, MarkingAsksAboveTheRoleLevelAndRefusesSockets)
{
    // The role is level 30, so the limits 30 and 31 stand on either side of the rule: equal is
    // marked at once, one above asks first.
    Equipment("e-30", 1, 1, 30);
    Equipment("e-31", 1, 2, 31);
    Equipment("e-gem", 1, 3, 1, {{EGP_HOLE_GEM_2, 3501}});
    ExpItem("x-gem", 0, 10, {{EGP_HOLE_GEM_1, 3501}});
    Show(19, 20, 2);
    m_page->TouchFeedPageBt(0);
    // The list is sorted, so items are found by id and not by the order they were added. An absent
    // id gives -1, which marked would turn into an index far past the end, so pass only ids that
    // are in the list.
    auto index = [&](const char* id) {
        for (size_t i = 0; i < m_page->m_vecFeed.size(); ++i)
            if (m_page->m_vecFeed[i].strGoodsID == id) return static_cast<int>(i);
        return -1;
    };
    auto marked = [&](const char* id) { return m_page->m_vecFeed[static_cast<size_t>(index(id))].byMarked != 0; };
    m_page->MarkFeedItem(index("e-30"));
    EXPECT_TRUE(marked("e-30")) << "the role's own level marks at once";
    EXPECT_FALSE(m_box->IsVisible());
    m_page->MarkFeedItem(index("e-31"));
    EXPECT_FALSE(marked("e-31"));
    EXPECT_TRUE(m_box->IsVisible()) << "above the role level asks";
    // The item waits here for the answer; the mark is set by the callback and not by the question.
    EXPECT_EQ(m_page->m_nPendingFeedItem, index("e-31"));
    // Runs the callback of the confirm answer directly. It marks the pending item, and the test
    // then closes the box itself, since no button was pressed.
    ChooseFedding(nullptr);
    EXPECT_TRUE(marked("e-31"));
    m_box->Close();
    m_page->MarkFeedItem(index("e-31"));
    EXPECT_FALSE(marked("e-31"));
    EXPECT_FALSE(m_box->IsVisible()) << "unmarking never asks";
    m_page->MarkFeedItem(index("e-gem"));
    EXPECT_TRUE(Toasted(11299));
    EXPECT_FALSE(marked("e-gem"));
    m_page->MarkFeedItem(index("x-gem"));
    EXPECT_TRUE(marked("x-gem")) << "a socketed experience item is still markable";
}

TEST_F(ElfLineageTest, FeedRequestAndItsOverflowQuestion)
{
    ExpItem("x-a", 0, 5000);
    ExpItem("x-b", 1, 10);
    // This id fills the request's whole 64-byte field and leaves no room for an ending zero.
    ExpItem(std::string(64, 'L'), 1, 10);
    Show(19, 20, 2, 17200);
    Record()->SetCurrentLevel(19);
    Record()->SetCurrentStage(2);
    Record()->SetCurrentExp(17200);
    m_page->TouchFeedPageBt(0);
    ASSERT_EQ(m_page->m_vecFeed.size(), 3u);
    // The marks are set straight on the entries, so the total is brought up to date only by the
    // next frame: 5000 + 10 + 10 = 5020.
    for (Page::_GOODSFEED_& f : m_page->m_vecFeed) f.byMarked = 1;
    Tick(16);  // the feeding panel sums the marked items
    ASSERT_EQ(m_page->m_dwFeedExp, 5020u);

    // Past the stage's limit (19000 at level 20) after a first feed: asked
    // with 11290, nothing sent.
    m_main->SaveVarInt("firset_feed_spirit", 1);
    ForgetSent();
    TapPage(117, 6006);
    // 17200 + 5020 = 22220 passes 19000, so part of the experience would be lost and the player is
    // asked first.
    EXPECT_TRUE(m_box->IsVisible());
    EXPECT_TRUE(SentOf(247, 4).empty());
    m_box->Close();

    // Before the first feed: sent at once; the 64-byte id is left out.
    m_main->SaveVarInt("firset_feed_spirit", 0);
    for (Page::_GOODSFEED_& f : m_page->m_vecFeed) f.byMarked = 1;
    Tick(16);
    ForgetSent();
    TapPage(117, 6006);
    EXPECT_FALSE(m_box->IsVisible());
    const std::vector<std::string> sent = SentOf(247, 4);
    ASSERT_EQ(sent.size(), 1u);
    // 19 bytes before the list and 64 for each of two ids make 147. The count is at offset 10 and
    // the ids start at 19.
    ASSERT_EQ(sent[0].size(), 19u + 64u * 2u);
    uint32_t n = 0;
    std::memcpy(&n, &sent[0][10], 4);
    EXPECT_EQ(n, 2u);
    // The length is given so that the comparison includes the zero byte that ends the id in its
    // field.
    EXPECT_EQ(sent[0].substr(19, 4), std::string("x-a\0", 4));
    EXPECT_EQ(sent[0].substr(19 + 64, 4), std::string("x-b\0", 4));
    EXPECT_EQ(m_page->m_nPendingGain, 5020);

    // Nothing marked, or needing an advance, is refused.
    for (Page::_GOODSFEED_& f : m_page->m_vecFeed) f.byMarked = 0;
    ForgetSent();
    m_page->SpiritFeed();
    EXPECT_TRUE(Toasted(11272));
    // At level 20 the cap is reached and 20 / 10 equals stage 2, so feeding is refused until the
    // spirit advances. The earlier prompt is still queued, so each check looks for its own text.
    m_page->SetSpiritLevel(20);
    m_page->SpiritFeed();
    EXPECT_TRUE(Toasted(11287));
    EXPECT_TRUE(SentOf(247, 4).empty());
}

// ---- Left panels ----

TEST_F(ElfLineageTest, DigitsSlotsAndLevelsToGo)
{
    // Each icon is the base 50 plus a digit, highest digit first: 10 gives 51 and 50, and 0 still
    // gives one icon. The return value is the number of icons written.
    const struct {
        int value;
        std::vector<unsigned> icons;
    } digits[] = {{7, {57}}, {10, {51, 50}}, {0, {50}}};
    for (const auto& d : digits) {
        unsigned icons[12];
        const int n = Page::DigitIcons(d.value, 50, icons, 12);
        EXPECT_EQ(std::vector<unsigned>(icons, icons + n), d.icons) << d.value;
    }
    Record()->SetCurrentStage(0);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(m_page->SlotLocked(i)) << "stage 0 locks slot " << i;
    // The lock follows the record's stage and not the page's: at stage 3, slot 1 is open (it needs
    // 3) and slot 2 is not (it needs 4).
    Record()->SetCurrentStage(3);
    EXPECT_FALSE(m_page->SlotLocked(1));
    EXPECT_TRUE(m_page->SlotLocked(2));

    // Below the cap the answer is the plain difference, 20 - 18 = 2. At the cap the stage decides:
    // 20 levels to go at stage 1, none at stage 3.
    const struct {
        int level, cap, stage, n;
    } togo[] = {{18, 20, 2, 2}, {20, 20, 1, 20}, {20, 20, 3, 0}};
    for (const auto& t : togo) {
        m_page->m_spirit.nLevel = t.level;
        m_page->m_spirit.nStageCap = t.cap;
        m_page->m_spirit.nStage = t.stage;
        EXPECT_EQ(m_page->LevelsToGo(), t.n) << t.level << "/" << t.cap << " stage " << t.stage;
    }
}

TEST_F(ElfLineageTest, ExperienceBarGrowsAndFillsAtTheEnds)
{
    Show(19, 20, 2, 17200);
    Record()->SetCurrentLevel(19);
    Record()->SetCurrentExp(17200);
    // A span below 10 still grows the bar by 1 a frame.
    m_page->m_nCurLevelTotal = 17100;
    m_page->m_nNextLevelTotal = 17105;
    m_page->m_nShownExp = 17100;
    Tick(16);
    EXPECT_EQ(m_page->m_nShownExp, 17101);

    // Level 44's next row (45) is missing: a full bar; with GetElfNextEXP 0
    // the text is the level's need twice.
    Record()->SetCurrentLevel(44);
    Record()->SetCurrentExp(0);
    m_page->m_nShownLevel = 44;
    m_page->m_nShownExp = 0;
    // Both totals are 0, so there is no span to take a ratio from; the bar must still come out
    // full.
    m_page->m_nCurLevelTotal = 0;
    m_page->m_nNextLevelTotal = 0;
    Tick(16);
    EXPECT_FLOAT_EQ(m_page->m_fBarRatio, 1.0f);
    EXPECT_STREQ(m_page->m_szBarText, "4400/4400");

    // A feed past the next level fills the blinking preview to the end.
    Record()->SetCurrentLevel(19);
    Record()->SetCurrentExp(17200);
    m_page->m_nShownLevel = 19;
    m_page->m_nShownExp = 17200;
    m_page->TouchFeedPageBt(0);
    ExpItem("x-big", 0, 90000);
    // The item was added after the panel opened, so the list has to be filled again before it can
    // be marked. 17200 + 90000 is far beyond the next level's total.
    m_page->FillFeedList();
    for (Page::_GOODSFEED_& f : m_page->m_vecFeed) f.byMarked = 1;
    Tick(16);
    Tick(16);
    EXPECT_FLOAT_EQ(m_page->m_fPreviewRatio, 1.0f);
}

// Lines fade one after another, the next starting when the one before has dropped to 120. The
// effect state returns to -1 when the last line is gone.
TEST_F(ElfLineageTest, FadingGainLineStartsTheNextAt120)
{
    Show(5, 10, 1);
    m_page->m_vecAttribute.assign(2, Page::ATTRIBUTE{"+1", 255, 0.0f});
    m_page->m_nEffectState = 2;
    m_page->m_bEffectPending = true;
    // 255 per second: line 0 passes 120 after about 530 ms.
    for (int i = 0; i < 30 && m_page->m_vecAttribute[0].dwAlpha > 120; ++i) {
        EXPECT_EQ(m_page->m_vecAttribute[1].dwAlpha, 255u);
        Tick(20);
    }
    ASSERT_LE(m_page->m_vecAttribute[0].dwAlpha, 120u);
    Tick(20);
    EXPECT_LT(m_page->m_vecAttribute[1].dwAlpha, 255u);
    // 200 frames are 4 seconds, more than two overlapping fades of one second need, and they bound
    // the loop if a line is never removed.
    for (int i = 0; i < 200 && !m_page->m_vecAttribute.empty(); ++i) Tick(20);
    EXPECT_TRUE(m_page->m_vecAttribute.empty());
    EXPECT_EQ(m_page->m_nEffectState, -1);
}

}  // namespace
