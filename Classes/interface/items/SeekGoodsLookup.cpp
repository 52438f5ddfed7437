// The goods look-up panels' shared part.
//   Filling: LookUp (three forms), Fill, RandomLines
//   Opening and closing: Create, OpenOver, Close, HandleInput
//   Frame: RenderContent, RenderInfo, InertiaStep
//   Touches: TouchTextBegan, TouchTextMoved, TouchEndClosed

#include "interface/items/SeekGoodsLookup.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/ScriptUtils.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/NewCreateRolePage.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;
using pages::Text;

// These two types get the requirement lines, the quality lines and the scaled property ranges; the
// other types show plain values.
bool IsEquip(int nType) { return nType == 2 || nType == 3; }

// Goods types 1, 2, 3, 5, 6, 7, 10, 11, 12 and 13 show the quality frame and base properties.
bool FramedType(int nType) { return nType >= 0 && nType < 14 && ((0x3CEE >> nType) & 1) != 0; }

// A whole decimal integer within int range; false for anything else.
bool ParseInt(const std::string& s, int& out)
{
    // Refuses instead of falling back to 0, so the caller can tell a bad field from a real zero.
    if (s.empty()) {
        return false;
    }
    // strtol sets errno on overflow but never clears it, so an old error would make a good number
    // fail.
    errno = 0;
    char* pEnd = nullptr;
    const long v = std::strtol(s.c_str(), &pEnd, 10);
    // Trailing text such as in "12x" is refused through pEnd. The range test matters where long
    // has 64 bits: 3000000000 parses there without an error but doesn't fit an int.
    if (errno != 0 || pEnd == s.c_str() || *pEnd != '\0' || v < INT32_MIN || v > INT32_MAX) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Keeps empty parts, so field positions stay fixed: "a::b" gives "a", "" and "b". An empty string
// gives one empty part, so the result is never empty.
std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return out;
        }
        start = at + 1;
    }
}

// Pairs a property name in the goods table with the text id of its label. RandomLines depends on
// the order of the table below: positions 0 and 1 have replacement texts, and 10 and 11 are
// printed as percentages.
struct PropertyLabel {
    const char* name;
    int label;
};
// The first six are read by every look-up; the rest only by the first panel's by-name form.
constexpr PropertyLabel kProperties[12] = {
    {"EGP_BASEATTACKADD", 180346},    {"EGP_BASE_HPRECOVER", 180402},     {"EGP_BASEHP", 180348},
    {"EGP_BASEDEFENSEADD", 180347},   {"EGP_BASEMP", 180349},             {"EGP_BASE_MPRECOVER", 180403},
    {"EGP_BASEHIT", 40658},           {"EGP_BASEDODGE", 40659},           {"EGP_BASECRITICAL", 40660},
    {"EGP_BASECRITICAL_DEF", 40661},  {"EGP_BASECRITICAL_HURT", 40662},   {"EGP_BASECRITICAL_HURT_DEF", 40663},
};

// Base-property range lines of the goods' "randomproperty" cell.
void RandomLines(const char* pszCell, int nGoodsType, int nVariant, float fPerfect, int nProperties,
                 const char* pszAfterLabel, std::vector<std::string>& out)
{
    if (!pszCell || !*pszCell) {
        return;
    }
    // Entries are separated by '@' and their fields by ':', in the order name, base, low, high, as
    // in "EGP_BASEHP:1000:20:40".
    for (const std::string& entry : Split(pszCell, '@')) {
        const std::vector<std::string> f = Split(entry, ':');
        int nBase = 0, nLow = 0, nHigh = 0;
        // An entry with fewer than four fields, a number that doesn't parse or a base under 1000
        // is skipped on its own and the others still give lines. Fields after the fourth are
        // ignored.
        if (f.size() < 4 || !ParseInt(f[1], nBase) || nBase < 1000 || !ParseInt(f[2], nLow) ||
            !ParseInt(f[3], nHigh)) {
            continue;
        }
        int k = 0;
        // Searches only the first nProperties names. With 6, an entry such as EGP_BASEHIT at
        // position 6 isn't found and gives no line.
        while (k < nProperties && f[0] != kProperties[k].name) {
            ++k;
        }
        if (k == nProperties) {
            continue;
        }
        const bool bEquip = IsEquip(nGoodsType);
        if (bEquip) {
            // Only the upper bound is scaled, and its fraction is cut off: with a factor of 1.5, a
            // range of 20 to 41 becomes 20~61.
            nHigh = static_cast<int>(static_cast<float>(nHigh) * fPerfect);
        }
        char sz[256];
        const char* pszLabel = Text(kProperties[k].label);
        // For equipment in variant 1 or 2 a fixed text without numbers replaces the attack range,
        // and variant 2 does the same for the second property. These cases must stay ahead of the
        // general equipment case.
        if (bEquip && k == 0 && (nVariant == 1 || nVariant == 2)) {
            std::snprintf(sz, sizeof(sz), "%s", Text(nVariant == 1 ? 180440 : 180568));
        } else if (bEquip && k == 1 && nVariant == 2) {
            std::snprintf(sz, sizeof(sz), "%s", Text(180454));
        } else if (bEquip) {
            std::snprintf(sz, sizeof(sz), "%s%s%d~%d", pszLabel, pszAfterLabel, nLow, nHigh);
        } else if (k >= 10) {
            // The last two properties are stored in tenths of a percent: 125 is shown as 12.50%.
            // Equipment never gets here, as the case above takes it first.
            std::snprintf(sz, sizeof(sz), "%s%s%.2f%s", pszLabel, pszAfterLabel, static_cast<double>(nLow) / 10.0,
                          "%");
        } else {
            // Goods other than equipment show the low value alone, though the high field must
            // still parse for the entry to count.
            std::snprintf(sz, sizeof(sz), "%s%s%d", pszLabel, pszAfterLabel, nLow);
        }
        out.emplace_back(sz);
    }
}

