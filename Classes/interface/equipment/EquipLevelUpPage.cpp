// Equipment level-up page.
//   Opening and closing: Create, Open, Reset, Close
//   Columns: FreshGoodInfo, ClearDescContent, SetGoodDescLineInfoLeft, SetGoodDescLineInfoRight, BuildRight
//   Input: HandleInput, the touch handlers, AutoMove
//   Frame: Render

#include "interface/equipment/EquipLevelUpPage.h"

#include <algorithm>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoodDesc2Page.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using Run = CGoodDesc2Page::tagDescContent;
using Line = CGoodDesc2Page::DescLine;

// Text colours with the alpha in the top byte. kShort replaces kPlain on a requirement or cost row
// the player cannot meet.
constexpr uint32_t kPlain = 0xFFD8CAB4u;
constexpr uint32_t kShort = 0xFFFF0000u;
constexpr uint32_t kWalletColour = 0xFFF3CE9Fu;
// Indexed by the quality value 0 to 4. CostKey builds the row keys of the cost table from these
// words, so spelling and order have to match that table.
const char* const kQualityWords[5] = {"white", "blue", "purple", "orange", "red"};

using pages::Main;
vx::ui::TypeFont* Font() { return vx::ui::Manager::GetInstance()->GetTypeFont(0); }

CEquipLevelUpPage* Page() { return pages::Get(&CInterface::GetEquipLevelUpPage); }

// Looks the goods up by id on each call, so the page stores an id and no CGoods pointer between
// frames. Null without a player, with an empty id, or when the player no longer has the goods;
// callers have to test for it.
CGoods* Held(const std::string& strID)
{
    CPlayer* pMain = Main();
    return pMain && !strID.empty() ? pMain->GetGoodsByID(strID.c_str()) : nullptr;
}

using pages::Clicked;

// Type 1 marks a run as text, which is what DrawHead and DrawBody test before drawing. x is the
// offset from the start of the line, so several runs can share one line.
Run TextRun(const std::string& s, uint32_t dwColour, int x)
{
    Run r;
    r.type = 1;
    r.text = s;
    r.color = dwColour;
    r.x = x;
    return r;
}

void Notice(int nID) { gm::TNotify(nID, "#00ccff", "", ""); }

// The quality picks the colour only when the goods carry that property and it is at most 4. A
// missing property or a value such as 5 gives white, so the array is never read past its end.
uint32_t ListColour(const CGoods* g)
{
    static const uint32_t kColours[5] = {0xFFFFFFFFu, 0xFF038CF2u, 0xFFA020F0u, 0xFFFF6100u, 0xFFFF0000u};
    const uint32_t q = g->getEGP(EGP_PINZHI);
    return g->checkEGP(EGP_PINZHI) && q <= 4 ? kColours[q] : 0xFFFFFFFFu;
}

// Header lines from a list: the first centred on the name box, the others beside the header box.
void DrawHead(vx::ui::TypeFont* pFont, const CGoodDesc2Page::Description& head, const RECTF& name, const RECTF& box,
              bool bDown)
{
    const float fh = static_cast<float>(pFont->GetFontSize());
    // The lines besides the name. They are spread around the middle of the header box, while the
    // name is placed on its own box.
    const float n = static_cast<float>(head.empty() ? 0 : head.size() - 1);
    const float mid = (box.top + box.bottom) / 2.0f;
    // With three lines, a font size of 20 and mid at 100, n is 2 and the start is 128 with bDown,
    // or 82 without it. The name then uses up one step, so the next lines land at 105 and 82 with
    // bDown, and at 112 and 142 without.
    float y = bDown ? mid + n * (0.9f * fh + 10.0f) / 2.0f : mid - n * (0.9f * fh + 10.0f) / 2.0f + 10.0f;
    int k = 0;
    pFont->BeginRenderText();
    for (const Line& line : head) {
        for (const Run& r : line) {
            if (r.type != 1) {
                continue;
            }
            if (k == 0) {
                // The font measures at full size, so the width is scaled by the same 0.9 the text
                // is drawn with.
                const float w = pFont->GetWidthFromString(r.text.c_str()) * 0.9f;
                const float x = (name.left + name.right - w) / 2.0f + static_cast<float>(r.x);
                pFont->RenderText(x, name.bottom - 0.9f * fh - 5.0f, r.text.c_str(), r.color, 0.9f);
            } else {
                pFont->RenderText(box.right + 5.0f + static_cast<float>(r.x), y, r.text.c_str(), r.color, 0.9f);
            }
        }
        // With bDown each line, the name included, takes 0.9 * fh + 5 off y. Without it each line
        // adds fh + 10, so the list grows the other way.
        if (k > 0 || !bDown) {
            y = bDown ? y - (0.9f * fh + 5.0f) : y + fh + 10.0f;
        } else {
            y -= 0.9f * fh + 5.0f;
        }
        ++k;
    }
    pFont->EndRenderText();
}

