// The role page's equipment description panel: the lines describing one worn
// item (power digits, cap, base attributes with their bonus, gem sums, the
// description text), its drawing, and its slide in from the right.
//   Lines: GetGoodDesc, GetBasisAttribute, GetGemAttribute, GetTextDescribe
//   Slide: ClntrolsReset, ChangeClntrols
//   Frame: EquipmentInformationRender

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/HudDraw.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

// Turns a worn item into a list of text, power and separator lines, slides the panel's controls in
// and out, and paints the result. GetGoodDesc refills m_vDesc and m_vPowerDigits through the base,
// gem and text steps in that order, and EquipmentInformationRender reads both. ClntrolsReset has
// to run before ChangeClntrols, because it stores the home rectangles the slide aims for.
// ChangeClntrols reports the end of a slide through m_nPanelState. The lines come from the uuid
// passed in, but the icon, name and sockets come from m_nSelectedPos, so both must refer to the
// same item.
const unsigned int CFreshRoleAttributePage::kPanelControls[16] = {6000, 6001, 6002, 6003, 6004, 6005, 6007, 6008,
                                                                   6009, 6010, 6011, 6012, 6013, 6014, 6015, 6016};

namespace {

// Size in bytes of the buffers for one formatted line, terminator included.
constexpr size_t kText = 256;
constexpr uint32_t kWhite = 0xFFFFFFFF;

using pages::Main;

// Property values arrive unsigned; the cast brings negative ones back, so 0xFFFFFFFF becomes -1
// before it is compared or formatted.
int Signed(uint32_t v) { return static_cast<int>(v); }

// The goods-table key of a gem by its "index"; null when there is none.
const char* GemKey(const zConfigTable* pGoods, uint32_t dwIndex)
{
    // Index 0 stands for an empty hole, so it is rejected before the table lookup.
    if (!pGoods || dwIndex == 0) {
        return nullptr;
    }
    const char* pszKey = pGoods->cellindex("index", static_cast<int>(dwIndex));
    // An empty key counts as no row, which lets callers test for null alone.
    return pszKey && *pszKey ? pszKey : nullptr;
}

// Ties a base property to its text id and to the property holding the total, so GetBasisAttribute
// can show the bonus as total minus base.
struct BaseRow {
    int base;
    int text;
    int total;
};
// Row order is the order of the lines in the panel.
const BaseRow kBaseRows[12] = {
    {EGP_BASEATTACKADD, 11914, EGP_TOTAL_ATTACK},
    {EGP_BASEDEFENSEADD, 11915, EGP_TOTAL_DEFFENCE},
    {EGP_BASEHP, 11916, EGP_TOTAL_HP},
    {EGP_BASEMP, 11917, EGP_TOTAL_MP},
    {EGP_BASE_HPRECOVER, 11918, EGP_TOTAL_HPRECOVER},
    {EGP_BASE_MPRECOVER, 11919, EGP_TOTAL_MPRECOVER},
    {EGP_BASEHIT, 11920, EGP_TOTAL_HIT},
    {EGP_BASEDODGE, 11921, EGP_TOTAL_DODGE},
    {EGP_BASECRITICAL, 11922, EGP_TOTAL_CRITICAL},
    {EGP_BASECRITICAL_DEF, 11923, EGP_TOTAL_CRITICAL_DEF},
    {EGP_BASECRITICAL_HURT, 40282, EGP_TOTAL_CRITICAL_HURT},
    {EGP_BASECRITICAL_HURT_DEF, 40283, EGP_TOTAL_CRITICAL_HURT_DEF},
};

// Names an inlay table column to add up over the gems and the text that shows the sum. With tenths
// set the text is given a double, otherwise an int, so the flag and the text's format must agree.
struct GemColumn {
    const char* column;
    int text;
    bool tenths;  // shown as sum / 10 with "%"
};
const GemColumn kGemColumns[12] = {
    {"gongji", 11914, false},  {"fangyu", 11915, false},  {"hp", 11916, false},        {"mp", 11917, false},
    {"hphuifu", 11918, false}, {"mphuifu", 11919, false}, {"hit", 40432, false},       {"shanbi", 40433, false},
    {"baoji", 40428, false},   {"kangbaoji", 40429, false}, {"baojiadd", 40430, true}, {"baojidef", 40431, true},
};

// Builds one description entry; a null text becomes an empty string, since std::string must not be
// assigned from null.
CFreshRoleAttributePage::DESC Line(int nType, float fScale, const char* pszText)
{
    CFreshRoleAttributePage::DESC d;
    d.nType = nType;
    d.fScale = fScale;
    d.strText = pszText ? pszText : "";
    return d;
}

// A separator has type 3 and no text; dwIcon matters only when bIcon is true.
CFreshRoleAttributePage::DESC Band(bool bIcon, uint32_t dwIcon)
{
    CFreshRoleAttributePage::DESC d = Line(3, 1.0f, "");
    d.bIcon = bIcon;
    d.dwIconID = dwIcon;
    return d;
}

}  // namespace

