// The wash, stone compose and combine pages: their own small tables, the
// pinned clock, taps through the UI manager, the public script's requests and
// the commands sent to the loopback peer.

#include <array>
#include <cstring>
#include <memory>

#include "SampleTablesOverride.h"
#include "WireBytes.h"
#include "../items/ShopPageTest.h"
#include "interface/equipment/EquipCombinPage.h"
#include "interface/equipment/EquipLevelUpPage.h"
#include "interface/equipment/StoneCompose.h"
#include "interface/equipment/WashRefinePage.h"
#include "interface/items/ShoppingMallPage.h"
#include "scene/EquipRefreshConfig.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxUI/vxScrollbar.h"

namespace {

// Lock factors for one and two lines only: none and three locks cost 3.0 times.
const char kBaptize[] = R"(<baptize>
  <washtype wtype="1"><equplev lev="10">
    <color pinzhi="0" replacegoods="xilianshi" repalcenum="2" gold="4"/>
  </equplev></washtype>
  <washtype wtype="2"><equplev lev="10"><color pinzhi="0" gold="10"/></equplev></washtype>
  <washtype wtype="3"><equplev lev="10"><color pinzhi="0" gold="20"/></equplev></washtype>
  <refreshtype ftype="1" costaddon="1.0"/><refreshtype ftype="2" costaddon="2.5"/>
  <refreshtype ftype="3" costaddon="1.0"/>
  <coloradd white_max="20" blue_max="40" purple_max="60" orange_max="80" red_max="100"/>
  <lockproperty><lockaddon num="1" addon="1.5"/><lockaddon num="2" addon="2.0"/></lockproperty>
</baptize>)";

// Row 8 governs the wash button 3002 and row 9 button 3003. The button appears from show_vip_lev
// on, but row 8's wash is only sent from vip_level on, so a role at VIP 1 sees 3002 and a tap
// there just names the needed level 3.
const char kVip[] = "vip functions\nID,vip_level,show_vip_lev\n8,3,1\n9,5,2\n";

// Rows carry just what the tests need: wash_ring's extra properties are the top values of its
// lines, sword_plain has nameid 0 and no attack entry, and lv_sword leads to lv_sword2, which has
// no next goods and so cannot be levelled up.
const char kGoods[] =
    "goods\n"
    "ORIGNAME,index,nameid,imagesetid,iconid,goodstype,pinzhi,levellimit,descid,randomproperty,extrapropery,"
    "nextlevgoods\n"
    "wash_ring,1,196402,3,20,3,0,10,0,,EGP_EXTRA_HP:1:1:500@EGP_EXTRA_HURTREBOUND:1:1:300,\n"
    "xilianshi,2,196403,5,1,9,1,,0,,,\n"
    "plan,3,196400,5,1,4,2,,0,,,\n"
    "sword_new,4,196401,3,12,1,7,20,0,EGP_BASEHIT:9@EGP_BASEATTACKADD:120,,\n"
    "sword_plain,5,0,3,12,1,2,30,0,EGP_BASEHIT:9,,\n"
    "m1,11,196403,5,1,9,1,,0,,,\nm2,12,196403,5,1,9,9,,0,,,\nm3,13,196403,5,1,9,1,,0,,,\n"
    "m4,14,196403,5,1,9,1,,0,,,\nm5,15,196403,5,1,9,1,,0,,,\nm6,16,196403,5,1,9,1,,0,,,\n"
    "lv_sword,21,196401,3,12,1,3,45,0,,,lv_sword2\n"
    "lv_sword2,22,196401,3,12,1,3,60,0,,,\n";

// Level-up costs of a level-45 item: orange and without a quality.
const char kLevelUp[] =
    "level up\nID,gold,money,materialname,materialnum\n"
    "45_orange,20,1000,m1,2\n"
    "45_,0,500,m1,1\n";

// Recipe 1 has five materials, 2 six, 3 makes goods without a name text.
const char kCompund[] =
    "compund\nID,origname,compundmoney,material\n"
    "1,sword_new,5000,m1:2@m2:1@m3:1@m4:1@m5:1\n"
    "2,sword_new,8000,m1:2@m2:1@m3:1@m4:1@m5:1@m6:1\n"
    "3,sword_plain,100,m1:1\n";

// Base fixture of the four page groups. It swaps in the small tables above, loads kBaptize into
// the shared refresh config, and starts each test with 1000 gold and VIP 0, so a test that needs
// other values must set them itself.
class WorkshopTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_tables = std::make_unique<SampleTablesOverride>(std::vector<std::pair<std::string, std::string>>{
            {"vipfunction.csv", kVip}, {"goods.csv", kGoods}, {"compund.csv", kCompund},
            {"equipuplevellimit.csv", kLevelUp}});
        // The refresh config is a single shared instance, so it is cleared before loading to keep
        // rows of an earlier load from mixing with kBaptize.
        CEquipRefreshConfig* cfg = CEquipRefreshConfig::GetInstance();
        cfg->Clear();
        ASSERT_TRUE(cfg->loadFromMemory(kBaptize, std::strlen(kBaptize)));
        tagPlayerProperty& prop = m_main->GetPlayerProperty();
        prop.gold = 1000;
        prop.viplevel = 0;
    }
    // Undoes SetUp from the outside in: pages are closed while their tables are still there, then
    // the shared config is read anew, then the table override ends, and the base fixture comes
    // last.
    void TearDown() override
    {
        for (vx::ui::Dialog* p : std::initializer_list<vx::ui::Dialog*>{
                 m_pInterface->GetWashRefinePage(), m_pInterface->GetStoneComposePage(),
                 m_pInterface->GetEquipCombinPage(), m_pInterface->GetEquipLevelUpPage(),
                 m_pInterface->GetShoppingMallPage()}) {
            p->Close();
        }
        CEquipRefreshConfig::GetInstance()->Clear();
        ReadEquipRefreshConfig();
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    // The 1/50 relays sent since the last ForgetSent, as their inner commands.
    std::vector<std::string> Washes()
    {
        std::vector<std::string> out;
        for (const std::string& c : SentOf(50)) {
            // The inner command starts at byte 14 of a relay, so byte 15 is its second byte, and
            // the size test keeps that index in range. The whole relay is returned, so callers add
            // 14 to an inner offset themselves.
            if (c.size() >= 16 && static_cast<uint8_t>(c[15]) == 74) out.push_back(c);
        }
        return out;
    }

    std::unique_ptr<SampleTablesOverride> m_tables;
};

