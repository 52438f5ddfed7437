// General equipment page: one owned general, its six item slots, the selected
// item's name, sockets and description, and the upgrade, strengthen and inlay
// buttons.
//   Opening: Create, Open, Initialize, Close, LoadTextures, FreeTextures
//   Questions of the item pages: GetMilitaryOfficerIdAndEquipment, FreshDescinfo, GetMilitaryOfficerLevel
//   Description: GetGoodDesc, GetBasisAttribute, GetGemAttribute, GetTextDescribe, DescRender
//   Frame: Render, BackgroundRender, MilitaryOfficerBasicRender, MilitaryOfficerEquipmentRender, DrawHint
//   Input: HandleInput, TouchBegan, TouchMoved, TouchEnded

#include "interface/generals/MilitaryOfficerEquipmentPage.h"

#include <algorithm>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/equipment/EquipUpgradePage.h"
#include "interface/equipment/InlayPage.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/generals/ZhenFaPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Colours are packed with alpha in the top byte, so opaque black is 0xFF000000 and plain 0 would
// be fully transparent.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
// The slots are the controls 3006 to 3011. The position arrays in this file are declared with a
// literal 6 and must change together with this value.
constexpr int kSlots = 6;

using pages::Main;
using pages::Table;
using pages::Text;

CMilitaryOfficerMainPage* Roster() { return pages::Get(&CInterface::GetMilitaryOfficerMainPage); }

// The page keeps the general's id and looks the object up again on each use, so no pointer to a
// general outlives the call that fetched it. Null when there is no player.
const CGeneral* OwnedGeneral(uint32_t dwGeneral)
{
    CPlayer* p = Main();
    return p ? p->GetGeneralByID(static_cast<int>(dwGeneral)) : nullptr;
}

// nPosition is the general's equipment position, not the index of a drawn slot; GetShownPosition
// turns the latter into the former. A missing general gives null, just like an empty position.
CGoods* GeneralItem(uint32_t dwGeneral, int nPosition)
{
    const CGeneral* g = OwnedGeneral(dwGeneral);
    return g ? g->GetEquipe(nPosition) : nullptr;
}

// The result points into the roster page's own map, so use it within the current call and do not
// store it.
const CMilitaryOfficerMainPage::GENERALHAVELIST* RosterRecord(uint32_t dwGeneral)
{
    CMilitaryOfficerMainPage* r = Roster();
    if (!r) {
        return nullptr;
    }
    // find is used instead of operator[] because asking for an unknown general must not insert an
    // empty record into the roster.
    const auto it = r->rosterMap.find(dwGeneral);
    return it != r->rosterMap.end() ? &it->second : nullptr;
}

// The basic attributes with their lines, in drawing order.
struct BasicLine {
    int nProperty;
    int nText;
};
// Reordering these rows reorders the lines on screen, since GetBasisAttribute walks the table from
// front to back.
constexpr BasicLine kBasicLines[] = {{300, 11914}, {301, 11915}, {311, 11916}, {312, 11917},
                                     {313, 11918}, {314, 11919}, {303, 11920}, {304, 11921},
                                     {305, 11922}, {306, 11923}, {307, 40282}, {308, 40283}};
// The properties that open the basic section (308 does not; 400-403 have no lines).
constexpr int kBasicGate[] = {300, 301, 311, 312, 313, 314, 400, 401, 402, 403, 305, 303, 304, 306, 307};

// The gem sums, in drawing order; the last two are tenths shown with "%".
struct GemLine {
    const char* pszColumn;
    int nText;
};
// GetGemAttribute recognises the two percentage rows by their index, 10 and 11. Inserting or
// moving a row means changing that test as well.
constexpr GemLine kGemLines[] = {{"gongji", 11914}, {"fangyu", 11915},  {"hp", 11916},        {"mp", 11917},
                                 {"hphuifu", 11918}, {"mphuifu", 11919}, {"hit", 40432},      {"shanbi", 40433},
                                 {"baoji", 40428},   {"kangbaoji", 40429}, {"baojiadd", 40430}, {"baojidef", 40431}};
constexpr int kGemLineCount = sizeof(kGemLines) / sizeof(kGemLines[0]);

// The index is the action number used throughout the page: 0 upgrade, 1 strengthen, 2 inlay. The
// same number picks the button control 4005 + n, the label, the icon and the hint array.
constexpr const char* kOpenVars[3] = {"UPGRADE_OPEN", "STRENGTHENING_OPEN", "MOSAIC_OPEN"};

// nAction must lie in 0 to 2, because it indexes kOpenVars directly. Without a player the action
// counts as locked.
bool ActionOpen(int nAction)
{
    CPlayer* p = Main();
    return p && p->GetVarInt(kOpenVars[nAction]) >= 1;
}

// DescRender knows three kinds of row: 1 is plain text, 2 is text followed by the power digits,
// and 3 is a dividing band with an optional icon at its right end.
CMilitaryOfficerEquipmentPage::DESC Entry(int nKind, float fScale, const char* pszText, bool bIcon = false,
                                          uint32_t dwIcon = 0)
{
    CMilitaryOfficerEquipmentPage::DESC d;
    d.descKind = nKind;
    d.descScale = fScale;
    d.descShowIcon = bIcon;
    d.descIcon = dwIcon;
    // Building a std::string from a null pointer is undefined, so null becomes an empty text here.
    d.descText = pszText ? pszText : "";
    return d;
}

}  // namespace

CMilitaryOfficerEquipmentPage::~CMilitaryOfficerEquipmentPage() { FreeTextures(); }

bool CMilitaryOfficerEquipmentPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // DrawHintAnimation skips a record whose id is not kHintAnim, so without this loop no hint
    // would be drawn.
    for (auto& a : m_hintAnims) {
        a.dwAnimID = kHintAnim;
        a.dwCurTime = 0;
    }
    // MilitaryOfficerBasicRender tests for this same id before it draws the selection mark; change
    // both together.
    m_selectAnim.dwAnimID = 19;
    m_selectAnim.dwCurTime = 0;
    return true;
}

