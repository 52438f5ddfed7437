// The role's following spirits and fighting-general quotes, and the partner
// page's free member slot, as the player's scripts reach them.
#include <cstdlib>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/generals/PartnerSystemPage.h"
#include "platform/CCRandom.h"
#include "scene/CGeneral.h"
#include "scene/Player.h"
#include "scene/Spirit.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"

// Drops each following spirit onto the player's own X and Y, so all of them share one spot
// afterwards.
void CPlayer::InitSpritePos()
{
    for (CSpirit* pSpirit : m_vecSpirit) {
        pSpirit->SetPosX(GetPosX());
        pSpirit->SetPosY(GetPosY());
    }
}

void CPlayer::SetSpiritPlayActionNow(const char* pszAction, int nLoop, int nValue)
{
    for (CSpirit* pSpirit : m_vecSpirit) {
        // Spirits in any other state keep their current action, yet nValue is still recorded below
        // even when no spirit qualifies.
        if (pSpirit->GetState() == 1) {
            pSpirit->PlayActionImmediately(pszAction ? pszAction : "", nLoop, true);
        }
    }
    m_nSpiritActionValue = nValue;
}

// Draws one quote id at random from the fighting general's cell. A cell of "12@15@18" splits into
// three texts, the draw runs from 0 to 2, and index 1 returns 15. No fighting general, no table or
// an empty cell gives 0.
int CPlayer::getGeneralQuotationsid()
{
    const int nGeneral = getCurrentFightGeneralID();
    const zConfigTable* pTable = GetGeneralTable();
    const char* pszIDs = nGeneral != 0 && pTable ? pTable->cell(static_cast<uint32_t>(nGeneral), "quotationsid") : nullptr;
    if (!pszIDs || !*pszIDs) {
        return 0;
    }
    std::vector<std::string> ids;
    vx::resource::stringtok(ids, pszIDs, "@");
    // Without a token the draw would run from 0 to -1 and index outside the list.
    if (ids.empty()) {
        return 0;
    }
    const int n = cc::random::Range(0, static_cast<int>(ids.size()) - 1);
    return std::atoi(ids[static_cast<size_t>(n)].c_str());
}

int CPlayer::getGeneralDeathQuotationsid()
{
    const int nGeneral = getCurrentFightGeneralID();
    const zConfigTable* pTable = GetGeneralTable();
    return nGeneral != 0 && pTable ? pTable->cellToInt32(static_cast<uint32_t>(nGeneral), "deathquotationsid") : 0;
}

// The all-zero rectangle tells the script that no free slot is on show.
RECTF CPlayer::GetFreeUnionMemRectPos() const
{
    CInterface* pPages = gm::GetInterface();
    const CPartnerSystemPage* pPartner = pPages ? pPages->GetPartnerSystemPage() : nullptr;
    if (!pPartner || !pPartner->IsVisible() || !pPartner->GetFirstPlayerIsFree()) {
        return RECTF{0.0f, 0.0f, 0.0f, 0.0f};
    }
    return *pPartner->GetRect();
}
