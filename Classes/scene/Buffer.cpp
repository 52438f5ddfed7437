/*
 * Runs the timed effects an actor carries, each picked by one numeric id: a config table gives its
 * length, interval, scale and range, and switches on the id decide what happens at start, on
 * re-add, on removal and on each frame. The buffer's parent is the actor it works on, while the
 * caster is kept as kind and id and looked up in the current scene. Starting or re-adding lays out
 * fresh tick slots and sets bonuses in fields; AI then spends the slots by age and deletes the
 * buffer once its length has passed. Slots and expiry both count from the add time, so restamping
 * it prolongs the buffer.
 */
#include "scene/Buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/dataread.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "scene/CombatCmd.h"
#include "scene/Effect.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "scene/Shape.h"
#include "utility/HeldInt.h"
#include "vxConsole.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"

// Live buffers: raised in the default constructor and lowered in the destructor. The id
// constructor delegates to the default one, so it is counted once too.
int g_curBufferNum = 0;

namespace {

// Duration for the holds of ids 6 and 8, which do not follow the buffer's own length; OnBufferDel
// begins the same holds again with 0.
constexpr uint32_t kEndless = 0xFFFFFFFFu;

// An HP count moved by nDelta, held to 0 .. 0xFFFFFFFF.
uint32_t MovedHP(uint32_t dwHP, int nDelta)
{
    // Widened first, because a 32-bit sum would wrap: 100 moved by -300 would become 4294967096,
    // while here it is -200 and is held to 0.
    const int64_t n = static_cast<int64_t>(dwHP) + nDelta;
    return static_cast<uint32_t>(std::clamp<int64_t>(n, 0, 0xFFFFFFFFll));
}

bool IsPlayer(const CShape* p)
{
    return p && p->GetType() == TYPE_PLAYER;
}

// Ids that spend only the slot their present age falls in, so a slot jumped over by a long frame
// is lost. An id in neither this list nor the next gets no slots.
bool StepIDs(int n)
{
    return n == 21 || n == 22 || n == 24 || n == 25 || (n >= 90 && n <= 93) || n == 99;
}

// Ids that pay every slot already due, so a long frame delays ticks but drops none.
bool CatchUpIDs(int n)
{
    return n == 50 || n == 51 || n == 52 || n == 59 || n == 60;
}

// The model a transformation (1, 2, 4, 5) puts back; 0 keeps the current one.
int RestoredModel(int n)
{
    // Id 1 ends in the 0 because its start passes model 0 to Transform and never changed the
    // model.
    return n == 2 ? 13 : n == 4 ? 12 : n == 5 ? 14 : 0;
}

}  // namespace

CBuffer::CBuffer()
{
    m_property.nType = TYPE_BUFFER;
    UpdateAddTime();
    ++g_curBufferNum;
    vx::console::OutputEx(11, "New Buffer Current Buffer Num[%d]\n", g_curBufferNum);
}

// Reset comes before the table read, so the id and the table values land on cleared state.
CBuffer::CBuffer(int nBufferID) : CBuffer()
{
    Reset();
    InitByBufferID(nBufferID);
}

CBuffer::~CBuffer()
{
    --g_curBufferNum;
    vx::console::OutputEx(11, "Delete Buffer Current Buffer Num[%d]\n", g_curBufferNum);
}

// The id is stored before the table is asked for, so without a table the buffer still knows its
// id, while length, interval, scale and range keep what they held.
void CBuffer::InitByBufferID(int nBufferID)
{
    m_nBufferID = nBufferID;
    m_property.dwID = static_cast<uint32_t>(nBufferID);
    zConfigTable* pTable = GetBufferTable();
    if (!pTable) {
        return;
    }
    // The longest int, -2147483648, needs 11 characters and the terminator, so 16 always holds the
    // row name.
    char szRow[16];
    snprintf(szRow, sizeof(szRow), "%d", nBufferID);
    const char* pszColor = pTable->cell(szRow, "HP_LOST_COLOR");
    if (pszColor && *pszColor) {
        // Base 0 lets the cell be written in hex with 0x or in decimal; a leading 0 alone makes it
        // octal. An empty cell keeps the present colour.
        m_dwLostHPColor = static_cast<uint32_t>(std::strtoul(pszColor, nullptr, 0));
    }
    m_dwLastTime = pTable->cellToUInt32(szRow, "TIME_LENGTH");
    m_fHurtScale = pTable->cellToFloat(szRow, "HURT_SCALE");
    m_dwElapse = pTable->cellToUInt32(szRow, "TIME_ELAPSE");
    m_fRange = pTable->cellToFloat(szRow, "ARROUND");
    m_bCompareHardStraight = pTable->cellToInt32(szRow, "NEED_COMPARE_HARDSTRAIGHT") != 0;
    m_nImageSetID = pTable->cellToInt32(szRow, "IMAGESETID");
    m_nIconID = pTable->cellToInt32(szRow, "ICONID");
}

