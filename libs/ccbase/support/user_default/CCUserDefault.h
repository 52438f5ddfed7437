#pragma once
// Persistent key-value store of small user settings (bool, int, string), shared
// by the game's pages and scripts. The writes of a frame go to storage together
// at its end (the director calls flushShared), and at a normal exit; callers
// never flush. Main thread only.

#include "platform/linux/SettingsFile.h"

#include <string>

namespace cc {

class CCUserDefault {
public:
    // The singleton, created (and its storage read) on the first call.
    static CCUserDefault* sharedUserDefault();
    // Forgets the singleton; stored values are kept.
    static void purgeSharedUserDefault();

    // The stored value as a bool, or defaultValue when the key holds nothing.
    bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key);
    // The stored value as an int (a string is read as a decimal number), or defaultValue.
    int getIntegerForKey(const char* key, int defaultValue);
    std::string getStringForKey(const char* key);
    // The stored value as text (a number as its decimal text), or a copy of defaultValue.
    std::string getStringForKey(const char* key, const std::string& defaultValue);

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setStringForKey(const char* key, const std::string& value);
    // As above; a text too large to store is refused before it is copied.
    void setStringForKey(const char* key, const char* value);

    // Writes the changes not written yet of the store, if it exists.
    static void flushShared();

    // The keys the client reads as its own configuration: where logins and
    // purchase notices go ("account_service", "platform_id" and every
    // "channel_" key). Set by the start-up flags or the file, never by a script.
    static bool isClientConfigKey(const char* key);
    // The configuration keys and the keys the client keeps for itself: the
    // client version ("ClientVersion"), the intro flag, the remembered account
    // ("acc", "passward", "ischeck"), the zones and line last chosen, the last
    // role, the system page's switches and the activity notices seen. Scripts
    // do not write them.
    static bool isClientOwnKey(const char* key);

    ~CCUserDefault();

private:
    CCUserDefault();
    CCUserDefault(const CCUserDefault&) = delete;
    CCUserDefault& operator=(const CCUserDefault&) = delete;

    const platform::SettingsFile::Value* find(const char* key) const;
    void store(const char* key, const platform::SettingsFile::Value& value);

    platform::SettingsFile m_store;
};

} // namespace cc
