// Text, number and time services of the game manager: word filters over the
// GBK word tables, duration and number texts, the server clock, attribute
// names, and the settings and zip helpers bound for scripts.

#include "game/GameManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/zConfigDB.h"
#include "platform/CCClock.h"
#include "platform/CCFileUtils.h"
#include "support/user_default/CCUserDefault.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"
#include "vxResource/vxResource.h"

namespace {

constexpr int kTextUnits = 2048;        // the whole text in UTF-16
constexpr size_t kTextGbkBytes = 2048;  // the text as a GBK key, 2,047 bytes and a terminator
constexpr size_t kWordBytes = 256;       // one banned word in UTF-8, 255 bytes and a terminator
// Wide enough for any word that fits kWordBytes: a UTF-8 byte yields at most one UTF-16 unit, so
// 255 bytes cannot exceed 256 units.
constexpr int kWordUnits = 256;
constexpr size_t kResultUnits = 255;  // what the conversion back to UTF-8 keeps

// Holds one UTF-16 unit per wide character whatever the width of wchar_t, so size() counts units
// and a character outside the basic plane takes two. A failed conversion gives an empty string, in
// which no word is found.
std::wstring ToUnits(const char* pszUtf8, int nMaxUnits)
{
    unsigned short units[kTextUnits];
    int inBytes = static_cast<int>(std::strlen(pszUtf8));
    // Goes in as the room available and comes back as the number of units written. The cap keeps
    // it within the local array.
    int outUnits = std::min(nMaxUnits, kTextUnits);
    if (!vx::language::utf8_to_ucs2(pszUtf8, &inBytes, units, &outUnits)) {
        return std::wstring();
    }
    return std::wstring(units, units + outUnits);
}

std::string FromUnits(const std::wstring& w)
{
    size_t n = std::min(w.size(), kResultUnits);
    if (n > 0 && w[n - 1] >= 0xD800 && w[n - 1] <= 0xDBFF) {
        --n;  // do not cut a surrogate pair in half
    }
    unsigned short units[kResultUnits];
    for (size_t i = 0; i < n; ++i) {
        // Loses nothing, because the text was built from 16-bit units by ToUnits and only '*' was
        // put in since.
        units[i] = static_cast<unsigned short>(w[i]);
    }
    // One unit needs at most 3 bytes in UTF-8 and a surrogate pair 4, so 255 * 4 bytes always
    // suffice; the extra byte is withheld from outBytes.
    char utf8[kResultUnits * 4 + 1];
    int inUnits = static_cast<int>(n);
    int outBytes = static_cast<int>(sizeof(utf8) - 1);
    if (!vx::language::ucs2_to_utf8(units, &inUnits, utf8, &outBytes)) {
        return std::string();
    }
    return std::string(utf8, outBytes);
}

// A word-table key prepared for matching: GBK -> UTF-8 -> UTF-16, a leading
// space dropped when a non-space follows it. Empty when it does not convert.
std::wstring PrepareWord(const char* pszGbk)
{
    char utf8[kWordBytes];
    unsigned long room = sizeof(utf8);
    if (!vx::language::gbk_to_utf8(pszGbk, utf8, &room)) {
        return std::wstring();
    }
    std::wstring w = ToUnits(utf8, kWordUnits);
    // " ab" becomes "ab", while "  ab" and a lone space stay as they are.
    if (w.size() >= 2 && w[0] == L' ' && w[1] != L' ') {
        w.erase(0, 1);
    }
    return w;
}

// The prepared words of one table, rebuilt only when the table object changes.
struct WordList {
    // 0 stands for "not built yet", which relies on tables carrying a serial other than 0.
    uint64_t serial = 0;
    std::vector<std::wstring> words;  // in key order; empty entries are skipped words
};

// The returned reference points into the cache and its elements hold until the next rebuild. The
// chat and name filters keep separate caches; with a shared one, alternating calls would rebuild
// the list each time.
const std::vector<std::wstring>& Words(WordList& cache, const zConfigTable& table)
{
    if (cache.serial != table.serial()) {
        cache.words.clear();
        cache.words.reserve(table.rows().size());
        for (const auto& row : table.rows()) {
            cache.words.push_back(row.first.empty() ? std::wstring() : PrepareWord(row.first.c_str()));
        }
        // Stored last, so a rebuild broken off by an exception is repeated on the next call.
        cache.serial = table.serial();
    }
    return cache.words;
}

// True when the text in GBK is a key of the table with a non-empty "CONTENT".
bool IsExactWord(const zConfigTable& table, const char* pszText)
{
    char gbk[kTextGbkBytes];
    unsigned long room = sizeof(gbk);
    // A text that does not convert is simply no exact word; the callers still search it for
    // contained words.
    if (!vx::language::utf8_to_gbk(pszText, gbk, &room)) {
        return false;
    }
    return table.cell(gbk, "CONTENT")[0] != 0;
}

// Server time now: the server time at the last synchronisation plus the local
// seconds gone since, local time from the project clock.
time_t ServerNow(uint32_t dwServerAtSync, uint32_t dwLocalAtSync)
{
    // With a server time of 1000000 and a local time of 500 at the synchronisation, a local 560
    // gives 1000060. The casts to time_t come before the subtraction, so a local clock behind the
    // stored value gives a negative difference.
    const time_t local = static_cast<time_t>(cc::clock::NowMicros() / 1000000);
    return static_cast<time_t>(dwServerAtSync) + (local - static_cast<time_t>(dwLocalAtSync));
}

}  // namespace

