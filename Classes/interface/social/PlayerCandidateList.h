#pragma once
// The five-row list of found players that the add-friend page and the team
// invitation list share: a head picture, name, level text and an action
// button per row, dragged vertically, with a tap on the button or on the rest
// of the row handed back to the page by the next draw. The row metrics are
// measured on the first draw and kept; drawing allocates nothing.

#include <cstdint>
#include <string>
#include <vector>

namespace cc {
class CCTouch;
}
namespace vx::ui {
class Dialog;
class TypeFont;
}  // namespace vx::ui

// One listed player.
struct tagAddFriendPagePlayerInfo {
    uint32_t roleId = 0;
    std::string name;
    int32_t level = 0;
    std::string levelText;  // text 30425 with the level
    int32_t occupation = 0;
    int32_t headImageSet = 0;
    int32_t headIcon = 0;
    bool invited = false;  // the row's button was used
};

class PlayerCandidateList {
public:
    // What a draw did with a waiting tap.
    enum Action { ACTION_NONE, ACTION_BUTTON, ACTION_DETAILS };

    static constexpr int kShownRows = 5;

    // nClipID: the world-space id of the clipped drawing.
    explicit PlayerCandidateList(int nClipID) : m_nClipID(nClipID) {}

    // The page whose controls 7000 (list area), 5001 (head), 5000 (button),
    // 6001 and 6003 (name and level columns) and 9000 (scroll bar) are used.
    void Bind(vx::ui::Dialog* pPage) { m_pPage = pPage; }
    // Empties the rows, scrolling, the scroll bar and the taps.
    void Clear();
    // Forgets the scrolling and the taps, keeping the rows.
    void ResetTouches();
    // Whether the id is listed.
    bool Holds(uint32_t dwRoleID) const;
    // Appends a row for the occupation's round head picture; false (nothing
    // added) when the role-creation table has no such occupation.
    bool Add(int nOccupation, const char* pszName, int nLevel, uint32_t dwRoleID);

    // The page's touch callbacks: the finger that went down last drives the list.
    void TouchBegan(const cc::CCTouch* pTouch);
    void TouchMoved(const cc::CCTouch* pTouch);
    void TouchEnded(const cc::CCTouch* pTouch);

    // Draws the rows with the button caption; a waiting tap on a drawn row's
    // button (not yet used) or on its info area is cleared and reported with
    // the row in *pRow.
    Action Render(vx::ui::TypeFont* pFont, const std::string& strCaption, int* pRow);

    std::vector<tagAddFriendPagePlayerInfo> players;
    float scrollOffset = 0.0f;
    float dragStartY = 0.0f;
    float tapStartX = 0.0f, tapStartY = 0.0f;
    float tapX = 0.0f, tapY = 0.0f;

private:
    void Measure(vx::ui::TypeFont* pFont, const std::string& strCaption);
    void ShowScrollBar();
    void ClampScroll();
    float ListHeight() const;

    void TouchBegan(float x, float y);
    void TouchMoved(float x, float y, float fPrevY);
    void TouchEnded(float x, float y);

    vx::ui::Dialog* m_pPage = nullptr;
    int m_nClipID;
    int m_nTouchID = -1;
    float m_fLastY = 0.0f;
    bool m_bMeasured = false;
    float m_fRowHeight = 0.0f;
    float m_fHeadX = 0.0f, m_fHeadW = 0.0f, m_fHeadH = 0.0f;
    float m_fButtonX = 0.0f, m_fButtonW = 0.0f, m_fButtonH = 0.0f;
    float m_fNameX = 0.0f, m_fLevelX = 0.0f;
    float m_fListW = 0.0f, m_fFontSize = 0.0f, m_fCaptionW = 0.0f;
};
