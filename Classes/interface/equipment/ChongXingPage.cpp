// Equipment star-up page.
//   Opening and closing: Create, Open, Close
//   Descriptions: FreshGoodInfo, SetGoodDescLineInfoLeft, SetGoodDescLineInfoRight
//   Requests: TouchShenXing, TouchShenXing10Time, EquipStar10Times, ContinueStarGoods, PrayerRule
//   Results: SetResultNotice, PlayChongXingEffect
//   Frame and input: Render, HandleInput, the touch handlers
//   Message-box answers: XINGBuyAndUp ... ChongXingCancelShowVipPage
//   Star step computation: CalCulateUpStarInfo

#include "interface/equipment/ChongXingPage.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/equipment/QiangHuaMsgBoxPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/login/NewCreateRolePage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"

namespace {

using Run = CChongXingPage::tagDescContent;
using Line = CChongXingPage::DescLine;

constexpr uint32_t kPlain = 0xFFD8CAB4;
// Indexed by the goods' EGP_PINZHI value, 0 to 4. SetGoodDescLineInfoLeft checks the range and
// uses white above it.
constexpr uint32_t kQualityColor[5] = {0xFFD8CAB4, 0xFF0096FF, 0xFFE300E6, 0xFFFF7800, 0xFFFF0000};
// Slot value → label text of the star attribute lines.
constexpr std::pair<int, int> kStarLabels[] = {{300, 30050}, {301, 30051}, {311, 30052},
                                               {312, 30333}, {313, 30332}, {314, 30330}};

using pages::Table;
using pages::Main;
using hud::Text;
CChongXingPage* Page() { return pages::Get(&CInterface::GetChongXingPage); }
CMsgBoxPage* Box() { return pages::Get(&CInterface::GetMsgBoxPage); }
vx::ui::TypeFont* Font() { return vx::ui::Manager::GetInstance()->GetTypeFont(0); }

// Type 1 marks the run as text for DrawBox, which draws type 0 as an icon. x is the offset from
// the start of the line, so whoever chains runs must measure the earlier ones.
Run TextRun(const std::string& s, uint32_t dwColor, int x)
{
    Run r;
    r.type = 1;
    r.text = s;
    r.color = dwColor;
    r.x = x;
    return r;
}

// The display name of a goods row key.
const char* GoodsDisplayName(const std::string& strKey)
{
    const zConfigTable* pGoods = GetGoodsTable();
    return pGoods && !strKey.empty() ? Text(pGoods->cellToInt32(strKey.c_str(), "nameid")) : "";
}

int SimplePrice(const std::string& strKey)
{
    const zConfigTable* pBuy = GetSimpleBuyTable();
    return pBuy ? pBuy->cellToInt32(strKey.c_str(), "price") : 0;
}

// Result of one star step: what the attempt costs, its odds in whole percent, and the bonus as a
// fraction of the base value plus a flat amount.
struct StepCost {
    std::string material;
    int count = 0;
    int money = 0;
    int odds = 0;
    float rate = 0.0f;
    int flat = 0;
};

// Gathers the goods' quality, level limit and slot position and leaves the arithmetic to
// CalCulateUpStarInfo. The cost starts zeroed, which matters for flat: that method leaves it
// untouched when it returns early.
StepCost Step(CChongXingPage& page, const CGoods* g, int nTarget, bool bConvert = false)
{
    StepCost c;
    page.CalCulateUpStarInfo(static_cast<int>(g->getEGP(EGP_PINZHI)), nTarget, c.material, c.count, c.money, c.odds,
                             c.rate, c.flat, static_cast<int>(g->getEGP(EGP_LEVELLIMIT)),
                             static_cast<int>(g->getEGP(EGP_EQUIPPOS)), bConvert);
    return c;
}

int Star(const CGoods* g) { return static_cast<int>(g->getEGP(EGP_EUIP_STAR)); }

void OneButtonBox(const char* pszText, unsigned int nButton, MSGBOXCALLBACK pfnOk, vx::ui::Dialog* pParent)
{
    if (CMsgBoxPage* pBox = Box()) {
        pBox->Open(pszText, EMSG_OK, pfnOk, nullptr, nButton, 30137, 40147, false, false);
        pBox->SetParentDlg(pParent);
    }
}

// The refusal callback is registered as the close event too, so dismissing the box counts as
// answering no and the page is raised again.
void YesNoBox(const char* pszText, unsigned int nYes, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo,
              vx::ui::Dialog* pParent)
{
    if (CMsgBoxPage* pBox = Box()) {
        pBox->Open(pszText, EMSG_YESNO, pfnYes, pfnNo, nYes, 30137, 30140, false, false);
        pBox->SetParentDlg(pParent);
        pBox->SetCloseEvent(pfnNo);
    }
}

// Brings the page back to the front after a refused box. The visibility test keeps a late answer
// from reopening a page that was closed in the meantime.
void RaisePage(void*)
{
    CChongXingPage* p = Page();
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

vx::ui::Button* ButtonOf(vx::ui::Dialog* p, unsigned int nID) { return dynamic_cast<vx::ui::Button*>(p->GetControl(nID)); }

}  // namespace

CChongXingPage::~CChongXingPage()
{
    if (m_pParticle) {
        m_pParticle->release();
        m_pParticle = nullptr;
    }
}

// This and the two handlers below pass the touch to the dialog but ignore its answer and return
// true, so the page claims the touch wherever it lands.
bool CChongXingPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    return true;
}

bool CChongXingPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    return true;
}

bool CChongXingPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    return true;
}

bool CChongXingPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    for (unsigned int nID : {1000u, 1100u, 1200u, 1400u, 2000u, 2100u, 2200u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->SetCanBeActive(false);
        }
    }
    if (vx::ui::Window* w = GetControl(1401)) {
        w->SetHorAlign(2);
    }
    if (!m_pParticle) {
        m_pParticle = vx::ui::ParticleSystemQuad::create("particles_effect/shanshuo2.plist");
    }
    m_pFont = Font();
    return true;
}

// Looks the goods up by ID on each call instead of keeping a pointer, because the goods can leave
// the bags while the page is open. Null means no main player, no ID or no such goods; HandleInput
// and Render answer it by closing the page.
CGoods* CChongXingPage::HeldGoods() const
{
    CPlayer* pMain = Main();
    return pMain && !m_strGoodsID.empty() ? pMain->GetGoodsByID(m_strGoodsID.c_str()) : nullptr;
}

