// The game manager: public settings, Base64 of the stored account, game
// states with their page sets, and the message-box callbacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "CDConfig.h"
#include "ConsoleCapture.h"
#include "data/PublicDefineConfig.h"
#include "data/zConfigDB.h"
#include "FileFolders.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "GameTestSupport.h"
#include "interface/activities/RewardPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/WaitingEnterScenePage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/LinuxPaths.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Spirit.h"
#include "SimpleAudioEngine.h"
#include "support/user_default/CCUserDefault.h"
#include "TempDir.h"
#include "VeilPaths.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"

namespace {

// ---- Public settings ----

// The temporary folder is the only place files are found.
class PublicDefineTest : public ::testing::Test {
protected:
    // Every lookup goes to the fixture's own folder, so a case sees only what it wrote there.
    // TearDown has to undo this, since the folder setting outlives the fixture.
    void SetUp() override { UseFileFolders(m_dir.folder()); }
    void TearDown() override { ResetFileFolders(); }
    // Writes a file below the temporary folder, then drops the cached lookups so that the next
    // load finds the new file and not an earlier answer. A failed write leaves only this helper,
    // because ASSERT_TRUE returns from the function it stands in.
    void Put(const std::string& rel, const std::string& bytes)
    {
        ASSERT_TRUE(m_dir.write(rel, bytes));
        cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    TempDir m_dir{"publicdefine"};
};

TEST_F(PublicDefineTest, ReadsTheSettingsFile)
{
    // One settings file with the return value of the load and the settings that must be held
    // afterwards. Settings are checked even where the result is 0, because values read before the
    // stop are kept.
    struct Case {
        const char* name;
        const char* xml;  // null: no file at all
        int result;
        PublicDefine expect;
    };
    PublicDefine defaults;
    PublicDefine only7 = defaults;
    only7.ClientVersion = 7;
    PublicDefine all;
    all.ClientVersion = 9;
    all.ResourceUpdate = 1;
    all.loginServerListURL = "http://list.example/servers.xml";
    all.DefineIP = "10.1.2.3";
    all.LoginPort = 6000;
    PublicDefine noPortValue = all;
    // An element that is there without its value gives port 0, while a missing element leaves
    // 51109. The two cases differ only in that.
    noPortValue.LoginPort = 0;
    PublicDefine noPortElement = all;
    noPortElement.LoginPort = 51109;

    const Case cases[] = {
        {"no file", nullptr, 0, defaults},
        {"only ClientVersion", "<d><ClientVersion value=\"7\"/></d>", 0, only7},
        {"every setting, any order, any root name",
         "<settings><LoginPort value=\"6000\"/><DefineIP value=\"10.1.2.3\"/>"
         "<loginServerListURL value=\"http://list.example/servers.xml\"/>"
         "<ResourceUpdate value=\"1\"/><ClientVersion value=\"9\"/></settings>",
         1, all},
        {"LoginPort without value",
         "<d><ClientVersion value=\"9\"/><ResourceUpdate value=\"1\"/><DefineIP value=\"10.1.2.3\"/>"
         "<loginServerListURL value=\"http://list.example/servers.xml\"/><LoginPort/></d>",
         1, noPortValue},
        {"no LoginPort element",
         "<d><ClientVersion value=\"9\"/><ResourceUpdate value=\"1\"/><DefineIP value=\"10.1.2.3\"/>"
         "<loginServerListURL value=\"http://list.example/servers.xml\"/></d>",
         1, noPortElement},
        {"ResourceUpdate missing stops before the rest",
         "<d><ClientVersion value=\"9\"/><LoginPort value=\"6000\"/></d>", 0,
         [] {
             // The file does hold LoginPort 6000, but the load ends at the missing ResourceUpdate.
             // So only version 9 is taken and the port keeps its default.
             PublicDefine d;
             d.ClientVersion = 9;
             return d;
         }()},
        {"not XML", "<d><ClientVersion value=", 0, defaults},
    };
    // The cases share one folder and run in order, each replacing the file of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.xml) {
            Put("data/publicdefine.xml", std::string(c.xml));
        } else {
            // The result is ignored because the file may not be there, as in the first case. The
            // purge keeps a cached path from standing in for the missing file.
            std::remove(m_dir.file("data/publicdefine.xml").c_str());
            cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        }
        // A new object for each case, so a setting that was not read shows its default and not the
        // value of the previous case.
        PublicDefineConfig config;
        EXPECT_EQ(config.loadXmlFile("data/publicdefine.xml"), c.result);
        EXPECT_EQ(config.m_define.ClientVersion, c.expect.ClientVersion);
        EXPECT_EQ(config.m_define.ResourceUpdate, c.expect.ResourceUpdate);
        EXPECT_EQ(config.m_define.loginServerListURL, c.expect.loginServerListURL);
        EXPECT_EQ(config.m_define.DefineIP, c.expect.DefineIP);
        EXPECT_EQ(config.m_define.LoginPort, c.expect.LoginPort);
    }
}

