// The general equipment page (its item description, slots, hints, taps and
// the item pages it opens) and the general awakening page (the awakening
// checks, the request and the reply's animation): a general of the main player
// from JSON, the shipped tables, the pinned clock, taps through SDL and the UI
// manager, requests read back from the loopback connection.

#include "../items/ShopPageTest.h"
#include <jansson.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "GLTestContext.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "net/Command.h"
#include "scene/CGeneral.h"
#include "vxLanguage/vxLanguage.h"

namespace {

using Props = std::vector<std::pair<int, int>>;
using Record = CMilitaryOfficerMainPage::GENERALHAVELIST;

// Dresses one general from generated JSON and plays through its equipment and awakening pages,
// reading the results from page state, prompts, captured requests and pixels. The general goes to
// the player first and the roster page then rebuilds its records, which the awakening tests
// overwrite to set levels, stars and costs. A page is opened after its data is in place and given
// a frame before it is tapped or measured. The same fixture serves both pages because their tabs
// lead to each other.
class GeneralPagesTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_pManager->m_eGameState = E_MAINLOOP;
        m_main->SaveVarInt("mainbar_hicon_10", 1);
        m_equip = m_pInterface->GetMilitaryOfficerEquipmentPage();
        m_awaken = m_pInterface->GetMilitaryOfficerAwakenPage();
        m_roster = m_pInterface->GetMilitaryOfficerMainPage();
        m_buy = m_pInterface->GetGoldSupplementaryMaterialshPage();
        m_buy->ReadTables();
        // Must come after the page pointers above are set, since CloseAll calls through them.
        CloseAll();
        ForgetPrompts();
    }
    void TearDown() override
    {
        // The pages close first because DropGenerals frees the general that an open page shows.
        CloseAll();
        DropGenerals();
        m_roster->DeletGeneral();
        ShopPageTest::TearDown();
    }
    void CloseAll()
    {
        // The casts give the braced list a single element type; pointers to five different page
        // classes could not be deduced as one.
        for (vx::ui::Dialog* p : {static_cast<vx::ui::Dialog*>(m_equip), static_cast<vx::ui::Dialog*>(m_awaken),
                                  static_cast<vx::ui::Dialog*>(m_roster), static_cast<vx::ui::Dialog*>(m_buy),
                                  static_cast<vx::ui::Dialog*>(m_pInterface->GetStrengthenEquipPage())}) {
            p->Close();
        }
    }
    void DropGenerals()
    {
        // The player's map holds plain pointers, so each general is deleted before the map is
        // cleared. A test that wants a second general 1 calls this in between.
        for (auto& entry : m_main->GetGeneral()) delete entry.second;
        m_main->GetGeneral().clear();
    }
    // General 1 (fighting) wearing an item at each position, with the props given.
    void General(const std::vector<std::pair<int, Props>>& items)
    {
        std::string list;
        for (const auto& it : items) {
            // Works on a copy, because the goods type and the position are added to the caller's
            // properties.
            Props props = it.second;
            props.push_back({EGP_GOODSTYPE, 2});
            props.push_back({EGP_EQUIPPOS, it.first});
            // Items at 1 and 3 give two comma-separated entries whose goods have the ids item1 and
            // item3. A test can thus tell from the id which position a description came from.
            list += (list.empty() ? "" : ",") + std::string("{\"pos\":") + std::to_string(it.first) + ",\"goods\":" +
                    GoodsJson("item" + std::to_string(it.first), "sword_01", props) + "}";
        }
        const std::string text =
            "{\"index\":1,\"state\":1,\"level\":12,\"star\":1,\"npower\":100,\"items\":[" + list + "]}";
        json_t* json = json_loads(text.c_str(), 0, nullptr);
        ASSERT_NE(json, nullptr);
        CGeneral* g = new CGeneral();
        ASSERT_EQ(1, g->GeneralJsonDecode(json, m_main));
        json_decref(json);
        // From here the player's map holds the general, so it is not deleted here but in
        // DropGenerals.
        ASSERT_EQ(1, m_main->AddGeneral(g));
        m_roster->GetGeneralList();
    }
    void OpenEquip(int position, int slot)
    {
        // The position and the display slot must belong together: with items at 1, 3 and 8,
        // position 3 sits in slot 1. The 12 is an offset that the tab test expects to find again
        // on the awakening page.
        m_equip->Open(1, 12.0f, position, slot);
        Tick(16);
        ASSERT_TRUE(m_equip->IsVisible());
    }
    RECTF Rect(vx::ui::Dialog* p, unsigned id) { return hud::Rect(p, id); }
    static float Cx(const RECTF& rc) { return (rc.left + rc.right) / 2.0f; }
    static float Cy(const RECTF& rc) { return (rc.top + rc.bottom) / 2.0f; }
    void Tap(float x, float y)
    {
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    void TapControl(vx::ui::Dialog* p, unsigned id) { Tap(Cx(Rect(p, id)), Cy(Rect(p, id))); }
    // A reply 1/247 of the sub-id with 32-bit values from offset 10.
    void Feed(uint32_t sub, std::initializer_list<uint32_t> values)
    {
        // A header of ten bytes with the sub-id at offset 6. Two values make 18 bytes, so
        // Feed(330, {1, 1}) puts general 1 at offset 10 and the result at 14.
        std::string b(10, '\0');
        b[0] = 1;
        // 247 does not fit a signed char; the cast keeps the byte's bit pattern, which is what the
        // dispatch reads.
        b[1] = static_cast<char>(247);
        std::memcpy(&b[6], &sub, 4);
        for (uint32_t v : values) b.append(reinterpret_cast<const char*>(&v), 4);
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&b[0]), static_cast<int>(b.size()));
    }

    CMilitaryOfficerEquipmentPage* m_equip = nullptr;
    CMilitaryOfficerAwakenPage* m_awaken = nullptr;
    CMilitaryOfficerMainPage* m_roster = nullptr;
    CGoldSupplementaryMaterialshPage* m_buy = nullptr;
};

