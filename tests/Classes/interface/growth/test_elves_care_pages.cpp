// The elf attribute, feeding, star-up and catalogue pages on their own small
// elf tables: the records they copy from the main page's map, the requests
// they send (read back from the loopback connection), the toasts and
// questions they answer with, the feed list's order, marks and scrolling, the
// bar's climb after new data, and the catalogue's pages and taps; taps go
// through SDL, the view and the UI manager on the pinned clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "interface/items/ItemsPageTest.h"
#include "SampleTablesOverride.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/growth/ElvesDraw.h"
#include "interface/growth/ElvesAttributePage.h"
#include "interface/growth/ElvesCareRules.h"
#include "interface/growth/ElvesFeedingPage.h"
#include "interface/growth/ElvesLStarPage.h"
#include "interface/growth/ElvesMapPage.h"
#include "interface/growth/ElvesMianPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/CGoods.h"

extern "C" {
#include <lua.h>
}

namespace {

using Elf = CElvesMianPage::ELVESDATA;

// Elf book: 101-117 open (qualities 1-4 by id), 118 closed; 101 has a cruise.
std::string Book()
{
    // The header and the rows are separate literals that must stay in step: 19 column names, 19
    // values a row. A column added to one and not the other shifts every value after it.
    std::string s =
        "elf book\nID,EFFECT,EFFECTGROUPLEVEL,ISOPEN,MODELID,GROUPLEVEL,MAXSTAR,ORIGNAMEID,DESCRIBEID,ACQUIREID,"
        "MAXLEVEL,SPIRITSCALE,DIRANGLE,PosX,PosY,ROTATIONANGLE,QUALITY,NAMESUFFIXID,TYPE\n";
    // The remainder picks the quality, so 101 gets 2, 102 gets 3, 103 gets 4 and 104 gets 1. The
    // last column is the type, id + 400, which makes 101 type 501; the tests pass the same pairs
    // to Hold.
    for (int id = 101; id <= 118; ++id) {
        const int quality = 1 + (id % 4);
        s += std::to_string(id) + ",0,0," + (id == 118 ? "0" : "1") + ",3101,1,5,77111,0,0,10,1.0,0,0,0,0," +
             std::to_string(quality) + ",77112," + std::to_string(id + 400) + "\n";
    }
    return s;
}

// Levels start every 100 experience (1 at 0); a level needs 100; star k
// starts at 50k and needs 100k; factors: star 1.0, level 0.1 per level.
std::string Growth()
{
    // Header and values are collected in two strings by loops in the same order: star factors,
    // level factors, two level start groups, level need, star start, star need, and a spare need
    // group of 10. The loop bounds of a group must match in both halves, or later columns read
    // their neighbour's numbers.
    std::string head = "elf growth\nCHARACTER";
    std::string row;
    for (int k = 0; k <= 6; ++k) head += "," + std::to_string(k) + "staradd";
    for (int k = 0; k <= 11; ++k) head += "," + std::to_string(k) + "lvadd";
    for (int k = 0; k <= 11; ++k) head += "," + std::to_string(k) + "lvexp";
    for (int k = 0; k <= 11; ++k) head += "," + std::to_string(k) + "lvall";
    for (int k = 0; k <= 11; ++k) head += "," + std::to_string(k) + "lvneed";
    for (int k = 0; k <= 7; ++k) head += "," + std::to_string(k) + "starall";
    for (int k = 0; k <= 7; ++k) head += "," + std::to_string(k) + "starneed";
    for (int k = 0; k <= 11; ++k) head += "," + std::to_string(k) + "lvsmall";
    for (int k = 0; k <= 6; ++k) row += ",1.0";
    for (int k = 0; k <= 11; ++k) row += "," + std::to_string(k / 10.0);
    // Two groups, lvexp and lvall, share these values: level 2 starts at 100, level 10 at 900, and
    // the entry for 11 is 1000, which is where level 10 ends. Entry 0 comes out as -100.
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k <= 11; ++k) row += "," + std::to_string(k <= 10 ? (k - 1) * 100 : 1000);
    }
    for (int k = 0; k <= 11; ++k) row += ",100";
    for (int k = 0; k <= 7; ++k) row += "," + std::to_string(50 * k);
    for (int k = 0; k <= 7; ++k) row += "," + std::to_string(100 * k);
    // These are the lvsmall columns. They are read when a test points string 10946 at them, which
    // gives levels that need 10 instead of 100 without a second table.
    for (int k = 0; k <= 11; ++k) row += ",10";
    std::string s = head + "\n";
    // Six rows with the same numbers, so an expected value does not depend on which of them is
    // looked up for an elf.
    for (int q = 0; q <= 5; ++q) s += std::to_string(q) + row + "\n";
    return s;
}

