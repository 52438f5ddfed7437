// Goods description builders: the head (name, power, quality, level and
// occupation lines) and the body (base, star, gem and crystal blocks and the
// descriptive text) of a popup column, as description lines.
//   Columns: SetGoodDescLineInfoLeft, SetGoodDescLineInfoRight
//   Blocks: GetJiChuShuXing, GetXingJiShuXing, GetBaoShiShuXing, GetJingShiShuXing, GetWuPinMiaoShu
//   Reset: ClearDescContent

#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/equipment/ChongXingPage.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/equipment/XiangQianPage.h"
#include "interface/framework/Interface.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/login/NewCreateRolePage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"
#include "vxUI/vxWindow.h"

namespace {

using Desc = CGoodDesc2Page::Description;
using Line = CGoodDesc2Page::DescLine;
using Run = CGoodDesc2Page::tagDescContent;

// Name colours indexed by EGP_PINZHI 0 to 5. BuildColumn tests for at most 5 before indexing, so a
// new quality needs both an entry here and a wider test there.
constexpr uint32_t kQualityArgb[6] = {0xFFFFFFFF, 0xFF00F000, 0xFF0066FF, 0xFFF000F0, 0xFFFFC600, 0xFFEE0000};
constexpr uint32_t kBlank = 0xFFCBBEAA;

using pages::Text;

// The run positions computed here are measured with this font, so they fit only if the lines are
// drawn with it too.
vx::ui::TypeFont* Font() { return vx::ui::Manager::GetInstance()->GetTypeFont(0); }

// Null text becomes an empty run, so callers may pass a lookup result unchecked.
Run TextRun(const char* psz, uint32_t dwColor, int x)
{
    Run r;
    r.type = 1;
    r.text = psz ? psz : "";
    r.color = dwColor;
    r.x = x;
    return r;
}

// Holds one empty run instead of no runs at all, so a blank line still has a first run with a
// colour.
void BlankLine(Desc& body) { body.push_back(Line{TextRun("", kBlank, 0)}); }

void TitleLine(Desc& body, int nText, uint32_t dwColor) { body.push_back(Line{TextRun(Text(nText), dwColor, 0)}); }

// "%s: " label at 0, the value at the label's width; returns the line's width so far.
Line AttrLine(int nLabel, const char* pszValue, uint32_t dwLabel, uint32_t dwValue, float* pWidth = nullptr)
{
    vx::ui::TypeFont* pFont = Font();
    char szLabel[1024];
    FormatCut(szLabel, sizeof(szLabel), "%s: ", Text(nLabel));
    // Without a font the widths are 0, and label and value both start at 0.
    const float wLabel = pFont ? pFont->GetRichTextWidth(szLabel) : 0.0f;
    // The value's position is cut to whole pixels, while pWidth keeps the exact sum for further
    // runs. A label of 62.5 and a value of 30 put the value at 62 and return 92.5.
    Line line{TextRun(szLabel, dwLabel, 0), TextRun(pszValue, dwValue, static_cast<int>(wLabel))};
    if (pWidth) {
        *pWidth = wLabel + (pFont ? pFont->GetRichTextWidth(pszValue) : 0.0f);
    }
    return line;
}

using pages::Table;

// Types 2 and 3 are equipment: they get the strengthening bonus and the power line, and in the
// right column the grade and occupation lines.
bool IsEquip(uint32_t dwType) { return dwType == 2 || dwType == 3; }

// The twelve gem totals in the order the lines are shown.
struct GemTotals {
    // The slot number links three places: the argument order in AddGem, kLabels in GemLines and
    // the colour rule there. Moving a slot means changing them together.
    int v[12] = {};
    bool Any() const
    {
        for (int x : v) {
            if (x > 0) return true;
        }
        return false;
    }
};

// Totals slot order: gongji mphuifu fangyu shanbi hphuifu hp mp baoji hit kangbaoji baojiadd baojidef.
void AddGem(const char* pszGem, GemTotals& t)
{
    // The same totals are passed for each socket in turn, so the sums rely on the inlay page
    // adding to the values it is given. Without that page they stay as they are.
    CInterface* pTable = Table();
    CXiangQianPage* pInlay = pTable ? pTable->GetXiangQianPage() : nullptr;
    if (pInlay) {
        // Slot 9 is passed before slot 8 because the called method takes kangbaoji ahead of hit.
        // Putting them in numeric order would show each value under the other's label.
        pInlay->CalculateStoneAddValueInfo(pszGem, t.v[0], t.v[1], t.v[2], t.v[3], t.v[4], t.v[5], t.v[6], t.v[7],
                                           t.v[9], t.v[8], t.v[10], t.v[11]);
    }
}

void GemLines(const GemTotals& t, Desc& body, int nTitle, bool bAllRed)
{
    // One label per slot, in the same order as GemTotals::v.
    static const int kLabels[12] = {30050, 30330, 30051, 30331, 30332, 30052, 30333, 30334, 77115, 77118, 77121, 77122};
    // The title needs at least one positive total, whereas the loop below prints each total that
    // is not 0.
    if (t.Any()) {
        TitleLine(body, nTitle, 0xFF00CC00);
    }
    for (int i = 0; i < 12; ++i) {
        if (t.v[i] == 0) {
            continue;
        }
        // Slots 8 to 11 are red in both blocks; the crystal block asks for red throughout.
        const bool bRed = bAllRed || i >= 8;
        char szValue[32];
        std::snprintf(szValue, sizeof(szValue), "+%d", t.v[i]);
        body.push_back(AttrLine(kLabels[i], szValue, bRed ? 0xFFCE1900 : 0xFFF0E800, bRed ? 0xFFCE1900 : 0xFFEFE3D0));
    }
}

// The gem's goods row: image set and icon; false when no row has that index.
bool GemRow(uint32_t dwIndex, std::string& key, int& nSet, int& nIcon)
{
    // A socket stores the value of the goods table's "index" column, not the row key, so the key
    // has to be found by searching that column first.
    const zConfigTable* pGoods = GetGoodsTable();
    key = pGoods ? pGoods->cellindex("index", static_cast<int>(dwIndex)) : "";
    if (key.empty()) {
        return false;
    }
    nSet = pGoods->cellToInt32(key.c_str(), "imagesetid");
    nIcon = pGoods->cellToInt32(key.c_str(), "iconid");
    return true;
}

}  // namespace

