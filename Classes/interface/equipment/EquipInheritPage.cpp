// Equipment inheritance page.
//   Opening and closing: Create, Open, Close, ClearDescContent
//   Carry-over and blinking: CalculateLastUp, CalculateAffa
//   Columns: SetGoodDescLineInfoLeft, SetGoodDescLineInfoRight, GetJiChuShuXing, GetXingJiShuXing
//   Input and frame: HandleInput, the touch handlers, AutoMove, Render

#include "interface/equipment/EquipInheritPage.h"

#include <algorithm>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/equipment/ChongXingPage.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/login/NewCreateRolePage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using Run = CEquipInheritPage::tagDescContent;
using Line = CEquipInheritPage::DescLine;

constexpr uint32_t kPlain = 0xFFD8CAB4;
// Indexed by EGP_PINZHI, 0 to 4. Head checks the upper bound before it looks a colour up.
constexpr uint32_t kQualityColor[5] = {0xFFD8CAB4, 0xFF0096FF, 0xFFE300E6, 0xFFFF7800, 0xFFFF0000};

using pages::Table;
using pages::Main;
using hud::Text;
vx::ui::TypeFont* Font() { return vx::ui::Manager::GetInstance()->GetTypeFont(0); }
// The height of one body line. DrawBody spaces its lines by the same font size + 5, and the scroll
// limits and bar positions are worked out from this value, so the two must change together.
// Without a font it is 25, as for a font size of 20.
float Step()
{
    vx::ui::TypeFont* pFont = Font();
    return pFont ? static_cast<float>(pFont->GetFontSize()) + 5.0f : 25.0f;
}

// Type 1 marks a run as text; DrawBody draws type 0 as an icon. x is the distance from the start
// of the line, so the runs of a line can be laid end to end by their measured widths.
Run TextRun(const std::string& s, uint32_t dwColor, int x, bool bBlink = false)
{
    Run r;
    r.type = 1;
    r.text = s;
    r.color = dwColor;
    r.x = x;
    r.blink = bBlink;
    return r;
}

// The page keeps IDs and looks the goods up at each use instead of holding pointers. A goods the
// player no longer has comes back as null, and HandleInput closes the page on that.
CGoods* Goods(const std::string& strID)
{
    CPlayer* pMain = Main();
    return pMain && !strID.empty() ? pMain->GetGoodsByID(strID.c_str()) : nullptr;
}

// The strengthening runes of levels 1 to n of an equipment.
int64_t RuneSum(const CGoods* g, int n)
{
    CInterface* t = Table();
    CQianghuaPage* pStrengthen = t ? t->GetQianghuaPage() : nullptr;
    int64_t nSum = 0;
    // Adds up the cost of each level, not just the last one. The quality, level limit and slot of
    // the goods go into the price, so the same level can cost two goods different amounts. Without
    // the strengthening page the sum is 0.
    for (int l = 1; pStrengthen && l <= n; ++l) {
        // Declared inside the loop so that each level starts from zeros and nothing is carried
        // over from the level before.
        int nMoney = 0, nGold = 0, nOdds = 0, nFail = 0, nRuneID = 0, nRunes = 0, nFlat = 0;
        float fRate = 0.0f;
        std::string strRune;
        pStrengthen->GetUpgradeExpend(nMoney, nGold, nOdds, nFail, fRate, l, static_cast<int>(g->getEGP(EGP_PINZHI)),
                                      nFlat, static_cast<int>(g->getEGP(EGP_LEVELLIMIT)), strRune, nRuneID, nRunes,
                                      static_cast<int>(g->getEGP(EGP_EQUIPPOS)), false);
        nSum += nRunes;
    }
    return nSum;
}

// The money of star step s of an equipment, materials counted as money.
int64_t StarMoney(const CGoods* g, int s)
{
    CInterface* t = Table();
    CChongXingPage* pStar = t ? t->GetChongXingPage() : nullptr;
    if (!pStar) {
        return 0;
    }
    std::string strMaterial;
    int nCount = 0, nMoney = 0, nOdds = 0, nFlat = 0;
    float fRate = 0.0f;
    // The closing true asks for the price with materials turned into money, which makes the star
    // costs of two goods comparable as one number. GetXingJiShuXing passes false because it reads
    // just the bonus.
    pStar->CalCulateUpStarInfo(static_cast<int>(g->getEGP(EGP_PINZHI)), s, strMaterial, nCount, nMoney, nOdds, fRate,
                               nFlat, static_cast<int>(g->getEGP(EGP_LEVELLIMIT)),
                               static_cast<int>(g->getEGP(EGP_EQUIPPOS)), true);
    return nMoney;
}

