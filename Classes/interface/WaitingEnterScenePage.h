#pragma once
// The scene-loading page (page-table slot 8): while it is up it starts the
// scene on its third frame, then loads one model and one monster of the
// scene's preload lists a frame; its done flag is set when the loading work
// is over, and the frame then completes the scene entry.

#include "vxUI/vxDialog.h"

class CWaitingEnterScenePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Stores the scene and value, resets the step counter, clears the
    // client-change flag and switches the game to E_WAITINGENTERSCENE.
    void EnterScene(int nSceneID, int nValue);
    // Clears the done flag and both preload indices and shows the page.
    void Open() override;
    // Draws the page and does this frame's loading step.
    void Render() override;
    // The loading step of the third frame: starts the scene through the game manager.
    void PreEnterStep();

    int m_nSceneID = 0;
    int m_nValue = 0;
    // The last loading step has finished.
    bool m_bLoadingDone = false;
    int m_nStep = 0;
    int m_nModelIndex = 0;
    int m_nMonsterIndex = 0;

private:
    void LoadStep();
};
