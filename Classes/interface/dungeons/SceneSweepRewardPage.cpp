// Sweep results page.
//   Building: Create, InitData
//   Frame: Render, RenderSweepInfo, DrawCell
//   Input: HandleInput, the touches, Open, Close

#include "interface/dungeons/SceneSweepRewardPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/dungeons/SceneSweepPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Text;

using pages::Clicked;
using pages::Show;

// Turns the server's sweep results into a list of blocks, one per round plus a closing stamp, and
// plays them back in order. InitData parses the message and fixes the height, offsets and delays
// of each block; Render then moves the list, and RenderSweepInfo reveals each block against the
// clock. When the stamp has settled, m_bFinished shows the two buttons and lets the touches scroll
// the list and open items. Closing goes back to the sweep page, and the repeat button starts the
// same kind of sweep from there.
bool FramedType(int nType)
{
    switch (nType) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 10: case 11: case 12: case 13:
        return true;
    default:
        return false;
    }
}

// The fields sit at offsets such as 10 and 14, which are not 4-byte aligned, so they are copied
// out instead of being read through an int pointer.
int32_t Le32(const uint8_t* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);
}

// Needs a valid goods table; InitData has checked it before any call. The delay is left for the
// caller, which knows the item's place in the sequence.
CSceneSweepRewardPage::Reward MakeReward(const zConfigTable* pGoods, const std::string& name, int nCount)
{
    CSceneSweepRewardPage::Reward r;
    const char* n = name.c_str();
    r.strName = name;
    r.nNameID = pGoods->cellToInt32(n, "nameid");
    r.nImageSet = pGoods->cellToInt32(n, "imagesetid");
    r.nIcon = pGoods->cellToInt32(n, "iconid");
    r.nType = pGoods->cellToInt32(n, "goodstype");
    r.bFramed = FramedType(r.nType);
    gm::GetGoodsColorAndIconID(pGoods->cellToInt32(n, "pinzhi"), r.dwColor, r.nFrameIcon);
    r.nCount = nCount;
    return r;
}

}  // namespace

// Close sets both handles to 0 after deleting, so a page closed earlier does not release its
// textures a second time here.
CSceneSweepRewardPage::~CSceneSweepRewardPage()
{
    vx::graphics::DeleteTexture(m_hBack);
    vx::graphics::DeleteTexture(m_hStamp);
}

// The font may be null; the drawing methods test it and leave out the texts.
bool CSceneSweepRewardPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

// ---- Building ----

