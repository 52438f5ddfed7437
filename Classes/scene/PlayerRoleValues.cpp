// The role's single values and small collections: role variables, currencies
// with their gain notices, experience and levels, VIP, friends, achievements
// and titles, mail headers, union, best scene scores and sign-in counters.

#include <cstring>
#include <ctime>

#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/dungeons/SceneSweepPage.h"
#include "interface/framework/GamePromptPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/generals/PartnerSystemPage.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/MyTrainUnionInfoPage.h"
#include "net/RoleCommand.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"

namespace {

// Inclusive: the VIP table is read for rows 0 to 15, and a timed level above 15 is cut back to it.
constexpr uint32_t kMaxVipLevel = 15;

// May return null, so callers test the result before asking it for a page.
CInterface* Pages()
{
    return gm::GetInterface();
}

}  // namespace

// ---- Role variables ----

void CPlayer::StoreVar(const char* pszName, json_t* pValue)
{
    // operator[] creates the entry on first use, and an empty strName marks it as new, so the
    // clash test below skips it. StoreVar takes over the caller's reference to pValue; callers
    // must not release it afterwards.
    tagVarEntry& entry = m_mapVar[vx::math::MathHash(pszName)];
    if (!entry.strName.empty() && entry.strName != pszName) {
        // Two names of one hash are one variable: say so, the later one wins.
        vx::console::OutputEx(12, "role variable \"%s\" shares its hash with \"%s\"\n", pszName,
                              entry.strName.c_str());
    }
    // The entry holds one reference, so the value being replaced is released before the pointer is
    // overwritten. json_decref ignores null.
    json_decref(entry.pValue);
    entry.pValue = pValue;
    entry.strName = pszName;
}

// Returns a borrowed pointer, usable until the variable is stored again or deleted. The lookup
// goes by hash alone; the stored name is not compared.
const json_t* CPlayer::FindVar(const char* pszName) const
{
    if (!pszName) {
        return nullptr;
    }
    const auto it = m_mapVar.find(vx::math::MathHash(pszName));
    return it == m_mapVar.end() ? nullptr : it->second.pValue;
}

void CPlayer::ClearVars()
{
    for (auto& entry : m_mapVar) {
        // The map holds raw pointers, so each reference is dropped here before clear() discards
        // the entries.
        json_decref(entry.second.pValue);
    }
    m_mapVar.clear();
}

int CPlayer::GetVarInt(const char* pszName) const
{
    const json_t* pValue = FindVar(pszName);
    // A missing variable, a JSON null and a string all read as 0; the string "12" is not parsed
    // into 12. Use HasVar to tell a missing variable from a stored 0.
    return json_is_number(pValue) ? jsonnum::ToInt32(pValue) : 0;
}

// The text belongs to the stored JSON value and dies with it when the variable is replaced or
// deleted. Null means missing or not a string, so a variable written by SaveVarInt gives null
// here.
const char* CPlayer::GetVar(const char* pszName) const
{
    return json_string_value(FindVar(pszName));
}

// Returns its own copy, which outlives later changes to the variable, with "" in place of GetVar's
// null.
std::string CPlayer::GetVarString(const char* pszName) const
{
    const char* psz = GetVar(pszName);
    return psz ? psz : "";
}

// Tests presence, not content: a variable stored by SaveVarEmpty counts, although GetVarInt gives
// 0 and GetVar gives null for it.
bool CPlayer::HasVar(const char* pszName) const
{
    return pszName && m_mapVar.count(vx::math::MathHash(pszName)) != 0;
}

void CPlayer::SaveVarInt(const char* pszName, int nValue)
{
    if (pszName) {
        // Removing the old entry first means StoreVar meets an empty stored name, so an integer
        // write does not print the shared-hash message.
        DelVar(pszName);
        StoreVar(pszName, json_integer(nValue));
    }
}

void CPlayer::SaveVarString(const char* pszName, const char* pszValue)
{
    if (pszName) {
        // The nocheck form skips the UTF-8 test, so text in another encoding is stored too instead
        // of yielding null. The text is copied before StoreVar releases the old value, which lets
        // a caller pass what GetVar returned for the same name.
        StoreVar(pszName, json_string_nocheck(pszValue ? pszValue : ""));
    }
}

void CPlayer::SaveVarEmpty(const char* pszName)
{
    if (pszName) {
        StoreVar(pszName, json_null());
    }
}

