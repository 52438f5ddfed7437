// Equipment upgrade page.
//   Opening and reading: Create, Open, Close, FreshPage, LookUpItem, ReadNext,
//   EquipDataRead, ReadAttributes, LoadMaterial, GetMaterialData
//   Input: HandleInput, Upgrade, TouchEnded
//   Frame: Render, RenderTexts, RenderAttributes, RanderEquipData, RanderMaterial, DrawHint

#include "interface/equipment/EquipUpgradePage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/equipment/InlayPage.h"
#include "interface/equipment/StrengthenEquipPage.h"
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
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

// Runs the page that raises one equipped item to its next-level goods, showing both items, their
// attributes, the cost and the materials. Open finds the item from the parent page and position,
// then ReadNext, EquipDataRead and LoadMaterial fill the members that the drawing and input code
// read. ReadNext has to run first, because it resets what the other two fill. HandleInput and
// Render look the item up again on each pass instead of trusting the stored pointer, and Render
// closes the page once the item is gone. Upgrade checks level, cost and materials in turn before
// it sends a request for the player or for the general.
constexpr uint32_t kResultAnim = 60;
const char* const kFeeRule = "PLA_EQ_UPGRADE";
// "该装备已是最高等级", as the level-up page says it
constexpr int kNoTargetText = 30402;

using pages::Main;
using pages::Pages;
using hud::Text;
void Notice(int nID) { gm::TNotify(nID, "#00ccff", "", ""); }

vx::ui::Dialog* RolePage()
{
    CInterface* t = Pages();
    return t ? t->GetFreshRoleAttributePage() : nullptr;
}

CMilitaryOfficerEquipmentPage* GeneralPage() { return pages::Get(&CInterface::GetMilitaryOfficerEquipmentPage); }

using pages::Clicked;

// Gives 0 for a missing table or an empty goods name, so an item without next goods reads as level
// 0 and quality 0.
int GoodsInt(const char* pszGoods, const char* pszColumn)
{
    const zConfigTable* pGoods = GetGoodsTable();
    return pGoods && pszGoods && *pszGoods ? pGoods->cellToInt32(pszGoods, pszColumn) : 0;
}

}  // namespace

// ---- Opening and reading ----

CEquipUpgradePage::~CEquipUpgradePage()
{
    FreeTextures(m_hBgLeft, m_hBgRight, m_hEquip);
}

bool CEquipUpgradePage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    vx::ui::Static::QueryStyleImageRectIndex(0, "DialogNormal3", m_wRowFrame);
    // The animation id is set once here; later resets touch just the time and the play count, and
    // Render compares the id before it draws.
    m_resultAnim = vx::ui::Manager::tagSequecenAnim{kResultAnim, 0, 0};
    m_hintAnim[0] = m_hintAnim[1] = vx::ui::Manager::tagSequecenAnim{kHintAnim, 0, 0};
    return true;
}

bool CEquipUpgradePage::ForPlayer() const
{
    vx::ui::Dialog* pRole = RolePage();
    // The first two tests together prove that pRole is not null, so the visibility call must stay
    // last.
    return m_pParentPage && m_pParentPage == pRole && pRole->IsVisible();
}

bool CEquipUpgradePage::ForGeneral() const
{
    vx::ui::Dialog* pGeneral = GeneralPage();
    return m_pParentPage && m_pParentPage == pGeneral && pGeneral->IsVisible();
}

// Null when the position is empty, the parent is hidden, or the parent is neither of the two known
// pages.
CGoods* CEquipUpgradePage::LookUpItem() const { return PositionItem(m_pParentPage, m_nEquipPos); }

