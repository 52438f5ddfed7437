#pragma once
// Page of page-table slot 61 (layout "addfriendpage.xml"): players near the
// main player, or one found by name, five rows at a time with a vertical
// drag; a row's add button sends a friend request (once per listing), a tap on
// the rest of the row asks for the player's details. The friend page opens it
// and pops up again when it closes. The nearby-players and search replies
// fill it through addplayer; the page empties the list before it asks.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/social/PlayerCandidateList.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CAddfriendPage : public vx::ui::Dialog {
public:
    using tagAddFriendPagePlayerInfo = ::tagAddFriendPagePlayerInfo;

    ~CAddfriendPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;
    using vx::ui::Dialog::Open;

    // Opens over the opener (popped up again on closing) and asks for the
    // players nearby.
    void Open(vx::ui::Dialog* pOpener);
    void Reset();
    void clearplayer();
    // Lists the player unless it is the main player, a friend, listed
    // already or of an occupation missing from the role-creation table.
    void addplayer(int nOccupation, const char* pszName, int nLevel, int nRoleID);
    void RenderFriendList();

    const std::vector<tagAddFriendPagePlayerInfo>& Players() const { return m_list.players; }
    PlayerCandidateList& List() { return m_list; }
    vx::ui::Dialog* Opener() const { return m_pOpener; }

private:
    void SendNearbyQuery();
    void SendSearch();

    float m_fNameBoxHomeX = 0.0f, m_fNameBoxHomeY = 0.0f;
    unsigned int m_hBack[2] = {0, 0};
    uint16_t m_wScrollFrame[18] = {};
    uint16_t m_wGroupFrame[18] = {};
    vx::ui::Dialog* m_pOpener = nullptr;
    std::string m_strAddLabel;
    PlayerCandidateList m_list{2};
    vx::ui::TypeFont* m_pFont = nullptr;
};