std::wstring GameManager::WstrReplace(const std::wstring& source, const std::wstring& find,
                                      const std::wstring& replacement)
{
    std::wstring result = source;
    // An empty search text matches at every position, so the loop below would never finish.
    if (find.empty()) {
        return result;
    }
    for (size_t pos = result.find(find); pos != std::wstring::npos; pos = result.find(find, pos)) {
        result.replace(pos, find.size(), replacement);
        // Skips what was just inserted. Otherwise replacing "a" with "aa" would find its own
        // output again and never end.
        pos += replacement.size();
    }
    return result;
}

// Returns 0 when something was masked and 1 when the text passes. Without a table or a text it
// returns 1 and leaves out untouched, so a caller cannot rely on out being set.
int GameManager::CheckStrFiltrater(const char* pszText, std::string& out)
{
    const zConfigTable* table = GetFiltraterTable();
    if (!table || !pszText) {
        return 1;
    }
    const std::wstring text = ToUnits(pszText, kTextUnits);
    if (IsExactWord(*table, pszText)) {
        // One star per UTF-16 unit, so a character made of a surrogate pair shows two.
        out.assign(text.size(), '*');
        return 0;
    }
    static WordList s_chatWords;
    // Words are collected against the original text and then masked in key order, so one whose
    // letters an earlier word has starred no longer matches. With "ab" and "bc" as words, "abcd"
    // becomes "**cd". The pointers lead into the cache, which must not be rebuilt before the
    // masking is done.
    std::vector<const std::wstring*> found;
    for (const std::wstring& word : Words(s_chatWords, *table)) {
        if (!word.empty() && text.find(word) != std::wstring::npos) {
            found.push_back(&word);
        }
    }
    if (found.empty()) {
        out = pszText;
        return 1;
    }
    std::wstring masked = text;
    for (const std::wstring* word : found) {
        masked = WstrReplace(masked, *word, std::wstring(word->size(), L'*'));
    }
    // Only a masked text passes through FromUnits and its limit of 255 units; a text without a hit
    // was copied whole above.
    out = FromUnits(masked);
    return 0;
}

int GameManager::CheckStrFiltrater(const std::string& strText, std::string& out)
{
    return CheckStrFiltrater(strText.c_str(), out);
}

int GameManager::CheckStrFiltraterName(const std::string& strName)
{
    return CheckStrFiltraterName(strName.c_str());
}

