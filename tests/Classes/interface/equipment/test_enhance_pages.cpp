// The enhancement pages a goods popup leads to: the buy-and-strengthen box,
// the star-up page with its one-step and ten-step requests, the inheritance
// page with its carry-over and blinking, and the quick-change prompt's queue.
// Shipped tables and texts, the public script as the player's script (its
// requests read back from the loopback connection), taps through the UI
// manager under the pinned clock.

#include <GLES2/gl2.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "game/GameServices.h"
#include "game/GameStateFunctions.h"
#include "game/PageFunctions.h"
#include "interface/equipment/ChongXingPage.h"
#include "interface/equipment/EquipInheritPage.h"
#include "interface/equipment/EquipLevelUpPage.h"
#include "interface/equipment/HunQiPage.h"
#include "interface/equipment/QiangHuaMsgBoxPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/items/EquipGoodDescPage.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/items/QuickChangeEquip.h"
#include "interface/items/ShopPageTest.h"
#include "PageTap.h"
#include "vxGraphics/vxGraphics.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxFont.h"

namespace {

using Props = std::vector<std::pair<int, int>>;

// A white sword of position 1 and level limit 10 (a star cost row exists for 10).
const Props kSword = {{2, 2}, {200, 1}, {201, 0}, {202, 10}, {300, 100}, {320, 300}};

// Fixture for the pages that change equipment. Goods makes items with chosen properties in the bag
// or on the role, Calls picks the script requests out of what was sent, and s_calls records the
// answers of the buy box. That log is static because the box takes plain function pointers, which
// carry no object.
class EnhancePagesTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_buy = m_pInterface->GetQiangHuaMsgBoxPage();
        m_star = m_pInterface->GetChongXingPage();
        m_inherit = m_pInterface->GetEquipInheritPage();
        m_quick = m_pInterface->GetQuickChangeEquip();
        // The pages belong to the interface and may still be open from before, so they are closed
        // before the role gets its values.
        CloseAll();
        tagPlayerProperty& prop = m_main->GetPlayerProperty();
        // Gold, money and a VIP level that stand in no test's way; a test about a shortage lowers
        // the one value it is about. VIP level 6 is what a run of ten steps asks for.
        prop.gold = 1000;
        prop.money = 1000000;
        prop.viplevel = 6;
        // A static log keeps its entries from one test to the next unless it is emptied.
        s_calls.clear();
    }
    void TearDown() override
    {
        CloseAll();
        // The offers waiting in the queue are emptied by hand as well as closing the prompt, so
        // the next test starts with none.
        m_quick->m_listUUID.clear();
        m_quick->m_strCurUUID.clear();
        ShopPageTest::TearDown();
    }
    void CloseAll()
    {
        // The element type is spelled out because the pointers are of different page classes, and
        // a bare brace list would have no common type to deduce.
        for (vx::ui::Dialog* p : std::initializer_list<vx::ui::Dialog*>{m_buy, m_star, m_inherit, m_quick, m_box}) {
            p->Close();
        }
        ForgetPrompts();
    }
    // Builds an item as the server would describe it, in JSON, and hands it to the player; the
    // test does not delete it. With wornAt at 0 or more the item is taken out of the bag and put
    // on at that position.
    CGoods* Goods(const std::string& uuid, const Props& props, int wornAt = -1, const char* orig = "sword_03")
    {
        std::string json = std::string("{\"origname\":\"") + orig + "\",\"uuid\":\"" + uuid + "\",\"propertyarray\":[";
        for (const auto& p : props) {
            // The comma is left out right after the opening bracket. The pairs {2, 2} and {200, 1}
            // become {"pid":2,"pvalue":2},{"pid":200,"pvalue":1}.
            json += (json.back() == '[' ? "" : ",") + std::string("{\"pid\":") + std::to_string(p.first) +
                    ",\"pvalue\":" + std::to_string(p.second) + "}";
        }
        json += "]}";
        CGoods* g = new CGoods();
        EXPECT_TRUE(g->json_decode(json.c_str()));
        m_main->AddGoods(g, false);
        if (wornAt >= 0) {
            // AddGoods picks the bag slot, so all slots are searched. The slot is emptied before
            // the item is put on, or the same pointer would be held in the bag and on the role.
            for (int i = 0; i < CPlayer::kBagSlots; ++i) {
                if (m_main->GetGoodsInBag(i) == g) m_main->SetGoodsInBags(i, nullptr, false);
            }
            m_main->SetGoodsInEquip(wornAt, g);
        }
        return g;
    }
    // Returns a changed copy: a property that is there gets the new value, a new one is appended.
    // With(kSword, {{202, 30}}) raises the level limit from 10 to 30, and {251, 1} adds a star;
    // kSword itself stays as it is, since p is taken by value.
    static Props With(Props p, std::initializer_list<std::pair<int, int>> more)
    {
        for (const auto& m : more) {
            auto it = std::find_if(p.begin(), p.end(), [&](const auto& q) { return q.first == m.first; });
            if (it != p.end()) {
                it->second = m.second;
            } else {
                p.push_back(m);
            }
        }
        return p;
    }
    // The requests of one player-script function, oldest first.
    std::vector<std::string> Calls(const std::string& name)
    {
        std::vector<std::string> out;
        // Goes by the name occurring anywhere in a message. The sent messages pile up until
        // ForgetSent, so a test forgets the old ones before it counts.
        for (const std::string& c : Sent()) {
            if (c.find(name) != std::string::npos) out.push_back(c);
        }
        return out;
    }
    vx::ui::EditBox* Edit() { return dynamic_cast<vx::ui::EditBox*>(m_buy->GetControl(4000)); }
    // If control 4000 were not an edit box the text would read "?", which no test expects, so the
    // check fails instead of following a null pointer.
    std::string EditText() { return Edit() ? Edit()->GetEditTextUTF8() : "?"; }
    // One input pass of the box: a tap on its title.
    void Pass() { TapPage(175, 2000); }

    static void Yes() { s_calls.push_back("yes"); }
    static void No()
    {
        // Runs after the box closed and raised its return page.
        CInterface* t = gm::GetInterface();
        // Notes the state of the pages at the moment of the call. "no closed raised" means the box
        // was already hidden and the star page already on top when the callback ran.
        s_calls.push_back(std::string("no") + (t->GetQiangHuaMsgBoxPage()->IsVisible() ? " open" : " closed") +
                          (vx::ui::Manager::GetInstance()->GetPopUpDialog() == t->GetChongXingPage() ? " raised" : ""));
    }

    CQiangHuaMsgBoxPage* m_buy = nullptr;
    CChongXingPage* m_star = nullptr;
    CEquipInheritPage* m_inherit = nullptr;
    CQuickChangeEquip* m_quick = nullptr;
    static std::vector<std::string> s_calls;
};