void CPlayer::DelVar(const char* pszName)
{
    if (!pszName) {
        return;
    }
    const auto it = m_mapVar.find(vx::math::MathHash(pszName));
    if (it != m_mapVar.end()) {
        // Release first: after the erase the pointer is no longer reachable.
        json_decref(it->second.pValue);
        m_mapVar.erase(it);
    }
}

// Hands the text and number to the named script function and does not touch m_mapVar. The result 1
// means that a script was present and the call was made, not that the function succeeded.
int CPlayer::StoreLuaVarValue(const char* pszFunction, const char* pszText, int nValue)
{
    if (!GetLuaScript()) {
        return 0;
    }
    ExcuteScriptFunction(pszFunction, pszText, nValue);
    return 1;
}

// ---- Currencies ----

void CPlayer::SetMoney(uint32_t v, bool bNotify)
{
    // v is the new total, not an amount to add: going from 100 to 130 is a gain of 30. The test
    // also keeps the unsigned subtraction from wrapping; a fall or an equal value only updates the
    // field.
    if (v > m_roleProperty.money) {
        const uint32_t dwGain = v - m_roleProperty.money;
        // The scene total and the prompt page get the gain even when bNotify is false; the flag
        // silences only the notice.
        m_dwSceneMoney += dwGain;
        if (bNotify) {
            T_TNotify2(NOTIFYTYPE_GOLD, static_cast<int>(dwGain));
        }
        if (CPromptPage* pPrompt = Pages() ? Pages()->GetPromptPage() : nullptr) {
            pPrompt->Setgoldnum(static_cast<int>(dwGain));
        }
    }
    m_roleProperty.money = v;
}

namespace {

// Shared body of the four setters below. The gain is worked out before dwField is overwritten, and
// a fall is stored without a notice. SetMoney stands apart because it also feeds the scene total
// and the prompt page.
void Gain(uint32_t& dwField, uint32_t v, bool bNotify, NOTIFYTYPE eKind)
{
    if (v > dwField && bNotify) {
        T_TNotify2(eKind, static_cast<int>(v - dwField));
    }
    dwField = v;
}

}  // namespace

void CPlayer::SetGold(uint32_t v, bool bNotify)
{
    Gain(m_roleProperty.gold, v, bNotify, NOTIFYTYPE_LANZHUAN);
}

void CPlayer::SetCritters(uint32_t v, bool bNotify)
{
    Gain(m_roleProperty.critters, v, bNotify, NOTIFYTYPE_CRITTERS);
}

void CPlayer::SetEssence(uint32_t v, bool bNotify)
{
    Gain(m_roleProperty.essence, v, bNotify, NOTIFYTYPE_LIFE);
}

void CPlayer::SetEnergy(uint32_t v, bool bNotify)
{
    Gain(m_roleProperty.energy, v, bNotify, NOTIFYTYPE_ENERGY);
}

// ---- Experience and levels ----

int CPlayer::AddExp(int nValue)
{
    // Experience is one 64-bit number held in two 32-bit halves, so they are joined before adding
    // to carry between them: high 0, low 0xFFFFFFFF plus 1 becomes high 1, low 0.
    uint64_t qwExp = (static_cast<uint64_t>(m_roleProperty.exphigh) << 32) | m_roleProperty.explow;
    // Widening through int64_t extends the sign, so a negative nValue subtracts: high 1, low 0
    // with -1 becomes high 0, low 0xFFFFFFFF.
    qwExp += static_cast<uint64_t>(static_cast<int64_t>(nValue));
    m_roleProperty.explow = static_cast<uint32_t>(qwExp);
    m_roleProperty.exphigh = static_cast<uint32_t>(qwExp >> 32);
    T_TNotify2(NOTIFYTYPE_EXP, nValue);
    return 1;
}

void CPlayer::SetExp(uint32_t v, bool bNotify)
{
    // With a non-zero high half the old total is above any 32-bit v, so the change cannot be a
    // gain and the low halves must not be compared alone.
    if (m_roleProperty.exphigh == 0 && v > m_roleProperty.explow) {
        const uint32_t dwGain = v - m_roleProperty.explow;
        m_dwSceneExp += dwGain;
        if (bNotify) {
            T_TNotify2(NOTIFYTYPE_EXP, static_cast<int>(dwGain));
        }
    }
    // Both halves must be written before CheckLevelUP, which reads them to decide on the level.
    m_roleProperty.explow = v;
    m_roleProperty.exphigh = 0;
    // At most one level per experience change; a larger gain levels up on later changes.
    CheckLevelUP();
}

