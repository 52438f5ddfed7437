// Wash page: the extra-property texts other pages use.

#include "interface/equipment/WashRefinePage.h"

#include "interface/hud/HudDraw.h"
#include "utility/FormatCut.h"

int CWashRefinePage::TypeObtain(int nKind) { return nKind >= 260 && nKind <= 274 ? nKind + 10157 : 10227; }

std::string CWashRefinePage::SetTextPublic(const CGoods*, int nTextID, float fValue, int)
{
    if (nTextID == 10227) {
        return hud::Text(10227);
    }
    char sz[512];
    FormatCut(sz, sizeof(sz), hud::Text(nTextID), static_cast<double>(fValue), "");
    return sz;
}

void CWashRefinePage::FreshColorAndAddvalue(float&, const CGoods*, int) {}