TEST(PublicDefine, ShippedFileHasTheDefaultVersionAndPort)
{
    // This test has no fixture, so it sets and resets the folders itself. The checks are EXPECT
    // and not ASSERT, which lets a failed one still reach the reset.
    UseFileFolders(VEIL_SOURCE_DIR + "/assets/");
    PublicDefineConfig config;
    EXPECT_EQ(config.loadXmlFile("data/publicdefine.xml"), 1);
    EXPECT_EQ(config.m_define.ClientVersion, 4);
    EXPECT_EQ(config.m_define.ResourceUpdate, 1);
    EXPECT_EQ(config.m_define.loginServerListURL, "http://127.0.0.1:8080/serverlist.xml");
    EXPECT_EQ(config.m_define.LoginPort, 51109);
    ResetFileFolders();
}

// ---- Base64 ----

TEST(Base64, RoundTripOfEveryLengthUpTo64)
{
    // Lengths 0 to 64 pass many times through all three remainders by 3, and so through endings
    // with no, one and two padding characters.
    for (unsigned int n = 0; n <= 64; ++n) {
        std::string bytes;
        for (unsigned int i = 0; i < n; ++i) {
            // The pattern changes with both position and length and also yields zero bytes: for n
            // = 23 and i = 7 the sum is 259 + 253 = 512, which masks to 0. Encoding must therefore
            // follow the length and not stop at a zero.
            bytes += static_cast<char>((i * 37 + n * 11) & 0xFF);
        }
        const std::string text = gm::encodeData(reinterpret_cast<const unsigned char*>(bytes.data()), n);
        // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 =
        // 8, and 0 bytes give 0.
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4) << n;
        EXPECT_EQ(gm::decodeData(text), bytes) << n;
    }
}

TEST(Base64, KnownTextsAndStops)
{
    // No terminating zero follows these bytes, so the length argument alone says where they end.
    // Three bytes make "YWNj" and the last one makes "MQ==".
    const unsigned char four[] = {'a', 'c', 'c', '1'};
    EXPECT_EQ(gm::encodeData(four, 4), "YWNjMQ==");
    EXPECT_EQ(gm::encodeData(reinterpret_cast<const unsigned char*>("Man"), 3), "TWFu");
    // A null pointer is accepted together with length 0 and gives an empty text.
    EXPECT_EQ(gm::encodeData(nullptr, 0), "");
    EXPECT_EQ(gm::decodeData("TWFu"), "Man");
    // Stops at the first "=" or character outside the alphabet.
    EXPECT_EQ(gm::decodeData("TWE=TWFu"), "Ma");
    EXPECT_EQ(gm::decodeData("TWFu-TWFu"), "Man");
    // Padding is not required. Two characters carry 12 bits, which make one whole byte, and the 4
    // bits left over are dropped.
    EXPECT_EQ(gm::decodeData("TQ"), "M");
    EXPECT_EQ(gm::decodeData(""), "");
}

TEST(Base64, AlphabetTest)
{
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end. "=" is expected to be outside the alphabet, in line with decoding that stops there.
    for (int c = 0; c < 256; ++c) {
        const bool expect = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                            c == '/';
        EXPECT_EQ(GameManager::baseData(static_cast<unsigned char>(c)), expect) << c;
    }
}

// ---- Game states ----

class GameStateTest : public GameTest {};

// Slots of the pages each state shows.
struct StateCase {
    E_GAMESTATE state;
    std::vector<int> visible;
};

