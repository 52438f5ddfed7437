// Equipment strengthening page.
//   Opening and closing: Create, Open, Close, EquipDataRead, LevelCapOf
//   Costs and checks: NextCost, GetMaterialData, CheckGoods
//   Requests: TouchQiangHua, QiangHua10Times, ContinueQianghua, PlayQiangHuaEffect
//   Input: HandleInput, TouchEnded
//   Frame: Render, RanderMaterial, RenderColumn, RanderEquipData, DrawHint

#include "interface/equipment/StrengthenEquipPage.h"

#include <algorithm>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/equipment/EquipUpgradePage.h"
#include "interface/equipment/InlayPage.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

// Serves both as the ID that Create stores in m_resultAnim and as the ID that Render compares
// before it draws the sequence, so the two uses stay in step through this constant.
constexpr int kResultAnim = 60;
const char* const kNotice = "#00ccff";

using pages::Main;
using pages::Text;
using pages::Pages;
void Notice(int nID) { gm::TNotify(nID, kNotice, "", ""); }

// Null while the interface does not exist. ForPlayer relies on its own parent test to rule that
// out before it uses the result.
vx::ui::Dialog* RolePage()
{
    CInterface* t = Pages();
    return t ? t->GetFreshRoleAttributePage() : nullptr;
}

CMilitaryOfficerEquipmentPage* GeneralPage() { return pages::Get(&CInterface::GetMilitaryOfficerEquipmentPage); }

// The goods properties of the two columns, and the names of their rows in drawing order.
const int kProperty[CStrengthenEquipPage::kProperties] = {
    EGP_BASEATTACKADD, EGP_BASEDEFENSEADD, EGP_BASEHIT,     EGP_BASEDODGE,      EGP_BASECRITICAL,   EGP_BASECRITICAL_DEF,
    EGP_BASECRITICAL_HURT, EGP_BASECRITICAL_HURT_DEF, EGP_BASEHP, EGP_BASEMP, EGP_BASE_HPRECOVER, EGP_BASE_MPRECOVER};
// Order and meaning are kept apart: kProperty fixes which value sits at which index of a
// PropertyRecord, kRows fixes the order on screen. The first entry, {8, 77111}, draws index 8,
// EGP_BASEHP, at the head of the column. Reordering kProperty therefore means renumbering nIndex
// here.
struct ColumnRow {
    int nIndex;  // into kProperty
    int nTextID;
};
const ColumnRow kRows[CStrengthenEquipPage::kProperties] = {
    {8, 77111}, {9, 77112}, {0, 77113}, {1, 77114}, {10, 77119}, {11, 77120},
    {2, 77115}, {3, 77116}, {4, 77117}, {5, 77118}, {6, 77121},  {7, 77122}};

int Level(const CGoods* p) { return static_cast<int>(p->getEGP(EGP_GOODSLEVEL)); }

// A material column name from the language text, or the plain column when the text is refused.
void ColumnName(char* pOut, size_t nSize, int nTextID, const char* pszPlain, int i)
{
    // A negative result counts as refusal, and the plain pattern then overwrites the buffer. With
    // "goodsname%d" and i = 2 the fallback gives "goodsname2".
    if (vx::format::Format(pOut, nSize, Text(nTextID), i) < 0) {
        std::snprintf(pOut, nSize, pszPlain, i);
    }
}

using pages::Clicked;

}  // namespace

// ---- Opening and closing ----

CStrengthenEquipPage::~CStrengthenEquipPage()
{
    // Close frees the same three textures; this call covers a page that is destroyed without
    // having been closed.
    FreeTextures(m_hBgLeft, m_hBgRight, m_hEquip);
}

bool CStrengthenEquipPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    vx::ui::Static::QueryStyleImageRectIndex(0, "DialogNormal3", m_wRowFrame);
    m_resultAnim = vx::ui::Manager::tagSequecenAnim{kResultAnim, 0, 0};
    m_hintAnim[0] = m_hintAnim[1] = vx::ui::Manager::tagSequecenAnim{kHintAnim, 0, 0};
    return true;
}

// Turns an item's level limit into the highest level it may be strengthened to. The limits 1 to 40
// listed here end one level short of the next step (10 gives 19, 40 gives 49), while 50 stays 50.
// A limit outside the list is its own cap, so 45 gives 45.
int CStrengthenEquipPage::LevelCapOf(int nLevelLimit)
{
    switch (nLevelLimit) {
    case 1: return 9;
    case 10: return 19;
    case 20: return 29;
    case 30: return 39;
    case 40: return 49;
    case 50: return 50;
    default: return nLevelLimit;
    }
}