void CEquipUpgradePage::Open(int nPosition, vx::ui::Dialog* pParent)
{
    CPlayer* pMain = Main();
    // Opening is refused without a word when the page is already up, the VIP table or the player
    // is missing, the player's "UPGRADE_OPEN" variable is below 1, or no parent is given.
    if (IsVisible() || !GetVipListTable() || !pMain || pMain->GetVarInt("UPGRADE_OPEN") < 1 || !pParent) {
        return;
    }
    m_pParentPage = pParent;
    m_nEquipPos = nPosition;
    // Resolved before the textures are loaded, so an empty position returns with nothing to
    // release.
    m_pItem = LookUpItem();
    if (!m_pItem) {
        return;
    }
    // Must precede EquipDataRead and LoadMaterial: it resets the attributes and materials they
    // fill, and it sets the next goods that EquipDataRead reads.
    ReadNext();
    LoadTextures(m_hBgLeft, m_hBgRight, m_hEquip, "interfacetexture/zhuangbei_1.png");
    EquipDataRead();
    LoadMaterial();
    // Clears a result animation left over from an earlier visit, so it does not play on a newly
    // opened page.
    m_bSeqAnimPlay = false;
    m_resultAnim.dwCurTime = 0;
    m_resultAnim.dwTimes = 0;
    BeginPopup();
}

void CEquipUpgradePage::Close()
{
    ShowWindow(false);
    m_pItem = nullptr;
    // From here LookUpItem, ForPlayer and ForGeneral find nothing until Open sets a parent again.
    m_pParentPage = nullptr;
    FreeTextures(m_hBgLeft, m_hBgRight, m_hEquip);
    // Zeroed so that the next LoadTextures or the destructor does not free handles that are
    // already deleted.
    m_hBgLeft = m_hBgRight = m_hEquip = 0;
    RefrishEquipHint();
}

// Starts from a full reset, so an item without a next level leaves no material, cost or attribute
// of the previous item behind.
void CEquipUpgradePage::ReadNext()
{
    m_strNextGoods.clear();
    m_nNextQuality = 0;
    m_material = Material{};
    m_present = Attributes{};
    m_next = Attributes{};
    const zConfigTable* pGoods = GetGoodsTable();
    if (!m_pItem || !pGoods) {
        return;
    }
    m_strNextGoods = pGoods->cell(m_pItem->GetOrigName(), "nextlevgoods");
    // An empty name marks the end of the item's line; Upgrade and the drawing code test the same
    // string for it.
    if (m_strNextGoods.empty()) {
        return;
    }
    // The quality indexes the five words below, so it has to be held within 0 to 4; a table value
    // of 7 becomes 4.
    m_nNextQuality = std::clamp(GoodsInt(m_strNextGoods.c_str(), "pinzhi"), 0, 4);
    // The level-up key of the next goods; kept for the level-up rows, not read here.
    static const char* const kWords[5] = {"", "", "purple", "orange", "red"};
    char sz[128];
    // A level limit of 40 with quality 3 gives "40_orange"; quality 0 or 1 has an empty word and
    // gives "40_".
    std::snprintf(sz, sizeof(sz), "%d_%s", GoodsInt(m_strNextGoods.c_str(), "levellimit"), kWords[m_nNextQuality]);
    m_material.strKey = sz;
}

// Reads everything again for the same parent and position. If the item has gone, the page closes,
// ReadNext then clears the old data, and the second test skips the table reads.
void CEquipUpgradePage::FreshPage()
{
    m_pItem = LookUpItem();
    if (!m_pItem) {
        Close();
    }
    ReadNext();
    if (m_pItem) {
        EquipDataRead();
        LoadMaterial();
    }
}

