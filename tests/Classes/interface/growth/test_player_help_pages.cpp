// Another player's sheet (slot 65) and the help pages (slots 201, 203): the
// search reply's ownership, the VIP icon, the attribute list's drag and
// momentum, slot taps; the be-stronger entries' locks and the experience
// entries' unlock levels, lock carry-over and taps. Taps and drags go through
// SDL, the view and the UI manager on the pinned clock.

#include <gtest/gtest.h>

#include <string>

#include "interface/items/ItemsPageTest.h"
#include "interface/growth/BeStrongerPage.h"
#include "interface/growth/ExperienceHelpPage.h"
#include "interface/growth/PlayersinfoPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoodDesc2Page.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"

namespace {

float Cx(const RECTF& rc) { return (rc.left + rc.right) / 2.0f; }
float Cy(const RECTF& rc) { return (rc.top + rc.bottom) / 2.0f; }

// ---- Other player's sheet ----

class PlayersInfoTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        m_page = m_pInterface->GetPlayersinfoPage();
        // SetPlayerinfo takes a different path on a visible page than on a hidden one, so each
        // test has to start from a closed page.
        m_page->Close();
    }
    void TearDown() override
    {
        m_page->Close();
        m_pInterface->GetGoodDesc2Page()->Close();
        ItemsPageTest::TearDown();
    }
    // Builds a player on the heap for SetPlayerinfo, which takes over the pointer: a test must not
    // touch it after handing it in. The two saved variables are role values the sheet can list,
    // 1234 being the one checked later. An occ of 99 serves as an occupation the page cannot show.
    static CPlayer* Other(const char* name, int occ = 1)
    {
        CPlayer* p = new CPlayer();
        p->GetPlayerProperty().occ = static_cast<uint32_t>(occ);
        p->SetName(name);
        p->SaveVarInt("PLAYER_HP", 1234);
        p->SaveVarInt("PLAYER_CRITICAL_HURT", 155);
        return p;
    }

    CPlayersinfoPage* m_page = nullptr;
};

TEST_F(PlayersInfoTest, AReplyWhileHiddenReplacesAndOneWhileVisibleIsFreed)
{
    m_page->SetPlayerinfo(Other("Bram"));
    Tick(16);
    ASSERT_TRUE(m_page->IsVisible());
    EXPECT_STREQ(m_page->GetPlayer()->GetName(), "Bram");
    ASSERT_FALSE(m_page->GetAttributes().empty());
    bool hp = false;
    for (const auto& a : m_page->GetAttributes()) {
        // The row is found by its identifier rather than by its key, so the check does not depend
        // on the list's order. 1234 is what Other saved under PLAYER_HP.
        if (a.second.strIdentific == "ERP_BASEHP") hp = a.second.value == 1234;
    }
    EXPECT_TRUE(hp) << "values from the shown player's role variables";

    // While visible the reply is not shown; the page frees it (the sanitizer
    // reports a leak otherwise).
    m_page->SetPlayerinfo(Other("Cira"));
    EXPECT_STREQ(m_page->GetPlayer()->GetName(), "Bram");

    m_page->Close();
    EXPECT_TRUE(m_page->GetAttributes().empty());
    EXPECT_STREQ(m_page->GetPlayer()->GetName(), "Bram") << "closing keeps the player";
    m_page->SetPlayerinfo(Other("Dorn"));
    EXPECT_STREQ(m_page->GetPlayer()->GetName(), "Dorn");
    EXPECT_TRUE(m_page->IsVisible());

    // An occupation without a creation entry keeps the page closed.
    m_page->Close();
    m_page->SetPlayerinfo(Other("Eli", 99));
    EXPECT_FALSE(m_page->IsVisible());
}

// Level 0 has its own picture, icon 5 of set 4. Levels 1, 7 and 12 use set 25 with the level
// itself as icon number, while 13 leaves that pattern and takes icon 36 of the same set.
TEST_F(PlayersInfoTest, VipIconsByLevel)
{
    struct Case {
        uint32_t vip;
        unsigned int set;
        unsigned int icon;
    } cases[] = {{0, 4, 5}, {1, 25, 1}, {7, 25, 7}, {12, 25, 12}, {13, 25, 36}};
    for (const Case& c : cases) {
        // No expected value is 0, so an output that VipIcon leaves unwritten fails the comparison.
        unsigned int set = 0, icon = 0;
        CPlayersinfoPage::VipIcon(c.vip, &set, &icon);
        EXPECT_EQ(set, c.set) << c.vip;
        EXPECT_EQ(icon, c.icon) << c.vip;
    }
}

