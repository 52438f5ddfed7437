/*
 * Runs the shared message box, from opening to answer. Each way of opening goes through BeginOpen,
 * which resets the box, and EndOpen, which resets scrolling, countdown and parameters; therefore a
 * parent, parameters or a countdown must be set after Open. A click only raises a flag in
 * HandleInput, and Dispatch, at the end of Render, closes the box and calls the stored callback.
 * The touch handlers scroll text that is too long for its area and follow the links of the form
 * built from text IDs.
 */
#include "interface/framework/MsgBoxPage.h"

#include <algorithm>
#include <cstring>

#include "game/GameServices.h"
#include "interface/activities/BountyMissionPage.h"
#include "interface/activities/PrayPage.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/dungeons/SuppliesPlunderedPage.h"
#include "interface/dungeons/SuppliesToEscortPage.h"
#include "interface/dungeons/TeamCopyroomSelectPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PageScript.h"
#include "interface/framework/PageText.h"
#include "interface/social/MyUnionExercisesPage.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxRichText.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxUIManager.h"

namespace {

enum {
    ID_OK = 1001,
    ID_YES = 1002,
    ID_NO = 1003,
    ID_CLOSE = 4001,
    ID_TITLE = 4000,
    ID_TEXT = 3000,
    // First of four consecutive IDs: Create looks up 3004 to 3007 for the lines.
    ID_LINE1 = 3004,
    ID_TEXTAREA = 3003,
    ID_FRAME = 3001,
};

// Turns a missing text into an empty string, so the result can be passed on without a null test.
const char* LanguageText(unsigned int nID)
{
    const char* pszText = vx::language::GetStringByID(static_cast<int>(nID));
    return pszText ? pszText : "";
}

// The edges count as inside, and a missing window contains no point.
bool PtIn(const vx::ui::Window* pWindow, float x, float y)
{
    return pWindow && x >= pWindow->m_rect.left && x <= pWindow->m_rect.right && y >= pWindow->m_rect.top &&
           y <= pWindow->m_rect.bottom;
}

}  // namespace

CMsgBoxPage::CMsgBoxPage() = default;

bool CMsgBoxPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    m_pOk = dynamic_cast<vx::ui::Button*>(GetControl(ID_OK));
    m_pYes = dynamic_cast<vx::ui::Button*>(GetControl(ID_YES));
    m_pNo = dynamic_cast<vx::ui::Button*>(GetControl(ID_NO));
    m_pClose = dynamic_cast<vx::ui::Button*>(GetControl(ID_CLOSE));
    m_pTitle = GetControl(ID_TITLE);
    m_pText = dynamic_cast<vx::ui::TextEx*>(GetControl(ID_TEXT));
    for (int i = 0; i < 4; ++i) {
        m_pLine[i] = dynamic_cast<vx::ui::TextEx*>(GetControl(ID_LINE1 + i));
    }
    m_pTextArea = GetControl(ID_TEXTAREA);
    m_pFrameArea = GetControl(ID_FRAME);
    // The text stays hidden until ShowText and takes the rectangle of the text area, which is also
    // the clip rectangle for scrolling.
    if (m_pText) {
        m_pText->ShowWindow(false);
        if (m_pTextArea) {
            m_pText->SetRect(&m_pTextArea->m_rect);
        }
        m_pText->SetTextAlign(vx::ui::ALIGN_HOR_CENTER, m_pText->m_byVerAlign);
    }
    return bLoaded;
}

// Returns false while the game waits to enter a scene, before anything is changed. The caller must
// then stop, or it would overwrite the state of a box that may still be open.
bool CMsgBoxPage::BeginOpen(unsigned int nTitleID)
{
    if (gm::GetGameState() == E_WAITINGENTERSCENE) {
        return false;
    }
    m_bRevive = false;
    m_strText.clear();
    if (m_pText) {
        m_pText->SetText("");
    }
    // Lines from an earlier text ID form would otherwise stay on the screen.
    for (vx::ui::TextEx* pLine : m_pLine) {
        if (pLine) {
            pLine->SetText("");
        }
    }
    m_strTitle = nTitleID != 0 ? LanguageText(nTitleID) : "";
    if (m_pTitle) {
        m_pTitle->SetWindowText(m_strTitle.c_str());
    }
    m_pParent = nullptr;
    // All answer buttons start hidden and enabled; each form then shows those it needs.
    for (vx::ui::Button* pButton : {m_pOk, m_pYes, m_pNo}) {
        if (pButton) {
            pButton->Enable(true);
            pButton->ShowWindow(false);
        }
    }
    // Only the text ID form sets this again, so in the other forms the close button closes without
    // a callback.
    m_pfnClose = nullptr;
    m_bIDForm = false;
    return true;
}

