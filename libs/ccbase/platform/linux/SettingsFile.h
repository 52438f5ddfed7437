#pragma once
// Key-value settings kept in one file, in place of the iOS user defaults: every
// change is written through at once (temporary file, fsync, rename; mode 0600).
// Bool, int and string values only; no registration defaults, domains or sync.

#include <map>
#include <string>

namespace cc {
namespace platform {

class SettingsFile {
public:
    enum Type { kBool, kInt, kString };

    struct Value {
        Type type = kInt;
        int number = 0;     // kBool (0 or 1) and kInt
        std::string text;   // kString

        // Compares the field the type uses.
        bool operator==(const Value& o) const
        {
            return type == o.type && (type == kString ? text == o.text : number == o.number);
        }
    };

    // An empty store bound to path; nothing is read until Load. An empty path
    // keeps the values in memory only.
    explicit SettingsFile(std::string path);

    // Replaces the values with the file's. A missing file gives an empty store;
    // a damaged or unreadable file gives an empty store, a console line and false.
    bool Load();

    // The value stored under key, or null.
    const Value* Find(const std::string& key) const;

    // Stores the value and rewrites the file. Returns false (with a console line)
    // when the file could not be written; the value is still kept in memory.
    // A value that would make the file larger than the reader takes (16 MB) is
    // refused: false with a console line, and the store keeps its old value.
    bool Set(const std::string& key, const Value& value);

    const std::string& Path() const { return m_path; }

    // The file image of a set of values (exposed for tests of the reader).
    static std::string Serialize(const std::map<std::string, Value>& values);
    // Parses a file image; false with a reason, and no values, when it is damaged.
    static bool Parse(const char* data, size_t size, std::map<std::string, Value>& values, std::string& reason);

private:
    bool Save(const std::string& image) const;

    std::string m_path;
    std::map<std::string, Value> m_values;
};

} // namespace platform
} // namespace cc