void CChongXingPage::Open(const char* pszUUID)
{
    CPlayer* pMain = Main();
    // Checked before any field is changed, so an unknown ID leaves the page exactly as it was.
    const CGoods* pGoods = pMain && pszUUID ? pMain->GetGoodsByID(pszUUID) : nullptr;
    if (!pGoods) {
        return;
    }
    m_strGoodsID.clear();
    m_nRunCounter = 0;
    m_bResultArrived = false;
    m_dwLastResultTime = 0;
    m_nNextMoney = 0;
    m_nNextCount = 0;
    m_strNextMaterial.clear();
    const int nLimit = static_cast<int>(pGoods->getEGP(EGP_LEVELLIMIT));
    // The cap follows the goods' level limit but is never below 20: a limit of 15 gives 20, a
    // limit of 60 gives 60.
    m_nStarCap = nLimit > 20 ? nLimit : 20;
    m_notices.clear();
    m_strGoodsID = pszUUID;
    m_nShownStar = Star(pGoods);
    m_nRulesKey = -1;
    FreshGoodInfo();
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wBoxStyle);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wFrameStyle);
    // Showing the ten-times button takes the lower hurdle, show_vip_lev. Whether it may be used is
    // decided by vip_level in TouchShenXing10Time.
    if (vx::ui::Button* pTen = ButtonOf(this, 3004)) {
        const zConfigTable* pVip = GetVipFunctionTable();
        const bool bShow = pVip && static_cast<int>(pMain->GetVipLevel()) >= pVip->cellToInt32(14u, "show_vip_lev");
        pTen->ShowWindow(bShow);
        if (bShow) {
            pTen->Enable(true);
            pTen->SetCanBeActive(true);
        }
    }
    Open();
}

// Only raises the page with the goods already held; the overload with an ID fills the fields first
// and ends here. The particle flag is cleared so that a burst from an earlier visit does not go
// on.
void CChongXingPage::Open()
{
    m_bParticleOn = false;
    BeginPopup();
}

// Zeroing the run counter also ends a ten-times run, since Render continues one only while the
// counter is positive. Clearing the ID makes HeldGoods return null until the next opening.
void CChongXingPage::Close()
{
    ShowWindow(false);
    m_notices.clear();
    m_strGoodsID.clear();
    m_strNextMaterial.clear();
    m_nRunCounter = 0;
    m_bResultArrived = false;
    m_dwLastResultTime = 0;
    m_nNextMoney = 0;
    m_nNextCount = 0;
}

void CChongXingPage::StarStage(int nStar, int& nStage, int& nPips)
{
    // A full ten stays on the stage it completes instead of starting the next one empty. Star 10
    // gives stage 0 with 10 pips, 15 gives stage 1 with 5, and 20 gives stage 1 with 10. Star 0 is
    // stage 0 with none.
    if (nStar > 9 && nStar % 10 == 0) {
        nStage = nStar / 10 - 1;
        nPips = 10;
    } else {
        nStage = nStar / 10;
        nPips = nStar % 10;
    }
}

int CChongXingPage::PipIcon(int nStage, bool bLit)
{
    static const int kLit[6] = {38, 39, 40, 42, 43, 44};
    // An unlit pip and a stage outside the table share icon 200, so the array is never indexed out
    // of range.
    return bLit && nStage >= 0 && nStage <= 5 ? kLit[nStage] : 200;
}

// ---- Descriptions ----

void CChongXingPage::ClearDescContent()
{
    m_head.clear();
    m_starNowBox.clear();
    m_starNextBox.clear();
}

// Rebuilds all descriptions for the held goods. The rules key is reset because
// SetGoodDescLineInfoRight would otherwise keep the column it built earlier; no real key is
// negative, so -1 always forces a build.
void CChongXingPage::FreshGoodInfo()
{
    if (!HeldGoods()) {
        return;
    }
    ClearDescContent();
    SetGoodDescLineInfoLeft();
    m_nRulesKey = -1;
    SetGoodDescLineInfoRight();
    m_strTitle = Text(120319);
}

