// The top-up result page's data.

#include "interface/items/ChargeSuccessPage.h"

#include "data/zConfigDB.h"
#include "game/GameManager.h"

int CChargeSuccessPage::InitData(const char* pszText, int nVipLevel, int nVipExp, int nAmount)
{
    if (!pszText || !GameManager::GetInstance()->GetMainPlayer() || !GetVipListTable()) {
        return 0;
    }
    m_strText = pszText;
    m_nVipLevel = nVipLevel;
    m_nVipExp = nVipExp;
    m_nAmount = nAmount;
    return 1;
}
