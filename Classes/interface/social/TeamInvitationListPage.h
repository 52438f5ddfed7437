#pragma once
// Page of page-table slot 54 (layout "teaminvitationlistpage.xml"): where a
// team leader picks players to invite, from the players nearby (tab 8000),
// the online friends (tab 8001) or, for a union-activity target, the online
// union members. A row's invite button sends the invitation for the team's
// target scene and level (once per listing); a tap on the rest of the row
// asks for the player's details. The nearby-players and union-member
// replies fill it through clearplayer and addplayer.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/social/PlayerCandidateList.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CTeamInvitationListPage : public vx::ui::Dialog {
public:
    using tagAddFriendPagePlayerInfo = ::tagAddFriendPagePlayerInfo;
    // Where the candidates come from.
    enum { SOURCE_NEARBY = 0, SOURCE_FRIENDS = 1, SOURCE_UNION = 2 };

    ~CTeamInvitationListPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;
    using vx::ui::Dialog::Open;

    // Shows the list for the team's target scene and level: nothing when the
    // scene has no configuration for that level.
    void Open(int nSceneID, int nLevel);
    void Reset();
    void clearplayer();
    // Lists the player unless it is the main player, in the team, listed
    // already or of an occupation missing from the role-creation table.
    void addplayer(int nOccupation, const char* pszName, int nLevel, int nRoleID);
    void RenderFriendList();

    const std::vector<tagAddFriendPagePlayerInfo>& Players() const { return m_list.players; }
    PlayerCandidateList& List() { return m_list; }
    int Source() const { return m_nSource; }
    int m_nSceneID = 0;
    int m_nLevel = 0;

private:
    void SendNearbyQuery();
    void SendUnionMemberQuery();

    uint16_t m_wScrollFrame[18] = {};
    uint16_t m_wGroupFrame[18] = {};
    std::string m_strInviteLabel;
    PlayerCandidateList m_list{143};
    int m_nSource = SOURCE_NEARBY;
    vx::ui::TypeFont* m_pFont = nullptr;
};