// Clears what starts and re-adds build up. Added amounts rest at 0, but the speed factor and the
// previous scale rest at 1. Length, interval, scale and range are not cleared here, as they come
// from the table.
void CBuffer::Reset()
{
    CGameObject::Reset();
    m_vTick.clear();
    m_dwCasterKind = m_dwCasterID = 0;
    m_dwHurtOneTime = 0;
    UpdateAddTime();
    m_nPosionAttack = 0;
    m_fAttackAdd = m_fDefenseAdd = m_fBaojiAdd = m_fAttackSub = m_fDefenseSub = 0.0f;
    m_nHPAdd = m_nMPAdd = 0;
    m_dwHPRecover = m_dwMPRecover = 0;
    m_fReboundRate = 0.0f;
    m_dwValue = 0;
    m_fSpeedFactor = 1.0f;
    m_fPreHurtScale = 1.0f;
    m_bFixedDamage = false;
    // Read by the starts of 85, 97 and 99 before anything sets them.
    m_dwEffectID = 0;
    m_dwSecondEffectID = 0;
    m_nBaseHP = 0;
    m_property.nType = TYPE_BUFFER;
    m_bDelRun = false;
}

void CBuffer::UpdateBufferAddTime()
{
    UpdateAddTime();
}

// The actor that carries the buffer, not the one that cast it. Null without a parent or when the
// parent is no CShape, so callers test it before use.
CShape* CBuffer::GetSrcShape() const
{
    return dynamic_cast<CShape*>(m_pParent);
}

// Looked up anew on each call, since the caster can leave the scene while the buffer runs. Null is
// therefore a normal answer, and any kind other than player or monster gives it too.
CShape* CBuffer::GetShiFangShape() const
{
    CScene* pScene = GetCurrentScene();
    if (!pScene || (m_dwCasterKind != TYPE_PLAYER && m_dwCasterKind != TYPE_MONSTER)) {
        return nullptr;
    }
    return dynamic_cast<CShape*>(pScene->FindChildObject(static_cast<int>(m_dwCasterKind), m_dwCasterID));
}

// Answers for the id passed in, not for this buffer's own; a missing table reads as no.
bool CBuffer::IsNeedCompareHardStraight(int nBufferID)
{
    zConfigTable* pTable = GetBufferTable();
    if (!pTable) {
        return false;
    }
    char szRow[16];
    snprintf(szRow, sizeof(szRow), "%d", nBufferID);
    return pTable->cellToInt32(szRow, "NEED_COMPARE_HARDSTRAIGHT") != 0;
}

void CBuffer::StartScript(const char* pszName)
{
    // Without a caster the damage already set stays as it is.
    if (CShape* pCaster = GetShiFangShape()) {
        m_dwHurtOneTime = HeldAs<uint32_t>(static_cast<float>(pCaster->GetFinalAttack()) * m_fHurtScale);
    }
    CGameObject::StartScript(pszName, true);
}

// ---- Helpers of the behaviours ----

void CBuffer::MakeTicks()
{
    // An elapse of 0 makes no slots (the tick rules divide by it). The length
    // and the elapse come from the server: the slots are capped (a tick a
    // second for over eighteen hours), so a wild pair cannot make gigabytes.
    constexpr size_t kMaxTicks = 65536;
    // Whole intervals only: a length of 2500 with an elapse of 1000 makes 2 slots, and the last
    // 500 has none.
    const size_t n = m_dwElapse == 0 ? 0 : std::min<size_t>(m_dwLastTime / m_dwElapse, kMaxTicks);
    // This also zeroes slots already spent, so a re-add makes every tick payable again.
    m_vTick.assign(n, 0);
}

// Lets a re-add prolong the effect already showing instead of stacking a second one. The id is
// passed by reference, because a new effect must replace the one remembered.
void CBuffer::KeptEffect(CShape* pOwner, uint32_t& dwEffectID, uint32_t dwModel, int nAttach)
{
    CGameObject* p = dwEffectID != 0 ? pOwner->FindChildObject(TYPE_EFFECT, dwEffectID) : nullptr;
    // An effect marked for deletion can still be found as a child, so it must not be taken for a
    // living one.
    if (p && !p->IsDelete()) {
        p->UpdateAddTime();
        return;
    }
    dwEffectID = RememberedEffect(pOwner, dwModel, nAttach);
}

// Hands back an id and not a pointer, since the effect can end before the buffer does. 0 stands
// for none, and KeptEffect and DeleteEffect skip the lookup on it.
uint32_t CBuffer::RememberedEffect(CShape* pOwner, uint32_t dwModel, int nAttach)
{
    CEffect* pEffect = pOwner->AddEffect(dwModel, static_cast<int>(m_dwLastTime), nAttach);
    return pEffect ? pEffect->GetID() : 0;
}

void CBuffer::DeleteEffect(CShape* pOwner, uint32_t dwEffectID)
{
    if (CGameObject* p = dwEffectID != 0 ? pOwner->FindChildObject(TYPE_EFFECT, dwEffectID) : nullptr) {
        p->Delete();
    }
}

// Swaps model and weapon and remembers the weapon for Untransform. Model 0 leaves the model alone,
// as for id 1, which changes shoulder and clothes groups instead.
void CBuffer::Transform(CShape* pOwner, int nModel, uint32_t dwWeapon, bool bCannotHard)
{
    if (nModel > 0) {
        pOwner->SetModelID(static_cast<uint32_t>(nModel));
    }
    m_dwSavedWeapon = pOwner->GetWeaponModelID();
    pOwner->SetWeaponModelID(dwWeapon);
    // The re-adds of 4 and 5 pass false, so the time begun at their start is not begun again.
    if (bCannotHard) {
        pOwner->BeginCannotHardStraight(m_dwLastTime);
    }
    pOwner->SetChangeGroup(true);
}

