// Notices and toasts: language strings formatted with up to two texts and
// queued on the notice page, gains shown as flights or notice lines, feature
// prompts queued on the game-prompt page. Language texts are never used as
// printf formats: only "%s"/"%S" placeholders are replaced.

#include <cstring>

#include "game/GameManager.h"
#include "interface/activities/LuckyDrawPage.h"
#include "interface/framework/GamePromptPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/results/SorcePage.h"
#include "scene/Scene.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// Size of TNotify's stack buffer: a notice is cut to 511 bytes plus the terminator, not counting
// the colour code put before it later.
constexpr size_t kNoticeSize = 512;

// Number of "%s"/"%S" placeholders; any other "%" is passed over alone.
int CountTextPlaceholders(const char* pszText)
{
    int nCount = 0;
    for (const char* p = pszText; *p; ++p) {
        // p[1] is at worst the terminator, because *p is '%'. In "%%s" the first '%' is passed
        // over and the second one counts, which gives 1.
        if (*p == '%' && (p[1] == 's' || p[1] == 'S')) {
            ++nCount;
            ++p;
        }
    }
    return nCount;
}

// Copies the text into the buffer, replacing the placeholders in turn by the
// arguments (a missing argument leaves its placeholder as it stands). Every
// other byte is copied. The result is cut to nSize - 1 bytes.
void ReplaceTextPlaceholders(char* pszOut, size_t nSize, const char* pszText, const char* const* ppArgs,
                             int nArgs)
{
    size_t n = 0;
    int nArg = 0;
    auto put = [&](char c) {
        // Keeps one byte free for the terminator, so nSize must be at least 1. With 512 bytes, n
        // stops at 511 and further bytes are dropped.
        if (n + 1 < nSize) {
            pszOut[n++] = c;
        }
    };
    for (const char* p = pszText; *p; ++p) {
        if (*p == '%' && (p[1] == 's' || p[1] == 'S') && nArg < nArgs) {
            // Argument bytes go straight to the output and are not scanned again, so a "%s" inside
            // a player's text stays as it is.
            for (const char* a = ppArgs[nArg]; *a; ++a) {
                put(*a);
            }
            ++nArg;
            ++p;
        } else {
            put(*p);
        }
    }
    pszOut[n] = '\0';
}

CPromptPage* PromptPage()
{
    // Null until the interface and its prompt page exist; the callers then drop the notice instead
    // of keeping it for later.
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    return pInterface ? pInterface->GetPromptPage() : nullptr;
}

}  // namespace

void GameManager::TNotify(int nStringID, const char* pszColor, const char* pszArg1, const char* pszArg2)
{
    if (!pszColor || nStringID < 0) {
        return;
    }
    const char* pszText = vx::language::GetStringByID(nStringID);
    if (!pszText) {
        return;
    }
    const int nPlaceholders = CountTextPlaceholders(pszText);
    const char* a1 = pszArg1 ? pszArg1 : "";
    const char* a2 = pszArg2 ? pszArg2 : "";
    const char* args[2] = {a1, a2};
    int nArgs = 0;
    // Replacement is all or nothing. Two placeholders need a non-empty second text, one needs a
    // non-empty first text; in other cases, such as three placeholders, nArgs stays 0 and the text
    // is shown with its placeholders.
    if (nPlaceholders == 2 && *a2) {
        nArgs = 2;
    } else if (nPlaceholders == 1 && *a1) {
        nArgs = 1;
    }
    char szNotice[kNoticeSize];
    ReplaceTextPlaceholders(szNotice, sizeof(szNotice), pszText, args, nArgs);
    if (szNotice[0] == '\0') {
        return;
    }
    if (CPromptPage* pPage = PromptPage()) {
        // The colour is a text code at the head of the line, not a separate argument.
        pPage->Addprompt(std::string(pszColor) + szNotice);
    }
}

void GameManager::TNoastL(int nStringID, unsigned int dwColor)
{
    const char* pszText = vx::language::GetStringByID(nStringID);
    // An unknown string id becomes one empty text, which the list overload drops because nothing
    // follows the colour code.
    std::vector<std::string> listText(1, pszText ? pszText : "");
    TNoastL(listText, dwColor);
}

