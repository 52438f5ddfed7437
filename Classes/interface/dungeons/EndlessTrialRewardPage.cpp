/*
 * Lists what each block of five floors grants as a scrolling column of rows. Init turns the reward
 * table into the block map, and the scroll limit, drawing and tap handling all work from that map
 * until the next opening rebuilds it. The touch handlers feed the scroller, and Render reads its
 * offset to choose the first row to draw. Drawing and tap testing place a row by the same formula,
 * offset minus row height times index; the two must change together, or taps would reach a
 * different row from the one shown.
 */
#include "interface/dungeons/EndlessTrialRewardPage.h"

#include <algorithm>
#include <cmath>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/dungeons/TrialListParts.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr uint32_t kTextColour = 0xffd8cab4;

using pages::Table;

// Quality 0, or a value outside 1 to 4, falls back to the plain text colour.
uint32_t NameColour(int nQuality)
{
    switch (nQuality) {
    case 1: return 0xFF0096FF;
    case 2: return 0xFFE300E6;
    case 3: return 0xFFFF7800;
    case 4: return 0xFFFF0000;
    default: return kTextColour;
    }
}

// The strip for a slot's name, 27 units high and starting 5 units in from rc.top. The slot's
// height plays no part: a top of 100 gives 105 to 132.
RECTF Band(const RECTF& rc)
{
    RECTF band = rc;
    band.top = rc.top + 5.0f;
    band.bottom = rc.top + 32.0f;
    return band;
}

}  // namespace

// The animation ID is set only here; Init restarts its time and Render advances it.
CEndlessTrialRewardPage::CEndlessTrialRewardPage()
{
    m_moreAnim.dwAnimID = 42;
    m_moreAnim.dwCurTime = 0;
    m_moreAnim.dwTimes = 0;
}

bool CEndlessTrialRewardPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    triallist::SetUp(this, 1001, 1005);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return bLoaded;
}

