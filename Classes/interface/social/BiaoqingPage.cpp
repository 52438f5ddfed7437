/*
 * Draws a grid of animated faces and turns a touch on one into a face in the chat room's input.
 * The constructor fills a slot table that both Render and HandleInput walk, so a slot is drawn and
 * touchable under the same test. Touches are polled from the input manager rather than taken from
 * the touch callbacks.
 */
#include "interface/social/BiaoqingPage.h"

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/ChatRoomPage.h"
#include "vxInput/vxInput.h"
#include "vxTime.h"

CBiaoqingPage::CBiaoqingPage()
{
    for (int i = 0; i < kSlots; ++i) {
        // Slot 0 gets animation 2 and slot 8 gets 10; slots 9 to 20 get -1. The animation's own id
        // is unsigned, so empty slots store 0 there and are recognised by m_nAnimID alone.
        m_nAnimID[i] = i < 9 ? i + 2 : -1;
        m_anim[i].dwAnimID = m_nAnimID[i] < 0 ? 0 : static_cast<uint32_t>(m_nAnimID[i]);
    }
}

bool CBiaoqingPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_byMode = 1;
    return bLoaded;
}

void CBiaoqingPage::Open()
{
    ShowWindow(true);
    vx::ui::Manager::GetInstance()->ActiveDialog(this);
}

void CBiaoqingPage::Close()
{
    ShowWindow(false);
}

void CBiaoqingPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::HandleInput();
    vx::input::Manager* pInput = vx::input::Manager::GetInstance();
    // The held points, and the frame's press or release: a quick tap has
    // left the held points before its press is handled.
    cc::CCPoint pts[vx::input::TouchPointMap::kCapacity + vx::input::MAX_EVENT_TOUCHES];
    // The array has room for both sources together. The same finger may be entered twice, which
    // does no harm because the first hit ends the search.
    size_t nPts = 0;
    for (const auto& touch : pInput->GetCurTouchesPoint()) {
        pts[nPts++] = touch.second;
    }
    const vx::input::tagTouchesEvent* pEvent = pInput->GetCurTouchesEvent();
    if (pEvent->type == vx::input::TOUCHES_BEGAN || pEvent->type == vx::input::TOUCHES_ENDED) {
        for (int t = 0; t < pEvent->count && t < vx::input::MAX_EVENT_TOUCHES; ++t) {
            pts[nPts++] = pEvent->touches[t].getLocation();
        }
    }
    for (int i = 0; i < kSlots; ++i) {
        if (m_nAnimID[i] < 0) {
            continue;
        }
        const RECTF rc = hud::Rect(this, static_cast<unsigned int>(4000 + i));
        for (size_t p = 0; p < nPts; ++p) {
            if (!hud::Inside(rc, pts[p].x, pts[p].y)) {
                continue;
            }
            CInterface* pTable = gm::GetInterface();
            // Without a chat room nothing is inserted, but the picker still closes.
            if (CChatRoomPage* pChat = pTable ? pTable->GetChatRoomPage() : nullptr) {
                pChat->InsertFaceAnim(static_cast<unsigned int>(m_nAnimID[i]));
            }
            PlayUiSoundEffect(8);
            Close();
            // Leaving here limits a frame to one face, even with several fingers down.
            return;
        }
    }
}

void CBiaoqingPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // The hint's text is set before the controls are drawn (unchanged text is kept).
    hud::SetText(GetControl(1000), hud::Text(20060));
    vx::ui::Dialog::Render();
    hud::Icon(0, 46, hud::Rect(this, 2000));
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const uint32_t dwElapsed = static_cast<uint32_t>(vx::time::GetTimeElapse());
    for (int i = 0; i < kSlots; ++i) {
        if (m_nAnimID[i] < 0) {
            continue;
        }
        // Clocks advance only while the picker is drawn, so the faces pause when it is hidden.
        m_anim[i].dwCurTime += dwElapsed;
        const RECTF rc = hud::Rect(this, static_cast<unsigned int>(4000 + i));
        pUI->DrawSequenceAnim(rc.left, rc.top, m_anim[i], 0xffffffffu, 1.0f);
    }
}
