// The start-up page driven by the real frame on a pinned clock: splash,
// server list, version-check attempts, the resource update against a
// loopback HTTP server, loading, and the game-server login.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>

#include "data/PublicDefineConfig.h"
#include "FaultProxy.h"
#include "game/DownLoadFile.h"
#include "game/GameServices.h"
#include "GameTestSupport.h"
#include "HttpTestServer.h"
#include "interface/framework/Interface.h"
#include "interface/login/LoginPage.h"
#include "interface/login/MoorLandPage.h"
#include "interface/login/VersionUpdateCodes.h"
#include "interface/login/VersionUpdatePage.h"
#include "LoopbackPeer.h"
#include "net/ClientConnect.h"
#include "PageTap.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCDevice.h"
#include "support/user_default/CCUserDefault.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxResource/vxResource.h"
#include "WireBytes.h"

namespace {

using versionupdate::CVersionUpdatePage;

// Builds the packed form the updater downloads: raw size, compressed size, then the zlib stream.
// The same bytes serve as HTTP body and as expected file content, so the disk checks compare byte
// for byte.
std::string Packed(const std::string& text)
{
    uLongf n = compressBound(text.size());
    std::string zip(n, '\0');
    compress(reinterpret_cast<Bytef*>(&zip[0]), &n, reinterpret_cast<const Bytef*>(text.data()), text.size());
    // compressBound gives the worst case, and compress puts the real length into n. Without the
    // cut the stream would carry trailing zero bytes that the second header word does not count.
    zip.resize(n);
    return WireU32(static_cast<uint32_t>(text.size())) + WireU32(static_cast<uint32_t>(n)) + zip;
}

// Hashes the text before packing. The lists below carry this code although the server sends
// Packed(text), so a download has to be unpacked before its code can match.
std::string Md5(const std::string& text)
{
    return vx::resource::CMd5::MD5String(text.data(), text.size());
}

// A loopback port with nothing listening.
int ClosedPort()
{
    // The zeroed address leaves the port at 0, so bind takes a free one and getsockname reads
    // which. The socket is closed without ever listening, so a connection to that port is refused
    // at once and a test need not wait for a timeout.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// Used in place of g_pfnNetType. With 0 the update goes from the list to the download without
// waiting for a button.
int NetWifi()
{
    return 0;
}

// With 1 the update stops in state 4, shows the download size and waits for the button.
int NetMobile()
{
    return 1;
}

// Fixture for tests that drive the page through its numbered states. The page keeps much of its
// state in versionupdate globals and in the PublicDefineConfig singleton, which outlive a test, so
// both ends of a test reset them.
class StartUpTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Copied before the test body runs, because the tests edit the singleton in place.
        // TearDown writes this copy back.
        m_define = PublicDefineConfig::getInstance()->m_define;
        versionupdate::g_vLoginServerList.clear();
        // -1 stands for no server chosen yet. It is reset together with the list, since an old
        // index has no meaning for a new list.
        versionupdate::g_lastRequestLoginServerIndex = -1;
        versionupdate::g_bRequestDownFileList = false;
        versionupdate::g_strPrompt.clear();
        versionupdate::g_ConnectNum = 0;
        versionupdate::g_fileName2Code.clear();
    }
    void TearDown() override
    {
        PublicDefineConfig::getInstance()->m_define = m_define;
        versionupdate::SetLoginServerOverride("", 0);
        versionupdate::SetUpdateURL("");
        // Puts the real network query back, as a test may have left NetWifi or NetMobile here.
        versionupdate::g_pfnNetType = cc::GetCurNetType;
        versionupdate::g_vLoginServerList.clear();
        versionupdate::g_lastRequestLoginServerIndex = -1;
        versionupdate::g_fileName2Code.clear();
        // Loading replaces the manager's interface, so the pointer taken at set-up may be out of
        // date. It is fetched again before the base class tears down.
        m_pInterface = m_pManager->GetInterface();
        GameTest::TearDown();
    }

    static CVersionUpdatePage* Page() { return CVersionUpdatePage::GetInstance(); }
    static const char* Text(int nID) { return vx::language::GetStringByID(nID); }

