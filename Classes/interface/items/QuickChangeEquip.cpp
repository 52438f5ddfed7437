#include "interface/items/QuickChangeEquip.h"

#include "game/GameManager.h"
#include "scene/Player.h"

void CQuickChangeEquip::Open()
{
    if (IsVisible()) {
        return;
    }
    CPlayer* pPlayer = GameManager::GetInstance()->GetMainPlayer();
    while (!m_listUUID.empty()) {
        std::string strUUID = std::move(m_listUUID.front());
        m_listUUID.erase(m_listUUID.begin());
        if (pPlayer && pPlayer->GetGoodsPosInBags(strUUID.c_str()) >= 0) {
            m_strCurUUID = std::move(strUUID);
            ShowWindow(true);
            return;
        }
    }
}
