/*
 * Shows queued notices one at a time in a band, and gold amounts that float over the 3D scene.
 * Addprompt splits a text into runs at its colour codes and queues it; DrawPrompt draws the front
 * notice and takes it through zoom, hold and fade by m_nPhase. Render handles only the gold
 * entries and closes the page once both lists are empty. It does not call DrawPrompt, so notices
 * advance only when DrawPrompt itself is called.
 */
#include "interface/framework/PromptPage.h"

#include <cstdlib>
#include <cstring>

#include "game/GameManager.h"
#include "interface/activities/LiBaoOpenPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PageText.h"
#include "interface/social/ChatRoomPage.h"
#include "scene/Scene.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

// Colour codes count towards this limit, seven units each, because the text is converted before
// they are taken out.
constexpr size_t kMaxUnits = 256;
// Applies to each run, not to the whole notice; a run of three-byte characters is cut after 85 of
// them.
constexpr size_t kMaxRunBytes = 255;
constexpr size_t kChatCopySize = 2048;
// A notice gives way to a waiting one after kGiveWayMs; the last one stays
// kHoldMs at full strength (with the zoom and the fade, about 2.3 s on the
// screen), long enough to read a refusal's line.
constexpr int32_t kGiveWayMs = 200;
constexpr int32_t kHoldMs = 2000;

bool IsHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// World point to design-screen point through the frame's 3D matrices.
bool ProjectToScreen(const kmVec3& v, float* pX, float* pY)
{
    GameManager* pManager = GameManager::GetInstance();
    kmMat4 mvp;
    kmMat4Multiply(&mvp, &pManager->m_mat3DProj, &pManager->m_mat3DView);
    // The matrix is stored by columns, so a row is read in steps of four. The z row is not needed
    // for a screen point.
    const float* m = mvp.mat;
    const float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
    const float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
    const float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
    // Guards the division below. There x / w from -1 to 1 maps to 0 up to the design width, so 0.5
    // on a width of 1000 lands at 750.
    if (w == 0.0f) {
        return false;
    }
    *pX = (x / w * 0.5f + 0.5f) * vx::graphics::GetDesignWidth();
    *pY = (y / w * 0.5f + 0.5f) * vx::graphics::GetDesignHeight();
    return true;
}

}  // namespace

bool CPromptPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_nPhase = 0;
    m_pBand = GetControl(1000);
    return bLoaded;
}

void CPromptPage::Open()
{
    if (!IsVisible()) {
        ShowWindow(true);
    }
}

void CPromptPage::Close()
{
    ShowWindow(false);
}

void CPromptPage::HandleInput()
{
    if (IsVisible()) {
        vx::ui::Dialog::HandleInput();
    }
}

void CPromptPage::Addprompt(std::string strText)
{
    if (strText.empty()) {
        return;
    }
    CScene* pScene = gm::GetCurrentScene();
    if (pScene && pScene->GetSceneID() == 998) {
        return;
    }
    // Only the newest queued notice is compared: A, A is queued once, but A, B, A gives three
    // notices. A dropped repeat is not copied to the chat room either.
    if (!m_listPrompt.empty() && m_listPrompt.back().strText == strText) {
        return;
    }
    const std::u16string units = Utf8ToUcs2(strText, kMaxUnits);
    std::vector<std::u16string> runs;
    std::vector<uint32_t> colors(1, 0xffffff);
    std::u16string current;
    for (size_t i = 0; i < units.size(); ++i) {
        bool bCode = units[i] == u'#';
        if (bCode) {
            for (size_t k = 1; k <= 6; ++k) {
                if (i + k >= units.size() || !IsHexDigit(units[i + k])) {
                    bCode = false;
                    break;
                }
            }
        }
        if (!bCode) {
            current.push_back(units[i]);
            continue;
        }
        // The run before a code is stored even when empty, which keeps runs and colours in step:
        // "#ff0000Hi" gives the runs "" and "Hi" with white and red.
        runs.push_back(current);
        current.clear();
        char szHex[7];
        for (size_t k = 0; k < 6; ++k) {
            szHex[k] = static_cast<char>(units[i + 1 + k]);
        }
        szHex[6] = '\0';
        colors.push_back(static_cast<uint32_t>(std::strtoul(szHex, nullptr, 16)));
        // Leaves i on the last hex digit; the loop's own step then moves past it.
        i += 6;
    }
    if (!current.empty()) {
        runs.push_back(current);
    }
    while (colors.size() > runs.size() && !colors.empty()) {
        colors.erase(colors.begin());
    }
    PROMPT1 prompt;
    // Each notice gets its own copy of the band's rectangle, because the fade moves it down and
    // the next notice must start at the band again.
    if (m_pBand) {
        prompt.left = m_pBand->m_rect.left;
        prompt.right = m_pBand->m_rect.right;
        prompt.top = m_pBand->m_rect.top;
        prompt.bottom = m_pBand->m_rect.bottom;
    }
    // Every run is drawn light yellow, whatever code it carried.
    prompt.vColor.assign(runs.size(), kRunColor);
    for (const std::u16string& run : runs) {
        prompt.vRun.push_back(Ucs2ToUtf8(run, kMaxRunBytes));
    }
    prompt.strText = std::move(strText);
    m_listPrompt.push_back(std::move(prompt));
    Open();

    // strText was moved into the notice, so the copy reads it from the list, colour codes
    // included.
    CopyNoticeToChatRoom(m_listPrompt.back().strText, kChatCopySize);
}