// Reached from OnBufferDel and from the expiry branch of AI, so a step added here runs on both
// ways out. The buffer must have gone through Transform first, or the saved weapon means nothing.
void CBuffer::Untransform(CShape* pOwner, int nModel)
{
    if (IsPlayer(pOwner)) {
        pOwner->SetChangeGroup(false);
    }
    if (nModel > 0) {
        pOwner->SetModelID(static_cast<uint32_t>(nModel));
    }
    pOwner->SetWeaponModelID(m_dwSavedWeapon);
    pOwner->StopSkill();
    pOwner->CancelCannotHardStraight();
}

// dwMove and dwSkill are plain yes or no flags; the locks last as long as the buffer. The re-adds
// of 57, 66 and 69 pass a null action, which renews effect and locks without restarting the
// animation.
void CBuffer::Bind(CShape* pOwner, uint32_t dwModel, int nAttach, uint32_t dwMove, uint32_t dwSkill,
                   const char* pszAction)
{
    pOwner->AddEffect(dwModel, static_cast<int>(m_dwLastTime), nAttach);
    if (dwMove) pOwner->BeginCannotMove(m_dwLastTime);
    if (dwSkill) pOwner->BeginCannotUseSkill(m_dwLastTime);
    if (pszAction) {
        pOwner->PlayActionImmediately(pszAction, 1, true);
        pOwner->PlayAction("fs000", -1);
    }
}

// Reads the values back from the main player, so callers must set maximum and current HP before
// calling. For other actors it does nothing.
void CBuffer::SendHPToServer(CShape* pOwner)
{
    CPlayer* pMain = GetMainPlayer();
    // The second test is needed because a null owner would equal a null main player.
    if (pOwner != pMain || !pMain) {
        return;
    }
    const tagPlayerFinalProperty& fp = pMain->GetPlayerFinalProperty();
    CombatCmd m(46, 247);
    m.U32(6, 95);
    m.U32(10, 2);
    m.U32(14, pMain->GetMaxHP());
    m.U32(18, pMain->GetMaxMP());
    m.U32(22, pMain->GetHP());
    m.U32(26, pMain->GetMP());
    // The recoveries go out as totals, the player's final property plus what buffers add.
    m.U32(30, fp.hprecover + pMain->GetBufferHPRecoverAdd());
    m.U32(34, fp.mprecover + pMain->GetBufferMPRecoverAdd());
    gm::SendMsgToServer(m.cmd(), m.len());
}

void CBuffer::TickDamage(CShape* pOwner, int nBlood)
{
    // A dead owner takes no more ticks, which also keeps the death animation below from starting
    // again.
    if (pOwner->GetHP() == 0) {
        return;
    }
    pOwner->LostHP(m_dwHurtOneTime, false, m_dwLostHPColor, GetShiFangShape(), nBlood);
    // HP was above 0 on entry, so 0 here means this very tick killed the owner.
    if (pOwner->GetHP() == 0) {
        pOwner->PlayActionImmediately("d000", 1, true);
        pOwner->PlayAction("c000", -1);
    }
}

// Hits those around the owner with this buffer's tick damage, credited to the caster. A dwEffect
// or nBuffer of 0 leaves that extra out.
void CBuffer::DamageAround(CShape* pOwner, float dx, float dy, int nBlood, uint32_t dwEffect, int nBuffer)
{
    CScene* pScene = GetCurrentScene();
    if (!pScene) {
        return;
    }
    // The hits are read back from the scene by index, so no other search may run inside the loop.
    const int n = pScene->GetArroundShapeNumEx(pOwner->GetPosX(), pOwner->GetPosY(), dx, dy);
    for (int i = 0; i < n; ++i) {
        CShape* p = pScene->GetArroundShape(i);
        // Only an answer of exactly 1 marks a target; RecoveryAura picks its players by 0 from the
        // same check.
        if (!p || IsCanHurt(pOwner, p) != 1) {
            continue;
        }
        p->LostHP(m_dwHurtOneTime, false, m_dwLostHPColor, GetShiFangShape(), nBlood);
        if (dwEffect != 0) {
            p->AddEffect(dwEffect, 600, 11);
        }
        if (nBuffer != 0) {
            p->AddBuffer(nBuffer, 0, 0);
        }
    }
}

// Gives the recovery buffer to the other players in range; the owner itself is skipped.
void CBuffer::RecoveryAura(int nBufferID, bool bHP)
{
    CShape* pOwner = GetSrcShape();
    CScene* pScene = GetCurrentScene();
    if (!pOwner || !pScene) {
        return;
    }
    for (const auto& entry : pScene->GetChildMap()) {
        if (entry.second->GetType() != TYPE_PLAYER || entry.second == pOwner) {
            continue;
        }
        CShape* p = static_cast<CShape*>(entry.second);
        const float dx = p->GetPosX() - pOwner->GetPosX();
        const float dy = p->GetPosY() - pOwner->GetPosY();
        // Squares are compared to save the root, and the edge counts as inside: with a range of 5,
        // offsets 3 and 4 give 25 against 25 and the player is kept.
        if (IsCanHurt(pOwner, p) != 0 || dx * dx + dy * dy > m_fRange * m_fRange) {
            continue;
        }
        if (CBuffer* pAura = p->AddBuffer(nBufferID, 0, 0)) {
            // The scale is a flat amount here, not a factor on attack: 30.0 adds a recovery of 30.
            const uint32_t dw = HeldAs<uint32_t>(m_fHurtScale);
            bHP ? pAura->AddHPRecover(dw) : pAura->AddMPRecover(dw);
        }
    }
}

void CBuffer::RefreshPlayerHPRecover()
{
    // Id 60 hands out 67 through this call, and the case for 67 in AI then pays the HP on its own
    // timer.
    RecoveryAura(67, true);
}

