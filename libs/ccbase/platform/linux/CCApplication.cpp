/*
 * Runs the game on the calling thread: start-up first, then a loop that alternates SDL events with
 * frames of the shared CCDirectorCaller until that driver is gone or no longer running. The
 * lifecycle steps pass straight to the director. Language and device kind are read from the
 * environment at each call and not cached.
 */
#include "platform/linux/CCApplication.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "CCDirector.h"
#include "platform/CCClock.h"
#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/SdlPlatform.h"

namespace cc {

CCApplication* CCApplication::sm_pSharedApplication = nullptr;

CCApplication::CCApplication() {
    sm_pSharedApplication = this;
}

CCApplication::~CCApplication() {
    // A second application object takes over the pointer when constructed, so an older one must
    // not clear it on its way out.
    if (sm_pSharedApplication == this) {
        sm_pSharedApplication = nullptr;
    }
}

CCApplication* CCApplication::sharedApplication() {
    return sm_pSharedApplication;
}

int CCApplication::run() {
    if (!applicationDidFinishLaunching()) {
        return 0;
    }
    CCDirectorCaller::sharedDirectorCaller()->startMainLoop();

    // The run loop: events, then the frame when its refresh is due, else sleep
    // towards it, all on the monotonic clock. Ends when the frame driver is
    // gone (the director was purged). The wait is cut into short naps so that
    // events keep flowing while paused.
    const int64_t kMaxNapMicros = 10000;
    for (;;) {
        sdl::PumpEvents();
        // Looked up anew on each turn, since an event or a frame may have ended the director and a
        // kept pointer would then dangle.
        CCDirectorCaller* caller = CCDirectorCaller::existingDirectorCaller();
        if (!caller || !caller->isRunning()) {
            break;
        }
        const int64_t now = clock::MonotonicMicros();
        // After a true tick the loop goes back to the events and the driver check before any wait
        // is worked out.
        if (caller->tick(now)) {
            continue;
        }
        int64_t wait = caller->nextFrameMicros() - now;
        if (m_pFixedStep) {
            // With 4000 microseconds to go the clock moves on by 4000 and the nap is skipped; a
            // frame already due adds nothing.
            m_pFixedStep->Advance(wait > 0 ? wait : 0);
            continue;
        }
        // With 16000 microseconds left, the first nap is 10000, and events are pumped again before
        // the rest is slept.
        if (wait > kMaxNapMicros) {
            wait = kMaxNapMicros;
        }
        if (wait > 0) {
            sdl::SleepMicros(wait);
        }
    }
    return 0;
}

void CCApplication::applicationWillResignActive() {
    CCDirector::sharedDirector()->pause();
}

void CCApplication::applicationDidBecomeActive() {
    CCDirector::sharedDirector()->resume();
}

void CCApplication::applicationDidReceiveMemoryWarning() {
    CCDirector::sharedDirector()->purgeCachedData();
}

void CCApplication::setAnimationInterval(double interval) {
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(interval);
}

ccLanguageType CCApplication::languageFromLocale(const char* locale) {
    if (!locale) {
        return kLanguageEnglish;
    }
    // The language code: the letters before '_', '.', '@' or '-'.
    char code[8] = {};
    size_t n = 0;
    while (locale[n] && std::isalpha(static_cast<unsigned char>(locale[n]))) {
        // Seven letters fit besides the terminating zero; an eighth gives English. For
        // "zh_CN.UTF-8" the loop stops at '_' with n = 2 and code "zh".
        if (n + 1 >= sizeof(code)) {
            return kLanguageEnglish;
        }
        code[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(locale[n])));
        ++n;
    }
    static const struct {
        const char* code;
        ccLanguageType language;
    } kLanguages[] = {
        {"en", kLanguageEnglish},  {"zh", kLanguageChinese},   {"fr", kLanguageFrench},
        {"it", kLanguageItalian},  {"de", kLanguageGerman},    {"es", kLanguageSpanish},
        {"ru", kLanguageRussian},  {"ko", kLanguageKorean},    {"ja", kLanguageJapanese},
        {"hu", kLanguageHungarian}, {"pt", kLanguagePortuguese}, {"ar", kLanguageArabic},
    };
    for (const auto& entry : kLanguages) {
        if (std::strcmp(code, entry.code) == 0) {
            return entry.language;
        }
    }
    return kLanguageEnglish;
}

ccLanguageType CCApplication::getCurrentLanguage() {
    // The user's first preference: LC_ALL overrides LANG, as for messages.
    const char* locale = std::getenv("LC_ALL");
    // An LC_ALL that is set but empty counts as unset.
    if (!locale || !*locale) {
        locale = std::getenv("LANG");
    }
    return languageFromLocale(locale);
}

TargetPlatform CCApplication::getTargetPlatform() {
    const char* tablet = std::getenv("VEIL_TABLET");
    if (tablet && std::strcmp(tablet, "1") == 0) {
        return kTargetIpad;
    }
    return kTargetIphone;
}

}  // namespace cc
