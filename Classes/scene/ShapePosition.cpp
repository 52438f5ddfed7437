// Standing points the monster AI picks round a target for a skill, the
// number of monsters a skill would reach, and the end of all summons.

#include <cmath>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "km/km.h"
#include "scene/maincamera.h"
#include "scene/PathAStar.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "vxMath/vxMath.h"

namespace {

// A skill-table row read by the AI's standing points.
struct SkillBox {
    int nType = 0;
    float fLeft = 0, fTop = 0, fRight = 0, fBottom = 0;
};

// Looks the row up by the decimal text of the ID. Without a table it returns false and leaves out
// as the caller passed it.
bool ReadSkillBox(int nSkillID, SkillBox& out)
{
    zConfigTable* pTable = GetSkillTable();
    if (!pTable) {
        return false;
    }
    char szRow[16];
    std::snprintf(szRow, sizeof(szRow), "%d", nSkillID);
    out.nType = pTable->cellToInt32(szRow, "ATTACKTYPE");
    out.fLeft = pTable->cellToFloat(szRow, "X_LEFT_DISTANCE");
    out.fTop = pTable->cellToFloat(szRow, "Y_TOP_DISTANCE");
    out.fRight = pTable->cellToFloat(szRow, "X_RIGHT_DISTANCE");
    out.fBottom = pTable->cellToFloat(szRow, "Y_BOTTOM_DISTANCE");
    return true;
}

// The start of every standing point: the target's position, and false when
// that is the answer (no target: the actor's own; no table, or type 1).
bool StandStart(CShape* pSelf, CShape* pTarget, int nSkillID, bool bTypeOneStays, kmVec2& p, SkillBox& s)
{
    if (!pTarget) {
        p = kmVec2{pSelf->GetPosX(), pSelf->GetPosY()};
        return false;
    }
    p = kmVec2{pTarget->GetPosX(), pTarget->GetPosY()};
    // p already holds the target's position here, so a caller that gets false can return p as it
    // is.
    return ReadSkillBox(nSkillID, s) && !(bTypeOneStays && s.nType == 1);
}

float Rand(float a, float b)
{
    return vx::math::MathRandFloat(a, b);
}

float SceneLimit()
{
    CScene* pScene = GetCurrentScene();
    // Stops 0.1 short of the scene's right edge. Without a scene the huge value loses each
    // std::fmin, so the other bound stands.
    return pScene ? pScene->GetMaxPosX() - 0.1f : 1e30f;
}

// Camera x and half the visible width of the scene.
void ScreenSpan(float& fCentre, float& fHalf)
{
    CMainCamera* pCamera = gm::GetMainCamera();
    fCentre = pCamera ? pCamera->GetCurViewPos().x : 0.0f;
    fHalf = 8.0f * GetViewAspect() * 0.5f;
}

// The first free point stepping from p back towards the origin o along u.
kmVec2 StepBackToFree(const kmVec2& o, const kmVec2& u, float s, int nMaxSteps)
{
    // Tries s first and shortens the distance by 0.125 a step: with s = 3 and 24 steps it tests 3,
    // 2.875 and so on down to 0.125, but not o itself.
    for (int i = 0; i < nMaxSteps && i < 1000; i++) {
        const float d = s - 0.125f * static_cast<float>(i);
        const kmVec2 q{o.x + d * u.x, o.y + d * u.y};
        if (!PathAStar::IsBlock(q.x, q.y)) {
            return q;
        }
    }
    // With no free point found, or no step allowed, the full distance is returned without regard
    // to blocking.
    return kmVec2{o.x + s * u.x, o.y + s * u.y};
}

}  // namespace