std::vector<std::string> EnhancePagesTest::s_calls;

// ---- Buy-and-strengthen box ----

TEST_F(EnhancePagesTest, BuyBoxKeepsTheAmountWithinWhatTheGoldPays)
{
    // 100 / 40 leaves 2 whole items, so the proposed 3 is one too many.
    m_main->GetPlayerProperty().gold = 100;  // "qianghuafuwen" costs 40: at most 2
    m_buy->Open(1, "qianghuafuwen", 3, Yes, No, 0);
    ASSERT_TRUE(m_buy->IsVisible());
    EXPECT_EQ(m_buy->m_nUnitPrice, 40);
    EXPECT_EQ(EditText(), "3") << "the proposed count first";
    EXPECT_EQ(ControlText(m_buy, 1000), Text(40149));
    // Open shows the proposed count unchanged; the correction is made during the box's input pass,
    // which this tap sets off.
    Pass();
    EXPECT_EQ(EditText(), "2") << "then the affordable maximum";
    Pass();
    EXPECT_EQ(m_buy->GetNum(), 2);
    EXPECT_EQ(m_buy->GetNum() * m_buy->m_nUnitPrice, 80);

    // 5 is cut to the affordable 2, and 1 is kept. "07" begins with a zero and is thrown out
    // altogether, leaving an empty field and an amount of 0, not 7.
    struct Case {
        const char* typed;
        std::string shown;
        int num;
    } cases[] = {{"5", "2", 2}, {"07", "", 0}, {"1", "1", 1}};
    for (const Case& c : cases) {
        Edit()->Clear();
        Edit()->InsertText(c.typed);
        // Two passes, as above: the typed text is put right first, and the amount is read once a
        // further pass has run.
        Pass();
        Pass();
        EXPECT_EQ(EditText(), c.shown) << c.typed;
        EXPECT_EQ(m_buy->GetNum(), c.num) << c.typed;
    }

    // Minus stops at 1, plus at the affordable maximum.
    TapPage(175, 4001);
    EXPECT_EQ(m_buy->GetNum(), 1);
    // The first tap goes from 1 to 2. The second changes nothing, because 3 items would cost 120
    // of the 100 gold.
    TapPage(175, 4002);
    TapPage(175, 4002);
    EXPECT_EQ(m_buy->GetNum(), 2);
    EXPECT_EQ(EditText(), "2");

    // The confirm button closes the box and runs the yes callback once. The amount must survive
    // the closing, since whoever handles the answer still has to know how many to buy.
    TapPage(175, 1000);
    EXPECT_FALSE(m_buy->IsVisible());
    EXPECT_EQ(s_calls, std::vector<std::string>{"yes"});
    EXPECT_EQ(m_buy->GetNum(), 2);
}

TEST_F(EnhancePagesTest, BuyBoxCancelRunsAfterTheReturnPageIsRaised)
{
    Goods("cx", kSword);
    m_star->Open("cx");
    m_buy->Open(1, "xingshi_1", 2, Yes, No, 1);
    // The return page is set after Open and belongs to this one opening: cancelling raises it,
    // then clears both the pointer and the second set of texts.
    m_buy->m_pReturnPage = m_star;
    m_buy->SetParam("cx", "xingshi_1");
    EXPECT_EQ(ControlText(m_buy, 1000), Text(40157)) << "the second set of texts";
    // Number 1 reads the first parameter. The others tried, 0, 2 and even 7, all read the second,
    // so a number out of range still gives an answer.
    struct Read {
        int n;
        const char* value;
    } reads[] = {{0, "xingshi_1"}, {1, "cx"}, {2, "xingshi_1"}, {7, "xingshi_1"}};
    for (const Read& r : reads) {
        EXPECT_EQ(m_buy->GetParam(r.n), r.value) << r.n;
    }
    m_buy->SetParam("other", nullptr);
    EXPECT_EQ(m_buy->GetParam(2), "xingshi_1") << "a null second parameter keeps the first";
    Tick(16);
    TapPage(175, 5000);
    EXPECT_EQ(s_calls, std::vector<std::string>{"no closed raised"});
    EXPECT_FALSE(m_buy->m_bAltText);
    EXPECT_EQ(m_buy->m_pReturnPage, nullptr);
}

TEST_F(EnhancePagesTest, BuyBoxWithoutAPriceBuysNothing)
{
    m_buy->Open(1, "potion_hp", 4, Yes, No, 0);
    // An item without a price has a unit price of 0. The affordable maximum must then be 0 without
    // a division by that price, and neither the proposed 4 nor the plus button gets past it.
    EXPECT_EQ(m_buy->m_nUnitPrice, 0);
    EXPECT_EQ(m_buy->AffordableMax(), 0);
    Pass();
    Pass();
    EXPECT_EQ(m_buy->GetNum(), 0);
    TapPage(175, 4002);
    EXPECT_EQ(m_buy->GetNum(), 0);

    // Nothing opens while a scene loads.
    m_buy->Close();
    // The state is set by hand to the one of a scene being loaded, in which Open does nothing, and
    // is set back at the end so that the pages work again.
    m_pManager->m_eGameState = E_WAITINGENTERSCENE;
    m_buy->Open(1, "qianghuafuwen", 4, Yes, No, 0);
    EXPECT_FALSE(m_buy->IsVisible());
    m_pManager->m_eGameState = E_MAINLOOP;
}

// ---- Star-up page ----

TEST_F(EnhancePagesTest, StarCapAndStarDisplay)
{
    Goods("cap20", kSword);
    Goods("cap30", With(kSword, {{202, 30}}));
    m_star->Open("cap20");
    EXPECT_EQ(m_star->m_nStarCap, 20);
    // Opened for other goods without closing first: the cap must be worked out anew, from 20 at
    // level limit 10 to 30 at level limit 30.
    m_star->Open("cap30");
    EXPECT_EQ(m_star->m_nStarCap, 30);
    EXPECT_TRUE(m_star->IsVisible());

    // Ten stars fill a stage, and the tenth still belongs to it: 10 is stage 0 with 10 pips, 11 is
    // stage 1 with 1, and 35 is stage 3 with 5. The lit icons do not simply count up, stage 1
    // having 39 and stage 3 having 42. Stage 6 has no lit icon of its own and gets 200, the unlit
    // one.
    struct Case {
        int star, stage, pips, litIcon;
    } cases[] = {{0, 0, 0, 38}, {9, 0, 9, 38}, {10, 0, 10, 38}, {11, 1, 1, 39}, {20, 1, 10, 39},
                 {35, 3, 5, 42}, {60, 5, 10, 44}, {61, 6, 1, 200}};
    for (const Case& c : cases) {
        // Values no star can give, so an output that StarStage failed to set would show.
        int stage = -1, pips = -1;
        CChongXingPage::StarStage(c.star, stage, pips);
        EXPECT_EQ(stage, c.stage) << c.star;
        EXPECT_EQ(pips, c.pips) << c.star;
        EXPECT_EQ(CChongXingPage::PipIcon(stage, true), c.litIcon) << c.star;
        EXPECT_EQ(CChongXingPage::PipIcon(stage, false), 200) << c.star;
    }
}

