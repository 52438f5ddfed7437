// The pick-up window: the player's pick-up list, the role variable of open
// slots, presses and drags through SDL, the view and the UI manager, the
// public script's "s_inlargepickupgoods" and "s_delpickupgoods" requests.

#include "ShopPageTest.h"
#include "interface/items/GetItemPage.h"
#include "vxUI/vxParticleSystem.h"

namespace {

// Runs the live pick-up page frame by frame and checks its open slots, counts, drags and sparkle.
// The fixture opens the page with three open slots and an empty pick-up list; tests then change
// the role variable or add goods, and let Tick carry the change into the page. Input goes in as
// presses and drags at screen points, and its effect is read from the page's own fields or from
// the requests sent. ForgetSent comes before a measured press, or requests from earlier steps
// would be counted too.
class PickUpTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        // The list is emptied and the variable set before Open, so the page starts from the same
        // state whatever an earlier test left behind. A failed assertion here makes GoogleTest
        // skip the test body.
        ShopPageTest::SetUp();
        m_page = m_pInterface->GetGetItemPage();
        m_main->CleanupPickUPGoods();
        m_main->SaveVarInt("p_pickupnumber", 3);
        m_page->Open();
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
    }
    void TearDown() override
    {
        m_page->ShowWindow(false);
        m_main->CleanupPickUPGoods();
        ShopPageTest::TearDown();
    }
    // A goods of its own kind (never merged) with the amount.
    void AddPickUp(const std::string& uuid, int amount)
    {
        const std::string json = "{\"origname\":\"potion_hp\",\"uuid\":\"" + uuid +
                                 "\",\"propertyarray\":[{\"pid\":2,\"pvalue\":3},{\"pid\":101,\"pvalue\":" +
                                 std::to_string(amount) + "}]}";
        // The assertion returns from this helper only: a refused goods fails the test, but the
        // caller's loop goes on.
        ASSERT_GE(m_main->AddGoods2PickUP(json.c_str()), 0);
    }
    RECTF Slot(int i) { return hud::Rect(m_page, 1000u + static_cast<unsigned int>(i)); }
    void Press(const RECTF& rc, int frames)
    {
        const float x = (rc.left + rc.right) / 2.0f, y = (rc.top + rc.bottom) / 2.0f;
        PressAt(x, y);
        for (int i = 0; i < frames; ++i) Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }

    CGetItemPage* m_page = nullptr;
};

TEST_F(PickUpTest, TheNextLockedSlotAsksForOneMoreOncePerPress)
{
    // Slots count from 0, so with 3 open the next locked slot is index 3. Index 4 is locked but
    // not next, index 1 is already open, and with 6 open nothing is left to ask for.
    struct Case {
        int open;
        int pressed;  // slot pressed
        bool asks;
    } cases[] = {
        {3, 3, true}, {3, 4, false}, {3, 1, false}, {5, 5, true}, {6, 5, false},
    };
    for (const Case& c : cases) {
        m_main->SaveVarInt("p_pickupnumber", c.open);
        Tick(16);
        EXPECT_EQ(m_page->m_nOpenSlots, c.open);
        ForgetSent();
        // The press is held for four frames, so a request repeated in every held frame would be
        // counted more than once.
        Press(Slot(c.pressed), 4);
        int asked = 0;
        for (const std::string& s : Sent()) asked += s.find("s_inlargepickupgoods") != std::string::npos;
        EXPECT_EQ(asked, c.asks ? 1 : 0) << c.open << " open, slot " << c.pressed;
    }
}

TEST_F(PickUpTest, SlotsStayWithinTheSixControls)
{
    m_main->SaveVarInt("p_pickupnumber", 20);
    for (int i = 0; i < 8; ++i) AddPickUp("g" + std::to_string(i), 1);
    Tick(16);
    EXPECT_EQ(m_page->m_nOpenSlots, 6) << "the role variable is clamped to the six slots";
    // Indices 6 and 7 lie past the last control and -1 before the first. None may start a slide,
    // and the call with -1 has no slot to read back.
    m_page->OnAddGoods(6, true);
    m_page->OnAddGoods(7, true);
    m_page->OnAddGoods(-1, true);
    EXPECT_EQ(m_page->m_slots[6].bySliding, 0);
    EXPECT_EQ(m_page->m_slots[7].bySliding, 0);
    m_page->OnInlargePickupItem(7);  // ignored
    for (int i = 0; i < 40; ++i) Tick(16);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(m_page->m_slots[i].pCount->IsVisible()) << i;
        EXPECT_EQ(std::string(m_page->m_slots[i].pCount->GetWindowText()), "1") << i;
    }
}

