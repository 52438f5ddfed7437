/*
 * Stores the delegate pointer and the interval for the accelerometer bridge; the delegate is
 * neither owned nor deleted here.
 */
#include "platform/linux/CCAccelerometer.h"

namespace cc {

CCAccelerometer::CCAccelerometer() : m_pDelegate(nullptr), m_fInterval(0.0f) {}

CCAccelerometer::~CCAccelerometer() {}

void CCAccelerometer::setDelegate(CCAccelerometerDelegate* pDelegate) {
    m_pDelegate = pDelegate;
}

void CCAccelerometer::setAccelerometerInterval(float interval) {
    m_fInterval = interval;
}

}  // namespace cc
