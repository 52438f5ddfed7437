/*
 * Runs a pop-up calendar of daily sign-in rewards. Open has Initialize build the cells from the
 * sign-in and goods tables, and shows the page only when that succeeds. Render compares a few role
 * variables with their last values and has ReadSignState refresh the cells when one differs. The
 * touch handlers change m_fOffset and may leave a glide behind; RenderGoodsList advances the glide
 * and limits the offset before it draws. Cell turns that offset into places for both drawing and
 * tap tests, so the two agree. HandleInput sends the sign-in request, and Close starts the guides
 * held for it.
 */
#include "interface/activities/SignInRewardPage.h"

#include <algorithm>
#include <cmath>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/activities/ActivityPageArt.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

using pages::Main;

constexpr int kSignDays = 28;
// Cell's control ids step by the same number for each part, so a change here also needs that 5 and
// the layout's templates changed.
constexpr int kSignColumns = 5;
// Two full rows. With this many cells or fewer, drags are ignored and MaxOffset is 0.
constexpr int kSignShownRewards = 10;

// Quality frame icon of image set 15 for a "pinzhi".
int SignFrameIcon(int nQuality)
{
    // Qualities 0 to 4 give icons 4 to 8, so 3 gives 7. Values outside that range, such as -1 or
    // 9, fall back to icon 4.
    return nQuality >= 0 && nQuality <= 4 ? 4 + nQuality : 4;
}

// Types not listed, such as 4, 8 and 9, are drawn without a quality frame. Initialize keeps the
// answer in bFramed, so drawing only tests a flag.
bool SignFramedType(int nType)
{
    switch (nType) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 10: case 11: case 12: case 13:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Close frees the halves as well; this covers a page destroyed while it is still open.
CSignInRewardPage::~CSignInRewardPage()
{
    FreeBackdropHalves(m_hTextures);
}

bool CSignInRewardPage::Create(const char* pszFile)
{
    // The steps below run whatever the load returned; the caller learns of a failed layout from
    // the result alone.
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    return bLoaded;
}

// ---- Opening and closing ----

// The sign-in day, the streak, the signed-today flag and the cells' day
// states from the role's variables. Each frame reads them again, so that the
// page follows a sign-in the server took and the day's change while it is
// shown (the server then clears "SIGN_DAY").
void CSignInRewardPage::ReadSignState(CPlayer* pMain)
{
    // pMain must not be null here; both callers test it first.
    m_nSignDay = pMain->GetSignNum();
    // Seven days fill the streak bar, so a streak of 12 is held as 7.
    m_nConDays = std::min(pMain->GetCSignNum(), 7);
    m_bSignedToday = pMain->GetVarInt("SIGN_DAY") > 0;
    // With sign-in day 5, the cells of days 1 to 4 get state 1, day 5 gets 2 and later days get 0.
    for (REWARGOODS& g : m_vGoods) {
        g.nDayState = g.nDay < m_nSignDay ? 1 : (g.nDay == m_nSignDay ? 2 : 0);
    }
}

int CSignInRewardPage::Initialize()
{
    CPlayer* pMain = Main();
    const zConfigTable* pGoodsTable = GetGoodsTable();
    const zConfigTable* pSign = GetSignInRewardListTable();
    // Leaves before the lists are cleared, so a failed call keeps the cells of the last good one.
    if (!pMain || !pGoodsTable || !pSign) {
        return 0;
    }
    m_vGoods.clear();
    m_vConGoods.clear();
    // Days without goods have no cell: today's cell is the first of the
    // rewards from today on, counted among those listed.
    int nTodayCell = 0;
    for (int day = 1; day <= kSignDays; ++day) {
        const uint32_t row = static_cast<uint32_t>(day);
        const char* pszName = pSign->cell(row, "GOODSNAME");
        if (!*pszName) {
            continue;
        }
        REWARGOODS g;
        g.strName = pszName;
        g.nNumber = pSign->cellToInt32(row, "REWARDNUMBER");
        g.bFocus = pSign->cellToInt32(row, "FOCUSON") > 0;
        // Icon, quality and type are looked up in the goods table by the goods name; amount and
        // focus come from the sign-in table's row for the day.
        g.nImageSetID = pGoodsTable->cellToInt32(pszName, "imagesetid");
        g.nIconID = pGoodsTable->cellToInt32(pszName, "iconid");
        g.nFrameIcon = SignFrameIcon(pGoodsTable->cellToInt32(pszName, "pinzhi"));
        g.nGoodsType = pGoodsTable->cellToInt32(pszName, "goodstype");
        g.bFramed = SignFramedType(g.nGoodsType);
        g.nDay = day;
        m_vGoods.push_back(std::move(g));
    }
    // Must follow the loop above, because it writes the day state into the cells that are already
    // in m_vGoods.
    ReadSignState(pMain);
    // Counts the cells before today. With sign-in day 13 and no empty days that is 12, and 12 / 5
    // opens the calendar two rows down. On day 28 it would be row 5, but 28 cells allow an offset
    // of only four rows.
    for (const REWARGOODS& g : m_vGoods) {
        nTodayCell += g.nDayState == 1 ? 1 : 0;
    }
    // The streak rewards sit in other columns of the same table. Their order here decides which
    // header slot each one takes.
    for (uint32_t row : {3u, 5u, 7u}) {
        ConSignGoods g;
        g.strName = pSign->cell(row, "SIGNGOODS");
        g.nNumber = pSign->cellToInt32(row, "SIGNNUMBER");
        g.nImageSetID = pSign->cellToInt32(row, "IMAGEID");
        g.nIconID = pSign->cellToInt32(row, "ICONID");
        m_vConGoods.push_back(std::move(g));
    }
    // Has to be set before the offset below, since both the wanted offset and MaxOffset are
    // multiples of it.
    m_fRowHeight = hud::Height(hud::Rect(this, 1010));
    m_bDrag = false;
    // The row that holds today's cell comes first.
    // Ten rewards or fewer all stand in view: no offset then.
    m_fOffset = std::min(static_cast<float>(nTodayCell / kSignColumns) * m_fRowHeight, MaxOffset());
    // -1 means that no finger is being followed. Touch and glide state left from an earlier
    // showing is dropped here.
    m_nTouchID = -1;
    m_fLastDelta = 0.0f;
    m_nInertia = 0;
    m_fInertiaStep = 0.0f;
    m_ptLast = POINTF{0, 0};
    m_ptStart = POINTF{0, 0};
    ReloadBackdropHalves(m_hTextures);
    // The frame pieces are looked up once per opening and kept in members for the drawing code.
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wToday);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(8, "StaticNormal", m_wBar);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal11", m_wPlate);
    return 1;
}

