// Monster members that scripts call beside the monster's own life cycle.

#include "scene/Monster.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"

void CMonster::LoadCurGroupModelRes()
{
    if (m_dwModelID == 0 || m_dwModelID > 99999) {
        return;
    }
    if (vx::model::Model* pModel = vx::model::Manager::GetInstance()->GetModel(m_dwModelID)) {
        pModel->LoadCurGroupMesh();
        pModel->LoadCurGroupTexture();
    }
}
