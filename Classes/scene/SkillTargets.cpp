// Target searches of a running skill's hurt windows: the hit list, the
// per-stage lists that keep a stage from collecting a target twice, and the
// cone search for positions in front of the caster.

#include <cmath>

#include "data/dataread.h"
#include "game/GameServices.h"
#include "km/km.h"
#include "scene/Effect.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"

// Collects what one hurt window strikes as kind and id pairs. Each CalculateDestShapes overload
// empties that list, walks the scene's children, filters them by IsCanHurt and a shape test, and
// records hits through AddInBeAttachList. The list lasts for one search, while the per-stage key
// slots outlive it and are not cleared here. GetPosByAngleLength works apart from the list: it
// fills m_vPos for GetDestPosByIndex, using GetAngleByTowVector for the unsigned angle in radians,
// 0 to pi, between a direction and the +x axis.
float GetAngleByTowVector(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1;
    const float dy = y2 - y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Two equal points skip the division; dx stays 0 and the result is pi/2.
    if (len > 0.0f) {
        dx /= len;
    }
    // Rounding can push the quotient slightly past 1, where acos would give NaN, hence the clamp.
    return std::acos(vx::math::MathClampf(dx, -1.0f, 1.0f));
}

namespace {

// The candidate's rectangle; a floating one reaches 1.5 lower, not below its ground.
RECTF TargetRect(CShape* pCandidate)
{
    RECTF rc = pCandidate->GetShapeRect();
    if (pCandidate->IsFloating()) {
        // Top is the smaller y here. With top 3.0 and ground 2.0, 1.5 is raised back to 2.0;
        // bottom stays, so the rectangle only grows downwards.
        const float fLow = rc.top - 1.5f;
        const float fGround = pCandidate->GetFloatingStartY();
        rc.top = fLow > fGround ? fLow : fGround;
    }
    return rc;
}

}  // namespace

// Returns 1 only when the target was recorded; SearchByMode relies on that to decide whether an
// effect is used up.
int CSkill::AddInBeAttachList(int nStage, CGameObject* pTarget, bool bOnce)
{
    if (nStage < 0 || nStage >= kHurtStages || !pTarget) {
        return 0;
    }
    const uint64_t key = pTarget->Get64ID();
    uint64_t* slots = m_stageHits[nStage];
    int nFree = -1;
    for (int i = 0; i < kStageSlots; ++i) {
        // Without bOnce a known key is let through and takes a further slot, so repeated hits also
        // use up the stage's slots. The scan runs past the first free slot because the key may sit
        // in a later one.
        if (slots[i] == key && bOnce) {
            return 0;
        }
        // 0 marks a free slot, so a target's key must not be 0.
        if (slots[i] == 0 && nFree < 0) {
            nFree = i;
        }
    }
    // Both capacities are tested before anything is written, so a refused target leaves neither a
    // slot nor a list entry behind.
    if (nFree < 0 || m_nDestCount >= kMaxDest) {
        return 0;
    }
    slots[nFree] = key;
    m_dwDestKind[m_nDestCount] = static_cast<uint32_t>(pTarget->GetType());
    m_dwDestID[m_nDestCount] = pTarget->GetID();
    ++m_nDestCount;
    return 1;
}

bool CSkill::BeginSearch(int nStage, CShape*& pCaster)
{
    // The count is cleared before the checks, so a failed search leaves an empty list instead of
    // the previous window's hits.
    m_nDestCount = 0;
    if (nStage < 0 || nStage >= kHurtStages || !GetCurrentScene()) {
        return false;
    }
    pCaster = GetSrcShape();
    return pCaster != nullptr;
}

// Takes only the size from the effect's rectangle and centres it on the effect's position. Mode 2
// replaces the height by the skill's own reach below and above a base line.
bool CSkill::EffectMeets(CEffect* pEffect, CShape* pCaster, CShape* pCandidate, int nMode) const
{
    const RECTF& rcEffect = pEffect->GetShapeRect();
    const float fHalfW = (rcEffect.right - rcEffect.left) * 0.5f;
    RECTF span;
    span.left = pEffect->GetPosX() - fHalfW;
    span.right = pEffect->GetPosX() + fHalfW;
    if (nMode == 2) {
        const float y = pEffect->GetCalYByShape() ? pCaster->GetPosY() : pEffect->GetPosY();
        span.top = y - m_info.fBottom;
        span.bottom = y + m_info.fTop;
    } else {
        const float fHalfH = (rcEffect.bottom - rcEffect.top) * 0.5f;
        // The box sits 1 lower than the position: at y 5 with height 4 it covers 2 to 6, not 3 to
        // 7.
        span.top = pEffect->GetPosY() - fHalfH - 1.0f;
        span.bottom = pEffect->GetPosY() + fHalfH - 1.0f;
    }
    return vx::math::CheckRectIsIntersect(span, TargetRect(pCandidate));
}

