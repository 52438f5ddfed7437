// Wash and refine page.
//   Set-up: Create, Open, DataRead, Close
//   Lines: WashNewsDataReadL, WashNewsDataReadR, SetLine and the shared line texts
//   Washing: Cost, Replace, RightDataRefresh, HandleInput
//   Frame: Render

#include "interface/equipment/WashRefinePage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "net/Command.h"
#include "scene/CGoods.h"
#include "scene/EquipRefreshConfig.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"

namespace {

constexpr uint32_t kAmountColour = 0xFFF3CE9Fu;
// Indexed both by a line's rank and by the item's EGP_PINZHI value. Callers test for 4 or less
// before indexing, so a new rank needs a sixth entry here and a wider test in each of them.
constexpr uint32_t kRankColours[5] = {0xFFD8CAB4u, 0xFF0096FFu, 0xFFE300E6u, 0xFFFF7800u, 0xFFFF0000u};
constexpr uint32_t kBlack = 0xFF000000u;
// Index k stands for wash type k + 1. Types 2 and 3 also have a VIP-function row, type + 6, which
// gives rows 8 and 9.
constexpr unsigned int kGoldButtons[3] = {3001, 3002, 3003};
// Key of each extra-property kind 260-274 in the goods table's "extrapropery".
const char* const kKindKeys[15] = {
    "EGP_EXTRA_HP",        "EGP_EXTRA_MP",       "EGP_EXTRA_ATTACK",      "EGP_EXTRA_DEFFENCE", "EGP_EXTRA_HPRECOVER",
    "EGP_EXTRA_MPRECOVER", "EGP_EXTRA_CRITICAL", "EGP_EXTRA_DODGE",       "EGP_EXTRA_SUCKHP",   "EGP_EXTRA_EXPADD",
    "EGP_EXTRA_HURTREBOUND", "EGP_EXTRA_BOSSHURT", "EGP_EXTRA_RACEADD",   "EGP_EXTRA_PENETRATE", "EGP_EXTRA_DEF_EX"};

using pages::Main;

// The message-box answers are free functions whose pointer argument carries no page, so they find
// the page through the interface.
CWashRefinePage* Page() { return pages::Get(&CInterface::GetWashRefinePage); }

using pages::Clicked;

// The VIP-function row's column; -1 without the table.
int VipRow(uint32_t dwRow, const char* pszColumn)
{
    const zConfigTable* p = GetVipFunctionTable();
    return p ? p->cellToInt32(dwRow, pszColumn) : -1;
}

// The top value of the kind from the goods row's "extrapropery" (entries
// "key:a:b:top" joined by "@"); 0 when there is none.
float TopValue(const CGoods* g, int nTextID)
{
    const zConfigTable* pGoods = GetGoodsTable();
    // Text ids 10417-10431 run in the order of kKindKeys. Kind 262 becomes text 10419 in
    // TypeObtain, which gives index 2, "EGP_EXTRA_ATTACK".
    const int k = nTextID - 10417;
    if (!pGoods || !g || k < 0 || k >= 15) {
        return 0.0f;
    }
    const std::string cell = pGoods->cell(g->GetOrigName(), "extrapropery");
    size_t at = 0;
    // The last entry has no "@" behind it: end becomes the cell size, at moves one past it and the
    // loop stops. An empty cell gives one empty entry, which has no colon and is passed over.
    while (at <= cell.size()) {
        size_t end = cell.find('@', at);
        if (end == std::string::npos) end = cell.size();
        const std::string entry = cell.substr(at, end - at);
        const size_t c1 = entry.find(':');
        // The whole text before the first colon must equal the key, so "EGP_EXTRA_HP" does not
        // match an entry of "EGP_EXTRA_HPRECOVER".
        if (c1 != std::string::npos && entry.compare(0, c1, kKindKeys[k]) == 0) {
            size_t f = c1;
            // Starting at the colon behind the key, two more colons are passed. In "KEY:5:10:200"
            // f ends on the colon before 200; an entry with fewer fields leaves npos and counts as
            // no top value.
            for (int n = 0; n < 2 && f != std::string::npos; ++n) f = entry.find(':', f + 1);
            if (f == std::string::npos) {
                return 0.0f;
            }
            float top = static_cast<float>(std::atof(entry.c_str() + f + 1));
            // From text 10426 (kind 269) on, values are held in tenths. SetLine divides the line's
            // own value by ten as well, so SetTextPublic compares both in the same unit: a stored
            // 155 becomes 15.5.
            return nTextID >= 10426 ? top / 10.0f : top;
        }
        at = end + 1;
    }
    return 0.0f;
}

// Accepts null so that GetControl results can be passed in unchecked.
void SetTextColour(vx::ui::Window* w, uint32_t dwColour)
{
    if (w) {
        w->SetTextColor(dwColour, 0xFF808080u, 0xC0000000u);
    }
}

}  // namespace