TEST_F(GameStateTest, EachStateShowsItsPages)
{
    // Creating and selecting a role share slot 178. The last entry is a number cast to the state
    // type, for which the state is stored but no page is shown.
    const StateCase cases[] = {
        {E_CREATEROLE, {178}},
        {E_GAMESERVERLIST, {16}},
        {E_MAINLOOP, {20, 21, 22, 27, 62, 74}},
        {E_FIGHTLOOP, {14, 15, 25, 74}},
        {E_WAITINGENTERSCENE, {8}},
        {E_SELECTROLE, {178}},
        {E_JINGJICHANG, {14, 74}},
        {E_SPIDERCAVE, {14, 15, 74}},
        {static_cast<E_GAMESTATE>(12), {}},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Slot 8 is hidden by hand before each state, so when it is expected to be visible,
        // SetGameState itself must have opened it.
        m_pInterface->GetPage(8)->ShowWindow(false);
        m_pInterface->GetPage(38)->ShowWindow(true);  // any page left from before is hidden
        // A popup opened by the previous state must not reach into the next case.
        vx::ui::Manager::GetInstance()->EndPopup();
        m_pManager->SetGameState(c.state);
        EXPECT_EQ(m_pManager->GetGameState(), c.state);
        // Slots are counted from 1, and those without a page are skipped. The comparison works
        // both ways: a listed page must be visible, and a page that is not listed must be hidden.
        for (int slot = 1; slot < CInterface::kSlotCount; ++slot) {
            vx::ui::Dialog* page = m_pInterface->GetPage(slot);
            if (!page) continue;
            const bool expect = std::find(c.visible.begin(), c.visible.end(), slot) != c.visible.end();
            EXPECT_EQ(page->IsVisible(), expect) << "slot " << slot;
        }
    }
}

TEST_F(GameStateTest, VersionUpdateKeepsThePagesAndDeletesThePlayer)
{
    m_pManager->SetGameState(E_MAINLOOP);
    // The manager takes over this player, so the test does not delete it. The change to
    // E_VERSIONUPDATE does, and the getter then returns null.
    m_pManager->SetMainPlayer(new CPlayer());
    m_pManager->SetGameState(E_VERSIONUPDATE);
    EXPECT_EQ(m_pManager->GetMainPlayer(), nullptr);
    // Slot 20 was opened by E_MAINLOOP and stays visible, because this state change leaves the
    // pages as they are. The next test shows the other way, where the callback hides them.
    EXPECT_TRUE(m_pInterface->GetPage(20)->IsVisible());
    EXPECT_EQ(m_pManager->GetGameState(), E_VERSIONUPDATE);
}

TEST_F(GameStateTest, ServerUpkeepHidesPagesFirst)
{
    m_pManager->SetGameState(E_MAINLOOP);
    m_pManager->SetMainPlayer(new CPlayer());
    // The callback needs no data here and is called with null. It ends in the same state as the
    // test above, but with the main pages hidden and the update page in its state 2.
    SERVERUPKEEP(nullptr);
    EXPECT_EQ(m_pManager->GetMainPlayer(), nullptr);
    EXPECT_FALSE(m_pInterface->GetPage(20)->IsVisible());
    EXPECT_EQ(m_pManager->GetGameState(), E_VERSIONUPDATE);
    EXPECT_EQ(versionupdate::CVersionUpdatePage::GetInstance()->GetState(), 2);
}

