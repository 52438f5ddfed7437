#include "interface/activities/DailyRows.h"

#include <algorithm>
#include <cstdint>

#include "LuaInterface/ScriptRemoteCall.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MiniMapPage.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"

namespace dailyrows {

std::vector<std::string> Split(const std::string& s, char c)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (true) {
        const size_t next = s.find(c, at);
        out.push_back(s.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) {
            return out;
        }
        at = next + 1;
    }
}

int ServerHour()
{
    GameManager* pManager = GameManager::GetInstance();
    return pManager ? pManager->GetServiceTime().tm_hour : 0;
}

int StaminaState(CPlayer* pMain, int nHour, int nFirst, int nLast, const char* pszFlag)
{
    if (nHour < nFirst || nHour > nLast) {
        return 9;
    }
    return pMain->GetVarInt(pszFlag) < 1 ? 2 : 4;
}

int MonthCardState(CPlayer* pMain, char* pszDesc, size_t nSize)
{
    if (pMain->GetVarInt("DW_MONTHCARD") < 1) {
        FormatCut(pszDesc, nSize, pages::Text(30672));
        return 7;
    }
    const int64_t now = gm::GetServiceTimeUN();
    const int64_t days = std::max<int64_t>((pMain->GetVarInt("DW_MONTHCARD_LIMITETIME") - now) / 86400, 1);
    FormatCut(pszDesc, nSize, pages::Text(days < 4 ? 30674 : 30673), static_cast<int>(days));
    return pMain->GetVarInt("DW_GET_MONTHCARD_REWARD") < 1 ? 2 : days < 4 ? 8 : 4;
}

void Click(vx::ui::Dialog* pPage, int nTaskID, int nState, bool bStaminaRow)
{
    CPlayer* pMain = pages::Main();
    if (!pMain || !pPage) {
        return;
    }
    if (pMain->IsMiningInRole() || pMain->InGuaJi()) {
        if (GameManager* pManager = GameManager::GetInstance()) {
            pManager->TNotify(pMain->IsMiningInRole() ? 180128 : 183000, "#00ccff", nullptr, nullptr);
        }
        pPage->Close();
        return;
    }
    CMiniMapPage* pTracker = pages::Pages() ? pages::Pages()->GetMiniMapPage() : nullptr;
    if (nTaskID == kMonthCardRow) {
        if (nState == 2) {
            SendNotifyToServer("notify_getmonthcardreward", "{\"buycard\":0}", 1);
            pPage->Close();
        } else if (nState == 7 || nState == 8) {
            pPage->Close();
            OpenCShoppingMallPage(0, nullptr);
        }
    } else if (bStaminaRow) {
        if (nState == 2) {
            pMain->GetVitDaily();
        }
    } else if (nState == 2) {
        if (pTracker) {
            pTracker->TouchControlToTask(nTaskID, 2);
        }
    } else if (nState != 4) {
        pPage->Close();
        if (pTracker) {
            pTracker->TouchControlToTask(nTaskID, nState);
        }
    }
}

}  // namespace dailyrows