void CMsgBoxPage::ShowButton(vx::ui::Button* pButton, unsigned int nTextID, bool bDisable)
{
    if (!pButton) {
        return;
    }
    pButton->SetWindowText(LanguageText(nTextID));
    pButton->Enable(!bDisable);
    pButton->ShowWindow(true);
}

void CMsgBoxPage::ShowText(const char* pszText)
{
    m_strText = pszText ? pszText : "";
    if (!m_pText) {
        return;
    }
    m_pText->SetTextAlign(vx::ui::ALIGN_HOR_CENTER, vx::ui::ALIGN_VER_CENTER);
    m_pText->SetText(pszText ? pszText : "");
    m_pText->ShowWindow(true);
}

// Last step of each opening; the text must already be set, because its laid-out height is measured
// here.
void CMsgBoxPage::EndOpen()
{
    m_nDragFinger = -1;
    m_bDragging = false;
    m_fLastX = m_fLastY = m_fLastMove = m_fScrollOffset = m_fStartX = m_fStartY = 0.0f;
    m_nContentHeight = 0;
    if (m_pText) {
        m_pText->m_fTextScale = 0.9f;
        // Falls back to the height of the control when there is no layout or its height is 0.
        const int nLaid = m_pText->GetRichText() ? m_pText->GetRichText()->GetHeight() : 0;
        m_nContentHeight = nLaid != 0 ? nLaid : static_cast<int>(m_pText->m_rect.bottom - m_pText->m_rect.top);
    }
    // SetLastTime refuses to start while an old countdown is stored, so it has to be cleared for
    // the new box.
    StopCountdown();
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wFrame);
    BeginPopup();
    Center(true, true);
    // Parameters of the previous question must not reach the new callbacks. It also means that
    // SetParamYes and SetParamNo have no effect if called before Open.
    std::memset(m_byYes, 0, kParamWiped);
    std::memset(m_byNo, 0, kParamWiped);
    std::memset(m_byClose, 0, kParamWiped);
}

// Common path of the plain text forms: the plan says which callbacks, text and buttons to use.
// When BeginOpen refuses, the old callbacks stay in place.
void CMsgBoxPage::OpenAnswers(const char* pszText, E_MSGBOXTYPE eType, const tagAnswerPlan& plan,
                              unsigned int nTitleID)
{
    if (!BeginOpen(nTitleID)) {
        return;
    }
    m_eType = eType;
    m_pfnOk = plan.pfnOk;
    m_pfnYes = plan.pfnYes;
    m_pfnNo = plan.pfnNo;
    if (plan.bShowText) {
        ShowText(pszText);
    }
    vx::ui::Button* const buttons[3] = {m_pOk, m_pYes, m_pNo};
    for (int i = 0; i < 3; ++i) {
        if (plan.button[i].bShow) {
            ShowButton(buttons[i], plan.button[i].nTextID, plan.button[i].bDisable);
        }
    }
    EndOpen();
}

// Translates the box type into a plan. The No button has one disable flag per type, so that each
// Open form can pick its own. A type not handled here gets neither text nor answer buttons.
void CMsgBoxPage::OpenText(const char* pszText, E_MSGBOXTYPE eType, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo,
                           unsigned int idA, unsigned int idB, unsigned int nTitleID, bool bDisableA,
                           bool bDisableNoKind1, bool bDisableNoKind4)
{
    // OK and Yes share pfnYes, so a box with a single button reports through the same callback.
    tagAnswerPlan plan{pfnYes, pfnYes, pfnNo, false, {}};
    if (eType == EMSG_OK) {
        plan.bShowText = true;
        plan.button[0] = {true, idA, bDisableA};
    } else if (eType == EMSG_YESNO || eType == EMSG_YESNOGIFT) {
        plan.bShowText = true;
        plan.button[1] = {true, idA, bDisableA};
        plan.button[2] = {true, idB, eType == EMSG_YESNO ? bDisableNoKind1 : bDisableNoKind4};
    }
    OpenAnswers(pszText, eType, plan, nTitleID);
}