// nScroll is the y of the first line inside the clip and later lines go down from it, so a larger
// scroll moves the text up. nClip tells the two columns' clip areas apart. Without bIcons, runs
// that are not text are skipped.
void DrawBody(vx::ui::TypeFont* pFont, const CGoodDesc2Page::Description& body, const RECTF& box, int nScroll,
              int nClip, bool bIcons)
{
    const float fh = static_cast<float>(pFont->GetFontSize());
    // In the clip's own coordinates: its lower left corner is 0, 0.
    vx::graphics::BeginClipRectRender(&box, nClip);
    float y = static_cast<float>(nScroll);
    for (const Line& line : body) {
        // Lines wholly outside the box are not drawn, but y still moves on below, so the visible
        // ones keep their places.
        if (y + fh >= 0.0f && y <= box.bottom - box.top) {
            for (const Run& r : line) {
                if (r.type == 1) {
                    pFont->BeginRenderText();
                    // Outlined as the goods popup draws the same description.
                    pFont->RenderText(static_cast<float>(r.x) + 5.0f, y, r.text.c_str(), r.color,
                                      CGoodDesc2Page::DescOutline(r.color), 1.0f, 0.9f);
                    pFont->EndRenderText();
                } else if (bIcons) {
                    // The icon is a square as high as the font, with the same 5 unit margin as the
                    // text.
                    const float x = static_cast<float>(r.x) + 5.0f;
                    hud::Icon(static_cast<unsigned>(r.imageSetId), static_cast<unsigned>(r.iconId),
                              RECTF{x, x + fh, y, y + fh});
                }
            }
        }
        y -= 0.9f * fh + 5.0f;
    }
    vx::graphics::EndClipRectRender();
}

}  // namespace

// ---- Gold box answers ----

void EquipLeUPBuyGold(void*) { OpenCShoppingMallPage(0, Page()); }

// Serves both as the "no" answer and as the close event of the gold box. It brings the page to the
// front again, unless the page is gone or was hidden while the box was up.
void EquipLeUPCancelBuyGold(void*)
{
    if (CEquipLevelUpPage* p = Page(); p && p->IsVisible()) {
        p->BeginPopup();
    }
}

// ---- Opening and closing ----

CEquipLevelUpPage::~CEquipLevelUpPage()
{
    vx::graphics::DeleteTexture(m_hRing);
    vx::graphics::DeleteTexture(m_hTitle);
}

bool CEquipLevelUpPage::Create(const char* pszFile)
{
    // The layout has to be loaded first: all that follows looks up its controls by number.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    for (unsigned int nID : {1000u, 1100u, 1200u, 1400u, 2000u, 2100u, 2200u, 2400u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->SetCanBeActive(false);
        }
    }
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1301))) {
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
    }
    // The first line starts 30 units below the upper edge of its box, so a box 230 high rests at
    // scroll 200. FreshGoodInfo and the scrollbar position in Render use the same resting value.
    m_left.scroll = static_cast<int>(hud::Height(hud::Rect(this, 1200)) - 30.0f);
    m_right.scroll = static_cast<int>(hud::Height(hud::Rect(this, 2200)) - 30.0f);
    m_strMoney.reserve(32);
    m_strGold.reserve(32);
    return true;
}

