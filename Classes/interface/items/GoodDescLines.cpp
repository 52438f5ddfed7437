// Description lines and rich text of the goods popup: the colour-tag and
// line-break splitter, the colour-code parser, the quality colours and the
// pieces-to-lines step. Built when a description is made, never per frame.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "data/zConfigDB.h"
#include "game/ScriptUtils.h"
#include "interface/items/GoodDesc2Page.h"
#include "scene/CGoods.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr std::string_view kFontTag = "<FONT color=#";
constexpr std::string_view kBR = "<BR>";
// Longest piece converted back to UTF-8, in UTF-16 units.
constexpr size_t kBackUnits = 255;
// Cached layouts kept before the cache starts over.
constexpr size_t kCacheEntries = 256;

// UTF-8 to UTF-16; stops before the first malformed sequence.
std::u16string ToU16(const std::string& s)
{
    // UTF-16 never needs more units than UTF-8 has bytes (three bytes make one unit, four make a
    // surrogate pair), so s.size() units are enough. nOut goes in as the room available and comes
    // back as the count written, which sets the final size.
    std::u16string out(s.size(), u'\0');
    int nIn = static_cast<int>(s.size());
    int nOut = static_cast<int>(out.size());
    const int ok = vx::language::utf8_to_ucs2(s.data(), &nIn, reinterpret_cast<unsigned short*>(&out[0]), &nOut);
    if (!ok) {
        // The units written before the fault are whole characters up to the
        // last one; a high surrogate without its pair is dropped.
        if (nOut > 0 && out[static_cast<size_t>(nOut) - 1] >= 0xD800 && out[static_cast<size_t>(nOut) - 1] < 0xDC00) {
            --nOut;
        }
    }
    out.resize(static_cast<size_t>(std::max(nOut, 0)));
    return out;
}

// UTF-16 to UTF-8, at most kBackUnits units, never splitting a surrogate pair.
std::string ToU8(const std::u16string& s)
{
    size_t n = std::min(s.size(), kBackUnits);
    // The check matters only when the text is really cut. With 300 units n is 255, and if the unit
    // at index 254 is a high surrogate, n drops to 254 so that no half pair is converted.
    if (n > 0 && n < s.size() && s[n - 1] >= 0xD800 && s[n - 1] < 0xDC00) {
        --n;
    }
    // One UTF-16 unit takes at most three UTF-8 bytes, and a surrogate pair takes four for its two
    // units. The extra byte keeps the buffer non-empty when n is 0.
    std::string out(n * 3 + 1, '\0');
    int nIn = static_cast<int>(n);
    int nOut = static_cast<int>(out.size());
    vx::language::ucs2_to_utf8(reinterpret_cast<const unsigned short*>(s.data()), &nIn, &out[0], &nOut);
    out.resize(static_cast<size_t>(std::max(nOut, 0)));
    return out;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view p)
{
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// Unscaled width of a single unit; StringChange applies fScale itself when it tests against fMaxX
// and moves the cursor.
float Advance(vx::ui::TypeFont* pFont, char16_t c)
{
    const unsigned short u = static_cast<unsigned short>(c);
    return pFont->GetWidthFromU16Array(&u, 1);
}

}  // namespace

// Reads up to eight hex digits, without a leading '#', and adds full alpha: "00f000" gives
// 0xFF00F000. Null or longer input gives opaque white, and a non-hex character gives opaque black.
// The strings from GetGoodsPinZhiColorString start with '#', so they would come out black unless
// it is removed first.
unsigned int CGoodDesc2Page::ChangeStringColor2Uint(const char* pszHex) const
{
    if (!pszHex || std::strlen(pszHex) > 8) {
        return 0xFFFFFFFFu;
    }
    uint64_t v = 0;
    for (const char* p = pszHex; *p; ++p) {
        const char c = *p;
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return 0xFF000000u;
        }
        v = v * 16 + static_cast<uint64_t>(d);
    }
    // Summed in 64 bits because more than six significant digits overflow 32: "01000000" gives
    // 0x100000000, which becomes white instead of wrapping to 0.
    const uint64_t sum = 0xFF000000ull + v;
    return sum > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<unsigned int>(sum);
}

// The pinzhi cell of the goods' row, found by original name, is the index into kColors: 2 gives
// "#0096ff". Null goods or a number outside 0 to 5 gives white, and so does a missing table, which
// counts as 0.
std::string CGoodDesc2Page::GetGoodsPinZhiColorString(const CGoods* pGoods) const
{
    static const char* const kColors[6] = {"#ffffff", "#00f000", "#0096ff", "#f000f0", "#ffc600", "#ee0000"};
    if (!pGoods) {
        return "#FFFFFF";
    }
    const zConfigTable* pTable = GetGoodsTable();
    const int q = pTable ? pTable->cellToInt32(pGoods->GetOrigName(), "pinzhi") : 0;
    return q >= 0 && q <= 5 ? kColors[q] : "#FFFFFF";
}

