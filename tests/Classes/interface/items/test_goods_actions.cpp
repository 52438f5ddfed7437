// The goods popup's actions: wear and take off with their commands, the
// inheritance offer, selling and decomposing through the message box, using
// one or a number, special composing with its money check and blessing offer,
// the enhancement pages and the where-to-get guides. The public script is the
// player's script (its requests reach the loopback peer as notifies); a page
// script records the guide steps.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/equipment/ChongXingPage.h"
#include "interface/equipment/EquipInheritPage.h"
#include "interface/equipment/EquipLevelUpPage.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/equipment/StoneCompose.h"
#include "interface/equipment/WashRefinePage.h"
#include "interface/equipment/XiangQianPage.h"
#include "interface/framework/InputNumOrTextPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/items/ShoppingMallPage.h"
#include "ItemsPageTest.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/CGoods.h"
#include "scene/EquipRefreshConfig.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "utility/FormatCut.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

using Page = CGoodDesc2Page;
using Props = ItemsPageTest::Props;

// A sword of the sample table: type 2 at position 1, quality 1.
const Props kSword = {{2, 2}, {200, 1}, {201, 1}, {300, 100}, {301, 20}};

// Runs the goods popup's actions against goods made for each case and checks what follows:
// commands and script requests at the loopback peer, prompts, the message box, the number page and
// the pages that open. The usual path is to add the goods, show them with ShowGoodDesc, start the
// action, and then answer the box by calling its yes function. The cases of a table share one
// player and one connection, so whatever a case leaves behind must be cleared before the next, and
// every goods needs a uuid of its own.
class GoodsActionsTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        m_pageScript = new CToLuaScript(true);
        // The four functions the guides and the use action may call all point to one recorder,
        // which adds its argument in brackets to a global string. A call without an argument is
        // recorded as [nil].
        m_pageScript->ExecuteString("steps = '' function step(a) steps = steps .. '[' .. tostring(a) .. ']' end "
                                    "item_usepotion = step goods_touch_shop = step goods_touch_scene = step "
                                    "goods_exchange = step");
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, m_pageScript);
        vx::ui::Manager::GetInstance()->EndPopup();
        m_page = m_pInterface->GetGoodDesc2Page();
        m_box = m_pInterface->GetMsgBoxPage();
        m_input = m_pInterface->GetInputNumOrTextPage();
        // Needs the three page pointers above, because CloseAll goes through them.
        CloseAll();
        // UseGoods raises this flag when it sends the use command, so a test of it must start with
        // the flag down.
        m_pManager->SetIsLibaoOpen(false);
        ForgetSent();
    }
    // The page script slot is emptied before the base tear-down, so no later page call reaches
    // this test's recorder.
    void TearDown() override
    {
        CloseAll();
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, nullptr);
        CombatTest::TearDown();
    }
    void CloseAll()
    {
        // The list type is spelled out because the pages are of different classes and have to
        // convert to their common base pointer.
        for (vx::ui::Dialog* p : std::initializer_list<vx::ui::Dialog*>{
                 m_page, m_box, m_input, m_pInterface->GetQianghuaPage(), m_pInterface->GetChongXingPage(),
                 m_pInterface->GetXiangQianPage(), m_pInterface->GetWashRefinePage(),
                 m_pInterface->GetEquipLevelUpPage(), m_pInterface->GetEquipInheritPage()}) {
            p->Close();
        }
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
    }

    // Returns a changed copy and leaves the base list alone. An id already in the list gets the
    // new value, and any other is appended, so no id is doubled: With(kSword, {{300, 120}}) turns
    // 300's value of 100 into 120, while {203, 2} is added at the end.
    static Props With(Props p, std::initializer_list<std::pair<int, int>> more)
    {
        for (const auto& m : more) {
            bool replaced = false;
            for (auto& q : p) {
                if (q.first == m.first) {
                    q.second = m.second;
                    replaced = true;
                }
            }
            if (!replaced) p.push_back(m);
        }
        return p;
    }
    static std::string T(int id) { return Text(id); }
    // The goods id field of a sent wear / take-off command.
    static std::string IdField(const std::string& c) { return c.size() == 70 ? std::string(c.c_str() + 6) : "?"; }
    // Returns the steps recorded since the last call and empties the record, so a case does not
    // see the steps of the one before.
    std::string Steps()
    {
        lua_State* L = m_pageScript->GetLuaState();
        lua_getglobal(L, "steps");
        // lua_tostring gives null for a value that is no string, and its pointer is sure to hold
        // only while the value is on the stack. The text is therefore copied before the pop.
        const std::string s = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        m_pageScript->ExecuteString("steps = ''");
        return s;
    }

    CToLuaScript* m_player = nullptr;
    CToLuaScript* m_pageScript = nullptr;
    Page* m_page = nullptr;
    CMsgBoxPage* m_box = nullptr;
    CInputNumOrTextPage* m_input = nullptr;
};