// The head lines of a column: name (with "+level"), power, grade, level limit and occupation.
void Head(const CGoods* g, CEquipInheritPage::Description& head, int nPlus, bool bBlink)
{
    CPlayer* pMain = Main();
    vx::ui::TypeFont* pFont = Font();
    // The font is needed to measure where second runs begin, and the player for the level and
    // occupation colours. Without either, no head line is added.
    if (!pMain || !pFont) {
        return;
    }
    char sz[1024];
    uint32_t dwName = kPlain;
    if (g->checkEGP(EGP_PINZHI)) {
        const uint32_t q = g->getEGP(EGP_PINZHI);
        // A goods without the property keeps the plain colour, and a value above 4 gives white.
        dwName = q <= 4 ? kQualityColor[q] : 0xFFFFFFFF;
    }
    FormatCut(sz, sizeof(sz), "%s", Text(static_cast<int>(g->GetGoodsNameID())));
    Line name{TextRun(sz, dwName, 0)};
    if (nPlus > 0) {
        // The "+level" run begins where the name ends. It is a run of its own so that it can have
        // another colour and blink while the name stays still.
        const int x = static_cast<int>(pFont->GetWidthFromString(sz));
        std::snprintf(sz, sizeof(sz), "+%d", nPlus);
        name.push_back(TextRun(sz, 0xFFCBBEAA, x, bBlink));
    }
    head.push_back(std::move(name));
    FormatCut(sz, sizeof(sz), "%s:+%d", Text(30000), static_cast<int>(g->GetGoodsPower()));
    head.push_back(Line{TextRun(sz, 0xFFD835D6, 0)});
    struct Grade {
        int text;
        uint32_t color;
    };
    static const Grade kGrades[6] = {{10976, kPlain},      {10976, kPlain},      {10977, 0xFF0096FF},
                                     {10978, 0xFFE300E6}, {10979, 0xFFFF7800}, {10980, 0xFFFF0000}};
    const uint32_t q = g->getEGP(EGP_QUALITY);
    // This property counts from 1 to 5, unlike the 0 to 4 of EGP_PINZHI. Values outside the range
    // use entry 0, which looks the same as entry 1.
    const Grade& grade = q >= 1 && q <= 5 ? kGrades[q] : kGrades[0];
    const char* pszLabel = Text(10975);
    // The label width is scaled by 0.8 because DrawHead draws the lines after the first at that
    // size: a label 100 wide puts the grade at x 80.
    head.push_back(Line{TextRun(pszLabel, kPlain, 0),
                        TextRun(Text(grade.text), grade.color, static_cast<int>(pFont->GetRichTextWidth(pszLabel) * 0.8f))});
    // A limit of 0 means no limit, and the line is left out. Otherwise it is green when the role
    // has reached the level and red when not.
    if (g->getEGP(EGP_LEVELLIMIT) != 0) {
        const int nLimit = static_cast<int>(g->getEGP(EGP_LEVELLIMIT));
        FormatCut(sz, sizeof(sz), Text(30168), nLimit);
        head.push_back(Line{TextRun(sz, pMain->GetRoleLevel() >= nLimit ? 0xFF00FF00 : 0xFFFF0000, 0)});
    }
    const uint32_t dwOcc = g->getEGP(EGP_OCC);
    // Text 30210 in green stands for a goods with no occupation set. One bound to an occupation is
    // green for a player of that occupation and red for others.
    std::string strOcc = Text(30210);
    uint32_t dwColor = 0xFF00FF00;
    if (dwOcc != 0) {
        if (CNewCreateRolePage* pCreate = Table() ? Table()->GetNewCreateRolePage() : nullptr) {
            CNewCreateRolePage::tagNewRoleInfo info;
            pCreate->GetModelInfo(static_cast<int>(dwOcc), info);
            strOcc = pCreate->GetRoleOccName(info, 0);
        }
        dwColor = dwOcc == pMain->GetPlayerProperty().occ ? 0xFF00FF00 : 0xFFFF0000;
    }
    FormatCut(sz, sizeof(sz), Text(30209), strOcc.c_str());
    head.push_back(Line{TextRun(sz, dwColor, 0)});
}

vx::ui::Button* ButtonOf(vx::ui::Dialog* p, unsigned int nID) { return dynamic_cast<vx::ui::Button*>(p->GetControl(nID)); }

using pages::Show;

}  // namespace

// ---- Opening and closing ----

bool CEquipInheritPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    for (unsigned int nID : {1000u, 1100u, 1200u, 1201u, 1202u, 1203u, 2000u, 2100u, 2200u, 2201u, 2202u, 2203u, 5000u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->SetCanBeActive(false);
        }
    }
    for (unsigned int nID : {1300u, 1301u, 1302u, 1303u, 2300u, 2301u, 2302u, 2303u}) {
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(nID))) {
            pBar->SetMaxPos(0);
            pBar->SetPos(0);
        }
    }
    m_left.scroll = static_cast<int>(hud::Height(hud::Rect(this, 1200)) - 30.0f);
    m_right.scroll = static_cast<int>(hud::Height(hud::Rect(this, 2200)) - 30.0f);
    return true;
}