// ---- Lines ----

void CFreshRoleAttributePage::GetGoodDesc(const char* pszUUID)
{
    // The item is looked up before anything is cleared, so a failed lookup leaves the previous
    // description whole instead of half emptied.
    CPlayer* pMain = Main();
    CGoods* g = pMain && pszUUID ? pMain->GetGoodsByID(pszUUID) : nullptr;
    if (!g) {
        return;
    }
    m_vPowerDigits.clear();
    m_vDesc.clear();
    // The power entry carries only its label; the number is drawn from m_vPowerDigits as icons
    // behind it.
    m_vDesc.push_back(Line(2, 0.9f, hud::Text(11904)));
    const int nPower = Signed(g->GetGoodsPower());
    // Peels digits off from the right and adds 50 to get the icon id: power 305 gives 55, 50, 53.
    // The renderer walks the vector backwards to show 3, 0, 5.
    for (int n = nPower; n > 0; n /= 10) {
        m_vPowerDigits.push_back(n % 10 + 50);
    }
    if (m_vPowerDigits.empty()) {
        // Power 0 (and a negative power) shows the single digit 0.
        m_vPowerDigits.push_back(50);
    }
    char sz[kText];
    FormatCut(sz, sizeof(sz), hud::Text(11912), Signed(g->getEGP(EGP_LEVELLIMIT)));
    m_vDesc.push_back(Line(1, 0.9f, sz));
    GetBasisAttribute(g);
    GetGemAttribute(g);
    GetTextDescribe(g);
}

// Adds a band and then one line for each base property the item has. An item with none of the
// properties in kAny gets neither.
void CFreshRoleAttributePage::GetBasisAttribute(CGoods* g)
{
    static const int kAny[15] = {300, 301, 311, 312, 313, 314, 400, 401, 402, 403, 305, 303, 304, 306, 307};
    bool bAny = false;
    for (int p : kAny) {
        // Once bAny is true the short circuit skips the remaining lookups.
        bAny = bAny || g->checkEGP(p);
    }
    if (!bAny) {
        return;
    }
    m_vDesc.push_back(Band(true, 28));
    char sz[kText], szMore[kText];
    for (const BaseRow& r : kBaseRows) {
        if (!g->checkEGP(r.base)) {
            continue;
        }
        const int nBase = Signed(g->getEGP(r.base));
        FormatCut(sz, sizeof(sz), hud::Text(r.text), nBase);
        const int nTotal = Signed(g->getEGP(r.total));
        // The bonus is appended only when it differs from zero: base 100 and total 130 add text
        // 11929 with 30. A total below the base passes a negative number to the same text.
        if (nTotal != nBase) {
            FormatCut(szMore, sizeof(szMore), hud::Text(11929), nTotal - nBase);
            // The bonus goes in at the terminator of the first part, with only the space left in
            // sz as its limit, so a long base text shortens the bonus rather than overrunning the
            // buffer.
            const size_t n = std::strlen(sz);
            gm::CutUtf8(szMore, sz + n, sizeof(sz) - n);
        }
        m_vDesc.push_back(Line(1, 0.9f, sz));
    }
}