void CStrengthenEquipPage::Open(int nPosition, vx::ui::Dialog* pParent)
{
    CPlayer* pMain = Main();
    // A second call while the page is showing is ignored, so neither the item nor a ten-times run
    // can be swapped under a visible page. The feature also stays shut until the player variable
    // is above zero.
    if (IsVisible() || !GetVipListTable() || !pMain || pMain->GetVarInt("STRENGTHENING_OPEN") <= 0 || !pParent) {
        return;
    }
    m_pParentPage = pParent;
    m_pItem = PositionItem(pParent, nPosition);
    if (!m_pItem) {
        return;
    }
    m_nEquipPos = nPosition;
    // Close leaves the run counter as it is, so it is cleared here. Otherwise the rest of an
    // interrupted run would go on against the newly opened item, and HandleInput would keep the
    // buttons blocked.
    m_nTenTimesLeft = 0;
    m_dwLastRequestTime = 0;
    LoadTextures(m_hBgLeft, m_hBgRight, m_hEquip, "interfacetexture/zhuangbei_1.png");
    // Has to come before NextCost, which passes the cap to the cost lookup and keeps it as part of
    // its cache key.
    m_nLevelCap = LevelCapOf(static_cast<int>(m_pItem->getEGP(EGP_LEVELLIMIT)));
    // Drops the cached cost so that the next call reads it afresh, even for the same item at the
    // same level.
    m_cost.pItem = nullptr;
    m_nOdds = NextCost().nOdds;
    EquipDataRead();
    m_bSeqAnimPlay = false;
    m_resultAnim.dwCurTime = 0;
    m_resultAnim.dwTimes = 0;
    BeginPopup();
}

// With m_pItem null, Render, TouchEnded and SendRequest all return early, so nothing more is drawn
// or sent for the old item until Open sets a new one.
void CStrengthenEquipPage::Close()
{
    ShowWindow(false);
    m_pItem = nullptr;
    m_pParentPage = nullptr;
    // The cache is matched by pointer. Clearing it keeps a later item that happens to lie at the
    // same address from being given the old item's cost.
    m_cost.pItem = nullptr;
    FreeTextures(m_hBgLeft, m_hBgRight, m_hEquip);
}

// Two thresholds from row 13 decide the button: one for being seen, one for being usable. With
// show_vip_lev 3 and vip_level 5, a player of VIP level 4 sees the button but cannot press it.
// Without the table both thresholds are 0.
void CStrengthenEquipPage::SetTenTimesButton()
{
    CPlayer* pMain = Main();
    const zConfigTable* pVip = GetVipFunctionTable();
    vx::ui::Window* pButton = GetControl(5001);
    if (!pMain || !pButton) {
        return;
    }
    const int nVip = static_cast<int>(pMain->GetVipLevel());
    const int nShow = pVip ? pVip->cellToInt32(13u, "show_vip_lev") : 0;
    const int nUse = pVip ? pVip->cellToInt32(13u, "vip_level") : 0;
    pButton->ShowWindow(nVip >= nShow);
    pButton->Enable(nVip >= nUse);
}

// Takes a snapshot of the item's values for the two columns; Render draws only these copies. It
// has to run again after the item's level changes, or the columns keep the old numbers. Without an
// item only the ten-times button is brought up to date.
void CStrengthenEquipPage::EquipDataRead()
{
    if (m_pItem) {
        for (int i = 0; i < kProperties; ++i) {
            m_current.nValues[i] = m_pItem->GetCurBaseProperty(kProperty[i]);
        }
        // Compares with the overall maximum, not with m_nLevelCap: an item stopped by a lower cap
        // still shows the values of its next level. At the maximum the next values are zeroed and
        // RenderColumn prints a single text instead.
        m_next.bNoNext = Level(m_pItem) == kMaxLevel;
        for (int i = 0; i < kProperties; ++i) {
            m_next.nValues[i] = m_next.bNoNext ? 0 : m_pItem->GetNextGradeEuipProperty(kProperty[i]);
        }
    }
    SetTenTimesButton();
}

// ---- Costs and checks ----

