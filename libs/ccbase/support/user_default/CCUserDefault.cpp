/*
 * Typed access to a settings file through a singleton that loads it when constructed. Setters tag
 * a value with its type and hand it to the store; getters look the entry up and convert from
 * whatever type it was stored with, so a key may be written as one type and read as another.
 * Flushing is left to flushShared, which is also registered to run at exit when the singleton is
 * first requested.
 */
#include "support/user_default/CCUserDefault.h"

#include "platform/linux/LinuxPaths.h"

#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace cc {

namespace {

CCUserDefault* s_sharedUserDefault = nullptr;

const char kFileName[] = "UserDefault.settings";

std::string StorePath()
{
    const std::string folder = platform::WritableFolder();
    if (folder.empty()) {
        std::printf("CC: settings are kept in memory only for this run\n");
        return std::string();
    }
    // No separator is added, so the folder has to end with one.
    return folder + kFileName;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Leading decimal number of a text: optional white space and sign, then digits;
// clamped to the int range, 0 when the text does not start with a number.
int TextToInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Clamping after each digit keeps the next multiplication far from overflow, however long
        // the text is. The limit is INT_MAX + 1 rather than INT_MAX so that "-2147483648" still
        // gives exactly INT_MIN.
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// True for texts starting (after white space, a sign and leading zeros) with
// Y, y, T, t or a digit 1-9, as the platform reads "YES", "true" or "1".
bool TextToBool(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // With the zeros skipped, "007" is true through its 7, while "0" and "-0" run out of text and
    // are false.
    while (i < text.size() && text[i] == '0')
        ++i;
    if (i == text.size())
        return false;
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

} // namespace

CCUserDefault* CCUserDefault::sharedUserDefault()
{
    if (!s_sharedUserDefault) {
        // The function-local static registers the exit handler once, even if the singleton is
        // purged and created again; the handler looks at the current pointer when it runs.
        static const bool s_bFlushAtExit = std::atexit(&CCUserDefault::flushShared) == 0;
        (void)s_bFlushAtExit;
        s_sharedUserDefault = new CCUserDefault();
    }
    return s_sharedUserDefault;
}

void CCUserDefault::flushShared()
{
    if (s_sharedUserDefault && s_sharedUserDefault->m_store.Pending())
        s_sharedUserDefault->m_store.Flush();
}

void CCUserDefault::purgeSharedUserDefault()
{
    // Pointers obtained earlier dangle after this. The next sharedUserDefault call builds a new
    // object and loads the file again.
    delete s_sharedUserDefault;
    s_sharedUserDefault = nullptr;
}

CCUserDefault::CCUserDefault() : m_store(StorePath())
{
    m_store.Load();
}

CCUserDefault::~CCUserDefault() = default;

bool CCUserDefault::isClientConfigKey(const char* key)
{
    // The 8 compared characters include the underscore, so "channel_" alone matches but "channel"
    // does not.
    return key && (std::strcmp(key, "account_service") == 0 || std::strcmp(key, "platform_id") == 0 ||
                   std::strncmp(key, "channel_", 8) == 0);
}

bool CCUserDefault::isClientOwnKey(const char* key)
{
    static const char* const kKeys[] = {
        "ClientVersion", "IsPlayVideo",   "acc",          "passward",       "ischeck",          "lastzoneid",
        "recentzoneid1", "recentzoneid2", "recentZoneNum", "lastloginroleid", "lineid",          "showplayernum",
        "isplaybackmusic", "isplaysoundeffect",
    };
    static const char* const kPrefixes[] = {"recentZoneID", "show_new_activity_"};
    // Null counts as an own key, so a caller that turns away own keys turns away null as well.
    if (!key || isClientConfigKey(key))
        return true;
    for (const char* k : kKeys) {
        if (std::strcmp(key, k) == 0)
            return true;
    }
    // Prefixes match case-sensitively: "recentZoneID1" is caught here, while "recentzoneid1" needs
    // its own entry above.
    for (const char* p : kPrefixes) {
        if (std::strncmp(key, p, std::strlen(p)) == 0)
            return true;
    }
    return false;
}

const platform::SettingsFile::Value* CCUserDefault::find(const char* key) const
{
    // A null key is reported and then looks like a missing one, so the getters fall back to their
    // default.
    if (!key) {
        std::printf("CC: CCUserDefault: null key\n");
        return nullptr;
    }
    return m_store.Find(key);
}

void CCUserDefault::store(const char* key, const platform::SettingsFile::Value& value)
{
    if (!key) {
        std::printf("CC: CCUserDefault: null key, value not stored\n");
        return;
    }
    m_store.Set(key, value);
}

bool CCUserDefault::getBoolForKey(const char* key, bool defaultValue)
{
    const platform::SettingsFile::Value* v = find(key);
    if (!v)
        return defaultValue;
    // Bools and ints share the number field, so any stored int other than 0 reads as true.
    return v->type == platform::SettingsFile::kString ? TextToBool(v->text) : v->number != 0;
}

int CCUserDefault::getIntegerForKey(const char* key)
{
    return getIntegerForKey(key, 0);
}

int CCUserDefault::getIntegerForKey(const char* key, int defaultValue)
{
    const platform::SettingsFile::Value* v = find(key);
    if (!v)
        return defaultValue;
    return v->type == platform::SettingsFile::kString ? TextToInt(v->text) : v->number;
}

std::string CCUserDefault::getStringForKey(const char* key)
{
    return getStringForKey(key, std::string());
}

std::string CCUserDefault::getStringForKey(const char* key, const std::string& defaultValue)
{
    const platform::SettingsFile::Value* v = find(key);
    if (!v)
        return defaultValue;
    // A stored bool has no text of its own and comes back as "1" or "0".
    return v->type == platform::SettingsFile::kString ? v->text : std::to_string(v->number);
}

void CCUserDefault::setBoolForKey(const char* key, bool value)
{
    platform::SettingsFile::Value v;
    v.type = platform::SettingsFile::kBool;
    v.number = value ? 1 : 0;
    store(key, v);
}

void CCUserDefault::setIntegerForKey(const char* key, int value)
{
    platform::SettingsFile::Value v;
    v.type = platform::SettingsFile::kInt;
    v.number = value;
    store(key, v);
}

void CCUserDefault::setStringForKey(const char* key, const std::string& value)
{
    // A text that does not fit is dropped and the key keeps its earlier value. A null key skips
    // this test so that store() can report it.
    if (key && !m_store.Fits(key, value.data(), value.size()))
        return;
    platform::SettingsFile::Value v;
    v.type = platform::SettingsFile::kString;
    v.text = value;
    store(key, v);
}

void CCUserDefault::setStringForKey(const char* key, const char* value)
{
    if (!value)
        value = "";
    if (key && !m_store.Fits(key, value, std::strlen(value)))
        return;
    // The explicit std::string selects the other overload; passing value itself would call this
    // method again without end.
    setStringForKey(key, std::string(value));
}

} // namespace cc
