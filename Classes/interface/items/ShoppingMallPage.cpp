// The mall's data from the server and its opening at a named offer.

#include "interface/items/ShoppingMallPage.h"

#include <algorithm>

#include "data/JsonNumber.h"
#include "data/zConfigDB.h"

namespace {

constexpr float kRowHeight = 170.0f;
constexpr int kOffersInView = 6;

// The count key of each tab, in the order the answer is read.
struct tagCountKey {
    const char* pszKey;
    int nTab;
};
const tagCountKey kCountKeys[] = {{"sellitemnum", 1}, {"sellgoldnum", 0}, {"sellvipnum", 2}, {"sellmaterilnum", 3}};
const tagCountKey kListKeys[] = {{"sellitem", 1}, {"sellgold", 0}, {"sellvip", 2}, {"sellmaterial", 3}};

}  // namespace

int CShoppingMallPage::InitData(json_t* pRoot)
{
    for (std::vector<std::string>& offers : m_vecOffers) {
        offers.clear();
    }
    m_fScrollOffset = 0.0f;
    if (!GetGoodsTable() || !json_is_object(pRoot)) {
        return 0;
    }
    m_nShopType = jsonnum::Int(pRoot, "shoptype");
    for (const tagCountKey& k : kCountKeys) {
        json_t* v = json_object_get(pRoot, k.pszKey);
        if (!v) {
            m_nOfferCount[k.nTab] = 0;
            return 0;
        }
        m_nOfferCount[k.nTab] = jsonnum::ToInt32(v);
    }
    for (const tagCountKey& k : kListKeys) {
        json_t* pList = json_object_get(pRoot, k.pszKey);
        for (size_t i = 0; i < json_array_size(pList); ++i) {
            json_t* pName = json_object_get(json_array_get(pList, i), "origname");
            if (json_is_string(pName)) {
                m_vecOffers[k.nTab].push_back(json_string_value(pName));
            }
        }
    }
    return 1;
}

float CShoppingMallPage::MaxScrollOffset() const
{
    const int nTab = std::clamp(m_nShopType, 0, kTabs - 1);
    const int n = std::min<int>(m_nOfferCount[nTab], static_cast<int>(m_vecOffers[nTab].size()));
    if (n <= kOffersInView) {
        return 0.0f;
    }
    return static_cast<float>((n % 2) + (n - kOffersInView) / 2) * kRowHeight;
}

void CShoppingMallPage::SetButtonInSight(const std::string& strGoods)
{
    const int nTab = std::clamp(m_nShopType, 0, kTabs - 1);
    const std::vector<std::string>& offers = m_vecOffers[nTab];
    const int nShown = std::min<int>(m_nOfferCount[nTab], static_cast<int>(offers.size()));
    const auto it = std::find(offers.begin(), offers.begin() + std::max(nShown, 0), strGoods);
    if (it == offers.begin() + std::max(nShown, 0)) {
        return;
    }
    const int nIndex = static_cast<int>(it - offers.begin());
    m_fScrollOffset = std::clamp(static_cast<float>(nIndex / 2) * kRowHeight, 0.0f, MaxScrollOffset());
}

void CShoppingMallPage::OpenDestPos()
{
    m_fScrollOffset = 0.0f;
    SetButtonInSight(m_strOpenGoods);
    vx::ui::Dialog::Open();
    m_bOpenAtGoods = false;
    m_strOpenGoods.clear();
}
