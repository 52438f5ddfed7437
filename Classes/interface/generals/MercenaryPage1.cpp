#include "interface/generals/MercenaryPage1.h"

#include "scene/OfflinePlayer.h"
#include "vxTime.h"

CMercenaryPage1::~CMercenaryPage1() { ClearHired(); }

void CMercenaryPage1::DataRead(int nIndex, uint32_t dwValue1, uint32_t dwValue2, uint32_t dwValue3, uint8_t byKind,
                               int32_t nRemain, COfflinePlayer* pPlayer)
{
    if (nIndex < 0 || nIndex > 1) {
        delete pPlayer;
        return;
    }
    tagHired& slot = m_hired[nIndex];
    if (slot.pPlayer != pPlayer) {
        delete slot.pPlayer;
    }
    slot = tagHired{dwValue1, dwValue2, dwValue3, byKind, nRemain, vx::time::GetCurTime(), pPlayer};
}

void CMercenaryPage1::SetStatus(uint32_t dwPrice)
{
    m_dwPrice = dwPrice < kMinPrice ? kMinPrice : (dwPrice > kMaxPrice ? kMaxPrice : dwPrice);
}

void CMercenaryPage1::HireRemove(uint32_t dwID)
{
    for (tagHired& slot : m_hired) {
        if (slot.pPlayer && slot.pPlayer->GetID() == dwID) {
            delete slot.pPlayer;
            slot = tagHired();
        }
    }
}

void CMercenaryPage1::ClearHired()
{
    for (tagHired& slot : m_hired) {
        delete slot.pPlayer;
        slot = tagHired();
    }
}
