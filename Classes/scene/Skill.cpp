#include "scene/Skill.h"

CSkill::CSkill()
{
    m_property.nType = TYPE_SKILL;
}