void CEndlessTrialRewardPage::Open()
{
    PlayUiSoundEffect(1);
    // Without both tables the page stays hidden, although the sound has already played.
    if (!GetTowerrewardTable() || !GetGoodsTable()) {
        return;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Comes before the popup so that the first frame finds the blocks, the scroll bar and the
    // image rectangles ready.
    Init();
    BeginPopup();
}

void CEndlessTrialRewardPage::Init()
{
    m_nTouchID = -1;
    m_moreAnim.dwCurTime = 0;
    m_scroll.Reset();
    m_mapReward.clear();
    if (const zConfigTable* pTable = GetTowerrewardTable()) {
        // Cells are read by the row's running number, not by its own key.
        const int nRows = pTable->rowcount();
        int nExp = 0;
        for (int r = 1; r <= nRows; ++r) {
            const uint32_t nRow = static_cast<uint32_t>(r);
            nExp += pTable->cellToInt32(nRow, "FR_Exp");
            // Each table row adds its experience, but only every fifth one closes a block and
            // supplies the goods. Rows 6 to 10 form the block stored under 10; with 52 rows, the
            // last two are summed but never stored.
            if (r % 5 != 0) {
                continue;
            }
            _ENDLESS_REWARD_ block;
            block.strGoods1 = pTable->cell(nRow, "FR_Goods");
            block.nGoods1 = pTable->cellToInt32(nRow, "FR_G_NUM");
            block.strGoods2 = pTable->cell(nRow, "FR_Goods1");
            block.nGoods2 = pTable->cellToInt32(nRow, "FR_G_NUM1");
            // An empty key must come without a positive count, and a filled key with a nonzero
            // one. If either pair fails, the whole block is dropped, its experience included, and
            // later blocks move up, because rows are placed by their order in the map and not by
            // floor.
            auto consistent = [](const std::string& key, int n) { return key.empty() ? n <= 0 : n != 0; };
            if (consistent(block.strGoods1, block.nGoods1) && consistent(block.strGoods2, block.nGoods2)) {
                block.nExp = nExp;
                block.nFloor = r;
                m_mapReward[r] = block;
            }
            // Cleared even when the block was dropped, so that its experience does not run into
            // the next one.
            nExp = 0;
        }
    }
    const int n = static_cast<int>(m_mapReward.size());
    // The same limit as n > kVisibleRows elsewhere in this class, written out as numbers; a change
    // to kVisibleRows has to be repeated here and in the n - 4 below. The ratio passed on is (0.5
    // + 1) / 3 = 0.5 for five blocks and (1 + 0) / 3 = 0.33 for six.
    const bool bScrolls = n >= 5;
    m_nScrollMax = triallist::ShowBar(this, 1005, 1004, bScrolls,
                                      bScrolls ? (static_cast<float>(n - 4) * 0.5f + static_cast<float>(n % 2)) /
                                                     static_cast<float>(n / 2 + n % 2)
                                               : 0.0f);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
}

void CEndlessTrialRewardPage::Close() { triallist::CloseToTower(this); }

void CEndlessTrialRewardPage::HandleInput() { triallist::HandleClose(this); }

float CEndlessTrialRewardPage::MaxOffset() const
{
    const int n = static_cast<int>(m_mapReward.size());
    // Ten blocks give (10 - 4) * 146 = 876; with four or fewer the limit is 0.
    return n > kVisibleRows ? static_cast<float>(n - kVisibleRows) * kRowHeight : 0.0f;
}

void CEndlessTrialRewardPage::Render()
{
    // The row and slot drawing use m_pFont without a test of their own and rely on this one.
    if (!IsVisible() || !m_pFont) {
        return;
    }
    const int n = static_cast<int>(m_mapReward.size());
    DrawBackGround();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wGroupBox, false, 0xFFFFFFFF);
    // When nothing can scroll, a fixed image fills the place of the scroll bar.
    if (n <= kVisibleRows) {
        vx::ui::Static::DrawImage(hud::Rect(this, 1004), m_wScrollbar, false, 0xFFFFFFFF);
    }
    vx::ui::Static::DrawImageEnd();
    triallist::DrawTitle(m_pFont, hud::Rect(this, 1001), hud::Text(10965), 0xfffff785, 0xffea8326);
    DrawControl();
    DrawForeground();
    if (n > kVisibleRows) {
        const float fMax = MaxOffset();
        // Runs before the arrow test and the row drawing, so that both use the same offset within
        // a frame.
        triallist::Follow(m_scroll, fMax, this, 1005, m_nScrollMax);
        // The animation shows, and its time advances, only while there is still something below;
        // at the end of the list it disappears.
        if (m_scroll.fOffset < fMax) {
            m_moreAnim.dwCurTime += vx::time::GetTimeElapse();
            const RECTF rc = hud::Rect(this, 1003);
            vx::ui::Manager::GetInstance()->DrawSequenceAnim((rc.left + rc.right) / 2.0f - 27.65f, (rc.top + rc.bottom) / 2.0f - 25.2f,
                                  m_moreAnim, 0xFFFFFFFF, 1.0f);
        }
    }
    const RECTF rcArea = hud::Rect(this, 2000);
    vx::graphics::BeginClipRectRender(&rcArea, 27);
    // Counts the rows that have left the view completely: an offset of 300 gives 300 / 146 = 2, so
    // drawing starts with the third block, which is itself shifted by 8.
    DrawRewarData(static_cast<int>(std::trunc(m_scroll.fOffset)) / static_cast<int>(kRowHeight));
    vx::graphics::EndClipRectRender();
}