void CMilitaryOfficerEquipmentPage::LoadTextures()
{
    // Initialize may run again without a Close in between, so handles still held are released
    // before they are overwritten.
    FreeTextures();
    m_hBack1 = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg", false);
    m_hBack2 = vx::graphics::CreateTexture("interfacetexture/beijing_2.jpg", false);
    m_hRing1 = vx::graphics::CreateTexture("interfacetexture/quanquan_1.png", false);
    m_hRing2 = vx::graphics::CreateTexture("interfacetexture/quanquan_2.png", false);
    m_hName = vx::graphics::CreateTexture("interfacetexture/loading_3.png", false);
}

void CMilitaryOfficerEquipmentPage::FreeTextures()
{
    // The loop takes the addresses of the members so that each handle is zeroed in place. Zero
    // means "no texture", which makes a second call, such as the destructor after Close, do
    // nothing.
    for (unsigned int* h : {&m_hBack1, &m_hBack2, &m_hRing1, &m_hRing2, &m_hName}) {
        if (*h) {
            vx::graphics::DeleteTexture(*h);
            *h = 0;
        }
    }
}

void CMilitaryOfficerEquipmentPage::Open(uint32_t dwGeneral, float fOffset, int nPosition, int nSlot)
{
    if (IsVisible() || !GetVipListTable()) {
        return;
    }
    PlayUiSoundEffect(1);
    // The page is shown after its state has been built. A result other than 1 leaves it hidden.
    if (Initialize(dwGeneral, fOffset, nPosition, nSlot) != 1) {
        return;
    }
    BeginPopup();
    if (CMilitaryOfficerMainPage* pRoster = Roster()) {
        pRoster->CloseRelatedPage(this);
    }
}

// Prepares the whole state for one opening and returns 1 on success. nPosition is an equipment
// position, nSlot the index of the drawn slot that holds it. A general the player does not own
// still opens, without a description, while an owned one must have an item at nPosition.
int CMilitaryOfficerEquipmentPage::Initialize(uint32_t dwGeneral, float fOffset, int nPosition, int nSlot)
{
    if (!Main()) {
        return 0;
    }
    // -1 means "nothing pressed" or "no finger". Resetting here keeps a press cut short by an
    // earlier closing from acting in the new opening.
    m_nTouchID = m_nRotateTouchID = -1;
    m_nPressedTab = m_nPressedPosition = m_nPressedSlot = m_nPressedAction = -1;
    m_selectAnim.dwCurTime = 0;
    m_dwOpenGeneral = dwGeneral;
    // The offset is not used by this page itself; it is handed back to the roster and on to the
    // other tab pages when they are opened.
    m_fOpenOffset = fOffset;
    // Mind the names: m_nOpenSlot holds the equipment position, while m_nOpenIcon holds the index
    // of the drawn slot, 0 to 5.
    m_nOpenSlot = nPosition;
    m_nOpenIcon = nSlot;
    const CMilitaryOfficerMainPage::GENERALHAVELIST* pRecord = RosterRecord(dwGeneral);
    // The model starts at the angle stored by the roster. Later turning changes m_fAngle alone and
    // leaves the roster's record as it was.
    m_fAngle = pRecord ? pRecord->dirangle : 0.0f;
    // Control 4004 gives the size of one row and 4003 the whole list area. This must come before
    // GetGoodDesc, since GetTextDescribe wraps the text to descRowWidth.
    const RECTF row = hud::Rect(this, 4004), area = hud::Rect(this, 4003);
    descRowWidth = hud::Width(row);
    descRowHeight = hud::Height(row);
    // A row height of zero would divide by zero. With an area 300 high and rows of 30 the result
    // is 10.
    descVisibleRows = descRowHeight > 0.0f ? static_cast<int>(hud::Height(area) / descRowHeight) : 0;
    LoadTextures();
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    if (OwnedGeneral(dwGeneral)) {
        CGoods* pItem = GeneralItem(dwGeneral, nPosition);
        if (!pItem) {
            return 0;
        }
        GetGoodDesc(pItem);
    }
    return 1;
}

void CMilitaryOfficerEquipmentPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The popup is ended only if it is this page; otherwise another dialog's popup would be ended
    // instead.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    powerDigits.clear();
    descLines.clear();
    FreeTextures();
}

// ---- Questions of the item pages ----

void CMilitaryOfficerEquipmentPage::GetMilitaryOfficerIdAndEquipment(int& nGeneral, int& nPosition) const
{
    // Both outputs start at 0, which tells the caller "no item". Zero is free for this because
    // equipment positions start at 1.
    nGeneral = 0;
    nPosition = 0;
    // A closed page names nothing: an item page left open elsewhere cannot act on a stale selection.
    if (IsVisible() && GeneralItem(m_dwOpenGeneral, m_nOpenSlot)) {
        nGeneral = static_cast<int>(m_dwOpenGeneral);
        nPosition = m_nOpenSlot;
    }
}

// Does not ask whether the page is visible, unlike GetMilitaryOfficerIdAndEquipment: Close leaves
// m_dwOpenGeneral in place, so this goes on answering for the general opened last. 0 if the player
// does not own that general.
int CMilitaryOfficerEquipmentPage::GetMilitaryOfficerLevel() const
{
    const CGeneral* g = OwnedGeneral(m_dwOpenGeneral);
    return g ? g->GetLevel() : 0;
}

// Rebuilds the description from the item's present values. The selection in m_nOpenSlot is not
// changed, and an empty position leaves the old text standing.
void CMilitaryOfficerEquipmentPage::FreshDescinfo(int nPosition)
{
    if (CGoods* pItem = GeneralItem(m_dwOpenGeneral, nPosition)) {
        GetGoodDesc(pItem);
        m_nDescPosition = nPosition;
    }
}