// Empties both columns and hides their controls in groups of four, 1200 to 1203 for example. A box
// of 0 marks a column as not on show: the touch handlers, AutoMove and Render all pass over it
// until ShowBody sets it again.
void CEquipInheritPage::ClearDescContent()
{
    m_wornHead.clear();
    m_wornBody.clear();
    m_newHead.clear();
    m_newBody.clear();
    for (unsigned int base : {1200u, 1300u, 1500u, 2200u, 2300u, 2500u}) {
        for (unsigned int k = 0; k < 4; ++k) {
            Show(this, base + k, false);
        }
    }
    m_left.box = m_left.bar = 0;
    m_right.box = m_right.bar = 0;
}

// Compares a goods with the one worn in the same slot and shows the page when something can be
// carried over. Returns 1 when the page was opened and 0 when not; once the new goods is found,
// the old columns are cleared even if the result is 0.
int CEquipInheritPage::Open(const char* pszUUID)
{
    CPlayer* pMain = Main();
    const CGoods* pNew = pMain && pszUUID ? pMain->GetGoodsByID(pszUUID) : nullptr;
    if (!pNew) {
        return 0;
    }
    ClearDescContent();
    m_strNewID = pszUUID;
    const CGoods* pWorn = pMain->GetGoodsByPosInEquip(static_cast<int>(pNew->getEGP(EGP_EQUIPPOS)));
    if (!pWorn) {
        return 0;
    }
    // Both IDs must be set before CalculateLastUp, which takes its two goods from them and not
    // from arguments.
    m_strWornID = pWorn->GetUUID();
    m_nWornStar = static_cast<int>(pWorn->getEGP(EGP_EUIP_STAR));
    const int nWornLevel = static_cast<int>(pWorn->getEGP(EGP_GOODSLEVEL));
    int nLevel = 0, nStar = 0;
    CalculateLastUp(nLevel, nStar);
    // With nothing to carry over, the page stays closed and a notice tells why. It depends on what
    // the worn goods has: level and stars give 30807, a level alone 30809, stars alone 30808. A
    // worn goods with neither gives no notice.
    if (nLevel == 0 && nStar == 0) {
        int nNotice = 0;
        if (m_nWornStar >= 1 && nWornLevel >= 1) {
            nNotice = 30807;
        } else if (nWornLevel != 0) {
            nNotice = 30809;
        } else if (m_nWornStar >= 1) {
            nNotice = 30808;
        }
        if (nNotice != 0) {
            gm::TNotify(nNotice, "#00ccff", "", "");
        }
        return 0;
    }
    SetGoodDescLineInfoLeft(m_strWornID.c_str(), m_wornHead, m_wornBody);
    // Must come before ShowBody for the right column, because this call sets m_nResultStar, which
    // the star text there shows.
    SetGoodDescLineInfoRight(m_strNewID.c_str(), m_newHead, m_newBody, true);
    for (unsigned int nID : {2100u, 2102u, 2103u, 2104u}) {
        Show(this, nID, true);
    }
    m_left.speed = 0.0f;
    m_right.speed = 0.0f;
    ShowBody(m_left, 1203, 1303, 1500, m_nWornStar, m_wornBody, m_szWornStar);
    ShowBody(m_right, 2203, 2303, 2500, m_nResultStar, m_newBody, m_szNewStar);
    Open();
    return 1;
}

// Ties a column to its box and bar, which switches on its dragging, gliding and drawing. The
// description must be filled beforehand, since its line count sets the range of the bar. pszStar
// needs room for 128 characters.
void CEquipInheritPage::ShowBody(Body& b, unsigned int nBox, unsigned int nBar, unsigned int nPanel, int nStar,
                                 const Description& body, char* pszStar)
{
    b.box = nBox;
    b.bar = nBar;
    for (unsigned int nID : {nPanel, nPanel + 2, nPanel + 1}) {
        Show(this, nID, true);
    }
    int nStage = 0, nPips = 0;
    CChongXingPage::StarStage(nStar, nStage, nPips);
    FormatCut(pszStar, 128, Text(30341), nStage, nPips);
    hud::SetText(GetControl(nPanel + 1), pszStar);
    Show(this, nBox, true);
    const float fBox = hud::Height(hud::Rect(this, nBox));
    const float fStep = Step();
    b.scroll = static_cast<int>(fBox - 30.0f);
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(nBar))) {
        const float fLines = static_cast<float>(body.size());
        // The bar counts in hidden lines: 20 lines of 25 in a box 300 high give (500 - 300) / 25 =
        // 8. The negative result of a short text becomes 0. The bar is shown from the point where
        // the lines fill the box, here 12.
        pBar->SetMaxPos(std::max(0, static_cast<int>((fLines * fStep - fBox) / fStep)));
        pBar->SetPos(0);
        pBar->ShowWindow(fLines >= fBox / fStep);
    }
}

