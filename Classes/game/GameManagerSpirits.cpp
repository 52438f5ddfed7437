// Spirit and elf messages: the companion spirit's lineage (extended sub-ids
// 1-12 and 43) and the elves collection (259-264), plus the server clock
// (1/117) that turns the elves' cruise end times into game-clock times.
// Every field is read through vx::net::MsgReader; a message that does not
// hold its fields or records gives a console line and changes nothing.

#include "game/GameManager.h"

#include <jansson.h>

#include <algorithm>
#include <cstring>

#include "LuaInterface/ToLuaScript.h"
#include "data/zConfigDB.h"
#include "interface/framework/GamePromptPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/ElfLineageMainPage.h"
#include "interface/growth/ElvesAnimationPage.h"
#include "interface/growth/ElvesAttributePage.h"
#include "interface/growth/ElvesFeedingPage.h"
#include "interface/growth/ElvesLStarPage.h"
#include "interface/growth/ElvesMapPage.h"
#include "interface/growth/ElvesMianPage.h"
#include "net/MsgReader.h"
#include "net/RoleCommand.h"
#include "platform/CCClock.h"
#include "scene/Effect.h"
#include "scene/Player.h"
#include "scene/Spirit.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"

namespace {

// Turns server messages into changes of the main player's spirit and elf data and of the interface
// pages that show them. InitSpiritMsgHandleFun has to register the handlers before a message can
// reach them. A handler that uses fields reads them first, asks the reader once whether they were
// all there, and only then changes state, so a short message leaves no half-done update. Elf
// records pass through ReadSprite into BuildElvesData, which joins them with the config tables
// into one page entry. Spirit changes end in a refresh of the player's final properties where they
// can alter the role's attributes.
constexpr uint8_t MSG_GET_SERVER_TIME = 117;
constexpr unsigned int kToastColour = 52479;  // #00ccff
// An elf record: thirteen 32-bit values.
constexpr size_t kSpriteRecord = 52;
// The record count is a 32-bit value at offset 14, so the first record starts right behind it at
// 18.
constexpr size_t kSpriteFirst = 18;
// Two 32-bit values at 14 and 18 come before the single record of a lotto message, which puts it
// at 22.
constexpr size_t kLottoRecord = 22;

// Reads one record field by field from nOffset; the last field starts at 48 and ends at 52, which
// is kSpriteRecord. A new field needs both the offsets here and that size changed. Nothing is
// checked here: the caller tests the reader, either before with Has() or afterwards with Ok().
Cmd::tagGetSpriteData::Sprite ReadSprite(vx::net::MsgReader& reader, size_t nOffset)
{
    Cmd::tagGetSpriteData::Sprite s;
    s.id = reader.U32(nOffset);
    s.type = reader.I32(nOffset + 4);
    s.lv = reader.I32(nOffset + 8);
    s.lvexp = reader.U32(nOffset + 12);
    s.lvallexp = reader.U32(nOffset + 16);
    s.star = reader.I32(nOffset + 20);
    s.starexp = reader.U32(nOffset + 24);
    s.starallexp = reader.U32(nOffset + 28);
    s.state = reader.U32(nOffset + 32);
    s.character = reader.I32(nOffset + 36);
    s.cruiseid = reader.I32(nOffset + 40);
    s.cruisestate = reader.I32(nOffset + 44);
    s.nextcruisetime = reader.U32(nOffset + 48);
    return s;
}

// Goods types that mark a cruise reward as equipment.
bool IsEquipGoodsType(int nType)
{
    // The types 4, 8 and 9 lie between the ranges and are not equipment, nor is anything below 1
    // or above 13.
    return (nType >= 1 && nType <= 3) || (nType >= 5 && nType <= 7) || (nType >= 10 && nType <= 13);
}

// A language text used as a column-name pattern, formatted with one number.
const char* ColumnName(char* pszOut, size_t nSize, int nTextID, uint32_t dwValue)
{
    // A failed format leaves an empty column name instead of whatever the buffer held. The result
    // is the caller's own buffer, so it stays usable only as long as that buffer does.
    if (vx::format::Format(pszOut, nSize, vx::language::GetStringByID(nTextID), static_cast<int>(dwValue)) < 0) {
        pszOut[0] = '\0';
    }
    return pszOut;
}

// A float attribute as an int, held inside the int range (the server's level
// and star scale the table values without bound); NaN is 0.
int ToInt(float f)
{
    // NaN is the one value that differs from itself. It must be caught first, because both range
    // tests below are false for it and it would reach the cast.
    if (!(f == f)) {
        return 0;
    }
    // 2147483520 is the largest float below 2 to the power 31, where neighbouring floats are 128
    // apart. Casting a float outside the int range is undefined, so the bounds are tested before
    // the cast.
    if (f >= 2147483520.0f) {
        return 2147483520;
    }
    if (f <= -2147483648.0f) {
        // The lowest int is written as a subtraction because 2147483648 does not fit an int
        // literal.
        return -2147483647 - 1;
    }
    return static_cast<int>(f);
}

// The twelve attributes of an elf from its sprite_new row and the factor T.
void ElfAttributes(const zConfigTable* pSprite, uint32_t dwID, float fT, uint32_t dwL,
                   CElvesMianPage::ELVESDATA& e)
{
    const float fL = static_cast<float>(dwL);
    // Scaled by T: HP, MP, attack and the two recoveries.
    const struct {
        // Each pair ties a column to the field it fills, so another attribute with the same
        // formula needs just one more pair.
        const char* pszColumn;
        int* pValue;
    } scaled[] = {{"HP", &e.nHP}, {"MP", &e.nMP}, {"attack", &e.nAttack}, {"HP_recover", &e.nHPRecover},
                  {"MP_recover", &e.nMPRecover}};
    for (const auto& c : scaled) {
        const int32_t nV = pSprite->cellToInt32(dwID, c.pszColumn);
        *c.pValue = nV != 0 ? ToInt(fT * static_cast<float>(nV)) : 0;
    }
    // Scaled by T with L added.
    const struct {
        const char* pszColumn;
        int* pValue;
    } raised[] = {{"defense", &e.nDefense}, {"crit", &e.nCrit}, {"duck", &e.nDuck},
                  {"kangbaoji", &e.nKangBaoJi}, {"hit", &e.nHit}};
    for (const auto& c : raised) {
        // With T 1.5 and L 10, a cell of 100 gives 160, while a cell of 0 gives 0 and not 10.
        const int32_t nV = pSprite->cellToInt32(dwID, c.pszColumn);
        *c.pValue = nV != 0 ? ToInt(fT * static_cast<float>(nV) + fL) : 0;
    }
    const int32_t nAdd = pSprite->cellToInt32(dwID, "baojiadd");
    // The value goes through ToInt although the field is a float, so its fraction is cut: with T
    // 1.5, a cell of 5 and L 2, 9.5 becomes 9.0.
    e.fBaoJiAdd = nAdd != 0 ? static_cast<float>(ToInt(fT * static_cast<float>(nAdd) + fL)) : 0.0f;
    const int32_t nDef = pSprite->cellToInt32(dwID, "baojidef");
    e.fBaoJiDef = nDef != 0 ? static_cast<float>(ToInt(fT * static_cast<float>(nDef) + fL)) : 0.0f;
}

// The model effect of an elf entry, from its spritebook row.
CEffect* ElfModel(const zConfigTable* pBook, uint32_t dwID)
{
    // The effect is made with new and handed over as a bare pointer, so whoever calls this decides
    // who deletes it.
    CEffect* pModel = new CEffect();
    pModel->SetEffectType(4);
    pModel->SetEffectLife(-1);
    pModel->SetModelID(pBook->cellToUInt32(dwID, "MODELID"));
    pModel->SetScale(pBook->cellToFloat(dwID, "SPIRITSCALE"));
    pModel->SetAnimScale(1.0f);
    pModel->SetDirAngle(pBook->cellToFloat(dwID, "DIRANGLE"));
    pModel->SetPosXYZ(pBook->cellToFloat(dwID, "PosX"), pBook->cellToFloat(dwID, "PosY"), 0.0f);
    pModel->ShowGroup(0, pBook->cellToInt32(dwID, "GROUPLEVEL"));
    // The attached effect may not come about; its angle and group are then skipped and the model
    // is returned without it.
    if (CEffect* pAttached = pModel->AddEffect(pBook->cellToUInt32(dwID, "EFFECT"), 1000, 11)) {
        pAttached->AmendTypeFixAngle(pBook->cellToFloat(dwID, "ROTATIONANGLE"));
        pAttached->ShowGroup(0, pBook->cellToInt32(dwID, "EFFECTGROUPLEVEL"));
    }
    return pModel;
}

// The public script's star task check with the spirit's level.
void SpiritStarTaskCheck(GameManager& manager, int nValue)
{
    // The level is read from the spirit at the time of the call, so a handler that changes the
    // level must store it before calling this. Without a player, spirit or script the check is
    // left out. The value is the new stage after a full spirit update and 0 from the other
    // handlers.
    CPlayer* pPlayer = manager.GetMainPlayer();
    CSpirit* pSpirit = pPlayer ? pPlayer->GetSpirit() : nullptr;
    CToLuaScript* pScript = manager.GetGlobalScript(GameManager::GLOBAL_SCRIPT_PUBLIC);
    if (pSpirit && pScript) {
        pScript->call("CheckSpiritStarTask", nValue, pSpirit->GetCurrentLevel(), 0);
    }
}

// The page can be missing even when the interface exists, so callers test the result before each
// use.
CElfLineageMainPage* SpiritPage(GameManager& manager)
{
    CInterface* pPages = manager.GetInterface();
    return pPages ? pPages->GetElfLineageMainPage() : nullptr;
}

// 2 (learnt) and 12 (upgraded): the same steps but the role refresh.
bool SpiritSkillMessage(GameManager& manager, Cmd::t_NullCmd* pCmd, int nLen, bool bLearn)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int nIndex = reader.I32(10);
    const int nRead = reader.I32(14);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "spirit skill: %d bytes do not hold the skill\n", nLen);
        return false;
    }
    // A level is kept within what any skill table can name.
    const int nLevel = std::clamp(nRead, 0, CSpirit::kMaxSkillLevel);
    if (nLevel != nRead) {
        vx::console::OutputEx(12, "spirit skill %d: level %d held at %d\n", nIndex, nRead, nLevel);
    }
    CPlayer* pPlayer = manager.GetMainPlayer();
    if (!pPlayer) {
        return false;
    }
    CElfLineageMainPage* pPage = SpiritPage(manager);
    if (CSpirit* pSpirit = pPlayer->GetSpirit()) {
        bLearn ? pSpirit->LearnSkill(nIndex, nLevel) : pSpirit->UpdateSkill(nIndex, nLevel);
        // This comes after the skill change and passes the spirit's present stage and level, as
        // neither changes with a skill.
        if (pPage) {
            pPage->SetSpiritAttribute(pSpirit->GetCurrentStage(), pSpirit->GetCurrentLevel(), 0);
        }
    }
    manager.TNoastL(bLearn ? 11285 : 11286, kToastColour);
    if (pPage) {
        pPage->SetSkillLevl(nIndex, nLevel);
        // The sum is worked out after the new skill level is set on the page, so that it can take
        // it in.
        pPage->CalculateSpiritAttribute();
    }
    // An upgrade ends without this refresh; only a newly learnt skill brings the player's final
    // properties up to date here.
    if (bLearn) {
        pPlayer->UpdatePlayerFinalProperty();
    }
    return true;
}

}  // namespace

