// Hire messages through the real dispatch: the hired mercenary (into the
// scene under AI 99, or only onto the portraits), the hireable list and the
// hire-out status read from zlib streams that may end early, star players,
// market, history, revive, dismissal, price, income, the star-player
// challenge, and damaged messages that change nothing.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FeatureMsgSupport.h"
#include "game/GameManager.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/generals/MercenaryListPage.h"
#include "interface/generals/MercenaryPage1.h"
#include "interface/generals/MercenaryPage2.h"
#include "interface/hud/MercenaryNameBarPage.h"
#include "scene/OfflinePlayer.h"
#include "vxTime.h"

namespace {

// Builds the smallest role these tests decode: identity, occupation and level, plus HP 5000 and MP
// 300 as variables. The name is pasted in unescaped, so it must not contain quotes or backslashes.
std::string Role(uint32_t id, const std::string& name)
{
    return "{\"rolebase\":{\"rname\":\"" + name + "\",\"roleid\":" + std::to_string(id) +
           ",\"accid\":1,\"datainit\":1,\"occ\":2,\"level\":15},\"svars\":{\"vars\":["
           "{\"varsname\":\"PLAYER_HP\",\"varvalue\":5000},{\"varsname\":\"PLAYER_MP\",\"varvalue\":300}]}}";
}

// Builds the 1/98 message: mode, dead and timed-out flags as single bytes at 6, 7 and 8, the
// compressed length at 19 and the stream from 23. The offsets are packed without alignment.
MsgBytes Hired(uint8_t mode, bool dead, bool timedOut, const std::string& json)
{
    const std::string z = Deflate(json);
    MsgBytes m(98, 23);
    m.u8(6, mode).u8(7, dead ? 1 : 0).u8(8, timedOut ? 1 : 0).u32(9, 20).u32(13, 50).u8(17, 1).u8(18, 1);
    m.u32(19, static_cast<uint32_t>(z.size())).append(z);
    return m;
}

// Stream pieces: a 32-bit value, a byte, a length-prefixed string.
std::string U32(uint32_t v) { return MsgBytes(0, 4).u32(0, v).b; }
std::string Byte(uint8_t v) { return std::string(1, static_cast<char>(v)); }
// The length counts the characters only; no terminating zero follows the text.
std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s; }

// The count is passed apart from the stream, so a test can make the two disagree. Only the
// compressed length is always right.
MsgBytes HireList(int32_t count, const std::string& stream)
{
    const std::string z = Deflate(stream);
    MsgBytes m(104, 14);
    m.i32(6, count).u32(10, static_cast<uint32_t>(z.size())).append(z);
    return m;
}

// One entry of the hireable list: the money price, the gold price and the power, 12 bytes in all,
// then the role as a length-prefixed string.
std::string ListEntry(uint32_t first, uint32_t second, int32_t power, const std::string& json)
{
    // The power goes through an unsigned cast, which keeps its bits, so a negative power can be
    // written as well.
    return U32(first) + U32(second) + U32(static_cast<uint32_t>(power)) + Str(json);
}

// 1/105 with elapsed seconds, a mercenary count, used of max, and the stream.
MsgBytes HireStatus(int32_t elapsed, int32_t count, uint32_t used, uint32_t max, const std::string& stream)
{
    const std::string z = Deflate(stream);
    MsgBytes m(105, 49);
    // Nearly every field gets a number of its own, several of them equal to their offset (14, 18,
    // 23), so a value read from the wrong place shows up in the status test.
    m.i32(6, 61).i32(10, 62).i32(14, 14).i32(18, 18).u8(22, 1).i32(23, 23).u8(27, 3).u8(28, 2);
    m.i32(29, elapsed).i32(33, count).u32(37, used).u32(41, max).u32(45, static_cast<uint32_t>(z.size())).append(z);
    return m;
}

// One hired mercenary of the status stream: hp, a filler byte, the re-hire currency flag, the
// re-hire price, the revive price and the remaining seconds, 18 bytes before the role string. None
// of the tests here checks the 0xEE.
std::string StatusEntry(uint32_t first, uint8_t kind, uint32_t second, uint32_t third, int32_t remain,
                        const std::string& json)
{
    return U32(first) + Byte(0xEE) + Byte(kind) + U32(second) + U32(third) + U32(static_cast<uint32_t>(remain)) +
           Str(json);
}