// The closing step of the other Open, which has filled the columns by now. The style images are
// looked up here, before Render needs them.
void CEquipInheritPage::Open()
{
    PlayUiSoundEffect(1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wFrameStyle);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal2", m_wPanelStyle);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wBoxStyle);
    BeginPopup();
}

void CEquipInheritPage::Close()
{
    ShowWindow(false);
    CInterface* t = Table();
    CFreshRoleAttributePage* pRole = t ? t->GetFreshRoleAttributePage() : nullptr;
    // If the role page is still up behind this one, it is started as a popup again once this page
    // is hidden.
    if (pRole && pRole->IsVisible()) {
        pRole->BeginPopup();
    }
}

// ---- Carry-over and blinking ----

void CEquipInheritPage::CalculateLastUp(int& nLevel, int& nStar)
{
    // Zeros are set first, so a missing goods reads as nothing to carry over.
    nLevel = 0;
    nStar = 0;
    const CGoods* pNew = Goods(m_strNewID);
    const CGoods* pWorn = Goods(m_strWornID);
    if (!pNew || !pWorn) {
        return;
    }
    const int L = static_cast<int>(pWorn->getEGP(EGP_GOODSLEVEL));
    if (L >= 1) {
        const int64_t nWorn = RuneSum(pWorn, L);
        // Finds the highest level whose rune total on the new goods is covered by the runes spent
        // on the worn one. If the worn goods took 10 + 20 + 30 = 60 and the new one costs 15, 30
        // and 45, the totals are 15, 45 and 90, so level 2 carries over. The result never exceeds
        // the worn level.
        for (int n = 1; n <= L && RuneSum(pNew, n) <= nWorn; ++n) {
            nLevel = n;
        }
    }
    const int S = static_cast<int>(pWorn->getEGP(EGP_EUIP_STAR));
    if (S >= 1) {
        int64_t nWorn = 0;
        for (int s = 1; s <= S; ++s) {
            nWorn += StarMoney(pWorn, s);
        }
        int64_t nSum = 0;
        // The same rule for stars, counted in money with a running sum. Worn stars worth 300
        // against new steps of 150 and 250 give one star, as 400 is too much. An exact match still
        // counts.
        for (int m = 1; m <= S; ++m) {
            nSum += StarMoney(pNew, m);
            if (nSum > nWorn) {
                break;
            }
            nStar = m;
        }
    }
}

int CEquipInheritPage::CalculateAffa()
{
    // One cycle for every caller: the start moves only at 700 ms or more.
    static bool s_bStarted = false;
    static uint32_t s_dwStart = 0;
    const uint32_t dwNow = vx::time::GetCurTime();
    if (!s_bStarted) {
        s_bStarted = true;
        s_dwStart = dwNow;
    }
    // Unsigned subtraction gives the right time span even when the millisecond counter has wrapped
    // round to 0.
    const uint32_t dwElapsed = dwNow - s_dwStart;
    // The alpha falls from 255 to 105 in steps of 50, stays there for 200 ms and climbs back, a
    // cycle of 700 ms. After a longer pause the cycle begins afresh from the current time instead
    // of catching up.
    if (dwElapsed < 100) return 255;
    if (dwElapsed < 200) return 205;
    if (dwElapsed < 300) return 155;
    if (dwElapsed < 500) return 105;
    if (dwElapsed < 600) return 155;
    if (dwElapsed < 700) return 205;
    s_dwStart = dwNow;
    return 255;
}

// ---- Columns ----

void CEquipInheritPage::SetGoodDescLineInfoLeft(const char* pszUUID, Description& head, Description& body)
{
    const CGoods* g = Goods(pszUUID ? pszUUID : "");
    if (!g) {
        return;
    }
    // The worn goods shows its own level. The zeros passed in the next two calls mean the same
    // there: use the level and stars the goods has now. Lines are appended, so the caller hands in
    // empty lists.
    Head(g, head, static_cast<int>(g->getEGP(EGP_GOODSLEVEL)), false);
    GetJiChuShuXing(g, body, 0, 0, false);
    GetXingJiShuXing(g, body, 0, false);
}

