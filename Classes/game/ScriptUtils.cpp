// Text, time and number helpers for the page scripts and the pages.

#include "game/ScriptUtils.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxUIManager.h"

namespace {

const char kOpenTag[] = "<FONT color=";
const char kCloseTag[] = "</FONT>";
const char kLineBreak[] = "<BR>";

// "%d" from ten up, else "0" and the digit.
void TwoDigitText(char* pszOut, size_t nSize, unsigned int n, bool bFull)
{
    // Nothing here checks n against ten; the caller's bFull decides. 7 with bFull false gives
    // "07", and 12 with it true gives "12".
    std::snprintf(pszOut, nSize, bFull ? "%u" : "0%u", n);
}

// Icons 50-59 of the decimal digits, most significant first.
void PushDigits(std::vector<int>& out, int n)
{
    char sz[16];
    const int len = std::snprintf(sz, sizeof(sz), "%d", n);
    for (int i = 0; i < len; ++i) {
        // The test also skips a minus sign, so -15 gives icons 51 and 55, the same as 15.
        if (sz[i] >= '0' && sz[i] <= '9') {
            out.push_back(50 + (sz[i] - '0'));
        }
    }
}

// Icon 50, then the digit's icon (none for a negative value).
void PushTwoDigits(std::vector<int>& out, int n)
{
    out.push_back(50);
    if (n >= 0) {
        // This holds for 0 to 9 only, since a larger n would run past icon 59. The callers pad
        // only below ten, which keeps to that.
        out.push_back(50 + n);
    }
}

// Two digits (padded) or the plain digits of n.
void PushPart(std::vector<int>& out, int n, bool bPadded)
{
    if (bPadded) {
        PushTwoDigits(out, n);
    } else {
        PushDigits(out, n);
    }
}

}  // namespace

void SetTimetoStr(unsigned int dwSeconds, std::string& out, bool bWithHours)
{
    // Each part holds an unsigned number (at most 11 characters with its leading 0).
    char szHour[16], szMinute[16], szSecond[16], szAll[64];
    // The limits are in seconds: 36000 is ten hours and 600 ten minutes, the points where a part
    // has two digits of its own. For 3725 the hour is 1, the remainder 125 gives minute 2 and
    // second 5, so the text is "01:02:05", or "02:05" without hours.
    TwoDigitText(szHour, sizeof(szHour), dwSeconds / 3600, dwSeconds >= 36000);
    const unsigned int r = dwSeconds % 3600;
    TwoDigitText(szMinute, sizeof(szMinute), r / 60, r >= 600);
    TwoDigitText(szSecond, sizeof(szSecond), r % 60, r % 60 > 9);
    if (bWithHours) {
        std::snprintf(szAll, sizeof(szAll), "%s:%s:%s", szHour, szMinute, szSecond);
    } else {
        std::snprintf(szAll, sizeof(szAll), "%s:%s", szMinute, szSecond);
    }
    out = szAll;
}

unsigned int GameManager::Time2StandardTime(unsigned int dwYear, unsigned int dwMonth, unsigned int dwDay,
                                            unsigned int dwHour, unsigned int dwMinute, unsigned int dwSecond)
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    // This fills the whole structure with the current local time; the six fields below then
    // replace date and clock time.
    localtime_r(&now, &t);
    t.tm_sec = static_cast<int>(dwSecond);
    t.tm_min = static_cast<int>(dwMinute);
    t.tm_hour = static_cast<int>(dwHour);
    t.tm_mday = static_cast<int>(dwDay);
    // The tm structure counts months from 0 and years from 1900, so March 2024 is stored as 2 and
    // 124. mktime reads the fields as local time and carries values out of range over, so January
    // 32 becomes February 1.
    t.tm_mon = static_cast<int>(dwMonth) - 1;
    t.tm_year = static_cast<int>(dwYear) - 1900;
    return static_cast<unsigned int>(std::mktime(&t));
}

void GameManager::TurnSecondToTimeIcon(int nSeconds, std::vector<int>& out, bool bWithHours, bool bWithMinutes)
{
    out.clear();
    const int s = nSeconds;
    if (bWithHours) {
        // Icon 49 stands between the parts. 3725 seconds gives 50 51, 49, 50 52, 49, 50 55.
        PushPart(out, s / 3600, s < 36000);
        out.push_back(49);
        const int r = s % 3600;
        PushPart(out, r / 60, r < 600);
        out.push_back(49);
        PushPart(out, s % 60, s % 60 <= 9);
    } else if (bWithMinutes) {
        // The minutes are not wrapped at an hour here, unlike the short form of SetTimetoStr: 3725
        // seconds is 62 minutes and 5 seconds, so the icons are 56 52, 49, 50 55.
        PushPart(out, s / 60, s < 600);
        out.push_back(49);
        PushPart(out, s % 60, s % 60 <= 9);
    } else {
        PushPart(out, s, s <= 9);
    }
}

