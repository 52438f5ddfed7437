/*
 * Works out what the main player could do or collect right now, as counts, 0/1 flags or
 * per-position equipment results. The early checks combine player variables with bags, tasks,
 * server time and configuration tables, and a missing player means nothing to report. The
 * equipment checks fill an array given by the caller, and three free functions wrap them to return
 * the entry for position 1. The later checks ask interface pages and may also store the answer as
 * hint flags on the info bar and on other pages, so calling them changes more than the return
 * value.
 */
#include "scene/PromptGuide.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "scene/CGeneral.h"
#include "game/GameManager.h"
#include "vxGraphics/vxGraphics.h"
#include "data/zConfigDB.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/MeridianSystemPage.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/growth/RoleSkillPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/TaskPage.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"

namespace {


// Dereferences p without a check, so callers test the player for null first. The same holds for
// the other helpers here that take p.
int Var(CPlayer* p, const char* pszName)
{
    return p->GetVarInt(pszName);
}

// Reads the column in the row of the player's current VIP level. Without the table the allowance
// is 0.
int VipColumn(CPlayer* p, const char* pszColumn)
{
    zConfigTable* pTable = GetVipListTable();
    return pTable ? pTable->cellToInt32(p->GetVipLevel(), pszColumn) : 0;
}

bool PageVisible(vx::ui::Dialog* pPage)
{
    return pPage && pPage->IsVisible();
}

// Amount of the goods (by original name) in the bags.
int BagAmount(CPlayer* p, const char* pszOrigName)
{
    // A null or empty name counts as 0 held, so a table row that names no material and needs 0 of
    // it still passes a "held >= needed" test.
    return pszOrigName && *pszOrigName ? p->GetGoodsAmountInBags(pszOrigName) : 0;
}

// A gem that fits the item and is still held.
bool HasFittingGem(CPlayer* p, CGoods* pItem)
{
    // The list is keyed by goods ID. Only the keys are used: each is looked up again among the
    // player's goods, and the first one found is enough.
    std::map<std::string, int> gems;
    p->GetBaoShiList(pItem, gems);
    for (const auto& gem : gems) {
        if (p->GetGoodsByID(gem.first.c_str())) {
            return true;
        }
    }
    return false;
}

CPlayer* Player()
{
    return GetMainPlayer();
}

// The item at the equipment position: the role's (mode 0) or the fighting general's (mode 1).
CGoods* EquipAt(CPlayer* p, CGeneral* pGeneral, int nMode, int nPos)
{
    if (nMode == 0) {
        return p->GetGoodsInEquip(nPos);
    }
    // Positions are passed on as they come; the callers count them from 1. With no fighting
    // general every position reads as empty.
    return pGeneral ? pGeneral->GetEquipe(nPos) : nullptr;
}

// Whether the bags hold the materials of the upgrade limit table's row.
bool HasUpgradeMaterials(CPlayer* p, zConfigTable* pLimit, const char* pszItem)
{
    // No limit table means no material requirement.
    if (!pLimit) {
        return true;
    }
    char szColumn[128];
    for (int k = 1; k <= 5; ++k) {
        std::snprintf(szColumn, sizeof(szColumn), "materialnum%d", k);
        const int nNeed = pLimit->cellToInt32(pszItem, szColumn);
        // The first count of 0 ends the list, so materials must be filled in without gaps: counts
        // 3, 2, 0, 5 check only the first two.
        if (nNeed == 0) {
            break;
        }
        std::snprintf(szColumn, sizeof(szColumn), "materialname%d", k);
        if (p->GetBagBackGoodsNumberORIGNAME(pLimit->cell(pszItem, szColumn)) < nNeed) {
            return false;
        }
    }
    return true;
}

// The buy-missing-materials page lists the equipment upgrade among its fee functions.
bool UpgradeMaterialsCount()
{
    // A missing interface or page gives false, and IsCanUpEquip then leaves materials out of its
    // decision.
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    CGoldSupplementaryMaterialshPage* pPage = pInterface ? pInterface->GetGoldSupplementaryMaterialshPage() : nullptr;
    return pPage && pPage->m_mapFeeFunction.count("PLA_EQ_UPGRADE") != 0;
}

bool IsTaskRow(int nTaskID)
{
    // A task counts only if its row is not marked deleted and has a positive type. The daily task
    // checks use this to skip entries the table does not back.
    zConfigTable* pTable = GetTaskTable();
    return pTable && pTable->cellToInt32(static_cast<uint32_t>(nTaskID), "ISDELETE") <= 0 &&
           pTable->cellToInt32(static_cast<uint32_t>(nTaskID), "TTYPE") > 0;
}

}  // namespace