// Null when the layout has no control 2006 or it isn't a scrollbar, so each caller tests the
// result.
vx::ui::Scrollbar* Bar(vx::ui::Dialog* p) { return dynamic_cast<vx::ui::Scrollbar*>(p->GetControl(2006)); }

}  // namespace

CSeekGoodsLookup::~CSeekGoodsLookup() = default;

// ---- Filling ----

int CSeekGoodsLookup::LookUp(const char* pszName, int nVariant)
{
    return Fill(pszName, Kind::Name, nVariant, 0, nullptr);
}

int CSeekGoodsLookup::LookUp(int nTextID, const char* pszName)
{
    const char* pszText = nTextID != 0 ? Text(nTextID) : nullptr;
    // Refused before Fill is reached, so the panel keeps the content of the previous look-up. Id 0
    // isn't an error: the goods' own description is used then.
    if (nTextID != 0 && (!pszText || !*pszText)) {
        return 0;
    }
    return Fill(pszName, Kind::Text, -1, nTextID, pszText);
}

int CSeekGoodsLookup::LookUp(const char* pszName, int nFormatID, int nFirst, int nSecond)
{
    if (nFirst < 0 || nSecond < 0) {
        return 0;
    }
    // Without a format the two numbers have no place to go, and the goods' own description is
    // shown.
    if (nFormatID == 0) {
        return Fill(pszName, Kind::Format, -1, 0, nullptr);
    }
    const char* pszFormat = Text(nFormatID);
    if (!pszFormat || !*pszFormat) {
        return 0;
    }
    char sz[256];
    FormatCut(sz, sizeof(sz), pszFormat, nFirst, nSecond);
    return Fill(pszName, Kind::Format, -1, nFormatID, sz);
}