// ---- Wearing ----

TEST_F(GoodsActionsTest, WearChecksOccupationLevelAndSendsTheCommand)
{
    Goods("worn", "sword_01", With(kSword, {{3, 5}}), 1);
    // The id field has 64 bytes and needs one for the terminating zero, so 63 characters fit
    // exactly and 64 do not.
    const std::string id63(63, 'w');
    const std::string id64(64, 'w');
    // Property 203 is the occupation and 202 the level limit; the role is level 30, so 40 is
    // refused. The over-long id is refused without a notice.
    struct Case {
        const char* what;
        std::string uuid;
        Props props;
        bool sent;
        std::string notice;
    } cases[] = {
        {"wearable", "bag", kSword, true, ""},
        {"other occupation", "occ2", With(kSword, {{203, 2}}), false, T(30423)},
        {"own occupation", "occ1", With(kSword, {{203, 1}}), true, ""},
        {"level limit above the role", "lv40", With(kSword, {{202, 40}}), false, Formatted(30424, 40)},
        {"63-character id fills the field", id63, kSword, true, ""},
        {"an id that would be cut is not sent", id64, kSword, false, ""},
    };
    for (const Case& c : cases) {
        Goods(c.uuid, "sword_03", c.props);
        m_page->ShowGoodDesc(c.uuid.c_str(), Page::GOODDESC_BAG);
        ASSERT_TRUE(m_page->IsVisible()) << c.what;
        // The popup gives each action it offers a control id; other tests here read 0 as not
        // offered.
        ASSERT_EQ(m_page->GetFunctionControlIndex(Page::BT_WEAR), 5000) << c.what;
        m_page->TouchFunctionBt(Page::BT_WEAR);
        EXPECT_FALSE(m_page->IsVisible()) << c.what << ": wearing closes the popup";
        // The second uuid is that of the item worn at the same position, and it can still be read
        // after the popup has closed.
        EXPECT_EQ(m_page->GetCurSeeGoodsUUID2(), "worn") << c.what;
        const std::vector<std::string> wear = SentOf(17);
        if (c.sent) {
            ASSERT_EQ(wear.size(), 1u) << c.what;
            EXPECT_EQ(IdField(wear[0]), c.uuid) << c.what;
            // A successful wear leaves two traces, command 17 and a script request. A refused one
            // must leave neither.
            EXPECT_TRUE(SentText("s_takeupequip")) << c.what << ": the player script is told";
        } else {
            EXPECT_TRUE(wear.empty()) << c.what;
            EXPECT_FALSE(SentText("s_takeupequip")) << c.what;
        }
        if (!c.notice.empty()) {
            EXPECT_TRUE(Prompted(c.notice)) << c.what;
        }
        // Goods and worn item stay as they are between cases, but an old command or prompt would
        // be counted for the next one.
        ForgetSent();
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
    }
}