void CEquipInheritPage::SetGoodDescLineInfoRight(const char* pszUUID, Description& head, Description& body, bool bBlink)
{
    const CGoods* g = Goods(pszUUID ? pszUUID : "");
    if (!g) {
        return;
    }
    int nLevel = 0, nStar = 0;
    // The right column shows the new goods as it would be after the inheritance. The results are
    // kept in members because ShowBody and Render need the stars again. Where a result is 0, the
    // attribute methods fall back on the goods' own value.
    CalculateLastUp(nLevel, nStar);
    m_nResultStar = nStar;
    m_nResultLevel = nLevel;
    Head(g, head, nLevel, bBlink);
    GetJiChuShuXing(g, body, 0, nLevel, bBlink);
    GetXingJiShuXing(g, body, nStar, bBlink);
}

void CEquipInheritPage::GetJiChuShuXing(const CGoods* g, Description& body, int, int nLevel, bool bBlink)
{
    vx::ui::TypeFont* pFont = Font();
    if (!g || !pFont) {
        return;
    }
    static const int kOpen[] = {300, 301, 311, 312, 313, 314, 400, 401, 402, 403, 305, 303, 304, 306, 307};
    bool bAny = false;
    // The section, heading included, appears when the goods has at least one of these properties.
    for (int p : kOpen) {
        bAny = bAny || g->checkEGP(p);
    }
    if (!bAny) {
        return;
    }
    body.push_back(Line{TextRun(Text(30213), 0xFF000000, 0)});
    float fRate = 0.0f;
    int nFlat = 0;
    const uint32_t dwType = g->GetGoodsType();
    // Goods of types 2 and 3 get a strengthening bonus. For others the rate and the flat part stay
    // 0, and the lines show the bare value.
    if (dwType == 2 || dwType == 3) {
        CInterface* t = Table();
        if (CQianghuaPage* pStrengthen = t ? t->GetQianghuaPage() : nullptr) {
            const int nUse = nLevel >= 1 ? nLevel : static_cast<int>(g->getEGP(EGP_GOODSLEVEL));
            pStrengthen->GetCurPinZhiLevelAdd(fRate, nUse, static_cast<int>(g->getEGP(EGP_PINZHI)), nFlat);
        }
    }
    struct Attr {
        int prop;
        int label;
        const char* format;
    };
    // The order here is the order of the lines on the page. Each entry pairs a property with the
    // text ID of its label and the format of its value.
    static const Attr kAttrs[] = {{300, 30050, "%d"}, {301, 30051, "%d"}, {311, 30052, "%d"}, {312, 30333, "%d"},
                                  {313, 30332, "%d"}, {314, 30330, "%d"}, {303, 30160, "%d"}, {304, 30161, "%d"},
                                  {305, 30774, "+%d"}, {306, 30163, "%d"}, {307, 30164, "%d"}};
    char sz[1024];
    for (const Attr& a : kAttrs) {
        if (!g->checkEGP(a.prop)) {
            continue;
        }
        const int v = static_cast<int>(g->getEGP(a.prop));
        FormatCut(sz, sizeof(sz), "%s: ", Text(a.label));
        // w carries the x where the next run begins and grows by the width of each run added.
        float w = pFont->GetRichTextWidth(sz);
        Line line{TextRun(sz, 0xFFEB4800, 0)};
        std::snprintf(sz, sizeof(sz), a.format, v);
        line.push_back(TextRun(sz, 0xFF000000, static_cast<int>(w)));
        w += pFont->GetRichTextWidth(sz);
        // The bonus is a share of the base value plus a flat part, with the fraction cut off
        // first: 200 at a rate of 0.25 with 3 flat gives 50 + 3 = 53. Below 1 the brackets are
        // left out too.
        const int nBonus = static_cast<int>(static_cast<float>(v) * fRate) + nFlat;
        if (nBonus >= 1) {
            line.push_back(TextRun("(", 0xFFEFE3D0, static_cast<int>(w)));
            w += pFont->GetRichTextWidth("(");
            std::snprintf(sz, sizeof(sz), "+%d", nBonus);
            // The number is a run apart from its brackets so that it can blink alone between them.
            line.push_back(TextRun(sz, a.prop == 314 ? 0xFFFF5400 : 0xFF00FF18, static_cast<int>(w), bBlink));
            w += pFont->GetRichTextWidth(sz);
            line.push_back(TextRun(")", 0xFFEFE3D0, static_cast<int>(w)));
        }
        body.push_back(std::move(line));
    }
    // An empty line sets the section off from the next. It counts as a line for the scroll range.
    body.push_back(Line{TextRun("", 0xFFCBBEAA, 0)});
}