TEST_F(EnhancePagesTest, OneStepBuysTheMissingMaterialOrAsksForGold)
{
    // Star 1 → 2 takes 3 star stones (price 20 each).
    Goods("cx", With(kSword, {{251, 1}}));
    // Three stones at 20 gold come to 60. With exactly 60 the buy box opens for the 3 missing
    // stones; with 59 there is no point in offering them, and the message box names the number,
    // the item and the sum.
    struct Case {
        uint32_t gold;
        bool buyBox;
    } cases[] = {{59, false}, {60, true}};
    for (const Case& c : cases) {
        m_main->GetPlayerProperty().gold = c.gold;
        m_star->Open("cx");
        Tick(16);
        TapPage(50, 3003);
        EXPECT_EQ(m_buy->IsVisible(), c.buyBox) << c.gold;
        EXPECT_EQ(m_box->IsVisible(), !c.buyBox) << c.gold;
        if (c.buyBox) {
            EXPECT_EQ(m_buy->GetNum(), 3);
            // The star page hands the box its goods id as the first parameter and the material as
            // the second, which is how the purchase knows what it is for.
            EXPECT_EQ(m_buy->GetParam(1), "cx");
            EXPECT_EQ(m_buy->GetParam(2), "xingshi_1");
            TapPage(175, 1000);
            // The request names item and count, then a 2 for a purchase made for one step; the
            // purchase for ten steps further down ends in 11.
            EXPECT_TRUE(SentText("xingshi_1:3,2")) << "bought for one step";
        } else {
            EXPECT_EQ(m_box->m_strText, Formatted(39920, 3, Text(40804), 60));
        }
        CloseAll();
        ForgetSent();
    }

    // With the stones: the step is requested.
    GiveBagGoods("xingshi_1", 3);
    m_star->Open("cx");
    TapPage(50, 3003);
    EXPECT_EQ(Calls("s_equipupstar").size(), 1u);
    EXPECT_TRUE(SentText("cx"));
}

TEST_F(EnhancePagesTest, ShortOfMoneyBelowLevel21IsANotice)
{
    Goods("cx", kSword);
    // More stones than the step needs, so that money is the one thing missing.
    GiveBagGoods("xingshi_1", 10);
    m_main->GetPlayerProperty().money = 0;
    // With this count at 0 blessings are still to be had, and the level alone decides: 21 gets the
    // question, 20 just the notice. In neither case may a step be requested.
    m_main->SaveVarInt("FREE_BLESS_COUNT", 0);
    struct Case {
        int level;
        bool prayerBox;
    } cases[] = {{20, false}, {21, true}};
    for (const Case& c : cases) {
        m_main->SetLevel(c.level);
        m_star->Open("cx");
        TapPage(50, 3003);
        EXPECT_EQ(m_box->IsVisible(), c.prayerBox) << c.level;
        EXPECT_EQ(Prompted(Text(30417)), !c.prayerBox) << c.level;
        if (c.prayerBox) {
            EXPECT_EQ(m_box->m_strText, Text(180474));
        }
        EXPECT_TRUE(Calls("s_equipupstar").empty());
        CloseAll();
    }
}

TEST_F(EnhancePagesTest, TenStepsNeedTheVipLevelsOfRow14)
{
    Goods("cx", kSword);
    // Below VIP 4 the ten-step button is hidden. At 4 and 5 it is there, but pressing it leads to
    // a box that names level 6; at 6 that box no longer appears.
    struct Case {
        uint32_t vip;
        bool shown;
        bool vipBox;
    } cases[] = {{3, false, false}, {4, true, true}, {5, true, true}, {6, true, false}};
    for (const Case& c : cases) {
        m_main->GetPlayerProperty().viplevel = c.vip;
        m_star->Open("cx");
        EXPECT_EQ(Shown(m_star, 3004), c.shown) << c.vip;
        // Called directly, because at VIP 3 there is no button to tap and the call must still not
        // bring up the VIP box.
        m_star->TouchShenXing10Time();
        // The text is compared too, since at level 6 another question may be open, such as the one
        // about missing stones.
        EXPECT_EQ(m_box->IsVisible() && m_box->m_strText == Formatted(180497, 6), c.vipBox) << c.vip;
        CloseAll();
    }
}

TEST_F(EnhancePagesTest, TenStepTotalsCountStepsPastTheCapAtTheCap)
{
    // Stones per step: 5 at star 19, 6 at star 20 (cap 20).
    m_main->GetPlayerProperty().gold = 5000;
    // The price goes by the star a step reaches. From 18 the first step reaches 19 for 5 stones
    // and nine more cost 6 each, 59 in all; from 19 all ten cost 6, making 60. At 20 gold a stone
    // that is 1180 and 1200, more than the fixture's 1000 gold, hence the 5000.
    struct Case {
        int star;
        int missing;
    } cases[] = {{18, 5 + 9 * 6}, {19, 10 * 6}};
    for (const Case& c : cases) {
        const std::string id = "s" + std::to_string(c.star);
        Goods(id, With(kSword, {{251, c.star}}));
        m_star->Open(id.c_str());
        m_star->TouchShenXing10Time();
        ASSERT_TRUE(m_box->IsVisible()) << c.star;
        // The box's text is made of several parts, so the one naming the missing stones and the
        // one naming the price are looked for separately.
        EXPECT_NE(m_box->m_strText.find(Formatted(30867, c.missing, Text(40804))), std::string::npos)
            << c.star << ": " << m_box->m_strText;
        EXPECT_NE(m_box->m_strText.find(Formatted(30868, c.missing * 20)), std::string::npos) << c.star;
        ForgetSent();
        TapPage(10, 1001);
        EXPECT_TRUE(SentText("xingshi_1:" + std::to_string(c.missing) + ",11")) << c.star << ": one purchase";
        CloseAll();
    }
}