    // Runs frames until the condition holds. It is tested before a frame, so no extra frame runs
    // once it is true and the caller sees the state just reached, and once more after the last
    // frame. The defaults allow 2000 frames of 16 ms, 32 s on the game clock.
    bool FramesUntil(const std::function<bool()>& done, int nMillis = 16, int maxFrames = 2000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            Tick(nMillis);
            // Tick moves just the pinned clock. The loopback servers need real time to answer, so
            // a short real sleep goes with each frame; without it the frame limit could run out
            // before a reply arrives.
            usleep(200);
        }
        return done();
    }

    PublicDefine m_define;
};

TEST_F(StartUpTest, SplashFadesOnTheGameClockAndIsSkippedOnReentry)
{
    // Drops the page instance so that the next Page() starts fresh and plays the splash, even if
    // an earlier test has already shown it.
    CVersionUpdatePage::Destroy();
    // The state after the splash tries to reach the login server. A refused connection keeps the
    // page in state 2, where the checks below expect it.
    versionupdate::SetLoginServerOverride("127.0.0.1", ClosedPort());
    PublicDefineConfig::getInstance()->m_define.loginServerListURL.clear();
    Page()->SetState(0);
    EXPECT_NE(Page()->GetTexture(CVersionUpdatePage::TEX_SPLASH), 0u);
    EXPECT_STRNE(Text(190022), "") << "the patcher's language table is loaded";
    // 80 alpha units a second: 3.2 s up, 3.2 s down, whatever the frame length.
    int frames = 0;
    // At 80 units a second a 50 ms frame adds 4 units, so 255 units take 64 frames, or 3200 ms.
    // The tolerance of 60 ms leaves room for one frame more or less.
    while (Page()->GetFrameState().nSplashPhase == 0 && frames < 1000) {
        Tick(50);
        ++frames;
    }
    EXPECT_NEAR(frames * 50, 3200, 60);
    // The fade down runs with another frame length. The counter carries on from the first loop and
    // from here on is just a bound against an endless loop.
    while (Page()->GetFrameState().nSplashPhase == 1 && frames < 1000) {
        Tick(20);
        ++frames;
    }
    EXPECT_EQ(Page()->GetState(), 0);
    // The end of the fade does not change the state by itself; the page is still in 0 and gets up
    // to 20 more frames to leave it.
    ASSERT_TRUE(FramesUntil([] { return Page()->GetState() != 0; }, 50, 20));
    EXPECT_EQ(Page()->GetState(), 2) << "no list address: straight to the version check";
    // A zero handle shows that the splash texture is given up once the splash is over.
    EXPECT_EQ(Page()->GetTexture(CVersionUpdatePage::TEX_SPLASH), 0u);

    // Re-entry: the splash is not played again.
    Page()->SetState(0);
    Tick(16);
    EXPECT_EQ(Page()->GetState(), 2);

    // With a list address the splash ends in the list request.
    PublicDefineConfig::getInstance()->m_define.loginServerListURL = "http://127.0.0.1:1/list.xml";
    versionupdate::g_bRequestLoginServerFileList = true;
    Page()->SetState(0);
    Tick(16);
    EXPECT_EQ(Page()->GetState(), 1);
}

TEST_F(StartUpTest, FifthAndTenthFailedCheckShowThePrompt)
{
    // Nothing listens there, so each attempt fails and the counter moves in a known way.
    versionupdate::SetLoginServerOverride("127.0.0.1", ClosedPort());
    Page()->SetState(2);
    const std::string prompt = Text(190008);
    ASSERT_FALSE(prompt.empty());
    for (int attempt = 1; attempt <= 10; ++attempt) {
        SCOPED_TRACE(attempt);
        // One step of just over five seconds brings exactly one new attempt. The count runs 1, 2,
        // 3, 4, then the fifth failure sets the prompt and puts it back to 0; attempt 6 gives 1
        // again and attempt 10 gives the second prompt.
        Tick(5001);
        EXPECT_EQ(Page()->GetState(), 2);
        if (attempt % 5 == 0) {
            EXPECT_EQ(versionupdate::g_strPrompt, prompt);
            EXPECT_EQ(versionupdate::g_PromptFontColor, 0xFF00FF00u);
            EXPECT_EQ(versionupdate::g_ConnectNum, 0);
        } else {
            EXPECT_EQ(versionupdate::g_ConnectNum, attempt % 5);
        }
        // Frames in between do not try again.
        Tick(1000);
        EXPECT_EQ(versionupdate::g_ConnectNum, attempt % 5);
        // Cleared so that the tenth attempt has to set the prompt itself; otherwise the text left
        // from the fifth would satisfy the check.
        versionupdate::g_strPrompt.clear();
    }
}

