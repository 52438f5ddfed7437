// The bag page: taps and drags through SDL, the view and the UI manager, the
// pinned game clock, the shipped tables and the public script as the player's
// script; requests read back from the loopback connection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemsPageTest.h"
#include "PageTap.h"
#include "LuaInterface/ToLuaScript.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/items/BackpackPage.h"
#include "interface/items/GoodDesc2Page.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

// Drives the bag page with presses, moves and releases at drawn positions, then reads back the
// page's fields, the popups, the prompts and the sent commands. Goods and variables go onto the
// main player first, and OpenBag then shows them. Cell numbers run across pages, and a cell is
// tapped where the current offset draws it, so its page must be in view. Most results pass through
// the goods popup or the message box, which therefore start and end each test closed.
class BagPageTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        m_main->GetPlayerProperty().gold = 1000;
        m_bag = m_pInterface->GetBackpackPage();
        m_desc = m_pInterface->GetGoodDesc2Page();
        m_box = m_pInterface->GetMsgBoxPage();
        m_bag->Close();
        m_desc->Close();
        m_box->Close();
        // Comes last so that nothing sent during set-up or by the closing pages counts as a
        // request of the test.
        ForgetSent();
    }
    void TearDown() override
    {
        m_desc->Close();
        m_box->Close();
        m_bag->Close();
        CombatTest::TearDown();
    }

    // n potions in the first bag slots, uuids "p0", "p1", ...
    void Fill(int n)
    {
        // Stack sizes grow with the index: p0 holds 1 and p32 holds 33. The uuid tells a test
        // which cell a tap reached.
        for (int i = 0; i < n; ++i) {
            Goods("p" + std::to_string(i), "potion_hp", {{2, 1}, {101, i + 1}});
        }
    }
    void OpenBag(int whenOpen = 0)
    {
        // The number is 1-based and must be set before Open: 2 opens page index 1. With 0 the page
        // is left as it stands.
        if (whenOpen) m_bag->SetWhenOpenNum(whenOpen);
        m_bag->Open();
        Tick(16);
        ASSERT_TRUE(m_bag->IsVisible());
    }
    // The centre of cell n as drawn now.
    void CellCentre(int n, float* x, float* y)
    {
        // A page has 32 cells, so cell 40 is cell 8 of page 1 and cell 64 is cell 0 of page 2.
        const RECTF rc = m_bag->CellRect(n / 32, n % 32);
        *x = (rc.left + rc.right) / 2.0f;
        *y = (rc.top + rc.bottom) / 2.0f;
    }
    void TapCell(int n)
    {
        float x, y;
        CellCentre(n, &x, &y);
        PressAt(x, y);
        // The frame between press and release lets the page handle the press before the release
        // arrives.
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    CBackpackPage* m_bag = nullptr;
    CGoodDesc2Page* m_desc = nullptr;
    CMsgBoxPage* m_box = nullptr;
};

TEST_F(BagPageTest, ItemsFillCellsInListOrder)
{
    // A bag opens 16 cells. Two bags would stop at cell 31, while three reach cell 47, so the 33rd
    // potion gets an open cell.
    m_main->SaveVarInt("BAG_COUNT", 3);
    Fill(33);
    OpenBag(2);
    EXPECT_EQ(m_bag->GetCurPageIndex(), 1);
    EXPECT_FLOAT_EQ(m_bag->m_fOffset, m_bag->Step()) << "opened on the chosen page";
    TapCell(32);
    ASSERT_TRUE(m_desc->IsVisible());
    EXPECT_EQ(m_desc->GetCurSeeGoodsUUID(), "p32") << "index 32 is the first cell of page 1";
    // SetWhenOpenNum outside 1-2 changes nothing; a close returns to page 0.
    m_bag->SetWhenOpenNum(3);
    EXPECT_EQ(m_bag->GetCurPageIndex(), 1);
    m_desc->Close();
    m_bag->Close();
    EXPECT_EQ(m_bag->GetCurPageIndex(), 0);
    EXPECT_TRUE(m_bag->m_vGoods.empty());
}