float CSignInRewardPage::MaxOffset() const
{
    const int n = static_cast<int>(m_vGoods.size());
    if (n <= kSignShownRewards) {
        return 0.0f;
    }
    // Rounds up, so a partly filled last row can still be scrolled to: 11 cells give one row, and
    // 28 give (18 + 4) / 5 = 4.
    const int nRows = (n - kSignShownRewards + kSignColumns - 1) / kSignColumns;
    return m_fRowHeight * static_cast<float>(nRows);
}

void CSignInRewardPage::Open()
{
    PlayUiSoundEffect(1);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // When the lists cannot be built the page stays hidden, although the sound has already played.
    if (Initialize() == 1) {
        BeginPopup();
    }
}

void CSignInRewardPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the pop-up only if this page is the current one, so that another dialog's pop-up is not
    // ended by mistake.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    GameManager::GetInstance()->SetGetSignIn(false);
    FreeBackdropHalves(m_hTextures);
    // Without the main player the guide is not started, yet the flag is still cleared below, so
    // the request does not carry over to a later closing.
    if (m_bFirstQuestGuide) {
        if (CPlayer* pMain = Main()) {
            DoGamePromptGuide("guide_xunlu_special", "");
            pMain->StorageVariable("init_main_quest", 1, 0);
        }
    }
    m_bFirstQuestGuide = false;
    if (!m_strGuide.empty()) {
        // Copied and cleared before the call: the text passed on stays valid, and a guide name
        // stored during the call would not be wiped afterwards.
        const std::string strGuide = m_strGuide;
        m_strGuide.clear();
        DoGamePromptGuide(strGuide.c_str(), "");
    }
}

void CSignInRewardPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(1000))) {
        PlayUiSoundEffect(2);
        CInterface* pTable = gm::GetInterface();
        if (CLuaActivityPage* pBar = pTable ? pTable->GetLuaActivityPage() : nullptr) {
            pBar->DetectLuaActivityPage();
        }
        Close();
        // The page is closed: the sign-in button is not looked at in this pass.
        return;
    }
    if (loginui::Clicked(GetControl(1009))) {
        PlayUiSoundEffect(3);
        CPlayer* pMain = Main();
        if (!pMain) {
            return;
        }
        // The flag dates from the last refresh in Render, so the variable is read again to catch a
        // sign-in that arrived since. The request does not set the flag itself; it follows once
        // "SIGN_DAY" changes.
        if (!m_bSignedToday && pMain->GetVarInt("SIGN_DAY") <= 0) {
            pMain->GetSignReward(m_nSignDay);
        } else {
            m_bSignedToday = true;
            gm::TNoastL(180702, 0xCCFF);
        }
    }
}

