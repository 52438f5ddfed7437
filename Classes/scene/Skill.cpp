/*
 * Runs one skill cast at a time for a caster looked up by kind and ID in the current scene. ReInit
 * loads the config row and a private copy of the stage timeline, StartSkill stamps the start time,
 * AI advances the cast each frame, and EnableFinish or StopSkill ends it. The flag byNoScript
 * splits the work: when it is 0 the skill's own Lua script drives the cast, otherwise RunStages
 * and luaUpdate play the timeline and call functions in the common script. Both modes share the
 * finish flag and the clock, and the timeline also relies on done flags and effect IDs kept inside
 * the stage copy.
 */
#include "scene/Skill.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/PropertyRecords.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/CombatCmd.h"
#include "scene/Effect.h"
#include "scene/maincamera.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "SimpleAudioEngine.h"
#include "vxConsole.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

// Live count of CSkill objects, raised in the default constructor and lowered in the destructor;
// here it only feeds the console messages.
int g_curSkillNum = 0;

// A result of 0 can also mean that there is no current scene.
int CombatSceneType()
{
    CScene* pScene = gm::GetCurrentScene();
    return pScene ? pScene->GetSceneType() : 0;
}

namespace {

// A direction of exactly 0 counts as left, so the mirroring below always picks one of two signs.
bool FacesRight(CShape* pShape)
{
    return pShape->GetDir() > 0.0f;
}

CToLuaScript* CommonScript()
{
    return gm::GetGlobalScript(1);
}

// Names from the stage file reach only functions written in Lua.
bool IsLuaFunction(CToLuaScript* pScript, const std::string& strName)
{
    // A missing script gives false silently; the console message appears only when the script
    // exists but the name is not a Lua function in it.
    const bool bLua = pScript && pScript->IsLuaFunction(strName.c_str());
    if (!bLua && pScript) {
        vx::console::OutputEx(12, "skill stage names %s: not a function of the script\n", strName.c_str());
    }
    return bLua;
}

// Splits text such as "12@@7" into 12 and 7: empty pieces are dropped, and null text adds nothing.
// The IDs are appended, so the caller clears the list first if it wants only the new ones.
void SplitIDs(const char* pszText, std::vector<uint32_t>& out)
{
    const char* p = pszText ? pszText : "";
    while (*p) {
        const char* pEnd = std::strchr(p, '@');
        const size_t n = pEnd ? static_cast<size_t>(pEnd - p) : std::strlen(p);
        // The limit leaves room for the terminator in the 16-byte buffer; a piece of 16 characters
        // or more is skipped, not cut short.
        if (n > 0 && n < 16) {
            char sz[16];
            std::memcpy(sz, p, n);
            sz[n] = 0;
            out.push_back(static_cast<uint32_t>(std::strtol(sz, nullptr, 10)));
        }
        if (!pEnd) {
            break;
        }
        p = pEnd + 1;
    }
}

ccaudio::SimpleAudioEngine* Audio()
{
    return ccaudio::SimpleAudioEngine::getInstance();
}

}  // namespace

// Fills only the fields that come straight from the row; costs, buffer lists and the script flag
// are left to ReInit. False means the table is missing and info is untouched. A row that does not
// exist is not reported through the result.
bool ReadSkillRow(int nSkillID, tagSkillInfo& info)
{
    zConfigTable* pTable = GetSkillTable();
    if (!pTable) {
        return false;
    }
    // Rows are addressed by the ID written as text; 16 bytes hold any 32-bit int with its sign and
    // terminator.
    char szRow[16];
    snprintf(szRow, sizeof(szRow), "%d", nSkillID);
    info.nID = nSkillID;
    info.nAttackType = pTable->cellToInt32(szRow, "ATTACKTYPE");
    info.dwTalkID = pTable->cellToUInt32(szRow, "USESKILLTALK");
    info.fLeft = pTable->cellToFloat(szRow, "X_LEFT_DISTANCE");
    info.fTop = pTable->cellToFloat(szRow, "Y_TOP_DISTANCE");
    info.fRight = pTable->cellToFloat(szRow, "X_RIGHT_DISTANCE");
    info.fBottom = pTable->cellToFloat(szRow, "Y_BOTTOM_DISTANCE");
    info.fRadius = pTable->cellToFloat(szRow, "RADIUS");
    info.strAI = pTable->cell(szRow, "SKILLAI");
    info.nHardStraight = pTable->cellToInt32(szRow, "HARDSTRAIGHT");
    info.byBreak = pTable->cellToInt32(szRow, "BREAK") != 0 ? 1 : 0;
    info.dwCoolDown = pTable->cellToUInt32(szRow, "SKILLCOOLDOWN");
    return true;
}

// ---- Set-up ----

CSkill::CSkill()
{
    m_property.nType = TYPE_SKILL;
    // Gives a skill without a timeline an end: AI finishes the cast once the elapsed time passes
    // this value.
    m_stages.skilltime = 1000;
    ++g_curSkillNum;
    vx::console::OutputEx(11, "New Skill Current Skill Num[%d]\n", g_curSkillNum);
}

// The default constructor runs first, so the object is already counted when ReInit loads the row.
CSkill::CSkill(int nSkillID) : CSkill()
{
    ReInit(nSkillID);
    m_property.nType = TYPE_SKILL;
    // Reset does not touch the last end time, so a skill that is loaded again through ReInit keeps
    // its old one; only a new object starts from zero.
    m_dwLastEndTime = 0;
    m_dwCoolLeft = 0;
}