// Splits the text into entries at '@' and takes the number after the second colon of an entry.
// "EGP_BASEHP:1:250@EGP_BASEHIT:1:30" sets nHp to 250 and nHit to 30. Attributes the text does not
// name keep their old value, so out must be cleared beforehand, and a repeated name keeps its last
// value.
void CEquipUpgradePage::ReadAttributes(const char* pszGoods, Attributes& out)
{
    const zConfigTable* pGoods = GetGoodsTable();
    if (!pszGoods || !*pszGoods || !pGoods) {
        return;
    }
    const std::string strText = pGoods->cell(pszGoods, "randomproperty");
    size_t start = 0;
    // The last entry has no '@' after it: end becomes the text size and start then passes it,
    // which ends the loop. An empty text makes one pass with an empty entry.
    while (start <= strText.size()) {
        size_t end = strText.find('@', start);
        if (end == std::string::npos) {
            end = strText.size();
        }
        const std::string entry = strText.substr(start, end - start);
        start = end + 1;
        const size_t c1 = entry.find(':');
        const size_t c2 = c1 == std::string::npos ? c1 : entry.find(':', c1 + 1);
        // An entry with fewer than two colons holds no value and is skipped; the entries after it
        // are still read.
        if (c2 == std::string::npos) {
            continue;
        }
        const std::string name = entry.substr(0, c1);
        // atoi stops at the first character that is not part of the number, and text without a
        // number gives 0, which RenderAttributes does not show.
        const int v = std::atoi(entry.c_str() + c2 + 1);
        // "EGP_BASE_RAGE" is rage, not defence: it has no column here.
        if (name == "EGP_BASEATTACKADD") out.nAttack = v;
        else if (name == "EGP_BASEDEFENSEADD") out.nDefence = v;
        else if (name == "EGP_BASEHIT") out.nHit = v;
        else if (name == "EGP_BASEDODGE") out.nDodge = v;
        else if (name == "EGP_BASECRITICAL") out.nCritical = v;
        else if (name == "EGP_BASECRITICAL_DEF") out.nCriticalDef = v;
        else if (name == "EGP_BASECRITICAL_HURT") out.fCriticalHurt = static_cast<float>(v);
        else if (name == "EGP_BASECRITICAL_HURT_DEF") out.fCriticalHurtDef = static_cast<float>(v);
        else if (name == "EGP_BASEHP") out.nHp = v;
        else if (name == "EGP_BASEMP") out.nMp = v;
        else if (name == "EGP_BASE_HPRECOVER") out.nHpRecover = v;
        else if (name == "EGP_BASE_MPRECOVER") out.nMpRecover = v;
    }
}

void CEquipUpgradePage::EquipDataRead()
{
    if (m_pItem) {
        ReadAttributes(m_pItem->GetOrigName(), m_present);
    }
    // With no next goods the name is empty, ReadAttributes returns at once, and m_next keeps the
    // zeros from ReadNext.
    ReadAttributes(m_strNextGoods.c_str(), m_next);
}

void CEquipUpgradePage::LoadMaterial()
{
    const zConfigTable* pTable = GetEquipUplevelLimitTable();
    if (!m_pItem || !pTable) {
        return;
    }
    // The cost row is keyed by the present item, not by the goods it turns into.
    const char* pszRow = m_pItem->GetOrigName();
    m_material.nGold = pTable->cellToInt32(pszRow, "gold");
    m_material.nMoney = pTable->cellToInt32(pszRow, "money");
    for (int n = 1; n <= kMaterials; ++n) {
        char szName[32], szNum[32];
        std::snprintf(szNum, sizeof(szNum), "materialnum%d", n);
        std::snprintf(szName, sizeof(szName), "materialname%d", n);
        const int nNum = pTable->cellToInt32(pszRow, szNum);
        // The first zero count ends the list. With counts 3, 0, 5 just the first material is
        // taken, and the remaining slots stay empty from the reset in ReadNext.
        if (nNum == 0) {
            break;
        }
        m_material.nNum[n - 1] = nNum;
        m_material.strName[n - 1] = pTable->cell(pszRow, szName);
    }
}