void CBuffer::RefreshPlayerMPRecover()
{
    RecoveryAura(68, false);
}

// ---- Start, re-add, removal ----

void CBuffer::SetHurtScale(float f)
{
    if (!std::isfinite(f)) {
        // A re-add keeps the scale it has: nothing moves by the difference.
        vx::console::OutputEx(12, "buffer %d: hurt scale %f refused\n", m_nBufferID, static_cast<double>(f));
        m_fPreHurtScale = m_fHurtScale;
        return;
    }
    // Copied before the new scale lands. The other way round both would be equal, and the re-add
    // of id 8 would see no change.
    m_fPreHurtScale = m_fHurtScale;
    m_fHurtScale = f;
}

// Ids answering false are neither ticked nor expired by AI, so they stay until something else
// deletes them. Above 9000 only 9001 behaves: 9002 does not, while 9000 itself falls to the range
// test and does.
bool CBuffer::Behaves() const
{
    const int n = m_nBufferID;
    if (n > 9000) {
        return n == 9001;
    }
    return !((n >= 13 && n <= 20) || n == 23 || (n >= 26 && n <= 49) || (n >= 75 && n <= 80) ||
             (n >= 87 && n <= 89));
}

// Shared by start and re-add, so both lay out the slots in the same way before any id's own work.
CShape* CBuffer::OwnerWithTicks()
{
    CShape* pOwner = GetSrcShape();
    if (pOwner && (StepIDs(m_nBufferID) || CatchUpIDs(m_nBufferID))) {
        MakeTicks();
    }
    return pOwner;
}

