// Gem inlay page.
//   Gem values: CalculateStoneAddValueInfo, StoneValueLines, CalculateStoneDetailInfo
//   Opening: Create, Open, Close, Reset, FreshGoodInfo, SetGoodDescLineInfoLeft
//   Holes and stones: OnTouchHoldIndex, OnTouchWeaponHole, FreshStoneList, SetStoneListSelect
//   Requests: FreshButtonCanBeUse, OnTouchXiangQian, OnTouchZhaiChu, OnTouchBt, PlayInlaySuccEffectInHole
//   Input and scrolling: HandleInput, the touch handlers, AutoMove
//   Frame: Render, SetControlShow, RenderStoneInHole, the drawing helpers

#include "interface/equipment/XiangQianPage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoodDesc2Page.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace {

// Labels of the twelve gem totals, in their order.
const int kValueLabels[12] = {30050, 30330, 30051, 30331, 30332, 30052, 30333, 30334, 11582, 11579, 11585, 11586};
constexpr uint32_t kHeading = 0xFFCBBEAA;
// An open socket with no gem: its empty plate (image set 5).
constexpr unsigned int kEmptySocketIcon = 22;
// The lock over a socket not yet open (image set 5).
constexpr unsigned int kLockIcon = 23;

using pages::Main;
using pages::Pages;
using hud::Text;
void Notice(int nID) { gm::TNotify(nID, "#00ccff", "", ""); }
vx::ui::TypeFont* Font() { return vx::ui::Manager::GetInstance()->GetTypeFont(0); }
// Without a font the height counts as 20, so callers that divide by height plus 5 still get a line
// step of 25, not one taken from a null pointer.
float FontHeight(vx::ui::TypeFont* p) { return p ? static_cast<float>(p->GetFontSize()) : 20.0f; }

using pages::Clicked;

// Null comes back both for a missing control and for one that is not a scrollbar, so callers test
// the result before using it. The dialog itself must not be null.
vx::ui::Scrollbar* ScrollOf(vx::ui::Dialog* p, unsigned int nID)
{
    return dynamic_cast<vx::ui::Scrollbar*>(p->GetControl(nID));
}

void Show(vx::ui::Dialog* p, unsigned int nID, bool bShow)
{
    // The current state is compared first because SetControlShow calls this on each frame;
    // ShowWindow then runs just on a real change. A missing control is skipped.
    if (vx::ui::Window* w = p->GetControl(nID)) {
        if (w->IsVisible() != bShow) {
            w->ShowWindow(bShow);
        }
    }
}

// Sets a label's text and colour only when they change.
void SetLabel(vx::ui::Dialog* p, unsigned int nID, const char* pszText, uint32_t dwColor)
{
    vx::ui::Window* w = p->GetControl(nID);
    if (!w) {
        return;
    }
    // The comparison spares the window a rewrite of the same text on each frame, as
    // RenderStoneInHole refreshes its labels continually. The colour below is written on each call
    // without such a test.
    if (std::strcmp(w->GetWindowText(), pszText) != 0) {
        w->SetWindowText(pszText);
    }
    w->SetTextColor(dwColor, dwColor, dwColor);
}

uint32_t DescQualityColor(const CGoods* g)
{
    // Indexed by quality 0 to 4. Goods without the property get the colour of quality 0, and a
    // value above 4 gives white; the value is unsigned, so the upper bound is the one check
    // needed.
    static const uint32_t kColors[5] = {0xFFD8CAB4, 0xFF0096FF, 0xFFE300E6, 0xFFFF7800, 0xFFFF0000};
    if (!g->checkEGP(EGP_PINZHI)) {
        return 0xFFD8CAB4;
    }
    const uint32_t q = g->getEGP(EGP_PINZHI);
    return q <= 4 ? kColors[q] : 0xFFFFFFFF;
}

uint32_t ListQualityColor(int q, uint32_t dwOther)
{
    // This palette differs from the one in DescQualityColor. The quality may come from a table as
    // a signed number, so negative values are tested too; out of range, the caller's colour is
    // used: white in the stone list, 0xFFCBBEAA for the hole labels.
    static const uint32_t kColors[5] = {0xFFFFFFFF, 0xFF038CF2, 0xFFA020F0, 0xFFFF6100, 0xFFFF0000};
    return q >= 0 && q <= 4 ? kColors[q] : dwOther;
}

CXiangQianPage::tagDescContent Run(const char* psz, uint32_t dwColor, int x)
{
    CXiangQianPage::tagDescContent r;
    r.type = 1;
    // A std::string must not be built from a null pointer, so null text becomes an empty run. The
    // x kept below is an offset from the start of the line; the drawing code adds its own margin
    // to it.
    r.text = psz ? psz : "";
    r.color = dwColor;
    r.x = x;
    return r;
}

// The goods-table row of a gem held in a hole (its "index"); null without one.
const char* GemRow(uint32_t dwIndex)
{
    const zConfigTable* pGoods = GetGoodsTable();
    if (!pGoods || dwIndex == 0) {
        return nullptr;
    }
    // Translates the number stored in a hole into the key of its table row, which the other
    // lookups by cell need. An empty key is treated like a missing row, so callers have just null
    // to test for.
    const char* pszRow = pGoods->cellindex("index", static_cast<int>(dwIndex));
    return pszRow && *pszRow ? pszRow : nullptr;
}

// Numbered holes start at 1 while their properties are counted from EGP_HOLE_GEM_1, so hole 3
// reads EGP_HOLE_GEM_1 + 2. This relies on those properties being consecutive; the weapon hole has
// a property of its own.
int HoleProperty(int nHole) { return nHole == CXiangQianPage::kWeaponHole ? EGP_HOLE_WEAPEAN : EGP_HOLE_GEM_1 + nHole - 1; }

// Of these types, FreshStoneList offers 13 for the weapon hole and 5, 6 and 7 for the numbered
// holes. BagStamp uses the same test, so a type added here affects both the list and its change
// detection.
bool IsGem(uint32_t dwType) { return dwType == 5 || dwType == 6 || dwType == 7 || dwType == 13; }

// A request's goods id: refused (with a console line) at 64 bytes or more.
bool IdFits(const std::string& strID)
{
    if (strID.size() < 64) {
        return true;
    }
    vx::console::OutputEx(12, "inlay: goods id of %zu bytes refused\n", strID.size());
    return false;
}

}  // namespace

// ---- Gem values ----

void CXiangQianPage::CalculateStoneAddValueInfo(const char* pszGem, int& nGongJi, int& nMpHuiFu, int& nFangYu,
                                                int& nShanBi, int& nHpHuiFu, int& nHp, int& nMp, int& nBaoJi,
                                                int& nKangBaoJi, int& nHit, int& nBaoJiAdd, int& nBaoJiDef)
{
    // The values are added to what the caller passes in, so totals must start at zero. A null or
    // empty gem changes nothing, which lets SetGoodDescLineInfoLeft pass the row of an empty hole
    // without testing it first.
    const zConfigTable* pTable = GetInlayEquipTable();
    if (!pszGem || !*pszGem || !pTable) {
        return;
    }
    struct Column {
        const char* name;
        int* value;
    };
    // Pairs each table column with its output. The parameter order is also the order of Totals::v
    // and of kValueLabels, so inserting or moving a value means changing the three together, or
    // amounts appear under the wrong label.
    const Column columns[] = {{"gongji", &nGongJi}, {"mphuifu", &nMpHuiFu}, {"fangyu", &nFangYu},
                              {"shanbi", &nShanBi}, {"hphuifu", &nHpHuiFu}, {"hp", &nHp},
                              {"mp", &nMp},         {"baoji", &nBaoJi},     {"kangbaoji", &nKangBaoJi},
                              {"hit", &nHit},       {"baojiadd", &nBaoJiAdd}, {"baojidef", &nBaoJiDef}};
    for (const Column& c : columns) {
        *c.value += pTable->cellToInt32(pszGem, c.name);
    }
}

