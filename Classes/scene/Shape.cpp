/*
 * Keeps the fighting state of scene objects: stats, timed states, skills, buffers, damage and the
 * numbers that float up from hits. Timed states are start and length pairs compared with the clock
 * when asked, so no code here counts them down. UseSkill tests those states, finds or creates a
 * skill object in the shape's cache and starts it, while buffers hang on the shape as children and
 * are summed on request. LostHP joins the parts: it lowers HP, raises a number, and on death
 * deletes the children, stops the skill and informs the scene. Some of these steps also send
 * packets when combat is synced.
 */
#include "scene/Shape.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/dataread.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/Command.h"
#include "scene/Buffer.h"
#include "scene/CombatCmd.h"
#include "scene/Effect.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include "vxUI/vxTextEx.h"

namespace {

// As a length this keeps WindowOpen true for good, because no 32-bit difference can exceed it.
constexpr uint32_t kEndless = 0xFFFFFFFFu;

// A length of 0 means closed. The unsigned subtraction stays right when the clock wraps past its
// 32-bit end, and the end itself still counts: start 1000 and length 500 is open at 1500 and
// closed at 1501.
bool WindowOpen(const tagStatusWindow& w, uint32_t dwNow)
{
    return w.dwLength != 0 && dwNow - w.dwStart <= w.dwLength;
}

// The longer of the running remainder and the requested length.
uint32_t KeepLonger(const tagStatusWindow& w, uint32_t dwNow, uint32_t dwLen)
{
    // An endless window is left out, so a finite request replaces it instead of being swallowed.
    // With a length of 3000 that began 1000 ago, a request of 1500 yields the remaining 2000, and
    // a request of 2500 yields 2500. The caller must restart the window at dwNow, since the result
    // is counted from there.
    if (WindowOpen(w, dwNow) && w.dwLength != kEndless) {
        const int64_t nRemain = static_cast<int64_t>(w.dwLength) - static_cast<int64_t>(dwNow - w.dwStart);
        if (nRemain > 0 && nRemain > static_cast<int64_t>(dwLen)) {
            return static_cast<uint32_t>(nRemain);
        }
    }
    return dwLen;
}

// File-level state, so all shapes share this one value and resetting it through one shape resets
// it for the others.
float g_bloodFrameTime = 0.0f;
kmVec2 g_bloodVel{0.0f, 480.0f};
kmVec2 g_bloodAcc{0.0f, -880.0f};

}  // namespace

// Guards the cast in SceneShape: only objects of these four kinds may be treated as a CShape
// there.
bool IsShapeType(int nType)
{
    return nType == TYPE_PLAYER || nType == TYPE_MONSTER || nType == TYPE_EFFECT || nType == TYPE_GOODS;
}

int g_curShapeNum = 0;

CShape::CShape()
{
    ++g_curShapeNum;
    kmMat4Identity(&m_matModel);
    kmMat4Identity(&m_matWorld);
    // Inside a constructor, virtual calls reach CShape's own versions, so a derived class has to
    // set up its own fields itself. The model id, HP and flags such as m_bCommander are assigned
    // afterwards because CShape::Reset has no lines for them.
    Reset();
    m_dwModelID = 0;
    m_vScale = kmVec3{1.0f, 1.0f, 1.0f};
    m_dwMaxHP = 100;
    m_dwHP = 100;
    m_strRunAction = "r000";
    m_bShowHpBar = true;
    m_bCommander = true;
    m_rcShape = m_rcBig = RECTF{0, 0, 0, 0};
    m_vecStandUpSkill.clear();
    m_bShowFreeUseBtn = false;
}

// The shape owns the skills in its cache. m_pCurSkill points into that same list and must not be
// deleted separately.
CShape::~CShape()
{
    --g_curShapeNum;
    delete m_pTalkLabel;
    for (CSkill* pSkill : m_listSkillCache) {
        delete pSkill;
    }
}

// Returns null when the shape is detached or hangs under something other than a scene, so callers
// have to test the result.
CScene* CShape::GetParentScene() const
{
    return (m_pParent && m_pParent->GetType() == TYPE_SCENE) ? static_cast<CScene*>(m_pParent) : nullptr;
}

void CShape::Reset()
{
    // Drawing state: talk bubble, colour, weapon record and three animation states.
    m_strTalk.clear();
    m_dwTalkStart = 0;
    m_dwTalkLength = 2000;
    m_dwModelColor = 0xFFFFFFFFu;
    m_bDouble = false;
    m_nWeaponLevel = 1;
    m_nWeaponUpgrade = 1;
    m_nWeaponFumo = -1;
    m_animBody = vx::model::tagAnimInfo();
    m_animShadow = vx::model::tagAnimInfo();
    m_animExtra = vx::model::tagAnimInfo();
    kmMat4Identity(&m_animBody.m_matWorld);
    m_bBeMove = false;
    m_bKnockedUp = false;
    m_vecStandUpSkill.clear();
    m_nLastAttackerKind = 0;
    m_dwLastAttackerID = 0;
    for (tagBloodText& b : m_blood) {
        b = tagBloodText();
    }
    m_nKnockDownNum = 60;
    m_nHardResist = 0;
    m_dwUseSkillElapse = 1000;
    m_dwStandElapse = 2000;
    m_nHurtSrcKind = 0;
    m_dwHurtSrcID = 0;
    m_nFirstEnemyKind = 0;
    m_dwFirstEnemyID = 0;
    m_bAutoResetAction = true;
    CGameObject::Reset();
    SetScale(1.0f);
    SetPosXYZ(0.0f, 0.0f, 0.0f);
    // The main player keeps its cached skills across a reset, and UseSkill can pick them up again.
    // For other shapes the cached skills are deleted here.
    if (this != GetMainPlayer()) {
        ClearSkillCache();
    }
    m_pCurSkill = nullptr;
    m_bJump = false;
    m_nHurt = 0;
    m_nBatter = 0;
    m_bShowShadow = true;
    m_bCanBeAttack = true;
    ResetScriptValues();
    m_bVisible = true;
    SetDir(1.5707964f);
    m_strCurAction = "s000";
    m_fAnimScale = 1.0f;
    m_dwAnimElapse = 0;
    m_nAnimLoops = 0;
    StopMove();
    m_fVX0 = m_fVY0 = m_fAccX = m_fAccY = m_fCurVX = m_fCurVY = 0.0f;
    m_fFloatBaseY = m_fStartX = 0.0f;
    m_bPlayFall = false;
    std::memset(m_fEase, 0, sizeof(m_fEase));
    m_nEaseLength = 0;
    m_dwEaseStart = 0;
    m_bFloating = false;
    m_bInBattle = false;
    m_dwLastAction = 0;
    PlayActionImmediately("s000", -1, true);
    kmMat4Identity(&m_matModel);
    m_fRotZ = 0.0f;
    m_fAngleX = 0.0f;
    m_fSpeed = 4.8f;
    m_fSpeedBonus = 0.0f;
    // GetSpeedAdd is a factor, 1.0 without buffers, which gives 4.8. A single buffer with a factor
    // of 0.5 would give 2.4. The bonus is added after the multiplication and is not scaled.
    m_fXSpeed = GetSpeedAdd() * 4.8f + m_fSpeedBonus;
    m_fSkillRunSpeed = 2.5f;
    m_wndHard = m_wndGeDang = m_wndCannotHard = m_wndTaunt = m_wndGod = tagStatusWindow();
    m_wndKnockDown = m_wndCannotMove = m_wndCannotUseSkill = tagStatusWindow();
    m_dwKnockDownEnd = 0;
    m_dwFixHurt = 0;
    ResetBatterCount();
    m_dwShanbi = 0;
    m_dwBaoji = 0;
    m_nCamp = -1;
    m_listPath.clear();
    m_dwPushStart = 0;
    m_nPushLength = 0;
    m_fPushLimit = -1.0f;
    m_nSummonSrcType = TYPE_KNOWEN;
    m_dwSummonSrcID = 0;
    m_dwSummonSrcSkill = 0;
    m_mapEnemyChoose.clear();
    m_mapEnemyChooseParam.clear();
    m_mapCoolDown.clear();
    m_vecSummon.clear();
    m_nSummonCount = 0;
    m_vecHitSound.clear();
    m_vecDeadSound.clear();
    m_dwDeathTime = 0;
    m_dwPeerDamage = 0;
    m_dwPeerAttackerID = 0;
    m_nPeerAttackerKind = 0;
    m_bInFrustum = true;
    PlayActionImmediately("s000", -1, true);
}

