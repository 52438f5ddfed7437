// Game-core helpers of the fight: held touches of charged skills, the charge
// progress, the visible scene width and the drill-ground flag.

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MainScenePage.h"
#include "scene/maincamera.h"
#include "scene/Player.h"
#include "vxInput/vxInput.h"

bool g_bDrillGround = false;

int IsTouchEnd(int nTouchID)
{
    return vx::input::Manager::GetInstance()->GetCurTouchesPoint().count(nTouchID) ? 0 : 1;
}

vx::input::tagTouchesEvent* GetCurTouchesEvent()
{
    return vx::input::Manager::GetInstance()->GetCurTouchesEvent();
}

void EndXUProgressBar()
{
    CInterface* pPages = gm::GetInterface();
    if (CMainScenePage* pHud = pPages ? pPages->GetMainScenePage() : nullptr) {
        pHud->EndXuli();
    }
    if (CPlayer* pMain = GetMainPlayer()) {
        pMain->SetXULI(false);
    }
}

float GetSceneDisplayMaxW()
{
    return 8.0f * GetViewAspect();
}
