// Process entry of the Linux client, in place of the iOS main and the launch
// sequence of its application controller: parses the command line, opens the
// GL view (RGBA8, 16-bit depth) and runs the application. No store channel,
// remote notifications or status bar.

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "ChannelShell.h"
#include "CCDirector.h"
#include "game/DownLoadFile.h"
#include "FrameCapture.h"
#include "GalleryCheck.h"
#include "game/GameManager.h"
#include "game/SoakStats.h"
#include "scene/Player.h"
#include "scene/RoleRecord.h"
#include "InputScript.h"
#include "LuaInterface/ToLuaScript.h"
#include "interface/login/VersionUpdatePage.h"
#include "platform/CCClock.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/LinuxPaths.h"
#include "SimpleAudioEngine.h"
#include "vxHttp/vxHttp.h"

namespace {

// The one application object, constructed before main runs.
AppDelegate s_appDelegate;

// Where a fixed-step run's clock starts: 2026-01-01 00:00:00 UTC.
constexpr int64_t kFixedStepStartMicros = 1767225600LL * 1000000;

struct Options {
    std::string assets;
    std::string screenshot;
    long frames = 0;  // 0: until the window is closed
    long width = 1024;
    long height = 768;
    bool dev = false;
    bool traceFrame = false;
    bool fixedStep = false;
    bool sketchFrames = false;
    std::string lua;  // developer mode: a Lua text run once the game is up
    std::string loginHost;
    std::string inputScript;
    std::string soakStats;
    long loginPort = 0;
};

void printUsage(FILE* out) {
    std::fprintf(out,
                 "usage: veilclient [--assets DIR] [--frames N] [--screenshot PATH] [--width W] [--height H]\n"
                 "                  [--dev] [--trace-frame] [--fixed-step] [--sketch-frames]\n"
                 "                  [--login-server HOST:PORT]\n"
                 "                  [--lua TEXT]\n"
                 "                  [--input-script FILE] [--server-list URL] [--account-service URL]\n"
                 "                  [--channel-token TEXT] [--soak-stats FILE]\n"
                 "  --assets DIR       folder of the game files\n"
                 "  --frames N         draw N frames, then exit\n"
                 "  --screenshot PATH  save the last frame as PNG and print PATH last\n"
                 "  --width, --height  window size in pixels (default 1024 x 768)\n"
                 "  --dev              developer mode: debug keys and the debug console\n"
                 "  --trace-frame      log the step numbers of every game frame\n"
                 "  --fixed-step       every frame is 1/30 s of game time, drawn without waiting, on a\n"
                 "                     clock that starts at a fixed date (replays do not depend on speed)\n"
                 "  --sketch-frames    draw whole only the frames that are read (screenshots, page\n"
                 "                     checks, the last frame); the others fill one pixel (test runs)\n"
                 "  --login-server HOST:PORT  login server to use instead of the list, DefineIP and LoginPort\n"
                 "  --lua TEXT         with --dev: run the Lua text in a full-package script host\n"
                 "                     after the first frame\n"
                 "  --server-list URL  login-server list address instead of loginServerListURL\n"
                 "  --account-service URL  account-service base of the channel logins\n"
                 "  --channel-token TEXT  what the stand-in channel login window reports\n"
                 "  --soak-stats FILE  append a CSV line of live counts (memory, textures, objects,\n"
                 "                     scripts, timers, descriptors) once a minute and at the end, and\n"
                 "                     the role's record (money, goods, quests) to FILE's name with .role\n"
                 "  --input-script FILE  replay taps and typing: wait-state, wait-page, tap, pick, type,\n"
                 "                     frames, confirm-update\n");
}

bool parseNumber(const char* text, long minValue, long maxValue, long* out) {
    if (!text || !*text) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < minValue || value > maxValue) {
        return false;
    }
    *out = value;
    return true;
}

