#pragma once
// Page of page-table slot 42 (layout "getitempage.xml"): the goods lying ready
// to be picked up, up to six slots. Dragging an icon out of the window picks
// it up; a press on the next locked slot asks for one more slot; new goods
// slide into their slot.

#include <cstdint>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace vx::ui

class CGetItemPage : public vx::ui::Dialog {
public:
    static constexpr int kSlots = 6;
    static constexpr int kNoDrag = 9999;

    struct tagSlot {
        uint8_t bySliding = 0;
        int nOffset = 100;
        uint8_t byHideCount = 1;
        vx::ui::Window* pFrame = nullptr;
        vx::ui::Window* pCount = nullptr;
    };

    ~CGetItemPage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Role data: the pick-up list changed at the index; bHideCount hides the
    // count while the icon slides in.
    void OnAddGoods(int nIndex, bool bHideCount);

    // ---- Script calls (openers, queries, setters, touches) ----
    void OnInlargePickupItem(int nIndex);

    // The open slots as the role variable gives them, within 0-6.
    int OpenSlots() const;

    tagSlot m_slots[8];
    int m_nOpenSlots = 3;
    uint8_t m_byDrag = 0;
    int m_nDragIndex = kNoDrag;
    float m_fLastX = 0.0f, m_fLastY = 0.0f;
    // The touch that last asked for a slot: one request per press.
    int m_nAskedTouch = -1;
    vx::ui::ParticleSystemQuad* m_pParticle = nullptr;

private:
    void RestartParticle(int nSlot);

    vx::ui::TypeFont* m_pFont = nullptr;
};