void CPromptPage::Addpromptclear()
{
    if (!m_listPrompt.empty() || !m_listGold.empty()) {
        m_listPrompt.clear();
        m_listGold.clear();
    }
}

void CPromptPage::DrawPrompt()
{
    CInterface* pTable = gm::GetInterface();
    CLiBaoOpenPage* pGift = pTable ? pTable->GetLiBaoOpenPage() : nullptr;
    // Notices and gold are dropped here, not paused, so they do not come back when that page
    // closes.
    if (pGift && pGift->IsVisible()) {
        Addpromptclear();
    }
    if (m_listPrompt.empty()) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    // head refers into the list and is invalid after pop_front, so nothing below may use it once
    // the notice is popped.
    PROMPT1& head = m_listPrompt.front();
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    if (pFont) {
        int nWidth = 0;
        for (const std::string& run : head.vRun) {
            nWidth = static_cast<int>(static_cast<float>(nWidth) + pFont->GetRichTextWidth(run.c_str()) * head.fScale);
        }
        const float fCentre = head.left + (head.right - head.left) / 2.0f;
        const float fHalf = static_cast<float>(nWidth) / 2.0f;
        const uint32_t dwAlpha = head.dwAlpha << 24;
        pUI->DrawIconBegin(107, false);
        pUI->DrawIcon(fCentre - fHalf - 100.0f, head.top, static_cast<float>(nWidth) + 200.0f, head.bottom - head.top,
                      dwAlpha | 0xFFFFFFu, 0);
        pUI->DrawIconEnd();
        const float fY = head.top + (head.bottom - head.top) / 2.0f -
                         static_cast<float>(pFont->GetFontSize()) * head.fScale / 2.0f;
        float fX = fCentre - fHalf;
        pFont->BeginRenderText();
        for (size_t i = 0; i < head.vRun.size(); ++i) {
            pFont->RenderText(fX, fY, head.vRun[i].c_str(), head.vColor[i] + dwAlpha, dwAlpha, 0.6f, head.fScale);
            fX += pFont->GetRichTextWidth(head.vRun[i].c_str()) * head.fScale;
        }
        pFont->EndRenderText();
    }
    switch (m_nPhase) {
    case 0:
        head.fScale -= 0.002f * static_cast<float>(dwElapse);
        if (head.fScale < 1.5f) {
            head.fScale = 1.5f;
            m_nPhase = 1;
        }
        break;
    case 1:
        if (head.dwAlpha == 255 && head.nHoldTime < kHoldMs) {
            head.nHoldTime += static_cast<int32_t>(dwElapse);
        }
        if (head.nHoldTime < kGiveWayMs) {
            break;
        }
        // A waiting notice replaces the head without a fade. Alone, the head stays until 2000 ms;
        // if another arrives at 900 ms, the head leaves on the next call.
        if (m_listPrompt.size() >= 2) {
            m_listPrompt.pop_front();
            m_nPhase = 0;
        } else if (head.nHoldTime >= kHoldMs) {
            m_nPhase = 3;
        }
        break;
    case 3: {
        // From 255, alpha reaches the limit of 20 after about 188 ms, with the notice some 75
        // units lower.
        const float fAlpha = static_cast<float>(head.dwAlpha) - 1.25f * static_cast<float>(dwElapse);
        // Low and negative values become 1 before the cast, since a negative float has no defined
        // unsigned value. 1 is under the limit of 20, so a very long frame still ends the fade.
        head.dwAlpha = fAlpha <= 5.0f ? 1u : static_cast<uint32_t>(fAlpha);
        head.top += 0.4f * static_cast<float>(dwElapse);
        head.bottom += 0.4f * static_cast<float>(dwElapse);
        if (head.dwAlpha <= 20) {
            m_listPrompt.pop_front();
            m_nPhase = 0;
        }
        break;
    }
    default:
        break;
    }
}