void CXiangQianPage::StoneValueLines(const int (&totals)[12], std::vector<std::string>& out)
{
    // Zero totals give no line. Totals of 10, 0 and 5 followed by zeros yield two lines, the first
    // label with +10 and the third label with +5. The old content of the vector is dropped first.
    out.clear();
    char sz[256];
    for (int i = 0; i < 12; ++i) {
        if (totals[i] != 0) {
            std::snprintf(sz, sizeof(sz), "%s+%d", Text(kValueLabels[i]), totals[i]);
            out.emplace_back(sz);
        }
    }
}

namespace {

// The twelve totals of gems added one by one.
struct Totals {
    // Zeroed here because Add accumulates: calling it once per gem gives the sum over the gems.
    int v[12] = {};
    void Add(CXiangQianPage& page, const char* pszGem)
    {
        page.CalculateStoneAddValueInfo(pszGem, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                                        v[11]);
    }
};

// Gem lines cut to the width, one run each.
void GemLines(const Totals& t, float fWidth, uint32_t dwColor, std::vector<std::string>& scratch,
              CXiangQianPage::Description& out)
{
    // Each piece cut to the width becomes a DescLine of its own, so the number of entries equals
    // the number of drawn rows, which the scroll range is computed from. Without a font the line
    // stays whole. The scratch vector belongs to the caller and is reused from line to line.
    vx::ui::TypeFont* pFont = Font();
    std::vector<std::string> lines;
    CXiangQianPage::StoneValueLines(t.v, lines);
    for (const std::string& line : lines) {
        scratch.clear();
        if (pFont) {
            pFont->SplitText(line.c_str(), fWidth, scratch, 1.0f);
        } else {
            scratch.push_back(line);
        }
        for (const std::string& piece : scratch) {
            out.push_back(CXiangQianPage::DescLine{Run(piece.c_str(), dwColor, 0)});
        }
    }
}

}  // namespace

void CXiangQianPage::CalculateStoneDetailInfo(const char* pszGem)
{
    // Cleared before the checks, so a missing gem or font leaves an empty detail box instead of
    // the previous gem's values. The argument is a goods-table key, from GemRow for a gem in a
    // hole or from GetOrigName for a stone in the list.
    m_detail.clear();
    if (!pszGem || !*pszGem || !Font()) {
        return;
    }
    Totals t;
    t.Add(*this, pszGem);
    m_detail.push_back(DescLine{Run(Text(30215), kHeading, 0)});
    // The 10 taken off the width covers the 5 that DrawDetail leaves on the left and as much again
    // on the right.
    GemLines(t, hud::Width(hud::Rect(this, 4000)) - 10.0f, 0xFF977C64, m_scratch, m_detail);
}

// ---- Opening ----

CXiangQianPage::CXiangQianPage() { m_effect = vx::ui::Manager::tagSequecenAnim{kInlayAnim, 0, 2}; }

bool CXiangQianPage::Create(const char* pszFile)
{
    // The base class has to succeed first, since everything below looks up controls of the loaded
    // dialog.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    for (unsigned int nID : {1000u, 1100u, 1200u, 1400u, 3000u, 3001u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->SetCanBeActive(false);
        }
    }
    if (vx::ui::Window* w = GetControl(1401)) {
        w->SetHorAlign(1);
    }
    Show(this, 3002, false);
    for (unsigned int nID : {1301u, 10001u}) {
        if (vx::ui::Scrollbar* s = ScrollOf(this, nID)) {
            s->SetMaxPos(0);
            s->SetPos(0);
        }
    }
    // Both offsets are heights above the lower edge of their box, because later rows are drawn at
    // smaller y. Height minus 30 puts the first description line near the upper edge, and height
    // minus one row puts the first stone flush with it.
    m_descScroll.scroll = static_cast<int>(hud::Height(hud::Rect(this, 1200)) - 30.0f);
    m_nListOffset = static_cast<int>(hud::Height(hud::Rect(this, 3001)) - kRowHeight);
    return true;
}

CGoods* CXiangQianPage::HeldGoods() const
{
    // The goods are looked up by id on each call instead of keeping a pointer between frames. When
    // the id no longer resolves the result is null, and HandleInput and Render close the page on
    // that.
    CPlayer* pMain = Main();
    return pMain && !m_strGoodsID.empty() ? pMain->GetGoodsByID(m_strGoodsID.c_str()) : nullptr;
}

void CXiangQianPage::Open(const char* pszUUID)
{
    // An id the player does not hold leaves the page exactly as it was.
    CPlayer* pMain = Main();
    if (!pMain || !pszUUID || !pMain->GetGoodsByID(pszUUID)) {
        return;
    }
    // The id must be stored before FreshGoodInfo, which finds the goods through it. Reset leaves
    // the id alone but clears the header and description, so it has to run before they are filled.
    m_strGoodsID = pszUUID;
    Reset();
    FreshGoodInfo();
    Open();
}

void CXiangQianPage::Open()
{
    // After a Reset no hole is selected, so this builds an empty list; what counts here is that it
    // returns the list to its top, hides the buy prompt and records the stamp that Render compares
    // against.
    FreshStoneList(true);
    BeginPopup();
}

void CXiangQianPage::Close()
{
    // Drops the texts, the stone list and the selection, but not the id of the held goods.
    Reset();
    ShowWindow(false);
}

void CXiangQianPage::Reset()
{
    m_header.clear();
    m_desc.clear();
    m_stones.clear();
    m_detail.clear();
    m_bDescMode = true;
    // No selected hole goes together with description mode; a selected hole goes with list mode.
    // OnTouchHoldIndex and AfterRequest change the two as a pair as well.
    m_nSelectedHole = -1;
    m_strStoneID.clear();
    m_effect.dwCurTime = 0;
    // RenderStoneInHole advances and draws the effect just while dwTimes is 0, so 2 parks it.
    // PlayInlaySuccEffectInHole sets it back to 0 to start the effect.
    m_effect.dwTimes = 2;
    // The levels named in the labels of locked holes. They have to agree with the 20, 30 and 40
    // that RenderStoneInHole compares the goods level with, as its counter indexes this array.
    m_nOpenLevels[0] = 20;
    m_nOpenLevels[1] = 30;
    m_nOpenLevels[2] = 40;
    // Matches neither -1, which means no selection, nor a hole number, so the list counts as out
    // of date until FreshStoneList has run.
    m_nListHole = -2;
    // Dark boxes under the page's light texts.
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal2", m_wBoxStyle);
    // The style indices are looked up by name here and kept in members, so the drawing code can
    // use them on each frame without another lookup.
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_wFrameStyle);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupStyle);
}