// Returns 0 when there are shortages to offer for purchase, and 1 otherwise. The 1 covers a full
// set of materials, but also a missing page, player or fee rule and a VIP level below the rule's,
// so it does not prove that the materials are there. On those early returns the caller's list is
// left as it was.
int CEquipUpgradePage::GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials)
{
    CInterface* t = Pages();
    CGoldSupplementaryMaterialshPage* pBuy = t ? t->GetGoldSupplementaryMaterialshPage() : nullptr;
    CPlayer* pMain = Main();
    if (!pBuy || !pMain) {
        return 1;
    }
    const auto fee = pBuy->m_mapFeeFunction.find(kFeeRule);
    if (fee == pBuy->m_mapFeeFunction.end() || static_cast<int>(pMain->GetVipLevel()) < fee->second.canviplevel) {
        return 1;
    }
    materials.clear();
    for (int i = 0; i < kMaterials; ++i) {
        const std::string& strName = m_material.strName[i];
        if (strName.empty()) {
            continue;
        }
        const int nHave = pMain->GetBagBackGoodsNumberORIGNAME(strName.c_str());
        // Just the short materials are listed, with the full need and not the difference: holding
        // 2 of 5 is passed on as have 2, need 5.
        if (nHave < m_material.nNum[i]) {
            CGoldSupplementaryMaterialshPage::MATERIALRELATED m;
            m.strOrigName = strName;
            m.nHave = nHave;
            m.nNeed = m_material.nNum[i];
            materials.push_back(m);
        }
    }
    return materials.empty() ? 1 : 0;
}

// ---- Input ----

int CEquipUpgradePage::OwnerLevel() const
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return 0;
    }
    if (ForPlayer()) {
        return pMain->GetLevel();
    }
    // ForGeneral being true proves that the general page exists, so its pointer needs no test of
    // its own.
    if (ForGeneral()) {
        return GeneralPage()->GetMilitaryOfficerLevel();
    }
    // With neither parent shown the level is 0, which fails any positive level limit in Upgrade.
    return 0;
}

// The checks run from level through gold and money to materials, and the first that fails ends the
// call, so the player sees one notice or the purchase page at a time. No goods or cost change
// here; the result depends on the request sent at the end.
void CEquipUpgradePage::Upgrade()
{
    CPlayer* pMain = Main();
    if (!m_pItem || !pMain) {
        return;
    }
    // An item at the end of its line has no target: the player is told why
    // the button does nothing.
    if (m_strNextGoods.empty()) {
        Notice(kNoTargetText);
        return;
    }
    if (OwnerLevel() < GoodsInt(m_strNextGoods.c_str(), "levellimit")) {
        Notice(40427);
        return;
    }
    // Gold and money must both cover their cost, although the cost line shows just one of them.
    // The casts make the comparison unsigned, so a negative table value would turn into a huge
    // cost and be refused.
    if (pMain->GetGold() < static_cast<uint32_t>(m_material.nGold) ||
        pMain->GetMoney() < static_cast<uint32_t>(m_material.nMoney)) {
        Notice(40267);
        return;
    }
    std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED> missing;
    if (GetMaterialData(missing) == 0) {
        // A result of 0 means GetMaterialData has already found the interface and this page, so
        // the chained call cannot meet a null pointer.
        Pages()->GetGoldSupplementaryMaterialshPage()->Open(kFeeRule, missing, this);
        return;
    }
    if (ForPlayer()) {
        const char* pszUUID = m_pItem->GetUUID();
        // An id of 64 bytes or more is logged and not sent; 63 is the longest accepted.
        if (std::strlen(pszUUID) >= 64) {
            vx::console::OutputEx(12, "upgrade: goods id of %zu bytes refused\n", std::strlen(pszUUID));
            return;
        }
        pMain->UplevelGoods(pszUUID);
    } else if (ForGeneral()) {
        int nGeneral = 0, nPosition = 0;
        // The general's id and the position in the request both come from the general page, not
        // from m_nEquipPos.
        GeneralPage()->GetMilitaryOfficerIdAndEquipment(nGeneral, nPosition);
        pMain->GeneralUplevelGoods(nGeneral, nPosition);
    }
}

void CEquipUpgradePage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // Refreshed before the buttons are read, because Upgrade works on m_pItem and the item may
    // have changed since the last pass.
    m_pItem = LookUpItem();
    // A taken click has closed the page and cleared its parent, so nothing below may run in this
    // pass.
    if (TakeBack(this, m_pParentPage, m_nEquipPos)) {
        return;
    }
    if (Clicked(this, 5000)) {
        Upgrade();
        return;
    }
    // The page's own tab, 4001, is not polled, so clicking it does nothing here.
    if (TakeTab(this, 4002u, 4003u, m_pParentPage, m_nEquipPos)) {
        return;
    }
}