// Shows the page for one of the player's goods. It stays closed when the id is null, the goods are
// not held or the goods table is missing, and also, with a notice, when the table names no next
// goods. The sound has been played by then in each case.
void CEquipLevelUpPage::Open(const char* pszUUID)
{
    PlayUiSoundEffect(1);
    const CGoods* g = pszUUID ? Held(pszUUID) : nullptr;
    const zConfigTable* pGoods = GetGoodsTable();
    if (!g || !pGoods) {
        return;
    }
    const std::string next = pGoods->cell(g->GetOrigName(), "nextlevgoods");
    if (next.empty()) {
        Notice(30402);
        return;
    }
    // The id has to be set before FreshGoodInfo, which finds the goods through it. Reset has to
    // come before it too, as it zeroes the costs that FreshGoodInfo fills in. Noting the level
    // limit here keeps Render from refreshing again on the first frame.
    m_strGoodsID = pszUUID;
    m_nLevelLimit = static_cast<int>(g->getEGP(EGP_LEVELLIMIT));
    Reset();
    FreshGoodInfo();
    Open();
}

void CEquipLevelUpPage::Open() { BeginPopup(); }

void CEquipLevelUpPage::Reset()
{
    m_nStage = 0;
    m_dwGoldCost = m_dwMoneyCost = 0;
    m_strMaterial.clear();
    m_nMaterialNum = 0;
    // Reset runs at each opening, so textures from an earlier one are released before the handles
    // are overwritten.
    vx::graphics::DeleteTexture(m_hRing);
    vx::graphics::DeleteTexture(m_hTitle);
    m_hRing = vx::graphics::CreateTexture("interfacetexture/quan_3.png");
    m_hTitle = vx::graphics::CreateTexture("interfacetexture/shengji_0.png");
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wFrame1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroup);
}

void CEquipLevelUpPage::Close()
{
    ShowWindow(false);
    vx::graphics::DeleteTexture(m_hRing);
    vx::graphics::DeleteTexture(m_hTitle);
    // Zeroed so that a later Reset or the destructor does not pass on the handle of a texture
    // already released.
    m_hRing = m_hTitle = 0;
}

// ---- Columns ----

float CEquipLevelUpPage::Step() const
{
    vx::ui::TypeFont* pFont = Font();
    // The height of one body line: a font size of 20 gives 18 + 5 = 23, and 23 is also the result
    // without a font. It has to equal what DrawBody takes off y per line, because the scroll range
    // and the scrollbar are worked out from it.
    return (pFont ? 0.9f * static_cast<float>(pFont->GetFontSize()) : 18.0f) + 5.0f;
}

// This also forgets the next goods' name, so BuildRight has to run afterwards to look it up again.
void CEquipLevelUpPage::ClearDescContent()
{
    m_leftHead.clear();
    m_leftBody.clear();
    m_rightHead.clear();
    m_rightBody.clear();
    m_strNextGoods.clear();
    m_dwSellMoney = m_dwSellGold = 0;
}

void CEquipLevelUpPage::SetGoodDescLineInfoLeft(const char* pszUUID, Description& head, Description& body,
                                                unsigned int& nMoney, unsigned int& nGold)
{
    // The outputs are emptied first, so without the goods description page the column is blank and
    // both sell prices are 0. Otherwise that page fills them, given the width of the left body
    // box.
    head.clear();
    body.clear();
    nMoney = nGold = 0;
    CInterface* t = gm::GetInterface();
    if (CGoodDesc2Page* pDesc = t ? t->GetGoodDesc2Page() : nullptr) {
        pDesc->SetGoodDescLineInfoLeft(pszUUID, head, body, nMoney, nGold,
                                       static_cast<int>(hud::Width(hud::Rect(this, 1200))), nullptr);
    }
}