TEST_F(PlayersInfoTest, ListDragKeepsWholeStepsAndGlidesOnlyPastOne)
{
    m_page->SetPlayerinfo(Other("Bram"));
    Tick(16);
    // The drag needs more rows than fit in the view, so a table change that shortens the list
    // stops the test here instead of failing further down.
    ASSERT_LT(m_page->GetVisibleRows(), m_page->GetAttributes().size()) << "the sample list scrolls";
    const RECTF clip = hud::Rect(m_page, 3000);
    // The last move before the release decides the glide. Its fraction is cut towards zero, so 1.8
    // counts as 1 and -1.8 as -1, not -2. Neither is more than one step, so no glide starts; 2.5
    // counts as 2 and starts one of 90 frames.
    struct Case {
        float lastStep;
        int delta;
        int frames;
    } cases[] = {{1.8f, 1, 0}, {-1.8f, -1, 0}, {2.5f, 2, 90}, {-3.0f, -3, 90}};
    // Straight to the page's touch handlers, to give a fractional last step
    // (touches are in view points, y down).
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    cc::CCTouch touch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastStep);
        // Turns the rectangle's centre over into the touch's y. A falling touch y gives a positive
        // step, hence the subtraction of lastStep below.
        const float x = Cx(clip), y = fH - Cy(clip);
        touch.setTouchInfo(1, x, y);
        m_page->TouchBegan(&touch, nullptr);
        // A first move of 20 gets the drag going. It is far larger than one step, so a glide
        // decided by the whole distance instead of the last step would show in the first two
        // cases.
        touch.setTouchInfo(1, x, y - 20.0f);
        m_page->TouchMoved(&touch, nullptr);
        touch.setTouchInfo(1, x, y - 20.0f - c.lastStep);
        m_page->TouchMoved(&touch, nullptr);
        EXPECT_EQ(m_page->GetLastDelta(), c.delta);
        m_page->TouchEnded(&touch, nullptr);
        EXPECT_EQ(m_page->GetMomentumFrames(), c.frames);
        // The limit of 100 lies above the 90 frames of a full glide, so a glide that never ends
        // fails the check below instead of hanging. Running it out also lets the next case start
        // at rest.
        for (int i = 0; i < 100 && m_page->GetMomentumFrames() > 0; ++i) Tick(16);
        EXPECT_EQ(m_page->GetMomentumFrames(), 0) << "the glide ends";
    }
}

TEST_F(PlayersInfoTest, SlotTapsOpenOnlyWornItems)
{
    CPlayer* other = Other("Bram");
    CGoods* sword = new CGoods();
    ASSERT_TRUE(sword->json_decode(GoodsJson("o-sword", "sword_01", {{2, 2}, {200, 1}, {201, 2}}).c_str()));
    other->AddGoods(sword, false);
    // AddGoods puts the sword in the bag first. The loop finds that slot and empties it before the
    // sword is worn, so that the same pointer does not sit in both the bag and the equipment.
    for (int i = 0; i < CPlayer::kBagSlots; ++i) {
        if (other->GetGoodsInBag(i) == sword) other->SetGoodsInBags(i, nullptr, false);
    }
    other->SetGoodsInEquip(1, sword);
    m_page->SetPlayerinfo(other);
    Tick(16);
    CGoodDesc2Page* desc = m_pInterface->GetGoodDesc2Page();
    desc->Close();
    // The empty position is tapped first, while the description is known to be closed; after the
    // sword's tap it would be open already and the check would mean nothing. For both taps the
    // control number is 2004 plus the position.
    TapPage(65, 2006);  // position 2: empty
    EXPECT_FALSE(desc->IsVisible());
    TapPage(65, 2005);  // position 1: the sword
    EXPECT_TRUE(desc->IsVisible());
}

// ---- Help pages ----

class HelpPagesTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        m_stronger = m_pInterface->GetBeStrongerPage();
        m_exp = m_pInterface->GetExperienceHelpPage();
        m_stronger->Close();
        m_exp->Close();
    }
    // Levels overwrites shared strings, so the four unlock levels go back to 10, 21, 30 and 40 for
    // whatever runs next.
    void TearDown() override
    {
        m_stronger->Close();
        m_exp->Close();
        SetString(11723, "10");
        SetString(11725, "21");
        SetString(11727, "30");
        SetString(11729, "40");
        ItemsPageTest::TearDown();
    }
    // Sets the unlock levels of entries 0 to 3, in that order. They are text because the page
    // reads them from the string table, which also lets a test pass something that is not a
    // number.
    void Levels(const char* a, const char* b, const char* c, const char* d)
    {
        SetString(11723, a);
        SetString(11725, b);
        SetString(11727, c);
        SetString(11729, d);
    }
    void Tap(vx::ui::Dialog* p, unsigned int id)
    {
        // The rectangle is read once before the press, so the release lands on the same point even
        // if the page moves or closes. The frame between the two lets the page handle the press
        // first.
        const RECTF rc = hud::Rect(p, id);
        PressAt(Cx(rc), Cy(rc));
        Tick(16);
        ReleaseAt(Cx(rc), Cy(rc));
        Tick(16);
    }

    CBeStrongerPage* m_stronger = nullptr;
    CExperienceHelpPage* m_exp = nullptr;
};