// A negative amount marks an entry whose amount comes later through Setgoldnum, which gives the
// same number to each such entry and shows the page.
void CPromptPage::Addgoldprompt(const char* pszText, kmVec3 vPos, int nAmount)
{
    PICKUPGOLD gold;
    gold.strLabel = pszText ? pszText : "";
    gold.nAmount = nAmount;
    gold.vPos = vPos;
    gold.nAlpha = 255;
    m_listGold.push_back(gold);
}

void CPromptPage::Setgoldnum(int nAmount)
{
    for (PICKUPGOLD& gold : m_listGold) {
        if (gold.nAmount < 0) {
            gold.nAmount = nAmount;
        }
    }
    Open();
}

void CPromptPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (pFont) {
        pFont->BeginRenderText();
        for (PICKUPGOLD& gold : m_listGold) {
            // An entry still waiting for its amount neither rises nor fades, so it starts at full
            // alpha when the amount arrives.
            if (gold.nAmount <= 0) {
                continue;
            }
            gold.vPos.y += 0.01f;
            float x = 0.0f, y = 0.0f;
            if (ProjectToScreen(gold.vPos, &x, &y)) {
                char szText[128];
                vx::format::Format(szText, sizeof(szText), "%s+%d", gold.strLabel.c_str(), gold.nAmount);
                const uint32_t dwAlpha = static_cast<uint32_t>(gold.nAlpha) << 24;
                // Four black copies, one unit off diagonally around (-40, 26), form an outline;
                // the yellow text must come after them to lie on top.
                static const float kShadow[4][2] = {{-39, 25}, {-39, 27}, {-41, 27}, {-41, 25}};
                for (const auto& off : kShadow) {
                    pFont->RenderTextEx(x + off[0], y + off[1], szText, dwAlpha, 1.3f);
                }
                pFont->RenderTextEx(x - 40.0f, y + 26.0f, szText, dwAlpha | 0xffff00u, 1.3f);
            }
            // The fade goes by calls, not by time: 255 reaches 0 on the 128th call.
            gold.nAlpha = gold.nAlpha > 2 ? gold.nAlpha - 2 : 0;
        }
        pFont->EndRenderText();
    }
    // Erasing invalidates the iterator, so one entry goes per call; other finished ones wait at
    // alpha 0.
    for (auto it = m_listGold.begin(); it != m_listGold.end(); ++it) {
        if (it->nAlpha == 0) {
            m_listGold.erase(it);
            break;
        }
    }
    if (m_listPrompt.empty() && m_listGold.empty()) {
        Close();
    }
}

std::string CPromptPage::ChangeUintColor2Str(unsigned int dwColor, int nWidth)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out = "#";
    for (int i = nWidth - 1; i >= 0; --i) {
        // Digits run from high to low: 0xF3CE9F with width 6 gives "#f3ce9f", the form Addprompt
        // reads as a code. Places beyond the eighth become '0', because shifting a 32-bit value by
        // 32 or more is undefined.
        out += i < 8 ? kHex[(dwColor >> (i * 4)) & 0xF] : '0';
    }
    return out;
}
