#pragma once
// The scene-loading page (page-table slot 8); its done flag is set when its last loading step finishes.

#include "vxUI/vxDialog.h"

class CWaitingEnterScenePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Stores the scene and value, clears the client-change flag and switches
    // the game to E_WAITINGENTERSCENE.
    void EnterScene(int nSceneID, int nValue);
    // The second loading step: starts the scene through the game manager.
    void PreEnterStep();

    int m_nSceneID = 0;
    int m_nValue = 0;
    // The last loading step has finished.
    bool m_bLoadingDone = false;
};
