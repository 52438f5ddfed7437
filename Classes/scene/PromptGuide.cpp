#include "scene/PromptGuide.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "GameManager.h"
#include "data/zConfigDB.h"
#include "interface/Interface.h"
#include "scene/CGoods.h"
#include "scene/Player.h"

namespace {

constexpr int EGP_GOODSLEVEL = 3;
constexpr int EGP_LEVELLIMIT = 202;
constexpr int EGP_HOLE_GEM_1 = 231;
constexpr int EGP_HOLE_NUM = 245;

int Var(CPlayer* p, const char* pszName)
{
    return p->GetVarInt(pszName);
}

// VIP level earned by the VIP experience: the last row of "vipvalue" not above it.
int VipLevel(CPlayer* p)
{
    zConfigTable* pTable = GetVipListTable();
    if (!pTable) {
        return 0;
    }
    const uint32_t dwExp = p->GetMoneyInfo().dwVipExp;
    int nLevel = 0;
    for (uint32_t r = 0; r <= 15 && pTable->row(r); ++r) {
        if (pTable->cellToUInt32(r, "vipvalue") > dwExp) {
            break;
        }
        nLevel = static_cast<int>(r);
    }
    return nLevel;
}

int VipColumn(CPlayer* p, const char* pszColumn)
{
    zConfigTable* pTable = GetVipListTable();
    return pTable ? pTable->cellToInt32(static_cast<uint32_t>(VipLevel(p)), pszColumn) : 0;
}

bool PageVisible(vx::ui::Dialog* pPage)
{
    return pPage && pPage->IsVisible();
}

// Amount of the goods (by original name) in the bag slots.
int BagAmount(CPlayer* p, const char* pszOrigName)
{
    int n = 0;
    for (int i = 0; pszOrigName && *pszOrigName && i < CPlayer::kBagSlots; ++i) {
        const CGoods* pGoods = p->GetGoodsInBag(i);
        if (pGoods && pGoods->GetOrigName() == pszOrigName) {
            const int nCount = pGoods->getEGP(EGP_CURRENTACCOUNT);
            n += nCount > 0 ? nCount : 1;
        }
    }
    return n;
}

// Gems of the bag that fit the item's first open socket (type 5 + socket).
bool HasFittingGem(CPlayer* p, const CGoods* pItem)
{
    int nSocket = -1;
    for (int s = 0; s <= 8 && nSocket < 0; ++s) {
        nSocket = pItem->getEGP(211 + s) != 0 ? s : -1;
    }
    if (nSocket < 0) {
        return false;
    }
    for (int i = 0; i < CPlayer::kBagSlots; ++i) {
        const CGoods* pGoods = p->GetGoodsInBag(i);
        if (pGoods && pGoods->getEGP(EGP_GOODSTYPE) == 5 + nSocket && p->GetGoodsByID(pGoods->GetUUID().c_str())) {
            return true;
        }
    }
    return false;
}

CPlayer* Player()
{
    return GetMainPlayer();
}

bool IsTaskRow(int nTaskID)
{
    zConfigTable* pTable = GetTaskTable();
    return pTable && pTable->cellToInt32(static_cast<uint32_t>(nTaskID), "ISDELETE") <= 0 &&
           pTable->cellToInt32(static_cast<uint32_t>(nTaskID), "TTYPE") > 0;
}

}  // namespace

CPromptGuide* GameManager::GetPromptGuide()
{
    static CPromptGuide s_guide;
    return &s_guide;
}

uint32_t GameManager::GetServiceTimeUN() const
{
    std::tm t = GetServiceTime();
    return static_cast<uint32_t>(std::mktime(&t));
}

void GameManager::SetIsRenderOccUp(bool bOn, const char* pszPicture, bool bFlag)
{
    (void)bFlag;
    m_bRenderOccUp = bOn;
    m_strOccUpPicture = pszPicture ? pszPicture : "";
}

int CPromptGuide::IsCanGetEndlessEverydayRewards()
{
    CPlayer* p = Player();
    return p && Var(p, "FRIST_FINSH_TOWER_FLAGE") == 1 && Var(p, "TOWER_REWARD_EVERDAY") == 0 ? 1 : 0;
}

int CPromptGuide::GetArmsDrillHallChallengeNumber()
{
    CPlayer* p = Player();
    if (!p) {
        return 0;
    }
    const int nFree = VipColumn(p, "LADDERFREE");
    const int nUsed = Var(p, "FM_LADDER_COUNT");
    if (nFree > nUsed) {
        return nFree - nUsed;
    }
    const int nBought = Var(p, "FM_LADDER_PAY_COUNT");
    // Never below 0, also when more were used than free and bought.
    const int nLeft = nFree + nBought > 0 ? nFree + nBought - nUsed : 0;
    return nLeft > 0 ? nLeft : 0;
}