void CGoodDesc2Page::GetJiChuShuXing(const CGoods* pGoods, Description& body)
{
    if (!pGoods) {
        return;
    }
    static const int kOpen[] = {300, 301, 311, 312, 313, 314, 400, 401, 402, 403, 305, 303, 304, 306, 307};
    bool bAny = false;
    // Decides whether the block appears at all, so an item without base attributes gets neither
    // title nor blank line. The list differs from kAttrs: 400 to 403 open the block without a line
    // of their own, and 308 alone does not open it.
    for (int p : kOpen) {
        bAny = bAny || pGoods->checkEGP(p);
    }
    if (!bAny) {
        return;
    }
    TitleLine(body, 30213, 0xFF000000);
    // Both stay 0 for goods that are not equipment, which makes nBonus 0 below and leaves the
    // bracketed part out.
    float fRate = 0.0f;
    int nFlat = 0;
    if (IsEquip(pGoods->GetGoodsType())) {
        CInterface* pTable = Table();
        if (CQianghuaPage* pQianghua = pTable ? pTable->GetQianghuaPage() : nullptr) {
            // Fills the rate and flat amount that strengthening adds at the item's current level
            // and quality.
            pQianghua->GetCurPinZhiLevelAdd(fRate, static_cast<int>(pGoods->getEGP(EGP_GOODSLEVEL)),
                                            static_cast<int>(pGoods->getEGP(EGP_PINZHI)), nFlat);
        }
    }
    struct Attr {
        int prop;
        int label;
        bool percent;
    };
    static const Attr kAttrs[] = {{300, 40247, false}, {301, 40251, false}, {311, 40258, false}, {312, 40259, false},
                                  {313, 40260, false}, {314, 40261, false}, {303, 40252, false}, {304, 40253, false},
                                  {305, 40254, false}, {306, 40255, false}, {308, 40257, true},  {307, 40256, true}};
    for (const Attr& a : kAttrs) {
        if (!pGoods->checkEGP(a.prop)) {
            continue;
        }
        const int v = static_cast<int>(pGoods->getEGP(a.prop));
        char szValue[64];
        if (a.percent) {
            // Percent attributes are stored in tenths: 125 is shown as "+12.50%".
            std::snprintf(szValue, sizeof(szValue), "+%.2f%s", static_cast<double>(v) / 10.0, "%");
        } else {
            std::snprintf(szValue, sizeof(szValue), "+%d", v);
        }
        float w = 0.0f;
        Line line = AttrLine(a.label, szValue, 0xFFEB4800, 0xFF000000, &w);
        // The product is cut to a whole number before the flat part is added: 200 at a rate of
        // 0.25 plus 10 gives 60, shown as "+200(+60)".
        const int nBonus = static_cast<int>(static_cast<float>(v) * fRate) + nFlat;
        if (nBonus >= 1) {
            vx::ui::TypeFont* pFont = Font();
            char szBonus[32];
            std::snprintf(szBonus, sizeof(szBonus), "+%d", nBonus);
            // The brackets are separate runs so that just the number is green. w grows by each
            // run's measured width to place the next one directly behind it.
            line.push_back(TextRun("(", 0xFFEFE3D0, static_cast<int>(w)));
            w += pFont ? pFont->GetRichTextWidth("(") : 0.0f;
            line.push_back(TextRun(szBonus, 0xFF00FF18, static_cast<int>(w)));
            w += pFont ? pFont->GetRichTextWidth(szBonus) : 0.0f;
            line.push_back(TextRun(")", 0xFFEFE3D0, static_cast<int>(w)));
        }
        body.push_back(std::move(line));
    }
    BlankLine(body);
}