void CMsgBoxPage::Open(const char* pszText, E_MSGBOXTYPE eType, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo,
                       unsigned int idA, unsigned int idB, unsigned int nTitleID, bool bDisableA, bool bDisableB)
{
    OpenText(pszText, eType, pfnYes, pfnNo, idA, idB, nTitleID, bDisableA, bDisableB, bDisableB);
}

void CMsgBoxPage::Open(char* pszText, E_MSGBOXTYPE eType, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo,
                       unsigned int idA, unsigned int idB, unsigned int nTitleID, bool bDisableA, bool bDisableB)
{
    OpenText(pszText, eType, pfnYes, pfnNo, idA, idB, nTitleID, bDisableA, bDisableA, bDisableB);
}

void CMsgBoxPage::OpenYNL(const char* pszText, E_MSGBOXTYPE eType, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnMiddle,
                          MSGBOXCALLBACK pfnNo, unsigned int idA, unsigned int idB, unsigned int idC,
                          unsigned int nTitleID, bool bDisableA, bool bDisableB, bool bDisableC)
{
    (void)bDisableC;
    const bool bText = eType == EMSG_OK || eType == EMSG_YESNO || eType == EMSG_YESNOLOOK || eType == EMSG_YESNOGIFT;
    // Here the OK control is the middle answer and runs pfnMiddle, unlike in OpenText, where it
    // runs pfnYes.
    tagAnswerPlan plan{pfnMiddle, pfnYes, pfnNo, bText, {}};
    switch (eType) {
    case EMSG_OK:
        plan.button[0] = {true, idA, bDisableA};
        break;
    case EMSG_YESNO:
        plan.button[1] = {true, idA, bDisableA};
        plan.button[2] = {true, idC, bDisableA};
        break;
    case EMSG_YESNOLOOK:
        // Three answers: Yes is labelled with idA, the middle one with idB and No with idC.
        plan.button[0] = {true, idB, bDisableA};
        plan.button[1] = {true, idA, bDisableA};
        plan.button[2] = {true, idC, bDisableA};
        break;
    case EMSG_YESNOGIFT:
        plan.button[1] = {true, idA, bDisableA};
        plan.button[2] = {true, idC, bDisableB};
        break;
    default:
        break;
    }
    OpenAnswers(pszText, eType, plan, nTitleID);
}

void CMsgBoxPage::Open(unsigned int nLine1, unsigned int nLine2, unsigned int nLine3, unsigned int nLine4,
                       E_MSGBOXTYPE eType, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo, unsigned int idYes,
                       unsigned int idNo, unsigned int nTitleID, bool bDisableYes, bool bDisableNo)
{
    if (!BeginOpen(nTitleID)) {
        return;
    }
    m_eType = eType;
    m_pfnYes = pfnYes;
    m_pfnNo = pfnNo;
    // Closing counts as No here, but the callback receives m_byClose instead of m_byNo.
    m_pfnClose = pfnNo;
    const unsigned int lines[4] = {nLine1, nLine2, nLine3, nLine4};
    for (int i = 0; i < 4; ++i) {
        if (!m_pLine[i] || (i == 3 && nLine4 == 0)) {
            continue;
        }
        m_pLine[i]->SetTextAlign(vx::ui::ALIGN_HOR_CENTER, vx::ui::ALIGN_VER_CENTER);
        m_pLine[i]->SetText(LanguageText(lines[i]));
        m_pLine[i]->ShowWindow(true);
    }
    m_nLink3 = static_cast<int32_t>(nLine3);
    if (nLine4 != 0) {
        m_nLink4 = static_cast<int32_t>(nLine4);
    }
    ShowButton(m_pYes, idYes, bDisableYes);
    ShowButton(m_pNo, idNo, bDisableNo);
    // Set after BeginOpen, which clears it; without it TouchBegan ignores the links.
    m_bIDForm = true;
    EndOpen();
}

