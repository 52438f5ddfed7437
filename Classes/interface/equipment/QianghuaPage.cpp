// The strengthen page's bonus and cost look-ups (also used by the description
// builders and the inheritance page), and its two description-line builders.
//   Rules: GetCurPinZhiLevelAdd, GetUpgradeExpend
//   Lines: SetGoodDescLineInfoLeft, SetGoodDescLineInfoRight, ClearDescContent
//   Frame and touches: Create, the touch handlers, AutoMove, Render
//   Opening, steps and runs: Open, Close, FreshGoodInfo, HandleInput, the
//   Touch* steps, StartRun, ContinueQianghua, the box callbacks

#include "interface/equipment/QianghuaPage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/equipment/QiangHuaMsgBoxPage.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/login/NewCreateRolePage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "utility/HeldInt.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxUIManager.h"

// Bonus at the item's present level, used for the present attributes. Without a main player both
// outputs keep the caller's values; otherwise they are zeroed first, so a level of 0 or below, or
// a missing table, yields no bonus.
void CQianghuaPage::GetCurPinZhiLevelAdd(float& fRate, int nLevel, int nQuality, int& nFlat)
{
    (void)nQuality;  // the bonus does not depend on the quality
    if (!gm::GetMainPlayer()) {
        return;
    }
    fRate = 0.0f;
    nFlat = 0;
    const zConfigTable* pTable = GetEquipUpgradexpandTable();
    if (nLevel <= 0 || !pTable) {
        return;
    }
    const uint32_t dwRow = static_cast<uint32_t>(nLevel);
    // The cell counts ten-thousandths: 1500 becomes a rate of 0.15. The flat part below is taken
    // as it stands.
    fRate = static_cast<float>(pTable->cellToInt32(dwRow, "propery")) / 10000.0f;
    nFlat = pTable->cellToInt32(dwRow, "basepropery");
}

namespace {

// A factor as the cost rule counts it: tenths, printed and read back whole
// (held within 32 bits: a table may hold any number).
int64_t Tenths(float f)
{
    // A factor of 1.25 becomes 12.5, prints as "12.50000" and reads back as 12: what lies below a
    // tenth is dropped.
    const float t = f * 10.0f;
    // A very large factor overflows to infinity here. Printed, it would have no digits and read
    // back as 0, so the limit is picked by sign instead.
    if (std::isinf(t)) {
        return t > 0.0f ? INT32_MAX : INT32_MIN;
    }
    char sz[512];
    // Rounding to five places before the fraction is cut lifts a float such as 11.999999 to
    // "12.00000", which reads 12 rather than 11.
    std::snprintf(sz, sizeof(sz), "%.5f", static_cast<double>(t));
    const long long n = std::strtoll(sz, nullptr, 10);
    return std::clamp<long long>(n, INT32_MIN, INT32_MAX);
}

// a x b, held at the 64-bit limits.
int64_t TimesHeld(int64_t a, int64_t b)
{
    int64_t r = 0;
    // After an overflow r holds a wrapped value and must not be used. Neither operand can be 0
    // then, so differing signs mean the true product was negative.
    if (__builtin_mul_overflow(a, b, &r)) {
        return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    }
    return r;
}

}  // namespace

// Costs, odds and bonuses of the step that reaches nLevel; the callers here pass the current level
// plus one. A row of the cost table gives base values, and three factors from the parameter table
// scale money, gold and runes. Without a main player no output is written, so callers must
// initialise them.
void CQianghuaPage::GetUpgradeExpend(int& nMoney, int& nGold, int& nOdds, int& nFailUpgrade, float& fPropery,
                                     int nLevel, int nQuality, int& nBasePropery, int nLevelCap,
                                     std::string& strRuneName, int& nRuneNameID, int& nRuneCount, int nPosition,
                                     bool bGoldToMoney)
{
    if (!gm::GetMainPlayer()) {
        return;
    }
    // Negative levels are raised to 0, as the value becomes an unsigned row number below.
    nLevel = std::max(nLevel, 0);
    const zConfigTable* pCost = GetEquipUpgradexpandTable();
    const zConfigTable* pParam = GetConsumeParam_QiangHua();
    if (!pCost || !pParam) {
        // The -1 fails the "> 0" tests that print cost lines. Cast to uint32_t in the
        // affordability tests it becomes 4294967295, far more than a step would cost.
        nMoney = nGold = -1;
        nOdds = nFailUpgrade = nBasePropery = nRuneNameID = nRuneCount = 0;
        fPropery = 0.0f;
        strRuneName.clear();
        return;
    }
    // Levels past the cap read the cap's row, and the limit is never under 20. With cap 20, level
    // 23 reads row 20; with cap 40 it reads row 23.
    const uint32_t dwRow = static_cast<uint32_t>(std::min(nLevel, std::max(nLevelCap, 20)));
    // The factors are looked up by the level cap, not by the level being reached.
    const uint32_t dwCap = static_cast<uint32_t>(nLevelCap);
    char szPos[32];
    // Position 3 selects the column "mountpos_3".
    std::snprintf(szPos, sizeof(szPos), "mountpos_%d", nPosition);
    static const char* const kQuality[5] = {"white", "blue", "purple", "orange", "red"};
    const float u = pParam->cellToFloat(dwCap, "upgrade");
    const float p = pParam->cellToFloat(dwCap, szPos);
    // A quality outside 0-4 names no column: its factor reads 0.
    const float q = nQuality >= 0 && nQuality <= 4 ? pParam->cellToFloat(dwCap, kQuality[nQuality]) : 0.0f;

    nMoney = pCost->cellToInt32(dwRow, "cmoney");
    nGold = pCost->cellToInt32(dwRow, "cgold");
    // The cell counts hundredths of a percent: 8550 gives 85, with the fraction cut by the integer
    // division.
    nOdds = pCost->cellToInt32(dwRow, "odds") / 100;
    nFailUpgrade = pCost->cellToInt32(dwRow, "fail_upgrade");
    // Still raw ten-thousandths; the division at the end of the method turns it into a rate.
    fPropery = static_cast<float>(pCost->cellToInt32(dwRow, "propery"));
    nBasePropery = pCost->cellToInt32(dwRow, "basepropery");
    nRuneCount = pCost->cellToInt32(dwRow, "fuwen");
    strRuneName = pCost->cell(dwRow, "fuwenoriname");
    // Without a rune name or goods table the caller's value stays.
    const zConfigTable* pGoods = GetGoodsTable();
    // The callers here start the id at 0, so a step without a rune name fails their test for an id
    // of at least 1.
    if (!strRuneName.empty() && pGoods) {
        nRuneNameID = pGoods->cellToInt32(strRuneName.c_str(), "nameid");
    }
    if (bGoldToMoney && nGold > 0) {
        // Adds the gold's worth to the money before the factors apply, so both parts are scaled:
        // 1000 money, 5 gold and a rate of 200 give 2000. The gold cost itself is not cleared.
        nMoney = HeldInt(static_cast<double>(nMoney) +
                         static_cast<double>(TimesHeld(nGold, pCost->cellToInt32(dwRow, "cgoldtomoney"))));
    }
    // Factors 1.2, 1.0 and 1.5 turn 1000 money into 1800. A quality without a column has q = 0 and
    // so makes money and gold 0.
    nMoney = HeldInt(q * (p * (u * static_cast<float>(nMoney))));
    nGold = HeldInt(q * (p * (u * static_cast<float>(nGold))));
    // Runes use whole tenths, unlike money and gold. Factors 1.2, 1.0 and 1.5 count as 12 x 10 x
    // 15 = 1800; divided by 1000 that is 1.8, and a base of 5 runes gives 9.
    const int64_t nFactors = TimesHeld(TimesHeld(Tenths(u), Tenths(p)), Tenths(q));
    const float fRunes = static_cast<float>(nFactors) / 1000.0f * static_cast<float>(nRuneCount);
    // A step costs at least one rune even when the table or a factor says 0. Only the
    // missing-table exit above reports 0 runes.
    nRuneCount = std::max(HeldInt(fRunes), 1);
    // Brings the rate to the same scale as GetCurPinZhiLevelAdd, so AttributeLines can take either
    // one.
    fPropery /= 10000.0f;
}

// ---- Description lines ----