namespace {

// Gives 0 when the table is not available. CheckLevelUP reads that 0 as "no further level", so a
// missing table cannot raise the role.
int LevelExp(int nRow, const char* pszColumn)
{
    const zConfigTable* pTable = GetLevelExpTable();
    return pTable ? pTable->cellToInt32(static_cast<uint32_t>(nRow), pszColumn) : 0;
}

}  // namespace

// Reads the same cell that CheckLevelUP compares with: at level 10 it is EXPTOTAL of row 11.
// GetCurEXP and GetPreEXP read rows 10 and 9 of that column.
int CPlayer::GetNextEXP() const
{
    return LevelExp(m_nLevel + 1, "EXPTOTAL");
}

int CPlayer::GetCurEXP() const
{
    return LevelExp(m_nLevel, "EXPTOTAL");
}

int CPlayer::GetPreEXP() const
{
    return LevelExp(m_nLevel - 1, "EXPTOTAL");
}

int CPlayer::GetUpNeedEXP() const
{
    return LevelExp(m_nLevel, "EXPNEED");
}

void CPlayer::SetRoleLevel(int nLevel)
{
    // Done before the checks below, so the level and the values SetLevel derives from it are
    // applied even when the pages or the task table are missing.
    SetLevel(nLevel);
    CInterface* pPages = Pages();
    CMiniMapPage* pTracker = pPages ? pPages->GetMiniMapPage() : nullptr;
    CGamePromptPage* pPrompt = pPages ? pPages->GetGamePromptPage() : nullptr;
    const zConfigTable* pTask = GetTaskTable();
    if (m_mainTask.id < 1 || !pTracker || !pTask) {
        return;
    }
    // A turned-in main task whose next task the new level opens.
    const int nNext = pTask->cellToInt32(static_cast<uint32_t>(m_mainTask.id), "NEXTTASKID");
    // All conditions must hold together. With a finished main task whose next task has TLEVEL 15
    // and AUTOACCEPT 1, level 15 opens it and level 14 does not.
    const bool bOpens = m_mainTask.state == 4 && nNext >= 1 &&
                        pTask->cellToInt32(static_cast<uint32_t>(nNext), "AUTOACCEPT") >= 1 &&
                        pTask->cellToInt32(static_cast<uint32_t>(nNext), "TLEVEL") <= nLevel;
    for (int i = 0; i < 3 && bOpens; ++i) {
        if (pTracker->GetCurQuestId(i) != -1 && pPrompt) {
            pPrompt->DoGamePromptGuide(nNext, "autoaddnewtask");
        }
    }
}

int CPlayer::CheckLevelUP()
{
    // Raises the role by one level at most and returns 1 if it did. If row 10 has EXPTOTAL 5000, a
    // level 9 role goes up at 5000 but not at 4999. A non-zero high half exceeds every 32-bit
    // requirement.
    const uint32_t dwNeed = static_cast<uint32_t>(LevelExp(m_nLevel + 1, "EXPTOTAL"));
    if (dwNeed == 0 || (m_roleProperty.exphigh == 0 && m_roleProperty.explow < dwNeed)) {
        return 0;
    }
    const int nLevel = m_nLevel + 1;
    // The level is applied first, so the page refresh, guides and script call that follow work
    // with the new one.
    SetRoleLevel(nLevel);
    if (CLuaActivityPage* pBar = Pages() ? Pages()->GetLuaActivityPage() : nullptr) {
        pBar->DetectLuaActivityPage();
    }
    GameManager* pManager = GameManager::GetInstance();
    pManager->SetIsRenderLevelUp(true);
    CGamePromptPage* pPrompt = Pages() ? Pages()->GetGamePromptPage() : nullptr;
    CScene* pScene = GetCurrentScene();
    const int nSceneID = pScene ? pScene->GetSceneID() : 0;
    CInterface* pPages = Pages();
    // The level guide is held back while one of these pages is visible. Pages that do not exist
    // stay null in the array and are skipped in the loop.
    const vx::ui::Dialog* pBlocking[4] = {
        pPages ? pPages->GetSceneSweepPage() : nullptr, pPages ? pPages->GetCustomsSelectPage() : nullptr,
        pPages ? pPages->GetNewSceneSelectPage() : nullptr, pPages ? pPages->GetEndlessTrialPage() : nullptr};
    bool bPageOpen = false;
    for (const vx::ui::Dialog* pPage : pBlocking) {
        bPageOpen = bPageOpen || (pPage && pPage->IsVisible());
    }
    // The guide starts only in the main loop, with no other guide running, no blocking page open
    // and the role in one of these two scenes. The task prompt and the script call further down do
    // not depend on this test.
    if (pPrompt && pManager->GetGameState() == E_MAINLOOP && !pManager->GetGuideState() && !bPageOpen &&
        (nSceneID == 1000 || nSceneID == 1115)) {
        if (const zConfigTable* pGuide = GetLevelGuideTable()) {
            const char* pszVar = pGuide->cell(static_cast<uint32_t>(nLevel), "Val");
            // Val names a role variable that switches the guide off: it runs while the variable is
            // below 1, which includes one that was never stored. An empty cell means no guide for
            // this level.
            if (*pszVar && GetVarInt(pszVar) < 1) {
                pPrompt->DoGamePromptGuide(pGuide->cell(static_cast<uint32_t>(nLevel), "FunctionName"), "");
            }
        }
    }
    // Keyed by the level just reached; a TaskID of 0 means that this level adds no quest.
    if (const zConfigTable* pTask = GetLevelTaskTable()) {
        const int nTaskID = pTask->cellToInt32(static_cast<uint32_t>(nLevel), "TaskID");
        if (nTaskID != 0 && pPrompt) {
            pPrompt->DoGamePromptGuide("s_addquest", nTaskID);
        }
    }
    if (GetLuaScript()) {
        char szJson[128];
        vx::format::Format(szJson, sizeof(szJson), "{\"level\":%d}", nLevel);
        ExcuteScriptFunction("role_levelup", szJson);
    }
    return 1;
}