// Copies the bytes, so the caller's data may go away afterwards. Data of kParamSize bytes or more
// is refused whole, not cut. Both the OK and the Yes callback receive this block.
void CMsgBoxPage::SetParamYes(const void* pData, int nLength)
{
    if (pData && nLength >= 0 && nLength < kParamSize) {
        std::memcpy(m_byYes, pData, static_cast<size_t>(nLength));
    }
}

// Same limits as SetParamYes; only the No callback receives this block.
void CMsgBoxPage::SetParamNo(const void* pData, int nLength)
{
    if (pData && nLength >= 0 && nLength < kParamSize) {
        std::memcpy(m_byNo, pData, static_cast<size_t>(nLength));
    }
}

// The first countdown wins: further calls are ignored until the box is closed or opened again. A
// length below 1 ms is ignored too.
void CMsgBoxPage::SetLastTime(int nMillis, int nFormatID, const char* pszText)
{
    if (nMillis < 1 || m_bCountdown || m_nCountdownLength != -1) {
        return;
    }
    m_bCountdown = true;
    m_nCountdownLength = nMillis;
    m_nCountdownStart = vx::time::GetCurTime();
    m_nCountdownFormat = nFormatID;
    CopyTextCut(m_szCountdownText, sizeof(m_szCountdownText), pszText);
}

void CMsgBoxPage::StopCountdown()
{
    m_bCountdown = false;
    m_nCountdownLength = -1;
    m_nCountdownStart = -1;
    m_nCountdownFormat = 0;
    m_szCountdownText[0] = '\0';
}

// Leaves callbacks and parameters alone, because Dispatch uses them after closing.
void CMsgBoxPage::Close()
{
    if (m_pParent) {
        m_pParent->BeginPopup();
        // Forgotten at once, so a second Close does not raise the parent again.
        m_pParent = nullptr;
    }
    StopCountdown();
    m_bIDForm = false;
    m_bRevive = false;
    ShowWindow(false);
}

// Only records the click; the answer is carried out by Dispatch in the next Render.
void CMsgBoxPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    const struct {
        vx::ui::Button* pButton;
        // The list order is the priority: close, OK, Yes, No. The first clicked button ends the
        // call, so one call raises one flag at most.
        bool* pFlag;
    } order[] = {{m_pClose, &m_bCloseFlag}, {m_pOk, &m_bOkFlag}, {m_pYes, &m_bYesFlag}, {m_pNo, &m_bNoFlag}};
    for (const auto& entry : order) {
        if (entry.pButton && entry.pButton->TestClick()) {
            PlayUiSoundEffect(3);
            *entry.pFlag = true;
            return;
        }
    }
}

float CMsgBoxPage::VisibleHeight() const
{
    return m_pTextArea ? m_pTextArea->m_rect.bottom - m_pTextArea->m_rect.top : 0.0f;
}

void CMsgBoxPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    const float fVisible = VisibleHeight();
    // Text that fits is drawn by its own control. For a visible height of 300, a height of 200
    // fits, while 500, or exactly 300, takes the clipped path below.
    const bool bFits = static_cast<float>(m_nContentHeight) < fVisible;
    if (m_pText) {
        // Decided before DrawControl, so that long text is not drawn a second time outside the
        // clip rectangle.
        m_pText->ShowWindow(bFits);
    }
    DrawBackGround();
    if (m_pFrameArea) {
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(m_pFrameArea->m_rect, m_wFrame, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
    }
    DrawControl();
    DrawForeground();
    if (bFits) {
        m_fScrollOffset = 0.0f;
    } else {
        // TouchMoved adds to the offset without limits, and this brings it back into range: 500 of
        // content in 300 visible allows 0 to 200.
        m_fScrollOffset = std::max(0.0f, std::min(m_fScrollOffset, static_cast<float>(m_nContentHeight) - fVisible));
        if (m_pText && m_pTextArea) {
            vx::graphics::BeginClipRectRender(&m_pTextArea->m_rect, 89);
            if (vx::ui::Manager::GetInstance()->IsEditMode()) {
                m_pText->SetRect(&m_pTextArea->m_rect);
            }
            m_pText->Render(0.0f, m_fScrollOffset + (m_pText->m_rect.bottom - m_pText->m_rect.top));
            vx::graphics::EndClipRectRender();
        }
    }
    if (m_bCountdown) {
        RenderCountdown();
    }
    // Kept last because a callback may reopen or change the box, which must not happen in the
    // middle of drawing.
    Dispatch();
}