namespace {

using Run = CQianghuaPage::tagDescContent;
using Line = CQianghuaPage::DescLine;
using Lines = CQianghuaPage::Description;

constexpr uint32_t kPlain = 0xFFD8CAB4;
constexpr uint32_t kValue = 0xFF4EE0DE;
constexpr uint32_t kBonus = 0xFFA3CC00;
constexpr uint32_t kNote = 0xFFD47C25;
constexpr uint32_t kRed = 0xFFFF0000;

// Base attributes the boxes list, with their labels.
struct Attribute {
    // The property id is tested with checkEGP before it is read; the label is a text id for
    // hud::Text.
    int property;
    int label;
};
// The order here is the order of the lines in the boxes.
const Attribute kAttributes[6] = {{EGP_BASEATTACKADD, 30050}, {EGP_BASEDEFENSEADD, 30051}, {EGP_BASEHP, 30052},
                                  {EGP_BASEMP, 30333},        {EGP_BASE_HPRECOVER, 30332}, {EGP_BASE_MPRECOVER, 30330}};

// One builder's scratch run and line: fields not set keep the last run's.
struct Builder {
    // Deliberately survives Add and Finish: a run added without a size takes the size of the run
    // before it.
    Run run;
    Line line;
    void Add(const char* pszText, uint32_t dwColor, int x, int nSize = -1)
    {
        // Type 1 marks text; DrawBox draws type 0 as an icon.
        run.type = 1;
        run.text = pszText ? pszText : "";
        run.color = dwColor;
        run.x = x;
        // The default of -1 means "keep the size". DrawNameBlock draws size 1 at full scale and
        // other sizes at 0.8.
        if (nSize >= 0) {
            run.size = nSize;
        }
        line.push_back(run);
    }
    void Finish(Lines& a) { Finish(&a, nullptr); }
    void Finish(Lines& a, Lines& b) { Finish(&a, &b); }
    void Finish(Lines* a, Lines* b)
    {
        // Each list gets its own copy of the line. The scratch line is then emptied, even when it
        // was stored nowhere, so the next Add starts a new one.
        if (a) a->push_back(line);
        if (b) b->push_back(line);
        line.clear();
    }
};

// Without a font the widths are 0, so the builders still fill their lists, with runs starting at
// or near the left edge.
float Width(vx::ui::TypeFont* pFont, const char* psz) { return pFont && psz ? pFont->GetWidthFromString(psz) : 0.0f; }
float RichWidth(vx::ui::TypeFont* pFont, const char* psz) { return pFont && psz ? pFont->GetRichTextWidth(psz) : 0.0f; }

uint32_t QualityColor(const CGoods* g)
{
    static const uint32_t kColors[5] = {0xFFD8CAB4, 0xFF0096FF, 0xFFE300E6, 0xFFFF7800, 0xFFFF0000};
    // An item lacking the attribute is shown in the plain colour, while a present value outside 0
    // to 4 is shown in white.
    if (!g->checkEGP(EGP_PINZHI)) {
        return kPlain;
    }
    const int q = static_cast<int>(g->getEGP(EGP_PINZHI));
    return q >= 0 && q <= 4 ? kColors[q] : 0xFFFFFFFF;
}

// The bonus of a base attribute v at a strengthen level.
int Bonus(uint32_t v, float fRate, int nFlat) { return nFlat + static_cast<int>(static_cast<float>(v) * fRate); }

// The attribute lines of one box: label and value, then the bonus run when
// bAlways or the bonus is above 0.
void AttributeLines(const CGoods* g, vx::ui::TypeFont* pFont, float fRate, int nFlat, bool bAlways, Builder& b,
                    Lines& count, Lines& box)
{
    char sz[1024];
    for (const Attribute& a : kAttributes) {
        // Attributes the item lacks produce no line, so the number of lines varies per item.
        if (!g->checkEGP(a.property)) {
            continue;
        }
        const uint32_t v = g->getEGP(a.property);
        FormatCut(sz, sizeof(sz), "%s+%d", hud::Text(a.label), static_cast<int>(v));
        b.Add(sz, kValue, 0);
        // With a value of 100, a rate of 0.15 and a flat part of 5 the bonus is 5 + 15 = 20. The
        // scaled part is cut to a whole number before the flat part is added.
        const int nBonus = Bonus(v, fRate, nFlat);
        if (bAlways || nBonus > 0) {
            // Must be measured before sz is reused for the bonus text: the bonus starts 20 units
            // after the end of label and value.
            const int x = static_cast<int>(RichWidth(pFont, sz) + 20.0f);
            FormatCut(sz, sizeof(sz), "+%d", nBonus);
            b.Add(sz, kBonus, x);
        }
        // The line goes into the counting list as well as the drawn one, since the scroll code
        // takes its line total from the former.
        b.Finish(count, box);
    }
}

}  // namespace

// Leaves m_current, m_after and m_info alone, the three lists DrawLineBoxes draws.
void CQianghuaPage::ClearDescContent()
{
    m_title.clear();
    m_count.clear();
    m_spare.clear();
    m_infoCount.clear();
}

