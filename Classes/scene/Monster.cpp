/*
 * Builds a monster or NPC from its table row, then runs its per-frame behaviour, its deaths and
 * its reaction to a click. CreateByID does the main work: it turns one row into stats, sounds,
 * weight tables, skills and an AI choice, and json_decode calls it first and then lays the
 * server's values over the result. Each frame AI() checks the timed death, the low-HP event, the
 * idle stance and the grid block, relying on limits and flags that CreateByID, Reset and
 * SetMonsterLife left behind. Position is not part of the table build, so the block waits for AI()
 * instead of being laid during creation.
 */
#include "scene/Monster.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/social/MyTeamMiniPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "platform/CCRandom.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include <map>

// Count of live monsters, raised in the constructor and lowered in the destructor; in this code it
// only feeds the console lines.
int g_monsterNum = 0;

namespace {

// Non-empty pieces of the text between separators, in place of out's content.
void SplitPieces(const char* psz, char cSep, std::vector<std::string>& out)
{
    // Cleared before the null test, so a missing cell gives an empty list and not the pieces of
    // the previous call; CreateByID reuses one vector for several cells and depends on this.
    out.clear();
    if (!psz) {
        return;
    }
    const char* pStart = psz;
    for (const char* p = psz;; ++p) {
        // The end of the text closes a piece just as a separator does, so the last piece needs no
        // trailing separator. "5##7" gives "5" and "7": an empty entry is dropped and does not
        // hold its place in the list.
        if (*p == cSep || *p == '\0') {
            if (p > pStart) {
                out.emplace_back(pStart, static_cast<size_t>(p - pStart));
            }
            if (*p == '\0') {
                break;
            }
            pStart = p + 1;
        }
    }
}

// Fills weights (and params) from parallel "#" lists, only when every list
// has at least one piece and all have the same count; a repeated key keeps
// its last value.
void FillTable(const zConfigTable* pTable, uint32_t dwRow, const char* pszTypes, const char* pszRates,
               const char* pszParams, std::map<int, int>& weights, std::map<int, int>* pParams)
{
    // Emptied before any check, so lists that do not match leave the table empty rather than
    // holding the values of an earlier row.
    weights.clear();
    if (pParams) {
        pParams->clear();
    }
    std::vector<std::string> types, rates, params;
    SplitPieces(pTable->cell(dwRow, pszTypes), '#', types);
    SplitPieces(pTable->cell(dwRow, pszRates), '#', rates);
    if (pszParams) {
        SplitPieces(pTable->cell(dwRow, pszParams), '#', params);
    }
    // Types "1#2#3" with rates "50#30" fail here (3 against 2) and the whole table stays empty.
    // With rates "50#30#20" the weights become 1:50, 2:30, 3:20.
    if (types.empty() || types.size() != rates.size() || (pszParams && params.size() != types.size())) {
        return;
    }
    for (size_t i = 0; i < types.size(); ++i) {
        const int nKey = std::atoi(types[i].c_str());
        weights[nKey] = std::atoi(rates[i].c_str());
        if (pParams && pszParams) {
            (*pParams)[nKey] = std::atoi(params[i].c_str());
        }
    }
}

// The position in this array is the value stored in m_nMonsterType, so the order has to match the
// TYPE_MONSTER_ enum in Monster.h.
const char* const kMonsterTypeName[5] = {"TYPE_MONSTER_NPC", "TYPE_MONSTER_NORMAL", "TYPE_MONSTER_BOSS",
                                         "TYPE_MONSTER_ELITE", "TYPE_MONSTER_PET"};

// "副本传送点" and "战前传送阵" in GBK.
const char kTeleportWordCopy[] = "\xb8\xb1\xb1\xbe\xb4\xab\xcb\xcd\xb5\xe3";
const char kTeleportWordFight[] = "\xd5\xbd\xc7\xb0\xb4\xab\xcb\xcd\xd5\xf3";

}  // namespace

CMonster::CMonster()
{
    m_property.nType = TYPE_MONSTER;
    ++g_monsterNum;
    vx::console::OutputEx(11, "New Monster Current Monster Num[%d]\n", g_monsterNum);
}

CMonster::~CMonster()
{
    --g_monsterNum;
    vx::console::OutputEx(11, "Delete Monster Current Monster Num[%d]\n", g_monsterNum);
}