// ---- Message-box answers ----

void WashRefine(void*)
{
    // The page becomes the popup again only while it is still shown; an answer that comes after
    // Close does not bring it back.
    if (CWashRefinePage* p = Page(); p && p->IsVisible()) {
        p->BeginPopup();
    }
}

void WashBuyGold(void*) { OpenCShoppingMallPage(0, Page()); }

// Serves as both the "no" answer and the close event of the gold box, so either way out leads back
// to the wash page.
void WashCancelBuyGold(void* pParam) { WashRefine(pParam); }

void WashShowVipPage(void*) { OpenVipPage(Page()); }

// Likewise the "no" answer and the close event of the VIP box.
void WashCancelShowVipPage(void* pParam) { WashRefine(pParam); }

// ---- Shared line texts ----

int CWashRefinePage::TypeObtain(int nKind) { return nKind >= 260 && nKind <= 274 ? nKind + 10157 : 10227; }

uint32_t CWashRefinePage::RankColour(const CGoods* pGoods, int nRankProperty)
{
    if (!pGoods || !pGoods->checkEGP(nRankProperty)) {
        return kBlack;
    }
    const uint32_t r = pGoods->getEGP(nRankProperty);
    // The property is read as unsigned, so the one upper test is enough to keep the index inside
    // the table.
    return r <= 4 ? kRankColours[r] : kBlack;
}

void CWashRefinePage::FreshColorAndAddvalue(uint32_t& dwColour, float&, const CGoods* pGoods, int nRankProperty)
{
    dwColour = RankColour(pGoods, nRankProperty);
}

void CWashRefinePage::FreshColorAndAddvalue(float&, const CGoods*, int) {}

std::string CWashRefinePage::SetTextPublic(const CGoods* pGoods, int nTextID, float fValue, int nRankProperty)
{
    // This text is returned as it stands, without being run through the formatter.
    if (nTextID == 10227) {
        return hud::Text(10227);
    }
    float top = TopValue(pGoods, nTextID);
    bool bCanTop = false;
    if (pGoods && pGoods->checkEGP(nRankProperty)) {
        const uint32_t r = pGoods->getEGP(nRankProperty);
        const CEquipRefreshConfig* c = CEquipRefreshConfig::GetInstance();
        const int kMax[5] = {c->m_nWhiteMax, c->m_nBlueMax, c->m_nPurpleMax, c->m_nOrangeMax, c->m_nRedMax};
        if (r <= 4) {
            // The item's top value is cut to the percentage configured for the line's rank: a top
            // of 200 with a maximum of 60 gives 120.
            top = top * static_cast<float>(kMax[r]) / 100.0f;
        }
        // Rank 4 is the one rank that can earn the suffix; a lower rank at its own scaled maximum
        // stays unmarked.
        bCanTop = r == 4;
    }
    const char* pszSuffix = fValue >= top && bCanTop ? hud::Text(10448) : "";
    char sz[256];
    // The language text is the format string and receives a double, then a string. Its
    // placeholders must keep that order and those types.
    FormatCut(sz, sizeof(sz), hud::Text(nTextID), static_cast<double>(fValue), pszSuffix);
    return sz;
}

// ---- Set-up ----

CWashRefinePage::~CWashRefinePage()
{
    // Create makes the particle system once and the page keeps it through closing and reopening,
    // so it is given up here and not in Close.
    if (m_pParticle) {
        m_pParticle->release();
        m_pParticle = nullptr;
    }
}