// ---- Wash and refine ----

class WashTest : public WorkshopTest {
protected:
    void SetUp() override
    {
        WorkshopTest::SetUp();
        m_page = m_pInterface->GetWashRefinePage();
    }
    // A level-10 ring of quality 0 with the lines (kind, value, rank); the page opened on it.
    CGoods* Ring(const std::vector<std::array<int, 3>>& lines, std::string uuid = "")
    {
        // Each ring its own id (the player keeps one goods per id).
        if (uuid.empty()) uuid = m_nRings++ == 0 ? "ring" : "ring-" + std::to_string(m_nRings);
        // Line n is spread over three properties: 281+n holds its kind, 291+n its value and 431+n
        // its rank. The second line {262, 20, 1} thus becomes {282, 262}, {292, 20} and {432, 1}.
        Props props{{EGP_GOODSTYPE, 3}, {EGP_PINZHI, 0}, {EGP_LEVELLIMIT, 10}, {EGP_CURRENTACCOUNT, 1}};
        for (size_t i = 0; i < lines.size(); ++i) {
            const int n = static_cast<int>(i);
            props.push_back({281 + n, lines[i][0]});
            props.push_back({291 + n, lines[i][1]});
            props.push_back({431 + n, lines[i][2]});
        }
        CGoods* g = Goods(uuid, "wash_ring", props);
        m_page->Close();
        EXPECT_EQ(m_page->Open(uuid.c_str()), 1);
        Tick(16);
        // Opening itself sends s_cleanwashlock, so the record is emptied here and a test sees only
        // what its own taps send.
        ForgetSent();
        return g;
    }
    // Text lines count from 1 here, so the first line is control 4004, while the lock boxes count
    // from 0 at 3004. Locking with 3004 therefore recolours 4004.
    std::string Line(int i) { return ControlText(m_page, 4003u + static_cast<unsigned>(i)); }

    CWashRefinePage* m_page = nullptr;
    // Counts the rings made without an id. It is raised before the name is built, so the first is
    // "ring" and the second "ring-2"; a test that rewrites "ring" must make it first.
    int m_nRings = 0;
};

// An id of 63 characters opens and one of 64 does not, which matches the 64-byte id field of the
// wash request. The item "no-row" has level limit 11, for which kBaptize has no equplev row.
TEST_F(WashTest, OpeningIsRefusedForOverlongOrUnpricedItems)
{
    Goods(std::string(64, 'u'), "wash_ring", {{EGP_PINZHI, 0}, {EGP_LEVELLIMIT, 10}, {281, 260}});
    Goods("no-row", "wash_ring", {{EGP_PINZHI, 0}, {EGP_LEVELLIMIT, 11}, {281, 260}});
    Goods(std::string(63, 'v'), "wash_ring", {{EGP_PINZHI, 0}, {EGP_LEVELLIMIT, 10}, {281, 260}});
    struct Case {
        std::string uuid;
        int opened;
    } cases[] = {{std::string(64, 'u'), 0}, {"no-row", 0}, {"", 0}, {"not-owned", 0}, {std::string(63, 'v'), 1}};
    for (const Case& c : cases) {
        m_page->Close();
        ForgetSent();
        EXPECT_EQ(m_page->Open(c.uuid.c_str()), c.opened) << c.uuid;
        EXPECT_EQ(m_page->IsVisible(), c.opened == 1) << c.uuid;
        // The request to clear the locks also goes out for "no-row", so it is sent before the
        // missing price stops the opening. The overlong, empty and unknown ids are turned away
        // earlier and send nothing.
        EXPECT_EQ(SentText("s_cleanwashlock"), c.uuid == "no-row" || c.opened == 1) << c.uuid;
    }
}