// ---- Touches ----

bool CSignInRewardPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base dialog handles the touch first, and its result is returned on every path, so
    // scrolling does not alter what the caller sees.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    // One finger is followed at a time; a second one is ignored until the first is released.
    if (m_nTouchID != -1 && m_nTouchID != pTouch->getID()) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    m_bDrag = false;
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 1008), pt.x, pt.y)) {
        m_ptStart = POINTF{pt.x, pt.y};
        if (static_cast<int>(m_vGoods.size()) > kSignShownRewards) {
            m_bDrag = true;
            // Touching the calendar stops a glide that is still running.
            m_nInertia = 0;
            m_ptLast = POINTF{pt.x, pt.y};
        }
    }
    return bResult;
}

bool CSignInRewardPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible() || vx::ui::Manager::GetInstance()->IsEditMode() || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (static_cast<int>(m_vGoods.size()) > kSignShownRewards && m_bDrag) {
        m_fLastDelta = pt.y - m_ptLast.y;
        // The offset may run past either end here; RenderGoodsList brings it back into range
        // before the cells are placed.
        m_fOffset += m_fLastDelta;
        m_ptLast = POINTF{pt.x, pt.y};
    }
    return bResult;
}

bool CSignInRewardPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible() || vx::ui::Manager::GetInstance()->IsEditMode()) {
        return bResult;
    }
    if (pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    // More than 30 units on either axis from the start makes this a drag; anything less counts as
    // a tap on a cell.
    const bool bFar = std::fabs(pt.x - m_ptStart.x) > 30.0f || std::fabs(pt.y - m_ptStart.y) > 30.0f;
    const RECTF rcArea = hud::Rect(this, 1008);
    if (!bFar && hud::Inside(rcArea, pt.x, pt.y)) {
        const int nFirstRow = m_fRowHeight > 0.0f ? static_cast<int>(m_fOffset / m_fRowHeight) : 0;
        for (int i = 0; i < static_cast<int>(m_vGoods.size()); ++i) {
            const int nRow = i / kSignColumns;
            if (nRow < nFirstRow || nRow > nFirstRow + kSignShownRewards) {
                continue;
            }
            // Cell gives places relative to the calendar area, so its corner is added back before
            // the comparison with the touch point.
            const RECTF rc = hud::Moved(Cell(2, i), rcArea.left, rcArea.top);
            if (hud::Inside(rc, pt.x, pt.y)) {
                OpenGoodsLockPage(this, m_vGoods[static_cast<size_t>(i)].strName.c_str(), -1, 1, 0, 0, 0);
                break;
            }
        }
    }
    if (bFar && static_cast<int>(m_vGoods.size()) > kSignShownRewards && m_bDrag) {
        // The glide lasts 90 drawn frames and slows evenly. A last move of 10 gives a step of
        // about 0.0123: the first frame moves 89 steps, about 1.1, and the whole glide about 49.
        // Last moves of 1 or less start no glide.
        if (m_fLastDelta > 1.0f || m_fLastDelta < -1.0f) {
            m_nInertia = 90;
            m_fInertiaStep = m_fLastDelta * 4.0f / 8100.0f * 2.5f;
        }
        m_ptLast = POINTF{0, 0};
    }
    m_bDrag = false;
    return bResult;
}

// ---- Drawing ----

RECTF CSignInRewardPage::Cell(int nPart, int nIndex)
{
    const int nColumn = nIndex % kSignColumns, nRow = nIndex / kSignColumns;
    const RECTF rcArea = hud::Rect(this, 1008);
    // Part 2 of index 7 is column 2, row 1, and uses control 3012. The layout holds templates for
    // a single row.
    const RECTF rc = hud::Rect(this, static_cast<unsigned int>(3000 + nPart * 5 + nColumn));
    // Later rows lie at lower y, and a larger offset raises them. With an offset of one row
    // height, row 1 stands exactly where its template is.
    return hud::Moved(rc, -rcArea.left, -rcArea.top + m_fOffset - static_cast<float>(nRow) * m_fRowHeight);
}