TEST_F(PickUpTest, ANewGoodsSlidesInWithoutItsCountFor32Frames)
{
    AddPickUp("a", 4);
    AddPickUp("b", 5);
    AddPickUp("c", 7);  // index 2, a new entry: its count is hidden while it slides
    ASSERT_EQ(m_page->m_slots[2].bySliding, 1);
    ASSERT_EQ(m_page->m_slots[2].nOffset, 160);
    int frames = 0;
    // The limit of 100 ends the loop if the slide never finishes; the count of 32 below then
    // fails.
    while (m_page->m_slots[2].bySliding && frames < 100) {
        Tick(16);
        ++frames;
        if (m_page->m_slots[2].bySliding) {
            EXPECT_FALSE(m_page->m_slots[2].pCount->IsVisible()) << "frame " << frames;
        }
    }
    EXPECT_EQ(frames, 32);
    Tick(16);
    EXPECT_TRUE(m_page->m_slots[2].pCount->IsVisible());
    EXPECT_EQ(std::string(m_page->m_slots[2].pCount->GetWindowText()), "7");
}

TEST_F(PickUpTest, ADragOutOfTheWindowPicksTheGoodsUp)
{
    AddPickUp("p-one", 2);
    // Forty frames outlast the 32-frame slide, so the goods rests in its slot before it is
    // dragged.
    for (int i = 0; i < 40; ++i) Tick(16);
    const RECTF window = hud::Rect(m_page);
    const RECTF slot = Slot(0);
    struct Case {
        const char* what;
        float x, y;  // release point
        bool picked;
    } cases[] = {
        {"inside the window", (window.left + window.right) / 2.0f, (window.top + window.bottom) / 2.0f, false},
        {"out of the window", 300.0f, 300.0f, true},
    };
    // The release inside comes first and must leave the goods in place, because the second case
    // drags the same goods from slot 0.
    for (const Case& c : cases) {
        ForgetSent();
        const float x0 = (slot.left + slot.right) / 2.0f, y0 = (slot.top + slot.bottom) / 2.0f;
        PressAt(x0, y0);
        Tick(16);
        EXPECT_EQ(m_page->m_byDrag, 1) << c.what;
        EXPECT_EQ(m_page->m_nDragIndex, 0) << c.what;
        DragTo((x0 + c.x) / 2.0f, (y0 + c.y) / 2.0f);
        Tick(16);
        DragTo(c.x, c.y);
        Tick(16);
        ReleaseAt(c.x, c.y);
        Tick(16);
        EXPECT_EQ(m_page->m_byDrag, 0) << c.what;
        EXPECT_EQ(SentText("s_delpickupgoods"), c.picked) << c.what;
        EXPECT_EQ(SentText("p-one"), c.picked) << c.what;
    }
}

TEST_F(PickUpTest, TheSparkleMovesOnOnceAFrame)
{
    m_main->SaveVarInt("p_pickupnumber", 6);
    for (int i = 0; i < 6; ++i) AddPickUp("s" + std::to_string(i), 1);
    Tick(16);
    ASSERT_NE(m_page->m_pParticle, nullptr);
    m_page->OnInlargePickupItem(2);
    const float before = m_page->m_pParticle->getElapsed();
    Tick(16);
    // One tick is 0.016 s. Were the sparkle advanced once for each of the six slots, the
    // difference would be 0.096.
    EXPECT_NEAR(m_page->m_pParticle->getElapsed() - before, 0.016f, 1e-4) << "one frame's time with six slots drawn";
}

}  // namespace