// Packs the occupied positions from 1 to 10 into the six slots without gaps and returns how many
// there are. Items at 1, 3 and 7 give {1, 3, 7, 0, 0, 0} and 3. Drawing and touch both rely on
// this order, so slot i means the same item in each.
int CMilitaryOfficerEquipmentPage::FillSlots(int (&positions)[6]) const
{
    std::fill(std::begin(positions), std::end(positions), 0);
    const CGeneral* g = OwnedGeneral(m_dwOpenGeneral);
    int n = 0;
    // The test of g sits in the loop condition, so a missing general skips the loop and the result
    // is 0 with all slots empty.
    for (int pos = 1; g && pos <= 10 && n < kSlots; ++pos) {
        if (g->GetEquipe(pos)) {
            positions[n++] = pos;
        }
    }
    return n;
}

// Worked out afresh from the current equipment on each call. An empty slot and an index outside 0
// to 5 both give 0.
int CMilitaryOfficerEquipmentPage::GetShownPosition(int nSlot) const
{
    int positions[6];
    FillSlots(positions);
    return nSlot >= 0 && nSlot < kSlots ? positions[nSlot] : 0;
}

// Maps a position from the hint arrays to a slot: 1 to 4 become 0 to 3, while 6 and 7 become 4 and
// 5. Other values, 5 among them, give -1, which the caller must test before using it in a control
// id.
int CMilitaryOfficerEquipmentPage::HintSlot(int nValue)
{
    if (nValue >= 1 && nValue <= 4) {
        return nValue - 1;
    }
    if (nValue == 6 || nValue == 7) {
        return nValue - 2;
    }
    return -1;
}

// ---- Description ----

void CMilitaryOfficerEquipmentPage::GetGoodDesc(CGoods* pItem)
{
    if (!pItem) {
        return;
    }
    m_strDescItem = pItem->GetUUID();
    // Both lists belong together: the kind 2 row shows whatever powerDigits holds, so they are
    // cleared and refilled as a pair.
    powerDigits.clear();
    descLines.clear();
    descLines.push_back(Entry(2, 0.9f, Text(11904)));
    // A negative power (signed on the wire) shows a single 0.
    int32_t p = static_cast<int32_t>(pItem->GetGoodsPower());
    // Digits are stored from the ones upwards as icon ids, 50 + digit. A power of 305 gives 55,
    // 50, 53, and DescRender walks the list backwards to show 3, 0, 5. A power of 0 passes the
    // first push alone and gives a single 50.
    if (p >= 0) {
        powerDigits.push_back(50u + static_cast<uint32_t>(p % 10));
        while (p >= 10) {
            p /= 10;
            powerDigits.push_back(50u + static_cast<uint32_t>(p % 10));
        }
    }
    if (powerDigits.empty()) {
        powerDigits.push_back(50u);
    }
    char sz[256];
    FormatCut(sz, sizeof(sz), Text(11912), static_cast<int>(pItem->getEGP(EGP_LEVELLIMIT)));
    descLines.push_back(Entry(1, 0.9f, sz));
    // The order of these calls is the order on screen, as each one appends its rows to descLines.
    // Each adds nothing, not even its dividing band, if the item lacks the properties it looks
    // for.
    GetBasisAttribute(pItem);
    GetGemAttribute(pItem);
    GetTextDescribe(pItem);
}

void CMilitaryOfficerEquipmentPage::GetBasisAttribute(CGoods* pItem)
{
    if (!pItem) {
        return;
    }
    bool bAny = false;
    // The section's band must be added before its lines, so this pass first finds out whether
    // there is anything to head.
    for (int nProperty : kBasicGate) {
        bAny = bAny || pItem->checkEGP(nProperty);
    }
    if (!bAny) {
        return;
    }
    descLines.push_back(Entry(3, 1.0f, "", true, 28));
    // Both parts of the bonus stay zero for other goods types or when the strengthening page does
    // not exist, and the lines then show the bare value.
    float fFactor = 0.0f;
    int nFlat = 0;
    const uint32_t dwType = pItem->getEGP(EGP_GOODSTYPE);
    CInterface* t = Table();
    if ((dwType == 2 || dwType == 3) && t && t->GetQianghuaPage()) {
        t->GetQianghuaPage()->GetCurPinZhiLevelAdd(fFactor, static_cast<int>(pItem->getEGP(EGP_GOODSLEVEL)),
                                                   static_cast<int>(pItem->getEGP(EGP_PINZHI)), nFlat);
    }
    for (const BasicLine& l : kBasicLines) {
        // Presence decides, not the value: a property the item has with value 0 still gets its
        // line.
        if (!pItem->checkEGP(l.nProperty)) {
            continue;
        }
        const uint32_t dwValue = pItem->getEGP(l.nProperty);
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(l.nText), static_cast<int>(dwValue));
        std::string text = sz;
        // The scaled part is cut to a whole number before the flat part is added. A value of 130
        // with factor 0.25 and flat 5 gives 32 + 5 = 37. The flat part is added anew for each
        // property line.
        const int nBonus = static_cast<int>(static_cast<float>(dwValue) * fFactor) + nFlat;
        if (nBonus > 0) {
            // sz is free to be reused because the first text has already been copied into the
            // std::string.
            FormatCut(sz, sizeof(sz), Text(11929), nBonus);
            text += sz;
        }
        descLines.push_back(Entry(1, 0.9f, text.c_str()));
    }
}

