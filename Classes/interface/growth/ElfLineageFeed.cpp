// Spirit lineage page: the feed list (right panel 5) with its ordering,
// marking and the feed request (sub-id 4), and the advance materials (right
// panel 6).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/growth/ElfLineageMainPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Spirit.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace {

// Builds the feed list from the bag, orders and draws it, lets touches mark items, and sends the
// marked ids to the server; it also parses, draws and answers touches on the advance materials.
// FillFeedList collects, GetBackPackEquipment orders and sets the scrollbar, FeedTouchBegan and
// FeedTouchEnded lead to MarkFeedItem, and SpiritFeed sends. The money and experience totals are
// rebuilt while the list is drawn, so ElfFeeding has to run before SpiritFeed or FeedButton can
// use them. Message boxes answer later through free functions, which find the page again through
// the interface.
constexpr float kFeedRow = 96.0f;
constexpr size_t kGoodsIDField = 64;
constexpr int kSpiritExpItem = 15;

using pages::Main;

// Looks the item up afresh by its id, because list entries hold ids and not pointers: an item that
// has left the bag gives null here, and callers have to skip it.
CGoods* GoodsOf(const std::string& strID)
{
    CPlayer* p = Main();
    return p && !strID.empty() ? p->GetGoodsByID(strID.c_str()) : nullptr;
}

// The message box callbacks get no page passed to them that they use, so they fetch it here and
// have to cope with null.
CElfLineageMainPage* Page() { return pages::Get(&CInterface::GetElfLineageMainPage); }

// A float result as an unsigned value: NaN and negatives are 0.
uint32_t ToUnsigned(float f)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also lands in the
    // zero branch.
    if (!(f > 0.0f)) {
        return 0;
    }
    // 4294967040 is the largest float below 2^32 (2^32 minus 256). Larger values are held there,
    // since the narrowing cast would wrap them, and beyond the 64-bit range the conversion from
    // float would be undefined.
    return f >= 4294967040.0f ? 4294967040u : static_cast<uint32_t>(static_cast<int64_t>(f));
}

// Grades 0 to 5 pick their own colour and a higher one falls back to a neutral tone. The parameter
// is unsigned, so a single upper bound is enough to keep the index in range.
uint32_t GradeColour(uint32_t n)
{
    static const uint32_t k[6] = {0xFFFFFFFFu, 0xFF00F000u, 0xFF0066FFu, 0xFFF000F0u, 0xFFFFC600u, 0xFFEE0000u};
    return n <= 5 ? k[n] : 0xFFD8CAB4u;
}

// Takes a signed value because it comes from a table cell, so both ends are tested. Out of range
// values share the colour of 0. These are the same five colours that FeedEquipmentDraw writes as
// text codes for an item's quality.
uint32_t MaterialColour(int n)
{
    static const uint32_t k[5] = {0xFFD8CAB4u, 0xFF0096FFu, 0xFFE300E6u, 0xFFFF7800u, 0xFFFF0000u};
    return n >= 0 && n <= 4 ? k[n] : 0xFFD8CAB4u;
}

}  // namespace

bool PinzhiSort(const CElfLineageMainPage::_GOODSFEED_& a, const CElfLineageMainPage::_GOODSFEED_& b)
{
    return a.nPinzhi < b.nPinzhi;
}
bool QualitySort(const CElfLineageMainPage::_GOODSFEED_& a, const CElfLineageMainPage::_GOODSFEED_& b)
{
    return a.nQuality < b.nQuality;
}
bool LevelSort(const CElfLineageMainPage::_GOODSFEED_& a, const CElfLineageMainPage::_GOODSFEED_& b)
{
    return a.nLevelLimit < b.nLevelLimit;
}

// ---- Feed list ----

