#include "interface/growth/MeridianSystemPage.h"

#include "game/GameManager.h"
#include "scene/Player.h"

void CMeridianSystemPage::SetAcupointInfo(int nID, int nLevel, int nExp, int nExpTotal, bool bAnimate)
{
    if (bAnimate) {
        m_nAnimateID = nID;
    }
    tagAcupoint& point = m_mapAcupoint[nID];
    point.nLevel = nLevel;
    point.nExp = nExp;
    point.nExpTotal = nExpTotal;
}

void CMeridianSystemPage::SetOpneStatic()
{
    const CPlayer* pMain = g_pManager ? g_pManager->GetMainPlayer() : nullptr;
    if (!pMain) {
        return;
    }
    for (auto& entry : m_mapAcupoint) {
        entry.second.bNotOpen = pMain->GetRoleLevel() < entry.second.nNeedLevel;
    }
}
