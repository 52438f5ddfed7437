#pragma once
// Page of page-table slot 52 (layout "teamlistpage.xml"): the open teams of
// one target scene, eight to a page; join the selected team or create one.

#include <cstdint>
#include <map>
#include <string>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class TypeFont;
}

class CTeamListPage : public vx::ui::Dialog {
public:
    static constexpr int kRowsPerPage = 8;
    static constexpr uint32_t kRefreshMillis = 10000;

    // One listed team; the page fills the texts.
    struct tagTeamInfo {
        int32_t nTeamID = 0;
        std::string strTeamIDText;
        int32_t nReserved = 0;
        int32_t nSceneID = 0;
        int32_t nDifficulty = 0;
        std::string strTeamName;
        int32_t nMemberCount = 0;
        std::string strMemberCount;
        int32_t nNumber = 0;
        std::string strNumber;
        std::string strSceneName;
    };

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;

    // ---- Script calls (openers, queries, setters, touches) ----
    // Opens the list; a player in a team gets the team page instead.
    void Open() override;
    // Hides the page and forgets the target and the teams.
    void Close() override;
    // Selection, paging and the ten-second refresh from the start.
    void Reset();
    // Keeps the team under its id ("%d/3" members, "%d" value, the scene
    // label); id 0 is ignored. The page count follows the list.
    void AddOneTeam(tagTeamInfo team);
    // Clamps the page and shows the counter from two pages on.
    void FreshShowPage();
    // The scene and level the team list was asked for.
    void SetTargetScene(int nSceneID, int nLevel)
    {
        m_nTargetSceneID = nSceneID;
        m_nTargetLevel = nLevel;
    }

    int m_nSelectedTeam = 0;
    int m_nPage = 1;
    int m_nPageCount = 1;
    int m_nTargetSceneID = 0;
    int m_nTargetLevel = 0;
    vx::ui::ColorAnim m_selectColor;
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wStatic6[9] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wSelect[9] = {};
    uint32_t m_dwRefreshTime = 0;
    bool m_bRefreshSent = false;
    std::map<int32_t, tagTeamInfo> m_mapTeam;

private:
    vx::ui::TypeFont* m_pFont = nullptr;
};

// Asks for the visible teams of a target scene (inner 1/88).
void SendTeamListRequest(int nSceneID);
// Asks to create a team for the target (inner 1/80) with the name cut to its 32-byte field.
void SendCreateTeam(int nSceneID, int nLevel, const char* pszName);