// Checks the price and the byte layout of a wash request for none, one, two and three locked lines
// out of four.
TEST_F(WashTest, LockedLinesTravelInTheRequest)
{
    struct Case {
        std::vector<int> locks;
        std::vector<uint32_t> kinds;
        int price;  // type 2 in gold: 10 x 2.5 x the lock factor
    } cases[] = {
        {{}, {}, 75},
        {{1}, {282}, 37},
        {{0, 2}, {281, 283}, 50},
        {{0, 1, 3}, {281, 282, 284}, 75},
    };
    // Button 3002 needs VIP 3 by row 8 of kVip; at a lower level no request would go out.
    m_main->GetPlayerProperty().viplevel = 3;
    for (const Case& c : cases) {
        Ring({{260, 10, 0}, {262, 20, 1}, {263, 30, 2}, {264, 40, 3}});
        for (int i : c.locks) TapPage(57, 3004u + static_cast<unsigned>(i));
        // The base is 10 x 2.5 = 25. One lock gives 25 x 1.5 = 37.5, cut to 37, and two give 50.
        // Neither no lock nor three locks has a lockaddon row, so both use 3.0 and cost 75.
        EXPECT_EQ(m_page->Cost(2, false), c.price) << c.locks.size();
        TapPage(57, 3002);
        const std::vector<std::string> sent = Washes();
        ASSERT_EQ(sent.size(), 1u) << c.locks.size();
        const std::string& w = sent[0];
        const size_t n = c.kinds.size();
        // The size is 14 outer bytes, 86 fixed inner bytes and 4 for each lock. Two locks make 108
        // bytes, and the length stored at offset 10 is then 94, since it counts only what follows
        // the first 14.
        ASSERT_EQ(w.size(), 100 + 4 * n);
        EXPECT_EQ(LE32(w, 10), 86 + 4 * n) << "the inner length";
        // Inner offsets: the item id fills 64 bytes from 6, so the wash type follows at 70. The
        // payment flag is at 74, the number of locks at 82, and the locked property ids start at
        // 86.
        const std::string inner = w.substr(14);
        EXPECT_EQ(inner.substr(6, 64), WireField(m_page->m_strGoodsID, 64));
        EXPECT_EQ(LE32(inner, 70), 2u);
        EXPECT_EQ(LE32(inner, 74), 0u) << "paid with gold";
        EXPECT_EQ(LE32(inner, 82), n);
        for (size_t k = 0; k < n; ++k) EXPECT_EQ(LE32(inner, 86 + 4 * k), c.kinds[k]);
    }
}

TEST_F(WashTest, EveryLineLockedShowsTheBoxAndSendsNothing)
{
    Ring({{260, 10, 0}, {262, 20, 1}});
    // A lock box is shown only for a line the ring has: two lines give 3004 and 3005, and the
    // other two stay hidden.
    EXPECT_TRUE(Shown(m_page, 3004));
    EXPECT_TRUE(Shown(m_page, 3005));
    EXPECT_FALSE(Shown(m_page, 3006));
    EXPECT_FALSE(Shown(m_page, 3007));
    TapPage(57, 3004);
    TapPage(57, 3005);
    EXPECT_EQ(m_page->GetControl(4004)->GetTextColor(), CWashRefinePage::kLockedColour);
    // With both lines locked there is nothing left to wash, so the tap ends in the message box and
    // never reaches the relay.
    TapPage(57, 3001);
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->m_strText, Text(10618));
    EXPECT_TRUE(Washes().empty());
    // Material wash: 2 stones x 2.0 for two locks are held, the box again.
    m_box->Close();
    GiveBagGoods("xilianshi", 4);
    Ring({{260, 10, 0}, {262, 20, 1}});
    EXPECT_EQ(m_page->m_dwMaterials, 4u);
    TapPage(57, 3004);
    // Just one of the two lines is locked here, so the wash goes through. It needs 2 x 1.5 = 3
    // stones, and the four in the bag cover that.
    TapPage(57, 3015);
    ASSERT_EQ(Washes().size(), 1u) << "one line locked, one washed";
    // The payment flag at inner offset 74 is 1 when stones pay, where the gold wash sends 0.
    EXPECT_EQ(LE32(Washes().empty() ? std::string(100, '\0') : Washes()[0], 14 + 74), 1u);
}

// The colour follows the stored rank and the top mark follows the value. With rank 4 both times,
// 500 gets the mark of text 10448 and 499 does not.
TEST_F(WashTest, LinesShowTheirValuesAndTopMarks)
{
    // wash_ring's top values: HP 500, hurt rebound 300 (tenths: 30).
    struct Case {
        // Kind 270 is stored in tenths, so 55 reads 5.5. Kind 280 shows its text without a number,
        // and rank 9, outside the ranks 0 to 4, comes out black.
        int kind, value, rank;
        std::string text;
        uint32_t colour;
    } cases[] = {
        {270, 55, 0, Formatted(10427, 5.5, ""), 0xFFD8CAB4},
        {260, 500, 4, Formatted(10417, 500.0, Text(10448)), 0xFFFF0000},
        {260, 499, 4, Formatted(10417, 499.0, ""), 0xFFFF0000},
        {260, 400, 3, Formatted(10417, 400.0, ""), 0xFFFF7800},
        {280, 5, 1, Text(10227), 0xFF0096FF},
        {261, 7, 9, Formatted(10418, 7.0, ""), 0xFF000000},
    };
    for (const Case& c : cases) {
        Ring({{c.kind, c.value, c.rank}});
        EXPECT_EQ(Line(1), c.text) << c.kind << " " << c.value;
        EXPECT_EQ(m_page->GetControl(4004)->GetTextColor(), c.colour) << c.kind;
    }
}

TEST_F(WashTest, LocksNeedTenGoldEitherWay)
{
    Ring({{260, 10, 2}});
    // The steps run on one ring and build on each other. With 9 gold a tap leaves the lock as it
    // was, both when locking and when unlocking; with 10 gold it toggles. A refused tap shows
    // notice 10490.
    struct Step {
        uint32_t gold;
        bool locked;
        bool toast;
    } steps[] = {{9, false, true}, {10, true, false}, {9, true, true}, {10, false, false}};
    for (const Step& s : steps) {
        m_main->GetPlayerProperty().gold = s.gold;
        ForgetPrompts();
        TapPage(57, 3004);
        EXPECT_EQ(m_page->m_bLocked[0], s.locked) << s.gold;
        EXPECT_EQ(Prompted(10490), s.toast) << s.gold;
        // An unlocked line goes back to the colour of its rank, here rank 2.
        EXPECT_EQ(m_page->GetControl(4004)->GetTextColor(), s.locked ? CWashRefinePage::kLockedColour : 0xFFE300E6u);
    }
}

