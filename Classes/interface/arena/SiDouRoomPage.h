#pragma once
// Page of page-table slot 171 (layout "sidouroom.xml"): the five-against-one
// room list. Open asks the server for the rooms (1/247 sub-id 305); each
// room of the answer is appended by InitData. Shows the player's level,
// total and remaining daily score and round head, the rooms in a dragged
// list, and offers entering the activity scene, the score shop and the rules.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "vxUI/vxDialog.h"

namespace cc {
class CCEvent;
class CCTouch;
}  // namespace cc

class CSiDouRoomPage : public vx::ui::Dialog {
public:
    // One room; the title is numbered from 1 in order of arrival.
    struct RoomInfo {
        std::string strName;
        int32_t nValue1 = 0;  // "%d/%d": the record's second value
        int32_t nValue2 = 0;  // ... over its first
        int32_t nValue3 = 0;  // the third column
        int32_t nState = 0;   // 0 text 40134, 1 text 40135, others nothing
    };

    bool Create(const char* pszFile) override;
    // Empties the list, asks the server for the rooms and pops up (the flag is not used).
    void Open(bool bFlag);
    void Open() override { Open(false); }
    void Close() override;
    // Appends a room from the four values of its record.
    void InitData(int nFirst, int nSecond, int nThird, int nFourth);
    void Render() override;
    // The rooms from the first row on, in the list area's coordinates.
    void RenderInfo(int nFirstRow);
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Whole rows the list shows (one count for drawing and dragging).
    int VisibleRows() const;
    float MaxOffset() const;

    std::vector<RoomInfo> m_vecRoom;
    int m_nHeadImageSet = 0;
    int m_nHeadIcon = 0;
    float m_fRowHeight = 0.0f;
    int m_nRoomCount = 0;
    // Offset (rows move up as it grows), drag and glide of the list.
    loginui::FlingScroll m_scroll;

private:
    uint16_t m_GroupImg[9] = {};
    uint16_t m_StaticImg[9] = {};
    uint16_t m_Static6Img[9] = {};
};