void CSignInRewardPage::DrawHeader()
{
    DrawActivityTitleBar(m_pFont, hud::Rect(this, 1003), hud::Text(180417));
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 1004), hud::Text(180418), 0xff000000u, 1.0f);
    m_pFont->EndRenderText();

    const RECTF rcBar = hud::Rect(this, 3015);
    hud::Frame(8, m_wBar, hud::Rect(this, 1007));
    const float fFill = std::min(static_cast<float>(m_nConDays) / 7.0f, 1.0f);
    // A streak of 0 draws no bar; 3 days fill 3/7 of its height.
    if (fFill > 0.0f) {
        hud::Icon(8, 16, RECTF{rcBar.left, rcBar.right, rcBar.top, rcBar.top + hud::Height(rcBar) * fFill});
    }
    float fMarkW = 0.0f, fMarkH = 0.0f;
    hud::IconSize(8, 26, &fMarkW, &fMarkH);
    // The marks use the same sevenths as the fill, so the bar comes level with a mark when that
    // streak is reached.
    for (int k : {3, 5, 7}) {
        hud::IconAt(8, 26, rcBar.left - 3.0f,
                    rcBar.top + static_cast<float>(k) / 7.0f * hud::Height(rcBar) - fMarkW / 2.0f);
    }
    // Three is a hard limit: slots, titles and amounts take controls 2000-2002, 2003-2005 and
    // 2006-2008, and a fourth entry would run into the next group.
    for (size_t k = 0; k < m_vConGoods.size() && k < 3; ++k) {
        const ConSignGoods& g = m_vConGoods[k];
        const unsigned int off = static_cast<unsigned int>(k);
        const RECTF rcSlot = hud::Rect(this, 2000 + off);
        hud::Icon(11, 20, rcSlot);
        hud::Icon(static_cast<unsigned int>(g.nImageSetID), static_cast<unsigned int>(g.nIconID),
                  hud::Grow(rcSlot, -5.0f));
        // m_szText is shared by the drawing methods, so a text must be drawn before the next one
        // is formatted.
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10512), g.nNumber);
        // The amount's dark teal reads on a light plate.
        hud::Frame(0, m_wPlate, hud::Rect(this, 2006 + off));
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Rect(this, 2003 + off), hud::Text(180420 + static_cast<int>(k)), 0xff000000u, 1.0f);
        m_pFont->RenderText(hud::Rect(this, 2006 + off), m_szText, 0xff125c60u, 1.8f);
        m_pFont->EndRenderText();
    }
    hud::Icon(0, 25, hud::Rect(this, 1005));
    const RECTF rc1006 = hud::Rect(this, 1006);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc1006.left, rc1006.top + (hud::Height(rc1006) - static_cast<float>(m_pFont->GetFontSize())) / 2.0f,
                        hud::Text(180426), 0xff000000u, 1.0f);
    m_pFont->EndRenderText();
}

