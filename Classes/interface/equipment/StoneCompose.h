#pragma once
// Page of page-table slot 2 (layout "stonecompose.xml"): three gems of one
// level and family go into three slots and the server composes them into a
// gem of the next level ("s_compundgem"); the result comes back through the
// script global SetStoneResult.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/framework/PageRects.h"
#include "scene/Player.h"
#include "vxUI/vxDialog.h"

class CStoneCompose : public vx::ui::Dialog {
public:
    static constexpr int kSlots = 3;
    static constexpr int kRow = 80;
    static constexpr float kDragStep = 20.0f;

    ~CStoneCompose() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetResult(const char* pszText);
    void FreshStoneList();
    // The list row of the first owned gem of that key (relative to the list
    // area), for the guides; an empty rectangle for an empty list.
    RECTF GetStonePos(const char* pszStone);

    // Sends the three slotted gems' keys; the slots empty and the list is read again.
    void HeCheng();
    // Fills the empty slots from the head of the list: 0 (nothing changed)
    // when the list cannot fill them all.
    int OncePushStone();
    int FilledSlots() const;

    tagStoneInfo m_slots[kSlots];
    std::vector<tagStoneInfo> m_list;
    tagStoneInfo m_result;
    bool m_bResult = false;
    int m_nChosen = -1;
    int m_nOffset = 0;
    bool m_bPressed = false;
    int m_nPressX = 0, m_nPressY = 0;
    float m_fPrevY = 0.0f;

private:
    // Puts the entry's gem into the slot; the entry leaves the list once each
    // piece of its stack is in a slot; the first gem narrows the list.
    void Place(int nSlot, size_t nEntry);
    // Pieces of the gem already in slots.
    int InSlots(const std::string& strUUID) const;
    void ReturnSlot(int nSlot);
    void ComposeButton();
    void RenderList(const RECTF& area);

    uint16_t m_wGroup[9] = {}, m_wPlate[9] = {}, m_wFrame1[9] = {}, m_wFrame8[9] = {};
    unsigned int m_hLeft = 0, m_hRight = 0;
};
