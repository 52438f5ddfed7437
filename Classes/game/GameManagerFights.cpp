// Glue the monster fights need from the game core and the fight page: the
// black screen of a slow kill, the view's right edge and the auto-fight toggle.

#include "game/GameManager.h"
#include "interface/hud/MainScenePage.h"
#include "cocoa/CCTime.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/maincamera.h"

void BlackEffect(bool bOn, uint32_t dwMillis)
{
    GameManager* pManager = GameManager::GetInstance();
    pManager->m_dwDarkLength = dwMillis;
    if (bOn) {
        cc::CCTime::gettimeofdayCC(&pManager->m_tDarkStart, nullptr);
    } else {
        pManager->m_tDarkStart = cc::cc_timeval{0, 0};
        if (CScene* pScene = pManager->GetCurrentScene()) {
            pScene->SetBlack(false);
        }
    }
}

float GetCurrentViewMaxX()
{
    // The view spans 8 world units of height; its width follows the aspect.
    return GameManager::GetInstance()->m_vViewPos.x + 4.0f * GetViewAspect();
}