int CSceneSweepRewardPage::InitData(const void* pCmd, int nLen)
{
    // Everything that can fail is tested before the page changes, so a return of 0 leaves the
    // previous results in place. The length test has to precede the Le32 calls, the last of which
    // reads header bytes 30 to 33.
    const zConfigTable* pReward = GetSceneRewrdTable();
    const zConfigTable* pGoods = GetGoodsTable();
    if (!pCmd || nLen < kHeaderSize || !pReward || !GetCustomsPassInformationTable() || !pGoods ||
        !gm::GetMainPlayer()) {
        return 0;
    }
    const uint8_t* p = static_cast<const uint8_t*>(pCmd);
    m_strMsg.assign(static_cast<const char*>(pCmd), static_cast<size_t>(nLen));
    m_vecBlocks.clear();
    m_fTotalHeight = 0.0f;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroup);
    // New results can arrive while the page still holds textures, so the old pair is released
    // before the new pair is loaded.
    vx::graphics::DeleteTexture(m_hBack);
    vx::graphics::DeleteTexture(m_hStamp);
    m_hBack = vx::graphics::CreateTexture("interfacetexture/bj_1.png", false);
    m_hStamp = vx::graphics::CreateTexture("interfacetexture/saodangwancheng.png", false);
    m_nValue10 = Le32(p + 10);
    m_nValue14 = Le32(p + 14);
    m_nSceneID = Le32(p + 26);
    m_nSceneMode = Le32(p + 30);
    int nEntries = std::max(Le32(p + 18), 0);
    // The entry count in the message is not relied on. If it says 12 but only 9 whole entries
    // follow the header, integer division gives 9 and the loop stops there.
    const int nFit = (nLen - kHeaderSize) / kEntrySize;
    if (nEntries > nFit) {
        vx::console::OutputEx(10, "MSG_CG_MOPUP_RES: %d entries, room for %d\n", nEntries, nFit);
        nEntries = nFit;
    }
    // Rounds beyond kMaxRounds are cut off, and their entries are dropped by the range test below.
    // A count of 0 still yields the stamp block; a negative one yields no blocks.
    int N = Le32(p + 22);
    if (N > kMaxRounds) {
        vx::console::OutputEx(10, "MSG_CG_MOPUP_RES: %d rounds, showing %d\n", N, kMaxRounds);
        N = kMaxRounds;
    }

    // Per round: money, experience, goods and the extra-reward goods.
    struct Round {
        int nMoney = 0, nExp = 0;
        std::vector<RevData> goods;
        bool bExtra = false;
        RevData extra;
    };
    std::vector<Round> rounds(static_cast<size_t>(std::max(N, 0)));
    for (int i = 0; i < nEntries; ++i) {
        const uint8_t* e = p + kHeaderSize + i * kEntrySize;
        RevData d;
        // strnlen stops at the field size, so a name that fills the whole field without a
        // terminating zero is still read correctly.
        d.strName.assign(reinterpret_cast<const char*>(e), strnlen(reinterpret_cast<const char*>(e), kNameSize));
        d.nValue = Le32(e + 64);
        const int r = Le32(e + 68);
        d.nExtra = Le32(e + 72);
        d.nLast = Le32(e + 76);
        // Round numbers start at 1: with ten rounds, 0 and 11 are skipped. This test also protects
        // the r - 1 index below.
        if (r < 1 || r > N) {
            continue;
        }
        Round& round = rounds[static_cast<size_t>(r - 1)];
        // Tested before the names, so an extra entry called "money" is shown as the extra reward
        // and not added to the round's money. A second extra entry in the same round replaces the
        // first.
        if (d.nExtra >= 1) {
            round.bExtra = true;
            round.extra = d;
        } else if (d.strName == "money") {
            // Several money or experience entries of one round add up to a single number, while
            // goods keep one cell per entry.
            round.nMoney += d.nValue;
        } else if (d.strName == "exp") {
            round.nExp += d.nValue;
        } else {
            round.goods.push_back(d);
        }
    }

    // The measures come from the layout controls: T from the column edge to the title, S the
    // height of 2005, R a text row and G a row of goods cells.
    const RECTF col = hud::Rect(this, 1004);
    const float T = col.bottom - hud::Rect(this, 2002).bottom;
    const float S = hud::Height(hud::Rect(this, 2005));
    const float R = hud::Height(hud::Rect(this, 2003));
    const float G = hud::Height(hud::Rect(this, 2004));
    for (int r = 1; r <= N; ++r) {
        const Round& round = rounds[static_cast<size_t>(r - 1)];
        SweepData b;
        FormatCut(b.szTitle, sizeof(b.szTitle), Text(180634), r);
        // The first block needs no scrolling to come into view; the later ones use 500 as their
        // scroll time.
        b.dwScrollTime = r == 1 ? 0 : 500;
        // h is the distance from the block's upper edge, and each section stores it before adding
        // its own size. With T + S = 60, R = 30 and G = 80, a round with money and 7 goods puts
        // the gains at 60 and the goods at 90, and ends at 250; an extra reward starts there and
        // makes it 360.
        float h = T + S;
        // d is the latest delay so far, counted from the start of the block. With gains, two goods
        // and an extra, the gains appear at 100, the goods label at 200, the goods at 300 and 400,
        // the extra's price at 500, its label at 600 and its item at 700.
        uint32_t d = 0;
        if (round.nExp >= 1 || round.nMoney >= 1) {
            if (round.nExp >= 1) b.expMoney.push_back(ExpMoney{round.nExp, 0, 98, 1.0f, 0.0f});
            if (round.nMoney >= 1) b.expMoney.push_back(ExpMoney{round.nMoney, 0, 30, 0.8f, 2.0f});
            b.bExp = true;
            b.fExpY = h;
            h += R;
            d = 100;
            b.dwExpDelay = d;
        }
        if (!round.goods.empty()) {
            b.bGoods = true;
            b.fGoodsY = h;
            b.dwGoodsDelay = d + 100;
            d += 100;
            for (const RevData& g : round.goods) {
                Reward rw = MakeReward(pGoods, g.strName, g.nValue);
                d += 100;
                rw.dwDelay = d;
                b.goods.push_back(rw);
            }
            // Rounds up to full rows of five: 5 goods take one row, 6 take two.
            h += G * static_cast<float>((round.goods.size() + 4) / 5);
        }
        if (round.bExtra) {
            char szKey[64];
            // Builds the same reward table key as the sweep page, so the price shown beside the
            // extra goods is the one that page offered for this scene and mode.
            FormatCut(szKey, sizeof(szKey), Text(m_nSceneMode == 1 ? 10949 : 10951), m_nSceneID);
            const std::string pay = pReward->cell(szKey, "paytype");
            b.nPayType = pay == "gold" ? 1 : 0;
            b.nPrice = pReward->cellToInt32(szKey, "price");
            b.bExtra = true;
            b.fExtraY = h;
            b.dwExtraDelay = d + 100;
            b.dwExtraGoodsDelay = d + 200;
            Reward rw = MakeReward(pGoods, round.extra.strName, round.extra.nValue);
            rw.dwDelay = d + 300;
            b.extra.push_back(rw);
            h += R + G;
        }
        b.nHeight = static_cast<int>(h);
        m_fTotalHeight += h;
        m_vecBlocks.push_back(std::move(b));
    }
    if (N >= 0) {
        SweepData f;
        f.bFinal = true;
        const RECTF stamp = hud::Rect(this, 5000);
        // The stamp gets the same margin above and below: a margin of 10 and a stamp 100 high make
        // a block of 120.
        f.nHeight = static_cast<int>(2.0f * (col.bottom - stamp.bottom) + hud::Height(stamp));
        m_fTotalHeight += static_cast<float>(f.nHeight);
        m_vecBlocks.push_back(f);
    }
    // Rewinds the playback. The stamp starts 50 oversized at alpha 128, and both buttons stay
    // hidden until it has settled, so the results cannot be repeated halfway through.
    m_fScroll = 0.0f;
    m_bFinished = false;
    m_dwStart = vx::time::GetCurTime();
    m_fStampOffset = 50.0f;
    m_nStampAlpha = 128;
    m_nFlingFrames = 0;
    m_bDragging = false;
    m_nPressedGoods = m_nPressedExtra = m_nPressedBlock = -1;
    Show(this, 4000, false);
    Show(this, 4001, false);
    return 1;
}