bool CEquipUpgradePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // Tested after the base class has handled the touch, since that may have hidden the page.
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const RECTF first = hud::Rect(this, 2015);
    // Rows are laid out from the first icon, with 5 units between them. An icon 60 high gives a
    // step of 65, so the third row sits 130 lower; y grows upwards, hence the subtraction.
    const float h = hud::Height(first) + 5.0f;
    for (int i = 0; i < kMaterials; ++i) {
        const RECTF rc{first.left, first.right, first.top - i * h, first.bottom - i * h};
        if (!m_material.strName[i].empty() && hud::Inside(rc, pt.x, pt.y)) {
            OpenGoodsLockPage(this, m_material.strName[i].c_str(), -1, 1, 0, 0, 0);
            // One touch opens one goods page at most.
            break;
        }
    }
    return bResult;
}

// ---- Frame ----

uint32_t CEquipUpgradePage::NextQualityColor(int nQuality)
{
    static const uint32_t kColors[5] = {0xFFFFFFFF, 0xFF00F000, 0xFF0066FF, 0xFFF000F0, 0xFFFFC600};
    // Clamped here as well, so a caller may pass a quality that ReadNext has not limited.
    return kColors[std::clamp(nQuality, 0, 4)];
}

void CEquipUpgradePage::Render()
{
    CPlayer* pMain = Main();
    if (!IsVisible()) {
        return;
    }
    // The item the server removed is gone with it: the page closes.
    m_pItem = LookUpItem();
    // This also catches a parent that was hidden while the page was up, because LookUpItem gives
    // null for it.
    if (!m_pItem) {
        Close();
        return;
    }
    // RenderTexts and RanderMaterial use the player and the font without testing them, so this
    // return has to stay ahead of them.
    if (!pMain || !m_pFont) {
        return;
    }
    // Later calls paint over earlier ones: backgrounds and frames come first, then texts and
    // controls, and the tab hints and result animation last.
    hud::Halves(m_hBgLeft, m_hBgRight);
    DrawBackGround();
    hud::Icon(15, 0, hud::Rect(this, 2018));
    const RECTF pic = hud::Rect(this, 2006);
    vx::graphics::RenderTexture(pic.left, pic.top, hud::Width(pic), hud::Height(pic), 0xFFFFFFFFu, m_hEquip, false);
    hud::Icon(16, 6, hud::Rect(this, 2013));
    hud::Icon(0, 143, hud::Rect(this, 2007));
    hud::Icon(0, 143, hud::Rect(this, 2008));
    hud::Icon(0, 189, hud::Rect(this, 2009));
    hud::Icon(0, 189, hud::Rect(this, 2010));
    hud::Icon(0, 29, hud::Rect(this, 2000));
    hud::Icon(0, 30, hud::Rect(this, 2002));
    hud::Icon(0, 31, hud::Rect(this, 2004));
    for (unsigned int id : {2001u, 2003u, 2005u}) {
        hud::Icon(25, 21, hud::Rect(this, id));
    }
    hud::Icon(0, 33, hud::Rect(this, 1003));
    hud::Icon(15, 16, hud::Rect(this, 2014));
    RenderTexts();
    DrawControl();
    const int kIcons[3] = {10, 11, 11};
    const int kCaptions[3] = {40240, 40241, 40242};
    for (int i = 0; i < 3; ++i) {
        hud::Icon(15, static_cast<unsigned>(kIcons[i]), hud::Rect(this, 4001u + static_cast<unsigned>(i)));
    }
    m_pFont->BeginRenderText();
    for (int i = 0; i < 3; ++i) {
        // Tab 4001 is this page, so it gets the lighter colour and text at 1.1 scale.
        const bool bCurrent = i == 0;
        m_pFont->RenderText(hud::Rect(this, 4001u + static_cast<unsigned>(i)), Text(kCaptions[i]),
                            bCurrent ? 0xFFFED7A7u : 0xFFC7995Fu, 0xFF000000u, 1.0f, bCurrent ? 1.1f : 1.0f);
    }
    m_pFont->EndRenderText();
    // The two items: icons and names.
    const zConfigTable* pGoods = GetGoodsTable();
    if (pGoods) {
        const float fs = static_cast<float>(m_pFont->GetFontSize());
        // Draws one item's icon and name. The negative growth shrinks the icon by 15 so that it
        // sits inside its frame, and the name is centred: in a box 200 wide, a name 120 wide
        // starts 40 from the left.
        auto item = [&](const char* pszGoods, unsigned int nIcon, unsigned int nName, uint32_t dwColor) {
            hud::Icon(static_cast<unsigned>(pGoods->cellToInt32(pszGoods, "imagesetid")),
                      static_cast<unsigned>(pGoods->cellToInt32(pszGoods, "iconid")),
                      hud::Grow(hud::Rect(this, nIcon), -15.0f));
            const RECTF box = hud::Rect(this, nName);
            const char* pszName = Text(pGoods->cellToInt32(pszGoods, "nameid"));
            m_pFont->BeginRenderText();
            m_pFont->RenderText(box.left + (hud::Width(box) - m_pFont->GetWidthFromString(pszName)) / 2.0f,
                                box.top + 10.0f, pszName, dwColor, 1.0f);
            m_pFont->EndRenderText();
            (void)fs;
        };
        item(m_pItem->GetOrigName(), 2007, 2009, m_pItem->GetGoodsQualityColor(false));
        // An item at the end of its line leaves the right-hand frame and name plate empty.
        if (!m_strNextGoods.empty()) {
            item(m_strNextGoods.c_str(), 2008, 2010, NextQualityColor(m_nNextQuality));
        }
    }
    RenderAttributes(2011, m_present);
    if (!m_strNextGoods.empty()) {
        RenderAttributes(2012, m_next);
    }
    RanderMaterial();
    DrawForeground();
    DrawHint();
    if (m_bSeqAnimPlay && m_resultAnim.dwAnimID == kResultAnim) {
        m_resultAnim.dwCurTime += vx::time::GetTimeElapse();
        const RECTF rc = hud::Grow(hud::Rect(this, 2007), 15.0f);
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_resultAnim,
                                                         0xFFFFFFFFu);
        // A non-zero play count means the animation has run through, so it stops and is reset for
        // the next start.
        if (m_resultAnim.dwTimes != 0) {
            m_bSeqAnimPlay = false;
            m_resultAnim.dwCurTime = 0;
            m_resultAnim.dwTimes = 0;
        }
    }
}