// In modes 1 and 2 the skill's child effects of type 1 do the hitting; in other modes the caster's
// own attack test decides. One candidate may meet several effects: with bOnce only the first
// records it, otherwise each one does while there is room.
void CSkill::SearchByMode(int nStage, CShape* pCaster, CShape* pCandidate, int nMode, bool bOnce)
{
    if (nMode == 1 || nMode == 2) {
        for (const auto& entry : m_mapChild) {
            CGameObject* p = entry.second;
            if (p->GetType() != TYPE_EFFECT || static_cast<CEffect*>(p)->GetEffectType() != 1) {
                continue;
            }
            CEffect* pEffect = static_cast<CEffect*>(p);
            // The order matters: the target must be recorded before the effect is given its
            // auto-delete life, so an effect touching an already collected target is not spent on
            // it.
            if (EffectMeets(pEffect, pCaster, pCandidate, nMode) && AddInBeAttachList(nStage, pCandidate, bOnce) &&
                pEffect->IsAttackDelete()) {
                pEffect->SetEffectLife(static_cast<int>(pEffect->GetAutoDelTime()));
                pEffect->UpdateAddTime();
            }
        }
        return;
    }
    if (CheckCanAttack(pCaster, pCandidate, this) == 1) {
        AddInBeAttachList(nStage, pCandidate, bOnce);
    }
}

namespace {
// Scene children that are shapes other than the caster which the caster may hurt.
template <class F>
void ForEachCandidate(CShape* pCaster, F visit)
{
    // The scene is used without a null test, so BeginSearch must have returned true first. The
    // dynamic_cast drops children that are not shapes.
    for (const auto& entry : GetCurrentScene()->GetChildMap()) {
        CShape* pCandidate = dynamic_cast<CShape*>(entry.second);
        if (pCandidate && pCandidate != pCaster && IsCanHurt(pCaster, pCandidate) == 1) {
            visit(pCandidate);
        }
    }
}
}  // namespace

void CSkill::CalculateDestShapes(int nStage, bool bOnce)
{
    CShape* pCaster = nullptr;
    if (!BeginSearch(nStage, pCaster)) {
        return;
    }
    ForEachCandidate(pCaster, [&](CShape* p) { SearchByMode(nStage, pCaster, p, m_info.nAttackType, bOnce); });
}

// The caller's mode replaces the skill's attack type. The four bounds count only outside modes 1
// and 2, where effects decide instead.
void CSkill::CalculateDestShapes(int nStage, int nMode, float fLeft, float fRight, float fTop, float fBottom,
                                 bool bOnce)
{
    CShape* pCaster = nullptr;
    if (!BeginSearch(nStage, pCaster)) {
        return;
    }
    ForEachCandidate(pCaster, [&](CShape* p) {
        if (nMode == 1 || nMode == 2) {
            SearchByMode(nStage, pCaster, p, nMode, bOnce);
        } else if (CheckCanAttack(pCaster, p, nMode, fLeft, fRight, fTop, fBottom, fLeft) == 1) {
            AddInBeAttachList(nStage, p, bOnce);
        }
    });
}

void CSkill::CalculateDestShapes(int nStage, uint32_t dwKind, uint32_t dwID, bool bOnce)
{
    m_nDestCount = 0;
    // Repeats BeginSearch's checks without its caster, since the searching shape here is the one
    // named by kind and id.
    if (nStage < 0 || nStage >= kHurtStages || !GetCurrentScene()) {
        return;
    }
    CShape* pSource = FindShape(dwKind, dwID);
    if (!pSource) {
        return;
    }
    const RECTF rcSource = pSource->GetShapeRect();
    for (const auto& entry : GetCurrentScene()->GetChildMap()) {
        // This type test is what justifies the static_cast below, and it limits the search to
        // monsters.
        if (entry.second->GetType() != TYPE_MONSTER) {
            continue;
        }
        CShape* pCandidate = static_cast<CShape*>(entry.second);
        if (pCandidate != pSource && IsCanHurt(pSource, pCandidate) == 1 &&
            vx::math::CheckRectIsIntersect(pCandidate->GetShapeBigRect(), rcSource)) {
            AddInBeAttachList(nStage, pCandidate, bOnce);
        }
    }
}