void CXiangQianPage::FreshGoodInfo()
{
    // SetGoodDescLineInfoLeft appends to both texts, so they are emptied first; otherwise each
    // refresh would add the description again.
    m_header.clear();
    m_desc.clear();
    const CGoods* g = HeldGoods();
    if (!g || !g->checkEGP(EGP_GOODSTYPE)) {
        return;
    }
    SetGoodDescLineInfoLeft(m_strGoodsID.c_str(), m_header, m_desc, m_nMoney, m_nGold);
    if (m_nGold != 0 || m_nMoney != 0) {
        std::string strValue, strNum;
        if (m_nGold != 0) {
            // Gold comes first and money after it, eight spaces apart when both are present. An
            // amount of zero is left out along with its unit.
            gm::ChangeNum2Simple(static_cast<int>(m_nGold), strNum, true);
            strValue = strNum + Text(30355);
        }
        if (m_nMoney != 0) {
            if (!strValue.empty()) {
                strValue += "        ";
            }
            gm::ChangeNum2Simple(static_cast<int>(m_nMoney), strNum, true);
            strValue += strNum + Text(30110);
        }
        if (vx::ui::Window* w = GetControl(1401)) {
            w->SetWindowText(strValue.c_str());
        }
    }
    const float fStep = FontHeight(Font()) + 5.0f;
    const RECTF box = hud::Rect(this, 1200);
    // New content starts at the top and at rest, whatever the position of the old text was.
    m_descScroll.scroll = static_cast<int>(hud::Height(box) - 30.0f);
    m_descScroll.speed = 0.0f;
    m_fListSpeed = 0.0f;
    if (vx::ui::Scrollbar* s = ScrollOf(this, 1301)) {
        // The range is counted in lines beyond the box. With 20 lines, a step of 25 and a box 300
        // high it is (500 - 300) / 25 = 8. A text shorter than the box gives a negative number,
        // which is raised to 0 below.
        const int nMax = static_cast<int>((static_cast<float>(m_desc.size()) * fStep - hud::Height(box)) / fStep);
        s->SetMaxPos(std::max(nMax, 0));
        s->SetPos(0);
        // The bar appears once the lines fill the box, in that example from 12 lines on.
        // SetControlShow repeats this test on each frame, so the two conditions must stay the
        // same.
        s->ShowWindow(static_cast<float>(m_desc.size()) >= hud::Height(box) / fStep);
    }
}

void CXiangQianPage::SetGoodDescLineInfoLeft(const char* pszGoodsID, Description& header, Description& desc,
                                             unsigned int& nMoney, unsigned int& nGold)
{
    CPlayer* pMain = Main();
    vx::ui::TypeFont* pFont = Font();
    // Without a player, an id or matching goods the function returns and leaves its four outputs
    // untouched. Otherwise it appends to the two texts and overwrites the two amounts.
    const CGoods* g = pMain && pszGoodsID && *pszGoodsID ? pMain->GetGoodsByID(pszGoodsID) : nullptr;
    if (!g) {
        return;
    }
    char sz[1024];
    // Name block.
    FormatCut(sz, sizeof(sz), "%s", Text(static_cast<int>(g->GetGoodsNameID())));
    DescLine name{Run(sz, DescQualityColor(g), 0)};
    const int nLevel = static_cast<int>(g->getEGP(EGP_GOODSLEVEL));
    if (nLevel != 0) {
        // The name's width is measured while the buffer still holds the name; the next line
        // overwrites it with the level. The level run then starts where the name ends.
        const int x = pFont ? static_cast<int>(pFont->GetWidthFromString(sz)) : 0;
        std::snprintf(sz, sizeof(sz), "+%d", nLevel);
        name.push_back(Run(sz, 0xFFCBBEAA, x));
    }
    header.push_back(name);
    const uint32_t dwType = g->getEGP(EGP_GOODSTYPE);
    if (dwType == 2 || dwType == 3) {
        std::snprintf(sz, sizeof(sz), "%s:+%d", Text(30000), static_cast<int>(g->GetGoodsPower()));
        header.push_back(DescLine{Run(sz, 0xFFD835D6, 0)});
        struct Grade {
            int text;
            uint32_t color;
        };
        // Entry 0 is the fallback for a quality outside 1 to 5 and equals entry 1. A quality of 3,
        // for example, picks text 10978 and its colour.
        static const Grade kGrades[6] = {{10976, 0xFFD8CAB4}, {10976, 0xFFD8CAB4}, {10977, 0xFF0096FF},
                                         {10978, 0xFFE300E6}, {10979, 0xFFFF7800}, {10980, 0xFFFF0000}};
        const uint32_t q = g->getEGP(EGP_QUALITY);
        const Grade& grade = q >= 1 && q <= 5 ? kGrades[q] : kGrades[0];
        // Scaled by 0.8 because DrawDescription draws the header lines after the name at that
        // size; at full width there would be a gap between the label and the grade. Changing one
        // factor means changing the other.
        const int x = pFont ? static_cast<int>(0.8f * pFont->GetWidthFromString(Text(10975))) : 0;
        header.push_back(DescLine{Run(Text(10975), 0xFFD8CAB4, 0), Run(Text(grade.text), grade.color, x)});
    }
    if (g->checkEGP(EGP_LEVELLIMIT)) {
        FormatCut(sz, sizeof(sz), Text(30168), static_cast<int>(g->getEGP(EGP_LEVELLIMIT)));
        header.push_back(DescLine{Run(sz, 0xFFCBBEAA, 0)});
    }
    const uint32_t dwOcc = g->getEGP(EGP_OCC);
    // Occupation 2 selects text 30212, 1 selects 30211, and other values, 0 included, select
    // 30210.
    FormatCut(sz, sizeof(sz), Text(30209), Text(dwOcc == 2 ? 30212 : dwOcc == 1 ? 30211 : 30210));
    header.push_back(DescLine{Run(sz, 0xFFCBBEAA, 0)});

    // Gem totals of every hole.
    const float fWidth = hud::Width(hud::Rect(this, 1200)) - 30.0f;
    // Tests whether a hole property exists, not whether it holds a gem. Goods with empty holes
    // still get the heading and the blank line after the totals, while goods without hole
    // properties skip the block.
    bool bHoles = g->checkEGP(EGP_HOLE_WEAPEAN);
    for (int i = 0; i < 8; ++i) {
        bHoles = bHoles || g->checkEGP(EGP_HOLE_GEM_1 + i);
    }
    if (bHoles) {
        desc.push_back(DescLine{Run(Text(30215), kHeading, 0)});
        Totals t;
        for (int i = 0; i < 8; ++i) {
            // The eight properties are read without asking whether the holes are open. An empty
            // one holds 0, for which GemRow returns null and Add changes nothing.
            t.Add(*this, GemRow(g->getEGP(EGP_HOLE_GEM_1 + i)));
        }
        t.Add(*this, GemRow(g->getEGP(EGP_HOLE_WEAPEAN)));
        GemLines(t, fWidth, 0xFFFFC600, m_scratch, desc);
        desc.push_back(DescLine{Run("", kHeading, 0)});
    }
    if (g->checkEGP(EGP_GOODSDESC)) {
        CGoodDesc2Page* pDesc = Pages() ? Pages()->GetGoodDesc2Page() : nullptr;
        if (pDesc) {
            std::vector<CGoodDesc2Page::tagstringAndColor> pieces;
            pDesc->StringChange(Text(static_cast<int>(g->getEGP(EGP_GOODSDESC))), pieces, 0xFF000000, 0.0f, 0.0f,
                                fWidth, 1.0f);
            for (const auto& piece : pieces) {
                // A piece marked newLine starts a new row and other pieces join the current one.
                // The test for an empty description keeps back() valid when the first piece is
                // unmarked; after gem totals such a piece lands on their blank line.
                if (piece.newLine || desc.empty()) {
                    desc.emplace_back();
                }
                desc.back().push_back(Run(piece.text.c_str(), piece.color, static_cast<int>(piece.x)));
            }
        }
    }
    const uint32_t dwCount = g->getEGP(EGP_CURRENTACCOUNT);
    // Half of the money spent counts once, while the price counts per piece. With 101 spent, a
    // price of 30 and 2 pieces it is 50 + 60 = 110, since integer division drops the odd unit.
    nMoney = g->getEGP(EGP_ALL_CAST_MONEY) / 2 + g->getEGP(EGP_PRICE) * dwCount;
    // Here the halving comes before the multiplication: 7 gold spent and 2 pieces give 2 * 3 = 6,
    // not 7.
    nGold = dwCount * (g->getEGP(EGP_ALL_CAST_GOLD) / 2);
}

