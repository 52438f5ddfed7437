// Skill and gem prompts for scripts: the improvement marks of the equipment
// pages, the weapon's elemental crystal test, the
// demonstration skills lent to a new role by the guide and taken back, the
// master test's skill preload and the new-skill notices of the fight HUD;
// the effect page's effects and the task values scripts hand in.

#include <cstring>

#include "game/GameManager.h"
#include "data/zConfigDB.h"
#include "LuaInterface/ToLuaScript.h"
#include "interface/dungeons/MasterTestPage.h"
#include "interface/equipment/EquipUpgradePage.h"
#include "interface/equipment/InlayPage.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "scene/PromptGuide.h"
#include "interface/framework/Interface.h"
#include "interface/hud/EffectPage.h"
#include "interface/growth/RoleSkillPage.h"
#include "interface/hud/MainScenePage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxTime.h"

namespace {

GameManager* GM()
{
    return GameManager::GetInstance();
}

// Can be null while no interface is set, so the functions below test the result before asking it
// for a page.
CInterface* Pages()
{
    return GM()->GetInterface();
}

// ---- Improvement marks ----

using MarkSetter = void (CEquipMarks::*)(const int*);
using EquipCheck = void (CPromptGuide::*)(int*, int, int);

// Pairs a page with the setter to call on it. The pointer is not owned and may be null. Going
// through the common base CEquipMarks lets pages of different classes share one table.
struct MarkTarget {
    CEquipMarks* pPage;
    MarkSetter set;
};

bool IsOpen(CPlayer* pPlayer, const char* pszVar)
{
    return pPlayer->GetVarInt(pszVar) >= 1;
}

// Runs the check into the zeroed list and hands the list to the pages in order.
template <size_t N>
void HandMarks(CPromptGuide* pPrompt, EquipCheck check, int nMode, const MarkTarget (&targets)[N])
{
    // The check runs once and its list is shared by the targets. The setters receive a bare
    // pointer, so they rely on the list having CEquipMarks::kPositions entries. It lives on the
    // stack and is gone when this function returns.
    int marks[CEquipMarks::kPositions] = {};
    (pPrompt->*check)(marks, CEquipMarks::kPositions, nMode);
    for (const MarkTarget& t : targets) {
        if (t.pPage) {
            (t.pPage->*t.set)(marks);
        }
    }
}

// The role's pages (simple info, role attribute, upgrade, strengthen, inlay) with one setter.
template <class Fill>
void RoleTargets(CInterface* p, MarkSetter set, Fill fill)
{
    // A page that does not exist gives a null entry, which HandMarks skips. The table is local, so
    // fill must use it during the call and not keep it.
    const MarkTarget t[] = {{p->GetSimpleInfoPage(), set},
                            {p->GetFreshRoleAttributePage(), set},
                            {p->GetEquipUpgradePage(), set},
                            {p->GetStrengthenEquipPage(), set},
                            {p->GetInlayPage(), set}};
    fill(t);
}

// The general's pages: the simple info's and the others' general setter, the
// equipment page's role setter.
template <class Fill>
void GeneralTargets(CInterface* p, MarkSetter general, MarkSetter own, Fill fill)
{
    // The simple info, upgrade, strengthen and inlay pages are also in RoleTargets. They get the
    // general setter here, so the general's list does not go through the setter that received the
    // role's.
    const MarkTarget t[] = {{p->GetSimpleInfoPage(), general},          {p->GetMilitaryOfficerEquipmentPage(), own},
                            {p->GetMilitaryOfficerAwakenPage(), general}, {p->GetMilitaryOfficerSkillPage(), general},
                            {p->GetEquipUpgradePage(), general},          {p->GetStrengthenEquipPage(), general},
                            {p->GetInlayPage(), general}};
    fill(t);
}

// A refresher the game's script defines in Lua runs after the marks.
void RunScriptRefresher(const char* pszName)
{
    CToLuaScript* pScript = GM()->GetGlobalScript();
    if (pScript && pScript->IsLuaFunction(pszName)) {
        pScript->ExecuteGlobalFunction(pszName);
    }
}

void RefreshEquipMarks()
{
    CPromptGuide* pPrompt = GM()->GetPromptGuide();
    CPlayer* pPlayer = GM()->GetMainPlayer();
    CInterface* pPages = Pages();
    if (!pPrompt || !pPlayer || !pPages) {
        return;
    }
    // The two features are tested separately. While one is closed its check does not run and no
    // list is handed out, so the pages are not told to clear earlier marks.
    const bool bUp = IsOpen(pPlayer, "UPGRADE_OPEN");
    const bool bStrengthen = IsOpen(pPlayer, "STRENGTHENING_OPEN");
    if (bUp) {
        // Mode 0 runs the check for the role; the same checks run with mode 1 for the general
        // further down.
        RoleTargets(pPages, &CEquipMarks::SetUpEquipId,
                    [&](const auto& t) { HandMarks(pPrompt, &CPromptGuide::IsCanUpEquip, 0, t); });
    }
    if (bStrengthen) {
        RoleTargets(pPages, &CEquipMarks::SetStrengeEquipId,
                    [&](const auto& t) { HandMarks(pPrompt, &CPromptGuide::IsCanStrengeEquip, 0, t); });
    }
    // The general's part needs both its main bar entry open and a general in the fight. Without
    // either, the awaken and skill checks at the end are skipped too.
    if (!IsOpen(pPlayer, "mainbar_hicon_10") || !pPlayer->GetCurrentFightGeneral()) {
        return;
    }
    if (bUp) {
        GeneralTargets(pPages, &CEquipMarks::SetWuJiangUpEquipId, &CEquipMarks::SetUpEquipId,
                       [&](const auto& t) { HandMarks(pPrompt, &CPromptGuide::IsCanUpEquip, 1, t); });
    }
    if (bStrengthen) {
        GeneralTargets(pPages, &CEquipMarks::SetWuJiangStrengeEquipId, &CEquipMarks::SetStrengeEquipId,
                       [&](const auto& t) { HandMarks(pPrompt, &CPromptGuide::IsCanStrengeEquip, 1, t); });
    }
    // Called for what they do inside the prompt guide; no result is used here.
    pPrompt->IsCurrentWuJiangWaken();
    pPrompt->IsCurrentWuJiangCanUpSkill();
}

void RefreshInlayMarks()
{
    CPromptGuide* pPrompt = GM()->GetPromptGuide();
    CPlayer* pPlayer = GM()->GetMainPlayer();
    CInterface* pPages = Pages();
    // Works like RefreshEquipMarks, but the whole refresh, the general's part included, depends on
    // MOSAIC_OPEN.
    if (!pPrompt || !pPlayer || !pPages || !IsOpen(pPlayer, "MOSAIC_OPEN")) {
        return;
    }
    RoleTargets(pPages, &CEquipMarks::SetInlayId,
                [&](const auto& t) { HandMarks(pPrompt, &CPromptGuide::IsCanInplayEquip, 0, t); });
    if (IsOpen(pPlayer, "mainbar_hicon_10") && pPlayer->GetCurrentFightGeneral()) {
        GeneralTargets(pPages, &CEquipMarks::SetWuJiangInlayId, &CEquipMarks::SetInlayId,
                       [&](const auto& t) { HandMarks(pPrompt, &CPromptGuide::IsCanInplayEquip, 1, t); });
    }
}

bool IsCrystal(const char* pszKey)
{
    static const char* const kWords[] = {"huoyanjingshi", "leitingjingshi", "bingshuangjingshi", "andujingshi"};
    for (const char* w : kWords) {
        // Matches the word anywhere in the key, so a key with something before or after it, such
        // as huoyanjingshi_2, counts too.
        if (std::strstr(pszKey, w)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Returns 1 as soon as one socket of the item in equipment position 1 holds an elemental crystal.
// No such item, no goods table or no match gives 0.
int CheckHaveJiShi()
{
    CPlayer* pPlayer = GM()->GetMainPlayer();
    const CGoods* pWeapon = pPlayer ? pPlayer->GetGoodsByPosInEquip(1) : nullptr;
    if (!pWeapon) {
        return 0;
    }
    // The gem sockets in order, then the weapon's own socket.
    static const int kSockets[] = {EGP_HOLE_GEM_1, EGP_HOLE_GEM_2, EGP_HOLE_GEM_3, EGP_HOLE_GEM_4, EGP_HOLE_GEM_5,
                                   EGP_HOLE_GEM_6, EGP_HOLE_GEM_7, EGP_HOLE_GEM_8, EGP_HOLE_WEAPEAN};
    const zConfigTable* pGoods = GetGoodsTable();
    for (int nSocket : kSockets) {
        if (!pWeapon->checkEGP(nSocket) || !pGoods) {
            continue;
        }
        const uint32_t nIndex = pWeapon->getEGP(nSocket);
        // A stored index of 0 means there is no gem to look up, so the goods table is not asked
        // for it.
        if (nIndex != 0 && IsCrystal(pGoods->cellindex("index", static_cast<int>(nIndex)))) {
            return 1;
        }
    }
    return 0;
}

RECTF GetBagStone()
{
    return RECTF{0.0f, 0.0f, 0.0f, 0.0f};
}

void GameManager::GetMoreSkill(bool bSixth)
{
    BeginSceneFlag = true;
    CPlayer* pPlayer = m_pMainPlayer;
    const uint32_t nOcc = pPlayer ? pPlayer->GetOcupation() : 0;
    // Skill ids by slot for occupations 1 and 2; the sixth entry is used when bSixth is set.
    // Occupation 1 without it gets 100, 1, 2, 4 and 9 in slots 0 to 4, and with it also 200 in
    // slot 5.
    static const int kOcc1[6] = {100, 1, 2, 4, 9, 200};
    static const int kOcc2[6] = {20, 23, 26, 24, 27, 202};
    const int* pSkills = nOcc == 1 ? kOcc1 : nOcc == 2 ? kOcc2 : nullptr;
    const int nSlots = bSixth ? 6 : 5;
    if (pSkills) {
        for (int i = 0; i < nSlots; ++i) {
            m_mapDemoSlots[i] = pSkills[i];
        }
    }
    // Goes through the slot map and not the table, so slots already in the map are marked as
    // learnt even when the occupation has no table. Slots without an entry are skipped.
    for (int i = 0; i < nSlots; ++i) {
        auto it = m_mapDemoSlots.find(i);
        if (it != m_mapDemoSlots.end()) {
            m_mapDemoLearnt[it->second] = 1;
        }
    }
    if (pPlayer) {
        pPlayer->CopySkillData(m_mapDemoLearnt, m_mapDemoSlots);
    }
}

void GameManager::ReMoveSkill()
{
    BeginSceneFlag = false;
    // Both maps are emptied before slot 0 is refilled, so none of the lent skills remain in what
    // is handed to ReMoveSkillData.
    m_mapDemoLearnt.clear();
    m_mapDemoSlots.clear();
    const uint32_t nOcc = m_pMainPlayer ? m_pMainPlayer->GetOcupation() : 0;
    if (nOcc == 2) {
        // The skill left in slot 0 is the first entry of the occupation's table in GetMoreSkill,
        // 20 here and 100 for occupation 1. Change both places together.
        m_mapDemoSlots[0] = 20;
    } else if (nOcc == 1) {
        m_mapDemoSlots[0] = 100;
    }
    if (m_pMainPlayer) {
        m_pMainPlayer->ReMoveSkillData(m_mapDemoLearnt, m_mapDemoSlots);
    }
}

void GetMoreSkill(bool bSixth)
{
    GM()->GetMoreSkill(bSixth);
}

void ReMoveSkill()
{
    GM()->ReMoveSkill();
}

void NoticeUseNewSkill(unsigned int nSkill, unsigned int nSlot)
{
    CMainScenePage* pHud = Pages() ? Pages()->GetMainScenePage() : nullptr;
    if (pHud) {
        pHud->NoticeUseNewSkill(nSkill, nSlot, vx::time::GetCurTime());
    }
}

void PreSkillInMasterTest()
{
    CMasterTestPage* pTest = Pages() ? Pages()->GetMasterTestPage() : nullptr;
    CPlayer* pPlayer = GM()->GetMainPlayer();
    if (!pTest || !pPlayer) {
        return;
    }
    // All six fight slots, the second basic skill of slot 5 included.
    for (int i = 0; i <= 5; ++i) {
        CMasterTestPage::tagChosenSkill* pSkill = pTest->GetSkillByIndex(i);
        // A skill id of -1 marks a slot with no skill chosen, so there is nothing to preload.
        if (pSkill && pSkill->nSkillID != -1) {
            pPlayer->PreLoadSkill(pSkill->nSkillID);
        }
    }
}

void FreshSkillUpgradePageSkill()
{
    CInterface* pPages = Pages();
    if (!pPages) {
        return;
    }
    CRoleSkillPage* pSkills = pPages->GetRoleSkillPage();
    // An open skill page is refreshed and ends the call. The notice and the button highlight on
    // the fight HUD are for the case that the page is not visible.
    if (pSkills && pSkills->IsVisible()) {
        pSkills->ReadPlayerOrdinarySkill(true);
        return;
    }
    CMainScenePage* pHud = pPages->GetMainScenePage();
    if (pHud && pHud->IsVisible()) {
        GM()->TNotify(10159, "#00ccff", "", "");
        // The remembered button indexes m_bSkillHighlight, so values outside 0 to 4 are kept out.
        // The notice above is shown either way.
        if (pHud->m_nRememberedSkillButton >= 0 && pHud->m_nRememberedSkillButton < 5) {
            pHud->m_bSkillHighlight[pHud->m_nRememberedSkillButton] = true;
        }
    }
}

void StartPageEffect(unsigned int nEffect)
{
    CEffectPage* pPage = Pages() ? Pages()->GetEffectPage() : nullptr;
    if (pPage) {
        pPage->StartEffect(nEffect, 0);
    }
}

void SetTaskAddMoney(int nMoney)
{
    GM()->SetTaskAddMoney(nMoney);
}

void RefrishEquipHint()
{
    // The marks are set first, so the script's refresher runs with the pages already up to date.
    // It is called even if RefreshEquipMarks returned early.
    RefreshEquipMarks();
    RunScriptRefresher("RefrishEquipHint");
}

void RefrishStone()
{
    // Same order as in RefrishEquipHint: the inlay marks first, then the script function, which
    // also runs while inlaying is still closed.
    RefreshInlayMarks();
    RunScriptRefresher("RefrishStone");
}