// The row key of the cost table, from level limit and quality: limit 40 with quality 2 gives
// "40_purple". Goods without a quality property give "40_", a quality above 4 gives "40_white",
// and goods not held give an empty key.
std::string CEquipLevelUpPage::CostKey() const
{
    const CGoods* g = Held(m_strGoodsID);
    if (!g) {
        return std::string();
    }
    const char* pszWord = "";
    if (g->checkEGP(EGP_PINZHI)) {
        const uint32_t q = g->getEGP(EGP_PINZHI);
        pszWord = q <= 4 ? kQualityWords[q] : "white";
    }
    char sz[96];
    std::snprintf(sz, sizeof(sz), "%d_%s", static_cast<int>(g->getEGP(EGP_LEVELLIMIT)), pszWord);
    return sz;
}

// The amounts the colours and checks of the right column depend on, taken as one value so that
// Render can compare it with the one stored at the last build. All amounts keep their defaults
// without a player.
CEquipLevelUpPage::Wallet CEquipLevelUpPage::CurrentWallet() const
{
    Wallet w;
    if (CPlayer* pMain = Main()) {
        w.money = pMain->GetMoney();
        w.gold = pMain->GetGold();
        w.material = m_strMaterial.empty() ? 0 : pMain->GetGoodsAmountInBags(m_strMaterial.c_str());
        w.level = pMain->GetRoleLevel();
    }
    return w;
}

