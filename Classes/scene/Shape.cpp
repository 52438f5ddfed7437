#include "scene/Shape.h"

#include "scene/Skill.h"

CShape::~CShape()
{
    for (CSkill* pSkill : m_listSkillCache) {
        delete pSkill;
    }
}