void CMonster::Reset()
{
    // The base reset runs first so that the monster's own defaults, set below, have the last word.
    CShape::Reset();
    m_bActive = true;
    m_nTouchFlag = 0;
    m_nMonsterType = TYPE_MONSTER_NPC;
    m_dwSleepTime = 0;
    m_property.nType = TYPE_MONSTER;
    // Lets AI() lay the block again for the next use of the object; ApplyBlock does nothing while
    // this flag is set.
    m_bBlockApplied = false;
    m_nSpecialType = 0;
    m_bExpend = false;
    m_nLowHPEventCount = 0;
    // -1 switches the timed death off until SetMonsterLife gives a new limit.
    m_nLife = -1;
    m_fOutlineWidth = 0.05f;
}

bool CMonster::CreateByID(int nMonsterID, bool bPreload, bool bFollowPlayer)
{
    const zConfigTable* t = GetMonsterTable();
    const uint32_t r = static_cast<uint32_t>(nMonsterID);
    // Checked before any member is written, which is what keeps a failed call from changing the
    // monster.
    if (!t || !t->row(r)) {
        return false;
    }
    const uint32_t dwUseSkillElapse = t->cellToUInt32(r, "USESKILL_ELAPSE");
    const uint32_t dwStandElapse = t->cellToUInt32(r, "STAND_ELAPSE");
    m_dwShowNameID = t->cellToUInt32(r, "NAME");
    SetName(vx::language::GetStringByID(static_cast<int>(m_dwShowNameID)));
    m_dwNameColour = t->cellToUInt32(r, "NAME_COLOR");
    m_fNameScale = t->cellToFloat(r, "NAME_SCALE");

    CPlayer* pMain = GetMainPlayer();
    // A follower takes the main player's level; without a main player, or for any other monster,
    // the row's own LEVEL counts. This level then picks the rows for power and base stats below.
    const int nLevel = bFollowPlayer && pMain ? pMain->GetLevel() : t->cellToInt32(r, "LEVEL");
    const float fHP = t->cellToFloat(r, "HP");
    const float fAttack = t->cellToFloat(r, "ATTACK");
    const float fDefence = t->cellToFloat(r, "DEFENCE");
    SetLevel(nLevel, bFollowPlayer);

    const zConfigTable* pPower = GetLevelAndPowerTable();
    m_fBasePower = pPower ? pPower->cellToFloat(static_cast<uint32_t>(nLevel), "BASE_POWER") : 0.0f;
    m_fLevelScale = t->cellToFloat(r, "LEVELSCALE");
    // The fraction is cut off: a scale of 1.5 on a base power of 101 gives 151.
    m_nFinalPower = static_cast<int>(m_fLevelScale * m_fBasePower);

    // Base stats from the level's row.
    uint32_t dwHP = 0, dwAttack = 0, dwDefence = 0;
    // The monster row holds multipliers and the level row holds the amounts: HP 1.5 on a level HP
    // of 1001 gives 1501, the fraction being dropped. Followers read the summon table when there
    // is one. Without the monster base table all three stats stay 0, even for a follower.
    if (const zConfigTable* pBase = GetMonsterBaseTable()) {
        const zConfigTable* pSummon = GetSummonAttributeTable();
        const zConfigTable* pRow = bFollowPlayer && pSummon ? pSummon : pBase;
        const uint32_t nRow = static_cast<uint32_t>(nLevel);
        dwHP = static_cast<uint32_t>(fHP * static_cast<float>(pRow->cellToInt32(nRow, "HP")));
        dwAttack = static_cast<uint32_t>(fAttack * static_cast<float>(pRow->cellToInt32(nRow, "ATTACK")));
        dwDefence = static_cast<uint32_t>(fDefence * static_cast<float>(pRow->cellToInt32(nRow, "DEFENCE")));
    }

    // Race from the language strings 180035-180040.
    const char* pszRace = t->cell(r, "RACE");
    // -1 remains when the cell is missing or matches none of the six strings. The match is on
    // exact text, so the RACE cells must agree with the loaded language strings; a match with
    // 180037 gives race 2.
    m_nRace = -1;
    for (int i = 0; i < 6 && pszRace; ++i) {
        if (std::strcmp(pszRace, vx::language::GetStringByID(180035 + i)) == 0) {
            m_nRace = i;
            break;
        }
    }
    // A missing or unknown type name leaves m_nMonsterType as it was, which after Reset is
    // TYPE_MONSTER_NPC.
    if (const char* pszType = t->cell(r, "MONSTERTYPE")) {
        for (int i = 0; i < 5; ++i) {
            if (std::strcmp(pszType, kMonsterTypeName[i]) == 0) {
                m_nMonsterType = i;
            }
        }
    }

    m_nFixPos = t->cellToInt32(r, "FIXPOS");
    std::vector<std::string> pieces;
    SplitPieces(t->cell(r, "BeAttackSound"), '#', pieces);
    m_vecHitSound.insert(m_vecHitSound.end(), pieces.begin(), pieces.end());
    SplitPieces(t->cell(r, "DeadSound"), '#', pieces);
    m_vecDeadSound.insert(m_vecDeadSound.end(), pieces.begin(), pieces.end());
    m_nHardResist = static_cast<int>(t->cellToUInt32(r, "ResistanceHardStraight"));
    m_nServerMonster = t->cellToInt32(r, "SEVERMONSTER");
    if (m_nServerMonster == 1) {
        SetIsCommander(false);
    }
    m_nKnockDownNum = t->cellToInt32(r, "ATTACK_DOWN_NUM");
    m_nThinkInterval = t->cellToInt32(r, "AI_THINK_INTERVALS");
    m_fAlertRange = t->cellToFloat(r, "AI_ALERT_RANGE");
    m_fSecondActionRate = t->cellToFloat(r, "AI_SECONDACTIONRATE");
    m_fSecondActionInterval = t->cellToFloat(r, "AI_SECONDACTION_INTERVALS");
    m_nBornEffectModel = t->cellToInt32(r, "AI_BORN_EFFECTID");
    if (m_nBornEffectModel != 0) {
        vx::model::Manager::GetInstance()->GetModel(static_cast<uint32_t>(m_nBornEffectModel));
    }

    // Each call is independent: a malformed pair of columns empties its own table only. The action
    // tables carry weights alone, while the move and enemy tables below also need a parameter for
    // every type.
    FillTable(t, r, "AI_FIRSTACTION_TYPES", "AI_FIRSTACTION_RATES", nullptr, m_mapFirstAction, nullptr);
    FillTable(t, r, "AI_SECONDACTION_TYPES", "AI_SECONDACTION_RATES", nullptr, m_mapSecondAction, nullptr);
    FillTable(t, r, "AI_BEATTACKEDACTION_TYPES", "AI_BEATTACKEDACTION_RATES", nullptr, m_mapHurtAction, nullptr);
    FillTable(t, r, "AI_ACTION_MOVE_TYPES", "AI_ACTION_MOVE_RATES", "AI_ACTION_MOVE_PARAMS", m_mapFirstMove,
              &m_mapFirstMoveParam);
    FillTable(t, r, "AI_SECONDACTION_MOVE_TYPES", "AI_SECONDACTION_MOVE_RATES", "AI_SECONDACTION_MOVE_PARAMS",
              m_mapSecondMove, &m_mapSecondMoveParam);
    FillTable(t, r, "AI_BEATTACKEDACTION_MOVE_TYPES", "AI_BEATTACKEDACTION_MOVE_RATES",
              "AI_BEATTACKEDACTION_MOVE_PARAMS", m_mapHurtMove, &m_mapHurtMoveParam);
    FillTable(t, r, "AI_ACTION_ENEMYCHOOSE_TYPES", "AI_ACTION_ENEMYCHOOSE_RATES", "AI_ACTION_ENEMYCHOOSE_PARAMS",
              m_mapEnemyChoose, &m_mapEnemyChooseParam);

    // These ids are split at '@', not '#', and are preloaded even when bPreload is false.
    m_vecStandUpSkill.clear();
    SplitPieces(t->cell(r, "STAND_UP_SKILLID"), '@', pieces);
    for (const std::string& s : pieces) {
        PreLoadSkill(std::atoi(s.c_str()));
        m_vecStandUpSkill.push_back(static_cast<uint32_t>(std::atoi(s.c_str())));
    }

    // AI skills and their three weight tables.
    m_mapFirstSkill.clear();
    m_mapSecondSkill.clear();
    m_mapHurtSkill.clear();
    m_vecLowHPSkill.clear();
    m_mapAISkill.clear();
    m_nFirstSkill = t->cellToInt32(r, "AI_MONSTER_FIRIST_SKILL");
    std::vector<std::string> skills, first, second, hurt;
    SplitPieces(t->cell(r, "AI_MONSTER_SKILLS"), '#', skills);
    SplitPieces(t->cell(r, "AI_ACTION_SKILLCHOOSE_FIRST"), '#', first);
    SplitPieces(t->cell(r, "AI_ACTION_SKILLCHOOSE_SECOND"), '#', second);
    SplitPieces(t->cell(r, "AI_ACTION_SKILLCHOOSE_BEATTACKED"), '#', hurt);
    // Unlike FillTable, a short weight list is accepted and the skills past its end get 0: skills
    // "101#102#103" with weights "50#30" give 103 a weight of 0. Since empty pieces are dropped, a
    // skill without weight in the middle needs a written 0, or the later weights move up by one.
    auto weightAt = [](const std::vector<std::string>& v, size_t i) { return i < v.size() ? std::atoi(v[i].c_str()) : 0; };
    for (size_t i = 0; i < skills.size(); ++i) {
        const int nSkill = std::atoi(skills[i].c_str());
        if (bPreload) {
            PreLoadSkill(nSkill);
        }
        // Registers the skill id with no object yet. A skill listed twice keeps one entry, with
        // the weights of its last position.
        m_mapAISkill[nSkill] = nullptr;
        m_mapFirstSkill[nSkill] = weightAt(first, i);
        m_mapSecondSkill[nSkill] = weightAt(second, i);
        m_mapHurtSkill[nSkill] = weightAt(hurt, i);
    }
    SplitPieces(t->cell(r, "LOWHP_SKILL_CHOOSE"), '#', pieces);
    // Only a list of exactly three pieces counts; otherwise the vector stays empty. The third
    // piece is a skill id, preloaded here from its text but stored as a float like the other two,
    // and a float holds whole numbers exactly only up to 16,777,216.
    if (pieces.size() == 3) {
        PreLoadSkill(std::atoi(pieces[2].c_str()));
        for (const std::string& s : pieces) {
            m_vecLowHPSkill.push_back(static_cast<float>(std::atof(s.c_str())));
        }
    }

    m_fQteRate = t->cellToFloat(r, "QTE_RATE");
    SetMaxHP(dwHP);
    SetHP(dwHP);
    const char* pszOrig = t->cell(r, "ORGName");
    // A std::string must not be built from a null pointer, so a missing cell becomes an empty
    // name. OnClickedByPlayer searches this name for the teleport words.
    m_strOrigName = pszOrig ? pszOrig : "";
    // Also supplies the number in the script function name of the low-HP event, see AI().
    m_dwTableID = r;
    SetUseSkillTimeElapse(dwUseSkillElapse);
    SetStandTimeElapse(dwStandElapse);
    SetRunAwayRate(t->cellToFloat(r, "RUNAWAY_RATE"));
    SetName(vx::language::GetStringByID(static_cast<int>(m_dwShowNameID)));

    const uint32_t dwModel = t->cellToUInt32(r, "MODELID");
    SetModelID(dwModel);
    if (dwModel != 0 && dwModel <= 99999) {
        vx::model::Manager::GetInstance()->GetModel(dwModel);
    }
    SetFinalXSpeed(t->cellToFloat(r, "SPEED"));
    SetWarnDistance(t->cellToFloat(r, "WARNDISTANCE"));
    SetNormalSkillID(t->cellToInt32(r, "SKILLID"));
    // SetBossSkillID only appends, so the list is emptied here first. It also drops 0 and repeats:
    // "12@12@0@7" leaves 12 and 7.
    m_vecBossSkill.clear();
    SplitPieces(t->cell(r, "BOSSSKILL_1"), '@', pieces);
    for (const std::string& s : pieces) {
        SetBossSkillID(static_cast<uint32_t>(std::atoi(s.c_str())));
    }
    if (bPreload && m_nNormalSkillID != 0) {
        PreLoadSkill(m_nNormalSkillID);
    }

    m_dwCommonAITypeID = t->cellToUInt32(r, "COMMONAITYPEID");
    const float fScale = t->cellToFloat(r, "SCALE");
    // A missing, zero or negative scale falls back to normal size.
    SetScale(fScale > 0.0f ? fScale : 1.0f);
    // The table gives degrees and SetDir gets radians: 90 becomes about 1.5708.
    SetDir(t->cellToFloat(r, "YROT") * 3.1415925f / 180.0f);
    SetAngleX(t->cellToFloat(r, "XROT"));
    m_nBloodBarCount = t->cellToInt32(r, "NUMOFBLOODBAR");
    SetIsShowName(t->cellToUInt32(r, "SHOWNAME") != 0);
    SetShowDeadEffect(t->cellToUInt32(r, "SHOWDEADEFFECT") != 0);
    SetShowOutLine(t->cellToUInt32(r, "SHOWOUTLINE") != 0);
    m_fOutlineWidth = t->cellToFloat(r, "OUTLINE_WIDTH");
    m_dwShield = t->cellToUInt32(r, "SHIELD_VALUE");
    m_dwMaxShield = t->cellToUInt32(r, "MAX_SHIELD");
    SetFinalDefense(dwDefence);
    SetFinalAttack(dwAttack);
    m_dwShanbi = t->cellToUInt32(r, "shanbi");
    m_dwBaoji = t->cellToUInt32(r, "baoji");

    // AI choice.
    m_byDefaultAI = 0;
    m_byCommonAI = 0;
    const char* pszAI = t->cell(r, "AISCRIPT");
    const std::string strAI = pszAI ? pszAI : "";
    if (strAI == "DEFAULTAI") {
        m_byDefaultAI = 1;
    } else if (strAI == "COMMONAI") {
        m_byCommonAI = 1;
        ScriptStart();
    } else if (!strAI.empty()) {
        // Script files only through the file layer, relative and without "..".
        if (IsSafeAssetName(strAI.c_str())) {
            // Runs before the settings further down are read, so whatever a script changes in the
            // block, low-HP or special-type members while starting is overwritten by them.
            StartScript(strAI.c_str(), true);
        } else {
            vx::console::OutputEx(11, "Monster script %s refused\n", strAI.c_str());
        }
    }

    m_nBlock = t->cellToInt32(r, "BLOCK");
    // Only arms the block. The cells depend on the position, which json_decode sets after this
    // method returns, so AI() lays them in the first active frame in which the monster is visible.
    m_bBlockApplied = false;
    m_fBlockLeft = t->cellToFloat(r, "X_LEFT_DISTANCE");
    m_fBlockTop = t->cellToFloat(r, "Y_TOP_DISTANCE");
    m_fBlockRight = t->cellToFloat(r, "X_RIGHT_DISTANCE");
    m_fBlockBottom = t->cellToFloat(r, "Y_BOTTOM_DISTANCE");
    ShowHpBar(t->cellToInt32(r, "SHOW_BLOOD") == 1);
    ShowShadow(t->cellToInt32(r, "SHOW_SHADOW") == 1);
    if (t->cellToInt32(r, "IS_GOD") == 1) {
        BeginGodTime(0xFFFFFFFFu);
    }
    SetFixHurt(t->cellToUInt32(r, "IS_IGNORE_CALHURT"));
    // Must come after SHOWNAME was applied above, because it overrides that cell: bosses and
    // elites show their names regardless.
    if (m_nMonsterType == TYPE_MONSTER_BOSS || m_nMonsterType == TYPE_MONSTER_ELITE) {
        SetIsShowName(true);
    }
    SetIgnoreBuff(t->cellToInt32(r, "IS_IGNORE_BUFF") == 1);
    const char* pszDead = t->cell(r, "DEADLUAFUNCTION");
    m_strDeadLuaFunction = pszDead ? pszDead : "";
    const char* pszLow = t->cell(r, "LOWHP_EVENT");
    // An empty or missing cell disarms the event. Otherwise the cell is a share of maximum HP: 0.3
    // fires once HP is under 30 percent.
    m_bLowHPEventArmed = pszLow && *pszLow;
    m_fLowHPRatio = m_bLowHPEventArmed ? static_cast<float>(std::atof(pszLow)) : 0.0f;
    m_nLowHPEventCount = 0;
    SetCanBeHard(t->cellToInt32(r, "IS_CANHARDTRAIGHT") == 1);
    m_nSpecialType = 0;
    return true;
}