void GameManager::InitSpiritMsgHandleFun()
{
    // The clock message is registered by its own number in the plain table, while the others go by
    // sub-id into the extended one. Assigning the same id again would replace the earlier handler,
    // so the ids must stay distinct.
    m_msgHandleFun[MSG_GET_SERVER_TIME] = &GameManager::HandleGetServerTime;
    m_mapMsgExHandleFun[1] = &GameManager::HandleOpenSpiritInterface;
    m_mapMsgExHandleFun[2] = &GameManager::HandleSpiritSkillStudy;
    m_mapMsgExHandleFun[3] = &GameManager::HandleUpdateSpiritInfo;
    m_mapMsgExHandleFun[4] = &GameManager::HandleEatEquipment;
    m_mapMsgExHandleFun[5] = &GameManager::HandleAddSpiritExp;
    m_mapMsgExHandleFun[6] = &GameManager::HandleSpiritStageUP;
    m_mapMsgExHandleFun[7] = &GameManager::HandleSpiritMountSkill;
    m_mapMsgExHandleFun[11] = &GameManager::HandleSpiritLevelUP;
    m_mapMsgExHandleFun[12] = &GameManager::HandleSpiritSkillUP;
    m_mapMsgExHandleFun[43] = &GameManager::HandleAddSpirit;
    m_mapMsgExHandleFun[259] = &GameManager::HandleGetSpriteData;
    m_mapMsgExHandleFun[260] = &GameManager::HandleSpriteFeed;
    m_mapMsgExHandleFun[261] = &GameManager::HandleSpriteCruise;
    m_mapMsgExHandleFun[262] = &GameManager::HandleSpriteState;
    m_mapMsgExHandleFun[263] = &GameManager::HandleSpriteLotto;
    m_mapMsgExHandleFun[264] = &GameManager::HandleSpriteEssence;
}