// ---- Holes and stones ----

bool CXiangQianPage::HoleOpen(int nHole) const
{
    const CGoods* g = HeldGoods();
    if (!g) {
        return false;
    }
    // For the weapon hole the existence of the property means open, even at value 0. Numbered
    // holes are open up to EGP_HOLE_NUM, so a value of 3 opens holes 1 to 3, with kHoles as the
    // upper limit.
    if (nHole == kWeaponHole) {
        return g->checkEGP(EGP_HOLE_WEAPEAN);
    }
    return nHole >= 1 && nHole <= kHoles && static_cast<uint32_t>(nHole) <= g->getEGP(EGP_HOLE_NUM);
}

bool CXiangQianPage::HoleHoldsGem(int nHole) const
{
    const CGoods* g = HeldGoods();
    const int nProperty = HoleProperty(nHole);
    // An existing property with value 0 is a hole without a gem, so both tests are needed. Whether
    // the hole is open is HoleOpen's concern and is not checked here.
    return g && g->checkEGP(nProperty) && g->getEGP(nProperty) != 0;
}

void CXiangQianPage::OnTouchHoldIndex(int nIndex)
{
    const CGoods* g = HeldGoods();
    if (!g) {
        return;
    }
    // The argument counts from 0 and holes from 1. Whether the hole is open is not tested here;
    // HandleInput and OnTouchBt do that before calling.
    const int nHole = nIndex + 1;
    // Touching the selected hole again undoes the selection and returns to the description.
    if (nHole == m_nSelectedHole) {
        m_nSelectedHole = -1;
        m_bDescMode = true;
        m_detail.clear();
        return;
    }
    m_nSelectedHole = nHole;
    m_bDescMode = false;
    const char* pszRow = HoleHoldsGem(nHole) ? GemRow(g->getEGP(HoleProperty(nHole))) : nullptr;
    if (pszRow) {
        CalculateStoneDetailInfo(pszRow);
    } else {
        m_detail.clear();
    }
    // The marks are removed so that a pick made for the previous hole is not carried into the new
    // list. The list itself is not rebuilt here: Render sees that m_nListHole differs from the
    // selected hole and calls FreshStoneList.
    SetStoneListSelect("", false);
}

// The minus 1 cancels the plus 1 in OnTouchHoldIndex, so the selected hole ends up as kWeaponHole
// itself.
void CXiangQianPage::OnTouchWeaponHole() { OnTouchHoldIndex(kWeaponHole - 1); }

uint64_t CXiangQianPage::BagStamp() const
{
    CPlayer* pMain = Main();
    uint64_t h = 1469598103934665603ull;
    if (!pMain) {
        return h;
    }
    for (int i = 0; i < CPlayer::kBagSlots; ++i) {
        const CGoods* g = pMain->GetGoodsInBag(i);
        if (!g || !IsGem(g->getEGP(EGP_GOODSTYPE))) {
            continue;
        }
        // Object address, slot and stack count go into the hash, so a gem that is added, removed,
        // moved or changed in number alters the stamp. Other goods are skipped above and do not
        // cause a rebuild of the list.
        for (uint64_t v : {static_cast<uint64_t>(reinterpret_cast<uintptr_t>(g)), static_cast<uint64_t>(i),
                           static_cast<uint64_t>(g->getEGP(EGP_CURRENTACCOUNT))}) {
            h = (h ^ v) * 1099511628211ull;
        }
    }
    return h;
}

void CXiangQianPage::FreshStoneList(bool bResetScroll)
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    // The picked id is copied before the rows are cleared, because the rows own their strings.
    // With a scroll reset the pick is dropped on purpose and this stays empty.
    std::string strPicked;
    if (!bResetScroll) {
        for (const taggoodid_select& row : m_stones) {
            if (row.selected > 0) {
                strPicked = row.goodsId;
                break;
            }
        }
    }
    m_stones.clear();
    // The candidates: the bag's gems, none picked yet.
    for (int i = 0; i < CPlayer::kBagSlots && m_nSelectedHole > 0; ++i) {
        const CGoods* g = pMain->GetGoodsInBag(i);
        const uint32_t dwType = g ? g->getEGP(EGP_GOODSTYPE) : 0;
        // The lookup by id looks redundant for goods just read from the bag, but the sort below
        // uses its result without a null test. Rows whose id does not resolve must therefore stay
        // out.
        if (!g || !IsGem(dwType) || !pMain->GetGoodsByID(g->GetUUID())) {
            continue;
        }
        // Compares two yes-or-no answers: the weapon hole takes type 13 alone, numbered holes take
        // the other gem types. For hole 2, type 6 gives false == false and is listed, while type
        // 13 gives false == true and is not.
        if ((m_nSelectedHole == kWeaponHole) == (dwType == 13)) {
            m_stones.push_back(taggoodid_select{g->GetUUID(), 0});
        }
    }
    if (m_stones.size() > 1) {
        std::stable_sort(m_stones.begin(), m_stones.end(), [pMain](const taggoodid_select& a, const taggoodid_select& b) {
            const CGoods* ga = pMain->GetGoodsByID(a.goodsId.c_str());
            const CGoods* gb = pMain->GetGoodsByID(b.goodsId.c_str());
            const uint32_t ta = ga->getEGP(EGP_GOODSTYPE), tb = gb->getEGP(EGP_GOODSTYPE);
            // Higher type first, then higher gem level. Type 6 level 3, type 7 level 1 and type 6
            // level 5 come out as 7/1, 6/5, 6/3. The sort is stable, so equal gems keep their bag
            // order.
            return ta > tb || (ta == tb && ga->getEGP(EGP_GEM_LEVEL) > gb->getEGP(EGP_GEM_LEVEL));
        });
    }
    const RECTF area = hud::Rect(this, 3001);
    if (bResetScroll) {
        // Puts the first row at the top of the area. In the other branch the offset is kept and
        // the earlier pick is marked again if its stone is still listed, so a change in the bag
        // does not disturb the player.
        m_nListOffset = static_cast<int>(hud::Height(area) - kRowHeight);
    } else {
        for (taggoodid_select& row : m_stones) {
            if (!strPicked.empty() && row.goodsId == strPicked) {
                row.selected = 1;
            }
        }
    }
    // The prompt is hidden by default and appears just when a hole is selected and no stone fits
    // it. A click on it leads to the shop through OpenMallFromPrompt.
    if (vx::ui::Window* w = GetControl(3002)) {
        w->SetWindowText("");
        w->ShowWindow(false);
        if (m_stones.empty() && !m_bDescMode) {
            w->SetWindowText(Text(33101));
            w->ShowWindow(true);
        }
    }
    if (vx::ui::Scrollbar* s = ScrollOf(this, 10001)) {
        // The bar has five steps per row, and DrawStoneList uses the same factor for its position.
        // Ten rows in an area that shows four give (10 - 4) * 5 = 30; a list that fits gives 0.
        const int nMax = std::max(
            static_cast<int>((static_cast<float>(m_stones.size()) - hud::Height(area) / kRowHeight) * 5.0f), 0);
        if (s->GetMaxPos() != nMax) {
            s->SetMaxPos(nMax);
        }
    }
    // Records which bag state and hole this list was built from. Render rebuilds as soon as one of
    // them differs.
    m_nListStamp = BagStamp();
    m_nListHole = m_nSelectedHole;
}