// Walks the VIP levels at which 3002 and 3003 appear, then the gold limit. With no lock the factor
// is 3.0, so 74 gold is one short and 75 pays exactly.
TEST_F(WashTest, StrongWashesFollowTheVipRows)
{
    struct Case {
        uint32_t vip;
        uint32_t gold;
        bool shown2, shown3;
        std::string box;  // after a tap on 3002
        bool sent;
    } cases[] = {
        {0, 1000, false, false, "", false},
        {1, 1000, true, false, Formatted(180497, 3), false},
        {3, 74, true, true, Text(180371), false},  // 10 x 2.5 x 3.0 with no lock
        {3, 75, true, true, "", true},
    };
    for (const Case& c : cases) {
        m_main->GetPlayerProperty().viplevel = c.vip;
        m_main->GetPlayerProperty().gold = c.gold;
        m_box->Close();
        Ring({{260, 10, 0}});
        EXPECT_EQ(Shown(m_page, 3002), c.shown2) << c.vip;
        EXPECT_EQ(Shown(m_page, 3003), c.shown3) << c.vip;
        // A hidden button cannot be tapped, so the remaining checks hold only where 3002 is shown.
        if (!c.shown2) continue;
        TapPage(57, 3002);
        EXPECT_EQ(m_box->IsVisible() ? m_box->m_strText : "", c.box) << c.vip;
        EXPECT_EQ(Washes().size(), c.sent ? 1u : 0u) << c.vip;
    }
    // Yes on the gold box opens the mall on its first tab.
    m_main->GetPlayerProperty().gold = 1;
    m_box->Close();
    Ring({{260, 10, 0}});
    TapPage(57, 3001);
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->m_strText, Text(180371));
    ForgetSent();
    // The handler behind the box's yes is called directly. The wash page must become the mall's
    // parent, and the shop request must go out.
    WashBuyGold(nullptr);
    EXPECT_EQ(m_pInterface->GetShoppingMallPage()->m_pParent, m_page);
    EXPECT_TRUE(SentText("s_requestshoppinginfo"));
}

// Washing results can arrive after the player has closed the page. The item is then read again and
// its lines are filled, but the page must not reopen.
TEST_F(WashTest, AReplyWhileClosedReReadsTheItemHidden)
{
    CGoods* g = Ring({{260, 10, 0}, {262, 20, 1}});
    TapPage(57, 3005);
    TapPage(57, 1009);
    ASSERT_FALSE(m_page->IsVisible());
    EXPECT_EQ(Line(1), "") << "closing empties the lines";
    // The goods object is rewritten in place, as a server update would do, raising the first line
    // from 10 to 77. The page still holds the id "ring", which is how it finds the item again.
    ASSERT_TRUE(g->json_decode(GoodsJson("ring", "wash_ring",
                                         {{EGP_PINZHI, 0}, {EGP_LEVELLIMIT, 10}, {281, 260}, {291, 77}, {431, 1},
                                          {282, 262}, {292, 20}, {432, 1}})
                                   .c_str()));
    EXPECT_EQ(m_page->WashNewsDataReadR(), 1);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_EQ(Line(1), Formatted(10417, 77.0, ""));
    EXPECT_EQ(m_page->m_anim.dwAnimID, CWashRefinePage::kSuccessAnim);
    // The item gone: nothing changes.
    m_page->m_anim = {};
    // No goods has this id, so the lookup fails and the call returns 0. The animation was cleared
    // just before, so an id of 0 proves that none was started.
    m_page->m_strGoodsID = "sold";
    EXPECT_EQ(m_page->WashNewsDataReadR(), 0);
    EXPECT_EQ(m_page->m_anim.dwAnimID, 0u);
}

// ---- Stone compose ----

class StoneComposeTest : public WorkshopTest {
protected:
    void SetUp() override
    {
        WorkshopTest::SetUp();
        m_page = m_pInterface->GetStoneComposePage();
        m_page->Close();
    }
    // The goods name is built from type and level, as in gem_5_3. The compose request, SetResult
    // and GetStonePos use the same form as their key, so the three must stay in step.
    void Gem(const std::string& uuid, int type, int level, int count = 1)
    {
        Goods(uuid, ("gem_" + std::to_string(type) + "_" + std::to_string(level)).c_str(),
              {{EGP_GOODSTYPE, type}, {EGP_GEM_LEVEL, level}, {EGP_CURRENTACCOUNT, count}, {EGP_DISPLAYNAME, 196403}});
    }
    std::vector<std::string> Listed()
    {
        std::vector<std::string> out;
        for (const tagStoneInfo& e : m_page->m_list) out.push_back(e.strUUID);
        return out;
    }
    // Taps the list row (0 at the top) of the chosen slot.
    void TapRow(int row)
    {
        // The y axis points upwards, so area.bottom is the upper edge of the list. Rows are 80
        // high and are hit in the middle: row 0 at bottom - 40, row 2 at bottom - 200. This holds
        // only while the list is not scrolled.
        const RECTF area = hud::Rect(m_page, 4001);
        const float y = area.bottom - 40.0f - 80.0f * static_cast<float>(row);
        PressAt(area.left + 40.0f, y);
        Tick(16);
        ReleaseAt(area.left + 40.0f, y);
        Tick(16);
    }
    // Tapping an empty slot chooses it and opens the list, and the row tapped next fills that
    // slot. The rows are those left by earlier picks, so row 0 can be another gem each time.
    void Pick(int slot, int row)
    {
        TapPage(2, 3001u + static_cast<unsigned>(slot));
        TapRow(row);
    }