// The offer takes the place of the wear command: either the inheritance page opens with both ids
// and nothing is sent, or command 17 goes out at once. The worn sword has 300 at 100 and 301 at
// 20. A new one must carry the same attributes with none lower, so 100 and 20 pass, while 19 for
// 301 fails, and so does an extra attribute 311.
TEST_F(GoodsActionsTest, WearOffersInheritanceOnlyToAnAtLeastAsGoodFreshItem)
{
    // Property 3 is the strengthening: the worn sword has 5, and a new one that already has 1 gets
    // no offer.
    Goods("worn", "sword_01", With(kSword, {{3, 5}}), 1);
    CEquipInheritPage* pInherit = m_pInterface->GetEquipInheritPage();
    struct Case {
        const char* what;
        Props props;
        int inheritVar;
        bool offered;
    } cases[] = {
        {"same set, every value at least the worn one's", With(kSword, {{300, 120}}), 1, true},
        {"equal values", kSword, 1, true},
        {"one attribute lower", With(kSword, {{301, 19}}), 1, false},
        {"an attribute the worn item lacks", With(kSword, {{311, 50}}), 1, false},
        {"feature closed", With(kSword, {{300, 120}}), 0, false},
        {"locked item", With(kSword, {{108, 1}}), 1, false},
        {"strengthened item", With(kSword, {{3, 1}}), 1, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Saved for every case, because the closed-feature case would otherwise switch off the
        // offer for those after it.
        m_main->SaveVarInt("function_inherit", c.inheritVar);
        const std::string uuid = "new" + std::to_string(n++);
        Goods(uuid, "sword_03", c.props);
        m_page->ShowGoodDesc(uuid.c_str(), Page::GOODDESC_BAG);
        m_page->TakeUpEquip();
        EXPECT_EQ(pInherit->IsVisible(), c.offered) << c.what;
        EXPECT_EQ(SentOf(17).size(), c.offered ? 0u : 1u) << c.what;
        if (c.offered) {
            EXPECT_EQ(pInherit->m_strNewID, uuid) << c.what;
            EXPECT_EQ(pInherit->m_strWornID, "worn") << c.what;
        }
        // Visibility is the result being checked, so a page left open would pass for an offer in
        // the next case.
        pInherit->Close();
        ForgetSent();
    }
}

// Sending the command does not itself take the sword off, so the second half can ask again for the
// same worn item, this time with a full bag.
TEST_F(GoodsActionsTest, TakeOffNeedsAFreeBagSlot)
{
    Goods("worn", "sword_01", With(kSword, {{3, 5}}), 1);
    m_main->SaveVarInt("mainbar_hicon_8", 1);
    m_page->ShowGoodDesc("worn", Page::GOODDESC_EQUIP);
    ASSERT_NE(m_page->GetFunctionControlIndex(Page::BT_TAKEOFF), 0);
    m_page->TouchFunctionBt(Page::BT_TAKEOFF);
    EXPECT_FALSE(m_page->IsVisible());
    const std::vector<std::string> off = SentOf(18);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(IdField(off[0]), "worn");

    // A full bag keeps the popup open with notice 30440.
    m_main->SaveVarInt("BAG_COUNT", 0);
    // Adds potions until no free slot is found. The slot count bounds the loop, and the assertion
    // after it makes sure the bag really is full before the refusal is tested.
    for (int i = 0; i < CPlayer::kBagSlots && m_main->GetOneEmptyPosInBag() != -1; ++i) {
        Goods("fill" + std::to_string(i), "potion_hp", {{2, 1}});
    }
    ASSERT_EQ(m_main->GetOneEmptyPosInBag(), -1);
    ForgetSent();
    m_page->ShowGoodDesc("worn", Page::GOODDESC_EQUIP);
    m_page->TouchFunctionBt(Page::BT_TAKEOFF);
    EXPECT_TRUE(m_page->IsVisible());
    EXPECT_TRUE(SentOf(18).empty());
    EXPECT_TRUE(Prompted(T(30440)));
}

// ---- Selling and decomposing ----

TEST_F(GoodsActionsTest, SellAsksFirstThenSellsThroughThePlayerScript)
{
    // Property 204 is the price. The sale request joins the uuid and that price as "junk,75".
    Goods("junk", "statue_01", {{2, 9}, {101, 1}, {204, 75}});
    m_page->ShowGoodDesc("junk", Page::GOODDESC_BAG);
    m_page->TouchFunctionBt(Page::BT_SELL);
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->m_strText, T(180044));
    EXPECT_FALSE(SentText("s_sellgoods")) << "nothing before the answer";
    // The yes function is called with no data, so the goods have to be found through the popup,
    // which stays open until the answer.
    EXPECT_TRUE(m_page->IsVisible());
    m_box->m_pfnYes(nullptr);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_TRUE(SentText("s_sellgoods")) << "the sale";
    EXPECT_TRUE(SentText("junk,75")) << "with the goods id and price";

    // The answer arriving after the goods left the bag sells nothing.
    ForgetSent();
    // The sale was only requested, so the goods are still in the bag and can be shown a second
    // time.
    m_page->ShowGoodDesc("junk", Page::GOODDESC_BAG);
    m_page->AskToSellGoods();
    // Removing the goods between question and answer makes the answer look for something that is
    // gone.
    m_main->DelGoodsInBags(m_main->GetGoodsByID("junk"));
    CallSellGoods(nullptr);
    EXPECT_FALSE(SentText("s_sellgoods"));
}