void CXiangQianPage::SetStoneListSelect(const char* pszGoodsID, bool bSelect)
{
    // A null or empty id stands for the whole list, which is how callers clear the marks before
    // setting a new one.
    const bool bAll = !pszGoodsID || !*pszGoodsID;
    for (taggoodid_select& row : m_stones) {
        if (bAll || row.goodsId == pszGoodsID) {
            row.selected = bSelect ? 1 : 0;
        }
    }
}

// ---- Requests ----

bool CXiangQianPage::FreshButtonCanBeUse(bool bInlay)
{
    CPlayer* pMain = Main();
    if (!HeldGoods() || !pMain) {
        return false;
    }
    // A remembered id is not enough: the stone may have left the bag since it was picked, so the
    // id must still resolve.
    const bool bStone = !m_strStoneID.empty() && pMain->GetGoodsByID(m_strStoneID.c_str());
    int nRefusal = 0;
    // The order of the tests matters, since each branch relies on the earlier ones having failed.
    // A numbered hole that holds a gem accepts an inlay if a stone is picked, but a filled weapon
    // hole refuses it. An open, empty weapon hole reaches the last branch and is treated like an
    // empty numbered hole.
    if (m_nSelectedHole < 0) {
        nRefusal = bInlay ? 30382 : 30383;
    } else if (m_nSelectedHole == kWeaponHole && !HoleOpen(kWeaponHole)) {
        nRefusal = 30632;
    } else if (m_nSelectedHole == kWeaponHole && HoleHoldsGem(kWeaponHole)) {
        nRefusal = bInlay ? 30631 : 0;
    } else if (HoleHoldsGem(m_nSelectedHole)) {
        nRefusal = bInlay && !bStone ? 30384 : 0;
    } else {
        nRefusal = bInlay ? (bStone ? 0 : 30384) : 30385;
    }
    // Zero means allowed. Other refusals are told to the player here, so callers need no message
    // of their own; missing goods or a missing player are refused silently above.
    if (nRefusal != 0) {
        Notice(nRefusal);
        return false;
    }
    return true;
}

void CXiangQianPage::AfterRequest()
{
    FreshGoodInfo();
    // Selection and mode must be set before FreshStoneList, which reads both: without a hole it
    // builds an empty list, and in description mode it keeps the buy prompt hidden.
    m_nSelectedHole = -1;
    m_bDescMode = true;
    FreshStoneList(true);
    m_strStoneID.clear();
    m_detail.clear();
}

void CXiangQianPage::OnTouchXiangQian()
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    // The tests run from left to right, so the ids are measured just when the inlay is allowed. If
    // one fails no request is made, and the page still goes back to its description.
    if (FreshButtonCanBeUse(true) && IdFits(m_strGoodsID) && IdFits(m_strStoneID)) {
        pMain->InlayGem(m_strGoodsID.c_str(), m_strStoneID.c_str(), m_nSelectedHole);
    }
    // Has to come after the request, because it clears the stone id and the hole that the request
    // passes on.
    AfterRequest();
}

void CXiangQianPage::OnTouchZhaiChu()
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    if (FreshButtonCanBeUse(false) && IdFits(m_strGoodsID)) {
        // The removed gem needs a place in the bag, so an empty slot is looked up first and handed
        // to RemoveGem. A negative result means there is none; the player is told and no request
        // is made.
        const int nSlot = pMain->GetOneEmptyPosInBag();
        if (nSlot < 0) {
            Notice(30339);
        } else {
            pMain->RemoveGem(m_strGoodsID.c_str(), m_nSelectedHole, nSlot);
        }
    }
    AfterRequest();
}

void CXiangQianPage::PlayInlaySuccEffectInHole(int nHole, bool bStop)
{
    // A number that is neither a numbered hole nor the weapon hole is ignored entirely, without
    // refreshing the texts.
    if (!((nHole >= 1 && nHole <= kHoles) || nHole == kWeaponHole)) {
        return;
    }
    if (bStop) {
        m_effect.dwCurTime = 0;
        m_effect.dwTimes = 2;
    } else {
        // The time goes back to 0 so a second inlay replays the effect from its start even if the
        // first is still running. Starting and stopping both refresh the texts below.
        m_nEffectHole = nHole;
        m_effect.dwCurTime = 0;
        m_effect.dwTimes = 0;
    }
    FreshGoodInfo();
}

void CXiangQianPage::OpenMallFromPrompt(int nTab, bool bSound)
{
    if (bSound) {
        PlayUiSoundEffect(3);
    }
    Close();
    CInterface* t = Pages();
    if (t && t->GetFreshRoleAttributePage() && t->GetFreshRoleAttributePage()->IsVisible()) {
        t->GetFreshRoleAttributePage()->Close();
    }
    OpenCShoppingMallPage(nTab, nullptr);
}

void CXiangQianPage::OnTouchBt(int nControlID)
{
    // Negative ids are rejected before the cast, which would turn them into large unsigned ones.
    // The test that the control exists is also why the prompt's window is used below without a
    // null check.
    if (!IsVisible() || nControlID < 0 || !GetControl(static_cast<unsigned int>(nControlID))) {
        return;
    }
    if (nControlID == 10000) {
        Close();
        return;
    }
    if (nControlID == 3002) {
        vx::ui::Window* w = GetControl(3002);
        if (w->IsVisible()) {
            OpenMallFromPrompt(1, false);
        }
        return;
    }
    for (int i = 0; i < kHoles; ++i) {
        // Hole frames are numbered in hundreds, with the gem box at plus 2: the third hole, i = 2,
        // answers to 2200 and 2202. The weapon hole follows the same pattern from 2600. Touches on
        // a closed hole do nothing.
        const int nFrame = 2000 + 100 * i;
        if ((nControlID == nFrame || nControlID == nFrame + 2) && HoleOpen(i + 1)) {
            OnTouchHoldIndex(i);
            return;
        }
    }
    if ((nControlID == 2600 || nControlID == 2602) && HoleOpen(kWeaponHole)) {
        OnTouchWeaponHole();
    } else if (nControlID == 5000) {
        OnTouchXiangQian();
    } else if (nControlID == 5001) {
        OnTouchZhaiChu();
    }
}