CSkill::~CSkill()
{
    --g_curSkillNum;
    // The sound branch also serves a scripted skill whose script was never started, as there is
    // nothing to notify.
    if (!m_info.byNoScript && m_pScript) {
        m_pScript->ExecuteGlobalFunction("OnDestroyRes");
    } else {
        for (const tagSoundStage& s : m_stages.soundstages) {
            if (!s.soundname.empty()) {
                Audio()->unloadEffect(s.soundname.c_str());
            }
        }
    }
    vx::console::OutputEx(11, "Delete Skill Current Skill Num[%d]\n", g_curSkillNum);
}

// Makes the object ready for another skill ID. Without the skill table it stops early, having set
// only the ID, the normal-attack flag and a zero cooldown on top of Reset.
void CSkill::ReInit(int nSkillID)
{
    Reset();
    m_bNormalAttack = nSkillID == 20 || nSkillID == 40 || nSkillID == 60 || nSkillID == 80 || nSkillID == 100 ||
                      nSkillID == 110;
    m_info.dwCoolDown = 0;
    m_info.nID = nSkillID;
    zConfigTable* pTable = GetSkillTable();
    if (!pTable) {
        return;
    }
    char szRow[16];
    snprintf(szRow, sizeof(szRow), "%d", nSkillID);
    ReadSkillRow(nSkillID, m_info);
    m_info.bySkillType = static_cast<uint8_t>(pTable->cellToUInt32(szRow, "SKILLTYPE"));
    // Costs depend on the caster's level, so they stay zero until ReadCosts fills them in from the
    // upgrade cost table.
    m_info.dwHP = m_info.dwNq = m_info.dwMP = 0;
    m_info.nConsumeType = pTable->cellToInt32(szRow, "CONSUMETYPR");
    m_info.fHitDownRate = pTable->cellToFloat(szRow, "HITDOWNRATE");
    m_info.fBufferRate = pTable->cellToFloat(szRow, "BUFFER_RATE");
    m_info.nDrift = pTable->cellToInt32(szRow, "ISGETDRIFT");
    m_info.fDriftNum = pTable->cellToFloat(szRow, "DRIFTNUM");
    m_info.fBaseNum = pTable->cellToFloat(szRow, "BASENUM");
    m_info.nMaxLevel = pTable->cellToInt32(szRow, "SKILLMAXLEVEL");
    m_info.fComboMP = pTable->cellToFloat(szRow, "COMATK_ADDMP");
    m_info.vecTargetBuffer.clear();
    m_info.vecSelfBuffer.clear();
    // An empty SKILLAI cell means the skill has no script of its own; this flag picks the mode
    // everywhere else in the class.
    m_info.byNoScript = m_info.strAI.empty() ? 1 : 0;
    SplitIDs(pTable->cell(szRow, "BUFF_ADDTO_DEST"), m_info.vecTargetBuffer);
    SplitIDs(pTable->cell(szRow, "BUFF_ADDTO_SRC"), m_info.vecSelfBuffer);
    if (const tagSkillStagesInfo* pStages = CSkillSet::GetInstance()->GetSkillStagesInfo(nSkillID)) {
        // The timeline is copied because a cast writes into it: done flags, effect IDs, update
        // times and hurt starts all change per skill, while the shared set must stay as loaded.
        m_stages = *pStages;
    } else {
        m_stages = tagSkillStagesInfo();
        m_stages.skilltime = 1000;
    }
    ClearStageFlags();
}

// Puts the skill into the idle state: with the finish flag set, AI and Display do nothing until
// StartSkill clears it. The ID and the stage timeline survive, only their progress flags are
// cleared. Sound handles are dropped without being stopped, so a running cast should go through
// StopSkill or EnableFinish first.
void CSkill::Reset()
{
    CGameObject::Reset();
    m_property.nType = TYPE_SKILL;
    m_nHurtCount = 0;
    m_dwHurtOffset = 0;
    m_bSpiritSkillDone = false;
    m_nSkillLevel = 1;
    m_dwStartTime = 0;
    m_bFinish = true;
    m_nDestCount = 0;
    m_dwLockKind = TYPE_KNOWEN;
    m_dwLockID = 0;
    m_bSync = false;
    m_vecStopSound.clear();
    m_info.vecTargetBuffer.clear();
    m_info.vecSelfBuffer.clear();
    std::memset(m_stageHits, 0, sizeof(m_stageHits));
    ClearStageFlags();
    m_dwCoolLeft = 0;
    // A negative length switches off the length check in AI.
    m_nSkillLen = -1;
    m_nPreset = 0;
}

// Makes the timeline playable again from the start. Hurt stages have no flag here because they
// work by time window, and the Lua update timers are set by StartSkill instead. Effect IDs are
// forgotten too, since the effects of the last cast go to the garbage and may be reused.
void CSkill::ClearStageFlags()
{
    for (auto& s : m_stages.events) s.done = false;
    for (auto& s : m_stages.actionstages) s.done = false;
    for (auto& s : m_stages.soundstages) s.done = false;
    for (auto& s : m_stages.shockcamerastages) s.done = false;
    for (auto& s : m_stages.moveoffsetstages) s.done = false;
    for (auto& s : m_stages.fixeffectstages) {
        s.done = false;
        s.moved = false;
        s.effectID = 0;
    }
    for (auto& s : m_stages.flyeffectstages) {
        s.done = false;
        s.effectID = 0;
    }
    for (auto& s : m_stages.sceneeffectstages) s.done = false;
    for (auto& s : m_stages.summonstages) s.done = false;
}