bool GameManager::IsNeedDrawGoodsQuality(unsigned int dwQuality)
{
    // Bit q - 1 of the mask answers for quality q. The set bits give true for 1 to 3, 5 to 7 and
    // 10 to 13, and false for 4, 8 and 9. The range test must come first, because quality 0 would
    // wrap the shift count to a huge value.
    return dwQuality >= 1 && dwQuality <= 13 && ((0x1E77u >> (dwQuality - 1)) & 1u) != 0;
}

void GameManager::RenderRecommendedPower(RECTF rc, unsigned int dwPower)
{
    vx::ui::Manager* pUi = vx::ui::Manager::GetInstance();
    vx::ui::TypeFont* pFont = pUi->GetTypeFont(0);
    vx::ui::ImageSet* pDigits = pUi->GetImageSet(5);
    if (!pFont || !pDigits) {
        return;
    }
    RECTF rcDigit{0.0f, 0.0f, 0.0f, 0.0f};
    // Icon 50, the zero, sets the size for the whole number, so the digits share one width
    // whatever their own icons measure.
    pDigits->GetIconRect(50, &rcDigit);
    const float fW = (rcDigit.right - rcDigit.left) * 1.3f;
    const float fH = (rcDigit.bottom - rcDigit.top) * 1.3f;
    char szDigits[16];
    const int nPower = static_cast<int>(dwPower);
    // A power above 2147483647 turns negative in the cast and is drawn as a single "0". That
    // default has no terminator, so the drawing loop goes by nCount alone.
    int nCount = 1;
    szDigits[0] = '0';
    if (nPower >= 0) {
        nCount = std::snprintf(szDigits, sizeof(szDigits), "%d", nPower);
    }
    const char* pszText = vx::language::GetStringByID(40079);
    pFont->BeginRenderText();
    pFont->RenderText(rc.left, rc.top, pszText, 0xFF000000u, 1.0f);
    pFont->EndRenderText();
    // The digits begin where the label ends and are centred on the height of rc, while the label
    // is placed at its top.
    float x = rc.left + pFont->GetWidthFromString(pszText);
    const float y = rc.top + ((rc.bottom - rc.top) - fH) / 2.0f;
    pUi->DrawIconBegin(5);
    for (int i = 0; i < nCount; ++i) {
        pUi->DrawIcon(x, y, fW, fH, 0xFFFFFFFFu, static_cast<unsigned int>(50 + (szDigits[i] - '0')));
        // Neighbouring digits overlap by two units, which closes the gap between the enlarged
        // icons.
        x += fW - 2.0f;
    }
    pUi->DrawIconEnd();
}

std::vector<std::string> split_only(std::string strText, std::string strSep)
{
    std::vector<std::string> out;
    if (strSep.empty()) {
        if (!strText.empty()) {
            out.push_back(strText);
        }
        return out;
    }
    // The added separator ends the last piece too, so the loop needs no case for a tail. "a,,b" is
    // searched as "a,,b,": it yields "a", skips the empty piece where at equals pos, and yields
    // "b".
    strText += strSep;
    size_t pos = 0;
    while (pos < strText.size()) {
        const size_t at = strText.find(strSep, pos);
        if (at == std::string::npos) {
            break;
        }
        if (at > pos) {
            out.push_back(strText.substr(pos, at - pos));
        }
        pos = at + strSep.size();
    }
    return out;
}

void StrChangeToStr(const std::string& strText, std::vector<std::string>& out, const char* pszColor)
{
    out.clear();
    const std::string strColor = pszColor ? pszColor : "";
    std::string s = strText;
    // Opening tags: the search resumes after the inserted code, so a tag
    // without its "#" and ">" is left as it stands.
    size_t pos = 0;
    while ((pos = s.find(kOpenTag, pos)) != std::string::npos) {
        const size_t hash = s.find('#', pos);
        const size_t close = hash == std::string::npos ? std::string::npos : s.find('>', hash);
        if (close == std::string::npos) {
            // Stepping over the opening text is what ends the loop; from the same pos, find would
            // return this tag again.
            pos += sizeof(kOpenTag) - 1;
            continue;
        }
        // The code runs from the "#" up to but without the ">", so "<FONT color=#FF0000>Hi"
        // becomes "#FF0000Hi".
        const std::string code = s.substr(hash, close - hash);
        s.replace(pos, close + 1 - pos, code);
        pos += code.size();
    }
    pos = 0;
    while ((pos = s.find(kCloseTag, pos)) != std::string::npos) {
        s.replace(pos, sizeof(kCloseTag) - 1, strColor);
        // The inserted code is stepped over and not searched itself. With a null pszColor the
        // closing tags simply vanish.
        pos += strColor.size();
    }
    // Lines, each with the default code in front, at most 2,047 bytes, not
    // cut inside a UTF-8 sequence.
    size_t start = 0;
    for (;;) {
        const size_t br = s.find(kLineBreak, start);
        // The tags are already replaced over the whole text, so a colour opened on one line does
        // not carry over: the next line starts with the default code again.
        std::string line = strColor;
        line.append(s, start, br == std::string::npos ? std::string::npos : br - start);
        if (line.size() > 2047) {
            size_t cut = 2047;
            // line[cut] is the first byte to be dropped. While it is a continuation byte (binary
            // 10xxxxxx), the cut moves back to the start of its character. A three-byte character
            // at 2046 to 2048 is dropped whole, leaving 2046 bytes.
            while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
                --cut;
            }
            line.resize(cut);
        }
        // At least one line is stored: empty text gives one entry with just the default code, and
        // so does the part after a closing "<BR>".
        out.push_back(line);
        if (br == std::string::npos) {
            break;
        }
        start = br + sizeof(kLineBreak) - 1;
    }
}