void CMilitaryOfficerEquipmentPage::GetGemAttribute(CGoods* pItem)
{
    if (!pItem) {
        return;
    }
    bool bAny = false;
    for (int nSocket = EGP_HOLE_GEM_1; nSocket < EGP_HOLE_GEM_1 + 8; ++nSocket) {
        bAny = bAny || pItem->checkEGP(nSocket);
    }
    if (!bAny) {
        return;
    }
    // One sum per row of kGemLines. The gems of all sockets are added up first, so two gems with
    // 10 and 15 in the same column give one line of 25 rather than two lines.
    int sums[kGemLineCount] = {};
    const zConfigTable* pGoods = GetGoodsTable();
    const zConfigTable* pInlay = GetInlayEquipTable();
    for (int nSocket = EGP_HOLE_GEM_1; nSocket < EGP_HOLE_GEM_1 + 8 && pGoods; ++nSocket) {
        // An absent property and a stored 0 both mean an empty socket.
        const uint32_t dwGem = pItem->checkEGP(nSocket) ? pItem->getEGP(nSocket) : 0;
        if (dwGem == 0) {
            continue;
        }
        // The socket holds a number, while the tables are read by row key. The goods table turns
        // one into the other, and the same key then selects the row in the inlay table.
        const char* pszKey = pGoods->cellindex("index", static_cast<int>(dwGem));
        for (int i = 0; i < kGemLineCount && pInlay; ++i) {
            sums[i] += pInlay->cellToInt32(pszKey, kGemLines[i].pszColumn);
        }
    }
    bool bPositive = false;
    for (int s : sums) {
        bPositive = bPositive || s > 0;
    }
    // The band with its icon needs at least one sum above zero, so gems that add nothing leave no
    // heading behind.
    if (bPositive) {
        descLines.push_back(Entry(3, 1.0f, "", true, 30));
    }
    for (int i = 0; i < kGemLineCount; ++i) {
        if (sums[i] == 0) {
            continue;
        }
        char sz[256];
        // These sums are in tenths, so 125 is shown as 12.5%. They are passed as double and the
        // other rows as int; the format in each language line must match. The percent sign is
        // appended afterwards and so needs no escaping in the format.
        if (i >= 10) {
            FormatCut(sz, sizeof(sz), Text(kGemLines[i].nText), static_cast<double>(sums[i]) / 10.0);
            std::string text = sz;
            text += "%";
            descLines.push_back(Entry(1, 1.0f, text.c_str()));
        } else {
            FormatCut(sz, sizeof(sz), Text(kGemLines[i].nText), sums[i]);
            descLines.push_back(Entry(1, 1.0f, sz));
        }
    }
}

void CMilitaryOfficerEquipmentPage::GetTextDescribe(CGoods* pItem)
{
    // The property serves as a switch only. The text itself comes from the goods table through the
    // item's original name and its "descid".
    if (!pItem || !pItem->checkEGP(EGP_GOODSDESC)) {
        return;
    }
    descLines.push_back(Entry(3, 1.0f, ""));
    const zConfigTable* pGoods = GetGoodsTable();
    const int nDesc = pGoods ? pGoods->cellToInt32(pItem->GetOrigName(), "descid") : 0;
    // Held whole (no fixed buffer): a long description cannot overrun anything.
    const std::string strDesc = Text(nDesc);
    // The font is needed to measure and split the text, so without it the description ends here.
    if (strDesc.empty() || !m_pFont) {
        return;
    }
    // The text of 11903 is put before each wrapped line below, so its width is taken off first.
    // Otherwise full lines would run past the row.
    const float fWrap = descRowWidth - m_pFont->GetWidthFromString(Text(11903));
    std::vector<std::string> lines;
    m_pFont->SplitText(strDesc.c_str(), fWrap, lines, 1.0f);
    for (const std::string& line : lines) {
        std::string text = Text(11903);
        text += "#000000";
        text += line;
        descLines.push_back(Entry(1, 1.0f, text.c_str()));
    }
}

// Draws descLines inside area 4003. Coordinates here are relative to that area, so x starts at 0.
// The font is used without a test because Render has already checked it.
void CMilitaryOfficerEquipmentPage::DescRender()
{
    const RECTF area = hud::Rect(this, 4003);
    const float H = hud::Height(area), R = descRowHeight;
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    vx::graphics::BeginClipRectRender(&area, 164);
    m_pFont->BeginRenderText();
    // The list does not scroll: rows past the area are cut off by the clip.
    for (size_t i = 0; i < descLines.size(); ++i) {
        const DESC& d = descLines[i];
        // The first row gets the highest y and each next one sits R lower. With H = 300 and R =
        // 30, row 0 is at 270, row 9 at 0, and row 10 at -30 falls outside the clip.
        const float y = H - static_cast<float>(i + 1) * R;
        if (d.descKind == 1 || d.descKind == 2) {
            // Half of the height left over goes below the text to centre it: with R = 30 and a
            // font of 20 at scale 0.9 the text is 18 high and is moved by 6.
            m_pFont->RenderTextEx(0.0f, y + (R - fs * d.descScale) / 2.0f, d.descText.c_str(), kWhite, d.descScale);
            if (d.descKind == 2 && !powerDigits.empty()) {
                float w = 0.0f, h = 0.0f;
                // One digit is measured and its size, scaled by 0.8, is used for the whole number.
                hud::IconSize(5, powerDigits.front(), &w, &h);
                w *= 0.8f;
                h *= 0.8f;
                float x = m_pFont->GetRichTextWidth(d.descText.c_str()) + 5.0f;
                m_nDigitsDrawn = 0;
                // Runs from the last entry to the first because the ones digit is stored first.
                for (int k = static_cast<int>(powerDigits.size()) - 1; k >= 0; --k) {
                    // Guards the array of recorded x positions. The power is a 32-bit signed
                    // number with at most 10 digits, so the limit of 12 leaves room.
                    if (m_nDigitsDrawn < 12) {
                        m_fDigitX[m_nDigitsDrawn++] = x;
                    }
                    hud::Icon(5, powerDigits[static_cast<size_t>(k)], RECTF{x, x + w, y + (R - h) / 2.0f, y + (R + h) / 2.0f});
                    // The step shrinks slightly for the leading digits. With three digits the
                    // steps are w - 1, w - 0.5 and w.
                    x += w - 0.5f * static_cast<float>(k);
                }
            }
            continue;
        }
        const float mid = y + R / 2.0f;
        const RECTF band{0.0f, descRowWidth, mid - 5.0f, mid + 5.0f};
        // The colour is the same at all four corners and the alpha falls from full to zero, so the
        // band fades out.
        vx::graphics::RenderSolidQuad(&band, 0xffcecdc8u, 0x00cecdc8u, 0xffcecdc8u, 0x00cecdc8u);
        if (d.descShowIcon) {
            float w = 0.0f, h = 0.0f;
            hud::IconSize(12, d.descIcon, &w, &h);
            // The icon hangs down from the band over the row below. With R = 30 and h = 60 it
            // reaches from y - 50 to y + 10. RECTF is filled in the order left, right, top,
            // bottom.
            const float bottom = y - R - h / 3.0f;
            hud::Icon(12, d.descIcon, RECTF{descRowWidth - w, descRowWidth, bottom, bottom + h});
        }
    }
    // The text batch was begun inside the clip, so it is ended before the clip is.
    m_pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
}