// ---- Server clock ----

void GameManager::FreshServiceTime(unsigned int dwServerTime)
{
    // The server's time is kept beside the local clock reading of the same moment. The two belong
    // together: changing one alone would shift the time reckoned from them.
    m_dwServerTimeAtSync = dwServerTime;
    // Microseconds are cut to whole seconds, so 5900000 is stored as 5.
    m_dwLocalTimeAtSync = static_cast<uint32_t>(cc::clock::NowMicros() / 1000000);
}

bool GameManager::HandleGetServerTime(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GET_SERVER_TIME\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // The time sits at offset 6, whereas the fields read from the extended messages start no
    // earlier than 10.
    const uint32_t dwTime = reader.U32(6);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_GET_SERVER_TIME: %d bytes, no time\n", nLen);
        return false;
    }
    FreshServiceTime(dwTime);
    return true;
}

// ---- Spirit lineage ----

bool GameManager::HandleOpenSpiritInterface(Cmd::t_NullCmd*, int)
{
    vx::console::OutputEx(10, "MSG_CGEX_OPENSPIRITINTERFACE\n");
    // No field is read; the result only tells whether there is a main player.
    return m_pMainPlayer != nullptr;
}

bool GameManager::HandleAddSpiritExp(Cmd::t_NullCmd*, int)
{
    vx::console::OutputEx(10, "MSG_CGEX_ADDSPIRITEXP\n");
    // The experience itself is not taken from this message; as above, the result only reports the
    // main player.
    return m_pMainPlayer != nullptr;
}