const CStrengthenEquipPage::LevelCost& CStrengthenEquipPage::NextCost()
{
    if (!m_pItem) {
        return m_cost;
    }
    const int nLevel = Level(m_pItem);
    // Render and its helpers ask for the cost several times a frame, so the tables are read again
    // only when the item, its level or the cap differs from the cached key. Callers get a
    // reference to m_cost itself, which a later refill overwrites in place.
    if (m_cost.pItem == m_pItem && m_cost.nLevel == nLevel && m_cost.nCap == m_nLevelCap) {
        return m_cost;
    }
    m_cost = LevelCost{};
    m_cost.pItem = m_pItem;
    m_cost.nLevel = nLevel;
    m_cost.nCap = m_nLevelCap;
    CQianghuaPage* pCosts = Pages() ? Pages()->GetQianghuaPage() : nullptr;
    if (pCosts) {
        int nMoney = 0, nGold = 0, nFail = 0, nFlat = 0, nRuneID = 0, nRunes = 0;
        float fRate = 0.0f;
        std::string strRune;
        // Only the odds are kept from this call. The other outputs land in locals and are dropped;
        // prices and materials come from the table row below.
        pCosts->GetUpgradeExpend(nMoney, nGold, m_cost.nOdds, nFail, fRate, nLevel + 1,
                                 static_cast<int>(m_pItem->getEGP(EGP_PINZHI)), nFlat, m_nLevelCap, strRune, nRuneID,
                                 nRunes, static_cast<int>(m_pItem->getEGP(EGP_EQUIPPOS)), false);
    }
    if (const zConfigTable* pTable = GetEquipUpgradexpandTable()) {
        // Rows are addressed by the level to be reached, so an item at level 7 reads row 8.
        const uint32_t dwRow = static_cast<uint32_t>(nLevel + 1);
        m_cost.nMoney = pTable->cellToInt32(dwRow, "cmoney");
        m_cost.nGold = pTable->cellToInt32(dwRow, "cgold");
        for (int i = 0; i < 2; ++i) {
            char szName[32], szNum[32];
            std::snprintf(szName, sizeof(szName), "goodsname%d", i + 1);
            std::snprintf(szNum, sizeof(szNum), "goodsnum%d", i + 1);
            m_cost.strName[i] = pTable->cell(dwRow, szName);
            m_cost.nNum[i] = pTable->cellToInt32(dwRow, szNum);
        }
    }
    // Money takes precedence: gold is shown only when the money price is zero. RenderValues picks
    // the currency icon by the same test, so both places must change together.
    FormatCut(m_cost.szCost, sizeof(m_cost.szCost), Text(40528), m_cost.nMoney != 0 ? m_cost.nMoney : m_cost.nGold);
    return m_cost;
}

// Returns 0 only when materials holds at least one shortage to offer in the purchase page, and 1
// when the caller should go on. The 1 also covers a missing page or table and a VIP level too low
// for the offer, so it does not prove that the bags hold enough. Those early returns leave the
// vector untouched.
int CStrengthenEquipPage::GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials,
                                          int nTimes)
{
    CInterface* t = Pages();
    CGoldSupplementaryMaterialshPage* pBuy = t ? t->GetGoldSupplementaryMaterialshPage() : nullptr;
    CPlayer* pMain = Main();
    const zConfigTable* pTable = GetEquipUpgradexpandTable();
    if (!pBuy || !pMain || !pTable || !m_pItem) {
        return 1;
    }
    const auto fee = pBuy->m_mapFeeFunction.find("PLA_EQ_STRENGTHEN");
    if (fee == pBuy->m_mapFeeFunction.end() || static_cast<int>(pMain->GetVipLevel()) < fee->second.showviplevel) {
        return 1;
    }
    materials.clear();
    // A count of zero or less is treated as one attempt, which keeps the needed amount from
    // dropping to nothing.
    nTimes = std::max(nTimes, 1);
    const uint32_t dwRow = static_cast<uint32_t>(Level(m_pItem) + 1);
    for (int i = 1; i <= 2; ++i) {
        char szName[64], szNum[64];
        ColumnName(szName, sizeof(szName), 11732, "goodsname%d", i);
        ColumnName(szNum, sizeof(szNum), 11733, "goodsnum%d", i);
        const char* pszName = pTable->cell(dwRow, szName);
        // An empty name means that the row has no material in this place; the other one is still
        // examined.
        if (*pszName == '\0') {
            continue;
        }
        const int nHave = pMain->GetBagBackGoodsNumberORIGNAME(pszName);
        // The need is that of the next level multiplied by the attempts, not a sum over later
        // levels. With 3 pieces per attempt, 10 attempts and 12 in the bag, the entry says have
        // 12, need 30.
        const int nNeed = pTable->cellToInt32(dwRow, szNum) * nTimes;
        if (nHave < nNeed) {
            CGoldSupplementaryMaterialshPage::MATERIALRELATED m;
            m.strOrigName = pszName;
            m.nHave = nHave;
            m.nNeed = nNeed;
            materials.push_back(m);
        }
    }
    return materials.empty() ? 1 : 0;
}

