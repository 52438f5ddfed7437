// General and growth-system messages: general star, skill and catalogue
// results, the formation and its attributes, the horcrux, the meridian
// acupoints and the idle fight with its stamina allowance. (The general
// update, sub-id 334, lives with the role data.)
//
// Index: generals · formation · horcrux · acupoints · idle fight

#include "game/GameManager.h"
#include "game/GameManagerMsg.h"

#include "data/zConfigDB.h"
#include "game/PageFunctions.h"
#include "interface/dungeons/GuaJiPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerIdentificationPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/growth/MeridianSystemPage.h"
#include "interface/results/ComResultPage.h"
#include "interface/results/SorcePage.h"
#include "net/MsgReader.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"

namespace {

using gmmsg::ReadOk;

// Every sub-id in this block is a key that InitGeneralMsgHandleFun maps to one handler, so a new
// message needs both a constant here and a line there.
constexpr uint32_t MSG_CGEX_GUAJI = 277;
constexpr uint32_t MSG_CGEX_GUAJI_SPEED = 279;
constexpr uint32_t MSG_CGEX_HORCRUX_INFO = 301;
constexpr uint32_t MSG_CGEX_HORCRUX_UPATE = 302;
constexpr uint32_t MSG_CGEX_HORCRUX_STEP = 303;
constexpr uint32_t MSG_CGEX_HORCRUX_CHANGE = 304;
constexpr uint32_t MSG_CGEX_GENERAL_UPGRADE_STAR = 330;
constexpr uint32_t MSG_CGEX_GENERAL_SKILL_UP = 331;
constexpr uint32_t MSG_CGEX_GENERAL_EQUIP_UPLEVEL = 332;
constexpr uint32_t MSG_CGEX_GENERAL_FIGHT_QUEST = 333;
constexpr uint32_t MSG_CGEX_GENERAL_COLLECT_REWARD = 335;
constexpr uint32_t MSG_CGEX_GENERAL_SCENE_END = 336;
constexpr uint32_t MSG_CGEX_GENERAL_FIGHT = 337;
constexpr uint32_t MSG_CGEX_GENERAL_CHANGE = 339;
constexpr uint32_t MSG_CGEX_ZHENFA_LIST = 341;
constexpr uint32_t MSG_CGEX_UPGRADE_ZHENFA = 342;
constexpr uint32_t MSG_CGEX_ZHENFA_ATTRIBUTE = 343;
constexpr uint32_t MSG_CGEX_UPDATEACUPOINTINFO = 361;
constexpr uint32_t MSG_CGEX_ADDACUPOINTEXP = 362;
constexpr uint32_t MSG_CG_ACUPOINT_LEVELUP = 363;

// The same colour in two forms: TNotify and TNotify3 are given the text form, TNoastL the numeric
// one. Change both together to keep notices and toasts alike.
constexpr const char* kNoticeColor = "#00ccff";
constexpr unsigned int kToastColor = 0x00CCFF;
// Two i32 values per entry: the formation list reads a pair for AddZhenFa, the attribute list a
// property id and its value.
constexpr size_t kFormationEntry = 8;
// Four 32-bit values per record: id, level, stage and experience, in that order.
constexpr size_t kAcupointRecord = 16;
// Where the horcrux ids start, one i32 each.
constexpr size_t kHorcruxIds = 30;

// The entry count at nCountAt when that many records of nSize bytes follow
// from nFirst; -1 (with a console line) otherwise.
int32_t CountedRecords(vx::net::MsgReader& reader, size_t nCountAt, size_t nFirst, size_t nSize, const char* pszName,
                       int nLen)
{
    const int32_t nCount = reader.I32(nCountAt);
    // The sign is tested before the cast, because a count of -1 would turn into 4294967295 as
    // uint32_t. Zero is a valid count, which is why failure is reported as -1 and callers test for
    // a negative result.
    if (nCount < 0 || !reader.RecordsFit(nFirst, static_cast<uint32_t>(nCount), nSize)) {
        vx::console::OutputEx(12, "%s: %d entries do not fit %d bytes\n", pszName, nCount, nLen);
        return -1;
    }
    return nCount;
}

}  // namespace