// ---- Input and scrolling ----

void CXiangQianPage::HandleInput()
{
    if (!IsVisible() || !Main()) {
        return;
    }
    vx::ui::Dialog::HandleInput();
    // The goods can disappear while the page is open, so this is checked on each pass before
    // clicks are acted on.
    if (!HeldGoods()) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    if (Clicked(this, 10000)) {
        PlayUiSoundEffect(2);
        Close();
    }
    vx::ui::Window* pBuy = GetControl(3002);
    if (pBuy && pBuy->IsVisible() && Clicked(this, 3002)) {
        OpenMallFromPrompt(2, true);
        return;
    }
    for (int i = 0; i < kHoles; ++i) {
        const unsigned int nFrame = 2000u + 100u * static_cast<unsigned>(i);
        // The single | asks both controls; with || the second query would be skipped whenever the
        // frame was clicked.
        const bool bPressed = Clicked(this, nFrame + 2) | Clicked(this, nFrame);
        if (bPressed && HoleOpen(i + 1)) {
            PlayUiSoundEffect(3);
            OnTouchHoldIndex(i);
            break;
        }
    }
    const bool bWeapon = Clicked(this, 2602) | Clicked(this, 2600);
    if (bWeapon && HoleOpen(kWeaponHole)) {
        PlayUiSoundEffect(3);
        OnTouchWeaponHole();
    }
    if (Clicked(this, 5000)) {
        PlayUiSoundEffect(3);
        OnTouchXiangQian();
    }
    if (Clicked(this, 5001)) {
        PlayUiSoundEffect(3);
        OnTouchZhaiChu();
    }
}

bool CXiangQianPage::InsideList(float x, float y) const
{
    // The cast is there because this method is const while hud::Rect is given a non-const dialog
    // elsewhere; nothing is changed through it here.
    return hud::Inside(hud::Rect(const_cast<CXiangQianPage*>(this), 3001), x, y);
}

void CXiangQianPage::ClampList()
{
    const float h = hud::Height(hud::Rect(this, 3001));
    const int nLow = static_cast<int>(h - kRowHeight);
    // nLow puts the first row at the top, nHigh the last row at the bottom. With rows of 100, a
    // height of 400 and 10 stones the range is 300 to 900. A list shorter than the area would give
    // nHigh below nLow, so the limit is raised to nLow and the list stays put.
    const int nHigh = nLow + static_cast<int>((static_cast<float>(m_stones.size()) - h / kRowHeight) * kRowHeight);
    m_nListOffset = std::max(std::min(m_nListOffset, std::max(nHigh, nLow)), nLow);
}

bool CXiangQianPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_fTouchDownY = pt.y;
    m_dwTouchDownTime = vx::time::GetCurTime();
    if (m_bDescMode) {
        m_descScroll.Down(hud::Rect(this, 1200), pt.x, pt.y);
    } else if (InsideList(pt.x, pt.y)) {
        const RECTF area = hud::Rect(this, 3001);
        // Zero speed stops a list that is still gliding as soon as it is touched.
        m_fListSpeed = 0.0f;
        // Stored relative to the area's corner, because PickStone compares it with row positions
        // in the same coordinates. The y for the speed, kept above, stays in screen coordinates.
        m_fPressX = pt.x - area.left;
        m_fPressY = pt.y - area.top;
    }
    return true;
}

bool CXiangQianPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const cc::CCPoint prev = pTouch->getPreviousLocation();
    if (m_bDescMode) {
        m_descScroll.Move(hud::Rect(this, 1200), m_desc.size(), FontHeight(Font()) + 5.0f, prev.x, prev.y, pt.x, pt.y);
        return true;
    }
    const float h = hud::Height(hud::Rect(this, 3001));
    // Dragging has an effect only if there are more stones than fit, and only while both the
    // previous and the current point lie in the list. ClampList then keeps the offset in range.
    if (h / kRowHeight < static_cast<float>(m_stones.size()) && InsideList(prev.x, prev.y) && InsideList(pt.x, pt.y)) {
        m_nListOffset += static_cast<int>(pt.y - prev.y);
        ClampList();
    }
    return true;
}

bool CXiangQianPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_dwTouchUpTime = vx::time::GetCurTime();
    if (m_bDescMode) {
        m_descScroll.Up(hud::Rect(this, 1200), pt.x, pt.y, m_fTouchDownY, m_dwTouchDownTime, m_dwTouchUpTime);
    } else if (InsideList(pt.x, pt.y)) {
        const RECTF area = hud::Rect(this, 3001);
        m_fReleaseX = pt.x - area.left;
        m_fReleaseY = pt.y - area.top;
        const uint32_t dt = m_dwTouchUpTime - m_dwTouchDownTime;
        // Distance divided by duration gives the glide speed: 60 units in 200 ticks is 0.3. A
        // release in the same tick as the press would divide by zero, so it counts as no movement.
        m_fListSpeed = dt != 0 ? (pt.y - m_fTouchDownY) / static_cast<float>(dt) : 0.0f;
        // Starts the countdown that AutoMove uses up, both as the life of the glide and as a
        // factor that slows it.
        m_nListGlide = 90;
    }
    return true;
}

void CXiangQianPage::AutoMove()
{
    const float fElapsed = static_cast<float>(vx::time::GetTimeElapse());
    m_descScroll.Frame(hud::Rect(this, 1200), m_desc.size(), FontHeight(Font()) + 5.0f, fElapsed);
    const float h = hud::Height(hud::Rect(this, 3001));
    if (m_nListGlide >= 1 && h / kRowHeight < static_cast<float>(m_stones.size())) {
        // The cut to int takes off at least 1 whenever time has passed, so the glide ends even at
        // short frames. With 16 elapsed, 90 becomes 89.84 and then 89; at speed 0.3 the list moves
        // by 0.3 * 89 * 0.25, about 6.7, and an offset of 300 becomes 306.
        m_nListGlide = static_cast<int>(static_cast<float>(m_nListGlide) - fElapsed * 0.01f);
        m_nListOffset =
            static_cast<int>(static_cast<float>(m_nListOffset) + m_fListSpeed * static_cast<float>(m_nListGlide) * 0.25f);
        ClampList();
    }
}

// ---- Frame ----

void CXiangQianPage::SetControlShow()
{
    for (unsigned int nID : {1000u, 1100u, 1101u, 1102u, 1200u, 1400u, 1104u}) {
        Show(this, nID, m_bDescMode);
    }
    const float fStep = FontHeight(Font()) + 5.0f;
    // The same test as in FreshGoodInfo, joined with the mode. The list's own bar, 10001, is not
    // handled here but by the two drawing methods.
    Show(this, 1301, m_bDescMode && static_cast<float>(m_desc.size()) >= hud::Height(hud::Rect(this, 1200)) / fStep);
    if (!m_bDescMode) {
        Show(this, 1401, false);
    } else {
        Show(this, 1401, true);
    }
    Show(this, 3000, !m_bDescMode);
    Show(this, 3001, !m_bDescMode);
}

