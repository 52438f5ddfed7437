#pragma once
// The quest tracker and scene route finder (page-table slot 21, layout
// "minimappage.xml"). Up to three lines name the main player's current tasks
// with a state animation; a tap starts the action that fits the task, and a
// fold button slides the panel off to the left edge and back. At creation the
// page reads "data/wordtrainroad.xml", a directed graph of scenes joined by
// teleport NPCs, and GetSceneToScenePath returns the shortest chain of hops.

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "interface/hud/HudRole.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CMiniMapPage : public vx::ui::Dialog {
public:
    struct tagSimpScene2Scene {
        int nFrom = 0;
        int nTo = 0;
    };
    struct tagSimpScene2Scene_2 {
        int nFrom = 0;
        std::vector<tagSimpScene2Scene> vEdges;
    };
    struct tagScene2SceneInfo {
        int nFrom = 0;
        int nTo = 0;
        std::string strNpc;
    };
    struct tagScene2SceneInfo_2 {
        int nFrom = 0;
        std::map<int, tagScene2SceneInfo> mapTo;
    };
    struct tagSCENETRAININFO {
        int nFrom = 0;
        int nTo = 0;
        std::string strNpc;
    };
    struct MINITASKDATA {
        int nTaskID = 0;
        int nState = 0;
        int nOrder = 0;
    };

    static constexpr int kLines = 3;
    // Scene ids above this are refused: the marks are sized by the highest id.
    static constexpr int kMaxSceneID = 1000000;

    bool Create(const char* pszFile) override;
    void Open() override { ShowWindow(true); }
    void Close() override { ShowWindow(false); }
    void HandleInput() override {}
    void Render() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Tracker ----

    // Rebuilds the three lines from the main player's tasks.
    void SetMinimapTask();
    // Puts one task on a line and redraws the texts of every line.
    void SetQuestNameByQuestId(unsigned int nTaskID, unsigned int nState);
    // Every line showing the task takes the state (1-3 kept, else 4).
    void SetQuestState(unsigned int nTaskID, unsigned int nState);
    int GetCurQuestId(int nLine) const;
    int GetCurQuestState(int nLine) const;
    void TouchControlToTask(int nTaskID, int nAction);
    void NormalLevels();
    void Reset();
    // Orders candidates by "ADDORDER", smaller first (stable).
    static bool TaskMiniSortSeria(const MINITASKDATA& a, const MINITASKDATA& b) { return a.nOrder < b.nOrder; }

    // ---- Route finder ----

    // Reads the route graph; false when the file cannot be read.
    bool LoadWordTrainRoadFile(const char* pszPath);
    // The same over the XML text (the file's content).
    bool LoadWordTrainRoadText(const char* pszText);
    void AddFromScene2SceneInfo(int nFrom, int nTo, const char* pszNpc);
    void SetAddInfoEnd();
    // Shortest chain of hops from one scene to another, keyed by each hop's
    // from scene; empty when there is none.
    void GetSceneToScenePath(int nFromScene, int nToScene, std::map<int, tagSCENETRAININFO>& result);
    // Forgets the graph.
    void ClearRoutes();
    int GetHighestSceneID() const { return m_nMaxSceneID; }

    struct Line {
        int nTaskID = 0;
        int nState = 0;
        unsigned int nLevelNeeded = 0;
        vx::ui::Manager::tagSequecenAnim anim[3];
        // The line's texts were written since the rebuild began.
        bool bTextsWritten = false;
        // The title's resting text scale, its layout's (0.9 in the usual
        // layout): a press raises it by a ninth, the release brings it back.
        float fTitleScale = 0.9f;
    };
    float PressedTitleScale(int nLine) const;
    Line m_lines[kLines];
    // Scene a where-to-get guide leads to, for the scene-selection page; -1 = none.
    int32_t m_nPendingTarget = -1;
    vx::ui::Manager::tagSequecenAnim m_stateGlow[3];
    int m_nPressedLine = -1;
    int m_nTouchID = -1;
    int m_nFoldPressed = -1;
    int m_nSlidePhase = -1;
    bool m_bExpanded = true;
    RECTF m_rcLayout{0.0f, 0.0f, 0.0f, 0.0f};
    float m_fFoldWidth = 0.0f;
    int m_nSelectedTask = -1;
    uint16_t m_wStyle[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;

private:
    vx::ui::Window* Ctrl(int nLine, int nPart) const;
    void WriteLine(int nLine, int nTaskID, int nState);
    void PlaceTask(int nTaskID, int nState);
    void LineTexts(int nLine);
    int ShownLines() const;
    void BackgroundRender();
    void TaskStateRender();
    void Slide();
    void CheckLines();
    void WalkToFightMapNpc(bool bMainFinished);
    void Ppath2(int nScene);
    void SetBeginFindPath();

    int m_nMaxSceneID = 0;
    std::vector<tagSimpScene2Scene> m_vEdges;
    std::map<int, tagSimpScene2Scene_2> m_mapAdjacency;
    std::map<int, tagScene2SceneInfo_2> m_mapHopNames;
    std::vector<char> m_vMarks;
    uint32_t m_dwBest = 0;
    std::vector<tagSimpScene2Scene> m_vCurRoute;
    std::vector<tagSimpScene2Scene> m_vBestRoute;
    int m_nTarget = 0;
    float m_fSlideDistance = 0.0f;
    std::vector<MINITASKDATA> m_vCandidates;
    // The player's held tasks while a rebuild reads them (kept for reuse).
    std::vector<hudrole::Task> m_vHeld;
};