TEST_F(EnhancePagesTest, TenStepRunRequestsEachStepAfterItsResult)
{
    SketchedFrames sketched;  // no pixel of it is read
    Goods("cx", kSword);
    // Enough stones for the whole run, so no purchase question interrupts it.
    GiveBagGoods("xingshi_1", 99);
    // The tap itself sends the first request, and each result leads to one more. When "stop"
    // arrives with the third result, the first two have added two requests, so 3 were sent.
    struct Case {
        const char* what;
        int stopAfter;  // results before "stop"; 0 = none
        size_t requests;
    } cases[] = {{"a whole run", 0, 10}, {"stopped after the third", 3, 3}};
    for (const Case& c : cases) {
        ForgetSent();
        m_star->Open("cx");
        TapPage(50, 3004);
        ASSERT_EQ(Calls("s_upstar10").size(), 1u) << c.what;
        // While the run goes on the one-step button is disabled, so a single step cannot slip in
        // between; it comes back at the end.
        EXPECT_FALSE(m_star->GetControl(3003)->IsEnable()) << c.what;
        // Twelve results for ten steps: the last two must not bring about any further request.
        for (int step = 1; step <= 12; ++step) {
            if (c.stopAfter && step == c.stopAfter) {
                SetChongXingResultNotice("stop");
            }
            ::PlayChongXingEffect(step % 2 == 0);
            // The next step waits for more than 250 ms after a result. At exactly 250 nothing new
            // may have gone out; the 16 ms frame that follows lets it go.
            const size_t before = Calls("s_upstar10").size();
            Tick(250);
            EXPECT_EQ(Calls("s_upstar10").size(), before) << c.what << ": not before 250 ms";
            Tick(16);
        }
        const std::vector<std::string> calls = Calls("s_upstar10");
        ASSERT_EQ(calls.size(), c.requests) << c.what;
        // The number after the goods id is 1 in the first request of a run and 0 in those that
        // follow.
        EXPECT_NE(calls[0].find("cx,1"), std::string::npos) << c.what << ": the first step says so";
        for (size_t i = 1; i < calls.size(); ++i) {
            EXPECT_NE(calls[i].find("cx,0"), std::string::npos) << c.what << " " << i;
        }
        // Whether finished or stopped, the run must leave its counter at 0, or the page would
        // still be taken for busy.
        EXPECT_EQ(m_star->m_nRunCounter, 0) << c.what;
        EXPECT_TRUE(m_star->GetControl(3003)->IsEnable()) << c.what;
        m_star->Close();
    }
}

TEST_F(EnhancePagesTest, ResultNoticesKeepWhatFitsTheBox)
{
    Goods("cx", kSword);
    m_star->Open("cx");
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    ASSERT_NE(pFont, nullptr);
    // A line takes one and a half font sizes, so this is the number of whole lines that fit area
    // 1101.
    const int keep = static_cast<int>(hud::Height(hud::Rect(m_star, 1101)) / (pFont->GetFontSize() * 1.5f));
    ASSERT_GE(keep, 1);
    // An empty notice is ignored and takes up no line.
    SetChongXingResultNotice("");
    EXPECT_TRUE(m_star->m_notices.empty());
    // Two notices more than fit. If 4 fit, r0 to r5 are sent and r2 to r5 remain.
    for (int i = 0; i < keep + 2; ++i) {
        SetChongXingResultNotice(("r" + std::to_string(i)).c_str());
    }
    ASSERT_EQ(static_cast<int>(m_star->m_notices.size()), keep);
    EXPECT_EQ(m_star->m_notices.front(), "r2") << "the oldest go first";
    EXPECT_EQ(m_star->m_notices.back(), "r" + std::to_string(keep + 1));
    Tick(16);
    m_star->Close();
    EXPECT_TRUE(m_star->m_notices.empty());
}

TEST_F(EnhancePagesTest, RulesColumnIsBuiltOncePerStar)
{
    CGoods* g = Goods("cx", With(kSword, {{251, 3}}));
    m_star->Open("cx");
    // The page counts how often it builds the column. The count is taken after Open, so it must
    // stand still while nothing changes.
    const int builds = m_star->m_nRightBuilds;
    for (int i = 0; i < 5; ++i) Tick(16);
    EXPECT_EQ(m_star->m_nRightBuilds, builds) << "unchanged frames reuse the column";
    ASSERT_FALSE(m_star->m_rulesBox.empty());
    bool bVisibleDefault = false;
    for (const auto& line : m_star->m_rulesBox) {
        for (const auto& run : line) {
            // The top byte of a colour is its alpha, so 0xFF is fully opaque and 0 would not be
            // seen at all.
            bVisibleDefault = bVisibleDefault || (run.color >> 24) == 0xFF;
            EXPECT_NE(run.color >> 24, 0u) << "no run of the rules is invisible: " << run.text;
        }
    }
    EXPECT_TRUE(bVisibleDefault);
    // The star is changed on the goods, behind the page's back. The page has to notice on its next
    // frame, by itself, and build the column again.
    g->setEGP(EGP_EUIP_STAR, 4);
    Tick(16);
    EXPECT_EQ(m_star->m_nShownStar, 4);
    EXPECT_GT(m_star->m_nRightBuilds, builds) << "a new star rebuilds it";
    ASSERT_FALSE(m_star->m_starNextBox.empty());
}

// ---- Inheritance page ----

TEST_F(EnhancePagesTest, BlinkingAlphaFollowsTheSharedCycle)
{
    // A call 700 ms or more after the cycle's start restarts it.
    const uint32_t t0 = vx::time::GetCurTime() + 100000;
    // Far beyond the present time, this call surely begins a new cycle. The next one comes 1000 ms
    // later, again past 700, so the cycle measured below starts exactly at start.
    vx::time::SetCurTime(t0);
    m_inherit->CalculateAffa();
    const uint32_t start = t0 + 1000;
    vx::time::SetCurTime(start);
    ASSERT_EQ(m_inherit->CalculateAffa(), 255);
    // The alpha drops by 50 each 100 ms from 255 to 105, stays there from 300 to 499 ms, and
    // climbs back the same way. The pairs 99 and 100, and 699 and 700, fix the edges of the steps.
    struct Case {
        uint32_t ms;
        int alpha;
    } cases[] = {{0, 255},   {99, 255},  {100, 205}, {250, 155}, {350, 105},
                 {499, 105}, {550, 155}, {650, 205}, {699, 205}, {700, 255}};
    for (const Case& c : cases) {
        vx::time::SetCurTime(start + c.ms);
        EXPECT_EQ(m_inherit->CalculateAffa(), c.alpha) << c.ms;
    }
    // The 700 ms call restarted the cycle; every caller shares it.
    vx::time::SetCurTime(start + 700 + 150);
    // 150 ms into the new cycle. Asking twice at the same time gives the same value, so the number
    // of callers does not speed up the blinking.
    EXPECT_EQ(m_inherit->CalculateAffa(), 205);
    EXPECT_EQ(m_inherit->CalculateAffa(), 205);
}