int CPromptGuide::OfferARewardReach()
{
    CPlayer* p = Player();
    if (!p) {
        return 0;
    }
    for (const auto& hunt : p->GetHuntTasks()) {
        if (hunt.second.nState == ETASK_FINISHED) {
            return 1;
        }
    }
    return 0;
}

int CPromptGuide::OfferARewardReceiveNumber()
{
    CPlayer* p = Player();
    if (!p) {
        return 0;
    }
    const int n = Var(p, "HUNTTASK_BUY") - Var(p, "HUNAT_TASK_COUNT") + 8;
    return n > 0 ? n : 0;
}

int CPromptGuide::DetectionArmsDrillHallRemainNumber()
{
    CPlayer* p = Player();
    if (!p || Var(p, "function_huodong") <= 0) {
        return 0;
    }
    const int n = VipColumn(p, "YANWU") - Var(p, "FM_ENTER_YANWU_COUNT");
    return n > 0 ? n : 0;
}

int CPromptGuide::WorldBoosIsTransverse()
{
    CPlayer* p = Player();
    zConfigTable* pTable = GetWorldBossListTable();
    if (!p || !pTable) {
        return 0;
    }
    const std::tm t = GameManager::GetInstance()->GetServiceTime();
    if (!((t.tm_hour == 12 || t.tm_hour == 20) && t.tm_min >= 30)) {
        return 0;
    }
    return p->GetLevel() >= pTable->cellToInt32(1000u, "level") ? 1 : 0;
}

int CPromptGuide::ArmyProvisionsEscort()
{
    CPlayer* p = Player();
    if (!p || Var(p, "function_junliang") <= 0) {
        return 0;
    }
    const int nAllowed = Var(p, "zp_buy_protect_count") + VipColumn(p, "dayprotect");
    const int nUsed = Var(p, "zp_day_use_protect_count");
    return nUsed < nAllowed ? nAllowed - nUsed : 0;
}

int CPromptGuide::ThroughRemainNumber()
{
    CPlayer* p = Player();
    zConfigTable* pTable = GetTestPlaceBossTable();
    if (!p || !pTable) {
        return 0;
    }
    int nUnlocked = 0;
    for (uint32_t r = 1; r <= 10; ++r) {
        nUnlocked += pTable->row(r) && pTable->cellToInt32(r, "unlocklevel") <= p->GetLevel() ? 1 : 0;
    }
    return Var(p, "DW_SHILIANZHIDI_STAGE") + 1 < nUnlocked ? 1 : 0;
}

int CPromptGuide::ThreeEnglishWarSurplus()
{
    CPlayer* p = Player();
    if (!p) {
        return 0;
    }
    const int n = VipColumn(p, "partytimes") - Var(p, "FM_HARD_SCENE_REWARD");
    return n > 0 ? n : 0;
}

int CPromptGuide::IsHaveLuckyDraw()
{
    CPlayer* p = Player();
    if (!p || Var(p, "function_choujiang") <= 0) {
        return 0;
    }
    const int64_t now = GameManager::GetInstance()->GetServiceTimeUN();
    const int nLevel = p->GetLevel();
    if (Var(p, "DW_FREE_MONEY_PRAY_NUM") <= 9 && Var(p, "DW_FREE_MONEY_PRAY_TIME") <= now) {
        return 1;
    }
    if (nLevel >= 12 && Var(p, "DW_FREE_PRAY_TIME") <= now) {
        return 1;
    }
    return nLevel >= 18 && Var(p, "DW_FREE_GOLD_PRAY_TIME") <= now ? 1 : 0;
}

int CPromptGuide::ActiveTaskIsCanReceive()
{
    CPlayer* p = Player();
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    if (!p || !pInterface || PageVisible(pInterface->GetDailyActivityPointPage())) {
        return 0;
    }
    for (const auto& daily : p->GetDailyTasks()) {
        if (daily.first > 0 && IsTaskRow(daily.first) && daily.second.nState == ETASK_FINISHED) {
            return 1;
        }
    }
    return 0;
}

int CPromptGuide::DetectionActiveTaskNumber()
{
    CPlayer* p = Player();
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    if (!p || !pInterface || PageVisible(pInterface->GetDailyActivityPointPage())) {
        return 0;
    }
    int n = 0;
    for (const auto& daily : p->GetDailyTasks()) {
        const int nState = daily.second.nState;
        n += daily.first > 0 && IsTaskRow(daily.first) && nState != ETASK_FINISHED && nState != ETASK_SHELLOUT ? 1 : 0;
    }
    return n;
}