// Appends to the three lists without clearing them, so FreshGoodInfo must empty them first or the
// lines would double. The main player needs no test of its own, because HeldGoods finds goods only
// through one.
void CChongXingPage::SetGoodDescLineInfoLeft()
{
    CPlayer* pMain = Main();
    const CGoods* g = HeldGoods();
    vx::ui::TypeFont* pFont = Font();
    if (!g || !pFont) {
        return;
    }
    char sz[1024];
    // Name, in the quality colour, with the strengthen level.
    uint32_t dwName = kPlain;
    if (g->checkEGP(EGP_PINZHI)) {
        const uint32_t q = g->getEGP(EGP_PINZHI);
        dwName = q <= 4 ? kQualityColor[q] : 0xFFFFFFFF;
    }
    FormatCut(sz, sizeof(sz), "%s", Text(static_cast<int>(g->GetGoodsNameID())));
    Line name{TextRun(sz, dwName, 0)};
    if (g->checkEGP(EGP_GOODSLEVEL) && g->getEGP(EGP_GOODSLEVEL) != 0) {
        // The level suffix starts where the measured name ends. The name is drawn at scale 1, so
        // its width is used unscaled here.
        const int x = static_cast<int>(pFont->GetWidthFromString(sz));
        std::snprintf(sz, sizeof(sz), "+%d", static_cast<int>(g->getEGP(EGP_GOODSLEVEL)));
        name.push_back(TextRun(sz, 0xFFCBBEAA, x));
    }
    m_head.push_back(std::move(name));
    FormatCut(sz, sizeof(sz), "%s:+%d", Text(30000), static_cast<int>(g->GetGoodsPower()));
    m_head.push_back(Line{TextRun(sz, 0xFFD835D6, 0)});
    struct Grade {
        int text;
        uint32_t color;
    };
    static const Grade kGrades[6] = {{10976, kPlain},      {10976, kPlain},      {10977, 0xFF0096FF},
                                     {10978, 0xFFE300E6}, {10979, 0xFFFF7800}, {10980, 0xFFFF0000}};
    const uint32_t q = g->getEGP(EGP_QUALITY);
    // Values outside 1 to 5 fall back to entry 0, which has the same text and colour as grade 1.
    const Grade& grade = q >= 1 && q <= 5 ? kGrades[q] : kGrades[0];
    const char* pszLabel = Text(10975);
    // Head lines after the first are drawn at scale 0.8 in Render, so the label width that places
    // the grade is scaled alike. The two factors must change together.
    m_head.push_back(Line{TextRun(pszLabel, kPlain, 0),
                          TextRun(Text(grade.text), grade.color,
                                  static_cast<int>(pFont->GetWidthFromString(pszLabel) * 0.8f))});
    if (g->checkEGP(EGP_LEVELLIMIT)) {
        const int nLimit = static_cast<int>(g->getEGP(EGP_LEVELLIMIT));
        FormatCut(sz, sizeof(sz), Text(30168), nLimit);
        // Red tells the player that the role's level is still below the goods' limit.
        m_head.push_back(Line{TextRun(sz, pMain->GetRoleLevel() < nLimit ? 0xFFFF0000 : kPlain, 0)});
    }
    const uint32_t dwOcc = g->getEGP(EGP_OCC);
    // Goods with no occupation or with 0 are shown with the general text 30210. Otherwise the name
    // comes from the role creation page, and a role of another occupation sees the line in red.
    if (g->checkEGP(EGP_OCC) && dwOcc != 0) {
        std::string strOcc;
        if (CNewCreateRolePage* pCreate = Table() ? Table()->GetNewCreateRolePage() : nullptr) {
            CNewCreateRolePage::tagNewRoleInfo info;
            pCreate->GetModelInfo(static_cast<int>(dwOcc), info);
            strOcc = pCreate->GetRoleOccName(info, 0);
        }
        FormatCut(sz, sizeof(sz), Text(30209), strOcc.c_str());
        m_head.push_back(Line{TextRun(sz, dwOcc == pMain->GetPlayerProperty().occ ? 0xFF000000 : 0xFFFF0000, 0)});
    } else {
        FormatCut(sz, sizeof(sz), Text(30209), Text(30210));
        m_head.push_back(Line{TextRun(sz, 0xFF000000, 0)});
    }

    // The star boxes: the bonuses of the current star and of the next one.
    auto starLines = [&](Description& box, int nTitle, const StepCost& c) {
        box.push_back(Line{TextRun(Text(nTitle), kPlain, 0)});
        // Each of these five slots holds the number of an attribute, and that number is in turn
        // the property to read the value from. A slot holding 311 takes label 30052 and the value
        // of property 311. Attributes missing from kStarLabels give no line.
        for (int nSlot = 320; nSlot <= 324; ++nSlot) {
            if (!g->checkEGP(nSlot)) {
                continue;
            }
            const int nAttr = static_cast<int>(g->getEGP(nSlot));
            for (const auto& label : kStarLabels) {
                if (label.first != nAttr) {
                    continue;
                }
                const int nValue = static_cast<int>(g->getEGP(nAttr));
                FormatCut(sz, sizeof(sz), "%s+%d", Text(label.second), nValue);
                Line line{TextRun(sz, 0xFF4EE0DE, 0)};
                // The bonus is a share of the base value, cut to a whole number, plus the flat
                // part: 200 at rate 0.25 with 5 flat gives 55. A bonus of 0 is left out.
                const int nBonus = static_cast<int>(static_cast<float>(nValue) * c.rate) + c.flat;
                if (nBonus > 0) {
                    const int x = static_cast<int>(pFont->GetRichTextWidth(sz)) + 20;
                    std::snprintf(sz, sizeof(sz), "+%d", nBonus);
                    line.push_back(TextRun(sz, 0xFFA3CC00, x));
                }
                box.push_back(std::move(line));
            }
        }
    };
    const int nStar = Star(g);
    StepCost now;
    // At star 0 the cost stays zeroed, so the current box lists the base values without any bonus.
    if (nStar > 0) {
        now = Step(*this, g, nStar);
    }
    starLines(m_starNowBox, 30342, now);
    // At the cap, or when the cost table names no material for the next star, the second box stays
    // empty, without even its title.
    if (nStar < m_nStarCap) {
        const StepCost next = Step(*this, g, nStar + 1);
        if (!next.material.empty()) {
            starLines(m_starNextBox, 30343, next);
        }
    }
}

// Render calls this each frame, so the next step's cost is current when ContinueStarGoods compares
// it with the bags. The text column is expensive to build and is redone only when its key changes.
void CChongXingPage::SetGoodDescLineInfoRight()
{
    CPlayer* pMain = Main();
    const CGoods* g = HeldGoods();
    if (!g || !pMain) {
        return;
    }
    const int nStar = Star(g);
    const StepCost next = Step(*this, g, nStar + 1);
    m_nNextMoney = next.money;
    m_nNextCount = next.count;
    m_strNextMaterial = next.material;
    const bool bBelowCap = nStar < m_nStarCap;
    if (bBelowCap) {
        char sz[32];
        std::snprintf(sz, sizeof(sz), "%d%%", next.odds);
        m_strOdds = sz;
    }
    // The rules column changes only with the star, the cap and the VIP line.
    const zConfigTable* pVip = GetVipFunctionTable();
    const bool bVipLine = pVip && static_cast<int>(pMain->GetVipLevel()) >= pVip->cellToInt32(14u, "vip_level");
    // Packs the star above two flag bits, so that a change in any of the three gives another key.
    // Star 12 below the cap with the VIP line gives 48 + 2 + 1 = 51.
    const int64_t nKey = (static_cast<int64_t>(nStar) << 2) | (bBelowCap ? 2 : 0) | (bVipLine ? 1 : 0);
    if (nKey == m_nRulesKey) {
        return;
    }
    m_nRulesKey = nKey;
    ++m_nRightBuilds;
    m_rulesBox.clear();
    vx::ui::TypeFont* pFont = Font();
    CInterface* pTable = Table();
    CGoodDesc2Page* pPopup = pTable ? pTable->GetGoodDesc2Page() : nullptr;
    if (!pFont || !pPopup) {
        return;
    }
    // The wrap width leaves 10 free at the edge and serves both the rules and the text shown at
    // the cap, keeping them within the same box.
    const float fMaxX = static_cast<float>(static_cast<int>(hud::Width(hud::Rect(this, 2200)) - 10.0f));
    auto rules = [&]() {
        std::vector<CGoodDesc2Page::tagstringAndColor> pieces;
        // Untagged parts of the rules text are drawn in the plain colour: an
        // alpha of 1 would hide them.
        pPopup->StringChange(Text(30347), pieces, kPlain, 0.0f, 0.0f, fMaxX, 0.8f);
        CGoodDesc2Page::PiecesToLines(pieces, m_rulesBox);
    };
    // Below the cap the rules come first and the VIP line follows. At the cap its own text comes
    // first, split to the same width, with the rules under it.
    if (bBelowCap) {
        rules();
        if (const zConfigTable* pCost = GetUpStarExpendTable()) {
            if (bVipLine) {
                const char* pszFirst = Text(30686);
                const int x1 = static_cast<int>(pFont->GetWidthFromString(pszFirst) * 0.8f);
                char sz[32];
                // The number belongs to the star being aimed at, hence the row of the next star.
                // Offsets use widths at 0.8, the scale at which DrawBox is told to draw this box.
                std::snprintf(sz, sizeof(sz), "%d", pCost->cellToInt32(static_cast<uint32_t>(nStar + 1), "deepupstar"));
                const int x2 = x1 + static_cast<int>(pFont->GetWidthFromString(sz) * 0.8f);
                m_rulesBox.push_back(
                    Line{TextRun(pszFirst, 0xFFD47C25, 0), TextRun(sz, kPlain, x1), TextRun(Text(30433), 0xFFD47C25, x2)});
            } else {
                m_rulesBox.push_back(Line{TextRun(Text(120343), 0xFFD47C25, 0)});
            }
        }
    } else {
        std::vector<std::string> parts;
        pFont->SplitText(Text(30622), fMaxX, parts, 0.8f);
        for (const std::string& s : parts) {
            m_rulesBox.push_back(Line{TextRun(s, kPlain, 0)});
        }
        rules();
    }
}