// Builds the name block, the present attributes and those after the next step. The lists are
// emptied and the sums zeroed first, so an unknown item leaves them blank. "count" collects the
// lines of both attribute boxes, and its size drives the left scroller. m_nLevelCap must already
// be set for this item.
void CQianghuaPage::SetGoodDescLineInfoLeft(const char* pszGoodsID, Description& title, Description& count,
                                            Description& current, Description& after, unsigned int& nSumA,
                                            unsigned int& nSumB)
{
    title.clear();
    count.clear();
    current.clear();
    after.clear();
    nSumA = nSumB = 0;
    GameManager* gm = GameManager::GetInstance();
    CPlayer* pMain = gm->GetMainPlayer();
    if (!pMain || !pszGoodsID || !*pszGoodsID) {
        return;
    }
    const CGoods* g = pMain->GetGoodsByID(pszGoodsID);
    if (!g) {
        return;
    }
    // Half the money spent, cut to a whole number, plus price times amount: 1001 spent, price 20
    // and amount 3 give 500 + 60 = 560.
    nSumA = static_cast<unsigned int>(static_cast<double>(g->getEGP(EGP_ALL_CAST_MONEY)) * 0.5) +
            g->getEGP(EGP_PRICE) * g->getEGP(EGP_CURRENTACCOUNT);
    // The half is cut before it is multiplied: 101 gold spent and an amount of 3 give 50 x 3 =
    // 150.
    nSumB = g->getEGP(EGP_CURRENTACCOUNT) * static_cast<unsigned int>(static_cast<double>(g->getEGP(EGP_ALL_CAST_GOLD)) * 0.5);
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    char sz[1024];
    Builder b;

    // Name, "+level" and the cap.
    FormatCut(sz, sizeof(sz), "%s", hud::Text(static_cast<int>(g->GetGoodsNameID())));
    // Running offset that sets name, level and cap side by side. DrawNameBlock adds it to the
    // start of the centred line.
    float x = Width(pFont, sz);
    b.Add(sz, QualityColor(g), 0, 1);
    const int nLevel = static_cast<int>(g->getEGP(EGP_GOODSLEVEL));
    if (g->checkEGP(EGP_GOODSLEVEL) && nLevel != 0) {
        FormatCut(sz, sizeof(sz), "+%d", nLevel);
        b.Add(sz, 0xFFCBBEAA, static_cast<int>(x), 1);
        x += Width(pFont, sz);
    }
    // The text itself is the format here and receives the level cap as its argument.
    FormatCut(sz, sizeof(sz), hud::Text(30864), m_nLevelCap);
    b.Add(sz, 0xFFFFCC33, static_cast<int>(x), 0);
    b.Finish(title);
    // Power, grade, level limit, profession.
    FormatCut(sz, sizeof(sz), "%s:+%d", hud::Text(30000), static_cast<int>(g->GetGoodsPower()));
    b.Add(sz, 0xFFD835D6, 0, 2);
    b.Finish(title);
    struct Grade {
        int text;
        uint32_t color;
    };
    static const Grade kGrades[6] = {{10976, kPlain},      {10976, kPlain},      {10977, 0xFF0096FF},
                                     {10978, 0xFFE300E6}, {10979, 0xFFFF7800}, {10980, 0xFFFF0000}};
    const uint32_t dwGrade = g->getEGP(EGP_QUALITY);
    // Grade 0 and grades above 5 fall back to entry 0, which equals entry 1, so the array is not
    // read out of range.
    const Grade& grade = dwGrade >= 1 && dwGrade <= 5 ? kGrades[dwGrade] : kGrades[0];
    FormatCut(sz, sizeof(sz), "%s", hud::Text(10975));
    b.Add(sz, kPlain, 0, 2);
    // Size 2 runs are drawn at 0.8, so the width measured at full scale is reduced to match.
    const int nGradeX = static_cast<int>(0.8f * Width(pFont, hud::Text(10975)));
    FormatCut(sz, sizeof(sz), "%s", hud::Text(grade.text));
    b.Add(sz, grade.color, nGradeX, 2);
    b.Finish(title);
    if (g->checkEGP(EGP_LEVELLIMIT)) {
        FormatCut(sz, sizeof(sz), hud::Text(30168), static_cast<int>(g->getEGP(EGP_LEVELLIMIT)));
        b.Add(sz, kPlain, 0, 2);
        b.Finish(title);
    }
    // Stands when the item names no profession or the role page is unavailable; otherwise the
    // role's name replaces it.
    std::string strOcc = hud::Text(30210);
    const uint32_t dwOcc = g->getEGP(EGP_OCC);
    CInterface* pTable = gm->GetInterface();
    if (g->checkEGP(EGP_OCC) && dwOcc != 0 && pTable && pTable->GetNewCreateRolePage()) {
        CNewCreateRolePage* pCreate = pTable->GetNewCreateRolePage();
        CNewCreateRolePage::tagNewRoleInfo info;
        pCreate->GetModelInfo(static_cast<int>(dwOcc), info);
        strOcc = pCreate->GetRoleOccName(info, 0);
    }
    FormatCut(sz, sizeof(sz), hud::Text(30209), strOcc.c_str());
    b.Add(sz, kPlain, 0, 2);
    b.Finish(title);

    // Present attributes.
    b.Add(hud::Text(30352), kPlain, 0);
    b.Finish(count, current);
    float fRate = 0.0f;
    int nFlat = 0;
    // The bonus of the level already reached. The lines built from it leave out a bonus that is
    // not above 0.
    GetCurPinZhiLevelAdd(fRate, nLevel, static_cast<int>(g->getEGP(EGP_PINZHI)), nFlat);
    AttributeLines(g, pFont, fRate, nFlat, false, b, count, current);

    // After the next step, below the cap only.
    if (static_cast<uint32_t>(nLevel) >= static_cast<uint32_t>(m_nLevelCap)) {
        // At the cap "after" stays empty and "count" holds the present attributes only. The
        // unsigned comparison also sends a negative level here.
        return;
    }
    b.Add("", kPlain, 0);
    // This blank spacer belongs to the present box; the heading that follows opens the other one.
    b.Finish(count, current);
    b.Add(hud::Text(30343), kPlain, 0);
    b.Finish(count, after);
    int nMoney = 0, nGold = 0, nOdds = 0, nFail = 0, nRuneID = 0, nRunes = 0;
    std::string strRune;
    // Reset because GetUpgradeExpend can return without writing its outputs, and these still hold
    // the present level's bonus.
    fRate = 0.0f;
    nFlat = 0;
    // The level is below the cap here, so the target level is at most the cap. Only the rate and
    // the flat bonus are used from this call.
    GetUpgradeExpend(nMoney, nGold, nOdds, nFail, fRate, nLevel + 1, static_cast<int>(g->getEGP(EGP_PINZHI)), nFlat,
                     m_nLevelCap, strRune, nRuneID, nRunes, static_cast<int>(g->getEGP(EGP_EQUIPPOS)), false);
    // Here a bonus of 0 is shown too, as "+0", so each listed attribute has its value after the
    // step.
    AttributeLines(g, pFont, fRate, nFlat, true, b, count, after);
}