TEST_F(EnhancePagesTest, CarriedLevelsAndStarsNeverExceedTheWornOnes)
{
    // Runes per level of a white level-20 sword: 1, 1, 1, 1, 2 (6 for +5); an
    // orange one needs 2, 2, 2, 2, 4. Stars cost only at level limits 0, 10 and 30.
    const Props worn20 = {{2, 2}, {200, 1}, {201, 0}, {202, 20}, {300, 100}};
    // The runes spent on the worn sword are added up and spent again at the new one's prices.
    // White +5 is worth 6 runes, which pays orange levels of 2 + 2 + 2, so +3. White +1 is worth
    // 1, too little for the first orange level, so nothing carries over and a notice explains why.
    struct Case {
        const char* what;
        Props worn;
        Props fresh;
        int level, star;
        int notice;  // 0 = the page opens
    } cases[] = {
        {"same runes per level: every level", With(worn20, {{3, 5}}), worn20, 5, 0, 0},
        {"twice the runes: the levels the sum pays", With(worn20, {{3, 5}}), With(worn20, {{201, 3}}), 3, 0, 0},
        {"stars on the same kind", With(kSword, {{251, 3}}), kSword, 0, 3, 0},
        {"stars and levels", With(kSword, {{251, 2}, {3, 2}}), kSword, 2, 2, 0},
        {"stars worth nothing cannot buy one", With(worn20, {{251, 1}}), kSword, 0, 0, 30808},
        {"levels that buy none", With(worn20, {{3, 1}}), With(worn20, {{201, 4}}), 0, 0, 30809},
        {"neither", worn20, worn20, 0, 0, -1},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Both ids get the same number, and it goes up only after the second, so each row has a
        // pair of its own.
        const std::string worn = "w" + std::to_string(n), fresh = "n" + std::to_string(n++);
        Goods(worn, c.worn, 1);
        Goods(fresh, c.fresh);
        const int opened = m_inherit->Open(fresh.c_str());
        EXPECT_EQ(opened, c.notice == 0 ? 1 : 0) << c.what;
        EXPECT_EQ(m_inherit->IsVisible(), c.notice == 0) << c.what;
        // The result is asked for even when the page refused to open. Starting from -1 shows that
        // both values are really set, to 0 as well.
        int level = -1, star = -1;
        m_inherit->CalculateLastUp(level, star);
        EXPECT_EQ(level, c.level) << c.what;
        EXPECT_EQ(star, c.star) << c.what;
        if (c.notice > 0) {
            EXPECT_TRUE(Prompted(Text(c.notice))) << c.what;
        }
        if (c.notice == 0) {
            EXPECT_EQ(m_inherit->m_nResultStar, c.star) << c.what;
            ASSERT_FALSE(m_inherit->m_newHead.empty()) << c.what;
            const auto& name = m_inherit->m_newHead.front();
            // A carried level adds a second piece of text behind the name, such as "+3", which
            // blinks. Without one the line must not have it.
            const bool plus = name.size() == 2 && name.back().text == "+" + std::to_string(c.level) && name.back().blink;
            EXPECT_EQ(plus, c.level > 0) << c.what << ": the carried level blinks after the name";
        }
        CloseAll();
    }
}

TEST_F(EnhancePagesTest, InheritAndWearDecideOnce)
{
    // Two stars on the worn sword and none on the new one, so there is something to carry over and
    // the page opens.
    Goods("worn", With(kSword, {{3, 0}, {251, 2}}), 1);
    Goods("fresh", kSword);
    // Exactly one thing happens per button. Inheriting sends the script request and does not yet
    // put the sword on; wearing sends the wear message and no inheritance; closing sends neither.
    struct Case {
        const char* what;
        unsigned int button;
        bool inherit, wear;
    } cases[] = {{"inherit", 4001, true, false}, {"wear without inheriting", 4000, false, true}, {"close", 10000, false, false}};
    for (const Case& c : cases) {
        ForgetSent();
        ASSERT_EQ(m_inherit->Open("fresh"), 1) << c.what;
        Tick(16);
        TapPage(56, c.button);
        EXPECT_FALSE(m_inherit->IsVisible()) << c.what;
        const std::vector<std::string> inherit = Calls("s_inherit");
        EXPECT_EQ(inherit.size(), c.inherit ? 1u : 0u) << c.what;
        if (c.inherit) {
            EXPECT_NE(inherit[0].find("worn,fresh"), std::string::npos) << c.what << ": worn id first";
        }
        const std::vector<std::string> wear = SentOf(17);
        ASSERT_EQ(wear.size(), c.wear ? 1u : 0u) << c.what;
        if (c.wear) {
            // Six bytes of head and 64 for the goods id. The id is read as text from byte 6 and
            // ends at its first zero byte.
            EXPECT_EQ(wear[0].size(), 70u);
            EXPECT_EQ(std::string(wear[0].c_str() + 6), "fresh");
            EXPECT_EQ(Calls("s_takeupequip").size(), 1u) << c.what;
        }
    }
    // The server's answer wears the new one.
    ForgetSent();
    // After an inheritance the new sword is put on only when the server reports success, through
    // this call.
    PlayInheritSuccEffect(1, "fresh");
    EXPECT_EQ(SentOf(17).size(), 1u);
    EXPECT_EQ(Calls("s_takeupequip").size(), 1u);

    // A worn equipment gone closes the page on the next input.
    ASSERT_EQ(m_inherit->Open("fresh"), 1);
    // The goods is removed while the page is open. The tap on the inherit button must then close
    // the page and send nothing, because the item to inherit from is gone.
    m_main->DelGoodsInBags(m_main->GetGoodsByID("worn"));
    TapPage(56, 4001);
    EXPECT_FALSE(m_inherit->IsVisible());
    EXPECT_TRUE(Calls("s_inherit").empty());
}

