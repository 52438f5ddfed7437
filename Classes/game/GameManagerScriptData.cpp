// Shop, draw and notice data handed in by scripts: a script passes the JSON
// answer of a shop or draw request; it is decoded, handed to the page's own
// reader and the page opens when the reader takes it. The readers copy what
// they keep, so every decoded document is released when the call ends.

#include <jansson.h>

#include <memory>

#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/ScriptResults.h"
#include "interface/activities/FirstFlushPage.h"
#include "interface/activities/HonourEnjoyPage.h"
#include "interface/activities/LiBaoOpenPage.h"
#include "interface/activities/LuckyDrawPage.h"
#include "interface/activities/RewardPage.h"
#include "interface/framework/Interface.h"
#include "interface/items/ChargeSuccessPage.h"
#include "interface/items/ShopConvertPage.h"
#include "interface/items/ShoppingBlackPage.h"
#include "interface/items/ShoppingLingPaiPage.h"
#include "interface/items/ShoppingMallPage.h"
#include "interface/items/ShoppingScorePage.h"
#include "interface/social/ShoppingUnionPage.h"
#include "vxUI/vxUIManager.h"

namespace {

CInterface* Table()
{
    return gm::GetInterface();
}

template <class Page>
Page* PageOf(Page* (CInterface::*getter)() const)
{
    CInterface* t = Table();
    return t ? (t->*getter)() : nullptr;
}

struct JsonFree {
    void operator()(json_t* p) const { json_decref(p); }
};
// One JSON object or array with nothing but white space after it; null otherwise.
using JsonDoc = std::unique_ptr<json_t, JsonFree>;
JsonDoc Decode(const char* pszJson)
{
    json_error_t error;
    return JsonDoc(pszJson ? json_loads(pszJson, 0, &error) : nullptr);
}

// Fills the page from the text; true when its reader took the data.
template <class Page>
bool Fill(Page* pPage, const char* pszJson)
{
    JsonDoc doc = Decode(pszJson);
    return pPage && doc && pPage->InitData(doc.get()) == 1;
}

// Fills the page and opens it through its own Open, which prepares what it
// shows (prices, pictures, styles) before it pops up.
template <class Page>
void FillAndOpen(Page* (CInterface::*getter)() const, const char* pszJson)
{
    Page* pPage = PageOf(getter);
    if (Fill(pPage, pszJson)) {
        pPage->Open();
    }
}

// A reward entry of the goods: its table columns, not yet flying, opaque.
GameManager::goodsDropOut RewardEntry(zConfigTable* pGoods, const char* pszName, int nCount)
{
    GameManager::goodsDropOut drop;
    drop.strName = pszName;
    drop.nCount = nCount;
    if (pGoods) {
        drop.nQuality = pGoods->cellToInt32(pszName, "pinzhi");
        drop.nGoodsType = pGoods->cellToInt32(pszName, "goodstype");
        drop.nImageSetID = pGoods->cellToInt32(pszName, "imagesetid");
        drop.nIconID = pGoods->cellToInt32(pszName, "iconid");
    }
    drop.bStarted = false;
    drop.fAlpha = 255.0f;
    return drop;
}

}  // namespace

void InitConverShopData(const char* pszJson)
{
    FillAndOpen(&CInterface::GetShopConvertPage, pszJson);
}

void InitShoppingBlackData(const char* pszJson)
{
    CShoppingBlackPage* pPage = PageOf(&CInterface::GetShoppingBlackPage);
    if (Fill(pPage, pszJson)) {
        pPage->Open();
    }
}

void InitShoppingUnionData(const char* pszJson)
{
    FillAndOpen(&CInterface::GetShoppingUnionPage, pszJson);
}

void InitShoppingScoreData(const char* pszJson)
{
    JsonDoc doc = Decode(pszJson);
    if (!doc) {
        return;
    }
    const int nShopType = jsonnum::Int(doc.get(), "shoptype");
    if (nShopType == 2) {
        CShoppingLingPaiPage* pPage = PageOf(&CInterface::GetShoppingLingPaiPage);
        if (pPage && pPage->InitData(doc.get()) == 1) {
            pPage->Open();
        } else if (!pPage || pPage->TakeRefusalNotice()) {
            // Once per opening: the countdown's repeated requests do not repeat it.
            gm::TNotify(160137, "#00ccff", "", "");
        }
    } else if (nShopType == 1) {
        CShoppingScorePage* pPage = PageOf(&CInterface::GetShoppingScorePage);
        if (pPage && pPage->InitData(doc.get()) == 1) {
            pPage->Open();
        }
    }
}

void InitItemTowerData(const char* pszJson)
{
    CShoppingMallPage* pMall = PageOf(&CInterface::GetShoppingMallPage);
    if (!pMall) {
        return;
    }
    if (!Fill(pMall, pszJson)) {
        // A later opening of the mall has no page to return to.
        pMall->m_pParent = nullptr;
        return;
    }
    if (pMall->m_bOpenAtGoods) {
        pMall->OpenDestPos();
    } else {
        pMall->Open();
    }
}

void GetLuckDrawGoods(const char* pszJson)
{
    JsonDoc doc = Decode(pszJson);
    json_t* pArray = doc ? json_object_get(doc.get(), "goodsarray") : nullptr;
    const size_t nCount = json_array_size(pArray);
    CInterface* t = Table();
    if (nCount == 0 || !t) {
        return;
    }
    t->GetLiBaoOpenPage()->ClearGoodsData();
    zConfigTable* pGoods = GetGoodsTable();
    for (size_t i = 0; i < nCount; ++i) {
        json_t* e = json_array_get(pArray, i);
        json_t* pName = json_object_get(e, "goodsname");
        json_t* pNum = json_object_get(e, "goodsnum");
        // A broken element ends the draw: nothing after it, and no sound.
        if (!json_is_string(pName) || !json_is_number(pNum)) {
            return;
        }
        t->GetRewardPage()->SetGoodsData(RewardEntry(pGoods, json_string_value(pName), jsonnum::ToInt32(pNum)));
    }
    if (t->GetLuckyDrawPage()->IsVisible()) {
        PlayUiSoundEffect(55);
    }
}

// The script's gift-bag entry is dropped, as the game has always done: nothing
// fills the opening page from here.
void AddLiBaoGoods(const char*, int)
{
}

void InitChargeSuccessData(const char* pszText, int nVipLevel, int nVipExp, int nAmount)
{
    CChargeSuccessPage* pPage = PageOf(&CInterface::GetChargeSuccessPage);
    if (!pPage || pPage->InitData(pszText, nVipLevel, nVipExp, nAmount) != 1) {
        return;
    }
    // Shown or waiting, the one page carries the latest top-up.
    if (pPage->IsVisible() || (g_pManager && g_pManager->IsPopDialogQueued(pPage))) {
        return;
    }
    // Bought on a top-up page still up: shown over it at once, which comes
    // back when the result closes.
    vx::ui::Dialog* pUp = vx::ui::Manager::GetInstance()->GetPopUpDialog();
    CInterface* pInterface = Table();
    if (pUp && pUp->IsVisible() && pInterface &&
        (pUp == pInterface->GetShoppingMallPage() || pUp == pInterface->GetFirstFlushPage() ||
         pUp == pInterface->GetHonourEnjoyPage())) {
        pPage->OpenOver(pUp);
        return;
    }
    gm::AddPopDialog(pPage);
}