// Builds the rule and cost lines, and also stores what the rest of the page runs on: the odds
// text, the next step's costs, the rune to spend and whether the rune button shows. An early
// return, also the one at the cap, leaves those members as they were.
void CQianghuaPage::SetGoodDescLineInfoRight(const char* pszGoodsID, Description& spare, Description& infoCount,
                                             Description& info, unsigned int& nSumA, unsigned int& nSumB)
{
    spare.clear();
    infoCount.clear();
    info.clear();
    nSumA = nSumB = 0;
    GameManager* gm = GameManager::GetInstance();
    CPlayer* pMain = gm->GetMainPlayer();
    if (!pMain || !pszGoodsID || !*pszGoodsID || !GetLimitTable()) {
        return;
    }
    const CGoods* g = pMain->GetGoodsByID(pszGoodsID);
    if (!g) {
        return;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    CInterface* pTable = gm->GetInterface();
    vx::ui::Window* pBox = GetControl(2102);
    // The wrapping width for the rule texts; without the control it is 0.
    const float fBoxWidth = pBox ? hud::Width(hud::Rect(pBox)) : 0.0f;
    char sz[1024];
    Builder b;
    // The rich text 30353, a line per started piece, into both lists.
    auto richLines = [&]() {
        // Without the description page the rich text is left out and the remaining lines are still
        // built.
        CGoodDesc2Page* pDesc = pTable ? pTable->GetGoodDesc2Page() : nullptr;
        if (!pDesc) {
            return;
        }
        std::vector<CGoodDesc2Page::tagstringAndColor> pieces;
        pDesc->StringChange(hud::Text(30353), pieces, 1, 0.0f, 0.0f, fBoxWidth, 0.8f);
        for (const auto& piece : pieces) {
            // A piece that starts a line first closes the one before it. The emptiness test keeps
            // the very first piece from producing a blank line.
            if (piece.newLine && !b.line.empty()) {
                b.Finish(infoCount, info);
            }
            b.Add(piece.text.c_str(), piece.color, static_cast<int>(piece.x));
        }
        // No further piece follows to close the last line, so it is closed here.
        if (!b.line.empty()) {
            b.Finish(infoCount, info);
        }
    };

    const int nLevel = static_cast<int>(g->getEGP(EGP_GOODSLEVEL));
    // At the cap there is no next step, so only explanatory text is built and no cost is computed.
    if (static_cast<uint32_t>(nLevel) >= static_cast<uint32_t>(m_nLevelCap)) {
        b.Add(hud::Text(30346), 0xFFC3742C, 0);
        // Headings go to the counting list alone and so are not drawn with m_info in control 2102.
        b.Finish(infoCount);
        std::vector<std::string> pieces;
        if (pFont) {
            pFont->SplitText(hud::Text(32010), fBoxWidth, pieces, 0.8f);
        }
        for (const std::string& piece : pieces) {
            b.Add(piece.c_str(), kPlain, 0);
            b.Finish(infoCount, info);
        }
        richLines();
        return;
    }

    const int nQuality = static_cast<int>(g->getEGP(EGP_PINZHI));
    const int nPos = static_cast<int>(g->getEGP(EGP_EQUIPPOS));
    int nMoney = 0, nGold = 0, nOdds = 0, nFail = 0, nFlat = 0, nRuneID = 0, nRunes = 0;
    float fRate = 0.0f;
    std::string strRune;
    GetUpgradeExpend(nMoney, nGold, nOdds, nFail, fRate, nLevel + 1, nQuality, nFlat, m_nLevelCap, strRune, nRuneID,
                     nRunes, nPos, false);
    b.Add(hud::Text(30344), kNote, 0);
    FormatCut(sz, sizeof(sz), "%d%%", nOdds);
    b.Add(sz, 0xFFF3CE9F, static_cast<int>(Width(pFont, hud::Text(30344)) + 5.0f));
    b.Finish(infoCount);
    // Taken now because sz is reused below; DrawInfo puts this string, such as "85%", into the
    // odds line.
    m_strOdds = sz;
    m_nNextMoney = nMoney;
    m_nNextGold = nGold;
    m_nNextRunes = nRunes;

    b.Add(hud::Text(30346), 0xFFC3742C, 0);
    b.Finish(infoCount);
    richLines();
    b.Add("", kPlain, 0);
    b.Finish(infoCount);

    // VIP protection.
    const zConfigTable* pVip = GetVipFunctionTable();
    // A missing table yields level 0, which every player reaches, so the protected text is chosen.
    const uint32_t dwVipLevel = pVip ? pVip->cellToUInt32(13u, "vip_level") : 0;
    if (pMain->GetVipLevel() >= dwVipLevel) {
        const char* pszFirst = hud::Text(30356);
        b.Add(pszFirst, kNote, 0);
        int nMoney2 = 0, nGold2 = 0, nOdds2 = 0, nFail2 = 0, nFlat2 = 0, nRuneID2 = 0, nRunes2 = 0;
        float fRate2 = 0.0f;
        std::string strRune2;
        // Same arguments as the call above, so the same results; only the fail_upgrade value is
        // used, as the number in this sentence.
        GetUpgradeExpend(nMoney2, nGold2, nOdds2, nFail2, fRate2, nLevel + 1, nQuality, nFlat2, m_nLevelCap, strRune2,
                         nRuneID2, nRunes2, nPos, false);
        // m_info is drawn at 0.8, so the offsets of the number and of the text after it use widths
        // scaled by the same factor.
        const int x = static_cast<int>(0.8f * Width(pFont, pszFirst));
        FormatCut(sz, sizeof(sz), "%d", nFail2);
        b.Add(sz, kPlain, x);
        b.Add(hud::Text(30433), kNote, static_cast<int>(static_cast<float>(x) + 0.8f * Width(pFont, sz)));
    } else {
        b.Add(hud::Text(120342), kNote, 0);
    }
    b.Finish(infoCount, info);

    // Costs.
    b.Add("", kPlain, 0);
    b.Finish(infoCount);
    b.Add(hud::Text(30354), kNote, 0);
    b.Finish(infoCount);
    if (nMoney > 0) {
        FormatCut(sz, sizeof(sz), hud::Text(32000), hud::Text(30110), nMoney);
        // Red marks a cost the player cannot meet. The cast is harmless because the cost is above
        // 0 in this branch.
        b.Add(sz, pMain->GetMoney() < static_cast<uint32_t>(nMoney) ? kRed : kPlain, 0);
        b.Finish(infoCount);
    }
    if (nGold > 0) {
        FormatCut(sz, sizeof(sz), hud::Text(32000), hud::Text(30355), nGold);
        b.Add(sz, pMain->GetGold() < static_cast<uint32_t>(nGold) ? kRed : kPlain, 0);
        b.Finish(infoCount);
    }
    vx::ui::Window* pRuneButton = GetControl(3000);
    if (pRuneButton) {
        // Hidden first and shown again only for a step with a rune, so the state from an earlier
        // refresh does not linger.
        pRuneButton->ShowWindow(false);
    }
    // With the tables present a step needs at least one rune, so in practice the rune's name id
    // decides.
    if (nRunes >= 1 && nRuneID >= 1) {
        b.Add(hud::Text(30186), kNote, 0);
        b.Finish(infoCount);
        FormatCut(sz, sizeof(sz), hud::Text(30187), hud::Text(nRuneID), nRunes);
        b.Add(sz, pMain->GetGoodsAmountInBags(strRune.c_str()) < nRunes ? kRed : kPlain, 0);
        b.Finish(infoCount);
        // Read later by the rune steps and by ContinueQianghua. A step without a rune leaves the
        // earlier values; opening the page for an item clears them.
        m_nRuneNameID = nRuneID;
        m_nRuneCount = nRunes;
        m_strRuneName = strRune;
        if (pRuneButton) {
            pRuneButton->ShowWindow(true);
        }
    }
    // The amounts CanPayGoldStep and GoldShortfall compare with the player's money and gold.
    m_nStepMoney = nMoney;
    m_nStepGold = nGold;
}

// ---- Frame and touches ----

namespace {

// The builders measure with this same font index, so the stored offsets fit the drawn text.
vx::ui::TypeFont* Font0() { return vx::ui::Manager::GetInstance()->GetTypeFont(0); }
float FontHeight(vx::ui::TypeFont* pFont) { return pFont ? static_cast<float>(pFont->GetFontSize()) : 20.0f; }
// Must equal the line advance in DrawBox, or the scroll range would not match the drawn lines. A
// font size of 20 gives 25.
float LineStep() { return FontHeight(Font0()) + 5.0f; }

// Box 2200 draws every run as text at 1.0 with RenderTextEx; the others draw
// text at the box's scale and icons font height square.
void DrawBox(vx::ui::TypeFont* pFont, const CQianghuaPage::Description& lines, const RECTF& box, int nClip,
             float fScale, bool bEx)
{
    const float fs = FontHeight(pFont);
    vx::graphics::BeginClipRectRender(&box, nClip);
    // y grows upward, so the first line starts 35 under the top and later ones go down: in a box
    // 300 high with a font size of 20 the lines sit at 265, 240, 215.
    float y = hud::Height(box) - 35.0f;
    for (const auto& line : lines) {
        for (const auto& run : line) {
            const float x = static_cast<float>(run.x) + 15.0f;
            if (bEx) {
                pFont->BeginRenderText();
                pFont->RenderTextEx(x, y, run.text.c_str(), run.color, 1.0f);
                pFont->EndRenderText();
            } else if (run.type == 0) {
                hud::Icon(static_cast<unsigned int>(run.imageSetId), static_cast<unsigned int>(run.iconId),
                          RECTF{x, x + fs, y, y + fs}, 0xFFFFFFFFu);
            } else {
                pFont->BeginRenderText();
                pFont->RenderText(x, y, run.text.c_str(), run.color, fScale);
                pFont->EndRenderText();
            }
        }
        y -= fs + 5.0f;
    }
    vx::graphics::EndClipRectRender();
}

}  // namespace

namespace {

// Goods id of the rune in the price table and in the purchase strings of BuyAndUp and BuyAndUpTen.
const char* const kRune = "qianghuafuwen";
const char* const kEffects[3] = {"particles_effect/qianghuachenggong.plist",
                                 "particles_effect/qianghuachenggong1.plist",
                                 "particles_effect/qianghuashibai.plist"};

using pages::Pages;
using pages::Main;
void Notice(int nID) { gm::TNotify(nID, "#00ccff", "", ""); }

CQianghuaPage* Page() { return pages::Get(&CInterface::GetQianghuaPage); }

CMsgBoxPage* Box() { return pages::Get(&CInterface::GetMsgBoxPage); }

// Null when the control is missing or is not a button, so callers have to test the result.
vx::ui::Button* ButtonOf(vx::ui::Dialog* p, unsigned int nID) { return dynamic_cast<vx::ui::Button*>(p->GetControl(nID)); }

using pages::Clicked;

int RunePrice()
{
    // Without the table a rune counts as costing 0, and the gold tests that multiply by it then
    // pass.
    const zConfigTable* pBuy = GetSimpleBuyTable();
    return pBuy ? pBuy->cellToInt32(kRune, "price") : 0;
}

int VipRow13(const char* pszColumn)
{
    const zConfigTable* pVip = GetVipFunctionTable();
    // A missing table reads as 0, which any VIP level meets. Callers that must refuse in that case
    // test the table themselves.
    return pVip ? pVip->cellToInt32(13u, pszColumn) : 0;
}

// A strengthen request; a uuid too long for the server's field is refused.
void Request(const CGoods* g, int a, int b, int nWay)
{
    CPlayer* pMain = Main();
    // nWay is 1 for payment in runes and 0 for money and gold. The two flags are 0, 0 for a single
    // step, 1, 1 for the first of a run and 1, 0 for those after it.
    const char* pszUUID = g ? g->GetUUID() : nullptr;
    if (!pMain || !pszUUID) {
        return;
    }
    // The longest id accepted has 63 bytes, which leaves room for a terminator in 64.
    if (std::strlen(pszUUID) >= 64) {
        vx::console::OutputEx(12, "strengthen: goods id of %zu bytes refused\n", std::strlen(pszUUID));
        return;
    }
    pMain->UpgradeGoods(pszUUID, a, b, nWay);
}

// The shared box with this page as parent.
void OpenBox(const char* pszText, E_MSGBOXTYPE eType, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo, unsigned int nYes,
             unsigned int nNo, unsigned int nTitle, MSGBOXCALLBACK pfnClose = nullptr)
{
    CMsgBoxPage* pBox = Box();
    if (!pBox) {
        return;
    }
    pBox->Open(pszText, eType, pfnYes, pfnNo, nYes, nNo, nTitle, false, false);
    pBox->SetParentDlg(Page());
    // Without pfnClose no close event is set here, so closing the box triggers nothing of this
    // page.
    if (pfnClose) {
        pBox->SetCloseEvent(pfnClose);
    }
}

// Toast 30190 with the rune's name.
void RuneToast(int nNameID)
{
    char sz[256];
    FormatCut(sz, sizeof(sz), hud::Text(30190), hud::Text(nNameID));
    std::vector<std::string> texts{sz};
    gm::TNoastL(texts, 0x00CCFF);
}

void RaisePage()
{
    CQianghuaPage* p = Page();
    // A page closed in the meantime is not brought back by a late cancel.
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

}  // namespace

CQianghuaPage::CQianghuaPage() : m_dwStartTime(static_cast<uint32_t>(std::time(nullptr))) {}

CQianghuaPage::~CQianghuaPage()
{
    for (vx::ui::ParticleSystemQuad*& p : m_pEffects) {
        if (p) {
            p->release();
            p = nullptr;
        }
    }
}

bool CQianghuaPage::Create(const char* pszFile)
{
    // The layout has to be loaded first, as everything below looks up its controls.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    for (unsigned int nID : {1100u, 1200u, 1300u, 2000u, 2100u, 2200u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->SetCanBeActive(false);
        }
    }
    if (vx::ui::Window* w = GetControl(1401)) {
        w->SetHorAlign(2);
    }
    // Start position of the scroller, the same formula as in FreshGoodInfo: a control 300 high
    // gives 270.
    m_leftScroll.scroll = static_cast<int>(hud::Height(hud::Rect(this, 1200)) - 30.0f);
    m_rightScroll.scroll = static_cast<int>(hud::Height(hud::Rect(this, 2200)) - 30.0f);
    for (int i = 0; i < 3; ++i) {
        // Effects already made are kept if Create runs again.
        if (!m_pEffects[i]) {
            m_pEffects[i] = vx::ui::ParticleSystemQuad::create(kEffects[i]);
        }
    }
    return true;
}