    CStoneCompose* m_page = nullptr;
};

// The list keeps the order in which the gems were given, so row 0 is "a6-3" and row 4 is "b13-3".
// The picked gem itself drops out of the list.
TEST_F(StoneComposeTest, TheFirstGemNarrowsTheList)
{
    Gem("a6-3", 6, 3);
    Gem("a5-3", 5, 3);
    Gem("a7-3", 7, 3);
    Gem("a5-5", 5, 5);
    Gem("b13-3", 13, 3);
    Gem("c13-3", 13, 3);
    Gem("b13-5", 13, 5);
    struct Case {
        int firstRow;
        std::vector<std::string> left;
    } cases[] = {
        {0, {"a5-3", "a7-3"}},   // level-3 type 6: level-3 types 5-7 only
        {4, {"c13-3"}},          // type 13: type 13 of its level only
    };
    for (const Case& c : cases) {
        // The page is opened again without being closed. Row 4 of the second case exists only if
        // opening empties the slots and brings back all seven gems.
        m_page->Open();
        Pick(0, c.firstRow);
        EXPECT_EQ(m_page->m_slots[0].nFlag, 1) << c.firstRow;
        EXPECT_EQ(m_page->m_nChosen, -1) << "the list closes";
        EXPECT_EQ(Listed(), c.left) << c.firstRow;
        EXPECT_FALSE(m_page->GetControl(9999)->IsEnable());
    }
}

TEST_F(StoneComposeTest, APickedGemLeavesTheListAStackByOne)
{
    // The stack counts as two gems under one id: the first pick leaves it listed with one, and the
    // second removes it. Three picks thus use up both entries and enable the compose button 9999.
    Gem("stack", 5, 3, 2);
    Gem("single", 5, 3);
    m_page->Open();
    Pick(0, 0);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"stack", "single"})) << "one of two stacked gems is left";
    Pick(1, 0);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"single"}));
    Pick(2, 0);
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(m_page->GetControl(9999)->IsEnable());
    // A filled slot gives its gem back to the list and stays empty.
    TapPage(2, 3002);
    EXPECT_EQ(m_page->m_slots[1].nFlag, 0);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"stack"}));
    EXPECT_EQ(m_page->m_nChosen, 1);
    // Tapping the chosen slot again closes the list.
    TapPage(2, 3002);
    EXPECT_EQ(m_page->m_nChosen, -1);
    EXPECT_FALSE(m_page->GetControl(9999)->IsEnable());
}

TEST_F(StoneComposeTest, FillTakesFromTheNarrowedListOrNotices)
{
    // Filling is all or nothing. With f1 and two more fitting gems the three slots fill; with one
    // more the slots stay as they were, only f1 is placed, and notice 160132 appears.
    struct Case {
        int extra;  // level-3 gems after the first
        int filled;
        bool notice;
    } cases[] = {{2, 3, false}, {1, 1, true}};
    for (const Case& c : cases) {
        // Both cases share one role, so the earlier gems are removed first. A leftover f3 would
        // give the second case enough gems to fill all slots.
        for (const char* id : {"f1", "f2", "f3", "wrong", "high"}) m_main->DelGoodsInBags(m_main->GetGoodsByID(id));
        Gem("f1", 5, 3);
        Gem("high", 5, 4);
        Gem("wrong", 13, 3);
        for (int i = 0; i < c.extra; ++i) Gem("f" + std::to_string(i + 2), 6, 3);
        m_page->Open();
        Pick(0, 0);
        ForgetPrompts();
        TapPage(2, 20007);
        EXPECT_EQ(m_page->FilledSlots(), c.filled) << c.extra;
        EXPECT_EQ(Prompted(160132), c.notice) << c.extra;
        EXPECT_EQ(m_page->GetControl(9999)->IsEnable(), c.filled == 3) << c.extra;
        for (const tagStoneInfo& s : m_page->m_slots) {
            EXPECT_TRUE(!s.nFlag || s.strUUID[0] == 'f') << s.strUUID << " kept out by the narrowing";
        }
    }
}

TEST_F(StoneComposeTest, ComposingSendsThreeKeysAndRebuildsTheList)
{
    Gem("g1", 5, 3);
    Gem("g2", 6, 3);
    Gem("g3", 7, 3);
    Gem("other", 13, 5);
    m_page->Open();
    Pick(0, 0);
    TapPage(2, 20007);
    ASSERT_EQ(m_page->FilledSlots(), 3);
    ForgetSent();
    TapPage(2, 9999);
    EXPECT_TRUE(SentText("s_compundgem"));
    // The three goods names go in slot order, each followed by a comma, the last one too.
    EXPECT_TRUE(SentText("gem_5_3,gem_6_3,gem_7_3,"));
    EXPECT_EQ(m_page->FilledSlots(), 0);
    // Sending does not take the gems out of the bag, so the rebuilt list holds g1, g2 and g3
    // again, and also "other", which the narrowing had hidden.
    EXPECT_EQ(Listed().size(), 4u) << "the narrowing is gone";
    EXPECT_FALSE(m_page->GetControl(9999)->IsEnable());
    // The result names a gem the role owns.
    m_page->SetResult("gem_13_5");
    EXPECT_TRUE(m_page->m_bResult);
    EXPECT_EQ(m_page->m_result.strUUID, "other");
    // A key that matches no owned gem leaves the earlier result in place.
    m_page->SetResult("nothing");
    EXPECT_EQ(m_page->m_result.strUUID, "other");
}