// Fills the table that ties each sub-id of this group to its member function. The handlers share a
// pattern: read the fields at fixed offsets, check that the reads were good, and only then touch
// the player or a page. Assigning through the subscript means that a second line with the same id
// would replace the first handler.
void GameManager::InitGeneralMsgHandleFun()
{
    m_mapMsgExHandleFun[MSG_CGEX_GUAJI] = &GameManager::HandleGuaJi;
    m_mapMsgExHandleFun[MSG_CGEX_GUAJI_SPEED] = &GameManager::HandleGuaJiSpeed;
    m_mapMsgExHandleFun[MSG_CGEX_HORCRUX_INFO] = &GameManager::HandleHorcruxInfo;
    m_mapMsgExHandleFun[MSG_CGEX_HORCRUX_UPATE] = &GameManager::HandleHorcruxUpate;
    m_mapMsgExHandleFun[MSG_CGEX_HORCRUX_STEP] = &GameManager::HandleHorcruxStep;
    m_mapMsgExHandleFun[MSG_CGEX_HORCRUX_CHANGE] = &GameManager::HandleHorcruxChange;
    m_mapMsgExHandleFun[MSG_CGEX_GENERAL_UPGRADE_STAR] = &GameManager::HandleGeneralUpgradeStar;
    m_mapMsgExHandleFun[MSG_CGEX_GENERAL_SKILL_UP] = &GameManager::HandleGeneralSkillUp;
    m_mapMsgExHandleFun[MSG_CGEX_GENERAL_EQUIP_UPLEVEL] = &GameManager::HandleGeneralEuipUpLevel;
    m_mapMsgExHandleFun[MSG_CGEX_GENERAL_FIGHT_QUEST] = &GameManager::HandleGeneralFightQuest;
    m_mapMsgExHandleFun[MSG_CGEX_GENERAL_COLLECT_REWARD] = &GameManager::HandleGeneralCollectReward;
    m_mapMsgExHandleFun[MSG_CGEX_GENERAL_SCENE_END] = &GameManager::HandleGeneralSceneEnd;
    m_mapMsgExHandleFun[MSG_CGEX_GENERAL_FIGHT] = &GameManager::HandleGeneralFight;
    m_mapMsgExHandleFun[MSG_CGEX_GENERAL_CHANGE] = &GameManager::HandleGeneralChange;
    m_mapMsgExHandleFun[MSG_CGEX_ZHENFA_LIST] = &GameManager::HandleZhenfalist;
    m_mapMsgExHandleFun[MSG_CGEX_UPGRADE_ZHENFA] = &GameManager::HandleUpgradeZhenfa;
    m_mapMsgExHandleFun[MSG_CGEX_ZHENFA_ATTRIBUTE] = &GameManager::HandleZhenFaAttribute;
    m_mapMsgExHandleFun[MSG_CGEX_UPDATEACUPOINTINFO] = &GameManager::HandleUpdateAcupointInfo;
    m_mapMsgExHandleFun[MSG_CGEX_ADDACUPOINTEXP] = &GameManager::HandleAddAcupointExp;
    m_mapMsgExHandleFun[MSG_CG_ACUPOINT_LEVELUP] = &GameManager::HandleAcupointLevelUP;
}

// ---- Generals ----

bool GameManager::HandleGeneralUpgradeStar(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nResult = reader.I32(14);
    // The field is read first and checked here, before its value counts for anything. A result
    // other than 1 ends in false with no notice to the player.
    if (!ReadOk(reader, "general star", nLen) || nResult != 1 || !m_pInterface) {
        return false;
    }
    CMilitaryOfficerAwakenPage* pAwaken = m_pInterface->GetMilitaryOfficerAwakenPage();
    if (!pAwaken) {
        return false;
    }
    // A name id of 0 leaves out only the notice; the animation below still starts.
    if (pAwaken->m_nGeneralNameID != 0) {
        // The format is a language text (downloadable): the checked formatter.
        char szLine[256];
        FormatCut(szLine, sizeof(szLine), vx::language::GetStringByID(11979),
                  vx::language::GetStringByID(pAwaken->m_nGeneralNameID));
        TNotify3(szLine, kNoticeColor);
    }
    pAwaken->StartAwakenAnimation();
    return true;
}

bool GameManager::HandleGeneralSkillUp(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nGeneral = reader.I32(10);
    const int32_t nSkill = reader.I32(14);
    CMilitaryOfficerSkillPage* pSkill = m_pInterface ? m_pInterface->GetMilitaryOfficerSkillPage() : nullptr;
    // A skill page that is missing or hidden drops the message before the sound, so nothing is
    // heard when there is nothing to refresh.
    if (!ReadOk(reader, "general skill", nLen) || !pSkill || !pSkill->IsVisible()) {
        return false;
    }
    PlayUiSoundEffect(9);
    pSkill->RefreshGeneralSkill(nGeneral, nSkill, true);
    return true;
}

