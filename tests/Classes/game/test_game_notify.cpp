// Notices and toasts: language strings with text placeholders, toasts in a
// colour, literal lines, gains by kind, and feature prompts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "interface/activities/LuckyDrawPage.h"
#include "interface/framework/GamePromptPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/results/SorcePage.h"
#include "scene/Scene.h"

namespace {

// Fixture for the notices: SetUp registers texts under ids chosen for their placeholder shapes,
// the tests call the game manager, and Take reads back what reached the prompt page. An expected
// line can therefore be worked out from the strings below.
class NotifyTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        SetString(199001, "got %s");
        SetString(199002, "%s gives %s");
        SetString(199003, "to %S");
        SetString(199004, "plain 100%% %d %n");
        SetString(199005, "toast text");
        // The fight-power notices take their texts from this id and 30497: the gains test expects
        // "power up 12" from 30177 for a gain of 12 and "power down 0" from 30497 for 0.
        SetString(30177, "power up %d");
        SetString(30497, "power down %d");
        SetString(199006, "%s");
    }

    CPromptPage* Prompt() { return m_pInterface->GetPromptPage(); }
    // Lines queued since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        for (const CPromptPage::PROMPT1& prompt : Prompt()->m_listPrompt) lines.push_back(prompt.strText);
        // Emptying the queue matters twice: a leftover line would show up in the next case, and a
        // notice that is still queued is not added again, so two cases expecting the same line,
        // such as "#00ccffgot %s", would disturb each other.
        Prompt()->m_listPrompt.clear();
        return lines;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(NotifyTest, NoticeLines)
{
    struct Case {
        const char* name;
        int id;
        const char* colour;
        const char* a1;
        const char* a2;
        // The colour is put in front of the text as it stands, so "#00ccff" and "got gold" give
        // "#00ccffgot gold". An empty list means that nothing was queued.
        Lines expect;
    };
    const Case cases[] = {
        {"one placeholder filled", 199001, "#00ccff", "gold", "", {"#00ccffgot gold"}},
        {"empty argument leaves the placeholder", 199001, "#00ccff", "", "", {"#00ccffgot %s"}},
        {"two placeholders, only the first given: unformatted", 199002, "#ffffff", "a", "", {"#ffffff%s gives %s"}},
        {"two placeholders, both given", 199002, "", "Li", "a sword", {"Li gives a sword"}},
        {"upper-case S", 199003, "#00ccff", "town", "", {"#00ccffto town"}},
        {"other conversions are copied as they stand", 199004, "", "x", "y", {"plain 100%% %d %n"}},
        {"null colour: nothing", 199001, nullptr, "gold", "", {}},
        {"negative id: nothing", -1, "#00ccff", "gold", "", {}},
        {"empty result: nothing", 199006, "#00ccff", "", "", {"#00ccff%s"}},
        {"null arguments count as empty", 199001, "#00ccff", nullptr, nullptr, {"#00ccffgot %s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->TNotify(c.id, c.colour, c.a1, c.a2);
        EXPECT_EQ(Take(), c.expect);
    }
}

TEST_F(NotifyTest, LongNoticeIsCutTo511Bytes)
{
    SetString(199007, std::string(600, 'x'));
    // The colour is empty, so the 511 bytes counted below are text alone: 600 go in and 89 are
    // cut.
    m_pManager->TNotify(199007, "", "", "");
    const Lines lines = Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 511u);
}

TEST_F(NotifyTest, SameNoticeTwiceIsQueuedOnce)
{
    TNotify(199001, "#00ccff", "gold", "");
    // Nothing takes the first line in between, so it is still queued when its twin arrives; that
    // is what makes the second call add nothing.
    TNotify(199001, "#00ccff", "gold", "");
    EXPECT_EQ(Take(), Lines{"#00ccffgot gold"});
}

TEST_F(NotifyTest, Toasts)
{
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        unsigned int colour;
        Lines expect;
    };
    // The texts are joined without a separator and the colour is written as six hex digits.
    // 4278242559 is 0xFF00CCFF: its top byte is dropped and "00ccff" remains; 255 has to be padded
    // to "0000ff".
    const Case cases[] = {
        {"alpha is dropped", {"a", "b"}, 4278242559u, {"#00ccffab"}},
        {"zero-padded", {"x"}, 255u, {"#0000ffx"}},
        {"empty texts: nothing", {"", ""}, 255u, {}},
        {"empty list: nothing", {}, 255u, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts = c.texts;
        m_pManager->TNoastL(texts, c.colour);
        EXPECT_EQ(Take(), c.expect);
    }
    // This overload takes a string id instead of a list of texts. 0xCCFF has four hex digits, so
    // the padding shows here too.
    m_pManager->TNoastL(199005, 0xCCFF);
    EXPECT_EQ(Take(), Lines{"#00ccfftoast text"});

    // Dropped while the score page is shown.
    m_pInterface->GetScorePage()->ShowWindow(true);
    m_pManager->TNoastL(199005, 0xCCFF);
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(NotifyTest, LiteralLines)
{
    m_pManager->TNotify3("hello", "#ff0000");
    EXPECT_EQ(Take(), Lines{"#ff0000hello"});
    m_pManager->TNotify3("hello", "");
    EXPECT_EQ(Take(), Lines{"hello"});
    m_pManager->TNotify3("", "#ff0000");
    // Both calls are made before one Take, so a line from the empty text or from the null one
    // would fail the check.
    m_pManager->TNotify3(nullptr, "#ff0000");
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(NotifyTest, NoNoticeInSceneNineNineEight)
{
    m_pManager->SetCurrentScene(CScene::CreateScene(998));
    // The same call queues "hello" in LiteralLines; here the current scene is the difference.
    m_pManager->TNotify3("hello", "");
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(NotifyTest, GainsByKindAndState)
{
    struct Case {
        const char* name;
        E_GAMESTATE state;
        NOTIFYTYPE kind;
        int amount;
        const char* flight;  // null: no flight
        Lines lines;
    };
    // Goods drops can be refused for reasons of pages and player state. They are allowed up front
    // so that an empty flight queue in a case comes from its kind or its game state.
    AllowGoodsDrops();
    const Case cases[] = {
        {"gold in town", E_MAINLOOP, NOTIFYTYPE_GOLD, 50, "money", {}},
        {"gold in a fight: nothing", E_FIGHTLOOP, NOTIFYTYPE_GOLD, 50, nullptr, {}},
        {"experience in town", E_MAINLOOP, NOTIFYTYPE_EXP, 9, "exp", {}},
        {"experience in a fight: nothing", E_FIGHTLOOP, NOTIFYTYPE_EXP, 9, nullptr, {}},
        {"fight power up", E_FIGHTLOOP, NOTIFYTYPE_FIGHTPOWER, 12, nullptr, {"power up 12"}},
        {"fight power 0 uses the down text", E_MAINLOOP, NOTIFYTYPE_FIGHTPOWER, 0, nullptr, {"power down 0"}},
        {"merit: nothing", E_MAINLOOP, NOTIFYTYPE_GONGXUN, 5, nullptr, {}},
        {"blue diamonds", E_JINGJICHANG, NOTIFYTYPE_LANZHUAN, 5, "gold", {}},
        {"essence", E_MAINLOOP, NOTIFYTYPE_CRITTERS, 5, "molijinghua", {}},
        {"life", E_MAINLOOP, NOTIFYTYPE_LIFE, 5, "shengmingjinghua", {}},
        {"energy", E_MAINLOOP, NOTIFYTYPE_ENERGY, 5, "zhenqi", {}},
        {"outside the game states: nothing", E_SELECTROLE, NOTIFYTYPE_GOLD, 5, nullptr, {}},
        {"unknown kind: nothing", E_MAINLOOP, static_cast<NOTIFYTYPE>(9), 5, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->m_eGameState = c.state;
        // The cases share one manager. A flight left from the case before would break both the
        // count of one and the check for an empty queue.
        m_pManager->m_vGoodsDropOut.clear();
        T_TNotify2(c.kind, c.amount);
        if (c.flight) {
            ASSERT_EQ(m_pManager->m_vGoodsDropOut.size(), 1u);
            EXPECT_EQ(m_pManager->m_vGoodsDropOut[0].strName, c.flight);
            EXPECT_EQ(m_pManager->m_vGoodsDropOut[0].nCount, c.amount);
        } else {
            EXPECT_TRUE(m_pManager->m_vGoodsDropOut.empty());
        }
        EXPECT_EQ(Take(), c.lines);
    }
    // Energy waits while the lucky draw is shown.
    m_pManager->m_eGameState = E_MAINLOOP;
    m_pManager->m_vGoodsDropOut.clear();
    m_pInterface->GetLuckyDrawPage()->ShowWindow(true);
    // The table showed this same gain in this same state starting a flight, so the open page is
    // what holds it back.
    T_TNotify2(NOTIFYTYPE_ENERGY, 5);
    EXPECT_TRUE(m_pManager->m_vGoodsDropOut.empty());
    // Experience in a fight of scene 994 still flies (once the lucky draw is closed).
    m_pInterface->GetLuckyDrawPage()->ShowWindow(false);
    m_pManager->m_eGameState = E_FIGHTLOOP;
    m_pManager->SetCurrentScene(CScene::CreateScene(994));
    T_TNotify2(NOTIFYTYPE_EXP, 3);
    EXPECT_EQ(m_pManager->m_vGoodsDropOut.size(), 1u);
}

TEST_F(NotifyTest, FightPowerTextWithAForeignConversionIsShownAsItStands)
{
    // Formatting this text with the amount would make %s read the number 7 as a pointer. The text
    // is queued unformatted instead.
    SetString(30177, "power %s up");
    m_pManager->m_eGameState = E_MAINLOOP;
    m_pManager->TNotify2(NOTIFYTYPE_FIGHTPOWER, 7);
    EXPECT_EQ(Take(), Lines{"power %s up"});
}

TEST_F(NotifyTest, FeaturePrompts)
{
    CGamePromptPage* page = m_pInterface->GetGamePromptPage();
    page->m_listPrompt1.clear();
    page->m_listPrompt2.clear();
    m_pManager->m_eGameState = E_MAINLOOP;
    AddPromptEx(1, 2, 3, 4, "forge");
    // The two forms fill different lists: four numbers and a guide name go to the first, a goods
    // key with a text id and a guide name to the second.
    AddPromptEx("wing", 5, "fly");
    ASSERT_EQ(page->m_listPrompt1.size(), 1u);
    EXPECT_EQ(page->m_listPrompt1[0].nFirstTextID, 4);
    EXPECT_EQ(page->m_listPrompt1[0].strGuide, "forge");
    ASSERT_EQ(page->m_listPrompt2.size(), 1u);
    EXPECT_EQ(page->m_listPrompt2[0].strGoodsKey, "wing");
    EXPECT_EQ(page->m_listPrompt2[0].nSecondTextID, 5);
    page->m_listPrompt1.clear();
    page->m_listPrompt2.clear();
}

}  // namespace
