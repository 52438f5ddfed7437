#pragma once
// Page of page-table slot 53 (layout "myteampage.xml"): the player's team —
// three member slots with models, levels and fight power, the team's target,
// leave, add-friend, invite, kick, ready and enter, and chat bubbles over the
// members. It also holds the client's current team: IsMeInTeam and
// IsTeamScene answer for every other part.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vxModel/vxModelInstance.h"
#include "vxUI/vxDialog.h"

class CPlayer;
namespace vx::ui {
class TypeFont;
}

// Asks the server to take the main player out of its team (1/85).
void SendLeaveTeam();
// The yes of a page's leave-team question: the team mini page and the team
// page closed when shown, then the leave-team request.
void CloseTeamPagesAndLeaveTeam();
// Yes of the enter-alone question: the parameter is the text "scene:level".
void JianChiDanRenFuBen(void* pParam);

class CMyTeamPage : public vx::ui::Dialog {
public:
    static constexpr uint32_t kBubbleMillis = 5000;
    static constexpr uint32_t kReadyLockMillis = 5000;
    // The label text of a team without a target.
    static constexpr int kNoTargetLabel = 30363;

    // One team member as the member list carries it.
    struct member {
        std::string strName;
        int32_t nOccupation = 0;
        int32_t nReserved36 = 0;
        int32_t nReserved40 = 0;
        uint32_t dwID = 0;
        int32_t nLeader = 0;
        int32_t nLevel = 0;
        uint8_t byReserved = 0;
    };
    // The team summary; an empty member list is no team.
    struct tagMyTeamInfo {
        uint32_t dwTeamID = 0;
        std::string strTeamName;
        int32_t nNameTextID = 0;
        int32_t nLabelTextID = 0;
        int32_t nTargetScene = 0;
        int32_t nTargetLevel = 0;
        uint32_t dwLeaderID = 0;
        std::vector<member> members;
    };
    // One chat bubble over a member.
    struct tagTalkContentInfo {
        int32_t nAlpha = 255;
        std::string strText;
        uint32_t dwEndTime = 0;
    };

    ~CMyTeamPage() override;
    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open() override;
    using vx::ui::Dialog::Close;
    // Hides the page and brings the stage detail page (slot 181) back to the
    // front when it is shown; with bReset also runs Reset.
    void Close(bool bReset);
    // Selection, slot texts and the members' details objects cleared; the team and bubbles stay.
    void Reset();
    // Stores the team. A team without a target is stored too; a target
    // without a scene configuration leaves the page without a team. 1 when a
    // team with a known target was stored.
    int FreshMyTeam(tagMyTeamInfo team);
    // 1 when the role (0 = the main player) is a stored member.
    int IsMeInTeam(unsigned int dwRoleID) const;
    // 1 when the scene and level are the team's target; a team without a target matches any.
    int IsTeamScene(int nSceneID, int nLevel) const;
    // Keeps a member's details (the page owns them); anything else is deleted.
    void AddTeamMemberInfo(CPlayer* pPlayer);
    // A member's chat line (language id) as a bubble for five seconds.
    void AddTalkContent(unsigned int dwSenderID, unsigned int nTextID);
    // Sends the kick command for the member with the role id; the selection is cleared.
    void DeleteRoleById(int nRoleID);
    void FreshButtonShow();
    void SetTeamInfo();

    void DisPlayLeader(CPlayer* pPlayer);
    void DisPlaymember1(CPlayer* pPlayer);
    void DisPlaymember2(CPlayer* pPlayer);
    void DisPlayLeader(int nModelID, std::string strAction);
    void DisPlaymember1(int nModelID, std::string strAction);
    void DisPlaymember2(int nModelID, std::string strAction);
    void DisplayForRole(vx::model::tagAnimInfo& anim, float x, float y, float z, float fScale, float fAngle,
                        const char* pszAction, int nModelID);

    // The role id a slot window shows (its text), 0 when empty.
    uint32_t SlotRoleID(int nSlot);

    int m_nSelected = -1;
    uint32_t m_dwReadyRelease = 0;
    uint16_t m_wTalk[9] = {};
    std::map<uint32_t, tagTalkContentInfo> m_mapTalk;
    tagMyTeamInfo m_team;
    std::map<uint32_t, CPlayer*> m_mapMemberInfo;
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wStatic4[9] = {};
    uint16_t m_wGroupBox[9] = {};
    bool m_bUnionActivity = false;

private:
    void ReadyOrEnter();
    void AddFriend();
    void DrawBubble(int nSlot, const tagTalkContentInfo& talk);
    void DrawSlotModel(int nSlot, unsigned int nClip, CPlayer* pPlayer);
    void DrawSlotModel(int nSlot, unsigned int nClip, int nModelID, const std::string& strAction);
    void ReleaseMembers();

    vx::ui::TypeFont* m_pFont = nullptr;
    vx::model::tagAnimInfo m_slotAnim[3];
    // The selection frame (image set 3), and the bubbles of slots 2 and 3 as
    // last broken into lines: a frame that changes nothing splits nothing.
    uint16_t m_wSelect[9] = {};
    std::string m_strBubbleText[2];
    std::vector<std::string> m_vecBubbleLines[2];
};