TEST_F(StartUpTest, ServerListGivesOneStickyChoiceOrTheFallback)
{
    HttpTestServer http;
    // Four elements, three usable: the third has no port and is kept with port 0, the fourth has
    // no address and is dropped.
    http.route("/list.xml", {200,
                             "<servers><s address=\"a.example\" port=\"1\"/><s address=\"b.example\" port=\"2\"/>"
                             "<s address=\"c.example\"/><s port=\"9\"/></servers>",
                             "", 0, true});
    ASSERT_TRUE(http.start());
    // No route exists for this path, so the first request fails while the server itself is
    // running.
    PublicDefineConfig::getInstance()->m_define.loginServerListURL = http.url("/missing.xml");
    versionupdate::g_bRequestLoginServerFileList = false;
    Page()->SetState(1);
    // A failed request shows tip 190008 and is sent again.
    ASSERT_TRUE(FramesUntil([] { return versionupdate::g_strTips == vx::language::GetStringByID(190008); }));
    EXPECT_EQ(Page()->GetState(), 1);
    // The address is changed while the page stays in state 1. Reaching state 2 shows that the
    // repeated request reads the configured address again.
    PublicDefineConfig::getInstance()->m_define.loginServerListURL = http.url("/list.xml");
    ASSERT_TRUE(FramesUntil([] { return Page()->GetState() != 1; }));
    EXPECT_EQ(Page()->GetState(), 2);
    Page()->SetState(1);
    versionupdate::g_bRequestLoginServerFileList = true;

    ASSERT_EQ(versionupdate::g_vLoginServerList.size(), 3u) << "the element without an address is skipped";
    EXPECT_EQ(versionupdate::g_vLoginServerList[2].nPort, 0);
    std::string host;
    int port = -1;
    bool byName = false;
    versionupdate::GetRandLoginServerInfo(host, port, byName);
    EXPECT_TRUE(byName);
    // The first call picks one of three servers at random and later calls must repeat it.
    // Independent picks would agree twenty times with a chance of 1 in 3 to the power 20, so a
    // pass is no accident.
    for (int i = 0; i < 20; ++i) {
        std::string again;
        int againPort = -1;
        versionupdate::GetRandLoginServerInfo(again, againPort, byName);
        EXPECT_EQ(again, host);
        EXPECT_EQ(againPort, port);
    }

    versionupdate::g_vLoginServerList.clear();
    versionupdate::g_lastRequestLoginServerIndex = -1;
    // A list without servers and a body that is not XML are both accepted without adding an entry.
    // With the list empty, the lookup below falls back to DefineIP and LoginPort.
    Page()->RequestLoginFileListSuc("<servers/>");
    Page()->RequestLoginFileListSuc("not xml <");
    EXPECT_TRUE(versionupdate::g_vLoginServerList.empty());
    PublicDefineConfig::getInstance()->m_define.DefineIP = "10.1.2.3";
    PublicDefineConfig::getInstance()->m_define.LoginPort = 4321;
    versionupdate::GetRandLoginServerInfo(host, port, byName);
    EXPECT_EQ(host, "10.1.2.3");
    EXPECT_EQ(port, 4321);
    Page()->SetState(1);
}

