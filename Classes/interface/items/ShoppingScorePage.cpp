// The score shop and the token shop: their differences from the shared frame.

#include "interface/items/ShoppingScorePage.h"

#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/items/SeekGoodsLockPage2.h"
#include "interface/items/ShoppingLingPaiPage.h"

namespace {

const CPointShopPage::Kind kScoreShop{11014, "TOTALSCORES", 112, 180663, 180141, 1, 2005, 2006, true, false, false};
const CPointShopPage::Kind kTokenShop{11015, "FM_YANWU_POINT", 201, 184000, 160127, 2, 3004, 3003, false, true, true};

}  // namespace

CShoppingScorePage::CShoppingScorePage() : CPointShopPage(kScoreShop) {}

void CShoppingScorePage::Request(int a, int b) { OpenScoresShoppingPage(a, b, nullptr); }

// Fills the shared search panel with the name before opening it, and hands it this page as the
// argument of Open. Without an interface table or a panel the request is dropped silently.
void CShoppingScorePage::LookUp(const char* pszName)
{
    CInterface* t = gm::GetInterface();
    if (CSeekGoodsLockPage2* pPanel = t ? t->GetSeekGoodsLockPage2() : nullptr) {
        pPanel->LookUp(pszName, -1);
        pPanel->Open(this);
    }
}

CShoppingLingPaiPage::CShoppingLingPaiPage() : CPointShopPage(kTokenShop) {}

void CShoppingLingPaiPage::Open()
{
    // Reset on each opening, so the first refused renewal after a reopen is announced again.
    m_bRefusalShown = false;
    CPointShopPage::Open();
}

bool CShoppingLingPaiPage::TakeRefusalNotice()
{
    // A request from outside is always answered; the open page's renewals once.
    if (!IsVisible()) {
        return true;
    }
    // Asking uses up the notice: the first call on a visible page returns true, later ones false
    // until Open clears the flag. Calls on a hidden page return earlier and leave the flag as it
    // is.
    const bool bFirst = !m_bRefusalShown;
    m_bRefusalShown = true;
    return bFirst;
}

void CShoppingLingPaiPage::Request(int a, int b) { OpenLingPaiShoppingPage(a, b, nullptr); }

void CShoppingLingPaiPage::LookUp(const char* pszName) { OpenGoodsLockPage(this, pszName, -1, 1, 0, 0, 0); }
