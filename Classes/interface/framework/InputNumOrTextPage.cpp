/*
 * Runs one dialog that asks for either a number or a text. Open stores the kind, range, step and
 * price and shows the matching controls. Each HandleInput call then serves one clicked button, or
 * lets EditStep carry typed digits into m_nValue. OnOk sends the result to the server or hands it
 * to the page in question. m_nValue and the box text are separate state: SetNumberText writes only
 * the text, and a value of 0 means there is nothing to confirm.
 */
#include "interface/framework/InputNumOrTextPage.h"

#include <cstring>

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PageText.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/items/ShoppingMallPage.h"
#include "interface/items/ShoppingScorePage.h"
#include "net/Command.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

#pragma pack(push, 1)
// 1/160 union settings: 1 = declaration, 2 = power limit (274 bytes).
struct stSetUnionInfoCmd {
    Cmd::t_GameCmd head;
    uint32_t dwSetInfo;
    char szDeclaration[256];
    uint32_t dwPowerLimit;
    uint32_t dwReserved;
};
#pragma pack(pop)
// The fields after head take 4 + 256 + 4 + 4 = 268 bytes, so this also holds the head to 6 bytes.
// Without pack(1), dwSetInfo would move to offset 8 and the size would change.
static_assert(sizeof(stSetUnionInfoCmd) == 274, "union settings command is 274 bytes");

}  // namespace

// A control that is absent or of another class leaves its pointer null, so the other methods test
// each pointer before use. The lookups run even when loading fails; the caller learns of that from
// the result.
bool CInputNumOrTextPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_pMinus = dynamic_cast<vx::ui::Button*>(GetControl(2001));
    m_pPlus = dynamic_cast<vx::ui::Button*>(GetControl(2002));
    m_pNumber = dynamic_cast<vx::ui::EditBox*>(GetControl(2000));
    m_pText = dynamic_cast<vx::ui::EditBox*>(GetControl(2100));
    m_pOk = dynamic_cast<vx::ui::Button*>(GetControl(1000));
    m_pCancel = dynamic_cast<vx::ui::Button*>(GetControl(1001));
    m_pCaptionArea = GetControl(3001);
    return bLoaded;
}

void CInputNumOrTextPage::Open(int nKind, const char* pszCaption, unsigned int nMax, unsigned int nStep,
                               unsigned int nStart, vx::ui::Dialog* pParent, unsigned int nPrice)
{
    m_pParent = pParent;
    m_nValue = nStart;
    m_nMax = nMax;
    m_nStep = nStep;
    m_nKind = nKind;
    m_nPrice = nPrice;
    // The caption is copied, so the caller's buffer need not outlive this call. Null becomes an
    // empty caption, which Render leaves out.
    m_strCaption = pszCaption ? pszCaption : "";
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wFrame);
    // Needs m_nKind set above, and empties the number box, so the start value can only be written
    // after it.
    FreshControlShow();
    SetNumberText(m_nValue);
    Center(true, true);
    BeginPopup();
}

// Hides all four input controls first, then shows those of the current kind, so nothing remains
// from an earlier opening. A kind outside 0 to 5 leaves just OK and Cancel.
void CInputNumOrTextPage::FreshControlShow()
{
    // The casts give the list one element type; the pointers are of different classes.
    for (vx::ui::Window* pWindow : {static_cast<vx::ui::Window*>(m_pMinus), static_cast<vx::ui::Window*>(m_pPlus),
                                    static_cast<vx::ui::Window*>(m_pNumber), static_cast<vx::ui::Window*>(m_pText)}) {
        if (pWindow) {
            pWindow->ShowWindow(false);
        }
    }
    if (m_pNumber) {
        m_pNumber->Clear();
    }
    if (m_pText) {
        m_pText->Clear();
    }
    for (vx::ui::Button* pButton : {m_pOk, m_pCancel}) {
        if (pButton) {
            pButton->ShowWindow(true);
        }
    }
    if (m_nKind == 0 || (m_nKind >= 2 && m_nKind <= 5)) {
        for (vx::ui::Window* pWindow : {static_cast<vx::ui::Window*>(m_pMinus),
                                        static_cast<vx::ui::Window*>(m_pPlus),
                                        static_cast<vx::ui::Window*>(m_pNumber)}) {
            if (pWindow) {
                pWindow->ShowWindow(true);
            }
        }
        if (m_pNumber) {
            m_pNumber->SetNumberOnly(true);
        }
    } else if (m_nKind == 1 && m_pText) {
        m_pText->ShowWindow(true);
    }
}