TEST_F(StartUpTest, UpdateDownloadsChangedFilesAndSavesTheListLast)
{
    const std::string script = "return 'updated'\n";
    const std::string skill = "<skills/>";
    // The sizes are what the list claims, not the length of the bodies. 600000 + 448576 = 1048576
    // bytes, which is the 1.00M expected in the tip; the 5 bytes of same.txt must not be counted.
    const std::string list =
        "<files>"
        "<f path=\"interface\\CommonPage.lua.vxzpk\" code=\"" + Md5(script) + "\" filesize=\"600000\"/>"
        "<f path=\"data\\skillset.xml.vxzpk\" code=\"" + Md5(skill) + "\" filesize=\"448576\"/>"
        "<f path=\"same.txt\" code=\"unchanged\" filesize=\"5\"/>"
        "</files>";
    // Compared with the new list, same.txt has an equal code, skillset.xml a different one, and
    // CommonPage.lua is absent here. That leaves two files to fetch.
    const std::string oldList = "<files><f path=\"same.txt\" code=\"unchanged\"/>"
                                "<f path=\"data\\skillset.xml.vxzpk\" code=\"old\"/></files>";
    HttpTestServer http;
    http.route("/update/filelist.xml.vxzpk", {200, Packed(list), "", 0, true});
    // A backslash in a list path becomes two slashes in the requested path, so the routes must be
    // spelled this way. On disk the doubled slash names the same file as a single one, which is
    // why the reads below use one.
    http.route("/update/interface//CommonPage.lua.vxzpk", {200, Packed(script), "", 0, true});
    http.route("/update/data//skillset.xml.vxzpk", {200, Packed(skill), "", 0, true});
    // Seven bytes, one short of the two 4-byte sizes that start a packed body.
    http.route("/short/filelist.xml.vxzpk", {200, "1234567", "", 0, true});
    ASSERT_TRUE(http.start());

    const std::string glend = m_writable.folder() + "glend/";
    ASSERT_TRUE(m_writable.write("glend/filelist.xml.vxzpk", Packed(oldList)));
    cc::CCFileUtils* files = cc::CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    // Placed first so that the old list is looked up in this folder before the other search paths.
    // Downloads go to the same folder through SetRootFolder.
    paths.insert(paths.begin(), glend);
    files->setSearchPaths(paths);
    CDownLoadFile::getInstance()->SetRootFolder(glend);
    PublicDefineConfig::getInstance()->m_define.ResourceUpdate = 1;
    versionupdate::SetUpdateURL(http.url("/update/").c_str());

    // Mobile network: the size is shown and the OK button starts the download.
    versionupdate::g_pfnNetType = NetMobile;
    Page()->SetState(2);  // the patcher's textures and texts, as the version check loads them
    Page()->SetState(3);
    EXPECT_EQ(versionupdate::g_strTips, Text(190024));
    ASSERT_TRUE(FramesUntil([] { return Page()->GetState() != 3; }));
    ASSERT_EQ(Page()->GetState(), 4) << versionupdate::g_strTips;
    EXPECT_EQ(versionupdate::g_nTotalFileNum, 2);
    // The download list keeps the order of the file list, with the unchanged entry left out.
    EXPECT_EQ(versionupdate::g_curNeedDownLoadFiles[1].strName, "data//skillset.xml.vxzpk");
    EXPECT_NE(versionupdate::g_strTips.find("1.00M"), std::string::npos) << versionupdate::g_strTips;
    // The lookup name has forward slashes and no .vxzpk ending, while the list has a backslash and
    // the ending. Both must lead to the same entry.
    EXPECT_EQ(versionupdate::GetMd5CodeByFileName("interface/CommonPage.lua"), Md5(script));
    // A touch away from the button does nothing; one on it goes on.
    PressAt(10.0f, 300.0f);
    Tick(16);
    ReleaseAt(10.0f, 300.0f);
    Tick(16);
    EXPECT_EQ(Page()->GetState(), 4);
    PressAt(static_cast<float>(vx::graphics::GetDesignWidth()) / 2.0f, 10.0f);
    Tick(16);
    ReleaseAt(static_cast<float>(vx::graphics::GetDesignWidth()) / 2.0f, 10.0f);
    // Checked without a frame after the release: the button acts within the touch itself.
    EXPECT_EQ(Page()->GetState(), 5);
    ASSERT_TRUE(FramesUntil([] { return Page()->GetState() != 5; }));
    ASSERT_EQ(Page()->GetState(), 6) << versionupdate::g_strTips;
    QuietStartUp();
    EXPECT_EQ(m_writable.read("glend/data/skillset.xml.vxzpk"), Packed(skill));
    EXPECT_EQ(m_writable.read("glend/interface/CommonPage.lua.vxzpk"), Packed(script));
    EXPECT_EQ(m_writable.read("glend/filelist.xml.vxzpk"), Packed(list)) << "the list exactly as downloaded";
    // same.txt is neither on disk nor served. Its absence shows that the equal code alone decided
    // to skip it.
    EXPECT_FALSE(m_writable.exists("glend/same.txt"));

    // The same list again: nothing to fetch (checked outside the frame, whose
    // next step would start loading).
    versionupdate::g_pfnNetType = NetWifi;
    // The stored list now equals this one, so the comparison finds no difference. The body is
    // handed over directly, and the page moves to state 6 within the call.
    const std::string body = Packed(list);
    EXPECT_TRUE(Page()->RequestFileListBody(body.data(), body.size()));
    EXPECT_EQ(Page()->GetState(), 6);
    EXPECT_EQ(versionupdate::g_strTips, Text(190014));
    EXPECT_EQ(versionupdate::g_nTotalFileNum, 0);
    QuietStartUp();

    // A list body shorter than its header: state 10, tip 190013.
    versionupdate::SetUpdateURL(http.url("/short/").c_str());
    Page()->SetState(3);
    ASSERT_TRUE(FramesUntil([] { return Page()->GetState() != 3; }));
    EXPECT_EQ(Page()->GetState(), 10);
    EXPECT_EQ(versionupdate::g_strTips, Text(190013));
    QuietStartUp();
}

