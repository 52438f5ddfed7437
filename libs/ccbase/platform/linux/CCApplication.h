#pragma once
// Linux application base in place of the iOS one: run() starts the engine and
// then drives the SDL event pump and the frame driver on the calling thread
// until the director ends. The pump delivers the window's lifecycle events:
// focus lost and gained, minimised and restored, low memory. Language from
// LC_ALL / LANG; the device kind is a phone unless VEIL_TABLET=1.

#include "platform/linux/CCApplicationProtocol.h"

namespace cc {

namespace clock {
class ManualClock;
}

class CCApplication : public CCApplicationProtocol {
public:
    // Records this object as the shared application.
    CCApplication();
    ~CCApplication() override;

    // The one application object, or null before it is constructed.
    static CCApplication* sharedApplication();

    // applicationDidFinishLaunching(); when it returns true, runs the frame loop
    // until no frame driver is left (the director ended). Returns 0.
    int run();

    // Lifecycle steps the platform layer delivers besides the protocol's
    // background and foreground steps. The window lost the input focus (the
    // application resigns active): pauses the director.
    virtual void applicationWillResignActive();
    // The window has the input focus again: resumes the director.
    virtual void applicationDidBecomeActive();
    // The system is short of memory: the director drops its cached data.
    virtual void applicationDidReceiveMemoryWarning();

    // Passes the interval to the frame driver.
    void setAnimationInterval(double interval) override;
    ccLanguageType getCurrentLanguage() override;
    TargetPlatform getTargetPlatform() override;

    // Language of a locale name such as "zh_CN.UTF-8"; English for unknown codes.
    static ccLanguageType languageFromLocale(const char* locale);

    // Fixed-step frames (replayed headless runs): instead of sleeping, the
    // frame loop moves this clock on to the next frame's time, so every frame
    // is one animation interval of game time however long it took to draw.
    // Null (the default): real time.
    void setFixedStepClock(clock::ManualClock* pClock) { m_pFixedStep = pClock; }

protected:
    static CCApplication* sm_pSharedApplication;

private:
    clock::ManualClock* m_pFixedStep = nullptr;
};

}  // namespace cc
