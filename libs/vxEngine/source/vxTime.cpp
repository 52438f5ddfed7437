#include "vxTime.h"

#include "CCDirector.h"

namespace vx {
namespace time {

uint32_t GetCurTime()
{
    return cc::CCDirector::sharedDirector()->getCurTime();
}

uint32_t GetTimeElapse()
{
    return cc::CCDirector::sharedDirector()->getFrameTime();
}

void SetTimeRadio(float fRatio)
{
    cc::CCDirector::sharedDirector()->setTimeRatio(fRatio);
}

}  // namespace time
}  // namespace vx
