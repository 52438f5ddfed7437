// The whole start-up against devserver, driven by the real frame on the
// pinned clock: splash, server list, version check, the update downloaded into
// a temporary writable folder, loading of every page, the landing page's login
// button through the channel stand-in and the account service, the token
// login and the game-server login.

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>

#include <zlib.h>

#include "ChannelShell.h"
#include "LuaInterface/ToLuaScript.h"

extern "C" {
#include <lua.h>
}
#include "DevServerProcess.h"
#include "game/DownLoadFile.h"
#include "GameTestSupport.h"
#include "PageTap.h"
#include "data/PublicDefineConfig.h"
#include "interface/framework/Interface.h"
#include "interface/login/GameServerListPage.h"
#include "interface/login/MoorLandPage.h"
#include "interface/login/VersionUpdateCodes.h"
#include "interface/login/VersionUpdatePage.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCDevice.h"
#include "platform/linux/PlatformBridge.h"
#include "vxLanguage/vxLanguage.h"
#include "vxResource/vxResource.h"

namespace {

// Both tests put this in versionupdate::g_pfnNetType, so the update never depends on the real
// connection of the machine running it. TearDown puts cc::GetCurNetType back.
int Wifi()
{
    return 0;
}

// The start-up keeps its state in globals and singletons that outlive a test, so this fixture
// copies or resets what its tests change.
class StartUpScenario : public GameTest {
protected:
    // Runs even when an ASSERT has ended the test early. The interface pointer is therefore
    // fetched again here: a test stopped before its own fetch would hand the base class the
    // pointer from before the start-up.
    void TearDown() override
    {
        PublicDefineConfig::getInstance()->m_define = m_define;
        versionupdate::g_pfnNetType = cc::GetCurNetType;
        versionupdate::g_vLoginServerList.clear();
        versionupdate::g_lastRequestLoginServerIndex = -1;
        versionupdate::g_fileName2Code.clear();
        GetStartupOverrides() = StartupOverrides();
        cc::SetChannelHandler(nullptr);
        m_pInterface = m_pManager->GetInterface();
        GameTest::TearDown();
    }

    // Runs frames until done() holds and returns whether it did. The condition is tested before
    // each frame and once more after the last, so a change made by the final Tick still counts.
    // Tick moves the pinned clock by nMillis, while the short sleep gives real time to devserver,
    // a separate process, and to the transfers. 2000 frames of 50 ms are 100 s of game time but
    // only some 0.6 s of sleep.
    bool FramesUntil(const std::function<bool()>& done, int nMillis, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Tick(nMillis);
            usleep(300);
        }
        return done();
    }

    // A copy by value, taken when the fixture object is built and so before the test body edits
    // the singleton. GoogleTest builds a new fixture for each test.
    PublicDefine m_define = PublicDefineConfig::getInstance()->m_define;
};

