#pragma once
// Page of page-table slot 142 (layout "myteamminipage.xml"): the town's small
// team panel (three cells, the members' occupations, "n/3"); a tap opens the
// team page. It also owns the client's leave-team question, MsgBox.

#include "interface/social/MyTeamPage.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CMyTeamMiniPage : public vx::ui::Dialog {
public:
    static constexpr int kCells = 3;

    CMyTeamMiniPage();
    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open() override;
    // Hides the panel and empties its member list.
    void Close() override;
    // Asks whether to leave the team (text 150000) and remembers the scene to
    // enter once it is left (-1: none); yes asks the server to leave, no
    // forgets the scene.
    void MsgBox(int nSceneID);
    // The team left: enters the remembered scene at level 0, once.
    void EnterUpScene();
    // The last team summary of the member list.
    void FreshMember(CMyTeamPage::tagMyTeamInfo team) { m_team = std::move(team); }
    // Hides the panel and opens the full team page instead.
    void TouchBg();

    // The cell i's rectangle under the panel.
    RECTF Cell(int i);

    float m_fCellSize = 46.0f;
    float m_fCellGap = 0.0f;
    vx::ui::Manager::tagSequecenAnim m_fullAnim;
    CMyTeamPage::tagMyTeamInfo m_team;
    int m_nAskedSceneID = -1;
};

// Answers of the leave-team question.
void OnYesLeave(void* pParam);
void OnNoStay(void* pParam);