TEST_F(StoneComposeTest, ShortDragsNeverScrollAndThePressEndsWithTheTouch)
{
    // Twelve rows of 80 make 960 pixels, enough for the list to have something to scroll.
    for (int i = 0; i < 12; ++i) Gem("s" + std::to_string(i), 5, 3);
    m_page->Open();
    TapPage(2, 3001);
    const RECTF area = hud::Rect(m_page, 4001);
    const float x = area.left + 40.0f, y = area.top + 40.0f;
    PressAt(x, y);
    Tick(16);
    // Steps just under 20 pixels (the view's scaling may round a step of exactly 20).
    for (int i = 1; i <= 5; ++i) {
        // Each step is compared with the previous position, not with the press. Five steps of 19
        // add up to 95 and still move nothing, because each one is below the threshold.
        DragTo(x, y + 19.0f * static_cast<float>(i));
        Tick(16);
    }
    EXPECT_EQ(m_page->m_nOffset, 0) << "short steps";
    DragTo(x, y + 125.0f);
    Tick(16);
    // The last step goes from 95 to 125, and only those 30 pixels scroll the list; the ignored 95
    // are not made up. The range allows one pixel for rounding.
    EXPECT_GE(m_page->m_nOffset, 29);
    EXPECT_LE(m_page->m_nOffset, 30);
    ReleaseAt(x, y + 125.0f);
    Tick(16);
    EXPECT_FALSE(m_page->m_bPressed);
    EXPECT_EQ(m_page->m_slots[0].nFlag, 0) << "a drag picks nothing";
}

TEST_F(StoneComposeTest, GuidesFindAGemRowAndScrollItIntoView)
{
    for (int i = 0; i < 8; ++i) Gem("p" + std::to_string(i), 5, 3);
    Gem("last", 6, 3);
    m_page->Open();
    m_page->FreshStoneList();
    const RECTF area = hud::Rect(m_page, 4001);
    const float h = hud::Height(area), w = hud::Width(area);
    // Nine rows take 720 pixels. The view must be lower than that, or the ninth row would already
    // be in view and the expected offsets would make no sense.
    ASSERT_LT(h, 9 * 80.0f);
    struct Case {
        const char* key;
        float lower;
        int offset;
    } cases[] = {
        {"gem_5_3", h - 80.0f, 0},               // the first row, in view
        {"gem_6_3", 0.0f, 9 * 80 - static_cast<int>(h)},  // the ninth row, scrolled up to the lower edge
        {"none", 0.0f, 9 * 80 - static_cast<int>(h)},     // no match: the last row
    };
    for (const Case& c : cases) {
        // The rectangle is relative to the list, moved 5 to the right, with y upwards. The first
        // row therefore has its lower edge at h - 80, and a row scrolled just into view has it at
        // 0.
        const RECTF r = m_page->GetStonePos(c.key);
        EXPECT_EQ(r.left, 5.0f) << c.key;
        EXPECT_EQ(r.right, w + 5.0f) << c.key;
        EXPECT_EQ(r.top, c.lower) << c.key;
        EXPECT_EQ(r.bottom, c.lower + 80.0f) << c.key;
        EXPECT_EQ(m_page->m_nOffset, c.offset) << c.key;
    }
}

// ---- Equipment combine ----

class CombineTest : public WorkshopTest {
protected:
    void SetUp() override
    {
        WorkshopTest::SetUp();
        m_page = m_pInterface->GetEquipCombinPage();
        m_page->Close();
    }
    // EGP_BULEPRINT holds the ID of the row in kCompund. A plan with an unknown ID, or without
    // this property, loads nothing.
    CGoods* Plan(const std::string& uuid, int recipe)
    {
        return Goods(uuid, "plan", {{EGP_GOODSTYPE, 4}, {EGP_BULEPRINT, recipe}, {EGP_CURRENTACCOUNT, 1}});
    }

    CEquipCombinPage* m_page = nullptr;
};

// Five materials fit on the page, so up to five show the plain track 1005, and a sixth brings the
// scroll bar 1006 instead. The bar's range is its height divided by 6, cut to a whole number.
TEST_F(CombineTest, RecipesLoadWithTheirListShape)
{
    Plan("p1", 1);
    Plan("p2", 2);
    Plan("p3", 3);
    Plan("p9", 9);
    Goods("nop", "plan", {{EGP_GOODSTYPE, 4}});
    auto* bar = dynamic_cast<vx::ui::Scrollbar*>(m_page->GetControl(1006));
    ASSERT_NE(bar, nullptr);
    struct Case {
        std::string uuid;
        int loaded;
        size_t materials;
        bool track;
        int barMax;
        std::string name;
    } cases[] = {
        {"p2", 1, 6, false, static_cast<int>(hud::Height(hud::Rect(bar)) / 6.0f), Text(196401)},
        {"p1", 1, 5, true, -1, Text(196401)},
        {"p3", 1, 1, true, -1, "未知物品"},
        {"p9", 0, 0, true, -1, ""},
        {"nop", 0, 0, true, -1, ""},
        {"gone", 0, 0, true, -1, ""},
    };
    for (const Case& c : cases) {
        m_page->Close();
        m_page->m_fOffset = 95.0f;  // left by a longer recipe
        EXPECT_EQ(m_page->SetEquipCombin(c.uuid.c_str()), c.loaded) << c.uuid;
        if (!c.loaded) continue;
        EXPECT_EQ(m_page->m_recipe.materials.size(), c.materials) << c.uuid;
        EXPECT_EQ(m_page->m_fOffset, 0.0f) << "a new recipe starts at its first row";
        EXPECT_EQ(Shown(m_page, 1005), c.track) << c.uuid;
        EXPECT_EQ(bar->IsVisible(), !c.track) << c.uuid;
        // A barMax of -1 marks the cases in which the bar is hidden and its range is not compared.
        if (c.barMax >= 0) {
            EXPECT_EQ(bar->GetMaxPos(), c.barMax);
        }
        EXPECT_EQ(ControlText(m_page, 2000), c.name) << c.uuid;
    }
    // A recipe without an attack entry keeps the earlier value; a closed page shows 0 twice.
    ASSERT_EQ(m_page->SetEquipCombin("p1"), 1);
    // p1 has to be loaded first: the 120 comes from sword_new, since sword_plain lists only
    // EGP_BASEHIT.
    ASSERT_EQ(m_page->SetEquipCombin("p3"), 1);
    EXPECT_EQ(m_page->m_recipe.attack, 120);
    EXPECT_EQ(ControlText(m_page, 2001), Formatted(10093, 120));
    m_page->Close();
    EXPECT_EQ(ControlText(m_page, 2001), Formatted(10093, 0, 0));
}