// ---- Frame ----

void CMilitaryOfficerEquipmentPage::Render()
{
    // The font test here also covers the drawing methods called below, which use m_pFont without
    // checking it.
    if (!IsVisible() || !m_pFont) {
        return;
    }
    BackgroundRender();
    DrawBackGround();
    MilitaryOfficerBasicRender();
    MilitaryOfficerEquipmentRender();
    DrawControl();
    const CMilitaryOfficerMainPage::GENERALHAVELIST* r = RosterRecord(m_dwOpenGeneral);
    // The roster page draws the model from its own record, so both are needed. It comes after the
    // page's panels and controls and before the foreground, which may cover it.
    if (CMilitaryOfficerMainPage* pRoster = Roster(); r && pRoster) {
        static const std::string kIdle = "fs000";
        pRoster->MilitaryOfficerMoldRender(r->modelid, static_cast<int>(r->grouplevel), hud::Rect(this, 3014), m_fAngle,
                                           r->modelscale, kIdle, static_cast<int>(r->attachpointhandlefthold),
                                           static_cast<int>(r->leftgroup),
                                           static_cast<int>(r->attachpointhandrighthold),
                                           static_cast<int>(r->rightgroup), static_cast<int>(r->attachpointdown));
    }
    DrawForeground();
}

void CMilitaryOfficerEquipmentPage::BackgroundRender()
{
    hud::Halves(m_hBack1, m_hBack2);
    hud::Icon(15, 16, hud::Rect(this, 1001));
    hud::Icon(15, 0, hud::Rect(this, 1003));
    static const unsigned int kIcons[3][2] = {{2000, 29}, {2002, 30}, {2004, 31}};
    for (const auto& l : kIcons) {
        hud::Icon(0, l[1], hud::Rect(this, l[0]));
    }
    // Without a player the currency icons still appear, while their value boxes are left out.
    if (CPlayer* p = Main()) {
        char sz[3][32];
        hud::CurrencyTexts(p, sz);
        static const unsigned int kBoxes[3] = {2001, 2003, 2005};
        hud::ValueBoxes(this, m_pFont, kBoxes, sz, 3);
    }
    hud::GeneralTabs(this, m_pFont, 1004, m_nPressedTab, 0);
}

