/*
 * Keeps typed settings in a map and moves them to and from one checksummed text file. Load reads
 * the file under a size cap and hands it to Parse, which yields values only if the whole image
 * checks out. Set changes the map and marks it dirty; Flush turns the map into an image with
 * Serialize and lets Save replace the file. LineSize and m_imageSize track the length Serialize
 * would produce, so a store too large for Load is refused at Set. The escaping, size and parsing
 * helpers must therefore change together.
 */
#include "platform/linux/SettingsFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

// File image:
//   veilclient-settings 1\n
//   <type>\t<key>\t<value>\n        one line per key; type b, i or s
//   end\t<count>\t<crc32>\n         count of key lines, CRC-32 (8 hex digits) of all bytes before this line
// Keys and string values escape backslash, tab, newline, carriage return and NUL
// as \\ \t \n \r \0. A file that does not end with a matching end line is damaged.

namespace cc {
namespace platform {

namespace {

const char kHeader[] = "veilclient-settings 1\n";
// Load refuses anything above this, and Set and Fits refuse anything that could reach above it, so
// both sides must share the one limit. Exactly 16777216 bytes still passes.
const size_t kMaxFileSize = 16u * 1024u * 1024u;
// "end", a tab, a count of at most 20 digits, a tab, 8 hex digits, a newline.
const size_t kMaxEndLine = 3 + 1 + 20 + 1 + 8 + 1;

// Must count what AppendEscaped writes: each of the five escaped characters grows from one byte to
// two, so a, tab, b is 3 bytes in and 4 out. If the two drift apart, m_imageSize goes wrong.
size_t EscapedSize(const char* p, size_t n)
{
    size_t size = n;
    for (size_t i = 0; i < n; ++i) {
        const char ch = p[i];
        size += ch == '\\' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\0';
    }
    return size;
}

// Once escaped, text holds no raw tab or newline, which is what lets Parse cut lines at newlines
// and SplitThree cut fields at tabs without looking at escapes.
void AppendEscaped(std::string& out, const std::string& text)
{
    for (char ch : text) {
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out += ch; break;
        }
    }
}

bool Unescape(const char* p, size_t n, std::string& out)
{
    out.clear();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != '\\') {
            out += p[i];
            continue;
        }
        if (++i >= n)
            return false;
        switch (p[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        default: return false;
        }
    }
    return true;
}

// Strict decimal int32: optional '-', at least one digit, nothing else.
bool ParseInt(const char* p, size_t n, long long lo, long long hi, long long& out)
{
    size_t i = 0;
    bool negative = false;
    if (i < n && p[i] == '-') {
        negative = true;
        ++i;
    }
    // Ten digits are enough for int32 and keep v below 10^10, so the multiplication cannot
    // overflow; 2147483648 gets through here and is refused by hi when that is INT_MAX.
    if (i == n || n - i > 10)
        return false;
    long long v = 0;
    for (; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    if (negative)
        v = -v;
    if (v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// Takes exactly what %08lx writes for a 32-bit value: eight digits, lower case. 0000001f gives 31,
// while 1f or 0000001F is refused.
bool ParseHex32(const char* p, size_t n, unsigned long& out)
{
    if (n != 8)
        return false;
    unsigned long v = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = p[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        v = (v << 4) | static_cast<unsigned long>(d);
    }
    out = v;
    return true;
}

unsigned long Crc(const char* data, size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        // zlib takes the length as uInt, so a larger size_t is fed in pieces of at most 1 GiB,
        // each continuing from the previous crc.
        const uInt chunk = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), chunk);
        data += chunk;
        size -= chunk;
    }
    return crc;
}

// Splits [p, p + n) at tabs into exactly three fields.
bool SplitThree(const char* p, size_t n, const char* f[3], size_t len[3])
{
    size_t field = 0;
    size_t start = 0;
    // i runs up to n itself so that the end of the line closes the last field. For b, tab, ab,
    // tab, 1 the lengths are 1, 2 and 1; a trailing tab gives an empty third field, as an empty
    // string value needs.
    for (size_t i = 0; i <= n; ++i) {
        if (i == n || p[i] == '\t') {
            if (field >= 3)
                return false;
            f[field] = p + start;
            len[field] = i - start;
            ++field;
            start = i + 1;
        }
    }
    return field == 3;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped; on
        // failure errno is left for Save to report.
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

SettingsFile::SettingsFile(std::string path) : m_path(std::move(path)), m_imageSize(sizeof(kHeader) - 1) {}

// Mirrors one line of Serialize: type, tab, escaped key, tab, value, newline. Key ab with a bool
// takes 1 + 1 + 2 + 1 + 1 + 1 = 7 bytes.
size_t SettingsFile::LineSize(const std::string& key, const Value& value)
{
    size_t valueSize = 1;
    if (value.type == kString)
        valueSize = EscapedSize(value.text.data(), value.text.size());
    else if (value.type == kInt)
        valueSize = std::to_string(value.number).size();
    return 1 + 1 + EscapedSize(key.data(), key.size()) + 1 + valueSize + 1;
}

size_t SettingsFile::SizeWith(const std::string& key, size_t lineSize) const
{
    const auto it = m_values.find(key);
    const size_t oldSize = it == m_values.end() ? 0 : LineSize(key, it->second);
    // m_imageSize already contains oldSize, so subtracting it first cannot wrap. A new 7-byte line
    // in an empty store gives 22 - 0 + 7 + 34 = 63.
    return m_imageSize - oldSize + lineSize + kMaxEndLine;
}

bool SettingsFile::Fits(const std::string& key, const char* text, size_t size) const
{
    // A text past the cap is not even scanned.
    if (size < kMaxFileSize) {
        const size_t lineSize = 1 + 1 + EscapedSize(key.data(), key.size()) + 1 + EscapedSize(text, size) + 1;
        if (SizeWith(key, lineSize) <= kMaxFileSize)
            return true;
    }
    std::printf("CC: settings file %s: an entry of %zu bytes would make it larger than %zu bytes; not stored\n",
                m_path.c_str(), key.size() + size, kMaxFileSize);
    return false;
}

std::string SettingsFile::Serialize(const std::map<std::string, Value>& values)
{
    std::string out = kHeader;
    for (const auto& kv : values) {
        const Value& v = kv.second;
        out += v.type == kBool ? 'b' : v.type == kInt ? 'i' : 's';
        out += '\t';
        AppendEscaped(out, kv.first);
        out += '\t';
        if (v.type == kString)
            AppendEscaped(out, v.text);
        else if (v.type == kBool)
            out += v.number ? '1' : '0';
        else
            out += std::to_string(v.number);
        out += '\n';
    }
    char trailer[48];
    // The checksum is taken before the trailer is appended, so it covers the header and the entry
    // lines only, the same range Parse checks up to lineStart.
    std::snprintf(trailer, sizeof(trailer), "end\t%zu\t%08lx\n", values.size(), Crc(out.data(), out.size()));
    out += trailer;
    return out;
}

bool SettingsFile::Parse(const char* data, size_t size, std::map<std::string, Value>& values, std::string& reason)
{
    values.clear();
    // Entries gather here and are swapped into values only after the end line passes every check,
    // so a damaged image never yields half its settings.
    std::map<std::string, Value> parsed;
    const size_t headerLen = sizeof(kHeader) - 1;
    if (size < headerLen || std::memcmp(data, kHeader, headerLen) != 0) {
        reason = "unknown header";
        return false;
    }

    size_t pos = headerLen;
    size_t lineNo = 1;
    size_t count = 0;
    while (pos < size) {
        const char* line = data + pos;
        const void* nl = std::memchr(line, '\n', size - pos);
        ++lineNo;
        if (!nl) {
            reason = "line " + std::to_string(lineNo) + " is cut off";
            return false;
        }
        const size_t len = static_cast<const char*>(nl) - line;
        const size_t lineStart = pos;
        pos += len + 1;

        const char* f[3];
        size_t fl[3];
        if (!SplitThree(line, len, f, fl)) {
            reason = "line " + std::to_string(lineNo) + " is malformed";
            return false;
        }

        // Entry types are one character long, so the three-letter end cannot be mistaken for one;
        // a key named end sits in the second field.
        if (fl[0] == 3 && std::memcmp(f[0], "end", 3) == 0) {
            long long declared = 0;
            unsigned long crc = 0;
            if (!ParseInt(f[1], fl[1], 0, LLONG_MAX, declared) || !ParseHex32(f[2], fl[2], crc)) {
                reason = "end line is malformed";
                return false;
            }
            if (static_cast<size_t>(declared) != count) {
                reason = "entry count does not match";
                return false;
            }
            if (Crc(data, lineStart) != crc) {
                reason = "checksum does not match";
                return false;
            }
            if (pos != size) {
                reason = "data after the end line";
                return false;
            }
            values.swap(parsed);
            return true;
        }

        if (fl[0] != 1 || (f[0][0] != 'b' && f[0][0] != 'i' && f[0][0] != 's')) {
            reason = "line " + std::to_string(lineNo) + " has an unknown type";
            return false;
        }
        std::string key;
        if (!Unescape(f[1], fl[1], key)) {
            reason = "line " + std::to_string(lineNo) + " has a bad escape";
            return false;
        }
        Value v;
        long long n = 0;
        bool ok = true;
        switch (f[0][0]) {
        case 'b':
            v.type = kBool;
            ok = fl[2] == 1 && (f[2][0] == '0' || f[2][0] == '1');
            v.number = ok && f[2][0] == '1';
            break;
        case 'i':
            v.type = kInt;
            ok = ParseInt(f[2], fl[2], INT_MIN, INT_MAX, n);
            v.number = static_cast<int>(n);
            break;
        default:
            v.type = kString;
            ok = Unescape(f[2], fl[2], v.text);
            break;
        }
        if (!ok) {
            reason = "line " + std::to_string(lineNo) + " has a bad value";
            return false;
        }
        // For a repeated key the last line wins, yet every line adds to count, so the declared
        // number must match lines, not distinct keys.
        parsed[key] = std::move(v);
        ++count;
    }
    reason = "end line is missing";
    return false;
}

bool SettingsFile::Load()
{
    // Everything is reset first, dropping changes not yet flushed, so each early return leaves a
    // consistent empty store.
    m_values.clear();
    m_imageSize = sizeof(kHeader) - 1;
    m_bDirty = false;
    if (m_path.empty())
        return true;

    const int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        std::printf("CC: cannot read settings file %s: %s; starting with empty settings\n", m_path.c_str(),
                    std::strerror(errno));
        return false;
    }

    std::vector<char> data;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string reason = ok ? "" : "not a regular file";
    if (ok && static_cast<unsigned long long>(st.st_size) > kMaxFileSize) {
        ok = false;
        reason = "too large";
    }
    if (ok) {
        // Read to the end rather than trusting st_size, bounded by the size cap.
        char chunk[4096];
        for (;;) {
            const ssize_t n = read(fd, chunk, sizeof(chunk));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ok = false;
                reason = std::strerror(errno);
                break;
            }
            if (n == 0)
                break;
            if (data.size() + static_cast<size_t>(n) > kMaxFileSize) {
                ok = false;
                reason = "too large";
                break;
            }
            data.insert(data.end(), chunk, chunk + n);
        }
    }
    close(fd);