int CSeekGoodsLookup::Fill(const char* pszName, Kind eKind, int nVariant, int nTextID, const char* pszDescription)
{
    const zConfigTable* pGoods = GetGoodsTable();
    const zConfigTable* pAddon = GetQualityAddon();
    // These refusals come before any content is changed, so a failed look-up leaves the earlier
    // goods intact. Everything after the font check runs through to the return of 1.
    if (!pszName || !*pszName || !pGoods || !pAddon) {
        return 0;
    }
    // Tries again for the font if Create didn't get one; without it the description can't be
    // wrapped.
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    if (!m_pFont) {
        return 0;
    }
    const bool bByName = eKind == Kind::Name;
    // The by-name form writes its lines in black and the other two forms in light tones. The
    // prefix starts each property and quality line and is also handed to the splitting of the
    // description.
    const char* pszAfterLabel = bByName ? "#000000+" : "#efe3d0+";
    const char* pszPrefix = bByName ? "#000000" : "#d8cab4";

    m_nVariant = nVariant;
    m_vecRandomLines.clear();
    m_vecQualityLines.clear();
    m_vecDescLines.clear();
    m_fPerfectAddFactor = 1.0f;
    m_strGoodsName = pszName;

    const int nQuality = pGoods->cellToInt32(pszName, "pinzhi");
    m_nNameId = pGoods->cellToInt32(pszName, "nameid");
    const char* pszOwn = Text(pGoods->cellToInt32(pszName, "descid"));
    // A by-name look-up or a text id of 0 takes the goods' own description; otherwise the caller's
    // text replaces it. Null becomes an empty string.
    m_strDescription = (bByName || nTextID == 0) ? (pszOwn ? pszOwn : "") : (pszDescription ? pszDescription : "");
    m_nImageSetId = pGoods->cellToInt32(pszName, "imagesetid");
    m_nIconId = pGoods->cellToInt32(pszName, "iconid");
    m_nGoodsType = pGoods->cellToInt32(pszName, "goodstype");
    m_nOccupation = pGoods->cellToInt32(pszName, "occ");

    // Occupation line: colour, label, occupation name.
    const char* pszColour = "#00ff00";
    std::string strOcc = Text(180397);
    if (m_nOccupation >= 1) {
        // The default text applies only to goods without an occupation. If the role page can't be
        // reached, the line ends after its label instead of showing that default wrongly.
        strOcc.clear();
        CInterface* t = gm::GetInterface();
        if (CNewCreateRolePage* pRoles = t ? t->GetNewCreateRolePage() : nullptr) {
            CNewCreateRolePage::tagNewRoleInfo info;
            pRoles->GetModelInfo(m_nOccupation, info);
            strOcc = pRoles->GetRoleOccName(info, 0);
        }
        CPlayer* pMain = Main();
        // Green needs a main player of the same occupation; with no player the line is red.
        pszColour = pMain && static_cast<int>(pMain->GetOcupation()) == m_nOccupation ? "#00ff00" : "#FF0000";
    }
    char sz[256];
    std::snprintf(sz, sizeof(sz), "%s%s%s", pszColour, Text(180396), strOcc.c_str());
    m_strOccupationLine = sz;

    m_nLevelLimit = pGoods->cellToInt32(pszName, "levellimit");
    // A hundredth, by division: 15 × 0.01f rounds below 0.15f and would cut 20 × 15 % to 2.
    m_fPerfectAddFactor = pAddon->cellToFloat(static_cast<uint32_t>(nQuality), "perfectadd") / 100.0f;

    m_bShowFrame = FramedType(m_nGoodsType);
    if (m_bShowFrame) {
        // All twelve properties are read only by name and only on a panel whose
        // AllPropertiesByName says so; the other combinations stop at the first six.
        const int nProperties = bByName && AllPropertiesByName() ? 12 : 6;
        RandomLines(pGoods->cell(pszName, "randomproperty"), m_nGoodsType, m_nVariant, m_fPerfectAddFactor,
                    nProperties, pszAfterLabel, m_vecRandomLines);
    }
    // Goods without a name id fall back to text 10227, so the title isn't left out.
    if (m_nNameId == 0) {
        m_nNameId = 10227;
    }
    m_dwNameColour = 0xff000000u;
    unsigned int dwColour = m_dwNameColour;
    gm::GetGoodsColorAndIconID(nQuality, dwColour, m_nFrameIconId);
    m_dwNameColour = dwColour;

    if (IsEquip(m_nGoodsType)) {
        // One line per quality step: quality 3 in variant 1 gives texts 180437, 180438 and 180439,
        // while without a variant text 180432 is repeated three times. A quality of 0 gives no
        // lines.
        for (int i = 0; i < nQuality; ++i) {
            const int nID = m_nVariant == 1 ? 180437 + i : m_nVariant == 2 ? 180451 + i : 180432;
            m_vecQualityLines.emplace_back(Text(nID));
        }
    }

    // Adds a header, the prefixed lines and a blank line to separate what follows. An empty list
    // adds nothing, so no header stands alone.
    auto section = [&](int nHeader, const std::vector<std::string>& lines) {
        if (lines.empty()) {
            return;
        }
        m_vecDescLines.emplace_back(Text(nHeader));
        for (const std::string& line : lines) {
            m_vecDescLines.push_back(pszPrefix + line);
        }
        m_vecDescLines.emplace_back();
    };
    section(180433, m_vecRandomLines);
    section(180434, m_vecQualityLines);
    // Control 2005 is the model line: its width sets the wrapping and its height the line pitch.
    // If it's missing, the height becomes 0 and RenderInfo draws nothing.
    vx::ui::Window* pTemplate = GetControl(2005);
    const RECTF rcLine = pTemplate ? hud::Rect(pTemplate) : RECTF{0, 0, 0, 0};
    if (!m_strDescription.empty()) {
        std::vector<std::string> parts;
        StrChangeToStr(m_strDescription, parts, pszPrefix);
        std::vector<std::string> wrapped;
        for (const std::string& part : parts) {
            // Emptied for each part, so that the lines of one part aren't inserted again with the
            // next.
            wrapped.clear();
            m_pFont->SplitText(part.c_str(), hud::Width(rcLine), wrapped, 1.0f);
            m_vecDescLines.insert(m_vecDescLines.end(), wrapped.begin(), wrapped.end());
        }
    }

    m_nLineCount = static_cast<int>(m_vecDescLines.size());
    m_fLineHeight = hud::Height(rcLine);
    // New content starts at the top. With the velocity at 0, steps left over from an earlier glide
    // move nothing.
    m_fVelocity = 0.0f;
    m_fLastDelta = 0.0f;
    m_fTextOffset = 0.0f;

    const int nVisible = VisibleLines();
    if (vx::ui::Scrollbar* pBar = Bar(this)) {
        if (m_nLineCount > nVisible) {
            const float fBar = hud::Height(hud::Rect(pBar));
            // The bar's range is the hidden share of the lines times its height: 40 lines with 10
            // visible on a bar 200 high give 30 / 40 * 200 = 150.
            pBar->SetMaxPos(static_cast<int>(static_cast<float>(m_nLineCount - nVisible) /
                                             static_cast<float>(m_nLineCount) * fBar));
            pBar->SetPos(0);
            pBar->ShowWindow(true);
        } else {
            pBar->ShowWindow(false);
        }
    }
    return 1;
}