TEST_F(StartUpScenario, SplashToUpdateToLandingToGameServerLogin)
{
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    ASSERT_GT(server.httpPort(), 0);
    const std::string http = "http://127.0.0.1:" + std::to_string(server.httpPort());
    PublicDefine& define = PublicDefineConfig::getInstance()->m_define;
    define.ResourceUpdate = 1;
    define.loginServerListURL = http + "/serverlist.xml";
    versionupdate::g_pfnNetType = Wifi;
    const std::string glend = m_writable.folder() + "glend/";
    CDownLoadFile::getInstance()->SetRootFolder(glend);
    cc::CCFileUtils* files = cc::CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    // Search paths are tried in order, so the download folder has to stand in front for a
    // downloaded file to win over an installed one of the same name.
    paths.insert(paths.begin(), glend);
    files->setSearchPaths(paths);
    GetStartupOverrides().strAccountService = http;
    GetStartupOverrides().strChannelToken = "dev-channel-token";
    InitChannelShell();

    // An earlier test in the same process may have left the page part-way or its request flags
    // set. Both are cleared before GetInstance, so that the run begins at state 0 and sends its
    // own requests.
    versionupdate::CVersionUpdatePage::Destroy();
    versionupdate::g_bRequestLoginServerFileList = false;
    versionupdate::g_bRequestDownFileList = false;
    auto* startUp = versionupdate::CVersionUpdatePage::GetInstance();
    startUp->SetState(0);
    std::vector<int> states;
    ASSERT_TRUE(FramesUntil(
        [&] {
            // Records a state only when it differs from the last one noted: 0, 0, 1, 1, 2 gives
            // {0, 1, 2}. It stands before the return so that the final 7 is noted too. Sampling
            // happens once a frame, so a state entered and left within one Tick would not appear.
            if (states.empty() || states.back() != startUp->GetState()) states.push_back(startUp->GetState());
            return startUp->GetState() == 7;
        },
        50, 2000))
        << server.log() << " tips: " << versionupdate::g_strTips << " state " << startUp->GetState();
    // The start-up has loaded the pages by now, so the pointer is fetched again before any page is
    // reached through it.
    m_pInterface = m_pManager->GetInterface();
    EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 3, 5, 6, 7}));
    EXPECT_TRUE(server.waitFor("http GET /serverlist.xml"));
    EXPECT_TRUE(server.waitFor("http GET /update/filelist.xml.vxzpk"));
    EXPECT_TRUE(server.waitFor("http GET /update/public_lua//updateprobe.lua.vxzpk"));
    EXPECT_EQ(versionupdate::g_vLoginServerList.size(), 1u);
    // The downloaded script is found first and passes its digest check.
    unsigned long size = 0;
    unsigned char* text = vx::resource::OpenFile("public_lua/updateprobe.lua", &size);
    ASSERT_NE(text, nullptr);
    // Copied out with its explicit size, because the buffer is given back on the next line and the
    // text is still needed for the digest.
    const std::string script(reinterpret_cast<char*>(text), size);
    vx::resource::CloseFile(text);
    EXPECT_NE(script.find("UpdateProbe"), std::string::npos);
    EXPECT_EQ(versionupdate::GetMd5CodeByFileName("public_lua/updateprobe.lua"),
              vx::resource::CMd5::MD5String(script.data(), script.size()));
    EXPECT_NE(versionupdate::GetMd5CodeByFileName("public_lua/updateprobe.lua"),
              vx::resource::CMd5::MD5String("UpdateProbe = \"altered\"\n"));
    EXPECT_FALSE(m_writable.read("glend/filelist.xml.vxzpk").empty());
    // The script loader runs the downloaded script and refuses an altered copy.
    const std::string downloaded = m_writable.read("glend/public_lua/updateprobe.lua.vxzpk");
    const std::string altered = "UpdateProbe = \"altered\"\n";
    uLongf zipLen = compressBound(altered.size());
    // A packed file is an 8-byte head and a zlib stream. The head holds the unpacked length, then
    // the packed length, each in four bytes, low byte first. compressBound gives only an upper
    // limit; compress replaces zipLen with the real length, so the resize and the head must come
    // after it.
    std::string packed(8 + zipLen, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[8]), &zipLen, reinterpret_cast<const Bytef*>(altered.data()),
             altered.size());
    packed.resize(8 + zipLen);
    for (int i = 0; i < 4; ++i) {
        // The altered script has 24 characters, 0x18, so its first four bytes are 18 00 00 00.
        packed[i] = static_cast<char>(altered.size() >> (8 * i));
        packed[4 + i] = static_cast<char>(zipLen >> (8 * i));
    }
    ASSERT_TRUE(m_writable.write("glend/public_lua/updateprobe.lua.vxzpk", packed));
    // Runs the script in a fresh host and reads back the global it sets. A refused script leaves
    // the global unset, which gives "(not run)"; had the altered copy run, the result would be
    // "altered". The string is copied before lua_pop, since Lua guarantees the pointer only while
    // the value is on the stack.
    const auto probe = [] {
        CToLuaScript host(false);
        host.ExecuteScriptFile("public_lua/updateprobe.lua");
        lua_State* L = host.GetLuaState();
        lua_getglobal(L, "UpdateProbe");
        const std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(not run)";
        lua_pop(L, 1);
        return value;
    };
    EXPECT_EQ(probe(), "(not run)") << "the altered copy is refused";
    // With the original bytes back the same probe succeeds, which shows that the refusal came from
    // the content and not from the path or the host.
    ASSERT_TRUE(m_writable.write("glend/public_lua/updateprobe.lua.vxzpk", downloaded));
    EXPECT_EQ(probe(), "updated");

    CMoorLandPage* landing = m_pInterface->GetMoorLandPage();
    ASSERT_TRUE(landing->IsVisible());
    // The zones came with the version check: the landing page has a zone and its
    // zone list shows devserver's zones before any login; the player picks one.
    ASSERT_EQ(versionupdate::GetServerListInfo().size(), 3u) << server.log();
    EXPECT_NE(landing->GetCurZoneID(), 0);
    setIntegerForKey("recentZoneNum", 0);
    TapPage(129, 1002);
    CGameServerListPage* zones = m_pInterface->GetGameServerListPage();
    ASSERT_TRUE(zones->IsVisible());
    ASSERT_EQ(zones->GetGroups().size(), 3u) << "recommended, Eastern and Western realms";
    Tick(16);
    // Group rows are framed: the selected (recommended) row dark, the next one light.
    const RECTF rcRow = zones->GetControl(2000)->m_rect;
    const float rowH = rcRow.bottom - rcRow.top;
    // In these rectangles bottom is the larger y, and the following row lies at smaller y. With
    // top 400 and a height of 60, row 1 starts at 340. The sample starts 6 units inside the row to
    // miss its frame.
    const auto rowFill = [&](int i) {
        const float top = rcRow.top - static_cast<float>(i) * rowH;
        const std::vector<Rgba> px = ReadDesignRect(rcRow.left + 6.0f, top + 6.0f, rcRow.left + 16.0f, top + 16.0f);
        return px.empty() ? Rgba{} : px[px.size() / 2];
    };
    const Rgba selected = rowFill(0);
    const Rgba unselected = rowFill(1);
    // The sums stand for channel averages below 128 and above 160; the gap between them keeps a
    // middling grey from passing as either.
    EXPECT_LT(selected.r + selected.g + selected.b, 3 * 128) << "selected row: " << selected;
    EXPECT_GT(unselected.r + unselected.g + unselected.b, 3 * 160) << "unselected row: " << unselected;
    // The close button returns to the landing page without a change.
    const int zoneBefore = landing->GetCurZoneID();
    TapPage(16, 3006);
    EXPECT_FALSE(zones->IsVisible());
    EXPECT_TRUE(landing->IsVisible());
    EXPECT_EQ(landing->GetCurZoneID(), zoneBefore);
    // Zone 1 (Qingyun, Eastern realms): its group, then its row.
    TapPage(129, 1002);
    ASSERT_TRUE(zones->IsVisible());
    float x = 0.0f, y = 0.0f;
    WindowCentre(*zones->GetControl(2000), &x, &y);
    // One row height below the centre of the first row is the centre of the second group. Press
    // and release get a frame each, so that the page sees them as separate events.
    PressAt(x, y - rowH);
    Tick(16);
    ReleaseAt(x, y - rowH);
    Tick(16);
    WindowCentre(*zones->GetControl(3005), &x, &y);
    PressAt(x, y);
    Tick(16);
    ReleaseAt(x, y);
    Tick(16);
    EXPECT_FALSE(zones->IsVisible());
    EXPECT_TRUE(landing->IsVisible());
    EXPECT_EQ(landing->GetCurZoneID(), 1);
    TapPage(129, 1000);
    EXPECT_TRUE(landing->IsWaiting());
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("recv game 1/7").empty(); }, 16, 1000))
        << server.log() << " tips: " << versionupdate::g_strTips << " logic server "
        << versionupdate::GetLogicServerInfo().strIP << ":" << versionupdate::GetLogicServerInfo().nPort;
    EXPECT_TRUE(server.waitFor("http POST /Login"));
    EXPECT_TRUE(server.waitFor("recv login 2/9"));
    EXPECT_TRUE(server.waitFor("login 2/9 token accepted zone 1")) << "the picked zone";
    // The accepting echo came first in the burst that named the game server.
    const std::vector<std::string> echo = server.grep("send login 2/9");
    ASSERT_EQ(echo.size(), 1u) << server.log();
    EXPECT_NE(echo[0].find("(accepted)"), std::string::npos);
    // The condition never holds, so this simply plays ten more frames; the check after it shows
    // that the login has not moved the start-up out of state 7.
    FramesUntil([&] { return false; }, 16, 10);
    EXPECT_EQ(startUp->GetState(), 7);
    std::cout << server.log();
    // Called while devserver still runs: the server object is destroyed at the end of this body,
    // before TearDown.
    QuietStartUp();
}

}  // namespace

