// Scene, camera, time and fight-flow globals and the sound, settings and
// archive globals as scripts call them: real Lua hosts of both packages, the
// sample tables, the pinned game clock, commands read back from the plain
// connection's send buffer, archives unpacked into the private writable folder.

#include "ScriptTestSupport.h"

#include <minizip/zip.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "LuaEval.h"
#include "net/SceneCommand.h"
#include "platform/CCFileUtils.h"
#include "scene/Effect.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Spirit.h"
#include "SceneMsgSupport.h"
#include "support/user_default/CCUserDefault.h"
#include "vxTime.h"

namespace {

// Writes a zip archive of (name, contents) entries.
bool MakeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Create mode starts a fresh archive, so a file of the same name left by an earlier run is
    // replaced instead of being added to.
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    // Carries the first failure through the loop: every later minizip step sits behind an && and
    // is skipped once this is false, yet the function still reaches the close below.
    bool ok = true;
    for (const auto& e : entries) {
        zip_fileinfo info;
        // minizip reads the date and attribute fields of this record, so they must not be left
        // uninitialised; zeros give the entry no particular date or attributes.
        std::memset(&info, 0, sizeof(info));
        ok = ok && zipOpenNewFileInZip64(zf, e.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        // An entry with empty contents skips the write but is still opened and closed, which
        // leaves a zero-length file in the archive.
        ok = ok && (e.second.empty() ||
                    zipWriteInFileInZip(zf, e.second.data(), static_cast<unsigned>(e.second.size())) == ZIP_OK);
        ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
    }
    // The close stands first in the condition so that it runs even when ok is already false. It
    // writes the archive's directory and releases the handle; with the operands swapped, a failed
    // entry would leave the file open.
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

// True for whatever stat can reach, a folder as well as a file, and false when stat fails for any
// reason. The archive test relies on the folder case to show that a refused target was not
// created.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Fixture with two script hosts that differ in their constructor flag. Both act on the same game
// manager, so a test can call a global through either host and check the outcome on the C++ side,
// which shows that the global behaves alike in both.
class GlobalSceneTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        LoadSampleDataOnce();
        m_full = std::make_unique<CToLuaScript>(true);
        m_scene = std::make_unique<CToLuaScript>(false);
    }
    void TearDown() override
    {
        // The hosts go before the base tears down. The sound flag, the input block and the two
        // scene-change marks live outside the fixture, so a value left here would carry over into
        // the next test.
        m_full.reset();
        m_scene.reset();
        m_pManager->m_bPauseSound = false;
        m_pManager->DisableInput(false);
        g_changeScene = false;
        g_clientChange = false;
        ScriptTest::TearDown();
    }

    // Evaluates in the full host and returns the result as text, which is why the expectations
    // below are strings such as "41", "true" or "nil".
    std::string Eval(const std::string& expr) { return EvalLua(m_full->GetLuaState(), expr); }
    std::string SceneEval(const std::string& expr) { return EvalLua(m_scene->GetLuaState(), expr); }
    // Runs a chunk for its effect and fails with Lua's own message, taken from the top of the
    // stack. ASSERT_EQ returns only from this helper, so after a failure the calling test still
    // goes on.
    void Do(CToLuaScript& host, const std::string& text)
    {
        ASSERT_EQ(0, luaL_dostring(host.GetLuaState(), text.c_str())) << text << ": " << lua_tostring(host.GetLuaState(), -1);
    }

    // A scene with a main player in it.
    void World()
    {
        // Tests that need the "no scene" or "no player" case make their calls before World(). The
        // id 77 given to the player is the one expected back in the scene request. Both members
        // are plain pointers that this fixture does not delete.
        m_pScene = CScene::CreateScene(1001);
        m_pScene->SetConnect(false);
        m_pManager->SetCurrentScene(m_pScene);
        m_pPlayer = new CPlayer();
        m_pPlayer->SetID(77);
        m_pManager->SetMainPlayer(m_pPlayer);
    }

    std::unique_ptr<CToLuaScript> m_full;
    std::unique_ptr<CToLuaScript> m_scene;
    CScene* m_pScene = nullptr;
    CPlayer* m_pPlayer = nullptr;
};