void CElfLineageMainPage::FillFeedList()
{
    // Rebuilding from nothing also drops the earlier marks. The entries stand in bag order until
    // GetBackPackEquipment sorts them, and without a player the list stays empty.
    m_vecFeed.clear();
    CPlayer* p = Main();
    if (!p) {
        return;
    }
    // Bag items only (worn items are not in the bag): equipment and spirit experience items.
    for (int i = 0; i < CPlayer::kBagSlots; ++i) {
        const CGoods* g = p->GetGoodsInBag(i);
        if (!g) {
            continue;
        }
        // Equipment is told by its position property: it must be present and lie in 1 to 9. The
        // presence test matters together with the range, as other goods may carry no position at
        // all.
        const uint32_t dwPos = g->getEGP(EGP_EQUIPPOS);
        const bool bEquipment = g->checkEGP(EGP_EQUIPPOS) && dwPos >= 1 && dwPos <= 9;
        if (!bEquipment && static_cast<int>(g->getEGP(EGP_GOODSTYPE)) != kSpiritExpItem) {
            continue;
        }
        // The three sort keys are copied into the entry, so the comparators need no item lookup
        // while sorting.
        _GOODSFEED_ f;
        f.strGoodsID = g->GetUUID();
        f.nPinzhi = static_cast<int>(g->getEGP(EGP_PINZHI));
        f.nLevelLimit = static_cast<int>(g->getEGP(EGP_LEVELLIMIT));
        f.nQuality = static_cast<int>(g->getEGP(EGP_QUALITY));
        m_vecFeed.push_back(f);
    }
}

// Orders m_vecFeed in place and chooses between the scrollbar 6002 and the plain track 6001.
// Entries are moved as whole copies, so their marks survive the ordering. It works on what
// FillFeedList collected and adds nothing from the bag.
void CElfLineageMainPage::GetBackPackEquipment()
{
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(6002));
    vx::ui::Window* pTrack = GetControl(6001);
    const int n = static_cast<int>(m_vecFeed.size());
    // With no entry or just one there is nothing to order or scroll, so the list is left as it is
    // and the plain track takes the bar's place.
    if (n < 2) {
        if (pBar) {
            pBar->ShowWindow(false);
        }
        if (pTrack) {
            pTrack->ShowWindow(true);
        }
        return;
    }
    std::sort(m_vecFeed.begin(), m_vecFeed.end(), LevelSort);
    // Group 0 takes the spirit experience items and groups 1 to 5 take equipment of Pinzhi 0 to 4,
    // so experience items lead the list and equipment follows by rising Pinzhi. An id whose item
    // no longer exists joins no group and so drops out.
    std::vector<_GOODSFEED_> groups[6];
    for (const _GOODSFEED_& f : m_vecFeed) {
        const CGoods* g = GoodsOf(f.strGoodsID);
        if (!g) {
            continue;
        }
        if (static_cast<int>(g->getEGP(EGP_GOODSTYPE)) == kSpiritExpItem) {
            groups[0].push_back(f);
        } else if (f.nPinzhi >= 0 && f.nPinzhi <= 4) {
            groups[f.nPinzhi + 1].push_back(f);
        }
    }
    m_vecFeed.clear();
    for (int k = 0; k < 6; ++k) {
        // Experience items are ordered by Pinzhi because they all share one group; equipment in a
        // group already has equal Pinzhi, so quality decides there.
        if (groups[k].size() >= 2) {
            std::sort(groups[k].begin(), groups[k].end(), k == 0 ? PinzhiSort : QualitySort);
        }
        m_vecFeed.insert(m_vecFeed.end(), groups[k].begin(), groups[k].end());
    }
    // Eight cells, four rows of two, fit without scrolling.
    if (n <= 8) {
        if (pBar) {
            pBar->ShowWindow(false);
        }
        if (pTrack) {
            pTrack->ShowWindow(true);
        }
        return;
    }
    if (pBar) {
        pBar->ShowWindow(true);
        pBar->SetPos(0);
        // The share of rows that do not fit, applied to the bar's height. With 11 entries there
        // are 5 + 1 = 6 rows, of which 1 + 1 = 2 are hidden, so the range is a third of the
        // height. The odd entry counts as a row of its own.
        const float fRange = static_cast<float>(n % 2 + (n - 8) / 2) / static_cast<float>(n / 2 + n % 2);
        pBar->SetMaxPos(static_cast<int>(fRange * hud::Height(hud::Rect(pBar))));
    }
    if (pTrack) {
        pTrack->ShowWindow(false);
    }
}

// Takes the new experience and orders the existing list again without refilling it. In a list of
// two or more, items that were used up vanish through the failed lookup while the marks on the
// others stay. The scroll offset returns to the top because the list may have become shorter.
void CElfLineageMainPage::BackpackDataRead(int nExp)
{
    m_feedScroll.Reset();
    m_spirit.nExp = nExp;
    GetBackPackEquipment();
}