// Draws a random point round the target's rectangle, spread by the skill's box. Type 1, like a
// type with no branch below, keeps the target's own position.
kmVec2 CShape::GetAttackShapePos(CShape* pTarget, int nSkillID)
{
    kmVec2 p;
    SkillBox s;
    if (!StandStart(this, pTarget, nSkillID, false, p, s)) {
        return p;
    }
    const RECTF& rc = pTarget->GetShapeRect();
    const float fLimit = SceneLimit();
    if (s.nType == 2) {
        // With a target from x 10 to 12, fLeft 1 and fRight 3, x falls between 7.01 and 12.99,
        // unless the scene limit is lower.
        const float xMax = std::fmin(rc.right + s.fLeft - 0.01f, fLimit);
        p.x = Rand(rc.left - s.fRight + 0.01f, xMax);
        p.y = Rand(rc.top, rc.bottom);
    } else if (s.nType == 0 || s.nType == 3) {
        const float xMin = rc.left - s.fRight + 0.01f;
        // Type 0 uses fRight on both sides of the target; type 3 uses fLeft on the right side.
        const float xMax = std::fmin(rc.right + (s.nType == 0 ? s.fRight : s.fLeft) - 0.01f, fLimit);
        const float L = std::fmin(rc.left, fLimit);
        switch (vx::math::MathRandNumber(0, 3)) {
        case 0:
            p.x = Rand(xMin, xMax);
            p.y = Rand(rc.bottom, rc.bottom + s.fBottom);
            break;
        case 1:
            p.x = Rand(xMin, xMax);
            p.y = Rand(rc.top - s.fTop, rc.top);
            break;
        case 2:
            p.x = Rand(xMin, L);
            p.y = Rand(rc.top, rc.bottom);
            break;
        default:
            p.x = Rand(rc.right, xMax);
            p.y = Rand(rc.top, rc.bottom);
            break;
        }
    }
    return p;
}

// Unlike GetAttackShapePos, this keeps to the side facing the actor and puts y at or beyond the
// target's bottom edge; type 1 answers with the target's position.
kmVec2 CShape::GetAttackShapePosEx(CShape* pTarget, int nSkillID)
{
    kmVec2 p;
    SkillBox s;
    if (!StandStart(this, pTarget, nSkillID, true, p, s)) {
        return p;
    }
    const RECTF& rc = pTarget->GetShapeRect();
    float xMin = 0.0f, xMax = 0.0f, yMin = 0.0f, yMax = 0.0f;
    if (s.nType >= 0 && s.nType <= 3) {
        xMin = rc.left - s.fRight + 0.01f;
        xMax = std::fmin(rc.right + s.fRight - 0.01f, SceneLimit());
        yMin = rc.bottom;
        // Type 2 gets equal bounds, so y is the bottom edge itself; types 0 and 3 reach up to
        // fBottom further.
        yMax = s.nType == 2 ? rc.bottom : rc.bottom + s.fBottom;
    }
    // The side of the target facing this actor.
    p.x = pTarget->GetPosX() < GetPosX() ? Rand(rc.right, xMax) : Rand(xMin, rc.left);
    p.y = Rand(yMin, yMax);
    return p;
}

kmVec2 CShape::GetAttackShapePos2(CShape* pTarget, int nSkillID)
{
    kmVec2 p;
    SkillBox s;
    if (!StandStart(this, pTarget, nSkillID, true, p, s)) {
        return p;
    }
    const RECTF& rc = pTarget->GetShapeRect();
    float fCentre = 0.0f, fHalf = 0.0f;
    ScreenSpan(fCentre, fHalf);
    // The outer bounds also stay 2 units inside the visible width: with centre 20 and half width
    // 6, xMin is no lower than 16 and xMax no higher than 24.
    const float xMin = std::fmax(rc.left - s.fRight + 0.01f, fCentre - fHalf + 2.0f);
    const float xMax = std::fmin(rc.right + s.fRight - 0.01f, fCentre + fHalf - 2.0f);
    p.x = pTarget->GetPosX() < GetPosX() ? Rand(rc.right, xMax) : Rand(xMin, rc.left);
    p.y = Rand(pTarget->GetPosY() - s.fBottom, pTarget->GetPosY() + s.fTop);
    return p;
}