// False (with a message) on an unknown option or a bad value.
bool parseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = (i + 1 < argc) ? argv[i + 1] : nullptr;
        bool ok = true;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            printUsage(stdout);
            std::exit(0);
        } else if (std::strcmp(arg, "--dev") == 0) {
            options->dev = true;
            continue;
        } else if (std::strcmp(arg, "--trace-frame") == 0) {
            options->traceFrame = true;
            continue;
        } else if (std::strcmp(arg, "--fixed-step") == 0) {
            options->fixedStep = true;
            continue;
        } else if (std::strcmp(arg, "--sketch-frames") == 0) {
            options->sketchFrames = true;
            continue;
        } else if (std::strcmp(arg, "--login-server") == 0) {
            const char* colon = value ? std::strrchr(value, ':') : nullptr;
            ok = colon && colon != value && parseNumber(colon + 1, 1, 65535, &options->loginPort);
            if (ok) options->loginHost.assign(value, static_cast<size_t>(colon - value));
        } else if (std::strcmp(arg, "--channel-token") == 0) {
            ok = value && *value;
            if (ok) GetStartupOverrides().strChannelToken = value;
        } else if (std::strcmp(arg, "--server-list") == 0 || std::strcmp(arg, "--account-service") == 0) {
            ok = value && (std::strncmp(value, "http://", 7) == 0 || std::strncmp(value, "https://", 8) == 0);
            if (ok) {
                (arg[2] == 's' ? GetStartupOverrides().strServerList : GetStartupOverrides().strAccountService) = value;
            }
        } else if (std::strcmp(arg, "--input-script") == 0) {
            ok = value && *value;
            if (ok) options->inputScript = value;
        } else if (std::strcmp(arg, "--soak-stats") == 0) {
            ok = value && *value;
            if (ok) options->soakStats = value;
        } else if (std::strcmp(arg, "--assets") == 0) {
            ok = value && *value;
            if (ok) options->assets = value;
        } else if (std::strcmp(arg, "--lua") == 0) {
            ok = value && *value;
            if (ok) options->lua = value;
        } else if (std::strcmp(arg, "--screenshot") == 0) {
            ok = value && *value;
            if (ok) options->screenshot = value;
        } else if (std::strcmp(arg, "--frames") == 0) {
            ok = parseNumber(value, 1, INT_MAX, &options->frames);
        } else if (std::strcmp(arg, "--width") == 0) {
            ok = parseNumber(value, 1, 16384, &options->width);
        } else if (std::strcmp(arg, "--height") == 0) {
            ok = parseNumber(value, 1, 16384, &options->height);
        } else {
            std::fprintf(stderr, "veilclient: unknown option %s\n", arg);
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "veilclient: %s needs a valid value\n", arg);
            return false;
        }
        ++i;
    }
    if (!options->lua.empty() && !options->dev) {
        std::fprintf(stderr, "veilclient: --lua needs --dev\n");
        return false;
    }
    return true;
}

// Counts presented frames; keeps the last one when a screenshot is wanted and
// ends the director after the requested number of frames.
struct FrameWatch {
    long framesWanted = 0;
    long framesDrawn = 0;
    bool capture = false;
    bool captured = false;
    bool sketch = false;
    FrameImage image;
    InputScript* script = nullptr;
    std::string lua;
    // The --screenshot path, and the frames the input script asks to save.
    std::string screenshot;
    FrameImage shot;
    bool shotFailed = false;
    // The page gallery's checks, run by the script's check steps.
    GalleryCheck gallery;
    // --soak-stats: the file, when the run began and the next sample is due (wall time).
    std::string soakStats;
    std::chrono::steady_clock::time_point soakStart{};
    std::chrono::steady_clock::time_point soakNext{};
    long soakRounds = 0;  // the input script's rounds begun at the last frame
    bool soakFailed = false;
};

constexpr std::chrono::seconds kSoakInterval(60);

