#pragma once
// The union member pop-up, page-table slot 103 (layout "popup3page.xml"):
// private chat, add friend, appoint and kick for a tapped member, each where
// the player's position and the rights table allow it; appoint turns the
// pop-up into the list of positions the member may be given. Kicks and
// appointments are confirmed in the shared message box before they are sent.

#include <cstdint>
#include <map>
#include <string>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class Button;
}

class CPopUp3Page : public vx::ui::Dialog {
public:
    enum POPUP3PAGEFROMPAGE : int32_t {
        POPUP3PAGEFROMPAGE_MEMBER = 0,
        POPUP3PAGEFROMPAGE_APPOINT = 1,
    };
    enum POPUP2FUNCTION : int32_t {
        POPUP2FUNCTION_NONE = 0,
        POPUP2FUNCTION_CHAT = 1,
        POPUP2FUNCTION_FRIEND = 2,
        POPUP2FUNCTION_APPOINT = 3,
        POPUP2FUNCTION_KICK = 4,
        POPUP2FUNCTION_SET5 = 5,
        POPUP2FUNCTION_SET4 = 6,
        POPUP2FUNCTION_SET3 = 7,
        POPUP2FUNCTION_SET2 = 8,
        POPUP2FUNCTION_SET1 = 9,
    };
    static constexpr int kButtons = 8;

    // A touch outside the menu closes it: as the front pop-up it takes every touch.
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;
    using vx::ui::Dialog::Open;

    // Opens the view for the member (nothing for views above 1, for the
    // player's own id or without a main player); the parent is raised again
    // when the pop-up closes.
    void Open(POPUP3PAGEFROMPAGE eView, uint32_t dwMemberID, const char* pszName, vx::ui::Dialog* pParent);
    // Rebuilds the offered functions and the buttons for the current view.
    void FreshShowBtFunction();

    int GetMode() const { return m_eView; }
    uint32_t GetTargetID() const { return m_dwTargetID; }
    const std::string& GetTargetName() const { return m_strTargetName; }
    // The function button i (0-7) carries now.
    POPUP2FUNCTION GetButtonFunction(int i) const
    {
        return i >= 0 && i < kButtons ? m_buttons[i].eFunction : POPUP2FUNCTION_NONE;
    }

private:
    struct ButtonSlot {
        vx::ui::Button* pButton = nullptr;
        POPUP2FUNCTION eFunction = POPUP2FUNCTION_NONE;
    };
    void Offer(POPUP2FUNCTION e) { m_mapFunction[e] = e; }
    void LayOut();
    void Act(POPUP2FUNCTION e);

    std::map<POPUP2FUNCTION, POPUP2FUNCTION> m_mapFunction;
    POPUP3PAGEFROMPAGE m_eView = POPUP3PAGEFROMPAGE_MEMBER;
    uint32_t m_dwTargetID = 0;
    std::string m_strTargetName;
    ButtonSlot m_buttons[kButtons];
    vx::ui::Dialog* m_pParent = nullptr;
};

// Yes-answers of the message box: the kick and the pending appointment of the
// member held by the pop-up in slot 103.
void popup3pagetichugonghui(void* pParam);
void popup3pagezhiweirenming(void* pParam);