// The frame comes first and remains as an empty slot when there is no key, no positive count or no
// goods table. Border, icon, name strip and text then follow in that order, each over the ones
// before.
void CEndlessTrialRewardPage::DrawGoodsSlot(const RECTF& rc, const std::string& strKey, int nCount)
{
    hud::Icon(0, 83, rc);
    const zConfigTable* pGoods = GetGoodsTable();
    if (strKey.empty() || nCount <= 0 || !pGoods) {
        return;
    }
    const char* pszKey = strKey.c_str();
    const int nQuality = pGoods->cellToInt32(pszKey, "pinzhi");
    // Qualities 0 to 4 select icons 4 to 8 of set 15; with another value the border is left out.
    if (nQuality >= 0 && nQuality <= 4) {
        hud::Icon(15, static_cast<unsigned int>(4 + nQuality), rc);
    }
    const unsigned int nSet = pGoods->cellToUInt32(pszKey, "imagesetid");
    const unsigned int nIcon = pGoods->cellToUInt32(pszKey, "iconid");
    if (nSet != 0 && nIcon != 0) {
        hud::Icon(nSet, nIcon, hud::Grow(rc, -5.0f));
    }
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(Band(rc), m_wStatic7, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImageEnd();
    char sz[32];
    vx::format::Format(sz, sizeof(sz), "%d", nCount);
    // Measured at full size, so the position below multiplies it by the text scale of 0.7. The
    // number then ends 10 units short of the right edge: with an edge at 100 and a width of 20 it
    // starts at 76.
    const float fW = m_pFont->GetWidthFromString(sz);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(Band(rc), hud::Text(pGoods->cellToInt32(pszKey, "nameid")), NameColour(nQuality), 0.8f);
    m_pFont->RenderText(rc.right - 0.7f * fW - 10.0f, rc.bottom, sz, kTextColour, 0xFF000000, 1.0f, 0.7f);
    m_pFont->EndRenderText();
}

void CEndlessTrialRewardPage::DrawRewarData(int nFirstRow)
{
    const RECTF rcArea = hud::Rect(this, 2000);
    const zConfigTable* pGoods = GetGoodsTable();
    RECTF rcT[7];
    for (int t = 0; t < 7; ++t) {
        rcT[t] = hud::Rect(this, 3000 + static_cast<unsigned int>(t));
    }
    const float fLine = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
    int i = 0;
    for (const auto& entry : m_mapReward) {
        // Lets one row more than the visible four through, because a partly scrolled list shows
        // pieces of five: a first row of 2 draws rows 2 to 6.
        if (i > nFirstRow + kVisibleRows) {
            break;
        }
        // The map has no access by position, so the rows above the view are walked past and still
        // counted.
        if (i < nFirstRow) {
            ++i;
            continue;
        }
        const _ENDLESS_REWARD_& block = entry.second;
        // Smaller y values lie further down the screen, so later rows get a smaller shift. At
        // offset 300, row 2 moves by 300 - 292 = 8 and row 3 by 300 - 438 = -138.
        const float dy = m_scroll.fOffset - kRowHeight * static_cast<float>(i);
        // The layout rectangles are in page coordinates, while drawing inside the clip area counts
        // from its left and top, so that origin is subtracted.
        auto at = [&](int t) {
            RECTF rc = rcT[t];
            rc.top += dy - rcArea.top;
            rc.bottom += dy - rcArea.top;
            rc.left -= rcArea.left;
            rc.right -= rcArea.left;
            return rc;
        };
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(at(0), m_wStatic1, false, 0xFFFFFFFF);
        vx::ui::Static::DrawImageEnd();
        const RECTF rcDiv = at(1);
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        pUI->DrawIconBegin(0, false);
        pUI->DrawIconRotation(rcDiv.left, rcDiv.top, hud::Width(rcDiv), hud::Height(rcDiv), 0xFFFFFFFF, 145, 90.0f);
        pUI->DrawIconEnd();

        // Floor range: five pieces, each centred, one font height apart downwards.
        char szFirst[16];
        char szLast[16];
        // The block stores its last floor, so a value of 25 prints 21 and 25.
        vx::format::Format(szFirst, sizeof(szFirst), "%d", block.nFloor - 4);
        vx::format::Format(szLast, sizeof(szLast), "%d", block.nFloor);
        const char* pieces[5] = {hud::Text(160109), szFirst, hud::Text(40719), szLast, hud::Text(160057)};
        const RECTF rcTitle = at(2);
        m_pFont->BeginRenderText();
        for (int p = 0; p < 5; ++p) {
            // The width takes the same 0.9 as the text scale; otherwise the pieces would sit off
            // centre.
            const float fW = m_pFont->GetWidthFromString(pieces[p]) * 0.9f;
            m_pFont->RenderText((rcTitle.left + rcTitle.right - fW) / 2.0f, rcTitle.top - fLine * static_cast<float>(p),
                                pieces[p], 0xfffff785, 0.9f);
        }
        m_pFont->EndRenderText();

        const RECTF rcExp = at(3);
        hud::Icon(0, 83, rcExp);
        if (pGoods) {
            const unsigned int nSet = pGoods->cellToUInt32("exp", "imagesetid");
            const unsigned int nIcon = pGoods->cellToUInt32("exp", "iconid");
            if (nSet != 0 && nIcon != 0) {
                hud::Icon(nSet, nIcon, hud::Grow(rcExp, -5.0f));
            }
        }
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(Band(rcExp), m_wStatic7, false, 0xFFFFFFFF);
        vx::ui::Static::DrawImageEnd();
        char sz[64];
        vx::format::Format(sz, sizeof(sz), hud::Text(10512), block.nExp);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(Band(rcExp), sz, kTextColour, 0.8f);
        m_pFont->EndRenderText();

        DrawGoodsSlot(at(4), block.strGoods1, block.nGoods1);
        DrawGoodsSlot(at(5), block.strGoods2, block.nGoods2);
        hud::Icon(0, 83, at(6));
        ++i;
    }
}

bool CEndlessTrialRewardPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // Follows the dialog's own touch handling, whose result is returned whatever the list does
    // with the touch.
    triallist::TouchDown(this, 2000, m_nTouchID, m_scroll, pTouch, static_cast<int>(m_mapReward.size()) > kVisibleRows);
    return bResult;
}