// An 86-byte market entry (87 with the unread byte of 1/110).
std::string Market(uint32_t id, const std::string& name, size_t size)
{
    // The name field takes bytes 0 to 63 and the id follows at 64. The last value ends at 86, so
    // an entry of 87 differs only by one byte at its end, which stays unset.
    MsgBytes r(0, size);
    r.text(0, name).u32(64, id).u8(68, 3).u32(69, 1001).i32(73, -2).i32(77, 77).u8(81, 0xFF).i32(82, 820);
    return r.b;
}

// Feeds hire messages and reads four pages: the hireable list, the hire-out page, the star market
// and the portraits. Their contents are emptied on both sides of a test, as the checks count
// entries and expect empty slots.
class HireMsgTest : public FeatureMsgTest {
protected:
    void SetUp() override
    {
        FeatureMsgTest::SetUp();
        m_pList = m_pInterface->GetMercenaryListPage();
        m_pHire = m_pInterface->GetMercenaryPage1();
        m_pMarket = m_pInterface->GetMercenaryPage2();
        m_pBar = m_pInterface->GetMercenaryNameBarPage();
        // The list and its received flag are reset separately, because the tests tell an empty
        // list that arrived from no list at all.
        m_pList->ClearMercenaryList();
        m_pList->listReceived = false;
        m_pHire->DeleteSlotPlayers();
        m_pHire->m_data = CMercenaryPage1::PLAYERDATA();
        m_pHire->m_vRecord.clear();
        // The hire-out page keeps its players only while it was opened.
        m_pHire->openRequested = 0;
        m_pMarket->Reset();
        m_pMarket->lastFightTime = 0;
        m_pBar->Reset();
    }
    void TearDown() override
    {
        m_pList->ClearMercenaryList();
        m_pHire->Close();
        m_pHire->DeleteSlotPlayers();
        m_pHire->openRequested = -1;
        // Drops the opponent that a challenge test leaves on the market page; the damaged-message
        // test expects none to be set.
        m_pMarket->SetTiaoZhanMingXingPlayer(nullptr);
        m_pBar->Reset();
        // Both are globals that the star challenge sets, so they would otherwise carry a pending
        // scene change into the next test.
        g_changeScene = false;
        g_sceneID = 0;
        FeatureMsgTest::TearDown();
    }

    // Borrowed from the interface in SetUp; the fixture resets these pages but does not delete
    // them.
    CMercenaryListPage* m_pList = nullptr;
    CMercenaryPage1* m_pHire = nullptr;
    CMercenaryPage2* m_pMarket = nullptr;
    CMercenaryNameBarPage* m_pBar = nullptr;

    // Listed players of the list page, in display order.
    std::vector<uint32_t> Listed() const
    {
        std::vector<uint32_t> ids;
        for (const auto& e : m_pList->m_entry) {
            // Slots without a player are skipped, so the size of the result is the number of
            // mercenaries listed, and their order is kept.
            if (e.player) ids.push_back(e.player->GetID());
        }
        return ids;
    }
    size_t Stars() const
    {
        size_t n = 0;
        // A star slot counts as used when it has a name, so test entries need a non-empty one.
        for (const auto& s : m_pMarket->m_star) n += s.name.empty() ? 0 : 1;
        return n;
    }
    // Seconds left of a hired slot, as the page counts them.
    int32_t SlotSecondsLeft(int i) const
    {
        // The times are in milliseconds. The difference is made signed before the division, which
        // cuts towards zero: 60000 gives 60, and anything within a second of now, before or after,
        // gives 0.
        return static_cast<int32_t>(m_pHire->m_slot[i].endTime - vx::time::GetCurTime()) / 1000;
    }
};

}  // namespace

// ---- 1/98 ----