// ---- Scenes and lines ----

TEST_F(GlobalSceneTest, SceneChangesAreRecordedForTheNextFrameWithTheirMark)
{
    struct Case {
        const char* call;
        int scene;
        bool clientOnly;
    };
    const Case cases[] = {{"ChangeScene(1000)", 1000, false}, {"EnterSceneClient(1114)", 1114, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        for (CToLuaScript* host : {m_full.get(), m_scene.get()}) {
            // Cleared for each host, so the second one cannot pass on the mark that the first one
            // left.
            g_changeScene = false;
            Do(*host, c.call);
            EXPECT_TRUE(g_changeScene);
            EXPECT_EQ(c.scene, g_sceneID);
            EXPECT_EQ(c.clientOnly, g_clientChange);
        }
    }
    g_changeScene = false;
}

// Adds a connection whose outgoing commands stay readable in the send buffer. The buffer is
// emptied after connecting, so whatever QueuedOf finds later was queued by the test itself.
class GlobalSceneRequestTest : public GlobalSceneTest {
protected:
    void SetUp() override
    {
        GlobalSceneTest::SetUp();
        ConnectPlain();
        vx::net::g_curSendSize = 0;
    }
};

TEST_F(GlobalSceneRequestTest, EnterLineSetsThePlayersLineThenAsksForTheSceneOnIt)
{
    // Without a main player nothing is asked.
    Do(*m_full, "EnterLine(1000, 0, 2)");
    EXPECT_TRUE(QueuedOf(63).empty());

    World();
    struct Case {
        const char* call;
        uint32_t scene, level, line;
    };
    const Case cases[] = {{"EnterLine(1000)", 1000, 0, 1}, {"EnterLine(1000, 0, 3)", 1000, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        vx::net::g_curSendSize = 0;
        // The clock is pinned and does not advance between rows by itself. Without this step of 20
        // s both requests would fall at the same moment, and the guard would hold back the second.
        vx::time::SetCurTime(vx::time::GetCurTime() + 20000);  // past the request's 10 s guard
        Do(*m_full, c.call);
        // The line must be stored on the player as well as written into the request; the record is
        // checked separately below.
        EXPECT_EQ(static_cast<int>(c.line), m_pPlayer->GetLineId());
        const std::vector<std::string> sent = QueuedOf(63);
        ASSERT_EQ(1u, sent.size());
        const std::string& cmd = sent[0];
        // The line, scene and level fields of the copy-room request, wherever the record keeps them.
        Cmd::stRequestGoToCopyRoomCmd rec;
        // Checked before the copy, so that the memcpy reads exactly one whole record and never
        // past the end of the received string.
        ASSERT_EQ(sizeof(rec), cmd.size());
        std::memcpy(&rec, cmd.data(), sizeof(rec));
        // Plain copies for the comparisons: EXPECT_EQ takes its arguments by reference, which does
        // not suit the fields of a byte-packed record, where a four-byte value may be unaligned.
        const uint32_t scene = rec.dwSceneID, level = rec.dwLevel, line = rec.dwLine, player = rec.dwPlayerID;
        EXPECT_EQ(c.scene, scene);
        EXPECT_EQ(c.level, level);
        EXPECT_EQ(c.line, line);
        EXPECT_EQ(77u, player);
    }
}

// ---- Touches, attack flags, cell effects, the spirit ----

TEST_F(GlobalSceneTest, TouchStateIsTheBlockedFlagAsGiven)
{
    // The argument means "blocked", the reverse of what the function's name suggests:
    // EnableTouchState(true) disables input. Going true, false, true also shows that the value is
    // set and not merely toggled.
    for (bool blocked : {true, false, true}) {
        Do(*m_scene, std::string("EnableTouchState(") + (blocked ? "true" : "false") + ")");
        EXPECT_EQ(blocked, m_pManager->IsInputDisabled());
    }
}

TEST_F(GlobalSceneTest, AttackFlagsOfEveryShapeOfTheSceneAndNothingWithoutOne)
{
    Do(*m_full, "AllShapeCanBeAttack(false)");  // no scene: nothing
    World();
    // One bare shape marked as a monster and one player, so the flag is seen to reach objects of
    // different classes in the scene.
    CShape* pMonster = new CShape();
    pMonster->GetGameObjectProperty()->nType = TYPE_MONSTER;
    pMonster->GetGameObjectProperty()->dwID = 9;
    m_pScene->AddObject(pMonster);
    CPlayer* pOther = new CPlayer();
    pOther->GetGameObjectProperty()->dwID = 10;
    m_pScene->AddObject(pOther);
    // Both directions are tried, so setting the flag and clearing it again must each reach both
    // objects.
    for (bool can : {false, true, false}) {
        Do(*m_scene, std::string("AllShapeCanBeAttack(") + (can ? "true" : "false") + ")");
        EXPECT_EQ(can, pMonster->CanBeAttack());
        EXPECT_EQ(can, pOther->CanBeAttack());
    }
}

TEST_F(GlobalSceneTest, CellEffectIsAnEndlessModelTurnedFromDegrees)
{
    EXPECT_EQ("nil", Eval("AddEffectByCellIndex(7, 2664, 3, -1, 1.5, 90)")) << "no scene";
    World();
    // Kept in a Lua global because the next Eval runs as a separate chunk in the same state and
    // could not see a local.
    Do(*m_full, "e = AddEffectByCellIndex(7, 2664, 3, -1, 1.5, 90)");
    EXPECT_EQ("CEffect", Eval("tolua.type(e)"));
    // Looked up among the scene's children and not taken from the returned value, which proves
    // that the effect was really added to the scene.
    CEffect* pEffect = nullptr;
    for (CGameObject* pChild : m_pScene->GetChildList()) {
        if (pChild->GetType() == TYPE_EFFECT) pEffect = static_cast<CEffect*>(pChild);
    }
    ASSERT_NE(nullptr, pEffect);
    EXPECT_EQ(7, pEffect->m_nCellIndex);
    EXPECT_EQ(2664u, pEffect->GetModelID());
    EXPECT_EQ(4, pEffect->GetEffectType());
    // A life of -1 is what makes the effect endless.
    EXPECT_EQ(-1, pEffect->GetEffectLife());
    EXPECT_FLOAT_EQ(3.0f, pEffect->GetPosX());
    EXPECT_FLOAT_EQ(-1.0f, pEffect->GetPosY());
    // Scripts give degrees while the effect holds radians: 90 * 3.1415925 / 180 is about 1.570796.
    // The tolerance absorbs float rounding.
    EXPECT_NEAR(90.0 * 3.1415925 / 180.0, pEffect->GetDir(), 1e-5);
}

// The first two calls have no state to compare; they pass if they end without a Lua error, which
// Do would report. Only the third, made once a spirit exists, has to move something.
TEST_F(GlobalSceneTest, SpiritMovesOnlyWhenThePlayerHasOne)
{
    Do(*m_full, "SetSpiritPosXY(4, 5)");  // no player
    World();
    Do(*m_full, "SetSpiritPosXY(4, 5)");  // a player without a spirit
    m_pPlayer->NewSprit();
    ASSERT_NE(nullptr, m_pPlayer->GetSpirit());
    Do(*m_scene, "SetSpiritPosXY(4, 5)");
    EXPECT_FLOAT_EQ(4.0f, m_pPlayer->GetSpirit()->GetPosX());
    EXPECT_FLOAT_EQ(5.0f, m_pPlayer->GetSpirit()->GetPosY());
}

TEST_F(GlobalSceneTest, ObtainedGoodsAnswerWhetherTheyWereShown)
{
    // World() is not called in this test; the main player used further down comes from this
    // helper.
    AllowGoodsDrops();
    m_pManager->m_vGoodsDropOut.clear();
    EXPECT_EQ("true", Eval("GoodsDropKnapsackEx('xiaohongyao')"));
    EXPECT_EQ("true", Eval("GoodsDropKnapsackEx('xiaohongyao', 4)"));
    ASSERT_EQ(1u, m_pManager->m_vGoodsDropOut.size()) << "the same goods adds to the count";
    // The first call has no count and adds 1, the second adds 4, so the single entry stands at 5.
    EXPECT_EQ(5, m_pManager->m_vGoodsDropOut[0].nCount);
    // With this variable at 0 the call answers false and the list keeps its one entry, so a
    // refused drop is not queued for later.
    m_pManager->GetMainPlayer()->SaveVarInt("mainbar_hicon_8", 0);
    EXPECT_EQ("false", Eval("GoodsDropKnapsackEx('xiaohongyao')")) << "the bag icon is closed";
    EXPECT_EQ(1u, m_pManager->m_vGoodsDropOut.size());
    m_pManager->m_vGoodsDropOut.clear();
}

// ---- Rectangles, camera, world-boss positions, texts of times ----

TEST_F(GlobalSceneTest, RectanglesViewAndBossPositions)
{
    // Lua's RECTF takes left, top, right, bottom. Rectangles that merely touch count as
    // intersecting, while a gap of 0.5 does not. The boss indexes 6 and -1 answer a zero kmVec2
    // and not nil, so a script can read x and y without testing the result first.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"CheckRectIntersection(RECTF(0, 0, 10, 10), RECTF(10, 0, 20, 10))", "true"},  // a shared edge
        {"CheckRectIntersection(RECTF(0, 0, 10, 10), RECTF(0, 10, 10, 20))", "true"},
        {"CheckRectIntersection(RECTF(0, 0, 10, 10), RECTF(10, 10, 20, 20))", "true"},  // a shared corner
        {"CheckRectIntersection(RECTF(0, 0, 10, 10), RECTF(10.5, 0, 20, 10))", "false"},
        {"GetWorldBossSkillPosByIndex(6).x + GetWorldBossSkillPosByIndex(6).y", "0"},
        {"GetWorldBossSkillPosByIndex(-1).x + GetWorldBossSkillPosByIndex(-1).y", "0"},
        {"tolua.type(GetWorldBossSkillPosByIndex(-1))", "kmVec2"},
    };
    for (const auto& r : rows) EXPECT_EQ(r.second, Eval(r.first)) << r.first;

    for (float y : {5.0f, -3.0f}) {
        // Set to 9 beforehand so that the 0 found afterwards must come from the call: x is kept as
        // given, while y is dropped whether it was positive or negative.
        m_pManager->m_vViewPos.y = 9.0f;
        Do(*m_full, "SetCurViewPos(12.5, " + std::to_string(y) + ")");
        EXPECT_FLOAT_EQ(12.5f, m_pManager->m_vViewPos.x);
        EXPECT_FLOAT_EQ(0.0f, m_pManager->m_vViewPos.y) << y;
    }
}

TEST_F(GlobalSceneTest, TimeTextsAndStandardTimeInTwoZones)
{
    // With true the text has hours, minutes and seconds: 36000 / 3600 gives "10:00:00". With false
    // the hours are left out: 3700 s is 1 h 1 min 40 s and becomes "01:40".
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"SetTimetoStr(59, '', true)", "00:00:59"},
        {"SetTimetoStr(36000, '', true)", "10:00:00"},
        {"SetTimetoStr(3700, '', false)", "01:40"},
    };
    for (const auto& r : rows) EXPECT_EQ(r.second, Eval(r.first)) << r.first;

    const char* old = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv. The
    // pointer itself is used later only to tell whether TZ was set at all.
    const std::string saved = old ? old : "";
    // The same wall-clock time, 2023-11-14 22:13:20, is read in two zones. In POSIX notation CST-8
    // lies eight hours east of UTC, so that local time comes 8 * 3600 = 28800 s earlier:
    // 1700000000 becomes 1699971200.
    for (const auto& z : {std::make_pair("UTC0", 1700000000.0), std::make_pair("CST-8", 1700000000.0 - 8 * 3600)}) {
        SCOPED_TRACE(z.first);
        setenv("TZ", z.first, 1);
        // Makes the C library take up the changed TZ before the conversion runs.
        tzset();
        EXPECT_EQ(std::to_string(static_cast<long long>(z.second)),
                  Eval("string.format('%d', GameManager:GetInstance():Time2StandardTime(2023, 11, 14, 22, 13, 20))"));
    }
    // TZ is unset again if it was not set before, since an empty TZ is not the same as none. The
    // loop uses EXPECT, which does not return, so a failed row still gets here and the zone does
    // not leak into other tests.
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