TEST_F(StartUpTest, FailedFileLeavesTheOldFilesAndList)
{
    // The list is served but the file it names has no route, so the update fails after the list
    // has been accepted.
    const std::string list = "<files><f path=\"gone.lua.vxzpk\" code=\"" + Md5("x") + "\"/></files>";
    HttpTestServer http;
    http.route("/update/filelist.xml.vxzpk", {200, Packed(list), "", 0, true});
    ASSERT_TRUE(http.start());
    ASSERT_TRUE(m_writable.write("glend/gone.lua.vxzpk", "previous"));
    CDownLoadFile::getInstance()->SetRootFolder(m_writable.folder() + "glend/");
    PublicDefineConfig::getInstance()->m_define.ResourceUpdate = 1;
    versionupdate::SetUpdateURL(http.url("/update/").c_str());
    versionupdate::g_pfnNetType = NetWifi;
    Page()->SetState(2);
    Page()->SetState(3);
    ASSERT_TRUE(FramesUntil([] { return Page()->GetState() == 10; }));
    EXPECT_EQ(versionupdate::g_strTips, Text(190018));
    EXPECT_EQ(m_writable.read("glend/gone.lua.vxzpk"), "previous");
    // The list is written after the files. Since it is not saved here, the failed file still
    // counts as changed at the next check; a list saved early would record a code the old file
    // does not have.
    EXPECT_FALSE(m_writable.exists("glend/filelist.xml.vxzpk"));
    EXPECT_EQ(versionupdate::g_curNeedDownLoadFiles[0].byDone, 0);
    // The retry button leads back to the version check.
    versionupdate::SetLoginServerOverride("127.0.0.1", ClosedPort());
    PressAt(static_cast<float>(vx::graphics::GetDesignWidth()) / 2.0f, 10.0f);
    Tick(16);
    ReleaseAt(static_cast<float>(vx::graphics::GetDesignWidth()) / 2.0f, 10.0f);
    EXPECT_EQ(Page()->GetState(), 2);
    QuietStartUp();
}

TEST_F(StartUpTest, ResourceUpdateOffGoesStraightToLoadingWhichRebuildsThePages)
{
    PublicDefineConfig::getInstance()->m_define.ResourceUpdate = 0;
    // With ResourceUpdate at 0 the state passes from 3 to 6 inside this call, with no list request
    // and no frame.
    Page()->SetState(3);
    EXPECT_EQ(Page()->GetState(), 6);
    // Kept just to compare addresses. Loading replaces this object, so it must not be used through
    // this pointer afterwards.
    CInterface* before = m_pManager->GetInterface();
    float maxRatio = 0.0f;
    int frames = 0;
    while (Page()->GetState() == 6 && frames < 400) {
        Tick(16);
        ++frames;
        // The counter is back at 0 when loading ends, so its peak has to be caught while the
        // frames run.
        maxRatio = std::max(maxRatio, static_cast<float>(Page()->GetFrameState().nLoadCounter));
    }
    // The fixture's pointer still names the old interface and must be renewed before
    // GetMoorLandPage is called on it.
    m_pInterface = m_pManager->GetInterface();
    EXPECT_EQ(Page()->GetState(), 7);
    EXPECT_NE(m_pInterface, nullptr);
    EXPECT_NE(m_pInterface, before) << "a new page table";
    EXPECT_GE(maxRatio, static_cast<float>(CVersionUpdatePage::kLoadingFull)) << "the bar saturates";
    EXPECT_EQ(Page()->GetFrameState().nLoadCounter, 0);
    EXPECT_EQ(Page()->GetFrameState().nLoadStep, 0);
    EXPECT_GE(frames, 205) << "one page a frame";
    EXPECT_TRUE(m_pInterface->GetMoorLandPage()->IsVisible());
    QuietStartUp();
}