TEST_F(HireMsgTest, HiredMercenaryJoinsTheSceneOnlyInModeOneAlive)
{
    // Mode 1 puts the mercenary into the scene and onto the portraits only if it is neither dead
    // nor timed out. Mode 0 uses the portraits alone, and here only for a dead one. In the
    // remaining cases the decoded player is released.
    struct Case {
        const char* name;
        uint8_t mode;
        bool dead;
        bool timedOut;
        bool inScene;
        bool portrait;
    } cases[] = {
        {"mode 1, alive: fights in the scene", 1, false, false, true, true},
        {"mode 1, dead: released, portraits unchanged", 1, true, false, false, false},
        {"mode 1, timed out: released", 1, false, true, false, false},
        {"mode 0, dead: only the portraits", 0, true, false, false, true},
        {"mode 0, alive: released", 0, false, false, false, false},
    };
    uint32_t id = 7100;
    for (const Case& c : cases) {
        m_pBar->Reset();
        // A new id for every case, so neither the scene lookup nor the stored id can be met by the
        // mercenary of an earlier case.
        ++id;
        Feed(Hired(c.mode, c.dead, c.timedOut, Role(id, "Briar")));
        // The id is recorded in all five cases, even where the player object itself is released.
        EXPECT_EQ(m_pPlayer->m_dwHiredMercenaryID, id) << c.name;
        // An empty portrait reports id 0.
        EXPECT_EQ(m_pBar->GetMercenaryID(0), c.portrait ? id : 0u) << c.name;
        CPlayer* hired = m_pScene->GetPlayerByID(id);
        // Stops the test if a mercenary is missing or present against expectation; the line after
        // it then skips the cases that rightly have none, so the checks below never use a null
        // pointer.
        ASSERT_EQ(hired != nullptr, c.inScene) << c.name;
        if (!hired) continue;
        EXPECT_EQ(hired->GetAAI().GetAIID(), COfflinePlayer::kAIID) << c.name;
        EXPECT_EQ(hired->IsHiredShape(), 1);
        EXPECT_GT(hired->GetMaxHP(), 0u);
        // The final HP has been worked out by now and equals the maximum; the two checks below
        // then require the mercenary to arrive with full HP and MP.
        EXPECT_EQ(hired->GetMaxHP(), hired->GetFinalHP());
        EXPECT_EQ(hired->GetHP(), hired->GetMaxHP());
        EXPECT_EQ(hired->GetMP(), hired->GetMaxMP());
        EXPECT_EQ(hired->GetVarInt("TMP_HITDOWNALL"), 1);
        EXPECT_LT(std::abs(hired->GetPosX() - m_pPlayer->GetPosX()), 1.5f) << "placed beside the main player";
    }
}

TEST_F(HireMsgTest, HiredMercenaryThatDoesNotDecodeIsDropped)
{
    // Mode 1 with a living mercenary is the case that normally reaches the scene, so only the
    // decoding can stop it. The first text is valid JSON with an empty role, the second is not
    // JSON at all.
    Feed(Hired(1, false, false, "{\"rolebase\":{}}"));
    Feed(Hired(1, false, false, "not json"));
    // Unlike a mercenary that decodes and is then released, one that fails to decode does not even
    // leave its id.
    EXPECT_EQ(m_pPlayer->m_dwHiredMercenaryID, 0u);
    EXPECT_EQ(m_pBar->GetMercenaryID(0), 0u);
}

// ---- Streams ----

TEST_F(HireMsgTest, HireableListKeepsFiveAndSkipsWhatDoesNotDecode)
{
    std::string stream;
    for (uint32_t i = 0; i < 6; ++i) {
        // Powers rise with the index from 3000 to 3005, so arrival order is the reverse of display
        // order.
        stream += ListEntry(10 + i, 20 + i, 3000 + static_cast<int32_t>(i), Role(7200 + i, "P"));
    }
    stream += ListEntry(1, 2, 3, "{}");
    Feed(HireList(7, stream));
    // Shown by power, the strongest first.
    EXPECT_EQ(Listed(), (std::vector<uint32_t>{7204, 7203, 7202, 7201, 7200}));
    EXPECT_TRUE(m_pList->listReceived);
    // The last place shows the weakest, player 7200, which was entry 0 with prices 10 and 20.
    // Prices must move along with their player when the list is sorted.
    EXPECT_EQ(m_pList->m_entry[4].moneyPrice, 10);
    EXPECT_EQ(m_pList->m_entry[4].goldPrice, 20);
    EXPECT_EQ(m_pList->m_entry[0].player->GetVarInt("PLAYER_POWER"), 3004);
}