// Returns 1 only if the level is below the cap and materials, money and gold all suffice. The
// first failing test shows its own notice and ends the check, so the player gets one message at a
// time. A missing player or item closes the page.
int CStrengthenEquipPage::CheckGoods()
{
    CPlayer* pMain = Main();
    if (!pMain || !m_pItem) {
        Close();
        return 0;
    }
    const LevelCost& c = NextCost();
    if (Level(m_pItem) >= m_nLevelCap) {
        Notice(40265);
        return 0;
    }
    for (int i = 0; i < 2; ++i) {
        if (pMain->GetGoodsAmountInBags(c.strName[i].c_str()) < c.nNum[i]) {
            Notice(40266);
            return 0;
        }
    }
    // A price of zero skips its currency. The balance is widened to 64 bits so that the comparison
    // is signed and large balances keep their value: 3000000000 would not fit into a signed 32-bit
    // integer.
    if (c.nMoney != 0 && static_cast<int64_t>(pMain->GetMoney()) < c.nMoney) {
        Notice(40267);
        return 0;
    }
    if (c.nGold != 0 && static_cast<int64_t>(pMain->GetGold()) < c.nGold) {
        Notice(40268);
        return 0;
    }
    return 1;
}

// ---- Requests ----

bool CStrengthenEquipPage::ForPlayer() const
{
    // The parent is tested for null first, so once it equals pRole, pRole cannot be null when
    // IsVisible is called. The parent must also still be showing; if it is hidden, SendRequest
    // sends nothing and DrawHint draws nothing.
    vx::ui::Dialog* pRole = RolePage();
    return m_pParentPage && m_pParentPage == pRole && pRole->IsVisible();
}

bool CStrengthenEquipPage::ForGeneral() const
{
    vx::ui::Dialog* pGeneral = GeneralPage();
    return m_pParentPage && m_pParentPage == pGeneral && pGeneral->IsVisible();
}

// Picks the call by the page that opened this one: the player's own item goes by UUID, a general's
// by general and position. The flags pass through unchanged. A single attempt sends 0, 0, 1; a run
// starts with 1, 1, 1 and goes on with 1, 0, 0.
void CStrengthenEquipPage::SendRequest(int a, int b, int c)
{
    CPlayer* pMain = Main();
    if (!pMain || !m_pItem) {
        return;
    }
    if (ForPlayer()) {
        pMain->UpgradeGoods(m_pItem->GetUUID(), a, b, c);
    } else if (ForGeneral()) {
        int nGeneral = 0, nPosition = 0;
        // GeneralPage cannot be null here, because ForGeneral has just matched it against a
        // non-null parent.
        GeneralPage()->GetMilitaryOfficerIdAndEquipment(nGeneral, nPosition);
        pMain->UpgradeGeneralGoods(nGeneral, nPosition, a, b, c);
    }
}

void CStrengthenEquipPage::TouchQiangHua()
{
    if (!Main() || !m_pItem) {
        Close();
        return;
    }
    if (CheckGoods() == 1) {
        SendRequest(0, 0, 1);
    }
}

void CStrengthenEquipPage::QiangHua10Times()
{
    if (!Main()) {
        Close();
        return;
    }
    // The first request of a run goes out unchecked; the follow-ups are checked.
    SendRequest(1, 1, 1);
    // One request has just gone out, so nine remain to make ten. A counter above zero is also what
    // blocks the buttons in HandleInput and lets Render call ContinueQianghua.
    m_nTenTimesLeft = 9;
    m_dwLastRequestTime = GameManager::GetInstance()->GetCurTime();
}