// Works in three steps: m_pass takes the coloured pieces, lines the pieces after break splitting,
// and out the pieces cut to width with their x. Empty text or a missing font leaves out empty and
// caches nothing.
void CGoodDesc2Page::StringChange(const char* pszText, std::vector<tagstringAndColor>& out, unsigned int dwDefaultColor,
                                  float fLineStartX, float fStartX, float fMaxX, float fScale)
{
    out.clear();
    if (!pszText || !*pszText) {
        return;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    char szKey[96];
    // The key joins every layout argument and the font pointer with the text; a new parameter must
    // be added here too, or a layout made for another value would be returned. Positions are
    // printed to six significant digits, so values that agree that far share an entry.
    std::snprintf(szKey, sizeof(szKey), "%08x|%g|%g|%g|%g|%p|", dwDefaultColor, static_cast<double>(fLineStartX),
                  static_cast<double>(fStartX), static_cast<double>(fMaxX), static_cast<double>(fScale),
                  static_cast<void*>(pFont));
    std::string key = szKey;
    key += pszText;
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        out = it->second;
        return;
    }

    // 1. Colour tags: parts between closing tags, the first opening tag of a part.
    m_pass.clear();
    for (const std::string& part : split_only(pszText, "</FONT>")) {
        const size_t p = part.find(kFontTag);
        const size_t q = p == std::string::npos ? std::string::npos : part.find('>', p);
        tagstringAndColor piece;
        // Accepts only a tag with exactly six characters between '#' and '>'. kFontTag is 13 long,
        // so a tag at p = 3 has its digits at 16 to 21 and needs q = 22; the three characters
        // before it become a piece in the default colour.
        if (p != std::string::npos && q == p + kFontTag.size() + 6) {
            if (p > 0) {
                piece.color = dwDefaultColor;
                piece.text = part.substr(0, p);
                m_pass.push_back(piece);
            }
            piece.color = ChangeStringColor2Uint(part.substr(p + kFontTag.size(), 6).c_str());
            piece.text = part.substr(q + 1);
            m_pass.push_back(piece);
        } else {
            // Without a tag of that exact form the part stays whole, so a malformed tag remains in
            // the text as written.
            piece.color = dwDefaultColor;
            piece.text = part;
            m_pass.push_back(piece);
        }
    }

    // 2. Line breaks: several in a row make one break, never an empty line.
    std::vector<tagstringAndColor> lines;
    // Carries a break across a colour change: when one piece ends in a break tag, the next one
    // starts a new line although it holds no tag itself.
    bool bBreak = false;
    for (const tagstringAndColor& piece : m_pass) {
        if (piece.text == kBR) {
            bBreak = true;
            continue;
        }
        bool bFirst = true;
        for (const std::string& s : split_only(piece.text, std::string(kBR))) {
            tagstringAndColor t;
            t.color = piece.color;
            t.text = s;
            // Only the first segment can continue the current line; the later ones follow a break
            // inside this piece.
            t.newLine = bFirst ? (bBreak || StartsWith(piece.text, kBR)) : true;
            lines.push_back(std::move(t));
            bFirst = false;
        }
        bBreak = EndsWith(piece.text, kBR);
    }

    // 3. Width: broken between any two characters at fMaxX.
    float cursor = fStartX;
    // The cursor runs on from piece to piece, so a colour change in mid-line continues where the
    // last text ended.
    for (const tagstringAndColor& piece : lines) {
        if (piece.newLine) {
            cursor = fLineStartX;
        }
        const std::u16string wide = ToU16(piece.text);
        std::u16string pending;
        float pendingWidth = 0.0f;
        auto emit = [&](const std::u16string& s, float x) {
            tagstringAndColor o;
            o.color = piece.color;
            o.text = ToU8(s);
            o.x = x;
            o.newLine = x < 1.0f;
            out.push_back(std::move(o));
        };
        for (char16_t c : wide) {
            pending.push_back(c);
            const float a = Advance(pFont, c);
            pendingWidth += a;
            // With fMaxX 100, scale 1, cursor 80 and characters 12 wide, the first ends at 92 and
            // fits, while the second would end at 104. The first is then emitted at x 80 and the
            // second starts the next line at fLineStartX. Ending exactly on fMaxX still fits.
            if (cursor + pendingWidth * fScale > fMaxX) {
                pending.pop_back();
                emit(pending, cursor);
                pending.assign(1, c);
                pendingWidth = a;
                cursor = fLineStartX;
            }
        }
        if (!pending.empty()) {
            emit(pending, cursor);
            cursor += pendingWidth * fScale;
        }
    }
    // Tested before the insert, so the map never grows past kCacheEntries. Clearing costs only
    // repeated layout work, since out already holds its own copy.
    if (m_cache.size() >= kCacheEntries) {
        m_cache.clear();
    }
    m_cache.emplace(std::move(key), out);
}

// Groups the pieces into lines by newLine: flags true, false, true give one line of two runs and
// one of a single run. A flag on the first piece adds no blank line, because open is still empty.
// Lines are appended, so whatever out already holds stays. The x is cut to whole units, 12.7 to
// 12, and negatives become 0.
void CGoodDesc2Page::PiecesToLines(const std::vector<tagstringAndColor>& pieces, Description& out)
{
    DescLine open;
    for (const tagstringAndColor& p : pieces) {
        if (p.newLine && !open.empty()) {
            out.push_back(open);
            open.clear();
        }
        tagDescContent run;
        run.type = 1;
        run.text = p.text;
        run.color = p.color;
        run.x = p.x > 0.0f ? static_cast<int>(p.x) : 0;
        open.push_back(std::move(run));
    }
    if (!open.empty()) {
        out.push_back(std::move(open));
    }
}
