#pragma once
// Receiver of the back and menu keys.

namespace cc {

class CCKeypadDelegate {
public:
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    virtual ~CCKeypadDelegate() {}
};

}  // namespace cc