CPromptGuide* GameManager::GetPromptGuide()
{
    // The one instance is created on the first call and shared by all callers, who must not delete
    // it.
    static CPromptGuide s_guide;
    return &s_guide;
}

void GameManager::SetIsRenderOccUp(bool bOn, const char* pszPicture, bool bFlag)
{
    m_bRenderOccUp = bOn;
    m_bOccUpText = bFlag;
    m_strOccUpPicture = pszPicture ? pszPicture : "";
    // The old texture is released before its handle is overwritten, otherwise it would leak. This
    // happens on every call, so passing the same picture again reloads it. An empty name leaves
    // handle 0, meaning no texture.
    vx::graphics::DeleteTexture(m_nOccUpTexture);
    m_nOccUpTexture = m_strOccUpPicture.empty() ? 0 : vx::graphics::CreateTexture(m_strOccUpPicture.c_str(), false);
}

int CPromptGuide::IsCanGetEndlessEverydayRewards()
{
    CPlayer* p = Player();
    // Needs the first-finish flag at 1 and today's reward variable still at 0.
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
    // While free attempts remain, only those are reported and bought ones stay out of the count.
    // Once they are used up, both are pooled: 3 free, 2 bought and 4 used leave 1.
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
    // One finished hunt task is enough; the others need not be looked at.
    for (const auto& hunt : p->GetHuntTasks()) {
        if (hunt.second->state == ETASK_FINISHED) {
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
    // The base is 8, raised by what was bought and lowered by what was taken: 2 bought and 7 taken
    // leave 3. A negative balance is reported as 0.
    const int n = Var(p, "HUNTTASK_BUY") - Var(p, "HUNAT_TASK_COUNT") + 8;
    return n > 0 ? n : 0;
}

int CPromptGuide::DetectionArmsDrillHallRemainNumber()
{
    CPlayer* p = Player();
    if (!p || Var(p, "function_huodong") <= 0) {
        return 0;
    }
    // The daily allowance comes from the VIP row, so it can change with the VIP level. Usage above
    // the allowance gives 0.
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
    // True only from 12:30 to 12:59 and from 20:30 to 20:59, by server time rather than the device
    // clock.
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
    // Bought escorts add to the VIP allowance: 1 bought plus 2 allowed with 2 used leaves 1.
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
        // Counts the stages 1 to 10 whose unlock level the player has reached. Testing the row
        // first keeps a missing row from counting as unlocked.
        nUnlocked += pTable->row(r) && pTable->cellToInt32(r, "unlocklevel") <= p->GetLevel() ? 1 : 0;
    }
    // With 4 stages unlocked, a stored stage of 2 gives 1 because 3 < 4, while a stored stage of 3
    // gives 0. The result is a flag, not the number of stages left.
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
    // Each draw has its own time variable and is due once server time reaches it, so a value of 0
    // is already due. This first draw has no level condition but stops when its counter reaches
    // 10; the next two need level 12 and level 18 instead.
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
    // While the daily activity page is open there is no hint.
    if (!p || !pInterface || PageVisible(pInterface->GetDailyActivityPointPage())) {
        return 0;
    }
    for (const auto& daily : p->GetDailyTasks()) {
        if (daily.first > 0 && IsTaskRow(daily.first) && daily.second->state == ETASK_FINISHED) {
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
        const int nState = daily.second->state;
        // Counts tasks still to be done, so finished and handed-in ones drop out.
        // ActiveTaskIsCanReceive covers the finished ones.
        n += daily.first > 0 && IsTaskRow(daily.first) && nState != ETASK_FINISHED && nState != ETASK_SHELLOUT ? 1 : 0;
    }
    return n;
}

// Leaves its result in m_nTaskNumber instead of returning it. The field is reset first, so an
// early exit, such as when the task page is open, leaves 0.
void CPromptGuide::DetectionTaskListNumber()
{
    m_nTaskNumber = 0;
    CPlayer* p = Player();
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    if (!p || !pInterface || PageVisible(pInterface->GetTaskPage())) {
        return;
    }
    const taskItem& main = p->GetMainTask();
    // The main task also counts in the ETASK_SHELLOUT state, which the circle and hunt tasks below
    // do not. A finished main task, two running circle tasks and one handed-in hunt task give 3.
    if (main.id > 0 && (main.state == ETASK_RUNNING || main.state == ETASK_FINISHED ||
                             main.state == ETASK_SHELLOUT)) {
        ++m_nTaskNumber;
    }
    auto count = [this](const std::map<int, taskItem*>& tasks) {
        for (const auto& t : tasks) {
            const int nState = t.second->state;
            m_nTaskNumber += t.second->id > 0 && (nState == ETASK_RUNNING || nState == ETASK_FINISHED) ? 1 : 0;
        }
    };
    count(p->GetCircleTasks());
    count(p->GetHuntTasks());
}

// Writes the position number i into pResult[i - 1] if the item there can be upgraded, and 0 if
// not. An empty position leaves its entry untouched, so the caller's initial value survives.
// pResult needs room for nCount entries.
void CPromptGuide::IsCanUpEquip(int* pResult, int nCount, int nMode)
{
    CPlayer* p = Player();
    zConfigTable* pGoods = GetGoodsTable();
    zConfigTable* pLimit = GetEquipUplevelLimitTable();
    if (!pResult || nCount <= 0 || !p || !pGoods) {
        return;
    }
    CGeneral* pGeneral = nMode == 1 ? p->GetCurrentFightGeneral() : nullptr;
    // The level comes from whoever wears the item, while gold, money and materials come from the
    // player in both modes.
    const int nLevel = nMode == 0 ? p->GetLevel() : pGeneral ? pGeneral->GetLevel() : 0;
    const bool bMaterials = UpgradeMaterialsCount();
    for (int i = 1; i <= nCount; ++i) {
        const CGoods* pItem = EquipAt(p, pGeneral, nMode, i);
        if (!pItem) {
            continue;
        }
        pResult[i - 1] = 0;
        const char* pszName = pItem->GetOrigName();
        const char* pszNext = pGoods->cell(pszName, "nextlevgoods");
        const int nGold = pLimit ? pLimit->cellToInt32(pszName, "gold") : 0;
        const int nMoney = pLimit ? pLimit->cellToInt32(pszName, "money") : 0;
        // Materials decide only while the supplementary materials page lists the upgrade function;
        // otherwise gold, money and level are enough.
        if (bMaterials && !HasUpgradeMaterials(p, pLimit, pszName)) {
            continue;
        }
        // An empty next item name means the item is at the end of its upgrade chain. The level
        // limit tested is that of the next item, not of the one worn.
        if (*pszNext && pGoods->cellToInt32(pszNext, "levellimit") <= nLevel && nGold <= static_cast<int64_t>(p->GetGold()) &&
            nMoney <= static_cast<int64_t>(p->GetMoney())) {
            pResult[i - 1] = i;
        }
    }
}

// Fills entries as IsCanUpEquip does, leaving those of empty positions untouched, but goes through
// nine positions whatever nCount is. pResult must therefore have room for nine entries.
void CPromptGuide::IsCanStrengeEquip(int* pResult, int nCount, int nMode)
{
    (void)nCount;
    CPlayer* p = Player();
    zConfigTable* pTable = GetEquipUpgradexpandTable();
    if (!pResult || !p || !pTable) {
        return;
    }
    CGeneral* pGeneral = nMode == 1 ? p->GetCurrentFightGeneral() : nullptr;
    for (int i = 1; i <= 9; ++i) {
        const CGoods* pItem = EquipAt(p, pGeneral, nMode, i);
        if (!pItem) {
            continue;
        }
        pResult[i - 1] = 0;
        // The cost row is that of the level being aimed at, one above the item's current level.
        const uint32_t g = static_cast<uint32_t>(pItem->getEGP(EGP_GOODSLEVEL) + 1);
        const int nLimit = pItem->getEGP(EGP_LEVELLIMIT);
        // The item's level limit sets the highest strengthening level. With limit 20 the cap is
        // 29, so an item at 28 may still go to 29, but one at 29 aims at 30 and is refused. A
        // limit not listed here is its own cap.
        const int nCap = nLimit == 1 ? 9 : nLimit == 10 ? 19 : nLimit == 20 ? 29 : nLimit == 30 ? 39
                       : nLimit == 40 ? 49 : nLimit == 50 ? 50 : nLimit;
        if (BagAmount(p, pTable->cell(g, "goodsname1")) >= pTable->cellToInt32(g, "goodsnum1") &&
            BagAmount(p, pTable->cell(g, "goodsname2")) >= pTable->cellToInt32(g, "goodsnum2") &&
            static_cast<int>(g) <= nCap && pTable->cellToInt32(g, "cmoney") <= static_cast<int64_t>(p->GetMoney()) &&
            pTable->cellToInt32(g, "cgold") <= static_cast<int64_t>(p->GetGold())) {
            pResult[i - 1] = i;
        }
    }
}

// Marks positions that have a free gem hole and a held gem that fits. It also goes through nine
// positions regardless of nCount, so pResult needs nine entries.
void CPromptGuide::IsCanInplayEquip(int* pResult, int nCount, int nMode)
{
    (void)nCount;
    CPlayer* p = Player();
    if (!pResult || !p) {
        return;
    }
    CGeneral* pGeneral = nMode == 1 ? p->GetCurrentFightGeneral() : nullptr;
    for (int i = 1; i <= 9; ++i) {
        // Cleared before the item is looked up, so here an empty position gives 0 instead of
        // keeping the caller's value.
        pResult[i - 1] = 0;
        CGoods* pItem = EquipAt(p, pGeneral, nMode, i);
        if (!pItem || !HasFittingGem(p, pItem)) {
            continue;
        }
        const int h = pItem->getEGP(EGP_HOLE_NUM);
        for (int s = 0; s < 6; ++s) {
            // Only the first h of the six gem slots are open. With 3 holes and gems in the first
            // two, s = 2 finds the free one.
            if (s < h && pItem->getEGP(EGP_HOLE_GEM_1 + s) == 0) {
                pResult[i - 1] = i;
                break;
            }
        }
    }
}

namespace {

// Must not drop below 9: two of the checks write nine entries into an array of this size.
constexpr int kEquipPositions = 9;

// Runs one of the array checks and returns only the entry for position 1. nFirst goes into that
// entry beforehand and comes back if the check does not write it, or if there is no guide; the
// other entries start at 0.
template <class F>
int EquipCheck(CPromptGuide* pGuide, int nFirst, int nCount, F check)
{
    int entries[kEquipPositions] = {nFirst};
    if (pGuide) {
        // IsCanUpEquip loops up to the count it is given, so the clamp keeps it inside the array.
        // A negative count becomes 0, which makes it return without writing.
        check(pGuide, entries, std::clamp(nCount, 0, kEquipPositions));
    }
    return entries[0];
}

}  // namespace

// Gives 1 or 0 for the item at position 1, or nFirst if that position is empty, nCount is not
// positive, or the player or goods table is missing.
int PromptIsCanUpEquip(CPromptGuide* pGuide, int nFirst, int nCount, int nMode)
{
    return EquipCheck(pGuide, nFirst, nCount, [&](CPromptGuide* g, int* a, int n) { g->IsCanUpEquip(a, n, nMode); });
}

// As above, except that nCount has no influence: nFirst comes back only for a missing guide,
// player or table, or an empty position.
int PromptIsCanStrengeEquip(CPromptGuide* pGuide, int nFirst, int nCount, int nMode)
{
    return EquipCheck(pGuide, nFirst, nCount,
                      [&](CPromptGuide* g, int* a, int n) { g->IsCanStrengeEquip(a, n, nMode); });
}

// Here nFirst survives only without a guide or player, because the check clears every entry first.
int PromptIsCanInplayEquip(CPromptGuide* pGuide, int nFirst, int nCount, int nMode)
{
    return EquipCheck(pGuide, nFirst, nCount,
                      [&](CPromptGuide* g, int* a, int n) { g->IsCanInplayEquip(a, n, nMode); });
}

// ---- Checks that ask pages ----

namespace {

CInterface* Pages()
{
    return GameManager::GetInstance()->GetInterface();
}

// Calls f(general id, catalogue entry) for each catalogue general the role
// does not own whose material the bags hold and whose camp is below 4.
template <class F>
void ForChallengeableGenerals(CPlayer* p, F f)
{
    CInterface* pInterface = Pages();
    CMilitaryOfficerMainPage* pGenerals = pInterface ? pInterface->GetMilitaryOfficerMainPage() : nullptr;
    // The feature variable gates both catalogue checks, so their callers need not test it.
    if (!pGenerals || Var(p, "function_wushen") <= 0) {
        return;
    }
    for (const auto& entry : pGenerals->catalogueMap) {
        const CMilitaryOfficerMainPage::GENERALIFICATION& g = entry.second;
        // f comes last in the condition, so it sees only entries that passed the other tests. It
        // returns true to go on and false to end the walk. Negative camps are not filtered out
        // here.
        if (pGenerals->rosterMap.count(entry.first) == 0 && g.camp < 4 &&
            static_cast<int64_t>(BagAmount(p, g.goodsname.c_str())) >= static_cast<int64_t>(g.goodsnum) && !f(g)) {
            return;
        }
    }
}

// With the bar icon's variable open: the page's answer, stored as the bar's hint flag.
template <class Ask>
int AskHintPage(const char* pszIconVar, bool CSimpleInfoPage::*pHint, Ask ask)
{
    CPlayer* p = Player();
    CInterface* pInterface = Pages();
    // With the icon still closed the flag on the bar keeps its earlier value; it is not cleared.
    if (!p || !pInterface || Var(p, pszIconVar) <= 0) {
        return 0;
    }
    const int n = ask(pInterface);
    // The flag follows the answer both ways, so an answer of 0 removes an earlier hint. The page's
    // own number is returned unchanged.
    if (CSimpleInfoPage* pBar = pInterface->GetSimpleInfoPage()) {
        pBar->*pHint = n != 0;
    }
    return n;
}

}  // namespace

int CPromptGuide::ArenaDailyRewardReceive()
{
    CPlayer* p = Player();
    // A ladder rank of 0 or less gives no reward to collect, even if none was taken today.
    return p && Var(p, "function_offlinevs") > 0 && !p->IsGetTodayLadderReward() && p->GetCurLadderRank() > 0 ? 1 : 0;
}

int CPromptGuide::DetectionMeridianPrompt()
{
    return AskHintPage("mainbar_hicon_9", &CSimpleInfoPage::m_bMeridian, [](CInterface* pInterface) {
        CMeridianSystemPage* pMeridian = pInterface->GetMeridianSystemPage();
        // A missing page answers 0, which also clears the hint on the bar.
        return pMeridian ? pMeridian->IsShowDetect() : 0;
    });
}

int CPromptGuide::DetectionSkillPrompt()
{
    return AskHintPage("mainbar_hicon_7", &CSimpleInfoPage::m_bRoleSkill, [](CInterface* pInterface) {
        CRoleSkillPage* pSkills = pInterface->GetRoleSkillPage();
        return pSkills ? pSkills->DetectionSkillPrompt() : 0;
    });
}

void CPromptGuide::IsCurrentWuJiangCanUpSkill()
{
    CPlayer* p = Player();
    CInterface* pInterface = Pages();
    CMilitaryOfficerSkillPage* pSkills = pInterface ? pInterface->GetMilitaryOfficerSkillPage() : nullptr;
    // Nothing is done while the skill page is open, since the next step overwrites the general
    // that page holds.
    if (!p || !pSkills || Var(p, "mainbar_hicon_10") <= 0 || PageVisible(pSkills)) {
        return;
    }
    // The question below takes no argument, so the general is handed over through the page's field
    // and must be set first.
    pSkills->generalId = static_cast<uint32_t>(p->getCurrentFightGeneralID());
    const bool bCan = pSkills->IsWuJiangCanUpSkill() != 0;
    // The same answer goes to the bar and to two other general pages, so their hints agree. A page
    // that is missing is simply skipped.
    if (CSimpleInfoPage* pBar = pInterface->GetSimpleInfoPage()) {
        pBar->m_bGeneralSkill = bCan;
    }
    if (CMilitaryOfficerEquipmentPage* pEquip = pInterface->GetMilitaryOfficerEquipmentPage()) {
        pEquip->SetWujiangUpSkill(bCan);
    }
    if (CMilitaryOfficerAwakenPage* pAwaken = pInterface->GetMilitaryOfficerAwakenPage()) {
        pAwaken->m_bSkillHint = bCan;
    }
}

bool CPromptGuide::IsCurrentWuJiangWaken()
{
    CPlayer* p = Player();
    CInterface* pInterface = Pages();
    if (!p || !pInterface) {
        return false;
    }
    bool bWaken = false;
    CMilitaryOfficerMainPage* pGenerals = pInterface->GetMilitaryOfficerMainPage();
    const int nGeneral = p->getCurrentFightGeneralID();
    if (pGenerals && nGeneral != 0 && Var(p, "mainbar_hicon_10") > 0) {
        const auto it = pGenerals->rosterMap.find(static_cast<uint32_t>(nGeneral));
        if (it != pGenerals->rosterMap.end()) {
            const CMilitaryOfficerMainPage::GENERALHAVELIST& g = it->second;
            const std::string& kind = g.awakenCostKeys[0];
            // The first cost is paid in money or gold, chosen by its key. Any other key gives a
            // purse of 0, so only a cost of 0 or less would pass.
            const int64_t nPurse = kind == "money"  ? static_cast<int64_t>(p->GetMoney())
                                   : kind == "gold" ? static_cast<int64_t>(p->GetGold())
                                                    : 0;
            // The general must be below its star ceiling and have reached the awakening level: at
            // level 38 with 40 required, the answer is no whatever is held. The second and third
            // costs are goods counted in the bags.
            bWaken = static_cast<int64_t>(g.star) < static_cast<int64_t>(g.starceiling) && g.awakenLevel <= g.level &&
                     g.awakenCostAmounts[0] <= nPurse &&
                     BagAmount(p, g.awakenCostKeys[1].c_str()) >= g.awakenCostAmounts[1] &&
                     BagAmount(p, g.awakenCostKeys[2].c_str()) >= g.awakenCostAmounts[2];
        }
    }
    if (!bWaken) {
        if (CMilitaryOfficerAwakenPage* pAwaken = pInterface->GetMilitaryOfficerAwakenPage()) {
            std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED> materials;
            pAwaken->GetMaterialData(materials);
        }
    }
    // Sent out also when false, so hints from an earlier call are cleared, for example after
    // switching to a general that cannot awaken.
    if (CSimpleInfoPage* pBar = pInterface->GetSimpleInfoPage()) {
        pBar->SetWuJiangWaken(bWaken);
    }
    if (CMilitaryOfficerEquipmentPage* pEquip = pInterface->GetMilitaryOfficerEquipmentPage()) {
        pEquip->SetWuJiangWaken(bWaken);
    }
    if (CMilitaryOfficerSkillPage* pSkills = pInterface->GetMilitaryOfficerSkillPage()) {
        pSkills->awakenHint = bWaken;
    }
    return bWaken;
}

int CPromptGuide::ValkyrieCatalogChallenge()
{
    CPlayer* p = Player();
    int n = 0;
    if (p) {
        ForChallengeableGenerals(p, [&n](const CMilitaryOfficerMainPage::GENERALIFICATION&) {
            n = 1;
            // One match settles the answer, so the walk stops here.
            return false;
        });
    }
    return n;
}

void CPromptGuide::ValkyrieCatalogChallenge(bool& bCamp0, bool& bCamp1, bool& bCamp2, bool& bCamp3)
{
    // Cleared first, so the flags are also defined when there is no player or the feature is
    // closed.
    bCamp0 = bCamp1 = bCamp2 = bCamp3 = false;
    bool* camps[4] = {&bCamp0, &bCamp1, &bCamp2, &bCamp3};
    CPlayer* p = Player();
    if (p) {
        ForChallengeableGenerals(p, [&camps](const CMilitaryOfficerMainPage::GENERALIFICATION& g) {
            // Together with the camp < 4 test in the walk, this keeps the index within the four
            // flags.
            if (g.camp >= 0) {
                *camps[g.camp] = true;
            }
            // Goes on to the end, because later entries may belong to other camps.
            return true;
        });
    }
}

int CPromptGuide::DidNotReceiveGiftNumber()
{
    CInterface* pInterface = Pages();
    CGiftBagListPage* pGifts = pInterface ? pInterface->GetGiftBagListPage() : nullptr;
    // The count is the page's own; a page that does not exist counts as no gifts.
    return pGifts ? pGifts->GetIsHaveCanGetNumber() : 0;
}

int CPromptGuide::ChuangTianGuanNum()
{
    CInterface* pInterface = Pages();
    CEndlessTrialPage* pTrial = pInterface ? pInterface->GetEndlessTrialPage() : nullptr;
    // Passes on the page's number, or 0 when the interface or page is missing.
    return pTrial ? pTrial->GetShowNum() : 0;
}