// Changes the text only; callers keep m_nValue in step themselves.
void CInputNumOrTextPage::SetNumberText(unsigned int nValue)
{
    if (!m_pNumber) {
        return;
    }
    // InsertText adds to what is there, so the old number has to go first.
    m_pNumber->Clear();
    // Room enough: the largest 32-bit value, 4294967295, has ten digits plus the terminator.
    char szNumber[16];
    vx::format::Format(szNumber, sizeof(szNumber), "%u", nValue);
    m_pNumber->InsertText(szNumber);
}

// Forgets the parent, so PopParent has to be called before this, never after.
void CInputNumOrTextPage::Close()
{
    m_pParent = nullptr;
    m_strCaption.clear();
    ShowWindow(false);
}

// Brings the parent back to the front only if it is still visible; a parent closed in the meantime
// stays closed.
void CInputNumOrTextPage::PopParent()
{
    if (m_pParent && m_pParent->IsVisible()) {
        m_pParent->BeginPopup();
    }
}

void CInputNumOrTextPage::SendUnionSetting(uint32_t dwSetting, const char* pszDeclaration, uint32_t dwPowerLimit)
{
    stSetUnionInfoCmd cmd;
    // The whole 274 bytes are sent for either setting, so the fields that a setting does not use
    // go out as zeros.
    std::memset(&cmd, 0, sizeof(cmd));
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 160;
    cmd.dwSetInfo = dwSetting;
    if (dwSetting == 1 && pszDeclaration) {
        CopyTextCut(cmd.szDeclaration, sizeof(cmd.szDeclaration), pszDeclaration);
    } else {
        cmd.dwPowerLimit = dwPowerLimit;
    }
    gm::SendMsgToServer(&cmd.head.head, sizeof(cmd));
    if (dwSetting == 2) {
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,setinfo:%d ,powerlimit:%d]\n", 1, 160, 2,
                              static_cast<int>(dwPowerLimit));
    } else {
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,setinfo:%d ,decl:%s]\n", 1, 160, 1,
                              cmd.szDeclaration);
    }
}

void CInputNumOrTextPage::OnOk()
{
    PlayUiSoundEffect(3);
    // Zero closes the box with nothing sent. The text kind is held to this too: EditStep does not
    // touch its value, so it must be opened with a start value other than 0 or its text is never
    // sent.
    if (m_nValue == 0) {
        Close();
        return;
    }
    const unsigned int nShown = m_pNumber ? static_cast<unsigned int>(m_pNumber->GetEditTextByInt()) : 0u;
    CInterface* pTable = gm::GetInterface();
    switch (m_nKind) {
    case 0:
        SendUnionSetting(2, nullptr, nShown);
        PopParent();
        Close();
        break;
    case 1: {
        if (!m_pText) {
            break;
        }
        // A text of 36 characters passes; 37 brings up a message and keeps this page and its text
        // open for correction.
        if (m_pText->GetLength() > kMaxDeclarationChars) {
            if (CMsgBoxPage* pBox = pTable ? pTable->GetMsgBoxPage() : nullptr) {
                const char* pszText = vx::language::GetStringByID(30560);
                pBox->Open(pszText ? pszText : "", EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
                // Has to follow Open, because CMsgBoxPage::BeginOpen resets the box's parent.
                pBox->SetParentDlg(this);
            }
            break;
        }
        const std::string strRaw = m_pText->GetEditTextUTF8();
        // Starts as a copy, so the raw text is still sent if the filter writes no result.
        std::string strFiltered = strRaw;
        gm::CheckStrFiltrater(strRaw, strFiltered);
        SendUnionSetting(1, strFiltered.c_str(), 0);
        PopParent();
        Close();
        break;
    }
    case 2:
    case 3:
    case 4:
    case 5: {
        // The number reaches its page only while that page is still visible; otherwise it is
        // dropped and the box just closes.
        PopParent();
        if (pTable) {
            if (m_nKind == 2 || m_nKind == 4) {
                CGoodDesc2Page* pGoods = pTable->GetGoodDesc2Page();
                if (pGoods && pGoods->IsVisible()) {
                    m_nKind == 2 ? pGoods->UseMyNumGoods(nShown) : pGoods->UseMyNumSpecialPLHeChengGoods(nShown);
                }
            } else if (m_nKind == 3) {
                CShoppingScorePage* pShop = pTable->GetShoppingScorePage();
                if (pShop && pShop->IsVisible()) {
                    pShop->BuyGoodsByScores(nShown);
                    pShop->BeginPopup();
                }
            } else {
                CShoppingMallPage* pMall = pTable->GetShoppingMallPage();
                if (pMall && pMall->IsVisible()) {
                    pMall->BuyGoodsByGold(nShown);
                    pMall->BeginPopup();
                }
            }
        }
        Close();
        break;
    }
    default:
        break;
    }
}

void CInputNumOrTextPage::EditStep()
{
    // Only a shown number box steers the value: the text kind keeps its start value.
    if (m_pNumber && m_pNumber->IsVisible()) {
        const std::wstring& strText = m_pNumber->GetEditText();
        // A leading zero empties the whole box: 05 is discarded, not read as 5.
        if (!strText.empty() && strText[0] == L'0') {
            m_pNumber->Clear();
        }
        // Compared as long long so that a maximum above 2147483647 does not turn negative.
        const long long nTyped = m_pNumber->GetEditTextByInt();
        if (nTyped > static_cast<long long>(m_nMax)) {
            // Only the text is cut here; m_nValue follows on the next pass. With a maximum of 99,
            // typing 150 first turns the text into 99, and the next call stores 99.
            SetNumberText(m_nMax);
        } else if (nTyped >= 1) {
            m_nValue = static_cast<unsigned int>(nTyped);
        } else {
            m_pNumber->Clear();
            // An empty box counts as 0, which makes OK close without acting.
            m_nValue = 0;
        }
    }
    const bool bTyping = (m_pNumber && m_pNumber->IsActive() && m_pNumber->IsVisible()) ||
                         (m_pText && m_pText->IsActive() && m_pText->IsVisible());
    if (bTyping) {
        Align(2, 0, 1, 0);
    }
}

// The branches exclude each other, so a call serves one button at most, and typed text is read
// only in a call without a click.
void CInputNumOrTextPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (m_pMinus && m_pMinus->TestClick()) {
        PlayUiSoundEffect(3);
        if (m_nValue != 0) {
            // Stops at 1 instead of wrapping below zero: with step 10, 15 becomes 5 and 5 becomes
            // 1. A value of 0 stays 0.
            m_nValue = m_nValue > m_nStep ? m_nValue - m_nStep : 1;
        }
        SetNumberText(m_nValue);
    } else if (m_pPlus && m_pPlus->TestClick()) {
        PlayUiSoundEffect(3);
        if (m_nValue < m_nMax) {
            // Compares the room left rather than the sum, which could overflow. With maximum 99
            // and step 10, 95 has room for 4 and so becomes 99, while 80 becomes 90.
            m_nValue = m_nMax - m_nValue > m_nStep ? m_nValue + m_nStep : m_nMax;
        }
        SetNumberText(m_nValue);
    } else if (m_pOk && m_pOk->TestClick()) {
        OnOk();
    } else if (m_pCancel && m_pCancel->TestClick()) {
        PlayUiSoundEffect(2);
        PopParent();
        Close();
    } else {
        EditStep();
    }
}

void CInputNumOrTextPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Without the font nothing is drawn at all, not even the background.
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    DrawBackGround();
    if (m_pCaptionArea) {
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(m_pCaptionArea->m_rect, m_wFrame, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
    }
    DrawControl();
    DrawForeground();
    const float fSize = static_cast<float>(pFont->GetFontSize());
    pFont->BeginRenderText();
    if (m_nPrice != 0 && m_pMinus && m_pPlus && m_pNumber) {
        const char* pszFormat = vx::language::GetStringByID(80136);
        // Computed from the box text each frame, so it follows typing at once: a price of 30 with
        // 4 in the box shows 120.
        const unsigned int nTotal = m_nPrice * static_cast<unsigned int>(m_pNumber->GetEditTextByInt());
        char szPrice[256];
        vx::format::Format(szPrice, sizeof(szPrice), pszFormat ? pszFormat : "", nTotal);
        const float fWidth = pFont->GetRichTextWidth(szPrice);
        const float fLeft = m_pMinus->m_rect.left;
        const float fRight = m_pPlus->m_rect.right;
        // Centred between the outer edges of the two step buttons: edges 100 and 300 with a text
        // width of 80 give 100 + (200 - 80) / 2 = 160.
        pFont->RenderTextEx(fLeft + (fRight - fLeft - fWidth) / 2.0f, m_pMinus->m_rect.top - 2.0f * fSize, szPrice,
                            0xFFFFFFFFu, 1.0f);
    }
    if (m_pCaptionArea && !m_strCaption.empty()) {
        // The width is scaled by the same 1.5 as the drawing below; the two must change together
        // or the caption leaves the centre.
        const float fWidth = pFont->GetRichTextWidth(m_strCaption.c_str()) * 1.5f;
        const float fCx = (m_pCaptionArea->m_rect.left + m_pCaptionArea->m_rect.right) / 2.0f;
        const float fBandBottom = m_pCaptionArea->m_rect.bottom + 10.0f;
        pFont->RenderTextEx(fCx - fWidth / 2.0f, fBandBottom,
                            m_strCaption.c_str(), 0xFF000000u, 1.5f);
    }
    pFont->EndRenderText();
}