void GameManager::TNoastL(std::vector<std::string>& listText, unsigned int dwColor)
{
    if (listText.empty()) {
        return;
    }
    std::string strLine = CPromptPage::ChangeUintColor2Str(dwColor, 6);
    // The length of the colour code alone. If the line is no longer than this after joining, all
    // texts were empty and no blank notice is queued.
    const size_t nCodeLength = strLine.size();
    for (const std::string& strText : listText) {
        strLine += strText;
    }
    if (strLine.size() == nCodeLength) {
        return;
    }
    CInterface* pInterface = GetInterface();
    vx::ui::Dialog* pScorePage = pInterface ? pInterface->GetScorePage() : nullptr;
    // The notice is dropped, not postponed, while the score page is open.
    if (pScorePage && pScorePage->IsVisible()) {
        return;
    }
    if (CPromptPage* pPage = PromptPage()) {
        pPage->Addprompt(strLine);
    }
}

void GameManager::TNotify3(const char* pszText, const char* pszPrefix)
{
    if (!pszText || !*pszText) {
        return;
    }
    if (CPromptPage* pPage = PromptPage()) {
        pPage->Addprompt(std::string(pszPrefix ? pszPrefix : "") + pszText);
    }
}

void GameManager::TNotify2(NOTIFYTYPE eType, int nAmount)
{
    // Gains that arrive in other game states are dropped without a display.
    if (m_eGameState != E_MAINLOOP && m_eGameState != E_FIGHTLOOP && m_eGameState != E_JINGJICHANG) {
        return;
    }
    // Most gains are held back during a fight, so that their flights do not cover it; the cases
    // below name the exceptions.
    const bool bFight = m_eGameState == E_FIGHTLOOP;
    switch (eType) {
    case NOTIFYTYPE_GOLD:
        if (!bFight) GoodsDropKnapsack("money", nAmount);
        break;
    case NOTIFYTYPE_EXP: {
        CScene* pScene = GetCurrentScene();
        // Scene 994 shows experience gains even in the fight loop.
        if ((pScene && pScene->GetSceneID() == 994) || !bFight) GoodsDropKnapsack("exp", nAmount);
        break;
    }
    case NOTIFYTYPE_FIGHTPOWER: {
        // Amounts of 1 and more take text 30177; zero and losses take 30497. This case has no
        // fight test, so the notice also appears in the fight loop.
        const char* pszText = vx::language::GetStringByID(nAmount >= 1 ? 30177 : 30497);
        char szNotice[256];
        // A downloaded text may hold any conversion; the checked formatter
        // refuses a mismatch and then copies the text as it stands.
        vx::format::Format(szNotice, sizeof(szNotice), pszText ? pszText : "", nAmount);
        if (szNotice[0] != '\0') {
            if (CPromptPage* pPage = PromptPage()) {
                pPage->Addprompt(szNotice);
            }
        }
        break;
    }
    case NOTIFYTYPE_LANZHUAN:
        if (!bFight) GoodsDropKnapsack("gold", nAmount);
        break;
    case NOTIFYTYPE_CRITTERS:
        if (!bFight) GoodsDropKnapsack("molijinghua", nAmount);
        break;
    case NOTIFYTYPE_LIFE:
        if (!bFight) GoodsDropKnapsack("shengmingjinghua", nAmount);
        break;
    case NOTIFYTYPE_ENERGY: {
        CInterface* pInterface = GetInterface();
        vx::ui::Dialog* pLuckyDraw = pInterface ? pInterface->GetLuckyDrawPage() : nullptr;
        // Also held back while the lucky-draw page is open.
        if (!bFight && !(pLuckyDraw && pLuckyDraw->IsVisible())) GoodsDropKnapsack("zhenqi", nAmount);
        break;
    }
    default:
        break;
    }
}

void GameManager::TNotifyGold(float x, float y)
{
    (void)x;
    (void)y;
}

void TNotify(int nStringID, const char* pszColor, const char* pszArg1, const char* pszArg2)
{
    GameManager::GetInstance()->TNotify(nStringID, pszColor, pszArg1, pszArg2);
}

void T_TNotify2(NOTIFYTYPE eType, int nAmount)
{
    GameManager::GetInstance()->TNotify2(eType, nAmount);
}

void TNotifyGold(float x, float y)
{
    GameManager::GetInstance()->TNotifyGold(x, y);
}

void AddPromptEx(int a, int b, int c, int d, const char* pszText)
{
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    // Without an interface or a prompt page the prompt is lost, as nothing queues it here.
    if (CGamePromptPage* pPage = pInterface ? pInterface->GetGamePromptPage() : nullptr) {
        pPage->AddPromptNow(a, b, c, d, pszText);
    }
}

void AddPromptEx(const char* pszName, int nValue, const char* pszText)
{
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    if (CGamePromptPage* pPage = pInterface ? pInterface->GetGamePromptPage() : nullptr) {
        pPage->AddPromptNow(pszName, nValue, pszText);
    }
}