// Adds up the attributes of all gems in holes 1 to 8 and lists each sum once, so two gems giving
// 15 and 20 in the same column appear as a single 35.
void CFreshRoleAttributePage::GetGemAttribute(CGoods* g)
{
    bool bAny = false;
    for (int p = EGP_HOLE_GEM_1; p <= EGP_HOLE_GEM_8; ++p) {
        bAny = bAny || g->checkEGP(p);
    }
    if (!bAny) {
        return;
    }
    int nSums[12] = {};
    const zConfigTable* pGoods = GetGoodsTable();
    const zConfigTable* pInlay = GetInlayEquipTable();
    for (int p = EGP_HOLE_GEM_1; p <= EGP_HOLE_GEM_8; ++p) {
        // A hole without the property, with index 0 or with a gem missing from the goods table
        // yields a null key and adds nothing.
        const char* pszKey = g->checkEGP(p) ? GemKey(pGoods, g->getEGP(p)) : nullptr;
        if (!pszKey || !pInlay) {
            continue;
        }
        for (int i = 0; i < 12; ++i) {
            // The key found in the goods table is also the row key in the inlay table.
            nSums[i] += pInlay->cellToInt32(pszKey, kGemColumns[i].column);
        }
    }
    // The heading band needs at least one sum of 1 or more, while the lines below need only a sum
    // other than 0. Negative sums alone are therefore listed without a band.
    bool bPositive = false;
    for (int v : nSums) {
        bPositive = bPositive || v >= 1;
    }
    if (bPositive) {
        m_vDesc.push_back(Band(true, 30));
    }
    char sz[kText];
    for (int i = 0; i < 12; ++i) {
        if (nSums[i] == 0) {
            continue;
        }
        // These columns store tenths of a percent: a sum of 25 is formatted as 2.5. The percent
        // sign is added afterwards as plain text, so it never passes through the format string.
        if (kGemColumns[i].tenths) {
            FormatCut(sz, sizeof(sz), hud::Text(kGemColumns[i].text), static_cast<double>(nSums[i]) / 10.0);
            const size_t n = std::strlen(sz);
            gm::CutUtf8("%", sz + n, sizeof(sz) - n);
        } else {
            FormatCut(sz, sizeof(sz), hud::Text(kGemColumns[i].text), nSums[i]);
        }
        m_vDesc.push_back(Line(1, 1.0f, sz));
    }
}

// Wraps the item's description text to the list width and adds one entry per wrapped piece, which
// lets the renderer treat all entries as equally high rows.
void CFreshRoleAttributePage::GetTextDescribe(CGoods* g)
{
    if (!g->checkEGP(EGP_GOODSDESC)) {
        return;
    }
    m_vDesc.push_back(Band(false, 0));
    char szDesc[1280];
    gm::CutUtf8(hud::Text(Signed(g->getEGP(EGP_GOODSDESC))), szDesc, sizeof(szDesc));
    // The font is needed only for measuring; without it the band stays and no text follows.
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    const char* pszLead = hud::Text(11903);
    // Every piece gets the lead text in front, so its width is taken off before splitting.
    // Otherwise the wrapped lines would run past the right edge of control 6016.
    const float fWidth = hud::Width(hud::Rect(this, 6016)) - pFont->GetWidthFromString(pszLead);
    std::vector<std::string> pieces;
    pFont->SplitText(szDesc, fWidth, pieces, 1.0f);
    for (const std::string& piece : pieces) {
        // The colour code after the lead switches the piece itself to black. Scale 1.0 matches the
        // scale used for splitting, so the measured width still holds when drawn.
        m_vDesc.push_back(Line(1, 1.0f, (std::string(pszLead) + "#000000" + piece).c_str()));
    }
}

// ---- Slide ----

void CFreshRoleAttributePage::ClntrolsReset()
{
    // The shift is the same for every control, which keeps the panel's layout intact while it is
    // parked. With a design width of 1280, a control at home 700 waits at 1340.
    const float fHalf = static_cast<float>(vx::graphics::GetDesignWidth()) / 2.0f;
    for (unsigned int nID : kPanelControls) {
        vx::ui::Window* w = GetControl(nID);
        auto it = m_mapControls.find(nID);
        if (it == m_mapControls.end()) {
            // First time: the layout's rectangle is home.
            CONTROLS c;
            // Home is read only once, before the control is first moved. Reading it again on a
            // later reset would take the parked position for home and push the panel further right
            // each time.
            c.rcHome = hud::Rect(w);
            it = m_mapControls.emplace(nID, c).first;
        }
        CONTROLS& c = it->second;
        c.nState = 0;
        c.rcCur = hud::Moved(c.rcHome, fHalf, 0.0f);
        if (w) {
            w->MoveTo(static_cast<int>(c.rcCur.left), static_cast<int>(c.rcCur.top));
            w->ShowWindow(false);
        }
    }
    // Puts the page back to the attribute list with no item and no tab chosen, and the description
    // scrolled to its start.
    m_nPanelState = -1;
    m_nSelectedPos = -1;
    m_nPressedTab = -1;
    m_descScroll.Reset();
    for (auto& anim : m_tabHints) {
        // EquipmentInformationRender draws a tab's pulse only while this id is 43, so the two
        // values must change together.
        anim.dwAnimID = 43;
        anim.dwCurTime = 0;
    }
    m_closeGlow.dwAnimID = 59;
    m_closeGlow.dwCurTime = 0;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStaticNormal1);
    // Resets can happen many times, but the texture is created only while the handle is 0, so an
    // existing one is not overwritten and lost.
    if (m_nNamePlateTexture == 0) {
        m_nNamePlateTexture = vx::graphics::CreateTexture("interfacetexture/loading_3.png");
    }
}