CGoods* CQianghuaPage::HeldGoods() const
{
    CPlayer* pMain = Main();
    // The item is looked up by id at each use and no pointer is kept. Once it has left the player
    // this returns null, on which the page closes itself.
    return pMain && !m_strGoodsID.empty() ? pMain->GetGoodsByID(m_strGoodsID.c_str()) : nullptr;
}

// Prepares the page for one item and shows it. An unknown id returns early, leaving the page and
// its previous item as they were.
void CQianghuaPage::Open(const char* pszUUID)
{
    PlayUiSoundEffect(1);
    CPlayer* pMain = Main();
    const CGoods* g = pMain && pszUUID && *pszUUID ? pMain->GetGoodsByID(pszUUID) : nullptr;
    if (!g) {
        return;
    }
    const int nLimit = static_cast<int>(g->getEGP(EGP_LEVELLIMIT));
    // Limits of 20 and below count as 20, so 0 gives 20 while 35 stays 35.
    m_nLevelCap = nLimit <= 20 ? 20 : nLimit;
    // The id and the cap must both be set before FreshGoodInfo, which finds the item by the one
    // and chooses its texts and costs by the other.
    m_strGoodsID = pszUUID;
    m_nSeenLevel = static_cast<int>(g->getEGP(EGP_GOODSLEVEL));
    m_notices.clear();
    hud::SetText(GetControl(1101), "");
    // Ends a run left over from an earlier opening; otherwise its remaining steps could be spent
    // on the new item.
    m_nRunLeft = 0;
    m_bContinue = false;
    // Cleared before the refresh, because at the cap or for a step without a rune the right-hand
    // builder would leave the previous item's values.
    m_nStepMoney = m_nStepGold = m_nRuneNameID = m_nRuneCount = 0;
    m_strRuneName.clear();
    m_nRunMode = kGoldRun;
    m_dwStartTime = vx::time::GetCurTime();
    FreshGoodInfo();
    vx::ui::Static::QueryStyleImageRectIndex(0, "IconGameMoney", m_wMoneyStyle);
    vx::ui::Static::QueryStyleImageRectIndex(0, "IconRMB", m_wGoldStyle);
    // Dark frames and boxes under the page's light texts.
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal2", m_wBoxStyle);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal9", m_wFrameStyle);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupStyle);
    if (vx::ui::Button* pTen = ButtonOf(this, 3001)) {
        // The table is tested separately because VipRow13 returns 0 without it, which would show
        // the button to everyone.
        const bool bShow =
            GetVipFunctionTable() && static_cast<int>(pMain->GetVipLevel()) >= VipRow13("show_vip_lev");
        pTen->ShowWindow(bShow);
        if (bShow) {
            pTen->Enable(true);
            pTen->SetCanBeActive(true);
        }
    }
    // Strengthening here is paid in runes only.
    for (unsigned int nID : {3003u, 3002u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->ShowWindow(false);
        }
    }
    Open();
}

// Shows the page again with its item and run state untouched.
void CQianghuaPage::Open() { BeginPopup(); }

void CQianghuaPage::Close()
{
    // The item id and the run counters are kept; the next opening for an item resets them.
    ShowWindow(false);
    m_notices.clear();
    hud::SetText(GetControl(1101), "");
}

void CQianghuaPage::FreshGoodInfo()
{
    if (!HeldGoods()) {
        return;
    }
    // The sums are only needed to satisfy the builders' signatures and are dropped here.
    unsigned int nSumA = 0, nSumB = 0;
    SetGoodDescLineInfoLeft(m_strGoodsID.c_str(), m_title, m_count, m_current, m_after, nSumA, nSumB);
    SetGoodDescLineInfoRight(m_strGoodsID.c_str(), m_spare, m_infoCount, m_info, nSumA, nSumB);
    m_strTitle = hud::Text(60014);
    // The number of lines may have changed, so both boxes return to their start position, and the
    // zero speed below stops a scroll still in motion.
    m_leftScroll.scroll = static_cast<int>(hud::Height(hud::Rect(this, 1200)) - 30.0f);
    m_rightScroll.scroll = static_cast<int>(hud::Height(hud::Rect(this, 2200)) - 30.0f);
    m_leftScroll.speed = m_rightScroll.speed = 0.0f;
}

void CQianghuaPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::HandleInput();
    // Tested before the buttons, so no step runs for an item the player no longer holds.
    if (!HeldGoods()) {
        Close();
        return;
    }
    using Step = void (CQianghuaPage::*)();
    const struct {
        unsigned int id;
        Step step;
    } kButtons[] = {{3000, &CQianghuaPage::TouchFuWenQiangHua},
                    {3001, &CQianghuaPage::TouchFuWenQiangHua10Time},
                    {3002, &CQianghuaPage::TouchJinBiQiangHua},
                    {3003, &CQianghuaPage::TouchJinBiQiangHua10Time}};
    for (const auto& b : kButtons) {
        if (Clicked(this, b.id)) {
            PlayUiSoundEffect(3);
            (this->*b.step)();
            // At most one button is served per call; the step may have closed the page or opened a
            // box.
            return;
        }
    }
    if (Clicked(this, 10000)) {
        // While a run has steps left, closing is refused until more than kCloseWait has passed
        // since the page was opened for the item; after that it is allowed even in mid-run.
        if (m_nRunLeft != 0 && vx::time::GetCurTime() <= m_dwStartTime + kCloseWait) {
            return;
        }
        PlayUiSoundEffect(2);
        Close();
    }
}

void CQianghuaPage::TouchFuWenQiangHua()
{
    CPlayer* pMain = Main();
    const CGoods* g = StepItem();
    if (!g) {
        return;
    }
    // pMain needs no test of its own: StepItem returns an item only when there is a main player.
    const int nHave = pMain->GetGoodsAmountInBags(m_strRuneName.c_str());
    if (nHave >= m_nRuneCount) {
        Request(g, 0, 0, 1);
        // Rebuilds the texts at once. When the item's level changes later, Render notices it and
        // refreshes again.
        FreshGoodInfo();
        return;
    }
    const int nPrice = RunePrice();
    // Widened before multiplying: 100000 runes at 30000 gold make 3000000000, too much for an int.
    const int64_t nTotal = static_cast<int64_t>(m_nRuneCount) * nPrice;
    if (static_cast<int64_t>(pMain->GetGold()) < nTotal) {
        char sz[512];
        FormatCut(sz, sizeof(sz), hud::Text(40161), m_nRuneCount, static_cast<int>(nTotal));
        OpenBox(sz, EMSG_OK, ExpendInfo, nullptr, 40155, 0, 40147);
        return;
    }
    CQiangHuaMsgBoxPage* pBuy = Pages() ? Pages()->GetQiangHuaMsgBoxPage() : nullptr;
    if (pBuy) {
        // Only the shortfall is offered: with 10 needed and 6 held the box opens at 4. OK leads to
        // BuyAndUp, which reads the number finally chosen.
        pBuy->Open(1, kRune, m_nRuneCount - nHave, BuyAndUp, nullptr, 0);
        pBuy->SetParam(g->GetUUID(), nullptr);
        // Makes the buying box raise this page again when it closes.
        pBuy->m_pReturnPage = this;
    }
}

