#pragma once
// Page of page-table slot 40 (layout "friendpage.xml"): the main player's
// friends, ten to a screen page, online first and higher levels first, paged
// by flicks and by drags past half the list's width. A tapped friend gets the
// player action popup beside the finger; 5000 opens the add-friend page. The
// page also answers whether someone is a friend and owns the yes/no box of a
// friend invitation. The friend messages rebuild the list through
// UpDateFriend; drawing allocates nothing (the occupation names are taken
// when the list is rebuilt).

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "interface/FunctionBar.h"
#include "scene/Player.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CFriendPage : public vx::ui::Dialog {
public:
    static constexpr int kPageRows = 10;

    ~CFriendPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    // Nothing without a main player or before the VIP list is loaded;
    // otherwise the list is emptied, the friend states and the server time
    // are asked for and the page pops up, closing the other feature page.
    void Open() override;
    void Close() override;

    // Resets the side-bar marker and (re)loads both backgrounds; the right
    // one's handle.
    unsigned int Initialize();
    // Rebuilds friendList from the main player's friends, sorted.
    void UpDateFriend();
    // 1 when a friend of the main player has exactly this name; "" gives 0.
    int IsMyFrined(const std::string& strName) const;
    // 1 when a friend has this role id; 0 never matches.
    int IsMyFrined(unsigned int dwRoleID) const;
    // The yes/no box of a friend invitation (text 30174 with the inviter's
    // name); yes answers accept, no and the close button refuse.
    void IsAgreeAddFriend(int nKey, int nInviterID, const char* pszTargetName, const char* pszInviterName);

    void AutoMove();
    void BackgroundRender();
    void RenderFriendList();

    // Last page index for the list's size (0 when empty).
    int LastPage() const;

    int slideOffset = 0;
    int currentPage = 0;
    float releaseX = 0.0f, releaseY = 0.0f;
    uint32_t touchBeginTime = 0, touchEndTime = 0;
    float touchBeginX = 0.0f;
    bool dragging = false;
    int selectedFriendId = -1;
    std::list<s_friend> friendList;

private:
    void RenderRows(std::list<s_friend>::const_iterator it, size_t nFirst, int nOffset);

    uint16_t m_wListFrame[18] = {};
    uint16_t m_wSelection[18] = {};
    uint16_t m_wGroupFrame[18] = {};
    unsigned int m_hBack[2] = {0, 0};
    FunctionBar m_bar{20000, "GoToFriendPage"};
    // Occupation names of friendList, in its order.
    std::vector<std::string> m_vOccNames;
    vx::ui::TypeFont* m_pFont = nullptr;
    char m_szValues[3][32] = {};
    int m_nTouchID = -1;
};

// The state text of a friend into pOut (nSize bytes): its scene's name while
// online, else how long it has been offline; an online friend in an unknown
// scene leaves pOut as it was.
void GetStateData(char* pOut, const std::list<s_friend>::const_iterator& it, int nSize);
bool sortmemberlevel(const s_friend& a, const s_friend& b);
bool sortmemberonline(const s_friend& a, const s_friend& b);
// Answers of the invitation box: accept (respond 0) and refuse (respond 1).
void FriendPage_agreeAddFriend(void* pParam);
void FriendPage_disagreeAddFriend(void* pParam);
