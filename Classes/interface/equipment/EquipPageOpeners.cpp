// Openers of the equipment pages that work on one goods id (level-up, wash,
// blueprint combine).

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/equipment/EquipCombinPage.h"
#include "interface/equipment/EquipLevelUpPage.h"
#include "interface/equipment/WashRefinePage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"

namespace {

// The main player's goods of that id; null without a player, id or goods.
CGoods* Held(const char* pszUUID)
{
    CPlayer* pMain = GameManager::GetInstance()->GetMainPlayer();
    return pMain && pszUUID ? pMain->GetGoodsByID(pszUUID) : nullptr;
}

// Remembers the goods and raises the page; false when the goods is not held.
bool ShowFor(vx::ui::Dialog* pPage, std::string& strID, const char* pszUUID)
{
    if (!Held(pszUUID)) {
        return false;
    }
    strID = pszUUID;
    PlayUiSoundEffect(1);
    pPage->BeginPopup();
    return true;
}

}  // namespace

void CWashRefinePage::Open(const char* pszUUID) { ShowFor(this, m_strGoodsID, pszUUID); }

void CEquipLevelUpPage::Open(const char* pszUUID)
{
    const CGoods* pGoods = Held(pszUUID);
    if (!pGoods) {
        return;
    }
    if (*pGoods->GetNextOri() == '\0') {
        GameManager::GetInstance()->TNotify(30402, "#00ccff", "", "");
        return;
    }
    ShowFor(this, m_strGoodsID, pszUUID);
}

int CEquipCombinPage::SetEquipCombin(const char* pszUUID)
{
    // The recipe table of blueprints comes with this page's own code; until
    // then no goods has a recipe.
    m_strGoodsID = Held(pszUUID) ? pszUUID : "";
    return 0;
}
