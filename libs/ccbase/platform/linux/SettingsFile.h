#pragma once
// Key-value settings kept in one file, in place of the iOS user defaults: the
// changes are gathered and written together by Flush (temporary file, fsync,
// rename; mode 0600). Bool, int and string values only; no registration
// defaults or domains.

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
    // Writes what is not written yet.
    ~SettingsFile() { Flush(); }
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // Replaces the values with the file's. A missing file gives an empty store;
    // a damaged or unreadable file gives an empty store, a console line and false.
    bool Load();

    // The value stored under key, or null.
    const Value* Find(const std::string& key) const;

    // Stores the value; the next Flush writes it. A value that would make the
    // file larger than the reader takes (16 MB) is refused: false with a
    // console line, and the store keeps its old value.
    bool Set(const std::string& key, const Value& value);

    // Whether the text of size bytes fits under key as a string (Set would
    // take it); asked before the text is copied. False with a console line.
    bool Fits(const std::string& key, const char* text, size_t size) const;

    // Writes the file when a change is not written yet. Returns false (with a
    // console line) when the file could not be written; the values are still
    // kept in memory and the next change writes them again.
    bool Flush();
    bool Pending() const { return m_bDirty; }

    const std::string& Path() const { return m_path; }

    // The file image of a set of values (exposed for tests of the reader).
    static std::string Serialize(const std::map<std::string, Value>& values);
    // Parses a file image; false with a reason, and no values, when it is damaged.
    static bool Parse(const char* data, size_t size, std::map<std::string, Value>& values, std::string& reason);

private:
    bool Save(const std::string& image) const;
    // The bytes of a key's line in the file image.
    static size_t LineSize(const std::string& key, const Value& value);
    // The file image's size with a line of lineSize bytes in place of the
    // key's line (if any); the end line counted at its longest.
    size_t SizeWith(const std::string& key, size_t lineSize) const;

    std::string m_path;
    std::map<std::string, Value> m_values;
    // The image's size without its end line.
    size_t m_imageSize = 0;
    bool m_bDirty = false;
};

} // namespace platform
} // namespace cc