// Sets the damage of one tick, then runs the id's own start. The re-adds of many ids come through
// here as well, so a case must bear being run twice.
void CBuffer::StartBuffer()
{
    ++m_nStarted;
    CShape* pOwner = OwnerWithTicks();
    if (!pOwner) {
        return;
    }
    // The attack is read once here, so later changes to it do not alter the ticks. A caster attack
    // of 300 with a scale of 0.5 gives 150; without a caster the owner's attack is used. A fixed
    // damage is left untouched.
    if (!m_bFixedDamage) {
        CShape* pCaster = GetShiFangShape();
        CShape* pFrom = pCaster ? pCaster : pOwner;
        m_dwHurtOneTime = HeldAs<uint32_t>(static_cast<float>(pFrom->GetFinalAttack()) * m_fHurtScale);
    }
    const float s = m_fHurtScale;
    switch (m_nBufferID) {
    case 1:
        pOwner->SetShoulderGroup(0);
        pOwner->SetClothesGroup(0);
        Transform(pOwner, 0, 82, true);
        break;
    case 2: Transform(pOwner, 33, 0, true); break;
    case 3: pOwner->AddEffect(2036, 5000, 22); break;
    case 4: Transform(pOwner, 22, 0, true); break;
    case 5: Transform(pOwner, 44, 84, true); break;
    case 6:
        pOwner->BeginHardStraight(kEndless);
        pOwner->PlayActionImmediately("s006", -1, true);
        m_nLastSoundLoop = 0;
        m_dwSavedWeapon = pOwner->GetWeaponModelID();
        pOwner->SetWeaponModelID(2650);
        pOwner->SetIsMining(true);
        break;
    // The scale counts in thousands: 0.25 adds 250.
    case 7: m_nAttackAddNum = HeldAs<int>(s * 1000.0f); break;
    case 8:
        pOwner->BeginCannotHardStraight(kEndless);
        pOwner->SetScale(1.2f);
        m_dwEffectID = RememberedEffect(pOwner, 1207, 0);
        m_nHPAdd = HeldAs<int>(s * 10000.0f);
        // The scale counts in tens of thousands, so 0.25 adds 2500. The maximum goes up first so
        // that the added HP fits under it.
        pOwner->SetMaxHP(pOwner->GetMaxHP() + HeldAs<uint32_t>(s * 10000.0f));
        pOwner->SetHP(pOwner->GetHP() + HeldAs<uint32_t>(s * 10000.0f));
        SendHPToServer(pOwner);
        break;
    case 9:
        m_dwEffectID = pOwner->AddEffect(2006, 1000, 22)->GetID();
        m_fAttackAdd = s;
        break;
    case 10:
        m_dwEffectID = pOwner->AddEffect(1106, 1000, 22)->GetID();
        m_fDefenseAdd = s;
        break;
    case 11: {
        m_dwEffectID = pOwner->AddEffect(1108, 1000, 22)->GetID();
        if (CPlayer* pPlayer = IsPlayer(pOwner) ? static_cast<CPlayer*>(pOwner) : nullptr) {
            m_nBaseHP = static_cast<int>(pPlayer->GetPlayerFinalProperty().hp);
            CScene* pScene = GetCurrentScene();
            SceneConfig* pConfig = pScene ? SceneConfigMgr::GetInstance()->getSceneConfig(
                                                static_cast<unsigned>(pScene->GetSceneID()), pScene->GetSceneLevel())
                                          : nullptr;
            // In a PVP scene the base taken from the player's final property is multiplied by 4;
            // the other branch takes the maximum as it stands.
            if (pConfig && pConfig->isPVP) {
                m_nBaseHP *= 4;
            }
        } else {
            m_nBaseHP = static_cast<int>(pOwner->GetMaxHP());
        }
        // Both must be read before SetMaxHP, as the ratio needs the old pair. With 3000 of 4000
        // and a scale of 0.1 the maximum becomes 5000 and HP 3750, still three quarters.
        const uint32_t dwOldHP = pOwner->GetHP();
        const uint32_t dwOldMax = pOwner->GetMaxHP();
        m_nHPAdd = HeldAs<int>(s * 10000.0f);
        pOwner->SetMaxHP(dwOldMax + HeldAs<uint32_t>(s * 10000.0f));
        // An old maximum of 0 counts as full, which avoids the division, and HP above the maximum
        // is held to a ratio of 1.
        const float fRatio = dwOldMax == 0 ? 1.0f : std::min(1.0f, static_cast<float>(dwOldHP) / dwOldMax);
        pOwner->SetHP(HeldAs<uint32_t>(fRatio * static_cast<float>(pOwner->GetMaxHP())));
        SendHPToServer(pOwner);
        break;
    }
    case 12: m_fDefenseAdd = s; break;
    case 50:
        m_nReAddCount = 1;
        m_dwEffectID = RememberedEffect(pOwner, 2013, 22);
        break;
    case 51: m_dwSecondEffectID = RememberedEffect(pOwner, 2014, 22); break;
    case 52: m_dwSecondEffectID = RememberedEffect(pOwner, 1004, 11); break;
    case 53: Bind(pOwner, 2025, 0, 1, 1, "fs000"); break;
    case 54: Bind(pOwner, 2012, 22, 1, 1, "h000"); break;
    case 55:
        pOwner->AddEffect(2015, static_cast<int>(m_dwLastTime), 11);
        pOwner->BeginCannotMove(m_dwLastTime);
        pOwner->PlayActionImmediatelyEx("d002", 1, 1, static_cast<int>(m_dwLastTime), true);
        break;
    case 56:
        pOwner->AddEffect(1100, static_cast<int>(m_dwLastTime), 0);
        pOwner->BeginCannotUseSkill(m_dwLastTime);
        break;
    case 57: Bind(pOwner, 2016, 0, 1, 1, "fs000"); break;
    case 58:
        pOwner->AddEffect(1102, static_cast<int>(m_dwLastTime), 11);
        // A floor of 1: a higher rate already set is kept.
        m_fReboundRate = m_fReboundRate < 1.0f ? 1.0f : m_fReboundRate;
        break;
    case 59: pOwner->AddEffect(1103, static_cast<int>(m_dwLastTime), 22); break;
    case 60: pOwner->AddEffect(2019, static_cast<int>(m_dwLastTime), 22); break;
    case 61: pOwner->AddEffect(1104, static_cast<int>(m_dwLastTime), 22); RaiseTo(m_fDefenseSub); break;
    case 62: pOwner->AddEffect(1106, static_cast<int>(m_dwLastTime), 22); RaiseTo(m_fDefenseAdd); break;
    case 63: pOwner->AddEffect(1105, static_cast<int>(m_dwLastTime), 22); RaiseTo(m_fAttackSub); break;
    case 64:
        m_dwEffectID = RememberedEffect(pOwner, 1108, 22);
        RaiseTo(m_fAttackAdd);
        break;
    case 65: Bind(pOwner, 2025, 0, 1, 0, "fs000"); break;
    case 66: Bind(pOwner, 2106, 22, 1, 0, "h000"); break;
    case 67: pOwner->AddEffect(2016, static_cast<int>(m_dwLastTime), 0); break;
    case 69: Bind(pOwner, 2544, 22, 1, 0, "h000"); break;
    case 70: m_fSpeedFactor = s; break;
    case 71:
        pOwner->AddEffect(2078, static_cast<int>(m_dwLastTime), 13);
        // Keeps the stronger of old and new: a base attack of 200 at 0.25 gives 50, so an earlier
        // 80 stays.
        m_nPosionAttack = std::max(m_nPosionAttack, HeldAs<int>(static_cast<float>(pOwner->GetBaseAttack()) * s));
        break;
    case 72: pOwner->AddEffect(2047, static_cast<int>(m_dwLastTime), 22); m_fSpeedFactor = s; break;
    case 73: pOwner->AddEffect(2021, static_cast<int>(m_dwLastTime), 0); RaiseTo(m_fAttackAdd); break;
    case 74: pOwner->AddEffect(1108, static_cast<int>(m_dwLastTime), 22); RaiseTo(m_fAttackAdd); break;
    case 81: pOwner->AddEffect(1200, static_cast<int>(m_dwLastTime), 22); m_fSpeedFactor = s; break;
    case 83:
        m_dwEffectID = RememberedEffect(pOwner, 1105, 22);
        pOwner->BeginCannotMove(m_dwLastTime);
        // Read before ShowGroup changes it, for OnBufferDel to hand back. The re-add leaves this
        // out, as it would then save the changed level.
        m_nSavedGroup = pOwner->GetShowGroupLevel();
        pOwner->ShowGroup(0, 3);
        break;
    case 84: RaiseTo(m_fBaojiAdd); break;
    case 85: KeptEffect(pOwner, m_dwEffectID, 1102, 11); break;
    case 86: m_fSpeedFactor = s; break;
    case 94:
        pOwner->AddBloodText(HeldAs<uint32_t>(static_cast<float>(pOwner->GetFinalDefense()) * s), BLOOD_OTHER);
        RaiseTo(m_fDefenseSub);
        break;
    case 95:
        pOwner->AddBloodText(HeldAs<uint32_t>(static_cast<float>(pOwner->GetFinalAttack()) * s), BLOOD_OTHER);
        RaiseTo(m_fAttackSub);
        break;
    case 96: {
        pOwner->BeginHardStraight(2000);
        pOwner->AddBloodText(m_dwValue, BLOOD_OTHER);
        CShape* pCaster = GetShiFangShape();
        // The push follows the caster's facing; a missing caster counts as facing left.
        const bool bRight = pCaster && pCaster->GetDir() > 0.0f;
        // The two x values have opposite signs, so the push starts fast and slows. The y values
        // are the owner's present ones, handed back unchanged.
        pOwner->MoveOffsetLimit(bRight ? 8.0f : -8.0f, bRight ? -2.0f : 2.0f, pOwner->GetCurMoveOffsetVelY(),
                                pOwner->GetCurMoveOffsetAccY(), static_cast<float>(m_dwValue));
        break;
    }
    case 97:
        RaiseTo(m_fAttackSub);
        RaiseTo(m_fDefenseSub);
        break;
    case 98:
        if (pOwner->GetType() == TYPE_MONSTER) {
            m_nBaseHP = static_cast<int>(pOwner->GetMaxHP());
            const float fBase = static_cast<float>(m_nBaseHP);
            // Taken before the maximum moves: 500 of 1000 is a ratio of 0.5, so a scale of 2 gives
            // 1000 of 2000.
            const float fRatio = m_nBaseHP == 0 ? 1.0f : std::min(1.0f, static_cast<float>(pOwner->GetHP()) / fBase);
            pOwner->SetMaxHP(HeldAs<uint32_t>(fBase * s));
            pOwner->SetHP(HeldAs<uint32_t>(fRatio * fBase * s));
        }
        break;
    case 99: KeptEffect(pOwner, m_dwEffectID, 2036, 22); break;
    case 100: m_fSpeedFactor = s; break;
    case 101:
        pOwner->SetModelColor(255);
        pOwner->AddEffect(6026, static_cast<int>(m_dwLastTime), 22);
        m_fReboundRate = m_fReboundRate < 1.0f ? 1.0f : m_fReboundRate;
        break;
    case 9001:
        if (IsPlayer(pOwner)) {
            CPlayer* pPlayer = static_cast<CPlayer*>(pOwner);
            m_nBaseMP = static_cast<int>(pPlayer->GetFinalMP());
            // Only the part of the scale above 1 is a bonus: 500 MP at 1.5 adds 250.
            m_nMPAdd = HeldAs<int>(static_cast<float>(m_nBaseMP) * (s - 1.0f));
        }
        break;
    default: break;
    }
}