// Runes for a full run, assuming each step succeeds and raises the level by one.
int CQianghuaPage::TenStepRunes(const CGoods* g)
{
    const int nLevel = static_cast<int>(g->getEGP(EGP_GOODSLEVEL));
    const int nQuality = static_cast<int>(g->getEGP(EGP_PINZHI));
    const int nPos = static_cast<int>(g->getEGP(EGP_EQUIPPOS));
    int nTotal = 0;
    for (int i = 1; i <= kRunSteps; ++i) {
        // Steps past the cap are priced at the cap. With cap 20 and level 17 the targets are 18,
        // 19, 20 and then 20 for the rest.
        const int nTarget = nLevel + i - 1 < m_nLevelCap ? nLevel + i : m_nLevelCap;
        int nMoney = 0, nGold = 0, nOdds = 0, nFail = 0, nFlat = 0, nRuneID = 0, nRunes = 0;
        float fRate = 0.0f;
        std::string strRune;
        GetUpgradeExpend(nMoney, nGold, nOdds, nFail, fRate, nTarget, nQuality, nFlat, m_nLevelCap, strRune, nRuneID,
                         nRunes, nPos, false);
        nTotal += nRunes;
    }
    return nTotal;
}

void CQianghuaPage::TouchFuWenQiangHua10Time()
{
    CPlayer* pMain = Main();
    const CGoods* g = HeldGoods();
    if (!g) {
        Close();
        return;
    }
    if (!GetVipFunctionTable()) {
        return;
    }
    const int nVip = static_cast<int>(pMain->GetVipLevel());
    // Two thresholds apply. With show_vip_lev 3 and vip_level 5, level 2 gets no reaction, level 4
    // gets the box offering the VIP page, and level 5 goes on.
    if (nVip < VipRow13("show_vip_lev")) {
        return;
    }
    const int nNeed = VipRow13("vip_level");
    if (nVip < nNeed) {
        char sz[256];
        FormatCut(sz, sizeof(sz), hud::Text(180497), nNeed);
        OpenBox(sz, EMSG_YESNO, QianHuaShowVipPage, QianHuaCancelShowVipPage, 180496, 30137, 30140);
        return;
    }
    const int nHave = pMain->GetGoodsAmountInBags(m_strRuneName.c_str());
    const int nPrice = RunePrice();
    const int nTotal = TenStepRunes(g);
    if (g->getEGP(EGP_GOODSLEVEL) >= static_cast<uint32_t>(m_nLevelCap)) {
        Notice(30418);
        return;
    }
    if (nHave < nTotal) {
        const int nMissing = nTotal - nHave;
        // Computed in 64 bits for the comparison with the player's gold; only the runes still
        // missing are counted.
        const int64_t nCost = static_cast<int64_t>(nMissing) * nPrice;
        char sz[512];
        FormatCut(sz, sizeof(sz), hud::Text(40153), nMissing, static_cast<int>(nCost));
        if (nCost > static_cast<int64_t>(pMain->GetGold())) {
            OpenBox(sz, EMSG_OK, ExpendInfo, nullptr, 40155, 0, 40147);
        } else {
            OpenBox(sz, EMSG_OK, BuyAndUpTen, nullptr, 40155, 0, 40147);
            if (CMsgBoxPage* pBox = Box()) {
                // The count travels to BuyAndUpTen as the raw bytes of an int, so the type on both
                // sides must stay the same.
                pBox->SetParamYes(&nMissing, static_cast<int>(sizeof(nMissing)));
            }
        }
        return;
    }
    if (nHave < m_nRuneCount) {
        RuneToast(m_nRuneNameID);
        return;
    }
    // With enough runes the run starts without a confirmation box. The argument is unused, as this
    // function doubles as a box callback.
    FuWen_QiangHua10Times(nullptr);
}

void CQianghuaPage::StartRun(int nMode)
{
    if (!Main()) {
        return;
    }
    if (const CGoods* g = HeldGoods()) {
        // The first step is sent right away; the others are sent one per call by ContinueQianghua.
        Request(g, 1, 1, nMode == kRuneRun ? 1 : 0);
        m_nRunMode = nMode;
        // One step has just gone out, so kRunSteps - 1 remain. A value above 0 also keeps the
        // strengthen buttons disabled.
        m_nRunLeft = kRunSteps - 1;
        FreshGoodInfo();
        m_bContinue = false;
    }
    // Raises the page even when the item is gone and nothing was sent.
    BeginPopup();
}

// Sends one further step of the run. Cap and payment are checked afresh each time, as earlier
// steps have changed both level and stock. A step that cannot be sent ends the run.
void CQianghuaPage::ContinueQianghua()
{
    CPlayer* pMain = Main();
    // Calls outside a run are ignored.
    if (!pMain || m_nRunLeft < 1 || m_nRunLeft > kRunSteps) {
        return;
    }
    const CGoods* g = HeldGoods();
    bool bSend = g != nullptr;
    // Cap first, then payment: only the first obstacle found is reported to the player.
    if (bSend && g->getEGP(EGP_GOODSLEVEL) >= static_cast<uint32_t>(m_nLevelCap)) {
        Notice(30418);
        bSend = false;
    } else if (bSend && m_nRunMode == kRuneRun) {
        if (pMain->GetGoodsAmountInBags(m_strRuneName.c_str()) < m_nRuneCount) {
            RuneToast(m_nRuneNameID);
            bSend = false;
        }
    } else if (bSend && !CanPayGoldStep(pMain)) {
        GoldShortfall();
        bSend = false;
    }
    if (bSend) {
        Request(g, 1, 0, m_nRunMode == kRuneRun ? 1 : 0);
        // Steps remain, so the run state is kept. After the last one control falls through to the
        // reset, just as after a refusal.
        if (--m_nRunLeft > 0) {
            return;
        }
    }
    // Zero steps left makes EnableButtons release the buttons on the next frame.
    m_nRunLeft = 0;
    m_bContinue = false;
    m_nRunMode = kGoldRun;
}

// Tells the player what is lacking for a gold step. Money and gold are tested separately, so
// either or both can respond. The caller must already know that there is a main player.
void CQianghuaPage::GoldShortfall()
{
    CPlayer* pMain = Main();
    if (pMain->GetMoney() < static_cast<uint32_t>(m_nStepMoney)) {
        const zConfigTable* pVipList = GetVipListTable();
        bool bPray = false;
        if (pVipList && pMain->GetLevel() >= 21) {
            // The VIP level is the row holding the daily-style limits for both counters; the box
            // is offered while at least one counter is below its limit.
            const uint32_t dwRow = pMain->GetVipLevel();
            bPray = pMain->GetVarInt("FREE_BLESS_COUNT") < pVipList->cellToInt32(dwRow, "freebless") ||
                    pMain->GetVarInt("PAY_BLESS_COUT") < pVipList->cellToInt32(dwRow, "paybless");
        }
        if (bPray) {
            OpenBox(hud::Text(180474), EMSG_YESNO, QiangHuaPrayMoney, CancelQiangHuaPrayMoney, 30136, 30137, 30140,
                    CancelQiangHuaPrayMoney);
        } else {
            Notice(30142);
        }
    }
    if (pMain->GetGold() < static_cast<uint32_t>(m_nStepGold)) {
        OpenBox(hud::Text(180371), EMSG_YESNO, QianHuaBuyGold, QianHuaCancelBuyGold, 180431, 30137, 30140,
                QianHuaCancelBuyGold);
    }
}

bool CQianghuaPage::CanPayGoldStep(const CPlayer* pMain) const
{
    // Both amounts must be covered, since a gold step charges money as well as gold.
    return pMain->GetMoney() >= static_cast<uint32_t>(m_nStepMoney) &&
           pMain->GetGold() >= static_cast<uint32_t>(m_nStepGold);
}

