/*
 * Queues prompts in two lists, one with explicit icon and text ids and one keyed by goods, and
 * shows one at a time over a dimmed screen. Adding a prompt stores it and calls
 * CheckPromptIsEmpty, which copies a queued entry into m_prompt and opens the page. A touch runs
 * the guide script named in the prompt and then closes the page. Close removes the shown prompt
 * from its list and brings up the next one, unless the game manager reports a guide in progress.
 * The first list has priority: the second is looked at only when the first is empty.
 */
#include "interface/framework/GamePromptPage.h"

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/PageScript.h"
#include "interface/framework/PageText.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"

namespace {

const char* LanguageText(int nID)
{
    // A negative id stands for no text, and an id without a text also gives an empty string, so
    // callers can pass the result straight on.
    const char* pszText = nID >= 0 ? vx::language::GetStringByID(nID) : nullptr;
    return pszText ? pszText : "";
}

bool SamePrompt(const CGamePromptPage::tagprompt1& a, const CGamePromptPage::PROMPT& b)
{
    return a.nImageSetID == b.nImageSetID && a.nIconID == b.nIconID && a.nSecondTextID == b.nSecondTextID &&
           a.nFirstTextID == b.nFirstTextID && a.strGuide == b.szGuide;
}

}  // namespace

bool CGamePromptPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_pFrame = GetControl(4001);
    return bLoaded;
}

void CGamePromptPage::AddPromptNow(int nImageSetID, int nIconID, int nSecondTextID, int nFirstTextID,
                                   const char* pszGuide)
{
    tagprompt1 prompt;
    prompt.nImageSetID = nImageSetID;
    prompt.nIconID = nIconID;
    prompt.nSecondTextID = nSecondTextID;
    prompt.nFirstTextID = nFirstTextID;
    prompt.strGuide = pszGuide ? pszGuide : "";
    m_listPrompt1.push_back(prompt);
    CheckPromptIsEmpty();
}

void CGamePromptPage::AddPromptNow(const char* pszGoodsKey, int nSecondTextID, const char* pszGuide)
{
    if (!pszGoodsKey || !*pszGoodsKey) {
        return;
    }
    tagprompt2 prompt;
    prompt.strGoodsKey = pszGoodsKey;
    prompt.nSecondTextID = nSecondTextID;
    prompt.strGuide = pszGuide ? pszGuide : "";
    m_listPrompt2.push_back(prompt);
    CheckPromptIsEmpty();
}

void CGamePromptPage::ClearPrompt()
{
    m_prompt = PROMPT();
    m_bHasPrompt = false;
}

void CGamePromptPage::CheckPromptIsEmpty()
{
    // Wipes m_prompt before anything else, so whoever still needs the shown prompt, as
    // DeleteSamePrompt does, has to run earlier.
    ClearPrompt();
    const E_GAMESTATE eState = gm::GetGameState();
    // Outside the main and fight loops queued prompts are dropped, not postponed. A page still
    // visible then hides itself in Render, as it has no prompt.
    if (eState != E_MAINLOOP && eState != E_FIGHTLOOP) {
        m_listPrompt1.clear();
        m_listPrompt2.clear();
        return;
    }
    if (!m_listPrompt1.empty()) {
        // Each pass overwrites m_prompt, so the last entry stays on show. With A, B and C queued,
        // C is shown first, then B after C is closed, then A. Open runs for each entry passed on
        // the way.
        for (const tagprompt1& prompt : m_listPrompt1) {
            AddPromptNow2(prompt);
        }
    } else {
        for (const tagprompt2& prompt : m_listPrompt2) {
            AddPromptNow2(prompt.strGoodsKey.c_str(), prompt.nSecondTextID, prompt.strGuide.c_str());
        }
    }
}

void CGamePromptPage::BeginShow(int nKind, const char* pszGuide)
{
    ClearPrompt();
    m_bTouchable = true;
    m_bTouchedNotTouchable = false;
    m_prompt.nKind = nKind;
    m_prompt.pHint = GetControl(3000);
    m_prompt.pIconArea = GetControl(1000);
    m_prompt.pSecondText = GetControl(2000);
    m_prompt.pFirstText = GetControl(2001);
    CopyTextCut(m_prompt.szGuide, sizeof(m_prompt.szGuide), pszGuide);
    m_prompt.cTextMode = '0';
    m_prompt.nFormatNum = -1;
    m_hintAnim.dwAnimID = 12;
    m_hintAnim.dwCurTime = 0;
    m_hintAnim.dwTimes = 0;
    // -1 means the pulse has not begun; Render puts in the time of the first pulse frame.
    m_nPulseStart = -1;
    m_bHasPrompt = true;
}