int CShape::Sleep(uint32_t dwMillis)
{
    const int n = CGameObject::Sleep(dwMillis);
    SetIsArrive(true);
    return n;
}

// Forwards the three numbers to the Lua function "dispatchmsg". The result is 1 whether or not a
// script is attached, so it does not tell the sender if the message was handled.
int CShape::DispatchMsg(int a, int b, int c)
{
    if (m_pScript) {
        m_pScript->call("dispatchmsg", a, b, c);
    }
    return 1;
}

// ---- Stats ----

void CShape::SetHP(uint32_t dwHP)
{
    // The time of death is stamped whenever 0 is written, also when a skill's HP cost brings a
    // player to 0 rather than a hit.
    if (dwHP == 0) {
        m_dwDeathTime = vx::time::GetCurTime();
    }
    const uint32_t dwMax = GetMaxHP();
    m_dwHP = dwHP < dwMax ? dwHP : dwMax;
}

void CShape::SetMP(uint32_t dwMP)
{
    const uint32_t dwMax = GetMaxMP();
    m_dwMP = dwMP < dwMax ? dwMP : dwMax;
}

// Limits only the upper end. The value is signed and a negative one is stored as it is, which is
// why UseSkill stops at 0 before calling this.
void CShape::SetNq(int nNq)
{
    const int nMax = GetMaxNq();
    m_nNq = nNq < nMax ? nNq : nMax;
}

// The number shown is the amount asked for, not the amount gained: 90 of 100 HP plus 30 shows 30
// and ends at 100.
void CShape::AddHP(uint32_t n)
{
    SetHP(GetHP() + n);
    AddBloodText(n, BLOOD_ADDHP);
}

void CShape::AddMP(uint32_t n)
{
    SetMP(GetMP() + n);
    AddBloodText(n, BLOOD_ADDMP);
}

void CShape::SubMP(uint32_t n)
{
    // The comparison comes before the subtraction because the values are unsigned; taking 50 from
    // 30 would otherwise wrap to a huge number and be clamped to full MP.
    SetMP(n > GetMP() ? 0 : GetMP() - n);
    AddBloodText(n, BLOOD_SUBMP);
}

// The level is stored for all kinds, but only monsters read their stats from a table, with the
// level as the row. Summoned monsters use a different table from ordinary ones. If the table is
// missing, the previous stats stay in place.
void CShape::SetLevel(int nLevel, bool bSummoned)
{
    m_nLevel = nLevel;
    if (GetType() != TYPE_MONSTER) {
        return;
    }
    zConfigTable* pTable = bSummoned ? GetSummonAttributeTable() : GetMonsterBaseTable();
    if (!pTable) {
        return;
    }
    const uint32_t nRow = static_cast<uint32_t>(nLevel);
    auto scaled = [&](const char* pszColumn) {
        const float f = static_cast<float>(static_cast<uint32_t>(pTable->cellToInt32(nRow, pszColumn)));
        return static_cast<uint32_t>(f * 1.0f);
    };
    m_dwAttack = scaled("ATTACK");
    m_dwDefense = scaled("DEFENCE");
    m_dwHit = scaled("mingzhong");
    m_dwShanbi = scaled("shanbi");
    m_dwBaoji = scaled("baoji");
    m_dwKangBaoji = scaled("dikang");
    m_dwBaojiDef = scaled("jianmian");
}

// ---- Buffer sums ----

namespace {
// Folds one value over the buffer children. The callback changes the running value by reference,
// so the same helper serves sums and products, provided that start is the neutral value: 0 for
// adding, 1 for multiplying. Unlike FindBuffer it does not test IsDelete, so a buffer counts for
// as long as it is in the map.
template <typename T, typename F>
T SumBuffers(const CGameObject::ChildMap& children, T start, F add)
{
    T sum = start;
    for (const auto& entry : children) {
        if (entry.second->GetType() == TYPE_BUFFER) {
            add(sum, *static_cast<CBuffer*>(entry.second));
        }
    }
    return sum;
}
}  // namespace