// The role's record beside the --soak-stats file: its name with ".role" for ".csv".
void writeRoleRecord(FrameWatch* watch) {
    std::string path = watch->soakStats;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".csv") == 0) path.resize(path.size() - 4);
    path += ".role";
    const CPlayer* player = GameManager::GetInstance()->GetMainPlayer();
    const std::string text = player ? RoleRecordText(*player) : std::string("no role\n");
    FILE* file = std::fopen(path.c_str(), "w");
    const bool ok = file && std::fputs(text.c_str(), file) >= 0;
    if ((file && std::fclose(file) != 0) || !ok) {
        std::fprintf(stderr, "veilclient: cannot write %s\n", path.c_str());
        watch->soakFailed = true;
    }
}

void sampleSoak(FrameWatch* watch, std::chrono::steady_clock::time_point now) {
    const long seconds = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now - watch->soakStart).count());
    if (!AppendSoakSample(watch->soakStats, seconds) && !watch->soakFailed) {
        std::fprintf(stderr, "veilclient: cannot write %s\n", watch->soakStats.c_str());
        watch->soakFailed = true;
    }
}

// Beside the --screenshot file, or in the current folder.
std::string besideScreenshot(const FrameWatch* watch, const std::string& name) {
    const size_t slash = watch->screenshot.rfind('/');
    return (slash == std::string::npos ? std::string() : watch->screenshot.substr(0, slash + 1)) + name + ".png";
}

