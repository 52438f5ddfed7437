// Pick-up window.
//   Creating and opening: Create, Open, OnAddGoods, OnInlargePickupItem
//   Frame: Render
//   Touches: HandleInput (locked slot), TouchBegan, TouchMoved, TouchEnded

#include "interface/items/GetItemPage.h"

#include <algorithm>
#include <cstdio>

#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "km/km.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxInput/vxInput.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;

}  // namespace

// Releases the particle system that Create obtained. The pointer is null if Create never got that
// far or the effect could not be made.
CGetItemPage::~CGetItemPage()
{
    if (m_pParticle) {
        m_pParticle->release();
        m_pParticle = nullptr;
    }
}

bool CGetItemPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Slot i is bound to frame control 1000 + i and count control 2000 + i. Resetting each slot
    // first drops any slide left over from an earlier Create.
    for (int i = 0; i < 8; ++i) {
        m_slots[i] = tagSlot();
        m_slots[i].pFrame = GetControl(1000u + static_cast<unsigned int>(i));
        m_slots[i].pCount = GetControl(2000u + static_cast<unsigned int>(i));
    }
    // Made once and kept if Create runs again. It is stopped at once, so no sparkle is emitted
    // until RestartParticle picks a slot.
    if (!m_pParticle) {
        m_pParticle = vx::ui::ParticleSystemQuad::create("particles_effect/xuanzhuan.plist");
    }
    if (m_pParticle) {
        m_pParticle->stopSystem();
    }
    return true;
}

void CGetItemPage::Open()
{
    ShowWindow(true);
    vx::ui::Manager::GetInstance()->ActiveDialog(this);
}

// The player's variable sets how many slots are open; without a main player the last known count
// stays in use. The clamp keeps the result usable as a loop bound over the slots, whatever number
// the variable holds.
int CGetItemPage::OpenSlots() const
{
    CPlayer* pMain = Main();
    const int n = pMain ? pMain->GetVarInt("p_pickupnumber") : m_nOpenSlots;
    return std::clamp(n, 0, kSlots);
}

// Starts the slide of a newly added item into its slot. Render draws the icon 160 away and brings
// it 5 closer each frame: 160, 155 and so on to 5, where it ends, so the slide takes 32 frames
// whatever their length. Indexes outside the open slots are ignored.
void CGetItemPage::OnAddGoods(int nIndex, bool bHideCount)
{
    if (nIndex < 0 || nIndex >= std::min(m_nOpenSlots, kSlots)) {
        return;
    }
    tagSlot& s = m_slots[nIndex];
    s.bySliding = 1;
    s.nOffset = 160;
    s.byHideCount = bHideCount ? 1 : 0;
}

void CGetItemPage::RestartParticle(int nSlot)
{
    if (!m_pParticle || nSlot < 0 || nSlot >= kSlots) {
        return;
    }
    const RECTF rc = hud::Rect(m_slots[nSlot].pFrame);
    m_pParticle->resetSystem();
    m_pParticle->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
}

void CGetItemPage::OnInlargePickupItem(int nIndex)
{
    if (nIndex >= 0 && nIndex < kSlots) {
        RestartParticle(nIndex);
    }
}

void CGetItemPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    DrawControl();
    DrawForeground();
    CPlayer* pMain = Main();
    // Refreshed once a frame; the touch handlers and OnAddGoods rely on this stored count instead
    // of asking the player again.
    m_nOpenSlots = OpenSlots();
    const int n = m_nOpenSlots;
    // With n slots open, index n is the first locked one, and it alone gets the locked look. When
    // all are open there is no such slot, and the index would lie past the array.
    if (n < kSlots) {
        const RECTF rc = hud::Rect(m_slots[n].pFrame);
        hud::Icon(0, 54, rc, 0x46FFFFFFu);
        hud::Icon(0, 18, hud::Grow(rc, -10.0f), 0x64FFFFFFu);
    }
    char sz[16];
    for (int i = 0; i < n; ++i) {
        tagSlot& s = m_slots[i];
        if (s.pCount) {
            // Hidden first for each open slot and shown again only where an item is drawn with its
            // count, so an emptied slot does not keep an old number.
            s.pCount->ShowWindow(false);
        }
        const RECTF frame = hud::Rect(s.pFrame);
        hud::Icon(0, 54, frame, 0xC8FFFFFFu);
        CGoods* pGoods = pMain ? pMain->GetPickUPGoods(i) : nullptr;
        if (!pGoods) {
            continue;
        }
        unsigned int nSet = 0, nIcon = 0;
        pGoods->GetGoodsIconRenderId(nSet, nIcon);
        auto showCount = [&]() {
            if (s.pCount) {
                std::snprintf(sz, sizeof(sz), "%d", pGoods->getEGP(EGP_CURRENTACCOUNT));
                hud::SetText(s.pCount, sz);
                s.pCount->ShowWindow(true);
            }
        };
        if (s.bySliding) {
            RECTF moved = frame;
            moved.top += static_cast<float>(s.nOffset);
            moved.bottom += static_cast<float>(s.nOffset);
            hud::Icon(nSet, nIcon, hud::Grow(moved, -5.0f));
            if (s.nOffset < 10) {
                s.nOffset = 0;
                s.bySliding = 0;
            } else {
                s.nOffset -= 5;
            }
            // With the count allowed, the item also appears at rest with its number while a second
            // icon slides in. With it hidden, only the sliding icon is seen, and the number
            // appears once the slide has ended.
            if (!s.byHideCount) {
                hud::Icon(nSet, nIcon, frame);
                showCount();
            }
        } else if (m_byDrag && m_nDragIndex == i) {
            // The dragged icon is centred on the last touch position, and its slot shows neither
            // icon nor count meanwhile.
            const float w = hud::Width(frame) - 5.0f, h = hud::Height(frame) - 5.0f;
            const float cy = m_fLastY + static_cast<float>(s.nOffset);
            hud::Icon(nSet, nIcon, RECTF{m_fLastX - w / 2.0f, m_fLastX + w / 2.0f, cy - h / 2.0f, cy + h / 2.0f});
        } else {
            hud::Icon(nSet, nIcon, frame);
            showCount();
        }
    }
    // The sparkle moves on once a frame, however many slots are drawn.
    if (m_pParticle) {
        m_pParticle->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
        m_pParticle->draw();
    }
}

// Asks for more pick-up slots when the first locked slot is pressed. It polls the touches that are
// currently down, so it sees the same press on many frames; m_nAskedTouch holds the id of the
// touch already served and is freed once that touch is no longer down.
void CGetItemPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::HandleInput();
    const vx::input::TouchPointMap& points = vx::input::Manager::GetInstance()->GetCurTouchesPoint();
    bool bAskerDown = false;
    for (const auto& touch : points) {
        bAskerDown = bAskerDown || touch.first == m_nAskedTouch;
    }
    if (!bAskerDown) {
        m_nAskedTouch = -1;
    }
    for (const auto& touch : points) {
        const cc::CCPoint& pt = touch.second;
        if (hud::Inside(hud::Rect(this, 1007), pt.x, pt.y)) {
            return;
        }
        const int n = m_nOpenSlots;
        if (n < kSlots && hud::Inside(hud::Rect(m_slots[n].pFrame), pt.x, pt.y)) {
            // One request per press, not one per frame the finger stays down.
            if (m_nAskedTouch != touch.first) {
                m_nAskedTouch = touch.first;
                if (CPlayer* pMain = Main()) {
                    pMain->Request2InlargePickUPItems();
                }
            }
            return;
        }
    }
}

bool CGetItemPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    CPlayer* pMain = Main();
    if (!pTouch || !pMain) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (int i = 0; i < std::min(m_nOpenSlots, kSlots); ++i) {
        // Only a slot that holds an item can start a drag. The position is stored right away, so
        // the first dragged frame is drawn under the finger even if it never moves.
        if (pMain->GetPickUPGoods(i) && hud::Inside(hud::Rect(m_slots[i].pFrame), pt.x, pt.y)) {
            m_byDrag = 1;
            m_nDragIndex = i;
            m_fLastX = pt.x;
            m_fLastY = pt.y;
        }
    }
    return bResult;
}

bool CGetItemPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_fLastX = pt.x;
        m_fLastY = pt.y;
    }
    return bResult;
}

bool CGetItemPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_fLastX = pt.x;
    m_fLastY = pt.y;
    // Letting go anywhere inside the page cancels the drag; an item is picked up only by dragging
    // it out of the window.
    if (hud::Inside(hud::Rect(this), pt.x, pt.y) || !m_byDrag || m_nDragIndex < 0 || m_nDragIndex >= kSlots) {
        m_nDragIndex = kNoDrag;
        m_byDrag = 0;
        return bResult;
    }
    CPlayer* pMain = Main();
    // The slot is looked up again at release because its item may have gone during the drag; then
    // no request is sent and no sparkle starts.
    if (CGoods* pGoods = pMain ? pMain->GetPickUPGoods(m_nDragIndex) : nullptr) {
        pMain->Request2PickupGoods(pGoods->GetUUID());
        RestartParticle(m_nDragIndex);
    }
    // Render and this handler both test m_byDrag before using the index, so clearing the flag is
    // what ends the drag; the index 0 left behind does not mark slot 0 as dragged.
    m_byDrag = 0;
    m_nDragIndex = 0;
    return bResult;
}