TEST_F(GameStateTest, SignInReminderFromTheDayVariables)
{
    // The variables the player starts with, and the reminder flag before and after entering the
    // main loop. With 3 days and the values 1, 0, 1, day 2 is still 0 and the flag turns on.
    struct Case {
        const char* name;
        int days;
        std::vector<int> got;  // GET_S_DAY_1.. values
        bool before;
        bool after;
    };
    const Case cases[] = {
        {"day 2 not taken", 3, {1, 0, 1}, false, true},
        {"all taken", 2, {1, 1}, false, false},
        {"no days", 0, {}, false, false},
        {"never clears an earlier reminder", 0, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer* player = new CPlayer();
        player->SaveVarInt("S_DAY", c.days);
        for (size_t i = 0; i < c.got.size(); ++i) {
            // The variable names count from 1 while the vector counts from 0, so got[0] is saved
            // as GET_S_DAY_1.
            player->SaveVarInt(("GET_S_DAY_" + std::to_string(i + 1)).c_str(), c.got[i]);
        }
        // The player with its day variables must be in place before the state changes, because
        // entering E_MAINLOOP is what looks at them.
        m_pManager->SetMainPlayer(player);
        // Setting the flag by hand keeps one case from leaking into the next. It also lets the
        // last case show that a reminder already on survives a player with no days.
        m_pManager->SetGetSignIn(c.before);
        m_pManager->SetGameState(E_MAINLOOP);
        EXPECT_EQ(m_pManager->IsGetSignIn(), c.after);
    }
}

TEST_F(GameStateTest, CurrentSceneIsAPageSceneWhileAPageDrawsOne)
{
    CScene* scene = CScene::CreateScene(1000);
    m_pManager->SetCurrentScene(scene);
    EXPECT_EQ(m_pManager->GetCurrentScene(), scene);
    // While this global is on, the getter returns something other than the scene that was set. It
    // must be turned off again, or later users of the current scene would be given the wrong one.
    g_renderForPage = true;
    EXPECT_NE(m_pManager->GetCurrentScene(), scene);
    g_renderForPage = false;
}

TEST_F(GameStateTest, FileFullPathSharesOneBuffer)
{
    const char* first = GetFileFullPath("data/publicdefine.xml");
    // The text is copied before the second call, because that call overwrites the buffer the first
    // pointer refers to.
    const std::string firstText = first;
    EXPECT_NE(firstText.find("data/publicdefine.xml"), std::string::npos);
    const char* second = GetFileFullPath("EngineConfig/engine_config.xml");
    // Both are plain pointers, so this compares addresses and not texts. The same address now
    // holds the second path, so a caller that needs a result for longer must copy it.
    EXPECT_EQ(first, second);
    EXPECT_NE(std::string(first), firstText);
}

// ---- Message-box callbacks ----

TEST_F(GameStateTest, OneAgainstOneReplyAndRefusal)
{
    CPlayer* player = new CPlayer();
    // An ID that is easy to recognise, found again as the last field of the reply.
    player->GetGameObjectProperty()->dwID = 4242;
    m_pManager->SetMainPlayer(player);
    ConnectPlain();
    // The send size is set to 0 before each callback, so that afterwards it is the length of what
    // that one callback queued, and 0 means nothing was sent.
    vx::net::g_curSendSize = 0;
    const uint32_t inviter = 777;
    const uint32_t seqBefore = vx::net::g_externMsgIncresID;
    // The invitation as its box opened it, just now.
    m_pManager->m_bDuelInviteOpen = true;
    // The reply depends on both the open flag and a recent arrival time, so both are set before
    // the yes.
    m_pManager->m_dwDuelInviteTime = vx::time::GetCurTime();
    Aggre1V1VS(const_cast<uint32_t*>(&inviter));
    // The first 4 bytes hold the length of the rest, without themselves. That rest is two single
    // bytes and five 4-byte fields: 2 + 5 * 4 = 22. This is an ASSERT because the reads below rely
    // on the full frame.
    ASSERT_EQ(vx::net::g_curSendSize, 4 + 22);
    const unsigned char* frame = vx::net::g_sendBuffer;
    uint32_t header, seq, sub, res, in, own;
    std::memcpy(&header, frame, 4);
    EXPECT_EQ(header, 22u);
    EXPECT_EQ(frame[4], 1);
    EXPECT_EQ(frame[5], 247);
    // The fields start at offset 6, which is not a multiple of 4. They are copied out with memcpy
    // because reading them through a cast pointer would be misaligned.
    std::memcpy(&seq, frame + 6, 4);
    std::memcpy(&sub, frame + 10, 4);
    std::memcpy(&res, frame + 14, 4);
    std::memcpy(&in, frame + 18, 4);
    std::memcpy(&own, frame + 22, 4);
    // Sending raises the message counter by one and puts the new value into the frame.
    EXPECT_EQ(seq, seqBefore + 1);
    EXPECT_EQ(sub, 51u);
    EXPECT_EQ(res, 0u);
    EXPECT_EQ(in, 777u);
    EXPECT_EQ(own, 4242u);

    vx::net::g_curSendSize = 0;
    DisAggre1V1VS(nullptr);
    // A refusal has only the two single bytes, the sequence number and the sub-id, 2 + 2 * 4 = 10,
    // and names neither player. It needs no inviter, so null is passed.
    ASSERT_EQ(vx::net::g_curSendSize, 4 + 10);
    std::memcpy(&sub, vx::net::g_sendBuffer + 10, 4);
    EXPECT_EQ(sub, 80u);

    // An invitation answered once, or 19 s or more after it came, is over:
    // the yes sends nothing.
    for (uint32_t age : {0u, 19001u}) {
        SCOPED_TRACE(age);
        // Each round has one reason to be refused: age 0 is recent but already closed, and age
        // 19001 is still open but too old.
        m_pManager->m_bDuelInviteOpen = age != 0;
        m_pManager->m_dwDuelInviteTime = vx::time::GetCurTime() - age;
        vx::net::g_curSendSize = 0;
        Aggre1V1VS(const_cast<uint32_t*>(&inviter));
        EXPECT_EQ(vx::net::g_curSendSize, 0);
        // The flag is down after both rounds, so a yes that came too late also closes the
        // invitation.
        EXPECT_FALSE(m_pManager->m_bDuelInviteOpen);
    }

    // While mining nothing is sent.
    m_pManager->m_bDuelInviteOpen = true;
    // The invitation is made valid again, which leaves mining as the only reason for sending
    // nothing.
    m_pManager->m_dwDuelInviteTime = vx::time::GetCurTime();
    vx::net::g_curSendSize = 0;
    player->m_bMining = true;
    Aggre1V1VS(const_cast<uint32_t*>(&inviter));
    EXPECT_EQ(vx::net::g_curSendSize, 0);
}

TEST_F(GameStateTest, SavedAccountIsDecodedAndThePasswordNeverReadFromSettings)
{
    // The account is stored as Base64, so the test saves it encoded and expects plain text after
    // loading. The length 6 leaves out the terminating zero.
    cc::CCUserDefault::sharedUserDefault()->setStringForKey("acc", gm::encodeData(
                                                                        reinterpret_cast<const unsigned char*>("hero01"), 6));
    cc::CCUserDefault::sharedUserDefault()->setStringForKey("passward", gm::encodeData(
                                                                             reinterpret_cast<const unsigned char*>("secret"), 6));
    // With no session bus address in the environment, the load cannot take a password from a
    // service on the user's D-Bus session. The value saved under "passward" must be ignored too,
    // which leaves the password empty.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    m_pManager->LoadLocalInfo();
    EXPECT_EQ(m_pManager->m_strAccount, "hero01");
    EXPECT_EQ(m_pManager->m_strPassword, "");
}

// ---- Records, pet and the player's one owner ----

// One fill of the object pools per run (the start-up and the resource
// loading used to fill them both); a second load adds nothing.
TEST_F(GameStateTest, ObjectPoolsAreFilledOnce)
{
    m_pManager->initResource();
    const size_t effects = CGameObject::GetGarbageCount(TYPE_EFFECT);
    const size_t goods = CGameObject::GetGarbageCount(TYPE_GOODS);
    const size_t buffers = CGameObject::GetGarbageCount(TYPE_BUFFER);
    // The bounds catch a double fill: one fill gives at least 100 effects, so two would reach 200
    // or more.
    EXPECT_GE(effects, 100u);
    EXPECT_LT(effects, 200u);
    EXPECT_LT(goods, 40u);
    EXPECT_LT(buffers, 20u);
    m_pManager->initResource();
    EXPECT_EQ(CGameObject::GetGarbageCount(TYPE_EFFECT), effects);
    EXPECT_EQ(CGameObject::GetGarbageCount(TYPE_BUFFER), buffers);
}

// The sound engine decodes the table's file when the UI sound plays: the same
// name still plays from its decoded buffer once the file is gone. The files are
// a sample sound copied under the table's names into a folder searched first.
TEST_F(GameStateTest, UiSoundsComeFromTheUiSoundTable)
{
    // The sample data has to be loaded before the table is asked for.
    LoadSampleDataOnce();
    ASSERT_NE(GetUiSoundTable(), nullptr);
    const struct {
        int nID;
        const char* pszFile;
    } rows[] = {{1, "sound/ui_click.wav"}, {2, "sound/ui_open.wav"}, {3, "sound/ui_close.wav"}};
    for (const auto& r : rows) {
        EXPECT_STREQ(UiSoundFile(r.nID), r.pszFile) << r.nID;
    }
    // An ID without a row gives a null pointer and not an empty name, so callers must check before
    // using it.
    EXPECT_EQ(UiSoundFile(99999), nullptr);
    EXPECT_EQ(UiSoundFile(-1), nullptr);

    cc::CCFileUtils* pFiles = cc::CCFileUtils::sharedFileUtils();
    std::FILE* pSample = std::fopen((VEIL_SOURCE_DIR + "/assets/sounds/i-03.wav").c_str(), "rb");
    ASSERT_NE(pSample, nullptr);
    std::string strWav;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof(buf), pSample)) > 0;) {
        strWav.append(buf, n);
    }
    std::fclose(pSample);
    TempDir sounds("uisound");
    // The ASSERT inside leaves only the lambda, so a failed write ends this round of writing but
    // not the test.
    const auto writeAll = [&] {
        for (const auto& r : rows) {
            ASSERT_TRUE(sounds.write(r.pszFile, strWav)) << r.pszFile;
        }
    };
    const auto removeAll = [&] {
        for (const auto& r : rows) {
            ASSERT_EQ(std::remove(sounds.file(r.pszFile).c_str()), 0) << r.pszFile;
        }
    };
    // Only the written files: the sample world ships sounds of the same names.
    const std::vector<std::string> saved = pFiles->getSearchPaths();
    // The resource folder and the search paths are both saved and replaced, because the shipped
    // sounds must not be found through either. Both are put back at the end for the tests that
    // follow.
    const std::string strAssets = cc::platform::ResourceFolder();
    cc::platform::SetResourceFolder(sounds.folder());
    pFiles->setSearchPaths({sounds.folder()});
    ccaudio::SimpleAudioEngine* pAudio = ccaudio::SimpleAudioEngine::getInstance();
    // Tries to play a file by name and treats three results as failure. Once the file is deleted,
    // it can succeed only from a buffer decoded earlier, which shows that the sound was played
    // before.
    const auto decoded = [&](const char* pszFile) {
        const unsigned int nResult = pAudio->playEffect(pszFile);
        return nResult != ccaudio::CD_RESULT_MUTE && nResult != ccaudio::CD_RESULT_NO_SOURCE &&
               nResult != ccaudio::CD_RESULT_EMPTY_PATH;
    };

    // Rows the table lacks play nothing, not even the click.
    writeAll();
    // The files exist during these calls, so a wrong fallback to some row would decode one of
    // them. They are then removed, and playing any of the three names must fail.
    PlayUiSoundEffect(99999);
    PlayUiSoundEffect(-1);
    removeAll();
    for (const auto& r : rows) {
        EXPECT_FALSE(decoded(r.pszFile)) << r.pszFile;
    }
    // Each row plays its own file.
    writeAll();
    // The round above looked for these names while the files were gone, so cached answers are
    // dropped before the files are used again.
    pFiles->purgeCachedEntries();
    for (const auto& r : rows) {
        PlayUiSoundEffect(r.nID);
        // The file must go before the check, since decoded() would otherwise load it itself and
        // succeed whatever PlayUiSoundEffect did.
        ASSERT_EQ(std::remove(sounds.file(r.pszFile).c_str()), 0);
        EXPECT_TRUE(decoded(r.pszFile)) << r.nID << " did not play " << r.pszFile;
    }
    pAudio->stopAllEffects();
    for (const auto& r : rows) {
        // The decoded buffers are dropped so that later tests do not hear this sample under the
        // table's names. Playing effects are stopped first.
        pAudio->unloadEffect(r.pszFile);
    }
    cc::platform::SetResourceFolder(strAssets);
    pFiles->setSearchPaths(saved);
}

