/*
 * Forwards each call to the shared director, which holds the clock and its ratio, so no value is
 * cached here between calls.
 */
#include "vxTime.h"

#include "CCDirector.h"

namespace vx {
namespace time {

uint32_t GetCurTime()
{
    return cc::CCDirector::sharedDirector()->getCurTime();
}

void SetCurTime(uint32_t ms)
{
    cc::CCDirector::sharedDirector()->setCurTime(ms);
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