// Tests from the given point but with the caster's direction, then orders the hits by their
// distance to that point.
void CSkill::CalculateDestShapes(int nStage, kmVec3 point, bool bOnce)
{
    CShape* pCaster = nullptr;
    if (!BeginSearch(nStage, pCaster)) {
        return;
    }
    const int nType = m_info.nAttackType;
    ForEachCandidate(pCaster, [&](CShape* p) {
        if (nType == 1 || nType == 2) {
            SearchByMode(nStage, pCaster, p, nType, bOnce);
        } else if (CheckCanAttack(&point, pCaster->GetDir(), p, this) == 1) {
            AddInBeAttachList(nStage, p, bOnce);
        }
    });
    // Nearest first: a plain exchange sort over the entries found.
    float fDist[kMaxDest];
    for (int i = 0; i < m_nDestCount; ++i) {
        CShape* p = FindShape(m_dwDestKind[i], m_dwDestID[i]);
        // An entry whose shape is not found gets distance 0 and so sorts to the front.
        const float dx = p ? p->GetPosX() - point.x : 0.0f;
        const float dy = p ? p->GetPosY() - point.y : 0.0f;
        fDist[i] = std::sqrt(dx * dx + dy * dy);
    }
    for (int i = 0; i < m_nDestCount; ++i) {
        for (int j = i + 1; j < m_nDestCount; ++j) {
            // Kind, id and distance are parallel arrays and must be swapped together. Distances 5,
            // 2, 3 become 2, 5, 3 in the first pass and 2, 3, 5 in the second.
            if (fDist[j] < fDist[i]) {
                std::swap(fDist[i], fDist[j]);
                std::swap(m_dwDestKind[i], m_dwDestKind[j]);
                std::swap(m_dwDestID[i], m_dwDestID[j]);
            }
        }
    }
}

// Writes positions from index 0 and returns how many; later entries keep their old values. fAngle
// is in radians and applies both above and below the facing direction.
int CSkill::GetPosByAngleLength(float fAngle, float fLength)
{
    CShape* pCaster = GetSrcShape();
    CScene* pScene = GetCurrentScene();
    if (!pCaster || !pScene) {
        return 0;
    }
    int nCount = 0;
    const float cx = pCaster->GetPosX();
    const float cy = pCaster->GetPosY();
    const bool bRight = pCaster->GetDir() > 0.0f;
    for (const auto& entry : pScene->GetChildMap()) {
        // Stops at four matches in child map order, which need not be the four nearest.
        if (nCount >= 4) {
            break;
        }
        const int nKind = entry.second->GetType();
        if (nKind != TYPE_MONSTER && nKind != TYPE_PLAYER) {
            continue;
        }
        CShape* p = static_cast<CShape*>(entry.second);
        if (IsCanHurt(pCaster, p) != 1) {
            continue;
        }
        // Distance along the facing direction, negative behind the caster. Only this horizontal
        // part is compared with fLength.
        const float d = bRight ? p->GetPosX() - cx : cx - p->GetPosX();
        const float a = GetAngleByTowVector(cx, cy, p->GetPosX(), p->GetPosY());
        // The angle is measured from +x, so facing left mirrors it: a target 3 left and 3 up has
        // 2.356, which becomes 0.785 and lies within a cone of 1.0.
        const bool bInCone = bRight ? a < fAngle : 3.1415926f - a < fAngle;
        if (d > 0.0f && d < fLength && bInCone) {
            const RECTF& rc = p->GetShapeRect();
            m_vPos[nCount].x = p->GetPosX();
            m_vPos[nCount].y = p->GetPosY() + (rc.bottom - rc.top) * 0.5f;
            ++nCount;
        }
    }
    return nCount;
}

kmVec2* CSkill::GetDestPosByIndex(int nIndex)
{
    // Bounded by the array size, not by the last search, so the caller must keep to the count
    // GetPosByAngleLength returned.
    return nIndex >= 0 && nIndex < kPositions ? &m_vPos[nIndex] : nullptr;
}