void CMilitaryOfficerEquipmentPage::MilitaryOfficerBasicRender()
{
    // Indexed by the general's colour, 1 to 4. Entry 0 only fills the gap, and colours outside the
    // range are drawn white.
    static const uint32_t kRing[5] = {kWhite, 0xff00b34au, 0xff0069b5u, 0xffb500a3u, 0xffb65700u};
    // The record comes from the roster page and the general from the player, so either can be null
    // without the other. The parts below test the one they need, and the experience bar tests
    // both.
    const CMilitaryOfficerMainPage::GENERALHAVELIST* r = RosterRecord(m_dwOpenGeneral);
    const CGeneral* g = OwnedGeneral(m_dwOpenGeneral);
    hud::Frame(0, m_wStatic7, hud::Rect(this, 3000));
    const RECTF ring1 = hud::Rect(this, 3004), ring2 = hud::Rect(this, 3005);
    if (m_hRing1) {
        vx::graphics::RenderTexture(ring1.left, ring1.top, hud::Width(ring1), hud::Height(ring1), kWhite, m_hRing1,
                                    false);
    }
    if (m_hRing2) {
        const uint32_t c = r && r->color >= 1 && r->color <= 4 ? kRing[r->color] : kWhite;
        vx::graphics::RenderTexture(ring2.left, ring2.top, hud::Width(ring2), hud::Height(ring2), c, m_hRing2, false);
    }
    // All six slots get their background first; items are then drawn over the first n of them.
    for (unsigned int i = 0; i < kSlots; ++i) {
        hud::Icon(0, 143, hud::Rect(this, 3006 + i));
    }
    if (g) {
        int positions[6];
        const int n = FillSlots(positions);
        for (int i = 0; i < n; ++i) {
            const CGoods* pItem = g->GetEquipe(positions[i]);
            const RECTF rc = hud::Rect(this, 3006u + static_cast<unsigned int>(i));
            unsigned int set = 0, icon = 0;
            // set and icon are filled twice, first for the quality frame and then for the item
            // itself, so each result has to be drawn before the next call replaces it.
            pItem->GetGoodsQualityGardenID(set, icon);
            hud::Icon(set, icon, rc);
            pItem->GetGoodsIconRenderId(set, icon);
            // The negative amount shrinks the rectangle by 8 so that the frame stays visible
            // around the item.
            hud::Icon(set, icon, hud::Grow(rc, -8.0f));
            if (const uint32_t nLevel = pItem->getEGP(EGP_GOODSLEVEL)) {
                char sz[32];
                std::snprintf(sz, sizeof(sz), "+%d", static_cast<int>(nLevel));
                const float w = m_pFont->GetWidthFromString(sz) * 0.9f;
                m_pFont->BeginRenderText();
                m_pFont->RenderText(rc.left + (hud::Width(rc) - w) / 2.0f, rc.top + 0.8f, sz, kWhite, kBlack, 1.0f,
                                    0.9f);
                m_pFont->EndRenderText();
            }
        }
        // The mark needs an item at the selected position and a valid slot index, because the
        // index goes straight into the control id.
        if (g->GetEquipe(m_nOpenSlot) && m_selectAnim.dwAnimID == 19 && m_nOpenIcon >= 0 && m_nOpenIcon < kSlots) {
            // Advancing by elapsed time keeps the animation's speed independent of the frame rate.
            m_selectAnim.dwCurTime += vx::time::GetTimeElapse();
            const RECTF rc = hud::Rect(this, 3006u + static_cast<unsigned int>(m_nOpenIcon));
            vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc),
                                                            m_selectAnim, kWhite);
        }
    }
    if (r) {
        char sz[256];
        // The name is passed as an argument of "%s", so a percent sign in it is not taken for a
        // format.
        FormatCut(sz, sizeof(sz), "%s", Text(static_cast<int>(r->nameid)));
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Rect(this, 3002), sz, 0xfff3ce9fu, 1.0f);
        m_pFont->EndRenderText();
        const RECTF stars = hud::Rect(this, 3001);
        const float w = hud::Width(stars);
        // Draws starceiling stars side by side, the first r->star of them with icon 37. A ceiling
        // of 5 with 3 stars gives 37 three times and then 200 twice. The limit of 32 bounds the
        // loop whatever the record holds.
        for (uint32_t i = 0; i < r->starceiling && i < 32; ++i) {
            hud::Icon(0, static_cast<int32_t>(i) < r->star ? 37u : 200u,
                      hud::Moved(stars, static_cast<float>(i) * w, 0.0f));
        }
        // Colours 1 to 4 select icons 24 to 27; other values fall back to the icon of colour 1.
        hud::Icon(2, r->color >= 1 && r->color <= 4 ? 23u + r->color : 24u, hud::Rect(this, 3003));
    }
    hud::Icon(3, 12, hud::Rect(this, 3012));
    const RECTF bar = hud::Rect(this, 3013);
    uint32_t nCur = 0, nNeed = 0;
    if (r && g) {
        // A next threshold of 0 leaves no range to measure, so both numbers are set equal and the
        // bar is full.
        if (g->GetNextEXP() == 0) {
            nCur = nNeed = static_cast<uint32_t>(g->GetUpNeedEXP());
        } else {
            // Experience is counted as a running total, so the level's starting value is taken off
            // both numbers. A total of 1250 between 1000 and 1500 shows 250 of 500, half a bar.
            nCur = static_cast<uint32_t>(g->GetExp() - g->GetCurEXP());
            nNeed = static_cast<uint32_t>(g->GetNextEXP() - g->GetCurEXP());
        }
        // Zero needed experience counts as full, which also avoids the division by zero. The clamp
        // below keeps the bar within its frame.
        float f = nNeed != 0 ? static_cast<float>(nCur) / static_cast<float>(nNeed) : 1.0f;
        f = std::max(0.0f, std::min(1.0f, f));
        hud::Icon(0, 23, RECTF{bar.left, bar.left + hud::Width(bar) * f, bar.top, bar.bottom});
    }
    char sz[256];
    FormatCut(sz, sizeof(sz), Text(10249), static_cast<int>(nCur), static_cast<int>(nNeed));
    m_pFont->BeginRenderText();
    // Outlined: the count stands on the bar's frame colour.
    m_pFont->RenderText(bar, sz, 0xffd8cab4u, 0xff000000u, 1.0f, 1.0f);
    m_pFont->EndRenderText();
}