// Works out what feeding one item yields and costs. Both results are zeroed first, so a caller
// that ignores the return value still reads defined numbers. False means the item no longer
// exists; true with two zeros means it exists but has no usable conversion row.
bool CElfLineageMainPage::FeedValue(const _GOODSFEED_& item, uint32_t& dwExp, uint32_t& dwMoney) const
{
    dwExp = dwMoney = 0;
    const CGoods* g = GoodsOf(item.strGoodsID);
    if (!g) {
        return false;
    }
    // An experience item carries its yield itself and costs no money, so the conversion table is
    // not consulted.
    if (static_cast<int>(g->getEGP(EGP_GOODSTYPE)) == kSpiritExpItem) {
        dwExp = g->getEGP(EGP_SPIRIT_EXP);
        return true;
    }
    const zConfigTable* pEat = GetSpiriteatTable();
    const uint32_t row = g->getEGP(EGP_PINZHI);
    const float fP = pEat ? pEat->cellToFloat(row, "PINZHI") : 0.0f;
    const float fZ = pEat ? pEat->cellToFloat(row, "ZHUANHUANPARAM") : 0.0f;
    const float fM = pEat ? pEat->cellToFloat(row, "PINZHIMONEY") : 0.0f;
    // A missing row (0/0) gives nothing rather than NaN.
    if (!(fP != 0.0f) || !(fP + fM != 0.0f) || !(fZ != 0.0f)) {
        return true;
    }
    // Half of the money put into the item, cut to a whole number, plus its price. The parts are
    // added in 64 bits, where the two cannot overflow.
    const float fBase = static_cast<float>(static_cast<int64_t>(static_cast<float>(g->getEGP(EGP_ALL_CAST_MONEY)) * 0.5f) +
                                           static_cast<int64_t>(g->getEGP(EGP_PRICE)));
    // With PINZHI 3, PINZHIMONEY 1 and ZHUANHUANPARAM 2, an item with 120 invested and price 30
    // has a base of 60 + 30 = 90. The money is 90 * 4 / 3 * (1 / 4) = 30 and the experience is 90
    // / (2 * 3 / 4) = 60. Fractions are cut off.
    dwMoney = ToUnsigned(std::trunc(fBase * (fP + fM) / fP * (fM / (fP + fM))));
    dwExp = ToUnsigned(std::trunc(fBase / (fZ * (fP / (fP + fM)))));
    return true;
}

// Even indices use the left template 6008 and odd ones the right 6009, moved by whole rows plus
// the scroll offset. Index 5 uses 6009 and lies two rows on, at -192 plus the offset. Drawing and
// hit tests share this function, so a touch meets the cell where it is seen.
RECTF CElfLineageMainPage::FeedCellRect(int nIndex) const
{
    RECTF rc = hud::Rect(const_cast<CElfLineageMainPage*>(this), 6008u + static_cast<unsigned>(nIndex % 2));
    const float dy = -kFeedRow * static_cast<float>(nIndex / 2) + m_feedScroll.fOffset;
    rc.top += dy;
    rc.bottom += dy;
    return rc;
}

// ---- Right panel 5 ----