// Builds the right column from the goods held and the table row of m_strNextGoods, which
// BuildRight has to set beforehand. It also stores the costs in the members that HandleInput
// checks. Without the goods or the table it returns with head, body and costs untouched, and the
// two unnamed outputs are not written at all.
void CEquipLevelUpPage::SetGoodDescLineInfoRight(const char* pszUUID, Description& head, Description& body,
                                                 unsigned int&, unsigned int&)
{
    CPlayer* pMain = Main();
    const CGoods* g = pMain && pszUUID && *pszUUID ? pMain->GetGoodsByID(pszUUID) : nullptr;
    vx::ui::TypeFont* pFont = Font();
    const zConfigTable* pGoods = GetGoodsTable();
    if (!g || !pGoods) {
        return;
    }
    ++m_nRightBuilds;
    head.clear();
    body.clear();
    const uint32_t dwName = ListColour(g);
    const char* pszNext = m_strNextGoods.c_str();
    const std::string name = hud::Text(pGoods->cellToInt32(pszNext, "nameid"));
    const float fNameW = pFont ? pFont->GetWidthFromString(name.c_str()) : 0.0f;
    Line first{TextRun(name, dwName, 0)};
    const uint32_t grade = g->getEGP(EGP_QUALITY);
    // Grades 1 to 5 map to texts 30204 to 30208, so grade 3 gives 30206. A value outside that
    // range falls back to 30204.
    const std::string quality = hud::Text(grade >= 1 && grade <= 5 ? 30203 + static_cast<int>(grade) : 30204);
    // The quality follows the name, measured at the 0.9 scale it is drawn in. A name 100 wide puts
    // the quality at 90, and a quality 40 wide puts the level at 90 + 36 = 126.
    const int qx = static_cast<int>(0.9f * fNameW);
    first.push_back(TextRun(quality, dwName, qx));
    if (g->getEGP(EGP_GOODSLEVEL) != 0) {
        char sz[32];
        std::snprintf(sz, sizeof(sz), "+%d", static_cast<int>(g->getEGP(EGP_GOODSLEVEL)));
        const float fq = pFont ? pFont->GetWidthFromString(quality.c_str()) : 0.0f;
        first.push_back(TextRun(sz, 0xFFCBBEAAu, qx + static_cast<int>(0.9f * fq)));
    }
    head.push_back(first);
    char sz[256];
    const int nNeed = pGoods->cellToInt32(pszNext, "levellimit");
    FormatCut(sz, sizeof(sz), hud::Text(30168), nNeed);
    // Red when the role level is below what the next goods ask for. This only informs; HandleInput
    // decides whether the shortfall blocks the upgrade.
    head.push_back(Line{TextRun(sz, pMain->GetRoleLevel() < nNeed ? kShort : kPlain, 0)});
    head.push_back(Line{TextRun(hud::Text(30401), 0xFFC3742Cu, 0)});

    body.push_back(Line{TextRun(hud::Text(30346), 0xFFC3742Cu, 0)});
    if (pFont) {
        std::vector<std::string> pieces;
        // Split to the box width at the drawing scale, one piece per body line, since DrawBody
        // does not wrap. Without a font nothing can be measured and the paragraph is left out.
        pFont->SplitText(hud::Text(30399), hud::Width(hud::Rect(this, 2200)), pieces, 0.9f);
        for (const std::string& p : pieces) {
            body.push_back(Line{TextRun(p, kPlain, 0)});
        }
    }
    // An empty run still takes up one line step, which leaves a gap above the costs.
    body.push_back(Line{TextRun("", kPlain, 0)});
    body.push_back(Line{TextRun(hud::Text(30477), 0xFFD47C25u, 0)});
    const zConfigTable* pCost = GetEquipUplevelLimitTable();
    const std::string key = CostKey();
    // Without the cost table the amounts are 0 and the material name is empty, so none of the cost
    // rows below is added.
    m_dwMoneyCost = pCost ? pCost->cellToUInt32(key.c_str(), "money") : 0;
    m_dwGoldCost = pCost ? pCost->cellToUInt32(key.c_str(), "gold") : 0;
    m_strMaterial = pCost ? pCost->cell(key.c_str(), "materialname") : "";
    m_nMaterialNum = pCost ? pCost->cellToInt32(key.c_str(), "materialnum") : 0;
    if (m_dwMoneyCost >= 1) {
        FormatCut(sz, sizeof(sz), hud::Text(32000), hud::Text(30110), static_cast<int>(m_dwMoneyCost));
        body.push_back(Line{TextRun(sz, pMain->GetMoney() < m_dwMoneyCost ? kShort : kPlain, 0)});
    }
    if (m_dwGoldCost >= 1) {
        FormatCut(sz, sizeof(sz), hud::Text(32000), hud::Text(30355), static_cast<int>(m_dwGoldCost));
        body.push_back(Line{TextRun(sz, pMain->GetGold() < m_dwGoldCost ? kShort : kPlain, 0)});
    }
    if (m_nMaterialNum >= 1) {
        FormatCut(sz, sizeof(sz), hud::Text(32000), hud::Text(pGoods->cellToInt32(m_strMaterial.c_str(), "nameid")),
                  m_nMaterialNum);
        // The same comparison HandleInput makes on the button, so a red row and a refusal go
        // together. The money and gold rows work likewise.
        const bool bShort = pMain->GetGoodsAmountInBags(m_strMaterial.c_str()) < m_nMaterialNum;
        body.push_back(Line{TextRun(sz, bShort ? kShort : kPlain, 0)});
    }
}

// The order matters: the next goods' name is read by the column, and the column sets the material
// whose amount CurrentWallet counts. A wallet taken earlier would count the previous material and
// could make Render build again.
void CEquipLevelUpPage::BuildRight()
{
    const CGoods* g = Held(m_strGoodsID);
    const zConfigTable* pGoods = GetGoodsTable();
    m_strNextGoods = g && pGoods ? pGoods->cell(g->GetOrigName(), "nextlevgoods") : "";
    unsigned int nMoney = 0, nGold = 0;
    SetGoodDescLineInfoRight(m_strGoodsID.c_str(), m_rightHead, m_rightBody, nMoney, nGold);
    m_wallet = CurrentWallet();
}

