#pragma once
// The team copy room page (page-table slot 115, layout
// "teamcopyroomselectpage.xml"): the team copies (customs-pass rows of
// "SCENEDIFFICULTY" 1) as columns of a horizontal strip that scrolls by
// dragging — boss head, best rating, name, drops and an enter button each —
// over the role's gold, money and vitality and the hard-scene runs left.
// Releasing on a pressed enter button hands the room to the stage detail page.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CTeamCopyroomSelectPage : public vx::ui::Dialog {
public:
    // One goods a room can drop.
    struct REWRDGOODS {
        uint32_t icon = 0;
        uint32_t imageset = 0;
        bool framed = false;
        uint32_t quality = 0;
    };
    // One room.
    struct tagCopyroomInfo {
        int32_t mapid = 0;
        uint32_t sceneid = 0;
        std::string name;
        int32_t headimageset = 0;
        int32_t headicon = 0;
        int32_t score = 0;
        std::vector<REWRDGOODS> drops;
    };
    // The parameter block the mobile-data question hands to its yes answer.
    struct tagRoomParam {
        int32_t mapid;
        int32_t score;
    };

    // The network type (-1 none, 0 Wi-Fi, 1 mobile); cc::GetCurNetType unless replaced.
    static int (*s_pfnNetType)();

    ~CTeamCopyroomSelectPage() override;
    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Opens the page; with bCheckTeam a player in a team gets the team page instead.
    void Open(bool bCheckTeam);
    using vx::ui::Dialog::Open;
    // Rebuilds the room list; 1 when it is not empty.
    int InitData();
    // Highlights a room and scrolls to it (the page is not opened).
    void SetNoticeCopyRoom(unsigned int nSceneID);
    // Keeps the scroll offset between the strip's two ends.
    void ChangeLeftRightXposLimit();
    void BackgroundRender();
    // The yes answer of the mobile-data question: the room goes to the stage detail page.
    void OpenSelectS(void* pRoom);

    // Column pitch and the offset that shows column 0 at the strip's left.
    float Pitch();
    float Home();
    // The enter button of column i in page coordinates.
    RECTF ButtonRect(int i);

    std::map<uint32_t, tagCopyroomInfo> m_mapRooms;
    float m_fOffset = 0.0f;
    float m_fBeganX = 0.0f, m_fBeganY = 0.0f;
    float m_fClickX = 0.0f, m_fClickY = 0.0f;
    uint32_t m_nSelected = 0;
    uint32_t m_nNoticeRoom = 0;
    bool m_bNetQuestion = false;

private:
    void EnterRoom(const tagCopyroomInfo& room);

    vx::ui::Manager::tagSequecenAnim m_animNotice, m_animLeft, m_animRight;
    unsigned int m_hS = 0, m_hA = 0, m_hB = 0, m_hLeft = 0, m_hRight = 0;
    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned short m_wDialog[9] = {};
};

// Message-box answers of the mobile-data question.
void OpenSelectPage(void* pRoom);
void CloseScelectPage(void* pParam);
