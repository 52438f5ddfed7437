// The mailbox as a player meets it: the list reply through the game core's
// handler, six rows a page newest first, taps on rows and buttons through SDL,
// the wrapped mail commands read back from the loopback connection, and the
// bag check before taking, on the pinned clock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "PageTap.h"
#include "PinnedTimeZone.h"
#include "SceneMsgSupport.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ItemsPageTest.h"
#include "interface/items/SeekGoodsLockPage.h"
#include "interface/items/SeekGoodsLockPage2.h"
#include "interface/social/MailListPage.h"
#include "scene/PromptGuide.h"

namespace {

// 120-byte header of the list reply: id, title at 36, times at 100 and 104, read flag at 108, goods flag at 116.
std::string MailHead(int32_t id, uint32_t read = 1, uint32_t goods = 0)
{
    MsgBytes h(0, 120);
    // The first time rises one second with the id, so a higher id is also the later mail and
    // newest-first order can be read off the ids. The second time is fixed, a day after
    // 1700000000.
    h.i32(0, id).text(36, "Mail " + std::to_string(id)).i32(100, 1700000000 + id).i32(104, 1700086400);
    return h.u32(108, read).u32(116, goods).b;
}

// Works the mail page from both ends: Feed hands server bytes to the game core's parser, and
// MailSent reads what the page sent back. m_zone is a plain member, so it lives from before SetUp
// until after TearDown and covers the whole test body.
class MailPageTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        m_page = m_pInterface->GetMailListPage();
        m_page->DeletMailInfo();
        m_page->Open();
        // A fatal failure here makes googletest skip the test body, so no test taps a page that
        // did not open; TearDown still runs.
        ASSERT_TRUE(m_page->IsVisible());
        // Only the prompts are forgotten. The list request sent by Open stays recorded, because
        // PagesOfSixNewestFirst counts it.
        ForgetPrompts();
    }
    void TearDown() override
    {
        m_pInterface->GetMsgBoxPage()->Close();
        m_page->Close();
        m_page->DeletMailInfo();
        ItemsPageTest::TearDown();
    }
    void Feed(const std::string& bytes)
    {
        // The parser takes a non-const pointer, so it gets a private copy that lives until the
        // call returns.
        std::string b = bytes;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&b[0]), static_cast<int>(b.size()));
    }
    void List(const std::vector<std::string>& headers)
    {
        // The count at 6 comes from the vector, so it matches the 120-byte records that follow:
        // two mails make 10 + 240 = 250 bytes, and an empty vector leaves the bare 10-byte head.
        MsgBytes m(45, 10);
        m.u32(6, static_cast<uint32_t>(headers.size()));
        for (const std::string& h : headers) m.append(h);
        Feed(m.b);
    }
    // 1/47: the mail's text and goods.
    void Content(int32_t id, const std::vector<std::string>& goods)
    {
        std::string json = "[";
        for (size_t i = 0; i < goods.size(); ++i) {
            json += (i ? "," : "") + GoodsJson("g" + std::to_string(i), goods[i].c_str(), {{101, 3}});
        }
        MsgBytes m(47, 382);
        m.i32(6, id).text(74, "A letter with gifts").u8(362, goods.empty() ? 0 : 1).u8(364, 1);
        // A mail without goods is the bare 382 bytes. With goods the JSON array follows and ends
        // in a zero byte, spelled std::string(1, '\0') because a "\0" literal would convert to an
        // empty string.
        Feed(goods.empty() ? m.b : m.append(json + "]").append(std::string(1, '\0')).b);
    }
    // Inner mail commands (wrapped in 1/50) of one byParam sent since the last call; forgets every sent command.
    std::vector<std::string> MailSent(uint8_t byParam)
    {
        std::vector<std::string> out;
        for (const std::string& c : SentOf(50)) {
            // The wrapper takes 14 bytes, so the inner byParam sits at 15 and the size test keeps
            // that read in range. Cutting the wrapper lets callers use the inner command's own
            // offsets: 24 bytes come back as 10.
            if (c.size() > 15 && static_cast<uint8_t>(c[15]) == byParam) out.push_back(c.substr(14));
        }
        // This drops commands of other kinds too, so a test can read only one byParam for each
        // action.
        ForgetSent();
        return out;
    }
    std::string PageText() { return m_page->GetControl(2003)->GetWindowText(); }
    void Tap(unsigned int nID) { TapAt(hud::Rect(m_page, nID)); }
    bool Shown(unsigned int nID) { return m_page->GetControl(nID)->IsVisible(); }

    CMailListPage* m_page = nullptr;
    // Mail dates are local calendar dates.
    PinnedTimeZone m_zone;
};