// Performs one step of a run. A request that goes out lowers the counter, from 9 down to 0 after
// nine steps; reaching the cap or failing a check sets it to 0 at once, which ends the run and
// gives the buttons back.
void CStrengthenEquipPage::ContinueQianghua()
{
    if (!Main() || m_nTenTimesLeft < 1 || m_nTenTimesLeft > 10 || !m_pItem) {
        return;
    }
    // Tested ahead of CheckGoods, which would also refuse at the cap but with notice 40265; a run
    // ends with 30418 instead.
    if (Level(m_pItem) >= m_nLevelCap) {
        Notice(30418);
        m_nTenTimesLeft = 0;
    } else if (CheckGoods() == 1) {
        SendRequest(1, 0, 0);
        // Restarts the wait that Render measures before the next step.
        m_dwLastRequestTime = GameManager::GetInstance()->GetCurTime();
        --m_nTenTimesLeft;
    } else {
        m_nTenTimesLeft = 0;
    }
}

// A negative value cancels the rest of a ten-times run; zero and positive values leave the counter
// alone.
void CStrengthenEquipPage::PlayQiangHuaEffect(int nValue)
{
    if (nValue < 0) {
        m_nTenTimesLeft = 0;
    }
}

void CStrengthenEquipPage::OpenMaterialsPage(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials)
{
    CInterface* t = Pages();
    if (CGoldSupplementaryMaterialshPage* pBuy = t ? t->GetGoldSupplementaryMaterialshPage() : nullptr) {
        pBuy->Open("PLA_EQ_STRENGTHEN", materials, this);
    }
}

void CStrengthenEquipPage::StrengthenOnce()
{
    PlayUiSoundEffect(3);
    std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED> materials;
    // A result of 1 may hide a shortage that could not be offered for purchase. TouchQiangHua
    // therefore runs CheckGoods before it sends, and the player gets a notice instead.
    if (GetMaterialData(materials, 1) == 1) {
        TouchQiangHua();
    } else {
        OpenMaterialsPage(materials);
    }
}

void CStrengthenEquipPage::StrengthenTenTimes()
{
    PlayUiSoundEffect(3);
    // The cap is examined before the materials, so the purchase page is not offered for an item
    // that cannot rise any further.
    if (!m_pItem || Level(m_pItem) >= m_nLevelCap) {
        Notice(40265);
        return;
    }
    std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED> materials;
    if (GetMaterialData(materials, 10) == 0) {
        OpenMaterialsPage(materials);
        return;
    }
    QiangHua10Times();
}

// ---- Input ----

void CStrengthenEquipPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // Every button, the back button included, is ignored during a ten-times run;
    // its clicks are taken so that none acts once the run is over.
    if (m_nTenTimesLeft != 0) {
        for (unsigned int nID : {4000u, 4001u, 4002u, 4003u, 5000u, 5001u}) {
            Clicked(this, nID);
        }
        return;
    }
    // At most one action is taken per call, in the order back, tabs, single attempt, ten attempts.
    // A true result from either helper ends the call.
    if (TakeBack(this, m_pParentPage, m_nEquipPos)) {
        return;
    }
    if (TakeTab(this, 4001u, 4003u, m_pParentPage, m_nEquipPos)) {
        return;
    }
    if (Clicked(this, 5000)) {
        StrengthenOnce();
    } else if (Clicked(this, 5001)) {
        StrengthenTenTimes();
    }
}

bool CStrengthenEquipPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base class handles the touch first, and its answer is returned whether or not a material
    // row was hit.
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible() || !m_pItem) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const RECTF first = hud::Rect(this, 2016);
    const float h = hud::Height(first) + 5.0f;
    for (int i = 0; i < 2; ++i) {
        // In these rectangles y grows upwards and top is the lower edge, so taking i * h from both
        // edges moves the second row below the first.
        const RECTF rc{first.left, first.right, first.top - i * h, first.bottom - i * h};
        if (hud::Inside(rc, pt.x, pt.y)) {
            // An empty name (no such material) opens nothing.
            const std::string strName = NextCost().strName[i];
            OpenGoodsLockPage(this, strName.c_str(), -1, 1, 0, 0, 0);
            break;
        }
    }
    return bResult;
}

// ---- Frame ----