bool CWashRefinePage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    // Render uses these controls as plain rectangles, for instance 2004-2007 for the line images
    // and 3008-3011 for the lock icons. HandleInput reads its clicks from other ids.
    for (unsigned int nID : {1007u, 2004u, 2005u, 2006u, 2007u, 3008u, 3009u, 3010u, 3011u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->SetCanBeActive(false);
        }
    }
    // Lock buttons start hidden and WashNewsDataReadL shows one for each line the item has.
    // Replace later counts the visible ones, so their visibility is state and not just looks.
    for (int i = 0; i < kLines; ++i) {
        if (vx::ui::Window* w = GetControl(3004u + static_cast<unsigned>(i))) {
            w->ShowWindow(false);
        }
        m_bLocked[i] = false;
    }
    if (!m_pParticle) {
        m_pParticle = vx::ui::ParticleSystemQuad::create("particles_effect/qianghuachenggong.plist");
    }
    // Render refills these strings every frame; the room reserved here spares them from growing
    // there.
    m_strMoney.reserve(32);
    m_strGold.reserve(32);
    m_strMaterial.reserve(32);
    for (std::string& s : m_strPrice) {
        s.reserve(64);
    }
    return true;
}

int CWashRefinePage::Open(const char* pszUUID)
{
    PlayUiSoundEffect(1);
    // The request carries the id in 64 bytes with its terminator: a longer id is refused, never cut.
    if (!Main() || !pszUUID || !*pszUUID || std::strlen(pszUUID) > kMaxUUID) {
        return 0;
    }
    // Must be stored before DataRead, because WashNewsDataReadL looks the item up by this member
    // and not by the argument.
    m_strGoodsID = pszUUID;
    const int n = DataRead(pszUUID);
    if (n != 1) {
        return n;
    }
    // The first argument is the image set the indices belong to. It has to match the
    // DrawImageBegin call in Render under which the array is drawn: 16 for m_wLine, 0 for the
    // others.
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal2", m_wLine);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wFrame1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_wFrame6);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wFrame8);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroup);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal2", m_wPlate);
    // A particle effect still running from an earlier wash is not carried over to the newly opened
    // item.
    m_bParticlePlaying = false;
    BeginPopup();
    return 1;
}

// Fills the page's texts and fields from the item. The level and quality found here are the keys
// for each later cost lookup, so they must be set before GetSpend is called below. A return of 0
// makes Open stop before the page is shown.
int CWashRefinePage::DataRead(const char* pszUUID)
{
    CPlayer* pMain = Main();
    CGoods* g = pMain && pszUUID ? pMain->GetGoodsByID(pszUUID) : nullptr;
    if (!g) {
        return 0;
    }
    hud::SetText(GetControl(4014), hud::Text(11572));
    pMain->CleanGoodsPropertyLock(g);
    std::string name = hud::Text(static_cast<int>(g->GetGoodsNameID()));
    uint32_t dwName = kBlack;
    // Read ahead of the check, but used only where checkEGP confirms that the property exists.
    const uint32_t q = g->getEGP(EGP_PINZHI);
    if (g->checkEGP(EGP_PINZHI) && q <= 4) {
        m_nQuality = static_cast<int>(q);
        dwName = kRankColours[q];
    } else {
        // A missing quality or one above 4 is priced as quality 0, and the name stays black.
        m_nQuality = 0;
    }
    const uint32_t grade = g->getEGP(EGP_QUALITY);
    // Grades 1-5 map to texts 10970-10974, so grade 3 shows 10972. Grade 0 or anything above 5
    // shows 10227.
    hud::SetText(GetControl(4020), hud::Text(grade >= 1 && grade <= 5 ? 10969 + static_cast<int>(grade) : 10227));
    if (g->checkEGP(EGP_GOODSLEVEL) && g->getEGP(EGP_GOODSLEVEL) > 0) {
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10207), static_cast<int>(g->getEGP(EGP_GOODSLEVEL)));
        name += m_szText;
    }
    hud::SetText(GetControl(1003), name.c_str());
    SetTextColour(GetControl(1003), dwName);
    // Reset first, so an item without a level limit is priced at level 0 and not at the previous
    // item's level.
    m_nLevel = 0;
    if (g->checkEGP(EGP_LEVELLIMIT)) {
        m_nLevel = static_cast<int>(g->getEGP(EGP_LEVELLIMIT));
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10401), m_nLevel);
        hud::SetText(GetControl(4001), m_szText);
    }
    if (g->checkEGP(EGP_OCC)) {
        const uint32_t occ = g->getEGP(EGP_OCC);
        // Values 1-6 select texts 10178-10183; any other value falls back to 10184.
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10402),
                  hud::Text(occ >= 1 && occ <= 6 ? 10177 + static_cast<int>(occ) : 10184));
        hud::SetText(GetControl(4002), m_szText);
    }
    // Locks belong to one opened item. They are cleared before the lines are read because SetLine
    // chooses the locked colour from these flags.
    for (bool& b : m_bLocked) {
        b = false;
    }
    if (!WashNewsDataReadL()) {
        return 0;
    }
    m_nImageSet = g->checkEGP(EGP_IMAGESETID) ? static_cast<int>(g->getEGP(EGP_IMAGESETID)) : 0;
    m_nIcon = g->checkEGP(EGP_ICONID) ? static_cast<int>(g->getEGP(EGP_ICONID)) : 0;
    // Keeps the raw value, unlike m_nQuality; Render does its own range check before choosing the
    // frame.
    m_nQualityDraw = g->checkEGP(EGP_PINZHI) ? static_cast<int>(q) : 0;
    FormatCut(m_szText, sizeof(m_szText), hud::Text(10400), static_cast<int>(g->GetGoodsPower()));
    hud::SetText(GetControl(4000), m_szText);
    // The type-1 row names the material whose amount in the bags is shown and checked. An item
    // without such a row cannot be opened.
    const CEquipRefreshConfig::SpendEntry* pSpend = CEquipRefreshConfig::GetInstance()->GetSpend(m_nLevel, m_nQuality, 1);
    if (!pSpend) {
        return 0;
    }
    m_dwMaterials = static_cast<uint32_t>(pMain->GetGoodsAmountInBags(pSpend->szReplaceGoods));
    const uint32_t vip = pMain->GetVipLevel();
    for (int k = 0; k < 2; ++k) {
        vx::ui::Window* w = GetControl(kGoldButtons[k + 1]);
        // k = 0 pairs button 3002 with row 8, k = 1 pairs 3003 with row 9. This column decides
        // visibility alone; HandleInput checks "vip_level" on a click, so a visible button can
        // still lead to the VIP box.
        const int nShow = VipRow(8u + static_cast<uint32_t>(k), "show_vip_lev");
        const bool bShow = nShow >= 0 && vip >= static_cast<uint32_t>(nShow);
        if (w) {
            w->ShowWindow(bShow);
            if (bShow) {
                w->Enable(true);
                w->SetCanBeActive(true);
                // The button carries no text of its own because Render draws the price label over
                // it.
                w->SetWindowText("");
            }
        }
    }
    return 1;
}