const CGoods* CQianghuaPage::StepItem()
{
    // Common gate for the single steps. An item that is gone closes the page; one at the cap only
    // gives a notice and leaves it open.
    const CGoods* g = HeldGoods();
    if (!g) {
        Close();
        return nullptr;
    }
    if (g->getEGP(EGP_GOODSLEVEL) >= static_cast<uint32_t>(m_nLevelCap)) {
        Notice(30418);
        return nullptr;
    }
    return g;
}

void CQianghuaPage::TouchJinBiQiangHua()
{
    CPlayer* pMain = Main();
    const CGoods* g = StepItem();
    if (!g) {
        return;
    }
    if (CanPayGoldStep(pMain)) {
        Request(g, 0, 0, 0);
        FreshGoodInfo();
        return;
    }
    GoldShortfall();
}

void CQianghuaPage::TouchJinBiQiangHua10Time()
{
    CPlayer* pMain = Main();
    const CGoods* g = HeldGoods();
    if (!g) {
        Close();
        return;
    }
    const int nVip = static_cast<int>(pMain->GetVipLevel());
    // The table test matters because VipRow13 would read 0 without it and let everyone through.
    if (!GetVipFunctionTable() || nVip < VipRow13("show_vip_lev")) {
        return;
    }
    const int nNeed = VipRow13("vip_level");
    if (nVip < nNeed) {
        char sz[256];
        FormatCut(sz, sizeof(sz), hud::Text(180497), nNeed);
        OpenBox(sz, EMSG_YESNO, QianHuaShowVipPage, QianHuaCancelShowVipPage, 180496, 30137, 30140,
                QianHuaCancelShowVipPage);
        return;
    }
    if (g->getEGP(EGP_GOODSLEVEL) >= static_cast<uint32_t>(m_nLevelCap)) {
        Notice(30418);
        return;
    }
    if (CanPayGoldStep(pMain)) {
        // Only the next step's cost has been checked so far. The run starts after confirmation,
        // and ContinueQianghua checks each later step.
        OpenBox(hud::Text(30439), EMSG_YESNO, QiangHua10Times, nullptr, 30136, 30137, 30140);
        return;
    }
    GoldShortfall();
}

// ---- Box callbacks ----

void BuyAndUp()
{
    CPlayer* pMain = Main();
    CQiangHuaMsgBoxPage* pBuy = Pages() ? Pages()->GetQiangHuaMsgBoxPage() : nullptr;
    if (!pMain || !pBuy) {
        return;
    }
    char sz[256];
    // Goods id and count joined by a colon: four runes give "qianghuafuwen:4". The count is the
    // one chosen in the buying box.
    std::snprintf(sz, sizeof(sz), "%s:%d", kRune, pBuy->GetNum());
    pMain->BuyGoodsMore(sz, 1);
}

void BuyAndUpTen(void* pCount)
{
    CPlayer* pMain = Main();
    if (!pMain || !pCount) {
        return;
    }
    int n = 0;
    // Copies the bytes rather than casting the pointer, so nothing is assumed about its alignment.
    std::memcpy(&n, pCount, sizeof(n));
    char sz[256];
    std::snprintf(sz, sizeof(sz), "%s:%d", kRune, n);
    pMain->BuyGoodsMore(sz, 10);
}

void QiangHua10Times(void*)
{
    // The page is fetched again when the callback runs, since it may no longer be available by
    // then.
    if (CQianghuaPage* p = Page()) {
        p->StartRun(CQianghuaPage::kGoldRun);
    }
}

void FuWen_QiangHua10Times(void*)
{
    if (CQianghuaPage* p = Page()) {
        p->StartRun(CQianghuaPage::kRuneRun);
    }
}

void ExpendInfo(void*)
{
    // Opened from the OK of a previous box. The cancel handler is also the close event, so
    // dismissing the box raises the page just as cancelling does.
    OpenBox(hud::Text(180371), EMSG_YESNO, QHGoToBuyGold, QHCancelGoToBuyGold, 180431, 30137, 30140,
            QHCancelGoToBuyGold);
}

void QHGoToBuyGold(void*) { OpenCShoppingMallPage(0, Page()); }
void QianHuaBuyGold(void*) { OpenCShoppingMallPage(0, Page()); }
void QiangHuaPrayMoney(void*) { OpenQIFUPage(Page()); }
void QianHuaShowVipPage(void*) { OpenVipPage(Page()); }
void QHCancelGoToBuyGold(void*) { RaisePage(); }
void QianHuaCancelBuyGold(void*) { RaisePage(); }
void CancelQiangHuaPrayMoney(void*) { RaisePage(); }
void QianHuaCancelShowVipPage(void*) { RaisePage(); }

bool CQianghuaPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_leftScroll.Down(hud::Rect(this, 1200), pt.x, pt.y);
    m_rightScroll.Down(hud::Rect(this, 2200), pt.x, pt.y);
    // Position and time of the press are kept for TouchEnded, which hands them to both scrollers
    // along with the release.
    m_fTouchDownY = pt.y;
    m_dwTouchDownTime = vx::time::GetCurTime();
    return true;
}

bool CQianghuaPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const cc::CCPoint prev = pTouch->getPreviousLocation();
    const float fStep = LineStep();
    // The scroller gets the line total and line height so it can work out its range; the total
    // comes from the counting list.
    m_leftScroll.Move(hud::Rect(this, 1200), m_count.size(), fStep, prev.x, prev.y, pt.x, pt.y);
    m_rightScroll.Move(hud::Rect(this, 2200), m_infoCount.size(), fStep, prev.x, prev.y, pt.x, pt.y);
    return true;
}

bool CQianghuaPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_dwTouchUpTime = vx::time::GetCurTime();
    m_leftScroll.Up(hud::Rect(this, 1200), pt.x, pt.y, m_fTouchDownY, m_dwTouchDownTime, m_dwTouchUpTime);
    m_rightScroll.Up(hud::Rect(this, 2200), pt.x, pt.y, m_fTouchDownY, m_dwTouchDownTime, m_dwTouchUpTime);
    return true;
}

void CQianghuaPage::AutoMove()
{
    // Runs once per drawn frame, from DrawInfo, so the scrollers advance by elapsed time.
    const float fFrame = static_cast<float>(vx::time::GetTimeElapse());
    const float fStep = LineStep();
    m_leftScroll.Frame(hud::Rect(this, 1200), m_count.size(), fStep, fFrame);
    m_rightScroll.Frame(hud::Rect(this, 2200), m_infoCount.size(), fStep, fFrame);
}

void CQianghuaPage::DrawNameBlock()
{
    vx::ui::TypeFont* pFont = Font0();
    if (!pFont || m_title.empty()) {
        return;
    }
    const float fs = FontHeight(pFont);
    const RECTF name = hud::Rect(this, 1100);
    const RECTF side = hud::Rect(this, 1102);
    pFont->BeginRenderText();
    float x = 0.0f, y = 0.0f;
    int n = 0;
    for (const auto& line : m_title) {
        if (n == 0) {
            float w = 0.0f;
            for (const auto& run : line) {
                w += pFont->GetWidthFromString(run.text.c_str());
            }
            // Centres the whole first line: with left 100, width 200 and a text width of 80 it
            // starts at 160.
            x = name.left + hud::Width(name) / 2.0f - w / 2.0f;
            // The "bottom" field is the larger y and so the upper edge on screen, which is why the
            // text is placed below it by subtracting.
            y = name.bottom - fs - 5.0f;
        } else if (n == 1) {
            // The second line moves beside control 1102, and the lines after it continue downward
            // from there.
            x = side.right + 5.0f;
            y = side.bottom - fs + 5.0f;
        } else {
            // Follows the 0.8 text scale: a font size of 20 gives a step of 18.
            y -= 0.8f * fs + 2.0f;
        }
        for (const auto& run : line) {
            pFont->RenderText(x + static_cast<float>(run.x), y, run.text.c_str(), run.color,
                              run.size == 1 ? 1.0f : 0.8f);
        }
        ++n;
    }
    pFont->EndRenderText();
}

void CQianghuaPage::DrawLineBoxes()
{
    vx::ui::TypeFont* pFont = Font0();
    if (!pFont) {
        return;
    }
    DrawBox(pFont, m_current, hud::Rect(this, 1200), 110, 1.0f, false);
    DrawBox(pFont, m_after, hud::Rect(this, 2200), 111, 1.0f, true);
    // The rule texts were wrapped for a scale of 0.8, so drawing them at another scale would break
    // the fit to the box width.
    DrawBox(pFont, m_info, hud::Rect(this, 2102), 112, 0.8f, false);
}