void CElfLineageMainPage::ElfFeeding()
{
    // Draws panel 5 for one frame: frame plates, scroll step, clipped cells, then the two totals.
    // The cells come before the totals because drawing them is what adds the totals up.
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 6000), m_wStatic1, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(this, 6003), m_wStatic6, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    const int n = static_cast<int>(m_vecFeed.size());
    if (n > 8) {
        // The hidden rows in pixels: 11 entries leave 2 rows, so 192. With more than eight entries
        // this is at least 96, which keeps the division below it away from zero.
        const float fLimit = kFeedRow * static_cast<float>(n % 2 + (n - 8) / 2);
        // Advance clamps the offset, so it has to come before the bar position and the first
        // visible row are derived from it.
        m_feedScroll.Advance(fLimit);
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(6002))) {
            pBar->SetPos(static_cast<int>(m_feedScroll.fOffset / fLimit * static_cast<float>(pBar->GetMaxPos())));
        }
    } else {
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(hud::Rect(this, 6001), m_wScrollbar, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
    }
    // FeedEquipmentDraw adds to both totals, so without this reset they would grow with each
    // frame.
    m_dwFeedMoney = 0;
    m_dwFeedExp = 0;
    const RECTF clip = hud::Rect(this, 1010);
    vx::graphics::BeginClipRectRender(&clip, 22);
    // Rows that have scrolled fully past the top are skipped: an offset of 200 gives row 2, and
    // drawing starts at index 4.
    FeedEquipmentDraw(m_dwFeedExp, static_cast<int>(m_feedScroll.fOffset / kFeedRow));
    vx::graphics::EndClipRectRender();
    const RECTF cost = hud::Rect(this, 6005), exp = hud::Rect(this, 6004);
    FormatCut(m_szText, sizeof(m_szText), hud::Text(11215), m_dwFeedMoney);
    m_pFont->BeginRenderText();
    m_pFont->RenderTextShadowEx(cost.left, cost.top, m_szText, 0xFFFFFFFFu, 0xFF000000u, 1.0f, 1.0f, 0.9f);
    m_pFont->EndRenderText();
    // The width is measured at full size and scaled by the 0.9 used for drawing, so that the money
    // icon follows directly after the text.
    const float fCostW = m_pFont->GetRichTextWidth(m_szText) * 0.9f;
    float w = 0.0f, h = 0.0f;
    hud::IconSize(0, 30, &w, &h);
    hud::Icon(0, 30, RECTF{cost.left + fCostW, cost.left + fCostW + w * 0.9f, cost.top, cost.top + h * 0.9f});
    const char* pszLabel = hud::Text(11227);
    m_pFont->BeginRenderText();
    m_pFont->RenderTextShadowEx(exp.left, exp.top, pszLabel, 0xFF4E93E0u, 0xFF000000u, 1.0f, 1.0f, 0.9f);
    m_pFont->EndRenderText();
    const float fLabelW = m_pFont->GetRichTextWidth(pszLabel) * 0.9f;
    hud::IconSize(0, 98, &w, &h);
    hud::Icon(0, 98, RECTF{exp.left + fLabelW, exp.left + fLabelW + w, exp.top, exp.top + h});
    FormatCut(m_szText, sizeof(m_szText), hud::Text(10207), m_dwFeedExp);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(exp.left + fLabelW + w, exp.top, m_szText, 0xFF4E93E0u, 1.0f, 0.9f);
    m_pFont->EndRenderText();
}

// Draws the cells from row nFirst on and adds the marked ones to the totals. The experience goes
// to the caller's reference, the money straight to m_dwFeedMoney.
void CElfLineageMainPage::FeedEquipmentDraw(uint32_t& dwExpSum, int nFirst)
{
    const int n = static_cast<int>(m_vecFeed.size());
    // At least eight cells are drawn, so a short list still fills the panel with empty frames.
    const int nCells = std::max(n, 8);
    const RECTF clip = hud::Rect(this, 1010);
    for (int i = std::max(0, nFirst * 2); i < nCells; ++i) {
        const RECTF cell = Local(FeedCellRect(i), clip);
        // The distance this cell has moved from its template. The lambda applies it to the cell's
        // inner parts, whose templates come in pairs with the left id first, so they follow the
        // scrolling without offsets of their own.
        const float dy = FeedCellRect(i).top - hud::Rect(this, 6008u + static_cast<unsigned>(i % 2)).top;
        auto at = [&](unsigned int nLeftID) {
            RECTF rc = Local(hud::Rect(this, nLeftID + static_cast<unsigned>(i % 2)), clip);
            rc.top += dy;
            rc.bottom += dy;
            return rc;
        };
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(cell, m_wStatic1, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
        const RECTF icon = at(6010);
        hud::Icon(0, 83, icon);
        if (i >= n) {
            continue;
        }
        const _GOODSFEED_& f = m_vecFeed[static_cast<size_t>(i)];
        const CGoods* g = GoodsOf(f.strGoodsID);
        if (!g) {
            continue;
        }
        const uint32_t dwGrade = g->getEGP(EGP_PINZHI);
        // The frame icons for grades 0 to 4 are 4 to 8 of set 15; a higher grade gets no frame.
        if (dwGrade < 5) {
            hud::Icon(15, dwGrade + 4, icon);
        }
        hud::Icon(g->getEGP(EGP_IMAGESETID), g->getEGP(EGP_ICONID), hud::Grow(icon, -5.0f));
        if (f.byMarked) {
            hud::Icon(26, 60, icon);
        }
        uint32_t dwExp = 0, dwMoney = 0;
        FeedValue(f, dwExp, dwMoney);
        const RECTF name = at(6012), quality = at(6014), limit = at(6016), expLine = at(6018), level = at(6020);
        m_pFont->BeginRenderText();
        FormatCut(m_szText, sizeof(m_szText), "%s", hud::Text(static_cast<int>(g->getEGP(EGP_DISPLAYNAME))));
        m_pFont->RenderText(name.left, name.top, m_szText, GradeColour(dwGrade), 1.0f, 0.7f);
        if (g->checkEGP(EGP_QUALITY)) {
            static const char* const kCodes[5] = {"#d8cab4", "#0096ff", "#e300e6", "#ff7800", "#ff0000"};
            const uint32_t q = g->getEGP(EGP_QUALITY);
            // Quality 1 to 5 becomes index 0 to 4, for the colour code as well as the text 10976
            // to 10980. Any other value uses index 0, so the array is not overrun.
            const int k = q >= 1 && q <= 5 ? static_cast<int>(q) - 1 : 0;
            FormatCut(m_szText, sizeof(m_szText), hud::Text(11228), kCodes[k], hud::Text(10976 + k));
            m_pFont->RenderTextShadowEx(quality.left, quality.top, m_szText, 0xFFFFFFFFu, 0xFF000000u, 1.0f, 1.0f,
                                        0.7f);
        }
        if (g->getEGP(EGP_LEVELLIMIT) != 0) {
            FormatCut(m_szText, sizeof(m_szText), hud::Text(11229), g->getEGP(EGP_LEVELLIMIT));
            m_pFont->RenderText(limit.left, limit.top, m_szText, 0xFFD8CAB4u, 1.0f, 0.7f);
        }
        if (g->getEGP(EGP_GOODSLEVEL) != 0) {
            FormatCut(m_szText, sizeof(m_szText), hud::Text(10207), g->getEGP(EGP_GOODSLEVEL));
            m_pFont->RenderText(level.left, level.top, m_szText, 0xFFD8CAB4u, 1.0f, 0.7f);
        }
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10207), dwExp);
        m_pFont->RenderText(expLine.left, expLine.top, m_szText, 0xFF4E93E0u, 1.0f, 0.7f);
        m_pFont->EndRenderText();
        if (f.byMarked) {
            dwExpSum += dwExp;
            m_dwFeedMoney += dwMoney;
        }
    }
}