void CFreshRoleAttributePage::ChangeClntrols()
{
    // Milliseconds times 2: a 16 ms frame moves the panel 32 pixels, so the 640 pixel shift of a
    // 1280 wide design takes about 20 such frames.
    const float d = std::fabs(static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f * 2000.0f);
    const float fOut = static_cast<float>(vx::graphics::GetDesignWidth()) + 10.0f;
    // The iterator refers to the live entry, so the checks below see the position 6000 has reached
    // in this same step. This relies on 6000 staying first in kPanelControls.
    const auto background = m_mapControls.find(6000);
    for (unsigned int nID : kPanelControls) {
        auto it = m_mapControls.find(nID);
        // Skips controls at rest, and all of them while ClntrolsReset has not yet filled the map.
        if (it == m_mapControls.end() || it->second.nState == 0) {
            continue;
        }
        CONTROLS& c = it->second;
        vx::ui::Window* w = GetControl(nID);
        if (c.nState == 2) {
            // The window moves by whole pixels while rcCur keeps the fraction, so the two can
            // drift apart. Arrival is judged on rcCur alone.
            if (w) w->MoveWindow(-static_cast<int>(d), 0);
            c.rcCur = hud::Moved(c.rcCur, -d, 0.0f);
            // A long frame can carry the control past home, so anything at or left of it counts as
            // arrived, and both rcCur and the window are then set exactly to home.
            if (c.rcCur.left <= c.rcHome.left) {
                m_nPanelState = 1;
                c.nState = 0;
                c.rcCur = c.rcHome;
                if (w) w->MoveTo(static_cast<int>(c.rcHome.left), static_cast<int>(c.rcHome.top));
            }
        } else if (c.nState == 1) {
            if (w) w->MoveWindow(static_cast<int>(d), 0);
            c.rcCur = hud::Moved(c.rcCur, d, 0.0f);
            // 6000 moves first, so every control stops in the same frame.
            if (background != m_mapControls.end() && background->second.rcCur.left >= fOut) {
                // Only now is the selection dropped; until the panel has left the screen the
                // item's icon, name and sockets can still be drawn.
                m_nPanelState = -1;
                m_nSelectedPos = -1;
                c.nState = 0;
            }
        }
    }
}

// ---- Frame ----