void CStrengthenEquipPage::Render()
{
    // These tests also protect RenderValues and RanderMaterial, which use the player, the item and
    // the font without checking them again.
    CPlayer* pMain = Main();
    if (!IsVisible() || !m_pItem || !pMain || !m_pFont) {
        return;
    }
    // Drawing goes from back to front: background halves, dialog background, pictures and icons,
    // then controls and captions. Moving a step changes what covers what.
    hud::Halves(m_hBgLeft, m_hBgRight);
    DrawBackGround();
    const RECTF pic = hud::Rect(this, 2006);
    vx::graphics::RenderTexture(pic.left, pic.top, hud::Width(pic), hud::Height(pic), 0xFFFFFFFFu, m_hEquip, false);
    hud::Icon(0, 33, hud::Rect(this, 1003));
    hud::Icon(0, 29, hud::Rect(this, 2000));
    hud::Icon(0, 30, hud::Rect(this, 2002));
    hud::Icon(0, 31, hud::Rect(this, 2004));
    for (unsigned int id : {2001u, 2003u, 2005u}) {
        hud::Icon(25, 21, hud::Rect(this, id));
    }
    hud::Icon(0, 143, hud::Rect(this, 2007));
    hud::Icon(0, 189, hud::Rect(this, 2008));
    hud::Icon(16, 6, hud::Rect(this, 2013));
    hud::Icon(15, 16, hud::Rect(this, 2014));
    hud::Icon(15, 0, hud::Rect(this, 2019));

    const LevelCost& cost = NextCost();
    // Refreshed each frame before RenderValues prints it, so the odds follow a level change
    // without the page being reopened.
    m_nOdds = cost.nOdds;
    RenderValues();
    DrawControl();
    for (unsigned int id : {4001u, 4002u, 4003u}) {
        hud::Icon(15, id == 4002u ? 10 : 11, hud::Rect(this, id));
    }
    m_pFont->BeginRenderText();
    const int kCaptions[3] = {40240, 40241, 40242};
    for (int i = 0; i < 3; ++i) {
        // Index 1 is control 4002, the tab of this page. It gets the brighter, larger caption here
        // and the different icon in the loop above.
        const bool bCurrent = i == 1;
        m_pFont->RenderText(hud::Rect(this, 4001u + static_cast<unsigned>(i)), Text(kCaptions[i]),
                            bCurrent ? 0xFFFED7A7u : 0xFFC7995Fu, 0xFF000000u, 1.0f, bCurrent ? 1.1f : 1.0f);
    }
    m_pFont->EndRenderText();
    RanderMaterial();
    RenderColumn(2011, m_current);
    RenderColumn(2012, m_next);

    // The frame drives the run: once kRunPaceMs has passed since the last request, the next step
    // is taken. Because Render returns early for a hidden page, a run stands still while the page
    // is not visible.
    if (m_nTenTimesLeft >= 1 && m_nTenTimesLeft <= 9 &&
        GameManager::GetInstance()->GetCurTime() - m_dwLastRequestTime >= kRunPaceMs) {
        ContinueQianghua();
    }
    DrawForeground();
    DrawHint();
    if (m_bSeqAnimPlay && m_resultAnim.dwAnimID == static_cast<uint32_t>(kResultAnim)) {
        m_resultAnim.dwCurTime += vx::time::GetTimeElapse();
        const RECTF rc = hud::Grow(hud::Rect(this, 2007), 15.0f);
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_resultAnim,
                                                         0xFFFFFFFFu);
        // The sequence is shown once: as soon as dwTimes is no longer zero, playback stops and the
        // state is reset for the next start.
        if (m_resultAnim.dwTimes != 0) {
            m_bSeqAnimPlay = false;
            m_resultAnim.dwCurTime = 0;
            m_resultAnim.dwTimes = 0;
        }
    }
}