bool GameManager::HandleGeneralEuipUpLevel(Cmd::t_NullCmd*, int)
{
    return true;
}

bool GameManager::HandleGeneralFightQuest(Cmd::t_NullCmd*, int)
{
    return true;
}

bool GameManager::HandleGeneralFight(Cmd::t_NullCmd*, int)
{
    return true;
}

bool GameManager::HandleGeneralCollectReward(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nGeneral = reader.I32(10);
    const int32_t nResult = reader.I32(14);
    if (!ReadOk(reader, "general catalogue", nLen)) {
        return false;
    }
    // A negative result is a refusal, but the message itself was read properly, so the player gets
    // a toast and the handler still answers true. Zero and above count as success.
    if (nResult < 0) {
        TNoastL(11964, kToastColor);
        return true;
    }
    // The player is credited before the page below reads its attributes again. Without a main
    // player the toast and the page refresh still happen.
    if (m_pMainPlayer) {
        m_pMainPlayer->AddCollectGeneralPropetry(nGeneral);
    }
    TNoastL(11963, kToastColor);
    if (CMilitaryOfficerIdentificationPage* pBook =
            m_pInterface ? m_pInterface->GetMilitaryOfficerIdentificationPage() : nullptr) {
        pBook->ReadAttributesData();
    }
    return true;
}

bool GameManager::HandleGeneralSceneEnd(Cmd::t_NullCmd*, int)
{
    OpenTally(2, 0, 40477, "", nullptr);
    return true;
}

bool GameManager::HandleGeneralChange(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nExp = reader.I32(10);
    // The experience is at offset 10 and the gain at 18; the four bytes at 14 between them are not
    // read.
    const int32_t nGained = reader.I32(18);
    // A gain of zero or less is treated like a bad message and never reaches the result page.
    if (!ReadOk(reader, "general experience", nLen) || nGained <= 0) {
        return false;
    }
    if (CSorcePage* pResult = m_pInterface ? m_pInterface->GetScorePage() : nullptr) {
        pResult->SetWuJiangEXP(nExp, nGained);
    }
    return true;
}

// ---- Formation ----

bool GameManager::HandleZhenfalist(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nInUse = reader.I32(10);
    // Offset 10 holds the value for SetZhenFaLevel, 14 the count and 18 the first entry. Three
    // entries therefore take up bytes 18 to 41.
    const int32_t nCount = CountedRecords(reader, 14, 18, kFormationEntry, "formation list", nLen);
    if (nCount < 0 || !m_pMainPlayer) {
        return false;
    }
    // The message carries the whole list, so the old one is dropped first, and a count of 0 leaves
    // it empty. This comes after the checks so that a message with a bad count leaves the current
    // formation as it was.
    m_pMainPlayer->CleanZhenFa();
    for (int32_t i = 0; i < nCount; ++i) {
        // For i = 2 this gives 18 + 2 * 8 = 34, so the pair is read at 34 and 38.
        const size_t nAt = 18 + static_cast<size_t>(i) * kFormationEntry;
        m_pMainPlayer->AddZhenFa(reader.I32(nAt), reader.I32(nAt + 4));
    }
    // Applied once the new entries are in, and before the page looks at the formation again.
    m_pMainPlayer->SetZhenFaLevel(nInUse);
    if (CMilitaryOfficerMainPage* pPage = m_pInterface ? m_pInterface->GetMilitaryOfficerMainPage() : nullptr) {
        pPage->DetectionGeneralLaw();
    }
    return true;
}

bool GameManager::HandleUpgradeZhenfa(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nResult = reader.I32(10);
    if (!ReadOk(reader, "formation upgrade", nLen)) {
        return false;
    }
    // Only a result of 1 is announced; other values pass silently and still return true. The
    // formation data is not changed here, since HandleZhenfalist is what replaces it.
    if (nResult == 1) {
        TNoastL(14089, kToastColor);
    }
    return true;
}

bool GameManager::HandleZhenFaAttribute(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nCount = CountedRecords(reader, 10, 14, kFormationEntry, "formation attributes", nLen);
    if (nCount < 0 || !m_pMainPlayer) {
        return false;
    }
    // Attributes are replaced as a whole, not merged: whatever this message does not list is gone
    // afterwards.
    m_pMainPlayer->CleanZhenFaProperty();
    for (int32_t i = 0; i < nCount; ++i) {
        const size_t nAt = 14 + static_cast<size_t>(i) * kFormationEntry;
        // Only the role's property ids name a property; others are skipped.
        const int32_t nProperty = reader.I32(nAt);
        // Both bounds are included. The raw number is tested before the cast, so AddZhenFaProperty
        // never gets an enum value from outside this range, and the loop goes on with the next
        // entry.
        if (nProperty < ERP_BASEHP || nProperty > ERP_BASE_RAGE) {
            continue;
        }
        m_pMainPlayer->AddZhenFaProperty(static_cast<ROLE_PROPERTY>(nProperty), reader.I32(nAt + 4));
    }
    return true;
}