void CPromptGuide::DetectionTaskListNumber()
{
    m_nTaskNumber = 0;
    CPlayer* p = Player();
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    if (!p || !pInterface || PageVisible(pInterface->GetTaskPage())) {
        return;
    }
    const taskItem& main = p->GetMainTask();
    if (main.nTaskID > 0 && (main.nState == ETASK_RUNNING || main.nState == ETASK_FINISHED ||
                             main.nState == ETASK_SHELLOUT)) {
        ++m_nTaskNumber;
    }
    auto count = [this](const std::map<int, taskItem>& tasks) {
        for (const auto& t : tasks) {
            const int nState = t.second.nState;
            m_nTaskNumber += t.second.nTaskID > 0 && (nState == ETASK_RUNNING || nState == ETASK_FINISHED) ? 1 : 0;
        }
    };
    count(p->GetCircleTasks());
    count(p->GetHuntTasks());
}

void CPromptGuide::IsCanUpEquip(int* pResult, int nCount, int nMode)
{
    CPlayer* p = Player();
    zConfigTable* pGoods = GetGoodsTable();
    zConfigTable* pLimit = GetEquipUplevelLimitTable();
    if (!pResult || nCount <= 0 || !p || !pGoods) {
        return;
    }
    const int nLevel = nMode == 0 ? p->GetLevel() : 0;
    const tagRoleMoney& money = p->GetMoneyInfo();
    for (int i = 1; i <= nCount; ++i) {
        pResult[i - 1] = 0;
        const CGoods* pItem = nMode == 0 ? p->GetGoodsInEquip(i) : nullptr;
        if (!pItem) {
            continue;
        }
        const char* pszName = pItem->GetOrigName().c_str();
        const char* pszNext = pGoods->cell(pszName, "nextlevgoods");
        const int nGold = pLimit ? pLimit->cellToInt32(pszName, "gold") : 0;
        const int nMoney = pLimit ? pLimit->cellToInt32(pszName, "money") : 0;
        // The materials count only with the buy-missing-materials page's fee entry, which has none here.
        if (*pszNext && pGoods->cellToInt32(pszNext, "levellimit") <= nLevel && nGold <= static_cast<int64_t>(money.dwGold) &&
            nMoney <= static_cast<int64_t>(money.dwMoney)) {
            pResult[i - 1] = i;
        }
    }
}

void CPromptGuide::IsCanStrengeEquip(int* pResult, int nCount, int nMode)
{
    (void)nCount;
    CPlayer* p = Player();
    zConfigTable* pTable = GetEquipUpgradexpandTable();
    if (!pResult || !p || !pTable) {
        return;
    }
    const tagRoleMoney& money = p->GetMoneyInfo();
    for (int i = 1; i <= 9; ++i) {
        pResult[i - 1] = 0;
        const CGoods* pItem = nMode == 0 ? p->GetGoodsInEquip(i) : nullptr;
        if (!pItem) {
            continue;
        }
        const uint32_t g = static_cast<uint32_t>(pItem->getEGP(EGP_GOODSLEVEL) + 1);
        const int nLimit = pItem->getEGP(EGP_LEVELLIMIT);
        const int nCap = nLimit == 1 ? 9 : nLimit == 10 ? 19 : nLimit == 20 ? 29 : nLimit == 30 ? 39
                       : nLimit == 40 ? 49 : nLimit == 50 ? 50 : nLimit;
        if (BagAmount(p, pTable->cell(g, "goodsname1")) >= pTable->cellToInt32(g, "goodsnum1") &&
            BagAmount(p, pTable->cell(g, "goodsname2")) >= pTable->cellToInt32(g, "goodsnum2") &&
            static_cast<int>(g) <= nCap && pTable->cellToInt32(g, "cmoney") <= static_cast<int64_t>(money.dwMoney) &&
            pTable->cellToInt32(g, "cgold") <= static_cast<int64_t>(money.dwGold)) {
            pResult[i - 1] = i;
        }
    }
}

void CPromptGuide::IsCanInplayEquip(int* pResult, int nCount, int nMode)
{
    (void)nCount;
    CPlayer* p = Player();
    if (!pResult || !p) {
        return;
    }
    for (int i = 1; i <= 9; ++i) {
        pResult[i - 1] = 0;
        const CGoods* pItem = nMode == 0 ? p->GetGoodsInEquip(i) : nullptr;
        if (!pItem || !HasFittingGem(p, pItem)) {
            continue;
        }
        const int h = pItem->getEGP(EGP_HOLE_NUM);
        for (int s = 0; s < 6; ++s) {
            if (s < h && pItem->getEGP(EGP_HOLE_GEM_1 + s) == 0) {
                pResult[i - 1] = i;
                break;
            }
        }
    }
}