void CEquipInheritPage::GetXingJiShuXing(const CGoods* g, Description& body, int nStar, bool bBlink)
{
    vx::ui::TypeFont* pFont = Font();
    CInterface* t = Table();
    CChongXingPage* pStar = t ? t->GetChongXingPage() : nullptr;
    if (!g || !pFont || !pStar) {
        return;
    }
    std::string strMaterial;
    int nCount = 0, nMoney = 0, nOdds = 0, nFlat = 0;
    float fRate = 0.0f;
    const int nUse = nStar >= 1 ? nStar : static_cast<int>(g->getEGP(EGP_EUIP_STAR));
    pStar->CalCulateUpStarInfo(static_cast<int>(g->getEGP(EGP_PINZHI)), nUse, strMaterial, nCount, nMoney, nOdds,
                               fRate, nFlat, static_cast<int>(g->getEGP(EGP_LEVELLIMIT)),
                               static_cast<int>(g->getEGP(EGP_EQUIPPOS)), false);
    // The rate decides whether there is a star section at all; a goods without star bonus gets no
    // heading.
    if (fRate <= 0.0f) {
        return;
    }
    body.push_back(Line{TextRun(Text(30342), 0xFF00CC00, 0)});
    static const std::pair<int, int> kNames[] = {{300, 30050}, {301, 30051}, {311, 30052},
                                                 {312, 30333}, {313, 30332}, {314, 30330}};
    char sz[1024];
    // Properties 320 to 324 do not hold amounts but the number of another property. If 320 holds
    // 300, the line takes label 30050 and the value of property 300: 400 at a rate of 0.25 with 5
    // flat shows "+105". A number that is not in kNames gives no line.
    for (int s = 320; s <= 324; ++s) {
        if (!g->checkEGP(s)) {
            continue;
        }
        const int nAttr = static_cast<int>(g->getEGP(s));
        for (const auto& n : kNames) {
            if (n.first != nAttr) {
                continue;
            }
            FormatCut(sz, sizeof(sz), "%s: ", Text(n.second));
            const int w = static_cast<int>(pFont->GetRichTextWidth(sz));
            Line line{TextRun(sz, 0xFFF0E800, 0)};
            std::snprintf(sz, sizeof(sz), "+%d", static_cast<int>(static_cast<float>(g->getEGP(nAttr)) * fRate) + nFlat);
            line.push_back(TextRun(sz, 0xFFEFE3D0, w, bBlink));
            body.push_back(std::move(line));
        }
    }
    body.push_back(Line{TextRun("", 0xFFCBBEAA, 0)});
}

// ---- Input ----

void CEquipInheritPage::HandleInput()
{
    if (!IsVisible() || !Main()) {
        return;
    }
    // The worn goods can go away while the page is open. The page then closes before a button is
    // read, since there is nothing left to inherit from.
    if (!Goods(m_strWornID)) {
        Close();
        return;
    }
    vx::ui::Button* pClose = ButtonOf(this, 10000);
    vx::ui::Button* pWear = ButtonOf(this, 4000);
    vx::ui::Button* pInherit = ButtonOf(this, 4001);
    // A closed page takes no decision in the same pass.
    if (pClose && pClose->TestClick()) {
        PlayUiSoundEffect(3);
        Close();
        return;
    }
    if (pWear && pWear->TestClick()) {
        PlayUiSoundEffect(3);
        // Wears the new goods without inheriting. The other button sends the worn ID first and the
        // new ID second. Either choice closes the page at once, without waiting for an outcome.
        SendWear();
        PlayUiSoundEffect(34);
        Close();
    } else if (pInherit && pInherit->TestClick()) {
        PlayUiSoundEffect(3);
        if (CPlayer* pMain = Main()) {
            pMain->InheritPage(m_strWornID.c_str(), m_strNewID.c_str());
        }
        Close();
    }
}

void CEquipInheritPage::SendWear()
{
    CGoodDesc2Page::SendMountCommand(17, m_strNewID);
    CPlayer* pMain = Main();
    // The script call is made for IDs shorter than 64 characters; the mount command before it goes
    // out whatever the length.
    if (pMain && m_strNewID.size() < 64) {
        pMain->ExcuteScriptFunction("s_takeupequip", m_strNewID.c_str());
    }
}

bool CEquipInheritPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsActive()) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Both columns are offered the touch, and DescScroll decides by its box which one it concerns.
    for (Body* b : {&m_left, &m_right}) {
        if (b->box != 0) {
            b->Down(hud::Rect(this, b->box), pt.x, pt.y);
        }
    }
    // Start point and start time are kept for TouchEnded, where Up works out the speed over the
    // whole drag and not over the last movement.
    m_fTouchStartY = pt.y;
    m_dwTouchStartTime = vx::time::GetCurTime();
    return true;
}

bool CEquipInheritPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const cc::CCPoint prev = pTouch->getPreviousLocation();
    // Pairs each scroll state with its own lines, as the line count decides whether a column can
    // move and how far.
    const std::pair<Body*, const Description*> bodies[] = {{&m_left, &m_wornBody}, {&m_right, &m_newBody}};
    for (const auto& entry : bodies) {
        Body& b = *entry.first;
        if (b.box != 0) {
            b.Move(hud::Rect(this, b.box), entry.second->size(), Step(), prev.x, prev.y, pt.x, pt.y);
        }
    }
    return true;
}