TEST_F(StartUpTest, ZoneHistoryTable)
{
    // Zone 0 means an empty slot. Entering 7 after 5 with 3 recent gives 7, 5, 3: the last zone
    // moves down one place. With 7 already in the recent list, 5 takes its slot, so no zone
    // appears twice. Entering the last zone again changes nothing, and an empty last zone is not
    // moved down.
    struct Case {
        int last, recent1, recent2, current;
        int wantLast, wantRecent1, wantRecent2;
    } cases[] = {
        {0, 0, 0, 7, 7, 0, 0}, {5, 0, 0, 7, 7, 5, 0}, {5, 7, 0, 7, 7, 5, 0},
        {5, 3, 0, 7, 7, 5, 3}, {7, 3, 1, 7, 7, 3, 1},
    };
    cc::CCUserDefault* defaults = cc::CCUserDefault::sharedUserDefault();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last * 100 + c.recent1 * 10 + c.current);
        defaults->setIntegerForKey("lastzoneid", c.last);
        defaults->setIntegerForKey("recentzoneid1", c.recent1);
        defaults->setIntegerForKey("recentzoneid2", c.recent2);
        versionupdate::SaveZoneHistory(c.current);
        EXPECT_EQ(defaults->getIntegerForKey("lastzoneid"), c.wantLast);
        EXPECT_EQ(defaults->getIntegerForKey("recentzoneid1"), c.wantRecent1);
        EXPECT_EQ(defaults->getIntegerForKey("recentzoneid2"), c.wantRecent2);
    }
}

TEST_F(StartUpTest, GameServerLoginSendsTheCommandPlainThenUsesTheTokenKey)
{
    LoopbackPeer peer;
    // A reference to the page's own record, so the assignments below set where state 9 connects
    // and what it sends.
    versionupdate::tagLogicServerInfo& info = versionupdate::GetLogicServerInfo();
    info.strIP = "127.0.0.1";
    info.nPort = peer.port();
    info.strToken = "0123456789abcdefTAIL";
    info.strAccName = "tester";
    CLoginPage* login = m_pInterface->GetLoginPage();
    login->SetName("tester");
    login->SetPWD("secret");
    login->SetRemember(true);
    m_pInterface->GetMoorLandPage()->SetCurZoneID(3);
    cc::CCUserDefault* defaults = cc::CCUserDefault::sharedUserDefault();
    // An old value is planted so that the empty string found later proves it was overwritten.
    defaults->setStringForKey("passward", "stale");
    // Entering state 9 sets the tip; the connection is made in the next frame, which also returns
    // the page to state 7.
    Page()->SetState(9);
    EXPECT_EQ(versionupdate::g_strTips, Text(190021));
    Tick(16);
    EXPECT_EQ(Page()->GetState(), 7);
    ASSERT_TRUE(peer.accept(2000));
    Tick(16);
    const std::string head = peer.recv(4, 2000);
    ASSERT_EQ(head.size(), 4u);
    // The low 31 bits hold the length; the top bit is masked off before use.
    const uint32_t len = WireLE32(head, 0) & 0x7fffffffu;
    ASSERT_GE(len, 979u);
    const std::string cmd = peer.recv(len, 2000);
    ASSERT_EQ(cmd.size(), len);
    EXPECT_EQ(cmd[0], 1);
    EXPECT_EQ(cmd[1], 7);
    // The token field starts after 6 bytes. Its 20 characters and the closing zero give 21 bytes,
    // readable without decryption.
    EXPECT_EQ(cmd.substr(6, 21), std::string("0123456789abcdefTAIL") + '\0') << "the command goes out plain";
    // 6 + 64 = 70: the account name follows the 64-byte token field.
    EXPECT_EQ(cmd.substr(70, 7), std::string("tester") + '\0');
    EXPECT_TRUE(vx::net::bIsEncypt);
    // The token has 20 characters but the key takes 16, so TAIL is not part of it. The key is in
    // place although the login command went out plain; the order matters, as the command carries
    // the token the key comes from.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(vx::net::key), 16), "0123456789abcdef");
    EXPECT_EQ(gm::decodeData(defaults->getStringForKey("acc")), "tester");
    EXPECT_EQ(defaults->getIntegerForKey("ischeck"), 1);
    EXPECT_EQ(defaults->getStringForKey("passward"), "") << "the password never goes to the settings file";
    EXPECT_EQ(defaults->getIntegerForKey("lastzoneid"), 3);
    // Login state frames while the game server answers: no device post cuts the connection.
    Tick(16);
    Tick(16);
    EXPECT_TRUE(m_pManager->GetClientConnect()->IsConnected());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(vx::net::key), 16), "0123456789abcdef");
    QuietStartUp();
}

