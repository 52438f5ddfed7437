#pragma once
// The application object: the engine start-up of the Linux client. For now it
// binds the director to the GL view, fixes the design resolution and the frame
// interval and runs one scene holding an empty base layer.

#include "platform/linux/CCApplication.h"

class AppDelegate : public cc::CCApplication {
public:
    // Design resolution the game is laid out for.
    static constexpr float kDesignWidth = 960.0f;
    static constexpr float kDesignHeight = 640.0f;

    AppDelegate();
    ~AppDelegate() override;

    // False (with a console line) when there is no GL view.
    bool applicationDidFinishLaunching() override;
    // The director stops drawing.
    void applicationDidEnterBackground() override;
    // The director draws again.
    void applicationWillEnterForeground() override;
};