TEST_F(HireMsgTest, HireableListStreamEndingEarly)
{
    // The count is only an upper bound: reading ends at the stream's end, and entries completed
    // before that are kept. In the first case the second entry has 8 of its 12 value bytes, so it
    // is dropped and one stays listed. In the fourth, the text claims 5000 characters and has one.
    struct Case {
        const char* name;
        int32_t count;
        std::string stream;
        size_t listed;
    } cases[] = {
        {"second entry cut inside its values", 2, ListEntry(1, 2, 3, Role(7301, "A")) + U32(9) + U32(8), 1},
        {"count past the stream", 3, ListEntry(1, 2, 3, Role(7301, "A")), 1},
        {"count 2^31 - 1 over one entry", 0x7FFFFFFF, ListEntry(1, 2, 3, Role(7301, "A")), 1},
        {"string length past the stream", 1, U32(1) + U32(2) + U32(3) + U32(5000) + "{", 0},
        {"negative count", -1, ListEntry(1, 2, 3, Role(7301, "A")), 0},
    };
    for (const Case& c : cases) {
        // The cases run without clearing in between. The fourth expects 0 right after the third
        // listed one player, so each list replaces the last one even when nothing in it can be
        // read.
        Feed(HireList(c.count, c.stream));
        EXPECT_EQ(Listed().size(), c.listed) << c.name;
        EXPECT_TRUE(m_pList->listReceived) << c.name;
    }
}

TEST_F(HireMsgTest, HireOutStatusAndTheFirstTwoMercenaries)
{
    // The time left is remaining less elapsed, not below 0: 100 - 150 gives 0 and 100 - 10 gives
    // 90. In the last case INT32_MIN + 1 less 1 is exactly INT32_MIN, the lowest value that still
    // fits. The used count is capped by the maximum, so 7 of 5 is stored as 5.
    struct Case {
        const char* name;
        int32_t elapsed;
        uint32_t used;
        uint32_t max;
        int32_t remain;
        int32_t expectRemain;
        uint32_t expectUsed;
    } cases[] = {
        {"100 remaining, 150 elapsed", 150, 2, 5, 100, 0, 2},
        {"used 7 of 5", 10, 7, 5, 100, 90, 5},
        {"remaining far below zero", 1, 0, 5, INT32_MIN + 1, 0, 0},
    };
    for (const Case& c : cases) {
        // Three complete entries with a count of 3, while the page is checked for two. The first
        // one carries the time of the case, the other two a fixed 500.
        const std::string stream = StatusEntry(11, 4, 12, 13, c.remain, Role(7401, "A")) +
                                   StatusEntry(21, 5, 22, 23, 500, Role(7402, "B")) +
                                   StatusEntry(31, 6, 32, 33, 500, Role(7403, "C"));
        Feed(HireStatus(c.elapsed, 3, c.used, c.max, stream));
        const CMercenaryPage1::PLAYERDATA& d = m_pHire->m_data;
        EXPECT_EQ(d.priceFlag, 1) << c.name;
        EXPECT_EQ(d.editFlag, 2) << c.name;
        EXPECT_EQ(d.starFlag, 3) << c.name;
        EXPECT_EQ(d.rank, 61u) << c.name;
        EXPECT_EQ(d.count, 62u) << c.name;
        EXPECT_EQ(d.used, c.expectUsed) << c.name;
        EXPECT_EQ(d.limit, c.max) << c.name;
        // These three come from offsets 23, 18 and 14 and carry those numbers as values, so gold
        // and money income cannot be swapped unnoticed.
        EXPECT_EQ(d.price, 23u) << c.name;
        EXPECT_EQ(d.goldIncome, 18u) << c.name;
        EXPECT_EQ(d.moneyIncome, 14u) << c.name;
        // Both slots are asserted before their players are used below.
        ASSERT_NE(m_pHire->m_slot[0].player, nullptr) << c.name;
        ASSERT_NE(m_pHire->m_slot[1].player, nullptr) << c.name;
        EXPECT_EQ(m_pHire->m_slot[0].player->GetID(), 7401u) << c.name;
        EXPECT_EQ(m_pHire->m_slot[1].player->GetID(), 7402u) << c.name << ": the third is not read";
        EXPECT_EQ(SlotSecondsLeft(0), c.expectRemain) << c.name;
        EXPECT_EQ(m_pHire->m_slot[0].hp, 11) << c.name;
        EXPECT_EQ(m_pHire->m_slot[0].reHireInGold, 4) << c.name;
        EXPECT_EQ(m_pHire->m_slot[0].reHirePrice, 12u) << c.name;
        EXPECT_EQ(m_pHire->m_slot[0].revivePrice, 13u) << c.name;
    }
}

