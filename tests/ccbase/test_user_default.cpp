/*
 * Checks that settings stored through CCUserDefault survive a restart, and that the Linux folder
 * lookup picks and creates the right places. Most store tests write through the singleton, then
 * purge and recreate it, so the values have to come back from the file in a temporary folder.
 * Others damage that file, overfill it or block its folder, and look at both the values and the
 * console output. The singleton, the folder settings and the environment belong to the whole
 * process, so fixtures, guards and closing calls put them back after use.
 */
#include "platform/linux/LinuxPaths.h"
#include "platform/linux/SettingsFile.h"
#include "support/user_default/CCUserDefault.h"
#include "VeilPaths.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer run time's allocation hooks (GCC ships no header for them).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                        void (*free_hook)(const volatile void*));
#endif

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using cc::CCUserDefault;
using cc::platform::SettingsFile;

namespace {

// Used to read or replace the raw file, and also searched for in the console output, which must
// name the damaged file.
const char kStoreFile[] = "UserDefault.settings";

// Sets or unsets an environment variable for the life of the object.
class EnvGuard {
public:
    // A null value means unset, which the folder rules treat as a case of its own beside an empty
    // text.
    EnvGuard(const char* name, const char* value) : m_name(name)
    {
        // The old text is copied before the variable changes, because the pointer from getenv may
        // not survive setenv or unsetenv.
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard()
    {
        // The flag tells a variable that was empty from one that did not exist; the saved text is
        // empty in both cases.
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

// Returns 0 when the path cannot be examined, so a missing file fails a comparison with 0600 or
// 0700 instead of needing its own check.
unsigned int ModeOf(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return 0;
    // Keeps the permission bits and drops the file type: a regular file with mode 0100600 gives
    // 0600.
    return st.st_mode & 0777;
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list and not an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    return names;
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.path().empty());
        // The folder is set before the singleton is dropped, so the next Store() loads from the
        // temporary folder.
        cc::platform::SetWritableFolderOverride(m_dir.folder());
        CCUserDefault::purgeSharedUserDefault();
    }
    void TearDown() override
    {
        // Purging saves values still waiting to be written, so it comes before the override is
        // cleared and they stay inside the temporary folder.
        CCUserDefault::purgeSharedUserDefault();
        cc::platform::SetWritableFolderOverride("");
    }

    // Creates the store again after a purge. A pointer taken before Restart() must not be used
    // after it, which is why many tests call this each time.
    static CCUserDefault* Store() { return CCUserDefault::sharedUserDefault(); }

    // Forgets the singleton and creates it again from the file; returns the console output.
    static std::string Restart()
    {
        // The purge saves pending values and runs before the capture begins, so the returned text
        // holds only what loading the file prints.
        CCUserDefault::purgeSharedUserDefault();
        testing::internal::CaptureStdout();
        Store();
        return testing::internal::GetCapturedStdout();
    }

    TempDir m_dir{"veil-userdefault"};
};

TEST_F(UserDefaultTest, KeysNeverStoredGiveTheDefaults)
{
    CCUserDefault* s = Store();
    // Another key is stored first, so the defaults below come from a missing key and not from an
    // empty store.
    s->setIntegerForKey("other", 5);
    EXPECT_EQ(s->getIntegerForKey("missing"), 0);
    EXPECT_EQ(s->getIntegerForKey("missing", -3), -3);
    EXPECT_TRUE(s->getBoolForKey("missing", true));
    EXPECT_FALSE(s->getBoolForKey("missing", false));
    EXPECT_EQ(s->getStringForKey("missing"), "");
    EXPECT_EQ(s->getStringForKey("missing", "fallback"), "fallback");
    // A null key is treated like a missing one and gives the default.
    EXPECT_EQ(s->getIntegerForKey(nullptr, 9), 9);
}

TEST_F(UserDefaultTest, StoredValuesReadBackInEveryType)
{
    struct Case {
        const char* name;
        std::function<void(CCUserDefault*)> set;
        std::function<std::string(CCUserDefault*)> get;
        std::string want;
    };
    // The readers pass defaults that differ from the wanted results. Rows wanting false use
    // asBoolT and rows wanting true use asBoolF, so a store that merely returned the default would
    // fail.
    auto asInt = [](CCUserDefault* s) { return std::to_string(s->getIntegerForKey("k", -99)); };
    auto asBoolT = [](CCUserDefault* s) { return std::string(s->getBoolForKey("k", true) ? "true" : "false"); };
    auto asBoolF = [](CCUserDefault* s) { return std::string(s->getBoolForKey("k", false) ? "true" : "false"); };
    auto asText = [](CCUserDefault* s) { return s->getStringForKey("k", "default"); };
    auto setInt = [](int v) { return [v](CCUserDefault* s) { s->setIntegerForKey("k", v); }; };
    auto setBool = [](bool v) { return [v](CCUserDefault* s) { s->setBoolForKey("k", v); }; };
    auto setText = [](std::string v) { return [v](CCUserDefault* s) { s->setStringForKey("k", v); }; };

    // Text read as a number takes the leading part, so "123abc" gives 123; out of range text stops
    // at INT_MAX or INT_MIN, and text without a number gives 0, not the default -99. As a bool,
    // "YES", "true" and "007" are true, while "no", "0" and empty text are false.
    const std::vector<Case> cases = {
        {"int as int", setInt(-7), asInt, "-7"},
        {"int as text", setInt(42), asText, "42"},
        {"negative int as text", setInt(INT_MIN), asText, "-2147483648"},
        {"int as bool", setInt(5), asBoolF, "true"},
        {"zero as bool", setInt(0), asBoolT, "false"},
        {"true as int", setBool(true), asInt, "1"},
        {"false as int", setBool(false), asInt, "0"},
        {"true as text", setBool(true), asText, "1"},
        {"false as bool", setBool(false), asBoolT, "false"},
        {"text as text", setText("Hello, 世界"), asText, "Hello, 世界"},
        {"empty text is a stored value", setText(""), asText, ""},
        {"decimal text as int", setText("123abc"), asInt, "123"},
        {"signed text as int", setText("  -45"), asInt, "-45"},
        {"non-number text as int", setText("abc"), asInt, "0"},
        {"huge text as int", setText("99999999999"), asInt, std::to_string(INT_MAX)},
        {"hugely negative text as int", setText("-99999999999"), asInt, std::to_string(INT_MIN)},
        {"YES as bool", setText("YES"), asBoolF, "true"},
        {"true as bool", setText("true"), asBoolF, "true"},
        {"digit text as bool", setText("007"), asBoolF, "true"},
        {"no as bool", setText("no"), asBoolT, "false"},
        {"zero text as bool", setText("0"), asBoolT, "false"},
        {"empty text as bool", setText(""), asBoolT, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row writes the same key, so each one also replaces a value left by the row before,
        // often of another type.
        c.set(Store());
        // Checked twice: first from memory, then after the restart from the file, where the type
        // has to have been kept as well.
        EXPECT_EQ(c.get(Store()), c.want);
        Restart();
        EXPECT_EQ(c.get(Store()), c.want) << "after restart";
    }
}

TEST_F(UserDefaultTest, AKeyHoldsWhatWasStoredLast)
{
    CCUserDefault* s = Store();
    s->setIntegerForKey("k", 10);
    s->setStringForKey("k", "text");
    EXPECT_EQ(s->getStringForKey("k"), "text");
    // The key exists, so its text is converted and gives 0; the default 3 is only for missing
    // keys.
    EXPECT_EQ(s->getIntegerForKey("k", 3), 0);
    s->setBoolForKey("k", true);
    Restart();
    EXPECT_EQ(Store()->getStringForKey("k"), "1");
}

TEST_F(UserDefaultTest, AwkwardKeysAndValuesSurviveRestart)
{
    // The length of 13 is given because the text holds a zero byte, where a plain C string would
    // end. It also finishes with a backslash, the character escapes start with.
    std::string binary("nul\0inside\\t\\", 13);
    std::string longText(100000, 'x');
    // Steps of 7 reach every remainder of 256, so all byte values occur in the long text, among
    // them zero, tab, newline and backslash.
    for (size_t i = 0; i < longText.size(); i += 7)
        longText[i] = char(i % 256);
    // Tabs separate fields and newlines end records in the file, so both must be escaped in keys
    // and values. A backslash followed by n has to come back as two characters and not as a
    // newline.
    const std::map<std::string, std::string> texts = {
        {"plain", "value"},
        {"", "empty key"},
        {"tab\tkey", "new\nline\r\n"},
        {"back\\slash", "\\n is not a newline"},
        {"end\t0\t00000000", "looks like a trailer"},
        {"ключ", "значение"},
        {"binary", binary},
        {"long", longText},
    };
    {
        CCUserDefault* s = Store();
        for (const auto& kv : texts)
            s->setStringForKey(kv.first.c_str(), kv.second);
        s->setIntegerForKey("max", INT_MAX);
        s->setIntegerForKey("min", INT_MIN);
        s->setBoolForKey("flag", true);
    }
    const std::string log = Restart();
    // No output means the loader accepted the file without a complaint.
    EXPECT_EQ(log, "");

    CCUserDefault* s = Store();
    for (const auto& kv : texts)
        EXPECT_EQ(s->getStringForKey(kv.first.c_str()), kv.second) << kv.first;
    EXPECT_EQ(s->getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(s->getIntegerForKey("min"), INT_MIN);
    EXPECT_TRUE(s->getBoolForKey("flag", false));

    // The file may be read and written by its owner only.
    EXPECT_EQ(ModeOf(m_dir.file(kStoreFile)), 0600u);
    EXPECT_EQ(FilesIn(m_dir.path()), std::vector<std::string>{kStoreFile}) << "no temporary files left behind";
}

TEST_F(UserDefaultTest, ValuesOfAFinishedFrameAreKeptByAProcessThatEndsWithoutCleanup)
{
    // Text still in the buffer would be copied into the child by fork, and a flush there could
    // print it a second time.
    fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so no destructor, exit handler or test framework code runs
    // in it; flushShared alone has to bring the values to the file.
    if (child == 0) {
        CCUserDefault::sharedUserDefault()->setStringForKey("account", "player1");
        CCUserDefault::sharedUserDefault()->setIntegerForKey("ClientVersion", 1203);
        // The frame ends, then the process without any clean-up.
        CCUserDefault::flushShared();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a normal end from death by a signal.
    ASSERT_TRUE(WIFEXITED(status));

    // The parent creates its store only now, after the child has ended, so these values can only
    // come from the file.
    EXPECT_EQ(Store()->getStringForKey("account"), "player1");
    EXPECT_EQ(Store()->getIntegerForKey("ClientVersion"), 1203);
}

TEST_F(UserDefaultTest, DamagedFileGivesEmptyStoreAndConsoleLine)
{
    Store()->setStringForKey("account", "player1");
    Store()->setIntegerForKey("zone", 12);
    // The purge writes the pending values, so the image read next is a complete, valid file to
    // derive the damaged ones from.
    CCUserDefault::purgeSharedUserDefault();
    const std::string good = m_dir.read(kStoreFile);
    ASSERT_FALSE(good.empty());

    std::string flipped = good;
    // Swaps one letter for another, leaving length and layout intact, so a check of size or
    // structure alone would not notice.
    flipped[flipped.find("player1")] = 'P';
    struct Case { const char* name; std::string image; };
    // The cuts remove the tail at different places, down to the header line alone. Other rows
    // append a well-formed record behind the end line, or change only the version in the header
    // while the rest stays valid.
    const Case cases[] = {
        {"empty file", ""},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"last byte missing", good.substr(0, good.size() - 1)},
        {"header only", good.substr(0, good.find('\n') + 1)},
        {"end line missing", good.substr(0, good.find("end\t"))},
        {"changed byte", flipped},
        {"data after the end", good + "i\tx\t1\n"},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"other version", "veilclient-settings 2\n" + good.substr(good.find('\n') + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From the second row on, Restart() first purges the store left by the row before. Nothing
        // was stored in it, so that purge does not write over the damaged image.
        ASSERT_TRUE(m_dir.write(kStoreFile, c.image));
        const std::string log = Restart();
        EXPECT_NE(log.find("CC: "), std::string::npos);
        EXPECT_NE(log.find(kStoreFile), std::string::npos);
        EXPECT_EQ(log.find("player1"), std::string::npos) << "values stay out of the log";
        EXPECT_EQ(Store()->getStringForKey("account"), "");
        // The default comes back, so no part of a damaged file is used, not even records that
        // could still be read.
        EXPECT_EQ(Store()->getIntegerForKey("zone", -1), -1);
    }

    // The store keeps working and replaces the damaged file.
    Store()->setIntegerForKey("zone", 3);
    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(Store()->getIntegerForKey("zone"), 3);
}

// A value that would make the file larger than the reader takes is refused
// when it is stored: the settings already kept survive the next start, and a
// key that held a value keeps it.
TEST_F(UserDefaultTest, AValueTheReaderWouldRefuseIsNotStored)
{
    // The largest file the reader accepts, 16777216 bytes. The limit applies to the escaped file
    // as a whole, not to a single value.
    const size_t kCap = 16u * 1024u * 1024u;
    // The second row holds 8388609 tabs, which take two bytes each when escaped: 16777218, just
    // over the cap. The third value is exactly as long as the cap, and the header, keys and other
    // records push it over.
    struct Case {
        const char* name;
        const char* key;
        std::string value;
    } cases[] = {
        {"plain text over the cap", "big", std::string(kCap + 1, 'x')},
        {"escapes double it past the cap", "tabs", std::string(kCap / 2 + 1, '\t')},
        {"an existing key", "account", std::string(kCap, 'y')},
    };
    Store()->setStringForKey("account", "player1");
    Store()->setIntegerForKey("zone", 12);
    Store()->setBoolForKey("isplaybackmusic", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        // The refusal has to be reported by the set call itself, not by a later save, so the
        // capture covers this call alone.
        Store()->setStringForKey(c.key, c.value);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("CC: settings file"), std::string::npos) << log;
        EXPECT_EQ(log.find("xxxx"), std::string::npos) << "values stay out of the log";
        EXPECT_EQ(Restart(), "") << "the file still reads";
        EXPECT_EQ(Store()->getStringForKey("account"), "player1");
        EXPECT_EQ(Store()->getIntegerForKey("zone"), 12);
        EXPECT_TRUE(Store()->getBoolForKey("isplaybackmusic", false));
        // The row that overwrites "account" is left out, since the old value was already checked
        // above; the other keys must still be missing.
        if (std::string(c.key) != "account") {
            EXPECT_EQ(Store()->getStringForKey(c.key, "none"), "none");
        }
    }
    // A value just within the cap is still stored.
    const std::string fits(kCap - 4096, 'z');
    Store()->setStringForKey("fits", fits);
    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(Store()->getStringForKey("fits"), fits);
    EXPECT_EQ(Store()->getStringForKey("account"), "player1");
}

// The writes of a frame reach the file together when the frame ends: the file
// stays as it was while they are made, and then holds every one.
TEST_F(UserDefaultTest, WritesAreGatheredAndSavedOnceAtTheFramesEnd)
{
    Store()->setStringForKey("account", "player1");
    CCUserDefault::flushShared();
    // The state after one finished frame, which the file must keep while the next frame's values
    // pile up in memory.
    const std::string before = m_dir.read(kStoreFile);
    ASSERT_NE(before.find("player1"), std::string::npos);

    const std::string block(4096, 'b');
    // About 2.4 million bytes in 600 calls, so neither the number of writes nor their size may
    // trigger an early save.
    for (int i = 0; i < 600; ++i)
        Store()->setStringForKey(("block" + std::to_string(i)).c_str(), block);
    Store()->setIntegerForKey("zone", 7);
    EXPECT_EQ(m_dir.read(kStoreFile), before) << "nothing written before the frame ends";

    CCUserDefault::flushShared();
    const std::string after = m_dir.read(kStoreFile);
    // Greater and not equal, because keys, separators and the older values take room besides the
    // 600 blocks.
    EXPECT_GT(after.size(), 600u * 4096u);
    CCUserDefault::flushShared();
    EXPECT_EQ(m_dir.read(kStoreFile), after) << "nothing changed, nothing written";
    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(Store()->getStringForKey("block599"), block);
    EXPECT_EQ(Store()->getIntegerForKey("zone"), 7);
    EXPECT_EQ(FilesIn(m_dir.path()), std::vector<std::string>{kStoreFile});
}

#if defined(__SANITIZE_ADDRESS__)
// A global, because the hook is a plain function pointer and has nowhere to carry state.
size_t s_largestAllocation = 0;
// Called from inside the allocator, so it must not allocate anything itself; it only compares and
// stores a number.
void NoteAllocation(const volatile void*, size_t size)
{
    if (size > s_largestAllocation)
        s_largestAllocation = size;
}
// The install call takes a hook for both events, but frees have no bearing on the largest size.
void NoteFree(const volatile void*) {}

// A text past what the file takes is refused before anything copies it: no
// allocation of its size is made (on a phone one fails and ends the client).
TEST_F(UserDefaultTest, ATextPastTheCapIsRefusedBeforeItIsCopied)
{
    // Both texts, 64 MiB here and 20 MiB below, are over the 16 MiB cap. They are built before the
    // hooks are installed, so their own memory is not counted.
    const size_t kSize = 64u * 1024u * 1024u;
    std::vector<char> text(kSize + 1, 'x');
    text[kSize] = '\0';
    Store()->setStringForKey("account", "player1");
    const std::string sText(text.data(), 20u * 1024u * 1024u);
    struct Case {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"as a C text", [&] { Store()->setStringForKey("big", text.data()); }},
        {"as a string", [&] { Store()->setStringForKey("big", sText); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_largestAllocation = 0;
        testing::internal::CaptureStdout();
        ASSERT_NE(__sanitizer_install_malloc_and_free_hooks(&NoteAllocation, &NoteFree), 0);
        c.set();
        __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("CC: settings file"), std::string::npos) << log;
        // One copy of either text would need at least 20 MiB, far above this limit, while the
        // console line and other small allocations stay below it.
        EXPECT_LT(s_largestAllocation, 1024u * 1024u);
        EXPECT_EQ(Store()->getStringForKey("big", "none"), "none");
    }
    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(Store()->getStringForKey("account"), "player1");
}
#endif

TEST(SettingsFileFormat, EveryTruncationIsDetected)
{
    // One entry of each type, with a tab, a backslash and a newline in the text and a newline in a
    // key. Since v is reused, the number entries still carry the earlier text.
    std::map<std::string, SettingsFile::Value> values;
    SettingsFile::Value v;
    v.type = SettingsFile::kString;
    v.text = "a\tb\\c\nd";
    values["text"] = v;
    v.type = SettingsFile::kInt;
    v.number = -123456;
    values["int"] = v;
    v.type = SettingsFile::kBool;
    v.number = 1;
    values["bool\n"] = v;

    const std::string image = SettingsFile::Serialize(values);
    std::map<std::string, SettingsFile::Value> back;
    std::string reason;
    ASSERT_TRUE(SettingsFile::Parse(image.data(), image.size(), back, reason)) << reason;
    EXPECT_TRUE(back == values);

    // Runs from the empty image to one byte short of the full one, and each of these prefixes must
    // be refused.
    for (size_t n = 0; n < image.size(); ++n) {
        // A copy of exactly n bytes, so that reading past it is caught.
        std::vector<char> cut(image.begin(), image.begin() + n);
        EXPECT_FALSE(SettingsFile::Parse(cut.data(), cut.size(), back, reason)) << "length " << n;
        // The map still held the values of the successful parse before the loop, so a failed parse
        // has to clear what it was given.
        EXPECT_TRUE(back.empty());
    }
}

TEST_F(UserDefaultTest, WriteFailureKeepsTheValueForThisRunAndSaysSo)
{
    const std::string folder = m_dir.file("gone");
    // Set before the first Store(), so the store is created for this folder and not the fixture's.
    cc::platform::SetWritableFolderOverride(folder);
    Store()->setIntegerForKey("a", 1);

    // The folder turns into a plain file: the next write cannot create its temporary file.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(m_dir.write("gone", "not a folder"));
    testing::internal::CaptureStdout();
    Store()->setIntegerForKey("a", 2);
    // The set call changes memory only; the attempt to write, and its console line, come with the
    // flush.
    CCUserDefault::flushShared();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("CC: cannot write settings file"), std::string::npos);
    // The failed save does not roll the value back, so the rest of the run sees 2.
    EXPECT_EQ(Store()->getIntegerForKey("a"), 2);
    EXPECT_EQ(m_dir.read("gone"), "not a folder");
}

// ---------------------------------------------------------------------------
// Folders

TEST(LinuxPaths, WritableFolderFollowsXdgThenHome)
{
    TempDir dir("veil-paths");
    // The set flag separates an unset variable from an empty one, which the text alone could not
    // show.
    struct Case { const char* name; bool set; std::string xdg; std::string home; std::string want; };
    const std::string xdg = dir.file("xdg/data");
    // XDG_DATA_HOME counts only when it is an absolute path; relative, empty and unset all fall
    // back to .local/share under HOME. A slash already at its end is not doubled.
    const Case cases[] = {
        {"XDG_DATA_HOME", true, xdg, dir.file("home1"), xdg + "/veilclient/"},
        {"XDG_DATA_HOME with slash", true, xdg + "/", dir.file("home1"), xdg + "/veilclient/"},
        {"relative XDG_DATA_HOME is ignored", true, "relative/data", dir.file("home2"), dir.file("home2/.local/share/veilclient/")},
        {"empty XDG_DATA_HOME", true, "", dir.file("home3"), dir.file("home3/.local/share/veilclient/")},
        {"no XDG_DATA_HOME", false, "", dir.file("home4"), dir.file("home4/.local/share/veilclient/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The guards live for one row, so each row starts again from the environment of the
        // process.
        EnvGuard x("XDG_DATA_HOME", c.set ? c.xdg.c_str() : nullptr);
        EnvGuard h("HOME", c.home.c_str());
        const std::string got = cc::platform::WritableFolder();
        EXPECT_EQ(got, c.want);
        // The lookup also creates the folder, which did not exist when the row for this home
        // began, and opens it to its owner only.
        EXPECT_EQ(ModeOf(got), 0700u);
    }
    EXPECT_EQ(ModeOf(dir.file("home4/.local")), 0700u) << "missing parents are private too";
}

TEST(LinuxPaths, WritableFolderOverrideWinsUntilCleared)
{
    TempDir dir("veil-paths");
    EnvGuard x("XDG_DATA_HOME", dir.file("xdg").c_str());
    // Neither level exists yet, so both have to be made. The result gains a closing slash that the
    // given path lacks.
    cc::platform::SetWritableFolderOverride(dir.file("override/deeper"));
    EXPECT_EQ(cc::platform::WritableFolder(), dir.file("override/deeper/"));
    EXPECT_EQ(ModeOf(dir.file("override/deeper")), 0700u);

    cc::platform::SetWritableFolderOverride("");
    EXPECT_EQ(cc::platform::WritableFolder(), dir.file("xdg/veilclient/"));

    // A path that cannot become a folder gives an empty result and a console line.
    ASSERT_TRUE(dir.write("file", "x"));
    // The parent is a plain file, so no folder can be made below it whatever the permissions.
    cc::platform::SetWritableFolderOverride(dir.file("file/sub"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(cc::platform::WritableFolder(), "");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("CC: "), std::string::npos);
    // Clears the setting so that later tests in the process do not inherit the unusable path.
    cc::platform::SetWritableFolderOverride("");
}

TEST(LinuxPaths, ResourceFolderPrefersTheGivenFolderThenTheEnvironment)
{
    cc::platform::SetResourceFolder("/opt/veil/data");
    EXPECT_EQ(cc::platform::ResourceFolder(), "/opt/veil/data/");
    {
        // Set while a folder is already given, to show that the given one wins; clearing it then
        // lets the variable through.
        EnvGuard env("VEIL_ASSETS", "/srv/assets");
        EXPECT_EQ(cc::platform::ResourceFolder(), "/opt/veil/data/");
        cc::platform::SetResourceFolder("");
        EXPECT_EQ(cc::platform::ResourceFolder(), "/srv/assets/");
    }

    // Without either, the nearest "assets" folder above the executable.
    EnvGuard env("VEIL_ASSETS", nullptr);
    const std::string source = VEIL_SOURCE_DIR;
    const std::string binary = VEIL_BINARY_DIR;
    // The slash is part of the comparison, so a neighbour is not taken for a subfolder: with the
    // source in /a/src, a build in /a/src-build differs at the seventh character.
    const bool buildInsideSource = binary.compare(0, source.size() + 1, source + "/") == 0;
    // The search can only succeed when the programs are built below a source tree that has an
    // assets folder, so any other layout skips the rest.
    if (!buildInsideSource || !std::filesystem::is_directory(source + "/assets"))
        GTEST_SKIP() << "build tree is not below a source tree with assets/";
    const std::string got = cc::platform::ResourceFolder();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(got));
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    // The closing slash is cut off first, because parent_path() of "/a/assets/" is "/a/assets",
    // while that of "/a/assets" is "/a".
    const std::string parent = std::filesystem::path(got.substr(0, got.size() - 1)).parent_path().string() + "/";
    // The folder holding assets must be a prefix of the running program's path, meaning the search
    // went up from the executable.
    EXPECT_EQ(exe.compare(0, parent.size(), parent), 0) << got << " is not next to " << exe;
}

TEST(LinuxPaths, GeneratedFolderIsTheBuildsOwnUnlessGiven)
{
    // The build writes its generated game files into its own tree, beside the programs.
    const std::string own = std::string(VEIL_BINARY_DIR) + "/generated-assets/";
    const std::string built = cc::platform::GeneratedFolder();
    // Whether the folder exists depends on the build, so both outcomes are accepted: its path with
    // a closing slash, or an empty text.
    EXPECT_EQ(built, std::filesystem::is_directory(own) ? own : std::string());

    cc::platform::SetGeneratedFolder("/opt/veil/generated");
    EXPECT_EQ(cc::platform::GeneratedFolder(), "/opt/veil/generated/");
    cc::platform::SetGeneratedFolder("");
    // Clearing the given folder has to bring back the answer from before it was set.
    EXPECT_EQ(cc::platform::GeneratedFolder(), built);
}

} // namespace