// Delays grow from gains to goods to extra, and within the goods from item to item, so the last
// item of the last section present is the last thing to appear. RenderSweepInfo uses this to tell
// when a round is done.
uint32_t CSceneSweepRewardPage::LastDelay(const SweepData& b)
{
    if (b.bExtra && !b.extra.empty()) return b.extra.back().dwDelay;
    if (b.bGoods && !b.goods.empty()) return b.goods.back().dwDelay;
    return b.dwExpDelay;
}

// Uses the same margin of 5 as the clamp in Render, so a drag is accepted just when the clamp
// leaves it room to move.
bool CSceneSweepRewardPage::Scrollable() const
{
    auto* self = const_cast<CSceneSweepRewardPage*>(this);
    return m_fTotalHeight > hud::Height(hud::Rect(self, 1003)) - 5.0f;
}

// ---- Frame ----

void CSceneSweepRewardPage::Render()
{
    // The list position is settled before the blocks are drawn: fling first, then the clamp, then
    // RenderSweepInfo inside the clip area.
    if (!IsVisible() || !gm::GetMainPlayer()) {
        return;
    }
    DrawBackGround();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wGroup, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    const RECTF pic = hud::Rect(this, 1002);
    if (m_hBack) {
        vx::graphics::RenderTexture(pic.left, pic.top, hud::Width(pic), hud::Height(pic), 0xFFFFFFFFu, m_hBack, false);
    }
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(pic, m_wStatic1, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    if (m_nFlingFrames > 0) {
        // The step shrinks with the frames left, so the list slows down evenly; the count is
        // lowered first, which makes the steps run from 89 times m_fFling down to 0.
        --m_nFlingFrames;
        m_fScroll += m_fFling * static_cast<float>(m_nFlingFrames);
    }
    const float fView = hud::Height(hud::Rect(this, 1003));
    // Limits the scroll to the content: 800 of blocks in a view 405 high can move by at most 400,
    // and a list shorter than the view stays at 0. A fling that runs past the end is stopped here
    // as well.
    m_fScroll = std::max(0.0f, std::min(m_fScroll, std::max(0.0f, m_fTotalHeight - (fView - 5.0f))));
    const RECTF view = hud::Rect(this, 1003);
    // Inside the clip area coordinates are relative to the view, which is why the block drawing
    // subtracts view.left and view.top from the control positions.
    vx::graphics::BeginClipRectRender(&view, 115);
    RenderSweepInfo();
    vx::graphics::EndClipRectRender();
    // Comes after RenderSweepInfo, which may set m_bFinished in this very frame, and before
    // DrawControl, which draws the buttons.
    Show(this, 4000, m_bFinished);
    Show(this, 4001, m_bFinished);
    DrawControl();
    DrawForeground();
}

// Returns a cell relative to the view, five to a row, going down from fHeaderY. With cells of 80
// by 80, cell 6 starts 80 to the right of the first and at fHeaderY - 160. RenderSweepInfo and
// TouchBegan both use it, so the two must pass the same header position.
RECTF CSceneSweepRewardPage::GoodsCell(int i, float fHeaderY) const
{
    auto* self = const_cast<CSceneSweepRewardPage*>(this);
    const RECTF view = hud::Rect(self, 1003);
    const RECTF origin = hud::Rect(self, 3004);
    const RECTF cell = hud::Rect(self, 3005);
    const float w = hud::Width(cell), h = hud::Height(cell);
    const float x = origin.left - view.left + static_cast<float>(i % 5) * w;
    const float y = fHeaderY - h - static_cast<float>(i / 5) * h;
    return RECTF{x, x + w, y, y + h};
}

// Counts below 100000 are set 5 from the right edge and larger ones are centred. In a cell from 0
// to 80 with text 60 wide, 99999 starts at 15 and 100000 at 10.
float CSceneSweepRewardPage::CountLeft(int nCount, const RECTF& rc, float fTextWidth)
{
    return nCount >= 100000 ? rc.left + (hud::Width(rc) - fTextWidth) / 2.0f : rc.right - 5.0f - fTextWidth;
}

void CSceneSweepRewardPage::DrawCell(const Reward& r, const RECTF& rc)
{
    if (r.bFramed) {
        // A negative frame icon would turn into a huge number in the unsigned cast, so it is
        // raised to 0.
        hud::Icon(15, static_cast<unsigned>(std::max(r.nFrameIcon, 0)), rc);
    }
    hud::Icon(static_cast<unsigned>(r.nImageSet), static_cast<unsigned>(r.nIcon), rc);
    if (!m_pFont) return;
    char sz[64];
    FormatCut(sz, sizeof(sz), Text(10512), r.nCount);
    // The measured width is for full size, so it is scaled by the same 0.9 as the text before
    // aligning.
    const float w = 0.9f * m_pFont->GetWidthFromString(sz);
    const float x = CountLeft(r.nCount, rc, w);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, rc.top + 5.0f, sz, 0xFFD8CAB4u, 0.9f);
    m_pFont->EndRenderText();
}