// ---- Black screen, natural values without a player ----

TEST_F(GlobalSceneTest, BlackScreenKeepsTheDurationLastSetEitherWay)
{
    struct Case {
        const char* call;
        const char* alive;
        bool running;
    };
    // The rows run in order, and the last one shows that a missing duration means 1000 and not
    // "keep the previous value": it follows a call with 400 and still reads 1000.
    const Case cases[] = {
        {"BlackEffect(true)", "1000", true},
        {"BlackEffect(true, 2500)", "2500", true},
        {"BlackEffect(false, 400)", "400", false},
        {"BlackEffect(false)", "1000", false},  // no scene: nothing else to clear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Do(*m_scene, c.call);
        EXPECT_EQ(c.alive, Eval("GetBlackEffectAliveTime()"));
        // The start time exists only while the effect runs; once it is stopped the getter gives
        // scripts nil.
        EXPECT_EQ(c.running ? "cc_timeval" : "nil", Eval("tolua.type(GetBlackEffectTime()) or 'nil'"));
    }
    EXPECT_EQ("0", Eval("GetYanWuDifficulty('monsterhp')")) << "no main player";
}

// ---- Sound ----

TEST_F(GlobalSceneTest, SoundEffectsPlayOnlyWavFilesAndOnlyTheKillSoundsWhileRestricted)
{
    struct Case {
        const char* file;
        bool restricted;
        bool played;  // handed to the audio engine, whose answer comes back
    };
    // The name must end in ".wav": "wav" alone and the empty string are turned down like the mp3
    // files. While restricted, an ordinary click sound is dropped too, and the two kill sounds
    // still get through.
    const Case cases[] = {
        {"x.mp3", false, false},
        {"wav", false, false},
        {"", false, false},
        {"sounds/btnclick.mp3", false, false},
        {"sounds/btnclick.wav", false, true},
        {"sounds/btnclick.wav", true, false},
        {"sounds/ui/u7.wav", true, true},
        {"sounds/ui/JJB_000.wav", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.restricted ? " restricted" : ""));
        m_pManager->m_bPauseSound = c.restricted;
        for (CToLuaScript* host : {m_full.get(), m_scene.get()}) {
            // The call answers a sound id, with 0 for "not played". atof also gives 0 for text
            // that is no number, so such an answer counts as not played.
            const double id = std::atof(EvalLua(host->GetLuaState(), "PlaySoundEffect('" + std::string(c.file) + "')").c_str());
            EXPECT_EQ(c.played, id != 0.0) << id;
        }
    }
    m_pManager->m_bPauseSound = false;
}