void CMilitaryOfficerEquipmentPage::MilitaryOfficerEquipmentRender()
{
    hud::Frame(0, m_wStatic1, hud::Rect(this, 4000));
    hud::Icon(0, 33, hud::Rect(this, 4001));
    static const unsigned int kIcons[3] = {32, 31, 33};
    static const int kLabels[3] = {11007, 11008, 11009};
    const float fh = static_cast<float>(m_pFont->GetFontSize());
    for (int i = 0; i < 3; ++i) {
        RECTF rc = hud::Rect(this, 4005u + static_cast<unsigned int>(i));
        const bool bOpen = ActionOpen(i);
        // Just the drawn copy of the rectangle grows. The touch methods fetch the control's
        // rectangle again, so the touch area does not change while a button is held.
        if (bOpen && m_nPressedAction == i) {
            rc = hud::Grow(rc, 5.0f);
        }
        hud::Icon(12, kIcons[i], rc, kWhite, !bOpen);
        char sz[256];
        FormatCut(sz, sizeof(sz), "%s", Text(kLabels[i]));
        const float w = m_pFont->GetWidthFromString(sz) * 0.8f;
        m_pFont->BeginRenderText();
        // On its plate (a plain plate carries no sign of its own), light with a
        // dark outline over the plate's colour.
        m_pFont->RenderText(rc.left + (hud::Width(rc) - w) / 2.0f, (rc.top + rc.bottom - fh * 0.8f) / 2.0f, sz,
                            bOpen ? 0xFFFED7A7u : 0xFFC8C8C8u, 0xff000000u, 1.0f, 0.8f);
        m_pFont->EndRenderText();
    }
    hud::Icon(0, 143, hud::Rect(this, 4008));
    CPlayer* p = Main();
    const CGeneral* g = OwnedGeneral(m_dwOpenGeneral);
    if (g && p) {
        // Hints belong to the general now in the fight, so for any other general none are drawn.
        if (p->GetCurrentFightGeneral() == g) {
            DrawHint();
        }
        const CGoods* pItem = g->GetEquipe(m_nOpenSlot);
        const RECTF icon = hud::Rect(this, 4008);
        if (pItem) {
            unsigned int set = 0, id = 0;
            pItem->GetGoodsQualityGardenID(set, id);
            hud::Icon(set, id, icon);
            pItem->GetGoodsIconRenderId(set, id);
            hud::Icon(set, id, hud::Grow(icon, -8.0f));
        }
        const RECTF name = hud::Rect(this, 4002);
        if (m_hName) {
            vx::graphics::RenderTexture(name.left, name.top, hud::Width(name), hud::Height(name), kWhite, m_hName,
                                        false);
        }
        const zConfigTable* pGoods = GetGoodsTable();
        if (pItem) {
            const char* pszName = Text(pGoods ? pGoods->cellToInt32(pItem->GetOrigName(), "nameid") : 0);
            char sz[256];
            // The level is added to the name only when it is not 0, so an item without levels
            // shows no "(+0)".
            if (const uint32_t nLevel = pItem->getEGP(EGP_GOODSLEVEL)) {
                FormatCut(sz, sizeof(sz), "%s(+%d)", pszName, static_cast<int>(nLevel));
            } else {
                FormatCut(sz, sizeof(sz), "%s", pszName);
            }
            const float wDisplay =
                m_pFont->GetWidthFromString(Text(static_cast<int>(pItem->getEGP(EGP_DISPLAYNAME))));
            m_pFont->BeginRenderText();
            m_pFont->RenderText(name.left + (hud::Width(name) - wDisplay) / 2.0f,
                                name.top + (hud::Height(name) - fh) / 2.0f, sz, pItem->GetGoodsQualityColor(false),
                                0xFF000000u, 1.0f, 1.0f);
            m_pFont->EndRenderText();
        }
        for (unsigned int k = 0; k < 6; ++k) {
            hud::Icon(0, 143, hud::Rect(this, 4009 + k));
        }
        // A missing item or goods table skips the gems, and the six empty socket icons drawn above
        // remain.
        for (int k = 0; pItem && pGoods && k < 6; ++k) {
            // Socket properties have consecutive numbers, so socket k is EGP_HOLE_GEM_1 + k and is
            // drawn at control 4009 + k.
            const int nSocket = EGP_HOLE_GEM_1 + k;
            const uint32_t dwGem = pItem->checkEGP(nSocket) ? pItem->getEGP(nSocket) : 0;
            if (dwGem == 0) {
                continue;
            }
            const char* pszKey = pGoods->cellindex("index", static_cast<int>(dwGem));
            hud::Icon(static_cast<unsigned int>(pGoods->cellToInt32(pszKey, "imagesetid")),
                      static_cast<unsigned int>(pGoods->cellToInt32(pszKey, "iconid")),
                      hud::Grow(hud::Rect(this, 4009u + static_cast<unsigned int>(k)), -2.0f));
        }
    }
    // Runs even without an item; the list is then whatever GetGoodDesc or Close left in it.
    DescRender();
}

// The three arrays hold equipment positions, in the same order as the action buttons. Animation
// records are shared out as 0 to 5 for the slots, 6 to 8 for the buttons, 9 and 10 for the two
// tabs. A 3 in m_nUpEquip marks slot 2 and, while position 3 is selected, also the upgrade button
// with record 6.
void CMilitaryOfficerEquipmentPage::DrawHint()
{
    const int* const arrays[3] = {m_nUpEquip, m_nStrengthEquip, m_nInlay};
    for (int i = 0; i < kPositions; ++i) {
        // Values outside the positions with a slot (including negative ones) draw nothing.
        for (const int* a : arrays) {
            const int nSlot = HintSlot(a[i]);
            if (nSlot >= 0) {
                DrawHintAnimation(hud::Rect(this, 3006u + static_cast<unsigned int>(nSlot)), nSlot);
                // One mark per entry is enough for the slots, so the first array with a drawable
                // position wins.
                break;
            }
        }
        for (int b = 0; b < 3; ++b) {
            const int v = arrays[b][i];
            // The range test keeps an unused 0 from matching when no position is selected.
            if (v >= 1 && v <= 10 && v == m_nOpenSlot) {
                DrawHintAnimation(hud::Rect(this, 4005u + static_cast<unsigned int>(b)), 6 + b);
            }
        }
    }
    if (m_bAwakenHint) {
        DrawHintAnimation(hud::Rect(this, 1005), 9);
    }
    if (m_bSkillUpHint) {
        DrawHintAnimation(hud::Rect(this, 1006), 10);
    }
}

void CMilitaryOfficerEquipmentPage::DrawHintAnimation(const RECTF& rc, int nRecord)
{
    if (nRecord < 0 || nRecord >= 11 || m_hintAnims[nRecord].dwAnimID != kHintAnim) {
        return;
    }
    // A reference is needed here: the time has to accumulate in the member from frame to frame,
    // and on a copy the animation would stand still.
    vx::ui::Manager::tagSequecenAnim& a = m_hintAnims[nRecord];
    a.dwCurTime += vx::time::GetTimeElapse();
    // Buttons have the mark placed from their right edge, slots and tabs from their left edge.
    const bool bButton = nRecord >= 6 && nRecord <= 8;
    vx::ui::Manager::GetInstance()->DrawSequenceAnim(bButton ? rc.right - 83.0f : rc.left + 15.0f,
                                                    bButton ? rc.top - 20.0f : rc.top + 20.0f, a, kWhite, 1.0f);
}

// ---- Input ----

void CMilitaryOfficerEquipmentPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // The cast gives null if control 1000 is absent or is not a button, and the test below then
    // skips it.
    auto* pBack = dynamic_cast<vx::ui::Button*>(GetControl(1000));
    if (pBack && pBack->TestClick()) {
        PlayUiSoundEffect(2);
        if (CMilitaryOfficerMainPage* pRoster = Roster()) {
            // Returns to the roster with the same general and list offset this page was opened
            // with.
            pRoster->Open(m_dwOpenGeneral, m_fOpenOffset);
        }
    }
}