TEST_F(EnhancePagesTest, InheritBodiesScrollOnlyByStraightDragsAndFlicks)
{
    // Many attributes make a long right body; the left one is short.
    Props lots = kSword;
    // A line for each of these attributes makes the right body longer than its area, whereas the
    // worn sword below has hardly any.
    for (int p : {301, 311, 312, 313, 314, 303, 304, 305, 306, 307}) lots.push_back({p, 10});
    lots.push_back({321, 301});
    lots.push_back({322, 311});
    Goods("worn", {{2, 2}, {200, 1}, {201, 0}, {202, 10}, {251, 5}}, 1);
    Goods("fresh", lots);
    ASSERT_EQ(m_inherit->Open("fresh"), 1);
    Tick(16);
    const RECTF box = hud::Rect(m_inherit, m_inherit->m_right.box);
    const RECTF left = hud::Rect(m_inherit, m_inherit->m_left.box);
    ASSERT_GT(hud::Height(box), 0.0f);
    EXPECT_FALSE(m_inherit->GetControl(1303)->IsVisible()) << "a short body shows no scrollbar";
    EXPECT_TRUE(m_inherit->GetControl(2303)->IsVisible());
    const int start = m_inherit->m_right.scroll;
    const float x = (box.left + box.right) / 2.0f, y = (box.top + box.bottom) / 2.0f;

    // A drag that moves sideways does not scroll (its release still flicks).
    PressAt(x, y);
    Tick(16);
    // Three units sideways are enough to spoil the drag, even with 40 units of downward movement.
    DragTo(x + 3.0f, y + 40.0f);
    Tick(16);
    EXPECT_EQ(m_inherit->m_right.scroll, start);
    ReleaseAt(x + 3.0f, y + 40.0f);
    Tick(16);
    // The release set off a glide. It is stopped and the position put back, so that the straight
    // drag starts from the same place.
    m_inherit->m_right.glide = 0;
    m_inherit->m_right.scroll = start;

    // A straight drag does, and its flick glides on.
    PressAt(x, y);
    Tick(16);
    DragTo(x, y + 40.0f);
    Tick(16);
    const int dragged = m_inherit->m_right.scroll;
    EXPECT_GT(dragged, start);
    ReleaseAt(x, y + 40.0f);
    Tick(16);
    // The finger is up and has not moved since, so any further scrolling comes from the glide.
    EXPECT_GT(m_inherit->m_right.scroll, dragged);
    // An upper bound of 100 units per line, far enough to allow the glide but not one that never
    // ends.
    EXPECT_LE(m_inherit->m_right.scroll, static_cast<int>(m_inherit->m_newBody.size()) * 100) << "clamped";

    // The short body never moves.
    const int leftStart = m_inherit->m_left.scroll;
    const float lx = (left.left + left.right) / 2.0f, ly = (left.top + left.bottom) / 2.0f;
    PressAt(lx, ly);
    Tick(16);
    // The same drag on a body that fits its area: nothing to scroll, so neither drag nor flick may
    // move it.
    DragTo(lx, ly + 40.0f);
    ReleaseAt(lx, ly + 40.0f);
    Tick(16);
    EXPECT_EQ(m_inherit->m_left.scroll, leftStart);
}

// ---- Quick-change prompt ----

TEST_F(EnhancePagesTest, QuickChangeQueuesOnlyBetterEquipment)
{
    const Props helmet = {{2, 3}, {200, 3}, {202, 1}};
    Goods("worn", With(helmet, {{901, 50}}), 3, "helmet_01");
    // The rows build on one another, as the queue is carried along. Property 901 is the power
    // compared. 70 beats the worn 50 but not the queued 80, so it is refused; 90 takes the place
    // of 80 and is not added behind it; 50 only equals the worn helmet.
    struct Case {
        const char* what;
        const char* uuid;
        int power;
        int queued;
        std::list<std::string> queue;
    } cases[] = {
        {"better than the worn one", "h1", 80, 1, {"h1"}},
        {"lower than the queued one", "h2", 70, 0, {"h1"}},
        {"higher replaces the queued one", "h3", 90, 1, {"h3"}},
        {"equal to the worn one", "h4", 50, 0, {"h3"}},
    };
    for (const Case& c : cases) {
        Goods(c.uuid, With(helmet, {{901, c.power}}), -1, "helmet_02");
        EXPECT_EQ(m_quick->AddGoods(c.uuid, true), c.queued) << c.what;
        EXPECT_EQ(m_quick->m_listUUID, c.queue) << c.what << ": a refused goods leaves the queue as it was";
    }
    EXPECT_TRUE(m_quick->IsVisible());
    EXPECT_EQ(m_quick->m_strCurUUID, "h3");

    // OK wears the offer through the goods popup and moves on.
    ForgetSent();
    // The wear message carries the id at byte 6, as on the inheritance page. With the one offer
    // used up, the queue is empty and the prompt goes away.
    TapPage(5, 1001);
    const std::vector<std::string> wear = SentOf(17);
    ASSERT_EQ(wear.size(), 1u);
    EXPECT_EQ(std::string(wear[0].c_str() + 6), "h3");
    EXPECT_TRUE(m_quick->m_listUUID.empty());
    EXPECT_FALSE(m_quick->IsVisible());
}

TEST_F(EnhancePagesTest, QuickChangeCapAndFightState)
{
    const Props helmet = {{2, 3}, {200, 3}, {202, 1}, {901, 80}};
    Goods("h", helmet, -1, "helmet_02");
    // The level cap is stored as a text. atoi gives 0 for a text that is not a number, which the
    // next line catches.
    const int cap = std::atoi(Text(185028).c_str());
    ASSERT_GT(cap, 0);
    m_main->SetLevel(cap + 1);
    EXPECT_EQ(m_quick->AddGoods("h", true), 0) << "above the cap with the flag";
    EXPECT_EQ(m_quick->AddGoods("h", false), 1) << "the same call without it";
    // The same goods is offered again below, so the prompt is closed and the queue emptied to
    // start over.
    m_quick->Close();
    m_quick->m_listUUID.clear();
    // The cap itself still counts as allowed; one level above it was refused.
    m_main->SetLevel(cap);
    m_pManager->m_eGameState = static_cast<E_GAMESTATE>(4);
    EXPECT_EQ(m_quick->AddGoods("h", true), 1);
    EXPECT_FALSE(m_quick->IsVisible()) << "queued during a fight, not shown";
    m_pManager->m_eGameState = E_MAINLOOP;
    // The offer queued during the fight is not lost: opening the prompt in the main loop shows it.
    m_quick->Open();
    EXPECT_TRUE(m_quick->IsVisible());
    EXPECT_EQ(m_quick->AddGoods("gone", true), 0);
}

// ---- Equipment description page ----

