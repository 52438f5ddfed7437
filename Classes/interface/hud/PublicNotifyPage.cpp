/*
 * Runs a queue of announcements through a strip from right to left. AddPublicNotify wraps a text
 * and passes it to the page's AddNotify, which measures it, places it at the strip's right edge
 * and appends it; RenderNotify then moves, draws and removes entries in queue order. Each entry
 * carries its own position, so the queue is the whole scrolling state.
 */
#include "interface/hud/PublicNotifyPage.h"


#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/social/ChatRoomPage.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr size_t kChatCopySize = 1024;
constexpr float kGap = 100.0f;
constexpr float kCrossMillis = 10000.0f;

}  // namespace

bool CPublicNotifyPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    m_pStrip = GetControl(1000);
    return bLoaded;
}

void CPublicNotifyPage::AddNotify(const PublicNotify* pNotify)
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont || !pNotify) {
        return;
    }
    PublicNotify notify;
    notify.strText = pNotify->strText;
    notify.nValue = pNotify->nValue;
    notify.x = m_pStrip ? m_pStrip->m_rect.right - m_pStrip->m_rect.left : 0.0f;
    notify.fWidth = pFont->GetRichTextWidth(notify.strText.c_str());
    m_listNotify.push_back(std::move(notify));
    if (!IsVisible()) {
        Open();
    }
    // The text is read from the queue, since the local entry was moved from above.
    CopyNoticeToChatRoom(m_listNotify.back().strText, kChatCopySize);
}

void CPublicNotifyPage::RenderNotify()
{
    const E_GAMESTATE eState = gm::GetGameState();
    if (eState != E_MAINLOOP && eState != E_FIGHTLOOP && eState != E_JINGJICHANG && eState != E_SPIDERCAVE) {
        return;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (m_listNotify.empty() || !m_pStrip || !pFont) {
        return;
    }
    m_pStrip->Render();
    vx::graphics::BeginClipRectRender(&m_pStrip->m_rect, 109);
    const float fWidth = m_pStrip->m_rect.right - m_pStrip->m_rect.left;
    const float fHeight = m_pStrip->m_rect.bottom - m_pStrip->m_rect.top;
    // The step follows the time passed, not the frame count: on a strip 500 wide, 20 ms move the
    // text by 500 / 10000 * 20 = 1 pixel.
    const float fStep = fWidth / kCrossMillis * static_cast<float>(vx::time::GetTimeElapse());
    const float fY = fHeight / 2.0f - static_cast<float>(pFont->GetFontSize()) / 2.0f;
    pFont->BeginRenderText();
    float fLimit = 0.0f;
    for (auto it = m_listNotify.begin(); it != m_listNotify.end();) {
        // An entry starts only when the one before it has left room. With the first at x = 300 and
        // 200 wide the limit is 600, so a second one waiting at 500 stays unmoved, and the break
        // holds back those behind it too. The head sees limit 0 and always passes, even when its x
        // is negative.
        if (it->x < fLimit && fLimit > 0.0f) {
            break;
        }
        // Fully past the left edge: the entry is dropped, and erase returns the next one to go on
        // with.
        if (it->x + it->fWidth < 0.0f) {
            it = m_listNotify.erase(it);
            continue;
        }
        // Outlined: the red reads wherever the strip lets the town show through.
        pFont->RenderTextShadowEx(it->x, fY, it->strText.c_str(), 0xFFFF0000u, 0xFF000000u, 1.0f, 1.0f);
        fLimit = it->x + it->fWidth + kGap;
        it->x -= fStep;
        ++it;
    }
    pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
}

void AddPublicNotify(const char* pszText)
{
    CInterface* pInterface = gm::GetInterface();
    CPublicNotifyPage* pPage = pInterface ? pInterface->GetPublicNotifyPage() : nullptr;
    if (pPage && pszText && pszText[0] != '\0') {
        CPublicNotifyPage::PublicNotify notify;
        notify.strText = pszText;
        notify.nValue = 1;
        pPage->AddNotify(&notify);
    }
}