// Runs when the same buffer is added again. Slots are renewed, but the tick damage is worked out
// again only for ids sent through StartBuffer, so 50, 51 and 52 keep the one they have.
void CBuffer::ReDoBuffer()
{
    ++m_nRedone;
    CShape* pOwner = OwnerWithTicks();
    if (!pOwner) {
        return;
    }
    const float s = m_fHurtScale;
    switch (m_nBufferID) {
    case 1:
        pOwner->SetShoulderGroup(0);
        pOwner->SetClothesGroup(0);
        pOwner->SetWeaponModelID(82);
        if (IsPlayer(pOwner)) {
            pOwner->SetChangeGroup(true);
        }
        break;
    case 2: case 3: case 7: case 9: case 10: case 12: case 58: case 59: case 60: case 61: case 62: case 63:
    case 71: case 72: case 73: case 74: case 84: case 86: case 94: case 95: case 96: case 100: case 101: case 9001:
        StartBuffer();
        // StartBuffer has counted a start; taking it back keeps m_nStarted to real starts and
        // leaves re-adds to m_nRedone.
        --m_nStarted;
        break;
    case 4: Transform(pOwner, 22, 0, false); break;
    case 5: Transform(pOwner, 44, 84, false); break;
    case 8:
        pOwner->BeginCannotHardStraight(kEndless);
        pOwner->SetScale(1.2f);
        KeptEffect(pOwner, m_dwEffectID, 1207, 0);
        if (s != m_fPreHurtScale) {
            // HP and maximum move by the difference alone, as the start already added the first
            // part: from 0.5 to 0.75 both gain 2500. A weaker re-add gives a negative difference,
            // which MovedHP stops at 0.
            const int nDelta = HeldAs<int>((s - m_fPreHurtScale) * 10000.0f);
            m_nHPAdd = HeldAs<int>(s * 10000.0f);
            pOwner->SetMaxHP(MovedHP(pOwner->GetMaxHP(), nDelta));
            pOwner->SetHP(MovedHP(pOwner->GetHP(), nDelta));
            SendHPToServer(pOwner);
        }
        break;
    case 11: m_dwEffectID = pOwner->AddEffect(1108, 1000, 22)->GetID(); break;
    case 50:
        ++m_nReAddCount;
        pOwner->PlayActionImmediately("h000", 1, true);
        KeptEffect(pOwner, m_dwEffectID, 2013, 22);
        break;
    case 51: KeptEffect(pOwner, m_dwSecondEffectID, 2014, 11); break;
    case 52: KeptEffect(pOwner, m_dwSecondEffectID, 1004, 11); break;
    case 53: pOwner->AddEffect(2025, static_cast<int>(m_dwLastTime), 0); break;
    case 54: pOwner->AddEffect(2012, static_cast<int>(m_dwLastTime), 22); break;
    case 55: pOwner->AddEffect(2015, static_cast<int>(m_dwLastTime), 11); break;
    case 56: pOwner->AddEffect(1100, static_cast<int>(m_dwLastTime), 0); break;
    case 57: Bind(pOwner, 2016, 0, 1, 1, nullptr); break;
    case 64:
        KeptEffect(pOwner, m_dwEffectID, 1108, 22);
        RaiseTo(m_fAttackAdd);
        break;
    case 65: pOwner->AddEffect(2025, static_cast<int>(m_dwLastTime), 0); break;
    case 66: Bind(pOwner, 2106, 22, 1, 0, nullptr); break;
    case 69: Bind(pOwner, 2544, 22, 1, 0, nullptr); break;
    case 81: pOwner->AddEffect(1200, static_cast<int>(m_dwLastTime), 22); break;
    case 82: pOwner->AddEffect(2016, static_cast<int>(m_dwLastTime), 0); break;
    case 83:
        KeptEffect(pOwner, m_dwEffectID, 1105, 22);
        pOwner->BeginCannotMove(m_dwLastTime);
        break;
    case 85: KeptEffect(pOwner, m_dwEffectID, 1102, 11); break;
    case 97: {
        RaiseTo(m_fAttackSub);
        RaiseTo(m_fDefenseSub);
        const int nLower = HeldAs<int>(static_cast<float>(m_nBaseHP) * (s - 1.0f));
        // Scales below 1 make this negative, so the smaller value is the deeper cut: a base of
        // 1000 at 0.75 gives -250, and an earlier -400 stays.
        m_nHPAdd = std::min(m_nHPAdd, nLower);
        break;
    }
    case 99: KeptEffect(pOwner, m_dwEffectID, 2036, 22); break;
    default: break;
    }
}