void CXiangQianPage::PickStone()
{
    // Negative coordinates mean that there is no press or no release waiting. A pick needs both.
    if (m_fPressX < 0.0f || m_fReleaseX < 0.0f) {
        return;
    }
    CPlayer* pMain = Main();
    const float w = hud::Width(hud::Rect(this, 3001));
    int n = 0;
    for (taggoodid_select& row : m_stones) {
        const CGoods* g = pMain->GetGoodsByID(row.goodsId.c_str());
        if (!g) {
            continue;
        }
        // The lower edge of row n: with an offset of 300 and rows of 100, row 2 spans 100 to 200.
        // The count n skips stones that no longer resolve, just as DrawStoneList does, so touches
        // match the rows as drawn.
        const float lo = static_cast<float>(m_nListOffset) - kRowHeight * static_cast<float>(n);
        auto inRow = [&](float x, float y) { return x >= 0.0f && x <= w && y >= lo && y <= lo + kRowHeight; };
        // Press and release must fall in the same row, which separates a tap from a drag across
        // rows.
        if (inRow(m_fPressX, m_fPressY) && inRow(m_fReleaseX, m_fReleaseY)) {
            if (row.selected <= 0) {
                // The other marks are cleared first, so one row at most is picked. This changes
                // fields of the rows but not the vector, so the loop over it stays valid.
                SetStoneListSelect("", false);
                row.selected = 1;
                m_strStoneID = row.goodsId;
                PlayUiSoundEffect(3);
                CalculateStoneDetailInfo(g->GetOrigName());
            }
            // Marks the tap as used, also when the row was already picked; otherwise the same tap
            // would be handled again on the next frame.
            m_fPressX = m_fPressY = m_fReleaseX = m_fReleaseY = -1.0f;
            return;
        }
        ++n;
    }
}

void CXiangQianPage::DrawDescription()
{
    vx::ui::TypeFont* pFont = Font();
    const float fs = FontHeight(pFont);
    const float fStep = fs + 5.0f;
    const RECTF box = hud::Rect(this, 1200);
    if (vx::ui::Scrollbar* s = ScrollOf(this, 1301); s && s->IsVisible()) {
        // Turns the offset back into lines scrolled: in a box 300 high with a step of 25, an
        // offset of 370 gives (370 - 270) / 25 = 4.
        s->SetPos(static_cast<int>((static_cast<float>(m_descScroll.scroll) - (hud::Height(box) - 30.0f)) / fStep));
    }
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wGroupStyle, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(this, 1100), m_wBoxStyle, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(this, 1104), m_wFrameStyle, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(box, m_wBoxStyle, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(this, 1400), m_wBoxStyle, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    if (!pFont) {
        return;
    }
    const RECTF name = hud::Rect(this, 1100);
    const RECTF side = hud::Rect(this, 1101);
    pFont->BeginRenderText();
    int n = 0;
    float y = side.bottom - fs + 5.0f;
    for (const DescLine& line : m_header) {
        if (n == 0) {
            float w = 0.0f;
            for (const tagDescContent& r : line) {
                // The whole width of the name and its level is summed first, so that both are
                // centred together and not each on its own.
                w += pFont->GetWidthFromString(r.text.c_str());
            }
            const float x = (name.left + name.right) / 2.0f - w / 2.0f;
            for (const tagDescContent& r : line) {
                pFont->RenderText(x + static_cast<float>(r.x), name.bottom - fs - 5.0f, r.text.c_str(), r.color, 1.0f);
            }
        } else {
            for (const tagDescContent& r : line) {
                pFont->RenderText(side.right + 5.0f + static_cast<float>(r.x), y, r.text.c_str(), r.color, 0.8f);
            }
            // The step follows the 0.8 text scale: a font height of 20 gives 18 per line.
            y -= 0.8f * fs + 2.0f;
        }
        ++n;
    }
    pFont->EndRenderText();
    // Clipping hides lines scrolled out of the box. Positions inside it are relative to the box,
    // so the offset can be used directly as the y of the first line.
    vx::graphics::BeginClipRectRender(&box, 159);
    pFont->BeginRenderText();
    y = static_cast<float>(m_descScroll.scroll);
    for (const DescLine& line : m_desc) {
        for (const tagDescContent& r : line) {
            pFont->RenderText(static_cast<float>(r.x) + 5.0f, y, r.text.c_str(), r.color, 1.0f);
        }
        y -= fStep;
    }
    pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
    // SetControlShow does not cover the stone list's scrollbar, so it is hidden here when the
    // description is drawn; DrawStoneList decides about it in list mode.
    Show(this, 10001, false);
}

void CXiangQianPage::DrawStoneList()
{
    CPlayer* pMain = Main();
    vx::ui::TypeFont* pFont = Font();
    const zConfigTable* pGoods = GetGoodsTable();
    const RECTF area = hud::Rect(this, 3001);
    const float w = hud::Width(area), h = hud::Height(area);
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 3000), m_wGroupStyle, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    if (vx::ui::Scrollbar* s = ScrollOf(this, 10001)) {
        const bool bHide = h / kRowHeight > static_cast<float>(m_stones.size());
        s->ShowWindow(!bHide);
        if (!bHide) {
            // The reverse of the range set in FreshStoneList: with rows of 100 and a height of
            // 400, an offset of 500 is two rows down and gives position 10.
            s->SetPos(static_cast<int>((static_cast<float>(m_nListOffset) - (h - kRowHeight)) / kRowHeight * 5.0f));
        }
    }
    // Runs before the rows are drawn, so a new pick is highlighted in the same frame.
    PickStone();
    vx::graphics::BeginClipRectRender(&area, 160);
    int n = 0;
    for (const taggoodid_select& row : m_stones) {
        const CGoods* g = pMain->GetGoodsByID(row.goodsId.c_str());
        if (!g) {
            continue;
        }
        const float lo = static_cast<float>(m_nListOffset) - kRowHeight * static_cast<float>(n);
        // Counted before the visibility test, because rows outside the area still take up their
        // place; counting later would shift the ones below.
        ++n;
        if (lo + kRowHeight < 0.0f || lo > h) {
            continue;
        }
        // The order is left, right, top, bottom, with top the smaller y. The icon below uses the
        // row height as its width and is therefore square.
        const RECTF rc{0.0f, w, lo, lo + kRowHeight};
        hud::Icon(16, 2, rc);
        if (row.selected > 0) {
            hud::Icon(16, 1, rc);
        }
        if (pGoods) {
            hud::Icon(static_cast<unsigned>(pGoods->cellToInt32(g->GetOrigName(), "imagesetid")),
                      static_cast<unsigned>(pGoods->cellToInt32(g->GetOrigName(), "iconid")),
                      RECTF{0.0f, kRowHeight, lo, lo + kRowHeight});
        }
        if (pFont) {
            pFont->BeginRenderText();
            pFont->RenderText(90.0f, lo + 25.0f, Text(static_cast<int>(g->getEGP(EGP_DISPLAYNAME))),
                              ListQualityColor(static_cast<int>(g->getEGP(EGP_PINZHI)), 0xFFFFFFFF), 1.0f);
            pFont->EndRenderText();
        }
    }
    vx::graphics::EndClipRectRender();
}