int CSeekGoodsLookup::VisibleLines() const
{
    // GetControl is reached through a non-const pointer here; nothing is changed through it.
    auto* self = const_cast<CSeekGoodsLookup*>(this);
    vx::ui::Window* pArea = self->GetControl(2002);
    vx::ui::Window* pTemplate = self->GetControl(2005);
    const float h = pTemplate ? hud::Height(hud::Rect(pTemplate)) : 0.0f;
    // Whole lines only: an area 205 high with lines of 20 holds 10. Returns 0 if either control is
    // missing or the line has no height, which also avoids dividing by zero.
    return pArea && h > 0.0f ? static_cast<int>(hud::Height(hud::Rect(pArea)) / h) : 0;
}

// ---- Opening and closing ----

bool CSeekGoodsLookup::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    if (vx::ui::Scrollbar* pBar = Bar(this)) {
        pBar->ModifyStyle(vx::ui::HWS_SBS_VERTICAL, 0);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        // The bar is disabled for input and serves as an indicator: RenderContent sets its
        // position from the text offset.
        pBar->Enable(false);
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

bool CSeekGoodsLookup::OpenOver(vx::ui::Dialog* pParent)
{
    // Checked before the parent is stored or the popup begins, so a refused opening changes
    // nothing.
    if (!GetWingUpdateGoodsFromTable()) {
        return false;
    }
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wFrameImage);
    // Remembered so that Close can bring it back. Null is allowed, and then no page returns.
    m_pParentPage = pParent;
    PlayUiSoundEffect(1);
    BeginPopup();
    return true;
}

void CSeekGoodsLookup::Close()
{
    m_nVariant = -1;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the popup only if it is this panel's own; another dialog may have become the popup
    // since.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    ShowWindow(false);
    if (vx::ui::Dialog* pParent = m_pParentPage) {
        // Cleared before the parent's popup begins, so a second Close doesn't bring the parent
        // back again.
        m_pParentPage = nullptr;
        pParent->BeginPopup();
    }
}

void CSeekGoodsLookup::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* pClose = dynamic_cast<vx::ui::Button*>(GetControl(5000));
    if (pClose && pClose->TestClick()) {
        PlayUiSoundEffect(2);
        Close();
    }
}

// ---- Frame ----

float CSeekGoodsLookup::InertiaStep()
{
    if (m_nInertiaSteps <= 0) {
        return 0.0f;
    }
    // The counter falls first, so 90 steps give velocity times 89, 88 and so on down to 0, and the
    // glide slows to a stop. With a velocity of 0.01 the first step is 0.89 and the sum about 40.
    --m_nInertiaSteps;
    return m_fVelocity * static_cast<float>(m_nInertiaSteps);
}