void CGoodDesc2Page::GetXingJiShuXing(const CGoods* pGoods, Description& body)
{
    if (!pGoods) {
        return;
    }
    CInterface* pTable = Table();
    CChongXingPage* pStar = pTable ? pTable->GetChongXingPage() : nullptr;
    if (!pStar) {
        return;
    }
    std::string strMaterial;
    int nCount = 0, nMoney = 0, nOdds = 0, nFlat = 0;
    float fRate = 0.0f;
    // Here fRate and nFlat are what counts; material, count, money and odds are filled because the
    // call requires them and are not used afterwards.
    pStar->CalCulateUpStarInfo(static_cast<int>(pGoods->getEGP(EGP_PINZHI)),
                               static_cast<int>(pGoods->getEGP(EGP_EUIP_STAR)), strMaterial, nCount, nMoney, nOdds,
                               fRate, nFlat, static_cast<int>(pGoods->getEGP(EGP_LEVELLIMIT)),
                               static_cast<int>(pGoods->getEGP(EGP_EQUIPPOS)), false);
    // No rate means no star bonus at this star level, so the block is left out altogether.
    if (fRate <= 0.0f) {
        return;
    }
    TitleLine(body, 30342, 0xFF00CC00);
    struct Slot {
        int prop;
        int label;
    };
    static const Slot kNames[] = {{300, 30050}, {301, 30051}, {311, 30052}, {312, 30333}, {313, 30332}, {314, 30330}};
    // Properties 320 to 324 do not hold amounts but the ids of the attributes the stars raise: a
    // value of 300 in one of them means the bonus applies to property 300.
    for (int s = 320; s <= 324; ++s) {
        if (!pGoods->checkEGP(s)) {
            continue;
        }
        const int nAttr = static_cast<int>(pGoods->getEGP(s));
        for (const Slot& n : kNames) {
            // An id that is not in kNames matches nothing and adds no line.
            if (n.prop != nAttr) {
                continue;
            }
            // Bonus on the base value: 200 at a rate of 0.5 plus a flat 5 shows "+105".
            const int v = static_cast<int>(static_cast<float>(pGoods->getEGP(nAttr)) * fRate) + nFlat;
            char szValue[32];
            std::snprintf(szValue, sizeof(szValue), "+%d", v);
            body.push_back(AttrLine(n.label, szValue, 0xFFF0E800, 0xFFEFE3D0));
        }
    }
    BlankLine(body);
}