// Records what was pressed and leaves the action to TouchEnded. Tabs are tested first, then slots,
// buttons and the model area, and a hit on one of the first three returns before the later ones.
// The base dialog sees the touch first, and its result is returned unchanged on all paths.
bool CMilitaryOfficerEquipmentPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    // The first finger claims the page; further fingers are ignored here until TouchEnded releases
    // the claim.
    if (m_nTouchID == -1) {
        m_nTouchID = pTouch->getID();
    }
    if (m_nTouchID != pTouch->getID()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_nPressedTab == -1) {
        for (int i = 0; i < 4; ++i) {
            if (hud::Inside(hud::Rect(this, 1004u + static_cast<unsigned int>(i)), pt.x, pt.y)) {
                PlayUiSoundEffect(3);
                m_nPressedTab = i;
                return bResult;
            }
        }
    }
    // Only the n occupied slots are tested, so touching an empty one falls through to the later
    // tests.
    if (m_nPressedSlot == -1 && OwnedGeneral(m_dwOpenGeneral)) {
        int positions[6];
        const int n = FillSlots(positions);
        for (int i = 0; i < n; ++i) {
            if (hud::Inside(hud::Rect(this, 3006u + static_cast<unsigned int>(i)), pt.x, pt.y)) {
                PlayUiSoundEffect(3);
                // The position is stored along with the slot index, because the index alone would
                // mean another item if the equipment changed before the finger is lifted.
                m_nPressedPosition = positions[i];
                m_nPressedSlot = i;
                return bResult;
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (hud::Inside(hud::Rect(this, 4005u + static_cast<unsigned int>(i)), pt.x, pt.y)) {
            // A locked button swallows the touch.
            if (ActionOpen(i)) {
                PlayUiSoundEffect(3);
                m_nPressedAction = i;
            }
            return bResult;
        }
    }
    // Reached when no tab, slot or button was hit, so pressing one of those does not start turning
    // the model.
    if (hud::Inside(hud::Rect(this, 3014), pt.x, pt.y)) {
        m_nRotateTouchID = pTouch->getID();
    }
    return bResult;
}

bool CMilitaryOfficerEquipmentPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_nPressedTab >= 0) {
        if (!hud::Inside(hud::Rect(this, 1004u + static_cast<unsigned int>(m_nPressedTab)), pt.x, pt.y)) {
            // Sliding off cancels the press for good; sliding back does not restore it, since
            // TouchBegan alone sets it.
            m_nPressedTab = -1;
        }
        return bResult;
    }
    if (m_nPressedAction >= 0) {
        if (!hud::Inside(hud::Rect(this, 4005u + static_cast<unsigned int>(m_nPressedAction)), pt.x, pt.y)) {
            m_nPressedAction = -1;
            return bResult;
        }
    } else if (m_nPressedSlot >= 0) {
        if (!hud::Inside(hud::Rect(this, 3006u + static_cast<unsigned int>(m_nPressedSlot)), pt.x, pt.y)) {
            m_nPressedPosition = m_nPressedSlot = -1;
            return bResult;
        }
    }
    if (pTouch->getID() == m_nRotateTouchID) {
        // Dragging to the right lowers the angle by the distance moved since the last event: from
        // x = 100 to 110 takes off 10.
        m_fAngle -= pt.x - pTouch->getPreviousLocation().x;
    }
    return bResult;
}

bool CMilitaryOfficerEquipmentPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    if (m_nTouchID == pTouch->getID()) {
        m_nTouchID = -1;
    }
    CInterface* t = Table();
    if (m_nPressedTab >= 0) {
        const int nTab = m_nPressedTab;
        // The press is cleared before the other page opens, so nothing stays pressed here whatever
        // that call does to this page.
        m_nPressedTab = -1;
        // Tab 0 has no branch and does nothing when released.
        if (nTab == 1 && t && t->GetMilitaryOfficerAwakenPage()) {
            t->GetMilitaryOfficerAwakenPage()->Open(m_dwOpenGeneral, m_fOpenOffset);
        } else if (nTab == 2 && t && t->GetMilitaryOfficerSkillPage()) {
            t->GetMilitaryOfficerSkillPage()->Open(m_dwOpenGeneral, m_fOpenOffset);
        } else if (nTab == 3 && t && t->GetZhenFaPage()) {
            t->GetZhenFaPage()->Open(m_dwOpenGeneral, m_fOpenOffset);
        }
        return bResult;
    }
    if (m_nPressedAction >= 0) {
        const int nAction = m_nPressedAction;
        m_nPressedAction = -1;
        // Ownership is tested again because the general may have gone since the press. The lock is
        // not tested again; TouchBegan records presses on open buttons only.
        if (OwnedGeneral(m_dwOpenGeneral) && t) {
            if (nAction == 0 && t->GetEquipUpgradePage()) {
                // Passes the equipment position and this page itself as the caller.
                t->GetEquipUpgradePage()->Open(m_nOpenSlot, this);
            } else if (nAction == 1 && t->GetStrengthenEquipPage()) {
                t->GetStrengthenEquipPage()->Open(m_nOpenSlot, this);
            } else if (nAction == 2 && t->GetInlayPage()) {
                t->GetInlayPage()->Open(m_nOpenSlot, this);
            }
        }
        if (pTouch->getID() == m_nRotateTouchID) {
            m_nRotateTouchID = -1;
        }
        return bResult;
    }
    if (m_nPressedSlot >= 0) {
        // Touching the item already selected leaves the description as it is.
        if (m_nPressedPosition != m_nOpenSlot) {
            if (CGoods* pItem = GeneralItem(m_dwOpenGeneral, m_nPressedPosition)) {
                // Position, slot index and description change together, and only if the item is
                // still there, so they keep describing the same item.
                m_nOpenSlot = m_nPressedPosition;
                m_nOpenIcon = m_nPressedSlot;
                GetGoodDesc(pItem);
            }
        }
        m_nPressedPosition = m_nPressedSlot = -1;
        return bResult;
    }
    if (pTouch->getID() == m_nRotateTouchID) {
        m_nRotateTouchID = -1;
    }
    return bResult;
}