void CMsgBoxPage::RenderCountdown()
{
    // Unsigned subtraction stays right when the 32-bit clock wraps: start 4294967000 and now 704
    // give 1000 ms.
    const uint32_t dwPassed = vx::time::GetCurTime() - static_cast<uint32_t>(m_nCountdownStart);
    const int64_t nRemaining = static_cast<int64_t>(m_nCountdownLength) - dwPassed;
    // Ends during the last second, so 0 is never shown: a length of 5000 closes the box once more
    // than 4000 ms have passed. No answer callback runs, only the notice.
    if (nRemaining < 1000) {
        StopCountdown();
        Close();
        gm::TNotify(40040, "#00ccff", "", "");
        return;
    }
    const int nSeconds = static_cast<int>(nRemaining / 1000);
    char szText[256];
    const char* pszFormat = LanguageText(static_cast<unsigned int>(m_nCountdownFormat));
    // The text decides the format arguments: with one, the format receives the text and then the
    // seconds; without one, the seconds alone.
    if (m_szCountdownText[0] != '\0') {
        vx::format::Format(szText, sizeof(szText), pszFormat, m_szCountdownText, nSeconds);
    } else {
        vx::format::Format(szText, sizeof(szText), pszFormat, nSeconds);
    }
    if (m_pText) {
        m_pText->SetText(szText);
    }
}

// Each branch clears its flag and closes the box before calling back, so a callback may open the
// box again and have it stay open. Such a callback must read its parameter block first, since
// EndOpen wipes it. The close branch does not notify the Lua side.
void CMsgBoxPage::Dispatch()
{
    if (m_bCloseFlag) {
        m_bCloseFlag = false;
        Close();
        if (m_pfnClose) {
            m_pfnClose(m_byClose);
        }
    } else if (m_bOkFlag || m_bYesFlag) {
        MSGBOXCALLBACK pfn = m_bOkFlag ? m_pfnOk : m_pfnYes;
        m_bOkFlag = m_bYesFlag = false;
        Close();
        if (pfn) {
            pfn(m_byYes);
        }
        // Notified even when no callback was set.
        LuaCallbackManage::GetInstance()->ontouchyes();
    } else if (m_bNoFlag) {
        m_bNoFlag = false;
        Close();
        if (m_pfnNo) {
            m_pfnNo(m_byNo);
        }
        LuaCallbackManage::GetInstance()->ontouchno();
    }
}

bool CMsgBoxPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bHandled = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    const int nID = pTouch->getID();
    // The first finger down owns the box until it lifts; touches of another finger return here,
    // before scrolling and links.
    if (m_nTrackedFinger == -1) {
        m_nTrackedFinger = nID;
    } else if (m_nTrackedFinger != nID) {
        return true;
    }
    m_bDragging = false;
    const cc::CCPoint pt = pTouch->getLocation();
    if (PtIn(m_pTextArea, pt.x, pt.y)) {
        if (m_nDragFinger == -1 || m_nDragFinger == nID) {
            m_nDragFinger = nID;
            m_fStartX = m_fLastX = pt.x;
            m_fStartY = m_fLastY = pt.y;
            m_bDragging = true;
        } else {
            return true;
        }
    }
    // Touching a link leaves the box at once through OpenPage, without running any answer
    // callback.
    if (m_bIDForm) {
        if (m_nLink3 != -1 && PtIn(m_pLine[2], pt.x, pt.y)) {
            OpenPage(m_nLink3);
        } else if (m_nLink4 != -1 && PtIn(m_pLine[3], pt.x, pt.y)) {
            OpenPage(m_nLink4);
        }
    }
    return bHandled;
}