// Fixture for the care pages. It puts small tables in place of the shipped ones, keeps pointers to
// the pages under test, and offers helpers that fill the main page's map and the bag. Tests then
// open a page on a record, tap it, and read back requests, toasts or the page's own copy.
class ElvesCareTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        // The growth columns are found by name, and the names are made from these language strings
        // with the level or star filled in: level 3 under "%dlvneed" reads column 3lvneed. They
        // must agree with the header that Growth writes.
        SetString(10539, "%dstaradd");
        SetString(10540, "%dlvadd");
        SetString(10547, "%dlvexp");
        SetString(10947, "%dlvall");
        SetString(10946, "%dlvneed");
        SetString(10558, "%dstarall");
        SetString(10541, "%dstarneed");
        SetString(10289, "SPRITE_SLOT_%d");
        // Elf 101 has 100 HP, 20 attack, 10 defense and 3 baojiadd, the bases behind the bonus
        // figures expected later. Elf 102 has nothing but 40 crit. The five feeding rows all carry
        // factors of 1, which keeps sums easy to follow.
        m_tables = std::make_unique<SampleTablesOverride>(std::vector<std::pair<std::string, std::string>>{
            {"spritebook_new.csv", Book()},
            {"sprite_new.csv",
             "elf attributes\nID,HP,MP,attack,HP_recover,MP_recover,defense,crit,duck,kangbaoji,hit,baojiadd,"
             "baojidef,IMAGE_PATH,cruise\n101,100,0,20,0,0,10,0,0,0,0,3,0,../outside.png,1\n102,0,0,0,0,0,0,40,0,0,0,"
             "0,0,/abs.png,0\n"},
            {"spriteup_new.csv", Growth()},
            {"spritecruise_new.csv", "elf cruises\nID,rewards,cruise_CD,num\n1,sword_01:1,7200,3\n"},
            {"spiriteat.csv", "feeding\nID,PINZHI,ZHUANHUANPARAM,PINZHIMONEY\n0,1,1,1\n1,1,1,1\n2,1,1,1\n3,1,1,1\n"
                              "4,1,1,1\n"},
        });
        // Enough money that the draw button test is not stopped by the currency check.
        m_main->GetPlayerProperty().money = 100000;
        m_pMain = m_pInterface->GetElvesMianPage();
        m_pAttr = m_pInterface->GetElvesAttributePage();
        m_pFeed = m_pInterface->GetElvesFeedingPage();
        m_pStar = m_pInterface->GetElvesLStarPage();
        m_pMap = m_pInterface->GetElvesMapPage();
        m_pBox = m_pInterface->GetMsgBoxPage();
        // The pages belong to the interface and outlive a test, so one may still be open from
        // before. Closing comes ahead of the two Forget calls, which leave the request and toast
        // records empty for the test body.
        for (vx::ui::Dialog* p : Pages()) p->Close();
        ConnectPlain();
        ForgetSent();
        ForgetPrompts();
    }
    // Undone in reverse: pages close while their elves and tables still exist, the map is emptied,
    // the table override goes, and the base fixture is torn down last.
    void TearDown() override
    {
        for (vx::ui::Dialog* p : Pages()) p->Close();
        m_pMain->m_mapElves.clear();
        m_tables.reset();
        ItemsPageTest::TearDown();
    }
    // Usable once SetUp has fetched the pointers; before that the entries are null.
    std::vector<vx::ui::Dialog*> Pages() { return {m_pAttr, m_pFeed, m_pStar, m_pMap, m_pBox, m_pMain}; }

    // An elf of the main page's map (no model).
    Elf& Hold(uint32_t id, uint32_t type, uint32_t level, uint32_t star, bool deployed, int cruise = 0)
    {
        Elf e;
        e.dwID = id;
        e.dwSerial = type;
        e.nGrade = 1;
        e.dwLevel = level;
        e.nMaxLevel = 10;
        e.dwStar = star;
        e.nMaxStar = 5;
        e.bFlag = deployed;
        e.nCruiseID = cruise;
        // Experience sits exactly at the start of the level, so level 2 holds 100 and level 3
        // holds 200. The feeding tests count from this figure.
        e.dwValue16 = (level - 1) * 100;
        // Grade, level and star are filled in before this call, as the attributes are worked out
        // from the record. At level 2, elf 101 gets (1.0 + 0.2) x 100 = 120 HP.
        elvescare::CalculateAttributes(e, level);
        m_pMain->SetElvesData(id, e);
        // Returns the map's own record and not the local one, so a test can change it afterwards
        // and let a page pick the change up through SetSpirit.
        return m_pMain->m_mapElves[id];
    }
    void TapAt(vx::ui::Dialog* page, unsigned int id)
    {
        // The qualifier is needed: this overload hides the base fixture's TapAt, and an
        // unqualified call with a rectangle would not find it.
        ItemsPageTest::TapAt(hud::Rect(page, id));
    }
    // A feedable bag item: goods type, grade, level limit, spirit experience.
    void Feedable(const std::string& uuid, int type, int grade, int limit = 0, int exp = 0)
    {
        // Every item is built on sword_01 and differs by its properties. With limit 0 the level
        // limit property is left out altogether.
        Props props{{EGP_GOODSTYPE, type}, {EGP_PINZHI, grade}, {EGP_SPIRIT_EXP, exp}, {EGP_PRICE, 30}};
        if (limit) props.push_back({EGP_LEVELLIMIT, limit});
        // The pointer is kept so that DropFeedables can find the item again. Goods made by calling
        // Goods directly are not on this list and stay in the bag.
        m_made.push_back(Goods(uuid, "sword_01", props));
    }
    // Takes every item Feedable made out of the bag.
    void DropFeedables()
    {
        // The list is cleared right after the removal, since its pointers must not be used once
        // the goods have left the bag.
        for (CGoods* g : m_made) m_main->DelGoodsInBags(g);
        m_made.clear();
    }
    // What the player script's "s_savecurvarforever" was last given.
    std::string StoredVar()
    {
        // The text is copied before the pop, because Lua guarantees the pointer only while the
        // value is on the stack. A missing or non-text global gives an empty string, and the
        // single pop leaves the stack as it was.
        lua_State* L = m_player->GetLuaState();
        lua_getglobal(L, "stored");
        const char* psz = lua_tostring(L, -1);
        const std::string s = psz ? psz : "";
        lua_pop(L, 1);
        return s;
    }
    std::vector<std::string> ListedIDs()
    {
        // Ids in the order the feed list holds them, so a comparison checks order as well as
        // content.
        std::vector<std::string> ids;
        for (const auto& g : m_pFeed->GetGoodsList()) ids.push_back(g.strGoodsID);
        return ids;
    }

    // Held by pointer so that TearDown can end the override at a chosen moment, before the base
    // fixture goes.
    std::unique_ptr<SampleTablesOverride> m_tables;
    std::vector<CGoods*> m_made;
    CElvesMianPage* m_pMain = nullptr;
    CElvesAttributePage* m_pAttr = nullptr;
    CElvesFeedingPage* m_pFeed = nullptr;
    CElvesLStarPage* m_pStar = nullptr;
    CElvesMapPage* m_pMap = nullptr;
    CMsgBoxPage* m_pBox = nullptr;
};