// Loads ahead what a cast will need. A scripted skill starts its script and lets it preload, but
// only the first time, while no script is held yet. Other skills fetch the models, monsters,
// sounds and follow-up skills that their stages name. It begins with Reset, so it must not be
// called during a cast.
void CSkill::PreLoadSkillScript()
{
    Reset();
    if (!m_info.byNoScript) {
        if (!m_pScript) {
            StartScript(m_info.strAI.c_str(), false);
            if (m_pScript) {
                m_pScript->ExecuteGlobalFunction("OnPreLoadRes");
            }
        }
        return;
    }
    vx::model::Manager* pModels = vx::model::Manager::GetInstance();
    for (const auto& s : m_stages.fixeffectstages) pModels->GetModel(static_cast<uint32_t>(s.modelID));
    for (const auto& s : m_stages.flyeffectstages) pModels->GetModel(static_cast<uint32_t>(s.modelID));
    for (const auto& s : m_stages.sceneeffectstages) pModels->GetModel(static_cast<uint32_t>(s.modelID));
    for (int n : m_stages.preloadmodel) pModels->GetModel(static_cast<uint32_t>(n));
    if (CScene* pScene = GetCurrentScene()) {
        // Holds one entry per monster to be summoned: a stage with monsNum 3 adds its monster ID
        // three times. Each one is created and then deleted at once.
        std::vector<int> warm(m_stages.precreatemonster);
        for (const auto& s : m_stages.summonstages) {
            for (int i = 0; i < s.monsNum; ++i) warm.push_back(s.monsId);
        }
        for (int nMonster : warm) {
            if (CMonster* pMonster = pScene->CreateMonster(pScene->AutoGetObjectID())) {
                pMonster->CreateByID(nMonster, true, false);
                pMonster->Delete();
            }
        }
    }
    for (const auto& s : m_stages.soundstages) {
        if (!s.soundname.empty()) {
            Audio()->preloadEffect(s.soundname.c_str());
        }
    }
    if (CShape* pCaster = GetSrcShape()) {
        for (int n : m_stages.preloadskill) pCaster->PreLoadSkill(n);
    }
}

// ---- Running ----

uint32_t CSkill::GetSkillTimeElapse() const
{
    // Adds a per-skill offset to the clock: started at 5000, now 5300, offset 200 gives 500. The
    // arithmetic is unsigned, so a negative offset must not outweigh the time already passed; the
    // result would wrap to a huge value and AI would end the cast.
    return vx::time::GetCurTime() + static_cast<uint32_t>(m_exInfo.mSkillElapseAdd) - m_dwStartTime;
}

// Looks up one cost row by level and three columns by consume type: type 3 at level 5 reads 3_MP,
// 3_HP and 3_NQ from row 5. The outputs are zeroed first, so a missing table means a cost of
// nothing as well as a false result.
bool ReadSkillLevelCost(int nConsumeType, int nLevel, uint32_t& dwHP, uint32_t& dwMP, uint32_t& dwNq)
{
    dwHP = dwMP = dwNq = 0;
    zConfigTable* pCost = GetSkillUpGradeCostTable();
    if (!pCost) {
        return false;
    }
    char szMP[24], szHP[24], szNQ[24];
    snprintf(szMP, sizeof(szMP), "%d_MP", nConsumeType);
    snprintf(szHP, sizeof(szHP), "%d_HP", nConsumeType);
    snprintf(szNQ, sizeof(szNQ), "%d_NQ", nConsumeType);
    const uint32_t nRow = static_cast<uint32_t>(nLevel);
    dwMP = pCost->cellToUInt32(nRow, szMP);
    dwHP = pCost->cellToUInt32(nRow, szHP);
    dwNq = pCost->cellToUInt32(nRow, szNQ);
    return true;
}

void CSkill::ReadCosts(CShape* pCaster)
{
    // The cast is unchecked, so the caller must already know that the source is a player;
    // MeetSkill and StartSkill both test the source kind first.
    m_info.nLevel = static_cast<CPlayer*>(pCaster)->GetSkillLevel(m_info.nID);
    ReadSkillLevelCost(m_info.nConsumeType, m_info.nLevel, m_info.dwHP, m_info.dwMP, m_info.dwNq);
}

// Tells whether the caster can pay for the skill, without taking anything. Costs are read again on
// each call, so a level gained since the last cast counts. Monsters and missing casters always
// pass.
bool CSkill::MeetSkill()
{
    CShape* pCaster = GetSrcShape();
    if (m_dwSrcKind != TYPE_PLAYER || !pCaster) {
        return true;
    }
    ReadCosts(pCaster);
    // Nq is compared as signed 64-bit, so a large unsigned cost keeps its value and a negative
    // amount would count as too little.
    return pCaster->GetHP() >= m_info.dwHP && pCaster->GetMP() >= m_info.dwMP &&
           static_cast<int64_t>(pCaster->GetNq()) >= static_cast<int64_t>(m_info.dwNq);
}