// Clears the per-item state. WashNewsDataReadL shows lock buttons but does not hide any, so hiding
// them here keeps the next item from inheriting the buttons of lines it lacks.
void CWashRefinePage::Close()
{
    for (int i = 0; i < kLines; ++i) {
        m_bLocked[i] = false;
        if (vx::ui::Window* w = GetControl(3004u + static_cast<unsigned>(i))) {
            w->ShowWindow(false);
        }
        hud::SetText(GetControl(4004u + static_cast<unsigned>(i)), "");
    }
    ShowWindow(false);
}

// ---- Lines ----

void CWashRefinePage::SetLine(const CGoods* g, int i)
{
    vx::ui::Window* w = GetControl(4004u + static_cast<unsigned>(i));
    // Emptied first, so a line the item does not have leaves no text from an earlier read.
    hud::SetText(w, "");
    // Each line is spread over three properties with the same offset: line i = 2 has its kind in
    // 283, its value in 293 and its rank in 433.
    const int nKind = 281 + i, nValue = 291 + i, nRank = 431 + i;
    if (!g->checkEGP(nKind) || g->getEGP(nKind) == 0) {
        return;
    }
    const int nText = TypeObtain(static_cast<int>(g->getEGP(nKind)));
    // -1 marks a missing value. It cannot clash with a real one, since the property is unsigned.
    // Such a line shows its bare text without going through the formatter.
    float v = g->checkEGP(nValue) ? static_cast<float>(g->getEGP(nValue)) : -1.0f;
    const uint32_t dwColour = RankColour(g, nRank);
    // Kinds held in tenths are brought to display units, leaving the -1 mark untouched: 155
    // becomes 15.5.
    if (nText >= 10426 && v != -1.0f) {
        v /= 10.0f;
    }
    const std::string text = v == -1.0f ? std::string(hud::Text(nText)) : SetTextPublic(g, nText, v, nRank);
    std::snprintf(m_szText, sizeof(m_szText), "%s", text.c_str());
    hud::SetText(w, m_szText);
    // A lock outranks the rank colour, so a locked line keeps its grey when the lines are read
    // again after a wash.
    SetTextColour(w, m_bLocked[i] ? kLockedColour : dwColour);
}