// ---- Skill choice ----

void CMonster::SetBossSkillID(uint32_t dwID)
{
    // 0 stands for no skill, and the scan below keeps each id once, so repeating an id in the
    // table does not make it more likely to be drawn.
    if (dwID == 0) {
        return;
    }
    for (uint32_t d : m_vecBossSkill) {
        if (d == dwID) {
            return;
        }
    }
    m_vecBossSkill.push_back(dwID);
}

int CMonster::GetRandBossSkillID()
{
    // The empty case has to leave before the draw, since a remainder by a size of 0 is undefined.
    // With three skills, a random 7 picks index 1.
    if (m_vecBossSkill.empty()) {
        return m_nNormalSkillID;
    }
    return static_cast<int>(m_vecBossSkill[cc::random::Next() % m_vecBossSkill.size()]);
}

int CMonster::GetRandSkillID()
{
    // A maximum HP of 0 counts as a ratio of 0 and avoids the division.
    const float fRatio = GetMaxHP() ? static_cast<float>(GetHP()) / static_cast<float>(GetMaxHP()) : 0.0f;
    // The share of normal skills falls as HP does, so a hurt monster turns to boss skills more
    // often. At 50 percent HP the limit is 0.7: a draw of 0.65 gives the normal skill, a draw of
    // 0.9 one of the boss skills. An empty boss list always gives the normal skill.
    const float t = fRatio >= 0.7f ? 0.8f : fRatio >= 0.4f ? 0.7f : fRatio >= 0.1f ? 0.6f : 0.4f;
    if (vx::math::MathRandFloat(0.0f, 1.0f) <= t || m_vecBossSkill.empty()) {
        return m_nNormalSkillID;
    }
    return static_cast<int>(m_vecBossSkill[cc::random::Next() % m_vecBossSkill.size()]);
}