// ---- Attribute page ----

TEST_F(ElvesCareTest, AttributeDeployRestAndSlots)
{
    // Two slots are unlocked and two elves deployed, so no slot is free for 103 until the third is
    // unlocked further down.
    m_main->SaveVarInt("SPRITE_SLOT_1", 1);
    m_main->SaveVarInt("SPRITE_SLOT_2", 1);
    Hold(101, 501, 2, 1, true);
    Hold(102, 502, 2, 1, true);
    // A copy, not a reference: it keeps the resting state even after the map's record is changed,
    // and the page is opened on it later.
    const Elf resting = Hold(103, 503, 2, 1, false);
    struct Case {
        const char* what;
        uint32_t id;
        int toast;         // 0: the request is sent
        uint32_t state;    // the state it asks for
    } cases[] = {
        {"third elf, two slots full", 103, 10290, 0},
        {"a deployed elf rests", 101, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pAttr->Open(m_pMain->m_mapElves[c.id], true, true, false);
        Tick(16);
        ASSERT_TRUE(m_pAttr->IsVisible());
        // The page's record carries no model, as Hold set none.
        EXPECT_EQ(nullptr, m_pAttr->GetSpirit().pModel);
        ForgetPrompts();
        TapAt(m_pAttr, 1005);
        const auto sent = SentOf(247, 262);
        if (c.toast) {
            EXPECT_TRUE(Prompted(c.toast));
            EXPECT_TRUE(sent.empty());
        } else {
            // The request is 22 bytes: a 10-byte head, then three 32-bit fields, which are 1, the
            // elf's type and the state asked for. Deployed elf 101 therefore sends 1, 501, 0.
            ASSERT_EQ(1u, sent.size());
            EXPECT_EQ(22u, sent[0].size());
            EXPECT_EQ(1u, LE32(sent[0], 10));
            EXPECT_EQ(m_pMain->m_mapElves[c.id].dwSerial, LE32(sent[0], 14));
            EXPECT_EQ(c.state, LE32(sent[0], 18));
        }
        // The page is closed and the request forgotten so that the next case opens it afresh and
        // counts from zero.
        m_pAttr->Close();
        ForgetSent();
    }
    // A free slot: the resting elf asks for state 1.
    m_main->SaveVarInt("SPRITE_SLOT_3", 1);
    // The same elf and button as in the refused case; the one difference is the third unlocked
    // slot, so the state asked for is now 1.
    m_pAttr->Open(resting, true, true, false);
    Tick(16);
    TapAt(m_pAttr, 1005);
    const auto sent = SentOf(247, 262);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(1u, LE32(sent[0], 18));

    // Its new data: the record follows the main page's, with the toast.
    m_pMain->m_mapElves[103].bFlag = true;
    // The map's record has just changed, but the page works on its own copy. It takes the change
    // over in SetSpirit, and only when the type matches the elf shown, which is why 999 leaves the
    // flag false and 503 sets it.
    ForgetPrompts();
    m_pAttr->SetSpirit(103, 999, true);
    EXPECT_FALSE(m_pAttr->GetSpirit().bFlag) << "another type changes nothing";
    m_pAttr->SetSpirit(103, 503, true);
    EXPECT_TRUE(m_pAttr->GetSpirit().bFlag);
    EXPECT_TRUE(Prompted(10291));
}

TEST_F(ElvesCareTest, AttributeCruiseBoxCollectsOnlyAFinishedCruise)
{
    // The end times lie far to either side of the clock: 1000 is long past, and 0xFFFFFF00 is near
    // the top of the 32-bit range. Read as a signed number the latter would be -256 and count as
    // finished.
    vx::time::SetCurTime(50000);
    struct Case {
        const char* what;
        int cruise;
        uint32_t end;
        bool dragOff;
        bool owned;
        int toast;
        size_t sent;
    } cases[] = {
        {"finished", 1, 1000, false, true, 0, 1},
        {"finished, dragged off", 1, 1000, true, true, 0, 0},
        {"running", 1, 0xFFFFFF00u, false, true, 11189, 0},
        {"no cruise", 0, 0, false, true, 0, 0},
        {"not owned", 1, 0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hold replaces the record of 101, so no cruise state carries over from the case before.
        Elf& e = Hold(101, 501, 2, 1, false, c.cruise);
        e.dwCruiseEnd = c.end;
        m_pAttr->Open(e, true, c.owned, false);
        Tick(16);
        ForgetPrompts();
        const RECTF box = hud::Rect(m_pAttr, 1021);
        const float x = (box.left + box.right) / 2.0f;
        const float y = (box.top + box.bottom) / 2.0f;
        // Press and release are sent apart, with a frame between them, so that a drag can be put
        // in the middle. The collect request depends on where the finger is lifted: 40 units above
        // the box's top edge cancels it.
        PressAt(x, y);
        Tick(16);
        if (c.dragOff) {
            DragTo(x, box.top - 40.0f);
            Tick(16);
        }
        ReleaseAt(c.dragOff ? x : x, c.dragOff ? box.top - 40.0f : y);
        Tick(16);
        const auto sent = SentOf(247, 261);
        ASSERT_EQ(c.sent, sent.size());
        // Id 101 comes at offset 10 and type 501 at 14, unlike the star-up request, which carries
        // the type alone.
        if (c.sent) {
            EXPECT_EQ(26u, sent[0].size());
            EXPECT_EQ(101u, LE32(sent[0], 10));
            EXPECT_EQ(501u, LE32(sent[0], 14));
        }
        if (c.toast) {
            EXPECT_TRUE(Prompted(c.toast));
        }
        m_pAttr->Close();
        ForgetSent();
    }
}

TEST_F(ElvesCareTest, AttributePageModesAndWhereCloseReturns)
{
    // Draw mode: the draw button, no deploy button.
    Elf preview;
    ASSERT_TRUE(CElvesMapPage::BuildPreview(102, preview));
    // The second argument says whether closing leads back to the main page, the third whether the
    // elf is owned. Here both are false, which puts the page in draw mode.
    m_pAttr->Open(preview, false, false, false);
    Tick(16);
    // An elf not owned has no star experience: its bars read 0 of the step, never below.
    EXPECT_EQ(std::string(m_pAttr->m_szBarText[1]).rfind("0/", 0), 0u) << m_pAttr->m_szBarText[1];
    // rfind with start position 0 can match at the first character alone, so this tests that the
    // text begins with "0/".
    EXPECT_EQ(std::string(m_pAttr->m_szBarText[0]).rfind("0/", 0), 0u) << m_pAttr->m_szBarText[0];
    EXPECT_FALSE(m_pAttr->GetControl(1005)->IsVisible());
    EXPECT_TRUE(m_pAttr->GetControl(1017)->IsVisible());
    // Its draw button is the main page's normal extraction: one 74-byte 263 of kind 1.
    ForgetSent();
    TapAt(m_pAttr, 1017);
    Tick(16);
    const auto draws = SentOf(247, 263);
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(74u, draws[0].size());
    EXPECT_EQ(1u, LE32(draws[0], 10));
    m_pAttr->Close();

    // From the catalogue: close brings the catalogue back.
    m_pMap->ReadAllElvesData();
    // The catalogue is read again just before opening, so it lists the elves of Book.
    m_pMap->Open(1, 1);
    Tick(16);
    m_pAttr->Open(Hold(101, 501, 2, 1, false), false, true, false);
    Tick(16);
    EXPECT_TRUE(m_pAttr->GetControl(1005)->IsVisible());
    // The close button is tapped instead of calling Close, because the return to the catalogue is
    // what the button adds.
    TapAt(m_pAttr, 1004);
    EXPECT_FALSE(m_pAttr->IsVisible());
    EXPECT_TRUE(m_pMap->IsVisible());
}

// ---- Star-up page ----

TEST_F(ElvesCareTest, StarUpCostEssenceAndMaximum)
{
    struct Case {
        const char* what;
        uint32_t star;
        uint32_t starExp;
        uint32_t essence;
        int toast;
        uint32_t cost;  // of the request, when sent
    } cases[] = {
        // Star 5 needs 500: 470 left to pay.
        {"essence equal to the cost", 4, 30, 470, 0, 470},
        {"one less", 4, 30, 469, 10386, 0},
        {"experience above the need: nothing to pay", 4, 600, 0, 0, 0},
        {"at the maximum star", 5, 0, 100000, 10385, 0},
    };
    // Star 4 looks at the need of star 5, 100 x 5 = 500. With 30 already gained the cost is 470,
    // so 470 essence passes and 469 does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Elf& e = Hold(101, 501, 2, c.star, false);
        // Experience of 600 against a need of 500 must give a cost of 0. Plain unsigned
        // subtraction would wrap to 4294967196, which no amount of essence here could pay.
        e.dwValue24 = c.starExp;
        m_main->GetPlayerProperty().essence = c.essence;
        m_pStar->Open(e, 0);
        Tick(16);
        ASSERT_TRUE(m_pStar->IsVisible());
        ForgetPrompts();
        TapAt(m_pStar, 2000);
        const auto sent = SentOf(247, 264);
        if (c.toast) {
            EXPECT_TRUE(Prompted(c.toast));
            EXPECT_TRUE(sent.empty());
        } else {
            // A cost of 0 still sends the request. Its 18 bytes are the 10-byte head, the type and
            // the cost.
            ASSERT_EQ(1u, sent.size());
            EXPECT_EQ(18u, sent[0].size());
            EXPECT_EQ(501u, LE32(sent[0], 10)) << "the type, not the id";
            EXPECT_EQ(c.cost, LE32(sent[0], 14));
        }
        m_pStar->Close();
        ForgetSent();
    }
}

TEST_F(ElvesCareTest, StarUpFollowsTheServersDataAndBonus)
{
    Elf& e = Hold(101, 501, 2, 4, false);
    m_pStar->Open(e, 0);
    Tick(16);
    // Next star: (star factor 1.0 + level factor 0.2) x 100 HP; defense adds the level.
    EXPECT_FLOAT_EQ(120.0f, m_pStar->GetUpStarBonus("HP"));
    // Defense is 10 x (1.0 + 0.2) plus the level 2, which makes 14. Baojiadd below is 3 x 1.2 =
    // 3.6 with no level added.
    EXPECT_FLOAT_EQ(2.0f + 1.2f * 10.0f, m_pStar->GetUpStarBonus("defense"));
    EXPECT_FLOAT_EQ(1.2f * 3.0f, m_pStar->GetUpStarBonus("baojiadd")) << "only three attributes add the level";
    EXPECT_FLOAT_EQ(0.0f, m_pStar->GetUpStarBonus(""));

    m_pMain->m_mapElves[101].dwStar = 5;
    // The map already says star 5 while the page's copy says 4. The wrong type 777 must leave that
    // copy alone, and the matching 501 then brings it up to date and shows the toast.
    m_pStar->SetSpirit(101, 777);
    EXPECT_EQ(4u, m_pStar->GetSpirit().dwStar) << "another type changes nothing";
    ForgetPrompts();
    m_pStar->SetSpirit(101, 501);
    EXPECT_EQ(5u, m_pStar->GetSpirit().dwStar);
    EXPECT_TRUE(Prompted(10389));
}

// ---- Feeding page ----

TEST_F(ElvesCareTest, FeedListOrderAndScrollBar)
{
    SketchedFrames sketched;  // no pixel of it is read
    // The items go in out of order, so the expected list cannot come from the order of insertion.
    Feedable("exp2", 15, 2, 0, 10);
    Feedable("eq4", 2, 4);
    Feedable("exp0", 15, 0, 0, 10);
    Feedable("eq0", 3, 0);
    Feedable("eq5", 2, 5);
    Feedable("exp1", 15, 1, 0, 10);
    Feedable("eq3", 2, 3);
    // Made through Goods and so not removed by DropFeedables. It stays in the bag for the cases
    // below, where it does not disturb the counts because a starred item is not listed.
    Goods("starred", "sword_01", {{EGP_GOODSTYPE, 2}, {EGP_EUIP_STAR, 1}});
    m_pFeed->Open(Hold(101, 501, 2, 1, false));
    Tick(16);
    // Type 15 items come first, then equipment, and each group rises by grade. The grade 5 piece
    // and the starred one are missing.
    EXPECT_EQ(ListedIDs(), (std::vector<std::string>{"exp0", "exp1", "exp2", "eq0", "eq3", "eq4"}));
    EXPECT_FALSE(m_pFeed->GetControl(1003)->IsVisible());
    m_pFeed->Close();

    // Eight items fit without scrolling; the ninth starts one more row, so the limit becomes one
    // row height.
    struct Case {
        int items;
        bool bar;
        float limitRows;
    } cases[] = {{8, false, 0.0f}, {9, true, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        DropFeedables();
        for (int i = 0; i < c.items; ++i) Feedable("g" + std::to_string(i), 15, 0, 0, 10);
        m_pFeed->Open(m_pMain->m_mapElves[101]);
        Tick(16);
        EXPECT_EQ(c.bar, m_pFeed->GetControl(1003)->IsVisible());
        // A long upward drag stops at the scroll limit.
        const RECTF area = hud::Rect(m_pFeed, 3000);
        const float x = (area.left + area.right) / 2.0f;
        // The finger travels 390 units in y, well past the one row there is to scroll, so the
        // result is the limit and not the length of the drag.
        PressAt(x, area.top + 10.0f);
        Tick(16);
        DragTo(x, area.top + 200.0f);
        Tick(16);
        DragTo(x, area.top + 400.0f);
        Tick(16);
        ReleaseAt(x, area.top + 400.0f);
        // A fling runs for 90 frames, so after 100 the list is at rest and the offset can be
        // compared exactly.
        for (int i = 0; i < 100; ++i) Tick(16);
        EXPECT_FLOAT_EQ(c.limitRows * m_pFeed->GetRowHeight(), m_pFeed->GetScrollOffset());
        m_pFeed->Close();
    }
}

TEST_F(ElvesCareTest, FeedFlingGlidesNinetyFrames)
{
    SketchedFrames sketched;  // no pixel of it is read
    // Forty items leave enough room below that the glide, about 193 units in all, does not run
    // into the scroll limit.
    for (int i = 0; i < 40; ++i) Feedable("g" + std::to_string(i), 15, 0, 0, 10);
    m_pFeed->Open(Hold(101, 501, 2, 1, false));
    Tick(16);
    const RECTF area = hud::Rect(m_pFeed, 3000);
    const float x = (area.left + area.right) / 2.0f;
    PressAt(x, area.top + 20.0f);
    Tick(16);
    DragTo(x, area.top + 60.0f);
    Tick(16);
    DragTo(x, area.top + 100.0f);
    Tick(16);
    ReleaseAt(x, area.top + 100.0f);
    Tick(16);
    // The release frame already took one fling frame; each later frame moves
    // the list by the step (last drag step x 4 / 8100 x 2.5) times the frames
    // left. The drag's 40 units pass through window pixels, so the step is
    // measured from the next frame.
    EXPECT_EQ(89, m_pFeed->GetFlingFrames());
    const float fAfterRelease = m_pFeed->GetScrollOffset();
    Tick(16);
    // One frame has passed since the offset was noted and the counter went from 89 to 88, so that
    // frame moved the list by 88 steps.
    const float fStep = (m_pFeed->GetScrollOffset() - fAfterRelease) / 88.0f;
    EXPECT_NEAR(40.0f * 4.0f / 8100.0f * 2.5f, fStep, 0.002f);
    for (int i = 0; i < 95; ++i) Tick(16);
    EXPECT_EQ(0, m_pFeed->GetFlingFrames());
    // The remaining frames move 88, 87, down to 1 steps: 88 x 89 / 2 = 3916 steps of about 0.0494.
    EXPECT_NEAR(fAfterRelease + fStep * (88.0f * 89.0f / 2.0f), m_pFeed->GetScrollOffset(), 0.05f);
}

TEST_F(ElvesCareTest, FeedMarksAskAboveTheRoleLevel)
{
    m_main->SetLevel(30);
    // No level limit on the first item and 40 on the second, against a role of level 30. The
    // grades 0 and 1 fix their places in the list, so index 1 is the one that asks.
    Feedable("low", 15, 0, 0, 10);
    Feedable("high", 15, 1, 40, 10);
    m_pFeed->Open(Hold(101, 501, 2, 1, false));
    Tick(16);
    ASSERT_EQ(ListedIDs(), (std::vector<std::string>{"low", "high"}));
    // False as the second argument lets the page ask first; true, used by the script below, marks
    // without a question.
    m_pFeed->SetCurSelGoodIndex(1, false);
    EXPECT_TRUE(m_pBox->IsVisible());
    EXPECT_NE(std::string::npos, m_pBox->m_strText.find("40"));
    EXPECT_EQ(0, m_pFeed->GetGoodsList()[1].bySelected) << "not marked before the answer";
    // The answer's callback is called directly instead of tapping the box, so the box has to be
    // closed by hand afterwards.
    FeddingChoose(nullptr);
    m_pBox->Close();
    EXPECT_EQ(1, m_pFeed->GetGoodsList()[1].bySelected);
    m_pFeed->SetCurSelGoodIndex(1, false);
    EXPECT_EQ(0, m_pFeed->GetGoodsList()[1].bySelected) << "again unmarks without asking";
    EXPECT_FALSE(m_pBox->IsVisible());
    // No: the item stays unmarked.
    m_pFeed->SetCurSelGoodIndex(1, false);
    FeddingCancel(nullptr);
    m_pBox->Close();
    EXPECT_EQ(0, m_pFeed->GetGoodsList()[1].bySelected);
    // Out of range and the script's forced mark.
    m_pFeed->SetCurSelGoodIndex(7, true);
    m_pFeed->SetCurSelGoodIndex(-1, true);
    m_player->ExecuteString("SetSelectGoodsToFeedSpirit(0, true)");
    EXPECT_EQ(1, m_pFeed->GetGoodsList()[0].bySelected);
    // A tap on the first cell unmarks it.
    TapAt(m_pFeed, 3001);
    EXPECT_EQ(0, m_pFeed->GetGoodsList()[0].bySelected);
}

TEST_F(ElvesCareTest, FeedChecksAndRequest)
{
    m_main->SetLevel(5);
    // The elf starts at 100 experience. Adding 500 gives 600, the start of level 7, above the
    // role's 5. Adding 5000 passes the last level too, yet the role check answers before the
    // overflow question. At level 10 the maximum toast wins although 10 is also above the role.
    struct Case {
        const char* what;
        std::vector<int> exps;  // marked items' experience
        uint32_t level;
        int firstFeed;   // "firset_feed_spirit"
        int toast;       // 0: sent
        bool question;   // the overflow question
    } cases[] = {
        {"none marked", {}, 2, 0, 11272, false},
        {"reach above the role", {500}, 2, 1, 10396, false},
        {"past the last level, beyond the role", {5000}, 2, 1, 10396, false},
        {"at the maximum level", {10}, 10, 1, 11415, false},
        {"three items", {10, 20, 30}, 2, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropFeedables();
        for (size_t i = 0; i < c.exps.size(); ++i) Feedable("item" + std::to_string(i), 15, 0, 0, c.exps[i]);
        m_main->SaveVarInt("firset_feed_spirit", c.firstFeed);
        // Replaces the script function that stores a variable with one that records name and value
        // in a global, which StoredVar reads. It is set again for every case so that an earlier
        // write cannot pass for a new one.
        m_player->ExecuteString("stored = '' function s_savecurvarforever(n, v) stored = n .. '=' .. v end");
        m_pFeed->Open(Hold(101, 501, c.level, 1, false));
        Tick(16);
        for (size_t i = 0; i < c.exps.size(); ++i) m_pFeed->SetCurSelGoodIndex(static_cast<int>(i), false);
        ForgetPrompts();
        ForgetSent();
        TapAt(m_pFeed, 2000);
        const auto sent = SentOf(247, 260);
        EXPECT_EQ(c.question, m_pBox->IsVisible());
        if (c.toast) {
            EXPECT_TRUE(Prompted(c.toast));
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(1u, sent.size());
            // The head takes 22 bytes and each item a 64-byte field, so three items make 214. The
            // id fills its field from the left and the rest is zero: 5 letters of item0 and 59
            // zero bytes.
            ASSERT_EQ(22u + 64u * c.exps.size(), sent[0].size());
            EXPECT_EQ(501u, LE32(sent[0], 10));
            EXPECT_EQ(c.exps.size(), LE32(sent[0], 14));
            EXPECT_EQ(std::string("item0") + std::string(59, '\0'), sent[0].substr(22, 64));
            EXPECT_EQ("firset_feed_spirit=1", StoredVar()) << "the first feed is stored";
        }
        m_pBox->Close();
        m_pFeed->Close();
    }
}

TEST_F(ElvesCareTest, FeedPastTheLastLevelAsksOnceFedAndLongIdsStay)
{
    m_main->SetLevel(50);
    m_player->ExecuteString("stored = '' function s_savecurvarforever(n, v) stored = n .. '=' .. v end");
    // 64 characters fill the whole field and leave no room for a closing zero, so the longest id
    // that can be sent has 63.
    const std::string longID(64, 'x');
    // Grades 0 and 1 put the large item at index 0 and the long id at index 1. Experience becomes
    // 100 + 5000 = 5100, far past the 1000 where level 10 ends, while role level 50 keeps the role
    // check quiet.
    Feedable("big", 15, 0, 0, 5000);
    Feedable(longID, 15, 1, 0, 10);
    struct Case {
        const char* what;
        int firstFeed;
        bool question;
    } cases[] = {{"the first feed sends at once", 0, false}, {"once fed, it asks", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_main->SaveVarInt("firset_feed_spirit", c.firstFeed);
        m_pFeed->Open(Hold(101, 501, 2, 1, false));
        Tick(16);
        m_pFeed->SetCurSelGoodIndex(0, false);
        m_pFeed->SetCurSelGoodIndex(1, false);
        ForgetSent();
        TapAt(m_pFeed, 2000);
        EXPECT_EQ(c.question, m_pBox->IsVisible());
        if (c.question) {
            EXPECT_TRUE(SentOf(247, 260).empty());
            // Nothing may leave before the answer; the confirming callback is what sends the
            // request.
            ConfirmFeeding(nullptr);
            m_pBox->Close();
        } else {
            EXPECT_EQ("firset_feed_spirit=1", StoredVar());
        }
        const auto sent = SentOf(247, 260);
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(22u + 64u, sent[0].size()) << "a 64-byte id does not fit its field";
        // Both items are marked but the count is 1, so the count follows what was written and not
        // what was marked.
        EXPECT_EQ(1u, LE32(sent[0], 14));
        m_pFeed->Close();
    }
}

TEST_F(ElvesCareTest, FeedBarClimbsToTheNewData)
{
    SketchedFrames sketched;  // no pixel of it is read
    struct Case {
        const char* what;
        uint32_t need;  // of every level
        uint32_t step;
    } cases[] = {{"need 100: 5 a frame", 100, 5}, {"need 10: at least 1 a frame", 10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Switches the need column by name: lvneed holds 100 for every level and lvsmall holds 10,
        // while the level starts stay 100 apart.
        SetString(10946, c.need == 100 ? "%dlvneed" : "%dlvsmall");
        Elf& e = Hold(101, 501, 2, 1, false);
        m_pFeed->Open(e);
        Tick(16);
        ASSERT_EQ(100u, m_pFeed->GetShownExp());
        // The server's data: level 3 at 250.
        e.dwLevel = 3;
        // Level and experience are set by hand and the attributes are left at the 120 HP of level
        // 2. The 130 HP expected at the end can come only from the page working them out again.
        e.dwValue16 = 250;
        m_pFeed->SetSpirit(101, 501);
        EXPECT_TRUE(m_pFeed->IsAnimating());
        const uint32_t before = m_pFeed->GetShownExp();
        Tick(16);
        EXPECT_EQ(before + c.step, m_pFeed->GetShownExp());
        // The bar has 150 to climb from 100 to 250: 30 frames at 5 a frame, 150 at 1. The cap of
        // 400 ends the loop if it does not finish.
        for (int i = 0; i < 400 && m_pFeed->IsAnimating(); ++i) Tick(16);
        EXPECT_FALSE(m_pFeed->IsAnimating());
        EXPECT_EQ(250u, m_pFeed->GetShownExp());
        EXPECT_EQ(3u, m_pFeed->GetShownLevel());
        // The main page's record has the attributes of the level reached.
        EXPECT_EQ(static_cast<int>((1.0f + 0.3f) * 100.0f), m_pMain->m_mapElves[101].nHP);
        m_pFeed->Close();
    }
    SetString(10946, "%dlvneed");
}

// ---- Catalogue ----

TEST_F(ElvesCareTest, CataloguePagesOrderAndOwnership)
{
    m_pMap->ReadAllElvesData();
    // Owned: 104 (book quality 1) at quality 4; 200 is not in the book.
    Elf& owned = Hold(104, 504, 3, 2, false);
    // The owned elf's own quality counts for the order, not the book's: at 4 instead of 1, elf 104
    // moves up to second place.
    owned.nGrade = 4;
    Hold(200, 600, 1, 1, false);
    m_pMap->Open(1, 1);
    Tick(16);
    ASSERT_TRUE(m_pMap->IsVisible());
    EXPECT_EQ(3, m_pMap->GetPageCount());
    const auto& list = m_pMap->GetList();
    // The 17 open elves fill pages of 8, 8 and 1. The closed 118 is left out.
    ASSERT_EQ(17u, list.size());
    // Quality 4 first by id: 103, the owned 104 (book quality 1), 107.
    EXPECT_EQ(103u, list[0].dwID);
    EXPECT_EQ(104u, list[1].dwID);
    EXPECT_EQ(1, list[1].byOwned);
    EXPECT_EQ(3u, list[1].dwLevel);
    EXPECT_EQ(0, list[0].byOwned);
    EXPECT_EQ(107u, list[2].dwID);
    // Quality falls along the list and ids rise strictly within one quality, which also rules out
    // a duplicate id.
    for (size_t i = 1; i < list.size(); ++i) {
        EXPECT_GE(list[i - 1].dwQuality, list[i].dwQuality);
        if (list[i - 1].dwQuality == list[i].dwQuality) {
            EXPECT_LT(list[i - 1].dwID, list[i].dwID);
        }
        EXPECT_NE(200u, list[i].dwID);
    }
    // The eight cells of the page, each framed in its elf's quality colour
    // (the frame image, plain 0x6a5a46, tinted): a strip left of the second frame.
    for (unsigned int j = 0; j < 8; ++j) {
        SCOPED_TRACE(j);
        static const uint32_t kColour[5] = {0xFFD8CAB4u, 0xFF0096FFu, 0xFFE300E6u, 0xFFFF7800u, 0xFFFF0000u};
        // The first page holds five elves of quality 4 (103, 104, 107, 111, 115) and three of
        // quality 3. A quality above 4 would use colour 0, which keeps the index inside the array.
        const uint32_t colour = kColour[list[j].dwQuality <= 4 ? list[j].dwQuality : 0];
        const RECTF cell = hud::Rect(m_pMap, 2000 + j);
        const auto px = ReadDesignRect(cell.left + 1.0f, cell.top + 100.0f, cell.left + 9.0f, cell.top + 140.0f);
        ASSERT_FALSE(px.empty());
        const Rgba& p = px[px.size() / 2];
        // Tinting multiplies each channel: for quality 3 green is 0x78 x 0x5a / 255 = 42. The
        // tolerance of 12 takes up blending and rounding.
        EXPECT_NEAR(((colour >> 16) & 0xFF) * 0x6a / 255, p.r, 12);
        EXPECT_NEAR(((colour >> 8) & 0xFF) * 0x5a / 255, p.g, 12);
        EXPECT_NEAR((colour & 0xFF) * 0x46 / 255, p.b, 12);
    }
    // Arrows clamp at 1 and 3.
    TapAt(m_pMap, 1004);
    EXPECT_EQ(1, m_pMap->GetCurPage());
    // One tap more than needed: from page 1 the taps lead to 2 and 3, and the last must stay at 3.
    for (int i = 0; i < 3; ++i) TapAt(m_pMap, 1005);
    EXPECT_EQ(3, m_pMap->GetCurPage());
}

TEST_F(ElvesCareTest, CatalogueTapsOpenTheElfOrAPreview)
{
    m_pMap->ReadAllElvesData();
    // Quality 4 and the lowest id put 103 in the first cell; 104 and 107 keep their book
    // qualities, so they are not owned here and 107 follows.
    Hold(103, 503, 3, 2, false).nGrade = 4;
    m_pMap->Open(1, 1);
    Tick(16);
    ASSERT_EQ(103u, m_pMap->GetList()[0].dwID);
    // Slide out of the cell before release: nothing.
    const RECTF cell = hud::Rect(m_pMap, 2000);
    PressAt((cell.left + cell.right) / 2.0f, (cell.top + cell.bottom) / 2.0f);
    Tick(16);
    DragTo(cell.right + 300.0f, (cell.top + cell.bottom) / 2.0f);
    Tick(16);
    ReleaseAt(cell.right + 300.0f, (cell.top + cell.bottom) / 2.0f);
    Tick(16);
    EXPECT_FALSE(m_pAttr->IsVisible());
    // Owned: the attribute page on the main page's record, owned mode.
    TapAt(m_pMap, 2000);
    ASSERT_TRUE(m_pAttr->IsVisible());
    EXPECT_TRUE(m_pAttr->IsOwnedMode());
    EXPECT_FALSE(m_pAttr->IsBackToMain());
    // Level 3 shows that the record came from the main page, since a preview would be level 1.
    EXPECT_EQ(3u, m_pAttr->GetSpirit().dwLevel);
    m_pAttr->Close();
    // Close was called directly, without the button that brings the catalogue back, so the test
    // makes the catalogue the popup again before it taps the next cell.
    m_pMap->BeginPopup();
    // Not owned: a preview at star 1, level 1 in draw mode; one preview model,
    // replaced by the next tap.
    TapAt(m_pMap, 2001);
    ASSERT_TRUE(m_pAttr->IsVisible());
    EXPECT_FALSE(m_pAttr->IsOwnedMode());
    EXPECT_EQ(1u, m_pAttr->GetSpirit().dwStar);
    EXPECT_EQ(1u, m_pAttr->GetSpirit().dwLevel);
    EXPECT_EQ(nullptr, m_pAttr->GetSpirit().pModel);
    // The model is held by the catalogue, and the record given to the attribute page has a null
    // model, so the page does not refer to it through its copy.
    const CEffect* first = m_pMap->GetPreviewModel();
    EXPECT_NE(nullptr, first);
    m_pAttr->Close();
    m_pMap->BeginPopup();
    TapAt(m_pMap, 2002);
    // Only the presence of a model is checked. The address may equal the first one, as freed
    // memory can be handed out again.
    EXPECT_NE(nullptr, m_pMap->GetPreviewModel());
}

// ---- Shared rules ----

}  // namespace