bool CSeekGoodsLookup::RenderContent()
{
    // The false result tells the derived panels to draw nothing of their own.
    if (!IsVisible() || !m_pFont) {
        return false;
    }
    DrawBackGround();
    vx::ui::Static::DrawImageBegin(0);
    for (unsigned int id : FrameControls()) {
        if (GetControl(id)) {
            vx::ui::Static::DrawImage(hud::Rect(this, id), m_wFrameImage, false, 0xFFFFFFFFu);
        }
    }
    vx::ui::Static::DrawImageEnd();
    // The frame style's light ground would leave the coloured name and
    // requirement lines at 2:1: a dark ground inside each frame's border.
    for (unsigned int id : FrameControls()) {
        // This pass comes after the image batch has ended and before DrawControl, so the dark
        // ground covers the frame's middle but not the controls.
        if (DarkFrames() && GetControl(id)) {
            const RECTF rc = hud::Grow(hud::Rect(this, id), -6.0f, -6.0f);
            vx::graphics::RenderSolidQuad(&rc, 0xFF1C2028u);
        }
    }
    DrawControl();
    DrawForeground();

    const RECTF icon = hud::Rect(this, 2003);
    // The frame is 90 units square and the goods icon 80, set in by 5, so the frame's edge stays
    // visible. A negative frame id is raised to 0 before the cast to unsigned, where it would
    // become huge.
    if (m_bShowFrame) {
        hud::Icon(15, static_cast<unsigned int>(std::max(0, m_nFrameIconId)),
                  RECTF{icon.left, icon.left + 90.0f, icon.top, icon.top + 90.0f});
    }
    if (m_nImageSetId >= 0 && m_nIconId >= 0) {
        hud::Icon(static_cast<unsigned int>(m_nImageSetId), static_cast<unsigned int>(m_nIconId),
                  RECTF{icon.left + 5.0f, icon.left + 85.0f, icon.top + 5.0f, icon.top + 85.0f});
    }

    const bool bEquip = IsEquip(m_nGoodsType);
    m_pFont->BeginRenderText();
    if (m_nNameId > 0) {
        const RECTF rc = hud::Rect(this, 2001);
        const char* pszName = Text(m_nNameId);
        const bool bSuffix = bEquip && (m_nVariant == 1 || m_nVariant == 2);
        const char* pszSuffix = bSuffix ? Text(180461) : "";
        const float wName = m_pFont->GetWidthFromString(pszName);
        const float w = wName + m_pFont->GetWidthFromString(pszSuffix);
        const float fs = static_cast<float>(m_pFont->GetFontSize());
        // Name and suffix are centred as one piece: in an area 300 wide, a name of 100 and a
        // suffix of 40 start 80 from the left, with the suffix at 180. They are drawn separately
        // because their colours differ.
        const float x = rc.left + (hud::Width(rc) - w) / 2.0f;
        const float y = rc.top + (hud::Height(rc) - fs) / 2.0f;
        m_pFont->RenderText(x, y, pszName, m_dwNameColour, 1.0f);
        if (bSuffix) {
            m_pFont->RenderText(x + wName, y, pszSuffix, 0xff000000u, 1.0f);
        }
    }
    if (bEquip) {
        const RECTF rc = hud::Rect(this, 2004);
        const float h = hud::Height(rc);
        const float fs = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
        CPlayer* pMain = Main();
        // A missing or zero limit is shown as level 1, and the corrected value stays in the
        // member.
        if (m_nLevelLimit < 1) {
            m_nLevelLimit = 1;
        }
        char szLevel[256];
        std::snprintf(szLevel, sizeof(szLevel), "%s%s%d",
                      pMain && pMain->GetRoleLevel() < m_nLevelLimit ? "#FF0000" : "#00ff00", Text(180395),
                      m_nLevelLimit);
        const char* lines[4] = {Text(m_nVariant == 1 ? 180435 : m_nVariant == 2 ? 180449 : 180393),
                                Text(m_nVariant == 1 ? 180436 : m_nVariant == 2 ? 180450 : 180394), szLevel,
                                m_strOccupationLine.c_str()};
        for (int k = 0; k < 4; ++k) {
            // Control 2004 places the first line, and each further one lies one control height
            // lower in y. The smaller text is centred in its line's height.
            const float top = rc.top - static_cast<float>(k) * h;
            m_pFont->RenderTextEx(rc.left, top + (h - fs) / 2.0f, lines[k], 0xff000000u, 0.9f);
        }
    }
    m_pFont->EndRenderText();

    const int nVisible = VisibleLines();
    if (m_nLineCount > nVisible && m_fLineHeight > 0.0f) {
        m_fTextOffset += InertiaStep();
        // Allows one line more than the overflow: 15 lines with 10 visible and a height of 20
        // scroll up to 120. As this runs only when there are more lines than fit, fMax is above 0
        // for the division below.
        const float fMax = m_fLineHeight * static_cast<float>(m_nLineCount - nVisible + 1);
        m_fTextOffset = std::clamp(m_fTextOffset, 0.0f, fMax);
        if (vx::ui::Scrollbar* pBar = Bar(this)) {
            // Maps the offset onto the bar's range in proportion: 60 of 120 on a range of 150 puts
            // the bar at 75.
            pBar->SetPos(static_cast<int>(m_fTextOffset / fMax * static_cast<float>(pBar->GetMaxPos())));
        }
    }
    RenderInfo(m_fLineHeight > 0.0f ? static_cast<int>(m_fTextOffset / m_fLineHeight) : 0);
    return true;
}