// ---- Item description ----

TEST_F(GeneralPagesTest, DescriptionPowerLevelAndSections)
{
    General({{1, {{EGP_GOODS_POWER, 7}}}});
    OpenEquip(1, 0);
    struct Case {
        const char* what;
        Props props;
        // Icon ids, 50 plus the digit, with the units first: 1234 becomes 54, 53, 52, 51. Zero and
        // negative power both come out as the single digit 0.
        std::vector<uint32_t> digits;
        int levelLimit;
        // The header and its lines are checked apart because property 400 brings the header alone,
        // while 300 and 301 bring the header and two lines.
        bool basicHeader;
        int basicLines;
        int gemHeader;  // 0 none, else the header's icon
        // The gems 3501 and 3502 share one line with their sum of 30, and the socket holding 0
        // between them must neither add a line nor end the search.
        std::vector<std::string> gemLines;
    } cases[] = {
        {"power 0", {{EGP_GOODS_POWER, 0}}, {50}, 0, false, 0, 0, {}},
        {"negative power", {{EGP_GOODS_POWER, -5}, {EGP_LEVELLIMIT, 15}}, {50}, 15, false, 0, 0, {}},
        {"power 1234", {{EGP_GOODS_POWER, 1234}}, {54, 53, 52, 51}, 0, false, 0, 0, {}},
        {"only 308: no basic section", {{308, 9}}, {50}, 0, false, 0, 0, {}},
        {"only 400: a header without lines", {{400, 9}}, {50}, 0, true, 0, 0, {}},
        {"attack and defence", {{300, 40}, {301, 20}}, {50}, 0, true, 2, 0, {}},
        {"two attack gems summed, an empty socket skipped",
         {{EGP_HOLE_GEM_1, 3501}, {EGP_HOLE_GEM_1 + 1, 0}, {EGP_HOLE_GEM_1 + 2, 3502}},
         {50}, 0, false, 0, 30, {Formatted(11914, 30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGoods goods;
        ASSERT_TRUE(goods.json_decode(GoodsJson("d", "sword_01", c.props).c_str()));
        m_equip->GetGoodDesc(&goods);
        EXPECT_EQ(m_equip->powerDigits, c.digits);
        const auto& lines = m_equip->descLines;
        // Two lines are there for any item: the first of kind 2, and the level limit, which reads
        // 0 when the item has none.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].descKind, 2);
        EXPECT_EQ(lines[1].descText, Formatted(11912, c.levelLimit));
        // i walks over the optional sections and moves past what it recognises, so the comparison
        // with the size at the end catches lines that no case foresees.
        size_t i = 2;
        // A header line has kind 3 and its icon tells the sections apart: 28 for the basic
        // attributes, 30 for the attack gems.
        const bool basic = i < lines.size() && lines[i].descKind == 3 && lines[i].descIcon == 28;
        EXPECT_EQ(basic, c.basicHeader);
        if (basic) {
            ++i;
            int n = 0;
            while (i < lines.size() && lines[i].descKind == 1) ++i, ++n;
            EXPECT_EQ(n, c.basicLines);
        }
        if (c.gemHeader) {
            ASSERT_LT(i, lines.size());
            EXPECT_EQ(lines[i].descIcon, static_cast<uint32_t>(c.gemHeader));
            ++i;
            for (const std::string& want : c.gemLines) {
                ASSERT_LT(i, lines.size());
                EXPECT_EQ(lines[i++].descText, want);
            }
        }
        EXPECT_EQ(i, lines.size()) << "nothing more";
    }
    // A null item leaves the list.
    const size_t before = m_equip->descLines.size();
    m_equip->GetGoodDesc(nullptr);
    EXPECT_EQ(m_equip->descLines.size(), before);
}

TEST_F(GeneralPagesTest, PowerDigitsCloseUpTowardsTheUnits)
{
    General({{1, {{EGP_GOODS_POWER, 1234}}}});
    OpenEquip(1, 0);
    Tick(16);
    // An ASSERT, since the gaps below read the positions of four digits.
    ASSERT_EQ(m_equip->m_nDigitsDrawn, 4);
    float w = 0.0f, h = 0.0f;
    hud::IconSize(5, 54, &w, &h);
    const float* x = m_equip->m_fDigitX;
    // The step from one digit to the next is 0.8 of the icon width less a part that shrinks by 0.5
    // each time. With a width of 20 the gaps are 14.5, 15 and 15.5.
    EXPECT_NEAR(x[1] - x[0], w * 0.8f - 1.5f, 1e-3f);
    EXPECT_NEAR(x[2] - x[1], w * 0.8f - 1.0f, 1e-3f);
    EXPECT_NEAR(x[3] - x[2], w * 0.8f - 0.5f, 1e-3f);
    // Close empties the description.
    m_equip->Close();
    EXPECT_TRUE(m_equip->descLines.empty());
    EXPECT_TRUE(m_equip->powerDigits.empty());
}

// ---- Equipment page ----

TEST_F(GeneralPagesTest, SlotsFollowPositionsAndHintsSkipBadValues)
{
    // Seven items in mixed order for six slots: the slots take the lowest positions in ascending
    // order, and position 10 is left over.
    General({{10, {}}, {2, {}}, {9, {}}, {1, {}}, {7, {}}, {4, {}}, {5, {}}});
    OpenEquip(1, 0);
    const int seven[6] = {1, 2, 4, 5, 7, 9};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m_equip->GetShownPosition(i), seven[i]) << i;
    m_equip->Close();
    // The next general also has index 1, so the first has to go before it can be added.
    DropGenerals();

    General({{1, {}}, {3, {}}, {8, {}}});
    OpenEquip(3, 1);
    EXPECT_EQ(m_equip->GetShownPosition(0), 1);
    EXPECT_EQ(m_equip->GetShownPosition(1), 3);
    EXPECT_EQ(m_equip->GetShownPosition(2), 8);
    // With three items worn, the fourth slot is empty and answers 0, which is no position.
    EXPECT_EQ(m_equip->GetShownPosition(3), 0);
    struct Hint {
        int value;
        int slot;
    } hints[] = {{1, 0}, {3, 2}, {4, 3}, {6, 4}, {7, 5}, {8, -1}, {5, -1}, {9, -1}, {0, -1}, {-3, -1}, {11, -1}};
    // The hint slots are a fixed mapping and differ from the slots shown above: position 3 is
    // shown in slot 1 here, but its hint belongs to slot 2. Positions 5, 8 and 9 have no hint slot
    // and give -1, as do values outside the range.
    for (const Hint& c : hints) EXPECT_EQ(CMilitaryOfficerEquipmentPage::HintSlot(c.value), c.slot) << c.value;

    // The fighting general's hints: an upgrade hint on the selected position 3
    // draws slot record 2 and the upgrade button's record 6; values out of
    // range (negative, above 10) and positions without a slot draw nothing.
    const int up[9] = {3, 0, 0, 0, 0, 0, 0, 0, 0};
    const int strengthen[9] = {-2, 12, 8, 0, 0, 0, 0, 0, 0};
    const int inlay[9] = {-7, 99, 5, 0, 0, 0, 0, 0, 0};
    m_equip->SetUpEquipId(up);
    m_equip->SetStrengeEquipId(strengthen);
    m_equip->SetInlayId(inlay);
    // The awakening and skill hints are switched off so that records 2 and 6 are the only ones
    // expected to move.
    m_equip->SetWuJiangWaken(false);
    m_equip->SetWujiangUpSkill(false);
    std::vector<uint32_t> before;
    // Drawing a hint advances its clock, so a clock that differs after one frame tells which
    // records were drawn without reading pixels.
    for (int n = 0; n < 11; ++n) before.push_back(m_equip->HintClock(n));
    Tick(16);
    for (int n = 0; n < 11; ++n) {
        const bool drawn = m_equip->HintClock(n) != before[static_cast<size_t>(n)];
        EXPECT_EQ(drawn, n == 2 || n == 6) << "record " << n;
    }
    // Nine zeros mean no hint; the three lists are set back to that before the test ends.
    const int none[9] = {};
    m_equip->SetUpEquipId(none);
    m_equip->SetStrengeEquipId(none);
    m_equip->SetInlayId(none);
}

TEST_F(GeneralPagesTest, TapsSelectRotateAndOpenTheItemPages)
{
    General({{1, {}}, {3, {}}, {8, {{EGP_GOODS_POWER, 55}}}});
    OpenEquip(1, 0);
    // Both start at -1, a value the page would not give here, so the checks prove that they were
    // written.
    int general = -1, position = -1;
    m_equip->GetMilitaryOfficerIdAndEquipment(general, position);
    EXPECT_EQ(general, 1);
    EXPECT_EQ(position, 1);

    // A tap on slot 2 selects position 8 and rebuilds the description.
    TapControl(m_equip, 3008);
    // The items at 1, 3 and 8 fill slots 0, 1 and 2, so the tapped slot 2 stands for position 8.
    EXPECT_EQ(m_equip->m_nOpenSlot, 8);
    EXPECT_EQ(m_equip->m_nOpenIcon, 2);
    EXPECT_EQ(m_equip->m_strDescItem, "item8");
    // Power 55 is the digit 5 twice, and the icon of 5 is 50 + 5 = 55; the match with the power
    // itself is a coincidence.
    EXPECT_EQ(m_equip->powerDigits, (std::vector<uint32_t>{55, 55}));
    // Pressing slot 1 and sliding off selects nothing.
    const RECTF s1 = Rect(m_equip, 3007);
    PressAt(Cx(s1), Cy(s1));
    Tick(16);
    // The release point lies 40 units past the slot's right edge, so the press began on the slot
    // but does not end there.
    DragTo(s1.right + 40.0f, Cy(s1));
    Tick(16);
    ReleaseAt(s1.right + 40.0f, Cy(s1));
    Tick(16);
    EXPECT_EQ(m_equip->m_nOpenSlot, 8);
    EXPECT_EQ(m_equip->GetPressedPosition(), -1);

    // A +30 drag across the model turns it by -30 degrees; vertical moves do not.
    const RECTF model = Rect(m_equip, 3014);
    const float angle = m_equip->GetModelAngle();
    PressAt(Cx(model), Cy(model));
    Tick(16);
    DragTo(Cx(model) + 30.0f, Cy(model));
    Tick(16);
    DragTo(Cx(model) + 30.0f, Cy(model) + 50.0f);
    Tick(16);
    ReleaseAt(Cx(model) + 30.0f, Cy(model) + 50.0f);
    Tick(16);
    // The second drag moves 50 units vertically. With a tolerance of 1 degree it would show at
    // once if that movement counted too.
    EXPECT_NEAR(m_equip->GetModelAngle(), angle - 30.0f, 1.0f);

    // A locked strengthen button does nothing; unlocked, it opens slot 185 on
    // the selected position with this page as parent, this page staying beneath.
    CStrengthenEquipPage* strengthen = m_pInterface->GetStrengthenEquipPage();
    // The button looks at the flag when it is tapped, so the same open page can be tried locked
    // and then unlocked.
    m_main->SaveVarInt("STRENGTHENING_OPEN", 0);
    TapControl(m_equip, 4006);
    EXPECT_FALSE(strengthen->IsVisible());
    m_main->SaveVarInt("STRENGTHENING_OPEN", 1);
    TapControl(m_equip, 4006);
    ASSERT_TRUE(strengthen->IsVisible());
    EXPECT_EQ(strengthen->m_nEquipPos, 8);
    EXPECT_EQ(strengthen->m_pParentPage, m_equip);
    EXPECT_TRUE(m_equip->IsVisible());
    strengthen->Close();

    // Closed, the page names no general.
    m_equip->Close();
    // The variables still hold 1 and 1 from the first call, so reading 0 shows that a closed page
    // overwrites them.
    m_equip->GetMilitaryOfficerIdAndEquipment(general, position);
    EXPECT_EQ(general, 0);
    EXPECT_EQ(position, 0);
}

TEST_F(GeneralPagesTest, TabsOpenTheSiblingPagesWithTheGeneralAndOffset)
{
    General({{1, {}}});
    OpenEquip(1, 0);
    TapControl(m_equip, 1004);
    EXPECT_TRUE(m_equip->IsVisible()) << "the equipment tab is this page";
    TapControl(m_equip, 1005);
    ASSERT_TRUE(m_awaken->IsVisible());
    EXPECT_FALSE(m_equip->IsVisible());
    EXPECT_EQ(m_awaken->m_dwOpenGeneral, 1u);
    // The offset is the 12 that OpenEquip passed in, handed on by the tab.
    EXPECT_FLOAT_EQ(m_awaken->m_fOpenOffset, 12.0f);
    // The awakening page's tabs: 1008 is this page, 1007 the equipment page on position 1.
    TapControl(m_awaken, 1008);
    EXPECT_TRUE(m_awaken->IsVisible());
    TapControl(m_awaken, 1007);
    ASSERT_TRUE(m_equip->IsVisible());
    EXPECT_FALSE(m_awaken->IsVisible());
    EXPECT_EQ(m_equip->m_nOpenSlot, 1);
    EXPECT_EQ(m_equip->m_nOpenIcon, 0);
}

// ---- Awakening page ----

TEST_F(GeneralPagesTest, AwakenChecksThenSendsAndTheReplyAnimates)
{
    SketchedFrames sketched;  // no pixel of it is read
    General({{1, {}}});
    // Together with the goods below this covers the base costs: 5000 money against 2000, and
    // exactly 2 armor_01 and 3 potion_hp. Each refusal is therefore caused by what its case
    // changes.
    m_main->SetMoney(5000, false);
    GiveBagGoods("armor_01", 2);
    GiveBagGoods("potion_hp", 3);
    Record base = m_roster->rosterMap.at(1);
    base.level = 20;
    base.star = 2;
    base.starceiling = 5;
    base.awakenLevel = 20;
    base.awakenSkillName = 40610;
    base.awakenCostKeys[0] = "money";
    base.awakenCostAmounts[0] = 2000;
    base.awakenCostKeys[1] = "armor_01";
    base.awakenCostAmounts[1] = 2;
    base.awakenCostKeys[2] = "potion_hp";
    base.awakenCostAmounts[2] = 3;
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so a case can name the
        // one change it makes to the record.
        void (*change)(Record&);
        std::string prompt;  // "" none
        bool buyPage;
        bool sends;
    } cases[] = {
        {"at the star ceiling", [](Record& r) { r.star = 5; }, vx::language::GetStringByID(11967), false, false},
        {"level one short", [](Record& r) { r.level = 19; }, Formatted(11969, 20), false, false},
        {"another currency counts 0", [](Record& r) { r.awakenCostKeys[0] = "jade"; }, "", false, false},
        {"both materials short: one buy page",
         [](Record& r) {
             // Three are asked of 2 held, and 999 of 3 held. Both shortages must reach the same
             // buy page, which is why it is expected to list two goods.
             r.awakenCostAmounts[1] = 3;
             r.awakenCostAmounts[2] = 999;
         },
         "", true, false},
        {"level equal and everything held", [](Record&) {}, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one case's change does not carry over into the next.
        Record r = base;
        c.change(r);
        m_roster->rosterMap[1] = r;
        m_awaken->Close();
        m_buy->Close();
        m_awaken->Open(1, 0.0f);
        Tick(16);
        ASSERT_TRUE(m_awaken->IsVisible());
        // Cleared after opening and right before the tap, so the prompts and requests that follow
        // are due to the tap.
        ForgetPrompts();
        ForgetSent();
        TapPage(192, 1001);
        // Cases with no text here leave the prompts unchecked; they are judged by the buy page and
        // the request alone.
        if (!c.prompt.empty()) {
            EXPECT_TRUE(Prompted(c.prompt));
        }
        EXPECT_EQ(m_buy->IsVisible(), c.buyPage);
        if (c.buyPage) {
            EXPECT_EQ(m_buy->m_vecGoods.size(), 2u);
            EXPECT_EQ(m_buy->Parent(), m_awaken);
        }
        const auto sent = SentOf(247, 330);
        ASSERT_EQ(sent.size(), c.sends ? 1u : 0u);
        if (c.sends) {
            ASSERT_EQ(sent[0].size(), 18u);
            // zero starts at 1, so finding 0 later proves that it was copied from the message.
            uint32_t id = 0, zero = 1;
            std::memcpy(&id, &sent[0][10], 4);
            std::memcpy(&zero, &sent[0][14], 4);
            EXPECT_EQ(id, 1u);
            EXPECT_EQ(zero, 0u);
            // The page keeps the id of the skill's name when it sends, so that the reply can
            // announce the skill.
            EXPECT_EQ(m_awaken->m_nGeneralNameID, 40610);
        }
    }

    // A refused reply changes nothing; a successful one announces the skill and animates.
    SetString(40610, "Storm Cut");
    ForgetPrompts();
    // General 1 with result 0 is the refusal; the same general with result 1 is the success.
    Feed(330, {1, 0});
    EXPECT_EQ(m_awaken->GetAnimState(), 0);
    Feed(330, {1, 1});
    EXPECT_TRUE(Prompted("Storm Cut"));
    EXPECT_EQ(m_awaken->GetAnimState(), 1);
    // The bar fills by 8 a frame to 100, then the effect plays once and all returns to idle.
    int frames = 0;
    // The limit of 40 frames ends the loop if the bar never fills; the frame count below then
    // fails the test.
    while (m_awaken->GetAnimState() == 1 && frames < 40) {
        Tick(16);
        ++frames;
    }
    // Twelve frames reach 12 * 8 = 96, and the thirteenth would make 104, which is held at 100.
    EXPECT_EQ(frames, 13);
    EXPECT_EQ(m_awaken->GetAnimPercent(), 100);
    // State 2 is the effect. Its length is not fixed by the test, which only requires idle within
    // 100 frames.
    for (int i = 0; i < 100 && m_awaken->GetAnimState() == 2; ++i) Tick(16);
    EXPECT_EQ(m_awaken->GetAnimState(), 0);
    EXPECT_EQ(m_awaken->GetAnimPercent(), 0);
}

TEST_F(GeneralPagesTest, AtTheStarCeilingThePanelsShowTheCeilingText)
{
    General({{1, {}}});
    Record r = m_roster->rosterMap.at(1);
    // Star and ceiling are both 5: equality already counts as being at the ceiling.
    r.star = 5;
    r.starceiling = 5;
    m_roster->rosterMap[1] = r;
    m_awaken->Open(1, 0.0f);
    Tick(16);
    ASSERT_TRUE(m_awaken->IsVisible());
    // Text 10356 over the greyed head after awakening and alone in the next-star
    // panel: another text there changes their pixels.
    const std::string saved = Text(10356);
    // Reads the pixels of a control's area as last drawn, so a Tick has to follow a change of text
    // before the next shot.
    auto shot = [&](unsigned id) {
        const RECTF rc = Rect(m_awaken, id);
        return ReadDesignRect(rc.left, rc.top, rc.right, rc.bottom);
    };
    SetString(10356, "x");
    Tick(16);
    const auto headBlank = shot(4014), panelBlank = shot(4003);
    SetString(10356, saved);
    Tick(16);
    EXPECT_GT(CountChangedPixels(headBlank, shot(4014)), 20);
    EXPECT_GT(CountChangedPixels(panelBlank, shot(4003)), 20);
    // Below the ceiling neither shows it.
    r.star = 4;
    // The record changes while the page is open, and the panel has to follow it on the next frame
    // without being opened again.
    m_roster->rosterMap[1] = r;
    SetString(10356, "x");
    Tick(16);
    const auto panelBelow = shot(4003);
    SetString(10356, saved);
    Tick(16);
    // No pixel may differ here. That also shows that nothing else in this panel moves between the
    // two frames.
    EXPECT_EQ(CountChangedPixels(panelBelow, shot(4003)), 0);
}

}  // namespace