// Begins a cast from a clean timeline. It checks neither the costs nor the remaining cooldown, so
// the caller has to ask MeetSkill and look at the cooldown beforehand.
void CSkill::StartSkill()
{
    m_nHurtCount = 0;
    m_dwHurtOffset = 0;
    m_bFinish = false;
    m_bSpiritSkillDone = false;
    m_bSync = false;
    // Level 1 stands for casters that are not players; ReadCosts replaces it for a player.
    m_info.nLevel = 1;
    CShape* pCaster = GetSrcShape();
    m_fStartX = pCaster ? pCaster->GetPosX() : 0.0f;
    m_fStartY = pCaster ? pCaster->GetPosY() : 0.0f;
    if (pCaster && m_dwSrcKind == TYPE_PLAYER) {
        ReadCosts(pCaster);
    }
    ClearStageFlags();
    if (!m_info.byNoScript) {
        if (m_pScript) {
            m_pScript->ExecuteGlobalFunction("Start");
        } else {
            StartScript(m_info.strAI.c_str(), true);
        }
    } else {
        char sz[32];
        snprintf(sz, sizeof(sz), "Start_%d", m_info.nID);
        CallCommon(sz);
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // The start time and cooldown are written after the start function has run, so they replace
    // anything it did to them.
    m_dwStartTime = dwNow;
    m_dwCoolLeft = m_info.dwCoolDown;
    // Update intervals count from the start of the cast, not from each entry's beginTime.
    for (auto& u : m_stages.luaupdates) u.runtime = dwNow;
}

// Calls a function of the shared script with this skill as its argument; without that script the
// call is dropped.
void CSkill::CallCommon(const char* pszFunc)
{
    if (CToLuaScript* p = CommonScript()) {
        p->ExecuteGlobalFunction(pszFunc, this);
    }
}

void CSkill::CallCommon(const char* pszFunc, int n)
{
    if (CToLuaScript* p = CommonScript()) {
        p->ExecuteGlobalFunction(pszFunc, this, n);
    }
}

// Used for names that come from stage data, which are checked first; the names built from a skill
// ID go through CallCommon without that check.
void CSkill::CallNamed(const std::string& strFunc)
{
    CToLuaScript* p = CommonScript();
    if (IsLuaFunction(p, strFunc)) {
        p->ExecuteGlobalFunction(strFunc.c_str(), this);
    }
}

void CSkill::CallNamed(const std::string& strFunc, int n)
{
    CToLuaScript* p = CommonScript();
    if (IsLuaFunction(p, strFunc)) {
        p->ExecuteGlobalFunction(strFunc.c_str(), this, n);
    }
}

// Advances the cast by one frame. The length limit applies in both modes, but a scripted skill
// leaves right after it, since its own script does the rest. For the others the order is timeline,
// timed Lua updates, the skill's Update function, then the check against skilltime.
void CSkill::AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    if (m_bFinish) {
        return;
    }
    CGameObject::AI(pCamera, pFrustum);
    const uint32_t dwElapse = GetSkillTimeElapse();
    if (m_nSkillLen >= 0 && static_cast<uint32_t>(m_nSkillLen) < dwElapse) {
        EnableFinish(true);
        return;
    }
    if (!m_info.byNoScript) {
        return;
    }
    // Checked before the stages run, so a stage due in the frame where the touch ends no longer
    // fires.
    if (m_stages.isXueLi == 1 && IsTouchEnd(m_nTouchID) == 1) {
        EnableFinish(true);
        EndXUProgressBar();
        return;
    }
    RunStages(GetSrcShape(), dwElapse);
    luaUpdate();
    char sz[32];
    snprintf(sz, sizeof(sz), "Update_%d", m_info.nID);
    CallCommon(sz);
    // Lua code may have ended the cast in this frame, and finishing again would call the End
    // function a second time. The elapsed time is read anew for the same reason. With skilltime
    // 1000 the cast ends at the first frame past 1000, not on it.
    if (!m_bFinish && static_cast<uint32_t>(m_stages.skilltime) < GetSkillTimeElapse()) {
        EnableFinish(true);
    }
}

namespace {
// Fires every stage not yet done whose time has come (after "from" when strict,
// from "from" on otherwise) and marks it done.
template <class V, class F>
void FireStages(V& stages, uint32_t dwElapse, bool bStrict, F fire)
{
    // Only the start time is tested, so a long frame loses nothing: if the time jumps from 90 to
    // 260, stages at 100 and 200 both fire, in list order. A negative start becomes a huge
    // unsigned number and in practice never comes due.
    for (auto& s : stages) {
        const uint32_t dwFrom = static_cast<uint32_t>(s.from);
        if (!s.done && (bStrict ? dwElapse > dwFrom : dwElapse >= dwFrom)) {
            // Marked before the call, so that a callback which changes the flags, for example by
            // ending the cast, has the last word.
            s.done = true;
            fire(s);
        }
    }
}
}  // namespace

