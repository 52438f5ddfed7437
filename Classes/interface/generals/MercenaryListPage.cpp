#include "interface/generals/MercenaryListPage.h"

#include "scene/OfflinePlayer.h"

CMercenaryListPage::~CMercenaryListPage() { ClearMercenaryList(); }

void CMercenaryListPage::ClearMercenaryList()
{
    for (tagMercenary& m : m_vMercenary) {
        delete m.pPlayer;
    }
    m_vMercenary.clear();
    m_bListShown = false;
}

void CMercenaryListPage::AddOneMercenary(uint32_t dwValue2, uint32_t dwValue1, COfflinePlayer* pPlayer)
{
    if (m_vMercenary.size() >= kMaxMercenary) {
        delete pPlayer;
        return;
    }
    m_vMercenary.push_back(tagMercenary{dwValue2, dwValue1, pPlayer});
}