// ---- Per frame ----

void CMonster::AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    // An inactive monster skips everything below, including the timed death and CShape::AI.
    if (!m_bActive) {
        return;
    }
    AutoDead();
    // Fires at most once until Reset or CreateByID clears the counter. The test for a maximum
    // above 0 must stand before the division.
    if (m_bLowHPEventArmed && m_nLowHPEventCount == 0 && GetMaxHP() > 0 &&
        static_cast<float>(GetHP()) / static_cast<float>(GetMaxHP()) < m_fLowHPRatio) {
        char szName[32];
        // Table id 1205 calls the script function "LowEvent_1205". The longest id has ten digits,
        // so the name fits the buffer with room to spare.
        std::snprintf(szName, sizeof(szName), "LowEvent_%u", m_dwTableID);
        CallGameScriptFunction(1, szName, this);
        m_nLowHPEventCount = 1;
    }
    CShape::AI(pCamera, pFrustum);
    CScene* pScene = GetCurrentScene();
    // Falls back to the idle stance only when nothing else claims the body: alive, awake, visible,
    // arrived, no skill running, not floating or in hard straight.
    if (!IsInHardStraight() && GetHP() > 0 && !IsSkillRunning() && m_bAutoResetAction && !IsFloating() &&
        IsVisible() && IsArrive() && !IsSleep() && pScene) {
        // The stance depends on the map: "s000" for isfightmap 0, "fs000" for 1, and no change for
        // other values. The check against the current animation keeps the stance from being
        // restarted every frame.
        const char* pszStand = pScene->isfightmap == 0 ? "s000" : pScene->isfightmap == 1 ? "fs000" : nullptr;
        if (pszStand && !IsCurAnim(pszStand) && m_listAction.empty()) {
            PlayActionImmediately(pszStand, -1, false);
        }
    }
    if (m_nBlock == 1 && !m_bBlockApplied && IsVisible()) {
        ApplyBlock();
    }
}

