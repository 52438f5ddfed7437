/*
 * Feeds one input to the model reader in place of a sample file and poses the result twice. The
 * samples and the manager's buffers are made once, and the input must be written after them or the
 * sample would overwrite it.
 */
#include "ModelRun.h"

#include "FuzzSupport.h"
#include "SampleModels.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelInstance.h"
#include "vxModel/vxModelManager.h"

namespace fuzz {

void PrepareModels()
{
    static const bool prepared = [] {
        modelgen::WriteSampleModels(Root());
        vx::model::Manager::GetInstance()->Create();
        return true;
    }();
    (void)prepared;
}

void RunModel(const char* relative, const uint8_t* data, size_t size)
{
    PrepareModels();
    Put(relative, data, size);

    kmMat4 identity;
    vx::math::MathMatrixIdentity(&identity);
    vx::model::Manager::GetInstance()->Update(identity, identity, 0);
    vx::model::Model model(1);
    // A model that cannot be read from the input is not posed.
    if (model.Create(kModelPath)) {
        for (uint32_t anim = 0; anim < 2; ++anim) {
            vx::model::tagAnimInfo info;
            info.m_matWorld = identity;
            info.m_matView = identity;
            info.m_matBillboardY = identity;
            info.m_matBillboardZ = identity;
            info.m_nCurAnim = anim;
            info.m_nCurTime = 250 * anim;
            // The second frame blends from the first animation.
            info.m_nPreAnim = 0;
            info.m_nPreTime = 100;
            info.m_bBlending = anim;
            // 100 of 200 puts the blend halfway. It applies to the second pass only, since
            // m_bBlending is 0 in the first.
            info.m_nBlendElapse = 100;
            info.m_nBlendTime = 200;
            model.Calculate(0, 0xFFFFFFFFu, info, anim + 1);
            model.CalculateRibbon(info);
        }
    }
}

}  // namespace fuzz