// ---- Requests ----

void CChongXingPage::PrayerRule()
{
    // Called when money is short. It offers the prayer page only from level 21 on and while a free
    // or a paid use is left. With 1 free and 3 paid allowed, having used 1 and 2 still brings the
    // offer; otherwise the player gets only the notice.
    CPlayer* pMain = Main();
    GameManager* gm = GameManager::GetInstance();
    const zConfigTable* pVip = GetVipListTable();
    if (!pMain || !pVip) {
        gm->TNotify(30417, "#00ccff", "", "");
        return;
    }
    const uint32_t dwRow = pMain->GetVipLevel();
    const int nFree = pVip->cellToInt32(dwRow, "freebless");
    const int nPaid = pVip->cellToInt32(dwRow, "paybless");
    if (pMain->GetLevel() < 21 ||
        (pMain->GetVarInt("FREE_BLESS_COUNT") >= nFree && pMain->GetVarInt("PAY_BLESS_COUT") >= nPaid)) {
        gm->TNotify(30417, "#00ccff", "", "");
        return;
    }
    if (CMsgBoxPage* pBox = Box()) {
        pBox->Open(Text(180474), EMSG_YESNO, ChongXingPrayMoney, CancelChongXingPrayMoney, 30136, 30137, 30140, false,
                   false);
        pBox->SetParentDlg(this);
        // Closing the box is treated like refusing, so the page comes back to the front either
        // way.
        pBox->SetCloseEvent(CancelChongXingPrayMoney);
    }
}

// Checks run in the order cap, material, money, and the first one that fails decides what the
// player sees. Only when all pass is a request sent; the page itself changes nothing and waits for
// Render to see the new star.
void CChongXingPage::TouchShenXing()
{
    CPlayer* pMain = Main();
    const CGoods* g = HeldGoods();
    if (!pMain || !g) {
        return;
    }
    const int nStar = Star(g);
    if (nStar >= m_nStarCap) {
        gm::TNotify(30416, "#00ccff", "", "");
        return;
    }
    const StepCost c = Step(*this, g, nStar + 1);
    const int nHave = pMain->GetGoodsAmountInBags(c.material.c_str());
    if (nHave < c.count) {
        const int nMissing = c.count - nHave;
        // Only the missing pieces are priced: needing 5 with 2 in the bags at 30 each costs 90.
        // The product is 64-bit so that a large price and count cannot overflow before the gold
        // comparison.
        const int64_t nCost = static_cast<int64_t>(SimplePrice(c.material)) * nMissing;
        if (nCost <= static_cast<int64_t>(pMain->GetGold())) {
            CQiangHuaMsgBoxPage* pBuy = Table() ? Table()->GetQiangHuaMsgBoxPage() : nullptr;
            if (pBuy) {
                pBuy->Open(1, c.material.c_str(), nMissing, XINGBuyAndUp, nullptr, 1);
                // XINGBuyAndUp takes no argument, so the material has to be left in the box, where
                // it is read back with GetParam.
                pBuy->SetParam(m_strGoodsID.c_str(), c.material.c_str());
                pBuy->m_pReturnPage = this;
            }
        } else {
            char sz[512];
            FormatCut(sz, sizeof(sz), Text(39920), nMissing, GoodsDisplayName(c.material), static_cast<int>(nCost));
            // Too little gold leads through a chain of boxes: OK here opens the question in
            // ChongxingExpendInfo, and a yes there opens the shopping mall.
            OneButtonBox(sz, 40155, ChongxingExpendInfo, this);
        }
        return;
    }
    // A negative cost is raised to 0 first; as an unsigned number it would become huge and no
    // amount of money would do.
    if (pMain->GetMoney() >= static_cast<uint32_t>(std::max(c.money, 0))) {
        pMain->StarGoods(m_strGoodsID.c_str());
        return;
    }
    PrayerRule();
}