// With two bags, units 0 and 1 (cells 0 to 31) are open. The price is 100 for every unit up to the
// tapped one: cell 40 is in unit 2 and costs 100, cell 48 in unit 3 costs 200, cell 64 in unit 4
// costs 300. The box quotes the price even where the yes will be refused.
TEST_F(BagPageTest, LockedCellsAskAndUnlockOneUnitAtATime)
{
    OpenBag(2);
    EXPECT_TRUE(m_bag->IsCellOpen(31));
    EXPECT_FALSE(m_bag->IsCellOpen(32));
    struct Case {
        const char* what;
        int cell;
        int page;  // page shown before the tap
        unsigned gold;
        int cost;
        const char* sent;  // unlock request text, or null
        int toast;         // refusal toast, or 0
        bool buyGold;
    } cases[] = {
        {"next unit", 40, 1, 1000, 100, "3,0,0", 0, false},
        {"two ahead and even", 48, 1, 1000, 200, nullptr, 27117, false},
        {"three ahead", 64, 2, 1000, 300, nullptr, 100096, false},
        {"short of gold", 40, 1, 50, 100, nullptr, 0, true},
    };
    for (const Case& c : cases) {
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        m_box->Close();
        m_main->GetPlayerProperty().gold = c.gold;
        // Index and offset are set together to skip the slide. With the index alone, the cells
        // would still be drawn at the old offset and the tap would miss.
        m_bag->m_nCurPageIndex = c.page;
        m_bag->m_fOffset = static_cast<float>(c.page) * m_bag->Step();
        m_bag->BeginPopup();
        ForgetSent();
        TapCell(c.cell);
        ASSERT_TRUE(m_box->IsVisible()) << c.what;
        EXPECT_EQ(m_bag->m_nUnlockCost, c.cost) << c.what;
        EXPECT_NE(m_box->m_strText.find(std::to_string(c.cost)), std::string::npos) << c.what;
        // The wording depends on the half of the page: 40 % 32 is 8, the first half, and 48 % 32
        // is 16, the second.
        EXPECT_NE(m_box->m_strText.find(vx::language::GetStringByID(c.cell % 32 < 16 ? 160156 : 160157)),
                  std::string::npos)
            << c.what;
        // Control 1002 of page 10 is the yes of the message box.
        TapPage(10, 1002);
        if (c.sent) {
            EXPECT_TRUE(SentText("s_unlockbag")) << c.what;
            EXPECT_TRUE(SentText(c.sent)) << c.what;
        } else {
            EXPECT_FALSE(SentText("s_unlockbag")) << c.what;
        }
        if (c.toast) {
            EXPECT_TRUE(Prompted(c.toast)) << c.what;
        }
        // With 50 gold against a price of 100, the yes does not end the matter: the same box comes
        // back with a second question, which needs its own yes.
        if (c.buyGold) {
            ASSERT_TRUE(m_box->IsVisible()) << "the buy-gold question";
            EXPECT_EQ(m_box->m_strText, vx::language::GetStringByID(180371));
            ForgetSent();
            TapPage(10, 1002);
            EXPECT_TRUE(SentText("s_requestshoppinginfo")) << "its yes asks for the mall";
        }
    }
    // Beyond unit 6 there is nothing to buy.
    m_pInterface->GetPromptPage()->m_listPrompt.clear();
    // Cells 0 to 95 make up the six units of 16, so 96 is the first cell past them.
    m_bag->AskUnlock(96);
    EXPECT_TRUE(Prompted(11900));
}

// The answer receives a pointer to the cell number and works out the unit again from it. Gold is
// ample here, so a missing request is down to the cell and not the price.
TEST_F(BagPageTest, UnlockAnswerRereadsItsCell)
{
    m_main->GetPlayerProperty().gold = 1000;
    ForgetSent();
    BackPackUnlockBagYes(nullptr);
    const int32_t beyond = 6 * 16;
    BackPackUnlockBagYes(const_cast<int32_t*>(&beyond));
    const int32_t negative = -5;
    BackPackUnlockBagYes(const_cast<int32_t*>(&negative));
    EXPECT_FALSE(SentText("s_unlockbag")) << "no block, unit 7 and a negative cell send nothing";
    const int32_t next = 32;
    // Cell 32 begins the third unit, 32 / 16 + 1 = 3, which is the first number of the request.
    BackPackUnlockBagYes(const_cast<int32_t*>(&next));
    EXPECT_TRUE(SentText("3,0,0"));
}