int CWashRefinePage::WashNewsDataReadL()
{
    CPlayer* pMain = Main();
    const CGoods* g = pMain ? pMain->GetGoodsByID(m_strGoodsID.c_str()) : nullptr;
    if (!g) {
        return 0;
    }
    // The page washes extra lines 1-4 only.
    for (int i = 0; i < kLines; ++i) {
        SetLine(g, i);
        if (g->checkEGP(281 + i) && g->getEGP(281 + i) != 0) {
            if (vx::ui::Window* b = GetControl(3004u + static_cast<unsigned>(i))) {
                b->ShowWindow(true);
            }
        }
    }
    return 1;
}

// Differs from the opening read: locks, lock buttons, level and quality stay as they are, so the
// player can wash again with the same choice. It also starts the success effects.
int CWashRefinePage::WashNewsDataReadR()
{
    CPlayer* pMain = Main();
    // The id is empty until an item has been opened, and then there is nothing to refresh.
    const CGoods* g = pMain && !m_strGoodsID.empty() ? pMain->GetGoodsByID(m_strGoodsID.c_str()) : nullptr;
    if (!g) {
        return 0;
    }
    // A fresh struct sets the elapsed time and the play count back, so a second wash restarts the
    // animation even if the first is still running.
    m_anim = vx::ui::Manager::tagSequecenAnim{};
    m_anim.dwAnimID = kSuccessAnim;
    if (m_pParticle) {
        m_pParticle->resetSystem();
        m_bParticlePlaying = true;
    }
    for (int i = 0; i < kLines; ++i) {
        SetLine(g, i);
    }
    const CEquipRefreshConfig::SpendEntry* pSpend = CEquipRefreshConfig::GetInstance()->GetSpend(m_nLevel, m_nQuality, 1);
    if (!pSpend) {
        return 0;
    }
    // Counted again from the bags, as the material check in HandleInput relies on this stored
    // amount and does not count for itself.
    m_dwMaterials = static_cast<uint32_t>(pMain->GetGoodsAmountInBags(pSpend->szReplaceGoods));
    FormatCut(m_szText, sizeof(m_szText), hud::Text(10400), static_cast<int>(g->GetGoodsPower()));
    hud::SetText(GetControl(4000), m_szText);
    return 1;
}

// ---- Washing ----

int CWashRefinePage::LockedCount() const
{
    int n = 0;
    for (bool b : m_bLocked) {
        n += b ? 1 : 0;
    }
    return n;
}

int CWashRefinePage::Cost(int nType, bool bMaterial) const
{
    const CEquipRefreshConfig* c = CEquipRefreshConfig::GetInstance();
    const CEquipRefreshConfig::SpendEntry* pSpend = c->GetSpend(m_nLevel, m_nQuality, nType);
    const CEquipRefreshConfig::RefreshContent* pContent = c->GetRefreshContent(nType);
    // Callers take -1 as "not on offer": Render leaves the label out and HandleInput ignores the
    // click.
    if (!pSpend || !pContent) {
        return -1;
    }
    // A lock count without its own factor costs 3.0 times, zero locks included.
    const float fLock = c->GetLockAddon(LockedCount());
    const float fInner = static_cast<float>(bMaterial ? pSpend->nReplaceNum : pSpend->nGold) * pContent->fCostAddon;
    // The fraction is dropped once, at the end: a base of 15, a type factor of 1.5 and a lock
    // factor of 1.5 make 33.75, charged as 33.
    return static_cast<int>(fLock * fInner);
}

int CWashRefinePage::Replace()
{
    int nLines = 0;
    for (int i = 0; i < kLines; ++i) {
        vx::ui::Window* b = GetControl(3004u + static_cast<unsigned>(i));
        nLines += b && b->IsVisible() ? 1 : 0;
    }
    for (int i = 0; i < nLines; ++i) {
        if (!m_bLocked[i]) {
            return 1;
        }
    }
    CInterface* t = gm::GetInterface();
    if (CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr) {
        pBox->Open(hud::Text(10618), EMSG_OK, WashRefine, nullptr, 30136, 30137, 30140, false, false);
    }
    return 0;
}

