/*
 * Decides whether one shape may harm another and whether an attack box reaches it. The overloads
 * taking a skill object or skill id fetch the box distances and pass them to the overload with
 * explicit numbers, which filters the target, builds a box from position and facing, and
 * intersects it with the target's rectangle. The distance getters read single columns of the skill
 * table.
 */
#include "data/dataread.h"

#include <cstdio>

#include "data/zConfigDB.h"
#include "scene/Shape.h"
#include "scene/Skill.h"
#include "vxMath/vxMath.h"

namespace {

int CanHurt(CShape* pAttacker, CShape* pTarget, bool bVisibility)
{
    if (!pAttacker || !pTarget || pAttacker == pTarget) {
        return 0;
    }
    if (bVisibility && !pTarget->CheckVisible()) {
        return 0;
    }
    if (pTarget->IsInKnockDown() && pTarget->GetHP() != 0) {
        return 0;
    }
    if (pTarget->IsInGodTime() || !pTarget->CanBeAttack() || pTarget->GetHP() == 0) {
        return 0;
    }
    const int a = pAttacker->GetCamp();
    const int b = pTarget->GetCamp();
    // Camp 0 is tested first, so 0 against -1 gives 1. After that -1 rules harm out, and the rest
    // need different camps: 1 against 2 gives 1, 2 against 2 gives 0.
    if (a == 0 || b == 0) {
        return 1;
    }
    if (a == -1 || b == -1) {
        return 0;
    }
    return a != b ? 1 : 0;
}

// The target's rectangle, lowered while it floats, against the box.
int BoxMeets(CShape* pTarget, const RECTF& box)
{
    RECTF rc = pTarget->GetShapeRect();
    if (pTarget->IsFloating()) {
        // The top edge drops by 1.5 but ends no lower than the height where floating began: with
        // that height at 4, a top of 8 becomes 6.5 and a top of 5 becomes 4.
        const float fLow = rc.top - 1.5f;
        const float fGround = pTarget->GetFloatingStartY();
        rc.top = fLow > fGround ? fLow : fGround;
    }
    return vx::math::CheckRectIsIntersect(box, rc) ? 1 : 0;
}

RECTF BuildBox(float x, float y, float fFacing, int nType, float fLeft, float fRight, float fTop,
                         float fBottom)
{
    RECTF box;
    // With x 10, left 1 and right 4, a positive facing gives 9 to 14 and a negative one the
    // mirrored 6 to 11. Type 3 ignores facing.
    if (nType == 3 || fFacing > 0.001f) {
        box.left = x - fLeft;
        box.right = x + fRight;
    } else {
        box.left = x - fRight;
        box.right = x + fLeft;
    }
    box.top = y - fBottom;
    box.bottom = y + fTop;
    return box;
}

bool TargetKindHittable(CShape* pTarget)
{
    const int nKind = pTarget->GetType();
    return nKind != TYPE_EFFECT && nKind != TYPE_GOODS;
}

struct SkillRow {
    int nType = 0;
    float l = 0, r = 0, t = 0, b = 0, rad = 0, rOff = 0;
};

bool ReadRow(uint32_t dwSkillID, SkillRow& row)
{
    tagSkillInfo info;
    if (!ReadSkillRow(static_cast<int>(dwSkillID), info)) {
        return false;
    }
    row.nType = info.nAttackType;
    row.l = info.fLeft;
    row.r = info.fRight;
    row.t = info.fTop;
    row.b = info.fBottom;
    row.rad = info.fRadius;
    char szRow[16];
    // Row names are text, so the id is printed first. "%u" keeps large ids unsigned, unlike the
    // table's own numeric lookups, which print them signed.
    snprintf(szRow, sizeof(szRow), "%u", dwSkillID);
    row.rOff = GetSkillTable()->cellToFloat(szRow, "RIGHT_OFFSET");
    return true;
}

float Cell(uint32_t dwSkillID, const char* pszColumn)
{
    zConfigTable* pTable = GetSkillTable();
    // Without a skill table the distance reads as 0.
    if (!pTable) {
        return 0.0f;
    }
    char szRow[16];
    snprintf(szRow, sizeof(szRow), "%u", dwSkillID);
    return pTable->cellToFloat(szRow, pszColumn);
}

}  // namespace

int IsCanHurt(CShape* pAttacker, CShape* pTarget)
{
    return CanHurt(pAttacker, pTarget, true);
}

int IsCanHurtEx(CShape* pAttacker, CShape* pTarget)
{
    return CanHurt(pAttacker, pTarget, false);
}

