// Actor values that scripts read and set: preloading, the pet follower's
// point and the hard-straight questions of summons and buffers.

#include "scene/Buffer.h"
#include "scene/Shape.h"
#include "scene/Skill.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"

void CShape::PreLoadAnim(const char* pszName)
{
    // Without a model ID there is nothing to load the animation into, so the model must be set
    // first.
    if (!pszName || m_dwModelID == 0) {
        return;
    }
    if (vx::model::Model* pModel = vx::model::Manager::GetInstance()->GetModel(m_dwModelID)) {
        pModel->CreateAnimFromBIN(pszName);
    }
}

void CShape::PreLoadModel(int nModelID)
{
    // The returned model is dropped: the call is made for its lookup alone. The sign test also
    // keeps a negative ID from turning into a huge unsigned one.
    if (nModelID > 0) {
        vx::model::Manager::GetInstance()->GetModel(static_cast<uint32_t>(nModelID));
    }
}

// z keeps its earlier value.
void CShape::SetSpiritPosXY(float x, float y)
{
    m_vSpiritPos.x = x;
    m_vSpiritPos.y = y;
}

void CShape::SetSpiritPosXYZ(float x, float y, float z)
{
    m_vSpiritPos = kmVec3{x, y, z};
}

bool CShape::IsBufferNeedCompareHardStraight(int nBufferID)
{
    return CBuffer::IsNeedCompareHardStraight(nBufferID);
}

bool CShape::CanBeHardStraight(int nSkillID, CShape* pTarget)
{
    CShape* pSource = GetSummonSource();
    // A summon answers through its source's skill, so the result is false without a player or
    // monster as source, and for a skill missing from the source's cache.
    if (!pSource || (pSource->GetType() != TYPE_PLAYER && pSource->GetType() != TYPE_MONSTER) || nSkillID < 0) {
        return false;
    }
    CSkill* pSkill = pSource->GetSkillFromCache(static_cast<uint32_t>(nSkillID));
    return pSkill && pSkill->CanBeHardStraight(pTarget, 0);
}

void CShape::ResetScriptValues()
{
    m_bSpiritState = false;
    m_vSpiritPos = kmVec3{0.0f, 0.0f, 0.0f};
    m_nBaoShiType = -1;
    m_exInfo = tagShapeExInfo();
}