void onPresent(void* user) {
    FrameWatch* watch = static_cast<FrameWatch*>(user);
    ++watch->framesDrawn;
    if (watch->gallery.IsBusy() && !watch->gallery.AfterFrame()) {
        std::fprintf(stderr, "veilclient: gallery picture not written\n");
        watch->shotFailed = true;
        cc::CCDirector::sharedDirector()->end();
    }
    if (watch->gallery.TakeMissed() && watch->script) {
        watch->script->CheckMissed();
    }
    if (watch->script) {
        watch->script->Step();
        if (watch->script->IsFailed()) {
            cc::CCDirector::sharedDirector()->end();
        }
        std::string name;
        if (watch->script->TakeScreenshot(name)) {
            const std::string path = besideScreenshot(watch, name);
            if (ReadFrame(watch->shot) && WritePng(path, watch->shot)) {
                std::printf("screenshot %s\n", path.c_str());
            } else {
                std::fprintf(stderr, "veilclient: screenshot %s not written\n", path.c_str());
                watch->shotFailed = true;
                cc::CCDirector::sharedDirector()->end();
            }
        }
        vx::ui::Dialog* page = nullptr;
        int slot = 0;
        vx::ui::Dialog* under = nullptr;
        bool inPlace = false;
        if (watch->script->TakeCheck(page, slot, name, under, inPlace)) {
            watch->gallery.Start(page, slot, besideScreenshot(watch, name), under, inPlace);
        }
    }
    if (!watch->soakStats.empty()) {
        const auto now = std::chrono::steady_clock::now();
        if (watch->framesDrawn == 1) {
            watch->soakStart = now;
            watch->soakNext = now + kSoakInterval;
        } else {
            // The counts differ along the player's round (a fight's script host
            // and actors, the pages open), so with a looping input script a due
            // sample waits for the next round to begin, one more interval at
            // most: samples taken at the same place of the round compare.
            const long rounds = watch->script ? watch->script->RoundsBegun() : 0;
            const bool roundBegun = rounds != watch->soakRounds;
            watch->soakRounds = rounds;
            if (now >= watch->soakNext &&
                (roundBegun || rounds == 0 || now >= watch->soakNext + kSoakInterval)) {
                sampleSoak(watch, now);
                while (watch->soakNext <= now) watch->soakNext += kSoakInterval;
            }
        }
    }
    if (watch->framesDrawn == 1 && !watch->lua.empty()) {
        CToLuaScript host(true);
        host.ExecuteString(watch->lua.c_str());
        std::fflush(stdout);
    }
    // A replayed script ends the run once its last step is done (--frames stays the bound).
    const bool scriptDone = watch->script && watch->script->IsDone();
    const bool last = (watch->framesWanted > 0 && watch->framesDrawn >= watch->framesWanted) || scriptDone;
    // A sketching run draws whole the frames that will be read: the frame after
    // this one when a screenshot, a page check or the script's last step comes
    // next, or when it is the last frame.
    if (watch->sketch && !last &&
        (watch->gallery.IsBusy() || (watch->script && watch->script->ReadsNextFrame()) ||
         (watch->framesWanted > 0 && watch->framesDrawn + 1 >= watch->framesWanted))) {
        cc::CCEGLView::sharedOpenGLView()->wantWholeFrame();
    }
    // Without a frame count the last frame is not known in advance: keep each one.
    if (watch->capture && (last || watch->framesWanted == 0)) {
        watch->captured = ReadFrame(watch->image);
    }
    if (last) {
        if (!watch->soakStats.empty()) {
            sampleSoak(watch, std::chrono::steady_clock::now());
            writeRoleRecord(watch);
        }
        cc::CCDirector::sharedDirector()->end();
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        printUsage(stderr);
        return 2;
    }
    if (!options.assets.empty()) {
        cc::platform::SetResourceFolder(options.assets);
    }
    // Installed before anything reads the clock: the frame driver's epoch and the
    // game's random seed come from it.
    std::unique_ptr<cc::clock::ManualClock> fixedClock;
    if (options.fixedStep) {
        fixedClock = std::make_unique<cc::clock::ManualClock>(kFixedStepStartMicros);
        cc::CCApplication::sharedApplication()->setFixedStepClock(fixedClock.get());
    }

    AppDelegate::SetDeveloperMode(options.dev);
    g_bDebugLogin = options.dev;
    g_bTraceFrame = options.traceFrame;
    if (!options.loginHost.empty()) {
        versionupdate::SetLoginServerOverride(options.loginHost, static_cast<int>(options.loginPort));
    }

    cc::CCEGLView::setWindowSize(static_cast<int>(options.width), static_cast<int>(options.height));
    cc::CCEGLView* view = cc::CCEGLView::sharedOpenGLView();
    if (!view) {
        std::fprintf(stderr, "veilclient: no OpenGL ES 2.0 window could be opened\n");
        return 1;
    }

    InputScript script;
    if (!options.inputScript.empty()) {
        std::string strError;
        if (!script.Load(options.inputScript, strError)) {
            std::fprintf(stderr, "veilclient: input script: %s\n", strError.c_str());
            return 2;
        }
    }

    FrameWatch watch;
    watch.script = options.inputScript.empty() ? nullptr : &script;
    watch.framesWanted = options.frames;
    watch.capture = !options.screenshot.empty();
    // Without a frame count every frame may be the last, which is read.
    watch.sketch = options.sketchFrames && (options.frames > 0 || options.screenshot.empty());
    view->setSketchFrames(watch.sketch);
    watch.screenshot = options.screenshot;
    watch.lua = options.lua;
    watch.soakStats = options.soakStats;
    view->setPresentHook(&onPresent, &watch);

    const int result = cc::CCApplication::sharedApplication()->run();
    // The audio mixer and the download and HTTP workers are joined before the process ends.
    ccaudio::SimpleAudioEngine::end();
    CDownLoadFile::destroyInstance();
    vx::http::CCHttpClient::destroyInstance();

    if (cc::CCEGLView* endedView = cc::CCEGLView::existingOpenGLView()) {
        endedView->setPresentHook(nullptr, nullptr);
    }
    if (watch.soakFailed) {
        return 1;
    }
    if (watch.script) {
        if (script.IsFailed() || !script.IsDone() || watch.shotFailed) {
            std::fprintf(stderr, "veilclient: input script not finished\n");
            return 1;
        }
        std::printf("input script done\n");
    }
    if (watch.capture) {
        if (!watch.captured || !WritePng(options.screenshot, watch.image)) {
            std::fprintf(stderr, "veilclient: no screenshot written\n");
            return 1;
        }
        std::fflush(stdout);
        std::printf("%s\n", options.screenshot.c_str());
        std::fflush(stdout);
    }
    return result;
}