void CFreshRoleAttributePage::EquipmentInformationRender()
{
    // Later draws cover earlier ones, so the background comes first and the clipped description
    // list last. The only early return lies before any begin call, which keeps the begin and end
    // pairs balanced.
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    CPlayer* pMain = Main();
    if (!pFont || !pMain) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const uint32_t dt = vx::time::GetTimeElapse();
    const float fFont = static_cast<float>(pFont->GetFontSize());
    char sz[kText];

    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 6000), m_wStaticNormal1, false, kWhite);
    vx::ui::Static::DrawImageEnd();
    hud::Icon(0, 33, hud::Rect(this, 6001));

    // Tabs: upgrade, strengthen, inlay.
    static const char* const kOpen[3] = {"UPGRADE_OPEN", "STRENGTHENING_OPEN", "MOSAIC_OPEN"};
    static const unsigned int kTabIcon[3] = {32, 31, 33};
    // Lists of worn positions, in the same order as the tabs; index i must mean the same tab in
    // kOpen, kTabIcon and kMarks.
    const int* const kMarks[3] = {m_nUpEquip, m_nStrengthEquip, m_nInlay};
    for (int i = 0; i < 3; ++i) {
        const bool bEnabled = pMain->GetVarInt(kOpen[i]) >= 1;
        RECTF rc = hud::Rect(this, 6003 + static_cast<unsigned int>(i));
        // Keeps the unpressed rectangle, so the label and the pulse stay in place while a pressed
        // tab's icon grows.
        const RECTF rcTab = rc;
        if (bEnabled && m_nPressedTab == i) {
            rc = hud::Grow(rc, 5.0f);
        }
        hud::Icon(12, kTabIcon[i], rc, kWhite, !bEnabled);
        // The label on its plate (a plain plate carries no sign of its own), light
        // with a dark outline over the plate's colour.
        const char* pszLabel = hud::Text(11007 + i);
        // The text is drawn at scale 0.8, so its width is scaled before centring: a tab from 100
        // to 200 with a 50 wide label starts it at 130.
        const float x = (rcTab.left + rcTab.right - pFont->GetWidthFromString(pszLabel) * 0.8f) / 2.0f;
        const float y = (rcTab.top + rcTab.bottom - 0.8f * fFont) / 2.0f;
        pFont->BeginRenderText();
        pFont->RenderText(x, y, pszLabel, bEnabled ? 0xFFFED7A7u : 0xFFC8C8C8u, 0xFF000000u, 1.0f, 0.8f);
        pFont->EndRenderText();
        // The hint pulse when the shown position can be improved this way.
        bool bHint = false;
        for (int k = 0; k < kPositions; ++k) {
            // The test for 1 or more keeps an unselected -1 from matching an entry in the list.
            bHint = bHint || (m_nSelectedPos >= 1 && kMarks[i][k] == m_nSelectedPos);
        }
        if (bHint && pMain->GetVarInt(kOpen[i]) > 0 && m_tabHints[i].dwAnimID == 43) {
            // The pulse's clock runs only on frames in which the pulse is drawn.
            m_tabHints[i].dwCurTime += dt;
            pUI->DrawSequenceAnim(rcTab.right - 83.0f, rcTab.top - 20.0f, m_tabHints[i], kWhite, 1.0f);
        }
    }

    // Item frame and icon.
    const RECTF rcItem = hud::Rect(this, 6007);
    hud::Icon(0, 143, rcItem);
    // Null when nothing is selected or the position is empty; the frames and the plate are then
    // drawn without icon, name or gems.
    const CGoods* pWorn = m_nSelectedPos >= 1 ? pMain->GetGoodsByPosInEquip(m_nSelectedPos) : nullptr;
    if (pWorn) {
        unsigned int nSet = 0, nIcon = 0;
        pWorn->GetGoodsQualityGardenID(nSet, nIcon);
        hud::Icon(nSet, nIcon, rcItem);
        pWorn->GetGoodsIconRenderId(nSet, nIcon);
        // The inset leaves the quality picture visible as a border around the item icon.
        hud::Icon(nSet, nIcon, hud::Grow(rcItem, -8.0f));
    }

    // Name plate.
    const RECTF rcName = hud::Rect(this, 6014);
    if (m_nNamePlateTexture != 0) {
        vx::graphics::RenderTexture(rcName.left, rcName.top, hud::Width(rcName), hud::Height(rcName), kWhite,
                                    m_nNamePlateTexture, false);
    }
    if (pWorn) {
        const char* pszName = hud::Text(Signed(pWorn->getEGP(EGP_DISPLAYNAME)));
        const int nLevel = Signed(pWorn->getEGP(EGP_GOODSLEVEL));
        if (nLevel > 0) {
            FormatCut(sz, sizeof(sz), "%s(+%d)", pszName, nLevel);
        } else {
            FormatCut(sz, sizeof(sz), "%s", pszName);
        }
        const float x = (rcName.left + rcName.right - pFont->GetWidthFromString(pszName)) / 2.0f;
        const float y = (rcName.top + rcName.bottom - fFont) / 2.0f;
        pFont->BeginRenderText();
        // Outlined: the quality colours are dark or saturated over the plate.
        pFont->RenderText(x, y, sz, pWorn->GetGoodsQualityColor(false), 0xFF000000u, 1.0f, 1.0f);
        pFont->EndRenderText();
    }

    // The close glow.
    const RECTF rcClose = hud::Rect(this, 6015);
    m_closeGlow.dwCurTime += dt;
    pUI->DrawSequenceAnim(rcClose.left, rcClose.top, hud::Width(rcClose), hud::Height(rcClose), m_closeGlow, kWhite);

    // Gem sockets 1-6.
    const zConfigTable* pGoods = GetGoodsTable();
    // Controls 6008 to 6013 show the first six holes, whereas the sums in GetGemAttribute cover
    // eight.
    for (int k = 0; k < 6; ++k) {
        const RECTF rc = hud::Rect(this, 6008 + static_cast<unsigned int>(k));
        hud::Icon(0, 143, rc);
        const int p = EGP_HOLE_GEM_1 + k;
        // A gem without a goods row draws no icon.
        const char* pszKey = pWorn && pWorn->checkEGP(p) ? GemKey(pGoods, pWorn->getEGP(p)) : nullptr;
        if (pszKey) {
            hud::Icon(pGoods->cellToUInt32(pszKey, "imagesetid"), pGoods->cellToUInt32(pszKey, "iconid"),
                      hud::Grow(rc, -2.0f));
        }
    }

    // Description lines.
    const float h = hud::Height(hud::Rect(this, 6016));
    const float fLineW = hud::Width(hud::Rect(this, 6016));
    const size_t n = m_vDesc.size();
    const size_t v = m_nDescVisible;
    // Scrolling applies only when the list is longer than the view, which also keeps the unsigned
    // n - v from wrapping. With 12 lines, 8 visible and rows of 30, the range is 120.
    if (v < n) {
        m_descScroll.Advance();
        m_descScroll.Clamp(h * static_cast<float>(n - v));
    }
    const RECTF rcClip = hud::Rect(this, 6002);
    const float H = hud::Height(rcClip);
    // Positions inside the clip are relative to it: text starts at x 0, not at rcClip.left.
    vx::graphics::BeginClipRectRender(&rcClip, 113);
    for (size_t j = 0; j < n; ++j) {
        const DESC& d = m_vDesc[j];
        // Rows are counted down from H: with H 240 and h 30, row 0 lies at 210 and row 1 at 180,
        // and the scroll offset is added to each. Rows outside the view are still submitted and
        // left to the clip.
        const float fBottom = H - static_cast<float>(j + 1) * h + m_descScroll.fOffset;
        if (d.nType == 1 || d.nType == 2) {
            const float y = fBottom + (h - fFont * d.fScale) / 2.0f;
            pFont->BeginRenderText();
            pFont->RenderTextEx(0.0f, y, d.strText.c_str(), kWhite, d.fScale);
            pFont->EndRenderText();
            if (d.nType != 2 || m_vPowerDigits.empty()) {
                continue;
            }
            float fW = 0.0f, fH = 0.0f;
            // The first stored digit sets the size for all of them, so the digit icons need equal
            // dimensions.
            hud::IconSize(5, static_cast<unsigned int>(m_vPowerDigits[0]), &fW, &fH);
            fW *= 0.8f;
            fH *= 0.8f;
            float x = pFont->GetRichTextWidth(d.strText.c_str()) + 5.0f;
            const float yIcon = fBottom + (h - fH) / 2.0f;
            // Most significant first; digit d (from the least significant) steps
            // the next one by the icon width less 0.5 × d.
            for (size_t k = m_vPowerDigits.size(); k-- > 0;) {
                hud::Icon(5, static_cast<unsigned int>(m_vPowerDigits[k]), RECTF{x, x + fW, yIcon, yIcon + fH});
                // With icons 20 wide, the three digits of 305 step by 19 and then 19.5, so they
                // overlap slightly more towards the front.
                x += fW - 0.5f * static_cast<float>(k);
            }
        } else {
            // RECTF takes left and right first, then the vertical pair. The band is 10 high and
            // centred in its row.
            const RECTF band{0.0f, fLineW, fBottom + (h - 10.0f) / 2.0f, fBottom + (h + 10.0f) / 2.0f};
            // Both colours share the same RGB and differ only in alpha, so the band fades out
            // without changing hue.
            vx::graphics::RenderSolidQuad(&band, 0xffcecdc8, 0x00cecdc8, 0xffcecdc8, 0x00cecdc8);
            if (d.bIcon) {
                float fW = 0.0f, fH = 0.0f;
                hud::IconSize(12, d.dwIconID, &fW, &fH);
                hud::IconAt(12, d.dwIconID, fLineW - fW, fBottom - h - fH / 3.0f);
            }
        }
    }
    vx::graphics::EndClipRectRender();
}