// Every extended sub-id the server sends is either routed to its handler or
// named as pending with the work that builds it; never both.
TEST_F(GameStateTest, ExtendedMessagesAreRoutedOrNamedAsPending)
{
    const uint32_t listed[] = {1, 2, 3, 4, 5, 6, 7, 11, 12, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 43, 44, 45, 50, 51, 52, 53, 54, 60, 62, 80, 90, 91, 94, 96, 97, 100, 101, 102, 103, 104, 105, 107, 108, 109, 110, 112, 114, 115, 116, 117, 253, 255, 257, 258, 259, 260, 261, 262, 263, 264, 270, 271, 272, 273, 274, 275, 276, 277, 279, 280, 281, 283, 284, 286, 288, 289, 292, 293, 294, 295, 296, 297, 298, 301, 302, 303, 304, 305, 311, 312, 330, 331, 332, 333, 334, 335, 336, 337, 339, 341, 342, 343, 361, 362, 363, 401, 403};
    std::set<uint32_t> pending;
    for (const GameManager::PendingMsgEx& p : GameManager::PendingMsgExRoutes()) {
        // insert() reports false in second when the ID is already in the set, which reveals an
        // entry listed twice.
        EXPECT_TRUE(pending.insert(p.dwSubID).second) << p.dwSubID << " named twice";
        EXPECT_STRNE(p.pszBuiltBy, "") << p.dwSubID;
    }
    size_t routed = 0;
    for (uint32_t id : listed) {
        const bool bRouted = m_pManager->GetMsgExHandleFun(static_cast<int>(id)) != nullptr;
        routed += bRouted ? 1 : 0;
        // Two truth values that must differ: the ID has a handler or is pending, but not both and
        // not neither.
        EXPECT_NE(bRouted, pending.count(id) == 1) << id;
    }
    // The loop cannot see a pending ID that is absent from the list, but the sum can. With three
    // listed IDs, two routed and one pending, the sum is 3, and one stray pending ID would make it
    // 4.
    EXPECT_EQ(routed + pending.size(), sizeof(listed) / sizeof(listed[0])) << "a pending id that is not sent";
}