// The token field keeps 63 characters; the cipher key is always the field's
// first 16 bytes, zero bytes included. Without the remember flag the account
// is still saved and "passward" stays empty.
TEST_F(StartUpTest, TokenFieldIsCutAndTheKeyIsItsFirst16Bytes)
{
    // Each field is 64 bytes: 70 characters are cut to 63 plus a closing zero, and "short" is
    // filled up with 59 zeros. Its key is then 5 characters and 11 zeros.
    const struct {
        std::string token;
        std::string field;
        std::string key;
    } cases[] = {
        {std::string(70, 'x'), std::string(63, 'x') + '\0', std::string(16, 'x')},
        {"short", std::string("short") + std::string(59, '\0'), std::string("short") + std::string(11, '\0')},
    };
    CLoginPage* login = m_pInterface->GetLoginPage();
    login->SetName("keeper");
    login->SetRemember(false);
    cc::CCUserDefault* defaults = cc::CCUserDefault::sharedUserDefault();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        LoopbackPeer peer;
        versionupdate::tagLogicServerInfo& info = versionupdate::GetLogicServerInfo();
        info.strIP = "127.0.0.1";
        info.nPort = peer.port();
        info.strToken = c.token;
        defaults->setStringForKey("passward", "stale");
        Page()->SetState(9);
        Tick(16);
        ASSERT_TRUE(peer.accept(2000));
        Tick(16);
        const std::string frame = peer.recv(4 + 979, 2000);
        ASSERT_EQ(frame.size(), 4u + 979u);
        // Compares the whole field, so leftovers from the longer token of the first round would
        // show up behind "short".
        EXPECT_EQ(frame.substr(4 + 6, 64), c.field);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(vx::net::key), 16), c.key);
        EXPECT_EQ(gm::decodeData(defaults->getStringForKey("acc")), "keeper");
        EXPECT_EQ(defaults->getStringForKey("passward"), "");
        EXPECT_EQ(defaults->getIntegerForKey("ischeck"), 0);
        // Ends this round's connection, so the next round has to connect to its own new peer and
        // send its own token.
        m_pManager->GetClientConnect()->Disconnect();
    }
    QuietStartUp();
}

TEST_F(StartUpTest, GameServerConnectFailureReturnsToLogin)
{
    versionupdate::tagLogicServerInfo& info = versionupdate::GetLogicServerInfo();
    info.strIP = "127.0.0.1";
    info.nPort = ClosedPort();
    // Set to false first, so that true afterwards can come from nothing but the way back to the
    // login page.
    m_pInterface->GetLoginPage()->m_bControlsShown = false;
    Page()->SetState(9);
    Tick(16);
    EXPECT_EQ(Page()->GetState(), 7);
    EXPECT_EQ(versionupdate::g_strTips, Text(190023));
    EXPECT_TRUE(m_pInterface->GetLoginPage()->m_bControlsShown);
    QuietStartUp();
}