void CEquipUpgradePage::RenderTexts()
{
    CPlayer* pMain = Main();
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    char sz[160];
    m_pFont->BeginRenderText();
    // The level the next goods needs.
    if (!m_strNextGoods.empty()) {
        const RECTF box = hud::Rect(this, 2013);
        const int nNeed = GoodsInt(m_strNextGoods.c_str(), "levellimit");
        // The label and number are measured as one string for centring, then drawn separately
        // because the number has its own colour.
        std::snprintf(sz, sizeof(sz), "%s%d", Text(40250), nNeed);
        float x = (box.left + box.right) / 2.0f - m_pFont->GetWidthFromString(sz) / 2.0f;
        const float y = (box.top + box.bottom - fs) / 2.0f;
        m_pFont->RenderText(x, y, Text(40250), 0xFFFFFFFFu, 1.0f);
        x += m_pFont->GetWidthFromString(Text(40250)) + 10.0f;
        std::snprintf(sz, sizeof(sz), "%d", nNeed);
        // The owner's level: a general's item is measured by the general.
        m_pFont->RenderText(x, y, sz, OwnerLevel() < nNeed ? 0xFF7F0000u : 0xFF00FF00u, 1.0f);
    }
    // Gold, money, stamina.
    const tagPlayerProperty& prop = pMain->GetPlayerProperty();
    // A negative b marks a plain value: gold prints as "500", while stamina, which has a maximum,
    // prints as "80/120". That maximum is the sum of the base and the added amount.
    const struct {
        unsigned int id;
        int a;
        int b;
    } kValues[3] = {{2001, static_cast<int>(pMain->GetGold()), -1},
                    {2003, static_cast<int>(pMain->GetMoney()), -1},
                    {2005, pMain->GetVarInt("VIT_POINT"), static_cast<int>(prop.maxvit + prop.vitadd)}};
    for (const auto& v : kValues) {
        const RECTF rc = hud::Rect(this, v.id);
        if (v.b < 0) {
            std::snprintf(sz, sizeof(sz), "%d", v.a);
        } else {
            std::snprintf(sz, sizeof(sz), "%d/%d", v.a, v.b);
        }
        m_pFont->RenderText(rc.left + 5.0f, (rc.top + rc.bottom - fs) / 2.0f, sz, 0xFFFFFFFFu, 1.0f);
    }
    // The cost line, in gold when there is gold to pay.
    float fIconX = 0.0f, fIconY = 0.0f;
    // Remembered because the icon is drawn after the text batch has ended, at the place worked out
    // inside it.
    const bool bCost = !m_strNextGoods.empty();
    if (bCost) {
        const RECTF box = hud::Rect(this, 1003);
        // Gold wins when both costs are set: gold 20 with money 5000 shows 20. With gold 0 the
        // line shows 5000, and CostIcon makes the same choice for the icon.
        FormatCut(sz, sizeof(sz), Text(40228), m_material.nGold != 0 ? m_material.nGold : m_material.nMoney);
        const float x = box.left + hud::Width(box) * 0.1f;
        m_pFont->RenderText(x, box.top, sz, 0xFF000000u, 1.0f);
        fIconX = x + m_pFont->GetWidthFromString(sz);
        fIconY = box.top + 5.0f;
    }
    const RECTF notes = hud::Rect(this, 2014);
    // Text ids 40230 to 40233 go from top to bottom. With a font size of 20 the first line is at
    // bottom - 50 and the fourth at bottom - 140.
    for (int k = 1; k <= 4; ++k) {
        m_pFont->RenderText(notes.left + 5.0f, notes.bottom - k * (fs + 10.0f) - 20.0f, Text(40229 + k), 0xFFF3CE9Fu,
                            1.5f);
    }
    m_pFont->EndRenderText();
    if (bCost) {
        hud::IconAt(0, CostIcon(m_material.nGold), fIconX, fIconY, 0.9f);
    }
}