void CSeekGoodsLookup::RenderInfo(int nFirst)
{
    if (!m_pFont || m_vecDescLines.empty() || m_fLineHeight <= 0.0f) {
        return;
    }
    const RECTF area = hud::Rect(this, 2002);
    const RECTF line = hud::Rect(this, 2005);
    // Includes one line beyond the visible count, because a partly scrolled text shows a cut line
    // at both ends; the last index limits it.
    const int nLast = std::min(m_nLineCount - 1, nFirst + VisibleLines());
    vx::graphics::BeginClipRectRender(&area, 116);
    m_pFont->BeginRenderText();
    for (int i = std::max(0, nFirst); i <= nLast; ++i) {
        const float y = line.top + m_fTextOffset - static_cast<float>(i) * m_fLineHeight - area.top;
        m_pFont->RenderTextEx(line.left - area.left, y, m_vecDescLines[static_cast<size_t>(i)].c_str(), 0xff000000u,
                              1.0f);
    }
    m_pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
}

// ---- Touches ----

bool CSeekGoodsLookup::TouchTextBegan(int nId, float x, float y)
{
    // The first finger takes the panel and keeps it until a TouchEnded frees the id. A second
    // finger gets false and changes neither the start point nor the drag.
    if (m_nTouchId == -1) {
        m_nTouchId = nId;
    } else if (m_nTouchId != nId) {
        return false;
    }
    m_fStartX = x;
    m_fStartY = y;
    m_fLineHeight = hud::Height(hud::Rect(this, 2005));
    // A text that fits is never armed, so it can't be dragged or start a glide. For a longer one
    // the touch also stops a glide in progress.
    if (m_nLineCount > VisibleLines()) {
        m_bTextDragArmed = true;
        m_nInertiaSteps = 0;
        m_fVelocity = 0.0f;
        m_fLastX = x;
        m_fLastY = y;
    }
    return true;
}

void CSeekGoodsLookup::TouchTextMoved(float x, float y)
{
    if (m_nLineCount > VisibleLines() && m_bTextDragArmed) {
        m_fLastDelta = y - m_fLastY;
        // Not limited here; RenderContent clamps the offset before it draws. The last step is kept
        // for the glide after release.
        m_fTextOffset += m_fLastDelta;
        m_fLastX = x;
        m_fLastY = y;
    }
}

bool CSeekGoodsLookup::TouchEndClosed(float x, float y, bool bListArmed)
{
    // Lifting the finger outside the panel closes it, wherever the touch began. True tells the
    // caller that the panel is gone.
    if (!hud::Inside(m_rect, x, y)) {
        Close();
        return true;
    }
    // A glide needs an armed drag that ended more than 120 units away sideways or 49 vertically,
    // so short corrections stay where they are.
    if ((std::fabs(x - m_fStartX) > 120.0f || std::fabs(y - m_fStartY) > 49.0f) && (m_bTextDragArmed || bListArmed)) {
        // A finger that had almost stopped before lifting starts no glide.
        if (std::fabs(m_fLastDelta) > 1.0f) {
            m_nInertiaSteps = 90;
            // The speed follows the last move: a step of 8.1 gives 8.1 * 4 / 8100 * 2.5 = 0.01,
            // which InertiaStep spreads over the 90 steps, in all about five times that last move.
            m_fVelocity = m_fLastDelta * 4.0f / 8100.0f * 2.5f;
        }
        m_fLastX = 0.0f;
        m_fLastY = 0.0f;
    }
    return false;
}
