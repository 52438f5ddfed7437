#pragma once
// Hit rules: who may hurt whom (camps, life, visibility, protection) and
// whether a skill's attack box touches a target. Main thread only.

#include <cstdint>

#include "km/km.h"

class CShape;
class CSkill;

int IsCanHurt(CShape* pAttacker, CShape* pTarget);
// IsCanHurt without the visibility test.
int IsCanHurtEx(CShape* pAttacker, CShape* pTarget);
int CheckCanAttack(CShape* pAttacker, CShape* pTarget, int nType, float fLeft, float fRight, float fTop,
                   float fBottom, float fRadius);
int CheckCanAttack(kmVec3* pPoint, float fFacing, CShape* pTarget, int nType, float fLeft, float fRight, float fTop,
                   float fBottom, float fRadius);
int CheckCanAttack(CShape* pAttacker, CShape* pTarget, CSkill* pSkill);
int CheckCanAttack(kmVec3* pPoint, float fFacing, CShape* pTarget, CSkill* pSkill);
int CheckCanAttack(CShape* pAttacker, CShape* pTarget, uint32_t dwSkillID);
int CheckCanAttack(kmVec3* pPoint, float fFacing, CShape* pTarget, uint32_t dwSkillID);
// The skill-id form with the right distance widened by "RIGHT_OFFSET".
int CheckCanAttackEx(CShape* pAttacker, CShape* pTarget, uint32_t dwSkillID);
float GetSkillXLdistance(uint32_t dwSkillID);
float GetSkillXRdistance(uint32_t dwSkillID);
float GetSkillYTdistance(uint32_t dwSkillID);
float GetSkillYBdistance(uint32_t dwSkillID);