void CMonster::ApplyBlock()
{
    if (m_nBlock != 1 || m_bBlockApplied) {
        return;
    }
    const float x = GetPosX();
    const float y = GetPosY();
    // Steps through the rectangle around the current position in strides of 0.125, with the far
    // edges left out. At x 1.0 with 0.25 on both sides the columns are 0.75, 0.875, 1.0 and 1.125.
    for (float cx = x - m_fBlockLeft; cx < x + m_fBlockRight; cx += 0.125f) {
        for (float cy = y - m_fBlockBottom; cy < y + m_fBlockTop; cy += 0.125f) {
            PathAStar::EnableBlock(cx, cy, true);
        }
    }
    // Set after the first pass, so a later move of the monster does not block cells at the new
    // place.
    m_bBlockApplied = true;
}

void CMonster::SetMonsterLife(int nLife, const std::string& strDeadAction, const std::string& strDeadSound)
{
    // Only stores the values; AutoDead compares the life with the time since GetAddTime and uses
    // the action and sound when it runs out. -1 means no limit.
    m_nLife = nLife;
    m_strDeadAction = strDeadAction;
    m_strDeadSound = strDeadSound;
}

void CMonster::AutoDead()
{
    // -1 has to be caught before the cast below, which would turn it into a huge limit. The HP
    // test keeps a dead monster from dying a second time.
    if (m_nLife == -1 || GetHP() == 0) {
        return;
    }
    // The limit itself still counts as alive: with a life of 5000 the monster dies in the first
    // active frame that finds more than 5000 elapsed.
    if (vx::time::GetCurTime() - GetAddTime() <= static_cast<uint32_t>(m_nLife)) {
        return;
    }
    m_bSlowEffect = false;
    SetHP(0);
    PlaySoundEffect(m_strDeadSound.c_str());
    PlayActionImmediately(m_strDeadAction.c_str(), 1, true);
    PlayAction("c000", -1);
    // This path sets HP to 0 directly instead of going through LostHP, so it tells the scene of
    // the death itself, with null as the second argument.
    if (CScene* pScene = GetCurrentScene()) {
        pScene->OnShapeDied(this, nullptr);
    }
}