TEST_F(BagPageTest, DragsTurnPagesAndTapsStayTaps)
{
    Fill(3);
    OpenBag();
    const float step = m_bag->Step();
    float x, y;
    CellCentre(1, &x, &y);
    // 31 pixels is a drag: no popup; to the right on page 0 it bounces back.
    PressAt(x, y);
    Tick(16);
    DragTo(x + 31.0f, y);
    Tick(16);
    ReleaseAt(x + 31.0f, y);
    Tick(16);
    EXPECT_FALSE(m_desc->IsVisible());
    // State 0 means the page is at rest. The frame limit (40 of 16 ms, 640 ms) keeps a slide that
    // never settles from hanging the test, and the check after the loop reports it.
    for (int i = 0; i < 40 && m_bag->m_nSlideState != 0; ++i) Tick(16);
    EXPECT_EQ(m_bag->m_nSlideState, 0);
    EXPECT_FLOAT_EQ(m_bag->m_fOffset, 0.0f);
    EXPECT_EQ(m_bag->GetCurPageIndex(), 0);
    // 30 pixels is still a tap.
    PressAt(x, y);
    Tick(16);
    DragTo(x + 30.0f, y);
    Tick(16);
    ReleaseAt(x + 30.0f, y);
    Tick(16);
    EXPECT_TRUE(m_desc->IsVisible());
    EXPECT_EQ(m_desc->GetCurSeeGoodsUUID(), "p1");
    m_desc->Close();
    // The goods popup was on top for the tap before, so the bag is made the popup again before it
    // gets the next press.
    m_bag->BeginPopup();
    // A drag to the left slides to page 1.
    PressAt(x, y);
    Tick(16);
    DragTo(x - 100.0f, y);
    Tick(16);
    ReleaseAt(x - 100.0f, y);
    Tick(16);
    for (int i = 0; i < 200 && m_bag->m_nSlideState != 0; ++i) Tick(16);
    EXPECT_EQ(m_bag->GetCurPageIndex(), 1);
    EXPECT_FLOAT_EQ(m_bag->m_fOffset, step);
    // Far past the start the offset stops following at two thirds of a page.
    m_bag->m_nCurPageIndex = 0;
    m_bag->m_fOffset = 0.0f;
    // The cells moved with the offset, so the centre is read again.
    CellCentre(0, &x, &y);
    PressAt(x, y);
    Tick(16);
    // Twenty moves of 35 pixels pull the page 700 pixels to the right, which drives the offset
    // below zero.
    for (int i = 1; i <= 20; ++i) {
        DragTo(x + 35.0f * static_cast<float>(i), y);
        Tick(16);
    }
    const float band = m_bag->m_fPageWidth * 2.0f / 3.0f;
    EXPECT_LE(m_bag->m_fOffset, -band + 0.5f);
    // The last move that still counts may start just short of the band and carry the offset up to
    // 35 pixels past it; the 36 leaves one pixel for rounding.
    EXPECT_GT(m_bag->m_fOffset, -band - 36.0f) << "stops within one move past the band";
    ReleaseAt(x + 700.0f, y);
    Tick(16);
    for (int i = 0; i < 400 && m_bag->m_nSlideState != 0; ++i) Tick(16);
    EXPECT_FLOAT_EQ(m_bag->m_fOffset, 0.0f);
}

TEST_F(BagPageTest, TidyAndSideBar)
{
    OpenBag();
    ForgetSent();
    TapPage(26, 4003);
    const std::vector<std::string> relays = SentOf(50);
    ASSERT_EQ(relays.size(), 1u);
    const std::string& r = relays[0];
    // Bytes 10 to 13 hold the length of the inner command, 10, which then begins at byte 14 with
    // its two id bytes, 1 and 95. Its last four bytes, from byte 20, are zero.
    ASSERT_EQ(r.size(), 24u) << "the 14-byte role command and the 10-byte tidy";
    EXPECT_EQ(LE32(r, 10), 10u);
    EXPECT_EQ(static_cast<uint8_t>(r[14]), 1);
    EXPECT_EQ(static_cast<uint8_t>(r[15]), 95);
    EXPECT_EQ(LE32(r, 20), 0u);

    // A locked side-bar entry does not react; the bag's own entry never does.
    const auto& entries = m_pInterface->GetFreshRoleAttributePage()->GetFunctionEntries();
    for (size_t i = 0; i < entries.size() && i < 8; ++i) {
        const bool locked = !entries[i].strScriptVariable.empty();
        // An entry that names a script variable is locked while that variable is 0; one without a
        // variable cannot be locked this way.
        if (locked) m_main->SaveVarInt(entries[i].strScriptVariable.c_str(), 0);
        float x, y;
        WindowCentre(*m_bag->GetControl(3000u + static_cast<unsigned int>(i)), &x, &y);
        PressAt(x, y);
        Tick(16);
        const bool pressed = m_bag->m_bar.GetPressed() == static_cast<int>(i);
        // Pressing must mark the entry exactly when it is unlocked and does not lead to the bag
        // itself.
        EXPECT_EQ(pressed, !locked && entries[i].strCallFunction != "GoToBackpackPage") << entries[i].strCallFunction;
        // Sliding off the entry releases it.
        DragTo(x + 200.0f, y);
        Tick(16);
        EXPECT_EQ(m_bag->m_bar.GetPressed(), -1);
        ReleaseAt(x + 200.0f, y);
        Tick(16);
    }
}

}  // namespace