TEST_F(HelpPagesTest, LockedStrongerEntriesAreGreyLabelledAndInert)
{
    struct Case {
        int var;
        int label;
        bool opens;
    } cases[] = {{0, 160048, false}, {1, 160045, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.var);
        // Entry 2, drawn as control 1007, follows this variable: 0 locks it and 1 opens it. The
        // value is set before Open so that the page starts out in the state under test.
        m_main->SaveVarInt("mainbar_hicon_9", c.var);
        m_stronger->Open();
        Tick(16);
        ASSERT_TRUE(m_stronger->IsVisible());
        EXPECT_EQ(CBeStrongerPage::EntryLabel(2), c.label);
        EXPECT_EQ(m_stronger->GetControl(1007)->IsEnable(), c.opens);
        const RECTF rc = hud::Rect(m_stronger, 1007);
        PressAt(Cx(rc), Cy(rc));
        Tick(16);
        EXPECT_EQ(m_stronger->GetPress(2), c.opens ? 5.0f : 0.0f);
        ReleaseAt(Cx(rc), Cy(rc));
        Tick(16);
        EXPECT_EQ(m_stronger->GetPress(2), 0.0f);
        EXPECT_EQ(m_stronger->IsVisible(), !c.opens) << "an open entry closes the page and leads on";
        // Only the open entry closes the page by itself. The locked case leaves it visible, and
        // the next round must open it afresh.
        m_stronger->Close();
    }
    EXPECT_EQ(CBeStrongerPage::EntryLabel(0), 160043) << "the role sheet is always open";
}

// At role level 25 the levels 10 and 20 are reached, so entries 0 and 1 show their own names.
// Entries 2 and 3 show string 11997 filled in with the level still needed, 30 or 40.
TEST_F(HelpPagesTest, ExperienceEntriesByUnlockLevel)
{
    m_main->SetLevel(25);
    Levels("10", "20", "30", "40");
    char sz[256];
    struct Case {
        int entry;
        bool locked;
        std::string text;
    } cases[] = {{0, false, Text(11722)},
                 {1, false, Text(11724)},
                 {2, true, Formatted(11997, 30)},
                 {3, true, Formatted(11997, 40)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(CExperienceHelpPage::EntryLocked(c.entry, 25), c.locked);
        CExperienceHelpPage::EntryText(c.entry, 25, sz, sizeof(sz));
        EXPECT_EQ(std::string(sz), c.text);
    }
    // Not a number: 0, always open.
    Levels("ten", "20", "30", "40");
    // Level 1 would be locked under the usual 10, so an open entry shows that the text was read as
    // 0.
    EXPECT_FALSE(CExperienceHelpPage::EntryLocked(0, 1));
}

// Entry 2 asks only for level 20, which a role of level 25 has, yet it stays locked because entry
// 1 before it asks for 30. Changing one entry's level can therefore lock later ones too.
TEST_F(HelpPagesTest, ALockCarriesOverAndATapHonoursIt)
{
    m_main->SetLevel(25);
    Levels("10", "30", "20", "40");
    EXPECT_TRUE(CExperienceHelpPage::EntryLocked(2, 25)) << "entry 1's lock carries over";
    m_exp->Open();
    Tick(16);
    ASSERT_TRUE(m_exp->IsVisible());
    const RECTF rc = hud::Rect(m_exp, 2002);
    PressAt(Cx(rc), Cy(rc));
    Tick(16);
    EXPECT_EQ(m_exp->GetPressed(), -1) << "drawn locked: no press";
    ReleaseAt(Cx(rc), Cy(rc));
    Tick(16);
    EXPECT_TRUE(m_exp->IsVisible());
}

TEST_F(HelpPagesTest, EntryOneWhileAutoFightingDoesNothing)
{
    m_main->SetLevel(25);
    // Entry 1 opens at 20, so at level 25 it is unlocked and only the auto-fight flag can be what
    // keeps the page in place.
    Levels("10", "20", "30", "40");
    m_main->m_bGuaJi = true;
    m_exp->Open();
    Tick(16);
    Tap(m_exp, 2001);
    EXPECT_TRUE(m_exp->IsVisible()) << "the page stays";
    m_main->m_bGuaJi = false;
    // Entry 3 opens the bounty missions and closes the page.
    m_main->SetLevel(45);
    Tap(m_exp, 2003);
    EXPECT_FALSE(m_exp->IsVisible());
}

}  // namespace
