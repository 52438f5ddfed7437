#include "interface/generals/MercenaryPage2.h"

void CMercenaryPage2::AddOneMingXingMercenary(uint32_t dwRoleID, const char* pszName, int nOccupation,
                                              uint32_t dwValue1, int32_t nValue2, int32_t nValue3, int nFlag,
                                              int32_t nLast)
{
    if (m_vMingXing.size() >= kMingXingSlots) {
        return;
    }
    m_vMingXing.push_back(
        tagMercenary{dwRoleID, pszName ? pszName : "", nOccupation, dwValue1, nValue2, nValue3, nFlag, nLast});
}

void CMercenaryPage2::AddOneMercenary(uint32_t dwRoleID, const char* pszName, int nOccupation, uint32_t dwValue1,
                                      int32_t nValue2, int32_t nValue3, int nFlag, int32_t nLast)
{
    m_vMercenary.push_back(
        tagMercenary{dwRoleID, pszName ? pszName : "", nOccupation, dwValue1, nValue2, nValue3, nFlag, nLast});
}