// Walks the blocks with y at the upper edge of the current one and lowers it by the block's height
// each time. The walk stops at the first block that may not start yet, so blocks after it are not
// drawn. It also changes the scroll and the stamp, so it belongs once in a frame.
void CSceneSweepRewardPage::RenderSweepInfo()
{
    const RECTF view = hud::Rect(this, 1003);
    const RECTF col = hud::Rect(this, 1004);
    const float fView = hud::Height(view);
    const float fs = m_pFont ? static_cast<float>(m_pFont->GetFontSize()) : 0.0f;
    const uint32_t now = vx::time::GetCurTime();
    const uint32_t dt = vx::time::GetTimeElapse();
    float y = m_fScroll + (col.bottom - view.top);
    const float cx = col.left - view.left, cw = hud::Width(col);
    const float R = hud::Height(hud::Rect(this, 2003));
    const RECTF val = hud::Rect(this, 3002);
    bool bPrevDone = true;
    for (size_t k = 0; k < m_vecBlocks.size(); ++k) {
        SweepData& b = m_vecBlocks[k];
        const float h = static_cast<float>(b.nHeight);
        // A block starts when the one before it is complete and its lower edge has come into view;
        // the first starts at once.
        if (!b.bStarted) {
            if (!bPrevDone) break;
            if (k == 0 || y - h >= 0.0f) {
                b.bStarted = true;
                b.dwStart = now;
            } else {
                // The distance is measured once and then sets a steady speed: an edge 200 below
                // the view with a scroll time of 500 moves 6.4 in a frame of 16. The scrolling
                // ends when the edge test above passes.
                if (b.fScrollDistance <= 0.0f) b.fScrollDistance = std::min(-(y - h), fView);
                if (b.dwScrollTime > 0) m_fScroll += b.fScrollDistance * static_cast<float>(dt) / b.dwScrollTime;
                else m_fScroll += b.fScrollDistance;
                break;
            }
        }
        // Time since this block started, not since the page opened, so the delays from InitData
        // apply to each round alike.
        const uint32_t t = now - b.dwStart;
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(RECTF{cx, cx + cw, y - h, y}, m_wStatic8, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
        if (b.bFinal) {
            const RECTF s = hud::Rect(this, 5000);
            // y minus the margin and the stamp's height gives the low edge, mirroring the height
            // worked out for this block in InitData.
            const float top = y - (col.bottom - s.bottom) - hud::Height(s);
            const float o = m_fStampOffset;
            if (m_hStamp) {
                // The stamp shrinks towards its own size: at an offset of 50 it is 100 wider and
                // 20 higher than its control, spread evenly around the centre.
                vx::graphics::RenderTexture(s.left - view.left - o, top - 0.2f * o, hud::Width(s) + 2.0f * o,
                                            hud::Height(s) + 0.4f * o,
                                            (static_cast<uint32_t>(m_nStampAlpha) << 24) | 0xFFFFFFu, m_hStamp, false);
            }
            if (!m_bFinished) {
                // Alpha rises while the offset falls, both paced over about 300 time units. With
                // dt at 30, alpha gains 12 and the offset loses 5.
                m_nStampAlpha += static_cast<int>(dt * 128 / 300);
                m_fStampOffset = std::max(0.0f, m_fStampOffset - static_cast<float>(dt * 50 / 300));
                if (m_nStampAlpha > 254) {
                    // Alpha is shifted into the top byte of the colour, so it must not go beyond
                    // 255. Reaching it ends the playback and unlocks the buttons and touches.
                    m_nStampAlpha = 255;
                    m_bFinished = true;
                }
            }
            b.bCompleted = m_bFinished;
            break;
        }
        const RECTF bar = hud::Rect(this, 2001);
        const RECTF title = hud::Rect(this, 2002);
        const float barTop = y - (col.bottom - bar.bottom);
        hud::Icon(10, 1, RECTF{bar.left - view.left, bar.right - view.left, barTop - hud::Height(bar), barTop});
        if (m_pFont) {
            const float w = 1.2f * m_pFont->GetWidthFromString(b.szTitle);
            const float ty = y - (col.bottom - title.bottom) - hud::Height(title);
            m_pFont->BeginRenderText();
            m_pFont->RenderText(title.left - view.left + (hud::Width(title) - w) / 2.0f,
                                ty + (hud::Height(title) - 1.2f * fs) / 2.0f, b.szTitle, 0xFFF3CE9Fu, 1.2f);
            m_pFont->EndRenderText();
        }
        // Draws one caption: x comes from control nID, while the height comes from line, the low
        // edge of a row R high, in which the text is centred.
        auto label = [&](unsigned int nID, float line, const char* text, uint32_t c) {
            const RECTF rc = hud::Rect(this, nID);
            if (!m_pFont) return;
            m_pFont->BeginRenderText();
            m_pFont->RenderText(rc.left - view.left, line + (R - fs) / 2.0f, text, c, 1.0f);
            m_pFont->EndRenderText();
        };
        if (b.bExp && t >= b.dwExpDelay) {
            // The stored offsets count downwards from the block's upper edge, so they are
            // subtracted from y.
            const float line = y - b.fExpY - R;
            label(3001, line, Text(180622), 0xFFFFFFFFu);
            for (size_t i = 0; i < b.expMoney.size() && m_pFont; ++i) {
                const ExpMoney& e = b.expMoney[i];
                char sz[32];
                std::snprintf(sz, sizeof(sz), "%d", e.nValue);
                const float x = val.left - view.left + static_cast<float>(i) * hud::Width(val);
                m_pFont->BeginRenderText();
                m_pFont->RenderText(x, line + (R - 0.9f * fs) / 2.0f, sz, 0xFFD8CAB4u, 0.9f);
                m_pFont->EndRenderText();
                // The number is drawn at 0.9 but measured at full size, which leaves a gap before
                // the icon: a width of 50 puts it 5 after the text.
                const float ix = x + m_pFont->GetWidthFromString(sz);
                hud::IconAt(0, static_cast<unsigned>(e.nIcon), ix,
                            line + (hud::Height(val) - 32.0f * e.fScale) * 0.5f - e.fLift, e.fScale);
            }
        }
        if (b.bGoods && t >= b.dwGoodsDelay) {
            const float line = y - b.fGoodsY;
            label(3003, line - R, Text(180629), 0xFFFFFFFFu);
            for (size_t i = 0; i < b.goods.size(); ++i) {
                // Each item waits for its own delay, so the goods appear one after another and
                // then stay.
                if (t >= b.goods[i].dwDelay) DrawCell(b.goods[i], GoodsCell(static_cast<int>(i), line - R));
            }
        }
        if (b.bExtra && t >= b.dwExtraDelay) {
            const float line = y - b.fExtraY - R;
            label(3001, line, Text(180630), 0xFFD47C25u);
            if (m_pFont) {
                char sz[32];
                std::snprintf(sz, sizeof(sz), "%d", b.nPrice);
                const float x = val.left - view.left;
                m_pFont->BeginRenderText();
                m_pFont->RenderText(x, line + (R - 0.9f * fs) / 2.0f, sz, 0xFFD8CAB4u, 0.9f);
                m_pFont->EndRenderText();
                const float ix = x + m_pFont->GetWidthFromString(sz);
                const float iy = line + (R - 25.6f) / 2.0f - 2.0f;
                hud::Icon(0, b.nPayType == 1 ? 29 : 30, RECTF{ix, ix + 29.6f, iy, iy + 25.6f});
            }
            if (t >= b.dwExtraGoodsDelay) {
                label(3003, line - R, Text(180631), 0xFFFFFFFFu);
                // Index 0 is valid because InitData sets bExtra and adds the single extra item
                // together.
                if (t >= b.extra[0].dwDelay) DrawCell(b.extra[0], GoodsCell(0, line - R));
            }
        }
        // Completion is what lets the next block start, on the next pass of this loop.
        b.bCompleted = t >= LastDelay(b);
        bPrevDone = b.bCompleted;
        y -= h;
    }
}

// Repeats the walk of RenderSweepInfo, so a touch finds the block that is drawn at that height. fY
// is relative to the view; pTop is written only on a hit, and a point on the border of two blocks
// belongs to the earlier one.
int CSceneSweepRewardPage::BlockAt(float fY, float* pTop) const
{
    auto* self = const_cast<CSceneSweepRewardPage*>(this);
    const RECTF view = hud::Rect(self, 1003);
    float y = m_fScroll + (hud::Rect(self, 1004).bottom - view.top);
    for (size_t k = 0; k < m_vecBlocks.size(); ++k) {
        const float h = static_cast<float>(m_vecBlocks[k].nHeight);
        if (fY <= y && fY >= y - h) {
            *pTop = y;
            return static_cast<int>(k);
        }
        y -= h;
    }
    return -1;
}

// ---- Input ----

void CSceneSweepRewardPage::Open()
{
    // Expects InitData to have built the blocks; nothing is parsed or loaded here.
    BeginPopup();
    PlayUiSoundEffect(1);
}

// Leaving the results leads back to the sweep page for the same scene and mode, whichever button
// was used.
void CSceneSweepRewardPage::Close()
{
    ShowWindow(false);
    vx::graphics::DeleteTexture(m_hBack);
    vx::graphics::DeleteTexture(m_hStamp);
    m_hBack = m_hStamp = 0;
    OpenSweepPage(m_nSceneID, m_nSceneMode);
}

void CSceneSweepRewardPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // The corner button works during the playback too, while 4000 and 4001 are hidden until it has
    // finished.
    if (Clicked(this, 1001) || Clicked(this, 4001)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (Clicked(this, 4000)) {
        PlayUiSoundEffect(2);
        // Close comes first because it reopens the sweep page, which then runs the repeat itself.
        // InitData must succeed before the sweep is asked for, and Sweep goes through its checks
        // again, so any box it opens has that page as its parent.
        Close();
        CInterface* t = gm::GetInterface();
        CSceneSweepPage* pSweep = t ? t->GetSceneSweepPage() : nullptr;
        if (pSweep && pSweep->InitData(m_nSceneID, m_nSceneMode)) {
            if (m_nContinue == 1) {
                pSweep->SweepTen();
            } else {
                pSweep->SweepOnce();
            }
        }
    }
}

// Touches have no effect on the list until the playback has finished, since RenderSweepInfo moves
// the scroll itself until then.
bool CSceneSweepRewardPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !m_bFinished) {
        return bResult;
    }
    m_nPressedGoods = m_nPressedExtra = m_nPressedBlock = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    const RECTF view = hud::Rect(this, 1003);
    if (!hud::Inside(view, pt.x, pt.y) || !Scrollable()) {
        return bResult;
    }
    m_bDragging = true;
    // A new touch stops a running fling, and the cleared step keeps a plain tap from starting
    // another.
    m_nFlingFrames = 0;
    m_fLastX = pt.x;
    m_fLastY = pt.y;
    m_fLastStep = 0.0f;
    // The blocks are laid out relative to the view, so the point is converted before looking for a
    // block or a cell.
    const float lx = pt.x - view.left, ly = pt.y - view.top;
    float top = 0.0f;
    const int k = BlockAt(ly, &top);
    if (k < 0) {
        return bResult;
    }
    const SweepData& b = m_vecBlocks[static_cast<size_t>(k)];
    const float R = hud::Height(hud::Rect(this, 2003));
    for (size_t i = 0; i < b.goods.size(); ++i) {
        // The same header position as in RenderSweepInfo: one row below the goods offset. The
        // extra item further down sits two rows below its own offset, because its price line comes
        // first.
        if (hud::Inside(GoodsCell(static_cast<int>(i), top - b.fGoodsY - R), lx, ly)) {
            m_nPressedGoods = static_cast<int>(i);
            m_nPressedBlock = k;
        }
    }
    if (b.bExtra && hud::Inside(GoodsCell(0, top - b.fExtraY - 2.0f * R), lx, ly)) {
        m_nPressedExtra = 0;
        m_nPressedBlock = k;
    }
    return bResult;
}