// The full refresh, for opening, an upgrade or a changed level limit. It builds both columns and
// puts both scrolls back to rest. BuildRight alone leaves the scrolls where they are, which is why
// Render uses it for a mere change of wallet.
void CEquipLevelUpPage::FreshGoodInfo()
{
    if (!Held(m_strGoodsID)) {
        return;
    }
    ClearDescContent();
    SetGoodDescLineInfoLeft(m_strGoodsID.c_str(), m_leftHead, m_leftBody, m_dwSellMoney, m_dwSellGold);
    BuildRight();
    if (m_dwSellGold != 0 || m_dwSellMoney != 0) {
        std::string text, part;
        if (m_dwSellGold != 0) {
            gm::ChangeNum2Simple(static_cast<int>(m_dwSellGold), part, true);
            text += part + hud::Text(30355);
        }
        if (m_dwSellMoney != 0) {
            // The gap is added only when a gold price already stands before the money price.
            if (!text.empty()) text += "        ";
            gm::ChangeNum2Simple(static_cast<int>(m_dwSellMoney), part, true);
            text += part + hud::Text(30110);
        }
        hud::SetText(GetControl(1401), text.c_str());
    }
    const RECTF left = hud::Rect(this, 1200), right = hud::Rect(this, 2200);
    m_left = DescScroll{static_cast<int>(hud::Height(left) - 30.0f), 0.0f, 0};
    m_right = DescScroll{static_cast<int>(hud::Height(right) - 30.0f), 0.0f, 0};
    const float step = Step();
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1301))) {
        const float lines = static_cast<float>(m_leftBody.size());
        // The number of lines that do not fit: 20 lines of 23 in a box 230 high give (460 - 230) /
        // 23 = 10. A short text gives a negative number, held at 0. The bar is shown from the
        // point where the lines fill the box, here 10.
        pBar->SetMaxPos(std::max(0, static_cast<int>((lines * step - hud::Height(left)) / step)));
        pBar->SetPos(0);
        pBar->ShowWindow(lines >= hud::Height(left) / step);
    }
    SetControShowByStage();
}

void CEquipLevelUpPage::SetControShowByStage()
{
    for (unsigned int nID : {2000u, 2100u, 2101u, 2102u, 2103u, 2104u, 2200u, 2400u, 2401u}) {
        // Each listed control ends up visible, whatever its state was before. Render skips the
        // frames of hidden ones, so the right column depends on this.
        if (vx::ui::Window* w = GetControl(nID)) {
            w->ShowWindow(false);
            w->ShowWindow(true);
        }
    }
    hud::SetText(GetControl(3003), hud::Text(30400));
}

// ---- Input ----

void CEquipLevelUpPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    CPlayer* pMain = Main();
    const CGoods* g = Held(m_strGoodsID);
    // The goods may have left the player while the page was up. Closing here keeps the code below
    // from working with a null pointer.
    if (!pMain || !g) {
        Close();
        return;
    }
    if (Clicked(this, 3003)) {
        PlayUiSoundEffect(30);
        const zConfigTable* pGoods = GetGoodsTable();
        const int nNeed = pGoods ? pGoods->cellToInt32(m_strNextGoods.c_str(), "levellimit") : 0;
        // The level counts only for goods being worn. With role level 38 and a next level of 40,
        // worn goods are refused with notice 30465, while the same goods in a bag go on to the
        // cost checks. Only the first check that fails is reported.
        if (pMain->GetGoodsPosInEquip(m_strGoodsID.c_str()) >= 0 && pMain->GetRoleLevel() < nNeed) {
            Notice(30465);
        } else if (pMain->GetMoney() < m_dwMoneyCost) {
            Notice(30403);
        } else if (pMain->GetGold() < m_dwGoldCost) {
            CInterface* t = gm::GetInterface();
            if (CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr) {
                // Missing gold opens a question instead of a notice: yes leads to the mall page,
                // while no or closing the box brings this page back to the front.
                pBox->Open(hud::Text(180371), EMSG_YESNO, EquipLeUPBuyGold, EquipLeUPCancelBuyGold, 180431, 30137,
                           30140, false, false);
                pBox->SetParentDlg(this);
                pBox->SetCloseEvent(EquipLeUPCancelBuyGold);
            }
        } else if (pMain->GetGoodsAmountInBags(m_strMaterial.c_str()) < m_nMaterialNum) {
            Notice(30405);
        } else {
            pMain->UplevelGoods(m_strGoodsID.c_str());
            // The columns are built again at once. m_nLevelLimit is left as it was, so Render
            // still notices a changed level limit and refreshes once more.
            FreshGoodInfo();
        }
        // A frame that handled the upgrade button does not look at the close button as well.
        return;
    }
    if (Clicked(this, 10000)) {
        PlayUiSoundEffect(2);
        Close();
    }
}