float CShape::GetBufferAttackAdd()
{
    return SumBuffers(m_mapChild, 0.0f, [](float& s, const CBuffer& b) { s += b.m_fAttackAdd; });
}
float CShape::GetBufferAttackSub()
{
    return SumBuffers(m_mapChild, 0.0f, [](float& s, const CBuffer& b) { s += b.m_fAttackSub; });
}
float CShape::GetBufferDefenseAdd()
{
    return SumBuffers(m_mapChild, 0.0f, [](float& s, const CBuffer& b) { s += b.m_fDefenseAdd; });
}
float CShape::GetBufferDefenseSub()
{
    return SumBuffers(m_mapChild, 0.0f, [](float& s, const CBuffer& b) { s += b.m_fDefenseSub; });
}
float CShape::GetBufferBaojiAdd()
{
    return SumBuffers(m_mapChild, 0.0f, [](float& s, const CBuffer& b) { s += b.m_fBaojiAdd; });
}
int CShape::GetBufferPosionAttackAdd()
{
    return SumBuffers(m_mapChild, 0, [](int& s, const CBuffer& b) { s += b.m_nPosionAttack; });
}
int CShape::GetBufferAttackAddNum()
{
    return SumBuffers(m_mapChild, 0, [](int& s, const CBuffer& b) { s += b.m_nAttackAddNum; });
}
int CShape::GetBufferHPAdd()
{
    return SumBuffers(m_mapChild, 0, [](int& s, const CBuffer& b) { s += b.m_nHPAdd; });
}
int CShape::GetBufferMPAdd()
{
    return SumBuffers(m_mapChild, 0, [](int& s, const CBuffer& b) { s += b.m_nMPAdd; });
}
// Multiplies instead of adding: factors 0.5 and 1.2 give 0.6, and one factor of 0 brings the
// result to 0 whatever the others are.
float CShape::GetSpeedAdd()
{
    return SumBuffers(m_mapChild, 1.0f, [](float& s, const CBuffer& b) { s *= b.m_fSpeedFactor; });
}
float CShape::GetBufferAddReboundRate()
{
    return SumBuffers(m_mapChild, 0.0f, [](float& s, const CBuffer& b) { s += b.GetRebountRate(); });
}

// ---- Status windows ----

bool CShape::IsInHardStraight()
{
    return WindowOpen(m_wndHard, vx::time::GetCurTime());
}

// Does nothing at all during immunity, not even stopping the skill. Length 0 cancels the stun;
// another length restarts it from now with the longer of the remainder and the request. In both
// cases the running skill and the movement are stopped.
void CShape::BeginHardStraight(uint32_t dwLen)
{
    if (IsInCannotHardStraight()) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    if (dwLen == 0 && !(WindowOpen(m_wndHard, dwNow) && KeepLonger(m_wndHard, dwNow, 0) > 0)) {
        CancelHardStraight();
    } else if (dwLen == 0) {
        CancelHardStraight();
    } else {
        m_wndHard.dwLength = KeepLonger(m_wndHard, dwNow, dwLen);
        m_wndHard.dwStart = dwNow;
    }
    StopSkill();
    StopMove();
}

bool CShape::IsInCannotHardStraight()
{
    return WindowOpen(m_wndCannotHard, vx::time::GetCurTime());
}

void CShape::BeginCannotHardStraight(uint32_t dwLen)
{
    // An endless immunity ignores further requests, so a short one cannot cut it down. Only length
    // 0 gets past this line and ends it.
    if (m_wndCannotHard.dwLength == kEndless && dwLen != 0) {
        return;
    }
    // 0 ends only an endless immunity; a running finite one keeps its rest.
    const uint32_t dwNow = vx::time::GetCurTime();
    m_wndCannotHard.dwLength = m_wndCannotHard.dwLength == kEndless ? dwLen : KeepLonger(m_wndCannotHard, dwNow, dwLen);
    m_wndCannotHard.dwStart = dwNow;
}

bool CShape::IsInKnockDown()
{
    return WindowOpen(m_wndKnockDown, vx::time::GetCurTime());
}

// Overwrites a running knock-down instead of keeping the longer one, so a shorter request shortens
// it. Immunity to stun blocks this too. Movement is stopped, but the skill is not.
void CShape::BeginKnockDownTime(uint32_t dwLen)
{
    if (IsInCannotHardStraight()) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    m_wndKnockDown.dwStart = dwNow;
    m_wndKnockDown.dwLength = dwLen;
    m_dwKnockDownEnd = dwNow + dwLen;
    StopMove();
}

bool CShape::IsInGodTime()
{
    return m_wndGod.dwLength == kEndless || WindowOpen(m_wndGod, vx::time::GetCurTime());
}

// Replaces the window outright: 500 requested during a window of 3000 leaves 500, and 0 ends it at
// once, even if it was endless.
void CShape::BeginGodTime(uint32_t dwLen)
{
    m_wndGod.dwStart = vx::time::GetCurTime();
    m_wndGod.dwLength = dwLen;
}

bool CShape::IsInGeDang()
{
    return WindowOpen(m_wndGeDang, vx::time::GetCurTime());
}

void CShape::BeginGeDang(uint32_t dwLen)
{
    const uint32_t dwNow = vx::time::GetCurTime();
    // Here 0 closes the window immediately, whereas BeginCannotHardStraight lets a finite window
    // run on when given 0.
    m_wndGeDang.dwLength = dwLen == 0 ? 0 : KeepLonger(m_wndGeDang, dwNow, dwLen);
    m_wndGeDang.dwStart = dwNow;
}

// Uses a strict comparison, so this state ends exactly when the length is reached, one tick
// earlier than the windows tested by WindowOpen.
bool CShape::IsInTauntState()
{
    return m_wndTaunt.dwLength != 0 && vx::time::GetCurTime() - m_wndTaunt.dwStart < m_wndTaunt.dwLength;
}

void CShape::BeginTaunt(uint32_t dwLen, int nKind, uint32_t dwID, bool bStop)
{
    m_wndTaunt.dwStart = vx::time::GetCurTime();
    m_wndTaunt.dwLength = dwLen;
    // The enemy is set even when dwLen is 0, so ending a taunt also changes the first enemy to the
    // one passed in.
    SetFirstEnemy(nKind, dwID);
    if (dwLen != 0 && GetType() == TYPE_MONSTER && bStop && GetMonsterKind() != 2) {
        StopSkill();
    }
}

bool CShape::IsInCannotMove()
{
    // With length 0 the strict comparison is false for any clock value, so no separate test for a
    // closed window is needed.
    return vx::time::GetCurTime() - m_wndCannotMove.dwStart < m_wndCannotMove.dwLength;
}

void CShape::BeginCannotMove(uint32_t dwLen)
{
    // An endless block leaves the current horizontal motion running. Any other length clears
    // horizontal speed, acceleration and easing, and a length above 0 also calls StopMove. The
    // vertical fields are not touched by these lines.
    if (dwLen != kEndless) {
        m_fVX0 = m_fCurVX = m_fAccX = 0.0f;
        m_nEaseLength = 0;
        if (dwLen > 0) {
            StopMove();
        }
    }
    m_wndCannotMove.dwStart = vx::time::GetCurTime();
    m_wndCannotMove.dwLength = dwLen;
}

bool CShape::IsInCannotUseSkill()
{
    return vx::time::GetCurTime() - m_wndCannotUseSkill.dwStart < m_wndCannotUseSkill.dwLength;
}

void CShape::BeginCannotUseSkill(uint32_t dwLen)
{
    m_wndCannotUseSkill.dwStart = vx::time::GetCurTime();
    m_wndCannotUseSkill.dwLength = dwLen;
}

