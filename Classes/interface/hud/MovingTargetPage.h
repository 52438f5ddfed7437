#pragma once
// Page of page-table slot 130 (layout "movingtargetpage.xml"): the scene
// objective caption of three language lines. While it is shown the scene
// sleeps and the main player cannot move; a tap in a spider cave whose scene
// script is not waiting starts the scene's clock and closes it.

#include <cstdint>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

// Shared by the two scene objective captions.
namespace caption {
// Puts the current scene to sleep and holds the main player (true), or lets both go.
void Freeze(bool bFreeze);
// The text centred in the rectangle with an outline one unit wide; nothing for an empty text.
void DrawLine(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText, uint32_t dwColor, uint32_t dwOutline,
              float fScale);
// The pulsing tap hint in its control; the alpha moves by the step between 127 and 255.
void DrawHint(vx::ui::TypeFont* pFont, vx::ui::Window* pHint, int& nAlpha, int& nStep);
}  // namespace caption

class CMovingTargetPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Shows the caption as a popup; nothing when all three texts are empty or
    // there is no font.
    bool Open(int nLine1, int nLine2, int nLine3);
    using vx::ui::Dialog::Open;
    // Takes the texts and freezes the scene and the main player.
    bool InitializeRelatrd(int nLine1, int nLine2, int nLine3);
    // Releases the scene and the player; some fight scenes then open the
    // fighting general's panel.
    void Close() override;
    void Render() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    int m_nLine[3] = {0, 0, 0};
    int m_nHintAlpha = 127;
    int m_nHintStep = 5;
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wStyle8[9] = {};
};