void CGamePromptPage::AddPromptNow2(const tagprompt1& prompt)
{
    AddPromptNow2(prompt.nImageSetID, prompt.nIconID, prompt.nSecondTextID, prompt.nFirstTextID,
                  prompt.strGuide.c_str());
}

void CGamePromptPage::AddPromptNow2(int nImageSetID, int nIconID, int nSecondTextID, int nFirstTextID,
                                    const char* pszGuide)
{
    BeginShow(1, pszGuide);
    m_prompt.nImageSetID = nImageSetID;
    m_prompt.nIconID = nIconID;
    m_prompt.nSecondTextID = nSecondTextID;
    m_prompt.nFirstTextID = nFirstTextID;
    Open();
}

void CGamePromptPage::AddPromptNow2(const char* pszGoodsKey, int nSecondTextID, const char* pszGuide)
{
    const zConfigTable* pGoods = GetGoodsTable();
    // Returning before BeginShow leaves the prompt set up so far untouched when there is no key or
    // no goods table.
    if (!pszGoodsKey || !*pszGoodsKey || !pGoods) {
        return;
    }
    BeginShow(2, pszGuide);
    // Icon and name come from the goods row, so the queue needs to hold only the key.
    m_prompt.nImageSetID = pGoods->cellToInt32(pszGoodsKey, "imagesetid");
    m_prompt.nIconID = pGoods->cellToInt32(pszGoodsKey, "iconid");
    m_prompt.nFirstTextID = pGoods->cellToInt32(pszGoodsKey, "nameid");
    m_prompt.nSecondTextID = nSecondTextID;
    Open();
}

void CGamePromptPage::DeleteSamePrompt()
{
    if (!m_bHasPrompt) {
        return;
    }
    if (m_prompt.nKind == 1) {
        for (auto it = m_listPrompt1.begin(); it != m_listPrompt1.end();) {
            // Erasing moves the later entries down, so the loop goes on from the iterator erase
            // returns. Equal entries all go at once, which means a prompt queued twice is shown
            // once.
            it = SamePrompt(*it, m_prompt) ? m_listPrompt1.erase(it) : it + 1;
        }
    } else if (m_prompt.nKind == 2) {
        for (auto it = m_listPrompt2.begin(); it != m_listPrompt2.end();) {
            // The goods key takes no part in the match: entries for different goods with the same
            // guide and second text leave the list together.
            const bool bSame = it->strGuide == m_prompt.szGuide && it->nSecondTextID == m_prompt.nSecondTextID;
            it = bSame ? m_listPrompt2.erase(it) : it + 1;
        }
    }
}

void CGamePromptPage::Open()
{
    BeginPopup();
    if (CPlayer* pPlayer = gm::GetMainPlayer()) {
        pPlayer->KeyMoveClear();
        pPlayer->SetIsArrive(true);
        // Pairs with BeginCannotMove(0) in Close, so a path that hides the page without Close does
        // not make that second call.
        pPlayer->BeginCannotMove(-1);
    }
    PlayUiSoundEffect(1);
}

void CGamePromptPage::Close()
{
    ShowWindow(false);
    GameManager* pManager = GameManager::GetInstance();
    if (CPlayer* pPlayer = pManager->GetMainPlayer()) {
        pPlayer->BeginCannotMove(0);
        PlayUiSoundEffect(2);
        // Has to come before CheckPromptIsEmpty, which clears the prompt used for the comparison
        // and would otherwise show the same entry again.
        DeleteSamePrompt();
        // While a guide is in progress the remaining entries stay queued until the next call of
        // CheckPromptIsEmpty.
        if (!pManager->GetIsDoingWaitTouchGuide()) {
            CheckPromptIsEmpty();
        }
    }
}

void CGamePromptPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    // Drawn before the dialog so that the black layer, with alpha 160 of 255, lies under the
    // controls.
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, fW, fH, 0xa0000000u);
    vx::ui::Dialog::Render();
    if (!m_bHasPrompt) {
        ShowWindow(false);
        return;
    }
    vx::ui::Window* pIconArea = m_prompt.pIconArea;
    if (pIconArea) {
        pUI->DrawIconBegin(static_cast<unsigned int>(m_prompt.nImageSetID), false);
        pUI->DrawIcon(&pIconArea->m_rect, 0xFFFFFFFFu, static_cast<unsigned int>(m_prompt.nIconID));
        pUI->DrawIconEnd();
    }
    if (m_prompt.pFirstText) {
        m_prompt.pFirstText->SetWindowText(LanguageText(m_prompt.nFirstTextID));
    }
    if (m_prompt.pSecondText) {
        m_prompt.pSecondText->SetWindowText(LanguageText(m_prompt.nSecondTextID));
    }
    if (!m_bTouchable || !pIconArea) {
        return;
    }
    // The hint has two stages: the sequence animation plays while dwTimes is 0, and after that the
    // pulsing frame below takes over.
    if (m_hintAnim.dwTimes == 0) {
        m_hintAnim.dwCurTime += vx::time::GetTimeElapse();
        pUI->DrawSequenceAnim(pIconArea->m_rect.left - 88.0f, pIconArea->m_rect.top - 88.0f, m_hintAnim, 0xFFFFFFFFu,
                              2.0f);
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    if (m_nPulseStart < 0) {
        m_nPulseStart = dwNow;
    }
    // The pulse repeats every 1000 ms. Started at 2000, a frame at 2700 has phase 700 and scale
    // 1.2, so an 80 wide icon area gets a 96 wide square around the same centre.
    const uint32_t dwPhase = (dwNow - static_cast<uint32_t>(m_nPulseStart)) % 1000u;
    const float fScale = dwPhase < 500u ? 1.0f : 1.2f;
    const float fCx = (pIconArea->m_rect.left + pIconArea->m_rect.right) / 2.0f;
    const float fCy = (pIconArea->m_rect.top + pIconArea->m_rect.bottom) / 2.0f;
    const float fSize = (pIconArea->m_rect.right - pIconArea->m_rect.left) * fScale;
    pUI->DrawIconBegin(0, false);
    pUI->DrawIcon(fCx - fSize / 2.0f, fCy - fSize / 2.0f, fSize, fSize, 0xFFFFFFFFu, 56);
    pUI->DrawIconEnd();
}

bool CGamePromptPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    (void)pEvent;
    const cc::CCPoint pt = pTouch->getLocation();
    if (pt.x < m_rect.left || pt.x > m_rect.right || pt.y < m_rect.top || pt.y > m_rect.bottom) {
        return false;
    }
    if (m_bHasPrompt && m_bTouchable) {
        bool bRan = false;
        // Runs before Close because Close can clear m_prompt, and the guide name with it.
        PageScriptCall(m_prompt.szGuide, &bRan);
        // Close reads this state to decide whether the next prompt may appear, so it must be set
        // first.
        GameManager::GetInstance()->SetIsDoingWaitTouchGuide(bRan);
    } else if (m_bHasPrompt) {
        m_bTouchedNotTouchable = true;
    }
    Close();
    return true;
}

int CGamePromptPage::DoGamePromptGuide(int nNumber, const char* pszName)
{
    return pszName && *pszName ? PageScriptCall(pszName, nNumber) : 0;
}

int CGamePromptPage::DoGamePromptGuide(const char* pszName, int a, int b)
{
    // The script receives a third argument that is always 0.
    return pszName && *pszName ? PageScriptCall(pszName, a, b, 0) : 0;
}

int CGamePromptPage::DoGamePromptGuide(const char* pszName, const char* pszText)
{
    if (!pszName || !*pszName) {
        return 0;
    }
    // An empty text calls the function with no argument at all, so the script does not get an
    // empty string.
    return pszText && *pszText ? PageScriptCall(pszName, pszText) : PageScriptCall(pszName);
}

int CGamePromptPage::DoGamePromptGuide(const char* pszName, int nNumber)
{
    return pszName && *pszName ? PageScriptCall(pszName, nNumber) : 0;
}
