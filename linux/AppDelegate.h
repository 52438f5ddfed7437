#pragma once
// The application object: the engine start-up of the Linux client, the
// background and foreground steps, the window focus and low-memory steps that
// stand for the mobile lifecycle, and the desktop debug keys (developer mode
// only).

#include "platform/linux/CCApplication.h"

class AppDelegate : public cc::CCApplication {
public:
    AppDelegate();
    ~AppDelegate() override;

    // Developer mode: debug keys and the debug console act.
    static void SetDeveloperMode(bool bOn);
    static bool IsDeveloperMode();

    // The start-up; false (with a console line) only when there is no GL view.
    bool applicationDidFinishLaunching() override;
    // Sets g_gameBackground; the director stops drawing.
    void applicationDidEnterBackground() override;
    // Clears g_gameBackground; the UI manager's foreground step; drawing again.
    void applicationWillEnterForeground() override;
    // Focus lost and gained: the director pauses and resumes.
    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    // The director drops its cached data.
    void applicationDidReceiveMemoryWarning() override;

    void OnKeyDown(unsigned int nKey) override;
    void OnKeyUp(unsigned int nKey) override;
    void OnMouseWheel(unsigned int nDelta) override;
};