// ---- Marking and feeding ----

void CElfLineageMainPage::MarkFeedItem(int nIndex)
{
    // Toggles the mark of one entry. An item already marked is released at once, while a new mark
    // may first need an answer from the player. Equipment with something set in its sockets is
    // refused.
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vecFeed.size())) {
        return;
    }
    _GOODSFEED_& f = m_vecFeed[static_cast<size_t>(nIndex)];
    const CGoods* g = GoodsOf(f.strGoodsID);
    CPlayer* p = Main();
    if (!g || !p) {
        return;
    }
    if (static_cast<int>(g->getEGP(EGP_GOODSTYPE)) != kSpiritExpItem) {
        bool bSocket = g->getEGP(EGP_HOLE_WEAPEAN) != 0;
        // The eight gem properties have consecutive ids, so they can be walked by number from the
        // first one. A single non-zero value, or the separate weapon hole property, is enough to
        // refuse the item.
        for (int k = EGP_HOLE_GEM_1; k <= EGP_HOLE_GEM_1 + 7; ++k) {
            bSocket = bSocket || g->getEGP(k) != 0;
        }
        if (bSocket) {
            Toast(11299);
            return;
        }
    }
    PlayUiSoundEffect(3);
    if (f.byMarked) {
        f.byMarked = 0;
        return;
    }
    // Equipment above the player's own level is marked after a confirmation. With limit 50 and
    // level 49 the box opens; at level 50 the mark is set directly.
    if (f.nLevelLimit > p->GetLevel()) {
        CInterface* t = gm::GetInterface();
        if (CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr) {
            char sz[256];
            FormatCut(sz, sizeof(sz), hud::Text(11436), f.nLevelLimit,
                      hud::Text(static_cast<int>(g->getEGP(EGP_DISPLAYNAME))));
            pBox->Open(sz, EMSG_YESNO, ChooseFedding, Cancel, 30136, 30137, 30140, false, false);
            pBox->SetParentDlg(this);
            pBox->SetCloseEvent(Cancel);
        }
        // ChooseFedding runs later and is handed no index, so the waiting entry is remembered
        // here.
        m_nPendingFeedItem = nIndex;
        return;
    }
    f.byMarked = 1;
}