bool GameManager::HandleSpiritSkillStudy(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGEX_SPIRITSKILLSTUDY\n");
    return SpiritSkillMessage(*this, pCmd, nLen, true);
}

bool GameManager::HandleSpiritSkillUP(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SPIRIT_UPDATESKILL\n");
    return SpiritSkillMessage(*this, pCmd, nLen, false);
}

bool GameManager::HandleUpdateSpiritInfo(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGEX_UPDATESPIRITINFO\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // The record is filled before the check, but it is local, so a short message drops it without
    // effect.
    CElfLineageMainPage::_SPIRIT_ rec;
    rec.nSpiritID = reader.I32(10);
    rec.nPower = reader.I32(14);
    rec.nAttack = reader.I32(18);
    rec.nDefense = reader.I32(22);
    rec.nHP = reader.I32(26);
    rec.nMP = reader.I32(30);
    rec.nExp = reader.I32(34);
    rec.nLevel = reader.I32(38);
    rec.nStageCap = reader.I32(42);
    // The sixteen bytes from 46 to 61 are passed over without being read, so the offsets jump from
    // 42 to 62.
    rec.nSpecialSkillLevel = reader.I32(62);
    rec.nStage = reader.I32(66);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CGEX_UPDATESPIRITINFO: %d bytes do not hold the spirit\n", nLen);
        return false;
    }
    if (!m_pMainPlayer) {
        return false;
    }
    // The page takes the whole record, including power, attack and the other values that the
    // spirit object below is not given.
    if (CElfLineageMainPage* pPage = SpiritPage(*this)) {
        pPage->RefreshSpiritInformation(rec);
    }
    if (CSpirit* pSpirit = m_pMainPlayer->GetSpirit()) {
        // The guide gets the model shown until now and the new one, so it has to run before
        // SetModelID overwrites the old id.
        if (CGamePromptPage* pPrompt = m_pInterface ? m_pInterface->GetGamePromptPage() : nullptr) {
            pPrompt->DoGamePromptGuide("JingLingModelChangeEffect", static_cast<int>(pSpirit->GetModelID()),
                                       rec.nSpiritID);
        }
        // The spirit id of the message doubles as the model id.
        pSpirit->SetModelID(static_cast<uint32_t>(rec.nSpiritID));
        pSpirit->SetCurrentExp(static_cast<uint32_t>(rec.nExp));
        pSpirit->SetCurrentLevel(rec.nLevel);
        pSpirit->SetCurrentStage(rec.nStage);
        // Runs after the level and stage are set, since the check reads the level back from the
        // spirit.
        SpiritStarTaskCheck(*this, rec.nStage);
    }
    m_pMainPlayer->UpdatePlayerFinalProperty();
    return true;
}

bool GameManager::HandleEatEquipment(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGEX_EATEQUIPMENT\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // The page and the spirit receive this same value; nothing is added to the experience held
    // before.
    const uint32_t dwExp = reader.U32(14);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CGEX_EATEQUIPMENT: %d bytes, no experience\n", nLen);
        return false;
    }
    if (!m_pMainPlayer) {
        return false;
    }
    TNoastL(11271, kToastColour);
    if (CElfLineageMainPage* pPage = SpiritPage(*this)) {
        pPage->BackpackDataRead(static_cast<int>(dwExp));
    }
    if (CSpirit* pSpirit = m_pMainPlayer->GetSpirit()) {
        // The check follows the new experience, so that a script looking at the spirit meets its
        // updated state.
        pSpirit->SetCurrentExp(dwExp);
        SpiritStarTaskCheck(*this, 0);
    }
    return true;
}

int GameManager::SpiritStageAnimation(int nNewStage)
{
    // Stages 2 to 5 map to the animations 2016 to 2019, so stage 3 gives 2017. A stage outside
    // that range gives 0.
    return nNewStage >= 2 && nNewStage <= 5 ? 2014 + nNewStage : 0;
}