    // An empty file arrives here with size 0 and fails as an unknown header, unlike a missing
    // file, which counts as success.
    if (ok)
        ok = Parse(data.data(), data.size(), m_values, reason);
    if (!ok) {
        m_values.clear();
        std::printf("CC: settings file %s is damaged (%s); starting with empty settings\n", m_path.c_str(),
                    reason.c_str());
    }
    for (const auto& kv : m_values)
        m_imageSize += LineSize(kv.first, kv.second);
    return ok;
}

const SettingsFile::Value* SettingsFile::Find(const std::string& key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

bool SettingsFile::Set(const std::string& key, const Value& value)
{
    auto it = m_values.find(key);
    // An unchanged value leaves the dirty flag alone, so setting it again causes no write.
    if (it != m_values.end() && it->second == value)
        return true;
    // A file the reader would refuse would lose every setting at the next
    // start: such a value is refused (before anything is copied) and the
    // store stays as it was.
    const size_t lineSize = LineSize(key, value);
    const size_t newSize = SizeWith(key, lineSize);
    if (newSize > kMaxFileSize) {
        std::printf("CC: settings file %s: an entry of %zu bytes would make it larger than %zu bytes; not stored\n",
                    m_path.c_str(), key.size() + value.text.size(), kMaxFileSize);
        return false;
    }
    // SizeWith reserved room for the longest end line, while m_imageSize excludes it: a newSize of
    // 63 is kept as 63 - 34 = 29.
    m_imageSize = newSize - kMaxEndLine;
    m_values[key] = value;
    m_bDirty = true;
    return true;
}

bool SettingsFile::Flush()
{
    if (!m_bDirty)
        return true;
    m_bDirty = false;
    return Save(Serialize(m_values));
}

bool SettingsFile::Save(const std::string& image) const
{
    if (m_path.empty())
        return false;

    // The temporary file sits beside the target because rename works only within one filesystem.
    // mkstemp replaces the six X in place, hence the writable, NUL-terminated copy.
    std::string tmp = m_path + ".XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');

    const int fd = mkstemp(name.data());
    if (fd < 0) {
        std::printf("CC: cannot write settings file %s: %s\n", m_path.c_str(), std::strerror(errno));
        return false;
    }
    // The chain stops at its first failure, so errno belongs to that step, and it is saved before
    // close can overwrite it. Syncing ahead of the rename keeps a crash from leaving the settings
    // name on unwritten data.
    bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, image.data(), image.size()) && fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && rename(name.data(), m_path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(name.data());
        std::printf("CC: cannot write settings file %s: %s\n", m_path.c_str(), std::strerror(err));
        return false;
    }

    // Make the rename itself durable.
    const int dir = open(FolderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file already has its name, so failing to open or sync the folder does not change the
    // result.
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

} // namespace platform
} // namespace cc