void CChongXingPage::TouchShenXing10Time()
{
    CPlayer* pMain = Main();
    const CGoods* g = HeldGoods();
    const zConfigTable* pVip = GetVipFunctionTable();
    if (!pMain || !g || !pVip) {
        return;
    }
    const int nVip = static_cast<int>(pMain->GetVipLevel());
    // Returns silently, since Open hides the button below this level. Between this level and
    // vip_level the player is instead invited to the VIP page.
    if (nVip < pVip->cellToInt32(14u, "show_vip_lev")) {
        return;
    }
    const int nNeedVip = pVip->cellToInt32(14u, "vip_level");
    if (nVip < nNeedVip) {
        char sz[512];
        FormatCut(sz, sizeof(sz), Text(180497), nNeedVip);
        YesNoBox(sz, 180496, ChongXingShowVipPage, ChongXingCancelShowVipPage, this);
        return;
    }
    const int nStar = Star(g);
    if (nStar >= m_nStarCap) {
        gm::TNotify(30416, "#00ccff", "", "");
        return;
    }
    // Different stars can need different materials, so the ten attempts are summed for each
    // material, and the money over all of them.
    std::map<std::string, int> need;
    int64_t nMoney = 0;
    for (int i = 1; i <= 10; ++i) {
        // Targets beyond the cap are held at the cap, and that step is counted again. From star 18
        // with cap 20, star 19 is counted once and star 20 nine times, so the player must afford
        // ten full attempts.
        const int nTarget = nStar + i < m_nStarCap ? nStar + i : m_nStarCap;
        const StepCost c = Step(*this, g, nTarget);
        need[c.material] += c.count;
        nMoney += c.money;
    }
    // This loop only looks for the first shortage. The inner loop then lists all of them, and both
    // ways out of the branch return, so at most one offer is made.
    for (const auto& kv : need) {
        if (pMain->GetGoodsAmountInBags(kv.first.c_str()) >= kv.second) {
            continue;
        }
        // Something is short: offer every missing material in one purchase.
        std::string strText = Text(30866);
        std::string strPurchase;
        int64_t nGold = 0;
        for (const auto& m : need) {
            const int nMissing = m.second - pMain->GetGoodsAmountInBags(m.first.c_str());
            if (nMissing <= 0) {
                continue;
            }
            nGold += static_cast<int64_t>(SimplePrice(m.first)) * nMissing;
            char sz[512];
            FormatCut(sz, sizeof(sz), Text(30867), nMissing, GoodsDisplayName(m.first));
            strText += sz;
            // Entries are written as key:count and joined with @, for example A:3@B:2. BUYGOOS
            // hands this text on unchanged.
            std::snprintf(sz, sizeof(sz), "%s%s:%d", strPurchase.empty() ? "" : "@", m.first.c_str(), nMissing);
            strPurchase += sz;
        }
        char sz[512];
        // Only the displayed number is limited to the int range; the gold check below uses the
        // full 64-bit sum.
        FormatCut(sz, sizeof(sz), Text(30868), static_cast<int>(std::min<int64_t>(nGold, INT32_MAX)));
        strText += sz;
        if (static_cast<int64_t>(pMain->GetGold()) < nGold) {
            OneButtonBox(strText.c_str(), 40155, ChongxingExpendInfo, this);
            return;
        }
        OneButtonBox(strText.c_str(), 40158, BUYGOOS, this);
        // The purchase text travels in the box's parameter block, which holds
        // under 1,024 bytes: a longer one is not offered.
        if (CMsgBoxPage* pBox = Box()) {
            if (strPurchase.size() + 1 < static_cast<size_t>(CMsgBoxPage::kParamSize)) {
                // The length includes the closing zero, because BUYGOOS reads the block as a C
                // string.
                pBox->SetParamYes(strPurchase.c_str(), static_cast<int>(strPurchase.size() + 1));
            } else {
                pBox->Close();
            }
        }
        return;
    }
    if (static_cast<int64_t>(pMain->GetMoney()) >= nMoney) {
        EquipStar10Times();
    } else {
        PrayerRule();
    }
}

// Sends the first of ten attempts, marked by the flag 1, and leaves nine for ContinueStarGoods. An
// older result is forgotten, so the second attempt waits for the answer to this one.
void CChongXingPage::EquipStar10Times()
{
    CPlayer* pMain = Main();
    const CGoods* g = HeldGoods();
    if (!pMain || !g) {
        return;
    }
    pMain->StarGoods_10(g->GetUUID(), 1);
    m_nRunCounter = 9;
    FreshGoodInfo();
    m_bResultArrived = false;
}

// Takes one further step of a running ten-times series. Render calls it once for each arrived
// result, and each call either sends one request or ends the run and tells the player why.
void CChongXingPage::ContinueStarGoods()
{
    if (m_nRunCounter < 1 || m_nRunCounter > 10) {
        return;
    }
    CPlayer* pMain = Main();
    const CGoods* g = HeldGoods();
    if (!pMain || !g) {
        return;
    }
    const int nStar = Star(g);
    const bool bMoney = pMain->GetMoney() >= static_cast<uint32_t>(std::max(m_nNextMoney, 0));
    // Costs are tested anew before each attempt, since earlier ones used up money and material and
    // a success moves the star to another row. The counter falls only when a request was sent,
    // which makes 1 + 9 = 10 attempts in all.
    if (nStar < m_nStarCap && bMoney && pMain->GetGoodsAmountInBags(m_strNextMaterial.c_str()) >= m_nNextCount) {
        pMain->StarGoods_10(g->GetUUID(), 0);
        --m_nRunCounter;
        return;
    }
    m_nRunCounter = 0;
    m_bResultArrived = false;
    // Reported in the order cap, money, material, so a player short of both money and material
    // gets the prayer offer and not the material notice.
    if (nStar >= m_nStarCap) {
        gm::TNotify(30416, "#00ccff", "", "");
    } else if (!bMoney) {
        PrayerRule();
    } else {
        char sz[512];
        FormatCut(sz, sizeof(sz), Text(30666), GoodsDisplayName(m_strNextMaterial));
        gm::TNotify3(sz, "#00ccff");
    }
}

// ---- Results ----

void CChongXingPage::SetResultNotice(const char* pszText)
{
    vx::ui::TypeFont* pFont = Font();
    if (!pFont || !pszText) {
        return;
    }
    const std::string strText = pszText;
    // This word is a command and not a notice: it ends the run and is never shown.
    if (strText == "stop") {
        m_nRunCounter = 0;
        return;
    }
    if (strText.empty()) {
        return;
    }
    m_notices.push_back(strText);
    const float fLine = static_cast<float>(pFont->GetFontSize()) * 1.5f;
    // The line height of 1.5 font sizes must match the one Render uses for the notices. A box of
    // height 180 with font size 20 keeps 180 / 30 = 6 of them, and the oldest are dropped first.
    const int nKeep = fLine > 0.0f ? static_cast<int>(hud::Height(hud::Rect(this, 1101)) / fLine) : 0;
    while (static_cast<int>(m_notices.size()) > nKeep && !m_notices.empty()) {
        m_notices.pop_front();
    }
}

// Success and failure both mark a result as arrived, so a failed attempt also lets the run go on.
// Only success starts the animation and the particles, from the beginning even when they are still
// playing.
void CChongXingPage::PlayChongXingEffect(bool bSuccess)
{
    if (bSuccess) {
        m_effectAnim.dwAnimID = kEffectAnim;
        m_effectAnim.dwCurTime = 0;
        m_effectAnim.dwTimes = 0;
        if (m_pParticle) {
            m_pParticle->resetSystem();
            m_bParticleOn = true;
        }
    }
    m_bResultArrived = true;
    m_dwLastResultTime = vx::time::GetCurTime();
}

// ---- Input ----

void CChongXingPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // The goods may have left the bags since the last frame; the page closes before any button can
    // act on them.
    if (!HeldGoods()) {
        Close();
        return;
    }
    vx::ui::Button* pOne = ButtonOf(this, 3003);
    vx::ui::Button* pTen = ButtonOf(this, 3004);
    vx::ui::Button* pClose = ButtonOf(this, 10000);
    // The buttons are tested in one chain, so a frame handles one click at most.
    if (pOne && pOne->TestClick()) {
        PlayUiSoundEffect(3);
        TouchShenXing();
    } else if (pTen && pTen->TestClick()) {
        PlayUiSoundEffect(3);
        TouchShenXing10Time();
    } else if (pClose && pClose->TestClick()) {
        // During a run the close button is ignored until kCloseWait has passed since the last
        // result. After that it works again, so a run whose answer does not come cannot hold the
        // player on the page.
        if (m_nRunCounter != 0 && vx::time::GetCurTime() <= m_dwLastResultTime + kCloseWait) {
            return;
        }
        PlayUiSoundEffect(2);
        Close();
    }
}