// Uses the same 0 and 1 as the chat filter but builds no masked text, so the first word found ends
// the search.
int GameManager::CheckStrFiltraterName(const char* pszName)
{
    const zConfigTable* table = GetFiltraterNameTable();
    if (!table || !pszName) {
        return 1;
    }
    if (IsExactWord(*table, pszName)) {
        return 0;
    }
    const std::wstring name = ToUnits(pszName, kTextUnits);
    static WordList s_nameWords;
    for (const std::wstring& word : Words(s_nameWords, *table)) {
        if (!word.empty() && name.find(word) != std::wstring::npos) {
            return 0;
        }
    }
    return 1;
}

void GameManager::ChangeUint2TimeStr(int nSeconds, std::string& out)
{
    if (nSeconds <= 0) {
        out = "00:00:00";
        return;
    }
    char text[32];
    // Hours are not wrapped at 24: 3661 gives "01:01:01" and 360000 gives "100:00:00". The text is
    // appended to out, while the zero case above replaces it.
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", nSeconds / 3600, nSeconds % 3600 / 60, nSeconds % 60);
    out += text;
}

void GameManager::ChangeUint2TimeStrNoHour(int nSeconds, std::string& out, int nZeroMode)
{
    if (nSeconds <= 0) {
        // Mode 1 shows text 10718, mode 0 shows "00:00", and any other mode leaves out as it was.
        if (nZeroMode == 1) {
            out = vx::language::GetStringByID(10718);
        } else if (nZeroMode == 0) {
            out = "00:00";
        }
        return;
    }
    // Whole hours are dropped: 3725 leaves 125 seconds and shows "02:05".
    const int rest = nSeconds % 3600;
    char text[16];
    std::snprintf(text, sizeof(text), "%02d:%02d", rest / 60, rest % 60);
    out += text;
}

void GameManager::ChangeNum2Simple(int n, std::string& out, bool bGrouped)
{
    out.clear();
    char digits[32];
    if (bGrouped) {
        const bool negative = n < 0;
        // Widened before the sign is turned, because the smallest int has no positive counterpart
        // in int.
        const long long magnitude = negative ? -static_cast<long long>(n) : n;
        const int len = std::snprintf(digits, sizeof(digits), "%lld", magnitude);
        if (negative) {
            out += '-';
        }
        for (int i = 0; i < len; ++i) {
            // A comma goes in wherever the digits still to come are a multiple of three: 1234567
            // has 7 digits, so commas fall before index 1 and index 4, giving "1,234,567".
            if (i > 0 && (len - i) % 3 == 0) {
                out += ',';
            }
            out += digits[i];
        }
        return;
    }
    long long shown = n;
    int unit = 0;
    // The larger unit is tested first, and the division drops the remainder. 12345678 becomes 1234
    // and shows "1,234" followed by text 30169; 123456789 shows "1" followed by text 30170.
    // Negative numbers are not shortened.
    if (n > 99999999) {
        shown = n / 100000000;
        unit = 30170;
    } else if (n > 9999) {
        shown = n / 10000;
        unit = 30169;
    }
    // The comma goes after the first character of the number's text, a minus
    // sign included: -123 reads "-,123" (kept as the pages have always shown it).
    const int len = std::snprintf(digits, sizeof(digits), "%lld", shown);
    out += digits[0];
    if (len > 3) {
        out += ',';
    }
    out.append(digits + 1);
    if (unit) {
        out += vx::language::GetStringByID(unit);
    }
}

std::tm GameManager::GetServiceTime() const
{
    const time_t now = ServerNow(m_dwServerTimeAtSync, m_dwLocalTimeAtSync);
    // Zeroed first, so the result is defined even if the conversion fails. The fields are in the
    // device's time zone.
    std::tm result{};
    localtime_r(&now, &result);
    return result;
}

