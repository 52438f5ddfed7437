#include "interface/arena/JingJiChangeMyHpPage.h"

#include "game/GameManager.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/framework/Interface.h"

void ShowJingJiChangHpPage(int nShow)
{
    CInterface* pPages = GameManager::GetInstance()->GetInterface();
    if (!pPages) {
        return;
    }
    for (vx::ui::Dialog* p : {static_cast<vx::ui::Dialog*>(pPages->GetJingJiChangMyHpPage()),
                              static_cast<vx::ui::Dialog*>(pPages->GetJingJiChangEnemyHpPage())}) {
        if (p) {
            p->ShowWindow(nShow == 1);
        }
    }
}