// The numbers match the icons Render draws beside the player's gold (29) and money (30).
unsigned int CEquipUpgradePage::CostIcon(int nGold) { return nGold != 0 ? 29u : 30u; }

void CEquipUpgradePage::RenderAttributes(unsigned int nID, const Attributes& a)
{
    const RECTF rc = hud::Rect(this, nID);
    const struct {
        int text;
        int value;
    } kRows[12] = {{77111, a.nHp},          {77112, a.nMp},
                   {77113, a.nAttack},      {77114, a.nDefence},
                   {77119, a.nHpRecover},   {77120, a.nMpRecover},
                   {77115, a.nHit},         {77116, a.nDodge},
                   {77117, a.nCritical},    {77118, a.nCriticalDef},
                   {77121, static_cast<int>(a.fCriticalHurt)}, {77122, static_cast<int>(a.fCriticalHurtDef)}};
    m_pFont->BeginRenderText();
    int nRow = 0;
    for (const auto& r : kRows) {
        if (r.value != 0) {
            // The row number advances just for values shown, so zero attributes leave no gap: with
            // only HP and hit set, they take rows 0 and 1.
            RanderEquipData(rc, r.text, r.value, nRow++);
        }
    }
    m_pFont->EndRenderText();
}

// Has to be called between BeginRenderText and EndRenderText, as RenderAttributes does.
void CEquipUpgradePage::RanderEquipData(const RECTF& rc, int nTextID, int nValue, int nRow)
{
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    // Rows run downwards with a pitch of the font size plus 5. At size 20, row 0 is at bottom - 35
    // and row 1 at bottom - 60.
    const float y = rc.bottom - fs - 10.0f - (5.0f * nRow + 5.0f) - nRow * fs;
    char sz[32];
    std::snprintf(sz, sizeof(sz), "+%d", nValue);
    m_pFont->RenderText(rc.left + hud::Width(rc) * 0.2f, y, Text(nTextID), 0xFF000000u, 1.0f);
    m_pFont->RenderText(rc.left + hud::Width(rc) * 0.6f, y, sz, 0xFF000000u, 1.0f);
}