// Checks the conditions, sends the marked ids and prepares the experience animation. The items
// stay in the list until BackpackDataRead orders it again.
void CElfLineageMainPage::SpiritFeed()
{
    CPlayer* p = Main();
    if (!p) {
        return;
    }
    // A spirit that is due to advance takes no food until its stage has risen.
    if (NeedsAdvance()) {
        Toast(11287);
        return;
    }
    if (p->GetMoney() < m_dwFeedMoney) {
        Toast(11270);
        return;
    }
    // Pointers into the entries' own strings: m_vecFeed must not change before the ids are copied
    // into the body.
    std::vector<const std::string*> ids;
    for (const _GOODSFEED_& f : m_vecFeed) {
        if (!f.byMarked) {
            continue;
        }
        // An id that does not fit its 64-byte field with its zero is not sent.
        if (f.strGoodsID.size() >= kGoodsIDField) {
            vx::console::OutputEx(12, "spirit feed: goods id of %zu bytes left out\n", f.strGoodsID.size());
            continue;
        }
        ids.push_back(&f.strGoodsID);
    }
    if (ids.empty()) {
        Toast(11272);
        return;
    }
    const uint32_t n = static_cast<uint32_t>(ids.size());
    // The body is a 4-byte count, five zero bytes, then 64 bytes for each id. Two ids need 9 + 128
    // = 137 bytes, with the second one at 73. The zero fill also ends each id, which the length
    // test above guarantees room for.
    std::vector<uint8_t> body(9 + kGoodsIDField * n, 0);
    std::memcpy(&body[0], &n, 4);
    for (size_t i = 0; i < ids.size(); ++i) {
        std::memcpy(&body[9 + kGoodsIDField * i], ids[i]->data(), ids[i]->size());
    }
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d]\n", 1, 247, static_cast<int>(n));
    // The total adds the 10 header bytes that SendExt places before the body.
    SendExt(4, body.data(), body.size(), 10 + body.size());
    // Remembers that the player has fed once; from then on FeedButton asks before feeding past the
    // next limit.
    if (p->GetVarInt("firset_feed_spirit") < 1) {
        p->StoreLuaVarValue("s_savecurvarforever", "firset_feed_spirit", 1);
    }
    // The gain is handed over before the total is cleared, and the animated part starts again from
    // zero.
    m_nPendingGain = static_cast<int>(m_dwFeedExp);
    m_dwFeedExp = 0;
    m_nAnimatedGain = 0;
    m_dwBlinkAlpha = 51;
}

// The yes answer for an item above the player's level. An unmarked item alone leads to the
// question, so the toggle sets its mark. The index is checked against the current list and then
// reset to -1, so a repeated call changes nothing.
void ChooseFedding(void*)
{
    CElfLineageMainPage* p = Page();
    if (!p) {
        return;
    }
    const int i = p->m_nPendingFeedItem;
    if (i >= 0 && i < static_cast<int>(p->m_vecFeed.size())) {
        p->m_vecFeed[static_cast<size_t>(i)].byMarked ^= 1;
    }
    p->m_nPendingFeedItem = -1;
    // The popup state is begun again after the box; a page that was closed in the meantime is left
    // alone.
    if (p->IsVisible()) {
        p->BeginPopup();
    }
}

// The yes answer to FeedButton's question. SpiritFeed runs its own checks again, since the state
// may have changed while the box was open.
void FeedingConfirm(void*)
{
    if (CElfLineageMainPage* p = Page()) {
        p->SpiritFeed();
        if (p->IsVisible()) {
            p->BeginPopup();
        }
    }
}

void Cancel(void*)
{
    if (CElfLineageMainPage* p = Page(); p && p->IsVisible()) {
        p->BeginPopup();
    }
}

// ---- Advance materials ----