// The spirit's stage can only rise through this message. An equal or lower stage skips the
// animation and the spirit update, yet the page still gets the message's values and the text is
// still shown.
bool GameManager::HandleSpiritStageUP(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGEX_SPIRITSTAGEUP\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int nStageA = reader.I32(10);
    const int nStageB = reader.I32(18);
    const int nStage = reader.I32(22);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CGEX_SPIRITSTAGEUP: %d bytes do not hold the stage\n", nLen);
        return false;
    }
    if (!m_pMainPlayer) {
        return false;
    }
    CElfLineageMainPage* pPage = SpiritPage(*this);
    CSpirit* pSpirit = m_pMainPlayer->GetSpirit();
    if (pSpirit && nStage > pSpirit->GetCurrentStage()) {
        if (pPage) {
            // The spirit still holds the old stage here, and the page needs it together with the
            // new stage's animation, so this must come before SetCurrentStage.
            pPage->SetSkillSeqAnim(pSpirit->GetCurrentStage(), SpiritStageAnimation(nStage));
        }
        pSpirit->SetCurrentStage(nStage);
        SpiritStarTaskCheck(*this, 0);
        // The page is tested anew because the spirit is updated with or without it.
        if (pPage) {
            pPage->SetSpiritAttribute(nStage, pSpirit->GetCurrentLevel(), 1);
        }
    }
    if (pPage) {
        // The stage goes to the page before the two calls that work out and bring over its
        // attributes.
        pPage->SetSpiritStage(nStage, nStageA, nStageB);
        pPage->CalculateSpiritAttribute();
        pPage->AttributeSynchronization();
    }
    TNoastL(11273, kToastColour);
    m_pMainPlayer->UpdatePlayerFinalProperty();
    return true;
}

bool GameManager::HandleSpiritMountSkill(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGEX_SPIRITMOUNTSKILL\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int nFirst = reader.I32(10);
    const int nSecond = reader.I32(14);
    const int32_t nResult = reader.I32(18);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CGEX_SPIRITMOUNTSKILL: %d bytes do not hold the result\n", nLen);
        return false;
    }
    CSpirit* pSpirit = m_pMainPlayer ? m_pMainPlayer->GetSpirit() : nullptr;
    if (!m_pMainPlayer) {
        return false;
    }
    // A result of 0 or less changes nothing and shows no text, but the message still counts as
    // handled.
    if (pSpirit && nResult > 0) {
        // The two values are handed over in the opposite order to the one they have in the
        // message.
        pSpirit->SkillEquipment(nSecond, nFirst);
        TNoastL(11277, kToastColour);
    }
    return true;
}

// Takes the new level to the page first, then to the spirit, and recalculates last. The page and
// the spirit are each optional, but a main player is required.
bool GameManager::HandleSpiritLevelUP(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SPIRIT_LEVELUP\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int nLevel = reader.I32(10);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CG_SPIRIT_LEVELUP: %d bytes, no level\n", nLen);
        return false;
    }
    if (!m_pMainPlayer) {
        return false;
    }
    CElfLineageMainPage* pPage = SpiritPage(*this);
    if (pPage) {
        pPage->SetSpiritLevel(nLevel);
    }
    if (CSpirit* pSpirit = m_pMainPlayer->GetSpirit()) {
        if (pPage) {
            // The level comes from the message, not from the spirit, which still holds the old one
            // until SetCurrentLevel below.
            pPage->SetSpiritAttribute(pSpirit->GetCurrentStage(), nLevel, 0);
        }
        pSpirit->SetCurrentLevel(nLevel);
        SpiritStarTaskCheck(*this, 0);
    }
    if (pPage) {
        pPage->CalculateSpiritAttribute();
    }
    m_pMainPlayer->UpdatePlayerFinalProperty();
    return true;
}

// Builds or refreshes the spirit from JSON text. The text is parsed before a spirit is created, so
// broken JSON does not leave an empty new one behind.
bool GameManager::HandleAddSpirit(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_ADDSPIRIT\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // The text runs from 14 to its zero or the end of the command.
    const size_t nRoom = reader.Size() > 14 ? reader.Size() - 14 : 0;
    // The room is worked out with a guard because the sizes are unsigned: a command of 20 bytes
    // leaves 6 for the text, while one of 14 or fewer leaves 0 instead of wrapping to a huge
    // number.
    const std::string strText = reader.Text(14, nRoom);
    if (!reader.Ok() || !m_pMainPlayer) {
        return false;
    }
    // Parsing goes by length and needs no closing zero. With flags of 0, jansson accepts just an
    // object or array as the root and refuses text left over after it.
    json_t* pRoot = json_loadb(strText.data(), strText.size(), 0, nullptr);
    if (!pRoot) {
        vx::console::OutputEx(12, "MSG_CG_ADDSPIRIT: the spirit is not JSON\n");
        return false;
    }
    if (!m_pMainPlayer->GetSpirit()) {
        m_pMainPlayer->NewSprit();
    }
    m_pMainPlayer->GetSpirit()->json_decode(pRoot);
    // json_loadb returned a new reference, so it is released here once the spirit has read it.
    json_decref(pRoot);
    m_pMainPlayer->UpdatePlayerFinalProperty();
    return true;
}

// ---- Elves ----