// ---- Settings and table cells ----

TEST_F(GlobalSceneTest, SettingsAndTableCellsAnswerEmptyForWhatIsMissing)
{
    Do(*m_full, "setIntegerForKey('h143_count', 41) setStringForKey('h143_name', 'veil')");
    // Missing things answer with a value and not an error: 0 for an unwritten number, and the
    // empty string for an unwritten text or an unknown row, column or table.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"getIntegerForKey('h143_never_written')", "0"},
        {"getStringForKey('h143_never_written')", ""},
        {"getIntegerForKey('h143_count')", "41"},
        {"getStringForKey('h143_name')", "veil"},
        // A number passes as the row key written as text, never as a position.
        {"QueryPropertyValue('customspassinformation', 3104, 'secondnum1')", "301:2"},
        {"QueryPropertyValue('customspassinformation', 5, 'secondnum1')", ""},
        {"QueryPropertyValue('customspassinformation', '3104', 'nosuchcolumn')", ""},
        {"QueryPropertyValue('nosuchtable', '3104', 'secondnum1')", ""},
        {"GetVersionID()", "2"},
    };
    for (const auto& r : rows) EXPECT_EQ(r.second, Eval(r.first)) << r.first;
}

// The keys the client reads as its own configuration (where logins and
// purchase notices go) are not a script's to write: each write ends cleanly
// and leaves the stored value; the script's own keys are written as before.
TEST_F(GlobalSceneTest, ScriptsCannotWriteTheClientsOwnConfiguration)
{
    cc::CCUserDefault* store = cc::CCUserDefault::sharedUserDefault();
    const char* const keys[] = {"account_service", "channel_token",  "channel_pay_result", "channel_product_code",
                                "channel_app_id",  "channel_app_key", "platform_id"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        // Written through the store itself, which is how the client writes it; the block under
        // test applies to the script globals.
        store->setStringForKey(key, "as the player set it");
        // Three ways to overwrite a key: with text, with a number through the other setter, and
        // with an empty string that would blank it.
        for (const std::string text : {"setStringForKey('%s', 'http://elsewhere.example')",
                                        "setIntegerForKey('%s', 1)", "setStringForKey('%s', '')"}) {
            std::string lua = text;
            lua.replace(lua.find("%s"), 2, key);
            // Do fails on a Lua error, so the ignored write also has to return normally to the
            // script.
            Do(*m_full, lua);
            EXPECT_EQ(store->getStringForKey(key), "as the player set it") << lua;
        }
        // Reading stays open to scripts; only writing these keys is held back.
        EXPECT_EQ(Eval(std::string("getStringForKey('") + key + "')"), "as the player set it");
    }
    // Names beside them are the scripts' own.
    Do(*m_full, "setStringForKey('account_service2', 'mine') setIntegerForKey('my_channel_count', 3)");
    EXPECT_EQ(store->getStringForKey("account_service2"), "mine");
    EXPECT_EQ(store->getIntegerForKey("my_channel_count"), 3);
}