TEST_F(MailPageTest, PagesOfSixNewestFirst)
{
    std::vector<std::string> open = MailSent(45);
    ASSERT_EQ(open.size(), 1u) << "opening asks for the list";
    EXPECT_EQ(open[0].size(), 10u);
    EXPECT_EQ(LE32(open[0], 6), 0u);

    // Pages are the mails divided by six, rounded up and never below one: 0 and 6 give 1, 7 gives
    // 2, 13 gives 3.
    struct Case {
        int mails;
        const char* text;
    } counts[] = {{0, "1/1"}, {6, "1/1"}, {7, "1/2"}, {13, "1/3"}};
    for (const Case& c : counts) {
        std::vector<std::string> heads;
        for (int i = 1; i <= c.mails; ++i) heads.push_back(MailHead(i));
        List(heads);
        EXPECT_EQ(PageText(), c.text) << c.mails << " mails";
    }

    // Ids 1 to 7 were also among the 13 just listed, so a list merged into the old one would still
    // hold 13 mails.
    List({MailHead(1), MailHead(2), MailHead(3), MailHead(4), MailHead(5), MailHead(6), MailHead(7)});
    EXPECT_EQ(m_page->m_mapMail.size(), 7u) << "a list replaces the older one";
    // Ids run down the rows from 7 in row 0 to 2 in row 5, which leaves mail 1 alone on the second
    // page.
    EXPECT_EQ(m_page->MailOfRow(0), 7);
    EXPECT_EQ(m_page->MailOfRow(5), 2);
    Tap(2005);
    EXPECT_EQ(PageText(), "2/2");
    EXPECT_EQ(m_page->MailOfRow(0), 1);
    EXPECT_EQ(m_page->MailOfRow(1), -1);
    Tap(2005);
    EXPECT_EQ(PageText(), "2/2") << "no page after the last";

    // The delete reply of the last page's only mail moves back a page.
    Feed(MsgBytes(44, 10).i32(6, 1).b);
    EXPECT_EQ(PageText(), "1/1");
    EXPECT_EQ(m_page->MailOfRow(0), 7);
    Tap(2004);
    EXPECT_EQ(PageText(), "1/1");
}

TEST_F(MailPageTest, ARowOpensItsMailOnceAndIsReadWhenShownSelected)
{
    List({MailHead(11, 0, 0), MailHead(12, 0, 1)});
    ForgetSent();
    Tap(3000);
    std::vector<std::string> sent = MailSent(43);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 14u);
    EXPECT_EQ(LE32(sent[0], 6), 12u) << "the newest mail is the first row";
    EXPECT_EQ(LE32(sent[0], 10), 0u);
    Tap(3000);
    EXPECT_TRUE(MailSent(43).empty()) << "the selected mail is not asked again";
    Tap(3005);
    EXPECT_TRUE(MailSent(43).empty()) << "an empty row selects nothing";
    EXPECT_EQ(m_page->m_nSelectedMail, 12);

    // No 1/47 reply was fed, so the read mark depends on a frame drawn with the mail selected, not
    // on its text having come.
    Tick(16);
    EXPECT_EQ(m_page->m_mapMail.at(12).nRead, 1) << "drawn selected, it is read";
    EXPECT_EQ(m_page->m_mapMail.at(11).nRead, 0);
    // Close copies the flags to the role's mails, so they are looked up only afterwards. Mail 11
    // is the one left unread.
    m_page->Close();
    EXPECT_EQ(m_main->GetMails().at(12).byRead, 1) << "the read flag goes back to the role";
    EXPECT_EQ(m_main->GetMails().at(11).byRead, 0);
    EXPECT_EQ(m_pManager->GetPromptGuide()->GetMailListNoReadNumber(), 1u);
}