namespace {

// Fills the elf entry from the record and the elf tables; an entry the main
// page holds keeps its model effect, another gets a new one. False (nothing
// filled) when a table is missing.
bool BuildElvesData(GameManager& manager, const Cmd::tagGetSpriteData::Sprite& s, CElvesMianPage::ELVESDATA& e)
{
    const zConfigTable* pBook = GetSpritebookNewTable();
    const zConfigTable* pSprite = GetSpriteNewTable();
    const zConfigTable* pUp = GetSpriteupNewTable();
    if (!pBook || !pSprite || !pUp) {
        return false;
    }
    const uint32_t dwID = s.id;
    CInterface* pPages = manager.GetInterface();
    CElvesMianPage* pMain = pPages ? pPages->GetElvesMianPage() : nullptr;
    const CElvesMianPage::ELVESDATA* pHeld = pMain ? pMain->GetElvesData(dwID) : nullptr;
    // The entry is wiped because the caller may reuse it. The cruise end and the reward fields are
    // filled under conditions below, so an earlier elf's values would otherwise show through.
    e = CElvesMianPage::ELVESDATA();
    e.dwID = dwID;
    e.nModelID = pBook->cellToInt32(dwID, "MODELID");
    e.nGroupLevel = pBook->cellToInt32(dwID, "GROUPLEVEL");
    // The character value is both the grade shown and the row of the upgrade table used for the
    // factor further down.
    e.nGrade = s.character;
    e.dwStar = static_cast<uint32_t>(s.star);
    e.nMaxStar = pBook->cellToInt32(dwID, "MAXSTAR");
    e.nNameID = pBook->cellToInt32(dwID, "ORIGNAMEID");
    e.dwSerial = static_cast<uint32_t>(s.type);
    e.nDescribeID = pBook->cellToInt32(dwID, "DESCRIBEID");
    e.nAcquireID = pBook->cellToInt32(dwID, "ACQUIREID");
    // Just a state of exactly 1 sets the flag; other non-zero states leave it off.
    e.bFlag = s.state == 1;
    e.nCruiseID = s.cruiseid;
    e.dwLevel = static_cast<uint32_t>(s.lv);
    e.nMaxLevel = pBook->cellToInt32(dwID, "MAXLEVEL");
    e.dwValue12 = s.lvexp;
    e.dwValue16 = s.lvallexp;
    e.dwValue24 = s.starexp;
    e.dwValue28 = s.starallexp;
    const int64_t nNow = manager.GetServiceTimeUN();
    // Server times are in seconds and the game clock runs in milliseconds. An end at 1060 with the
    // server at 1000 gives the present game time plus 60000. An end already reached leaves the
    // field as the wipe set it.
    if (nNow < static_cast<int64_t>(s.nextcruisetime)) {
        e.dwCruiseEnd = vx::time::GetCurTime() + static_cast<uint32_t>((s.nextcruisetime - nNow) * 1000);
    }
    if (e.nCruiseID != 0) {
        const zConfigTable* pCruise = GetSpritecruiseNewTable();
        // The reward text is empty when the cruise table is missing or its cell gives null, as a
        // std::string must not be built from null.
        const char* pszReward = pCruise ? pCruise->cell(static_cast<uint32_t>(e.nCruiseID), "rewards") : "";
        e.strCruiseReward = pszReward ? pszReward : "";
        // The goods key is the reward text up to its count.
        const std::string strGoods = e.strCruiseReward.substr(0, e.strCruiseReward.find_first_of(":@"));
        // For a reward text such as 1001:5 the key is 1001; a text with neither separator is used
        // whole, since substr takes npos as up to the end.
        if (const zConfigTable* pGoods = GetGoodsTable()) {
            e.nRewardNameID = pGoods->cellToInt32(strGoods.c_str(), "nameid");
            const int nQuality = pGoods->cellToInt32(strGoods.c_str(), "pinzhi");
            // A quality above 4 is shown as 0, so 4 stays 4 and 5 becomes 0.
            e.nRewardQuality = nQuality > 4 ? 0 : nQuality;
            e.nRewardIconID = pGoods->cellToInt32(strGoods.c_str(), "iconid");
            e.nRewardImageSetID = pGoods->cellToInt32(strGoods.c_str(), "imagesetid");
            e.bRewardEquip = IsEquipGoodsType(pGoods->cellToInt32(strGoods.c_str(), "goodstype"));
        }
    }
    char szStar[64];
    char szLevel[64];
    // The factor T is the sum of two cells in the same row: one column is named by the star, the
    // other by the level. A star and level giving 1.0 and 0.5 make T 1.5.
    const float fA = pUp->cellToFloat(static_cast<uint32_t>(s.character),
                                      ColumnName(szStar, sizeof(szStar), 10539, static_cast<uint32_t>(s.star)));
    const float fB = pUp->cellToFloat(static_cast<uint32_t>(s.character),
                                      ColumnName(szLevel, sizeof(szLevel), 10540, static_cast<uint32_t>(s.lv)));
    ElfAttributes(pSprite, dwID, fA + fB, static_cast<uint32_t>(s.lv), e);
    // A held model is shared instead of built again, so refreshing an elf does not create a second
    // effect for it.
    e.pModel = pHeld && pHeld->pModel ? pHeld->pModel : ElfModel(pBook, dwID);
    return true;
}

// Runs a function of the main player's script.
void RunPlayerScript(CPlayer* pPlayer, const char* pszFunc)
{
    // A missing player or script is simply passed over, so callers need no test of their own.
    if (CToLuaScript* pScript = pPlayer ? pPlayer->GetLuaScript() : nullptr) {
        pScript->ExecuteGlobalFunction(pszFunc);
    }
}

}  // namespace