TEST_F(EnhancePagesTest, EquipDescButtonsFollowTheirKeyOrder)
{
    CEquipGoodDescPage* page = m_pInterface->GetEquipGoodDescPage();
    Goods("worn", kSword, 1);
    page->m_strGoodsID = "worn";
    page->m_buttons.clear();
    page->Open();
    // Without any buttons each kind asked for gives 0, which stands for no control, and touching
    // such a function leaves the page open.
    for (int kind : {2, 6, 7, 9, 11}) {
        EXPECT_EQ(page->GetFunctionControlIndex(kind), 0) << kind;
    }
    page->TouchFunctionBt(6);
    EXPECT_TRUE(page->IsVisible()) << "no button, no action";

    // Entered out of order on purpose. The controls are given out by rising key, so 6 gets 5000, 7
    // gets 5001 and 9 gets 5002, while kind 2 is absent and gives 0.
    page->m_buttons = {{9, 9}, {6, 6}, {7, 7}};
    EXPECT_EQ(page->GetFunctionControlIndex(6), 5000);
    EXPECT_EQ(page->GetFunctionControlIndex(7), 5001);
    EXPECT_EQ(page->GetFunctionControlIndex(9), 5002);
    EXPECT_EQ(page->GetFunctionControlIndex(2), 0);
    page->TouchFunctionBt(6);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_TRUE(m_star->IsVisible()) << "star-up opens for the goods";
    EXPECT_EQ(m_star->m_strGoodsID, "worn");
    m_star->Close();

    // The take-off button is drawn only while the bag icon is open.
    page->m_buttons = {{2, 2}};
    m_main->SaveVarInt("mainbar_hicon_8", 0);
    EXPECT_FALSE(page->IsFunctionDrawn(2));
    m_main->SaveVarInt("mainbar_hicon_8", 1);
    EXPECT_TRUE(page->IsFunctionDrawn(2));
    // Starting the star-up closed the page, so it is opened again for the take-off button.
    page->Open();
    ForgetSent();
    page->TouchFunctionBt(2);
    const std::vector<std::string> off = SentOf(18);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(std::string(off[0].c_str() + 6), "worn");
    // The page is the interface's own and keeps its buttons, so the ones made up here are removed.
    page->m_buttons.clear();
}