TEST_F(MailPageTest, AnOpenedMailShowsThreeGoods)
{
    List({MailHead(21, 1, 1)});
    Tap(3000);
    Content(21, {"potion_hp", "gem_red_1", "sword_01", "armor_01", "statue_01"});
    // Only three slots are drawn, so only three goods are kept.
    ASSERT_EQ(m_page->m_vShownGoods.size(), 3u);
    EXPECT_EQ(m_page->m_vShownGoods[2].strOrigName, "sword_01");
    EXPECT_TRUE(Shown(2008));
    EXPECT_TRUE(Shown(2009));
    EXPECT_EQ(m_page->m_strContent, "A letter with gifts");
    // Both times of this mail fall at 22:13 UTC, where the local date can differ by zone; the
    // pinned zone keeps the expected text the same on every machine.
    EXPECT_NE(std::string(m_page->GetControl(4004)->GetWindowText()).find("2023-11-15"), std::string::npos);
    // A filled slot opens where its goods come from.
    Tap(2000);
    EXPECT_TRUE(m_pInterface->GetSeekGoodsLockPage()->IsVisible() || m_pInterface->GetSeekGoodsLockPage2()->IsVisible());
    m_pInterface->GetSeekGoodsLockPage()->Close();
    m_pInterface->GetSeekGoodsLockPage2()->Close();
    // A second reply for the same mail, now without goods, must empty the slots and hide both
    // buttons.
    Content(21, {});
    EXPECT_TRUE(m_page->m_vShownGoods.empty());
    EXPECT_FALSE(Shown(2008));
    EXPECT_FALSE(Shown(2009));
}

// A count stands on the goods' tile: over the light tile of the sword its
// light digits read by their dark outline.
TEST_F(MailPageTest, AnAttachmentCountReadsOnALightTile)
{
    List({MailHead(21, 1, 1)});
    Tap(3000);
    Content(21, {"sword_01"});
    ASSERT_EQ(m_page->m_vShownGoods.size(), 1u);
    Tick(16);
    const RECTF slot = hud::Rect(m_page, 2000);
    int nDark = 0;
    for (float y = slot.top + 5.0f; y < slot.bottom - 5.0f; y += 1.0f) {
        for (float x = slot.left + 5.0f; x < slot.right - 5.0f; x += 1.0f) {
            int px = 0, py = 0;
            DesignToWindowPixel(x, y, &px, &py);
            // Window pixels count down from the top while readPixel counts up from the bottom, so
            // the row is flipped: py 0 reads row kHeight - 1.
            const Rgba p = GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py);
            nDark += p.r < 70 && p.g < 70 && p.b < 70 ? 1 : 0;
        }
    }
    EXPECT_GT(nDark, 80) << "the count's outline";
}

// The count keeps off the goods' sign, which the sample tiles draw in their
// middle: counts of 1 and 88 differ only outside the middle of the slot.
TEST_F(MailPageTest, AnAttachmentCountLeavesTheSignClear)
{
    List({MailHead(21, 1, 1)});
    Tap(3000);
    Content(21, {"potion_hp", "gem_red_1", "sword_01"});
    ASSERT_EQ(m_page->m_vShownGoods.size(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        const RECTF slot = hud::Rect(m_page, 2000 + i);
        // Reads the slot row by row. The comparison below walks the same bounds in the same steps,
        // so index k names the same point in both frames.
        auto read = [&] {
            std::vector<Rgba> out;
            for (float y = slot.top + 1.0f; y < slot.bottom - 1.0f; y += 1.0f) {
                for (float x = slot.left + 1.0f; x < slot.right - 1.0f; x += 1.0f) {
                    int px = 0, py = 0;
                    DesignToWindowPixel(x, y, &px, &py);
                    out.push_back(GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py));
                }
            }
            return out;
        };
        // The count is set directly and nothing else is changed between the two frames, so a
        // differing pixel belongs to the digits.
        m_page->m_vShownGoods[i].nCount = 1;
        Tick(16);
        const std::vector<Rgba> one = read();
        m_page->m_vShownGoods[i].nCount = 88;
        Tick(16);
        const std::vector<Rgba> many = read();
        ASSERT_EQ(one.size(), many.size());
        const float w = slot.right - slot.left, h = slot.bottom - slot.top;
        int nInSign = 0, nChanged = 0;
        size_t k = 0;
        for (float y = slot.top + 1.0f; y < slot.bottom - 1.0f; y += 1.0f) {
            for (float x = slot.left + 1.0f; x < slot.right - 1.0f; x += 1.0f, ++k) {
                const Rgba& a = one[k];
                const Rgba& b = many[k];
                // The three channel differences are summed, and up to 60 is taken as no change: 20
                // in each channel is skipped, 21 in each is counted.
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 60) continue;
                ++nChanged;
                // Positions are fractions of the slot. In a slot 100 units square the sign's area
                // is x 25 to 75 and y 30 to 78, edges excluded.
                const float fx = (x - slot.left) / w, fy = (y - slot.top) / h;
                nInSign += fx > 0.25f && fx < 0.75f && fy > 0.3f && fy < 0.78f ? 1 : 0;
            }
        }
        // Without this check a count that is not drawn at all would pass the next one.
        EXPECT_GT(nChanged, 20) << "slot " << i << ": the count is drawn";
        EXPECT_EQ(nInSign, 0) << "slot " << i << ": the count crosses the sign";
    }
}