// Adds the gems' summed attributes to body and also writes their icons into m_col, chosen by
// bLeft. Calling it with some other body therefore still changes the popup's column.
void CGoodDesc2Page::GetBaoShiShuXing(const CGoods* pGoods, Description& body, bool bLeft)
{
    if (!pGoods) {
        return;
    }
    bool bAny = false;
    for (int p = 231; p <= 238; ++p) {
        bAny = bAny || pGoods->checkEGP(p);
    }
    if (!bAny) {
        return;
    }
    GemTotals t;
    Column& col = m_col[bLeft ? 0 : 1];
    // Socket n is property 230 + n. Without the goods table the loop does not start, as no gem
    // could be resolved.
    for (int socket = 1; socket <= 8 && GetGoodsTable(); ++socket) {
        const int p = 230 + socket;
        if (!pGoods->checkEGP(p) || pGoods->getEGP(p) == 0) {
            continue;
        }
        std::string key;
        int nSet = -1, nIcon = -1;
        // A gem whose index names no goods row adds nothing and draws no icon.
        if (!GemRow(pGoods->getEGP(p), key, nSet, nIcon)) {
            continue;
        }
        AddGem(key.c_str(), t);
        // Sockets 7 and 8 count in the totals but have no icon place: entries 0 to 5 belong to
        // sockets 1 to 6, and entry 6 is the crystal's.
        if (socket <= 6) {
            col.gemIcon[socket - 1][0] = nSet;
            col.gemIcon[socket - 1][1] = nIcon;
        }
    }
    GemLines(t, body, 30215, false);
    BlankLine(body);
}

// The crystal counterpart of GetBaoShiShuXing, for a single hole. An item that has the hole with
// nothing in it gets a blank line and no title.
void CGoodDesc2Page::GetJingShiShuXing(const CGoods* pGoods, Description& body, bool bLeft)
{
    if (!pGoods || !pGoods->checkEGP(EGP_HOLE_WEAPEAN)) {
        return;
    }
    GemTotals t;
    Column& col = m_col[bLeft ? 0 : 1];
    const uint32_t dwIndex = pGoods->getEGP(EGP_HOLE_WEAPEAN);
    if (dwIndex != 0 && GetGoodsTable()) {
        std::string key;
        int nSet = -1, nIcon = -1;
        if (GemRow(dwIndex, key, nSet, nIcon)) {
            AddGem(key.c_str(), t);
            // Entry 6 is kept for the crystal, behind the six gem icons.
            col.gemIcon[6][0] = nSet;
            col.gemIcon[6][1] = nIcon;
        }
    }
    GemLines(t, body, 30498, true);
    BlankLine(body);
}

void CGoodDesc2Page::GetWuPinMiaoShu(const CGoods* pGoods, Description& body, int nWidth)
{
    if (!pGoods || !pGoods->checkEGP(EGP_GOODSDESC)) {
        return;
    }
    char szText[1024];
    // The property is a language text id. The text goes in as a "%s" argument, so percent signs in
    // it stay literal, and it is cut to the buffer.
    FormatCut(szText, sizeof(szText), "%s", Text(static_cast<int>(pGoods->getEGP(EGP_GOODSDESC))));
    std::vector<tagstringAndColor> pieces;
    // Wraps 10 pixels short of the column width: 300 wraps at 290.
    StringChange(szText, pieces, 0xFF000000, 0.0f, 0.0f, static_cast<float>(nWidth - 10), 1.0f);
    PiecesToLines(pieces, body);
}