TEST_F(CombineTest, MissingMaterialsAreToastedAndNothingIsSent)
{
    Plan("p1", 1);
    struct Case {
        bool firstMissing;
        int toast;
        bool sent;
    } cases[] = {{true, 10270, false}, {false, 10271, true}};
    // The cases build on each other. The first gives m2 to m5 and lacks m1; the second adds two
    // m1, which completes recipe 1, so their order must not change.
    for (const Case& c : cases) {
        if (!c.firstMissing) GiveBagGoods("m1", 2);
        for (const char* k : {"m2", "m3", "m4", "m5"}) {
            if (c.firstMissing) GiveBagGoods(k, 1);
        }
        ASSERT_EQ(m_page->SetEquipCombin("p1"), 1);
        m_page->Open();
        ForgetPrompts();
        ForgetSent();
        TapPage(32, 2009);
        EXPECT_TRUE(Prompted(c.toast)) << c.toast;
        EXPECT_EQ(SentText("s_compundgoods"), c.sent) << c.toast;
        EXPECT_TRUE(m_page->IsVisible());
    }
}

TEST_F(CombineTest, SixMaterialsScrollToOneRowAndASecondFingerIsIgnored)
{
    Plan("p2", 2);
    ASSERT_EQ(m_page->SetEquipCombin("p2"), 1);
    m_page->Open();
    Tick(16);
    const RECTF area = hud::Rect(m_page, 3000);
    const float x = area.left + 50.0f, y = area.top + 50.0f;
    PressAt(x, y);
    Tick(16);
    const int tracked = m_page->m_nTouchID;
    ASSERT_GE(tracked, 0);
    // A second finger on the list while the first is tracked.
    cc::CCTouch second;
    // The second touch gets another id and is handed straight to the page's handlers. Its move and
    // its end must leave both the offset and the tracked id alone.
    second.setTouchInfo(tracked + 1, x + 10.0f, y);
    m_page->TouchBegan(&second, nullptr);
    EXPECT_EQ(m_page->m_nTouchID, tracked);
    second.setTouchInfo(tracked + 1, x + 10.0f, y - 200.0f);
    m_page->TouchMoved(&second, nullptr);
    EXPECT_EQ(m_page->m_fOffset, 0.0f) << "the second finger";
    m_page->TouchEnded(&second, nullptr);
    EXPECT_EQ(m_page->m_nTouchID, tracked);
    DragTo(x, y + 150.0f);
    Tick(16);
    DragTo(x, y + 300.0f);
    ReleaseAt(x, y + 300.0f);
    // The drag of 300 goes far past the end. The frames after the release let the list settle, and
    // it must rest at 95, the height of the one hidden row, with the bar at its end.
    for (int i = 0; i < 100; ++i) Tick(16);
    EXPECT_EQ(m_page->m_fOffset, 95.0f) << "one row past the five shown";
    auto* bar = dynamic_cast<vx::ui::Scrollbar*>(m_page->GetControl(1006));
    EXPECT_EQ(bar->GetPos(), bar->GetMaxPos());
}

// ---- Equipment level-up ----

class LevelUpTest : public WorkshopTest {
protected:
    void SetUp() override
    {
        WorkshopTest::SetUp();
        m_page = m_pInterface->GetEquipLevelUpPage();
        m_page->Close();
        tagPlayerProperty& prop = m_main->GetPlayerProperty();
        prop.money = 100000;
        prop.gold = 1000;
        // The orange item costs two m1 and the one without quality costs one, so five keep the
        // material from being what stops a request in these tests.
        GiveBagGoods("m1", 5);
    }
    CEquipLevelUpPage* m_page = nullptr;
};