// Plays all parts of the timeline that are due. A missing caster does not hold stages back: they
// are marked done without their action, though fixed effects still appear and hurt and event
// functions are still called.
void CSkill::RunStages(CShape* pCaster, uint32_t dwElapse)
{
    FireStages(m_stages.actionstages, dwElapse, true, [&](tagActionStage& s) {
        if (pCaster) {
            pCaster->PlayActionImmediately(s.actionname.c_str(), s.count, true);
            pCaster->SetAnimScale(s.actionscale);
        }
    });
    FireStages(m_stages.soundstages, dwElapse, true, [&](tagSoundStage& s) {
        if (pCaster && !s.soundname.empty()) {
            // The handle is kept so that EndCast can cut the sound off when the cast ends early.
            m_vecStopSound.push_back(Audio()->playEffect(s.soundname.c_str(), false, 1.0f, 0.0f, 1.0f));
        }
    });
    FireStages(m_stages.shockcamerastages, dwElapse, true, [&](tagShockCameraStage& s) {
        if (CMainCamera* pCamera = gm::GetMainCamera()) {
            pCamera->ShockCamera(s.strength, static_cast<uint32_t>(s.lasttime), true, true);
        }
    });
    FireStages(m_stages.moveoffsetstages, dwElapse, true, [&](tagMoveOffsetStage& s) {
        // Type 0 pushes the caster along its facing, with only the horizontal values mirrored.
        // Type 1 moves it to endX, an unmirrored position, at its present height and speed. Other
        // types are marked done and move nothing.
        if (pCaster && s.type == 0) {
            const float sign = FacesRight(pCaster) ? 1.0f : -1.0f;
            pCaster->MoveOffset(sign * s.velx, sign * s.accx, s.vely, s.accy, false, -1, -1.0f);
        } else if (pCaster && s.type == 1) {
            pCaster->MoveStep(s.endX, pCaster->GetPosY(), pCaster->GetXSpeed(), false);
        }
    });
    const auto& hurts = m_stages.hurtstages;
    // Dynamic mode uses only the first window and passes the number of the next hit. The offset
    // delays the opening but not the end: from 200 with offset 150 opens at 350. RunStages changes
    // neither the hit count nor the offset, so the function is called each frame until the count
    // reaches attackMaxTimes or the window closes.
    if (m_stages.isDynamicHurtStage == 1) {
        if (!hurts.empty() && m_nHurtCount < m_stages.attackMaxTimes &&
            m_dwHurtOffset + static_cast<uint32_t>(hurts[0].from) <= dwElapse &&
            dwElapse < static_cast<uint32_t>(hurts[0].to)) {
            CallNamed(m_stages.functionname, m_nHurtCount + 1);
        }
    } else {
        // Calls the hurt function in each frame inside a window, with the stage number counted
        // from 1. The end is exclusive: for a window of 300 to 400, frames at 290, 320, 350 and
        // 400 make two calls, so the Lua function has to limit repeated hits itself.
        for (size_t i = 0; i < hurts.size(); ++i) {
            if (static_cast<uint32_t>(hurts[i].from) <= dwElapse && dwElapse < static_cast<uint32_t>(hurts[i].to)) {
                CallNamed(m_stages.functionname, static_cast<int>(i) + 1);
            }
        }
    }
    FireStages(m_stages.fixeffectstages, dwElapse, false, [&](tagFixEffectStage& s) { SpawnFixEffect(pCaster, s); });
    // A type 1 effect starts out attached and is turned into a flying one at moveTime. It is
    // looked up by ID because it may have gone by then; the stage counts as moved either way.
    for (auto& s : m_stages.fixeffectstages) {
        if (s.type == 1 && s.done && !s.moved && dwElapse >= static_cast<uint32_t>(s.moveTime)) {
            s.moved = true;
            CGameObject* p = FindChildObject(TYPE_EFFECT, s.effectID);
            if (p && pCaster) {
                CEffect* pEffect = static_cast<CEffect*>(p);
                const float sign = FacesRight(pCaster) ? 1.0f : -1.0f;
                pEffect->SetEffectType(1);
                pEffect->SetVel(sign * s.velx, 0.0f);
                pEffect->SetAcc(sign * s.accx, 0.0f);
            }
        }
    }
    if (pCaster) {
        FireStages(m_stages.flyeffectstages, dwElapse, false, [&](tagFlyEffectStage& s) { SpawnFlyEffect(pCaster, s); });
        FireStages(m_stages.sceneeffectstages, dwElapse, false,
                   [&](tagSceneEffectStage& s) { SpawnSceneEffect(pCaster, s); });
        FireStages(m_stages.summonstages, dwElapse, false,
                   [&](tagSummonMonsterStage& s) { SummonMonsters(pCaster, s); });
    } else {
        // These stages need the caster's position. Marking them done keeps them from all firing
        // late if the caster can be found again.
        auto mark = [](auto&) {};
        FireStages(m_stages.flyeffectstages, dwElapse, false, mark);
        FireStages(m_stages.sceneeffectstages, dwElapse, false, mark);
        FireStages(m_stages.summonstages, dwElapse, false, mark);
    }
    // Events come last, so their Lua functions find the effects and monsters of the same frame
    // already in place.
    FireStages(m_stages.events, dwElapse, false, [&](tagLuaEvent& s) { CallNamed(s.funname); });
}

// Creates an effect attached to the caster. Its life is the length of the stage, so 200 to 700
// gives 500. Without a caster, direction and offset are simply not set.
void CSkill::SpawnFixEffect(CShape* pCaster, tagFixEffectStage& s)
{
    CEffect* pEffect = AddEffect();
    pEffect->SetEffectType(0);
    pEffect->SetEffectLife(s.to - s.from);
    pEffect->SetModelID(static_cast<uint32_t>(s.modelID));
    pEffect->SetAnimScale(s.animscale);
    pEffect->SetEffectScale(s.modelscale);
    if (pCaster) {
        pEffect->SetDir(pCaster->GetDir());
        pEffect->SetXOffset(FacesRight(pCaster) ? s.xOffect : -s.xOffect);
    }
    pEffect->SetFixWhichAttachPoint(s.attachpoint);
    pEffect->SetFixWhichSide(s.side);
    pEffect->AmendTypeFixAngle(s.angle);
    pEffect->SetAngleX(s.anglex);
    if (!s.action.empty()) {
        pEffect->PlayActionImmediately(s.action.c_str(), s.actionNum, true);
    }
    s.effectID = pEffect->GetID();
}