// ---- VIP ----

int CPlayer::GetVipRowFor(uint32_t dwVipExp) const
{
    const zConfigTable* pVip = GetVipListTable();
    int nLevel = 0;
    // Keeps the last row whose threshold is reached and stops at the first one above dwVipExp, so
    // vipvalue must rise from row to row. With thresholds 0, 100 and 300, 250 points give row 1.
    // The result is 0 without a table.
    for (uint32_t r = 0; pVip && r <= kMaxVipLevel && pVip->row(r); ++r) {
        if (pVip->cellToUInt32(r, "vipvalue") > dwVipExp) {
            break;
        }
        nLevel = static_cast<int>(r);
    }
    return nLevel;
}

void CPlayer::CalVipLevel()
{
    const zConfigTable* pVip = GetVipListTable();
    if (!pVip) {
        return;
    }
    const uint32_t dwEarned = static_cast<uint32_t>(GetVipRowFor(m_roleProperty.vipexp));
    const int nTime = GetVarInt("DW_TIME_VIP_LEVEL");
    // A negative variable counts as 0 and a large one as 15, so the timed level stays within the
    // range that GetVipRowFor can return.
    const uint32_t dwTime = nTime < 0 ? 0 : (static_cast<uint32_t>(nTime) > kMaxVipLevel ? kMaxVipLevel : nTime);
    // Both branches are in seconds, the unit compared with DW_GET_VIP_TIME; the local clock, in
    // microseconds, serves only when there is no manager.
    const int64_t nNow = g_pManager ? g_pManager->GetServiceTimeUN() : cc::clock::NowMicros() / 1000000;
    // The timed level applies only if it beats the earned one and has not run out. Earned 3 and
    // timed 5 give 5 before the end time and 3 from that moment on, once this method is called
    // again.
    const bool bTimed = dwEarned < dwTime && nNow < static_cast<int64_t>(GetVarInt("DW_GET_VIP_TIME"));
    m_roleProperty.viplevel = bTimed ? dwTime : dwEarned;
    // Must follow the assignment of viplevel, which selects the row.
    m_roleProperty.maxvit = pVip->cellToUInt32(m_roleProperty.viplevel, "maxvit");
    if (const zConfigTable* pVit = GetRolevitTable()) {
        m_roleProperty.vitadd = pVit->cellToUInt32(static_cast<uint32_t>(m_nLevel), "vitadd");
    }
}

// maxvit depends on the VIP level and vitadd on the role level, so both are read again after the
// base class has taken the new level. Without a table the old value stays.
void CPlayer::SetLevel(int nLevel, bool bSummoned)
{
    CShape::SetLevel(nLevel, bSummoned);
    if (const zConfigTable* pVip = GetVipListTable()) {
        m_roleProperty.maxvit = pVip->cellToUInt32(m_roleProperty.viplevel, "maxvit");
    }
    if (const zConfigTable* pVit = GetRolevitTable()) {
        m_roleProperty.vitadd = pVit->cellToUInt32(static_cast<uint32_t>(nLevel), "vitadd");
    }
}