void CQianghuaPage::EnableButtons()
{
    // Render calls this after finding the held item, which guarantees a main player.
    CPlayer* pMain = Main();
    const bool bRun = m_nRunLeft >= 1 && m_nRunLeft <= kRunSteps;
    const bool bTen = static_cast<int>(pMain->GetVipLevel()) >= VipRow13("show_vip_lev");
    const struct {
        unsigned int id;
        bool on;
    } kStates[] = {{3000, !bRun}, {3001, !bRun && bTen}, {3002, !bRun}, {3003, !bRun && bTen}};
    for (const auto& k : kStates) {
        vx::ui::Window* w = GetControl(k.id);
        // Enable is called only when the state differs, not on each frame.
        if (w && w->IsEnable() != k.on) {
            w->Enable(k.on);
        }
    }
}

void CQianghuaPage::DrawInfo()
{
    CPlayer* pMain = Main();
    const CGoods* g = HeldGoods();
    vx::ui::TypeFont* pFont = Font0();
    if (!pFont || !g) {
        return;
    }
    // Everything below is anchored at a control; a layout without it draws nothing there.
    auto has = [this](unsigned int nID) { return GetControl(nID) != nullptr; };
    const float fs = FontHeight(pFont);
    char sz[256];
    // Separator along the top of 2111: two bars, shading mirrored in the right half.
    if (has(2111)) {
        const RECTF sep = hud::Rect(this, 2111);
        const float fMid = (sep.left + sep.right) / 2.0f;
        for (int i = 0; i < 2; ++i) {
            // The bars are 2 high and stacked downward from the upper edge: with bottom at 100
            // they start at 98 and 96.
            const float y = sep.bottom - 2.0f * static_cast<float>(i + 1);
            const RECTF a{sep.left, fMid, y, y + 2.0f};
            const RECTF b{fMid, sep.right, y, y + 2.0f};
            vx::graphics::RenderSolidQuad(&a, 0xFF201913, 0xFF4E473D, 0xFF201913, 0xFF4E473D);
            vx::graphics::RenderSolidQuad(&b, 0xFF4E473D, 0xFF201913, 0xFF4E473D, 0xFF201913);
        }
    }
    pFont->BeginRenderText();
    const struct {
        unsigned int id;
        const char* text;
    } kLabels[3] = {{1401, m_strTitle.c_str()}, {2112, hud::Text(120148)}, {2113, hud::Text(120149)}};
    for (const auto& l : kLabels) {
        if (has(l.id)) {
            const RECTF r = hud::Rect(this, l.id);
            pFont->RenderText(r.left, r.top, l.text, 0xFFC3742C, 1.0f);
        }
    }
    pFont->EndRenderText();
    if (has(2104)) hud::Icon(0, 30, hud::Rect(this, 2104));
    if (has(2105)) hud::Icon(0, 29, hud::Rect(this, 2105));

    // The scrollers advance before the text is drawn in this frame.
    AutoMove();
    DrawNameBlock();
    DrawLineBoxes();
    if (has(1301)) hud::Icon(10, 1, hud::Rect(this, 1301));

    // Odds, or text 32011 centred at the cap.
    const bool bCap = g->getEGP(EGP_GOODSLEVEL) >= static_cast<uint32_t>(m_nLevelCap);
    if (has(2101)) {
        const RECTF odds = hud::Rect(this, 2101);
        pFont->BeginRenderText();
        if (!bCap) {
            FormatCut(sz, sizeof(sz), hud::Text(120321), m_strOdds.c_str());
            pFont->RenderTextEx(odds.left, odds.bottom - fs * 1.5f, sz, 0xFFC3742C, 1.5f);
        } else {
            const char* psz = hud::Text(32011);
            // The measured width is enlarged by the drawing scale before halving: left 100, width
            // 300 and a text width of 100 give 100 + 150 - 75 = 175.
            const float x = odds.left + hud::Width(odds) / 2.0f - pFont->GetRichTextWidth(psz) * 1.5f / 2.0f;
            pFont->RenderTextEx(x, odds.bottom - fs * 1.5f, psz, 0xFFC3742C, 1.5f);
        }
        pFont->EndRenderText();
    }
    if (has(1103)) {
        GameManager::GetInstance()->RenderGoodsAndPinzhiBg(hud::Rect(this, 1103), g->GetOrigName(), 5, 0xFFFFFFFF);
    }

    // Currencies and runes (the text's storage kept from frame to frame).
    static std::string strNumber;
    const struct {
        unsigned int id;
        uint32_t value;
    } kCurrencies[2] = {{2104, pMain->GetMoney()}, {2105, pMain->GetGold()}};
    pFont->BeginRenderText();
    for (const auto& c : kCurrencies) {
        if (has(c.id)) {
            const RECTF r = hud::Rect(this, c.id);
            gm::ChangeNum2Simple(static_cast<int>(c.value), strNumber, true);
            pFont->RenderText(r.right + 10.0f, (r.top + r.bottom - fs) / 2.0f, strNumber.c_str(), 0xFFF3CE9F, 1.0f);
        }
    }
    pFont->EndRenderText();
    // Stays 0 while no rune is known, which avoids a bag search with an empty name.
    const int nHave = m_strRuneName.empty() ? 0 : pMain->GetGoodsAmountInBags(m_strRuneName.c_str());
    if (!m_strRuneName.empty() && has(2106)) {
        const RECTF r = hud::Rect(this, 2106);
        hud::Icon(0, 80, r);
        std::snprintf(sz, sizeof(sz), "%d", nHave);
        pFont->BeginRenderText();
        pFont->RenderText(r.right + 10.0f, (r.top + r.bottom - fs) / 2.0f, sz, 0xFFF3CE9F, 1.0f);
        pFont->EndRenderText();
    }
    if (bCap) {
        // The right-hand builder returns early at the cap and leaves the last step's count, so it
        // is cleared here before being shown.
        m_nNextRunes = 0;
    }
    if (has(2107)) {
        const RECTF next = hud::Rect(this, 2107);
        std::snprintf(sz, sizeof(sz), "%d", m_nNextRunes);
        pFont->BeginRenderText();
        // The count turns red when the next step needs more runes than the bags hold.
        pFont->RenderText(next.right + 10.0f, (next.top + next.bottom - fs) / 2.0f, sz,
                          m_nNextRunes > nHave ? 0xFFFF0000 : 0xFFF3CE9F, 1.0f);
        pFont->EndRenderText();
        hud::Icon(0, 80, next);
    }
}

void CQianghuaPage::Render()
{
    // Nothing is drawn without the VIP table, on which the ten-step button's state depends.
    if (!IsVisible() || !GetVipFunctionTable()) {
        return;
    }
    const CGoods* g = HeldGoods();
    if (!g) {
        Close();
        return;
    }
    EnableButtons();
    if (m_nSeenLevel != static_cast<int>(g->getEGP(EGP_GOODSLEVEL))) {
        // Remembered before refreshing, so one level change causes one refresh. This is how a
        // result arriving after the request reaches the texts.
        m_nSeenLevel = static_cast<int>(g->getEGP(EGP_GOODSLEVEL));
        FreshGoodInfo();
    }
    // The order sets the layers: background, name frame, controls, remaining frames and icons,
    // then texts, with the foreground last.
    DrawBackGround();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1100), m_wFrameStyle, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    DrawControl();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1300), m_wFrameStyle, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    for (unsigned int nID : {2100u, 2000u}) {
        vx::ui::Window* w = GetControl(nID);
        if (w && w->IsVisible()) {
            hud::Icon(13, 1, hud::Rect(w));
        }
    }
    if (vx::ui::Window* w = GetControl(2103); w && w->IsVisible()) {
        hud::Icon(16, 6, hud::Rect(w));
    }
    vx::ui::Static::DrawImageBegin(0);
    for (unsigned int nID : {1200u, 2200u}) {
        RECTF r = hud::Rect(this, nID);
        // "top" is the smaller y, so this extends the box 5 units downward on screen; r is a copy
        // and the control keeps its size.
        r.top -= 5.0f;
        vx::ui::Static::DrawImage(r, m_wBoxStyle, false, 0xFFFFFFFFu);
    }
    vx::ui::Static::DrawImage(hud::Rect(this, 1400), m_wFrameStyle, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    DrawInfo();
    DrawForeground();
}