bool CEquipInheritPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsActive()) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // The end time is taken once before the loop, so both columns measure the same drag.
    m_dwTouchEndTime = vx::time::GetCurTime();
    for (Body* b : {&m_left, &m_right}) {
        if (b->box != 0) {
            b->Up(hud::Rect(this, b->box), pt.x, pt.y, m_fTouchStartY, m_dwTouchStartTime, m_dwTouchEndTime);
        }
    }
    return true;
}

// Called from Render, so a glide advances by one step for each drawn frame and stands still while
// the page is hidden. The elapsed time is passed along so that the distance can follow the frame
// rate.
void CEquipInheritPage::AutoMove()
{
    const float fFrame = static_cast<float>(vx::time::GetTimeElapse());
    const std::pair<Body*, const Description*> bodies[] = {{&m_left, &m_wornBody}, {&m_right, &m_newBody}};
    for (const auto& entry : bodies) {
        Body& b = *entry.first;
        if (b.box != 0) {
            b.Frame(hud::Rect(this, b.box), entry.second->size(), Step(), fFrame);
        }
    }
}

// ---- Frame ----

namespace {

uint32_t Blinked(const Run& r, int nAlpha)
{
    // Works for opaque colours: adding 0x01000000 to an alpha of FF overflows it to 00, which
    // leaves room for the new alpha. 0xFFCBBEAA becomes 0x00CBBEAA, and with an alpha of 105 the
    // result is 0x69CBBEAA.
    return r.blink ? (r.color + 0x01000000u) | (static_cast<uint32_t>(nAlpha) << 24) : r.color;
}

void DrawHead(vx::ui::TypeFont* pFont, const CEquipInheritPage::Description& head, const RECTF& title,
              const RECTF& side, int nAlpha)
{
    const float fs = static_cast<float>(pFont->GetFontSize());
    pFont->BeginRenderText();
    int n = 0;
    float y = 0.0f;
    for (const auto& line : head) {
        if (n == 0) {
            // The title is centred as a whole, so the widths of its runs are summed before the
            // first is drawn. The cut to int keeps the text on whole points.
            float w = 0.0f;
            for (const auto& run : line) {
                w += pFont->GetWidthFromString(run.text.c_str());
            }
            const float x = static_cast<float>(static_cast<int>((title.left + title.right) / 2.0f - w / 2.0f));
            for (const auto& run : line) {
                pFont->RenderText(x + static_cast<float>(run.x), title.bottom - fs - 5.0f, run.text.c_str(),
                                  Blinked(run, nAlpha), 1.0f);
            }
        } else {
            // The second line starts near the bottom value of the side rectangle, and each later
            // one lies 0.8 x font size + 2 lower, which is 18 for a font size of 20. The step fits
            // the 0.8 text scale used here.
            y = n == 1 ? side.bottom - fs + 5.0f : y - (0.8f * fs + 2.0f);
            for (const auto& run : line) {
                pFont->RenderText(side.right + 5.0f + static_cast<float>(run.x), y, run.text.c_str(),
                                  Blinked(run, nAlpha), 0.8f);
            }
        }
        ++n;
    }
    pFont->EndRenderText();
}

void DrawBody(vx::ui::TypeFont* pFont, const CEquipInheritPage::Description& body, const RECTF& box, int nScroll,
              int nClip, int nAlpha)
{
    const float fs = static_cast<float>(pFont->GetFontSize());
    vx::graphics::BeginClipRectRender(&box, nClip);
    int k = 0;
    for (const auto& line : body) {
        const float y = static_cast<float>(static_cast<int>(static_cast<float>(nScroll) - static_cast<float>(k) * (fs + 5.0f)));
        for (const auto& run : line) {
            const float x = 5.0f + static_cast<float>(run.x);
            if (run.type == 0) {
                hud::Icon(static_cast<unsigned int>(run.imageSetId), static_cast<unsigned int>(run.iconId),
                          RECTF{x, x + fs, y, y + fs},
                          run.blink ? (static_cast<uint32_t>(nAlpha) << 24) | 0xFFFFFFu : 0xFFFFFFFFu);
            } else {
                // The text batch is opened and closed for each run, so an icon run is not drawn in
                // the middle of one.
                pFont->BeginRenderText();
                pFont->RenderText(x, y, run.text.c_str(), Blinked(run, nAlpha), 1.0f);
                pFont->EndRenderText();
            }
        }
        ++k;
    }
    vx::graphics::EndClipRectRender();
}

// Ten pips of a star value in the control, lit ones in the colour.
void DrawPips(const RECTF& rc, int nStar, uint32_t dwLit)
{
    int nStage = 0, nPips = 0;
    // The same split into stage and pips is used for the star text in ShowBody, so picture and
    // text agree.
    CChongXingPage::StarStage(nStar, nStage, nPips);
    // Each pip is a square a tenth of the control's width: a control 200 wide gives pips of 20 x
    // 20, whatever its height.
    const float w = hud::Width(rc) / 10.0f;
    for (int i = 0; i < 10; ++i) {
        const bool bLit = i < nPips;
        const float x = rc.left + static_cast<float>(i) * w;
        hud::Icon(0, static_cast<unsigned int>(CChongXingPage::PipIcon(nStage, bLit)), RECTF{x, x + w, rc.top, rc.top + w},
                  bLit ? dwLit : 0xFFFFFFFFu);
    }
}

}  // namespace