void CPlayer::SetVipExp(uint32_t v)
{
    // Stored first, because CalVipLevel derives the level from this field.
    m_roleProperty.vipexp = v;
    CalVipLevel();
}

int CPlayer::GetIsTimeVip() const
{
    const int nTime = GetVarInt("DW_TIME_VIP_LEVEL");
    // Compares with the level earned by points rather than with viplevel, which may already hold
    // the timed level: with earned 3 and timed 5 in force, 5 > 5 would wrongly deny it.
    return nTime > 0 && nTime > GetVipRowFor(m_roleProperty.vipexp) ? 1 : 0;
}

int CPlayer::GetBuyPhysicalStrengthCost() const
{
    const zConfigTable* pVip = GetVipListTable();
    const CPlayer* pMain = gm::GetMainPlayer();
    if (!pVip || !pMain) {
        return 0;
    }
    // Row and purchase count come from the main player, not from this object. The price grows with
    // each purchase today: with firstbuygold 20, goldadd 10 and TODAY_BUY 2 it is 40.
    const uint32_t dwRow = pMain->GetVipLevel();
    return pVip->cellToInt32(dwRow, "firstbuygold") + pMain->GetVarInt("TODAY_BUY") * pVip->cellToInt32(dwRow, "goldadd");
}

float CPlayer::GetRecoverAddon() const
{
    const zConfigTable* pVip = GetVipListTable();
    return pVip ? pVip->cellToFloat(m_roleProperty.viplevel, "recoveradd") : 0.0f;
}

// ---- Friends ----

int CPlayer::AddFriend(bool bOnline, int nLevel, int nRoleID, int nOcc, int nOccLevel, const char* pszName, int nPower)
{
    s_friend f;
    f.roleid = nRoleID;
    std::strncpy(f.name, pszName ? pszName : "", sizeof(f.name) - 1);
    f.level = nLevel;
    f.online = bOnline;
    f.occ = nOcc;
    f.occlevel = nOccLevel;
    f.power = nPower;
    // A known id has its whole entry replaced, so the sceneid and lastofflinetime recorded by
    // OnLineFirendUpDate are not carried over.
    m_mapFriend[nRoleID] = f;
    return 1;
}

void CPlayer::RemoveFriend(int nRoleID)
{
    m_mapFriend.erase(nRoleID);
}

// The pointer leads into the map, so writes through it change the stored friend, as both update
// methods do. It must not be kept after RemoveFriend for that id.
s_friend* CPlayer::GetFriend(int nRoleID)
{
    const auto it = m_mapFriend.find(nRoleID);
    return it == m_mapFriend.end() ? nullptr : &it->second;
}

int CPlayer::GetFrinedId(const char* pszName) const
{
    // A linear search with an exact, case-sensitive comparison. A null name matches nothing and
    // gives -1.
    for (const auto& entry : m_mapFriend) {
        if (pszName && std::strcmp(entry.second.name, pszName) == 0) {
            return entry.first;
        }
    }
    return -1;
}

int CPlayer::OnlineUpdate(int nLevel, int nRoleID, bool bOnline)
{
    // Updates existing friends only: an unknown id is not added, and the result 0 tells the caller
    // so.
    s_friend* pFriend = GetFriend(nRoleID);
    if (!pFriend) {
        return 0;
    }
    pFriend->online = bOnline;
    pFriend->level = nLevel;
    pFriend->roleid = nRoleID;
    return 1;
}

void CPlayer::OnLineFirendUpDate(int nLevel, bool bOnline, int nRoleID, int nSceneID, int nOccLevel, int nLastOffline)
{
    if (s_friend* pFriend = GetFriend(nRoleID)) {
        pFriend->level = nLevel;
        pFriend->online = bOnline;
        pFriend->sceneid = nSceneID;
        pFriend->occlevel = nOccLevel;
        pFriend->lastofflinetime = nLastOffline;
    }
}

// ---- Achievements and titles ----

int CPlayer::GetAchpoint()
{
    // A negative count is corrected in the field itself, not just in the result, which is why this
    // getter is not const.
    m_nAchPoint = m_nAchPoint < 0 ? 0 : m_nAchPoint;
    return m_nAchPoint;
}

int CPlayer::GetAchState(int nID) const
{
    const auto it = m_mapAchieve.find(nID);
    // -1 means the role has no record of this achievement.
    return it == m_mapAchieve.end() ? -1 : it->second.state;
}