// The dialog sees the touch first and its result is returned unchanged; scrolling is handled on
// top of that. The start height and time are kept for TouchEnded, the previous point for
// TouchMoved.
bool CEquipLevelUpPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible() || !IsActive()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_fDownY = pt.y;
    m_fPrevX = pt.x;
    m_fPrevY = pt.y;
    m_dwDownTime = vx::time::GetCurTime();
    m_left.Down(hud::Rect(this, 1200), pt.x, pt.y);
    m_right.Down(hud::Rect(this, 2200), pt.x, pt.y);
    return bResult;
}

bool CEquipLevelUpPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const float step = Step();
    m_left.Move(hud::Rect(this, 1200), m_leftBody.size(), step, m_fPrevX, m_fPrevY, pt.x, pt.y);
    m_right.Move(hud::Rect(this, 2200), m_rightBody.size(), step, m_fPrevX, m_fPrevY, pt.x, pt.y);
    // Updated only after both columns have used the old point, so each of them gets the movement
    // since the last event.
    m_fPrevX = pt.x;
    m_fPrevY = pt.y;
    return bResult;
}

bool CEquipLevelUpPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible() || !IsActive()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_dwUpTime = vx::time::GetCurTime();
    const float step = Step();
    // A body that fits its box has nothing to scroll, so the release is passed on only for one
    // that is too long. Start height and both times go along with it.
    if (DescScroll::TooLong(hud::Rect(this, 1200), m_leftBody.size(), step)) {
        m_left.Up(hud::Rect(this, 1200), pt.x, pt.y, m_fDownY, m_dwDownTime, m_dwUpTime);
    }
    if (DescScroll::TooLong(hud::Rect(this, 2200), m_rightBody.size(), step)) {
        m_right.Up(hud::Rect(this, 2200), pt.x, pt.y, m_fDownY, m_dwDownTime, m_dwUpTime);
    }
    return bResult;
}

// Moves both scrolls on by the time elapsed since the last frame. Render calls it once per frame;
// a second call would apply the same time twice.
void CEquipLevelUpPage::AutoMove()
{
    const float step = Step();
    const float elapsed = static_cast<float>(vx::time::GetTimeElapse());
    m_left.Frame(hud::Rect(this, 1200), m_leftBody.size(), step, elapsed);
    m_right.Frame(hud::Rect(this, 2200), m_rightBody.size(), step, elapsed);
}

// ---- Frame ----

void CEquipLevelUpPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    CPlayer* pMain = Main();
    const CGoods* g = Held(m_strGoodsID);
    if (!pMain || !g) {
        Close();
        return;
    }
    // A new level limit means the goods themselves have changed, so both columns are refreshed and
    // the new limit is stored first, to do this once per change.
    if (static_cast<int>(g->getEGP(EGP_LEVELLIMIT)) != m_nLevelLimit) {
        m_nLevelLimit = static_cast<int>(g->getEGP(EGP_LEVELLIMIT));
        FreshGoodInfo();
    }
    // The cost colours follow the wallet: the column is built again when it changes.
    if (!(CurrentWallet() == m_wallet)) {
        BuildRight();
    }
    DrawBackGround();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wGroup, false, 0xFFFFFFFFu);
    if (vx::ui::Window* w = GetControl(2000); w && w->IsVisible()) {
        vx::ui::Static::DrawImage(hud::Rect(w), m_wGroup, false, 0xFFFFFFFFu);
    }
    for (unsigned int nID : {1100u, 1200u, 1400u, 2200u, 2400u}) {
        vx::ui::Window* w = GetControl(nID);
        if (!w || !w->IsVisible()) {
            continue;
        }
        RECTF rc = hud::Rect(w);
        if (nID == 1200 || nID == 2200) {
            // The frames of the two bodies are drawn 5 units larger than the boxes their text is
            // clipped to.
            rc.bottom += 5.0f;
        }
        vx::ui::Static::DrawImage(rc, m_wFrame1, false, 0xFFFFFFFFu);
    }
    vx::ui::Static::DrawImageEnd();
    if (vx::ui::Window* w = GetControl(2100); w && w->IsVisible()) {
        hud::Icon(13, 1, hud::Rect(w));
    }
    // Runs before the scrollbar and the bodies are drawn, so both show the same scroll in this
    // frame.
    AutoMove();
    const float step = Step();
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1301))) {
        // How many lines the text has moved from rest: with a box 230 high and a step of 23,
        // scroll 269 gives (269 - 200) / 23 = 3.
        pBar->SetPos(static_cast<int>((static_cast<float>(m_left.scroll) - (hud::Height(hud::Rect(this, 1200)) - 30.0f)) /
                                      step));
    }
    DrawControl();
    vx::ui::TypeFont* pFont = Font();
    if (pFont) {
        DrawHead(pFont, m_leftHead, hud::Rect(this, 1100), hud::Rect(this, 1102), true);
        DrawHead(pFont, m_rightHead, hud::Rect(this, 2100), hud::Rect(this, 2102), false);
        // The columns pass different clip numbers, 33 and 34. Icons are turned on only for the
        // left one, as the right column is built from text runs alone.
        DrawBody(pFont, m_leftBody, hud::Rect(this, 1200), m_left.scroll, 33, true);
        DrawBody(pFont, m_rightBody, hud::Rect(this, 2200), m_right.scroll, 34, false);
    }
    GameManager* gm = GameManager::GetInstance();
    if (GetGoodsTable()) {
        gm->RenderGoodsAndPinzhiBg(hud::Rect(this, 1103), g->GetOrigName(), 5, 0xFFFFFFFFu);
        gm->RenderGoodsAndPinzhiBg(hud::Rect(this, 2103), m_strNextGoods.c_str(), 5, 0xFFFFFFFFu);
    }
    if (pFont) {
        const RECTF wallet = hud::Rect(this, 2401);
        const float fh = static_cast<float>(pFont->GetFontSize());
        const float y = (wallet.top + wallet.bottom - fh) / 2.0f;
        // The amount is turned into text only when it differs from the one last shown, not on each
        // frame.
        if (pMain->GetMoney() != m_dwMoneyShown) {
            m_dwMoneyShown = pMain->GetMoney();
            gm::ChangeNum2Simple(static_cast<int>(m_dwMoneyShown), m_strMoney, false);
        }
        if (pMain->GetGold() != m_dwGoldShown) {
            m_dwGoldShown = pMain->GetGold();
            gm::ChangeNum2Simple(static_cast<int>(m_dwGoldShown), m_strGold, false);
        }
        // Money starts at the left edge of the wallet box and gold at its middle. Each icon
        // follows directly after its number, whose width needs no scaling here because the text is
        // drawn at 1.0.
        const float mid = (wallet.left + wallet.right) / 2.0f;
        pFont->BeginRenderText();
        pFont->RenderText(wallet.left, y, m_strMoney.c_str(), kWalletColour, 1.0f);
        pFont->RenderText(mid, y, m_strGold.c_str(), kWalletColour, 1.0f);
        pFont->EndRenderText();
        float iw = 0.0f, ih = 0.0f;
        hud::IconSize(0, 30, &iw, &ih);
        hud::IconAt(0, 30, wallet.left + pFont->GetWidthFromString(m_strMoney.c_str()),
                    (wallet.top + wallet.bottom - ih) / 2.0f);
        hud::IconSize(0, 29, &iw, &ih);
        hud::IconAt(0, 29, mid + pFont->GetWidthFromString(m_strGold.c_str()), (wallet.top + wallet.bottom - ih) / 2.0f);
    }
    hud::Icon(16, 6, hud::Rect(this, 2101));
    DrawForeground();
}