// ---- Frame ----

namespace {

// A description in a clipped box: line k at (height - 35) - k × (font size + 5).
void DrawBox(vx::ui::TypeFont* pFont, const CChongXingPage::Description& box, const RECTF& rc, int nClip, float fScale,
             bool bIcons)
{
    const float fs = static_cast<float>(pFont->GetFontSize());
    vx::graphics::BeginClipRectRender(&rc, nClip);
    int k = 0;
    for (const auto& line : box) {
        // Coordinates are relative to the clipped box. A box 200 high with font size 20 puts its
        // lines at 165, 140 and 115; what falls outside the box is clipped.
        const float y = static_cast<float>(static_cast<int>((hud::Height(rc) - 35.0f) - static_cast<float>(k) * (fs + 5.0f)));
        for (const auto& run : line) {
            const float x = 15.0f + static_cast<float>(run.x);
            // With icons switched off, a type 0 run is drawn as text instead.
            if (run.type == 0 && bIcons) {
                hud::Icon(static_cast<unsigned int>(run.imageSetId), static_cast<unsigned int>(run.iconId),
                          RECTF{x, x + fs, y, y + fs});
            } else {
                pFont->BeginRenderText();
                pFont->RenderText(x, y, run.text.c_str(), run.color, fScale);
                pFont->EndRenderText();
            }
        }
        ++k;
    }
    vx::graphics::EndClipRectRender();
}

}  // namespace

void CChongXingPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    CPlayer* pMain = Main();
    const CGoods* g = HeldGoods();
    if (!pMain || !g) {
        Close();
        return;
    }
    // Both star buttons stay disabled during a run, so no single request can come between its
    // steps. When the counter reaches 0 they are enabled again.
    const bool bRunning = m_nRunCounter >= 1 && m_nRunCounter <= 10;
    for (unsigned int nID : {3003u, 3004u}) {
        if (vx::ui::Button* b = ButtonOf(this, nID)) {
            b->Enable(!bRunning);
        }
    }
    const int nStar = Star(g);
    // The star on the goods is compared with the one last shown. This is how an accepted attempt
    // reaches the descriptions, without the request methods having to refresh them.
    if (nStar != m_nShownStar) {
        m_nShownStar = nStar;
        FreshGoodInfo();
    }
    // Must come before the run step below, which decides with the money, count and material set
    // here.
    SetGoodDescLineInfoRight();
    const uint32_t dwNow = vx::time::GetCurTime();
    // The pause after each result leaves the player time to see it. The flag is cleared once the
    // step is taken, so one result never triggers two requests.
    if (m_bResultArrived && m_nRunCounter > 0 && dwNow > m_dwLastResultTime + kRunStepDelay) {
        ContinueStarGoods();
        m_bResultArrived = false;
    }
    if (!IsVisible()) {
        return;
    }

    DrawBackGround();
    vx::ui::Dialog::Render();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wFrameStyle, false, 0xFFFFFFFFu);
    RECTF box1200 = hud::Rect(this, 1200);
    box1200.bottom += 5.0f;
    vx::ui::Static::DrawImage(box1200, m_wBoxStyle, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(this, 1400), m_wBoxStyle, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    for (unsigned int nID : {2100u, 2102u}) {
        vx::ui::Window* w = GetControl(nID);
        if (w && w->IsVisible()) {
            hud::Icon(13, 1, hud::Rect(w));
        }
    }
    DrawControl();
    vx::ui::TypeFont* pFont = m_pFont ? m_pFont : Font();
    if (!pFont) {
        return;
    }
    const float fs = static_cast<float>(pFont->GetFontSize());
    char sz[256];

    // Star row.
    int nStage = 0, nPips = 0;
    StarStage(nStar, nStage, nPips);
    const RECTF star = hud::Rect(this, 4000);
    const RECTF pips = hud::Rect(this, 4001);
    for (int i = 0; i < 10; ++i) {
        // Ten icons 34 wide side by side, each 33 high and centred in the height of the control.
        const float x = pips.left + 34.0f * static_cast<float>(i);
        const float y = pips.top + (hud::Height(pips) - 33.0f) / 2.0f;
        hud::Icon(0, static_cast<unsigned int>(PipIcon(nStage, i < nPips)), RECTF{x, x + 34.0f, y, y + 33.0f});
    }
    pFont->BeginRenderText();
    FormatCut(sz, sizeof(sz), Text(180539), nStage, nPips);
    pFont->RenderText(star.left, star.top + (hud::Height(star) - fs * 0.9f) / 2.0f, sz, kPlain, 0.9f);
    const float yPips = pips.top + (hud::Height(pips) - fs * 0.8f) / 2.0f;
    FormatCut(sz, sizeof(sz), Text(30341), nStage, nPips);
    // Right-aligned against the pips: the scaled width and a gap of 2 are taken off their left
    // edge.
    pFont->RenderText(pips.left - pFont->GetWidthFromString(sz) * 0.8f - 2.0f, yPips, sz, 0xFFFFCC33, 0.8f);
    int nCapStage = 0, nCapPips = 0;
    StarStage(m_nStarCap, nCapStage, nCapPips);
    FormatCut(sz, sizeof(sz), Text(30865), nCapStage, nCapPips);
    // Ten pips of 34 take 340, plus the same gap of 2 on the other side. It has to change with the
    // pip width.
    pFont->RenderText(pips.left + 342.0f, yPips, sz, 0xFFFFCC33, 0.8f);
    pFont->EndRenderText();
    hud::Icon(16, 6, hud::Rect(this, 2000));

    // Head lines.
    const RECTF h1100 = hud::Rect(this, 1100);
    const RECTF h1102 = hud::Rect(this, 1102);
    pFont->BeginRenderText();
    int nLine = 0;
    float y = 0.0f;
    for (const auto& line : m_head) {
        // The first line is the name, centred over its summed run widths. The second line sets the
        // starting height for the rest, and each later one moves by 0.8 font sizes plus 2, which
        // is 18 for font size 20.
        if (nLine == 0) {
            float w = 0.0f;
            for (const auto& run : line) {
                w += pFont->GetWidthFromString(run.text.c_str());
            }
            const float x = static_cast<float>(static_cast<int>((h1100.left + h1100.right) / 2.0f - w / 2.0f));
            for (const auto& run : line) {
                pFont->RenderText(x + static_cast<float>(run.x), h1100.bottom - fs - 5.0f, run.text.c_str(), run.color,
                                  1.0f);
            }
        } else {
            y = nLine == 1 ? h1102.bottom - fs + 5.0f : y - (0.8f * fs + 2.0f);
            for (const auto& run : line) {
                pFont->RenderText(h1102.right + 5.0f + static_cast<float>(run.x), y, run.text.c_str(), run.color,
                                  0.8f);
            }
        }
        ++nLine;
    }
    pFont->EndRenderText();
    DrawBox(pFont, m_starNowBox, hud::Rect(this, 2101), 11, 1.0f, true);
    DrawBox(pFont, m_starNextBox, hud::Rect(this, 2103), 12, 1.0f, true);
    DrawBox(pFont, m_rulesBox, hud::Rect(this, 2200), 13, 0.8f, false);
    GameManager::GetInstance()->RenderGoodsAndPinzhiBg(hud::Rect(this, 1103), g->GetOrigName(), 5, 0xFFFFFFFFu);

    // Currencies, material and cost.
    std::string& strNum = m_strPurchase;
    pFont->BeginRenderText();
    const RECTF r2104 = hud::Rect(this, 2104);
    const RECTF r2105 = hud::Rect(this, 2105);
    // Both amounts are written into the same member string, so each has to be drawn before the
    // next one is converted.
    gm::ChangeNum2Simple(static_cast<int>(pMain->GetMoney()), strNum, true);
    pFont->RenderText(r2104.right + 10.0f, (r2104.top + r2104.bottom) / 2.0f - fs / 2.0f, strNum.c_str(), 0xFFF3CE9F, 1.0f);
    gm::ChangeNum2Simple(static_cast<int>(pMain->GetGold()), strNum, true);
    pFont->RenderText(r2105.right + 10.0f, (r2105.top + r2105.bottom) / 2.0f - fs / 2.0f, strNum.c_str(), 0xFFF3CE9F, 1.0f);
    pFont->EndRenderText();
    const bool bAtCap = nStar >= m_nStarCap;
    if (const zConfigTable* pGoods = GetGoodsTable()) {
        const std::string& strMat = m_strNextMaterial;
        if (!strMat.empty()) {
            const RECTF r2106 = hud::Rect(this, 2106);
            const RECTF r2109 = hud::Rect(this, 2109);
            // The frame icons follow each other by quality: a quality of 2 gives icon 120.
            const unsigned int nFrame = static_cast<unsigned int>(pGoods->cellToInt32(strMat.c_str(), "pinzhi") + 118);
            hud::Icon(0, nFrame, r2106);
            hud::Icon(0, nFrame, r2109);
            const int nHave = pMain->GetGoodsAmountInBags(strMat.c_str());
            // SetGoodDescLineInfoRight fills in a cost for the next star even at the cap, so it is
            // zeroed here in each frame before it is shown. The money is treated the same way
            // below.
            if (bAtCap) {
                m_nNextCount = 0;
            }
            pFont->BeginRenderText();
            std::snprintf(sz, sizeof(sz), "%d", nHave);
            pFont->RenderText(r2106.right + 10.0f, (r2106.top + r2106.bottom) / 2.0f - fs / 2.0f, sz, 0xFFF3CE9F, 1.0f);
            std::snprintf(sz, sizeof(sz), "%d", m_nNextCount);
            pFont->RenderText(r2109.right + 10.0f, (r2109.top + r2109.bottom) / 2.0f - fs / 2.0f, sz,
                              nHave < m_nNextCount ? 0xFFFF0000 : 0xFFD47C25, 1.0f);
            pFont->EndRenderText();
        }
    }
    if (bAtCap) {
        m_nNextMoney = 0;
    }
    const RECTF r2107 = hud::Rect(this, 2107);
    pFont->BeginRenderText();
    std::snprintf(sz, sizeof(sz), "%d", m_nNextMoney);
    // The comparison is made in 64 bits, so the unsigned amount of money and the signed cost are
    // compared by value.
    pFont->RenderText(r2107.right + 10.0f, (r2107.top + r2107.bottom) / 2.0f - fs / 2.0f, sz,
                      static_cast<int64_t>(pMain->GetMoney()) < m_nNextMoney ? 0xFFFF0000 : 0xFFD47C25, 1.0f);
    pFont->EndRenderText();

    // Success animation and particles.
    if (m_effectAnim.dwAnimID == kEffectAnim) {
        m_effectAnim.dwCurTime += vx::time::GetTimeElapse();
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(h1102.left - 19.0f, h1102.top - 19.0f, m_effectAnim,
                                                         0xFFFFFFFFu, 1.0f);
        // PlayChongXingEffect sets dwTimes to 0; once it is no longer 0 the animation has had its
        // run, and clearing the ID stops the drawing.
        if (m_effectAnim.dwTimes != 0) {
            m_effectAnim.dwAnimID = 0;
        }
    }
    if (m_bParticleOn && m_pParticle) {
        m_pParticle->setPosition(kmVec2{(h1102.left + h1102.right) / 2.0f, (h1102.top + h1102.bottom) / 2.0f});
        m_pParticle->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
        m_pParticle->draw();
    }

    // Result notices, newest lowest.
    const RECTF r1101 = hud::Rect(this, 1101);
    pFont->BeginRenderText();
    float yNotice = r1101.top;
    // Walks the list from the newest entry backwards, because SetResultNotice appends at the end.
    for (auto it = m_notices.rbegin(); it != m_notices.rend(); ++it) {
        pFont->RenderTextEx(r1101.left, yNotice, it->c_str(), 0xFFFFFFFFu, 1.0f);
        yNotice += fs * 1.5f;
    }
    pFont->EndRenderText();
    hud::Icon(0, 30, r2104);
    hud::Icon(0, 29, r2105);
    hud::Icon(0, 30, r2107);

    // Divider, title icon and the texts.
    const RECTF div = hud::Rect(this, 10001);
    const float mid = (div.left + div.right) / 2.0f;
    const RECTF left{div.left, mid, div.top, div.top + 2.0f};
    const RECTF right{mid, div.right, div.top, div.top + 2.0f};
    vx::graphics::RenderSolidQuad(&left, 0xFF201913, 0xFF4E473D, 0xFF201913, 0xFF4E473D);
    vx::graphics::RenderSolidQuad(&right, 0xFF4E473D, 0xFF201913, 0xFF4E473D, 0xFF201913);
    hud::Icon(10, 1, hud::Rect(this, 10002));
    const RECTF odds = hud::Rect(this, 10003);
    pFont->BeginRenderText();
    // The stored odds text is not updated at the cap, so a fixed text takes its place there,
    // centred with its width at the drawn scale of 1.5.
    if (!bAtCap) {
        FormatCut(sz, sizeof(sz), Text(120321), m_strOdds.c_str());
        pFont->RenderText(odds.left, odds.top, sz, 0xFFC3742C, 1.5f);
    } else {
        const char* pszMax = Text(32012);
        pFont->RenderText((odds.left + odds.right) / 2.0f - pFont->GetWidthFromString(pszMax) * 1.5f / 2.0f, odds.top,
                          pszMax, 0xFFC3742C, 1.5f);
    }
    const RECTF r10004 = hud::Rect(this, 10004);
    const RECTF r1401 = hud::Rect(this, 1401);
    const RECTF r10005 = hud::Rect(this, 10005);
    pFont->RenderText(r10004.left, r10004.bottom, Text(120149), 0xFFC3742C, 1.0f);
    pFont->RenderText(r1401.left, r1401.bottom, m_strTitle.c_str(), 0xFFC3742C, 1.0f);
    pFont->RenderText(r10005.left, r10005.bottom, Text(180540), 0xFFC3742C, 1.0f);
    pFont->EndRenderText();
}