// The gems and stones a player meets in the shops, the bag and the rewards
// (goods types 4-7, 13 and 14 of the sample table) each read a name of their own.
TEST_F(GoodsActionsTest, TheSampleGemsAndStonesEachReadTheirOwnName)
{
    const zConfigTable* goods = GetGoodsTable();
    ASSERT_NE(goods, nullptr);
    std::map<std::string, std::string> byName;
    for (const auto& row : goods->rows()) {
        const int type = goods->cellToInt32(row.first.c_str(), "goodstype");
        // Keeps the types 4 to 7, 13 and 14 and passes over every other row.
        if (!(type >= 4 && type <= 7) && type != 13 && type != 14) continue;
        const std::string name = T(goods->cellToInt32(row.first.c_str(), "nameid"));
        EXPECT_FALSE(name.empty()) << row.first;
        // When the name is taken, emplace adds nothing and returns the earlier entry, so the
        // failure message can name both goods that share it.
        const auto seen = byName.emplace(name, row.first);
        EXPECT_TRUE(seen.second) << row.first << " and " << seen.first->second << " both read " << name;
    }
    // Without a lower bound the test would also pass if the filter matched no rows at all.
    EXPECT_GE(byName.size(), 30u) << "the sample's gems and stones";
}

// The box text is built from the goods' properties: 201 is the quality, 202 the level, 101 the
// count and 204 the price. In the first case, price 10 times count 2 gives the 20 of the money
// line. Of the sockets 231 to 233 two are filled and one is 0, so the gem line says 2. With
// property 199 set, the price appears under text 160144 and the money line is absent.
TEST_F(GoodsActionsTest, DecomposeSummarisesWhatItReturns)
{
    struct Case {
        const char* what;
        Props props;
        std::vector<std::string> parts;
        std::vector<std::string> absent;
    } cases[] = {
        {"purple, level 40, two gems and runes",
         With(kSword, {{201, 2}, {202, 40}, {204, 10}, {101, 2}, {231, 3501}, {232, 3601}, {233, 0}, {505, 9}}),
         {T(30464), "<BR><FONT #color=d47c25>" + T(30110) + ": 20</FONT>",
          "<BR><FONT #color=ff00cc>" + T(193900) + ": 4</FONT>", "<BR><FONT #color=ff00cc>" + T(40805) + ": 3</FONT>",
          "<BR><FONT #color=ff00cc>" + T(40811) + ": 2</FONT>", "<BR><FONT #color=ff00cc>" + T(40804) + ": 1</FONT>",
          "<FONT #color=ff00cc>" + Formatted(30479, 2) + "</FONT>"},
         {}},
        {"blue reads the blue row", With(kSword, {{201, 1}, {202, 40}}), {T(40805) + ": 1</FONT>"}, {": 2</FONT>"}},
        {"quality 5 reads the bare level", With(kSword, {{201, 5}, {202, 40}}), {T(40817) + ": 5</FONT>"}, {}},
        {"score price", With(kSword, {{201, 1}, {202, 40}, {199, 3}, {204, 7}}), {T(160144) + ": 7"}, {T(30110)}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string uuid = "d" + std::to_string(n++);
        Goods(uuid, "sword_03", c.props);
        m_page->ShowGoodDesc(uuid.c_str(), Page::GOODDESC_BAG);
        m_page->TouchFunctionBt(Page::BT_DECOMPOSE);
        ASSERT_TRUE(m_box->IsVisible()) << c.what;
        // The parts are looked up one by one, so the test fixes their wording and numbers but not
        // their order.
        for (const std::string& part : c.parts) {
            EXPECT_NE(m_box->m_strText.find(part), std::string::npos) << c.what << ": " << part << " in "
                                                                     << m_box->m_strText;
        }
        for (const std::string& part : c.absent) {
            EXPECT_EQ(m_box->m_strText.find(part), std::string::npos) << c.what << ": " << part;
        }
        // Text 30469 is the warning about a full bag and must not appear while there is room.
        EXPECT_EQ(m_box->m_strText.find(T(30469)), std::string::npos) << c.what << ": the bag has room";
        // Decomposing has no request of its own here; its yes sends the same one as a sale.
        m_box->m_pfnYes(nullptr);
        EXPECT_TRUE(SentText("s_sellgoods")) << c.what << ": its yes sells";
        ForgetSent();
    }
}

// ---- Using ----

TEST_F(GoodsActionsTest, UseOneRunsTheUseFunctionOrSendsTheUse)
{
    // The cases part in this way: gold_bag has no use function and goes out as command 16, while
    // potion_hp has one in the table, which is called with the goods key and sends no command. A
    // limit of 31 against a role of level 30 refuses and keeps the popup open. A blueprint (type
    // 4) without a recipe just closes it.
    struct Case {
        const char* what;
        const char* orig;
        Props props;
        bool open;    // the popup stays open
        bool sent;    // the use command (1/16)
        std::string steps;
        std::string notice;
    } cases[] = {
        {"plain consumable", "gold_bag", {{2, 1}, {101, 3}}, false, true, "", ""},
        {"use function of the table", "potion_hp", {{2, 1}, {101, 3}}, false, false, "[potion_hp]", ""},
        {"level limit above the role", "gold_bag", {{2, 1}, {202, 31}}, true, false, "", Formatted(30624, 31)},
        {"blueprint without a recipe", "gold_bag", {{2, 4}}, false, false, "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string uuid = "u" + std::to_string(n++);
        Goods(uuid, c.orig, c.props);
        // The first case raises the flag, so it is lowered again here; otherwise the later cases
        // would seem to have sent a use.
        m_pManager->SetIsLibaoOpen(false);
        m_page->ShowGoodDesc(uuid.c_str(), Page::GOODDESC_BAG);
        m_page->UseGoods();
        EXPECT_EQ(m_page->IsVisible(), c.open) << c.what;
        const std::vector<std::string> use = SentOf(16);
        EXPECT_EQ(use.size(), c.sent ? 1u : 0u) << c.what;
        EXPECT_EQ(m_pManager->GetIsLibaoOpen(), c.sent) << c.what;
        EXPECT_EQ(Steps(), c.steps) << c.what;
        if (!c.notice.empty()) {
            EXPECT_TRUE(Prompted(c.notice)) << c.what;
        }
        // The refused case leaves its popup open, so it is closed before the next goods are shown.
        m_page->Close();
        ForgetSent();
    }
}

// The number page opens with the whole stack of 12 as its value. The chosen number is then handed
// over directly: 5 and 12 are sent, while 13 is more than the stack and sends nothing, though the
// popup closes all the same. Sending does not shrink the stack, so 12 still passes after 5.
TEST_F(GoodsActionsTest, UseANumberAsksWithinTheStack)
{
    Goods("bags", "gold_bag", {{2, 1}, {101, 12}});
    m_page->ShowGoodDesc("bags", Page::GOODDESC_BAG);
    ASSERT_NE(m_page->GetFunctionControlIndex(Page::BT_USEALL), 0);
    m_page->TouchFunctionBt(Page::BT_USEALL);
    ASSERT_TRUE(m_input->IsVisible());
    EXPECT_EQ(m_input->GetKind(), 2);
    EXPECT_EQ(m_input->GetValue(), 12u) << "starts at the stack";
    struct Case {
        unsigned int n;
        int sent;
    } cases[] = {{5, 5}, {12, 12}, {13, 0}};
    for (const Case& c : cases) {
        // UseMyNumGoods closes the popup, so each number needs it shown again.
        m_page->ShowGoodDesc("bags", Page::GOODDESC_BAG);
        m_page->UseMyNumGoods(c.n);
        EXPECT_FALSE(m_page->IsVisible()) << c.n;
        const std::vector<std::string> use = SentOf(16);
        ASSERT_EQ(use.size(), c.sent ? 1u : 0u) << c.n;
        if (c.sent) {
            // The chosen number is a little-endian 32-bit value at byte 70 of the command.
            EXPECT_EQ(LE32(use[0], 70), static_cast<uint32_t>(c.sent)) << c.n;
        }
        ForgetSent();
    }
}

// ---- Composing ----

TEST_F(GoodsActionsTest, SpecialComposeCountsMoneyAndBlessing)
{
    m_main->SaveVarInt("function_gemcom", 1);
    m_main->GetPlayerProperty().money = 5000;
    // One compound takes 6 stones, so 11 stones make one and 5 make none. Too little money does
    // not stop the request; it adds notice 30662. The exception is a role of level 30 with a free
    // blessing left: the blessing question comes first and nothing is sent yet. At level 20 that
    // question is not asked.
    struct Case {
        const char* what;
        int count;
        uint32_t money;
        int level;
        int freeBless;
        bool sent;
        std::string notice;
        bool blessing;
    } cases[] = {
        {"enough stones and money", 11, 5000, 30, 9, true, "", false},
        {"too few stones", 5, 5000, 30, 9, false, Formatted(30581, 6), false},
        {"short of money, blessing used up: still sent", 11, 500, 30, 9, true, T(30662), false},
        {"short of money, a free blessing left", 11, 500, 30, 0, false, "", true},
        {"short of money at level 20: no blessing", 11, 500, 20, 0, true, T(30662), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string uuid = "xs" + std::to_string(n++);
        // The stacks of earlier cases stay in the bag. The 5 stones are still refused beside the
        // 11 of the first case, so the count is taken from the shown stack and not from the whole
        // bag.
        Goods(uuid, "xingshi_1", {{2, 14}, {101, c.count}});
        m_main->GetPlayerProperty().money = c.money;
        m_main->SetLevel(c.level);
        // The variable counts blessings already used: 0 leaves a free one, 9 leaves none. The paid
        // count stays at 9 throughout, so the free one alone makes the difference.
        m_main->SaveVarInt("FREE_BLESS_COUNT", c.freeBless);
        m_main->SaveVarInt("PAY_BLESS_COUT", 9);
        m_page->ShowGoodDesc(uuid.c_str(), Page::GOODDESC_BAG);
        ASSERT_TRUE(m_page->m_bSpecialStone) << c.what;
        m_page->SpecialHeChengGoods();
        EXPECT_EQ(SentText("s_compundxs"), c.sent) << c.what;
        if (c.sent) {
            // The request carries the uuid and the number of compounds, which is 1 for this
            // action.
            EXPECT_TRUE(SentText(uuid + ",1")) << c.what;
        }
        if (!c.notice.empty()) {
            EXPECT_TRUE(Prompted(c.notice)) << c.what;
        }
        EXPECT_EQ(m_box->IsVisible(), c.blessing) << c.what;
        if (c.blessing) {
            EXPECT_EQ(m_box->m_strText, T(180474)) << c.what;
        }
        m_box->Close();
        m_page->Close();
        ForgetSent();
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
    }
}

TEST_F(GoodsActionsTest, BatchComposeOffersWholeCompounds)
{
    m_main->SaveVarInt("function_gemcom", 1);
    m_main->GetPlayerProperty().money = 5000;
    // 17 / 6 is 2 with 5 stones left over, and those 5 are not offered.
    Goods("stones", "xingshi_1", {{2, 14}, {101, 17}});
    m_page->ShowGoodDesc("stones", Page::GOODDESC_BAG);
    ASSERT_NE(m_page->GetFunctionControlIndex(Page::BT_SPECIALBATCH), 0);
    m_page->TouchFunctionBt(Page::BT_SPECIALBATCH);
    ASSERT_TRUE(m_input->IsVisible());
    // The kind tells the number page which action the number is for: 4 is the batch compose, where
    // using a number has 2.
    EXPECT_EQ(m_input->GetKind(), 4);
    EXPECT_EQ(m_input->GetValue(), 2u) << "17 stones of 6 make 2; a special stone starts at the most";
    // Passes the number on directly, without the number page's own buttons. The request then ends
    // in 2, and the popup closes.
    m_page->UseMyNumSpecialPLHeChengGoods(2);
    EXPECT_TRUE(SentText("stones,2"));
    EXPECT_FALSE(m_page->IsVisible());
}

// ---- Pages ----

TEST_F(GoodsActionsTest, PageButtonsHandTheGoodsIdOn)
{
    // Level 10: the sample wash costs have a row for it.
    ASSERT_TRUE(ReadEquipRefreshConfig());
    Goods("bagsword", "sword_03", With(kSword, {{202, 10}}));
    // The id is a pointer into the target page, so it is read after the action has run. A null id
    // marks the case where the page must stay closed.
    struct Case {
        const char* what;
        std::function<void()> action;
        vx::ui::Dialog* page;
        const std::string* id;
    } cases[] = {
        {"strengthen", [this] { m_page->QiangHuaGoods(); }, m_pInterface->GetQianghuaPage(),
         &m_pInterface->GetQianghuaPage()->m_strGoodsID},
        {"star-up", [this] { m_page->UpStarGoods(); }, m_pInterface->GetChongXingPage(),
         &m_pInterface->GetChongXingPage()->m_strGoodsID},
        {"inlay", [this] { m_page->InlayGoods(); }, m_pInterface->GetXiangQianPage(), &m_pInterface->GetXiangQianPage()->m_strGoodsID},
        {"wash", [this] { m_page->XiLianGoods(); }, m_pInterface->GetWashRefinePage(),
         &m_pInterface->GetWashRefinePage()->m_strGoodsID},
        {"level-up without a next goods", [this] { m_page->UpLevelGoods(); },
         m_pInterface->GetEquipLevelUpPage(), nullptr},
    };
    // The popup closes in every case, even when the level-up finds no next goods and shows notice
    // 30402 instead of a page.
    for (const Case& c : cases) {
        m_page->ShowGoodDesc("bagsword", Page::GOODDESC_BAG);
        c.action();
        EXPECT_FALSE(m_page->IsVisible()) << c.what;
        EXPECT_EQ(c.page->IsVisible(), c.id != nullptr) << c.what;
        if (c.id) {
            EXPECT_EQ(*c.id, "bagsword") << c.what;
        }
        c.page->Close();
    }
    EXPECT_TRUE(Prompted(T(30402))) << "no next-level goods";
    // A goods gone from the bag opens nothing.
    m_page->ShowGoodDesc("bagsword", Page::GOODDESC_BAG);
    // The popup still shows the sword when it leaves the bag, so the action has to look the goods
    // up again and find nothing.
    m_main->DelGoodsInBags(m_main->GetGoodsByID("bagsword"));
    // The loop above left "bagsword" in this field. Emptied first, it shows afterwards whether the
    // action wrote an id.
    m_pInterface->GetQianghuaPage()->m_strGoodsID.clear();
    m_page->QiangHuaGoods();
    EXPECT_FALSE(m_pInterface->GetQianghuaPage()->IsVisible());
    EXPECT_TRUE(m_pInterface->GetQianghuaPage()->m_strGoodsID.empty());
}

// ---- Guides ----

TEST_F(GoodsActionsTest, SceneRanksComeFromTheChapterStagesScores)
{
    CCustomsSelectPage* pMap = m_pInterface->GetCustomsSelectPage();
    // The chapters as the map builds them at start-up, from the shipped scenes.
    if (!SceneConfigMgr::GetInstance()->getSceneConfig(2001, ESCENELEVEL_EASY)) ReadSceneConfig();
    pMap->ReadMapChapterContent();
    // Rank and openness differ. A chapter stage without a saved score has rank -1 and is closed,
    // and a saved score of 0 opens it with rank 0. Scene 0 also has rank 0 but is not open.
    struct Case {
        const char* what;
        int scene;
        int score;  // saved under chapter 2 before asking; -2 = none
        int rank;
        int open;
    } cases[] = {
        {"scene 0", 0, -2, 0, 0},
        {"a chapter stage not played", 2001, -2, -1, 0},
        {"a chapter stage played without stars", 2001, 0, 0, 1},
        {"a chapter stage with three stars", 2001, 3, 3, 1},
        {"a scene in no chapter", 3101, -2, -1, 0},
        {"a scene the table lacks", 999, -2, -1, 0},
    };
    // In order: a saved score only ever rises.
    for (const Case& c : cases) {
        // The value -2 stands for no save at all, because a score of 0 already counts as played.
        if (c.score != -2) m_main->SaveMapScore(2, c.scene, c.score);
        EXPECT_EQ(pMap->GetSceneRank(c.scene), c.rank) << c.what;
        EXPECT_EQ(pMap->IsSceneOpen(c.scene), c.open) << c.what;
    }
}

// A guide entry first passes its level and scene checks and then calls the function it names in
// the page script. The shop step gets no argument and is recorded as [nil]; the scene step gets
// the scene id. Level 40 against a role of level 30, or a scene that is not open, gives notice
// 40533 and no call.
TEST_F(GoodsActionsTest, WhereToGetEntriesRunTheirGuideStep)
{
    Goods("xs", "xingshi_1", {{2, 14}, {101, 1}});
    m_page->ShowGoodDesc("xs", Page::GOODDESC_BAG);
    CMiniMapPage* pMini = m_pInterface->GetMiniMapPage();
    CShoppingMallPage* pMall = m_pInterface->GetShoppingMallPage();
    struct Case {
        const char* what;
        int level, sceneid;
        const char* fn;
        std::string steps;
        int target;
        std::string guideKey;
        bool notice;
    } cases[] = {
        {"shop with a guide name", 0, 0, "goods_touch_shop", "[nil]", -1, "xingshi_1", false},
        {"scene", 5, 2001, "goods_touch_scene", "[2001]", 2001, "", false},
        {"level above the role", 40, 0, "goods_touch_shop", "", -1, "", true},
        {"scene in no chapter", 0, 999, "goods_touch_scene", "", -1, "", true},
        {"a bound name the script does not define", 0, 0, "ShowStoneCompose", "", -1, "", false},
    };
    // A saved score of 0 opens scene 2001. Without it the scene case would be refused like scene
    // 999.
    m_main->SaveMapScore(2, 2001, 0);
    for (const Case& c : cases) {
        // The guides leave their result in these two fields, so both go back to their empty
        // values, -1 and no text, before each case.
        pMini->m_nPendingTarget = -1;
        pMall->m_strGuideKey.clear();
        m_page->m_guides.clear();
        Page::GoodsInfoGuide g;
        g.name = 193701;
        g.level = c.level;
        g.sceneid = c.sceneid;
        g.touchfunction = c.fn;
        // A hand-made entry replaces the list the popup built for the goods, so index 0 is the
        // entry of this case.
        m_page->m_guides.push_back(g);
        m_page->TouchGuide(0);
        EXPECT_EQ(Steps(), c.steps) << c.what;
        EXPECT_EQ(pMini->m_nPendingTarget, c.target) << c.what;
        EXPECT_EQ(pMall->m_strGuideKey, c.guideKey) << c.what;
        // Compares both ways: a notice that should not appear fails as well as a missing one. That
        // is why the prompts are cleared at the end of each case.
        EXPECT_EQ(Prompted(T(40533)), c.notice) << c.what;
        // The last case names a function that the page script lacks. Nothing is called, and the
        // stone compose page must not open in its place.
        EXPECT_FALSE(m_pInterface->GetStoneComposePage()->IsVisible()) << c.what;
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
    }
}

}  // namespace
