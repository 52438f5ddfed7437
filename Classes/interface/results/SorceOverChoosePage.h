#pragma once
// The after-result choice (page-table slot 137, layout
// "soreoverchoosepage.xml"), opened by scripts: fight the scene again, back
// to town, or the chapter map. It does not close itself on a choice.

#include "vxUI/vxDialog.h"

class CSorceOverChoosePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
};

// The first difficulty level (0, 1, 2) the scene configuration defines for
// the scene; false when it defines none.
bool FirstDefinedSceneLevel(int nSceneID, int* pLevel);
// Enters the scene again at its first defined level, else scene 1000 at 0.
void EnterSceneAgain(int nSceneID);