bool CMsgBoxPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bHandled = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (m_bDragging && pTouch->getID() == m_nDragFinger) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_fLastMove = pt.y - m_fLastY;
        // Render limits the sum, so moves past either end need no check here.
        m_fScrollOffset += m_fLastMove;
        m_fLastX = pt.x;
        m_fLastY = pt.y;
    }
    return bHandled;
}

bool CMsgBoxPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bHandled = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // Lifting another finger must not release the one that owns the box.
    if (pTouch->getID() == m_nTrackedFinger) {
        m_nTrackedFinger = -1;
    }
    m_fLastX = m_fLastY = 0.0f;
    return bHandled;
}

// Follows a link: closes one covering page and this box, then opens the page for the number. An
// unknown number only closes; without a page table, just the box closes.
void CMsgBoxPage::OpenPage(int nLink)
{
    CInterface* pTable = gm::GetInterface();
    if (!pTable) {
        Close();
        return;
    }
    vx::ui::Dialog* const convoys[] = {pTable->GetSuppliesToEscortPage(), pTable->GetTeamCopyroomSelectPage(),
                                       pTable->GetMyUnionExercisesPage()};
    // Stops after the first visible page, so at most one of the three is closed.
    for (vx::ui::Dialog* pPage : convoys) {
        if (pPage && pPage->IsVisible()) {
            pPage->Close();
            break;
        }
    }
    Close();
    switch (nLink) {
    case 2655:
        if (pTable->GetEndlessTrialPage()) pTable->GetEndlessTrialPage()->Open();
        break;
    case 2658:
        PageScriptCallOn(gm::GetGlobalScript(), "tothetarge9");
        break;
    case 2659:
        if (pTable->GetBountyMissionPage()) pTable->GetBountyMissionPage()->Open(true);
        break;
    case 2673:
        if (pTable->GetPrayPage()) pTable->GetPrayPage()->Open(nullptr);
        break;
    case 2675:
        if (pTable->GetSuppliesPlunderedPage()) pTable->GetSuppliesPlunderedPage()->Open();
        break;
    case 2676:
        if (pTable->GetExercisBrowsePage()) pTable->GetExercisBrowsePage()->Open(true);
        break;
    case 40062:
        // The latest chapter the player has played opens on the little map.
        if (CPlayer* pPlayer = gm::GetMainPlayer()) {
            // Searches downwards, so the highest chapter with a score wins. Chapter 3 is looked up
            // as map 3001, and a score of -1 moves on to the next lower one. If none has a score,
            // no map opens.
            for (int n = 12; n >= 1; --n) {
                if (pPlayer->GetMapScrore(n, n * 1000 + 1) != -1) {
                    OpenLittleMap(static_cast<unsigned int>(n), 0, 0, false);
                    break;
                }
            }
        }
        break;
    case 40063:
        if (pTable->GetBasicExercisePage()) pTable->GetBasicExercisePage()->Open(978, false);
        break;
    default:
        break;
    }
}

void CMsgBoxPage::ShowExerciseTips()
{
    if (m_vExerciseTip.empty()) {
        return;
    }
    char szLine[256] = {};
    for (const tagExerciseTip& tip : m_vExerciseTip) {
        // Kinds 1 to 9 take the consecutive texts 130098 to 130106, so kind 3 gets 130100; any
        // other kind gets an empty label. Kind 3 also has its own format text.
        const char* pszLabel = tip.nKind >= 1 && tip.nKind <= 9 ? LanguageText(130098u + tip.nKind - 1) : "";
        const char* pszFormat = LanguageText(tip.nKind == 3 ? 130121u : 130095u);
        vx::format::Format(szLine, sizeof(szLine), pszFormat, pszLabel, tip.nValue1, tip.nValue2);
    }
    // The tips are used up here, even if Open then refuses because the game is waiting to enter a
    // scene.
    m_vExerciseTip.clear();
    Open(szLine, EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
}