// The login server's accepting burst: the 2/9 echo, the zone list (which
// leaves the login server) and the game server's address in one write, more
// than one frame's read. Straight, and through a proxy that relays it a byte
// per write: the address still arrives and the login goes to that game server.
TEST_F(StartUpTest, LoginBurstAfterTheZoneListReachesTheGameServer)
{
    // Used in both directions: the client's login request is decrypted with it and the answers are
    // encrypted with it.
    const char kLoginKey[] = "Qm7tRw2bHk9pLd4z";
    // Pads the command so that prefix and command together are a multiple of 8, then writes the
    // length without the prefix, and encrypts last, as the length must be encrypted too. A
    // 664-byte command gives 668, padded to 672, with a stored length of 668.
    const auto frame = [&](const std::string& cmd) {
        std::string f = WireU32(0) + cmd;
        f.resize((f.size() + 7) & ~size_t(7), '\0');
        WirePut32(f, 0, static_cast<uint32_t>(f.size() - 4));
        return WireRC5(f, kLoginKey, true);
    };
    for (const bool oneByte : {false, true}) {
        SCOPED_TRACE(oneByte ? "one-byte writes" : "one write");
        LoopbackPeer login;
        LoopbackPeer game;
        FaultProxy proxy(login.port());
        ASSERT_TRUE(proxy.start());
        proxy.setOneByteWrites(oneByte);
        versionupdate::SetLoginServerOverride("127.0.0.1", oneByte ? proxy.port() : login.port());
        // Emptied in each round; otherwise the second round would start with the first round's
        // address and token.
        versionupdate::GetLogicServerInfo() = versionupdate::tagLogicServerInfo();
        Page()->SetState(7);
        // The landing page waits for the channel login, which ends in the token login.
        m_pInterface->GetMoorLandPage()->ShowHGGY(false);
        m_pManager->TokenLogin("plat", "user", "tok", "code", 3);
        Tick(16);
        ASSERT_TRUE(login.accept(2000));
        const std::string auth = WireRC5(login.recv(672, 2000), kLoginKey, false);
        ASSERT_EQ(auth.size(), 672u);
        ASSERT_EQ(auth.substr(4, 2), std::string("\x02\x09", 2));

        // Skips the 4-byte length. The 672 bytes received are 4 of length, 664 of command and 4 of
        // padding, and the padding is left out of the echo.
        std::string echo = auth.substr(4, 664);
        WirePut32(echo, 650, 0);
        std::string zones = std::string("\x02\x04", 2) + std::string(4, '\0') + WireU32(3);
        for (uint32_t id = 1; id <= 3; ++id) {
            zones += WireField("zone" + std::to_string(id), 64) + WireField("", 20) + WireU32(id) + '\0' + '\0' + '\1';
        }
        std::string address = std::string("\x02\x06", 2) + WireField("127.0.0.1", 32) +
                               WireU32(static_cast<uint32_t>(game.port())) + WireField("0123456789abcdef", 64) +
                               WireField("tester", 64) + WireU32(3);
        // The frames take 672, 288 and 176 bytes, 1136 together. The address frame starts at 960,
        // so a read of 1024 bytes ends 64 bytes into it; the rest must be kept and joined with the
        // next read, even though the zone list before it leaves the login server.
        const std::string burst = frame(echo) + frame(zones) + frame(address);
        ASSERT_GT(burst.size(), 1024u) << "more than one frame's read";
        ASSERT_TRUE(login.send(burst));

        ASSERT_TRUE(FramesUntil([&] { return versionupdate::GetLogicServerInfo().nPort == game.port(); }, 16, 500));
        EXPECT_EQ(versionupdate::GetServerListInfo().size(), 3u);
        ASSERT_TRUE(game.accept(2000)) << "the game server named by the burst is used";
        Tick(16);
        const std::string head = game.recv(4, 2000);
        ASSERT_EQ(head.size(), 4u);
        // Compared without a mask, unlike the earlier test, so the top bit must be clear as well.
        EXPECT_EQ(WireLE32(head, 0), 979u) << "the plain login command";
        const std::string cmd = game.recv(979, 2000);
        ASSERT_EQ(cmd.size(), 979u);
        EXPECT_EQ(cmd.substr(0, 2), std::string("\x01\x07", 2));
        EXPECT_EQ(cmd.substr(6, 17), std::string("0123456789abcdef") + '\0');
        EXPECT_EQ(Page()->GetState(), 7);
        // Closed before the peers and the proxy go out of scope, so that the next round starts
        // without a connection.
        m_pManager->GetClientConnect()->Disconnect();
    }
    QuietStartUp();
}

}  // namespace