// The cost key is the level limit, an underscore and the quality's name. An item without
// EGP_PINZHI gives "45_" and a white name, and quality 3 gives "45_orange". "top" has no next
// goods, so the page stays closed with notice 30402.
TEST_F(LevelUpTest, OpeningNeedsANextLevelAndKeysTheCostByQuality)
{
    Goods("top", "lv_sword2", {{EGP_PINZHI, 3}, {EGP_LEVELLIMIT, 60}});
    Goods("plain", "lv_sword", {{EGP_LEVELLIMIT, 45}});
    Goods("orange", "lv_sword", {{EGP_PINZHI, 3}, {EGP_LEVELLIMIT, 45}});
    struct Case {
        std::string uuid;
        bool opened;
        std::string key;
        uint32_t nameColour;
        uint32_t money, gold;
    } cases[] = {
        {"top", false, "", 0, 0, 0},
        {"plain", true, "45_", 0xFFFFFFFF, 500, 0},
        {"orange", true, "45_orange", 0xFFFF6100, 1000, 20},
    };
    for (const Case& c : cases) {
        m_page->Close();
        ForgetPrompts();
        m_page->Open(c.uuid.c_str());
        EXPECT_EQ(m_page->IsVisible(), c.opened) << c.uuid;
        EXPECT_EQ(Prompted(30402), !c.opened) << c.uuid;
        if (!c.opened) continue;
        EXPECT_EQ(m_page->CostKey(), c.key);
        ASSERT_FALSE(m_page->m_rightHead.empty());
        EXPECT_EQ(m_page->m_rightHead.front().front().color, c.nameColour) << c.uuid;
        EXPECT_EQ(m_page->m_dwMoneyCost, c.money) << c.uuid;
        EXPECT_EQ(m_page->m_dwGoldCost, c.gold) << c.uuid;
    }
}

// The level compared is the 60 of the next goods, not the item's own 45, and only for a worn item.
// The amounts 999 and 19 are each one below the orange row's cost of 1000 money and 20 gold.
TEST_F(LevelUpTest, TheButtonChecksLevelMoneyGoldAndMaterial)
{
    Goods("bag", "lv_sword", {{EGP_PINZHI, 3}, {EGP_LEVELLIMIT, 45}});
    Goods("worn", "lv_sword", {{EGP_PINZHI, 3}, {EGP_LEVELLIMIT, 45}, {EGP_EQUIPPOS, 2}}, 2);
    struct Case {
        std::string uuid;
        int level;
        uint32_t money, gold;
        int notice;      // 0: none
        bool goldBox;
        bool sent;
    } cases[] = {
        {"worn", 59, 100000, 1000, 30465, false, false},  // everything paid, the role too low
        {"bag", 59, 100000, 1000, 0, false, true},        // a bag item does not need the level
        {"bag", 59, 999, 1000, 30403, false, false},
        {"bag", 59, 100000, 19, 0, true, false},
        {"worn", 60, 100000, 1000, 0, false, true},
    };
    for (const Case& c : cases) {
        m_main->SetLevel(c.level);
        m_main->GetPlayerProperty().money = c.money;
        m_main->GetPlayerProperty().gold = c.gold;
        m_box->Close();
        // The page is opened afresh for each case, after level, money and gold are set, so nothing
        // is carried over from the case before.
        m_page->Close();
        m_page->Open(c.uuid.c_str());
        ASSERT_TRUE(m_page->IsVisible());
        ForgetPrompts();
        ForgetSent();
        TapPage(60, 3003);
        if (c.notice) {
            EXPECT_TRUE(Prompted(c.notice)) << c.uuid << " " << c.notice;
        }
        EXPECT_EQ(m_box->IsVisible() && m_box->m_strText == Text(180371), c.goldBox) << c.uuid;
        EXPECT_EQ(SentText("s_equipuplevellimit"), c.sent) << c.uuid << " " << c.money << " " << c.gold;
    }
    // Yes on the gold box: the mall on its first tab.
    m_main->GetPlayerProperty().gold = 1;
    // Money is still 100000 from the last case, so gold is the only thing short, and the tap must
    // raise the gold box.
    m_page->Close();
    m_page->Open("bag");
    TapPage(60, 3003);
    ASSERT_TRUE(m_box->IsVisible());
    ForgetSent();
    EquipLeUPBuyGold(nullptr);
    EXPECT_EQ(m_pInterface->GetShoppingMallPage()->m_pParent, m_page);
    EXPECT_TRUE(SentText("s_requestshoppinginfo"));
}

// m_nRightBuilds rises with each rebuild of the right column, which makes needless work visible:
// idle frames must leave it alone, and one changed amount must raise it by exactly one.
TEST_F(LevelUpTest, TheRightColumnFollowsChangesNotFrames)
{
    CGoods* g = Goods("bag", "lv_sword", {{EGP_PINZHI, 3}, {EGP_LEVELLIMIT, 45}});
    m_page->Open("bag");
    Tick(16);
    const int builds = m_page->m_nRightBuilds;
    for (int i = 0; i < 10; ++i) Tick(16);
    EXPECT_EQ(m_page->m_nRightBuilds, builds) << "ten frames, nothing changed";
    m_main->GetPlayerProperty().gold = 5;
    Tick(16);
    EXPECT_EQ(m_page->m_nRightBuilds, builds + 1) << "the gold changed";
    // The last body line is the material. It keeps the normal colour because five m1 are held and
    // two are needed, even though the gold is now short.
    EXPECT_EQ(m_page->m_rightBody.back().front().color, 0xFFD8CAB4u) << "two of m1 held";
    // The server raised the level limit: the page refreshes on the next frame.
    ASSERT_TRUE(g->json_decode(GoodsJson("bag", "lv_sword", {{EGP_PINZHI, 3}, {EGP_LEVELLIMIT, 46}}).c_str()));
    // The goods object was changed without telling the page, so the frame itself must notice the
    // new limit. kLevelUp has no row for 46, hence the cost of 0.
    Tick(16);
    EXPECT_EQ(m_page->m_nLevelLimit, 46);
    EXPECT_EQ(m_page->m_dwMoneyCost, 0u) << "no cost row for 46";
    // The item gone: the page closes.
    m_main->DelGoodsInBags(g);
    Tick(16);
    EXPECT_FALSE(m_page->IsVisible());
}

}  // namespace