// Works in three steps: store the records with the player, rebuild the page entries, then decide
// which page to bring up. The records are read from the message twice instead of being kept in a
// list.
bool GameManager::HandleGetSpriteData(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SPRITE_NEW_DATA\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(14);
    // The count is the server's: all its records must fit the message.
    if (!reader.Ok() || !reader.Has(kSpriteFirst, static_cast<size_t>(dwCount) * kSpriteRecord)) {
        vx::console::OutputEx(12, "MSG_CG_SPRITE_NEW_DATA: %u records do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    // The player gets the records before the tables are checked, so they stay stored even when a
    // missing table ends the handler with false.
    for (uint32_t i = 0; i < dwCount && m_pMainPlayer; ++i) {
        m_pMainPlayer->UpdateSpriteData(ReadSprite(reader, kSpriteFirst + kSpriteRecord * i));
    }
    // The three tables are those BuildElvesData needs, so with these tests passed it fills the
    // entry for each record in the loop below.
    if (!GetSpritebookNewTable()) {
        vx::console::OutputEx(10, "NULL == GetSpritebookNewTable()\n");
        return false;
    }
    if (!GetSpriteNewTable()) {
        vx::console::OutputEx(10, "NULL == GetSpriteNewTable()\n");
        return false;
    }
    if (!GetSpriteupNewTable()) {
        vx::console::OutputEx(10, "NULL == GetSpriteupNewTable()\n");
        return false;
    }
    CInterface* pPages = m_pInterface;
    CElvesMianPage* pMain = pPages ? pPages->GetElvesMianPage() : nullptr;
    CElvesAttributePage* pAttr = pPages ? pPages->GetElvesAttributePage() : nullptr;
    CElvesLStarPage* pStar = pPages ? pPages->GetElvesLStarPage() : nullptr;
    CElvesFeedingPage* pFeed = pPages ? pPages->GetElvesFeedingPage() : nullptr;
    const zConfigTable* pBook = GetSpritebookNewTable();
    for (uint32_t i = 0; i < dwCount && pMain; ++i) {
        const Cmd::tagGetSpriteData::Sprite s = ReadSprite(reader, kSpriteFirst + kSpriteRecord * i);
        // An elf that is not open is left out of the pages, though the player has already received
        // its record.
        if (pBook->cellToInt32(s.id, "ISOPEN") == 0) {
            continue;
        }
        // One entry reused for every record (its reward text keeps its room).
        static CElvesMianPage::ELVESDATA s_entry;
        BuildElvesData(*this, s, s_entry);
        pMain->SetElvesData(s.id, s_entry);
        const uint32_t dwSerial = static_cast<uint32_t>(s.type);
        // At most one of the three pages follows the record, in the order attribute, star,
        // feeding. The main page already holds the new entry by then.
        if (pAttr && pAttr->IsVisible()) {
            pAttr->SetSpirit(s.id, dwSerial, true);
        } else if (pStar && pStar->IsVisible()) {
            pStar->SetSpirit(s.id, dwSerial);
        } else if (pFeed && pFeed->IsVisible()) {
            pFeed->SetSpirit(s.id, dwSerial);
        }
    }
    // With no main page there is nothing to show, but the player's data has been updated, so this
    // is a success.
    if (!pMain) {
        return true;
    }
    vx::ui::Dialog* pFront = nullptr;
    // The casts give the three page types one common type for the list, and a null page stays
    // null. The order matches the one used for the records above.
    for (vx::ui::Dialog* pPage : {static_cast<vx::ui::Dialog*>(pAttr), static_cast<vx::ui::Dialog*>(pStar),
                                  static_cast<vx::ui::Dialog*>(pFeed)}) {
        if (pPage && pPage->IsVisible()) {
            pFront = pPage;
            break;
        }
    }
    if (pFront) {
        pFront->BeginPopup();
    } else if (!pMain->IsVisible()) {
        // The main page opens only when a click is waiting for it. The mark is reset and the elves
        // are sorted before the popup begins.
        if (pMain->IsClickPage()) {
            pMain->ResetClickPageData();
            pMain->SpiritSort();
            pMain->BeginPopup();
            ClosFunctionPage(pMain);
        }
        // Waiting or not: a visible catalogue closes, else a waiting result step runs.
        CElvesMapPage* pMap = pPages->GetElvesMapPage();
        // pPages needs no test here: pMain came from it and is known to be present.
        CElvesAnimationPage* pAnim = pPages->GetElvesAnimationPage();
        if (pMap && pMap->IsVisible()) {
            pMap->Close();
        } else if (pAnim && pAnim->IsVisible() && pAnim->GetSubsequentState() != -1) {
            pAnim->NextOperation();
        }
    }
    return true;
}

bool GameManager::HandleSpriteFeed(Cmd::t_NullCmd*, int)
{
    vx::console::OutputEx(10, "MSG_CG_SPRITE_NEW_FEED\n");
    if (m_pMainPlayer) {
        // The feeding message carries no fields used here; it just lets the player's script check
        // its task.
        RunPlayerScript(m_pMainPlayer, "CheckFeedSpiritTask");
    }
    return true;
}

bool GameManager::HandleSpriteCruise(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SPRITE_NEW_CRUISE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwID = reader.U32(10);
    const uint32_t dwSerial = reader.U32(14);
    const uint32_t dwEnd = reader.U32(22);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CG_SPRITE_NEW_CRUISE: %d bytes do not hold the cruise\n", nLen);
        return false;
    }
    // An end time of 0 is turned down before any page is looked at.
    if (dwEnd == 0) {
        return false;
    }
    CElvesMianPage* pMain = m_pInterface ? m_pInterface->GetElvesMianPage() : nullptr;
    const CElvesMianPage::ELVESDATA* pHeld = pMain ? pMain->GetElvesData(dwID) : nullptr;
    // The elf must be on the main page and its serial must match, so an answer for an entry that
    // has since changed is not applied.
    if (!pHeld || pHeld->dwSerial != dwSerial) {
        return false;
    }
    // An entry was found, so the interface exists and can be used without another test.
    CElvesAttributePage* pAttr = m_pInterface->GetElvesAttributePage();
    const int64_t nNow = GetServiceTimeUN();
    uint32_t dwCruiseEnd = 0;
    // An end of 5000 with the server at 4970 gives 30000 milliseconds on top of the game clock. An
    // end already passed keeps 0, which is still written to the main page, but without the reset
    // or the text.
    if (nNow < static_cast<int64_t>(dwEnd)) {
        dwCruiseEnd = static_cast<uint32_t>((dwEnd - nNow) * 1000) + vx::time::GetCurTime();
        pMain->ResetCruisePerformanceData();
        if (pAttr) {
            pAttr->ResetCruisePerformanceData();
        }
        TNoastL(10397, kToastColour);
    }
    pMain->SetCuriseTime(dwID, dwCruiseEnd);
    if (pAttr) {
        // Unlike in the elf data handler, the page is told whether or not it is visible, and the
        // last argument is false instead of true.
        pAttr->SetSpirit(dwID, dwSerial, false);
    }
    return true;
}

bool GameManager::HandleSpriteState(Cmd::t_NullCmd*, int)
{
    vx::console::OutputEx(10, "MSG_CG_SPRITE_NEW_STATE\n");
    return true;
}

// Shows the elf just drawn on the result page. It stores the elf neither with the player nor on
// the main page.
bool GameManager::HandleSpriteLotto(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SPRITE_NEW_LOTTO\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int nFirst = reader.I32(14);
    const int nSecond = reader.I32(18);
    const Cmd::tagGetSpriteData::Sprite s = ReadSprite(reader, kLottoRecord);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CG_SPRITE_NEW_LOTTO: %d bytes do not hold the elf\n", nLen);
        return false;
    }
    const zConfigTable* pBook = GetSpritebookNewTable();
    if (!pBook || pBook->cellToInt32(s.id, "ISOPEN") == 0) {
        return false;
    }
    CElvesMianPage* pMain = m_pInterface ? m_pInterface->GetElvesMianPage() : nullptr;
    const CElvesMianPage::ELVESDATA* pHeld = pMain ? pMain->GetElvesData(s.id) : nullptr;
    // This has to be known before the entry is built, because afterwards a model borrowed from the
    // main page looks the same as a new one.
    const bool bHeldModel = pHeld && pHeld->pModel;
    CElvesMianPage::ELVESDATA entry;
    // A failed build fills nothing, so there is no model to free on this way out.
    if (!BuildElvesData(*this, s, entry)) {
        return false;
    }
    // The result page builds its own model: a model made here is not kept.
    if (!bHeldModel) {
        // Only a model made for this entry is deleted; deleting a borrowed one would leave the
        // main page with a dangling pointer.
        delete entry.pModel;
    }
    // The pointer is cleared in both cases, so the result page is never handed a deleted or
    // borrowed model.
    entry.pModel = nullptr;
    if (CElvesAnimationPage* pAnim = m_pInterface ? m_pInterface->GetElvesAnimationPage() : nullptr) {
        pAnim->Open(entry, nFirst, nSecond);
    }
    RunPlayerScript(m_pMainPlayer, "CheckAddSpiritTask");
    return true;
}

bool GameManager::HandleSpriteEssence(Cmd::t_NullCmd*, int)
{
    vx::console::OutputEx(10, "MSG_CG_SPRITE_NEW_ESSENCE\n");
    return true;
}