std::string GameManager::GetServiceTimeString() const
{
    const time_t now = ServerNow(m_dwServerTimeAtSync, m_dwLocalTimeAtSync);
    std::tm t{};
    // Here a failed conversion gives an empty string, so it cannot be taken for midnight.
    if (!localtime_r(&now, &t)) {
        return std::string();
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

int GameManager::GetAttributeNameId(const char* pszIdentifier)
{
    const zConfigTable* table = GetAttributeOrderTable();
    if (!pszIdentifier || !*pszIdentifier || !table) {
        return 0;
    }
    // The column is looked up only if the table has it; -1 then leads to the same 0 as an unknown
    // identifier.
    const int column = table->columns().count("IDENTIFIC") ? table->rowIndex("IDENTIFIC") : -1;
    if (column < 0) {
        return 0;
    }
    for (const auto& row : table->rows()) {
        // Rows may be shorter than the header, so the length is tested before the cell is read.
        // The first matching row decides, and its key leads to the name number.
        if (static_cast<size_t>(column) < row.second.size() && std::strcmp(row.second[column], pszIdentifier) == 0) {
            return table->cellToInt32(row.first.c_str(), "ATTRIBUTENAME");
        }
    }
    return 0;
}


void setStringForKey(const char* pszKey, const char* pszValue)
{
    if (!pszKey) {
        return;
    }
    if (cc::CCUserDefault::isClientConfigKey(pszKey)) {
        vx::console::OutputEx(12, "setStringForKey: %s is the client's own setting; not changed\n", pszKey);
        return;
    }
    // A null value is stored as an empty string, while a null key is ignored above.
    cc::CCUserDefault::sharedUserDefault()->setStringForKey(pszKey, pszValue ? pszValue : "");
}

// The entry with the stricter rule: keys of the client's own are refused first, then
// setStringForKey applies its test for configuration keys and for null.
void setStringForKeyFromScript(const char* pszKey, const char* pszValue)
{
    if (cc::CCUserDefault::isClientOwnKey(pszKey)) {
        vx::console::OutputEx(12, "setStringForKey: %s is the client's own setting; not changed\n",
                              pszKey ? pszKey : "(no key)");
        return;
    }
    setStringForKey(pszKey, pszValue);
}

std::string getStringForKey(const char* pszKey)
{
    if (!pszKey) {
        return std::string();
    }
    return cc::CCUserDefault::sharedUserDefault()->getStringForKey(pszKey);
}

namespace {

// True when no segment of the path is "..".
bool HasNoParentSegment(const std::string& path)
{
    size_t start = 0;
    // The "<=" lets the empty segment after a trailing slash pass through the loop. Once a segment
    // reaches the end of the path, start becomes size + 1 and the loop stops.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = path.size();
        }
        // Compares whole segments, so "/a/../b" fails while "/a/..b" passes.
        if (path.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

bool UnCompressZip(const char* pszZipFile, const char* pszFolder)
{
    if (!pszZipFile || !pszFolder || !*pszFolder) {
        return false;
    }
    std::string writable = cc::CCFileUtils::sharedFileUtils()->getWritablePath();
    // The closing slash makes the prefix test below end at a folder boundary; without it
    // "/data/app" would also match "/data/app2".
    if (!writable.empty() && writable.back() != '/') {
        writable += '/';
    }
    std::string folder = pszFolder;
    // A relative folder is placed below the writable path; an absolute one is kept and must
    // already lie there.
    if (folder[0] != '/') {
        folder = writable + folder;
    }
    // The size must be strictly greater, so the writable folder itself is refused, as is any
    // folder when the writable path is empty.
    const bool below = !writable.empty() && folder.size() > writable.size() &&
                       folder.compare(0, writable.size(), writable) == 0;
    // The prefix test only compares text: "/data/app/../x" begins with "/data/app/" yet leads out
    // of it, so parent segments are excluded too.
    if (!below || !HasNoParentSegment(folder)) {
        vx::console::OutputEx(12, "UnCompressZip: refused folder %s (not below the writable folder)\n", pszFolder);
        return false;
    }
    return vx::resource::UnCompressZip(pszZipFile, folder.c_str());
}

std::string GetExSearchPath()
{
    std::string path = cc::CCFileUtils::sharedFileUtils()->getWritablePath();
    // Longer paths are cut to their first 255 bytes, so the result may then no longer name the
    // writable folder.
    if (path.size() > 255) {
        path.resize(255);
    }
    return path;
}