TEST_F(EnhancePagesTest, EquipDescExtraLinesAndRecommendationTaps)
{
    CEquipGoodDescPage* page = m_pInterface->GetEquipGoodDescPage();
    // The properties go in pairs, 281 with 291 and 282 with 292: the first names the kind, the
    // second its value. Kind 270 with 125 shows as 12.5%, kind 261 with 30 as plain 30.
    Goods("worn", With(kSword, {{281, 270}, {291, 125}, {282, 261}, {292, 30}}), 1);
    page->m_strGoodsID = "worn";
    CEquipGoodDescPage::tagRecommendEquipInfo r;
    r.name = "sword_03";
    r.height = 120.0f;
    r.compareValues[0] = 150;
    page->m_recommends = {r};
    // Clears any earlier choice, so the comparison value 150 has no reason to be in the text yet.
    page->SetSelectRecommendEquip("");
    page->Open();
    auto hasRun = [&](const std::string& text) {
        for (const auto& line : page->m_body) {
            for (const auto& run : line) {
                if (run.text == text) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(hasRun("+12.5%")) << "kind 270 shows a tenth of its value";
    EXPECT_TRUE(hasRun("+30")) << "kind 261 shows its value";
    EXPECT_FALSE(hasRun("150")) << "no comparison before a choice";

    const RECTF area = hud::Rect(page, 2200);
    const RECTF cell = hud::Rect(page, 2101);
    // The tap starts 5 units inside the cell and the longest move is 57, ending at 62. The cell
    // must be wider than that, so the row fails for its distance and not for leaving the cell.
    ASSERT_GE(hud::Width(cell), 65.0f);
    const float x = cell.left + 5.0f;
    const float y = area.bottom - hud::Width(cell) / 2.0f;
    // Releases inside the entry's cell: a tap ends within 50 px of its start.
    struct Case {
        float dx;
        bool selected;
    } cases[] = {{57.0f, false}, {40.0f, true}, {0.0f, false}};
    // 57 units are too far for a tap and 40 are not, so the second row selects the entry. The
    // third taps the selected entry again and takes the choice back.
    for (const Case& c : cases) {
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x + c.dx, y);
        Tick(16);
        EXPECT_EQ(page->m_recommends[0].selected, c.selected) << c.dx;
        EXPECT_EQ(hasRun("150"), c.selected) << c.dx << ": the comparison follows the choice";
    }
    page->m_recommends.clear();
    page->Close();
}

// ---- Hunqi page ----

TEST_F(EnhancePagesTest, HunqiRowsAttributesAndNextLevelGains)
{
    CHunQiPage* page = m_pInterface->GetHunQiPage();
    // The row id is (step + 1) * 1000 + level, so step 1 at level 3 is 2003. The next row is not
    // always one higher: 2003 goes on to 3000, the next step, and a next row of 0 means there is
    // none, which leaves the gain at 0. Otherwise the gain is the difference, as in 200 - 140 =
    // 60.
    struct Case {
        int step, level;
        uint32_t row, next;
        const char* hp;
        int gain;  // HP gain shown with the toggle on
        const char* toggled;
    } cases[] = {
        {0, 1, 1001, 1002, "20", 10, "30"},
        // The hunqi devserver's sample role holds (role data) and sends
        // (1/247 sub-id 301 of --generals), and the next step's level 3.
        {1, 2, 2002, 0, "130", 0, "130"},
        {1, 3, 2003, 3000, "140", 60, "200"},
        {2, 3, 3003, 3004, "230", 10, "240"},
        {2, 5, 3005, 0, "250", 0, "250"},
    };
    for (const Case& c : cases) {
        page->Close();
        // The page works out its rows when it opens, so step and level are set while it is closed.
        m_main->GetHorcrux().curStep = c.step;
        m_main->GetHorcrux().curLevel = c.level;
        page->Open();
        ASSERT_TRUE(page->IsVisible()) << c.row;
        EXPECT_EQ(page->m_dwRow, c.row);
        EXPECT_EQ(page->m_dwNextRow, c.next);
        EXPECT_NE(page->m_nNameId, 0) << c.row << ": the name plate has its name";
        EXPECT_EQ(page->m_attrText[40450], c.hp) << c.row;
        EXPECT_EQ(ControlText(page, 4000), Text(40441));
        // The button switches between the present level and the next, changing its own caption as
        // well. The second tap below must bring back the first values.
        TapPage(190, 4000);
        EXPECT_TRUE(page->m_bNextLevel);
        EXPECT_EQ(ControlText(page, 4000), Text(40464)) << c.row;
        EXPECT_EQ(page->m_attrText[40450], c.toggled) << c.row << ": a last level keeps its attributes";
        EXPECT_EQ(page->m_attrGain[40450], c.gain) << c.row;
        TapPage(190, 4000);
        EXPECT_EQ(page->m_attrText[40450], c.hp) << c.row;
        EXPECT_EQ(ControlText(page, 4000), Text(40441));
    }
    // Row 3005's "HI" is "0": its companion text stands for it.
    EXPECT_EQ(page->m_attrText[40458], "0");
    EXPECT_EQ(page->m_attrCompanion[40458], 40459);
    Tick(16);
    page->Close();
    EXPECT_FALSE(page->IsVisible());
}

// The sample hunqi (model 2810, centred 5 units right of its origin) is
// drawn inside the viewport 1003 and nowhere else: the page drawn with and
// without the model differs inside 1003 only. Close frees the model.
TEST_F(EnhancePagesTest, HunqiModelInsideItsViewport)
{
    CHunQiPage* page = m_pInterface->GetHunQiPage();
    // The model manager has to exist before Open, which takes the model from it.
    vx::model::Manager::GetInstance()->Create();
    page->Close();
    m_main->GetHorcrux().curStep = 0;
    m_main->GetHorcrux().curLevel = 1;
    page->Open();
    ASSERT_TRUE(page->IsVisible());
    ASSERT_EQ(page->m_dwModelId, 2810u);
    const float w = vx::graphics::GetDesignWidth();
    const float h = vx::graphics::GetDesignHeight();
    const RECTF view = hud::Rect(page, 1003);
    // The viewport and the four bands around it, one design unit of margin
    // left for the pixel rounding.
    const RECTF boxes[5] = {view,
                            {0.0f, view.left - 1.0f, 0.0f, h},
                            {view.right + 1.0f, w, 0.0f, h},
                            {view.left, view.right, 0.0f, view.top - 1.0f},
                            {view.left, view.right, view.bottom + 1.0f, h}};
    // Draws the page on a cleared target with the given model id, 0 meaning none, and reads back
    // the viewport and the four bands. As all else stays equal, a pixel that differs between two
    // such drawings is the model's doing.
    auto draw = [&](uint32_t dwModel) {
        page->m_dwModelId = dwModel;
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        page->Render();
        std::vector<std::vector<Rgba>> out;
        // The rectangles above are written as left, right, top, bottom, whereas ReadDesignRect
        // takes left, top, right, bottom.
        for (const RECTF& b : boxes) out.push_back(ReadDesignRect(b.left, b.top, b.right, b.bottom));
        return out;
    };
    const auto with = draw(2810);
    const auto without = draw(0);
    int changed[5] = {};
    for (size_t k = 0; k < 5; ++k) {
        ASSERT_EQ(with[k].size(), without[k].size());
        // Differences of up to 8 per colour are put down to rounding and not counted.
        for (size_t i = 0; i < with[k].size(); ++i) changed[k] += GLTestContext::colorIsNear(with[k][i], without[k][i], 8) ? 0 : 1;
    }
    EXPECT_GT(changed[0], 200) << "the model shows";
    for (size_t k = 1; k < 5; ++k) EXPECT_EQ(changed[k], 0) << "band " << k << ": clipped to the viewport";
    // The second drawing left the id at 0. It is put back so that Close still knows which model to
    // release.
    page->m_dwModelId = 2810;
    page->Close();
    EXPECT_FALSE(page->IsVisible());
}

// The upgrade page's two descriptions show inside their areas (1200: the
// item's, 2200: the next goods' rules and cost), each drawn in its clip's own
// coordinates.
TEST_F(EnhancePagesTest, UpgradeDescriptionsShowInTheirAreas)
{
    CEquipLevelUpPage* page = m_pInterface->GetEquipLevelUpPage();
    page->Close();
    Goods("up", {{2, 2}, {5, 40101}, {200, 1}, {201, 1}, {202, 12}, {300, 100}, {311, 120}}, -1, "work_sword");
    page->Open("up");
    ASSERT_TRUE(page->IsVisible());
    ASSERT_FALSE(page->m_leftBody.empty());
    ASSERT_FALSE(page->m_rightBody.empty());
    const RECTF areas[2] = {hud::Rect(page, 1200), hud::Rect(page, 2200)};
    // Same approach as for the model: draw the page with and without its texts and count the
    // pixels that change in each area.
    auto draw = [&]() {
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        page->Render();
        std::vector<std::vector<Rgba>> out;
        for (const RECTF& a : areas) out.push_back(ReadDesignRect(a.left, a.top, a.right, a.bottom));
        return out;
    };
    const auto with = draw();
    // Copies are kept because the two bodies are emptied for the second drawing and put back after
    // it.
    const CGoodDesc2Page::Description left = page->m_leftBody, right = page->m_rightBody;
    page->m_leftBody.clear();
    page->m_rightBody.clear();
    const auto without = draw();
    page->m_leftBody = left;
    page->m_rightBody = right;
    for (size_t k = 0; k < 2; ++k) {
        ASSERT_EQ(with[k].size(), without[k].size());
        int changed = 0;
        for (size_t i = 0; i < with[k].size(); ++i) changed += GLTestContext::colorIsNear(with[k][i], without[k][i], 8) ? 0 : 1;
        // Each area is counted on its own, so a text drawn in the wrong place cannot be made up
        // for by the other.
        EXPECT_GT(changed, 300) << "area " << k << ": its lines show";
    }
    page->Close();
}

TEST_F(EnhancePagesTest, HunqiBagTabCannotBeSelected)
{
    CHunQiPage* page = m_pInterface->GetHunQiPage();
    // The tabs are made from these entries, so they are read before the page opens.
    m_pInterface->GetFreshRoleAttributePage()->ReadFunctionData();
    page->Open();
    ASSERT_TRUE(page->IsVisible());
    const auto& entries = m_pInterface->GetFreshRoleAttributePage()->GetFunctionEntries();
    ASSERT_GE(entries.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        float x = 0.0f, y = 0.0f;
        WindowCentre(*page->GetControl(3000 + static_cast<unsigned int>(i)), &x, &y);
        PressAt(x, y);
        Tick(16);
        // A tab is selected only while the finger is down on it. The backpack tab stays unselected
        // even then, and after the release it is -1 for either kind.
        const bool bag = entries[i].strCallFunction == "GoToBackpackPage";
        EXPECT_EQ(page->m_nSelectedTab, bag ? -1 : static_cast<int>(i)) << entries[i].strCallFunction;
        ReleaseAt(x, y);
        Tick(16);
        EXPECT_EQ(page->m_nSelectedTab, -1);
    }
    page->Close();
}

}  // namespace
