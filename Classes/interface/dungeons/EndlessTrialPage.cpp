// The endless-trial page's count of entries left today, asked by the feature prompts.
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "scene/Player.h"

int CEndlessTrialPage::GetShowNum()
{
    CPlayer* p = GetMainPlayer();
    if (!p) {
        return 0;
    }
    int n = p->GetVarInt("T_ENTER_COUNT") == 0 || p->GetVarInt("TOWER_CONTINUE") == 0 ? 1 : 0;
    zConfigTable* pVip = GetVipListTable();
    const int nReset = pVip ? pVip->cellToInt32(p->GetVipLevel(), "floorreset") : 0;
    if (nReset > 0) {
        n += nReset - p->GetVarInt("CLIENT_FLOOR_NUM");
    }
    return n;
}