void CBuffer::OnBufferDel()
{
    // Set before the owner test, so the removal is on record even when no actor is left to
    // restore.
    m_bDelRun = true;
    CShape* pOwner = GetSrcShape();
    if (!pOwner) {
        return;
    }
    switch (m_nBufferID) {
    case 1: case 2: case 4: case 5: Untransform(pOwner, RestoredModel(m_nBufferID)); break;
    case 6:
        // The start began this with kEndless, so it has to be replaced here; it would not run out
        // with the buffer.
        pOwner->BeginHardStraight(0);
        pOwner->SetWeaponModelID(m_dwSavedWeapon);
        pOwner->SetIsMining(false);
        break;
    case 7: m_nAttackAddNum = 0; break;
    case 8:
        pOwner->BeginCannotHardStraight(0);
        pOwner->SetScale(1.0f);
        DeleteEffect(pOwner, m_dwEffectID);
        break;
    case 9: m_fAttackAdd = 0.0f; DeleteEffect(pOwner, m_dwEffectID); break;
    case 10: m_fDefenseAdd = 0.0f; DeleteEffect(pOwner, m_dwEffectID); break;
    case 11: DeleteEffect(pOwner, m_dwEffectID); break;
    case 12: m_fDefenseAdd = 0.0f; break;
    case 50: case 64: DeleteEffect(pOwner, m_dwEffectID); break;
    case 51: case 52: DeleteEffect(pOwner, m_dwSecondEffectID); break;
    case 56: pOwner->BeginCannotUseSkill(m_dwLastTime); break;
    case 83: pOwner->ShowGroup(0, m_nSavedGroup); break;
    case 101: pOwner->SetModelColor(0xFFFFFFFFu); break;
    case 9001: m_nMPAdd = 0; break;
    default: break;
    }
}

// ---- Every frame ----

bool CBuffer::IsExpired(uint32_t dwNow) const
{
    // The unsigned difference stays right when the clock wraps: added at 0xFFFFFF00 and now 0x100
    // is an age of 512. An age equal to the length is still alive, and a length of 0xFFFFFFFF is
    // never exceeded.
    return dwNow - GetAddTime() > m_dwLastTime;
}

// The work of one slot; StepTick and CatchUpTicks decide when it is due and mark the slot before
// calling.
void CBuffer::Tick(CShape* pOwner)
{
    switch (m_nBufferID) {
    case 21: DamageAround(pOwner, 10.0f, 5.0f, BLOOD_ICE, 1008, 0); break;
    case 22: DamageAround(pOwner, 10.0f, 5.0f, BLOOD_ICE, 1009, 0); break;
    case 24: DamageAround(pOwner, 10.0f, 5.0f, BLOOD_ICE, 1010, 0); break;
    case 25: DamageAround(pOwner, 10.0f, 5.0f, BLOOD_ICE, 2554, 0); break;
    case 50: TickDamage(pOwner, BLOOD_ZHUOSHAO); break;
    case 51: TickDamage(pOwner, BLOOD_ZHONGDU); break;
    case 52: TickDamage(pOwner, BLOOD_LIUXUE); break;
    case 59: RefreshPlayerMPRecover(); break;
    case 60: RefreshPlayerHPRecover(); break;
    case 90:
        // Without this test the healing would bring a dead owner back.
        if (pOwner->GetHP() != 0) pOwner->AddHP(m_dwValue);
        break;
    case 91: pOwner->AddMP(m_dwValue); break;
    case 92: TickDamage(pOwner, BLOOD_LIUXUE); break;
    case 93: pOwner->SubMP(m_dwValue); break;
    // Passes no effect, but gives those hit buffer 72, which sets a speed factor.
    case 99: DamageAround(pOwner, 6.0f, 1.0f, BLOOD_ICE, 0, 72); break;
    default: break;
    }
}