void CElfLineageMainPage::ObtainMaterial()
{
    // Reads the materials for the current stage out of one table cell and chooses the scroll
    // controls. Cost and map are emptied first, so a missing table leaves nothing from an earlier
    // stage.
    m_dwAdvanceMoney = 0;
    m_mapMaterial.clear();
    const zConfigTable* pBase = GetSpiritbaseTable();
    CPlayer* p = Main();
    if (!pBase) {
        return;
    }
    char szColumn[128];
    FormatCut(szColumn, sizeof(szColumn), hud::Text(11219), m_spirit.nStage);
    const std::string text = pBase->cell(static_cast<uint32_t>(m_spirit.nSpiritID), szColumn);
    size_t start = 0;
    // The cell is a list such as "money:500@a:3@b:2". That sets the cost to 500 and stores a under
    // key 1 and b under key 2, the key being the position in the text. The last piece moves start
    // past the end, which stops the loop; an empty cell gives one piece without a colon, which is
    // skipped.
    for (int i = 0; start <= text.size(); ++i) {
        size_t at = text.find('@', start);
        if (at == std::string::npos) {
            at = text.size();
        }
        const std::string entry = text.substr(start, at - start);
        start = at + 1;
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string name = entry.substr(0, colon);
        const int nCount = std::atoi(entry.c_str() + colon + 1);
        if (name == "money") {
            m_dwAdvanceMoney = static_cast<uint32_t>(nCount);
            continue;
        }
        const int nOwned = p ? p->GetGoodsAmountInBags(name.c_str()) : 0;
        bool bHeld = false;
        // A name that occurs twice keeps its first place and takes the later count; the counts are
        // not added.
        for (auto& m : m_mapMaterial) {
            if (m.second.strGoodsName == name) {
                m.second.nNeed = nCount;
                m.second.nOwned = nOwned;
                bHeld = true;
            }
        }
        if (!bHeld) {
            m_mapMaterial[i] = _MATERIAL_{name, nCount, nOwned};
        }
    }
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(7002));
    const int n = static_cast<int>(m_mapMaterial.size());
    if (pBar) {
        pBar->ShowWindow(n >= 5);
        if (n >= 5) {
            pBar->SetPos(0);
            // Four rows fit. With six materials two are hidden, so the range is 2 / 6 of the bar's
            // height.
            pBar->SetMaxPos(static_cast<int>(static_cast<float>(n - 4) / static_cast<float>(n) *
                                             hud::Height(hud::Rect(pBar))));
        }
    }
    if (vx::ui::Window* w = GetControl(7001)) {
        w->ShowWindow(n < 5);
    }
}

// Moves a template of the first row to row nRow. The background, icon, name and count templates
// all go through it, so the parts of a row stay together while scrolling.
RECTF CElfLineageMainPage::MaterialRowRect(unsigned int nTemplate, int nRow) const
{
    RECTF rc = hud::Rect(const_cast<CElfLineageMainPage*>(this), nTemplate);
    const float dy = -kFeedRow * static_cast<float>(nRow) + m_materialScroll.fOffset;
    rc.top += dy;
    rc.bottom += dy;
    return rc;
}

void CElfLineageMainPage::ElfAdvanced()
{
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 7000), m_wStatic1, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(this, 7003), m_wStatic6, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    const RECTF cost = hud::Rect(this, 7004);
    FormatCut(m_szText, sizeof(m_szText), hud::Text(11215), m_dwAdvanceMoney);
    m_pFont->BeginRenderText();
    m_pFont->RenderTextShadowEx(cost.left, cost.top, m_szText, 0xFFFFFFFFu, 0xFF000000u, 1.0f, 1.0f, 0.9f);
    m_pFont->EndRenderText();
    const float fW = m_pFont->GetRichTextWidth(m_szText) * 0.9f;
    float w = 0.0f, h = 0.0f;
    hud::IconSize(0, 30, &w, &h);
    hud::Icon(0, 30, RECTF{cost.left + fW, cost.left + fW + w, cost.top, cost.top + h});
    const int n = static_cast<int>(m_mapMaterial.size());
    if (n < 5) {
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(hud::Rect(this, 7001), m_wScrollbar, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
    } else {
        // 384 is four rows of 96, the visible part. From five materials on the limit is at least
        // 96, so the division for the bar position is defined.
        const float fLimit = kFeedRow * static_cast<float>(n) - 384.0f;
        m_materialScroll.Advance(fLimit);
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(7002))) {
            pBar->SetPos(static_cast<int>(m_materialScroll.fOffset / fLimit * static_cast<float>(pBar->GetMaxPos())));
        }
    }
    const RECTF clip = hud::Rect(this, 1010);
    vx::graphics::BeginClipRectRender(&clip, 23);
    AdvancedMaterialsDraw();
    vx::graphics::EndClipRectRender();
}