// ---- Skills ----

bool CShape::IsSkillRunning()
{
    return m_pCurSkill && !m_pCurSkill->IsFinish();
}

CSkill* CShape::GetSkillFromCache(uint32_t dwSkillID)
{
    for (CSkill* pSkill : m_listSkillCache) {
        if (static_cast<uint32_t>(pSkill->GetSkillID()) == dwSkillID) {
            return pSkill;
        }
    }
    return nullptr;
}

void CShape::ClearSkillCache()
{
    for (CSkill* pSkill : m_listSkillCache) {
        // The current skill is one of the cached objects, so the pointer is cleared before the
        // delete; otherwise IsSkillRunning would read freed memory.
        if (pSkill == m_pCurSkill) {
            m_pCurSkill = nullptr;
        }
        delete pSkill;
    }
    m_listSkillCache.clear();
}

// Returns true only when the skill has started. The refusals come in order: blocking states or
// death, the same skill still running, floating, a running skill that may not be broken, an
// unknown id, and finally the skill's own MeetSkill. Attempts that pass the first test are
// recorded as the last touch even if they are refused later.
bool CShape::UseSkill(int nSkillID, int nPreset)
{
    if (IsInCannotUseSkill() || GetHP() == 0 || IsInHardStraight() || IsInKnockDown()) {
        return false;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    if (IsSkillRunning() && m_pCurSkill->GetSkillID() == nSkillID) {
        m_dwLastTouchUseSkill = dwNow;
        m_nLastTouchSkillID = nSkillID;
        return false;
    }
    m_dwLastTouchUseSkill = dwNow;
    m_nLastTouchSkillID = nSkillID;
    if (IsFloating()) {
        return false;
    }
    if (IsSkillRunning()) {
        // Only a running skill whose byBreak is set gives way to another one, and it is told
        // through OnBreakSkill before its successor is chosen.
        if (!m_pCurSkill->GetSkillInfo().byBreak) {
            return false;
        }
        m_pCurSkill->OnBreakSkill();
    }
    // The use is stamped before the table row and MeetSkill are checked, so CheckSkillCooldown
    // counts from an attempt that gets this far, not from a successful start.
    m_mapCoolDown[nSkillID] = dwNow;
    m_dwLastAction = dwNow;
    zConfigTable* pTable = GetSkillTable();
    if (!pTable || nSkillID < 0 || !pTable->row(static_cast<uint32_t>(nSkillID))) {
        return false;
    }
    // The search goes from this shape's cache to the recycled objects and then to a new one.
    // Whatever comes from outside is added to the cache, which makes this shape its owner and lets
    // the destructor free it.
    CSkill* pSkill = GetSkillFromCache(static_cast<uint32_t>(nSkillID));
    if (pSkill) {
        pSkill->Reset();
        pSkill->ReInit(nSkillID);
    } else {
        pSkill = static_cast<CSkill*>(CGameObject::FindSkillFromGarbage(nSkillID));
        if (!pSkill) {
            pSkill = new CSkill(nSkillID);
        }
        m_listSkillCache.push_back(pSkill);
    }
    m_pCurSkill = pSkill;
    pSkill->SetCaster(GetType(), GetID());
    vx::console::OutputEx(10, "UseSkill[%d]\n", nSkillID);
    if (!pSkill->MeetSkill()) {
        return false;
    }
    // Movement is stopped before the start, because calling StopMove afterwards would also cancel
    // any motion that StartSkill sets up.
    StopMove();
    pSkill->StartSkill();
    if (nPreset != 0) {
        pSkill->SetPreset(nPreset);
    }
    CScene* pCur = gm::GetCurrentScene();
    // Only the commander's copy of a monster announces the skill, so one cast is not announced by
    // each client. Fields sit at hand-written offsets: the last starts at 34 and takes four bytes,
    // which gives the 38 passed as the first argument. A new field must raise that number.
    if (GetType() == TYPE_MONSTER && pCur && pCur->GetNeedSyncAIMessage() && m_bCommander && CombatSyncs()) {
        CombatCmd m(38, 247);
        m.U32(6, 38);
        m.I32(10, GetType());
        m.U32(14, GetID());
        m.F32(18, GetPosX());
        m.F32(22, GetPosY());
        m.I32(26, nSkillID);
        m.I32(30, 1);
        m.I32(34, vx::math::MathFloatToInt(GetDirAngle()));
        gm::sendMsgAround(m.cmd(), m.len());
    }
    // The skill's words over the caster: red when the main player may hurt it, else green.
    const tagSkillInfo& info = pSkill->GetSkillInfo();
    if (info.dwTalkID != 0) {
        if (CPlayer* pMain = GetMainPlayer()) {
            Talk(static_cast<int>(info.dwTalkID), 3000, IsCanHurt(pMain, this) ? 0xFFFF0000u : 0xFF00FF00u);
        }
    }
    // Only players pay, and only after the skill has started. A cost above what is left ends at 0
    // instead of wrapping: 30 HP with a cost of 50 gives 0.
    if (GetType() == TYPE_PLAYER) {
        SetHP(GetHP() > info.dwHP ? GetHP() - info.dwHP : 0);
        SetMP(GetMP() > info.dwMP ? GetMP() - info.dwMP : 0);
        const int nNq = GetNq();
        SetNq(nNq > static_cast<int>(info.dwNq) ? nNq - static_cast<int>(info.dwNq) : 0);
    }
    if (CScene* pScene = GetParentScene()) {
        pScene->OnShapeUseSkill(this);
    }
    return true;
}

// Does nothing unless a skill is running, so it can be called freely from stuns, taunts and death.
// The skill object stays in the cache for later use.
void CShape::StopSkill()
{
    if (!IsSkillRunning()) {
        return;
    }
    m_pCurSkill->EnableFinish(true);
    // The skill's own script hears the stop, or else the common skill script by the skill's id.
    if (!m_pCurSkill->GetSkillInfo().strAI.empty()) {
        m_pCurSkill->ExcuteScriptFunction("OnSkillStop");
    } else if (CToLuaScript* pCommon = gm::GetGlobalScript(1)) {
        char szFunc[32];
        // For skill 12 the function called in the common script is "OnSkillStop_12".
        std::snprintf(szFunc, sizeof(szFunc), "OnSkillStop_%d", m_pCurSkill->GetSkillInfo().nID);
        pCommon->ExecuteGlobalFunction(szFunc, m_pCurSkill);
    }
    m_fAnimScale = 1.0f;
    // The present vertical speed, acceleration and fall flag are handed back in with zeros before
    // them, so stopping a skill in the air does not discard the jump or fall.
    MoveOffset(0.0f, 0.0f, m_fCurVY, m_fAccY, m_bPlayFall, -1, -1.0f);
}

// Checks costs for players only; other kinds pass, and so does a player when the cost table is
// missing. The row is the player's level in this skill, not the skill id. Having exactly the cost
// is enough: 20 MP meets a cost of 20.
bool CShape::MeetSkill(int nSkillID)
{
    if (GetType() != TYPE_PLAYER) {
        return true;
    }
    zConfigTable* pTable = GetSkillUpGradeCostTable();
    if (!pTable) {
        return true;
    }
    // The scratch record's consume type is never filled, so the columns are "0_...".
    const int nType = m_skillInfo.nConsumeType;
    const uint32_t nRow = static_cast<uint32_t>(static_cast<CPlayer*>(this)->GetSkillLevel(nSkillID));
    char szMP[24], szHP[24], szNQ[24];
    snprintf(szMP, sizeof(szMP), "%d_MP", nType);
    snprintf(szHP, sizeof(szHP), "%d_HP", nType);
    snprintf(szNQ, sizeof(szNQ), "%d_NQ", nType);
    const uint32_t dwMP = pTable->cellToUInt32(nRow, szMP);
    const uint32_t dwHP = pTable->cellToUInt32(nRow, szHP);
    const int nNQ = pTable->cellToInt32(nRow, szNQ);
    return GetHP() >= dwHP && GetMP() >= dwMP && GetNq() >= nNQ;
}

// True means the skill is ready. A skill never stamped by UseSkill is ready, while a missing table
// counts as not ready. Used at 10000 with a cooldown of 3000, it is ready again from 13000 on.
bool CShape::CheckSkillCooldown(int nSkillID)
{
    zConfigTable* pSkill = GetSkillTable();
    zConfigTable* pAnger = GetAngerContinuousTimeTable();
    if (!pSkill || !pAnger) {
        return false;
    }
    const auto it = m_mapCoolDown.find(nSkillID);
    if (it == m_mapCoolDown.end()) {
        return true;
    }
    char szRow[16];
    snprintf(szRow, sizeof(szRow), "%d", nSkillID);
    uint32_t dwCool = pSkill->cellToUInt32(szRow, "SKILLCOOLDOWN");
    // Skills with this type take their cooldown from the second table instead, where the row is
    // the caster's level and the column carries the skill id, as in "15_CONTINUOUSTIME" for skill
    // 15.
    if (pSkill->cellToInt32(szRow, "COOLTYPE") == 1) {
        char szCol[32];
        snprintf(szCol, sizeof(szCol), "%d_CONTINUOUSTIME", nSkillID);
        dwCool = pAnger->cellToUInt32(static_cast<uint32_t>(GetLevel()), szCol);
    }
    return vx::time::GetCurTime() >= it->second + dwCool;
}

// Puts the skill object in the cache ahead of time so that UseSkill finds it there. It does not
// become the current skill, and an id of 0 or one without a table row is ignored.
void CShape::PreLoadSkill(int nSkillID)
{
    zConfigTable* pTable = GetSkillTable();
    char szRow[16];
    snprintf(szRow, sizeof(szRow), "%d", nSkillID);
    std::vector<const char*> row;
    if (nSkillID == 0 || !pTable || !pTable->row(szRow, row)) {
        return;
    }
    CSkill* pSkill = GetSkillFromCache(static_cast<uint32_t>(nSkillID));
    if (!pSkill) {
        pSkill = static_cast<CSkill*>(CGameObject::FindSkillFromGarbage(nSkillID));
        if (!pSkill) {
            pSkill = new CSkill(nSkillID);
        }
        // Marks the waiting object as finished, since it has been created but not started.
        pSkill->EnableFinish(true);
        m_listSkillCache.push_back(pSkill);
    }
    pSkill->SetCaster(GetType(), GetID());
}

tagSkillInfo* CShape::GetSkillInfoByID(int nSkillID)
{
    // The scratch record keeps its other fields (the consume type stays 0).
    const uint32_t dwTalk = m_skillInfo.dwTalkID;
    const uint32_t dwCool = m_skillInfo.dwCoolDown;
    if (!ReadSkillRow(nSkillID, m_skillInfo)) {
        return nullptr;
    }
    m_skillInfo.dwTalkID = dwTalk;
    m_skillInfo.dwCoolDown = dwCool;
    // The three costs come back as 0xFFFFFFFF and not as the row's values, so this record cannot
    // be used to charge a caster. The returned pointer refers to a member of the shape, and the
    // next call overwrites what it points to.
    m_skillInfo.dwHP = m_skillInfo.dwNq = m_skillInfo.dwMP = kEndless;
    return &m_skillInfo;
}

int CShape::OnAttackSuc()
{
    if (m_pScript) {
        m_pScript->ExecuteGlobalFunction("OnAttackSuc");
    }
    return 0;
}

// ---- Buffers and effects ----

CBuffer* CShape::FindBuffer(int nBufferID)
{
    for (const auto& entry : m_mapChild) {
        CGameObject* p = entry.second;
        if (p->GetType() == TYPE_BUFFER && !p->IsDelete() && static_cast<CBuffer*>(p)->GetBufferID() == nBufferID) {
            return static_cast<CBuffer*>(p);
        }
    }
    return nullptr;
}

CBuffer* CShape::AddBuffer(int nBufferID, uint32_t dwKind, uint32_t dwID)
{
    return AddBufferEx(nBufferID, 1.0f, 0, dwKind, dwID, 0, 0, 0);
}

// Keeps one live buffer per id: a repeat refreshes the existing one and calls ReDoBuffer, while a
// first use attaches a recycled or new object and calls StartBuffer. For the last time, elapse,
// value and one-time hurt, 0 means leave the buffer's own setting alone. The settings are written
// before either call so that both can see them.
CBuffer* CShape::AddBufferEx(int nBufferID, float fHurtScale, int nLastTime, uint32_t dwKind, uint32_t dwID,
                             uint32_t dwElapse, uint32_t dwValue, uint32_t dwHurtOnce)
{
    CBuffer* pBuffer = FindBuffer(nBufferID);
    const bool bExisting = pBuffer != nullptr;
    if (bExisting) {
        pBuffer->UpdateBufferAddTime();
    } else {
        pBuffer = static_cast<CBuffer*>(CGameObject::FindFromGarbage(TYPE_BUFFER));
        if (pBuffer) {
            pBuffer->UpdateBufferAddTime();
            pBuffer->InitByBufferID(nBufferID);
        } else {
            pBuffer = new CBuffer(nBufferID);
        }
    }
    pBuffer->SetShiFangType(dwKind);
    pBuffer->SetShiFangID(dwID);
    pBuffer->SetHurtScale(fHurtScale);
    if (nLastTime != 0) pBuffer->SetBufferLastTime(nLastTime);
    if (dwElapse != 0) pBuffer->SetBufferElapse(dwElapse);
    if (dwValue != 0) pBuffer->SetBufferValue(dwValue);
    if (dwHurtOnce != 0) pBuffer->SetBufferHurtOneTime(dwHurtOnce);
    if (bExisting) {
        pBuffer->ReDoBuffer();
    } else {
        AddObject(pBuffer);
        pBuffer->StartBuffer();
    }
    return pBuffer;
}

void CShape::DelBuffer(int nBufferID)
{
    if (CBuffer* pBuffer = FindBuffer(nBufferID)) {
        // The buffer hears of its removal while it is still unmarked; afterwards FindBuffer no
        // longer returns it.
        pBuffer->OnBufferDel();
        pBuffer->Delete();
    }
}

// Calls Delete on every child, effects included, not just on buffers. Buffers not yet marked get
// OnBufferDel first, so none hears it twice. The loop relies on Delete leaving m_mapChild
// unchanged, because erasing the current entry would break the iteration.
void CShape::DeleteAllBuffer()
{
    for (const auto& entry : m_mapChild) {
        if (entry.second->GetType() == TYPE_BUFFER && !entry.second->IsDelete()) {
            static_cast<CBuffer*>(entry.second)->OnBufferDel();
        }
        entry.second->Delete();
    }
}

CEffect* CShape::AddEffect(uint32_t dwModelID, int nLife, int nAttachPoint)
{
    CEffect* pEffect = static_cast<CEffect*>(CGameObject::FindFromGarbage(TYPE_EFFECT));
    if (!pEffect) {
        pEffect = new CEffect();
    }
    pEffect->SetModelID(dwModelID);
    pEffect->SetEffectLife(nLife);
    pEffect->SetFixWhichAttachPoint(nAttachPoint);
    AddObject(pEffect);
    return pEffect;
}

void CShape::DelAllEffect()
{
    for (const auto& entry : m_mapChild) {
        if (entry.second->GetType() == TYPE_EFFECT) {
            entry.second->Delete();
        }
    }
}

// ---- Counters and sources ----

void CShape::IncreaseBatterNumber()
{
    m_dwLastBatter = vx::time::GetCurTime();
    m_nBatter++;
    CPlayer* pMain = GetMainPlayer();
    if (this != pMain) {
        return;
    }
    if (m_nBatter > pMain->GetVarInt("MAX_LIANJI_TIME")) {
        pMain->SetMaxLianJiTime(m_nBatter);
    }
    if (m_nBatter >= 41) {
        pMain->AddBufferEx(64, 0.1f, 2000, 0, 0, 0, 0, 0);
        pMain->AddBuffer(84, 0, 0);
    }
}

void CShape::ResetBatterCount()
{
    // The old count is kept so that the buffers are removed only when a run really ended; a reset
    // at 0 leaves them untouched.
    const int nWas = m_nBatter;
    m_nBatter = 0;
    CPlayer* pMain = GetMainPlayer();
    if (nWas != 0 && pMain && this == pMain) {
        pMain->DelBuffer(64);
        pMain->DelBuffer(84);
        vx::console::OutputEx(9, "Del Buffer 64\n");
    }
}

void CShape::IncreaseHurtNumber()
{
    m_nHurt++;
    m_dwLastHurt = vx::time::GetCurTime();
}

namespace {
// Looks the object up by kind and id at each call instead of storing a pointer that could outlive
// it. The search covers the current scene, not the parent of the asking shape, and the result may
// be null.
CShape* SceneShape(int nKind, uint32_t dwID)
{
    CScene* pScene = GetCurrentScene();
    if (!pScene || !IsShapeType(nKind)) {
        return nullptr;
    }
    return static_cast<CShape*>(pScene->FindChildObject(nKind, dwID));
}
}  // namespace

CShape* CShape::GetSummonSource()
{
    return SceneShape(m_nSummonSrcType, m_dwSummonSrcID);
}

CShape* CShape::GetHurtSrcShape()
{
    return SceneShape(m_nHurtSrcKind, m_dwHurtSrcID);
}

void CShape::SetFirstEnemyByShape(CShape* pShape)
{
    if (pShape) {
        SetFirstEnemy(pShape->GetType(), pShape->GetID());
    }
}

// ---- Hits ----

namespace {
// Feeds both secondary objectives of this kind with an event.
void CheckSceneSecond(CScene* pScene, int nKind)
{
    for (int n = 1; n <= 2; ++n) {
        if (pScene->SceneSecondGetType(n) == nKind) {
            pScene->SceneSecondCheck(nKind, n, 0);
        }
    }
}
}  // namespace

// Applies one hit. The third parameter is ignored, and a shape that is already dead or has no
// parent is left alone. The number and the hurt count are handled even when HP is not lowered
// here.
void CShape::LostHP(uint32_t dwAmount, bool bCritical, uint32_t, CShape* pAttacker, int nKind)
{
    if (GetHP() == 0 || !m_pParent) {
        return;
    }
    CScene* pScene = GetParentScene();
    const int nSceneType = pScene ? pScene->GetSceneType() : 0;
    // Decides whether the HP is lowered on this client. Players are excluded in scene types 1, 4,
    // 5 and 8, monsters in 1, 4 and 8, so in type 5 a monster's HP drops here but a player's does
    // not. Summoned monsters are always local.
    bool bLocal = true;
    if (GetType() == TYPE_PLAYER) {
        bLocal = !(nSceneType == 1 || nSceneType == 4 || nSceneType == 5 || nSceneType == 8);
    } else if (GetType() == TYPE_MONSTER) {
        // The id is tested as well because GetSummonSource returns null once the summoner is no
        // longer in the scene.
        const bool bSummoned = GetSummonSource() != nullptr || m_dwSummonSrcID != 0;
        bLocal = bSummoned || !(nSceneType == 1 || nSceneType == 4 || nSceneType == 8);
    }
    // A fixed hurt replaces the incoming amount completely: with 1 set, a hit of 500 takes 1.
    if (m_dwFixHurt != 0) {
        dwAmount = m_dwFixHurt;
    }
    if (pAttacker) {
        m_dwLastAttackerID = pAttacker->GetID();
        m_nLastAttackerKind = pAttacker->GetType();
    }
    m_dwHPBeforeHit = GetHP();
    IncreaseHurtNumber();

    CPlayer* pMain = GetMainPlayer();
    // A critical hit overrides the requested kind. Only BLOOD_OTHER is worked out from the main
    // player's point of view: first the main player or its camp being hit, then its own hits, then
    // hits by its camp. Anything else stays BLOOD_OTHER.
    if (bCritical) {
        nKind = BLOOD_BAOJI;
    } else if (nKind == BLOOD_OTHER && pMain) {
        if (GetID() == pMain->GetID() || GetCamp() == pMain->GetCamp()) {
            nKind = BLOOD_BEATTACK;
        } else if (pAttacker && pAttacker->GetID() == pMain->GetID()) {
            nKind = BLOOD_ATTACK;
        } else if (pAttacker && pAttacker->GetCamp() == pMain->GetCamp()) {
            nKind = BLOOD_PAIRATTACK;
        }
    }
    AddBloodText(dwAmount, nKind);

    if (bLocal) {
        SetHP(dwAmount > GetHP() ? 0 : GetHP() - dwAmount);
        // Objectives: the main player's HP share, also when the hit kills.
        if (pScene && pScene->isfightmap == 1 && this == pMain) {
            CheckSceneSecond(pScene, 2);
        }
    }
    // When bLocal is false HP was not changed above, so death is not decided here.
    if (GetHP() == 0) {
        m_dwDeathTime = vx::time::GetCurTime();
        SetHP(0);
        StopSkill();
        // Objectives: a player's death (a fighting general's body does not count).
        if (pScene && pScene->isfightmap == 1 && GetType() == TYPE_PLAYER &&
            !static_cast<CPlayer*>(this)->IsGeneralBody()) {
            CheckSceneSecond(pScene, 5);
        }
        // HP is read again because StopSkill has just run script functions; if one of them
        // restored HP, the death steps are skipped.
        if (GetHP() == 0) {
            DeleteAllBuffer();
            StopSkill();
            StopMove();
            CancelHardStraight();
            // Immunity has to be lifted first, since BeginHardStraight returns at once while it
            // lasts and the body would not get its endless stun.
            CancelCannotHardStraight();
            ScriptDeadEffect();
            BeginHardStraight(kEndless);
            PlayActionImmediately("d000", 1, true);
            PlayAction("c000", -1);
            const bool bShared = pScene && pScene->GetSharedFight();
            if (GetType() == TYPE_MONSTER && pAttacker && (bShared || IsServerMonster()) && CombatSyncs()) {
                CombatCmd m(26, 247);
                m.U32(6, 41);
                m.I32(10, GetType());
                m.U32(14, GetID());
                m.U32(18, pAttacker->GetID());
                m.I32(22, pAttacker->GetType());
                gm::sendMsgAround(m.cmd(), m.len());
            }
            if (pScene) {
                pScene->OnShapeDied(this, pAttacker);
            }
        }
    }
    if (IsSkillRunning() && m_pCurSkill->GetLuaScript()) {
        m_pCurSkill->GetLuaScript()->ExecuteGlobalFunction("OnLostHP");
    }
    ScriptOnHurt();
    m_dwLastAction = vx::time::GetCurTime();

    // Compares a number of hurts, not a time: if GetKnockDownTime returns 5, the sixth hurt
    // triggers the fall. Immune shapes keep counting but do not fall.
    if (!IsInCannotHardStraight() && m_nHurt > GetKnockDownTime()) {
        PlayActionImmediatelyEx("d002", 1, 1, 2000, true);
        BeginHardStraight(1500);
        CancelHurtCount();
    }

    // Damage the server applies is reported by the update; one hit adds once.
    if (CombatSyncs() && !bLocal) {
        const bool bFromCommander =
            pAttacker && pAttacker->GetType() == TYPE_MONSTER && pAttacker->IsCommander();
        const bool bServerHitsMain = this == pMain && pAttacker && pAttacker->IsServerMonster();
        const bool bByMain = pAttacker && pAttacker == pMain;
        if (bFromCommander || bServerHitsMain || bByMain) {
            // Amounts add up while the attacker is overwritten: hits of 30 and 20 leave 50 under
            // the second attacker's id.
            m_dwPeerDamage += dwAmount;
            m_dwPeerAttackerID = pAttacker->GetID();
            m_nPeerAttackerKind = pAttacker->GetType();
        }
    }
    // The counterpart of the block above, for bLocal true: the main player's hit in a shared fight
    // goes to the server at once, with the HP left after the hit.
    if (pAttacker && pAttacker == pMain && pScene && pScene->GetSharedFight() && bLocal && CombatSyncs()) {
        CombatCmd m(43, 122);
        m.I32(6, GetType());
        m.U32(10, GetID());
        m.U32(14, dwAmount);
        m.U32(18, GetHP());
        m.U32(22, GetMP());
        m.F32(26, GetPosX());
        // A floating shape reports its base height, so the momentary height of the jump is not
        // taken for its position.
        m.F32(30, IsFloating() ? m_fFloatBaseY : GetPosY());
        m.U8(42, pMain && GetCamp() == pMain->GetCamp() ? 1 : 0);
        gm::SendMsgToServer(m.cmd(), m.len());
        vx::console::OutputEx(14,
                              "SendMsgToServer[byCmd:%d ,byParam:%d ,otype:%d ,oid:%d ,hplose:%d ,currenthp:%d "
                              ",currentmp:%d ,x:%f ,y:%f]\n",
                              1, 122, GetType(), static_cast<int>(GetID()), static_cast<int>(dwAmount),
                              static_cast<int>(GetHP()), static_cast<int>(GetMP()), GetPosX(), GetPosY());
    }
}

// Reaches every other monster under the same parent, whatever its distance, and ignores the second
// parameter. The result is false only without a parent; a parent that is not a scene yields true
// with nothing sent.
bool CShape::SendMsgtoAround(int nMsg, int)
{
    if (!m_pParent) {
        return false;
    }
    if (m_pParent->GetType() != TYPE_SCENE) {
        return true;
    }
    for (const auto& entry : m_pParent->GetChildMap()) {
        CGameObject* p = entry.second;
        if (p != this && p->GetType() == TYPE_MONSTER) {
            vx::console::OutputEx(0, "查找到附近怪物%f:%f 到原点：%f:%f\n", p->GetPosX(), p->GetPosY(), GetPosX(),
                                  GetPosY());
            p->DispatchMsg(nMsg, 0, 0);
        }
    }
    return true;
}

// ---- Blood numbers ----

void CShape::AddBloodText(uint32_t dwValue, int nKind)
{
    int n = 0;
    while (n < kBloodSlots && !m_blood[n].bFree) {
        n++;
    }
    if (n == kBloodSlots) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    tagBloodText& b = m_blood[n];
    // Spaces out numbers that arrive almost together. If the slot before started at 1000, a hit at
    // 1030 is delayed to 1200, while one at 1050 starts at once.
    if (n == 0 || dwNow - m_blood[n - 1].dwStart > 49) {
        b.dwStart = dwNow;
    } else {
        b.dwStart = m_blood[n - 1].dwStart + 200;
    }
    b.bFree = false;
    b.bStarted = false;
    b.dwValue = dwValue;
    b.nKind = nKind;
    b.nAlpha = 255;
    b.fOffX = b.fOffY = 0.0f;
    const float w = m_rcBig.right - m_rcBig.left;
    const float h = m_rcBig.bottom - m_rcBig.top;
    const float dx = vx::math::MathRandFloat(-0.25f * w, 0.25f * w);
    const float dy = vx::math::MathRandFloat(0.0f, 0.2f * h);
    float x = GetPosX() + dx;
    float fFactor = 0.0f;
    // The kind selects the starting scale and how far up the body the number appears, as a share
    // of the height: 0.3 for this group and 0.8 for the next two.
    if (nKind == 2 || nKind == 3 || (nKind >= 12 && nKind <= 16) || (nKind >= 18 && nKind <= 20)) {
        b.fScale = 1.0f;
        fFactor = 0.3f;
    } else if (nKind == 1 || (nKind >= 4 && nKind <= 7) || nKind == 17) {
        b.fScale = 4.0f;
        fFactor = 0.8f;
    } else if (nKind >= 8 && nKind <= 11) {
        b.fScale = 1.5f;
        // These kinds appear beside the shape. A width of 2 gives an offset between 1.5 and 2.5;
        // with a width of 4 it lies between 3 and 5, and anything above 3 is replaced by a random
        // value from 0 to 3.
        float off = w + dx;
        if (off > 3.0f) off = vx::math::MathRandFloat(0.0f, 3.0f);
        else if (off < -3.0f) off = -vx::math::MathRandFloat(0.0f, 3.0f);
        x = GetPosX() + off;
        fFactor = 0.8f;
    } else {
        return;
    }
    kmVec3 world{x, GetPosY() + h * fFactor + dy, GetPosZ()};
    kmVec2 screen{0.0f, 0.0f};
    GameManager::GetInstance()->Coordinate3DTo2D(world, screen);
    // Keeps the screen y within 80 percent of the design height, so a design height of 1000 would
    // cap it at 800.
    const float fCap = 0.8f * static_cast<float>(vx::graphics::GetDesignHeight());
    b.fX = screen.x;
    b.fY = screen.y > fCap ? fCap : screen.y;
}

int CShape::GetBusyBloodSlots() const
{
    int n = 0;
    for (const tagBloodText& b : m_blood) {
        n += b.bFree ? 0 : 1;
    }
    return n;
}

// Only healing is sent to others; other kinds return without a packet. Nothing is shown locally,
// so the caller has to add its own number.
void CShape::SendMsgAddBloodText(uint32_t dwValue, int nKind)
{
    if (nKind != BLOOD_ADDHP || !CombatSyncs()) {
        return;
    }
    CombatCmd m(32, 53);
    m.I32(6, GetType());
    m.U32(10, GetID());
    m.I32(14, GetType());
    m.U32(18, GetID());
    m.I32(22, BLOOD_ADDHP);
    m.U32(26, dwValue);
    gm::sendMsgAround(m.cmd(), m.len());
}

void CShape::SetBloodFlyVel(float x, float y)
{
    g_bloodVel = kmVec2{x, y};
}

void CShape::SetBloodFlyAcc(float x, float y)
{
    g_bloodAcc = kmVec2{x, y};
}

float CShape::GetBloodFrameTime()
{
    return g_bloodFrameTime;
}

void CShape::SetBloodFrameTime(float f)
{
    g_bloodFrameTime = f;
}

void CShape::ResetBloodFrameTime()
{
    g_bloodFrameTime = 0.0f;
}

// ---- Messages, moves ----

float CShape::Distance(CShape* pOther)
{
    if (!pOther) {
        return 0.0f;
    }
    const float dx = pOther->GetPosX() - GetPosX();
    const float dy = pOther->GetPosY() - GetPosY();
    return std::sqrt(dx * dx + dy * dy);
}

void CShape::AICSetPos(float x, float y, int nDir)
{
    SetPosXY(x, y);
    SetDir(static_cast<float>(nDir));
    // The move takes effect here in any case, but only the commander passes it on, which keeps
    // followers from echoing positions to each other.
    if (m_bCommander && CombatSyncs()) {
        CombatCmd m(30, 247);
        m.U32(6, 40);
        m.I32(10, GetType());
        m.U32(14, GetID());
        m.F32(18, x);
        m.F32(22, y);
        m.I32(26, nDir);
        gm::sendMsgAround(m.cmd(), m.len());
    }
}

// Sends the current position followed by the target and moves nothing itself. Unlike AICSetPos it
// does not test m_bCommander, so that decision is left to the caller.
void CShape::SendMonsterMoveTo(float x, float y)
{
    if (!CombatSyncs()) {
        return;
    }
    CombatCmd m(34, 247);
    m.U32(6, 37);
    m.I32(10, GetType());
    m.U32(14, GetID());
    m.F32(18, GetPosX());
    m.F32(22, GetPosY());
    m.F32(26, x);
    m.F32(30, y);
    gm::sendMsgAround(m.cmd(), m.len());
}

// Returns a copy of the pointers, so the caller can add or delete buffers while walking the list.
// The shape still owns the buffers.
std::vector<CBuffer*> CShape::GetBuffers() const
{
    std::vector<CBuffer*> list;
    for (CGameObject* pChild : m_listDraw) {
        if (pChild->GetType() == TYPE_BUFFER && !pChild->IsDelete()) {
            list.push_back(static_cast<CBuffer*>(pChild));
        }
    }
    return list;
}

// Returns 0 when no skill is running, even if m_pCurSkill still points to a finished one.
int CShape::GetCurSkillID() const
{
    return m_pCurSkill && !m_pCurSkill->IsFinish() ? m_pCurSkill->GetSkillID() : 0;
}

namespace {
// Returns an empty string, not null, when there are no sounds. The pointer belongs to the vector's
// own string and is valid only until the list changes, for example when Reset clears it.
const char* PickSound(const std::vector<std::string>& sounds)
{
    if (sounds.empty()) {
        return "";
    }
    // With four sounds a random 0.6 gives 2.4 and so index 2. A random value of exactly 1.0 would
    // give 4, one past the end, which the next test brings back to 3.
    size_t n = static_cast<size_t>(vx::math::MathRandFloat(0.0f, 1.0f) * static_cast<float>(sounds.size()));
    if (n >= sounds.size()) {
        n = sounds.size() - 1;
    }
    return sounds[n].c_str();
}
}  // namespace

const char* CShape::GetDeadSound()
{
    return PickSound(m_vecDeadSound);
}

const char* CShape::GetBeAttackSound()
{
    return PickSound(m_vecHitSound);
}

void CShape::ResetSkillCoolDownTime()
{
    for (CSkill* pSkill : m_listSkillCache) {
        pSkill->SetCoolDownStart(0);
    }
}