void CSignInRewardPage::RenderGoodsList()
{
    const int n = static_cast<int>(m_vGoods.size());
    if (n > kSignShownRewards) {
        // Counted in drawn frames, not in time, so the glide's length depends on the frame rate.
        if (m_nInertia > 0) {
            --m_nInertia;
            m_fOffset += m_fInertiaStep * static_cast<float>(m_nInertia);
        }
        // Comes before the first row and the cells are worked out, so that nothing is drawn from
        // an offset beyond the ends.
        m_fOffset = std::min(std::max(m_fOffset, 0.0f), MaxOffset());
    }
    CPlayer* pMain = Main();
    const int nVip = pMain ? static_cast<int>(pMain->GetVipLevel()) : 0;
    const RECTF rcArea = hud::Rect(this, 1008);
    const int nFirstRow = m_fRowHeight > 0.0f ? static_cast<int>(m_fOffset / m_fRowHeight) : 0;
    // Cells are drawn inside this clip with the area-relative places from Cell. The matching end
    // call must be reached, so the loop may skip cells but must not return.
    vx::graphics::BeginClipRectRender(&rcArea, 81);
    for (int i = 0; i < n; ++i) {
        const int nRow = i / kSignColumns;
        // The first row is rounded down, so at an offset of 1.5 rows row 1 is still drawn and the
        // clip cuts off its hidden half.
        if (nRow < nFirstRow || nRow > nFirstRow + kSignShownRewards) {
            continue;
        }
        const REWARGOODS& g = m_vGoods[static_cast<size_t>(i)];
        const RECTF rcBg = Cell(0, i), rcLabel = Cell(1, i), rcGoods = Cell(2, i);
        hud::Icon(13, 5, rcBg);
        // The number counts listed cells, while the day state goes by the table's day; the two
        // differ after a day without goods.
        FormatCut(m_szText, sizeof(m_szText), hud::Text(180425), i + 1);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rcLabel, m_szText, 0xffffffffu, 0xff000000u, 1.0f, 1.2f);
        m_pFont->EndRenderText();
        if (g.bFramed) {
            hud::Icon(15, static_cast<unsigned int>(g.nFrameIcon), hud::Grow(rcGoods, 5.0f));
        }
        hud::Icon(static_cast<unsigned int>(g.nImageSetID), static_cast<unsigned int>(g.nIconID), rcGoods);
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10512), g.nNumber);
        m_pFont->BeginRenderText();
        // Measured with the same 0.9 scale it is drawn with, so the amount ends 3 units inside the
        // cell's right edge.
        const float w = m_pFont->GetWidthFromString(m_szText) * 0.9f;
        m_pFont->RenderText(rcBg.right - w - 3.0f, rcBg.top + 2.0f, m_szText, 0xffffffffu, 0.9f);
        m_pFont->EndRenderText();
        // The badges belong to the second and third cells by position. Each goes away once the VIP
        // level reaches 1 or 2 respectively, or once its variable is no longer 0; without the main
        // player neither is drawn.
        const bool bVip1 = i == 1 && nVip <= 0 && pMain && pMain->GetVarInt("DW_IS_ONLINE_GET_VIP1") == 0;
        const bool bVip2 = i == 2 && nVip <= 1 && pMain && pMain->GetVarInt("DW_IS_ONLINE_GET_VIP2") == 0;
        if (bVip1 || bVip2) {
            float w2 = 0.0f, h2 = 0.0f;
            const unsigned int nBadge = bVip1 ? 1 : 2;
            hud::IconSize(25, nBadge, &w2, &h2);
            const float cx = (rcGoods.left + rcGoods.right) / 2.0f;
            hud::Icon(25, nBadge, RECTF{cx - w2 / 2.0f, cx + w2 / 2.0f, rcGoods.bottom - h2 / 2.0f,
                                        rcGoods.bottom + h2 / 2.0f});
        }
        if (g.nDayState == 2) {
            hud::Frame(3, m_wToday, rcBg, m_colorAnim.GetColor());
        }
        // Cells before today are ticked by their day alone; today's cell waits for the signed
        // flag.
        if (g.nDayState == 1 || (g.nDayState == 2 && m_bSignedToday)) {
            hud::Icon(26, 60, rcGoods);
        }
    }
    vx::graphics::EndClipRectRender();
}

void CSignInRewardPage::RenderButtonText()
{
    vx::ui::Window* pButton = GetControl(1009);
    if (!pButton) {
        return;
    }
    // Set again each frame, so the button follows the day's change without reopening the page.
    pButton->Enable(!m_bSignedToday);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(pButton), hud::Text(m_bSignedToday ? 180424 : 180423), 0xff000000u, 1.4f);
    m_pFont->EndRenderText();
}

void CSignInRewardPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    // Must run before RenderGoodsList takes the colour for today's frame.
    m_colorAnim.Calculate(vx::time::GetCurTime());
    if (CPlayer* pMain = Main()) {
        const int vars[kSignVars] = {pMain->GetVarInt("S_DAY"), pMain->GetVarInt("SIGN_DAY"),
                                     pMain->GetVarInt("C_SIGN_DAY"), pMain->GetVarInt("FC_SIGN_DAY"),
                                     pMain->GetVarInt("LAST_SGIN_TIME")};
        // The cells are walked again only when one of the five values has changed; the new values
        // are kept for the next comparison.
        if (!std::equal(vars, vars + kSignVars, m_nSignVars)) {
            std::copy(vars, vars + kSignVars, m_nSignVars);
            ReadSignState(pMain);
        }
    }
    // Later calls draw over earlier ones: the backdrop comes first, and the button's text follows
    // DrawControl so that it lies on top of the button.
    hud::Halves(m_hTextures[0], m_hTextures[1]);
    hud::Frame(0, m_wStatic1, hud::Rect(this, 1001));
    hud::Frame(0, m_wStatic1, hud::Rect(this, 1002));
    DrawBackGround();
    DrawHeader();
    RenderGoodsList();
    DrawControl();
    RenderButtonText();
    DrawForeground();
}
