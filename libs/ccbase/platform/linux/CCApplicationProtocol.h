#pragma once
// What the application object answers to: start-up, background and foreground
// steps, the frame interval, the device's language and kind, and the desktop
// keyboard and mouse-wheel hooks (virtual-key codes; empty unless overridden).

namespace cc {

typedef enum LanguageType {
    kLanguageEnglish = 0,
    kLanguageChinese,
    kLanguageFrench,
    kLanguageItalian,
    kLanguageGerman,
    kLanguageSpanish,
    kLanguageRussian,
    kLanguageKorean,
    kLanguageJapanese,
    kLanguageHungarian,
    kLanguagePortuguese,
    kLanguageArabic,
} ccLanguageType;

enum TargetPlatform {
    kTargetWindows,
    kTargetLinux,
    kTargetMacOS,
    kTargetAndroid,
    kTargetIphone,
    kTargetIpad,
};

class CCApplicationProtocol {
public:
    virtual ~CCApplicationProtocol() {}

    // The engine start-up; true starts the frame loop.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void setAnimationInterval(double interval) = 0;
    virtual ccLanguageType getCurrentLanguage() = 0;
    virtual TargetPlatform getTargetPlatform() = 0;

    // Window focus lost and gained, and memory running low (the desktop
    // stand-ins of the mobile lifecycle); empty unless overridden.
    virtual void applicationWillResignActive() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationDidReceiveMemoryWarning() {}

    virtual void OnKeyDown(unsigned int nKey) { (void)nKey; }
    virtual void OnKeyUp(unsigned int nKey) { (void)nKey; }
    // Signed wheel steps of 120 per notch, passed as unsigned.
    virtual void OnMouseWheel(unsigned int nDelta) { (void)nDelta; }
};

}  // namespace cc
