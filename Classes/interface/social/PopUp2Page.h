#pragma once
// The player action pop-up (page-table slot 76, layout "popup2page.xml"),
// opened when the main player taps another player in the scene: the player's
// name over information, private chat, a 1-v-1 challenge and, for players who
// are not friends yet, add friend. It opens only while that player is in the
// current scene, beside the tap point.

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"

class CPopUp2Page : public vx::ui::Dialog {
public:
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    // Beside the tap point (only while shown), kept on the screen.
    void MoveTo(int x, int y) override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    // Lays the menu out for the tapped player and pops it up.
    void Open() override;
    void Close() override;

    // The tapped player.
    std::string m_strPlayerName;
    uint32_t m_dwPlayerID = 0;

private:
    void Send1V1();
};

// Withdraws the challenge sent from the pop-up (the wait box's button and close).
void Cancel1V1(void* pParam);