void CStrengthenEquipPage::RenderValues()
{
    CPlayer* pMain = Main();
    const LevelCost& cost = NextCost();
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    const zConfigTable* pGoods = GetGoodsTable();
    char sz[160];
    m_pFont->BeginRenderText();
    // Writes a text 5 units from the left edge and centred in height. In a box 30 high with a font
    // size of 20, the text starts 5 above the lower edge.
    auto left = [this, fs](unsigned int nID, const char* pszText) {
        const RECTF rc = hud::Rect(this, nID);
        m_pFont->RenderText(rc.left + 5.0f, rc.top + (hud::Height(rc) - fs) / 2.0f, pszText, 0xFFFFFFFFu, 1.0f);
    };
    std::snprintf(sz, sizeof(sz), "%u", pMain->GetGold());
    left(2001, sz);
    std::snprintf(sz, sizeof(sz), "%u", pMain->GetMoney());
    left(2003, sz);
    const tagPlayerProperty& prop = pMain->GetPlayerProperty();
    std::snprintf(sz, sizeof(sz), "%d/%d", pMain->GetVarInt("VIT_POINT"), static_cast<int>(prop.maxvit + prop.vitadd));
    left(2005, sz);

    const int nLevel = Level(m_pItem);
    float fIconX = 0.0f, fIconY = 0.0f;
    // The price is drawn only while another level is allowed: with a cap of 19, level 18 still
    // shows it and level 19 does not.
    const bool bCost = nLevel + 1 <= m_nLevelCap;
    if (bCost) {
        const RECTF box = hud::Rect(this, 1003);
        const float x = box.left + hud::Width(box) * 0.1f, y = box.top + (hud::Height(box) - fs) / 2.0f;
        m_pFont->RenderText(x, y, cost.szCost, 0xFF000000u, 1.0f);
        // The icon belongs right behind the price text, but it is drawn only after EndRenderText,
        // so its position is remembered here.
        fIconX = x + m_pFont->GetWidthFromString(cost.szCost);
        fIconY = y - 5.0f;
    }
    const RECTF line = hud::Rect(this, 2015);
    std::snprintf(sz, sizeof(sz), "%s%d", Text(40250), pGoods ? pGoods->cellToInt32(m_pItem->GetOrigName(), "levellimit") : 0);
    m_pFont->RenderText(line.left, line.top, sz, 0xFFFFFFFFu, 1.0f);
    const char* pszOdds = Text(40264);
    const float yOdds = line.bottom - fs;
    m_pFont->RenderText(line.left, yOdds, pszOdds, 0xFF00FF00u, 1.0f);
    std::snprintf(sz, sizeof(sz), "%d%%", m_nOdds);
    // Odds below 50 are dark red, 50 to 100 white and anything above 100 black.
    const uint32_t dwOdds = m_nOdds < 50 ? 0xFF7F0000u : m_nOdds <= 100 ? 0xFFFFFFFFu : 0xFF000000u;
    m_pFont->RenderText(line.left + m_pFont->GetWidthFromString(pszOdds) + 10.0f, yOdds, sz, dwOdds, 1.0f);

    const RECTF box = hud::Rect(this, 2014);
    for (int k = 1; k <= 4; ++k) {
        // Four lines with texts 40236 to 40239, counted down from the upper edge. With a font size
        // of 20 the first lies 50 below that edge and the next 80, a step of 30.
        m_pFont->RenderText(box.left + 5.0f, box.bottom - k * fs - 10.0f * k - 20.0f, Text(40235 + k), 0xFFF3CE9Fu,
                            1.5f);
    }
    // Item name and level in its quality colour, centred on the name.
    const RECTF nameBox = hud::Rect(this, 2008);
    const char* pszName = pGoods ? Text(pGoods->cellToInt32(m_pItem->GetOrigName(), "nameid")) : "";
    std::snprintf(sz, sizeof(sz), "%s + %d", pszName, nLevel);
    m_pFont->RenderText(nameBox.left + (hud::Width(nameBox) - m_pFont->GetWidthFromString(pszName)) / 2.0f,
                        nameBox.top + 10.0f, sz, m_pItem->GetGoodsQualityColor(false), 1.0f);
    m_pFont->EndRenderText();
    if (bCost) {
        hud::IconAt(0, cost.nMoney != 0 ? 30 : 29, fIconX, fIconY, 0.9f);
    }
    if (pGoods) {
        hud::Icon(static_cast<unsigned>(pGoods->cellToInt32(m_pItem->GetOrigName(), "imagesetid")),
                  static_cast<unsigned>(pGoods->cellToInt32(m_pItem->GetOrigName(), "iconid")),
                  hud::Grow(hud::Rect(this, 2007), -15.0f));
    }
}