namespace {

// Steps 1-8 of a column; bRight adds the quality and occupation lines.
void BuildColumn(CGoodDesc2Page& page, const char* pszUUID, Desc& head, Desc& body, unsigned int& nSellMoney,
                 unsigned int& nSellGold, int nWidth, const CGoods* pGoods, bool bRight)
{
    CPlayer* pMain = gm::GetMainPlayer();
    vx::ui::TypeFont* pFont = Font();
    // An early return here or below leaves lines and sell values as the caller had them, so the
    // caller must set them beforehand.
    if (!pMain || !pFont) {
        return;
    }
    // A goods passed in wins; the id is looked up among the player's goods just when there is
    // none.
    if (!pGoods) {
        pGoods = pszUUID ? pMain->GetGoodsByID(pszUUID) : nullptr;
    }
    if (!pGoods) {
        return;
    }
    if (nWidth < 1) {
        vx::ui::Window* pFrame = page.GetControl(bRight ? 2200 : 1200);
        // With no width given, the column frame less 20 pixels is used: a 320 wide frame gives
        // 300, and the description then wraps at 290.
        nWidth = pFrame ? static_cast<int>(pFrame->GetRect()->right - pFrame->GetRect()->left) - 20 : 0;
    }
    const uint32_t dwType = pGoods->GetGoodsType();
    const bool bEquip = pGoods->checkEGP(EGP_GOODSTYPE) && IsEquip(dwType);

    // Name line.
    char szBuf[1024];
    FormatCut(szBuf, sizeof(szBuf), "%s", Text(static_cast<int>(pGoods->GetGoodsNameID())));
    const uint32_t dwQuality = pGoods->getEGP(EGP_PINZHI);
    // The column's own colour stays for a goods without a quality or with one above 5.
    uint32_t dwName = bRight ? 0xFFD8CAB4 : 0xFFFFFFFF;
    if (pGoods->checkEGP(EGP_PINZHI) && dwQuality <= 5) {
        dwName = kQualityArgb[dwQuality];
    }
    Line name{TextRun(szBuf, dwName, 0)};
    if (pGoods->getEGP(EGP_GOODSLEVEL) != 0) {
        // The name is measured before szBuf is reused for the "+n" run. The name run already holds
        // its own copy of the text.
        const float w = pFont->GetWidthFromString(szBuf);
        std::snprintf(szBuf, sizeof(szBuf), "+%d", static_cast<int>(pGoods->getEGP(EGP_GOODSLEVEL)));
        name.push_back(TextRun(szBuf, 0xFFCBBEAA, static_cast<int>(w)));
    }
    head.push_back(std::move(name));

    if (bEquip) {
        FormatCut(szBuf, sizeof(szBuf), "%s:+%d", Text(30000), static_cast<int>(pGoods->GetGoodsPower()));
        head.push_back(Line{TextRun(szBuf, 0xFFD835D6, 0)});
    }
    if (bRight && bEquip) {
        struct Grade {
            int text;
            uint32_t color;
        };
        static const Grade kGrades[6] = {{10976, 0xFFD8CAB4}, {10976, 0xFFD8CAB4}, {10977, 0xFF0096FF},
                                         {10978, 0xFFE300E6}, {10979, 0xFFFF7800}, {10980, 0xFFFF0000}};
        const uint32_t g = pGoods->getEGP(EGP_QUALITY);
        // Entries 1 to 5 are used as they are; 0 or anything larger falls back to entry 0, which
        // looks the same as grade 1.
        const Grade& grade = g >= 1 && g <= 5 ? kGrades[g] : kGrades[0];
        FormatCut(szBuf, sizeof(szBuf), "%s", Text(10975));
        // The grade starts at 0.8 of the label's measured width, so a width of 100 puts it at 80.
        const int x = static_cast<int>(pFont->GetRichTextWidth(szBuf) * 0.8f);
        head.push_back(Line{TextRun(szBuf, 0xFF000000, 0), TextRun(Text(grade.text), grade.color, x)});
    }
    if (pGoods->getEGP(EGP_LEVELLIMIT) != 0) {
        const int nLimit = static_cast<int>(pGoods->getEGP(EGP_LEVELLIMIT));
        FormatCut(szBuf, sizeof(szBuf), Text(30168), nLimit);
        // Green once the role level reaches the limit, red below it; TakeUpEquip applies the same
        // comparison when wearing.
        head.push_back(Line{TextRun(szBuf, pMain->GetRoleLevel() >= nLimit ? 0xFF00FF00 : 0xFFFF0000, 0)});
    }
    if (bRight && bEquip) {
        const uint32_t dwOcc = pGoods->getEGP(EGP_OCC);
        uint32_t dwColor = 0xFF00FF00;
        std::string strOcc = Text(30210);
        // Occupation 0 keeps the general text and green. Otherwise the name comes from the role
        // creation page, and the line is red unless it is the player's own occupation.
        if (dwOcc != 0) {
            CInterface* pTable = Table();
            if (CNewCreateRolePage* pCreate = pTable ? pTable->GetNewCreateRolePage() : nullptr) {
                CNewCreateRolePage::tagNewRoleInfo info;
                pCreate->GetModelInfo(static_cast<int>(dwOcc), info);
                strOcc = pCreate->GetRoleOccName(info, 0);
            }
            dwColor = dwOcc == pMain->GetPlayerProperty().occ ? 0xFF00FF00 : 0xFFFF0000;
        }
        FormatCut(szBuf, sizeof(szBuf), Text(30209), strOcc.c_str());
        head.push_back(Line{TextRun(szBuf, dwColor, 0)});
    }

    // Each block appends to body, so the order of these calls is the order on screen.
    page.GetJiChuShuXing(pGoods, body);
    page.GetXingJiShuXing(pGoods, body);
    page.GetBaoShiShuXing(pGoods, body, !bRight);
    page.GetJingShiShuXing(pGoods, body, !bRight);
    page.GetWuPinMiaoShu(pGoods, body, nWidth);

    const uint64_t nCount = std::max<uint32_t>(pGoods->getEGP(EGP_CURRENTACCOUNT), 1u);
    // Price times count plus half the money spent on the item: 3 pieces at 200 with 101 spent give
    // 600 + 50 = 650. For gold the half is taken first and then multiplied: 2 pieces with 5 spent
    // give 2 * 2 = 4.
    const uint64_t nMoney = pGoods->getEGP(EGP_PRICE) * nCount + pGoods->getEGP(EGP_ALL_CAST_MONEY) / 2;
    const uint64_t nGold = nCount * (pGoods->getEGP(EGP_ALL_CAST_GOLD) / 2);
    // Held at the 32-bit maximum, so a huge stack shows the largest value instead of wrapping to a
    // small one.
    nSellMoney = static_cast<unsigned int>(std::min<uint64_t>(nMoney, 0xFFFFFFFFu));
    nSellGold = static_cast<unsigned int>(std::min<uint64_t>(nGold, 0xFFFFFFFFu));
}

}  // namespace

