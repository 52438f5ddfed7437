#pragma once
// The online arena's waiting screen (page-table slot 110, layout
// "onlinethearenapage.xml"): the player's model and name on one side of a
// versus layout, a placeholder on the opponent's. It sends nothing; the
// online fight is set up by the hero-fight handlers. Main thread only.

#include "vxUI/vxDialog.h"

class COnLineTheArenaPage : public vx::ui::Dialog {
public:
    ~COnLineTheArenaPage() override;
    bool Create(const char* pszFile) override;
    // Closes the fight controls, names the player, sound 1 and the popup.
    void Open() override;
    void Close() override;
    void HandleInput() override;
    void Render() override;

    // The model's turn of an occupation, in radians.
    static float TurnOf(int nOcc);

private:
    unsigned int m_hTexture = 0;
    vx::ui::Window* m_pClose = nullptr;
    vx::ui::Window* m_pSecond = nullptr;
};