void CMonster::KillSelf()
{
    if (GetHP() == 0) {
        return;
    }
    m_bSlowEffect = false;
    CancelCannotHardStraight();
    // Takes away all remaining HP through the base class's damage path, unlike AutoDead. The
    // CShape:: prefix calls that version directly, even where a derived class overrides LostHP.
    CShape::LostHP(GetHP(), false, 0xFFFF0000u, nullptr, BLOOD_OTHER);
    PlaySoundEffect(GetDeadSound());
}

CMonster* CMonster::GetEnemy()
{
    // Looked up by id on each call, with no pointer kept, so callers must be ready for null, for
    // instance when there is no current scene. The downcast relies on the search being limited to
    // TYPE_MONSTER.
    CScene* pScene = GetCurrentScene();
    CGameObject* p = pScene ? pScene->FindChildObject(TYPE_MONSTER, static_cast<uint32_t>(m_nEnemyID)) : nullptr;
    return static_cast<CMonster*>(p);
}

// ---- NPC touch ----

void CMonster::SetTouchFunction(const char* pszName)
{
    // Null changes nothing. An empty name still sets the flag, although a click then calls no
    // function.
    if (!pszName) {
        return;
    }
    m_nTouchFlag = 1;
    m_strTouchFunction = pszName;
}