kmVec2 CShape::GetNearShapePos(CShape* pTarget, int nSkillID)
{
    const kmVec2 own{GetPosX(), GetPosY()};
    if (!pTarget) {
        return own;
    }
    const kmVec2 to = GetAttackShapePosEx(pTarget, nSkillID);
    kmVec2 d{to.x - own.x, to.y - own.y};
    switch (vx::math::MathRandNumber(0, 2)) {
    case 0:
        if (d.y > 0.2f) {
            d.y = 0.0f;
        }
        break;
    case 1:
        if (d.x > 0.2f) {
            d.x = 0.0f;
        }
        break;
    default:
        break;
    }
    const float n = std::sqrt(d.x * d.x + d.y * d.y);
    if (n <= 0.0f) {
        return own;
    }
    const kmVec2 u{d.x / n, d.y / n};
    // Rounds the drawn distance down to whole units: n = 3.6 gives 1, 2 or 3, while n below 1
    // gives 0 and so the actor's own position.
    const float s = std::floor(Rand(n > 1.0f ? 1.0f : 0.0f, n));
    // Eight steps of 0.125 make up one unit, so the search can run back almost to the actor.
    return StepBackToFree(own, u, s, static_cast<int>(s * 8.0f));
}

int CShape::GetSkillAttackNum(uint32_t dwSkillID)
{
    SkillBox s;
    if (dwSkillID == 0 || !ReadSkillBox(static_cast<int>(dwSkillID), s)) {
        return 0;
    }
    CScene* pScene = GetCurrentScene();
    if (!pScene) {
        return 0;
    }
    const RECTF& own = m_rcShape;
    const bool bRight = GetDir() > 0.0f;
    float l = 0.0f, r = 0.0f;
    if (s.nType == 0 || s.nType == 3) {
        // The box starts from the edge the actor faces and is mirrored for the left. An actor from
        // x 4 to 6 with fLeft 1 and fRight 3 covers 5 to 9 facing right and 1 to 5 facing left.
        l = bRight ? own.right - s.fLeft : own.left - s.fRight;
        r = bRight ? own.right + s.fRight : own.left + s.fLeft;
    } else if (s.nType == 2) {
        float fCentre = 0.0f, fHalf = 0.0f;
        ScreenSpan(fCentre, fHalf);
        l = bRight ? own.right - s.fLeft : fCentre - fHalf;
        r = bRight ? fCentre + fHalf : own.left + s.fLeft;
    }
    const float yLo = GetPosY() - s.fBottom;
    const float yHi = GetPosY() + s.fTop;
    int n = 0;
    for (CGameObject* pChild : pScene->GetChildList()) {
        if (pChild->GetType() != TYPE_MONSTER || pChild->IsDelete()) {
            continue;
        }
        const RECTF& rc = static_cast<CShape*>(pChild)->GetShapeRect();
        // Touching edges count as a hit, and top is the smaller y of a rectangle.
        if (rc.left <= r && rc.right >= l && rc.top <= yHi && rc.bottom >= yLo) {
            n++;
        }
    }
    return n;
}

void CShape::ClearAllSummonMonsters()
{
    CScene* pScene = GetCurrentScene();
    // Each pass drops the front entry whether or not its monster is found, so the loop ends even
    // without a scene.
    while (!m_vecSummon.empty()) {
        const uint32_t dwID = m_vecSummon.front();
        CGameObject* p = pScene ? pScene->FindChildObject(TYPE_MONSTER, dwID) : nullptr;
        if (p) {
            CShape* pMonster = static_cast<CShape*>(p);
            pMonster->SetVisible(false);
            pMonster->KillSelf();
        }
        m_vecSummon.erase(m_vecSummon.begin());
        m_nSummonCount--;
    }
}

void CShape::KillSelf()
{
    LostHP(GetHP(), false, 0xFFFF0000u, nullptr, BLOOD_OTHER);
    // Sets zero whatever LostHP left. "c000" follows "d000" because AI waits for a finished loop
    // of a lying action before it deletes the body early.
    SetHP(0);
    PlayActionImmediately("d000", 1, true);
    PlayAction("c000", -1);
}

// Same end as KillSelf but without calling LostHP, so the remaining HP does not pass through it as
// a loss.
void CShape::KillSelfEx()
{
    SetHP(0);
    PlayActionImmediately("d000", 1, true);
    PlayAction("c000", -1);
}