TEST_F(HireMsgTest, HireOutStatusShownEvenWhenTheMercenariesDoNotInflate)
{
    MsgBytes m = HireStatus(0, 1, 1, 5, "");
    // Keeps the 49-byte status and swaps the stream for four bytes that are not zlib, with the
    // length set to match. The message is thus complete, and only inflating it can fail.
    m.u32(45, 4).resize(49).append("zzzz");
    Feed(m);
    // The status part is applied although the stream is unusable, so the two do not stand or fall
    // together.
    EXPECT_EQ(m_pHire->m_data.rank, 61u);
    EXPECT_EQ(m_pHire->m_slot[0].player, nullptr);
    // A count of 2^31 - 1 over a spent stream ends with it.
    Feed(HireStatus(0, 0x7FFFFFFF, 1, 5, StatusEntry(1, 1, 1, 1, 9, "{}")));
    EXPECT_EQ(m_pHire->m_slot[0].player, nullptr);
}

// ---- Lists and small answers ----

TEST_F(HireMsgTest, StarPlayersMarketAndHistory)
{
    // The header holds the server time, the last fight time and the count, 18 bytes, followed by
    // entries of 86 bytes. Six are sent for five places.
    MsgBytes stars(106, 18);
    stars.u32(6, 1700000000).u32(10, 1699990000).u32(14, 6);
    for (uint32_t i = 0; i < 6; ++i) stars.append(Market(7500 + i, "Star" + std::to_string(i), 86));
    Feed(stars);
    EXPECT_EQ(m_pManager->m_dwServerTimeAtSync, 1700000000u);
    // The page stores the time of the message plus 1800 seconds.
    EXPECT_EQ(m_pMarket->lastFightTime, 1699990000 + 1800);
    ASSERT_EQ(Stars(), 5u) << "five slots";
    const CMercenaryPage2::tagMingXingMercenaryInfo& s = m_pMarket->m_star[0];
    // Slot 0 holds the first entry sent, so the sixth is the one left out.
    EXPECT_EQ(s.roleId, 7500u);
    EXPECT_EQ(s.name, "Star0");
    EXPECT_EQ(s.power, -2);
    EXPECT_EQ(s.level, 77);
    EXPECT_EQ(s.goldValue, 0) << "a currency other than 0 and 1 sets no value";
    EXPECT_EQ(s.moneyValue, 0);
    EXPECT_EQ(m_pMarket->m_row[0].star.roleId, 7500u);

    // Byte 1 leaves the stored time alone. Byte 0 sets the time to 0, and since the same 1800
    // seconds are added the field reads 1800, not 0.
    Feed(MsgBytes(116, 7).u8(6, 1));
    EXPECT_EQ(m_pMarket->lastFightTime, 1699990000 + 1800);
    Feed(MsgBytes(116, 7).u8(6, 0));
    EXPECT_EQ(m_pMarket->lastFightTime, 1800);

    MsgBytes market(110, 10);
    market.u32(6, 2).append(Market(7601, "Ann", 87)).append(Market(7602, "Bo", 87));
    Feed(market);
    ASSERT_EQ(m_pMarket->m_list.size(), 2u);
    // The second entry starts 87 bytes after the first. Its name and id come out right only if the
    // extra byte is stepped over.
    EXPECT_EQ(m_pMarket->m_list.back().name, "Bo");
    EXPECT_EQ(m_pMarket->m_list.back().roleId, 7602u);
    EXPECT_EQ(m_pMarket->m_list.back().level, 77);

    MsgBytes history(107, 10);
    history.u32(6, 2);
    // A record is 77 bytes: 72 for the name, one for the kind and four for the value.
    history.append(MsgBytes(0, 77).text(0, "Ann").u8(72, 1).u32(73, 300).b);
    // The name fills all 72 bytes, and the kind follows at once. Reading up to a zero byte would
    // run on into the kind and value, so the copy has to stop at the field's end.
    history.append(MsgBytes(0, 77).text(0, std::string(72, 'n')).u8(72, 2).u32(73, 400).b);
    Feed(history);
    ASSERT_EQ(m_pHire->m_vRecord.size(), 2u);
    EXPECT_EQ(m_pHire->m_vRecord[0].name, "Ann");
    EXPECT_EQ(m_pHire->m_vRecord[0].kind, 1);
    EXPECT_EQ(m_pHire->m_vRecord[0].value, 300u);
    EXPECT_EQ(m_pHire->m_vRecord[1].name, std::string(72, 'n')) << "a full name field without its zero";
    EXPECT_TRUE(m_pHire->recordView);
}