// Creates an effect that leaves the caster and moves freely. The horizontal offset, turn, speed
// and acceleration follow the facing: with xoffset 40 and the caster at 300 facing left, it starts
// at 260. The stored ID is what GetFlyEffect and DeleteAllFlyEffect search by.
void CSkill::SpawnFlyEffect(CShape* pCaster, tagFlyEffectStage& s)
{
    const bool bRight = FacesRight(pCaster);
    const float sign = bRight ? 1.0f : -1.0f;
    CEffect* pEffect = AddEffect();
    pEffect->SetEffectType(1);
    pEffect->SetEffectLife(s.to - s.from);
    pEffect->SetModelID(static_cast<uint32_t>(s.modelID));
    pEffect->SetEffectScale(s.modelscale);
    if (!s.action.empty()) {
        pEffect->PlayActionImmediately(s.action.c_str(), s.actionNum, true);
    }
    pEffect->SetAnimScale(s.animscale);
    pEffect->SetAngleX(s.anglex);
    pEffect->SetPosXY(pCaster->GetPosX() + sign * s.xoffset, pCaster->GetPosY() + s.yoffset);
    pEffect->SetZOffset(s.zoffset);
    pEffect->SetDirAngle(sign * s.angley);
    pEffect->SetVel(sign * s.velx, 0.0f);
    pEffect->SetAcc(sign * s.accx, 0.0f);
    if (s.autoDel) {
        pEffect->SetAttackDelete(true);
        pEffect->SetAutoDelTime(static_cast<uint32_t>(s.autoDelLastTime));
    }
    s.effectID = pEffect->GetID();
}

void CSkill::SpawnSceneEffect(CShape* pCaster, const tagSceneEffectStage& s)
{
    CScene* pScene = GetCurrentScene();
    if (!pScene) {
        return;
    }
    // The effect belongs to the scene and not to the skill, so EndCast does not remove it and it
    // can outlast the cast.
    CEffect* pEffect = pScene->AddEffect();
    pEffect->SetEffectType(4);
    pEffect->SetEffectLife(s.to - s.from);
    pEffect->SetModelID(static_cast<uint32_t>(s.modelID));
    pEffect->SetAnimScale(s.animscale);
    pEffect->SetEffectScale(s.modelscale);
    // The offset is mirrored but the modify value is added as it is on both sides: at x 300 with
    // xoffset 50, a rightmodify of 10 gives 360 and a leftmodify of 10 gives 260.
    if (FacesRight(pCaster)) {
        pEffect->SetPosXY(pCaster->GetPosX() + s.xoffset + s.rightmodify, pCaster->GetPosY() + s.yoffset);
        pEffect->SetDirAngle(s.angleY);
    } else {
        pEffect->SetPosXY(pCaster->GetPosX() - s.xoffset + s.leftmodify, pCaster->GetPosY() + s.yoffset);
        pEffect->SetDirAngle(-s.angleY);
    }
    pEffect->SetAngleX(s.angleX);
}

// Summons around the caster under one of three rules. Mode 2 clears the earlier summons first,
// mode 1 tops them up to maxNum, and any other mode summons the full number without recording it
// on the caster.
void CSkill::SummonMonsters(CShape* pCaster, const tagSummonMonsterStage& s)
{
    CScene* pScene = GetCurrentScene();
    if (!pScene) {
        return;
    }
    int nCount = s.monsNum;
    const int nMode = m_stages.isLimitMaxNum;
    if (nMode == 2) {
        pCaster->ClearAllSummonMonsters();
    } else if (nMode == 1) {
        pCaster->UpdateAllSummonMonsters();
        const int nHave = static_cast<int>(pCaster->GetSummonList().size());
        // With maxNum 5, three alive and monsNum 4, two are summoned; at or above the maximum,
        // none.
        nCount = nHave < m_stages.maxNum ? std::min(m_stages.maxNum - nHave, s.monsNum) : 0;
    }
    for (int i = 0; i < nCount; ++i) {
        const uint32_t dwID = pScene->AutoGetObjectID();
        if (nMode == 1 || nMode == 2) {
            pCaster->AddToAllSummonMonsters(dwID);
        }
        // Asked for inside the loop, so each monster gets its own position.
        const kmVec2 pos = pCaster->GetArroundPos(s.maxLength, pCaster->GetDir(), false);
        CMonster* pMonster = pScene->CreateMonster(dwID);
        if (!pMonster) {
            continue;
        }
        pMonster->SetSummonSourceShape(pCaster->GetType(), pCaster->GetID());
        pMonster->CreateByID(s.monsId, true, false);
        pMonster->SetPosXYZ(pos.x, pos.y, 0.0f);
        pMonster->SetDir(pCaster->GetDir());
        if (nMode == 2) {
            pMonster->SetHP(pCaster->GetHP());
        } else if (nMode == 1) {
            pMonster->SetSummonSrcSkillID(static_cast<uint32_t>(m_info.nID));
        }
    }
}

