#pragma once
// Accelerometer bridge in place of the iOS one. Linux has no acceleration
// source, so the delegate is kept but never called.

namespace cc {

struct CCAcceleration {
    double x;
    double y;
    double z;
    double timestamp;
};

class CCAccelerometerDelegate {
public:
    virtual void didAccelerate(CCAcceleration* pAccelerationValue) { (void)pAccelerationValue; }
    virtual ~CCAccelerometerDelegate() {}
};

class CCAccelerometer {
public:
    CCAccelerometer();
    ~CCAccelerometer();

    // Null detaches.
    void setDelegate(CCAccelerometerDelegate* pDelegate);
    CCAccelerometerDelegate* getDelegate() const { return m_pDelegate; }
    void setAccelerometerInterval(float interval);

private:
    CCAccelerometerDelegate* m_pDelegate;
    float m_fInterval;
};

}  // namespace cc