// ---- Archives ----

TEST_F(GlobalSceneTest, ArchivesUnpackOnlyBelowTheWritableFolder)
{
    // The paths below are built by plain concatenation, so the folder must end in exactly one
    // slash.
    std::string writable = cc::CCFileUtils::sharedFileUtils()->getWritablePath();
    if (!writable.empty() && writable.back() != '/') writable += '/';
    const std::string good = writable + "h143_good.zip";
    const std::string escaping = writable + "h143_escaping.zip";
    const std::string absolute = writable + "h143_absolute.zip";
    // The nested entry data/a.txt means that unpacking has to create folders inside the target as
    // well.
    ASSERT_TRUE(MakeZip(good, {{"data/a.txt", "alpha"}, {"b.txt", "beta"}}));
    // A harmless entry comes before the one that climbs out, and the call as a whole must still
    // answer false.
    ASSERT_TRUE(MakeZip(escaping, {{"ok.txt", "fine"}, {"../h143_escaped.txt", "out"}}));
    ASSERT_TRUE(MakeZip(absolute, {{"/tmp/h143_absolute_entry.txt", "out"}}));

    struct Case {
        std::string zip, folder;
        bool ok;
    };
    // A relative folder is taken below the writable one, and an absolute folder is accepted if it
    // lies there too. "a/../../outside" is refused because, resolved step by step, it goes into a,
    // back to the writable folder, and then one level above it.
    const Case cases[] = {
        {good, "unpacked", true},
        {good, writable + "unpacked_abs", true},
        {good, "../outside", false},
        {good, "a/../../outside", false},
        {good, "/tmp/h143_outside", false},
        {escaping, "escaping", false},
        {absolute, "absolute", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zip + " -> " + c.folder);
        // The console text is captured because a refusal must be reported as well as answered with
        // false, and a successful unpack must not print "refused".
        const std::string out = Console([&] {
            EXPECT_EQ(c.ok ? "true" : "false", Eval("UnCompressZip('" + c.zip + "', '" + c.folder + "')"));
        });
        EXPECT_EQ(c.ok, out.find("refused") == std::string::npos) << out;
    }
    std::ifstream a(writable + "unpacked/data/a.txt");
    std::stringstream text;
    text << a.rdbuf();
    EXPECT_EQ("alpha", text.str());
    EXPECT_TRUE(Exists(writable + "unpacked_abs/b.txt"));
    // Resolved from the target folder "escaping", the entry "../h143_escaped.txt" would land
    // directly in the writable folder, so that is where its absence is checked.
    EXPECT_FALSE(Exists(writable + "h143_escaped.txt"));
    EXPECT_FALSE(Exists("/tmp/h143_absolute_entry.txt"));
    EXPECT_FALSE(Exists("/tmp/h143_outside"));
}

}  // namespace