// Calls the timed Lua functions of the timeline; entries without startUp are skipped.
void CSkill::luaUpdate()
{
    const uint32_t dwNow = vx::time::GetCurTime();
    const float fElapse = static_cast<float>(GetSkillTimeElapse());
    for (auto& u : m_stages.luaupdates) {
        if (!u.startUp) {
            continue;
        }
        const float fBegin = static_cast<float>(u.beginTime);
        if (u.delay) {
            if (fElapse == fBegin) {
                CallNamed(u.funcName);
            }
            continue;
        }
        // An endTime of 0 means a window of 1000 after beginTime. Both ends are exclusive.
        const float fEnd = u.endTime == 0 ? fBegin + 1000.0f : static_cast<float>(u.endTime);
        if (!(fBegin < fElapse && fElapse < fEnd)) {
            continue;
        }
        // An interval of 0 means a call in every frame of the window. Otherwise the first call may
        // come as soon as the window opens: with beginTime 500 and interval 200, a frame at 501 is
        // already 501 past the start and calls at once.
        if (u.interval == 0) {
            CallNamed(u.funcName);
        } else if (static_cast<float>(dwNow - u.runtime) >= static_cast<float>(u.interval)) {
            // The next interval counts from this frame, so a late frame shifts the later calls and
            // missed ones are not made up.
            u.runtime = dwNow;
            CallNamed(u.funcName);
        }
    }
}

// Ends the cast normally, or with false only halts the caster, returns it to the "fs000" action
// and marks the skill as running. The End function runs before EndCast, while the effects still
// exist.
void CSkill::EnableFinish(bool bFinish)
{
    CShape* pCaster = GetSrcShape();
    if (pCaster) {
        pCaster->StopXMoveOffect();
        pCaster->PlayActionImmediately("fs000", -1, true);
        pCaster->SetAnimScale(1.0f);
    }
    if (bFinish) {
        if (m_info.byNoScript) {
            char sz[32];
            snprintf(sz, sizeof(sz), "End_%d", m_info.nID);
            CallCommon(sz);
        }
        EndCast();
        // Restoring key movement, telling the scene and noting the end time happen only when the
        // cast was still running, so a repeated call does not do them twice.
        if (!m_bFinish) {
            if (pCaster) {
                pCaster->SetAnimScale(1.0f);
                if (pCaster->GetType() == TYPE_PLAYER) {
                    static_cast<CPlayer*>(pCaster)->KeyMove(false, true);
                }
                CGameObject* pParent = pCaster->GetParent();
                if (pParent && pParent->GetType() == TYPE_SCENE) {
                    static_cast<CScene*>(pParent)->OnShapeSkillStop(pCaster);
                }
            }
            m_dwLastEndTime = vx::time::GetCurTime();
        }
    }
    // Set last, so code called from the End function or from OnShapeSkillStop still sees the skill
    // as running.
    m_bFinish = bFinish;
}

// Cleanup shared by the normal end and by StopSkill: cuts the sounds, rewinds the timeline and
// sends the skill's child objects to the garbage. Summoned monsters and scene effects stay.
void CSkill::EndCast()
{
    for (uint32_t dw : m_vecStopSound) Audio()->stopEffect(dw);
    m_vecStopSound.clear();
    ClearStageFlags();
    PutAllChildObjectToGarbage();
}

// Interrupts the cast. It calls the OnSkillStop function in place of End, and unlike EnableFinish
// it neither resets the caster's action nor informs the scene, so the caller has to see to those.
void CSkill::StopSkill()
{
    if (!m_info.byNoScript) {
        if (m_pScript) {
            m_pScript->ExecuteGlobalFunction("OnSkillStop");
        }
    } else {
        char sz[40];
        snprintf(sz, sizeof(sz), "OnSkillStop_%d", m_info.nID);
        CallCommon(sz);
    }
    EndCast();
    m_bFinish = true;
    m_dwLastEndTime = vx::time::GetCurTime();
}

void CSkill::Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    if (!m_bFinish) {
        CGameObject::Display(pCamera, pFrustum);
    }
}

void CSkill::OnGeDang()
{
    if (!m_info.byNoScript) {
        if (m_pScript) {
            m_pScript->ExecuteGlobalFunction("OnGeDang");
        }
        return;
    }
    char sz[32];
    snprintf(sz, sizeof(sz), "OnGeDang_%d", m_info.nID);
    CallCommon(sz);
}

void CSkill::OnBreakSkill()
{
    if (m_pScript) {
        m_pScript->ExecuteGlobalFunction("OnBreakSkill");
    }
    m_bFinish = true;
}

// Takes one frame's time off the cooldown, so it should run once per frame. The cooldown starts
// with the cast and stands still while the scene sleeps.
void CSkill::FreshCoolTime()
{
    CScene* pScene = GetCurrentScene();
    if (!pScene || pScene->IsSleep()) {
        return;
    }
    const uint32_t dw = vx::time::GetTimeElapse();
    // Stops at zero because the value is unsigned: 30 left with 50 elapsed would otherwise wrap to
    // a huge cooldown.
    m_dwCoolLeft = m_dwCoolLeft > dw ? m_dwCoolLeft - dw : 0;
}

// ---- Accessors ----

void CSkill::SetHurtStageFrom(int nIndex, int nFrom)
{
    // Changes this skill's own copy of the timeline. Clearing the flags does not undo it; the
    // value lasts until ReInit copies the stages again.
    if (nIndex >= 0 && static_cast<size_t>(nIndex) < m_stages.hurtstages.size()) {
        m_stages.hurtstages[static_cast<size_t>(nIndex)].from = nFrom;
    }
}

int CSkill::GetActionStageTimeFrom(int nIndex) const
{
    // A bad index gives 0, which looks the same as a stage that starts at 0.
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_stages.actionstages.size()
               ? m_stages.actionstages[static_cast<size_t>(nIndex)].from
               : 0;
}