int CPlayer::IsHaveAchCanGet() const
{
    const zConfigTable* pTable = GetAchimentTable();
    if (!pTable) {
        return 0;
    }
    for (const auto& row : pTable->rows()) {
        // Rows with a positive hidetype never count, even if their reward is waiting.
        if (pTable->cellToInt32(row.first.c_str(), "hidetype") > 0) {
            continue;
        }
        const auto it = m_mapAchieve.find(pTable->cellToInt32(row.first.c_str(), "achid"));
        // The role needs a record in state 2 with nreward still 0; one such achievement is enough
        // to answer 1.
        if (it != m_mapAchieve.end() && it->second.state == 2 && it->second.nreward == 0) {
            return 1;
        }
    }
    return 0;
}

void CPlayer::AddTitle(const stUseTitle* pTitle)
{
    if (pTitle) {
        // The terminator is forced in a copy, leaving the caller's record untouched. It has to be
        // there before szTitle is used as the map key, or the key would read past the array. A
        // title already held is replaced.
        stUseTitle copy = *pTitle;
        copy.szTitle[sizeof(copy.szTitle) - 1] = '\0';
        m_mapTitle[copy.szTitle] = copy;
    }
}

stUseTitle* CPlayer::GetTitle(const char* pszTitle)
{
    if (!pszTitle) {
        return nullptr;
    }
    const auto it = m_mapTitle.find(pszTitle);
    return it == m_mapTitle.end() ? nullptr : &it->second;
}