void CWashRefinePage::RightDataRefresh(int nType, int nWithMaterial)
{
    CPlayer* pMain = Main();
    // Checked again although Open refuses long ids: the member is public, and a longer id would
    // run over the fields behind it.
    if (!pMain || m_strGoodsID.size() > kMaxUUID) {
        return;
    }
    // Room for all four locks, 102 bytes. The zero fill also terminates the id and leaves the
    // bytes not written below at 0.
    std::vector<uint8_t> cmd(86 + 4 * kLines, 0);
    cmd[0] = 1;
    cmd[1] = 74;
    // The id field covers bytes 6-69, directly before the type at 70.
    std::memcpy(cmd.data() + 6, m_strGoodsID.data(), m_strGoodsID.size());
    auto put = [&cmd](size_t off, uint32_t v) {
        // Written byte by byte, lowest first, so the layout depends neither on the host's byte
        // order nor on alignment.
        for (int b = 0; b < 4; ++b) cmd[off + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * b));
    };
    put(70, static_cast<uint32_t>(nType));
    put(74, static_cast<uint32_t>(nWithMaterial));
    uint32_t n = 0;
    for (int i = 0; i < kLines; ++i) {
        if (m_bLocked[i]) {
            put(86 + 4 * n, static_cast<uint32_t>(281 + i));
            ++n;
        }
    }
    put(82, n);
    // Just the used part of the list is sent. Nothing on the page changes here; the new lines
    // appear when WashNewsDataReadR runs.
    pMain->SendCmdToMe(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(86 + 4 * n));
}

void CWashRefinePage::HandleInput()
{
    CPlayer* pMain = Main();
    if (!IsVisible() || !pMain || !pMain->GetGoodsByID(m_strGoodsID.c_str())) {
        return;
    }
    GameManager* gm = GameManager::GetInstance();
    if (Clicked(this, 1009)) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    if (Clicked(this, 3015)) {
        PlayUiSoundEffect(31);
        const int nNeed = Cost(1, true);
        // The sign test comes first because the cost is cast to unsigned next, where -1 would
        // become a huge amount.
        if (nNeed >= 0) {
            if (m_dwMaterials < static_cast<uint32_t>(nNeed)) {
                gm->TNoastL(11344, 0xCCFF);
            } else if (Replace() == 1) {
                RightDataRefresh(1, 1);
            }
        }
        return;
    }
    for (int k = 0; k < 3; ++k) {
        if (!Clicked(this, kGoldButtons[k])) {
            continue;
        }
        PlayUiSoundEffect(31);
        const int nType = k + 1;
        if (nType >= 2) {
            // Type 2 reads row 8 and type 3 row 9, the same rows DataRead uses for showing the
            // buttons.
            const int nVip = VipRow(static_cast<uint32_t>(nType + 6), "vip_level");
            if (nVip < 0) {
                return;
            }
            if (pMain->GetVipLevel() < static_cast<uint32_t>(nVip)) {
                FormatCut(m_szText, sizeof(m_szText), hud::Text(180497), nVip);
                CInterface* t = gm->GetInterface();
                if (CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr) {
                    pBox->Open(m_szText, EMSG_YESNO, WashShowVipPage, WashCancelShowVipPage, 180496, 30137, 30140,
                               false, false);
                    pBox->SetParentDlg(this);
                    pBox->SetCloseEvent(WashCancelShowVipPage);
                }
                return;
            }
        }
        const int nGold = Cost(nType, false);
        if (nGold < 0) {
            return;
        }
        // Gold is checked before the locks, so a player who is short of it gets the purchase box
        // and not the all-locked notice.
        if (pMain->GetGold() < static_cast<uint32_t>(nGold)) {
            CInterface* t = gm->GetInterface();
            if (CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr) {
                pBox->Open(hud::Text(180371), EMSG_YESNO, WashBuyGold, WashCancelBuyGold, 180431, 30137, 30140, false,
                           false);
                pBox->SetParentDlg(this);
                pBox->SetCloseEvent(WashCancelBuyGold);
            }
        } else if (Replace() == 1) {
            RightDataRefresh(nType, 0);
        }
        return;
    }
    const CGoods* g = pMain->GetGoodsByID(m_strGoodsID.c_str());
    for (int i = 0; i < kLines; ++i) {
        if (!Clicked(this, 3004u + static_cast<unsigned>(i))) {
            continue;
        }
        PlayUiSoundEffect(3);
        // Changing a lock needs 10 gold in hand, locking and unlocking alike.
        if (pMain->GetGold() < 10) {
            gm->TNoastL(10490, 0xCCFF);
            continue;
        }
        // The lock is kept on the page and reaches the server with the next wash request. Cost
        // counts it at once, so the next frame already shows the changed prices.
        m_bLocked[i] = !m_bLocked[i];
        SetTextColour(GetControl(4004u + static_cast<unsigned>(i)),
                      m_bLocked[i] ? kLockedColour : RankColour(g, 431 + i));
    }
}

