#pragma once
// Page of page-table slot 36 (layout "popuppage.xml"): the menu shown beside
// the finger on another player's name in the friend list or the chat room:
// look-up, friend request, private chat and delete friend, stacked from the
// top, the offered ones chosen by the opener and by whether the player is a
// friend. It closes on a touch outside it and when it stops being the active
// dialog; the opener writes playerName and playerId before Open.

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class Window;
}

class CPopUpPage : public vx::ui::Dialog {
public:
    enum POPFROMPAGE : int32_t { POP_FROM_CHATROOM = 0, POP_FROM_FRIENDPAGE = 1 };

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    // Places the popup 20 units right of the point, centred on it vertically,
    // inside the design area.
    void MoveTo(int x, int y) override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;
    using vx::ui::Dialog::Open;

    // Chooses and stacks the buttons for the opener and pops up; pParent is
    // popped up again after an action or when the popup closes itself.
    void Open(POPFROMPAGE eFrom, vx::ui::Dialog* pParent);

    POPFROMPAGE OpenedFrom() const { return m_eFrom; }
    vx::ui::Dialog* Parent() const { return m_pParent; }

    std::string playerName;
    uint32_t playerId = 0;

private:
    // Closes and pops the parent up again when it is visible.
    void CloseAndParent();

    vx::ui::Window* m_pButtons[4] = {};  // 1000 look-up, 1001 request, 1002 chat, 1003 delete
    uint16_t m_wNameLabel[18] = {};
    POPFROMPAGE m_eFrom = POP_FROM_CHATROOM;
    vx::ui::Dialog* m_pParent = nullptr;
};