void CEquipUpgradePage::RanderMaterial()
{
    CPlayer* pMain = Main();
    const zConfigTable* pGoods = GetGoodsTable();
    const RECTF clip = hud::Rect(this, 1001);
    const RECTF frame = hud::Rect(this, 1002), icon = hud::Rect(this, 2015), name = hud::Rect(this, 2016),
                count = hud::Rect(this, 2017);
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    // Inside the clip region positions count from its corner, so the clip origin is taken off: a
    // left edge of 130 in a clip starting at 100 becomes 30. dy moves the row down.
    auto at = [&clip](RECTF rc, float dy) {
        return RECTF{rc.left - clip.left, rc.right - clip.left, rc.top - dy - clip.top, rc.bottom - dy - clip.top};
    };
    // Must be paired with EndClipRectRender below; the loop skips empty slots with continue and
    // never returns early, so the pair holds.
    vx::graphics::BeginClipRectRender(&clip, 35);
    for (int i = 0; i < kMaterials; ++i) {
        const std::string& strName = m_material.strName[i];
        if (strName.empty()) {
            continue;
        }
        // Each slot is one frame height plus 5 below the one before: a frame 80 high puts the
        // second row 85 lower.
        const float dy = static_cast<float>(i) * (hud::Height(frame) + 5.0f);
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(at(frame, dy), m_wRowFrame, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
        GameManager::GetInstance()->RenderGoodsAndPinzhiBg(at(icon, dy), strName.c_str(), 0, 0xFFFFFFFFu);
        char sz[64];
        m_pFont->BeginRenderText();
        const RECTF n = at(name, dy);
        const char* pszName = pGoods ? Text(pGoods->cellToInt32(strName.c_str(), "nameid")) : "";
        m_pFont->RenderText(n.left, n.top + (hud::Height(n) - fs) / 2.0f, pszName, 0xFF000000u, 1.0f);
        const RECTF c = at(count, dy);
        const int nHave = pMain->GetGoodsAmountInBags(strName.c_str());
        std::snprintf(sz, sizeof(sz), "%d", nHave);
        const float y = c.top + (hud::Height(c) - fs) / 2.0f;
        // The held count is dark red while short and dark green once enough: 3 of 5 is red, 5 of 5
        // green. The needed number follows in black, starting where the count ends.
        m_pFont->RenderText(c.left, y, sz, nHave < m_material.nNum[i] ? 0xFF7F0000u : 0xFF007F00u, 1.0f);
        const float x = c.left + m_pFont->GetWidthFromString(sz);
        std::snprintf(sz, sizeof(sz), "/%d", m_material.nNum[i]);
        m_pFont->RenderText(x, y, sz, 0xFF000000u, 1.0f);
        m_pFont->EndRenderText();
    }
    vx::graphics::EndClipRectRender();
}

// The role and the general have separate marks, so the parent decides which set is used; with
// neither shown, no hint is drawn. The hints sit on the strengthen and inlay tabs, not on this
// page's own.
void CEquipUpgradePage::DrawHint()
{
    if (ForPlayer()) {
        DrawTabHints(this, m_nEquipPos, m_hintAnim, 4002, m_nStrengthEquip, 4003, m_nInlay);
    } else if (ForGeneral()) {
        DrawTabHints(this, m_nEquipPos, m_hintAnim, 4002, m_nGeneralStrengthEquip, 4003, m_nGeneralInlay);
    }
}