// The plainer column: no grade or occupation line, a white default name, frame 1200 for the width
// and gem icons in m_col[0].
void CGoodDesc2Page::SetGoodDescLineInfoLeft(const char* pszUUID, Description& head, Description& body,
                                             unsigned int& nSellMoney, unsigned int& nSellGold, int nWidth,
                                             const CGoods* pGoods)
{
    BuildColumn(*this, pszUUID, head, body, nSellMoney, nSellGold, nWidth, pGoods, false);
}

// The fuller column, with grade and occupation lines for equipment, frame 2200 for the width and
// gem icons in m_col[1].
void CGoodDesc2Page::SetGoodDescLineInfoRight(const char* pszUUID, Description& head, Description& body,
                                              unsigned int& nSellMoney, unsigned int& nSellGold, int nWidth,
                                              const CGoods* pGoods)
{
    BuildColumn(*this, pszUUID, head, body, nSellMoney, nSellGold, nWidth, pGoods, true);
}

// Empties lines, icons, buttons and ids and hides the column controls. Scroll offset and speed,
// sell values, nStar and m_guides keep their values, and m_pObject is not released although
// m_bObjectShown is reset.
void CGoodDesc2Page::ClearDescContent()
{
    for (Column& c : m_col) {
        c.head.clear();
        c.body.clear();
        c.bStar = false;
        c.bGem = false;
        c.ClearGems();
        c.nArea = 0;
    }
    m_buttons.clear();
    m_strSeeUUID.clear();
    m_strSeeUUID2.clear();
    m_bObjectShown = false;
    // -1 marks that there is no press or release point, the same value the members start with.
    m_press[0] = m_press[1] = -1.0f;
    m_release[0] = m_release[1] = -1.0f;
    m_nPressedButton = 0;
    if (vx::ui::Window* p = GetControl(1401)) {
        p->SetWindowText("");
    }
    if (vx::ui::Window* p = GetControl(2401)) {
        p->SetWindowText("");
    }
    // Left controls are numbered from 1000 and their right twins from 2000, so a control added to
    // one column needs its partner here as well. Ids the layout lacks are skipped.
    static const unsigned int kHidden[] = {1200, 1201, 1202, 1203, 1300, 1301, 1302, 1303, 1500, 1501, 1502,
                                           1600, 1601, 2200, 2201, 2202, 2203, 2300, 2301, 2302, 2303, 2500,
                                           2501, 2502, 2600, 2601};
    for (unsigned int id : kHidden) {
        if (vx::ui::Window* p = GetControl(id)) {
            p->ShowWindow(false);
        }
    }
}