// Any movement drops the pressed item, so a drag never opens an item on release. The last step is
// kept for TouchEnded, which derives the fling from it.
bool CSceneSweepRewardPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !m_bFinished) {
        return bResult;
    }
    m_nPressedGoods = m_nPressedExtra = m_nPressedBlock = -1;
    if (m_bDragging) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_fLastStep = pt.y - m_fLastY;
        m_fScroll += m_fLastStep;
        m_fLastX = pt.x;
        m_fLastY = pt.y;
    }
    return bResult;
}

// A release does one of two things: it opens the item that was pressed and not moved, or it starts
// a fling if the last step was larger than 1.
bool CSceneSweepRewardPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !m_bFinished) {
        return bResult;
    }
    if (m_bDragging) {
        const int k = m_nPressedBlock;
        if (k >= 0 && k < static_cast<int>(m_vecBlocks.size()) && (m_nPressedGoods >= 0 || m_nPressedExtra >= 0)) {
            const SweepData& b = m_vecBlocks[static_cast<size_t>(k)];
            // A goods index takes precedence; otherwise the block's extra item is used, and with
            // neither there is nothing to open.
            const Reward* r = m_nPressedGoods >= 0 && m_nPressedGoods < static_cast<int>(b.goods.size())
                                  ? &b.goods[static_cast<size_t>(m_nPressedGoods)]
                                  : (!b.extra.empty() ? &b.extra[0] : nullptr);
            if (r) {
                // Copied out of the block, so the string passed on does not depend on m_vecBlocks
                // staying as it is.
                const std::string name = r->strName;
                OpenGoodsLockPage(this, name.c_str(), -1, 1, 0, 0, 0);
            }
        } else if (std::fabs(m_fLastStep) > 1.0f) {
            m_nFlingFrames = 90;
            // Sets the strength for 90 frames of shrinking steps. After a last step of 10,
            // m_fFling is about 0.0123, the first frame moves about 1.1 and the whole fling about
            // 49, unless the clamp in Render stops it earlier.
            m_fFling = m_fLastStep * 4.0f / 8100.0f * 2.5f;
        }
    }
    // Ends the drag but leaves the fling counter alone, since Render still has to play it out.
    m_bDragging = false;
    m_nPressedGoods = m_nPressedExtra = m_nPressedBlock = -1;
    return bResult;
}