namespace {

// devserver's fault switches against the update states: each ends in state 10
// with its tip, and the previously installed file stays.
TEST_F(StartUpScenario, UpdateFaultsEndInTheErrorState)
{
    const struct {
        const char* flag;
        int tip;
    } cases[] = {{"--update-404", 190018}, {"--short-list", 190013}, {"--wrong-digest", 190018},
                 {"--stall-body", 190018}};
    PublicDefine& define = PublicDefineConfig::getInstance()->m_define;
    define.ResourceUpdate = 1;
    versionupdate::g_pfnNetType = Wifi;
    CDownLoadFile::getInstance()->SetRootFolder(m_writable.folder() + "glend/");
    CDownLoadFile::getInstance()->SetTimeouts(1, 1);
    // Not a valid package, only a marker: the test compares the bytes to see that a failed update
    // has not replaced the file.
    ASSERT_TRUE(m_writable.write("glend/public_lua/updateprobe.lua.vxzpk", "installed"));
    auto* startUp = versionupdate::CVersionUpdatePage::GetInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        DevServerProcess server({c.flag});
        ASSERT_TRUE(server.ok());
        // Every case starts its own devserver, whose port may differ, so the address is set anew
        // each time. It has to be given here because the run enters at state 2, past the earlier
        // states of the full start-up.
        versionupdate::SetLoginServerOverride("127.0.0.1", server.loginPort());
        versionupdate::g_bRequestDownFileList = false;
        // Also takes the page out of the state 10 left by the previous case, which would otherwise
        // satisfy the wait at once.
        startUp->SetState(2);
        // The stalled body ends by the low-speed time-out of 1 s, which libcurl
        // judges on its average speed: several seconds of real time.
        EXPECT_TRUE(FramesUntil([&] { return startUp->GetState() == 10; }, 50, 30000)) << server.log();
        EXPECT_EQ(versionupdate::g_strTips, vx::language::GetStringByID(c.tip));
        EXPECT_EQ(m_writable.read("glend/public_lua/updateprobe.lua.vxzpk"), "installed");
        EXPECT_FALSE(m_writable.exists("glend/filelist.xml.vxzpk"));
        QuietStartUp();
    }
    CDownLoadFile::getInstance()->SetTimeouts(0, 0);
    versionupdate::SetLoginServerOverride("", 0);
}

}  // namespace
