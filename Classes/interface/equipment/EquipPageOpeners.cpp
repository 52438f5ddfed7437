// Openers of the equipment pages that work on one goods id (strengthen, inlay).

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/equipment/XiangQianPage.h"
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

void CQianghuaPage::Open(const char* pszUUID) { ShowFor(this, m_strGoodsID, pszUUID); }

void CXiangQianPage::Open(const char* pszUUID) { ShowFor(this, m_strGoodsID, pszUUID); }