TEST_F(HireMsgTest, ReviveDismissPriceAndIncome)
{
    // A fallen mercenary (hp 0) revived, re-hired with a negative time left, dismissed.
    Feed(HireStatus(0, 1, 1, 5, StatusEntry(0, 1, 1, 1, 9, Role(7701, "A"))));
    ASSERT_NE(m_pHire->m_slot[0].player, nullptr);
    // The slot states seen in this test are 2 for a fallen mercenary, 1 for a living one and 0 for
    // an empty slot.
    EXPECT_EQ(m_pHire->m_slot[0].state, 2u);
    Feed(MsgBytes(108, 10).u32(6, 7701));
    EXPECT_EQ(m_pHire->m_slot[0].state, 1u);
    // The message names only the player, so the restored hp is taken from that player's own
    // maximum.
    EXPECT_EQ(m_pHire->m_slot[0].hp, static_cast<int32_t>(m_pHire->m_slot[0].player->GetMaxHP()));
    // The time left is the second value less the third. Here 5 - 6 would be -1 and must not put
    // the end into the past; the next message gives 70 - 10 = 60.
    Feed(MsgBytes(118, 18).u32(6, 7701).u32(10, 5).u32(14, 6));
    EXPECT_EQ(SlotSecondsLeft(0), 0) << "5 - 6 seconds: ends now";
    Feed(MsgBytes(118, 18).u32(6, 7701).u32(10, 70).u32(14, 10));
    EXPECT_EQ(SlotSecondsLeft(0), 60);
    Feed(MsgBytes(109, 10).u32(6, 7701));
    EXPECT_EQ(m_pHire->m_slot[0].player, nullptr);
    EXPECT_EQ(m_pHire->m_slot[0].state, 0u);

    // The price is held between 100 and 999999: 5 is raised, 5000 is kept and 2000000 is lowered.
    for (auto pair : {std::make_pair(5u, 100u), std::make_pair(5000u, 5000u), std::make_pair(2000000u, 999999u)}) {
        Feed(MsgBytes(111, 10).u32(6, pair.first));
        EXPECT_EQ(m_pHire->m_data.price, pair.second) << pair.first;
    }
    // The message carries the very amounts held here, 40 and 900, and both must read 0 afterwards.
    m_pHire->m_data.goldIncome = 40;
    m_pHire->m_data.moneyIncome = 900;
    Feed(MsgBytes(113, 14).u32(6, 40).u32(10, 900));
    EXPECT_EQ(m_pHire->m_data.goldIncome, 0u);
    EXPECT_EQ(m_pHire->m_data.moneyIncome, 0u);
}

TEST_F(HireMsgTest, StarChallengeAsksForTheArenaScene)
{
    const std::string z = Deflate(Role(7801, "Star"));
    // The compressed length goes to offset 10 and the stream starts at 14; the four bytes from
    // offset 6 are left unset.
    auto challenge = [&](const std::string& zip) {
        return MsgBytes(114, 14).u32(10, static_cast<uint32_t>(zip.size())).append(zip);
    };
    Feed(challenge(z));
    ASSERT_NE(m_pMarket->GetChallengedPlayer(), nullptr);
    EXPECT_EQ(m_pMarket->GetChallengedPlayer()->GetID(), 7801u);
    EXPECT_TRUE(m_pMarket->challengePending);
    // The enemy HP page must already know the opponent's id while the scene change is only
    // requested.
    EXPECT_EQ(m_pInterface->GetJingJiChangEnemyHpPage()->m_dwEnemyID, 7801u);
    EXPECT_TRUE(g_changeScene);
    EXPECT_EQ(g_sceneID, 1110);
    // A second challenge before the fight replaces the first (no leak under ASan).
    Feed(challenge(Deflate(Role(7802, "Star2"))));
    EXPECT_EQ(m_pMarket->GetChallengedPlayer()->GetID(), 7802u);
    // Already in scene 1110: the opponent is released.
    g_changeScene = false;
    // With the player already in the arena scene, a challenge must neither replace the stored
    // opponent nor ask for another scene change.
    m_pScene->SetID(1110);
    Feed(challenge(Deflate(Role(7803, "Star3"))));
    // The scene id is put back right after the message, before the checks, so the rest of the test
    // runs with the usual scene.
    m_pScene->SetID(1000);
    EXPECT_EQ(m_pMarket->GetChallengedPlayer()->GetID(), 7802u);
    EXPECT_FALSE(g_changeScene);
}