void CPlayer::DelTitle(const char* pszTitle)
{
    // A null name is turned into end(), so it leaves by the same exit as an unknown title.
    const auto it = pszTitle ? m_mapTitle.find(pszTitle) : m_mapTitle.end();
    if (it == m_mapTitle.end()) {
        return;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    // Only removing the title currently worn sends the command; other titles are just erased.
    if (pMain && std::strcmp(pszTitle, m_curTitle.szTitle) == 0) {
        Cmd::stTitleOffCmd cmd;
        std::memset(&cmd, 0, sizeof(cmd));
        cmd.head.head.byCmd = 1;
        cmd.head.head.byParam = 143;
        gm::CutUtf8(pszTitle, cmd.szTitle, sizeof(cmd.szTitle));
        cmd.dwOn = 1;
        pMain->SendCmdToMe(&cmd.head.head, sizeof(cmd));
    }
    // Erased last, because pszTitle may point into this very entry when it came from GetTitle.
    m_mapTitle.erase(it);
}

void CPlayer::ScreenShowTitle()
{
    m_mapShowTitle.clear();
    const zConfigTable* pTable = GetTitleTable();
    // One winner per titletype. Values 5 and 9 in type 1 and 3 in type 2 show the 9 and the 3.
    // Without a table every title falls under type 0, so a single one is shown.
    std::map<int, const stUseTitle*> best;
    for (const auto& entry : m_mapTitle) {
        const int nType = pTable ? pTable->cellToInt32(entry.first.c_str(), "titletype") : 0;
        // A reference into the map, null the first time a type is met; assigning to it updates the
        // winner directly.
        const stUseTitle*& pBest = best[nType];
        // The strict comparison keeps the title met first when two values are equal.
        if (!pBest || entry.second.dwValue > pBest->dwValue) {
            pBest = &entry.second;
        }
    }
    for (const auto& entry : best) {
        const char* pszKey = entry.second->szTitle;
        MTITLE shown;
        if (pTable) {
            shown.iconid = pTable->cellToInt32(pszKey, "iconid");
            shown.imagesetid = pTable->cellToInt32(pszKey, "imagesetid");
            shown.titletype = pTable->cellToInt32(pszKey, "titletype");
            shown.titletypepos = pTable->cellToInt32(pszKey, "titletypepos");
        }
        m_mapShowTitle[pszKey] = shown;
    }
}

int CPlayer::syscTitle()
{
    CPlayer* pMain = gm::GetMainPlayer();
    size_t nCount = 0;
    for (const auto& entry : m_mapTitle) {
        // This test must stay the same as the one in the copy loop below: the count sizes the
        // buffer, and a looser test there would write past its end.
        nCount += entry.second.dwState == 2 ? 1 : 0;
    }
    // Sized from the count: the header and n records of 136 bytes.
    std::vector<char> buffer(sizeof(Cmd::stSyncTitleCmd) + nCount * sizeof(stUseTitle), 0);
    Cmd::stSyncTitleCmd* pCmd = reinterpret_cast<Cmd::stSyncTitleCmd*>(buffer.data());
    pCmd->head.head.byCmd = 1;
    pCmd->head.head.byParam = 145;
    pCmd->dwPlayerID = pMain ? pMain->GetID() : 0;
    // Tells how many records follow the header. With no title in state 2 the message is still
    // sent, as a header with count 0.
    pCmd->dwCount = static_cast<uint32_t>(nCount);
    size_t nOffset = sizeof(Cmd::stSyncTitleCmd);
    for (const auto& entry : m_mapTitle) {
        if (entry.second.dwState == 2) {
            std::memcpy(buffer.data() + nOffset, &entry.second, sizeof(stUseTitle));
            nOffset += sizeof(stUseTitle);
        }
    }
    gm::sendMsgAround(&pCmd->head.head, static_cast<int>(buffer.size()));
    return 1;
}

// ---- Mail, union, map scores, sign-in ----

void CPlayer::addmail(const stMailTitle* pHeader)
{
    if (!pHeader) {
        return;
    }
    // A mail with a known id replaces its header. Counting afresh over the whole map, rather than
    // adding one, keeps repeated mails from being counted twice.
    m_mapMail[pHeader->nMailID] = *pHeader;
    // The prompt checks count the unread mails (32-bit read flag at 108).
    unsigned int nUnread = 0;
    for (const auto& entry : m_mapMail) {
        uint32_t dwRead = 0;
        // Copied bytewise, so the read does not depend on alignment or on the type declared at
        // that place.
        std::memcpy(&dwRead, reinterpret_cast<const unsigned char*>(&entry.second) + 108, sizeof(dwRead));
        nUnread += dwRead == 0 ? 1 : 0;
    }
    if (CPromptGuide* pGuide = gm::GetPromptGuide()) {
        pGuide->SetMailListNoReadNumber(nUnread);
    }
}

int CPlayer::syscUnion()
{
    CPlayer* pMain = gm::GetMainPlayer();
    Cmd::stSyncUnionCmd cmd;
    // Clears the whole command first, so bytes not set below go out as zero.
    std::memset(&cmd, 0, sizeof(cmd));
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 146;
    cmd.dwPlayerID = pMain ? pMain->GetID() : 0;
    // Sends the name as SetUnionMyInfo left it, already cut or replaced by the formatted text.
    cmd.info = m_union;
    gm::sendMsgAround(&cmd.head.head, sizeof(cmd));
    return 1;
}

void CPlayer::SetUnionMyInfo(const Cmd::stUnionPlayerInfo* pInfo)
{
    if (!pInfo) {
        return;
    }
    // Takes all fields at once; the steps below then rewrite only the name in the role's copy.
    m_union = *pInfo;
    // The name as a whole-character text of at most 127 bytes.
    char szName[sizeof(pInfo->szUnionName) + 1] = {};
    // The buffer is zeroed and one byte longer than the field, so a name that fills the field
    // without a terminator still ends properly for CutUtf8.
    std::memcpy(szName, pInfo->szUnionName, sizeof(pInfo->szUnionName));
    gm::CutUtf8(szName, m_union.szUnionName, sizeof(m_union.szUnionName));
    // For nKind 1 with a class or degree of at least 1, the received name gives way to a text
    // built from the two numbers. The degree is passed before the class, and the language text
    // must expect them in that order.
    if (m_union.nKind == 1 && (m_union.nClass >= 1 || m_union.nDegree >= 1)) {
        // The format is a language text (downloadable): the checked formatter.
        if (vx::format::Format(m_union.szUnionName, sizeof(m_union.szUnionName), vx::language::GetStringByID(100181),
                               m_union.nDegree, m_union.nClass) < 0) {
            // A failed format leaves an empty name instead of a partial one.
            m_union.szUnionName[0] = '\0';
        }
    }
}

// Map 3, scene 12 gives 3012. Keys are distinct only while nScene stays within 0 to 999: map 1,
// scene 1000 would share 2000 with map 2, scene 0. Unsigned arithmetic makes large values wrap
// instead of overflowing a signed int.
int CPlayer::MapScoreKey(int nMap, int nScene)
{
    return static_cast<int>(static_cast<uint32_t>(nMap) * 1000u + static_cast<uint32_t>(nScene));
}

int CPlayer::SaveMapScore(int nMap, int nScene, int nScore)
{
    const int nKey = MapScoreKey(nMap, nScene);
    const auto it = m_mapMapScore.find(nKey);
    if (it == m_mapMapScore.end()) {
        m_mapMapScore[nKey] = tagMapFinishItem{nMap, nScene, nScore};
    } else if (nScore > it->second.score) {
        // Only a better score is kept; an equal or lower one changes nothing, and the result is 1
        // either way.
        it->second.score = nScore;
    }
    return 1;
}

// -1 stands for a scene with no saved score, which keeps it distinct from a score of 0.
int CPlayer::GetMapScrore(int nMap, int nScene) const
{
    const auto it = m_mapMapScore.find(MapScoreKey(nMap, nScene));
    return it == m_mapMapScore.end() ? -1 : it->second.score;
}

int CPlayer::GetSignNum() const
{
    const int nDay = GetVarInt("S_DAY");
    if (GetVarInt("SIGN_DAY") > 0) {
        return nDay;
    }
    // Gives the day to follow in a cycle of 28: 0 becomes 1, 27 becomes 28, and 28 starts again at
    // 1. A positive SIGN_DAY returns the stored day unchanged above.
    return nDay == 0 || nDay > 27 ? 1 : nDay + 1;
}

int CPlayer::GetCSignNum() const
{
    const int nDay = GetVarInt("C_SIGN_DAY");
    if (GetVarInt("FC_SIGN_DAY") > 0) {
        return nDay;
    }
    // A copy, so setting the clock to midnight does not affect the manager's time.
    std::tm midnight = GameManager::GetInstance()->GetServiceTime();
    midnight.tm_hour = 0;
    midnight.tm_min = 0;
    midnight.tm_sec = 0;
    const int64_t nMidnight = static_cast<int64_t>(std::mktime(&midnight));
    // The run continues only if LAST_SGIN_TIME is exactly 86400 seconds before today's midnight,
    // so it has to hold a midnight itself. A stored day of 4 then gives 5; any other distance
    // restarts at 1.
    return nMidnight - GetVarInt("LAST_SGIN_TIME") == 86400 ? nDay + 1 : 1;
}

int CPlayer::GetzzdID() const
{
    const zConfigTable* pTable = GetSpiderCavesTable();
    if (!pTable) {
        return 0;
    }
    for (const auto& row : pTable->rows()) {
        // The first row that the level opens is returned, so the order of rows() decides when
        // several are open. The result is the row's key read as a number, or 0 if none is open.
        if (m_nLevel >= pTable->cellToInt32(row.first.c_str(), "OpenLevel")) {
            return std::atoi(row.first.c_str());
        }
    }
    return 0;
}

// ---- Union pages and the ladder page ----

int CPlayer::GetUnionMemberNum() const
{
    CInterface* pPages = Pages();
    if (!pPages) {
        return 0;
    }
    // The pages are asked in a fixed order and the first visible one supplies the number, even if
    // another is open too. With none visible the result is 0.
    const CPartnerSystemPage* pPartner = pPages->GetPartnerSystemPage();
    if (pPartner && pPartner->IsVisible()) {
        // The partner list is counted with one added; the two member lists below are taken as they
        // are.
        return static_cast<int>(pPartner->m_vPartners.size()) + 1;
    }
    const CMyGameUnionInfoPage* pUnion = pPages->GetMyGameUnionInfoPage();
    if (pUnion && pUnion->IsVisible()) {
        return static_cast<int>(pUnion->m_vMemberList.size());
    }
    const CMyTrainUnionInfoPage* pTrain = pPages->GetMyTrainUnionInfoPage();
    if (pTrain && pTrain->IsVisible()) {
        return static_cast<int>(pTrain->m_vMemberList.size());
    }
    return 0;
}

int CPlayer::GetFirstUnionMemIsFree() const
{
    const CPartnerSystemPage* pPartner = Pages() ? Pages()->GetPartnerSystemPage() : nullptr;
    // Answers 0 whenever the page is missing or hidden, so 0 does not prove that the first player
    // is busy.
    return pPartner && pPartner->IsVisible() && pPartner->GetFirstPlayerIsFree() ? 1 : 0;
}

int CPlayer::GetIsCanChallengeLadder() const
{
    CHighLadderChallengePage* pLadder = Pages() ? Pages()->GetHighLadderChallengePage() : nullptr;
    // The order matters: the remaining fights are asked for only after FreshFightWaitTime has
    // returned true.
    return pLadder && pLadder->FreshFightWaitTime() && pLadder->GetCurHaveFightTime() > 0 ? 1 : 0;
}