// Draws one row per material in the map's order, with the goods name as the key into the goods
// table. Without that table the rows still appear, with zeros for icon and name.
void CElfLineageMainPage::AdvancedMaterialsDraw()
{
    const zConfigTable* pGoods = GetGoodsTable();
    const RECTF clip = hud::Rect(this, 1010);
    int r = 0;
    for (const auto& e : m_mapMaterial) {
        const _MATERIAL_& m = e.second;
        const char* pszName = m.strGoodsName.c_str();
        const RECTF row = Local(MaterialRowRect(7007, r), clip), icon = Local(MaterialRowRect(7008, r), clip),
                    name = Local(MaterialRowRect(7009, r), clip), count = Local(MaterialRowRect(7010, r), clip);
        ++r;
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(row, m_wStatic1, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
        const int nPinzhi = pGoods ? pGoods->cellToInt32(pszName, "pinzhi") : 0;
        hud::Icon(0, 83, icon);
        hud::Icon(15, static_cast<unsigned>(nPinzhi + 4), icon);
        hud::Icon(pGoods ? pGoods->cellToUInt32(pszName, "imagesetid") : 0,
                  pGoods ? pGoods->cellToUInt32(pszName, "iconid") : 0, hud::Grow(icon, -5.0f));
        const char* pszLabel = hud::Text(11218);
        std::snprintf(m_szText, sizeof(m_szText), "%d/%d", m.nOwned, m.nNeed);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(name.left, name.top, hud::Text(pGoods ? pGoods->cellToInt32(pszName, "nameid") : 0),
                            MaterialColour(nPinzhi), 1.0f, 0.9f);
        m_pFont->RenderText(count.left, count.top, pszLabel, 0xFFD8CAB4u, 1.0f, 1.0f);
        m_pFont->RenderText(count.left + m_pFont->GetWidthFromString(pszLabel), count.top, m_szText,
                            m.nOwned >= m.nNeed ? 0xFF00FF00u : 0xFFFF0000u, 1.0f, 1.0f);
        m_pFont->EndRenderText();
    }
    // Continues from the last material's row, so a list of fewer than four is filled up with empty
    // rows.
    for (; r < 4; ++r) {
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(Local(MaterialRowRect(7007, r), clip), m_wStatic1, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
        hud::Icon(0, 83, Local(MaterialRowRect(7008, r), clip));
    }
}

// ---- Touches of panels 5 and 6 ----

void CElfLineageMainPage::FeedTouchBegan(float x, float y)
{
    // Records where a touch on panel 5 or 6 starts and what it presses. A touch outside the clip
    // area is ignored, because cells scrolled out of view still have rectangles there.
    const RECTF clip = hud::Rect(this, 1010);
    if (!hud::Inside(clip, x, y)) {
        return;
    }
    ScrollArea& s = m_nRightPanel == 5 ? m_feedScroll : m_materialScroll;
    // Set even when the list is too short to scroll, since FeedTouchEnded measures its tap
    // distance from this start.
    s.fStartX = s.fLastX = x;
    s.fStartY = s.fLastY = y;
    s.fLastStep = 0.0f;
    if (m_nRightPanel == 5) {
        for (int i = 0; i < static_cast<int>(m_vecFeed.size()); ++i) {
            if (hud::Inside(FeedCellRect(i), x, y) && GoodsOf(m_vecFeed[static_cast<size_t>(i)].strGoodsID)) {
                m_nPressedFeedCell = i;
                PlayUiSoundEffect(3);
                break;
            }
        }
        // Dragging begins only when something is hidden. Clearing the glide frames stops a list
        // that is still moving under the finger.
        if (m_vecFeed.size() > 8) {
            s.bDragging = true;
            s.nGlideFrames = 0;
        }
    } else {
        for (int i = 0; i < static_cast<int>(m_mapMaterial.size()); ++i) {
            if (hud::Inside(MaterialRowRect(7008, i), x, y)) {
                m_nPressedMaterialRow = i;
                break;
            }
        }
        if (m_mapMaterial.size() > 4) {
            s.bDragging = true;
            s.nGlideFrames = 0;
        }
    }
}

void CElfLineageMainPage::FeedTouchEnded(float x, float y)
{
    // Acts on what FeedTouchBegan noted, provided TouchMoved has not cleared it because the finger
    // left the cell or row. A feed cell also needs the finger within 30 units of its start on both
    // axes, so a scroll that ends on the same cell marks nothing.
    if (m_nRightPanel == 5 && m_nPressedFeedCell >= 0) {
        const int i = m_nPressedFeedCell;
        m_nPressedFeedCell = -1;
        if (std::fabs(x - m_feedScroll.fStartX) <= 30.0f && std::fabs(y - m_feedScroll.fStartY) <= 30.0f) {
            MarkFeedItem(i);
        }
    } else if (m_nRightPanel == 6 && m_nPressedMaterialRow >= 0) {
        // The pressed value is a row number, not a map key, so the entries are counted off until
        // it is reached.
        int r = 0;
        for (const auto& e : m_mapMaterial) {
            if (r++ == m_nPressedMaterialRow) {
                OpenGoodsLockPage(this, e.second.strGoodsName.c_str(), -1, 1, 0, 0, 0);
                break;
            }
        }
        m_nPressedMaterialRow = -1;
    }
}