void CXiangQianPage::RenderStoneInHole()
{
    const zConfigTable* pGoods = GetGoodsTable();
    for (int i = 0; i < kHoles; ++i) {
        hud::Icon(11, m_nSelectedHole == i + 1 ? 6 : 8, hud::Rect(this, 2000u + 100u * static_cast<unsigned>(i)));
    }
    hud::Icon(11, m_nSelectedHole == kWeaponHole ? 6 : 9, hud::Rect(this, 2600));
    const CGoods* g = HeldGoods();
    // Without goods the labels are emptied, as they would otherwise keep showing the texts of the
    // last goods.
    if (!g) {
        for (int i = 0; i < kHoles; ++i) {
            SetLabel(this, 2001u + 100u * static_cast<unsigned>(i), "", 0xFFCBBEAA);
        }
        SetLabel(this, 2601, "", 0xFFCBBEAA);
        return;
    }
    const uint32_t dwLevel = g->getEGP(EGP_GOODSLEVEL);
    // The number of level steps still ahead. At level 25 it is 2, so the first locked hole names
    // m_nOpenLevels[1], 30, the next one 40, and further locked holes stay blank. From level 40 on
    // no locked hole gets a level.
    int nCounter = dwLevel < 20 ? 3 : dwLevel < 30 ? 2 : dwLevel < 40 ? 1 : 0;
    auto lockIcon = [](const RECTF& box) {
        float iw = 0.0f, ih = 0.0f;
        // If the size cannot be read it is taken as 0, which leaves an empty rectangle at the
        // centre of the box instead of one built from undefined values.
        if (!hud::IconSize(5, kLockIcon, &iw, &ih)) {
            iw = ih = 0.0f;
        }
        const float x = (box.left + box.right - iw) / 2.0f, y = (box.top + box.bottom - ih) / 2.0f;
        hud::Icon(5, kLockIcon, RECTF{x, x + iw, y, y + ih});
    };
    // A held gem: its icon in the box; its name and quality colour for the label.
    auto gemInHole = [&](unsigned int nBox, const char* pszRow, const char*& pszText, uint32_t& dwColor) {
        // The table is used without a null check: callers pass a row from GemRow, which returns
        // one just when the goods table exists.
        hud::Icon(static_cast<unsigned>(pGoods->cellToInt32(pszRow, "imagesetid")),
                  static_cast<unsigned>(pGoods->cellToInt32(pszRow, "iconid")) & 0xFFFFu, hud::Rect(this, nBox));
        pszText = Text(pGoods->cellToInt32(pszRow, "nameid"));
        dwColor = ListQualityColor(pGoods->cellToInt32(pszRow, "pinzhi"), 0xFFCBBEAA);
    };
    char sz[128];
    for (int i = 0; i < kHoles; ++i) {
        const unsigned int nFrame = 2000u + 100u * static_cast<unsigned>(i);
        const char* pszText = "";
        uint32_t dwColor = 0xFFCBBEAA;
        if (HoleOpen(i + 1)) {
            const char* pszRow = HoleHoldsGem(i + 1) ? GemRow(g->getEGP(EGP_HOLE_GEM_1 + i)) : nullptr;
            if (pszRow) {
                gemInHole(nFrame + 2, pszRow, pszText, dwColor);
            } else {
                hud::Icon(5, kEmptySocketIcon, hud::Rect(this, nFrame + 2));
                pszText = Text(30221);
                dwColor = 0xFFCBBEAA;
            }
        } else {
            lockIcon(hud::Rect(this, nFrame + 2));
            if (nCounter > 0) {
                FormatCut(sz, sizeof(sz), Text(30340), m_nOpenLevels[3 - nCounter]);
                // The text points into the shared buffer, so SetLabel has to take it in this same
                // pass, before the next locked hole overwrites it.
                pszText = sz;
                dwColor = 0xFFFF6A4A;
                --nCounter;
            }
        }
        SetLabel(this, nFrame + 1, pszText, dwColor);
    }
    const char* pszText = "";
    uint32_t dwColor = 0xFFCBBEAA;
    // Three states, as with the numbered holes: locked with no text, filled with the gem's name,
    // or open and empty with a text and colour of its own.
    if (!HoleOpen(kWeaponHole)) {
        lockIcon(hud::Rect(this, 2602));
    } else if (const char* pszRow = HoleHoldsGem(kWeaponHole) ? GemRow(g->getEGP(EGP_HOLE_WEAPEAN)) : nullptr) {
        gemInHole(2602, pszRow, pszText, dwColor);
    } else {
        hud::Icon(5, kEmptySocketIcon, hud::Rect(this, 2602));
        pszText = Text(30635);
        dwColor = 0xFFFF9900;
    }
    SetLabel(this, 2601, pszText, dwColor);
    // The inlay effect, once.
    if (m_effect.dwTimes == 0 && ((m_nEffectHole >= 1 && m_nEffectHole <= kHoles) || m_nEffectHole == kWeaponHole)) {
        m_effect.dwCurTime += vx::time::GetTimeElapse();
        // Finds the gem box from the hole number: hole 3 is 2202, the weapon hole 2602. The
        // animation is placed 24 units beyond the box's corner on both axes.
        const unsigned int nBox =
            m_nEffectHole == kWeaponHole ? 2602u : 2002u + 100u * static_cast<unsigned>(m_nEffectHole - 1);
        const RECTF rc = hud::Rect(this, nBox);
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left - 24.0f, rc.top - 24.0f, m_effect, 0xFFFFFFFFu, 1.0f);
    }
}

void CXiangQianPage::DrawDetail()
{
    vx::ui::TypeFont* pFont = Font();
    if (!pFont) {
        return;
    }
    const float fs = FontHeight(pFont);
    const RECTF box = hud::Rect(this, 4000);
    float y = box.bottom - fs - 5.0f;
    pFont->BeginRenderText();
    for (const DescLine& line : m_detail) {
        // No clipping is set up here, so the loop itself stops at the lower edge of the box; lines
        // that do not fit are left out.
        if (y < box.top) {
            break;
        }
        for (const tagDescContent& r : line) {
            pFont->RenderText(box.left + 5.0f + static_cast<float>(r.x), y, r.text.c_str(), r.color, 1.0f);
        }
        y -= fs + 5.0f;
    }
    pFont->EndRenderText();
}

void CXiangQianPage::Render()
{
    if (!IsVisible() || !Main()) {
        return;
    }
    const CGoods* g = HeldGoods();
    // Tested on each frame before drawing, since the steps below use the goods without further
    // checks.
    if (!g) {
        Close();
        return;
    }
    SetControlShow();
    AutoMove();
    // The list follows the bag and the hole; it is rebuilt only when either changed.
    if (!m_bDescMode && (m_nListHole != m_nSelectedHole || m_nListStamp != BagStamp())) {
        // Passing false keeps the scroll position and the picked stone. The hole is compared
        // first, so the walk through the bag for the stamp is needed just when the hole is
        // unchanged.
        FreshStoneList(false);
    }
    DrawBackGround();
    if (m_bDescMode) {
        DrawDescription();
    } else {
        DrawStoneList();
    }
    RenderStoneInHole();
    DrawControl();
    if (m_bDescMode) {
        // Drawn after the controls so that the icon lies on top of its box; in list mode that box
        // is hidden and the icon is left out.
        GameManager::GetInstance()->RenderGoodsAndPinzhiBg(hud::Rect(this, 1102), g->GetOrigName(), 5, 0xFFFFFFFF);
    }
    DrawDetail();
    DrawForeground();
}
