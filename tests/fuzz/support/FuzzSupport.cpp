/*
 * Builds the process-wide state the fuzz targets share, each piece made on first use, and turns
 * raw input into files, text or game messages. OpenView() makes the private folder before it loads
 * any configuration, because the folder's constructor also sets the file layer's search paths. It
 * installs the silent audio output before the UI is created. A target can then write its input
 * with Put() and finish with EndFrame(), which drains whichever output started last.
 */
#include "FuzzSupport.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/LinuxPaths.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTool/AudioQueue.h"
#include "vxUI/vxUIManager.h"

namespace fuzz {

namespace {

const char* kConfig = "EngineConfig/engine_config.xml";

std::string AssetsDir()
{
    const char* assets = std::getenv("VEIL_ASSETS");
    return std::string(assets ? assets : VEIL_ASSETS_DIR) + "/";
}

struct RootFolder {
    std::string path;

    RootFolder()
    {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and
        // not a literal. When it fails, path stays empty and Put() reports failure.
        char pattern[] = "/tmp/veilfuzz-XXXXXX";
        if (mkdtemp(pattern))
            path = std::string(pattern) + "/";
        // The private folder comes first, so a file written by Put() hides a bundled one of the
        // same relative name.
        cc::CCFileUtils::sharedFileUtils()->setSearchPaths({path, AssetsDir()});
    }
    ~RootFolder()
    {
        // With an error code, a file system error during removal does not throw out of the
        // destructor.
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
};

// The voice player's output: no sound device. What the player enqueues is
// played out at the end of the input, on the fuzzing thread, as a device
// would hand it back: the player reads and decodes the rest of its file then,
// and no other thread's timing changes what an input does.
class SilentOutput : public cc::AudioQueue {
public:
    SilentOutput(const cc::AudioStreamFormat& format, Callback callback, void* user)
        : AudioQueue(format, callback, user)
    {
    }
    // Stopping here clears s_playing if it still points at this object, so PlayOut() cannot reach
    // a destroyed output.
    ~SilentOutput() override { stop(); }
    bool start() override
    {
        s_playing = this;
        return true;
    }
    void stop() override
    {
        // If another output has started since, the pointer is that one's and must survive this
        // stop.
        if (s_playing == this)
            s_playing = nullptr;
        resetQueue();
    }
    // Hands back every enqueued buffer until the player enqueues no more.
    static void PlayOut()
    {
        if (!s_playing)
            return;
        while (cc::AudioQueueBuffer* buffer = s_playing->takeEnqueued())
            s_playing->complete(buffer);
    }

    static std::unique_ptr<cc::AudioQueue> New(const cc::AudioStreamFormat& format, Callback callback, void* user)
    {
        return std::unique_ptr<cc::AudioQueue>(new SilentOutput(format, callback, user));
    }

private:
    static SilentOutput* s_playing;
};

SilentOutput* SilentOutput::s_playing = nullptr;

}  // namespace

const std::string& Root()
{
    static RootFolder root;
    return root.path;
}

std::string Put(const std::string& relative, const uint8_t* data, size_t size)
{
    const std::string& root = Root();
    if (root.empty())
        return std::string();
    const std::filesystem::path full = root + relative;
    std::error_code ec;
    std::filesystem::create_directories(full.parent_path(), ec);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so a write that fails only at this point still shows in the
    // stream state tested below.
    out.close();
    cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    return out ? full.string() : std::string();
}

bool OpenView()
{
    // The initializer runs once and its result is kept, so after a failure later calls return
    // false without trying again.
    static bool opened = [] {
        // The final 0 leaves a value already in the environment alone, so a run can choose another
        // driver. SDL reads its variable when video starts, so this comes before the view is made.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        cc::SetAudioOutputQueueFactory(&SilentOutput::New);
        Root();
        if (!cc::CCEGLView::existingOpenGLView())
            cc::CCEGLView::setWindowSize(960, 640);
        cc::CCEGLView* view = cc::CCEGLView::sharedOpenGLView();
        if (!view)
            return false;
        view->makeCurrent();
        cc::CCDirector::sharedDirector()->setOpenGLView(view);
        vx::graphics::Init(kConfig);
        view->setDesignResolutionSize(960, 640, cc::kResolutionExactFit);
        vx::ui::Manager::GetInstance()->Create(kConfig);
        return true;
    }();
    return opened;
}

void HoldPictures(std::initializer_list<const char*> folders)
{
    static bool s_bHeld = false;
    if (s_bHeld)
        return;
    // Set before the work: a later call holds nothing more, even when it names other folders.
    s_bHeld = true;
    // Every search path's folders (the bundled assets and the pictures the
    // build generates); a name is held once, whichever path resolves it.
    std::set<std::string> names;
    std::error_code ec;
    std::vector<std::string> paths = cc::CCFileUtils::sharedFileUtils()->getSearchPaths();
    paths.push_back(cc::platform::GeneratedFolder());
    for (const std::string& path : paths) {
        for (const char* folder : folders) {
            // A folder that is missing below one search path only sets ec and yields an empty
            // range, so the scan goes on with the next.
            for (const auto& entry : std::filesystem::directory_iterator(path + folder, ec)) {
                const std::string ext = entry.path().extension().string();
                if (entry.is_regular_file(ec) && (ext == ".png" || ext == ".jpg"))
                    names.insert(std::string(folder) + "/" + entry.path().filename().string());
            }
        }
    }
    // In name order, so that the handles are the same in every run.
    for (const std::string& name : names)
        vx::graphics::CreateTexture(name.c_str(), false);
}

void EndFrame()
{
    // Playing out comes before the pop, so that anything the player's callbacks autorelease goes
    // with this frame's pool.
    SilentOutput::PlayOut();
    cc::CCPoolManager::sharedPoolManager()->pop();
    glFinish();
}

std::string Text(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::vector<uint8_t> GameMsg(const uint8_t* data, size_t size, std::initializer_list<uint8_t> plain,
                             std::initializer_list<uint32_t> ext, bool bExtFirst)
{
    std::vector<uint8_t> cmd;
    const size_t nCount = plain.size() + ext.size();
    if (size < 1 || nCount == 0) {
        return cmd;
    }
    // With plain {5, 9}, ext {300}, bExtFirst false and a first byte of 5, nPick is 5 % 3 = 2 and
    // nFirst is 2. The pick lies past the plain commands, so bExt is true and nIndex is 0. The
    // message then starts 1, 247, 0, 0, 0, 0 and goes on with 300 in little-endian order: 44, 1,
    // 0, 0.
    const size_t nPick = data[0] % nCount;
    const size_t nFirst = bExtFirst ? ext.size() : plain.size();
    const bool bExt = (nPick < nFirst) == bExtFirst;
    const size_t nIndex = nPick < nFirst ? nPick : nPick - nFirst;
    cmd.assign(6, 0);
    cmd[0] = 1;
    if (bExt) {
        cmd[1] = 247;
        const uint32_t dwSubID = ext.begin()[nIndex];
        for (int i = 0; i < 4; ++i) cmd.push_back(static_cast<uint8_t>(dwSubID >> (8 * i)));
    } else {
        cmd[1] = plain.begin()[nIndex];
    }
    // Byte 0 was spent on the pick, so a one-byte input gives the bare header of 6 or 10 bytes.
    cmd.insert(cmd.end(), data + 1, data + size);
    return cmd;
}

}  // namespace fuzz
