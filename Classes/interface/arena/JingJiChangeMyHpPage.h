#pragma once
// Page of page-table slot 71 (layout "jingjichangmyhppage.xml"): the player's
// side of a one-against-one fight's HUD: name and level, head, fight power,
// HP and MP bars with their numbers, buffs with their time left and the
// give-up button.

#include <cstdint>

#include "vxUI/vxDialog.h"

namespace cc {
class CCEvent;
class CCTouch;
}  // namespace cc

namespace vx::ui {
class TypeFont;
}  // namespace vx::ui

class CJingJiChangeMyHpPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    void SetShowBar(bool bShow) { m_bShowBar = bShow; }
    // The opponent of the own bar (its object id).
    void SetEnemyPlayerId(uint32_t dwID) { m_dwEnemyID = dwID; }
    // The fight power in digit icons over control 2000.
    void FreshPlayerDate();

    bool m_bShowBar = true;
    uint32_t m_dwEnemyID = 0;
    bool m_bGiveUpPressed = false;
    bool m_bGiveUpEnabled = true;
    int m_nHeadImageSet = 0;
    int m_nHeadIcon = 0;

private:
    void DrawBars();
    // The give-up button is pressed while the touch stays on it.
    void TrackGiveUp(cc::CCTouch* pTouch);
    vx::ui::TypeFont* m_pFont = nullptr;
};

// Answers of the give-up question.
void FightOk(void* p);
void FightCancel(void* p);
void ExitOk(void* p);
void ExitCancel(void* p);