int GetTaskIDByVal(const char* pszGuide)
{
    return FindTaskIDByGuide(GetTaskTable(), pszGuide);
}

int FindTaskIDByGuide(const zConfigTable* pTable, const char* pszGuide)
{
    constexpr uint32_t kFirst = 1001;
    constexpr uint32_t kLast = 6019;
    const char* pszName = pszGuide ? pszGuide : "";
    // An empty name can match a row that does not exist, so this case must try each number in
    // turn. Without a table, an empty name gives 1001 and any other name -1.
    if (!*pszName || !pTable) {
        // A missing row reads as empty: the first row without a guide.
        for (uint32_t nRow = kFirst; nRow <= kLast; ++nRow) {
            const char* pszCell = pTable ? pTable->cell(nRow, "ACCEPTSUCCESSGUIDE") : "";
            if (std::strcmp(pszCell, pszName) == 0) {
                return static_cast<int>(nRow);
            }
        }
        return -1;
    }
    // Only rows that exist can hold the name: one walk over them keeps the lowest match.
    const int nColumn = pTable->rowIndex("ACCEPTSUCCESSGUIDE");
    int nFound = -1;
    for (const auto& row : pTable->rows()) {
        const std::string& key = row.first;
        // At most four characters and no leading zero keep n within range and give each row number
        // one spelling. A negative nColumn turns into a huge size_t, so the size test then skips
        // the row.
        if (key.empty() || key.size() > 4 || key[0] < '1' || key[0] > '9' ||
            static_cast<size_t>(nColumn) >= row.second.size()) {
            continue;
        }
        uint32_t n = 0;
        bool bDigits = true;
        for (char ch : key) {
            bDigits = bDigits && ch >= '0' && ch <= '9';
            // A character that is no digit spoils n, but bDigits has turned false by then and the
            // row is refused below.
            n = n * 10 + static_cast<uint32_t>(ch - '0');
        }
        const char* pszCell = row.second[static_cast<size_t>(nColumn)];
        // The order of rows() does not matter, since a match replaces the earlier one only when
        // its number is lower: with 1500 and 1203 both matching, 1203 stays. The number tests also
        // spare most string compares.
        if (bDigits && n >= kFirst && n <= kLast && (nFound < 0 || static_cast<int>(n) < nFound) && pszCell &&
            std::strcmp(pszCell, pszName) == 0) {
            nFound = static_cast<int>(n);
        }
    }
    return nFound;
}

void TNotify3(const char* pszText, const char* pszPrefix)
{
    GameManager::GetInstance()->TNotify3(pszText, pszPrefix);
}

PublicNoticeState& GetPublicNoticeState()
{
    static PublicNoticeState s_state{0, 1, false};
    return s_state;
}

void PlayPublicNotice(RECTF rc, const char* pszText, int nPasses, bool& bShowing)
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont || !pszText) {
        return;
    }
    PublicNoticeState& st = GetPublicNoticeState();
    const float fWidth = rc.right - rc.left;
    // Only the first call ever takes this branch; later notices rely on the reset made at the end
    // of the last pass.
    if (!st.bStarted) {
        st.nPos = static_cast<int>(fWidth);
        st.nPass = 1;
        st.bStarted = true;
    }
    const int w = static_cast<int>(pFont->GetWidthFromString(pszText));
    RECTF rcClip = rc;
    rcClip.top -= 2.0f;
    vx::graphics::BeginClipRectRender(&rcClip, 163);
    // The text is drawn while its right end, nPos + w, is still inside the strip. The frame that
    // finds it gone draws nothing and only settles what comes next.
    if (st.nPos + w >= 1) {
        pFont->BeginRenderText();
        pFont->RenderText(static_cast<float>(st.nPos), 2.0f, pszText, 0xFFFF0000u, 1.0f);
        pFont->EndRenderText();
        // The step is negative and grows with the elapsed time, so the speed does not hang on the
        // frame rate. The strip's width is covered in 10000 time units: 500 wide with 40 elapsed
        // moves by -2.
        const float fStep = fWidth / -10000.0f * static_cast<float>(vx::time::GetTimeElapse());
        st.nPos = static_cast<int>(static_cast<float>(st.nPos) + fStep);
    } else if (st.nPass < nPasses) {
        ++st.nPass;
        st.nPos = static_cast<int>(fWidth);
    } else {
        // The position and counter are made ready for the next notice. The caller has to stop on
        // bShowing, because a further call would start scrolling again.
        bShowing = false;
        st.nPass = 1;
        st.nPos = static_cast<int>(fWidth);
    }
    vx::graphics::EndClipRectRender();
}