void CStrengthenEquipPage::RanderMaterial()
{
    CPlayer* pMain = Main();
    const LevelCost& cost = NextCost();
    const zConfigTable* pGoods = GetGoodsTable();
    const RECTF clip = hud::Rect(this, 1001);
    const RECTF frame = hud::Rect(this, 1002), icon = hud::Rect(this, 2016), name = hud::Rect(this, 2017),
                count = hud::Rect(this, 2018);
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    // Drawing inside the clip is relative to its lower-left corner.
    auto at = [&clip](RECTF rc, float dy) {
        // Takes the clip's origin off both axes and lowers the row by dy. With the clip at left
        // 100, top 50, a rectangle at left 120, top 150 becomes 20, 100; for a second row with dy
        // 65 its top becomes 35.
        return RECTF{rc.left - clip.left, rc.right - clip.left, rc.top - dy - clip.top, rc.bottom - dy - clip.top};
    };
    vx::graphics::BeginClipRectRender(&clip, 0);
    // The first zero amount ends the list, so amounts of 3 and 0 draw one row.
    for (int i = 0; i < 2 && cost.nNum[i] != 0; ++i) {
        const float dy = i * (hud::Height(frame) + 5.0f);
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(at(frame, dy), m_wRowFrame, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
        GameManager::GetInstance()->RenderGoodsAndPinzhiBg(at(icon, dy), cost.strName[i].c_str(), 0, 0xFFFFFFFFu);
        char sz[64];
        m_pFont->BeginRenderText();
        const RECTF n = at(name, dy);
        const char* pszName = pGoods ? Text(pGoods->cellToInt32(cost.strName[i].c_str(), "nameid")) : "";
        m_pFont->RenderText(n.left, n.top + (hud::Height(n) - fs) / 2.0f, pszName, 0xFF000000u, 1.0f);
        const RECTF c = at(count, dy);
        const int nHave = pMain->GetGoodsAmountInBags(cost.strName[i].c_str());
        std::snprintf(sz, sizeof(sz), "%d", nHave);
        const float y = c.top + (hud::Height(c) - fs) / 2.0f;
        // The owned amount is dark red when it falls short and dark green otherwise. The needed
        // amount follows in black, starting where the measured width of the first number ends.
        m_pFont->RenderText(c.left, y, sz, nHave < cost.nNum[i] ? 0xFF7F0000u : 0xFF007F00u, 1.0f);
        const float x = c.left + m_pFont->GetWidthFromString(sz);
        std::snprintf(sz, sizeof(sz), "/%d", cost.nNum[i]);
        m_pFont->RenderText(x, y, sz, 0xFF000000u, 1.0f);
        m_pFont->EndRenderText();
    }
    vx::graphics::EndClipRectRender();
}

void CStrengthenEquipPage::RenderColumn(unsigned int nID, const PropertyRecord& rec)
{
    const RECTF rc = hud::Rect(this, nID);
    m_pFont->BeginRenderText();
    if (rec.bNoNext) {
        m_pFont->RenderText(rc, Text(40666), 0xFF000000u, 0.9f);
    } else {
        int nRow = 0;
        for (const ColumnRow& r : kRows) {
            // Properties with value zero are left out and use up no row, so the column has no
            // gaps. If only HP and attack are set, HP takes row 0 and attack row 1.
            if (rec.nValues[r.nIndex] != 0) {
                RanderEquipData(rc, r.nTextID, rec.nValues[r.nIndex], nRow++);
            }
        }
    }
    m_pFont->EndRenderText();
}

// Must be called between BeginRenderText and EndRenderText, which RenderColumn takes care of. Rows
// run downwards from the upper edge: with bottom 400 and a font size of 20, row 0 lies at 370 and
// row 1 at 345.
void CStrengthenEquipPage::RanderEquipData(const RECTF& rcColumn, int nTextID, int nValue, int nRow)
{
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    const float y = rcColumn.bottom - fs - 10.0f - nRow * (fs + 5.0f);
    char sz[32];
    std::snprintf(sz, sizeof(sz), "+%d", nValue);
    m_pFont->RenderText(rcColumn.left + hud::Width(rcColumn) * 0.2f, y, Text(nTextID), 0xFF000000u, 0.9f);
    m_pFont->RenderText(rcColumn.left + hud::Width(rcColumn) * 0.6f, y, sz, 0xFF000000u, 0.9f);
}

// The player's items and the generals' items keep separate hint data for the tabs 4001 and 4003,
// so the parent page decides which set is shown. If neither page is the visible parent, no hint is
// drawn.
void CStrengthenEquipPage::DrawHint()
{
    if (ForPlayer()) {
        DrawTabHints(this, m_nEquipPos, m_hintAnim, 4001, m_nUpEquip, 4003, m_nInlay);
    } else if (ForGeneral()) {
        DrawTabHints(this, m_nEquipPos, m_hintAnim, 4001, m_nGeneralUpEquip, 4003, m_nGeneralInlay);
    }
}
