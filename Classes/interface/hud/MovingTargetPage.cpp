#include "interface/hud/MovingTargetPage.h"

#include "game/GameManager.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

bool CMovingTargetPage::Open(int nLine1, int nLine2, int nLine3)
{
    const int nLines[3] = {nLine1, nLine2, nLine3};
    bool bText = false;
    for (int nID : nLines) {
        bText = bText || *vx::language::GetStringByID(nID) != '\0';
    }
    if (!bText || !vx::ui::Manager::GetInstance()->GetTypeFont(0)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        m_nLine[i] = nLines[i];
    }
    PlayUiSoundEffect(1);
    ShowWindow(true);
    BeginPopup();
    return true;
}