namespace {
// Clearing the flag of a stage whose time has passed makes it fire again at the next RunStages;
// setting it early suppresses the stage. A bad index is ignored.
template <class V>
void SetDone(V& v, int nIndex, bool bDone)
{
    if (nIndex >= 0 && static_cast<size_t>(nIndex) < v.size()) {
        v[static_cast<size_t>(nIndex)].done = bDone;
    }
}
}  // namespace

void CSkill::EnableActionExcute(int nIndex, bool bDone) { SetDone(m_stages.actionstages, nIndex, bDone); }
void CSkill::EnableSoundExcute(int nIndex, bool bDone) { SetDone(m_stages.soundstages, nIndex, bDone); }
void CSkill::EnableFixEffectExcute(int nIndex, bool bDone) { SetDone(m_stages.fixeffectstages, nIndex, bDone); }
void CSkill::EnableMoveOffsetExcute(int nIndex, bool bDone) { SetDone(m_stages.moveoffsetstages, nIndex, bDone); }
void CSkill::EnableFlyEffectExcute(int nIndex, bool bDone) { SetDone(m_stages.flyeffectstages, nIndex, bDone); }

uint32_t CSkill::GetDestType(int nIndex) const
{
    // Checked against the array size and not the current target count, so slots past the count can
    // still be read; GetDestShape is the stricter one.
    return nIndex >= 0 && nIndex < kMaxDest ? m_dwDestKind[nIndex] : 0;
}

uint32_t CSkill::GetDestID(int nIndex) const
{
    return nIndex >= 0 && nIndex < kMaxDest ? m_dwDestID[nIndex] : 0;
}

// ---- Lookups ----

CShape* CSkill::FindShape(uint32_t dwKind, uint32_t dwID) const
{
    // Shapes are found by kind and ID on each call and no pointer is kept, so one that has left
    // the scene gives null. Callers must test the result. Kinds other than player and monster also
    // give null.
    CScene* pScene = GetCurrentScene();
    if (!pScene || (dwKind != TYPE_PLAYER && dwKind != TYPE_MONSTER)) {
        return nullptr;
    }
    return dynamic_cast<CShape*>(pScene->FindChildObject(static_cast<int>(dwKind), dwID));
}

CShape* CSkill::GetSrcShape() { return FindShape(m_dwSrcKind, m_dwSrcID); }

CShape* CSkill::GetSrcMonsterShape()
{
    return m_dwSrcKind == TYPE_MONSTER ? GetSrcShape() : nullptr;
}

CShape* CSkill::GetLockDestShape() { return FindShape(m_dwLockKind, m_dwLockID); }

CShape* CSkill::GetDestShape(int nIndex)
{
    // Only the count is tested here, so m_nDestCount must never exceed kMaxDest.
    if (nIndex < 0 || nIndex >= m_nDestCount) {
        return nullptr;
    }
    return FindShape(m_dwDestKind[nIndex], m_dwDestID[nIndex]);
}

CEffect* CSkill::GetFlyEffect(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_stages.flyeffectstages.size() || !GetCurrentScene()) {
        return nullptr;
    }
    // Gives null when the effect has not been spawned yet or is no longer a child of the skill.
    CGameObject* p = FindChildObject(TYPE_EFFECT, m_stages.flyeffectstages[static_cast<size_t>(nIndex)].effectID);
    return static_cast<CEffect*>(p);
}

// Reuses an effect from the garbage before allocating a new one, and never returns null. As a
// child of the skill, the effect is cleaned up by EndCast.
CEffect* CSkill::AddEffect()
{
    CEffect* pEffect = static_cast<CEffect*>(CGameObject::FindFromGarbage(TYPE_EFFECT));
    if (!pEffect) {
        pEffect = new CEffect();
    }
    pEffect->SetID(AutoGetObjectID());
    AddObject(pEffect);
    return pEffect;
}

// The stages keep their done flags, so deleted effects are not spawned again during this cast.
void CSkill::DeleteAllFlyEffect()
{
    for (const auto& s : m_stages.flyeffectstages) {
        if (CGameObject* p = FindChildObject(TYPE_EFFECT, s.effectID)) {
            p->Delete();
        }
    }
}

// ---- Upgrade values ----

float CSkill::GetSkillPower()
{
    // The upgrade values go by m_nSkillLevel, which Reset sets to 1, and not by m_info.nLevel,
    // which the costs use. Without a record, a small default power is returned in place of zero.
    const tagSkillUpgrageProperty* p = GetSkillUpgrageProperty(m_info.nID, m_nSkillLevel);
    return p ? p->powervalue : 0.1f;
}

int CSkill::GetSkillHP()
{
    const tagSkillUpgrageProperty* p = GetSkillUpgrageProperty(m_info.nID, m_nSkillLevel);
    return p ? p->hp : 1000;
}

// Takes the skill and level as arguments, so it can be asked about a skill other than the loaded
// one.
int CSkill::GetSkillHardStraight(int nSkillID, int nLevel)
{
    const tagSkillUpgrageProperty* p = GetSkillUpgrageProperty(nSkillID, nLevel);
    return p ? p->hardStraight : 0;
}

int CSkill::GetAttachInfo()
{
    const tagSkillUpgrageProperty* p = GetSkillUpgrageProperty(m_info.nID, m_nSkillLevel);
    // The cast to int drops any fraction, so 12.9 would come back as 12.
    return p ? static_cast<int>(p->power) : 0;
}