// Draws from back to front: panels and boxes in one image batch, then pips, texts and goods
// pictures, and the dialog's own drawing last, on top of them.
void CEquipInheritPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    vx::ui::Static::DrawImageBegin(0);
    // The columns' group boxes are borders only: dark panels under them hide
    // the town.
    for (unsigned int nID : {1000u, 2000u}) {
        vx::ui::Static::DrawImage(hud::Rect(this, nID), m_wPanelStyle, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImage(hud::Rect(this, nID), m_wFrameStyle, false, 0xFFFFFFFFu);
    }
    for (unsigned int nID : {1100u, 1500u, 2500u, 2100u}) {
        vx::ui::Window* w = GetControl(nID);
        if (w && w->IsVisible()) {
            vx::ui::Static::DrawImage(hud::Rect(w), m_wBoxStyle, false, 0xFFFFFFFFu);
        }
    }
    for (const Body* b : {&m_left, &m_right}) {
        vx::ui::Window* w = b->box ? GetControl(b->box) : nullptr;
        if (w && w->IsVisible()) {
            RECTF rc = hud::Rect(w);
            rc.bottom += 5.0f;
            vx::ui::Static::DrawImage(rc, m_wBoxStyle, false, 0xFFFFFFFFu);
        }
    }
    vx::ui::Static::DrawImage(hud::Rect(this, 5000), m_wBoxStyle, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    // Runs before the bars are placed and the bodies drawn, so both use the same offset in this
    // frame.
    AutoMove();
    const float fStep = Step();
    for (const Body* b : {&m_left, &m_right}) {
        auto* pBar = b->bar ? dynamic_cast<vx::ui::Scrollbar*>(GetControl(b->bar)) : nullptr;
        if (pBar) {
            const float fBox = hud::Height(hud::Rect(this, b->box));
            // Turns the offset into scrolled lines, the unit ShowBody used for the range. With a
            // box of 300 and a step of 25, an offset of 370 gives (370 - 270) / 25 = 4; the
            // resting offset gives 0.
            pBar->SetPos(static_cast<int>((static_cast<float>(b->scroll) - (fBox - 30.0f)) / fStep));
        }
    }
    DrawPips(hud::Rect(this, 1502), m_nWornStar, 0xFFFFFFFFu);
    // Read once per frame and shared by pips and texts, so they blink together. The worn goods'
    // pips keep a fixed white, which marks the right column as the changed one.
    const int nAlpha = CalculateAffa();
    DrawPips(hud::Rect(this, 2502), m_nResultStar, (static_cast<uint32_t>(nAlpha) << 24) | 0xFFFFFFu);
    if (vx::ui::TypeFont* pFont = Font()) {
        DrawHead(pFont, m_wornHead, hud::Rect(this, 1100), hud::Rect(this, 1102), nAlpha);
        DrawHead(pFont, m_newHead, hud::Rect(this, 2100), hud::Rect(this, 2102), nAlpha);
        if (m_left.box) {
            DrawBody(pFont, m_wornBody, hud::Rect(this, m_left.box), m_left.scroll, 31, nAlpha);
        }
        if (m_right.box) {
            DrawBody(pFont, m_newBody, hud::Rect(this, m_right.box), m_right.scroll, 32, nAlpha);
        }
    }
    hud::Icon(13, 34, hud::Rect(this, 1101));
    hud::Icon(13, 35, hud::Rect(this, 2101));
    GameManager* gm = GameManager::GetInstance();
    // Both goods are looked up again in each frame; if one is gone, its picture is left out.
    if (const CGoods* pNew = Goods(m_strNewID)) {
        gm->RenderGoodsAndPinzhiBg(hud::Rect(this, 2103), pNew->GetOrigName(), 5, 0xFFFFFFFFu);
    }
    if (const CGoods* pWorn = Goods(m_strWornID)) {
        gm->RenderGoodsAndPinzhiBg(hud::Rect(this, 1103), pWorn->GetOrigName(), 5, 0xFFFFFFFFu);
    }
    vx::ui::Dialog::Render();
}
