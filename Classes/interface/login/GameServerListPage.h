#pragma once
// The zone list (page-table slot 16): zone groups on one side (recent,
// recommended, then one per group name), the zones of the selected group on
// the other. A tapped zone goes to the landing page.

#include <map>
#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "interface/login/VersionUpdatePage.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CGameServerListPage : public vx::ui::Dialog {
public:
    struct ServerInfo {
        std::string name;
        std::vector<versionupdate::tagGameServerInfo> zones;
    };

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    void Init();

    const std::vector<ServerInfo>& GetGroups() const { return m_vGroups; }
    int GetSelectedGroup() const { return m_nSelected; }
    float GetZoneOffset() const { return m_zoneScroll.fOffset; }
    float GetGroupOffset() const { return m_groupScroll.fOffset; }

private:
    // Row heights and visible row counts of the two lists.
    float GroupRowHeight() const;
    int GroupVisibleRows() const;
    float ZoneRowHeight() const;
    int ZoneVisibleRows() const;
    int SelectedZoneCount() const;
    // The row of a list under the point, or -1.
    int RowAt(vx::ui::Window* pTemplate, float fOffset, float fRowH, int nRows, float x, float y) const;
    void ScrollFrame(loginui::FlingScroll& scroll, int nRows, int nVisible, float fRowH, vx::ui::Window* pHint);
    void RenderSelectList();
    void RenderServerLisr();

    std::vector<ServerInfo> m_vGroups;
    std::map<std::string, std::vector<versionupdate::tagGameServerInfo>> m_mapByGroup;
    int m_nSelected = -1;
    int m_nPressedGroup = -1;
    int m_nPressedZone = -1;
    int m_nTouchID = -1;
    float m_fStartX = 0.0f, m_fStartY = 0.0f;
    loginui::FlingScroll m_groupScroll;
    loginui::FlingScroll m_zoneScroll;
    vx::ui::Manager::tagSequecenAnim m_hint;
    uint16_t m_wUnselected[9] = {};
    uint16_t m_wSelected[9] = {};

    vx::ui::Window* m_pZoneHint = nullptr;   // 1002
    vx::ui::Window* m_pGroupHint = nullptr;  // 1003
    vx::ui::Window* m_pGroupRow = nullptr;   // 2000
    vx::ui::Window* m_pBack = nullptr;       // 2001
    vx::ui::Window* m_pTitle = nullptr;      // 2002
    vx::ui::Window* m_pGroupArea = nullptr;  // 2003
    vx::ui::Window* m_pGroupH = nullptr;     // 2004
    vx::ui::Window* m_pZoneName = nullptr;   // 3002
    vx::ui::Window* m_pZoneState = nullptr;  // 3003
    vx::ui::Window* m_pZoneArea = nullptr;   // 3004
    vx::ui::Window* m_pZoneRow = nullptr;    // 3005
    vx::ui::Window* m_pClose = nullptr;      // 3006, the close button (as a tap outside)
};
