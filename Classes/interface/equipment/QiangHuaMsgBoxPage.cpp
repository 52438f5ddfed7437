// Buy-and-strengthen message box.
//   Opening and closing: Create, Open, Close, SetParam
//   Buttons and the amount field: HandleInput, EditStep
//   Frame: Render

#include "interface/equipment/QiangHuaMsgBoxPage.h"

#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;

}  // namespace

// Lets the player choose how many of a goods to buy, bounded by their gold, and reports the answer
// through one of two callbacks. Create looks up the layout's controls once; Open then loads the
// goods' icon, name and unit price, stores the callbacks and fills the amount field. Each frame
// HandleInput tests the buttons and ends in EditStep, unless minus was clicked, while Render draws
// the total from the same count and price. The count lives both in m_nBuyCount and as text in the
// field, so code that changes one has to bring the other into line.
bool CQiangHuaMsgBoxPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    // The casts give null when the layout lacks the control or has another type under that id,
    // which is why later uses test these pointers.
    m_pOk = dynamic_cast<vx::ui::Button*>(GetControl(1000));
    m_pCancel = dynamic_cast<vx::ui::Button*>(GetControl(5000));
    m_pMinus = dynamic_cast<vx::ui::Button*>(GetControl(4001));
    m_pPlus = dynamic_cast<vx::ui::Button*>(GetControl(4002));
    m_pEdit = dynamic_cast<vx::ui::EditBox*>(GetControl(4000));
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (vx::ui::Window* pPanel = GetControl(3000)) {
        pPanel->ShowWindow(false);
        const RECTF rc = *pPanel->GetRect();
        const RECTF me = *GetRect();
        const float w = rc.right - rc.left;
        // Centres the panel horizontally and keeps its top and bottom: a 300 wide panel in a
        // dialog spanning 0 to 800 gets left 250 and right 550. RECTF is filled in the order left,
        // right, top, bottom.
        const float left = me.left + ((me.right - me.left) - w) / 2.0f;
        const RECTF centred{left, left + w, rc.top, rc.bottom};
        pPanel->SetRect(&centred);
    }
    return true;
}

void CQiangHuaMsgBoxPage::Open(int nType, const char* pszGoods, int nCount, Callback pfnYes, Callback pfnNo,
                               int nFlag)
{
    // Returns before any member changes, so a refused call leaves the previous goods, count and
    // callbacks in place.
    if (gm::GetGameState() == E_WAITINGENTERSCENE) {
        return;
    }
    const char* pszName = pszGoods ? pszGoods : "";
    const zConfigTable* pGoods = GetGoodsTable();
    m_nGoodsImageSet = pGoods ? pGoods->cellToInt32(pszName, "imagesetid") : 0;
    m_nGoodsIcon = pGoods ? pGoods->cellToInt32(pszName, "iconid") : 0;
    m_nGoodsNameId = pGoods ? pGoods->cellToInt32(pszName, "nameid") : 0;
    const zConfigTable* pBuy = GetSimpleBuyTable();
    // Without the price table the price is 0, which makes AffordableMax return 0.
    m_nUnitPrice = pBuy ? pBuy->cellToInt32(pszName, "price") : 0;
    m_pfnYes = pfnYes;
    m_pfnNo = pfnNo;
    // The flag is only ever raised here; Close lowers it again, so it has to be set before the
    // captions and the question below are chosen.
    if (nFlag != 0) {
        m_bAltText = true;
    }
    // Only types 10 and 1 show the panel and set the OK caption; type 10 with the flag takes text
    // 40158, without it 40155.
    if (nType == 10 || nType == 1) {
        if (vx::ui::Window* pPanel = GetControl(3000)) {
            pPanel->ShowWindow(true);
        }
        const int nCaption = nType == 10 ? (m_bAltText ? 40158 : 40155) : (m_bAltText ? 40157 : 40149);
        hud::SetText(m_pOk, hud::Text(nCaption));
        if (m_pOk) {
            m_pOk->ShowWindow(true);
        }
    }
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wPanelStyle);
    // Set before ShowCount, which copies it into the field. The count is not limited here;
    // EditStep does that once input is handled.
    m_nBuyCount = nCount;
    BeginPopup();
    Center(true, true);
    if (m_pEdit) {
        m_pEdit->Clear();
        ShowCount();
        m_pEdit->SetNumberOnly(true);
        m_pEdit->TestChange();
    }
    const char* pszGoodsName = vx::language::GetStringByID(m_nGoodsNameId);
    FormatCut(m_szQuestion, sizeof(m_szQuestion), hud::Text(m_bAltText ? 40159 : 40148),
              pszGoodsName ? pszGoodsName : "");
}

// A null first value clears the stored one, while a null second value keeps what was stored
// before.
void CQiangHuaMsgBoxPage::SetParam(const char* a, const char* b)
{
    m_strParam1 = a ? a : "";
    if (b) {
        m_strParam2 = b;
    }
}

void CQiangHuaMsgBoxPage::Close()
{
    m_bAltText = false;
    ShowWindow(false);
    // The page to return to is raised again only if it is still visible, and is then forgotten, so
    // it serves a single closing.
    if (m_pReturnPage && m_pReturnPage->IsVisible()) {
        m_pReturnPage->BeginPopup();
    }
    m_pReturnPage = nullptr;
}

// Whole units only: 250 gold at a price of 100 gives 2. The test for a positive price also keeps
// the division from a zero divisor and the cast from turning a negative price into a huge one.
int CQiangHuaMsgBoxPage::AffordableMax() const
{
    CPlayer* pMain = Main();
    // A goods without a simple-buy price cannot be bought: nothing is affordable.
    if (!pMain || m_nUnitPrice <= 0) {
        return 0;
    }
    return static_cast<int>(pMain->GetGold() / static_cast<uint32_t>(m_nUnitPrice));
}

