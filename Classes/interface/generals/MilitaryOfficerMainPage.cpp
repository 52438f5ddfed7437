#include "interface/generals/MilitaryOfficerMainPage.h"

#include "game/GameManager.h"
#include "scene/Player.h"

void CMilitaryOfficerMainPage::GetGeneralList()
{
    m_vecGeneral.clear();
    const CPlayer* pMain = g_pManager ? g_pManager->GetMainPlayer() : nullptr;
    if (!pMain) {
        return;
    }
    for (const auto& entry : pMain->GetGenerals()) {
        m_vecGeneral.push_back(entry.first);
    }
}

void CMilitaryOfficerMainPage::DetectionGeneralLaw()
{
    m_setInFormation.clear();
    const CPlayer* pMain = g_pManager ? g_pManager->GetMainPlayer() : nullptr;
    if (!pMain) {
        return;
    }
    for (const auto& entry : pMain->GetZhenfa()) {
        m_setInFormation.insert(entry.first);
    }
}