// ---- Horcrux ----

bool GameManager::HandleHorcruxInfo(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    int32_t nValue[4];
    // Reads the four leading values at offsets 10, 14, 18 and 22. The id count follows at 26 and
    // the ids start at 30.
    for (size_t i = 0; i < 4; ++i) {
        nValue[i] = reader.I32(10 + 4 * i);
    }
    const int32_t nCount = CountedRecords(reader, 26, kHorcruxIds, 4, "horcrux", nLen);
    if (nCount < 0 || !m_pMainPlayer) {
        return false;
    }
    // A reference, so the assignments below change the player's own record. It is taken only after
    // the count has been checked, which keeps a bad message from leaving the record half updated.
    tagPlayerWing& horcrux = m_pMainPlayer->GetHorcrux();
    horcrux.curStep = nValue[0];
    horcrux.curLevel = nValue[1];
    horcrux.curExp = nValue[2];
    horcrux.curWing = nValue[3];
    horcrux.wingNum = nCount;
    // The ids sent are the complete set; without the clear, ids from an earlier message would stay
    // in it.
    horcrux.wingSet.clear();
    for (int32_t i = 0; i < nCount; ++i) {
        horcrux.wingSet.insert(reader.I32(kHorcruxIds + 4 * static_cast<size_t>(i)));
    }
    // Must stay last: the final properties are recomputed once the step, level and id set are all
    // in place.
    m_pMainPlayer->UpdatePlayerFinalProperty();
    return true;
}

bool GameManager::HandleHorcruxUpate(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nResult = reader.I32(10);
    if (!ReadOk(reader, "horcrux upgrade", nLen)) {
        return false;
    }
    // 1 means success and is silent. Any other value is itself passed on as the notice's text id,
    // in the place where HandleGuaJi passes fixed ids such as 120331.
    if (nResult != 1) {
        TNotify(nResult, kNoticeColor, "", "");
    }
    return true;
}

bool GameManager::HandleHorcruxStep(Cmd::t_NullCmd* pCmd, int nLen)
{
    // The step answer has the same layout, a result at offset 10, so both messages share one
    // handler. Failed reads of either are reported as "horcrux upgrade".
    return HandleHorcruxUpate(pCmd, nLen);
}

bool GameManager::HandleHorcruxChange(Cmd::t_NullCmd*, int)
{
    return true;
}

// ---- Acupoints ----

bool GameManager::HandleUpdateAcupointInfo(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGEX_UPDATEACUPOINTINFO\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nCount = CountedRecords(reader, 10, 14, kAcupointRecord, "MSG_CGEX_UPDATEACUPOINTINFO", nLen);
    CMeridianSystemPage* pPage = m_pInterface ? m_pInterface->GetMeridianSystemPage() : nullptr;
    // The records go straight to the meridian page and are not stored here, so without that page
    // they are dropped.
    if (nCount < 0 || !pPage) {
        return false;
    }
    for (int32_t i = 0; i < nCount; ++i) {
        const size_t nAt = 14 + static_cast<size_t>(i) * kAcupointRecord;
        // The message has level before stage, but SetAcupointInfo takes stage before level, hence
        // +8 ahead of +4. For i = 1 the record starts at 30: id from 30, stage from 38, level from
        // 34, experience from 42. The last argument is false for this bulk load and true for the
        // single record in ApplyAcupointRecord.
        pPage->SetAcupointInfo(static_cast<int>(reader.U32(nAt)), static_cast<int>(reader.U32(nAt + 8)),
                               static_cast<int>(reader.U32(nAt + 4)), static_cast<int>(reader.U32(nAt + 12)), false);
    }
    // Called after the loop, so the page already has the records when it opens. A count of 0 opens
    // it too.
    pPage->TrueOpen();
    return true;
}