// ---- Damaged messages ----

TEST_F(HireMsgTest, DamagedMessagesChangeNothing)
{
    const std::string role = Role(7901, "A");
    // Sizes are cut just short, such as 85 of 86 bytes for a star or 76 of 77 for a history
    // record. The large numbers aim at 32-bit sums: 14 + (2^32 - 1) wraps to 13, and 2^31 entries
    // of 86 bytes wrap to 0, both of which would seem to fit.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"1/98 compressed length past the message", Hired(1, false, false, role).u32(19, 100000).b},
        {"1/98 cut before its length", MsgBytes(98, 20).u8(6, 1).b},
        {"1/98 not zlib", MsgBytes(98, 27).u8(6, 1).u32(19, 4).text(23, "abcd").b},
        {"1/104 compressed length 2^32-1", HireList(1, ListEntry(1, 2, 3, role)).u32(10, 0xFFFFFFFFu).b},
        {"1/104 not zlib", MsgBytes(104, 18).u32(6, 1).u32(10, 4).text(14, "abcd").b},
        {"1/105 cut inside the status", MsgBytes(105, 40).b},
        {"1/106 count past the entries", MsgBytes(106, 18).u32(14, 1).append(std::string(85, 'x')).b},
        {"1/106 count 2^31", MsgBytes(106, 18).u32(14, 0x80000000u).b},
        {"1/107 count past the records", MsgBytes(107, 10).u32(6, 1).append(std::string(76, 'x')).b},
        {"1/110 count past the entries", MsgBytes(110, 10).u32(6, 1).append(std::string(86, 'x')).b},
        {"1/110 count 2^32-1", MsgBytes(110, 10).u32(6, 0xFFFFFFFFu).b},
        {"1/111 without the price", MsgBytes(111, 8).b},
        {"1/113 without the total", MsgBytes(113, 12).b},
        {"1/114 length past the message", MsgBytes(114, 20).u32(10, 64).b},
        {"1/116 empty", MsgBytes(116, 6).b},
    };
    // Stored as 5 + 1800 = 1805, a value that the cut 1/116 and the rejected star lists must leave
    // as it is.
    m_pMarket->SetLastFightTime(5);
    m_pHire->m_data = CMercenaryPage1::PLAYERDATA();
    for (const Case& c : cases) {
        Feed(c.bytes);
        EXPECT_EQ(m_pPlayer->m_dwHiredMercenaryID, 0u) << c.name;
        EXPECT_EQ(m_pScene->GetPlayerByID(7901), nullptr) << c.name;
        // A stream that cannot be inflated does not count as a received list, whereas one that
        // inflates and then ends early does.
        EXPECT_FALSE(m_pList->listReceived) << c.name;
        // A status cut inside its 49 bytes applies nothing, not even the leading fields that did
        // arrive.
        EXPECT_EQ(m_pHire->m_data.rank, 0u) << c.name;
        EXPECT_EQ(Stars(), 0u) << c.name;
        EXPECT_TRUE(m_pMarket->m_list.empty()) << c.name;
        EXPECT_TRUE(m_pHire->m_vRecord.empty()) << c.name;
        // Default data already holds the lowest price, so a 1/111 without its value must not
        // disturb it.
        EXPECT_EQ(m_pHire->m_data.price, CMercenaryPage1::kMinPrice) << c.name;
        EXPECT_EQ(m_pMarket->GetChallengedPlayer(), nullptr) << c.name;
        EXPECT_EQ(m_pMarket->lastFightTime, 1805) << c.name;
    }
}
