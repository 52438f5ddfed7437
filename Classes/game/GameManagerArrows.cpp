// The bag-item arrow: shown over the scene item or NPC a guide points at.

#include <cstring>

#include "game/GameManager.h"
#include "vxFormat/vxFormat.h"

void GameManager::ShowTakeInBagGoodsArrow(int nValue, const char* pszName)
{
    // Stores a null name as an empty string, which GetIsShowTakeUpGoodsInScene never matches.
    m_bShowTakeInBagArrow = true;
    m_nTakeInBagArrowValue = nValue;
    vx::format::Format(m_szTakeInBagArrowName, sizeof(m_szTakeInBagArrowName), "%s", pszName ? pszName : "");
}

void GameManager::CloseTakeInBagGoodsArrow()
{
    m_bShowSceneArrow = false;
    m_nSceneArrowTextID = 0;
    // During E_FIGHTLOOP the call ends here: the scene arrow is already off, but the bag arrow
    // keeps its flag, value and name.
    if (GetGameState() == E_FIGHTLOOP) {
        return;
    }
    m_bShowTakeInBagArrow = false;
    m_nTakeInBagArrowValue = 0;
    m_szTakeInBagArrowName[0] = '\0';
}

int GameManager::GetIsShowTakeUpGoodsInScene(int& nValue, const char* pszName) const
{
    if (!pszName || !*pszName || !m_bShowTakeInBagArrow || !m_szTakeInBagArrowName[0] ||
        std::strcmp(m_szTakeInBagArrowName, pszName) != 0) {
        return 0;
    }
    // Written on a match only; after a 0 return the caller's nValue is unchanged.
    nValue = m_nTakeInBagArrowValue;
    return 1;
}