TEST(HandlerRecords, NewSpritReplacesOrCreatesThePet)
{
    CPlayer player;
    EXPECT_EQ(player.GetSpirit(), nullptr);
    player.NewSprit();
    ASSERT_NE(player.GetSpirit(), nullptr);
    // Moving the first pet marks it. A position back at 0 then proves that the second call made a
    // new one, which comparing pointers could not, as a new object may get the old address.
    player.GetSpirit()->SetPosX(3.0f);
    player.NewSprit();
    ASSERT_NE(player.GetSpirit(), nullptr);
    EXPECT_EQ(player.GetSpirit()->GetPosX(), 0.0f);
}

TEST_F(GameStateTest, MainPlayerHasOneOwner)
{
    // The scene holds the player as a child; deleting the scene leaves it alive.
    CPlayer* player = new CPlayer();
    m_pManager->SetMainPlayer(player);
    CScene* scene = CScene::CreateScene(1000);
    m_pManager->SetCurrentScene(scene);
    // The scene only refers to the player, and the manager stays its owner. Were the scene to
    // delete its children, the manager would be left with a dangling pointer.
    scene->AddObject(player);
    m_pManager->DeleteCurrentScene();
    EXPECT_EQ(m_pManager->GetMainPlayer(), player);
    player->SetPosX(1.0f);  // still a live object (the sanitizer checks)

    // Deleting the player takes it out of the scene first.
    scene = CScene::CreateScene(1001);
    m_pManager->SetCurrentScene(scene);
    scene->AddObject(player);
    m_pManager->DeleteMainPlayer();
    // The scene is still alive here, so its list must no longer hold the deleted player. Otherwise
    // deleting the scene next would touch freed memory.
    EXPECT_TRUE(scene->GetChildList().empty());
    m_pManager->DeleteCurrentScene();
}

TEST_F(GameStateTest, LoadingStatesLogTheirMemory)
{
    // The state change runs inside the capture, and what it prints comes back as text. The
    // searched parts stop at the bracket because the figures after it vary from run to run.
    const std::string waiting = CaptureConsole([&] { m_pManager->SetGameState(E_WAITINGENTERSCENE); });
    EXPECT_NE(waiting.find("+openWaitingEnterScenePage: cost mem["), std::string::npos) << waiting;
    const std::string select = CaptureConsole([&] { m_pManager->SetGameState(E_SELECTROLE); });
    // The spelling of the name and the full-width comma in the next check are part of the logged
    // text, so they must change together with the log call.
    EXPECT_NE(select.find("+openSelectRolePaege: cost mem["), std::string::npos) << select;
    EXPECT_NE(select.find("[Total Cost，]Total cost mem["), std::string::npos) << select;
}

}  // namespace