void CMonster::OnClickedByPlayer()
{
    CPlayer* pMain = gm::GetMainPlayer();
    CInterface* pPages = gm::GetInterface();
    // In a team, only NPCs whose original name contains one of the two teleport words react; for
    // the others the click ends here, with a message if the team page exists. The search compares
    // raw bytes, so ORGName must be in GBK like the two constants.
    if (pMain && pMain->IsMeInTeam() && !std::strstr(m_strOrigName.c_str(), kTeleportWordCopy) &&
        !std::strstr(m_strOrigName.c_str(), kTeleportWordFight)) {
        if (CMyTeamMiniPage* pMini = pPages ? pPages->GetMyTeamMiniPage() : nullptr) {
            pMini->MsgBox(-1);
        }
        return;
    }
    if (pPages && pPages->IsPlayerNotCanMovePageVisible()) {
        return;
    }
    // A click during a running talk is ignored, so the script function is not started on top of
    // it.
    if (m_strTouchFunction.empty() || gm::getTalkState() != 0) {
        return;
    }
    CallGameScriptFunction(1, m_strTouchFunction.c_str(), this);
}

// ---- Monsters the server sends ----

namespace {

// A JSON number (integer or real); 0 when absent.
double NumberOf(json_t* pObject, const char* pszKey)
{
    // json_object_get lends its reference, so nothing is released here. Text, booleans and null in
    // the JSON count as 0 just like a missing key.
    json_t* p = json_object_get(pObject, pszKey);
    return json_is_number(p) ? json_number_value(p) : 0.0;
}

int IntOf(json_t* pObject, const char* pszKey)
{
    const double d = NumberOf(pObject, pszKey);
    // The range is tested first because casting a double that does not fit is undefined. 2.9
    // becomes 2, and 3000000000 becomes 0 here although UIntOf would keep it.
    return d >= -2147483648.0 && d <= 2147483647.0 ? static_cast<int>(d) : 0;
}

uint32_t UIntOf(json_t* pObject, const char* pszKey)
{
    const double d = NumberOf(pObject, pszKey);
    // Negative numbers become 0 and do not wrap to large values.
    return d >= 0.0 && d <= 4294967295.0 ? static_cast<uint32_t>(d) : 0u;
}

float FloatOf(json_t* pObject, const char* pszKey)
{
    const double d = NumberOf(pObject, pszKey);
    // The bounds lie well inside the range of a float, so the cast cannot overflow.
    return d >= -1.0e30 && d <= 1.0e30 ? static_cast<float>(d) : 0.0f;
}

}  // namespace

