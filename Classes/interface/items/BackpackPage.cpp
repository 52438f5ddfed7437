// The bag page's look-ups for scripts.

#include "interface/items/BackpackPage.h"

#include "game/GameManager.h"
#include "scene/Player.h"

CGoods* CBackpackPage::GetGoodsByName(const char* pszName) const
{
    CPlayer* pMain = GameManager::GetInstance()->GetMainPlayer();
    return pMain && pszName ? pMain->GetGoodsByOriName(pszName) : nullptr;
}