void CBuffer::StepTick(CShape* pOwner, uint32_t dwNow)
{
    if (m_dwElapse == 0) {
        return;
    }
    // With an elapse of 1000 an age of 2300 falls in slot 2; if the frame before was at 900, slot
    // 1 is never paid. Slot 0 is due at once, and an age past the last slot finds none.
    const size_t k = (dwNow - GetAddTime()) / m_dwElapse;
    if (k < m_vTick.size() && !m_vTick[k]) {
        m_vTick[k] = 1;
        Tick(pOwner);
    }
}

void CBuffer::CatchUpTicks(CShape* pOwner, uint32_t dwNow)
{
    const uint32_t dwAge = dwNow - GetAddTime();
    for (size_t k = 0; k < m_vTick.size(); ++k) {
        // A slot is due once its start lies before the age: with an elapse of 1000 and an age of
        // 2300, slots 0, 1 and 2 are. The product is taken in 64 bits so that it cannot wrap.
        if (!m_vTick[k] && static_cast<uint64_t>(k) * m_dwElapse < dwAge) {
            m_vTick[k] = 1;
            Tick(pOwner);
        }
    }
}

// Ticks run before the expiry test, so a frame that oversteps the length still pays the slots that
// catch up. Ids that return early never reach that test and need another way to end.
void CBuffer::AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    CGameObject::AI(pCamera, pFrustum);
    // The base step may have marked the buffer for deletion, and such a buffer must not tick any
    // more.
    if (IsDelete()) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    CShape* pOwner = GetSrcShape();
    const int n = m_nBufferID;
    if (!Behaves()) {
        return;
    }
    if (pOwner) {
        if (StepIDs(n)) {
            StepTick(pOwner, dwNow);
        } else if (CatchUpIDs(n)) {
            CatchUpTicks(pOwner, dwNow);
        }
        switch (n) {
        case 6:
            // One sound for each loop of the animation, once it is past 150; the remembered loop
            // number stops the following frames from repeating it.
            if (pOwner->IsCurAnim("s006") && pOwner->GetAnimElapse() > 150 &&
                pOwner->GetAnimLoops() != m_nLastSoundLoop) {
                PlaySoundEffect("sounds/ui/DMT_000.wav");
                m_nLastSoundLoop = pOwner->GetAnimLoops();
            }
            return;
        case 57:
            // A new random point is taken only after the last one is reached. An x that is not
            // above 0 is treated as no point found.
            if (pOwner->IsArrive()) {
                if (CScene* pScene = GetCurrentScene()) {
                    float x = 0.0f, y = 0.0f;
                    pScene->GetRandPos(x, y);
                    if (x > 0.0f) {
                        pOwner->MoveStep(x, y, 4.0f, false);
                    }
                }
            }
            break;
        case 67:
            // Id 67 has no slots and keeps its own timer, so restamping the add time does not
            // disturb the healing. The timer restarts even when the owner is dead.
            if (dwNow - m_dwTickTime > m_dwElapse) {
                if (pOwner->GetHP() != 0) {
                    pOwner->SetHP(pOwner->GetHP() + m_dwHPRecover);
                }
                m_dwTickTime = dwNow;
            }
            break;
        case 85:
            // The add time serves as the pulse timer for this id: it is restamped after each
            // pulse, and the return below skips the expiry test.
            if (dwNow - GetAddTime() > m_dwElapse) {
                AuraTick(pOwner, dwNow);
                UpdateAddTime();
            }
            return;
        case 98:
            return;
        default: break;
        }
    } else if (n == 6 || n == 98) {
        // Ids 6 and 98 do not expire by length even when their owner is gone.
        return;
    }
    if (n == 96) {
        // Id 96 ends after a fixed 2000, the same span as the hard straight its start begins,
        // whatever length the table gives.
        if (dwNow - GetAddTime() > 2000) {
            Delete();
        }
        return;
    }
    if (!IsExpired(dwNow)) {
        return;
    }
    if (pOwner) {
        switch (n) {
        case 1: case 2: case 4: case 5:
            pOwner->AddEffect(2510, 1000, 22);
            Untransform(pOwner, RestoredModel(n));
            break;
        // These two have changes to undo, so the removal step is run from here before the buffer
        // is deleted.
        case 83: case 9001: OnBufferDel(); break;
        case 101: pOwner->SetModelColor(0xFFFFFFFFu); break;
        default: break;
        }
    }
    Delete();
}

void CBuffer::AuraTick(CShape* pOwner, uint32_t dwNow)
{
    CScene* pScene = GetCurrentScene();
    if (!pScene) {
        return;
    }
    const RECTF& rc = pOwner->GetShapeRect();
    // The reach is the width of the owner's own rectangle, not the range from the table.
    const int nCount = pScene->GetArroundShapeNum(pOwner->GetPosX(), pOwner->GetPosY(), rc.right - rc.left);
    for (int i = 0; i < nCount; ++i) {
        CShape* p = pScene->GetArroundShape(i);
        // The mark sits on the target, so all buffers of this kind share it: one target counts
        // again only after more than a third of this buffer's interval. With an elapse of 3000
        // that means more than 1000.
        if (!p || IsCanHurt(pOwner, p) != 1 || dwNow - p->m_dwAuraMark <= m_dwElapse / 3) {
            continue;
        }
        p->m_dwAuraMark = dwNow;
        // The HP is taken from the owner, once for each target that passes: three of them cost it
        // three times the tick damage. The target only shows the effect.
        pOwner->LostHP(m_dwHurtOneTime, false, m_dwLostHPColor, GetShiFangShape(), BLOOD_LIUXUE);
        p->AddEffect(2013, static_cast<int>(m_dwElapse / 3), 22);
    }
}