int CMonster::json_decode(const std::string& strText)
{
    // Text that does not parse gives null, which the other overload answers with 0 and json_decref
    // accepts. This overload owns the root it parsed; the other only borrows the one it is given.
    json_t* pRoot = json_loadb(strText.data(), strText.size(), 0, nullptr);
    const int nResult = json_decode(pRoot);
    json_decref(pRoot);
    return nResult;
}

int CMonster::json_decode(json_t* pRoot)
{
    if (!json_is_object(pRoot)) {
        return 0;
    }
    // Stored before CreateByID, so a script started there can already read them. A non-number
    // becomes 0, as in [7, "x", 9] giving 7, 0, 9, and slots the array does not reach keep their
    // values.
    if (json_t* pExtra = json_object_get(pRoot, "extrarray"); json_is_array(pExtra)) {
        // Entries past the fifth are ignored.
        for (size_t i = 0; i < json_array_size(pExtra) && i < 5; ++i) {
            json_t* p = json_array_get(pExtra, i);
            const double d = json_is_number(p) ? json_number_value(p) : 0.0;
            SetExtraValue(static_cast<int>(i), d >= -2147483648.0 && d <= 2147483647.0 ? static_cast<int>(d) : 0);
        }
    }
    // Has to precede the setters below, because the table build writes its own HP and maximum HP,
    // which would overwrite the server's.
    CreateByID(IntOf(pRoot, "index"), true, false);
    vx::console::OutputEx(11, "json Decode Monster [%d]\n", IntOf(pRoot, "index"));
    const uint32_t dwHP = UIntOf(pRoot, "hp");
    SetHP(dwHP < GetMaxHP() ? dwHP : GetMaxHP());
    m_property.dwID = UIntOf(pRoot, "monsterid");
    SetMaxHP(UIntOf(pRoot, "maxhp"));
    SetPosX(FloatOf(pRoot, "xpos"));
    SetPosY(FloatOf(pRoot, "ypos"));
    // The keys from here on are optional: when one is absent the member keeps its value, whereas a
    // missing number above is read as 0.
    if (json_object_get(pRoot, "ignoreonstage")) {
        m_nIgnoreOnStage = IntOf(pRoot, "ignoreonstage");
    }
    // An enemy needs both its type and its id, so one key alone is ignored.
    if (json_object_get(pRoot, "etype") && json_object_get(pRoot, "eID")) {
        SetFirstEnemy(IntOf(pRoot, "etype"), UIntOf(pRoot, "eID"));
    }
    if (json_object_get(pRoot, "mineid")) {
        // A mineid of 0 or less clears the mark, and the index is then not read.
        m_bMine = IntOf(pRoot, "mineid") >= 1;
        if (m_bMine && json_object_get(pRoot, "mineindex")) {
            m_nMineIndex = IntOf(pRoot, "mineindex");
        }
    }
    return 1;
}

void CMonster::SetExtraValue(int nIndex, int nValue)
{
    // Keeps writes inside the five slots; any other index is dropped without a message.
    if (nIndex >= 0 && nIndex < 5) {
        m_nExtraValue[nIndex] = nValue;
    }
}

int CMonster::GetExtraValue(int nIndex) const
{
    return nIndex >= 0 && nIndex < 5 ? m_nExtraValue[nIndex] : 0;
}