TEST_F(MailPageTest, TakingChecksTheBag)
{
    // Gold and exp go through with no slot at all, while the potion and the gem need room in the
    // bag.
    struct Case {
        const char* name;
        std::vector<std::string> goods;
        int bags;  // 16 slots each, all empty
        bool taken;
    } cases[] = {
        {"goods with a full bag", {"potion_hp", "gold"}, 0, false},
        {"only gold and exp with a full bag", {"gold", "exp"}, 0, true},
        {"two goods, one slot short", {"potion_hp", "gem_red_1"}, 0, false},
        {"goods with room", {"potion_hp", "gem_red_1", "money"}, 1, true},
    };
    for (const Case& c : cases) {
        m_main->SaveVarInt("BAG_COUNT", c.bags);
        List({MailHead(31, 1, 1)});
        // The same mail id is used in each round, and tapping a mail that is still selected does
        // not open it again.
        m_page->ResetSelected();
        Tap(3000);
        Content(31, c.goods);
        ForgetSent();
        ForgetPrompts();
        Tap(2008);
        std::vector<std::string> sent = MailSent(42);
        EXPECT_EQ(sent.size(), c.taken ? 1u : 0u) << c.name;
        EXPECT_EQ(Prompted(11316), !c.taken) << c.name;
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].size(), 18u);
            EXPECT_EQ(static_cast<int32_t>(LE32(sent[0], 6)), -1);
            EXPECT_EQ(LE32(sent[0], 10), 31u);
            EXPECT_EQ(LE32(sent[0], 14), 0u);
        }
    }
    Tap(2009);
    std::vector<std::string> all = MailSent(42);
    ASSERT_EQ(all.size(), 1u) << "take all";
    EXPECT_EQ(static_cast<int32_t>(LE32(all[0], 10)), -1);
    // The same -1 as in the single take, seen as unsigned. The mail id at 10 is what differs: 31
    // for one mail, -1 for all.
    EXPECT_EQ(LE32(all[0], 6), 0xFFFFFFFFu);
    // Taking all checks the bag too.
    m_main->SaveVarInt("BAG_COUNT", 0);
    ForgetPrompts();
    Tap(2009);
    EXPECT_TRUE(MailSent(42).empty());
    EXPECT_TRUE(Prompted(11316));
}

TEST_F(MailPageTest, DeletingOneAndAll)
{
    // The empty mailbox is checked before the selection: with no mails and nothing selected,
    // delete answers 10765 and not 10757.
    struct Refusal {
        const char* name;
        std::vector<std::string> heads;
        unsigned int button;
        int notice;
    } refusals[] = {
        {"delete with no mails", {}, 2006, 10765},
        {"delete all with no mails", {}, 2007, 10762},
        {"take with no mails", {}, 2008, 10766},
        {"delete without a selection", {MailHead(41)}, 2006, 10757},
        {"take without a selection", {MailHead(41)}, 2008, 10758},
    };
    for (const Refusal& r : refusals) {
        List(r.heads);
        m_page->ResetSelected();
        m_page->GetControl(2008)->ShowWindow(true);  // the take button as an opened mail shows it
        ForgetPrompts();
        Tap(r.button);
        EXPECT_TRUE(Prompted(r.notice)) << r.name;
        EXPECT_TRUE(MailSent(44).empty()) << r.name;
    }

    // Three plain mails and one with goods: three deletes, and the kept one is named.
    List({MailHead(51), MailHead(52, 1, 1), MailHead(53), MailHead(54)});
    ForgetSent();
    Tap(2007);
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    EXPECT_EQ(box->m_strText, Text(10761));
    ASSERT_NE(box->m_pfnYes, nullptr);
    // The answer function is called directly instead of tapping the box's button, hence the null
    // check before it.
    box->m_pfnYes(nullptr);
    std::vector<std::string> sent = MailSent(44);
    ASSERT_EQ(sent.size(), 3u);
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].size(), 10u);
        EXPECT_NE(LE32(sent[i], 6), 52u);
    }
    EXPECT_TRUE(Prompted(11321));

    // One mail: the question names its goods; yes deletes it.
    Tap(3000);  // 54, plain
    ForgetSent();
    Tap(2006);
    EXPECT_EQ(box->m_strText, Text(10760));
    box->m_pfnYes(nullptr);
    sent = MailSent(44);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(LE32(sent[0], 6), 54u);
    // The selection is cleared on sending, without waiting for the server's reply.
    EXPECT_EQ(m_page->m_nSelectedMail, -1);
    EXPECT_TRUE(Prompted(10763));
}

}  // namespace