// The acupoint record both acupoint answers carry (id, level, stage, experience
// from offset 10), handed to the meridian page.
bool GameManager::ApplyAcupointRecord(Cmd::t_NullCmd* pCmd, int nLen, const char* pszName)
{
    vx::console::OutputEx(10, "%s\n", pszName);
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwID = reader.U32(10);
    const uint32_t dwLevel = reader.U32(14);
    const uint32_t dwStage = reader.U32(18);
    const uint32_t dwExp = reader.U32(22);
    CMeridianSystemPage* pPage = m_pInterface ? m_pInterface->GetMeridianSystemPage() : nullptr;
    // All four fields are read before this one check, and none is used until it passes.
    if (!ReadOk(reader, pszName, nLen) || !pPage) {
        return false;
    }
    // Stage and level change places here as well, compared with their order in the message.
    pPage->SetAcupointInfo(static_cast<int>(dwID), static_cast<int>(dwStage), static_cast<int>(dwLevel),
                           static_cast<int>(dwExp), true);
    return true;
}

bool GameManager::HandleAddAcupointExp(Cmd::t_NullCmd* pCmd, int nLen)
{
    // The name passed along labels both the console line and a failed read, which keeps the two
    // answers apart in the log.
    return ApplyAcupointRecord(pCmd, nLen, "MSG_CGEX_ADDACUPOINTEXP");
}

bool GameManager::HandleAcupointLevelUP(Cmd::t_NullCmd* pCmd, int nLen)
{
    return ApplyAcupointRecord(pCmd, nLen, "MSG_CG_ACUPOINT_LEVELUP");
}

// ---- Idle fight ----

bool GameManager::HandleGuaJi(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nKind = reader.I32(10);
    const zConfigTable* pVip = celldb("viplist");
    // This check comes before the switch, so every kind needs the VIP table, the player and the
    // interface, even the two that only show a notice.
    if (!ReadOk(reader, "idle fight", nLen) || !pVip || !m_pMainPlayer || !m_pInterface) {
        return false;
    }
    switch (nKind) {
    case 1: {
        const int32_t nValue1 = reader.I32(14);
        const int32_t nValue2 = reader.I32(18);
        // Only kind 1 carries these two further values, so they get a second check here; the other
        // kinds may be shorter messages.
        if (!ReadOk(reader, "idle fight", nLen)) {
            return false;
        }
        const int nAll = pVip->cellToInt32(m_pMainPlayer->GetVipLevel(), "vitonhookalltime");
        const int nUsed = m_pMainPlayer->GetVarInt("VIT_ON_HOOK_TIME");
        // What is left of the VIP level's allowance, never below zero. With 120 allowed and 45
        // used it is 75; with 150 used, which can happen if the allowance shrinks, it is 0.
        const int nAllowance = nUsed >= nAll ? 0 : nAll - nUsed;
        CAAI& ai = m_pMainPlayer->GetAAI();
        ai.UpdateAnemy();
        ai.Lock();
        // Must come before the idle page opens, or it would hide that page as well.
        m_pInterface->HideAll();
        if (CGuaJiPage* pPage = m_pInterface->GetGuaJiPage()) {
            pPage->Open();
            pPage->SetParam(nAllowance, nValue1, nValue2);
        }
        // Runs even when there is no idle page, since the fight itself does not depend on it.
        m_pMainPlayer->BeginGuaJi();
        break;
    }
    case 2: {
        if (CGuaJiPage* pPage = m_pInterface->GetGuaJiPage()) {
            pPage->Close();
        }
        m_pInterface->ShowMainLoopPage();
        CComResultPage* pResult = m_pInterface->GetComResultPage();
        // The result page parses the raw message itself and is only queued as a popup if it
        // accepts the contents.
        if (pResult && pResult->SetResult(pCmd, nLen)) {
            AddPopDialog(pResult);
        }
        // Outside the condition above, so the idle fight ends even if the result could not be
        // shown.
        m_pMainPlayer->StopGuaJi();
        break;
    }
    // The two negative kinds only tell the player something; neither starts nor stops the fight.
    // Unknown kinds fall to the default, do nothing and also return true.
    case -2:
        TNotify(120331, kNoticeColor, "", "");
        break;
    case -1:
        TNotify(120330, kNoticeColor, "", "");
        break;
    default:
        break;
    }
    return true;
}

bool GameManager::HandleGuaJiSpeed(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nResult = reader.I32(10);
    if (!ReadOk(reader, "idle fight speed", nLen)) {
        return false;
    }
    // Here 0 is the value that raises a notice, unlike the handlers above where 1 marks success.
    // Any other result is silent.
    if (nResult == 0) {
        TNotify(120341, kNoticeColor, "", "");
    }
    return true;
}