// ---- Frame ----

void CWashRefinePage::Render()
{
    CPlayer* pMain = Main();
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    // Images are drawn in batches by image set, and later drawing covers earlier: panels first,
    // then the controls, the item slot, the effects and finally the texts.
    vx::ui::Static::DrawImageBegin(0);
    // The two panels are opaque: the bag below does not show through.
    for (unsigned int nID : {1000u, 1005u}) {
        vx::ui::Static::DrawImage(hud::Rect(this, nID), m_wPlate, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImage(hud::Rect(this, nID), m_wGroup, false, 0xFFFFFFFFu);
    }
    for (unsigned int nID : {1001u, 1002u, 1006u}) {
        vx::ui::Static::DrawImage(hud::Rect(this, nID), m_wFrame1, false, 0xFFFFFFFFu);
    }
    vx::ui::Static::DrawImage(hud::Rect(this, 1003), m_wFrame6, false, 0xFFFFFFFFu);
    for (unsigned int nID : {1008u, 4022u, 4023u}) {
        vx::ui::Static::DrawImage(hud::Rect(this, nID), m_wFrame8, false, 0xFFFFFFFFu);
    }
    vx::ui::Static::DrawImageEnd();
    vx::ui::Static::DrawImageBegin(16);
    for (unsigned int nID = 2004; nID <= 2007; ++nID) {
        vx::ui::Static::DrawImage(hud::Rect(this, nID), m_wLine, false, 0xFFFFFFFFu);
    }
    vx::ui::Static::DrawImageEnd();
    hud::Icon(13, 1, hud::Rect(this, 1007));
    DrawControl();
    const RECTF slot = hud::Rect(this, 2000);
    hud::Icon(0, 83, slot);
    hud::Icon(0, 30, hud::Rect(this, 1010));
    hud::Icon(0, 29, hud::Rect(this, 2002));
    hud::Icon(0, 80, hud::Rect(this, 2001));
    // Qualities 0-4 use images 4-8; a raw value outside that range falls back to image 4.
    hud::Icon(15, static_cast<unsigned>(m_nQualityDraw >= 0 && m_nQualityDraw <= 4 ? 4 + m_nQualityDraw : 4), slot);
    if (m_nIcon != 0) {
        // The negative amount shrinks the rectangle by 5, so the icon sits inside the quality
        // frame drawn just before.
        hud::Icon(static_cast<unsigned>(m_nImageSet), static_cast<unsigned>(m_nIcon), hud::Grow(slot, -5.0f));
    }
    for (int i = 0; i < kLines; ++i) {
        vx::ui::Window* b = GetControl(3004u + static_cast<unsigned>(i));
        if (b && b->IsVisible()) {
            hud::Icon(5, m_bLocked[i] ? 23 : 24, hud::Rect(this, 3008u + static_cast<unsigned>(i)));
        }
    }
    DrawForeground();
    if (m_anim.dwAnimID == kSuccessAnim) {
        m_anim.dwCurTime += vx::time::GetTimeElapse();
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(slot.left - 19.0f, slot.top - 19.0f, m_anim, 0xFFFFFFFFu,
                                                         1.0f);
        // Once a play has been counted the id is cleared, which keeps this block idle until
        // WashNewsDataReadR sets it again.
        if (m_anim.dwTimes > 0) {
            m_anim.dwAnimID = 0;
        }
    }
    if (m_bParticlePlaying && m_pParticle) {
        m_pParticle->setPosition(kmVec2{(slot.left + slot.right) / 2.0f, (slot.top + slot.bottom) / 2.0f});
        // The elapsed time comes in milliseconds and the particle system is given seconds.
        m_pParticle->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
        m_pParticle->draw();
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // The player is tested this late because everything drawn above does without one; the amounts
    // and prices below do not.
    if (!pFont || !pMain) {
        return;
    }
    const float fHeight = static_cast<float>(pFont->GetFontSize());
    gm::ChangeNum2Simple(static_cast<int>(pMain->GetMoney()), m_strMoney, true);
    gm::ChangeNum2Simple(static_cast<int>(pMain->GetGold()), m_strGold, true);
    gm::ChangeNum2Simple(static_cast<int>(m_dwMaterials), m_strMaterial, true);
    pFont->BeginRenderText();
    const std::pair<unsigned int, const std::string*> amounts[3] = {{4021, &m_strMoney}, {4018, &m_strGold},
                                                                      {4019, &m_strMaterial}};
    for (const auto& a : amounts) {
        const RECTF rc = hud::Rect(this, a.first);
        pFont->RenderText(rc.left, (rc.top + rc.bottom - fHeight) / 2.0f, a.second->c_str(), kAmountColour, kBlack,
                          1.0f, 1.0f);
    }
    pFont->EndRenderText();
    // Price labels: price text, the currency icon at 0.9 and text 10504, centred as one group.
    struct Label {
        unsigned int button;
        int text;
        unsigned int icon;
        uint32_t colour;
        int type;
        bool material;
        int vipRow;
    };
    // The VIP row 0 means no VIP condition. Rows 8 and 9 must stay in step with those used in
    // DataRead and HandleInput.
    static const Label kLabels[4] = {{3015, 11345, 80, 0xFFF3CE9Fu, 1, true, 0},
                                     {3001, 10412, 29, 0xFFF3CE9Fu, 1, false, 0},
                                     {3002, 10409, 29, 0xFFE300E6u, 2, false, 8},
                                     {3003, 10410, 29, 0xFFFF0000u, 3, false, 9}};
    for (int k = 0; k < 4; ++k) {
        const Label& l = kLabels[k];
        const int nCost = Cost(l.type, l.material);
        if (nCost < 0) {
            continue;
        }
        vx::ui::Window* b = GetControl(l.button);
        if (l.vipRow != 0) {
            const int nShow = VipRow(static_cast<uint32_t>(l.vipRow), "show_vip_lev");
            // Tested in each frame, so the label also depends on the current VIP level and not
            // just on the one found when the page was opened.
            if (!b || !b->IsEnable() || nShow < 0 || pMain->GetVipLevel() < static_cast<uint32_t>(nShow)) {
                continue;
            }
        }
        // The stored costs start at -2 and negative costs were skipped above, so the first valid
        // cost always builds the text.
        if (m_nPriceShown[k] != nCost) {
            m_nPriceShown[k] = nCost;
            FormatCut(m_szText, sizeof(m_szText), hud::Text(l.text), nCost);
            m_strPrice[k] = m_szText;
        }
        const RECTF rc = hud::Rect(this, l.button);
        float iw = 0.0f, ih = 0.0f;
        hud::IconSize(0, l.icon, &iw, &ih);
        iw *= 0.9f;
        ih *= 0.9f;
        // Widths are measured at full size and scaled by the 0.9 at which the text is drawn;
        // without that the group would sit off centre.
        const float w1 = pFont->GetWidthFromString(m_strPrice[k].c_str()) * 0.9f;
        const float w2 = pFont->GetWidthFromString(hud::Text(10504)) * 0.9f;
        // A button from 100 to 300 with parts 40, 20 and 30 wide starts at (400 - 90) / 2 = 155
        // and ends at 245, leaving 55 on both sides.
        float x = (rc.left + rc.right - (w1 + iw + w2)) / 2.0f;
        const float ty = (rc.top + rc.bottom - fHeight * 0.9f) / 2.0f;
        pFont->BeginRenderText();
        pFont->RenderText(x, ty, m_strPrice[k].c_str(), l.colour, kBlack, 1.0f, 0.9f);
        // The text pass is closed before the icon is drawn and opened again for the last part.
        pFont->EndRenderText();
        x += w1;
        hud::IconAt(0, l.icon, x, (rc.top + rc.bottom - ih) / 2.0f, 0.9f);
        x += iw;
        pFont->BeginRenderText();
        pFont->RenderText(x, ty, hud::Text(10504), l.colour, kBlack, 1.0f, 0.9f);
        pFont->EndRenderText();
    }
}