// ---- Message-box answers ----

void XINGBuyAndUp()
{
    // Runs when the purchase offered by TouchShenXing is confirmed. It joins the material's name
    // from the purchase table and the number held by the box as name:count and sends that as one
    // order.
    CInterface* t = Table();
    CQiangHuaMsgBoxPage* pBox = t ? t->GetQiangHuaMsgBoxPage() : nullptr;
    CPlayer* pMain = Main();
    if (!pBox || !pMain) {
        return;
    }
    const zConfigTable* pBuy = GetSimpleBuyTable();
    const std::string& strMaterial = pBox->GetParam(2);
    const char* pszName = pBuy ? pBuy->cell(strMaterial.c_str(), "goodsname") : "";
    char sz[256];
    std::snprintf(sz, sizeof(sz), "%s:%d", pszName, pBox->GetNum());
    pMain->BuyGoodsMore(sz, 2);
}

void BUYGOOS(void* pParam)
{
    // The parameter is the purchase text that TouchShenXing10Time stored in the box. Without one
    // there is nothing to order.
    CPlayer* pMain = Main();
    if (!pMain || !pParam) {
        return;
    }
    GameManager::GetInstance()->SetBuyFlag(0);
    pMain->BuyGoodsMore(static_cast<const char*>(pParam), 11);
}

void CXGoToBuyGold(void*) { OpenCShoppingMallPage(0, Page()); }

void CXCancelGoToBuyGold(void* p) { RaisePage(p); }

// Second box of the chain for too little gold: yes opens the mall, while no or closing the box
// raises the star page again.
void ChongxingExpendInfo(void*)
{
    YesNoBox(Text(180371), 180431, CXGoToBuyGold, CXCancelGoToBuyGold, Page());
}

void EquipStar10Times(void*)
{
    if (CChongXingPage* p = Page()) {
        p->EquipStar10Times();
    }
}

void ChongXingPrayMoney(void*) { OpenQIFUPage(Page()); }

void CancelChongXingPrayMoney(void* p) { RaisePage(p); }

void ChongXingShowVipPage(void*) { OpenVipPage(Page()); }

void ChongXingCancelShowVipPage(void* p) { RaisePage(p); }

// ---- Star step computation ----

void CChongXingPage::CalCulateUpStarInfo(int nQuality, int nTargetStar, std::string& strMaterial, int& nCount,
                                         int& nMoney, int& nOdds, float& fRate, int& nFlat, int nLevelLimit,
                                         int nPosition, bool bConvertMaterial)
{
    // The results are cleared first, so a caller that gets an early return sees an empty material
    // and no cost. SetGoodDescLineInfoLeft relies on this to leave out the next star's box.
    strMaterial.clear();
    nCount = 0;
    nMoney = 0;
    nOdds = 0;
    fRate = 0.0f;
    const zConfigTable* pCost = GetUpStarExpendTable();
    const zConfigTable* pParam = GetConsumeParam_Star();
    if (nTargetStar <= 0 || !pCost || !pParam) {
        return;
    }
    const uint32_t dwLevel = static_cast<uint32_t>(nLevelLimit);
    // Three factors scale the cost, all from the row of the goods' level limit: a general one, one
    // for the slot position and one for the quality. Position 3 reads the column mountpos_3.
    const float fUpgrade = pParam->cellToFloat(dwLevel, "upgrade");
    char szPos[32];
    std::snprintf(szPos, sizeof(szPos), "mountpos_%d", nPosition);
    const float fPos = pParam->cellToFloat(dwLevel, szPos);
    // A quality outside 0-4 names no column: factor 0, so the step costs nothing.
    static const char* const kQuality[5] = {"white", "blue", "purple", "orange", "red"};
    const float fQuality = nQuality >= 0 && nQuality <= 4 ? pParam->cellToFloat(dwLevel, kQuality[nQuality]) : 0.0f;

    const uint32_t dwStar = static_cast<uint32_t>(nTargetStar);
    strMaterial = pCost->cell(dwStar, "cm");
    nCount = pCost->cellToInt32(dwStar, "cmnum");
    nMoney = pCost->cellToInt32(dwStar, "cmoney");
    // The table holds hundredths of a percent, and the division drops the rest: 8550 becomes 85.
    // The rate below is in ten-thousandths, so 2500 becomes 0.25.
    nOdds = pCost->cellToInt32(dwStar, "sucodds") / 100;
    fRate = static_cast<float>(pCost->cellToInt32(dwStar, "propery")) / 10000.0f;
    nFlat = pCost->cellToInt32(dwStar, "basepropery");
    // Adds the money value of the materials before the scaling, so that it is multiplied by the
    // same factors: 3 pieces at 100 add 300. The count is left as it is, and Step leaves this off
    // unless told otherwise.
    if (bConvertMaterial && nCount > 0) {
        nMoney += nCount * pCost->cellToInt32(dwStar, "cmtomoney");
    }
    // The product is cut to a whole number at the end only. A count of 5 with factors 1.5, 1 and
    // 1.5 is 11.25 and becomes 11. Odds and bonuses are not scaled.
    nCount = static_cast<int>(static_cast<float>(nCount) * fUpgrade * fPos * fQuality);
    nMoney = static_cast<int>(static_cast<float>(nMoney) * fUpgrade * fPos * fQuality);
}