int CheckCanAttack(CShape* pAttacker, CShape* pTarget, int nType, float fLeft, float fRight, float fTop,
                   float fBottom, float)
{
    if (!pAttacker || !pTarget || !TargetKindHittable(pTarget) || IsCanHurt(pAttacker, pTarget) != 1 ||
        !pTarget->CanBeAttack() || pTarget->IsInKnockDown()) {
        return 0;
    }
    // An attacker more than 0.5 above the floating start misses: with a start of 4, a height of
    // 4.6 fails and 4.5 passes.
    if (pTarget->IsFloating() && pAttacker->GetPosY() > pTarget->GetFloatingStartY() + 0.5f) {
        return 0;
    }
    if (nType < 0 || nType > 3) {
        return 0;
    }
    return BoxMeets(pTarget, BuildBox(pAttacker->GetPosX(), pAttacker->GetPosY(), pAttacker->GetDir(), nType, fLeft,
                                      fRight, fTop, fBottom));
}

int CheckCanAttack(kmVec3* pPoint, float fFacing, CShape* pTarget, int nType, float fLeft, float fRight, float fTop,
                   float fBottom, float)
{
    // There is no attacker here, so camp, visibility, life and god time are not tested; a caller
    // that needs them must check separately.
    if (!pPoint || !pTarget || !TargetKindHittable(pTarget) || !pTarget->CanBeAttack() || pTarget->IsInKnockDown()) {
        return 0;
    }
    if (pTarget->IsFloating() && pPoint->y > pTarget->GetFloatingStartY() + 0.5f) {
        return 0;
    }
    // Type 1, which the attacker form accepts, is refused for a point.
    if (nType != 0 && nType != 2 && nType != 3) {
        return 0;
    }
    return BoxMeets(pTarget, BuildBox(pPoint->x, pPoint->y, fFacing, nType, fLeft, fRight, fTop, fBottom));
}

int CheckCanAttack(CShape* pAttacker, CShape* pTarget, CSkill* pSkill)
{
    if (!pSkill) {
        return 0;
    }
    const tagSkillInfo& i = pSkill->GetSkillInfo();
    return CheckCanAttack(pAttacker, pTarget, i.nAttackType, i.fLeft, i.fRight, i.fTop, i.fBottom, i.fRadius);
}

int CheckCanAttack(kmVec3* pPoint, float fFacing, CShape* pTarget, CSkill* pSkill)
{
    if (!pSkill) {
        return 0;
    }
    const tagSkillInfo& i = pSkill->GetSkillInfo();
    return CheckCanAttack(pPoint, fFacing, pTarget, i.nAttackType, i.fLeft, i.fRight, i.fTop, i.fBottom, i.fRadius);
}

int CheckCanAttack(CShape* pAttacker, CShape* pTarget, uint32_t dwSkillID)
{
    SkillRow row;
    // The box is read from the table on each call, and an id whose row cannot be read counts as a
    // miss.
    if (!ReadRow(dwSkillID, row)) {
        return 0;
    }
    return CheckCanAttack(pAttacker, pTarget, row.nType, row.l, row.r, row.t, row.b, row.rad);
}

int CheckCanAttack(kmVec3* pPoint, float fFacing, CShape* pTarget, uint32_t dwSkillID)
{
    SkillRow row;
    if (!ReadRow(dwSkillID, row)) {
        return 0;
    }
    return CheckCanAttack(pPoint, fFacing, pTarget, row.nType, row.l, row.r, row.t, row.b, row.rad);
}

int CheckCanAttackEx(CShape* pAttacker, CShape* pTarget, uint32_t dwSkillID)
{
    SkillRow row;
    if (!ReadRow(dwSkillID, row)) {
        return 0;
    }
    // The offset is added before mirroring, so it lengthens the forward side: right 4 and offset 1
    // reach 5 ahead, whichever way the attacker faces. For type 3 it stays on the right.
    return CheckCanAttack(pAttacker, pTarget, row.nType, row.l, row.r + row.rOff, row.t, row.b, row.rad);
}

float GetSkillXLdistance(uint32_t dwSkillID)
{
    return Cell(dwSkillID, "X_LEFT_DISTANCE");
}

float GetSkillXRdistance(uint32_t dwSkillID)
{
    return Cell(dwSkillID, "X_RIGHT_DISTANCE");
}

float GetSkillYTdistance(uint32_t dwSkillID)
{
    return Cell(dwSkillID, "Y_TOP_DISTANCE");
}

float GetSkillYBdistance(uint32_t dwSkillID)
{
    return Cell(dwSkillID, "Y_BOTTOM_DISTANCE");
}