void CQiangHuaMsgBoxPage::ShowCount()
{
    if (!m_pEdit) {
        return;
    }
    m_pEdit->Clear();
    m_pEdit->InsertInt(m_nBuyCount);
}

void CQiangHuaMsgBoxPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (m_pCancel && m_pCancel->TestClick()) {
        PlayUiSoundEffect(3);
        // Closing comes before the callback, so a window the callback opens, even this one, is not
        // hidden again by Close. The callback therefore runs with m_bAltText already reset.
        Close();
        if (m_pfnNo) {
            m_pfnNo();
        }
    } else if (m_pOk && m_pOk->TestClick()) {
        PlayUiSoundEffect(3);
        if (m_pEdit) {
            // The field is read again because EditStep runs after the buttons, so the latest
            // digits may not have reached the count. With count 3 and room for 5, a typed 4 is
            // taken, but a typed 9 is ignored and 3 stays.
            const int nTyped = m_pEdit->GetEditTextByInt();
            if (nTyped != m_nBuyCount && nTyped <= AffordableMax()) {
                m_nBuyCount = nTyped;
            }
        }
        Close();
        if (m_pfnYes) {
            m_pfnYes();
        }
    } else if (m_pMinus && m_pMinus->TestClick()) {
        PlayUiSoundEffect(3);
        // Minus stops at 1. The return skips EditStep, as the field was just rewritten from the
        // count.
        if (m_nBuyCount > 1) {
            --m_nBuyCount;
        }
        ShowCount();
        return;
    }
    EditStep();
}

void CQiangHuaMsgBoxPage::EditStep()
{
    if (!m_pEdit) {
        return;
    }
    const int nMax = AffordableMax();
    // Plus works from the count and rewrites the field, so the typed text is not parsed in that
    // frame. At the maximum the count stays as it is.
    if (m_pPlus && m_pPlus->TestClick()) {
        PlayUiSoundEffect(3);
        if (m_nBuyCount < nMax) {
            ++m_nBuyCount;
        }
        ShowCount();
    } else {
        const std::wstring& strText = m_pEdit->GetEditText();
        // A leading zero empties the whole field, so "05" does not become 5.
        if (!strText.empty() && strText[0] == L'0') {
            m_pEdit->Clear();
        }
        const int nTyped = m_pEdit->GetEditTextByInt();
        // Only the text is cut to the maximum here; the count follows on the next pass, when the
        // field reads as a value in range. With a maximum of 7, typing 12 shows 7 first and then
        // sets the count to 7.
        if (nTyped > nMax) {
            m_pEdit->Clear();
            m_pEdit->InsertInt(nMax);
        } else if (nTyped < 1) {
            // The field is left blank rather than showing 0, so a new number can be typed; plus
            // then continues from 0 to 1.
            m_pEdit->Clear();
            m_nBuyCount = 0;
        } else {
            m_nBuyCount = nTyped;
        }
    }
    if (m_pEdit->IsActive() && m_pEdit->IsVisible()) {
        Align(2, 0, 1, 0);
    }
}

void CQiangHuaMsgBoxPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 3000), m_wPanelStyle, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    const RECTF title = hud::Rect(this, 2000);
    hud::Icon(10, 1, title);
    // Skipped when both ids are 0, as they are without a goods table.
    if (m_nGoodsImageSet > 0 || m_nGoodsIcon > 0) {
        hud::Icon(static_cast<unsigned int>(m_nGoodsImageSet), static_cast<unsigned int>(m_nGoodsIcon),
                  hud::Rect(this, 2001));
    }
    const RECTF price = hud::Rect(this, 2002);
    const RECTF gold = hud::Rect(this, 2003);
    // The right edge is left plus height, which makes the two icons square at the left end of
    // their rows.
    hud::Icon(0, 29, RECTF{price.left, price.left + hud::Height(price), price.top, price.bottom});
    hud::Icon(0, 29, RECTF{gold.left, gold.left + hud::Height(gold), gold.top, gold.bottom});
    if (m_pFont) {
        const float fs = static_cast<float>(m_pFont->GetFontSize());
        m_pFont->BeginRenderText();
        const char* pszTitle = hud::Text(40147);
        // The title is drawn at scale 1.5, so its measured width and font size are scaled too
        // before centring: text 100 wide in a 300 wide area starts 75 from the left.
        m_pFont->RenderText(title.left + (hud::Width(title) - 1.5f * m_pFont->GetWidthFromString(pszTitle)) / 2.0f,
                            title.top + (hud::Height(title) - 1.5f * fs) / 2.0f, pszTitle, 0xffd8cab4u, 0xff000000u,
                            1.0f, 1.5f);
        // Outlined: the light texts stand on the title picture and the panel's frame colour.
        m_pFont->RenderText(hud::Rect(this, 3001), m_szQuestion, 0xffd8cab4u, 0xff000000u, 1.0f, 1.0f);
        char sz[32];
        std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(static_cast<int64_t>(m_nBuyCount) * m_nUnitPrice));
        m_pFont->RenderText(price.right, price.top + 5.0f, sz, 0xffd8cab4u, 0xff000000u, 1.0f, 1.0f);
        CPlayer* pMain = Main();
        // Gold is unsigned, hence %u; without a player the box shows 0.
        std::snprintf(sz, sizeof(sz), "%u", pMain ? pMain->GetGold() : 0u);
        m_pFont->RenderText(gold.right, gold.top + 5.0f, sz, 0xffd8cab4u, 0xff000000u, 1.0f, 1.0f);
        m_pFont->EndRenderText();
    }
    DrawControl();
    DrawForeground();
}