bool CEndlessTrialRewardPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    triallist::TouchMove(m_nTouchID, m_scroll, pTouch);
    return bResult;
}

bool CEndlessTrialRewardPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    POINTF pt{0.0f, 0.0f};
    if (!triallist::Tapped(this, 2000, m_nTouchID, m_scroll, pTouch,
                           static_cast<int>(m_mapReward.size()) > kVisibleRows, &pt)) {
        return bResult;
    }
    int i = 0;
    for (const auto& entry : m_mapReward) {
        const _ENDLESS_REWARD_& block = entry.second;
        // The same shift as in DrawRewarData, but without subtracting the clip area's origin,
        // since the tap point is compared in page coordinates.
        const float dy = m_scroll.fOffset - kRowHeight * static_cast<float>(i);
        auto slot = [&](unsigned int nID) {
            RECTF rc = hud::Rect(this, nID);
            rc.top += dy;
            rc.bottom += dy;
            return rc;
        };
        if (hud::Inside(slot(3003), pt.x, pt.y)) {
            PlayUiSoundEffect(3);
            OpenGoodsLockPage(this, "exp", -1, 1, 0, 0, 0);
            break;
        }
        // A tap on an empty goods slot still ends the search, but makes no sound and opens
        // nothing.
        if (hud::Inside(slot(3004), pt.x, pt.y)) {
            if (!block.strGoods1.empty() && block.nGoods1 > 0) {
                PlayUiSoundEffect(3);
                OpenGoodsLockPage(this, block.strGoods1.c_str(), -1, 1, 0, 0, 0);
            }
            break;
        }
        if (hud::Inside(slot(3005), pt.x, pt.y)) {
            if (!block.strGoods2.empty() && block.nGoods2 > 0) {
                PlayUiSoundEffect(3);
                OpenGoodsLockPage(this, block.strGoods2.c_str(), -1, 1, 0, 0, 0);
            }
            break;
        }
        ++i;
    }
    return bResult;
}
